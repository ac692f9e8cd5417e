// Systems 62 and 66: the ABRASF 1.00 batch under GerarNfseEnvio in the
// ABRASF 2 namespace, sent in batches of a limit, every RPS and then the
// batch signed; 66 adds the substituted RPS and the taker's registration for
// every taker. One query serves both.
#include <platform/text.h>
#include <platform/xml.h>

#include <QRegularExpression>
#include <QStringDecoder>

#include "ZuliDPConsultarLoteRPSAbrasf.h"
#include "ZuliGerarArqRPSContexto.h"
#include "ZuliProvedoresLimite.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

using BaseMG0066 = TZuliEnvioPorNome<TZuliDPGerarArqRPSAbrasfWSLimiteRps>;

QString Texto(const XmlNode& no, const char* nome) {
  return no.isNull() ? QString() : PegarNodePorNome(no, QString::fromLatin1(nome)).Text();
}

class TZuliDPGerarArqRPSMG0066 : public BaseMG0066 {
  Q_OBJECT
 public:
  void InicializarVariaveis() override {
    BaseMG0066::InicializarVariaveis();
    FNomeElementoId = QStringLiteral("Id");
  }
  QString PegarEmailTomador() override {
    return rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE")
        .asString()
        .section(u';', 0, 0)
        .trimmed();
  }
  void CriarTagRaiz() override {
    XmlNode raiz = FXmlDocument->CriarDocumento(QStringLiteral("GerarNfseEnvio"), kAbrasf2);
    FNodeLoteRps = raiz.AddChild(Nome(QStringLiteral("Lote")));
    FNodeLoteRps.SetAttribute(QStringLiteral("Id"), QStringLiteral("lote1"));
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("1.00"));
  }
  void CriarTagsTomador() override {
    BaseMG0066::CriarTagsTomador();
    const Dataset* notas = FCtx.curCFGESCRITORIO.get();
    if (!TodoTomador() &&
        rps::Campo(notas, FCtx.ixServicoNotaCODIGOMUNICCLIENTE, "ixCODIGOMUNICCLIENTE").asString().trimmed() !=
            rps::Campo(notas, FCtx.ixServicoNotaCODIGOMUNICESCRIT, "ixCODIGOMUNICESCRIT").asString().trimmed())
      return;
    QString inscricao = Nutil::LimparStrToAlphaNumeric(
        rps::Campo(notas, FCtx.ixServicoNotaINSCRMUNICESTABCLIENTE, "ixINSCRMUNICESTABCLIENTE").asString());
    if (inscricao.isEmpty())
      inscricao = Nutil::LimparStrToAlphaNumeric(
          rps::Campo(notas, FCtx.ixServicoNotaINSCRMUNICPESSOACLIENTE, "ixINSCRMUNICPESSOACLIENTE").asString());
    // After CpfCnpj, its only sibling so far; an empty one goes with the cleaning.
    FNodeInfRps.FindChild(QStringLiteral("Tomador"))
        .FindChild(QStringLiteral("IdentificacaoTomador"))
        .AddChild(QStringLiteral("InscricaoMunicipal"), inscricao);
  }
  QString PegarTelefoneCliente() override { return {}; }
  QString PegarAliquotaStr() override { return AliquotaFracao(rps::PegarAliquota(FCtx), 4); }
  // Under GerarNfseEnvio the batch fits no published schema.
  QString PegarArquivoSchema() override { return {}; }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    // Re-serialised first: a declaration in front of the text never reaches the message.
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    return AssinarRpsELote(doc.DocumentElement().XML(), certificado, false, QString());
  }
  TRetornoWS MontarRetorno(const QString& resposta) override {
    TRetornoWS retorno;
    TnXMLDocument doc;
    XmlNode r;
    try {
      doc.LoadFromXML(resposta);
      r = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("GerarNfseResposta"));
    } catch (const Error&) {
      r = XmlNode();
    }
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    XmlNode lista = r.FindChild(QStringLiteral("ListaMensagemRetorno"));
    if (lista.isNull()) lista = r.FindChild(QStringLiteral("ListaMensagemRetornoLote"));
    if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
      for (const XmlNode& m : lista.ChildElements())
        if (!m.ChildElements().isEmpty()) retorno.mensagens << MontarTextoMensagem(m);
      return retorno;
    }
    const QString protocolo = r.FindChild(QStringLiteral("Protocolo")).Text().trimmed();
    const QString lote = r.FindChild(QStringLiteral("NumeroLote")).Text().trimmed();
    bool ok = true;
    const int numero = lote.isEmpty() ? 0 : lote.toInt(&ok);
    if (protocolo.isEmpty() || !ok) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    retorno.sucesso = true;
    retorno.numeroLote = numero;
    retorno.protocolo = protocolo;
    retorno.dataRecebimento = TnUtilNFSE::DateTimeXMLToDateTime(r.FindChild(QStringLiteral("DataRecebimento")).Text());
    return retorno;
  }

  // "Nota A15 erro E10: X": series before number, a line at each Mensagem.
  static QString MontarTextoMensagem(const XmlNode& mensagem) {
    QString w;
    QStringList linhas;
    for (const XmlNode& filho : mensagem.ChildElements()) {
      const QString nome = filho.LocalName();
      if (nome == QLatin1String("Numero"))
        w = filho.Text();
      else if (nome == QLatin1String("Serie"))
        w = QStringLiteral("Nota ") + filho.Text() + w;
      else if (nome == QLatin1String("Codigo"))
        w += QStringLiteral(" erro ") + filho.Text();
      else if (nome == QLatin1String("Mensagem")) {
        linhas << w + QStringLiteral(": ") + filho.Text();
        w.clear();
      }
    }
    return linhas.join(QStringLiteral("\r\n"));
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarMG0066"); }
  // The taker's registration for every taker, not only those of the office's municipality.
  virtual bool TodoTomador() const { return false; }
};

