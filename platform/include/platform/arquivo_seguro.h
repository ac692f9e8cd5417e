#pragma once
// The one way the program writes a file: bytes go to a file beside the
// target; every write and the close are checked; the data is flushed to the
// disk and only then renamed over the target. Until Concluir succeeds the
// target keeps what it held (or stays absent), so a full disk or a failed
// device never leaves half a file or an empty one where a good one stood.
// Callers move counters and commit transactions only after Concluir.
#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QPair>
#include <QSaveFile>
#include <QString>

#include <functional>

namespace platform {

class ArquivoSeguro : public QIODevice {
 public:
  // Opens the file aside (creating the target's folder); raises
  // platform::Error naming the file when it cannot.
  explicit ArquivoSeguro(const QString& destino);
  // Not concluded: the file aside is dropped, the target left as it was.
  ~ArquivoSeguro() override;

  const QString& Destino() const { return FDestino; }
  // Writes all the bytes or raises platform::Error with the reason.
  void Escrever(const QByteArray& bytes);
  // Hands what is buffered to the system and checks it, so that a caller of
  // several files finds a full disk before any of them takes its name.
  void Descarregar();
  // Checks that every write went whole, flushes, closes and puts the file
  // in place; raises platform::Error (the target untouched) when any failed.
  void Concluir();
  bool Concluido() const { return FConcluido; }
  // The bytes written so far.
  qint64 Escritos() const { return FEscritos; }
  // The first failure seen by a write through the device, empty if none.
  const QString& Falha() const { return FFalha; }

  // One whole file: opened, written and concluded.
  static void Gravar(const QString& destino, const QByteArray& bytes);
  // Several files that stand together (a batch and its signed copy): all
  // written aside and handed to the system before any takes its name. On a
  // failure raises platform::Error and, when asked, names the file in `falhou`.
  static void GravarTodos(const QList<QPair<QString, QByteArray>>& arquivos, QString* falhou = nullptr);
  // A copy of a regular file, made the same way.
  static void Copiar(const QString& origem, const QString& destino);

  // Tests: the writes of every ArquivoSeguro are counted from this call on;
  // `aEscrita` > 0 makes that write fail as a full disk does, 0 none, and
  // FalharNoFechamento the close. EscritasDesdeODesvio tells how many writes
  // were counted, so a test can fail the last one of a run it measured.
  static constexpr int FalharNoFechamento = -1;
  static void DesviarParaTeste(int aEscrita);
  static void RestaurarDesvio();
  static int EscritasDesdeODesvio();

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* dados, qint64 tamanho) override;

 private:
  [[noreturn]] void Falhar(const QString& motivo);
  QString FDestino;
  QSaveFile FArquivo;
  QString FFalha;
  bool FConcluido = false;
  qint64 FEscritos = 0;
};

}  // namespace platform
