#include "ZuliDCLEITRANSPSERVICOALIQUOTA.h"

#include <platform/registry.h>

using namespace platform;

TZuliDCLEITRANSPSERVICOALIQUOTA::TZuliDCLEITRANSPSERVICOALIQUOTA(QObject* parent) : TnDMLookup(parent) {}

const RegisterDef& TZuliDCLEITRANSPSERVICOALIQUOTA::Definicao() const {
  static const RegisterDef def{
      .tabela = "LEITRANSPSERVICOALIQUOTA",
      .chave = "CODIGOSERVICOIBPT;SIGLAESTADO;SEQALIQUOTA",
      .campos =
          {
              {.name = "CODIGOSERVICOIBPT",
               .type = FieldType::Integer,
               .label = "Serviço IBPT",
               .dictionary = "CODIGOSERVICOIBPT",
               .required = true,
               .visible = false},
              {.name = "SIGLAESTADO",
               .type = FieldType::FixedString,
               .size = 2,
               .label = "UF",
               .dictionary = "SIGLAESTADO",
               .required = true},
              {.name = "SEQALIQUOTA",
               .type = FieldType::SmallInt,
               .label = "Sequência",
               .required = true,
               .visible = false,
               .autoIncrement = true},
              {.name = "DATAINICIALALIQUOTA", .type = FieldType::Date, .label = "Data Inicial", .required = true},
              {.name = "DATAFINALALIQUOTA", .type = FieldType::Date, .label = "Data Final", .required = true},
              {.name = "PERCENTFEDERALALIQUOTA",
               .type = FieldType::Decimal,
               .precision = 18,
               .scale = 2,
               .label = "Alíquota % Federal",
               .required = true},
              {.name = "PERCENTEXPORTIMPORTALIQUOTA",
               .type = FieldType::Decimal,
               .precision = 18,
               .scale = 2,
               .label = "Alíquota % Exp/Imp",
               .required = true},
              {.name = "PERCENTESTADUALALIQUOTA",
               .type = FieldType::Decimal,
               .precision = 18,
               .scale = 2,
               .label = "Alíquota % Estadual",
               .required = true},
              {.name = "PERCENTMUNICIPALALIQUOTA",
               .type = FieldType::Decimal,
               .precision = 18,
               .scale = 2,
               .label = "Alíquota % Municipal",
               .required = true},
              {.name = "CHAVEALIQUOTA", .type = FieldType::String, .size = 10, .label = "Chave"},
              {.name = "FONTEALIQUOTA", .type = FieldType::String, .size = 20, .label = "Fonte", .required = true},
          },
      .ordem = "T_T.CODIGOSERVICOIBPT, T_T.SIGLAESTADO, T_T.SEQALIQUOTA",
      .cadCons = "TZuliDMLEITRANSPSERVICOALIQUOTA",
  };
  return def;
}

static const ClassRegistrar registro({
    .name = "TZuliDCLEITRANSPSERVICOALIQUOTA",
    .kind = "DC",
    .create = fabrica<TZuliDCLEITRANSPSERVICOALIQUOTA>,
    .menus = {{.category = "01 Cadastros\\00 Consultas",
               .caption = "Índices (%) IBPT-Lei Transparência",
               .index = 10,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {7}}},
});
