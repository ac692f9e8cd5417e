// ManausAM (system 137): "Execute"-style SOAP 1.1, header and data messages
// escaped, every answer inside Outputxml; the query asks the situation first.
#include "ZuliNfseKit.h"
#include <platform/text.h>

using namespace platform;

namespace zuli::nfse::kit {

namespace {

// Ends in a slash because Descritor appends "action/A" to it directly; the same text is also the
// XML namespace, so both uses change together.
const QString kNs = QStringLiteral("http://nfse.manaus.am.gov.br/");

// Comes back already escaped, ready to sit as text inside Nfsecabecmsg; escaping it again at the
// call would make the header unreadable as XML.
QString Cabecalho() {
  return Esc("<cabecalho versao=\"201001\" xmlns=\"" + kNs + "\"><versaoDados>V2010</versaoDados></cabecalho>");
}

// With operacao "CONSULTARLOTERPS" the action is kNs followed by
// "action/ACONSULTARLOTERPS.Execute". A null operacao gives an empty action, which the
// cancellation uses.
DescritorTroca Descritor(const char* chave, bool obrigatoria, const char* operacao, const char* log) {
  return {.chaveUrl = chave,
          .obrigatoria = obrigatoria,
          .acao = operacao ? kNs + "action/A" + operacao + ".Execute" : QString(),
          .prefixoLog = log,
          .elementoResposta = "Outputxml"};
}

// The query and cancellation envelope around one data message (built from escaped values).
QString Envelope(const QString& operacao, const QString& dados) {
  // The data message is escaped whole, on top of the escaping its values already had. An "&" in a
  // value is "&amp;" in dados and "&amp;amp;" here: one decoding gives back the message as XML,
  // and parsing that message gives back the value.
  return EnvelopeSoap({.ns = {{"e", kNs}}, .cabecalho = QString()},
                      "<e:" + operacao + ".Execute><e:Nfsecabecmsg>" + Cabecalho() +
                          "</e:Nfsecabecmsg><e:Nfsedadosmsg>" + Esc(dados) + "</e:Nfsedadosmsg></e:" + operacao +
                          ".Execute>");
}

// Both queries share this message and differ only in the root. Dropping the five letters of
// "Envio" from the root gives the operation, so "ConsultarLoteRpsEnvio" is sent through
// "ConsultarLoteRps.Execute"; a root with another ending would name a wrong operation.
QString Consulta(const QString& raiz, const TnConsultadorNfseRequest& req) {
  return Envelope(raiz.chopped(5), "<" + raiz + "><Prestador><Cnpj>" + Esc(req.CnpjEscrit) +
                                       "</Cnpj><InscricaoMunicipal>" + Esc(req.InscrMunicEscrit) +
                                       "</InscricaoMunicipal></Prestador><Protocolo>" + Esc(req.Protocolo) +
                                       "</Protocolo></" + raiz + ">");
}

}  // namespace

class TnGeradorLoteManausAM : public TnGeradorLoteAbrasf10 {
  void AjustarDocumento(XmlNode raiz, const TnGeradorLoteRequest&) override {
    // The service-list code goes without punctuation, "17.02" as "1702". The local-name() test
    // finds the elements whatever namespace the batch uses.
    for (XmlNode item : TnXmlUtils::SelectNodes(raiz, "//*[local-name()='ItemListaServico']"))
      item.SetText(Nutil::SoDigitos(item.Text()));
    IdMinusculo(raiz);
  }
  TabelaTrocas Trocas(const TnGeradorLoteRequest&) const override { return {DeclaracaoUtf8()}; }
};

class TnTransmitidorLoteManausAM : public TnTransmitidorLoteAbrasf10 {
  DescritorTroca Envio(const TCfgNfse*) const override {
    DescritorTroca d = Descritor("UrlEnvio", false, "RECEPCIONARLOTERPS", "Enviar_lote_");
    // Set for the sending alone; the queries and the cancellation keep the descriptor's default.
    d.certificadoNaConexao = true;
    return d;
  }
  bool Assina() const override { return true; }
  bool ConteudoInteiro() const override { return true; }
  QString Assinar(const QString& lote, const TnTransmitidorLoteRequest& req, const QString& cert) const override {
    return AssinarRpsELote(lote, req.QtdeRPSGerados, cert, "XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]");
  }
  // The sending has its own envelope: the operation declares the namespace as its default instead
  // of using the "e" prefix, and its name ends in "RPS", in capitals, unlike the names Consulta
  // derives.
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest&) const override {
    return EnvelopeSoap({.prefixo = "S"}, "<RecepcionarLoteRPS.Execute xmlns=\"" + kNs + "\"><Nfsecabecmsg>" +
                                              Cabecalho() + "</Nfsecabecmsg><Nfsedadosmsg>" + Esc(lote) +
                                              "</Nfsedadosmsg></RecepcionarLoteRPS.Execute>");
  }
};

