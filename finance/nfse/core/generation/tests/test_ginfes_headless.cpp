// The demo office's NFS-e road through the program: --demo, the README's
// billing command, then "Gerar RPS NFSe" generating only: the Ginfes batch
// and its signed copy, valid and verified by the xmlsec library; the text
// layout of system 85 through the same command.
#include <platform/files.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "programa_sem_tela.h"

#include "nfse_pki.h"

namespace {

const QString NsEnvio = "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd";

using Resultado = platform::test::Saida;

// The demo quotes its currencies on the first of the month and today, so the
// billing runs on today's date over the current month.
QString Dia(const QDate& d) { return d.toString("dd/MM/yyyy"); }
QString Hoje() { return Dia(QDate::currentDate()); }
// The first and last day of the current month, the last found by going one month ahead and one day
// back, so that short months and leap years come out right: 01/02/2024-29/02/2024. The dates use
// slashes, so the hyphen can be used to split them again.
QString Periodo() {
  const QDate hoje = QDate::currentDate();
  const QDate inicio(hoje.year(), hoje.month(), 1);
  return Dia(inicio) + "-" + Dia(inicio.addMonths(1).addDays(-1));
}

// One program folder and one database serve the whole suite. Settings and data changed by a test
// stay for the next one unless the test puts them back.
class GinfesHeadless : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FPrograma = new platform::test::ProgramaSemTela(ZULI_EXE);
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    // Set before the first run, since each run is a separate process that has to find the schemas
    // through the settings.
    configurar("NfseSchemasPasta", ZULI_XSD_DIR);
    ASSERT_EQ(rodar({"--demo"}).rc, 0);
    // The notes are billed once here, after the demo data exists, and the tests only generate
    // files from them.
    const Resultado faturamento =
        rodar({"--run", "TZuliDPGerarNotaFiscal", "pCodigoEscrit=1", "pDataInicial=" + Periodo().section('-', 0, 0),
               "pDataFinal=" + Periodo().section('-', 1, 1), "pDataBase=" + Hoje(), "pDataEmissao=" + Hoje(),
               "pSerie=A", "pNumeroInicialNota=1", "pFormaPgto=2", "pDesconsidDataVcto=0", "--office", "1", "--period",
               Periodo(), "--answer", "1"});
    ASSERT_EQ(faturamento.rc, 0) << faturamento.out.toStdString() << faturamento.err.toStdString();
    // The default range of gerar, 1 to 5, relies on this count and on the first note having number
    // 1.
    ASSERT_TRUE(faturamento.out.contains("Foram geradas 5 nota(s)")) << faturamento.out.toStdString();
  }
  static void TearDownTestSuite() { delete FPrograma; }

  static void configurar(const QString& chave, const QString& valor) { FPrograma->configurar(chave, valor); }
  // Each call runs the program against the same demo.fdb, which is how an import or a billing is
  // seen by the runs after it.
  static Resultado rodar(const QStringList& args) {
    FPrograma->ambiente("ZULI_REPORT_DIR", FPrograma->caminho("relatorios"));
    return FPrograma->rodar("demo.fdb", args);
  }
  // Creates the output folder and runs the generation with the sending turned off. The lot number
  // shows up in the file names, which the tests use to find them.
  static Resultado gerar(const QString& pasta, int lote, const char* inicio = "1", const char* fim = "5") {
    QDir().mkpath(pasta);
    return rodar({"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=A",
                  QStringLiteral("pNumNotaInicio=%1").arg(inicio), QStringLiteral("pNumNotaFinal=%1").arg(fim),
                  QStringLiteral("pLote=%1").arg(lote), "pPath=" + pasta, "pEnviarLoteWebService=0", "--office", "1",
                  "--period", Periodo()});
  }
  // The signed elements of the file, its signatures verified trusting `pem`
  // (the certificate the signature carries when empty).
  static QStringList Verifica(const QString& arquivo, QString pem) {
    // Without a given certificate, the first one found in the signature is used. A file that
    // carries none gives an empty list, which fails the comparison with "LoteRps".
    if (pem.isEmpty()) {
      const QString xml = platform::fromIso88591(platform::Nutilarquivo::LerBytes(arquivo));
      const auto m = QRegularExpression("<X509Certificate>([^<]+)</X509Certificate>").match(xml);
      if (!m.hasMatch()) return {};
      // Line breaks and spaces inside the element are removed first, since the PEM text is wrapped
      // again below.
      QString b64 = m.captured(1).simplified().remove(' ');
      QString texto = "-----BEGIN CERTIFICATE-----\n";
      // PEM bodies are written in lines of 64 characters; 1000 characters give 15 full lines and
      // one of 40.
      for (qsizetype i = 0; i < b64.size(); i += 64) texto += b64.mid(i, 64) + "\n";
      // The file stays in the program's folder, and the first test reads the subject of the
      // certificate from it, so that check must come after a call with an empty pem.
      pem = FPrograma->caminho("assinatura.pem");
      platform::Nutilarquivo::GravarArquivo(texto + "-----END CERTIFICATE-----\n", pem, true);
    }
    return platform::test::VerificarAssinaturasDoArquivo(arquivo, pem);
  }

  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
};

