/*
 * Builds one ABRASF-style XML batch from the invoices of the run, signs it, sends it to the
 * service and keeps the protocol that comes back. Executar hands two steps to ExecutarLote:
 * GerarLote, which fills FLoteXml and answers whether there is a batch, and GerarNFSE, which
 * signs, saves and sends that text. GerarRps adds one invoice to the tree and reports its problems
 * instead of stopping, so one run can show the problems of several invoices. The provider's data
 * and municipality are read once in GerarLote and shared through members, and the regimes noted by
 * GerarRps are used again by RelatarRecusa if the batch is refused.
 */
#include "ZuliDPGerarArqRPSNotaControl.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>

#include <QFile>

#include "ZuliProvedoresProcesso.h"
#include "ZuliServicosConsulta.h"
#include "ZuliXmlTipado.h"

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::rps::notacontrol {

// Removes the first dot only: "14.01" becomes "1401", and a code without a dot is just trimmed.
QString ItemListaServico(const QString& codigo) {
  QString c = codigo;
  const qsizetype ponto = c.indexOf(u'.');
  if (ponto >= 0) c.remove(ponto, 1);
  return c.trimmed();
}

// Pads with zeros on the left up to eight characters: "1234567" becomes "01234567". Longer numbers
// pass unchanged, and an empty one stays empty instead of turning into eight zeros.
QString Telefone(const QString& numero) {
  QString fone = numero.trimmed();
  if (fone.isEmpty()) return fone;
  while (fone.length() < 8) fone.prepend(u'0');
  return fone;
}

// An exact comparison, so the caller must pass the value already trimmed, as COMPLT does.
bool EhRegimeEspecialTributacaoInvalido(const QString& regime) {
  return regime == QLatin1String("5") || regime == QLatin1String("6");
}

}  // namespace zuli::rps::notacontrol

// The macro makes the index and its name from one token, so the two cannot drift apart. It needs
// FCtx in scope, and it yields the Field itself, leaving null tests and conversion to the caller.
#define RPSF(ix) rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ix, #ix)
// Unlike RPSF, it yields trimmed text, ready to be compared with "1" or written out.
#define COMPLT(ix) rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ix, #ix).asString().trimmed()

namespace {

namespace nc = zuli::rps::notacontrol;
using zuli::nfse::provedores::Codificacao;

// Must stay equal to the prefix that GerarLote declares on the root as xmlns:tc; otherwise the
// elements would carry an undeclared prefix.
const QString Tc = QStringLiteral("tc:");
// Compared with FMunicipio in RelatarRecusa to choose the extra explanation.
const QString Ribeirao = QStringLiteral("3543402");

// Declares ISO-8859-1, the encoding in which GravarLote writes the bytes. The two must change
// together, or the files would state the wrong encoding.
QString Declaracao() { return zuli::nfse::provedores::Declaracao(Codificacao::Iso88591); }
QString Limpo(QString texto) { return Nutil::LimparString(texto); }
QString Dois(const Decimal& v) { return rps::IntFormatFloat(v, 2); }
// A zero value the layout still wants, written as the shared XML layer writes "{sub}".
QString ValorOuZero(const Decimal& v) { return v > Decimal() ? Dois(v) : QStringLiteral("0.00"); }
// Exactly "1" stays; everything else, an empty field included, becomes "2".
QString UmOuDois(const QString& v) { return v == QLatin1String("1") ? v : QStringLiteral("2"); }

// The service's one port, at the office's address as it stands now.
std::unique_ptr<TWsdlServico> Porta(zuli::nfse::ConfigServicoWsdl porta, int escritorio, const char* acao) {
  // `porta` is a copy, so the address and action are filled in here without touching the caller's
  // configuration. Log folder, description and certificate are the caller's to set.
  porta.url = TnUtilNFSE::VarNfse(QStringLiteral("URLAmbiente"), escritorio, true);
  porta.soapAction = QLatin1String(acao);
  return zuli::nfse::CriarServicoWsdl(QStringLiteral("ServicosSoap"), porta);
}

// Counts from 1. A position outside the list gives an empty node instead of reading beyond the
// end.
XmlNode FilhoN(const XmlNode& no, int n) {
  const QList<XmlNode> filhos = no.ChildElements();
  return n >= 1 && n <= filhos.size() ? filhos[n - 1] : XmlNode();
}

}  // namespace

