// The register form and the lookup form over scratch tables, offscreen.
#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnFrmCadastro.h>
#include <platform/gui/TnFrmConGridInativo.h>
#include <platform/gui/TnGradeDados.h>

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/lookup.h>
#include <platform/schema.h>

#include "test_database.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class TTstDCGrupo : public TnDMLookup {
 public:
  TTstDCGrupo() { SetCampoData("DATAINATIVO"); }
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTGRUPO",
        .chave = "CODIGO",
        .campos = {{.name = "CODIGO", .type = FieldType::Integer, .label = "Código"},
                   {.name = "NOME", .type = FieldType::String, .size = 40, .label = "Nome"},
                   {.name = "DATAINATIVO", .type = FieldType::Date, .label = "Inativo em"}},
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
};

class TTstDMItem : public TnDMClientDataSet {
 public:
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTITEM",
        .chave = "CODIGO",
        .campos = {
            {.name = "CODIGO", .type = FieldType::Integer, .label = "Código", .autoIncrement = true},
            {.name = "NOME", .type = FieldType::String, .size = 40, .label = "Nome", .required = true},
            {.name = "VALOR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
            {.name = "COMPRA", .type = FieldType::Date, .label = "Compra"},
            {.name = "GRUPO", .type = FieldType::Integer, .label = "Grupo",
             .link = LinkDef{.lookupClass = "TTstDCGrupo", .keyFields = "GRUPO", .resultField = "CODIGO",
                             .showDescription = true}},
            {.name = "ATIVO", .type = FieldType::FixedString, .size = 1, .label = "Ativo", .defaultValue = "1",
             .control = ControlKind::Check},
        },
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
  void ValidarDado() override {
    TnDMClientDataSet::ValidarDado();
    if (nClientDataSet.field("NOME").asString() == "recusar") throw EnField("NOME", "Nome recusado.");
  }
};

// A lookup whose rows carry a CNPJ, as the person registers' do.
class TTstDCInscrito : public TnDMLookup {
 public:
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTINSCRITO",
        .chave = "CODIGO",
        .campos = {{.name = "CODIGO", .type = FieldType::Integer, .label = "Código"},
                   {.name = "INSCRFEDERAL", .type = FieldType::String, .size = 18, .label = "CNPJ/CPF"}},
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
};

const ClassRegistrar regGrupo({.name = "TTstDCGrupo", .kind = "DC", .create = fabrica<TTstDCGrupo>});
const ClassRegistrar regItem({.name = "TTstDMItem", .kind = "DM", .create = fabrica<TTstDMItem>});

QLineEdit* texto(TnFrmCadastro& form, const QString& campo) {
  return qobject_cast<QLineEdit*>(form.controle(campo)->foco());
}

void digitar(QLineEdit* ed, const QString& valor) {
  ed->setFocus();
  ed->clear();
  QTest::keyClicks(ed, valor);
  emit ed->editingFinished();
}

// Runs `passo` on the modal lookup form once it is shown.
void naConsulta(std::function<void(TnFrmConGridInativo&)> passo) {
  QTimer::singleShot(0, [passo] {
    auto* form = qobject_cast<TnFrmConGridInativo*>(QApplication::activeModalWidget());
    if (!form) {
      ADD_FAILURE() << "lookup form not shown";
      if (auto* w = QApplication::activeModalWidget()) w->close();
      return;
    }
    passo(*form);
  });
}

class FormCadastro : public test::BancoTeste {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    if (!TabelaExiste(*FConexao, "TSTGRUPO")) {
      FConexao->ExecuteDirect(
          "create table TSTGRUPO (CODIGO integer not null primary key, NOME varchar(40), DATAINATIVO date)");
      FConexao->ExecuteDirect(
          "create table TSTITEM (CODIGO integer not null primary key, NOME varchar(40) not null,"
          " VALOR numeric(18,2), COMPRA date, GRUPO integer, ATIVO char(1))");
    }
    FConexao->ExecuteDirect("delete from TSTITEM");
    FConexao->ExecuteDirect("delete from TSTGRUPO");
    FConexao->ExecuteDirect("insert into TSTGRUPO values (1, 'Grupo A', null)");
    FConexao->ExecuteDirect("insert into TSTGRUPO values (2, 'Grupo B', null)");
    FConexao->ExecuteDirect("insert into TSTGRUPO values (3, 'Grupo C', '2024-01-10')");
  }
  QVariant lido(const QString& coluna, int codigo) {
    return nDMSQLDataSet().PegarValorCampo("TSTITEM", coluna, "CODIGO = ?", {codigo});
  }
  TTstDMItem FItem;
};

