// Conam (system 47): one Sdt_processarpsin per batch inside the service's
// SOAP template, with the office's Conam codes; no certificate, no signature.
// The codes travel only on the wire: the saved batch and the logs hide them.
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/settings.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QRegularExpression>

#include "ZuliDPGerarArqRPSAbrasfWS.h"
#include "ZuliNfseKitXml.h"
#include "ZuliOwnLayoutC.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlServicoGenerico.h"

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::nfse::provedores {

// Builds, masks, sends and reads back one batch of RPS notes for the Conam service. GerarLote
// writes the login and the header, GerarRPS adds one note and feeds the running totals, and the
// closing Reg90 is then written from those totals. GravarLoteEmArquivo masks codes in the document
// before it is saved, and PegarConteudoArqXMLLote restores them from fields that GerarLote filled,
// so the same object must build and send. GerarNFSe sets the SOAP template, starts the send and
// reports the outcome, with LerRetornoConam turning the reply into a protocol or a list of
// messages.
QString TipoLogradouroConam(const QString& logradouro) {
  // Spaces and case are evened out first, so " Avenida" matches "AVENIDA". The whole text must
  // match: "AV" does not.
  const QString t = logradouro.trimmed().toUpper();
  for (const char* p : {"RUA", "AVENIDA", "PRACA", "ALAMEDA"})
    if (t == QLatin1String(p)) return t;
  // An unlisted or empty type still yields a valid word, so the caller has no empty case to
  // handle.
  return QStringLiteral("RUA");
}

// The municipality's amounts carry a decimal comma.
QString ValorConam(const Decimal& v) { return rps::IntFormatFloat(v, 2).replace(u'.', u','); }

// Accepted only with "true", exactly; otherwise the Message list.
void LerRetornoConam(TRetornoWS& r, const XmlNode& raiz) {
  // The word is trimmed but its case counts: "True" or "1" falls through to the message list
  // below.
  const XmlNode retorno = PegarNodePorNome(raiz, QStringLiteral("Retorno"));
  if (!retorno.isNull() && retorno.Text().trimmed() == QLatin1String("true")) {
    const XmlNode protocolo = PegarNodePorNome(raiz, QStringLiteral("Protocolo"));
    // Acceptance without a protocol is not taken as success. The method returns with sucesso not
    // set here and one message, because the protocol is the result that a successful send must
    // hand on.
    if (protocolo.isNull() || protocolo.Text().trimmed().isEmpty()) {
      r.mensagens << Vdconsts::text("ZuliSNfseRespostaSemProtocolo");
      return;
    }
    r.sucesso = true;
    r.protocolo = protocolo.Text().trimmed();
    return;
  }
  // The path looks through the whole document by local name, so neither the SOAP envelope nor a
  // namespace prefix hides a Message. Each one becomes a line of the form "Id - Description".
  for (const XmlNode& m : TnXmlUtils::SelectNodes(raiz, QStringLiteral("//*[local-name()='Message']")))
    r.mensagens << TnXmlUtils::GetText(m, QStringLiteral("*[local-name()='Id']")) + QStringLiteral(" - ") +
                       TnXmlUtils::GetText(m, QStringLiteral("*[local-name()='Description']"));
  // Keeps a refusal from being silent: a reply with neither "true" nor a Message still leaves one
  // text to show.
  if (r.mensagens.isEmpty()) r.mensagens << Vdconsts::text("ZuliSProvRespostaNaoReconhecida");
}

}  // namespace zuli::nfse::provedores

