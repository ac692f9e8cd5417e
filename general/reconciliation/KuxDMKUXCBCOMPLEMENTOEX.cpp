/*
 * Maintains the KUXCBCOMPLEMENTOEX table, which ties a complement code to a bank description and
 * records how that description is to be compared. The mode is stored as 1, 2 or 3 but picked as
 * whole text, start of text or any part, with 1 as the default. The bank description is chosen
 * through the lookup on KUXCBEXTRATO.
 */
#include "KuxPkPbMenus.h"
#include "KuxRegrasConciliacao.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The key is the pair of codes, so one complement can hold several bank descriptions, each with
// its own compare mode.
const RegisterDef& TnKuxDMKUXCBCOMPLEMENTOEX::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCBCOMPLEMENTOEX",
      .chave = "CODIGOCOMPLEMENTO;CODIGOEXTRATO",
      .campos = {
          {.name = "CODIGOCOMPLEMENTO", .type = FieldType::SmallInt, .dictionary = "CODIGOCOMPLEMENTO",
           .required = true, .visible = false},
          {.name = "CODIGOEXTRATO", .type = FieldType::SmallInt, .label = "Descrição Bancária",
           .dictionary = "CODIGOEXTRATO", .required = true,
           .link = LinkDef{.lookupClass = "TnKuxDCKUXCBEXTRATO", .keyFields = "CODIGOEXTRATO"}},
          {.name = "AVALIARDESCR", .type = FieldType::SmallInt, .label = "Avaliar Descrição",
           .dictionary = "AVALIARDESCR", .required = true, .defaultValue = 1,
           .pickList = "Texto inteiro=1;Início do texto=2;Qualquer parte=3"},
      },
      .ordem = "T_T.CODIGOCOMPLEMENTO, T_T.CODIGOEXTRATO",
      .cadCons = "TnKuxDCKUXCBCOMPLEMENTOEX",
  };
  // clang-format on
  return def;
}

void TnKuxDMKUXCBCOMPLEMENTOEX::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  // Set after the base call, so that nothing the base configures comes later and overrides it.
  SetAutoInsert(true);
}

static const ClassRegistrar registro{{
    .name = "TnKuxDMKUXCBCOMPLEMENTOEX",
    .kind = "DM",
    .create = fabrica<TnKuxDMKUXCBCOMPLEMENTOEX>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_ConciliacaoBancaria50,
               .caption = "Ligação Extrato",
               .index = 30,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDMKUXCBCOMPLEMENTO",
}};
