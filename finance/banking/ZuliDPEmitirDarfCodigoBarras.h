#pragma once
// "Emitir DARF com Código de Barras": per office, the federal taxes withheld
// on the period's invoices (IRRF, then PIS/COFINS/CSLL), marked in a grid and
// handed to the DARF driver. The chosen printer goes to the driver; the
// system's default printer is never changed.
#include "ZuliDarf.h"

#include <platform/process_tab.h>

class TZuliDPEmitirDarfCodigoBarras : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TZuliDPEmitirDarfCodigoBarras(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  void ConcluirSemTela() override;

  // The current row's mark toggled; a header row takes its office's debts along.
  void MarcarSelecionado();
  // Every row, headers included: 1 marks, 0 clears, -1 inverts.
  void MarcarTodos(int marca);
  // The marked debts to the driver; `pdf` writes them as PDF instead of printing.
  void EmitirCodigoBarras(bool pdf);
  const TnDadosSicalc* Debito(int linha) const;

  // The installed printers, in the system's order; the desktop sets it.
  static std::function<QStringList()> ImpressorasDoSistema;

 private:
  void PreencherDebitos(int tipo);
  std::vector<TnDadosSicalc> FDebitos;
};
