// System 37 (RO0017): the batch query in the municipality's exact request
// text, its problems read from ListaMensagemRetornoLote only and the NFS-e
// kept in an ISO-8859-1 file of their own.
#include <platform/messages.h>

#include "ZuliAbrasf2Lote.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliServicosConsulta.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::ConfigServicoWsdl;

namespace {

// Makes one batch query by protocol and returns the outcome as a TRetornoWS by value. Consultar
// loads the data and the address, then joins the three overrides: one creates the client, one
// writes the request and one reads the reply. The reader starts from the problem text and returns
// early for an unknown reply, for messages or for a missing note list. Only when ListaNfse is
// present does it hand over to LerNfsesDaConsulta, which receives the result to complete.
class TZuliDPConsultarLoteRPSRO0017 : public TZuliDPConsultarLoteRPSAbrasf {
  Q_OBJECT
 public:
  void Consultar() override {
    PegarDadosConsulta();
    // Must come before the client is created, because PegarWsdlServicoConsultarLote copies
    // FUrlConsulta into its configuration.
    FUrlConsulta = TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit, true);
    std::unique_ptr<TWsdlServico> servico = PegarWsdlServicoConsultarLote();
    TRetornoWS retorno = MontarRetornoWSConsultaLote(Chamar(*servico, MontarXMLConsultaLote()));
    MostrarRetornoDoServico(retorno, *servico);
  }
  // The municipal registration passes through InscricaoDigitos before it is escaped; the CNPJ and
  // protocol are only escaped.
  QString MontarXMLConsultaLote() override {
    // The blank runs are the municipality's.
    return Declaracao(Codificacao::Utf8) +
           QStringLiteral(
               "<ConsultarLoteRpsEnvio xmlns=\"%1\">  <Prestador>    <CpfCnpj>       <Cnpj>%2</Cnpj>    </CpfCnpj> "
               "    <InscricaoMunicipal>%3</InscricaoMunicipal>  </Prestador>  <Protocolo>%4</Protocolo>"
               "</ConsultarLoteRpsEnvio>")
               .arg(kAbrasf2, zuli::nfse::kit::Esc(FCnpjEscrit),
                    zuli::nfse::kit::Esc(InscricaoDigitos(FInscrMunicEscrit)), zuli::nfse::kit::Esc(FProtocolo));
  }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override {
    ConfigServicoWsdl c;
    c.url = FUrlConsulta;
    c.descricao = QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS);
    c.pastaLog = FParPastaDestino;
    // The service namespace is read from the settings of the office, so it is not fixed in the
    // code.
    c.namespaceServico = NamespaceDaInstalacao(FParCodigoEscrit, QStringLiteral("NamespaceServico"));
    return CriarServico(QStringLiteral("TWsdlServicoConsultaLoteRO0017"), c);
  }
  TRetornoWS MontarRetornoWSConsultaLote(const QString& xml) override {
    TRetornoWS retorno;
    retorno.numeroLote = FParNumeroLoteRPS;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
    TnXMLDocument doc;
    XmlNode r = ElementoDaResposta(doc, xml, QStringLiteral("ConsultarLoteRpsResposta"));
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    const XmlNode lista = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaMensagemRetornoLote"));
    // An empty list is passed over, and the notes are looked for next.
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      // Codigo and Mensagem are fetched by name, so their order does not matter: Mensagem Invalid
      // before Codigo E10 still gives "E10 - Invalid". Entries without child elements are skipped.
      for (const XmlNode& m : lista.ChildElements())
        if (!m.ChildElements().isEmpty())
          retorno.mensagens << m.FindChild(QStringLiteral("Codigo")).Text() + QStringLiteral(" - ") +
                                   m.FindChild(QStringLiteral("Mensagem")).Text();
      return retorno;
    }
    const XmlNode listaNfse = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaNfse"));
    if (listaNfse.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return retorno;
    }
    // The path is plain joining, so the folder must already end in a separator.
    LerNfsesDaConsulta(listaNfse, FParCodigoEscrit,
                       FParPastaDestino + QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS), retorno);
    return retorno;
  }
};

const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSRO0017", fabrica<TZuliDPConsultarLoteRPSRO0017>));

}  // namespace

#include "ZuliDPConsultarLoteRPSRO0017.moc"
