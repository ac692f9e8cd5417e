#include "ZuliDPGerarArqRPSDSF.h"

#include <platform/arquivo_seguro.h>
#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QDir>

#include "ZuliCancelamentoClientes.h"
#include "ZuliServicosConsulta.h"
#include "ZuliXmlTipado.h"

using namespace platform;
namespace rps = zuli::rps;
namespace dsf = zuli::rps::dsf;

namespace {

QString Dec2(const Decimal& v) { return rps::IntFormatFloat(v, 2); }
// Filled to the width, never cut: a longer value is the municipality's to refuse.
QString Zeros(const QString& t, int largura) { return t.rightJustified(largura, u'0', false); }
QString Up(const QString& t) { return dsf::RetirarAcentosEUpperCase(t); }

}  // namespace

void TZuliDPGerarArqRPSDSF::ValidarDadosTomador() {
  ChecarTomador();
  if (rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal() <= Decimal())
    RelatarProblemaGeracaoRPS(
        Vdconsts::text("ZuliSRpsGinfesValorZero",
                       rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixNUMERONS, "ixNUMERONS").asInteger()),
        true);
}

void TZuliDPGerarArqRPSDSF::AdicionarRps(XmlNode lote, bool temComplemento) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(nota, ix, cache); };
  const auto texto = [&](int ix, const char* cache) { return campo(ix, cache).asString(); };
  const QString serie = texto(FCtx.ixSERIENS, "ixSERIENS");
  const qint64 numero = campo(FCtx.ixNUMERONS, "ixNUMERONS").asInteger();
  // Without a complement the RPS has no taxation: the digest and the schema both need it.
  if (!temComplemento) RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfSemComplemento"), true);

  const QDateTime emissao = campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDateTime();
  // The range of the RPS sent, not of those left out.
  if (!FInicio.isValid() || emissao < FInicio) FInicio = emissao;
  if (!FFim.isValid() || emissao > FFim) FFim = emissao;
  ++FQtdRps;

  // Bonuses and discounts (D), reimbursements deducted (R), discounts added (S).
  const SomasItens somas = SomarItens(FDeduzirRessarcimentos, FSomarDescontos);
  const Decimal valor = ValorDaNota(somas);
  FTotal += valor;

  XmlNode rpsNo = lote.AddChild(QStringLiteral("RPS"));
  rpsNo.SetAttribute(QStringLiteral("Id"), QStringLiteral("rps:%1").arg(FQtdRps));
  XmlNode assinatura = rpsNo.AddChild(QStringLiteral("Assinatura"));
  const QString inscricao = Nutil::SoDigitos(texto(FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB"));
  AdicionarElementos(rpsNo, {{"InscricaoMunicipalPrestador", inscricao},
                             {"RazaoSocialPrestador", Up(texto(FCtx.ixNOMEESTAB, "ixNOMEESTAB"))},
                             {"TipoRPS", QStringLiteral("RPS")},
                             {"SerieRPS", QStringLiteral("NF")},
                             {"NumeroRPS", QString::number(numero)},
                             {"DataEmissaoRPS", emissao.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))},
                             {"SituacaoRPS", QStringLiteral("N")},
                             {"SerieRPSSubstituido", QString()},
                             {"NumeroRPSSubstituido", QStringLiteral("0")},
                             {"NumeroNFSeSubstituida", QStringLiteral("0")},
                             {"DataEmissaoNFSeSubstituida", QStringLiteral("1900-01-01")},
                             {"SeriePrestacao", QStringLiteral("99")}});
  const QString cpfCnpj = AdicionarTomador(rpsNo);
  dsf::PartesAssinatura p{
      inscricao, QStringLiteral("NF"), QString::number(numero), emissao.date(), {}, QStringLiteral("N"), {}, valor, {},
      cpfCnpj};
  AdicionarPrestacao(rpsNo, temComplemento, p);
  AdicionarImpostosEFones(rpsNo);
  if (!AdicionarItens(rpsNo, valor, somas))
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsDsfDescontoMaior", numero, serie), true);
  // The digest from the values written, never by reading the tree back.
  assinatura.SetText(dsf::CalcularHashSHA1(dsf::TextoAssinatura(p)));
}

