// NotaControl's cancellation routine (3): the prefixed request signed in
// `tc:InfPedidoCancelamento`, sent through the provider's port, the answer
// judged by its first element; the three files of each exchange are kept in
// the run's folder.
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

// Cancels NotaControl invoices one at a time and reports the outcome of the run. The main routine
// resolves the address, the port and the certificate once, then for each numbered invoice builds a
// request, signs it, sends it and reads the answer. Answers are read by element position, so this
// helper returns an empty node for a missing parent or index and chained lookups need no checks
// between them. Invoices without an NFS-e number are set aside, and the closing summary covers
// both them and the cancelled ones, also when an exception ends the run.
XmlNode Filho(const XmlNode& no, int i) {
  if (!no) return XmlNode();
  const QList<XmlNode> f = no.ChildElements();
  return i < f.size() ? f[i] : XmlNode();
}

}  // namespace

namespace zuli::cancelamento {

QString PedidoNotaControl(const TnNFSe& e, const QString& xmlNs, const QString& nsTipos) {
  // Fills one element, with %1 used for both tags: el("Cnpj", " 12 ") gives <Cnpj>12</Cnpj>.
  // Values are trimmed and then escaped, so callers pass the invoice fields as they are.
  const auto el = [](const char* nome, const QString& v) {
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), Esc(v.trimmed()));
  };
  // The provider takes "999" as the municipality, whatever the invoice's.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:CancelarNfseEnvio xmlns:p=\"%1\" xmlns:tc=\"%2\"><Pedido>"
             "<tc:InfPedidoCancelamento id=\"idInfPedCanc\"><IdentificacaoNfse>")
             .arg(Esc(xmlNs), Esc(nsTipos)) +
         el("Numero", e.numeroNfse) + el("Cnpj", e.cnpjPrestador) + el("InscricaoMunicipal", e.inscricaoMunicipal) +
         QStringLiteral(
             "<CodigoMunicipio>999</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>5</CodigoCancelamento>"
             "</tc:InfPedidoCancelamento></Pedido></p:CancelarNfseEnvio>");
}

}  // namespace zuli::cancelamento

