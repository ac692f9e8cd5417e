// The parameter form over a test process: controls from the items, a refusal
// shown at its parameter, the run and its message tree.
#include <platform/gui/TnFrmMenuTarvelo.h>
#include <platform/gui/TnFrmMsgTree.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/gui/TnFrmPowerParamGrid.h>
#include <platform/gui/TnParamControle.h>

#include <platform/error.h>
#include <platform/process.h>
#include <platform/process_grid.h>
#include <platform/registry.h>
#include <platform/dialogs.h>
#include <platform/settings.h>

#include "test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class TnDPTesteTela : public TnDMPowerParam {
 public:
  QStringList FAlterados;
  int FExecucoes = 0;

  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMPowerParam::ConfigurarParametros(params);
    params.AddParam({.alias = "pValor",
                     .caption = "Valor",
                     .kind = TnTipoParam::ntpDecimal,
                     .position = 2,
                     .group = "Filtro",
                     .hint = "Valor máximo"});
    params.AddParam({.alias = "pData",
                     .caption = "Data",
                     .kind = TnTipoParam::ntpData,
                     .position = 1,
                     .group = "Filtro",
                     .required = true,
                     .defaultValue = "01/03/2024"});
    params.AddParam({.alias = "pForma",
                     .caption = "Forma",
                     .kind = TnTipoParam::ntpCombo,
                     .position = 1,
                     .group = "Opções",
                     .list = "A Vista=1;A Prazo=2",
                     .defaultValue = "2"});
    params.AddParam({.alias = "pReferencia", .kind = TnTipoParam::ntpOculto});
    params.AddParam(
        {.alias = "pArquivo", .caption = "Arquivo", .position = 3, .group = "Opções", .dictionary = "DICARQUIVOABRIR"});
    SetMsgTreeExibir(true);
  }
  void npqPowerParamParamChange(TnpqParamItem& item) override { FAlterados << item.alias(); }
  void ValidarDado() override {
    TnDMPowerParam::ValidarDado();
    if (Param("pValor").GetAsDecimal() > Decimal::parseBr("100"))
      throw EnParam("pValor", QStringLiteral("O valor não pode passar de 100,00."));
  }
  void Executar() override {
    ++FExecucoes;
    MessageNode* cab = MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Títulos vencidos"));
    MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Título 7"), cab)->SetRegistro("TTesteDMTitulo", {7});
  }
};

const ClassRegistrar reg({.name = "TnDPTesteTela", .kind = "DP", .create = fabrica<TnDPTesteTela>});

// Lists the first pQtd of its titles; a hidden column stays off the grid.
class TnDPTesteGrade : public TnDMPowerParamGrid {
 public:
  int FTotalProgresso = -1;

  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMPowerParamGrid::ConfigurarParametros(params);
    params.AddParam({.alias = "pQtd", .caption = "Quantidade", .kind = TnTipoParam::ntpInteiro, .defaultValue = "3"});
  }
  void Executar() override {
    const QList<QVariantList> todas{{1, "Padaria São João", Decimal::parseBr("1.234,56").toVariant(), "x"},
                                    {2, "Açougue Bom Preço", Decimal::parseBr("10").toVariant(), "y"},
                                    {3, "José Araújo", Decimal::parseBr("0,5").toVariant(), "z"}};
    nClientDataSet.load({{.name = "CODIGO", .type = FieldType::Integer, .label = "Código"},
                         {.name = "NOME", .type = FieldType::String, .size = 40, .label = "Cliente"},
                         {.name = "VALOR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
                         {.name = "INTERNO", .type = FieldType::String, .size = 1, .visible = false}},
                        todas.mid(0, static_cast<int>(Param("pQtd").GetAsInteger())));
    GetProgresso().ConfigurarProgressoTotal(nClientDataSet, QStringLiteral("Conferindo títulos..."));
    FTotalProgresso = GetProgresso().totalMaximo();
  }
};

const ClassRegistrar regGrade({.name = "TnDPTesteGrade", .kind = "DP", .create = fabrica<TnDPTesteGrade>});