class TZuliDPGerarArqRPSRS0326 : public TZuliDPGerarArqRPSMG0066 {
  Q_OBJECT
 public:
  void CriarTagsLoteRps() override {
    TZuliDPGerarArqRPSMG0066::CriarTagsLoteRps();
    const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
    if (rps::Campo(complem, FCtx.ixComplemRPSSUBSTITUIDO, "ixComplemRPSSUBSTITUIDO").asString().trimmed() !=
        QLatin1String("1"))
      return;
    XmlNode substituido = FNodeInfRps.AddChild(QStringLiteral("RpsSubstituido"));
    substituido.AddChild(
        QStringLiteral("Numero"),
        rps::Campo(complem, FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO").asString().trimmed());
    substituido.AddChild(
        QStringLiteral("Serie"),
        rps::Campo(complem, FCtx.ixComplemSERIERPSSUBSTITUIDO, "ixComplemSERIERPSSUBSTITUIDO").asString().trimmed());
    substituido.AddChild(QStringLiteral("Tipo"),
                         rps::Campo(complem, FCtx.ixComplemTIPORPSSUBSTITUIDO, "ixComplemTIPORPSSUBSTITUIDO")
                             .asString()
                             .trimmed()
                             .left(1));
  }
  QString PegarConteudoArqXMLLote() override {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") +
           TZuliDPGerarArqRPSMG0066::PegarConteudoArqXMLLote();
  }

 protected:
  bool TodoTomador() const override { return true; }
};

QString Esc(const QString& texto) { return texto.toHtmlEscaped().replace(u'\'', QStringLiteral("&apos;")); }

// Accents read as single bytes once too often ("aÃ§Ã£o"): decoded again as
// UTF-8 only when that is what they are.
QString RepararDuploUtf8(const QString& texto) {
  static const QRegularExpression mal(QStringLiteral("[\\x{00C2}-\\x{00C3}][\\x{0080}-\\x{00BF}]"));
  if (!texto.contains(mal)) return texto;
  for (const QChar c : texto)
    if (c.unicode() > 0xFF) return texto;
  const QByteArray bytes = texto.toLatin1();
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString lido = utf8.decode(bytes);
  return utf8.hasError() ? texto : lido;
}

class TZuliDPConsultarLoteRPSMG0066 : public TZuliDPConsultarLoteRPSAbrasf {
  Q_OBJECT
 public:
  void Consultar() override {
    FSistemaNF = TnUtilNFSE::PegarSistemaNFSeEscritorio(FParCodigoEscrit);
    PegarDadosConsulta();
    FUrlConsulta = TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit);
    std::unique_ptr<TWsdlServico> servico = PegarWsdlServicoConsultarLote();
    TRetornoWS retorno = LerRetornoConsultaLote(Chamar(*servico, MontarXMLConsultaLoteRps()));
    retorno.arquivo = servico->PegarNomeArqLogResponse();
    MostrarRetornoLote(retorno, QString());
    MostrarArquivo(retorno.arquivo);
  }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override {
    return CriarServico(QStringLiteral("TWsdlServicoConsultarMG0066"),
                        {.url = FUrlConsulta, .descricao = QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS)});
  }
  QString MontarXMLConsultaLoteRps() const {
    return Declaracao(Codificacao::Utf8) +
           QStringLiteral(
               "<ConsultarLoteRpsEnvio xmlns=\"%1\"><Prestador><Cnpj>%2</Cnpj><InscricaoMunicipal>%3"
               "</InscricaoMunicipal></Prestador><Protocolo>%4</Protocolo></ConsultarLoteRpsEnvio>")
               .arg(kAbrasf2, Esc(FCnpjEscrit), Esc(Nutil::LimparStrToAlphaNumeric(FInscrMunicEscrit)),
                    Esc(FProtocolo));
  }
  TRetornoWS LerRetornoConsultaLote(const QString& xml) const {
    TRetornoWS retorno;
    retorno.numeroLote = FParNumeroLoteRPS;
    const QString problemas = Vdconsts::text("ZuliSConsultaLoteProblemas");
    TnXMLDocument doc;
    XmlNode r;
    try {
      doc.LoadFromXML(xml);
      Nutilxml::LimparNoVazio(doc.DocumentElement());
      r = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("ConsultarLoteRpsResposta"));
    } catch (const Error&) {
      r = XmlNode();
    }
    retorno.mensagem = problemas;
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaRespostaIlegivel");
      return retorno;
    }
    XmlNode m = PegarNodePorNome(r, QStringLiteral("ListaMensagemRetorno"));
    if (m.isNull()) m = PegarNodePorNome(r, QStringLiteral("ListaMensagemRetornoLote"));
    if (!m.isNull() && !m.ChildElements().isEmpty()) {
      for (const XmlNode& e : m.ChildElements()) {
        const QList<XmlNode> filhos = e.ChildElements();
        if (filhos.isEmpty()) continue;
        const QString linha = filhos[0].LocalName() == QLatin1String("IdentificacaoRps")
                                  ? Texto(e, "Codigo") + QStringLiteral(" - ") + Texto(e, "Mensagem")
                                  : filhos[0].Text() + QStringLiteral(" - ") + filhos.value(1).Text();
        retorno.mensagens << RepararDuploUtf8(linha);
      }
      return retorno;
    }
    const XmlNode lista = PegarNodePorNome(r, QStringLiteral("ListaNfse"));
    if (!lista.isNull()) {
      for (const XmlNode& c : lista.ChildElements()) {
        const XmlNode i = PegarNodePorNome(c, QStringLiteral("InfNfse"));
        const XmlNode d = i.isNull() ? XmlNode() : PegarNodePorNome(i, QStringLiteral("IdentificacaoRps"));
        if (d.isNull()) continue;
        TNFSeGerada g;
        g.codigoEscrit = QString::number(FParCodigoEscrit);
        g.numeroRps = Texto(d, "Numero");
        g.serieRps = Texto(d, "Serie");
        g.status = QStringLiteral("1");
        g.codigoVerificacao = Texto(i, "CodigoVerificacao");
        const QDateTime emissao = TnUtilNFSE::DateTimeXMLToDateTime(Texto(i, "DataEmissao"));
        g.dataEmissao = emissao.isValid() ? emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
        g.numeroNfse = Texto(i, "Numero");
        retorno.nfses << g;
      }
    }
    // No NFS-e read is no NFS-e issued: asked again later, never confirmed.
    if (retorno.nfses.isEmpty()) {
      retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
      return retorno;
    }
    retorno.sucesso = true;
    retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(retorno.nfses.size()));
    return retorno;
  }
};

const ClassRegistrar gerador62(Gerador("TZuliDPGerarArqRPSMG0066", fabrica<TZuliDPGerarArqRPSMG0066>));
const ClassRegistrar gerador66(Gerador("TZuliDPGerarArqRPSRS0326", fabrica<TZuliDPGerarArqRPSRS0326>));
const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSMG0066", fabrica<TZuliDPConsultarLoteRPSMG0066>));

}  // namespace

#include "ZuliDPGerarArqRPSMG0066.moc"
