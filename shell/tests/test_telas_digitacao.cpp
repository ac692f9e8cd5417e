// What a clerk types wrong, typed into every field of every register and
// every parameter of every process form of the finance (7) and general
// financial (51) programs, offscreen: impossible dates, letters in numbers
// and money, too many decimals, more than the column holds, a long paste.
// Each is refused at its field with a message or kept as typed, the form stays
// open, and no error leaves an event handler (the test main fails on one). An
// impossible date keeps the focus at its field; letters typed into a number
// are said at the field.
#include "telas_fixture.h"

#include <platform/gui/TnCampoControle.h>

#include <platform/fields.h>
#include <platform/params.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

namespace {

QLineEdit* LinhaDe(QWidget* foco) {
  auto* ed = qobject_cast<QLineEdit*>(foco);
  return ed && ed->isEnabled() && !ed->isReadOnly() && ed->isVisible() ? ed : nullptr;
}

// Types `texto` as a paste over what the editor holds, then leaves it by Tab.
void DigitarESair(QWidget& form, QWidget* foco, const QString& texto) {
  foco->setFocus();
  QApplication::processEvents();
  if (auto* ed = qobject_cast<QLineEdit*>(foco)) {
    ed->selectAll();
    ed->insert(texto);  // as a paste: the validator and the length apply
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(foco)) {
    memo->selectAll();
    memo->insertPlainText(texto);
  }
  QTest::keyClick(foco, Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_TRUE(form.isVisible());
}

const QString kLonga = QString(300, QLatin1Char('X')) + QStringLiteral(" colado de outro programa");

// What every one-line editor is given, whatever it takes.
const QStringList kErrados{QStringLiteral("31022026"),
                           QStringLiteral("99/99/9999"),
                           QStringLiteral("abc"),
                           QStringLiteral("12,34567"),
                           QStringLiteral("1.2.3,4"),
                           QStringLiteral("99999999999999999999"),
                           kLonga};

class Digitacao : public Telas {
 protected:
  // Refused: the message under the field says so.
  static bool Recusado(const TnControleBase& c) { return c.lblErro()->isVisible() && !c.lblErro()->text().isEmpty(); }

  // An impossible date, typed and left by Tab: refused, and the focus stays on it.
  static void DataImpossivel(QWidget& form, QLineEdit* ed, const TnControleBase& c, const QString& nome) {
    DigitarESair(form, ed, QStringLiteral("31022026"));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_TRUE(Recusado(c)) << nome.toStdString() << ": an impossible date was taken";
    EXPECT_EQ(QApplication::focusWidget(), ed) << nome.toStdString() << ": the focus left an impossible date";
    DigitarESair(form, ed, QString());
  }

  // Letters typed key by key into a number: the field says it takes none, and keeps the focus.
  static void Letras(QWidget& form, QLineEdit* ed, const TnControleBase& c, const QString& nome) {
    DigitarESair(form, ed, QString());
    ed->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(ed, QStringLiteral("abc"));
    QApplication::processEvents();
    EXPECT_TRUE(Recusado(c)) << nome.toStdString() << ": letters were dropped without a word";
    EXPECT_EQ(QApplication::focusWidget(), ed) << nome.toStdString();
    EXPECT_FALSE(ed->text().contains(QLatin1Char('a'))) << nome.toStdString();
    DigitarESair(form, ed, QString());
  }

  void Registros(const QString& entrada, QDialog& form) {
    for (TnCampoControle* c : form.findChildren<TnCampoControle*>()) {
      const QString nome = entrada + QStringLiteral(" / ") + c->campo().name();
      const FieldType tipo = c->campo().type();
      // Listed as required (bold) only where the clerk can type it.
      if (c->rotulo()->isVisible() && c->rotulo()->font().bold())
        EXPECT_TRUE(c->editor()->isEnabled() && !(LinhaDe(c->foco()) == nullptr && qobject_cast<QLineEdit*>(c->foco())))
            << nome.toStdString() << ": required but cannot be typed";
      // A field the register keeps shut (an instalment list with nothing to edit) takes no typing.
      if (QLineEdit* ed = LinhaDe(c->foco()); ed && ed->isEnabled()) {
        for (const QString& texto : kErrados) {
          DigitarESair(form, ed, texto);
          if (HasFatalFailure()) return;
        }
        const bool data = ed->placeholderText() == QLatin1String("dd/mm/aaaa");
        if (data) DataImpossivel(form, ed, *c, nome);
        // A number of its own (not a lookup's code, not a masked text).
        if ((tipo == FieldType::Decimal || EhInteiro(tipo)) && c->editor() == c->foco() && ed->inputMask().isEmpty()) {
          Letras(form, ed, *c, nome);
          ++FNumeros;
        }
        if (tipo == FieldType::Decimal && c->campo().def().scale > 0) {
          DigitarESair(form, ed, QStringLiteral("1,") + QString(c->campo().def().scale + 1, QLatin1Char('7')));
          EXPECT_TRUE(Recusado(*c)) << nome.toStdString() << ": more decimals than the column keeps were taken";
        }
        DigitarESair(form, ed, QString());
        ++FCampos;
      } else if (auto* memo = qobject_cast<QPlainTextEdit*>(c->foco());
                 memo && memo->isEnabled() && !memo->isReadOnly() && memo->isVisible()) {
        DigitarESair(form, memo, kLonga.repeated(40));
        if (c->campo().def().size > 0 && c->campo().def().size < kLonga.size() * 40)
          EXPECT_TRUE(Recusado(*c)) << nome.toStdString() << ": a text longer than the column was taken";
        DigitarESair(form, memo, QString());
        ++FCampos;
      }
    }
  }

  void Parametros(const QString& entrada, QDialog& form) {
    // Ticked, the options open the parameters that depend on them.
    for (TnParamControle* c : form.findChildren<TnParamControle*>())
      if (auto* marca = qobject_cast<QCheckBox*>(c->foco()); marca && marca->isEnabled() && marca->isVisible())
        marca->setChecked(true);
    QApplication::processEvents();
    for (TnParamControle* c : form.findChildren<TnParamControle*>()) {
      QLineEdit* ed = LinhaDe(c->foco());
      if (!ed) continue;
      const QString nome = entrada + QStringLiteral(" / ") + c->item().alias();
      for (const QString& texto : kErrados) {
        DigitarESair(form, ed, texto);
        if (HasFatalFailure()) return;
      }
      if (c->item().kind() == TnTipoParam::ntpData) {
        DataImpossivel(form, ed, *c, nome);
        ++FDatas;
      }
      if (c->item().kind() == TnTipoParam::ntpInteiro || c->item().kind() == TnTipoParam::ntpDecimal) {
        Letras(form, ed, *c, nome);
        ++FNumeros;
      }
      DigitarESair(form, ed, QString());
      ++FParametros;
    }
  }

  void Andar(int modulo) {
    ParaCadaForm(modulo, [this](const QString& entrada, QDialog& form) {
      Registros(entrada, form);
      Parametros(entrada, form);
    });
    EXPECT_GT(FCampos, 20);
    EXPECT_GT(FDatas, 5);
    EXPECT_GT(FNumeros, 5);
  }

  int FCampos = 0;
  int FParametros = 0;
  int FDatas = 0;
  int FNumeros = 0;
};

TEST_F(Digitacao, EveryFieldAndParameterOfTheFinanceProgramRefusesWhatCannotBeTaken) { Andar(7); }

TEST_F(Digitacao, EveryFieldAndParameterOfTheGeneralFinancialProgramRefusesWhatCannotBeTaken) { Andar(51); }

}  // namespace
