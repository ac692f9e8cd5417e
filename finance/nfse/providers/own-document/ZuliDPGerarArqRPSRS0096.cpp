// Caxias do Sul (systems 69 and 98): one envioLote of NFS-e note records,
// signed whole and sent inside tns:enviarLoteNotas. Each note's access key is
// kept in its complement with the accepted protocol, not before.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QDateTime>
#include <QRegularExpression>
#include <random>

#include "ZuliOwnLayoutC.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::nfse::provedores {

// The key of a note: state, office tax id, model 98, series, number and code.
QString ChaveAcessoRS0096(const QString& estado, const QString& cnpj, const QString& serie, qint64 numero,
                          const QString& codigo) {
  // The number is padded to nine places, so 123 gives "000000123". The width for the series is the
  // larger of three and its own length: a shorter series is filled with zeros, a longer one is
  // kept whole and makes the key longer.
  return estado + cnpj + QStringLiteral("98") + Nutil::PreencherDireita(serie, std::max<int>(3, serie.size()), u'0') +
         QString::number(numero).rightJustified(9, u'0') + codigo;
}

// Nine random digits, from a generator seeded once per program run.
QString CodigoNFSeRS0096() {
  // Static, so that later calls go on with the same sequence instead of seeding again.
  static std::mt19937 gerador{std::random_device{}()};
  // Both ends are included, so the highest code is 999999998. Small draws are padded: 42 becomes
  // "000000042".
  std::uniform_int_distribution<int> d(0, 999999998);
  return QString::number(d(gerador)).rightJustified(9, u'0');
}

// What the send's reply says: sit 100 accepted with cLote; another sit a
// refusal with its mot; no sit an answer of another form.
TRetornoWS LerRetornoEnvioRS0096(const QString& resposta, int lote) {
  TnXMLDocument doc;
  doc.LoadFromXML(resposta);
  const XmlNode raiz = doc.DocumentElement();
  const XmlNode sit = PegarNodePorNome(raiz, QStringLiteral("sit"));
  // An answer without a status is raised as an error and not returned as a refusal, because it
  // does not tell whether the batch was taken.
  if (sit.isNull()) throw Error(Vdconsts::text("ZuliSRS0096SemSituacao"));
  TRetornoWS r;
  // The lot number is the caller's; it is not read from the reply.
  r.numeroLote = lote;
  if (sit.Text().trimmed() == QLatin1String("100")) {
    const XmlNode cLote = PegarNodePorNome(raiz, QStringLiteral("cLote"));
    // An accepted batch must bring its protocol. Without one there is nothing to record, so this
    // too is an error and not a success with an empty protocol.
    if (cLote.isNull() || cLote.Text().trimmed().isEmpty()) throw Error(Vdconsts::text("ZuliSRS0096SemProtocolo"));
    r.sucesso = true;
    r.protocolo = cLote.Text().trimmed();
    // The receipt time is optional: when missing or blank, the field keeps its initial value and
    // the batch still counts as accepted.
    const XmlNode recebido = PegarNodePorNome(raiz, QStringLiteral("dhRecbto"));
    if (!recebido.isNull() && !recebido.Text().trimmed().isEmpty())
      r.dataRecebimento = TnUtilNFSE::DateTimeXMLToDateTime(recebido.Text().trimmed());
    return r;
  }
  // From here on the batch is refused and sucesso is not set. Each branch below adds one message,
  // so the caller has something to show even when the reply gives no reason.
  const XmlNode mot = PegarNodePorNome(raiz, QStringLiteral("mot"));
  if (mot.isNull()) {
    r.mensagens << Vdconsts::text("ZuliSRS0096ErroDesconhecido");
  } else {
    // The reason may be plain text or a group of elements. Plain text is taken as it stands; a
    // group is turned into one message.
    const QList<XmlNode> filhos = mot.ChildElements();
    r.mensagens << (filhos.isEmpty() ? mot.Text() : MontarMensagemRetorno(mot));
  }
  return r;
}

}  // namespace zuli::nfse::provedores

