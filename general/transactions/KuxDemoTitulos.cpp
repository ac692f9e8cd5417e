// Demo rows: a supplier's electricity bill in two instalments, the first paid
// from the bank by a transaction that settles it, the second left open for
// the title picker (the ledger opens the payment from its lines).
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
constexpr int Cabecalho = 1;
constexpr int ContaEnergia = 14;
constexpr int ContaBanco = 4;
constexpr int ContaImpostosGrupo = 40;
constexpr int ContaImpostos = 41;

int GravarPagamentoFornecedor() {
  TnDMConexao& con = nDMConexao();
  for (const char* t : {"ESCRITORIO", "KUXCONTA", "KUXCONTAPAGARCAB", "PESSOAFINANCEIRO"})
    if (!TabelaExiste(con, QLatin1String(t))) return 0;
  if (con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTAPAGARCAB where CODIGOESCRIT = ?"), {Escrit}).next() ||
      !con.ExecuteQuery(QStringLiteral("select 1 from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"), {Escrit}).next())
    return 0;
  QSqlQuery contas =
      con.ExecuteQuery(QStringLiteral("select count(*) from KUXCONTA where CODIGOCONTA in (?, ?) and TIPOCONTA = 2"),
                       {ContaEnergia, ContaBanco});
  if (!contas.next() || contas.value(0).toInt() != 2) return 0;
  // The supplier is a finance person of its own, not one of the office's clients.
  const QString nome = QStringLiteral("Companhia de Energia Elétrica");
  int fornecedor = 0;
  {
    QSqlQuery q =
        con.ExecuteQuery(QStringLiteral("select CODIGOPESSOAFIN from PESSOAFINANCEIRO where NOME = ?"), {nome});
    if (q.next()) fornecedor = q.value(0).toInt();
  }
  int n = 0;
  if (fornecedor == 0) {
    QSqlQuery q =
        con.ExecuteQuery(QStringLiteral("select coalesce(max(CODIGOPESSOAFIN), 0) + 1 from PESSOAFINANCEIRO"));
    q.next();
    fornecedor = q.value(0).toInt();
    n += con.ExecuteDirect(QStringLiteral("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL,"
                                          " INSCFEDERAL) values (?, ?, 2, '82.508.433/0001-17')"),
                           {fornecedor, nome});
  }
  const QDate hoje = Nutil::Date();
  const Decimal parcela = Decimal::fromString(QStringLiteral("150.00"));
  n += con.ExecuteDirect(
      QStringLiteral("insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, CODIGOCONTA,"
                     " VALORPAGCAB, PARCELASCAB, SITUACAOPAG, DATALANCAMENTOPAGCAB, DATAVENCTOPAGCAB, TIPOVENCTOCAB,"
                     " ORIGEMPAG) values (?, ?, ?, ?, 300, 2, 1, ?, ?, 0, 1)"),
      {Escrit, Cabecalho, fornecedor, ContaEnergia, hoje, hoje});
  for (int p : {1, 2})
    n += con.ExecuteDirect(
        QStringLiteral("insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG,"
                       " DATALANCAMENTOPAG, DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, SITUACAOPAG, CODIGOCONTA,"
                       " CODIGOPESSOAFIN, DOCUMENTOPAG, HISTORICOPAG) values (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
        {Escrit, Cabecalho, p, p, hoje, hoje.addMonths(p - 1), parcela.toVariant(), parcela.toVariant(), ContaEnergia,
         fornecedor, QStringLiteral("CELESC-%1").arg(p), QStringLiteral("Energia elétrica")});

  kux::TTransacao t(con);
  t.CodigoEscrit = Escrit;
  t.DataTransacao = hoje;
  t.Finalidade = kux::TFinalidadeAcerto::tsPagamento;
  kux::TConta& o = t.NovaContaOrigem();
  o.SetCodigoConta(ContaEnergia);
  o.TipoMovimento = kux::MovDebito;
  o.SetValorConta(parcela);
  o.Titulo = std::make_unique<kux::TTitulo>();
  o.Titulo->CodigoEscrit = Escrit;
  o.Titulo->Tipo = 2;
  o.Titulo->CodigoCab = Cabecalho;
  o.Titulo->CodigoTitulo = 1;
  o.Titulo->CodigoConta = ContaEnergia;
  o.Titulo->CodigoPessoaFin = fornecedor;
  o.Titulo->Documento = QStringLiteral("CELESC-1");
  o.Titulo->NomePessoa = nome;
  o.Titulo->ValorNominal = o.Titulo->Saldo = parcela;
  o.HistoricoCaixa = QStringLiteral("Energia elétrica, parcela 1");
  kux::TConta& d = t.NovaContaDestino();
  d.SetCodigoConta(ContaBanco);
  d.TipoMovimento = kux::MovCredito;
  d.SetValorConta(parcela);
  d.HistoricoCaixa = o.HistoricoCaixa;
  if (!t.Salvar())
    throw Error(t.Mensagens().isEmpty() ? QStringLiteral("Pagamento de demonstração recusado.")
                                        : t.Mensagens().first().Mensagem);
  return n + 1;
}

// The office books what its clients withhold on one asset account, so that
// the billing run's invoices paid at sight reach the cash as receipts.
int GravarContasImpostosRecebimentos() {
  TnDMConexao& con = nDMConexao();
  if (!TabelaExiste(con, QStringLiteral("CFGESCRITORIO")) || !TabelaExiste(con, QStringLiteral("KUXCONTA"))) return 0;
  QSqlQuery cfg = con.ExecuteQuery(
      QStringLiteral("select CODIGOCONTAIRRF, CODIGOHISTCRED from CFGESCRITORIO where CODIGOESCRIT = ?"), {Escrit});
  if (!cfg.next() || !cfg.value(0).isNull()) return 0;
  const int historico = cfg.value(1).toInt();
  int n = 0;
  if (!con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTA where CODIGOCONTA = ?"), {ContaImpostos}).next()) {
    n += con.ExecuteDirect(QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA,"
                                          " NATURSALDO, MODALIDADECONTA, BALANCOFINANCEIRO, EHPLANOESPEC) values (?, 1,"
                                          " '1.03', 'Impostos a Recuperar', 1, 0, '0', '0')"),
                           {ContaImpostosGrupo});
    n += con.ExecuteDirect(QStringLiteral("insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA,"
                                          " NATURSALDO, MODALIDADECONTA, BALANCOFINANCEIRO, EHPLANOESPEC) values (?, 2,"
                                          " '1.03.001', 'Impostos Retidos pelos Clientes', 1, 0, '0', '0')"),
                           {ContaImpostos});
  }
  QStringList colunas;
  QVariantList valores;
  for (const char* imposto : {"IRRF", "CSLL", "PIS", "COFINS", "ISS", "INSS"}) {
    colunas << QStringLiteral("CODIGOCONTA%1 = ?, CODIGOHIST%1 = ?").arg(QLatin1String(imposto));
    valores << ContaImpostos << historico;
  }
  valores << Escrit;
  n += con.ExecuteDirect(
      QStringLiteral("update CFGESCRITORIO set %1 where CODIGOESCRIT = ?").arg(colunas.join(QStringLiteral(", "))),
      valores);
  return n;
}

// After the office's transactions (43), which run only while the office has none.
const DemoStep passo{47, QStringLiteral("Parcela de fornecedor paga por uma transação"), GravarPagamentoFornecedor};
// After the office's configuration (41) and its chart (20).
const DemoStep passoImpostos{46, QStringLiteral("Contas dos impostos retidos nos recebimentos"),
                             GravarContasImpostosRecebimentos};

}  // namespace
