#pragma once
// The IBPT import's parameter form: the parameters, then a guidance row
// ("Orientações") saying where the rate files come from. The publisher's
// address is shown as text; the import itself needs no network.
#include <platform/gui/TnFrmPowerParam.h>

class QLabel;
class TZuliDPAtualizarIndiceIBPTLeiTransp;

class TZuliFPAtualizarIndiceIBPTLeiTransp : public platform::TnFrmPowerParam {
  Q_OBJECT
 public:
  explicit TZuliFPAtualizarIndiceIBPTLeiTransp(TZuliDPAtualizarIndiceIBPTLeiTransp& process, QWidget* parent = nullptr);

  static const char* EnderecoPublicador();
  QLabel* nImageOlhoImposto() const { return FImagem; }
  QLabel* lblEndereco() const { return FEndereco; }

 private:
  QLabel* FImagem = nullptr;
  QLabel* FEndereco = nullptr;
};
