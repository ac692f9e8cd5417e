#pragma once
// The grid of a dataset: shows its rows through TnDatasetModel and keeps the
// selected line and the dataset's current row together both ways.
#include <platform/fields.h>

#include <QTableView>
#include <functional>

namespace platform {

class Dataset;
class TnDatasetModel;

class TnGradeDados : public QTableView {
  Q_OBJECT
 public:
  TnGradeDados(Dataset& ds, QList<ColumnDef> colunas, QWidget* parent = nullptr);

  TnDatasetModel* modelo() const { return FModelo; }
  Dataset& dataset() const { return FDataset; }
  // Selects the dataset's current row.
  void SeguirCursor();
  // Asked before a click or a key moves the cursor: false keeps it where it is
  // (a pending change that does not save).
  void setAntesDeMover(std::function<bool()> f) { FAntesDeMover = std::move(f); }

 signals:
  // Enter or a double click on a row.
  void escolhido();
  // Moving the cursor was refused (a row in edit that does not post).
  void recusado(const QString& mensagem);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AjustarColunas();
  void IrParaLinha(int linha);
  void OrdenarPor(int coluna);

  Dataset& FDataset;
  TnDatasetModel* FModelo;
  bool FSeguindo = false;
  std::function<bool()> FAntesDeMover;
  int FColunaOrdem = -1;
  bool FDescendente = false;
};

}  // namespace platform
