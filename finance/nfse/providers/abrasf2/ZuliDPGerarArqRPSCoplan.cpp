// System 126 (Coplan): the synchronous ABRASF 2.01 batch of its family
// without the ISS value and with the service item's dots removed, posted
// through Coplan's own call; a failed call ends its sub-batch only, named
// with its log.
#include <platform/messages.h>

#include "ZuliLoteSincrono201.h"
#include "ZuliWsdlCoplan.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

class TZuliDPGerarArqRPSCoplan : public TZuliLoteSincrono201 {
  Q_OBJECT
 public:
  QString PegarCodigoMunicipalValidar() override {
    return TZuliLoteSincrono201::PegarCodigoMunicipalValidar().remove(u'.');
  }

 protected:
  std::unique_ptr<TWsdlServico> CriarCliente() override {
    return std::make_unique<TnWsdlCoplan>(
        kCoplanEnvio, TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), FCtx.FParCodigoEscrit, true),
        QStringLiteral("Envio_lote_") + QString::number(FCtx.FParLote), FCtx.FParPath, PegarCertificadoAbrasf());
  }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSCoplan", fabrica<TZuliDPGerarArqRPSCoplan>));

}  // namespace

#include "ZuliDPGerarArqRPSCoplan.moc"
