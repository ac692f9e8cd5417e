/*
 * Turns the XML answers of the municipal services into TRetornoWS, driven by a MapaRetorno that
 * says where each value stands and how it is cleaned. The three LerRetorno functions follow one
 * order: Abrir finds the reply element, Mensagens looks for a message list, and only when there is
 * none are the data read. Messages therefore win over data in the same answer. sucesso is set only
 * after the checks of each reader have passed, and the early returns carry the reason in
 * mensagens.
 */
#include "ZuliProvedoresRetorno.h"

#include <platform/messages.h>

#include <QDateTime>
#include <optional>

using namespace platform;

namespace zuli::nfse::provedores {

namespace {

// The order of the names is a priority: a later name is tried only when the earlier ones are found
// nowhere below the node.
XmlNode Achar(const XmlNode& no, const QStringList& nomes) {
  for (const QString& nome : nomes)
    if (XmlNode r = TnUtilNFSE::PegarNodePorNome(no, nome); !r.isNull()) return r;
  return {};
}

// The reply's element, or null when the answer is no XML or lacks it.
XmlNode Abrir(TnXMLDocument& doc, const QString& xml, const MapaRetorno& mapa) {
  // The document belongs to the caller, so the returned node stays within a tree that is still
  // alive. A parse failure becomes a null node, which the readers report as an unrecognised
  // answer.
  try {
    doc.LoadFromXML(xml);
  } catch (const std::exception&) {
    return {};
  }
  // Cleaning first means that a reply element holding nothing is removed before the search and
  // counts as unrecognised. This branch returns early, so limpar has no effect when limparAntes is
  // set.
  if (mapa.limparAntes) {
    if (!doc.DocumentElement().isNull()) Nutilxml::LimparNoVazio(doc.DocumentElement());
    return Achar(doc.DocumentElement(), mapa.raizes);
  }
  // Here the reply must be recognised before cleaning. That separates a known but empty answer,
  // which goes on with the root element, from a foreign one, which gives null.
  if (Achar(doc.DocumentElement(), mapa.raizes).isNull()) return {};
  if (!mapa.limpar) return Achar(doc.DocumentElement(), mapa.raizes);
  Nutilxml::LimparNoVazio(doc.DocumentElement());
  // Emptied by the cleaning: an answer that holds nothing, not an unknown one.
  const XmlNode r = Achar(doc.DocumentElement(), mapa.raizes);
  return r.isNull() ? doc.DocumentElement() : r;
}

// The lines of the first message list that has any.
std::optional<QStringList> Mensagens(const XmlNode& r, const MapaRetorno& mapa) {
  // Lists that are missing or have no children are passed over, and no value is returned when none
  // qualifies. A list whose entries lack children of their own still gives a value, an empty one,
  // and the readers stop on it as they do on any message list.
  for (const QString& nome : mapa.listasMensagens) {
    const XmlNode lista = mapa.mensagensAbaixo ? TnUtilNFSE::PegarNodePorNome(r, nome) : r.FindChild(nome);
    if (lista.isNull() || lista.ChildElements().isEmpty()) continue;
    QStringList linhas;
    for (const XmlNode& m : lista.ChildElements())
      if (!m.ChildElements().isEmpty()) linhas << mapa.regra.Linha(m);
    return linhas;
  }
  return std::nullopt;
}

// Text that gives no valid date becomes an empty string.
QString DataHora(const QString& texto) {
  const QDateTime d = TnUtilNFSE::DateTimeXMLToDateTime(texto);
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
}

TRetornoWS NaoReconhecida(TRetornoWS retorno, const char* texto = nullptr) {
  retorno.mensagens << Vdconsts::text(texto ? texto : "ZuliSProvRespostaNaoReconhecida");
  return retorno;
}

// Either the whole answer is saved as UTF-8, or a new document is built from the collected NFS-e.
// In the first case the saved tree includes any cleaning done by Abrir.
void GravarArquivo(const MapaRetorno& mapa, const TnXMLDocument& doc, const QString& comps, const QString& arquivo) {
  if (mapa.arquivo == ArquivoNfse::Resposta) {
    TnUtilNFSE::SalvarArquivoComoUTF8(doc.XML(), arquivo);
    return;
  }
  TnXMLDocument geradas;
  // Parsing the assembled text again lets the document write itself in the declared encoding; a
  // fragment that is not well formed fails here and not in the saved file.
  geradas.LoadFromXML(QStringLiteral("<ArrayOfTcCompNfse xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                     "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">%1</ArrayOfTcCompNfse>")
                          .arg(comps));
  geradas.Encoding = QStringLiteral("ISO-8859-1");
  geradas.SalvarArquivo(arquivo);
}

}  // namespace

XmlNode CampoRetorno::Em(const XmlNode& no) const {
  // A position takes precedence over the name and counts child elements from 0. A position past
  // the end gives a null node through QList::value.
  if (posicao >= 0) return no.ChildElements().value(posicao);
  return abaixo ? TnUtilNFSE::PegarNodePorNome(no, nome) : no.FindChild(nome);
}

QString CampoRetorno::Texto(const XmlNode& no) const {
  const QString t = Em(no).Text();
  return aparar ? t.trimmed() : t;
}

// The map for the plain ABRASF 1.00 batch answer. An empty listaNfse makes the reader select the
// NFS-e elements directly, entries without IdentificacaoRps are skipped, and the emission date is
// kept as received.
const MapaRetorno kMapaAbrasf10{
    .raizes = {QStringLiteral("ConsultarLoteRpsResposta"), QStringLiteral("ConsultarLoteRpsResult")},
    .limpar = true,
    .mensagensAbaixo = true,
    .regra = {.partes = {QStringLiteral("Codigo"), QStringLiteral("Mensagem"), QStringLiteral("Correcao")},
              .rotulos = {QStringLiteral("Código: "), QStringLiteral("Mensagem: "), QStringLiteral("Correção: ")}},
    .listaNfse = {},
    .numero = {.nome = QStringLiteral("Numero"), .abaixo = true, .aparar = true},
    .codigo = {.nome = QStringLiteral("CodigoVerificacao"), .abaixo = true, .aparar = true},
    .data = {.nome = QStringLiteral("DataEmissao"), .abaixo = true, .aparar = true},
    .rps = {.nome = QStringLiteral("IdentificacaoRps"), .abaixo = true},
    .rpsNumero = {.nome = QStringLiteral("Numero"), .abaixo = true, .aparar = true},
    .rpsSerie = {.nome = QStringLiteral("Serie"), .abaixo = true, .aparar = true},
    .ignorarSemRps = true,
    .serie = SerieRetorno::Resposta,
    .arquivo = ArquivoNfse::CompNfseIso,
    .dataComoVeio = true,
    .limparAntes = true,
    .ilegivelLote = "ZuliSConsultaRespostaIlegivel",
    .ilegivelSituacao = "ZuliSConsultaSituacaoIlegivel"};

// Shares the message rule of kMapaAbrasf10, so it must stay below it: objects of one source file
// are initialised in the order of their definitions, and the copy would otherwise be taken from an
// unfilled map.
const MapaRetorno kMapaAbrasf10Situacao{
    .raizes = {QStringLiteral("ConsultarSituacaoLoteRpsResposta"), QStringLiteral("ConsultarSituacaoLoteRpsResult")},
    .limpar = true,
    .mensagensAbaixo = true,
    .regra = kMapaAbrasf10.regra,
    .limparAntes = true,
    .ilegivelSituacao = "ZuliSConsultaSituacaoIlegivel"};

// Works in three ways. With labels, parts are searched at any depth and blank ones dropped: Codigo
// "E1" with an empty Correcao gives "Código: E1" and no trailing separator. With names only,
// direct children are taken untrimmed, and an empty one still takes its place. With neither, the
// children are taken in order, limited to primeiras when that is above zero.
QString RegraMensagem::Linha(const XmlNode& mensagem) const {
  QStringList textos;
  if (!rotulos.isEmpty()) {
    for (qsizetype i = 0; i < partes.size(); ++i)
      if (const QString t = TnUtilNFSE::PegarNodePorNome(mensagem, partes[i]).Text().trimmed(); !t.isEmpty())
        textos << rotulos.value(i) + t;
  } else if (!partes.isEmpty()) {
    for (const QString& nome : partes)
      if (const XmlNode p = mensagem.FindChild(nome); !p.isNull()) textos << p.Text();
  } else {
    const QList<XmlNode> filhos = mensagem.ChildElements();
    for (qsizetype i = 0; i < filhos.size() && (primeiras <= 0 || i < primeiras); ++i) textos << filhos[i].Text();
  }
  return textos.join(QStringLiteral(" - "));
}

TRetornoWS LerRetornoLote(const MapaRetorno& mapa, const QString& xml, const ConsultaRetorno& consulta) {
  TRetornoWS retorno;
  retorno.numeroLote = consulta.lote;
  retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
  TnXMLDocument doc;
  const XmlNode r = Abrir(doc, xml, mapa);
  if (r.isNull()) return NaoReconhecida(retorno, mapa.ilegivelLote);
  if (std::optional<QStringList> linhas = Mensagens(r, mapa)) {
    retorno.mensagens = *linhas;
    return retorno;
  }
  // Without a list name each selected node is already the NFS-e data; with one, each child of the
  // list is a wrapper in which mapa.inf finds the data. The leading dot starts the XPath at the
  // reply element.
  const QList<XmlNode> entradas = mapa.listaNfse.isEmpty()
                                      ? TnXmlUtils::SelectNodes(r, u'.' + TnXmlUtils::X({mapa.inf.nome}))
                                      : TnUtilNFSE::PegarNodePorNome(r, mapa.listaNfse).ChildElements();
  QString comps;
  for (const XmlNode& comp : entradas) {
    const XmlNode inf = mapa.listaNfse.isEmpty() ? comp : mapa.inf.Em(comp);
    const XmlNode id = mapa.rps.Em(inf);
    // Skipped entries count neither as issued nor as errors. If all are skipped, the batch ends in
    // the "try later" message below.
    if (id.isNull() && mapa.ignorarSemRps) continue;
    TNFSeGerada g;
    g.codigoEscrit = QString::number(consulta.codigoEscrit);
    g.numeroRps = mapa.rpsNumero.Texto(id);
    bool rpsOk = !id.isNull();
    // The conversion also decides whether the entry is valid: " 0015 " becomes "15", while "A1"
    // clears rpsOk and the message then names RPS 0.
    if (mapa.rpsInteiro) g.numeroRps = QString::number(g.numeroRps.trimmed().toLongLong(&rpsOk));
    g.serieRps = mapa.serie == SerieRetorno::Protocolo ? consulta.serieProtocolo : mapa.rpsSerie.Texto(id);
    g.status = QStringLiteral("1");
    g.numeroNfse = mapa.numero.Texto(inf);
    g.codigoVerificacao = mapa.codigo.Texto(inf);
    g.dataEmissao = mapa.dataComoVeio ? mapa.data.Texto(inf) : DataHora(mapa.data.Texto(inf));
    // An entry without its RPS, number or code is no NFS-e issued.
    if (!rpsOk || g.numeroNfse.isEmpty() || g.codigoVerificacao.isEmpty()) {
      // One incomplete entry refuses the whole answer: the function leaves before sucesso is set
      // and before a file is written.
      retorno.mensagens << Vdconsts::text("ZuliSProvNfseIncompleta", g.numeroRps);
      return retorno;
    }
    retorno.nfses << g;
    comps += QStringLiteral("<tcCompNfse><Nfse>") + inf.XML() + QStringLiteral("</Nfse></tcCompNfse>");
  }
  // Neither messages nor NFS-e: the batch is not ready yet.
  if (retorno.nfses.isEmpty()) {
    retorno.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
    return retorno;
  }
  retorno.sucesso = true;
  retorno.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(retorno.nfses.size()));
  // The folder is joined without a separator, so it must already end with one. Pasta "C:/notas/"
  // and batch 12 give "C:/notas/NFSe_geradas_Lote_12.xml".
  retorno.arquivo = consulta.pasta + QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(consulta.lote);
  // An exception while saving leaves the function, so the caller gets no result at all in that
  // case, not a success without its file.
  GravarArquivo(mapa, doc, comps, retorno.arquivo);
  return retorno;
}

