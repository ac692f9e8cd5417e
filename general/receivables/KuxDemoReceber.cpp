// Demo rows: the office's general receivables written through their register,
// so that the plan, the boletos, the promissory notes and the guarantors run
// as a user's would: a consulting fee in three instalments (with boletos when
// the office has a boleto configuration and the service is installed), a
// promissory sale with a guarantor, and a fee whose first instalment was
// partly received by a transaction.
#include "KuxDMKUXContaReceber.h"
#include "KuxDMKuxContaReceberCab.h"

#include <platform/clock.h>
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

// All demo rows are written under this office, and GravarContasReceber checks its financial
// configuration first.
constexpr int Escrit = 1;
// ContaCaixa receives the money in the partial receipt, ContaHonorarios is the account of the
// receivables. GravarContasReceber needs both in KUXCONTA with TIPOCONTA = 2 before it writes.
constexpr int ContaCaixa = 3;
constexpr int ContaHonorarios = 10;

// Looks the person up by exact name and inserts only when that fails, so a second run gets the
// same code back. A new code is the highest plus one, and coalesce makes it 1 in an empty table.
int Pessoa(TnDMConexao& con, const QString& nome, const QString& cnpj) {
  QSqlQuery q = con.ExecuteQuery(QStringLiteral("select CODIGOPESSOAFIN from PESSOAFINANCEIRO where NOME = ?"), {nome});
  if (q.next()) return q.value(0).toInt();
  QSqlQuery m = con.ExecuteQuery(QStringLiteral("select coalesce(max(CODIGOPESSOAFIN), 0) + 1 from PESSOAFINANCEIRO"));
  m.next();
  const int codigo = m.value(0).toInt();
  // The type of inscription follows from the punctuated length: "33.014.556/0001-96" has 18
  // characters and gives 2, "247.863.015-07" has 14 and gives 1. A CNPJ passed as 14 bare digits
  // would be stored as 1.
  con.ExecuteDirect(QStringLiteral("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL,"
                                   " INSCFEDERAL) values (?, ?, ?, ?)"),
                    {codigo, nome, cnpj.size() > 14 ? 2 : 1, cnpj});
  return codigo;
}

// Zero means absent for numeroNF and cfgBoleto: GravarReceber then leaves those columns unset. The
// amount is kept as text so that it reaches Decimal without passing through a binary fraction.
struct Receber {
  int cliente;
  const char* observacao;
  int tipoDoc;
  int cfgBoleto;
  int parcelas;
  const char* valor;
  QDate emissao, vencimento;
  int numeroNF;
};

// The header's code, 0 when it was there already.
int GravarReceber(TnKuxDMKuxContaReceberCab& dm, const Receber& r) {
  // Office and history text together are the duplicate key. Changing the text of an observation
  // makes the next run add a second receivable beside the old one.
  dm.AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ? and T_T.HISTORICOCAIXACAB = ?"),
                   {Escrit, QString::fromUtf8(r.observacao)});
  if (!dm.nClientDataSet.isEmpty()) return 0;
  Dataset& ds = dm.nClientDataSet;
  ds.append();
  ds["CODIGOESCRIT"].setValue(Escrit);
  ds["CODIGOPESSOAFIN"].setValue(r.cliente);
  ds["DATALANCAMENTORECCAB"].setValue(r.emissao);
  ds["DATAENTRADARECCAB"].setValue(r.emissao);
  if (r.numeroNF) {
    ds["NUMERONF"].setValue(r.numeroNF);
    ds["SERIENF"].setValue(QStringLiteral("1"));
    ds["ESPECIENF"].setValue(QStringLiteral("NF"));
  }
  ds["TIPODOCCAB"].setValue(r.tipoDoc);
  if (r.cfgBoleto > 0) ds["CODIGOEMPRESACFGBOLETO"].setValue(r.cfgBoleto);
  ds["CODIGOCONTA"].setValue(ContaHonorarios);
  ds["HISTORICOCAIXACAB"].setValue(QString::fromUtf8(r.observacao));
  // 0 is the monthly due date, the same convention a negotiation's header uses.
  ds["TIPOVENCTOCAB"].setValue(0);
  ds["PARCELASCAB"].setValue(r.parcelas);
  ds["DATAVENCTORECCAB"].setValue(r.vencimento);
  ds["VALORRECCAB"].setValue(Decimal::fromString(QLatin1String(r.valor)).toVariant());
  ds.post();
  // A non-zero result counts as a refusal and stops the whole step with an exception, so the
  // receivables after it are not attempted.
  if (dm.ApplyUpdates() != 0) throw Error(QStringLiteral("Conta a receber de demonstração recusada."));
  // The code is not set here; it is read from the dataset after the updates were applied.
  return static_cast<int>(ds["CODIGORECEBERCAB"].asInteger());
}

