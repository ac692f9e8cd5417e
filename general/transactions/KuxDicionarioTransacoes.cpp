// Dictionary entries of the transaction columns.
#include <platform/dictionary.h>

namespace {

const bool registrado = [] {
  using namespace platform;
  DataDictionary& d = DataDictionary::current();
  d.add({.name = "CODIGOACERTO",
         .label = "Transação",
         .type = FieldType::Integer,
         .rangeMin = 0,
         .rangeMax = 999999999,
         .rangeMessage = "Código da transação inválido!"});
  d.add({.name = "TIPOACERTO", .label = "Tipo", .type = FieldType::SmallInt});
  d.add({.name = "FINALIDADEACERTO",
         .label = "Operação",
         .type = FieldType::SmallInt,
         .pickList = "Recebimento=1;Pagamento=2;Movimentação=3",
         .control = ControlKind::Combo});
  d.add({.name = "TIPOMOVCAIXA",
         .label = "Tipo",
         .type = FieldType::SmallInt,
         .pickList = "Débito=1;Crédito=-1",
         .control = ControlKind::Combo});
  return true;
}();

}  // namespace
