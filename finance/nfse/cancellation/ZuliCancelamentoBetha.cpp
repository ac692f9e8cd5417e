// Betha's cancellation routines: version 1 (2) posts its own SOAP 1.1
// envelope with the request signed from its template and marks each
// complement at once; version 2 (82) signs a plain ABRASF 2.02 request and
// goes through the shared loop, which writes back at the end.
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/soap.h>

#include <QDir>

#include "ZuliCancelamentoLegado.h"
#include "ZuliCancelarNfseAbrasfGenerico.h"

using namespace platform;
using namespace zuli::cancelamento;
using zuli::nfse::ObjetoNfseRegistrar;
using zuli::nfse::kit::Esc;

namespace {

// Version 1 writes an element only when its value is not blank.
QString SeHouver(const char* nome, const QString& valor) {
  // Blank is judged on the trimmed text, but the value is written as it came: "   " gives no
  // element, while " 12 " keeps its spaces.
  if (valor.trimmed().isEmpty()) return QString();
  // The two-argument form of arg fills both markers in one pass, so a "%1" inside the value is not
  // replaced in turn. The first marker is used twice, for the opening and the closing tag.
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), Esc(valor));
}

}  // namespace

namespace zuli::cancelamento {

// Builds the request with an unfilled signature block: digest, signature value and certificate
// hold {preencher} until the signer works on it. The Reference URI "#canc1" must match the Id of
// InfPedidoCancelamento, or the signature would point at nothing. The invoice's values are
// appended after the arg call, so percent signs in them are not taken for markers.
QString PedidoBetha1(const QString& xmlNs, const TnNFSe& e) {
  return QStringLiteral(
             "<e:CancelarNfseEnvio xmlns:e=\"%1\" ><Pedido><InfPedidoCancelamento Id=\"canc1\">"
             "<IdentificacaoNfse>")
             .arg(Esc(xmlNs)) +
         SeHouver("Numero", e.numeroNfse) + SeHouver("Cnpj", e.cnpjPrestador) +
         SeHouver("InscricaoMunicipal", e.inscricaoMunicipal) + SeHouver("CodigoMunicipio", e.codigoMunicipio) +
         QStringLiteral(
             "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
             "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
             "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
             "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
             "<Reference URI=\"#canc1\"><Transforms>"
             "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
             "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
             "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
             "<DigestValue>{preencher}</DigestValue></Reference></SignedInfo>"
             "<SignatureValue>{preencher}</SignatureValue><KeyInfo><X509Data>"
             "<X509Certificate>{preencher}</X509Certificate></X509Data></KeyInfo></Signature>"
             "</Pedido></e:CancelarNfseEnvio>");
}

// Signs the Pedido on its own, with the namespace declared on it, and wraps it afterwards. Unlike
// version 1, the elements are written even when their value is empty, and values are trimmed.
QString PedidoBetha2(const TNFSeGerada& n, const QString& certificado) {
  const QString ns = zuli::nfse::NsAbrasf2;
  const auto el = [](const char* nome, const QString& v) {
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), Esc(v.trimmed()));
  };
  QString pedido = QStringLiteral("<Pedido xmlns=\"%1\"><InfPedidoCancelamento Id=\"1\"><IdentificacaoNfse>").arg(ns) +
                   el("Numero", n.numeroNfse) + QStringLiteral("<CpfCnpj>") + el("Cnpj", n.cnpjPrestador) +
                   QStringLiteral("</CpfCnpj>") + el("InscricaoMunicipal", n.inscricaoMunicipal) +
                   el("CodigoMunicipio", n.codigoMunicipio) +
                   QStringLiteral(
                       "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
                       "</Pedido>");
  // The signature goes into pedido itself, so the text must be complete before this call; what
  // follows may change the wrapping but not the namespace or content of the signed element.
  TnUtilNFSE::AssinarTagXML(pedido, QStringLiteral("InfPedidoCancelamento"), certificado,
                            QStringLiteral("TransformEnvelopedSignature;TransformC14N"));
  // The wrapper declares the namespace the signed element was canonised in.
  pedido.replace(pedido.indexOf(QStringLiteral("<Pedido xmlns=")),
                 QStringLiteral("<Pedido xmlns=\"%1\">").arg(ns).size(), QStringLiteral("<Pedido>"));
  // The namespace taken off Pedido is declared here again, so Pedido and its children inherit the
  // same one. Both values go in by a single arg call, which leaves percent signs in the signed
  // text alone.
  return QStringLiteral("<CancelarNfseEnvio xmlns=\"%1\">%2</CancelarNfseEnvio>").arg(ns, pedido);
}

}  // namespace zuli::cancelamento

