#include "ZuliWsdlServicosMunicipais.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/soap.h>
#include <platform/xml.h>

#include <memory>

#include "ZuliCancelamentoClientes.h"
#include "ZuliNFSeFactory.h"
#include "ZuliServicosConsulta.h"

using namespace platform;

namespace zuli::nfse::soap {

namespace {

using C = CabecalhoSoap;
using T = TipoRegistro;

const char* const kEnvio = "URLEnvio";
const char* const kConsulta = "URLConsulta";
const char* const kCancelamento = "URLCancelamento";

}  // namespace

const QList<DefChamadaSoap>& ChamadasSoapMunicipais() {
  static const QList<DefChamadaSoap> linhas{
      // NotaControl and DSF: the port types themselves, the operation named by the caller.
      {"ServicosSoap", PortaNotaControl, "", "URLAmbiente"},
      {"GetServicosSoap", PortaNotaControl, "CancelarNfse", "URLAmbiente", T::Cancelamento},
      {"LoteRps", PortaDsf, "", kConsulta},
      {"TWsdlServicoBethaVersao2Enviar", PortaBethaVersao2, "RecepcionarLoteRps", kEnvio, T::Servico, C::Abrasf202,
       true},
      {"TWsdlServicoBethaVersao2Consultar", PortaBethaVersao2, "ConsultarLoteRps", kConsulta, T::Servico, C::Abrasf202,
       true},
      {"TWsdlServicoBethaVersao2Cancelar", PortaBethaVersao2, "CancelarNfse", kCancelamento, T::Cancelamento,
       C::Abrasf202, true},
      {"TWsdlServicoConsultarLoteRS0399", PortaRS0399Consulta, "consultarLoteRps", kConsulta},
      {"TWsdlServicoConsultarSituacaoLoteRS0399", PortaRS0399Consulta, "consultarSituacaoLoteRps", kConsulta},
      {"TWsdlServicoCancelarNFSeRS0399", PortaRS0399Cancelamento, "cancelarNfse", kCancelamento, T::Cancelamento},
      {"TWsdlServicoFozIguacuPREnvio", PortaFozIguacu, "RecebeLoteRPS", kEnvio, T::Servico, C::Nenhum, false, true},
      {"TWsdlServicoFozIguacuPRConsultaLote", PortaFozIguacu, "ConsultarLoteRPS", kConsulta, T::Servico, C::Nenhum,
       false, true},
      {"TWsdlServicoFozIguacuPRConsultaSituacao", PortaFozIguacu, "ConsultarSituacaoLoteRPS", kConsulta, T::Servico,
       C::Nenhum, false, true},
      {"TWsdlServicoFozIguacuPRConsultaRps", PortaFozIguacu, "ConsultarNFSEPorRPS", kConsulta, T::Servico, C::Nenhum,
       false, true},
      {"TWsdlServicoFozIguacuPRCancelarNfse", PortaFozIguacu, "CancelamentoNFSE", kCancelamento, T::Cancelamento,
       C::Nenhum, false, true},
      {"TWsdlServicoEnviarPR0209", PortaPR0209, "EnviarLoteRpsSincrono", kEnvio, T::Servico, C::Nenhum, true},
      {"TWsdlServicoConsultarRpsPR0209", PortaPR0209, "ConsultarNfseRps", kConsulta, T::Servico, C::Nenhum, true},
      {"TWsdlServicoCancelarNFSePR0209", PortaPR0209, "CancelarNfse", kCancelamento, T::Cancelamento, C::Nenhum, true},
      {"TWsdlServicoCancelarNfseFissLex", PortaFissLex, "Execute", kCancelamento, T::Cancelamento, C::Nenhum, false,
       false, true},
      {"TWsdlServicoEnviarCaxiasSulRS", PortaCaxiasSul, "enviarLoteNotas", kEnvio, T::Servico, C::Nenhum, false, false,
       false, "envioLote"},
      {"TWsdlServicoPedidoStatusLoteCaxiasSulRS", PortaCaxiasSul, "obterReciboLote", kConsulta, T::Servico, C::Nenhum,
       false, false, false, "pedidoStatusLote"},
      {"TWsdlServicoCancelarNFSeCaxiasSulRS", PortaCaxiasSul, "cancelarNotaFiscal", kCancelamento, T::Cancelamento,
       C::Nenhum, false, false, false, "cancelarNotaFiscal"},
      {"TWsdlServicoEnviarDigifred", PortaDigifred, "RecepcionarLoteRps", kEnvio, T::Servico, C::Abrasf200},
      {"TWsdlServicoConsultarDigifred", PortaDigifred, "ConsultarLoteRps", kConsulta, T::Servico, C::Abrasf200},
      {"TWsdlServicoConsultarRpsDigifred", PortaDigifred, "ConsultarNfsePorRps", kConsulta, T::Servico, C::Abrasf200},
      {"TWsdlServicoCancelarDigifred", PortaDigifred, "CancelarNfse", kCancelamento, T::Cancelamento, C::Abrasf200},
      {"TWsdlServicoEnviarSC0126", PortaItajaiSC, "RecepcionarLoteRps", kEnvio},
      {"TWsdlServicoConsultaSituacaoSC0126", PortaItajaiSC, "ConsultarSituacaoLoteRps", kConsulta},
      {"TWsdlServicoConsultaLoteSC0126", PortaItajaiSC, "ConsultarLoteRps", kConsulta},
      {"TWsdlServicoConsultaRpsSC0126", PortaItajaiSC, "ConsultarNfsePorRps", kConsulta},
      {"TWsdlServicoCancelarNFSeSC0126", PortaItajaiSC, "CancelarNfse", kCancelamento, T::Cancelamento},
      {"TWsdlServicoEnviarPronim", PortaPronimGeracao, "RecepcionarLoteRps", kEnvio},
      {"TWsdlServicoConsultaSituacaoPronim", PortaPronimConsultas, "ConsultarSituacaoLoteRps", kConsulta},
      {"TWsdlServicoConsultaLotePronim", PortaPronimConsultas, "ConsultarLoteRps", kConsulta},
      {"TWsdlServicoConsultaRpsPronim", PortaPronimConsultas, "ConsultarNfsePorRps", kConsulta},
      {"TWsdlServicoEnviarOlindaPE", nullptr, "", kEnvio, T::Servico, C::Nenhum, false, false, false, nullptr,
       "RecepcionarLoteRps"},
      {"TWsdlServicoConsultarLoteOlindaPE", nullptr, "", "URLConsultaLote", T::Servico, C::Nenhum, false, false, false,
       nullptr, "ConsultarLoteRps"},
      {"TWsdlServicoEnviarConsultarSituacaoLoteOlindaPE", nullptr, "", "URLConsultaSituacao", T::Servico, C::Nenhum,
       false, false, false, nullptr, "ConsultarSituacaoLoteRps"},
      {"TWsdlServicoCancelarNfseOlindaPE", nullptr, "", kCancelamento, T::Cancelamento, C::Nenhum, false, false, false,
       nullptr, "CancelarNfse"},
      {"GetNfseServicesPort", PortaPR0209, "ConsultarLoteRps", kConsulta, T::Servico, C::Nenhum, true},
  };
  return linhas;
}

const DefChamadaSoap* ChamadaSoap(const QString& classe) {
  for (const DefChamadaSoap& d : ChamadasSoapMunicipais())
    if (classe.compare(QLatin1String(d.classe), Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

QString RetirarDeclaracaoXml(const QString& xml) {
  TnXMLDocument doc;
  doc.LoadFromXML(xml);  // a parse error stops the call here
  if (!xml.trimmed().startsWith(QLatin1String("<?"))) return xml;
  return doc.DocumentElement().XML();
}

TWsdlServicoMunicipal::TWsdlServicoMunicipal(const DefChamadaSoap& def, QString url, QString descricao,
                                             QString pastaLog, QString operacao)
    : TWsdlServico(std::move(url), std::move(descricao), std::move(pastaLog)),
      FDef(def),
      FOperacao(*def.operacao ? QString::fromLatin1(def.operacao) : operacao.trimmed()) {
  // These services' refusals come back to the caller, which reads them.
  if (def.cabecalho == C::Abrasf202 || def.servicoPadrao) FMostrarExceptionPadrao = false;
}

QString TWsdlServicoMunicipal::MontarCabecalho() const {
  switch (FDef.cabecalho) {
    case C::Abrasf202:
      return QStringLiteral("<cabecalho xmlns=\"%1\" versao=\"2.02\"><versaoDados>2.02</versaoDados></cabecalho>")
          .arg(NsBethaVersao2());
    case C::Abrasf200:
      return QStringLiteral(
                 "<cabecalho xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                 "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" versao=\"2.00\" xmlns=\"%1\">"
                 "<versaoDados>2.00</versaoDados></cabecalho>")
          .arg(NsAbrasf2Ws());
    case C::Nenhum:
      break;
  }
  return QString();
}

QString TWsdlServicoMunicipal::PrepararPedido(const QString& xml) const {
  return FDef.retirarDeclaracao ? RetirarDeclaracaoXml(xml) : xml;
}

QString TWsdlServicoMunicipal::MontarEnvelope(const QString& xml, const QString& endpoint) const {
  if (!FDef.porta) throw Error(Vdconsts::text("ZuliSPortaSemOperacao", FOperacao, QLatin1String(FDef.classe)));
  const SoapBinding porta = FDef.porta(endpoint);
  const SoapOperacaoDef* op = porta.Operacao(FOperacao);
  if (!op) throw Error(Vdconsts::text("ZuliSPortaSemOperacao", FOperacao, QLatin1String(FDef.classe)));
  QStringList valores;
  if (FDef.cabecalho != C::Nenhum) valores << MontarCabecalho();
  valores << PrepararPedido(xml);
  QList<SoapPart> partes;
  for (qsizetype i = 0; i < op->partes.size(); ++i) {
    const SoapParteDef& p = op->partes[i];
    partes.append({p.nome, valores.value(i), p.xml, p.semNamespace, p.anulavel, p.opcional});
  }
  return platform::MontarEnvelope(porta, op->elementoCorpo.isEmpty() ? op->nome : op->elementoCorpo, partes);
}

QString TWsdlServicoMunicipal::Chamar(const QString& xml) {
  const QString endpoint = EnderecoServico(FUrl, QLatin1String(FDef.chave));
  if (FDef.postagemCrua)
    return TnUtilNFSE::EnviarMensagemSoap2(xml, endpoint, QString(), FPastaLog, QLatin1String(FDef.postagemCrua));
  if (FDef.servicoPadrao) {
    // The caller's XML is the body element, which the service name repeats.
    const QString resposta = TnUtilNFSE::EnviarMensagemSoap2(TnUtilNFSE::EnveloparParaSoapPadrao(xml), endpoint,
                                                             QString(), FPastaLog, QLatin1String(FDef.servicoPadrao));
    return TnSoapUtils::Desenvelopar(resposta, QStringLiteral("return"));
  }
  const QString envelope = MontarEnvelope(xml, endpoint);
  const SoapBinding porta = FDef.porta(endpoint);
  // A certificate goes only where the service's getter takes one.
  const QString guardado = FCertificado;
  if (!FDef.comCertificado) FCertificado.clear();
  QString resposta;
  try {
    resposta = Postar(PedidoSoap(endpoint, envelope, porta, FOperacao));
  } catch (...) {
    FCertificado = guardado;
    throw;
  }
  FCertificado = guardado;
  QString resultado;
  try {
    resultado = LerResultado(porta, FOperacao, resposta, PegarNomeArqLogResponse());
  } catch (const Error&) {
    GravarArquivoResponse(resposta);  // the log the message names
    throw;
  }
  return FDef.desescaparResultado ? TnUtilNFSE::ConverterTextoParaXML(resultado) : resultado;
}

namespace {

std::unique_ptr<TWsdlServico> CriarServico(const DefChamadaSoap& d, const ConfigServicoWsdl& c) {
  auto w = std::make_unique<TWsdlServicoMunicipal>(d, c.url, c.descricao, c.pastaLog, c.soapAction);
  w->FCertificado = c.certificado;
  return w;
}

std::unique_ptr<TWsdlServico> CriarCancelamento(const DefChamadaSoap& d, const QString& url, const QString& pastaLog) {
  return std::make_unique<TWsdlServicoMunicipal>(d, url, QStringLiteral("Cancelar_NFSe"), pastaLog);
}

// Every row under its class name, of the kind its callers look for.
struct Registros {
  std::vector<std::unique_ptr<ObjetoNfseRegistrar>> itens;
  Registros() {
    for (const DefChamadaSoap& d : ChamadasSoapMunicipais()) {
      const DefChamadaSoap* p = &d;
      if (d.tipo == T::Servico)
        itens.push_back(std::make_unique<ObjetoNfseRegistrar>(
            QLatin1String(d.classe),
            FabricaServicoWsdl([p](const ConfigServicoWsdl& c) { return CriarServico(*p, c); })));
      else
        itens.push_back(std::make_unique<ObjetoNfseRegistrar>(
            QLatin1String(d.classe), zuli::cancelamento::FabricaClienteCancelamento(
                                         [p](const QString& url, const QString& pastaLog, TnXMLDocument*,
                                             TnSistemaNFSe) { return CriarCancelamento(*p, url, pastaLog); })));
    }
  }
};
const Registros registros;

}  // namespace

}  // namespace zuli::nfse::soap