TEST_F(FormCadastro, RefusalOfValidarDadoShowsAtTheFieldAndKeepsTheRowInEdit) {
  TnFrmCadastro form(FItem);
  form.show();
  form.acao("actIncluir")->trigger();
  ASSERT_EQ(FItem.nClientDataSet.state(), DataSetState::Insert);
  digitar(texto(form, "NOME"), "recusar");
  EXPECT_FALSE(form.Gravar());
  EXPECT_EQ(form.controle("NOME")->lblErro()->text(), "Nome recusado.");
  EXPECT_TRUE(form.controle("NOME")->lblErro()->isVisible());
  EXPECT_EQ(FItem.nClientDataSet.state(), DataSetState::Insert);
  EXPECT_EQ(form.painel(0)->text(), "Incluindo");
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("TSTITEM", "*", ""), 0);

  // Corrected, it saves and the message goes.
  digitar(texto(form, "NOME"), "Caneta");
  EXPECT_TRUE(form.Gravar());
  EXPECT_FALSE(form.controle("NOME")->lblErro()->isVisible());
  EXPECT_EQ(lido("NOME", 1).toString(), "Caneta");
}

TEST_F(FormCadastro, InsertedRowIsSavedAndReadBackInBrazilianForm) {
  {
    TnFrmCadastro form(FItem);
    form.show();
    form.acao("actIncluir")->trigger();
    digitar(texto(form, "NOME"), "Papel");
    digitar(texto(form, "VALOR"), "1.234,56");
    digitar(texto(form, "COMPRA"), "05022024");  // digits alone, as with a mask
    ASSERT_TRUE(form.Gravar());
    EXPECT_EQ(texto(form, "COMPRA")->text(), "05/02/2024");
    EXPECT_EQ(lido("COMPRA", 1).toDate(), QDate(2024, 2, 5));
    EXPECT_EQ(FItem.nClientDataSet.state(), DataSetState::Browse);
    EXPECT_EQ(Decimal::fromVariant(lido("VALOR", 1)), Decimal::parseBr("1234,56"));
    EXPECT_EQ(lido("ATIVO", 1).toString().trimmed(), "1");
  }
  TTstDMItem outro;
  TnFrmCadastro form(outro);
  ASSERT_EQ(form.grdDados()->modelo()->rowCount(), 1);
  const int col = form.grdDados()->modelo()->colunaDoCampo("VALOR");
  EXPECT_EQ(form.grdDados()->modelo()->index(0, col).data().toString(), "1.234,56");
  EXPECT_EQ(form.grdDados()->modelo()->headerData(col, Qt::Horizontal).toString(), "Valor");
  const int ativo = form.grdDados()->modelo()->colunaDoCampo("ATIVO");
  EXPECT_EQ(form.grdDados()->modelo()->index(0, ativo).data().toString(), "Sim");  // a check box's column
  EXPECT_EQ(texto(form, "VALOR")->text(), "1.234,56");
  EXPECT_EQ(form.painel(0)->text(), "Registro 1 de 1");

  // Deleting asks first; "Não" keeps the row, "Sim" removes it from the table.
  DialogsGuard g(std::make_unique<ScriptedDialogs>());
  auto& d = static_cast<ScriptedDialogs&>(g.dialogs());
  d.expect("exclusão", "Não").expect("exclusão", "Sim");
  form.acao("actExcluir")->trigger();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("TSTITEM", "*", ""), 1);
  form.acao("actExcluir")->trigger();
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("TSTITEM", "*", ""), 0);
  EXPECT_TRUE(d.done());
}

// Typed in the editor, "1.500" is refused at the field with both readings;
// "1.500,00" and "1500" are taken.
TEST_F(FormCadastro, AmbiguousPointIsRefusedAtTheValueField) {
  TnFrmCadastro form(FItem);
  form.show();
  form.acao("actIncluir")->trigger();
  digitar(texto(form, "NOME"), "Papel");
  digitar(texto(form, "VALOR"), "1.500");
  EXPECT_EQ(form.controle("VALOR")->lblErro()->text(),
            "\"1.500\" é ambíguo, pode ser 1.500,00 (ponto de milhar) ou 1,5 (ponto decimal); use a vírgula para os "
            "decimais.");
  EXPECT_TRUE(form.controle("VALOR")->lblErro()->isVisible());
  EXPECT_TRUE(FItem.nClientDataSet["VALOR"].isNull());
  for (const char* typed : {"1.500,00", "1500"}) {
    digitar(texto(form, "VALOR"), typed);
    EXPECT_FALSE(form.controle("VALOR")->lblErro()->isVisible()) << typed;
    EXPECT_EQ(FItem.nClientDataSet["VALOR"].asDecimal(), Decimal(1500)) << typed;
  }
  ASSERT_TRUE(form.Gravar());
  EXPECT_EQ(Decimal::fromVariant(lido("VALOR", 1)), Decimal(1500));
}

