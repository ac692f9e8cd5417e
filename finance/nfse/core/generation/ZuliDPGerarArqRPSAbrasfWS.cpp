/*
 * Signs a written ABRASF batch, posts it to the municipality's service and records the answer, or
 * only keeps the signed request when nothing may be sent. The first class's Executar has the
 * inherited generator build the batch, then goes to GerarNFSe or GerarSemEnvio. The splitting
 * class calls that same run once for each slice of the invoice range, and the generic class
 * supplies the transport and reads the answer. They share the lot state in FCtx: FParLote is the
 * lot of the current batch, FNumeroLote moves on when that lot is consumed, and comparing the two
 * keeps a lot from being consumed twice.
 */
#include "ZuliDPGerarArqRPSAbrasfWS.h"

#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/xml.h>

#include <QDir>
#include <QFileInfo>

#include "ZuliEnviadorLoteRPS.h"
#include "ZuliNfseClasses.h"
#include "ZuliWsdlServicoGenerico.h"

using namespace platform;
namespace rps = zuli::rps;

namespace {

// Compared with the CODIGORAIS of the office's municipality; a match limits a batch to three
// notes.
inline constexpr int RaisLoteDeTres = 4314902;

QString XPathDoN(const QString& nome, int n) {
  return QStringLiteral("XPath:(//*[local-name()='%1'])[%2]").arg(nome).arg(n);
}

// Tells whether the lot of this batch has been consumed already. With FParLote 12, FNumeroLote
// "13" gives true and "12" gives false; text that is not a number reads as 0.
bool LoteGuardado(const zuli::rps::ContextoRps& ctx) { return ctx.FNumeroLote.trimmed().toLongLong() > ctx.FParLote; }

}  // namespace

// ---- TZuliDPGerarArqRPSAbrasfWS -------------------------------------------

void TZuliDPGerarArqRPSAbrasfWS::InicializarVariaveis() {
  TZuliDPGerarArqRPSAbrasf::InicializarVariaveis();
  // An accepted send keeps its lot with its protocol: the lot of a written
  // batch is consumed after the send, not before it.
  FPodeIncrementarLote = false;
  // Read by Executar after the send. The splitting class turns it off again, because its own loop
  // decides about the lot.
  FIncrementarLoteAposEnvio = true;
}

void TZuliDPGerarArqRPSAbrasfWS::Executar() {
  // Not sent, the batch has its signed copy: success is said once both are written.
  FAdiarArquivoGerado = FCtx.FIgnorarEnvio && GuardaCopiaSemEnvio();
  // The splitting class runs this method several times on one object, and BytesDoLote prefers held
  // bytes to the file, so a batch left from an earlier run would be signed in place of the new
  // one.
  FLoteRetido.reset();
  {
    // The batch is read in one transaction: one snapshot of the range, and
    // not a transaction of its own for every small query.
    TransactionGuard leitura;
    TZuliDPGerarArqRPSAbrasf::Executar();
    // Committed before the signing and the post, so that no transaction stays open while the
    // service answers.
    leitura.commit();
  }
  // A cancellation, a reported problem or an empty batch ends here, before the signing and before
  // the lot is counted below.
  if (FCtx.FParCancelamento != 0 || FCtx.FOcorreramErros || FQtdeRPSGerados <= 0) return;
  if (FCtx.FIgnorarEnvio)
    GerarSemEnvio();
  else
    GerarNFSe();
  // Handling the answer may have moved the lot on together with its protocol; LoteGuardado then
  // keeps it from being counted a second time.
  if (FIncrementarLoteAposEnvio && !LoteGuardado(FCtx)) IncrementarNumeroLote();
}

void TZuliDPGerarArqRPSAbrasfWS::GerarSemEnvio() {
  // Generated only: the signed request is kept, nothing reaches the municipality.
  const QString assinado = AdicionarCabecalho(ChamarAssinar(PegarConteudoArqXMLLote(), PegarCertificadoAbrasf()));
  QString copia;
  // The batch is held only if Executar asked for it through FAdiarArquivoGerado. Otherwise its
  // file is written already and just the signed copy is missing.
  if (FLoteRetido) {
    // The batch and its copy stand together: a failure leaves both old files.
    copia = NomeLoteAssinado();
    QString falhou;
    try {
      ArquivoSeguro::GravarTodos({{FNomeArquivoLoteRPS, *FLoteRetido}, {copia, assinado.toUtf8()}}, &falhou);
    } catch (const Error& e) {
      // Thrown again with the name of the file that failed, which the message of the writer alone
      // need not give.
      throw Error(Vdconsts::text("ZuliSRpsWsArquivoNaoGravado", falhou, e.mensagem()));
    }
    // From here on BytesDoLote reads the file.
    FLoteRetido.reset();
  } else {
    copia = GuardarLoteAssinado(assinado);
  }
  // The generator left this message out while the batch was held, so it is given here, after both
  // files are written. Systems that take a lot for each RPS go without it.
  if (FAdiarArquivoGerado && !CapacidadesNFSe(FCtx.FSistemaNFSe).loteParaCadaRps())
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", FNomeArquivoLoteRPS));
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsWsLoteAssinadoGuardado", copia));
}

