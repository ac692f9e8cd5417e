#pragma once
// Cheque compensation: the office's own or received cheques, filtered by
// status and expected date, marked for one new status, each detailed if
// wished, and saved as one batch of the shared TCompensacaoCheque.
#include <platform/finance_model.h>
#include <platform/process_tab.h>

#include <memory>

class TnKuxDPCompensacaoCheque : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxDPCompensacaoCheque(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override;
  QString GetFormClass() const override { return QStringLiteral("TnKuxFrmCompensacaoCheque"); }
  void Executar() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override;
  void ConfigurarDBGrid() override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  // Headless: every listed cheque marked, one question, then the save.
  void ConcluirSemTela() override;
  QString ImprimirResultado() override { return {}; }

  // The history of every cheque listed (the form shows the current one's).
  platform::Dataset CdsDetalhe;
  platform::Dataset& CdsCheque() { return nClientDataSet; }

  // Marks or unmarks the current row; a single row refuses its own status.
  void MarcarLinha(bool unica = true);
  void SelecionarTodos();
  void Detalhamento();
  int QtdMarcados() const { return FQtdMarcados; }
  bool PodeSelecionar() const { return !nClientDataSet.isEmpty(); }

 private:
  void CarregarListas();
  void CarregarCheques();
  void CarregarHistorico();
  // What the row's post does to the batch: a marked row has its cheque, an unmarked one none.
  void AntesPostar();
  std::unique_ptr<kux::TnCheque> ChequeDaLinha() const;

  int FCodigoEscrit = 0;
  int FTipoCheque = 2;
  int FStatusTroca = 0;
  QString FStatusSelecao, FDataInicial, FDataFinal;
  int FQtdMarcados = 0;
  std::unique_ptr<platform::TnSujeitoCheque> FSujeito;
};

// The detail of one cheque of the batch: its new status, person, date and history.
class TnKuxDPCompensacaoChequeDetalhamento : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPCompensacaoChequeDetalhamento(QObject* parent = nullptr);
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  // Fills the cheque's parameters from the batch's current cheque.
  void Preencher();
  void ValidarDado() override;
  // Validates, then writes the values into the batch's current cheque.
  void Gravar();
  void Executar() override;
  QString MotivoSemTela() const override {
    return QStringLiteral("O detalhamento de cheque abre-se pela Compensação de Cheques (TnKuxDPCompensacaoCheque).");
  }
};
