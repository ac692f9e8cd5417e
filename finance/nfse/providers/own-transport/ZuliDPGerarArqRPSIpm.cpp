#include "ZuliDPGerarArqRPSIpm.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse.h>
#include <platform/registry.h>
#include <platform/text.h>

#include <algorithm>

#include "ZuliCancelamentoClientes.h"
#include "ZuliNfseKitXml.h"
#include "ZuliXmlTipado.h"

using namespace platform;
namespace rps = zuli::rps;
namespace ipm = zuli::rps::ipm;

constexpr int kAraquari = 4201307, kRioDoSul = 4214805, kSaoBentoSul = 4215802;

// What the blocks of one invoice share.
struct TZuliDPGerarArqRPSIpm::Nota {
  bool temComplemento = false;
  QString codigo;
  Decimal aliquotaExcecao, retido, total;
  SomasItens somas;
};

TZuliDPGerarArqRPSIpm::Nota TZuliDPGerarArqRPSIpm::LerNota() {
  Nota n;
  n.temComplemento = FCtx.curSERVICONOTACOMPLEM->Locate(
      QStringLiteral("SERIENS;NUMERONS"), {TextoFonte("ixSERIENS").trimmed(), Fonte("ixNUMERONS").asInteger()}, 0);
  // Client checks: all of them, each its own warning.
  ChecarTomador();
  n.somas = SomarItens(FDeduzirRessarcimentos, FSomarDescontos);
  n.total = ValorDaNota(n.somas);
  FCtx.curSERVICONOTAITEM->first();
  if (Fonte("ixItemBASEISSRETIDO").asDecimal() > Decimal()) n.retido = Fonte("ixVALORISSRETIDO").asDecimal();
  QString servicoSemCodigo;
  n.codigo = ipm::NormalizarCodigoMunicipal(ProcurarCodigoMunicipal(servicoSemCodigo, n.aliquotaExcecao));
  ChecarValorBruto();
  if (n.codigo.isEmpty())
    RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsGinfesSemCodigoMunicipal", servicoSemCodigo), true);
  return n;
}

void TZuliDPGerarArqRPSIpm::AdicionarNfse(XmlNode lista) {
  const Nota n = LerNota();
  XmlNode nfse = lista.AddChild(QStringLiteral("nfse"));
  if (FMunicipio == kAraquari || FMunicipio == kSaoBentoSul)
    EscreverColunas(nfse.AddChild(QStringLiteral("rps")), ipm::kColunasRps);
  XmlNode nf = nfse.AddChild(QStringLiteral("nf"));
  EscreverColunas(
      nf, {{"numero", QString::number(Fonte("ixNUMERONS").asInteger())}, {"valor_total", ipm::Dinheiro(n.total)}});
  EscreverColunas(nf, ipm::kColunasValores);
  nf.AddChild(QStringLiteral("observacao"), TextoFonte("ixOBSERVNOTA") + u' ' + FCtx.FParObservacao);
  EscreverColunas(nfse.AddChild(QStringLiteral("prestador")), ipm::kColunasPrestador);
  XmlNode tomador = nfse.AddChild(QStringLiteral("tomador"));
  EscreverColunas(tomador, ipm::kColunasTomador);
  tomador.AddChild(QStringLiteral("logradouro"),
                   TextoFonte("ixLOGRADCLIENTE") + u' ' + TextoFonte("ixENDERECOCLIENTE"));
  EscreverColunas(tomador, ipm::kColunasEndereco);
  AdicionarItens(nfse.AddChild(QStringLiteral("itens")), n);
}

