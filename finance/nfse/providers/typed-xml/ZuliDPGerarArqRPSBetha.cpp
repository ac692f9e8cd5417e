// System 2 (Betha version 1): the batch built through its typed document,
// written unsigned, then sent in sub-batches of 5 (50 in RAIS 4215802), each
// signed RPS by RPS and as a whole, its situation followed and its NFS-e
// written back to the invoices.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/text.h>
#include <platform/xmldsig.h>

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
constexpr int kRaisInscricaoComTraco = 4204202;

const Field& C(const rps::ContextoRps& ctx, int ix, const char* nome) {
  return rps::Campo(ctx.curCFGESCRITORIO.get(), ix, nome);
}
#define RPSF(ix) C(FCtx, FCtx.ix, #ix)
#define ITEMF(ix) rps::Campo(FCtx.curSERVICONOTAITEM.get(), FCtx.ix, #ix)
#define COMPLF(ix) rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ix, #ix)

using zuli::nfse::kit::Esc;

// The first element of that local name at or below the node.
XmlNode Primeiro(const XmlNode& no, const QString& nome) { return TnUtilNFSE::PegarNodePorNome(no, nome); }

// The first child element of the envelope's body; null when the text is
// no envelope.
XmlNode PrimeiroDoCorpo(const TnXMLDocument& doc) {
  for (const XmlNode& f : doc.DocumentElement().ChildElements())
    if (f.LocalName() == QLatin1String("Body")) return f.ChildElements().value(0);
  return {};
}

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
  QString PegarPrimeiroEmailTomador() const;

  void EnviarLotesRps(TnXMLDocument& documento);
  bool EnviarMensagemWebService(const QString& mensagem, QString& resposta, QString& erro, const QString& url);
  bool TratarRetornoEnvioLote(const QString& resposta, const QList<NotaLote>& notas);
  void ConsultarSituacaoLote(const QString& cnpj, const QString& inscricao, const QString& protocolo,
                             const QList<NotaLote>& notas);
  QString LerSituacaoLote(const QString& resposta);
  void ConsultarLoteRps(const QString& cnpj, const QString& parteInscricao, const QString& protocolo);
  QString Salvar(const QString& conteudo, const QString& prefixo) const;

  int FCodigoMunicipioRaisEscrit = 0;
  QString FUrlEnvio, FUrlSituacao, FUrlLote, FXmlNs, FCertificado;
};

// ---- generation ---------------------------------------------------------------

void TZuliDPGerarArqRPSBetha::Executar() {
  ValidarCarregarParametros();
  CarregarAliquotaISSPadrao();
  FCtx.FDeduzirRessarcimentos = rps::PegarDeduzirRessarcimentosEscrit(FCtx.FParCodigoEscrit);
  FCtx.FSomarDescontos = rps::PegarSomarDescontosEscrit(FCtx.FParCodigoEscrit);
  FCtx.FCfgEscritorio.DeduzirRessarcimentos = FCtx.FDeduzirRessarcimentos;
  FCtx.FCfgEscritorio.SomarTroco = FCtx.FSomarDescontos;
  FCtx.FOcorreramErros = false;
  FCtx.FNumeroLote = QString::number(FCtx.FParLote);
  FCodigoMunicipioRaisEscrit = 0;

  CarregarDadosRps();
  CarregarVencimentos(FCtx.FParCodigoEscrit, FCtx.FParSerieNF, FCtx.FParNumNotaInicio, FCtx.FParNumNotaFinal);
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  if (notas.isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
    return;
  }
  notas.first();
  FCodigoMunicipioRaisEscrit = static_cast<int>(RPSF(ixCODIGORAISESCRIT).asInteger());
  CarregarDadosComplemento();
  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
  FXmlNs = cfg ? TnUtilNFSE::ExtrairURLDaCfgNfse(*cfg, QStringLiteral("XmlNs")) : QString();
  TnXMLDocument documento;
  TXMLEnviarLoteRpsEnvioType raiz = NewEnviarLoteRpsEnvio(documento, FXmlNs);
  TXMLLoteRpsType lote = raiz.LoteRps();

  const bool incluiu = PercorrerLote(TnTipoMensagem::ntMsgAviso, [&](const QString&, qint64 numero, bool achou) {
    const ServicoNota s = ConferirServico(numero, TnTipoMensagem::ntMsgAviso);
    Decimal valor = RPSF(ixVALORBRUTO).asDecimal();
    if (FCtx.FDeduzirRessarcimentos) valor -= rps::CalcularTotalServicosPorTipo(FCtx, 2);
    if (FCtx.FSomarDescontos) valor += rps::CalcularTotalServicosPorTipo(FCtx, -2);
    MontarRps(lote, s.servico, s.aliquota, valor, MontarDiscriminacaoItens(), achou);
  });
  QString arquivo;
  if (LoteSemProblemas(incluiu, TnTipoMensagem::ntMsgAviso)) {
    Nutilxml::LimparNoVazio(raiz.No());
    arquivo = rps::CriarArquivoNomeTemporal(raiz.XML(), FCtx.FParPath, QStringLiteral("xml"),
                                            QStringLiteral("LOTE_RPS_BETHA_") + FCtx.FNumeroLote, false);
  }
  rps::GravaLoteBanco(FCtx);
  if (arquivo.isEmpty()) return;
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", arquivo));
  EnviarLotesRps(documento);
}

