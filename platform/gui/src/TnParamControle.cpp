#include <platform/gui/TnParamControle.h>

#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TextoData.h>

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/params.h>
#include <platform/settings.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace platform {

TnParamControle::TnParamControle(TnpqParamItem& item, QWidget* parent)
    : TnControleBase(item.alias(), parent), FItem(item) {
  CriarEditor(parent);
  Ligar();
  Espelhar();
}

void TnParamControle::CriarEditor(QWidget* parent) {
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
      const TnTipoParam k = FItem.kind();
      const Aceita aceita = k == TnTipoParam::ntpData      ? Aceita::Data
                            : k == TnTipoParam::ntpInteiro ? Aceita::Inteiro
                            : k == TnTipoParam::ntpDecimal ? Aceita::Decimal
                                                           : Aceita::Texto;
      PrepararEdit(ed, aceita, FItem.maxLength(), k == TnTipoParam::ntpMultiSelecao ? QString() : FItem.validChars());
      DizerRecusaDeTecla(ed, aceita);
      if (k == TnTipoParam::ntpMultiSelecao) Validar(ed, QStringLiteral("[0-9;,\\- ]*"));
      if (FItem.mascarado()) ed->setEchoMode(QLineEdit::Password);
      connect(ed, &QLineEdit::editingFinished, this, [this] { Enviar(); });
      FFoco = ed;
      // A lookup whose library is not there leaves no button behind; a
      // process's own handler always has one.
      const bool comBotao = FItem.kind() == TnTipoParam::ntpMultiSelecao || FItem.TemOnButtonClick() ||
                            (!FItem.lookupClass().isEmpty() && FindClassInfo(FItem.lookupClass())) || EscolheArquivo();
      if (!comBotao) {
        ed->setParent(parent);
        FEditor = ed;
        break;
      }
      QToolButton* botao = CaixaComBotao(ed, 1, QStringLiteral("Selecionar (F2)"), parent);
      connect(botao, &QToolButton::clicked, this, [this] {
        Enviar();
        Tentar([&] {
          if (FItem.lookupClass().isEmpty() && !FItem.TemOnButtonClick() && EscolheArquivo()) {
            EscolherArquivo();
          } else if (FItem.lookupClass().isEmpty() && !FItem.TemOnButtonClick() &&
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
        });
        Espelhar();
      });
    }
  }
}

// A file or folder parameter picks its path on the platform's file dialog.
bool TnParamControle::EscolheArquivo() const {
  const QString d = FItem.dictionary().toUpper();
  return FItem.kind() == TnTipoParam::ntpTexto &&
         (d == QLatin1String("DICARQUIVOABRIR") || d == QLatin1String("DICARQUIVOSALVAR") ||
          d == QLatin1String("DICDIRETORIO"));
}

// The dialog starts where the typed path points, else in the last folder a
// file was chosen in, which the next start remembers.
void TnParamControle::EscolherArquivo() {
  static const QString kUltimaPasta = QStringLiteral("Dialogos/UltimaPasta");
  const QString d = FItem.dictionary().toUpper();
  const QString atual = FItem.GetAsString().trimmed();
  QString inicial = atual.isEmpty() ? Settings::current().value(kUltimaPasta).toString() : atual;
  std::optional<QString> escolha;
  if (d == QLatin1String("DICDIRETORIO")) {
    escolha = Ndialogs::escolherPasta(FItem.titulo(), inicial);
  } else {
    if (!atual.isEmpty() && !QFileInfo(atual).isAbsolute())
      inicial = Settings::current().value(kUltimaPasta).toString();
    escolha = Ndialogs::escolherArquivo(
        {.caption = FItem.titulo(), .inicial = inicial, .salvar = d == QLatin1String("DICARQUIVOSALVAR")});
  }
  if (!escolha || escolha->isEmpty()) return;
  FItem.SetTextoControle(QDir::toNativeSeparators(*escolha));
  const QFileInfo info(*escolha);
  Settings::current().setValue(kUltimaPasta,
                               d == QLatin1String("DICDIRETORIO") ? info.absoluteFilePath() : info.absolutePath());
}

