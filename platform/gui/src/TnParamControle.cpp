#include <platform/gui/TnParamControle.h>

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TextoData.h>

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/params.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace platform {

static QRegularExpressionValidator* validadorDe(const TnpqParamItem& item, QObject* parent) {
  QString re;
  switch (item.kind()) {
    case TnTipoParam::ntpData: re = QStringLiteral("[0-9]{0,2}/?[0-9]{0,2}/?[0-9]{0,4}"); break;
    case TnTipoParam::ntpInteiro: re = QStringLiteral("-?[0-9]*"); break;
    case TnTipoParam::ntpDecimal: re = QStringLiteral("-?[0-9.]*,?[0-9]*"); break;
    case TnTipoParam::ntpMultiSelecao: re = QStringLiteral("[0-9;,\\- ]*"); break;
    default:
      if (item.validChars().isEmpty()) return nullptr;
      re = QStringLiteral("[%1]*").arg(QRegularExpression::escape(item.validChars()));
  }
  return new QRegularExpressionValidator(QRegularExpression(re), parent);
}

TnParamControle::TnParamControle(TnpqParamItem& item, QWidget* parent) : QObject(parent), FItem(item) {
  setObjectName(QStringLiteral("ctl") + item.alias());
  FRotulo = new QLabel(parent);
  FErro = new QLabel(parent);
  FErro->setObjectName(QStringLiteral("lblErro") + item.alias());
  FErro->setStyleSheet(QStringLiteral("color: #b00000"));
  FErro->setWordWrap(true);
  FErro->hide();
  CriarEditor(parent);
  FRotulo->setBuddy(FFoco);
  FFoco->installEventFilter(this);
  Espelhar();
}

void TnParamControle::CriarEditor(QWidget* parent) {
  const QString nome = QStringLiteral("ed") + FItem.alias();
  switch (FItem.kind()) {
    case TnTipoParam::ntpCheck: {
      auto* cb = new QCheckBox(parent);
      connect(cb, &QCheckBox::toggled, this, [this] { Enviar(); });
      FEditor = FFoco = cb;
      break;
    }
    case TnTipoParam::ntpCombo: {
      auto* combo = new QComboBox(parent);
      combo->addItem(QString(), QString());
      for (const ParamListItem& i : FItem.itens()) combo->addItem(i.caption, i.value);
      connect(combo, &QComboBox::currentIndexChanged, this, [this] { Enviar(); });
      FEditor = FFoco = combo;
      break;
    }
    case TnTipoParam::ntpCheckLista: {
      auto* lista = new QListWidget(parent);
      for (const ParamListItem& i : FItem.itens()) {
        auto* li = new QListWidgetItem((i.child ? QStringLiteral("    ") : QString()) + i.caption, lista);
        li->setData(Qt::UserRole, i.value);
        li->setFlags(li->flags() | Qt::ItemIsUserCheckable);
        li->setCheckState(Qt::Unchecked);
      }
      lista->setMaximumHeight(120);
      connect(lista, &QListWidget::itemChanged, this, [this] { Enviar(); });
      FEditor = FFoco = lista;
      break;
    }
    default: {
      auto* ed = new QLineEdit;
      if (FItem.maxLength() > 0) ed->setMaxLength(FItem.maxLength());
      if (auto* v = validadorDe(FItem, ed)) ed->setValidator(v);
      if (FItem.kind() == TnTipoParam::ntpData) ed->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
      if (FItem.kind() == TnTipoParam::ntpDecimal || FItem.kind() == TnTipoParam::ntpInteiro)
        ed->setAlignment(Qt::AlignRight);
      connect(ed, &QLineEdit::editingFinished, this, [this] { Enviar(); });
      FFoco = ed;
      // A lookup whose library is not there leaves no button behind.
      const bool comBotao = FItem.kind() == TnTipoParam::ntpMultiSelecao ||
                            (!FItem.lookupClass().isEmpty() && FindClassInfo(FItem.lookupClass()));
      if (!comBotao) {
        ed->setParent(parent);
        FEditor = ed;
        break;
      }
      auto* caixa = new QWidget(parent);
      auto* h = new QHBoxLayout(caixa);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(ed, 1);
      auto* botao = new QToolButton;
      botao->setObjectName(QStringLiteral("btn") + FItem.alias());
      botao->setText(QStringLiteral("..."));
      botao->setToolTip(QStringLiteral("Selecionar (F2)"));
      h->addWidget(botao);
      connect(botao, &QToolButton::clicked, this, [this] {
        Enviar();
        if (FItem.lookupClass().isEmpty() && !FItem.TemOnButtonClick() &&
            FItem.kind() == TnTipoParam::ntpMultiSelecao) {
          // Codes and ranges of the dictionary entry, asked for as an interval.
          if (auto v = Ndialogs::SolicitarDado(FItem.dictionary(), FItem.titulo(), FItem.GetAsString()))
            FItem.SetTextoControle(*v);
        } else if (FItem.lookupClass().isEmpty()) {
          FItem.ClicarBotao();
        } else if (auto escolha = TnDesktopUi::SelecionarNaConsulta(FItem.lookupClass(), FItem.GetAsString(),
                                                                     FItem.kind() == TnTipoParam::ntpMultiSelecao)) {
          FItem.SetTextoControle(*escolha);
        }
        Espelhar();
      });
      FEditor = caixa;
    }
  }
  FEditor->setObjectName(nome);
  if (FFoco != FEditor) FFoco->setObjectName(nome + QStringLiteral("Texto"));
}

QString TnParamControle::TextoDoControle() const {
  switch (FItem.kind()) {
    case TnTipoParam::ntpCheck: return static_cast<QCheckBox*>(FFoco)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case TnTipoParam::ntpCombo: return static_cast<QComboBox*>(FFoco)->currentData().toString();
    case TnTipoParam::ntpCheckLista: {
      auto* lista = static_cast<QListWidget*>(FFoco);
      QStringList marcados;
      for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked) marcados << lista->item(i)->data(Qt::UserRole).toString();
      return marcados.join(QLatin1Char(';'));
    }
    case TnTipoParam::ntpData: return CompletarData(static_cast<QLineEdit*>(FFoco)->text());
    default: return static_cast<QLineEdit*>(FFoco)->text();
  }
}

