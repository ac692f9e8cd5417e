// SP0032: one upper-case NFSE batch sent with the office's login and the
// digest of its password; no certificate, no signature. An accepted batch is
// queried at once.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/nfse.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QRegularExpression>
#include <memory>
#include <optional>

#include "ZuliEnvioEmCurso.h"
#include "ZuliGerarArqRPS.h"
#include "ZuliNFSeFactory.h"
#include "ZuliOwnLayoutC.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliWsdlSP0032.h"

using namespace platform;
using zuli::rps::Campo;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// These three take the index and its name from one word: RPSC(ixNUMERONS) passes both
// FCtx.ixNUMERONS and the text "ixNUMERONS". They use FCtx directly, so they work only where that
// member is in reach. RPSC reads the note, ITEMC the current line and COMPLC the complement, each
// at the row where its cursor stands.
#define RPSC(ix) Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ix, #ix)
#define ITEMC(ix) Campo(FCtx.curSERVICONOTAITEM.get(), FCtx.ix, #ix)
#define COMPLC(ix) Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ix, #ix)

QString Valor(const Decimal& v) { return zuli::rps::IntFormatFloat(v, 2); }

// The municipality's codes of the street types; any other word is a street.
QString PrefixoLogradouro(const QString& palavra) {
  // The comparison is exact, so the word must arrive in upper case and spelled as in the table:
  // "AVENIDA" gives "AVN", "Avenida" falls through to "RUA".
  static const QList<QPair<QString, QString>> tabela = {
      {"ALAMEDA", "ALA"},    {"AVENIDA", "AVN"},     {"BAIRRO", "BAI"},    {"BECO", "BECO"},    {"CHACARA", "CHAC"},
      {"CONVERSAO", "CONV"}, {"ESTRADA", "EST"},     {"FAZENDA", "FAZ"},   {"LADEIRA", "LAD"},  {"LARGO", "LARGO"},
      {"MARGINAL", "MARG"},  {"PASSAGEM", "PASSA"},  {"PASSEIO", "PASSE"}, {"PRACA", "PRC"},    {"PRAIA", "PRAIA"},
      {"RODOVIA", "ROD"},    {"ROTATORIA", "ROTAT"}, {"SÍTIO", "SIT"},     {"TRAVESSA", "TVA"}, {"VIA", "VIA"}};
  for (const auto& [p, c] : tabela)
    if (p == palavra) return c;
  return QStringLiteral("RUA");
}

}  // namespace

namespace zuli::nfse::provedores {

// Sorts the reply into accepted with a protocol, refused with reasons, or unknown. The first two
// are returned; the last is raised as an error, so that a caller never takes an unreadable answer
// for a refusal.
RespostaEnvioSP0032 LerRespostaEnvioSP0032(const QString& resposta) {
  RespostaEnvioSP0032 r;
  const QString texto = resposta.trimmed();
  // Without a single "<" the answer cannot be XML, so it is settled here and never given to the
  // parser.
  if (!texto.contains(u'<')) {
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    // Digits alone are the protocol: "20481" means accepted. Any other text is the reason for a
    // refusal, and an empty answer gets a message of its own, so a plain-text refusal always has
    // one entry to show.
    if (digitos.match(texto).hasMatch()) {
      r.aceito = true;
      r.protocolo = texto;
    } else {
      r.textoSimples = true;
      r.inconsistencias << (texto.isEmpty() ? Vdconsts::text("ZuliSSP0032RespostaVazia") : texto);
    }
    return r;
  }
  TnXMLDocument doc;
  doc.LoadFromXML(texto);
  const XmlNode nfse = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("NFSE"));
  if (nfse.isNull()) throw Error(Vdconsts::text("ZuliSSP0032RespostaDesconhecida"));
  const XmlNode inconsistencia = nfse.FindChild(QStringLiteral("INCONSISTENCIA"));
  // Looked at before the protocol, so a reply holding both counts as refused. An INCONSISTENCIA
  // element with no children is no refusal, and the search goes on to the protocol.
  if (!inconsistencia.isNull() && !inconsistencia.ChildElements().isEmpty()) {
    for (const XmlNode& filho : inconsistencia.ChildElements())
      if (!filho.ChildElements().isEmpty()) r.inconsistencias << MontarMensagemRetorno(filho);
    // Entries that are bare text have no children of their own and are skipped by the loop above.
    // If that left the list empty, their text is taken here.
    if (r.inconsistencias.isEmpty())
      for (const XmlNode& filho : inconsistencia.ChildElements()) r.inconsistencias << filho.Text();
    return r;
  }
  const XmlNode p = PegarNodePorNome(nfse, QStringLiteral("PROTOCOLO"));
  if (!p.isNull() && !p.Text().trimmed().isEmpty()) {
    r.aceito = true;
    r.protocolo = p.Text().trimmed();
    return r;
  }
  // Neither reasons nor a protocol: the outcome is unknown.
  throw Error(Vdconsts::text("ZuliSSP0032RespostaDesconhecida"));
}

}  // namespace zuli::nfse::provedores

