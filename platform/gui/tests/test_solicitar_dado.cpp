// The desktop's value prompt builds the control of its dictionary entry.
#include <platform/gui/QtDialogs.h>
#include <platform/gui/TnFrmConGridInativo.h>
#include <platform/gui/TnFrmSolicitarDado.h>
#include <platform/gui/TnGradeDados.h>

#include <platform/db.h>
#include <platform/dictionary.h>
#include <platform/lookup.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include "test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class TTstDCSetor : public TnDMLookup {
 public:
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTSETOR",
        .chave = "CODIGO",
        .campos = {{.name = "CODIGO", .type = FieldType::Integer, .label = "Código"},
                   {.name = "NOME", .type = FieldType::String, .size = 40, .label = "Nome"}},
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
};

const ClassRegistrar regSetor({.name = "TTstDCSetor", .kind = "DC", .create = fabrica<TTstDCSetor>});

using Passo = std::function<void(TnFrmSolicitarDado&)>;

// Asks through the desktop's dialogs; `passo` runs on the prompt once shown.
std::optional<QString> solicitar(const QString& entrada, const QString& def, Passo passo) {
  QTimer::singleShot(0, [passo] {
    auto* dlg = qobject_cast<TnFrmSolicitarDado*>(QApplication::activeModalWidget());
    if (!dlg) {
      ADD_FAILURE() << "prompt not shown";
      if (auto* w = QApplication::activeModalWidget()) w->close();
      return;
    }
    passo(*dlg);
  });
  return QtDialogs().SolicitarDado(entrada, QStringLiteral("Informe"), def);
}

void digitarEConfirmar(TnFrmSolicitarDado& dlg, const QString& texto) {
  auto* ed = qobject_cast<QLineEdit*>(dlg.foco());
  ASSERT_NE(ed, nullptr);
  ed->clear();
  QTest::keyClicks(ed, texto);
  dlg.accept();
}

TEST(SolicitarDado, EachEntryGetsItsOwnControlAndGivesItsText) {
  const struct {
    const char* entrada;
    const char* padrao;
    const char* editor;
    Passo passo;
    const char* resposta;
  } casos[] = {
      {"DICDATA", "05/02/2024", "QDateEdit",
       [](TnFrmSolicitarDado& d) {
         auto* data = qobject_cast<QDateEdit*>(d.foco());
         EXPECT_EQ(data->date(), QDate(2024, 2, 5));
         data->setDate(QDate(2024, 3, 10));
         d.accept();
       },
       "10/03/2024"},
      {"DICDATAMESANO", "02/2024", "QDateEdit", [](TnFrmSolicitarDado& d) { d.accept(); }, "02/2024"},
      {"DICVALOR", "", "QLineEdit", [](TnFrmSolicitarDado& d) { digitarEConfirmar(d, "1.234,56"); }, "1.234,56"},
      // letters never reach a decimal editor
      {"DICVALOR", "", "QLineEdit", [](TnFrmSolicitarDado& d) { digitarEConfirmar(d, "12a,5"); }, "12,5"},
      {"CODIGOESCRIT", "", "QLineEdit", [](TnFrmSolicitarDado& d) { digitarEConfirmar(d, "1;3;5-7"); }, "1;3;5-7"},
      {"DICSIMNAO", "0", "QCheckBox",
       [](TnFrmSolicitarDado& d) {
         qobject_cast<QCheckBox*>(d.foco())->setChecked(true);
         d.accept();
       },
       "1"},
      {"SEMENTRADANODICIONARIO", "", "QLineEdit", [](TnFrmSolicitarDado& d) { digitarEConfirmar(d, "livre"); },
       "livre"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.entrada);
    QString editor;
    const auto r = solicitar(c.entrada, c.padrao, [&](TnFrmSolicitarDado& d) {
      editor = QString::fromLatin1(d.foco()->metaObject()->className());
      c.passo(d);
    });
    EXPECT_EQ(editor, c.editor);
    EXPECT_EQ(r.value_or("<cancelado>"), c.resposta);
  }
}

TEST(SolicitarDado, BadCodesAreRefusedAtThePromptAndCancelGivesNothing) {
  bool recusado = false;
  const auto r = solicitar("CODIGOESCRIT", "", [&](TnFrmSolicitarDado& d) {
    EXPECT_TRUE(d.multipla());
    digitarEConfirmar(d, "5-");
    recusado = d.isVisible() && d.lblErro()->isVisible() && !d.lblErro()->text().isEmpty();
    d.reject();
  });
  EXPECT_TRUE(recusado);
  EXPECT_FALSE(r.has_value());
}

class SolicitarDadoConsulta : public test::BancoTeste {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    if (!TabelaExiste(*FConexao, "TSTSETOR"))
      FConexao->ExecuteDirect("create table TSTSETOR (CODIGO integer not null primary key, NOME varchar(40))");
    FConexao->ExecuteDirect("delete from TSTSETOR");
    FConexao->ExecuteDirect("insert into TSTSETOR values (1, 'Fiscal')");
    FConexao->ExecuteDirect("insert into TSTSETOR values (2, 'Pessoal')");
    DataDictionary::current().add({.name = "TSTCODIGOSETOR",
                                   .label = "Setor",
                                   .type = FieldType::Integer,
                                   .link = LinkDef{.lookupClass = "TTstDCSetor", .keyFields = "CODIGO"}});
  }
  void TearDown() override {
    DataDictionary::current().remove("TSTCODIGOSETOR");
    test::BancoTeste::TearDown();
  }
};

TEST_F(SolicitarDadoConsulta, LookupButtonAddsTheChosenCodeToTheTypedOnes) {
  const auto r = solicitar("TSTCODIGOSETOR", "1", [](TnFrmSolicitarDado& d) {
    auto* botao = d.editor()->findChild<QToolButton*>("btnConsultar");
    ASSERT_NE(botao, nullptr);
    QTimer::singleShot(0, [] {
      auto* consulta = qobject_cast<TnFrmConGridInativo*>(QApplication::activeModalWidget());
      if (!consulta) {
        ADD_FAILURE() << "lookup form not shown";
        return;
      }
      consulta->grdConsulta()->setCurrentIndex(consulta->grdConsulta()->model()->index(1, 0));
      QTest::keyClick(consulta->grdConsulta(), Qt::Key_Return);
    });
    botao->click();
    EXPECT_EQ(qobject_cast<QLineEdit*>(d.foco())->text(), "1;2");
    d.accept();
  });
  EXPECT_EQ(r.value_or("<cancelado>"), "1;2");
}

}  // namespace