// Part of the first instalment received into the cash.
int ReceberParte(TnDMConexao& con, int cab, const Decimal& valor) {
  // Finds the instalment through its number in the plan, since GravarReceber returns only the
  // header's code. Its due date becomes the date of the transaction.
  QSqlQuery q = con.ExecuteQuery(QStringLiteral("select CODIGORECEBER, DATAVENCIMENTOREC from KUXCONTARECEBER where"
                                                " CODIGOESCRIT = ? and CODIGORECEBERCAB = ? and PARCELAREC = 1"),
                                 {Escrit, cab});
  if (!q.next()) return 0;
  kux::TTransacao t(con);
  t.CodigoEscrit = Escrit;
  t.DataTransacao = q.value(1).toDate();
  t.Finalidade = kux::TFinalidadeAcerto::tsRecebimento;
  // The origin names the title being received and the destination the cash account. Both carry the
  // same amount, so the two sides of the transaction balance.
  kux::TConta& o = t.NovaContaOrigem();
  o.SetCodigoConta(ContaHonorarios);
  o.SetValorConta(valor);
  o.Titulo = std::make_unique<kux::TTitulo>();
  o.Titulo->CodigoEscrit = Escrit;
  o.Titulo->Tipo = 1;
  o.Titulo->CodigoCab = cab;
  o.Titulo->CodigoTitulo = q.value(0).toInt();
  o.HistoricoCaixa = QStringLiteral("Assessoria trabalhista, parte da parcela 1");
  kux::TConta& d = t.NovaContaDestino();
  d.SetCodigoConta(ContaCaixa);
  d.SetValorConta(valor);
  d.HistoricoCaixa = o.HistoricoCaixa;
  // A refusal comes back as false with messages. The first one is raised as the error, with a
  // general text for an empty list.
  if (!t.Salvar())
    throw Error(t.Mensagens().isEmpty() ? QStringLiteral("Recebimento de demonstração recusado.")
                                        : t.Mensagens().first().Mensagem);
  return 1;
}

