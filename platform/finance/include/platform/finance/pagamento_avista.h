#pragma once
// A payable bought "A Vista": its one instalment paid at once by a payment
// transaction from the account the user chose (the cash or the bank).
#include <platform/db.h>
#include <platform/decimal.h>

#include <QDate>
#include <QString>

namespace kux {

// The title to pay, as the payables header hands it over.
struct TnTituloFin {
  int CodigoEscrit = 0;
  int CodigoCab = 0;
  int CodigoTitulo = 0;  // the instalment just written
  int CodigoPessoaFin = 0;
  QString NomePessoa;
  int CodigoContaDespesa = 0;    // the payable's own account, credited back as paid
  int CodigoContaPagamento = 0;  // where the money leaves
  QDate DataVencimento;
  platform::Decimal Valor;
  QString Documento;
  QString DescricaoDocumento;
  QString Observacao;
  int QuantidadeParcelas = 1;
};

class TnIntegracaoFinKuxPgtoAVista {
 public:
  explicit TnIntegracaoFinKuxPgtoAVista(platform::TnDMConexao& conexao = platform::nDMConexao()) : FConexao(conexao) {}

  // One payment transaction of the title's value on its due date, settling
  // the instalment; false with Mensagem when the model refused or failed,
  // and then nothing is written.
  bool GerarIntegracao(const TnTituloFin& titulo);
  int CodigoTransacao() const { return FCodigoTransacao; }
  const QString& Mensagem() const { return FMensagem; }

 private:
  platform::TnDMConexao& FConexao;
  int FCodigoTransacao = 0;
  QString FMensagem;
};

}  // namespace kux
