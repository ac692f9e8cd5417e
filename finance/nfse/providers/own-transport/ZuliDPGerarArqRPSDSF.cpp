#include "ZuliDPGerarArqRPSDSF.h"

#include <platform/clock.h>
#include <platform/error.h>
#include <platform/inscricao.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse.h>
#include <platform/registry.h>
#include <platform/text.h>

#include <QDir>

#include "ZuliCancelamentoClientes.h"
#include "ZuliXmlTipado.h"

using namespace platform;
namespace rps = zuli::rps;
namespace dsf = zuli::rps::dsf;

using dsf::Dec2;
using dsf::Maiusculas;
using dsf::Zeros;

void TZuliDPGerarArqRPSDSF::AdicionarRps(XmlNode lote, bool temComplemento) {
  const qint64 numero = Fonte("ixNUMERONS").asInteger();
  // Without a complement the RPS has no taxation: the digest and the schema both need it.
  if (!temComplemento) RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfSemComplemento"), true);
  const QDateTime emissao = Fonte("ixDATAEMISSAONS").asDateTime();
  // Bonuses and discounts (D), reimbursements deducted (R), discounts added (S).
  const SomasItens somas = SomarItens(FDeduzirRessarcimentos, FSomarDescontos);
  const Decimal valor = ValorDaNota(somas);
  // The header counts the RPS sent, not those left out.
  FTotais.Somar(emissao, valor);

  XmlNode rpsNo = lote.AddChild(QStringLiteral("RPS"));
  rpsNo.SetAttribute(QStringLiteral("Id"), QStringLiteral("rps:%1").arg(FTotais.qtd));
  XmlNode assinatura = rpsNo.AddChild(QStringLiteral("Assinatura"));
  const QString inscricao = Nutil::SoDigitos(TextoFonte("ixINSCRMUNICESTAB"));
  EscreverColunas(rpsNo, {{"InscricaoMunicipalPrestador", inscricao},
                          {"RazaoSocialPrestador", {}, "ixNOMEESTAB", Maiusculas<>},
                          {"TipoRPS", "RPS"},
                          {"SerieRPS", "NF"},
                          {"NumeroRPS", QString::number(numero)},
                          {"DataEmissaoRPS", emissao.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))},
                          {"SituacaoRPS", "N"},
                          {"SerieRPSSubstituido"},
                          {"NumeroRPSSubstituido", "0"},
                          {"NumeroNFSeSubstituida", "0"},
                          {"DataEmissaoNFSeSubstituida", "1900-01-01"},
                          {"SeriePrestacao", "99"}});
  const QString cpfCnpj = AdicionarTomador(rpsNo);
  dsf::PartesAssinatura p{
      inscricao, QStringLiteral("NF"), QString::number(numero), emissao.date(), {}, QStringLiteral("N"), {}, valor, {},
      cpfCnpj};
  AdicionarPrestacao(rpsNo, temComplemento, p);
  EscreverColunas(rpsNo, dsf::ColunasImpostos());
  rpsNo.FindChild(QStringLiteral("DescricaoRPS"))
      .SetText(Maiusculas(TextoFonte("ixOBSERVNOTA") + u' ' + FCtx.FParObservacao));
  if (!AdicionarItens(rpsNo, valor, somas))
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsDsfDescontoMaior", numero, TextoFonte("ixSERIENS")), true);
  // The digest from the values written, never by reading the tree back.
  assinatura.SetText(dsf::CalcularHashSHA1(dsf::TextoAssinatura(p)));
}

