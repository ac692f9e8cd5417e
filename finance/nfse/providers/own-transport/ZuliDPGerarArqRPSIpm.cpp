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
  Dataset& itens = *FCtx.curSERVICONOTAITEM;
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(nota, ix, cache); };
  const auto texto = [&](int ix, const char* cache) { return campo(ix, cache).asString(); };
  const auto problema = [&](const QString& t) { RelatarProblemaGeracaoRPS(t, true); };
  const QString serie = texto(FCtx.ixSERIENS, "ixSERIENS").trimmed();
  const qint64 numero = campo(FCtx.ixNUMERONS, "ixNUMERONS").asInteger();
  const bool temComplemento = complem.Locate(QStringLiteral("SERIENS;NUMERONS"), {serie, numero}, 0);
  const auto compl_ = [&](int ix, const char* cache) -> const Field& { return rps::Campo(&complem, ix, cache); };

  // Client checks: all of them, each its own warning.
  ChecarTomador();
  const QString doc = Nutil::LimparStrToAlphaNumeric(texto(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC"));
  const QString cep = texto(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE");
  const QString lograd = texto(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE");
  const QString bairro = texto(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE");

  // The note's values.
  const SomasItens somas = SomarItens(FDeduzirRessarcimentos, FSomarDescontos);
  const Decimal bruto = campo(FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal();
  const Decimal total = bruto + somas.descontos - somas.ressarcimentos;
  itens.first();
  const auto valorItem = [&](int ix, const char* cache) { return rps::Campo(&itens, ix, cache).asDecimal(); };
  const Decimal retido = valorItem(FCtx.ixItemBASEISSRETIDO, "ixItemBASEISSRETIDO") > Decimal()
                             ? valorItem(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO")
                             : Decimal();
  const int ixServico = rps::Campo(&itens, FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").index();
  QString servicoSemCodigo;
  Decimal aliquotaExcecao;
  const QString codigo = ipm::NormalizarCodigoMunicipal(ProcurarCodigoMunicipal(servicoSemCodigo, aliquotaExcecao));
  if (bruto <= Decimal()) problema(Vdconsts::text("ZuliSRpsGinfesValorZero", numero));
  if (codigo.isEmpty()) problema(Vdconsts::text("ZuliSRpsGinfesSemCodigoMunicipal", servicoSemCodigo));

  XmlNode nfse = lista.AddChild(QStringLiteral("nfse"));
  if (FEhAraquariSC || FEhSaoBentoSulSC) {
    XmlNode r = nfse.AddChild(QStringLiteral("rps"));
    r.AddChild(QStringLiteral("nro_recibo_provisorio"), QString::number(numero));
    r.AddChild(QStringLiteral("serie_recibo_provisorio"),
               texto(FCtx.ixServicoNotaSERIERPS, "ixServicoNotaSERIERPS").trimmed());
    r.AddChild(
        QStringLiteral("data_emissao_recibo_provisorio"),
        campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    r.AddChild(QStringLiteral("hora_emissao_recibo_provisorio"), QStringLiteral("00:00:01"));
  }
  XmlNode nf = nfse.AddChild(QStringLiteral("nf"));
  nf.AddChild(QStringLiteral("numero"), QString::number(numero));
  nf.AddChild(QStringLiteral("valor_total"), ipm::Dinheiro(total));
  nf.AddChild(QStringLiteral("valor_desconto"), ipm::Dinheiro(Decimal()));
  nf.AddChild(QStringLiteral("valor_ir"), ipm::Dinheiro(valorItem(FCtx.ixVALORIRRF, "ixVALORIRRF")));
  nf.AddChild(QStringLiteral("valor_inss"), ipm::Dinheiro(valorItem(FCtx.ixVALORINSS, "ixVALORINSS")));
  nf.AddChild(QStringLiteral("valor_contribuicao_social"), ipm::Dinheiro(valorItem(FCtx.ixVALORCSLL, "ixVALORCSLL")));
  nf.AddChild(QStringLiteral("valor_rps"), QStringLiteral("0"));
  nf.AddChild(QStringLiteral("valor_pis"), ipm::Dinheiro(valorItem(FCtx.ixVALORPIS, "ixVALORPIS")));
  nf.AddChild(QStringLiteral("valor_cofins"), ipm::Dinheiro(valorItem(FCtx.ixVALORCOFINS, "ixVALORCOFINS")));
  nf.AddChild(QStringLiteral("observacao"), texto(FCtx.ixOBSERVNOTA, "ixOBSERVNOTA") + u' ' + FCtx.FParObservacao);
  XmlNode prestador = nfse.AddChild(QStringLiteral("prestador"));
  prestador.AddChild(QStringLiteral("cpfcnpj"),
                     Nutil::LimparStrToAlphaNumeric(texto(FCtx.ixINSCRFEDERAL, "ixINSCRFEDERAL")));
  const QString federalEscrit = texto(FCtx.ixServicoNotaCODIGOFEDERALESCRIT, "ixServicoNotaCODIGOFEDERALESCRIT");
  prestador.AddChild(QStringLiteral("cidade"), rps::ExtraiCodigoTOM(federalEscrit));
  XmlNode tomador = nfse.AddChild(QStringLiteral("tomador"));
  tomador.AddChild(QStringLiteral("tipo"),
                   campo(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2 ? QStringLiteral("J") : QStringLiteral("F"));
  tomador.AddChild(QStringLiteral("cpfcnpj"), doc);
  tomador.AddChild(QStringLiteral("ie"), texto(FCtx.ixINSCRESTADTOMADOR, "ixINSCRESTADTOMADOR"));
  tomador.AddChild(QStringLiteral("nome_razao_social"), texto(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO"));
  tomador.AddChild(QStringLiteral("sobrenome_nome_fantasia"));
  tomador.AddChild(QStringLiteral("logradouro"), lograd + u' ' + texto(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE"));
  tomador.AddChild(QStringLiteral("email"), texto(FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE"));
  tomador.AddChild(QStringLiteral("numero_residencia"), texto(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE"));
  tomador.AddChild(QStringLiteral("complemento"), texto(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE"));
  tomador.AddChild(QStringLiteral("ponto_referencia"));
  tomador.AddChild(QStringLiteral("bairro"), bairro);
  tomador.AddChild(QStringLiteral("cidade"), rps::ExtraiCodigoTOM(texto(FCtx.ixServicoNotaCODIGOFEDERALCLIENTE,
                                                                        "ixServicoNotaCODIGOFEDERALCLIENTE")));
  tomador.AddChild(QStringLiteral("cep"), Nutil::LimparStrToAlphaNumeric(cep));
  tomador.AddChild(QStringLiteral("ddd_fone_comercial"), texto(FCtx.ixDDDFONECLIENTE, "ixDDDFONECLIENTE"));
  tomador.AddChild(QStringLiteral("fone_comercial"), texto(FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE"));
  tomador.AddChild(QStringLiteral("ddd_fone_residencial"), texto(FCtx.ixDDDFONEPESSOA, "ixDDDFONEPESSOA"));
  tomador.AddChild(QStringLiteral("fone_residencial"), texto(FCtx.ixNUMEROFONEPESSOA, "ixNUMEROFONEPESSOA"));
  tomador.AddChild(QStringLiteral("ddd_fax"), texto(FCtx.ixDDDFAXCLIENTE, "ixDDDFAXCLIENTE"));
  tomador.AddChild(QStringLiteral("fone_fax"), texto(FCtx.ixNUMEROFAXCLIENTE, "ixNUMEROFAXCLIENTE"));

  // The lines' shared values.
  // Without a complement nothing says the service is taxed elsewhere: "S", the layout's usual case.
  const QString tributa =
      temComplemento && compl_(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO").asString().trimmed() ==
                            QLatin1String("2")
          ? QStringLiteral("N")
          : QStringLiteral("S");
  const Field* federalPrestacao =
      temComplemento ? &compl_(FCtx.ixComplemCODIGOFEDERAL, "ixComplemCODIGOFEDERAL") : nullptr;
  QString situacao =
      temComplemento
          ? compl_(FCtx.ixComplemSITUACAOTRIBUTARIAIPM, "ixComplemSITUACAOTRIBUTARIAIPM").asString().trimmed()
          : QString();
  if (situacao.isEmpty()) situacao = texto(FCtx.ixSITUACAOTRIBUTARIAIPM, "ixSITUACAOTRIBUTARIAIPM").trimmed();
  const Decimal aliquota = AliquotaDaNota(aliquotaExcecao);
  const bool sistema5 = FCtx.FSistemaNFSe == 5;
  XmlNode lst = nfse.AddChild(QStringLiteral("itens"));
  const auto linha = [&](bool umaLinha, const QString& local, const QString& quantidade, const Decimal& unitario,
                         const QString& descritivo, const Decimal& valor) {
    XmlNode l = lst.AddChild(QStringLiteral("lista"));
    l.AddChild(QStringLiteral("tributa_municipio_prestador"), tributa);
    if (!local.isNull()) l.AddChild(QStringLiteral("codigo_local_prestacao_servico"), local);
    if (sistema5) {
      l.AddChild(QStringLiteral("unidade_codigo"), QStringLiteral("1"));
      l.AddChild(QStringLiteral("unidade_quantidade"), quantidade);
      l.AddChild(QStringLiteral("unidade_valor_unitario"), ipm::Dinheiro(unitario));
    }
    l.AddChild(QStringLiteral("codigo_item_lista_servico"), ipm::CodigoItemLista(codigo, umaLinha));
    l.AddChild(QStringLiteral("descritivo"), descritivo);
    l.AddChild(QStringLiteral("aliquota_item_lista_servico"), ipm::Dinheiro(aliquota));
    l.AddChild(QStringLiteral("situacao_tributaria"), situacao);
    l.AddChild(QStringLiteral("valor_tributavel"), ipm::Dinheiro(valor));
    if (FEhRioDoSulSC || !umaLinha)
      l.AddChild(QStringLiteral("valor_deducao"), FEhRioDoSulSC ? QStringLiteral("0") : QString());
    l.AddChild(QStringLiteral("valor_issrf"), ipm::Dinheiro(retido));
  };
  const QString padrao = FCtx.FCfgEscritorio.DescrPadraoServicos;
  if (!padrao.trimmed().isEmpty() && total > somas.deducao) {
    QString local;
    if (federalPrestacao && !federalPrestacao->isNull())
      local = rps::ExtraiCodigoTOM(federalPrestacao->asString());
    else if (!campo(FCtx.ixServicoNotaCODIGOFEDERALESCRIT, "ixServicoNotaCODIGOFEDERALESCRIT").isNull())
      local = rps::ExtraiCodigoTOM(federalEscrit);
    linha(true, local, QStringLiteral("1"), total, padrao, total);
  } else {
    QString local = federalPrestacao ? rps::ExtraiCodigoTOM(federalPrestacao->asString()) : QString();
    if (local.trimmed().isEmpty()) local = rps::ExtraiCodigoTOM(federalEscrit);
    const int ixQtde = rps::Campo(&itens, FCtx.ixItemQTDADESERVNOTAITEM, "ixItemQTDADESERVNOTAITEM").index();
    PercorrerItensDeduzidos(somas.deducao, FDeduzirRessarcimentos, [&](const Decimal& x) {
      const Decimal quantidade = itens.field(ixQtde).asDecimal();
      // The unit value divides by the real quantity, which must be above zero.
      if (sistema5 && quantidade <= Decimal())
        problema(Vdconsts::text("ZuliSRpsDsfQuantidade", itens.field(ixServico).asString()));
      linha(false, local, quantidade.normalized().toString().replace(u'.', u','),
            quantidade > Decimal() ? x.divide(quantidade, 2, Rounding::HalfAwayFromZero) : Decimal(),
            itens.field(ixServico).asString() + QStringLiteral(" - ") +
                rps::Campo(&itens, FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").asString() + u' ' +
                rps::Campo(&itens, FCtx.ixOBSSERVNOTAITEM, "ixOBSSERVNOTAITEM").asString(),
            x);
    });
  }
  if (lst.ChildElements().isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsDsfDescontoMaior", numero, serie));
    FCtx.FOcorreramErros = true;
  }
}

void TZuliDPGerarArqRPSIpm::Executar() {
  IniciarExecucao();
  FDocumentos.clear();
  QList<ipm::TIpmRPS> escritos;
  TnFraProgresso& progresso = ProgressoDoForm();
  try {
    if (!CarregarNotasEConfiguracao()) return;
    Dataset& notas = *FCtx.curCFGESCRITORIO;
    notas.first();
    const qint64 municipio = rps::Campo(&notas, FCtx.ixCODIGORAISESCRIT, "ixCODIGORAISESCRIT").asInteger();
    FEhRioDoSulSC = municipio == kRioDoSul;
    FEhAraquariSC = municipio == kAraquari;
    FEhSaoBentoSulSC = municipio == kSaoBentoSul;
    CarregarDadosComplemento();
    FCtx.FAliquotaISSPadrao = rps::PegarAliquotaIssPadraoEscrit(FCtx.FParCodigoEscrit);
    FDeduzirRessarcimentos = rps::PegarDeduzirRessarcimentosEscrit(FCtx.FParCodigoEscrit);
    FSomarDescontos = rps::PegarSomarDescontosEscrit(FCtx.FParCodigoEscrit);
    FCtx.FOcorreramErros = false;
    progresso.ConfigurarProgressoTotal(notas, QStringLiteral("Gerando XML"));
    progresso.MostrarSimples(FForm);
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
    if (!FCtx.FOcorreramErros) {
      QString certificado;
      for (XmlNode n : notasXml) {
        // The file goes without the note's number: the client numbers it.
        XmlNode numero = n.FindChild(QStringLiteral("nf")).ChildElements().first();
        ipm::TIpmRPS r{numero.Text(), QString()};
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
        arquivos << QPair{r.Arquivo, bytes};
        escritos << r;
      }
    }
    if (FCtx.FOcorreramErros) {
      escritos.clear();
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
    } else {
      // Every note's file written aside before any takes its name, and each said only then.
      GravarArquivosLote(arquivos);
      for (qsizetype i = 0; i < arquivos.size(); ++i) {
        MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsIpmArquivoGerado", escritos[i].Numero,
                                                                FCtx.FParSerieNF.trimmed(), arquivos[i].first));
      }
    }
  } catch (...) {
    progresso.Ocultar();
    LiberarFontes();
    throw;
  }
  LiberarFontes();
  // A run that must not reach the municipality hands nothing over.
  if (!escritos.isEmpty() && !FCtx.FIgnorarEnvio) GerarNFSe(escritos);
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
