#include "HiroDCServicoMunicipal.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& THiroDCServicoMunicipal::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOMUNICIPAL",
      .chave = "SIGLAESTADO;CODIGOMUNIC;CODIGO",
      .campos = {
          {.name = "SIGLAESTADO", .type = FieldType::FixedString, .size = 2, .label = "UF"},
          {.name = "CODIGOMUNIC", .type = FieldType::Integer, .label = "Município"},
          {.name = "CODIGO", .type = FieldType::String, .size = 15, .label = "Código"},
          {.name = "DESCRICAO", .type = FieldType::String, .size = 200, .label = "Descrição"},
          {.name = "NOMEMUNIC", .type = FieldType::String, .size = 100, .label = "Nome do Município",
           .inTable = false},
      },
      .selecao = "T_T.SIGLAESTADO, T_T.CODIGOMUNIC, T_T.CODIGO, T_T.DESCRICAO, MU.NOMEMUNIC",
      .origem = "SERVICOMUNICIPAL T_T join MUNICIPIO MU on MU.SIGLAESTADO = T_T.SIGLAESTADO"
                " and MU.CODIGOMUNIC = T_T.CODIGOMUNIC",
      .ordem = "T_T.SIGLAESTADO, T_T.CODIGOMUNIC, T_T.CODIGO",
      .cadCons = "THiroDMServicoMunicipal",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{
    {.name = "THiroDCServicoMunicipal", .kind = "DC", .create = fabrica<THiroDCServicoMunicipal>}};
