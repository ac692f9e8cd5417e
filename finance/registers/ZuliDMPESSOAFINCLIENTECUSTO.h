#pragma once
// The client's default cost-centre split per service. Rows are only added
// here; each one is copied into the split of every contract of the client,
// where the splits are changed.
#include "ZuliDMRateioCentroCusto.h"

class TZuliDMPESSOAFINCLIENTECUSTO : public TZuliDMRateioCentroCusto {
  Q_OBJECT
 public:
  explicit TZuliDMPESSOAFINCLIENTECUSTO(QObject* parent = nullptr) : TZuliDMRateioCentroCusto(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;
  // Under the client register the person's code is the client's.
  QString CampoDaChaveMestre(const QString& chaveDoMestre) const override;

  // The contracts the last apply did not copy a row into, one line each.
  const QStringList& ContratosNaoCopiados() const { return FUltimosNaoCopiados; }

 protected:
  QStringList CamposGrupo() const override;
  void nClientDataSetNewRecord() override;
  void nClientDataSetBeforeEdit() override;
  void nClientDataSetBeforeDelete() override;
  void nClientDataSetBeforePost() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
  void nClientDataSetAfterApplyUpdates() override;

 private:
  void CopiarRateioParaContratos(const platform::Delta& delta);

  QStringList FNaoCopiados;
  QStringList FUltimosNaoCopiados;
};
