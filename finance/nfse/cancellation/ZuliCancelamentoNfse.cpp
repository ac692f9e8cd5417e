// The NFS-e phase of the invoice cancellation: which systems the program
// cancels, the dispatch by the office's system code, and the requests and
// answers of the systems cancelled here.
#include <platform/error.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/nfse_sistema.h>
#include <platform/soap.h>
#include <platform/text.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPair>
#include <QRegularExpression>

#include "ZuliCancelamentoNfse.h"
#include "ZuliCancelarNfseAbrasfGenerico.h"

using namespace platform;
using namespace zuli::cancelamento;
using zuli::nfse::NsAbrasf1;
using zuli::nfse::NsAbrasf2;
using zuli::nfse::kit::Esc;

namespace {

// The routines of the systems with a flow of their own, by code.
const QHash<int, const char*>& RotinasProprias() {
  // A code listed here wins over the Formas table, because Cancelar asks this map first. Each name
  // must equal the one its routine registers under; codes 4 and 5 share a single routine.
  static const QHash<int, const char*> r{
      {2, "WSCancelarNfseEnvioArrayBETHA"},
      {82, "WSCancelarNfseEnvioArrayBethaVersao2"},
      {7, "CancelarNFSeArrayDFS"},
      {3, "CancelarNFSeArrayNotaControl"},
      {80, "CancelarNfseSimplIss"},
      {108, "CancelarNfseSoftplan"},
      {4, "CancelarNFSeArrayIPM"},
      {5, "CancelarNFSeArrayIPM"},
      {13, "WSCancelarNfseEnvioArrayPR0094"},
      {30, "CancelarNfseArrayAssessorPublico"},
  };
  return r;
}

// The value is trimmed here, so the builders below can pass the invoice's fields as they come.
QString E(const char* nome, const QString& valor) {
  return zuli::nfse::kit::ElementoEsc(QLatin1String(nome), valor.trimmed());
}

// A blank registration drops the element altogether, unless `sempre` asks for it to be sent empty.
QString Inscricao(const TNFSeGerada& n, bool sempre = false) {
  if (!sempre && n.inscricaoMunicipal.trimmed().isEmpty()) return QString();
  return E("InscricaoMunicipal", n.inscricaoMunicipal);
}

const QString Declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
const QString Transf = QStringLiteral("TransformEnvelopedSignature;TransformC14N");

// Takes the first start tag `<nome ...>` back to `<nome>`, whatever it declared.
QString SemDeclaracoes(const QString& xml, const QString& nome) {
  // The whitespace after the name is required, so a tag without attributes, or a longer name that
  // merely begins the same, does not match. Case is ignored in the search, but the tag written
  // back has the spelling of `nome`.
  const QRegularExpression re(QStringLiteral("<%1\\s[^>]*>").arg(nome), QRegularExpression::CaseInsensitiveOption);
  QString r = xml;
  const auto m = re.match(r);
  if (m.hasMatch()) r.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("<%1>").arg(nome));
  return r;
}

QString Assinar(const QString& xml, const QString& certificado, const QString& transforms = QString(),
                const QString& tag = QStringLiteral("InfPedidoCancelamento")) {
  // The signer changes its argument in place, so it works on a copy and the caller's text stays
  // unsigned.
  QString r = xml;
  TnUtilNFSE::AssinarTagXML(r, tag, certificado, transforms);
  return r;
}

// The ABRASF 2 request signed inside Pedido, in `ns`.
QString Abrasf2(const QString& ns, const QString& ident, const QString& codigo, const QString& certificado,
                const QString& id = QStringLiteral("canc1")) {
  const QString pedido = QStringLiteral(
                             "<CancelarNfseEnvio xmlns=\"%1\"><Pedido><InfPedidoCancelamento Id=\"%2\">"
                             "<IdentificacaoNfse>%3</IdentificacaoNfse><CodigoCancelamento>%4</CodigoCancelamento>"
                             "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>")
                             .arg(ns, id, ident, codigo);
  // The path selects Pedido by local name because the default namespace would keep a plain name
  // from matching. The XML declaration goes in front after signing, outside the signed text.
  return Declaracao + TnUtilNFSE::AssinarXml2(pedido, QStringLiteral("InfPedidoCancelamento"), certificado,
                                              QStringLiteral("XPath://*[local-name()='Pedido']"));
}