TEST_F(FormCadastro, EscDropsTheRecordBeingTypedOnlyWhenToldBeforeItClosesTheForm) {
  TnFrmCadastro form(FItem);
  form.show();
  form.acao("actIncluir")->trigger();
  digitar(texto(form, "NOME"), "Rascunho");
  DialogsGuard g(std::make_unique<ScriptedDialogs>());
  auto& d = static_cast<ScriptedDialogs&>(g.dialogs());
  d.expect("descartar", "Não").expect("descartar", "Sim");
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(FItem.nClientDataSet.state(), DataSetState::Insert);
  EXPECT_EQ(texto(form, "NOME")->text(), "Rascunho");
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(FItem.nClientDataSet.state(), DataSetState::Browse);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("TSTITEM", "*", ""), 0);
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
}

TEST_F(FormCadastro, LinkF2OpensTheLookupAndCopiesTheChosenCode) {
  TnFrmCadastro form(FItem);
  form.show();
  form.acao("actIncluir")->trigger();
  digitar(texto(form, "NOME"), "Lapis");
  int linhasComInativos = -1, linhasSemInativos = -1;
  naConsulta([&](TnFrmConGridInativo& consulta) {
    EXPECT_TRUE(consulta.chkInativos()->isChecked());
    linhasSemInativos = consulta.grdConsulta()->model()->rowCount();
    consulta.chkInativos()->setChecked(false);
    linhasComInativos = consulta.grdConsulta()->model()->rowCount();
    consulta.grdConsulta()->setCurrentIndex(consulta.grdConsulta()->model()->index(2, 0));
    QTest::keyClick(consulta.grdConsulta(), Qt::Key_Return);
  });
  QLineEdit* grupo = texto(form, "GRUPO");
  grupo->setFocus();
  QTest::keyClick(grupo, Qt::Key_F2);
  EXPECT_EQ(linhasSemInativos, 2);  // "Grupo C" is inactive
  EXPECT_EQ(linhasComInativos, 3);
  EXPECT_EQ(FItem.nClientDataSet["GRUPO"].asInteger(), 3);
  EXPECT_EQ(grupo->text(), "3");
  EXPECT_EQ(form.controle("GRUPO")->lblDescricao()->text(), "Grupo C");

  // A typed code that the lookup does not hold is refused at the field.
  digitar(grupo, "99");
  EXPECT_EQ(form.controle("GRUPO")->lblErro()->text(), "Registro não encontrado.");
  EXPECT_EQ(FItem.nClientDataSet["GRUPO"].asInteger(), 3);
  digitar(grupo, "1");
  EXPECT_EQ(form.controle("GRUPO")->lblDescricao()->text(), "Grupo A");
  ASSERT_TRUE(form.Gravar());
  EXPECT_EQ(lido("GRUPO", 1).toInt(), 1);
}

// A lookup whose rows a link meets by a column outside its key.
class TTstDCGeral : public TnDMLookup {
 public:
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTGERAL",
        .chave = "CODIGO",
        .campos = {{.name = "CODIGO", .type = FieldType::Integer, .label = "Código"},
                   {.name = "NOME", .type = FieldType::String, .size = 40, .label = "Nome"},
                   {.name = "GERAL", .type = FieldType::Integer, .label = "Código Geral"}},
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
};

class TTstDMItemGeral : public TTstDMItem {
 public:
  const RegisterDef& Definicao() const override {
    static const RegisterDef def = [] {
      RegisterDef d = TTstDMItem().Definicao();
      for (ColumnDef& c : d.campos)
        if (c.name == "GRUPO")
          c.link = LinkDef{.lookupClass = "TTstDCGeral", .resultField = "GERAL", .showDescription = true};
      return d;
    }();
    return def;
  }
};

const ClassRegistrar regGeral({.name = "TTstDCGeral", .kind = "DC", .create = fabrica<TTstDCGeral>});

