#include "ZuliWsdlServicoGenerico.h"

#include <platform/soap.h>

using namespace platform;

TWsdlServicoGenerico::TWsdlServicoGenerico(QString url, QString soapAction, QString templateEnvio,
                                           QString elementoResposta, QString descricao, QString certificado,
                                           QString pastaLog, bool mostrarExceptionPadrao)
    : TWsdlServico(std::move(url), std::move(descricao), std::move(pastaLog), mostrarExceptionPadrao),
      FSoapAction(std::move(soapAction)),
      FTemplate(std::move(templateEnvio)),
      FElementoResposta(std::move(elementoResposta)) {
  FCertificado = std::move(certificado);
}

QString TWsdlServicoGenerico::MontarMensagem(const QString& xml) const {
  QString mensagem = xml;
  if (!FTemplate.trimmed().isEmpty()) {
    static const QString marca = QStringLiteral("{{template}}");
    // Inside a template the request's own XML declaration would make it
    // malformed, unless the template holds it as CDATA text, where only the
    // section's end marker must be split.
    QString pedido = xml.trimmed();
    if (FTemplate.contains(QStringLiteral("<![CDATA[") + marca + QStringLiteral("]]>"))) {
      pedido.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    } else if (pedido.startsWith(QLatin1String("<?xml"))) {
      const qsizetype fim = pedido.indexOf(QLatin1String("?>"));
      if (fim >= 0) pedido = pedido.mid(fim + 2).trimmed();
    }
    mensagem = FTemplate;
    const qsizetype i = mensagem.indexOf(marca);
    if (i >= 0) mensagem.replace(i, marca.size(), pedido);
  }
  if (!mensagem.contains(QStringLiteral(":Envelope>"))) mensagem = TnUtilNFSE::EnveloparParaSoapPadrao(mensagem);
  return mensagem;
}

bool TWsdlServicoGenerico::VincularCertificado() const {
  // A scheme typed in capitals is still TLS, and needs the certificate.
  return !FIgnorarVincularCertificado && FUrl.contains(QStringLiteral("https:"), Qt::CaseInsensitive);
}

QString TWsdlServicoGenerico::Chamar(const QString& xml) {
  const QString mensagem = MontarMensagem(xml);
  // A certificate chosen for this call alone is not kept.
  const QString guardado = FCertificado;
  if (!VincularCertificado())
    FCertificado.clear();
  else if (FCertificado.isEmpty())
    FCertificado = TnUtilNFSE::PegarCertificado();
  QString resposta;
  try {
    resposta = Postar(mensagem, FSoapAction, VersaoDoEnvelope(mensagem));
  } catch (...) {
    FCertificado = guardado;
    throw;
  }
  FCertificado = guardado;
  if (FIgnorarDesenveloparSoapRetorno || FElementoResposta.trimmed().isEmpty()) return resposta;
  return TnSoapUtils::Desenvelopar(resposta, FElementoResposta);
}
