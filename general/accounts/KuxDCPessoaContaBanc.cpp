/*
 * Defines a lookup over PESSOACONTABANC that offers the holder, account, description, number and
 * digit of bank accounts.
 */
#include "KuxDCPessoaContaBanc.h"

#include <platform/registry.h>

using namespace platform;

// The key is the pair of holder and account, in the same sequence as the sort order, so code that
// identifies a row must carry both values. The definition is built on the first call and shared by
// all instances.
const RegisterDef& TnKuxDCPESSOACONTABANC::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "PESSOACONTABANC",
      .chave = "CODIGOPESSOAFIN;CODIGOCONTABANC",
      .campos = {{.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Titular", .required = true},
                 {.name = "CODIGOCONTABANC", .type = FieldType::Integer, .label = "Conta Bancária", .required = true},
                 {.name = "DSCONTABANC", .size = 30, .label = "Descrição"},
                 {.name = "NRCONTABANC", .size = 20, .label = "Número"},
                 {.name = "DGCONTABANC", .size = 2, .label = "Dígito"}},
      .ordem = "T_T.CODIGOPESSOAFIN, T_T.CODIGOCONTABANC",
  };
  // clang-format on
  return def;
}

static ClassRegistrar registro({
    .name = "TnKuxDCPESSOACONTABANC",
    .kind = "DC",
    .create = fabrica<TnKuxDCPESSOACONTABANC>,
    .dono = "TDabuDMPESSOA",
});
