/*
 * Tells the user why the database could not be used and asks whether to retry, point to another
 * database or quit. The dialog opens no database itself: Perguntar runs it modally and hands the
 * chosen text back to the caller, who makes the attempt.
 */
#include <platform/gui/TnFrmFalhaBanco.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace platform {

TnFrmFalhaBanco::TnFrmFalhaBanco(const QString& motivo, const QString& banco, QWidget* parent)
    : QDialog(parent), FOriginal(banco) {
  setObjectName(QStringLiteral("FrmFalhaBanco"));
  setWindowTitle(QStringLiteral("Banco de dados"));
  setMinimumWidth(560);
  auto* coluna = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  auto* icone = new QLabel;
  icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
  icone->setAlignment(Qt::AlignTop);
  topo->addWidget(icone);
  FMotivo = new QLabel(motivo);
  FMotivo->setObjectName(QStringLiteral("lblMotivo"));
  FMotivo->setWordWrap(true);
  // Lets the user select the reason with the mouse and copy it.
  FMotivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
  topo->addWidget(FMotivo, 1);
  coluna->addLayout(topo);

  auto* rotulo = new QLabel(QStringLiteral("Banco de dados (arquivo, ou servidor/porta:caminho):"));
  coluna->addWidget(rotulo);
  auto* linha = new QHBoxLayout;
  FBanco = new QLineEdit(banco);
  FBanco->setObjectName(QStringLiteral("edBanco"));
  rotulo->setBuddy(FBanco);
  linha->addWidget(FBanco, 1);
  FProcurar = new QPushButton(QStringLiteral("Procurar..."));
  FProcurar->setObjectName(QStringLiteral("btnProcurar"));
  linha->addWidget(FProcurar);
  coluna->addLayout(linha);

  auto* botoes = new QDialogButtonBox;
  FAbrir = botoes->addButton(QStringLiteral("Tentar de novo"), QDialogButtonBox::AcceptRole);
  FAbrir->setObjectName(QStringLiteral("btnAbrir"));
  FAbrir->setDefault(true);
  FSair = botoes->addButton(QStringLiteral("Sair"), QDialogButtonBox::RejectRole);
  FSair->setObjectName(QStringLiteral("btnSair"));
  coluna->addWidget(botoes);

  // The accept button follows the text: while it equals the database passed in, the action reads
  // as a retry, and any other text makes it "Abrir". Blank text disables the button.
  connect(FBanco, &QLineEdit::textChanged, this, [this](const QString& texto) {
    FAbrir->setText(texto.trimmed() == FOriginal ? QStringLiteral("Tentar de novo") : QStringLiteral("Abrir"));
    FAbrir->setEnabled(!texto.trimmed().isEmpty());
  });
  connect(FProcurar, &QPushButton::clicked, this, &TnFrmFalhaBanco::Procurar);
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Trimmed here, so blanks pasted around a path never reach the caller.
QString TnFrmFalhaBanco::banco() const { return FBanco->text().trimmed(); }

void TnFrmFalhaBanco::Procurar() {
  const QFileInfo atual(banco());
  const QString escolhido =
      QFileDialog::getOpenFileName(this, QStringLiteral("Banco de dados"), atual.absolutePath(),
                                   QStringLiteral("Bancos de dados Firebird (*.fdb);;Todos os arquivos (*)"));
  // Cancelling the file dialog gives an empty string, which must not wipe what was typed. A chosen
  // file goes through setText, so the button's caption is updated as if it had been typed.
  if (!escolhido.isEmpty()) FBanco->setText(escolhido);
}

// Returns the database to try, which is the same text again when the user just retries, or nullopt
// for quitting, closing the window or accepting an empty box. The caller can therefore treat any
// value it gets as non-empty.
std::optional<QString> TnFrmFalhaBanco::Perguntar(const QString& titulo, const QString& motivo, const QString& banco) {
  TnFrmFalhaBanco janela(motivo, banco);
  janela.setWindowTitle(titulo + QStringLiteral(" - ") + janela.windowTitle());
  if (janela.exec() != QDialog::Accepted || janela.banco().isEmpty()) return std::nullopt;
  return janela.banco();
}

}  // namespace platform