// Wraps the CNPJ in a CpfCnpj element, where IdentCnpj sends it bare. The order of the elements is
// part of the layout and is the same in both.
QString IdentCpfCnpj(const TNFSeGerada& n, bool sempreInscricao = false) {
  return E("Numero", n.numeroNfse) + QStringLiteral("<CpfCnpj>") + E("Cnpj", n.cnpjPrestador) +
         QStringLiteral("</CpfCnpj>") + Inscricao(n, sempreInscricao) + E("CodigoMunicipio", n.codigoMunicipio);
}

// `comInscricao` set to false wins over `sempreInscricao`: the registration is then left out even
// when it is filled.
QString IdentCnpj(const TNFSeGerada& n, bool sempreInscricao = false, bool comInscricao = true) {
  return E("Numero", n.numeroNfse) + E("Cnpj", n.cnpjPrestador) +
         (comInscricao ? Inscricao(n, sempreInscricao) : QString()) + E("CodigoMunicipio", n.codigoMunicipio);
}

// The requests of the systems cancelled here, one builder per layout.
QString PedidoAbrasf1Assinado(const TNFSeGerada& n, const QString& cert, bool comInscricao, const char* codigo) {
  // The attribute is `id` here and `Id` in Abrasf2; XML tells the two apart, so they can't be
  // unified. The cancellation code also varies by system: the table passes "0" for 16 and "E506"
  // for 51.
  const QString pedido =
      QStringLiteral(
          "<CancelarNfseEnvio xmlns=\"%1\"><Pedido><InfPedidoCancelamento id=\"canc1\">"
          "<IdentificacaoNfse>%2%3%4%5</IdentificacaoNfse><CodigoCancelamento>%6</CodigoCancelamento>"
          "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>")
          .arg(NsAbrasf1, E("Numero", n.numeroNfse), E("Cnpj", n.cnpjPrestador),
               comInscricao ? Inscricao(n) : QString(), E("CodigoMunicipio", n.codigoMunicipio), QLatin1String(codigo));
  // The schema puts the signature after Pedido, inside CancelarNfseEnvio.
  return Declaracao + TnUtilNFSE::AssinarXml2(pedido, QStringLiteral("InfPedidoCancelamento"), cert,
                                              QStringLiteral("XPath://*[local-name()='CancelarNfseEnvio']"));
}

// The certificate is accepted and ignored so that the function fits the pointer type in
// FormaCancelamento.
QString PedidoSemAssinatura(const TNFSeGerada& n, const QString&) {
  return QStringLiteral(
             "<CancelarNfseEnvio><Pedido><InfPedidoCancelamento Id=\"canc1\"><IdentificacaoNfse>%1"
             "</IdentificacaoNfse><CodigoCancelamento>4</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
             "</CancelarNfseEnvio>")
      .arg(IdentCpfCnpj(n));
}

QString PedidoNatalRN(const TNFSeGerada& n, const QString& cert) {
  // Unlike the other ABRASF 1 builder, this one sends no XML declaration and names its transforms
  // explicitly.
  const QString envio =
      QStringLiteral(
          "<CancelarNfseEnvio xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
          " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns=\"%1\"><Pedido><InfPedidoCancelamento id=\"canc1\">"
          "<IdentificacaoNfse>%2</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
          "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>")
          .arg(NsAbrasf1, IdentCnpj(n));
  // The schema puts the signature after Pedido, inside CancelarNfseEnvio.
  return TnUtilNFSE::AssinarXml2(envio, QStringLiteral("InfPedidoCancelamento"), cert,
                                 QStringLiteral("XPath://*[local-name()='CancelarNfseEnvio']"), Transf);
}

