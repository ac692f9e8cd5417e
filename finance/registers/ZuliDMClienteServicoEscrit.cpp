/*
 * Declares a table of client and office service pairs and registers the class that edits it.
 * Tabela holds the one description and Definicao returns it.
 */
#include "ZuliDMClienteServicoEscrit.h"
#include "ZuliColunas.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// A row has no flag or value beside its key, so its existence is the whole information: adding the
// pair sets the block and deleting it lifts the block. The key and the sort order name
// CODIGOSERVICOESCRIT, which the shared column builder has to supply.
const RegisterDef& TZuliDMClienteServicoEscrit::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CLIENTESERVICOESCRIT",
      .chave = "CODIGOCLIENTE;CODIGOSERVICOESCRIT",
      .campos =
          {
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .dictionary = "CODIGOCLIENTE",
               .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCCliente", .keyFields = "CODIGOCLIENTE", .showDescription = true},
               .maxLength = 9},
              zuli::coluna::ServicoEscrit(true),
          },
      .ordem = "T_T.CODIGOCLIENTE, T_T.CODIGOSERVICOESCRIT",
      .cadCons = "TZuliDCClienteServicoEscrit",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMClienteServicoEscrit::Definicao() const { return Tabela(); }

static const ClassRegistrar registro({
    .name = "TZuliDMClienteServicoEscrit",
    .kind = "DM",
    .create = fabrica<TZuliDMClienteServicoEscrit>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Bloquear Serviços",
               .index = 30,
               .imageIndex = 0,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
