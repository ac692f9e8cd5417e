// GovDigital: the batch file for upload, one nf-e per note, written in the
// ISO-8859-1 it declares. No system code selects it; it runs by its name.
#include <platform/arquivo_seguro.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/xml.h>

#include <QSaveFile>
#include <QStringEncoder>

#include "ZuliDPGerarArqRPSAbrasf.h"
#include "ZuliOwnLayoutC.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
namespace rps = zuli::rps;

namespace zuli::nfse::provedores {

// "#.00": no digit before the point under one, so zero is ".00".
QString ValorGovDigital(const Decimal& valor) {
  // Only a zero that stands alone before the point is dropped. "0.50" becomes ".50" and "-0.50"
  // loses its second character to become "-.50", while "10.00" matches neither test and stays
  // whole because the point is part of the tested prefix.
  QString t = rps::IntFormatFloat(valor, 2);
  if (t.startsWith(QStringLiteral("0.")))
    t.remove(0, 1);
  else if (t.startsWith(QStringLiteral("-0.")))
    t.remove(1, 1);
  return t;
}

}  // namespace zuli::nfse::provedores

// Builds the GovDigital tree through hooks inherited from the Abrasf generator. CriarTagRaiz
// leaves the "emissao" node in FNodeLoteRps, CriarTagsLoteRps hangs one "nf-e" under it and keeps
// that in FNodeInfRps, and the customer and service steps add to FNodeInfRps. GravarLoteEmArquivo
// then turns the finished tree into bytes. The two node members are the only link between the
// steps, so their order matters.
class TZuliDPGerarArqRPSGovDigital : public TZuliDPGerarArqRPSAbrasf {
  Q_OBJECT
 public:
  // The layout names no schema file to the base. The reference to govdigital.xsd in the root is
  // just an attribute of the output.
  QString PegarArquivoSchema() override { return {}; }
  // The base call comes first because it provides the FXmlDocument that the next statement
  // dereferences.
  void CriarDocumentoXml() override {
    TZuliDPGerarArqRPSAbrasf::CriarDocumentoXml();
    FXmlDocument->Encoding = QStringLiteral("ISO-8859-1");
  }
  void CriarTagRaiz() override;
  // Nothing stands between "emissao" and its notes, so the header step is empty.
  void CriarTagsInicio() override {}
  void CriarTagsLoteRps() override;
  void CriarTagsTomador() override;
  void CriarTagsServico() override;
  // CriarTagsLoteRps must run first: it points FNodeInfRps at the new note. Called after the
  // others, it would leave the customer and the services attached to the node of the note before.
  void GerarRPS() override {
    CriarTagsLoteRps();
    CriarTagsTomador();
    CriarTagsServico();
  }
  // The layout has no element for the number of notes, so there is nothing to fill in afterwards.
  void SetarValorTagQtdeRps() override {}
  void GravarLoteEmArquivo() override;
};

void TZuliDPGerarArqRPSGovDigital::CriarTagRaiz() {
  XmlNode raiz = FXmlDocument->CriarDocumento(QStringLiteral("GovDigital"));
  raiz.SetAttribute(QStringLiteral("xmlns:xsi"), zuli::nfse::provedores::kXsi);
  raiz.SetAttribute(QStringLiteral("xsi:noNamespaceSchemaLocation"), QStringLiteral("govdigital.xsd"));
  // The lot node is this child, not the root, so the notes end up at GovDigital/emissao/nf-e.
  FNodeLoteRps = raiz.AddChild(QStringLiteral("emissao"));
}

void TZuliDPGerarArqRPSGovDigital::CriarTagsLoteRps() {
  const Dataset* notas = FCtx.curCFGESCRITORIO.get();
  // A new node on each call, replacing the one of the previous note in FNodeInfRps.
  FNodeInfRps = FNodeLoteRps.AddChild(QStringLiteral("nf-e"));
  FNodeInfRps.AddChild(QStringLiteral("correlacao"),
                       rps::Campo(notas, FCtx.ixNUMERONS, "ixNUMERONS").asString().trimmed());
  FNodeInfRps.AddChild(
      QStringLiteral("prestacao"),
      rps::Campo(notas, FCtx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate().toString(QStringLiteral("yyyy-MM-dd")));
  // Read from the complement's dataset, so that cursor has to stand on the same note as the main
  // one.
  FNodeInfRps.AddChild(
      QStringLiteral("exigibilidade"),
      rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ixComplemNATUREZAOPERACAO, "ixComplemNATUREZAOPERACAO")
          .asString());
  // Rewound so that what the calls below read from the lines comes from the first one;
  // CriarTagsServico leaves this cursor on the last.
  FCtx.curSERVICONOTAITEM->first();
  // The flag is 1 for withheld and 2 for not withheld; there is no 0.
  FNodeInfRps.AddChild(QStringLiteral("retido"), TemIssRetido() ? QStringLiteral("1") : QStringLiteral("2"));
  FNodeInfRps.AddChild(QStringLiteral("municipioIncidencia"),
                       QString::number(rps::PegarCodigoMunicipioPrestacaoServico(FCtx)));
  FNodeInfRps.AddChild(QStringLiteral("atividade"), PegarCodigoMunicipalValidar());
}

