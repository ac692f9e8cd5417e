// The remittance form on screen: the layout's rules as a table on the
// parameter model, each layout's saved values coming back with their rules,
// and a look at the form for three layouts.
#include <platform/gui/TnFrmPowerParam.h>

#include <QApplication>

#include "remessa_fixture.h"
#include "screenshot.h"

using namespace remessa_teste;

namespace {

class FormRemessa : public Remessa {};

struct Regra {
  int layout;
  const char* alias;
  bool habilitado;
  const char* valor;  // nullptr: not checked
  int itens;          // -1: not checked
};

TEST_F(FormRemessa, RulesPerLayout) {
  const Regra regras[] = {
      {17, "pMulta", true, "1", 2},  // no "Sem Multa"
      {17, "pJuro", true, "1", 6},
      {17, "pDiaCobrancaMulta", true, nullptr, -1},
      {19, "pMulta", true, "1", 3},
      {46, "pJuro", true, "1", 1},
      {46, "pAceite", true, nullptr, -1},
      {19, "pAceite", false, nullptr, -1},
      {23, "pEmissaoBoleto", true, "04", 4},
      {23, "pNossoNumero", false, nullptr, -1},
      {23, "pEspecieTitulo", false, "", 0},
      {25, "pEspecieTitulo", false, "", 0},
      {45, "pEspecieTitulo", true, "", 0},
      {7, "pCaminhoPastaDestino", true, nullptr, -1},
      {7, "pCaminhoArquivo", false, nullptr, -1},
      {7, "pFormaNegativacao", true, "0", 3},
      {29, "pFormaNegativacao", true, nullptr, 2},
      {29, "pEmissaoBoleto", true, "3", 3},
      {19, "pCaminhoArquivo", true, nullptr, -1},
      {1, "pVariacao", true, "0", -1},
      {19, "pVariacao", false, "", -1},
      {39, "pPrefixoNossoNumero", true, nullptr, -1},
      {27, "pPostagemTitulo", true, "1", 5},
      {24, "pPostagemTitulo", true, "01", 3},
      {50, "pTipoCobranca", false, "1", -1},
      {13, "pIdentificacaoOcorrencia", true, "01", 12},
      {19, "pIdentificacaoOcorrencia", false, "01", 6},
      {19, "pEspecieTitulo", true, "1", 14},
      {31, "pEspecieTitulo", true, "02", 31},
      {19, "pBxaDevolucao", true, "1", -1},
      {19, "pBxaDevolucaoDias", true, nullptr, -1},
  };
  for (const Regra& r : regras) {
    auto p = Processo({});
    p->Param("pLayout").SetTextoControle(QString::number(r.layout));
    const TnpqParamItem& item = p->Param(r.alias);
    EXPECT_EQ(item.enabled(), r.habilitado) << r.layout << ' ' << r.alias;
    EXPECT_EQ(item.required(), r.habilitado) << r.layout << ' ' << r.alias;
    if (r.valor) EXPECT_EQ(item.GetAsString(), QString::fromUtf8(r.valor)) << r.layout << ' ' << r.alias;
    if (r.itens >= 0) EXPECT_EQ(item.itens().size(), r.itens) << r.layout << ' ' << r.alias;
  }
}

TEST_F(FormRemessa, ChainedRules) {
  auto p = Processo({{"pContaCaixa", "1"}});
  p->Param("pLayout").SetTextoControle("7");
  // Negativação 2 on Sicredi: its days are asked and protest is off.
  p->Param("pFormaNegativacao").SetTextoControle("2");
  EXPECT_TRUE(p->Param("pNegativacaoDias").enabled());
  EXPECT_FALSE(p->Param("pProtesto").enabled());
  EXPECT_EQ(p->Param("pProtesto").GetAsString(), "3");
  // Banrisul's code 08 gives the next free number of the account again.
  Receber("A", 1, 41, 1);
  p->Param("pLayout").SetTextoControle("23");
  EXPECT_FALSE(p->Param("pNossoNumero").enabled());
  p->Param("pEmissaoBoleto").SetTextoControle("08");
  EXPECT_TRUE(p->Param("pNossoNumero").enabled());
  EXPECT_EQ(p->Param("pNossoNumero").GetAsString(), "42");
  // Santander: the fine's days follow the fine.
  p->Param("pLayout").SetTextoControle("17");
  p->Param("pMulta").SetTextoControle("2");
  EXPECT_TRUE(p->Param("pDiaCobrancaMulta").enabled());
}

TEST_F(FormRemessa, SavedValuesComeBackPerLayout) {
  {
    auto p = Processo({});
    p->Param("pLayout").SetTextoControle("7");
    p->Param("pFormaNegativacao").SetTextoControle("2");
    p->Param("pNegativacaoDias").SetTextoControle("15");
    p->Param("pEspecieTitulo").SetTextoControle("C");
    p->Param("pMensagem").SetTextoControle("NAO VOLTA");
    p->npqPowerParam.SaveParamToFile(p->NomeArquivoParametros(), p->NomeSecaoParametros());
  }
  auto p = Processo({});
  p->Param("pLayout").SetTextoControle("7");
  EXPECT_EQ(p->Param("pFormaNegativacao").GetAsString(), "2");
  EXPECT_TRUE(p->Param("pNegativacaoDias").enabled());  // its rule fired
  EXPECT_EQ(p->Param("pNegativacaoDias").GetAsString(), "15");
  EXPECT_EQ(p->Param("pEspecieTitulo").GetAsString(), "C");
  EXPECT_FALSE(p->Param("pProtesto").enabled());
  EXPECT_TRUE(p->Param("pMensagem").isEmpty());  // a run's value, never loaded
  p->Param("pLayout").SetTextoControle("19");
  EXPECT_EQ(p->Param("pEspecieTitulo").GetAsString(), "1");
  p->Param("pLayout").SetTextoControle("7");
  EXPECT_EQ(p->Param("pNegativacaoDias").GetAsString(), "15");

  // A headless run: the values on the command line win over the saved ones.
  auto h = Processo({{"pNegativacaoDias", "20"}, {"pLayout", "7"}});
  EXPECT_EQ(h->Param("pNegativacaoDias").GetAsString(), "20");
  EXPECT_EQ(h->Param("pFormaNegativacao").GetAsString(), "2");
}

TEST_F(FormRemessa, LookedAtOnScreen) {
  for (int layout : {19, 17, 23}) {
    auto p = Processo({{"pCodigoEscrit", "1"}, {"pContaCaixa", "1"}});
    p->Param("pLayout").SetTextoControle(QString::number(layout));
    TnFrmPowerParam form(*p);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(test::Fotografar(form, QStringLiteral("remessa_leiaute_%1").arg(layout)));
  }
}

}  // namespace
