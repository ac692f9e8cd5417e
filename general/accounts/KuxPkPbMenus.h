/*
 * Holds menu paths as compile-time strings, with a backslash between levels (written twice in each
 * literal).
 */
#pragma once
// Menu paths the KuxPkPb library puts its entries under.
// A leading number orders each level of a menu path.

namespace KuxPkPbMenu {
inline constexpr const char* Cadastros01_Consultas00 = "01 Cadastros\\00 Consultas";
inline constexpr const char* Cadastros01_Contas30_CentroDeCustos = "01 Cadastros\\30 Contas / Centro de Custos";
// Differs from the next path only in the singular "Custo"; as strings they are two paths, so one
// can't replace the other without changing the path.
inline constexpr const char* Cadastros01_Contas40_CentroDeCusto = "01 Cadastros\\40 Contas / Centro de Custo";
inline constexpr const char* Cadastros01_Contas40_CentroDeCustos = "01 Cadastros\\40 Contas / Centro de Custos";
// The hyphen after 45 belongs to the text; the 30 and 40 paths have none.
inline constexpr const char* Cadastros01_Contas45_CentroDeCustos = "01 Cadastros\\45 -Contas / Centro de Custos";
inline constexpr const char* Cadastros01_ConciliacaoBancaria50 = "01 Cadastros\\50 Conciliação Bancária";
inline constexpr const char* Consultas = "Consultas";
inline constexpr const char* Consultas04 = "04 Consultas";
inline constexpr const char* Utilitarios05 = "05 Utilitários";
inline constexpr const char* Utilitarios05_Zeramento03 = "05 Utilitários\\03 Zeramento";
inline constexpr const char* Movimentos02 = "02 Movimentos";
inline constexpr const char* Movimentos02_Financeiro03 = "02 Movimentos\\03 Financeiro";
// The second level has no number here, unlike "03 Financeiro" under the same first level.
inline constexpr const char* Movimentos02_AreaDeTrabalho = "02 Movimentos\\Área de Trabalho";
inline constexpr const char* Movimentos02_AreaDeTrabalho_Transacao = "02 Movimentos\\Área de Trabalho\\Transação";
}  // namespace KuxPkPbMenu

namespace KuxPkPbMenu {
// Shares number 50 with "Conciliação Bancária" above, so only the text tells the two apart.
inline constexpr const char* Cadastros01_TabelasContabeis50 = "01 Cadastros\\50 Tabelas Contábeis";
inline constexpr const char* Cadastros01_Contabilizacao70_Pagar10 =
    "01 Cadastros\\70 Contabilização\\10 Conta Pagar/Pagamento/Movimento";
inline constexpr const char* Arquivos110 = "110 Arquivos";
}  // namespace KuxPkPbMenu
