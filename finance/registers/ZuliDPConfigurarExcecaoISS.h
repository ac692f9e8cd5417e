/*
 * Supplies the names and rule list of the ISS variant, with Diminui offered first; all behaviour
 * comes from the base class.
 */
#pragma once
// The configuration of an ISS exception's services.
#include "ZuliDPConfigurarExcecao.h"

class TZuliDPConfigurarExcecaoISS : public TZuliDPConfigurarExcecao {
  Q_OBJECT
 public:
  explicit TZuliDPConfigurarExcecaoISS(QObject* parent = nullptr)
      : TZuliDPConfigurarExcecao(
            {.sigla = QStringLiteral("ISS"), .lista = QStringLiteral("Diminui=-1;Ignora=0;Soma=1"), .indiceMenu = 25},
            parent) {}
};
