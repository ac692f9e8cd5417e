// Abase (system 76): the 2.01 batch in Abase's namespace, every exchange in one
// SOAP 1.1 form (header escaped, data in CDATA); the batch query falls back to
// one query per RPS once the batch is processed.
#include <platform/clock.h>
#include <platform/messages.h>

#include "ZuliNfseAbrasf20x.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

const QString kEsquema = QStringLiteral("http://www.abase.com.br/nfse/nfse.xsd");
const QString kServico = QStringLiteral("http://www.abase.com.br/nfse/NFSeWS");

QString Envelope(const QString& operacao, const QString& dados) {
  return EnvelopeSoap(
      {.antes = "<?xml version=\"1.0\"?>", .prefixo = "SOAP-ENV", .ns = {{"xsd", kXsd}, {"xsi", kXsi}}},
      "<" + operacao + " xmlns=\"" + kServico + "\"><nfseCabecMsg>" +
          Esc("<cabecalho versao=\"2.01\" xmlns=\"" + kAbrasf201 + "\"><versaoDados>2.01</versaoDados></cabecalho>") +
          "</nfseCabecMsg><nfseDadosMsg>" + CData(dados) + "</nfseDadosMsg></" + operacao + ">");
}

DescritorTroca Descritor(const QString& operacao, const char* log, bool obrigatoria = true) {
  return {.chaveUrl = "Url", .obrigatoria = obrigatoria, .acao = kServico + "/" + operacao, .prefixoLog = log};
}

QString Prestador(const QString& cnpj, const QString& inscricao) {
  return "<Prestador><CpfCnpj><Cnpj>" + Esc(cnpj) + "</Cnpj></CpfCnpj><InscricaoMunicipal>" + Esc(inscricao) +
         "</InscricaoMunicipal></Prestador>";
}

}  // namespace

class TnGeradorLoteAbase : public TnGeradorLoteAbrasf201 {
  TabelaTrocas Trocas(const TnGeradorLoteRequest&) const override {
    return {
        DeclaracaoUtf8(),
        {"<EnviarLoteRpsEnvio>", "<EnviarLoteRpsEnvio xmlns=\"" + kEsquema + "\" xmlns:xsi=\"" + kXsi + "\">", true},
        {"<LoteRps ", "<LoteRps versao=\"2.01\" ", true}};
  }
};

class TnTransmitidorLoteAbase : public TnTransmitidorLoteAbrasf10 {
  DescritorTroca Envio(const TCfgNfse*) const override {
    DescritorTroca d = Descritor("RecepcionarLoteRps", "Enviar_lote_");
    d.certificadoNaConexao = true;
    return d;
  }
  bool Assina() const override { return true; }
  bool ConteudoInteiro() const override { return true; }
  QString Assinar(const QString& lote, const TnTransmitidorLoteRequest& req, const QString& cert) const override {
    return AssinarDeclaracoesELote(lote, req.QtdeRPSGerados, cert);
  }
  QString Envelope(const QString& lote, const TnTransmitidorLoteRequest&) const override {
    return kit::Envelope("RecepcionarLoteRps", lote);
  }
  // NFS-e listed in a send answer were issued before: each is reported.
  void LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest& req,
                   TnTransmitidorLoteResponse& resp) const override {
    TnTransmitidorLoteAbrasf10::LerResposta(r, req, resp);
    for (const XmlNode& nfse : TnXmlUtils::SelectNodes(r.raiz(), "//*[local-name()='Nfse']"))
      resp.Erros << Vdconsts::text(
          "ZuliSNfseAbaseRpsJaEnviado",
          TnXmlUtils::GetText(nfse, ".//*[local-name()='IdentificacaoRps']//*[local-name()='Numero']"),
          TnXmlUtils::GetText(nfse, ".//*[local-name()='Serie']"));
  }
};

