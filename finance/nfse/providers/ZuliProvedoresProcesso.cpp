/*
 * Prepares an RPS batch file, sends it through the provider's registered client and queries the
 * batch afterwards. GravarLoteEmArquivo leaves the finished bytes on disk or in FLoteRetido, and
 * PegarConteudoArqXMLLote takes them back from the same place, so both must agree on the encoding
 * given by Arquivo(). The text can then be adjusted, signed and given a declaration through hooks
 * that a provider overrides. Answers are read through the provider's MapaRetorno, or by the base
 * class where the hook returns null. The free functions at the top serve these steps and do not
 * touch the state of the classes.
 */
#include "ZuliProvedoresProcesso.h"

#include <libxml/tree.h>
#include <platform/arquivo_seguro.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/xml.h>

#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

#include "ZuliNFSeFactory.h"
#include "ZuliServicosConsulta.h"
#include "ZuliNfseKitXml.h"

using namespace platform;

namespace zuli::nfse::provedores {

namespace {

// Matches a declaration only at the very start of the text, blanks before it included, so a
// similar string further inside is never removed. It is compiled once, on first use.
const QRegularExpression& DeclaracaoInicial() {
  static const QRegularExpression d(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
  return d;
}

// The declarations go on the tree, first on the root and in the given order.
void PorDeclaracoes(XmlNode raiz, const Buracos& declaracoes) {
  // The new declarations are chained apart from the tree and then spliced in front of nsDef,
  // because xmlNewNs called with a node would append them after the existing ones. An empty list
  // leaves the root as it was.
  _xmlNode* no = raiz.raw();
  xmlNsPtr primeiro = nullptr, ultimo = nullptr;
  for (const auto& [prefixo, uri] : declaracoes) {
    const QByteArray p = prefixo.toUtf8(), u = uri.toUtf8();
    // libxml2 copies both strings, so the QByteArray buffers may end with each turn of the loop. A
    // null prefix, unlike an empty one, makes this the default declaration (xmlns="...").
    xmlNsPtr ns = xmlNewNs(nullptr, BAD_CAST u.constData(), prefixo.isEmpty() ? nullptr : BAD_CAST p.constData());
    if (!ns) throw Error(QStringLiteral("Declaração de namespace inválida: %1").arg(uri));
    (ultimo ? ultimo->next : primeiro) = ns;
    ultimo = ns;
  }
  if (!ultimo) return;
  // The old list must hang from the last new entry before nsDef is replaced, or the root's own
  // declarations would be lost. From here on the tree owns the new entries and frees them with the
  // node.
  ultimo->next = no->nsDef;
  no->nsDef = primeiro;
}

// The RPS an element belongs to, by its number; empty in the batch header.
QString RpsDoElemento(XmlNode no) {
  // Climbs from the element itself towards the root until an InfRps is met. A field inside the
  // InfRps whose Numero is 15 gives "15", while a field of the batch header runs out of parents
  // and gives the empty string that selects the batch-level message.
  for (; !no.isNull(); no = no.Parent())
    if (no.LocalName() == QLatin1String("InfRps"))
      return no.FindChild(QStringLiteral("IdentificacaoRps")).FindChild(QStringLiteral("Numero")).Text();
  return {};
}

// Holds just the address and the log description. Callers add the log folder and certificate where
// they have them.
zuli::nfse::ConfigServicoWsdl Cliente(const QString& url, const QString& descricao) {
  zuli::nfse::ConfigServicoWsdl c;
  c.url = url;
  c.descricao = descricao;
  return c;
}

using zuli::nfse::kit::Esc;

// Rewords a write failure so that the user sees which file could not be saved, with the original
// reason kept inside the message.
void GravarBytes(const QByteArray& bytes, const QString& arquivo) {
  try {
    ArquivoSeguro::Gravar(arquivo, bytes);
  } catch (const Error& e) {
    throw Error(Vdconsts::text("ZuliSProvArquivoNaoGravado", arquivo, e.mensagem()));
  }
}

}  // namespace

// Only elements without child elements are tested, so text standing beside child elements and
// attribute values are not looked at. The limit is 0xFF: "ç" (U+00E7) passes, an en dash (U+2013)
// is reported.
void ForaDoLatin1(const XmlNode& no, QList<QPair<XmlNode, QChar>>& achados) {
  const QList<XmlNode> filhos = no.ChildElements();
  if (filhos.isEmpty()) {
    const QString texto = no.Text();
    for (qsizetype i = 0; i < texto.size(); ++i)
      if (texto[i].unicode() > 0xFF) {
        // One finding per element is enough for the message. Stopping here loses nothing, since
        // this element has no children to visit.
        achados.append({no, texto[i]});
        return;
      }
  }
  for (const XmlNode& f : filhos) ForaDoLatin1(f, achados);
}

QString NamespaceDaInstalacao(int codigoEscrit, const QString& chave) {
  // Trimming comes before the test, so a setting made of blanks counts as missing.
  const QString ns = TnUtilNFSE::VarNfse(chave, codigoEscrit).trimmed();
  if (ns.isEmpty()) throw Error(Vdconsts::text("ZuliSProvNamespaceAusente", chave, codigoEscrit));
  return ns;
}

// The cut to 80 comes after trimming, so leading blanks do not use up the limit. A list that
// begins with ";" gives an empty result, not the second entry.
QString PrimeiroEmail(const QString& lista) { return lista.section(u';', 0, 0).trimmed().left(80); }

// The division itself rounds, once, at the requested number of decimals: 2.345 with 4 decimals is
// 0.02345 and becomes 0.0235.
QString AliquotaFracao(const Decimal& percentual, int casas) {
  return percentual.divide(Decimal(100), casas, Rounding::HalfAwayFromZero).toString();
}

QString Declaracao(Codificacao c) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>")
      .arg(c == Codificacao::Iso88591 ? QStringLiteral("ISO-8859-1") : QStringLiteral("UTF-8"));
}

QString MontarMensagemRetorno(const XmlNode& mensagem) {
  QStringList partes;
  for (const XmlNode& parte : mensagem.ChildElements()) partes << parte.Text();
  return partes.join(QStringLiteral(" - "));
}

QStringList MensagensRetorno(const XmlNode& lista) {
  QStringList linhas;
  // Entries without children are dropped here, since MontarMensagemRetorno would turn them into
  // blank lines.
  for (const XmlNode& mensagem : lista.ChildElements())
    if (!mensagem.ChildElements().isEmpty()) linhas << MontarMensagemRetorno(mensagem);
  return linhas;
}

// Each signature changes the text, so every step works on the string returned by the previous one
// and the order of the rows matters. With an empty list the text comes back untouched.
QString Assinar(QString xml, const Assinaturas& linhas, const QString& certificado) {
  for (const Assinatura& a : linhas) {
    if (a.elemento.startsWith(QLatin1String("XPath:"))) {
      xml = TnUtilNFSE::AssinarXml2(xml, a.elemento, certificado, a.local, a.transforms);
      continue;
    }
    // Matching by local name finds the element whatever its namespace or prefix.
    const QString todos = QStringLiteral("//*[local-name()='%1']").arg(a.elemento);
    TnXMLDocument doc;
    doc.LoadFromXML(xml);
    const qsizetype n = TnXmlUtils::SelectNodes(doc.DocumentElement(), todos).size();
    for (qsizetype i = 1; i <= n; ++i)
      xml = TnUtilNFSE::AssinarXml2(xml, QStringLiteral("XPath:(%1)[%2]").arg(todos).arg(i), certificado, a.local,
                                    a.transforms);
  }
  return xml;
}

Buracos DeclaracoesSchema() { return {{QStringLiteral("xsi"), kXsi}, {QStringLiteral("xsd"), kXsd}}; }

// ---- generator ----------------------------------------------------------------

void TZuliDPGerarArqRPSProvedor::GravarLoteEmArquivo() {
  // Cleaned whatever the core's flag says: the municipality refuses empty elements.
  XmlNode raiz = FXmlDocument->DocumentElement();
  // Cleaning changes the tree itself, so the character check, the schema validation and the saved
  // text all see the same cleaned content.
  Nutilxml::LimparNoVazio(raiz);
  const ArquivoLote arquivo = Arquivo();
  PorDeclaracoes(raiz, arquivo.declaracoesRaiz);
  const bool latin1 = arquivo.codificacao == Codificacao::Iso88591;
  if (latin1) {
    // The file says ISO-8859-1 and is written so: what it cannot hold is the RPS's problem.
    QList<QPair<XmlNode, QChar>> achados;
    // Checked on the tree and before encoding, because there the offending element and its RPS can
    // still be named. The Latin-1 encoder would replace such characters without telling which
    // field held them.
    ForaDoLatin1(raiz, achados);
    for (const auto& [no, c] : achados) {
      const QString rps = RpsDoElemento(no);
      Problema(rps.isEmpty() ? Vdconsts::text("ZuliSProvForaLatin1Lote", no.LocalName(), QString(c))
                             : Vdconsts::text("ZuliSProvForaLatin1", rps, no.LocalName(), QString(c)));
    }
    if (!achados.isEmpty()) {
      // Every finding has been reported by now. The file name is cleared because no file is
      // written for this batch.
      FNomeArquivoLoteRPS.clear();
      return;
    }
  }
  QString texto = zuli::nfse::kit::AplicarTrocas(FXmlDocument->XML(true), arquivo.trocas);
  // The first occurrence is always the declaration's.
  const qsizetype i = texto.indexOf(QStringLiteral("=\"UTF-16"));
  // Replaces the 8 characters ="UTF-16 and leaves the closing quote in place, so encoding="UTF-16"
  // becomes encoding="UTF-8". The name must match the encoder chosen below, or a reader would
  // decode the file wrongly.
  if (i >= 0) texto.replace(i, 8, latin1 ? QStringLiteral("=\"ISO-8859-1") : QStringLiteral("=\"UTF-8"));
  if (!ValidarNoSchema(texto)) return;
  const QByteArray bytes = latin1 ? QByteArray(QStringEncoder(QStringConverter::Latin1).encode(texto)) : texto.toUtf8();
  // Bytes held from an earlier batch must go first: PegarConteudoArqXMLLote prefers them to the
  // file and would otherwise return the old batch.
  FLoteRetido.reset();
  if (FAdiarArquivoGerado)
    FLoteRetido = bytes;
  else
    GravarBytes(bytes, FNomeArquivoLoteRPS);
}

QString TZuliDPGerarArqRPSProvedor::PegarConteudoArqXMLLote() {
  // Read in the encoding the file was written in, not guessed from its bytes.
  const QByteArray bytes = FLoteRetido ? *FLoteRetido : Nutilarquivo::LerBytes(FNomeArquivoLoteRPS);
  TnXMLDocument doc;
  doc.LoadFromXML(Arquivo().codificacao == Codificacao::Iso88591 ? QString::fromLatin1(bytes)
                                                                 : QString::fromUtf8(bytes));
  // Serialising the root element instead of the document leaves the declaration out. These
  // rewrites touch only the text returned here; the saved file keeps its own form.
  return zuli::nfse::kit::AplicarTrocas(doc.DocumentElement().XML(), TrocasEnvio());
}

// No value and an empty list differ: the first hands signing to the base class, the second goes
// through Assinar and returns the text unsigned.
QString TZuliDPGerarArqRPSProvedor::ChamarAssinar(const QString& xml, const QString& certificado) {
  const std::optional<Assinaturas> linhas = AssinaturasEnvio();
  return linhas ? Assinar(xml, *linhas, certificado) : TZuliDPGerarArqRPSAbrasfWS::ChamarAssinar(xml, certificado);
}

QString TZuliDPGerarArqRPSProvedor::AdicionarCabecalho(const QString& xml) {
  const std::optional<Codificacao> c = DeclaracaoEnvio();
  if (!c) return xml;
  // Any declaration already in front is removed first, since a second one would make the XML
  // malformed. The removal works on a copy because the parameter is const.
  return Declaracao(*c) + QString(xml).remove(DeclaracaoInicial());
}

std::unique_ptr<TWsdlServico> TZuliDPGerarArqRPSProvedor::CriarWsdlServicoEnviar() {
  zuli::nfse::ConfigServicoWsdl cfg =
      Cliente(TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), FCtx.FParCodigoEscrit, true),
              QStringLiteral("Envio_Lote_") + QString::number(FCtx.FParLote));
  cfg.pastaLog = FCtx.FParPath;
  cfg.certificado = FCertificado;
  // Runs after the common settings are filled in, so a provider can replace any of them as well as
  // add its own.
  ConfigurarCliente(cfg);
  std::unique_ptr<TWsdlServico> servico = zuli::nfse::CriarServicoWsdl(ClienteEnvio(), cfg);
  if (!servico)
    throw Error(Vdconsts::text("ZuliSProvEnvioIndisponivel", static_cast<int>(FCtx.FSistemaNFSe), ClienteEnvio()));
  // Kept now because EnviarETratar names this log when the call fails, and by then the client may
  // no longer exist.
  FLogResposta = servico->PegarNomeArqLogResponse();
  return servico;
}

