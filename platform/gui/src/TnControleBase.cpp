#include <platform/gui/TnControleBase.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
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