QString PedidoPR0209(const TNFSeGerada& n, const QString& cert) {
  // The same declarations go on Pedido for signing and on the envelope for sending. With inclusive
  // canonicalization the signed element takes in the namespaces in scope, so both places must
  // declare the same ones or the digest would no longer match.
  const QString decl = QStringLiteral(
                           " xmlns=\"%1\" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""
                           " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                           " xsi:schemaLocation=\"%1 nfse_v2.01.xsd\"")
                           .arg(NsAbrasf2);
  const QString pedido = QStringLiteral(
                             "<Pedido%1><InfPedidoCancelamento Id=\"canc1\"><IdentificacaoNfse>%2</IdentificacaoNfse>"
                             "<CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento></Pedido>")
                             .arg(decl, IdentCpfCnpj(n));
  // The order matters: sign with the declarations on Pedido, strip them from its start tag, then
  // wrap it in an envelope that carries them. The signed element itself is not touched after
  // signing.
  return Declaracao + QStringLiteral("<CancelarNfseEnvio%1>%2</CancelarNfseEnvio>")
                          .arg(decl, SemDeclaracoes(Assinar(pedido, cert, Transf), QStringLiteral("Pedido")));
}

QString PedidoFissLex(const TNFSeGerada& n, const QString& cert) {
  // The provider's "FISS-LEX" prefix is a relative namespace, which no
  // canonical form takes; it leaves the request anyway, so the element is
  // signed as the municipality receives it.
  const QString pedido = QStringLiteral(
                             "<Pedido><InfPedidoCancelamento id=\"canc1\"><IdentificacaoNfse>%1</IdentificacaoNfse>"
                             "<CodigoCancelamento>5</CodigoCancelamento></InfPedidoCancelamento></Pedido>")
                             .arg(IdentCnpj(n));
  return Assinar(pedido, cert, Transf);
}

