#pragma once
// Sets or clears, in one go, the municipal taxation code of the service in
// the complements of an office's invoices of one series and period.
#include <platform/process.h>

#include <QDate>

class TZuliDPGerarCodigoTributMunicRps : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarCodigoTributMunicRps();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;

  // The active office into the office parameter, then the operation's proposal.
  void PreencherEscritorio();
  int ContagemAtualizada() const { return FCountRegAtualizado; }

 private:
  void AtualizarOperacao();

  QDate FDataIni;
  QDate FDataFim;
  QString FSerieNS;
  QString FCodigoTribMunic;
  int FCountRegAtualizado = 0;
  int FCodigoEscrit = 0;
  int FNumeroNotaIni = 0;
  int FNumeroNotaFim = 0;
};
