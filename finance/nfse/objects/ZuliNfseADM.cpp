// ADM (system 36): the 2.01 batch renamed EnviarLoteRpsSincronoEnvio, unsigned,
// sent with a WS-Security UsernameToken; the NFS-e come back at once. A SOAP
// fault is the city's answer, read into one message.
#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/messages.h>

#include "ZuliNfseAbrasf20x.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

const QString kWs = QStringLiteral("http://www.abrasf.org.br/nfse");
const QString kWsse =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
const QString kWsu =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
const QString kTexto =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText");

QString Cabecalho() {
  return "<cabecalho xmlns:xsi=\"" + kXsi + "\" xmlns:xsd=\"" + kXsd + "\" xmlns=\"" + kAbrasf201 +
         "\" versao=\"2.01\"><versaoDados>2.01</versaoDados></cabecalho>";
}

// The user's token; both values are kept out of every log.
QString Seguranca(const TCfgNfse* cfg, const QString& prefixo, const QString& idToken = QString()) {
  if (!cfg) throw Error(Vdconsts::text("ZuliSNfseKitSemConfiguracao"));
  const QString cpf = cfg->ExtrairURLDaCfgNfse(QStringLiteral("CPF"), true);
  const QString senha = cfg->senha();
  ExchangeLog::RegistrarSegredo(cpf);
  if (!senha.isEmpty()) ExchangeLog::RegistrarSegredo(senha);
  return "<wsse:Security " + prefixo + ":mustUnderstand=\"1\" xmlns:wsse=\"" + kWsse + "\" xmlns:wsu=\"" + kWsu +
         "\"><wsse:UsernameToken" + (idToken.isEmpty() ? QString() : " wsu:Id=\"" + idToken + "\"") +
         "><wsse:Username>" + Esc(cpf) + "</wsse:Username><wsse:Password Type=\"" + kTexto + "\">" + Esc(senha) +
         "</wsse:Password></wsse:UsernameToken></wsse:Security>";
}

DescritorTroca Descritor(const QString& operacao, const char* log) {
  return {.chaveUrl = "Url",
          .obrigatoria = true,
          .acao = kWs + "/Infse/" + operacao,
          .prefixoLog = log,
          .elementoResposta = "outputXML",
          .falhaNaResposta = true,
          .exigeHttps = true};
}

}  // namespace

struct TnNfseADMUtils {
  // The message of a SOAP fault in the answer; empty when it holds none.
  static QStringList GetErrorsFault(const QString& resposta) {
    if (!resposta.contains(QStringLiteral("Fault>"))) return {};
    if (resposta.toLower().contains(QStringLiteral("autenticação inválida")))
      return {Vdconsts::text("ZuliSNfseADMAutenticacao")};
    QString texto;
    try {
      texto = TnXmlUtils::GetTextTag(resposta, QStringLiteral("//*[local-name()='faultstring']"));
    } catch (const Error&) {
    }
    return {texto.isEmpty() ? Vdconsts::text("ZuliSNfseADMErroDesconhecido") : texto};
  }
};

class TnGeradorLoteADM : public TnGeradorLoteAbrasf201 {
  TabelaTrocas Trocas(const TnGeradorLoteRequest&) const override {
    return {DeclaracaoUtf8(),
            {"<EnviarLoteRpsEnvio",
             "<EnviarLoteRpsEnvio xmlns:xsi=\"" + kXsi + "\" xmlns:xsd=\"" + kXsd + "\" xmlns=\"" + kAbrasf201 + "\"",
             true},
            {"<LoteRps ", "<LoteRps versao=\"2.01\" ", true},
            {"<EnviarLoteRpsEnvio", "<EnviarLoteRpsSincronoEnvio", true},
            {"</EnviarLoteRpsEnvio", "</EnviarLoteRpsSincronoEnvio", true}};
  }
};

class TnTransmitidorLoteADM : public TnTransmitidorNfseAbrasf20x {
  DescritorTroca Envio(const TCfgNfse*) const override {
    return Descritor("RecepcionarLoteRpsSincrono", "Enviar_lote_");
  }
  bool ConteudoInteiro() const override { return true; }
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest& req) const override {
    return EnvelopeSoap({.antes = "<?xml version=\"1.0\"?>",
                         .prefixo = "SOAP-ENV",
                         .ns = {{"xsd", kXsd}, {"xsi", kXsi}},
                         .cabecalho = Seguranca(req.CfgNfse, "SOAP-ENV")},
                        "<RecepcionarLoteRpsSincronoRequest xmlns=\"" + kWs + "\"><nfseCabecMsg xmlns=\"\">" +
                            Esc(Cabecalho()) + "</nfseCabecMsg><nfseDadosMsg xmlns=\"\">" + CData(lote) +
                            "</nfseDadosMsg></RecepcionarLoteRpsSincronoRequest>");
  }
  void LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest& req,
                   TnTransmitidorLoteResponse& resp) const override {
    resp.CertificadoUtilizado = req.Certificado;
    resp.Erros = TnNfseADMUtils::GetErrorsFault(r.resposta);
    if (r.falha || !resp.Erros.isEmpty()) return;
    TnTransmitidorNfseAbrasf20x::LerResposta(r, req, resp);
  }
};

class TnCanceladorNfseADM : public TnCanceladorNfseAbrasf10 {
  QString Envelope(const TnCanceladorNfseRequest& req, const QString&) const override {
    const QString cnpj = Nutil::InscrFederalCanonica(req.CnpjEscrit);
    const QString pedido = PedidoCancelamento(req, req.CodigoMunicipioEscrit,
                                              {.xmlns = kAbrasf201, .id = "Cancelamento_" + cnpj, .codigo = "2"});
    return EnvelopeSoap(
        {.ns = {{"nfse", kWs}}, .cabecalho = Seguranca(req.CfgNfse, "soapenv", "UsernameToken-18")},
        "<nfse:CancelarNfseRequest><nfseCabecMsg>" + CData(Cabecalho()) + "</nfseCabecMsg><nfseDadosMsg>" +
            CData(AplicarTrocas(
                pedido, {{"<CancelarNfseEnvio ",
                          "<CancelarNfseEnvio xmlns:xsi=\"" + kXsi + "\" xmlns:xsd=\"" + kXsd + "\" ", true}})) +
            "</nfseDadosMsg></nfse:CancelarNfseRequest>");
  }
  DescritorTroca Cancelamento(const TCfgNfse*) const override { return Descritor("CancelarNfse", "Cancelar_nfse_"); }
  void LerCancelamento(const ResultadoTroca& r, TnCanceladorNfseResponse& resp) const override {
    resp.Erros = TnNfseADMUtils::GetErrorsFault(r.resposta);
    resp.Sucesso = false;
    if (r.falha || !resp.Erros.isEmpty()) return;
    resp.Sucesso = !Primeiro(r.raiz(), QStringLiteral("Numero")).isEmpty();
    if (resp.Sucesso) {
      const QString quando = Primeiro(r.raiz(), QStringLiteral("DataHora"));
      resp.DataCancelamento = quando.isEmpty() ? Nutil::Now() : TnXmlConversores::DateAbrasf(quando);
    }
    resp.Erros = Mensagens(r.raiz());
  }
};

namespace {
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteADM>("TnGeradorLoteADM");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteADM>("TnTransmitidorLoteADM");
const auto r3 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseADM>("TnCanceladorNfseADM");
}  // namespace

}  // namespace zuli::nfse::kit
