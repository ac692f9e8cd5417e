// Qt's own texts (a line edit's menu, the file dialog, the calendar) and the
// dates and numbers are Brazilian Portuguese whatever the environment's
// language: this binary runs under a Portuguese environment, and a second one
// under the C locale (IDIOMA_AMBIENTE).
#include <platform/gui/TnAplicacao.h>

#include <QAbstractFileIconProvider>
#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#ifndef IDIOMA_AMBIENTE
#define IDIOMA_AMBIENTE "pt_PT.UTF-8"
#endif

namespace {

// Before the application starts, as a user's session would have it.
const bool kAmbiente = [] {
  for (const char* v : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"}) qputenv(v, IDIOMA_AMBIENTE);
  return true;
}();

QStringList Textos(const QList<QAction*>& acoes) {
  QStringList out;
  for (const QAction* a : acoes)
    if (!a->isSeparator()) out << a->text();
  return out;
}

TEST(Idioma, DatesAndNumbersAreBrazilian) {
  EXPECT_EQ(QLocale().name(), "pt_BR");
  EXPECT_EQ(QLocale().toString(QDate(2026, 3, 1), QLocale::LongFormat), "domingo, 1 de março de 2026");
  EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), "1.234,50");
}

TEST(Idioma, QtTextsArePortuguese) {
  QLineEdit ed;
  std::unique_ptr<QMenu> menu(ed.createStandardContextMenu());
  const QStringList menuTextos = Textos(menu->actions());
  EXPECT_TRUE(menuTextos.join('|').contains("Copiar")) << menuTextos.join('|').toStdString();
  EXPECT_FALSE(menuTextos.contains("&Copy")) << menuTextos.join('|').toStdString();

  QFileDialog dialogo(nullptr, QStringLiteral("Salvar relatório"));
  dialogo.setOption(QFileDialog::DontUseNativeDialog);
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  auto* botoes = dialogo.findChild<QDialogButtonBox*>();
  ASSERT_NE(botoes, nullptr);
  EXPECT_EQ(botoes->button(QDialogButtonBox::Cancel)->text().remove('&'), "Cancelar");
  EXPECT_EQ(botoes->button(QDialogButtonBox::Save)->text().remove('&'), "Salvar");

  // The "Tipo" column of a folder.
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), "Pasta");

  QCalendarWidget calendario;
  calendario.setCurrentPage(2026, 3);
  auto* mes = calendario.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
  ASSERT_NE(mes, nullptr);
  EXPECT_EQ(mes->text().toLower(), "março");
  EXPECT_EQ(calendario.locale().dayName(1, QLocale::ShortFormat).left(3), "seg");
}

}  // namespace
