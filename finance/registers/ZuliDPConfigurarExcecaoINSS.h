/*
 * Supplies the names and rule list of the INSS variant, with Soma offered first; all behaviour
 * comes from the base class.
 */
#pragma once
// The configuration of an INSS exception's services.
#include "ZuliDPConfigurarExcecao.h"

class TZuliDPConfigurarExcecaoINSS : public TZuliDPConfigurarExcecao {
  Q_OBJECT
 public:
  explicit TZuliDPConfigurarExcecaoINSS(QObject* parent = nullptr)
      : TZuliDPConfigurarExcecao(
            {.sigla = QStringLiteral("INSS"), .lista = QStringLiteral("Soma=1;Diminui=-1;Ignora=0"), .indiceMenu = 35},
            parent) {}
};
