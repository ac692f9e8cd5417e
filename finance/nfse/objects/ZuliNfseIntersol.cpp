// Intersol (system 136) and the Conam query (47): the ABRASF 1.00 batch
// re-prefixed p/p1 by text, header and body as CDATA; nothing is signed.
#include "ZuliNfseKit.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

const QString kBase = QStringLiteral("http://www.intersol.net.br/nfse/schemas");

// The declarations of a root in the schema `arquivo`.
QString Declaracoes(const QString& arquivo) {
  // Each message has its own schema, so p changes with `arquivo` while p1 always points to the
  // shared types. For "cabecalho_v1.xsd", %3 ends the p namespace and also fills both halves of
  // the schemaLocation pair, which keeps the two in step.
  return QStringLiteral(
             " xmlns:ds=\"%1\" xmlns:p=\"%2/%3\" xmlns:p1=\"%2/tipos_v1.xsd\" xmlns:xsi=\"%4\" "
             "xsi:schemaLocation=\"%2/%3 %3 \"")
      .arg(kDsig, kBase, arquivo, kXsi);
}

const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

QString Cabecalho() {
  return "<p:cabecalho versao=\"1\"" + Declaracoes("cabecalho_v1.xsd") + "><versaoDados>1</versaoDados></p:cabecalho>";
}

// The test environment answers for the registration "555" only.
QString Inscricao(const TCfgNfse* cfg, const QString& doEscritorio) {
  // Used by the query and the cancellation below; the batch keeps the registration it was
  // generated with.
  return Homologacao(cfg) ? QStringLiteral("555") : doEscritorio;
}

// Shared by the sending and the cancellation; the latter changes a copy.
const FormaEnvelope kSoapEnv{.antes = "<?xml version=\"1.0\"?>",
                             .prefixo = "SOAP-ENV",
                             .ns = {{"xsd", "http://www.w3.org/2001/XMLSchema"}, {"xsi", kXsi}}};

// The operations differ only in the configuration key of their address and the prefix of their log
// files; the SOAP action is empty and the answer is looked for in "return".
DescritorTroca Descritor(const char* chave, const char* log) {
  return {.chaveUrl = chave, .acao = {}, .prefixoLog = log, .elementoResposta = "return"};
}

}  // namespace

// Turns the plain ABRASF 1.00 text into a prefixed one by replacements alone, without parsing it
// again.
class TnGeradorLoteIntersol : public TnGeradorLoteAbrasf10 {
  TabelaTrocas Trocas(const TnGeradorLoteRequest&) const override {
    // The order matters. The root is matched first, while it still has no prefix; then every "<"
    // becomes "<p1:", and the later pairs repair what that spoils. "</Rps>" becomes "<p1:/Rps>"
    // and then "</p1:Rps>", "<?xml" gets its form back, and "<LoteRps" passes through
    // "<p1:LoteRps" to "<p:LoteRps". The opening patterns leave out the ">" because those tags
    // carry attributes.
    return {DeclaracaoUtf8(),
            {"<EnviarLoteRpsEnvio>", "<EnviarLoteRpsEnvio" + Declaracoes("enviar_lote_rps_envio_v1.xsd") + ">", true},
            {"<", "<p1:"},
            {"<p1:?", "<?"},
            {"<p1:/", "</p1:"},
            {"<p1:EnviarLoteRpsEnvio", "<p:EnviarLoteRpsEnvio"},
            {"<p1:LoteRps", "<p:LoteRps"},
            {"</p1:LoteRps>", "</p:LoteRps>"},
            {"</p1:EnviarLoteRpsEnvio>", "</p:EnviarLoteRpsEnvio>"}};
  }
};

class TnTransmitidorLoteIntersol : public TnTransmitidorLoteAbrasf10 {
  DescritorTroca Envio(const TCfgNfse*) const override { return Descritor("UrlEnvio", "Enviar_lote_"); }
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest&) const override {
    // xmlns="" takes header and parameters out of the default namespace set on their parent.
    // Inside CDATA the batch is mere text, so it can keep its own XML declaration in the middle of
    // the envelope.
    return EnvelopeSoap(kSoapEnv, "<RecepcionarLoteRps xmlns=\"" + kAbrasf10 + "\"><header xmlns=\"\"><![CDATA[" +
                                      Cabecalho() + "]]></header><parameters xmlns=\"\"><![CDATA[" + lote +
                                      "]]></parameters></RecepcionarLoteRps>");
  }
};