// A null pointer means the batch was not signed, and then only the plain text is written. The
// declaration is added here because neither FLoteXml nor the signed text includes it.
void TZuliDPGerarArqRPSNotaControl::GravarLote(const QString* assinado) {
  QList<QPair<QString, QByteArray>> arquivos{
      {rps::CriarNomeArquivoXML(FCtx, QStringLiteral("NOTACONTROL_ENVIO_LOTE"), true),
       toLatin1Strict(Declaracao() + FLoteXml)}};
  if (assinado)
    arquivos.append(
        {rps::CriarNomeArquivoXML(FCtx, QStringLiteral("NOTACONTROL_ENVIO_LOTE_%1_ASSINADO").arg(FCtx.FParLote), false),
         toLatin1Strict(Declaracao() + *assinado)});
  // Both files go in one call, and their names are announced only once it has returned.
  GravarArquivosLote(arquivos);
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", arquivos.front().first));
  if (assinado) MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsNcAssinado", arquivos.back().first));
}

void TZuliDPGerarArqRPSNotaControl::Executar() {
  // GerarRps only appends to this list, so without clearing it a second run of the same object
  // would blame invoices of the first.
  FRpsRegimeEspecialInvalido.clear();
  // The office's batch number moves only with an accepted batch (with its
  // protocol): a failed run leaves no gap in the sequence.
  ExecutarLote([this](TnFraProgresso& progresso) { return GerarLote(progresso); }, [this] { GerarNFSE(); });
}

// Returns false when there is nothing fit to send, after telling the user why. FLoteXml is written
// only on the way to true, so after a false it must not be used.
bool TZuliDPGerarArqRPSNotaControl::GerarLote(TnFraProgresso& progresso) {
  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
  if (!cfg) throw Error(Vdconsts::text("ZuliSRpsObjSemCfgNfse", FCtx.FParCodigoEscrit));
  CarregarDadosComplemento();
  // The first row supplies the municipality, CNPJ and municipal registration for the whole batch.
  FCtx.curCFGESCRITORIO->first();
  FMunicipio = RPSF(ixServicoNotaCODIGOFEDERALESCRIT).asString().trimmed();
  FCnpjPrestador = Nutil::LimparStrToAlphaNumeric(rps::PegarInscrFederalEscrit(FCtx));
  const Field& im = RPSF(ixINSCRMUNICESTAB);
  // A registration that is null, or has no digits in it, ends up empty and stops the batch before
  // any XML is built.
  FInscrMunicPrestador = im.isNull() ? QString() : Nutil::SoDigitos(im.asString());
  if (FInscrMunicPrestador.isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesSemInscrMunic"));
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
    return false;
  }
  TnXMLDocument documento;
  XmlNode raiz =
      documento.CriarDocumento(QStringLiteral("EnviarLoteRpsEnvio"),
                               cfg->ExtrairURLDaCfgNfse(QStringLiteral("XmlNsEnviarLoteRpsEnvio"), true).trimmed());
  raiz.SetAttribute(QStringLiteral("xmlns:tc"),
                    cfg->ExtrairURLDaCfgNfse(QStringLiteral("NsTiposComplexos"), true).trimmed());
  XmlNode lote = raiz.AddChild(QStringLiteral("LoteRps"));
  lote.SetAttribute(QStringLiteral("id"), QStringLiteral("lote"));
  EscreverLinhas(lote, Tc,
                 {{"NumeroLote", QString::number(FCtx.FParLote)},
                  {"CpfCnpj/Cnpj", FCnpjPrestador},
                  {"InscricaoMunicipal", FInscrMunicPrestador}});
  // Created empty here to hold its place before the list; the figure is known only after the
  // invoices have been walked through.
  XmlNode quantidade = lote.AddChild(Tc + QStringLiteral("QuantidadeRps"));
  XmlNode lista = lote.AddChild(Tc + QStringLiteral("ListaRps"));
  int incluidas = 0;
  // The first callback reports a cancelled invoice and adds nothing. The second also skips one
  // without complement data, since GerarRps reads many of its fields from there.
  PercorrerNotas(
      progresso,
      [&](const QString&, qint64, bool) {
        RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfCancelado"), false);
      },
      [&](const QString&, qint64, bool complemento) {
        if (!complemento) return RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfSemComplemento"), false);
        GerarRps(lista);
        // Counts an invoice as soon as it is in the list, even if GerarRps reported a problem with
        // it. Whether the batch goes on is decided below by FOcorreramErros.
        ++incluidas;
      });
  if (incluidas == 0) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsNcNenhumaIncluida"));
    // An empty batch is turned into an error so that it takes the same way out as the others and
    // is never signed.
    FCtx.FOcorreramErros = true;
  }
  if (FCtx.FOcorreramErros) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
    return false;
  }
  quantidade.SetText(QString::number(incluidas));
  // Must come after SetText: the text is a snapshot of the tree, and taken earlier it would hold
  // an empty QuantidadeRps.
  FLoteXml = zuli::xml::TextoDoElemento(raiz);
  return true;
}