// Decides between three outcomes: an unregistered client gives a warning and a batch generated
// without sending, a missing address stops the run, and otherwise the batch is sent and its answer
// handled.
void TZuliDPGerarArqRPSProvedor::GerarNFSe() {
  if (!zuli::nfse::RegistroNfse::Procurar(ClienteEnvio())) {
    // Without the client the batch is kept signed, as in a run that must not send.
    MsgTree(TnTipoMensagem::ntMsgAviso,
            Vdconsts::text("ZuliSProvEnvioIndisponivel", static_cast<int>(FCtx.FSistemaNFSe), ClienteEnvio()));
    GerarSemEnvio();
    return;
  }
  // An address missing is refused before anything is signed or sent.
  TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), FCtx.FParCodigoEscrit, true);
  // The send is passed as a callable so that it runs inside the try block of EnviarETratar, where
  // a platform Error becomes messages in the tree.
  EnviarETratar([this] { return EnviarLoteAssinado(); });
}

// Only the send is guarded. Errors raised while the answer is handled or the batch is queried pass
// to the caller, so they are not reported as a failed send.
void TZuliDPGerarArqRPSProvedor::EnviarETratar(const std::function<TRetornoWS()>& enviar) {
  TRetornoWS retorno;
  try {
    retorno = enviar();
  } catch (const Error& e) {
    // A fault, an error status or an answer of another form: nothing was
    // accepted, the answer is in its log.
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSProvEnvioFalhou", e.mensagem()));
    MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsConsulteArquivo", FLogResposta));
    return;
  }
  // The follow-up query depends on the handling of the answer returning true; after a refusal
  // nothing is asked.
  if (TratarRetornoEnvio(retorno)) ConsultarAposEnvio();
}

