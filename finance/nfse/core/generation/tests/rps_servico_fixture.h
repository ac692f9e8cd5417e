#pragma once
// The batch suites whose runs go to a service: the test certificates in the
// settings and one loopback fake for the suite.
// A test that includes it links PkgConfig::HTTPLIB and OpenSSL.
#include "nfse_fake.h"
#include "rps_lote_fixture.h"

namespace zuli::test {

class BaseRpsServico : public BaseRpsLote {
 protected:
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    nfse_teste::UsarCertificados();
    FFake = new platform::test::FakeNfse;
  }
  static void TearDownTestSuite() {
    delete FFake;
    FFake = nullptr;
  }
  static inline platform::test::FakeNfse* FFake = nullptr;
};

}  // namespace zuli::test
