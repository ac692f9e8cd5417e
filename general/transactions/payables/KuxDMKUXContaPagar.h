#pragma once
// The details of a payable: its instalments (due date and value corrected
// while open, open ones deleted, the header's totals kept in step) and its
// payments (written by transactions, only shown here, the receipt printed).
// Also the headers' lookup.
#include <platform/finance/titulo_parcela.h>
#include <platform/register.h>

class TnKuxDMKUXCONTAPAGAR : public kux::TnKuxDMTituloParcela {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXCONTAPAGAR(QObject* parent = nullptr);
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  QString PegarVerificaSelecao() const override;

 protected:
  void nClientDataSetBeforePost() override;
  void nClientDataSetBeforeDelete() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
  bool ParcelaEditavel() const override;
};

class TnKuxDMKUXCONTAPAGARBAIXA : public kux::TnKuxDMTituloBaixa {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXCONTAPAGARBAIXA(QObject* parent = nullptr);
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  QString PegarVerificaSelecao() const override;
  void DepoisConfigurar(QObject* form) override;
  // "Imprimir Recibo Pagamento": the receipt of the current payment; its path.
  QString ImprimirRecibo();
};

class TnKuxDCKUXContaPagarCab : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDCKUXContaPagarCab(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