QString PedidoSC0126(const TNFSeGerada& n, const QString& cert) {
  // The signature covers the element inside the complete envelope, and the municipal registration
  // is never sent in this layout.
  return Declaracao +
         Assinar(QStringLiteral("<CancelarNfseEnvio xmlns=\"http://www.publica.inf.br\"><Pedido>"
                                "<InfPedidoCancelamento id=\"assinar\"><IdentificacaoNfse>%1</IdentificacaoNfse>"
                                "<CodigoCancelamento>C001</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                                "</CancelarNfseEnvio>")
                     .arg(IdentCnpj(n, false, false)),
                 cert);
}

QString PedidoOlindaPE(const TNFSeGerada& n, const QString& cert) {
  const QString ns = QStringLiteral("http://nfse.olinda.pe.gov.br/");
  const QString pedido = QStringLiteral(
                             "<Pedido xmlns=\"%1\" xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                             " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                             " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><InfPedidoCancelamento id=\"1\">"
                             "<IdentificacaoNfse>%2</IdentificacaoNfse><CodigoCancelamento>C001</CodigoCancelamento>"
                             "</InfPedidoCancelamento></Pedido>")
                             .arg(ns, IdentCnpj(n));
  // Signed with the envelope's declarations in scope; they then move to the envelope.
  QString assinado = Assinar(pedido, cert);
  const QRegularExpression re(QStringLiteral("<Pedido\\s[^>]*>"));
  const auto m = re.match(assinado);
  // Without a Pedido tag that carries attributes there is nothing to move, and the signed text
  // goes out unwrapped.
  if (!m.hasMatch()) return Declaracao + assinado;
  // The body starts after the old start tag and still holds the closing one, which is why the
  // envelope text below opens a bare Pedido and does not close it.
  const QString corpo = assinado.mid(m.capturedEnd());
  return Declaracao + assinado.left(m.capturedStart()) +
         zuli::nfse::kit::EnvelopeSoap(
             {.prefixo = QStringLiteral("SOAP-ENV"),
              .ns = {{QStringLiteral("xsd"), zuli::nfse::kit::kXsd}, {QStringLiteral("xsi"), zuli::nfse::kit::kXsi}}},
             QStringLiteral("<CancelarNfse xmlns=\"%1\"><Arg><Pedido>").arg(ns) + corpo +
                 QStringLiteral("</Arg></CancelarNfse>"));
}

QString PedidoPronim(const TNFSeGerada& n, const QString&) {
  const QString pedido = QStringLiteral(
                             "<CancelarNfseEnvio><Pedido><InfPedidoCancelamento id=\"\"><IdentificacaoNfse>%1"
                             "</IdentificacaoNfse><CodigoCancelamento>0</CodigoCancelamento></InfPedidoCancelamento>"
                             "</Pedido></CancelarNfseEnvio>")
                             .arg(IdentCnpj(n));
  // The request travels as text inside xmlEnvio, so its markup is escaped. The values in it were
  // escaped once already as they were built, and the receiver undoes one level at a time.
  return QStringLiteral("<CancelarNfse xmlns=\"http://tempuri.org/\"><xmlEnvio>%1</xmlEnvio></CancelarNfse>")
      .arg(Esc(pedido));
}

QString PedidoCaxiasSulRS(const TNFSeGerada& n, const QString& cert) {
  // This layout identifies the invoice by its verification code and not by its NFS-e number, and
  // the signed element is the root of the request.
  const QString pedido = QStringLiteral("<pedCancelaNFSe>%1%2<motivo>2</motivo></pedCancelaNFSe>")
                             .arg(E("CNPJ", n.cnpjPrestador), E("chvAcessoNFS-e", n.codigoVerificacao));
  return QStringLiteral(
             "<tns:cancelarNotaFiscal xmlns:tns=\"http://ws.nfse.caxias.rs.gov.br\"><xml>%1</xml>"
             "</tns:cancelarNotaFiscal>")
      .arg(Assinar(pedido, cert, QStringLiteral("TransformEnvelopedSignature"), QStringLiteral("pedCancelaNFSe")));
}

// How a system's answer is read.
enum class Resposta { Abrasf, NatalRN, CaxiasSulRS };

// A system whose request is built here: the call object it finds by name,
// its request and the reader of its answer. What else differs (the
// certificate, one invoice at a time) is asked of CapacidadesNFSe.
struct FormaCancelamento {
  // The key that FormaDe searches for. The search stops at the first match, so a second row with
  // the same code would never be reached.
  int sistema;
  // Looked up in the registry when the phase runs, not when the table is built; a name nobody
  // registered becomes a not-available error for each invoice.
  const char* cliente;
  // A plain function pointer: a lambda in the table can't capture anything, so whatever varies by
  // system is written as a constant in its row.
  QString (*pedido)(const TNFSeGerada& nota, const QString& certificado);
  // Rows that leave this out are read as ABRASF answers.
  Resposta resposta = Resposta::Abrasf;
};

// clang-format off
const FormaCancelamento Formas[] = {
    {12,  "TWsdlServicoCancelarNFSeSC0126",      PedidoSC0126},
    {15,  "TWsdlServicoCancelarNFSeRN0089",      PedidoNatalRN, Resposta::NatalRN},
    {16,  "TWsdlServicoFozIguacuPRCancelarNfse", [](const TNFSeGerada& n, const QString& c) { return PedidoAbrasf1Assinado(n, c, true, "0"); }},
    {19,  "TWsdlServicoCancelarNFSePR0209",      PedidoPR0209},
    {25,  "TWsdlServicoCancelarDigifred",        [](const TNFSeGerada& n, const QString& c) { return Abrasf2(NsAbrasf2, IdentCpfCnpj(n), QStringLiteral("2"), c); }},
    {29,  "TWsdlServicoCancelarNFSePronim",      PedidoPronim},
    {31,  "TWsdlServicoCancelarNfseOlindaPE",    PedidoOlindaPE},
    {34,  "TWsdlServicoCancelarNFSePronim",      PedidoPronim},
    {41,  "TWsdlServicoCancelarPB0096",          [](const TNFSeGerada& n, const QString& c) { return Abrasf2(NsAbrasf2, IdentCpfCnpj(n), QStringLiteral("2"), c); }},
    {42,  "TWsdlServicoCancelarNFSeMG0420",      [](const TNFSeGerada& n, const QString& c) { return Abrasf2(NsAbrasf2, IdentCnpj(n), QStringLiteral("2"), c); }},
    {49,  "TWsdlServicoCancelarRS0148",          [](const TNFSeGerada& n, const QString& c) { return Abrasf2(NsAbrasf2, IdentCpfCnpj(n), QStringLiteral("2"), c); }},
    {51,  "TWsdlServicoCancelarNFSeRS0399",      [](const TNFSeGerada& n, const QString& c) { return PedidoAbrasf1Assinado(n, c, false, "E506"); }},
    {62,  "TWsdlServicoCancelarMG0066",          [](const TNFSeGerada& n, const QString& c) { return Abrasf2(NsAbrasf2, IdentCnpj(n, true), QStringLiteral("2"), c); }},
    {66,  "TWsdlServicoCancelarMG0066",          [](const TNFSeGerada& n, const QString& c) { return Abrasf2(NsAbrasf2, IdentCnpj(n, true), QStringLiteral("2"), c); }},
    {67,  "TWsdlServicoCancelarNfseFissLex",     PedidoFissLex},
    {69,  "TWsdlServicoCancelarNFSeCaxiasSulRS", PedidoCaxiasSulRS, Resposta::CaxiasSulRS},
    {95,  "TWsdlServicoCancelarPronimVersao2",   PedidoSemAssinatura},
    {96,  "TWsdlServicoCancelarPronimVersao2",   PedidoSemAssinatura},
    {98,  "TWsdlServicoCancelarNFSeCaxiasSulRS", PedidoCaxiasSulRS, Resposta::CaxiasSulRS},
    {106, "TWsdlServicoCancelarAracajuSE",       PedidoSemAssinatura},
};
// clang-format on

const FormaCancelamento* FormaDe(TnSistemaNFSe sistema) {
  for (const FormaCancelamento& f : Formas)
    if (f.sistema == sistema) return &f;
  // Null means no request is built here for that code. A pointer returned above stays valid, since
  // the table is a constant that lives as long as the program.
  return nullptr;
}

}  // namespace