// Adds the current invoice as one Rps under `lista`. Problems are reported and the building goes
// on, so the remaining checks still get their turn.
void TZuliDPGerarArqRPSNotaControl::GerarRps(XmlNode lista) {
  const auto problema = [&](const QString& texto) { RelatarProblemaGeracaoRPS(texto, true); };
  const bool homologacao = EhAmbienteHomologacao();
  // The client: every check is made, the RPS is built all the same.
  ChecarTomador();
  QString servicoSemCodigo;
  Decimal aliquotaExcecao;
  // Fills its two last arguments as well: the service to name if no code was found, and the
  // exception rate that AliquotaDaNota needs below, so this call must come first.
  const QString codigoMunicipal = ProcurarCodigoMunicipal(servicoSemCodigo, aliquotaExcecao);
  if (codigoMunicipal.isEmpty()) problema(Vdconsts::text("ZuliSRpsGinfesSemCodigoMunicipal", servicoSemCodigo));
  // The note's values, alike on every item row.
  const auto [servicos, pis, cofins, inss, ir, csll, iss, retido] = rps::LerValoresNota(FCtx);
  // The note's own rates, then its client's exception, then the office's.
  const Decimal aliquota = AliquotaDaNota(aliquotaExcecao);
  const qint64 numero = RPSF(ixNUMERONS).asInteger();
  if (RPSF(ixVALORBRUTO).asDecimal() <= Decimal()) problema(Vdconsts::text("ZuliSRpsGinfesValorZero", numero));
  // The RPS series comes first, then SERIENS if that is blank. In the test environment "8"
  // replaces either one, and the regime message below quotes this final value.
  QString serie = RPSF(ixServicoNotaSERIERPS).asString().trimmed();
  if (serie.isEmpty()) serie = RPSF(ixSERIENS).asString().trimmed();
  if (homologacao) serie = QStringLiteral("8");
  const QString regime = COMPLT(ixComplemREGIMEESPECIALTRIBUTACAO);
  // Still sent: Ribeirão Preto's refusal of these regimes is explained after the send.
  if (nc::EhRegimeEspecialTributacaoInvalido(regime))
    FRpsRegimeEspecialInvalido << Vdconsts::text("ZuliSRpsNcRegimeInvalido", numero, serie);
  // The place of service comes from the complement, or from the office if that is blank; the test
  // environment overrides both with "999".
  QString local = COMPLT(ixComplemCODIGORAIS);
  if (local.isEmpty()) local = RPSF(ixCODIGORAISESCRIT).asString().trimmed();
  if (homologacao) local = QStringLiteral("999");

  XmlNode inf = lista.AddChild(Tc + QStringLiteral("Rps")).AddChild(Tc + QStringLiteral("InfRps"));
  // A slash in a name means nesting: IdentificacaoRps/Numero is Numero inside IdentificacaoRps.
  // Status is "1" when OPERACAO is "0" and "2" for anything else.
  EscreverLinhas(inf, Tc,
                 {{"IdentificacaoRps/Numero", QString::number(numero)},
                  {"IdentificacaoRps/Serie", serie},
                  {"IdentificacaoRps/Tipo", RPSF(ixTIPO).asString().trimmed()},
                  {"DataEmissao", RPSF(ixDATAEMISSAONS).asDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))},
                  {"NaturezaOperacao", COMPLT(ixComplemNATUREZAOPERACAO)},
                  {"RegimeEspecialTributacao", regime},
                  {"OptanteSimplesNacional", UmOuDois(COMPLT(ixComplemOPTANTESIMPLESNACIONAL))},
                  {"IncentivadorCultural", UmOuDois(COMPLT(ixComplemINCENTIVADORCULTURAL))},
                  {"Status", RPSF(ixOPERACAO).asString().trimmed() == QLatin1String("0") ? QStringLiteral("1")
                                                                                         : QStringLiteral("2")}});
  if (COMPLT(ixComplemRPSSUBSTITUIDO) == QLatin1String("1"))
    EscreverLinhas(inf, Tc,
                   {{"RpsSubstituido/Numero", COMPLT(ixComplemNUMERORPSSUBSTITUIDO)},
                    {"RpsSubstituido/Serie", COMPLT(ixComplemSERIERPSSUBSTITUIDO)},
                    {"RpsSubstituido/Tipo", COMPLT(ixComplemTIPORPSSUBSTITUIDO)}});
  // ValorIss adds the withheld part to the rest, while ValorLiquidoNfse subtracts only the
  // withheld part. With services 1000.00, PIS 6.50, COFINS 30.00, IR 15.00, CSLL 10.00, no INSS,
  // ISS 0 and 50.00 withheld, ValorIss is 50.00 and the net is 888.50.
  EscreverLinhas(inf, Tc,
                 {{"Servico/Valores/ValorServicos", Dois(servicos)},
                  {"Servico/Valores/ValorPis", Dois(pis)},
                  {"Servico/Valores/ValorCofins", Dois(cofins)},
                  {"Servico/Valores/ValorInss", Dois(inss)},
                  {"Servico/Valores/ValorIr", Dois(ir)},
                  {"Servico/Valores/ValorCsll", Dois(csll)},
                  {"Servico/Valores/IssRetido", retido > Decimal() ? QStringLiteral("1") : QStringLiteral("2")},
                  {"Servico/Valores/ValorIss", ValorOuZero(iss + retido)},
                  {"Servico/Valores/ValorIssRetido", Dois(retido)},
                  {"Servico/Valores/BaseCalculo", Dois(servicos)},
                  {"Servico/Valores/Aliquota", ValorOuZero(aliquota)},
                  {"Servico/Valores/ValorLiquidoNfse", Dois(servicos - pis - cofins - inss - ir - csll - retido)},
                  {"Servico/ItemListaServico", nc::ItemListaServico(codigoMunicipal)},
                  {"Servico/CodigoCnae", COMPLT(ixComplemCODIGOCNAESERVICO)},
                  {"Servico/CodigoTributacaoMunicipio", rps::PegarCodigoTributacaoMunicipio(FCtx, true)},
                  {"Servico/Discriminacao", rps::MontarDiscriminacao(FCtx)},
                  {"Servico/MunicipioPrestacaoServico", local},
                  {"Prestador/CpfCnpj/Cnpj", FCnpjPrestador},
                  {"Prestador/InscricaoMunicipal", FInscrMunicPrestador}});
  AdicionarTomador(inf);
  if (COMPLT(ixComplemINTERMSERVICO) == QLatin1String("1"))
    EscreverLinhas(inf, Tc,
                   {{"IntermediarioServico/RazaoSocial", Limpo(COMPLT(ixComplemRAZAOSOCIALINTERMSERVICO))},
                    {"IntermediarioServico/CpfCnpj/Cnpj", COMPLT(ixComplemDOCUMENTOINTERMSERVICO)},
                    {"IntermediarioServico/InscricaoMunicipal", COMPLT(ixComplemINSCRICAOMUNICINTERMSERVICO)}});
  if (COMPLT(ixComplemCONSTRUCAOCIVIL) == QLatin1String("1"))
    EscreverLinhas(inf, Tc,
                   {{"ConstrucaoCivil/CodigoObra", COMPLT(ixComplemCODIGOOBRACONTRUCAOCIVIL)},
                    {"ConstrucaoCivil/Art", COMPLT(ixComplemARTCONTRUCAOCIVIL)}});
  // The batch is ISO-8859-1: a character it cannot carry is the note's
  // problem, never a silent "?" in the municipality's record.
  QList<QPair<XmlNode, QChar>> foraDoLatin1;
  // Runs last so that it covers the customer, intermediary and construction blocks too. Only the
  // first character found is reported, with its element's name stripped of the prefix:
  // tc:Discriminacao is shown as Discriminacao.
  zuli::nfse::provedores::ForaDoLatin1(inf, foraDoLatin1);
  if (!foraDoLatin1.isEmpty())
    problema(Vdconsts::text("ZuliSRpsGinfesForaLatin1", foraDoLatin1[0].first.LocalName().section(u':', -1),
                            QString(foraDoLatin1[0].second)));
}

