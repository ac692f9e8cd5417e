#include <platform/finance_model.h>

#include <algorithm>
#include <memory>

namespace platform {

void TnSujeito::Attach(TnObservador* observador) {
  if (observador && std::find(FObservadores.begin(), FObservadores.end(), observador) == FObservadores.end())
    FObservadores.push_back(observador);
}

void TnSujeito::Detach(TnObservador* observador) { std::erase(FObservadores, observador); }

void TnSujeito::Notify() {
  const auto copia = FObservadores;
  for (TnObservador* o : copia) o->Atualizar(FAssunto);
}

// One cache object for the program's life: subjects keep a pointer to it, so
// "destroying" it only empties it and hides it from Instancia().
static TListaCds& cache() {
  static TListaCds c;
  return c;
}
static bool& existe() {
  static bool e = false;
  return e;
}

TListaCds* TListaCds::Instancia() { return existe() ? &cache() : nullptr; }

TListaCds& TListaCds::Criar() {
  existe() = true;
  return cache();
}

void TListaCds::Destruir() {
  cache().FAvisos.clear();
  existe() = false;
}

void TListaCds::Atualizar(const QString& assunto) {
  if (existe()) FAvisos[assunto] += 1;
}

void NotificarObservadores(TnSujeito& sujeito) {
  if (TListaCds* lista = TListaCds::Instancia()) sujeito.Attach(lista);
  sujeito.Notify();
}

}  // namespace platform
