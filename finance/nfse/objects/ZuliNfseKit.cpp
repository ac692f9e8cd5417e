#include "ZuliNfseKit.h"

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/soap.h>

#include <QDateTime>

#include "ZuliNfsePadraoAbrasf.h"

using namespace platform;

namespace zuli::nfse::kit {

QString AplicarTrocas(QString texto, const TabelaTrocas& tabela) {
  for (const Troca& t : tabela) {
    const Qt::CaseSensitivity caixa = t.semCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (!t.soPrimeira) {
      texto.replace(t.de, t.para, caixa);
      continue;
    }
    const qsizetype i = texto.indexOf(t.de, 0, caixa);
    if (i >= 0) texto.replace(i, t.de.size(), t.para);
  }
  return texto;
}

// ---- one exchange ------------------------------------------------------------

ResultadoTroca Trocar(const DescritorTroca& d, const TCfgNfse* cfg, const QString& envelope, const QString& pastaLog,
                      const QString& numero, const QString& certificado) {
  if (!cfg) throw Error(Vdconsts::text("ZuliSNfseKitSemConfiguracao"));
  TnEnviarMensagemSoapRequest p;
  p.Init();
  p.Url = cfg->ExtrairURLDaCfgNfse(d.chaveUrl, d.obrigatoria);
  if (d.semWsdl && p.Url.endsWith(QStringLiteral("?wsdl"), Qt::CaseInsensitive)) p.Url.chop(5);
  if (d.exigeHttps && !p.Url.startsWith(QStringLiteral("https:"), Qt::CaseInsensitive))
    throw Error(Vdconsts::text("ZuliSNfseKitSemHttps", d.chaveUrl, p.Url));
  p.Mensagem = envelope;
  p.SoapAction = d.acao;
  p.PastaLog = pastaLog;
  p.NomeArquivoLog = d.prefixoLog + numero;
  p.Soap12 = d.soap12;
  if (d.certificadoNaConexao) p.Certificado = certificado;
  ResultadoTroca r;
  r.logResposta = pastaLog.isEmpty() ? p.NomeArquivoLog + QStringLiteral("_response.xml")
                                     : Nutilarquivo::JuntarCaminho(pastaLog, p.NomeArquivoLog + "_response.xml");
  r.doc = std::make_unique<TnXMLDocument>();
  try {
    r.resposta = EnviarMensagemSoapClass().Exec(p).Resposta;
  } catch (const EHttp& e) {
    if (d.falhaNaResposta && dynamic_cast<const ESoapFault*>(&e) && !e.corpo().isEmpty()) {
      r.resposta = QString::fromUtf8(e.corpo());
      r.falha = true;
      return r;
    }
    // A fault or an error status came with a body, which the answer's log keeps.
    if (e.corpo().isEmpty()) throw;
    throw EHttp(Vdconsts::text("ZuliSNfseKitFalhaServico", e.mensagem(), r.logResposta), e.status(), e.corpo());
  }
  try {
    r.conteudo = d.recortar                     ? d.recortar(r.resposta)
                 : d.elementoResposta.isEmpty() ? r.resposta
                                                : TnSoapUtils::Desenvelopar(r.resposta, d.elementoResposta);
    if (r.conteudo.trimmed().isEmpty()) throw Error(Vdconsts::text("ZuliSNfseKitSemElemento", d.elementoResposta));
    r.doc->LoadFromXML(r.conteudo);
  } catch (const Error& e) {
    throw Error(Vdconsts::text("ZuliSNfseKitRespostaIlegivel", r.logResposta, e.mensagem()));
  }
  return r;
}

ResultadoJson TrocarJson(const TrocaJson& t) {
  if (!t.url.startsWith(QStringLiteral("https:"), Qt::CaseInsensitive))
    throw Error(Vdconsts::text("ZuliSNfseKitJsonSemHttps", t.url));
  const QString pasta = PastaOuTemp(t.pastaLog);
  ResultadoJson r;
  r.logResposta = Nutilarquivo::JuntarCaminho(pasta, t.nomeLog + "_response.json");
  HttpRequest pedido;
  pedido.metodo = t.corpo.isEmpty() ? QStringLiteral("GET") : QStringLiteral("POST");
  pedido.url = t.url;
  pedido.corpo = t.corpo.toUtf8();
  if (!t.corpo.isEmpty()) pedido.AddHeader("Content-Type", "application/json; charset=utf-8");
  for (const auto& c : t.cabecalhos) pedido.AddHeader(c.first, c.second);
  ExchangeLog::Gravar(Nutilarquivo::JuntarCaminho(pasta, t.nomeLog + "_request.json"), t.corpo);
  try {
    r.resposta = QString::fromUtf8(HttpClient().send(pedido).corpo);
  } catch (const EHttp& e) {
    ExchangeLog::Gravar(r.logResposta, QString::fromUtf8(e.corpo()));
    throw EHttp(Vdconsts::text("ZuliSNfseKitFalhaServico", e.mensagem(), r.logResposta), e.status(), e.corpo());
  }
  ExchangeLog::Gravar(r.logResposta, r.resposta);
  return r;
}

Json LerJson(const ResultadoJson& r) {
  try {
    return TnUtilJson::Parse(r.resposta);
  } catch (const Error& e) {
    throw Error(Vdconsts::text("ZuliSNfseKitRespostaIlegivel", r.logResposta, e.mensagem()));
  }
}

QString Certificado(const QString& doPedido, QString* escolhido) {
  if (!doPedido.isEmpty()) return doPedido;
  const QString c = TnUtilNFSE::PegarCertificado();
  if (escolhido) *escolhido = c;
  return c;
}

QString Chave(const TCfgNfse* cfg, const QString& chave) {
  if (!cfg) throw Error(Vdconsts::text("ZuliSNfseKitSemConfiguracao"));
  return cfg->ExtrairURLDaCfgNfse(chave, true);
}

TnNfseResumo EmitidaAgora(const TnTransmitidorLoteRequest& req, const QString& numero) {
  TnNfseResumo r;
  r.NfseNumero = numero;
  r.NumeroNS = req.NumeroNsInicial;
  r.SerieNS = req.Serie;
  r.DataEmissao = Nutil::Now();
  return r;
}

QString PastaOuTemp(const QString& pasta) { return pasta.isEmpty() ? Nutil::PegarDirTemp() : pasta; }

bool Homologacao(const TCfgNfse* cfg) { return cfg && cfg->tipoAmbiente.trimmed() == QStringLiteral("2"); }

// ---- answers ------------------------------------------------------------------

namespace conversores {
void Numero(TnNfseResumo& r, const QString& t) { r.NfseNumero = t; }
void NumeroRps(TnNfseResumo& r, const QString& t) {
  bool ok = false;
  r.NumeroNS = t.trimmed().toInt(&ok);
  if (!ok) throw Error(Vdconsts::text("ZuliSNfseKitRpsInvalido", t));
}
void Serie(TnNfseResumo& r, const QString& t) { r.SerieNS = t; }
void CodigoVerificacao(TnNfseResumo& r, const QString& t) { r.CodigoVerif = t; }
void DataEmissao(TnNfseResumo& r, const QString& t) {
  r.DataEmissao =
      QDateTime(TnXmlConversores::DateComMascara(QStringLiteral("yyyy-mm-dd"), QStringLiteral("-"), t), QTime(0, 0));
}
}  // namespace conversores

const MapaResumo& MapaAbrasf10() {
  static const MapaResumo mapa{
      {{"Numero"}, conversores::Numero},
      {{"IdentificacaoRps", "Numero"}, conversores::NumeroRps},
      {{"Serie"}, conversores::Serie},
      {{"CodigoVerificacao"}, conversores::CodigoVerificacao},
      {{"DataEmissao"}, conversores::DataEmissao},
  };
  return mapa;
}

TnNfseResumoArray LerResumos(const XmlNode& raiz, const MapaResumo& mapa, const QString& serie) {
  TnNfseResumoArray r;
  if (raiz.isNull()) return r;
  for (const XmlNode& nfse :
       TnXmlUtils::SelectNodes(raiz, QStringLiteral("descendant-or-self::*[local-name()='Nfse']"))) {
    TnNfseResumo resumo;
    for (const CampoResumo& c : mapa) {
      QString caminho = QStringLiteral(".");
      for (const QString& nome : c.caminho) caminho += QStringLiteral("//*[local-name()='%1']").arg(nome);
      c.gravar(resumo, TnXmlUtils::GetText(nfse, caminho));
    }
    if (!serie.isEmpty()) resumo.SerieNS = serie;
    r << resumo;
  }
  return r;
}

QStringList Mensagens(const XmlNode& raiz) {
  return LeitorMensagensRetornoGenerico().Exec(raiz, QStringLiteral("MensagemRetorno"));
}

QString Primeiro(const XmlNode& raiz, const QString& nome) {
  return TnXmlUtils::GetText(raiz, QStringLiteral("descendant-or-self::*[local-name()='%1']").arg(nome));
}

QStringList Todos(const XmlNode& raiz, const QString& nome) {
  QStringList r;
  for (const XmlNode& e :
       TnXmlUtils::SelectNodes(raiz, QStringLiteral("descendant-or-self::*[local-name()='%1']").arg(nome)))
    r << e.Text();
  return r;
}

QStringList ReescreverMensagens(QStringList mensagens, const QList<ReescritaMensagem>& tabela) {
  for (QString& m : mensagens)
    for (const ReescritaMensagem& r : tabela)
      if (m.contains(r.contem)) {
        m = r.vira;
        break;
      }
  return mensagens;
}

// ---- the ABRASF 1.00 family -----------------------------------------------------

TnGeradorLoteResponse TnGeradorLoteAbrasf10::Exec(const TnGeradorLoteRequest& req) {
  TnGeradorLoteResponse resp;
  resp.Init();
  PrepararLinhas(req);
  auto doc = Documento(req);
  const TnMapperRps& m = MapperRps(req);
  const auto infs =
      TnXmlUtils::SelectNodes(doc->DocumentElement(), QStringLiteral("//*[local-name()='%1']").arg(ElementoRps()));
  if (!infs.isEmpty()) {
    req.CdsRps->first();
    for (const XmlNode& inf : infs) {
      AjustarRps(inf, m);
      ValidarRps(m, resp);
      req.CdsRps->next();
    }
  }
  Nutilxml::LimparNoVazio(doc->DocumentElement(), ZeroEhVazio());
  AjustarDocumento(doc->DocumentElement(), req);
  // The declaration alone names the encoding: no value is ever rewritten for it.
  doc->Encoding = QStringLiteral("UTF-8");
  resp.LoteGerado = AplicarTrocas(doc->XML(true), Trocas(req));
  Finalizar(resp.LoteGerado, req, resp);
  return resp;
}

std::unique_ptr<TnXMLDocument> TnGeradorLoteAbrasf10::Documento(const TnGeradorLoteRequest& req) const {
  return GeradorXmlDocPadraoAbrasf().GerarLote(req);
}

QString AssinarRpsELote(QString lote, int qtde, const QString& certificado, const QString& localLote) {
  return AssinarRpsELote(lote, qtde, certificado, localLote, QStringLiteral("InfRps"), QString());
}

QString AssinarRpsELote(QString lote, int qtde, const QString& certificado, const QString& localLote,
                        const QString& elementoRps, const QString& transforms) {
  for (int i = 1; i <= qtde; ++i)
    lote = TnUtilNFSE::AssinarXml2(
        lote, QStringLiteral("XPath:(//*[local-name()=\"%1\"])[%2]").arg(elementoRps).arg(i), certificado,
        QStringLiteral("XPath:(//*[local-name()=\"ListaRps\"]/*[local-name()=\"Rps\"])[%1]").arg(i), transforms);
  return TnUtilNFSE::AssinarXml2(lote, QStringLiteral("LoteRps"), certificado, localLote, transforms);
}

TnTransmitidorLoteResponse TnTransmitidorLoteAbrasf10::Exec(const TnTransmitidorLoteRequest& req) {
  TnTransmitidorLoteResponse resp;
  QString certificado;
  QString lote = req.Lote;
  if (Assina()) {
    certificado = Certificado(req.Certificado, &resp.CertificadoUtilizado);
    lote = Assinar(lote, req, certificado);
  }
  const ResultadoTroca r = Trocar(Envio(req.CfgNfse), req.CfgNfse, Envelope(lote, req), req.PastaLog,
                                  QString::number(req.NumeroLote), certificado);
  resp.Conteudo = ConteudoInteiro() ? r.resposta : r.conteudo;
  LerResposta(r, req, resp);
  return resp;
}

void TnTransmitidorLoteAbrasf10::LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest&,
                                             TnTransmitidorLoteResponse& resp) const {
  resp.Erros = Mensagens(r.raiz());
  resp.Protocolo = Primeiro(r.raiz(), QStringLiteral("Protocolo"));
}