namespace zuli::cancelamento {

// Null for a code without a row in Formas, which includes the systems that have a routine of their
// own.
const char* NomeClienteCancelamento(TnSistemaNFSe sistema) {
  const FormaCancelamento* forma = FormaDe(sistema);
  return forma ? forma->cliente : nullptr;
}
// Null tells Cancelar to go on with the general path instead of a dedicated routine.
const char* NomeRotinaCancelamento(TnSistemaNFSe sistema) { return RotinasProprias().value(sistema, nullptr); }

}  // namespace zuli::cancelamento

namespace zuli::cancelamento {

// The municipality's answer read, its empty elements dropped; false, with
// the reason in `r`, when it cannot be read.
static bool LerResposta(TnXMLDocument& doc, const QString& xml, TRetornoWS& r) {
  try {
    doc.LoadFromXML(xml);
  } catch (const Error& e) {
    r.mensagem = Vdconsts::text("ZuliSCancNotaRespostaIlegivel", e.mensagem());
    return false;
  }
  Nutilxml::LimparNoVazio(doc.DocumentElement());
  return true;
}

QString MontarXMLCancelamento(TnSistemaNFSe s, const TNFSeGerada& n, const QString& cert) {
  const FormaCancelamento* forma = FormaDe(s);
  // An empty string means the system has no builder here; no exception is thrown for it.
  return forma ? forma->pedido(n, cert) : QString();
}

TRetornoWS MontarRetornoWSCancelarNFSeAbrasf(TnXMLDocument& doc, const QString& xml) {
  TRetornoWS r;
  QString texto = xml;
  // A lone "OK" message is no message: the confirmation below decides.
  const qsizetype i = texto.indexOf(QStringLiteral("<Mensagem>OK</Mensagem>"));
  // Only the first such message is cut out, and only when written exactly this way, without spaces
  // or a namespace prefix.
  if (i >= 0) texto.remove(i, QStringLiteral("<Mensagem>OK</Mensagem>").size());
  if (!LerResposta(doc, texto, r)) return r;
  // The answer element is searched for first and the result wrapper second, so when both are
  // present the inner answer is the one read.
  XmlNode raiz = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("CancelarNfseResposta"));
  if (!raiz) raiz = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("CancelarNfseResult"));
  // Set before any test so that an answer with neither element still leaves with a reason, and so
  // that the reading of the confirmation starts from it.
  r.mensagem = QStringLiteral("Erro desconhecido");
  if (!raiz) return r;
  const XmlNode lista = raiz.FindChild(QStringLiteral("ListaMensagemRetorno"));
  // A list with content is a refusal even if a confirmation is also present. An empty list doesn't
  // count, and the confirmation then decides.
  if (lista && !lista.ChildElements().isEmpty()) {
    r.mensagem = ValueTagOrEmpty(lista, QStringLiteral("Mensagem"));
    return r;
  }
  TZuliCancelarNfseAbrasfGenerico::LerConfirmacao(raiz, r);
  return r;
}

