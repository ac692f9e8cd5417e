#include "HiroDCAgencia.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& THiroDCAgencia::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "AGENCIA",
      .chave = "CODIGOAGENCIABANC",
      .campos = {
          {.name = "CODIGOAGENCIABANC", .type = FieldType::Integer, .label = "Código"},
          {.name = "CODIGOBANCO", .type = FieldType::SmallInt, .label = "Banco"},
          {.name = "NUMEROAGENCIA", .type = FieldType::Integer, .label = "Agência"},
          {.name = "DIGITOAGENCIA", .type = FieldType::String, .size = 2, .label = "Dígito"},
          {.name = "NOMEAGENCIA", .type = FieldType::String, .size = 100, .label = "Nome"},
          {.name = "NOMEBANCO", .type = FieldType::String, .size = 100, .label = "Nome do Banco", .inTable = false},
      },
      .selecao = "T_T.CODIGOAGENCIABANC, T_T.CODIGOBANCO, T_T.NUMEROAGENCIA, T_T.DIGITOAGENCIA, T_T.NOMEAGENCIA,"
                 " BA.NOMEBANCO",
      .origem = "AGENCIA T_T join BANCO BA on BA.CODIGOBANCO = T_T.CODIGOBANCO",
      .ordem = "T_T.CODIGOBANCO, T_T.NUMEROAGENCIA",
      .cadCons = "THiroDMAgencia",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{.name = "THiroDCAgencia", .kind = "DC", .create = fabrica<THiroDCAgencia>}};
