#pragma once
// The rights grid: users in the rows, the rights under control in the
// columns; an administrator grants or withdraws a right by its check.
#include <QDialog>
#include <QList>

class QTableWidget;

namespace platform {

class TnDMDireitoUsuario;
struct DireitoControlado;

class TnFrmDireitos : public QDialog {
  Q_OBJECT
 public:
  explicit TnFrmDireitos(TnDMDireitoUsuario& dm, QWidget* parent = nullptr);

  QTableWidget* grdDireitos() const { return FGrade; }
  // Reads the users and their rights again.
  void Carregar();
  // A column's heading: the register, and under it the right when the
  // register has more than its own entry.
  QString TextoCabecalho(int coluna) const;
  const QStringList& Direitos() const { return FDireitos; }

 private:
  void Mudou(int linha, int coluna);

  TnDMDireitoUsuario& FDM;
  QTableWidget* FGrade;
  QList<int> FUsuarios;
  QStringList FDireitos;
  bool FCarregando = false;
};

}  // namespace platform
