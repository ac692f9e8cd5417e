/*
 * Reads and writes whole files, finds and joins paths, and splits CSV text into rows. Writes and
 * copies go through ArquivoSeguro, while text reads go through LerBytes, which caps the size, and
 * then TextoDosBytes, which picks the encoding. ReaderCsvRow::fromFile follows that same read path
 * before any row is parsed. Most failures are thrown as Error, but CopyFile and FileSize report
 * theirs in the return value.
 */
#include <platform/arquivo_seguro.h>
#include <platform/clock.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/settings.h>
#include <platform/text.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace platform {

// Used for error texts only; the paths themselves are built with forward slashes.
static QString nativo(const QString& caminho) { return QDir::toNativeSeparators(caminho); }

static void gravarBytes(const QByteArray& bytes, const QString& arquivo) { ArquivoSeguro::Gravar(arquivo, bytes); }

namespace Nutilarquivo {

void GravarArquivo(const QString& texto, const QString& arquivo, bool substituir) {
  if (!substituir && QFileInfo::exists(arquivo))
    throw Error(QStringLiteral("O arquivo \"%1\" já existe.").arg(nativo(arquivo)));
  gravarBytes(toCp1252(texto), arquivo);
}

// No byte order mark is written, and an existing file is not checked for. TextoDosBytes later
// recognizes the result by its valid UTF-8.
void SalvarArquivoComoUTF8(const QString& texto, const QString& arquivo) { gravarBytes(texto.toUtf8(), arquivo); }

static bool ehUtf8Valido(const QByteArray& bytes) {
  QStringDecoder dec(QStringDecoder::Utf8);
  // decode() returns a lazy object, and turning it into a QString is what runs the decoder.
  // Without this variable hasError() would have nothing to report.
  const QString s = dec.decode(bytes);
  return !dec.hasError();
}

static QString tamanhoLegivel(qint64 bytes) {
  // Whole mebibytes are shown as such: 2097152 gives "2 MiB", 1500 gives "1500 bytes".
  return bytes % (1024 * 1024) == 0 ? QStringLiteral("%1 MiB").arg(bytes / (1024 * 1024))
                                    : QStringLiteral("%1 bytes").arg(bytes);
}

QByteArray LerBytes(const QString& arquivo, qint64 limite) {
  QFile f(arquivo);
  if (!f.exists()) throw Error(QStringLiteral("O arquivo \"%1\" não existe.").arg(nativo(arquivo)));
  const auto grandeDemais = [&] {
    return Error(QStringLiteral("O arquivo \"%1\" passa do limite de %2 para leitura.")
                     .arg(nativo(arquivo), tamanhoLegivel(limite)));
  };
  // A regular file says its size; a device or a pipe is read up to the limit.
  const QFileInfo info(arquivo);
  // Refuses a large file before opening it. The limit itself is allowed; only a size above it is
  // refused.
  if (info.isFile() && info.size() > limite) throw grandeDemais();
  // Unbuffered because the loop below already reads in blocks of 64 KiB.
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    throw Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(nativo(arquivo), f.errorString()));
  QByteArray bytes;
  bytes.reserve(info.isFile() ? info.size() : 0);
  char bloco[65536];
  for (;;) {
    const qint64 lidos = f.read(bloco, sizeof bloco);
    if (lidos < 0)
      throw Error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(nativo(arquivo), f.errorString()));
    if (lidos == 0) break;
    // Checked again while reading, since a device has no size to ask for and a file may grow
    // meanwhile. The test comes before the append, so the buffer does not pass the limit.
    if (bytes.size() + lidos > limite) throw grandeDemais();
    bytes.append(bloco, lidos);
  }
  return bytes;
}

QString LerArquivo(const QString& arquivo, bool exigir) {
  // Only a missing file is excused; one that exists and cannot be read still throws.
  if (!exigir && !QFile::exists(arquivo)) return QString();
  return TextoDosBytes(LerBytes(arquivo));
}