class FormParametros : public test::BancoTeste {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    FProcesso = CriarDMNovoAs<TnDPTesteTela>("TnDPTesteTela");
    FForm = std::make_unique<TnFrmPowerParam>(*FProcesso);
    FForm->show();
  }
  QLineEdit* edicao(const char* alias) const {
    return qobject_cast<QLineEdit*>(FForm->EdFindFieldControl(alias)->foco());
  }

  DMPtr<TnDPTesteTela> FProcesso;
  std::unique_ptr<TnFrmPowerParam> FForm;
};

TEST_F(FormParametros, ControlsFollowTheItemsAndMirrorTheirState) {
  EXPECT_EQ(FForm->EdFindFieldControl("pReferencia"), nullptr);  // hidden items get no control
  EXPECT_EQ(edicao("pData")->text(), "01/03/2024");
  EXPECT_EQ(edicao("pValor")->toolTip(), "Valor máximo");
  auto* forma = qobject_cast<QComboBox*>(FForm->EdFindFieldControl("pForma")->foco());
  ASSERT_NE(forma, nullptr);
  EXPECT_EQ(forma->currentText(), "A Prazo");
  // Group order, then position inside the group.
  const auto* data = FForm->EdFindFieldControl("pData")->editor();
  const auto* valor = FForm->EdFindFieldControl("pValor")->editor();
  EXPECT_LT(data->mapTo(FForm.get(), QPoint()).y(), valor->mapTo(FForm.get(), QPoint()).y());
  EXPECT_TRUE(FForm->EdFindFieldControl("pData")->rotulo()->font().bold());  // required

  forma->setCurrentIndex(forma->findData("1"));
  EXPECT_EQ(FProcesso->Param("pForma").GetAsString(), "1");
  EXPECT_TRUE(FProcesso->FAlterados.contains("pForma"));

  FProcesso->Param("pValor").SetEnabled(false);
  FProcesso->Param("pData").SetAsString("15/04/2024");
  EXPECT_FALSE(FForm->EdFindFieldControl("pValor")->editor()->isEnabled());
  EXPECT_EQ(edicao("pData")->text(), "15/04/2024");
}

TEST_F(FormParametros, RefusalIsShownAtItsParameterAndNothingRuns) {
  QTest::keyClicks(edicao("pValor"), "150,00");
  QTest::mouseClick(FForm->btnExecutar(), Qt::LeftButton);
  QLabel* erro = FForm->EdFindFieldControl("pValor")->lblErro();
  EXPECT_TRUE(erro->isVisible());
  EXPECT_EQ(erro->text(), "O valor não pode passar de 100,00.");
  EXPECT_EQ(FProcesso->FExecucoes, 0);
  EXPECT_EQ(FForm->frmMsgTree(), nullptr);

  // An unreadable date is refused at its control before anything runs.
  edicao("pData")->setText("31/02/2024");
  QTest::mouseClick(FForm->btnExecutar(), Qt::LeftButton);
  EXPECT_TRUE(FForm->EdFindFieldControl("pData")->lblErro()->isVisible());
  EXPECT_EQ(FProcesso->FExecucoes, 0);
}

