#include <platform/gui/TnControleBase.h>

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>

namespace platform {

TnControleBase::TnControleBase(const QString& nome, QWidget* parent) : QObject(parent), FNome(nome) {
  setObjectName(QStringLiteral("ctl") + nome);
  FRotulo = new QLabel(parent);
  FErro = new QLabel(parent);
  FErro->setObjectName(QStringLiteral("lblErro") + nome);
  FErro->setStyleSheet(QStringLiteral("color: #b00000"));
  FErro->setWordWrap(true);
  FErro->hide();
}

void TnControleBase::Ligar() {
  const QString nome = QStringLiteral("ed") + FNome;
  FEditor->setObjectName(nome);
  if (FFoco != FEditor) FFoco->setObjectName(nome + QStringLiteral("Texto"));
  FRotulo->setBuddy(FFoco);
  FFoco->installEventFilter(this);
}

void TnControleBase::Validar(QLineEdit* ed, const QString& expressao) {
  if (!expressao.isEmpty()) ed->setValidator(new QRegularExpressionValidator(QRegularExpression(expressao), ed));
}

void TnControleBase::PrepararEdit(QLineEdit* ed, Aceita aceita, int tamanho, const QString& caracteresValidos) {
  if (tamanho > 0) ed->setMaxLength(tamanho);
  switch (aceita) {
    case Aceita::Data:
      Validar(ed, QStringLiteral("[0-9]{0,2}/?[0-9]{0,2}/?[0-9]{0,4}"));
      ed->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
      break;
    case Aceita::Inteiro:
      Validar(ed, QStringLiteral("-?[0-9]*"));
      ed->setAlignment(Qt::AlignRight);
      break;
    case Aceita::Decimal:
      Validar(ed, QStringLiteral("-?[0-9.]*,?[0-9]*"));
      ed->setAlignment(Qt::AlignRight);
      break;
    case Aceita::Texto:
      if (!caracteresValidos.isEmpty())
        Validar(ed, QStringLiteral("[%1]*").arg(QRegularExpression::escape(caracteresValidos)));
      break;
  }
}

void TnControleBase::DizerRecusaDeTecla(QLineEdit* ed, Aceita aceita) {
  QString mensagem;
  switch (aceita) {
    case Aceita::Data:
      mensagem = QStringLiteral("Digite a data com números, como dd/mm/aaaa.");
      break;
    case Aceita::Inteiro:
      mensagem = QStringLiteral("Este campo aceita apenas números.");
      break;
    case Aceita::Decimal:
      mensagem = QStringLiteral("Este campo aceita apenas números e a vírgula dos decimais.");
      break;
    case Aceita::Texto:
      return;
  }
  connect(ed, &QLineEdit::inputRejected, this, [this, mensagem] { MostrarErro(mensagem); });
}

// One field at a time takes the focus back: two refused fields never pass it to and fro.
static QPointer<QWidget>& focoRetomado() {
  static QPointer<QWidget> w;
  return w;
}

void TnControleBase::ManterFocoNaRecusa(const QFocusEvent& saida) {
  const Qt::FocusReason motivo = saida.reason();
  if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason || motivo == Qt::MenuBarFocusReason)
    return;
  QWidget* campo = FFoco;
  if (!campo || !campo->isVisible() || focoRetomado()) return;
  focoRetomado() = campo;
  QTimer::singleShot(0, campo, [campo] {
    focoRetomado() = nullptr;
    if (!campo->isVisible() || !campo->isEnabled() || !campo->window()->isActiveWindow()) return;
    campo->setFocus(Qt::OtherFocusReason);
    if (auto* ed = qobject_cast<QLineEdit*>(campo)) ed->selectAll();
  });
}

bool TnControleBase::EhAtalhoSemDono(const QEvent& evento) {
  if (evento.type() != QEvent::KeyPress) return false;
  const auto& tecla = static_cast<const QKeyEvent&>(evento);
  // AltGr comes as Ctrl+Alt on some systems and types a character of its own.
  const Qt::KeyboardModifiers m = tecla.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  return m == Qt::AltModifier && !tecla.text().isEmpty() && tecla.text().at(0).isPrint();
}

QToolButton* TnControleBase::CaixaComBotao(QLineEdit* ed, int esticarEdit, const QString& dica, QWidget* parent) {
  auto* caixa = new QWidget(parent);
  auto* h = new QHBoxLayout(caixa);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(ed, esticarEdit);
  auto* botao = new QToolButton;
  botao->setObjectName(QStringLiteral("btn") + FNome);
  botao->setText(QStringLiteral("..."));
  botao->setToolTip(dica);
  botao->setFocusPolicy(Qt::NoFocus);
  h->addWidget(botao);
  FEditor = caixa;
  return botao;
}

void TnControleBase::MostrarRotulo(const QString& texto, bool obrigatorio) {
  FRotulo->setText(texto);
  QFont f = FRotulo->font();
  f.setBold(obrigatorio);
  FRotulo->setFont(f);
}

void TnControleBase::MostrarVisivel(bool visivel, bool comRotulo) {
  FEditor->setVisible(visivel);
  FRotulo->setVisible(visivel && comRotulo);
  if (!visivel) FErro->hide();
}

void TnControleBase::MostrarErro(const QString& mensagem) {
  FErro->setText(mensagem);
  FErro->setVisible(!mensagem.isEmpty());
}

void TnControleBase::LimparErro() { MostrarErro(QString()); }

}  // namespace platform