QString TextoDosBytes(const QByteArray& bytes) {
  // Part UTF-8 and part not is refused, never read wholly as Windows-1252.
  Nutil::ConferirCodificacaoUnica(bytes);
  // The mark settles the encoding, and its three bytes are dropped from the text.
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
  // UTF-8 is tried before Windows-1252, because nearly any bytes can pass for the latter: C3 A3 is
  // read as "ã", not as "Ã£". Plain ASCII is the same in both and skips the test.
  if (!ascii && ehUtf8Valido(bytes)) return QString::fromUtf8(bytes);
  return fromCp1252(bytes);
}

bool CopyFile(const QString& origem, const QString& destino, bool falharSeExistir) {
  if (!QFileInfo(origem).isFile()) return false;
  if (falharSeExistir && QFileInfo::exists(destino)) return false;
  try {
    ArquivoSeguro::Copiar(origem, destino);
  } catch (const Error&) {
    return false;
  }
  return true;
}

qint64 FileSize(const QString& arquivo) {
  const QFileInfo fi(arquivo);
  // -1 stands for a missing path or a folder, so 0 means an empty file.
  return fi.isFile() ? fi.size() : -1;
}

QStringList FindFileInDir(const QString& pasta, const QString& mascara, bool subpastas) {
  QStringList out;
  QDirIterator it(pasta, {mascara}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  subpastas ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) out << it.next();
  // The iterator promises no order, so sorting keeps the result steady from one file system to
  // another.
  std::sort(out.begin(), out.end(),
            [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
  return out;
}

QString JuntarCaminho(const QStringList& partes) {
  QString caminho;
  for (qsizetype i = 0; i < partes.size(); ++i) {
    QString p = partes[i];
    p.replace(u'\\', u'/');
    // The first part keeps its leading slash, as it may be a root.
    if (i == 0)
      caminho = p;
    else
      caminho = caminho.isEmpty() ? p : QDir(caminho).filePath(p.startsWith(u'/') ? p.mid(1) : p);
  }
  // Later parts lose one leading slash, since filePath() would return an absolute part alone and
  // drop the folder: "/dados", "\xml", "a.txt" gives "/dados/xml/a.txt". cleanPath also resolves
  // ".." and doubled slashes.
  return QDir::cleanPath(caminho);
}

QString JuntarCaminho(const QString& pasta, const QString& parte) { return JuntarCaminho(QStringList{pasta, parte}); }

QString NomeComCarimbo(const QString& pasta, const QString& prefixo, const QString& extensao) {
  // The dot is added here, so the extension is passed without one.
  return JuntarCaminho(pasta, prefixo + Nutil::CarimboDeTempo() + u'.' + extensao);
}

}  // namespace Nutilarquivo

namespace Nutil {

QString PegarDirTemp() {
  const QString pasta = QDir(Settings::current().dataFolder()).filePath(QStringLiteral("temp"));
  if (!QDir().mkpath(pasta)) throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(nativo(pasta)));
  // Applied on each call, so a folder that already existed is narrowed to its owner too. The
  // execute bit is what lets the owner enter it.
  QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return pasta;
}

QString ArquivoIntegracaoFinKux() {
  const QString configurado = Settings::current().value(QStringLiteral("ArquivoIntegracaoFinKux")).toString().trimmed();
  // A configured path is returned as written, without joining it to the data folder; blanks alone
  // count as not configured.
  if (!configurado.isEmpty()) return configurado;
  return QDir(Settings::current().dataFolder()).filePath(QStringLiteral("IntegracaoFinKux.log"));
}

}  // namespace Nutil

