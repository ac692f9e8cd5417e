// Demo rows: the office's payables written through their register, so that
// the plan, the instalments and the "A Vista" payment run as a user's would:
// the rent in three instalments (the first paid from the bank by a
// transaction), a stationery bill paid at once from the cash, and the monthly
// internet bill replicated over the next three months.
#include "KuxDMKUXContaPagarCab.h"
#include "KuxDPReplicarContaPagar.h"

#include <platform/db.h>
#include <platform/demo.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <QSqlQuery>

using namespace platform;

namespace {

// The office and the accounts are fixed codes, not looked up by name. GravarContasPagar checks
// that all four accounts exist with TIPOCONTA = 2 before it writes anything, so a database with
// other codes is left untouched. ContaEnergia takes both the stationery and the internet bill.
constexpr int Escrit = 1;
constexpr int ContaCaixa = 3;
constexpr int ContaBanco = 4;
constexpr int ContaAluguel = 13;
constexpr int ContaEnergia = 14;

// Finds the supplier by name alone and returns its code; `cnpj` is used only when a row has to be
// inserted. The new code is the highest one plus 1, and coalesce makes that 1 on an empty table.
// `gravados` grows only on an insert, so a second run finds the names and adds nothing to the
// count.
int Fornecedor(TnDMConexao& con, const QString& nome, const QString& cnpj, int& gravados) {
  QSqlQuery q = con.ExecuteQuery(QStringLiteral("select CODIGOPESSOAFIN from PESSOAFINANCEIRO where NOME = ?"), {nome});
  if (q.next()) return q.value(0).toInt();
  QSqlQuery m = con.ExecuteQuery(QStringLiteral("select coalesce(max(CODIGOPESSOAFIN), 0) + 1 from PESSOAFINANCEIRO"));
  m.next();
  const int codigo = m.value(0).toInt();
  gravados += con.ExecuteDirect(QStringLiteral("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL,"
                                               " INSCFEDERAL) values (?, ?, 2, ?)"),
                                {codigo, nome, cnpj});
  return codigo;
}

// Filled by position in GravarContasPagar, so a change in the order of the fields must be made
// there too. `valor` is text so that the Decimal is read from its digits and never passes through
// a double.
struct Conta {
  int fornecedor;
  int conta;
  const char* observacao;
  int tipoVencimento;
  int parcelas;
  const char* valor;
  QDate emissao, vencimento;
  int numeroNF;
};

// Saves one header and returns how many were written, 0 or 1. The office and the history text
// together identify a bill: when the condition already finds one, nothing is appended. Changing a
// text therefore makes the next run write that bill again.
int GravarConta(TnKuxDMKUXContaPagarCab& dm, const Conta& c) {
  dm.AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ? and T_T.HISTORICOCAIXACAB = ?"),
                   {Escrit, QString::fromUtf8(c.observacao)});
  if (!dm.nClientDataSet.isEmpty()) return 0;
  Dataset& ds = dm.nClientDataSet;
  ds.append();
  ds["CODIGOESCRIT"].setValue(Escrit);
  ds["CODIGOPESSOAFIN"].setValue(c.fornecedor);
  ds["DATALANCAMENTOPAGCAB"].setValue(c.emissao);
  ds["DATAENTRADAPAGCAB"].setValue(c.emissao);
  // 0 stands for a bill without a number: the field is left unset rather than written as 0.
  if (c.numeroNF) ds["NUMERONF"].setValue(c.numeroNF);
  ds["CODIGOCONTA"].setValue(c.conta);
  ds["HISTORICOCAIXACAB"].setValue(QString::fromUtf8(c.observacao));
  ds["TIPOVENCTOCAB"].setValue(c.tipoVencimento);
  ds["PARCELASCAB"].setValue(c.parcelas);
  ds["DATAVENCTOPAGCAB"].setValue(c.vencimento);
  ds["VALORPAGCAB"].setValue(Decimal::fromString(QLatin1String(c.valor)).toVariant());
  ds.post();
  // A non-zero result stops the demo here, so that the later steps do not count or pay a bill that
  // was refused.
  if (dm.ApplyUpdates() != 0) throw Error(QStringLiteral("Conta a pagar de demonstração recusada."));
  return 1;
}

