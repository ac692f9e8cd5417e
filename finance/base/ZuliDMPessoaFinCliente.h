#pragma once
// A finance person's client data: the tax flags, cash account and due rules a
// new contract starts from, the place of service, rural producer and state
// registration. Opened as a detail of the person register or from the client
// lookup. A new client may get its contracts in chosen offices; a changed
// billing column reaches every contract of the client.
#include <platform/register.h>

class TZuliDMPessoaFinCliente : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMPessoaFinCliente(QObject* parent = nullptr);

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ConfigurarAutoValor(platform::Field* campo) override;
  void ValidarDado() override;
  void DepoisConfigurar(QObject* form) override;

  // The columns a contract copies from its client, in the contract's names.
  static const QStringList& ColunasContrato();

 protected:
  void nClientDataSetNewRecord() override;
  void ConfigurarTabela(platform::Field* campo) override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;

 private:
  void CarregarDadosEstabelecimento();
  void GerarContratoCliente(const platform::Delta& delta);
  void AtualizarContratosCliente(const platform::Delta& delta);
  void SincronizarCliente(const platform::Delta& delta);
  // The state of the person's default address and its registration mask,
  // read again only when the person changes.
  const QString& MascaraInscrEstadual();
  QVariant FPessoaDaUF;
  QString FUltimaUF, FMascaraUF;
  bool FCarregandoEstab = false;  // what the establishment brings is checked on saving
};
