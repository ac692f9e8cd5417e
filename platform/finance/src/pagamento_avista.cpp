/*
 * Turns a title paid on the spot into one transaction, with the expense account and the title as
 * origin and the paying account as destination. Everything is built in memory and stored by Salvar
 * at the end. The caller finds the transaction's code after success and a message after failure.
 */
#include <platform/finance/pagamento_avista.h>
#include <platform/finance/transaction.h>

namespace kux {

using namespace platform;

bool TnIntegracaoFinKuxPgtoAVista::GerarIntegracao(const TnTituloFin& titulo) {
  // Clears the previous call's results, so an object used again never shows an old code or
  // message.
  FCodigoTransacao = 0;
  FMensagem.clear();
  if (titulo.CodigoContaPagamento < 1) {
    FMensagem = QStringLiteral("Conta de pagamento não informada.");
    return false;
  }
  TTransacao t(FConexao);
  t.CodigoEscrit = titulo.CodigoEscrit;
  t.DataTransacao = titulo.DataVencimento;
  t.Finalidade = TFinalidadeAcerto::tsPagamento;
  t.CodigoPessoaFin = titulo.CodigoPessoaFin;
  t.OrigemDado = 1;
  TConta& origem = t.NovaContaOrigem();
  origem.SetCodigoConta(titulo.CodigoContaDespesa, FConexao);
  origem.SetValorConta(titulo.Valor);
  origem.Titulo = std::make_unique<TTitulo>();
  origem.Titulo->CodigoEscrit = titulo.CodigoEscrit;
  origem.Titulo->Tipo = 2;
  origem.Titulo->CodigoCab = titulo.CodigoCab;
  origem.Titulo->CodigoTitulo = titulo.CodigoTitulo;
  origem.Titulo->CodigoConta = titulo.CodigoContaDespesa;
  origem.Titulo->CodigoPessoaFin = titulo.CodigoPessoaFin;
  origem.Titulo->Documento = titulo.Documento;
  origem.Titulo->DataVencimento = titulo.DataVencimento;
  // Nominal value and balance are equal: the whole title is settled at once.
  origem.Titulo->ValorNominal = titulo.Valor;
  origem.Titulo->Saldo = titulo.Valor;
  origem.Titulo->NomePessoa = titulo.NomePessoa;
  origem.Titulo->DescricaoDocumento = titulo.DescricaoDocumento.trimmed();
  origem.Titulo->Observacao = titulo.Observacao.trimmed();
  origem.Titulo->QuantidadeParcelas = titulo.QuantidadeParcelas;
  t.RecalcularTotais();
  TConta& destino = t.NovaContaDestino();
  // An unknown paying account ends the call before Salvar.
  if (!destino.SetCodigoConta(titulo.CodigoContaPagamento, FConexao)) {
    FMensagem = QStringLiteral("Conta %1 não localizada.").arg(titulo.CodigoContaPagamento);
    return false;
  }
  destino.SetValorConta(titulo.Valor);
  if (!t.Salvar()) {
    QStringList textos;
    for (const auto& m : t.Mensagens())
      if (m.Tipo == TnTipoMensagem::ntMsgErro) textos << m.Mensagem;
    // The fixed text covers a refusal that left no error message, so FMensagem isn't empty.
    FMensagem = textos.isEmpty() ? QStringLiteral("O pagamento não foi gravado.") : textos.join(QLatin1Char('\n'));
    return false;
  }
  FCodigoTransacao = t.CodigoTransacao;
  return true;
}

}  // namespace kux