QString TZuliDPGerarArqRPSBetha::FormatarInscricaoMunicipal(const QString& inscricao) const {
  if (RPSF(ixCODIGORAISESCRIT).asInteger() == kRaisInscricaoComTraco) {
    QString r;
    for (QChar c : inscricao)
      if (c.isDigit() || c == u'-') r += c;
    return r;
  }
  return Nutil::SoDigitos(inscricao);
}

QString TZuliDPGerarArqRPSBetha::PegarPrimeiroEmailTomador() const {
  QString emails = RPSF(ixEMAILCLIENTE).asString();
  return Nutil::PegarProximoToken(emails, QStringLiteral(";"));
}

QString TZuliDPGerarArqRPSBetha::MontarDiscriminacaoItens() {
  rps::TnItemDiscriminacaoArray itens = GerarItensDiscriminacao();
  const QString vencimento = MontarDescrVencimentoObs();
  if (!itens.isEmpty() && !vencimento.trimmed().isEmpty())
    itens.last().Descricao += QStringLiteral(" \r\n\r\n\r\n") + vencimento;
  QString d;
  for (const rps::TnItemDiscriminacao& i : itens) {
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
  v.idRps = QStringLiteral("rps%1");
  v.inscrPrestador = FormatarInscricaoMunicipal(RPSF(ixINSCRMUNICESTAB).asString());
  v.inscrTomador = FormatarInscricaoMunicipal(RPSF(ixINSCRMUNIC).asString());
  QString item = servico;
  if (const qsizetype p = item.indexOf(u'.'); p >= 0) item.remove(p, 1);
  item = item.trimmed();
  if (item.size() < 4) item.prepend(u'0');
  v.itemListaServico = item;
  if (aliquota > Decimal())
    v.aliquota = zuli::nfse::provedores::AliquotaFracao(aliquota, 4);
  else if (!RPSF(ixServicoNotaALIQUOTAISSPADRAO).isNull())
    v.aliquota = rps::ForcarTag(QStringLiteral("0.00"));
  v.discriminacao = discriminacao;
  v.telefone = RPSF(ixDDDFONECLIENTE).asString() + RPSF(ixNUMEROFONECLIENTE).asString();
  v.email = PegarPrimeiroEmailTomador();
  v.valorServico = valorServico;
  v.complemento = achouComplemento;
  MontarCondicaoPagamento(zuli::nfse::proprios::AdicionarRps(FCtx, lote, v).InfRps());
}

void TZuliDPGerarArqRPSBetha::MontarCondicaoPagamento(TXMLInfRpsType inf) {
  TXMLCondicaoPagamentoType cond = inf.CondicaoPagamento();
  const QString dataBr = QStringLiteral("dd/MM/yyyy");
  if (RPSF(ixServicoNotaVISTAPRAZO).asInteger() == 2) {
    cond.SetCondicao(QStringLiteral("A_PRAZO"));
    cond.SetQtdParcela(QString());
    Dataset& cr = *FCtx.CurCONDICAOPAGAMENTO;
    const qint64 numero = RPSF(ixNUMERONS).asInteger();
    int parcelas = 0;
    for (cr.first(); !cr.eof(); cr.next()) {
      if (rps::Campo(&cr, FCtx.ixCRNUMERONS, "ixCRNUMERONS").asInteger() != numero) continue;
      const QString dcto = rps::Campo(&cr, FCtx.ixCRNUMERODCTOCR, "ixCRNUMERODCTOCR").asString();
      const qsizetype traco = dcto.indexOf(u'-');
      TXMLParcelaType p = parcelas == 0 ? cond.Parcelas() : cond.AddParcelas();
      p.SetParcela(traco < 0 ? QStringLiteral("1") : dcto.mid(traco + 1));
      p.SetDataVencimento(rps::Campo(&cr, FCtx.ixCRDATAVCTOCR, "ixCRDATAVCTOCR").asDate().toString(dataBr));
      p.SetValor(rps::IntFormatFloat(rps::Campo(&cr, FCtx.ixCRVALORCR, "ixCRVALORCR").asDecimal(), 2));
      ++parcelas;
    }
    if (parcelas > 0) cond.SetQtdParcela(QString::number(parcelas));
    return;
  }
  cond.SetCondicao(QStringLiteral("A_VISTA"));
  cond.SetQtdParcela(QStringLiteral("1"));
  TXMLParcelaType p = cond.Parcelas();
  p.SetParcela(QStringLiteral("1"));
  p.SetDataVencimento(RPSF(ixDATAEMISSAONS).asDate().toString(dataBr));
  p.SetValor(rps::IntFormatFloat(RPSF(ixServicoNotaVALORLIQUIDO).asDecimal(), 2));
}

// ---- sending --------------------------------------------------------------------

QString TZuliDPGerarArqRPSBetha::Salvar(const QString& conteudo, const QString& prefixo) const {
  return rps::CriarArquivoNomeTemporal(conteudo, FCtx.FParPath, QStringLiteral("xml"), prefixo, false);
}

void TZuliDPGerarArqRPSBetha::EnviarLotesRps(TnXMLDocument& documento) {
  try {
    const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FCtx.FParCodigoEscrit);
    if (!cfg) throw Error(Vdconsts::text("ZuliSBetha1SemConfiguracao"));
    FUrlEnvio = TnUtilNFSE::ExtrairURLDaCfgNfse(*cfg, QStringLiteral("EnvioLote"));
    FUrlSituacao = TnUtilNFSE::ExtrairURLDaCfgNfse(*cfg, QStringLiteral("ConsultaSituacao"));
    FUrlLote = TnUtilNFSE::ExtrairURLDaCfgNfse(*cfg, QStringLiteral("ConsultaLoteRPS"));
    FXmlNs = TnUtilNFSE::ExtrairURLDaCfgNfse(*cfg, QStringLiteral("XmlNs"));
  } catch (const std::exception& e) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1ConfigIlegivel", QString::fromUtf8(e.what())));
    return;
  }
  // The root is bound to the prefix "e", which no empty namespace can take.
  if (FXmlNs.trimmed().isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSProvNamespaceAusente", "XmlNs", FCtx.FParCodigoEscrit));
    return;
  }
  const int tamanho = FCodigoMunicipioRaisEscrit == kRaisTamanhoGrande ? 50 : 5;
  FCertificado = GetCoDSAssinadorInstancia().EscolherCertificado(FCtx.FParCodigoEscrit);
  if (FCertificado.trimmed().isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsGinfesSemCertificado"));
    return;
  }
  TXMLEnviarLoteRpsEnvioType raiz(documento.DocumentElement());
  TXMLLoteRpsType lote = raiz.LoteRps();
  const QString cnpj = lote.Cnpj(), inscricao = lote.InscricaoMunicipal();
  TXMLListaRpsType lista = lote.ListaRps();
  const int total = lista.Count();
  TnFraProgresso& progresso = ProgressoDoForm();
  progresso.ConfigurarProgressoTotal(0, (total + tamanho - 1) / tamanho, QStringLiteral("Enviando Lotes RPS"));

  for (int inicio = 0; inicio < total; inicio += tamanho) {
    const int fim = std::min(total, inicio + tamanho);
    // The sub-batch as the service receives it: the root bound to the prefix
    // "e", everything under it in no namespace, so that each signature
    // verifies in the text as posted.
    QString rpsTexto;
    QList<NotaLote> notas;
    for (int i = inicio; i < fim; ++i) {
      TXMLRpsType item = lista.Items(i);
      QString t = item.XML();
      t.replace(QStringLiteral(" xmlns=\"%1\"").arg(FXmlNs), QString());
      rpsTexto += t;
      notas.append({item.InfRps().IdentificacaoRps().Numero(), item.InfRps().IdentificacaoRps().Serie()});
    }
    QString envio =
        QStringLiteral(
            "<e:EnviarLoteRpsEnvio xmlns:e=\"%1\"><LoteRps Id=\"%2\"><NumeroLote>%3</NumeroLote><Cnpj>%4</Cnpj>"
            "%5<QuantidadeRps>%6</QuantidadeRps><ListaRps>%7</ListaRps></LoteRps></e:EnviarLoteRpsEnvio>")
            .arg(Esc(FXmlNs), Esc(lote.Id()), Esc(FCtx.FNumeroLote), Esc(cnpj),
                 inscricao.isEmpty()
                     ? QString()
                     : QStringLiteral("<InscricaoMunicipal>%1</InscricaoMunicipal>").arg(Esc(inscricao)))
            .arg(fim - inicio)
            .arg(rpsTexto);
    for (int i = 1; i <= fim - inicio; ++i)
      envio =
          TnUtilNFSE::AssinarXml2(envio, QStringLiteral("XPath:(//*[local-name()='InfRps'])[%1]").arg(i), FCertificado);
    envio = TnUtilNFSE::AssinarXml2(envio, QStringLiteral("LoteRps"), FCertificado);
    MsgTree(-1, Vdconsts::text("ZuliSBetha1ArquivoEnvio",
                               Salvar(envio, QStringLiteral("EnviarLoteRpsEnvio (Lote %1)").arg(FCtx.FNumeroLote))));
    if (FCtx.FIgnorarEnvio) {
      // Generated only: each sub-batch kept signed as it would be posted.
      MsgTree(TnTipoMensagem::ntMsgInformacao,
              Vdconsts::text("ZuliSRpsGeradoSemEnvio", static_cast<int>(FCtx.FNumeroLote.toLongLong())));
      rps::IncrementarNumeroLote(FCtx);
      progresso.IncProgressoTotal();
      continue;
    }
    QString resposta, erro;
    if (!EnviarMensagemWebService(envio, resposta, erro, FUrlEnvio)) {
      MsgTree(TnTipoMensagem::ntMsgErro, erro);
      return;
    }
    if (TratarRetornoEnvioLote(resposta, notas)) {
      TnXMLDocument r;
      r.LoadFromXML(resposta);
      ConsultarSituacaoLote(cnpj, inscricao, Primeiro(r.DocumentElement(), QStringLiteral("Protocolo")).Text(), notas);
    }
    rps::IncrementarNumeroLote(FCtx);
    progresso.IncProgressoTotal();
  }
}

