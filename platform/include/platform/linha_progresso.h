#pragma once
// Headless progress on standard error: the line a process's progress frame
// or an import's row count gives, written so that it never floods a log.
#include <platform/progress.h>

#include <QString>

class QTextStream;

namespace platform {

// Progress as text on a stream (standard error, headless). To a terminal the
// line is redrawn in place and ended with a newline by Terminar. To a file
// or pipe a line is written only when its text changes and at most about
// once a second (the installed Clock decides), and Terminar writes the last
// one if it is still pending, so a log gets neither a flood nor a stale end.
class TnLinhaProgresso {
 public:
  enum class Destino { Detectar, Terminal, Arquivo };
  static constexpr int IntervaloMs = 1000;

  // Detectar: a terminal when the stream writes to a file descriptor that isatty.
  explicit TnLinhaProgresso(QTextStream& saida, Destino destino = Destino::Detectar);
  ~TnLinhaProgresso();
  TnLinhaProgresso(const TnLinhaProgresso&) = delete;
  TnLinhaProgresso& operator=(const TnLinhaProgresso&) = delete;

  void Mostrar(const QString& texto);
  // An import's count, "N de M linha(s) processada(s)…": for a file of more
  // than 300 rows, each time the count passes a multiple of 500 and at the end.
  void MostrarLinhas(int feitas, int total);
  // Follows a process's progress frame (its total line) until Terminar.
  void Acompanhar(TnFraProgresso& progresso);
  // Clears a line drawn on a terminal so that other text can be written; the
  // next Mostrar draws it again.
  void Apagar();
  // The last text written out (pending one in a file, newline on a terminal).
  void Terminar();
  bool terminal() const { return FTerminal; }

 private:
  void Escrever(const QString& texto);

  QTextStream& FSaida;
  bool FTerminal;
  QString FUltimo;   // the last text given
  QString FEscrito;  // the last text written (a file) or drawn (a terminal)
  bool FDesenhada = false;
  qint64 FEscritoEm = 0;  // msecs since epoch of the last line written to a file
  bool FAlgumEscrito = false;
  TnFraProgresso* FAcompanhado = nullptr;
  int FListener = 0;
  int FLinhasMostradas = 0;
};

}  // namespace platform
