// System 21's batch query: no call; the result file the municipality gave
// back is read into the complements of the office's notes.
#include <platform/error.h>
#include <platform/files.h>
#include <platform/messages.h>

#include <QFile>

#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliImporterNfseSP0563.h"
#include "ZuliProvedoresProcesso.h"

using namespace platform;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSSP0563ResultadoVazio",
     "A consulta do lote não conseguiu localizar a geração de NFSe a partir do arquivo informado. "},
    {"ZuliSSP0563ResultadoLido", "A consulta do lote localizou a geração de %d NFSe no arquivo informado. "},
    {"ZuliSSP0563ResultadoAusente", "O arquivo de resultado \"%s\" não pode ser lido."},
};

class TZuliDPConsultarLoteRpsSP0563 : public TZuliDPConsultarLoteRPS {
  Q_OBJECT
 public:
  void Consultar() override;
};

void TZuliDPConsultarLoteRpsSP0563::Consultar() {
  QFile arquivo(FParNomeArquivoOrigem);
  if (!arquivo.open(QIODevice::ReadOnly))
    throw Error(Vdconsts::text("ZuliSSP0563ResultadoAusente", FParNomeArquivoOrigem));
  const TNFSeGeradaArray nfses =
      zuli::nfse::texto::sp0563::TImporterFlifeNfseSP0563(FParCodigoEscrit).Ler(arquivo.readAll());
  if (nfses.isEmpty()) {
    MostrarMensagemNaTree(Vdconsts::text("ZuliSSP0563ResultadoVazio"), TnTipoMensagem::ntMsgErro);
    return;
  }
  // The notes actually marked: a line of no note of this office is listed, never counted.
  const int gravadas = AtualizarDadosServicoNotaComplem(nfses);
  MostrarMensagemNaTree(Vdconsts::text("ZuliSSP0563ResultadoLido", gravadas), TnTipoMensagem::ntMsgConfirmacao);
}

const ClassRegistrar registro(zuli::nfse::provedores::Consulta("TZuliDPConsultarLoteRpsSP0563",
                                                               fabrica<TZuliDPConsultarLoteRpsSP0563>));

}  // namespace

#include "ZuliDPConsultarLoteRpsSP0563.moc"
