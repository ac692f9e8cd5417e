// Demo: accounting tables for the model office's receipts, payments,
// transfers and payables on the demo chart, and the month's generated
// entries.
#include "KuxContabilizacaoKux.h"

#include <platform/db.h>
#include <platform/demo.h>
#include <platform/schema.h>

using namespace platform;

namespace {

constexpr int Escrit = 1;
constexpr int Empresa = 1;
// CODIGOCONTA values of KUXCONTA. Pronto looks for Aluguel before anything is written, so this
// numbering has to match the chart already in the database.
constexpr int Caixa = 3, Banco = 4, Honorarios = 6, Receita = 10, Aluguel = 13, Energia = 14;
// Kinds of use: 1 payable, 2 receipt, 3 payment, 4 transfer.
constexpr int Pagar = 1, Recebimento = 2, Pagamento = 3, Movimentacao = 4;

// classif is read as Latin-1 and descricao as UTF-8, since the descriptions can carry accents.
struct ContaCtb {
  qint64 conta;
  const char* classif;
  const char* descricao;
};

// The rules in Tabelas and the own accounts in GravarContasProprias take their accounts from these
// five, so a new rule account needs a row here too.
const ContaCtb contasCtb[] = {{11010, "1.1.01.010", "CAIXA GERAL"},
                              {11011, "1.1.01.011", "BANCO CONTA MOVIMENTO - FINANCEIRO"},
                              {21101, "2.1.01.001", "FORNECEDORES"},
                              {31010, "3.1.01.010", "HONORÁRIOS CONTÁBEIS"},
                              {41001, "4.1.01.001", "DESPESAS ADMINISTRATIVAS"}};

// natureza is 1 for a debit and -1 for a credit: table 1 debits the cash account on a receipt and
// table 3 credits the revenue. formula is stored as text and is not evaluated here.
struct Regra {
  int natureza;
  qint64 conta;
  int historico;
  const char* complemento;
  const char* formula;
};

// codigo ties the parts together: the rules and the account links are saved with it as
// CODIGOTABELACTB.
struct Tabela {
  int codigo;
  const char* descricao;
  std::vector<Regra> regras;
  std::vector<std::pair<int, int>> contas;  // account, kind
};

// Built on the first call and shared afterwards. A receipt or payment has its two sides in two
// tables: for 100 received in Caixa under Honorarios, table 1 debits 11010 and table 3 credits
// 31010. Table 9 holds both sides itself, debit 41001 and credit 21101.
const std::vector<Tabela>& Tabelas() {
  static const std::vector<Tabela> t{
      {1, "Recebimento em caixa", {{1, 11010, 1, "[HistFin]", "VALOR"}}, {{Caixa, Recebimento}}},
      {2, "Recebimento em banco", {{1, 11011, 1, "[HistFin]", "VALOR"}}, {{Banco, Recebimento}}},
      {3,
       "Receita recebida",
       {{-1, 31010, 1, "[HistFin] [NomePessoa]", "VALOR"}},
       {{Honorarios, Recebimento}, {Receita, Recebimento}}},
      {4, "Pagamento pelo caixa", {{-1, 11010, 2, "[HistFin]", "VALOR"}}, {{Caixa, Pagamento}}},
      {5, "Pagamento pelo banco", {{-1, 11011, 2, "[HistFin]", "VALOR"}}, {{Banco, Pagamento}}},
      {6,
       "Despesa paga",
       {{1, 41001, 2, "[HistFin] [NomePessoa]", "VALOR"}},
       {{Aluguel, Pagamento}, {Energia, Pagamento}}},
      // A transfer's line posts on its own side.
      {7, "Movimentação do caixa", {{1, 11010, 3, "[HistFin]", "VALOR*MOV"}}, {{Caixa, Movimentacao}}},
      {8, "Movimentação do banco", {{1, 11011, 3, "[HistFin]", "VALOR*MOV"}}, {{Banco, Movimentacao}}},
      {9,
       "Conta a pagar de despesa",
       {{1, 41001, 2, "NF [NumNF] [NomePessoa]", "VALOR"}, {-1, 21101, 2, "NF [NumNF] [NomePessoa]", "VALOR"}},
       {{Aluguel, Pagar}, {Energia, Pagar}}},
  };
  return t;
}

// The tables are tested first because the query below would fail without KUXCONTA. Account 13 of
// type 2 stands for the demo chart; when it is missing the steps return 0 and write nothing.
bool Pronto(TnDMConexao& con) {
  for (const char* t : {"ESCRITORIO", "KUXCONTA", "TABELACTB", "PLANOESPEC"})
    if (!TabelaExiste(con, QLatin1String(t))) return false;
  return con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = ? and TIPOCONTA = 2"), {Aluguel})
      .next();
}

int GravarTabelas() {
  TnDMConexao& con = nDMConexao();
  if (!Pronto(con)) return 0;
  int n = 0;
  // The lookup by company and account keeps a repeated run from inserting the account twice and
  // leaves an existing one as it is.
  for (const ContaCtb& c : contasCtb)
    if (!con.ExecuteQuery(QStringLiteral("select 1 from PLANOESPEC where CODIGOEMPRESA = ? and CONTACTB = ?"),
                          {Empresa, c.conta})
             .next())
      n += con.ExecuteDirect(QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA,"
                                            " DESCRCONTA, TIPOCONTA) values (?, ?, ?, ?, 2)"),
                             {Empresa, c.conta, QString::fromLatin1(c.classif), QString::fromUtf8(c.descricao)});
  // The table row goes in before the rules and links that carry its code.
  for (const Tabela& t : Tabelas()) {
    n += GravarDemo(QStringLiteral("TnKuxDMTabelaCtb"),
                    {{QStringLiteral("CODIGOTABELACTB"), t.codigo},
                     {QStringLiteral("DESCRTABELACTB"), QString::fromUtf8(t.descricao)}});
    // Numbering restarts with each table, so table 9 gets rules 1 and 2. The number is the rule's
    // position, so a reordered list gives the rules other codes.
    int seq = 0;
    for (const Regra& r : t.regras)
      n += GravarDemo(QStringLiteral("TnKuxDMTabelaCtbRegra"),
                      {{QStringLiteral("CODIGOTABELACTB"), t.codigo},
                       {QStringLiteral("CODIGOREGRA"), ++seq},
                       {QStringLiteral("ORIGEMCONTACTB"), 0},
                       {QStringLiteral("NATUREZAREGRA"), r.natureza},
                       {QStringLiteral("CODIGOEMPRESA"), Empresa},
                       {QStringLiteral("CONTACTB"), r.conta},
                       {QStringLiteral("CODIGOHISTORICO"), r.historico},
                       {QStringLiteral("COMPLEMENTOHIST"), QString::fromLatin1(r.complemento)},
                       {QStringLiteral("REGRAVALOR"), QString::fromLatin1(r.formula)}});
    for (const auto& [conta, tipo] : t.contas)
      n += GravarDemo(QStringLiteral("TnKuxDMKuxContaTabelaCtb"), {{QStringLiteral("CODIGOCONTA"), conta},
                                                                   {QStringLiteral("TIPOCONTACTB"), tipo},
                                                                   {QStringLiteral("CODIGOTABELACTB"), t.codigo}});
  }
  return n;
}

