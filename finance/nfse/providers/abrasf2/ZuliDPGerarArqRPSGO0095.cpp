// System 56 (GO0095, Goiânia): each RPS its own GerarNfseEnvio in the
// municipality's schema, its municipalities by the municipality's own codes,
// signed on the inner Rps with the signature after the declaration, sent at
// once and answered with the NFS-e; the lot advances only over accepted RPS.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/messages.h>

#include "ZuliLoteSincrono201.h"
#include "ZuliNfseUnitaria.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlGoianiaGO.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using namespace zuli::nfse::unitaria;
namespace rps = zuli::rps;

namespace {

// One object builds, signs and sends a single RPS and reads its answer. FGerouNFSe links the
// steps: it starts false, and DeveIncrementarNumeroLote lets the lot number advance only when it
// has become true.
class TZuliDPGerarArqRPSGO0095 : public TZuliDeclaracaoSincrona {
  Q_OBJECT
  using Base = TZuliDeclaracaoSincrona;

 public:
  void InicializarVariaveis() override {
    Base::InicializarVariaveis();
    // A note that is not sent never counts as accepted.
    FGerouNFSe = false;
  }
  // One RPS per request. MontarRetorno depends on this, because it identifies the returned note by
  // FParNumNotaInicio, the first number of the range sent.
  int PegarNroRPSLoteLimite() override { return 1; }
  bool DeveIncrementarNumeroLote() override { return FGerouNFSe; }

