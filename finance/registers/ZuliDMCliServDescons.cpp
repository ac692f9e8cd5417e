/*
 * Declares, for each pair of client and office service, a quantity to disregard, and registers the
 * class that edits it. Tabela holds the one description and Definicao returns it.
 */
#include "ZuliDMCliServDescons.h"
#include "ZuliColunas.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// The key allows one quantity per client and service. The service column comes from a shared
// builder, and the name it gives must stay CODIGOSERVICOESCRIT, because the key and the sort order
// spell it out. The quantity is required with a minimum of 0, so 0 is accepted and -1 is out of
// range.
const RegisterDef& TZuliDMCliServDescons::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CLISERVDESCONS",
      .chave = "CODIGOCLIENTE;CODIGOSERVICOESCRIT",
      .campos =
          {
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .dictionary = "CODIGOCLIENTE",
               .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCCliente", .keyFields = "CODIGOCLIENTE", .showDescription = true},
               .maxLength = 9},
              zuli::coluna::ServicoEscrit(true),
              {.name = "QUANTIDADEDESCONSIDERAR", .type = FieldType::Integer, .label = "Quantidade Desconsiderar",
               .required = true, .rangeMin = 0},
          },
      .ordem = "T_T.CODIGOCLIENTE, T_T.CODIGOSERVICOESCRIT",
      .cadCons = "TZuliDCCliServDescons",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMCliServDescons::Definicao() const { return Tabela(); }

static const ClassRegistrar registro({
    .name = "TZuliDMCliServDescons",
    .kind = "DM",
    .create = fabrica<TZuliDMCliServDescons>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Quantidades Serviços Desconsiderar",
               .index = 30,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
