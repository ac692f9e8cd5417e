#include "ZuliWsdlAbrasfCdata.h"

#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>

#include <memory>

#include "ZuliCancelamentoClientes.h"
#include "ZuliNFSeFactory.h"
#include "ZuliPortasSoap.h"
#include "ZuliServicosConsulta.h"
#include "ZuliNfseKitXml.h"

using namespace platform;

namespace zuli::nfse::soap {

namespace {

using U = UnidadeCdata;

const char* const kEnvio = "URLEnvio";
const char* const kConsulta = "URLConsulta";
const char* const kCancelamento = "URLCancelamento";

const QString NsAbrasf1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
const QString NsAbrasfPB = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse_v01.xsd");
const QString NsAbrasfCurto = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

QString Cdata(const QString& texto) {
  // Inside CDATA the text goes unescaped, so its end marker cannot be in it.
  if (texto.contains(QLatin1String("]]>"))) throw Error(Vdconsts::text("ZuliSAracajuCData"));
  return zuli::nfse::kit::CData(texto);
}

QString Partes(const QString& cabecalho, const QString& dados, bool semNamespace = false) {
  const QString ns = semNamespace ? QStringLiteral(" xmlns=\"\"") : QString();
  return QStringLiteral("<nfseCabecMsg%1>%2</nfseCabecMsg><nfseDadosMsg%1>%3</nfseDadosMsg>")
      .arg(ns, Cdata(cabecalho), Cdata(dados));
}

QString CabecalhoCurto(const char* versao, const char* versaoDados) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cabecalho xmlns=\"%1\" versao=\"%2\">"
             "<versaoDados>%3</versaoDados></cabecalho>")
      .arg(NsAbrasfCurto, QLatin1String(versao), QLatin1String(versaoDados));
}

}  // namespace

QString NsAbrasfWs() { return QStringLiteral("http://nfse.abrasf.org.br"); }
QString NsBeloHorizonte() { return QStringLiteral("http://ws.bhiss.pbh.gov.br"); }
QString NsErechim() { return QStringLiteral("http://ws.nfse.erechim.rs.gov.br/"); }

const QList<DefEnvelopeCdata>& EnvelopesCdata() {
  static const QList<DefEnvelopeCdata> linhas{
      {"TWsdlServicoEnviarRN0089", U::NatalRN, "RecepcionarLoteRpsRequest", "EnvioLote", "", kEnvio, false},
      {"TWsdlServicoConsultaLoteRN0089", U::NatalRN, "ConsultarLoteRpsRequest", "ConsultarLoteRpsRequest", "",
       kConsulta, false},
      {"TWsdlServicoConsultaSituacaoRN0089", U::NatalRN, "ConsultarSituacaoLoteRpsRequest",
       "ConsultarSituacaoLoteRpsRequest", "", kConsulta, false},
      {"TWsdlServicoConsultaRpsRN0089", U::NatalRN, "ConsultarNfsePorRpsRequest", "ConsultarNfsePorRpsRequest", "",
       kConsulta, false},
      {"TWsdlServicoCancelarNFSeRN0089", U::NatalRN, "CancelarNfseRequest", "CancelarNfseRequest", "", kCancelamento,
       true},
      {"TWsdlServicoEnviarMG0420", U::MG0420, "RecepcionarLoteRpsRequest", "EnvioLote", "", kEnvio, false},
      {"TWsdlServicoConsultaLoteMG0420", U::MG0420, "ConsultarLoteRpsRequest", "ConsultaLoteRps", "", kConsulta, false},
      {"TWsdlServicoConsultaSituacaoMG0420", U::MG0420, "ConsultarSituacaoLoteRpsRequest", "ConsultaSituacaoLoteRps",
       "", kConsulta, false},
      {"TWsdlServicoConsultaRpsMG0420", U::MG0420, "ConsultarNfsePorRpsRequest", "ConsultaNfsePorRps", "", kConsulta,
       false},
      {"TWsdlServicoCancelarNFSeMG0420", U::MG0420, "CancelarNfseRequest", "CancelarNfse", "", kCancelamento, true},
      {"TWsdlServicoEnviarPB0096", U::JoaoPessoaPB, "RecepcionarLoteRpsRequest", "RecepcionarLoteRpsRequest",
       "/RecepcionarLoteRps", kEnvio, false},
      {"TWsdlServicoConsultarPB0096", U::JoaoPessoaPB, "ConsultarLoteRpsRequest", "ConsultarLoteRpsRequest",
       "/ConsultarLoteRps", kConsulta, false},
      {"TWsdlServicoConsultarRpsPB0096", U::JoaoPessoaPB, "ConsultarNfsePorRpsRequest", "ConsultarNfsePorRpsRequest",
       "/ConsultarNfsePorRps", kConsulta, false},
      {"TWsdlServicoCancelarPB0096", U::JoaoPessoaPB, "CancelarNfseRequest", "CancelarNfseRequest", "/CancelarNfse",
       kCancelamento, true},
      {"TWsdlServicoEnviarRS0148", U::ErechimRS, "EnviarLoteRpsSincrono", "EnviarLoteRpsSincrono", "", kEnvio, false},
      {"TWsdlServicoCancelarRS0148", U::ErechimRS, "CancelarNfse", "CancelarNfse", "", kCancelamento, true},
      {"TWsdlServicoEnviarMG0066", U::BeloHorizonteMG, "GerarNfseRequest", "GerarNfseRequest", "", kEnvio, false},
      {"TWsdlServicoCancelarMG0066", U::BeloHorizonteMG, "CancelarNfseRequest", "CancelarNfseRequest", "",
       kCancelamento, true},
      {"TWsdlServicoConsultarRpsMG0066", U::BeloHorizonteMG, "ConsultarNfsePorRpsRequest", "ConsultarNfsePorRpsRequest",
       "", kConsulta, false},
      {"TWsdlServicoConsultarMG0066", U::BeloHorizonteMG, "ConsultarLoteRpsRequest", "ConsultarLoteRpsRequest", "",
       kConsulta, false},
  };
  return linhas;
}

