/*
 * Adapts the ABRASF cancellation to six provider families and registers a factory for each under
 * its class name. Most keep the base's Cancelar and replace only the steps that differ: which
 * configuration is read, how the request is built, and which call object wraps it in SOAP and
 * unwraps the answer. Two set FTemplateCancelamento first and then hand over to the base, which
 * passes it to its kept call object. Conam shares little more than the number check: it builds,
 * sends, parses and logs its own exchange. Request values come from the stored FNFSeGerada or the
 * note passed in.
 */
#include "ZuliCancelarNfseVariantes.h"

#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/soap.h>
#include <platform/xml.h>

#include "ZuliWsdlServicoGenerico.h"

using namespace platform;
using zuli::nfse::NovoCancelador;
using zuli::nfse::NsAbrasf2;
using zuli::nfse::kit::CData;
using zuli::nfse::kit::EnvelopeSoap;
using zuli::nfse::kit::Esc;

namespace {

const QString NsPR0350 = QStringLiteral("http://www.ginfes.com.br/servico_cancelar_nfse_envio_v03.xsd");
const QString NsServicoPR0350 = QStringLiteral("http://nfse.pr0350.gov.br/ws");
// The static Template members further down are built from these constants during static
// initialization, which follows the order of definition within a file, so the constants must stay
// above them.
const QString NsWsAbrasf = QStringLiteral("http://www.abrasf.org.br/nfse");
const QString NsDBSeller = QStringLiteral("http://nfse.dbseller.com.br/webservice/index/homologacao");
const QString NsIssWeb = QStringLiteral("http://www.issweb.com.br/nfse");

QString Elemento(const char* nome, const QString& valor) {
  // The tag name is read as Latin-1 and inserted as it is; only the value is escaped.
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), Esc(valor));
}

}  // namespace

// ---- call objects -----------------------------------------------------------

QString TWsdlServicoCancelarNfsePR0350::MontarEnvelope(const QString& xml) {
  SoapBinding b;
  b.targetNamespace = NsServicoPR0350;
  b.acao = QStringLiteral("%operationName%");
  b.partesSemNamespace = true;
  // The operation takes two parts: arg0 goes out empty and arg1 carries the signed request.
  return platform::MontarEnvelope(b, QStringLiteral("CancelarNfseV3"),
                                  {{QStringLiteral("arg0"), QString(), false}, {QStringLiteral("arg1"), xml, false}});
}

QString TWsdlServicoCancelarNfsePR0350::Chamar(const QString& xml) {
  const QString resposta = Postar(MontarEnvelope(xml), QStringLiteral("CancelarNfseV3"), SoapVersion::Soap11);
  const QString retorno = TnSoapUtils::Desenvelopar(resposta, QStringLiteral("return"));
  // An answer without a "return" element is handed on whole, so the reader still gets something to
  // parse. If it is well-formed XML without a CancelarNfseResposta, the result is "Erro
  // desconhecido".
  return retorno.isEmpty() ? resposta : retorno;
}

QString TnWsdlCoplanCancelamento::MontarEnvelope(const QString& xml) {
  // The header names version 2.01 twice, as attribute and as element, so the two have to change
  // together.
  const QString cabecalho = QStringLiteral(
                                "<cabecalho versao=\"2.01\" xmlns=\"%1\"><versaoDados>2.01</versaoDados>"
                                "</cabecalho>")
                                .arg(NsAbrasf2);
  // Header and request both travel as CDATA, which makes them text inside the SOAP body: their own
  // tags and namespaces do not become part of the envelope.
  return EnvelopeSoap(
      {.antes = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), .prefixo = QStringLiteral("S")},
      QStringLiteral("<nfse_web_service.CANCELARNFSE xmlns=\"Tributario\"><Cancelarnfserequest>"
                     "<nfseCabecMsg>%1</nfseCabecMsg><nfseDadosMsg>%2</nfseDadosMsg></Cancelarnfserequest>"
                     "</nfse_web_service.CANCELARNFSE>")
          .arg(CData(cabecalho), CData(xml)));
}

QString TnWsdlCoplanCancelamento::Chamar(const QString& xml) {
  FMostrarExceptionPadrao = false;
  const QString resposta = TnUtilNFSE::EnviarMensagemSoap2(
      MontarEnvelope(xml), FUrl, QStringLiteral("Tributarioaction/ANFSE_WEB_SERVICE.CANCELARNFSE"), FPastaLog,
      QStringLiteral("Cancelar_Lote"));
  // The provider's answer comes as text inside outputXML, escaped or in CDATA, and has to be
  // unpacked before LerRespostaCancelamento can look for its root.
  return TnXmlUtils::ParseEscapedOrCDataXml(resposta, QStringLiteral("outputXML"));
}

