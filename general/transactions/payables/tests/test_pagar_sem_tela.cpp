// The program headless over the payables: an import whose headers get their
// plans (an "A Vista" one paid from the account answered), the export of the
// instalments, the query and the forecast writing their PDFs, and the
// replication's count.
#include "../../../../platform/finance/tests/fixture_modelo.h"
#include "../../../../platform/finance/tests/programa_modelo.h"

#include <platform/session.h>

#include <QFile>

namespace {

using platform::test::Saida;

// Runs the real executable with command-line arguments and judges it by exit code, output and
// files. The steps of the test build on one another through the database, so their order is fixed.
class PagarSemTela : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    pessoaJuridica(900, "Imobiliária Teste");
    configurarFinanceiro();
    if (!platform::Session::temUsuarios()) platform::Session::criarPrimeiroAdministrador("admin", "s");
    // Comes last because the program works on this copy: a person, setting or user added to the
    // model afterwards would not be in it.
    FPrograma.copiarBanco(*FConexao, "pagar.fdb");
  }

  Saida rodar(const QStringList& args) {
    FPrograma.produto(0);
    return FPrograma.rodar(args);
  }
  QString arquivo(const char* nome, const QByteArray& texto) { return FPrograma.arquivo(nome, texto); }

  ProgramaModelo FPrograma{ZULI_EXE};
};

TEST_F(PagarSemTela, ImportaExportaConsultaEReplica) {
  // Semicolons between fields, dates as dd/MM/yyyy and a decimal comma. The second header has
  // TIPOVENCTOCAB 2, so its import asks for an account.
  const QString cab = arquivo(
      "cab.csv",
      "CODIGOESCRIT;CODIGOPESSOAFIN;DATALANCAMENTOPAGCAB;CODIGOCONTA;TIPOVENCTOCAB;PARCELASCAB;DATAVENCTOPAGCAB;"
      "VALORPAGCAB;HISTORICOCAIXACAB\n"
      "1;900;31/01/2027;13;0;3;31/01/2027;100,00;Aluguel\n"
      "1;900;05/01/2027;13;2;1;05/01/2027;80,00;Compra à vista\n");
  // The `--answer` value is the account that pays the second header; the first one asks nothing.
  Saida s = rodar({"--import", "TnKuxDMKUXContaPagarCab", cab, "--answer", "3"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  s = rodar({"--export", "TnKuxDMKUXCONTAPAGAR"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString();
  QStringList linhas = s.out.split('\n', Qt::SkipEmptyParts);
  // A heading line, three instalments of the first header and one of the second.
  ASSERT_EQ(linhas.size(), 5) << s.out.toStdString();
  EXPECT_TRUE(linhas[1].startsWith("1;1;1;1;31/01/2027;31/01/2027;33,33;33,33;1;13;900")) << linhas[1].toStdString();
  EXPECT_TRUE(linhas[3].startsWith("1;1;3;3;31/01/2027;31/03/2027;33,34;33,34;1;")) << linhas[3].toStdString();
  // Instalment code 4 of header 2, with a balance of 0,00 and situation 3: the import paid it. The
  // replication below uses these two codes.
  EXPECT_TRUE(linhas[4].startsWith("1;2;4;1;05/01/2027;05/01/2027;80,00;0,00;3;")) << linhas[4].toStdString();
  s = rodar({"--run", "TnKuxDPConsultaContaPagar", "pDataInicial=01/01/2027", "pDataFinal=31/03/2027",
             "pCodigoEscrit=1", "pDemonstrar=2"});
  EXPECT_EQ(s.rc, 0) << s.err.toStdString();
  EXPECT_TRUE(s.out.trimmed().endsWith(".pdf")) << s.out.toStdString();
  s = rodar({"--run", "TnKuxDPConsultaFluxoCaixa", "pDataInicial=01/01/2027", "pDataFinal=31/03/2027",
             "pOrigemLctoCaixaCh=2", "pCodigoEscrit=1", "pCodigoConta=4"});
  EXPECT_EQ(s.rc, 0) << s.err.toStdString();
  EXPECT_TRUE(s.out.contains("Fluxo de Caixa Previsto.pdf")) << s.out.toStdString();
  // The last line printed is the path of the PDF, so the file itself is checked and not just its
  // name.
  EXPECT_TRUE(QFile::exists(s.out.trimmed().split('\n').last()));

  // The one-instalment bill over April to June: three copies.
  s = rodar({"--run", "TnKuxDPReplicarContaPagar", "pCodigoEscrit=1", "pCodigoPagarCab=2", "pCODIGOPAGAR=4",
             "pDataEmissaoContaPagar=05/01/2027", "pDataVencimentoContaPagar=05/01/2027", "pPeriodoInicial=04/2027",
             "pPeriodoFinal=06/2027"});
  EXPECT_EQ(s.rc, 0) << s.err.toStdString();
  // April, May and June, both ends included.
  EXPECT_TRUE(s.out.contains("3 conta(s) a pagar criada(s) com sucesso")) << s.out.toStdString();
}

}  // namespace
