#include "ZuliDCCLIENTEAPITERCEIROS.h"

#include <platform/registry.h>

using namespace platform;

TZuliDCCLIENTEAPITERCEIROS::TZuliDCCLIENTEAPITERCEIROS(QObject* parent) : TnDMLookup(parent) {}

const RegisterDef& TZuliDCCLIENTEAPITERCEIROS::Definicao() const {
  static const RegisterDef def{
      .tabela = "CLIENTEAPITERCEIROS",
      .chave = "CODIGOCLIENTE",
      .campos =
          {
              {.name = "CODIGOCLIENTE",
               .type = FieldType::Integer,
               .label = "Cliente",
               .hint = "Código do cliente",
               .required = true,
               .link = LinkDef{.lookupClass = "ZuliDCCliente",
                               .keyFields = "CODIGOCLIENTE",
                               .resultField = "RAZAOSOCIALCLIENTE",
                               .opensRegister = true}},
              {.name = "ID", .type = FieldType::Integer, .label = "Id"},
          },
      .ordem = "T_T.CODIGOCLIENTE",
      .cadCons = "TZuliDMCLIENTEAPITERCEIROS",
  };
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCCLIENTEAPITERCEIROS",
    .kind = "DC",
    .create = fabrica<TZuliDCCLIENTEAPITERCEIROS>,
    .menus = {{.category = "03 Consultas",
               .caption = "Ids de Clientes - API de Terceiros",
               .index = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {7}}},
});
