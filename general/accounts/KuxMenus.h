#pragma once
// Menu categories of the chart and cost-centre registers.
namespace KuxMenus {
inline constexpr const char* Cadastros51 = "01 Cadastros\\40 Contas / Centro de Custos";  // nKux
inline constexpr const char* Cadastros7 = "01 Cadastros\\45 -Contas / Centro de Custos";  // Zuli
inline constexpr const char* Rateio51 = "01 Cadastros\\30 Contas / Centro de Custos";
}  // namespace KuxMenus
