// Editing on the register form, offscreen: no change lost on a move or a
// close, masks that shape typing only, details that take their master's key,
// refusals that go to their field.
#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnFrmConGridInativo.h>
#include <platform/gui/TnFrmMenuTarvelo.h>
#include <platform/gui/TnGradeDados.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <platform/db.h>
#include <platform/lookup.h>
#include <platform/dialogs.h>
#include <platform/register.h>
#include <platform/schema.h>

#include "test_database.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class TTstDMGrupoE : public TnDMClientDataSet {
 public:
  TTstDMGrupoE() { AddInfoDetalhe("TTstDMItemE", "CODIGOGRUPO", "Itens"); }
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTEGRUPO",
        .chave = "CODIGOGRUPO",
        .campos = {{.name = "CODIGOGRUPO", .type = FieldType::Integer, .label = "Grupo", .autoIncrement = true},
                   {.name = "NOME", .type = FieldType::String, .size = 40, .label = "Nome", .required = true}},
        .ordem = "T_T.CODIGOGRUPO",
    };
    // clang-format on
    return def;
  }
  void ValidarDado() override {
    if (nClientDataSet.field("NOME").asString() == "recusar") throw EnField("NOME", "Nome recusado.");
  }
};

class TTstDMItemE : public TnDMClientDataSet {
 public:
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTEITEM",
        .chave = "CODIGOGRUPO;SEQ",
        .campos = {{.name = "CODIGOGRUPO", .type = FieldType::Integer, .label = "Grupo", .required = true},
                   {.name = "SEQ", .type = FieldType::Integer, .label = "Sequência", .autoIncrement = true},
                   {.name = "NOME", .type = FieldType::String, .size = 40, .label = "Nome", .required = true}},
        .ordem = "T_T.SEQ",
    };
    // clang-format on
    return def;
  }
  void ValidarDado() override {
    if (nClientDataSet.field("NOME").asString() == "recusar") throw EnField("NOME", "Item recusado.");
  }
};

// Masks as the dictionaries and registers write them.
class TTstDMMascara : public TnDMClientDataSet {
 public:
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTEMASCARA",
        .chave = "CODIGO",
        .campos = {{.name = "CODIGO", .type = FieldType::Integer, .label = "Código", .autoIncrement = true},
                   {.name = "UF", .type = FieldType::FixedString, .size = 2, .dictionary = "SIGLAESTADO"},
                   {.name = "CEP", .type = FieldType::String, .size = 8, .label = "CEP", .editMask = "00000-000;0;_"},
                   {.name = "SIGLA", .type = FieldType::String, .size = 10, .label = "Sigla", .required = true,
                    .editMask = ">"},
                   {.name = "NOTA1", .type = FieldType::String, .size = 40, .label = "Nota 1"},
                   {.name = "NOTA2", .type = FieldType::String, .size = 40, .label = "Nota 2"},
                   {.name = "NOTA3", .type = FieldType::String, .size = 40, .label = "Nota 3"},
                   {.name = "NOTA4", .type = FieldType::String, .size = 40, .label = "Nota 4"},
                   {.name = "NOTA5", .type = FieldType::String, .size = 40, .label = "Nota 5"},
                   {.name = "NOTA6", .type = FieldType::String, .size = 40, .label = "Nota 6"},
                   {.name = "MESANO", .type = FieldType::Date, .label = "Mês/Ano", .dictionary = "DICDATAMESANO", .required = true}},
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
};

// A register's own set-text rule, as a classification's mask: digits get dots between them.
class TTstDMMascaraRegra : public TTstDMMascara {
 public:
  void nClientDataSetAfterOpen() override {
    nClientDataSet["NOTA1"].onSetText = [](Field& f, const QString& t) {
      f.setValue(QStringList(t.split(QString(), Qt::SkipEmptyParts)).join(QLatin1Char('.')));
    };
    TTstDMMascara::nClientDataSetAfterOpen();
  }
};

