// System 67 (FissLex): the ABRASF 1.00 layout in the ABRASF 2 namespace with
// a lot and RPS ids of its own, sent as escaped text to the batch port of the
// "FISS-LEX" service; the query asks the batch at once in the standard
// envelope and reads the answer the service escapes.
#include <platform/clock.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/soap.h>

#include "ZuliProvedoresProcesso.h"
#include "ZuliServicosConsulta.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse::provedores;
using zuli::nfse::ConfigServicoWsdl;
namespace rps = zuli::rps;

namespace {

// The same literal is written out again in SemNamespaceDoServico and in the query's request, so a
// change here has to be made there too.
const QString kServico = QStringLiteral("FISS-LEX");

// "FISS-LEX" is a relative namespace, which no parser takes: the answer is
// read without it.
QString SemNamespaceDoServico(QString resposta) { return resposta.remove(QStringLiteral(" xmlns=\"FISS-LEX\"")); }

// An empty address is the office's configuration missing, never a host of ours.
void ExigirEndereco(const QString& url, const char* chave) {
  // An address of blanks counts as empty. Both clients call this before posting, and `chave` tells
  // the user which setting to fill in.
  if (url.trimmed().isEmpty()) throw Error(Vdconsts::text("ZuliSProvEnderecoVazio", chave));
}

// WS_RecepcionarLoteRpsSoapPort: document/literal, the batch as the text of one part.
SoapBinding PortaRecepcionarLoteRps() {
  SoapBinding b;
  b.targetNamespace = kServico;
  b.acao = QStringLiteral("FISS-LEXaction/AWS_RECEPCIONARLOTERPS.Execute");
  b.charset = QStringLiteral("utf-8");
  // The part name has to match the one Chamar fills, and elementoResultado is the element whose
  // text Chamar takes out of the reply.
  b.operacoes.append({.nome = QStringLiteral("Execute"),
                      .acao = {},
                      .partes = {{.nome = QStringLiteral("Enviarloterpsenvio")}},
                      .elementoCorpo = QStringLiteral("WS_RecepcionarLoteRps.Execute"),
                      .elementoResultado = QStringLiteral("Enviarloterpsresposta")});
  return b;
}

// The query's answer: its own list name, messages by their parts, entries
// without their RPS passed over, the series the protocol row's.
const MapaRetorno kLote{
    .raizes = {QStringLiteral("WS_ConsultaLoteRps.ExecuteResponse")},
    .limpar = true,
    .listasMensagens = {QStringLiteral("Listamensagemretorno")},
    .mensagensAbaixo = true,
    .regra = {.partes = {QStringLiteral("Codigo"), QStringLiteral("Mensagem"), QStringLiteral("Correcao")}},
    .ignorarSemRps = true};

// Sends the batch: checks the address, wraps the signed XML as the text of one part, posts it and
// returns the inner reply for MontarRetorno to read.
class TWsdlServicoEnviarLoteFissLex : public TWsdlServico {
 public:
  explicit TWsdlServicoEnviarLoteFissLex(const ConfigServicoWsdl& c) : TWsdlServico(c.url, c.descricao, c.pastaLog) {
    // The base constructor is given only address, description and log folder, so the certificate
    // is set separately.
    FCertificado = c.certificado;
  }
  QString Chamar(const QString& xml) override {
    ExigirEndereco(FUrl, "URLEnvio");
    const SoapBinding porta = PortaRecepcionarLoteRps();
    const QString operacao = QStringLiteral("Execute");
    // The result of Operacao is dereferenced at once, so `operacao` must be a name that
    // PortaRecepcionarLoteRps adds to the binding.
    const QString resposta = Postar(
        MontarEnvelope(porta, porta.Operacao(operacao)->elementoCorpo, {{QStringLiteral("Enviarloterpsenvio"), xml}}),
        AcaoDaOperacao(porta, operacao), SoapVersion::Soap11);
    // An answer that is no envelope goes as it came, for the reply reader to refuse.
    if (!TemEnvelope(resposta)) return resposta;
    // The namespace has to go before Desenvelopar, which has to parse the reply.
    return TnSoapUtils::Desenvelopar(SemNamespaceDoServico(resposta), QStringLiteral("Enviarloterpsresposta"));
  }
};

// Posts the query. Unlike the sending client it uses no SoapBinding: the body arrives complete
// from MontarXMLConsultaLote, and only the standard envelope is put around it.
class TWsdlServicoConsultarLoteFissLex : public TWsdlServico {
 public:
  explicit TWsdlServicoConsultarLoteFissLex(const ConfigServicoWsdl& c) : TWsdlServico(c.url, c.descricao, c.pastaLog) {
    FCertificado = c.certificado;
  }
  QString Chamar(const QString& corpo) override {
    ExigirEndereco(FUrl, "URLConsulta");
    const QString resposta = Postar(TnUtilNFSE::EnveloparParaSoapPadrao(corpo),
                                    QStringLiteral("FISS-LEXaction/AWS_CONSULTALOTERPS.Execute"), SoapVersion::Soap11);
    // The namespace is removed after the conversion, so the removal works on the converted text.
    // The result is what kLote is applied to, starting from its ExecuteResponse element.
    return SemNamespaceDoServico(TnUtilNFSE::ConverterTextoParaXML(resposta));
  }
};

// Builds on the common provider generator: each tag method lets the base create its nodes and then
// changes or adds what this system wants, so the base call has to stay first.
class TZuliDPGerarArqRPSFissLex : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  QString NomeElementoId() const override { return QStringLiteral("Id"); }
  void CriarTagRaiz() override {
    CriarLoteEnvio(kAbrasf2);
    // Lot 15 gives "lote15" followed by fourteen digits for day, month, year, hour, minute and
    // second, so sending the same lot again a second later yields another id.
    FNodeLoteRps.SetAttribute(QStringLiteral("Id"),
                              QStringLiteral("lote%1%2")
                                  .arg(FCtx.FParLote)
                                  .arg(Clock::current().now().toString(QStringLiteral("ddMMyyyyHHmmss"))));
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("1.00"));
  }
  void CriarTagsLoteRps() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsLoteRps();
    // The number is padded with zeros to 16 digits: with FQtdeRPSGerados at 0 the id is
    // "rps0000000000000001". The one added makes the ids start at 1.
    FNodeInfRps.SetAttribute(QStringLiteral("Id"),
                             QStringLiteral("rps%1").arg(FQtdeRPSGerados + 1, 16, 10, QLatin1Char('0')));
    const Field& serie = rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixServicoNotaSERIERPS, "ixServicoNotaSERIERPS");
    // The series the base wrote is replaced by the field as stored, without trimming. Only a null
    // field keeps the base's value; an empty string that is not null overwrites it.
    if (!serie.isNull())
      FNodeInfRps.ChildNodes(QStringLiteral("IdentificacaoRps"))
          .ChildNodes(QStringLiteral("Serie"))
          .SetText(serie.asString());
  }
  void CriarTagsTomador() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsTomador();
    // Added for every taker with no test, so a taker without a registration gets the element with
    // an empty text. The RPS is reached through FNodeInfRps, which the base has filled by then.
    FNodeInfRps.ChildNodes(QStringLiteral("Tomador"))
        .ChildNodes(QStringLiteral("IdentificacaoTomador"))
        .AddChild(QStringLiteral("InscricaoMunicipal"),
                  rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixServicoNotaINSCRMUNICESTABCLIENTE,
                             "ixServicoNotaINSCRMUNICESTABCLIENTE")
                      .asString());
  }
  QString PegarCodigoMunicipalValidar() override {
    // Every dot goes, not just the first: "07.02" becomes "0702".
    return TZuliDPGerarArqRPSProvedor::PegarCodigoMunicipalValidar().remove(u'.');
  }
  QString PegarEmailTomador() override {
    return PrimeiroEmail(rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString());
  }
  QString PegarAliquotaStr() override { return AliquotaFracao(rps::PegarAliquota(FCtx), 4); }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    // The namespace text is built from the same constant CriarTagRaiz gives the root, so the two
    // change together.
    return AssinarRpsELote(xml, certificado, false, QStringLiteral("xmlns=\"%1\"").arg(kAbrasf2));
  }
  TRetornoWS MontarRetorno(const QString& resposta) override {
    // The protocol belongs to the batch sent, whatever number the answer names.
    TRetornoWS retorno = TZuliDPGerarArqRPSProvedor::MontarRetorno(resposta);
    // Set after the base has read the answer, on refusal as well as on success, so a refused batch
    // also carries its own number.
    retorno.numeroLote = FCtx.FParLote;
    return retorno;
  }
  // The published 1.00 schema knows neither the namespace nor `Id` and `versao`.
  QString PegarArquivoSchema() override { return {}; }

 protected:
  // Must equal the name under which `envio` registers the client further down.
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarLoteFissLex"); }
};

