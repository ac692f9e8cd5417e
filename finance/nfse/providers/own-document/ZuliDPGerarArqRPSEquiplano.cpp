// Equiplano: the batch file for upload, its root alone prefixed "es"; the
// provider's two namespace URIs come from the office's NFS-e configuration.
#include <libxml/tree.h>
#include <platform/decimal.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/xml.h>

#include "ZuliDPGerarArqRPSAbrasf.h"
#include "ZuliOwnLayoutC.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::nfse::provedores {

// The entity number and the rate the municipality expects, by its code.
struct EntidadeEquiplano {
  // Written as idEntidade in the provider element.
  int id;
  // Tells CriarTagsServico how to write vlAliquota: Percentual gives the rate with two decimals,
  // such as 3.00, Fracao takes the text of PegarAliquotaStr, and Nenhuma leaves it empty.
  enum class Aliquota { Percentual, Fracao, Nenhuma } aliquota;
};
// One table serves both the entity number and the rate format, so a new municipality needs a
// single case here.
EntidadeEquiplano EntidadeDoMunicipio(qint64 codigoRais) {
  switch (codigoRais) {
    case 4108403:
      return {35, EntidadeEquiplano::Aliquota::Percentual};
    case 4116059:
      return {12, EntidadeEquiplano::Aliquota::Fracao};
    case 4120358:
      return {47, EntidadeEquiplano::Aliquota::Percentual};
    default:
      // An unlisted code does not raise an error: it gives entity 0 and no rate, which show up in
      // the batch as idEntidade 0 and an empty vlAliquota.
      return {0, EntidadeEquiplano::Aliquota::Nenhuma};
  }
}

// A withheld-tax rate as the fraction it stands for, with the decimals it
// needs (at least two: 3 % is 00000.03, 4,65 % is 00000.0465).
QString AliquotaRetencaoEquiplano(const Decimal& percentual) {
  // Four decimals keep a rate such as 0,65 % exact, as 0.0065. A finer one is rounded: 1,255 % is
  // 0.01255 and becomes 0.0126.
  QString fracao = percentual.divide(Decimal(100), 4, Rounding::HalfAwayFromZero).toString();
  // The loops below measure the text after the point, so a whole number first gets one. They then
  // fill up to two decimals or drop the zeros beyond two: 0.0300 becomes 0.03, and 0.0465 stays.
  if (!fracao.contains(u'.')) fracao += QStringLiteral(".00");
  while (fracao.section(u'.', 1).size() < 2) fracao += u'0';
  while (fracao.section(u'.', 1).size() > 2 && fracao.endsWith(u'0')) fracao.chop(1);
  // The sign is taken off before the padding and put back afterwards; otherwise the zeros would
  // land in front of it. Minus 3 % becomes -00000.03.
  const bool negativo = fracao.startsWith(u'-');
  if (negativo) fracao.remove(0, 1);
  // Pads the whole part to five digits; a longer one would be kept, not cut.
  const QString inteira = fracao.section(u'.', 0, 0).rightJustified(5, u'0');
  return (negativo ? QStringLiteral("-") : QString()) + inteira + u'.' + fracao.section(u'.', 1);
}

// A municipal code split at its point: item and sub-item, else 1 and 1.
QPair<QString, QString> ItemSubItemEquiplano(const QString& codigo) {
  // "14.01" gives "14" and "01", kept as text so that the leading zero survives. "1401" has one
  // part and "1.2.3" has three, so both take the fallback.
  const QStringList partes = codigo.split(u'.');
  if (partes.size() == 2) return {partes[0], partes[1]};
  return {QStringLiteral("1"), QStringLiteral("1")};
}

}  // namespace zuli::nfse::provedores

