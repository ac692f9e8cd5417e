/*
 * Defines the two link registers by their fields alone, and gives the register of the managerial
 * split its rules. AbrirLancamento keeps the entry it is given in FLancamento, from which the
 * defaults of a new row, the percentage and the limit on the total are worked out. When a row
 * names another entry, LancamentoDaLinha puts that one in FLancamento first, so it has to run
 * before the percentage or the limit is taken. Totals go through TotalNatureza, which sums the
 * rows in memory or asks the database, as FModoMemoria says.
 */
#include "KuxPreviaContabil.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

using namespace platform;

namespace {

const QString kCaptionPrevia = QStringLiteral("Prévia Lançamento Contábil/Gerencial");

// The managerial rows gain their office and service (the entry's key alone finds them).
const SchemaStep passo401{QStringLiteral("KuxPkPb"), 401, "Escritório e serviço do rateio gerencial dos lançamentos",
                          [](TnDMConexao& con) {
                            // The first word of each definition is the column name; a column that
                            // is already there is skipped, so the step also works on a table that
                            // has one or both.
                            for (const char* c : {"CODIGOESCRIT INTEGER", "CODIGOSERVICOESCRIT SMALLINT"}) {
                              const QString nome = QString::fromLatin1(c).section(QLatin1Char(' '), 0, 0);
                              if (!CampoExiste(con, QStringLiteral("KUXLCTOGER"), nome))
                                con.ExecuteDefinition(QStringLiteral("ALTER TABLE KUXLCTOGER ADD ") + QLatin1String(c));
                            }
                          }};

}  // namespace

const RegisterDef& TnKuxDMKUXContaPagarCabCtb::Definicao() const {
  // All three fields form the key, so one payable can be linked to several entries. The definition
  // is built on the first call and shared by every object.
  static const RegisterDef def{
      .tabela = "KUXCONTAPAGARCABCTB",
      .chave = "CODIGOESCRIT;CODIGOPAGARCAB;KUXCHAVELCTOCTB",
      .campos = {{.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
                 {.name = "CODIGOPAGARCAB", .type = FieldType::Integer, .label = "Conta a Pagar", .required = true},
                 {.name = "KUXCHAVELCTOCTB", .type = FieldType::Integer, .label = "Lançamento", .required = true}},
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOPAGARCAB, T_T.KUXCHAVELCTOCTB",
  };
  return def;
}

const RegisterDef& TnKuxDMKuxAcertoCtb::Definicao() const {
  // Same shape as the payable's links, with the transaction in the payable's place.
  static const RegisterDef def{
      .tabela = "KUXACERTOCTB",
      .chave = "CODIGOESCRIT;CODIGOACERTO;KUXCHAVELCTOCTB",
      .campos = {{.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
                 {.name = "CODIGOACERTO", .type = FieldType::Integer, .label = "Transação", .required = true},
                 {.name = "KUXCHAVELCTOCTB", .type = FieldType::Integer, .label = "Lançamento", .required = true}},
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOACERTO, T_T.KUXCHAVELCTOCTB",
  };
  return def;
}

// ---- managerial split

TnKuxDMKuxLctoGer::TnKuxDMKuxLctoGer(QObject* parent) : TnDMClientDataSet(parent) {
  // Rows come only through the entry.
  SetPerfCadNaoTrazNadaManual(2);
  // The totals are taken when the function is called, not here, so they follow later changes to
  // the rows. Both functions hold this object's pointer and must not outlive it.
  AddTotalizador({QStringLiteral("Total Débito"), [this] { return FormatarDecimal(TotalDebito()); }});
  AddTotalizador({QStringLiteral("Total Crédito"), [this] { return FormatarDecimal(TotalCredito()); }});
}

// Static, so that the lookup below can derive its own definition from the same fields without
// creating this register.
const RegisterDef& TnKuxDMKuxLctoGer::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXLCTOGER",
      .chave = "KUXCHAVELCTOCTB;SEQLCTOGER",
      .campos = {
          {.name = "KUXCHAVELCTOCTB", .type = FieldType::Integer, .label = "Lançamento", .required = true,
           .visible = false},
          {.name = "SEQLCTOGER", .type = FieldType::SmallInt, .label = "Seq", .required = true, .visible = false,
           .autoIncrement = true},
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .visible = false},
          {.name = "CODIGOCENTROCUSTO", .type = FieldType::LargeInt, .dictionary = "KUXCODIGOCENTROCUSTO",
           .required = true,
           .link = LinkDef{.lookupClass = "TnKuxDCKUXCENTROCUSTO", .keyFields = "CODIGOCENTROCUSTO",
                           .resultField = "CODIGOCENTROCUSTO", .showDescription = true}},
          {.name = "LADOLCTOGER", .type = FieldType::FixedString, .size = 1, .label = "Natureza", .required = true,
           .pickList = "Débito=D;Crédito=C", .control = ControlKind::Combo},
          {.name = "CODIGOSERVICOESCRIT", .type = FieldType::SmallInt, .label = "Serviço", .visible = false},
          {.name = "PERCENTUALCC", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "%",
           .dictionary = "DICALIQUOTA", .enabled = false, .displayFormat = "#,##0.00"},
          {.name = "VALORLCTOGER", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor",
           .dictionary = "DICVALOR", .required = true, .displayFormat = "#,##0.00"},
      },
      .ordem = "T_T.KUXCHAVELCTOCTB, T_T.SEQLCTOGER",
      .cadCons = "TnKuxDCKuxLctoGer",
  };
  // clang-format on
  return def;
}