// Generates, signs and wraps the batch, then reads its answer. GerarLote builds the tree, and
// GerarRPS adds one note and remembers its key in FChaves. ChamarAssinar and AdicionarCabecalho
// work on the text of the batch, MontarRetorno reads the reply, and GravarLoteRPSProtocolo stores
// the remembered keys. FNamespace, set with the root, is needed again when the request is wrapped.
class TZuliDPGerarArqRPSRS0096 : public zuli::nfse::provedores::TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  void InicializarVariaveis() override {
    TZuliDPGerarArqRPSProvedor::InicializarVariaveis();
    // Set after the base call, so that the base's own initial values cannot undo it.
    FNaoLimparNoVazio = true;
    // Keys left from an earlier run of the same object would otherwise be written along with this
    // batch's protocol.
    FChaves.clear();
  }
  QString PegarArquivoSchema() override { return {}; }
  // Drops the leading zeros of the registration: "000123" becomes "123", and a value of zeros
  // alone becomes empty.
  QString PegarInscrMunicEscrit() override {
    QString i = TZuliDPGerarArqRPSAbrasfWS::PegarInscrMunicEscrit();
    while (i.startsWith(u'0')) i.remove(0, 1);
    return i;
  }
  void CriarTagRaiz() override {
    // Asked before anything is built: the service's namespace is the installation's.
    FNamespace =
        zuli::nfse::provedores::NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceServico"));
    // The root is itself the lot node here, so the header elements and the notes are its direct
    // children.
    FNodeLoteRps = FXmlDocument->CriarDocumento(QStringLiteral("envioLote"));
    FNodeLoteRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("1.0"));
  }
  void CriarTagsInicio() override {
    FNodeLoteRps.AddChild(QStringLiteral("CNPJ"), rps::PegarInscrFederalEscrit(FCtx));
    // The moment of generation, with a space and not a "T" between date and time.
    FNodeLoteRps.AddChild(QStringLiteral("dhTrans"),
                          Clock::current().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  }
  QString PegarDataEmissao() override {
    return rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS")
        .asDate()
        .toString(QStringLiteral("yyyy-MM-dd"));
  }
  // The two office settings go into the context before any note is built. The rest is a chain: the
  // root needs the document, and the header and the notes need the root, with the header first
  // because elements are written in the order they are added.
  void GerarLote() override {
    FCtx.FSomarDescontos = FCtx.FCfgEscritorio.SomarTroco;
    FCtx.FDeduzirRessarcimentos = FCtx.FCfgEscritorio.DeduzirRessarcimentos;
    CriarDocumentoXml();
    CriarTagRaiz();
    CriarTagsInicio();
    PodeIncluirRpsNoLote();
  }
  void GerarRPS() override;
  void AdicionarPrestador(const QString& cnpj);
  void AdicionarTomador();
  // The note's lines, their taxes shared over them, and its totals.
  void AdicionarServicos(const QString& localTributacao);
  // Written as the family's base writes it, its empty elements kept.
  void GravarLoteEmArquivo() override { TZuliDPGerarArqRPSAbrasf::GravarLoteEmArquivo(); }
  // The node to sign is found by its local name, whatever its prefix, and it is the whole batch.
  // The batch must be complete by now, as a later change to its content would no longer match the
  // signature.
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    return TnUtilNFSE::AssinarXml2(xml, QStringLiteral("XPath:(//*[local-name()='envioLote'])[1]"), certificado,
                                   QString(), QStringLiteral("TransformEnvelopedSignature"));
  }
  QString AdicionarCabecalho(const QString& xml) override {
    // An XML declaration may stand only at the very start of a document, so the batch loses its
    // own before it is put inside the wrapper. The anchor keeps the match to the start of the
    // text.
    static const QRegularExpression declaracao(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    // The namespace is escaped because it goes into an attribute. It is filled into the opening
    // tag before the batch is joined on, so a "%1" in a note's text is not taken for a
    // placeholder.
    return QStringLiteral("<tns:enviarLoteNotas xmlns:tns=\"%1\"><xml>").arg(zuli::nfse::kit::Esc(FNamespace)) +
           QString(xml).remove(declaracao) + QStringLiteral("</xml></tns:enviarLoteNotas>");
  }
  TRetornoWS MontarRetorno(const QString& resposta) override {
    return zuli::nfse::provedores::LerRetornoEnvioRS0096(resposta, static_cast<int>(FCtx.FParLote));
  }
  // The notes' keys go with the protocol, in its transaction.
  void GravarLoteRPSProtocolo(const QString& protocolo, qint64 numeroLote) override {
    TZuliDPGerarArqRPSProvedor::GravarLoteRPSProtocolo(protocolo, numeroLote);
    // A note that already has its NFS-e number keeps the code it has. FChaves holds just number
    // and key; office and series come from the run's parameters, so one run covers one series.
    for (const auto& [numero, chave] : FChaves)
      Nutildb::ExecutarSQLDireto(
          "UPDATE SERVICONOTACOMPLEM SET NFSECODIGOVERIF = ? WHERE CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?"
          " AND NFSENUMERO IS NULL",
          {chave, FCtx.FParCodigoEscrit, FCtx.FParSerieNF, numero});
  }
  QString InfAdic();

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarCaxiasSulRS"); }

 private:
  // Set by CriarTagRaiz and read by AdicionarCabecalho, so the root has to be built before the
  // request is wrapped.
  QString FNamespace;
  // Note number and access key, one pair per note generated. Filled by GerarRPS, emptied by
  // InicializarVariaveis.
  QList<QPair<qint64, QString>> FChaves;
};

