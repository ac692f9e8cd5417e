/*
 * Cancels one issued NFS-e in the ABRASF 1 manner and gives the variants the steps they override.
 * Cancelar stores the note in FNFSeGerada, which the later steps read instead of taking it as a
 * parameter: the number is checked, the call object is prepared, the request is built and signed,
 * the answer is fetched and then parsed into a TRetornoWS. CarregarCfgNfse has to run before the
 * first Cancelar, because the call object takes its address and SOAP action from the fields it
 * fills. The call object and the certificate are kept between calls.
 */
#include "ZuliCancelarNfseAbrasfGenerico.h"

#include "ZuliWsdlServicoGenerico.h"

using namespace platform;

namespace zuli::nfse {

QString ParteNomeArquivo(const QString& texto) {
  // "12/34 " becomes "12_34" and ".." becomes "__". Accented letters stay, since isLetterOrNumber
  // accepts them, and an empty text stays empty.
  QString r = texto.trimmed();
  for (QChar& c : r)
    if (!c.isLetterOrNumber() && c != u'-' && c != u'_') c = u'_';
  return r;
}

}  // namespace zuli::nfse

using zuli::nfse::ParteNomeArquivo;
using zuli::nfse::kit::Esc;

namespace {

const QString DeclaracaoXml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

QString Elemento(const QString& nome, const QString& valor) {
  // Only the value is escaped, so the name must already be a valid tag. Both go through one arg
  // call, so a "%1" inside a value is not taken for a placeholder.
  return QStringLiteral("<%1>%2</%1>").arg(nome, Esc(valor));
}

}  // namespace

TZuliCancelarNfseAbrasfGenerico::TZuliCancelarNfseAbrasfGenerico(int codigoEscrit, QString pathLog,
                                                                 TnXMLDocument* xmlDocAux)
    : FCodigoEscrit(codigoEscrit), nXmlDocAux(xmlDocAux), FPathLog(std::move(pathLog)) {}

TZuliCancelarNfseAbrasfGenerico::~TZuliCancelarNfseAbrasfGenerico() = default;

void TZuliCancelarNfseAbrasfGenerico::CarregarCfgNfse() {
  FURLCancelamento = TnUtilNFSE::VarNfse(QStringLiteral("URLCancelamento"), FCodigoEscrit);
  FSoapActionCancelamento = TnUtilNFSE::VarNfse(QStringLiteral("SoapActionCancelamento"), FCodigoEscrit);
  FElementoRespostaCancelamento = TnUtilNFSE::VarNfse(QStringLiteral("ElementoRespostaCancelamento"), FCodigoEscrit);
}

QString TZuliCancelarNfseAbrasfGenerico::PegarCertificado() {
  // A certificate already placed in the public FCertificado wins over the configured one. An empty
  // result is not remembered, so the next call asks again.
  if (FCertificado.isEmpty()) FCertificado = TnUtilNFSE::PegarCertificado(FCodigoEscrit);
  return FCertificado;
}

void TZuliCancelarNfseAbrasfGenerico::ValidarNumeroNfse() {
  // A number made only of blanks counts as missing. The exception leaves Cancelar before a call
  // object or a request exists.
  if (FNFSeGerada.numeroNfse.trimmed().isEmpty()) throw ENumeroNFSe();
}

TWsdlServico* TZuliCancelarNfseAbrasfGenerico::PegarWsdlServicoCancelarNfse() {
  // Address, SOAP action and answer element are fixed when the object is first made; configuration
  // reloaded after that does not reach it.
  if (!FWsdlServico)
    FWsdlServico = std::make_unique<TWsdlServicoGenerico>(FURLCancelamento, FSoapActionCancelamento,
                                                          FTemplateCancelamento, FElementoRespostaCancelamento,
                                                          QString(), PegarCertificado(), FPathLog, false);
  // A template a variant sets before each call reaches the kept object too.
  if (auto* g = dynamic_cast<TWsdlServicoGenerico*>(FWsdlServico.get())) g->FTemplate = FTemplateCancelamento;
  // The kept object serves one note after another, so it is renamed on each call; otherwise the
  // next exchange would go under the previous note's name.
  FWsdlServico->FDescricao = QStringLiteral("Cancelar_NFSE_") + ParteNomeArquivo(FNFSeGerada.numeroNfse);
  return FWsdlServico.get();
}