// ---- PR0350 -------------------------------------------------------------------

void TZuliCancelarNfsePR0350::CarregarCfgNfse() {
  // The base version is not called, so the SOAP action and answer element fields stay empty. That
  // works because this variant's call object states its own operation and return element.
  FURLCancelamento = TnUtilNFSE::VarNfse(QStringLiteral("URLCancelamento"), FCodigoEscrit);
}

QString TZuliCancelarNfsePR0350::MontarXMLCancelamento() {
  // Uses the ABRASF 2 layout with the provider's own namespace and the default CpfCnpj wrapper;
  // the signature goes inside Pedido.
  return MontarXMLCancelamentoAbrasf2(NsPR0350, QStringLiteral("cancelar"));
}

TWsdlServico* TZuliCancelarNfsePR0350::PegarWsdlServicoCancelarNfse() {
  // Every request gets a new call object, because its description, built from the NFS-e, RPS and
  // series, is passed to the constructor. GuardarChamada owns it and releases the one before.
  return GuardarChamada(
      std::make_unique<TWsdlServicoCancelarNfsePR0350>(FURLCancelamento, DescricaoChamadaVariante(), FPathLog));
}

// ---- Coplan ------------------------------------------------------------------

void TZuliCancelarNfseCoplan::CarregarCfgNfse() {
  // Only the address is configurable here; the SOAP action is fixed in TnWsdlCoplanCancelamento.
  FURLCancelamento = TnUtilNFSE::VarNfse(QStringLiteral("URLCancelamento"), FCodigoEscrit);
}

QString TZuliCancelarNfseCoplan::MontarXMLCancelamento() {
  return MontarXMLCancelamentoAbrasf2(NsAbrasf2, QStringLiteral("cancelar"));
}

TWsdlServico* TZuliCancelarNfseCoplan::PegarWsdlServicoCancelarNfse() {
  // As with PR0350, the returned pointer is valid only until the next call to this method replaces
  // the object.
  return GuardarChamada(
      std::make_unique<TnWsdlCoplanCancelamento>(FURLCancelamento, DescricaoChamadaVariante(), FPathLog));
}

// ---- GovDigital --------------------------------------------------------------

const QString TZuliCancelarNfseGovDigitalWS::Template =
    EnvelopeSoap({.antes = QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"),
                  .ns = {{QStringLiteral("nfse"), NsWsAbrasf}},
                  .cabecalho = QString()},
                 QStringLiteral("<nfse:CancelarNfseRequest><nfseCabecMsg><![CDATA["
                                "<ns2:cabecalho xmlns=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:ns2=\"%1\" "
                                "versao=\"2.00\"><ns2:versaoDados>2.00</ns2:versaoDados></ns2:cabecalho>]]>"
                                "</nfseCabecMsg><nfseDadosMsg><![CDATA[{{template}}]]></nfseDadosMsg>"
                                "</nfse:CancelarNfseRequest>")
                     .arg(NsAbrasf2));

void TZuliCancelarNfseGovDigitalWS::CarregarCfgNfse() {
  // The SOAP action and the answer element are not read here but at each request, under keys that
  // differ from the base's.
  FURLCancelamento = TnUtilNFSE::VarNfse(QStringLiteral("URLCancelamento"), FCodigoEscrit);
}

QString TZuliCancelarNfseGovDigitalWS::MontarXMLCancelamento() {
  // The reference is deliberately not const: the adjusted registration is written into this
  // object's copy of the note, and the caller's note keeps its own.
  TNFSeGerada& n = FNFSeGerada;
  bool ok = false;
  const int municipio = n.codigoMunicipio.trimmed().toInt(&ok);
  // Must come before the request is built, since MontarXMLCancelamentoAbrasf2 reads the
  // registration from the same copy. A code such as " 1234567 " is passed as 1234567; an empty or
  // non-numeric one is passed as 0. If the adjusted registration is blank, its element is left out
  // of the request.
  n.inscricaoMunicipal = TnUtilNFSE::AjustarInscrMunicipal(n.inscricaoMunicipal, ok ? municipio : 0);
  return MontarXMLCancelamentoAbrasf2(NsAbrasf2, QStringLiteral("cancelar"));
}