// Runs the whole job by itself: Executar loads the data, Gerar builds the tree with GerarNota and
// GerarServicos, the file is saved, and Enviar sends the same tree. FCtx.FOcorreramErros links the
// steps: once it is set while the tree is built, nothing is sent. ConsultaPorRps stands apart and
// asks later about a send that got no answer.
class TZuliDPGerarArqRPSSP0032 : public TZuliGerarArqRPS {
  Q_OBJECT
 public:
  void Executar() override;
  // The lot query asks by the lot's number alone, which the record of a send
  // left without an answer holds: asked once, it tells each RPS.
  ConsultaRps ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio) override;

 private:
  void Gerar();
  void GerarNota();
  void GerarServicos(XmlNode nota, const QDate& vencimento, bool aPrazo);
  void Enviar();

  std::unique_ptr<TnXMLDocument> FXmlDocument;
  // The NOTAS element inside FXmlDocument, to which GerarNota adds; Gerar sets it for each new
  // document.
  XmlNode FNodeLoteRps;
  // Notes really written; those skipped by Gerar are not counted.
  int FQtdNotaGerada = 0;
};

void TZuliDPGerarArqRPSSP0032::Executar() {
  TZuliGerarArqRPS::Executar();
  ValidarCarregarParametros();
  // Reset on each run, because the object may be executed again and the values of the last run
  // would block or mislead this one.
  FQtdNotaGerada = 0;
  FCtx.FOcorreramErros = false;
  // Releases the four datasets however the method ends: at the early return, after an exception or
  // at the normal end. It holds a reference to the context, so it clears the real one and not a
  // copy.
  struct Liberar {
    zuli::rps::ContextoRps& c;
    ~Liberar() {
      c.curCFGESCRITORIO.reset();
      c.curSERVICONOTACOMPLEM.reset();
      c.curSERVICONOTAITEM.reset();
      c.CurCONDICAOPAGAMENTO.reset();
    }
  } liberar{FCtx};
  CarregarDadosRps();
  if (FCtx.curCFGESCRITORIO->isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
    return;
  }
  CarregarCfgEscritorio();
  CarregarDadosComplemento();
  Gerar();
  // Lot 15 gives "Lote_RPS_15.xml" in the chosen folder. The file is saved before the send, so it
  // is there even when sending is skipped or fails.
  const QString arquivo = FCtx.FParPath + QStringLiteral("Lote_RPS_%1.xml").arg(FCtx.FParLote);
  TnUtilNFSE::SalvarArquivoComoUTF8(FXmlDocument->XML(true), arquivo);
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", arquivo));
  if (!FCtx.FIgnorarEnvio)
    Enviar();
  else if (FCtx.FOcorreramErros)
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSSP0032NenhumaNota"));
  else
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsGeradoSemEnvio", static_cast<int>(FCtx.FParLote)));
  // Released only now, since Enviar takes the request text from this tree.
  FXmlDocument.reset();
}

