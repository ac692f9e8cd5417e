// Systems 62 and 66: the ABRASF 1.00 batch under GerarNfseEnvio in the
// ABRASF 2 namespace, sent in batches of a limit, every RPS and then the
// batch signed; 66 adds the substituted RPS and the taker's registration for
// every taker.
#include <platform/text.h>
#include <platform/xml.h>

#include "ZuliGerarArqRPSContexto.h"
#include "ZuliProvedoresLimite.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

using BaseMG0066 = TZuliEnvioPorNome<TZuliDPGerarArqRPSAbrasfWSLimiteRps>;

class TZuliDPGerarArqRPSMG0066 : public BaseMG0066 {
  Q_OBJECT
 public:
  QString NomeElementoId() const override { return QStringLiteral("Id"); }
  QString PegarEmailTomador() override {
    // Keeps what stands before the first semicolon: "one; two" gives "one". A value that starts
    // with a semicolon gives an empty address.
    return rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE")
        .asString()
        .section(u';', 0, 0)
        .trimmed();
  }
  void CriarTagRaiz() override {
    XmlNode raiz = FXmlDocument->CriarDocumento(QStringLiteral("GerarNfseEnvio"), kAbrasf2);
    // FNodeLoteRps is the node the rest of the batch hangs from, so it has to be set here. The id
    // is the same "lote1" in every batch, whatever its number.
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
    // The establishment's registration comes first, and the person's is used only when nothing is
    // left of it after cleaning.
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
    // Parsing comes before signing, and unlike MontarRetorno nothing here catches an error, so a
    // text that fails to load is not signed.
    doc.LoadFromXML(xml);
    return AssinarRpsELote(doc.DocumentElement().XML(), certificado, false, QString());
  }
  // Reads in a fixed order: the reply's element, then the messages, then protocol and number.
  // Success is set only after all three have been passed.
  TRetornoWS MontarRetorno(const QString& resposta) override {
    TRetornoWS retorno;
    TnXMLDocument doc;
    XmlNode r;
    try {
      doc.LoadFromXML(resposta);
      r = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("GerarNfseResposta"));
    } catch (const Error&) {
      // An answer that does not parse is treated like one without GerarNfseResposta: both end in
      // the same "not recognised" message instead of an exception.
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
      // A list with children refuses the batch even if no line came out of it; a protocol in the
      // same answer is not looked at.
      return retorno;
    }
    const QString protocolo = r.FindChild(QStringLiteral("Protocolo")).Text().trimmed();
    const QString lote = r.FindChild(QStringLiteral("NumeroLote")).Text().trimmed();
    bool ok = true;
    // A missing batch number is accepted as 0, since `ok` stays true. One that is there but is no
    // int, such as "12A" or a value too large, makes the whole answer unrecognised.
    const int numero = lote.isEmpty() ? 0 : lote.toInt(&ok);
    if (protocolo.isEmpty() || !ok) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    retorno.sucesso = true;
    retorno.numeroLote = numero;
    retorno.protocolo = protocolo;
    // The receipt date is not a condition: the batch is already accepted when it is read.
    retorno.dataRecebimento = TnUtilNFSE::DateTimeXMLToDateTime(r.FindChild(QStringLiteral("DataRecebimento")).Text());
    return retorno;
  }

  // "Nota A15 erro E10: X": series before number, a line at each Mensagem.
  static QString MontarTextoMensagem(const XmlNode& mensagem) {
    // Holds the start of the current line until a Mensagem closes it.
    QString w;
    QStringList linhas;
    // The children are taken in document order, and Numero has to precede Serie because it
    // overwrites the prefix while Serie puts itself in front. Other names, such as Correcao, are
    // ignored.
    for (const XmlNode& filho : mensagem.ChildElements()) {
      const QString nome = filho.LocalName();
      if (nome == QLatin1String("Numero"))
        w = filho.Text();
      else if (nome == QLatin1String("Serie"))
        w = QStringLiteral("Nota ") + filho.Text() + w;
      else if (nome == QLatin1String("Codigo"))
        w += QStringLiteral(" erro ") + filho.Text();
      else if (nome == QLatin1String("Mensagem")) {
        // Traced with 15, A, E10 and X: "15", then "Nota A15", then "Nota A15 erro E10", and the
        // line "Nota A15 erro E10: X".
        linhas << w + QStringLiteral(": ") + filho.Text();
        // Without this the next line would repeat the previous note and code.
        w.clear();
      }
    }
    // A prefix with no Mensagem after it is dropped. With no Mensagem at all the result is an
    // empty string, which MontarRetorno still adds to its list.
    return linhas.join(QStringLiteral("\r\n"));
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarMG0066"); }
  // In the namespace its batch query names.
  ConsultaRpsProvedor ConsultaRpsDoSistema(int) const override {
    return {QStringLiteral("TWsdlServicoConsultarRpsMG0066"), {kAbrasf2}};
  }
  // The taker's registration for every taker, not only those of the office's municipality.
  virtual bool TodoTomador() const { return false; }
};

// System 66: the same batch, answer and signing as its base, plus the substituted RPS, a
// declaration in front of the file, and the registration without the municipality test.
class TZuliDPGerarArqRPSRS0326 : public TZuliDPGerarArqRPSMG0066 {
  Q_OBJECT
 public:
  void CriarTagsLoteRps() override {
    TZuliDPGerarArqRPSMG0066::CriarTagsLoteRps();
    const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
    // Only "1" marks a substitution; null, empty or any other value leaves the element out
    // altogether.
    if (rps::Campo(complem, FCtx.ixComplemRPSSUBSTITUIDO, "ixComplemRPSSUBSTITUIDO").asString().trimmed() !=
        QLatin1String("1"))
      return;
    // Created after the base call, which is what fills FNodeInfRps for the current RPS.
    XmlNode substituido = FNodeInfRps.AddChild(QStringLiteral("RpsSubstituido"));
    substituido.AddChild(
        QStringLiteral("Numero"),
        rps::Campo(complem, FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO").asString().trimmed());
    substituido.AddChild(
        QStringLiteral("Serie"),
        rps::Campo(complem, FCtx.ixComplemSERIERPSSUBSTITUIDO, "ixComplemSERIERPSSUBSTITUIDO").asString().trimmed());
    // Only the first character is kept, so "1 - RPS" gives "1"; an empty field stays empty.
    substituido.AddChild(QStringLiteral("Tipo"),
                         rps::Campo(complem, FCtx.ixComplemTIPORPSSUBSTITUIDO, "ixComplemTIPORPSSUBSTITUIDO")
                             .asString()
                             .trimmed()
                             .left(1));
  }
  QString PegarConteudoArqXMLLote() override {
    // The base's text must not bring its own declaration, as XML allows one only at the very
    // start. ChamarAssinar passes on just the document element, so a declaration like this does
    // not survive it.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>") +
           TZuliDPGerarArqRPSMG0066::PegarConteudoArqXMLLote();
  }

 protected:
  bool TodoTomador() const override { return true; }
};

// Both classes are registered when the program loads, each under its own name: 62 gets the base
// behaviour and 66 the derived one.
const ClassRegistrar gerador62(Gerador("TZuliDPGerarArqRPSMG0066", fabrica<TZuliDPGerarArqRPSMG0066>));
const ClassRegistrar gerador66(Gerador("TZuliDPGerarArqRPSRS0326", fabrica<TZuliDPGerarArqRPSRS0326>));

}  // namespace

#include "ZuliDPGerarArqRPSMG0066.moc"
