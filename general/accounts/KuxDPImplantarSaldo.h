#pragma once
// Opening balances of an office: one grid row per account of the chart with
// its stored opening balance and nature; each analytic account's balance is
// a cash entry of origin 9 dated the day before the office's start of cash
// control, history "Implantação de Saldo". Saving writes every pending row
// in one transaction through the entity model; rows are unmarked only once
// it committed. A currency account without a quotation on that date keeps
// its mark and is named, while the other rows save. Headless, a file of
// "account;balance;nature" lines (pArquivo) is typed into the grid and saved.
#include <platform/process_tab.h>

#include <QDate>
#include <QList>

class TnKuxDPImplantarSaldo : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxDPImplantarSaldo(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override { EditarSaldo(); }
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  // A headless run prints its messages, not the grid.
  QString ImprimirResultado() override { return {}; }

  // The opening date (start of cash control less one day); raises the
  // configuration message when the office has no settings.
  QDate DataImplantacao();
  // Enter or a double click: asks the current account's balance.
  void EditarSaldo();
  // Ctrl+Del on a row with a balance: asks, then empties it.
  void RemoverSaldo();
  // The nature keys on the current row: D debit, C credit, Backspace none.
  bool DefinirNaturezaPorTecla(int key);

 private:
  void Carregar();
  void AplicarArquivo(const QString& arquivo);
  void AntesGravarLinha();
  QVariant NaturezaPadrao(const QString& classif, bool sintetica) const;

  int FCodigoEscrit = 0;
  QDate FDataImplantacao;
  QList<QVariant> FNaturezas;  // NATURGRUPO1..9 of the chart's configuration
};