void TZuliDPGerarArqRPSGovDigital::CriarTagsTomador() {
  const Dataset* notas = FCtx.curCFGESCRITORIO.get();
  XmlNode t = FNodeInfRps.AddChild(QStringLiteral("tomador"));
  t.AddChild(QStringLiteral("documento"), rps::PegarInscrFederalTomador(FCtx));
  // The test sees null only. A name stored as empty text is not reported here.
  if (rps::Campo(notas, FCtx.ixTOMADOR_RAZAO, "ixTOMADOR_RAZAO").isNull())
    Problema(Vdconsts::text("ZuliSGovDigitalSemRazao"));
  t.AddChild(QStringLiteral("nome"), PegarRazaoSocialTomador());
  t.AddChild(QStringLiteral("cep"), rps::PegarCEPTomador(FCtx));
  t.AddChild(QStringLiteral("logradouro"), PegarEnderTomador(200));
  const Field& numero = rps::Campo(notas, FCtx.ixNUMENDERCLIENTE, "ixNUMENDERCLIENTE");
  if (numero.isNull()) Problema(Vdconsts::text("ZuliSGovDigitalSemNumero"));
  t.AddChild(QStringLiteral("numero"), rps::ForcarTag(numero.asString()));
  // A complement over 60 characters is cut without a message.
  t.AddChild(QStringLiteral("complemento"),
             rps::Campo(notas, FCtx.ixCOMPLENDERCLIENTE, "ixCOMPLENDERCLIENTE").asString().left(60));
  t.AddChild(QStringLiteral("bairro"), PegarBairroTomador(60));
  t.AddChild(QStringLiteral("estado"), rps::Campo(notas, FCtx.ixSIGLAESTADO, "ixSIGLAESTADO").asString().trimmed());
  t.AddChild(QStringLiteral("municipio"), rps::Campo(notas, FCtx.ixNOMEMUNIC, "ixNOMEMUNIC").asString());
  t.AddChild(QStringLiteral("pais"), QStringLiteral("Brasil"));
  t.AddChild(QStringLiteral("telefone"), PegarTelefoneCliente());
  t.AddChild(QStringLiteral("email"), PegarEmailTomador());
}

