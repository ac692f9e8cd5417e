#include "test_database.h"

#include <platform/db.h>
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/nfse_sistema.h>

using namespace platform;
using platform::test::AbrirBancoTeste;

namespace {

qint64 Linhas(const char* tabela) { return nDMSQLDataSet().PegarQtdRegistro(tabela, "*", ""); }

TEST(Demo, CreatesTheModelOfficeOnceThroughTheRegisters) {
  AbrirBancoTeste(true);
  const auto primeira = DemoRegistry::executar();
  ASSERT_FALSE(primeira.isEmpty());
  auto& sql = nDMSQLDataSet();
  EXPECT_EQ(sql.PegarValorCampo("ESCRITORIO", "NOMEESCRIT", "CODIGOESCRIT = ?", {1}).toString(), "ESCRITORIO MODELO");
  const QVariantList estab = sql.PegarValorCampo("ESTAB", "INSCRFEDERAL, NOMEESTAB, CODIGOTABFERIADO",
                                                 "CODIGOEMPRESA = ? and CODIGOESTAB = ?", {1, 1})
                                 .toList();
  ASSERT_EQ(estab.size(), 3);
  EXPECT_EQ(estab[0].toString(), "45.712.389/0001-36");
  EXPECT_EQ(estab[2].toInt(), 1);
  EXPECT_EQ(
      sql.PegarValorCampo("MUNICIPIO", "NOMEMUNIC", "SIGLAESTADO = ? and CODIGOMUNIC = ?", {"SC", 8105}).toString(),
      "FLORIANOPOLIS");
  EXPECT_EQ(PegarSistemaNFSeEscritorio(1), 0);  // the demo leaves NFS-e unconfigured
  EXPECT_EQ(Linhas("CLIENTE"), 5);
  EXPECT_EQ(Linhas("PESSOAFINANCEIRO"), 6);  // the office and its five clients
  EXPECT_GT(Linhas("AGENCIA"), 0);
  EXPECT_GT(Linhas("IMPOSTO"), 0);
  EXPECT_GT(Linhas("COTACAO"), 0);
  EXPECT_GT(Linhas("FERIADO"), 0);

  const char* tabelas[] = {"PAIS",    "ESTADO",  "MUNICIPIO",    "EMPRESA", "ESTAB", "ESCRITORIO", "PESSOAFINANCEIRO",
                           "BANCO",   "AGENCIA", "IMPOSTOGRUPO", "IMPOSTO", "MOEDA", "COTACAO",    "TABFERIADO",
                           "FERIADO", "CLIENTE"};
  QList<qint64> antes;
  for (const char* t : tabelas) antes << Linhas(t);
  for (const auto& r : DemoRegistry::executar()) EXPECT_EQ(r.gravados, 0) << r.nome.toStdString();
  for (int i = 0; i < antes.size(); ++i) EXPECT_EQ(Linhas(tabelas[i]), antes[i]) << tabelas[i];
}

// Later libraries add their rows by order; a step that fails takes only its own rows back.
TEST(Demo, StepsRunByOrderAndAFailingOneIsRolledBack) {
  auto& con = AbrirBancoTeste(true);
  QStringList ordem;
  {
    DemoStep depois(900, "teste depois", [&] {
      ordem << "depois";
      return 0;
    });
    DemoStep antes(100, "teste antes", [&] {
      ordem << "antes";
      return 0;
    });
    DemoRegistry::executar();
    EXPECT_EQ(ordem.filter("e").mid(0), (QStringList{"antes", "depois"}));
    EXPECT_THROW(DemoRegistry::add(100, "teste antes", [] { return 0; }), Error);
  }
  EXPECT_FALSE(DemoRegistry::nomes().contains("teste antes"));

  DemoStep falha(950, "teste falha", [] {
    GravarDemo("THiroDMBanco", {{"CODIGOBANCO", 77}, {"NOMEBANCO", "GRAVADO E DESFEITO"}});
    GravarDemo("THiroDMBanco", {{"CODIGOBANCO", 78}});  // no name: refused
    return 2;
  });
  try {
    DemoRegistry::executar();
    ADD_FAILURE() << "ran";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "THiroDMBanco: O campo \"Nome\" é obrigatório.");
  }
  EXPECT_FALSE(con.InTransaction());
  EXPECT_FALSE(nDMSQLDataSet().PegarTemRegistro("BANCO", "CODIGOBANCO", "CODIGOBANCO = ?", {77}));
  EXPECT_TRUE(nDMSQLDataSet().PegarTemRegistro("BANCO", "CODIGOBANCO", "CODIGOBANCO = ?", {1}));
}

}  // namespace