TRetornoWS LerRetornoSituacao(const MapaRetorno& mapa, const QString& xml, int lote) {
  TRetornoWS retorno;
  retorno.mensagem = Vdconsts::text("ZuliSConsultaSituacaoProblemas");
  TnXMLDocument doc;
  const XmlNode r = Abrir(doc, xml, mapa);
  if (r.isNull()) return NaoReconhecida(retorno, mapa.ilegivelSituacao);
  if (std::optional<QStringList> linhas = Mensagens(r, mapa)) {
    retorno.mensagens = *linhas;
    return retorno;
  }
  const XmlNode situacao = TnUtilNFSE::PegarNodePorNome(r, mapa.situacao);
  // Neither messages nor a situation: nothing tells what became of the batch.
  if (situacao.isNull() && mapa.ilegivelSituacao) return NaoReconhecida(retorno, mapa.ilegivelSituacao);
  retorno.sucesso = true;
  retorno.numeroLote = lote;
  // The text is trimmed before conversion, so " 4 " reads as 4; text that is not a number gives 0.
  retorno.situacaoLote = situacao.Text().trimmed().toInt();
  retorno.mensagem = TnUtilNFSE::GetDescricaoSituacaoLote(retorno.situacaoLote);
  return retorno;
}

TRetornoWS LerRetornoEnvio(const MapaRetorno& mapa, const QString& xml, int lote, QString* loteResposta) {
  TRetornoWS retorno;
  retorno.numeroLote = lote;
  TnXMLDocument doc;
  const XmlNode r = Abrir(doc, xml, mapa);
  if (r.isNull()) return NaoReconhecida(retorno);
  if (std::optional<QStringList> linhas = Mensagens(r, mapa)) {
    retorno.mensagens = *linhas;
    return retorno;
  }
  retorno.protocolo = TnUtilNFSE::PegarNodePorNome(r, mapa.protocolo).Text();
  // An accepted send is recognised by its protocol, and one made only of blanks does not count.
  // The value kept in retorno is the text as received, untrimmed.
  if (retorno.protocolo.trimmed().isEmpty()) return NaoReconhecida(retorno);
  retorno.sucesso = true;
  retorno.dataRecebimento =
      TnUtilNFSE::DateTimeXMLToDateTime(TnUtilNFSE::PegarNodePorNome(r, mapa.dataRecebimento).Text());
  // Written only for an accepted send, so a caller must check sucesso before using it. A null
  // pointer means the number is not wanted.
  if (loteResposta) *loteResposta = TnUtilNFSE::PegarNodePorNome(r, mapa.numeroLote).Text().trimmed();
  return retorno;
}

}  // namespace zuli::nfse::provedores
