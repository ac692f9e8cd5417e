/*
 * Stores the total and partial progress of a running task as plain position, maximum and text
 * fields and reports each change to listeners. Positions are held between 0 and the maximum, and
 * state is written before Avisar runs, so listeners read current values. The display mode is
 * separate from the counts: hiding the frame leaves them untouched.
 */
#include <platform/progress.h>

#include <platform/dataset.h>

#include <algorithm>

namespace platform {

void TnFraProgresso::ConfigurarProgressoTotal(int total, const QString& texto) {
  ConfigurarProgressoTotal(0, total, texto);
}

void TnFraProgresso::ConfigurarProgressoTotal(const Dataset& dataset, const QString& texto) {
  ConfigurarProgressoTotal(0, dataset.active() ? dataset.recordCount() : 0, texto);
}

void TnFraProgresso::ConfigurarProgressoTotal(int posicao, int total, const QString& texto) {
  // A negative total becomes 0 before it serves as the upper bound; std::clamp needs a bound that
  // is not below 0.
  FTotalMaximo = std::max(total, 0);
  FTotalPosicao = std::clamp(posicao, 0, FTotalMaximo);
  FTotalTexto = texto;
  Avisar(Evento::Configurado);
}

void TnFraProgresso::IncProgressoTotal(const QString& texto) {
  // A count that was too small must not push the bar past its end.
  if (FTotalPosicao < FTotalMaximo) ++FTotalPosicao;
  // An empty text keeps the previous one, so a caller can advance the bar without repeating its
  // caption.
  if (!texto.isEmpty()) FTotalTexto = texto;
  Avisar(Evento::Avancou);
}

void TnFraProgresso::SetProgressoTotal(int posicao) {
  FTotalPosicao = std::clamp(posicao, 0, FTotalMaximo);
  Avisar(Evento::Avancou);
}

void TnFraProgresso::SetTextoTotal(const QString& texto) {
  FTotalTexto = texto;
  Avisar(Evento::Texto);
}

void TnFraProgresso::ConfigurarProgressoParcial(int total, const QString& texto) {
  FParcialMaximo = std::max(total, 0);
  FParcialPosicao = 0;
  FParcialTexto = texto;
  Avisar(Evento::Configurado);
}

void TnFraProgresso::IncProgressoParcial(const QString& texto) {
  if (FParcialPosicao < FParcialMaximo) ++FParcialPosicao;
  if (!texto.isEmpty()) FParcialTexto = texto;
  Avisar(Evento::Avancou);
}

void TnFraProgresso::SetProgressoParcial(int posicao) {
  FParcialPosicao = std::clamp(posicao, 0, FParcialMaximo);
  Avisar(Evento::Avancou);
}

void TnFraProgresso::SetTextoParcial(const QString& texto) {
  FParcialTexto = texto;
  Avisar(Evento::Texto);
}

void TnFraProgresso::ConfigurarProgressos(int total, const QString& textoTotal, int parcial,
                                          const QString& textoParcial) {
  // Each call sends its own Configurado event, so a listener sees the new total while the partial
  // bar still has its old values.
  ConfigurarProgressoTotal(total, textoTotal);
  ConfigurarProgressoParcial(parcial, textoParcial);
}

void TnFraProgresso::MostrarSimples(QObject*) {
  FModo = npvSimples;
  Avisar(Evento::Mostrado);
}

void TnFraProgresso::MostrarMultiplo(QObject*) {
  FModo = npvMultiplo;
  Avisar(Evento::Mostrado);
}

void TnFraProgresso::MostrarTexto(const QString& texto) {
  // Text sent to a hidden frame switches it to the simple mode; a frame in multiple mode stays as
  // it is.
  if (FModo == npvOculto) FModo = npvSimples;
  FTotalTexto = texto;
  Avisar(Evento::Texto);
}

void TnFraProgresso::Mostrar() {
  if (FModo == npvOculto) FModo = npvSimples;
  Avisar(Evento::Mostrado);
}

void TnFraProgresso::Ocultar() {
  FModo = npvOculto;
  Avisar(Evento::Ocultado);
}

void TnFraProgresso::Cancelar() {
  FCancelado = true;
  Avisar(Evento::Cancelado);
}

QString TnFraProgresso::linhaTotal() const {
  if (FTotalMaximo <= 0) return FTotalTexto;
  return QStringLiteral("%1 %2/%3").arg(FTotalTexto).arg(FTotalPosicao).arg(FTotalMaximo).trimmed();
}

int TnFraProgresso::addListener(Listener listener) {
  // Ids come from a counter that only grows, so removing one listener does not change the id
  // another holds.
  const int id = FProximoListener++;
  FListeners.emplace_back(id, std::move(listener));
  return id;
}

void TnFraProgresso::removeListener(int id) {
  std::erase_if(FListeners, [id](const auto& p) { return p.first == id; });
}

void TnFraProgresso::Avisar(Evento e) const {
  // The copy keeps the loop valid when a listener registers or removes others; a listener added
  // now is first called at the next event.
  const auto listeners = FListeners;
  for (const auto& [id, l] : listeners) l(*this, e);
}

std::unique_ptr<TnFraProgresso> CriarProgresso(QObject*) { return std::make_unique<TnFraProgresso>(); }

}  // namespace platform
