// The ISS, IRRF and INSS exception registers on the demo office's taxes.
#include <platform/menu.h>
#include <platform/registry.h>

#include "ZuliDMExcecaoIRRF.h"
#include "ZuliDMExcecaoISS.h"
#include "ZuliDMServicoContrato.h"
#include "contratos_fixture.h"

using namespace platform;

namespace {

using zuli::test::Contratos;

// Parses the text as a decimal, so "2.7500" is never turned into a binary double on its way to the
// field.
QVariant D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)).toVariant(); }

class Excecao : public Contratos {
 protected:
  // Runs before each test of the fixture. The service lists and contract links are emptied before
  // the exceptions whose codes they carry. The INSS tables are left alone, since the tests here
  // open them but write no row to them.
  void SetUp() override {
    Contratos::SetUp();
    for (const char* t : {"SERVICOCONTRATOEXCECAOISS", "EXCECAOISSSERVICOESCRIT", "EXCECAOISS",
                          "SERVICOCONTRATOEXCECAOIRRF", "EXCECAOIRRFSERVICOESCRIT", "EXCECAOIRRF"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(t));
    // No city is on system 82 at the start, so the CNAE test sees the field change only through
    // its own update.
    FConexao->ExecuteDirect("update MUNICIPIO set SISTEMANFSE = 0");
  }
  // Appends an ISS exception and leaves the row pending: the caller may still spoil a field before
  // gravar(). Everything but the tax code is filled with values that pass, so a refusal in the
  // table of cases points at imposto alone.
  void iss(TnDMClientDataSet& dm, int imposto) {
    Dataset& ds = dm.nClientDataSet;
    ds.append();
    ds["DESCREXCECAOISS"].setValue("ISS retido na fonte");
    ds["SIGLAESTADO"].setValue("SC");
    ds["CODIGOMUNIC"].setValue(8105);
    ds["CODIGOIMPOSTO"].setValue(imposto);
    ds["VARIACAOIMPOSTO"].setValue(0);
    ds["ALIQISS"].setValue(D("2.7500"));
    ds["NORMALRETIDO"].setValue("1;2");
    ds["CFGVALORMINIMOISSRETIDO"].setValue(1);
    ds["VALORMINIMOISSRETIDO"].setValue(D("10.00"));
  }
  // The IRRF counterpart of iss(): it also leaves the row pending, with the tax code as the one
  // value under test.
  void irrf(TnDMClientDataSet& dm, int imposto) {
    Dataset& ds = dm.nClientDataSet;
    ds.append();
    ds["DESCREXCECAOIRRF"].setValue("IRRF reduzido");
    ds["CODIGOIMPOSTO"].setValue(imposto);
    ds["VARIACAOIMPOSTO"].setValue(0);
    ds["ALIQIRRF"].setValue(D("1.00"));
  }
};

TEST_F(Excecao, ATaxCodeIsAcceptedOnlyWithinItsFamilysGroup) {
  // The trailing underscore keeps the local names from hiding the helpers iss() and irrf(), which
  // the loop below calls.
  DMPtr<TZuliDMExcecaoISS> iss_ = CriarDMNovoAs<TZuliDMExcecaoISS>("TZuliDMExcecaoISS");
  DMPtr<TZuliDMExcecaoIRRF> irrf_ = CriarDMNovoAs<TZuliDMExcecaoIRRF>("TZuliDMExcecaoIRRF");
  iss_->Abrir();
  irrf_->Abrir();
  const struct {
    bool ehIss;
    int imposto;
    // Empty means that the save must succeed.
    QString erro;
  } casos[] = {
      {true, 8105, ""},  // group 3.01
      {true, 1708, "Imposto (código de recolhimento e variação) incorreto para ISS!"},
      {false, 8105, "Imposto (código de recolhimento e variação) incorreto para IRRF!"},
      {false, 1708, ""},                                                                  // group 1.02
      {false, 2631, "Imposto (código de recolhimento e variação) incorreto para IRRF!"},  // INSS's
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.imposto);
    // The cast gives both branches the common base type; two sibling classes would have no common
    // type for the conditional operator.
    TnDMClientDataSet& dm = c.ehIss ? static_cast<TnDMClientDataSet&>(*iss_) : *irrf_;
    c.ehIss ? iss(dm, c.imposto) : irrf(dm, c.imposto);
    // gravar() returns the refusal as text, empty on success, and a refused save leaves the name
    // of the offending field in FCampo.
    EXPECT_EQ(gravar(dm), c.erro);
    if (!c.erro.isEmpty()) EXPECT_EQ(FCampo, "CODIGOIMPOSTO");
    // A refused row is still pending. It is dropped here, or it would still be open when the next
    // case of the same tax appends.
    if (dm.nClientDataSet.state() != DataSetState::Browse) dm.nClientDataSet.cancel();
  }
  // Four decimals of the rate are kept; the ISS kinds are a check list.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("EXCECAOISS", "ALIQISS", {}).toString(), "2.7500");
  // The same tax code was saved in the first case, so the refusal expected here can only come from
  // the kind "3", which is not one of 1, 2 and 1;2.
  iss(*iss_, 8105);
  iss_->nClientDataSet["NORMALRETIDO"].setValue("3");
  EXPECT_EQ(gravar(*iss_), "Informe 1 (Normal), 2 (Retido) ou 1;2 (ambos).");
  // The service list is the exception's detail.
  ASSERT_EQ(iss_->InfoDetalhes().size(), 1);
  EXPECT_EQ(iss_->InfoDetalhes()[0].classe, "TZuliDMExcecaoISSServicoEscrit");
}

