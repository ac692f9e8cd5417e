// The batch queries of the older systems that the base carries itself: IPM's
// answer files, DSF's own layout and the first Betha service.
#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/xml.h>
#include <platform/text.h>
#include <platform/files.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliConsultaLoteGinfes.h"
#include "ZuliConsultadorLoteRPS.h"
#include "ZuliServicosConsulta.h"
#include "ZuliWsdlGinfes.h"
#include "ZuliNfseKitXml.h"

using namespace platform;

namespace {

using zuli::nfse::kit::Esc;

// The n-th (from 1) element child; null when there are fewer.
XmlNode Filho(const XmlNode& no, int n) {
  const QList<XmlNode> filhos = no.ChildElements();
  return n >= 1 && n <= filhos.size() ? filhos[n - 1] : XmlNode();
}

// The n-th child that the reply must have.
XmlNode FilhoExigido(const XmlNode& no, int n, const QString& arquivo) {
  const XmlNode f = Filho(no, n);
  if (!f)
    throw EConsultarLote(
        Vdconsts::text("ZuliSConsultaLegInvalida", QStringLiteral("%1, item %2").arg(no.LocalName()).arg(n), arquivo));
  return f;
}

QString Carimbo() { return Clock::current().now().toString(QStringLiteral("yyMMddHHmmsszzz")); }

// The reply kept in `arquivo`, read into `doc`; one that is no XML refuses the batch naming the file.
void CarregarResposta(TnXMLDocument& doc, const QString& resposta, const QString& arquivo) {
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception& e) {
    throw EConsultarLote(Vdconsts::text("ZuliSConsultaLegIlegivel", QString::fromUtf8(e.what()), arquivo));
  }
}

}  // namespace

QString TZuliDPConsultarLoteRPS::ChaveCfg(const QString& chave) const {
  const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
  return cfg ? cfg->ExtrairURLDaCfgNfse(chave).trimmed() : QString();
}

// ---- IPM ------------------------------------------------------------------

QString TZuliDPConsultarLoteRPS::PastaRetornoIPM() const {
  QString pasta = ChaveCfg(QStringLiteral("PastaRetornoIPM"));
  if (pasta.isEmpty()) pasta = QCoreApplication::applicationDirPath() + QStringLiteral("/NFSe/IPM/eletron/retorno");
  // The client is a Windows program: its folder may come with backslashes.
  pasta.replace(u'\\', u'/');
  if (!pasta.endsWith(u'/')) pasta += u'/';
  return QDir::toNativeSeparators(pasta);
}

QString TZuliDPConsultarLoteRPS::ExtrairXmlRelevanteDeRetornoIPM(const QString& nomeArqXml) {
  const QString texto = TnUtilNFSE::PegarConteudoArquivo(nomeArqXml);
  const int ix = texto.indexOf(QLatin1String("<codigo_html>"));
  return (ix < 0 ? QString() : texto.left(ix)) + QStringLiteral("</retorno>");
}

namespace {
QString Entre(const QString& texto, const QString& tag) {
  const QString abre = u'<' + tag + u'>';
  const int i = texto.indexOf(abre);
  if (i < 0) return QString();
  const int f = texto.indexOf(QStringLiteral("</") + tag + u'>', i + abre.size());
  if (f < 0) return QString();
  return texto.mid(i + abre.size(), f - i - abre.size()).trimmed();
}
}  // namespace

