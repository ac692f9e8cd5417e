// System 8 (Dueto): the ABRASF 1.00 batch as a file the office uploads, its
// root in no namespace and the taker's first e-mail address; nothing is
// signed or sent.
#include "ZuliDPGerarArqRPSAbrasf.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;
using namespace zuli::nfse::provedores;

namespace {

class TZuliDPGerarArqRPSDueto : public TZuliDPGerarArqRPSAbrasf {
  Q_OBJECT
 public:
  void CriarTagRaiz() override {
    CriarLoteEnvio();
    FNodeLoteRps.SetAttribute(FNomeElementoId, QStringLiteral("lote1"));
  }
  QString PegarEmailTomador() override {
    return PrimeiroEmail(
        zuli::rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString());
  }
  // Dueto's published schema, unlike the national one, has the withheld ISS
  // after the net value: the municipality refuses it anywhere else.
  void CriarTagsServico() override {
    TZuliDPGerarArqRPSAbrasf::CriarTagsServico();
    MoverIssRetidoAoFim();
  }
  // The national schema's namespace is not Dueto's: the file is checked by
  // the system's own schema in the tests.
  QString PegarArquivoSchema() override { return {}; }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSDueto", fabrica<TZuliDPGerarArqRPSDueto>));

}  // namespace

#include "ZuliDPGerarArqRPSDueto.moc"
