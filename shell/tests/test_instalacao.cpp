// The program as a clerk's machine gets it: installed by `cmake --install`
// into a fresh prefix, nothing else copied, and run from another folder;
// and the Debian package CPack makes of the same installation.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Saida {
  int rc = -1;
  QString out, err;
  QByteArray bytes;  // standard output as written (QString::fromUtf8 drops a byte-order mark)
  std::string texto() const { return (out + err).toStdString(); }
};

Saida Rodar(const QString& programa, const QStringList& args, const QString& pasta,
            const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment(), int esperaMs = 240000) {
  QProcess p;
  p.setProcessEnvironment(ambiente);
  p.setWorkingDirectory(pasta);
  p.start(programa, args);
  if (!p.waitForFinished(esperaMs)) {
    p.kill();
    p.waitForFinished(5000);
    return {-1, {}, QStringLiteral("não terminou: ") + programa + u' ' + args.join(u' ')};
  }
  const QByteArray bytes = p.readAllStandardOutput();
  return {p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode(), QString::fromUtf8(bytes),
          QString::fromUtf8(p.readAllStandardError()), bytes};
}

// The README's command that begins so, its continuation lines joined, split
// into words (it holds no quotes).
QStringList ComandoDoReadme(const QString& inicio) {
  QFile md(README_MD);
  if (!md.open(QIODevice::ReadOnly)) return {};
  QString comando;
  for (const QString& linha : QString::fromUtf8(md.readAll()).split(u'\n')) {
    const QString t = linha.trimmed();
    if (comando.isEmpty() && !(linha.startsWith(QLatin1String("    ")) && t.startsWith(inicio))) continue;
    if (!t.endsWith(u'\\')) return (comando + t).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    comando += t.chopped(1) + u' ';
  }
  return {};
}

// Every file under a folder, by its path inside it.
QStringList Arquivos(const QString& raiz) {
  QStringList lista;
  QDirIterator it(raiz, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) lista << QDir(raiz).relativeFilePath(it.next());
  lista.sort();
  return lista;
}

TEST(Instalacao, OProgramaInstaladoRodaDeOutraPastaEOPacoteLevaOMesmo) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QDir dir(tmp.path());
  const QString prefixo = dir.filePath("prefixo");
  const Saida instalar = Rodar("cmake", {"--install", ZULI_BUILD_DIR, "--prefix", prefixo}, tmp.path(),
                               QProcessEnvironment::systemEnvironment());
  ASSERT_EQ(instalar.rc, 0) << instalar.texto();

  // The program, its libraries and its documents; no test, no test library,
  // nothing of the build's folder.
  const QStringList instalados = Arquivos(prefixo);
  for (const char* esperado : {"bin/Zuli", "bin/zuli", "lib/zuli/libplatform.so", "lib/zuli/libplatform_gui.so",
                               "lib/zuli/libfinmodel.so", "lib/zuli/libKuxPk.so", "lib/zuli/libKuxPkPb.so",
                               "lib/zuli/libSuitePk.so", "lib/zuli/libZuliPk.so", "lib/zuli/libZuliPkDevExpress.so",
                               "lib/zuli/libZuliPkPb.so", "share/doc/zuli/README.md", "share/doc/zuli/options.md"})
    EXPECT_TRUE(instalados.contains(esperado)) << esperado << "\n" << instalados.join('\n').toStdString();
  for (const QString& arquivo : instalados) {
    EXPECT_FALSE(arquivo.contains("Teste") || arquivo.contains("_test") || arquivo.contains("compartilhada"))
        << arquivo.toStdString();
  }
  for (const QString& binario : {QString("bin/Zuli"), QString("lib/zuli/libZuliPk.so")}) {
    const Saida elf = Rodar("readelf", {"-d", QDir(prefixo).filePath(binario)}, tmp.path());
    EXPECT_FALSE(elf.out.contains(ZULI_BUILD_DIR)) << binario.toStdString() << elf.texto();
  }

  // From another folder, as the README's tour runs: its settings and its
  // default database there.
  const QString pasta = dir.filePath("escritorio");
  ASSERT_TRUE(QDir().mkpath(pasta));
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  e.insert("ZULI_SETTINGS", QDir(pasta).filePath("zuli.ini"));
  e.insert("XDG_DATA_HOME", pasta);
  e.insert("ZULI_REPORT_DIR", pasta);
  e.insert("ZULI_ADMIN_PASSWORD", "s");
  e.insert("ZULI_PASSWORD", "s");
  const QDir bin(QDir(prefixo).filePath("bin"));
  const Saida demo = Rodar(bin.filePath("zuli"), {"--demo"}, pasta, e);
  ASSERT_EQ(demo.rc, 0) << demo.texto();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("zuli/zuli.fdb")));

  const QStringList faturar = ComandoDoReadme("Zuli --run TZuliDPGerarNotaFiscal");
  ASSERT_GT(faturar.size(), 3);
  const Saida faturamento = Rodar(bin.filePath(faturar.first()), faturar.mid(1), pasta, e);
  ASSERT_EQ(faturamento.rc, 0) << faturamento.texto();
  EXPECT_TRUE(faturamento.out.contains("Foram geradas 5 nota(s)")) << faturamento.texto();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Nota Fiscal de Serviço - Escritório 1 - 2026-12.pdf")));

  // An export: UTF-8 behind its byte-order mark, the accents of the demo's texts whole.
  const Saida exportacao = Rodar(bin.filePath("zuli"), {"--export", "TnKuxDMKUXContaPagarCab"}, pasta, e);
  ASSERT_EQ(exportacao.rc, 0) << exportacao.texto();
  EXPECT_TRUE(
      exportacao.bytes.startsWith("\xEF\xBB\xBF"
                                  "CODIGOESCRIT;"))
      << exportacao.texto();
  EXPECT_TRUE(exportacao.out.contains("Material de escritório à vista")) << exportacao.texto();

  // The package: the same files under /usr, and the runtime packages it needs.
  const QString pacotes = dir.filePath("pacote");
  const Saida cpack = Rodar("cpack", {"--config", QDir(ZULI_BUILD_DIR).filePath("CPackConfig.cmake"), "-B", pacotes},
                            tmp.path(), QProcessEnvironment::systemEnvironment());
  ASSERT_EQ(cpack.rc, 0) << cpack.texto();
  const QStringList debs = QDir(pacotes).entryList({"zuli_*.deb"}, QDir::Files);
  ASSERT_EQ(debs.size(), 1) << cpack.texto();
  const QString deb = QDir(pacotes).filePath(debs.first());
  const QString extraido = dir.filePath("extraido");
  ASSERT_EQ(Rodar("dpkg-deb", {"-x", deb, extraido}, tmp.path()).rc, 0);
  EXPECT_EQ(Arquivos(QDir(extraido).filePath("usr")), instalados);
  const Saida campos = Rodar("dpkg-deb", {"-f", deb, "Package", "Depends"}, tmp.path());
  EXPECT_TRUE(campos.out.contains("Package: zuli")) << campos.texto();
  for (const char* dependencia :
       {"firebird3.0-server-core", "libqt6sql6-ibase", "libfbclient2", "libqt6widgets6", "libcurl4"})
    EXPECT_TRUE(campos.out.contains(dependencia)) << dependencia << "\n" << campos.texto();
}

}  // namespace