// Builds the batch in memory and writes it to a file, without sending it. GerarLote lays out the
// root, the batch header and the provider, then GerarRPS adds one rps element per note through
// FNodeInfRps. GravarLoteEmArquivo adds the namespaces last, just before the text is written.
class TZuliDPGerarArqRPSEquiplano : public TZuliDPGerarArqRPSAbrasf {
  Q_OBJECT
 public:
  void InicializarVariaveis() override {
    TZuliDPGerarArqRPSAbrasf::InicializarVariaveis();
    // Set after the inherited initialisation, so that nothing done there can overwrite it.
    FNaoLimparNoVazio = true;
  }
  QString PegarArquivoSchema() override { return {}; }
  void CriarTagRaiz() override;
  void CriarTagsInicio() override;
  void CriarTagsPrestador() override;
  void CriarTagsLoteRps() override;
  void CriarTagsTomador() override;
  void CriarTagsServico() override;
  void GerarRPS() override;
  void GerarLote() override;
  void GravarLoteEmArquivo() override;

 private:
  void CriarTagsTotaisRetencoes();
  // Total of the current note: CriarTagsServico computes it and CriarTagsTotaisRetencoes reuses
  // it, so the order of the two calls matters.
  Decimal FValorTotalNota;
  // Read in CriarTagRaiz and used only in GravarLoteEmArquivo.
  QString FNamespace, FNamespaceSchema;
};

void TZuliDPGerarArqRPSEquiplano::CriarTagRaiz() {
  // Asked before anything is built: a missing one is refused by its key.
  FNamespace = zuli::nfse::provedores::NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceServico"));
  FNamespaceSchema =
      zuli::nfse::provedores::NamespaceDaInstalacao(FCtx.FParCodigoEscrit, QStringLiteral("NamespaceSchema"));
  // The root is put in its namespace when written; the children stay in none.
  XmlNode raiz = FXmlDocument->CriarDocumento(QStringLiteral("enviarLoteRpsEnvio"));
  // The batch header, the provider and the list of notes all hang on this node, so it must exist
  // before the other builders run.
  FNodeLoteRps = raiz.AddChild(QStringLiteral("lote"));
}

void TZuliDPGerarArqRPSEquiplano::CriarTagsInicio() {
  FNodeLoteRps.AddChild(QStringLiteral("nrLote"), QString::number(FCtx.FParLote));
  // A placeholder that keeps the element in its position; GerarLote replaces the zero once the
  // notes have been written.
  FNodeLoteRps.AddChild(QStringLiteral("qtRps"), QStringLiteral("0"));
  FNodeLoteRps.AddChild(QStringLiteral("nrVersaoXml"), QStringLiteral("1"));
}

void TZuliDPGerarArqRPSEquiplano::CriarTagsPrestador() {
  // Both cursors go to their first row, because the provider's data is read from the current rows.
  FCtx.curCFGESCRITORIO->first();
  FCtx.curSERVICONOTACOMPLEM->first();
  XmlNode p = FNodeLoteRps.AddChild(QStringLiteral("prestador"));
  p.AddChild(QStringLiteral("nrCnpj"), rps::PegarInscrFederalEscrit(FCtx));
  // Leading zeros are dropped by the loop below: "00123" becomes "123". A number made only of
  // zeros ends up empty.
  QString inscricao = PegarInscrMunicEscrit();
  while (inscricao.startsWith(u'0')) inscricao.remove(0, 1);
  p.AddChild(QStringLiteral("nrInscricaoMunicipal"), inscricao);
  const Dataset* complem = FCtx.curSERVICONOTACOMPLEM.get();
  // The end of the data is tested first, so the field is not read when there is no row. Only a
  // stored "1" gives "1"; a missing row or another value gives "2".
  p.AddChild(
      QStringLiteral("isOptanteSimplesNacional"),
      complem->eof() || rps::Campo(complem, FCtx.ixComplemOPTANTESIMPLESNACIONAL, "ixComplemOPTANTESIMPLESNACIONAL")
                                .asString()
                                .trimmed() != QLatin1String("1")
          ? QStringLiteral("2")
          : QStringLiteral("1"));
  p.AddChild(QStringLiteral("idEntidade"),
             QString::number(
                 zuli::nfse::provedores::EntidadeDoMunicipio(
                     rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixCODIGORAISESCRIT, "ixCODIGORAISESCRIT").asInteger())
                     .id));
}