// Returns how much was written: 5 when the three receivables are new and the receipt goes through
// (1 + 2 + 2), plus the result of the boleto configuration insert. People are not counted, and a
// failed check returns 0 before the first write.
int GravarContasReceber() {
  TnDMConexao& con = nDMConexao();
  for (const char* t : {"ESCRITORIO", "KUXCONTA", "KUXCONTARECEBERCAB", "PESSOAFINANCEIRO", "KUXCFGFINANCEIRO"})
    if (!TabelaExiste(con, QLatin1String(t))) return 0;
  if (!FindClassInfo(QStringLiteral("TnKuxDPDetalhamentoTitulo"))) return 0;
  if (!con.ExecuteQuery(QStringLiteral("select 1 from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"), {Escrit}).next())
    return 0;
  // Counting both accounts in one query means one missing account, or one of another type, gives 1
  // and the step is skipped.
  QSqlQuery contas =
      con.ExecuteQuery(QStringLiteral("select count(*) from KUXCONTA where CODIGOCONTA in (?, ?) and TIPOCONTA = 2"),
                       {ContaCaixa, ContaHonorarios});
  if (!contas.next() || contas.value(0).toInt() != 2) return 0;
  // Boletos only where the office can make them.
  int cfgBoleto = 0;
  int n = 0;
  if (kux::TnListaTitulos::ServicoBoletoInstalado() && TabelaExiste(con, QStringLiteral("EMPRESACFGBOLETO")) &&
      TabelaExiste(con, QStringLiteral("CAIXACONTA"))) {
    QSqlQuery c = con.ExecuteQuery(
        QStringLiteral("select min(CODIGOEMPRESACFGBOLETO) from EMPRESACFGBOLETO where CODIGOESCRIT = ?"), {Escrit});
    // min() over no rows still returns one row holding null, which reads as 0, so next() succeeds
    // and cfgBoleto stays 0.
    if (c.next()) cfgBoleto = c.value(0).toInt();
    // The office's Banco do Brasil account, wallet 17, when it has none.
    QSqlQuery bb = con.ExecuteQuery(
        QStringLiteral("select first 1 CODIGOCAIXACONTA from CAIXACONTA where CODIGOBANCO = 1 order by 1"));
    if (cfgBoleto <= 0 && bb.next()) {
      n += con.ExecuteDirect(QStringLiteral("insert into EMPRESACFGBOLETO (CODIGOESCRIT, CODIGOEMPRESACFGBOLETO,"
                                            " DESCRCFGBOLETO, CODIGOCAIXACONTA, CARTEIRA) values (?, 1, ?, ?, 17)"),
                             {Escrit, QStringLiteral("Banco do Brasil - carteira 17"), bb.value(0)});
      // Must equal the code written as a literal in the insert above.
      cfgBoleto = 1;
    }
  }
  const int construtora = Pessoa(con, QStringLiteral("Construtora Horizonte Ltda"), "33.014.556/0001-96");
  const int comprador = Pessoa(con, QStringLiteral("Marcos Antônio Ribeiro"), "247.863.015-07");
  const int fiador = Pessoa(con, QStringLiteral("Helena Duarte Ribeiro"), "390.533.447-05");
  const QDate hoje = Nutil::Date();
  // Dates are counted from the first of the current month, so the rows look recent whenever the
  // step runs.
  const QDate inicioMes(hoje.year(), hoje.month(), 1);

  // One data module serves the three receivables; GravarReceber reopens it with its own condition
  // each time.
  auto dm = CriarDMNovoAs<TnKuxDMKuxContaReceberCab>(QStringLiteral("TnKuxDMKuxContaReceberCab"));
  // Must exist before the first receivable is posted and live until the last, so that questions
  // raised on the way go to the headless dialogs.
  DialogsGuard respostas(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Não")}, true));
  n += GravarReceber(*dm, {construtora, "Consultoria tributária trimestral", 1, cfgBoleto, 3, "3600.00", inicioMes,
                           inicioMes.addDays(14), 731})
           ? 1
           : 0;
  // 29 days after the first is the 30th, except in February, when the date runs into March.
  const int promissoria = GravarReceber(*dm, {comprador, "Venda de equipamentos em promissórias", 3, 0, 4, "2000.00",
                                              inicioMes, inicioMes.addDays(29), 0});
  // The guarantor is tied to a new header only, so a second run does not insert it again.
  if (promissoria) {
    ++n;
    con.ExecuteDirect(QStringLiteral("insert into KUXCONTARECEBERFIADOR (CODIGOESCRIT, CODIGORECEBERCAB,"
                                     " CODIGOPESSOAFIN) values (?, ?, ?)"),
                      {Escrit, promissoria, fiador});
    ++n;
  }
  // Issued on the first of last month and due on its 10th, so the first instalment is already
  // overdue when the partial receipt is recorded.
  const int parcial = GravarReceber(*dm, {construtora, "Assessoria trabalhista", 1, 0, 2, "1500.00",
                                          inicioMes.addMonths(-1), inicioMes.addMonths(-1).addDays(9), 0});
  if (parcial) n += 1 + ReceberParte(con, parcial, Decimal::fromString(QStringLiteral("300.00")));
  return n;
}

}  // namespace

// After the payables (64), the chart (20) and the office's configuration (41).
const DemoStep passo{84, QStringLiteral("Contas a receber: boletos, promissórias com fiador e recebimento parcial"),
                     GravarContasReceber};