class TTstDCGrupoE : public TnDMLookup {
 public:
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def = ConsultaDoCadastro(TTstDMGrupoE().Definicao(), "TTstDMGrupoE");
    // clang-format on
    return def;
  }
};

const ClassRegistrar regGrupo({.name = "TTstDMGrupoE", .kind = "DM", .create = fabrica<TTstDMGrupoE>});
const ClassRegistrar regItem({.name = "TTstDMItemE", .kind = "DM", .create = fabrica<TTstDMItemE>});

QLineEdit* texto(TnFrmCadastro& form, const QString& campo) {
  return qobject_cast<QLineEdit*>(form.controle(campo)->foco());
}

// Types over what the control shows, as a user does, without leaving it.
void digitar(QLineEdit* ed, const QString& valor) {
  ed->setFocus();
  ed->selectAll();
  QTest::keyClicks(ed, valor);
}

class FormEdicao : public test::BancoTeste {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    if (!TabelaExiste(*FConexao, "TSTEGRUPO")) {
      FConexao->ExecuteDirect("create table TSTEGRUPO (CODIGOGRUPO integer not null primary key, NOME varchar(40))");
      FConexao->ExecuteDirect(
          "create table TSTEITEM (CODIGOGRUPO integer not null, SEQ integer not null,"
          " NOME varchar(40), primary key (CODIGOGRUPO, SEQ))");
      FConexao->ExecuteDirect(
          "create table TSTEMASCARA (CODIGO integer not null primary key, UF char(2),"
          " CEP varchar(8), SIGLA varchar(10), NOTA1 varchar(40), NOTA2 varchar(40),"
          " NOTA3 varchar(40), NOTA4 varchar(40), NOTA5 varchar(40), NOTA6 varchar(40),"
          " MESANO date)");
    }
    for (const char* t : {"TSTEITEM", "TSTEGRUPO", "TSTEMASCARA"}) FConexao->ExecuteDirect(QString("delete from ") + t);
    FConexao->ExecuteDirect("insert into TSTEGRUPO values (1, 'Alfa')");
    FConexao->ExecuteDirect("insert into TSTEGRUPO values (2, 'Beta')");
    UiService::install(std::make_unique<TnDesktopUi>());
  }
  void TearDown() override {
    UiService::install(nullptr);
    test::BancoTeste::TearDown();
  }
  QString nomeGrupo(int codigo) {
    return nDMSQLDataSet().PegarValorCampo("TSTEGRUPO", "NOME", "CODIGOGRUPO = ?", {codigo}).toString();
  }
};

TEST_F(FormEdicao, AnEditFollowedByAMovePostsOrStaysWithItsMessage) {
  TTstDMGrupoE dm;
  TnFrmCadastro form(dm);
  form.show();
  Dataset& ds = dm.nClientDataSet;
  ASSERT_EQ(ds.recNo(), 1);

  // The first key puts the row in edit and the change shows as pending.
  digitar(texto(form, "NOME"), "Alfa 2");
  EXPECT_EQ(ds.state(), DataSetState::Edit);
  EXPECT_TRUE(form.acao("actGravar")->isEnabled());
  EXPECT_EQ(form.pnlPendente()->text(), "Não gravado");
  EXPECT_EQ(texto(form, "NOME")->text(), "Alfa 2");

  // Próximo saves the row it leaves.
  form.acao("actProximo")->trigger();
  EXPECT_EQ(ds.recNo(), 2);
  EXPECT_EQ(nomeGrupo(1), "Alfa 2");
  EXPECT_EQ(form.pnlPendente()->text(), "");
  EXPECT_FALSE(form.acao("actGravar")->isEnabled());

  // A refused post keeps the row, by the toolbar or by the grid.
  digitar(texto(form, "NOME"), "recusar");
  form.acao("actAnterior")->trigger();
  EXPECT_EQ(ds.recNo(), 2);
  EXPECT_EQ(ds.state(), DataSetState::Edit);
  EXPECT_EQ(form.controle("NOME")->lblErro()->text(), "Nome recusado.");
  form.grdDados()->setCurrentIndex(form.grdDados()->model()->index(0, 0));
  EXPECT_EQ(ds.recNo(), 2);
  EXPECT_EQ(form.grdDados()->currentIndex().row(), 1);
  EXPECT_EQ(texto(form, "NOME")->text(), "recusar");

  // Atualizar does not drop it without a question.
  {
    DialogsGuard g(std::make_unique<ScriptedDialogs>());
    auto& d = static_cast<ScriptedDialogs&>(g.dialogs());
    d.expect("gravar as alterações", "Cancelar").expect("gravar as alterações", "Não");
    form.acao("actAtualizar")->trigger();
    EXPECT_EQ(texto(form, "NOME")->text(), "recusar");
    form.acao("actAtualizar")->trigger();
    EXPECT_TRUE(d.done());
  }
  EXPECT_EQ(ds.state(), DataSetState::Browse);
  EXPECT_EQ(texto(form, "NOME")->text(), "Beta");
  EXPECT_EQ(nomeGrupo(2), "Beta");
}

