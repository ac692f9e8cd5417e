#include "HiroDCMunicipio.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& THiroDCMunicipio::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "MUNICIPIO",
      .chave = "SIGLAESTADO;CODIGOMUNIC",
      .campos = {
          {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF"},
          {.name = "CODIGOMUNIC", .type = FieldType::Integer, .label = "Código"},
          {.name = "NOMEMUNIC", .type = FieldType::String, .size = 100, .label = "Nome"},
          {.name = "CODIGOMUNICIPIO", .type = FieldType::Integer, .label = "Código Geral"},
          {.name = "CODIGOFEDERAL", .type = FieldType::Integer, .label = "Código IBGE"},
          {.name = "SISTEMANFSE", .type = FieldType::SmallInt, .label = "Sistema NFS-e"},
      },
      .ordem = "T_T.SIGLAESTADO, T_T.NOMEMUNIC",
      .cadCons = "THiroDMMunicipio",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{.name = "THiroDCMunicipio", .kind = "DC", .create = fabrica<THiroDCMunicipio>}};
