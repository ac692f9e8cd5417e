#pragma once
// Variable services: one occurrence of a catalogue service rendered to a
// client on a day, with quantity and unit value; billing links it to its
// invoice item, cash and advance payments create some of them.
#include <platform/register.h>

#include <QDate>
#include <optional>

class TZuliDMServicoVariavel : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoVariavel(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ConfigurarAutoValor(platform::Field* campo) override;
  void ValidarDado() override;

  // The held invoice lookup, opened on first use; null while it is not registered.
  platform::DataModule* DMSaida();

  // The unit price a client pays for a service: the client's differentiated
  // price (rounded to cents), else the catalogue's, else 0.
  static platform::Decimal PegarValorUnitario(const QVariant& cliente, const QVariant& servico);

 protected:
  void nClientDataSetAfterOpen() override;
  void nClientDataSetBeforePost() override;
  void nClientDataSetAfterPost() override;
  void nClientDataSetBeforeDelete() override;
  void nClientDataSetAfterDelete() override;
  void nDataSetProviderBeforeUpdateRecord(const platform::Delta& delta, bool& applied) override;

 private:
  struct Lancamento {
    QVariantList valores;  // office, client, service, date, quantity, unit value, observation
  };
  Lancamento LancamentoAtual() const;
  void CalcularValorTotal();

  std::optional<Lancamento> FUltimo;
  platform::DataModule* FDMSaida = nullptr;
};