class TnConsultadorNfseAbase : public TnConsultadorNfse {
 public:
  TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest& req) override {
    TnConsultadorNfseResponse resp;
    resp.Init();
    resp.NfseGeradas.clear();
    resp.XML.clear();
    const QString consulta = kDeclaracaoUtf8 + "<ConsultarLoteRpsEnvio xmlns=\"" + kEsquema + "\">" +
                             Prestador(req.CnpjEscrit, req.InscrMunicEscrit) + "<Protocolo>" + Esc(req.Protocolo) +
                             "</Protocolo></ConsultarLoteRpsEnvio>";
    const ResultadoTroca r = Trocar(Descritor("ConsultaLoteRps", "Consultar_lote_"), req.CfgNfse,
                                    Envelope("ConsultaLoteRps", Nutilxml::LimparNoVazioTexto(consulta)), req.PastaLogs,
                                    QString::number(req.NumeroLoteRPS));
    resp.XML = r.resposta;
    resp.Erros = Mensagens(r.raiz());
    const QString situacao = Primeiro(r.raiz(), QStringLiteral("Situacao")).trimmed();
    if (situacao.isEmpty()) {
      if (resp.Erros.isEmpty()) resp.AddErro(Vdconsts::text("ZuliSNfseAbaseErroDesconhecido"));
    } else if (situacao == QStringLiteral("1") || situacao == QStringLiteral("2")) {
      resp.AddErro(TnUtilNFSE::GetDescricaoSituacaoLote(situacao.toInt()));
    } else if (situacao == QStringLiteral("3")) {
      if (resp.Erros.isEmpty()) resp.AddErro(Vdconsts::text("ZuliSNfseAbaseVerErrosNoSite", PaginaLogin(req.CfgNfse)));
    } else {
      // Processed: the batch answer holds no NFS-e, each RPS is asked for on its own.
      resp.XML.clear();
      resp.Erros.clear();
      for (int n = req.NumeroNSInicio; n <= req.NumeroNSFim; ++n) ConsultarRps(req, n, resp);
    }
    return resp;
  }

 private:
  static void ConsultarRps(const TnConsultadorNfseRequest& req, int numero, TnConsultadorNfseResponse& resp) {
    const QString consulta = kDeclaracaoUtf8 + "<ConsultarNfseRpsEnvio xmlns=\"" + kEsquema +
                             "\"><IdentificacaoRps><Numero>" + QString::number(numero) + "</Numero><Serie>" +
                             Esc(req.SerieRPSOriginal) + "</Serie><Tipo>1</Tipo></IdentificacaoRps>" +
                             Prestador(req.CnpjEscrit, req.InscrMunicEscrit) + "</ConsultarNfseRpsEnvio>";
    DescritorTroca d = Descritor("ConsultaNfseRps", "Consultar_rps_");
    d.elementoResposta = QStringLiteral("ConsultaNfseRpsResult");
    const ResultadoTroca r = Trocar(d, req.CfgNfse, Envelope("ConsultaNfseRps", Nutilxml::LimparNoVazioTexto(consulta)),
                                    req.PastaLogs, QString::number(numero));
    resp.XML += r.conteudo + QStringLiteral("\r\n\r\n");
    // Every RPS keeps its messages: one answer's do not hide another's.
    resp.Erros << Mensagens(r.raiz());
    resp.NfseGeradas << LerResumos(r.raiz(), MapaAbrasf10());
  }
  // The provider's site, where the processing errors are shown; each environment's may be configured.
  static QString PaginaLogin(const TCfgNfse* cfg) {
    const bool teste = Homologacao(cfg);
    const QString configurada = cfg->ExtrairURLDaCfgNfse(teste ? "UrlLoginHomologacao" : "UrlLogin");
    if (!configurada.isEmpty()) return configurada;
    return teste ? QStringLiteral("https://homologacao.abase.com.br/nfse")
                 : QStringLiteral("https://www.abase.com.br/nfse");
  }
};

class TnCanceladorNfseAbase : public TnCanceladorNfseAbrasf10 {
  bool Assina() const override { return true; }
  QString Envelope(const TnCanceladorNfseRequest& req, const QString& cert) const override {
    const QString pedido = PedidoCancelamento(req, req.CodigoMunicipioNota, {.xmlns = kEsquema});
    return kit::Envelope("CancelaNfse", AssinarPedido(kDeclaracaoUtf8 + pedido, cert));
  }
  DescritorTroca Cancelamento(const TCfgNfse*) const override {
    return Descritor("CancelaNfse", "Cancelar_nfse_", false);
  }
  // The city answers the cancelled NFS-e's number, and its time when it gives one.
  void LerCancelamento(const ResultadoTroca& r, TnCanceladorNfseResponse& resp) const override {
    resp.Sucesso = !Primeiro(r.raiz(), QStringLiteral("Numero")).isEmpty();
    if (resp.Sucesso) {
      const QString quando = Primeiro(r.raiz(), QStringLiteral("DataHoraCancelamento"));
      resp.DataCancelamento = quando.isEmpty() ? Nutil::Now() : TnXmlConversores::DateAbrasf(quando);
    }
    resp.Erros = Mensagens(r.raiz());
  }
};

namespace {
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteAbase>("TnGeradorLoteAbase");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteAbase>("TnTransmitidorLoteAbase");
const auto r3 = Registrar<FabricaConsultadorNfse, TnConsultadorNfseAbase>("TnConsultadorNfseAbase");
const auto r4 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseAbase>("TnCanceladorNfseAbase");
}  // namespace

}  // namespace zuli::nfse::kit