void TZuliDPGerarArqRPSNotaControl::AdicionarTomador(XmlNode inf) {
  const QString doc = Nutil::LimparStrToAlphaNumeric(RPSF(ixTOMADOR_DOC).asString());
  // By the number itself: a kind that says otherwise cannot put a CNPJ in Cpf.
  const bool cnpj = doc.length() == 14 || (doc.length() != 11 && RPSF(ixTIPOINSCR).asInteger() == 2);
  // The name is cut to 60 characters before it is cleaned, so the limit applies to the stored
  // text.
  EscreverLinhas(
      inf, Tc,
      {{cnpj ? "Tomador/IdentificacaoTomador/CpfCnpj/Cnpj" : "Tomador/IdentificacaoTomador/CpfCnpj/Cpf", doc},
       {"Tomador/IdentificacaoTomador/InscricaoMunicipal", RPSF(ixINSCRMUNIC).asString().trimmed()},
       {"Tomador/RazaoSocial", Limpo(RPSF(ixTOMADOR_RAZAO).asString().left(60))},
       {"Tomador/Endereco/Endereco",
        Limpo(RPSF(ixLOGRADCLIENTE).asString() + u' ' + RPSF(ixENDERECOCLIENTE).asString())},
       {"Tomador/Endereco/Numero", RPSF(ixNUMENDERCLIENTE).asString().trimmed()},
       {"Tomador/Endereco/Complemento", Limpo(RPSF(ixCOMPLENDERCLIENTE).asString())},
       {"Tomador/Endereco/Bairro", Limpo(RPSF(ixBAIRROENDERCLIENTE).asString())},
       {"Tomador/Endereco/Cidade", RPSF(ixCODIGOMUNICRAIS).asString().trimmed()},
       {"Tomador/Endereco/Estado", RPSF(ixSIGLAESTADO).asString().trimmed()},
       {"Tomador/Endereco/Cep", Nutil::LimparStrToAlphaNumeric(RPSF(ixCEPENDERCLIENTE).asString())},
       {"Tomador/Contato/Telefone", nc::Telefone(RPSF(ixNUMEROFONECLIENTE).asString())},
       {"Tomador/Contato/Email", rps::PegarEmailTomadorUnico(FCtx)}});
}

