// Demo rows: the demo month's receipt, payments and transfer to the cash
// become transactions written through the model (the ledger opens each one
// from its lines), and a dollar purchase quoted 5,0 joins them.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/schema.h>

#include <QSqlQuery>

using namespace platform;

namespace {

constexpr int Escrit = 1;
constexpr int ContaDolar = 17;

struct Lado {
  int caixa = 0, conta = 0, modalidade = 0, historico = 0;
  Decimal valor;
  QString texto;
};

bool ehCaixaOuBanco(int modalidade) { return modalidade == 1 || modalidade == 4; }

void salvar(kux::TTransacao& t) {
  if (!t.Salvar())
    throw Error(t.Mensagens().isEmpty() ? QStringLiteral("Transação de demonstração recusada.")
                                        : t.Mensagens().first().Mensagem);
}

kux::TConta& linha(kux::TTransacao& t, bool origem, int conta, int tipo, const Decimal& valor, const QString& texto,
                   int historico) {
  kux::TConta& c = origem ? t.NovaContaOrigem() : t.NovaContaDestino();
  c.SetCodigoConta(conta);
  c.TipoMovimento = tipo;
  c.SetValorConta(valor);
  c.HistoricoCaixa = texto;
  c.CodigoHistCtb = historico;
  return c;
}

int GravarTransacoes() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("ESCRITORIO")) || !TabelaExiste(con, QStringLiteral("KUXCONTA")) ||
      !con.ExecuteQuery(QStringLiteral("select 1 from ESCRITORIO where CODIGOESCRIT = ?"), {Escrit}).next() ||
      con.ExecuteQuery(QStringLiteral("select 1 from KUXACERTO where CODIGOESCRIT = ?"), {Escrit}).next())
    return 0;
  int n = 0;
  if (!con.ExecuteQuery(QStringLiteral("select 1 from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"), {Escrit}).next())
    n += con.ExecuteDirect(QStringLiteral("insert into KUXCFGFINANCEIRO (CODIGOESCRIT, CONTABILIZA) values (?, '0')"),
                           {Escrit});
  // The month's typed entries, in pairs of one day and one history.
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral(
          "select C.CODIGOCAIXA, C.DATACAIXA, C.CODIGOCONTA, C.TIPOMOVCAIXA, C.VALORCAIXA, C.HISTORICOCAIXA,"
          " C.CODIGOHISTCTB, K.MODALIDADECONTA from KUXCAIXA C join KUXCONTA K on K.CODIGOCONTA = C.CODIGOCONTA"
          " where C.CODIGOESCRIT = ? and C.ORIGEMLCTOCAIXA = 2 order by C.DATACAIXA, C.HISTORICOCAIXA,"
          " C.TIPOMOVCAIXA desc"),
      {Escrit});
  struct Par {
    QDate data;
    Lado debito, credito;
  };
  QList<Par> pares;
  while (q.next()) {
    Lado l{q.value(0).toInt(),
           q.value(2).toInt(),
           q.value(7).toInt(),
           q.value(6).toInt(),
           Decimal::fromVariant(q.value(4)),
           q.value(5).toString()};
    const QDate data = q.value(1).toDate();
    if (q.value(3).toInt() == kux::MovDebito) {
      pares.push_back({data, l, {}});
    } else if (!pares.isEmpty() && pares.last().data == data && pares.last().credito.caixa == 0 &&
               pares.last().debito.texto == l.texto && pares.last().debito.valor == l.valor) {
      pares.last().credito = l;
    }
  }
  for (const Par& p : pares) {
    if (p.credito.caixa == 0) continue;
    con.ExecuteDirect(QStringLiteral("delete from KUXCAIXA where CODIGOESCRIT = ? and CODIGOCAIXA in (?, ?)"),
                      {Escrit, p.debito.caixa, p.credito.caixa});
    kux::TTransacao t(con);
    t.CodigoEscrit = Escrit;
    t.DataTransacao = p.data;
    // The side on a cash or bank account is the destination.
    const bool recebimento = ehCaixaOuBanco(p.debito.modalidade) && !ehCaixaOuBanco(p.credito.modalidade);
    const bool pagamento = ehCaixaOuBanco(p.credito.modalidade) && !ehCaixaOuBanco(p.debito.modalidade);
    t.Finalidade = recebimento ? kux::TFinalidadeAcerto::tsRecebimento
                   : pagamento ? kux::TFinalidadeAcerto::tsPagamento
                               : kux::TFinalidadeAcerto::tsMovimentacao;
    const Lado& origem = pagamento ? p.debito : p.credito;  // a movement gives from its credited account
    const Lado& destino = &origem == &p.debito ? p.credito : p.debito;
    linha(t, true, origem.conta, &origem == &p.debito ? kux::MovDebito : kux::MovCredito, origem.valor, origem.texto,
          origem.historico);
    linha(t, false, destino.conta, &destino == &p.debito ? kux::MovDebito : kux::MovCredito, destino.valor,
          destino.texto, destino.historico);
    salvar(t);
    n += 1;
  }
  // A dollar purchase today: 1.000,00 from the bank buy 200,00 dollars.
  const QDate hoje = Nutil::Date();
  if (con.ExecuteQuery(QStringLiteral("select 1 from KUXCOTACAO where CODIGOMOEDA = 1 and DATACOTACAO = ?"), {hoje})
          .next() &&
      con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = 4 and TIPOCONTA = 2")).next()) {
    if (!con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = ?"), {ContaDolar}).next())
      n += con.ExecuteDirect(
          QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO,"
                         " MODALIDADECONTA, CODIGOMOEDA, BALANCOFINANCEIRO, EHPLANOESPEC) values (?, 2, '1.01.003',"
                         " ?, 1, 5, 1, '0', '0')"),
          {ContaDolar, QStringLiteral("Conta em Dólar")});
    kux::TTransacao t(con);
    t.CodigoEscrit = Escrit;
    t.DataTransacao = hoje;
    t.Finalidade = kux::TFinalidadeAcerto::tsMovimentacao;
    linha(t, true, 4, kux::MovCredito, Decimal::fromString(QStringLiteral("1000.00")),
          QStringLiteral("Compra de dólares"), 3);
    linha(t, false, ContaDolar, kux::MovDebito, Decimal::fromString(QStringLiteral("200.00")),
          QStringLiteral("Compra de dólares"), 3);
    salvar(t);
    n += 1;
  }
  return n;
}

// After the financial settings of the office (42), whose start of cash control the transactions respect.
const DemoStep passo{43, QStringLiteral("Transações do escritório modelo"), GravarTransacoes};

}  // namespace
