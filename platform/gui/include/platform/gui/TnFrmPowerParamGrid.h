#pragma once
// The form of a grid process: the parameters above, the process's result
// rows in the grid below; the grid's keys and double click go to the process.
#include <platform/gui/TnFrmPowerParam.h>

#include <QList>

class QAbstractItemModel;
class QLineEdit;
class QTableView;

namespace platform {

class TnDMPowerParamGrid;

class TnFrmPowerParamGrid : public TnFrmPowerParam {
  Q_OBJECT
 public:
  explicit TnFrmPowerParamGrid(TnDMPowerParamGrid& process, QWidget* parent = nullptr);
  ~TnFrmPowerParamGrid() override;

  QTableView* nDBGrid() const { return FGrid; }
  // Puts the grid on the dataset's current row after the process moved it.
  void SeguirCursor();

 protected:
  void DepoisExecutar(const RunResult& resultado) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TnDMPowerParamGrid& FGridProcess;
  QTableView* FGrid;
  // The rows this form spanned, put back alone: the spans a descendant lays
  // on other rows stay.
  QList<int> FLinhasAtravessadas;
  QList<QLineEdit*> FTotais;
};

}  // namespace platform