void TZuliDPConsultarLoteRPS::ConsultarLoteRPSIPM() {
  QSqlQuery lote = nDMConexao().ExecuteQuery(
      "SELECT NUMERONSINICIO, NUMERONSFIM, SERIERPSORIGINAL FROM LOTERPSPROTOCOLO"
      " WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?",
      {FParCodigoEscrit, FParNumeroLoteRPS});
  if (!lote.next()) throw EConsultarLote(Vdconsts::text("ZuliSConsultaSemProtocolo"));
  const int inicio = lote.value(0).toInt();
  const int fim = lote.value(1).toInt();
  const QString serie = lote.value(2).toString().trimmed();
  const QString pasta = QDir::fromNativeSeparators(PastaRetornoIPM());

  // Every file is read before anything is written: one unreadable answer
  // leaves the whole batch as it was.
  struct Evento {
    TnTipoMensagem tipo;
    QString texto, detalhe;
  };
  QList<Evento> eventos;
  TNFSeGeradaArray nfses;
  for (int n = inicio; n <= fim; ++n) {
    const QString arquivo = pasta + QStringLiteral("s_%1-%2-%3.xml").arg(FParNumeroLoteRPS).arg(serie).arg(n);
    const QFileInfo info(arquivo);
    if (!info.exists() || info.size() == 0) {
      eventos << Evento{TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSConsultaIpmNaoProcessado", serie, n), {}};
      continue;
    }
    TnXMLDocument doc;
    try {
      doc.LoadFromXML(ExtrairXmlRelevanteDeRetornoIPM(arquivo));
    } catch (const std::exception& e) {
      throw EConsultarLote(Vdconsts::text("ZuliSConsultaIpmIlegivel", QDir::toNativeSeparators(arquivo), n,
                                          QString::fromUtf8(e.what())));
    }
    const QString xml = doc.DocumentElement().XML();
    const QString numero = Entre(xml, QStringLiteral("numero_nfse"));
    if (numero.isEmpty()) {
      eventos << Evento{TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSConsultaIpmProblema", serie, n),
                        Filho(Filho(doc.DocumentElement(), 1), 1).Text().trimmed()};
      continue;
    }
    TNFSeGerada g;
    g.codigoEscrit = QString::number(FParCodigoEscrit);
    g.numeroRps = QString::number(n);
    g.serieRps = serie;
    g.status = QStringLiteral("1");
    g.codigoVerificacao = Entre(xml, QStringLiteral("cod_verificador_autenticidade"));
    g.dataEmissao = Entre(xml, QStringLiteral("data_nfse"));
    g.numeroNfse = numero;
    nfses << g;
    eventos << Evento{TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSConsultaIpmGerada", numero),
                      Vdconsts::text("ZuliSConsultaIpmRps", serie, n)};
  }
  AtualizarDadosServicoNotaComplem(nfses);
  for (const Evento& e : eventos)
    MostrarMensagemNaTree(e.texto, e.tipo, e.detalhe.isEmpty() ? QStringList{} : QStringList{e.detalhe});
}

// ---- DSF ------------------------------------------------------------------

void TZuliDPConsultarLoteRPS::ConsultarLoteRPSDSF() {
  PegarDadosConsulta();
  const QString url = ChaveCfg(QStringLiteral("URLAmbiente"));
  if (url.isEmpty()) {
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaSemUrlAmbiente"), TnTipoMensagem::ntMsgErro);
    return;
  }
  QString nsLote = ChaveCfg(QStringLiteral("NsLoteDSF"));
  if (nsLote.isEmpty()) nsLote = QStringLiteral("http://localhost:8080/WsNFe2/lote");
  QString nsTipos = ChaveCfg(QStringLiteral("NsTiposDSF"));
  if (nsTipos.isEmpty()) nsTipos = QStringLiteral("http://localhost:8080/WsNFe2/tp");
  QString base = nsLote;
  base.chop(base.endsWith(QLatin1String("/lote")) ? 5 : 0);
  const QString pedido = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                             "<ns1:ReqConsultaLote xmlns:ns1=\"%1\" xmlns:tipos=\"%2\""
                             " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"%1 %3\">"
                             "<Cabecalho><CodCidade>%4</CodCidade><CPFCNPJRemetente>%5</CPFCNPJRemetente>"
                             "<Versao>1</Versao><NumeroLote>%6</NumeroLote></Cabecalho></ns1:ReqConsultaLote>")
                             .arg(Esc(nsLote), Esc(nsTipos), Esc(base + QStringLiteral("/xsd/ReqConsultaLote.xsd")),
                                  QString::number(FCodigoFederal), Esc(FCnpjEscrit), Esc(FProtocolo));
  TnUtilNFSE::SalvarArquivoComoUTF8(
      pedido,
      Nutilarquivo::JuntarCaminho(
          FParPastaDestino, QStringLiteral("DSF_REMESSA_CONSULTA_%1-%2.xml").arg(FParNumeroLoteRPS).arg(Carimbo())));

  const QString classe = QStringLiteral("LoteRps");
  std::unique_ptr<TWsdlServico> porta =
      zuli::nfse::CriarServicoWsdl(classe, {.url = url,
                                            .descricao = QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS),
                                            .pastaLog = FParPastaDestino,
                                            .soapAction = QStringLiteral("consultarLote")});
  if (!porta) throw EConsultarLote(Vdconsts::text("ZuliSConsultaIndisponivel", FSistemaNF, classe));
  const QString resposta = porta->ChamarAndLog(pedido);
  const QString arquivo = Nutilarquivo::JuntarCaminho(
      FParPastaDestino,
      QStringLiteral("DSF_RETORNO_CONSULTA_%1-%2.xml").arg(Param("pNumeroLoteRPS").GetAsString(), Carimbo()));
  TnUtilNFSE::SalvarArquivoComoUTF8(resposta, arquivo);

  TnXMLDocument doc;
  CarregarResposta(doc, resposta, arquivo);
  const XmlNode raiz = doc.DocumentElement();
  const XmlNode cabecalho = FilhoExigido(raiz, 1, arquivo);
  const XmlNode alertas = Filho(raiz, 2), erros = Filho(raiz, 3), lista = Filho(raiz, 4);
  // Read in full before anything is shown or written.
  QStringList avisos;
  for (const XmlNode& a : alertas.ChildElements())
    avisos << Filho(a, 1).Text().trimmed() + QStringLiteral(" - ") + Filho(a, 2).Text().trimmed();
  if (FilhoExigido(cabecalho, 2, arquivo).Text().trimmed() == QLatin1String("true")) {
    TNFSeGeradaArray nfses;
    for (const XmlNode& n : lista.ChildElements()) {
      TNFSeGerada g;
      g.codigoEscrit = QString::number(FParCodigoEscrit);
      g.numeroRps = FilhoExigido(n, 5, arquivo).Text().trimmed();
      g.serieRps = FSerieRPSOriginal;
      g.status = QStringLiteral("1");
      g.codigoVerificacao = FilhoExigido(n, 3, arquivo).Text().trimmed();
      g.dataEmissao = FilhoExigido(n, 6, arquivo).Text().trimmed();
      g.numeroNfse = FilhoExigido(n, 2, arquivo).Text().trimmed();
      nfses << g;
    }
    AtualizarDadosServicoNotaComplem(nfses);
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaLegadoConfirmou", static_cast<int>(nfses.size())),
                          TnTipoMensagem::ntMsgConfirmacao, MontarArrayDescrNFSeGeradas(nfses));
  } else {
    for (const XmlNode& e : erros.ChildElements()) {
      QString texto;
      if (const XmlNode chave = Filho(e, 3))
        texto = Vdconsts::text("ZuliSConsultaDsfRps", Filho(chave, 3).Text().trimmed(), FSerieRPSOriginal);
      texto += Filho(e, 1).Text().trimmed() + QStringLiteral(" - ") + Filho(e, 2).Text().trimmed();
      MostrarMensagemNaTree(texto, TnTipoMensagem::ntMsgErro);
    }
  }
  for (const QString& a : avisos) MostrarMensagemNaTree(a, TnTipoMensagem::ntMsgAviso);
}