void TZuliDPGerarArqRPSSP0032::Gerar() {
  FXmlDocument = std::make_unique<TnXMLDocument>();
  XmlNode raiz = FXmlDocument->CriarDocumento(QStringLiteral("NFSE"));
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  notas.first();
  // Month and year of the batch come from its first note and stand for all the others.
  const QDate emissao = RPSC(ixDATAEMISSAONS).asDate();
  XmlNode id = raiz.AddChild(QStringLiteral("IDENTIFICACAO"));
  id.AddChild(QStringLiteral("MESCOMP"), emissao.toString(QStringLiteral("MM")));
  id.AddChild(QStringLiteral("ANOCOMP"), emissao.toString(QStringLiteral("yyyy")));
  const QString inscrMunicipal = RPSC(ixINSCRMUNICESTAB).asString();
  // The registration passes through a number, which also drops its leading zeros. The default of
  // -1 marks one that cannot be read; the text then stays empty and is reported below.
  const qint64 digitos = Nutil::LimparStrToInteger(inscrMunicipal, -1);
  const QString inscricao = digitos < 0 ? QString() : QString::number(digitos);
  id.AddChild(QStringLiteral("INSCRICAO"), inscricao);
  id.AddChild(QStringLiteral("VERSAO"), QStringLiteral("1.00"));
  if (inscricao.isEmpty())
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfSemInscrMunic"), true);
  else if (inscricao.size() > 15)
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfInscrMunicLonga"), true);
  FNodeLoteRps = raiz.AddChild(QStringLiteral("NOTAS"));
  Dataset& complem = *FCtx.curSERVICONOTACOMPLEM;
  for (notas.first(); !notas.eof(); notas.next()) {
    // Makes the lines of this note current, so it must come before the test for an empty line
    // dataset.
    const auto [serie, numero] = CarregarNotaAtual();
    // A note without lines is treated as cancelled: it is reported and left out, and the batch
    // goes on.
    if (FCtx.curSERVICONOTAITEM->isEmpty()) {
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSSP0032Cancelado"), false);
      continue;
    }
    // Besides testing, this puts the complement's cursor on the note's row. GerarNota reads from
    // it without searching, so without this step it would take the data of another note.
    if (!complem.Locate(QStringLiteral("SERIENS;NUMERONS"), {serie, numero}, 0)) {
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSSP0032SemComplemento"), false);
      continue;
    }
    ++FQtdNotaGerada;
    GerarNota();
  }
  // With no note written, the flag keeps Executar from sending an empty batch.
  if (FQtdNotaGerada == 0) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfTodosCancelados"));
    FCtx.FOcorreramErros = true;
  }
}

