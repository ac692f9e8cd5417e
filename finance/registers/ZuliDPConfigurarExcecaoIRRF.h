/*
 * Supplies the names and rule list of the IRRF variant, with Soma offered first; all behaviour
 * comes from the base class.
 */
#pragma once
// The configuration of an IRRF exception's services.
#include "ZuliDPConfigurarExcecao.h"

class TZuliDPConfigurarExcecaoIRRF : public TZuliDPConfigurarExcecao {
  Q_OBJECT
 public:
  explicit TZuliDPConfigurarExcecaoIRRF(QObject* parent = nullptr)
      : TZuliDPConfigurarExcecao(
            {.sigla = QStringLiteral("IRRF"), .lista = QStringLiteral("Soma=1;Diminui=-1;Ignora=0"), .indiceMenu = 30},
            parent) {}
};
