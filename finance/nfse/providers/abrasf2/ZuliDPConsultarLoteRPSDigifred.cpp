// System 25's batch query: asked once, the reply's lists read wherever they
// stand in it, the NFS-e found saved as received.
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/xml.h>

#include "ZuliAbrasf2Lote.h"
#include "ZuliDPConsultarLoteRPSAbrasf.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

using zuli::nfse::kit::Esc;

// Sends one batch query and turns the answer into a single TRetornoWS. Consultar prepares the
// data, gets the client, sends the text of MontarXMLConsultaLote and passes the raw reply to
// MontarRetornoWSConsultaLoteDigifred, whose result is then shown. That reader tries the batch's
// messages first, then the general messages, then the notes, and stops at the first kind it finds.
// Success is set only after at least one complete NFS-e has been read. The small helper here reads
// the text of a named node below another.
QString Texto(const XmlNode& no, const char* nome) {
  return no.isNull() ? QString() : PegarNodePorNome(no, QString::fromLatin1(nome)).Text();
}

class TZuliDPConsultarLoteRPSDigifred : public TZuliDPConsultarLoteRPSAbrasf {
  Q_OBJECT
 public:
  void Consultar() override {
    PrepararConsultaLote(false);
    std::unique_ptr<TWsdlServico> servico = PegarWsdlServicoConsultarLote();
    TRetornoWS retorno;
    MontarRetornoWSConsultaLoteDigifred(retorno, Chamar(*servico, MontarXMLConsultaLote()));
    MostrarRetornoDoServico(retorno, *servico);
  }
  QString MontarXMLConsultaLote() override {
    // The blank runs are the municipality's.
    return Declaracao(Codificacao::Utf8) +
           QStringLiteral(
               "<ConsultarLoteRpsEnvio xmlns=\"%1\">  <Prestador>   <CpfCnpj>      <Cnpj>%2</Cnpj>    </CpfCnpj>"
               "    <InscricaoMunicipal>%3</InscricaoMunicipal>  </Prestador>  <Protocolo>%4</Protocolo>"
               "</ConsultarLoteRpsEnvio>")
               .arg(kAbrasf2, Esc(FCnpjEscrit), Esc(FInscrMunicEscrit), Esc(FProtocolo));
  }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override {
    return CriarServico(
        QStringLiteral("TWsdlServicoConsultarDigifred"),
        {.url = FUrlConsulta, .descricao = QStringLiteral("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS)});
  }

  void MontarRetornoWSConsultaLoteDigifred(TRetornoWS& retorno, const QString& xml) {
    // Drops whatever the caller's object held. sucesso becomes true only near the end, so each
    // early return leaves it at its initial value.
    retorno = TRetornoWS();
    retorno.numeroLote = FParNumeroLoteRPS;
    const QString problemas = Vdconsts::text("ZuliSConsultaLoteProblemas");
    TnXMLDocument doc;
    try {
      doc.LoadFromXML(xml);
      // Kept inside the try, so a failure while cleaning is reported as an unreadable answer, just
      // like a failure to parse.
      Nutilxml::LimparNoVazio(doc.DocumentElement());
    } catch (const Error&) {
      retorno.mensagem = problemas;
      retorno.mensagens << Vdconsts::text("ZuliSConsultaRespostaIlegivel");
      return;
    }
    const XmlNode raiz = doc.DocumentElement();
    XmlNode r = PegarNodePorNome(raiz, QStringLiteral("ConsultarLoteRpsResposta"));
    // The second wrapper name is tried only when the first is missing. r narrows the search for
    // ListaNfse alone; both message lists are sought from the root, so they are found outside
    // either wrapper too.
    if (r.isNull()) r = PegarNodePorNome(raiz, QStringLiteral("ConsultarLoteRpsResult"));
    if (const XmlNode lote = PegarNodePorNome(raiz, QStringLiteral("ListaMensagemRetornoLote")); !lote.isNull()) {
      // Side by side: an IdentificacaoRps opens a message, what follows extends it.
      retorno.mensagem = problemas;
      // Children IdentificacaoRps (Serie A, Numero 12), then texts E10 and Invalid, make the one
      // line "A 12 - E10 - Invalid"; the next IdentificacaoRps starts another. A text that comes
      // before any identification opens a line itself, because last() must not be called on an
      // empty list.
      for (const XmlNode& filho : lote.ChildElements()) {
        if (filho.LocalName() == QLatin1String("IdentificacaoRps"))
          retorno.mensagens << Texto(filho, "Serie") + u' ' + Texto(filho, "Numero");
        else if (retorno.mensagens.isEmpty())
          retorno.mensagens << filho.Text();
        else
          retorno.mensagens.last() += QStringLiteral(" - ") + filho.Text();
      }
      return;
    }
    if (const XmlNode lista = PegarNodePorNome(raiz, QStringLiteral("ListaMensagemRetorno")); !lista.isNull()) {
      retorno.mensagem = problemas;
      for (const XmlNode& m : lista.ChildElements())
        retorno.mensagens << Texto(m, "Codigo") + QStringLiteral(" - ") + Texto(m, "Mensagem") + QStringLiteral(" - ") +
                                 Texto(m, "Correcao");
      return;
    }
    // Without one of the two wrappers no notes are looked for, and the answer ends as not
    // recognised.
    const XmlNode listaNfse = r.isNull() ? XmlNode() : PegarNodePorNome(r, QStringLiteral("ListaNfse"));
    if (listaNfse.isNull()) {
      // Neither messages nor NFS-e: an answer this reader does not know.
      retorno.mensagem = problemas;
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return;
    }
    for (const XmlNode& comp : listaNfse.ChildElements()) {
      const XmlNode inf = PegarNodePorNome(comp, QStringLiteral("InfNfse"));
      const XmlNode id = inf.isNull() ? XmlNode() : PegarNodePorNome(inf, QStringLiteral("IdentificacaoRps"));
      // The last argument is the date pattern of this reply, with dots in the time as well:
      // 05.03.2024 14.07.09.
      const TNFSeGerada g = NfseDaConsulta(inf, id, FParCodigoEscrit, QStringLiteral("dd.MM.yyyy HH.mm.ss"));
      // An entry without its number or RPS marks nothing.
      if (g.numeroRps.isEmpty() || g.numeroNfse.isEmpty() || g.codigoVerificacao.isEmpty()) {
        // One incomplete entry does not stop the others. Of three entries with one incomplete, two
        // are kept, the result is a success and this message goes along with it.
        retorno.mensagens << Vdconsts::text("ZuliSProvNfseIncompleta", g.numeroRps);
        continue;
      }
      retorno.nfses << g;
    }
    // Reached with an empty list or when each entry was incomplete; in the second case the
    // messages about those entries stand before this one.
    if (retorno.nfses.isEmpty()) {
      retorno.mensagem = problemas;
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return;
    }
    retorno.sucesso = true;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(retorno.nfses.size()));
    // The folder is joined without a separator, so FParPastaDestino has to end in one. The name
    // holds only the batch number, so a repeated query of the same batch uses the same path.
    retorno.arquivo = FParPastaDestino + QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS);
    // As it was received, not the cleaned document.
    TnUtilNFSE::SalvarArquivoComoUTF8(xml, retorno.arquivo);
  }
};

const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSDigifred", fabrica<TZuliDPConsultarLoteRPSDigifred>));

}  // namespace

#include "ZuliDPConsultarLoteRPSDigifred.moc"
