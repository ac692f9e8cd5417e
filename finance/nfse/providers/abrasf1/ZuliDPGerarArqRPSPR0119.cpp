// System 16 (Foz do Iguaçu): the ISO-8859-1 file and the four-decimal rate of
// system 51, sent without declaration through the Foz do Iguaçu clients; the
// query follows any situation the municipality answers.
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

class TZuliDPGerarArqRPSPR0119 : public TZuliDPGerarArqRPSProvedor {
  Q_OBJECT
 public:
  QString PegarAliquotaStr() override { return AliquotaFracao(zuli::rps::PegarAliquota(FCtx), 4); }

 protected:
  QString ClienteEnvio() const override { return QStringLiteral("TWsdlServicoFozIguacuPREnvio"); }
  ConsultaRpsProvedor ConsultaRpsDoSistema(int) const override {
    return {QStringLiteral("TWsdlServicoFozIguacuPRConsultaRps"), {kAbrasf10}};
  }
  ArquivoLote Arquivo() const override { return {Codificacao::Iso88591}; }
};

class TZuliConsultarLoteRPSPR0119 : public TZuliDPConsultarLoteRPSProvedor {
  Q_OBJECT
 protected:
  QString ClienteSituacao() const override { return QStringLiteral("TWsdlServicoFozIguacuPRConsultaSituacao"); }
  QString ClienteLote() const override { return QStringLiteral("TWsdlServicoFozIguacuPRConsultaLote"); }
  const MapaRetorno* MapaSituacao() const override { return &kMapaAbrasf10Situacao; }
  const MapaRetorno* MapaLote() const override { return &kMapaAbrasf10; }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSPR0119", fabrica<TZuliDPGerarArqRPSPR0119>));
const ClassRegistrar consulta(Consulta("TZuliConsultarLoteRPSPR0119", fabrica<TZuliConsultarLoteRPSPR0119>));

}  // namespace

#include "ZuliDPGerarArqRPSPR0119.moc"
