#pragma once
// Module numbers of every module program, in one place: libraries that may not
// include each other put entries under the same modules.

#include <set>

namespace platform {

using ModuleSet = std::set<int>;  // module numbers of the running program

namespace Modulo {
inline constexpr int Hiro = 0;
inline constexpr int M2 = 2;  // a sibling program known only by its number
inline constexpr int Huva = 5;
inline constexpr int Zuli = 7;
inline constexpr int Ivok = 11;
inline constexpr int Dabu = 50;
inline constexpr int nKux = 51;
inline constexpr int Buro = 52;
inline constexpr int Wemo = 53;
inline constexpr int Lavo = 54;
inline constexpr int Gexo = 76;
inline constexpr int Yaki = 77;
}  // namespace Modulo

// The framework's own menu paths (its users and rights); each library declares
// the paths of its own entries in a header of its own. A leading number orders
// each level of a menu path.
namespace Menu {
inline constexpr const char* Configuracoes10 = "10 Configurações";
}  // namespace Menu

}  // namespace platform