QString TZuliDPGerarArqRPSDSF::AdicionarTomador(XmlNode rpsNo) {
  // The client's place: its person's when the person has a state.
  const Field& ufPessoa = Fonte("ixServicoNotaSIGLAESTADOPESSOA");
  const bool daPessoa = !ufPessoa.isNull();
  const QString uf = daPessoa ? ufPessoa.asString() : TextoFonte("ixSIGLAESTADO");
  const QString munic = TextoFonte(daPessoa ? "ixServicoNotaCODIGOMUNICPESSOA" : "ixServicoNotaCODIGOMUNICCLIENTE");
  const bool mesmoMunicipio = uf.trimmed() == TextoFonte("ixSIGLAESTADOESCRIT").trimmed() &&
                              munic.trimmed() == TextoFonte("ixServicoNotaCODIGOMUNICESCRIT").trimmed();
  const QString cpfCnpj = Nutil::LimparStrToAlphaNumeric(TextoFonte("ixTOMADOR_DOC"));
  QString tipoBairro, nomeBairro;
  dsf::ExtrairTipoBairroENomeBairro(Maiusculas(TextoFonte("ixBAIRROENDERCLIENTE").left(50)), tipoBairro, nomeBairro);
  const auto siafi = dsf::ExtrairCodigoSIAFI(TextoFonte("ixServicoNotaCODIGOFEDERALCLIENTE"));
  if (!siafi) RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsDsfCidadeTomador"), true);
  EscreverColunas(
      rpsNo, {{"InscricaoMunicipalTomador",
               mesmoMunicipio ? Zeros(Nutil::SoDigitos(TextoFonte("ixINSCRMUNIC")), 7) : QStringLiteral("0000000")},
              {"CPFCNPJTomador", cpfCnpj},
              {"RazaoSocialTomador", {}, "ixTOMADOR_RAZAO", Maiusculas<120>},
              {"TipoLogradouroTomador", rps::PegarTipoLogradouro(Maiusculas(TextoFonte("ixLOGRADCLIENTE").left(10)))},
              {"LogradouroTomador", {}, "ixENDERECOCLIENTE", Maiusculas<50>},
              {"NumeroEnderecoTomador", {}, "ixNUMENDERCLIENTE"},
              {"TipoBairroTomador", tipoBairro},
              {"BairroTomador", nomeBairro},
              {"CidadeTomador", siafi ? QString::number(*siafi) : QString()},
              {"CidadeTomadorDescricao", {}, "ixNOMEMUNIC", Maiusculas<50>},
              {"CEPTomador", {}, "ixCEPENDERCLIENTE", dsf::Alfanumerico},
              {"EmailTomador", {}, "ixEMAILCLIENTE"}});
  return cpfCnpj;
}

void TZuliDPGerarArqRPSDSF::AdicionarPrestacao(XmlNode rpsNo, bool temComplemento, dsf::PartesAssinatura& p) {
  if (temComplemento) {
    p.codigoAtividade = Nutil::SoDigitos(TextoFonte("ixComplemCODIGOCNAESERVICO")).leftJustified(9, u'0', false);
    rpsNo.AddChild(QStringLiteral("CodigoAtividade"), p.codigoAtividade);
  }
  rpsNo.AddChild(QStringLiteral("AliquotaAtividade"), dsf::AliquotaAtividade(AliquotaDaNota(Decimal())));
  p.tipoRecolhimento = Fonte("ixVALORISSRETIDO").asDecimal() > Decimal() ? QStringLiteral("R") : QStringLiteral("A");
  rpsNo.AddChild(QStringLiteral("TipoRecolhimento"), p.tipoRecolhimento);
  // The place of the service: the complement's when it names one, else the office's.
  const bool doComplemento = temComplemento && !Fonte("ixComplemCODIGOFEDERAL").isNull();
  const Field& federal = Fonte(doComplemento ? "ixComplemCODIGOFEDERAL" : "ixServicoNotaCODIGOFEDERALESCRIT");
  const std::optional<qint64> siafi = federal.isNull() ? std::nullopt : dsf::ExtrairCodigoSIAFI(federal.asString());
  if (siafi) {
    FTotais.codCidade = Zeros(QString::number(*siafi), 4);
    rpsNo.AddChild(QStringLiteral("MunicipioPrestacao"), QString::number(*siafi));
  } else {
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsDsfSemCodigoFederal"), true);
  }
  rpsNo.AddChild(QStringLiteral("MunicipioPrestacaoDescricao"),
                 Maiusculas(TextoFonte(doComplemento ? "ixComplemNOMEMUNIC" : "ixNOMEMUNICESCRIT")));
  if (!temComplemento) return;
  const Field& natureza =
      rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO");
  rpsNo.AddChild(QStringLiteral("Operacao"), dsf::PegarOperacao(static_cast<int>(natureza.asInteger())));
  p.tributacao = dsf::PegarTributacao(static_cast<int>(Fonte("ixComplemSITUACAOTRIBUTARIAIPM").asInteger()));
  rpsNo.AddChild(QStringLiteral("Tributacao"), p.tributacao);
}

