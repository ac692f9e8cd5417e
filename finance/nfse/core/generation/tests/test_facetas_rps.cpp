// The simple types the published schemas share, one rule for every family
// that builds an ABRASF-form batch: a telephone as the digits the schema
// holds, a CEP as its 8 digits, texts within the schema's lengths (cut where
// the family cuts, refused naming the element where a cut would lose the
// text). Each family's document of a client typed the way people type is
// checked against the family's published schema.
#include <platform/db.h>
#include <platform/files.h>
#include <platform/settings.h>
#include <platform/xml.h>

#include <QFileInfo>
#include <functional>

#include "ZuliAbrasfDeclaracao.h"
#include "ZuliDPGerarArqRPSGinfesGissOnline.h"
#include "nfse_pki.h"
#include "rps_fixture.h"

using namespace platform;
namespace rps = zuli::rps;

namespace {

class Declaracao201 : public TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasf> {
  using Base = TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasf>;

 public:
  void InicializarVariaveis() override {
    Base::InicializarVariaveis();
    FNomeElementoId = QStringLiteral("Id");
  }
  QString PegarAliquotaStr() override {
    return FormatarDecimal(rps::PegarAliquota(FCtx), QStringLiteral("00.00")).replace(u',', u'.');
  }
};

class Ginfes : public TZuliDPGerarArqRPSGinfesGissOnline {
 public:
  using TZuliDPGerarArqRPSGinfesGissOnline::FCtx;
};

struct Familia {
  const char* nome;
  std::function<std::unique_ptr<TZuliGerarArqRPS>()> criar;
  const char* esquema;   // under the schemas' folder
  const char* arquivos;  // the batch file's name filter
  // The document as the municipality gets it from the file.
  std::function<QString(const QByteArray&)> texto;
  int natureza;  // of the operation, in the family's list
};

QString Latin1(const QByteArray& b) { return QString::fromLatin1(b); }
QString Utf8(const QByteArray& b) { return QString::fromUtf8(b); }
// The sender adds the version the 2.01 schema asks of the batch.
QString ComVersao(const QByteArray& b) {
  TnXMLDocument d;
  d.LoadFromXML(QString::fromUtf8(b));
  d.DocumentElement().FindChild("LoteRps").SetAttribute("versao", "2.01");
  return d.XML(true);
}

const Familia kFamilias[] = {
    {"ABRASF 1.00", [] { return std::make_unique<TZuliDPGerarArqRPSAbrasf>(); }, "ABRASF/nfse.xsd", "Lote_RPS_*", Utf8,
     51},
    {"ABRASF 2.01", [] { return std::make_unique<Declaracao201>(); }, "ABRASF/nfse_v2_01.xsd", "Lote_RPS_*", ComVersao,
     1},
    {"Ginfes",
     [] {
       auto g = std::make_unique<Ginfes>();
       g->FCtx.FSistemaNFSe = 6;
       g->FCtx.FIgnorarEnvio = true;
       return g;
     },
     "GINFES/servico_enviar_lote_rps_envio_v03.xsd", "GINFES_ENVIAR_LOTE_RPS_ENVIO_7_*", Latin1, 1},
};

class Facetas : public zuli::test::BaseRps {
 protected:
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    nfse_teste::UsarCertificadoDoEscritorio();
  }
  void SetUp() override {
    BaseRps::SetUp();
    TnUtilNFSE::EsquecerCertificado();
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Ginfes', '2',"
        " ?)",
        {QStringLiteral(
            "URLAmbiente=https://127.0.0.1:1/\r\nNsEnviarLoteRpsEnvio="
            "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd\r\nNsTipos="
            "http://www.ginfes.com.br/tipos_v03.xsd\r\nNsCabecalho=http://www.ginfes.com.br/cabecalho_v03.xsd")});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
    // A client as people type it: masks, doubled spaces, a telephone with its
    // country code, and the addresses of its whole team.
    FConexao->ExecuteDirect(
        "UPDATE CLIENTE SET RAZAOSOCIALCLIENTE = 'PADARIA   BOM  GOSTO LTDA', DDDFONECLIENTE = '048',"
        " NUMEROFONECLIENTE = '+554899999-1234', EMAILCLIENTE = 'financeiro@padaria-bom-gosto.com.br;"
        "contabilidade@padaria-bom-gosto.com.br;diretoria@padaria-bom-gosto.com.br' WHERE CODIGOCLIENTE = 7");
    nota("A", 1, 7, {{1, "1000.00", nullptr, nullptr, "1", "0101"}});
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL) VALUES (1, 'A', 1, 1, '0', '0')");
  }
  struct Saida {
    QString mensagens, documento;
  };
  Saida Gerar(const Familia& f, const QString& observacao = {}) {
    for (const QString& a : QDir(FPasta.path()).entryList(QDir::Files)) QFile::remove(FPasta.filePath(a));
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = ? WHERE NUMERONS = 1", {f.natureza});
    std::unique_ptr<TZuliGerarArqRPS> g = f.criar();
    g->DataModuleCreate();
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("1")},
          std::pair{"pLote", QStringLiteral("7")}, std::pair{"pPath", FPasta.path()},
          std::pair{"pObservacao", observacao}})
      g->Param(alias).SetAsString(valor);
    g->Executar();
    Saida s{g->GetMsgTreeLista()->toText(), {}};
    const QStringList arquivos = QDir(FPasta.path()).entryList({QString::fromLatin1(f.arquivos)}, QDir::Files);
    if (!arquivos.isEmpty()) s.documento = f.texto(Nutilarquivo::LerBytes(FPasta.filePath(arquivos.first())));
    return s;
  }
  static QString Em(const QString& xml, const char* elemento) {
    TnXMLDocument d;
    d.LoadFromXML(xml);
    return TnXmlUtils::GetText(
        d.DocumentElement(),
        QStringLiteral("//*[local-name()='Tomador']//*[local-name()='%1']").arg(QLatin1String(elemento)));
  }
};

