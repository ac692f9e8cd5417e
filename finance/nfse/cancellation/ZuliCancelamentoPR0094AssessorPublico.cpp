// The cancellation routines of PR0094 (13) and Assessor Público (30): one
// request per invoice through the other libraries' call objects, found by
// name, with the loop and write-back the ABRASF systems share.
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/soap.h>

#include <QDir>
#include <QRegularExpression>

#include "ZuliCancelamentoLegado.h"
#include "ZuliCancelamentoNfse.h"
#include "ZuliCancelarNfseAbrasfGenerico.h"

using namespace platform;
using namespace zuli::cancelamento;
using zuli::nfse::ObjetoNfseRegistrar;
using zuli::nfse::kit::Esc;
using zuli::nfse::RegistroNfse::Buscar;

namespace {

// Cancels invoices through call objects found by name, leaving the iteration to the context's
// shared loop. Each routine gets its object first and, if there is none, writes one error line per
// invoice and sends nothing. Otherwise it hands the loop a callback that handles a single invoice,
// fills in the record and the file name passed by reference, and returns the result. The object is
// created once and captured by the callback, so the certificate or login set on it serves the
// later invoices too.
void Indisponivel(ContextoCancelamentoNfse& p, const TnNFSeArray& notas, const char* nome) {
  for (const TnNFSe& e : notas)
    p.MsgTree(TnTipoMensagem::ntMsgErro,
              Vdconsts::text("ZuliSNfseCancelamentoIndisponivel", int(p.SistemaNFSe()), QLatin1String(nome)) +
                  QStringLiteral(" ") + PegaDescNota(e));
}

void CancelarPR0094(ContextoCancelamentoNfse& p, TnNFSeArray& notas) {
  static const char* const nome = "TCanceladorNFSePR0094";
  const auto* f = Buscar<zuli::nfse::FabricaChamadaCancelamento>(QLatin1String(nome));
  zuli::nfse::TnCanceladorPtr cancelador =
      f ? (*f)(p.CodigoEscrit(), QDir(p.PastaNfse()).filePath(QStringLiteral("Log")), &p.XmlAux()) : nullptr;
  if (!cancelador) return Indisponivel(p, notas, nome);
  p.CancelarNotasUmaAUma(notas, [&](const TnNFSe&, TNFSeGerada& r, QString& arquivo) {
    // The certificate is asked for at the first invoice that needs it and kept in the call object,
    // so later invoices reuse it.
    if (cancelador->FCertificado.trimmed().isEmpty())
      cancelador->FCertificado = TnUtilNFSE::PegarCertificado(p.CodigoEscrit());
    TRetornoWS resp;
    try {
      resp = cancelador->Cancelar(r);
    } catch (const ESoapFault& x) {
      // Passes a SOAP fault on to the shared loop as a cancellation error carrying the fault's
      // message.
      throw ECancelarNfse(x.mensagem());
    }
    arquivo = resp.arquivo;
    return resp;
  });
}

// "sucesso" as a word of its own and nothing that denies it: "INSUCESSO" and
// "não foi cancelada com sucesso" are refusals.
bool NotaDizSucesso(const QString& nota) {
  // Unicode properties make accented letters count as word characters at \b. "Cancelada com
  // SUCESSO" matches, while in "INSUCESSO" the N before the S leaves no word boundary.
  static const QRegularExpression sucesso(
      QStringLiteral("\\bsucesso\\b"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  // Takes the word with or without the accent, in either case, so "NAO" also denies. It may stand
  // anywhere in the text, not just next to "sucesso".
  static const QRegularExpression negacao(
      QStringLiteral("\\bn[ãa]o\\b"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  return sucesso.match(nota).hasMatch() && !negacao.match(nota).hasMatch();
}

// Cuts the text out by plain search, without parsing the answer, so entities stay encoded. In
// "<NOTA> ok </NOTA>" the content starts at 6 and the closing tag at 10, which gives "ok" after
// trimming. If either tag is missing the result is empty, which the caller treats as a refusal.
QString TextoNota(const QString& resposta) {
  const qsizetype i = resposta.indexOf(QLatin1String("<NOTA>"));
  if (i < 0) return QString();
  const qsizetype ini = i + qsizetype(sizeof("<NOTA>") - 1);
  const qsizetype fim = resposta.indexOf(QLatin1String("</NOTA>"), ini);
  return fim < 0 ? QString() : resposta.mid(ini, fim - ini).trimmed();
}

void CancelarAssessorPublico(ContextoCancelamentoNfse& p, TnNFSeArray& notas) {
  static const char* const nome = "TWsdlServicoSP0032";
  const auto* f = Buscar<FabricaClienteCancelamento>(QLatin1String(nome));
  const QString url = p.CfgNfse() ? p.CfgNfse()->ExtrairURLDaCfgNfse(QStringLiteral("URLCancelamento")) : QString();
  std::unique_ptr<TWsdlServico> cliente = f ? (*f)(url, p.PastaNfse(), &p.XmlAux(), p.SistemaNFSe()) : nullptr;
  if (!cliente) return Indisponivel(p, notas, nome);
  // Credentials go only to a client whose class accepts a login; another kind is used as created.
  if (auto* c = dynamic_cast<TnClienteComLogin*>(cliente.get())) {
    QString login, senha;
    TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(p.CodigoEscrit(), login, senha);
    // The password is registered with the exchange log before the client receives it, and so
    // before any exchange is made with it.
    ExchangeLog::RegistrarSegredo(senha);
    c->DefinirLogin(login, senha);
  }
  p.CancelarNotasUmaAUma(notas, [&](const TnNFSe& e, TNFSeGerada& r, QString& arquivo) {
    cliente->FDescricao = QStringLiteral("Cancelar_NFSE_") + zuli::nfse::ParteNomeArquivo(e.numero);
    // The sequence is padded to six digits: "57" becomes "000057", and a longer number is kept
    // whole.
    const QString pedido = QStringLiteral(
                               "<NFSE><IDENTIFICACAO><INSCRICAO>%1</INSCRICAO><LOTE>%2</LOTE><SEQUENCIA>%3</SEQUENCIA>"
                               "</IDENTIFICACAO></NFSE>")
                               .arg(Esc(e.inscricaoMunicipal.trimmed()), QString::number(e.numeroLote),
                                    Esc(e.numero.rightJustified(6, u'0')));
    const QString resposta = ChamarCancelamento(*cliente, pedido, arquivo);
    // The provider's answer names no NFS-e: the record carries the invoice alone.
    r = TNFSeGerada();
    r.codigoEscrit = QString::number(p.CodigoEscrit());
    r.serieRps = e.serie.trimmed();
    r.numeroRps = e.numero;
    TRetornoWS resp;
    resp.mensagem = TextoNota(resposta);
    if (NotaDizSucesso(resp.mensagem)) {
      resp.sucesso = true;
      resp.mensagem.clear();
      // Only the note text is read from the answer, so the cancellation date is this machine's
      // current time.
      resp.dataCancelamento = QDateTime::currentDateTime();
    }
    return resp;
  });
}

const ObjetoNfseRegistrar rotinaPR0094(QStringLiteral("WSCancelarNfseEnvioArrayPR0094"),
                                       RotinaCancelamentoNfse(CancelarPR0094));
const ObjetoNfseRegistrar rotinaAssessor(QStringLiteral("CancelarNfseArrayAssessorPublico"),
                                         RotinaCancelamentoNfse(CancelarAssessorPublico));

}  // namespace
