#include "HiroDCImposto.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& THiroDCImposto::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "IMPOSTO",
      .chave = "CODIGOIMPOSTO;VARIACAOIMPOSTO",
      .campos = {
          {.name = "CODIGOIMPOSTO", .type = FieldType::Integer, .label = "Imposto"},
          {.name = "VARIACAOIMPOSTO", .type = FieldType::SmallInt, .label = "Variação"},
          {.name = "DESCRIMPOSTO", .type = FieldType::String, .size = 100, .label = "Descrição"},
          {.name = "CODIGOGRUPOIMPOSTO", .type = FieldType::String, .size = 10, .label = "Grupo"},
      },
      .ordem = "T_T.CODIGOIMPOSTO, T_T.VARIACAOIMPOSTO",
      .cadCons = "THiroDMImposto",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{.name = "THiroDCImposto", .kind = "DC", .create = fabrica<THiroDCImposto>}};
