#pragma once
// The receivables of the offices: the whole of an invoice, one instalment of
// it, or an amount typed by hand, until it is received.
#include <platform/lookup.h>
#include <platform/register.h>

class TZuliDMContaReceber : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMContaReceber(QObject* parent = nullptr);

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  // The columns of its list prints (ZuliRelatoriosCadastro.h).
  QStringList PegarCamposRelatorio(const QString& relatorio) const override;
  void ValidarDado() override;
  bool DMAutoIncrementarCheck(platform::Field& campo) override;
  void Refresh() override;

  // The next document number of an office: the greatest plain number + 1;
  // instalment numbers ("12-1") do not count.
  static QString ProximoNumero(int codigoEscrit);
  // Ctrl+I: the entries of a receivable typed by hand.
  Q_INVOKABLE void AbrirIntegracaoContabil();

  // Set while instalments are written: their numbers carry a suffix.
  bool FGravando = false;

 protected:
  void nClientDataSetNewRecord() override;
  void nClientDataSetAfterPost() override;
  void nClientDataSetAfterCancel() override;
  void nClientDataSetBeforeDelete() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;

 private:
  platform::DataModule* ModuloContabil();
  void CarregarParametros(platform::DataModule& dm, const QVariant& escrit, const QVariant& documento,
                          const QVariant& cliente, const QVariant& emissao, const QVariant& valor,
                          const QVariant& plano);
  QObject* FForm = nullptr;
  platform::DataModule* FLctoCtb = nullptr;
};

class TZuliDCContaReceber : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCContaReceber(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
