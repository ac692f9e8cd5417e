// MGM's batch query (system 97): a lot is one invoice, asked by its number
// (ZuliConsultaNotaMGM.cpp); the complement takes the NFS-e its page gives.
#include <platform/db.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/registry.h>

#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliNfseMGM.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::mgm;
using namespace zuli::nfse::provedores;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSMGMConsultaConfirmou",
     "A consulta do lote confirmou a geração da NFSe a partir do lote informado. Série: %s Número: %s NFSe: %s"},
    {"ZuliSMGMInconsistencia", "Inconsistência na geração da RPS. %s"},
};

class TZuliDPConsultarLoteRPSMGM : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override {
    PegarDadosConsulta();
    const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(FParCodigoEscrit);
    if (!cfg) throw EConsultarLote(Vdconsts::text("ZuliSMGMSemCfg", FParCodigoEscrit));
    const TRetornoWS r = ConsultarNotaMgm(
        *cfg, {FParCodigoEscrit, FCnpjEscrit, FSerieRPSOriginal, FNumeroNSInicio, FParPastaDestino, NomeLog()},
        [this](const QString& aviso) { MostrarMensagemNaTree(aviso, TnTipoMensagem::ntMsgAviso); });
    if (r.sucesso) {
      AtualizarDadosServicoNotaComplem(r.nfses);
      const TNFSeGerada& n = r.nfses.first();
      MostrarMensagemNaTree(Vdconsts::text("ZuliSMGMConsultaConfirmou", n.serieRps, n.numeroRps, n.numeroNfse),
                            TnTipoMensagem::ntMsgConfirmacao);
    } else {
      MostrarMensagemNaTree(Vdconsts::text("ZuliSMGMInconsistencia", r.mensagem), TnTipoMensagem::ntMsgInformacao);
    }
    MostrarMensagemNaTree(Vdconsts::text("ZuliSRpsConsulteArquivo", FParPastaDestino + NomeLog()),
                          TnTipoMensagem::ntMsgInformacao);
  }

 private:
  QString NomeLog() const { return QStringLiteral("Consulta_Lote_") + QString::number(FParNumeroLoteRPS); }
};

const ClassRegistrar consulta(Consulta("TZuliDPConsultarLoteRPSMGM", fabrica<TZuliDPConsultarLoteRPSMGM>));

}  // namespace

#include "ZuliDPConsultarLoteRPSMGM.moc"
