#pragma once
#include "KuxDMPlanoClassificado.h"

#include <QSet>

// The chart of accounts: synthetic accounts that group, analytic accounts
// that take entries, with the modality, currency and bank-link guards and, in
// product 2, the offices' specific plans.
class TnKuxDMKUXCONTA : public TnKuxDMPlanoClassificado {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXCONTA(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
  QString PegarVerificaSelecao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ConfigurarAutoValor(platform::Field* campo) override;
  void ValidarDado() override;

  bool ExisteConfiguracaoPlano() const;
  // Filter of the bank-account choice while the migration associates cash
  // accounts: the current link and every bank account no account links yet.
  QString MontarFiltroContaBancaria(QVariantList& binds) const;

 protected:
  QString CampoClassificacao() const override { return QStringLiteral("CLASSIFCONTA"); }
  QString CampoTipo() const override { return QStringLiteral("TIPOCONTA"); }
  QString TabelaConfiguracao() const override { return QStringLiteral("KUXCFGCONTA"); }
  void ConfigurarClassification() override;

  void nClientDataSetAfterInsert() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
  void nClientDataSetAfterApplyUpdates() override;

 private:
  bool planoEspecifico() const { return FProduto == 2; }
  void ConfigurarCamposModalidade();
  void LimparCamposSintetica();
  void AjustarPlanoEspecifico();
  bool ContaPaiPlanoEspecifico() const;
  bool PlanoEspecificoAlterado() const;
  bool ContaEmUso() const;
  void ConfirmarReplicacaoPlanoEspecifico();
  void ReplicarPlanoEspecifico(const platform::Delta& delta);
  bool AlterouDadosMovimento() const;
  bool TemLancamentos() const;
  void CriarDetalhesConta();
  void definir(platform::Field& campo, const QVariant& valor);

  const int FProduto;
  bool FAjustando = false;
  // The replication the user confirmed, run when the row is written.
  bool FReplicarAoGravar = false;
  QSet<qint64> FReplicacoesPendentes;
  bool FReplicou = false;
};
