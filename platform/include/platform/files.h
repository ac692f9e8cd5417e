#pragma once
// Whole-file text reading and writing in the encodings peers expect, the
// temporary folder, file helpers and a CSV reader. Paths are joined with
// QDir, never with a hard-wired "\".
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

namespace Nutilarquivo {

// Writes the text as Windows-1252. Without `substituir`, an existing file is
// left alone and the call raises platform::Error.
void GravarArquivo(const QString& texto, const QString& arquivo, bool substituir = true);
// Writes the text as UTF-8 without a byte-order mark, replacing the file.
void SalvarArquivoComoUTF8(const QString& texto, const QString& arquivo);
// The largest file read whole (64 MiB): a larger one, or a device or pipe
// that gives more (/dev/zero), is refused before it fills the memory.
inline constexpr qint64 TamanhoMaximoLeitura = qint64(64) * 1024 * 1024;
// The bytes of a file, regular or not, of at most `limite` bytes; a missing,
// unreadable or larger file raises platform::Error naming it (and the limit).
QByteArray LerBytes(const QString& arquivo, qint64 limite = TamanhoMaximoLeitura);
// Reads a whole text file: UTF-8 when it starts with a byte-order mark or is
// valid UTF-8 with non-ASCII characters, Windows-1252 otherwise; a file
// part UTF-8 and part not raises (Nutil::ConferirCodificacaoUnica). A missing
// file raises when `exigir`, otherwise gives "". Bounded as LerBytes.
QString LerArquivo(const QString& arquivo, bool exigir = true);
// Bytes read from a file as LerArquivo reads them.
QString TextoDosBytes(const QByteArray& bytes);

// Like the Windows call: false when it fails or, with `falharSeExistir`, when
// the destination exists.
bool CopyFile(const QString& origem, const QString& destino, bool falharSeExistir);
// Size in bytes; -1 when the file does not exist.
qint64 FileSize(const QString& arquivo);
// Full paths of the files of `pasta` whose names match `mascara` ("*.csv"),
// letter case ignored, sorted by name.
QStringList FindFileInDir(const QString& pasta, const QString& mascara = QStringLiteral("*"), bool subpastas = false);

// Joins path pieces, taking "\" and "/" in them as separators ("NFSe\IPM\"
// and the like), and gives the path in this system's form.
QString JuntarCaminho(const QString& pasta, const QString& parte);
QString JuntarCaminho(const QStringList& partes);
// pasta + prefixo + "yymmddhhnnsszzz" of the clock + "." + extensao.
QString NomeComCarimbo(const QString& pasta, const QString& prefixo, const QString& extensao);

}  // namespace Nutilarquivo

namespace Nutil {
// The user's temporary folder of the system, under the data folder; created.
QString PegarDirTemp();
// The finance integration log: the setting "ArquivoIntegracaoFinKux", else
// "IntegracaoFinKux.log" in the data folder. Processes that renumber or move
// finance rows append their lines to it.
QString ArquivoIntegracaoFinKux();
}  // namespace Nutil

namespace Nutilcsv {

// Rows of a CSV text: fields split by the separator, double quotes around a
// field that holds separators, quotes ("" inside) or line breaks; rows end
// at CR LF or LF. Blank lines are skipped. A field of more than
// TamanhoMaximoCampo characters is refused with its line.
class ReaderCsvRow {
 public:
  static constexpr qsizetype TamanhoMaximoCampo = 1024 * 1024;

  explicit ReaderCsvRow(const QString& texto, QChar separador = u';');
  // The file read as LerArquivo reads it.
  static ReaderCsvRow fromFile(const QString& arquivo, QChar separador = u';');

  // The next row into `campos`; false at the end. Raises platform::Error on
  // a quote left open.
  bool next(QStringList& campos);
  // Line number where the last row returned began (1-based).
  int linha() const { return FLinhaDaLinha; }
  QList<QStringList> todas();

 private:
  QString FTexto;
  QChar FSeparador;
  qsizetype FPos = 0;
  int FLinha = 1;
  int FLinhaDaLinha = 0;
};

}  // namespace Nutilcsv

}  // namespace platform