  void CriarTagRaiz() override {
    // FNodeLoteRps points here at the outer Rps element, not at a batch. The schema namespace is
    // read from the installation's settings for this office.
    FNodeLoteRps = FXmlDocument
                       ->CriarDocumento(QStringLiteral("GerarNfseEnvio"),
                                        NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceSchema")))
                       .AddChild(QStringLiteral("Rps"));
  }
  // The request has no batch header and no count of RPS, so the two steps that would write them do
  // nothing.
  void CriarTagsInicio() override {}
  void SetarValorTagQtdeRps() override {}
  // The result is nested as Rps, InfDeclaracaoPrestacaoServico, Rps. The inner Rps holds the
  // identification and is the element ChamarAssinar signs. Its identifier can be the fixed "rps1"
  // because a document carries one RPS.
  void CriarTagsLoteRps() override {
    const Dataset* notas = FCtx.curCFGESCRITORIO.get();
    FNodeInfRps = FNodeLoteRps.AddChild(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    XmlNode rpsNo = FNodeInfRps.AddChild(QStringLiteral("Rps"));
    rpsNo.SetAttribute(FNomeElementoId, QStringLiteral("rps1"));
    XmlNode id = rpsNo.ChildNodes(QStringLiteral("IdentificacaoRps"));
    id.ChildNodes(QStringLiteral("Numero"))
        .SetText(rps::Campo(notas, FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
    // In the test environment the series sent is the fixed text TESTE instead of the one
    // configured.
    id.ChildNodes(QStringLiteral("Serie"))
        .SetText(EhAmbienteHomologacao() ? QStringLiteral("TESTE") : FCtx.FParSerieNF);
    id.ChildNodes(QStringLiteral("Tipo")).SetText(QStringLiteral("1"));
    // The issue time is the moment the document is built, taken from the Clock, not the date
    // stored in the note.
    rpsNo.ChildNodes(QStringLiteral("DataEmissao"))
        .SetText(Clock::current().now().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
    // Operation "0" gives status 1; any other content, a blank one included, gives 2.
    rpsNo.ChildNodes(QStringLiteral("Status"))
        .SetText(rps::Campo(notas, FCtx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == QLatin1String("0")
                     ? QStringLiteral("1")
                     : QStringLiteral("2"));
  }
  // The row is static because the method returns a reference, which must stay valid after the call
  // ends.
  const rps::ServicoDeclaracao& LinhaServico() const override {
    static const rps::ServicoDeclaracao linha{"ValorServicos ValorPis ValorCofins ValorInss ValorIr ValorCsll Aliquota",
                                              "CodigoTributacaoMunicipio Discriminacao CodigoMunicipio"};
    return linha;
  }
  std::optional<QString> ValorServicoDeclaracao(const QString& nome) override {
    // Only the municipality of the service is answered here, translated from its RAIS code to the
    // municipality's own code; the other names keep the base's value.
    if (nome == u"CodigoMunicipio")
      return QString::number(PegarCodigoSecundMunicipio(rps::PegarCodigoMunicipioPrestacaoServico(FCtx),
                                                        Vdconsts::text("ZuliSGO0095PrestacaoServico")));
    return Base::ValorServicoDeclaracao(nome);
  }
  void CriarTagsTomador() override {
    // The base writes the taker first; the municipality code and the country code are then
    // overwritten in the Endereco it left.
    Base::CriarTagsTomador();
    const Dataset* notas = FCtx.curCFGESCRITORIO.get();
    const Field& numero = rps::Campo(notas, FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE");
    // A taker without an address number is reported as a problem of this RPS.
    if (numero.isNull()) RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSGO0095SemNumeroEndereco"), true);
    XmlNode endereco = FNodeInfRps.ChildNodes(QStringLiteral("Tomador")).ChildNodes(QStringLiteral("Endereco"));
    endereco.ChildNodes(QStringLiteral("CodigoMunicipio"))
        .SetText(QString::number(
            PegarCodigoSecundMunicipio(rps::Campo(notas, FCtx.ixCODIGOMUNICRAIS, "ixCODIGOMUNICRAIS").asInteger(),
                                       Vdconsts::text("ZuliSGO0095Tomador"))));
    // Not in the municipality's layout: emptied, it goes with the empty elements.
    endereco.ChildNodes(QStringLiteral("CodigoPais")).SetText(QString());
  }
  void CriarTagsFimRps() override {
    FNodeInfRps.ChildNodes(QStringLiteral("RegimeEspecialTributacao"))
        .SetText(zuli::nfse::RegimeEspecialNoEsquema(rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(),
                                                                FCtx.ixComplemREGIMEESPECIALTRIBUTACAO,
                                                                "ixComplemREGIMEESPECIALTRIBUTACAO")
                                                         .asString()));
  }
  QString PegarAliquotaStr() override {
    // In percent, not divided.
    return FormatarDecimal(Nutil::RoundValor(rps::PegarAliquota(FCtx), 2), QStringLiteral("00000.00"))
        .replace(u',', u'.');
  }

  // The municipality's own code of a municipality; 0, reported, when the
  // register has none for that RAIS code.
  qint64 PegarCodigoSecundMunicipio(qint64 codigoRais, const QString& contexto) {
    // The code 0 means no municipality, so the register is not queried and the null value leads
    // straight to the report below.
    const QVariant linha = codigoRais == 0
                               ? QVariant()
                               : nDMSQLDataSet().PegarValorCampo(QStringLiteral("MUNICIPIO"),
                                                                 QStringLiteral("NOMEMUNIC, SIGLAESTADO, CODIGOSECUND"),
                                                                 QStringLiteral("CODIGORAIS = ?"), {codigoRais});
    qint64 codigo = 0;
    // This text stands in for the name when no row is found, so that the report can still quote
    // the RAIS code.
    QString nome = Vdconsts::text("ZuliSGO0095RaisSemMunicipio", QString::number(codigoRais));
    if (!linha.isNull()) {
      const QVariantList v = linha.toList();
      // The list follows the order of the columns requested: name, state, own code. The name reads
      // like Goiânia-GO in the report.
      nome = v.value(0).toString().trimmed() + u'-' + v.value(1).toString().trimmed();
      // A blank or non-numeric code converts to 0 and so falls into the same report as a missing
      // one.
      codigo = v.value(2).toString().trimmed().toLongLong();
    }
    // A negative code is treated like a missing one and returned as 0, so callers receive either a
    // positive code or 0.
    if (codigo <= 0) {
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSGO0095SemCodigoSecundario", nome, contexto), true);
      codigo = 0;
    }
    return codigo;
  }

  // Signs a copy of the inner Rps and moves only the resulting Signature into the original text.
  // The rest of that text is not rendered again, so it stays exactly as received.
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    const XmlNode inf =
        TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // The inner Rps is reached through the declaration because the outer element has the same
    // name, and a search by name from the root could stop at that one.
    const XmlNode rpsNo = inf.isNull() ? XmlNode() : inf.FindChild(QStringLiteral("Rps"));
    if (rpsNo.isNull()) throw Error(Vdconsts::text("ZuliSGO0095SemRps"));
    // Signed alone, as the document renders it (with its namespace), and the
    // signature cut out and put after the declaration of the text received.
    QString assinado = rpsNo.XML();
    // AssinarTagXML changes assinado in place; the searches below run on the signed text.
    TnUtilNFSE::AssinarTagXML(assinado, QStringLiteral("Rps"), certificado);
    const QString fecho = QStringLiteral("</Signature>");
    // The opening tag is searched without its closing bracket because it may carry attributes.
    // SignatureValue also begins this way, but it lies inside Signature and so comes later.
    const qsizetype inicio = assinado.indexOf(QStringLiteral("<Signature"));
    const qsizetype fim = assinado.indexOf(fecho, inicio);
    const QString apos = QStringLiteral("</InfDeclaracaoPrestacaoServico>");
    const qsizetype local = xml.indexOf(apos);
    // The three positions are checked before any cutting, since -1 in mid or insert would give a
    // wrong slice or place.
    if (inicio < 0 || fim < 0 || local < 0) throw Error(Vdconsts::text("ZuliSGO0095SemRps"));
    // The slice includes the closing tag, which is 12 characters long: with inicio 500 and fim
    // 1700, 1212 characters are copied. They land right after the declaration, still inside the
    // outer Rps.
    return QString(xml).insert(local + apos.size(), assinado.mid(inicio, fim + fecho.size() - inicio));
  }
  std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override {
    const int escritorio = FCtx.FParCodigoEscrit;
    auto servico = std::make_unique<TWsdlServicoEnviarGoianiaGO>(
        TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), escritorio, true),
        QStringLiteral("Envio_Lote_") + QString::number(FCtx.FParLote), FCtx.FParPath, false, PegarCertificadoAbrasf());
    // The service namespace is a setting separate from the schema namespace used in CriarTagRaiz,
    // and is set before the client is handed over.
    servico->FNamespaceServico = NamespaceDaInstalacao(escritorio, QStringLiteral("NamespaceServico"));
    return servico;
  }
  // The checks run from the worst case to the best, and sucesso is set only after a note has been
  // read. Each early return leaves at least one message explaining why.
  TRetornoWS MontarRetorno(const QString& resposta) override {
    TRetornoWS retorno;
    retorno.numeroLote = static_cast<int>(FCtx.FParLote);
    TnXMLDocument doc;
    XmlNode r;
    // Text that is not XML leaves r null, so it is handled below exactly like a well-formed answer
    // without GerarNfseResposta.
    try {
      doc.LoadFromXML(resposta);
      r = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("GerarNfseResposta"));
    } catch (const Error&) {
    }
    if (r.isNull()) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    retorno.mensagens = Problemas(TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaMensagemRetorno")));
    // Messages from the municipality decide the result: when there are any, the answer is not
    // searched for a note.
    if (!retorno.mensagens.isEmpty()) return retorno;
    TNFSeGerada g;
    if (!LerNfse(TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("InfNfse")), g)) {
      retorno.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
      return retorno;
    }
    // A note without an issue date is still accepted; the current time takes its place and a
    // warning tells the user.
    if (g.dataEmissao.isEmpty()) {
      g.dataEmissao = Clock::current().now().toString(Qt::ISODate);
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSGO0095SemDataEmissao"));
    }
    // Office, number and series come from what was sent, not from the answer.
    g.codigoEscrit = QString::number(FCtx.FParCodigoEscrit);
    g.numeroRps = QString::number(FCtx.FParNumNotaInicio);
    g.serieRps = FCtx.FParSerieNF;
    retorno.nfses << g;
    retorno.sucesso = true;
    // No protocol is read from the answer; a single blank is stored in its place.
    retorno.protocolo = QStringLiteral(" ");
    retorno.dataRecebimento = Clock::current().now();
    return retorno;
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSGO0095", fabrica<TZuliDPGerarArqRPSGO0095>));

}  // namespace

#include "ZuliDPGerarArqRPSGO0095.moc"
#include "ZuliNfseClasses.h"