namespace {

// The answer by the name of the root's first element.
TRetornoWS LerRetornoCancelamento(const QString& resposta) {
  TRetornoWS r;
  TnXMLDocument doc;
  try {
    // A parse failure becomes a message of this invoice instead of an exception, so the loop goes
    // on to the next one.
    doc.LoadFromXML(resposta);
  } catch (const Error& x) {
    r.mensagens << Vdconsts::text("ZuliSCancNotaRespostaIlegivel", x.mensagem());
    return r;
  }
  const XmlNode primeiro = Filho(doc.DocumentElement(), 0);
  const QString nome = primeiro ? primeiro.LocalName() : QString();
  if (nome == QLatin1String("ListaMensagemRetorno")) {
    for (const XmlNode& m : primeiro.ChildElements()) {
      // An entry may begin with the RPS identification, which shifts the rest by one. With it,
      // children 1 and 2 are joined as "first - second"; without it, children 0 and 1.
      const bool comRps = Filho(m, 0).LocalName() == QLatin1String("IdentificacaoRps");
      r.mensagens << Filho(m, comRps ? 1 : 0).Text() + QStringLiteral(" - ") + Filho(m, comRps ? 2 : 1).Text();
    }
    return r;
  }
  if (nome == QLatin1String("Cancelamento")) {
    // Walks by position, counting from 0: child 0 of the element, its child 1, then that node's
    // child 1. A missing step gives an empty node and so no valid date.
    const XmlNode data = Filho(Filho(Filho(primeiro, 0), 1), 1);
    r.dataCancelamento = TnUtilNFSE::DateTimeXMLToDateTime(data.Text());
    // Only a readable date counts as a cancellation; otherwise control falls through to the
    // unknown error below.
    if (r.dataCancelamento.isValid()) {
      r.sucesso = true;
      return r;
    }
  }
  r.mensagens << QStringLiteral("Erro Desconhecido");
  return r;
}

void CancelarNotaControl(ContextoCancelamentoNfse& p, TnNFSeArray& notas) {
  static const char* const nome = "GetServicosSoap";
  if (notas.isEmpty()) return;
  const std::optional<QString> ambiente = UrlDoAmbiente(p, notas);
  if (!ambiente) return;
  // Refers into the optional above, which must stay alive and unchanged while the address is used.
  const QString& url = *ambiente;
  const auto* f = zuli::nfse::RegistroNfse::Buscar<FabricaClienteCancelamento>(QLatin1String(nome));
  std::unique_ptr<TWsdlServico> porta = f ? (*f)(url, p.PastaNfse(), &p.XmlAux(), p.SistemaNFSe()) : nullptr;
  if (!porta) return ObjetoIndisponivel(p, notas, nome);
  const QString certificado = CriarDllDSAssinador().EscolherCertificado(p.CodigoEscrit());
  if (certificado.trimmed().isEmpty()) {
    p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaAcesseSite"));
    // Index 0 lists all the invoices, since nothing has been sent yet.
    return ListarNotasRestantes(p, notas, 0);
  }
  const QString xmlNs = p.CfgNfse()->ExtrairURLDaCfgNfse(QStringLiteral("XmlNsCancelarNfseEnvio"));
  const QString nsTipos = p.CfgNfse()->ExtrairURLDaCfgNfse(QStringLiteral("NsTiposComplexos"));
  const QDir pasta(p.PastaNfse());
  TnNFSeArray canceladas, semNumero;
  for (qsizetype i = 0; i < notas.size(); ++i) {
    const TnNFSe& e = notas[i];
    const QString numero = e.numeroNfse.trimmed();
    if (numero.isEmpty()) {
      semNumero << e;
      continue;
    }
    const QString parte = zuli::nfse::ParteNomeArquivo(numero);
    const QString arqResposta = pasta.filePath(QStringLiteral("NOTACONTROL_CANCELAMENTO_RESPOSTA_%1.xml").arg(parte));
    TRetornoWS r;
    try {
      QString pedido = PedidoNotaControl(e, xmlNs, nsTipos);
      // Saved before signing, because the next step replaces the text with its signed form.
      Nutilarquivo::SalvarArquivoComoUTF8(
          pedido, pasta.filePath(QStringLiteral("NOTACONTROL_CANCELAMENTO_ENVIO_%1.xml").arg(parte)));
      // Signing comes last: a later change inside the signed element would invalidate the
      // signature.
      pedido = GetCoDSAssinadorInstancia().AssinarTag(pedido, QStringLiteral("tc:InfPedidoCancelamento"), certificado);
      Nutilarquivo::SalvarArquivoComoUTF8(
          pedido, pasta.filePath(QStringLiteral("NOTACONTROL_CANCELAMENTO_ENVIO_ASSINADO_%1.xml").arg(parte)));
      QString resposta;
      try {
        resposta = porta->Chamar(pedido);
      } catch (const ESoapFault& x) {
        // The municipality answered: a refusal of this invoice alone.
        resposta = QString::fromUtf8(x.corpo());
        // The list gets an entry even if the text is blank, and that entry is what keeps the fault
        // body from being read as a normal answer below.
        r.mensagens << (x.texto().trimmed().isEmpty() ? x.mensagem() : x.texto());
      }
      // Stored before it is read, so an unreadable answer is still on disk for the line that names
      // the file.
      Nutilarquivo::SalvarArquivoComoUTF8(resposta, arqResposta);
      if (r.mensagens.isEmpty()) r = LerRetornoCancelamento(resposta);
    } catch (...) {
      p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaSemConexao"));
      p.MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaAcesseSite"));
      // Starts at the failing invoice itself: with 5 invoices and an error at index 2, those at 2,
      // 3 and 4 are listed.
      ListarNotasRestantes(p, notas, i);
      ResumirCanceladasESemNumero(p, canceladas, semNumero);
      throw;
    }
    if (r.sucesso) {
      // Marked right after each success, so an error in a later invoice doesn't lose the
      // cancellations already made.
      MarcarComplementoCancelado(p, e, r.dataCancelamento);
      canceladas << e;
      continue;
    }
    MessageNode* linha =
        p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaNaoEfetuado") + PegaDescNota(e));
    for (const QString& m : r.mensagens) p.MsgTree(TnTipoMensagem::ntMsgErro, m, linha);
    p.MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaConsulteArquivo", arqResposta), linha);
  }
  ResumirCanceladasESemNumero(p, canceladas, semNumero);
}

const ObjetoNfseRegistrar rotinaNotaControl(QStringLiteral("CancelarNFSeArrayNotaControl"),
                                            RotinaCancelamentoNfse(CancelarNotaControl));

}  // namespace
