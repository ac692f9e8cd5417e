// The four accounting registers: what each refuses, typed and imported alike.
#include <gtest/gtest.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/session.h>

#include "ZuliTabelasCtbFin.h"
#include "fixture_contabil.h"
#include "gravar_registro.h"

using namespace platform;
using namespace contabil_teste;

namespace {

// Deletes the registers with codes above 100 before each test. The cases write codes 101 and up,
// so a row left by an earlier test cannot turn an expected success into a duplicate, while lower
// codes such as table 1 are not touched by this delete.
class TabelasCtb : public BancoContabil {
 protected:
  void SetUp() override {
    BancoContabil::SetUp();
    FConexao->ExecuteDirect("delete from TABELACTBFIN where CODIGOTABCTBFIN > 100");
  }
};

using Valores = QList<QPair<QString, QString>>;

// Typed on the screen, then the same row imported: both answer the refusal ("" when written).
template <class DM>
std::pair<QString, QString> Gravar(const Valores& valores) {
  // Uses two separate data modules, one per path, so that no state of the typed attempt reaches
  // the import. The typed one lives in an inner block and is destroyed before the second is
  // created.
  QString digitado, importado;
  {
    DM dm;
    // The condition matches no row, so the dataset opens empty and the appended row is the only
    // one in it.
    dm.AbrirCondicao(QStringLiteral("1 = 0"));
    digitado = test::Gravar(dm, test::AposRecusa::Cancelar, [&](Dataset& ds) {
                 ds.append();
                 for (const auto& [c, v] : valores) dm.nClientDataSet[c].setValue(v);
               }).mensagem;
    // An empty message means the row was written. Left in place, it would make the import meet an
    // existing key and answer something else than the typed path did.
    if (digitado.isEmpty()) {
      // Remove it again, so that the import meets the same table.
      dm.nClientDataSet.remove();
      dm.ApplyUpdates(0);
    }
  }
  DM dm;
  // Import mode is switched on before the module opens and off once the row was tried. An imported
  // row that is accepted is not removed here, so later cases of the same test run with it in the
  // table.
  dm.SetImportacao(true);
  dm.AbrirCondicao(QStringLiteral("1 = 0"));
  importado = dm.ImportarRegistro(valores);
  dm.SetImportacao(false);
  return {digitado, importado};
}

// Each case stores a callable, so nothing is written while the table is built; the writes happen
// in the loop, in table order.
TEST_F(TabelasCtb, EachRegisterRefusesWhatWouldPostNowhere) {
  struct Caso {
    const char* nome;
    std::function<std::pair<QString, QString>()> gravar;
    QString recusa;  // "" written
  };
  const auto tabela = [](const char* codigo, const char* conta) {
    return [=] {
      return Gravar<TZuliDMTabelaCtbFin>({{"CODIGOESCRIT", "1"},
                                          {"CODIGOTABCTBFIN", codigo},
                                          {"DESCRTABCTBFIN", "TESTE"},
                                          {"CODIGOHISTCTB", "20"},
                                          {"CONTACTB", conta}});
    };
  };
  const auto servico = [](const char* s) {
    return [=] {
      return Gravar<TZuliDMServicoEscritCtb>({{"CODIGOESCRIT", "1"},
                                              {"CODIGOSERVICOESCRIT", s},
                                              {"CODIGOTABCTBFINVISTA", "1"},
                                              {"CODIGOTABCTBFINPRAZO", "1"}});
    };
  };
  const auto plano = [](const char* tabela, const char* p) {
    return [=] {
      return Gravar<TZuliDMTabelaCtbFinCaixaPlano>(
          {{"CODIGOESCRIT", "1"}, {"CODIGOTABCTBFIN", tabela}, {"CODIGOCAIXAPLANO", p}});
    };
  };
  // Codes 0 and 10000 are tried as refused ends, with 101 as an accepted code between them.
  // Service 3 appears twice: once with table 1, which is written, and once with table 77, where
  // the refusal must name the table.
  const Caso casos[] = {
      {"analytic account", tabela("101", "1001"), ""},
      {"code 0", tabela("0", "1001"), "Código contábil inválido!"},
      {"code 10000", tabela("10000", "1001"), "Código contábil inválido!"},
      {"synthetic account", tabela("102", "900"), Vdconsts::text("SekoSTipoContaInvalida")},
      {"missing account", tabela("103", "4242"), Vdconsts::text("ZuliSFaltaContaCtb")},
      {"service", servico("3"), ""},
      {"change service", servico("2"), Vdconsts::text("ZuliSServicoEscritCTBTroco")},
      {"table the office lacks",
       [] {
         return Gravar<TZuliDMServicoEscritCtb>({{"CODIGOESCRIT", "1"},
                                                 {"CODIGOSERVICOESCRIT", "3"},
                                                 {"CODIGOTABCTBFINVISTA", "77"},
                                                 {"CODIGOTABCTBFINPRAZO", "1"}});
       },
       "Registro 77 não encontrado"},
      {"synthetic plan", plano("1", "510"), Vdconsts::text("ZuliSCaixaPlanoSintetico")},
      {"second table for one plan", plano("1", "500"),
       "A conta 500 já está vinculada à tabela contábil 40 deste escritório."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto [digitado, importado] = c.gravar();
    // A success must give exactly empty text on both paths, so any message fails it. A refusal
    // only has to contain the expected text, which leaves room for words around it.
    if (c.recusa.isEmpty()) {
      EXPECT_EQ(digitado, "");
      EXPECT_EQ(importado, "");
    } else {
      EXPECT_TRUE(digitado.contains(c.recusa)) << digitado.toStdString();
      EXPECT_TRUE(importado.contains(c.recusa)) << importado.toStdString();
    }
  }
}

TEST_F(TabelasCtb, NewRowsTakeTheOfficeAndTheMacrosFillTheComplement) {
  Session::current().setModulos({Modulo::Zuli});
  TnSelecao::GetParams(7).clear();
  // The office must be set before the append, because the new row is expected to carry office 1
  // without anyone typing it.
  nDMDBXDataModel().set("gCodigoEscrit", "1");
  TZuliDMTabelaCtbFin dm;
  dm.AbrirCondicao(QStringLiteral("1 = 0"));
  dm.nClientDataSet.append();
  EXPECT_EQ(dm.nClientDataSet["CODIGOESCRIT"].asInteger(), 1);
  // Two insertions in a row must join up: the second macro goes after the first instead of
  // replacing it.
  dm.InserirMacro(TZuliDMTabelaCtbFin::Macros()[0]);
  dm.InserirMacro(TZuliDMTabelaCtbFin::Macros()[6]);
  EXPECT_EQ(dm.nClientDataSet["COMPLHISTCTB"].asString(), "[NUMNOT][DTEMISSAONF]");
  dm.nClientDataSet["CODIGOHISTCTB"].setValue(20);
  EXPECT_EQ(dm.DescricaoHistorico(), "LCTO [X]");
  dm.nClientDataSet.cancel();
  // The value is held outside the test, so it is emptied again for whatever runs next. The checks
  // above are EXPECT, which do not stop the test on failure, so this line is still reached.
  nDMDBXDataModel().set("gCodigoEscrit", "");
  // The data audit opens two of them by name.
  for (const char* nome : {"TZuliDMTabelaCtbFinCaixaPlano", "TZuliDMTabelaCtbFinCaixaConta"})
    EXPECT_NE(FindClassInfo(QString::fromLatin1(nome)), nullptr) << nome;
}

}  // namespace
