#pragma once
// The window the desktop shows when its database does not open: why, and the
// way on (the same database again, another one, a file or a server's, or leave).
#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {

class TnFrmFalhaBanco : public QDialog {
  Q_OBJECT
 public:
  TnFrmFalhaBanco(const QString& motivo, const QString& banco, QWidget* parent = nullptr);

  // The database to open next, as typed or chosen.
  QString banco() const;

  QLabel* lblMotivo() const { return FMotivo; }
  QLineEdit* edBanco() const { return FBanco; }
  QPushButton* btnAbrir() const { return FAbrir; }
  QPushButton* btnProcurar() const { return FProcurar; }
  QPushButton* btnSair() const { return FSair; }

  // Shows the window; the database to open next, none when the clerk leaves.
  static std::optional<QString> Perguntar(const QString& titulo, const QString& motivo, const QString& banco);

 private:
  void Procurar();

  QString FOriginal;
  QLabel* FMotivo;
  QLineEdit* FBanco;
  QPushButton* FAbrir;
  QPushButton* FProcurar;
  QPushButton* FSair;
};

}  // namespace platform
