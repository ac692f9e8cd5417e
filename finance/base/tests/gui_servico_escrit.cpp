// The office services' form offscreen: the date tags' button and the print.
#include <gtest/gtest.h>
#include <platform/dialogs.h>
#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/reports.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

#include "ZuliDMServicoEscrit.h"
#include "test_database.h"

using namespace platform;

namespace {

// Leaves two known services in the database, codes 1 and 2 at 150.00 each. They are written
// through a data module local to SetUp, so FDM, which the tests give to the form, has to get them
// from the database.
class FormServicoEscrit : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::AbrirBancoTeste(true);
    // Cleared first so that the numbering from 1 meets no existing code and the list holds these
    // two services alone.
    FConexao->ExecuteDirect("delete from SERVICOESCRIT");
    TZuliDMServicoEscrit dm;
    dm.Abrir();
    int codigo = 0;
    for (const char* descr : {"Honorários contábeis", "Reembolso de taxas"}) {
      dm.nClientDataSet.append();
      dm.nClientDataSet["CODIGOSERVICOESCRIT"].setValue(++codigo);
      dm.nClientDataSet["DESCRSERVICOESCRIT"].setValue(QString::fromUtf8(descr));
      dm.nClientDataSet["VALORSERVICOESCRIT"].setValue(Decimal::fromString("150.00").toVariant());
      dm.nClientDataSet["TIPOSERVICO"].setValue(1);  // sets the tax flags
      dm.nClientDataSet.post();
    }
    // Sends both posted rows to the database together. A failure here is fatal in SetUp, so the
    // test body does not run.
    ASSERT_EQ(dm.ApplyUpdates(0), 0);
  }
  // Goes from the field's control to the widget that takes its focus, the line edit where the text
  // is typed.
  QLineEdit* editor(TnFrmCadastro& form, const char* campo) {
    return qobject_cast<QLineEdit*>(form.controle(campo)->foco());
  }
  TZuliDMServicoEscrit FDM;
};

TEST_F(FormServicoEscrit, DictionaryButtonAppendsTheTagToWhatIsTyped) {
  TnFrmCadastro form(FDM);
  form.show();
  QAction* botao = form.acao("actDicionarios");
  ASSERT_NE(botao, nullptr);
  QLineEdit* compl_ = editor(form, "COMPLDESCRSERVICOESCRIT");
  compl_->setFocus();
  compl_->insert("Competência");  // typed, still in the editor when the button is pressed
  {
    // The script is limited to this block, so it answers the button's choice and nothing that
    // comes later.
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("Dicionários", "Data base [DICDATABASE]");
    DialogsGuard guarda(std::move(roteiro));
    botao->trigger();
  }
  // Only the bracketed part of the chosen entry is added, after text that had not yet been saved.
  // The check is repeated below on the stored column, to show that the record got it too.
  EXPECT_EQ(compl_->text(), "Competência[DICDATABASE]");
  ASSERT_TRUE(form.Gravar());
  EXPECT_EQ(nDMSQLDataSet()
                .PegarValorCampo("SERVICOESCRIT", "COMPLDESCRSERVICOESCRIT", "CODIGOSERVICOESCRIT = ?", {1})
                .toString(),
            "Competência[DICDATABASE]");
}

TEST_F(FormServicoEscrit, PrintWritesThePdfOfTheServicesShown) {
  const QString pasta = QDir(qEnvironmentVariable("ZULI_TEST_DIR")).filePath("relatorios_servicos");
  // Removes the files of an earlier run, so the folder holds only what this one prints.
  QDir(pasta).removeRecursively();
  auto pdf = std::make_unique<PdfReports>();
  pdf->SetPastaRelatorios(pasta);
  QStringList vistos;
  // Records the path in place of opening a viewer. The list is captured by reference, so the
  // service is uninstalled below, before the list goes out of scope.
  pdf->SetPreview([&](const QString& caminho, const ReportRequest&) { vistos << caminho; });
  ReportService::install(std::move(pdf));

  FDM.setIdentity("TZuliDMServicoEscrit", QString(), nullptr);  // as the program creates it, by name
  TnFrmCadastro form(FDM);
  form.show();
  QAction* imprimir = form.acao("nActFImprimir");
  ASSERT_NE(imprimir, nullptr);
  form.Alterar();
  EXPECT_FALSE(imprimir->isEnabled());  // a record in edit is not printed
  form.Cancelar();
  ASSERT_TRUE(imprimir->isEnabled());
  imprimir->trigger();
  ReportService::install(nullptr);

  ASSERT_EQ(vistos.size(), 1);
  EXPECT_TRUE(QFileInfo(vistos[0]).fileName().startsWith("Serviços")) << vistos[0].toStdString();
  QProcess texto;
  // Relies on the pdftotext program being installed. "-layout" keeps a row's columns on one line
  // and "-" sends the text to standard output.
  texto.start("pdftotext", {"-layout", vistos[0], "-"});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
  // " +" accepts any number of spaces between columns, so the check does not depend on their
  // widths; the stored 150.00 is printed as 150,00.
  for (const char* linha : {"1 +Honorários contábeis +150,00", "2 +Reembolso de taxas +150,00"})
    EXPECT_TRUE(lido.contains(QRegularExpression(QString::fromUtf8(linha)))) << linha << "\n" << lido.toStdString();
}

}  // namespace
