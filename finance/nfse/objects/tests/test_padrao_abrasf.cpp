// The ABRASF 1.0 and 2.01 documents of the object model read through the RPS
// mapper: golden texts of empty, one- and many-row batches under the C and the
// Brazilian locales, and the documents against the published schemas once a
// provider's own steps are applied.
#include <platform/dataset.h>
#include <platform/xml.h>

#include <QLocale>
#include <clocale>
#include <functional>

#include "ZuliNfsePadraoAbrasf.h"
#include "conjunto_teste.h"
#include "golden.h"

using namespace platform;
using namespace zuli::nfse;

namespace {

using zuli::objetos_teste::Conjunto;
using zuli::objetos_teste::Linha;

// An RPS whose values the schemas take; `natureza` fits the layout.
Linha Rps(int numero, const char* natureza) {
  // Amounts are texts with a decimal point, which must read the same when the default locale is
  // Brazilian. Columns not named here stay null in the dataset, and the ampersand in the taker's
  // name makes the escaping count.
  return {{"NumeroLote", 7},
          {"IdentificacaoRpsNumero", numero},
          {"IdentificacaoRpsSerie", "A"},
          {"IdentificacaoRpsTipo", "1"},
          {"DataEmissao", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
          {"NaturezaOperacao", natureza},
          {"RegimeEspecialTributacao", "1"},
          {"OptanteSimplesNacional", 1},
          {"IncentivadorCultural", 0},
          {"Status", 1},
          {"ServicoValorServicos", "1234.5"},
          {"ServicoValorIss", "24.69"},
          {"ServicoBaseCalculo", "1234.5"},
          {"ServicoAliquota", "0.02"},
          {"ServicoValorLiquidoNfse", "1234.5"},
          {"ServicoItemListaServico", "0101"},
          {"ServicoDiscriminacao", "Honorários de março"},
          {"ServicoCodigoMunicipio", "4205407"},
          {"CodigoMunicRaisLocalTrib", "4205407"},
          {"PrestadorCnpj", "11222333000181"},
          {"PrestadorInscricaoMunicipal", "12345"},
          {"TomadorInscrFederalTipo", 2},
          {"TomadorInscrFederal", "11444777000161"},
          {"TomadorRazaoSocial", "CLIENTE & FILHOS"},
          {"TomadorEndereco", "RUA BOCAIUVA"},
          {"TomadorEnderecoNumero", "100"},
          {"TomadorEnderecoBairro", "CENTRO"},
          {"TomadorEnderecoCodigoMunicipio", "4205407"},
          {"TomadorEnderecoUf", "SC"},
          {"TomadorEnderecoCep", "88015100"},
          {"TomadorEmail", "contas@cliente.com.br"}};
}

// The values of the format table on a second row.
Linha Formatos(int numero, const char* natureza) {
  // Starts from the complete row and replaces only the values whose formatting is in question:
  // three decimals, an amount below zero, nulls, a zero and an empty text.
  Linha l = Rps(numero, natureza);
  l["DataEmissao"] = QDateTime(QDate(2023, 8, 17), QTime(10, 30, 0));
  l["ServicoValorServicos"] = "7.891";
  l["ServicoValorPis"] = "-12.3";
  // Null, not zero: the column has no value at all, unlike Status below, which holds a real 0.
  l["ServicoValorIss"] = QVariant();
  l["OptanteSimplesNacional"] = QVariant();
  l["Status"] = 0;
  l["TomadorInscrFederalTipo"] = 0;
  l["TomadorInscrFederal"] = "11144477735";
  // An empty text, which is not the same input as the null that Rps leaves in this column.
  l["TomadorEnderecoComplemento"] = "";
  return l;
}

// The row comes by value, so the caller's copy is untouched. The series is a parameter so that an
// empty one can be tried too, as the second row of Lote201DuasLinhas does.
Linha ComSubstituido(Linha l, const char* serie) {
  l["TemRPSSubstituido"] = 1;
  l["NumeroRPSSubstituido"] = "0012";
  l["SerieRPSSubstituido"] = serie;
  l["TipoRPSSubstituido"] = "1";
  return l;
}

// The choice reaches beyond the generator called: it also decides the root, namespace and version
// that ComoEnviado writes and where the cursor is expected to end.
enum class Operacao { Lote10, Lote201, Nfse201 };

// The rows are given as a function and not as data, so they are built anew in each locale pass,
// after the locale has been set.
struct Caso {
  const char* nome;
  Operacao operacao;
  std::function<QList<Linha>()> linhas;
  const char* golden;
  const char* schema;  // null: nothing the schema takes (no RPS, amounts below zero)
  // Values typed from the layout and the rows.
  std::vector<test::ValorXml> valores = {};
};

// Lets googletest name the case in its messages instead of dumping the bytes of the structure.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class PadraoAbrasf : public ::testing::TestWithParam<Caso> {};

// The Nfse201 branch only leaves the switch, so the return after it serves that operation and
// every path returns a document. The generator is a temporary; the caller owns the result.
std::unique_ptr<TnXMLDocument> Gerar(Operacao op, const TnGeradorLoteRequest& req) {
  switch (op) {
    case Operacao::Lote10:
      return GeradorXmlDocPadraoAbrasf().GerarLote(req);
    case Operacao::Lote201:
      return GeradorXmlDocPadraoAbrasf201().GerarLote(req);
    case Operacao::Nfse201:
      break;
  }
  return GeradorXmlDocPadraoAbrasf201().GerarNfse(req);
}

// What a provider does before sending: empty elements dropped, the schema's
// namespace on the root, the identifier and version as its schema names them.
QString ComoEnviado(Operacao op, TnXMLDocument& doc) {
  // Works on the document it is given, so the text compared with the golden file has to be taken
  // before this function is called.
  Nutilxml::LimparNoVazio(doc.DocumentElement());
  QString xml = doc.XML(true);
  const QString raiz = op == Operacao::Nfse201 ? "GerarNfseEnvio" : "EnviarLoteRpsEnvio";
  const QString ns = op == Operacao::Lote10 ? "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"
                                            : "http://www.abrasf.org.br/nfse.xsd";
  // Matches the root only while it has no attributes. If the generator began writing one there,
  // nothing would be replaced and the document would reach the schema without its namespace.
  xml.replace('<' + raiz + '>', '<' + raiz + " xmlns=\"" + ns + "\">");
  // The leading blank limits the change to an attribute named exactly Id, leaving longer names
  // that end the same way alone.
  if (op == Operacao::Lote10) xml.replace(" Id=\"", " id=\"");
  if (op == Operacao::Lote201) xml.replace("<LoteRps Id=\"lote1\"", "<LoteRps Id=\"lote1\" versao=\"2.01\"");
  return xml.replace("encoding=\"UTF-16\"", "encoding=\"UTF-8\"");
}

// Both passes compare with the same golden file, so a number or date that followed the locale
// would show as a difference in the Brazilian one.
TEST_P(PadraoAbrasf, TheDocumentOfTheRows) {
  const Caso& c = GetParam();
  // A default-constructed QLocale takes the current default, which makes this the copy to restore
  // at the end.
  const QLocale antes;
  for (const char* local : {"C", "pt_BR.UTF-8"}) {
    SCOPED_TRACE(local);
    std::setlocale(LC_ALL, local);
    // QLocale takes the name without its encoding: "pt_BR.UTF-8" is cut to "pt_BR", and "C" has no
    // dot and stays as it is.
    QLocale::setDefault(QLocale(QString::fromLatin1(local).section('.', 0, 0)));
    // A fresh dataset in each pass, because generating moves the cursor and the checks below look
    // at where it stopped.
    auto ds = Conjunto(TnMapperRps::Colunas(), c.linhas());
    TnGeradorLoteRequest req;
    req.CdsRps = ds.get();
    auto doc = Gerar(c.operacao, req);
    const QString texto = doc->XML(true);
    EXPECT_TRUE(texto.startsWith("<?xml version=\"1.0\" encoding=\"UTF-16\"?>")) << texto.left(60).toStdString();
    EXPECT_TRUE(test::XmlIgualAoGolden(QString::fromLatin1(c.golden), texto));
    EXPECT_TRUE(test::XmlTemValores(texto, c.valores));
    if (c.operacao == Operacao::Nfse201)
      EXPECT_TRUE(ds->isEmpty() || ds->recNo() == 1) << "the single RPS leaves the cursor on the first row";
    else
      EXPECT_TRUE(ds->eof());
    // The errors are joined into one text and compared with an empty one, so a failure prints all
    // of them.
    if (c.schema)
      EXPECT_EQ(ValidarXmlSchema(ComoEnviado(c.operacao, *doc), QStringLiteral(ZULI_XSD_DIR "/ABRASF/") + c.schema)
                    .join('\n')
                    .toStdString(),
                "");
  }
  // The checks in the loop are EXPECTs, which do not leave the body, so the locales are restored
  // after a failed comparison as well.
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(antes);
}

// The mapper binds the columns themselves, by name whatever their case, once
// per dataset: what the adapter writes through it is the row's value.
TEST(MapperRps, BindsTheColumnsOfTheDatasetByName) {
  QList<FieldDef> defs = TnMapperRps::Colunas();
  // The columns are renamed to lower case, so the mapper's members can be bound only if the case
  // of the names is ignored.
  for (FieldDef& d : defs) d.name = d.name.toLower();
  Dataset ds;
  // Two rows with every value null: one to write to, and one to show that the bound member follows
  // the cursor.
  ds.load(defs, {QVariantList(defs.size()), QVariantList(defs.size())});
  ds.first();
  const TnMapperRps& m = ds.Map<TnMapperRps>();
  // Equal addresses show that the second call returns the mapper already bound instead of building
  // another.
  EXPECT_EQ(&m, &ds.Map<TnMapperRps>());
  ASSERT_EQ(m.ServicoAliqIr, ds.findField("servicoaliqir"));
  ds.edit();
  m.TomadorRazaoSocial->setValue("CLIENTE 7");
  ds.post();
  ds.next();
  EXPECT_TRUE(m.TomadorRazaoSocial->isNull()) << "the member reads the current row";
  ds.first();
  EXPECT_EQ(ds.field("tomadorrazaosocial").asString(), "CLIENTE 7");

  Dataset itens;
  // Binding depends on the columns alone, so a dataset with no rows is enough here; the odd
  // spelling below tests the case again.
  itens.load(TnMapperItensNota::Colunas(), {});
  EXPECT_EQ(itens.Map<TnMapperItensNota>().ValorIss, itens.findField("ValorISs"));
}

// Cases without a schema are those with no rows and those holding the second row's amount below
// zero. The three-row case does have one, since its document takes just the first row.
INSTANTIATE_TEST_SUITE_P(
    Documentos, PadraoAbrasf,
    ::testing::Values(
        Caso{"Lote10SemLinhas", Operacao::Lote10, [] { return QList<Linha>{}; }, "abrasf10_0.xml", nullptr},
        Caso{"Lote10UmaLinha",
             Operacao::Lote10,
             [] {
               Linha l = Rps(1, "51");
               // A null type beside an eleven-digit number: the generator receives no statement of
               // which kind of document it is.
               l["TomadorInscrFederalTipo"] = QVariant();
               l["TomadorInscrFederal"] = "11144477735";
               return QList<Linha>{l};
             },
             "abrasf10_1.xml",
             "nfse.xsd",
             {{"LoteRps/NumeroLote", "7"},
              {"LoteRps/Cnpj", "11222333000181"},
              {"LoteRps/InscricaoMunicipal", "12345"},
              {"LoteRps/QuantidadeRps", "1"},
              {"Servico/Valores/ValorIss", "24.69"},
              {"Servico/CodigoMunicipio", "4205407"},
              {"Tomador/RazaoSocial", "CLIENTE & FILHOS"},
              {"Tomador/Endereco/Cep", "88015100"}}},
        Caso{"Lote10DuasLinhas", Operacao::Lote10,
             [] {
               return QList<Linha>{Rps(1, "51"), Formatos(2, "51")};
             },
             "abrasf10_2.xml", nullptr},
        Caso{"Lote201SemLinhas", Operacao::Lote201, [] { return QList<Linha>{}; }, "abrasf201_lote_0.xml", nullptr},
        Caso{"Lote201UmaLinha",
             Operacao::Lote201,
             [] { return QList<Linha>{ComSubstituido(Rps(1, "1"), "A")}; },
             "abrasf201_lote_1.xml",
             "nfse_v2_01.xsd",
             {{"LoteRps/NumeroLote", "7"},
              {"LoteRps/CpfCnpj/Cnpj", "11222333000181"},
              {"LoteRps/QuantidadeRps", "1"},
              {"Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
              {"Servico/CodigoMunicipio", "4205407"}}},
        Caso{"Lote201DuasLinhas", Operacao::Lote201,
             [] {
               // Here the type is 1, where Formatos left 0, and the replaced RPS has an empty
               // series, in contrast to the "A" of the one-row case.
               Linha l = Formatos(2, "1");
               l["TomadorInscrFederalTipo"] = 1;
               return QList<Linha>{Rps(1, "1"), ComSubstituido(l, "")};
             },
             "abrasf201_lote_2.xml", nullptr},
        Caso{"Nfse201SemLinhas", Operacao::Nfse201, [] { return QList<Linha>{}; }, "abrasf201_nfse_0.xml", nullptr},
        Caso{"Nfse201TresLinhas",
             Operacao::Nfse201,
             [] {
               // Three rows go in and one declaration is expected out, which is why the count
               // below is 1 and the other rows may hold values the schema refuses.
               return QList<Linha>{ComSubstituido(Rps(1, "1"), "A"), Formatos(2, "1"), Formatos(3, "1")};
             },
             "abrasf201_nfse_3.xml",
             "nfse_v2_01.xsd",
             // One RPS a call: the first row's.
             {{"count(//*[local-name()='InfDeclaracaoPrestacaoServico'])", "1"},
              {"Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", "11444777000161"},
              {"Prestador/CpfCnpj/Cnpj", "11222333000181"}}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace
