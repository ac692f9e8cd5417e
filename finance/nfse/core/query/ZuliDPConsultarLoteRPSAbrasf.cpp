#include "ZuliDPConsultarLoteRPSAbrasf.h"

#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/files.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "ZuliWsdlServicoGenerico.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
using namespace zuli::nfse;

namespace {

const QString NsAbrasf1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
const QString NsAbrasf2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// A request goes into a SOAP body, where a declaration may not stand.
QString SemDeclaracao(const QString& xml) {
  static const QRegularExpression declaracao(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
  return QString(xml).remove(declaracao);
}

// Values from the office and the municipality go in escaped.
using zuli::nfse::kit::Esc;

}  // namespace

// ---- template ---------------------------------------------------------------

void TZuliDPConsultarLoteRPSAbrasf::Consultar() {
  FSistemaNF = TnUtilNFSE::PegarSistemaNFSeEscritorio(FParCodigoEscrit);
  PegarDadosConsulta();
  FUrlConsulta = TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit);

  std::unique_ptr<TWsdlServico> situacao = PegarWsdlServicoConsultarSituacaoLote();
  TRetornoWS retorno = MontarRetornoWSSituacao(Chamar(*situacao, MontarXMLConsultaSituacao()));
  retorno.arquivo = situacao->PegarNomeArqLogResponse();
  const bool processado = retorno.situacaoLote == 3 || retorno.situacaoLote == 4;
  if (!retorno.sucesso || (ConsultarLoteSomenteSituacaoSucesso && !processado)) {
    MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgErro, retorno.mensagens);
  } else {
    std::unique_ptr<TWsdlServico> lote = PegarWsdlServicoConsultarLote();
    retorno = MontarRetornoWSConsultaLote(Chamar(*lote, MontarXMLConsultaLote()));
    const QString arquivoNfse = retorno.sucesso ? retorno.arquivo : QString();
    retorno.arquivo = lote->PegarNomeArqLogResponse();
    MostrarRetornoLote(retorno, arquivoNfse);
  }
  MostrarArquivo(retorno.arquivo);
}

void TZuliDPConsultarLoteRPSAbrasf::PrepararConsultaLote(bool enderecoObrigatorio) {
  FSistemaNF = TnUtilNFSE::PegarSistemaNFSeEscritorio(FParCodigoEscrit);
  PegarDadosConsulta();
  FUrlConsulta = TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit, enderecoObrigatorio);
}

void TZuliDPConsultarLoteRPSAbrasf::MostrarRetornoDoServico(TRetornoWS retorno, const TWsdlServico& servico) {
  const QString arquivoNfse = retorno.sucesso ? retorno.arquivo : QString();
  retorno.arquivo = servico.PegarNomeArqLogResponse();
  MostrarRetornoLote(retorno, arquivoNfse);
  MostrarArquivo(retorno.arquivo);
}

void TZuliDPConsultarLoteRPSAbrasf::MostrarRetornoLote(const TRetornoWS& retorno, const QString& arquivoNfse) {
  if (!retorno.sucesso) {
    MostrarMensagemNaTree(retorno.mensagem, TnTipoMensagem::ntMsgErro, retorno.mensagens);
    return;
  }
  const int gravadas = ChamarAtualizarDadosServicoNotaComplem(retorno.nfses);
  MostrarMensagemNaTree(TextoConfirmacao(gravadas), TnTipoMensagem::ntMsgConfirmacao,
                        MontarArrayDescrNFSeGeradas(retorno.nfses));
  // Every file a query writes is named to the user.
  if (!arquivoNfse.isEmpty())
    MostrarMensagemNaTree(Vdconsts::text("ZuliSConsultaArquivoNfse") + arquivoNfse, TnTipoMensagem::ntMsgInformacao);
}