// Three results are possible. An empty function means there is no such query, and the caller may
// fall back. A function that answers Desconhecida with a reason means the query exists but could
// not be set up. Otherwise the function asks the service about one RPS per call.
TZuliGerarArqRPS::ConsultaRps ConsultaRpsPeloCliente(const zuli::rps::EnvioEmCurso& envio, const QString& pastaLog,
                                                     const std::function<ConsultaRpsProvedor()>& descrever) {
  using RespostaRps = zuli::rps::RespostaRps;
  const int escritorio = envio.escritorio;
  std::shared_ptr<TWsdlServico> servico;
  ConsultaRpsProvedor consulta;
  QString certificado;
  try {
    consulta = descrever();
    // Tested before the certificate and address are read, so a system without this query does not
    // fail over settings it does not need.
    if (consulta.cliente.isEmpty()) return {};
    certificado = TnUtilNFSE::PegarCertificado(escritorio);
    zuli::nfse::ConfigServicoWsdl cfg = Cliente(TnUtilNFSE::VarNfse(QStringLiteral("URLConsulta"), escritorio),
                                                QStringLiteral("Consultar_Nfse_Rps_Lote_%1").arg(envio.lote));
    cfg.pastaLog = pastaLog;
    cfg.certificado = certificado;
    // The provider's own factory takes precedence, and then the registry is not consulted. A name
    // that is not registered leaves servico null, which ends as "no such query" below.
    if (consulta.criar)
      servico = consulta.criar(cfg);
    else if (zuli::nfse::RegistroNfse::Procurar(consulta.cliente))
      servico = zuli::nfse::CriarServicoWsdl(consulta.cliente, cfg);
  } catch (const Error& e) {
    // The query exists but cannot be made here: the service could not tell.
    const QString motivo = e.mensagem();
    return [motivo](qint64) { return RespostaRps{RespostaRps::Desconhecida, {}, motivo}; };
  }
  if (!servico) return {};
  const zuli::rps::PrestadorRps prestador = zuli::rps::PrestadorDoEscritorio(escritorio);
  const QString serie = envio.serie;
  // Everything is captured by value because the function outlives this call. The client is held by
  // shared_ptr since std::function requires a copyable target, and all calls reuse that one
  // client.
  return [servico, consulta, serie, prestador, certificado, escritorio](qint64 n) {
    QString pedido = zuli::rps::MontarPedidoPorRps(consulta.forma, n, serie, prestador);
    // Signing comes last, over the complete request, and only where the provider supplies a
    // signer.
    if (consulta.assinar) pedido = consulta.assinar(pedido, certificado);
    return zuli::rps::LerRespostaPorRps(servico->ChamarAndLog(pedido), escritorio);
  };
}

