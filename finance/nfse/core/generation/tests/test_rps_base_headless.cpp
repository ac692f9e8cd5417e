// The batch front end through the program's --run: a generate-only run of
// the demo office signs its batch and names each file; an office without an
// NFS-e system, or several certificates and none chosen, exit 1.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"

#include "nfse_pki.h"

namespace {

using Resultado = platform::test::Saida;

class FrenteHeadless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FPrograma =
        new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{PROVEDOR_TESTE_LIB, "libZzRpsProvedorTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    // The office's certificate: the only one of the folder the settings name.
    FCertificados = FPrograma->caminho("certificados");
    QDir().mkpath(FCertificados);
    ASSERT_TRUE(QFile::copy(nfse_teste::pki().clientePfx(), FCertificados + "/cliente.p12"));
    QSettings s(FPrograma->caminho("zuli.ini"), QSettings::IniFormat);
    s.setValue("NfseCertificadosPasta", FCertificados);
    s.setValue("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
    s.setValue("NfseSenhaCertificado_outro.p12", nfse_teste::kSenhaPfx);
    s.sync();
    ASSERT_EQ(rodar({"--demo"}).rc, 0);
  }
  static void TearDownTestSuite() { delete FPrograma; }

  static Resultado rodar(const QStringList& args) { return FPrograma->rodar("rps.fdb", args); }
  static QStringList parametros(const QString& pasta, const QString& escritorio, const QString& lote) {
    return {"--run",
            "TZuliDPGerarArqRPSBase",
            "pCodigoEscrit=" + escritorio,
            "pSerieNF=1",
            "pNumNotaInicio=1",
            "pNumNotaFinal=5",
            "pLote=" + lote,
            "pPath=" + pasta,
            "pObservacao=Lote de teste",
            "pEnviarLoteWebService=0",
            "--office",
            "1"};
  }

  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline QString FCertificados;
};

TEST_F(FrenteHeadless, AGenerateOnlyRunSignsTheBatchAndNamesItsFiles) {
  const QString saida = FPrograma->caminho("lotes");
  QDir().mkpath(saida);
  const Resultado r = rodar(parametros(saida, "1", "7"));
  ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
  const QString lote = QDir(saida).filePath("Lote_RPS_7.xml");
  const QString assinado = QDir(saida).filePath("Lote_RPS_7_assinado.xml");
  EXPECT_TRUE(QFile::exists(lote));
  EXPECT_TRUE(r.out.contains(QDir::toNativeSeparators(lote))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(QDir::toNativeSeparators(assinado))) << r.out.toStdString();
  QFile f(assinado);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("<SignatureValue>"));
}

TEST_F(FrenteHeadless, RefusalsExitOneWithTheirLine) {
  const QString saida = FPrograma->caminho("recusas");
  QDir().mkpath(saida);
  // An office the demo does not have: its municipality has no NFS-e system.
  const Resultado semSistema = rodar(parametros(saida, "999", "1"));
  EXPECT_EQ(semSistema.rc, 1) << semSistema.out.toStdString() << semSistema.err.toStdString();
  EXPECT_TRUE(
      semSistema.out.contains("[Erro] O sistema de NFS-e para o município da empresa não encontra-se "
                              "configurado."))
      << semSistema.out.toStdString();
  EXPECT_TRUE(QDir(saida).entryList(QDir::Files).isEmpty());

  // Two certificates and no setting naming one: the platform refuses to guess.
  ASSERT_TRUE(QFile::copy(nfse_teste::pki().clientePfx(), FCertificados + "/outro.p12"));
  const Resultado doisCertificados = rodar(parametros(saida, "1", "8"));
  QFile::remove(FCertificados + "/outro.p12");
  EXPECT_EQ(doisCertificados.rc, 1) << doisCertificados.out.toStdString();
  EXPECT_TRUE((doisCertificados.out + doisCertificados.err).contains("NfseCertificado"))
      << doisCertificados.out.toStdString() << doisCertificados.err.toStdString();
  EXPECT_FALSE(QFile::exists(QDir(saida).filePath("Lote_RPS_8_assinado.xml")));
}

}  // namespace
