/*
 * Gives each menu path one name, so that entries meant for the same place share exactly the same
 * text. A doubled backslash in the source is one backslash in the string and parts two levels; a
 * forward slash is plain text inside a level. The constants are inline, so the header can be
 * included in many sources without duplicate definitions. Numbers are part of the text: two paths
 * that differ only in a number are different places.
 */
#pragma once
// Menu paths the ZuliPk library puts its entries under. A path that another
// library or the framework also uses is declared there too, with the same text;
// the framework's own (platform/modules.h `Menu::`) are not repeated here.
// A leading number orders each level of a menu path.

namespace ZuliPkMenu {
inline constexpr const char* Cadastros00 = "00 Cadastros";
inline constexpr const char* Arquivos110 = "110 Arquivos";
inline constexpr const char* Cadastros01 = "01 Cadastros";
inline constexpr const char* Cadastros01_Clientes20 = "01 Cadastros\\20 Clientes";
// The slash stays within the second level, so this path has two levels, while the next constant
// has three and is another place.
inline constexpr const char* Cadastros01_Clientes20_Consultas = "01 Cadastros\\20 Clientes / Consultas";
inline constexpr const char* Cadastros01_Clientes20_Consultas00 = "01 Cadastros\\20 Clientes\\00 Consultas";
inline constexpr const char* Cadastros01_Consultas00 = "01 Cadastros\\00 Consultas";
inline constexpr const char* Cadastros01_ContasCaixa30 = "01 Cadastros\\30 Contas Caixa";
inline constexpr const char* Cadastros01_ContasCentroCusto45 = "01 Cadastros\\45 -Contas / Centro de Custos";
inline constexpr const char* Cadastros01_NFSe30 = "01 Cadastros\\30 NFSe";
inline constexpr const char* Cadastros02_Servicos35 = "02 Cadastros\\35 Serviços";
inline constexpr const char* Cadastros02_Servicos55_Consultas00 = "02 Cadastros\\55 Serviços/00 Consultas";
inline constexpr const char* Configuracoes10_Consultas00 = "10 Configurações\\00 Consultas";
inline constexpr const char* Consultas03 = "03 Consultas";
inline constexpr const char* Consultas03_Movimentos02 = "03 Consultas\\02 Movimentos";
inline constexpr const char* Funcionarios02_Cadastros010 = "02 Funcionários\\010 Cadastros";
inline constexpr const char* Movimentos00_Faturamento00 = "00 Movimentos\\00 Faturamento";
inline constexpr const char* Movimentos00_Financeiro00 = "00 Movimentos\\00 Financeiro";
inline constexpr const char* Movimentos02_ControleImpostos01 = "02 Movimentos\\01 Controle Impostos";
inline constexpr const char* Movimentos02_ControleImpostos01_Consultas00 =
    "02 Movimentos\\01 Controle Impostos\\00 Consultas";
// Same caption as the 01 path above but another number, so the two cannot stand in for each other;
// the same goes for Faturamento 02 and 03.
inline constexpr const char* Movimentos02_ControleImpostos03 = "02 Movimentos\\03 Controle Impostos";
inline constexpr const char* Movimentos02_ControleImpostos03_Consultas00 =
    "02 Movimentos\\03 Controle Impostos\\00 Consultas";
inline constexpr const char* Movimentos02_Faturamento02 = "02 Movimentos\\02 Faturamento";
inline constexpr const char* Movimentos02_Faturamento02_Consultas00 = "02 Movimentos\\02 Faturamento\\00 Consultas";
inline constexpr const char* Movimentos02_Faturamento03 = "02 Movimentos\\03 Faturamento";
inline constexpr const char* Movimentos02_Faturamento03_Consultas00 = "02 Movimentos\\03 Faturamento\\00 Consultas";
inline constexpr const char* Movimentos02_Financeiro03 = "02 Movimentos\\03 Financeiro";
inline constexpr const char* Movimentos02_Financeiro03_Consultas00 = "02 Movimentos\\03 Financeiro\\00 Consultas";
// Ends in the separator, so it does not compare equal to a plain "02 Movimentos".
inline constexpr const char* Movimentos02_Raiz = "02 Movimentos\\";
// The DARF screen's category is this path with one more level, "034 DARF"; it spells the text out
// itself, so a change here has to be repeated there.
inline constexpr const char* Relatorios070_Movimentos03_Faturamento02 = "070 Relatórios\\03 Movimentos\\02 Faturamento";
inline constexpr const char* UsoInterno = "Uso Interno";
inline constexpr const char* Utilitarios15 = "15 Utilitários";
inline constexpr const char* Utilitarios15_Usuarios01 = "15 Utilitários\\01 Usuários";
inline constexpr const char* Utilitarios00 = "00 Utilitários";
inline constexpr const char* Utilitarios01_Auditoria110 = "01 Utilitários\\110 Auditoria";
}  // namespace ZuliPkMenu