TWsdlServico* TZuliCancelarNfseGovDigitalWS::PegarWsdlServicoCancelarNfse() {
  // Template already holds the envelope and the CDATA around {{template}}, so the signed request
  // must not be wrapped again before the call.
  return GuardarChamada(std::make_unique<TWsdlServicoGenerico>(
      FURLCancelamento, TnUtilNFSE::VarNfse(QStringLiteral("SoapActionCancelarNfse"), FCodigoEscrit), Template,
      TnUtilNFSE::VarNfse(QStringLiteral("ElementoRetornoCancelamento"), FCodigoEscrit), DescricaoChamadaVariante(),
      PegarCertificado(), FPathLog, false));
}

// ---- DBSeller ----------------------------------------------------------------

const QString TZuliCancelarNfseDBSeller::Template =
    EnvelopeSoap({.antes = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
                  .prefixo = QStringLiteral("soap"),
                  .ns = {{QStringLiteral("xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")},
                         {QStringLiteral("xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema")},
                         {QStringLiteral("ii"), NsDBSeller}}},
                 QStringLiteral("<ii:CancelarNfse><xml><![CDATA[{{template}}]]></xml></ii:CancelarNfse>"));

QString TZuliCancelarNfseDBSeller::MontarXMLCancelamento() {
  const TNFSeGerada& n = FNFSeGerada;
  // Differs from both shared layouts: a CancelarNfse wrapper, no namespace, a lower-case id and a
  // Cnpj without CpfCnpj. The cancellation code is 2 where the base sends 0, and the signature
  // goes inside Pedido, not after it. An empty municipal registration leaves its element out.
  const QString xml = QStringLiteral(
                          "<CancelarNfse><CancelarNfseEnvio><Pedido><InfPedidoCancelamento id=\"canc1\">"
                          "<IdentificacaoNfse>%1%2%3%4</IdentificacaoNfse>"
                          "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                          "</CancelarNfseEnvio></CancelarNfse>")
                          .arg(Elemento("Numero", n.numeroNfse.trimmed()), Elemento("Cnpj", n.cnpjPrestador.trimmed()),
                               n.inscricaoMunicipal.trimmed().isEmpty()
                                   ? QString()
                                   : Elemento("InscricaoMunicipal", n.inscricaoMunicipal.trimmed()),
                               Elemento("CodigoMunicipio", n.codigoMunicipio.trimmed()));
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
         TnUtilNFSE::AssinarXml2(xml, QStringLiteral("InfPedidoCancelamento"), PegarCertificado(),
                                 QStringLiteral("XPath://*[local-name()='Pedido']"));
}

TRetornoWS TZuliCancelarNfseDBSeller::Cancelar(const TNFSeGerada& nfse) {
  // Has to be set before the base's Cancelar runs, because PegarWsdlServicoCancelarNfse copies
  // this field into the call object on each call.
  FTemplateCancelamento = Template;
  FIgnorarEnveloparSoap = true;
  return TZuliCancelarNfseAbrasfGenerico::Cancelar(nfse);
}

// ---- IssWeb ------------------------------------------------------------------

QString TZuliCancelarNfseIssWeb::MontarTemplate(const QString& usuario, const QString& senha) {
  // User and password are escaped because they stand directly in the markup, where a "&" or "<"
  // would break the envelope. The arg call replaces only %1 to %3, so {{template}} is still there
  // for the request.
  return EnvelopeSoap({.antes = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
                       .prefixo = QStringLiteral("soap"),
                       .ns = {{QStringLiteral("xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")},
                              {QStringLiteral("xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema")},
                              {QStringLiteral("ns2"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#")}}},
                      QStringLiteral("<tns:cancelarNfse xmlns:tns=\"%1\">{{template}}<username>%2</username>"
                                     "<password>%3</password></tns:cancelarNfse>")
                          .arg(NsIssWeb, Esc(usuario), Esc(senha)));
}

QString TZuliCancelarNfseIssWeb::MontarXMLCancelamento() {
  // The same ABRASF 2 request as Coplan's, but with Id "1" and a declaration in front, added after
  // signing.
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
         MontarXMLCancelamentoAbrasf2(NsAbrasf2, QStringLiteral("1"));
}

TRetornoWS TZuliCancelarNfseIssWeb::Cancelar(const TNFSeGerada& nfse) {
  // The password goes in the body: never over plain HTTP, never into a log.
  if (!FURLCancelamento.trimmed().startsWith(QLatin1String("https:"), Qt::CaseInsensitive))
    throw ECancelarNfse(Vdconsts::text("ZuliSCancelarSenhaSemTls", FURLCancelamento.trimmed()));
  QString login, senha;
  TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(FCodigoEscrit, login, senha);
  // The user name sent comes from the Usuario setting, while the password comes from the office's
  // stored login.
  const QString usuario = TnUtilNFSE::VarNfse(QStringLiteral("Usuario"), FCodigoEscrit);
  // Registered before the template contains the password and before anything is sent, so the log
  // knows the secret by the time the exchange is recorded. An empty password is not registered.
  if (!senha.isEmpty()) ExchangeLog::RegistrarSegredo(senha);
  // Rebuilt on every call, so a password changed in the meantime also reaches the call object the
  // base keeps.
  FTemplateCancelamento = MontarTemplate(usuario, senha);
  return TZuliCancelarNfseAbrasfGenerico::Cancelar(nfse);
}

// ---- Conam -------------------------------------------------------------------

QString TZuliCancelarNfseConam::MontarEnvelope(const TNFSeGerada& n, const QString& codigoUsuario,
                                               const QString& codigoContribuinte) {
  // The verification code carries two values split by "|": "E|150.00" gives series "E" and value
  // "150.00", and further parts are ignored. Without a "|" both stay empty, and their elements are
  // still sent, without content.
  QString serieNota, valorNota;
  const QString verif = n.codigoVerificacao.trimmed();
  const QStringList partes = verif.split(u'|');
  if (!verif.isEmpty() && partes.size() >= 2) {
    serieNota = partes[0];
    valorNota = partes[1];
  }
  // This request is not signed; the user and taxpayer codes in Login identify the sender.
  const QString dados =
      QStringLiteral(
          "<Sdt_cancelanfe><Login>%1%2</Login><Nota>%3%4%5%6%7"
          "<MotivoCancelamento>Cancelamento de Nfs-e</MotivoCancelamento>"
          "<PodeCancelarGuia>N</PodeCancelarGuia></Nota></Sdt_cancelanfe>")
          .arg(Elemento("CodigoUsuario", codigoUsuario), Elemento("CodigoContribuinte", codigoContribuinte),
               Elemento("SerieNota", serieNota), Elemento("NumeroNota", n.numeroNfse.trimmed()),
               Elemento("SerieRPS", n.serieRps.trimmed()), Elemento("NumeroRps", n.numeroRps.trimmed()),
               Elemento("ValorNota", valorNota));
  return EnvelopeSoap({.antes = QStringLiteral("<?xml version=\"1.0\"?>"),
                       .prefixo = QStringLiteral("SOAP-ENV"),
                       .ns = {{QStringLiteral("xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema")},
                              {QStringLiteral("xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")}}},
                      QStringLiteral("<ws_nfe.CANCELANOTAELETRONICA xmlns=\"NFe\">") + dados +
                          QStringLiteral("</ws_nfe.CANCELANOTAELETRONICA>"));
}

TRetornoWS TZuliCancelarNfseConam::LerResposta(const QString& resposta) {
  TRetornoWS r;
  QString texto = resposta;
  // Replaces the answer's own declaration with a plain one, so the encoding it names plays no part
  // in parsing text that is already decoded. With "<?" at 3 and "?>" at 40, 40 + 2 - 3 = 39
  // characters are replaced, closing mark included. If either mark is missing, the text is parsed
  // as it came.
  const qsizetype i = texto.indexOf(QLatin1String("<?"));
  const qsizetype f = i >= 0 ? texto.indexOf(QLatin1String("?>"), i) : -1;
  if (i >= 0 && f > i) texto.replace(i, f + 2 - i, QStringLiteral("<?xml version=\"1.0\"?>"));
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(texto);
  } catch (const Error& e) {
    // An unreadable answer becomes a message instead of an exception, so Cancelar can still write
    // the raw answer to the log.
    r.mensagem = Vdconsts::text("ZuliSCancelarRespostaIlegivel", e.mensagem());
    return r;
  }
  // Blanks around the value are ignored but case is not: "True" is read as a refusal.
  if (ValueTagOrEmpty(doc.DocumentElement(), QStringLiteral("Retorno")).trimmed() == QLatin1String("true")) {
    r.sucesso = true;
    // The cancellation date is this machine's clock at the moment of reading; no date is taken
    // from the answer.
    r.dataCancelamento = QDateTime::currentDateTime();
    return r;
  }
  // A refusal takes its text from Message/Description; a missing or blank one becomes the general
  // error, so a failure always has something to show.
  r.mensagem = TnXmlUtils::GetText(doc.DocumentElement(), TnXmlUtils::X({"Message", "Description"}));
  if (r.mensagem.trimmed().isEmpty()) r.mensagem = QStringLiteral("Erro desconhecido");
  return r;
}

TRetornoWS TZuliCancelarNfseConam::Cancelar(const TNFSeGerada& nfse) {
  // ValidarNumeroNfse reads the member and not the parameter, so the note has to be stored before
  // the check.
  FNFSeGerada = nfse;
  // The same check as every other canceller: no request for an unknown number.
  ValidarNumeroNfse();
  const QString usuario = TnUtilNFSE::VarNfse(QStringLiteral("CodigoUsuario"), FCodigoEscrit, true);
  const QString contribuinte = TnUtilNFSE::VarNfse(QStringLiteral("CodigoContribuinte"), FCodigoEscrit, true);
  // Both codes travel in the request body and are treated as secrets, so they are registered
  // before the envelope is built and sent.
  ExchangeLog::RegistrarSegredo(usuario);
  ExchangeLog::RegistrarSegredo(contribuinte);
  // Names both the exchange's log and the answer file. The number is reduced to file name
  // characters first: "12/3" gives "Cancelar_Nfse_12_3".
  const QString descricao = QStringLiteral("Cancelar_Nfse_") + zuli::nfse::ParteNomeArquivo(nfse.numeroNfse);
  TnEnviarMensagemSoapRequest pedido;
  pedido.Mensagem = MontarEnvelope(nfse, usuario, contribuinte);
  pedido.Url = TnUtilNFSE::VarNfse(QStringLiteral("URLConsultaLote"), FCodigoEscrit);
  pedido.SoapAction = QStringLiteral("NFeaction/AWS_NFE.PROCESSARPS");
  pedido.PastaLog = FPathLog;
  pedido.NomeArquivoLog = descricao;
  // Sends directly, without PegarWsdlServicoCancelarNfse or MontarXMLCancelamento, so a change to
  // those steps in the base does not affect this provider.
  const QString resposta = TnEnviarMensagemSoapClass().Exec(pedido).Resposta;
  TRetornoWS r = LerResposta(resposta);
  // With no log folder the path is just the file name, for example "Cancelar_Nfse_123.xml", which
  // is relative to the working directory.
  r.arquivo = FPathLog.isEmpty() ? descricao + QStringLiteral(".xml")
                                 : Nutilarquivo::JuntarCaminho(FPathLog, descricao + QStringLiteral(".xml"));
  // Stores the answer as received, not the copy whose declaration LerResposta replaced.
  ExchangeLog::Gravar(r.arquivo, resposta);
  return r;
}

// ---- registration ------------------------------------------------------------

namespace {

template <class T>
zuli::nfse::FabricaChamadaCancelamento Fabrica() {
  // Passes just the three common arguments, so a canceller whose constructor needs more must have
  // its own factory. Each call creates a new canceller, and NovoCancelador loads its configuration
  // after construction, when T's override is in effect.
  return [](int codigoEscrit, const QString& pastaLog, TnXMLDocument* doc) {
    return NovoCancelador<T>(codigoEscrit, pastaLog, doc);
  };
}

// The entries register themselves while the program's static objects are initialized. The names
// are the lookup keys, so renaming a class must not change its string unless whatever asks for it
// changes too. Nothing else refers to this array; in a static library, the linker may drop the
// whole object file, registrations included, if nothing else from it is used.
const zuli::nfse::ObjetoNfseRegistrar registros[] = {
    {QStringLiteral("TZuliCancelarNfsePR0350"), Fabrica<TZuliCancelarNfsePR0350>()},
    {QStringLiteral("TZuliCancelarNfseCoplan"), Fabrica<TZuliCancelarNfseCoplan>()},
    {QStringLiteral("TZuliCancelarNfseGovDigitalWS"), Fabrica<TZuliCancelarNfseGovDigitalWS>()},
    {QStringLiteral("TZuliCancelarNfseDBSeller"), Fabrica<TZuliCancelarNfseDBSeller>()},
    {QStringLiteral("TZuliCancelarNfseIssWeb"), Fabrica<TZuliCancelarNfseIssWeb>()},
    {QStringLiteral("TZuliCancelarNfseConam"), Fabrica<TZuliCancelarNfseConam>()},
};

}  // namespace
