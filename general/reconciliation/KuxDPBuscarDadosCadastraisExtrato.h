#pragma once
// "Buscar Dados Cadastrais no Extrato Bancário": the line descriptions of a
// statement file that KUXCBEXTRATO does not hold yet, each once, to be
// corrected, deselected and saved as new bank descriptions.
#include "KuxConciliacaoBancaria.h"

#include <platform/process_grid.h>

#include <QStringList>

class TnKuxDPBuscarDadosCadastraisExtrato : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPBuscarDadosCadastraisExtrato(QObject* parent = nullptr);

  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  void ConcluirSemTela() override;
  QString ImprimirResultado() override { return {}; }
  void nDBGridDblClick() override { Alternar(); }
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;

  void SetMotor(kux::TnConciliacaoBancaria& motor) { FMotor = &motor; }
  // Enter or a double click: toggles the current row.
  void Alternar();
  // "Inverter Seleção" (F6): toggles every row.
  void InverterSelecao();
  // "Salvar" (F4): the selected rows into KUXCBEXTRATO in one transaction;
  // saved rows leave the list. Nothing while no row is selected.
  void Salvar();
  bool PodeSalvar() const { return FSelecionados > 0; }
  int Selecionados() const { return FSelecionados; }

 private:
  void antesDePostar();
  kux::TnConciliacaoBancaria* FMotor;
  QStringList FRegistradas;
  int FSelecionados = 0;
  bool FCarregando = false;
};