bool TZuliDPGerarArqRPSBetha::EnviarMensagemWebService(const QString& mensagem, QString& resposta, QString& erro,
                                                       const QString& url) {
  return ChamarServico({.url = url,
                        .mensagem = mensagem,
                        .certificado = FCertificado,
                        .envelope = [](const QString& m) { return zuli::nfse::kit::EnvelopeSoap({}, m); },
                        .resposta =
                            [&resposta](const QString& r) {
                              resposta = r;
                              return true;
                            }},
                       erro);
}

bool TZuliDPGerarArqRPSBetha::TratarRetornoEnvioLote(const QString& resposta, const QList<NotaLote>& notas) {
  bool aceito = false;
  try {
    TnXMLDocument doc;
    doc.LoadFromXML(resposta);
    const XmlNode f = PrimeiroDoCorpo(doc);
    if (f.isNull()) throw Error(QString());
    if (f.LocalName() == QLatin1String("Fault")) {
      MsgTree(TnTipoMensagem::ntMsgErro,
              Vdconsts::text("ZuliSBetha1Fora", Primeiro(f, QStringLiteral("faultstring")).Text()));
    } else {
      const XmlNode r = Primeiro(f, QStringLiteral("EnviarLoteRpsResposta"));
      if (r.isNull()) throw Error(QString());
      const XmlNode l = Primeiro(r, QStringLiteral("ListaMensagemRetorno"));
      if (!l.isNull() && !l.ChildElements().isEmpty()) {
        const XmlNode m = Primeiro(Primeiro(l, QStringLiteral("MensagemRetorno")), QStringLiteral("Mensagem"));
        MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1Recusado", m.Text()).replace(u'\n', u' '));
      } else if (Primeiro(r, QStringLiteral("Protocolo")).isNull()) {
        MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1SemProtocolo"));
      } else {
        MessageNode* linha =
            MsgTree(TnTipoMensagem::ntMsgInformacao,
                    Vdconsts::text("ZuliSBetha1Enviado", Primeiro(r, QStringLiteral("NumeroLote")).Text(),
                                   Primeiro(r, QStringLiteral("Protocolo")).Text()));
        for (const NotaLote& n : notas)
          MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSBetha1Nota", n.numero, n.serie), linha);
        aceito = true;
      }
    }
  } catch (const std::exception&) {
    throw Error(Vdconsts::text("ZuliSBetha1RespostaInvalida"));
  }
  const QString arquivo = Salvar(resposta, QStringLiteral("EnviarLoteRpsResposta (Lote %1)").arg(FCtx.FNumeroLote));
  MsgTree(-1, Vdconsts::text("ZuliSRpsConsulteArquivoRetorno", arquivo));
  return aceito;
}