// Pays the whole of instalment 1 and returns 1, or returns 0 when there is no such instalment or
// its balance is already zero. The balance test lets the caller run this on every pass without
// paying twice.
int PagarPrimeiraParcela(TnDMConexao& con, int cab, int fornecedor) {
  QSqlQuery q = con.ExecuteQuery(QStringLiteral("select CODIGOPAGAR, VALORPAG, SALDOPAG, DATAVENCIMENTOPAG from"
                                                " KUXCONTAPAGAR where CODIGOESCRIT = ? and CODIGOPAGARCAB = ? and"
                                                " PARCELAPAG = 1"),
                                 {Escrit, cab});
  if (!q.next() || Decimal::fromVariant(q.value(2)).isZero()) return 0;
  const Decimal valor = Decimal::fromVariant(q.value(1));
  kux::TTransacao t(con);
  t.CodigoEscrit = Escrit;
  t.DataTransacao = q.value(3).toDate();
  t.Finalidade = kux::TFinalidadeAcerto::tsPagamento;
  // The two sides carry the same amount: the origin is the expense account with the title being
  // settled, the destination is the bank. The rent of 4500.00 in three instalments makes it
  // 1500.00 on each side.
  kux::TConta& o = t.NovaContaOrigem();
  o.SetCodigoConta(ContaAluguel);
  o.SetValorConta(valor);
  o.Titulo = std::make_unique<kux::TTitulo>();
  o.Titulo->CodigoEscrit = Escrit;
  o.Titulo->Tipo = 2;
  o.Titulo->CodigoCab = cab;
  o.Titulo->CodigoTitulo = q.value(0).toInt();
  o.Titulo->CodigoConta = ContaAluguel;
  o.Titulo->CodigoPessoaFin = fornecedor;
  o.Titulo->ValorNominal = o.Titulo->Saldo = valor;
  o.HistoricoCaixa = QStringLiteral("Aluguel do escritório, parcela 1");
  kux::TConta& d = t.NovaContaDestino();
  d.SetCodigoConta(ContaBanco);
  d.SetValorConta(valor);
  d.HistoricoCaixa = o.HistoricoCaixa;
  // A refusal comes back as false plus messages, not as an exception; the first message becomes
  // the error's text, and the fixed text serves when the list is empty.
  if (!t.Salvar())
    throw Error(t.Mensagens().isEmpty() ? QStringLiteral("Pagamento do aluguel recusado.")
                                        : t.Mensagens().first().Mensagem);
  return 1;
}

