#pragma once
// The reconciliation page's three dialogs: the cash entry to create for a
// statement line ("Incluir Item do Extrato"), a group shown read-only
// ("Agrupamento Extrato/Caixa") and a cash entry's partial amount
// ("Conciliação Caixa Parcial").
#include "KuxConciliacaoBancaria.h"

#include <platform/dataset.h>
#include <platform/process.h>

class TnKuxDPConciliacaoBancariaDetalhe : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPConciliacaoBancariaDetalhe(QObject* parent = nullptr);
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamExit(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;
  // The group whose line the dialog describes; its first cash item, if any, is edited.
  void DeterminarExtrato(const kux::GrupoPtr& grupo);

 private:
  kux::GrupoPtr FGrupo;
  kux::CaixaPtr FCaixa;  // the new entry, when the group has none
  QString FDescrConta;
};

class TnKuxDPConciliacaoBancariaAgrupamento : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPConciliacaoBancariaAgrupamento(QObject* parent = nullptr);
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void DeterminarExtrato(const kux::GrupoPtr& grupo);
  platform::Dataset CdsCaixa;
  platform::Dataset CdsExtrato;
};

class TnKuxDPConciliacaoBancariaParcial : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  using TnDMPowerParam::TnDMPowerParam;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  // pSaldo from the three amounts (a text that is no number counts as 0).
  void AtualizarSaldo();
};