// Writes one NOTA in the order of the add calls and leaves the services to GerarServicos. It
// expects the note, its lines and its complement to be current already, as Gerar arranges.
void TZuliDPGerarArqRPSSP0032::GerarNota() {
  using namespace zuli::rps;
  XmlNode n = FNodeLoteRps.AddChild(QStringLiteral("NOTA"));
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  // The payment term is read further down from this first line.
  itens.first();
  const qint64 numero = RPSC(ixNUMERONS).asInteger();
  const QDateTime emissao = RPSC(ixDATAEMISSAONS).asDateTime();
  const Decimal issRetido = RPSC(ixServicoNotaVALORISSRETIDO).asDecimal();
  const Decimal inss = RPSC(ixServicoNotaVALORINSS).asDecimal(), pis = RPSC(ixServicoNotaVALORPIS).asDecimal(),
                cofins = RPSC(ixServicoNotaVALORCOFINS).asDecimal(), csll = RPSC(ixServicoNotaVALORCSLL).asDecimal();
  // Padded to twelve digits and then split in fours: number 1234 becomes "000000001234" and is
  // written "0000-0000-1234".
  const QString rps = QStringLiteral("%1").arg(numero, 12, 10, QLatin1Char('0'));
  auto add = [&n](const char* nome, const QString& valor) { n.AddChild(QLatin1String(nome), valor); };
  add("RPS", rps.mid(0, 4) + u'-' + rps.mid(4, 4) + u'-' + rps.mid(8, 4));
  add("LOTE", QString::number(FCtx.FParLote));
  add("SEQUENCIA", QString::number(numero));
  add("DATAEMISSAO", emissao.date().toString(QStringLiteral("dd/MM/yyyy")));
  add("HORAEMISSAO", emissao.time().toString(QStringLiteral("hh:mm:ss")));
  add("LOCAL", QStringLiteral("D"));
  add("SITUACAO", QStringLiteral("1"));
  // The flag follows the amount: any withheld ISS above zero gives "S".
  add("RETIDO", issRetido > Decimal() ? QStringLiteral("S") : QStringLiteral("N"));
  add("ATIVIDADE", COMPLC(ixComplemCODIGOCNAESERVICO).asString());
  add("ALIQUOTAAPLICADA", Valor(PegarAliquota(FCtx)));
  add("DEDUCAO", Valor(Decimal()));
  // IRRF is not part of the municipality's total of withheld taxes.
  add("IMPOSTO", Valor(issRetido + inss + pis + cofins + csll));
  add("RETENCAO", Valor(issRetido));
  add("OBSERVACAO", IntercalarStringsComSeparador({RPSC(ixOBSERVNOTA).asString(), FCtx.FParObservacao}, "|"));
  add("CPFCNPJ", PegarInscrFederalTomador(FCtx));
  add("RGIE", QStringLiteral("Isento"));
  add("NOMERAZAO", Nutil::LimparAcentuacao(RPSC(ixTOMADOR_RAZAO).asString()));
  add("NOMEFANTASIA", Nutil::LimparAcentuacao(RPSC(ixTOMADOR_FANTASIA).asString()));
  add("MUNICIPIO", QString::number(PegarCodigoRaisMunicipioTomador(FCtx)));
  add("BAIRRO", TZuliGerarArqRPS::PegarBairroTomador(20));
  add("CEP", PegarCEPTomador(FCtx));
  const Field& lograd = RPSC(ixLOGRADCLIENTE);
  add("PREFIXO", PrefixoLogradouro(PegarTipoLogradouro(lograd.asString())));
  // Without a street type the note stays in the file, lacking LOGRADOURO and COMPLEMENTO. The flag
  // set here holds back the whole batch, not just this note.
  if (lograd.isNull()) {
    MsgTree(TnTipoMensagem::ntMsgAviso,
            Vdconsts::text("ZuliSRpsSemLogradouro", static_cast<int>(RPSC(ixCODIGOCLIENTE).asInteger())));
    FCtx.FOcorreramErros = true;
  } else {
    add("LOGRADOURO", RPSC(ixENDERECOCLIENTE).asString());
    add("COMPLEMENTO", RPSC(ixCOMPLENDERCLIENTE).asString());
  }
  add("NUMERO", RPSC(ixNUMENDERCLIENTE).asString());
  // Of several addresses parted by ";" only the first is kept, without the blanks around it.
  add("EMAIL", RPSC(ixEMAILCLIENTE).asString().trimmed().section(u';', 0, 0).trimmed());
  add("DENTROPAIS", QStringLiteral("S"));
  // 2 marks a sale on term; GerarServicos uses it again to decide whether the due date goes into
  // the text.
  const bool aPrazo = ITEMC(ixVISTAPRAZO).asInteger() == 2;
  QDate vencimento = emissao.date();
  if (aPrazo) {
    // A term note without its receivable falls back on its emission date.
    const QDate v = PegarDataVencimentoNF(FCtx.FParCodigoEscrit, numero, RPSC(ixSERIENS).asString());
    if (v.isValid() && v.year() > 1900) vencimento = v;
  }
  add("DEDMATERIAIS", QStringLiteral("N"));
  add("DATAVENCIMENTO", vencimento.toString(QStringLiteral("dd/MM/yyyy")));
  const Decimal zero;
  // The four taxes taken from the note are PIS, COFINS, INSS and CSLL; the remaining amounts are
  // fixed at zero and every RET flag at "N". The position in this list is the position in the
  // output.
  const QList<QPair<const char*, QString>> tributos = {{"PIS", Valor(pis)},
                                                       {"RETPIS", "N"},
                                                       {"COFINS", Valor(cofins)},
                                                       {"RETCOFINS", "N"},
                                                       {"INSS", Valor(inss)},
                                                       {"RETINSS", "N"},
                                                       {"IR", Valor(zero)},
                                                       {"RETIR", "N"},
                                                       {"CSLL", Valor(csll)},
                                                       {"RETCSLL", "N"},
                                                       {"IPI", Valor(zero)},
                                                       {"RETIPI", "N"},
                                                       {"IOF", Valor(zero)},
                                                       {"RETIOF", "N"},
                                                       {"CIDE", Valor(zero)},
                                                       {"OUTROSTRIBUTOS", Valor(zero)},
                                                       {"OUTRASRETENCOES", Valor(zero)}};
  for (const auto& [nome, valor] : tributos) add(nome, valor);
  // Comes last because it walks the line cursor to its end, and the first line is no longer
  // current afterwards.
  GerarServicos(n, vencimento, aPrazo);
}

