#pragma once
// The clients that leave the codes up to 9999 to the offices: one row per
// client asked for, typed or picked through the client lookup behind the
// cell's ellipsis; "Executar" hands the rows to the process, which checks them.
#include <platform/gui/TnFrmPowerParam.h>

#include <functional>

class QTableWidget;
class TZuliDPEscritorioCliente;

class TnFrmEscritorioCliente : public platform::TnFrmPowerParam {
  Q_OBJECT
 public:
  explicit TnFrmEscritorioCliente(TZuliDPEscritorioCliente& process, QWidget* parent = nullptr);

  bool Executar() override;
  QTableWidget* grade() const { return FGrade; }
  // The client lookup over the form; the chosen code, or none.
  QVariant SelecionarCliente();
  // What the lookup answers; replaced by tests.
  std::function<QVariant()> EscolherCliente;

 private:
  TZuliDPEscritorioCliente& FTransferir;
  QTableWidget* FGrade = nullptr;
};
