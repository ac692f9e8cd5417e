/*
 * Asks for an office, a period, accounting sources and a destination, checks that the documents
 * balance, then runs the accounting engine and shows its messages as a tree. ValidarDado fills the
 * office, date and source fields that the queries, the check report and Executar read, so it has
 * to run before them. A source code is the thread through the checks: VinculoDe turns it into a
 * link table, TabelaDerivada into sums per document, and the same filter on those sums serves both
 * the count and the report. A user who chooses to see the differences gets the report, and
 * validation is then aborted.
 */
#include "KuxDPGerarContabilizacao.h"
#include "KuxPkPbMenus.h"

#include <platform/parametros_periodo.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QSqlRecord>

using namespace platform;

namespace {

const QString kRelatorio = QStringLiteral("nKuxRRConferenciaLctoContabil");

// Per source: its link table and document key columns.
struct Vinculo {
  const char* tabela;
  // Goes into the SQL right after "CC.", so the first column has no prefix and a second one must
  // bring its own, as in "SERIENS, CC.NUMERONS".
  const char* chaves;
};

// Codes 2, 3 and 4 fall to the default and share KUXACERTOCTB; TabelaDerivada tells them apart by
// FINALIDADEACERTO. Code 0 alone depends on the product of the session.
Vinculo VinculoDe(int codigo) {
  switch (codigo) {
    case 0:
      return Session::current().PegarProduto() == 0 ? Vinculo{"CONTARECEBERCTB", "NUMERODCTOCR"}
                                                    : Vinculo{"KUXCONTARECEBERCABCTB", "CODIGORECEBERCAB"};
    case 1:
      return {"KUXCONTAPAGARCABCTB", "CODIGOPAGARCAB"};
    case 5:
      return {"SERVICONOTACTB", "SERIENS, CC.NUMERONS"};
    case 6:
      return {"VENDACTB", "CODIGOVENDA"};
    case 7:
      return {"OBRAORCAMENTOCTB", "CODIGOOBRA, CC.DATAORCAMENTO"};
    case 8:
      return {"NOTAENTRADACTB", "CODIGONOTAENT"};
    default:
      return {"KUXACERTOCTB", "CODIGOACERTO"};
  }
}

// Opens with a comma and ends with a space because it is glued between the key columns and "from".
// An entry of 100 with only a debit account adds 100 to VALORDEBITO and 0 to VALORCREDITO; with
// both accounts it adds 100 to each. A null account counts as none.
const char* const kSomas =
    ", sum(case when coalesce(CT.CONTADEBITO, 0) <> 0 then CT.VALORLCTOCTB else 0 end) VALORDEBITO"
    ", sum(case when coalesce(CT.CONTACREDITO, 0) <> 0 then CT.VALORLCTOCTB else 0 end) VALORCREDITO ";

// The tests for 0 catch the document whose two sums are both 0, which the inequality alone would
// let through. It can name the sums because they are columns of a derived table.
const char* const kDivergente = " where (VALORDEBITO <> VALORCREDITO) or (VALORDEBITO = 0) or (VALORCREDITO = 0)";

}  // namespace

TnKuxDPGerarContabilizacao::TnKuxDPGerarContabilizacao(QObject* parent) : TnDMPowerParam(parent) {
  SetMsgTreeExibir(true);
}

void TnKuxDPGerarContabilizacao::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  AddParamEscritorio(params, 5);
  AddParamsPeriodo(params, 10, 15,
                   {.dicaInicial = QStringLiteral("Informe a data inicial do período de lançamentos a contabilizar"),
                    .dicaFinal = QStringLiteral("Informe a data final do período de lançamentos a contabilizar")});
  params.AddParam({.alias = "pTipoCtb",
                   .caption = "Tipo Contabilização",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 20,
                   .list = "Exportação=1;Integração=2",
                   .required = true,
                   .defaultValue = "1"});
  params.AddParam({.alias = "pGerar",
                   .caption = "Gerar",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 25,
                   .list = kux::OpcoesContabilizacaoGerar().join(QLatin1Char(';')),
                   .required = true});
  // Not required at this point: AjustarTipo makes it so for an export and disables it for an
  // integration.
  params.AddParam(
      {.alias = "pArquivoDestino", .caption = "Arquivo Destino", .position = 30, .dictionary = "DICARQUIVOSALVAR"});
  params.AddParam({.alias = "pGerarInscFederal",
                   .caption = "Gerar Inscrição Federal Cliente",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 35,
                   .list = "Sim=1;Não=0",
                   .required = true,
                   .defaultValue = "0"});
  if (Session::current().PegarProduto() == 2) {
    // That product only exports.
    params.Param(QStringLiteral("pTipoCtb")).SetAsString(QStringLiteral("1"));
    params.EdEnabledField(QStringLiteral("pTipoCtb"), false);
    AjustarTipo();
  }
}