TZuliGerarArqRPS::ConsultaRps TZuliDPGerarArqRPSProvedor::ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio) {
  // The office comes from the send being followed up, so the context is switched to it before
  // either route runs; the base class query used as fallback works after this change too.
  FCtx.FParCodigoEscrit = envio.escritorio;
  if (ConsultaRps c =
          ConsultaRpsPeloCliente(envio, FCtx.FParPath, [&] { return ConsultaRpsDoSistema(envio.escritorio); }))
    return c;
  return TZuliDPGerarArqRPSAbrasfWS::ConsultaPorRps(envio);
}

TRetornoWS TZuliDPGerarArqRPSProvedor::MontarRetorno(const QString& resposta) {
  const MapaRetorno* mapa = MapaEnvio();
  if (!mapa) return TZuliDPGerarArqRPSAbrasfWS::MontarRetorno(resposta);
  QString numero;
  // The answer's batch number is compared as a number, so "0012" agrees with batch 12. A missing
  // or unreadable number converts to 0 and brings the warning for any batch other than 0. The
  // warning does not undo the success.
  TRetornoWS retorno = LerRetornoEnvio(*mapa, resposta, static_cast<int>(FCtx.FParLote), &numero);
  // The protocol belongs to the batch sent, whatever number the answer names.
  if (retorno.sucesso && numero.toLongLong() != FCtx.FParLote)
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSProvOutroLote", numero, static_cast<int>(FCtx.FParLote)));
  return retorno;
}

