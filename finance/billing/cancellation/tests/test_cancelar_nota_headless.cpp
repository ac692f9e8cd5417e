// The cancellation through the program's --run: the NFS-e phase's files in
// the folder named and printed, a bad selection and a missing folder refused
// with exit 1 and nothing changed.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"

namespace {

using Resultado = platform::test::Saida;

// Drives the built program as a separate process. The tests share one instance of it and one
// database file, so what a run changes is seen by the runs after it.
class CancelamentoHeadless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FPrograma = new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR,
                                                    {{CANCELAMENTO_TESTE_LIB, "libZzCancelamentoTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    // Fills canc.fdb before the first test, including the office and the invoices that the test
    // library adds as a demo step.
    const Resultado demo = rodar({"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.out.toStdString() << demo.err.toStdString();
  }
  // Deleting a null pointer does nothing, so this also holds when the setup got nowhere.
  static void TearDownTestSuite() { delete FPrograma; }

  static Resultado rodar(const QStringList& args) { return FPrograma->rodar("canc.fdb", args); }
  // Builds the command line for December and series T; the caller adds the parameters that vary.
  // They go before --office, next to the other name=value pairs, and "Sim" is given as the answer
  // to questions.
  static QStringList cancelar(const QStringList& extra) {
    return QStringList{"--run",
                       "TZuliDPCancelarExcluirNotaFiscal",
                       "pCodigoEscrit=1",
                       "pDataInicial=01/12/2026",
                       "pDataFinal=31/12/2026",
                       "pSerieNS=T"} +
           extra + QStringList{"--office", "1", "--period", "01/12/2026-31/12/2026", "--answer", "Sim"};
  }
  // Exports the complement table in a run of its own and keeps the lines of office 1, series T.
  // The text serves as a snapshot for the refusals and later as the proof of the new statuses.
  static QString complementos() {
    QStringList linhas;
    for (const QString& l : rodar({"--export", "TZuliDMSERVICONOTACOMPLEM"}).out.split(u'\n'))
      if (l.startsWith("1;T;")) linhas << l;
    return linhas.join(u'\n');
  }

  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
};

TEST_F(CancelamentoHeadless, RefusalsExitOneAndTheNfsePhaseNamesItsFiles) {
  const QString antes = complementos();
  // The first case has a folder but a malformed number, the second good numbers but no folder, so
  // each fails for one reason.
  for (const QStringList& ruim : {QStringList{"pNumeroNS=4-5x", "pOperacao=3", "pPathRetornoNFSe=/tmp"},
                                  QStringList{"pNumeroNS=4-5", "pOperacao=3"}}) {
    const Resultado r = rodar(cancelar(ruim));
    EXPECT_EQ(r.rc, 1) << (r.out + r.err).toStdString();
    // Three arguments mark the case with the malformed number; with two it is the folder that must
    // be named.
    EXPECT_TRUE((r.out + r.err).contains(ruim.size() == 3 ? "pNumeroNS" : "pPathRetornoNFSe"))
        << (r.out + r.err).toStdString();
  }
  EXPECT_EQ(complementos(), antes);

  const QString saida = FPrograma->caminho("nfse");
  QDir().mkpath(saida);
  const Resultado r = rodar(cancelar({"pNumeroNS=4-5", "pOperacao=3", "pPathRetornoNFSe=" + saida}));
  const QString tudo = r.out + r.err;
  EXPECT_EQ(r.rc, 0) << tudo.toStdString();
  EXPECT_TRUE(tudo.contains("2 Notas Fiscais canceladas!")) << tudo.toStdString();
  // Both count as successful here, although invoice 5 was merely requested; the difference shows
  // in the statuses below.
  EXPECT_TRUE(tudo.contains("2 NFSe cancelada(s) com sucesso.")) << tudo.toStdString();
  EXPECT_TRUE(tudo.contains("ATENÇÃO: O cancelamento definitivo"));
  // The files are named by NFS-e number, which the test library forms from the invoice: 4 gives
  // 9004.
  for (const char* arquivo : {"Cancelar_Nfse_9004.txt", "Cancelar_Nfse_9005.txt"}) {
    const QString caminho = QDir(saida).filePath(QString::fromLatin1(arquivo));
    EXPECT_TRUE(QFile::exists(caminho)) << arquivo;
    EXPECT_TRUE(tudo.contains("Arquivo gravado: " + caminho)) << arquivo;
  }
  // Invoice 5 was only requested: it waits for the municipality's inspector.
  const QStringList depois = complementos().split(u'\n');
  ASSERT_EQ(depois.size(), 2) << complementos().toStdString();
  // Invoice 4 went from status 1 to 2 and invoice 5 from 1 to 3, while the verification code V1
  // stays as it was inserted.
  EXPECT_TRUE(depois[0].contains(";2;V1;")) << depois[0].toStdString();
  EXPECT_TRUE(depois[1].contains(";3;V1;")) << depois[1].toStdString();
}

}  // namespace
