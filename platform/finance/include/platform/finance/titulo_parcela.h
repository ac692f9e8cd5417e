#pragma once
// The details of a header of titles: its instalments, which come from the
// header's plan (none is added here) and keep the header's totals in step,
// and their settlements, which transactions write and these pages only show.
#include <platform/finance/titulo_cab.h>
#include <platform/register.h>

namespace kux {

// A money column of two places, shown as "#,##0.00".
platform::ColumnDef ColunaDinheiro(const char* nome, const char* rotulo, bool obrigatorio = false, bool visivel = true);

// A settlement's columns: its keys, then what every settlement of titles
// carries (its date, its values, its transaction and its note).
std::vector<platform::ColumnDef> ColunasBaixa(std::vector<platform::ColumnDef> chaves);

class TnKuxDMTituloParcela : public platform::TnDMClientDataSet {
 public:
  TnKuxDMTituloParcela(const TnNomesTitulos& nomes, QObject* parent);

  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

 protected:
  void nClientDataSetBeforePost() override;
  void nClientDataSetAfterPost() override;
  void nClientDataSetBeforeDelete() override;
  void nClientDataSetAfterDelete() override;
  void nClientDataSetAfterApplyUpdates() override;

  /// Whether the current instalment's due date and value may be typed.
  virtual bool ParcelaEditavel() const = 0;

  // The instalment's balance and nominal value follow its new value.
  void AcompanharValor(const platform::Decimal& valor);
  // Whether the current instalment has a settlement.
  bool TemBaixa() const;
  // The header's total again from its instalments; its count of instalments.
  void AtualizarTotalCabecalho(const QVariantList& cabecalho);
  void AtualizarParcelasCabecalho(const QVariantList& cabecalho);

  const TnNomesTitulos& Nomes() const { return FNomes; }

  // The office of the last row posted or deleted, for its observers.
  int FCodigoEscrit = 0;
  // Set by an apply that changed the header's totals: the header is read again.
  bool FCabecalhoMudou = false;

 private:
  const TnNomesTitulos& FNomes;
};

class TnKuxDMTituloBaixa : public platform::TnDMClientDataSet {
 public:
  using TnDMClientDataSet::TnDMClientDataSet;
  void DepoisConfigurar(QObject* form) override;
  // Settlements are made and undone by transactions only.
  void ConfigurarActionForm(const QList<platform::TnActBtnForm>& acoes, bool habilitado) override;
};

}  // namespace kux
