#include "DabuDCEndereco.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& TDabuDCEndereco::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "VENDERECO",
      .chave = "CODIGOENDERECO",
      .campos = {
          {.name = "CODIGOENDERECO", .type = FieldType::Integer, .label = "Código"},
          {.name = "DSTIPOLOGRADORO", .type = FieldType::String, .size = 50, .label = "Tipo"},
          {.name = "NOMELOGRADORO", .type = FieldType::String, .size = 100, .label = "Logradouro"},
          {.name = "COMPLEMENTO", .type = FieldType::String, .size = 100, .label = "Complemento"},
          {.name = "NOMEBAIRRO", .type = FieldType::String, .size = 100, .label = "Bairro"},
          {.name = "NOMEMUNIC", .type = FieldType::String, .size = 100, .label = "Município"},
          {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF"},
          {.name = "CEP", .type = FieldType::String, .size = 9, .label = "CEP"},
      },
      .ordem = "T_T.SIGLAESTADO, T_T.NOMEMUNIC, T_T.NOMELOGRADORO",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{
    {.name = "TDabuDCEndereco", .kind = "DC", .create = fabrica<TDabuDCEndereco>, .dono = "TDabuDMPessoaEndereco"}};
