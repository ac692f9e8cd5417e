// System 19 (PR0209): the batch query on the same port as the send, with the
// office's certificate and no logs, its messages read by position and the
// NFS-e kept in an ISO-8859-1 file of their own.
#include <platform/messages.h>

#include "ZuliAbrasf2Lote.h"
#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliServicosConsulta.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

// Sends one query by CNPJ and protocol and shows one result, whether it brought notes or problems.
// Consultar loads the batch's data, makes sure of a certificate, creates the client and passes the
// reply to MontarRetornoWSConsultaLotePR0209. That method handles the failures itself and leaves
// the notes to LerNfsesDaConsulta. The constant pairs the namespace with its schema file,
// separated by a blank as xsi:schemaLocation requires.
const QString kLocal = kAbrasf2 + QStringLiteral(" nfse_v2.01.xsd");
using zuli::nfse::kit::Esc;

class TZuliDPConsultarLoteRPSPR0209 : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override {
    TRetornoWS retorno;
    PegarDadosConsulta();
    // A certificate already selected is kept; PegarCert is called only when there is none.
    if (FCertSelecionado.isEmpty()) FCertSelecionado = PegarCert();
    zuli::nfse::ConfigServicoWsdl cfg;
    cfg.url = TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit, true);
    cfg.descricao = QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS);
    cfg.certificado = FCertSelecionado;
    const QString cliente = QStringLiteral("GetNfseServicesPort");
    std::unique_ptr<TWsdlServico> porta = zuli::nfse::CriarServicoWsdl(cliente, cfg);
    // With no client the query stops here by exception, before anything is sent, and the message
    // names the client that was wanted.
    if (!porta) throw EConsultarLote(Vdconsts::text("ZuliSProvConsultaIndisponivel", cliente));
    MontarRetornoWSConsultaLotePR0209(retorno, porta->Chamar(MontarXMLConsultaLotePR0209()));
    MostrarRetornoComMensagem(retorno);
  }
  QString MontarXMLConsultaLotePR0209() const {
    return Declaracao(Codificacao::Utf8) +
           QStringLiteral(
               "<ConsultarLoteRpsEnvio xmlns=\"%1\" xmlns:xsi=\"%2\" xsi:schemaLocation=\"%3\"><Prestador><CpfCnpj>"
               "<Cnpj>%4</Cnpj></CpfCnpj></Prestador><Protocolo>%5</Protocolo></ConsultarLoteRpsEnvio>")
               .arg(kAbrasf2, kXsi, kLocal, Esc(FCnpjEscrit), Esc(FProtocolo));
  }
  void MontarRetornoWSConsultaLotePR0209(TRetornoWS& retorno, const QString& xml) {
    // The result starts as a failure with the problem text, so the early returns need only add
    // their detail.
    retorno.sucesso = false;
    retorno.mensagens.clear();
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
    TnXMLDocument doc;
    XmlNode r = ElementoDaResposta(doc, xml, QStringLiteral("ConsultarLoteRpsResposta"));
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return;
    }
    const XmlNode lista = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaMensagemRetorno"));
    // An empty message list does not count as a problem; reading goes on to the notes.
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      for (const XmlNode& m : lista.ChildElements()) {
        const QList<XmlNode> partes = m.ChildElements();
        // The first child is taken as the code and the second as the text, whatever their names:
        // E10, Invalid, Check gives "E10 - Invalid". partes[0] needs the test for emptiness, while
        // value(1) yields a default node when there is only one child.
        if (!partes.isEmpty()) retorno.mensagens << partes[0].Text() + QStringLiteral(" - ") + partes.value(1).Text();
      }
      return;
    }
    const XmlNode listaNfse = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaNfse"));
    if (listaNfse.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return;
    }
    // Nothing in this class sets sucesso to true, so the outcome of this path is whatever
    // LerNfsesDaConsulta leaves in retorno.
    LerNfsesDaConsulta(listaNfse, FParCodigoEscrit,
                       FParPastaDestino + QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS), retorno);
  }
};

const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSPR0209", fabrica<TZuliDPConsultarLoteRPSPR0209>));

}  // namespace

#include "ZuliDPConsultarLoteRPSPR0209.moc"