void TnParamControle::Espelhar() {
  FEspelhando = true;
  const QString texto = FItem.GetAsString();
  switch (FItem.kind()) {
    case TnTipoParam::ntpCheck: static_cast<QCheckBox*>(FFoco)->setChecked(FItem.GetAsBoolean()); break;
    case TnTipoParam::ntpCombo: {
      auto* combo = static_cast<QComboBox*>(FFoco);
      combo->setCurrentIndex(std::max(0, combo->findData(texto)));
      break;
    }
    case TnTipoParam::ntpCheckLista: {
      auto* lista = static_cast<QListWidget*>(FFoco);
      const QStringList marcados = FItem.valoresMarcados();
      for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(marcados.contains(lista->item(i)->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                                      : Qt::Unchecked);
      break;
    }
    default: {
      auto* ed = static_cast<QLineEdit*>(FFoco);
      if (ed->text() != texto) ed->setText(texto);
      ed->setReadOnly(FItem.readOnly());
    }
  }
  FRotulo->setText(FItem.titulo() + QStringLiteral(":"));
  QFont f = FRotulo->font();
  f.setBold(FItem.required());
  FRotulo->setFont(f);
  FEditor->setToolTip(FItem.hint());
  FFoco->setToolTip(FItem.hint());
  FEditor->setEnabled(FItem.enabled() && !(FItem.readOnly() && FItem.kind() == TnTipoParam::ntpCheck));
  FEditor->setVisible(FItem.visible());
  FRotulo->setVisible(FItem.visible());
  if (!FItem.visible()) FErro->hide();
  FEspelhando = false;
}

bool TnParamControle::Enviar() {
  if (FEspelhando) return true;
  try {
    FItem.SetTextoControle(TextoDoControle());
    LimparErro();
    return true;
  } catch (const Error& e) {
    MostrarErro(e.mensagem());
    return false;
  }
}

void TnParamControle::MostrarErro(const QString& mensagem) {
  FErro->setText(mensagem);
  FErro->setVisible(!mensagem.isEmpty());
}

void TnParamControle::LimparErro() { MostrarErro(QString()); }

bool TnParamControle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FFoco) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
      // F2 does what the control's button does.
      if (auto* botao = FEditor->findChild<QToolButton*>()) {
        botao->click();
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      FItem.DoEnter();
    } else if (event->type() == QEvent::FocusOut) {
      Enviar();
      FItem.DoExit();
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