// Joins the due date of a term note, the note's own remark and the remark given for the run into
// one text of limited length.
QString TZuliDPGerarArqRPSRS0096::InfAdic() {
  QString vencimento;
  Dataset* itens = FCtx.curSERVICONOTAITEM.get();
  itens->first();
  // 2 marks a sale on term. It is read from the first line and stands for the whole note, which is
  // why the cursor is rewound above.
  if (rps::Campo(itens, FCtx.ixVISTAPRAZO, "ixVISTAPRAZO").asInteger() == 2) {
    const QDate v = rps::PegarDataVencimentoNF(
        FCtx.FParCodigoEscrit, rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixNUMERONS, "ixNUMERONS").asInteger(),
        rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixSERIENS, "ixSERIENS").asString());
    // An invalid date, or one up to the year 1900, counts as no due date and leaves the text out.
    if (v.isValid() && v.year() > 1900)
      vencimento = QStringLiteral("Vencimento: ") + v.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r\n");
  }
  QString t = rps::IntercalarStringsComSeparador(
      {vencimento, rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixOBSERVNOTA, "ixOBSERVNOTA").asString(),
       FCtx.FParObservacao},
      QStringLiteral("\r\n"));
  // Each line break becomes the four visible characters \s\n. This is done before the cut so that
  // the limit of 256 counts the longer form: "A", a break and "B" take 4 characters before and 6
  // after.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\\s\\n"));
  t = t.left(256);
  return Nutil::LimparString(t);
}

