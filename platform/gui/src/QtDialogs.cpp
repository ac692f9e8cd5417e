#include <platform/gui/QtDialogs.h>

#include <platform/gui/Mnemonico.h>
#include <platform/gui/TnFrmSolicitarDado.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

static QString& tituloGuardado() {
  static QString t;
  return t;
}

void QtDialogs::SetTituloPrograma(const QString& titulo) { tituloGuardado() = titulo; }

static QString tituloDoPrograma() {
  const QString t = tituloGuardado();
  return t.isEmpty() ? QStringLiteral("Zuli") : t;
}

static QMessageBox::Icon iconeDe(DlgKind kind) {
  switch (kind) {
    case DlgKind::Warning:
      return QMessageBox::Warning;
    case DlgKind::Error:
      return QMessageBox::Critical;
    case DlgKind::Information:
      return QMessageBox::Information;
    case DlgKind::Confirmation:
      return QMessageBox::Question;
    case DlgKind::Custom:
      break;
  }
  return QMessageBox::NoIcon;
}

QWidget* QtDialogs::janelaAtiva() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  return QApplication::activeWindow();
}

int QtDialogs::nMessageDlg(const QString& text, DlgKind kind, const QStringList& buttons, int defaultButton) {
  const QStringList captions = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
  QMessageBox box(iconeDe(kind), tituloDoPrograma(), text, QMessageBox::NoButton, janelaAtiva());
  QList<QAbstractButton*> botoes;
  // One role for all keeps the buttons in the order given.
  QString usadas;
  for (const QString& c : captions) botoes << box.addButton(ComMnemonico(c, usadas), QMessageBox::AcceptRole);
  if (defaultButton >= 0 && defaultButton < botoes.size())
    box.setDefaultButton(static_cast<QPushButton*>(botoes.at(defaultButton)));
  box.setEscapeButton(botoes.last());
  box.exec();
  const int i = botoes.indexOf(box.clickedButton());
  return i < 0 ? botoes.size() - 1 : i;
}

void QtDialogs::nShowMessage(const QString& text) {
  QMessageBox box(QMessageBox::Information, tituloDoPrograma(), text, QMessageBox::NoButton, janelaAtiva());
  box.setEscapeButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
  box.exec();
}

bool QtDialogs::nInputQueryListBox(const QString& caption, const QStringList& items, QString& chosen) {
  QDialog dlg(janelaAtiva());
  dlg.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dlg);
  // The question is in the window, not only in its title bar.
  auto* pergunta = new QLabel(QStringLiteral("Escolha um item de %1:").arg(caption));
  pergunta->setObjectName(QStringLiteral("lblPergunta"));
  pergunta->setWordWrap(true);
  layout->addWidget(pergunta);
  auto* lista = new QListWidget;
  lista->setObjectName(QStringLiteral("lista"));
  lista->addItems(items);
  const int atual = items.indexOf(chosen);
  lista->setCurrentRow(atual < 0 ? 0 : atual);
  layout->addWidget(lista);
  auto* botoes = new QDialogButtonBox;
  botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  layout->addWidget(botoes);
  QObject::connect(botoes, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
  QObject::connect(botoes, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  QObject::connect(lista, &QListWidget::itemDoubleClicked, &dlg, &QDialog::accept);
  if (dlg.exec() != QDialog::Accepted || !lista->currentItem()) return false;
  chosen = lista->currentItem()->text();
  return true;
}

static std::optional<QString> pedirTexto(const QString& caption, const QString& prompt, const QString& def) {
  QInputDialog dlg(QtDialogs::janelaAtiva());
  dlg.setWindowTitle(caption);
  dlg.setLabelText(prompt);
  dlg.setTextValue(def);
  dlg.setOkButtonText(QStringLiteral("OK"));
  dlg.setCancelButtonText(QStringLiteral("Cancelar"));
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.textValue();
}

std::optional<QString> QtDialogs::SolicitarDado(const QString& dictionaryField, const QString& caption,
                                                const QString& def) {
  TnFrmSolicitarDado dlg(dictionaryField, caption, def, janelaAtiva());
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Valor();
}

std::optional<QString> QtDialogs::InputQuery(const QString& caption, const QString& prompt, const QString& def) {
  return pedirTexto(caption, prompt, def);
}

// Qt's own file dialog speaks the program's Portuguese; a desktop's native one
// follows the session's language, English under the C locale.
static constexpr QFileDialog::Options kDialogoDeArquivo = QFileDialog::DontUseNativeDialog;

std::optional<QString> QtDialogs::escolherArquivo(const FileChoice& choice) {
  const QString nome = choice.salvar ? QFileDialog::getSaveFileName(janelaAtiva(), choice.caption, choice.inicial,
                                                                    choice.filter, nullptr, kDialogoDeArquivo)
                                     : QFileDialog::getOpenFileName(janelaAtiva(), choice.caption, choice.inicial,
                                                                    choice.filter, nullptr, kDialogoDeArquivo);
  if (nome.isEmpty()) return std::nullopt;
  return nome;
}

std::optional<QString> QtDialogs::escolherPasta(const QString& caption, const QString& inicial) {
  const QString pasta =
      QFileDialog::getExistingDirectory(janelaAtiva(), caption, inicial, QFileDialog::ShowDirsOnly | kDialogoDeArquivo);
  if (pasta.isEmpty()) return std::nullopt;
  return pasta;
}

std::optional<QString> QtDialogs::escolherCertificado(const QStringList& certificados) {
  QString escolhido;
  if (!nInputQueryListBox(QStringLiteral("Selecione o certificado"), certificados, escolhido)) return std::nullopt;
  return escolhido;
}

}  // namespace platform
