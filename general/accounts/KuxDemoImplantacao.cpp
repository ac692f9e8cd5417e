// Demo rows of the demo office's financial start: the settings (cash
// control from the first of the current month, on accounts of interest,
// fines, discounts and fees added to the demo chart) and a zeroing
// configuration. The opening balances are the model's month's (origin 9, the
// day before the first), which the opening-balance screen shows as stored.
#include "KuxDMKuxCfgFinanceiro.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/registry.h>
#include <platform/schema.h>

using namespace platform;

namespace {

constexpr int Escritorio = 1;

struct ContaDemo {
  int codigo;
  int tipo;
  const char* classif;
  const char* descricao;
  int natureza;
};

const ContaDemo contas[] = {
    {21, 2, "3.01.010", "Juros e Multas Recebidos", -1}, {22, 2, "3.01.011", "Descontos Obtidos", -1},
    {23, 2, "4.01.010", "Juros e Multas Pagos", 1},      {24, 2, "4.01.011", "Descontos Concedidos em Pagamentos", 1},
    {25, 2, "4.01.012", "Tarifas Bancárias", 1},         {26, 1, "2.01", "Patrimônio Líquido", -1},
    {27, 2, "2.01.001", "Resultado do Exercício", -1},   {28, 2, "2.01.002", "Lucros Acumulados", -1},
    {29, 2, "2.01.003", "Prejuízos Acumulados", -1},
};

bool Pronto(TnDMConexao& con) {
  return TabelaExiste(con, QStringLiteral("ESCRITORIO")) &&
         con.ExecuteQuery(QStringLiteral("select 1 from ESCRITORIO where CODIGOESCRIT = ?"), {Escritorio}).next() &&
         con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = 10")).next();
}

int GravarContas(TnDMConexao& con) {
  int n = 0;
  for (const ContaDemo& c : contas)
    if (!con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = ?"), {c.codigo}).next())
      n += con.ExecuteDirect(
          QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA,"
                         " NATURSALDO, MODALIDADECONTA, BALANCOFINANCEIRO) values (?, ?, ?, ?, ?,"
                         " 0, '0')"),
          {c.codigo, c.tipo, QString::fromLatin1(c.classif), QString::fromUtf8(c.descricao), c.natureza});
  return n;
}

// Through the register, so that its checks run; a row another step left
// without a start date is completed.
int GravarConfiguracao() {
  auto dm = CriarDMNovoAs<TnKuxDMKuxCfgFinanceiro>(QStringLiteral("TnKuxDMKuxCfgFinanceiro"));
  dm->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ?"), {Escritorio});
  Dataset& ds = dm->nClientDataSet;
  if (!ds.isEmpty() && !ds["DATAINICIOUTILKUX"].isNull()) return 0;
  if (ds.isEmpty()) {
    ds.append();
    ds["CODIGOESCRIT"].setValue(Escritorio);
    // The demo office splits nothing by cost centre.
    ds["UTILCENTROCUSTO"].setValue(QStringLiteral("0"));
    ds["UTILCENTROCUSTOCTB"].setValue(QStringLiteral("0"));
  } else {
    ds.edit();
  }
  // From this month on, or the tour's month when the demo is made later: its
  // payment and the bank's return are of that month.
  const QDate hoje = Nutil::Date();
  ds["DATAINICIOUTILKUX"].setValue(std::min(hoje.addDays(1 - hoje.day()), MesDoRoteiroDemo()));
  if (ds["UTILCENTROCUSTO"].isNull()) ds["UTILCENTROCUSTO"].setValue(QStringLiteral("0"));
  const std::pair<const char*, int> valores[] = {
      {"CONTAMULTACRED", 21},       {"CODIGOHISTMULTACRED", 1},  {"CONTAJUROSCRED", 21},
      {"CODIGOHISTJUROCRED", 1},    {"CONTADESCONTOCRED", 22},   {"CODIGOHISTDESCONTOCRED", 1},
      {"CONTATARIFACRED", 25},      {"CODIGOHISTTARIFACRED", 1}, {"CODIGOHISTCRED", 1},
      {"CODIGOHISTCONTCRED", 1},    {"CONTAMULTADEB", 23},       {"CODIGOHISTMULTADEB", 2},
      {"CONTAJUROSDEB", 23},        {"CODIGOHISTJURODEB", 2},    {"CONTADESCONTODEB", 24},
      {"CODIGOHISTDESCONTODEB", 2}, {"CONTATARIFADEB", 25},      {"CODIGOHISTTARIFADEB", 2},
      {"CODIGOHISTDEB", 2},         {"CODIGOHISTCONTDEB", 2},    {"CODIGOHISTMOVIMENTACAO", 3},
      {"CODIGOHISTMVTOCONTRP", 3}};
  for (const auto& [campo, valor] : valores)
    if (ds[campo].isNull()) ds[campo].setValue(valor);
  if (ds["COMPLHISTCRED"].isNull()) ds["COMPLHISTCRED"].setValue(QStringLiteral("Doc. [NRDOCUMENTO] [NOMECLIFOR]"));
  if (ds["COMPLHISTDEB"].isNull()) ds["COMPLHISTDEB"].setValue(QStringLiteral("Doc. [NRDOCUMENTO] [NOMECLIFOR]"));
  ds.post();
  if (dm->ApplyUpdates(0) > 0)
    throw Error(ds.delta().empty() ? QStringLiteral("Configuração não gravada.") : ds.delta().front().error());
  return 1;
}

int GravarZeramento() {
  return GravarDemo(QStringLiteral("TnKuxDMCfgZeramento"),
                    {{QStringLiteral("CODIGOZERAMENTO"), 1},
                     {QStringLiteral("CODIGOCONTACONPART"), 27},
                     {QStringLiteral("CODIGOHISTCONPART"), 3},
                     {QStringLiteral("COMPLHISTCONPART"), QStringLiteral("Zeramento de [NOMCON]")},
                     {QStringLiteral("CODIGOHISTCONREST"), 3},
                     {QStringLiteral("COMPLHISTCONREST"), QStringLiteral("Zeramento [CLACON] [NOMCON]")},
                     {QStringLiteral("ZERAGRUPO3"), QStringLiteral("1")},
                     {QStringLiteral("ZERAGRUPO4"), QStringLiteral("1")},
                     {QStringLiteral("GERALCTOAUTO"), QStringLiteral("1")},
                     {QStringLiteral("CODIGOCONTALUCRO"), 28},
                     {QStringLiteral("CODIGOHISTCONLUCRO"), 3},
                     {QStringLiteral("CODIGOCONTAPREJU"), 29},
                     {QStringLiteral("CODIGOHISTCONPREJU"), 3}})
             ? 1
             : 0;
}

int GravarImplantacao() {
  TnDMConexao& con = nDMConexao();
  if (!Pronto(con)) return 0;
  int n = GravarContas(con);
  n += GravarConfiguracao();
  n += GravarZeramento();
  return n;
}

}  // namespace

// Last: the other steps settle receipts of earlier years into the cash,
// which a start of cash control in this month would refuse.
static const DemoStep passo{200, QStringLiteral("Configuração financeira, saldo inicial e zeramento"),
                            GravarImplantacao};
