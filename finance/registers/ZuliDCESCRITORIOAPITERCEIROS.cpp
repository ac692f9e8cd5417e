#include "ZuliDCESCRITORIOAPITERCEIROS.h"

#include <platform/registry.h>

using namespace platform;

TZuliDCESCRITORIOAPITERCEIROS::TZuliDCESCRITORIOAPITERCEIROS(QObject* parent) : TnDMLookup(parent) {}

const RegisterDef& TZuliDCESCRITORIOAPITERCEIROS::Definicao() const {
  static const RegisterDef def{
      .tabela = "ESCRITORIOAPITERCEIROS",
      .chave = "CODIGOESCRIT",
      .campos =
          {
              {.name = "CODIGOESCRIT",
               .type = FieldType::Integer,
               .hint = "Informe o código do Escritório",
               .dictionary = "CODIGOESCRIT",
               .required = true,
               .visible = false,
               .link = LinkDef{.lookupClass = "DabuDCEscritorio",
                               .keyFields = "CODIGOESCRIT",
                               .resultField = "NOME",
                               .opensRegister = true}},
              {.name = "ID", .type = FieldType::Integer, .label = "Id"},
          },
      .ordem = "T_T.CODIGOESCRIT",
      .cadCons = "TZuliDMESCRITORIOAPITERCEIROS",
  };
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCESCRITORIOAPITERCEIROS",
    .kind = "DC",
    .create = fabrica<TZuliDCESCRITORIOAPITERCEIROS>,
    .menus = {{.category = "03 Consultas",
               .caption = "Ids de Escritório - API de Terceiros",
               .index = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {7}}},
});