// ---- Betha, first generation ---------------------------------------------

QString TZuliDPConsultarLoteRPS::PostarBetha(const QString& envelope, const QString& url) {
  if (url.isEmpty()) throw EConsultarLote(Vdconsts::text("ZuliSConsultaSemUrl", QStringLiteral("ConsultaLoteRPS")));
  HttpRequest pedido;
  pedido.metodo = QStringLiteral("POST");
  pedido.url = url;
  pedido.corpo = envelope.toUtf8();
  pedido.AddHeader("Content-Type", "text/xml; charset=utf-8");
  pedido.AddHeader("SOAPAction", "\"\"");
  HttpClient http;
  for (int vez = 0; vez < 4; ++vez) {
    const QString resposta = QString::fromUtf8(http.send(pedido).corpo);
    if (!resposta.trimmed().isEmpty()) return resposta;
  }
  throw EConsultarLote(Vdconsts::text("ZuliSConsultaBethaSemConexao", FProtocolo));
}

namespace {

QString EnvelopeBetha(const QString& ns, const QString& corpo) {
  return zuli::nfse::kit::EnvelopeSoap({.ns = {{QStringLiteral("e"), ns}}, .cabecalho = QString()}, corpo);
}

// The SOAP body; a fault in it ends the batch.
XmlNode Corpo(const XmlNode& raiz, const QString& arquivo) {
  for (const XmlNode& f : raiz.ChildElements()) {
    if (f.LocalName() != QLatin1String("Body")) continue;
    const XmlNode falha = f.FindChild(QStringLiteral("Fault"));
    if (falha)
      throw EConsultarLote(Vdconsts::text("ZuliSConsultaLegFalhaSoap",
                                          PegarNodePorNome(falha, QStringLiteral("faultstring")).Text().trimmed(),
                                          arquivo));
    return f;
  }
  throw EConsultarLote(Vdconsts::text("ZuliSConsultaLegInvalida", QStringLiteral("Body"), arquivo));
}

}  // namespace

void TZuliDPConsultarLoteRPS::ConsultarLoteRPSBetha() {
  PegarDadosConsulta();
  const QString ns = ChaveCfg(QStringLiteral("XmlNs"));
  // Every element in the service's namespace, as its schema asks.
  const QString prestador =
      QStringLiteral("<e:Prestador><e:Cnpj>%1</e:Cnpj><e:InscricaoMunicipal>%2</e:InscricaoMunicipal></e:Prestador>")
          .arg(Esc(FCnpjEscrit), Esc(FInscrMunicEscrit));
  const QString protocolo = QStringLiteral("<e:Protocolo>%1</e:Protocolo>").arg(Esc(FProtocolo));

  // Betha asks the protocol first in the situation, last in the batch.
  const QString situacao = EnvelopeBetha(ns, QStringLiteral("<e:ConsultarSituacaoLoteRpsEnvio>") + protocolo +
                                                 prestador + QStringLiteral("</e:ConsultarSituacaoLoteRpsEnvio>"));
  SalvarXmlWS(situacao, QStringLiteral("BETHA"), QStringLiteral("CONSULTAR_SITUACAO_LOTE_RPS_ENVIO"));
  const QString respSituacao = PostarBetha(situacao, ChaveCfg(QStringLiteral("ConsultaSituacao")));
  const QString arqSituacao =
      SalvarXmlWS(respSituacao, QStringLiteral("BETHA"), QStringLiteral("CONSULTAR_SITUACAO_LOTE_RPS_RETORNO"));
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(respSituacao);
  } catch (const std::exception& e) {
    throw EConsultarLote(Vdconsts::text("ZuliSConsultaLegIlegivel", QString::fromUtf8(e.what()), arqSituacao));
  }
  const XmlNode lista =
      PegarNodePorNome(Corpo(doc.DocumentElement(), arqSituacao), QStringLiteral("ListaMensagemRetorno"));
  if (lista && !lista.ChildElements().isEmpty()) {
    for (const XmlNode& m : lista.ChildElements())
      MostrarMensagemNaTree(Filho(m, 2).Text().trimmed(), TnTipoMensagem::ntMsgErro);
    return;
  }

  const QString batch = EnvelopeBetha(ns, QStringLiteral("<e:ConsultarLoteRpsEnvio>") + prestador + protocolo +
                                              QStringLiteral("</e:ConsultarLoteRpsEnvio>"));
  SalvarXmlWS(batch, QStringLiteral("BETHA"), QStringLiteral("CONSULTAR_LOTE_RPS_ENVIO"));
  const QString resposta = PostarBetha(batch, ChaveCfg(QStringLiteral("ConsultaLoteRPS")));
  const QString arquivo = SalvarXmlWS(resposta, QStringLiteral("BETHA"), QStringLiteral("CONSULTAR_LOTE_RPS_RETORNO"));
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception& e) {
    throw EConsultarLote(Vdconsts::text("ZuliSConsultaLegIlegivel", QString::fromUtf8(e.what()), arquivo));
  }
  const XmlNode corpo = Corpo(doc.DocumentElement(), arquivo);
  const QList<XmlNode> comps = TnXmlUtils::SelectNodes(corpo, TnXmlUtils::X({QStringLiteral("ComplNfse")}));
  if (comps.isEmpty()) {
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaBethaNenhuma"), TnTipoMensagem::ntMsgAviso);
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaLegTenteMaisTarde"), TnTipoMensagem::ntMsgInformacao);
  } else {
    TNFSeGeradaArray nfses;
    for (const XmlNode& c : comps) {
      const XmlNode dados = Filho(FilhoExigido(c, 1, arquivo), 1);
      if (!dados) throw EConsultarLote(Vdconsts::text("ZuliSConsultaLegInvalida", QStringLiteral("InfNfse"), arquivo));
      const XmlNode rps = PegarNodePorNome(dados, QStringLiteral("IdentificacaoRps"));
      if (!rps)
        throw EConsultarLote(Vdconsts::text("ZuliSConsultaLegInvalida", QStringLiteral("IdentificacaoRps"), arquivo));
      TNFSeGerada g;
      g.codigoEscrit = QString::number(FParCodigoEscrit);
      g.status = QStringLiteral("1");
      g.codigoVerificacao = ValueTagOrEmpty(dados, QStringLiteral("CodigoVerificacao")).trimmed();
      g.dataEmissao = ValueTagOrEmpty(dados, QStringLiteral("DataEmissao")).trimmed();
      g.numeroNfse = PegarNodePorNome(dados, QStringLiteral("Numero")).Text().trimmed();
      g.serieRps = ValueTagOrEmpty(rps, QStringLiteral("Serie")).trimmed();
      g.numeroRps = ValueTagOrEmpty(rps, QStringLiteral("Numero")).trimmed();
      // The cancellation part, when there is one: its confirmation says "true".
      const XmlNode confirmacao = Filho(Filho(Filho(c, 2), 1), 2);
      if (Filho(confirmacao, 1).Text().trimmed() == QLatin1String("true")) {
        g.status = QStringLiteral("2");
        g.dataCancelamento = Filho(confirmacao, 2).Text().trimmed();
      }
      nfses << g;
    }
    AtualizarDadosServicoNotaComplem(nfses);
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaLegadoConfirmou", static_cast<int>(nfses.size())),
                          TnTipoMensagem::ntMsgConfirmacao);
  }
  MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaArquivoRetorno") + arquivo, TnTipoMensagem::ntMsgInformacao);
}

