// The three queries run by the program headless: each writes what its print
// button prints into ZULI_REPORT_DIR and names the file; refusals exit 1.
#include "fixture_saldos.h"

#include "../../../platform/finance/tests/programa_modelo.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using platform::test::Saida;

// Each test runs the real program as a separate process on a copied database, then judges it by
// exit code, output streams and the files left in the report folder.
class SaldosSemTela : public SaldosTeste {
 protected:
  void SetUp() override {
    SaldosTeste::SetUp();
    // The program gets a copy: the test's own file stays open here.
    FConfig = FConexao->settings();
    // The base SetUp comes first, since the copy is made through the connection this class
    // inherits.
    FPrograma.copiarBanco(*FConexao, "saldos.fdb");
  }

  // The first argument is the process class to run; the rest are its parameters as name=value.
  Saida rodar(const QStringList& args) { return FPrograma.rodar(QStringList{"--module", "51", "--run"} + args); }

  // The text of the PDF named on a line of the output.
  QString pdf(const QString& out) {
    // The first line ending in .pdf wins. It has to start with the report folder, which shows the
    // program wrote where it was told to.
    for (const QString& linha : out.split('\n'))
      if (linha.endsWith(".pdf")) {
        EXPECT_TRUE(linha.startsWith(FPrograma.relatorios())) << linha.toStdString();
        QProcess p;
        // The final dash sends the text to standard output, and -layout keeps the columns in
        // place. The pdftotext program must be on the machine's path.
        p.start("pdftotext", {"-layout", linha, "-"});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
      }
    // This records a failure without stopping the test; the empty text returned then makes the
    // caller's searches fail as well.
    ADD_FAILURE() << "no PDF in: " << out.toStdString();
    return {};
  }

  ProgramaModelo FPrograma{ZULI_EXE};
  platform::ConnectionSettings FConfig;
};

TEST_F(SaldosSemTela, EachQueryWritesItsPrintAndNamesTheFile) {
  struct Caso {
    QStringList args;
    QStringList noPdf;  // in the PDF, in this order
    QString naSaida;    // on standard output too
  };
  // A text in the second list must match the PDF to the letter, with its thousands point, decimal
  // comma and D or C suffix.
  const Caso casos[] = {
      {{"TnKuxDPConsultaConta", "pDataInicial=01/12/2026", "pDataFinal=31/12/2026", "pContaContabil=3",
        "pOrigemDados=9", "pCodigoEscrit=1"},
       {"Razão de Contas Contábeis", "Período: 01/12/2026 a 31/12/2026", "Conta: 3 - 1.01.001 - Caixa",
        "Saldo Anterior...", "Recebimento NF 10", "300,00D", "Pagamento Aluguel dez", "120,00C", "180,00D",
        "Sem histórico", "40,00D"},
       {}},
      {{"TnKuxDPGerarSaldoContaIndividual", "pQuebra=2", "pCODIGOESCRIT=1", "pDataInicial=01/12/2026",
        "pDataFinal=31/12/2026", "pGerarSaldoAnterior=1", "pClassifConta=1.01"},
       {"Saldo Individual de Contas", "1.01 - Disponível", "1.550,00", "1.700,00", "1.01.001 - Caixa", "1.040,00"},
       {}},
      {{"TnKuxDPListaPlanoConta", "pTipoFiltro=1", "pTextoFiltro=caixa", "pCodigoEscrit=1"},
       {"Plano de Contas", "Ativo", "1.01", "Disponível", "1.01.001", "Caixa"},
       "pResult=3"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args.first().toStdString());
    const Saida s = rodar(c.args);
    ASSERT_EQ(s.rc, 0) << s.err.toStdString() << s.out.toStdString();
    const QString texto = pdf(s.out);
    // Each search starts where the previous text was found, which checks order as well as
    // presence. A missing text leaves the position alone, so those after it are still looked for.
    qsizetype desde = 0;
    for (const QString& t : c.noPdf) {
      const qsizetype em = texto.indexOf(t, desde);
      EXPECT_GE(em, 0) << t.toStdString() << "\n" << texto.toStdString();
      if (em >= 0) desde = em;
    }
    if (!c.naSaida.isEmpty()) EXPECT_TRUE(s.out.contains(c.naSaida)) << s.out.toStdString();
  }
}

TEST_F(SaldosSemTela, RefusalsExitOneWithTheirTextAndWriteNothing) {
  struct Caso {
    QStringList args;
    QString erro;
  };
  // The expected text is a whole message or just the name of the refused parameter. 31/02/2026,
  // for one, is no calendar day, so the answer has to name pDataInicial.
  const Caso casos[] = {
      {{"TnKuxDPGerarSaldoContaIndividual", "pQuebra=1", "pDataInicial=02/12/2026", "pDataFinal=01/12/2026"},
       "Data inicial informada é maior que data final, verifique!"},
      {{"TnKuxDPConsultaConta", "pDataInicial=02/12/2026", "pDataFinal=01/12/2026"},
       "Data inicial informada é maior que data final, verifique!"},
      {{"TnKuxDPConsultaConta", "pDataInicial=01/12/2026"}, "Data Final"},
      {{"TnKuxDPConsultaConta", "pDataInicial=31/02/2026", "pDataFinal=01/12/2026"}, "pDataInicial"},
      {{"TnKuxDPConsultaConta", "pDataInicial=01/12/2026", "pDataFinal=31/12/2026", "pContaContabil=3;x'"},
       "pContaContabil"},
      {{"TnKuxDPGerarSaldoContaIndividual", "pQuebra=1", "pOrigemLctoCaixa=1) or (1=1"}, "pOrigemLctoCaixa"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Saida s = rodar(c.args);
    EXPECT_EQ(s.rc, 1) << s.out.toStdString();
    // The refusal may come on either stream, so both are searched.
    EXPECT_TRUE(s.err.contains(c.erro) || s.out.contains(c.erro)) << s.err.toStdString() << s.out.toStdString();
  }
  // Checked once after the whole loop: a file left by any of the refused runs fails here.
  EXPECT_TRUE(QDir(FPrograma.relatorios()).entryList(QDir::Files).isEmpty());
}

}  // namespace