TEST_F(Facetas, EachFamilysDocumentHoldsTheSchemasTypesAndValidates) {
  for (const Familia& f : kFamilias) {
    SCOPED_TRACE(f.nome);
    const Saida s = Gerar(f);
    ASSERT_FALSE(s.documento.isEmpty()) << s.mensagens.toStdString();
    EXPECT_EQ(ValidarXmlSchema(s.documento, QStringLiteral(ZULI_XSD_DIR "/") + QLatin1String(f.esquema))
                  .join('\n')
                  .toStdString(),
              "");
    // The national number: DDD and 9 digits, without the country code and the trunk's 0.
    EXPECT_EQ(Em(s.documento, "Telefone"), "48999991234");
    EXPECT_EQ(Em(s.documento, "RazaoSocial"), "PADARIA BOM GOSTO LTDA");
    EXPECT_EQ(Em(s.documento, "Cep"), "88015100");
    EXPECT_LE(Em(s.documento, "Email").size(), 80);
  }
}

// A CEP with a letter, and a description of service the schema's 2000
// characters cannot hold: each refused naming what to mend, no batch written.
TEST_F(Facetas, WhatTheSchemaRefusesAndACutWouldLoseIsRefusedNamingIt) {
  const struct {
    const char* caso;
    const char* sql;
    QString observacao;
    const char* mensagem;
  } casos[] = {
      {"CEP com letra", "UPDATE CLIENTE SET CEPENDERCLIENTE = '88O15-100' WHERE CODIGOCLIENTE = 7", {}, "88O15-100"},
      {"discriminação longa", nullptr, QString(2100, u'X'),
       "O elemento Discriminacao aceita até 2000 caracteres e o cliente 7 tem \""},
  };
  for (const Familia& f : kFamilias)
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(f.nome) + " / " + c.caso);
      FConexao->ExecuteDirect("UPDATE CLIENTE SET CEPENDERCLIENTE = '88015-100' WHERE CODIGOCLIENTE = 7");
      if (c.sql) FConexao->ExecuteDirect(QString::fromLatin1(c.sql));
      const Saida s = Gerar(f, c.observacao);
      EXPECT_TRUE(s.mensagens.contains(QString::fromUtf8(c.mensagem))) << s.mensagens.toStdString();
      EXPECT_TRUE(s.documento.isEmpty()) << s.documento.left(200).toStdString();
    }
}

}  // namespace

// The rules alone, on the values that reach them.
TEST(FacetasRps, TelephoneCepAndTextRules) {
  const struct {
    const char *ddd, *numero, *esperado;
  } fones[] = {
      {"48", "3222-1234", "4832221234"},
      {"(48)", "99999-1234", "48999991234"},
      {"048", "99999-1234", "48999991234"},
      {"", "+55 (48) 99999-1234", "48999991234"},
      {"", "", ""},
  };
  for (const auto& f : fones) EXPECT_EQ(rps::TelefoneNoEsquema(f.ddd, f.numero), f.esperado) << f.numero;
  const struct {
    const char *cep, *esperado;
  } ceps[] = {{"88015-100", "88015100"}, {"88.015-100", "88015100"}, {" 88015100 ", "88015100"},
              {"8801-510", ""},          {"88O15-100", ""},          {"880151000", ""}};
  for (const auto& c : ceps) EXPECT_EQ(rps::CepNoEsquema(c.cep), c.esperado) << c.cep;
  EXPECT_EQ(rps::TextoNoEsquema("  RUA   DAS  FLORES ", 125), "RUA DAS FLORES");
  EXPECT_EQ(rps::TextoNoEsquema("ABCDEF", 4), "ABCD");
}