void TZuliDPGerarArqRPSEquiplano::CriarTagsLoteRps() {
  const Dataset* notas = FCtx.curCFGESCRITORIO.get();
  // The list is fetched by name so that the notes share it, while each note adds its own rps.
  // FNodeInfRps then stands for the current note, and the other builders write into it until the
  // next note replaces it.
  FNodeInfRps = FNodeLoteRps.ChildNodes(QStringLiteral("listaRps")).AddChild(QStringLiteral("rps"));
  const QString numero = rps::Campo(notas, FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed();
  FNodeInfRps.AddChild(QStringLiteral("nrRps"), numero);
  // The note's number serves for both elements.
  FNodeInfRps.AddChild(QStringLiteral("nrEmissorRps"), numero);
  FNodeInfRps.AddChild(QStringLiteral("dtEmissaoRps"), PegarDataEmissao());
  // Operation "0" becomes status 1, and everything else becomes 2.
  FNodeInfRps.AddChild(QStringLiteral("stRps"),
                       rps::Campo(notas, FCtx.ixOPERACAO, "ixOPERACAO").asString().trimmed() == QLatin1String("0")
                           ? QStringLiteral("1")
                           : QStringLiteral("2"));
  FNodeInfRps.AddChild(
      QStringLiteral("tpTributacao"),
      rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO")
          .asString());
  // The items go back to their first row before the withholding check, so it does not depend on
  // where the previous step left the cursor.
  FCtx.curSERVICONOTAITEM->first();
  FNodeInfRps.AddChild(QStringLiteral("isIssRetido"), TemIssRetido() ? QStringLiteral("1") : QStringLiteral("2"));
}

void TZuliDPGerarArqRPSEquiplano::CriarTagsTomador() {
  const Dataset* notas = FCtx.curCFGESCRITORIO.get();
  XmlNode t = FNodeInfRps.AddChild(QStringLiteral("tomador"));
  XmlNode doc = t.AddChild(QStringLiteral("documento"));
  doc.AddChild(QStringLiteral("nrDocumento"), rps::PegarInscrFederalTomador(FCtx));
  doc.AddChild(QStringLiteral("tpDocumento"), rps::Campo(notas, FCtx.ixTIPOINSCR, "ixTIPOINSCR").asString());
  t.AddChild(QStringLiteral("nmTomador"), PegarRazaoSocialTomador());
  const QString email = PegarEmailTomador();
  // The e-mail, like the telephone below, is left out when empty instead of being written as an
  // empty element.
  if (!email.isEmpty()) t.AddChild(QStringLiteral("dsEmail"), email);
  t.AddChild(QStringLiteral("nrInscricaoEstadual"), QStringLiteral("0"));
  t.AddChild(QStringLiteral("nrInscricaoMunicipal"), QStringLiteral("0"));
  // Address, complement and district are each held to 40 characters.
  t.AddChild(QStringLiteral("dsEndereco"), PegarEnderTomador(40));
  t.AddChild(QStringLiteral("nrEndereco"), rps::Campo(notas, FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE").asString());
  t.AddChild(QStringLiteral("dsComplemento"),
             rps::Campo(notas, FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString().left(40));
  t.AddChild(QStringLiteral("nmBairro"), PegarBairroTomador(40));
  t.AddChild(QStringLiteral("nrCidadeIbge"), rps::Campo(notas, FCtx.ixCODIGOMUNICRAIS, "ixCODIGOMUNICRAIS").asString());
  t.AddChild(QStringLiteral("nmUf"), rps::Campo(notas, FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString().trimmed());
  t.AddChild(QStringLiteral("nmPais"), QStringLiteral("Brasil"));
  t.AddChild(QStringLiteral("nrCep"), rps::PegarCEPTomador(FCtx));
  const QString telefone = PegarTelefoneCliente().trimmed();
  if (!telefone.isEmpty()) t.AddChild(QStringLiteral("nrTelefone"), telefone);
}

void TZuliDPGerarArqRPSEquiplano::CriarTagsServico() {
  using zuli::nfse::provedores::EntidadeEquiplano;
  // Computed first because the service value, the tax base and later the totals of the note all
  // use it.
  FValorTotalNota = rps::CalcularValorTotalNota(FCtx);
  const auto [item, subItem] = zuli::nfse::provedores::ItemSubItemEquiplano(PegarCodigoMunicipalValidar());
  XmlNode s = FNodeInfRps.AddChild(QStringLiteral("listaServicos")).AddChild(QStringLiteral("servico"));
  s.AddChild(QStringLiteral("nrServicoItem"), item);
  s.AddChild(QStringLiteral("nrServicoSubItem"), subItem);
  s.AddChild(QStringLiteral("vlServico"), rps::IntFormatFloat(FValorTotalNota, 2));
  // Looked up again from the office's code, as in CriarTagsPrestador, so the rate format and the
  // entity number come from the same row of the table.
  const auto entidade = zuli::nfse::provedores::EntidadeDoMunicipio(
      rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixCODIGORAISESCRIT, "ixCODIGORAISESCRIT").asInteger());
  QString aliquota;
  if (entidade.aliquota == EntidadeEquiplano::Aliquota::Percentual)
    aliquota = rps::IntFormatFloat(rps::PegarAliquota(FCtx), 2);
  else if (entidade.aliquota == EntidadeEquiplano::Aliquota::Fracao)
    aliquota = PegarAliquotaStr();
  // Written in every case, with an empty value when the table gives no rate format.
  s.AddChild(QStringLiteral("vlAliquota"), aliquota);
  s.AddChild(QStringLiteral("vlBaseCalculo"), rps::IntFormatFloat(FValorTotalNota, 2));
  s.AddChild(QStringLiteral("vlIssServico"), PegarValorIssStr());
  s.AddChild(QStringLiteral("dsDiscriminacaoServico"), PegarDiscriminacao());
}

void TZuliDPGerarArqRPSEquiplano::CriarTagsTotaisRetencoes() {
  const auto dec = [this](int ix, const char* cache) {
    Dataset* itens = FCtx.curSERVICONOTAITEM.get();
    // A cursor left past the last item has no row to read, so it steps back to the last one. An
    // empty set is left alone, as it has no row to return to.
    if (itens->eof() && !itens->isEmpty()) itens->last();
    return rps::Campo(itens, ix, cache).asDecimal();
  };
  const Decimal issRetido = dec(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO");
  // Net value of the note. A total of 1000.00 with PIS 6.50, COFINS 30.00, INSS 0, IRRF 15.00 and
  // CSLL 10.00 leaves 938.50; withheld ISS of 20.00 then brings it to 918.50.
  Decimal liquido = FValorTotalNota - dec(FCtx.ixVALORPIS, "ixVALORPIS") - dec(FCtx.ixVALORCOFINS, "ixVALORCOFINS") -
                    dec(FCtx.ixVALORINSS, "ixVALORINSS") - dec(FCtx.ixVALORIRRF, "ixVALORIRRF") -
                    dec(FCtx.ixVALORCSLL, "ixVALORCSLL");
  // Only a positive amount is taken off, so a negative one cannot raise the net value.
  if (issRetido > Decimal()) liquido -= issRetido;
  FNodeInfRps.AddChild(QStringLiteral("vlTotalRps"), rps::IntFormatFloat(FValorTotalNota, 2));
  FNodeInfRps.AddChild(QStringLiteral("vlLiquidoRps"), rps::IntFormatFloat(liquido, 2));
  XmlNode r = FNodeInfRps.AddChild(QStringLiteral("retencoes"));
  r.AddChild(QStringLiteral("vlCofins"), Valor(FCtx.ixVALORCOFINS, "ixVALORCOFINS"));
  r.AddChild(QStringLiteral("vlCsll"), Valor(FCtx.ixVALORCSLL, "ixVALORCSLL"));
  r.AddChild(QStringLiteral("vlInss"), Valor(FCtx.ixVALORINSS, "ixVALORINSS"));
  r.AddChild(QStringLiteral("vlIrrf"), Valor(FCtx.ixVALORIRRF, "ixVALORIRRF"));
  r.AddChild(QStringLiteral("vlPis"), Valor(FCtx.ixVALORPIS, "ixVALORPIS"));
  r.AddChild(QStringLiteral("vlIss"), Valor(FCtx.ixVALORISSRETIDO, "ixVALORISSRETIDO"));
  using zuli::nfse::provedores::AliquotaRetencaoEquiplano;
  // The rates are stored as percentages and sent as fractions: a COFINS rate of 3 is written as
  // 00000.03.
  r.AddChild(QStringLiteral("vlAliquotaCofins"),
             AliquotaRetencaoEquiplano(dec(FCtx.ixItemAliqCofins, "ixItemAliqCofins")));
  r.AddChild(QStringLiteral("vlAliquotaCsll"), AliquotaRetencaoEquiplano(dec(FCtx.ixItemAliqCsll, "ixItemAliqCsll")));
  r.AddChild(QStringLiteral("vlAliquotaInss"), AliquotaRetencaoEquiplano(dec(FCtx.ixItemAliqInss, "ixItemAliqInss")));
  r.AddChild(QStringLiteral("vlAliquotaIrrf"), AliquotaRetencaoEquiplano(dec(FCtx.ixItemAliqIrrf, "ixItemAliqIrrf")));
  r.AddChild(QStringLiteral("vlAliquotaPis"), AliquotaRetencaoEquiplano(dec(FCtx.ixItemAliqPis, "ixItemAliqPis")));
}

void TZuliDPGerarArqRPSEquiplano::GerarRPS() {
  // Must run first: it creates the rps element that the next three steps fill. The order of the
  // calls is also the order of the elements in the note.
  CriarTagsLoteRps();
  CriarTagsTomador();
  CriarTagsServico();
  CriarTagsTotaisRetencoes();
}

void TZuliDPGerarArqRPSEquiplano::GerarLote() {
  CriarDocumentoXml();
  CriarTagRaiz();
  CriarTagsInicio();
  CriarTagsPrestador();
  // Comes after the header and the provider, so the list of notes follows them inside lote.
  PodeIncluirRpsNoLote();
  // The notes written, not those the range loaded.
  FNodeLoteRps.ChildNodes(QStringLiteral("qtRps")).SetText(QString::number(FQtdeRPSGerados));
}

void TZuliDPGerarArqRPSEquiplano::GravarLoteEmArquivo() {
  XmlNode raiz = FXmlDocument->DocumentElement();
  // The namespace work is done on the libxml2 node itself, so it changes the same document that is
  // written out below.
  _xmlNode* no = raiz.raw();
  // The UTF-8 copies are named variables so that their bytes stay alive during the calls below.
  // The schema location is a pair: the namespace, a space, then the file name.
  const QByteArray uri = FNamespace.toUtf8(), xsi = zuli::nfse::provedores::kXsi.toUtf8(),
                   local = (FNamespaceSchema + QStringLiteral(" esRecepcionarLoteRpsEnvio_v01.xsd")).toUtf8();
  // Declaring the prefix does not yet put the root in it; xmlSetNs does that, and for this node
  // alone. This should run once per document, since xmlNewNs returns null for a prefix already
  // declared on the node.
  xmlNsPtr es = xmlNewNs(no, BAD_CAST uri.constData(), BAD_CAST "es");
  xmlNsPtr nsXsi = xmlNewNs(no, BAD_CAST xsi.constData(), BAD_CAST "xsi");
  xmlSetNs(no, es);
  xmlNewNsProp(no, nsXsi, BAD_CAST "schemaLocation", BAD_CAST local.constData());
  FXmlDocument->Encoding = QStringLiteral("UTF-8");
  // Writes the file directly, without calling the inherited method, and comes last so that the
  // text includes the namespaces.
  TnUtilNFSE::SalvarArquivoComoUTF8(FXmlDocument->XML(true), FNomeArquivoLoteRPS);
}

// Makes the class available by its name at program start, through the factory given here.
static const ClassRegistrar registro(zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSEquiplano",
                                                                     fabrica<TZuliDPGerarArqRPSEquiplano>));

#include "ZuliDPGerarArqRPSEquiplano.moc"
