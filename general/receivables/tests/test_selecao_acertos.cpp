// Module 51: its selection (the office under two temporary names as well),
// its right actions and the hidden registers of the transaction tables.
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "KuxDMSelecao.h"

#include <platform/actions.h>
#include <platform/dialogs.h>
#include <platform/menu.h>
#include <platform/register.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

namespace {

// Matching ignores case but needs the whole field name: "codigoescrit" counts as the office, while
// CODIGOESCRITORIO on its own does not, although it starts with the same letters. The two
// temporaries go to the end of the list and the caller's spelling is kept. A list without the
// office, the empty one included, comes back unchanged.
TEST(SelecaoKux, ListaDeCamposGanhaOsTemporariosDepoisDoEscritorio) {
  const struct {
    const char* campos;
    const char* esperado;
  } casos[] = {
      {"CODIGOESCRIT;DATAACERTO", "CODIGOESCRIT;DATAACERTO;CODIGOESCRITORIO;CODIGOESCRITORIO_ISNULL"},
      {"codigoescrit", "codigoescrit;CODIGOESCRITORIO;CODIGOESCRITORIO_ISNULL"},
      {"DataAcerto;CodigoEscrit", "DataAcerto;CodigoEscrit;CODIGOESCRITORIO;CODIGOESCRITORIO_ISNULL"},
      {"CODIGOESCRITORIO", "CODIGOESCRITORIO"},
      {"DATAACERTO", "DATAACERTO"},
      {"", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TnKuxDMSelecao::CamposComTemporarios(QString::fromUtf8(c.campos)), QString::fromUtf8(c.esperado))
        << c.campos;
}

// The selection, the external values and the menu hook outlive a single test, so SetUp clears what
// an earlier test may have left in them.
class SelecaoModulo : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    TnSelecao::reset();
    nDMDBXDataModel().clear();
    // The hook captures this fixture, so TearDown has to empty it before the object is destroyed;
    // otherwise a later menu refresh would call into a dead test.
    MenuHooks::current().configurarVisualMenu = [this] { ++FMenus; };
  }
  void TearDown() override {
    MenuHooks::current().configurarVisualMenu = {};
    TnSelecao::reset();
    ModeloTeste::TearDown();
  }
  // The cast is to a reference, so a selection of another type registered for the module throws
  // std::bad_cast instead of giving a null pointer.
  static TnKuxDMSelecao& selecao() { return dynamic_cast<TnKuxDMSelecao&>(TnSelecao::GetInstance(Modulo::nKux)); }
  int FMenus = 0;
};

TEST_F(SelecaoModulo, ConfirmarPublicaOEscritorioECancelarRestaura) {
  // The matching clause makes this work whether or not office 12 already exists.
  FConexao->ExecuteDirect(
      "update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (12, 'Doze') matching (CODIGOESCRIT)");
  // This name, not the office's "Doze", is the one expected in pNOMEEMPRESA_Pad below.
  pessoaJuridica(12, "Escritório Doze Ltda");
  {
    // The block ends the guard's life, so this script is gone before the cancelling one is
    // installed.
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expect("CodigoEscrit", "12");
    DialogsGuard guarda(std::move(roteiro));
    // Three fields are requested but the script answers only the office; both temporaries must
    // take their 12 from that answer.
    ASSERT_TRUE(selecao().ShowSelecionar({"CodigoEscrit", "CODIGOESCRITORIO", "CODIGOESCRITORIO_ISNULL"}));
  }
  const ExternalValues& ev = nDMDBXDataModel();
  for (const char* nome : {"gCodigoEscrit", "pCodigoEscrit", "pCodigoEscrit_Pad", "gCodigoEscritAtiva"})
    EXPECT_EQ(ev.ExternalVar(nome), "12") << nome;
  EXPECT_EQ(gCodigoEscritAtiva(), 12);
  // One confirmation refreshes the menu exactly once.
  EXPECT_EQ(FMenus, 1);
  EXPECT_EQ(selecao().PegarValor("CodigoEscritorio"), QVariant(12));
  EXPECT_EQ(selecao().PegarValor("CODIGOESCRITORIO_ISNULL"), QVariant(12));
  EXPECT_EQ(Nutildb_FExternalVar().ExternalVar("pNOMEEMPRESA_Pad"), "Escritório Doze Ltda");
  EXPECT_EQ(Nutildb_FExternalVar().ExternalVar("pLOGRADEMPRE_Pad"), "");
  // A cancelled dialog keeps office and temporaries as they were.
  {
    auto roteiro = std::make_unique<ScriptedDialogs>();
    roteiro->expectCancel("CodigoEscrit");
    DialogsGuard guarda(std::move(roteiro));
    EXPECT_FALSE(selecao().ShowSelecionar({"CodigoEscrit"}));
  }
  EXPECT_EQ(selecao().PegarValor("CodigoEscrit"), QVariant(12));
  EXPECT_EQ(selecao().PegarValor("CodigoEscritorio"), QVariant(12));
  EXPECT_EQ(selecao().PegarValor("CodigoEscritorio_ISNULL"), QVariant(12));
}

