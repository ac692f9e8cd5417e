#include "HiroDCCliente.h"

#include <platform/registry.h>

using namespace platform;

THiroDCCliente::THiroDCCliente(QObject* parent) : TnDMLookup(parent) { SetCampoData("DATABAIXACLIENTE"); }

const RegisterDef& THiroDCCliente::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CLIENTE",
      .chave = "CODIGOCLIENTE",
      .campos = {
          {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Código"},
          {.name = "RAZAOSOCIALCLIENTE", .type = FieldType::String, .size = 100, .label = "Razão Social"},
          {.name = "NOMEFANTASIACLIENTE", .type = FieldType::String, .size = 100, .label = "Nome Fantasia"},
          {.name = "TIPOINSCR", .type = FieldType::SmallInt, .label = "Tipo"},
          {.name = "INSCRFEDERAL", .type = FieldType::String, .size = 18, .label = "CNPJ/CPF"},
          {.name = "DATABAIXACLIENTE", .type = FieldType::Date, .label = "Baixa"},
      },
      .ordem = "T_T.RAZAOSOCIALCLIENTE",
      .cadCons = "THiroDMCliente",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registro{{.name = "THiroDCCliente", .kind = "DC", .create = fabrica<THiroDCCliente>}};