TEST_F(GinfesHeadless, TheDemoOfficeBuildsSignsAndKeepsItsBatchSendingNothing) {
  const QString saida = FPrograma->caminho("lotes");
  const Resultado r = gerar(saida, 1);
  ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
  // The two patterns do not overlap: in the signed copy ASSINADO stands before the lot number, so
  // "ENVIO_1_" finds only the unsigned batch.
  const QStringList lotes = QDir(saida).entryList({"GINFES_ENVIAR_LOTE_RPS_ENVIO_1_*.xml"}, QDir::Files);
  const QStringList assinados = QDir(saida).entryList({"GINFES_ENVIAR_LOTE_RPS_ENVIO_ASSINADO_1_*.xml"}, QDir::Files);
  ASSERT_EQ(lotes.size(), 1) << r.out.toStdString();
  ASSERT_EQ(assinados.size(), 1) << r.out.toStdString();
  const QString assinado = QDir(saida).filePath(assinados[0]);
  EXPECT_TRUE(r.out.contains(QDir(saida).filePath(lotes[0]))) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(assinado)) << r.out.toStdString();
  // The file is decoded as ISO-8859-1 before the validation, so accented letters arrive intact.
  const QString xml = platform::fromIso88591(platform::Nutilarquivo::LerBytes(assinado));
  EXPECT_EQ(platform::ValidarXmlSchema(xml, ZULI_XSD_DIR "/GINFES/servico_enviar_lote_rps_envio_v03.xsd")
                .join('\n')
                .toStdString(),
            "");
  // The certificate comes from the signature itself, so this shows that the signature fits the
  // content and covers LoteRps; whose certificate it is comes from the subject read below.
  EXPECT_EQ(Verifica(assinado, QString()), QStringList{"LoteRps"});
  // The demo's own test certificate signed it.
  EXPECT_TRUE(QFile::exists(FPrograma->caminho("assinatura.pem")));
  QProcess openssl;
  // If openssl cannot be started or does not finish within 30 seconds, the output lacks the
  // expected word and the check fails.
  openssl.start("openssl", {"x509", "-noout", "-subject", "-in", FPrograma->caminho("assinatura.pem")});
  openssl.waitForFinished(30000);
  EXPECT_TRUE(QString::fromUtf8(openssl.readAllStandardOutput()).contains("TESTE"));

  // A certificate of the installation's folder that the setting names signs in its place.
  const QString certificados = FPrograma->caminho("certificados");
  QDir().mkpath(certificados);
  // The copy fails if the folder is missing or the file already exists, hence the mkpath before it
  // and the fatal check.
  ASSERT_TRUE(QFile::copy(nfse_teste::pki().clientePfx(), certificados + "/cliente.p12"));
  configurar("NfseCertificadosPasta", certificados);
  // The key of this setting ends with the file name, so it has to change together with the name
  // given in NfseCertificado.
  configurar("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
  configurar("NfseCertificado", "cliente.p12");
  const QString outra = FPrograma->caminho("lotes2");
  // A second folder and lot keep the files of the first run out of the search below.
  const Resultado r2 = gerar(outra, 2);
  ASSERT_EQ(r2.rc, 0) << r2.out.toStdString() << r2.err.toStdString();
  const QStringList assinados2 = QDir(outra).entryList({"GINFES_ENVIAR_LOTE_RPS_ENVIO_ASSINADO_2_*.xml"});
  ASSERT_EQ(assinados2.size(), 1);
  // Here the test CA is passed in, so the signature has to hold against an issuer chosen by the
  // test, not against the certificate it brings along.
  EXPECT_EQ(Verifica(QDir(outra).filePath(assinados2[0]), nfse_teste::pki().caPem()), QStringList{"LoteRps"});
}

TEST_F(GinfesHeadless, TheTextLayoutOfSystem85WritesItsFileOrExitsOne) {
  const QString csv = FPrograma->caminho("municipio.csv");
  // Switches the system of municipality 8105 by importing a one-line CSV. A failed assertion
  // inside the lambda leaves only the lambda; the test itself goes on.
  const auto sistema = [&](int codigo) {
    platform::Nutilarquivo::GravarArquivo(
        QStringLiteral("SIGLAESTADO;CODIGOMUNIC;NOMEMUNIC;SISTEMANFSE\r\nSC;8105;FLORIANOPOLIS;%1\r\n").arg(codigo),
        csv, true);
    const Resultado i = rodar({"--import", "THiroDMMunicipio", csv});
    ASSERT_EQ(i.rc, 0) << i.out.toStdString() << i.err.toStdString();
  };
  sistema(85);
  const QString saida = FPrograma->caminho("texto");
  const Resultado r = gerar(saida, 3);
  // System 6 is restored before the result is checked, so a failed assertion cannot leave the
  // shared database on 85.
  sistema(6);
  ASSERT_EQ(r.rc, 0) << r.out.toStdString() << r.err.toStdString();
  const QStringList arquivos = QDir(saida).entryList(QDir::Files);
  ASSERT_EQ(arquivos.size(), 1);
  // The name is 14 digits followed directly by the lot, here 3, with no separator between them.
  EXPECT_TRUE(QRegularExpression("^envio_\\d{14}3\\.txt$").match(arquivos[0]).hasMatch()) << arquivos[0].toStdString();
  EXPECT_TRUE(r.out.contains(QDir(saida).filePath(arquivos[0]))) << r.out.toStdString();

  sistema(85);
  const QString vazia = FPrograma->caminho("texto-vazia");
  // The demo office has only notes 1 to 5, so the range 500 to 510 is empty and the program has to
  // refuse with exit code 1.
  const Resultado recusa = gerar(vazia, 3, "500", "510");
  sistema(6);
  EXPECT_EQ(recusa.rc, 1) << recusa.out.toStdString();
  EXPECT_TRUE(recusa.out.contains("Não existem notas fiscais com o número dentro da faixa informada."))
      << recusa.out.toStdString();
  // gerar created this folder beforehand, so an empty listing means that the refused run wrote no
  // file.
  EXPECT_TRUE(QDir(vazia).entryList(QDir::Files).isEmpty());
}

}  // namespace