void TZuliDPGerarArqRPSIpm::AdicionarItens(XmlNode lst, const Nota& n) {
  // Without a complement nothing says the service is taxed elsewhere: "S", the layout's usual case.
  const bool fora = n.temComplemento && rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ixComplemNATUREZAOPERACAO,
                                                   "ixComplemNATUREZAOPERACAO")
                                                .asString()
                                                .trimmed() == QLatin1String("2");
  QString situacao = n.temComplemento ? TextoFonte("ixComplemSITUACAOTRIBUTARIAIPM").trimmed() : QString();
  if (situacao.isEmpty()) situacao = TextoFonte("ixSITUACAOTRIBUTARIAIPM").trimmed();
  const Decimal aliquota = AliquotaDaNota(n.aliquotaExcecao);
  const bool sistema5 = FCtx.FSistemaNFSe == 5;
  const auto linha = [&](bool umaLinha, const QString& local, const QString& quantidade, const Decimal& unitario,
                         const QString& descritivo, const Decimal& valor) {
    XmlNode l = lst.AddChild(QStringLiteral("lista"));
    l.AddChild(QStringLiteral("tributa_municipio_prestador"), fora ? QStringLiteral("N") : QStringLiteral("S"));
    if (!local.isNull()) l.AddChild(QStringLiteral("codigo_local_prestacao_servico"), local);
    if (sistema5)
      EscreverColunas(l, {{"unidade_codigo", QStringLiteral("1")},
                          {"unidade_quantidade", quantidade},
                          {"unidade_valor_unitario", ipm::Dinheiro(unitario)}});
    EscreverColunas(l, {{"codigo_item_lista_servico", ipm::CodigoItemLista(n.codigo, umaLinha)},
                        {"descritivo", descritivo},
                        {"aliquota_item_lista_servico", ipm::Dinheiro(aliquota)},
                        {"situacao_tributaria", situacao},
                        {"valor_tributavel", ipm::Dinheiro(valor)}});
    if (FMunicipio == kRioDoSul || !umaLinha)
      l.AddChild(QStringLiteral("valor_deducao"), FMunicipio == kRioDoSul ? QStringLiteral("0") : QString());
    l.AddChild(QStringLiteral("valor_issrf"), ipm::Dinheiro(n.retido));
  };
  // The place of the item lines: the complement's, else the office's, even when the complement's is blank.
  const Field* prestacao = n.temComplemento ? &Fonte("ixComplemCODIGOFEDERAL") : nullptr;
  const Field& escritorio = Fonte("ixServicoNotaCODIGOFEDERALESCRIT");
  QString localItens = prestacao ? ipm::CodigoTom(*prestacao) : QString();
  if (localItens.trimmed().isEmpty()) localItens = ipm::CodigoTom(escritorio);
  PercorrerLinhas(
      n.total, n.somas,
      [&](const QString& padrao) {
        // The one line's place: none when neither has a code.
        const Field* local = prestacao && !prestacao->isNull() ? prestacao
                             : escritorio.isNull()             ? nullptr
                                                               : &escritorio;
        linha(true, local ? ipm::CodigoTom(*local) : QString(), QStringLiteral("1"), n.total, padrao, n.total);
      },
      [&](const Decimal& quantidade, const QString& descricao, const Decimal& x) {
        // The unit value divides by the real quantity, which must be above zero.
        if (sistema5 && quantidade <= Decimal()) RelatarQuantidadeInvalida();
        linha(false, localItens, quantidade.normalized().toString().replace(u'.', u','),
              quantidade > Decimal() ? x.divide(quantidade, 2, Rounding::HalfAwayFromZero) : Decimal(), descricao, x);
      });
  if (!lst.ChildElements().isEmpty()) return;
  AvisarErroDoLote(
      Vdconsts::text("ZuliSRpsDsfDescontoMaior", Fonte("ixNUMERONS").asInteger(), TextoFonte("ixSERIENS").trimmed()));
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
  FMunicipio = Fonte("ixCODIGORAISESCRIT").asInteger();
  CarregarDadosComplemento();
  TnXMLDocument documento;
  XmlNode lista = documento.CriarDocumento(QStringLiteral("ListaNfse"));
  PercorrerNotas(
      progresso, [&](const QString& serie, qint64 numero, bool) { AvisarNotaSemItens(serie.trimmed(), numero); },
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
  if (LoteComErros()) return {};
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
