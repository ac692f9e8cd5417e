/*
 * Holds the state of a total and a partial progress bar and tells listeners about each change.
 * Contador keeps position, maximum and text for one bar, and the frame's methods change it first
 * and call Avisar afterwards, so a listener reads the new state. TnProgressoPadrao drives a frame
 * through a simple start, step and finish sequence.
 */
#include <platform/progress.h>
#include <platform/progresso_padrao.h>

#include <platform/dataset.h>

#include <algorithm>

namespace platform {

void TnFraProgresso::ConfigurarProgressoTotal(int total, const QString& texto) {
  ConfigurarProgressoTotal(0, total, texto);
}

void TnFraProgresso::ConfigurarProgressoTotal(const Dataset& dataset, const QString& texto) {
  // A closed dataset counts as zero records, which leaves a bar without a maximum.
  ConfigurarProgressoTotal(0, dataset.active() ? dataset.recordCount() : 0, texto);
}

void TnFraProgresso::Contador::Configurar(int inicio, int total, const QString& t) {
  // The maximum is fixed before the position, because the clamp depends on it: a start of 12 with
  // a total of 10 becomes 10, and a total of -1 gives 0 for both.
  maximo = std::max(total, 0);
  posicao = std::clamp(inicio, 0, maximo);
  texto = t;
}

void TnFraProgresso::Contador::Incrementar(const QString& t) {
  // A count that was too small must not push the bar past its end.
  if (posicao < maximo) ++posicao;
  if (!t.isEmpty()) texto = t;
}

void TnFraProgresso::Contador::Posicionar(int p) { posicao = std::clamp(p, 0, maximo); }

void TnFraProgresso::ConfigurarProgressoTotal(int posicao, int total, const QString& texto) {
  FTotal.Configurar(posicao, total, texto);
  Avisar(Evento::Configurado);
}

void TnFraProgresso::IncProgressoTotal(const QString& texto) {
  FTotal.Incrementar(texto);
  Avisar(Evento::Avancou);
}

void TnFraProgresso::SetProgressoTotal(int posicao) {
  FTotal.Posicionar(posicao);
  Avisar(Evento::Avancou);
}

void TnFraProgresso::SetTextoTotal(const QString& texto) {
  FTotal.texto = texto;
  Avisar(Evento::Texto);
}

void TnFraProgresso::ConfigurarProgressoParcial(int total, const QString& texto) {
  FParcial.Configurar(0, total, texto);
  Avisar(Evento::Configurado);
}

void TnFraProgresso::IncProgressoParcial(const QString& texto) {
  FParcial.Incrementar(texto);
  Avisar(Evento::Avancou);
}

void TnFraProgresso::ConfigurarProgressos(int total, const QString& textoTotal, int parcial,
                                          const QString& textoParcial) {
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
  if (FModo == npvOculto) FModo = npvSimples;
  FTotal.texto = texto;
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
  // Only raises the flag and tells the listeners; the work goes on until its own code looks at the
  // flag.
  FCancelado = true;
  Avisar(Evento::Cancelado);
}

QString TnFraProgresso::linhaTotal() const {
  // Without a maximum there is no count to show. Otherwise "Notas" at 3 of 10 gives "Notas 3/10",
  // and trimmed removes the leading space when the text is empty.
  if (FTotal.maximo <= 0) return FTotal.texto;
  return QStringLiteral("%1 %2/%3").arg(FTotal.texto).arg(FTotal.posicao).arg(FTotal.maximo).trimmed();
}

int TnFraProgresso::addListener(Listener listener) {
  const int id = FProximoListener++;
  FListeners.emplace_back(id, std::move(listener));
  return id;
}

void TnFraProgresso::removeListener(int id) {
  std::erase_if(FListeners, [id](const auto& p) { return p.first == id; });
}

void TnFraProgresso::Avisar(Evento e) const {
  // Iterates over a copy, since a listener may add or remove listeners while it runs. One removed
  // during the round is still called in that round.
  const auto listeners = FListeners;
  for (const auto& [id, l] : listeners) l(*this, e);
}

TnProgressoPadrao::~TnProgressoPadrao() {
  // An object destroyed halfway, by an exception for instance, still hides the frame.
  if (FAtivo) Finalizar();
}

void TnProgressoPadrao::Iniciar(const QString& texto, int total) {
  FFrame.ConfigurarProgressoTotal(total, texto);
  FFrame.MostrarSimples();
  FAtivo = true;
}

void TnProgressoPadrao::Texto(const QString& texto, int linha) {
  // Lines above the first go to the partial bar, which keeps its maximum but starts again from 0.
  if (linha <= 1)
    FFrame.SetTextoTotal(texto);
  else
    FFrame.ConfigurarProgressoParcial(FFrame.parcialMaximo(), texto);
}

void TnProgressoPadrao::Passo(const QString& texto) { FFrame.IncProgressoTotal(texto); }

void TnProgressoPadrao::Finalizar() {
  FAtivo = false;
  FFrame.Ocultar();
}

std::unique_ptr<TnFraProgresso> CriarProgresso(QObject*) { return std::make_unique<TnFraProgresso>(); }

}  // namespace platform
