// System 44 (IssWeb): each RPS its own GerarNfseEnvio, signed on its
// declaration and posted at once with the office's IssWeb user and secret;
// the answer holds the NFS-e.
#include <platform/decimal.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliLoteSincrono201.h"
#include "ZuliNfseUnitaria.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using namespace zuli::nfse::unitaria;
namespace rps = zuli::rps;

namespace {

using zuli::nfse::kit::Esc;

// The client's creation leaves two things behind for the other steps: the envelope in
// FTemplateEnvio and the name of the response log in FLogResposta, which GerarNFSe quotes if the
// exchange fails.
class TZuliDPGerarArqRPSIssWeb : public TZuliDeclaracaoSincrona {
  Q_OBJECT
  using Base = TZuliDeclaracaoSincrona;

 public:
  QString PegarEnderTomador(int tamanho) override {
    QString t = Base::PegarEnderTomador(tamanho);
    return Nutil::LimparString(t);
  }
  QString PegarBairroTomador(int tamanho) override {
    QString t = Base::PegarBairroTomador(tamanho);
    return Nutil::LimparString(t);
  }
  void CriarTagRaiz() override {
    // FNodeLoteRps is the outer Rps, the place where ChamarAssinar puts the signature.
    FNodeLoteRps = FXmlDocument->CriarDocumento(QStringLiteral("GerarNfseEnvio"), kAbrasf2).AddChild(FPref);
  }
  void CriarTagsInicio() override {}
  void CriarTagsLoteRps() override {
    // The same element names as the batch of declarations, under one Rps.
    FNodeInfRps = FNodeLoteRps.AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // This identifier marks the element that is signed. The count is raised by one, so with none
    // generated yet it is LoteRps1.
    FNodeInfRps.SetAttribute(FNomeElementoId, QStringLiteral("LoteRps%1").arg(FQtdeRPSGerados + 1));
    const Dataset* notas = FCtx.curCFGESCRITORIO.get();
    XmlNode rpsNo = FNodeInfRps.AddChild(FPref);
    XmlNode id = rpsNo.ChildNodes(QStringLiteral("IdentificacaoRps"));
    id.ChildNodes(QStringLiteral("Numero"))
        .SetText(rps::Campo(notas, FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
    id.ChildNodes(QStringLiteral("Serie")).SetText(FCtx.FParSerieNF);
    id.ChildNodes(QStringLiteral("Tipo")).SetText(QStringLiteral("1"));
    // A date without time, used for both DataEmissao and Competencia.
    const QString emissao =
        rps::Campo(notas, FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate().toString(QStringLiteral("yyyy-MM-dd"));
    rpsNo.ChildNodes(QStringLiteral("DataEmissao")).SetText(emissao);
    // Operation "0" is sent as status 1, any other value as 2.
    rpsNo.ChildNodes(QStringLiteral("Status"))
        .SetText(rps::Campo(notas, FCtx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == QLatin1String("0")
                     ? QStringLiteral("1")
                     : QStringLiteral("2"));
    FNodeInfRps.ChildNodes(QStringLiteral("Competencia")).SetText(emissao);
  }
  // The service code is filled with zeros on the left up to five characters: 702 becomes 00702.
  QString PegarCodigoMunicipalValidar() override {
    return Nutil::PreencherEsquerda(Base::PegarCodigoMunicipalValidar(), 5, u'0');
  }
  QString PegarDiscriminacao() override {
    // A line break is a blank: the cleaning would join the lines.
    QString t = Base::PegarDiscriminacao().replace(u'\r', u' ');
    return Nutil::LimparString(t, false, true);
  }
  // The phone is a fixed "0", whatever the client's record holds.
  QString PegarTelefoneCliente() override { return QStringLiteral("0"); }
  void SetarValorTagQtdeRps() override {}
  // At least one whole digit and two decimals, with a point: 2.5 gives 2.50 and zero gives 0.00.
  QString PegarAliquotaStr() override {
    return FormatarDecimal(Nutil::RoundValor(rps::PegarAliquota(FCtx), 2), QStringLiteral("0.00")).replace(u',', u'.');
  }
  // With one RPS per request, ExtrairDadosRetornoEnvio can fall back on FParNumNotaInicio when the
  // answer does not name the RPS.
  int PegarNroRPSLoteLimite() override { return 1; }

  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    // The first path selects the declaration to sign, the last one the element that receives the
    // signature. Both the outer and the inner element are called Rps, so the parentheses with [1]
    // are needed to pick the first in the document, the outer one.
    return TnUtilNFSE::AssinarXml2(xml, QStringLiteral("XPath://*[local-name()='InfDeclaracaoPrestacaoServico']"),
                                   certificado, QStringLiteral("XPath:(//*[local-name()='Rps'])[1]"));
  }
  std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override {
    const int escritorio = FCtx.FParCodigoEscrit;
    // The template has to be ready before the base creates the client. Both values go in one arg
    // call, which replaces them in a single pass, so a percent sign followed by a digit in the
    // namespace is not taken for a placeholder. {{template}} stays in the text, to be replaced by
    // the signed XML.
    FTemplateEnvio =
        QStringLiteral("<ws:gerarNfse xmlns:ws=\"%1\">{{template}}%2</ws:gerarNfse>")
            .arg(Esc(NamespaceDaInstalacao(escritorio, QStringLiteral("NamespaceServico"))), Credenciais(escritorio));
    std::unique_ptr<TWsdlServico> servico = Base::CriarWsdlServicoEnviar();
    // The log name is kept now because the client belongs to the caller once returned, and
    // GerarNFSe may need the name after a failure.
    FLogResposta = servico->PegarNomeArqLogResponse();
    return servico;
  }
  void GerarNFSe() override {
    // A fault or a lost connection issues nothing: the RPS is reported with
    // what was kept of the exchange, and the range goes on.
    try {
      Base::GerarNFSe();
    } catch (const Error& e) {
      // Cleared so that a failed exchange does not count as an issued note.
      FGerouNFSe = false;
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSProvEnvioFalhou", e.mensagem()));
      // The name is empty if the failure came before a client was ever created; then there is no
      // log to point to.
      if (!FLogResposta.isEmpty())
        MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", FLogResposta));
    }
  }
  void ExtrairDadosRetornoEnvio(TRetornoWS& retorno, const TnXMLDocument& doc) override {
    const XmlNode raiz = doc.DocumentElement();
    const XmlNode lista = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("ListaMensagemRetorno"));
    // An empty message list is not a refusal: reading goes on to the note. With entries in it,
    // each one that has content becomes a message and the method ends without setting sucesso.
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      for (const XmlNode& m : lista.ChildElements())
        if (!m.ChildElements().isEmpty()) retorno.mensagens << TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(m);
      return;
    }
    TNFSeGerada g;
    // An answer with neither messages nor a readable note is reported as not recognised.
    if (!LerNfse(TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("InfNfse")), g)) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return;
    }
    const XmlNode id = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("IdentificacaoRps"));
    g.codigoEscrit = QString::number(FCtx.FParCodigoEscrit);
    g.numeroRps = Texto(id, "Numero");
    g.serieRps = Texto(id, "Serie");
    // An answer that does not say which RPS is the one sent.
    if (g.numeroRps.isEmpty()) g.numeroRps = QString::number(FCtx.FParNumNotaInicio);
    // Number and series fall back separately, so an answer that gives only one of them keeps it.
    if (g.serieRps.isEmpty()) g.serieRps = FCtx.FParSerieNF;
    retorno.nfses << g;
    retorno.protocolo = QStringLiteral(" ");
    // A lot number that is blank or not numeric converts to 0.
    retorno.numeroLote = FCtx.FNumeroLote.trimmed().toInt();
    retorno.sucesso = true;
  }

 private:
  // Written by CriarWsdlServicoEnviar and read by GerarNFSe when the send fails.
  QString FLogResposta;
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSIssWeb", fabrica<TZuliDPGerarArqRPSIssWeb>));

}  // namespace

#include "ZuliDPGerarArqRPSIssWeb.moc"
