#pragma once
#include <platform/finance/titles.h>
#include <platform/registry.h>

#include <optional>

// The boleto service set aside while a test stands a spy in its place (or
// none), and given back when the test ends.
class SemServicoBoleto {
 public:
  SemServicoBoleto() {
    if (const platform::ClassInfo* c = platform::FindClassInfo(kux::TnListaTitulos::ClasseServicoBoleto)) FReal = *c;
    platform::nUnRegisterClass(kux::TnListaTitulos::ClasseServicoBoleto);
  }
  ~SemServicoBoleto() {
    platform::nUnRegisterClass(kux::TnListaTitulos::ClasseServicoBoleto);
    if (FReal) platform::nRegisterClass(*FReal);
  }
  // The real service back, for a test that wants it.
  void Devolver() {
    if (FReal) platform::nRegisterClass(*FReal);
  }
  SemServicoBoleto(const SemServicoBoleto&) = delete;
  SemServicoBoleto& operator=(const SemServicoBoleto&) = delete;

 private:
  std::optional<platform::ClassInfo> FReal;
};