TEST_F(FormCadastro, LinkByAColumnOutsideTheLookupsKeyDescribesPicksAndSavesAlike) {
  if (!TabelaExiste(*FConexao, "TSTGERAL"))
    FConexao->ExecuteDirect(
        "create table TSTGERAL (CODIGO integer not null primary key, NOME varchar(40), GERAL integer)");
  FConexao->ExecuteDirect("delete from TSTGERAL");
  FConexao->ExecuteDirect("insert into TSTGERAL values (1, 'Geral A', 101)");
  FConexao->ExecuteDirect("insert into TSTGERAL values (2, 'Geral B', 102)");
  TTstDMItemGeral item;
  TnFrmCadastro form(item);
  form.show();
  form.acao("actIncluir")->trigger();
  digitar(texto(form, "NOME"), "Borracha");
  QLineEdit* grupo = texto(form, "GRUPO");
  digitar(grupo, "102");
  EXPECT_EQ(form.controle("GRUPO")->lblDescricao()->text(), "Geral B");
  digitar(grupo, "2");  // a key of the lookup, not the column the link meets
  EXPECT_EQ(form.controle("GRUPO")->lblErro()->text(), "Registro não encontrado.");

  naConsulta([&](TnFrmConGridInativo& consulta) {
    consulta.grdConsulta()->setCurrentIndex(consulta.grdConsulta()->model()->index(0, 0));
    QTest::keyClick(consulta.grdConsulta(), Qt::Key_Return);
  });
  grupo->setFocus();
  QTest::keyClick(grupo, Qt::Key_F2);
  EXPECT_EQ(item.nClientDataSet["GRUPO"].asInteger(), 101);
  EXPECT_EQ(form.controle("GRUPO")->lblDescricao()->text(), "Geral A");
  ASSERT_TRUE(form.Gravar());
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("TSTITEM", "GRUPO", "NOME = ?", {"Borracha"}).toInt(), 101);
}

TEST_F(FormCadastro, ScreenStateOfTheRegisterIsMirrored) {
  TnFrmCadastro form(FItem);
  form.show();
  Field& valor = FItem.nClientDataSet["VALOR"];
  FItem.EdEnabledField(valor, false);
  EXPECT_FALSE(form.controle("VALOR")->editor()->isEnabled());
  FItem.EdVisibleField(valor, false);
  EXPECT_FALSE(form.controle("VALOR")->editor()->isVisible());
  FItem.EdRequiredField(FItem.nClientDataSet["GRUPO"], true);
  EXPECT_TRUE(form.controle("GRUPO")->rotulo()->font().bold());
  FItem.EdReadOnlyFieldControl(FItem.nClientDataSet["NOME"], true);
  EXPECT_TRUE(texto(form, "NOME")->isReadOnly());
}

TEST_F(FormCadastro, LookupFromAParameterGivesTheChosenCodesAndTheDesktopOpensRegisters) {
  naConsulta([](TnFrmConGridInativo& consulta) {
    consulta.grdConsulta()->setCurrentIndex(consulta.grdConsulta()->model()->index(1, 0));
    QTest::keyClick(consulta.grdConsulta(), Qt::Key_Return);
  });
  EXPECT_EQ(TnDesktopUi::SelecionarNaConsulta("TTstDCGrupo", "1", true).value_or("-"), "1;2");
  naConsulta([](TnFrmConGridInativo& consulta) { consulta.reject(); });
  EXPECT_FALSE(TnDesktopUi::SelecionarNaConsulta("TTstDCGrupo", "", false).has_value());

  DMPtr<> dm = CriarDMNovo("TTstDMItem");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarForm(*dm));
  EXPECT_NE(dynamic_cast<TnFrmCadastro*>(form.get()), nullptr);
  DMPtr<> consulta = CriarDMNovo("TTstDCGrupo");
  std::unique_ptr<QDialog> formConsulta(TnDesktopUi::CriarForm(*consulta));
  EXPECT_NE(dynamic_cast<TnFrmConGridInativo*>(formConsulta.get()), nullptr);
}

// A CNPJ with letters is found typed with or without its punctuation, in any
// case; a CNPJ typed without punctuation finds a number stored with it.
TEST_F(FormCadastro, SearchFindsACnpjTypedWithOrWithoutPunctuationInAnyCase) {
  if (!TabelaExiste(*FConexao, "TSTINSCRITO"))
    FConexao->ExecuteDirect("create table TSTINSCRITO (CODIGO integer not null primary key, INSCRFEDERAL varchar(18))");
  FConexao->ExecuteDirect("delete from TSTINSCRITO");
  FConexao->ExecuteDirect("insert into TSTINSCRITO values (1, '12.ABC.345/01DE-35')");
  FConexao->ExecuteDirect("insert into TSTINSCRITO values (2, '11.222.333/0001-81')");
  TTstDCInscrito dm;
  TnFrmConGridInativo form(dm);
  form.show();
  const struct {
    const char* digitado;
    int linhas;
  } casos[] = {{"12.ABC.345/01DE-35", 1},
               {"12abc34501de35", 1},
               {"12.abc", 1},
               {"ABC345", 1},
               {"11222333000181", 1},
               {"12", 2},
               {"99ZZZ", 0}};
  for (const auto& c : casos) {
    form.edPesquisa()->setText(QString::fromUtf8(c.digitado));
    EXPECT_EQ(form.grdConsulta()->model()->rowCount(), c.linhas) << c.digitado;
  }
}

}  // namespace
