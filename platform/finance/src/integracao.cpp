#include <platform/error.h>
#include <platform/finance/integracao.h>
#include <platform/finance/faturamento.h>
#include <platform/finance/transaction.h>

#include <QStringList>

namespace kux {

using namespace platform;

static QString juntarErros(const TListaMensagens& mensagens) {
  QStringList textos;
  for (const TMensagem& m : mensagens)
    if (m.Tipo == TnTipoMensagem::ntMsgErro && !textos.contains(m.Mensagem)) textos << m.Mensagem;
  return textos.join(QLatin1Char(' '));
}

void TZuliIntegracaoKuxRecebCR::Importar() {
  Recebimento r;
  r.escrit = CodigoEscrit;
  r.documento = NumeroDctoCR;
  r.seq = SeqCR;
  r.data = DataRcto;
  r.valor = ValorRecebido;
  r.multa = ValorMulta;
  r.juro = ValorJuro;
  r.tarifa = ValorTarifa;
  r.desconto = ValorDesconto;
  r.devolver = ValorDevolver;
  r.observacao = Observacao;
  r.planoValor = CodigoCaixaPlanoCR;
  r.planoMulta = CodigoCaixaPlanoMulta;
  r.planoJuro = CodigoCaixaPlanoJuro;
  r.planoDesconto = CodigoCaixaPlanoDesconto;
  r.planoTarifa = CodigoCaixaPlanoTarifa;
  r.planoCaixa = CodigoCaixaPlanoCaixaConta;
  r.planoDevolver = CodigoCaixaPlanoServicoDev;
  r.origem = OrigemDado;
  FImportado = r;
}

int TZuliIntegracaoKuxRecebCR::SalvarTransacao() {
  if (!FImportado) throw Error(QStringLiteral("Nenhum recebimento foi preparado para integrar ao caixa."));
  const Recebimento r = *FImportado;
  const QString recebimento = QStringLiteral("%1/%2").arg(r.documento.trimmed()).arg(r.seq);
  int planoValor = r.planoValor;
  if (planoValor <= 0) {
    QSqlQuery q = FConexao.ExecuteQuery(
        QStringLiteral("select CODIGOCAIXAPLANO from CONTARECEBER where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
        {r.escrit, r.documento});
    if (q.next()) planoValor = q.value(0).toInt();
  }

  // What leaves the receivable is value + discount; the part paid beyond it
  // goes to the credit service's plan.
  const Decimal receber = r.valor - r.devolver;
  const Decimal caixa = r.valor - r.desconto + r.multa + r.juro - r.tarifa;
  if (receber.sign() < 0 || caixa.sign() < 0)
    throw Error(QStringLiteral("O valor do recebimento levado ao caixa não pode ser negativo."));

  struct Linha {
    int conta;
    Decimal valor;
    int movimento;
    const char* plano;
  };
  const Linha linhas[] = {
      {planoValor, receber, MovCredito, "Plano Despesa / Receita Valor"},
      {r.planoDevolver, r.devolver, MovCredito, "plano do serviço de devolução"},
      {r.planoMulta, r.multa, MovCredito, "Plano Despesa / Receita Multa"},
      {r.planoJuro, r.juro, MovCredito, "Plano Despesa / Receita Juro"},
      {r.planoDesconto, r.desconto, MovDebito, "Plano Despesa / Receita Desconto"},
      {r.planoTarifa, r.tarifa, MovDebito, "Plano Despesa / Receita Tarifa"},
      {r.planoCaixa, caixa, MovDebito, "plano da conta bancária"},
  };
  TTransacao t(FConexao);
  t.CodigoEscrit = r.escrit;
  t.DataTransacao = r.data;
  t.Finalidade = TFinalidadeAcerto::tsRecebimento;
  t.TipoAcerto = TTipoAcerto::taIntegracaoFaturamento;
  t.OrigemDado = r.origem;
  const QString historico =
      r.observacao.trimmed().isEmpty()
          ? QStringLiteral("Recebimento do documento %1").arg(recebimento)
          : QStringLiteral("Recebimento do documento %1 - %2").arg(recebimento, r.observacao.trimmed());
  // Credits settle the receivable; the money and what lowers it are the
  // debits. A receipt that moves no money (a discount alone) books its
  // debits as the destination.
  for (const Linha& l : linhas) {
    if (l.valor.isZero()) continue;
    if (l.conta <= 0)
      throw Error(QStringLiteral("Informe o %1 para integrar o recebimento ao caixa.").arg(QString::fromUtf8(l.plano)));
    const bool destino = &l == &linhas[6] || (l.movimento == MovDebito && caixa.isZero());
    TConta& c = destino ? t.NovaContaDestino() : t.NovaContaOrigem();
    c.SetCodigoConta(l.conta, FConexao);
    c.TipoMovimento = l.movimento;
    c.SetValorConta(l.valor);
    c.HistoricoCaixa = historico;
  }
  const bool proprio = !NivelDoChamador || !FConexao.InTransaction();
  std::optional<TransactionGuard> nivel;
  if (proprio) nivel.emplace(FConexao);
  t.NivelDoChamador = !proprio;
  if (!t.Salvar()) throw Error(juntarErros(t.Mensagens()));
  FConexao.ExecuteDirect(QStringLiteral("insert into KUXACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR)"
                                        " values (?, ?, ?, ?)"),
                         {r.escrit, t.CodigoTransacao, r.documento, r.seq});
  if (nivel) nivel->commit();
  return t.CodigoTransacao;
}

void TZuliIntegracaoKuxRecebNF::AddNF(const QString& serie, int numero, int codigoCaixaPlano,
                                      const QString& observacao) {
  FNotas.push_back({serie.trimmed(), numero, codigoCaixaPlano, observacao});
}

QList<int> TZuliIntegracaoKuxRecebNF::Importar() {
  QList<int> codigos;
  TransactionGuard nivel(FConexao);
  for (const Nota& n : FNotas) {
    try {
      codigos << salvarNota(n);
    } catch (const Error& e) {
      throw Error(QStringLiteral("NF %1%2: %3").arg(n.serie).arg(n.numero).arg(e.mensagem()));
    }
  }
  nivel.commit();
  FNotas.clear();
  return codigos;
}

int TZuliIntegracaoKuxRecebNF::salvarNota(const Nota& n) {
  const std::optional<TnServicoNota> nota =
      TnServicoNotaDAO(FConexao).PegarServicoNota(CodigoEscrit, n.serie, n.numero);
  if (!nota) throw Error(QStringLiteral("nota fiscal não encontrada."));
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select DATAEMISSAONS, VALORLIQUIDO, VALORISSRETIDO from SERVICONOTA where CODIGOESCRIT = ? and"
                     " SERIENS = ? and NUMERONS = ?"),
      {CodigoEscrit, n.serie, n.numero});
  q.next();
  const QDate data = q.value(0).toDate();
  const Decimal liquido = Decimal::fromVariant(q.value(1));
  const TnCfgEscritorio cfg = TnCfgEscritorioDAO(FConexao).PegarCfgEscritorioByEscritorio(CodigoEscrit);

