/*
 * Copies one instalment of a payable into each month of a chosen period, as a new header with a
 * single open instalment. ValidarDado and Executar both load the FPar members through
 * LerParametros, and Executar relies on the limits ValidarDado has checked, since it does not test
 * them again. The copies share one transaction: either the whole period is created or nothing is,
 * and FCriadas holds the resulting count. Failures end in a message, not in an exception to the
 * caller.
 */
#include "KuxDPReplicarContaPagar.h"
#include "../../accounts/KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/keys.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

namespace {
// Counts both ends of the period: 01/2024 to 12/2024 is twelve and accepted, 01/2024 to 01/2025 is
// thirteen and refused.
constexpr int MaximoPeriodos = 12;
const QString FormatoData = QStringLiteral("dd/MM/yyyy");
}  // namespace

TnKuxDPReplicarContaPagar::TnKuxDPReplicarContaPagar(QObject* parent) : TnDMPowerParam(parent) {
  // The run holds its own transaction, so that a failure is rolled back and told here.
  FNaoCriarTrans = true;
}

void TnKuxDPReplicarContaPagar::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  // Hidden but required: these identify the source instalment and carry its dates, so whoever
  // opens the process has to supply them, as the user never sees them.
  const auto oculto = [&params](const char* alias, TnTipoParam tipo, const char* dicionario, const char* caption) {
    params.AddParam({.alias = alias,
                     .caption = caption,
                     .kind = tipo,
                     .dictionary = dicionario,
                     .required = true,
                     .visible = false});
  };
  oculto("pCODIGOPAGAR", TnTipoParam::ntpInteiro, "", "Parcela");
  oculto("pDataEmissaoContaPagar", TnTipoParam::ntpData, "DICDATA", "Data de Emissão");
  oculto("pDataVencimentoContaPagar", TnTipoParam::ntpData, "DICDATA", "Data de Vencimento");
  oculto("pCodigoEscrit", TnTipoParam::ntpInteiro, "", "Escritório");
  oculto("pCodigoPagarCab", TnTipoParam::ntpInteiro, "", "Chave Conta a Pagar");
  // A text parameter, since a month and year is not a full date. Ten characters leave room for
  // dd/MM/yyyy, which LerMes also accepts.
  params.AddParam({.alias = "pPeriodoInicial",
                   .caption = "Inicial",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 10,
                   .group = "Períodos de emissão",
                   .required = true,
                   .hint = "Mês/ano (MM/aaaa)",
                   .maxLength = 10});
  params.AddParam({.alias = "pPeriodoFinal",
                   .caption = "Final",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 20,
                   .required = true,
                   .hint = "Mês/ano (MM/aaaa)",
                   .maxLength = 10});
}

QDate TnKuxDPReplicarContaPagar::LerMes(const QString& texto) {
  const QString t = texto.trimmed();
  // The formats are tried in turn: "03/2024", "3/2024" and "15/03/2024" all end as 01/03/2024.
  // Text that fits none of them gives an invalid date, which ValidarDado turns into a message.
  QDate d = QDate::fromString(t, QStringLiteral("MM/yyyy"));
  if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("M/yyyy"));
  if (!d.isValid()) d = QDate::fromString(t, FormatoData);
  // Reduced to the first day, so that two periods can be compared directly as dates.
  return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

QDate TnKuxDPReplicarContaPagar::DeslocarMeses(const QDate& data, int meses) {
  // Moves from the first of the month, a day every month has, and applies the day afterwards, cut
  // to the month's length: 31/01/2024 moved by one month is 29/02/2024, by two 31/03/2024.
  const QDate mes = QDate(data.year(), data.month(), 1).addMonths(meses);
  return QDate(mes.year(), mes.month(), std::min(data.day(), mes.daysInMonth()));
}

int TnKuxDPReplicarContaPagar::MesesEntre(const QDate& a, const QDate& b) {
  // Days are ignored, so 31/01 to 01/02 counts as one month. From 11/2024 to 02/2025 it is 12 + (2
  // - 11) = 3, and the result is negative when b lies in an earlier month.
  return (b.year() - a.year()) * 12 + (b.month() - a.month());
}

