#pragma once
// Menu paths the KuxPkPb library puts its entries under.
// A leading number orders each level of a menu path.

namespace KuxPkPbMenu {
inline constexpr const char* Cadastros01_Contas30_CentroDeCustos = "01 Cadastros\\30 Contas / Centro de Custos";
inline constexpr const char* Cadastros01_Contas40_CentroDeCusto = "01 Cadastros\\40 Contas / Centro de Custo";
inline constexpr const char* Cadastros01_Contas40_CentroDeCustos = "01 Cadastros\\40 Contas / Centro de Custos";
inline constexpr const char* Cadastros01_Contas45_CentroDeCustos = "01 Cadastros\\45 -Contas / Centro de Custos";
inline constexpr const char* Consultas = "Consultas";
inline constexpr const char* Consultas04 = "04 Consultas";
inline constexpr const char* Utilitarios05 = "05 Utilitários";
inline constexpr const char* Utilitarios05_Zeramento03 = "05 Utilitários\\03 Zeramento";
}  // namespace KuxPkPbMenu
