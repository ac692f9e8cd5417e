// The remittance form on screen: the layout's rules as a table on the
// parameter model, each layout's saved values coming back with their rules,
// and a look at the form for three layouts.
#include <platform/gui/TnFrmPowerParam.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <platform/settings.h>
#include <algorithm>
#include <map>

#include "ZuliLeiautesRemessa.h"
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

struct Especies {
  int layout;
  bool habilitado;
  const char* valor;
  int itens;
  const char* primeiro;  // "caption=code"; nullptr with no items
  const char* ultimo;
};

// Every listed layout's species, as the bank's manual gives them.
TEST_F(FormRemessa, SpeciesPerLayout) {
  const Especies tabela[] = {
      {1, true, "2", 23, "CH - Cheque=1", "Outros=23"},
      {3, true, "2", 23, "CH - Cheque=1", "Outros=99"},
      {27, true, "2", 23, "CH - Cheque=1", "Outros=99"},
      {4, true, "2", 6, "DM - Duplicata Mercantil=1", "OU - Outros=9"},
      {5, true, "2", 19, "CH - Cheque=1", "AP - Apólice de Seguro=20"},
      {7, true, "A", 10, "Duplicata Mercantil por Indicação (DMI)=A", "Outros (OS)=K"},
      {9, true, "1", 8, "Duplicata=1", "Outros=99"},  // the bank issues (pEmissaoBoleto 1)
      {11, true, "1", 6, "DM - Duplicata Mercantil=1", "Outros=99"},
      {13, false, "", 0, nullptr, nullptr},
      {30, false, "", 0, nullptr, nullptr},
      {15, true, "12", 9, "Duplicata=1", "Outros=99"},
      {16, true, "12", 9, "Duplicata=1", "Outros=99"},
      {32, true, "12", 9, "Duplicata=1", "Outros=99"},
      {35, true, "12", 9, "Duplicata=1", "Outros=99"},
      {17, true, "2", 5, "DM - Duplicata Mercantil=2", "AP - Apólice de Seguro=20"},
      {19, true, "1", 14, "Duplicata Mercantil=1", "Diversos=99"},
      {21, true, "2", 13, "DM - DUPLICATA MERCANTIL=2", "OUTROS=99"},
      {23, false, "", 0, nullptr, nullptr},
      {25, false, "", 0, nullptr, nullptr},
      {24, true, "DM", 11, "Apólice de Seguro=AP", "Nota Promissoria=NP"},
      {26, true, "02", 9, "DM – Duplicata Mercantil=02", "Outros=99"},
      {28, true, "02", 9, "DM – Duplicata Mercantil=02", "Outros=99"},
      {29, true, "02", 9, "DM – Duplicata Mercantil=02", "Outros=99"},
      {31, true, "02", 31, "CH - Cheque=01", "OU - Outros=99"},
      {37, true, "01", 7, "Duplicata Mercantil=01", "Desconto Escritural=09"},
      {38, true, "01", 7, "DM - Duplicata Mercantil=01", "OU - Outros Documentos=19"},
      {39, true, "01", 7, "Duplicata=01", "Outros=99"},
      {45, true, "", 0, nullptr, nullptr},
      {46, true, "01", 5, "Duplicata Mercantil=01", "Duplicata de Serviços=09"},
      {47, true, "01", 10, "Duplicata Mercantil=01", "outros=99"},
      {50, false, "", 0, nullptr, nullptr},
  };
  const auto texto = [](const PickItem& i) { return i.caption + QLatin1Char('=') + i.value; };
  for (const Especies& e : tabela) {
    auto p = Processo({});
    p->Param("pLayout").SetTextoControle(QString::number(e.layout));
    const TnpqParamItem& item = p->Param("pEspecieTitulo");
    EXPECT_EQ(item.enabled(), e.habilitado) << e.layout;
    EXPECT_EQ(item.GetAsString(), QString::fromUtf8(e.valor)) << e.layout;
    ASSERT_EQ(item.itens().size(), e.itens) << e.layout;
    if (e.primeiro) {
      EXPECT_EQ(texto(item.itens().first()), QString::fromUtf8(e.primeiro)) << e.layout;
      EXPECT_EQ(texto(item.itens().last()), QString::fromUtf8(e.ultimo)) << e.layout;
    }
  }
  // The table covers every layout the form lists.
  for (const QString& opcao : zuli::remessa::ListaLeiautes().split(QLatin1Char(';'))) {
    const int numero = opcao.section(QLatin1Char('='), -1).toInt();
    EXPECT_TRUE(std::any_of(std::begin(tabela), std::end(tabela), [numero](const Especies& e) {
      return e.layout == numero;
    })) << numero;
  }
  // BESC's codes when the client issues the boleto.
  auto p = Processo({});
  p->Param("pLayout").SetTextoControle("9");
  p->Param("pEmissaoBoleto").SetTextoControle("2");
  EXPECT_EQ(p->Param("pEspecieTitulo").GetAsString(), "21");
  EXPECT_EQ(texto(p->Param("pEspecieTitulo").itens().last()), "Outros=39");
}

// A number two classes write (for different banks) shows one form whichever row is read.
TEST_F(FormRemessa, RowsOfOneNumberAskTheSame) {
  std::map<int, const zuli::remessa::FormularioRemessa*> primeiro;
  for (const zuli::remessa::Descritor* d : zuli::remessa::Descritores())
    for (const zuli::remessa::LeiauteRemessa& r : d->remessas) {
      const auto [it, novo] = primeiro.emplace(r.numero, &r.formulario);
      if (!novo) EXPECT_TRUE(*it->second == r.formulario) << r.numero << ' ' << d->classe.toStdString();
    }
  EXPECT_GT(primeiro.size(), 1u);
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

// The binary's other tests run beside this one and read the saved values
// too: this one saves them beside a copy of the settings of its own.
class ConfiguracaoPropria {
 public:
  ConfiguracaoPropria() : FAntes(qgetenv("ZULI_SETTINGS")) {
    const QString copia = FPasta.filePath(QStringLiteral("zuli.ini"));
    QFile::copy(platform::Settings::current().arquivo(), copia);
    qputenv("ZULI_SETTINGS", QFile::encodeName(copia));
    platform::Settings::reload();
  }
  ~ConfiguracaoPropria() {
    qputenv("ZULI_SETTINGS", FAntes);
    platform::Settings::reload();
  }
  ConfiguracaoPropria(const ConfiguracaoPropria&) = delete;
  ConfiguracaoPropria& operator=(const ConfiguracaoPropria&) = delete;

 private:
  QByteArray FAntes;
  QTemporaryDir FPasta;
};

TEST_F(FormRemessa, SavedValuesComeBackPerLayout) {
  const ConfiguracaoPropria configuracao;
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
