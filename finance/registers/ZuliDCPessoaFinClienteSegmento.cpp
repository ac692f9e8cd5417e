#include "ZuliDCPessoaFinClienteSegmento.h"

#include <platform/registry.h>

using namespace platform;

TZuliDCPessoaFinClienteSegmento::TZuliDCPessoaFinClienteSegmento(QObject* parent) : TnDMLookup(parent) {}

const RegisterDef& TZuliDCPessoaFinClienteSegmento::Definicao() const {
  static const RegisterDef def{
      .tabela = "PESSOAFINCLIENTESEGMENTO",
      .chave = "CODIGOPESSOAFIN;DATAINICIOSEGMENTO",
      .campos =
          {
              {.name = "CODIGOPESSOAFIN",
               .type = FieldType::Integer,
               .label = "Cliente",
               .dictionary = "CODIGOPESSOAFIN",
               .required = true,
               .visible = false},
              {.name = "DATAINICIOSEGMENTO",
               .type = FieldType::Date,
               .label = "Data Início Segmentação",
               .required = true},
              {.name = "CODIGOSEGMENTO",
               .type = FieldType::Integer,
               .label = "Segmento",
               .dictionary = "CODIGOSEGMENTO",
               .required = true},
          },
      .ordem = "T_T.CODIGOPESSOAFIN, T_T.DATAINICIOSEGMENTO",
      .cadCons = "TZuliDMPessoaFinClienteSegmento",
  };
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCPessoaFinClienteSegmento",
    .kind = "DC",
    .create = fabrica<TZuliDCPessoaFinClienteSegmento>,
    .menus = {{.category = "01 Cadastros\\00 Consultas",
               .caption = "Segmentação de Clientes",
               .index = 1,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {7}}},
});
