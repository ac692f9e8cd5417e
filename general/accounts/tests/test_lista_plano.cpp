// The chart as a tree: filters, expanding and collapsing, search, confirm.
#include "../KuxDPListaPlanoConta.h"
#include "test_database.h"

#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ListaPlano : public test::BancoTeste {
 protected:
  void SetUp() override {
    FConexao = &test::EntrarComoAdministrador();
    for (const char* t : {"KUXCAIXACUSTO", "KUXACERTOCX", "KUXCAIXA", "KUXCONTACUSTO", "KUXCONTARATEIORESTR",
                          "KUXCONTARATEIOAUTOR", "KUXCONTA"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    // Twelve accounts: the nine group roots, 1.01 and two analytic accounts under it.
    const char* raizes[] = {"Ativo",   "Passivo", "Receitas", "Despesas", "Custos",
                            "Grupo 6", "Grupo 7", "Grupo 8",  "Grupo 9"};
    for (int g = 1; g <= 9; ++g) conta(g, 1, QString::number(g), raizes[g - 1]);
    conta(10, 1, "1.01", "Disponível");
    conta(11, 2, "1.01.001", "Caixa");
    conta(12, 2, "1.01.002", "Banco d'Oeste");
    FLista = CriarDMNovoAs<TnKuxDPListaPlanoConta>("TnKuxDPListaPlanoConta");
  }

  void conta(int codigo, int tipo, const QString& classif, const QString& descr) {
    FConexao->ExecuteDirect(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO) values (?, ?, ?, ?, 1)",
        {codigo, tipo, classif, descr});
  }

  void filtrar(const QString& tipo, const QString& texto) {
    FLista->Param("pTipoFiltro").SetAsString(tipo);
    FLista->Param("pTextoFiltro").SetAsString(texto);
    ASSERT_EQ(ProcessRunner().run(*FLista).status, RunResult::Status::Concluido);
  }

  // "control classification" per row, in grid order.
  QStringList grade() {
    QStringList l;
    Dataset& ds = FLista->nClientDataSet;
    const Bookmark b = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next())
      l << (ds["Controle"].asString() + " " + ds["ClassifConta"].asString()).trimmed();
    ds.gotoBookmark(b);
    return l;
  }

  void irPara(int conta) { ASSERT_TRUE(FLista->nClientDataSet.Locate("Conta", {conta}, 0)); }

  int tecla(int key, Qt::KeyboardModifiers m) {
    FLista->nDBGridKeyDown(key, m);
    return key;
  }

  DMPtr<TnKuxDPListaPlanoConta> FLista;
};

TEST_F(ListaPlano, FiltersByDescriptionAndClassification) {
  struct Caso {
    const char* tipo;
    const char* texto;
    QStringList esperado;
    QString resultado;
  };
  const Caso casos[] = {
      {"1", "caixa", {"- 1", "- 1.01", "1.01.001"}, "11"},
      {"1", "zzz", {"+ 1", "+ 2", "+ 3", "+ 4", "+ 5", "+ 6", "+ 7", "+ 8", "+ 9"}, ""},
      // A quote in the text is a character like any other.
      {"1", "d'oeste", {"- 1", "- 1.01", "1.01.002"}, "12"},
      {"2", "1.01", {"- 1.01", "1.01.001", "1.01.002"}, ""},
      {"2", "1.01'", {}, ""},
      {"",
       "caixa",
       {"- 1", "- 1.01", "1.01.001", "1.01.002", "- 2", "- 3", "- 4", "- 5", "- 6", "- 7", "- 8", "- 9"},
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipo) + ":" + c.texto);
    filtrar(c.tipo, c.texto);
    EXPECT_EQ(grade().join(" | ").toStdString(), c.esperado.join(" | ").toStdString());
    EXPECT_EQ(FLista->Param("pResult").GetAsString(), c.resultado);
  }
  // The description of a row: classification, five blanks, description.
  filtrar("1", "caixa");
  irPara(11);
  EXPECT_EQ(FLista->nClientDataSet["DescrConta"].asString(), "1.01.001     Caixa");
}

