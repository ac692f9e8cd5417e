// RLZ (system 134): one "nota" per batch, sent in CDATA to the RPC call
// gravaNotaXML, which answers the NFS-e number at once. The office's key
// travels on the wire only: the batch file keeps "chave" empty.
#include "ZuliNfseKitTabelas.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

// Builds an RPS as a "nota" document from three tables, sends it, and reads the answer into a
// number or an error. The generator writes the header, the services and the customer, leaving the
// key element blank; the transmitter parses that text again, fills in the key and wraps the result
// for the call. The two classes meet in the element name "chave", which must exist in the
// generated text and keep its name in both places. No query or canceller is registered here.
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

using M = TnMapperRps;
using I = TnMapperItensNota;
using formas::Casas;
using formas::Digitos;

// A row gives the element name, the source of its value and, where needed, a format. The source is
// a mapper field, a fixed text, or Extra{0}, the first of the additional values Exec hands to
// EscreverXml. "vencimento" is taken from the issue date, so it always equals "data".
const Tabela<M> kNota{{"cpfcnpj", &M::PrestadorCnpj},
                      {"inscricao", &M::PrestadorInscricaoMunicipal},
                      {"chave", ""},  // filled on the wire
                      {"cep", &M::PrestadorCEP, Digitos},
                      {"data", &M::DataEmissao, formas::Data},
                      {"modelo", "Eletrônica"},
                      {"serie", Extra{0}},
                      {"fatura", ""},
                      {"orcamento", ""},
                      {"vencimento", &M::DataEmissao, formas::Data},
                      {"tipo", "Valor"},
                      {"pis", &M::ServicoValorPis, Casas<2>},
                      {"csll", &M::ServicoValorCsll, Casas<2>},
                      {"cofins", &M::ServicoValorCofins, Casas<2>},
                      {"irff", &M::ServicoValorIr, Casas<2>},
                      {"situacao", "Emitida"},
                      {"optante", &M::OptanteSimplesNacional, formas::SimNao},
                      {"aliquota", &M::ServicoAliquota, Casas<4>}};
// Read through the item mapper, not the RPS one, and applied once for each row of the items
// dataset.
const Tabela<I> kServico{{"quantidade", &I::Quantidade, Casas<1>},
                         {"atividade", &I::Descricao},
                         {"valor", &I::ValorUnitario, Casas<2>},
                         {"codigoservico", &I::ItemListaServico, Digitos},
                         {"inss", &I::ValorInss, Casas<4>}};
// Customer fields of the same RPS row as the header. The postal code, both registrations kept by
// city and state, and no others, go through Digitos.
const Tabela<M> kTomador{{"endereco", &M::TomadorEndereco},
                         {"numero", &M::TomadorEnderecoNumero},
                         {"complemento", &M::TomadorEnderecoComplemento},
                         {"bairro", &M::TomadorEnderecoBairro},
                         {"cep", &M::TomadorEnderecoCep, Digitos},
                         {"cidade", &M::TomadorEnderecoNomeMunic},
                         {"uf", &M::TomadorEnderecoUf},
                         {"nome", &M::TomadorRazaoSocial},
                         {"nomefantasia", &M::TomadorNomeFantasia},
                         {"inscricao", &M::TomadorInscricaoMunicipal, Digitos},
                         {"cpfcnpj", &M::TomadorInscrFederal},
                         {"rgie", &M::TomadorInscricaoEstadual, Digitos},
                         {"email", &M::TomadorEmail},
                         {"ddd", &M::TomadorContatoDDD},
                         {"fone", &M::TomadorContatoTelefone}};

}  // namespace

