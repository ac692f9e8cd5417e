#pragma once
// Menu paths the ZuliPkPb library puts its entries under. A path that another
// library also uses is declared there too, with the same text.
// A leading number orders each level of a menu path.

namespace ZuliPkPbMenu {
inline constexpr const char* Cadastros00 = "00 Cadastros";
inline constexpr const char* Cadastros00_NFSe = "00 Cadastros/NFSe";
inline constexpr const char* Cadastros00_NFSe30 = "00 Cadastros\\30 NFSe";
inline constexpr const char* Cadastros01 = "01 Cadastros";
inline constexpr const char* Cadastros01_Consultas00 = "01 Cadastros\\00 Consultas";
inline constexpr const char* Cadastros01_Consultas00_Financeiro10 = "01 Cadastros\\00 Consultas\\10 Financeiro";
inline constexpr const char* Cadastros01_Consultas00_NFSe30 = "01 Cadastros\\00 Consultas\\30 NFSe";
inline constexpr const char* Cadastros01_Consultas00_Personalizacao6 = "01 Cadastros\\00 Consultas\\6 Personalização";
inline constexpr const char* Cadastros01_ContasCaixa30_Consultas00 = "01 Cadastros\\30 Contas Caixa\\00 Consultas";
inline constexpr const char* Cadastros02_Servicos35Traco = "02 Cadastros\\35 -Serviços";
inline constexpr const char* Cadastros02_Servicos55_Consultas00 = "02 Cadastros\\55 Serviços/00 Consultas";
inline constexpr const char* Consultas04 = "04 Consultas";
inline constexpr const char* Movimentos02 = "02 Movimentos";
inline constexpr const char* Movimentos02_Faturamento03_Consultas00 = "02 Movimentos\\03 Faturamento\\00 Consultas";
inline constexpr const char* New50 = "50 New";
inline constexpr const char* Utilitarios15 = "15 Utilitários";
}  // namespace ZuliPkPbMenu