// Overrides the steps of the generic web-service flow where Conam differs. The private fields
// carry one batch from GerarLote through GerarRPS to the send, so they must not be shared between
// two batches at once.
class TZuliDPGerarArqRPSConam : public TZuliDPGerarArqRPSAbrasfWSGenerico {
  Q_OBJECT
 public:
  QString PegarArquivoSchema() override { return {}; }
  QString PegarCertificadoAbrasf() override { return {}; }
  // Hands the batch back unchanged, so the signing step of the inherited flow adds nothing to it.
  QString ChamarAssinar(const QString& xml, const QString&) override { return xml; }
  // Creates the service for one send and passes its ownership to the caller. FTemplateEnvio is
  // read here, so GerarNFSe has to set it beforehand. The batch number goes into the name, for
  // example "Envio_Lote_12" for batch 12.
  std::unique_ptr<TWsdlServico> CriarWsdlServicoEnviar() override {
    auto s = std::make_unique<TWsdlServicoGenerico>(
        TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), FCtx.FParCodigoEscrit, true),
        QStringLiteral("NFeaction/AWS_NFE.PROCESSARPS"), FTemplateEnvio, QString(),
        QStringLiteral("Envio_Lote_") + QString::number(FCtx.FParLote), QString(), FCtx.FParPath, false);
    // Goes with the empty certificate above: there is none to bind to the connection.
    s->FIgnorarVincularCertificado = true;
    s->FIgnorarDesenveloparSoapRetorno = true;
    // The name is copied now because the service object leaves with the return, while GerarNFSe
    // still needs the name for its messages and for retorno.arquivo.
    FLogResposta = s->PegarNomeArqLogResponse();
    return s;
  }
  void GerarNFSe() override;
  void GerarLote() override;
  void GerarRPS() override;
  void GravarLoteEmArquivo() override;
  QString PegarConteudoArqXMLLote() override;
  TRetornoWS MontarRetorno(const QString& resposta) override {
    // The reply is read with a plain declaration, whatever encoding it names.
    static const QRegularExpression declaracao(QStringLiteral("<\\?.*?\\?>"));
    QString texto = resposta;
    // Works on a copy and replaces only the first declaration found; a reply without one goes on
    // as it came. The lazy pattern stops at the first closing mark, so the content after it is
    // kept.
    const auto m = declaracao.match(texto);
    if (m.hasMatch()) texto.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("<?xml version=\"1.0\"?>"));
    return TZuliDPGerarArqRPSAbrasfWSGenerico::MontarRetorno(texto);
  }
  void ExtrairDadosRetornoEnvio(TRetornoWS& retorno, const TnXMLDocument& doc) override {
    zuli::nfse::provedores::LerRetornoConam(retorno, doc.DocumentElement());
  }

 private:
  // Adds one tax entry to a note and counts it in the batch totals that Reg90 reports.
  void Reg30(XmlNode no, const char* sigla, const Decimal& aliquota, const Decimal& valor);
  // Set once a note of another month has been reported, so that a batch with many such notes gives
  // one message and not one for each.
  bool FOutroPeriodo = false;
  // Month and year of the first note, as "MMyyyy"; GerarRPS compares every note with it.
  QString FPeriodo;
  QDate FDataIni, FDataFim;
  // Sums over the batch, kept as Decimal and rounded to two places only when written, so no
  // rounding error builds up from note to note.
  Decimal FValorNFS, FValorISS, FValorIssRetTom, FValorTributos;
  int FQtdReg30 = 0, FQtdRegNormal = 0;
  QString FCodigoUsuario, FCodigoContribuinte, FLogResposta;
};

