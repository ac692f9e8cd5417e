// System 15 (Natal): the ABRASF 1.00 batch with values of its own (its
// identifiers `id`, as the published schema the service checks names them),
// the schema declarations on the root, each RPS and the lot signed with the canonical
// transforms in the scope of those declarations, sent through the Natal
// clients; the query asks the batch only once it is processed.
#include <platform/text.h>

#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

class TZuliDPGerarArqRPSRN0089 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  QString PegarEmailTomador() override {
    return PrimeiroEmail(rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString());
  }
  QString PegarValorIssStr() override {
    const Decimal iss = rps::PegarValorIss(FCtx);  // with the withheld ISS
    return iss > Decimal() ? rps::IntFormatFloat(iss, 2) : QStringLiteral("{sub}");
  }
  QString PegarDiscriminacao() override {
    return Nutil::LimparAcentuacao(TZuliDPGerarArqRPSProvedor::PegarDiscriminacao());
  }
  QString PegarAliquotaStr() override {
    const Decimal taxa = rps::PegarAliquota(FCtx);
    return taxa > Decimal() ? AliquotaFracao(taxa, 2) : QStringLiteral("{sub}");
  }
  QString ChamarAssinar(const QString& xml, const QString& certificado) override {
    // In the sent text the root carries the declarations each RPS was signed under.
    return AssinarRpsELote(xml, certificado, false, QString(), kTransformsC14N);
  }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarRN0089"); }
  ConsultaRpsProvedor ConsultaRpsDoSistema(int) const override {
    return {QStringLiteral("TWsdlServicoConsultaRpsRN0089"), {kAbrasf10}};
  }
  ArquivoLote Arquivo() const override { return {Codificacao::Utf8, DeclaracoesSchema()}; }
};

class TZuliDPConsultarLoteRpsRN0089 : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 protected:
  QString ClienteSituacao() const override { return QStringLiteral("TWsdlServicoConsultaSituacaoRN0089"); }
  QString ClienteLote() const override { return QStringLiteral("TWsdlServicoConsultaLoteRN0089"); }
  const MapaRetorno* MapaSituacao() const override { return &kMapaAbrasf10Situacao; }
  const MapaRetorno* MapaLote() const override { return &kMapaAbrasf10; }
  bool SomenteProcessado() const override { return true; }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSRN0089", fabrica<TZuliDPGerarArqRPSRN0089>));
const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRpsRN0089", fabrica<TZuliDPConsultarLoteRpsRN0089>));

}  // namespace

#include "ZuliDPGerarArqRPSRN0089.moc"
