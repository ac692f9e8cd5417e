#pragma once
// What the finance menu shows, kept apart from the widgets: status-bar texts,
// the office panel's width and the module's toolbar buttons.
#include <platform/session.h>

#include <QString>
#include <vector>

namespace ZuliSMenuVisual {

// "Período: 01/01/2024 a 31/01/2024"; an empty bound reads "Não Definido".
QString TextoPeriodo(const platform::SelectionParams& selecao);

// The active office as "0007 ALFA". An office that is no finance person drops
// the office selection and its running values.
QString TextoEscritorio(platform::SelectionParams& selecao);

// The room the other three panels leave to the office panel.
int LarguraPainelEscritorio(int larguraBarra, int painel0, int painel1, int painel3);

struct BotaoToolBar {
  QString classe;
  QString hint;
  bool novoGrupo;
  QString caption;
};
// The module's buttons in their order; the receipts one only when "ZuliPkPer.dll"
// lies in the program's folder.
std::vector<BotaoToolBar> BotoesToolBar(const QString& pastaPrograma);

}  // namespace ZuliSMenuVisual
