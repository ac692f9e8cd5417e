#pragma once
// Checks of the federal number (CPF or CNPJ) that the suite's person, client
// and establishment registers share. They run in their before-post code, so a
// row imported from a spreadsheet meets them as a typed one does.
#include <platform/dataset.h>

#include <QString>

namespace suite {

// TIPOINSCR / TIPOINSCFEDERAL of the suite's tables.
inline constexpr int TipoInscrCPF = 1;
inline constexpr int TipoInscrCNPJ = 2;
inline constexpr int TipoInscrCNO = 3;

// Refuses a CPF or CNPJ whose check digits fail and leaves it masked
// ("11.222.333/0001-81"), the form the tables keep. An empty number is the
// column's required rule's business; a CNO is not checked.
void ChecarInscricaoFederal(platform::Dataset& ds, const QString& campoTipo, const QString& campoInscr);

// Refuses a number that another row of the table already holds. `chave` is the
// row's own key column; `extra` an optional further column that must match
// too (SEQUENCIA of the persons).
void ChecarInscricaoDuplicada(platform::Dataset& ds, const QString& tabela, const QString& campoInscr,
                              const QString& chave, const QString& descricao, const QString& extra = {});

}  // namespace suite
