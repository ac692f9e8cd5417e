/*
 * Keeps the payments made against a tax assessment and holds the assessment's status in step with
 * them. Choosing the assessment fills the read-only displays and, for a new payment on the screen,
 * proposes the due date and the balance. Before the post a new payment on a settled assessment is
 * refused, and after the write the status of the assessments concerned is recalculated. The
 * displays come from one SQL fragment, used both by the register's select and by the refresh on a
 * key change, so both need IMPOSTOCONTROLE under the alias IC.
 */
#include "ZuliDMImpostoBaixa.h"
#include "ZuliDMImpostoControle.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

namespace {

const QString kChave = QStringLiteral("CHAVECONTROLEIMPOSTO");
const char* const kDica = "Informações sobre o imposto que está sendo baixado";

// Builds a display column that belongs to the assessment, not to IMPOSTOBAIXA. inTable = false
// keeps it out of the T_T part of the select list. The pick list is tied to the name as well as
// the type, because EXIBVARIACAO is also a SmallInt and must show its plain number.
ColumnDef exibicao(const char* nome, FieldType tipo, const char* rotulo, int tamanho = 0) {
  return {.name = nome,
          .type = tipo,
          .size = tamanho,
          .precision = tipo == FieldType::Decimal ? 18 : 0,
          .scale = tipo == FieldType::Decimal ? 2 : 0,
          .label = rotulo,
          .hint = kDica,
          .readOnly = true,
          .displayFormat = tipo == FieldType::Decimal ? "##,###,##0.00" : "",
          .pickList = tipo == FieldType::SmallInt && QLatin1String(nome) == QLatin1String("EXIBSITUACAO")
                          ? "Aberto=1;Parcial=2;Total=3"
                          : "",
          .groupCaption = "Imposto",
          .inTable = false,
          .notImported = true};
}

// The nine displays, read with the payment's row and again when its key changes.
const char* const kExibicoes =
    "(select lpad(E.CODIGOEMPRESA, 4, '0') || ' ' || E.NOMEEMPRESA from EMPRESA E where E.CODIGOEMPRESA = "
    "IC.CODIGOEMPRESA) EXIBEMPRESA, "
    "(select lpad(S.CODIGOESTAB, 4, '0') || ' ' || S.NOMEESTAB from ESTAB S where S.CODIGOEMPRESA = IC.CODIGOEMPRESA "
    "and S.CODIGOESTAB = IC.CODIGOESTAB) EXIBFILIAL, "
    "(select first 1 lpad(I.CODIGOIMPOSTO, 4, '0') || ' ' || I.DESCRIMPOSTO from IMPOSTO I where I.CODIGOIMPOSTO = "
    "IC.CODIGOIMPOSTO order by I.VARIACAOIMPOSTO) EXIBIMPOSTO, "
    "IC.VARIACAOIMPOSTO EXIBVARIACAO, IC.DATAINICIALAPURACAO EXIBDATAINICIAL, IC.DATAFINALAPURACAO EXIBDATAFINAL, "
    "IC.DATAVCTOIMPOSTO EXIBDATAVCTO, IC.VALORIMPOSTO EXIBVALOR, IC.STATUSIMPOSTO EXIBSITUACAO";

// The order must be that of the columns in kExibicoes, as InserirValores pairs them by position:
// index 7 is IC.VALORIMPOSTO and goes to EXIBVALOR.
const char* const kNomesExibicao[] = {"EXIBEMPRESA",   "EXIBFILIAL",   "EXIBIMPOSTO", "EXIBVARIACAO", "EXIBDATAINICIAL",
                                      "EXIBDATAFINAL", "EXIBDATAVCTO", "EXIBVALOR",   "EXIBSITUACAO"};

}  // namespace

