// The demo clients' finance data, as the person register's "Cliente" tab
// shows it: their contract's flags and due rules, the company category of the
// office's establishment, and a state registration in Santa Catarina's form.
#include <platform/db.h>
#include <platform/demo.h>

using namespace platform;

namespace {

int GravarClientes() {
  TnDMConexao& con = nDMConexao();
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("PESSOAFINCLIENTE"), QStringLiteral("*"), {})) return 0;
  con.ExecuteDirect(QStringLiteral("update or insert into CATEGEMPRESA (CODIGOCATEGEMPRESA, DESCRCATEGEMPRESA)"
                                   " values (1, 'COMERCIO') matching (CODIGOCATEGEMPRESA)"));
  con.ExecuteDirect(QStringLiteral("update or insert into CATEGEMPRESA (CODIGOCATEGEMPRESA, DESCRCATEGEMPRESA)"
                                   " values (2, 'SERVICOS') matching (CODIGOCATEGEMPRESA)"));
  con.ExecuteDirect(QStringLiteral("update ESTADO set MASCINSCRESTAD = '999.999.999' where SIGLAESTADO = 'SC' and"
                                   " MASCINSCRESTAD is null"));
  // Companies pay their own ISS registration; persons have none.
  con.ExecuteDirect(QStringLiteral(
      "insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, INSCRESTAD, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
      " CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER, LOCALPRESTACAOSERVICO, SITUACAOCLIENTE,"
      " CODIGOCATEGEMPRESACLIENTE)"
      " select c.CODIGOCLIENTE, iif(c.TIPOINSCR = 2, '251.040.852', null), sc.IRRF, sc.PIS, sc.COFINS, sc.CSLL,"
      " sc.INSS, sc.HONORARIOBALANCO, sc.CODIGOCAIXACONTA, sc.DIAVCTO, sc.VENCIMENTOFIXOVAR, sc.VCTOSABDOMFER,"
      " coalesce(sc.LOCALPRESTACAOSERVICO, 'E'), '4', iif(c.TIPOINSCR = 2, 2, null)"
      " from CLIENTE c join SERVICOCONTRATO sc on sc.CODIGOCLIENTE = c.CODIGOCLIENTE and sc.CODIGOESCRIT = 1"
      " where exists (select 1 from PESSOAFINANCEIRO p where p.CODIGOPESSOAFIN = c.CODIGOCLIENTE)"));
  return static_cast<int>(
      nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("PESSOAFINCLIENTE"), QStringLiteral("*"), {}));
}

const DemoStep passo{76, QStringLiteral("Dados financeiros dos clientes"), GravarClientes};

}  // namespace
