// A generator on the RPS base for the program's headless runs: it loads its
// range and writes the numbers it found into one batch file.
#include <platform/library.h>
#include <platform/modules.h>
#include <platform/registry.h>

#include "ZuliGerarArqRPS.h"

ZULI_LIBRARY("ZuliRpsGeradorTeste", "Zuli")

namespace {

class TZuliGerarArqRPSTeste : public TZuliGerarArqRPS {
 public:
  void Executar() override {
    ValidarCarregarParametros();
    FCtx.FNumeroLote = QString::number(FCtx.FParLote);
    CarregarDadosRps();
    QStringList notas;
    for (FCtx.curCFGESCRITORIO->first(); !FCtx.curCFGESCRITORIO->eof(); FCtx.curCFGESCRITORIO->next())
      notas << FCtx.curCFGESCRITORIO->field(FCtx.ixNUMERONS).asString();
    MsgTree(platform::TnTipoMensagem::ntMsgInformacao,
            SalvarArquivoXML("<lote>" + notas.join(',') + "</lote>", "EnviarLote", true));
  }
};

const platform::ClassRegistrar registro({
    .name = "TZuliGerarArqRPSTeste",
    .kind = "DP",
    .create = platform::fabrica<TZuliGerarArqRPSTeste>,
    .menus = {{.category = "110 Arquivos",
               .caption = "Gerar RPS NFSe (teste)",
               .criarMenu = false,
               .modules = {platform::Modulo::Zuli}}},
});

}  // namespace
