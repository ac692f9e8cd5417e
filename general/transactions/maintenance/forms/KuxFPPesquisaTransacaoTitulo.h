#pragma once
// The search's form: the titles found and, under them, the transactions of
// the title under the cursor.
#include <platform/gui/TnFrmPowerParamTab.h>

class QTableView;
class TnKuxDPPesquisaTransacaoTitulo;

class TnKuxFPPesquisaTransacaoTitulo : public platform::TnFrmPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxFPPesquisaTransacaoTitulo(TnKuxDPPesquisaTransacaoTitulo& process, QWidget* parent = nullptr);

  QTableView* nDBGridDet() const { return FDetalhe; }

 private:
  TnKuxDPPesquisaTransacaoTitulo& FPesquisa;
  QTableView* FDetalhe = nullptr;
};
