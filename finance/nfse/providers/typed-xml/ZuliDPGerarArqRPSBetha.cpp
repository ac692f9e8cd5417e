// System 2 (Betha version 1): the batch built through its typed document,
// written unsigned, then sent in sub-batches of 5 (50 in RAIS 4215802), each
// signed RPS by RPS and as a whole, its situation followed and its NFS-e
// written back to the invoices.
#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/text.h>
#include <platform/xmldsig.h>

#include <optional>

#include "ZuliGerarArqRPS.h"
#include "ZuliLoteRpsProprio.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliXMLRPSBetha.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
namespace rps = zuli::rps;
using namespace zuli::xml::betha1;

namespace {

constexpr int kRaisTamanhoGrande = 4215802;
// The municipality whose registrations keep their hyphen, in FormatarInscricaoMunicipal.
constexpr int kRaisInscricaoComTraco = 4204202;

// Reads a column of the row under the cursor of curCFGESCRITORIO, so the value changes when that
// cursor moves. The index goes along with its own name as text, and FCtx must be in scope.
#define RPSF(ix) rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ix, #ix)

using zuli::nfse::kit::ElementoEsc;
using zuli::nfse::kit::Esc;

// The first element of that local name at or below the node.
XmlNode Primeiro(const XmlNode& no, const QString& nome) { return TnUtilNFSE::PegarNodePorNome(no, nome); }

// The answer's first return message; none when it lists none.
std::optional<QString> MensagemRetorno(const XmlNode& resposta) {
  // An empty list counts as no message, so an answer that carries the tag without entries is not
  // taken for a refusal.
  const XmlNode l = Primeiro(resposta, QStringLiteral("ListaMensagemRetorno"));
  if (l.isNull() || l.ChildElements().isEmpty()) return std::nullopt;
  return Primeiro(Primeiro(l, QStringLiteral("MensagemRetorno")), QStringLiteral("Mensagem")).Text();
}

// Executar builds the RPS into one typed document and EnviarLotesRps cuts it into sub-batches,
// each taken through signing, posting, the situation query and, once processed, the write-back
// before the next begins. FCtx.FNumeroLote names the current sub-batch in its request, its file
// names and its protocol row, so it may advance only after these are done. The fields used for
// sending are filled by LerConfiguracaoEnvio and EnviarLotesRps before the first request.
class TZuliDPGerarArqRPSBetha : public TZuliGerarArqLoteProprio {
  Q_OBJECT
 public:
  void Executar() override;

 private:
  struct NotaLote {
    QString numero, serie;
  };

  void MontarRps(TXMLLoteRpsType lote, const QString& servico, const Decimal& aliquota, const Decimal& valorServico,
                 const QString& discriminacao, bool achouComplemento);
  void MontarCondicaoPagamento(TXMLInfRpsType inf);
  QString MontarDiscriminacaoItens();
  QString FormatarInscricaoMunicipal(const QString& inscricao) const;

  bool LerConfiguracaoEnvio();
  void EnviarLotesRps(TnXMLDocument& documento);
  QString AssinarSubLote(TXMLLoteRpsType lote, int inicio, int fim, QList<NotaLote>& notas);
  bool EnviarSubLote(const QString& envio, const QList<NotaLote>& notas);
  std::optional<QString> TratarRetornoEnvioLote(const QString& resposta, const QList<NotaLote>& notas);
  void ConsultarSituacaoLote(const QString& protocolo, const QList<NotaLote>& notas);
  QString LerSituacaoLote(const QString& resposta);
  void ConsultarLoteRps(const QString& protocolo);
  void GravarNfses(const QString& resposta, const QString& protocolo);