// Only the last extension is cut: "lote.12.xml" gives "lote.12_assinado.xml" in the same folder.
QString TZuliDPGerarArqRPSAbrasfWS::NomeLoteAssinado() const {
  const QFileInfo lote(FNomeArquivoLoteRPS);
  return lote.dir().filePath(lote.completeBaseName() + QStringLiteral("_assinado.xml"));
}

QString TZuliDPGerarArqRPSAbrasfWS::GuardarLoteAssinado(const QString& assinado) {
  const QString nome = NomeLoteAssinado();
  TnUtilNFSE::SalvarArquivoComoUTF8(assinado, nome);
  return nome;
}

// Parsing the batch and writing out just its root element drops the XML declaration. XML allows a
// declaration only at the very start, so AdicionarCabecalho could not wrap the text otherwise.
QString TZuliDPGerarArqRPSAbrasfWS::PegarConteudoArqXMLLote() {
  TnXMLDocument doc;
  doc.LoadFromXML(Nutilarquivo::TextoDosBytes(BytesDoLote()));
  return doc.DocumentElement().XML();
}

// The default signs every RPS and then the lot, leaves the namespaces alone and uses the signer's
// own transforms. A generator that signs differently overrides this method and calls
// AssinarRpsELote with other arguments.
QString TZuliDPGerarArqRPSAbrasfWS::ChamarAssinar(const QString& xml, const QString& certificado) {
  return AssinarRpsELote(xml, certificado, false, QString());
}

// Signs from the inside out. The lot's signature covers the RPS within it, so an RPS signed after
// the lot would change content that is already signed.
QString TZuliDPGerarArqRPSAbrasfWS::AssinarRpsELote(const QString& xml, const QString& certificado, bool somenteLote,
                                                    const QString& namespaceDecl, const QString& transforms) {
  QString texto = xml;
  if (!somenteLote) {
    // Each RPS of the list, found by name whatever the header before it; the
    // signature goes right after its InfRps.
    const QString lista = QStringLiteral("//*[local-name()='Lista%1']//*[local-name()='Inf%1']").arg(FPref);
    TnXMLDocument doc;
    doc.LoadFromXML(texto);
    // Counted once, before the first signature. Signing adds no further Inf element to the list,
    // so the positions 1 to qtde stay valid while texto grows.
    const qsizetype qtde = TnXmlUtils::SelectNodes(doc.DocumentElement(), lista).size();
    for (qsizetype i = 1; i <= qtde; ++i)
      texto = TnUtilNFSE::AssinarXml2(texto, QStringLiteral("XPath:(%1)[%2]").arg(lista).arg(i), certificado, QString(),
                                      transforms);
    // Has to come before the lot is signed, since removing text inside the lot afterwards would
    // break its digest.
    if (!namespaceDecl.isEmpty()) texto.replace(u'<' + FPref + u' ' + namespaceDecl, u'<' + FPref);
  }
  return TnUtilNFSE::AssinarXml2(texto, XPathDoN(QStringLiteral("Lote") + FPref, 1), certificado, QString(),
                                 transforms);
}

TRetornoWS TZuliDPGerarArqRPSAbrasfWS::MontarRetorno(const QString& resposta) {
  return TEnviadorLoteRPSPR0094(FCtx.FParPath, static_cast<int>(FCtx.FParLote))
      .MontarRetornoWS(resposta, QStringLiteral("EnviarLoteRpsResposta"));
}

QString TZuliDPGerarArqRPSAbrasfWS::EscolherCertificado() {
  return TnUtilNFSE::PegarCertificado(FCtx.FParCodigoEscrit);
}

// Signing and sending ask here and not EscolherCertificado, so that an override can remember the
// choice for the run.
QString TZuliDPGerarArqRPSAbrasfWS::PegarCertificadoAbrasf() { return EscolherCertificado(); }

