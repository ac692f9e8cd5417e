// The demo office's first client, the bakery, keeps its books in the fiscal
// module: a company with its establishment, the two natures of the
// integration and an analytic product group, as the office's company has one.
// The demo's invoices then give outbound and inbound entries alike.
#include <platform/db.h>
#include <platform/demo.h>

using namespace platform;

namespace {

constexpr const char* kInscricaoPadaria = "60.300.176/0001-90";
constexpr int kEmpresaPadaria = 2;

int GravarEmpresaFiscal() {
  TnDMConexao& con = nDMConexao();
  QSqlQuery c = con.ExecuteQuery(
      QStringLiteral("select first 1 CODIGOCLIENTE, RAZAOSOCIALCLIENTE, SIGLAESTADO, CODIGOMUNIC from CLIENTE where"
                     " INSCRFEDERAL = ?"),
      {QString::fromLatin1(kInscricaoPadaria)});
  if (!c.next() || !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("ESTAB"), QStringLiteral("*"),
                                                     QStringLiteral("CODIGOEMPRESA = 1 and CODIGOESTAB = 1")))
    return 0;
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CFGESTABFIS"), QStringLiteral("*"),
                                       QStringLiteral("CODIGOEMPRESA = ?"), {kEmpresaPadaria}))
    return 0;
  int n = con.ExecuteDirect(
      QStringLiteral(
          "update or insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (?, ?) matching (CODIGOEMPRESA)"),
      {kEmpresaPadaria, c.value(1)});
  n += con.ExecuteDirect(
      QStringLiteral("update or insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL,"
                     " CODIGOTIPOLOGRAD, SIGLAESTADO, CODIGOMUNIC) values (?, 1, ?, 2, ?, 1, ?, ?) matching"
                     " (CODIGOEMPRESA, CODIGOESTAB)"),
      {kEmpresaPadaria, c.value(1), QString::fromLatin1(kInscricaoPadaria), c.value(2), c.value(3)});
  n += con.ExecuteDirect(
      QStringLiteral("update or insert into CFGESTABFIS (CODIGOEMPRESA, CODIGOESTAB) values (?, 1) matching"
                     " (CODIGOEMPRESA, CODIGOESTAB)"),
      {kEmpresaPadaria});
  for (const auto& [cfop, descricao] :
       {std::pair{9002001, "SERVICO TOMADO A VISTA"}, std::pair{9002002, "SERVICO TOMADO A PRAZO"}})
    n += con.ExecuteDirect(
        QStringLiteral("update or insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, DESCRCFOP,"
                       " CODIGOTABCTBFISVLRCONTABIL) values (?, 1, ?, ?, 1) matching (CODIGOEMPRESA, CODIGOESTAB,"
                       " CODIGOCFOP)"),
        {kEmpresaPadaria, cfop, descricao});
  for (const auto& [empresa, descricao] :
       {std::pair{1, "SERVICOS PRESTADOS"}, std::pair{kEmpresaPadaria, "SERVICOS TOMADOS"}})
    n += con.ExecuteDirect(
        QStringLiteral("update or insert into GRUPOPRODUTO (CODIGOEMPRESA, CODIGOGRUPOPRODUTO, DESCRGRUPOPRODUTO,"
                       " TIPOGRUPOPRODUTO) values (?, 1, ?, 2) matching (CODIGOEMPRESA, CODIGOGRUPOPRODUTO)"),
        {empresa, descricao});
  // The office, supplier of the bakery's entries, as a person of the fiscal module.
  if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("PESSOA"), QStringLiteral("*"),
                                        QStringLiteral("INSCRFEDERAL = (select INSCRFEDERAL from ESTAB where"
                                                       " CODIGOEMPRESA = 1 and CODIGOESTAB = 1)")))
    n += con.ExecuteDirect(QStringLiteral(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, ENDERECOPESSOA, NUMENDERPESSOA,"
        " BAIRROENDERPESSOA, SIGLAESTADO, CODIGOMUNIC, CEPENDERPESSOA, DDDFONE, NUMEROFONE, INSCRESTAD, EMAIL,"
        " SEQUENCIA, TIPOFORNECEDOR, ALIQSIMPLESNACIONAL) select (select coalesce(max(CODIGOPESSOA), 0) + 1 from"
        " PESSOA), NOMEESTAB, TIPOINSCR, INSCRFEDERAL, ENDERECOESTAB, NUMENDERESTAB, BAIRROENDERESTAB, SIGLAESTADO,"
        " CODIGOMUNIC, CEPENDERESTAB, DDDFONE, NUMEROFONE, INSCRESTAD, EMAIL, 0, 0, 0 from ESTAB where"
        " CODIGOEMPRESA = 1 and CODIGOESTAB = 1"));
  n += con.ExecuteDirect(
      QStringLiteral("update CLIENTE set CODIGOEMPRESA = ?, CODIGOESTAB = 1 where CODIGOCLIENTE = ? and"
                     " CODIGOEMPRESA is distinct from ?"),
      {kEmpresaPadaria, c.value(0), kEmpresaPadaria});
  return n;
}

const DemoStep passo{51, QStringLiteral("Cliente com escrita fiscal: empresa, naturezas e grupo de produtos"),
                     GravarEmpresaFiscal};

}  // namespace