QString TZuliDPConsultarLoteRPSAbrasf::MontarXMLPrestadorProtocolo(const QString& raiz, const QString& namespaceUri,
                                                                   bool declaracao) const {
  return (declaracao ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") : QString()) +
         QStringLiteral(
             "<%1 xmlns=\"%2\">  <Prestador>    <Cnpj>%3</Cnpj>    <InscricaoMunicipal>%4"
             "</InscricaoMunicipal>  </Prestador>  <Protocolo>%5</Protocolo></%1>")
             .arg(raiz, namespaceUri, Esc(FCnpjEscrit), Esc(FInscrMunicEscrit), Esc(FProtocolo));
}

QString TZuliDPConsultarLoteRPSAbrasf::MontarXMLConsultaSituacao() {
  return MontarXMLPrestadorProtocolo(QStringLiteral("ConsultarSituacaoLoteRpsEnvio"), NsAbrasf1, true);
}

QString TZuliDPConsultarLoteRPSAbrasf::MontarXMLConsultaLote() {
  return MontarXMLPrestadorProtocolo(QStringLiteral("ConsultarLoteRpsEnvio"), NsAbrasf1, true);
}

QString TZuliDPConsultarLoteRPSAbrasf::Chamar(TWsdlServico& servico, const QString& pedido) {
  try {
    return servico.ChamarAndLog(pedido);
  } catch (const Error& e) {
    // A fault, an HTTP error or a lost connection ends the batch, naming
    // what was kept of the exchange.
    const QString log = QFileInfo::exists(servico.PegarNomeArqLogResponse()) ? servico.PegarNomeArqLogResponse()
                                                                             : servico.PegarNomeArqLogRequest();
    throw EConsultarLote(e.mensagem() + u' ' + Vdconsts::text("ZuliSConsultaArquivo") + log);
  }
}

QString TZuliDPConsultarLoteRPSAbrasf::CertificadoDaConsulta() {
  // Not handed over by a send: the office's own, when it has one.
  if (FCertSelecionado.isEmpty() && !CertificateStore().disponiveis(FParCodigoEscrit).isEmpty())
    return TnUtilNFSE::PegarCertificado(FParCodigoEscrit);
  return FCertSelecionado;
}

std::unique_ptr<TWsdlServico> TZuliDPConsultarLoteRPSAbrasf::CriarServico(const QString& classe,
                                                                          ConfigServicoWsdl cfg) {
  if (cfg.pastaLog.isEmpty()) cfg.pastaLog = FParPastaDestino;
  if (cfg.certificado.isEmpty()) cfg.certificado = CertificadoDaConsulta();
  std::unique_ptr<TWsdlServico> servico = CriarServicoWsdl(classe, cfg);
  if (!servico) throw EConsultarLote(Vdconsts::text("ZuliSConsultaIndisponivel", FSistemaNF, classe));
  return servico;
}

std::unique_ptr<TWsdlServico> TZuliDPConsultarLoteRPSAbrasf::PegarWsdlServicoConsultarSituacaoLote() {
  return CriarServico(
      QStringLiteral("TWsdlServicoConsultarSituacaoLoteRS0399"),
      {.url = FUrlConsulta, .descricao = QStringLiteral("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS)});
}

std::unique_ptr<TWsdlServico> TZuliDPConsultarLoteRPSAbrasf::PegarWsdlServicoConsultarLote() {
  return CriarServico(QStringLiteral("TWsdlServicoConsultarLoteRS0399"),
                      {.url = FUrlConsulta, .descricao = QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS)});
}

int TZuliDPConsultarLoteRPSAbrasf::ChamarAtualizarDadosServicoNotaComplem(const TNFSeGeradaArray& nfses) {
  return AtualizarDadosServicoNotaComplem(nfses);
}

TRetornoWS TZuliDPConsultarLoteRPSAbrasf::MontarRetornoWSSituacao(const QString& xmlRetorno) {
  TConsultadorLoteRPSPR0094 leitor;
  leitor.CodigoEscrit = FParCodigoEscrit;
  leitor.Lote = FParNumeroLoteRPS;
  leitor.PathLog = FParPastaDestino;
  return leitor.MontarRetornoWSSituacao(xmlRetorno);
}

TRetornoWS TZuliDPConsultarLoteRPSAbrasf::MontarRetornoWSConsultaLote(const QString& xmlRetorno) {
  TConsultadorLoteRPSPR0094 leitor;
  leitor.CodigoEscrit = FParCodigoEscrit;
  leitor.Lote = FParNumeroLoteRPS;
  leitor.Path = FParPastaDestino;
  leitor.PathLog = FParPastaDestino;
  return leitor.MontarRetornoWSConsultaLote(xmlRetorno);
}

// ---- system 41 ----------------------------------------------------------------

void TZuliDPConsultarLoteRPSPB0096::Consultar() {
  FSistemaNF = TnUtilNFSE::PegarSistemaNFSeEscritorio(FParCodigoEscrit);
  PegarDadosConsulta();
  FUrlConsulta = TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), FParCodigoEscrit);
  std::unique_ptr<TWsdlServico> servico = PegarWsdlServicoConsultarLote();
  TRetornoWS retorno;
  MontarRetornoWSConsultaLotePB0096(retorno, Chamar(*servico, MontarXMLConsultaLote()));
  MostrarRetornoDoServico(retorno, *servico);
}

QString TZuliDPConsultarLoteRPSPB0096::MontarXMLConsultaLote() {
  // No declaration; the blank runs are the municipality's.
  return QStringLiteral(
             "<ConsultarLoteRpsEnvio xmlns=\"%1\">  <Prestador>    <CpfCnpj>        <Cnpj>%2</Cnpj>"
             "    </CpfCnpj>    <InscricaoMunicipal>%3</InscricaoMunicipal>  </Prestador>  <Protocolo>%4"
             "</Protocolo></ConsultarLoteRpsEnvio>")
      .arg(NsAbrasf2, Esc(FCnpjEscrit), Esc(FInscrMunicEscrit), Esc(FProtocolo));
}

std::unique_ptr<TWsdlServico> TZuliDPConsultarLoteRPSPB0096::PegarWsdlServicoConsultarLote() {
  return CriarServico(QStringLiteral("TWsdlServicoConsultarPB0096"),
                      {.url = FUrlConsulta, .descricao = QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS)});
}

