/*
 * Narrows the inherited chart lookup to analytic accounts with a non-zero modality and the
 * synthetic accounts above them, by editing a copy of the parent's definition.
 */
#include "KuxDCKuxContaMovCaixa.h"
#include "KuxPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The two replacements work as a pair on literal text of the parent's query: if only one matched,
// the brackets and the cast would no longer agree.
static RegisterDef comCondicao(RegisterDef def) {
  // The composite without the cast: the query as the cash screens read it.
  def.selecao.replace(QStringLiteral("CAST((T_T.CLASSIFCONTA"), QStringLiteral("((T_T.CLASSIFCONTA"));
  def.selecao.replace(QStringLiteral(") AS VARCHAR(200)) DESCRCONTA"), QStringLiteral(")) DESCRCONTA"));
  // The appended point keeps siblings apart: for 1.01 the search is for "1.01.", so 1.01.02 counts
  // as below it and 1.010 does not.
  def.condicao = QStringLiteral(
      "(T_T.TIPOCONTA = 2 and T_T.MODALIDADECONTA <> 0) or (T_T.TIPOCONTA = 1 and exists (select 1 from KUXCONTA C2 "
      "where C2.TIPOCONTA = 2 and C2.MODALIDADECONTA <> 0 and C2.CLASSIFCONTA starting with T_T.CLASSIFCONTA || '.'))");
  return def;
}

const RegisterDef& TnKuxDCKUXCONTAMovCaixa::Definicao() const {
  // clang-format off
  static const RegisterDef padrao = comCondicao(Montar(false)), especifico = comCondicao(Montar(true));
  // clang-format on
  return FProduto == 2 ? especifico : padrao;
}

static const ClassRegistrar registro(ClasseOculta("TnKuxDCKUXCONTAMovCaixa", "DC", fabrica<TnKuxDCKUXCONTAMovCaixa>,
                                                  {.category = KuxPkPbMenu::Cadastros01_Contas40_CentroDeCustos,
                                                   .caption = "Plano de Contas",
                                                   .modules = {Modulo::Zuli, Modulo::nKux, Modulo::Wemo,
                                                               Modulo::Lavo}}));