namespace Nutilcsv {

ReaderCsvRow::ReaderCsvRow(const QString& texto, QChar separador) : FTexto(texto), FSeparador(separador) {
  // Skips a byte order mark, which would otherwise become part of the first field.
  if (FTexto.startsWith(QChar(0xFEFF))) FPos = 1;
}

ReaderCsvRow ReaderCsvRow::fromFile(const QString& arquivo, QChar separador) {
  return ReaderCsvRow(Nutilarquivo::LerArquivo(arquivo), separador);
}

// Continues from FPos and FLinha, which live between calls. When it returns false the list is
// empty.
bool ReaderCsvRow::next(QStringList& campos) {
  campos.clear();
  const qsizetype n = FTexto.size();
  // Read through the const pointer: the text stays shared with whoever read the file.
  const QChar* t = FTexto.constData();
  // Blank lines carry no row. A line ends with LF, CR LF or a CR alone (old
  // Mac files), each counted once.
  while (FPos < n && (t[FPos] == u'\n' || t[FPos] == u'\r')) {
    // In CR LF only the LF is counted.
    if (t[FPos] == u'\n' || FPos + 1 >= n || t[FPos + 1] != u'\n') ++FLinha;
    ++FPos;
  }
  if (FPos >= n) return false;
  // Kept apart because FLinha moves on inside a quoted field, while errors name the line where the
  // row began.
  FLinhaDaLinha = FLinha;
  // A field's characters go in by runs, up to the next one that means something.
  const auto juntar = [&](QString& campo, qsizetype de, qsizetype ate) {
    campo.append(t + de, ate - de);
    if (campo.size() > TamanhoMaximoCampo)
      throw Error(QStringLiteral("Arquivo CSV com um campo de mais de %1 caracteres no registro da linha %2.")
                      .arg(TamanhoMaximoCampo)
                      .arg(FLinhaDaLinha));
  };
  QString campo;
  bool entreAspas = false;
  while (FPos < n) {
    if (entreAspas) {
      qsizetype fim = FPos;
      // Inside quotes separators and line ends are plain text, though line ends still count for
      // FLinha.
      for (; fim < n && t[fim] != u'"'; ++fim)
        if (t[fim] == u'\n' || (t[fim] == u'\r' && (fim + 1 >= n || t[fim + 1] != u'\n'))) ++FLinha;
      juntar(campo, FPos, fim);
      FPos = fim;
      // The text ended before the closing quote; entreAspas stays true and the check after the
      // loop throws.
      if (FPos >= n) break;
      ++FPos;  // the quote
      // A doubled quote stands for one: "a""b" in the file becomes a"b.
      if (FPos < n && t[FPos] == u'"') {
        juntar(campo, FPos, FPos + 1);
        ++FPos;
      } else {
        entreAspas = false;
      }
      continue;
    }
    const QChar c = t[FPos];
    // A quote opens a quoted field only at its start.
    if (c == u'"' && campo.isEmpty()) {
      ++FPos;
      entreAspas = true;
    } else if (c == FSeparador) {
      ++FPos;
      campos << campo;
      campo.clear();
    } else if (c == u'\r' && FPos + 1 < n && t[FPos + 1] == u'\n') {
      // The row ends on the next pass, at the LF, so the line is counted once.
      ++FPos;  // the LF ends the row
    } else if (c == u'\n' || c == u'\r') {
      ++FPos;
      ++FLinha;
      break;
    } else {
      // Up to the separator or the line's end; a quote inside a field is its own.
      qsizetype fim = FPos + 1;
      while (fim < n && t[fim] != FSeparador && t[fim] != u'\n' && t[fim] != u'\r') ++fim;
      // The run holds at least the current character, so each pass moves forward.
      juntar(campo, FPos, fim);
      FPos = fim;
    }
  }
  if (entreAspas)
    throw Error(QStringLiteral("Arquivo CSV com aspas não fechadas no registro da linha %1.").arg(FLinhaDaLinha));
  // The last field has no separator after it and is added here. With ";" as separator, "a;b;"
  // gives three fields, the last one empty.
  campos << campo;
  return true;
}

// Starts at the current position, so rows already taken by next() are not included.
QList<QStringList> ReaderCsvRow::todas() {
  QList<QStringList> linhas;
  QStringList campos;
  while (next(campos)) linhas << campos;
  return linhas;
}

}  // namespace Nutilcsv

}  // namespace platform
