// The batch query of systems 62 and 66: its own unsigned request, the
// reply's messages and NFS-e read, no NFS-e read never a success.
#include <platform/text.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/xml.h>

#include <QRegularExpression>
#include <QStringDecoder>

#include "ZuliAbrasf2Lote.h"
#include "ZuliDPConsultarLoteRPSAbrasf.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

// A null parent yields an empty string here, so callers can chain lookups without testing the node
// first.
QString Texto(const XmlNode& no, const char* nome) {
  return no.isNull() ? QString() : PegarNodePorNome(no, QString::fromLatin1(nome)).Text();
}

using zuli::nfse::kit::Esc;

// Accents read as single bytes once too often ("aÃ§Ã£o"): decoded again as
// UTF-8 only when that is what they are.
QString RepararDuploUtf8(const QString& texto) {
  // A character U+0080 to U+00FF takes two bytes in UTF-8, the first C2 or C3 and the second 80 to
  // BF. "ç" is C3 A7, which read byte by byte shows as "Ã§", and that pair is what the pattern
  // finds. Text without such a pair is returned untouched.
  static const QRegularExpression mal(QStringLiteral("[\\x{00C2}-\\x{00C3}][\\x{0080}-\\x{00BF}]"));
  if (!texto.contains(mal)) return texto;
  // A character above U+00FF never came from a single byte, and toLatin1 would lose it, so such
  // text is kept whole.
  for (const QChar c : texto)
    if (c.unicode() > 0xFF) return texto;
  const QByteArray bytes = texto.toLatin1();
  QStringDecoder utf8(QStringDecoder::Utf8);
  // Assigning to a QString is what runs the decoding, so hasError has an answer only after this
  // line.
  const QString lido = utf8.decode(bytes);
  // Text that mixes good and doubled accents fails here: in "é Ã§" the byte E9 followed by a space
  // is invalid UTF-8, and the original is returned.
  return utf8.hasError() ? texto : lido;
}

class TZuliDPConsultarLoteRPSMG0066 : public TZuliDPConsultarLoteRPSAbrasf {
  Q_OBJECT
 public:
  // One call and no situation query: the request is built, sent, read by LerRetornoConsultaLote
  // and then shown.
  void Consultar() override {
    PrepararConsultaLote(false);
    std::unique_ptr<TWsdlServico> servico = PegarWsdlServicoConsultarLote();
    TRetornoWS retorno = LerRetornoConsultaLote(Chamar(*servico, MontarXMLConsultaLoteRps()));
    // The reader builds a new result without a file, so the log path is added afterwards, while
    // the client that holds it is still alive.
    retorno.arquivo = servico->PegarNomeArqLogResponse();
    MostrarRetornoLote(retorno, QString());
    MostrarArquivo(retorno.arquivo);
  }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override {
    return CriarServico(QStringLiteral("TWsdlServicoConsultarMG0066"),
                        {.url = FUrlConsulta, .descricao = QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS)});
  }
  QString MontarXMLConsultaLoteRps() const {
    // The arg call belongs to the literal alone, not to the declaration before it. All values go
    // in one call, so a "%2" inside a value is not taken for a placeholder.
    return Declaracao(Codificacao::Utf8) +
           QStringLiteral(
               "<ConsultarLoteRpsEnvio xmlns=\"%1\"><Prestador><Cnpj>%2</Cnpj><InscricaoMunicipal>%3"
               "</InscricaoMunicipal></Prestador><Protocolo>%4</Protocolo></ConsultarLoteRpsEnvio>")
               .arg(kAbrasf2, Esc(FCnpjEscrit), Esc(Nutil::LimparStrToAlphaNumeric(FInscrMunicEscrit)),
                    Esc(FProtocolo));
  }
  // Pessimistic from the start: the problem text is set before anything is read, so each early
  // return leaves as a failure, and only the last lines turn it into a success.
  TRetornoWS LerRetornoConsultaLote(const QString& xml) const {
    TRetornoWS retorno;
    retorno.numeroLote = FParNumeroLoteRPS;
    const QString problemas = Vdconsts::text("ZuliSConsultaLoteProblemas");
    TnXMLDocument doc;
    XmlNode r = ElementoDaResposta(doc, xml, QStringLiteral("ConsultarLoteRpsResposta"));
    retorno.mensagem = problemas;
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaRespostaIlegivel");
      return retorno;
    }
    XmlNode m = PegarNodePorNome(r, QStringLiteral("ListaMensagemRetorno"));
    // The second name is tried only when the first element is absent. A list without children is
    // no refusal, and reading goes on to the NFS-e.
    if (m.isNull()) m = PegarNodePorNome(r, QStringLiteral("ListaMensagemRetornoLote"));
    if (!m.isNull() && !m.ChildElements().isEmpty()) {
      for (const XmlNode& e : m.ChildElements()) {
        const QList<XmlNode> filhos = e.ChildElements();
        if (filhos.isEmpty()) continue;
        // When the message opens with IdentificacaoRps the positions shift, so code and text are
        // fetched by name. Otherwise the first two children are taken: "E10" and "X" give "E10 -
        // X". With a single child, value(1) returns a default node instead of reading past the
        // end.
        const QString linha = filhos[0].LocalName() == QLatin1String("IdentificacaoRps")
                                  ? Texto(e, "Codigo") + QStringLiteral(" - ") + Texto(e, "Mensagem")
                                  : filhos[0].Text() + QStringLiteral(" - ") + filhos.value(1).Text();
        retorno.mensagens << RepararDuploUtf8(linha);
      }
      // A list with children ends the reading even if none of them produced a line: it is still a
      // refusal, and NFS-e in the same answer are not read.
      return retorno;
    }
    const XmlNode lista = PegarNodePorNome(r, QStringLiteral("ListaNfse"));
    if (!lista.isNull()) {
      for (const XmlNode& c : lista.ChildElements()) {
        const XmlNode i = PegarNodePorNome(c, QStringLiteral("InfNfse"));
        const XmlNode d = i.isNull() ? XmlNode() : PegarNodePorNome(i, QStringLiteral("IdentificacaoRps"));
        // NfseDaConsulta needs both nodes, so an entry without InfNfse or without IdentificacaoRps
        // is passed over and does not count towards success.
        if (d.isNull()) continue;
        retorno.nfses << NfseDaConsulta(i, d, FParCodigoEscrit, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
      }
    }
    // No NFS-e read is no NFS-e issued: asked again later, never confirmed.
    if (retorno.nfses.isEmpty()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return retorno;
    }
    retorno.sucesso = true;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(retorno.nfses.size()));
    return retorno;
  }
};

const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSMG0066", fabrica<TZuliDPConsultarLoteRPSMG0066>));

}  // namespace

#include "ZuliDPConsultarLoteRPSMG0066.moc"
