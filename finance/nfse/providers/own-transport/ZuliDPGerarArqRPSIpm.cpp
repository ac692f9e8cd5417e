#include "ZuliDPGerarArqRPSIpm.h"

#include <platform/arquivo_seguro.h>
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

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "ZuliCancelamentoClientes.h"
#include "ZuliXmlTipado.h"

using namespace platform;
namespace rps = zuli::rps;
namespace ipm = zuli::rps::ipm;

namespace zuli::rps::ipm {

QString Dinheiro(const Decimal& valor) { return IntFormatFloat(valor, 2).replace(u'.', u','); }

QString NormalizarCodigoMunicipal(const QString& codigo) {
  const QString c = codigo.trimmed();
  if (c.contains(u'.')) return c;
  switch (c.size()) {
    case 2:
      return c.left(1) + QStringLiteral(".0") + c.mid(1);
    case 3:
      return c.left(1) + u'.' + c.mid(1);
    case 4:
      return c.left(2) + u'.' + c.mid(2);
    default:
      return c;
  }
}

QString CodigoItemLista(const QString& codigo, bool umaLinha) {
  QString c = codigo;
  const qsizetype ponto = c.indexOf(u'.');
  if (ponto >= 0) c.remove(ponto, 1);
  c = c.trimmed();
  if (umaLinha) return c.rightJustified(4, u'0');
  return c.size() < 4 ? u'0' + c : c;
}

QString ExtrairXmlRelevante(const QString& texto) {
  const qsizetype i = texto.indexOf(QStringLiteral("<codigo_html>"));
  // Without the page part the answer is read whole.
  return i < 0 ? texto : texto.left(i) + QStringLiteral("</retorno>");
}

}  // namespace zuli::rps::ipm

namespace {

constexpr int kAraquari = 4201307, kRioDoSul = 4214805, kSaoBentoSul = 4215802;

QString PastaCliente(int codigoEscrit, const char* chave, const char* padrao) {
  // A relative folder is the client's place under the program's folder, where it is installed.
  QString v = TnUtilNFSE::VarNfse(QLatin1String(chave), codigoEscrit).trimmed();
  if (v.isEmpty()) v = QLatin1String(padrao);
  return QDir::isRelativePath(v) ? Nutilarquivo::JuntarCaminho(QCoreApplication::applicationDirPath(), v) : v;
}

}  // namespace

QString TZuliDPGerarArqRPSIpm::PastaEntrada() const {
  return PastaCliente(FCtx.FParCodigoEscrit, "PastaEntradaIPM", "NFSe/IPM/eletron/entrada");
}

QString TZuliDPGerarArqRPSIpm::PastaRetorno() const {
  return PastaCliente(FCtx.FParCodigoEscrit, "PastaRetornoIPM", "NFSe/IPM/eletron/retorno");
}

