#pragma once
// The batch suites whose runs go to a service: the test certificates in the
// settings and one loopback fake for the suite.
// A test that includes it links PkgConfig::HTTPLIB and OpenSSL.
#include <platform/nfse.h>
#include <platform/settings.h>

#include "nfse_fake.h"
#include "rps_lote_fixture.h"

namespace zuli::test {

class BaseRpsServico : public BaseRpsLote {
 protected:
  static void SetUpTestSuite() { AbrirSuite(true); }
  // A suite whose providers sign nothing trusts the test CA alone.
  static void AbrirSuite(bool assina) {
    BaseRps::SetUpTestSuite();
    if (assina) {
      nfse_teste::UsarCertificados();
    } else {
      const auto& p = nfse_teste::pki();
      platform::Settings::current().setValue("HttpCAArquivo", p.caPem());
      platform::Settings::current().sync();
    }
    FFake = new platform::test::FakeNfse;
  }
  static void TearDownTestSuite() {
    delete FFake;
    FFake = nullptr;
  }
  // Each test with nothing scripted nor recorded, the certificate read again.
  void SetUp() override {
    BaseRps::SetUp();
    FFake->Limpar();
    platform::TnUtilNFSE::EsquecerCertificado();
  }
  static inline platform::test::FakeNfse* FFake = nullptr;
};

}  // namespace zuli::test