QString TnParamControle::TextoDoControle() const {
  switch (FItem.kind()) {
    case TnTipoParam::ntpCheck:
      return static_cast<QCheckBox*>(FFoco)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case TnTipoParam::ntpCombo:
      return static_cast<QComboBox*>(FFoco)->currentData().toString();
    case TnTipoParam::ntpCheckLista: {
      auto* lista = static_cast<QListWidget*>(FFoco);
      QStringList marcados;
      for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked) marcados << lista->item(i)->data(Qt::UserRole).toString();
      return marcados.join(QLatin1Char(';'));
    }
    case TnTipoParam::ntpData:
      return CompletarData(static_cast<QLineEdit*>(FFoco)->text());
    default:
      return static_cast<QLineEdit*>(FFoco)->text();
  }
}

void TnParamControle::Espelhar() {
  FEspelhando = true;
  const QString texto = FItem.GetAsString();
  switch (FItem.kind()) {
    case TnTipoParam::ntpCheck:
      static_cast<QCheckBox*>(FFoco)->setChecked(FItem.GetAsBoolean());
      break;
    case TnTipoParam::ntpCombo: {
      auto* combo = static_cast<QComboBox*>(FFoco);
      // The process may have replaced the list (SetItens).
      bool igual = combo->count() == FItem.itens().size() + 1;
      for (int i = 0; igual && i < FItem.itens().size(); ++i)
        igual = combo->itemData(i + 1).toString() == FItem.itens().at(i).value &&
                combo->itemText(i + 1) == FItem.itens().at(i).caption;
      if (!igual) {
        combo->clear();
        combo->addItem(QString(), QString());
        for (const ParamListItem& i : FItem.itens()) combo->addItem(i.caption, i.value);
      }
      combo->setCurrentIndex(std::max(0, combo->findData(texto)));
      break;
    }
    case TnTipoParam::ntpCheckLista: {
      auto* lista = static_cast<QListWidget*>(FFoco);
      // The process may have replaced the list (SetItens), as for a combo.
      bool igual = lista->count() == FItem.itens().size();
      for (int i = 0; igual && i < FItem.itens().size(); ++i)
        igual = lista->item(i)->data(Qt::UserRole).toString() == FItem.itens().at(i).value &&
                lista->item(i)->text().trimmed() == FItem.itens().at(i).caption.trimmed();
      if (!igual) {
        lista->clear();
        for (const ParamListItem& i : FItem.itens()) {
          auto* li = new QListWidgetItem((i.child ? QStringLiteral("    ") : QString()) + i.caption, lista);
          li->setData(Qt::UserRole, i.value);
          li->setFlags(li->flags() | Qt::ItemIsUserCheckable);
          li->setCheckState(Qt::Unchecked);
        }
      }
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
  MostrarRotulo(FItem.titulo() + QStringLiteral(":"), FItem.required());
  FEditor->setToolTip(FItem.hint());
  FFoco->setToolTip(FItem.hint());
  FEditor->setEnabled(FItem.enabled() && !(FItem.readOnly() && FItem.kind() == TnTipoParam::ntpCheck));
  MostrarVisivel(FItem.visible(), true);
  FEspelhando = false;
}

bool TnParamControle::Enviar() {
  if (FEspelhando) return true;
  return Tentar([this] {
    FItem.SetTextoControle(TextoDoControle());
    LimparErro();
  });
}

// What the process does with the parameter may refuse it: the refusal is the
// parameter's, shown under it, and the form stays.
bool TnParamControle::Tentar(const std::function<void()>& passo) {
  try {
    passo();
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const Error& e) {
    MostrarErro(e.mensagem());
  } catch (const std::exception& e) {
    MostrarErro(QString::fromLocal8Bit(e.what()));
  }
  return false;
}

bool TnParamControle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FFoco) {
    if (EhAtalhoSemDono(*event)) return true;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
      // F2 does what the control's button does.
      if (auto* botao = FEditor->findChild<QToolButton*>()) {
        botao->click();
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      Tentar([this] { FItem.DoEnter(); });
    } else if (event->type() == QEvent::FocusOut) {
      // A value refused stays on screen with its message; the process hears no exit of it.
      if (Enviar())
        Tentar([this] { FItem.DoExit(); });
      else
        ManterFocoNaRecusa(*static_cast<QFocusEvent*>(event));
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
