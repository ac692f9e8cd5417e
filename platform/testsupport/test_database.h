#pragma once
// A fresh Firebird database for the test process.
//
//   #include "test_database.h"
//   TEST(Algo, Faz) {
//     platform::TnDMConexao& con = platform::test::AbrirBancoTeste();        // empty database
//     // or AbrirBancoTeste(true): SchemaRegistry::upgrade() applied first
//     con.ExecuteDirect("insert into ...", {valor});
//   }
//
// or derive a fixture from platform::test::BancoTeste and use FConexao.
//
// The file is $ZULI_TEST_DIR/zuli_<pid>.fdb (the system temp folder when the
// variable is not set); it is opened once per process on nDMConexao(), is
// shared by every test of that process, and removed when the process ends.
// With the schema it starts as a copy of the file the binary's first process
// upgraded (modelo_*.fdb beside it), unless a test changed the registered
// steps before opening it.
#include <platform/db.h>

#include <gtest/gtest.h>

namespace platform::test {

// Opens (creating on first call) the process's database on nDMConexao().
TnDMConexao& AbrirBancoTeste(bool aplicarSchema = false);
// The path of the process's database file.
QString CaminhoBancoTeste();
// Called by the test mains before the first test: the schema registrations
// made so far are the binary's own.
void MarcarEsquemaDoBinario();
// The database with its schema and the demo rows of every library linked,
// the demo written once per process.
TnDMConexao& AbrirBancoDemo();
// The database with its schema and the administrator "admin" (password "s",
// made when there is no user yet) logged in.
TnDMConexao& EntrarComoAdministrador();

class BancoTeste : public ::testing::Test {
 protected:
  void SetUp() override { FConexao = &AbrirBancoTeste(); }
  void TearDown() override {
    // A test that failed halfway must not leave its transaction to the next one.
    while (FConexao->InTransaction()) FConexao->RollBack();
  }

  TnDMConexao* FConexao = nullptr;
};

}  // namespace platform::test