TEST_F(Excecao, TheCnaeIsEnabledOnlyForAnOfficeOfNfseSystem82) {
  SelectionParams& sel = TnSelecao::GetParams();
  // The module takes the office from the shared selection parameters, not from an argument, so it
  // must be set before Abrir().
  sel.add("CodigoEscrit", QMetaType::fromType<int>(), 1);
  {
    // The block ends this module before the city changes; the next check starts from a newly
    // opened one.
    TZuliDMExcecaoISS dm;
    dm.Abrir();
    EXPECT_FALSE(dm.EdEnabledField(dm.nClientDataSet["CODIGOATIVFEDERAL"]));
  }
  // Here 8105 is the code of a city in SC, not the tax code of the same number used in the test
  // above.
  FConexao->ExecuteDirect("update MUNICIPIO set SISTEMANFSE = 82 where SIGLAESTADO = 'SC' and CODIGOMUNIC = 8105");
  TZuliDMExcecaoISS dm;
  dm.Abrir();
  EXPECT_TRUE(dm.EdEnabledField(dm.nClientDataSet["CODIGOATIVFEDERAL"]));
  // The city stays on system 82; only the office is taken away. The field is disabled again, so an
  // empty selection counts as "not system 82" and does not fail.
  sel.setValue("CodigoEscrit", QVariant());
  dm.Abrir();
  EXPECT_FALSE(dm.EdEnabledField(dm.nClientDataSet["CODIGOATIVFEDERAL"]));
}

TEST_F(Excecao, TheContractShowsTheThreeExceptionTabsFirstThenDocumentsAndSplits) {
  TZuliDMServicoContrato contrato;
  QStringList tabs;
  // The whole list is compared below, so a tab that moves, disappears or is added fails the test,
  // not just a wrong name. Each detail must also be tied to the contract by office and client.
  for (const InfoDetalhe& d : contrato.InfoDetalhes()) {
    tabs << d.classe + "|" + d.caption;
    EXPECT_EQ(d.chaves, "CODIGOESCRIT;CODIGOCLIENTE");
  }
  // An entry that ends in the bar has an empty caption.
  EXPECT_EQ(tabs, (QStringList{"TZuliDMServicoContratoExcecaoISS|Exceções ISS",
                               "TZuliDMServicoContratoExcecaoIRRF|Exceções IRRF",
                               "TZuliDMServicoContratoExcecaoINSS|Exceções INSS", "TZuliDMServicoContratoDoc|",
                               "TZuliDMSERVICOCONTRATOCUSTO|"}));
}

// Each tax's exception, service list and contract tab open on their own tables,
// pair with their lookup, and the lookups make no menu item and check no right.
TEST_F(Excecao, EachTaxsFamilyOpensOnItsTablesAndPairsWithItsLookups) {
  // The class name, its table and its key. The key columns are compared as one text, so their
  // order counts too.
  const struct {
    const char* cadastro;
    const char* tabela;
    const char* chave;
  } casos[] = {
      {"TZuliDMExcecaoISS", "EXCECAOISS", "CODIGOEXCECAOISS"},
      {"TZuliDMExcecaoIRRF", "EXCECAOIRRF", "CODIGOEXCECAOIRRF"},
      {"TZuliDMExcecaoINSS", "EXCECAOINSS", "CODIGOEXCECAOINSS"},
      {"TZuliDMExcecaoISSServicoEscrit", "EXCECAOISSSERVICOESCRIT", "CODIGOEXCECAOISS;CODIGOSERVICOESCRIT"},
      {"TZuliDMExcecaoIRRFServicoEscrit", "EXCECAOIRRFSERVICOESCRIT", "CODIGOEXCECAOIRRF;CODIGOSERVICOESCRIT"},
      {"TZuliDMExcecaoINSSServicoEscrit", "EXCECAOINSSSERVICOESCRIT", "CODIGOEXCECAOINSS;CODIGOSERVICOESCRIT"},
      {"TZuliDMServicoContratoExcecaoISS", "SERVICOCONTRATOEXCECAOISS", "CODIGOESCRIT;CODIGOCLIENTE;CODIGOEXCECAOISS"},
      {"TZuliDMServicoContratoExcecaoIRRF", "SERVICOCONTRATOEXCECAOIRRF",
       "CODIGOESCRIT;CODIGOCLIENTE;CODIGOEXCECAOIRRF"},
      {"TZuliDMServicoContratoExcecaoINSS", "SERVICOCONTRATOEXCECAOINSS",
       "CODIGOESCRIT;CODIGOCLIENTE;CODIGOEXCECAOINSS"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cadastro);
    // Created by name through the registry and handled as the base class, so a class that is not
    // registered is caught here as well.
    DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(c.cadastro);
    EXPECT_EQ(dm->Definicao().tabela, c.tabela);
    EXPECT_EQ(dm->Definicao().chave, c.chave);
    EXPECT_NO_THROW(dm->Abrir());
    // cadCons links the pair in both directions: the register names its lookup, and the lookup
    // must name that same register.
    const QString consulta = dm->Definicao().cadCons;
    DMPtr<TnDMClientDataSet> dc = CriarDMNovoAs<TnDMClientDataSet>(consulta);
    EXPECT_EQ(dc->Definicao().tabela, c.tabela);
    EXPECT_EQ(dc->Definicao().cadCons, c.cadastro);
    const ClassInfo* info = FindClassInfo(consulta);
    // An ASSERT, because the next line dereferences info and reads menus[0].
    ASSERT_TRUE(info && info->menus.size() == 1);
    EXPECT_FALSE(info->menus[0].criarMenu);
    EXPECT_EQ(DireitoDaClasse(consulta, {Modulo::Zuli}), "");
  }
}

}  // namespace