namespace {

// Accents are cleaned first and the cut comes second, so the limit applies to the text that is
// really written.
QString Cortar(const QString& texto, int n) { return Nutil::LimparAcentuacao(texto).left(n); }
QString Montante(const Decimal& v) { return rps::IntFormatFloat(v, 2); }
// Drops the zeros that say nothing after the point: "2.500" becomes "2.5" and "3.00" becomes "3".
// Text without a point is left alone, otherwise "10" would turn into "1".
QString Quantidade(const Decimal& q) {
  QString t = q.toString();
  if (t.contains(u'.')) {
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
  }
  return t;
}

// The note's tax values shared over its lines by their value, the rounding
// rest on the last, so that the lines add up to the note.
void RepartirTributos(rps::TnItemDiscriminacaoArray& linhas, const Dataset* nota, const rps::ContextoRps& c) {
  // With no line there is no last one to take the rest.
  if (linhas.isEmpty()) return;
  Decimal soma;
  // The weight of a line is its discounted unit price times its quantity, the same product used
  // for its share below.
  for (const auto& l : linhas) soma += l.ValorUnitarioDescontado * l.Quantidade;
  const auto dec = [&](int ix, const char* cache) { return rps::Campo(nota, ix, cache).asDecimal(); };
  // One tax of the note, with its amount and rate and pointers to the three line fields it fills.
  // The pointers let a single loop serve every tax in the table; another tax needs only another
  // row.
  struct Tributo {
    Decimal valor, aliquota;
    Decimal rps::TnItemDiscriminacao::*base, rps::TnItemDiscriminacao::*aliq, rps::TnItemDiscriminacao::*campo;
  };
  const QList<Tributo> tributos = {
      {dec(c.ixServicoNotaVALORPIS, "ixServicoNotaVALORPIS"), dec(c.ixServicoNotaALIQPIS, "ixServicoNotaALIQPIS"),
       &rps::TnItemDiscriminacao::BasePis, &rps::TnItemDiscriminacao::AliqPis, &rps::TnItemDiscriminacao::ValorPis},
      {dec(c.ixServicoNotaVALORCOFINS, "ixServicoNotaVALORCOFINS"),
       dec(c.ixServicoNotaALIQCOFINS, "ixServicoNotaALIQCOFINS"), &rps::TnItemDiscriminacao::BaseCofins,
       &rps::TnItemDiscriminacao::AliqCofins, &rps::TnItemDiscriminacao::ValorCofins},
      {dec(c.ixServicoNotaVALORIRRF, "ixServicoNotaVALORIRRF"), dec(c.ixServicoNotaALIQIRRF, "ixServicoNotaALIQIRRF"),
       &rps::TnItemDiscriminacao::BaseIr, &rps::TnItemDiscriminacao::AliqIr, &rps::TnItemDiscriminacao::ValorIr},
      {dec(c.ixServicoNotaVALORINSS, "ixServicoNotaVALORINSS"), dec(c.ixServicoNotaALIQINSS, "ixServicoNotaALIQINSS"),
       &rps::TnItemDiscriminacao::BaseInss, &rps::TnItemDiscriminacao::AliqInss, &rps::TnItemDiscriminacao::ValorInss},
      {dec(c.ixServicoNotaVALORCSLL, "ixServicoNotaVALORCSLL"), dec(c.ixServicoNotaALIQCSLL, "ixServicoNotaALIQCSLL"),
       &rps::TnItemDiscriminacao::BaseCsll, &rps::TnItemDiscriminacao::AliqCsll, &rps::TnItemDiscriminacao::ValorCsll},
      {dec(c.ixServicoNotaVALORISS, "ixServicoNotaVALORISS"), dec(c.ixALIQISSNOTA, "ixALIQISSNOTA"),
       &rps::TnItemDiscriminacao::BaseIss, &rps::TnItemDiscriminacao::AliqIss, &rps::TnItemDiscriminacao::ValorIss},
      {dec(c.ixServicoNotaVALORISSRETIDO, "ixServicoNotaVALORISSRETIDO"),
       dec(c.ixALIQISSRETIDONOTA, "ixALIQISSRETIDONOTA"), &rps::TnItemDiscriminacao::BaseIssRetido,
       &rps::TnItemDiscriminacao::AliqIssRetido, &rps::TnItemDiscriminacao::ValorIssRetido},
  };
  for (const Tributo& t : tributos) {
    // A tax of zero or less is not shared, and the lines keep the values they came with.
    if (t.valor <= Decimal()) continue;
    Decimal distribuido;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
      auto& l = linhas[i];
      const Decimal servico = l.ValorUnitarioDescontado * l.Quantidade;
      // Each line but the last gets its rounded part, and the last gets what is left. A tax of
      // 10.00 over three lines of 100.00 gives 3.33, 3.33 and 3.34. If the lines add up to zero,
      // the division is skipped and the last line carries the whole tax.
      const Decimal parte =
          i + 1 == linhas.size()
              ? t.valor - distribuido
              : (soma.isZero() ? Decimal()
                               : Nutil::RoundValor((t.valor * servico).divide(soma, 6, Rounding::HalfAwayFromZero), 2));
      // Adds up the rounded parts, not the exact ones; that is what lets the last line absorb the
      // difference.
      distribuido += parte;
      l.*t.campo = parte;
      l.*t.aliq = t.aliquota;
      // A base the line already has is kept. Only a zero base is filled with the line's value.
      if ((l.*t.base).isZero()) l.*t.base = Nutil::RoundValor(servico, 2);
    }
  }
}

}  // namespace