TRetornoWS TZuliDPGerarArqRPSAbrasfWS::EnviarLoteAssinado() {
  const QString xml = PegarConteudoArqXMLLote();
  // Kept in the field because GerarNFSe needs the same certificate for the lot query that follows.
  FCertificado = PegarCertificadoAbrasf();
  const QString pedido = AdicionarCabecalho(ChamarAssinar(xml, FCertificado));
  std::unique_ptr<TWsdlServico> servico = CriarWsdlServicoEnviar();
  const QString resposta = servico->ChamarAndLog(pedido);
  TRetornoWS retorno = MontarRetorno(resposta);
  // Set after MontarRetorno, replacing the file name it may have given, so that the messages point
  // to the response the service object logged.
  retorno.arquivo = servico->PegarNomeArqLogResponse();
  return retorno;
}

// The lot is queried only when TratarRetornoEnvio accepts the answer. FCertificado is filled by
// EnviarLoteAssinado, so the order of the two calls matters.
void TZuliDPGerarArqRPSAbrasfWS::GerarNFSe() {
  const TRetornoWS retorno = EnviarLoteAssinado();
  if (TratarRetornoEnvio(retorno)) ChamarConsultaLote(FCertificado);
}

// ---- TZuliDPGerarArqRPSAbrasfWSLimiteRps ----------------------------------

void TZuliDPGerarArqRPSAbrasfWSLimiteRps::InicializarVariaveis() {
  TZuliDPGerarArqRPSAbrasfWS::InicializarVariaveis();
  // Has to follow the base call, which turns the flag on. Left on, the inherited run would consume
  // the lot without asking DeveIncrementarNumeroLote.
  FIncrementarLoteAposEnvio = false;
}

// One choice serves all the batches of a run, since Executar clears it only at the start. An empty
// choice is not remembered and is asked for again.
QString TZuliDPGerarArqRPSAbrasfWSLimiteRps::PegarCertificadoAbrasf() {
  if (FCertificadoLimiteRps.isEmpty()) FCertificadoLimiteRps = EscolherCertificado();
  return FCertificadoLimiteRps;
}

int TZuliDPGerarArqRPSAbrasfWSLimiteRps::PegarCodigoRaisMunicipioEscritorio() {
  const QVariant v = nDMSQLDataSet().PegarValorCampo(
      "MUNICIPIO MU JOIN ESTAB ET ON ET.SIGLAESTADO = MU.SIGLAESTADO AND ET.CODIGOMUNIC = MU.CODIGOMUNIC"
      " JOIN ESCRITORIO ES ON ES.CODIGOEMPRESA = ET.CODIGOEMPRESA AND ES.CODIGOESTAB = ET.CODIGOESTAB",
      "MU.CODIGORAIS", "ES.CODIGOESCRIT = ?", {FCtx.FParCodigoEscrit});
  // No row, or a municipality without the code, gives 0, which leads to the ordinary limit of 50.
  return v.isNull() ? 0 : v.toInt();
}

int TZuliDPGerarArqRPSAbrasfWSLimiteRps::PegarNroRPSLoteLimite() {
  return PegarCodigoRaisMunicipioEscritorio() == RaisLoteDeTres ? 3 : 50;
}

// Cuts the range by invoice number, not by count: 1 to 120 with a limit of 50 runs as 1-50, 51-100
// and 101-120, and gaps in the numbering make a batch smaller.
void TZuliDPGerarArqRPSAbrasfWSLimiteRps::Executar() {
  ValidarCarregarParametros();
  InicializarVariaveis();
  FCertificadoLimiteRps.clear();
  const bool cadaNota = FCtx.FSistemaNFSe == SistemaNFSe::TecnoSpeed;
  // Both ends are copied first, because the loop overwrites the parameters they were read from.
  qint64 primeira = FCtx.FParNumNotaInicio;
  const qint64 ultima = FCtx.FParNumNotaFinal;
  qint64 limite = PegarNroRPSLoteLimite();
  // No limit means a single pass: 5 to 9 gives a limit of 5, and the next start, 10, ends the
  // loop.
  if (limite <= 0) limite = ultima - primeira + 1;
  while (primeira <= ultima) {
    const qint64 fim = std::min(primeira + limite - 1, ultima);
    Param(QStringLiteral("pNumNotaInicio")).SetAsString(QString::number(primeira));
    // With cadaNota the batch ends at its first note and the loop moves on by one, so the limit
    // plays no part.
    Param(QStringLiteral("pNumNotaFinal")).SetAsString(QString::number(cadaNota ? primeira : fim));
    // FNumeroLote is where the batch before left the count, so each pass takes up the lot that
    // follows a consumed one.
    Param(QStringLiteral("pLote")).SetAsString(FCtx.FNumeroLote);
    TZuliDPGerarArqRPSAbrasfWS::Executar();
    // An accepted batch already kept its lot with its protocol; any other
    // consumes its lot here, so that the next batch has a lot of its own.
    if (Param(QStringLiteral("pCancelamento")).GetAsString().trimmed().toInt() == 0 && DeveIncrementarNumeroLote() &&
        !LoteGuardado(FCtx))
      IncrementarNumeroLote();
    primeira += cadaNota ? 1 : limite;
  }
}