void TZuliDPGerarArqRPSConam::GerarLote() {
  using zuli::nfse::provedores::ValorConam;
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  // The cursor must be on the first note before its date is read, since that date sets the year,
  // the month and the reference period of the batch.
  FCtx.curCFGESCRITORIO->first();
  const QDate emissao = rps::Campo(nota, FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate();
  // Everything gathered per batch is cleared here. Without this, a second batch built by the same
  // object would start from the first one's totals and dates.
  FOutroPeriodo = false;
  FPeriodo = emissao.toString(QStringLiteral("MMyyyy"));
  FDataIni = FDataFim = QDate();
  FValorNFS = FValorISS = FValorIssRetTom = FValorTributos = Decimal();
  FQtdReg30 = FQtdRegNormal = 0;
  CriarDocumentoXml();
  const QString situacao =
      rps::Campo(nota, FCtx.ixSITUACAOTRIBUTARIAIPM, "ixSITUACAOTRIBUTARIAIPM").asString().trimmed();
  // The accepted situations are the installation's, a ";" list in the configuration.
  const QStringList aceitas =
      TnUtilNFSE::VarNfse(QStringLiteral("SituacoesTributariasConam"), FCtx.FParCodigoEscrit, true)
          .split(u';', Qt::SkipEmptyParts);
  bool aceita = false;
  // Entries are trimmed, so a list "1; 4" accepts situation "4". An empty list accepts nothing,
  // and the problem is then reported.
  for (const QString& a : aceitas) aceita = aceita || a.trimmed() == situacao;
  if (!aceita) Problema(Vdconsts::text("ZuliSConamSituacao"));
  FCodigoUsuario = TnUtilNFSE::VarNfse(QStringLiteral("CodigoUsuario"), FCtx.FParCodigoEscrit, true);
  FCodigoContribuinte = TnUtilNFSE::VarNfse(QStringLiteral("CodigoContribuinte"), FCtx.FParCodigoEscrit, true);
  // Both codes are registered as secrets before they enter the document, so that no later step can
  // log them ahead of the registration.
  ExchangeLog::RegistrarSegredo(FCodigoUsuario);
  ExchangeLog::RegistrarSegredo(FCodigoContribuinte);
  XmlNode raiz = FXmlDocument->CriarDocumento(QStringLiteral("Sdt_processarpsin"));
  XmlNode login = raiz.AddChild(QStringLiteral("Login"));
  login.AddChild(QStringLiteral("CodigoUsuario"), FCodigoUsuario);
  login.AddChild(QStringLiteral("CodigoContribuinte"), FCodigoContribuinte);
  XmlNode sdt = raiz.AddChild(QStringLiteral("SDTRPS"));
  sdt.AddChild(QStringLiteral("Ano"), emissao.toString(QStringLiteral("yyyy")));
  sdt.AddChild(QStringLiteral("Mes"), emissao.toString(QStringLiteral("MM")));
  sdt.AddChild(QStringLiteral("CPFCNPJ"), rps::PegarInscrFederalEscrit(FCtx));
  // DTIni and DTFin are created empty to hold their place in the element order. Their values are
  // known only once the notes have been read, and are set at the end.
  XmlNode dtIni = sdt.AddChild(QStringLiteral("DTIni"));
  XmlNode dtFin = sdt.AddChild(QStringLiteral("DTFin"));
  sdt.AddChild(QStringLiteral("TipoTrib"), situacao);
  sdt.AddChild(QStringLiteral("DtAdeSN"), rps::ForcarTag(QString()));
  // Only situations "4" and "6" carry the office's standard ISS rate; for the others the value is
  // empty.
  sdt.AddChild(QStringLiteral("AlqIssSN_IP"),
               rps::ForcarTag(situacao == QLatin1String("4") || situacao == QLatin1String("6")
                                  ? rps::IntFormatFloat(FCtx.FCfgEscritorio.AliquotaIssPadrao, 2)
                                  : QString()));
  sdt.AddChild(QStringLiteral("Versao"), QStringLiteral("2.00"));
  // GerarRPS hangs its Reg20Item elements on this node, so it must be set before the notes are
  // added.
  FNodeLoteRps = sdt.AddChild(QStringLiteral("Reg20"));
  // Must come before Reg90 and the two dates: the counters, sums and dates used below are those
  // that GerarRPS fills.
  PodeIncluirRpsNoLote();
  XmlNode reg90 = sdt.AddChild(QStringLiteral("Reg90"));
  reg90.AddChild(QStringLiteral("QtdRegNormal"), rps::ForcarTag(QString::number(FQtdRegNormal)));
  reg90.AddChild(QStringLiteral("ValorNFS"), rps::ForcarTag(ValorConam(FValorNFS)));
  reg90.AddChild(QStringLiteral("ValorISS"), rps::ForcarTag(ValorConam(FValorISS)));
  reg90.AddChild(QStringLiteral("ValorDed"), rps::ForcarTag(ValorConam(Decimal())));
  reg90.AddChild(QStringLiteral("ValorIssRetTom"), rps::ForcarTag(ValorConam(FValorIssRetTom)));
  reg90.AddChild(QStringLiteral("QtdReg30"), rps::ForcarTag(QString::number(FQtdReg30)));
  reg90.AddChild(QStringLiteral("ValorTributos"), rps::ForcarTag(ValorConam(FValorTributos)));
  // The batch's earliest and latest notes: all of one month.
  dtIni.SetText(FDataIni.toString(QStringLiteral("dd/MM/yyyy")));
  // With no note written the dates stay invalid, and an invalid QDate formats as empty text.
  dtFin.SetText(FDataFim.toString(QStringLiteral("dd/MM/yyyy")));
}

void TZuliDPGerarArqRPSConam::Reg30(XmlNode no, const char* sigla, const Decimal& aliquota, const Decimal& valor) {
  using zuli::nfse::provedores::ValorConam;
  // The value is added to FValorTributos even when it is zero or the tax is ISS, so QtdReg30 and
  // ValorTributos match the entries written.
  XmlNode i = no.AddChild(QStringLiteral("Reg30Item"));
  i.AddChild(QStringLiteral("TributoSigla"), rps::ForcarTag(QLatin1String(sigla)));
  i.AddChild(QStringLiteral("TributoAliquota"), rps::ForcarTag(ValorConam(aliquota)));
  i.AddChild(QStringLiteral("TributoValor"), rps::ForcarTag(ValorConam(valor)));
  ++FQtdReg30;
  FValorTributos += valor;
}

void TZuliDPGerarArqRPSConam::GerarRPS() {
  using zuli::nfse::provedores::ValorConam;
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const QDate emissao = rps::Campo(nota, FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate();
  // The note is still written after the message; this check only reports. A batch opened by a note
  // of 31/01 reports the first note of 01/02 and stays quiet about later ones.
  if (!FOutroPeriodo && emissao.toString(QStringLiteral("MMyyyy")) != FPeriodo) {
    FOutroPeriodo = true;
    Problema(Vdconsts::text("ZuliSConamPeriodos"));
  }
  // An invalid date means that no note has been seen yet, so the first note sets both ends. Later
  // notes only widen the range, in whatever order they come.
  if (!FDataIni.isValid() || emissao < FDataIni) FDataIni = emissao;
  if (!FDataFim.isValid() || emissao > FDataFim) FDataFim = emissao;
  const Decimal total = rps::CalcularValorTotalNota(FCtx);
  Dataset* itens = FCtx.curSERVICONOTAITEM.get();
  itens->first();
  // Reads from the item row the cursor is on, which is why the items are put on their first row
  // just above.
  const auto dec = [&](int ix, const char* cache) { return rps::Campo(itens, ix, cache).asDecimal(); };
  const Decimal issRetido = dec(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO");
  const Decimal iss = rps::PegarValorIss(FCtx);
  const Decimal aliquota = rps::PegarAliquota(FCtx);
  const auto campo = [&](int ix, const char* cache) { return rps::Campo(nota, ix, cache).asString(); };
  XmlNode r = FNodeLoteRps.AddChild(QStringLiteral("Reg20Item"));
  // Shortens the many plain fields of the note: each value goes through ForcarTag and is added to
  // Reg20Item in the order of the calls.
  const auto k = [&r](const char* nome, const QString& valor) {
    r.AddChild(QLatin1String(nome), rps::ForcarTag(valor));
  };
  r.AddChild(QStringLiteral("TipoNFS"), QStringLiteral("RPS"));
  k("NumRps", campo(FCtx.ixNUMERONS, "ixNUMERONS"));
  k("SerRps", campo(FCtx.ixSERIENS, "ixSERIENS"));
  k("DtEmi", emissao.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("  "));
  k("RetFonte", issRetido > Decimal() ? QStringLiteral("SIM") : QStringLiteral("NAO"));
  k("CodSrv", PegarCodigoMunicipalValidar());
  // Each line break, as a CR and LF pair, goes out as two backslashes, so the description stays on
  // one line; a lone LF is left as it is.
  k("DiscrSrv", PegarDiscriminacao().replace(QStringLiteral("\r\n"), QStringLiteral("\\\\")));
  k("VlNFS", ValorConam(total));
  k("VlDed", QStringLiteral("0,00"));
  k("DiscrDed", QString());
  // The base equals the full total because the deduction above is fixed at zero.
  k("VlBasCalc", ValorConam(total));
  k("AlqIss", ValorConam(aliquota));
  k("VlIss", ValorConam(iss));
  k("VlIssRet", ValorConam(issRetido));
  k("CpfCnpTom", rps::PegarInscrFederalTomador(FCtx));
  k("RazSocTom", PegarRazaoSocialTomador());
  k("TipoLogtom", zuli::nfse::provedores::TipoLogradouroConam(campo(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE")));
  k("LogTom", campo(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE"));
  k("NumEndTom", PegarNumeroEnderecoTomador());
  k("ComplEndTom", campo(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE"));
  k("BairroTom", PegarBairroTomador(100000));
  k("MunTom", campo(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC"));
  k("SiglaUFTom", campo(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").trimmed());
  k("CepTom", rps::PegarCEPTomador(FCtx));
  k("Telefone", Nutil::PreencherEsquerda(PegarTelefoneCliente().trimmed(), 10, u'0'));
  const QString im = campo(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").trimmed();
  // A customer without a municipal registration is sent as "0", not as an empty value.
  k("InscricaoMunicipal", im.isEmpty() ? QStringLiteral("0") : im);
  // The place-of-service fields are all written, but empty.
  for (const char* n : {"TipoLogLocPre", "LogLocPre", "NumEndLocPre", "ComplEndLocPre", "BairroLocPre", "MunLocPre",
                        "SiglaUFLocpre", "CepLocPre"})
    k(n, QString());
  k("Email1", PegarEmailTomador());
  XmlNode reg30 = r.AddChild(QStringLiteral("Reg30"));
  Reg30(reg30, "COFINS", dec(FCtx.ixItemAliqCofins, "ixItemAliqCofins"), dec(FCtx.ixVALORCOFINS, "ixVALORCOFINS"));
  Reg30(reg30, "CSLL", dec(FCtx.ixItemAliqCsll, "ixItemAliqCsll"), dec(FCtx.ixVALORCSLL, "ixVALORCSLL"));
  Reg30(reg30, "INSS", dec(FCtx.ixItemAliqInss, "ixItemAliqInss"), dec(FCtx.ixVALORINSS, "ixVALORINSS"));
  Reg30(reg30, "IR", dec(FCtx.ixItemAliqIrrf, "ixItemAliqIrrf"), dec(FCtx.ixVALORIRRF, "ixVALORIRRF"));
  // ISS is listed only when some was withheld, in step with RetFonte. A note therefore has five
  // entries or six: two notes, one of them with withheld ISS, bring QtdReg30 to 11.
  if (issRetido > Decimal()) Reg30(reg30, "ISS", aliquota, issRetido);
  Reg30(reg30, "PIS", dec(FCtx.ixItemAliqPis, "ixItemAliqPis"), dec(FCtx.ixVALORPIS, "ixVALORPIS"));
  // The totals grow once the whole note has been written, so they describe the same notes as
  // Reg20.
  ++FQtdRegNormal;
  FValorNFS += total;
  FValorISS += iss;
  FValorIssRetTom += issRetido;
}

void TZuliDPGerarArqRPSConam::GravarLoteEmArquivo() {
  // The saved batch hides the office's codes; they are put back for the send.
  XmlNode raiz = FXmlDocument->DocumentElement();
  XmlNode login = raiz.FindChild(QStringLiteral("Login"));
  if (!login.isNull())
    for (XmlNode c : login.ChildElements())
      if (Settings::ehSecreta(c.LocalName()) && !c.Text().isEmpty()) c.SetText(QStringLiteral("***"));
  // Saving comes after the masking, since it is this document that is written.
  TZuliDPGerarArqRPSAbrasf::GravarLoteEmArquivo();
}

QString TZuliDPGerarArqRPSConam::PegarConteudoArqXMLLote() {
  TnXMLDocument doc;
  // Starts from the bytes of the saved batch and changes a separate document, so the codes are put
  // back without touching the file or FXmlDocument.
  doc.LoadFromXML(Nutilarquivo::TextoDosBytes(BytesDoLote()));
  XmlNode login = doc.DocumentElement().FindChild(QStringLiteral("Login"));
  const QList<QPair<const char*, QString>> codigos = {{"CodigoUsuario", FCodigoUsuario},
                                                      {"CodigoContribuinte", FCodigoContribuinte}};
  for (const auto& [n, valor] : codigos) {
    // Found by name, and an element that is absent is passed over, not created.
    XmlNode c = login.FindChild(QLatin1String(n));
    if (!c.isNull()) c.SetText(valor);
  }
  // Only the root element is returned, since the text goes inside the SOAP body, where a second
  // XML declaration would not be allowed.
  return doc.DocumentElement().XML();
}

void TZuliDPGerarArqRPSConam::GerarNFSe() {
  // Set before the send, because CriarWsdlServicoEnviar copies it into the service. The default
  // namespace on the wrapper also covers the unprefixed elements placed at the template mark.
  FTemplateEnvio = zuli::nfse::kit::EnvelopeSoap(
      {.antes = QStringLiteral("<?xml version=\"1.0\"?>"),
       .prefixo = QStringLiteral("SOAP-ENV"),
       .ns = {{QStringLiteral("xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema")},
              {QStringLiteral("xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")}}},
      QStringLiteral("<ws_nfe.PROCESSARPS xmlns=\"NFe\">{{template}}</ws_nfe.PROCESSARPS>"));
  TRetornoWS retorno;
  try {
    retorno = EnviarLoteAssinado();
  } catch (const Error& e) {
    // A fault, a time-out or a body that is no XML: nothing was accepted.
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSProvEnvioFalhou", e.mensagem()));
    // Points the user to the response log, whose name was noted when the service was created.
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", FLogResposta));
    return;
  }
  retorno.arquivo = FLogResposta;
  // The batch is queried only when the reply was handled as a success.
  if (TratarRetornoEnvio(retorno)) ChamarConsultaLote(FCertificado);
}

// Registers the factory under the class name while the program starts. The text is a lookup key,
// so renaming the class alone does not change it.
static const ClassRegistrar registro(zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSConam",
                                                                     fabrica<TZuliDPGerarArqRPSConam>));

#include "ZuliDPGerarArqRPSConam.moc"
