// The ABRASF 2.0x declaration builders on a generator with the overrides a
// municipality's sender has (the "Id" attribute, the rate in percent, its own
// first declaration number): the documents they write, checked against the
// published 2.01 schema once the sender's version is on the batch.
#include <platform/db.h>
#include <platform/files.h>
#include <platform/xml.h>

#include <functional>

#include "ZuliAbrasfDeclaracao.h"
#include "rps_fixture.h"
#include "golden.h"

using namespace platform;

namespace {

class GeradorDeclaracao : public TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasf> {
  using Base = TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasf>;

 public:
  void InicializarVariaveis() override {
    // The base initialises first, so it cannot overwrite the name set here.
    Base::InicializarVariaveis();
    FNomeElementoId = QStringLiteral("Id");
  }
  void GerarLote() override {
    // Set ahead of the base call, because the number must be in place when the declarations are
    // built.
    FIdDeclaracao = 15;
    Base::GerarLote();
  }
  QString PegarAliquotaStr() override {
    // A decimal comma from the formatting becomes the point that XML schema decimals require.
    return FormatarDecimal(zuli::rps::PegarAliquota(FCtx), QStringLiteral("00.00")).replace(u',', u'.');
  }
};

// Declared early because Caso takes a reference to the fixture, and the fixture in turn has Caso
// as its parameter type.
class Declaracao;

struct Caso {
  const char* nome;
  // Runs at the start of the test body, after SetUp has emptied the invoice tables.
  std::function<void(Declaracao&)> preparar;
  const char* golden;  // null: the batch is refused
  // Texts looked for anywhere in the messages, so a fragment is enough.
  QStringList linhas;
  // Values typed from the 2.01 layout and the case's rows.
  std::vector<test::ValorXml> valores = {};
};

// Googletest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// The using declarations make FConexao and nota public, since the lambdas of the cases are not
// members of the class.
class Declaracao : public zuli::test::BaseRps, public ::testing::WithParamInterface<Caso> {
 public:
  using BaseRps::FConexao;
  using BaseRps::nota;

  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    // The lookup keeps the rows from being inserted again if the suite is set up twice on one
    // database. The helper stores a CNPJ, so the update turns client 11 into a person with a CPF.
    if (!nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 11")) {
      cliente(11, "SC", 8105);
      nDMConexao().ExecuteDirect(
          "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', RAZAOSOCIALCLIENTE = 'MARIA SOUZA'"
          " WHERE CODIGOCLIENTE = 11");
      contrato(1, 11);
    }
  }
  void TearDown() override {
    // Undone before the base's TearDown, which may leave FConexao null. Neither update has a
    // WHERE, so the same values go to every establishment and client.
    FConexao->ExecuteDirect("UPDATE ESTAB SET TIPOINSCR = 2, INSCRFEDERAL = '11.222.333/0001-81'");
    FConexao->ExecuteDirect("UPDATE CLIENTE SET NUMENDERCLIENTE = 100");
    BaseRps::TearDown();
  }

  // The art argument fills two columns: with one given, the municipal tax code 6201 is stored too,
  // and with null both are NULL.
  void complemento(int numero, const char* art, const char* regime, const char* optante) {
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
        " INCENTIVADORCULTURAL, ARTCONTRUCAOCIVIL, REGIMEESPECIALTRIBUTACAO, CODIGOTRIBMUNICSERVICO)"
        " VALUES (1, 'A', ?, 1, ?, NULL, ?, ?, ?)",
        {numero, QString::fromLatin1(optante), art ? QVariant(QString::fromLatin1(art)) : QVariant(),
         regime ? QVariant(QString::fromLatin1(regime)) : QVariant(), art ? QVariant("6201") : QVariant()});
  }
  // 4 (2024-03-05) with an ART; 5 cancelled but keeping its items, on a CPF,
  // with 0.01 of ISS withheld; 6 without ART, regime or flags.
  void tresNotas() {
    const Item servico{1, "1234.5", "mensal", nullptr, "1", "0101"};
    nota("A", 4, 7, {servico});
    nota("A", 5, 11, {servico});
    nota("A", 6, 7, {servico});
    // Cancelled but with its items kept, invoice 5 still goes into the batch: the TresNotas case
    // expects three declarations.
    FConexao->ExecuteDirect("UPDATE SERVICONOTA SET CANCELADANS = '1', VALORISSRETIDO = 0.01 WHERE NUMERONS = 5");
    complemento(4, "ART-77", "1", "1");
    complemento(5, nullptr, "6", "0");
    complemento(6, nullptr, nullptr, "0");
  }
};