// ---- NotaControl, Giss and Ginfes -----------------------------------------

namespace {

// A reply read by namespace-blind local names: the NFS-e list, the messages,
// or the situation of the batch.
struct RespostaNotaControl {
  bool sucesso = false;
  int situacao = 0;
  QStringList mensagens;
  QString arquivo;
  TNFSeGeradaArray nfses;
};

QString Mensagem(const XmlNode& m) {
  const bool comRps = Filho(m, 1).LocalName() == QLatin1String("IdentificacaoRps");
  return Filho(m, comRps ? 2 : 1).Text().trimmed() + QStringLiteral(" - ") + Filho(m, comRps ? 3 : 2).Text().trimmed();
}

}  // namespace

QString TZuliDPConsultarLoteRPS::MontarCabecalhoGiss(const QString& nsCabecalho) {
  return QStringLiteral("<ns2:cabecalho xmlns:ns2=\"%1\" versao=\"3\"><versaoDados>3</versaoDados></ns2:cabecalho>")
      .arg(Esc(nsCabecalho));
}

void TZuliDPConsultarLoteRPS::ExecutarNotaControl() {
  QSqlQuery escrit = nDMConexao().ExecuteQuery(
      "SELECT ES.INSCRFEDERAL, ES.INSCRMUNIC FROM ESTAB ES JOIN ESCRITORIO E ON E.CODIGOEMPRESA = ES.CODIGOEMPRESA"
      " AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = ?",
      {FParCodigoEscrit});
  if (!escrit.next()) throw EConsultarLote(Vdconsts::text("ZuliSConsultaNcSemEstab"));
  const QString cnpj = Nutil::InscrFederalCanonica(escrit.value(0).toString());
  const QString inscricao = Nutil::SoDigitos(escrit.value(1).toString());
  // The series of this office's batch, not of any batch with that protocol.
  QSqlQuery lote = nDMConexao().ExecuteQuery(
      "SELECT PROTOCOLORECEB, SERIERPSORIGINAL FROM LOTERPSPROTOCOLO WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?",
      {FParCodigoEscrit, FParNumeroLoteRPS});
  if (!lote.next()) throw EConsultarLote(Vdconsts::text("ZuliSConsultaNcSemProtocolo"));
  FProtocolo = lote.value(0).toString().trimmed();
  FSerieRPSOriginal = lote.value(1).toString().trimmed();

  const auto cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
  if (!cfg) throw EConsultarLote(Vdconsts::text("ZuliSConsultaEscritorioSemSistema"));

  const auto ler = [&](const QString& resposta, const QString& arquivo, const QString& esperado) {
    RespostaNotaControl r;
    r.arquivo = arquivo;
    TnXMLDocument doc;
    CarregarResposta(doc, resposta, arquivo);
    const XmlNode raiz = doc.DocumentElement();
    const XmlNode primeiro = Filho(raiz, 1);
    const QString nome = primeiro.LocalName();
    if (nome == QLatin1String("ListaMensagemRetorno")) {
      for (const XmlNode& m : primeiro.ChildElements()) r.mensagens << Mensagem(m);
    } else if (nome == esperado && nome == QLatin1String("NumeroLote")) {
      r.sucesso = true;
      r.situacao = Filho(raiz, 2).Text().trimmed().toInt();
    } else if (nome == esperado) {
      r.sucesso = true;
      for (const XmlNode& comp : primeiro.ChildElements()) {
        const XmlNode dados = Filho(Filho(comp, 1), 1);
        const XmlNode rps = dados.FindChild(QStringLiteral("IdentificacaoRps"));
        if (!rps) throw EConsultarLote(Vdconsts::text("ZuliSConsultaLegInvalida", QStringLiteral("InfNfse"), arquivo));
        TNFSeGerada g;
        g.codigoEscrit = QString::number(FParCodigoEscrit);
        g.numeroRps = rps.FindChild(QStringLiteral("Numero")).Text().trimmed();
        g.serieRps = FSerieRPSOriginal;
        g.status = QStringLiteral("1");
        g.codigoVerificacao = dados.FindChild(QStringLiteral("CodigoVerificacao")).Text().trimmed();
        g.dataEmissao = dados.FindChild(QStringLiteral("DataEmissao")).Text().trimmed();
        g.numeroNfse = dados.FindChild(QStringLiteral("Numero")).Text().trimmed();
        r.nfses << g;
      }
    } else {
      r.mensagens << Vdconsts::text("ZuliSConsultaNcErroDesconhecido");
    }
    return r;
  };
  const auto relatar = [&](const RespostaNotaControl& r) {
    for (const QString& m : r.mensagens) MostrarMensagemNaTree(m, TnTipoMensagem::ntMsgErro);
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaNcArquivo") + r.arquivo, TnTipoMensagem::ntMsgInformacao);
  };
  const auto gravar = [&](const RespostaNotaControl& r) {
    AtualizarDadosServicoNotaComplem(r.nfses);
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaLegadoConfirmou", static_cast<int>(r.nfses.size())),
                          TnTipoMensagem::ntMsgConfirmacao, MontarArrayDescrNFSeGeradas(r.nfses));
  };
  const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

  if (FSistemaNF == 3) {
    const QString nsTipos = cfg->ExtrairURLDaCfgNfse(QStringLiteral("NsTiposComplexos")).trimmed();
    const auto montar = [&](const QString& raiz, const QString& ns) {
      QString prestador = QStringLiteral("<Prestador><t:CpfCnpj><t:Cnpj>%1</t:Cnpj></t:CpfCnpj>").arg(Esc(cnpj));
      if (!inscricao.isEmpty())
        prestador += QStringLiteral("<t:InscricaoMunicipal>%1</t:InscricaoMunicipal>").arg(Esc(inscricao));
      return declaracao + QStringLiteral("<%1 xmlns=\"%2\" xmlns:t=\"%3\">").arg(raiz, Esc(ns), Esc(nsTipos)) +
             prestador + QStringLiteral("</Prestador><Protocolo>%1</Protocolo></%2>").arg(Esc(FProtocolo), raiz);
    };
    const auto chamar = [&](const QString& acao, const QString& pedido, const QString& servico,
                            const QString& servicoResposta) {
      const QString url = cfg->ExtrairURLDaCfgNfse(QStringLiteral("URLAmbiente")).trimmed();
      if (url.isEmpty()) throw EConsultarLote(Vdconsts::text("ZuliSConsultaSemUrlAmbiente"));
      const QString classe = QStringLiteral("ServicosSoap");
      std::unique_ptr<TWsdlServico> porta =
          zuli::nfse::CriarServicoWsdl(classe, {.url = url,
                                                .descricao = acao + QStringLiteral("_%1").arg(FParNumeroLoteRPS),
                                                .pastaLog = FParPastaDestino,
                                                .soapAction = acao});
      if (!porta) throw EConsultarLote(Vdconsts::text("ZuliSConsultaIndisponivel", FSistemaNF, classe));
      SalvarXmlWS(pedido, QStringLiteral("NOTACONTROL"), servico);
      const QString resposta = porta->ChamarAndLog(pedido);
      return std::make_pair(resposta, SalvarXmlWS(resposta, QStringLiteral("NOTACONTROL"), servicoResposta));
    };
    const auto [respSit, arqSit] = chamar(
        QStringLiteral("ConsultaSituacaoLoteRPS"),
        montar(QStringLiteral("ConsultarSituacaoLoteRpsEnvio"),
               cfg->ExtrairURLDaCfgNfse(QStringLiteral("XmlNsConsultarSituacaoLoteRpsEnvio")).trimmed()),
        QStringLiteral("CONSULTAR-SITUACAO-LOTE-RPS-ENVIO"), QStringLiteral("CONSULTAR-SITUACAO-LOTE-RPS-RESPOSTA"));
    const RespostaNotaControl situacao = ler(respSit, arqSit, QStringLiteral("NumeroLote"));
    if (!situacao.sucesso) return relatar(situacao);
    if (situacao.situacao == 2) {
      MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaNcNaoProcessado", FParNumeroLoteRPS),
                            TnTipoMensagem::ntMsgAviso);
      return;
    }
    if (situacao.situacao != 4 && situacao.situacao != 3) {
      // Not silence: the user sees where the batch stands.
      MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaNcSituacao", situacao.situacao), TnTipoMensagem::ntMsgAviso);
      return;
    }
    const auto [resp, arq] =
        chamar(QStringLiteral("ConsultarLoteRps"),
               montar(QStringLiteral("ConsultarLoteRpsEnvio"),
                      cfg->ExtrairURLDaCfgNfse(QStringLiteral("XmlnsConsultarLoteRpsEnvio")).trimmed()),
               QStringLiteral("CONSULTAR-LOTE-RPS-ENVIO"), QStringLiteral("CONSULTAR-LOTE-RPS-RESPOSTA"));
    const RespostaNotaControl r = ler(resp, arq, QStringLiteral("ListaNfse"));
    // Processed with errors: the situation first, then what the batch says.
    if (situacao.situacao == 3)
      MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaNcSituacao", 3), TnTipoMensagem::ntMsgErro);
    return r.sucesso ? gravar(r) : relatar(r);
  }

  // Giss and Ginfes: the requests and the reader are their batch generator's.
  const QString nomeGerador = QString::fromLatin1(zuli::nfse::kGeradorGinfes);
  DMPtr<TnDMPowerParam> gerador =
      FindClassInfo(nomeGerador) ? CriarDMNovoAs<TnDMPowerParam>(nomeGerador) : DMPtr<TnDMPowerParam>();
  auto* ginfes = dynamic_cast<zuli::nfse::IConsultaLoteGinfes*>(gerador.get());
  if (!ginfes) throw EConsultarLote(Vdconsts::text("ZuliSConsultaIndisponivel", FSistemaNF, nomeGerador));
  ginfes->DefinirEscritorioConsulta(FParCodigoEscrit);
  const QString pedido = ginfes->GerarXMLConsultarLoteRPS(cnpj, inscricao, FProtocolo, PegarCert());
  SalvarXmlWS(pedido, QStringLiteral("GISS"), QStringLiteral("CONSULTAR-LOTE-RPS-ENVIO"));
  std::unique_ptr<zuli::nfse::TnWsdlGinfes> servico = zuli::nfse::TnWsdlGinfesFactory::Build(*cfg, FSistemaNF);
  if (auto* padrao = dynamic_cast<zuli::nfse::TnWsdlGinfesPadrao*>(servico.get())) {
    if (FCertSelecionado.isEmpty()) FCertSelecionado = PegarCert();
    padrao->FCertificado = FCertSelecionado;
  }
  const QString resposta = servico->ConsultarLoteRpsV3(
      MontarCabecalhoGiss(cfg->ExtrairURLDaCfgNfse(QStringLiteral("NsCabecalho")).trimmed()), pedido);
  const QString arquivo = SalvarXmlWS(resposta, QStringLiteral("GISS"), QStringLiteral("CONSULTAR-LOTE-RPS-RESPOSTA"));
  TRetornoWS lido;
  try {
    lido = ginfes->CriarRetornoConsultarLoteRPS(resposta);
  } catch (const zuli::nfse::ERespostaConsultaGinfes& e) {
    throw EConsultarLote(
        Vdconsts::text(e.legivel() ? "ZuliSConsultaLegInvalida" : "ZuliSConsultaLegIlegivel", e.mensagem(), arquivo));
  }
  RespostaNotaControl r{.sucesso = lido.sucesso, .mensagens = lido.mensagens, .arquivo = arquivo, .nfses = lido.nfses};
  // The series of the batch row, whatever the reply repeats.
  for (TNFSeGerada& g : r.nfses) g.serieRps = FSerieRPSOriginal;
  r.sucesso ? gravar(r) : relatar(r);
}

