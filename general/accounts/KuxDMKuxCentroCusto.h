#pragma once
#include "KuxDMPlanoClassificado.h"

// The cost centres: a tree placed by classification like the chart, with the
// import of the accounting module's cost centres into an empty table.
class TnKuxDMKUXCENTROCUSTO : public TnKuxDMPlanoClassificado {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXCENTROCUSTO(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ValidarDado() override;

  bool ExisteConfiguracaoCentroCusto() const;
  // F6 "Importar Dados da Contabilidade".
  void ImportarCentroCustoContabilidade();

 protected:
  QString CampoClassificacao() const override { return QStringLiteral("CLASSIFCENTROCUSTO"); }
  QString CampoTipo() const override { return QStringLiteral("TIPOCENTROCUSTO"); }
  QString TabelaConfiguracao() const override { return QStringLiteral("KUXCFGCENTROCUSTO"); }
  void ConfigurarClassification() override;
};