void TZuliDPConsultarLoteRPSPB0096::MontarRetornoWSConsultaLotePB0096(TRetornoWS& retorno, const QString& xml) {
  retorno.sucesso = false;
  retorno.mensagens.clear();
  retorno.nfses.clear();
  retorno.numeroLote = FParNumeroLoteRPS;
  const QString problemas = Vdconsts::text("ZuliSConsultaLoteProblemas");
  TnXMLDocument doc;
  XmlNode r = ElementoDaResposta(doc, xml, QStringLiteral("ConsultarLoteRpsResposta"));
  if (r.isNull()) {
    retorno.mensagem = problemas;
    retorno.mensagens << Vdconsts::text("ZuliSConsultaRespostaIlegivel");
    return;
  }
  XmlNode lista = r.FindChild(QStringLiteral("ListaMensagemRetornoLote"));
  if (lista.isNull() || lista.ChildElements().isEmpty()) lista = r.FindChild(QStringLiteral("ListaMensagemRetorno"));
  if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
    retorno.mensagem = problemas;
    for (const XmlNode& m : lista.ChildElements())
      if (!m.ChildElements().isEmpty())
        retorno.mensagens << TextoPrimeiro(m, QStringLiteral("Codigo")) + QStringLiteral(" - ") +
                                 TextoPrimeiro(m, QStringLiteral("Mensagem"));
    return;
  }
  const XmlNode listaNfse = TnUtilNFSE::PegarNodePorNome(r, QStringLiteral("ListaNfse"));
  if (listaNfse.isNull()) {
    retorno.mensagem = problemas;
    retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
    return;
  }
  for (const XmlNode& comp : listaNfse.ChildElements()) {
    const XmlNode inf = TnUtilNFSE::PegarNodePorNome(comp, QStringLiteral("InfNfse"));
    const XmlNode rps = TnUtilNFSE::PegarNodePorNome(comp, QStringLiteral("IdentificacaoRps"));
    TNFSeGerada g;
    g.codigoEscrit = QString::number(FParCodigoEscrit);
    g.numeroRps = TextoPrimeiro(rps, QStringLiteral("Numero"));
    g.serieRps = TextoPrimeiro(rps, QStringLiteral("Serie"));
    g.status = QStringLiteral("1");
    g.codigoVerificacao = TextoPrimeiro(inf, QStringLiteral("CodigoVerificacao"));
    const QDateTime emissao = TnUtilNFSE::DateTimeXMLToDateTime(TextoPrimeiro(inf, QStringLiteral("DataEmissao")));
    g.dataEmissao = emissao.isValid() ? emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
    g.numeroNfse = TextoPrimeiro(inf, QStringLiteral("Numero"));
    retorno.nfses << g;
  }
  retorno.sucesso = true;
  retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(retorno.nfses.size()));
  retorno.arquivo =
      Nutilarquivo::JuntarCaminho(FParPastaDestino, QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(FParNumeroLoteRPS));
  TnUtilNFSE::SalvarArquivoComoUTF8(doc.XML(), retorno.arquivo);
}

