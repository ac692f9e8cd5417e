#pragma once
// Raises the fixed services due in a period by a percentage: each new value
// and date goes into SERVICOFIXO with the former ones kept beside them, and a
// history row holds the service as it was, all in one transaction, so that
// the cancellation can put it back.
#include <platform/decimal.h>
#include <platform/process.h>

#include <QDate>
#include <vector>

class TZuliDPReajusteServicoFixo : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPReajusteServicoFixo();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;

  struct TDadosReajuste {
    int CodigoEscrit = 0;
    int CodigoCliente = 0;
    int CodigoServicoEscrit = 0;
    QDate CompetInicialValid;
    QDate CompetUltimoReajuste;
    platform::Decimal ValorServicoFixo;
    platform::Decimal ValorServicoFixoReajustado;
    QDate DataReajuste;
    QString RazaoSocialCliente;
    QString DescrServicoEscrit;
    QDate CompetAnteriorUltimoReajuste;
    platform::Decimal ValorAnteriorServico;
  };

 private:
  std::vector<TDadosReajuste> CarregarDadosReajuste();
  void ExibirResumoReajuste(const std::vector<TDadosReajuste>& dados);
};
