// System 126 (Coplan): the batch asked RPS by RPS over the range its
// protocol row kept, through Coplan's own call. A message is that RPS's
// problem and the next one is asked; a failed call stops the run, what was
// written stays. Each answer with NFS-e keeps a file of its own.
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliAbrasf2Lote.h"
#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlCoplan.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

using zuli::nfse::kit::Esc;

class TZuliDPConsultarLoteRPSCoplan : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override {
    PegarDadosConsulta();
    if (FCertSelecionado.isEmpty()) FCertSelecionado = PegarCert();
    TnWsdlCoplan porta(kCoplanConsulta, TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit, true),
                       QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS), FParPastaDestino, FCertSelecionado);
    const QString log = porta.PegarNomeArqLogResponse();
    for (int numero = FNumeroNSInicio; numero <= FNumeroNSFim; ++numero) {
      QString resposta;
      try {
        resposta = porta.ChamarAndLog(MontarXMLConsultaRps(numero));
      } catch (const Error& e) {
        MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSCoplanConsultaFalhou", numero, e.mensagem()));
        MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", log));
        return;
      }
      TRetornoWS retorno;
      Ler(retorno, resposta, numero);
      if (retorno.sucesso) {
        AtualizarDadosServicoNotaComplem(retorno.nfses);
        MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgConfirmacao,
                              MontarArrayDescrNFSeGeradas(retorno.nfses));
      } else {
        MostrarMensagemNaTree(Vdconsts::text("ZuliSCoplanRpsComProblemas", numero), TnTipoMensagem::ntMsgErro,
                              retorno.mensagens);
      }
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", log));
    }
  }
  QString MontarXMLConsultaRps(int numero) const {
    return QStringLiteral(
               "<ConsultarNfseRpsEnvio xmlns=\"%1\">\t<IdentificacaoRps><Numero>%2</Numero><Serie>%3</Serie>"
               "<Tipo>1</Tipo></IdentificacaoRps><Prestador><CpfCnpj><Cnpj>%4</Cnpj></CpfCnpj>"
               "<InscricaoMunicipal>%5</InscricaoMunicipal></Prestador></ConsultarNfseRpsEnvio>")
        .arg(kAbrasf2, QString::number(numero), Esc(FSerieRPSOriginal.trimmed()), Esc(FCnpjEscrit),
             Esc(Nutil::LimparStrToAlphaNumeric(FInscrMunicEscrit)));
  }

 private:
  void Ler(TRetornoWS& retorno, const QString& xml, int numero) {
    retorno.sucesso = false;
    TnXMLDocument doc;
    XmlNode r = ElementoDaResposta(doc, xml, QStringLiteral("ConsultarNfseRpsResposta"), false);
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return;
    }
    const XmlNode lista = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaMensagemRetorno"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      retorno.mensagens = MensagensRetorno(lista);
      return;
    }
    const XmlNode comp = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("CompNfse"));
    if (comp.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return;
    }
    // The answer's CompNfse read as a list of one.
    TnXMLDocument lote;
    lote.LoadFromXML(QStringLiteral("<ListaNfse>") + comp.XML() + QStringLiteral("</ListaNfse>"));
    LerNfsesDaConsulta(
        lote.DocumentElement(), FParCodigoEscrit,
        FParPastaDestino + QStringLiteral("NFSe_geradas_Lote_%1_RPS_%2.xml").arg(FParNumeroLoteRPS).arg(numero),
        retorno);
  }
};

const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSCoplan", fabrica<TZuliDPConsultarLoteRPSCoplan>));

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSCoplanConsultaFalhou", "A consulta do RPS %d falhou: %s"},
    {"ZuliSCoplanRpsComProblemas", "A consulta do RPS %d detectou problemas:"},
};

}  // namespace

#include "ZuliDPConsultarLoteRPSCoplan.moc"
