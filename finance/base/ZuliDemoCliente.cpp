// The demo clients' finance data, as the person register's "Cliente" tab
// shows it: their contract's flags and due rules (or the usual ones), the company category of the
// office's establishment, and a state registration in Santa Catarina's form.
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/schema.h>

using namespace platform;

namespace {

int GravarClientes() {
  TnDMConexao& con = nDMConexao();
  // A program without contracts, cash accounts or categories has no such data to show.
  for (const char* t : {"SERVICOCONTRATO", "CAIXACONTA", "CATEGEMPRESA"})
    if (!TabelaExiste(con, QString::fromLatin1(t))) return 0;
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("PESSOAFINCLIENTE"), QStringLiteral("*"), {})) return 0;
  con.ExecuteDirect(
      QStringLiteral("update or insert into CATEGEMPRESA (CODIGOCATEGEMPRESA, DESCRCATEGEMPRESA)"
                     " values (1, 'COMERCIO') matching (CODIGOCATEGEMPRESA)"));
  con.ExecuteDirect(
      QStringLiteral("update or insert into CATEGEMPRESA (CODIGOCATEGEMPRESA, DESCRCATEGEMPRESA)"
                     " values (2, 'SERVICOS') matching (CODIGOCATEGEMPRESA)"));
  con.ExecuteDirect(
      QStringLiteral("update ESTADO set MASCINSCRESTAD = '999.999.999' where SIGLAESTADO = 'SC' and"
                     " MASCINSCRESTAD is null"));
  // Companies pay their own ISS registration; persons have none.
  con.ExecuteDirect(QStringLiteral(
      "insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, INSCRESTAD, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
      " CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER, LOCALPRESTACAOSERVICO, SITUACAOCLIENTE,"
      " CODIGOCATEGEMPRESACLIENTE)"
      " select c.CODIGOCLIENTE, iif(c.TIPOINSCR = 2, '251.040.852', null), coalesce(sc.IRRF, '0'),"
      " coalesce(sc.PIS, '0'), coalesce(sc.COFINS, '0'), coalesce(sc.CSLL, '0'), coalesce(sc.INSS, '0'),"
      " coalesce(sc.HONORARIOBALANCO, '0'),"
      " coalesce(sc.CODIGOCAIXACONTA, (select min(CODIGOCAIXACONTA) from CAIXACONTA)), coalesce(sc.DIAVCTO, 10),"
      " coalesce(sc.VENCIMENTOFIXOVAR, 1), coalesce(sc.VCTOSABDOMFER, 2), coalesce(sc.LOCALPRESTACAOSERVICO, 'E'),"
      " '4', iif(c.TIPOINSCR = 2, 2, null)"
      " from CLIENTE c left join SERVICOCONTRATO sc on sc.CODIGOCLIENTE = c.CODIGOCLIENTE and sc.CODIGOESCRIT = 1"
      " where exists (select 1 from PESSOAFINANCEIRO p where p.CODIGOPESSOAFIN = c.CODIGOCLIENTE)"));
  return static_cast<int>(
      nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("PESSOAFINCLIENTE"), QStringLiteral("*"), {}));
}

const DemoStep passo{76, QStringLiteral("Dados financeiros dos clientes"), GravarClientes};

}  // namespace
