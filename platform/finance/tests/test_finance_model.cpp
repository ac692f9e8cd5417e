#include <platform/finance_model.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {
struct Espiao : TnObservador {
  QStringList avisos;
  void Atualizar(const QString& assunto) override { avisos << assunto; }
};
}  // namespace

TEST(Observadores, SubjectNotifiesEachObserverOnce) {
  TnSujeitoConta sujeito;
  Espiao a, b;
  sujeito.Attach(&a);
  sujeito.Attach(&a);
  sujeito.Attach(&b);
  sujeito.Notify();
  EXPECT_EQ(a.avisos, QStringList{"KUXCONTA"});
  sujeito.Detach(&b);
  sujeito.Notify();
  EXPECT_EQ(a.avisos.size(), 2);
  EXPECT_EQ(b.avisos.size(), 1);
}

TEST(Observadores, CacheIsUsedOnlyWhenItExists) {
  TnSujeitoContaCusto sujeito;
  TListaCds::Destruir();
  NotificarObservadores(sujeito);
  EXPECT_EQ(sujeito.QtdObservadores(), 0);

  TListaCds& cache = TListaCds::Criar();
  NotificarObservadores(sujeito);
  NotificarObservadores(sujeito);
  EXPECT_EQ(sujeito.QtdObservadores(), 1);
  EXPECT_EQ(cache.Avisos("KUXCONTACUSTO"), 2);
  cache.Recarregado("KUXCONTACUSTO");
  EXPECT_FALSE(cache.Desatualizado("KUXCONTACUSTO"));

  // Gone: a subject that still holds it tells nobody.
  TListaCds::Destruir();
  NotificarObservadores(sujeito);
  EXPECT_EQ(TListaCds::Instancia(), nullptr);
  EXPECT_EQ(TListaCds::Criar().Avisos("KUXCONTACUSTO"), 0);
  TListaCds::Destruir();
}

TEST(Observadores, PerOfficeSubjectsNotifyOnlyTheirOwn) {
  TListaCds& cache = TListaCds::Criar();
  TnSujeitoContaRecPag pagar1(2, 1);
  NotificarObservadores(pagar1);
  TnSujeitoCheque cheque2(2);
  NotificarObservadores(cheque2);
  EXPECT_TRUE(cache.Desatualizado("CONTARECPAG/2/1"));
  EXPECT_FALSE(cache.Desatualizado("CONTARECPAG/1/1"));
  EXPECT_FALSE(cache.Desatualizado("KUXCHEQUE/1"));
  EXPECT_TRUE(cache.Desatualizado("KUXCHEQUE/2"));
  TListaCds::Destruir();
}