void TnKuxDPReplicarContaPagar::LerParametros() {
  FParCodigoEscrit = static_cast<int>(Param(QStringLiteral("pCodigoEscrit")).GetAsInteger());
  FParCodigoPagarCab = static_cast<int>(Param(QStringLiteral("pCodigoPagarCab")).GetAsInteger());
  FParCodigoPagar = static_cast<int>(Param(QStringLiteral("pCODIGOPAGAR")).GetAsInteger());
  FParDataEmissaoContaPagar = Param(QStringLiteral("pDataEmissaoContaPagar")).GetAsDate();
  FParDataVencimentoContaPagar = Param(QStringLiteral("pDataVencimentoContaPagar")).GetAsDate();
  FParPeriodoInicial = LerMes(Param(QStringLiteral("pPeriodoInicial")).GetAsString());
  FParPeriodoFinal = LerMes(Param(QStringLiteral("pPeriodoFinal")).GetAsString());
}

void TnKuxDPReplicarContaPagar::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  // Must come before the checks, which compare the members and not the parameters.
  LerParametros();
  // Unreadable text has become an invalid date in the members, so it is refused here, under the
  // right parameter, before any comparison uses it.
  for (const char* alias : {"pPeriodoInicial", "pPeriodoFinal"})
    if (!LerMes(Param(QLatin1String(alias)).GetAsString()).isValid())
      throw EnParam(QLatin1String(alias), QStringLiteral("Período \"%1\" inválido: informe mês e ano (MM/aaaa).")
                                              .arg(Param(QLatin1String(alias)).titulo()));
  // The same month at both ends is allowed and gives one copy.
  if (FParPeriodoInicial > FParPeriodoFinal)
    throw EnParam(QStringLiteral("pPeriodoInicial"),
                  QStringLiteral("O período inicial não pode ser posterior ao período final."));
  // MesesEntre gives the distance, so one is added to count the months: 01 to 12 is a distance of
  // 11 and twelve periods.
  if (MesesEntre(FParPeriodoInicial, FParPeriodoFinal) + 1 > MaximoPeriodos)
    throw EnParam(QStringLiteral("pPeriodoFinal"),
                  QStringLiteral("O número máximo de períodos para replicação é %1").arg(MaximoPeriodos));
  // The issue date is reduced to its month as well. For a payable issued on 15/03/2024 the
  // earliest period is 04/2024, so no copy lands in the source's own month.
  const QDate mesEmissao(FParDataEmissaoContaPagar.year(), FParDataEmissaoContaPagar.month(), 1);
  if (FParPeriodoInicial <= mesEmissao)
    throw EnParam(QStringLiteral("pPeriodoInicial"),
                  QStringLiteral("O período inicial deve ser posterior à data de emissão da conta replicada (%1)")
                      .arg(FParDataEmissaoContaPagar.toString(FormatoData)));
}

