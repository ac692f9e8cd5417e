/*
 * Turns the balances of the configured account groups at one date into opposite cash entries, and
 * deletes them again on cancellation. ValidarDado has to run before Executar: it leaves the
 * office, the date, the group filter and the complement in fields that Executar reads. Executar
 * gets the balances from TnKuxDPGerarSaldoContaIndividual, collects the entries in memory while it
 * sums the result, and saves the list in one call at the end. The cancellation reads its own
 * parameters and finds the entries by origin, date and office.
 */
#include "KuxDPZeramentoSaldo.h"
#include "KuxDPGerarSaldoContaIndividual.h"
#include "KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QRegularExpression>

using namespace platform;

namespace {

// The new entries, the check for an earlier run and the cancellation's delete share this mark.
// With another value, entries already saved would be found neither by the check nor by the delete.
constexpr int OrigemZeramento = 8;

// "[NOMCON]" and "[CLACON]" in any letter case, then the run's complement.
QString Historico(QString complemento, const QString& descr, const QString& classif, const QString& extra) {
  // The description goes in first, so a [CLACON] inside it is replaced as well. Complement "Zera
  // [NomCon] [CLACON]", description "Caixa", classification "1.1" and extra "Maio" give "Zera
  // Caixa 1.1  Maio".
  complemento.replace(QRegularExpression(QStringLiteral("\\[NOMCON\\]"), QRegularExpression::CaseInsensitiveOption),
                      descr);
  complemento.replace(QRegularExpression(QStringLiteral("\\[CLACON\\]"), QRegularExpression::CaseInsensitiveOption),
                      classif);
  // Trimming drops the two joining spaces when either part is empty; the cut to 300 characters
  // comes after it.
  return (complemento + QStringLiteral("  ") + extra).trimmed().left(300);
}

}  // namespace

void TnKuxDPZeramentoSaldo::ConfigurarParametros(TnpqPowerParam& params) {
  TnKuxDPZeramento::ConfigurarParametros(params);
  params.AddParam({.alias = "pComplemento",
                   .caption = "Complemento para histórico",
                   .position = 2,
                   .hint = "Informe um complemento para o histórico dos lançamentos de transferência",
                   .maxLength = 100});
}

void TnKuxDPZeramentoSaldo::ValidarDado() {
  TnKuxDPZeramento::ValidarDado();
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCFGZERAMENTO"), QStringLiteral("CODIGOZERAMENTO"),
                                        QStringLiteral("1 = 1")))
    throw EnParam(QStringLiteral("pDataBase"), Vdconsts::text("KuxSZeramentoSemConfiguracao"));
  if (Ndialogs::nMessageDlg(Vdconsts::text("KuxSZeramentoConfirma"), DlgKind::Confirmation,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    throw EAbort();
  LerEscritorioEData();
  // A single origin-8 entry of this office and date is enough to refuse, so a second run needs the
  // cancellation first.
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCAIXA"), QStringLiteral("CODIGOCAIXA"),
                                       QStringLiteral("ORIGEMLCTOCAIXA = ? and CODIGOESCRIT = ? and DATACAIXA = ?"),
                                       {OrigemZeramento, FCodigoEscrit, FDataBase}))
    throw EnParam(QStringLiteral("pDataBase"), Vdconsts::text("KuxSZeramentoJaRealizado"));
  auto cfg = nDMConexao().ExecuteQueryView(
      QStringLiteral("select first 1 CG.*, CO.CLASSIFCONTA CLASSIFCONP from KUXCFGZERAMENTO CG"
                     " join KUXCONTA CO on CO.CODIGOCONTA = CG.CODIGOCONTACONPART order by CG.CODIGOZERAMENTO"));
  // The inner join drops a configuration whose counterpart account is not in KUXCONTA, so this can
  // be empty although the first check found a row.
  if (cfg->isEmpty()) throw EnParam(QStringLiteral("pDataBase"), Vdconsts::text("KuxSZeramentoSemConfiguracao"));
  const QString classif = cfg->field(QStringLiteral("CLASSIFCONP")).asString().trimmed();
  // Classification "2.4.01" gives 2. An empty one gives 0 and a leading non-digit gives -1,
  // neither of which equals a group from 1 to 9 below.
  const int grupoConPart = classif.isEmpty() ? 0 : classif.at(0).digitValue();
  QStringList grupos;
  for (int n = 1; n <= 9; ++n) {
    const bool zera = cfg->field(QStringLiteral("ZERAGRUPO%1").arg(n)).asString().trimmed() == QLatin1String("1");
    if (!zera) continue;
    // The counterpart receives the opposite entries, so its own group cannot be among those
    // zeroed: with the counterpart in group 2, ZERAGRUPO2 = 1 is refused.
    if (n == grupoConPart) throw EnParam(QStringLiteral("pDataBase"), Vdconsts::text("KuxSZeramentoContrapartida"));
    grupos << QString::number(n);
  }
  if (grupos.isEmpty()) throw EnParam(QStringLiteral("pDataBase"), Vdconsts::text("KuxSZeramentoSemGrupos"));
  FFiltroClassifGrupo = grupos.join(QLatin1Char(';'));
  FComplemento = Param("pComplemento").GetAsString().trimmed();
}