// Type "1" opens and requires the file and the registration choice; the other type closes both.
// The registration choice is also put back to 0 then, so that a "Sim" picked earlier for an export
// does not reach the engine through Executar.
void TnKuxDPGerarContabilizacao::AjustarTipo() {
  const bool exportacao = Param(QStringLiteral("pTipoCtb")).GetAsString().trimmed() == QLatin1String("1");
  npqPowerParam.EdEnabledField(QStringLiteral("pArquivoDestino"), exportacao);
  npqPowerParam.EdRequiredField(QStringLiteral("pArquivoDestino"), exportacao);
  if (!exportacao) Param(QStringLiteral("pGerarInscFederal")).SetAsString(QStringLiteral("0"));
  npqPowerParam.EdEnabledField(QStringLiteral("pGerarInscFederal"), exportacao);
  npqPowerParam.EdRequiredField(QStringLiteral("pGerarInscFederal"), exportacao);
}

void TnKuxDPGerarContabilizacao::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParam::npqPowerParamParamChange(item);
  if (item.alias().compare(QLatin1String("pTipoCtb"), Qt::CaseInsensitive) == 0) AjustarTipo();
}

void TnKuxDPGerarContabilizacao::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  // Applied again here so that the registration choice is 0 for an integration even if no change
  // of the type was signalled before.
  AjustarTipo();
  FCodigoEscrit = Param("pCodigoEscrit").GetAsString().trimmed().toInt();
  if (Session::current().PegarProduto() == 0) {
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select CODIGOEMPRESA, CODIGOESTAB from ESCRITORIO where CODIGOESCRIT = ?"), {FCodigoEscrit});
    const bool achou = q.next();
    // No row, a null and a 0 all count as no company. The order of the tests matters: the row's
    // values are read only once one was found, and the next check relies on that too.
    if (!achou || q.value(0).isNull() || q.value(0).toInt() == 0)
      throw EnParam(QStringLiteral("pCodigoEscrit"),
                    QStringLiteral("O escritório selecionado não possuí uma empresa vinculada"));
    if (q.value(1).isNull() || q.value(1).toInt() == 0)
      throw EnParam(QStringLiteral("pCodigoEscrit"),
                    QStringLiteral("O escritório selecionado não possuí um estab vinculado"));
  }
  FDataInicial = Param("pDataInicial").GetAsDate();
  FDataFinal = Param("pDataFinal").GetAsDate();
  // Equal dates pass and give a period of one day.
  if (FDataInicial > FDataFinal)
    throw EnParam(QStringLiteral("pDataFinal"),
                  QStringLiteral("A data final não pode anteceder a data inicial, verifique!"));
  FGerarCtb = kux::CodigosContab(Param("pGerar").GetAsString());
  // Stays last, because its queries read the office, the dates and the source list set above.
  ConferirSaldos();
}

