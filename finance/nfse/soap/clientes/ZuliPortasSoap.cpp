#include "ZuliPortasSoap.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/xml.h>

using namespace platform;

namespace zuli::nfse::soap {

namespace {

// Operations of the same parts, in interface order.
QList<SoapOperacaoDef> Operacoes(const QStringList& nomes, const QList<SoapParteDef>& partes) {
  QList<SoapOperacaoDef> r;
  for (const QString& n : nomes) r.append({.nome = n, .partes = partes});
  return r;
}

const SoapParteDef Texto(const char* nome) { return {.nome = QLatin1String(nome)}; }

}  // namespace

QString NsBethaVersao2() { return QStringLiteral("http://www.betha.com.br/e-nota-contribuinte-ws"); }
QString NsAbrasf2Ws() { return QStringLiteral("http://www.abrasf.org.br/nfse.xsd"); }
QString NsAspNet() { return QStringLiteral("http://tempuri.org/"); }

SoapBinding PortaNotaControl(const QString&) {
  SoapBinding b;
  b.targetNamespace = QStringLiteral("http://www.notacontrol.com.br/webservice/nfd");
  b.versao = SoapVersion::Soap12;
  b.acao = b.targetNamespace + QStringLiteral("/%operationName%");
  b.charset = QStringLiteral("utf-8");
  b.operacoes =
      Operacoes({"RecepcionarLoteRps", "ConsultaSituacaoLoteRPS", "ConsultarSituacaoLoteRPS", "ConsultaNFSePorRPS",
                 "ConsultarNFSePorRPS", "ConsultarLoteRps", "ConsultarNfse", "CancelarNfse"},
                {Texto("xml")});
  return b;
}

SoapBinding PortaDsf(const QString&) {
  SoapBinding b;
  b.targetNamespace = QStringLiteral("http://proces.wsnfe2.dsfnet.com.br");
  b.estilo = SoapStyle::RpcEncoded;
  b.charset = QStringLiteral("UTF-8");
  b.operacoes = Operacoes({"consultarSequencialRps", "enviarSincrono", "testeEnviar", "enviar", "consultarLote",
                           "consultarNota", "cancelar", "consultarNFSeRps"},
                          {Texto("mensagemXml")});
  return b;
}

SoapBinding PortaBethaVersao2(const QString&) {
  SoapBinding b;
  b.targetNamespace = NsBethaVersao2();
  b.charset = QStringLiteral("UTF-8");
  const QList<SoapParteDef> partes{{.nome = QStringLiteral("nfseCabecMsg"), .semNamespace = true},
                                   {.nome = QStringLiteral("nfseDadosMsg"), .semNamespace = true}};
  const QStringList nomes{"CancelarNfse",
                          "ConsultarLoteRps",
                          "ConsultarNfseFaixa",
                          "ConsultarNfsePorRps",
                          "ConsultarNfseServicoPrestado",
                          "ConsultarNfseServicoTomado",
                          "GerarNfse",
                          "RecepcionarLoteRps",
                          "RecepcionarLoteRpsSincrono",
                          "SubstituirNfse"};
  const QStringList acoes{"CancelarNfseEnvio",
                          "ConsultarLoteRpsEnvio",
                          "ConsultarNfseFaixaEnvio",
                          "ConsultarNfseRpsEnvio",
                          "ConsultarNfseServicoPrestadoEnvio",
                          "ConsultarNfseServicoTomadoEnvio",
                          "GerarNfseEnvio",
                          "RecepcionarLoteRpsEnvio",
                          "RecepcionarLoteRpsSincronoEnvio",
                          "SubstituirNfseEnvio"};
  for (qsizetype i = 0; i < nomes.size(); ++i)
    b.operacoes.append({.nome = nomes[i], .acao = acoes[i], .partes = partes});
  b.elementoResultado = QStringLiteral("return");
  return b;
}

SoapBinding PortaRS0399Consulta(const QString&) {
  SoapBinding b;
  b.targetNamespace = QStringLiteral("http://nfse.rs0399.rs.gov.br");
  b.versao = SoapVersion::Soap12;
  b.acao = QStringLiteral("urn:%operationName%");
  b.charset = QStringLiteral("UTF-8");
  b.operacoes = Operacoes({"consultarLoteRps", "consultarNfsePorRps", "consultarSituacaoLoteRps", "consultarNfse"},
                          {Texto("xml")});
  b.elementoResultado = QStringLiteral("return");
  return b;
}

SoapBinding PortaRS0399Cancelamento(const QString&) {
  SoapBinding b = PortaRS0399Consulta();
  b.acao = QStringLiteral("urn:cancelarNfse");
  b.operacoes = Operacoes({"cancelarNfse"}, {Texto("xml")});
  return b;
}

SoapBinding PortaFozIguacu(const QString&) {
  SoapBinding b;
  b.targetNamespace = NsAspNet();
  b.versao = SoapVersion::Soap12;
  b.acao = NsAspNet() + QStringLiteral("%operationName%");
  b.charset = QStringLiteral("utf-8");
  b.operacoes.append({.nome = QStringLiteral("HelloWorld")});
  b.operacoes += Operacoes({"RecebeLoteRPS", "ConsultarNFSEPorRPS", "ConsultarLoteRPS", "ConsultaNFSE",
                            "CancelamentoNFSE", "ConsultarSituacaoLoteRPS"},
                           {{.nome = QStringLiteral("xml"), .xml = true}});
  b.elementoResultado = QStringLiteral("%operationName%Result");
  return b;
}

SoapBinding PortaPR0209(const QString& endereco) {
  // The namespace and the actions are the address character for character.
  SoapBinding b;
  b.targetNamespace = endereco;
  b.estilo = SoapStyle::RpcEncoded;
  b.acao = endereco + QStringLiteral("#%operationName%");
  b.operacoes = Operacoes({"EnviarLoteRps", "EnviarLoteRpsSincrono", "GerarNfse", "CancelarNfse", "SubstituirNfse",
                           "ConsultarLoteRps", "ConsultarNfseRps", "ConsultarNfseServicoPrestado",
                           "ConsultarNfseServicoTomado", "ConsultarNfseFaixa", "ValidarXml", "Teste"},
                          {Texto("xml")});
  return b;
}

SoapBinding PortaFissLex(const QString&) {
  SoapBinding b;
  b.targetNamespace = QStringLiteral("FISS-LEX");
  b.acao = QStringLiteral("FISS-LEXaction/AWS_CANCELARNFSE.Execute");
  b.charset = QStringLiteral("utf-8");
  b.operacoes.append({.nome = QStringLiteral("Execute"),
                      .partes = {Texto("Cancelarnfseenvio")},
                      .elementoCorpo = QStringLiteral("WS_CancelarNfse.Execute"),
                      .elementoResultado = QStringLiteral("Cancelarnfseresposta")});
  return b;
}

SoapBinding PortaCaxiasSul(const QString&) {
  SoapBinding b;
  b.targetNamespace = QStringLiteral("http://nfse.caxias.rs.gov.br/");
  b.estilo = SoapStyle::RpcEncoded;
  b.operacoes =
      Operacoes({"anularNotaFiscal", "cancelarLote", "cancelarNotaFiscal", "consultarNotaFiscal",
                 "consultarSituacaoNotaFiscal", "enviarLoteDms", "enviarLoteNotas", "inutilizacao", "licencaTLS",
                 "obterCriticaLote", "obterCriticaLoteDms", "obterLoteNotaFiscal", "obterNotaFiscal",
                 "obterNotaFiscalXml", "obterNotasEmPNG", "obterReciboLote", "obterStatusLoteDms", "pedidoGuia"},
                {Texto("xml")});
  b.operacoes.append({.nome = QStringLiteral("ping"), .partes = {Texto("bd")}});
  return b;
}

SoapBinding PortaDigifred(const QString&) {
  SoapBinding b;
  b.targetNamespace = NsAbrasf2Ws();
  b.acao = NsAbrasf2Ws() + QStringLiteral("/%operationName%");
  b.charset = QStringLiteral("UTF-8");
  const QList<SoapParteDef> partes{{.nome = QStringLiteral("nfseCabecMsg"), .semNamespace = true},
                                   {.nome = QStringLiteral("nfseDadosMsg"), .semNamespace = true}};
  for (const char* n : {"CancelarNfse", "ConsultarLoteRps", "ConsultarNfseServicoPrestado",
                        "ConsultarNfseServicoTomado", "ConsultarNfsePorFaixa", "ConsultarNfsePorRps",
                        "RecepcionarLoteRps", "GerarNfse", "SubstituirNfse", "RecepcionarLoteRpsSincrono"})
    b.operacoes.append({.nome = QLatin1String(n),
                        .partes = partes,
                        .elementoCorpo = QLatin1String(n) + QStringLiteral("Request"),
                        .elementoResultado = QStringLiteral("outputXML")});
  return b;
}

SoapBinding PortaAracajuSE(const QString&) {
  SoapBinding b;
  b.targetNamespace = NsAspNet();
  b.acao = NsAspNet() + QStringLiteral("INfseServices/%operationName%");
  b.operacoes = Operacoes(
      {"RecepcionarLoteRps", "ConsultarSituacaoLoteRps", "ConsultarNfsePorRps", "ConsultarNfse", "ConsultarLoteRps",
       "CancelarNfse"},
      {{.nome = QStringLiteral("cabec"), .anulavel = true}, {.nome = QStringLiteral("msg"), .anulavel = true}});
  b.elementoResultado = QStringLiteral("%operationName%Result");
  return b;
}

SoapBinding PortaItajaiSC(const QString&) {
  SoapBinding b;
  b.targetNamespace = QStringLiteral("http://nfse.itajai.sc.gov.br/");
  b.estilo = SoapStyle::RpcEncoded;
  b.charset = QStringLiteral("UTF-8");
  b.operacoes = Operacoes({"RecepcionarLoteRps", "GerarNfse", "ConsultarSituacaoLoteRps", "ConsultarNfsePorRps",
                           "ConsultarLoteRps", "ConsultarNfseFaixa", "CancelarNfse"},
                          {Texto("XML")});
  return b;
}

namespace {

SoapBinding PortaPronim(const char* interface, const QStringList& operacoes) {
  SoapBinding b;
  b.targetNamespace = NsAspNet();
  b.acao = NsAspNet() + QLatin1String(interface) + QStringLiteral("/%operationName%");
  b.charset = QStringLiteral("utf-8");
  b.operacoes = Operacoes(operacoes, {Texto("xmlEnvio")});
  b.elementoResultado = QStringLiteral("%operationName%Result");
  return b;
}

}  // namespace

SoapBinding PortaPronimGeracao(const QString&) {
  return PortaPronim("INFSEGeracao", {"RecepcionarLoteRps", "CancelarNfse"});
}

SoapBinding PortaPronimConsultas(const QString&) {
  return PortaPronim("INFSEConsultas",
                     {"ConsultarSituacaoLoteRps", "ConsultarNfsePorRps", "ConsultarLoteRps", "ConsultarNfse"});
}

SoapBinding PortaSP0032(const QString&) {
  SoapBinding b;
  b.targetNamespace = QStringLiteral("nfse");
  b.acao = QStringLiteral("nfseaction/ANFSE.Execute");
  b.charset = QStringLiteral("UTF-8");
  b.operacoes.append({.nome = QStringLiteral("Execute"),
                      .partes = {Texto("Operacao"), Texto("Usuario"), Texto("Senha"), Texto("Webxml")},
                      .elementoCorpo = QStringLiteral("Nfse.Execute"),
                      .elementoResultado = QStringLiteral("Mensagem")});
  return b;
}

QString EnderecoServico(const QString& url, const QString& chave) {
  QString e = url.trimmed();
  for (const char* sufixo : {"?singleWsdl", "?wsdl"}) {
    const qsizetype i = e.indexOf(QLatin1String(sufixo), 0, Qt::CaseInsensitive);
    if (i >= 0) e.truncate(i);
  }
  // No built-in host: the office's data go only where it configured.
  if (e.isEmpty()) throw Error(Vdconsts::text("ZuliSPortaSemEndereco", chave));
  return e;
}

QString LerResultado(const SoapBinding& porta, const QString& operacao, const QString& resposta, const QString& log) {
  const QString elemento = porta.ElementoResultado(operacao);
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception&) {
    throw Error(Vdconsts::text("ZuliSPortaRespostaIlegivel", log));
  }
  const XmlNode raiz = doc.DocumentElement();
  XmlNode corpo;
  if (raiz.LocalName() == QLatin1String("Envelope"))
    for (const XmlNode& f : raiz.ChildElements())
      if (f.LocalName() == QLatin1String("Body")) corpo = f;
  const QList<XmlNode> respostas = corpo.isNull() ? QList<XmlNode>() : corpo.ChildElements();
  XmlNode resultado;
  if (!respostas.isEmpty())
    for (const XmlNode& f : respostas.first().ChildElements())
      if (elemento.isEmpty() || f.LocalName() == elemento) {
        resultado = f;
        break;
      }
  if (resultado.isNull())
    throw Error(Vdconsts::text("ZuliSPortaSemResultado", elemento.isEmpty() ? operacao : elemento, log));
  return resultado.ChildElements().isEmpty() ? resultado.Text() : resultado.InnerXML();
}

}  // namespace zuli::nfse::soap
