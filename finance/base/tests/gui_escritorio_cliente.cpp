// The office-client form offscreen: as many rows as clients asked for, a code
// above 9999 cleared as typed, and the rows handed to the move.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/registry.h>
#include <platform/settings.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTableWidget>

#include "ZuliDPEscritorioCliente.h"
#include "ZuliFrmEscritorioCliente.h"
#include "screenshot.h"
#include "test_database.h"

using namespace platform;

namespace {

// Sets up a shortage of exactly one code. Persons hold 1 to 9000, which leaves 999 codes free up
// to 9999, while the offices, 8001 to 9000, number 1000.
class FormEscritorioCliente : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::AbrirBancoTeste(true);
    // 9000 persons up to 9999 and 1000 offices: one client must move.
    FConexao->ExecuteDefinition(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN"
        " WHILE (I <= 9000) DO BEGIN"
        "  INSERT INTO PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) VALUES (:I, 'PESSOA ' || :I, :I);"
        "  IF (I > 8000) THEN INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) VALUES (:I, 'ESCRITORIO');"
        "  I = I + 1; END END");
    // Client 123 has the same code as person 123, the record the test expects to see moved.
    FConexao->ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (123, 'CLIENTE 123')");
    // The setting is removed before the path is asked for, so a value left by another test does
    // not decide it; mkpath then creates the folder with any missing parents.
    Settings::current().remove("ArquivoIntegracaoFinKux");
    QDir().mkpath(QFileInfo(Nutil::ArquivoIntegracaoFinKux()).path());
  }
};

TEST_F(FormEscritorioCliente, AsksForTheMissingClientClearsCodesAbove9999AndMovesTheOneTyped) {
  DMPtr<TZuliDPEscritorioCliente> dp = CriarDMNovoAs<TZuliDPEscritorioCliente>("TZuliDPEscritorioCliente");
  TnFrmEscritorioCliente form(*dp);
  form.show();
  QTableWidget* grade = form.grade();
  ASSERT_EQ(grade->rowCount(), 1);
  EXPECT_TRUE(form.findChild<QLabel*>("lblMensagem")->text().startsWith("Informe 1 cliente(s)"));

  // Two dialogs are expected: the warning is caused by typing 10000, the question by the run.
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect("O código do cliente deve ser menor ou igual a 9999.", "Ok")
      .expect("transferido(s). Deseja continuar?", "Sim");
  DialogsGuard guarda(std::move(roteiro));
  // setItem fires itemChanged, so the form's check has already run, and cleared the cell, when the
  // next line reads it.
  grade->setItem(0, 0, new QTableWidgetItem("10000"));
  EXPECT_EQ(grade->item(0, 0)->text(), "");
  // Stands in for the lookup dialog; 123 is within the limit, so the cell keeps it.
  form.EscolherCliente = [] { return QVariant(123); };
  grade->item(0, 0)->setText(form.SelecionarCliente().toString());
  EXPECT_TRUE(test::Fotografar(form, "escritorio_cliente"));

  form.Executar();
  EXPECT_EQ(dp->FClientes, QStringList{"123"});
  // Person 123 now sits at 10000, just above the limit, and nothing is left under 123.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("PESSOAFINANCEIRO", "*", "CODIGOPESSOAFIN = 10000"), 1);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("PESSOAFINANCEIRO", "*", "CODIGOPESSOAFIN = 123"), 0);
}

}  // namespace
