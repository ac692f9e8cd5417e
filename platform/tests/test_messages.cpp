/*
 * Exercises the two ways a long operation reports to its user: a tree of messages and a progress
 * counter. Both keep their state themselves and tell listeners as it changes, so the tests gather
 * what the listeners receive and compare it with the state read afterwards.
 */
#include <platform/messages.h>
#include <platform/progress.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Mensagens, KindsKeepTheirNumbers) {
  // The values have gaps, so they are fixed one by one; an enumerator put in between without its
  // own number would shift those after it.
  EXPECT_EQ(static_cast<int>(TnTipoMensagem::ntMsgErro), 0);
  EXPECT_EQ(static_cast<int>(TnTipoMensagem::ntMsgAviso), 1);
  EXPECT_EQ(static_cast<int>(TnTipoMensagem::ntMsgInformacao), 4);
  EXPECT_EQ(static_cast<int>(TnTipoMensagem::ntMsgConfirmacao), 5);
  EXPECT_EQ(static_cast<int>(TnTipoMensagem::ntMsgHome), 9);
}

TEST(Mensagens, TreeNestsCountsAndRendersIndented) {
  MessageTree tree;
  QStringList vistos;
  // Called for nested nodes as well as top ones. It is removed by its id before "fim" is added, so
  // three texts are seen while the tree counts four.
  const int id = tree.addListener([&](const MessageNode& n) { vistos << n.text; });
  MessageNode* lote = tree.add(TnTipoMensagem::ntMsgAviso, "Lote 12");
  MessageNode* rps = tree.add(TnTipoMensagem::ntMsgErro, "RPS 3 recusado", lote);
  rps->SetRegistro("TZuliDMServicoNota", {1, "A", 3});
  tree.add(TnTipoMensagem::ntMsgInformacao, "Código E160", rps);
  tree.removeListener(id);
  tree.add(ntMsgLinha, "fim");

  EXPECT_EQ(tree.count(), 4);
  EXPECT_EQ(tree.count(TnTipoMensagem::ntMsgErro), 1);
  EXPECT_TRUE(tree.temErro());
  EXPECT_EQ(rps->parent, lote);
  EXPECT_EQ(lote->children.front()->openKey, QVariantList({1, "A", 3}));
  EXPECT_EQ(vistos, QStringList({"Lote 12", "RPS 3 recusado", "Código E160"}));
  // Two spaces of indent per level and the kind in brackets; an ntMsgLinha message is written
  // without a label.
  EXPECT_EQ(tree.toText(),
            "[Aviso] Lote 12\n"
            "  [Erro] RPS 3 recusado\n"
            "    [Informação] Código E160\n"
            "fim\n");
  tree.clear();
  EXPECT_TRUE(tree.empty());
  EXPECT_FALSE(tree.temErro());
  EXPECT_EQ(tree.toText(), "");
}

TEST(Progresso, CountsStayInRangeAndCancelIsAFlag) {
  auto prog = CriarProgresso();
  QStringList linhas;
  // Only steps are recorded; configuring and showing the progress add no line.
  prog->addListener([&](const TnFraProgresso& p, TnFraProgresso::Evento e) {
    if (e == TnFraProgresso::Evento::Avancou) linhas << p.linhaTotal();
  });
  prog->ConfigurarProgressoTotal(2, "Processando...");
  prog->MostrarSimples();
  EXPECT_TRUE(prog->visivel());
  prog->IncProgressoTotal();
  // The new text stays in force: the next step gives none and still reads "Gravando...".
  prog->IncProgressoTotal("Gravando...");
  prog->IncProgressoTotal();  // one step more than announced stays at the end
  EXPECT_EQ(linhas, QStringList({"Processando... 1/2", "Gravando... 2/2", "Gravando... 2/2"}));

  // Configuring again starts both counters over, so the total falls from 2 to 0, and a partial
  // step leaves it there.
  prog->ConfigurarProgressos(3, "Total", 5, "Parcial");
  prog->IncProgressoParcial();
  EXPECT_EQ(prog->totalPosicao(), 0);
  EXPECT_EQ(prog->parcialPosicao(), 1);
  EXPECT_EQ(prog->parcialMaximo(), 5);

  EXPECT_FALSE(prog->Cancelado());
  prog->Cancelar();
  EXPECT_TRUE(prog->Cancelado());
  prog->Ocultar();
  EXPECT_TRUE(prog->Cancelado());  // hiding does not forget the user's choice
  prog->LimparCancelamento();
  EXPECT_FALSE(prog->Cancelado());
}

}  // namespace
