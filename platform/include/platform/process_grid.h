#pragma once
// A process whose result is a grid page: the rows the process fills, the
// grid's options and its hooks, headless. The form shows the rows, mirrors
// the options and forwards the grid's events.
#include <platform/dataset.h>
#include <platform/process.h>

#include <Qt>

namespace platform {

class TnDMPowerParamGrid : public TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnDMPowerParamGrid(QObject* parent = nullptr) : TnDMPowerParam(parent) {}

  // The result: the process defines its fields and fills it; the grid shows
  // every visible field.
  Dataset nClientDataSet;

  void SetDBGridOrdenar(bool v) { FDBGridOrdenar = v; }
  bool GetDBGridOrdenar() const { return FDBGridOrdenar; }
  void SetDBGridReadOnly(bool v) { FDBGridReadOnly = v; }
  bool GetDBGridReadOnly() const { return FDBGridReadOnly; }
  void SetDBGridConfirmaExclusao(bool v) { FDBGridConfirmaExclusao = v; }
  bool GetDBGridConfirmaExclusao() const { return FDBGridConfirmaExclusao; }
  void SetPesquisa(bool v) { FPesquisa = v; }
  bool GetPesquisa() const { return FPesquisa; }

  /// Called once the grid exists, before it shows rows.
  virtual void ConfigurarDBGrid() {}
  /// A key on the grid; a handler that consumes it sets `key` to 0.
  virtual void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {}
  virtual void nDBGridDblClick() {}

  /// What the query prints (its F6 button), also after a headless run: the
  /// file's path, empty when nothing was written. By default the result rows
  /// in the generic layout, under the first report the process names.
  virtual QString ImprimirResultado();
  /// Output parameters a headless run prints after the file ("pResult=3").
  virtual QStringList PegarSaidas() const { return {}; }

 private:
  bool FDBGridOrdenar = true;
  bool FDBGridReadOnly = false;
  bool FDBGridConfirmaExclusao = true;
  bool FPesquisa = true;
};

}  // namespace platform
