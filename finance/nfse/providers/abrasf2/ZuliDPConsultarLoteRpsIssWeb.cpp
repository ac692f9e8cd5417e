// The IssWeb query (system 44): the NFS-e of the batch's one RPS, asked by
// consultarNfsePorRps in an envelope of its own, with no situation step.
#include <platform/messages.h>

#include "ZuliNfseUnitaria.h"
#include "ZuliNfseKitXml.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using namespace zuli::nfse::unitaria;

namespace {

using zuli::nfse::kit::Esc;

// Fits a query for a single RPS into the generic batch query of its base class. Consultar only
// prepares the envelope and leaves the run to the base, while the overrides skip the situation
// step, write the request and read the reply. The envelope and the request depend on each other:
// the prefixes used in one are declared in the other. The reader returns a failure with its
// reason, or a success holding exactly one note.
class TZuliDPConsultarLoteRpsIssWeb : public TZuliDPConsultarLoteRpsAbrasfGenerico {
  Q_OBJECT
 public:
  void Consultar() override {
    // Has to be filled before the base Consultar runs. It declares the tns and ccn1 prefixes that
    // MontarXMLConsultaLote uses; renaming one in a single place would leave it undeclared and the
    // XML invalid. It is built at run time because the tns namespace comes from the office's
    // settings.
    FTemplateConsultaLote = zuli::nfse::kit::EnvelopeSoap(
        {.antes = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
         .prefixo = QStringLiteral("soap"),
         .ns = {{QStringLiteral("xsi"), kXsi},
                {QStringLiteral("xsd"), kXsd},
                {QStringLiteral("tns"), NamespaceDaInstalacao(FParCodigoEscrit, QStringLiteral("NamespaceServico"))},
                {QStringLiteral("ccn1"), kAbrasf2}}},
        QStringLiteral("{{template}}"));
    TZuliDPConsultarLoteRpsAbrasfGenerico::Consultar();
  }
  bool ConsultarSituacao() override { return true; }
  QString MontarXMLConsultaLote() override {
    // There is no XML declaration here, since the envelope has it and a second one inside the body
    // would not be well formed. Credenciais goes in without Esc, unlike the series, CNPJ and
    // registration, so it has to be finished XML.
    return QStringLiteral(
               "<tns:consultarNfsePorRps><ccn1:ConsultarNfseRpsEnvio><ccn1:IdentificacaoRps><ccn1:Numero>%1"
               "</ccn1:Numero><ccn1:Serie>%2</ccn1:Serie><ccn1:Tipo>1</ccn1:Tipo></ccn1:IdentificacaoRps>"
               "<ccn1:Prestador><ccn1:CpfCnpj><ccn1:Cnpj>%3</ccn1:Cnpj></ccn1:CpfCnpj><ccn1:InscricaoMunicipal>%4"
               "</ccn1:InscricaoMunicipal></ccn1:Prestador></ccn1:ConsultarNfseRpsEnvio>%5"
               "</tns:consultarNfsePorRps>")
        .arg(QString::number(FNumeroNSInicio), Esc(FSerieRPSOriginal), Esc(FCnpjEscrit), Esc(FInscrMunicEscrit),
             Credenciais(FParCodigoEscrit));
  }
  TRetornoWS MontarRetornoWSConsultaLote(const QString& xml) override {
    TRetornoWS retorno;
    retorno.numeroLote = FParNumeroLoteRPS;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
    TnXMLDocument doc;
    XmlNode resposta = ElementoDaResposta(doc, xml, QStringLiteral("ConsultarNfseRpsResposta"));
    if (resposta.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaRespostaIlegivel");
      return retorno;
    }
    // Sought from the document root, so messages beside the response element are found as well;
    // the response element itself must still exist, or the method has already returned.
    const XmlNode lista = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("ListaMensagemRetorno"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      for (const XmlNode& m : lista.ChildElements())
        if (!m.ChildElements().isEmpty()) retorno.mensagens << TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(m);
      return retorno;
    }
    TNFSeGerada g;
    // Tested apart from LerNfse so that the two cases get different texts: no note yet means
    // trying later, a note that cannot be read means an unknown answer.
    if (TnUtilNFSE::PegarNodePorNome(resposta, QStringLiteral("InfNfse")).isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return retorno;
    }
    if (!LerNfse(TnUtilNFSE::PegarNodePorNome(resposta, QStringLiteral("InfNfse")), g)) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    // The RPS is the batch's, whatever the answer repeats of it.
    g.codigoEscrit = QString::number(FParCodigoEscrit);
    // The same number that the request carried, so note and query cannot disagree.
    g.numeroRps = QString::number(FNumeroNSInicio);
    g.serieRps = FSerieRPSOriginal;
    retorno.nfses << g;
    retorno.sucesso = true;
    // The count is fixed because this method adds one note at most.
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", 1);
    return retorno;
  }
};

const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRpsIssWeb", fabrica<TZuliDPConsultarLoteRpsIssWeb>));

}  // namespace

#include "ZuliDPConsultarLoteRpsIssWeb.moc"