// Gives a bracketed subselect named TAB, to which the callers add their own select and filter. The
// binds are replaced, not extended, in the order of the question marks: office, first date, last
// date. The columns come as office, document keys, debit, credit, and ImprimirConferencia counts
// on that order.
QString TnKuxDPGerarContabilizacao::TabelaDerivada(int codigo, QVariantList& binds) const {
  const Vinculo v = VinculoDe(codigo);
  binds = {FCodigoEscrit, FDataInicial, FDataFinal};
  if (QLatin1String(v.tabela) == QLatin1String("KUXACERTOCTB")) {
    // Code 2 gives 1, code 3 gives 2 and code 4 gives 3. Without this filter each of the three
    // would sum the documents of the others as well.
    const int finalidade = codigo == 2 ? 1 : codigo == 3 ? 2 : 3;
    return QStringLiteral(
               "(select CC.CODIGOESCRIT, CC.CODIGOACERTO%1from KUXACERTOCTB CC join KUXACERTO TR on TR.CODIGOESCRIT ="
               " CC.CODIGOESCRIT and TR.CODIGOACERTO = CC.CODIGOACERTO join KUXLCTOCTB CT on CT.CODIGOESCRIT ="
               " CC.CODIGOESCRIT and CT.KUXCHAVELCTOCTB = CC.KUXCHAVELCTOCTB where CC.CODIGOESCRIT = ? and"
               " CT.DATALCTOCTB between ? and ? and TR.FINALIDADEACERTO = %2 group by CC.CODIGOESCRIT,"
               " CC.CODIGOACERTO) TAB")
        .arg(QLatin1String(kSomas))
        .arg(finalidade);
  }
  // The keys fill %1 twice, in the select and in the group by, so the sums are per document: for
  // code 5 both read "CC.SERIENS, CC.NUMERONS".
  return QStringLiteral(
             "(select CC.CODIGOESCRIT, CC.%1%2from %3 CC join KUXLCTOCTB CT on CT.CODIGOESCRIT = CC.CODIGOESCRIT and"
             " CT.KUXCHAVELCTOCTB = CC.KUXCHAVELCTOCTB where CC.CODIGOESCRIT = ? and CT.DATALCTOCTB between ? and ?"
             " group by CC.CODIGOESCRIT, CC.%1) TAB")
      .arg(QLatin1String(v.chaves), QLatin1String(kSomas), QLatin1String(v.tabela));
}

int TnKuxDPGerarContabilizacao::Divergentes(int codigo) {
  // A source whose link table is not in this database counts as balanced, where the query itself
  // would fail.
  if (!TabelaExiste(nDMConexao(), QLatin1String(VinculoDe(codigo).tabela))) return 0;
  QVariantList binds;
  const QString tabela = TabelaDerivada(codigo, binds);
  QSqlQuery q =
      nDMConexao().ExecuteQuery(QStringLiteral("select count(*) from ") + tabela + QLatin1String(kDivergente), binds);
  return q.next() ? q.value(0).toInt() : 0;
}

void TnKuxDPGerarContabilizacao::ConferirSaldos() {
  for (int codigo : FGerarCtb) {
    // Billing is checked only where the finance product generates it.
    if (codigo == 5 && Session::current().PegarProduto() != 0) continue;
    if (Divergentes(codigo) == 0) continue;
    const int resposta = Ndialogs::nMessageDlg(
        kux::NomeFonteContab(codigo) +
            QStringLiteral(" - Existe divergência entre valores de débito e crédito, deseja verificar?"),
        DlgKind::Warning, {QStringLiteral("Sim"), QStringLiteral("Não")}, 0);
    // Answer 0 is "Sim", the first button. Any other answer accepts this source's differences and
    // moves on, so one run may ask once for each source.
    if (resposta != 0) continue;
    // The report covers all the chosen sources, not just the one asked about; the abort after it
    // leaves the remaining questions unasked.
    ImprimirConferencia();
    throw EAbort();
  }
}