// ---- Sending -----------------------------------------------------------------

TZuliGerarArqRPS::ConsultaRps TZuliDPGerarArqRPSNotaControl::ConsultaPorRps(const rps::EnvioEmCurso& envio) {
  // The ABRASF 1.00 query of one RPS, on the port and address the send takes.
  return zuli::nfse::provedores::ConsultaRpsPeloCliente(envio, FCtx.FParPath, [&] {
    zuli::nfse::provedores::ConsultaRpsProvedor c;
    c.cliente = QStringLiteral("ServicosSoap");
    const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(envio.escritorio);
    // Without a configuration for the office, the namespace keeps its default value and the query
    // is still described.
    if (cfg) c.forma.namespaceUri = cfg->ExtrairURLDaCfgNfse(QStringLiteral("XmlNsConsultarNfseRpsEnvio")).trimmed();
    const int escritorio = envio.escritorio;
    // The office number is captured by value because this function may run after `envio` is gone.
    // It goes through Porta, so the address is looked up at the time of the call.
    c.criar = [escritorio](zuli::nfse::ConfigServicoWsdl porta) {
      return Porta(porta, escritorio, "ConsultarNFSePorRPS");
    };
    return c;
  });
}

// Works from the FLoteXml left by GerarLote. The files are written before the call, so a failed
// send still leaves on disk what was to go out.
void TZuliDPGerarArqRPSNotaControl::GerarNFSE() {
  // An empty choice is the one "no certificate": a certificate may be named anything.
  const QString certificado = GetCoDSAssinadorInstancia().EscolherCertificado(FCtx.FParCodigoEscrit);
  if (certificado.trimmed().isEmpty()) {
    // The unsigned batch is still saved for inspection, although nothing is sent.
    GravarLote(nullptr);
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsGinfesSemCertificado"));
    return;
  }
  // Signs the text without its XML declaration. The same declaration is put in front when saving
  // and when sending, so the signed file holds the text that is sent.
  const QString assinado = GetCoDSAssinadorInstancia().AssinarTag(FLoteXml, QStringLiteral("LoteRps"), certificado);
  GravarLote(&assinado);
  // A run that must not reach the municipality keeps the signed batch.
  if (FCtx.FIgnorarEnvio) return;
  QString resposta;
  // Declared outside the try because the catch block needs it.
  QString logResposta;
  try {
    // The address as it stands now, not as an earlier run of this instance read it.
    zuli::nfse::ConfigServicoWsdl c;
    c.descricao = QStringLiteral("Envio_Lote_%1").arg(FCtx.FParLote);
    c.pastaLog = FCtx.FParPath;
    c.certificado = certificado;
    std::unique_ptr<TWsdlServico> servico = Porta(c, FCtx.FParCodigoEscrit, "RecepcionarLoteRps");
    // Caught just below, so a missing client is reported in the same way as a failed call.
    if (!servico) throw Error(Vdconsts::text("ZuliSRpsNcSemCliente"));
    // Asked for before the call, so that the catch can point to the answer's log if the call
    // itself throws.
    logResposta = servico->PegarNomeArqLogResponse();
    resposta = servico->ChamarAndLog(Declaracao() + assinado);
  } catch (const std::exception& e) {
    // Nothing recorded: the batch may be sent again under the same number.
    const auto* erro = dynamic_cast<const Error*>(&e);
    MsgTree(TnTipoMensagem::ntMsgErro,
            Vdconsts::text("ZuliSRpsGinfesErroEnvio", erro ? erro->mensagem() : QString::fromUtf8(e.what())));
    // A failure before any answer arrived leaves no such file, and the user is not sent to look
    // for it.
    if (!logResposta.isEmpty() && QFile::exists(logResposta))
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", logResposta));
    return;
  }
  const TRetornoWS retorno = CriarRetornoEnviarLoteRPS(resposta);
  // Neither accepted nor refused with reasons: the user is given the saved answer's path, and no
  // protocol is recorded, because the batch's fate is unknown.
  if (!retorno.sucesso && retorno.mensagens.isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsNcRespostaIlegivel", retorno.arquivo));
    return;
  }
  if (retorno.sucesso) {
    MsgTree(TnTipoMensagem::ntMsgConfirmacao,
            Vdconsts::text("ZuliSRpsNcRecebido", retorno.numeroLote, retorno.protocolo));
    // One that cannot be kept (a batch number already used) is told with its text.
    GravarProtocoloELote(retorno.protocolo);
  } else {
    RelatarRecusa(retorno.mensagens);
  }
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", retorno.arquivo));
}

