#pragma once
// The details of a payable: its instalments (due date and value corrected
// while open, open ones deleted, the header's totals kept in step) and its
// payments (written by transactions, only shown here, the receipt printed).
// Also the headers' lookup.
#include <platform/register.h>

class TnKuxDMKUXCONTAPAGAR : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXCONTAPAGAR(QObject* parent = nullptr);
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  QString PegarVerificaSelecao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

 protected:
  void nClientDataSetBeforePost() override;
  void nClientDataSetAfterPost() override;
  void nClientDataSetBeforeDelete() override;
  void nClientDataSetAfterDelete() override;
  void nClientDataSetAfterApplyUpdates() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;

 private:
  bool TemPagamento() const;
  void NotificarTitulos();
  int FCodigoEscrit = 0;
  bool FCabecalhoMudou = false;
};

class TnKuxDMKUXCONTAPAGARBAIXA : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXCONTAPAGARBAIXA(QObject* parent = nullptr);
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  QString PegarVerificaSelecao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarActionForm(const QList<platform::TnActBtnForm>& acoes, bool habilitado) override;
  // "Imprimir Recibo Pagamento": the receipt of the current payment; its path.
  QString ImprimirRecibo();
};

class TnKuxDCKUXContaPagarCab : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDCKUXContaPagarCab(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
