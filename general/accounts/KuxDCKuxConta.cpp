/*
 * Provides the chart of accounts lookup in two shapes, with the office column and its selection
 * check when the product is 2 and without them otherwise. The product, read at construction, picks
 * the definition and the check, which must agree. The query builds a composite of classification,
 * type mark and description; the display handlers set after opening blank the mark, and
 * SincroCopiarDados rebuilds the same composite when a row comes over from the register.
 */
#include "KuxDCKuxConta.h"
#include "KuxPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

// Must list the same columns as selecao for the same flag. The 165 of DESCRCONTA is the longest
// composite: 60 of classification, 5 of separator and 100 of description.
static std::vector<ColumnDef> colunas(bool comEscritorio) {
  std::vector<ColumnDef> c{
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .dictionary = "CODIGOCONTA", .required = true},
      {.name = "TIPOCONTA", .type = FieldType::SmallInt, .label = "S/A", .required = true},
      {.name = "DESCRCONTA", .size = 165, .label = "Classificação / Descrição"},
      {.name = "MODALIDADECONTA",
       .type = FieldType::SmallInt,
       .label = "Modalidade",
       .required = true,
       .pickList = "Não se aplica=0;Conta Caixa=1;Conta Cheque Pré-Datado=2;Conta Cheque=3;Conta Bancária=4;"
                   "Conta Moeda=5"},
      {.name = "CLASSIFCONTA", .size = 60, .label = "Classificação", .required = true, .visible = false},
      {.name = "CODIGOMOEDA", .type = FieldType::SmallInt, .label = "Moeda"},
      {.name = "CODIGOPESSOACONTA", .type = FieldType::Integer, .label = "Titular"},
      {.name = "CODIGOCONTABANC", .type = FieldType::Integer, .label = "Conta Bancária"},
  };
  if (comEscritorio)
    c.push_back(
        {.name = "CODIGOESCRITORIO", .type = FieldType::Integer, .label = "Escritório", .dictionary = "CODIGOESCRIT"});
  return c;
}

// The separator is two blanks, a dot for type 2 or a blank for type 1, and two blanks.
// TextoComposto repeats this layout and TextoExibido searches for it, so the three must change
// together.
static QString selecao(bool comEscritorio) {
  return QStringLiteral(
             "T_T.CODIGOCONTA, T_T.TIPOCONTA, CAST((T_T.CLASSIFCONTA || '  ' || case T_T.TIPOCONTA "
             "WHEN 1 then ' ' WHEN 2 then '.' end || '  ' || T_T.DESCRCONTA) AS VARCHAR(200)) DESCRCONTA, "
             "T_T.MODALIDADECONTA, T_T.CLASSIFCONTA, T_T.CODIGOMOEDA, T_T.CODIGOPESSOACONTA, "
             "T_T.CODIGOCONTABANC") +
         (comEscritorio ? QStringLiteral(", T_T.CODIGOESCRITORIO") : QString());
}

// Read once: an open lookup keeps its shape even if the session's product changes later.
TnKuxDCKUXCONTA::TnKuxDCKUXCONTA(QObject* parent) : TnDMLookup(parent), FProduto(Session::current().PegarProduto()) {}

RegisterDef TnKuxDCKUXCONTA::Montar(bool comEscritorio) {
  return {.tabela = "KUXCONTA",
          .chave = "CODIGOCONTA",
          .campos = colunas(comEscritorio),
          .selecao = selecao(comEscritorio),
          .ordem = "T_T.CLASSIFCONTA, T_T.CODIGOCONTA",
          .verificaSelecao = comEscritorio ? "CodigoEscritorio;CodigoEscritorio_ISNULL" : "",
          .cadCons = "TnKuxDMKUXCONTA"};
}

// Both definitions are built on the first call and shared by all instances; being static, they
// keep the returned reference valid.
const RegisterDef& TnKuxDCKUXCONTA::Definicao() const {
  // clang-format off
  static const RegisterDef padrao = Montar(false), especifico = Montar(true);
  // clang-format on
  return FProduto == 2 ? especifico : padrao;
}

