// System 37 (RO0017): ABRASF 2.00 declarations of the whole range in one
// batch, through the municipality's own document/literal port (the ABRASF
// 2.00 header, the messages as escaped text). Declarations and batch take
// their sent form (no identifiers, the batch's version) before they are
// signed, each declaration on its own, so no signed text is edited after.
#include <libxml/tree.h>
#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/soap.h>

#include <QRegularExpression>

#include "ZuliProvedoresProcesso.h"
#include "ZuliServicosConsulta.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::ConfigServicoWsdl;
namespace rps = zuli::rps;

namespace {

const QString kConversao = QStringLiteral("Erro ao realizar conversão dos dados de resposta XML");

// The special regimes the municipality takes, as "code=description" lines.
QString GetListaRegimeEspecialTributacaoPortoVelhoRO() {
  return QStringLiteral(
      "1=Microempresa Municipal\r\n2=Estimativa\r\n3=Sociedade de Profissionais\r\n4=Cooperativa\r\n"
      "5=Microempresário Individual (MEI)\r\n6=Microempresário e Empresa de Pequeno Porte (ME EPP)");
}

// The registration's digits without leading zeros, as text: no integer can cut it.
QString Inscricao(const QString& texto) {
  QString digitos = texto;
  digitos.remove(QRegularExpression(QStringLiteral("\\D")));
  while (digitos.startsWith(u'0')) digitos.remove(0, 1);
  return digitos;
}

QString Data(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString SimNao(const Field& f) {
  return f.asString().trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
}

// nfseSOAP: document/literal, the action the namespace and the operation.
class TWsdlServicoRO0017 : public TWsdlServico {
 public:
  TWsdlServicoRO0017(const ConfigServicoWsdl& c, QString operacao)
      : TWsdlServico(Endpoint(c.url), c.descricao, c.pastaLog),
        FNamespace(c.namespaceServico),
        FOperacao(std::move(operacao)) {}
  QString Chamar(const QString& xml) override {
    const SoapBinding porta{.targetNamespace = FNamespace, .acao = FNamespace + QStringLiteral("/%operationName%")};
    const QString cabecalho = QStringLiteral(
                                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cabecalho xmlns=\"%1\" versao=\"2.00\">"
                                  "<versaoDados>2.00</versaoDados></cabecalho>")
                                  .arg(kAbrasf2);
    // The request object is the body element; its parts go as escaped text.
    const QString corpo =
        QStringLiteral(
            "<%1Request xmlns=\"%2\"><nfseCabecMsg>%3</nfseCabecMsg><nfseDadosMsg>%4"
            "</nfseDadosMsg></%1Request>")
            .arg(FOperacao, FNamespace.toHtmlEscaped(), cabecalho.toHtmlEscaped(), xml.toHtmlEscaped());
    const QString resposta = Postar(EnvelopeComCorpo(corpo), AcaoDaOperacao(porta, FOperacao), SoapVersion::Soap11);
    TnXMLDocument doc;
    XmlNode saida;
    try {
      doc.LoadFromXML(resposta);
      saida = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("outputXML"));
    } catch (const Error&) {
    }
    if (saida.isNull()) throw Error(kConversao);
    return saida.Text();
  }
  QString ChamarAndLog(const QString& xml) override {
    try {
      return TWsdlServico::ChamarAndLog(xml);
    } catch (const Error& e) {
      if (!e.mensagem().contains(kConversao)) throw;
      throw Error(e.mensagem() + QStringLiteral(". Por favor, execute a consulta de lote RPS novamente mais tarde."));
    }
  }

 private:
  // The configured address is the endpoint itself: no description is read at run time.
  static QString Endpoint(const QString& url) {
    QString u = url.trimmed();
    const qsizetype i = u.indexOf(QStringLiteral("?wsdl"), 0, Qt::CaseInsensitive);
    return i < 0 ? u : u.left(i);
  }
  QString FNamespace, FOperacao;
};

class TZuliDPGerarArqRPSRO0017 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  void CriarTagRaiz() override {
    XmlNode raiz = FXmlDocument->CriarDocumento(Nome(QStringLiteral("EnviarLote"), QStringLiteral("Envio")), kAbrasf2);
    FNodeLoteRps = raiz.AddChild(Nome(QStringLiteral("Lote")));
    FNodeLoteRps.SetAttribute(FNomeElementoId, QStringLiteral("lote1"));
  }
  void CriarTagsInicio() override {
    FNodeLoteRps.AddChild(QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
    FNodeLoteRps.AddChild(QStringLiteral("CpfCnpj"))
        .AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
    FNodeLoteRps.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
    FNodeLoteRps.AddChild(Nome(QStringLiteral("Quantidade")), QStringLiteral("0"));
  }
  QString PegarInscrMunicEscrit() override {
    const QString inscricao = Inscricao(TZuliDPGerarArqRPSProvedor::PegarInscrMunicEscrit());
    if (inscricao.isEmpty()) Problema(Vdconsts::text("ZuliSRpsAbrasfSemInscrMunic"));
    return inscricao;
  }
  void CriarTagsLoteRps() override {
    FNodeInfRps = FNodeLoteRps.ChildNodes(Nome(QStringLiteral("Lista")))
                      .AddChild(FPref)
                      .AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    FNodeInfRps.SetAttribute(FNomeElementoId, QStringLiteral("rps") + QString::number(FQtdeRPSGerados + 1));
    XmlNode rpsNo = FNodeInfRps.AddChild(FPref);
    XmlNode id = rpsNo.AddChild(Nome(QStringLiteral("Identificacao")));
    id.AddChild(QStringLiteral("Numero"), Campo(FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
    id.AddChild(QStringLiteral("Serie"), FCtx.FParSerieNF);
    id.AddChild(QStringLiteral("Tipo"), QStringLiteral("1"));
    rpsNo.AddChild(QStringLiteral("DataEmissao"), Data(Clock::current().now().date()));
    rpsNo.AddChild(QStringLiteral("Status"), Campo(FCtx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == u"0"
                                                 ? QStringLiteral("1")
                                                 : QStringLiteral("2"));
    FNodeInfRps.AddChild(QStringLiteral("Competencia"), Data(Campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate()));
  }
  void CriarTagsServico() override {
    const Decimal servicos = rps::CalcularValorTotalNota(FCtx);
    FCtx.curSERVICONOTAITEM->first();
    const Dataset* itens = FCtx.curSERVICONOTAITEM.get();
    const auto valor = [&](int ix, const char* cache) {
      return rps::IntFormatFloatForcarZerado(rps::Campo(itens, ix, cache).asDecimal());
    };
    const QString sub = QStringLiteral("{sub}");
    XmlNode servico = FNodeInfRps.AddChild(QStringLiteral("Servico"));
    XmlNode v = servico.AddChild(QStringLiteral("Valores"));
    v.AddChild(QStringLiteral("ValorServicos"), rps::IntFormatFloat(servicos, 2));
    v.AddChild(QStringLiteral("ValorDeducoes"), sub);
    v.AddChild(QStringLiteral("ValorPis"), valor(FCtx.ixVALORPIS, "ixVALORPIS"));
    v.AddChild(QStringLiteral("ValorCofins"), valor(FCtx.ixVALORCOFINS, "ixVALORCOFINS"));
    v.AddChild(QStringLiteral("ValorInss"), valor(FCtx.ixVALORINSS, "ixVALORINSS"));
    v.AddChild(QStringLiteral("ValorIr"), valor(FCtx.ixVALORIRRF, "ixVALORIRRF"));
    v.AddChild(QStringLiteral("ValorCsll"), valor(FCtx.ixVALORCSLL, "ixVALORCSLL"));
    v.AddChild(QStringLiteral("OutrasRetencoes"), sub);
    v.AddChild(
        QStringLiteral("ValorIss"),
        rps::IntFormatFloatForcarZerado(rps::Campo(itens, FCtx.ixVALORISS, "ixVALORISS").asDecimal() +
                                        rps::Campo(itens, FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO").asDecimal()));
    v.AddChild(QStringLiteral("Aliquota"), PegarAliquotaStr());
    v.AddChild(QStringLiteral("DescontoIncondicionado"), sub);
    v.AddChild(QStringLiteral("DescontoCondicionado"), sub);
    servico.AddChild(QStringLiteral("IssRetido"), TemIssRetido() ? QStringLiteral("1") : QStringLiteral("2"));
    const QString codigo = PegarCodigoMunicipalValidar();
    if (codigo.size() > 5)
      Problema(Vdconsts::text("ZuliSProvCodigoMunicipalLongo",
                              rps::Campo(itens, FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").asString().trimmed(),
                              codigo));
    else
      servico.AddChild(QStringLiteral("ItemListaServico"), codigo);
    servico.AddChild(QStringLiteral("CodigoCnae"),
                     Complem(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO"));
    servico.AddChild(QStringLiteral("CodigoTributacaoMunicipio"),
                     Complem(FCtx.ixComplemCODIGOTRIBMUNICSERVICO, "ixComplemCODIGOTRIBMUNICSERVICO"));
    servico.AddChild(QStringLiteral("Discriminacao"), PegarDiscriminacao());
    servico.AddChild(QStringLiteral("CodigoMunicipio"),
                     QString::number(rps::PegarCodigoMunicipioPrestacaoServico(FCtx)));
    servico.AddChild(QStringLiteral("ExigibilidadeISS"),
                     Complem(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO"));
  }
  void CriarTagsPrestador() override {
    XmlNode prestador = FNodeInfRps.AddChild(QStringLiteral("Prestador"));
    prestador.AddChild(QStringLiteral("CpfCnpj")).AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
    prestador.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
  }
  void CriarTagsTomador() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsTomador();
    const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
    FNodeInfRps.AddChild(QStringLiteral("RegimeEspecialTributacao"), PegarRegimeEspecialTributacao());
    FNodeInfRps.AddChild(
        QStringLiteral("OptanteSimplesNacional"),
        SimNao(rps::Campo(complem, FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")));
    FNodeInfRps.AddChild(
        QStringLiteral("IncentivoFiscal"),
        SimNao(rps::Campo(complem, FCtx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL")));
  }
  QString PegarTelefoneCliente() override { return TZuliDPGerarArqRPSProvedor::PegarTelefoneCliente().left(20); }
  QString PegarEmailTomador() override { return PrimeiroEmail(TZuliDPGerarArqRPSProvedor::PegarEmailTomador()); }
  QString PegarAliquotaStr() override { return rps::IntFormatFloat(rps::PegarAliquota(FCtx), 4); }
  // The file keeps the identifiers the sent text has not; the sent text is the one to check.
  QString PegarArquivoSchema() override { return {}; }
  QString PegarRegimeEspecialTributacao() {
    const QString regime =
        Complem(FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO").trimmed();
    if (!GetListaRegimeEspecialTributacaoPortoVelhoRO().contains(u'=' + regime))
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSProvRegimeInvalido"), true);
    return regime;
  }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return AssinarLoteRpsPortoVelhoRO(xml, certificado);
  }
  // The final form first, then the signatures: each declaration signed in its
  // Rps on its own (the reference "" is that Rps), the batch last.
  QString AssinarLoteRpsPortoVelhoRO(const QString& xml, const QString& certificado) {
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    XmlNode lote = doc.DocumentElement().FindChild(Nome(QStringLiteral("Lote")));
    xmlUnsetProp(lote.raw(), BAD_CAST "id");
    lote.SetAttribute(QStringLiteral("versao"), QStringLiteral("2.00"));
    XmlNode lista = lote.FindChild(Nome(QStringLiteral("Lista")));
    for (XmlNode entrada : lista.ChildElements()) {
      xmlUnsetProp(entrada.FindChild(QStringLiteral("InfDeclaracaoPrestacaoServico")).raw(), BAD_CAST "id");
      TnXMLDocument sozinho;
      sozinho.LoadFromXML(entrada.XML());
      XmlNode raiz = sozinho.DocumentElement();
      if (raiz.NamespaceURI().isEmpty())
        xmlSetNs(raiz.raw(), xmlNewNs(raiz.raw(), BAD_CAST kAbrasf2.toUtf8().constData(), nullptr));
      TnXMLDocument assinado;
      assinado.LoadFromXML(TnUtilNFSE::AssinarXml2(
          raiz.XML(), QStringLiteral("XPath://*[local-name()='InfDeclaracaoPrestacaoServico']"), certificado));
      xmlNodePtr copia = xmlDocCopyNode(assinado.DocumentElement().raw(), doc.DocumentElement().raw()->doc, 1);
      xmlNodePtr antiga = xmlReplaceNode(entrada.raw(), copia);
      xmlFreeNode(antiga);
    }
    return TnUtilNFSE::AssinarXml2(
        doc.DocumentElement().XML(),
        QStringLiteral("XPath:(//*[local-name()='%1'])[1]").arg(Nome(QStringLiteral("Lote"))), certificado);
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarRO0017"); }
  // Declared ISO-8859-1 as the municipality asks; the message travels as escaped text in the UTF-8 envelope.
  std::optional<Codificacao> DeclaracaoEnvio() const override { return Codificacao::Iso88591; }
  void ConfigurarCliente(ConfigServicoWsdl& c) override {
    c.namespaceServico = NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceServico"));
  }

 private:
  const Field& Campo(int indice, const char* cache) const {
    return rps::Campo(FCtx.curCFGESCRITORIO.get(), indice, cache);
  }
  QString Complem(int indice, const char* cache) const {
    return rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), indice, cache).asString();
  }
};

class TZuliDPConsultarLoteRPSRO0017 : public TZuliDPConsultarLoteRPSAbrasf {
  Q_OBJECT
 public:
  void Consultar() override {
    PegarDadosConsulta();
    FUrlConsulta = TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit, true);
    std::unique_ptr<TWsdlServico> servico = PegarWsdlServicoConsultarLote();
    TRetornoWS retorno = MontarRetornoWSConsultaLote(Chamar(*servico, MontarXMLConsultaLote()));
    const QString arquivoNfse = retorno.sucesso ? retorno.arquivo : QString();
    retorno.arquivo = servico->PegarNomeArqLogResponse();
    MostrarRetornoLote(retorno, arquivoNfse);
    MostrarArquivo(retorno.arquivo);
  }
  QString MontarXMLConsultaLote() override {
    // The blank runs are the municipality's.
    return Declaracao(Codificacao::Utf8) +
           QStringLiteral(
               "<ConsultarLoteRpsEnvio xmlns=\"%1\">  <Prestador>    <CpfCnpj>       <Cnpj>%2</Cnpj>    </CpfCnpj> "
               "    <InscricaoMunicipal>%3</InscricaoMunicipal>  </Prestador>  <Protocolo>%4</Protocolo>"
               "</ConsultarLoteRpsEnvio>")
               .arg(kAbrasf2, FCnpjEscrit.toHtmlEscaped(), Inscricao(FInscrMunicEscrit).toHtmlEscaped(),
                    FProtocolo.toHtmlEscaped());
  }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override {
    ConfigServicoWsdl c;
    c.url = FUrlConsulta;
    c.descricao = QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS);
    c.pastaLog = FParPastaDestino;
    c.namespaceServico = NamespaceDaInstalacao(FParCodigoEscrit, QStringLiteral("NamespaceServico"));
    return CriarServico(QStringLiteral("TWsdlServicoConsultaLoteRO0017"), c);
  }
  TRetornoWS MontarRetornoWSConsultaLote(const QString& xml) override {
    TRetornoWS retorno;
    retorno.numeroLote = FParNumeroLoteRPS;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
    TnXMLDocument doc;
    XmlNode r;
    try {
      doc.LoadFromXML(xml);
      Nutilxml::LimparNoVazio(doc.DocumentElement());
      r = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("ConsultarLoteRpsResposta"));
    } catch (const Error&) {
    }
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    const XmlNode lista = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaMensagemRetornoLote"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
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
    QString comps;
    for (const XmlNode& comp : listaNfse.ChildElements()) {
      const XmlNode inf = TnUtilNFSE::PegarNodePorNome(comp, QStringLiteral("InfNfse"));
      const XmlNode id = TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("IdentificacaoRps"));
      TNFSeGerada g;
      g.codigoEscrit = QString::number(FParCodigoEscrit);
      g.numeroRps = TnUtilNFSE::PegarNodePorNome(id, QStringLiteral("Numero")).Text().trimmed();
      g.serieRps = TnUtilNFSE::PegarNodePorNome(id, QStringLiteral("Serie")).Text().trimmed();
      g.status = QStringLiteral("1");
      g.codigoVerificacao = TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("CodigoVerificacao")).Text().trimmed();
      const QDateTime emissao =
          TnUtilNFSE::DateTimeXMLToDateTime(TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("DataEmissao")).Text());
      g.dataEmissao = emissao.isValid() ? emissao.toString(QStringLiteral("dd.MM.yyyy HH.mm.ss")) : QString();
      g.numeroNfse = TnUtilNFSE::PegarNodePorNome(inf, QStringLiteral("Numero")).Text().trimmed();
      // No partial record reaches the complements.
      if (inf.isNull() || g.numeroRps.isEmpty() || g.numeroNfse.isEmpty() || g.codigoVerificacao.isEmpty()) {
        retorno.nfses.clear();
        retorno.mensagens << Vdconsts::text("ZuliSProvNfseIncompleta", g.numeroRps);
        return retorno;
      }
      retorno.nfses << g;
      comps += QStringLiteral("<tcCompNfse><Nfse>") + inf.XML() + QStringLiteral("</Nfse></tcCompNfse>");
    }
    retorno.sucesso = true;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(retorno.nfses.size()));
    retorno.arquivo = FParPastaDestino + QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS);
    TnXMLDocument arquivo;
    arquivo.LoadFromXML(QStringLiteral("<ArrayOfTcCompNfse xmlns:xsi=\"%1\" xmlns:xsd=\"%2\">%3</ArrayOfTcCompNfse>")
                            .arg(kXsi, kXsd, comps));
    arquivo.Encoding = QStringLiteral("ISO-8859-1");
    arquivo.SalvarArquivo(retorno.arquivo);
    return retorno;
  }
};

const zuli::nfse::RegistroServicoWsdl envio(QStringLiteral("TWsdlServicoEnviarRO0017"), [](const ConfigServicoWsdl& c) {
  return std::make_unique<TWsdlServicoRO0017>(c, QStringLiteral("RecepcionarLoteRps"));
});
const zuli::nfse::RegistroServicoWsdl consultaLote(QStringLiteral("TWsdlServicoConsultaLoteRO0017"),
                                                   [](const ConfigServicoWsdl& c) {
                                                     return std::make_unique<TWsdlServicoRO0017>(
                                                         c, QStringLiteral("ConsultarLoteRps"));
                                                   });
const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSRO0017", fabrica<TZuliDPGerarArqRPSRO0017>));
const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSRO0017", fabrica<TZuliDPConsultarLoteRPSRO0017>));

}  // namespace

#include "ZuliDPGerarArqRPSRO0017.moc"