void TnKuxDPZeramentoSaldo::Executar() {
  TnDMPowerParam::Executar();
  TnDMConexao& con = nDMConexao();
  auto cfg = con.ExecuteQueryView(
      QStringLiteral("select first 1 CG.*, CO.CLASSIFCONTA CLASSIFCONP, CO.DESCRCONTA DESCRCONP from KUXCFGZERAMENTO CG"
                     " join KUXCONTA CO on CO.CODIGOCONTA = CG.CODIGOCONTACONPART order by CG.CODIGOZERAMENTO"));
  const auto valor = [&cfg](const char* c) { return cfg->field(QLatin1String(c)).value(); };
  const int contaConPart = valor("CODIGOCONTACONPART").toInt();
  const int histConPart = valor("CODIGOHISTCONPART").toInt();
  const int histConRest = valor("CODIGOHISTCONREST").toInt();
  const QString complConPart = valor("COMPLHISTCONPART").toString().trimmed();
  const QString complConRest = valor("COMPLHISTCONREST").toString().trimmed();
  const QString classifConP = valor("CLASSIFCONP").toString().trimmed();
  const QString descrConP = valor("DESCRCONP").toString().trimmed();
  const QString automatico = valor("GERALCTOAUTO").toString().trimmed();
  const QString textoConPart = Historico(complConPart, descrConP, classifConP, FComplemento);

  auto saldos = CriarDMNovoAs<TnKuxDPGerarSaldoContaIndividual>(QStringLiteral("TnKuxDPGerarSaldoContaIndividual"));
  const QString data = FDataBase.toString(QStringLiteral("dd/MM/yyyy"));
  for (auto [alias, v] : {std::pair{"pCODIGOESCRIT", QString::number(FCodigoEscrit)},
                          {"pDataInicial", data},
                          {"pDataFinal", data},
                          {"pClassifConta", FFiltroClassifGrupo},
                          {"pGerarSaldoAnterior", QStringLiteral("1")},
                          {"pQuebra", QStringLiteral("2")}})
    saldos->Param(QLatin1String(alias)).SetAsString(v);
  saldos->Executar();
  Dataset& contas = saldos->nClientDataSet;
  if (contas.isEmpty()) throw Error(Vdconsts::text("KuxSZeramentoSemLancamentos"));

  kux::TnContas lista;
  Decimal total;
  // Adds to the list only; nothing is saved before SalvarNoDB, so an error during the loop leaves
  // no partial zeroing.
  const auto lancar = [&](int conta, int historico, const QString& texto, const Decimal& v, int tipo) {
    if (v.isZero()) return;  // a zero entry moves nothing
    auto c = std::make_unique<kux::TConta>();
    c->CodigoEscrit = FCodigoEscrit;
    c->DataCaixa = FDataBase;
    c->CodigoConta = conta;
    c->CodigoHistCtb = historico;
    c->HistoricoCaixa = texto;
    c->ValorConta = v;
    c->TipoMovimento = tipo;
    c->OrigemLctoCaixa = OrigemZeramento;
    c->TipoAlter = kux::TTipoAlteracao::taInserir;
    lista.Add(std::move(c));
  };
  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(contas.recordCount(), QStringLiteral("Zeramento dos Saldos..."));
  progresso.MostrarSimples();
  for (contas.first(); !contas.eof(); contas.next()) {
    // Rows of type S are passed over, so entries go to the analytic accounts and a total is not
    // zeroed on top of the accounts it sums.
    if (contas["TipoConta"].asString().trimmed() == QLatin1String("S")) continue;
    const Decimal saldo = contas["Saldo"].asDecimal();
    if (saldo.isZero()) continue;
    const int conta = static_cast<int>(contas["CodigoConta"].asInteger());
    const QString descr = contas["DescrConta"].asString().trimmed();
    progresso.IncProgressoTotal(QStringLiteral("Zerando Conta %1 - %2").arg(conta).arg(descr));
    const bool credora = contas["NaturSaldo"].asInteger() == -1;
    const bool positivo = saldo >= Decimal(0);
    // The entry takes the side that brings the balance to zero. With NaturSaldo -1, a balance of
    // 500 is debited and -500 credited; with another nature, 300 is credited and -300 debited.
    const int tipo =
        credora ? (positivo ? kux::MovDebito : kux::MovCredito) : (positivo ? kux::MovCredito : kux::MovDebito);
    const Decimal v = saldo.abs();
    // The builder's description is "classification - description".
    const QString classif = contas["ClassifConta"].asString().trimmed();
    QString nome = descr;
    // Strips "4.1 - " from "4.1 - Aluguel", the 3 being the length of the separator. Left in,
    // [NOMCON] would repeat what [CLACON] gives.
    if (nome.startsWith(classif + QStringLiteral(" - "))) nome = nome.mid(classif.size() + 3);
    lancar(conta, histConRest, Historico(complConRest, nome, classif, FComplemento), v, tipo);
    lancar(contaConPart, histConPart, textoConPart, v, -tipo);
    // The two minus signs cancel, so v counts with the sign of tipo, debit 1 and credit -1:
    // debiting 500 and crediting 300 leave a total of 200, the same net the counterpart was
    // credited with.
    total -= v * Decimal(-tipo);
  }
  progresso.IncProgressoTotal(QStringLiteral("Gerando Lançamento Lucro/Prejuízo"));
  const bool lucro = total >= Decimal(0);
  // Reverses the counterpart's net: a total of 200 is debited here and can be credited to the
  // profit account below, while -150 is credited here and debited to the loss account. A total of
  // 0 counts as profit, but lancar drops its entries.
  lancar(contaConPart, histConPart, textoConPart, total.abs(), lucro ? kux::MovDebito : kux::MovCredito);
  if (!automatico.isEmpty() && automatico != QLatin1String("0")) {
    if (lucro)
      lancar(valor("CODIGOCONTALUCRO").toInt(), valor("CODIGOHISTCONLUCRO").toInt(), FComplemento, total.abs(),
             kux::MovCredito);
    else
      lancar(valor("CODIGOCONTAPREJU").toInt(), valor("CODIGOHISTCONPREJU").toInt(), FComplemento, total.abs(),
             kux::MovDebito);
  }
  // Rows may exist and still leave the list empty, when each is of type S or has balance 0.
  if (lista.Count() == 0) throw Error(Vdconsts::text("KuxSZeramentoSemLancamentos"));
  progresso.IncProgressoTotal(QStringLiteral("Salvando Lançamentos de Zeramento no Banco de Dados"));
  lista.SalvarNoDB(con);
  progresso.Ocultar();
  Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("KuxSZeramentoSucesso", lista.Count()));
}

