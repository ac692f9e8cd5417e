#pragma once
// The NFS-e configuration records: environment, web-service credentials, the
// keyed text the providers read and the gateway certificate. Secrets are kept
// through the field cipher and never leave the register in clear.
#include <platform/register.h>

class TZuliDMCFGNFSE : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMCFGNFSE(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void AntesConfigurar(QObject* form) override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ConfigurarAutoValor(platform::Field* campo) override;

  // The template of the selection office's NFS-e system; empty when none.
  static QString PegarEstruturaDefaultConfiguracoes();
  // Reads a certificate file into the record being edited.
  void CarregarCertificado(const QString& arquivo);

 protected:
  void nClientDataSetNewRecord() override;
  void nClientDataSetBeforePost() override;

 private:
  void ConfigurarCertificado();
};
