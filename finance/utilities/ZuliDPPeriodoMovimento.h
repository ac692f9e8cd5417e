#pragma once
// The module-wide movement period: checked against the office's posting
// limits for users without dirLctoFatur, then kept in the selection, the
// active period and the running program's values.
#include <platform/process.h>

#include <QDate>

class TZuliDPPeriodoMovimento : public platform::TnDMPowerParam {
  Q_OBJECT
public:
  TZuliDPPeriodoMovimento();

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;

private:
  struct Periodo {
    QDate inicio;
    QDate fim;
  };
  // The typed period once every check passed; a refusal raises EnParam.
  Periodo LerPeriodoValidado();
  void VerificarLimitesUsuario(const Periodo& periodo);
};
