#pragma once
// A cash account's bank data as the boletos need them, read once per run by
// both the graphic boleto and the general model's boleto service.
#include <platform/finance/boleto_bancos.h>

#include <platform/dataset.h>

#include <memory>

namespace zuli::boleto {

struct ContaBoleto {
  DadosBoleto base;  // bank, agency, account, agreement, assignor code and post
  QString nomeBanco;
  // " Código Banco  Dígito Conta " ...: what the account lacks; empty when complete.
  QString faltam;
  std::unique_ptr<platform::Dataset> linha;  // the account's row, empty when unknown
  // The gate's message naming what is missing.
  QString MensagemFaltam() const;
  // Agency and assignor code as the boleto prints them.
  QString AgenciaCodigo() const;
};

ContaBoleto LerContaBoleto(int caixaConta);

// The first title number past every one the cash account holds, on its
// receivables (open or settled) and on the general module's boletos: a
// number is never given twice on one account, whichever program gives it.
qint64 PrimeiroNossoNumeroLivre(int caixaConta);

}  // namespace zuli::boleto
