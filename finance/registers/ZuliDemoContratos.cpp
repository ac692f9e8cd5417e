// The demo office's contracts with its clients, their fixed services (one
// indexed to the dollar, quoted every day of the months a run may convert on)
// and variable services of the current month and of the month the README's
// tour bills, so that a billing run has work to do whatever day it is made.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/demo.h>

#include <QDate>

using namespace platform;

namespace {

using Linha = QList<QPair<QString, QVariant>>;

constexpr int EscritorioDemo = 1;
constexpr int ContaCaixaDemo = 1;
constexpr int MoedaDolar = 2;
// Due at the end of the month after the base date: always after an emission
// today, whatever day of the month the demo is billed.
constexpr int DiaVctoFimMesSeguinte = 99;

QVariant valor(const char* texto) { return Decimal::fromString(QString::fromLatin1(texto)).toVariant(); }

// The demo clients in code order; the suite's demo gives them their codes.
QList<int> Clientes() {
  QList<int> codigos;
  std::unique_ptr<Dataset> ds =
      nDMConexao().ExecuteQueryView(QStringLiteral("select CODIGOCLIENTE from CLIENTE order by CODIGOCLIENTE"));
  for (ds->first(); !ds->eof(); ds->next()) codigos << static_cast<int>((*ds)["CODIGOCLIENTE"].asInteger());
  return codigos;
}

QDate InicioMes() {
  const QDate hoje = Clock::current().today();
  return QDate(hoje.year(), hoje.month(), 1);
}

// Every day of the months a run on the demo may convert on: the documented
// month, and this month with its neighbours.
QList<QDate> DiasCotados() {
  QList<QDate> meses{MesDoRoteiroDemo()};
  for (int m = -1; m <= 1; ++m)
    if (!meses.contains(InicioMes().addMonths(m))) meses << InicioMes().addMonths(m);
  QList<QDate> dias;
  for (const QDate& mes : meses)
    for (int d = 0; d < mes.daysInMonth(); ++d) dias << mes.addDays(d);
  return dias;
}

int GravarContratos() {
  int n = 0;
  const QList<int> clientes = Clientes();
  for (int i = 0; i < clientes.size(); ++i) {
    // The first two are companies that withhold IRRF and the federal contributions.
    const QString retem = i < 2 ? QStringLiteral("1") : QStringLiteral("0");
    n += GravarDemo(QStringLiteral("TZuliDMServicoContrato"),
                    {{"CODIGOESCRIT", EscritorioDemo},
                     {"CODIGOCLIENTE", clientes[i]},
                     {"IRRF", retem},
                     {"PIS", retem},
                     {"COFINS", retem},
                     {"CSLL", retem},
                     {"INSS", QStringLiteral("0")},
                     {"HONORARIOBALANCO", i == 0 ? QStringLiteral("1") : QStringLiteral("0")},
                     {"CODIGOCAIXACONTA", ContaCaixaDemo},
                     {"DIAVCTO", DiaVctoFimMesSeguinte},
                     {"VENCIMENTOFIXOVAR", 1},
                     {"VCTOSABDOMFER", 2},
                     {"LOCALPRESTACAOSERVICO", QStringLiteral("E")},
                     {"OBSERVCONTRATO", QStringLiteral("Contrato de honorários mensais")}})
             ? 1
             : 0;
  }
  return n;
}

int GravarServicosFixos() {
  const QList<int> clientes = Clientes();
  const QDate inicio(std::min(InicioMes().year() - 1, MesDoRoteiroDemo().year()), 1, 1);
  const char* const honorarios[] = {"850.00", "1200.00", "950.00", "420.00", "380.00"};
  int n = 0;
  for (int i = 0; i < clientes.size(); ++i) {
    Linha l{{"CODIGOESCRIT", EscritorioDemo},
            {"CODIGOCLIENTE", clientes[i]},
            {"CODIGOSERVICOESCRIT", 1},
            {"COMPETINICIALVALID", inicio},
            {"VALORSERVICOFIXO", valor(honorarios[i % 5])},
            {"TEMPOREAJUSTE", 12},
            {"PODEDUPLICARSN", QStringLiteral("0")}};
    // The construction company pays its fee in dollars: the value is the quantity.
    if (i == 1) {
      l[4].second = valor("210.000000");
      l << qMakePair(QStringLiteral("CODIGOMOEDA"), QVariant(MoedaDolar));
    }
    n += GravarDemo(QStringLiteral("TZuliDMServicoFixo"), l) ? 1 : 0;
  }
  // The dollar is quoted by day: the billing run converts on its base date,
  // today by default, and the documented month is billed on fixed dates.
  for (const QDate& dia : DiasCotados())
    n += GravarDemo(QStringLiteral("THiroDMCotacao"),
                    {{"CODIGOMOEDA", MoedaDolar}, {"DATACOTACAO", dia}, {"VALORCOTACAO", valor("5.812300")}})
             ? 1
             : 0;
  return n;
}

int GravarServicosVariaveis() {
  const QList<int> clientes = Clientes();
  if (clientes.size() < 3) return 0;
  const struct {
    int cliente, servico, dia;
    const char *qtd, *unit, *obs;
  } linhas[] = {
      {0, 2, 5, "1.00", "120.00", "Taxas de abertura de filial"},
      {1, 2, 8, "2.50", "120.00", "Certidões negativas"},
      {2, 3, 3, "1.00", "50.00", "Pagamento em dia"},
  };
  int n = 0;
  QList<QDate> meses{InicioMes()};
  if (MesDoRoteiroDemo() != InicioMes()) meses << MesDoRoteiroDemo();
  for (const QDate& mes : meses)
    for (const auto& s : linhas) {
      const QDate data = mes.addDays(std::min(s.dia, mes.daysInMonth()) - 1);
      const Decimal qtd = Decimal::fromString(QString::fromLatin1(s.qtd));
      const Decimal unit = Decimal::fromString(QString::fromLatin1(s.unit));
      n += GravarDemo(QStringLiteral("TZuliDMServicoVariavel"),
                      {{"CODIGOESCRIT", EscritorioDemo},
                       {"CODIGOCLIENTE", clientes[s.cliente]},
                       {"CODIGOSERVICOESCRIT", s.servico},
                       {"DATASERVVAR", data},
                       {"QTDADESERVVAR", qtd.toVariant()},
                       {"VALORUNITSERVVAR", unit.toVariant()},
                       {"VALORTOTALSERVVAR", Nutil::RoundValor(qtd * unit, 2).toVariant()},
                       {"OBSERVSERVVAR", QString::fromUtf8(s.obs)}},
                      {"CODIGOESCRIT", "CODIGOCLIENTE", "CODIGOSERVICOESCRIT", "DATASERVVAR"})
               ? 1
               : 0;
    }
  return n;
}

// The construction company withholds ISS for Florianópolis on its fees.
int GravarExcecoes() {
  const QList<int> clientes = Clientes();
  if (clientes.size() < 2) return 0;
  const QString descricao = QStringLiteral("ISS retido Florianópolis");
  int n = GravarDemo(QStringLiteral("TZuliDMExcecaoISS"),
                     {{"DESCREXCECAOISS", descricao},
                      {"SIGLAESTADO", QStringLiteral("SC")},
                      {"CODIGOMUNIC", 8105},
                      {"CODIGOIMPOSTO", 8105},
                      {"VARIACAOIMPOSTO", 0},
                      {"ALIQISS", valor("2.0000")},
                      {"NORMALRETIDO", QStringLiteral("2")},
                      {"CFGVALORMINIMOISSRETIDO", 0},
                      {"VALORMINIMOISSRETIDO", valor("10.00")},
                      // Its invoices keep the services' list code (17.19) under an NFS-e system.
                      {"CODIGOMUNICIPAL", QStringLiteral("17.19")}},
                     {"DESCREXCECAOISS"})
              ? 1
              : 0;
  const QVariant codigo =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("EXCECAOISS"), QStringLiteral("CODIGOEXCECAOISS"),
                                      QStringLiteral("DESCREXCECAOISS = ?"), {descricao});
  for (int servico : {1, 2})
    n += GravarDemo(QStringLiteral("TZuliDMExcecaoISSServicoEscrit"),
                    {{"CODIGOEXCECAOISS", codigo}, {"CODIGOSERVICOESCRIT", servico}, {"BASEISS", 1}})
             ? 1
             : 0;
  n += GravarDemo(QStringLiteral("TZuliDMServicoContratoExcecaoISS"),
                  {{"CODIGOESCRIT", EscritorioDemo}, {"CODIGOCLIENTE", clientes[1]}, {"CODIGOEXCECAOISS", codigo}})
           ? 1
           : 0;
  return n;
}

const DemoStep passos[] = {
    {140, QStringLiteral("Contratos dos clientes"), GravarContratos},
    {141, QStringLiteral("Serviços fixos"), GravarServicosFixos},
    {142, QStringLiteral("Serviços variáveis do mês"), GravarServicosVariaveis},
    {143, QStringLiteral("Exceções de ISS"), GravarExcecoes},
};

}  // namespace