TEST_F(FormParametros, EnterRunsAndShowsTheMessageTreeAndAFindingOpensItsRecord) {
  edicao("pData")->setText("15042024");  // digits alone, as with a mask
  QTest::keyClicks(edicao("pValor"), "99,99");
  QTest::keyClick(edicao("pValor"), Qt::Key_Return);
  EXPECT_EQ(FProcesso->FExecucoes, 1);
  EXPECT_EQ(FProcesso->Param("pData").GetAsDate(), QDate(2024, 4, 15));
  EXPECT_EQ(edicao("pData")->text(), "15/04/2024");
  EXPECT_FALSE(FForm->EdFindFieldControl("pValor")->lblErro()->isVisible());
  TnFrmMsgTree* janela = FForm->frmMsgTree();
  ASSERT_NE(janela, nullptr);
  QTreeWidget* arvore = janela->arvore();
  ASSERT_EQ(arvore->topLevelItemCount(), 1);
  QTreeWidgetItem* cab = arvore->topLevelItem(0);
  EXPECT_EQ(cab->text(0), "Títulos vencidos");
  ASSERT_EQ(cab->childCount(), 1);

  QString classe;
  QVariantList chave;
  janela->OnAbrirRegistro = [&](const QString& c, const QVariantList& k) {
    classe = c;
    chave = k;
  };
  janela->Abrir(cab);  // a node without a record opens nothing
  EXPECT_TRUE(classe.isEmpty());
  emit arvore->itemDoubleClicked(cab->child(0), 0);
  EXPECT_EQ(classe, "TTesteDMTitulo");
  EXPECT_EQ(chave, QVariantList{7});
  janela->close();
}

// A date that does not exist is refused as the focus leaves it, and the focus
// stays; letters typed into a number are told at the field; Alt with a letter
// no button answers types nothing.
TEST_F(FormParametros, AnImpossibleDateKeepsTheFocusAndLettersInANumberAreTold) {
  QApplication::setActiveWindow(FForm.get());
  QLineEdit* data = edicao("pData");
  data->setFocus();
  data->selectAll();
  QTest::keyClicks(data, "31022026");
  QTest::keyClick(data, Qt::Key_Tab);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_TRUE(FForm->EdFindFieldControl("pData")->lblErro()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), data);
  EXPECT_EQ(FProcesso->Param("pData").GetAsString(), "01/03/2024");  // the refused text never reached it
  data->selectAll();
  QTest::keyClicks(data, "28022026");
  QTest::keyClick(data, Qt::Key_Tab);
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_FALSE(FForm->EdFindFieldControl("pData")->lblErro()->isVisible());
  EXPECT_NE(QApplication::focusWidget(), data);

  QLineEdit* valor = edicao("pValor");
  valor->setFocus();
  QTest::keyClicks(valor, "1a");
  EXPECT_EQ(valor->text(), "1");
  EXPECT_TRUE(FForm->EdFindFieldControl("pValor")->lblErro()->isVisible());
  EXPECT_EQ(FForm->EdFindFieldControl("pValor")->lblErro()->text(),
            "Este campo aceita apenas números e a vírgula dos decimais.");
  QLineEdit* arquivo = edicao("pArquivo");
  arquivo->setFocus();
  QTest::keyClick(arquivo, Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(arquivo->text(), "");
}

// Answers a file dialog with a path and keeps where it was asked to start.
class ArquivoEscolhido : public HeadlessDialogs {
 public:
  std::optional<QString> escolherArquivo(const FileChoice& escolha) override {
    iniciais << escolha.inicial;
    return QStringLiteral("/srv/retornos/dezembro/CB291201.RET");
  }
  inline static QStringList iniciais;
};

// A file parameter opens the file dialog by its button or F2; the folder of
// the chosen file is where the next dialog starts.
TEST_F(FormParametros, AFileParameterIsChosenOnTheFileDialogThatRemembersItsFolder) {
  DialogsGuard dialogos(std::make_unique<ArquivoEscolhido>());
  ArquivoEscolhido::iniciais.clear();
  Settings::current().remove(QStringLiteral("Dialogos/UltimaPasta"));
  TnParamControle* arquivo = FForm->EdFindFieldControl("pArquivo");
  ASSERT_NE(arquivo, nullptr);
  auto* botao = arquivo->editor()->findChild<QToolButton*>();
  ASSERT_NE(botao, nullptr);
  botao->click();
  EXPECT_EQ(FProcesso->Param("pArquivo").GetAsString(), "/srv/retornos/dezembro/CB291201.RET");
  FProcesso->Param("pArquivo").Clear();
  QTest::keyClick(arquivo->foco(), Qt::Key_F2);
  EXPECT_EQ(ArquivoEscolhido::iniciais, QStringList({QString(), "/srv/retornos/dezembro"}));
  EXPECT_EQ(edicao("pArquivo")->text(), "/srv/retornos/dezembro/CB291201.RET");
}

