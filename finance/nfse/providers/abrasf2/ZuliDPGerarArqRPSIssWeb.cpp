// System 44 (IssWeb): each RPS its own GerarNfseEnvio, signed on its
// declaration and posted at once with the office's IssWeb user and secret;
// the answer holds the NFS-e. The query asks for the NFS-e of the batch's one
// RPS in an envelope of its own, with no situation step.
#include <platform/decimal.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliAbrasfDeclaracao.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

QString Esc(const QString& t) { return t.toHtmlEscaped(); }

// The office's IssWeb user and secret as they go on the wire; the secret,
// escaped as sent, is hidden in every log.
QString Credenciais(int escritorio) {
  QString login, senha;
  TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(escritorio, login, senha);
  if (!senha.isEmpty()) ExchangeLog::RegistrarSegredo(Esc(senha));
  return QStringLiteral("<username>") + Esc(TnUtilNFSE::VarNfse(QStringLiteral("Usuario"), escritorio)) +
         QStringLiteral("</username><password>") + Esc(senha) + QStringLiteral("</password>");
}

QString Texto(const XmlNode& no, const char* nome) {
  const XmlNode f = no.isNull() ? XmlNode() : no.FindChild(QString::fromLatin1(nome));
  return f.isNull() ? QString() : f.Text().trimmed();
}

// The NFS-e of an answer: its own number, code and issue date. False when
// the answer holds none, or one without number or code.
bool LerNfse(const XmlNode& raiz, TNFSeGerada& g) {
  const XmlNode inf = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("InfNfse"));
  g.numeroNfse = Texto(inf, "Numero");
  g.codigoVerificacao = Texto(inf, "CodigoVerificacao");
  const QDateTime emissao = TnUtilNFSE::DateTimeXMLToDateTime(Texto(inf, "DataEmissao"));
  g.dataEmissao = emissao.isValid() ? emissao.toString(Qt::ISODate) : QString();
  g.status = QStringLiteral("1");
  return !g.numeroNfse.isEmpty() && !g.codigoVerificacao.isEmpty();
}

class TZuliDPGerarArqRPSIssWeb : public TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSGenerico> {
  Q_OBJECT
  using Base = TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSGenerico>;