  // The service's requests: the root bound to the prefix "e", everything
  // under it in no namespace, so that each signature verifies as posted.
  QString Pedido(const char* raiz, const QString& conteudo) const {
    // The three texts go in through one arg call, which substitutes in a single pass: a "%1"
    // inside an invoice's description stays as typed, while chained calls would replace it.
    return QStringLiteral("<e:%1 xmlns:e=\"%2\">%3</e:%1>").arg(QLatin1String(raiz), Esc(FXmlNs), conteudo);
  }
  ChamadaServico Chamada(const QString& url, const QString& pedido, QString& resposta) const;
  QString Salvar(const QString& conteudo, const QString& nome) const {
    return rps::CriarArquivoNomeTemporal(conteudo, FCtx.FParPath, QStringLiteral("xml"),
                                         QStringLiteral("%1 (Lote %2)").arg(nome, FCtx.FNumeroLote), false);
  }
  void GuardarPedido(const QString& pedido, const QString& nome) {
    MsgTree(-1, Vdconsts::text("ZuliSBetha1ArquivoEnvio", Salvar(pedido, nome)));
  }
  void GuardarResposta(const QString& resposta, const QString& nome) {
    MsgTree(-1, Vdconsts::text("ZuliSRpsConsulteArquivoRetorno", Salvar(resposta, nome)));
  }

