// System 11 (Joinville), when the lot is only to be written: the "lote" file of
// the municipality's RPS layout, in UTF-8, for the office to upload.
#include <platform/decimal.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliGerarArqRPS.h"
#include "ZuliLoteRpsProprio.h"
#include "ZuliProvedoresProcesso.h"
#include "ZuliXMLRPSJoinville.h"
#include "ZuliNfseKitXml.h"

using namespace platform;
namespace rps = zuli::rps;
using namespace zuli::xml::joinville;

namespace {

#define RPSF(ix) rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ix, #ix)
#define ITEMF(ix) rps::Campo(FCtx.curSERVICONOTAITEM.get(), FCtx.ix, #ix)
#define COMPLF(ix) rps::Campo(FCtx.curSERVICONOTACOMPLEM.get(), FCtx.ix, #ix)

// Fills the typed Joinville nodes straight from the datasets instead of using AdicionarRps; the
// walk, the recipient checks, the service code and the description come from the base class.
class TZuliDPGerarArqRPSSC0137 : public TZuliGerarArqLoteProprio {
  Q_OBJECT
 public:
  void Executar() override;

 private:
  QString MontarDescricao(Decimal& ressarcimentos);
  // The invoice's RPS in the lot, the lot's header with it.
  void IncluirRps(TXMLLoteType lote, const QString& serie, qint64 numero, bool achou, const QString& descricao,
                  const Decimal& ressarcimentos, const QString& servico, const Decimal& aliquota);
  // Raises the flag as well as the message, because LoteSemProblemas goes by the flag when it
  // decides about the file.
  void Erro(const QString& texto) {
    MsgTree(TnTipoMensagem::ntMsgErro, texto);
    FCtx.FOcorreramErros = true;
  }
  // A whole number the layout asks for, or the client's finding reported.
  std::optional<qint32> Inteiro(const Field& campo, const char* mensagem) {
    // " 7 " gives 7; an empty text or "12a" is reported and gives no value, so the caller leaves
    // that element unset and goes on, letting one run show further findings.
    bool ok = false;
    const qint32 v = campo.asString().trimmed().toInt(&ok);
    if (ok) return v;
    Erro(Vdconsts::text(mensagem, RPSF(ixCODIGOCLIENTE).asInteger(), campo.asString()));
    return std::nullopt;
  }
};

// The filter accepts every item, so reimbursements stay in the text even when they are also
// totalled for the deduction. The total stays zero while the option is off.
QString TZuliDPGerarArqRPSSC0137::MontarDescricao(Decimal& ressarcimentos) {
  ressarcimentos = Decimal();
  return DescricaoDoLote(
      [&](qint64 tipo, const Decimal& total) {
        if (FCtx.FDeduzirRessarcimentos && tipo == 2) ressarcimentos += total;
        return true;
      },
      true);
}

void TZuliDPGerarArqRPSSC0137::IncluirRps(TXMLLoteType lote, const QString& serie, qint64 numero, bool achou,
                                          const QString& descricao, const Decimal& ressarcimentos,
                                          const QString& servico, const Decimal& aliquota) {
  // The header is set again for each invoice, so the values of the last one stand.
  lote.SetVersao(QStringLiteral("1.0"));
  lote.SetNumero(static_cast<qint32>(FCtx.FParLote));
  lote.SetTipo(1);
  lote.prestador().SetDocumento(Nutil::LimparStrToAlphaNumeric(RPSF(ixINSCRFEDERAL).asString()));
  lote.prestador().SetRazaoSocial(RPSF(ixNOMEESTAB).asString());
  TXMLRpsType item = lote.rps().Add();
  item.SetSerie(serie.trimmed());
  item.SetData(RPSF(ixDATAEMISSAONS).asDate().toString(QStringLiteral("yyyy-MM-dd")));
  item.SetNumero(static_cast<qint32>(numero));
  item.SetOperacao(RPSF(ixOPERACAO).asString() == u"0" ? QStringLiteral("I") : QStringLiteral("C"));
  item.SetTipo(static_cast<qint32>(RPSF(ixTIPO).asInteger()));
  TXMLTomadorType tomador = item.tomador();
  tomador.SetDocumento(Nutil::LimparStrToAlphaNumeric(RPSF(ixTOMADOR_DOC).asString()));
  tomador.SetNome(RPSF(ixTOMADOR_RAZAO).asString().left(60));
  // An empty registration fails the conversion too, so a recipient without one is reported.
  if (const auto im = Inteiro(RPSF(ixINSCRMUNIC), "ZuliSJoinvilleInscricao")) tomador.SetInscricaoMunicipal(*im);
  tomador.SetEmail(RPSF(ixEMAILCLIENTE).asString());
  if (RPSF(ixSITUACAOCLIENTE).isNull())
    Erro(Vdconsts::text("ZuliSJoinvilleSituacao", RPSF(ixCODIGOCLIENTE).asInteger(), QString()));
  else if (const auto s = Inteiro(RPSF(ixSITUACAOCLIENTE), "ZuliSJoinvilleSituacao"))
    tomador.SetSituacaoEspecial(*s);
  tomador.SetCep(Nutil::LimparStrToAlphaNumeric(RPSF(ixCEPENDERCLIENTE).asString()));
  tomador.SetEndereco(RPSF(ixLOGRADCLIENTE).asString() + u' ' + RPSF(ixENDERECOCLIENTE).asString());
  // A null number is passed over without a message here, since ChecarTomador has already reported
  // it before this call.
  if (!RPSF(ixNUMENDERCLIENTE).isNull())
    if (const auto n = Inteiro(RPSF(ixNUMENDERCLIENTE), "ZuliSBetha1Numero")) tomador.SetNumero(*n);
  tomador.SetComplemento(RPSF(ixCOMPLENDERCLIENTE).asString());
  tomador.SetBairro(RPSF(ixBAIRROENDERCLIENTE).asString());
  tomador.SetCidade(RPSF(ixNOMEMUNIC).asString());
  tomador.SetEstado(RPSF(ixSIGLAESTADO).asString());
  item.SetDescricaoServicos(descricao);
  item.SetValorTotal(rps::IntFormatFloat(RPSF(ixVALORBRUTO).asDecimal(), 2));
  // VALORBONIF is taken off the reimbursements: 200 less 30 gives a deduction of 170. If nothing
  // positive is left, no deduction is set.
  const Decimal deducao = ressarcimentos - ITEMF(ixVALORBONIF).asDecimal();
  if (FCtx.FDeduzirRessarcimentos && ressarcimentos > Decimal() && deducao > Decimal())
    item.SetValorDeducao(rps::IntFormatFloat(deducao, 2));
  item.SetServico(servico);
  item.SetAliquotaIss(rps::IntFormatFloat(aliquota, 2));
  // ValorIss joins both amounts and IssRetido says whether any was withheld: 0 not withheld and 50
  // withheld give 50 with IssRetido 1.
  const Decimal retido = ITEMF(ixVALORISSRETIDO).asDecimal();
  item.SetValorIss(rps::IntFormatFloat(ITEMF(ixVALORISS).asDecimal() + retido, 2));
  item.SetIssRetido(retido > Decimal() ? 1 : 0);
  item.SetValorIrrf(rps::IntFormatFloat(ITEMF(ixVALORIRRF).asDecimal(), 2));
  item.SetValorInss(rps::IntFormatFloat(ITEMF(ixVALORINSS).asDecimal(), 2));
  item.SetValorPis(rps::IntFormatFloat(ITEMF(ixVALORPIS).asDecimal(), 2));
  item.SetValorCofins(rps::IntFormatFloat(ITEMF(ixVALORCOFINS).asDecimal(), 2));
  item.SetValorCsll(rps::IntFormatFloat(ITEMF(ixVALORCSLL).asDecimal(), 2));
  // The complement is read only when one was found; if no name results, the office's municipality
  // takes its place before the comparison below.
  if (achou) item.SetLocalServico(COMPLF(ixComplemNOMEMUNIC).asString());
  if (item.LocalServico().trimmed().isEmpty()) item.SetLocalServico(RPSF(ixNOMEMUNICESCRIT).asString());
  // The municipality's own services are "0"; its name is kept in capitals here.
  if (item.LocalServico().trimmed().compare(u"Joinville", Qt::CaseInsensitive) == 0)
    item.SetLocalServico(QStringLiteral("0"));
}

void TZuliDPGerarArqRPSSC0137::Executar() {
  ValidarCarregarParametros();
  CarregarAliquotaISSPadrao();
  FCtx.FDeduzirRessarcimentos = rps::PegarDeduzirRessarcimentosEscrit(FCtx.FParCodigoEscrit);
  FCtx.FOcorreramErros = false;
  FCtx.FNumeroLote = QString::number(FCtx.FParLote);
  CarregarDadosRps();
  Dataset& notas = *FCtx.curCFGESCRITORIO;
  if (notas.isEmpty()) {
    MsgTree(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSRpsAbrasfSemNotas"));
    return;
  }
  // The namespace the municipality publishes; a missing one refuses the run.
  const QString ns = zuli::nfse::provedores::NamespaceDaInstalacao(FCtx.FParCodigoEscrit, "NamespaceServico");
  CarregarDadosComplemento();
  TnXMLDocument documento;
  documento.Encoding = QStringLiteral("UTF-16");
  TXMLLoteType lote = NewLote(documento);

  const bool incluiu = PercorrerLote(TnTipoMensagem::ntMsgErro, [&](const QString& serie, qint64 numero, bool achou) {
    Decimal ressarcimentos;
    // Must come before IncluirRps, as it fills the reimbursement total from which the deduction is
    // made.
    const QString descricao = MontarDescricao(ressarcimentos);
    // Bound by position: ServicoNota has to keep two members, the code first and the rate second.
    const auto [servico, aliquota] = ConferirServico(numero, TnTipoMensagem::ntMsgErro);
    IncluirRps(lote, serie, numero, achou, descricao, ressarcimentos, servico, aliquota);
  });
  QString arquivo;
  // arquivo stays empty when the lot is refused, and the lines after this block go by that.
  if (LoteSemProblemas(incluiu, TnTipoMensagem::ntMsgErro)) {
    Nutilxml::LimparNoVazio(lote.No());
    QString texto = documento.XML(true);
    // The match is the eight characters ="UTF-16, so the closing quote stays and the declaration
    // ends up naming UTF-8. If it is not found, the text is left alone.
    const qsizetype i = texto.indexOf(QStringLiteral("=\"UTF-16"), 0, Qt::CaseInsensitive);
    if (i >= 0) texto.replace(i, 8, QStringLiteral("=\"UTF-8"));
    // The namespace declarations are added to the root as text. Both arguments are filled in one
    // pass, so a percent sign in the namespace is not taken for a marker; %1 serves the default
    // namespace and the schema location.
    texto.replace(QStringLiteral("<lote"),
                  QStringLiteral("<lote xmlns=\"%1\" xmlns:xsi=\"%2\" xsi:schemaLocation=\"%1 rps_1.0.xsd\"")
                      .arg(zuli::nfse::kit::Esc(ns), zuli::nfse::provedores::kXsi));
    arquivo = rps::CriarArquivoNomeTemporal(texto, FCtx.FParPath, QStringLiteral("xml"),
                                            QStringLiteral("LOTE_RPS_JOINVILLE_") + FCtx.FNumeroLote, true);
  }
  rps::GravaLoteBanco(FCtx);
  // Without a file the step that raises the lot number is skipped.
  if (arquivo.isEmpty()) return;
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", arquivo));
  rps::IncrementarNumeroLote(FCtx);
}

// The lambda runs at once, so the caption is changed before the registrar receives the
// description. front() needs the generator to have at least one menu.
const ClassRegistrar registro([] {
  ClassInfo info = zuli::nfse::provedores::Gerador("TZuliDPGerarArqRPSSC0137", fabrica<TZuliDPGerarArqRPSSC0137>);
  info.menus.front().caption = "ZuliDPGerarArqRPSSC0137";
  return info;
}());

}  // namespace

#include "ZuliDPGerarArqRPSSC0137.moc"
