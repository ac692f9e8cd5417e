#pragma once
// The program headless for the provider suites: the test libraries loaded
// beside it, the office's certificate installed and the loopback fake that
// stands for every service; a run on the database of its system.
// A test that includes it defines ZULI_EXE and LIBS_DIR and links
// PkgConfig::HTTPLIB and OpenSSL.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "nfse_fake.h"
#include "programa_sem_tela.h"

namespace zuli::provedores_teste {

// The NFS-e a service returns for the demo office's RPS of those numbers
// (series 1): 700 and the RPS's number, its verification code after it.
inline std::string Comps(std::initializer_list<const char*> numeros = {"1", "2"}) {
  std::string comps;
  for (const char* n : numeros)
    comps += std::string("<CompNfse><Nfse><InfNfse><Numero>700") + n + "</Numero><CodigoVerificacao>VER" + n +
             "</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00</DataEmissao><IdentificacaoRps><Numero>" + n +
             "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
  return comps;
}

template <class Base = ::testing::Test>
class ProgramaProvedores : public Base {
 protected:
  // For the suite's SetUpTestSuite; `banco`, what the databases' names start
  // with; a suite whose systems call nothing goes with no fake nor certificate.
  static void Abrir(const QList<QPair<QString, QString>>& bibliotecas, const QString& banco = QStringLiteral("s"),
                    bool chamaServicos = true) {
    FBanco = banco;
    FPrograma = new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, bibliotecas);
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    if (!chamaServicos) return;
    FFake = new platform::test::FakeNfse;
    FPrograma->instalarCertificadoNfse();
  }
  static void TearDownTestSuite() {
    delete FFake;
    FFake = nullptr;
    delete FPrograma;
    FPrograma = nullptr;
  }
  // The fake (without one, a port nobody answers) and the system the test
  // libraries give the program's next run.
  static void Apontar(int sistema) {
    FPrograma->ambiente("ZULI_TESTE_URL", FFake ? FFake->url("") : QStringLiteral("https://127.0.0.1:9"));
    FPrograma->ambiente("ZULI_TESTE_SISTEMA", QString::number(sistema));
  }
  static platform::test::Saida Rodar(int sistema, const QStringList& args) {
    Apontar(sistema);
    return FPrograma->rodar(QStringLiteral("%1%2.fdb").arg(FBanco).arg(sistema), args);
  }
  // The generator's run over the demo office's invoices `inicio` to `fim` of batch 7.
  static QStringList Gerar(const QString& pasta, int inicio = 1, int fim = 2) {
    return {"--run",
            "TZuliDPGerarArqRPSBase",
            "pCodigoEscrit=1",
            "pSerieNF=1",
            QStringLiteral("pNumNotaInicio=%1").arg(inicio),
            QStringLiteral("pNumNotaFinal=%1").arg(fim),
            "pLote=7",
            "pPath=" + pasta,
            "--office",
            "1"};
  }
  // No file under the folder holds the certificate's password.
  static void SemSegredos(const QString& pasta) {
    for (QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
      QFile f(it.next());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      EXPECT_FALSE(f.readAll().contains(nfse_teste::kSenhaPfx.toUtf8())) << f.fileName().toStdString();
    }
  }
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline platform::test::FakeNfse* FFake = nullptr;
  static inline QString FBanco;
};

}  // namespace zuli::provedores_teste
