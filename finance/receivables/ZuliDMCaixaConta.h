#pragma once
// The cash accounts shared by every office: a till or a bank account, with
// the bank data, rates and agreement numbers that boletos and remittance
// files use, and its account in the general chart.
#include <platform/register.h>

class TZuliDMCaixaConta : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMCaixaConta(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void ConfigurarCampo(platform::Field* campo) override;
  // The columns of its list prints (ZuliRelatoriosCadastro.h).
  QStringList PegarCamposRelatorio(const QString& relatorio) const override;
  void ValidarDado() override;

  // Entering the assignor code's control: filled from account and digit when
  // it is still empty.
  void nClientDataSetCODIGOCEDENTEDefIntEnter();

  // The assignor code for a bank, account and digit; empty for other banks.
  static QString CedentePadrao(int banco, const QString& conta, const QString& digito);
  // The refusal of an assignor code for its bank; empty when it passes.
  static QString ValidarCedente(int banco, const QString& cedente);

 protected:
  void nClientDataSetAfterOpen() override;
};