TEST_F(FormEdicao, ClosingWithPendingChangesAndAnsweringCancelarLeavesEverythingOpen) {
  TTstDMGrupoE dm;  // outlives the menu and the form it holds, as the form's owner keeps it
  TnFrmMenuTarvelo menu;
  auto* form = new TnFrmCadastro(dm, &menu);
  menu.show();
  form->show();
  digitar(texto(*form, "NOME"), "Alfa novo");

  DialogsGuard g(std::make_unique<ScriptedDialogs>());
  auto& d = static_cast<ScriptedDialogs&>(g.dialogs());
  d.expect("gravar as alterações", "Cancelar").expect("gravar as alterações", "Cancelar");
  d.expect("gravar as alterações", "Sim");
  EXPECT_FALSE(menu.close());
  EXPECT_TRUE(menu.isVisible());
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(texto(*form, "NOME")->text(), "Alfa novo");
  EXPECT_EQ(dm.nClientDataSet.state(), DataSetState::Edit);

  EXPECT_TRUE(menu.close());
  EXPECT_EQ(nomeGrupo(1), "Alfa novo");
  EXPECT_TRUE(d.done());
}

TEST_F(FormEdicao, MaskedFieldsShowAndKeepTheirValues) {
  FConexao->ExecuteDirect(
      "insert into TSTEMASCARA (CODIGO, UF, CEP, SIGLA, MESANO) values (1, 'SC', '88000000', 'ABC', '2024-05-01')");
  TTstDMMascara dm;
  TnFrmCadastro form(dm);
  form.show();
  struct Caso {
    const char* campo;
    const char* mostrado;  // as read from the table
    const char* digitado;
    const char* depois;  // shown once saved
    QVariant gravado;
  };
  const Caso casos[] = {
      {"UF", "SC", "rs", "RS", "RS"},
      {"CEP", "88000-000", "89000123", "89000-123", "89000123"},  // the literal stays out of the value
      {"SIGLA", "ABC", "xyz", "XYZ", "XYZ"},                      // a mask of case alone
      {"MESANO", "05/2024", "062025", "06/2025", QDate(2025, 6, 1)},
  };
  for (const Caso& c : casos) EXPECT_EQ(texto(form, c.campo)->text(), c.mostrado) << c.campo;
  for (const Caso& c : casos) {
    digitar(texto(form, c.campo), c.digitado);
    emit texto(form, c.campo)->editingFinished();
  }
  ASSERT_TRUE(form.Gravar());
  for (const Caso& c : casos) {
    EXPECT_EQ(texto(form, c.campo)->text(), c.depois) << c.campo;
    QVariant lido = nDMSQLDataSet().PegarValorCampo("TSTEMASCARA", c.campo, "CODIGO = 1", {});
    if (c.gravado.typeId() == QMetaType::QString) lido = lido.toString().trimmed();
    EXPECT_EQ(lido, c.gravado) << c.campo;
  }
  // An empty masked field is empty, not its literals.
  digitar(texto(form, "CEP"), "");
  texto(form, "CEP")->clear();
  emit texto(form, "CEP")->editingFinished();
  ASSERT_TRUE(form.Gravar());
  EXPECT_TRUE(nDMSQLDataSet().PegarValorCampo("TSTEMASCARA", "CEP", "CODIGO = 1", {}).isNull());
}

