#include <platform/arquivo_seguro.h>
#include <platform/error.h>
#include <platform/files.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>
#include <qtprint.h>

using namespace platform;

namespace {

class ArquivoSeguroTest : public ::testing::Test {
 protected:
  QTemporaryDir FPasta{QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("seguro-XXXXXX")};
  void TearDown() override { ArquivoSeguro::RestaurarDesvio(); }

  QString Caminho(const QString& nome) const { return FPasta.filePath(nome); }
  static QByteArray Bytes(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
  }
  QStringList Arquivos() const { return QDir(FPasta.path()).entryList(QDir::Files | QDir::Hidden); }
  // Three writes: a header, a line and a trailer, the way every file writer
  // of the program writes records.
  static void GravarTres(const QString& destino) {
    ArquivoSeguro f(destino);
    f.Escrever("cabecalho\r\n");
    QTextStream s(&f);
    s << "detalhe\r\n";
    s.flush();
    f.Escrever("trailer\r\n");
    f.Concluir();
  }
};

TEST_F(ArquivoSeguroTest, WritesWholeAndReplacesTheOldFile) {
  const QString alvo = Caminho("sub/remessa.rem");
  ArquivoSeguro::Gravar(alvo, "antigo");
  GravarTres(alvo);
  EXPECT_EQ(Bytes(alvo), QByteArray("cabecalho\r\ndetalhe\r\ntrailer\r\n"));
  EXPECT_EQ(QDir(FPasta.filePath("sub")).entryList(QDir::Files | QDir::Hidden), QStringList{"remessa.rem"});
}

// Failing at the first write, at the last and at the close: the old file
// stays byte for byte, nothing is left beside it, and the error names the file
// and the reason.
TEST_F(ArquivoSeguroTest, AFailedWriteOrCloseKeepsTheOldFile) {
  const QString alvo = Caminho("remessa.rem");
  ArquivoSeguro::DesviarParaTeste(0);
  GravarTres(alvo);
  const int total = ArquivoSeguro::EscritasDesdeODesvio();
  ASSERT_EQ(total, 3);
  for (const int falha : {1, total, int(ArquivoSeguro::FalharNoFechamento)}) {
    SCOPED_TRACE(falha);
    ArquivoSeguro::Gravar(alvo, "antigo");
    ArquivoSeguro::DesviarParaTeste(falha);
    try {
      GravarTres(alvo);
      ADD_FAILURE() << "gravou";
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(QDir::toNativeSeparators(alvo))) << e.mensagem().toStdString();
      EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Não há espaço livre no dispositivo")))
          << e.mensagem().toStdString();
    }
    ArquivoSeguro::RestaurarDesvio();
    EXPECT_EQ(Bytes(alvo), QByteArray("antigo"));
    EXPECT_EQ(Arquivos(), QStringList{"remessa.rem"});
  }
}

TEST_F(ArquivoSeguroTest, ANewFileThatFailsLeavesNoFileAndAnUnconcludedOneNothing) {
  const QString alvo = Caminho("novo.txt");
  ArquivoSeguro::DesviarParaTeste(1);
  EXPECT_THROW(ArquivoSeguro::Gravar(alvo, "x"), Error);
  ArquivoSeguro::RestaurarDesvio();
  EXPECT_FALSE(QFile::exists(alvo));
  {
    ArquivoSeguro f(alvo);
    f.Escrever("metade");
  }  // left without Concluir, as when the caller raised midway
  EXPECT_FALSE(QFile::exists(alvo));
  EXPECT_TRUE(Arquivos().isEmpty()) << Arquivos().join(",").toStdString();
}

TEST_F(ArquivoSeguroTest, AFolderThatCannotBeMadeIsNamed) {
  ArquivoSeguro::Gravar(Caminho("arquivo"), "x");
  try {
    ArquivoSeguro::Gravar(Caminho("arquivo/dentro.txt"), "y");
    ADD_FAILURE() << "gravou";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("dentro.txt")) << e.mensagem().toStdString();
  }
  // The texts the program writes through the file helpers take the same road.
  ArquivoSeguro::DesviarParaTeste(1);
  EXPECT_THROW(Nutilarquivo::GravarArquivo(QStringLiteral("novo"), Caminho("arquivo")), Error);
  ArquivoSeguro::RestaurarDesvio();
  EXPECT_EQ(Bytes(Caminho("arquivo")), QByteArray("x"));
}

// A real full disk, where the test may mount a small file system.
TEST_F(ArquivoSeguroTest, ARealFullDiskKeepsTheOldFile) {
  const QString ponto = Caminho("pequeno");
  QDir().mkpath(ponto);
  if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", ponto}) != 0)
    GTEST_SKIP() << "sem permissão para montar um sistema de arquivos pequeno";
  struct Desmontar {
    QString ponto;
    ~Desmontar() { QProcess::execute("umount", {ponto}); }
  } desmontar{ponto};
  const QString alvo = ponto + "/remessa.rem";
  ArquivoSeguro::Gravar(alvo, "antigo");
  EXPECT_THROW(ArquivoSeguro::Gravar(alvo, QByteArray(256 * 1024, 'x')), Error);
  EXPECT_EQ(Bytes(alvo), QByteArray("antigo"));
  EXPECT_EQ(QDir(ponto).entryList(QDir::Files | QDir::Hidden), QStringList{"remessa.rem"});
  // A disk already full and a file smaller than any buffer: still refused.
  {
    QFile enche(ponto + "/enche");
    ASSERT_TRUE(enche.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray bloco(4096, 'z');
    while (enche.write(bloco) == bloco.size()) {
    }
  }
  EXPECT_THROW(ArquivoSeguro::Gravar(alvo, QByteArray(300, 'y')), Error);
  EXPECT_EQ(Bytes(alvo), QByteArray("antigo"));
  QFile::remove(ponto + "/enche");
}

}  // namespace
