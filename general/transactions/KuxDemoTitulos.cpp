// Demo rows: a supplier's electricity bill in two instalments, the first paid
// from the bank by a transaction that settles it, the second left open for
// the title picker (the ledger opens the payment from its lines); the
// month's fee receipt as the receipt of the client's invoice.
#include "KuxGerenciadorTitulosRecebFat.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/registry.h>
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

// The month's fee receipt (a receipt of account 10 that the office's
// transactions wrote) is the receipt of the client's invoice for the month
// before: the invoice and its receivable are written as the billing run
// writes them, and the receipt goes through the finance module's receipts.
int GravarRecebimentoFatura() {
  TnDMConexao& con = nDMConexao();
  for (const char* t : {"SERVICONOTA", "SERVICONOTAITEM", "CONTARECEBER", "CONTARECEBIDA", "CLIENTE", "SERVICOESCRIT"})
    if (!TabelaExiste(con, QLatin1String(t))) return 0;
  if (!FindClassInfo(kux::TTransacao::ClasseRecebimentos)) return 0;
  const auto honorarios = con.PrimeiraLinha(
      QStringLiteral("select first 1 A.CODIGOACERTO, A.DATAACERTO, X.VALORCAIXA, D.CODIGOCONTA, C.HISTORICOCAIXA"
                     " from KUXACERTO A join KUXACERTOCX X on X.CODIGOESCRIT = A.CODIGOESCRIT and X.CODIGOACERTO ="
                     " A.CODIGOACERTO and X.ORIGEMCAIXA = 1 and X.CODIGOCONTA = 10 join KUXACERTOCX D on"
                     " D.CODIGOESCRIT = A.CODIGOESCRIT and D.CODIGOACERTO = A.CODIGOACERTO and D.ORIGEMCAIXA = 2"
                     " join KUXCAIXA C on C.CODIGOESCRIT = X.CODIGOESCRIT and C.CODIGOCAIXA = X.CODIGOCAIXA"
                     " where A.CODIGOESCRIT = ? and A.TIPOACERTO = 1 and A.FINALIDADEACERTO = 1 order by"
                     " A.CODIGOACERTO"),
      {Escrit});
  const auto cliente = con.PrimeiraLinha(
      QStringLiteral("select first 1 C.CODIGOCLIENTE, P.NOME from CLIENTE C left join PESSOAFINANCEIRO P on"
                     " P.CODIGOPESSOAFIN = C.CODIGOCLIENTE order by C.CODIGOCLIENTE"));
  const auto servico =
      con.PrimeiraLinha(QStringLiteral("select CODIGOCAIXAPLANO from SERVICOESCRIT where CODIGOSERVICOESCRIT = 1"));
  if (!honorarios || !cliente || !servico || servico->value(0).toInt() == 0 ||
      con.PrimeiraLinha(QStringLiteral("select 1 from SERVICONOTA where CODIGOESCRIT = ? and SERIENS = '1' and"
                                       " NUMERONS = 3"),
                        {Escrit}))
    return 0;
  const QDate data = honorarios->value(1).toDate();
  const QVariant valor = honorarios->value(2);
  // Never after the tour's billing, which refuses an office holding a later invoice.
  const QDate emissao = std::min(data.addDays(-data.day()), MesDoRoteiroDemo().addDays(-1));
  const QString documento = QStringLiteral("3");
  TransactionGuard nivel(con);
  con.ExecuteDirect(
      QStringLiteral(
          "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
          " VISTAPRAZO, CODIGOCAIXACONTA, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, PERIODONOTA, BASEIRRF,"
          " BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS,"
          " VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF,"
          " ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) values (?, '1', 3, ?, ?, ?, 2, 1, ?, ?,"
          " 0, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, current_timestamp, 1, 0, 0, 0, 0, 0, 0, 0)"),
      {Escrit, cliente->value(0), emissao, QDate(emissao.year(), emissao.month(), 1), valor, valor, valor,
       emissao.toString(QStringLiteral("MM/yyyy"))});
  con.ExecuteDirect(QStringLiteral("insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM,"
                                   " CODIGOSERVICOESCRIT, QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM,"
                                   " VALORTOTALSERVNOTAITEM, SITANTECIPACAO) values (?, '1', 3, 1, 1, 1, ?, ?, 1)"),
                    {Escrit, valor, valor});
  con.ExecuteDirect(
      QStringLiteral("insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS,"
                     " DATAEMISSAOCR, DATAVCTOCR, VALORCR, STATUSCR, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO,"
                     " ORIGEMDADO) values (?, ?, ?, '1', 3, ?, ?, ?, 1, 1, 1, current_timestamp, 1)"),
      {Escrit, documento, cliente->value(0), emissao, data, valor});

  kux::TTransacao antiga(con);
  antiga.CodigoEscrit = Escrit;
  antiga.CodigoTransacao = honorarios->value(0).toInt();
  if (!antiga.Deletar()) throw Error(antiga.Mensagens().first().Mensagem);

  kux::TTransacao t(con);
  t.CodigoEscrit = Escrit;
  t.DataTransacao = data;
  t.Finalidade = kux::TFinalidadeAcerto::tsRecebimento;
  t.TipoAcerto = kux::TTipoAcerto::taIntegracaoFaturamento;
  TnGerenciadorTitulosRecebFat g(t, con);
  g.Titulo.CodigoEscrit = Escrit;
  g.Titulo.Tipo = kux::TipoTituloFaturamento;
  g.Titulo.Documento = documento;
  g.Titulo.CodigoPessoaFin = cliente->value(0).toInt();
  g.Titulo.NomePessoa = cliente->value(1).toString();
  g.Titulo.DataVencimento = data;
  g.Titulo.ValorNominal = g.Titulo.Saldo = Decimal::fromVariant(valor);
  g.ServicoNota = kux::TnServicoNotaDAO(con).PegarServicoNotaByContaReceber(Escrit, documento);
  g.CodigoConta = servico->value(0).toInt();
  g.ValorRecebido = Decimal::fromVariant(valor);
  g.PerguntarCaixaConta = nullptr;
  g.SetarTitulo();
  kux::TConta& d = t.NovaContaDestino();
  d.SetCodigoConta(honorarios->value(3).toInt());
  d.SetValorConta(Decimal::fromVariant(valor));
  d.HistoricoCaixa = honorarios->value(4).toString();
  if (!t.Salvar()) throw Error(t.Mensagens().first().Mensagem);
  nivel.commit();
  return 4;
}

// After the office's transactions (43), which run only while the office has none.
const DemoStep passo{47, QStringLiteral("Parcela de fornecedor paga por uma transação"), GravarPagamentoFornecedor};
// After the office's transactions (43), the invoices (50) and the services (30).
const DemoStep passoFatura{61, QStringLiteral("Recebimento de honorários pela nota fiscal do mês anterior"),
                           GravarRecebimentoFatura};
// After the office's configuration (41) and its chart (20).
const DemoStep passoImpostos{46, QStringLiteral("Contas dos impostos retidos nos recebimentos"),
                             GravarContasImpostosRecebimentos};

}  // namespace
