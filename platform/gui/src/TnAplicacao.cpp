#include <platform/gui/TnAplicacao.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnRolagem.h>

#include <platform/error.h>

#include <QEvent>
#include <QHash>
#include <QLibraryInfo>
#include <QWidget>
#include <QLocale>
#include <QTranslator>

namespace platform {

static TnAplicacao::Escape& aoEscapar() {
  static TnAplicacao::Escape e;
  return e;
}

TnAplicacao::TnAplicacao(int& argc, char** argv) : QApplication(argc, argv) { UsarPortugues(); }

namespace {

// Texts Qt's Portuguese catalogue does not carry under the context Qt 6 asks
// them by: the file dialog's "Tipo" column of folders and drives.
class TextosQtFaltantes : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* contexto, const char* texto, const char*, int) const override {
    if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0) return {};
    static const QHash<QByteArray, QString> textos{{"Folder", QStringLiteral("Pasta")},
                                                   {"File Folder", QStringLiteral("Pasta")},
                                                   {"Drive", QStringLiteral("Unidade")},
                                                   {"Alias", QStringLiteral("Atalho")},
                                                   {"Shortcut", QStringLiteral("Atalho")}};
    return textos.value(QByteArray(texto));
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

void TnAplicacao::UsarPortugues() {
  static bool feito = false;
  const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
  QLocale::setDefault(brasil);
  if (feito || !QCoreApplication::instance()) return;
  feito = true;
  const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* nome : {"qtbase", "qt"}) {
    auto* tradutor = new QTranslator(QCoreApplication::instance());
    if (tradutor->load(brasil, QString::fromLatin1(nome), QStringLiteral("_"), pasta)) {
      QCoreApplication::installTranslator(tradutor);
      break;  // qt_pt_BR only gathers qtbase_pt_BR and the others
    }
    delete tradutor;
  }
  // Asked first, being the last installed; it answers only what the catalogue lacks.
  QCoreApplication::installTranslator(new TextosQtFaltantes(QCoreApplication::instance()));
}

void TnAplicacao::SetAoEscapar(Escape e) { aoEscapar() = std::move(e); }

bool TnAplicacao::notify(QObject* receiver, QEvent* event) {
  QString texto;
  try {
    // Every window, whatever opened it, opens inside the screen.
    if (event->type() == QEvent::Show && receiver->isWidgetType()) {
      auto* w = static_cast<QWidget*>(receiver);
      if (w->isWindow() &&
          !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::SplashScreen))
        CaberNaTela(*w);
    }
    return QApplication::notify(receiver, event);
  } catch (const EAbort&) {
    return true;  // a silent abort: nothing to tell
  } catch (const Error& e) {
    texto = e.mensagem();
  } catch (const std::exception& e) {
    texto = QString::fromLocal8Bit(e.what());
  } catch (...) {
    texto = QStringLiteral("Erro inesperado.");
  }
  qWarning("Erro fora de um formulário: %s", qPrintable(texto));
  if (aoEscapar()) {
    aoEscapar()(texto);
  } else {
    // Told once the event is over: a modal box inside another widget's event
    // would run under that widget's half-done handler.
    QMetaObject::invokeMethod(
        this, [texto] { MostrarErro(Error(texto)); }, Qt::QueuedConnection);
  }
  return true;
}

}  // namespace platform
