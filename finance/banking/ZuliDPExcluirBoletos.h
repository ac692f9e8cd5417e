#pragma once
// "Excluir Boletos": the office's open receivables that carry a title number,
// by document or by an invoice range, in a grid where the user marks the
// boletos to delete. Save clears the marked ones' number and barcode and takes
// a protocolled boleto off its protocol, all in one transaction.
#include <platform/process_tab.h>

#include <optional>

class TZuliDPExcluirBoletos : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TZuliDPExcluirBoletos(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  void ConcluirSemTela() override;

  // The current row's mark toggled (a protocolled one asks first).
  void MudarFlagExclusaoRegistroGrid();
  // "Inverter Seleção".
  void MudarFlagExclusaoRegistroGridTodas();
  // "Marcar todas para Sim" (1) and "Marcar todas para Não" (0).
  void SetarFlagExcluir(int excluir);
  // Documents the last save cleared.
  const QStringList& Excluidos() const { return FExcluidos; }

 private:
  void AjustarFiltro();
  void CarregarParametros();
  void CarregarDadosGrid();
  bool ValidarTemProtocoloPodeExcluir();
  void AtualizarGravar();
  // Runs `passo` on every row, the current row kept.
  void PercorrerLinhas(const std::function<void()>& passo);
  void ExcluirBoletosSelecionados();

  int FNumeroNSInicial = -1, FNumeroNSFinal = -1, FFiltrar = 1, FCodigoEscrit = -1, FCodigoCaixaConta = -1;
  QString FNumeroDcto, FSerieNS;
  QStringList FExcluidos;
  std::optional<bool> FPorDocumento;
  bool FAjustando = false;
};