bool TnKuxDMKuxLctoGer::DataValidaKuxLctoGer(int escritorio, const QDate& data) {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral(
          "select UTILCENTROCUSTOCTB, INICIOUTILCENTROCUSTOCTB from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"),
      {escritorio});
  // An office without a settings row, or with a flag other than "1", gets no split rows at all.
  if (!q.next() || q.value(0).toString().trimmed() != QLatin1String("1")) return false;
  // Without a start date, or without a valid date to compare, nothing is limited. The start day
  // itself counts: a start on the 10th allows the 10th and refuses the 9th.
  return q.value(1).isNull() || !data.isValid() || q.value(1).toDate() <= data;
}

void TnKuxDMKuxLctoGer::AbrirLancamento(const TLancamentoGer& lancamento) {
  FLancamento = lancamento;
  if (FLancamento.chave == 0) {
    // A condition that is never true opens the dataset with its fields but no rows.
    AbrirCondicao(QStringLiteral("1 = 0"));
    return;
  }
  AbrirCondicao(QStringLiteral("T_T.KUXCHAVELCTOCTB = ?"), {FLancamento.chave});
}

void TnKuxDMKuxLctoGer::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (campo && campo->name().compare(QLatin1String("LADOLCTOGER"), Qt::CaseInsensitive) == 0) {
    // A side chosen on a row without value proposes what is left of it.
    Field& valor = nClientDataSet["VALORLCTOGER"];
    // Only an empty or zero value is filled in, so a typed one is kept. With an entry of 1000 and
    // 600 on this side in the other rows, 400 is proposed; when nothing is left, the value stays
    // as it was.
    if (!campo->isNull() && (valor.isNull() || valor.asDecimal().isZero())) {
      const Decimal resto = FLancamento.valor - TotalNatureza(campo->asString().trimmed());
      if (resto > Decimal(0)) valor.setValue(resto.toVariant());
    }
    return;
  }
  // Past this point the call is not for one field; the service field depends on the entry's
  // source, so it is set here, and only on an open dataset.
  if (campo || !nClientDataSet.active()) return;
  EdVisibleField(nClientDataSet["CODIGOSERVICOESCRIT"], FLancamento.fonte == 5);
}

void TnKuxDMKuxLctoGer::nClientDataSetNewRecord() {
  // Without its entry (an import), the row names the entry itself.
  if (FLancamento.chave == 0) {
    TnDMClientDataSet::nClientDataSetNewRecord();
    return;
  }
  // Checked before the base method and the assignments below, so a refused row gets no values from
  // here.
  if (!DataValidaKuxLctoGer(FLancamento.escritorio, FLancamento.data))
    throw Error(QStringLiteral("Verifique as configurações de uso do centro de custo..."));
  TnDMClientDataSet::nClientDataSetNewRecord();
  Dataset& ds = nClientDataSet;
  ds["KUXCHAVELCTOCTB"].setValue(FLancamento.chave);
  ds["CODIGOESCRIT"].setValue(FLancamento.escritorio);
  // The side the entry has alone, and what is left of it.
  QString lado;
  // An entry with both accounts, or with neither, leaves the side empty for the user to choose,
  // and ConfigurarCampo then proposes the value. With only a debit account, an entry of 500 and
  // 200 already split, the row starts as D with 300.
  if (FLancamento.contaDebito > 0 && FLancamento.contaCredito == 0) lado = QStringLiteral("D");
  if (FLancamento.contaCredito > 0 && FLancamento.contaDebito == 0) lado = QStringLiteral("C");
  if (lado.isEmpty()) return;
  ds["LADOLCTOGER"].setValue(lado);
  const Decimal resto = FLancamento.valor - TotalNatureza(lado);
  if (resto > Decimal(0)) ds["VALORLCTOGER"].setValue(resto.toVariant());
}

// The row's own entry, read from the database when it is not the one opened
// (an imported row): its share is a percentage of that entry's value.
void TnKuxDMKuxLctoGer::LancamentoDaLinha(bool exigir) const {
  const Dataset& ds = nClientDataSet;
  const qint64 chave = ds["KUXCHAVELCTOCTB"].value().toLongLong();
  // The entry held is reused while the row names the same key. Key 0 means none is held, so it
  // never counts as a match.
  if (FLancamento.chave != 0 && FLancamento.chave == chave) return;
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select CODIGOESCRIT, CONTADEBITO, CONTACREDITO, VALORLCTOCTB, DATALCTOCTB, TIPOGERACAO"
                     " from KUXLCTOCTB where KUXCHAVELCTOCTB = ?"),
      {ds["KUXCHAVELCTOCTB"].value()});
  if (!q.next()) {
    // ConfigurarAutoValor passes false, and a missing entry leaves FLancamento as it was;
    // ValidarDado passes true, and the row is refused.
    if (!exigir) return;
    throw EnField(QStringLiteral("KUXCHAVELCTOCTB"),
                  QStringLiteral("Lançamento contábil %1 não encontrado.").arg(ds["KUXCHAVELCTOCTB"].asString()));
  }
  // The values follow the order of the fields in TLancamentoGer, with the key taken from the row
  // and not from the query; a change to the struct or to the select has to keep the three in step.
  // FLancamento is mutable because this const method replaces it.
  FLancamento = {q.value(0).toInt(),
                 chave,
                 q.value(1).toLongLong(),
                 q.value(2).toLongLong(),
                 Decimal::fromVariant(q.value(3)),
                 q.value(4).toDate(),
                 q.value(5).toInt()};
}

void TnKuxDMKuxLctoGer::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo) return;
  if (!nClientDataSet["KUXCHAVELCTOCTB"].isNull()) LancamentoDaLinha(false);
  Field& pct = nClientDataSet["PERCENTUALCC"];
  const Decimal valor = nClientDataSet["VALORLCTOGER"].asDecimal();
  // Multiplies before dividing so that rounding happens once, at the end: 50 of 300 is 5000 / 300,
  // or 16.67. An entry value of zero or less gives 0 and avoids the division.
  pct.setValue((FLancamento.valor > Decimal(0)
                    ? (valor * Decimal(100)).divide(FLancamento.valor, 2, Rounding::HalfAwayFromZero)
                    : Decimal(0))
                   .toVariant());
}

Decimal TnKuxDMKuxLctoGer::TotalMemoria(const QString& lado, bool semAtual) const {
  Decimal total;
  const Dataset& ds = nClientDataSet;
  // recNo counts from 1 and valueAt from 0. While inserting, -1 matches no index, so no row is
  // left out of the sum.
  const int atual = ds.state() == DataSetState::Insert ? -1 : ds.recNo() - 1;
  for (int i = 0; i < ds.recordCount(); ++i) {
    if (semAtual && i == atual) continue;
    if (ds.valueAt(i, ds["LADOLCTOGER"].index()).toString().trimmed() != lado) continue;
    total += Decimal::fromVariant(ds.valueAt(i, ds["VALORLCTOGER"].index()));
  }
  return total;
}

// Without the row being edited: in memory over the rows on the screen, else
// over the stored rows but this one (by its whole key).
Decimal TnKuxDMKuxLctoGer::TotalNatureza(const QString& lado, bool semAtual) const {
  if (FModoMemoria) return TotalMemoria(lado, semAtual);
  if (FLancamento.chave == 0) return Decimal(0);
  const Dataset& ds = nClientDataSet;
  const bool inserindo = ds.state() == DataSetState::Insert;
  // In an edit the old sequence is used, since that is the one the stored row still has. An insert
  // has no stored row to leave out.
  const QVariant seq = semAtual && ds.active() && !inserindo && !ds.isEmpty()
                           ? (ds.state() == DataSetState::Edit ? ds["SEQLCTOGER"].oldValue() : ds["SEQLCTOGER"].value())
                           : QVariant();
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select sum(VALORLCTOGER) from KUXLCTOGER where KUXCHAVELCTOCTB = ? and LADOLCTOGER = ?"
                     " and SEQLCTOGER <> ?"),
      {FLancamento.chave, lado, seq.isNull() ? QVariant(-1) : seq});
  // The -1 sent for a missing sequence keeps the condition true for stored rows; comparing with
  // null would match none and lose the whole total.
  return q.next() ? Decimal::fromVariant(q.value(0)) : Decimal(0);
}

void TnKuxDMKuxLctoGer::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Dataset& ds = nClientDataSet;
  // Has to come before the limit below, which compares with FLancamento; it also refuses a row
  // whose entry does not exist.
  LancamentoDaLinha(true);
  const Decimal valor = ds["VALORLCTOGER"].asDecimal();
  if (valor <= Decimal(0))
    throw EnField(QStringLiteral("VALORLCTOGER"), QStringLiteral("Valor do lançamento deve ser maior que zero."));
  // The stored value of this row is left out and the new one added: changing a row from 200 to 300
  // counts 300, not 500.
  const Decimal total =
      (TotalNatureza(ds["LADOLCTOGER"].asString().trimmed()) + valor).round(2, Rounding::HalfAwayFromZero);
  // A total equal to the entry's value passes. An entry value of zero or less sets no limit.
  if (FLancamento.valor > Decimal(0) && FLancamento.valor < total)
    throw Error(
        QStringLiteral("O total dos lançamentos da operação é maior que o valor do lançamento contábil. Verifique!"));
}

// The accounting module's mirror of a deleted row goes in the same apply.
void TnKuxDMKuxLctoGer::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  // Inserts and updates are not mirrored here, and neither is anything under product 2.
  if (delta.kind() != UpdateKind::Delete || Session::current().PegarProduto() == 2) return;
  if (!TabelaExiste(nDataSetProvider.conexao(), QStringLiteral("LCTOGERKUX"))) return;
  // Uses the provider's own connection, so the delete runs with the update being applied. The
  // row's key parts come from the delta's old values, the office from the entry held in
  // FLancamento.
  nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral("delete from LCTOGERKUX where CODIGOESCRIT = ? and KUXCHAVELCTOCTB = ? and"
                     " KUXCODIGOCENTROCUSTO = ? and SEQ = ?"),
      {FLancamento.escritorio, delta.oldValue(QStringLiteral("KUXCHAVELCTOCTB")),
       delta.oldValue(QStringLiteral("CODIGOCENTROCUSTO")), delta.oldValue(QStringLiteral("SEQLCTOGER"))});
}

TnKuxDCKuxLctoGer::TnKuxDCKuxLctoGer(QObject* parent) : TnDMLookup(parent) { SetPerfCadNaoTrazNadaManual(1); }

const RegisterDef& TnKuxDCKuxLctoGer::Definicao() const {
  // Derived from the register's definition, so a field changed there reaches the lookup as well.
  static const RegisterDef def = ConsultaDoCadastro(TnKuxDMKuxLctoGer::Tabela(), QStringLiteral("TnKuxDMKuxLctoGer"));
  return def;
}

// Runs while the program's static objects are being set up. Those of one file are initialised from
// top to bottom, so kCaptionPrevia has to stay above this object.
static const ClassRegistrar registroPagar(
    ClasseOculta("TnKuxDMKUXContaPagarCabCtb", "DM", fabrica<TnKuxDMKUXContaPagarCabCtb>,
                 {.category = "02 Movimentos", .caption = kCaptionPrevia, .modules = {Modulo::nKux, Modulo::Zuli}},
                 "TnKuxDMKUXContaPagarCab"));
static const ClassRegistrar registroAcerto(ClasseOculta(
    "TnKuxDMKuxAcertoCtb", "DM", fabrica<TnKuxDMKuxAcertoCtb>,
    {.category = "02 Movimentos", .caption = kCaptionPrevia, .modules = {Modulo::nKux}}, "TnKuxDMKUXCONTA"));
namespace {
// Shared by the split's register and its lookup, so both are offered in the same modules; it must
// stay above the two registrars that read it.
const ModuleSet ModulosGer{Modulo::Zuli, Modulo::nKux, Modulo::Buro, Modulo::Wemo,
                           Modulo::Dabu, Modulo::Lavo, Modulo::Huva};
}
static const ClassRegistrar registroGer(
    ClasseOculta("TnKuxDMKuxLctoGer", "DM", fabrica<TnKuxDMKuxLctoGer>,
                 {.category = "02 Movimentos", .caption = "Prévia Lançamento Gerencial", .modules = ModulosGer},
                 "TnKuxDMKuxLctoCtb"));
static const ClassRegistrar registroGerConsulta(
    ClasseOculta("TnKuxDCKuxLctoGer", "DC", fabrica<TnKuxDCKuxLctoGer>,
                 {.category = "02 Movimentos", .caption = "Prévia Lançamento Gerencial", .modules = ModulosGer},
                 "TnKuxDMKuxLctoCtb"));
