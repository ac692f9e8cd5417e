// Publica (system 35): every request signed and sent as CDATA in an <XML>
// element to one address; the query asks the situation first.
#include "ZuliNfseKit.h"

#include <QHash>

using namespace platform;

namespace zuli::nfse::kit {

namespace {

const QString kNs = QStringLiteral("http://www.publica.inf.br");
const QString kServico = QStringLiteral("http://service.nfse.integracao.ws.publica/");
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// The natures of operation the test environment knows by other codes.
const QHash<int, int> kNaturezaHomologacao{{101, 1},   {102, 2},   {103, 3},   {104, 9},   {106, 121}, {107, 501},
                                           {108, 511}, {109, 301}, {904, 701}, {905, 201}, {906, 601}};

// The exchanges use the same "Url" setting, an empty SOAP action and the "return" element; the log
// prefix alone tells them apart.
DescritorTroca Descritor(const char* log) {
  return {.chaveUrl = "Url", .acao = {}, .prefixoLog = log, .elementoResposta = "return"};
}

// The document brings its own XML declaration, which is not allowed in the middle of another
// document, so it has to travel as CDATA text.
QString Envelope(const QString& operacao, const QString& documento) {
  return EnvelopeSoap({.ns = {{"ser", kServico}}, .cabecalho = QString()},
                      "<ser:" + operacao + "><XML><![CDATA[" + documento + "]]></XML></ser:" + operacao + ">");
}

// Shared by both queries. It is the element Assinado signs, and the id attribute gives the
// signature something to refer to.
QString Prestador(const TnConsultadorNfseRequest& req) {
  return "<Prestador id=\"ass1\"><Cnpj>" + Esc(req.CnpjEscrit) + "</Cnpj><InscricaoMunicipal>" +
         Esc(req.InscrMunicEscrit) + "</InscricaoMunicipal></Prestador>";
}

// Cleaned of empty elements, `Prestador` signed.
QString Assinado(const QString& documento, const QString& certificado) {
  // Cleaning has to come before signing, since removing an element afterwards could invalidate the
  // signature. The declaration is put in front once the cleaning is done.
  return TnUtilNFSE::AssinarXml2(kDeclaracao + TnXmlUtils::LimparXmlNodeVazioText(documento), "Prestador", certificado);
}

}  // namespace

class TnGeradorLotePublica : public TnGeradorLoteAbrasf10 {
  // The CNAE never reaches this system; the test environment wants its own natures.
  void PrepararLinhas(const TnGeradorLoteRequest& req) override {
    // lido is declared outside the condition because cfg may point into it for the whole loop. The
    // office's configuration is looked up only when the request brings none; if that finds nothing
    // too, cfg stays null and is passed to Homologacao as such.
    std::optional<TCfgNfse> lido;
    const TCfgNfse* cfg = req.CfgNfse;
    if (!cfg && (lido = TnUtilNFSE::PegarCfgNfsePorEscrit(req.CodigoEscrit))) cfg = &*lido;
    const TnMapperRps& m = MapperRps(req);
    Dataset& rps = *req.CdsRps;
    // The changes are posted to the request's own dataset, so whoever reads these rows later sees
    // the blank CNAE and the replaced nature.
    for (rps.first(); !rps.eof(); rps.next()) {
      rps.edit();
      m.ServicoCodigoCnae->setValue(QString());
      if (Homologacao(cfg)) {
        const int natureza = m.NaturezaOperacao->asInteger();
        // The second argument is the fallback: 101 becomes 1, while 105, which is not in the
        // table, stays 105. No replacement value is itself a key, so running over the same rows
        // twice gives the same result.
        m.NaturezaOperacao->setValue(kNaturezaHomologacao.value(natureza, natureza));
      }
      rps.post();
    }
  }
  QStringList ZeroEhVazio() const override { return {"BaseCalculo", "DescontoIncondicionado", "DescontoCondicionado"}; }
  void AjustarDocumento(XmlNode raiz, const TnGeradorLoteRequest&) override {
    // These attributes are settled while the document is still being generated, because LoteRps is
    // the element signed later and must not change after that.
    raiz.FindChild("LoteRps").SetAttribute("versao", "1.00");
    IdMinusculo(raiz);
  }
  TabelaTrocas Trocas(const TnGeradorLoteRequest&) const override {
    // The search text includes the closing bracket, so it matches the root only while that tag
    // carries no attributes.
    return {DeclaracaoUtf8(), {"<EnviarLoteRpsEnvio>", "<EnviarLoteRpsEnvio xmlns=\"" + kNs + "\">", true}};
  }
};

class TnTransmitidorLotePublica : public TnTransmitidorLoteAbrasf10 {
  DescritorTroca Envio(const TCfgNfse*) const override { return Descritor("Enviar_lote_"); }
  bool Assina() const override { return true; }
  QString Assinar(const QString& lote, const TnTransmitidorLoteRequest&, const QString& cert) const override {
    // LoteRps is signed, with the path pointing at its parent, the root. local-name() is needed
    // since Trocas has put the root in a default namespace.
    return TnUtilNFSE::AssinarXml2(lote, "LoteRps", cert, "XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]");
  }
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest&) const override {
    return kit::Envelope("RecepcionarLoteRps", lote);
  }
};