// A text pasted into a control goes through the field's set-text rule, as
// the same text in an imported file does.
TEST_F(FormEdicao, PastedTextGoesThroughTheFieldsSetTextRuleAsAnImportDoes) {
  FConexao->ExecuteDirect(
      "insert into TSTEMASCARA (CODIGO, UF, CEP, SIGLA, MESANO) values (1, 'SC', '88000000', 'ABC', '2024-05-01')");
  TTstDMMascaraRegra dm;
  TnFrmCadastro form(dm);
  form.show();
  texto(form, "NOTA1")->setText("123");  // pasted: no key typed
  emit texto(form, "NOTA1")->editingFinished();
  ASSERT_TRUE(form.Gravar());
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("TSTEMASCARA", "NOTA1", "CODIGO = 1", {}).toString(), "1.2.3");
  EXPECT_EQ(dm.ImportarRegistro({{"CODIGO", "1"}, {"NOTA1", "456"}, {"SIGLA", "def"}}), "");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("TSTEMASCARA", "NOTA1", "CODIGO = 1", {}).toString(), "4.5.6");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("TSTEMASCARA", "SIGLA", "CODIGO = 1", {}).toString(), "DEF");
}

TEST_F(FormEdicao, RefusedPostListsEveryEmptyRequiredFieldAndGoesToTheFirst) {
  TTstDMMascara dm;
  TnFrmCadastro form(dm);
  form.resize(500, 320);
  form.show();
  form.acao("actIncluir")->trigger();
  EXPECT_FALSE(form.Gravar());
  EXPECT_EQ(form.controle("SIGLA")->lblErro()->text(), "Os campos \"Sigla\" e \"Mês/Ano\" são obrigatórios.");
  EXPECT_EQ(form.focusWidget(), texto(form, "SIGLA"));

  // The last one lies below the visible part: the form scrolls to it.
  digitar(texto(form, "SIGLA"), "abc");
  EXPECT_FALSE(form.Gravar());
  EXPECT_EQ(form.controle("MESANO")->lblErro()->text(), "O campo \"Mês/Ano\" é obrigatório.");
  EXPECT_EQ(form.focusWidget(), texto(form, "MESANO"));
  auto* rolagem = form.findChild<QScrollArea*>();
  ASSERT_NE(rolagem, nullptr);
  EXPECT_GT(rolagem->verticalScrollBar()->value(), 0);
  const QPoint onde = texto(form, "MESANO")->mapTo(rolagem->viewport(), QPoint(0, 0));
  EXPECT_TRUE(rolagem->viewport()->rect().contains(onde));
}

