// PublicSoft (system 152): one RPS per GerarNfse, its number prefixed by the
// year; RPC/encoded SOAP 1.1 with the signed document in `xml` and the city's
// code in `id`; the NFS-e comes back at once.
#include <platform/messages.h>

#include "ZuliNfseAbrasf20x.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

// Adapts the ABRASF 2.01 flow to this city through overrides of the generator, transmitter and
// canceller bases. The generator checks the RPS, rewrites its number and puts in the namespace;
// the transmitter signs that text and wraps it; AjustarResumo later turns the long number of the
// answer back into the short one. Sending and cancelling share the free functions Envelope and
// Descritor, which differ between the two just by operation name and log prefix. The classes hold
// no fields, so what they need comes in with the arguments.
const QString kEncoding = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");

// The operation name is used for the urn namespace as well as for the element, so GerarNfseEnvio
// gives urn:index.GerarNfseEnvio. The document travels as a string in CDATA, which keeps its
// markup and signature out of the envelope's own tree. A null cfg gives an empty id element.
QString Envelope(const QString& operacao, const QString& documento, const TCfgNfse* cfg) {
  return EnvelopeSoap({.ns = {{"xsi", kXsi}, {"xsd", kXsd}, {"soapenv", kSoap11}, {"urn", "urn:index." + operacao}},
                       .cabecalho = QString()},
                      "<urn:" + operacao + " soapenv:encodingStyle=\"" + kEncoding +
                          "\"><xml xsi:type=\"xsd:string\">" + CData(documento) + "</xml><id xsi:type=\"xsd:string\">" +
                          Esc(cfg ? cfg->ExtrairURLDaCfgNfse("CodigoPrefeitura") : QString()) +
                          "</id></urn:" + operacao + ">");
}

// For GerarNfseEnvio the action becomes urn:index.GerarNfseEnvio#GerarNfseEnvio, matching the
// namespace built in Envelope.
DescritorTroca Descritor(const QString& operacao, const char* log) {
  return {.chaveUrl = "Url",
          .obrigatoria = true,
          .acao = "urn:index." + operacao + "#" + operacao,
          .prefixoLog = log,
          .elementoResposta = "return"};
}

// Zero counts as missing, just like null and blank: a field holding "0" gives true. The null and
// blank tests come first, so asInteger is reached only with some text to convert.
bool Vazio(const Field* f) { return f->isNull() || f->asString().trimmed().isEmpty() || f->asInteger() == 0; }

}  // namespace

class TnGeradorLotePublicSoft : public TnGeradorNfseAbrasf201 {
  // The city takes the year and the RPS number in eleven digits.
  void AjustarRps(XmlNode inf, const TnMapperRps& m) override {
    // RPS 37 issued in 2024 becomes 202400000000037: the year of DataEmissao, not of today, then
    // 37 padded with zeros to eleven places. Without an IdentificacaoRps/Numero node nothing is
    // changed.
    XmlNode numero;
    if (TnXmlUtils::TrySelectNode(inf, ".//*[local-name()='IdentificacaoRps']/*[local-name()='Numero']", numero))
      numero.SetText(m.DataEmissao->asDateTime().toString(QStringLiteral("yyyy")) +
                     QStringLiteral("%1").arg(m.IdentificacaoRpsNumero->asInteger(), 11, 10, QLatin1Char('0')));
  }
  void ValidarRps(const TnMapperRps& m, TnGeradorLoteResponse& resp) const override {
    // The label with number and series starts both messages, and the two checks are independent,
    // so an RPS lacking both values gets both errors at once.
    const QString rotulo = Vdconsts::text("ZuliSNfsePublicSoftRotulo", m.IdentificacaoRpsNumero->asString(),
                                          m.IdentificacaoRpsSerie->asString());
    if (Vazio(m.NaturezaOperacao)) resp.AddErro(rotulo + Vdconsts::text("ZuliSNfsePublicSoftSemExigibilidade"));
    if (Vazio(m.RegimeEspecialTributacao)) resp.AddErro(rotulo + Vdconsts::text("ZuliSNfsePublicSoftSemRegime"));
  }
  TabelaTrocas Trocas(const TnGeradorLoteRequest&) const override {
    // The search text stops before the closing bracket and so fits the opening tag but not the
    // closing one, which has a slash after its bracket.
    return {DeclaracaoUtf8(), {"<GerarNfseEnvio", "<GerarNfseEnvio xmlns=\"" + kAbrasf201 + "\"", true}};
  }
};

