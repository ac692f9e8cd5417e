#include <platform/clock.h>
#include <platform/linha_progresso.h>

#include <QFile>
#include <QTextStream>

#include <unistd.h>

namespace platform {

static bool escreveEmTerminal(QTextStream& s) {
  const auto* arquivo = qobject_cast<QFile*>(s.device());
  return arquivo && arquivo->handle() >= 0 && isatty(arquivo->handle());
}

TnLinhaProgresso::TnLinhaProgresso(QTextStream& saida, Destino destino)
    : FSaida(saida),
      FTerminal(destino == Destino::Terminal || (destino == Destino::Detectar && escreveEmTerminal(saida))) {}

TnLinhaProgresso::~TnLinhaProgresso() { Terminar(); }

void TnLinhaProgresso::Acompanhar(TnFraProgresso& progresso) {
  FAcompanhado = &progresso;
  FListener = progresso.addListener([this](const TnFraProgresso& p, TnFraProgresso::Evento ev) {
    if (ev == TnFraProgresso::Evento::Avancou || ev == TnFraProgresso::Evento::Texto) Mostrar(p.linhaTotal());
  });
}

void TnLinhaProgresso::Escrever(const QString& texto) {
  if (FTerminal) {
    // Back to the line's start, the text, and the rest of the old text cleared.
    FSaida << '\r' << texto << "\x1b[K";
    FDesenhada = true;
  } else {
    FSaida << texto << '\n';
    FEscritoEm = Clock::current().now().toMSecsSinceEpoch();
    FAlgumEscrito = true;
  }
  FEscrito = texto;
  FSaida.flush();
}

void TnLinhaProgresso::Mostrar(const QString& texto) {
  if (texto.isEmpty()) return;
  FUltimo = texto;
  if (FTerminal) {
    if (!FDesenhada || texto != FEscrito) Escrever(texto);
    return;
  }
  if (FAlgumEscrito && texto == FEscrito) return;
  if (FAlgumEscrito && Clock::current().now().toMSecsSinceEpoch() - FEscritoEm < IntervaloMs) return;
  Escrever(texto);
}

void TnLinhaProgresso::Apagar() {
  if (!FTerminal || !FDesenhada) return;
  FSaida << "\r\x1b[K";
  FSaida.flush();
  FDesenhada = false;
}

void TnLinhaProgresso::MostrarLinhas(int feitas, int total) {
  if (total <= 300) return;
  if (feitas / 500 == FLinhasMostradas / 500 && feitas < total) return;
  FLinhasMostradas = feitas;
  Mostrar(QStringLiteral("%1 de %2 linha(s) processada(s)…").arg(feitas).arg(total));
}

void TnLinhaProgresso::Terminar() {
  if (FAcompanhado) {
    FAcompanhado->removeListener(FListener);
    FAcompanhado = nullptr;
  }
  if (FUltimo.isEmpty()) return;
  if (FTerminal) {
    if (!FDesenhada) Escrever(FUltimo);
    FSaida << '\n';
    FSaida.flush();
    FDesenhada = false;
  } else if (!FAlgumEscrito || FUltimo != FEscrito) {
    Escrever(FUltimo);
  }
  FUltimo.clear();
}

}  // namespace platform
