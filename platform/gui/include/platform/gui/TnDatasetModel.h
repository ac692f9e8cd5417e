#pragma once
// A table model over a client dataset: the visible columns with their labels,
// values read without moving the dataset's cursor, Brazilian display of
// decimals and dates.
#include <platform/dataset.h>
#include <platform/fields.h>

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace platform {

class TnDatasetModel : public QAbstractTableModel, public DatasetListener {
  Q_OBJECT
 public:
  // Without columns, every visible field of the dataset, captioned by its
  // label, taken again when the dataset is redefined.
  TnDatasetModel(Dataset& ds, QList<ColumnDef> colunas = {}, QObject* parent = nullptr);
  ~TnDatasetModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  const ColumnDef& coluna(int col) const { return FColunas.at(col); }
  int colunaDoCampo(const QString& nome) const;

  // Text of a value as a grid or editor shows it: decimals by the display
  // format ("#,##0.00" when none), dates dd/mm/aaaa, pick lists by caption,
  // a months list (display format kFormatoMeses) by the months' names.
  static QString TextoExibicao(const QVariant& valor, const ColumnDef& coluna);
  // The display format of a text column that keeps months as "1;2;...;12".
  static constexpr const char* kFormatoMeses = "Meses";

  void rowChanged(int row) override;
  void rowsInserted(int first, int last) override;
  void rowsRemoved(int first, int last) override;
  void reset() override;
  void currentChanged() override;

 signals:
  // The dataset's cursor went to another row.
  void cursorMudou();

 private:
  void MontarColunas(QList<ColumnDef> colunas);
  QString NomeLigado(int row, int col) const;
  QString ChaveDaLinha(int row, int col) const;

  // A link column's names by key, read from its lookup once per grid (one
  // query, not one per cell) and again after a reload.
  struct Nomes {
    bool lido = false;
    bool semNomes = false;   // no lookup here, no name column, or the grid shows the name already
    QList<int> camposChave;  // the row's field index of each key the lookup is read by
    QHash<QString, QString> porChave;
  };
  void LerNomes(int col) const;
  mutable QHash<int, Nomes> FNomes;

  Dataset& FDataset;
  bool FTodosCampos = false;
  QList<ColumnDef> FColunas;
  QList<int> FIndices;  // field index of each shown column
};

}  // namespace platform