class TnGeradorLoteRLZ : public TnGeradorLote {
 public:
  // Exec reads just the first row of the dataset, so a larger limit would leave the other RPS out
  // of the document.
  int PegarQtdeMaximaRps() override { return 1; }
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override {
    TnGeradorLoteResponse resp;
    // The cursor is placed first because the mapper's fields give the values of the current row.
    req.CdsRps->first();
    const M& m = MapperRps(req);
    TnXMLDocument doc;
    XmlNode nota = doc.CriarDocumento("nota");
    // The list in braces supplies Extra{0}: a series stored as " 1 " is written as "1".
    EscreverXml(nota, kNota, m, {m.IdentificacaoRpsSerie->asString().trimmed()});
    XmlNode servicos = nota.AddChild("servicos");
    // Without an items dataset the loop is skipped and the document keeps an empty "servicos"
    // element.
    if (req.CdsItensNota)
      for (req.CdsItensNota->first(); !req.CdsItensNota->eof(); req.CdsItensNota->next())
        EscreverXml(servicos.AddChild("servico"), kServico, MapperItens(req));
    EscreverXml(nota.AddChild("tomador"), kTomador, m);
    // The declaration alone names the encoding: no value is rewritten for it.
    doc.Encoding = QStringLiteral("UTF-8");
    resp.LoteGerado = doc.XML(true);
    return resp;
  }
};

// Takes the exchange from the ABRASF 1.0 transmitter and replaces the envelope and the reading of
// the answer, since neither the document nor the reply follows that layout.
class TnTransmitidorLoteRLZ : public TnTransmitidorLoteAbrasf10 {
  DescritorTroca Envio(const TCfgNfse*) const override {
    return {.chaveUrl = "Url",
            .obrigatoria = true,
            .acao = "urn:server.issqn#gravaNotaXML",
            .prefixoLog = "Enviar_lote_",
            .elementoResposta = "return"};
  }
  bool ConteudoInteiro() const override { return true; }
  // The key goes in on the tree; the text carries the envelope's one declaration.
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest& req) const override {
    const QString chave = Chave(req.CfgNfse, "Chave");
    TnXMLDocument doc;
    // The key is set on a local copy of the document, so the text in lote, and whatever is stored
    // from it, stays without it. Setting it as node text also lets the XML writer escape
    // characters such as & in the key.
    doc.LoadFromXML(lote);
    doc.DocumentElement().ChildNodes("chave").SetText(chave);
    // The document goes as an xsd:string in CDATA, which lets it keep a declaration of its own
    // inside the envelope.
    return EnvelopeSoap({.ns = {{"xsi", kXsi},
                                {"xsd", "http://www.w3.org/2001/XMLSchema"},
                                {"soapenv", kSoap11},
                                {"urn", "urn:server.issqn"}},
                         .cabecalho = QString()},
                        "<urn:gravaNotaXML soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                        "<params xsi:type=\"xsd:string\">" +
                            CData(kDeclaracao + doc.XML(false)) + "</params></urn:gravaNotaXML>");
  }
  void LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest& req,
                   TnTransmitidorLoteResponse& resp) const override {
    // The number decides: once there is one, the invoice counts as issued and a message in the
    // same answer is not reported.
    const QString numero = Primeiro(r.raiz(), "numero");
    if (!numero.isEmpty()) {
      resp.NfseGeradas = {EmitidaAgora(req, numero)};
      return;
    }
    // Tests whether the element exists, not whether it has text, so an empty "mensagem" is passed
    // on as it is and the unknown-error text is kept for answers with none. descendant-or-self
    // also covers an answer whose root is "mensagem".
    const bool temMensagem =
        !TnXmlUtils::SelectNodes(r.raiz(), "descendant-or-self::*[local-name()='mensagem']").isEmpty();
    resp.Erros = {temMensagem ? Primeiro(r.raiz(), "mensagem") : Vdconsts::text("ZuliSNfseRLZErroDesconhecido")};
  }
};

namespace {
// The quoted names are the keys under which the generator and the transmitter can be looked up.
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteRLZ>("TnGeradorLoteRLZ");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteRLZ>("TnTransmitidorLoteRLZ");
}  // namespace

}  // namespace zuli::nfse::kit