TWsdlServico* TZuliCancelarNfseAbrasfGenerico::GuardarChamada(std::unique_ptr<TWsdlServico> chamada) {
  // The previous call object is destroyed here, so a pointer returned by an earlier call must not
  // be used any more.
  FWsdlServico = std::move(chamada);
  return FWsdlServico.get();
}

QString TZuliCancelarNfseAbrasfGenerico::DescricaoChamadaVariante() const {
  return QStringLiteral("Cancelar_Nfse_%1_Rps_%2_Serie_%3")
      .arg(ParteNomeArquivo(FNFSeGerada.numeroNfse), ParteNomeArquivo(FNFSeGerada.numeroRps),
           ParteNomeArquivo(FNFSeGerada.serieRps));
}

QString TZuliCancelarNfseAbrasfGenerico::MontarXMLCancelamento() {
  const TNFSeGerada& n = FNFSeGerada;
  // The schema puts the signature after Pedido, inside CancelarNfseEnvio.
  const QString xml = QStringLiteral(
                          "<CancelarNfseEnvio xmlns=\"%1\"><Pedido><InfPedidoCancelamento id=\"canc1\">"
                          "<IdentificacaoNfse>%2%3%4%5</IdentificacaoNfse>"
                          "<CodigoCancelamento>0</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                          "</CancelarNfseEnvio>")
                          .arg(zuli::nfse::NsAbrasf1, Elemento("Numero", n.numeroNfse.trimmed()),
                               Elemento("Cnpj", n.cnpjPrestador.trimmed()),
                               n.inscricaoMunicipal.trimmed().isEmpty()
                                   ? QString()
                                   : Elemento("InscricaoMunicipal", n.inscricaoMunicipal.trimmed()),
                               Elemento("CodigoMunicipio", n.codigoMunicipio.trimmed()));
  // The XML declaration is added after signing, so AssinarXml2 receives the bare CancelarNfseEnvio
  // element.
  return DeclaracaoXml + TnUtilNFSE::AssinarXml2(xml, QStringLiteral("InfPedidoCancelamento"), PegarCertificado(),
                                                 QStringLiteral("XPath://*[local-name()='CancelarNfseEnvio']"));
}

QString TZuliCancelarNfseAbrasfGenerico::MontarXMLCancelamentoAbrasf2(const QString& ns, const QString& id,
                                                                      bool cnpjEmCpfCnpj) {
  const TNFSeGerada& n = FNFSeGerada;
  // With cnpjEmCpfCnpj the result is <CpfCnpj><Cnpj>...</Cnpj></CpfCnpj>, otherwise the bare Cnpj.
  // It is already escaped here and must not pass through Esc again.
  const QString cnpj = Elemento("Cnpj", n.cnpjPrestador.trimmed());
  const QString xml = QStringLiteral(
                          "<CancelarNfseEnvio xmlns=\"%1\"><Pedido><InfPedidoCancelamento Id=\"%2\">"
                          "<IdentificacaoNfse>%3%4%5%6</IdentificacaoNfse>"
                          "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido>"
                          "</CancelarNfseEnvio>")
                          .arg(ns, Esc(id), Elemento("Numero", n.numeroNfse.trimmed()),
                               cnpjEmCpfCnpj ? QStringLiteral("<CpfCnpj>%1</CpfCnpj>").arg(cnpj) : cnpj,
                               n.inscricaoMunicipal.trimmed().isEmpty()
                                   ? QString()
                                   : Elemento("InscricaoMunicipal", n.inscricaoMunicipal.trimmed()),
                               Elemento("CodigoMunicipio", n.codigoMunicipio.trimmed()));
  // No XML declaration is put in front; a variant that wants one adds it to the result.
  return TnUtilNFSE::AssinarXml2(xml, QStringLiteral("InfPedidoCancelamento"), PegarCertificado(),
                                 QStringLiteral("XPath://*[local-name()='Pedido']"));
}

TRetornoWS TZuliCancelarNfseAbrasfGenerico::Cancelar(const TNFSeGerada& nfse) {
  // The note is copied first because the check, the file name and the request all read the member.
  // A variant may therefore adjust the copy without touching the caller's note.
  FNFSeGerada = nfse;
  ValidarNumeroNfse();
  TWsdlServico* ws = PegarWsdlServicoCancelarNfse();
  const QString pedido = MontarXMLCancelamento();
  const QString resposta = ws->ChamarAndLog(pedido);
  TRetornoWS r = LerRespostaCancelamento(resposta, XmlDocAux());
  r.arquivo = ws->PegarNomeArqLogResponse();
  return r;
}

TRetornoWS TZuliCancelarNfseAbrasfGenerico::LerRespostaCancelamento(const QString& xml, TnXMLDocument& doc) {
  TRetornoWS r;
  // This text survives when the answer has no CancelarNfseResposta, or has one with neither
  // messages nor a confirmation.
  r.mensagem = QStringLiteral("Erro desconhecido");
  try {
    doc.LoadFromXML(xml);
  } catch (const Error& e) {
    r.mensagem = QStringLiteral("A resposta da prefeitura não pôde ser lida: %1").arg(e.mensagem());
    return r;
  }
  Nutilxml::LimparNoVazio(doc.DocumentElement());
  const XmlNode raiz = PegarNodePorNome(doc.DocumentElement(), QStringLiteral("CancelarNfseResposta"));
  if (!raiz) return r;
  const XmlNode lista = PegarNodePorNome(raiz, QStringLiteral("ListaMensagemRetorno"));
  // A message list with content decides the result even if a confirmation is also present. An
  // empty list does not count as a refusal, and reading goes on to the confirmation.
  if (lista && !lista.ChildElements().isEmpty()) {
    const XmlNode m = PegarNodePorNome(lista, QStringLiteral("Mensagem"));
    r.mensagem = m ? m.Text() : QString();
    return r;
  }
  LerConfirmacao(raiz, r);
  return r;
}

bool TZuliCancelarNfseAbrasfGenerico::LerConfirmacao(const XmlNode& raiz, TRetornoWS& r) {
  const XmlNode dataHora = PegarNodePorNome(raiz, QStringLiteral("DataHora"));
  QString data;
  // All three nodes must be found for the first form. If one is missing, the
  // Cancelamento/Confirmacao form is tried, and when that has no content either, r is left as the
  // caller filled it.
  if (PegarNodePorNome(raiz, QStringLiteral("RetCancelamento")) &&
      PegarNodePorNome(raiz, QStringLiteral("Confirmacao")) && dataHora) {
    data = dataHora.Text();
  } else {
    const XmlNode canc = raiz.FindChild(QStringLiteral("Cancelamento"));
    const XmlNode conf = canc ? canc.FindChild(QStringLiteral("Confirmacao")) : XmlNode();
    if (!conf || conf.ChildElements().isEmpty()) return false;
    data = ValueTagOrEmpty(conf, QStringLiteral("DataHoraCancelamento"));
  }
  r.sucesso = true;
  // Removes the "Erro desconhecido" that LerRespostaCancelamento set beforehand, so a success
  // carries no error text.
  r.mensagem.clear();
  r.dataCancelamento = TnUtilNFSE::DateTimeXMLToDateTime(data);
  return true;
}