TEST_P(Declaracao, TheBatchOfDeclarations) {
  const Caso& c = GetParam();
  c.preparar(*this);
  GeradorDeclaracao g;
  g.DataModuleCreate();
  // The range 1 to 9 is wider than the invoices present, so gaps in the numbering must not stop
  // the run.
  for (const auto& [alias, valor] :
       {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
        std::pair{"pNumNotaInicio", QStringLiteral("1")}, std::pair{"pNumNotaFinal", QStringLiteral("9")},
        std::pair{"pLote", QStringLiteral("7")}, std::pair{"pPath", FPasta.path()}})
    g.Param(alias).SetAsString(valor);
  g.Executar();
  const QString mensagens = g.GetMsgTreeLista()->toText();
  for (const QString& l : c.linhas) EXPECT_TRUE(mensagens.contains(l)) << mensagens.toStdString();
  const QString arquivo = QDir(FPasta.path()).filePath("Lote_RPS_7.xml");

  // A refusal has to leave no file and the counter at the 9 set by SetUp, while the document stays
  // in memory for inspection.
  if (!c.golden) {
    EXPECT_TRUE(mensagens.contains("Lote RPS não gerado.")) << mensagens.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(NumeroLote(), 9);
    ASSERT_TRUE(g.Documento());
    // When the path matches nothing, value(0) returns a default node, which the check below
    // reports as null.
    const XmlNode numero =
        TnXmlUtils::SelectNodes(g.Documento()->DocumentElement(), TnXmlUtils::X({"Tomador", "Endereco", "Numero"}))
            .value(0);
    EXPECT_FALSE(numero.isNull()) << "the address keeps its number element";
    return;
  }

  ASSERT_TRUE(QFile::exists(arquivo)) << mensagens.toStdString();
  const QString xml = QString::fromUtf8(Nutilarquivo::LerBytes(arquivo));
  EXPECT_TRUE(test::XmlIgualAoGolden(QString::fromLatin1(c.golden), xml));
  EXPECT_TRUE(test::XmlTemValores(xml, c.valores));
  // The counter takes the batch's own number even though the earlier 9 was higher.
  EXPECT_EQ(NumeroLote(), 7);

  // The sender adds the version the schema asks of the batch.
  TnXMLDocument enviado;
  // The attribute goes on a parsed copy, so the golden comparison above sees the file just as the
  // generator wrote it.
  enviado.LoadFromXML(xml);
  enviado.DocumentElement().FindChild("LoteRps").SetAttribute("versao", "2.01");
  EXPECT_EQ(ValidarXmlSchema(enviado.XML(true), QStringLiteral(ZULI_XSD_DIR "/ABRASF/nfse_v2_01.xsd"))
                .join('\n')
                .toStdString(),
            "");
}

// The last argument names each test after its case, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Abrasf2, Declaracao,
    ::testing::Values(
        Caso{"TresNotas",
             [](Declaracao& t) { t.tresNotas(); },
             "abrasf2_tres_notas.xml",
             {},
             // Invoices 4, 5 and 6 of the range; 5 is client 11's, on a CPF.
             {{"namespace-uri(/*)", "http://www.abrasf.org.br/nfse.xsd"},
              {"LoteRps/NumeroLote", "7"},
              {"LoteRps/CpfCnpj/Cnpj", "11222333000181"},
              {"LoteRps/QuantidadeRps", "3"},
              {"count(//*[local-name()='InfDeclaracaoPrestacaoServico'])", "3"},
              {"InfDeclaracaoPrestacaoServico[2]/Tomador/IdentificacaoTomador/CpfCnpj/Cpf", "11144477735"},
              {"InfDeclaracaoPrestacaoServico[2]/Tomador/RazaoSocial", "MARIA SOUZA"}}},
        Caso{"EscritorioEmCpf",
             [](Declaracao& t) {
               t.nota("A", 4, 7, {{1, "10.00", nullptr, nullptr, "1", "0101"}});
               t.complemento(4, nullptr, nullptr, "0");
               // Changes the office's document to a CPF; the expected values hold its digits
               // without punctuation, 52998224725.
               t.FConexao->ExecuteDirect("UPDATE ESTAB SET TIPOINSCR = 1, INSCRFEDERAL = '529.982.247-25'");
             },
             "abrasf2_escritorio_cpf.xml",
             {},
             {{"LoteRps/CpfCnpj/Cpf", "52998224725"},
              {"Prestador/CpfCnpj/Cpf", "52998224725"},
              {"LoteRps/QuantidadeRps", "1"}}},
        Caso{"ClienteSemNumero",
             [](Declaracao& t) {
               t.tresNotas();
               // Client 11 alone loses the number, so the one fault in invoice 5 refuses the batch
               // although invoices 4 and 6 are complete.
               t.FConexao->ExecuteDirect("UPDATE CLIENTE SET NUMENDERCLIENTE = NULL WHERE CODIGOCLIENTE = 11");
             },
             nullptr,
             {"Cliente não possui NUMERO de Endereço:"}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace
