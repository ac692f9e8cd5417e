// Systems 95 and 96 (Pronim version 2): the batch asked at once by its
// protocol, with no situation step, through Pronim's query client in the
// layout of the office's system; the NFS-e kept in a file of their own.
#include <platform/error.h>
#include <platform/messages.h>

#include "ZuliAbrasf2Lote.h"
#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliNFSeFactory.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlPronimVersao2.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

const QString kCliente = QStringLiteral("TWsdlServicoConsultarPronimVersao2");
using zuli::nfse::kit::Esc;

class TZuliConsultarLoteRPSPronimVersao2 : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override {
    PegarDadosConsulta();
    const auto* fabrica = zuli::nfse::RegistroNfse::Buscar<zuli::nfse::soap::FabricaPronimVersao2>(kCliente);
    if (!fabrica) throw EConsultarLote(Vdconsts::text("ZuliSProvConsultaIndisponivel", kCliente));
    const int layout = TnUtilNFSE::PegarSistemaNFSeEscritorio(FParCodigoEscrit) == 96 ? 3 : 2;
    std::unique_ptr<TWsdlServico> porta =
        (*fabrica)(TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit, true),
                   QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS), FParPastaDestino, layout);
    const QString log = porta->PegarNomeArqLogResponse();
    TRetornoWS retorno;
    try {
      Ler(retorno, porta->ChamarAndLog(MontarXMLConsultaLote()));
    } catch (const Error& e) {
      retorno.sucesso = false;
      retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
      retorno.mensagens = {e.mensagem()};
    }
    MostrarRetornoComMensagem(retorno);
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", log));
  }
  // The same text for both layouts; the values escaped, the protocol comes from outside.
  QString MontarXMLConsultaLote() const {
    return QStringLiteral(
               "<ConsultarLoteRpsEnvio><Prestador><CpfCnpj><Cnpj>%1</Cnpj></CpfCnpj><InscricaoMunicipal>%2"
               "</InscricaoMunicipal></Prestador><Protocolo>%3</Protocolo></ConsultarLoteRpsEnvio>")
        .arg(Esc(FCnpjEscrit), Esc(FInscrMunicEscrit), Esc(FProtocolo));
  }

 private:
  void Ler(TRetornoWS& retorno, const QString& xml) {
    retorno.sucesso = false;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
    TnXMLDocument doc;
    XmlNode r = ElementoDaResposta(doc, xml, QStringLiteral("ConsultarLoteRpsResposta"), false);
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return;
    }
    // Each message names its RPS first: the code and the text follow it.
    for (const char* lista : {"ListaMensagemRetornoLote", "ListaMensagemRetorno"})
      for (const XmlNode& m : TnUtilNFSE::PegarNodePorNome(r, QLatin1String(lista)).ChildElements()) {
        const QList<XmlNode> partes = m.ChildElements();
        const bool comRps = !partes.isEmpty() && partes[0].LocalName() == u"IdentificacaoRps";
        const QString codigo = partes.value(comRps ? 1 : 0).Text().trimmed();
        const QString texto = partes.value(comRps ? 2 : 1).Text().trimmed();
        if (!codigo.isEmpty() || !texto.isEmpty()) retorno.mensagens << codigo + QStringLiteral(" - ") + texto;
      }
    if (!retorno.mensagens.isEmpty()) return;
    const XmlNode listaNfse = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaNfse"));
    if (listaNfse.isNull() || listaNfse.ChildElements().isEmpty()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return;
    }
    LerNfsesDaConsulta(listaNfse, FParCodigoEscrit,
                       FParPastaDestino + QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS), retorno);
  }
};

const ClassRegistrar consulta(Consulta("TZuliConsultarLoteRPSPronimVersao2",
                                       fabrica<TZuliConsultarLoteRPSPronimVersao2>));

}  // namespace

#include "ZuliConsultarLoteRPSPronimVersao2.moc"