// Writes one note in the order of its elements: identification, provider, customer, services with
// totals, and the closing information. Each helper adds to FNodeInfRps, so that node is made first
// and the calls cannot change places without changing the output.
void TZuliDPGerarArqRPSRS0096::GerarRPS() {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const auto campo = [&](int ix, const char* cache) { return rps::Campo(nota, ix, cache).asString(); };
  // Looked up once and used twice, in each service line and in infAdicLT, so both show the same
  // municipality.
  const QString localTributacao = rps::PegarCodigoMunicRaisLocalTrib(FCtx, true);
  FNodeInfRps = FNodeLoteRps.AddChild(QStringLiteral("NFS-e")).AddChild(QStringLiteral("infNFSe"));
  FNodeInfRps.SetAttribute(QStringLiteral("versao"), QStringLiteral("1.1"));

  const qint64 numero = rps::Campo(nota, FCtx.ixNUMERONS, "ixNUMERONS").asInteger();
  // Drawn once per note and kept: the same code goes into cNFS-e and into the end of the access
  // key. A second draw would make them disagree.
  const QString codigo = zuli::nfse::provedores::CodigoNFSeRS0096();
  const QString cnpj = rps::PegarInscrFederalEscrit(FCtx);
  XmlNode id = FNodeInfRps.AddChild(QStringLiteral("Id"));
  id.AddChild(QStringLiteral("cNFS-e"), codigo);
  id.AddChild(QStringLiteral("mod"), QStringLiteral("98"));
  id.AddChild(QStringLiteral("serie"), FCtx.FParSerieNF);
  id.AddChild(QStringLiteral("nNFS-e"), QString::number(numero));
  id.AddChild(QStringLiteral("dEmi"), PegarDataEmissao());
  // The hour is that of generation, while the date above is the note's own.
  id.AddChild(QStringLiteral("hEmi"), Clock::current().now().toString(QStringLiteral("HH:mm")));
  id.AddChild(QStringLiteral("tpNF"), QStringLiteral("1"));
  const QString chave = zuli::nfse::provedores::ChaveAcessoRS0096(
      campo(FCtx.ixServicoNotaCODIGOIBGEESTADO, "ixServicoNotaCODIGOIBGEESTADO"), cnpj, FCtx.FParSerieNF, numero,
      codigo);
  // Held in memory only. It reaches the database in GravarLoteRPSProtocolo, so a refused batch
  // leaves no key behind.
  FChaves.append({numero, chave});
  id.AddChild(QStringLiteral("refNF"), chave);
  id.AddChild(QStringLiteral("tpImp"), QStringLiteral("1"));
  id.AddChild(QStringLiteral("tpEmis"), QStringLiteral("N"));
  id.AddChild(QStringLiteral("canhoto"), QStringLiteral("1"));
  // 2 in the test environment, 1 in production.
  id.AddChild(QStringLiteral("ambienteEmi"), EhAmbienteHomologacao() ? QStringLiteral("2") : QStringLiteral("1"));
  id.AddChild(QStringLiteral("formaEmi"), QStringLiteral("2"));
  id.AddChild(QStringLiteral("empreitadaGlobal"), QStringLiteral("2"));

  AdicionarPrestador(cnpj);
  AdicionarTomador();
  AdicionarServicos(localTributacao);
  FNodeInfRps.AddChild(QStringLiteral("infAdicLT"), localTributacao);
  FNodeInfRps.AddChild(QStringLiteral("infAdicES"), QStringLiteral("N"));
  FNodeInfRps.AddChild(QStringLiteral("infAdic"), InfAdic());
}