// Over every day the model office has payables or transactions on; documents
// already posted are left as they are.
int GerarLancamentos() {
  TnDMConexao& con = nDMConexao();
  if (!Pronto(con)) return 0;
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select min(D), max(D) from (select DATAACERTO D from KUXACERTO where CODIGOESCRIT = ?"
                     " union all select DATALANCAMENTOPAGCAB from KUXCONTAPAGARCAB where CODIGOESCRIT = ?)"),
      {Escrit, Escrit});
  // An aggregate without GROUP BY gives one row even when nothing matches, with null dates, so the
  // null test is what catches an office without documents.
  if (!q.next() || q.value(0).isNull()) return 0;
  // Counted before and after the engine runs, so the result is the number of rows added.
  const int antes = static_cast<int>(nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("KUXLCTOCTB"), "*", ""));
  auto motor = kux::TnFactoryContabilizacaoKux::NovaContabilizacao(
      q.value(0).toDate(), q.value(1).toDate(), Escrit, static_cast<int>(kux::TnTipoContabilizacao::tcGeracao),
      {1, 2, 3, 4}, QString(), 0);
  motor->Executar();
  return static_cast<int>(nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("KUXLCTOCTB"), "*", "")) - antes;
}

// The cash and bank accounts' own accounting accounts, for the rules whose
// account is the document's own ("Própria Conta").
int GravarContasProprias() {
  TnDMConexao& con = nDMConexao();
  // The update names CONTACTB, so a KUXCONTA without that column ends the step with 0 instead of
  // an SQL error.
  if (!Pronto(con) || !CampoExiste(con, QStringLiteral("KUXCONTA"), QStringLiteral("CONTACTB"))) return 0;
  int n = 0;
  // The null condition keeps an account already chosen, and makes a second run change no rows.
  for (const auto& [conta, ctb] : {std::pair{Caixa, qint64(11010)}, std::pair{Banco, qint64(11011)}})
    n += con.ExecuteDirect(
        QStringLiteral("update KUXCONTA set CONTACTB = ? where CODIGOCONTA = ? and TIPOCONTA = 2 and CONTACTB is null"),
        {ctb, conta});
  return n;
}

// After the payables (64) and every transaction of the model office.
const DemoStep passoTabelas{80, QStringLiteral("Tabelas contábeis de recebimentos, pagamentos e movimentações"),
                            GravarTabelas};
// Comes after step 80, whose tables hold the rules for the entries.
const DemoStep passoLancamentos{81, QStringLiteral("Lançamentos contábeis gerados do mês"), GerarLancamentos};
const DemoStep passoContasProprias{128, QStringLiteral("Contas contábeis próprias do caixa e do banco"),
                                   GravarContasProprias};

}  // namespace