// ---- query --------------------------------------------------------------------

void TZuliDPConsultarLoteRPSProvedor::Consultar() {
  // The gate must be set before the base flow starts.
  ConsultarLoteSomenteSituacaoSucesso = SomenteProcessado();
  TZuliDPConsultarLoteRPSAbrasf::Consultar();
}

// Both requests share this body and differ only in the root name. A declaration with an empty
// prefix becomes xmlns="..." and one with the prefix xsi becomes xmlns:xsi="...". The values go in
// through a single arg call, so a "%1" inside one of them is not taken for a placeholder.
QString TZuliDPConsultarLoteRPSProvedor::PrestadorProtocolo(const QString& raiz) const {
  // The blanks of indentation are part of the text the municipalities expect.
  QString declaracoes;
  for (const auto& [prefixo, uri] : DeclaracoesRequisicao())
    declaracoes += QStringLiteral(" xmlns%1=\"%2\"")
                       .arg(prefixo.isEmpty() ? QString() : u':' + prefixo, zuli::nfse::kit::EscAtributo(uri));
  return Declaracao(Codificacao::Utf8) +
         QStringLiteral(
             "<%1%2>  <Prestador>    <Cnpj>%3</Cnpj>    <InscricaoMunicipal>%4"
             "</InscricaoMunicipal>  </Prestador>  <Protocolo>%5</Protocolo></%1>")
             .arg(raiz, declaracoes, Esc(FCnpjEscrit), Esc(FInscrMunicEscrit), Esc(FProtocolo));
}

