/*
 * Parses a batch-query answer, finds its response element by name and settles the result in a
 * fixed order: messages from the city first, then the data asked for, then a text saying that the
 * answer held neither. Both readers load through Carregar and return a failure as texts in a
 * TRetornoWS whose sucesso stays false. The invoice query also hands each InfNfse to the virtual
 * LerNfse and saves the invoices together in one file. Lote, Path, PathLog and CodigoEscrit are
 * read during the calls, so they must be set beforehand.
 */
#include "ZuliConsultadorLoteRPS.h"

#include <platform/messages.h>

using namespace platform;

namespace zuli::nfse {

QString TituloSituacaoLote(int situacao) { return TnUtilNFSE::GetDescricaoSituacaoLote(situacao); }

// A missing element and a blank one both come back as empty text, so callers cannot tell the two
// apart.
QString TextoPrimeiro(const XmlNode& no, const QString& nome) {
  const XmlNode achado = TnUtilNFSE::PegarNodePorNome(no, nome);
  return achado.isNull() ? QString() : achado.Text().trimmed();
}

namespace {

// The answer loaded with its empty elements taken away; null when it does not parse.
XmlNode Carregar(TnXMLDocument& doc, const QString& xml) {
  try {
    doc.LoadFromXML(xml);
  } catch (const std::exception&) {
    return XmlNode();
  }
  XmlNode raiz = doc.DocumentElement();
  if (!raiz.isNull()) Nutilxml::LimparNoVazio(raiz);
  // Asked for again because the cleaning has changed the tree since `raiz` was taken. The caller
  // owns `doc` and keeps it while it reads the nodes.
  return doc.DocumentElement();
}

// One text per message that has child elements; a bare entry is skipped. A list holding nothing
// but bare entries therefore gives no texts, although the callers already count it as a refusal.
QStringList Mensagens(const XmlNode& lista) {
  QStringList textos;
  if (lista.isNull()) return textos;
  for (const XmlNode& filho : lista.ChildElements())
    if (!filho.ChildElements().isEmpty()) textos << TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(filho);
  return textos;
}

}  // namespace

TRetornoWS TConsultadorLoteRPSPR0094::MontarRetornoWSSituacao(const QString& xml) {
  TRetornoWS r;
  // Just the name is set here; nothing is written. PathLog is put in front as it stands, so it
  // must end with a separator. The arg() applies to the literal alone, which leaves a percent sign
  // in the folder untouched.
  r.arquivo = PathLog + QStringLiteral("Consultar Situação do Lote RPS %1_response.xml").arg(Lote);
  TnXMLDocument doc;
  const XmlNode raiz = Carregar(doc, xml);
  XmlNode resposta;
  if (!raiz.isNull()) {
    // The answer's root may be named either way; the second name is tried when the first is
    // absent. With neither, `resposta` stays null and the lookups below are skipped.
    resposta = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("ConsultarSituacaoLoteRpsResposta"));
    if (resposta.isNull())
      resposta = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("ConsultarSituacaoLoteRpsResult"));
  }
  const XmlNode lista =
      resposta.isNull() ? XmlNode() : TnUtilNFSE::PegarNodePorNome(resposta, QStringLiteral("ListaMensagemRetorno"));
  // Messages outrank a situation: an answer with both is a refusal. An empty list is no refusal,
  // and reading goes on to Situacao.
  if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
    r.mensagem = Vdconsts::text("ZuliSConsultaSituacaoProblemas");
    r.mensagens = Mensagens(lista);
    return r;
  }
  const XmlNode situacao =
      resposta.isNull() ? XmlNode() : TnUtilNFSE::PegarNodePorNome(resposta, QStringLiteral("Situacao"));
  if (situacao.isNull()) {
    // Neither messages nor a situation: nothing tells what became of the batch.
    r.mensagem = Vdconsts::text("ZuliSConsultaSituacaoProblemas");
    r.mensagens << Vdconsts::text("ZuliSConsultaSituacaoIlegivel");
    return r;
  }
  r.sucesso = true;
  r.numeroLote = Lote;
  r.situacaoLote = situacao.Text().trimmed().toInt();
  r.mensagem = TituloSituacaoLote(r.situacaoLote);
  return r;
}

