/*
 * Tables of account codes check the mask rules, the formatting of typed text, the help given while
 * a digit is typed and the removal of levels; these tests call free functions and share no state.
 * The last two tests work on a small tree of accounts that the fixture loads afresh before the
 * test body runs. There a refused insert, update or delete arrives as an Error, and the fixture
 * turns it into its message, so an expected empty string means the check passed.
 */
#include <platform/classification.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(Classificacao, MascaraSegueAGramatica) {
  struct Caso {
    const char* mascara;
    bool valida;
  };
  const Caso casos[] = {
      {"9.99.999", true}, {"9.9", true},    {"9.999.99.9999", true}, {"9", false},  // no level after the group
      {"9.", false},      {"99.99", false},                                         // group of two positions
      {"9..99", false},   {"9.99.", false}, {"9.9a", false},         {"", false},  {".9", false}, {"9,99", false},
  };
  // The mask is printed on a mismatch, and EXPECT lets the remaining rows run.
  for (const Caso& c : casos) EXPECT_EQ(ValidarMascaraPlanoContas(c.mascara), c.valida) << c.mascara;
}

TEST(Classificacao, FormatsByTheMask) {
  struct Caso {
    const char* mascara;
    const char* texto;
    const char* esperado;
  };
  const Caso casos[] = {
      {"9.99.999", "101001", "1.01.001"},
      {"9.99.999", "1.01.001", "1.01.001"},
      {"9.99.999", "101", "1.01"},
      {"9.99.999", "1", "1"},
      {"9.99.999", "1010019", "1.01.001"},  // past the mask: dropped
      {"9.99.999", "", ""},
      {"", "1x.2", "1x.2"},  // no mask: as typed
      {"9.99.999", "1,01", "1.01"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(FormatarClassificacao(c.mascara, c.texto), QString::fromUtf8(c.esperado)) << c.mascara << " " << c.texto;
}

TEST(Classificacao, TypedDigitOpensTheNextLevel) {
  struct Caso {
    int tecla;
    const char* texto;
    const char* esperado;
  };
  // The levels are one, two and three digits wide, so a separator belongs after the first digit
  // and after the third.
  const QString m = QStringLiteral("9.99.999");
  const Caso casos[] = {
      {49, "1", "1."},
      {48, "1.0", "1.0"},
      {49, "1.01", "1.01."},
      {97, "1.01.00", "1.01.00"},
      {49, "1.01.001", "1.01.001"},  // last level: no separator
      {190, "1.", "1."},
      {190, "1.0.", "1.0"},  // separator where the mask has none: dropped
      {50, "1.01.0012", "1.01.001"},
  };
  // The text already holds the digit just typed. "1.01" fills the second level and comes back as
  // "1.01.", while "1.0" is half a level and stays as it is.
  for (const Caso& c : casos)
    EXPECT_EQ(ControlarDigitoClassificacao(c.tecla, c.texto, m), QString::fromUtf8(c.esperado)) << c.texto;
  // Without a mask the level widths are unknown, so nothing is added or cut.
  EXPECT_EQ(ControlarDigitoClassificacao(49, "1.1", QString()), "1.1");
}

TEST(Classificacao, LevelsRemoved) {
  EXPECT_EQ(TiraNivel("1.01.001"), "1.01");
  EXPECT_EQ(TiraNivel("1"), "");
  EXPECT_EQ(RetirarUltimoNivelClassificacao("1.01.001"), "1.01");
  // The number is how many levels go: two off "1.01.001" leave "1".
  EXPECT_EQ(RetirarUltimoNivelClassificacao("1.01.001", 2), "1");
  // Asking for five levels of a three-level code gives an empty text, not an error.
  EXPECT_EQ(RetirarUltimoNivelClassificacao("1.01.001", 5), "");
}

class ArvoreClassificacao : public ::testing::Test {
 protected:
  void SetUp() override {
    using T = TnClassificationType;
    // A row is the classification, the key that later finds it for update and delete, and the
    // type. "2" has no children, so "2.01.001" can show a missing middle level.
    FArvore.CarregarImagem({{"1", "10", T::ctTitulo},
                            {"1.01", "11", T::ctTitulo},
                            {"1.01.001", "12", T::ctAnalitica},
                            {"2", "20", T::ctTitulo}});
  }
  // The message raised, or "" when the check passes.
  template <class F>
  QString recusa(F f) {
    try {
      // Another exception type that is not an Error passes through and fails the test.
      f();
    } catch (const Error& e) {
      return e.mensagem();
    }
    return {};
  }
  TnClassification FArvore;
};

TEST_F(ArvoreClassificacao, InclusaoConfereAPosicaoNaArvore) {
  using T = TnClassificationType;
  struct Caso {
    const char* classif;
    T tipo;
    const char* mensagem;
  };
  // CheckInsert adds nothing to the tree: "3" passes as a title account, and the later "3" is
  // refused for its type, not as a duplicate.
  const Caso casos[] = {
      {"1.01.002", T::ctAnalitica, ""},
      {"1.02", T::ctTitulo, ""},
      {"3", T::ctTitulo, ""},
      {"1.01.001", T::ctAnalitica, "Conta existente!"},
      {"1.01", T::ctAnalitica, "Classificação já existe para conta título!"},
      {"2.01.001", T::ctAnalitica, "Falta conta título nivel anterior!"},
      {"1.01.001.01", T::ctAnalitica, "Falta conta título!"},  // under an analytic row
      {"3", T::ctAnalitica, "Contas c/ 1 nível devem ser Título!"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(recusa([&] { FArvore.CheckInsert(c.classif, c.tipo, "99"); }), QString::fromUtf8(c.mensagem))
        << c.classif;
}

TEST_F(ArvoreClassificacao, AlteracaoEExclusaoProtegemAsSubordinadas) {
  using T = TnClassificationType;
  // The key names the row being changed, so keeping its own classification is not taken for a
  // duplicate.
  EXPECT_EQ(recusa([&] { FArvore.CheckUpdate("1.01", T::ctTitulo, "11"); }), "");
  EXPECT_EQ(recusa([&] { FArvore.CheckUpdate("1.01.001", T::ctAnalitica, "12"); }), "");
  // Row 11 holds 1.01.001 below it; turning it analytic or moving it to 1.02 would leave that
  // child without its title.
  EXPECT_EQ(recusa([&] { FArvore.CheckUpdate("1.01", T::ctAnalitica, "11"); }), "Conta com subordinadas no plano!");
  EXPECT_EQ(recusa([&] { FArvore.CheckUpdate("1.02", T::ctTitulo, "11"); }), "Conta com subordinadas no plano!");
  EXPECT_EQ(recusa([&] { FArvore.CheckUpdate("1.09", T::ctTitulo, "77"); }), "Conta não encontrada!");
  EXPECT_EQ(recusa([&] { FArvore.CheckDelete("11"); }), "Conta com subordinadas no plano!");
  EXPECT_EQ(recusa([&] { FArvore.CheckDelete("77"); }), "Conta não encontrada!");
  EXPECT_EQ(recusa([&] { FArvore.CheckDelete("12"); }), "");

  // Once its one child is gone from the tree, 1.01 may be deleted.
  FArvore.SincroDeletar("12");
  EXPECT_EQ(recusa([&] { FArvore.CheckDelete("11"); }), "");
  FArvore.Adicionar("1.01.005", "12", T::ctAnalitica);
  EXPECT_EQ(recusa([&] { FArvore.CheckInsert("1.01.005", T::ctAnalitica, "13"); }), "Conta existente!");
}
