#pragma once
// The desk's form: the button bar on the left, one tab per open page on the
// right; each page is its process's own form, without its border.
#include <QDialog>
#include <QHash>
#include <QPointer>

class QTabWidget;
class QToolButton;
class TnKuxDPAreaTrabalho;

class TnKuxFPAreaTrabalho : public QDialog {
  Q_OBJECT
 public:
  explicit TnKuxFPAreaTrabalho(TnKuxDPAreaTrabalho& area, QWidget* parent = nullptr);
  ~TnKuxFPAreaTrabalho() override;

  QTabWidget* pgAreaTrabalho() const { return FPaginas; }
  QToolButton* Botao(const QString& nome) const { return FBotoes.value(nome); }

 private:
  TnKuxDPAreaTrabalho& FArea;
  QTabWidget* FPaginas;
  QHash<QString, QToolButton*> FBotoes;
  QHash<QString, QPointer<QDialog>> FForms;
};