QString TZuliDPConsultarLoteRPSProvedor::MontarXMLConsultaSituacao() {
  return PrestadorProtocolo(QStringLiteral("ConsultarSituacaoLoteRpsEnvio"));
}

QString TZuliDPConsultarLoteRPSProvedor::MontarXMLConsultaLote() {
  return PrestadorProtocolo(QStringLiteral("ConsultarLoteRpsEnvio"));
}

// Situation and batch queries use the same address; the client name and the log description tell
// them apart.
std::unique_ptr<TWsdlServico> TZuliDPConsultarLoteRPSProvedor::PegarWsdlServicoConsultarSituacaoLote() {
  return CriarServico(ClienteSituacao(),
                      Cliente(FUrlConsulta, QStringLiteral("Consulta_Situacao_Lote_%1").arg(FParNumeroLoteRPS)));
}

std::unique_ptr<TWsdlServico> TZuliDPConsultarLoteRPSProvedor::PegarWsdlServicoConsultarLote() {
  return CriarServico(ClienteLote(), Cliente(FUrlConsulta, QStringLiteral("Consulta_Lote_%1").arg(FParNumeroLoteRPS)));
}

TRetornoWS TZuliDPConsultarLoteRPSProvedor::MontarRetornoWSSituacao(const QString& xml) {
  const MapaRetorno* mapa = MapaSituacao();
  return mapa ? LerRetornoSituacao(*mapa, xml, FParNumeroLoteRPS)
              : TZuliDPConsultarLoteRPSAbrasf::MontarRetornoWSSituacao(xml);
}

TRetornoWS TZuliDPConsultarLoteRPSProvedor::MontarRetornoWSConsultaLote(const QString& xml) {
  const MapaRetorno* mapa = MapaLote();
  if (!mapa) return TZuliDPConsultarLoteRPSAbrasf::MontarRetornoWSConsultaLote(xml);
  // The original RPS series goes along because some maps take the series from the protocol, not
  // from the answer.
  return LerRetornoLote(*mapa, xml, {FParCodigoEscrit, FParNumeroLoteRPS, FParPastaDestino, FSerieRPSOriginal});
}

// ---- registration ---------------------------------------------------------------

ClassInfo Gerador(const char* nome, DataModuleFactory criar) {
  // Registered as hidden and without a menu entry or rights control of its own.
  return ClasseOculta(QString::fromLatin1(nome), "DP", std::move(criar),
                      {.category = "00 Arquivos",
                       .caption = "Gerar Arquivo RPS",
                       .criarMenu = false,
                       .controlaDireito = false,
                       .modules = {Modulo::Zuli}},
                      "TZuliDPGerarArqRPSBase");
}

ClassInfo Consulta(const char* nome, DataModuleFactory criar) { return ConsultaOculta(nome, std::move(criar)); }

}  // namespace zuli::nfse::provedores
