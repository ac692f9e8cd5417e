#pragma once
// The service invoices as the billing run wrote them: shown read-only but for
// the observation, with the items and the NFS-e complement as details, the
// sum of withheld taxes, the due date, the withheld taxes per instalment and
// the accounting preview.
#include <platform/decimal.h>
#include <platform/register.h>

#include <QDate>

class TZuliDMServicoNota : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoNota(QObject* parent = nullptr);

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void AntesConfigurar(QObject* form) override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  // The columns of its list prints (ZuliRelatoriosCadastro.h).
  QStringList PegarCamposRelatorio(const QString& relatorio) const override;
  void ConfigurarActionForm(const QList<platform::TnActBtnForm>& acoes, bool habilitado) override;
  void Refresh() override;

  // IRRF, INSS, CSLL, PIS, COFINS and ISS withheld: what the client keeps back.
  platform::Decimal CalcularSomaImpostos() const;
  // The issue date of a cash invoice, else its first receivable's due date.
  QDate BuscarDataVencimento() const;
  // F6: the invoice's instalments with their withheld taxes.
  void ExibirRetidosParcelas();
  // Ctrl+I: the invoice's accounting entries.
  Q_INVOKABLE void AbrirIntegracaoContabil();

 private:
  void ValidarParcelamento() const;
  QObject* FForm = nullptr;
  platform::DataModule* FLctoCtb = nullptr;
};