const RegisterDef& TZuliDMImpostoBaixa::Tabela() {
  // clang-format off
  static const RegisterDef def = [] {
    // The left join keeps a payment listed, with empty displays, even if its assessment is not
    // found. podeAlterarChave allows a payment to move to another assessment, which the update
    // handler below has to follow.
    RegisterDef d{
        .tabela = "IMPOSTOBAIXA",
        .chave = "CHAVECONTROLEIMPOSTO;SEQIMPOSTOBAIXA",
        .campos = {
            {.name = "CHAVECONTROLEIMPOSTO", .type = FieldType::Integer, .label = "Chave",
             .hint = "Chave para controle de impostos", .required = true,
             .link = LinkDef{.lookupClass = "TZuliDCImpostoControle", .keyFields = "CHAVECONTROLEIMPOSTO",
                             // A new payment is offered only assessments still open.
                             .filter = [](const Dataset& registro, QVariantList&) {
                               // Status 3 is "Total" in the pick list. Outside an insert the
                               // filter is empty, so a payment of a settled assessment can still
                               // find its own row.
                               return registro.state() == DataSetState::Insert
                                          ? QStringLiteral("T_T.STATUSIMPOSTO <> 3") : QString();
                             }}},
            {.name = "SEQIMPOSTOBAIXA", .type = FieldType::SmallInt, .label = "Sequência",
             .hint = "Sequência de baixa do imposto", .required = true, .autoIncrement = true},
            {.name = "DATAPGTOIMPOSTO", .type = FieldType::Date, .label = "Data Pagamento",
             .hint = "Data de pagamento do imposto", .required = true},
            {.name = "VALORPGTOIMPOSTO", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor",
             .hint = "Valor do pagamento do imposto", .required = true, .displayFormat = "#,##0.00"},
            {.name = "OBSERVIMPOSTOBAIXA", .type = FieldType::String, .size = 50, .label = "Observação",
             .hint = "Inserir informações sobre a baixa do imposto"},
            {.name = "CODIGOUSUARIO", .type = FieldType::SmallInt, .required = true, .enabled = false,
             .visible = false, .notImported = true},
            {.name = "DATAHORALCTO", .type = FieldType::DateTime, .label = "Lançamento", .required = true,
             .enabled = false, .visible = false, .notImported = true},
            {.name = "ORIGEMDADO", .type = FieldType::SmallInt, .required = true, .enabled = false, .visible = false},
            exibicao("EXIBEMPRESA", FieldType::String, "Empresa", 110),
            exibicao("EXIBFILIAL", FieldType::String, "Filial", 110),
            exibicao("EXIBIMPOSTO", FieldType::String, "Imposto", 110),
            exibicao("EXIBVARIACAO", FieldType::SmallInt, "Variação"),
            exibicao("EXIBDATAINICIAL", FieldType::Date, "Data Inicial Apuração"),
            exibicao("EXIBDATAFINAL", FieldType::Date, "Data Final Apuração"),
            exibicao("EXIBDATAVCTO", FieldType::Date, "Data Vencimento"),
            exibicao("EXIBVALOR", FieldType::Decimal, "Valor Imposto"),
            exibicao("EXIBSITUACAO", FieldType::SmallInt, "Situação"),
        },
        .origem = "IMPOSTOBAIXA T_T left join IMPOSTOCONTROLE IC on IC.CHAVECONTROLEIMPOSTO = T_T.CHAVECONTROLEIMPOSTO",
        .ordem = "T_T.CHAVECONTROLEIMPOSTO, T_T.SEQIMPOSTOBAIXA",
        .cadCons = "TZuliDCImpostoBaixa",
        .podeAlterarChave = true,
        .relatorios = {"ZuliRRCreditoCliente", "ZuliRRCreditoImposto"},
    };
    // The table's own columns get the T_T prefix. The displays are skipped here, since T_T has no
    // such columns, and follow as expressions over IC.
    QStringList s;
    for (const ColumnDef& c : d.campos)
      if (c.inTable) s << QStringLiteral("T_T.") + c.name;
    d.selecao = s.join(QStringLiteral(", ")) + QStringLiteral(", ") + QString::fromLatin1(kExibicoes);
    return d;
  }();
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMImpostoBaixa::Definicao() const { return Tabela(); }

void TZuliDMImpostoBaixa::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  // Unlike a general refresh, the work below needs the key field itself, so a null campo ends
  // here.
  if (!campo || campo->name().compare(kChave, Qt::CaseInsensitive) != 0) return;
  InserirValores();
  // The displays follow the key in edits too, but the proposal is for new rows on the screen. An
  // imported row keeps the date and value from its file.
  if (GetFormInsercao() && !Importacao()) ProporPagamento();
}