  int FCodigoMunicipioRaisEscrit = 0;
  // FXmlNs is filled twice, in Executar for the document and in LerConfiguracaoEnvio for the
  // requests. Both must agree, since AssinarSubLote removes exactly that declaration from each
  // RPS.
  QString FUrlEnvio, FUrlSituacao, FUrlLote, FXmlNs, FCertificado, FPrestador;
};

// ---- generation ---------------------------------------------------------------

void TZuliDPGerarArqRPSBetha::Executar() {
  FCodigoMunicipioRaisEscrit = 0;
  if (!CarregarLote()) return;
  FCtx.FCfgEscritorio.DeduzirRessarcimentos = FCtx.FDeduzirRessarcimentos;
  FCtx.FCfgEscritorio.SomarTroco = FCtx.FSomarDescontos;
  FCtx.FNumeroLote = QString::number(FCtx.FParLote);
  CarregarVencimentos(FCtx.FParCodigoEscrit, FCtx.FParSerieNF, FCtx.FParNumNotaInicio, FCtx.FParNumNotaFinal);
  FCtx.curCFGESCRITORIO->first();
  FCodigoMunicipioRaisEscrit = static_cast<int>(RPSF(ixCODIGORAISESCRIT).asInteger());
  CarregarDadosComplemento();
  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
  // Without a configuration the document is still built, under an empty namespace;
  // LerConfiguracaoEnvio stops the run later, before anything is posted.
  FXmlNs = cfg ? TnUtilNFSE::ExtrairURLDaCfgNfse(*cfg, QStringLiteral("XmlNs")) : QString();
  TnXMLDocument documento;
  TXMLEnviarLoteRpsEnvioType raiz = NewEnviarLoteRpsEnvio(documento, FXmlNs);
  TXMLLoteRpsType lote = raiz.LoteRps();

  const bool incluiu = PercorrerLote(TnTipoMensagem::ntMsgAviso, [&](const QString&, qint64 numero, bool achou) {
    const ServicoNota s = ConferirServico(numero, TnTipoMensagem::ntMsgAviso);
    Decimal valor = RPSF(ixVALORBRUTO).asDecimal();
    // With a gross value of 1000.00 and services of type 2 adding up to 150.00, the RPS carries
    // 850.00 when FDeduzirRessarcimentos is on and 1000.00 when it is off. Type -2 is added under
    // its own switch, so both adjustments can apply to one invoice.
    if (FCtx.FDeduzirRessarcimentos) valor -= rps::CalcularTotalServicosPorTipo(FCtx, 2);
    if (FCtx.FSomarDescontos) valor += rps::CalcularTotalServicosPorTipo(FCtx, -2);
    MontarRps(lote, s.servico, s.aliquota, valor, MontarDiscriminacaoItens(), achou);
  });
  QString arquivo;
  if (LoteSemProblemas(incluiu, TnTipoMensagem::ntMsgAviso)) {
    // Done before the text is taken. The same document then goes to EnviarLotesRps, so the saved
    // file and the sub-batches come from one tree.
    Nutilxml::LimparNoVazio(raiz.No());
    arquivo = rps::CriarArquivoNomeTemporal(raiz.XML(), FCtx.FParPath, QStringLiteral("xml"),
                                            QStringLiteral("LOTE_RPS_BETHA_") + FCtx.FNumeroLote, false);
  }
  // Runs also when the checks failed and no file was written; the empty file name then ends the
  // run before sending.
  rps::GravaLoteBanco(FCtx);
  if (arquivo.isEmpty()) return;
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", arquivo));
  EnviarLotesRps(documento);
}

QString TZuliDPGerarArqRPSBetha::FormatarInscricaoMunicipal(const QString& inscricao) const {
  // Here "12.345-6" becomes "12345-6": the dot goes and the hyphen stays. The rule follows the
  // office's municipality, and MontarRps applies it to the client's registration too.
  if (RPSF(ixCODIGORAISESCRIT).asInteger() == kRaisInscricaoComTraco) {
    QString r;
    for (QChar c : inscricao)
      if (c.isDigit() || c == u'-') r += c;
    return r;
  }
  return Nutil::SoDigitos(inscricao);
}

QString TZuliDPGerarArqRPSBetha::MontarDiscriminacaoItens() {
  rps::TnItemDiscriminacaoArray itens = GerarItensDiscriminacao();
  const QString vencimento = MontarDescrVencimentoObs();
  // The due dates have no entry of their own: they extend the last item's description, and an
  // invoice without items leaves them out.
  if (!itens.isEmpty() && !vencimento.trimmed().isEmpty())
    itens.last().Descricao += QStringLiteral(" \r\n\r\n\r\n") + vencimento;
  QString d;
  for (const rps::TnItemDiscriminacao& i : itens) {
    // Each item opens two brackets, and the outer one is closed only after the optional discount,
    // so the discount stays inside its item. All items share one pair of braces; with no items the
    // result is "{}".
    d += QStringLiteral("[[Descricao=%1][Quantidade=%2][ValorUnitario=%3]")
             .arg(i.Descricao, rps::IntFormatFloat(i.Quantidade, 2), rps::IntFormatFloat(i.ValorUnitario, 2));
    if (i.DescontoIncondicionado > Decimal())
      d += QStringLiteral("[DescontoIncondicionado=%1]").arg(rps::IntFormatFloat(i.DescontoIncondicionado, 2));
    d += QStringLiteral("]\r\n");
  }
  return u'{' + d + u'}';
}

void TZuliDPGerarArqRPSBetha::MontarRps(TXMLLoteRpsType lote, const QString& servico, const Decimal& aliquota,
                                        const Decimal& valorServico, const QString& discriminacao,
                                        bool achouComplemento) {
  zuli::nfse::proprios::ValoresRps v;
  v.idLote = QStringLiteral("Lote1");
  // The %1 is still a placeholder when the values are handed to AdicionarRps.
  v.idRps = QStringLiteral("rps%1");
  v.inscrPrestador = FormatarInscricaoMunicipal(RPSF(ixINSCRMUNICESTAB).asString());
  v.inscrTomador = FormatarInscricaoMunicipal(RPSF(ixINSCRMUNIC).asString());
  QString item = servico;
  // The code travels without its dot and with a leading zero when short: "14.01" gives "1401",
  // while "7.02" gives "702" and then "0702".
  if (const qsizetype p = item.indexOf(u'.'); p >= 0) item.remove(p, 1);
  item = item.trimmed();
  if (item.size() < 4) item.prepend(u'0');
  v.itemListaServico = item;
  // Three outcomes: a positive rate goes as a fraction; a zero rate with a standard rate on record
  // goes as a forced "0.00"; with that column null the field keeps its default. The null test
  // therefore matters only when the rate is not positive.
  if (aliquota > Decimal())
    v.aliquota = zuli::nfse::provedores::AliquotaFracao(aliquota, 4);
  else if (!RPSF(ixServicoNotaALIQUOTAISSPADRAO).isNull())
    v.aliquota = rps::ForcarTag(QStringLiteral("0.00"));
  v.discriminacao = discriminacao;
  v.telefone = RPSF(ixDDDFONECLIENTE).asString() + RPSF(ixNUMEROFONECLIENTE).asString();
  QString emails = RPSF(ixEMAILCLIENTE).asString();
  v.email = Nutil::PegarProximoToken(emails, QStringLiteral(";"));
  v.valorServico = valorServico;
  v.complemento = achouComplemento;
  // The payment condition belongs to the RPS just added, so AdicionarRps has to run first and hand
  // back its node.
  MontarCondicaoPagamento(zuli::nfse::proprios::AdicionarRps(FCtx, lote, v).InfRps());
}

void TZuliDPGerarArqRPSBetha::MontarCondicaoPagamento(TXMLInfRpsType inf) {
  TXMLCondicaoPagamentoType cond = inf.CondicaoPagamento();
  const QString dataBr = QStringLiteral("dd/MM/yyyy");
  // Only the value 2 means payment in instalments; anything else, null included, falls through to
  // the single payment below.
  if (RPSF(ixServicoNotaVISTAPRAZO).asInteger() == 2) {
    cond.SetCondicao(QStringLiteral("A_PRAZO"));
    // The number of instalments is known only after the loop, so the tag is set empty here and
    // filled at the end. It stays empty when no receivable matches.
    cond.SetQtdParcela(QString());
    Dataset& cr = *FCtx.CurCONDICAOPAGAMENTO;
    const qint64 numero = RPSF(ixNUMERONS).asInteger();
    int parcelas = 0;
    for (cr.first(); !cr.eof(); cr.next()) {
      // The dataset covers the whole range of invoices, so it is walked from the start for each
      // one and rows of other numbers are passed over.
      if (rps::Campo(&cr, FCtx.ixCRNUMERONS, "ixCRNUMERONS").asInteger() != numero) continue;
      const QString dcto = rps::Campo(&cr, FCtx.ixCRNUMERODCTOCR, "ixCRNUMERODCTOCR").asString();
      const qsizetype traco = dcto.indexOf(u'-');
      // The first instalment fills the element cond already offers; later ones add their own.
      TXMLParcelaType p = parcelas == 0 ? cond.Parcelas() : cond.AddParcelas();
      // The instalment is what follows the first hyphen of the document number: "1234-2" gives
      // "2", and "1234" gives "1".
      p.SetParcela(traco < 0 ? QStringLiteral("1") : dcto.mid(traco + 1));
      p.SetDataVencimento(rps::Campo(&cr, FCtx.ixCRDATAVCTOCR, "ixCRDATAVCTOCR").asDate().toString(dataBr));
      p.SetValor(rps::IntFormatFloat(rps::Campo(&cr, FCtx.ixCRVALORCR, "ixCRVALORCR").asDecimal(), 2));
      ++parcelas;
    }
    if (parcelas > 0) cond.SetQtdParcela(QString::number(parcelas));
    return;
  }
  // Payment at sight is written as one instalment of the net value, due on the issue date.
  cond.SetCondicao(QStringLiteral("A_VISTA"));
  cond.SetQtdParcela(QStringLiteral("1"));
  TXMLParcelaType p = cond.Parcelas();
  p.SetParcela(QStringLiteral("1"));
  p.SetDataVencimento(RPSF(ixDATAEMISSAONS).asDate().toString(dataBr));
  p.SetValor(rps::IntFormatFloat(RPSF(ixServicoNotaVALORLIQUIDO).asDecimal(), 2));
}

// ---- sending --------------------------------------------------------------------

bool TZuliDPGerarArqRPSBetha::LerConfiguracaoEnvio() {
  // A missing configuration is thrown inside the try on purpose, so that it reaches the user
  // through the same message as a failed reading.
  try {
    const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
    if (!cfg) throw Error(Vdconsts::text("ZuliSBetha1SemConfiguracao"));
    const auto chave = [&](const char* nome) { return TnUtilNFSE::ExtrairURLDaCfgNfse(*cfg, QLatin1String(nome)); };
    FUrlEnvio = chave("EnvioLote");
    FUrlSituacao = chave("ConsultaSituacao");
    FUrlLote = chave("ConsultaLoteRPS");
    FXmlNs = chave("XmlNs");
  } catch (const std::exception& e) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1ConfigIlegivel", QString::fromUtf8(e.what())));
    return false;
  }
  // The root is bound to the prefix "e", which no empty namespace can take.
  if (FXmlNs.trimmed().isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSProvNamespaceAusente", "XmlNs", FCtx.FParCodigoEscrit));
    return false;
  }
  FCertificado = GetCoDSAssinadorInstancia().EscolherCertificado(FCtx.FParCodigoEscrit);
  if (!FCertificado.trimmed().isEmpty()) return true;
  MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesSemCertificado"));
  return false;
}

