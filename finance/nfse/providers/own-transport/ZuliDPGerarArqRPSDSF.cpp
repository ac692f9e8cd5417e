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
#include <platform/settings.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include "ZuliCancelamentoClientes.h"
#include "ZuliServicosConsulta.h"
#include "ZuliXmlTipado.h"

using namespace platform;
namespace rps = zuli::rps;
namespace dsf = zuli::rps::dsf;

namespace {

// Filled to the width, never cut: a longer value is the municipality's to refuse.
QString Esquerda(const QString& t, int largura, QChar c) { return t.rightJustified(largura, c, false); }
QString Direita(const QString& t, int largura, QChar c) { return t.leftJustified(largura, c, false); }

}  // namespace

namespace zuli::rps::dsf {

const QString kNsLote = QStringLiteral("http://localhost:8080/WsNFe2/lote");
const QString kNsTipos = QStringLiteral("http://localhost:8080/WsNFe2/tp");
const QString kSchemaLocation = QStringLiteral("http://localhost:8080/WsNFe2/xsd/ReqEnvioLoteRPS.xsd");

QStringList PegarTiposBairro() {
  return {"BAIRRO",   "BOSQUE", "CHACARA", "CONJUNTO",   "DESMEMBRAMENTO", "DISTRITO", "FAVELA",      "FAZENDA",
          "GLEBA",    "HORTO",  "JARDIM",  "LOTEAMENTO", "NUCLEO",         "PARQUE",   "RESIDENCIAL", "SITIO",
          "TROPICAL", "VILA",   "ZONA"};
}

void ExtrairTipoBairroENomeBairro(const QString& bairro, QString& tipo, QString& nome) {
  for (const QString& t : PegarTiposBairro()) {
    const qsizetype i = bairro.indexOf(t);
    if (i < 0) continue;
    tipo = t;
    nome = bairro.mid(i + t.size());
    return;
  }
  tipo = QStringLiteral("BAIRRO");
  nome = bairro;
}

std::optional<qint64> ExtrairCodigoSIAFI(const QString& codigoFederal) {
  bool ok = false;
  const qint64 v = codigoFederal.trimmed().toLongLong(&ok);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString RetirarAcentosEUpperCase(const QString& texto) {
  QString r = Nutil::LimparAcentuacao(texto);
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

QString PegarOperacao(int codigo) {
  static const char* const letras[] = {"", "A", "B", "C", "D", "J"};
  return codigo >= 0 && codigo <= 5 ? QString::fromLatin1(letras[codigo]) : QString();
}

QString PegarTributacao(int codigo) {
  static const char* const letras[] = {"C", "E", "F", "K", "N", "T", "G", "H"};
  return codigo >= 0 && codigo <= 7 ? QString::fromLatin1(letras[codigo]) : QString();
}

QString FormatarValorAssinatura(const Decimal& valor, int largura) {
  const Decimal centavos = valor.round(2, Rounding::HalfAwayFromZero) * Decimal(100);
  return Esquerda(QString::number(centavos.abs().toInt64()), largura, u'0');
}

QString AliquotaAtividade(const Decimal& aliquota) {
  QString t = aliquota.normalized().toString();
  if (t.contains(u'.')) {
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
  }
  return t;
}

QString TextoAssinatura(const PartesAssinatura& p) {
  return Esquerda(p.inscricaoMunicipal, 11, u'0') + Direita(p.serie, 5, u' ') + Esquerda(p.numero, 12, u'0') +
         p.emissao.toString(QStringLiteral("yyyyMMdd")) + Direita(p.tributacao, 2, u' ') + p.situacao +
         (p.tipoRecolhimento == QLatin1String("A") ? QStringLiteral("N") : QStringLiteral("S")) +
         FormatarValorAssinatura(p.valor, 15) + FormatarValorAssinatura(Decimal(), 15) + QStringLiteral("0") +
         Direita(p.codigoAtividade, 9, u'0') + Esquerda(p.cpfCnpjTomador, 14, u'0');
}

QString CalcularHashSHA1(const QString& texto) {
  return QString::fromLatin1(QCryptographicHash::hash(toLatin1Strict(texto), QCryptographicHash::Sha1).toHex());
}

QString PastaGeradas() {
  QString base = Settings::current().value(QStringLiteral("NfsePastaDados")).toString().trimmed();
  if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  return QDir(base).filePath(QStringLiteral("NFSe/Geradas"));
}

}  // namespace zuli::rps::dsf

namespace {

QString Dec2(const Decimal& v) { return rps::IntFormatFloat(v, 2); }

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
  Dataset& complem = *FCtx.curSERVICONOTACOMPLEM;
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(nota, ix, cache); };
  const auto texto = [&](int ix, const char* cache) { return campo(ix, cache).asString(); };
  const auto up = [](const QString& t) { return dsf::RetirarAcentosEUpperCase(t); };
  const QString serie = texto(FCtx.ixSERIENS, "ixSERIENS");
  const qint64 numero = campo(FCtx.ixNUMERONS, "ixNUMERONS").asInteger();
  const auto compl_ = [&](int ix, const char* cache) -> const Field& { return rps::Campo(&complem, ix, cache); };
  // Without a complement the RPS has no taxation: the digest and the schema both need it.
  if (!temComplemento) RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfSemComplemento"), true);

  const QDateTime emissao = campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDateTime();
  // The range of the RPS sent, not of those left out.
  if (!FInicio.isValid() || emissao < FInicio) FInicio = emissao;
  if (!FFim.isValid() || emissao > FFim) FFim = emissao;
  ++FQtdRps;

  // Bonuses and discounts (D), reimbursements deducted (R), discounts added (S).
  const SomasItens somas = SomarItens(FDeduzirRessarcimentos, FSomarDescontos);
  const Decimal valor = campo(FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal() + somas.descontos - somas.ressarcimentos;
  FTotal += valor;

  XmlNode rpsNo = lote.AddChild(QStringLiteral("RPS"));
  rpsNo.SetAttribute(QStringLiteral("Id"), QStringLiteral("rps:%1").arg(FQtdRps));
  XmlNode assinatura = rpsNo.AddChild(QStringLiteral("Assinatura"));
  const QString inscricao = Nutil::SoDigitos(texto(FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB"));
  rpsNo.AddChild(QStringLiteral("InscricaoMunicipalPrestador"), inscricao);
  rpsNo.AddChild(QStringLiteral("RazaoSocialPrestador"), up(texto(FCtx.ixNOMEESTAB, "ixNOMEESTAB")));
  rpsNo.AddChild(QStringLiteral("TipoRPS"), QStringLiteral("RPS"));
  rpsNo.AddChild(QStringLiteral("SerieRPS"), QStringLiteral("NF"));
  rpsNo.AddChild(QStringLiteral("NumeroRPS"), QString::number(numero));
  rpsNo.AddChild(QStringLiteral("DataEmissaoRPS"), emissao.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
  rpsNo.AddChild(QStringLiteral("SituacaoRPS"), QStringLiteral("N"));
  rpsNo.AddChild(QStringLiteral("SerieRPSSubstituido"));
  rpsNo.AddChild(QStringLiteral("NumeroRPSSubstituido"), QStringLiteral("0"));
  rpsNo.AddChild(QStringLiteral("NumeroNFSeSubstituida"), QStringLiteral("0"));
  rpsNo.AddChild(QStringLiteral("DataEmissaoNFSeSubstituida"), QStringLiteral("1900-01-01"));
  rpsNo.AddChild(QStringLiteral("SeriePrestacao"), QStringLiteral("99"));
  // The client's place: its person's when the person has a state.
  const Field& ufPessoa = campo(FCtx.ixServicoNotaSIGLAESTADOPESSOA, "ixServicoNotaSIGLAESTADOPESSOA");
  const QString uf = ufPessoa.isNull() ? texto(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO") : ufPessoa.asString();
  const QString munic = ufPessoa.isNull()
                            ? texto(FCtx.ixServicoNotaCODIGOMUNICCLIENTE, "ixServicoNotaCODIGOMUNICCLIENTE")
                            : texto(FCtx.ixServicoNotaCODIGOMUNICPESSOA, "ixServicoNotaCODIGOMUNICPESSOA");
  const bool mesmoMunicipio =
      uf.trimmed() == texto(FCtx.ixSIGLAESTADOESCRIT, "ixSIGLAESTADOESCRIT").trimmed() &&
      munic.trimmed() == texto(FCtx.ixServicoNotaCODIGOMUNICESCRIT, "ixServicoNotaCODIGOMUNICESCRIT").trimmed();
  rpsNo.AddChild(QStringLiteral("InscricaoMunicipalTomador"),
                 mesmoMunicipio ? Esquerda(Nutil::SoDigitos(texto(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC")), 7, u'0')
                                : QStringLiteral("0000000"));
  const QString cpfCnpj = Nutil::LimparStrToAlphaNumeric(texto(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC"));
  rpsNo.AddChild(QStringLiteral("CPFCNPJTomador"), cpfCnpj);
  rpsNo.AddChild(QStringLiteral("RazaoSocialTomador"), up(texto(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").left(120)));
  rpsNo.AddChild(QStringLiteral("TipoLogradouroTomador"),
                 rps::PegarTipoLogradouro(up(texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE").left(10))));
  rpsNo.AddChild(QStringLiteral("LogradouroTomador"), up(texto(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE").left(50)));
  rpsNo.AddChild(QStringLiteral("NumeroEnderecoTomador"), texto(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE"));
  QString tipoBairro, nomeBairro;
  dsf::ExtrairTipoBairroENomeBairro(up(texto(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE").left(50)), tipoBairro,
                                    nomeBairro);
  rpsNo.AddChild(QStringLiteral("TipoBairroTomador"), tipoBairro);
  rpsNo.AddChild(QStringLiteral("BairroTomador"), nomeBairro);
  const auto siafiCliente =
      dsf::ExtrairCodigoSIAFI(texto(FCtx.ixServicoNotaCODIGOFEDERALCLIENTE, "ixServicoNotaCODIGOFEDERALCLIENTE"));
  if (!siafiCliente) RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsDsfCidadeTomador"), true);
  rpsNo.AddChild(QStringLiteral("CidadeTomador"), siafiCliente ? QString::number(*siafiCliente) : QString());
  rpsNo.AddChild(QStringLiteral("CidadeTomadorDescricao"), up(texto(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC").left(50)));
  rpsNo.AddChild(QStringLiteral("CEPTomador"),
                 Nutil::LimparStrToAlphaNumeric(texto(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE")));
  rpsNo.AddChild(QStringLiteral("EmailTomador"), texto(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE"));
  QString codigoAtividade;
  if (temComplemento) {
    codigoAtividade = Direita(
        Nutil::SoDigitos(compl_(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO").asString()), 9, u'0');
    rpsNo.AddChild(QStringLiteral("CodigoAtividade"), codigoAtividade);
  }
  itens.first();
  const auto valorItem = [&](int ix, const char* cache) { return rps::Campo(&itens, ix, cache).asDecimal(); };
  Decimal aliquota = valorItem(FCtx.ixALIQISS, "ixALIQISS");
  if (aliquota <= Decimal()) aliquota = valorItem(FCtx.ixALIQISSRETIDO, "ixALIQISSRETIDO");
  if (aliquota <= Decimal()) aliquota = FCtx.FAliquotaISSPadrao;
  rpsNo.AddChild(QStringLiteral("AliquotaAtividade"), dsf::AliquotaAtividade(aliquota));
  const QString recolhimento =
      valorItem(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO") > Decimal() ? QStringLiteral("R") : QStringLiteral("A");
  rpsNo.AddChild(QStringLiteral("TipoRecolhimento"), recolhimento);
  const Field* federalPrestacao =
      temComplemento ? &compl_(FCtx.ixComplemCODIGOFEDERAL, "ixComplemCODIGOFEDERAL") : nullptr;
  const bool doComplemento = federalPrestacao && !federalPrestacao->isNull();
  const Field& federalEscrit = campo(FCtx.ixServicoNotaCODIGOFEDERALESCRIT, "ixServicoNotaCODIGOFEDERALESCRIT");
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
                 up(doComplemento ? compl_(FCtx.ixComplemNOMEMUNIC, "ixComplemNOMEMUNIC").asString()
                                  : texto(FCtx.ixNOMEMUNICESCRIT, "ixNOMEMUNICESCRIT")));
  QString tributacao;
  if (temComplemento) {
    rpsNo.AddChild(QStringLiteral("Operacao"),
                   dsf::PegarOperacao(static_cast<int>(
                       compl_(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO").asInteger())));
    tributacao = dsf::PegarTributacao(
        static_cast<int>(compl_(FCtx.ixComplemSITUACAOTRIBUTARIAIPM, "ixComplemSITUACAOTRIBUTARIAIPM").asInteger()));
    rpsNo.AddChild(QStringLiteral("Tributacao"), tributacao);
  }
  rpsNo.AddChild(QStringLiteral("ValorPIS"), Dec2(valorItem(FCtx.ixVALORPIS, "ixVALORPIS")));
  rpsNo.AddChild(QStringLiteral("ValorCOFINS"), Dec2(valorItem(FCtx.ixVALORCOFINS, "ixVALORCOFINS")));
  rpsNo.AddChild(QStringLiteral("ValorINSS"), Dec2(valorItem(FCtx.ixVALORINSS, "ixVALORINSS")));
  rpsNo.AddChild(QStringLiteral("ValorIR"), Dec2(valorItem(FCtx.ixVALORIRRF, "ixVALORIRRF")));
  rpsNo.AddChild(QStringLiteral("ValorCSLL"), Dec2(valorItem(FCtx.ixVALORCSLL, "ixVALORCSLL")));
  rpsNo.AddChild(QStringLiteral("AliquotaPIS"),
                 Dec2(campo(FCtx.ixServicoNotaALIQPIS, "ixServicoNotaALIQPIS").asDecimal()));
  rpsNo.AddChild(QStringLiteral("AliquotaCOFINS"),
                 Dec2(campo(FCtx.ixServicoNotaALIQCOFINS, "ixServicoNotaALIQCOFINS").asDecimal()));
  rpsNo.AddChild(QStringLiteral("AliquotaINSS"),
                 Dec2(campo(FCtx.ixServicoNotaALIQINSS, "ixServicoNotaALIQINSS").asDecimal()));
  rpsNo.AddChild(QStringLiteral("AliquotaIR"),
                 Dec2(campo(FCtx.ixServicoNotaALIQIRRF, "ixServicoNotaALIQIRRF").asDecimal()));
  rpsNo.AddChild(QStringLiteral("AliquotaCSLL"),
                 Dec2(campo(FCtx.ixServicoNotaALIQCSLL, "ixServicoNotaALIQCSLL").asDecimal()));
  rpsNo.AddChild(QStringLiteral("DescricaoRPS"),
                 up(texto(FCtx.ixOBSERVNOTA, "ixOBSERVNOTA") + u' ' + FCtx.FParObservacao));
  // tpDDD and tpFone: digits only, a number of at most 8.
  constexpr int kFone = 8;
  rpsNo.AddChild(QStringLiteral("DDDPrestador"),
                 rps::DddNoEsquema(texto(FCtx.ixServicoNotaDDDFONEESTAB, "ixServicoNotaDDDFONEESTAB")));
  rpsNo.AddChild(
      QStringLiteral("TelefonePrestador"),
      rps::NumeroTelefoneNoEsquema(texto(FCtx.ixServicoNotaNUMEROFONEESTAB, "ixServicoNotaNUMEROFONEESTAB"), kFone));
  rpsNo.AddChild(QStringLiteral("DDDTomador"), rps::DddNoEsquema(texto(FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE")));
  rpsNo.AddChild(QStringLiteral("TelefoneTomador"),
                 rps::NumeroTelefoneNoEsquema(texto(FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE"), kFone));
  rpsNo.AddChild(QStringLiteral("MotCancelamento"));

  // The items: one line for the default text, else the items that consume D front to back.
  XmlNode lista = rpsNo.AddChild(QStringLiteral("Itens"));
  const QString padrao = FCtx.FCfgEscritorio.DescrPadraoServicos;
  const auto linha = [&](const QString& descricao, const QString& quantidade, const Decimal& unitario,
                         const Decimal& total) {
    XmlNode item = lista.AddChild(QStringLiteral("Item"));
    item.AddChild(QStringLiteral("DiscriminacaoServico"), descricao);
    item.AddChild(QStringLiteral("Quantidade"), quantidade);
    item.AddChild(QStringLiteral("ValorUnitario"), Dec2(unitario));
    item.AddChild(QStringLiteral("ValorTotal"), Dec2(total));
  };
  if (!padrao.trimmed().isEmpty() && valor > somas.deducao) {
    linha(up(padrao), QStringLiteral("1"), valor, valor);
  } else {
    const int ixQtde = rps::Campo(&itens, FCtx.ixItemQTDADESERVNOTAITEM, "ixItemQTDADESERVNOTAITEM").index();
    PercorrerItensDeduzidos(somas.deducao, FDeduzirRessarcimentos, [&](const Decimal& x) {
      const Decimal quantidade = itens.field(ixQtde).asDecimal();
      if (quantidade <= Decimal()) {
        RelatarProblemaGeracaoRPS(
            Vdconsts::text("ZuliSRpsDsfQuantidade",
                           rps::Campo(&itens, FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asString()),
            true);
        return;
      }
      linha(
          up(rps::Campo(&itens, FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asString() +
             QStringLiteral(" - ") + rps::Campo(&itens, FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").asString() +
             u' ' + rps::Campo(&itens, FCtx.ixOBSSERVNOTAITEM, "ixOBSSERVNOTAITEM").asString()),
          quantidade.normalized().toString(), x.divide(quantidade, 2, Rounding::HalfAwayFromZero), x);
    });
  }
  if (lista.ChildElements().isEmpty())
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsDsfDescontoMaior", numero, serie), true);

  // The digest from the values written, never by reading the tree back.
  dsf::PartesAssinatura p{inscricao,
                          QStringLiteral("NF"),
                          QString::number(numero),
                          emissao.date(),
                          tributacao,
                          QStringLiteral("N"),
                          recolhimento,
                          valor,
                          codigoAtividade,
                          cpfCnpj};
  assinatura.SetText(dsf::CalcularHashSHA1(dsf::TextoAssinatura(p)));
}

void TZuliDPGerarArqRPSDSF::Executar() {
  IniciarExecucao();
  FPathArquivoGerado.clear();
  FTextoLote.clear();
  FQtdRps = 0;
  FTotal = Decimal();
  FUltimoMunicipio.clear();
  bool gerado = false;
  TnFraProgresso& progresso = ProgressoDoForm();
  try {
    if (!CarregarNotasEConfiguracao()) return;
    Dataset& notas = *FCtx.curCFGESCRITORIO;
    progresso.ConfigurarProgressoTotal(notas, QStringLiteral("Gerando XML"));
    progresso.MostrarSimples(FForm);
    notas.first();
    FCtx.FOcorreramErros = false;
    const Field& im = rps::Campo(&notas, FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB");
    if (im.isNull() || im.asString().trimmed().isEmpty()) {
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsDsfSemInscrMunic"));
      FCtx.FOcorreramErros = true;
    }
    FDeduzirRessarcimentos = rps::PegarDeduzirRessarcimentosEscrit(FCtx.FParCodigoEscrit);
    FSomarDescontos = rps::PegarSomarDescontosEscrit(FCtx.FParCodigoEscrit);
    FCtx.FAliquotaISSPadrao = rps::PegarAliquotaIssPadraoEscrit(FCtx.FParCodigoEscrit);

    // The prefixes are the layout's names: declared as it writes them, the schema location beside them.
    TnXMLDocument documento;
    XmlNode raiz = documento.CriarDocumento(QStringLiteral("ns1:ReqEnvioLoteRPS"));
    raiz.SetAttribute(QStringLiteral("xmlns:ns1"), dsf::kNsLote);
    raiz.SetAttribute(QStringLiteral("xmlns:tipos"), dsf::kNsTipos);
    raiz.SetAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
    raiz.SetAttribute(QStringLiteral("xsi:schemaLocation"), dsf::kNsLote + u' ' + dsf::kSchemaLocation);
    XmlNode cab = raiz.AddChild(QStringLiteral("Cabecalho"));
    XmlNode codCidade = cab.AddChild(QStringLiteral("CodCidade"));
    // The schema's CPFCNPJRemetente takes digits only: an office whose CNPJ has letters sends nothing.
    const QString remetente = rps::Campo(&notas, FCtx.ixINSCRFEDERAL, "ixINSCRFEDERAL").asString();
    if (Nutil::InscrFederalComLetras(remetente)) {
      MsgTree(TnTipoMensagem::ntMsgErro,
              Vdconsts::text("ZuliSRpsTxtEscritorioComLetras", Nutil::FormatarInscrFederal(remetente),
                             Nutil::MotivoCnpjAlfanumerico()));
      progresso.Ocultar();
      LiberarFontes();
      return;
    }
    FCpfCnpjRemetente = Esquerda(Nutil::InscrFederalCanonica(remetente), 14, u'0');
    cab.AddChild(QStringLiteral("CPFCNPJRemetente"), FCpfCnpjRemetente);
    cab.AddChild(QStringLiteral("RazaoSocialRemetente"),
                 dsf::RetirarAcentosEUpperCase(rps::Campo(&notas, FCtx.ixNOMEESTAB, "ixNOMEESTAB").asString()));
    cab.AddChild(QStringLiteral("transacao"), QStringLiteral("true"));
    XmlNode dtInicio = cab.AddChild(QStringLiteral("dtInicio"));
    XmlNode dtFim = cab.AddChild(QStringLiteral("dtFim"));
    XmlNode qtd = cab.AddChild(QStringLiteral("QtdRPS"), QStringLiteral("1"));
    XmlNode total = cab.AddChild(QStringLiteral("ValorTotalServicos"));
    cab.AddChild(QStringLiteral("ValorTotalDeducoes"), QStringLiteral("0.00"));
    cab.AddChild(QStringLiteral("Versao"), QStringLiteral("1"));
    cab.AddChild(QStringLiteral("MetodoEnvio"), QStringLiteral("WS"));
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
    FCodCidade = Esquerda(FUltimoMunicipio, 4, u'0');
    codCidade.SetText(FCodCidade);
    total.SetText(Dec2(FTotal));
    dtInicio.SetText(FInicio.date().toString(QStringLiteral("yyyy-MM-dd")));
    dtFim.SetText(FFim.date().toString(QStringLiteral("yyyy-MM-dd")));
    qtd.SetText(QString::number(FQtdRps));
    progresso.Ocultar();

    QString corpo = zuli::xml::TextoDoElemento(raiz);
    corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    corpo += QStringLiteral("\r\n");
    FTextoLote = corpo;

    if (FCtx.FOcorreramErros) {
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
    } else {
      // Accents are gone: what is left is single-byte text; anything else is refused, never replaced.
      const QByteArray bytes = toLatin1Strict(corpo);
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
      gerado = true;
    }
  } catch (...) {
    progresso.Ocultar();
    LiberarFontes();
    throw;
  }
  LiberarFontes();
  // A run that must not reach the municipality keeps the written batch.
  if (gerado && !FCtx.FIgnorarEnvio) GerarNFSE();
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
