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
    XmlNode raiz = FXmlDocument->CriarDocumento(Nome(QStringLiteral("EnviarLote"), QStringLiteral("Envio")));
    FNodeLoteRps = raiz.AddChild(Nome(QStringLiteral("Lote")));
    FNodeLoteRps.SetAttribute(FNomeElementoId, QStringLiteral("lote1"));
  }
  QString PegarEmailTomador() override {
    return PrimeiroEmail(
        zuli::rps::Campo(FCtx.curCFGESCRITORIO.get(), FCtx.ixEMAILCLIENTE, "ixEMAILCLIENTE").asString());
  }
  // Without its namespace the file is not what the published schema checks.
  QString PegarArquivoSchema() override { return {}; }
};

const ClassRegistrar gerador(Gerador("TZuliDPGerarArqRPSDueto", fabrica<TZuliDPGerarArqRPSDueto>));

}  // namespace

#include "ZuliDPGerarArqRPSDueto.moc"