class TnConsultadorNfsePublica : public TnConsultadorNfseAbrasf10 {
  bool Assina() const override { return true; }
  // The protocol goes in after signing: it lies outside the signature.
  QString EnvelopeSituacao(const TnConsultadorNfseRequest& req, const QString& cert) const override {
    // The closing tag serves twice: it ends the text to be signed, and then marks the spot where
    // the protocol is inserted, as the last child of the root.
    const QString raiz = "</ConsultarSituacaoLoteRpsEnvio>";
    QString doc = Assinado("<ConsultarSituacaoLoteRpsEnvio xmlns=\"" + kNs + "\">" + Prestador(req) + raiz, cert);
    doc.replace(raiz, "<Protocolo>" + Esc(req.Protocolo) + "</Protocolo>" + raiz);
    return Envelope("ConsultarSituacaoLoteRps", doc);
  }
  DescritorTroca Situacao(const TCfgNfse*) const override { return Descritor("Consultar_Situacao_lote_"); }
  // Situations 3 and 4 lead on to the batch query. 1 and 2 stop with a message, and any other
  // value, an empty one included, stops without adding one here.
  bool SeguirSituacao(const QString& situacao, TnConsultadorNfseResponse& resp) const override {
    if (situacao == QStringLiteral("1")) resp.AddErro(Vdconsts::text("ZuliSNfsePublicaLoteNaoRecebido"));
    if (situacao == QStringLiteral("2")) resp.AddErro(Vdconsts::text("ZuliSNfsePublicaLoteNaoProcessado"));
    return situacao == QStringLiteral("3") || situacao == QStringLiteral("4");
  }
  // Here the protocol is already in place before signing; the signature is asked for Prestador
  // alone, as in the situation query.
  QString EnvelopeLote(const TnConsultadorNfseRequest& req, const QString& cert) const override {
    return Envelope("ConsultarLoteRps",
                    Assinado("<ConsultarLoteRpsEnvio xmlns=\"" + kNs + "\">" + Prestador(req) + "<Protocolo>" +
                                 Esc(req.Protocolo) + "</Protocolo></ConsultarLoteRpsEnvio>",
                             cert));
  }
  DescritorTroca Lote(const TCfgNfse*) const override { return Descritor("Consultar_lote_"); }
  QString Serie(const TnConsultadorNfseRequest& req) const override { return req.SerieRPSOriginal; }
};

class TnCanceladorNfsePublica : public TnCanceladorNfseAbrasf10 {
  bool Assina() const override { return true; }
  QString Envelope(const TnCanceladorNfseRequest& req, const QString& cert) const override {
    // Built without the cleaning the queries go through, so an empty value still leaves its
    // element in the request. The reason code is always C001, and id="assinar" marks the element
    // that is signed.
    const QString doc = kDeclaracao + "<CancelarNfseEnvio xmlns=\"" + kNs +
                        "\"><Pedido><InfPedidoCancelamento id=\"assinar\"><IdentificacaoNfse><Numero>" +
                        Esc(req.NfseResumo.NfseNumero) + "</Numero><Cnpj>" + Esc(req.CnpjEscrit) +
                        "</Cnpj><InscricaoMunicipal>" + Esc(req.InscrMunicipalEscrit) +
                        "</InscricaoMunicipal><CodigoMunicipio>" + Esc(req.CodigoMunicipioNota) +
                        "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>C001</CodigoCancelamento>"
                        "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
    // Pedido, the parent of the signed element, is found by local name because the root declares a
    // default namespace.
    return kit::Envelope("CancelarNfse", TnUtilNFSE::AssinarXml2(doc, "InfPedidoCancelamento", cert,
                                                                 "XPath://*[local-name()=\"Pedido\"]"));
  }
  DescritorTroca Cancelamento(const TCfgNfse*) const override { return Descritor("Cancelar_nfse_"); }
};

namespace {
// Registers the four classes under the quoted names, which have to stay as they are for a lookup
// by name to find them.
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLotePublica>("TnGeradorLotePublica");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLotePublica>("TnTransmitidorLotePublica");
const auto r3 = Registrar<FabricaConsultadorNfse, TnConsultadorNfsePublica>("TnConsultadorNfsePublica");
const auto r4 = Registrar<FabricaCanceladorNfse, TnCanceladorNfsePublica>("TnCanceladorNfsePublica");
}  // namespace

}  // namespace zuli::nfse::kit