// ---- configured query ---------------------------------------------------------

void TZuliDPConsultarLoteRpsAbrasfGenerico::Consultar() {
  FSistemaNF = TnUtilNFSE::PegarSistemaNFSeEscritorio(FParCodigoEscrit);
  PegarDadosConsulta();
  if (ConsultarSituacao()) ConsultarLote();
}

std::unique_ptr<TWsdlServico> TZuliDPConsultarLoteRpsAbrasfGenerico::CriarGenerico(const char* sufixo,
                                                                                   const QString& modelo,
                                                                                   const QString& log) {
  const auto var = [this, sufixo](const char* chave) {
    return TnUtilNFSE::VarNfse(QString::fromLatin1(chave) + QString::fromLatin1(sufixo), FParCodigoEscrit);
  };
  return std::make_unique<TWsdlServicoGenerico>(var("URL"), var("SoapAction"), modelo, var("ElementoRetorno"),
                                                log + QString::number(FParNumeroLoteRPS), CertificadoDaConsulta(),
                                                FParPastaDestino, false);
}

std::unique_ptr<TWsdlServico> TZuliDPConsultarLoteRpsAbrasfGenerico::PegarWsdlServicoConsultarSituacaoLote() {
  return CriarGenerico("ConsultaSituacaoLote", FTemplateConsultaSituacaoLote,
                       QStringLiteral("Consultar_Situacao_Lote_"));
}

std::unique_ptr<TWsdlServico> TZuliDPConsultarLoteRpsAbrasfGenerico::PegarWsdlServicoConsultarLote() {
  return CriarGenerico("ConsultaLote", FTemplateConsultaLote, QStringLiteral("Consultar_Lote_"));
}

bool TZuliDPConsultarLoteRpsAbrasfGenerico::ConsultarSituacao() {
  std::unique_ptr<TWsdlServico> servico = PegarWsdlServicoConsultarSituacaoLote();
  TRetornoWS retorno = MontarRetornoWSSituacao(Chamar(*servico, SemDeclaracao(MontarXMLConsultaSituacao())));
  retorno.arquivo = servico->PegarNomeArqLogResponse();
  if (retorno.sucesso && (retorno.situacaoLote == 3 || retorno.situacaoLote == 4)) return true;
  MostrarMensagemNaTree(retorno.mensagem,
                        retorno.mensagens.isEmpty() ? TnTipoMensagem::ntMsgAviso : TnTipoMensagem::ntMsgErro,
                        retorno.mensagens);
  MostrarArquivo(retorno.arquivo);
  return false;
}

void TZuliDPConsultarLoteRpsAbrasfGenerico::ConsultarLote() {
  std::unique_ptr<TWsdlServico> servico = PegarWsdlServicoConsultarLote();
  TRetornoWS retorno = MontarRetornoWSConsultaLote(Chamar(*servico, SemDeclaracao(MontarXMLConsultaLote())));
  MostrarRetornoDoServico(retorno, *servico);
}

namespace {

const ClassRegistrar registroAbrasf(ConsultaOculta("TZuliDPConsultarLoteRPSAbrasf",
                                                   fabrica<TZuliDPConsultarLoteRPSAbrasf>));
const ClassRegistrar registroPB0096(ConsultaOculta("TZuliDPConsultarLoteRPSPB0096",
                                                   fabrica<TZuliDPConsultarLoteRPSPB0096>));
const ClassRegistrar registroGenerico(ConsultaOculta("TZuliDPConsultarLoteRpsAbrasfGenerico",
                                                     fabrica<TZuliDPConsultarLoteRpsAbrasfGenerico>));

}  // namespace
