// System 19 (PR0209): the ABRASF 2.01 synchronous batch of the whole range,
// its LoteRps signed, sent with the office's client certificate and read as a
// receipt (the NFS-e of the answer come through the query); the query asks
// the same port, with the certificate, and keeps the NFS-e in a file of its own.
#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliServicosConsulta.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

const QString kDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString kLocal = kAbrasf2 + QStringLiteral(" nfse_v2.01.xsd");
QString Data(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString SimNao(const Field& f) {
  return f.asString().trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
}
QString Esc(const QString& t) { return t.toHtmlEscaped(); }

class TZuliDPGerarArqRPSPR0209 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  void InicializarVariaveis() override {
    TZuliDPGerarArqRPSProvedor::InicializarVariaveis();
    FNomeElementoId = QStringLiteral("Id");
  }
  void CriarTagRaiz() override {
    XmlNode raiz =
        FXmlDocument->CriarDocumento(Nome(QStringLiteral("EnviarLote"), QStringLiteral("SincronoEnvio")), kAbrasf2);
    // The trailing blank is the municipality's.
    raiz.SetAttribute(QStringLiteral("xsi:schemaLocation"), kLocal + u' ');
    FNodeLoteRps = raiz.AddChild(Nome(QStringLiteral("Lote")));
    FNodeLoteRps.SetAttribute(FNomeElementoId, Nome(QStringLiteral("Inf"), QStringLiteral("1")));
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("2.01"));
  }
  void CriarTagsInicio() override {
    FNodeLoteRps.AddChild(QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
    FNodeLoteRps.AddChild(QStringLiteral("CpfCnpj"))
        .AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
    FNodeLoteRps.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
    FNodeLoteRps.AddChild(Nome(QStringLiteral("Quantidade")), QStringLiteral("0"));
  }
  void CriarTagsLoteRps() override {
    FNodeInfRps = FNodeLoteRps.ChildNodes(Nome(QStringLiteral("Lista")))
                      .AddChild(FPref)
                      .AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    XmlNode rpsNo = FNodeInfRps.AddChild(FPref);
    rpsNo.SetAttribute(FNomeElementoId, QStringLiteral("rps"));
    XmlNode id = rpsNo.AddChild(Nome(QStringLiteral("Identificacao")));
    id.AddChild(QStringLiteral("Numero"), Campo(FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
    id.AddChild(QStringLiteral("Serie"), FCtx.FParSerieNF);
    id.AddChild(QStringLiteral("Tipo"), QStringLiteral("1"));
    rpsNo.AddChild(QStringLiteral("DataEmissao"), PegarDataEmissao());
    rpsNo.AddChild(QStringLiteral("Status"), QStringLiteral("1"));
    FNodeInfRps.AddChild(QStringLiteral("Competencia"), Data(Campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate()));
  }
  void CriarTagsServico() override {
    const Decimal servicos = rps::CalcularValorTotalNota(FCtx);
    FCtx.curSERVICONOTAITEM->first();
    const Dataset* itens = FCtx.curSERVICONOTAITEM.get();
    XmlNode servico = FNodeInfRps.AddChild(QStringLiteral("Servico"));
    XmlNode v = servico.AddChild(QStringLiteral("Valores"));
    v.AddChild(QStringLiteral("ValorServicos"), rps::IntFormatFloat(servicos, 2));
    v.AddChild(QStringLiteral("ValorPis"), Valor(FCtx.ixVALORPIS, "ixVALORPIS"));
    v.AddChild(QStringLiteral("ValorCofins"), Valor(FCtx.ixVALORCOFINS, "ixVALORCOFINS"));
    v.AddChild(QStringLiteral("ValorInss"), Valor(FCtx.ixVALORINSS, "ixVALORINSS"));
    v.AddChild(QStringLiteral("ValorIr"), Valor(FCtx.ixVALORIRRF, "ixVALORIRRF"));
    v.AddChild(QStringLiteral("ValorCsll"), Valor(FCtx.ixVALORCSLL, "ixVALORCSLL"));
    const Decimal iss = rps::Campo(itens, FCtx.ixVALORISS, "ixVALORISS").asDecimal() +
                        rps::Campo(itens, FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO").asDecimal();
    v.AddChild(QStringLiteral("ValorIss"), rps::IntFormatFloat(iss, 2));
    v.AddChild(QStringLiteral("Aliquota"), rps::IntFormatFloat(rps::PegarAliquota(FCtx), 2));
    servico.AddChild(QStringLiteral("IssRetido"), TemIssRetido() ? QStringLiteral("1") : QStringLiteral("2"));
    servico.AddChild(QStringLiteral("ResponsavelRetencao"), QStringLiteral("1"));
    servico.AddChild(QStringLiteral("ItemListaServico"),
                     PegarCodigoMunicipalValidar().remove(u'.').trimmed().rightJustified(4, u'0'));
    servico.AddChild(QStringLiteral("CodigoCnae"),
                     Complem(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO"));
    servico.AddChild(QStringLiteral("Discriminacao"), PegarDiscriminacao());
    const QString municipio = QString::number(rps::PegarCodigoMunicipioPrestacaoServico(FCtx));
    servico.AddChild(QStringLiteral("CodigoMunicipio"), municipio);
    const Field& pais = Campo(FCtx.ixCODIGOPAISESCRIT, "ixCODIGOPAISESCRIT");
    if (pais.isNull()) Problema(Vdconsts::text("ZuliSProvEscritorioSemPais"));
    servico.AddChild(QStringLiteral("CodigoPais"), pais.asString());
    servico.AddChild(QStringLiteral("ExigibilidadeISS"),
                     Complem(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO"));
    servico.AddChild(QStringLiteral("MunicipioIncidencia"), municipio);
    servico.AddChild(QStringLiteral("NumeroProcesso"),
                     Complem(FCtx.ixComplemNUMEROPROCESSO, "ixComplemNUMEROPROCESSO"));
  }
  void CriarTagsPrestador() override {
    XmlNode prestador = FNodeInfRps.AddChild(QStringLiteral("Prestador"));
    prestador.AddChild(QStringLiteral("CpfCnpj")).AddChild(QStringLiteral("Cnpj"), rps::PegarInscrFederalEscrit(FCtx));
    prestador.AddChild(QStringLiteral("InscricaoMunicipal"), PegarInscrMunicEscrit());
  }
  void CriarTagsTomador() override {
    const QString cliente = Campo(FCtx.ixCODIGOCLIENTE, "ixCODIGOCLIENTE").asString().trimmed();
    XmlNode tomador = FNodeInfRps.AddChild(QStringLiteral("Tomador"));
    XmlNode identificacao = tomador.AddChild(QStringLiteral("IdentificacaoTomador"));
    identificacao.AddChild(QStringLiteral("CpfCnpj"))
        .AddChild(
            Campo(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"),
            rps::PegarInscrFederalTomador(FCtx));
    identificacao.AddChild(QStringLiteral("InscricaoMunicipal"), Campo(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").asString());
    if (Campo(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").isNull())
      Problema(Vdconsts::text("ZuliSProvClienteSemRazao", cliente));
    tomador.AddChild(QStringLiteral("RazaoSocial"), PegarRazaoSocialTomador());
    XmlNode endereco = tomador.AddChild(QStringLiteral("Endereco"));
    endereco.AddChild(QStringLiteral("Endereco"), PegarEnderTomador(125));
    // Only a number never filled in is a problem; an empty one goes empty.
    const Field& numero = Campo(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE");
    if (numero.isNull()) Problema(Vdconsts::text("ZuliSProvClienteSemNumero", cliente));
    endereco.AddChild(QStringLiteral("Numero"), rps::ForcarTag(numero.asString().trimmed()));
    endereco.AddChild(QStringLiteral("Complemento"),
                      Campo(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString().left(60));
    endereco.AddChild(QStringLiteral("Bairro"), PegarBairroTomador(60));
    endereco.AddChild(QStringLiteral("CodigoMunicipio"), Campo(FCtx.ixCODIGOMUNICRAIS, "ixCODIGOMUNICRAIS").asString());
    endereco.AddChild(QStringLiteral("Uf"), Campo(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString().trimmed());
    const Field& pais = Campo(FCtx.ixCODIGOPAIS, "ixCODIGOPAIS");
    if (pais.isNull()) Problema(Vdconsts::text("ZuliSProvClienteSemPais", cliente));
    endereco.AddChild(QStringLiteral("CodigoPais"), pais.asString());
    endereco.AddChild(QStringLiteral("Cep"), rps::PegarCEPTomador(FCtx));
    XmlNode contato = tomador.AddChild(QStringLiteral("Contato"));
    contato.AddChild(QStringLiteral("Telefone"), PegarTelefoneCliente());
    contato.AddChild(QStringLiteral("Email"), PrimeiroEmail(Campo(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString()));
    const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
    FNodeInfRps.AddChild(QStringLiteral("RegimeEspecialTributacao"),
                         Complem(FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO"));
    FNodeInfRps.AddChild(
        QStringLiteral("OptanteSimplesNacional"),
        SimNao(rps::Campo(complem, FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")));
    FNodeInfRps.AddChild(
        QStringLiteral("IncentivoFiscal"),
        SimNao(rps::Campo(complem, FCtx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL")));
  }
  QString PegarDataEmissao() override { return Data(Clock::current().now().date()); }
  QString PegarArquivoSchema() override { return {}; }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return AssinarRpsELote(xml, certificado, true, QString());
  }
  TRetornoWS MontarRetorno(const QString& resposta) override {
    TRetornoWS retorno;
    retorno.numeroLote = static_cast<int>(FCtx.FParLote);
    TnXMLDocument doc;
    XmlNode r;
    try {
      doc.LoadFromXML(resposta);
      r = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("EnviarLoteRpsSincronoResposta"));
    } catch (const Error&) {
    }
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    const XmlNode lista = r.FindChild(QStringLiteral("ListaMensagemRetorno"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      retorno.mensagens = MensagensRetorno(lista);
      return retorno;
    }
    // The NFS-e of the answer are ignored: the query that follows brings them.
    retorno.protocolo = r.FindChild(QStringLiteral("Protocolo")).Text().trimmed();
    if (retorno.protocolo.isEmpty()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    retorno.sucesso = true;
    retorno.dataRecebimento = TnUtilNFSE::DateTimeXMLToDateTime(r.FindChild(QStringLiteral("DataRecebimento")).Text());
    // The protocol belongs to the batch sent, whatever number the answer names.
    const QString numero = r.FindChild(QStringLiteral("NumeroLote")).Text().trimmed();
    if (numero.toLongLong() != FCtx.FParLote)
      MsgTree(TnTipoMensagem::ntMsgAviso,
              Vdconsts::text("ZuliSProvOutroLote", numero, static_cast<int>(FCtx.FParLote)));
    return retorno;
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarPR0209"); }
  ArquivoLote Arquivo() const override {
    return {Codificacao::Utf8, {{QStringLiteral("ds"), kDsig}, {QStringLiteral("xsi"), kXsi}}};
  }

 private:
  const Field& Campo(int indice, const char* cache) const {
    return rps::Campo(FCtx.curCFGESCRITORIO.get(), indice, cache);
  }
  QString Complem(int indice, const char* cache) const {
    return rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), indice, cache).asString();
  }
};

class TZuliDPConsultarLoteRPSPR0209 : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override {
    TRetornoWS retorno;
    PegarDadosConsulta();
    if (FCertSelecionado.isEmpty()) FCertSelecionado = PegarCert();
    zuli::nfse::ConfigServicoWsdl cfg;
    cfg.url = TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit, true);
    cfg.descricao = QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS);
    cfg.certificado = FCertSelecionado;
    const QString cliente = QStringLiteral("GetNfseServicesPort");
    std::unique_ptr<TWsdlServico> porta = zuli::nfse::CriarServicoWsdl(cliente, cfg);
    if (!porta) throw EConsultarLote(Vdconsts::text("ZuliSProvConsultaIndisponivel", cliente));
    MontarRetornoWSConsultaLotePR0209(retorno, porta->Chamar(MontarXMLConsultaLotePR0209()));
    if (retorno.sucesso) {
      AtualizarDadosServicoNotaComplem(retorno.nfses);
      MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgConfirmacao,
                            MontarArrayDescrNFSeGeradas(retorno.nfses));
    } else {
      MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgErro, retorno.mensagens);
    }
  }
  QString MontarXMLConsultaLotePR0209() const {
    return Declaracao(Codificacao::Utf8) +
           QStringLiteral(
               "<ConsultarLoteRpsEnvio xmlns=\"%1\" xmlns:xsi=\"%2\" xsi:schemaLocation=\"%3\"><Prestador><CpfCnpj>"
               "<Cnpj>%4</Cnpj></CpfCnpj></Prestador><Protocolo>%5</Protocolo></ConsultarLoteRpsEnvio>")
               .arg(kAbrasf2, kXsi, kLocal, Esc(FCnpjEscrit), Esc(FProtocolo));
  }
  void MontarRetornoWSConsultaLotePR0209(TRetornoWS& retorno, const QString& xml) {
    retorno.sucesso = false;
    retorno.mensagens.clear();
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
      return;
    }
    const XmlNode lista = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaMensagemRetorno"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      for (const XmlNode& m : lista.ChildElements()) {
        const QList<XmlNode> partes = m.ChildElements();
        if (!partes.isEmpty()) retorno.mensagens << partes[0].Text() + QStringLiteral(" - ") + partes.value(1).Text();
      }
      return;
    }
    const XmlNode listaNfse = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaNfse"));
    if (listaNfse.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return;
    }
    QString comps;
    TNFSeGeradaArray nfses;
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
      // An entry that does not say which RPS it issued, or how, is no NFS-e.
      if (inf.isNull() || g.numeroRps.isEmpty() || g.numeroNfse.isEmpty() || g.codigoVerificacao.isEmpty()) {
        retorno.mensagens << Vdconsts::text("ZuliSProvNfseIncompleta", g.numeroRps);
        return;
      }
      nfses << g;
      comps += QStringLiteral("<tcCompNfse><Nfse>") + inf.XML() + QStringLiteral("</Nfse></tcCompNfse>");
    }
    retorno.sucesso = true;
    retorno.nfses = nfses;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(nfses.size()));
    retorno.arquivo = FParPastaDestino + QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS);
    TnXMLDocument arquivo;
    arquivo.LoadFromXML(QStringLiteral("<ArrayOfTcCompNfse xmlns:xsi=\"%1\" xmlns:xsd=\"%2\">%3</ArrayOfTcCompNfse>")
                            .arg(kXsi, kXsd, comps));
    arquivo.Encoding = QStringLiteral("ISO-8859-1");
    arquivo.SalvarArquivo(retorno.arquivo);
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSPR0209", fabrica<TZuliDPGerarArqRPSPR0209>));
const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSPR0209", fabrica<TZuliDPConsultarLoteRPSPR0209>));

}  // namespace

#include "ZuliDPGerarArqRPSPR0209.moc"
