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
  // A small form in the middle of the screen; Esc closes it.
  std::pair<int, int> PegarTamanhoForm() const override { return {400, 150}; }
  // The menu entry keeps its shorter caption.
  QString PegarTituloForm() const override { return QStringLiteral("Selecionar Período de Movimentos"); }

 private:
  struct Periodo {
    QDate inicio;
    QDate fim;
  };
  // The typed period once every check passed; a refusal raises EnParam.
  Periodo LerPeriodoValidado();
  void VerificarLimitesUsuario(const Periodo& periodo);
};