TRetornoWS MontarRetornoWSCancelarNFSeNatalRN(TnXMLDocument& doc, const QString& xml) {
  TRetornoWS r;
  if (!LerResposta(doc, xml, r)) return r;
  const XmlNode raiz = doc.DocumentElement();
  // The presence of the element is enough for success, whatever it holds; the date is looked for
  // from the root.
  if (PegarNodePorNome(raiz, QStringLiteral("Confirmacao"))) {
    r.sucesso = true;
    r.dataCancelamento = TnUtilNFSE::DateTimeXMLToDateTime(ValueTagOrEmpty(raiz, QStringLiteral("Datahora")));
    return r;
  }
  const XmlNode lista = PegarNodePorNome(raiz, QStringLiteral("ListaMensagemRetorno"));
  if (lista) {
    const XmlNode m = PegarNodePorNome(lista, QStringLiteral("MensagemRetorno"));
    // Code and text are joined, as in "E10 - text". When the list has no MensagemRetorno, both are
    // looked for in the list itself.
    r.mensagem = ValueTagOrEmpty(m ? m : lista, QStringLiteral("Codigo")) + QStringLiteral(" - ") +
                 ValueTagOrEmpty(m ? m : lista, QStringLiteral("Mensagem"));
    return r;
  }
  r.mensagem = QStringLiteral("Erro Desconhecido");
  return r;
}

TRetornoWS MontarRetornoWSCancelarNFSeCaxiasSulRS(TnXMLDocument& doc, const QString& xml) {
  TRetornoWS r;
  if (!LerResposta(doc, xml, r)) return r;
  const XmlNode raiz = doc.DocumentElement();
  const QString sit = ValueTagOrEmpty(raiz, QStringLiteral("sit")).trimmed();
  // Both values are needed below: a situation of "100" with a receipt time succeeds, while the
  // same "100" without the time falls through to the message.
  const QString recebido = ValueTagOrEmpty(raiz, QStringLiteral("dhRecbto")).trimmed();
  // Only an answer that states its situation and the time it took the
  // request is a cancellation; "200" is the provider's refusal.
  if (!sit.isEmpty() && sit != QLatin1String("200") && !recebido.isEmpty()) {
    r.sucesso = true;
    r.dataCancelamento = TnUtilNFSE::DateTimeXMLToDateTime(recebido);
    return r;
  }
  const QString mot = ValueTagOrEmpty(raiz, QStringLiteral("mot")).trimmed();
  // The provider's reason is used when it gave one, so a failure never leaves here without a
  // message.
  r.mensagem = mot.isEmpty() ? QStringLiteral("Erro Desconhecido") : mot;
  return r;
}

}  // namespace zuli::cancelamento

namespace {

// The files of the log folder with what tells a rewrite: change time and size.
using EstadoPasta = QMap<QString, QPair<QDateTime, qint64>>;
EstadoPasta Estado(const QString& pasta) {
  EstadoPasta r;
  // An empty path would make QDir list the current directory, so it yields an empty state instead.
  if (pasta.isEmpty()) return r;
  for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files))
    r.insert(f.fileName(), {f.lastModified(), f.size()});
  return r;
}

// The log a client wrote for this exchange: the name it was given when it
// used it, else the newest file of that kind it wrote or rewrote in the
// folder during the exchange (a client that names its logs itself); none when
// it wrote none, so that no message points at a file that is not its own.
QString ArquivoEscrito(const QString& esperado, const QString& pasta, const EstadoPasta& antes, const QString& tipo) {
  // The state is compared, not just the existence, because a file left by an earlier exchange may
  // have the same name. A file absent before gives a default pair, a null time and size 0, so a
  // new one counts as changed.
  if (!esperado.isEmpty() && QFileInfo::exists(esperado) &&
      Estado(pasta).value(QFileInfo(esperado).fileName()) != antes.value(QFileInfo(esperado).fileName()))
    return esperado;
  if (pasta.isEmpty()) return {};
  // QDir::Time lists the newest first, so the first file that matches the kind and has changed is
  // the latest one written.
  for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files, QDir::Time))
    if (f.fileName().contains(tipo, Qt::CaseInsensitive) &&
        antes.value(f.fileName()) != QPair<QDateTime, qint64>{f.lastModified(), f.size()})
      return f.filePath();
  return {};
}

}  // namespace

