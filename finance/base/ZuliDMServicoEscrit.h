#pragma once
// The services an accounting office bills its clients for, shared by every
// office. Every other register that names a service reads these columns.
#include <platform/register.h>

class TZuliDMServicoEscrit : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoEscrit(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  const platform::RegisterDef& Definicao() const override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ConfigurarAutoValor(platform::Field* campo) override;
  void ValidarDado() override;
  void DepoisConfigurar(QObject* form) override;
  QStringList PegarCamposRelatorio(const QString& relatorio) const override;

  // The complement's button: appends the chosen date tag to what the field shows.
  void nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick();
  void HabilitarCamposLeiTransparencia();

 protected:
  void nClientDataSetNewRecord() override;
  void nClientDataSetBeforePost() override;

 private:
  void ValidarPlanoConta();
};