// The situation and batch queries carry the same data, the provider's ids and the protocol, but
// each has its own address key and action. Both keys are marked obligatory, unlike those of the
// sending and the cancellation.
class TnConsultadorNfseManausAM : public TnConsultadorNfseAbrasf10 {
  QString EnvelopeSituacao(const TnConsultadorNfseRequest& req, const QString&) const override {
    return Consulta("ConsultarSituacaoLoteRpsEnvio", req);
  }
  DescritorTroca Situacao(const TCfgNfse*) const override {
    return Descritor("UrlConsultaSituacao", true, "CONSULTARSITUACAOLOTERPS", "Consulta_lote_");
  }
  // Only a processed batch ("4") has NFS-e to ask for.
  bool SeguirSituacao(const QString& situacao, TnConsultadorNfseResponse&) const override {
    // Any other situation stops the query here, with no message added to the response.
    return situacao == QStringLiteral("4");
  }
  QString EnvelopeLote(const TnConsultadorNfseRequest& req, const QString&) const override {
    return Consulta("ConsultarLoteRpsEnvio", req);
  }
  DescritorTroca Lote(const TCfgNfse*) const override {
    return Descritor("UrlConsultaLote", true, "CONSULTARLOTERPS", "Consulta_lote_");
  }
  bool XmlEhRespostaInteira() const override { return true; }
};

class TnCanceladorNfseManausAM : public TnCanceladorNfseAbrasf10 {
  QString Envelope(const TnCanceladorNfseRequest& req, const QString&) const override {
    // The kit:: is needed: inside the class the plain name finds this method, which hides the free
    // function that builds the envelope.
    return kit::Envelope("CancelarNfse",
                         "<CancelarNfseEnvio><Pedido><InfPedidoCancelamento id=\"canc1\"><IdentificacaoNfse><Numero>" +
                             Esc(req.NfseResumo.NfseNumero) + "</Numero><Cnpj>" + Esc(req.CnpjEscrit) +
                             "</Cnpj><InscricaoMunicipal>" + Esc(req.InscrMunicipalEscrit) +
                             "</InscricaoMunicipal><CodigoMunicipio>" + Esc(req.CodigoMunicipioNota) +
                             "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                             "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>");
  }
  DescritorTroca Cancelamento(const TCfgNfse*) const override {
    return Descritor("UrlCancelarNfse", false, nullptr, "Cancelar_nfse_");
  }
};

namespace {
// These constants exist for their initializers, which register each class under its name as text.
// Renaming a class leaves that text unchanged, and whoever asks the factory must use the same
// text.
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteManausAM>("TnGeradorLoteManausAM");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteManausAM>("TnTransmitidorLoteManausAM");
const auto r3 = Registrar<FabricaConsultadorNfse, TnConsultadorNfseManausAM>("TnConsultadorNfseManausAM");
const auto r4 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseManausAM>("TnCanceladorNfseManausAM");
}  // namespace

}  // namespace zuli::nfse::kit
