// DSF's cancellation routine (7): the native component's transport takes
// each invoice's values by name, signs and sends; the complement is marked
// before the answer is kept, so that a file that cannot be written never
// loses a cancellation the municipality made.
#include <platform/clock.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/http.h>
#include <platform/messages.h>

#include <QDir>

#include "ZuliCancelamentoLegado.h"

using namespace platform;
using namespace zuli::cancelamento;
using zuli::nfse::ObjetoNfseRegistrar;

namespace {

// The element children by position; null past the end.
XmlNode Filho(const XmlNode& no, int i) {
  if (!no) return XmlNode();
  const QList<XmlNode> f = no.ChildElements();
  return i < f.size() ? f[i] : XmlNode();
}

// The first element child of that name; null when none.
XmlNode PorNome(const XmlNode& no, const char* nome) {
  if (!no) return XmlNode();
  for (const XmlNode& f : no.ChildElements())
    if (f.LocalName() == QLatin1String(nome)) return f;
  return XmlNode();
}

void CancelarDSF(ContextoCancelamentoNfse& p, TnNFSeArray& notas) {
  if (notas.isEmpty()) return;
  const std::optional<QString> ambiente = UrlDoAmbiente(p, notas);
  if (!ambiente) return;
  const QString& url = *ambiente;
  const auto* f = zuli::nfse::RegistroNfse::Buscar<FabricaTransporteDSF>(QLatin1String(NomeTransporteDSF));
  std::unique_ptr<TnTransporteNfseDSF> componente = f ? (*f)() : nullptr;
  if (!componente) return ObjetoIndisponivel(p, notas, NomeTransporteDSF);
  const QString certificado = GetCoDSAssinadorInstancia().EscolherCertificado(p.CodigoEscrit());
  if (certificado.trimmed().isEmpty()) {
    p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaAcesseSite"));
    return ListarNotasRestantes(p, notas, 0);
  }
  TnNFSeArray canceladas, semNumero;
  const QString pasta = QDir(p.PastaNfse()).filePath(QStringLiteral("nfse/Canceladas"));
  for (qsizetype i = 0; i < notas.size(); ++i) {
    const TnNFSe& e = notas[i];
    if (e.numeroNfse.trimmed().isEmpty()) {
      semNumero << e;
      continue;
    }
    QString resposta;
    try {
      componente->Ambiente(p.CfgNfse()->tipoAmbiente);
      componente->Operacao(QStringLiteral("Cancelamento"));
      componente->Sistema(QStringLiteral("DSFNET"));
      componente->CnpjRemetente(e.cnpjPrestador);
      componente->UrlServico(url);
      componente->Municipio(e.codigoFederal);
      componente->Certificado(certificado);
      componente->NumeroRps(e.numero);
      componente->NumeroNfse(e.numeroNfse);
      componente->ProtocoloLote(e.protocolo);
      componente->CodigoVerificacao(e.codigoVerificacao);
      componente->InscricaoMunicipal(e.inscricaoMunicipal);
      componente->Executar();
      resposta = componente->RetornoCancelamento();
    } catch (const std::exception& x) {
      // "Could not connect" only where a connection was tried; a request
      // refused before it left says why in its own words.
      const auto* erro = dynamic_cast<const Error*>(&x);
      const QString motivo = erro ? erro->mensagem() : QString::fromUtf8(x.what());
      MessageNode* linha = p.MsgTree(TnTipoMensagem::ntMsgErro, dynamic_cast<const EHttp*>(&x)
                                                                    ? Vdconsts::text("ZuliSCancNotaSemConexao")
                                                                    : Vdconsts::text("ZuliSCancNotaDsfNaoEnviado"));
      p.MsgTree(TnTipoMensagem::ntMsgErro, motivo, linha);
      p.MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaAcesseSite"));
      ListarNotasRestantes(p, notas, i);
      ResumirCanceladasESemNumero(p, canceladas, semNumero);
      throw;
    }
    if (resposta.trimmed().isEmpty()) {
      p.MsgTree(ntMsgLinha, Vdconsts::text("ZuliSCancNotaDsfErroDesconhecido", e.numero, e.serie));
      break;
    }
    // Read first and marked first; the copy of the answer comes after.
    TnXMLDocument doc;
    QString ilegivel;
    XmlNode raiz;
    try {
      doc.LoadFromXML(resposta);
      raiz = doc.DocumentElement();
    } catch (const Error& x) {
      ilegivel = x.mensagem();
    }
    // By name, as the published answer schema has it: its optional Alertas
    // and NotasCanceladas move the later children's positions.
    const XmlNode canceladasNo = PorNome(raiz, "NotasCanceladas");
    const bool cancelada = canceladasNo && !canceladasNo.ChildElements().isEmpty();
    if (cancelada) {
      const QString verificacao = Filho(Filho(canceladasNo, 0), 2).Text();
      MarcarComplementoCancelado(p, e, Clock::current().now(), &verificacao);
      canceladas << e;
    }
    const QString arquivo =
        QDir(pasta).filePath(QStringLiteral("DSF_CANCELAMENTO_RETORNO_%1%2.xml").arg(e.numero, e.serie));
    bool gravado = false;
    try {
      QDir().mkpath(pasta);
      Nutilarquivo::SalvarArquivoComoUTF8(resposta, arquivo);
      gravado = true;
    } catch (const Error& x) {
      p.MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSCancNotaRetornoNaoGravado", arquivo, x.mensagem()));
    }
    if (cancelada) continue;
    MessageNode* linha =
        p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaNaoEfetuado") + PegaDescNota(e));
    if (!ilegivel.isEmpty())
      p.MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCancNotaRespostaIlegivel", ilegivel), linha);
    const XmlNode erros = PorNome(raiz, "Erros");
    if (erros)
      for (const XmlNode& erro : erros.ChildElements())
        p.MsgTree(TnTipoMensagem::ntMsgErro, Filho(erro, 0).Text() + QStringLiteral(" - ") + Filho(erro, 1).Text(),
                  linha);
    if (gravado)
      p.MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSCancNotaConsulteArquivo", arquivo), linha);
  }
  // Also after a blank answer: what was cancelled before it is reported.
  ResumirCanceladasESemNumero(p, canceladas, semNumero);
}

const ObjetoNfseRegistrar rotinaDSF(QStringLiteral("CancelarNFSeArrayDFS"), RotinaCancelamentoNfse(CancelarDSF));

}  // namespace
