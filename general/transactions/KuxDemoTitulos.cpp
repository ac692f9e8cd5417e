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
  QSqlQuery pessoa =
      con.ExecuteQuery(QStringLiteral("select first 1 CODIGOPESSOAFIN, NOME from PESSOAFINANCEIRO order by 1"));
  if (!pessoa.next()) return 0;
  const int fornecedor = pessoa.value(0).toInt();
  const QString nome = pessoa.value(1).toString();
  const QDate hoje = Nutil::Date();
  const Decimal parcela = Decimal::fromString(QStringLiteral("150.00"));
  int n = con.ExecuteDirect(
      QStringLiteral("insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, CODIGOCONTA,"
                     " VALORPAGCAB, PARCELASCAB, SITUACAOPAG) values (?, ?, ?, ?, 300, 2, 1)"),
      {Escrit, Cabecalho, fornecedor, ContaEnergia});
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

// After the office's transactions (43), which run only while the office has none.
const DemoStep passo{47, QStringLiteral("Parcela de fornecedor paga por uma transação"), GravarPagamentoFornecedor};

}  // namespace