TEST(DireitosKux, TransacoesNaOrdemEPosicoes) {
  ActionList lista;
  nKuxDoGerarPrincAction(lista);
  const std::vector<Action*> acoes = lista.all();
  // Each transaction type takes four consecutive positions, starting at 5, 20 and 30.
  const int esperadas[] = {5, 6, 7, 8, 20, 21, 22, 23, 30, 31, 32, 33};
  // The loop indexes the fixed arrays by the action's position, so a different size has to stop
  // the test here.
  ASSERT_EQ(acoes.size(), std::size(esperadas));
  const char* const operacoes[] = {"Leitura", "Inclusao", "Atualizacao", "Exclusao"};
  const char* const tipos[] = {"Recebimento", "Pagamento", "Movimentacao"};
  for (size_t i = 0; i < acoes.size(); ++i) {
    // The quotient picks the type and the remainder the operation: i = 6 gives tipos[1] and
    // operacoes[2], so dirPagamentoAtualizacao, at menu position 22.
    EXPECT_EQ(acoes[i]->Name, QStringLiteral("dir%1%2").arg(tipos[i / 4], operacoes[i % 4]));
    EXPECT_EQ(acoes[i]->MenuIndex, esperadas[i]);
    EXPECT_EQ(acoes[i]->Tag, TagDireito);
  }
  EXPECT_EQ(acoes[4]->Category, "02 Movimentos\\Área de Trabalho\\Transação\\Pagamento");
  EXPECT_EQ(acoes[6]->Caption, "Atualização");
}

TEST(RegistrosAcerto, SoNoModulo51SemItemDeMenu) {
  const QStringList classes{"TnKuxDMKuxAcerto",     "TnKuxDMKUXACERTOCH",   "TnKuxDMKUXACERTOCP",
                            "TnKuxDMKUXACERTOCR",   "TnKuxDMKUXACERTOCX",   "TnKuxDMKUXCAIXA",
                            "TnKuxDMKUXCAIXACUSTO", "TnKuxDMKuxAcertoCxTT", "TnKuxDMKuxAcertoRemessa",
                            "TnKuxDMKUXACERTOTT",   "TWemoDMKuxAcertoCXVCR"};
  // The same classes must be absent from a menu built for Zuli alone.
  MenuModel sem;
  sem.build({Modulo::Zuli});
  for (const QString& c : classes) EXPECT_EQ(sem.actions().find("act" + c), nullptr) << c.toStdString();
  MenuModel com;
  com.build({Modulo::nKux});
  for (const QString& c : classes) {
    SCOPED_TRACE(c.toStdString());
    const Action* a = com.actions().find("act" + c);
    // Stops the test before the checks below dereference a null action.
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->CriarMenu);
    EXPECT_FALSE(a->ControlaDireito);
    const bool quarenta = c == "TnKuxDMKuxAcertoCxTT" || c == "TnKuxDMKuxAcertoRemessa";
    EXPECT_EQ(a->Index, quarenta ? 40 : 0);
    // The two registers at index 40 keep a trailing backslash in their category, the TWemo one has
    // an empty category, and the others have the plain name.
    EXPECT_EQ(a->Category, quarenta ? "01 Cadastros\\" : c.startsWith("TWemo") ? "" : "01 Cadastros");
    // Just these two registers name the office as the selection field to check.
    const bool escritorio = c == "TnKuxDMKuxAcerto" || c == "TnKuxDMKUXCAIXA";
    EXPECT_EQ(a->VerificaSelecao, escritorio ? "CODIGOESCRIT" : "");
  }
}