// ---- TZuliDPGerarArqRPSAbrasfWSGenerico -----------------------------------

std::unique_ptr<TWsdlServico> TZuliDPGerarArqRPSAbrasfWSGenerico::CriarWsdlServicoEnviar() {
  const int escritorio = FCtx.FParCodigoEscrit;
  // The transport is read from the office's configuration for every batch. The log name carries
  // the lot: lot 12 is logged as "Envio_Lote_12".
  const QString url = TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), escritorio, true);
  const QString acao = TnUtilNFSE::VarNfse(QStringLiteral("SoapActionEnvio"), escritorio);
  const QString elemento = TnUtilNFSE::VarNfse(QStringLiteral("ElementoRespostaEnvio"), escritorio);
  return std::make_unique<TWsdlServicoGenerico>(url, acao, FTemplateEnvio, elemento,
                                                QStringLiteral("Envio_Lote_") + QString::number(FCtx.FParLote),
                                                PegarCertificadoAbrasf(), FCtx.FParPath, false);
}

void TZuliDPGerarArqRPSAbrasfWSGenerico::GerarNFSe() {
  // Cleared for each batch, so it speaks of the last one only; nothing but the synchronous send
  // sets it to true.
  FGerouNFSe = false;
  if (FEhSincrono)
    GerarNFSeSincrono();
  else
    TZuliDPGerarArqRPSAbrasfWSLimiteRps::GerarNFSe();
}

void TZuliDPGerarArqRPSAbrasfWSGenerico::GerarNFSeSincrono() {
  const TRetornoWS retorno = EnviarLoteAssinado();
  // The answer is handled first whatever it holds. An accepted batch without NFS-e keeps its
  // protocol there but leaves this flag false.
  FGerouNFSe = TratarRetornoEnvioSincrono(retorno) && !retorno.nfses.isEmpty();
  if (FGerouNFSe) rps::AtualizarDadosServicoNotaComplem(FCtx, retorno.nfses);
}

bool TZuliDPGerarArqRPSAbrasfWSGenerico::TratarRetornoEnvioSincrono(const TRetornoWS& retorno) {
  if (!retorno.sucesso) {
    MostrarMensagemNaTree(Vdconsts::text("ZuliSRpsLoteRecusado", static_cast<int>(retorno.mensagens.size())),
                          TnTipoMensagem::ntMsgErro, &retorno.mensagens);
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", retorno.arquivo));
    return false;
  }
  // The protocol and the lot stand or fall together, as in the asynchronous
  // send; the NFS-e are issued all the same, so a protocol that cannot be
  // kept is reported and the complements are still written.
  const QString antes = FCtx.FNumeroLote;
  try {
    TransactionGuard transacao;
    IncrementarNumeroLote();
    GravarLoteRPSProtocolo(retorno.protocolo, FCtx.FParLote);
    transacao.commit();
  } catch (const Error& e) {
    // The rollback restores the database but not this field. Put back by hand, it makes
    // LoteGuardado false, so the splitting loop still consumes the lot.
    FCtx.FNumeroLote = antes;
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsProtocoloNaoGravado", retorno.protocolo,
                                                      static_cast<int>(FCtx.FParLote), e.mensagem()));
  }
  // Accepted with no NFS-e yet: the protocol is kept for the query, and
  // nothing is reported as issued.
  if (retorno.nfses.isEmpty())
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSProvSemNfseRetornada"));
  else
    MsgTree(TnTipoMensagem::ntMsgConfirmacao,
            Vdconsts::text("ZuliSRpsWsLoteProcessado", retorno.numeroLote, TnUtilNFSE::MontarDescrNFSe(retorno.nfses)));
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", retorno.arquivo));
  return true;
}

