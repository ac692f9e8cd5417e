#pragma once
// The instalments of one invoice with their withheld taxes: a read-only grid
// whose titles "Tax | Part" stand under one band per tax, and a footer row
// with the sums of the instalment and tax values.
#include <platform/gui/TnFrmPowerParamGrid.h>

#include <QHeaderView>

class QStandardItemModel;
class QTableView;
class TZuliDPExibirParcelaNotaFiscal;

// A header of two levels: a title "A | B" shows B in its cell and A in a band
// over the neighbouring columns that share it.
class TnCabecalhoDuplo : public QHeaderView {
  Q_OBJECT
 public:
  explicit TnCabecalhoDuplo(QWidget* parent = nullptr) : QHeaderView(Qt::Horizontal, parent) {}
  // The band and the part of a column; the band is empty for a plain title.
  static std::pair<QString, QString> Niveis(const QString& titulo);

 protected:
  QSize sizeHint() const override;
  QSize sectionSizeFromContents(int logicalIndex) const override;
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  QString Titulo(int logicalIndex) const;
};

class TZuliFPExibirParcelaNotaFiscal : public platform::TnFrmPowerParamGrid {
  Q_OBJECT
 public:
  explicit TZuliFPExibirParcelaNotaFiscal(TZuliDPExibirParcelaNotaFiscal& process, QWidget* parent = nullptr);

  QTableView* nRodape() const { return FRodape; }
  // Recomputes the footer from the rows shown.
  void AtualizarRodape();

 private:
  TZuliDPExibirParcelaNotaFiscal& FParcelas;
  QTableView* FRodape;
  QStandardItemModel* FSomas;
};
