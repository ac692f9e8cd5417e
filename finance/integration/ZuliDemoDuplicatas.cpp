// The demo's companies get the fiscal module's options, and its suppliers a
// default address, so that the month's payables, receivables and their
// settlements integrate as trade bills.
#include <platform/db.h>
#include <platform/demo.h>

using namespace platform;

namespace {

int GravarOpcoesFiscais() {
  return nDMConexao().ExecuteDirect(
      QStringLiteral("insert into CFGEMPRESAFIS (CODIGOEMPRESA, FORMADUPLICATAPARCELA) select E.CODIGOEMPRESA, 1"
                     " from EMPRESA E where not exists (select 1 from CFGEMPRESAFIS C where C.CODIGOEMPRESA ="
                     " E.CODIGOEMPRESA)"));
}

// The suppliers of the demo's payables get an address in the office's town.
int GravarEnderecosFornecedores() {
  TnDMConexao& con = nDMConexao();
  const char* const semEndereco =
      " from PESSOAFINANCEIRO PF where exists (select 1 from KUXCONTAPAGAR P where P.CODIGOPESSOAFIN ="
      " PF.CODIGOPESSOAFIN) and not exists (select 1 from PESSOAENDERECO E where E.CODIGOPESSOAFIN ="
      " PF.CODIGOPESSOAFIN and E.PADRAO = 1)";
  const auto faltam = con.PrimeiraLinha(QStringLiteral("select count(*)") + QLatin1String(semEndereco));
  if (!faltam || (*faltam)[0].toInt() == 0) return 0;
  const auto municipio = con.PrimeiraLinha(
      QStringLiteral("select first 1 M.CODIGOMUNICIPIO from ESCRITORIO E join ESTAB S on S.CODIGOEMPRESA ="
                     " E.CODIGOEMPRESA and S.CODIGOESTAB = E.CODIGOESTAB join MUNICIPIO M on M.SIGLAESTADO ="
                     " S.SIGLAESTADO and M.CODIGOMUNIC = S.CODIGOMUNIC order by E.CODIGOESCRIT"));
  if (!municipio) return 0;
  const auto proximo = con.PrimeiraLinha(QStringLiteral("select coalesce(max(CODIGOENDERECO), 0) + 1 from ENDERECO"));
  const int endereco = (*proximo)[0].toInt();
  int n = con.ExecuteDirect(
      QStringLiteral("insert into ENDERECO (CODIGOENDERECO, CODIGOMUNICIPIO, CEP, COMPLEMENTO) values (?, ?,"
                     " '88010-000', 'CENTRO')"),
      {endereco, (*municipio)[0]});
  n += con.ExecuteDirect(
      QStringLiteral("insert into PESSOAENDERECO (CODIGOPESSOAFIN, SEQUENCIA, TIPOENDERECO, CODIGOENDERECO,"
                     " NRENDERECO, PADRAO) select PF.CODIGOPESSOAFIN, coalesce((select max(X.SEQUENCIA) from"
                     " PESSOAENDERECO X where X.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN), 0) + 1, 1, ?, 100, 1") +
          QLatin1String(semEndereco),
      {endereco});
  return n;
}

const DemoStep passo91{91, QStringLiteral("Duplicatas do fiscal: endereço dos fornecedores"),
                       GravarEnderecosFornecedores};
const DemoStep passo{90, QStringLiteral("Duplicatas do fiscal: opções fiscais das empresas"), GravarOpcoesFiscais};

}  // namespace
