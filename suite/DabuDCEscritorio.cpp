#include "DabuDCEscritorio.h"

#include <platform/registry.h>

using namespace platform;

const RegisterDef& TDabuDCEscritorio::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "ESCRITORIO",
      .chave = "CODIGOESCRIT",
      .campos = {
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .label = "Escritório"},
          {.name = "NOMEESCRIT", .type = FieldType::String, .size = 100, .label = "Nome do Escritório"},
          {.name = "CODIGOEMPRESA", .type = FieldType::Integer, .label = "Empresa"},
          {.name = "CODIGOESTAB", .type = FieldType::Integer, .label = "Estabelecimento"},
          {.name = "NOME", .type = FieldType::String, .size = 100, .label = "Nome", .inTable = false},
      },
      .selecao = "T_T.CODIGOESCRIT, T_T.NOMEESCRIT, T_T.CODIGOEMPRESA, T_T.CODIGOESTAB, T_T.NOMEESCRIT as NOME",
      .origem = "ESCRITORIO T_T left join EMPRESA EM on EM.CODIGOEMPRESA = T_T.CODIGOEMPRESA",
      .ordem = "T_T.CODIGOESCRIT",
      .cadCons = "TDabuDMEmpresa",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{.name = "TDabuDCEscritorio", .kind = "DC", .create = fabrica<TDabuDCEscritorio>}};