// Shows the service's messages, then adds an explanation in one narrow case.
void TZuliDPGerarArqRPSNotaControl::RelatarRecusa(const TnStringArray& mensagens) {
  MostrarMensagemNaTree(Vdconsts::text("ZuliSRpsNcRecusado", static_cast<int>(mensagens.size())),
                        TnTipoMensagem::ntMsgErro, &mensagens);
  // The explanation needs all four: the municipality is Ribeirão Preto, there is exactly one
  // message, it contains E160, and GerarRps noted at least one invoice with regime 5 or 6. With
  // several messages the regime may not be the cause, so they are left to speak for themselves.
  if (FMunicipio != Ribeirao || mensagens.size() != 1 || !mensagens.first().toUpper().contains(QLatin1String("E160")) ||
      FRpsRegimeEspecialInvalido.isEmpty())
    return;
  const TnStringArray rpsInvalidos = FRpsRegimeEspecialInvalido;
  MostrarMensagemNaTree(Vdconsts::text("ZuliSRpsNcRibeiraoRegime", static_cast<int>(rpsInvalidos.size())),
                        TnTipoMensagem::ntMsgErro, &rpsInvalidos);
  MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsNcRibeiraoCorrigir"));
}

// Accepted with its batch number and protocol, refused with its messages, or neither: unreadable.
TRetornoWS TZuliDPGerarArqRPSNotaControl::CriarRetornoEnviarLoteRPS(const QString& resposta) {
  TRetornoWS retorno;
  // Kept before it is read: an accepted batch must leave its evidence.
  retorno.arquivo =
      rps::CriarNomeArquivoXML(FCtx, QStringLiteral("NOTACONTROL_LOTE_%1_ENVIO_RESPOSTA").arg(FCtx.FParLote), false);
  TnUtilNFSE::SalvarArquivoComoUTF8(resposta, retorno.arquivo);
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception&) {
    // An answer that is not XML comes back with only `arquivo` filled, which GerarNFSE reports as
    // unreadable.
    return retorno;
  }
  const XmlNode raiz = doc.DocumentElement();
  if (!raiz) return retorno;
  for (const XmlNode& filho : raiz.ChildElements())
    if (filho.NodeName().contains(QStringLiteral("ListaMensagemRetorno"))) {
      for (const XmlNode& m : FilhoN(raiz, 1).ChildElements())
        retorno.mensagens << FilhoN(m, 1).Text().trimmed() + QStringLiteral(" - ") + FilhoN(m, 2).Text().trimmed();
      return retorno;
    }
  bool ok = false;
  // Read by position: the first child is the batch number, the third the protocol. toInt sets `ok`
  // to false on a blank or non-numeric text.
  retorno.numeroLote = FilhoN(raiz, 1).Text().trimmed().toInt(&ok);
  retorno.protocolo = FilhoN(raiz, 3).Text().trimmed();
  // Both are required: a number without a protocol is not an acceptance, and with no messages
  // either, the caller treats the answer as unreadable.
  retorno.sucesso = ok && !retorno.protocolo.isEmpty();
  return retorno;
}

// Makes the class creatable by name when the program loads. With criarMenu false, the caption and
// category do not produce a menu entry of their own.
static const ClassRegistrar registro({
    .name = "TZuliDPGerarArqRPSNotaControl",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRPSNotaControl>,
    .menus = {{.category = "00 Arquivos",
               .caption = "Gerar Arquivo RPS (Nota Control)",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
    // Reached through "Gerar RPS NFSe", whose right it takes.
    .dono = "TZuliDPGerarArqRPSBase",
});