class CaixaRegistro : public ModeloTeste {};

// The registers reach their tables: a cash entry is numbered on insert.
TEST_F(CaixaRegistro, RegistrosAbremSuasTabelasECaixaNumera) {
  for (const char* c : {"TnKuxDMKuxAcerto", "TnKuxDMKUXACERTOCH", "TnKuxDMKUXACERTOCP", "TnKuxDMKUXACERTOCR",
                        "TnKuxDMKUXACERTOCX", "TnKuxDMKUXCAIXA", "TnKuxDMKUXCAIXACUSTO", "TnKuxDMKuxAcertoCxTT",
                        "TnKuxDMKuxAcertoRemessa", "TnKuxDMKUXACERTOTT", "TWemoDMKuxAcertoCXVCR",
                        "TnKuxDMChequeDetalhe", "TnKuxDMKUXCONTASALDO", "TnKuxDMKuxExtrato",
                        "TnKuxDCKuxContaReceberCab", "TnKuxDCKUXCONTARECEBERFIADOR", "TnKuxDMKUXContaReceberBaixa"}) {
    SCOPED_TRACE(c);
    auto dm = CriarDMNovoAs<TnDMClientDataSet>(QLatin1String(c));
    // An always-true condition opens the whole table, so a wrong table or field name would surface
    // as an exception.
    EXPECT_NO_THROW(dm->AbrirCondicao(QStringLiteral("1 = 1")));
    EXPECT_TRUE(dm->VerificarLigacoes().isEmpty()) << dm->VerificarLigacoes().join('\n').toStdString();
  }
  auto caixa = CriarDMNovoAs<TnDMClientDataSet>(QStringLiteral("TnKuxDMKUXCAIXA"));
  caixa->AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = 1"));
  Dataset& ds = caixa->nClientDataSet;
  // CODIGOCAIXA is deliberately left unset in this row, since its numbering is what the test
  // checks.
  ds.append();
  ds["CODIGOESCRIT"].setValue(1);
  ds["DATACAIXA"].setValue(QDate(2028, 1, 5));
  ds["TIPOMOVCAIXA"].setValue(1);
  ds["CODIGOCONTA"].setValue(3);
  ds["ORIGEMLCTOCAIXA"].setValue(2);
  ds["CODIGOHISTCTB"].setValue(0);
  // Building the amount from text keeps it an exact decimal, with no detour through floating
  // point.
  ds["VALORCAIXA"].setValue(Decimal::fromString("10.00").toVariant());
  ds["CODIGOUSUARIO"].setValue(0);
  ds["DATAHORALCTO"].setValue(QDateTime(QDate(2028, 1, 5), QTime(10, 0)));
  ds.post();
  // The posted row reaches the database only through this call; zero means no errors, and the
  // query below depends on it.
  ASSERT_EQ(caixa->ApplyUpdates(), 0);
  // Expecting the single value 1 relies on KUXCAIXA being empty when the test starts.
  EXPECT_EQ(linhas("select CODIGOCAIXA from KUXCAIXA"), QStringList{"1"});
}

}  // namespace