void TnKuxDPCancelarZeramentoSaldo::Executar() {
  TnKuxDPZeramento::Executar();
  LerEscritorioEData();
  // The origin in the filter keeps the day's other cash entries out of the delete, and the row
  // count tells whether there was a zeroing to cancel.
  const int n = nDMConexao().ExecuteDirect(
      QStringLiteral("delete from KUXCAIXA where ORIGEMLCTOCAIXA = ? and DATACAIXA = ? and CODIGOESCRIT = ?"),
      {OrigemZeramento, FDataBase, FCodigoEscrit});
  if (n == 0) throw Error(Vdconsts::text("KuxSZeramentoNaoEncontrado"));
  Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("KuxSZeramentoCancelado", n));
}

static const ClassRegistrar registroZeramento{{
    .name = "TnKuxDPZeramentoSaldo",
    .kind = "DP",
    .create = fabrica<TnKuxDPZeramentoSaldo>,
    .menus = {{.category = KuxPkPbMenu::Utilitarios05_Zeramento03,
               .caption = "Zeramento dos Saldos Contábeis",
               .index = 10,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};

static const ClassRegistrar registroCancelamento{{
    .name = "TnKuxDPCancelarZeramentoSaldo",
    .kind = "DP",
    .create = fabrica<TnKuxDPCancelarZeramentoSaldo>,
    .menus = {{.category = KuxPkPbMenu::Utilitarios05_Zeramento03,
               .caption = "Cancelar Zeramento dos Saldos Contábeis",
               .index = 15,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