// ---- Betha, version 2 ------------------------------------------------------

void TZuliDPConsultarLoteRPS::ConsultarLoteRPSBethaVersao2() {
  PegarDadosConsulta();
  const QString url = ChaveCfg(QStringLiteral("URLConsulta"));
  if (url.isEmpty()) throw EConsultarLote(Vdconsts::text("ZuliSConsultaSemUrl", QStringLiteral("URLConsulta")));
  if (FCertSelecionado.trimmed().isEmpty()) FCertSelecionado = TnUtilNFSE::PegarCertificado(FParCodigoEscrit);
  const QString classe = QStringLiteral("TWsdlServicoBethaVersao2Consultar");
  std::unique_ptr<TWsdlServico> servico =
      zuli::nfse::CriarServicoWsdl(classe, {.url = url,
                                            .descricao = QStringLiteral("Consultar_Lote_%1").arg(FParNumeroLoteRPS),
                                            .pastaLog = FParPastaDestino,
                                            .certificado = FCertSelecionado});
  if (!servico) throw EConsultarLote(Vdconsts::text("ZuliSConsultaIndisponivel", FSistemaNF, classe));
  servico->FCertificado = FCertSelecionado;
  QString ns = ChaveCfg(QStringLiteral("XmlNsBethaVersao2"));
  if (ns.isEmpty()) ns = QStringLiteral("http://www.betha.com.br/e-nota-contribuinte-ws");
  // The registration is not sent: Betha takes the tax id alone.
  const QString pedido = QStringLiteral(
                             "<ConsultarLoteRpsEnvio xmlns=\"%1\"><Prestador><CpfCnpj><Cnpj>%2</Cnpj></CpfCnpj>"
                             "</Prestador><Protocolo>%3</Protocolo></ConsultarLoteRpsEnvio>")
                             .arg(Esc(ns), Esc(FCnpjEscrit), Esc(FProtocolo));
  const QString resposta = servico->ChamarAndLog(pedido);
  TRetornoWS retorno = MontarRetornoWSBethaVersao2(resposta);
  if (retorno.arquivo.isEmpty()) retorno.arquivo = servico->PegarNomeArqLogResponse();
  for (TNFSeGerada& n : retorno.nfses) {
    n.status = QStringLiteral("1");
    n.dataCancelamento.clear();
  }
  TratarRetornoWSAtualizarRPS(retorno);
}