namespace {

// These come on top of the first post, so i runs from 0 to 3 and a request is sent at most four
// times.
const int kTentativasExtras = 3;

// Posts the envelope; a blank answer is asked again up to three more times.
// Empty when no answer came. A fault raises ESoapFault.
QString UsarWebService(const QString& mensagem, const QString& url, const QString& pasta, const QString& descricao) {
  const QString envelope = zuli::nfse::kit::EnvelopeSoap(
      {.ns = {{QStringLiteral("xd"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#")}}}, mensagem);
  for (int i = 0; i <= kTentativasExtras; ++i) {
    QString resposta;
    try {
      resposta = TnUtilNFSE::EnviarMensagemSoap2(envelope, url, QString(), pasta, descricao);
    } catch (const ESoapFault&) {
      throw;
    } catch (const EHttp&) {
      // A transport error ends the attempts at once; the loop repeats for blank answers and not
      // for failed connections. The caller sees the same empty result in both cases.
      return QString();
    }
    if (!resposta.trimmed().isEmpty()) return resposta;
  }
  return QString();
}

// Sends the invoices one by one and marks a confirmed one before the next is sent, so a later stop
// leaves the earlier marks in place. A refusal moves on to the next invoice; a fault or a missing
// answer ends the loop.
void CancelarBetha1(ContextoCancelamentoNfse& p, TnNFSeArray& notas) {
  if (notas.isEmpty()) return;
  QString url;
  try {
    // Missing configuration is raised as an Error so that the handler below reports it in the same
    // way as an address that cannot be found. Past this block CfgNfse() is known not to be null.
    if (!p.CfgNfse()) throw Error(Vdconsts::text("ZuliSCancNotaSemCfgNfse"));
    url = p.CfgNfse()->ExtrairURLDaCfgNfse(QStringLiteral("CancelarNfseEnvio"), true);
  } catch (const Error& x) {
    p.MsgTree(TnTipoMensagem::ntMsgErro, x.mensagem());
    return ListarNotasRestantes(p, notas, 0);
  }
  const QString xmlNs = p.CfgNfse()->ExtrairURLDaCfgNfse(QStringLiteral("XmlNs"));
  TAssinadorXML assinador;
  const QString certificado = assinador.SelecionarCertificado(p.CodigoEscrit());
  // Without a certificate nothing can be signed, so the whole list, from index 0, is reported as
  // remaining.
  if (certificado.trimmed().isEmpty()) {
    p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaAcesseSite"));
    return ListarNotasRestantes(p, notas, 0);
  }
  TnNFSeArray canceladas, semNumero;
  // Lists the invoices from index i on, the failing one included. With five invoices and a fault
  // at index 2, those at 2, 3 and 4 are listed; 0 and 1 were already dealt with.
  const auto restantes = [&](qsizetype i) {
    p.MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaAcesseSite"));
    ListarNotasRestantes(p, notas, i);
  };
  const QString temp = QDir(Nutil::PegarDirTemp()).filePath(QStringLiteral("WSCancelarNfseEnvioTEMP.xml"));
  for (qsizetype i = 0; i < notas.size(); ++i) {
    const TnNFSe& e = notas[i];
    // The request identifies the invoice by this number, so one without it is set aside for the
    // closing summary and not sent.
    if (e.numeroNfse.trimmed().isEmpty()) {
      semNumero << e;
      continue;
    }
    // The signer reads its input from a file. One temporary path serves the whole loop and is
    // written anew for each invoice sent.
    Nutilarquivo::SalvarArquivoComoUTF8(PedidoBetha1(xmlNs, e), temp);
    const QString assinado = assinador.AssinarArquivo(temp, certificado, QStringLiteral("InfPedidoCancelamento"));
    const QString descricao = QStringLiteral("BETHA_CANCELAMENTO_") + zuli::nfse::ParteNomeArquivo(e.numero);
    QString resposta;
    try {
      resposta = UsarWebService(assinado, url, p.PastaNfse(), descricao);
    } catch (const ESoapFault& f) {
      // The fault's own text is preferred; the general message stands in when that text is blank.
      p.MsgTree(TnTipoMensagem::ntMsgErro, f.texto().trimmed().isEmpty() ? f.mensagem() : f.texto());
      restantes(i);
      break;
    }
    // Empty stands for a failed connection as well as for four blank answers, and both stop the
    // run here.
    if (resposta.isEmpty()) {
      p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaSemConexao"));
      restantes(i);
      break;
    }
    const QString log = QDir(p.PastaNfse()).filePath(descricao + QStringLiteral("_response.xml"));
    TnXMLDocument doc;
    QString motivo;
    try {
      doc.LoadFromXML(resposta);
      const XmlNode raiz = doc.DocumentElement();
      const QList<XmlNode> confirmacoes = TnXmlUtils::SelectNodes(raiz, TnXmlUtils::X({"Confirmacao"}));
      // Exactly one Confirmacao counts as success. With none, or with more than one, the invoice
      // is treated as refused and Mensagem is read for the reason.
      if (confirmacoes.size() == 1) {
        const QString dataHora = TnXmlUtils::GetText(raiz, TnXmlUtils::X({"DataHora"}));
        MarcarComplementoCancelado(p, e, TnUtilNFSE::DateTimeXMLToDateTime(dataHora));
        canceladas << e;
        continue;
      }
      motivo = TnXmlUtils::GetText(raiz, TnXmlUtils::X({"Mensagem"})).trimmed();
    } catch (const Error& x) {
      motivo = Vdconsts::text("ZuliSCancNotaRespostaIlegivel", x.mensagem());
    }
    MessageNode* linha =
        p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaNaoEfetuado") + PegaDescNota(e));
    p.MsgTree(TnTipoMensagem::ntMsgInformacao,
              QStringLiteral(" Motivo: ") + (motivo.isEmpty() ? Vdconsts::text("ZuliSCancNotaSemMotivo") : motivo));
    p.MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaConsulteArquivo", log), linha);
  }
  // Reached after a full pass and after a break alike, so invoices cancelled before a stop are
  // still summed up.
  ResumirCanceladasESemNumero(p, canceladas, semNumero);
}

void CancelarBetha2(ContextoCancelamentoNfse& p, TnNFSeArray& todas) {
  static const char* const nome = "TWsdlServicoBethaVersao2Cancelar";
  TnNFSeArray notas;
  for (const TnNFSe& e : todas)
    if (!e.numeroNfse.trimmed().isEmpty()) notas << e;
  if (notas.isEmpty()) return;
  // The client class is found by name in a registry. An unknown name gives a null factory and so a
  // null client, which is reported as unavailable before a certificate is fetched.
  const auto* f = zuli::nfse::RegistroNfse::Buscar<FabricaClienteCancelamento>(QLatin1String(nome));
  const QString url = p.CfgNfse() ? p.CfgNfse()->ExtrairURLDaCfgNfse(QStringLiteral("URLCancelamento")) : QString();
  std::unique_ptr<TWsdlServico> cliente = f ? (*f)(url, p.PastaNfse(), &p.XmlAux(), p.SistemaNFSe()) : nullptr;
  if (!cliente) return ObjetoIndisponivel(p, notas, nome);
  cliente->FCertificado = TnUtilNFSE::PegarCertificado(p.CodigoEscrit());
  // The shared loop calls this once per invoice. The request is built from r, the file description
  // from e.numero, and the client with its certificate is reused across calls. Both are captured
  // by reference, so the loop must finish before this function returns.
  p.CancelarNotasUmaAUma(notas, [&](const TnNFSe& e, TNFSeGerada& r, QString& arquivo) {
    const QString pedido = PedidoBetha2(r, cliente->FCertificado);
    cliente->FDescricao = QStringLiteral("Cancelar_NFSe_") + zuli::nfse::ParteNomeArquivo(e.numero);
    const QString resposta = ChamarCancelamento(*cliente, pedido, arquivo);
    return MontarRetornoWSCancelarNFSeAbrasf(p.XmlAux(), resposta);
  });
}

// These constants register the routines during static initialisation, under the names by which
// they are looked up; changing a name here cuts the link to its callers.
const ObjetoNfseRegistrar rotinaBetha1(QStringLiteral("WSCancelarNfseEnvioArrayBETHA"),
                                       RotinaCancelamentoNfse(CancelarBetha1));
const ObjetoNfseRegistrar rotinaBetha2(QStringLiteral("WSCancelarNfseEnvioArrayBethaVersao2"),
                                       RotinaCancelamentoNfse(CancelarBetha2));

}  // namespace
