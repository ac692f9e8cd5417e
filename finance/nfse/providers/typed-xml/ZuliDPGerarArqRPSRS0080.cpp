// Systems 1 and 32 (RS0080): one unsigned batch file in the EnviarLoteRpsEnvio
// layout with an empty default namespace, for the office to hand to the
// municipality. System 32 writes the service-list code without dots.
#include <platform/decimal.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliGerarArqRPS.h"
#include "ZuliLoteRpsProprio.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
namespace rps = zuli::rps;
using namespace zuli::xml::betha1;

namespace {

// Any fixed URI serves: the written text declares the default namespace empty.
const QString kNamespace = QStringLiteral("http://www.betha.com.br/e-nota-contribuinte-ws");

// The # operator hands the member's name on as text beside the index, so the argument has to be a
// plain member of FCtx.
#define RPSF(ix) rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ix, #ix)
#define ITEMF(ix) rps::Campo(FCtx.curSERVICONOTAITEM.get(), FCtx.ix, #ix)

// One class serves both registered names, and FSemPontos is the difference between them. The base
// class loads and walks the invoices; this one chooses the values that AdicionarRps writes.
class TZuliDPGerarArqRPSRS0080 : public TZuliGerarArqLoteProprio {
  Q_OBJECT
 public:
  explicit TZuliDPGerarArqRPSRS0080(bool semPontos = false) : FSemPontos(semPontos) {}
  void Executar() override;
  // With FSemPontos set, "14.01" becomes "1401"; without it the code passes unchanged.
  QString FormatarCodigoServico(const QString& codigo) const {
    return FSemPontos ? QString(codigo).remove(u'.') : codigo;
  }

 private:
  QString MontarDiscriminacao(Decimal& descontos, Decimal& ressarcimentos);
  bool FSemPontos;
};

// The totals are gathered inside the filter that picks the lines, so one pass yields both. A type
// 2 or -2 item goes into its total when the matching option is on and into the text when it is
// off, not both; types 1 and -1 are listed either way.
QString TZuliDPGerarArqRPSRS0080::MontarDiscriminacao(Decimal& descontos, Decimal& ressarcimentos) {
  descontos = ressarcimentos = Decimal();
  return DescricaoDoLote(
      [&](qint64 tipo, const Decimal& total) {
        if (FCtx.FDeduzirRessarcimentos && tipo == 2) ressarcimentos += total;
        if (FCtx.FSomarDescontos && tipo == -2) descontos += total;
        return tipo == 1 || tipo == -1 || (tipo == -2 && !FCtx.FSomarDescontos) ||
               (tipo == 2 && !FCtx.FDeduzirRessarcimentos);
      },
      false);
}

void TZuliDPGerarArqRPSRS0080::Executar() {
  // A missing folder or a reversed range is refused here, once.
  if (!CarregarLote()) return;
  // AdicionarRps puts this number in the lot header on the first invoice, so it must be set before
  // the walk.
  FCtx.FNumeroLote = Param(QStringLiteral("pLote")).GetAsString();
  CarregarDadosComplemento();
  TnXMLDocument documento;
  TXMLEnviarLoteRpsEnvioType raiz = NewEnviarLoteRpsEnvio(documento, kNamespace);
  TXMLLoteRpsType lote = raiz.LoteRps();

  const bool incluiu = PercorrerLote(TnTipoMensagem::ntMsgAviso, [&](const QString&, qint64 numero, bool achou) {
    Decimal descontos, ressarcimentos;
    // Has to run before valorServico is computed, since it fills the two totals used there.
    const QString discriminacao = MontarDiscriminacao(descontos, ressarcimentos);
    const ServicoNota s = ConferirServico(numero, TnTipoMensagem::ntMsgAviso);
    zuli::nfse::proprios::ValoresRps v;
    v.idLote = QStringLiteral("1");
    v.idRps = QStringLiteral("%1");
    v.inscrPrestador = Nutil::SoDigitos(RPSF(ixINSCRMUNICESTAB).asString());
    v.inscrTomador = RPSF(ixINSCRMUNIC).asString();
    v.itemListaServico = FormatarCodigoServico(s.servico);
    // A zero rate leaves the optional empty, and AdicionarRps then sets no Aliquota.
    if (s.aliquota > Decimal()) v.aliquota = zuli::nfse::provedores::AliquotaFracao(s.aliquota, 4);
    v.discriminacao = discriminacao;
    v.telefone = RPSF(ixNUMEROFONECLIENTE).asString();
    v.email = RPSF(ixEMAILCLIENTE).asString();
    // With 1000 gross, 50 of discounts and 200 of reimbursements this gives 850. A total whose
    // option is off is zero and changes nothing.
    v.valorServico = RPSF(ixVALORBRUTO).asDecimal() + descontos - ressarcimentos;
    v.complemento = achou;
    zuli::nfse::proprios::AdicionarRps(FCtx, lote, v);
  });
  // The number is kept only for a lot that was written, so that the next
  // one proposed was never left unused.
  if (!LoteSemProblemas(incluiu, TnTipoMensagem::ntMsgAviso)) return;
  Nutilxml::LimparNoVazio(raiz.No());
  QString texto = raiz.XML();
  // The closing quote in the search ties the match to the end of the attribute value; taking out
  // the URI alone leaves xmlns="" behind.
  texto.replace(texto.indexOf(kNamespace + u'"'), kNamespace.size(), QString());
  texto.replace(QStringLiteral("InfRps Id"), QStringLiteral("InfRps id"));
  texto.replace(QStringLiteral("LoteRps Id"), QStringLiteral("LoteRps id"));
  const QString arquivo = rps::CriarArquivoNomeTemporal(texto, FCtx.FParPath, QStringLiteral("xml"),
                                                        QStringLiteral("LOTE_RPS_ABRASF_") + FCtx.FNumeroLote, false);
  MsgTree(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSRpsAbrasfArquivoGerado", arquivo));
  rps::GravaLoteBanco(FCtx);
  rps::IncrementarNumeroLote(FCtx);
}

// semPontos is captured by value, so the factory keeps its setting after this function returns.
platform::ClassInfo Registro(const char* nome, bool semPontos) {
  return zuli::nfse::provedores::Gerador(nome, [semPontos]() -> std::unique_ptr<DataModule> {
    return std::make_unique<TZuliDPGerarArqRPSRS0080>(semPontos);
  });
}

const ClassRegistrar rs0080(Registro("TZuliDPGerarArqRPSRS0080", false));
const ClassRegistrar rs0080Espec(Registro("TZuliDPGerarArqRPSRS0080Espec", true));

}  // namespace

#include "ZuliDPGerarArqRPSRS0080.moc"
