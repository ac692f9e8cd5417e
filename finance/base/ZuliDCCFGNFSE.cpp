/*
 * Describes table CFGNFSE to the platform's lookup machinery and registers the class under its
 * name with a factory and menu entries. The registrar is built during static initialisation, while
 * the definition waits for the first Definicao call and is then shared by reference.
 */
#include "ZuliDCCFGNFSE.h"
#include "ZuliPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// One static definition serves all instances, so it can hold nothing that depends on a user or
// session. TIPOAMBIENTE stores the digit and not the caption: picking "Homologação (Testes)"
// stores 2, and the default "1" is Produção.
const RegisterDef& TZuliDCCFGNFSE::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CFGNFSE",
      .chave = "CODIGOCFGNFSE",
      .campos =
          {
              {.name = "CODIGOCFGNFSE", .type = FieldType::SmallInt, .label = "Código", .dictionary = "CODIGOCFGNFSE",
               .required = true, .autoIncrement = true},
              {.name = "DESCRICAO", .type = FieldType::String, .size = 100, .label = "Descrição", .required = true},
              {.name = "CONFIGURACOES", .type = FieldType::String, .size = 8000, .label = "Configurações",
               .control = ControlKind::Memo},
              {.name = "TIPOAMBIENTE", .type = FieldType::String, .size = 1, .label = "Tipo Ambiente",
               .required = true, .defaultValue = QStringLiteral("1"), .pickList = "Produção=1;Homologação (Testes)=2"},
              {.name = "SENHA", .type = FieldType::String, .size = 20, .label = "Senha (Somente Araçatuba-SP)",
               .readOnly = true, .enabled = false, .encrypted = true},
          },
      .ordem = "T_T.CODIGOCFGNFSE",
      .cadCons = "TZuliDMCFGNFSE",
  };
  // clang-format on
  return def;
}

// The entries share a caption and differ in category and module; a module named in none of them
// has no entry here.
static const ClassRegistrar registro({
    .name = "TZuliDCCFGNFSE",
    .kind = "DC",
    .create = fabrica<TZuliDCCFGNFSE>,
    .menus = {{.category = ZuliPkPbMenu::Cadastros00_NFSe,
               .caption = "Configuração de Sistema NFSe",
               .modules = {Modulo::Hiro}},
              {.category = ZuliPkPbMenu::Cadastros00_NFSe30,
               .caption = "Configuração de Sistema NFSe",
               .modules = {Modulo::Zuli}},
              {.category = ZuliPkPbMenu::Cadastros01_Consultas00_NFSe30,
               .caption = "Configuração de Sistema NFSe",
               .modules = {Modulo::M2}}},
});
