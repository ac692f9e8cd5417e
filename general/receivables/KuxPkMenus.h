#pragma once
// Menu paths the KuxPk library puts its entries under.
// A leading number orders each level of a menu path.

namespace KuxPkMenu {
inline constexpr const char* Cadastros01 = "01 Cadastros";
inline constexpr const char* Cadastros01Barra = "01 Cadastros\\";
inline constexpr const char* Cadastros01_Tabelas040 = "01 Cadastros\\040 Tabelas";
inline constexpr const char* Movimentos02 = "02 Movimentos";
inline constexpr const char* Faturamento02 = "02 Faturamento\\";
inline constexpr const char* Faturamento02_Consultas = "02 Faturamento\\Consultas";
inline constexpr const char* Consultas04 = "04 Consultas";
inline constexpr const char* Movimentos20 = "20 Movimentos";
}  // namespace KuxPkMenu
