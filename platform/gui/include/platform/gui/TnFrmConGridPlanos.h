#pragma once
// The plan lookup form: a lookup's rows as the tree their classifications
// draw ("1" holds "1.01", which holds "1.01.001"). Only analytic rows are
// chosen; Enter or a double click on one chooses it (modal result 1), on a
// title it opens or closes the branch. A subclass names the classification
// and type fields and calls Montar.
#include <QDialog>
#include <QString>

class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

namespace platform {

class TnDMLookup;

class TnFrmConGridPlanos : public QDialog {
  Q_OBJECT
 public:
  explicit TnFrmConGridPlanos(TnDMLookup& dm, QWidget* parent = nullptr);

  TnDMLookup& dm() const { return FDM; }
  QTreeView* trvConsulta() const { return FArvore; }
  QPushButton* btnOK() const { return FOK; }

  void SetCampoClassif(const QString& campo) { FCampoClassif = campo; }
  void SetCampoTipo(const QString& campo) { FCampoTipo = campo; }
  // The type value of analytic rows.
  static constexpr int TipoAnalitico = 2;

  // Rebuilds the tree from the lookup's rows, standing on the cursor's row.
  void Montar();
  // Chooses the current node when it is analytic; false otherwise.
  bool Confirmar();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Ativar();
  QStandardItem* itemAtual() const;

  TnDMLookup& FDM;
  QString FCampoClassif;
  QString FCampoTipo;
  QTreeView* FArvore;
  QStandardItemModel* FModelo;
  QPushButton* FOK;
};

}  // namespace platform