void TZuliDPGerarArqRPSBetha::EnviarLotesRps(TnXMLDocument& documento) {
  if (!LerConfiguracaoEnvio()) return;
  // The municipality code was read in Executar, before the walk through the invoices.
  const int tamanho = FCodigoMunicipioRaisEscrit == kRaisTamanhoGrande ? 50 : 5;
  TXMLLoteRpsType lote = TXMLEnviarLoteRpsEnvioType(documento.DocumentElement()).LoteRps();
  const QString inscricao = lote.InscricaoMunicipal().trimmed();
  // Shared by the situation and batch queries, which send it unsigned. The registration is left
  // out when blank, rather than sent as an empty tag.
  FPrestador = QStringLiteral("<Prestador>") + ElementoEsc(QStringLiteral("Cnpj"), lote.Cnpj()) +
               (inscricao.isEmpty() ? QString() : ElementoEsc(QStringLiteral("InscricaoMunicipal"), inscricao)) +
               QStringLiteral("</Prestador>");
  const int total = lote.ListaRps().Count();
  TnFraProgresso& progresso = ProgressoDoForm();
  // The division rounds up: 12 RPS in groups of 5 give (12 + 4) / 5 = 3 steps, covering 0 to 4, 5
  // to 9 and 10 to 11. With no RPS there are no steps and the loop does not run.
  progresso.ConfigurarProgressoTotal(0, (total + tamanho - 1) / tamanho, QStringLiteral("Enviando Lotes RPS"));
  for (int inicio = 0; inicio < total; inicio += tamanho) {
    QList<NotaLote> notas;
    const QString envio = AssinarSubLote(lote, inicio, std::min(total, inicio + tamanho), notas);
    GuardarPedido(envio, QStringLiteral("EnviarLoteRpsEnvio"));
    if (FCtx.FIgnorarEnvio)  // generated only: each sub-batch kept signed as it would be posted
      MsgTree(TnTipoMensagem::ntMsgInformacao,
              Vdconsts::text("ZuliSRpsGeradoSemEnvio", static_cast<int>(FCtx.FNumeroLote.toLongLong())));
    else if (!EnviarSubLote(envio, notas))
      return;
    // Reached after a refusal as well as a success, and also when nothing is posted. A failed call
    // returns above, so the number does not advance and the remaining sub-batches are not sent.
    rps::IncrementarNumeroLote(FCtx);
    progresso.IncProgressoTotal();
  }
}

