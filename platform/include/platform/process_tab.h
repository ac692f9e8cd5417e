#pragma once
// A tabbed process: pages created by caption, a "has changes" state and the
// Save and Cancel actions, headless. The form shows the pages and enables
// the buttons from this state.
#include <platform/fields.h>
#include <platform/process_grid.h>

#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

class TnDMPowerParamTab : public TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnDMPowerParamTab(QObject* parent = nullptr) : TnDMPowerParamGrid(parent) {}

  // Appends a page after the parameter page (index 0) and answers its index.
  int CriarTab(const QString& caption);
  const QStringList& tabs() const { return FTabs; }
  // Raises Error for a page that does not exist.
  void SetActivePageIndexExecute(int index);
  int ActivePageIndex() const { return FActivePageIndex; }
  /// Asked before the page changes; a process that must keep the page sets allow to false.
  virtual void nPageControlOnChanging(bool& allow) {}

  void SetTemAlteracao(bool v);
  bool GetTemAlteracao() const { return FTemAlteracao; }
  // Whether the process offers Save and Cancel at all.
  void SetActionGravar(bool v);
  void SetActionCancelar(bool v);
  bool GetActionGravar() const { return FActionGravar; }
  bool GetActionCancelar() const { return FActionCancelar; }
  // What the buttons show: offered and something to save or undo.
  bool PodeGravar() const { return FActionGravar && FTemAlteracao; }
  bool PodeCancelar() const { return FActionCancelar && FTemAlteracao; }

  /// The Save and Cancel actions; `sender` is the action when a user pressed it.
  virtual void actGravarExecute(QObject* sender = nullptr) {}
  virtual void actCancelarExecute(QObject* sender = nullptr) {}
  // As a button does: nothing when the action is not offered.
  bool Gravar(QObject* sender = nullptr);
  bool Cancelar(QObject* sender = nullptr);

  // The page that shows the process's grid (nClientDataSet); -1: none.
  void SetPaginaGrade(int index) { FPaginaGrade = index; }
  int PaginaGrade() const { return FPaginaGrade; }
  // How the grid shows its columns (labels, lists); empty: every field as it is.
  QList<ColumnDef> ColunasGrade;
  // Whether a row of the grid is drawn as changed (green); unset: none is.
  std::function<bool(int linha)> LinhaDestacada;

  // The form follows pages, changes and actions through this.
  std::function<void()> OnEstadoAlterado;

 private:
  void Avisar() const {
    if (OnEstadoAlterado) OnEstadoAlterado();
  }

  QStringList FTabs{QStringLiteral("Parâmetros")};
  int FActivePageIndex = 0;
  bool FTemAlteracao = false;
  bool FActionGravar = false;
  bool FActionCancelar = false;
  int FPaginaGrade = -1;
};

}  // namespace platform
