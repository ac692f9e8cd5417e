// Tinus (system 153): a file batch is signed by the generator in the
// production namespace; a batch to send is wrapped in RecepcionarLoteRps/Arg
// and signed there. A test and a production namespace, by environment.
#include "ZuliNfseKit.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

const QString kProducao = QStringLiteral("http://www.tinus.com.br");
const QString kTeste = QStringLiteral("http://www2.tinus.com.br");
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

QString Ns(const TCfgNfse* cfg) { return Homologacao(cfg) ? kTeste : kProducao; }

DescritorTroca Descritor(const TCfgNfse* cfg, const char* chave, const char* operacao, const char* log) {
  return {.chaveUrl = chave,
          .acao = Ns(cfg) + "/WSNFSE." + operacao + "." + operacao,
          .prefixoLog = log,
          .elementoResposta = "Body"};
}

// The blanks of the service's own examples, kept between the envelope's parts.
FormaEnvelope Forma(const QString& antes, QList<QPair<QString, QString>> ns) {
  return {.antes = antes,
          .ns = std::move(ns),
          .cabecalho = QString(),
          .aposAbertura = "   ",
          .aposCabecalho = "   ",
          .antesDoFimDoBody = "   "};
}

}  // namespace

class TnGeradorLoteTinus : public TnGeradorLoteAbrasf10 {
  // The base survives the cleaning even when zero; the rate goes as a fraction.
  void AjustarRps(XmlNode inf, const TnMapperRps& m) override {
    XmlNode valores = inf.FindChild("Servico").FindChild("Valores");
    valores.FindChild("BaseCalculo")
        .SetText("{exc}" + TnNfseUtils::IntFormatFloat(m.ServicoBaseCalculo->asDecimal(), 2) + "{/exc}");
    valores.FindChild("Aliquota")
        .SetText(
            TnNfseUtils::IntFormatFloat(m.ServicoAliquota->asDecimal().divide(100, 4, Rounding::HalfAwayFromZero), 4));
  }
  void AjustarDocumento(XmlNode raiz, const TnGeradorLoteRequest& req) override {
    if (!req.SomenteGeracao) IdMinusculo(raiz);
  }
  TabelaTrocas Trocas(const TnGeradorLoteRequest& req) const override {
    if (!req.SomenteGeracao) return {DeclaracaoUtf8()};
    return {DeclaracaoUtf8(), {"<EnviarLoteRpsEnvio", "<EnviarLoteRpsEnvio xmlns=\"" + kProducao + "\""}};
  }
  // Only the choice of the certificate is guarded: a file batch may go unsigned.
  void Finalizar(QString& lote, const TnGeradorLoteRequest& req, TnGeradorLoteResponse& resp) override {
    if (!req.SomenteGeracao) return;
    QString certificado;
    try {
      certificado = TnUtilNFSE::PegarCertificado();
    } catch (const Error&) {
      resp.AddAviso(Vdconsts::text("ZuliSNfseTinusSemCertificado"));
      return;
    }
    lote =
        AssinarRpsELote(lote, req.CdsRps->recordCount(), certificado, "XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]");
  }
};

class TnTransmitidorLoteTinus : public TnTransmitidorLoteAbrasf10 {
  DescritorTroca Envio(const TCfgNfse* cfg) const override {
    return Descritor(cfg, "UrlEnvio", "RecepcionarLoteRps", "Enviar_lote_");
  }
  bool Assina() const override { return true; }
  QString Assinar(const QString& lote, const TnTransmitidorLoteRequest& req, const QString& cert) const override {
    const QString corpo =
        "      <RecepcionarLoteRps xmlns=\"" + Ns(req.CfgNfse) + "\">         <Arg>" +
        AplicarTrocas(lote, {{kDeclaracao, ""}, {"<EnviarLoteRpsEnvio>", ""}, {"</EnviarLoteRpsEnvio>", ""}}) +
        "         </Arg>      </RecepcionarLoteRps>";
    return AssinarRpsELote(corpo, req.QtdeRPSGerados, cert, "XPath://*[local-name()=\"Arg\"]");
  }
  QString Envelope(const QString& corpo, const TnTransmitidorLoteRequest& req) const override {
    return EnvelopeSoap(Forma(kDeclaracao, {{"www2", Ns(req.CfgNfse)}, {"xd", kDsig}}), corpo);
  }
};

class TnConsultadorNfseTinus : public TnConsultadorNfseAbrasf10 {
  QString EnvelopeLote(const TnConsultadorNfseRequest& req, const QString&) const override {
    return EnvelopeSoap(Forma(QString(), {{"www2", Ns(req.CfgNfse)}}),
                        "      <www2:ConsultarLoteRps>         <www2:Arg>            <www2:Prestador>"
                        "               <www2:Cnpj>" +
                            Esc(req.CnpjEscrit) + "</www2:Cnpj>               <www2:InscricaoMunicipal>" +
                            Esc(req.InscrMunicEscrit) +
                            "</www2:InscricaoMunicipal>            </www2:Prestador>            <www2:Protocolo>" +
                            Esc(req.Protocolo) + "</www2:Protocolo>         </www2:Arg>      </www2:ConsultarLoteRps>");
  }
  DescritorTroca Lote(const TCfgNfse* cfg) const override {
    return Descritor(cfg, "UrlConsultaLote", "ConsultarLoteRps", "Consultar_lote_");
  }
  // The service spells the status "Covertido".
  TabelaTrocas TrocasResposta() const override { return {{"Covertido", "Convertido"}}; }
  QString Serie(const TnConsultadorNfseRequest& req) const override { return req.SerieRPSOriginal; }
};

class TnCanceladorNfseTinus : public TnCanceladorNfseAbrasf10 {
  bool Assina() const override { return true; }
  QString Envelope(const TnCanceladorNfseRequest& req, const QString& cert) const override {
    const QString pedido =
        "         <Arg>            <Pedido>               <InfPedidoCancelamento id=\"canc1\">"
        "                  <IdentificacaoNfse>                     <Numero>" +
        Esc(req.NfseResumo.NfseNumero) + "</Numero>                     <Cnpj>" + Esc(req.CnpjEscrit) +
        "</Cnpj>                     <InscricaoMunicipal>" + Esc(req.InscrMunicipalEscrit) +
        "</InscricaoMunicipal>                     <CodigoMunicipio>" + Esc(req.CodigoMunicipioNota) +
        "</CodigoMunicipio>                  </IdentificacaoNfse>                  <CodigoCancelamento>0"
        "</CodigoCancelamento>               </InfPedidoCancelamento>            </Pedido>         </Arg>";
    return EnvelopeSoap(
        Forma(QString(), {{"xd", kDsig}}),
        "      <CancelarNfse xmlns=\"" + Ns(req.CfgNfse) + "\">" +
            TnUtilNFSE::AssinarXml2(pedido, "InfPedidoCancelamento", cert, "XPath://*[local-name()=\"Pedido\"]") +
            "      </CancelarNfse>");
  }
  DescritorTroca Cancelamento(const TCfgNfse* cfg) const override {
    return Descritor(cfg, "UrlCancelarNfse", "CancelarNfse", "Cancelar_nfse_");
  }
};

namespace {
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteTinus>("TnGeradorLoteTinus");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteTinus>("TnTransmitidorLoteTinus");
const auto r3 = Registrar<FabricaConsultadorNfse, TnConsultadorNfseTinus>("TnConsultadorNfseTinus");
const auto r4 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseTinus>("TnCanceladorNfseTinus");
}  // namespace

}  // namespace zuli::nfse::kit