namespace {

// The NFS-e phase of one cancellation: the office's system, cancelled by a
// routine of its own, by a request built here or by a provider's canceller.
class FaseNfse final : public FaseCancelamentoNfse {
 public:
  // Keeps a reference, so the context has to outlive the phase.
  explicit FaseNfse(ContextoCancelamentoNfse& p) : FP(p) {}

  // Has to run before ArrumarInscrMunicipal and Cancelar, because only here is FCancelador filled.
  // The factory is asked only for systems found in neither table, so a canceller never competes
  // with a row or a routine.
  bool Habilitado() override {
    const TnSistemaNFSe sistema = FP.SistemaNFSe();
    if (FormaDe(sistema) || RotinasProprias().contains(sistema)) return true;
    FCancelador =
        zuli::nfse::TnNfseFactory::PegarClasseCancelarNfse(sistema, FP.CodigoEscrit(), FP.PastaNfse(), &FP.XmlAux());
    return FCancelador != nullptr;
  }

  QString ArrumarInscrMunicipal(const QString& inscricao, int codigoRais) const override {
    // This code is tested before anything else, so it applies even when a canceller is in use.
    // Digits and hyphens are kept and the rest dropped: "12.345-6" becomes "12345-6".
    if (codigoRais == 4204202) {
      QString r;
      for (QChar c : inscricao)
        if (c.isDigit() || c == u'-') r += c;
      return r;
    }
    // A provider's canceller gets the registration untouched; the other paths get it cleaned.
    if (FCancelador) return inscricao;
    return Nutil::LimparStrToAlphaNumeric(inscricao);
  }

  void Cancelar(TnNFSeArray& notas) override {
    // A system with a routine of its own ends here whether or not the routine is found. It never
    // falls back to the general path.
    if (const char* rotina = NomeRotinaCancelamento(FP.SistemaNFSe())) {
      // The lookup goes by name and type. A routine that was not registered gives one error line
      // per invoice and no exception.
      const auto* f = zuli::nfse::RegistroNfse::Buscar<RotinaCancelamentoNfse>(QLatin1String(rotina));
      if (f) {
        (*f)(FP, notas);
      } else {
        for (const TnNFSe& e : notas)
          FP.MsgTree(TnTipoMensagem::ntMsgErro,
                     Vdconsts::text("ZuliSNfseCancelamentoIndisponivel", int(FP.SistemaNFSe()), QLatin1String(rotina)) +
                         QStringLiteral(" ") + PegaDescNota(e));
      }
      return;
    }
    WSCancelarNfseAbrasf(notas);
  }

 private:
  void WSCancelarNfseAbrasf(TnNFSeArray& notas);

