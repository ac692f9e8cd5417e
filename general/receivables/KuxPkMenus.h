#pragma once
// Menu paths the KuxPk library puts its entries under.
// A leading number orders each level of a menu path.

namespace KuxPkMenu {
inline constexpr const char* Consultas04 = "04 Consultas";
inline constexpr const char* Movimentos20 = "20 Movimentos";
}  // namespace KuxPkMenu
