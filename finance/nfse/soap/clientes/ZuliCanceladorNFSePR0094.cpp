#include "ZuliCanceladorNFSePR0094.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/xml.h>
#include <platform/files.h>

#include <QDir>

#include "ZuliNFSeFactory.h"
#include "ZuliNfseKitXml.h"
#include "ZuliWebServicePR0094.h"

using namespace platform;

namespace zuli::nfse::soap {

namespace {

using namespace zuli::nfse::kit;

QString E(const char* nome, const QString& valor) { return ElementoEsc(QLatin1String(nome), valor.trimmed()); }

XmlNode Primeiro(const XmlNode& no) {
  const QList<XmlNode> f = no.isNull() ? QList<XmlNode>() : no.ChildElements();
  return f.isEmpty() ? XmlNode() : f.first();
}

}  // namespace

void TCanceladorNFSePR0094::CarregarCfgNfse() {
  TZuliCancelarNfseAbrasfGenerico::CarregarCfgNfse();
  if (FSoapActionCancelamento.trimmed().isEmpty())
    FSoapActionCancelamento = NsOperacoesCuritiba() + QStringLiteral("CancelarNfse");
  const QString codigo = TnUtilNFSE::VarNfse(QStringLiteral("CodigoCancelamento"), FCodigoEscrit).trimmed();
  if (!codigo.isEmpty()) FCodigoCancelamento = codigo;
}

void TCanceladorNFSePR0094::Configurar(const QString& url, const QString& soapAction) {
  FURLCancelamento = url;
  FSoapActionCancelamento = soapAction;
}

QString TCanceladorNFSePR0094::MontarRequisicao(const TNFSeGerada& nfse) {
  if (nfse.numeroNfse.trimmed().isEmpty()) throw ENumeroNFSe(QStringLiteral("No Value."));
  // The declarations the element has in the sent message: the envelope's
  // (soap, e, xd) and CancelarNfseEnvio's (the Curitiba default, xsi).
  const QString bloco = QStringLiteral(
                            " xmlns:soap=\"%1\" xmlns:e=\"%2\" xmlns:xd=\"%3\" xmlns=\"%4\" xmlns:xsi=\"%5\""
                            " xsi:schemaLocation=\"%4\"")
                            .arg(kSoap12, NsOperacoesCuritiba(), kDsig, NsCuritiba(), kXsi);
  QString pedido =
      QStringLiteral("<Pedido") + bloco + QStringLiteral("><InfPedidoCancelamento id=\"c1\"><IdentificacaoNfse>") +
      E("Numero", nfse.numeroNfse) + E("Cnpj", nfse.cnpjPrestador) + E("InscricaoMunicipal", nfse.inscricaoMunicipal) +
      E("CodigoMunicipio", nfse.codigoMunicipio) + QStringLiteral("</IdentificacaoNfse>") +
      E("CodigoCancelamento", FCodigoCancelamento) + QStringLiteral("</InfPedidoCancelamento></Pedido>");
  TnUtilNFSE::AssinarTagXML(pedido, QStringLiteral("InfPedidoCancelamento"), PegarCertificado());
  // The signature was computed in that scope; the block itself goes.
  const qsizetype fim = pedido.indexOf(u'>');
  pedido.replace(0, fim + 1, QStringLiteral("<Pedido>"));
  return EnvelopeSoap({.antes = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
                       .prefixo = QStringLiteral("soap"),
                       .soap = kSoap12,
                       .ns = {{QStringLiteral("e"), NsOperacoesCuritiba()}, {QStringLiteral("xd"), kDsig}}},
                      QStringLiteral("<e:CancelarNfse><CancelarNfseEnvio xmlns=\"%1\" xmlns:xsi=\"%2\" "
                                     "xsi:schemaLocation=\"%1\">%3</CancelarNfseEnvio></e:CancelarNfse>")
                          .arg(NsCuritiba(), kXsi, pedido));
}

TRetornoWS TCanceladorNFSePR0094::MontarRetornoWSCancelarNFSe(const QString& xml) const {
  TRetornoWS r;
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(xml);
  } catch (const Error&) {
    r.mensagem = QStringLiteral("Erro desconhecido");
    return r;
  }
  const XmlNode resultado = Primeiro(Primeiro(Primeiro(doc.DocumentElement())));
  const XmlNode confirmacao =
      resultado.FindChild(QStringLiteral("Cancelamento")).FindChild(QStringLiteral("Confirmacao"));
  if (!confirmacao.isNull() && !confirmacao.ChildElements().isEmpty()) {
    const XmlNode data = TnUtilNFSE::PegarNodePorNome(confirmacao, QStringLiteral("DataHoraCancelamento"));
    try {
      r.dataCancelamento = TnUtilNFSE::DateTimeXMLToDateTime(data.Text());
    } catch (const Error&) {
    }
    r.sucesso = true;
    return r;
  }
  const XmlNode primeira = Primeiro(resultado.FindChild(QStringLiteral("ListaMensagemRetorno")));
  const QString mensagem = primeira.FindChild(QStringLiteral("Mensagem")).Text().trimmed();
  r.mensagem = mensagem.isEmpty() ? QStringLiteral("Erro desconhecido") : mensagem;
  return r;
}

TRetornoWS TCanceladorNFSePR0094::Cancelar(const TNFSeGerada& nfse) {
  FNFSeGerada = nfse;
  const QString envelope = MontarRequisicao(nfse);
  const QString url = FURLCancelamento.trimmed();
  if (url.isEmpty()) throw Error(Vdconsts::text("ZuliSPortaSemEndereco", QStringLiteral("URLCancelamento")));
  QDir().mkpath(FPathLog);
  const QString descricao = QStringLiteral("CancelarNFSe_") + ParteNomeArquivo(nfse.numeroNfse.trimmed());
  QString certificado = PegarCertificado();
  const QString resposta =
      TnUtilNFSE::EnviarMensagemSoap(envelope, url, FSoapActionCancelamento, FPathLog, descricao, certificado);
  TRetornoWS r = MontarRetornoWSCancelarNFSe(resposta);
  if (r.sucesso) FNFSeGerada.dataCancelamento = TnUtilNFSE::DateTimeToDateTimeXML(r.dataCancelamento);
  r.arquivo = Nutilarquivo::JuntarCaminho(FPathLog, descricao + QStringLiteral("_response.xml"));
  return r;
}

namespace {

const ObjetoNfseRegistrar cancelador(QStringLiteral("TCanceladorNFSePR0094"),
                                     FabricaChamadaCancelamento([](int codigoEscrit, const QString& pastaLog,
                                                                   TnXMLDocument* doc) {
                                       return NovoCancelador<TCanceladorNFSePR0094>(codigoEscrit, pastaLog, doc);
                                     }));

}  // namespace

}  // namespace zuli::nfse::soap