// Unlike the situation reader, this one sets the batch number before any check, so its failures
// carry it too. Success needs a response element, no messages and at least one InfNfse.
TRetornoWS TConsultadorLoteRPSPR0094::MontarRetornoWSConsultaLote(const QString& xml, const QString& tagMensagens) {
  TRetornoWS r;
  r.numeroLote = Lote;
  TnXMLDocument doc;
  const XmlNode raiz = Carregar(doc, xml);
  XmlNode resposta;
  if (!raiz.isNull()) {
    resposta = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("ConsultarLoteRpsResposta"));
    if (resposta.isNull()) resposta = TnUtilNFSE::PegarNodePorNome(raiz, QStringLiteral("ConsultarLoteRpsResult"));
  }
  if (resposta.isNull()) {
    r.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
    r.mensagens << Vdconsts::text("ZuliSConsultaRespostaIlegivel");
    return r;
  }
  const XmlNode lista = TnUtilNFSE::PegarNodePorNome(
      resposta, tagMensagens.isEmpty() ? QStringLiteral("ListaMensagemRetorno") : tagMensagens);
  if (!lista.isNull() && !lista.ChildElements().isEmpty()) {
    r.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
    r.mensagens = Mensagens(lista);
    return r;
  }
  // The leading dot ties the search to the response element; without it the XPath would start at
  // the document's root.
  const QList<XmlNode> infs = TnXmlUtils::SelectNodes(resposta, u'.' + TnXmlUtils::X({"InfNfse"}));
  // The batch was neither refused nor turned into invoices, so the user is told to try later
  // instead of seeing a success with zero invoices.
  if (infs.isEmpty()) {
    r.mensagem = Vdconsts::text("ZuliSConsultaLoteProblemas");
    r.mensagens << Vdconsts::text("ZuliSConsultaTenteMaisTarde");
    return r;
  }
  QString comps;
  for (const XmlNode& inf : infs) {
    TNFSeGerada g;
    g.codigoEscrit = QString::number(CodigoEscrit);
    // Appended first and filled in place, so LerNfse must write to the list's entry and not to the
    // local `g`.
    r.nfses << g;
    LerNfse(inf, r.nfses.last());
    // InfNfse alone was selected, so its Nfse and tcCompNfse parents are written around it again
    // for the saved list.
    comps += QStringLiteral("<tcCompNfse><Nfse>") + inf.XML() + QStringLiteral("</Nfse></tcCompNfse>");
  }
  r.sucesso = true;
  r.mensagem = Vdconsts::text("ZuliSConsultaLoteConfirmou", static_cast<int>(r.nfses.size()));
  // Here the file is really written, by SalvarArquivo below. Path needs its closing separator:
  // "/out/" and batch 12 give "/out/NFSe_geradas_Lote_12.xml".
  r.arquivo = Path + QStringLiteral("NFSe_geradas_Lote_%1.xml").arg(Lote);
  TnXMLDocument geradas;
  geradas.LoadFromXML(QStringLiteral("<ArrayOfTcCompNfse xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                     "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">%1</ArrayOfTcCompNfse>")
                          .arg(comps));
  // Set before saving, as the file is to be written in this encoding.
  geradas.Encoding = QStringLiteral("ISO-8859-1");
  geradas.SalvarArquivo(r.arquivo);
  return r;
}

// Takes the first element of each name at any depth, which relies on the invoice's Numero standing
// before the RPS's. The RPS fields are looked up inside IdentificacaoRps, where Numero means the
// RPS; without that node they stay as they were. The date is kept as the answer writes it.
void TConsultadorLoteRPSPR0094::LerNfse(const XmlNode& infNfse, TNFSeGerada& nfse) {
  nfse.status = QStringLiteral("1");
  nfse.numeroNfse = TextoPrimeiro(infNfse, QStringLiteral("Numero"));
  nfse.codigoVerificacao = TextoPrimeiro(infNfse, QStringLiteral("CodigoVerificacao"));
  nfse.dataEmissao = TextoPrimeiro(infNfse, QStringLiteral("DataEmissao"));
  const XmlNode rps = TnUtilNFSE::PegarNodePorNome(infNfse, QStringLiteral("IdentificacaoRps"));
  if (rps.isNull()) return;
  nfse.numeroRps = TextoPrimeiro(rps, QStringLiteral("Numero"));
  nfse.serieRps = TextoPrimeiro(rps, QStringLiteral("Serie"));
}

// The paths name direct children of InfNfse by local name, whatever the namespace prefix, so a
// Numero deeper down, such as the RPS's, is not taken for the invoice's.
void TConsultadorLoteRPSBetha2::LerNfse(const XmlNode& infNfse, TNFSeGerada& nfse) {
  nfse.status = QStringLiteral("1");
  nfse.numeroNfse = TnXmlUtils::GetText(infNfse, QStringLiteral("*[local-name()='Numero']")).trimmed();
  nfse.codigoVerificacao =
      TnXmlUtils::GetText(infNfse, QStringLiteral("*[local-name()='CodigoVerificacao']")).trimmed();
  const QDateTime emissao = TnUtilNFSE::DateTimeXMLToDateTime(
      TnXmlUtils::GetText(infNfse, QStringLiteral("*[local-name()='DataEmissao']")).trimmed());
  // 5 March 2024, ten o'clock, becomes "05/03/2024 10:00:00"; a date that cannot be read leaves
  // the field empty.
  nfse.dataEmissao = emissao.isValid() ? emissao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString();
  const XmlNode rps = TnXmlUtils::SelectNode(
      infNfse,
      u'.' + TnXmlUtils::X({"DeclaracaoPrestacaoServico", "InfDeclaracaoPrestacaoServico", "Rps", "IdentificacaoRps"}));
  if (rps.isNull()) return;
  nfse.numeroRps = TextoPrimeiro(rps, QStringLiteral("Numero"));
  nfse.serieRps = TextoPrimeiro(rps, QStringLiteral("Serie"));
}

}  // namespace zuli::nfse
