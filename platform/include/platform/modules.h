#pragma once
// Module numbers and menu paths of every module program, in one place: libraries
// that may not include each other put entries under the same paths and modules.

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

// A leading number orders each level of a menu path.
namespace Menu {
inline constexpr const char* Cadastros00 = "00 Cadastros";
inline constexpr const char* Cadastros00_NFSe = "00 Cadastros/NFSe";
inline constexpr const char* Cadastros00_NFSe30 = "00 Cadastros\\30 NFSe";
inline constexpr const char* Cadastros01 = "01 Cadastros";
inline constexpr const char* Cadastros01_Clientes20 = "01 Cadastros\\20 Clientes";
inline constexpr const char* Cadastros01_Clientes20_Consultas = "01 Cadastros\\20 Clientes / Consultas";
inline constexpr const char* Cadastros01_Clientes20_Consultas00 = "01 Cadastros\\20 Clientes\\00 Consultas";
inline constexpr const char* Cadastros01_Consultas00 = "01 Cadastros\\00 Consultas";
inline constexpr const char* Cadastros01_Consultas00_Financeiro10 = "01 Cadastros\\00 Consultas\\10 Financeiro";
inline constexpr const char* Cadastros01_Consultas00_NFSe30 = "01 Cadastros\\00 Consultas\\30 NFSe";
inline constexpr const char* Cadastros01_Consultas00_Personalizacao6 = "01 Cadastros\\00 Consultas\\6 Personalização";
inline constexpr const char* Cadastros01_Contas30_CentroDeCustos = "01 Cadastros\\30 Contas / Centro de Custos";
inline constexpr const char* Cadastros01_Contas40_CentroDeCusto = "01 Cadastros\\40 Contas / Centro de Custo";
inline constexpr const char* Cadastros01_Contas40_CentroDeCustos = "01 Cadastros\\40 Contas / Centro de Custos";
inline constexpr const char* Cadastros01_Contas45_CentroDeCustos = "01 Cadastros\\45 -Contas / Centro de Custos";
inline constexpr const char* Cadastros01_ContasCaixa30 = "01 Cadastros\\30 Contas Caixa";
inline constexpr const char* Cadastros01_ContasCaixa30_Consultas00 = "01 Cadastros\\30 Contas Caixa\\00 Consultas";
inline constexpr const char* Cadastros01_Escritorios10 = "01 Cadastros\\10 Escritórios";
inline constexpr const char* Cadastros01_NFSe30 = "01 Cadastros\\30 NFSe";
inline constexpr const char* Cadastros01_TabelasGerais90 = "01 Cadastros\\90 Tabelas Gerais";
inline constexpr const char* Cadastros02_Servicos35 = "02 Cadastros\\35 Serviços";
inline constexpr const char* Cadastros02_Servicos35Traco = "02 Cadastros\\35 -Serviços";
inline constexpr const char* Cadastros02_Servicos55_Consultas00 = "02 Cadastros\\55 Serviços/00 Consultas";
inline constexpr const char* Configuracoes10 = "10 Configurações";
inline constexpr const char* Configuracoes10_Consultas00 = "10 Configurações\\00 Consultas";
inline constexpr const char* Consultas = "Consultas";
inline constexpr const char* Consultas03 = "03 Consultas";
inline constexpr const char* Consultas03_Movimentos02 = "03 Consultas\\02 Movimentos";
inline constexpr const char* Consultas04 = "04 Consultas";
inline constexpr const char* Funcionarios02_Cadastros010 = "02 Funcionários\\010 Cadastros";
inline constexpr const char* Movimentos02 = "02 Movimentos";
inline constexpr const char* Movimentos00_Faturamento00 = "00 Movimentos\\00 Faturamento";
inline constexpr const char* Movimentos02_Faturamento02 = "02 Movimentos\\02 Faturamento";
inline constexpr const char* Movimentos02_Faturamento02_Consultas00 = "02 Movimentos\\02 Faturamento\\00 Consultas";
inline constexpr const char* Movimentos02_Faturamento03 = "02 Movimentos\\03 Faturamento";
inline constexpr const char* Movimentos02_Faturamento03_Consultas00 = "02 Movimentos\\03 Faturamento\\00 Consultas";
inline constexpr const char* Movimentos02_Financeiro03 = "02 Movimentos\\03 Financeiro";
inline constexpr const char* Movimentos02_Financeiro03_Consultas00 = "02 Movimentos\\03 Financeiro\\00 Consultas";
inline constexpr const char* Movimentos02_Raiz = "02 Movimentos\\";
inline constexpr const char* New50 = "50 New";
inline constexpr const char* Relatorios070_Movimentos03_Faturamento02 = "070 Relatórios\\03 Movimentos\\02 Faturamento";
inline constexpr const char* UsoInterno = "Uso Interno";
}  // namespace Menu

}  // namespace platform
