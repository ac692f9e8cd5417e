// The demo office posts to accounting: its company's specific chart, the
// accounting tables of its services, taxes, cash accounts and plans, and
// its configuration switched on, so that its billing writes entries.
#include <platform/db.h>
#include <platform/demo.h>

using namespace platform;

namespace {

constexpr int Escritorio = 1;
constexpr int Empresa = 1;
constexpr qint64 GrupoClientes = 90000;  // persons' accounts are numbered after it

struct ContaDemo {
  qint64 conta;
  const char* classif;
  const char* descricao;
  int tipo;
};

const ContaDemo contas[] = {
    {11001, "1.1.01.001", "BANCOS CONTA MOVIMENTO", 2},
    {21001, "1.1.05.001", "IRRF A RECUPERAR", 2},
    {21002, "1.1.05.002", "CSLL A RECUPERAR", 2},
    {21003, "1.1.05.003", "PIS A RECUPERAR", 2},
    {21004, "1.1.05.004", "COFINS A RECUPERAR", 2},
    {21005, "1.1.05.005", "INSS A RECUPERAR", 2},
    {21006, "1.1.05.006", "ISS A RECUPERAR", 2},
    {31001, "3.1.01.001", "RECEITA DE HONORARIOS", 2},
    {31002, "3.1.01.002", "RECUPERACAO DE DESPESAS", 2},
    {31003, "3.1.01.003", "DESCONTOS CONCEDIDOS", 2},
    {GrupoClientes, "1.1.02", "CLIENTES", 1},
};

struct TabelaDemo {
  int codigo;
  const char* descricao;
  const char* complemento;
  qint64 conta;
};

const TabelaDemo tabelas[] = {
    {1, "Honorários", "NF [NUMNOT] - [NOMCLI]", 31001},   {2, "Ressarcimentos", "NF [NUMNOT] - [NOMSER]", 31002},
    {3, "Bonificações", "NF [NUMNOT] - [NOMSER]", 31003}, {10, "Bancos", "NF [NUMNOT] - [NOMCLI]", 11001},
    {21, "IRRF retido", "IRRF NF [NUMNOT]", 21001},       {22, "CSLL retida", "CSLL NF [NUMNOT]", 21002},
    {23, "PIS retido", "PIS NF [NUMNOT]", 21003},         {24, "COFINS retida", "COFINS NF [NUMNOT]", 21004},
    {25, "INSS retido", "INSS NF [NUMNOT]", 21005},       {26, "ISS retido", "ISS NF [NUMNOT]", 21006},
};

int GravarContabilizacao() {
  TnDMConexao& con = nDMConexao();
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("ESCRITORIO"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOESCRIT = ? and CODIGOEMPRESA = ?"),
                                        {Escritorio, Empresa}))
    return 0;
  int n = 0;
  // The accounting module's rows: no register of this system owns them.
  for (const auto& [codigo, texto] : {std::pair{1, "HONORARIOS [NUMNOT]"}, std::pair{2, "RECEBIMENTO [NUMNOT]"}})
    if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("HISTORICOCTB"), QStringLiteral("*"),
                                          QStringLiteral("CODIGOHISTCTB = ?"), {codigo}))
      n += con.ExecuteDirect(QStringLiteral("insert into HISTORICOCTB (CODIGOHISTCTB, DESCRHISTCTB) values (?, ?)"),
                             {codigo, QString::fromLatin1(texto)});
  for (const ContaDemo& c : contas)
    if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("PLANOESPEC"), QStringLiteral("*"),
                                          QStringLiteral("CODIGOEMPRESA = ? and CONTACTB = ?"), {Empresa, c.conta}))
      n += con.ExecuteDirect(
          QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA,"
                         " TIPOCONTA) values (?, ?, ?, ?, ?)"),
          {Empresa, c.conta, QString::fromLatin1(c.classif), QString::fromLatin1(c.descricao), c.tipo});
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CFGPLANOESPEC"), QStringLiteral("*"),
                                        QStringLiteral("CODIGOEMPRESA = ?"), {Empresa}))
    n += con.ExecuteDirect(QStringLiteral("insert into CFGPLANOESPEC (CODIGOEMPRESA, CODIGOGRUPESSOA) values (?, ?)"),
                           {Empresa, GrupoClientes});

  for (const TabelaDemo& t : tabelas)
    n += GravarDemo(QStringLiteral("TZuliDMTabelaCtbFin"),
                    {{QStringLiteral("CODIGOESCRIT"), Escritorio},
                     {QStringLiteral("CODIGOTABCTBFIN"), t.codigo},
                     {QStringLiteral("DESCRTABCTBFIN"), QString::fromUtf8(t.descricao)},
                     {QStringLiteral("CODIGOHISTCTB"), 1},
                     {QStringLiteral("COMPLHISTCTB"), QString::fromLatin1(t.complemento)},
                     {QStringLiteral("CONTACTB"), t.conta}})
             ? 1
             : 0;
  for (auto [servico, tabela] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 3}})
    if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("SERVICOESCRIT"), QStringLiteral("*"),
                                         QStringLiteral("CODIGOSERVICOESCRIT = ?"), {servico}))
      n += GravarDemo(QStringLiteral("TZuliDMServicoEscritCtb"), {{QStringLiteral("CODIGOESCRIT"), Escritorio},
                                                                  {QStringLiteral("CODIGOSERVICOESCRIT"), servico},
                                                                  {QStringLiteral("CODIGOTABCTBFINVISTA"), tabela},
                                                                  {QStringLiteral("CODIGOTABCTBFINPRAZO"), tabela}})
               ? 1
               : 0;
  auto caixas = con.ExecuteQueryView(QStringLiteral("select CODIGOCAIXACONTA from CAIXACONTA order by 1"));
  for (caixas->first(); !caixas->eof(); caixas->next())
    n += GravarDemo(QStringLiteral("TZuliDMTabelaCtbFinCaixaConta"),
                    {{QStringLiteral("CODIGOESCRIT"), Escritorio},
                     {QStringLiteral("CODIGOCAIXACONTA"), caixas->field(0).value()},
                     {QStringLiteral("CODIGOTABCTBFINDEB"), 10},
                     {QStringLiteral("CODIGOTABCTBFINCRED"), 10}})
             ? 1
             : 0;
  // The fees' revenue plan of the demo chart.
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCONTA"), QStringLiteral("*"),
                                       QStringLiteral("CODIGOCONTA = 10 and TIPOCONTA = 2")))
    n += GravarDemo(QStringLiteral("TZuliDMTabelaCtbFinCaixaPlano"),
                    {{QStringLiteral("CODIGOESCRIT"), Escritorio},
                     {QStringLiteral("CODIGOTABCTBFIN"), 1},
                     {QStringLiteral("CODIGOCAIXAPLANO"), 10}},
                    {QStringLiteral("CODIGOESCRIT"), QStringLiteral("CODIGOCAIXAPLANO")})
             ? 1
             : 0;
  // Each client's own account hangs on its person of the shared register.
  auto semPessoa = con.ExecuteQueryView(QStringLiteral(
      "select P.CODIGOPESSOAFIN, P.NOME, P.TIPOINSCFEDERAL, P.INSCFEDERAL from PESSOAFINANCEIRO P"
      " join CLIENTE C on C.CODIGOCLIENTE = P.CODIGOPESSOAFIN where coalesce(P.CODIGOPESSOA, 0) = 0 order by 1"));
  for (semPessoa->first(); !semPessoa->eof(); semPessoa->next()) {
    QSqlQuery proxima = con.ExecuteQuery(QStringLiteral("select coalesce(max(CODIGOPESSOA), 0) + 1 from PESSOA"));
    proxima.next();
    const QVariant pessoa = proxima.value(0);
    con.ExecuteDirect(
        QStringLiteral("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL)"
                       " values (?, ?, ?, ?)"),
        {pessoa, semPessoa->field(1).value(), semPessoa->field(2).value(), semPessoa->field(3).asString().left(18)});
    n += con.ExecuteDirect(QStringLiteral("update PESSOAFINANCEIRO set CODIGOPESSOA = ? where CODIGOPESSOAFIN = ?"),
                           {pessoa, semPessoa->field(0).value()});
  }
  // The office posts on accrual basis, its taxes and clients on these tables.
  n += con.ExecuteDirect(
      QStringLiteral(
          "update CFGESCRITORIO set CONTABILIZA = '1', CODIGOHISTCTBCLIENTE = 1,"
          " COMPLHISTCTBCLIENTE = 'NF [NUMNOT] - [NOMCLI]', CODIGOHISTCTBCLIENTERECEB = 2,"
          " COMPLHISTCTBCLIENTERECEB = 'DOC [NUMNOT] - [NOMCLI]', CODIGOHISTCTBFORN = coalesce(CODIGOHISTCTBFORN, 1),"
          " CODIGOHISTCTBFORNRECEB = coalesce(CODIGOHISTCTBFORNRECEB, 2), CODIGOTABCTBFINIRRF = 21,"
          " CODIGOTABCTBFINCSLL = 22, CODIGOTABCTBFINPIS = 23, CODIGOTABCTBFINCOFINS = 24,"
          " CODIGOTABCTBFININSS = 25, CODIGOTABCTBFINISSRETIDO = 26"
          " where CODIGOESCRIT = ? and CONTABILIZA <> '1'"),
      {Escritorio});
  if (nDMSQLDataSet()
          .PegarValorCampo(QStringLiteral("KUXCFGFINANCEIRO"), QStringLiteral("CONTABILIZA"),
                           QStringLiteral("CODIGOESCRIT = ?"), {Escritorio})
          .toString() != QLatin1String("1"))
    n += con.ExecuteDirect(
        QStringLiteral("update or insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (?, '1')"
                       " matching (CODIGOESCRIT)"),
        {Escritorio});
  return n;
}

const DemoStep passo{60, QStringLiteral("Contabilização do financeiro"), GravarContabilizacao};

}  // namespace
