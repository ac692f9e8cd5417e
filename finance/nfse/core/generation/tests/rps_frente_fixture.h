#pragma once
// "Gerar RPS NFSe" itself over office 1's invoices, for the suites whose case
// is what the front end does before the system's generator runs (a send
// left without an answer): the messages it left, an exception's text first.
#include <platform/error.h>

#include <QString>

#include <memory>
#include <utility>

#include "ZuliDPGerarArqRPSBase.h"

namespace zuli::test {

inline QString GerarPelaFrente(const QString& pasta, int inicio, int fim, int lote, const QString& serie) {
  auto f = std::make_unique<TZuliDPGerarArqRPSBase>();
  f->DataModuleCreate();
  for (const auto& [alias, valor] :
       {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", serie},
        std::pair{"pNumNotaInicio", QString::number(inicio)}, std::pair{"pNumNotaFinal", QString::number(fim)},
        std::pair{"pLote", QString::number(lote)}, std::pair{"pPath", pasta}})
    f->Param(alias).SetAsString(valor);
  // Leaving the office fills the lot from its counter: the lot asked comes after.
  f->Param("pCodigoEscrit").DoExit();
  f->Param("pLote").SetAsString(QString::number(lote));
  try {
    f->Executar();
  } catch (const platform::Error& e) {
    return "[Exceção] " + e.mensagem() + "\n" + f->GetMsgTreeLista()->toText();
  }
  return f->GetMsgTreeLista()->toText();
}

}  // namespace zuli::test