// Writes one SERVICO per line, with a description made of the service text, the withheld taxes of
// that line, the due date and the remarks.
void TZuliDPGerarArqRPSSP0032::GerarServicos(XmlNode nota, const QDate& vencimento, bool aPrazo) {
  using namespace zuli::rps;
  XmlNode servicos = nota.AddChild(QStringLiteral("SERVICOS"));
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const QString padrao = RPSC(ixDescrPadraoServicos).asString();
  for (itens.first(); !itens.eof(); itens.next()) {
    QString texto;
    // The office's default text, when filled, replaces the code, name and value in every line. The
    // taxes and the due date below are still added to it.
    if (!padrao.trimmed().isEmpty()) {
      texto = padrao;
    } else {
      const qint64 tipo = ITEMC(ixTIPOSERVICO).asInteger();
      // A line of another type gets no heading text, but its SERVICO element is written all the
      // same.
      if (tipo == 1 || tipo == -1 || tipo == -2 || tipo == 2)
        texto = ITEMC(ixCODIGOSERVICOESCRIT).asString() + QStringLiteral(" - ") +
                ITEMC(ixDESCRSERVICOESCRIT).asString() + u' ' + ITEMC(ixOBSSERVNOTAITEM).asString() +
                QStringLiteral(" - R$ ") + FormatarDecimal(ITEMC(ixVALORTOTALSERVNOTAITEM).asDecimal()) + CRLF;
    }
    // The last line break is added outside the helper calls, so the text holds at least that much
    // even for a line with no tax and no heading.
    texto += VerificaGeraValor(QStringLiteral("Retenção IRRF: R$ "), ITEMC(ixVALORIRRF), CRLF) +
             VerificaGeraValor(QStringLiteral("Retenção CSLL: R$ "), ITEMC(ixVALORCSLL), CRLF) +
             VerificaGeraValor(QStringLiteral("Retenção PIS: R$ "), ITEMC(ixVALORPIS), CRLF) +
             VerificaGeraValor(QStringLiteral("Retenção COFINS: R$ "), ITEMC(ixVALORCOFINS), CRLF) +
             VerificaGeraValor(QStringLiteral("Retenção INSS: R$ "), ITEMC(ixVALORINSS), CRLF) +
             VerificaGeraValor(QStringLiteral("Retenção ISS: R$ "), ITEMC(ixVALORISSRETIDO), CRLF) + CRLF;
    if (aPrazo && vencimento.isValid())
      texto += QStringLiteral("Vencimento: ") + vencimento.toString(QStringLiteral("dd/MM/yyyy")) + CRLF;
    XmlNode s = servicos.AddChild(QStringLiteral("SERVICO"));
    s.AddChild(QStringLiteral("DESCRICAO"),
               IntercalarStringsComSeparador({texto, RPSC(ixOBSERVNOTA).asString(), FCtx.FParObservacao}, CRLF));
    s.AddChild(QStringLiteral("VALORUNIT"), Valor(ITEMC(ixItemVALORUNITSERVNOTAITEM).asDecimal()));
    s.AddChild(QStringLiteral("QUANTIDADE"), QString::number(ITEMC(ixItemQTDADESERVNOTAITEM).asDecimal().toInt64()));
  }
}

