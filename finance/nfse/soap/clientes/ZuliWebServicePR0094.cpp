#include "ZuliWebServicePR0094.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/soap.h>
#include <platform/xml.h>

#include <QDir>

#include "ZuliNFSeFactory.h"
#include "ZuliNfseKitXml.h"

using namespace platform;

namespace zuli::nfse::soap {

QString NsCuritiba() { return QStringLiteral("http://isscuritiba.curitiba.pr.gov.br/iss/nfse.xsd"); }
QString NsOperacoesCuritiba() { return QStringLiteral("http://www.e-governeapps2.com.br/"); }

namespace {

using zuli::nfse::kit::Esc;

// "dd/mm/yyyy hh:mm:ss"; a text that is no date stays as it came.
QString DataHora(const QString& texto) {
  try {
    const QDateTime d = TnUtilNFSE::DateTimeXMLToDateTime(texto.trimmed());
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
  } catch (const Error&) {
    return texto.trimmed();
  }
}

QString Filho(const XmlNode& no, int i) {
  const QList<XmlNode> f = no.ChildElements();
  return i < f.size() ? f[i].Text().trimmed() : QString();
}

XmlNode FilhoNo(const XmlNode& no, int i) {
  const QList<XmlNode> f = no.isNull() ? QList<XmlNode>() : no.ChildElements();
  return i < f.size() ? f[i] : XmlNode();
}

}  // namespace

QString TConsultadorLoteRPSEspecCuritibaPR::DescricaoValidacao(const QString& descricao) const {
  QString d = QStringLiteral("Validacao_") + descricao;
  if (Lote != 0) d += QStringLiteral("_Lote_") + QString::number(Lote);
  return d;
}

QString TConsultadorLoteRPSEspecCuritibaPR::MontarConsulta(const QString& operacao) const {
  return QStringLiteral(
             "<%1 xmlns=\"%2\"><%1Envio xmlns=\"%3\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
             "xsi:schemaLocation=\"%3\"><Prestador><Cnpj>%4</Cnpj><InscricaoMunicipal>%5</InscricaoMunicipal>"
             "</Prestador><Protocolo>%6</Protocolo></%1Envio></%1>")
      .arg(operacao, NsOperacoesCuritiba(), NsCuritiba(), Esc(CnpjPrestador), Esc(InscrMunicPrestador), Esc(Protocolo));
}

QString TConsultadorLoteRPSEspecCuritibaPR::Enviar(const QString& corpo, const QString& acao,
                                                   const QString& descricao) {
  QDir().mkpath(PathLog);
  return TnUtilNFSE::EnviarMensagemSoap(EnvelopeComCorpo(corpo, SoapVersion::Soap12), Url, acao, PathLog, descricao,
                                        CertSelecionado);
}

bool TConsultadorLoteRPSEspecCuritibaPR::Validar(const QString& corpo, const QString& descricao, TRetornoWS& r) {
  TnXMLDocument doc;
  doc.LoadFromXML(corpo);
  const QString envio = doc.DocumentElement().ChildElements().value(0).XML();
  const QString validacao = DescricaoValidacao(descricao);
  const QString pedido = QStringLiteral("<ValidarXml xmlns=\"%1\"><xml><![CDATA[%2]]></xml></ValidarXml>")
                             .arg(NsOperacoesCuritiba(), envio);
  const QString resposta = Enviar(pedido, SoapActionValidarXml, validacao);
  if (resposta.contains(QStringLiteral("O xml enviado é válido"))) return true;
  r.sucesso = false;
  r.mensagem = QStringLiteral("Ocorreram problemas ao ") + validacao;
  r.arquivo = PathLog + validacao + QStringLiteral("_response.xml");
  return false;
}

TLeitorLoteRPSCuritiba TConsultadorLoteRPSEspecCuritibaPR::Leitor() const {
  TLeitorLoteRPSCuritiba l;
  l.PathLog = PathLog;
  l.Lote = Lote;
  l.Path = Path;
  l.CodigoEscrit = CodigoEscrit;
  return l;
}

TRetornoWS TConsultadorLoteRPSEspecCuritibaPR::ConsultarLote() {
  TRetornoWS r;
  const QString descricao = QStringLiteral("Consultar o Lote RPS ") + QString::number(Lote);
  const QString corpo = MontarConsulta(QStringLiteral("ConsultarLoteRps"));
  if (!Validar(corpo, descricao, r)) return r;
  return Leitor().MontarRetornoWSConsultaLote(Enviar(corpo, SoapAction, descricao));
}

void TConsultadorLoteRPSEspecCuritibaPR::Consultar(TRetornoWS& retorno) {
  if (SoapActionSituacao.trimmed().isEmpty()) {
    retorno = ConsultarLote();
    return;
  }
  const QString descricao = QStringLiteral("Consultar Situação do Lote RPS ") + QString::number(Lote);
  const QString corpo = MontarConsulta(QStringLiteral("ConsultarSituacaoLoteRps"));
  if (!Validar(corpo, descricao, retorno)) return;
  retorno = Leitor().MontarRetornoWSSituacao(Enviar(corpo, SoapActionSituacao, descricao));
  if (!retorno.sucesso) return;
  if (retorno.situacaoLote == 3 || retorno.situacaoLote == 4) {
    retorno = ConsultarLote();
    return;
  }
  // Not yet processed (or not received): nothing to read yet.
  retorno.sucesso = false;
}

void TLeitorLoteRPSCuritiba::LerNfse(const XmlNode& inf, TNFSeGerada& nfse) {
  nfse.status = QStringLiteral("1");
  nfse.numeroNfse = Filho(inf, 0);
  nfse.codigoVerificacao = Filho(inf, 1);
  nfse.dataEmissao = DataHora(Filho(inf, 2));
  const XmlNode rps = FilhoNo(inf, 3);
  nfse.numeroRps = Filho(rps, 0);
  nfse.serieRps = Filho(rps, 1);
}

void TConsultadorLoteRPSSC0126::LerNfse(const XmlNode& inf, TNFSeGerada& nfse) {
  nfse.status = QStringLiteral("1");
  nfse.numeroNfse = Filho(inf, 0);
  nfse.codigoVerificacao = Filho(inf, 2);
  nfse.dataEmissao = DataHora(Filho(inf, 3));
  const XmlNode rps = FilhoNo(inf, 4);
  nfse.numeroRps = Filho(rps, 0);
  nfse.serieRps = Filho(rps, 1);
}

void TConsultadorLoteRPSPronimVersao2::LerNfse(const XmlNode& inf, TNFSeGerada& nfse) {
  nfse.status = QStringLiteral("1");
  nfse.numeroNfse = TextoPrimeiro(inf, QStringLiteral("Numero"));
  nfse.codigoVerificacao = TextoPrimeiro(inf, QStringLiteral("CodigoVerificacao"));
  nfse.dataEmissao = DataHora(TextoPrimeiro(inf, QStringLiteral("DataEmissao")));
  const XmlNode rps = FilhoNo(
      FilhoNo(FilhoNo(TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("DeclaracaoPrestacaoServico")), 0), 0), 0);
  if (rps.isNull()) return;
  nfse.numeroRps = TextoPrimeiro(rps, QStringLiteral("Numero"));
  nfse.serieRps = TextoPrimeiro(rps, QStringLiteral("Serie"));
}

void TConsultadorLoteRPSAracajuSE::LerNfse(const XmlNode& inf, TNFSeGerada& nfse) {
  nfse.status = QStringLiteral("1");
  nfse.numeroNfse = TextoPrimeiro(inf, QStringLiteral("Numero"));
  nfse.codigoVerificacao = TextoPrimeiro(inf, QStringLiteral("CodigoVerificacao"));
  nfse.dataEmissao = DataHora(TextoPrimeiro(inf, QStringLiteral("DataEmissao")));
  const XmlNode rps = TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("IdentificacaoRps"));
  if (rps.isNull()) return;
  nfse.numeroRps = TextoPrimeiro(rps, QStringLiteral("Numero"));
  nfse.serieRps = TextoPrimeiro(rps, QStringLiteral("Serie"));
}

namespace {

const ObjetoNfseRegistrar consultorCuritiba(QStringLiteral("TConsultadorLoteRPSEspecCuritibaPR"),
                                            FabricaConsultorCuritiba([] {
                                              return std::unique_ptr<TnConsultorLoteCuritiba>(
                                                  std::make_unique<TConsultadorLoteRPSEspecCuritibaPR>());
                                            }));

}  // namespace

}  // namespace zuli::nfse::soap