TRetornoWS TZuliDPConsultarLoteRPS::MontarRetornoWSBethaVersao2(const QString& xmlRetorno) {
  zuli::nfse::TConsultadorLoteRPSBetha2 leitor;
  leitor.CodigoEscrit = FParCodigoEscrit;
  leitor.Lote = FParNumeroLoteRPS;
  leitor.Path = FParPastaDestino;
  leitor.PathLog = FParPastaDestino;
  return leitor.MontarRetornoWSConsultaLote(xmlRetorno);
}

// ---- Curitiba ----------------------------------------------------------------

void TZuliDPConsultarLoteRPS::ConsultarLoteRPSAbrasf() {
  PegarDadosConsulta();
  const QString classe = QStringLiteral("TConsultadorLoteRPSEspecCuritibaPR");
  const auto* fabrica = zuli::nfse::RegistroNfse::Buscar<zuli::nfse::FabricaConsultorCuritiba>(classe);
  std::unique_ptr<zuli::nfse::TnConsultorLoteCuritiba> consultor = fabrica ? (*fabrica)() : nullptr;
  if (!consultor) throw EConsultarLote(Vdconsts::text("ZuliSConsultaIndisponivel", FSistemaNF, classe));
  consultor->CnpjPrestador = FCnpjEscrit;
  consultor->InscrMunicPrestador = FInscrMunicEscrit;
  consultor->Protocolo = FProtocolo;
  consultor->Lote = FParNumeroLoteRPS;
  consultor->PathLog = FParPastaDestino + QStringLiteral("Log") + QDir::separator();
  consultor->Path = FParPastaDestino;
  consultor->CodigoEscrit = FParCodigoEscrit;
  consultor->Url = ChaveCfg(QStringLiteral("Url"));
  // The provider's action base is a setting: it is the provider's to change.
  const QString base = ChaveCfg(QStringLiteral("SoapActionBase"));
  consultor->SoapAction = base + QStringLiteral("/ConsultarLoteRps");
  consultor->SoapActionSituacao = base + QStringLiteral("/ConsultarSituacaoLoteRps");
  consultor->SoapActionValidarXml = base + QStringLiteral("/ValidarXml");
  consultor->CertSelecionado = FCertSelecionado;
  TRetornoWS retorno;
  consultor->Consultar(retorno);
  if (!retorno.sucesso) {
    MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgErro, retorno.mensagens);
  } else {
    AtualizarDadosServicoNotaComplem(retorno.nfses);
    MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgConfirmacao,
                          MontarArrayDescrNFSeGeradas(retorno.nfses));
  }
  MostrarArquivo(retorno.arquivo);
}