QString TZuliDPGerarArqRPSBetha::AssinarSubLote(TXMLLoteRpsType lote, int inicio, int fim, QList<NotaLote>& notas) {
  TXMLListaRpsType lista = lote.ListaRps();
  QString rpsTexto;
  for (int i = inicio; i < fim; ++i) {
    TXMLRpsType item = lista.Items(i);
    // Each RPS text declares the service's namespace as its default. Removing it puts the elements
    // in no namespace, as Pedido requires, and it must happen before signing, because a later
    // change would break the digests.
    rpsTexto += item.XML().replace(QStringLiteral(" xmlns=\"%1\"").arg(FXmlNs), QString());
    // Kept in document order: ConsultarSituacaoLote takes the first and last entries as the range
    // of its row.
    notas.append({item.InfRps().IdentificacaoRps().Numero(), item.InfRps().IdentificacaoRps().Serie()});
  }
  const QString inscricao = lote.InscricaoMunicipal();
  // Number and count are the sub-batch's own, not those of the full document: the last group of 12
  // RPS states a quantity of 2. The Id is the document's, the same in each sub-batch.
  QString envio =
      Pedido("EnviarLoteRpsEnvio",
             QStringLiteral("<LoteRps Id=\"%1\">").arg(Esc(lote.Id())) +
                 ElementoEsc(QStringLiteral("NumeroLote"), FCtx.FNumeroLote) +
                 ElementoEsc(QStringLiteral("Cnpj"), lote.Cnpj()) +
                 (inscricao.isEmpty() ? QString() : ElementoEsc(QStringLiteral("InscricaoMunicipal"), inscricao)) +
                 QStringLiteral("<QuantidadeRps>%1</QuantidadeRps><ListaRps>").arg(fim - inicio) + rpsTexto +
                 QStringLiteral("</ListaRps></LoteRps>"));
  // XPath positions start at 1. The parentheses make the index count over the whole document;
  // without them [1] would match the first InfRps of each parent, and [2] none. Each pass signs
  // the text returned by the one before.
  for (int i = 1; i <= fim - inicio; ++i)
    envio =
        TnUtilNFSE::AssinarXml2(envio, QStringLiteral("XPath:(//*[local-name()='InfRps'])[%1]").arg(i), FCertificado);
  // Signed last, because this signature covers the RPS signatures inside the batch; adding one of
  // those afterwards would invalidate it.
  return TnUtilNFSE::AssinarXml2(envio, QStringLiteral("LoteRps"), FCertificado);
}