  TTransacao t(FConexao);
  t.CodigoEscrit = CodigoEscrit;
  t.DataTransacao = data;
  t.Finalidade = TFinalidadeAcerto::tsRecebimento;
  t.TipoAcerto = TTipoAcerto::taIntegracaoFaturamento;
  t.OrigemDado = 1;
  const QString historico = n.observacao.trimmed().isEmpty()
                                ? QStringLiteral("Recebimento da NF %1%2").arg(n.serie).arg(n.numero)
                                : n.observacao.trimmed();
  const auto linha = [&](bool origem, int conta, int movimento, const Decimal& valor) {
    if (valor.isZero()) return;
    TConta& c = origem ? t.NovaContaOrigem() : t.NovaContaDestino();
    c.SetCodigoConta(conta, FConexao);
    c.TipoMovimento = movimento;
    c.SetValorConta(valor);
    c.HistoricoCaixa = historico;
    c.CodigoHistCtb = cfg.CodigoHistRecebimento;
  };
  for (const TnServicoNotaItem& it : nota->Itens) {
    if (it.CodigoConta == 0)
      throw Error(QStringLiteral("O serviço %1 deve possuir uma conta associada.").arg(it.CodigoServicoEscrit));
    linha(true, it.CodigoConta, it.Sinal < 0 ? MovDebito : MovCredito, it.Valor);
  }
  // What the client withheld: the ISS only where it was withheld.
  const std::pair<TImpostoRetido, Decimal> retidos[] = {{TImpostoRetido::IRRF, nota->Imposto(TImpostoRetido::IRRF)},
                                                        {TImpostoRetido::CSLL, nota->Imposto(TImpostoRetido::CSLL)},
                                                        {TImpostoRetido::PIS, nota->Imposto(TImpostoRetido::PIS)},
                                                        {TImpostoRetido::COFINS, nota->Imposto(TImpostoRetido::COFINS)},
                                                        {TImpostoRetido::ISS, Decimal::fromVariant(q.value(2))},
                                                        {TImpostoRetido::INSS, nota->Imposto(TImpostoRetido::INSS)}};
  for (const auto& [imposto, valor] : retidos) {
    if (!(valor > Decimal())) continue;
    if (cfg.Imposto(imposto).CodigoConta == 0)
      throw Error(QStringLiteral("\"Plano Receita / Despesa %1 Recebimentos\" não informado na configuração do"
                                 " escritório.")
                      .arg(NomeImpostoRetido(imposto)));
    linha(true, cfg.Imposto(imposto).CodigoConta, MovDebito, valor);
  }
  if (n.plano <= 0) throw Error(QStringLiteral("Conta caixa deve possuir um plano de contas associado!"));
  linha(false, n.plano, MovDebito, liquido);
  if (!t.Salvar()) throw Error(juntarErros(t.Mensagens()));
  FConexao.ExecuteDirect(QStringLiteral("insert into KUXACERTOCXFINSERVICONOTA (CODIGOESCRIT, CODIGOACERTO, SERIENS,"
                                        " NUMERONS) values (?, ?, ?, ?)"),
                         {CodigoEscrit, t.CodigoTransacao, n.serie, n.numero});
  return t.CodigoTransacao;
}

void TZuliIntegracaoKuxUtil::DeletarTransacao(int codigoEscrit, int codigoAcerto, TnDMConexao& conexao) {
  if (codigoAcerto <= 0) return;
  TTransacao t(conexao);
  t.CodigoEscrit = codigoEscrit;
  t.CodigoTransacao = codigoAcerto;
  if (!t.Deletar()) throw Error(juntarErros(t.Mensagens()));
}

int TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(int codigoEscrit, const QString& numeroDctoCR, int seqCR,
                                                    TnDMConexao& conexao) {
  const auto linha = conexao.PrimeiraLinha(QStringLiteral("select CODIGOACERTO from KUXACERTOCXFINCR where"
                                                          " CODIGOESCRIT = ? and NUMERODCTOCR = ? and SEQCR = ?"),
                                           {codigoEscrit, numeroDctoCR, seqCR});
  return linha ? linha->value(0).toInt() : 0;
}

}  // namespace kux