class TnTransmitidorLotePublicSoft : public TnTransmitidorNfseAbrasf20x {
  DescritorTroca Envio(const TCfgNfse*) const override { return Descritor("GerarNfseEnvio", "Enviar_lote_"); }
  bool Assina() const override { return true; }
  QString Assinar(const QString& lote, const TnTransmitidorLoteRequest&, const QString& cert) const override {
    // The path tests local-name() because Trocas has given the root a default namespace, and a
    // plain name in XPath 1.0 would match no element there.
    return TnUtilNFSE::AssinarXml2(
        lote, QStringLiteral("InfDeclaracaoPrestacaoServico"), cert,
        QStringLiteral("XPath://*[local-name()=\"GerarNfseEnvio\"]/*[local-name()=\"Rps\"]"));
  }
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest& req) const override {
    // The kit:: prefix is required: inside the class the name Envelope finds this member and hides
    // the free function.
    return kit::Envelope("GerarNfseEnvio", lote, req.CfgNfse);
  }
  QList<ReescritaMensagem> Reescritas() const override {
    return {{QStringLiteral("Item de serviço informado não consta no cadastro do contribuinte"),
             Vdconsts::text("ZuliSNfsePublicSoftCnae")}};
  }
  // The number back from the year-prefixed one; the code keeps the RPS it came from.
  void AjustarResumo(TnNfseResumo& r, const XmlNode& nfse, const TnTransmitidorLoteRequest& req) const override {
    const QString numero =
        TnXmlUtils::GetText(nfse, ".//*[local-name()='IdentificacaoRps']//*[local-name()='Numero']").trimmed();
    bool ok = numero.isEmpty();
    // toLongLong sets ok to false for an empty text too, so the throw below tests for emptiness
    // again; a missing number is accepted, a non-numeric one is an error. The type is 64 bits wide
    // because fifteen digits do not fit an int.
    const qint64 valor = numero.toLongLong(&ok);
    if (!numero.isEmpty() && !ok) throw Error(Vdconsts::text("ZuliSNfseKitRpsInvalido", numero));
    // The limit of 8 digits is applied before toInt, as the year-prefixed value would overflow it.
    // A missing number gives 0.
    r.NumeroNS = numero.isEmpty() ? 0 : TnXmlConversores::IntegerComMaxDigitos(valor, 8).toInt();
    r.SerieNS = req.Serie;
    // Appends to the code already in r: "ABCD" with number 202400000000037 and series 1 becomes
    // "ABCD|202400000000037|1".
    r.CodigoVerif += "|" + numero + "|" +
                     TnXmlUtils::GetText(nfse, ".//*[local-name()='IdentificacaoRps']//*[local-name()='Serie']");
  }
  const MapaResumo& Mapa() const override {
    // Static, because the method returns a reference that must outlive the call.
    static const MapaResumo mapa{{{"Numero"}, conversores::Numero},
                                 {{"CodigoVerificacao"}, conversores::CodigoVerificacao},
                                 {{"DataEmissao"}, conversores::DataEmissao}};
    return mapa;
  }
};

class TnCanceladorNfsePublicSoft : public TnCanceladorNfseAbrasf10 {
  bool Assina() const override { return true; }
  QString Envelope(const TnCanceladorNfseRequest& req, const QString& cert) const override {
    // The order matters: the request gets its namespace, is signed, and is then wrapped. Changing
    // the text after AssinarPedido would break the signature.
    return kit::Envelope("CancelarNfseEnvio",
                         AssinarPedido(PedidoCancelamento(req, req.CodigoMunicipioNota, {.xmlns = kAbrasf201}), cert),
                         req.CfgNfse);
  }
  DescritorTroca Cancelamento(const TCfgNfse*) const override {
    return Descritor("CancelarNfseEnvio", "Cancelar_nfse_");
  }
};

namespace {
// The quoted names are the keys these classes are registered under, so renaming a class does not
// call for changing its string.
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLotePublicSoft>("TnGeradorLotePublicSoft");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLotePublicSoft>("TnTransmitidorLotePublicSoft");
const auto r3 = Registrar<FabricaCanceladorNfse, TnCanceladorNfsePublicSoft>("TnCanceladorNfsePublicSoft");
}  // namespace

}  // namespace zuli::nfse::kit