void TZuliDPGerarArqRPSGovDigital::CriarTagsServico() {
  using zuli::nfse::provedores::ValorGovDigital;
  Dataset* itens = FCtx.curSERVICONOTAITEM.get();
  const QString padrao =
      rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixDescrPadraoServicos, "ixDescrPadraoServicos").asString().trimmed();
  // Stays null until the first line that qualifies, so a note without one gets no empty "itens"
  // element.
  XmlNode lista;
  for (itens->first(); !itens->eof(); itens->next()) {
    // Only lines of type 1 become items; the other types are passed over here.
    if (rps::Campo(itens, FCtx.ixTIPOSERVICO, "ixTIPOSERVICO").asInteger() != 1) continue;
    if (lista.isNull()) lista = FNodeInfRps.AddChild(QStringLiteral("itens"));
    XmlNode item = lista.AddChild(QStringLiteral("item"));
    // The office's default description, when filled, replaces the text of every item. Otherwise
    // code, description and remark are joined: code 12, "Auditoria" and "maio" give "12 -
    // Auditoria maio".
    item.AddChild(QStringLiteral("descricao"),
                  !padrao.isEmpty()
                      ? padrao
                      : rps::Campo(itens, FCtx.ixCODIGOSERVICOESCRIT, "ixCODIGOSERVICOESCRIT").asString() +
                            QStringLiteral(" - ") +
                            rps::Campo(itens, FCtx.ixDESCRSERVICOESCRIT, "ixDESCRSERVICOESCRIT").asString() + u' ' +
                            rps::Campo(itens, FCtx.ixOBSSERVNOTAITEM, "ixOBSSERVNOTAITEM").asString());
    item.AddChild(
        QStringLiteral("valor"),
        ValorGovDigital(rps::Campo(itens, FCtx.ixVALORTOTALSERVNOTAITEM, "ixVALORTOTALSERVNOTAITEM").asDecimal()));
  }
  QString obs = rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixOBSERVNOTA, "ixOBSERVNOTA").asString();
  if (!FCtx.FParObservacao.isEmpty()) obs += QStringLiteral("\r\n") + FCtx.FParObservacao;
  FNodeInfRps.AddChild(QStringLiteral("obs"), obs);
  // The loop leaves the cursor past the end, where there is no row to read. Stepping back to the
  // last line gives the tax fields below a row; a note without lines is left alone.
  if (itens->eof() && !itens->isEmpty()) itens->last();
  const auto dec = [&](int ix, const char* cache) { return rps::Campo(itens, ix, cache).asDecimal(); };
  XmlNode deducoes = FNodeInfRps.AddChild(QStringLiteral("deducoes"));
  // The five taxes come from the line under the cursor, the discount from the note itself. All six
  // rows are written even when zero, and a zero then reads ".00".
  const QList<QPair<QString, Decimal>> linhas = {
      {QStringLiteral("INSS"), dec(FCtx.ixVALORINSS, "ixVALORINSS")},
      {QStringLiteral("PIS"), dec(FCtx.ixVALORPIS, "ixVALORPIS")},
      {QStringLiteral("COFINS"), dec(FCtx.ixVALORCOFINS, "ixVALORCOFINS")},
      {QStringLiteral("IRRF"), dec(FCtx.ixVALORIRRF, "ixVALORIRRF")},
      {QStringLiteral("CSLL"), dec(FCtx.ixVALORCSLL, "ixVALORCSLL")},
      {QStringLiteral("DESCONTO INCONDICIONAL"),
       rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixServicoNotaVALORBONIF, "ixServicoNotaVALORBONIF").asDecimal()}};
  for (const auto& [codigo, valor] : linhas)
    deducoes.AddChild(QStringLiteral("deducao"), ValorGovDigital(valor)).SetAttribute(QStringLiteral("codigo"), codigo);
}

// Turns the tree into text, checks each character, and only then encodes and writes, so a refused
// batch never reaches the disk.
void TZuliDPGerarArqRPSGovDigital::GravarLoteEmArquivo() {
  // Has to come before the text is taken, since later changes to the tree would not show in it.
  Nutilxml::LimparNoVazio(FXmlDocument->DocumentElement());
  QString texto = FXmlDocument->XML(false);
  // The file carries the bytes its declaration names; what ISO-8859-1 lacks is refused.
  for (const QChar c : texto)
    if (c.unicode() > 0xFF) {
      // The first character that does not fit stops the whole batch: "ã" (U+00E3) passes, "€"
      // (U+20AC) does not. The name is cleared so that it does not point to a file that was never
      // written.
      Problema(Vdconsts::text("ZuliSProvForaLatin1Lote", QStringLiteral("GovDigital"), QString(c)));
      FNomeArquivoLoteRPS.clear();
      return;
    }
  // Put in front by hand, after the check; the declaration itself is plain ASCII.
  texto = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>") + texto;
  // Each character is now at most 0xFF, so each becomes exactly one byte and none is replaced.
  const QByteArray bytes = QStringEncoder(QStringConverter::Latin1).encode(texto);
  try {
    ArquivoSeguro::Gravar(FNomeArquivoLoteRPS, bytes);
  } catch (const Error& e) {
    // The error is raised again with the file's name added, so the caller still sees a failure and
    // the user sees which file it was.
    throw Error(Vdconsts::text("ZuliSProvArquivoNaoGravado", FNomeArquivoLoteRPS, e.mensagem()));
  }
}

// Reached by its name alone (no system code selects it), under the right of "Gerar RPS NFSe".
static const ClassRegistrar registro(zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSGovDigital",
                                                                     fabrica<TZuliDPGerarArqRPSGovDigital>));

#include "ZuliDPGerarArqRPSGovDigital.moc"
