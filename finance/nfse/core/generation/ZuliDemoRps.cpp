// The demo office's invoices go into an RPS batch of every system the demo
// configures: its establishment gets the street type, its clients the
// addresses and telephones, its invoices' items the municipal service code,
// and their complements the municipal tax code and the place of taxation.
// Only what is missing is filled.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/schema.h>

using namespace platform;

namespace {

int GravarTipoLogradouro() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("TIPOLOGRADOURO")) || !TabelaExiste(con, QStringLiteral("ESTAB"))) return 0;
  int n = 0;
  for (const auto& [codigo, descricao] : {std::pair{1, "RUA"}, std::pair{2, "AVENIDA"}, std::pair{3, "RODOVIA"}})
    if (!nDMSQLDataSet().PegarTemRegistro(QStringLiteral("TIPOLOGRADOURO"), QStringLiteral("*"),
                                          QStringLiteral("CODIGOTIPOLOGRAD = ?"), {codigo}))
      n += con.ExecuteDirect(
          QStringLiteral("INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (?, ?)"),
          {codigo, QString::fromLatin1(descricao)});
  // "RUA FELIPE SCHMIDT": the demo establishment's street.
  n += con.ExecuteDirect(
      QStringLiteral("UPDATE ESTAB SET CODIGOTIPOLOGRAD = 1 WHERE CODIGOTIPOLOGRAD IS NULL AND EXISTS (SELECT 1 FROM"
                     " ESCRITORIO E WHERE E.CODIGOESCRIT = 1 AND E.CODIGOEMPRESA = ESTAB.CODIGOEMPRESA"
                     " AND E.CODIGOESTAB = ESTAB.CODIGOESTAB)"));
  // The demo clients of the office, each at an address of its own.
  auto clientes = con.ExecuteQueryView(
      QStringLiteral("SELECT CODIGOCLIENTE FROM CLIENTE WHERE LOGRADCLIENTE IS NULL ORDER BY CODIGOCLIENTE"));
  int numero = 100;
  for (clientes->first(); !clientes->eof(); clientes->next(), numero += 10)
    n += con.ExecuteDirect(
        QStringLiteral("UPDATE CLIENTE SET LOGRADCLIENTE = 'RUA', ENDERECOCLIENTE = 'LAURO LINHARES',"
                       " NUMENDERCLIENTE = ?, BAIRROENDERCLIENTE = 'TRINDADE', CEPENDERCLIENTE = '88036-001'"
                       " WHERE CODIGOCLIENTE = ?"),
        {numero, clientes->field(0).asInteger()});
  // Each client a telephone of its own, on the client and on its person.
  int fone = 1000;
  auto semFone = con.ExecuteQueryView(QStringLiteral(
      "SELECT CODIGOCLIENTE, CODIGOPESSOA FROM CLIENTE WHERE NUMEROFONECLIENTE IS NULL ORDER BY CODIGOCLIENTE"));
  for (semFone->first(); !semFone->eof(); semFone->next(), fone += 10) {
    const QString numero = QStringLiteral("3333-%1").arg(fone);
    n += con.ExecuteDirect(
        QStringLiteral("UPDATE CLIENTE SET DDDFONECLIENTE = '48', NUMEROFONECLIENTE = ? WHERE CODIGOCLIENTE = ?"),
        {numero, semFone->field(0).asInteger()});
    if (!semFone->field(1).isNull())
      n += con.ExecuteDirect(QStringLiteral("UPDATE PESSOA SET DDDFONE = '48', NUMEROFONE = ? WHERE CODIGOPESSOA = ?"
                                            " AND NUMEROFONE IS NULL"),
                             {numero, semFone->field(1).asInteger()});
  }
  // The register's RAIS column holds the municipality's national code, as its IBGE column does.
  n += con.ExecuteDirect(
      QStringLiteral("UPDATE MUNICIPIO SET CODIGORAIS = CODIGOFEDERAL WHERE CODIGORAIS IS NULL AND CODIGOFEDERAL"
                     " BETWEEN 1000000 AND 9999999"));
  // The service is taxed where the office is, under Florianópolis's tax code of accounting.
  if (TabelaExiste(con, QStringLiteral("SERVICONOTACOMPLEM")))
    n += con.ExecuteDirect(QStringLiteral(
        "UPDATE SERVICONOTACOMPLEM SET CODIGOTRIBMUNICSERVICO = COALESCE(CODIGOTRIBMUNICSERVICO, '171901001'),"
        " SIGLAESTADOLOCALTRIB = COALESCE(SIGLAESTADOLOCALTRIB, 'SC'), CODIGOMUNICLOCALTRIB ="
        " COALESCE(CODIGOMUNICLOCALTRIB, 8105) WHERE CODIGOESCRIT = 1 AND SERIENS = '1' AND"
        " (CODIGOTRIBMUNICSERVICO IS NULL OR CODIGOMUNICLOCALTRIB IS NULL)"));
  // Accounting services in the municipality's list (17.19).
  if (TabelaExiste(con, QStringLiteral("SERVICONOTAITEM")))
    n += con.ExecuteDirect(
        QStringLiteral("UPDATE SERVICONOTAITEM SET CODIGOMUNICIPAL = '17.19' WHERE CODIGOESCRIT = 1 AND SERIENS = '1'"
                       " AND CODIGOMUNICIPAL IS NULL"));
  return n;
}

const DemoStep passo{55, QStringLiteral("Dados de RPS do ESCRITORIO MODELO: logradouros e códigos municipais"),
                     GravarTipoLogradouro};

}  // namespace
