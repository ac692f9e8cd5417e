#pragma once
// Receives many open receivables at once: the receivables due in a range
// whose balance (value less receipts and discounts) is still positive are
// listed, all marked "Sim"; the save writes one receipt per marked row for
// its whole balance through a private receipts register, all in one
// transaction. Headless, the run lists and receives every listed row.
#include <platform/decimal.h>
#include <platform/process_tab.h>

#include <QDate>
#include <QStringList>

class TZuliDPRecebimentoColet : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TZuliDPRecebimentoColet(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override;
  QString ImprimirResultado() override { return {}; }

  // Lists the open receivables of the parameters.
  void Listar();
  void MarcarTodas(bool baixar);
  // Whether the row's mark differs from the one loaded (drawn green).
  bool LinhaAlterada(int linha) const;
  // Headless (no form follows the process) the run also saves every listed row.
  void SetGravarAoExecutar(bool v) { FGravarAoExecutar = v; }
  // The receipts the last save wrote: "office|document|sequence|value".
  const QStringList& RecebimentosGravados() const { return FGravados; }

  // The failed row's non-blank lines joined by " - ", as an error message.
  void DoReconcileErrorRecebimentoColet(const QString& erro);

 private:
  void Marcar(int baixar);
  bool FGravarAoExecutar = true;
  int FCodigoCaixaConta = 0, FCodigoCaixaPlano = 0;
  QDate FDataInicialVcto, FDataFinalVcto, FRecebimento;
  QString FObservacao;
  QStringList FGravados;
};