TZuliGerarArqRPSProprio::ChamadaServico TZuliDPGerarArqRPSBetha::Chamada(const QString& url, const QString& pedido,
                                                                         QString& resposta) const {
  // The answer is stored through a reference to the caller's variable, which must outlive the
  // call. This handler accepts whatever arrives; ConsultarSituacaoLote replaces it with one that
  // looks at the content.
  return {.url = url,
          .mensagem = pedido,
          .certificado = FCertificado,
          .envelope = [](const QString& m) { return zuli::nfse::kit::EnvelopeSoap({}, m); },
          .resposta =
              [&resposta](const QString& r) {
                resposta = r;
                return true;
              }};
}

bool TZuliDPGerarArqRPSBetha::EnviarSubLote(const QString& envio, const QList<NotaLote>& notas) {
  QString resposta, erro;
  // False means that the call itself failed, which stops the run. A refusal yields no protocol but
  // still returns true, so the next sub-batch goes out. An unreadable answer is thrown by
  // TratarRetornoEnvioLote and ends the run, as nothing here catches it.
  if (!ChamarServico(Chamada(FUrlEnvio, envio, resposta), erro)) {
    MsgTree(TnTipoMensagem::ntMsgErro, erro);
    return false;
  }
  if (const auto protocolo = TratarRetornoEnvioLote(resposta, notas)) ConsultarSituacaoLote(*protocolo, notas);
  return true;
}

// The protocol of an accepted sub-batch.
std::optional<QString> TZuliDPGerarArqRPSBetha::TratarRetornoEnvioLote(const QString& resposta,
                                                                       const QList<NotaLote>& notas) {
  std::optional<QString> protocolo;
  try {
    TnXMLDocument doc;
    doc.LoadFromXML(resposta);
    const XmlNode f = CorpoSoap(doc);
    // The empty text is never shown: the catch below replaces whatever was thrown with a single
    // message.
    if (f.isNull()) throw Error(QString());
    const XmlNode r = Primeiro(f, QStringLiteral("EnviarLoteRpsResposta"));
    const std::optional<QString> recusa = MensagemRetorno(r);
    // The fault is tested before the missing response element, since a fault has no such element
    // and would otherwise be reported as an invalid answer.
    if (f.LocalName() == QLatin1String("Fault")) {
      MsgTree(TnTipoMensagem::ntMsgErro,
              Vdconsts::text("ZuliSBetha1Fora", Primeiro(f, QStringLiteral("faultstring")).Text()));
    } else if (r.isNull()) {
      throw Error(QString());
    } else if (recusa) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1Recusado", *recusa).replace(u'\n', u' '));
    } else if (Primeiro(r, QStringLiteral("Protocolo")).isNull()) {
      MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1SemProtocolo"));
    } else {
      MessageNode* linha =
          MsgTree(TnTipoMensagem::ntMsgInformacao,
                  Vdconsts::text("ZuliSBetha1Enviado", Primeiro(r, QStringLiteral("NumeroLote")).Text(),
                                 Primeiro(r, QStringLiteral("Protocolo")).Text()));
      for (const NotaLote& n : notas)
        MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSBetha1Nota", n.numero, n.serie), linha);
      // The only branch that sets the protocol, so the caller queries the situation of accepted
      // sub-batches alone.
      protocolo = Primeiro(doc.DocumentElement(), QStringLiteral("Protocolo")).Text();
    }
  } catch (const std::exception&) {
    throw Error(Vdconsts::text("ZuliSBetha1RespostaInvalida"));
  }
  GuardarResposta(resposta, QStringLiteral("EnviarLoteRpsResposta"));
  return protocolo;
}