TRetornoWS TZuliDPGerarArqRPSAbrasfWSGenerico::MontarRetorno(const QString& resposta) {
  TRetornoWS retorno;
  retorno.numeroLote = static_cast<int>(FCtx.FParLote);
  retorno.arquivo = FCtx.FParPath + QStringLiteral("EnviarLoteRPS_") + QString::number(FCtx.FParLote) +
                    QStringLiteral("_response.xml");
  TnXMLDocument doc;
  // An answer that cannot be read goes back as LerRespostaXml left it, without a search for a
  // protocol.
  if (!rps::LerRespostaXml(doc, resposta, retorno)) return retorno;
  ExtrairDadosRetornoEnvio(retorno, doc);
  return retorno;
}

// The order decides: messages refuse the batch even beside a protocol, then a missing protocol
// does, and sucesso is set last so that no early return reports success.
void TZuliDPGerarArqRPSAbrasfWSGenerico::ExtrairDadosRetornoEnvio(TRetornoWS& retorno, const TnXMLDocument& doc) {
  const XmlNode raiz = doc.DocumentElement();
  const XmlNode lista = PegarNodePorNome(raiz, QStringLiteral("ListaMensagemRetorno"));
  // An empty list element is no refusal; reading goes on to the protocol.
  if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
    for (const XmlNode& m : lista.ChildElements())
      if (!m.ChildElements().isEmpty()) retorno.mensagens << TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(m);
    return;
  }
  const QString protocolo = PegarNodePorNome(raiz, QStringLiteral("Protocolo")).Text().trimmed();
  if (protocolo.isEmpty()) {
    retorno.mensagens << Vdconsts::text("ZuliSNfseRespostaSemProtocolo");
    return;
  }
  const QString lote = PegarNodePorNome(raiz, QStringLiteral("NumeroLote")).Text().trimmed();
  if (!lote.isEmpty()) {
    bool ok = false;
    // Without a NumeroLote the lot that was sent stands. One that is not a whole number, such as
    // "12a", raises an error.
    retorno.numeroLote = lote.toInt(&ok);
    if (!ok) throw Error(Vdconsts::text("ZuliSNfseNumeroLoteInvalido", lote));
  }
  retorno.protocolo = protocolo;
  retorno.dataRecebimento =
      TnUtilNFSE::DateTimeXMLToDateTime(PegarNodePorNome(raiz, QStringLiteral("DataRecebimento")).Text());
  if (FEhSincrono) retorno.nfses = zuli::nfse::LeitorNfseAbrasf().Exec(raiz, FCtx.FParCodigoEscrit);
  retorno.sucesso = true;
}

// Returns a function that asks the service about one RPS number at a time, for a send whose answer
// never came.
TZuliGerarArqRPS::ConsultaRps TZuliDPGerarArqRPSAbrasfWSGenerico::ConsultaPorRps(const rps::EnvioEmCurso& envio) {
  const int escritorio = envio.escritorio;
  const QString url = TnUtilNFSE::VarNfse(QStringLiteral("URLConsultaNfseRps"), escritorio);
  if (url.trimmed().isEmpty()) return TZuliGerarArqRPS::ConsultaPorRps(envio);
  const rps::PrestadorRps prestador = rps::PrestadorDoEscritorio(escritorio);
  // Without a CNPJ the request cannot name the provider, so every number gets a blank answer and
  // no call is made.
  if (prestador.cnpj.isEmpty()) return [](qint64) { return RespostaRps{}; };
  // Shared, so that the returned function keeps the connection alive after this method ends and
  // uses the same one for each number.
  auto porta = std::make_shared<TWsdlServicoGenerico>(
      url, TnUtilNFSE::VarNfse(QStringLiteral("SoapActionConsultaNfseRps"), escritorio), QString(),
      TnUtilNFSE::VarNfse(QStringLiteral("ElementoRetornoConsultaNfseRps"), escritorio),
      QStringLiteral("Consultar_Nfse_Rps_Lote_%1").arg(envio.lote), TnUtilNFSE::PegarCertificado(escritorio),
      FCtx.FParPath, false);
  const QString serie = envio.serie;
  return [porta, serie, prestador, escritorio](qint64 n) {
    const QString pedido = rps::MontarPedidoPorRps(
        {QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd")}, n, serie, prestador);
    return rps::LerRespostaPorRps(porta->ChamarAndLog(pedido), escritorio);
  };
}

static const ClassRegistrar registroWS({
    .name = "TZuliDPGerarArqRPSAbrasfWS",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRPSAbrasfWS>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe Abrasf WS",
               .index = 15,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

static const ClassRegistrar registroGenerico({
    .name = "TZuliDPGerarArqRPSAbrasfWSGenerico",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRPSAbrasfWSGenerico>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe Abrasf WS Genérico",
               .index = 15,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