void TZuliDPGerarArqRPSIpm::AdicionarNfse(XmlNode lista) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  Dataset& complem = *FCtx.curSERVICONOTACOMPLEM;
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(nota, ix, cache); };
  const auto texto = [&](int ix, const char* cache) { return campo(ix, cache).asString(); };
  const auto problema = [&](const QString& t) { RelatarProblemaGeracaoRPS(t, true); };
  const QString serie = texto(FCtx.ixSERIENS, "ixSERIENS").trimmed();
  const qint64 numero = campo(FCtx.ixNUMERONS, "ixNUMERONS").asInteger();
  const bool temComplemento = complem.Locate(QStringLiteral("SERIENS;NUMERONS"), {serie, numero}, 0);

  // Client checks: all of them, each its own warning.
  ChecarTomador();
  // The note's values.
  const SomasItens somas = SomarItens(FDeduzirRessarcimentos, FSomarDescontos);
  const Decimal bruto = campo(FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal();
  const Decimal total = ValorDaNota(somas);
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  itens.first();
  const auto valorItem = [&](int ix, const char* cache) { return rps::Campo(&itens, ix, cache).asDecimal(); };
  const Decimal retido = valorItem(FCtx.ixItemBASEISSRETIDO, "ixItemBASEISSRETIDO") > Decimal()
                             ? valorItem(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO")
                             : Decimal();
  QString servicoSemCodigo;
  Decimal aliquotaExcecao;
  const QString codigo = ipm::NormalizarCodigoMunicipal(ProcurarCodigoMunicipal(servicoSemCodigo, aliquotaExcecao));
  if (bruto <= Decimal()) problema(Vdconsts::text("ZuliSRpsGinfesValorZero", numero));
  if (codigo.isEmpty()) problema(Vdconsts::text("ZuliSRpsGinfesSemCodigoMunicipal", servicoSemCodigo));

  XmlNode nfse = lista.AddChild(QStringLiteral("nfse"));
  if (FEhAraquariSC || FEhSaoBentoSulSC)
    AdicionarElementos(
        nfse.AddChild(QStringLiteral("rps")),
        {{"nro_recibo_provisorio", QString::number(numero)},
         {"serie_recibo_provisorio", texto(FCtx.ixServicoNotaSERIERPS, "ixServicoNotaSERIERPS").trimmed()},
         {"data_emissao_recibo_provisorio",
          campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"))},
         {"hora_emissao_recibo_provisorio", QStringLiteral("00:00:01")}});
  const auto dinheiro = [&](int ix, const char* cache) { return ipm::Dinheiro(valorItem(ix, cache)); };
  AdicionarElementos(nfse.AddChild(QStringLiteral("nf")),
                     {{"numero", QString::number(numero)},
                      {"valor_total", ipm::Dinheiro(total)},
                      {"valor_desconto", ipm::Dinheiro(Decimal())},
                      {"valor_ir", dinheiro(FCtx.ixVALORIRRF, "ixVALORIRRF")},
                      {"valor_inss", dinheiro(FCtx.ixVALORINSS, "ixVALORINSS")},
                      {"valor_contribuicao_social", dinheiro(FCtx.ixVALORCSLL, "ixVALORCSLL")},
                      {"valor_rps", QStringLiteral("0")},
                      {"valor_pis", dinheiro(FCtx.ixVALORPIS, "ixVALORPIS")},
                      {"valor_cofins", dinheiro(FCtx.ixVALORCOFINS, "ixVALORCOFINS")},
                      {"observacao", texto(FCtx.ixOBSERVNOTA, "ixOBSERVNOTA") + u' ' + FCtx.FParObservacao}});
  AdicionarElementos(nfse.AddChild(QStringLiteral("prestador")),
                     {{"cpfcnpj", Nutil::LimparStrToAlphaNumeric(texto(FCtx.ixINSCRFEDERAL, "ixINSCRFEDERAL"))},
                      {"cidade", rps::ExtraiCodigoTOM(texto(FCtx.ixServicoNotaCODIGOFEDERALESCRIT,
                                                            "ixServicoNotaCODIGOFEDERALESCRIT"))}});
  AdicionarTomador(nfse.AddChild(QStringLiteral("tomador")));
  AdicionarItens(nfse.AddChild(QStringLiteral("itens")), temComplemento, codigo, aliquotaExcecao, retido, total, somas);
}

void TZuliDPGerarArqRPSIpm::AdicionarTomador(XmlNode tomador) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const auto texto = [&](int ix, const char* cache) { return rps::Campo(nota, ix, cache).asString(); };
  AdicionarElementos(
      tomador, {{"tipo", rps::Campo(nota, FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2 ? QStringLiteral("J")
                                                                                            : QStringLiteral("F")},
                {"cpfcnpj", Nutil::LimparStrToAlphaNumeric(texto(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC"))},
                {"ie", texto(FCtx.ixINSCRESTADTOMADOR, "ixINSCRESTADTOMADOR")},
                {"nome_razao_social", texto(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO")},
                {"sobrenome_nome_fantasia", QString()},
                {"logradouro", texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE") + u' ' +
                                   texto(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE")},
                {"email", texto(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE")},
                {"numero_residencia", texto(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE")},
                {"complemento", texto(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE")},
                {"ponto_referencia", QString()},
                {"bairro", texto(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE")},
                {"cidade", rps::ExtraiCodigoTOM(
                               texto(FCtx.ixServicoNotaCODIGOFEDERALCLIENTE, "ixServicoNotaCODIGOFEDERALCLIENTE"))},
                {"cep", Nutil::LimparStrToAlphaNumeric(texto(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE"))},
                {"ddd_fone_comercial", texto(FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE")},
                {"fone_comercial", texto(FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE")},
                {"ddd_fone_residencial", texto(FCtx.ixDDDFONEPESSOA, "ixDDDFONEPESSOA")},
                {"fone_residencial", texto(FCtx.ixNUMEROFONEPESSOA, "ixNUMEROFONEPESSOA")},
                {"ddd_fax", texto(FCtx.ixDDDFAXCLIENTE, "ixDDDFAXCLIENTE")},
                {"fone_fax", texto(FCtx.ixNUMEROFAXCLIENTE, "ixNUMEROFAXCLIENTE")}});
}

void TZuliDPGerarArqRPSIpm::AdicionarItens(XmlNode lst, bool temComplemento, const QString& codigo,
                                           const Decimal& aliquotaExcecao, const Decimal& retido, const Decimal& total,
                                           const SomasItens& somas) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const auto compl_ = [&](int ix, const char* cache) -> const Field& {
    return rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), ix, cache);
  };
  // Without a complement nothing says the service is taxed elsewhere: "S", the layout's usual case.
  const QString tributa =
      temComplemento && compl_(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO").asString().trimmed() ==
                            QLatin1String("2")
          ? QStringLiteral("N")
          : QStringLiteral("S");
  const Field* federalPrestacao =
      temComplemento ? &compl_(FCtx.ixComplemCODIGOFEDERAL, "ixComplemCODIGOFEDERAL") : nullptr;
  const Field& federalEscrit =
      rps::Campo(nota, FCtx.ixServicoNotaCODIGOFEDERALESCRIT, "ixServicoNotaCODIGOFEDERALESCRIT");
  QString situacao =
      temComplemento
          ? compl_(FCtx.ixComplemSITUACAOTRIBUTARIAIPM, "ixComplemSITUACAOTRIBUTARIAIPM").asString().trimmed()
          : QString();
  if (situacao.isEmpty())
    situacao = rps::Campo(nota, FCtx.ixSITUACAOTRIBUTARIAIPM, "ixSITUACAOTRIBUTARIAIPM").asString().trimmed();
  const Decimal aliquota = AliquotaDaNota(aliquotaExcecao);
  const bool sistema5 = FCtx.FSistemaNFSe == 5;
  const auto linha = [&](bool umaLinha, const QString& local, const QString& quantidade, const Decimal& unitario,
                         const QString& descritivo, const Decimal& valor) {
    XmlNode l = lst.AddChild(QStringLiteral("lista"));
    l.AddChild(QStringLiteral("tributa_municipio_prestador"), tributa);
    if (!local.isNull()) l.AddChild(QStringLiteral("codigo_local_prestacao_servico"), local);
    if (sistema5)
      AdicionarElementos(l, {{"unidade_codigo", QStringLiteral("1")},
                             {"unidade_quantidade", quantidade},
                             {"unidade_valor_unitario", ipm::Dinheiro(unitario)}});
    AdicionarElementos(l, {{"codigo_item_lista_servico", ipm::CodigoItemLista(codigo, umaLinha)},
                           {"descritivo", descritivo},
                           {"aliquota_item_lista_servico", ipm::Dinheiro(aliquota)},
                           {"situacao_tributaria", situacao},
                           {"valor_tributavel", ipm::Dinheiro(valor)}});
    if (FEhRioDoSulSC || !umaLinha)
      l.AddChild(QStringLiteral("valor_deducao"), FEhRioDoSulSC ? QStringLiteral("0") : QString());
    l.AddChild(QStringLiteral("valor_issrf"), ipm::Dinheiro(retido));
  };
  // The place of the item lines: the complement's, else the office's.
  QString localItens = federalPrestacao ? rps::ExtraiCodigoTOM(federalPrestacao->asString()) : QString();
  if (localItens.trimmed().isEmpty()) localItens = rps::ExtraiCodigoTOM(federalEscrit.asString());
  PercorrerLinhas(
      total, somas,
      [&](const QString& padrao) {
        QString local;
        if (federalPrestacao && !federalPrestacao->isNull())
          local = rps::ExtraiCodigoTOM(federalPrestacao->asString());
        else if (!federalEscrit.isNull())
          local = rps::ExtraiCodigoTOM(federalEscrit.asString());
        linha(true, local, QStringLiteral("1"), total, padrao, total);
      },
      [&](const Decimal& quantidade, const QString& descricao, const Decimal& x) {
        // The unit value divides by the real quantity, which must be above zero.
        if (sistema5 && quantidade <= Decimal())
          RelatarProblemaGeracaoRPS(
              Vdconsts::text("ZuliSRpsDsfQuantidade", rps::Campo(FCtx.curSERVICONOTAITEM.get(),
                                                                 FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT")
                                                          .asString()),
              true);
        linha(false, localItens, quantidade.normalized().toString().replace(u'.', u','),
              quantidade > Decimal() ? x.divide(quantidade, 2, Rounding::HalfAwayFromZero) : Decimal(), descricao, x);
      });
  if (lst.ChildElements().isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso,
            Vdconsts::text("ZuliSRpsDsfDescontoMaior", rps::Campo(nota, FCtx.ixNUMERONS, "ixNUMERONS").asInteger(),
                           rps::Campo(nota, FCtx.ixSERIENS, "ixSERIENS").asString().trimmed()));
    FCtx.FOcorreramErros = true;
  }
}

QByteArray TZuliDPGerarArqRPSIpm::BytesDoArquivo(XmlNode n, ipm::TIpmRPS& r, QString& certificado) {
  // The file goes without the note's number: the client numbers it.
  XmlNode numero = n.FindChild(QStringLiteral("nf")).ChildElements().first();
  r.Numero = numero.Text();
  numero.SetText(QString());
  if (FEhRioDoSulSC) {
    numero.Remove();
    n.SetAttribute(QStringLiteral("id"), QStringLiteral("nota"));
  }
  QString texto = zuli::xml::TextoDoElemento(n);
  QByteArray bytes;
  if (FEhRioDoSulSC) {
    // One certificate for the whole run.
    if (certificado.isEmpty()) certificado = TnUtilNFSE::PegarCertificado(FCtx.FParCodigoEscrit);
    TnUtilNFSE::AssinarTagXML(texto, QStringLiteral("nfse"), certificado,
                              QStringLiteral("TransformEnvelopedSignature;TransformC14N"));
    bytes = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + texto).toUtf8();
  } else {
    // The bytes say what the declaration says.
    const QString completo = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + texto;
    for (const QChar c : completo)
      if (c.unicode() > 0xFF) {
        MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsIpmForaLatin1", r.Numero, QString(c)));
        FCtx.FOcorreramErros = true;
        break;
      }
    if (!FCtx.FOcorreramErros) bytes = toLatin1Strict(completo);
  }
  r.Arquivo = QDir(FCtx.FParPath)
                  .filePath(QStringLiteral("IPM_NF_%1-%2_ENVIO_%3.xml")
                                .arg(FCtx.FParSerieNF.trimmed(), r.Numero, Nutil::CarimboDeTempo()));
  return bytes;
}

QList<ipm::TIpmRPS> TZuliDPGerarArqRPSIpm::GerarLote(TnFraProgresso& progresso) {
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  notas.first();
  const qint64 municipio = rps::Campo(&notas, FCtx.ixCODIGORAISESCRIT, "ixCODIGORAISESCRIT").asInteger();
  FEhRioDoSulSC = municipio == kRioDoSul;
  FEhAraquariSC = municipio == kAraquari;
  FEhSaoBentoSulSC = municipio == kSaoBentoSul;
  CarregarDadosComplemento();
  TnXMLDocument documento;
  XmlNode lista = documento.CriarDocumento(QStringLiteral("ListaNfse"));
  PercorrerNotas(
      progresso,
      [&](const QString& serie, qint64 numero, bool) {
        MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsDsfSemItens", numero, serie.trimmed()));
        FCtx.FOcorreramErros = true;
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
      ipm::TIpmRPS r;
      const QByteArray bytes = BytesDoArquivo(n, r, certificado);
      arquivos << QPair{r.Arquivo, bytes};
      escritos << r;
    }
  if (FCtx.FOcorreramErros) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
    return {};
  }
  // Every note's file written aside before any takes its name, and each said only then.
  GravarArquivosLote(arquivos);
  for (qsizetype i = 0; i < arquivos.size(); ++i)
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsIpmArquivoGerado", escritos[i].Numero,
                                                            FCtx.FParSerieNF.trimmed(), arquivos[i].first));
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
  const QDir entrada(PastaEntrada()), retorno(PastaRetorno());
  if (!QDir().mkpath(entrada.path()) || !QDir().mkpath(retorno.path()))
    throw Error(Vdconsts::text("ZuliSRpsDsfPastaNaoCriada", entrada.path()));
  const auto nome = [&](const ipm::TIpmRPS& r) {
    return QStringLiteral("%1-%2-%3.xml").arg(QString::number(FCtx.FParLote), FCtx.FParSerieNF.trimmed(), r.Numero);
  };
  for (const ipm::TIpmRPS& r : lista) {
    // An answer left by an earlier hand-over of the same name is not this run's.
    QFile::remove(retorno.filePath(QStringLiteral("s_") + nome(r)));
    const QString destino = entrada.filePath(nome(r));
    try {
      ArquivoSeguro::Copiar(r.Arquivo, destino);
    } catch (const Error& e) {
      throw Error(Vdconsts::text("ZuliSRpsGinfesNaoGravou", destino, e.mensagem()));
    }
  }
  Nutil::Sleep(5000);
  TnStringArray pendentes;
  for (const ipm::TIpmRPS& r : lista) {
    const QFileInfo resposta(retorno.filePath(QStringLiteral("s_") + nome(r)));
    if (resposta.exists() && resposta.size() > 0)
      ProcessarRetornoRps(r);
    else
      pendentes << FCtx.FParSerieNF.trimmed() + u' ' + r.Numero;
  }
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

void TZuliDPGerarArqRPSIpm::ProcessarRetornoRps(const ipm::TIpmRPS& r) {
  const QString serie = FCtx.FParSerieNF.trimmed();
  const QString arquivo =
      QDir(PastaRetorno())
          .filePath(QStringLiteral("s_%1-%2-%3.xml").arg(QString::number(FCtx.FParLote), serie, r.Numero));
  const QByteArray bytes = Nutilarquivo::LerBytes(arquivo);
  // ANSI unless it says UTF-8 by its mark.
  const QString texto = bytes.startsWith("\xEF\xBB\xBF") ? QString::fromUtf8(bytes.mid(3)) : QString::fromLatin1(bytes);
  TnXMLDocument doc;
  XmlNode raiz;
  try {
    doc.LoadFromXML(ipm::ExtrairXmlRelevante(texto));
    raiz = doc.DocumentElement();
  } catch (const std::exception&) {
    raiz = XmlNode();
  }
  const QString numeroNfse = raiz ? raiz.FindChild(QStringLiteral("numero_nfse")).Text().trimmed() : QString();
  if (!raiz) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsIpmRespostaIlegivel", serie, r.Numero));
  } else if (!numeroNfse.isEmpty()) {
    TNFSeGerada g;
    g.codigoEscrit = QString::number(FCtx.FParCodigoEscrit);
    g.serieRps = serie;
    g.numeroRps = r.Numero;
    g.status = QStringLiteral("1");
    g.codigoVerificacao = raiz.FindChild(QStringLiteral("cod_verificador_autenticidade")).Text().trimmed();
    g.dataEmissao = raiz.FindChild(QStringLiteral("data_nfse")).Text().trimmed();
    g.numeroNfse = numeroNfse;
    rps::AtualizarDadosServicoNotaComplem(FCtx, {g});
    MessageNode* no = MsgTree(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSRpsIpmNfseGerada", numeroNfse));
    MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("RPS \"%1 %2\"").arg(serie, r.Numero), no);
  } else {
    MessageNode* no = MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsIpmRpsComProblemas", serie, r.Numero));
    const QList<XmlNode> filhos = raiz.ChildElements();
    const QList<XmlNode> netos = filhos.isEmpty() ? QList<XmlNode>() : filhos.first().ChildElements();
    MsgTree(TnTipoMensagem::ntMsgInformacao, netos.isEmpty() ? filhos.value(0).Text() : netos.first().Text(), no);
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
