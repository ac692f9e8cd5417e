// Dictionary entries of the chart and cost-centre columns.
#include <platform/dictionary.h>

namespace {

const bool registrado = [] {
  using namespace platform;
  DataDictionary& d = DataDictionary::current();
  d.add({.name = "CODIGOCONTA",
         .label = "Conta",
         .type = FieldType::Integer,
         .rangeMin = 1,
         .rangeMax = 999999999,
         .rangeMessage = "Código da conta inválido!"});
  d.add({.name = "TIPOKUXCONTA",
         .label = "Tipo",
         .type = FieldType::SmallInt,
         .pickList = "Sintética=1;Analítica=2",
         .control = ControlKind::Combo});
  d.add({.name = "KUXCODIGOCENTROCUSTO",
         .label = "Centro de Custo",
         .type = FieldType::LargeInt,
         .rangeMin = 1,
         .rangeMax = Q_INT64_C(9999999999),
         .rangeMessage = "Código do centro  de custo inválido!"});
  d.add({.name = "TIPOMASCCLASSIFICACAO", .label = "Classificação", .type = FieldType::String, .size = 60});
  return true;
}();

}  // namespace