QString TZuliDPGerarArqRPSBetha::LerSituacaoLote(const QString& resposta) {
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(resposta);
  } catch (const std::exception&) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1SituacaoIlegivel"));
    return {};
  }
  const XmlNode f = PrimeiroDoCorpo(doc);
  if (f.LocalName() == QLatin1String("Fault")) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1SituacaoFora"));
    return QStringLiteral("3");
  }
  const XmlNode r = Primeiro(f, QStringLiteral("ConsultarSituacaoLoteRpsResposta"));
  const XmlNode l = Primeiro(r, QStringLiteral("ListaMensagemRetorno"));
  if (!l.isNull() && !l.ChildElements().isEmpty()) {
    MsgTree(
        TnTipoMensagem::ntMsgErro,
        Vdconsts::text("ZuliSBetha1SituacaoErro",
                       Primeiro(Primeiro(l, QStringLiteral("MensagemRetorno")), QStringLiteral("Mensagem")).Text()));
    return QStringLiteral("3");
  }
  const XmlNode s = Primeiro(r, QStringLiteral("Situacao"));
  // An answer of another shape is no situation: the row is kept as received,
  // not yet processed, so that the batch can be asked again by its protocol.
  if (s.isNull()) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1SituacaoIlegivel"));
    return {};
  }
  return s.Text().trimmed();
}

