// Caxias do Sul's batch query: a signed pedidoStatusLote by the batch's
// protocol; each NFSe of the reply is refused (sit 200), issued (sit 100,
// with its access key) or still pending, which writes nothing.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QRegularExpression>

#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliServicosConsulta.h"
#include "ZuliNfseKitXml.h"

using namespace platform;

class TZuliDPConsultarLoteRpsRS0096 : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override;

 private:
  TRetornoWS MontarRetornoWSSituacao(const QString& resposta, QStringList& pendentes);
  QString DataEmissao(const XmlNode& nfse, const QString& numero) const;
};

// Signs the status request, wraps it in the obterCriticaLote operation and sorts the reply into
// refused, pending and issued notes. Failures of the call or of reading the reply are shown in the
// tree and end the query normally; errors raised before the call, such as in signing, go up to the
// caller.
void TZuliDPConsultarLoteRpsRS0096::Consultar() {
  PegarDadosConsulta();
  const QString ns =
      zuli::nfse::provedores::NamespaceDaInstalacao(FParCodigoEscrit, QStringLiteral("NamespaceServico"));
  zuli::nfse::ConfigServicoWsdl cfg;
  cfg.url = TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit, true);
  cfg.descricao = QStringLiteral("Pedido_Status_Lote%1").arg(FParNumeroLoteRPS);
  cfg.pastaLog = FParPastaDestino;
  const QString nome = QStringLiteral("TWsdlServicoPedidoStatusLoteCaxiasSulRS");
  std::unique_ptr<TWsdlServico> servico = zuli::nfse::CriarServicoWsdl(nome, cfg);
  // Thrown outside the try below, so a missing service reaches the caller as an exception and not
  // as a tree message.
  if (!servico) throw EConsultarLote(Vdconsts::text("ZuliSProvEnvioIndisponivel", SistemaNF(), nome));
  const QString pedido =
      QStringLiteral("<pedidoStatusLote versao=\"1.0\"><CNPJ>%1</CNPJ><cLote>%2</cLote></pedidoStatusLote>")
          .arg(zuli::nfse::kit::Esc(FCnpjEscrit), zuli::nfse::kit::Esc(FProtocolo));
  // The signature covers the pedidoStatusLote element and is made before the wrapping. The
  // enveloped transform leaves the Signature element itself out of the digest, which is needed
  // because it sits inside the signed element.
  const QString assinado = TnUtilNFSE::AssinarXml2(
      pedido, QStringLiteral("XPath:(//*[local-name()='pedidoStatusLote'])[1]"),
      TnUtilNFSE::PegarCertificado(FParCodigoEscrit), QString(), QStringLiteral("TransformEnvelopedSignature"));
  // An XML declaration may stand only at the very start of a document, so one left by the signing
  // is removed before the request goes inside the xml element. The rest of the signed text must go
  // unchanged, or the signature would no longer match.
  const QString corpo = QStringLiteral("<tns:obterCriticaLote xmlns:tns=\"%1\"><xml>").arg(zuli::nfse::kit::Esc(ns)) +
                        QString(assinado).remove(QRegularExpression(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"))) +
                        QStringLiteral("</xml></tns:obterCriticaLote>");
  const QString log = servico->PegarNomeArqLogResponse();
  QStringList pendentes;
  TRetornoWS retorno;
  try {
    // The reply is read in full before anything is written, so a reply that fails halfway stores
    // none of its notes.
    retorno = MontarRetornoWSSituacao(servico->ChamarAndLog(corpo), pendentes);
  } catch (const Error& e) {
    // A fault, a time-out or an answer that is no XML: nothing is written.
    MostrarMensagemNaTree(Vdconsts::text("ZuliSRS0096ConsultaFalhou", e.mensagem()), TnTipoMensagem::ntMsgErro);
    MostrarArquivo(log);
    return;
  }
  // The three lists are independent: a batch with one refused, one pending and one issued note
  // shows all three messages, and the issued note is still stored.
  if (!retorno.mensagens.isEmpty())
    MostrarMensagemNaTree(Vdconsts::text("ZuliSRS0096ProblemasConsulta"), TnTipoMensagem::ntMsgErro, retorno.mensagens);
  if (!pendentes.isEmpty())
    MostrarMensagemNaTree(Vdconsts::text("ZuliSRS0096Pendentes"), TnTipoMensagem::ntMsgAviso, pendentes);
  if (!retorno.nfses.isEmpty()) {
    // The confirmation uses the count returned by the update, while the list under it describes
    // each issued note of the reply.
    const int gravadas = AtualizarDadosServicoNotaComplem(retorno.nfses);
    MostrarMensagemNaTree(TextoConfirmacao(gravadas), TnTipoMensagem::ntMsgConfirmacao,
                          MontarArrayDescrNFSeGeradas(retorno.nfses));
  }
  MostrarArquivo(log);
}

// Tries the reply first, then the date stored for this office, series and number, and uses the
// current time only when nothing is stored.
QString TZuliDPConsultarLoteRpsRS0096::DataEmissao(const XmlNode& nfse, const QString& numero) const {
  // The reply's date when it gives one; a date already stored is never replaced by today.
  for (const char* nome : {"dhEmi", "dEmi", "dtEmissao"}) {
    // The first of the three names holding a readable date wins, and its text is returned as
    // received, without being reformatted.
    const XmlNode d = PegarNodePorNome(nfse, QLatin1String(nome));
    if (!d.isNull() && LerDataHora(d.Text())) return d.Text().trimmed();
  }
  const QVariant guardada =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICONOTACOMPLEM"), QStringLiteral("NFSEDATAEMISSAO"),
                                      QStringLiteral("CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?"),
                                      {FParCodigoEscrit, FSerieRPSOriginal, numero});
  const QDateTime quando = guardada.isNull() ? Clock::current().now() : guardada.toDateTime();
  return quando.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

// Returns refusals in mensagens and issued notes in nfses, while the ones to ask about again go to
// pendentes. Text that is not XML throws, which Consultar reports.
TRetornoWS TZuliDPConsultarLoteRpsRS0096::MontarRetornoWSSituacao(const QString& resposta, QStringList& pendentes) {
  TRetornoWS r;
  TnXMLDocument doc;
  doc.LoadFromXML(resposta);
  XmlNode raiz = doc.DocumentElement();
  Nutilxml::LimparNoVazio(raiz);
  int ordem = 0;
  for (const XmlNode& nfse : raiz.ChildElements()) {
    if (nfse.LocalName() != QLatin1String("NFSe")) continue;
    // Counts each NFSe element, refused ones included, so the number in a pending message is the
    // note's position in the reply.
    ++ordem;
    const XmlNode sitNo = PegarNodePorNome(nfse, QStringLiteral("sit"));
    const QString sit = sitNo.isNull() ? QString() : sitNo.Text().trimmed();
    if (sit == QLatin1String("200")) {
      const XmlNode motivos = PegarNodePorNome(nfse, QStringLiteral("motivos"));
      // The reasons come from the children of motivos when it has some, else from the single mot,
      // else from a fixed text, so a refused note leaves a line even without a reason.
      if (!motivos.isNull() && !motivos.ChildElements().isEmpty()) {
        for (const XmlNode& m : motivos.ChildElements()) r.mensagens << m.Text();
      } else {
        const XmlNode mot = PegarNodePorNome(nfse, QStringLiteral("mot"));
        r.mensagens << (mot.isNull() ? Vdconsts::text("ZuliSRS0096ErroDesconhecido") : mot.Text());
      }
      continue;
    }
    const XmlNode chaveNo = PegarNodePorNome(nfse, QStringLiteral("chvAcessoNFSe"));
    const QString chave = chaveNo.isNull() ? QString() : chaveNo.Text().trimmed();
    if (sit != QLatin1String("100")) {
      // Only the documented code means issued.
      pendentes << Vdconsts::text("ZuliSRS0096Pendente", ordem, sit.isEmpty() ? QStringLiteral("-") : sit);
      continue;
    }
    // The number is characters 22 to 30 of the access key: "000000123" there gives 123. That is
    // why a key under 30 characters is turned down below; mid on a short key just returns less
    // text, so cutting before the size test does no harm.
    const qint64 numero = Nutil::LimparStrToInteger(chave.mid(21, 9), -1);
    if (chave.size() < 30 || numero < 0) {
      // Issued according to its code, but without a usable key there is no number to store it
      // under, so it is listed as pending.
      pendentes << Vdconsts::text("ZuliSRS0096SemChave", ordem);
      continue;
    }
    TNFSeGerada n;
    n.codigoEscrit = QString::number(FParCodigoEscrit);
    // The number from the key serves as both the RPS and the NFS-e number, and the whole key is
    // kept as the verification code.
    n.numeroRps = QString::number(numero);
    n.serieRps = FSerieRPSOriginal;
    n.status = QStringLiteral("1");
    n.codigoVerificacao = chave;
    // Needs numeroRps already set, since the stored date is looked up by it.
    n.dataEmissao = DataEmissao(nfse, n.numeroRps);
    n.numeroNfse = n.numeroRps;
    r.nfses << n;
  }
  return r;
}

// Makes the class available by this name from program start; a change to the text would break the
// lookup.
static const ClassRegistrar registro(zuli::nfse::provedores::Consulta("TZuliDPConsultarLoteRpsRS0096",
                                                                      fabrica<TZuliDPConsultarLoteRpsRS0096>));

#include "ZuliDPConsultarLoteRpsRS0096.moc"