void TnKuxDPReplicarContaPagar::Executar() {
  TnDMPowerParam::Executar();
  LerParametros();
  FCriadas = 0;
  TnDMConexao& con = nDMConexao();
  // k0 is the distance from the source's issue month to the first copy and n from the first copy
  // to the last. Issued 15/01/2024 for 03/2024 to 05/2024: both are 2, and the loop makes three
  // copies shifted by 2, 3 and 4 months.
  const int k0 = MesesEntre(FParDataEmissaoContaPagar, FParPeriodoInicial);
  const int n = MesesEntre(FParPeriodoInicial, FParPeriodoFinal);
  try {
    // Declared inside the try block, so an exception destroys it, uncommitted, before the handler
    // shows its message.
    TransactionGuard guarda(con);
    const QVariantList fonte{FParCodigoEscrit, FParCodigoPagarCab, FParCodigoPagar};
    // The inserts below select from the source rows, and with no such row they would insert
    // nothing without an error while the copies were still counted. Hence the explicit check.
    if (!con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTAPAGAR where CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"
                                         " and CODIGOPAGAR = ?"),
                          fonte)
             .next())
      throw Error(QStringLiteral("A parcela %1 da conta a pagar %2 não foi encontrada.")
                      .arg(FParCodigoPagar)
                      .arg(FParCodigoPagarCab));
    // Keys drawn inside the transaction and passed to both inserts: the copy's
    // instalment can only land under its own header.
    kux::KeyDrawer chaves(con);
    for (int i = 0; i <= n; ++i) {
      // Every copy from the source's own dates, so the 31st comes back where the month has it.
      const QDate emissao = DeslocarMeses(FParDataEmissaoContaPagar, k0 + i);
      // Shifted by the same number of months as the issue date, so the distance between the two
      // months is kept: issued 15/01 and due 10/02 becomes issued 15/03 and due 10/04.
      const QDate vencimento = DeslocarMeses(FParDataVencimentoContaPagar, k0 + i);
      // The header key is drawn within the office, while the instalment key below is drawn without
      // a condition, over the whole table.
      const qint64 cab = chaves.Proximo(QStringLiteral("KUXCONTAPAGARCAB"), QStringLiteral("CODIGOPAGARCAB"),
                                        QStringLiteral("CODIGOESCRIT = ?"), {FParCodigoEscrit});
      const qint64 parcela = chaves.Proximo(QStringLiteral("KUXCONTAPAGAR"), QStringLiteral("CODIGOPAGAR"));
      // The header takes the value of the copied instalment, not the source's total: from 300.00
      // in three instalments of 100.00, the copy is a payable of 100.00 with one instalment. The
      // binds follow the question marks as they appear in the text: key and issue date, the three
      // keys of the subquery, the due date, then the source header's keys.
      con.ExecuteDirect(
          QStringLiteral(
              "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, DATALANCAMENTOPAGCAB,"
              " DATAENTRADAPAGCAB, NUMERONF, ESPECIENF, SERIENF, CHAVENFECAB, TIPODOCCAB, DESCRTIPODOCCAB, PARCELASCAB,"
              " VALORPAGCAB, DATAVENCTOPAGCAB, TIPOVENCTOCAB, DIASVENCTOCAB, CODIGOCONTA, CODIGOHISTCTB,"
              " HISTORICOCAIXACAB, ORIGEMPAG, SITUACAOPAG) select CODIGOESCRIT, ?, CODIGOPESSOAFIN, ?, null,"
              " NUMERONF, ESPECIENF, SERIENF, CHAVENFECAB, TIPODOCCAB, DESCRTIPODOCCAB, 1, (select VALORPAG from"
              " KUXCONTAPAGAR where CODIGOESCRIT = ? and CODIGOPAGARCAB = ? and CODIGOPAGAR = ?), ?, TIPOVENCTOCAB,"
              " DIASVENCTOCAB, CODIGOCONTA, CODIGOHISTCTB, HISTORICOCAIXACAB, ORIGEMPAG, 1 from KUXCONTAPAGARCAB"
              " where CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"),
          {cab, emissao, FParCodigoEscrit, FParCodigoPagarCab, FParCodigoPagar, vencimento, FParCodigoEscrit,
           FParCodigoPagarCab});
      // A new open instalment at its full value, whatever the source has paid.
      con.ExecuteDirect(
          QStringLiteral(
              "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOCONTA, CODIGOPESSOAFIN,"
              " SITUACAOPAG, DOCUMENTOPAG, HISTORICOPAG, DATALANCAMENTOPAG, DATAVENCIMENTOPAG, VALORPAG, SALDOPAG,"
              " CODIGOBARRAS, NOMINALPAG, JUROPAG, MULTAPAG, DESCONTOPAG, TARIFAPAG, ORIGEMPAG, PARCELAPAG) select"
              " CODIGOESCRIT, ?, ?, CODIGOCONTA, CODIGOPESSOAFIN, 1, DOCUMENTOPAG, HISTORICOPAG, ?, ?, VALORPAG,"
              " VALORPAG, CODIGOBARRAS, VALORPAG, 0, 0, 0, 0, ORIGEMPAG, 1 from KUXCONTAPAGAR where"
              " CODIGOESCRIT = ? and CODIGOPAGARCAB = ? and CODIGOPAGAR = ?"),
          {cab, parcela, emissao, vencimento, FParCodigoEscrit, FParCodigoPagarCab, FParCodigoPagar});
      // Counts months, each a header together with its instalment.
      ++FCriadas;
    }
    // Reached after the last month, so a failure in any month also discards the ones before it.
    guarda.commit();
  } catch (const std::exception& e) {
    // Copies counted before the failure are gone with the transaction.
    FCriadas = 0;
    // The platform's own Error carries a text for the user; for other exceptions what() is read as
    // UTF-8.
    const auto* erro = dynamic_cast<const Error*>(&e);
    Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("Nenhuma conta a pagar foi criada: %1")
                                       .arg(erro ? erro->mensagem() : QString::fromUtf8(e.what())));
    // Leaves before the success message. The exception goes no further, so FCriadas at zero is
    // what tells a failed run apart.
    return;
  }
  Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("%1 conta(s) a pagar criada(s) com sucesso").arg(FCriadas));
}

// File-scope static, so the class is registered at program start-up under the name given here.
static const ClassRegistrar registro{ClasseOculta(QStringLiteral("TnKuxDPReplicarContaPagar"), QStringLiteral("DP"),
                                                  fabrica<TnKuxDPReplicarContaPagar>,
                                                  {.category = "01 Cadastros",
                                                   .caption = "Replicar Contas a Pagar",
                                                   .index = 120,
                                                   .modules = {Modulo::Zuli, Modulo::nKux}},
                                                  QStringLiteral("TnKuxDMKUXContaPagarCab"))};
