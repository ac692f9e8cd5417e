#pragma once
// Columns that several of the library's registers carry with the same link:
// each is declared once here, so that a register names it instead of copying it.
#include <platform/fields.h>

namespace zuli::coluna {

// The office, chosen from its lookup; "descricao" shows its name beside.
platform::ColumnDef Escritorio(platform::FieldType tipo = platform::FieldType::SmallInt, bool descricao = false);
// The office's service, chosen from its lookup with its description beside;
// "dicionario": label and bounds also from its dictionary entry.
platform::ColumnDef ServicoEscrit(bool dicionario);
// The cost centre of the general module, with its description beside.
platform::ColumnDef CentroCusto();

}  // namespace zuli::coluna