void TZuliDPGerarArqRPSRS0096::AdicionarPrestador(const QString& cnpj) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const auto campo = [&](int ix, const char* cache) { return rps::Campo(nota, ix, cache).asString(); };
  const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
  XmlNode prest = FNodeInfRps.AddChild(QStringLiteral("prest"));
  prest.AddChild(QStringLiteral("CNPJ"), cnpj);
  prest.AddChild(QStringLiteral("xNome"), Cortar(rps::PegarRazaoSocialEscrit(FCtx), 150));
  prest.AddChild(QStringLiteral("IM"), PegarInscrMunicEscrit());
  prest.AddChild(QStringLiteral("xEmail"), Cortar(rps::PegarEmailPrestadorUnico(FCtx), 50));
  XmlNode end = prest.AddChild(QStringLiteral("end"));
  // Street type and name are joined before the cut, so the 100 characters count for both together.
  end.AddChild(QStringLiteral("xLgr"), Cortar(campo(FCtx.ixDESCRTIPOLOGRAD, "ixDESCRTIPOLOGRAD") + u' ' +
                                                  campo(FCtx.ixENDERECOESTAB, "ixENDERECOESTAB"),
                                              100));
  end.AddChild(QStringLiteral("nro"), campo(FCtx.ixNUMENDERESTAB, "ixNUMENDERESTAB"));
  end.AddChild(QStringLiteral("xCpl"), Cortar(campo(FCtx.ixCOMPLENDERESTAB, "ixCOMPLENDERESTAB"), 100));
  end.AddChild(QStringLiteral("xBairro"), Cortar(campo(FCtx.ixBAIRROENDERESTAB, "ixBAIRROENDERESTAB"), 100));
  // The layout's municipality codes are IBGE's seven digits; the register's
  // RAIS column serves only where it holds them.
  end.AddChild(QStringLiteral("cMun"), rps::PegarCodigoIbgeEscritorio(FCtx, "prest/end/cMun"));
  end.AddChild(QStringLiteral("xMun"), QStringLiteral("Caxias do Sul"));
  end.AddChild(QStringLiteral("UF"), QStringLiteral("RS"));
  end.AddChild(QStringLiteral("CEP"), rps::PegarCEPPrestador(FCtx));
  end.AddChild(QStringLiteral("cPais"), QStringLiteral("01058"));
  end.AddChild(QStringLiteral("xPais"), QStringLiteral("Brasil"));
  // Area code and number are joined and read as one number: "54" and "32101234" give 5432101234.
  // The default of -1 stands for no usable number and leads to an empty element.
  const qint64 fone =
      Nutil::LimparStrToInteger(campo(FCtx.ixServicoNotaDDDFONEESTAB, "ixServicoNotaDDDFONEESTAB") +
                                    campo(FCtx.ixServicoNotaNUMEROFONEESTAB, "ixServicoNotaNUMEROFONEESTAB"),
                                -1);
  prest.AddChild(QStringLiteral("fone"), fone < 0 ? QString() : QString::number(fone).left(14));
  const QString regime =
      rps::Campo(complem, FCtx.ixComplemREGIMEESPECIALTRIBUTACAO, "ixComplemREGIMEESPECIALTRIBUTACAO").asString();
  // A regime of blanks alone counts as missing.
  if (regime.trimmed().isEmpty()) RelatarProblemaGeracaoRPS(Vdconsts::text("ZuliSRS0096SemRegime"), true);
  prest.AddChild(QStringLiteral("regimeTrib"), regime);
}