// Returns the service's own code, "3" for a fault or a returned message, or an empty text for an
// answer that cannot be read. All three problem cases write their message here, so the caller adds
// none.
QString TZuliDPGerarArqRPSBetha::LerSituacaoLote(const QString& resposta) {
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception&) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1SituacaoIlegivel"));
    return {};
  }
  const XmlNode f = CorpoSoap(doc);
  if (f.LocalName() == QLatin1String("Fault")) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1SituacaoFora"));
    return QStringLiteral("3");
  }
  const XmlNode r = Primeiro(f, QStringLiteral("ConsultarSituacaoLoteRpsResposta"));
  if (const std::optional<QString> erro = MensagemRetorno(r)) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1SituacaoErro", *erro));
    return QStringLiteral("3");
  }
  const XmlNode s = Primeiro(r, QStringLiteral("Situacao"));
  // An answer of another shape is no situation: the row is kept as received,
  // not yet processed, so that the batch can be asked again by its protocol.
  if (!s.isNull()) return s.Text().trimmed();
  MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1SituacaoIlegivel"));
  return {};
}

void TZuliDPGerarArqRPSBetha::ConsultarSituacaoLote(const QString& protocolo, const QList<NotaLote>& notas) {
  const QString pedido =
      Pedido("ConsultarSituacaoLoteRpsEnvio", FPrestador + ElementoEsc(QStringLiteral("Protocolo"), protocolo));
  QString resposta, erro, situacao;
  ChamadaServico c = Chamada(FUrlSituacao, pedido, resposta);
  // Replaces the handler set by Chamada, so it must store the answer itself for the file kept
  // below. It returns true for "3", "4" and an empty situation; "1" and "2" return false, as the
  // batch is still in progress.
  c.resposta = [&](const QString& r) {
    resposta = r;
    situacao = LerSituacaoLote(r);
    return situacao == u"3" || situacao == u"4" || situacao.isEmpty();
  };
  if (!Acompanhar(c, 3, 2000, erro)) {
    MsgTree(TnTipoMensagem::ntMsgErro, erro);
    MsgTree(-1, Vdconsts::text("ZuliSBetha1ConsulteSite"));
    return;
  }
  // The situation can still be "1" or "2" here, when the follow-up ended without a final answer;
  // the row below then records that code.
  if (situacao == u"1" || situacao == u"2") MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSBetha1Pendente"));
  // Only a processed batch has notes to fetch. ConsultarLoteRps reports its own failures and
  // returns nothing, so the row below is written even if the fetch fails.
  if (situacao == u"4") {
    MsgTree(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSBetha1Processado"));
    ConsultarLoteRps(protocolo);
  }
  // The row names its own sub-batch's invoices, so that a later query or
  // cancellation by batch reaches exactly them.
  Nutildb::ExecutarSQLDireto(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (?, ?, ?, CURRENT_TIMESTAMP, ?, ?, ?, ?)",
      {FCtx.FParCodigoEscrit, FCtx.FNumeroLote.toLongLong(), protocolo,
       situacao.isEmpty() ? QStringLiteral("2") : situacao, FCtx.FParSerieNF, notas.first().numero.toLongLong(),
       notas.last().numero.toLongLong()});
  GuardarPedido(pedido, QStringLiteral("ConsultarSituacaoLoteRpsEnvio"));
  GuardarResposta(resposta, QStringLiteral("ConsultarSituacaoLoteRpsResposta"));
}

void TZuliDPGerarArqRPSBetha::ConsultarLoteRps(const QString& protocolo) {
  const QString pedido = Pedido("ConsultarLoteRpsEnvio", FPrestador + QStringLiteral("<!--Optional:-->") +
                                                             ElementoEsc(QStringLiteral("Protocolo"), protocolo));
  QString resposta, erro;
  if (!ChamarServico(Chamada(FUrlLote, pedido, resposta), erro)) {
    MsgTree(TnTipoMensagem::ntMsgErro, erro);
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1ConsulteSiteLote"));
    return;
  }
  // Both files are written before GravarNfses, so the answer is on disk even if recording the
  // notes fails.
  GuardarPedido(pedido, QStringLiteral("ConsultarLoteRPSEnvio"));
  GuardarResposta(resposta, QStringLiteral("ConsultarLoteRPSResposta"));
  GravarNfses(resposta, protocolo);
}

void TZuliDPGerarArqRPSBetha::GravarNfses(const QString& resposta, const QString& protocolo) {
  try {
    TnXMLDocument doc;
    doc.LoadFromXML(resposta);
    const QList<XmlNode> comps =
        TnXmlUtils::SelectNodes(CorpoSoap(doc), QStringLiteral(".//*[local-name()='ComplNfse']"));
    // All the notes of the answer are recorded or none: an exception in the loop skips the commit,
    // and the guard's end discards the updates already made.
    TransactionGuard transacao;
    for (const XmlNode& comp : comps) {
      // Goes down two levels by position, not by name. value(0) on an empty list gives a default
      // node instead of an invalid access, so a missing level ends in the null test below.
      const XmlNode inf = comp.ChildElements().value(0).ChildElements().value(0);
      const XmlNode verif = Primeiro(inf, QStringLiteral("CodigoVerificacao"));
      const XmlNode id = Primeiro(inf, QStringLiteral("IdentificacaoRps"));
      if (inf.isNull() || verif.isNull() || id.isNull()) throw Error(Vdconsts::text("ZuliSBetha1NfseIncompleta"));
      // An unreadable date does not refuse the note: the column is stored as null.
      const QDate emissao = TnUtilNFSE::TransformarDate(Primeiro(inf, QStringLiteral("DataEmissao")).Text());
      // The row is found by the series and number of the RPS, read below its identification, while
      // NFSENUMERO takes the first Numero below the note. That relies on the note's own number
      // coming before the identification.
      Nutildb::ExecutarSQLDireto(
          "UPDATE SERVICONOTACOMPLEM SET NFSESTATUS = ?, NFSECODIGOVERIF = ?, NFSEDATAEMISSAO = ?, NFSENUMERO = ?"
          " WHERE CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?",
          {QStringLiteral("1"), verif.Text(), emissao.isValid() ? QVariant(emissao) : QVariant(),
           Primeiro(inf, QStringLiteral("Numero")).Text(), FCtx.FParCodigoEscrit,
           Primeiro(id, QStringLiteral("Serie")).Text(), Primeiro(id, QStringLiteral("Numero")).Text().toLongLong()});
    }
    transacao.commit();
  } catch (const std::exception& e) {
    // Nothing was kept: the batch can be asked again by its protocol.
    MsgTree(TnTipoMensagem::ntMsgErro,
            Vdconsts::text("ZuliSBetha1NfseNaoGravadas", protocolo, QString::fromUtf8(e.what())));
  }
}

// The class sits in an unnamed namespace, so other units reach it through this registration, which
// runs during static initialization.
const ClassRegistrar registro([] {
  ClassInfo info = zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSBetha", fabrica<TZuliDPGerarArqRPSBetha>);
  // Relies on Gerador returning at least one menu entry, as front() on an empty list is undefined.
  info.menus.front().caption = "Gerar Arquivo RPS (Betha)";
  return info;
}());

}  // namespace

#include "ZuliDPGerarArqRPSBetha.moc"
