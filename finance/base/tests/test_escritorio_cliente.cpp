// Clients leave the codes up to 9999 when the offices need them: the count
// asked for, the rows refused, the moves in one transaction and the log
// written only after the commit.
#include "ZuliDPEscritorioCliente.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/registry.h>
#include <platform/settings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

class EscritorioCliente : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    // 9000 persons up to 9999 and 1000 offices (persons 8001 to 9000): 999 codes free for 1000 offices.
    con.ExecuteDefinition(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
        " WHILE (I <= 9000) DO BEGIN"
        "  INSERT INTO PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) VALUES (:I, 'PESSOA ' || :I, :I);"
        "  IF (I > 8000) THEN INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) VALUES (:I, 'ESCRITORIO');"
        "  I = I + 1; END END");
    con.ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (123, 'CLIENTE 123')");
  }
  void SetUp() override {
    BancoTeste::SetUp();
    // Every test starts with client 123 under person 123 and nobody past 9999,
    // whatever a move before it renumbered.
    FConexao->ExecuteDirect("delete from CLIENTE where CODIGOCLIENTE > 9999");
    FConexao->ExecuteDirect("delete from PESSOAFINANCEIRO where CODIGOPESSOAFIN > 9999");
    FConexao->ExecuteDirect(
        "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (123, 'PESSOA 123', '123')"
        " matching (CODIGOPESSOAFIN)");
    FConexao->ExecuteDirect(
        "update or insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (123, 'CLIENTE 123')"
        " matching (CODIGOCLIENTE)");
    // The default log sits in this process's own data folder: the tests of this
    // binary run in parallel and must not share one file.
    Settings::current().remove("ArquivoIntegracaoFinKux");
    FLog = Nutil::ArquivoIntegracaoFinKux();
    QDir().mkpath(QFileInfo(FLog).path());
    Nutilarquivo::GravarArquivo("linha anterior", FLog);
  }

  static RunResult rodar(const QStringList& clientes, bool confirmar = false) {
    auto dialogos = std::make_unique<ScriptedDialogs>();
    if (confirmar) dialogos->expect("transferido(s). Deseja continuar?", "Sim");
    DialogsGuard guarda(std::move(dialogos));
    DMPtr<TZuliDPEscritorioCliente> dp = CriarDMNovoAs<TZuliDPEscritorioCliente>("TZuliDPEscritorioCliente");
    dp->FClientes = clientes;
    RunResult r = ProcessRunner().run(*dp);
    r.mensagem += dp->TextoMensagens();
    return r;
  }
  static qint64 pessoa(qint64 codigo) {
    return nDMSQLDataSet().PegarQtdRegistro("PESSOAFINANCEIRO", "*", "CODIGOPESSOAFIN = ?", {codigo});
  }

  static inline QString FLog;
};

TEST_F(EscritorioCliente, AsksForTheMissingClientsAndRefusesBadRowsWritingNothing) {
  EXPECT_EQ(TZuliDPEscritorioCliente::ClientesNecessarios(), 1);
  EXPECT_TRUE(TZuliDPEscritorioCliente::MensagemInforme(1).startsWith(
      "Informe 1 cliente(s) com código menor ou igual a 9999 para ser(em) utilizado(s)"));
  const struct {
    QStringList linhas;
    const char* texto;
  } casos[] = {
      {{"10000"}, "O código do cliente deve ser menor ou igual a 9999."},
      {{""}, "Será necessário informar 1 cliente(s). Verifique"},
      {{}, "Informe 1 cliente(s)"},
      {{"12a"}, "12a"},
  };
  for (const auto& c : casos) {
    const RunResult r = rodar(c.linhas);
    EXPECT_FALSE(r.semErros);
    EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(c.texto))) << r.mensagem.toStdString();
  }
  // Two missing: a repeated client is refused.
  nDMConexao().ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (9500, 'X')");
  const RunResult r = rodar({"123", "123"});
  EXPECT_TRUE(r.mensagem.contains("O cliente só pode ser informado uma única vez. Verifique!"))
      << r.mensagem.toStdString();
  EXPECT_TRUE(rodar({"123", ""}).mensagem.contains("Será necessário informar 2 cliente(s). Verifique"));
  nDMConexao().ExecuteDirect("delete from ESCRITORIO where CODIGOESCRIT = 9500");
  EXPECT_EQ(pessoa(123), 1);
  EXPECT_EQ(pessoa(10000), 0);
  EXPECT_EQ(Nutilarquivo::LerArquivo(FLog), "linha anterior");
}

