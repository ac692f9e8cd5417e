#pragma once
// Menu paths of the finance accounting integration.
namespace zuli::menu {
inline constexpr const char* Cadastros01_Contabilizacao70 =
    "01 Cadastros\\70 Contabilização\\01 Faturamento/Conta Receber/Recebimento";
inline constexpr const char* Cadastros01_TabelasContabeis70_Consultas00 =
    "01 Cadastros\\70 Tabelas Contábeis\\00 Consultas";
inline constexpr const char* Arquivos110 = "110 Arquivos";
}  // namespace zuli::menu
