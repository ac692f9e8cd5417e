#include "test_database.h"

#include <platform/db.h>
#include <platform/nfse_sistema.h>

using platform::PegarSistemaNFSeEscritorio;

namespace {

class SistemaNFSeEscritorio : public platform::test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    auto& con = platform::test::AbrirBancoTeste(true);
    platform::TransactionGuard guarda(con);
    con.ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (?, ?)", {1058, "BRASIL"});
    con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values (?, ?, ?)",
                      {"SC", "SANTA CATARINA", 1058});
    con.ExecuteDirect(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, SISTEMANFSE)"
        " values (?, ?, ?, ?, ?)",
        {"SC", 88, 1, "FLORIANOPOLIS", 82});
    con.ExecuteDirect(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC)"
        " values (?, ?, ?, ?)",
        {"SC", 137, 2, "SAO JOSE"});
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (?, ?)", {1, "EMPRESA MODELO"});
    const char* estab =
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC)"
        " values (?, ?, ?, ?, ?)";
    con.ExecuteDirect(estab, {1, 1, "MATRIZ", "SC", 88});
    con.ExecuteDirect(estab, {1, 2, "FILIAL SEM SISTEMA", "SC", 137});
    con.ExecuteDirect(estab, {1, 3, "FILIAL SEM MUNICIPIO", "SC", 999});
    const char* escrit =
        "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB)"
        " values (?, ?, ?, ?)";
    con.ExecuteDirect(escrit, {12, "ESCRITORIO MODELO", 1, 1});
    con.ExecuteDirect(escrit, {13, "MUNICIPIO NAO CONFIGURADO", 1, 2});
    con.ExecuteDirect(escrit, {14, "MUNICIPIO INEXISTENTE", 1, 3});
    con.ExecuteDirect(escrit, {15, "SEM ESTABELECIMENTO", QVariant(), QVariant()});
    con.ExecuteDirect(escrit, {16, "ESTABELECIMENTO INEXISTENTE", 1, 9});
    guarda.commit();
  }
};

}  // namespace

TEST_F(SistemaNFSeEscritorio, AnswersTheSystemOfTheEstablishmentsMunicipality) {
  const struct {
    int escritorio;
    int sistema;
  } casos[] = {
      {12, 82}, {13, 0},                    // municipality without a system
      {14, 0},  {15, 0}, {16, 0}, {99, 0},  // no such office
  };
  for (const auto& c : casos)
    EXPECT_EQ(PegarSistemaNFSeEscritorio(c.escritorio), c.sistema) << "escritório " << c.escritorio;
}
