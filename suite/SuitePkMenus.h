#pragma once
// Menu paths the SuitePk library puts its entries under. A path that another
// library also uses is declared there too, with the same text.
// A leading number orders each level of a menu path.

namespace SuitePkMenu {
inline constexpr const char* Cadastros01_Clientes20 = "01 Cadastros\\20 Clientes";
inline constexpr const char* Cadastros01_Escritorios10 = "01 Cadastros\\10 Escritórios";
inline constexpr const char* Cadastros01_TabelasGerais90 = "01 Cadastros\\90 Tabelas Gerais";
inline constexpr const char* Movimentos02_Financeiro03 = "02 Movimentos\\03 Financeiro";
}  // namespace SuitePkMenu
