#pragma once
// The design the chart of accounts and the cost centres share: rows placed in
// a tree by classification, typed into their group's mask and checked by the
// classification component; observers told after each post and delete.
#include <platform/classification.h>
#include <platform/finance_model.h>
#include <platform/register.h>

class TnKuxDMPlanoClassificado : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMPlanoClassificado(QObject* parent = nullptr);

  void Refresh() override;

  // The classification control's text after a key went up: the group's mask
  // read afresh lays the digits out (virtual keys of digits and separators).
  QString ClassifContaDoKeyUp(int tecla, const QString& texto);

  platform::TnClassification nClassification;
  platform::TnSujeito& Sujeito() { return *FSujeito; }

 protected:
  virtual QString CampoClassificacao() const = 0;  // "CLASSIFCONTA"
  virtual QString CampoTipo() const = 0;           // "TIPOCONTA"
  virtual QString TabelaConfiguracao() const = 0;  // "KUXCFGCONTA"
  virtual void ConfigurarClassification() = 0;

  void CarregarMascaras();
  QString PegarMascaraGrupo(const QString& classificacao);
  void NotificarObservadores();

  void nClientDataSetAfterOpen() override;
  void nClientDataSetBeforePost() override;
  void nClientDataSetAfterPost() override;
  void nClientDataSetBeforeDelete() override;
  void nClientDataSetAfterDelete() override;

  QStringList FMascaras;
  std::unique_ptr<platform::TnSujeito> FSujeito;

 private:
  platform::TnClassificationType tipoAtual() const;
  QString chaveAtual() const;
  QString FChaveExcluida;
};