TEST_F(EscritorioCliente, AFailedSecondMoveUndoesBothAndLeavesTheLog) {
  nDMConexao().ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (9500, 'X')");
  nDMConexao().ExecuteDefinition("CREATE EXCEPTION EXFALHAMOVE 'falha injetada'");
  nDMConexao().ExecuteDefinition(
      "CREATE TRIGGER TRFALHAMOVE FOR PESSOAFINANCEIRO BEFORE UPDATE OR DELETE AS BEGIN"
      " IF (OLD.CODIGOPESSOAFIN = 124) THEN EXCEPTION EXFALHAMOVE; END");
  const RunResult r = rodar({"123", "124"}, true);
  EXPECT_FALSE(r.semErros);
  EXPECT_TRUE(r.mensagem.contains("falha injetada")) << r.mensagem.toStdString();
  EXPECT_FALSE(nDMConexao().InTransaction()) << nDMConexao().depth();
  EXPECT_EQ(pessoa(123), 1);
  EXPECT_EQ(pessoa(124), 1);
  EXPECT_EQ(pessoa(10000) + pessoa(10001), 0);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CLIENTE", "*", "CODIGOCLIENTE = 123"), 1);
  EXPECT_EQ(Nutilarquivo::LerArquivo(FLog), "linha anterior");
  nDMConexao().ExecuteDefinition("DROP TRIGGER TRFALHAMOVE");
  nDMConexao().ExecuteDefinition("DROP EXCEPTION EXFALHAMOVE");
  EXPECT_EQ(nDMConexao().ExecuteDirect("delete from ESCRITORIO where CODIGOESCRIT = 9500"), 1);
  EXPECT_EQ(TZuliDPEscritorioCliente::ClientesNecessarios(), 1);
}

TEST_F(EscritorioCliente, TheClientMovesToTheFirstFreeCodeAndTheLogGetsItsLine) {
  const RunResult r = rodar({"123"}, true);
  ASSERT_TRUE(r.semErros) << r.mensagem.toStdString();
  EXPECT_TRUE(r.mensagem.contains("Cliente(s) transferido(s) com sucesso!"));
  EXPECT_TRUE(r.mensagem.contains(FLog));
  EXPECT_EQ(pessoa(123), 0);
  EXPECT_EQ(pessoa(10000), 1);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CLIENTE", "*", "CODIGOCLIENTE = 10000"), 1);
  EXPECT_EQ(Nutilarquivo::LerArquivo(FLog), "linha anterior\r\nCliente 123 renumerado para 10000.");
  EXPECT_EQ(TZuliDPEscritorioCliente::ClientesNecessarios(), 0)
      << nDMSQLDataSet().PegarQtdRegistro("ESCRITORIO", "*", "") << " "
      << nDMSQLDataSet().PegarQtdRegistro("PESSOAFINANCEIRO", "*", "CODIGOPESSOAFIN <= 9999");
  EXPECT_EQ(nDMSQLDataSet()
                .PegarValorCampo("RDB$INDICES", "COALESCE(RDB$INDEX_INACTIVE, 0)", "RDB$INDEX_NAME = ?",
                                 {"IXPESSOAFININSCFEDERALSEQ"})
                .toInt(),
            0);
}

}  // namespace
