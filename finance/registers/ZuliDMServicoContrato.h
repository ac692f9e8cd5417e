#pragma once
// Service contracts: one per office and client, with the client's withheld
// taxes, cash account, due-day rule, municipal code and leaving date. A
// leaving date closes the client's fixed services.
#include <platform/register.h>

#include <QDate>
#include <memory>

class TZuliDMServicoContrato : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoContrato(QObject* parent = nullptr);
  ~TZuliDMServicoContrato() override;

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ConfigurarAutoValor(platform::Field* campo) override;
  void ValidarDado() override;

  // Closes at the leaving date the client's fixed services that are still
  // open on it; answers one line per service that starts after the date
  // (those cannot be closed), empty when none. No date, nothing to close.
  static QString DarBaixaServicosFixos(int escrit, int cliente, const QDate& dataBaixa);
  // What the last apply could not close; shown after it when on a screen.
  const QString& ServicosNaoBaixados() const { return FUltimoNaoBaixados; }

 protected:
  void nClientDataSetBeforePost() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
  void nClientDataSetAfterApplyUpdates() override;

 private:
  void SetarObrigCampoCFPS();
  bool EscritEhFlorianopolisSC(int escrit) const;
  void CopiarPadroesCliente();

  std::unique_ptr<platform::Dataset> FPadroesCliente;
  QString FNaoBaixados;
  QString FUltimoNaoBaixados;
};
