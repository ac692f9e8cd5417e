#include "ZuliDCLeiTransparencia.h"

#include <platform/registry.h>

using namespace platform;

TZuliDCLeiTransparencia::TZuliDCLeiTransparencia(QObject* parent) : TnDMLookup(parent) {}

const RegisterDef& TZuliDCLeiTransparencia::Definicao() const {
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
          },
      .ordem = "T_T.CODIGOLEITRANSP",
      .cadCons = "TZuliDMLeiTransparencia",
  };
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCLeiTransparencia",
    .kind = "DC",
    .create = fabrica<TZuliDCLeiTransparencia>,
    .menus = {{.category = "02 Cadastros\\55 Serviços/00 Consultas",
               .caption = "Lei Transparência",
               .index = 0,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {7}}},
});
