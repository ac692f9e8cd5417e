#include "ZuliDPGerarArqRPSIpm.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse.h>
#include <platform/registry.h>
#include <platform/text.h>

#include <QDir>
#include <algorithm>

#include "ZuliCancelamentoClientes.h"
#include "ZuliNfseKitXml.h"
#include "ZuliXmlTipado.h"

using namespace platform;
namespace rps = zuli::rps;
namespace ipm = zuli::rps::ipm;
using C = zuli::rps::ContextoRps;

namespace {

constexpr int kAraquari = 4201307, kRioDoSul = 4214805, kSaoBentoSul = 4215802;

}  // namespace

// What the blocks of one invoice share.
struct TZuliDPGerarArqRPSIpm::Nota {
  bool temComplemento = false;
  QString codigo;
  Decimal aliquotaExcecao, retido, total;
  SomasItens somas;
};

TZuliDPGerarArqRPSIpm::Nota TZuliDPGerarArqRPSIpm::LerNota() {
  const qint64 numero = CampoDe(&C::ixNUMERONS).asInteger();
  Nota n;
  n.temComplemento = FCtx.curSERVICONOTACOMPLEM->Locate(QStringLiteral("SERIENS;NUMERONS"),
                                                        {CampoDe(&C::ixSERIENS).asString().trimmed(), numero}, 0);
  // Client checks: all of them, each its own warning.
  ChecarTomador();
  n.somas = SomarItens(FDeduzirRessarcimentos, FSomarDescontos);
  n.total = ValorDaNota(n.somas);
  FCtx.curSERVICONOTAITEM->first();
  if (CampoDe(&C::ixItemBASEISSRETIDO).asDecimal() > Decimal()) n.retido = CampoDe(&C::ixVALORISSRETIDO).asDecimal();
  QString servicoSemCodigo;
  n.codigo = ipm::NormalizarCodigoMunicipal(ProcurarCodigoMunicipal(servicoSemCodigo, n.aliquotaExcecao));
  if (CampoDe(&C::ixVALORBRUTO).asDecimal() <= Decimal())
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsGinfesValorZero", numero), true);
  if (n.codigo.isEmpty())
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsGinfesSemCodigoMunicipal", servicoSemCodigo), true);
  return n;
}

void TZuliDPGerarArqRPSIpm::AdicionarNfse(XmlNode lista) {
  const Nota n = LerNota();
  XmlNode nfse = lista.AddChild(QStringLiteral("nfse"));
  if (FMunicipio == kAraquari || FMunicipio == kSaoBentoSul)
    AdicionarFolhas(nfse.AddChild(QStringLiteral("rps")), ipm::kFolhasRps);
  XmlNode nf = nfse.AddChild(QStringLiteral("nf"));
  AdicionarFolhas(nf, {{"numero", &C::ixNUMERONS, rps::Inteiro}, {"valor_total", ipm::Dinheiro(n.total)}});
  AdicionarFolhas(nf, ipm::kFolhasValores);
  nf.AddChild(QStringLiteral("observacao"), CampoDe(&C::ixOBSERVNOTA).asString() + u' ' + FCtx.FParObservacao);
  AdicionarFolhas(nfse.AddChild(QStringLiteral("prestador")), ipm::kFolhasPrestador);
  AdicionarFolhas(nfse.AddChild(QStringLiteral("tomador")), ipm::kFolhasTomador);
  AdicionarItens(nfse.AddChild(QStringLiteral("itens")), n);
}