QString TnKuxDCKUXCONTA::PegarVerificaSelecao() const {
  return FProduto == 2 ? QStringLiteral("CodigoEscritorio;CodigoEscritorio_ISNULL") : QString();
}

// "1.01", 2 and "Caixa" give "1.01  .  Caixa"; with type 1 a blank takes the dot's place.
QString TnKuxDCKUXCONTA::TextoComposto(const QString& classificacao, int tipo, const QString& descricao) {
  return classificacao + QStringLiteral("  ") + (tipo == 2 ? QStringLiteral(".") : QStringLiteral(" ")) +
         QStringLiteral("  ") + descricao;
}

// Turns "1.01  .  Caixa" into "1.01     Caixa". The replacement has the same five characters, so
// the description keeps its position. Only the first match changes, which leaves a similar
// sequence in the description alone.
QString TnKuxDCKUXCONTA::TextoExibido(const QString& composto, int tipo) {
  if (tipo != 2) return composto;
  QString out = composto;
  const int p = out.indexOf(QLatin1String("  .  "));
  if (p >= 0) out.replace(p, 5, QStringLiteral("     "));
  return out;
}

void TnKuxDCKUXCONTA::nClientDataSetAfterOpen() {
  Field& composto = nClientDataSet.field(QStringLiteral("DESCRCONTA"));
  if (!composto.onGetText)
    composto.onGetText = [](const Field& f) {
      // The type comes from the same row of the field's dataset, so TIPOCONTA must stay in the
      // selection.
      return TextoExibido(f.asString(), static_cast<int>(f.dataset().field(QStringLiteral("TIPOCONTA")).asInteger()));
    };
  Field& tipo = nClientDataSet.field(QStringLiteral("TIPOCONTA"));
  if (!tipo.onGetText)
    tipo.onGetText = [](const Field& f) { return f.asInteger() == 1 ? QStringLiteral("S") : QString(); };
  TnDMLookup::nClientDataSetAfterOpen();
}

// A row changed in the register comes over with its composite rebuilt.
void TnKuxDCKUXCONTA::SincroCopiarDados(TnDMClientDataSet& origem) {
  // A closed lookup has no rows to update.
  if (!nClientDataSet.active()) return;
  const Dataset& o = origem.nClientDataSet;
  const QVariant chave = o.field(QStringLiteral("CODIGOCONTA")).value();
  if (LocalizarChave({chave}))
    nClientDataSet.edit();
  else
    nClientDataSet.append();
  // The lookup's own fields drive the copy: one the register lacks keeps its value, and register
  // fields unknown here are ignored.
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) {
    Field& f = nClientDataSet.field(i);
    // The register holds the plain description under this name; copying it would overwrite the
    // composite, which is set after the loop.
    if (f.name() == QLatin1String("DESCRCONTA")) continue;
    if (const Field* de = o.findField(f.name())) f.setValue(de->value());
  }
  nClientDataSet.field(QStringLiteral("DESCRCONTA"))
      .setValue(TextoComposto(o.field(QStringLiteral("CLASSIFCONTA")).asString(),
                              static_cast<int>(o.field(QStringLiteral("TIPOCONTA")).asInteger()),
                              o.field(QStringLiteral("DESCRCONTA")).asString()));
  nClientDataSet.post();
}

static const ClassRegistrar registro(ClasseOculta("TnKuxDCKUXCONTA", "DC", fabrica<TnKuxDCKUXCONTA>,
                                                  {.category = KuxPkPbMenu::Cadastros01_Contas40_CentroDeCustos,
                                                   .caption = "Plano de Contas",
                                                   .index = 5,
                                                   .modules = {Modulo::Huva, Modulo::Zuli, Modulo::Ivok, Modulo::Dabu,
                                                               Modulo::nKux, Modulo::Buro, Modulo::Wemo,
                                                               Modulo::Lavo}}));