TEST_F(ListaPlano, ExpandsAndCollapsesAndClearsTheFilterTwice) {
  filtrar("1", "zzz");
  irPara(1);
  EXPECT_NE(tecla(Qt::Key_Plus, Qt::NoModifier), 0);  // the plus of the main keyboard is not the keypad's
  EXPECT_EQ(tecla(Qt::Key_Plus, Qt::KeypadModifier), 0);
  EXPECT_EQ(grade().mid(0, 5).join(" | "), "- 1 | - 1.01 | 1.01.001 | 1.01.002 | + 2");
  EXPECT_EQ(FLista->nClientDataSet["Conta"].asInteger(), 1);
  EXPECT_EQ(tecla(Qt::Key_Up, Qt::AltModifier), 0);
  EXPECT_EQ(grade().mid(0, 2).join(" | "), "+ 1 | + 2");
  EXPECT_EQ(tecla(Qt::Key_Down, Qt::AltModifier), 0);
  irPara(10);
  EXPECT_EQ(tecla(Qt::Key_Minus, Qt::KeypadModifier), 0);
  EXPECT_EQ(grade().mid(0, 3).join(" | "), "- 1 | + 1.01 | + 2");

  FLista->actLimparFiltroExecute();
  EXPECT_EQ(grade().size(), 12);
  FLista->actLimparFiltroExecute();
  EXPECT_EQ(FLista->Param("pTextoFiltro").GetAsString(), "zzz");
  EXPECT_EQ(grade().size(), 9);
}

TEST_F(ListaPlano, SearchesAndConfirmsByAccountType) {
  filtrar("", "");
  struct Caso {
    const char* texto;
    bool achou;
    int conta;  // where the grid stands after it
  };
  const Caso casos[] = {{"1.01", true, 10}, {"CAIXA", true, 11}, {"nada disso", false, 11}};
  irPara(1);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(FLista->Pesquisar(c.texto), c.achou);
    EXPECT_EQ(FLista->nClientDataSet["Conta"].asInteger(), c.conta);
  }
  // Search next goes past the current row.
  irPara(10);
  EXPECT_TRUE(FLista->Pesquisar("1.01"));
  EXPECT_EQ(FLista->nClientDataSet["Conta"].asInteger(), 10);
  EXPECT_TRUE(FLista->Pesquisar("1.01", true));
  EXPECT_EQ(FLista->nClientDataSet["Conta"].asInteger(), 11);

  struct Confirma {
    const char* tipoSelecao;
    int conta;
    QString erro;
  };
  const Confirma confirmacoes[] = {{"2", 10, "Selecione uma conta do tipo Analítica!"},
                                   {"1", 11, "Selecione uma conta do tipo Sintética!"},
                                   {"2", 11, ""},
                                   {"0", 10, ""}};
  for (const Confirma& c : confirmacoes) {
    SCOPED_TRACE(c.conta);
    FLista->Param("pTipoSelecao").SetAsString(c.tipoSelecao);
    FLista->Param("pResult").Clear();
    irPara(c.conta);
    QString erro;
    try {
      FLista->actConfirmarExecute();
    } catch (const Error& e) {
      erro = e.mensagem();
    }
    EXPECT_EQ(erro, c.erro);
    EXPECT_EQ(FLista->Param("pResult").GetAsString(), c.erro.isEmpty() ? QString::number(c.conta) : QString());
  }
}

TEST_F(ListaPlano, OnlyTheAccountsPayableInstanceOffersTheReport) {
  EXPECT_TRUE(FLista->PegarRelatorios().isEmpty());
  auto& pagar = CriarDMAs<TnKuxDPListaPlanoConta>("TnKuxDPListaPlanoConta", "ContaPag");
  EXPECT_EQ(pagar.PegarRelatorios(), QStringList{"nKuxRRPlanoEspecSSaldo"});
  DestruirDM("TnKuxDPListaPlanoConta", "ContaPag");
}

}  // namespace
