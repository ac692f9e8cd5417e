// Demo: the accounting table of the model office's receivables of fees (the
// client's debt against the fee revenue) and the entries of its receivable
// headers, after the receivables' own step.
#include "KuxContabilizacaoKux.h"

#include <platform/db.h>
#include <platform/demo.h>
#include <platform/schema.h>

using namespace platform;

namespace {

constexpr int Escrit = 1;
constexpr int Empresa = 1;
constexpr int Receita = 10;
constexpr int Tabela = 10;
constexpr int Receber = 0;  // kind of use: receivable headers
constexpr qint64 Clientes = 11201, Honorarios = 31010;

int GravarReceber() {
  TnDMConexao& con = nDMConexao();
  for (const char* t :
       {"ESCRITORIO", "KUXCONTA", "TABELACTB", "PLANOESPEC", "KUXCONTARECEBERCAB", "KUXCONTARECEBERCABCTB"})
    if (!TabelaExiste(con, QLatin1String(t))) return 0;
  if (!con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = ? and TIPOCONTA = 2"), {Receita})
           .next() ||
      !con.ExecuteQuery(QStringLiteral("select 1 from PLANOESPEC where CODIGOEMPRESA = ? and CONTACTB = ?"),
                        {Empresa, Honorarios})
           .next())
    return 0;
  int n = 0;
  if (!con.ExecuteQuery(QStringLiteral("select 1 from PLANOESPEC where CODIGOEMPRESA = ? and CONTACTB = ?"),
                        {Empresa, Clientes})
           .next())
    n += con.ExecuteDirect(QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA,"
                                          " TIPOCONTA) values (?, ?, '1.1.02.001', 'CLIENTES A RECEBER', 2)"),
                           {Empresa, Clientes});
  n += GravarDemo(QStringLiteral("TnKuxDMTabelaCtb"),
                  {{QStringLiteral("CODIGOTABELACTB"), Tabela},
                   {QStringLiteral("DESCRTABELACTB"), QStringLiteral("Conta a receber de honorários")}});
  int seq = 0;
  for (const auto& [natureza, conta] : {std::pair{1, Clientes}, {-1, Honorarios}})
    n += GravarDemo(QStringLiteral("TnKuxDMTabelaCtbRegra"),
                    {{QStringLiteral("CODIGOTABELACTB"), Tabela},
                     {QStringLiteral("CODIGOREGRA"), ++seq},
                     {QStringLiteral("ORIGEMCONTACTB"), 0},
                     {QStringLiteral("NATUREZAREGRA"), natureza},
                     {QStringLiteral("CODIGOEMPRESA"), Empresa},
                     {QStringLiteral("CONTACTB"), conta},
                     {QStringLiteral("CODIGOHISTORICO"), 0},
                     {QStringLiteral("COMPLEMENTOHIST"), QStringLiteral("[HistFin] [NomePessoa]")},
                     {QStringLiteral("REGRAVALOR"), QStringLiteral("VALOR")}});
  n += GravarDemo(QStringLiteral("TnKuxDMKuxContaTabelaCtb"), {{QStringLiteral("CODIGOCONTA"), Receita},
                                                               {QStringLiteral("TIPOCONTACTB"), Receber},
                                                               {QStringLiteral("CODIGOTABELACTB"), Tabela}});
  // The headers not posted yet; those already posted stay as they are.
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select min(DATALANCAMENTORECCAB), max(DATALANCAMENTORECCAB) from KUXCONTARECEBERCAB"
                     " where CODIGOESCRIT = ?"),
      {Escrit});
  if (!q.next() || q.value(0).isNull()) return n;
  const int antes =
      static_cast<int>(nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("KUXCONTARECEBERCABCTB"), "*", ""));
  auto motor = kux::TnFactoryContabilizacaoKux::NovaContabilizacao(
      q.value(0).toDate(), q.value(1).toDate(), Escrit, static_cast<int>(kux::TnTipoContabilizacao::tcGeracao), {0},
      QString(), 0);
  motor->Executar();
  return n + static_cast<int>(nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("KUXCONTARECEBERCABCTB"), "*", "")) -
         antes;
}

// After the receivables (84).
const DemoStep passo{131, QStringLiteral("Tabela contábil e lançamentos das contas a receber"), GravarReceber};

}  // namespace