void TZuliDPGerarArqRPSBetha::ConsultarSituacaoLote(const QString& cnpj, const QString& inscricao,
                                                    const QString& protocolo, const QList<NotaLote>& notas) {
  const QString parteInscricao =
      inscricao.trimmed().isEmpty()
          ? QString()
          : QStringLiteral("<InscricaoMunicipal>%1</InscricaoMunicipal>").arg(Esc(inscricao.trimmed()));
  const QString pedido = QStringLiteral(
                             "<e:ConsultarSituacaoLoteRpsEnvio xmlns:e=\"%1\"><Prestador><Cnpj>%2</Cnpj>%3</Prestador>"
                             "<Protocolo>%4</Protocolo></e:ConsultarSituacaoLoteRpsEnvio>")
                             .arg(Esc(FXmlNs), Esc(cnpj), parteInscricao, Esc(protocolo));
  QString resposta, erro, situacao;
  for (int tentativa = 0; tentativa < 3; ++tentativa) {
    if (!EnviarMensagemWebService(pedido, resposta, erro, FUrlSituacao)) {
      MsgTree(TnTipoMensagem::ntMsgErro, erro);
      MsgTree(-1, Vdconsts::text("ZuliSBetha1ConsulteSite"));
      return;
    }
    Clock::current().sleepFor(2000);
    situacao = LerSituacaoLote(resposta);
    if (situacao == u"3" || situacao == u"4" || situacao.isEmpty()) break;
  }
  if (situacao == u"1" || situacao == u"2") MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSBetha1Pendente"));
  if (situacao == u"4") {
    MsgTree(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSBetha1Processado"));
    ConsultarLoteRps(cnpj, parteInscricao, protocolo);
  }
  // The row names its own sub-batch's invoices, so that a later query or
  // cancellation by batch reaches exactly them.
  Nutildb::ExecutarSQLDireto(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
      " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (?, ?, ?, CURRENT_TIMESTAMP, ?, ?, ?, ?)",
      {FCtx.FParCodigoEscrit, FCtx.FNumeroLote.toLongLong(), protocolo,
       situacao.isEmpty() ? QStringLiteral("2") : situacao, FCtx.FParSerieNF, notas.first().numero.toLongLong(),
       notas.last().numero.toLongLong()});
  MsgTree(-1, Vdconsts::text(
                  "ZuliSBetha1ArquivoEnvio",
                  Salvar(pedido, QStringLiteral("ConsultarSituacaoLoteRpsEnvio (Lote %1)").arg(FCtx.FNumeroLote))));
  const QString arquivo =
      Salvar(resposta, QStringLiteral("ConsultarSituacaoLoteRpsResposta (Lote %1)").arg(FCtx.FNumeroLote));
  MsgTree(-1, Vdconsts::text("ZuliSRpsConsulteArquivoRetorno", arquivo));
}

void TZuliDPGerarArqRPSBetha::ConsultarLoteRps(const QString& cnpj, const QString& parteInscricao,
                                               const QString& protocolo) {
  const QString pedido =
      QStringLiteral(
          "<e:ConsultarLoteRpsEnvio xmlns:e=\"%1\"><Prestador><Cnpj>%2</Cnpj>%3</Prestador><!--Optional:-->"
          "<Protocolo>%4</Protocolo></e:ConsultarLoteRpsEnvio>")
          .arg(Esc(FXmlNs), Esc(cnpj), parteInscricao, Esc(protocolo));
  QString resposta, erro;
  if (!EnviarMensagemWebService(pedido, resposta, erro, FUrlLote)) {
    MsgTree(TnTipoMensagem::ntMsgErro, erro);
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSBetha1ConsulteSiteLote"));
    return;
  }
  MsgTree(-1, Vdconsts::text("ZuliSBetha1ArquivoEnvio",
                             Salvar(pedido, QStringLiteral("ConsultarLoteRPSEnvio (Lote %1)").arg(FCtx.FNumeroLote))));
  MsgTree(-1,
          Vdconsts::text("ZuliSRpsConsulteArquivoRetorno",
                         Salvar(resposta, QStringLiteral("ConsultarLoteRPSResposta (Lote %1)").arg(FCtx.FNumeroLote))));
  try {
    TnXMLDocument doc;
    doc.LoadFromXML(resposta);
    const QList<XmlNode> comps =
        TnXmlUtils::SelectNodes(PrimeiroDoCorpo(doc), QStringLiteral(".//*[local-name()='ComplNfse']"));
    TransactionGuard transacao;
    for (const XmlNode& comp : comps) {
      const XmlNode inf = comp.ChildElements().value(0).ChildElements().value(0);
      const XmlNode verif = Primeiro(inf, QStringLiteral("CodigoVerificacao"));
      const XmlNode id = Primeiro(inf, QStringLiteral("IdentificacaoRps"));
      if (inf.isNull() || verif.isNull() || id.isNull()) throw Error(Vdconsts::text("ZuliSBetha1NfseIncompleta"));
      const QDate emissao = TnUtilNFSE::TransformarDate(Primeiro(inf, QStringLiteral("DataEmissao")).Text());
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

const ClassRegistrar registro([] {
  ClassInfo info = zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSBetha", fabrica<TZuliDPGerarArqRPSBetha>);
  info.menus.front().caption = "Gerar Arquivo RPS (Betha)";
  return info;
}());

}  // namespace

#include "ZuliDPGerarArqRPSBetha.moc"