bool TZuliDPGerarArqRPSDSF::AdicionarItens(XmlNode rpsNo, const Decimal& valor, const SomasItens& somas) {
  // One line for the default text, else the items that consume D front to back.
  XmlNode lista = rpsNo.AddChild(QStringLiteral("Itens"));
  const auto linha = [&](const QString& descricao, const QString& quantidade, const Decimal& unitario,
                         const Decimal& total) {
    EscreverColunas(lista.AddChild(QStringLiteral("Item")), {{"DiscriminacaoServico", Maiusculas(descricao)},
                                                             {"Quantidade", quantidade},
                                                             {"ValorUnitario", Dec2(unitario)},
                                                             {"ValorTotal", Dec2(total)}});
  };
  PercorrerLinhas(
      valor, somas, [&](const QString& padrao) { linha(padrao, QStringLiteral("1"), valor, valor); },
      [&](const Decimal& quantidade, const QString& descricao, const Decimal& x) {
        if (quantidade <= Decimal()) return RelatarQuantidadeInvalida();
        linha(descricao, quantidade.normalized().toString(), x.divide(quantidade, 2, Rounding::HalfAwayFromZero), x);
      });
  return !lista.ChildElements().isEmpty();
}

bool TZuliDPGerarArqRPSDSF::GerarLote(TnFraProgresso& progresso) {
  FCtx.curCFGESCRITORIO->first();
  if (TextoFonte("ixINSCRMUNICESTAB").trimmed().isEmpty()) AvisarErroDoLote(Vdconsts::text("ZuliSRpsDsfSemInscrMunic"));
  // The schema's CPFCNPJRemetente takes digits only: an office whose CNPJ has letters sends nothing.
  const QString remetente = TextoFonte("ixINSCRFEDERAL");
  if (Nutil::InscrFederalComLetras(remetente)) {
    MsgTree(TnTipoMensagem::ntMsgErro,
            Vdconsts::text("ZuliSRpsTxtEscritorioComLetras", Nutil::FormatarInscrFederal(remetente),
                           Nutil::MotivoCnpjAlfanumerico()));
    return false;
  }
  FCpfCnpjRemetente = Zeros(Nutil::InscrFederalCanonica(remetente), 14);
  TnXMLDocument documento;
  XmlNode lote = dsf::MontarLote(documento, FCpfCnpjRemetente, Maiusculas(TextoFonte("ixNOMEESTAB")));
  CarregarDadosComplemento();
  PercorrerNotas(
      progresso, [&](const QString& serie, qint64 numero, bool) { AvisarNotaSemItens(serie, numero); },
      [&](const QString&, qint64, bool complemento) {
        // The schema's CPFCNPJTomador takes digits only: a client whose CNPJ has
        // letters stays out of the lot, named, and the rest is sent.
        if (const QString recusa = rps::RecusaTomadorComLetras(FCtx); !recusa.isEmpty()) {
          MsgTree(TnTipoMensagem::ntMsgErro, recusa);
          return;
        }
        ChecarTomador();
        ChecarValorBruto();
        AdicionarRps(lote, complemento);
      });
  // Nothing left to send.
  if (FTotais.qtd == 0) FCtx.FOcorreramErros = true;
  dsf::FecharCabecalho(documento.DocumentElement(), FTotais);
  progresso.Ocultar();
  FTextoLote = dsf::TextoDoLote(documento.DocumentElement());
  if (LoteComErros()) return false;
  GravarLote();
  return true;
}