// The documents out of balance of every chosen source, in the check report.
void TnKuxDPGerarContabilizacao::ImprimirConferencia() {
  const QString tipo = Param("pGerar").GetAsString().trimmed();
  ReportRequest pedido;
  pedido.name = kRelatorio;
  pedido.params = {{QStringLiteral("pCodigoEscrit"), QString::number(FCodigoEscrit)},
                   {QStringLiteral("pDataInicial"), FDataInicial.toString(QStringLiteral("dd/MM/yyyy"))},
                   {QStringLiteral("pDataFinal"), FDataFinal.toString(QStringLiteral("dd/MM/yyyy"))},
                   {QStringLiteral("pTipo"), tipo},
                   {QStringLiteral("pOrdenacao"), QStringLiteral("0")},
                   {QStringLiteral("pSomenteDiferenca"), QStringLiteral("1")}};
  ReportTable tabela;
  tabela.title = QStringLiteral("Conferência dos Lançamentos Contábeis");
  tabela.header = {
      QStringLiteral("Escritório: %1").arg(FCodigoEscrit),
      QStringLiteral("Período: %1 a %2")
          .arg(FDataInicial.toString(QStringLiteral("dd/MM/yyyy")), FDataFinal.toString(QStringLiteral("dd/MM/yyyy")))};
  tabela.columns = {{QStringLiteral("Origem"), Qt::AlignLeft, 16},
                    {QStringLiteral("Documento"), Qt::AlignLeft, 20},
                    {QStringLiteral("Débito"), Qt::AlignRight, 14},
                    {QStringLiteral("Crédito"), Qt::AlignRight, 14},
                    {QStringLiteral("Diferença"), Qt::AlignRight, 14}};
  for (int codigo : FGerarCtb) {
    if (!TabelaExiste(nDMConexao(), QLatin1String(VinculoDe(codigo).tabela))) continue;
    QVariantList binds;
    const QString derivada = TabelaDerivada(codigo, binds);
    QSqlQuery q =
        nDMConexao().ExecuteQuery(QStringLiteral("select * from ") + derivada + QLatin1String(kDivergente), binds);
    while (q.next()) {
      const int colunas = q.record().count();
      QStringList documento;
      // Column 0 is the office and the last two are the sums, so the document's key is what lies
      // between. Code 5 has five columns: 1 and 2 are joined as "A/123", and 3 and 4 are debit and
      // credit.
      for (int i = 1; i < colunas - 2; ++i) documento << q.value(i).toString().trimmed();
      const Decimal d = Decimal::fromVariant(q.value(colunas - 2));
      const Decimal c = Decimal::fromVariant(q.value(colunas - 1));
      // The difference keeps its sign: a debit of 100 against a credit of 120 shows as -20.
      tabela.rows << QStringList{kux::NomeFonteContab(codigo), documento.join(QLatin1Char('/')),
                                 FormatarDecimal(d, "#,##0.00"), FormatarDecimal(c, "#,##0.00"),
                                 FormatarDecimal(d - c, "#,##0.00")};
    }
  }
  pedido.tables = {tabela};
  pedido.progress = true;
  const QString caminho = ReportService::current().print(pedido);
  // An empty path brings no message.
  if (!caminho.isEmpty()) Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Relatório gravado: %1").arg(caminho));
}

void TnKuxDPGerarContabilizacao::Executar() {
  TnDMPowerParam::Executar();
  const int tipo = Param("pTipoCtb").GetAsString().trimmed().toInt();
  const QString arquivo = Param("pArquivoDestino").GetAsString().trimmed();
  auto motor = kux::TnFactoryContabilizacaoKux::NovaContabilizacao(FDataInicial, FDataFinal, FCodigoEscrit, tipo,
                                                                   FGerarCtb, arquivo, 0);
  motor->SetGerarInscFederal(Param("pGerarInscFederal").GetAsString().trimmed() == QLatin1String("1"));
  const auto copiar = [this, &motor] {
    MessageNode* pai = nullptr;
    MessageNode* ultima = nullptr;
    for (const auto& m : motor->Mensagens()) {
      if (!m.detalhe) {
        pai = nullptr;
        ultima = MsgTree(m.tipo, m.texto);
        continue;
      }
      // Details hang from the last message that is not a detail, all at one level. Details that
      // come before any such message have no parent and go to the root.
      if (!pai) pai = ultima;
      MsgTree(m.tipo, m.texto, pai);
    }
  };
  try {
    motor->Executar();
  } catch (...) {
    // The messages gathered up to the failure are shown before the error goes on to the caller.
    copiar();
    throw;
  }
  copiar();
}

static const ClassRegistrar registro({
    .name = "TnKuxDPGerarContabilizacao",
    .kind = "DP",
    .create = fabrica<TnKuxDPGerarContabilizacao>,
    .menus = {{.category = KuxPkPbMenu::Arquivos110,
               .caption = "Gerar Contabilização",
               .index = 10,
               .separador = true,
               .modules = {Modulo::Zuli, Modulo::nKux, Modulo::Wemo, Modulo::Lavo}}},
});