void TZuliDPGerarArqRPSIpm::AdicionarItens(XmlNode lst, const Nota& n) {
  // Without a complement nothing says the service is taxed elsewhere: "S", the layout's usual case.
  const bool fora = n.temComplemento && rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ixComplemNATUREZAOPERACAO,
                                                   "ixComplemNATUREZAOPERACAO")
                                                .asString()
                                                .trimmed() == QLatin1String("2");
  QString situacao = n.temComplemento ? CampoDe(&C::ixComplemSITUACAOTRIBUTARIAIPM).asString().trimmed() : QString();
  if (situacao.isEmpty()) situacao = CampoDe(&C::ixSITUACAOTRIBUTARIAIPM).asString().trimmed();
  const Decimal aliquota = AliquotaDaNota(n.aliquotaExcecao);
  const bool sistema5 = FCtx.FSistemaNFSe == 5;
  const auto linha = [&](bool umaLinha, const QString& local, const QString& quantidade, const Decimal& unitario,
                         const QString& descritivo, const Decimal& valor) {
    AdicionarFolhas(lst.AddChild(QStringLiteral("lista")),
                    {{"tributa_municipio_prestador", fora ? QStringLiteral("N") : QStringLiteral("S")},
                     {"codigo_local_prestacao_servico", local, !local.isNull()},
                     {"unidade_codigo", QStringLiteral("1"), sistema5},
                     {"unidade_quantidade", quantidade, sistema5},
                     {"unidade_valor_unitario", ipm::Dinheiro(unitario), sistema5},
                     {"codigo_item_lista_servico", ipm::CodigoItemLista(n.codigo, umaLinha)},
                     {"descritivo", descritivo},
                     {"aliquota_item_lista_servico", ipm::Dinheiro(aliquota)},
                     {"situacao_tributaria", situacao},
                     {"valor_tributavel", ipm::Dinheiro(valor)},
                     {"valor_deducao", FMunicipio == kRioDoSul ? QStringLiteral("0") : QString(),
                      FMunicipio == kRioDoSul || !umaLinha},
                     {"valor_issrf", ipm::Dinheiro(n.retido)}});
  };
  // The place of the item lines: the complement's, else the office's, even when the complement's is blank.
  const Field* prestacao = n.temComplemento ? &CampoDe(&C::ixComplemCODIGOFEDERAL) : nullptr;
  QString localItens = prestacao ? ipm::CodigoTom(*prestacao) : QString();
  if (localItens.trimmed().isEmpty()) localItens = ipm::CodigoTom(CampoDe(&C::ixServicoNotaCODIGOFEDERALESCRIT));
  PercorrerLinhas(
      n.total, n.somas,
      [&](const QString& padrao) {
        const Field* local = CodigoFederalPrestacao(n.temComplemento);
        linha(true, local ? ipm::CodigoTom(*local) : QString(), QStringLiteral("1"), n.total, padrao, n.total);
      },
      [&](const Decimal& quantidade, const QString& descricao, const Decimal& x) {
        if (sistema5) ChecarQuantidade(quantidade);
        linha(false, localItens, quantidade.normalized().toString().replace(u'.', u','), ValorUnitario(x, quantidade),
              descricao, x);
      });
  if (lst.ChildElements().isEmpty())
    AvisarErroDoLote(Vdconsts::text("ZuliSRpsDsfDescontoMaior", CampoDe(&C::ixNUMERONS).asInteger(),
                                    CampoDe(&C::ixSERIENS).asString().trimmed()));
}

QByteArray TZuliDPGerarArqRPSIpm::BytesDoArquivo(XmlNode n, ipm::TIpmRPS& r, QString& certificado) {
  // The file goes without the note's number: the client numbers it.
  XmlNode numero = n.FindChild(QStringLiteral("nf")).ChildElements().first();
  r.Numero = numero.Text();
  numero.SetText(QString());
  QByteArray bytes;
  if (FMunicipio == kRioDoSul) {
    numero.Remove();
    n.SetAttribute(QStringLiteral("id"), QStringLiteral("nota"));
    QString texto = zuli::xml::TextoDoElemento(n);
    // One certificate for the whole run.
    if (certificado.isEmpty()) certificado = TnUtilNFSE::PegarCertificado(FCtx.FParCodigoEscrit);
    TnUtilNFSE::AssinarTagXML(texto, QStringLiteral("nfse"), certificado,
                              QStringLiteral("TransformEnvelopedSignature;TransformC14N"));
    bytes = (zuli::nfse::kit::kDeclaracaoUtf8 + texto).toUtf8();
  } else {
    // The bytes say what the declaration says.
    const QString completo =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + zuli::xml::TextoDoElemento(n);
    const auto fora = std::find_if(completo.begin(), completo.end(), [](QChar c) { return c.unicode() > 0xFF; });
    if (fora != completo.end()) AvisarErroDoLote(Vdconsts::text("ZuliSRpsIpmForaLatin1", r.Numero, QString(*fora)));
    if (!FCtx.FOcorreramErros) bytes = toLatin1Strict(completo);
  }
  r.Arquivo = QDir(FCtx.FParPath)
                  .filePath(QStringLiteral("IPM_NF_%1-%2_ENVIO_%3.xml")
                                .arg(FCtx.FParSerieNF.trimmed(), r.Numero, Nutil::CarimboDeTempo()));
  return bytes;
}

QList<ipm::TIpmRPS> TZuliDPGerarArqRPSIpm::GerarLote(TnFraProgresso& progresso) {
  FCtx.curCFGESCRITORIO->first();
  FMunicipio = CampoDe(&C::ixCODIGORAISESCRIT).asInteger();
  CarregarDadosComplemento();
  TnXMLDocument documento;
  XmlNode lista = documento.CriarDocumento(QStringLiteral("ListaNfse"));
  PercorrerNotas(
      progresso,
      [&](const QString& serie, qint64 numero, bool) {
        AvisarErroDoLote(Vdconsts::text("ZuliSRpsDsfSemItens", numero, serie.trimmed()));
      },
      [&](const QString&, qint64, bool) { AdicionarNfse(lista); });
  progresso.Ocultar();
  const QList<XmlNode> notasXml = lista.ChildElements();
  for (const XmlNode& n : notasXml) FDocumentos << zuli::xml::TextoDoElemento(n);

  // Every text first: one that the file cannot carry stops them all.
  QList<QPair<QString, QByteArray>> arquivos;
  QList<ipm::TIpmRPS> escritos;
  QString certificado;
  if (!FCtx.FOcorreramErros)
    for (XmlNode n : notasXml) {
      escritos << ipm::TIpmRPS{};
      const QByteArray bytes = BytesDoArquivo(n, escritos.last(), certificado);
      arquivos << QPair{escritos.last().Arquivo, bytes};
    }
  if (LoteRecusado()) return {};
  // Every note's file written aside before any takes its name, and each said only then.
  GravarArquivosLote(arquivos);
  for (const ipm::TIpmRPS& r : escritos)
    MsgTree(TnTipoMensagem::ntMsgInformacao,
            Vdconsts::text("ZuliSRpsIpmArquivoGerado", r.Numero, FCtx.FParSerieNF.trimmed(), r.Arquivo));
  return escritos;
}

