#include "ZuliDMNumeroRecibo.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDMNumeroRecibo::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "NUMERORECIBO",
      .chave = "CODIGOESCRIT;CODIGOCAIXACONTA;DESPESARECEITA;NUMERORECIBO",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true},
              {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt, .label = "Conta Caixa",
               .dictionary = "CODIGOCAIXACONTA", .required = true},
              {.name = "DESPESARECEITA", .type = FieldType::SmallInt, .label = "Despesa/Receita",
               .dictionary = "DESPESARECEITA", .required = true},
              {.name = "NUMERORECIBO", .type = FieldType::Integer, .label = "Número Recibo", .required = true,
               .maxLength = 9},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCAIXACONTA, T_T.DESPESARECEITA, T_T.NUMERORECIBO",
      .cadCons = "",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMNumeroRecibo::Definicao() const { return Tabela(); }

static const ClassRegistrar registro(ClasseOculta(
    "TZuliDMNumeroRecibo", "DM", fabrica<TZuliDMNumeroRecibo>,
    {.caption = "Sequência de numeração para recibos", .index = 0, .imageIndex = 0, .modules = {Modulo::Zuli}},
    "TZuliDMContaReceber"));
