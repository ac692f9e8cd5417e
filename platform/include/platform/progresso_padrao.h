#pragma once
#include <platform/progress.h>

#include <QString>

namespace platform {

// The progress indicator a process hands to the objects it drives (an NFS-e
// provider's generator and transmitter): they report through it without
// knowing which frame, form or headless line shows it.
class InProgresso {
 public:
  virtual ~InProgresso() = default;
  virtual void Iniciar(const QString& texto, int total) = 0;
  // Line 1 is the overall text, line 2 the text under it.
  virtual void Texto(const QString& texto, int linha = 1) = 0;
  virtual void Passo(const QString& texto = {}) = 0;
  virtual void Finalizar() = 0;
  virtual bool Cancelado() const = 0;
};

// The standard indicator over the progress frame a form shows; finished by
// its destructor if nobody finished it, so no way out of a step leaves the
// frame up.
class TnProgressoPadrao : public InProgresso {
 public:
  explicit TnProgressoPadrao(TnFraProgresso& frame) : FFrame(frame) {}
  ~TnProgressoPadrao() override;
  TnProgressoPadrao(const TnProgressoPadrao&) = delete;
  TnProgressoPadrao& operator=(const TnProgressoPadrao&) = delete;

  void Iniciar(const QString& texto, int total) override;
  void Texto(const QString& texto, int linha = 1) override;
  void Passo(const QString& texto = {}) override;
  void Finalizar() override;
  bool Cancelado() const override { return FFrame.Cancelado(); }

 private:
  TnFraProgresso& FFrame;
  bool FAtivo = false;
};

}  // namespace platform
