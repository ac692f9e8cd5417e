#pragma once
// A demo cash account of a collecting bank with one open receivable of the
// first client already numbered by the office, so that the bank's remittance
// runs and its return settles it.
#include <QString>

namespace zuli::remessa {

struct ContaDemo {
  int codigo, banco;
  const char* nomeBanco;
  int agencia;
  qint64 numero;
  const char* digito;
  const char* convenio;
  const char* cedente;
  const char* documento;  // of the receivable, numbered 1 on this account
};

// Answers the rows written; rows already there are left alone.
int GravarContaDemo(const ContaDemo& c);

}  // namespace zuli::remessa
