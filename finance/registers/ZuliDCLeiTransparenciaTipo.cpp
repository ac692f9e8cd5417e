#include "ZuliDCLeiTransparenciaTipo.h"

#include <platform/registry.h>

using namespace platform;

TZuliDCLeiTransparenciaTipo::TZuliDCLeiTransparenciaTipo(QObject* parent) : TnDMLookup(parent) {}

const RegisterDef& TZuliDCLeiTransparenciaTipo::Definicao() const {
  static const RegisterDef def{
      .tabela = "LEITRANSPARENCIA",
      .chave = "CODIGOLEITRANSP",
      .campos =
          {
              {.name = "CODIGOLEITRANSP",
               .type = FieldType::Integer,
               .label = "Código",
               .required = true,
               .maxLength = 9,
               .autoIncrement = true},
              {.name = "DESCRLEITRANSP",
               .type = FieldType::String,
               .size = 300,
               .label = "Descrição",
               .required = true},
              {.name = "TIPO",
               .type = FieldType::Integer,
               .label = "Tipo",
               .required = true,
               .visible = false,
               .inTable = false},
          },
      .selecao =
          "T_T.CODIGOLEITRANSP, T_T.DESCRLEITRANSP, case when T_T.DESCRLEITRANSP like '%[%' or "
          "T_T.DESCRLEITRANSP like '%]%' then 0 else 1 end TIPO",
      .ordem = "T_T.CODIGOLEITRANSP",
      .cadCons = "TZuliDMLeiTransparencia",
  };
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCLeiTransparenciaTipo",
    .kind = "DC",
    .create = fabrica<TZuliDCLeiTransparenciaTipo>,
    .menus = {{.category = "02 Cadastros\\55 Serviços/00 Consultas",
               .caption = "Lei Transparência",
               .index = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {7}}},
});
