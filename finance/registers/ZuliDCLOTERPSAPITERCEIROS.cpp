#include "ZuliDCLOTERPSAPITERCEIROS.h"

#include <platform/registry.h>

using namespace platform;

TZuliDCLOTERPSAPITERCEIROS::TZuliDCLOTERPSAPITERCEIROS(QObject* parent) : TnDMLookup(parent) {}

const RegisterDef& TZuliDCLOTERPSAPITERCEIROS::Definicao() const {
  static const RegisterDef def{
      .tabela = "LOTERPSAPITERCEIROS",
      .chave = "CODIGOESCRIT;NUMEROLOTERPS;SERIENS;NUMERONS",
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
              {.name = "NUMEROLOTERPS", .type = FieldType::Integer, .label = "Lote RPS", .required = true},
              {.name = "SERIENS",
               .type = FieldType::String,
               .size = 4,
               .label = "Série",
               .hint = "Série da nota de serviço",
               .required = true,
               .editMask = ">",
               .link = LinkDef{.lookupClass = "ZuliDCServicoNota",
                               .keyFields = "CODIGOESCRIT;SERIENS",
                               .resultField = "SERIENS",
                               .opensRegister = true}},
              {.name = "NUMERONS",
               .type = FieldType::Integer,
               .label = "Número",
               .hint = "Número da nota de serviço",
               .required = true},
              {.name = "ID", .type = FieldType::Integer, .label = "Id"},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.NUMEROLOTERPS, T_T.SERIENS, T_T.NUMERONS",
      .cadCons = "TZuliDMLOTERPSAPITERCEIROS",
  };
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCLOTERPSAPITERCEIROS",
    .kind = "DC",
    .create = fabrica<TZuliDCLOTERPSAPITERCEIROS>,
    .menus = {{.category = "03 Consultas",
               .caption = "RPSs de Lotes Emitidos Via API de Terceiros",
               .index = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {7}}},
});