void TZuliDPGerarArqRPSSP0032::Enviar() {
  using namespace zuli::nfse;
  // Any error noted while the batch was built stops the send here, before a client is looked up.
  if (FCtx.FOcorreramErros) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSSP0032NenhumaNota"));
    return;
  }
  const QString nomeCliente = QStringLiteral("TWsdlServicoSP0032Enviar");
  const auto* fabrica = RegistroNfse::Buscar<soap::FabricaSP0032>(nomeCliente);
  // A client that is not registered is told as a warning and ends the send; it raises no
  // exception.
  if (!fabrica) {
    MsgTree(TnTipoMensagem::ntMsgAviso,
            Vdconsts::text("ZuliSProvEnvioIndisponivel", static_cast<int>(FCtx.FSistemaNFSe), nomeCliente));
    FCtx.FOcorreramErros = true;
    return;
  }
  // The outer catch covers everything from reading the settings to the final query: it sets the
  // flag and passes the error on. Failures of the call itself are dealt with by the inner one and
  // end here with messages.
  try {
    const QString url = TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), FCtx.FParCodigoEscrit, true);
    QString login, senha;
    TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(FCtx.FParCodigoEscrit, login, senha);
    auto servico = (*fabrica)(url, QStringLiteral("Lote_RPS_%1").arg(FCtx.FParLote), FCtx.FParPath, login, senha);
    // The municipality reads the batch from its root: no declaration in the request text.
    const QString xml = FXmlDocument->XML(false);
    // Taken before the call, so that the message can point to the log even when the call throws.
    const QString log = servico->PegarNomeArqLogResponse();
    provedores::RespostaEnvioSP0032 resposta;
    try {
      resposta = provedores::LerRespostaEnvioSP0032(servico->ChamarAndLog(xml));
    } catch (const Error& e) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSProvEnvioFalhou", e.mensagem()));
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", log));
      FCtx.FOcorreramErros = true;
      return;
    }
    // A refusal is an ordinary result. Plain text becomes one message, while a list becomes a
    // parent message with one child for each reason.
    if (!resposta.aceito) {
      FCtx.FOcorreramErros = true;
      if (resposta.textoSimples) {
        MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSSP0032Recusado", resposta.inconsistencias.value(0)));
      } else {
        MessageNode* no = MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSSP0032Inconsistencias"));
        for (const QString& linha : resposta.inconsistencias) MsgTree(TnTipoMensagem::ntMsgErro, linha, no);
      }
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", log));
      return;
    }
    MsgTree(TnTipoMensagem::ntMsgConfirmacao,
            Vdconsts::text("ZuliSSP0032LoteRecebido", static_cast<int>(FCtx.FParLote), resposta.protocolo));
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", log));
    {
      // The protocol and the office's batch number stand or fall together.
      TransactionGuard transacao;
      // The lot number goes into the context before GravaLoteBanco, which gets nothing but that
      // context.
      GravarLoteRPSProtocolo(resposta.protocolo, FCtx.FParLote);
      FCtx.FNumeroLote = QString::number(FCtx.FParLote);
      zuli::rps::GravaLoteBanco(FCtx);
      transacao.commit();
    }
    // Outside the block above, so the transaction is already closed. If the query fails, the
    // protocol stays recorded.
    ChamarConsultaLote(QString());
  } catch (...) {
    FCtx.FOcorreramErros = true;
    throw;
  }
}