void TZuliDPGerarArqRPSIpm::Executar() {
  FDocumentos.clear();
  QList<ipm::TIpmRPS> escritos;
  // A run that must not reach the municipality hands nothing over.
  ExecutarLote(
      [&](TnFraProgresso& progresso) {
        escritos = GerarLote(progresso);
        return !escritos.isEmpty() && !FCtx.FIgnorarEnvio;
      },
      [&] { GerarNFSe(escritos); });
}

void TZuliDPGerarArqRPSIpm::GerarNFSe(const QList<ipm::TIpmRPS>& lista) {
  if (!zuli::cancelamento::SondaProcessoAtual()(QStringLiteral("ipmNFSeApp.exe"))) {
    // The files stay in the run's folder for a later hand-over.
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsIpmSemEletron"));
    return;
  }
  QList<QPair<QString, QString>> arquivos;
  for (const ipm::TIpmRPS& r : lista)
    arquivos << QPair{r.Arquivo, ipm::NomeNoCliente(FCtx.FParLote, FCtx.FParSerieNF, r.Numero)};
  const QStringList respostas = ipm::EntregarAoCliente(ipm::PastaCliente(FCtx.FParCodigoEscrit, true),
                                                       ipm::PastaCliente(FCtx.FParCodigoEscrit, false), arquivos);
  TnStringArray pendentes;
  for (qsizetype i = 0; i < lista.size(); ++i)
    if (!respostas[i].isEmpty())
      ProcessarRetornoRps(lista[i], respostas[i]);
    else
      pendentes << FCtx.FParSerieNF.trimmed() + u' ' + lista[i].Numero;
  {
    // The hand-over and the office's batch number stand together.
    TransactionGuard transacao;
    // A batch handed over again keeps the row of its first hand-over.
    if (!nDMConexao()
             .ExecuteQuery("SELECT 1 FROM LOTERPSPROTOCOLO WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?",
                           {FCtx.FParCodigoEscrit, FCtx.FParLote})
             .next())
      rps::GravarLoteRPSProtocolo(FCtx, QStringLiteral("sp"), FCtx.FParLote);
    rps::GravaLoteBanco(FCtx);
    transacao.commit();
  }
  if (!pendentes.isEmpty())
    MostrarMensagemNaTree(Vdconsts::text("ZuliSRpsIpmPendentes", static_cast<int>(pendentes.size())),
                          TnTipoMensagem::ntMsgAviso, &pendentes);
}

void TZuliDPGerarArqRPSIpm::ProcessarRetornoRps(const ipm::TIpmRPS& r, const QString& arquivo) {
  const QString serie = FCtx.FParSerieNF.trimmed();
  const ipm::Resposta resposta = ipm::LerResposta(Nutilarquivo::LerBytes(arquivo));
  if (!resposta.legivel) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsIpmRespostaIlegivel", serie, r.Numero));
  } else if (!resposta.numeroNfse.isEmpty()) {
    rps::AtualizarDadosServicoNotaComplem(FCtx, {{.codigoEscrit = QString::number(FCtx.FParCodigoEscrit),
                                                  .numeroRps = r.Numero,
                                                  .serieRps = serie,
                                                  .status = QStringLiteral("1"),
                                                  .codigoVerificacao = resposta.verificacao,
                                                  .dataEmissao = resposta.data,
                                                  .numeroNfse = resposta.numeroNfse}});
    MessageNode* no =
        MsgTree(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSRpsIpmNfseGerada", resposta.numeroNfse));
    MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("RPS \"%1 %2\"").arg(serie, r.Numero), no);
  } else {
    MsgTree(TnTipoMensagem::ntMsgInformacao, resposta.problema,
            MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsIpmRpsComProblemas", serie, r.Numero)));
  }
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsIpmConsulteArquivo", arquivo));
}

static const ClassRegistrar registro({
    .name = "TZuliDPGerarArqRPSIpm",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarArqRPSIpm>,
    .menus = {{.category = "00 Arquivos",
               .caption = "Gerar Arquivo RPS (Ipm)",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
    // Reached through "Gerar RPS NFSe", whose right it takes.
    .dono = "TZuliDPGerarArqRPSBase",
});