 public:
  void InicializarVariaveis() override {
    Base::InicializarVariaveis();
    FNomeElementoId = QStringLiteral("Id");
    FEhSincrono = true;
  }
  QString PegarEnderTomador(int tamanho) override {
    QString t = Base::PegarEnderTomador(tamanho);
    return Nutil::LimparString(t);
  }
  QString PegarBairroTomador(int tamanho) override {
    QString t = Base::PegarBairroTomador(tamanho);
    return Nutil::LimparString(t);
  }
  void CriarTagRaiz() override {
    FNodeLoteRps = FXmlDocument->CriarDocumento(QStringLiteral("GerarNfseEnvio"), kAbrasf2).AddChild(FPref);
  }
  void CriarTagsInicio() override {}
  void CriarTagsLoteRps() override {
    // The same element names as the batch of declarations, under one Rps.
    FNodeInfRps = FNodeLoteRps.AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    FNodeInfRps.SetAttribute(FNomeElementoId, QStringLiteral("LoteRps%1").arg(FQtdeRPSGerados + 1));
    const Dataset* notas = FCtx.curCFGESCRITORIO.get();
    XmlNode rpsNo = FNodeInfRps.AddChild(FPref);
    XmlNode id = rpsNo.ChildNodes(QStringLiteral("IdentificacaoRps"));
    id.ChildNodes(QStringLiteral("Numero"))
        .SetText(rps::Campo(notas, FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
    id.ChildNodes(QStringLiteral("Serie")).SetText(FCtx.FParSerieNF);
    id.ChildNodes(QStringLiteral("Tipo")).SetText(QStringLiteral("1"));
    const QString emissao =
        rps::Campo(notas, FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate().toString(QStringLiteral("yyyy-MM-dd"));
    rpsNo.ChildNodes(QStringLiteral("DataEmissao")).SetText(emissao);
    rpsNo.ChildNodes(QStringLiteral("Status"))
        .SetText(rps::Campo(notas, FCtx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == QLatin1String("0")
                     ? QStringLiteral("1")
                     : QStringLiteral("2"));
    FNodeInfRps.ChildNodes(QStringLiteral("Competencia")).SetText(emissao);
  }
  QString PegarCodigoMunicipalValidar() override {
    return Nutil::PreencherEsquerda(Base::PegarCodigoMunicipalValidar(), 5, u'0');
  }
  QString PegarDiscriminacao() override {
    // A line break is a blank: the cleaning would join the lines.
    QString t = Base::PegarDiscriminacao().replace(u'\r', u' ');
    return Nutil::LimparString(t, false, true);
  }
  QString PegarTelefoneCliente() override { return QStringLiteral("0"); }
  void SetarValorTagQtdeRps() override {}
  QString PegarAliquotaStr() override {
    return FormatarDecimal(Nutil::RoundValor(rps::PegarAliquota(FCtx), 2), QStringLiteral("0.00")).replace(u',', u'.');
  }
  int PegarNroRPSLoteLimite() override { return 1; }

  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return TnUtilNFSE::AssinarXml2(xml, QStringLiteral("XPath://*[local-name()='InfDeclaracaoPrestacaoServico']"),
                                   certificado, QStringLiteral("XPath:(//*[local-name()='Rps'])[1]"));
  }
  std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override {
    const int escritorio = FCtx.FParCodigoEscrit;
    FTemplateEnvio =
        QStringLiteral("<ws:gerarNfse xmlns:ws=\"%1\">{{template}}%2</ws:gerarNfse>")
            .arg(Esc(NamespaceDaInstalacao(escritorio, QStringLiteral("NamespaceServico"))), Credenciais(escritorio));
    std::unique_ptr<TWsdlServico> servico = Base::CriarWsdlServicoEnviar();
    FLogResposta = servico->PegarNomeArqLogResponse();
    return servico;
  }
  void GerarNFSe() override {
    // A fault or a lost connection issues nothing: the RPS is reported with
    // what was kept of the exchange, and the range goes on.
    try {
      Base::GerarNFSe();
    } catch (const Error& e) {
      FGerouNFSe = false;
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSProvEnvioFalhou", e.mensagem()));
      if (!FLogResposta.isEmpty())
        MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", FLogResposta));
    }
  }
  void ExtrairDadosRetornoEnvio(TRetornoWS& retorno, const TnXMLDocument& doc) override {
    const XmlNode raiz = doc.DocumentElement();
    const XmlNode lista = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("ListaMensagemRetorno"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      for (const XmlNode& m : lista.ChildElements())
        if (!m.ChildElements().isEmpty()) retorno.mensagens << TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(m);
      return;
    }
    TNFSeGerada g;
    if (!LerNfse(raiz, g)) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return;
    }
    const XmlNode id = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("IdentificacaoRps"));
    g.codigoEscrit = QString::number(FCtx.FParCodigoEscrit);
    g.numeroRps = Texto(id, "Numero");
    g.serieRps = Texto(id, "Serie");
    // An answer that does not say which RPS is the one sent.
    if (g.numeroRps.isEmpty()) g.numeroRps = QString::number(FCtx.FParNumNotaInicio);
    if (g.serieRps.isEmpty()) g.serieRps = FCtx.FParSerieNF;
    retorno.nfses << g;
    retorno.protocolo = QStringLiteral(" ");
    retorno.numeroLote = FCtx.FNumeroLote.trimmed().toInt();
    retorno.sucesso = true;
  }

 private:
  QString FLogResposta;
};

class TZuliDPConsultarLoteRpsIssWeb : public TZuliDPConsultarLoteRpsAbrasfGenerico {
  Q_OBJECT
 public:
  void Consultar() override {
    FTemplateConsultaLote =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope"
            " xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:xsi=\"%1\" xmlns:xsd=\"%2\""
            " xmlns:tns=\"%3\" xmlns:ccn1=\"%4\"><soap:Body>{{template}}</soap:Body></soap:Envelope>")
            .arg(kXsi, kXsd, Esc(NamespaceDaInstalacao(FParCodigoEscrit, QStringLiteral("NamespaceServico"))),
                 kAbrasf2);
    TZuliDPConsultarLoteRpsAbrasfGenerico::Consultar();
  }
  bool ConsultarSituacao() override { return true; }
  QString MontarXMLConsultaLote() override {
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
    XmlNode resposta;
    try {
      doc.LoadFromXML(xml);
      Nutilxml::LimparNoVazio(doc.DocumentElement());
      resposta = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("ConsultarNfseRpsResposta"));
    } catch (const Error&) {
    }
    if (resposta.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaRespostaIlegivel");
      return retorno;
    }
    const XmlNode lista = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("ListaMensagemRetorno"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      for (const XmlNode& m : lista.ChildElements())
        if (!m.ChildElements().isEmpty()) retorno.mensagens << TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(m);
      return retorno;
    }
    TNFSeGerada g;
    if (TnUtilNFSE::PegarNodePorNome(resposta, QStringLiteral("InfNfse")).isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return retorno;
    }
    if (!LerNfse(resposta, g)) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    // The RPS is the batch's, whatever the answer repeats of it.
    g.codigoEscrit = QString::number(FParCodigoEscrit);
    g.numeroRps = QString::number(FNumeroNSInicio);
    g.serieRps = FSerieRPSOriginal;
    retorno.nfses << g;
    retorno.sucesso = true;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", 1);
    return retorno;
  }

 private:
  static QString Esc(const QString& t) { return t.toHtmlEscaped(); }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSIssWeb", fabrica<TZuliDPGerarArqRPSIssWeb>));
const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRpsIssWeb", fabrica<TZuliDPConsultarLoteRpsIssWeb>));

}  // namespace

#include "ZuliDPGerarArqRPSIssWeb.moc"
