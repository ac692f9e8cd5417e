#include "ZuliWsdlPronimVersao2.h"

#include <platform/files.h>
#include <platform/error.h>
#include <platform/http.h>
#include <platform/messages.h>
#include <platform/soap.h>

#include "ZuliCancelamentoClientes.h"
#include "ZuliNFSeFactory.h"
#include "ZuliNfseKitXml.h"
#include "ZuliPortasSoap.h"

using namespace platform;

namespace zuli::nfse::soap {

TWsdlServicoPronimVersao2::TWsdlServicoPronimVersao2(const char* interface, const char* operacao, const char* chave,
                                                     QString url, QString descricao, QString pastaLog, int versaoCab)
    : TWsdlServico(std::move(url), std::move(descricao), std::move(pastaLog), false),
      FVersaoCab(versaoCab),
      FInterface(interface),
      FOperacao(operacao),
      FChave(chave) {}

QString TWsdlServicoPronimVersao2::MontarEnvelope(const QString& xml, const QString& operacao) const {
  if (xml.contains(QLatin1String("]]>"))) throw Error(Vdconsts::text("ZuliSAracajuCData"));
  const QString versao = QString::number(FVersaoCab);
  const QString envelope = zuli::nfse::kit::EnvelopeSoap(
      {.ns = {{QStringLiteral("tem"), NsAspNet()}},
       .cabecalho = QStringLiteral("<tem:cabecalho versao=\"20%1\"><tem:versaoDados>2.0%1</tem:versaoDados>"
                                   "</tem:cabecalho>")
                        .arg(versao)},
      QStringLiteral("<tem:%1><tem:xmlEnvio><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>%2]]></tem:xmlEnvio>"
                     "</tem:%1>")
          .arg(operacao, xml));
  ExchangeLog::Gravar(
      Nutilarquivo::JuntarCaminho(FPastaLog, QStringLiteral("requisicao_soap_") + operacao + QStringLiteral(".xml")),
      envelope);
  return envelope;
}

QString TWsdlServicoPronimVersao2::ExtrairCorpoRetorno(const QString& resposta) {
  QString r = TnUtilNFSE::ConverterTextoParaXML(resposta);
  r.remove(QStringLiteral("&#xD;"));
  r.remove(QChar(0xFEFF));
  r.remove(u'\n');
  r.remove(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
  TnXMLDocument& doc = FXmlDoc ? *FXmlDoc : FXmlProprio;
  try {
    doc.LoadFromXML(r);
  } catch (const std::exception&) {
    throw Error(Vdconsts::text("ZuliSPronim2RetornoInvalido"));
  }
  // Behind the header: a reply without one has no second child.
  const QList<XmlNode> filhos = doc.DocumentElement().ChildElements();
  if (filhos.size() < 2)
    throw Error(Vdconsts::text("ZuliSPortaSemResultado", QStringLiteral("Header/Body"), PegarNomeArqLogResponse()));
  return filhos[1].XML();
}

QString TWsdlServicoPronimVersao2::ChamarServico(const QString& xml, const QString& interface,
                                                 const QString& operacao) {
  const QString endpoint = EnderecoServico(FUrl, QLatin1String(FChave));
  const QString acao = NsAspNet() + interface + u'/' + operacao;
  const QString envelope = MontarEnvelope(xml, operacao);
  const HttpResponse r = HttpClient().send(PedidoSoap(endpoint, envelope, acao, SoapVersion::Soap11));
  const QString resposta = QString::fromUtf8(r.corpo);
  // Returned, not raised: the callers read it as a failure.
  if (resposta.trimmed().isEmpty()) return Vdconsts::text("ZuliSPronimSemConexao");
  const QString corpo = ExtrairCorpoRetorno(resposta);
  TnXMLDocument& doc = FXmlDoc ? *FXmlDoc : FXmlProprio;
  doc.LoadFromXML(corpo);
  // Body, operation answer, result, the answer document.
  XmlNode no = doc.DocumentElement();
  for (int nivel = 0; nivel < 3; ++nivel) {
    const QList<XmlNode> filhos = no.ChildElements();
    if (filhos.isEmpty()) {
      GravarArquivoResponse(resposta);
      throw Error(
          Vdconsts::text("ZuliSPortaSemResultado", operacao + QStringLiteral("Result"), PegarNomeArqLogResponse()));
    }
    no = filhos.first();
  }
  return no.XML();
}

QString TWsdlServicoPronimVersao2::Chamar(const QString& xml) {
  return ChamarServico(xml, QLatin1String(FInterface), QLatin1String(FOperacao));
}

namespace {

struct DefPronim2 {
  const char* classe;
  const char* interface;
  const char* operacao;
  const char* chave;
};
const DefPronim2 kPronim2[] = {
    {"TWsdlServicoEnviarPronimVersao2", "INFSEGeracao", "RecepcionarLoteRps", "URLEnvio"},
    {"TWsdlServicoConsultarPronimVersao2", "INFSEConsultas", "ConsultarLoteRps", "URLConsulta"},
    {"TWsdlServicoConsultarRpsPronimVersao2", "INFSEConsultas", "ConsultarNfsePorRps", "URLConsulta"},
};

struct Registros {
  std::vector<std::unique_ptr<ObjetoNfseRegistrar>> itens;
  Registros() {
    for (const DefPronim2& d : kPronim2) {
      const DefPronim2* p = &d;
      itens.push_back(std::make_unique<ObjetoNfseRegistrar>(
          QLatin1String(d.classe),
          FabricaPronimVersao2([p](const QString& url, const QString& descricao, const QString& pastaLog, int v) {
            return std::make_unique<TWsdlServicoPronimVersao2>(p->interface, p->operacao, p->chave, url, descricao,
                                                               pastaLog, v);
          })));
    }
    itens.push_back(std::make_unique<ObjetoNfseRegistrar>(
        QStringLiteral("TWsdlServicoCancelarPronimVersao2"),
        zuli::cancelamento::FabricaClienteCancelamento(
            [](const QString& url, const QString& pastaLog, TnXMLDocument* doc, TnSistemaNFSe sistema) {
              auto w = std::make_unique<TWsdlServicoPronimVersao2>("INFSEGeracao", "CancelarNfse", "URLCancelamento",
                                                                   url, QString(), pastaLog, sistema == 96 ? 3 : 2);
              w->FXmlDoc = doc;
              return std::unique_ptr<TWsdlServico>(std::move(w));
            })));
  }
};
const Registros registros;

}  // namespace

}  // namespace zuli::nfse::soap
