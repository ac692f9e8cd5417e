#pragma once
// The cancellations that ask a municipality: the test PKI's certificates and
// the office's own, and no NFS-e configuration left from an earlier test.
#include <platform/settings.h>

#include "cancelamento_fixture.h"
#include "nfse_pki.h"

namespace zuli::test {

class BaseCancelamentoNfse : public BaseCancelamento {
 protected:
  static void SetUpTestSuite() {
    BaseCancelamento::SetUpTestSuite();
    nfse_teste::UsarCertificados();
  }
  void SetUp() override {
    BaseCancelamento::SetUp();
    SemCfgNfse();
  }
  // Invoices 1 and 2 cancelled by operation 3 where the system's call object is
  // not installed: each named with the missing class, both still cancelled here.
  void ConfereSemObjeto(const QString& classe) {
    auto p = processo(3);
    p->Executar();
    EXPECT_EQ(p->TextoMensagens().count(QStringLiteral("não está disponível nesta instalação (%1)").arg(classe)), 2)
        << p->TextoMensagens().toStdString();
    EXPECT_EQ(contar("SERVICONOTA", "CANCELADANS = '1'"), 2);
  }
};

}  // namespace zuli::test
