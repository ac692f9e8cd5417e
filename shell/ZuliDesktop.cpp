#include "ZuliDesktop.h"

#include <platform/registry.h>
#include <platform/runner.h>
#include <platform/session.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

using namespace platform;

namespace {

// User and password; on a database without users it sets the first administrator.
bool Entrar(const QString& usuarioPadrao) {
  Session& s = Session::current();
  const bool primeiro = !s.temUsuarios();
  for (;;) {
    QDialog dlg;
    dlg.setWindowTitle(primeiro ? QStringLiteral("Primeiro administrador") : QStringLiteral("Entrar"));
    auto* form = new QFormLayout(&dlg);
    auto* usuario = new QLineEdit(usuarioPadrao);
    auto* senha = new QLineEdit;
    senha->setEchoMode(QLineEdit::Password);
    auto* confirma = new QLineEdit;
    confirma->setEchoMode(QLineEdit::Password);
    if (primeiro) form->addRow(new QLabel(QStringLiteral("Banco de dados novo: defina o administrador.")));
    form->addRow(QStringLiteral("Usuário"), usuario);
    form->addRow(QStringLiteral("Senha"), senha);
    if (primeiro) form->addRow(QStringLiteral("Confirme a senha"), confirma);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(botoes);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted) return false;
    try {
      if (primeiro) {
        if (senha->text().isEmpty() || senha->text() != confirma->text())
          throw Error(QStringLiteral("As senhas não conferem."));
        s.criarPrimeiroAdministrador(usuario->text(), senha->text());
      }
      s.login(usuario->text(), senha->text());
      return true;
    } catch (const Error& e) {
      QMessageBox::warning(nullptr, QStringLiteral("Entrar"), e.mensagem());
    }
  }
}

void MontarMenu(QMenu* menu, const MenuModel::Node& no, MenuModel& modelo) {
  for (const auto& filho : no.children) MontarMenu(menu->addMenu(filho.caption), filho, modelo);
  for (Action* a : no.items) {
    if (a->Separador) menu->addSeparator();
    QAction* qa = menu->addAction(a->Caption);
    const QString nome = a->Name;
    QObject::connect(qa, &QAction::triggered, [&modelo, nome] {
      try {
        modelo.execute(nome);
      } catch (const Error& e) {
        if (!e.mensagem().isEmpty()) QMessageBox::warning(nullptr, QStringLiteral("FIN - Tarvelo"), e.mensagem());
      }
    });
  }
}

int Desktop(const ProgramOptions& o) {
  if (!Entrar(o.user)) return 0;
  MenuModel modelo;
  modelo.build(Session::current().modulos());
  QMainWindow janela;
  janela.setWindowTitle(QStringLiteral("FIN - Tarvelo"));
  for (const auto& topo : modelo.root().children) MontarMenu(janela.menuBar()->addMenu(topo.caption), topo, modelo);
  janela.statusBar()->showMessage(Session::current().nomeUsuario());
  janela.resize(1000, 700);
  janela.show();
  return QApplication::exec();
}

}  // namespace

void RegistrarDesktop() { ProjectRunner::registerDesktop(Desktop); }