TnConsultadorNfseResponse TnConsultadorNfseAbrasf10::Exec(const TnConsultadorNfseRequest& req) {
  TnConsultadorNfseResponse resp;
  resp.Init();
  QString certificado;
  if (Assina()) certificado = kit::Certificado(req.Certificado.isEmpty() ? Certificado : req.Certificado);
  const QString numero = QString::number(req.NumeroLoteRPS);
  const auto xmlDe = [this](const ResultadoTroca& r) {
    return AplicarTrocas(XmlEhRespostaInteira() ? r.resposta : r.conteudo, TrocasResposta());
  };
  const QString situacao = EnvelopeSituacao(req, certificado);
  if (!situacao.isEmpty()) {
    const ResultadoTroca r = Trocar(Situacao(req.CfgNfse), req.CfgNfse, situacao, req.PastaLogs, numero);
    resp.XML = xmlDe(r);
    resp.Erros = Mensagens(r.raiz());
    if (!SeguirSituacao(Primeiro(r.raiz(), QStringLiteral("Situacao")), resp)) return resp;
  }
  const ResultadoTroca r =
      Trocar(Lote(req.CfgNfse), req.CfgNfse, EnvelopeLote(req, certificado), req.PastaLogs, numero);
  resp.XML = XmlEhRespostaInteira() ? resp.XML + xmlDe(r) : xmlDe(r);
  TnXMLDocument doc;
  doc.LoadFromXML(AplicarTrocas(r.conteudo, TrocasResposta()));
  resp.Erros = Mensagens(doc.DocumentElement());
  resp.NfseGeradas = LerResumos(doc.DocumentElement(), Mapa(), Serie(req));
  return resp;
}

TnCanceladorNfseResponse TnCanceladorNfseAbrasf10::Exec(const TnCanceladorNfseRequest& req) {
  TnCanceladorNfseResponse resp;
  resp.Init();
  QString certificado;
  if (Assina()) certificado = Certificado(req.Certificado, &resp.CertificadoUtilizado);
  const ResultadoTroca r = Trocar(Cancelamento(req.CfgNfse), req.CfgNfse, Envelope(req, certificado), req.PastaLogs,
                                  req.NfseResumo.NfseNumero);
  resp.Conteudo = r.resposta;
  LerCancelamento(r, resp);
  return resp;
}

void TnCanceladorNfseAbrasf10::LerCancelamento(const ResultadoTroca& r, TnCanceladorNfseResponse& resp) const {
  resp.Sucesso = Confirmou(r.raiz());
  if (resp.Sucesso) resp.DataCancelamento = Nutil::Now();
  resp.Erros = Mensagens(r.raiz());
}

bool TnCanceladorNfseAbrasf10::Confirmou(const XmlNode& raiz) const {
  return !TnXmlUtils::SelectNodes(raiz, QStringLiteral("descendant-or-self::*[local-name()='Confirmacao']")).isEmpty();
}

}  // namespace zuli::nfse::kit
