#pragma once
// The lookup form: a lookup's rows in a grid, inactive rows left out while
// the check is on; Enter or a double click chooses the row (modal result 1).
#include <QDialog>
#include <QVariantList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform {

class TnDMLookup;
class TnGradeDados;

class TnFrmConGridInativo : public QDialog {
  Q_OBJECT
 public:
  explicit TnFrmConGridInativo(TnDMLookup& dm, QWidget* parent = nullptr);

  TnDMLookup& dm() const { return FDM; }
  TnGradeDados* grdConsulta() const { return FGrade; }
  QCheckBox* chkInativos() const { return FInativos; }
  QPushButton* btnOK() const { return FOK; }
  QLineEdit* edPesquisa() const { return FPesquisa; }

  // Puts the cursor on the row of this key, when there is one.
  void Posicionar(const QVariantList& chave);
  void Confirmar();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Filtrar();

  TnDMLookup& FDM;
  TnGradeDados* FGrade;
  QCheckBox* FInativos;
  QPushButton* FOK;
  QLineEdit* FPesquisa;
};

}  // namespace platform