// Overrides only the query by protocol, which reads its address from the same "UrlEnvio" key as
// the sending.
class TnConsultadorNfseConam : public TnConsultadorNfseAbrasf10 {
  DescritorTroca Lote(const TCfgNfse*) const override { return Descritor("UrlEnvio", "Consultar_lote_"); }
  QString EnvelopeLote(const TnConsultadorNfseRequest& req, const QString&) const override {
    const QString consulta = TnXmlUtils::LimparXmlNodeVazioText(
        "<p:ConsultarLoteRpsEnvio Id=\"\"" + Declaracoes("consultar_lote_rps_envio_v1.xsd") +
        "><p:Prestador><p1:Cnpj>" + Esc(req.CnpjEscrit) + "</p1:Cnpj><p1:InscricaoMunicipal>" +
        Esc(Inscricao(req.CfgNfse, req.InscrMunicEscrit)) + "</p1:InscricaoMunicipal></p:Prestador><p:Protocolo>" +
        Esc(req.Protocolo) + "</p:Protocolo></p:ConsultarLoteRpsEnvio>");
    // No default namespace is set in this body, so header and parameters need no xmlns="" here,
    // unlike in the sending.
    return EnvelopeSoap({.ns = {{"nfse", kAbrasf10}}, .cabecalho = QString()},
                        "<nfse:ConsultarLoteRps><!--Optional:--><header><![CDATA[" + kDeclaracao + Cabecalho() +
                            "]]></header><!--Optional:--><parameters><![CDATA[" + kDeclaracao + consulta +
                            "]]></parameters></nfse:ConsultarLoteRps>");
  }
};

// Cancels one note, with the fixed code E12 and an empty Id, which no signature needs to refer to.
class TnCanceladorNfseIntersol : public TnCanceladorNfseAbrasf10 {
  DescritorTroca Cancelamento(const TCfgNfse*) const override { return Descritor("UrlCancelamento", "Cancelar_nfse_"); }
  QString Envelope(const TnCanceladorNfseRequest& req, const QString&) const override {
    const QString pedido = kDeclaracao + "<p:CancelarNfseEnvio" + Declaracoes("cancelar_nfse_envio_v1.xsd") +
                           "><Pedido><p1:InfPedidoCancelamento Id=\"\"><p1:IdentificacaoNfse><p1:Numero>" +
                           Esc(req.NfseResumo.NfseNumero) + "</p1:Numero><p1:Cnpj>" + Esc(req.CnpjEscrit) +
                           "</p1:Cnpj><p1:InscricaoMunicipal>" + Esc(Inscricao(req.CfgNfse, req.InscrMunicipalEscrit)) +
                           "</p1:InscricaoMunicipal><p1:CodigoMunicipio>" + Esc(req.CodigoMunicipioNota) +
                           "</p1:CodigoMunicipio></p1:IdentificacaoNfse><p1:CodigoCancelamento>E12"
                           "</p1:CodigoCancelamento></p1:InfPedidoCancelamento></Pedido></p:CancelarNfseEnvio>";
    // Working on a copy keeps the tabs out of the envelopes of the sending.
    FormaEnvelope forma = kSoapEnv;
    forma.aposAbertura = forma.aposBody = forma.antesDoFimDoBody = "\t";
    // The header is escaped while the parameters go as CDATA; a parser reads both back as plain
    // text holding an XML document.
    return EnvelopeSoap(forma, "\t<CancelarNfse xmlns=\"" + kAbrasf10 + "\">\t\t\t<header xmlns=\"\">" +
                                   Esc(kDeclaracao + Cabecalho()) + "</header>\t\t\t<parameters xmlns=\"\"><![CDATA[" +
                                   pedido + "]]></parameters>\t\t</CancelarNfse>");
  }
  // Only the exact text "true" is a cancellation.
  bool Confirmou(const XmlNode& raiz) const override { return Primeiro(raiz, "Sucesso") == QStringLiteral("true"); }
};

namespace {
// The names are literals apart from the classes, so renaming a class does not change the name it
// is registered under.
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteIntersol>("TnGeradorLoteIntersol");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteIntersol>("TnTransmitidorLoteIntersol");
const auto r3 = Registrar<FabricaConsultadorNfse, TnConsultadorNfseConam>("TnConsultadorNfseConam");
const auto r4 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseIntersol>("TnCanceladorNfseIntersol");
}  // namespace

}  // namespace zuli::nfse::kit
