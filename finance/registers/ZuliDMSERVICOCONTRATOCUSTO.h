#pragma once
// The automatic cost-centre split of a contract: per office, client and
// service, the share of each cost centre.
#include "ZuliDMRateioCentroCusto.h"

class TZuliDMSERVICOCONTRATOCUSTO : public TZuliDMRateioCentroCusto {
  Q_OBJECT
 public:
  explicit TZuliDMSERVICOCONTRATOCUSTO(QObject* parent = nullptr) : TZuliDMRateioCentroCusto(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void ValidarDado() override;

 protected:
  QStringList CamposGrupo() const override;
  void nClientDataSetNewRecord() override;

 private:
  void VerificarCfgCentroCusto();
};