void TZuliDPGerarArqRPSRS0096::AdicionarTomador() {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const auto campo = [&](int ix, const char* cache) { return rps::Campo(nota, ix, cache).asString(); };
  XmlNode tom = FNodeInfRps.AddChild(QStringLiteral("TomS"));
  // The type of registration picks the element's name as well: 2 gives CNPJ, any other value gives
  // CPF.
  tom.AddChild(rps::Campo(nota, FCtx.ixTIPOINSCR, "ixTIPOINSCR").asInteger() == 2 ? QStringLiteral("CNPJ")
                                                                                  : QStringLiteral("CPF"),
               rps::PegarInscrFederalTomador(FCtx));
  tom.AddChild(QStringLiteral("xNome"), Cortar(PegarRazaoSocialTomador(), 100));
  XmlNode ender = tom.AddChild(QStringLiteral("ender"));
  ender.AddChild(QStringLiteral("xLgr"), Cortar(PegarEnderTomador(100), 100));
  ender.AddChild(QStringLiteral("nro"), campo(FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE"));
  ender.AddChild(QStringLiteral("xCpl"), Cortar(campo(FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE"), 100));
  ender.AddChild(QStringLiteral("xBairro"), Cortar(campo(FCtx.ixBAIRROENDERCLIENTE, "ixBAIRROENDERCLIENTE"), 100));
  ender.AddChild(QStringLiteral("cMun"), rps::PegarCodigoIbgeTomador(FCtx, "TomS/ender/cMun"));
  ender.AddChild(QStringLiteral("xMun"), Cortar(campo(FCtx.ixNOMEMUNIC, "ixNOMEMUNIC"), 60));
  ender.AddChild(QStringLiteral("UF"), campo(FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").trimmed());
  ender.AddChild(QStringLiteral("CEP"),
                 Nutil::LimparStrToAlphaNumeric(campo(FCtx.ixCEPENDERCLIENTE, "ixCEPENDERCLIENTE")));
  ender.AddChild(QStringLiteral("cPais"), campo(FCtx.ixCODIGOPAIS, "ixCODIGOPAIS"));
  const QString pais = campo(FCtx.ixServicoNotaNOMEPAISCLIENTE, "ixServicoNotaNOMEPAISCLIENTE").trimmed();
  // A blank country name is written as Brasil.
  ender.AddChild(QStringLiteral("xPais"), pais.isEmpty() ? QStringLiteral("Brasil") : pais);
  tom.AddChild(QStringLiteral("xEmail"), rps::PegarEmailTomadorUnico(FCtx));
}

// Writes one "det" per line of the note, then the totals, which are summed from those same lines
// and not read from the note.
void TZuliDPGerarArqRPSRS0096::AdicionarServicos(const QString& localTributacao) {
  const Dataset* nota = FCtx.curCFGESCRITORIO.get();
  const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
  const QString cLCServ = rps::PegarCodigoMunicipalNumeric(FCtx);
  const QString cServ = rps::PegarCodigoTributacaoMunicipio(FCtx, true);
  rps::TnItemDiscriminacaoArray linhas = GerarItensDiscriminacao();
  // Changes the lines in place, so it has to come before the loop that reads their taxes.
  RepartirTributos(linhas, nota, FCtx);
  // Only "0" gives 2; any other value, an empty one included, gives 1.
  const QString verifRes =
      rps::Campo(complem, FCtx.ixComplemESTADOTRIBBRASIL, "ixComplemESTADOTRIBBRASIL").asString().trimmed() ==
              QLatin1String("0")
          ? QStringLiteral("2")
          : QStringLiteral("1");
  Decimal servicos, descontos, baseIss, iss, inss, ir, cofins, csll, pis;
  int n = 0;
  for (const rps::TnItemDiscriminacao& l : linhas) {
    XmlNode det = FNodeInfRps.AddChild(QStringLiteral("det"));
    det.AddChild(QStringLiteral("nItem"), QString::number(++n));
    XmlNode s = det.AddChild(QStringLiteral("serv"));
    // Uses the discounted unit price, while vUnit below shows the full one. With a price of
    // 100.00, discounted to 90.00, and a quantity of 2, vUnit is 100.00 and vServ is 180.00.
    const Decimal vServ = l.ValorUnitarioDescontado * l.Quantidade;
    // The order of this list is the order of the elements in the output. The names are literals,
    // and each amount is already text with two decimals.
    const QList<QPair<const char*, QString>> valores = {
        {"cServ", cServ},
        {"cLCServ", cLCServ},
        {"xServ", Cortar(l.Descricao, 256)},
        {"localTributacao", localTributacao},
        {"localVerifResServ", verifRes},
        {"uTrib", QStringLiteral("UN")},
        {"qTrib", Quantidade(l.Quantidade)},
        {"vUnit", Montante(l.ValorUnitario)},
        {"vServ", Montante(vServ)},
        {"vDesc", Montante(l.DescontoIncondicionado)},
        {"vBCISS", Montante(l.BaseIss)},
        {"pISS", Montante(l.AliqIss)},
        {"vISS", Montante(l.ValorIss)},
        {"vBCINSS", Montante(l.BaseInss)},
        {"pRetINSS", Montante(l.AliqInss)},
        {"vRetINSS", Montante(l.ValorInss)},
        {"vRed", Montante(Decimal())},
        {"vBCRetIR", Montante(l.BaseIr)},
        {"pRetIR", Montante(l.AliqIr)},
        {"vRetIR", Montante(l.ValorIr)},
        {"vBCCOFINS", Montante(l.BaseCofins)},
        {"pRetCOFINS", Montante(l.AliqCofins)},
        {"vRetCOFINS", Montante(l.ValorCofins)},
        {"vBCCSLL", Montante(l.BaseCsll)},
        {"pRetCSLL", Montante(l.AliqCsll)},
        {"vRetCSLL", Montante(l.ValorCsll)},
        {"vBCPISPASEP", Montante(l.BasePis)},
        {"pRetPISPASEP", Montante(l.AliqPis)},
        {"vRetPISPASEP", Montante(l.ValorPis)},
    };
    for (const auto& [nome, valor] : valores) s.AddChild(QLatin1String(nome), valor);
    // The totals add up the values before they are formatted.
    servicos += vServ;
    descontos += l.DescontoIncondicionado;
    baseIss += l.BaseIss;
    iss += l.ValorIss;
    inss += l.ValorInss;
    ir += l.ValorIr;
    cofins += l.ValorCofins;
    csll += l.ValorCsll;
    pis += l.ValorPis;
    // The group for withheld ISS appears only on lines that carry such an amount. It belongs to
    // "det", next to "serv", not inside it.
    if (l.ValorIssRetido > Decimal()) {
      XmlNode st = det.AddChild(QStringLiteral("ISSST"));
      st.AddChild(QStringLiteral("vBCST"), Montante(l.BaseIssRetido));
      st.AddChild(QStringLiteral("pISSST"), Montante(l.AliqIssRetido));
      st.AddChild(QStringLiteral("vISSST"), Montante(l.ValorIssRetido));
    }
  }
  XmlNode total = FNodeInfRps.AddChild(QStringLiteral("total"));
  total.AddChild(QStringLiteral("vServ"), Montante(servicos));
  total.AddChild(QStringLiteral("vRedBCCivil"), Montante(Decimal()));
  total.AddChild(QStringLiteral("vDesc"), Montante(descontos));
  total.AddChild(QStringLiteral("vtNF"), Montante(servicos));
  // The discount is not taken off again because vServ already comes after it, and neither ISS
  // amount enters. Services of 1000.00 with PIS 6.50, COFINS 30.00, CSLL 10.00 and IR 15.00 give
  // 938.50.
  total.AddChild(QStringLiteral("vtLiq"), Montante(servicos - (pis + cofins + csll + inss + ir)));
  XmlNode ret = total.AddChild(QStringLiteral("Ret"));
  ret.AddChild(QStringLiteral("vRetIR"), Montante(ir));
  ret.AddChild(QStringLiteral("vRetPISPASEP"), Montante(pis));
  ret.AddChild(QStringLiteral("vRetCOFINS"), Montante(cofins));
  ret.AddChild(QStringLiteral("vRetCSLL"), Montante(csll));
  ret.AddChild(QStringLiteral("vRetINSS"), Montante(inss));
  XmlNode totIss = total.AddChild(QStringLiteral("ISS"));
  totIss.AddChild(QStringLiteral("vBCISS"), Montante(baseIss));
  totIss.AddChild(QStringLiteral("vISS"), Montante(iss));
}

// Runs when the program loads and makes the class known under its name.
static const ClassRegistrar registro(zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSRS0096",
                                                                     fabrica<TZuliDPGerarArqRPSRS0096>));

#include "ZuliDPGerarArqRPSRS0096.moc"
