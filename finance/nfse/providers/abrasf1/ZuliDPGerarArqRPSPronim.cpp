// Systems 29 and 34 (Pronim): the ABRASF 1.00 batch in no namespace with the
// schema declarations on the root, the rate as a four-decimal fraction and
// the taker's first e-mail address; the offices of RAIS 4321709 write the
// withheld ISS after the net value. The query asks in no namespace, the
// batch only once it is processed.
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;
namespace rps = zuli::rps;

namespace {

const QString kRaisValorRetidoAoFim = QStringLiteral("4321709");

class TZuliDPGerarArqRPSPronim : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  void CriarTagRaiz() override {
    CriarLoteEnvio();
    FNodeLoteRps.SetAttribute(FNomeElementoId, QStringLiteral("lote1"));
  }
  void CriarTagsServico() override {
    TZuliDPGerarArqRPSProvedor::CriarTagsServico();
    const QString rais =
        rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixCODIGORAISESCRIT, "ixCODIGORAISESCRIT").asString().trimmed();
    if (rais != kRaisValorRetidoAoFim) return;
    // That municipality reads the withheld ISS after the net value.
    MoverIssRetidoAoFim();
  }
  QString PegarEmailTomador() override {
    return PrimeiroEmail(rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString());
  }
  QString PegarAliquotaStr() override { return AliquotaFracao(rps::PegarAliquota(FCtx), 4); }
  // Without its namespace the file is not what the published schema checks.
  QString PegarArquivoSchema() override { return {}; }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoEnviarPronim"); }
  // In no namespace, as its batch query asks.
  ConsultaRpsProvedor ConsultaRpsDoSistema(int) const override {
    return {QStringLiteral("TWsdlServicoConsultaRpsPronim")};
  }
  ArquivoLote Arquivo() const override { return {Codificacao::Utf8, DeclaracoesSchema()}; }
};

class TZuliConsultarLoteRPSPronim : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 protected:
  QString ClienteSituacao() const override { return QStringLiteral("TWsdlServicoConsultaSituacaoPronim"); }
  QString ClienteLote() const override { return QStringLiteral("TWsdlServicoConsultaLotePronim"); }
  const MapaRetorno* MapaSituacao() const override { return &kMapaAbrasf10Situacao; }
  const MapaRetorno* MapaLote() const override { return &kMapaAbrasf10; }
  bool SomenteProcessado() const override { return true; }
  Buracos DeclaracoesRequisicao() const override { return DeclaracoesSchema(); }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSPronim", fabrica<TZuliDPGerarArqRPSPronim>));
const ClassRegistrar consulta(Consulta("TZuliConsultarLoteRPSPronim", fabrica<TZuliConsultarLoteRPSPronim>));

}  // namespace

#include "ZuliDPGerarArqRPSPronim.moc"