class TZuliDPConsultarLoteRPSFissLex : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 public:
  // One step: the batch itself, no situation.
  void Consultar() override {
    // Preparation comes first: the client is then built from FUrlConsulta and the request from the
    // office's data and the protocol.
    PrepararConsultaLote();
    std::unique_ptr<TWsdlServico> servico = PegarWsdlServicoConsultarLote();
    TRetornoWS retorno = MontarRetornoWSConsultaLote(Chamar(*servico, MontarXMLConsultaLote()));
    // The client is passed along with the result, so it has to live until this call ends.
    MostrarRetornoDoServico(retorno, *servico);
  }
  QString MontarXMLConsultaLote() override {
    const auto esc = &zuli::nfse::kit::Esc;
    // The empty xmlns on Prestador and Protocolo takes them out of the "FISS-LEX" namespace they
    // would otherwise inherit from the root. There is no XML declaration because this text goes
    // inside an envelope, where one would be ill-formed.
    return QStringLiteral(
               "<WS_ConsultaLoteRps.Execute xmlns=\"FISS-LEX\"><Consultarloterpsenvio><Prestador xmlns=\"\"><Cnpj>%1"
               "</Cnpj><InscricaoMunicipal>%2</InscricaoMunicipal></Prestador><Protocolo xmlns=\"\">%3</Protocolo>"
               "</Consultarloterpsenvio></WS_ConsultaLoteRps.Execute>")
        .arg(esc(FCnpjEscrit), esc(FInscrMunicEscrit), esc(FProtocolo));
  }
  std::unique_ptr<TWsdlServico> PegarWsdlServicoConsultarLote() override {
    // Only address and description are filled in here; the other settings stay at their defaults
    // when CriarServico receives them. Lot 15 is described as "Consulta_Lote_15".
    ConfigServicoWsdl c;
    c.url = FUrlConsulta;
    c.descricao = QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS);
    return CriarServico(ClienteLote(), c);
  }

 protected:
  // Empty because Consultar here never asks for the situation.
  QString ClienteSituacao() const override { return {}; }
  QString ClienteLote() const override { return QStringLiteral("TWsdlServicoConsultarLoteFissLex"); }
  // A pointer to a constant of this file, valid for the whole run. What kLote leaves unset keeps
  // the MapaRetorno defaults, such as the list "ListaNfse" and the series of the protocol row.
  const MapaRetorno* MapaLote() const override { return &kLote; }
};

// Ties the name ClienteEnvio returns to a function that builds the client from its settings.
const zuli::nfse::RegistroServicoWsdl envio(QStringLiteral("TWsdlServicoEnviarLoteFissLex"),
                                            [](const ConfigServicoWsdl& c) {
                                              return std::make_unique<TWsdlServicoEnviarLoteFissLex>(c);
                                            });
// The same for the query: the string is the one ClienteLote returns.
const zuli::nfse::RegistroServicoWsdl consulta(QStringLiteral("TWsdlServicoConsultarLoteFissLex"),
                                               [](const ConfigServicoWsdl& c) {
                                                 return std::make_unique<TWsdlServicoConsultarLoteFissLex>(c);
                                               });
const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSFissLex", fabrica<TZuliDPGerarArqRPSFissLex>));
const ClassRegistrar registroConsulta(Consulta("TZuliDPConsultarLoteRPSFissLex",
                                               fabrica<TZuliDPConsultarLoteRPSFissLex>));

}  // namespace

#include "ZuliDPGerarArqRPSFissLex.moc"