// Returns the number of records made, or 0 with nothing written when a table, the office's
// financial settings or one of the accounts is absent. On a first run the three bills, one payment
// and three copies make 7, plus whatever the supplier inserts report.
int GravarContasPagar() {
  TnDMConexao& con = nDMConexao();
  for (const char* t : {"ESCRITORIO", "KUXCONTA", "KUXCONTAPAGARCAB", "PESSOAFINANCEIRO", "KUXCFGFINANCEIRO"})
    if (!TabelaExiste(con, QLatin1String(t))) return 0;
  if (!con.ExecuteQuery(QStringLiteral("select 1 from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"), {Escrit}).next())
    return 0;
  QSqlQuery contas = con.ExecuteQuery(
      QStringLiteral("select count(*) from KUXCONTA where CODIGOCONTA in (?, ?, ?, ?) and TIPOCONTA = 2"),
      {ContaCaixa, ContaBanco, ContaAluguel, ContaEnergia});
  if (!contas.next() || contas.value(0).toInt() != 4) return 0;
  int n = 0;
  const int imobiliaria = Fornecedor(con, QStringLiteral("Imobiliária Centro Ltda"), "11.222.333/0001-81", n);
  const int papelaria = Fornecedor(con, QStringLiteral("Papelaria Central Ltda"), "45.997.418/0001-53", n);
  const int provedor = Fornecedor(con, QStringLiteral("Provedor de Internet Sul Ltda"), "60.746.948/0001-12", n);
  // The tour's month, whatever day the demo is made: the ledger the README
  // shows for it holds these bills, and no other month's.
  const QDate inicioMes = MesDoRoteiroDemo();

  // One register serves the three bills, since GravarConta reopens it with a new condition each
  // time. The dialogs guard has to be in place before the stationery bill is saved, because that
  // save asks for the account.
  auto dm = CriarDMNovoAs<TnKuxDMKUXContaPagarCab>(QStringLiteral("TnKuxDMKUXContaPagarCab"));
  // The "A Vista" bill is paid from the cash: the answer a user would give.
  DialogsGuard respostas(std::make_unique<HeadlessDialogs>(QStringList{QString::number(ContaCaixa)}, true));
  n += GravarConta(
      *dm, {imobiliaria, ContaAluguel, "Aluguel do escritório", 0, 3, "4500.00", inicioMes, inicioMes.addDays(9), 0});
  n += GravarConta(*dm, {papelaria, ContaEnergia, "Material de escritório à vista", 2, 1, "87.50", inicioMes.addDays(4),
                         inicioMes.addDays(4), 5120});
  // Kept apart from the total because the replication below depends on it: the copies are made
  // only in the run that wrote the bill, so a later run does not make them again.
  const bool novaInternet = GravarConta(*dm, {provedor, ContaEnergia, "Internet do escritório", 0, 1, "199.90",
                                              inicioMes, inicioMes.addDays(14), 0}) == 1;
  n += novaInternet ? 1 : 0;

  // Searched by its text instead of being returned by GravarConta, so the payment is also made
  // when the rent was written by an earlier run and is still open.
  const QVariant aluguel = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("KUXCONTAPAGARCAB"), QStringLiteral("CODIGOPAGARCAB"),
      QStringLiteral("CODIGOESCRIT = ? and HISTORICOCAIXACAB = ?"), {Escrit, QStringLiteral("Aluguel do escritório")});
  if (!aluguel.isNull()) n += PagarPrimeiraParcela(con, aluguel.toInt(), imobiliaria);

  if (novaInternet) {
    // The bill has one instalment, so the join gives one row: the header's code and the
    // instalment's code that the replication asks for.
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select C.CODIGOPAGARCAB, P.CODIGOPAGAR from KUXCONTAPAGARCAB C join KUXCONTAPAGAR P on"
                       " P.CODIGOESCRIT = C.CODIGOESCRIT and P.CODIGOPAGARCAB = C.CODIGOPAGARCAB where"
                       " C.CODIGOESCRIT = ? and C.HISTORICOCAIXACAB = ?"),
        {Escrit, QStringLiteral("Internet do escritório")});
    if (q.next()) {
      auto replicar = CriarDMNovoAs<TnKuxDPReplicarContaPagar>(QStringLiteral("TnKuxDPReplicarContaPagar"));
      const auto definir = [&replicar](const char* alias, const QString& v) {
        replicar->Param(QLatin1String(alias)).SetAsString(v);
      };
      definir("pCodigoEscrit", QString::number(Escrit));
      definir("pCodigoPagarCab", q.value(0).toString());
      definir("pCODIGOPAGAR", q.value(1).toString());
      definir("pDataEmissaoContaPagar", inicioMes.toString(QStringLiteral("dd/MM/yyyy")));
      definir("pDataVencimentoContaPagar", inicioMes.addDays(14).toString(QStringLiteral("dd/MM/yyyy")));
      // One to three months after the bill's own month, both ends included: a bill of January
      // gives 02 to 04, which is where the 3 expected from Criadas() comes from.
      definir("pPeriodoInicial", inicioMes.addMonths(1).toString(QStringLiteral("MM/yyyy")));
      definir("pPeriodoFinal", inicioMes.addMonths(3).toString(QStringLiteral("MM/yyyy")));
      // Both steps are called by hand, so the validation must stay ahead of the execution. A count
      // other than three fails the demo with the replication's own messages.
      replicar->ValidarDado();
      replicar->Executar();
      if (replicar->Criadas() != 3) throw Error(replicar->TextoMensagens());
      n += replicar->Criadas();
    }
  }
  return n;
}

}  // namespace

// After the supplier's instalment of the model (47) and the cash accounts (45).
const DemoStep passo{64, QStringLiteral("Contas a pagar: aluguel parcelado, compra à vista e conta mensal replicada"),
                     GravarContasPagar};
