// The program headless over a copy of the fixture's database: the
// reconciliation prints its links writing nothing, saves them when answered,
// refuses a bad file naming its line; the descriptions process and the rule
// registers' import.
#include "fixture_conciliacao.h"

#include "../../../platform/finance/tests/programa_modelo.h"

#include <platform/session.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::test::Saida;

// Runs in one test work on the same copied database, so what one run saves is seen by the next;
// another test starts from its own copy.
class SemTela : public ConciliacaoTeste {
 protected:
  // The order matters: the base class sets up the connection, the administrator is created if
  // there are no users yet, and only then is the database copied, so the copy includes what was
  // written before.
  void SetUp() override {
    ConciliacaoTeste::SetUp();
    if (!platform::Session::temUsuarios()) platform::Session::criarPrimeiroAdministrador("admin", "s");
    FPrograma.copiarBanco(*FConexao, "conciliacao.fdb");
  }
  Saida rodar(const QStringList& args) {
    FPrograma.produto(2);
    return FPrograma.rodar(QStringList{"--module", "51"} + args);
  }
  // Returns a plain argument list, so that a test can append further switches such as --answer to
  // it.
  QStringList conciliar(const QString& arquivo) {
    return {"--run",          "TnKuxDPConciliacaoBancaria", "pCodigoEscrit=1", "pCodigoPessoaFin=7", "pContaBco=1",
            "pTipoArquivo=2", "pCaminhoArq=" + arquivo};
  }
  ProgramaModelo FPrograma{ZULI_EXE};
};

TEST_F(SemTela, ConciliacaoListaGravaQuandoRespondidaERecusaArquivoRuim) {
  // No --answer is given, so the links are only listed and the run still ends with 0.
  Saida s = rodar(conciliar(FArquivo));
  ASSERT_EQ(s.rc, 0) << s.err.toStdString() << s.out.toStdString();
  EXPECT_TRUE(
      s.out.contains("Ligação: caixa 1 \"DEPÓSITO Depósito do cliente\" 1.500,00 = extrato \"DEPOSITO EM "
                     "DINHEIRO\" 1.500,00"))
      << s.out.toStdString();
  EXPECT_TRUE(s.out.contains("(contrapartida 13 Aluguel)"));
  EXPECT_TRUE(s.out.contains("Extrato em aberto: 08/12/2026 C 300,00 \"TED\""));
  EXPECT_TRUE(s.out.contains("Nada gravado"));
  // The same arguments with the question answered: the run saves, and then prints no list of
  // links.
  s = rodar(conciliar(FArquivo) << "--answer"
                                << "Sim");
  ASSERT_EQ(s.rc, 0) << s.err.toStdString() << s.out.toStdString();
  EXPECT_TRUE(s.out.contains("Conciliação realizada com sucesso!"));
  EXPECT_FALSE(s.out.contains("Ligação:")) << s.out.toStdString();
  EXPECT_TRUE(s.out.contains("foi gerada com sucesso a partir da conciliação!"));
  // The file is read a third time without an answer. No link is listed, because the second run has
  // already saved them.
  s = rodar(conciliar(FArquivo));
  EXPECT_FALSE(s.out.contains("Ligação:")) << s.out.toStdString();
  // The value "12,3x" can't be read as a number, so the run has to end with 1 and name the line
  // and the text.
  s = rodar(conciliar(gravar("ruim.ofx", extratos::ofxSgml(extratos::trnSgml("20261202", "12,3x", "A", "1")))));
  EXPECT_EQ(s.rc, 1);
  // Both streams are joined, so the test doesn't depend on which one carries the message.
  EXPECT_TRUE((s.out + s.err).contains("linha 19: valor \"12,3x\" inválido")) << (s.out + s.err).toStdString();
}

TEST_F(SemTela, DescricoesERegrasImportadas) {
  Saida s = rodar(
      {"--run", "TnKuxDPBuscarDadosCadastraisExtrato", "pTipoArquivo=2", "pCaminhoArq=" + FArquivo, "--answer", "Sim"});
  ASSERT_EQ(s.rc, 0) << s.err.toStdString() << s.out.toStdString();
  EXPECT_TRUE(s.out.contains("Descrição: TARIFA BANCARIA")) << s.out.toStdString() << s.err.toStdString();
  EXPECT_TRUE(s.out.contains("Descrições bancárias salvas com sucesso!"));
  QFile csv(FDir.filePath("regras.csv"));
  ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write(
      "CODIGOCOMPLEMENTO;TIPOCONCILIACAO;CODIGOHISTCTB;COMPLHISTCTB;CODIGOCONTACPART;TIPOCHEQUE;STATUSCHEQUE\n"
      "3;2;2;x;13;0;\n4;2;2;x;2;0;\n");
  // Closing flushes the file before the other process reads it.
  csv.close();
  s = rodar({"--import", "TnKuxDMKUXCBCOMPLEMENTO", FDir.filePath("regras.csv")});
  EXPECT_TRUE((s.out + s.err).contains("Linha 3:")) << (s.out + s.err).toStdString();
  // The refused line doesn't undo the good one: rule 3 stays and rule 4 is absent from the export.
  s = rodar({"--export", "TnKuxDMKUXCBCOMPLEMENTO"});
  EXPECT_EQ(s.out.count('\n'), 4) << s.out.toStdString();  // heading, the two rules and the one imported
}

}  // namespace
