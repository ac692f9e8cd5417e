#include "HiroDCBanco.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& THiroDCBanco::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "BANCO",
      .chave = "CODIGOBANCO",
      .campos = {
          {.name = "CODIGOBANCO", .type = FieldType::SmallInt, .label = "Banco"},
          {.name = "NOMEBANCO", .type = FieldType::String, .size = 100, .label = "Nome"},
      },
      .ordem = "T_T.CODIGOBANCO",
      .cadCons = "THiroDMBanco",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{.name = "THiroDCBanco", .kind = "DC", .create = fabrica<THiroDCBanco>}};
