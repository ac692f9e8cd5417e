#include "ZuliDPGerarArqRPSNotaControl.h"

#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QFile>
#include <QSaveFile>

#include "ZuliProvedoresConsultaRps.h"
#include "ZuliServicosConsulta.h"
#include "ZuliXmlTipado.h"

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::rps::notacontrol {

QString ItemListaServico(const QString& codigo) {
  QString c = codigo;
  const qsizetype ponto = c.indexOf(u'.');
  if (ponto >= 0) c.remove(ponto, 1);
  return c.trimmed();
}

QString Telefone(const QString& numero) {
  QString fone = numero.trimmed();
  if (fone.isEmpty()) return fone;
  while (fone.length() < 8) fone.prepend(u'0');
  return fone;
}

bool EhRegimeEspecialTributacaoInvalido(const QString& regime) {
  return regime == QLatin1String("5") || regime == QLatin1String("6");
}

}  // namespace zuli::rps::notacontrol

namespace {

namespace nc = zuli::rps::notacontrol;

const QString Tc = QStringLiteral("tc:");
const QString Ribeirao = QStringLiteral("3543402");

QString Declaracao() { return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"); }

// The elements left empty taken out, as the layout wants them; true when `no` itself is empty.
bool Podar(XmlNode no) {
  const QList<XmlNode> filhos = no.ChildElements();
  if (filhos.isEmpty()) return no.Text().trimmed().isEmpty();
  bool vazio = true;
  for (XmlNode f : filhos) {
    if (Podar(f))
      f.Remove();
    else
      vazio = false;
  }
  return vazio;
}

QString Limpo(QString texto) { return Nutil::LimparString(texto); }

// A zero value the layout still wants, written as the shared XML layer writes "{sub}".
QString ValorOuZero(const Decimal& v) { return v > Decimal() ? rps::IntFormatFloat(v, 2) : QStringLiteral("0.00"); }

XmlNode FilhoN(const XmlNode& no, int n) {
  const QList<XmlNode> filhos = no.ChildElements();
  return n >= 1 && n <= filhos.size() ? filhos[n - 1] : XmlNode();
}

}  // namespace

void TZuliDPGerarArqRPSNotaControl::Texto(XmlNode pai, const QString& nome, const QString& valor) {
  // The batch is ISO-8859-1: a character it cannot carry is the note's
  // problem, never a silent "?" in the municipality's record.
  for (const QChar c : valor)
    if (c.unicode() > 0xFF && !FLatin1Relatado) {
      FLatin1Relatado = true;
      RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsGinfesForaLatin1", nome.mid(Tc.size()), QString(c)), true);
      break;
    }
  pai.AddChild(nome, valor);
}

void TZuliDPGerarArqRPSNotaControl::GravarLote(const QString* assinado) {
  QList<QPair<QString, QByteArray>> arquivos{
      {rps::CriarNomeArquivoXML(FCtx, QStringLiteral("NOTACONTROL_ENVIO_LOTE"), true),
       toLatin1Strict(Declaracao() + FLoteXml)}};
  if (assinado)
    arquivos.append(
        {rps::CriarNomeArquivoXML(FCtx, QStringLiteral("NOTACONTROL_ENVIO_LOTE_%1_ASSINADO").arg(FCtx.FParLote), false),
         toLatin1Strict(Declaracao() + *assinado)});
  GravarArquivosLote(arquivos);
  FArquivoLoteGerado = arquivos.front().first;
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", FArquivoLoteGerado));
  if (!assinado) return;
  FArquivoAssinado = arquivos.back().first;
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsNcAssinado", FArquivoAssinado));
}

void TZuliDPGerarArqRPSNotaControl::Executar() {
  FRpsRegimeEspecialInvalido.clear();
  IniciarExecucao();
  FArquivoLoteGerado.clear();
  FArquivoAssinado.clear();
  FQtdeRps = 0;
  bool gerado = false;
  try {
    CarregarDadosRps();
    if (FCtx.curCFGESCRITORIO->isEmpty()) {
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
      LiberarFontes();
      return;
    }
    const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
    if (!cfg) throw Error(Vdconsts::text("ZuliSRpsObjSemCfgNfse", FCtx.FParCodigoEscrit));
    CarregarCfgEscritorio();
    FCtx.FOcorreramErros = false;
    CarregarDadosComplemento();
    FNsEnvio = cfg->ExtrairURLDaCfgNfse(QStringLiteral("XmlNsEnviarLoteRpsEnvio"), true).trimmed();
    FNsTipos = cfg->ExtrairURLDaCfgNfse(QStringLiteral("NsTiposComplexos"), true).trimmed();

    Dataset& notas = *FCtx.curCFGESCRITORIO;
    TnFraProgresso& progresso = ProgressoDoForm();
    progresso.ConfigurarProgressoTotal(notas, QStringLiteral("Gerando XML"));
    progresso.MostrarSimples(FForm);
    notas.first();
    FCnpjPrestador = Nutil::LimparStrToAlphaNumeric(rps::PegarInscrFederalEscrit(FCtx));
    const Field& im = rps::Campo(&notas, FCtx.ixINSCRMUNICESTAB, "ixINSCRMUNICESTAB");
    if (im.isNull() || Nutil::SoDigitos(im.asString()).isEmpty()) {
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesSemInscrMunic"));
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
      progresso.Ocultar();
      LiberarFontes();
      return;
    }
    FInscrMunicPrestador = Nutil::SoDigitos(im.asString());

    TnXMLDocument documento;
    XmlNode raiz = documento.CriarDocumento(QStringLiteral("EnviarLoteRpsEnvio"), FNsEnvio);
    raiz.SetAttribute(QStringLiteral("xmlns:tc"), FNsTipos);
    XmlNode lote = raiz.AddChild(QStringLiteral("LoteRps"));
    lote.SetAttribute(QStringLiteral("id"), QStringLiteral("lote"));
    lote.AddChild(Tc + QStringLiteral("NumeroLote"), QString::number(FCtx.FParLote));
    lote.AddChild(Tc + QStringLiteral("CpfCnpj")).AddChild(Tc + QStringLiteral("Cnpj"), FCnpjPrestador);
    lote.AddChild(Tc + QStringLiteral("InscricaoMunicipal"), FInscrMunicPrestador);
    XmlNode quantidade = lote.AddChild(Tc + QStringLiteral("QuantidadeRps"));
    XmlNode lista = lote.AddChild(Tc + QStringLiteral("ListaRps"));
    PercorrerNotas(
        progresso,
        [&](const QString&, qint64, bool) {
          RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfCancelado"), false);
        },
        [&](const QString&, qint64, bool complemento) {
          if (complemento)
            GerarRps(lista);
          else
            RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRpsAbrasfSemComplemento"), false);
        });
    progresso.Ocultar();

    if (FQtdeRps == 0) {
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsNcNenhumaIncluida"));
      FCtx.FOcorreramErros = true;
    }
    if (!FCtx.FOcorreramErros) {
      quantidade.SetText(QString::number(FQtdeRps));
      Podar(raiz);
      const QString corpo = zuli::xml::TextoDoElemento(raiz);
      // Written with its signed copy, below.
      FLoteXml = corpo;
      gerado = true;
    } else {
      MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesLoteNaoGerado"));
    }
    // The office's batch number moves only with an accepted batch (with its
    // protocol): a failed run leaves no gap in the sequence.
  } catch (...) {
    LiberarFontes();
    throw;
  }
  LiberarFontes();
  if (gerado) GerarNFSE();
}

void TZuliDPGerarArqRPSNotaControl::GerarRps(XmlNode lista) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(nota, ix, cache); };
  const auto compl_ = [&](int ix, const char* cache) { return rps::Campo(complem, ix, cache).asString().trimmed(); };
  const auto problema = [&](const QString& texto) { RelatarProblemaGeracaoRPS(texto, true); };
  FLatin1Relatado = false;
  const bool homologacao = EhAmbienteHomologacao();

  // The client: every check is made, the RPS is built all the same.
  ChecarTomador();

  QString servicoSemCodigo;
  Decimal aliquotaExcecao;
  const QString codigoMunicipal = ProcurarCodigoMunicipal(servicoSemCodigo, aliquotaExcecao);
  if (codigoMunicipal.isEmpty()) problema(Vdconsts::text("ZuliSRpsGinfesSemCodigoMunicipal", servicoSemCodigo));
  // The note's values, alike on every item row.
  const rps::ValoresNota valoresNota = rps::LerValoresNota(FCtx);
  const auto& [servicos, pis, cofins, inss, ir, csll, iss, retido] = valoresNota;
  // The note's own rates, then its client's exception, then the office's.
  const Decimal aliquota = AliquotaDaNota(aliquotaExcecao);
  const Decimal liquido = servicos - pis - cofins - inss - ir - csll - retido;

  const qint64 numero = campo(FCtx.ixNUMERONS, "ixNUMERONS").asInteger();
  if (campo(FCtx.ixVALORBRUTO, "ixVALORBRUTO").asDecimal() <= Decimal())
    problema(Vdconsts::text("ZuliSRpsGinfesValorZero", numero));

  QString serie = campo(FCtx.ixServicoNotaSERIERPS, "ixServicoNotaSERIERPS").asString().trimmed();
  if (serie.isEmpty()) serie = campo(FCtx.ixSERIENS, "ixSERIENS").asString().trimmed();
  if (homologacao) serie = QStringLiteral("8");

  XmlNode inf = lista.AddChild(Tc + QStringLiteral("Rps")).AddChild(Tc + QStringLiteral("InfRps"));
  XmlNode id = inf.AddChild(Tc + QStringLiteral("IdentificacaoRps"));
  id.AddChild(Tc + QStringLiteral("Numero"), QString::number(numero));
  Texto(id, Tc + QStringLiteral("Serie"), serie);
  id.AddChild(Tc + QStringLiteral("Tipo"), campo(FCtx.ixTIPO, "ixTIPO").asString().trimmed());
  inf.AddChild(
      Tc + QStringLiteral("DataEmissao"),
      campo(FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
  const auto umOuDois = [](const QString& v) { return v == QLatin1String("1") ? v : QStringLiteral("2"); };
  inf.AddChild(Tc + QStringLiteral("NaturezaOperacao"),
               compl_(FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO"));
  const QString regime = compl_(FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO");
  inf.AddChild(Tc + QStringLiteral("RegimeEspecialTributacao"), regime);
  // Still sent: Ribeirão Preto's refusal of these regimes is explained after the send.
  if (nc::EhRegimeEspecialTributacaoInvalido(regime))
    FRpsRegimeEspecialInvalido << Vdconsts::text("ZuliSRpsNcRegimeInvalido", numero, serie);
  inf.AddChild(Tc + QStringLiteral("OptanteSimplesNacional"),
               umOuDois(compl_(FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")));
  inf.AddChild(Tc + QStringLiteral("IncentivadorCultural"),
               umOuDois(compl_(FCtx.ixComplemINCENTIVADORCULTURAL, "ixComplemINCENTIVADORCULTURAL")));
  inf.AddChild(Tc + QStringLiteral("Status"),
               campo(FCtx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == QLatin1String("0") ? QStringLiteral("1")
                                                                                               : QStringLiteral("2"));
  if (compl_(FCtx.ixComplemRPSSUBSTITUIDO, "ixComplemRPSSUBSTITUIDO") == QLatin1String("1")) {
    XmlNode sub = inf.AddChild(Tc + QStringLiteral("RpsSubstituido"));
    sub.AddChild(Tc + QStringLiteral("Numero"),
                 compl_(FCtx.ixComplemNUMERORPSSUBSTITUIDO, "ixComplemNUMERORPSSUBSTITUIDO"));
    Texto(sub, Tc + QStringLiteral("Serie"), compl_(FCtx.ixComplemSERIERPSSUBSTITUIDO, "ixComplemSERIERPSSUBSTITUIDO"));
    sub.AddChild(Tc + QStringLiteral("Tipo"), compl_(FCtx.ixComplemTIPORPSSUBSTITUIDO, "ixComplemTIPORPSSUBSTITUIDO"));
  }
  XmlNode servico = inf.AddChild(Tc + QStringLiteral("Servico"));
  XmlNode valores = servico.AddChild(Tc + QStringLiteral("Valores"));
  const auto dec2 = [&](const char* nome, const Decimal& v) {
    valores.AddChild(Tc + QString::fromLatin1(nome), rps::IntFormatFloat(v, 2));
  };
  for (const auto& [nome, v] :
       {std::pair{"ValorServicos", servicos}, std::pair{"ValorPis", pis}, std::pair{"ValorCofins", cofins},
        std::pair{"ValorInss", inss}, std::pair{"ValorIr", ir}, std::pair{"ValorCsll", csll}})
    dec2(nome, v);
  valores.AddChild(Tc + QStringLiteral("IssRetido"), retido > Decimal() ? QStringLiteral("1") : QStringLiteral("2"));
  valores.AddChild(Tc + QStringLiteral("ValorIss"), ValorOuZero(iss + retido));
  dec2("ValorIssRetido", retido);
  dec2("BaseCalculo", servicos);
  valores.AddChild(Tc + QStringLiteral("Aliquota"), ValorOuZero(aliquota));
  dec2("ValorLiquidoNfse", liquido);
  servico.AddChild(Tc + QStringLiteral("ItemListaServico"), nc::ItemListaServico(codigoMunicipal));
  servico.AddChild(Tc + QStringLiteral("CodigoCnae"),
                   compl_(FCtx.ixComplemCODIGOCNAESERVICO, "ixComplemCODIGOCNAESERVICO"));
  Texto(servico, Tc + QStringLiteral("CodigoTributacaoMunicipio"), rps::PegarCodigoTributacaoMunicipio(FCtx, true));
  Texto(servico, Tc + QStringLiteral("Discriminacao"), rps::MontarDiscriminacao(FCtx));
  QString local = compl_(FCtx.ixComplemCODIGORAIS, "ixComplemCODIGORAIS");
  if (local.isEmpty()) local = campo(FCtx.ixCODIGORAISESCRIT, "ixCODIGORAISESCRIT").asString().trimmed();
  if (homologacao) local = QStringLiteral("999");
  servico.AddChild(Tc + QStringLiteral("MunicipioPrestacaoServico"), local);

  XmlNode prestador = inf.AddChild(Tc + QStringLiteral("Prestador"));
  prestador.AddChild(Tc + QStringLiteral("CpfCnpj")).AddChild(Tc + QStringLiteral("Cnpj"), FCnpjPrestador);
  prestador.AddChild(Tc + QStringLiteral("InscricaoMunicipal"), FInscrMunicPrestador);

  AdicionarTomador(inf);

  if (compl_(FCtx.ixComplemINTERMSERVICO, "ixComplemINTERMSERVICO") == QLatin1String("1")) {
    XmlNode interm = inf.AddChild(Tc + QStringLiteral("IntermediarioServico"));
    Texto(interm, Tc + QStringLiteral("RazaoSocial"),
          Limpo(compl_(FCtx.ixComplemRAZAOSOCIALINTERMSERVICO, "ixComplemRAZAOSOCIALINTERMSERVICO")));
    interm.AddChild(Tc + QStringLiteral("CpfCnpj"))
        .AddChild(Tc + QStringLiteral("Cnpj"),
                  compl_(FCtx.ixComplemDOCUMENTOINTERMSERVICO, "ixComplemDOCUMENTOINTERMSERVICO"));
    interm.AddChild(Tc + QStringLiteral("InscricaoMunicipal"),
                    compl_(FCtx.ixComplemINSCRICAOMUNICINTERMSERVICO, "ixComplemINSCRICAOMUNICINTERMSERVICO"));
  }
  if (compl_(FCtx.ixComplemCONSTRUCAOCIVIL, "ixComplemCONSTRUCAOCIVIL") == QLatin1String("1")) {
    XmlNode obra = inf.AddChild(Tc + QStringLiteral("ConstrucaoCivil"));
    Texto(obra, Tc + QStringLiteral("CodigoObra"),
          compl_(FCtx.ixComplemCODIGOOBRACONTRUCAOCIVIL, "ixComplemCODIGOOBRACONTRUCAOCIVIL"));
    Texto(obra, Tc + QStringLiteral("Art"), compl_(FCtx.ixComplemARTCONTRUCAOCIVIL, "ixComplemARTCONTRUCAOCIVIL"));
  }
  ++FQtdeRps;
}

void TZuliDPGerarArqRPSNotaControl::AdicionarTomador(XmlNode inf) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const auto campo = [&](int ix, const char* cache) -> const Field& { return rps::Campo(nota, ix, cache); };
  const QString doc = Nutil::LimparStrToAlphaNumeric(campo(FCtx.ixTOMADOR_DOC, "ixTOMADOR_DOC").asString());
  const Field& razao = campo(FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO");
  const QString cep = Nutil::LimparStrToAlphaNumeric(campo(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE").asString());
  const QString lograd = campo(FCtx.ixLOGRADCLIENTE, "ixLOGRADCLIENTE").asString();
  const Field& numEnder = campo(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE");
  const QString bairro = campo(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE").asString();
  XmlNode tomador = inf.AddChild(Tc + QStringLiteral("Tomador"));
  XmlNode idTomador = tomador.AddChild(Tc + QStringLiteral("IdentificacaoTomador"));
  // By the number itself: a kind that says otherwise cannot put a CNPJ in Cpf.
  const bool cnpj =
      doc.length() == 14 || (doc.length() != 11 && campo(FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2);
  idTomador.AddChild(Tc + QStringLiteral("CpfCnpj"))
      .AddChild(Tc + (cnpj ? QStringLiteral("Cnpj") : QStringLiteral("Cpf")), doc);
  Texto(idTomador, Tc + QStringLiteral("InscricaoMunicipal"),
        campo(FCtx.ixINSCRMUNIC, "ixINSCRMUNIC").asString().trimmed());
  Texto(tomador, Tc + QStringLiteral("RazaoSocial"), Limpo(razao.asString().left(60)));
  XmlNode endereco = tomador.AddChild(Tc + QStringLiteral("Endereco"));
  Texto(endereco, Tc + QStringLiteral("Endereco"),
        Limpo(lograd + u' ' + campo(FCtx.ixENDERECOCLIENTE, "ixENDERECOCLIENTE").asString()));
  Texto(endereco, Tc + QStringLiteral("Numero"), numEnder.asString().trimmed());
  Texto(endereco, Tc + QStringLiteral("Complemento"),
        Limpo(campo(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString()));
  Texto(endereco, Tc + QStringLiteral("Bairro"), Limpo(bairro));
  endereco.AddChild(Tc + QStringLiteral("Cidade"),
                    campo(FCtx.ixCODIGOMUNICRAIS, "ixCODIGOMUNICRAIS").asString().trimmed());
  Texto(endereco, Tc + QStringLiteral("Estado"), campo(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString().trimmed());
  endereco.AddChild(Tc + QStringLiteral("Cep"), cep);
  XmlNode contato = tomador.AddChild(Tc + QStringLiteral("Contato"));
  Texto(contato, Tc + QStringLiteral("Telefone"),
        nc::Telefone(campo(FCtx.ixNUMEROFONECLIENTE, "ixNUMEROFONECLIENTE").asString()));
  Texto(contato, Tc + QStringLiteral("Email"), rps::PegarEmailTomadorUnico(FCtx));
}

// ---- Sending -----------------------------------------------------------------

TZuliGerarArqRPS::ConsultaRps TZuliDPGerarArqRPSNotaControl::ConsultaPorRps(const rps::EnvioEmCurso& envio) {
  // The ABRASF 1.00 query of one RPS, on the port and address the send takes.
  return zuli::nfse::provedores::ConsultaRpsPeloCliente(envio, FCtx.FParPath, [&] {
    zuli::nfse::provedores::ConsultaRpsProvedor c;
    c.cliente = QStringLiteral("ServicosSoap");
    const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(envio.escritorio);
    if (cfg) c.forma.namespaceUri = cfg->ExtrairURLDaCfgNfse(QStringLiteral("XmlNsConsultarNfseRpsEnvio")).trimmed();
    const int escritorio = envio.escritorio;
    c.criar = [escritorio](zuli::nfse::ConfigServicoWsdl porta) {
      porta.url = TnUtilNFSE::VarNfse(QStringLiteral("URLAmbiente"), escritorio, true);
      porta.soapAction = QStringLiteral("ConsultarNFSePorRPS");
      return zuli::nfse::CriarServicoWsdl(QStringLiteral("ServicosSoap"), porta);
    };
    return c;
  });
}

QString TZuliDPGerarArqRPSNotaControl::EscolherCertificado() {
  return GetCoDSAssinadorInstancia().EscolherCertificado(FCtx.FParCodigoEscrit);
}

void TZuliDPGerarArqRPSNotaControl::GerarNFSE() {
  const QString xml = FLoteXml;
  // An empty choice is the one "no certificate": a certificate may be named anything.
  const QString certificado = EscolherCertificado();
  if (certificado.trimmed().isEmpty()) {
    GravarLote(nullptr);
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsGinfesSemCertificado"));
    return;
  }
  const bool semEnvio = FCtx.FIgnorarEnvio;
  const QString assinado = GetCoDSAssinadorInstancia().AssinarTag(xml, QStringLiteral("LoteRps"), certificado);
  GravarLote(&assinado);
  // A run that must not reach the municipality keeps the signed batch.
  if (semEnvio) return;
  QString resposta;
  QString logResposta;
  try {
    // The address as it stands now, not as an earlier run of this instance read it.
    zuli::nfse::ConfigServicoWsdl c;
    c.url = TnUtilNFSE::VarNfse(QStringLiteral("URLAmbiente"), FCtx.FParCodigoEscrit, true);
    c.descricao = QStringLiteral("Envio_Lote_%1").arg(FCtx.FParLote);
    c.pastaLog = FCtx.FParPath;
    c.certificado = certificado;
    c.soapAction = QStringLiteral("RecepcionarLoteRps");
    std::unique_ptr<TWsdlServico> servico = zuli::nfse::CriarServicoWsdl(QStringLiteral("ServicosSoap"), c);
    if (!servico) throw Error(Vdconsts::text("ZuliSRpsNcSemCliente"));
    logResposta = servico->PegarNomeArqLogResponse();
    resposta = servico->ChamarAndLog(Declaracao() + assinado);
  } catch (const std::exception& e) {
    // Nothing recorded: the batch may be sent again under the same number.
    const auto* erro = dynamic_cast<const Error*>(&e);
    MsgTree(TnTipoMensagem::ntMsgErro,
            Vdconsts::text("ZuliSRpsGinfesErroEnvio", erro ? erro->mensagem() : QString::fromUtf8(e.what())));
    if (!logResposta.isEmpty() && QFile::exists(logResposta))
      MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", logResposta));
    return;
  }
  bool legivel = false;
  const TRetornoWS retorno = CriarRetornoEnviarLoteRPS(resposta, legivel);
  if (!legivel) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsNcRespostaIlegivel", retorno.arquivo));
    return;
  }
  if (retorno.sucesso) {
    MsgTree(TnTipoMensagem::ntMsgConfirmacao,
            Vdconsts::text("ZuliSRpsNcRecebido", retorno.numeroLote, retorno.protocolo));
    // One that cannot be kept (a batch number already used) is told with its text.
    GravarProtocoloELote(retorno.protocolo);
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", retorno.arquivo));
    return;
  }
  const TnStringArray mensagens = retorno.mensagens;
  MostrarMensagemNaTree(Vdconsts::text("ZuliSRpsNcRecusado", static_cast<int>(mensagens.size())),
                        TnTipoMensagem::ntMsgErro, &mensagens);
  const QString municipio =
      QString::number(nDMSQLDataSet()
                          .PegarValorCampo("ESCRITORIO E JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND"
                                           " ES.CODIGOESTAB = E.CODIGOESTAB JOIN MUNICIPIO M ON M.SIGLAESTADO ="
                                           " ES.SIGLAESTADO AND M.CODIGOMUNIC = ES.CODIGOMUNIC",
                                           "M.CODIGOFEDERAL", "E.CODIGOESCRIT = ?", {FCtx.FParCodigoEscrit})
                          .toLongLong());
  if (municipio == Ribeirao && mensagens.size() == 1 && mensagens.first().toUpper().contains(QLatin1String("E160")) &&
      !FRpsRegimeEspecialInvalido.isEmpty()) {
    const TnStringArray rpsInvalidos = FRpsRegimeEspecialInvalido;
    MostrarMensagemNaTree(Vdconsts::text("ZuliSRpsNcRibeiraoRegime", static_cast<int>(rpsInvalidos.size())),
                          TnTipoMensagem::ntMsgErro, &rpsInvalidos);
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsNcRibeiraoCorrigir"));
  }
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", retorno.arquivo));
}

TRetornoWS TZuliDPGerarArqRPSNotaControl::CriarRetornoEnviarLoteRPS(const QString& resposta, bool& legivel) {
  TRetornoWS retorno;
  legivel = false;
  // Kept before it is read: an accepted batch must leave its evidence.
  retorno.arquivo =
      rps::CriarNomeArquivoXML(FCtx, QStringLiteral("NOTACONTROL_LOTE_%1_ENVIO_RESPOSTA").arg(FCtx.FParLote), false);
  TnUtilNFSE::SalvarArquivoComoUTF8(resposta, retorno.arquivo);
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception&) {
    return retorno;
  }
  const XmlNode raiz = doc.DocumentElement();
  if (!raiz) return retorno;
  for (const XmlNode& filho : raiz.ChildElements())
    if (filho.NodeName().contains(QStringLiteral("ListaMensagemRetorno"))) {
      for (const XmlNode& m : FilhoN(raiz, 1).ChildElements())
        retorno.mensagens << FilhoN(m, 1).Text().trimmed() + QStringLiteral(" - ") + FilhoN(m, 2).Text().trimmed();
      legivel = !retorno.mensagens.isEmpty();
      return retorno;
    }
  bool ok = false;
  retorno.numeroLote = FilhoN(raiz, 1).Text().trimmed().toInt(&ok);
  retorno.protocolo = FilhoN(raiz, 3).Text().trimmed();
  legivel = ok && !retorno.protocolo.isEmpty();
  retorno.sucesso = legivel;
  return retorno;
}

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