QString PrepararRetorno(const QString& texto) {
  QString r = texto;
  for (const char* declaracao :
       {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version='1.0' encoding='utf-8'?>"}) {
    const qsizetype i = r.indexOf(QLatin1String(declaracao), 0, Qt::CaseInsensitive);
    if (i >= 0) r.remove(i, qsizetype(qstrlen(declaracao)));
  }
  return TnUtilNFSE::ConverterTextoParaXML(r);
}

TWsdlServicoAbrasfCdata::TWsdlServicoAbrasfCdata(const DefEnvelopeCdata& def, QString url, QString descricao,
                                                 QString pastaLog)
    : TWsdlServico(std::move(url), std::move(descricao), std::move(pastaLog)), FDef(def) {
  if (def.unidade == U::NatalRN || def.unidade == U::MG0420 || def.unidade == U::ErechimRS)
    FMostrarExceptionPadrao = false;
}

QString TWsdlServicoAbrasfCdata::Acao() const {
  return *FDef.acao ? NsAbrasfWs() + QLatin1String(FDef.acao) : QString();
}

QString TWsdlServicoAbrasfCdata::MontarEnvelope(const QString& xml) const {
  using namespace zuli::nfse::kit;
  const QString elemento = QLatin1String(FDef.elemento);
  // The operation element in a namespace of its own prefix, around the two parts.
  const auto operacao = [&elemento](const QString& ns, const QString& partes) {
    return QStringLiteral("<ns2:%1 xmlns:ns2=\"%2\">%3</ns2:%1>").arg(elemento, EscAtributo(ns), partes);
  };
  switch (FDef.unidade) {
    case U::NatalRN: {
      const QString endpoint = EnderecoServico(FUrl, QLatin1String(FDef.chave));
      const qsizetype i = endpoint.indexOf(QLatin1String("/axis2"));
      // Without it there is no namespace to declare: nothing is sent.
      if (i < 0) throw Error(Vdconsts::text("ZuliSNatalSemAxis2", QLatin1String(FDef.chave)));
      // The message loses its declarations only: unescaping it would break its own markup.
      QString dados = xml;
      for (const char* declaracao :
           {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version='1.0' encoding='utf-8'?>"}) {
        const qsizetype d = dados.indexOf(QLatin1String(declaracao), 0, Qt::CaseInsensitive);
        if (d >= 0) dados.remove(d, qsizetype(qstrlen(declaracao)));
      }
      const QString cabecalho =
          QStringLiteral(
              "<?xml version=\"1.0\"?><cabecalho xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" versao=\"1\" xmlns=\"%3\">"
              "<versaoDados>1</versaoDados></cabecalho>")
              .arg(kXsi, kXsd, NsAbrasf1);
      return EnvelopeSoap({.ns = {{QStringLiteral("wsn"), endpoint.left(i)}}},
                          QStringLiteral("<wsn:%1>%2</wsn:%1>")
                              .arg(elemento, Partes(cabecalho, QStringLiteral("<?xml version=\"1.0\"?>") + dados)));
    }
    case U::MG0420:
      return EnvelopeSoap({.antes = kDeclaracaoUtf8, .cabecalho = QString()},
                          operacao(NsBeloHorizonte(), Partes(CabecalhoCurto("1.00", "1.00"), xml)));
    case U::BeloHorizonteMG:
      return EnvelopeSoap({.antes = kDeclaracaoUtf8, .prefixo = QStringLiteral("S")},
                          operacao(NsBeloHorizonte(), Partes(CabecalhoCurto("1.00", "1.00"), xml)));
    case U::JoaoPessoaPB: {
      const QString cabecalho =
          QStringLiteral(
              "<cabecalho xmlns:xsi=\"%1\" xmlns:xsd=\"%2\" versao=\"2\" xmlns=\"%3\"><versaoDados>1</versaoDados>"
              "</cabecalho>")
              .arg(kXsi, kXsd, NsAbrasfPB);
      return EnvelopeSoap(
          {.antes = QStringLiteral("<?xml version=\"1.0\"?>"),
           .prefixo = QStringLiteral("SOAP-ENV"),
           .ns = {{QStringLiteral("xsd"), kXsd}, {QStringLiteral("xsi"), kXsi}}},
          QStringLiteral("<%1 xmlns=\"%2\">%3</%1>").arg(elemento, NsAbrasfWs(), Partes(cabecalho, xml, true)));
    }
    case U::ErechimRS:
      return EnvelopeSoap({.antes = kDeclaracaoUtf8,
                           .prefixo = QStringLiteral("S"),
                           .ns = {{QStringLiteral("SOAP-ENV"), kSoap11}},
                           .cabecalho = QString(),
                           .prefixoCabecalho = QStringLiteral("SOAP-ENV")},
                          operacao(NsErechim(), Partes(CabecalhoCurto("0.01", "2.01"), xml)));
  }
  return QString();
}

QString TWsdlServicoAbrasfCdata::LerRetorno(const QString& resposta) {
  TnXMLDocument& doc = FXmlDoc ? *FXmlDoc : FXmlProprio;
  const QString log =
      Nutilarquivo::JuntarCaminho(FPastaLog, QLatin1String(FDef.descricao) + QStringLiteral("_response.xml"));
  const bool natal = FDef.unidade == U::NatalRN;
  try {
    doc.LoadFromXML(natal ? PrepararRetorno(resposta) : resposta);
  } catch (const std::exception&) {
    throw Error(Vdconsts::text("ZuliSPortaRespostaIlegivel", log));
  }
  const auto semResultado = [&](const char* elemento) {
    return Error(Vdconsts::text("ZuliSPortaSemResultado", QLatin1String(elemento), log));
  };
  if (FDef.unidade == U::JoaoPessoaPB) {
    const XmlNode no = TnUtilNFSE::PegarNodePorNome(doc.DocumentElement(), QStringLiteral("outputXML"));
    if (no.isNull()) throw semResultado("outputXML");
    return no.Text();
  }
  // By position: body, operation answer, result (and, for Natal, the answer document in it).
  XmlNode no = doc.DocumentElement();
  for (int nivel = 0; nivel < (natal ? 4 : 3); ++nivel) {
    const QList<XmlNode> filhos = no.ChildElements();
    if (filhos.isEmpty()) throw semResultado(natal ? "Body/*/*/*" : "Body/*/*");
    no = filhos.first();
  }
  return natal ? no.XML() : no.Text();
}

QString TWsdlServicoAbrasfCdata::Chamar(const QString& xml) {
  const QString endpoint = EnderecoServico(FUrl, QLatin1String(FDef.chave));
  const QString envelope = MontarEnvelope(xml);
  // Natal and MG0420 let the framework choose the certificate at every call;
  // the others keep the one it chose for their next calls.
  const bool local = FDef.unidade == U::NatalRN || FDef.unidade == U::MG0420;
  QString certificadoLocal;
  QString& certificado = local ? certificadoLocal : FCertificado;
  const QString resposta =
      TnUtilNFSE::EnviarMensagemSoap(envelope, endpoint, Acao(), FPastaLog, QLatin1String(FDef.descricao), certificado);
  return LerRetorno(resposta);
}

namespace {

struct Registros {
  std::vector<std::unique_ptr<ObjetoNfseRegistrar>> itens;
  Registros() {
    for (const DefEnvelopeCdata& d : EnvelopesCdata()) {
      const DefEnvelopeCdata* p = &d;
      if (d.cancelamento)
        itens.push_back(std::make_unique<ObjetoNfseRegistrar>(
            QLatin1String(d.classe),
            zuli::cancelamento::FabricaClienteCancelamento(
                [p](const QString& url, const QString& pastaLog, TnXMLDocument* doc, TnSistemaNFSe) {
                  // The cancellation gives no certificate: the framework chooses it.
                  auto w = std::make_unique<TWsdlServicoAbrasfCdata>(*p, url, QString(), pastaLog);
                  w->FXmlDoc = doc;
                  return std::unique_ptr<TWsdlServico>(std::move(w));
                })));
      else
        itens.push_back(std::make_unique<ObjetoNfseRegistrar>(
            QLatin1String(d.classe), FabricaServicoWsdl([p](const ConfigServicoWsdl& c) {
              auto w = std::make_unique<TWsdlServicoAbrasfCdata>(*p, c.url, c.descricao, c.pastaLog);
              // Natal and MG0420 take none from their creators.
              if (p->unidade != U::NatalRN && p->unidade != U::MG0420) w->FCertificado = c.certificado;
              return std::unique_ptr<TWsdlServico>(std::move(w));
            })));
    }
  }
};
const Registros registros;

}  // namespace

}  // namespace zuli::nfse::soap
