#pragma once
// Fixed services: a service of the office's catalogue billed to a client at
// an agreed value (or quantity of a currency) within a validity period and
// in chosen months.
#include <platform/register.h>

class TZuliDMServicoFixo : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoFixo(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ConfigurarAutoValor(platform::Field* campo) override;
  void ValidarDado() override;

  // The complement's button: appends the chosen date tag.
  void nClientDataSetCOMPLDESCRDefIntButtonClick();

 private:
  void ConfigurarFormatoValores();
};
