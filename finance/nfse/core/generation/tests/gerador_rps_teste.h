#pragma once
// A generator on the RPS base for the tests, in process or loaded by the
// program: it loads its range and writes the numbers it found into one
// batch file.
#include <platform/msgtree.h>

#include <QStringList>

#include "ZuliGerarArqRPS.h"

namespace zuli::test {

// The least a generator does: its parameters, its range, one file.
class GeradorRpsTeste : public TZuliGerarArqRPS {
 public:
  using TZuliGerarArqRPS::FCtx;
  void Executar() override {
    ValidarCarregarParametros();
    FCtx.FNumeroLote = QString::number(FCtx.FParLote);
    CarregarDadosRps();
    QStringList notas;
    for (FCtx.curCFGESCRITORIO->first(); !FCtx.curCFGESCRITORIO->eof(); FCtx.curCFGESCRITORIO->next())
      notas << FCtx.curCFGESCRITORIO->field(FCtx.ixNUMERONS).asString();
    const QString arquivo = SalvarArquivoXML("<lote>" + notas.join(',') + "</lote>", "EnviarLote", true);
    MsgTree(platform::TnTipoMensagem::ntMsgInformacao, arquivo);
  }
};

}  // namespace zuli::test
