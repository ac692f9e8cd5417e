// Demo rows of the model: histories, a quoted currency, and a month of cash
// entries of the demo office on its cash and bank accounts, written through
// the model so that their balances show.
#include <platform/clock.h>
#include <platform/demo.h>
#include <platform/finance/lines.h>
#include <platform/schema.h>

namespace kux {

using namespace platform;
using platform::Nutil::Date;

static int gravarApoio() {
  TnDMConexao& con = nDMConexao();
  int n = 0;
  const struct {
    int codigo;
    const char* descricao;
  } historicos[] = {{1, "Recebimento"}, {2, "Pagamento"}, {3, "Transferência entre contas"}};
  for (const auto& h : historicos)
    if (con.ExecuteQuery("select 1 from KUXHISTORICO where CODIGOHISTCTB = ?", {h.codigo}).next() == false)
      n += con.ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (?, ?)",
                             {h.codigo, QString::fromUtf8(h.descricao)});
  if (!con.ExecuteQuery("select 1 from KUXMOEDA where CODIGOMOEDA = 1").next())
    n += con.ExecuteDirect("insert into KUXMOEDA (CODIGOMOEDA, NOMEMOEDA) values (1, ?)", {QStringLiteral("Dólar")});
  const QDate hoje = Date();
  if (!con.ExecuteQuery("select 1 from KUXCOTACAO where CODIGOMOEDA = 1 and DATACOTACAO = ?", {hoje}).next())
    n += con.ExecuteDirect("insert into KUXCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (1, ?, ?)",
                           {hoje, Decimal::fromString("5.0").toVariant()});
  return n;
}

static int gravarLancamentos() {
  TnDMConexao& con = nDMConexao();
  const int escrit = 1;
  if (!TabelaExiste(con, QStringLiteral("ESCRITORIO")) || !TabelaExiste(con, QStringLiteral("KUXCONTA")) ||
      !con.ExecuteQuery("select 1 from ESCRITORIO where CODIGOESCRIT = ?", {escrit}).next() ||
      con.ExecuteQuery("select 1 from KUXCAIXA where CODIGOESCRIT = ?", {escrit}).next())
    return 0;
  // Accounts of the demo chart: 3 cash, 4 bank, 10 fees received, 13 rent, 14 power.
  for (int c : {3, 4, 10, 13, 14})
    if (!con.ExecuteQuery("select 1 from KUXCONTA where CODIGOCONTA = ? and TIPOCONTA = 2", {c}).next()) return 0;
  const QDate inicio = Date().addDays(1 - Date().day());
  const struct {
    int dia, conta, tipo, origem, historico;
    const char* valor;
    const char* texto;
  } linhas[] = {
      {0, 3, 1, 9, 0, "1500.00", "Implantação de Saldo"},
      {0, 4, 1, 9, 0, "25000.00", "Implantação de Saldo"},
      {4, 4, 1, 2, 1, "3200.00", "Honorários contábeis do mês"},
      {4, 10, -1, 2, 1, "3200.00", "Honorários contábeis do mês"},
      {9, 13, 1, 2, 2, "1800.00", "Aluguel da sala"},
      {9, 4, -1, 2, 2, "1800.00", "Aluguel da sala"},
      {11, 14, 1, 2, 2, "245.37", "Conta de energia"},
      {11, 3, -1, 2, 2, "245.37", "Conta de energia"},
      {14, 3, 1, 2, 3, "500.00", "Reforço do caixa"},
      {14, 4, -1, 2, 3, "500.00", "Reforço do caixa"},
  };
  TnContas contas;
  for (const auto& l : linhas) {
    auto c = std::make_unique<TConta>();
    c->CodigoEscrit = escrit;
    // Opening balances are dated the day before the start of cash control:
    // this month, or the tour's month when the demo is made later.
    c->DataCaixa = l.origem == 9 ? std::min(inicio, MesDoRoteiroDemo()).addDays(-1) : inicio.addDays(l.dia);
    c->CodigoConta = l.conta;
    c->TipoMovimento = l.tipo;
    c->OrigemLctoCaixa = l.origem;
    c->CodigoHistCtb = l.historico;
    c->HistoricoCaixa = QString::fromUtf8(l.texto);
    c->ValorConta = Decimal::fromString(QString::fromLatin1(l.valor));
    contas.Add(std::move(c));
  }
  contas.SalvarNoDB(con);
  return contas.Count();
}

static const DemoStep passoApoio{21, QStringLiteral("Históricos, moeda e cotação do financeiro"), gravarApoio};
static const DemoStep passoLancamentos{40, QStringLiteral("Lançamentos de caixa do escritório modelo"),
                                       gravarLancamentos};

}  // namespace kux
