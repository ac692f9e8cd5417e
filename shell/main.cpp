// The finance program's entry.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("FIN - Tarvelo"));
  label.setWindowTitle(QStringLiteral("FIN - Tarvelo"));
  label.show();
  return app.exec();
}