  ContextoCancelamentoNfse& FP;
  // Starts null with a deleter that does nothing. While it stays null, WSCancelarNfseAbrasf goes
  // through the call object.
  zuli::nfse::TnCanceladorPtr FCancelador{nullptr, [](TZuliCancelarNfseAbrasfGenerico*) {}};
};

void FaseNfse::WSCancelarNfseAbrasf(TnNFSeArray& notas) {
  std::unique_ptr<TWsdlServico> cliente;
  // The text is kept and thrown later, inside the callback, so that a missing call object is
  // reported as the failure of each invoice and not of the whole phase.
  QString faltaCliente;
  if (!FCancelador) {
    const char* nome = zuli::cancelamento::NomeClienteCancelamento(FP.SistemaNFSe());
    // An office without configuration gives an empty URL, which is handed to the factory as it is.
    const QString url = FP.CfgNfse() ? FP.CfgNfse()->ExtrairURLDaCfgNfse(QStringLiteral("URLCancelamento")) : QString();
    const auto* f = nome ? zuli::nfse::RegistroNfse::Buscar<FabricaClienteCancelamento>(QLatin1String(nome)) : nullptr;
    if (f) cliente = (*f)(url, FP.PastaNfse(), &FP.XmlAux(), FP.SistemaNFSe());
    // Covers three cases at once: no row for the system, a name not registered, and a factory that
    // returned nothing.
    if (!cliente)
      faltaCliente = Vdconsts::text("ZuliSNfseCancelamentoIndisponivel", int(FP.SistemaNFSe()),
                                    nome ? QLatin1String(nome) : QStringLiteral("?"));
  }
  const CapacidadesNFSe sistema(FP.SistemaNFSe());
  const FormaCancelamento* forma = FormaDe(FP.SistemaNFSe());
  // Shared by the calls of the callback below, so the certificate is fetched at the first invoice
  // that needs it and reused for the next ones.
  QString certificado;
  // The callback captures this method's locals by reference, so it must not be kept beyond this
  // call. It returns the result or throws, and `arquivo` tells the caller which log to point at in
  // either case.
  FP.CancelarNotasUmaAUma(notas, [&](const TnNFSe& e, TNFSeGerada& r, QString& arquivo) {
    if (FCancelador) {
      // The canceller does the whole exchange; the certificate, number and log handling below
      // belong to the call object path.
      TRetornoWS resp = FCancelador->Cancelar(r);
      arquivo = resp.arquivo;
      return resp;
    }
    if (!cliente) throw ECancelarNfse(faltaCliente);
    // Systems that cancel without a certificate skip the lookup, so an office that has none can
    // still cancel there.
    if (certificado.isEmpty() && !sistema.cancelaSemCertificado())
      certificado = TnUtilNFSE::PegarCertificado(FP.CodigoEscrit());
    // Nothing is sent for an invoice whose NFS-e number is unknown.
    if (r.numeroNfse.trimmed().isEmpty()) throw ENumeroNFSe();
    // Set before the call, and only for systems whose call object needs the certificate itself,
    // besides any signature in the request.
    if (sistema.cancelaComCertificadoNoCliente()) cliente->FCertificado = certificado;
    const QString pedido = MontarXMLCancelamento(FP.SistemaNFSe(), r, certificado);
    cliente->FDescricao = QStringLiteral("Cancelar_NFSe_") + zuli::nfse::ParteNomeArquivo(e.numero);
    // Taken right before the call: ArquivoEscrito tells this exchange's log from older ones by
    // comparing the folder with this state.
    const EstadoPasta inicio = Estado(FP.PastaNfse());
    // Named only once it is there (the call writes it before it posts).
    arquivo = cliente->PegarNomeArqLogRequest();
    QString resposta;
    try {
      // An exception other than a SOAP fault leaves the callback as it is, with `arquivo` still
      // naming the request log.
      resposta = cliente->ChamarAndLog(pedido);
    } catch (const ESoapFault& f) {
      // The municipality answered and refused: this invoice alone.
      arquivo = ArquivoEscrito(cliente->PegarNomeArqLogResponse(), FP.PastaNfse(), inicio, QStringLiteral("response"));
      throw ECancelarNfse(f.mensagem());
    }
    // May come back empty, when no response log was written; the request's name is then dropped as
    // well.
    arquivo = ArquivoEscrito(cliente->PegarNomeArqLogResponse(), FP.PastaNfse(), inicio, QStringLiteral("response"));
    // Picks the reader by the system's row. The ABRASF case leaves the switch for the return at
    // the end.
    switch (forma ? forma->resposta : Resposta::Abrasf) {
      case Resposta::NatalRN:
        return MontarRetornoWSCancelarNFSeNatalRN(FP.XmlAux(), resposta);
      case Resposta::CaxiasSulRS:
        return MontarRetornoWSCancelarNFSeCaxiasSulRS(FP.XmlAux(), resposta);
      case Resposta::Abrasf:
        break;
    }
    // The context's auxiliary document is loaded again with each answer, so what is needed from it
    // has to leave in the returned TRetornoWS.
    return MontarRetornoWSCancelarNFSeAbrasf(FP.XmlAux(), resposta);
  });
}

// Registers the phase under its shared name while the program starts; each call of the factory
// builds a new FaseNfse, so no canceller is carried from one cancellation to the next.
const FaseCancelamentoNfseRegistrar registro(QLatin1String(NomeFaseCancelamentoNfse), [](ContextoCancelamentoNfse& p) {
  return std::unique_ptr<FaseCancelamentoNfse>(std::make_unique<FaseNfse>(p));
});

}  // namespace