TEST_F(FormEdicao, ADetailsNewRowCarriesItsMastersKey) {
  TTstDMGrupoE dm;
  TnFrmCadastro form(dm);
  form.show();
  ASSERT_EQ(form.pgcDetalhes()->count(), 2);
  EXPECT_EQ(form.pgcDetalhes()->tabText(0), "Dados");
  EXPECT_EQ(form.pgcDetalhes()->tabText(1), "Itens");
  auto* detalhe = qobject_cast<TnFrmCadastro*>(form.pgcDetalhes()->widget(1));
  ASSERT_NE(detalhe, nullptr);
  Dataset& itens = detalhe->dm().nClientDataSet;

  detalhe->acao("actIncluir")->trigger();
  EXPECT_EQ(itens["CODIGOGRUPO"].asInteger(), 1);
  EXPECT_TRUE(texto(*detalhe, "CODIGOGRUPO")->isReadOnly());
  digitar(texto(*detalhe, "NOME"), "Parafuso");
  ASSERT_TRUE(detalhe->Gravar());
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("TSTEITEM", "*", "CODIGOGRUPO = 1"), 1);

  // Tab from the detail's last field stays in the detail; Esc there closes the
  // register's window, as from the master's fields.
  texto(*detalhe, "NOME")->setFocus();
  QTest::keyClick(texto(*detalhe, "NOME"), Qt::Key_Tab);
  EXPECT_TRUE(detalhe->isAncestorOf(form.focusWidget()));
  QTest::keyClick(form.focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  form.show();

  // The master does not leave a detail's insert behind: it is saved first, or
  // the master stays when the detail refuses.
  detalhe->acao("actIncluir")->trigger();
  digitar(texto(*detalhe, "NOME"), "recusar");
  form.acao("actProximo")->trigger();
  EXPECT_EQ(dm.nClientDataSet.recNo(), 1);
  EXPECT_EQ(itens.state(), DataSetState::Insert);
  EXPECT_EQ(detalhe->controle("NOME")->lblErro()->text(), "Item recusado.");
  digitar(texto(*detalhe, "NOME"), "Porca");
  form.acao("actProximo")->trigger();
  EXPECT_EQ(dm.nClientDataSet.recNo(), 2);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("TSTEITEM", "*", "CODIGOGRUPO = 1"), 2);
  EXPECT_EQ(itens.recordCount(), 0);

  // A new master is saved before its first detail row, which takes its key.
  form.acao("actIncluir")->trigger();
  digitar(texto(form, "NOME"), "Gama");
  detalhe->acao("actIncluir")->trigger();
  EXPECT_EQ(nomeGrupo(3), "Gama");
  EXPECT_EQ(itens["CODIGOGRUPO"].asInteger(), 3);
}

// A lookup narrows its rows as one types and chooses with Enter; a grid
// orders its rows by a click on a column's header.
TEST_F(FormEdicao, LookupSearchesAsOneTypesAndGridsSortByTheirHeader) {
  FConexao->ExecuteDirect("insert into TSTEGRUPO values (3, 'Gama')");
  TTstDCGrupoE consulta;
  TnFrmConGridInativo form(consulta);
  form.show();
  QTest::keyClicks(form.edPesquisa(), "am");
  EXPECT_EQ(form.grdConsulta()->model()->rowCount(), 1);
  QTest::keyClick(form.edPesquisa(), Qt::Key_Return);
  EXPECT_EQ(form.result(), 1);
  EXPECT_EQ(consulta.ValorEscolhido("CODIGOGRUPO").toInt(), 3);  // "Gama"
  form.edPesquisa()->clear();
  EXPECT_EQ(form.grdConsulta()->model()->rowCount(), 3);

  const int nome = form.grdConsulta()->modelo()->colunaDoCampo("NOME");
  auto* cabecalho = form.grdConsulta()->horizontalHeader();
  emit cabecalho->sectionClicked(nome);
  EXPECT_EQ(form.grdConsulta()->model()->index(0, nome).data().toString(), "Alfa");
  emit cabecalho->sectionClicked(nome);
  EXPECT_EQ(form.grdConsulta()->model()->index(0, nome).data().toString(), "Gama");
}

// Enter goes to the next field and saves on the last one.
TEST_F(FormEdicao, EnterMovesToTheNextFieldAndSavesOnTheLast) {
  TTstDMMascara dm;
  TnFrmCadastro form(dm);
  form.show();
  form.acao("actIncluir")->trigger();
  digitar(texto(form, "SIGLA"), "abc");
  QTest::keyClick(texto(form, "SIGLA"), Qt::Key_Return);
  EXPECT_EQ(form.focusWidget(), texto(form, "NOTA1"));
  digitar(texto(form, "MESANO"), "012025");
  QTest::keyClick(texto(form, "MESANO"), Qt::Key_Return);
  EXPECT_EQ(dm.nClientDataSet.state(), DataSetState::Browse);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("TSTEMASCARA", "*", "SIGLA = 'ABC'"), 1);
}

}  // namespace
