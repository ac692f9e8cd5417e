#pragma once
// Progress of a run as a headless model: a total and a partial counter with
// their texts, and the user's cancel flag. The progress window and the
// program runner follow it through listeners.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace platform {

class Dataset;

// How a process shows its progress.
enum TnProgressoVisivel { npvOculto = 0, npvMultiplo = 1, npvSimples = 2 };

class TnFraProgresso {
 public:
  enum class Evento { Configurado, Avancou, Texto, Mostrado, Ocultado, Cancelado };
  using Listener = std::function<void(const TnFraProgresso&, Evento)>;

  void ConfigurarProgressoTotal(int total, const QString& texto = {});
  // (position, total, text): the form that starts from a known position.
  void ConfigurarProgressoTotal(int posicao, int total, const QString& texto);
  // One step per row the dataset shows.
  void ConfigurarProgressoTotal(const Dataset& dataset, const QString& texto);
  void IncProgressoTotal(const QString& texto = {});
  void SetProgressoTotal(int posicao);
  void SetTextoTotal(const QString& texto);
  void ConfigurarProgressoParcial(int total, const QString& texto = {});
  void IncProgressoParcial(const QString& texto = {});
  // Both counters at once: total first, then partial.
  void ConfigurarProgressos(int total, const QString& textoTotal, int parcial, const QString& textoParcial);

  // `sobre` is the form a caller shows the frame over; the frame has no
  // window of its own here, so it goes unused.
  void MostrarSimples(QObject* sobre = nullptr);
  void MostrarMultiplo(QObject* sobre = nullptr);
  void MostrarTexto(const QString& texto);
  void Mostrar();
  void Ocultar();

  // The "Cancelar" button; processes test Cancelado() between steps.
  void Cancelar();
  void LimparCancelamento() { FCancelado = false; }
  bool Cancelado() const { return FCancelado; }

  int totalPosicao() const { return FTotal.posicao; }
  int totalMaximo() const { return FTotal.maximo; }
  const QString& totalTexto() const { return FTotal.texto; }
  int parcialPosicao() const { return FParcial.posicao; }
  int parcialMaximo() const { return FParcial.maximo; }
  const QString& parcialTexto() const { return FParcial.texto; }
  bool visivel() const { return FModo != npvOculto; }
  TnProgressoVisivel modo() const { return FModo; }
  // "Texto 3/10" for plain output.
  QString linhaTotal() const;

  int addListener(Listener listener);
  void removeListener(int id);

 private:
  // One bar: its position never passes its end.
  struct Contador {
    int posicao = 0;
    int maximo = 0;
    QString texto;
    void Configurar(int inicio, int total, const QString& t);
    void Incrementar(const QString& t);
    void Posicionar(int p);
  };

  void Avisar(Evento e) const;

  Contador FTotal;
  Contador FParcial;
  TnProgressoVisivel FModo = npvOculto;
  bool FCancelado = false;
  std::vector<std::pair<int, Listener>> FListeners;
  int FProximoListener = 1;
};

// A progress frame the caller owns; `owner` is the form it belongs to, if any.
std::unique_ptr<TnFraProgresso> CriarProgresso(QObject* owner = nullptr);

}  // namespace platform
