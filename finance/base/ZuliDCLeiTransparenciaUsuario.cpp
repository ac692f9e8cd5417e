#include "ZuliDCLeiTransparenciaUsuario.h"

#include <platform/registry.h>

using namespace platform;

TZuliDCLeiTransparenciaUsuario::TZuliDCLeiTransparenciaUsuario(QObject* parent) : TnDMLookup(parent) {}

const RegisterDef& TZuliDCLeiTransparenciaUsuario::Definicao() const {
  static const RegisterDef def{
      .tabela = "LEITRANSPARENCIA",
      .chave = "CODIGOLEITRANSP",
      .campos = {
          {.name = "CODIGOLEITRANSP", .type = FieldType::Integer, .label = "Código", .required = true,
           .maxLength = 9, .autoIncrement = true},
          {.name = "DESCRLEITRANSP", .type = FieldType::String, .size = 300, .label = "Descrição", .required = true},
      },
      .condicao = "T_T.DESCRLEITRANSP not like '%[%' and T_T.DESCRLEITRANSP not like '%]%'",
      .ordem = "T_T.CODIGOLEITRANSP",
      .cadCons = "TZuliDMLeiTransparencia",
  };
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCLeiTransparenciaUsuario",
    .kind = "DC",
    .create = fabrica<TZuliDCLeiTransparenciaUsuario>,
    .menus = {{.category = "02 Cadastros\\55 Serviços/00 Consultas", .caption = "Lei Transparência", .index = 0,
               .criarMenu = false, .controlaDireito = false, .modules = {7}},
              {.category = "01 Cadastros", .caption = "Serviços", .index = 2, .separador = true, .criarMenu = false,
               .modules = {11}}},
});
