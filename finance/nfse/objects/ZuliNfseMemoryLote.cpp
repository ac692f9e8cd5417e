// Memory (system 102): its own batch, ABRASF-like in no namespace, accents
// removed, the service-list code as the municipal tax code, decorated on the
// root and on LoteRps as the service reads it.
#include "ZuliNfseKitTabelas.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

using M = TnMapperRps;
using formas::Casas;
// The two conditions guard the rows that write the recipient's id. Since EhCpf is the plain
// negation, exactly one of Cnpj and Cpf is written for each RPS, and any type other than 2 goes as
// Cpf.
bool EhCnpj(const M& m) { return m.TomadorInscrFederalTipo->asInteger() == 2; }
bool EhCpf(const M& m) { return !EhCnpj(m); }

// Each InfRps, element by element; the service-list code goes as the municipal tax code.
const Tabela<M> kRps{{"IdentificacaoRps/Numero", &M::IdentificacaoRpsNumero, formas::Inteiro},
                     {"IdentificacaoRps/Serie", ""},
                     {"IdentificacaoRps/Tipo", &M::IdentificacaoRpsTipo},
                     {"DataEmissao", &M::DataEmissao, formas::DataHora},
                     {"NaturezaOperacao", &M::NaturezaOperacao},
                     {"Status", &M::Status, formas::UmOuDois},
                     {"Servico/Valores/ValorServicos", &M::ServicoValorServicos, Casas<2>},
                     {"Servico/Valores/ValorDeducoes", "0.00"},
                     {"Servico/Valores/ValorPis", &M::ServicoValorPis, Casas<2>},
                     {"Servico/Valores/ValorCofins", &M::ServicoValorCofins, Casas<2>},
                     {"Servico/Valores/ValorInss", &M::ServicoValorInss, Casas<2>},
                     {"Servico/Valores/ValorIr", &M::ServicoValorIr, Casas<2>},
                     {"Servico/Valores/ValorCsll", &M::ServicoValorCsll, Casas<2>},
                     {"Servico/Valores/IssRetido", &M::ServicoIssRetido, formas::UmOuDois},
                     {"Servico/Valores/ValorIss", &M::ServicoValorIss, Casas<2>},
                     {"Servico/Valores/OutrasRetencoes", "0.00"},
                     {"Servico/Valores/Aliquota", &M::ServicoAliquota, Casas<2>},
                     {"Servico/Valores/DescontoIncondicionado", "0.00"},
                     {"Servico/Valores/DescontoCondicionado", "0.00"},
                     {"Servico/CodigoTributacaoMunicipio", &M::ServicoItemListaServico},
                     {"Servico/CodigoCnae", &M::ServicoCodigoCnae},
                     {"Servico/Discriminacao", &M::ServicoDiscriminacao, formas::SemAcento},
                     {"Servico/CodigoMunicipio", &M::ServicoCodigoMunicipio},
                     {"Prestador/Cnpj", &M::PrestadorCnpj},
                     {"Prestador/InscricaoMunicipal", &M::PrestadorInscricaoMunicipal},
                     {"Tomador/IdentificacaoTomador/CpfCnpj/Cnpj", &M::TomadorInscrFederal, formas::Texto, EhCnpj},
                     {"Tomador/IdentificacaoTomador/CpfCnpj/Cpf", &M::TomadorInscrFederal, formas::Texto, EhCpf},
                     {"Tomador/RazaoSocial", &M::TomadorRazaoSocial, formas::SemAcento},
                     {"Tomador/Endereco/Endereco", &M::TomadorEndereco, formas::SemAcento},
                     {"Tomador/Endereco/Numero", &M::TomadorEnderecoNumero},
                     {"Tomador/Endereco/Complemento", &M::TomadorEnderecoComplemento, formas::SemAcento},
                     {"Tomador/Endereco/Bairro", &M::TomadorEnderecoBairro, formas::SemAcento},
                     {"Tomador/Endereco/CodigoMunicipio", &M::TomadorEnderecoCodigoMunicipio},
                     {"Tomador/Endereco/Uf", &M::TomadorEnderecoUf},
                     {"Tomador/Endereco/Cep", &M::TomadorEnderecoCep},
                     {"Tomador/Email", &M::TomadorEmail},
                     {"Tomador/Telefone", &M::TomadorContatoTelefone}};

}  // namespace

// Builds the batch in one pass over the dataset: the header from the first row, then one InfRps
// per row through kRps, then the attributes of LoteRps, and last a text replacement on the
// serialized root. The transmitter later reads codMunicipio and the InfRps Ids back from this
// document, so those names are shared with it.
class TnGeradorLoteMemory : public TnGeradorLote {
 public:
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override {
    TnGeradorLoteResponse resp;
    // One mapper serves the whole run: its fields show the dataset's current row, so the same m
    // gives new values after each next().
    const M& m = MapperRps(req);
    TnXMLDocument doc;
    XmlNode lote = doc.CriarDocumento("EnviarLoteRpsEnvio").AddChild("LoteRps");
    // Must come before the header, which reads the first row, and before the loop, which starts
    // wherever the cursor stands.
    req.CdsRps->first();
    const bool vazio = req.CdsRps->eof();
    // With no rows there is no current record to read, so the header elements are still written,
    // but empty, and QuantidadeRps is 0.
    lote.AddChild("NumeroLote", vazio ? QString() : m.NumeroLote->asString());
    lote.AddChild("Cnpj", vazio ? QString() : m.PrestadorCnpj->asString());
    lote.AddChild("InscricaoMunicipal", vazio ? QString() : m.PrestadorInscricaoMunicipal->asString());
    lote.AddChild("QuantidadeRps", QString::number(req.CdsRps->recordCount()));
    // Filled inside the loop and written after it, so the batch carries the municipality of its
    // last RPS, or an empty one when there are no rows.
    QString municipio;
    XmlNode lista;
    for (; !req.CdsRps->eof(); req.CdsRps->next()) {
      municipio = m.PrestadorCodigoRAIS->asString();
      // Created with the first RPS, so an empty batch has no ListaRps at all.
      if (lista.isNull()) lista = lote.AddChild("ListaRps");
      XmlNode inf = lista.AddChild("Rps").AddChild("InfRps");
      // The transmitter compares this Id with the one quoted in an error message to find the tax
      // code that was sent. It is the field's own text, while IdentificacaoRps/Numero goes through
      // an integer and loses leading zeros.
      inf.SetAttribute("Id", m.IdentificacaoRpsNumero->asString());
      EscreverXml(inf, kRps, m);
    }
    // Attributes in the order the service reads them.
    lote.SetAttribute("codMunicipio", municipio);
    lote.SetAttribute("versao", "1");
    lote.SetAttribute("Id", "999999");
    // The namespace declarations are put in as text after serializing. The searched text has no
    // closing ">", so whatever follows the root's name is kept, and the end tag does not match
    // because of its "</".
    resp.LoteGerado = AplicarTrocas(
        doc.XML(true),
        {{"<EnviarLoteRpsEnvio", "<EnviarLoteRpsEnvio xmlns:xs=\"" + kXsd + "\" xmlns:xsi=\"" + kXsi + "\"", true}});
    return resp;
  }

 private:
  static inline const QString kXsd = QStringLiteral("http://www.memory.com.br/nfse/rps/xsd/rps.xsd");
};

namespace {
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteMemory>("TnGeradorLoteMemory");
}  // namespace

}  // namespace zuli::nfse::kit