void TZuliDMImpostoBaixa::InserirValores() {
  const DataSetState estado = nClientDataSet.state();
  // The field values can be set only while the row is being inserted or edited; in browsing, the
  // select has already supplied the displays.
  if (estado != DataSetState::Insert && estado != DataSetState::Edit) return;
  const QVariant chave = nClientDataSet[kChave].value();
  std::optional<QVariantList> linha;
  if (!chave.isNull())
    linha = nDataSetProvider.conexao().PrimeiraLinha(
        QStringLiteral("select %1 from IMPOSTOCONTROLE IC where IC.CHAVECONTROLEIMPOSTO = ?")
            .arg(QString::fromLatin1(kExibicoes)),
        {chave});
  // linha is empty for a null key and for an assessment not found. All displays are then cleared,
  // so none still shows the previous assessment.
  for (int i = 0; i < int(std::size(kNomesExibicao)); ++i)
    nClientDataSet[kNomesExibicao[i]].setValue(linha ? linha->value(i) : QVariant());
}

// Proposes what is left to pay. With a tax of 1000.00 and payments of 400.00 it sets 600.00; with
// payments of 1000.00 it throws on the key field.
void TZuliDMImpostoBaixa::ProporPagamento() {
  const QVariant chave = nClientDataSet[kChave].value();
  if (chave.isNull()) return;
  const auto linha = nDataSetProvider.conexao().PrimeiraLinha(
      QStringLiteral("select IC.VALORIMPOSTO, IC.DATAVCTOIMPOSTO, (select sum(B.VALORPGTOIMPOSTO) from IMPOSTOBAIXA B "
                     "where B.CHAVECONTROLEIMPOSTO = IC.CHAVECONTROLEIMPOSTO) from IMPOSTOCONTROLE IC where "
                     "IC.CHAVECONTROLEIMPOSTO = ?"),
      {chave});
  if (!linha) return;  // the link refuses it on the post
  const Decimal total = linha->value(0).isNull() ? Decimal() : Decimal::fromVariant(linha->value(0));
  // The sum is null when there are no payments yet, and counts as zero.
  const Decimal pago = linha->value(2).isNull() ? Decimal() : Decimal::fromVariant(linha->value(2));
  // Equality counts as paid, so an assessment of 0.00 without payments is refused as well.
  if (!(pago < total)) throw EnField(kChave, Vdconsts::text("ZuliSImpostoPago"));
  if (!linha->value(1).isNull()) nClientDataSet["DATAPGTOIMPOSTO"].setValue(linha->value(1));
  nClientDataSet["VALORPGTOIMPOSTO"].setValue((total - pago).toVariant());
}

void TZuliDMImpostoBaixa::nClientDataSetBeforePost() {
  const QVariant chave = nClientDataSet[kChave].value();
  if (chave.isNull()) throw EnField(kChave, Vdconsts::text("ZuliSChaveImpostoControleNull"));
  // Before the link's check, so that a file's row gets the same reason as the screen.
  if (GetFormInsercao()) {
    // Here the stored status decides, not the sum; the selected values go unused, as finding a row
    // is enough. Edits skip the query, so a payment of a settled assessment can still be
    // corrected.
    const auto linha = nDataSetProvider.conexao().PrimeiraLinha(
        QStringLiteral("select IC.VALORIMPOSTO, (select sum(B.VALORPGTOIMPOSTO) from IMPOSTOBAIXA B where "
                       "B.CHAVECONTROLEIMPOSTO = IC.CHAVECONTROLEIMPOSTO) from IMPOSTOCONTROLE IC where "
                       "IC.CHAVECONTROLEIMPOSTO = ? and IC.STATUSIMPOSTO = 3"),
        {chave});
    if (linha) throw EnField(kChave, Vdconsts::text("ZuliSImpostoPago"));
  }
  TnDMClientDataSet::nClientDataSetBeforePost();
}

void TZuliDMImpostoBaixa::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  // Both assessments when a payment moves from one to another.
  const QVariant antiga = delta.oldValue(kChave);
  // A deleted row has no new key, which leaves just the old assessment to recalculate.
  const QVariant nova = delta.kind() == UpdateKind::Delete ? QVariant() : delta.PegarValorDelta(kChave);
  zuli::RecalcularStatusImposto(nDataSetProvider.conexao(), antiga);
  // If a payment moves from key 10 to 12, both are recalculated; if the key stays 10, the
  // comparison avoids a second run.
  if (!nova.isNull() && nova != antiga) zuli::RecalcularStatusImposto(nDataSetProvider.conexao(), nova);
}

static const ClassRegistrar registro({
    .name = "TZuliDMImpostoBaixa",
    .kind = "DM",
    .create = fabrica<TZuliDMImpostoBaixa>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_ControleImpostos03,
               .caption = "Recebimentos Impostos",
               .index = 31,
               .modules = {Modulo::Zuli}}},
});
