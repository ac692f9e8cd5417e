/*
 * Posts an ABRASF document to the Goiânia service and returns the text of its result element. The
 * operation named by each subclass gives the body element, the action and the result: GerarNfse is
 * read from GerarNfseResult. The constructor does not set FNamespaceServico, so it must be filled
 * before Chamar.
 */
#include "ZuliWsdlGoianiaGO.h"
#include "ZuliNfseKitXml.h"

#include <platform/soap.h>

using namespace platform;

TWsdlServicoGoianiaGO::TWsdlServicoGoianiaGO(QString url, QString descricao, QString pastaLog,
                                             bool mostrarExceptionPadrao, QString certificado)
    : TWsdlServico(std::move(url), std::move(descricao), std::move(pastaLog), mostrarExceptionPadrao) {
  FCertificado = std::move(certificado);
}

QString TWsdlServicoGoianiaGO::ChamarOperacao(const QString& operacao, const QString& xml) {
  // A "]]>" of the document would close the section early: it is split over two.
  const QString cdata = QString(xml).replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
  // One arg call with all three values fills the marks in a single pass, so a "%1" inside the
  // document stays as it is.
  const QString corpo = QStringLiteral("<%1 xmlns=\"%2\"><ArquivoXML><![CDATA[%3]]></ArquivoXML></%1>")
                            .arg(operacao, zuli::nfse::kit::Esc(FNamespaceServico), cdata);
  // The action joins the two with no separator: a "/" between them has to come from the namespace.
  const QString resposta =
      Postar(TnUtilNFSE::EnveloparParaSoapPadrao(corpo), FNamespaceServico + operacao, SoapVersion::Soap11);
  return TnSoapUtils::Desenvelopar(resposta, operacao + QStringLiteral("Result"));
}