// A second run's messages are its own.
TEST_F(FormParametros, ASecondRunShowsOnlyItsOwnMessages) {
  QTest::mouseClick(FForm->btnExecutar(), Qt::LeftButton);
  QTest::mouseClick(FForm->btnExecutar(), Qt::LeftButton);
  EXPECT_EQ(FProcesso->FExecucoes, 2);
  ASSERT_NE(FForm->frmMsgTree(), nullptr);
  EXPECT_EQ(FForm->frmMsgTree()->arvore()->topLevelItemCount(), 1);
  FForm->frmMsgTree()->close();
}

TEST_F(FormParametros, ClosingTheWindowWithTypedValuesAsksAndTheProgramsWindowAsksOnce) {
  // Untouched, the form closes without a word.
  {
    DialogsGuard dialogos(std::make_unique<ScriptedDialogs>());
    EXPECT_TRUE(FForm->close());
  }
  FForm->show();
  edicao("pValor")->setFocus();
  QTest::keyClicks(edicao("pValor"), "50");
  // Alt+F4 on the form: "Não" keeps it open with its values, "Sim" closes it.
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("valores digitados", "Não").expect("valores digitados", "Sim");
    DialogsGuard dialogos(std::move(roteiro));
    EXPECT_FALSE(FForm->close());
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_EQ(edicao("pValor")->text(), "50");
    EXPECT_TRUE(FForm->close());
    EXPECT_FALSE(FForm->isVisible());
  }
  // Alt+F4 on the program's window with the filled form beside it: one question, and "Não" stays.
  TnFrmMenuTarvelo menu;
  auto processo = CriarDMNovoAs<TnDPTesteTela>("TnDPTesteTela");
  auto* form = new TnFrmPowerParam(*processo, &menu);
  menu.show();
  form->show();
  auto* valor = qobject_cast<QLineEdit*>(form->EdFindFieldControl("pValor")->foco());
  valor->setFocus();
  QTest::keyClicks(valor, "7");
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("sair do programa", "Não").expect("sair do programa", "Sim");
    DialogsGuard dialogos(std::move(roteiro));
    EXPECT_FALSE(menu.close());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(menu.close());
    // The forms go with the window without asking again.
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(static_cast<ScriptedDialogs&>(dialogos.dialogs()).done());
  }
  delete form;
}

TEST(FormGrade, GridShowsTheRowsEachRunFillsAndProgressCountsThem) {
  test::AbrirBancoTeste();
  DMPtr<TnDPTesteGrade> processo = CriarDMNovoAs<TnDPTesteGrade>("TnDPTesteGrade");
  TnFrmPowerParamGrid form(*processo);
  form.show();
  QAbstractItemModel* grade = form.nDBGrid()->model();
  ASSERT_NE(grade, nullptr);
  EXPECT_EQ(grade->rowCount(), 0);

  QTest::mouseClick(form.btnExecutar(), Qt::LeftButton);
  EXPECT_EQ(processo->FTotalProgresso, 3);
  ASSERT_EQ(grade->columnCount(), 3);
  EXPECT_EQ(grade->headerData(1, Qt::Horizontal).toString(), "Cliente");
  ASSERT_EQ(grade->rowCount(), 3);
  EXPECT_EQ(grade->index(0, 1).data().toString(), "Padaria São João");
  EXPECT_EQ(grade->index(0, 2).data().toString(), "1.234,56");

  auto* qtd = qobject_cast<QLineEdit*>(form.EdFindFieldControl("pQtd")->foco());
  qtd->selectAll();
  QTest::keyClicks(qtd, "1");
  QTest::mouseClick(form.btnExecutar(), Qt::LeftButton);
  EXPECT_EQ(processo->FTotalProgresso, 1);
  EXPECT_EQ(grade->rowCount(), 1);
}

}  // namespace