void TZuliDPGerarArqRPSDSF::GravarLote() {
  // Accents are gone: what is left is single-byte text; anything else is refused, never replaced.
  const QByteArray bytes = toLatin1Strict(FTextoLote);
  const QString pasta = dsf::PastaGeradas();
  if (!QDir().mkpath(pasta)) throw Error(Vdconsts::text("ZuliSRpsDsfPastaNaoCriada", pasta));
  const QString nome = FCpfCnpjRemetente + u'_' + QString::number(FCtx.FParLote) + QStringLiteral(".xml");
  const QStringList destinos{QDir(pasta).filePath(nome), QDir(FCtx.FParPath).filePath(nome)};
  // The two copies stand together: neither takes its name before both are written.
  GravarArquivosLote({{destinos[0], bytes}, {destinos[1], bytes}});
  // Both copies named: the one the transport reads and the one in the folder the user chose.
  for (const QString& destino : destinos)
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", destino));
}

void TZuliDPGerarArqRPSDSF::Executar() {
  FTextoLote.clear();
  FTotais = {};
  // A run that must not reach the municipality keeps the written batch.
  ExecutarLote([this](TnFraProgresso& progresso) { return GerarLote(progresso); },
               [this] {
                 if (!FCtx.FIgnorarEnvio) GerarNFSE();
               });
}

void TZuliDPGerarArqRPSDSF::GerarNFSE() {
  namespace canc = zuli::cancelamento;
  const auto* f = zuli::nfse::RegistroNfse::Buscar<canc::FabricaTransporteDSF>(QLatin1String(canc::NomeTransporteDSF));
  std::unique_ptr<canc::TnTransporteNfseDSF> componente = f ? (*f)() : nullptr;
  if (!componente) {
    // The batch stays written for a later send.
    MsgTree(TnTipoMensagem::ntMsgErro,
            Vdconsts::text("ZuliSRpsDsfSemTransporte", QLatin1String(canc::NomeTransporteDSF)));
    return;
  }
  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
  if (!cfg) throw Error(Vdconsts::text("ZuliSRpsObjSemCfgNfse", FCtx.FParCodigoEscrit));
  const QString certificado = GetCoDSAssinadorInstancia().EscolherCertificado(FCtx.FParCodigoEscrit);
  if (certificado.trimmed().isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesSemCertificado"));
    return;
  }
  const QString resposta =
      dsf::Enviar(*componente, {cfg->tipoAmbiente, cfg->ExtrairURLDaCfgNfse(QStringLiteral("URLAmbiente"), true),
                                FCpfCnpjRemetente, FTotais.codCidade, certificado, QString::number(FCtx.FParLote)});
  if (resposta.trimmed().isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsDsfErroDesconhecido"));
    return;
  }
  // Kept before it is read: an accepted batch must leave its evidence.
  const QString arquivo =
      QDir(FCtx.FParPath)
          .filePath(QStringLiteral("DSF_RETORNO_ENVIO_%1-%2.xml").arg(FCtx.FParLote).arg(Nutil::CarimboDeTempo()));
  TnUtilNFSE::SalvarArquivoComoUTF8(resposta, arquivo);
  const dsf::RespostaEnvio r = dsf::LerRespostaEnvio(resposta);
  if (r.situacao == dsf::RespostaEnvio::Ilegivel)
    return void(MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsDsfRespostaIlegivel", arquivo)));
  if (r.situacao == dsf::RespostaEnvio::Recusado)
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsDsfComProblemas"));
  const bool gravado = r.situacao == dsf::RespostaEnvio::Aceito && GravarProtocoloELote(r.protocolo);
  if (gravado)
    MsgTree(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSRpsDsfEnviado", FCtx.FParLote, r.protocolo));
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsDsfConsulteRetorno", arquivo));
  if (gravado) ChamarConsultaLote(certificado);
}

TZuliGerarArqRPS::ConsultaRps TZuliDPGerarArqRPSDSF::ConsultaPorRps(const rps::EnvioEmCurso& envio) {
  return dsf::ConsultaPorRps(envio, FCtx.FParPath);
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
