/*
 * Builds column definitions that pair a code column with the lookup class that fills it. Each call
 * returns a fresh value, so a register can alter its copy without affecting the others.
 */
#include "ZuliColunas.h"

using namespace platform;

namespace zuli::coluna {

// Only the type and the description flag vary; the column is required in either case.
ColumnDef Escritorio(FieldType tipo, bool descricao) {
  return {
      .name = "CODIGOESCRIT",
      .type = tipo,
      .label = "Escritório",
      .dictionary = "CODIGOESCRIT",
      .required = true,
      .link = LinkDef{.lookupClass = "TDabuDCEscritorio", .keyFields = "CODIGOESCRIT", .showDescription = descricao}};
}

// With false the dictionary name stays empty, and the label written here is the only one given.
ColumnDef ServicoEscrit(bool dicionario) {
  return {.name = "CODIGOSERVICOESCRIT",
          .type = FieldType::SmallInt,
          .label = "Serviço",
          .dictionary = dicionario ? QStringLiteral("CODIGOSERVICOESCRIT") : QString(),
          .required = true,
          .link = LinkDef{
              .lookupClass = "TZuliDCServicoEscrit", .keyFields = "CODIGOSERVICOESCRIT", .showDescription = true}};
}

// The dictionary entry has a KUX prefix that the column and key field lack, so the names are not
// interchangeable.
ColumnDef CentroCusto() {
  return {.name = "CODIGOCENTROCUSTO",
          .type = FieldType::LargeInt,
          .label = "Centro de Custo",
          .dictionary = "KUXCODIGOCENTROCUSTO",
          .required = true,
          .link = LinkDef{
              .lookupClass = "TnKuxDCKUXCENTROCUSTO", .keyFields = "CODIGOCENTROCUSTO", .showDescription = true}};
}

}  // namespace zuli::coluna