// Returns a function that answers for one RPS number at a time. The service knows only whole lots,
// so the first call fetches the lot and the later ones search the same answer. Without a
// registered client the function returned is empty, and the caller has to test for that.
TZuliGerarArqRPS::ConsultaRps TZuliDPGerarArqRPSSP0032::ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio) {
  using namespace zuli::nfse;
  using R = provedores::RespostaConsultaSP0032;
  const auto* fabrica = RegistroNfse::Buscar<soap::FabricaSP0032>(QStringLiteral("TWsdlServicoSP0032Consultar"));
  if (!fabrica) return {};
  // Shared, because the returned function may be copied: all copies then see one answer and the
  // service is asked only once. The other values are captured by copy, so the function does not
  // lean on this object.
  auto resposta = std::make_shared<std::optional<R>>();
  const QString pasta = FCtx.FParPath;
  return [fabrica, resposta, envio, pasta](qint64 numero) {
    // If the request throws, the answer stays unset and the next call asks again.
    if (!*resposta) {
      const QString url = TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), envio.escritorio, true);
      QString login, senha;
      TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(envio.escritorio, login, senha);
      auto servico = (*fabrica)(url, QStringLiteral("Consultar_Lote_%1").arg(envio.lote), pasta, login, senha);
      *resposta = provedores::LerRespostaConsultaSP0032(servico->ChamarAndLog(
          provedores::PerguntaLoteSP0032(zuli::rps::PrestadorDoEscritorio(envio.escritorio).inscricao, envio.lote)));
    }
    const R& r = **resposta;
    RespostaRps rps;
    // Reasons given for the lot hold for each of its RPS, so every number gets the same text. Here
    // and while the lot is being processed, tipo is left at its initial value.
    if (r.tipo == R::Inconsistencias) {
      rps.motivo = Vdconsts::text("ZuliSSP0032Inconsistencias") + u' ' + r.inconsistencias.join(u' ');
    } else if (r.tipo == R::EmProcessamento) {
      rps.motivo = Vdconsts::text("ZuliSSP0032EmProcessamento");
    } else {
      // Each entry is copied because it is completed before it is handed out, with the office and
      // series of the recorded send. The number is compared as a number, so "000123" matches 123.
      for (TNFSeGerada n : r.nfses)
        if (n.numeroRps.toLongLong() == numero) {
          n.codigoEscrit = QString::number(envio.escritorio);
          n.serieRps = envio.serie;
          rps.nfses << n;
        }
      // An empty list is a lot the service never had or one not read yet: unknown.
      rps.tipo = rps.nfses.isEmpty() ? RespostaRps::Desconhecida : RespostaRps::Emitida;
      if (rps.nfses.isEmpty()) rps.motivo = Vdconsts::text("ZuliSSP0032SemNotaDoRps", QString::number(numero));
    }
    return rps;
  };
}

// Its own action for the rights; the user reaches it through "Gerar RPS NFSe".
static const ClassRegistrar registro(ClasseOculta(QStringLiteral("TZuliDPGerarArqRPSSP0032"), "DP",
                                                  fabrica<TZuliDPGerarArqRPSSP0032>,
                                                  {.category = "110 Arquivos",
                                                   .caption = "Gerar RPS NFSe SP",
                                                   .index = 15,
                                                   .criarMenu = false,
                                                   .controlaDireito = false,
                                                   .modules = {Modulo::Zuli}},
                                                  "TZuliDPGerarArqRPSBase"));

#include "ZuliDPGerarArqRPSSP0032.moc"
