#pragma once
// The desktop's application: Qt's Portuguese texts and the Brazilian locale
// whatever the environment says, and no exception ever leaves an event
// handler. What reaches notify is shown as a message and the program goes on.
#include <QApplication>
#include <QString>
#include <functional>

namespace platform {

class TnAplicacao : public QApplication {
 public:
  TnAplicacao(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Qt's own translations (qtbase_pt_BR) and QLocale's default: Portuguese of
  // Brazil. Once per process; also for a QApplication the caller made.
  static void UsarPortugues();

  // Called with the text of an error that reached notify instead of the
  // message box (the tests fail on it); null: the message box.
  using Escape = std::function<void(const QString& texto)>;
  static void SetAoEscapar(Escape aoEscapar);
};

}  // namespace platform