QString TZuliDPGerarArqRPSDSF::AdicionarTomador(XmlNode rpsNo) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(nota, ix, cache); };
  const auto texto = [&](int ix, const char* cache) { return campo(ix, cache).asString(); };
  // The client's place: its person's when the person has a state.
  const Field& ufPessoa = campo(FCtx.ixServicoNotaSIGLAESTADOPESSOA, "ixServicoNotaSIGLAESTADOPESSOA");
  const QString uf = ufPessoa.isNull() ? texto(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO") : ufPessoa.asString();
  const QString munic = ufPessoa.isNull()
                            ? texto(FCtx.ixServicoNotaCODIGOMUNICCLIENTE, "ixServicoNotaCODIGOMUNICCLIENTE")
                            : texto(FCtx.ixServicoNotaCODIGOMUNICPESSOA, "ixServicoNotaCODIGOMUNICPESSOA");
  const bool mesmoMunicipio =
      uf.trimmed() == texto(FCtx.ixSIGLAESTADOESCRIT, "ixSIGLAESTADOESCRIT").trimmed() &&
      munic.trimmed() == texto(FCtx.ixServicoNotaCODIGOMUNICESCRIT, "ixServicoNotaCODIGOMUNICESCRIT").trimmed();
  const QString cpfCnpj = Nutil::LimparStrToAlphaNumeric(texto(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC"));
  QString tipoBairro, nomeBairro;
  dsf::ExtrairTipoBairroENomeBairro(Up(texto(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE").left(50)), tipoBairro,
                                    nomeBairro);
  const auto siafi =
      dsf::ExtrairCodigoSIAFI(texto(FCtx.ixServicoNotaCODIGOFEDERALCLIENTE, "ixServicoNotaCODIGOFEDERALCLIENTE"));
  if (!siafi) RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsDsfCidadeTomador"), true);
  AdicionarElementos(
      rpsNo,
      {{"InscricaoMunicipalTomador", mesmoMunicipio
                                         ? Zeros(Nutil::SoDigitos(texto(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC")), 7)
                                         : QStringLiteral("0000000")},
       {"CPFCNPJTomador", cpfCnpj},
       {"RazaoSocialTomador", Up(texto(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").left(120))},
       {"TipoLogradouroTomador", rps::PegarTipoLogradouro(Up(texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE").left(10)))},
       {"LogradouroTomador", Up(texto(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE").left(50))},
       {"NumeroEnderecoTomador", texto(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE")},
       {"TipoBairroTomador", tipoBairro},
       {"BairroTomador", nomeBairro},
       {"CidadeTomador", siafi ? QString::number(*siafi) : QString()},
       {"CidadeTomadorDescricao", Up(texto(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC").left(50))},
       {"CEPTomador", Nutil::LimparStrToAlphaNumeric(texto(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE"))},
       {"EmailTomador", texto(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE")}});
  return cpfCnpj;
}

void TZuliDPGerarArqRPSDSF::AdicionarPrestacao(XmlNode rpsNo, bool temComplemento, dsf::PartesAssinatura& p) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const auto compl_ = [&](int ix, const char* cache) -> const Field& {
    return rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), ix, cache);
  };
  if (temComplemento) {
    p.codigoAtividade =
        Nutil::SoDigitos(compl_(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO").asString())
            .leftJustified(9, u'0', false);
    rpsNo.AddChild(QStringLiteral("CodigoAtividade"), p.codigoAtividade);
  }
  itens.first();
  const auto valorItem = [&](int ix, const char* cache) { return rps::Campo(&itens, ix, cache).asDecimal(); };
  Decimal aliquota = valorItem(FCtx.ixALIQISS, "ixALIQISS");
  if (aliquota <= Decimal()) aliquota = valorItem(FCtx.ixALIQISSRETIDO, "ixALIQISSRETIDO");
  if (aliquota <= Decimal()) aliquota = FCtx.FAliquotaISSPadrao;
  rpsNo.AddChild(QStringLiteral("AliquotaAtividade"), dsf::AliquotaAtividade(aliquota));
  p.tipoRecolhimento =
      valorItem(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO") > Decimal() ? QStringLiteral("R") : QStringLiteral("A");
  rpsNo.AddChild(QStringLiteral("TipoRecolhimento"), p.tipoRecolhimento);
  const Field* federalPrestacao =
      temComplemento ? &compl_(FCtx.ixComplemCODIGOFEDERAL, "ixComplemCODIGOFEDERAL") : nullptr;
  const bool doComplemento = federalPrestacao && !federalPrestacao->isNull();
  const Field& federalEscrit =
      rps::Campo(nota, FCtx.ixServicoNotaCODIGOFEDERALESCRIT, "ixServicoNotaCODIGOFEDERALESCRIT");
  const std::optional<qint64> siafi =
      doComplemento ? dsf::ExtrairCodigoSIAFI(federalPrestacao->asString())
                    : (federalEscrit.isNull() ? std::nullopt : dsf::ExtrairCodigoSIAFI(federalEscrit.asString()));
  if (siafi) {
    FUltimoMunicipio = QString::number(*siafi);
    rpsNo.AddChild(QStringLiteral("MunicipioPrestacao"), FUltimoMunicipio);
  } else {
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsDsfSemCodigoFederal"), true);
  }
  rpsNo.AddChild(QStringLiteral("MunicipioPrestacaoDescricao"),
                 Up(doComplemento ? compl_(FCtx.ixComplemNOMEMUNIC, "ixComplemNOMEMUNIC").asString()
                                  : rps::Campo(nota, FCtx.ixNOMEMUNICESCRIT, "ixNOMEMUNICESCRIT").asString()));
  if (!temComplemento) return;
  rpsNo.AddChild(QStringLiteral("Operacao"),
                 dsf::PegarOperacao(static_cast<int>(
                     compl_(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO").asInteger())));
  p.tributacao = dsf::PegarTributacao(
      static_cast<int>(compl_(FCtx.ixComplemSITUACAOTRIBUTARIAIPM, "ixComplemSITUACAOTRIBUTARIAIPM").asInteger()));
  rpsNo.AddChild(QStringLiteral("Tributacao"), p.tributacao);
}

void TZuliDPGerarArqRPSDSF::AdicionarImpostosEFones(XmlNode rpsNo) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const Dataset* itens = FCtx.curSERVICONOTAITEM.get();
  const auto texto = [&](int ix, const char* cache) { return rps::Campo(nota, ix, cache).asString(); };
  const auto aliquota = [&](int ix, const char* cache) { return Dec2(rps::Campo(nota, ix, cache).asDecimal()); };
  const auto valorItem = [&](int ix, const char* cache) { return Dec2(rps::Campo(itens, ix, cache).asDecimal()); };
  // tpDDD and tpFone: digits only, a number of at most 8.
  constexpr int kFone = 8;
  AdicionarElementos(
      rpsNo,
      {{"ValorPIS", valorItem(FCtx.ixVALORPIS, "ixVALORPIS")},
       {"ValorCOFINS", valorItem(FCtx.ixVALORCOFINS, "ixVALORCOFINS")},
       {"ValorINSS", valorItem(FCtx.ixVALORINSS, "ixVALORINSS")},
       {"ValorIR", valorItem(FCtx.ixVALORIRRF, "ixVALORIRRF")},
       {"ValorCSLL", valorItem(FCtx.ixVALORCSLL, "ixVALORCSLL")},
       {"AliquotaPIS", aliquota(FCtx.ixServicoNotaALIQPIS, "ixServicoNotaALIQPIS")},
       {"AliquotaCOFINS", aliquota(FCtx.ixServicoNotaALIQCOFINS, "ixServicoNotaALIQCOFINS")},
       {"AliquotaINSS", aliquota(FCtx.ixServicoNotaALIQINSS, "ixServicoNotaALIQINSS")},
       {"AliquotaIR", aliquota(FCtx.ixServicoNotaALIQIRRF, "ixServicoNotaALIQIRRF")},
       {"AliquotaCSLL", aliquota(FCtx.ixServicoNotaALIQCSLL, "ixServicoNotaALIQCSLL")},
       {"DescricaoRPS", Up(texto(FCtx.ixOBSERVNOTA, "ixOBSERVNOTA") + u' ' + FCtx.FParObservacao)},
       {"DDDPrestador", rps::DddNoEsquema(texto(FCtx.ixServicoNotaDDDFONEESTAB, "ixServicoNotaDDDFONEESTAB"))},
       {"TelefonePrestador",
        rps::NumeroTelefoneNoEsquema(texto(FCtx.ixServicoNotaNUMEROFONEESTAB, "ixServicoNotaNUMEROFONEESTAB"), kFone)},
       {"DDDTomador", rps::DddNoEsquema(texto(FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE"))},
       {"TelefoneTomador", rps::NumeroTelefoneNoEsquema(texto(FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE"), kFone)},
       {"MotCancelamento", QString()}});
}

bool TZuliDPGerarArqRPSDSF::AdicionarItens(XmlNode rpsNo, const Decimal& valor, const SomasItens& somas) {
  // One line for the default text, else the items that consume D front to back.
  XmlNode lista = rpsNo.AddChild(QStringLiteral("Itens"));
  const auto linha = [&](const QString& descricao, const QString& quantidade, const Decimal& unitario,
                         const Decimal& total) {
    AdicionarElementos(lista.AddChild(QStringLiteral("Item")), {{"DiscriminacaoServico", descricao},
                                                                {"Quantidade", quantidade},
                                                                {"ValorUnitario", Dec2(unitario)},
                                                                {"ValorTotal", Dec2(total)}});
  };
  PercorrerLinhas(
      valor, somas, [&](const QString& padrao) { linha(Up(padrao), QStringLiteral("1"), valor, valor); },
      [&](const Decimal& quantidade, const QString& descricao, const Decimal& x) {
        if (quantidade <= Decimal()) {
          const Dataset* itens = FCtx.curSERVICONOTAITEM.get();
          RelatarProblemaGeracaoRPS(
              Vdconsts::text("ZuliSRpsDsfQuantidade",
                             rps::Campo(itens, FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asString()),
              true);
          return;
        }
        linha(Up(descricao), quantidade.normalized().toString(), x.divide(quantidade, 2, Rounding::HalfAwayFromZero),
              x);
      });
  return !lista.ChildElements().isEmpty();
}

// The header's values known only once every RPS is in.
struct TZuliDPGerarArqRPSDSF::Cabecalho {
  XmlNode codCidade, dtInicio, dtFim, qtd, total;
};

TZuliDPGerarArqRPSDSF::Cabecalho TZuliDPGerarArqRPSDSF::MontarCabecalho(XmlNode raiz) {
  // The prefixes are the layout's names: declared as it writes them, the schema location beside them.
  raiz.SetAttribute(QStringLiteral("xmlns:ns1"), dsf::kNsLote);
  raiz.SetAttribute(QStringLiteral("xmlns:tipos"), dsf::kNsTipos);
  raiz.SetAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
  raiz.SetAttribute(QStringLiteral("xsi:schemaLocation"), dsf::kNsLote + u' ' + dsf::kSchemaLocation);
  XmlNode cab = raiz.AddChild(QStringLiteral("Cabecalho"));
  Cabecalho c;
  c.codCidade = cab.AddChild(QStringLiteral("CodCidade"));
  cab.AddChild(QStringLiteral("CPFCNPJRemetente"), FCpfCnpjRemetente);
  cab.AddChild(QStringLiteral("RazaoSocialRemetente"),
               Up(rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixNOMEESTAB, "ixNOMEESTAB").asString()));
  cab.AddChild(QStringLiteral("transacao"), QStringLiteral("true"));
  c.dtInicio = cab.AddChild(QStringLiteral("dtInicio"));
  c.dtFim = cab.AddChild(QStringLiteral("dtFim"));
  c.qtd = cab.AddChild(QStringLiteral("QtdRPS"), QStringLiteral("1"));
  c.total = cab.AddChild(QStringLiteral("ValorTotalServicos"));
  AdicionarElementos(cab, {{"ValorTotalDeducoes", QStringLiteral("0.00")},
                           {"Versao", QStringLiteral("1")},
                           {"MetodoEnvio", QStringLiteral("WS")}});
  return c;
}

bool TZuliDPGerarArqRPSDSF::GerarLote(TnFraProgresso& progresso) {
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  notas.first();
  const Field& im = rps::Campo(&notas, FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB");
  if (im.isNull() || im.asString().trimmed().isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsDsfSemInscrMunic"));
    FCtx.FOcorreramErros = true;
  }
  // The schema's CPFCNPJRemetente takes digits only: an office whose CNPJ has letters sends nothing.
  const QString remetente = rps::Campo(&notas, FCtx.ixINSCRFEDERAL, "ixINSCRFEDERAL").asString();
  if (Nutil::InscrFederalComLetras(remetente)) {
    MsgTree(TnTipoMensagem::ntMsgErro,
            Vdconsts::text("ZuliSRpsTxtEscritorioComLetras", Nutil::FormatarInscrFederal(remetente),
                           Nutil::MotivoCnpjAlfanumerico()));
    return false;
  }
  FCpfCnpjRemetente = Zeros(Nutil::InscrFederalCanonica(remetente), 14);
  TnXMLDocument documento;
  XmlNode raiz = documento.CriarDocumento(QStringLiteral("ns1:ReqEnvioLoteRPS"));
  Cabecalho cab = MontarCabecalho(raiz);
  XmlNode lote = raiz.AddChild(QStringLiteral("Lote"));
  lote.SetAttribute(QStringLiteral("Id"), QStringLiteral("lote:"));
  FInicio = FFim = QDateTime();
  CarregarDadosComplemento();
  PercorrerNotas(
      progresso,
      [&](const QString& serie, qint64 numero, bool) {
        MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsDsfSemItens", numero, serie));
        FCtx.FOcorreramErros = true;
      },
      [&](const QString&, qint64, bool complemento) {
        // The schema's CPFCNPJTomador takes digits only: a client whose CNPJ has
        // letters stays out of the lot, named, and the rest is sent.
        if (const QString recusa = rps::RecusaTomadorComLetras(FCtx); !recusa.isEmpty()) {
          MsgTree(TnTipoMensagem::ntMsgErro, recusa);
          return;
        }
        ValidarDadosTomador();
        AdicionarRps(lote, complemento);
      });
  // Nothing left to send.
  if (FQtdRps == 0) FCtx.FOcorreramErros = true;
  FCodCidade = Zeros(FUltimoMunicipio, 4);
  cab.codCidade.SetText(FCodCidade);
  cab.total.SetText(Dec2(FTotal));
  cab.dtInicio.SetText(FInicio.date().toString(QStringLiteral("yyyy-MM-dd")));
  cab.dtFim.SetText(FFim.date().toString(QStringLiteral("yyyy-MM-dd")));
  cab.qtd.SetText(QString::number(FQtdRps));
  progresso.Ocultar();
  FTextoLote = zuli::xml::TextoDoElemento(raiz);
  FTextoLote.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
  FTextoLote += QStringLiteral("\r\n");
  if (FCtx.FOcorreramErros) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
    return false;
  }
  GravarLote();
  return true;
}

void TZuliDPGerarArqRPSDSF::GravarLote() {
  // Accents are gone: what is left is single-byte text; anything else is refused, never replaced.
  const QByteArray bytes = toLatin1Strict(FTextoLote);
  const QString pasta = dsf::PastaGeradas();
  if (!QDir().mkpath(pasta)) throw Error(Vdconsts::text("ZuliSRpsDsfPastaNaoCriada", pasta));
  const QString nome = FCpfCnpjRemetente + u'_' + QString::number(FCtx.FParLote) + QStringLiteral(".xml");
  FPathArquivoGerado = QDir(pasta).filePath(nome);
  const QStringList destinos{FPathArquivoGerado, QDir(FCtx.FParPath).filePath(nome)};
  // The two copies stand together: neither takes its name before both are written.
  GravarArquivosLote({{destinos[0], bytes}, {destinos[1], bytes}});
  // Both copies named: the one the transport reads and the one in the folder the user chose.
  for (const QString& destino : destinos)
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", destino));
}

void TZuliDPGerarArqRPSDSF::Executar() {
  FPathArquivoGerado.clear();
  FTextoLote.clear();
  FQtdRps = 0;
  FTotal = Decimal();
  FUltimoMunicipio.clear();
  // A run that must not reach the municipality keeps the written batch.
  ExecutarLote([this](TnFraProgresso& progresso) { return GerarLote(progresso); },
               [this] {
                 if (!FCtx.FIgnorarEnvio) GerarNFSE();
               });
}

void TZuliDPGerarArqRPSDSF::GerarNFSE() {
  using zuli::cancelamento::FabricaTransporteDSF;
  using zuli::cancelamento::NomeTransporteDSF;
  using zuli::cancelamento::TnTransporteNfseDSF;
  const auto* f = zuli::nfse::RegistroNfse::Buscar<FabricaTransporteDSF>(QLatin1String(NomeTransporteDSF));
  std::unique_ptr<TnTransporteNfseDSF> componente = f ? (*f)() : nullptr;
  if (!componente) {
    // The batch stays written for a later send.
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsDsfSemTransporte", QLatin1String(NomeTransporteDSF)));
    return;
  }
  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
  if (!cfg) throw Error(Vdconsts::text("ZuliSRpsObjSemCfgNfse", FCtx.FParCodigoEscrit));
  const QString certificado = GetCoDSAssinadorInstancia().EscolherCertificado(FCtx.FParCodigoEscrit);
  if (certificado.trimmed().isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesSemCertificado"));
    return;
  }
  const QString url = cfg->ExtrairURLDaCfgNfse(QStringLiteral("URLAmbiente"), true);
  componente->Ambiente(cfg->tipoAmbiente);
  componente->Operacao(QStringLiteral("Envio"));
  componente->CnpjRemetente(FCpfCnpjRemetente);
  componente->UrlServico(url);
  componente->UrlServicoEnvio(url);
  componente->Sistema(QStringLiteral("DSFNET"));
  componente->Municipio(FCodCidade);
  componente->Certificado(certificado);
  componente->NumeroLote(QString::number(FCtx.FParLote));
  componente->Executar();
  const QString resposta = componente->RetornoEnvio();
  if (resposta.trimmed().isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsDsfErroDesconhecido"));
    return;
  }
  // Kept before it is read: an accepted batch must leave its evidence.
  const QString arquivo =
      QDir(FCtx.FParPath)
          .filePath(QStringLiteral("DSF_RETORNO_ENVIO_%1-%2.xml").arg(FCtx.FParLote).arg(Nutil::CarimboDeTempo()));
  TnUtilNFSE::SalvarArquivoComoUTF8(resposta, arquivo);
  TnXMLDocument doc;
  QList<XmlNode> h;
  try {
    doc.LoadFromXML(resposta);
    const QList<XmlNode> raiz = doc.DocumentElement().ChildElements();
    if (!raiz.isEmpty()) h = raiz.first().ChildElements();
  } catch (const std::exception&) {
    h.clear();
  }
  if (h.size() < 2) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsDsfRespostaIlegivel", arquivo));
    return;
  }
  const bool sucesso = h[1].LocalName() == QLatin1String("Sucesso") &&
                       h[1].Text().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  const QString protocolo = sucesso && h.size() >= 3 ? h[2].Text().trimmed() : QString();
  if (sucesso && protocolo.isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsDsfRespostaIlegivel", arquivo));
    return;
  }
  if (!sucesso) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsDsfComProblemas"));
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsDsfConsulteRetorno", arquivo));
    return;
  }
  if (!GravarProtocoloELote(protocolo)) {
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsDsfConsulteRetorno", arquivo));
    return;
  }
  MsgTree(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSRpsDsfEnviado", FCtx.FParLote, protocolo));
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsDsfConsulteRetorno", arquivo));
  ChamarConsultaLote(certificado);
}

TZuliGerarArqRPS::ConsultaRps TZuliDPGerarArqRPSDSF::ConsultaPorRps(const rps::EnvioEmCurso& envio) {
  const int escritorio = envio.escritorio;
  QSqlQuery estab = nDMConexao().ExecuteQuery(
      "SELECT ES.INSCRFEDERAL, ES.INSCRMUNIC, M.CODIGOFEDERAL FROM ESTAB ES JOIN ESCRITORIO E ON"
      " E.CODIGOEMPRESA = ES.CODIGOEMPRESA AND E.CODIGOESTAB = ES.CODIGOESTAB LEFT JOIN MUNICIPIO M ON"
      " M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC WHERE E.CODIGOESCRIT = ?",
      {escritorio});
  if (!estab.next()) return {};
  const QString cnpj = Zeros(Nutil::InscrFederalCanonica(estab.value(0).toString()), 14);
  const QString inscricao = Nutil::SoDigitos(estab.value(1).toString());
  const std::optional<qint64> siafi = dsf::ExtrairCodigoSIAFI(estab.value(2).toString());
  zuli::nfse::ConfigServicoWsdl c;
  // The address and port the send takes.
  c.url = TnUtilNFSE::VarNfse(QStringLiteral("URLAmbiente"), escritorio, true);
  c.pastaLog = FCtx.FParPath;
  c.certificado = TnUtilNFSE::PegarCertificado(escritorio);
  c.soapAction = QStringLiteral("consultarNFSeRps");
  const QString serie = envio.serie;
  return [=](qint64 n) mutable {
    if (!siafi)
      return rps::RespostaRps{rps::RespostaRps::Desconhecida, {}, Vdconsts::text("ZuliSRpsDsfSemCodigoFederal")};
    c.descricao = QStringLiteral("DSF_Consulta_RPS_%1").arg(n);
    std::unique_ptr<TWsdlServico> porta = zuli::nfse::CriarServicoWsdl(QStringLiteral("LoteRps"), c);
    if (!porta) return rps::RespostaRps{rps::RespostaRps::Desconhecida, {}, Vdconsts::text("ZuliSRpsDsfSemPorta")};
    const QString pedido = GetCoDSAssinadorInstancia().AssinarTag(
        dsf::PedidoConsultaRps(QString::number(*siafi), cnpj, inscricao, n), QStringLiteral("Lote"), c.certificado);
    return dsf::LerRespostaConsultaRps(porta->ChamarAndLog(pedido), escritorio, n, serie);
  };
}

static const ClassRegistrar registro({
    .name = "TZuliDPGerarArqRPSDSF",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRPSDSF>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe",
               .index = 15,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
    // Reached through "Gerar RPS NFSe", whose right it takes.
    .dono = "TZuliDPGerarArqRPSBase",
});
