/*
 * Checks how questions to the user are answered without a screen, and how message texts are looked
 * up and formatted. The static Ndialogs functions reach the dialog object that a DialogsGuard
 * currently holds. ScriptedDialogs matches prompts against expectations in order and reports
 * mismatches as test failures, while HeadlessDialogs draws on a given list of answers and raises
 * Error when none fits. The message tests read texts by identifier from Vdconsts, including some
 * registered here during static initialisation, and fill in Delphi-style directives.
 */
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace platform;

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryPrompt) {
  auto script = std::make_unique<ScriptedDialogs>();
  // The first argument need only be a part of the prompt; the second is the caption or text to
  // answer with. Order matters, since prompts are checked against the expectations one after the
  // other.
  script->expect("Deseja continuar", "Não")
      .expect("Conta", "Sim Todos")
      .expectCancel("fechar")
      .expect("Dicionários", "DicData")
      .expect("Código do escritório", "1;3;5-7")
      .expectCancel("Pasta");
  DialogsGuard guard(std::move(script));
  // The guard now owns the script and the local pointer is empty, so the object is reached through
  // the guard. The cast holds because a ScriptedDialogs was handed over.
  auto& d = static_cast<ScriptedDialogs&>(guard.dialogs());

  EXPECT_EQ(Ndialogs::nMessageDlg("O cliente está baixado. Deseja continuar?", DlgKind::Warning), 1);
  EXPECT_EQ(Ndialogs::nMessageDlg("Conta: 12", DlgKind::Warning, {"Sim", "Sim Todos", "Não", "Não Todos"}), 1);
  Ndialogs::nShowMessage("Arquivo gerado.");  // shown messages need not be expected
  // expectCancel chooses the Cancelar button here, index 2. For the folder prompt further down,
  // which has no buttons, cancelling gives nullopt.
  EXPECT_EQ(Ndialogs::nMessageDlg("Deseja fechar?", DlgKind::Confirmation, {"Sim", "Não", "Cancelar"}), 2);
  QString escolhido;
  EXPECT_TRUE(Ndialogs::nInputQueryListBox("Dicionários", {"DicValor", "DicData"}, escolhido));
  EXPECT_EQ(escolhido, QString("DicData"));
  EXPECT_EQ(Ndialogs::SolicitarDado("CODIGOESCRIT", "Código do escritório"), std::optional<QString>("1;3;5-7"));
  EXPECT_EQ(Ndialogs::escolherPasta("Pasta de destino"), std::nullopt);

  // True once no expectation is left over; leftovers would be reported when the script is
  // destroyed.
  EXPECT_TRUE(d.done());
  EXPECT_EQ(d.shownMessages(), QStringList{"Arquivo gerado."});
  EXPECT_EQ(d.transcript().first(), QString("O cliente está baixado. Deseja continuar?"));
  // Answers are recorded next to the prompts, marked with an arrow.
  EXPECT_TRUE(d.transcript().contains("-> Sim Todos"));
}

// The statements of EXPECT_NONFATAL_FAILURE may only use static state.
static ScriptedDialogs* gScript = nullptr;

TEST(ScriptedDialogs, UnexpectedQuestionFailsTheTest) {
  ScriptedDialogs script;
  // Must be set before the first macro below. It points at a local object, so it is usable only
  // inside this test.
  gScript = &script;
  script.expect("Confirma a exclusão", "Sim");
  // Two things are checked at once: the dialog reports a test failure with this text and also
  // throws, so the calling code stops. The outer macro wants exactly one failure, so a missing
  // throw would add a second and be noticed.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(gScript->nMessageDlg("Deseja imprimir?", DlgKind::Confirmation), Error),
                          "Pergunta inesperada: Deseja imprimir?");
  // The unexpected question did not use up the expectation, which still answers the right prompt.
  EXPECT_EQ(script.nMessageDlg("Confirma a exclusão deste recebimento?", DlgKind::Confirmation), 0);
  // No expectation is left, so a text prompt is refused in the same way as a button question.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(gScript->InputQuery("Valor", "Informe o valor", ""), Error),
                          "Pergunta inesperada");

  // The prompt matches this time, but the scripted answer is not among the buttons; the failure
  // names the missing button.
  gScript->expect("Deseja imprimir", "Talvez");
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(gScript->nMessageDlg("Deseja imprimir?", DlgKind::Confirmation), Error),
                          "Botão \"Talvez\" não existe");

  // In strict mode a shown message needs an expectation of its own. The first message uses up the
  // only one, so the second is refused; without strict mode messages are merely recorded.
  gScript->setStrictMessages(true).expectMessage("gerado");
  gScript->nShowMessage("Arquivo gerado.");
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(gScript->nShowMessage("Outra mensagem."), Error), "Mensagem inesperada");
}

TEST(ScriptedDialogs, QuestionsLeftUnaskedFailTheTest) {
  // The inner block matters: the failure is raised when s is destroyed at its closing brace, which
  // has to happen while the macro is still listening.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs s;
        s.expect("Deseja continuar", "Sim");
      },
      "Perguntas esperadas e não feitas: Deseja continuar");
}

TEST(HeadlessDialogs, UsesTheGivenAnswersThenRefuses) {
  // Answers are taken in order and matched without regard to case, so sim picks Sim. A button
  // question and a text prompt draw from the same list.
  DialogsGuard guard(std::make_unique<HeadlessDialogs>(QStringList{"sim", "Não Todos", "12"}));
  EXPECT_EQ(Ndialogs::nMessageDlg("Deseja continuar?", DlgKind::Confirmation), 0);
  EXPECT_EQ(Ndialogs::nMessageDlg("Conta: 1", DlgKind::Warning, {"Sim", "Sim Todos", "Não", "Não Todos"}), 3);
  // The supplied answer 12 wins over the default of 1.
  EXPECT_EQ(Ndialogs::InputBox("Número", "Número inicial", "1"), QString("12"));
  try {
    // The three answers are spent, so the question raises, and its text must be in the error so
    // that a user can see what was left unanswered.
    Ndialogs::nMessageDlg("Deseja imprimir o relatório da remessa?", DlgKind::Confirmation);
    FAIL();
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("Deseja imprimir o relatório da remessa?"));
  }
}

// A caption's words before its note answer for it; the first such button wins,
// and an answer that is only a part of a word still matches nothing.
TEST(HeadlessDialogs, AnAnswerMatchesTheFirstButtonItOpens) {
  const QStringList botoes{"Sim (Ordem: Código Cliente)", "Sim (Ordem: Nome Cliente)", "Não"};
  // The note in brackets is ignored when matching, so Sim fits the first two buttons and the first
  // is taken. Giving the whole caption, as below, is how the second one is reached.
  EXPECT_EQ(HeadlessDialogs({"Sim"}).nMessageDlg("Deseja visualizar?", DlgKind::Confirmation, botoes), 0);
  EXPECT_EQ(
      HeadlessDialogs({"sim (ordem: nome cliente)"}).nMessageDlg("Deseja visualizar?", DlgKind::Confirmation, botoes),
      1);
  EXPECT_EQ(HeadlessDialogs({"Não"}).nMessageDlg("Deseja visualizar?", DlgKind::Confirmation, botoes), 2);
  EXPECT_THROW(HeadlessDialogs({"Si"}).nMessageDlg("Deseja visualizar?", DlgKind::Confirmation, botoes), Error);
}

// A named question takes only its own answer; a positional one, repeated or
// not, never reaches it, and a named answer is never taken in order.
TEST(HeadlessDialogs, ANamedQuestionTakesOnlyTheAnswerThatNamesIt) {
  const QStringList botoes{"Sim", "Não"};
  // The second argument makes the last answer repeat, so Sim would still be on offer when the
  // named question comes.
  HeadlessDialogs posicional({"Sim"}, true);
  EXPECT_EQ(posicional.nMessageDlg("Deseja continuar?", DlgKind::Confirmation), 0);
  try {
    posicional.nMessageDlgNomeada("reenviar", "Enviar de novo?", DlgKind::Confirmation, botoes, 1);
    ADD_FAILURE();
  } catch (const Error& e) {
    // The error shows the option to pass, with the question's name and its possible answers.
    EXPECT_TRUE(e.mensagem().contains("--answer reenviar=Sim|Não")) << e.mensagem().toStdString();
    EXPECT_TRUE(e.mensagem().contains("Enviar de novo?")) << e.mensagem().toStdString();
  }
  // The name and the answer are both matched without regard to case, as REENVIAR=não shows.
  for (const auto& [resposta, botao] : {std::pair{"reenviar=Sim", 0}, std::pair{"REENVIAR=não", 1}}) {
    // Não stands first but is skipped by the named question, which leaves it for the ordinary one.
    // A third question then finds nothing, as the named answer is not taken in order.
    HeadlessDialogs d({"Não", resposta});
    EXPECT_EQ(d.nMessageDlgNomeada("reenviar", "Enviar de novo?", DlgKind::Confirmation, botoes, 1), botao);
    EXPECT_EQ(d.nMessageDlg("Deseja continuar?", DlgKind::Confirmation), 1);
    EXPECT_THROW(d.nMessageDlg("Deseja continuar?", DlgKind::Confirmation), Error);
  }
  HeadlessDialogs outra({"excluir=Sim"});
  EXPECT_THROW(outra.nMessageDlgNomeada("reenviar", "Enviar de novo?", DlgKind::Confirmation, botoes, 1), Error);
  EXPECT_THROW(HeadlessDialogs({"reenviar=Talvez"})
                   .nMessageDlgNomeada("reenviar", "Enviar de novo?", DlgKind::Confirmation, botoes, 1),
               Error);
  // A scripted or screen dialog asks it as any other question.
  ScriptedDialogs roteiro;
  roteiro.expect("Enviar de novo?", "Não");
  EXPECT_EQ(roteiro.nMessageDlgNomeada("reenviar", "Enviar de novo?", DlgKind::Confirmation, botoes, 1), 1);
}

// A list takes the entry's caption or its number; the last answer repeats.
TEST(HeadlessDialogs, ListsTakeCaptionOrNumberAndTheLastAnswerRepeats) {
  const QStringList relatorios{"Nota Fiscal de Serviço", "Recibo Gráfico"};
  // Sim goes to the question and recibo gráfico picks the second entry by caption. The 1 picks the
  // first entry by number and, being last, serves both passes of the loop.
  HeadlessDialogs d({"Sim", "recibo gráfico", "1"}, true);
  EXPECT_EQ(d.nMessageDlg("Deseja continuar?", DlgKind::Confirmation), 0);
  QString escolhido;
  ASSERT_TRUE(d.nInputQueryListBox("Relatórios", relatorios, escolhido));
  EXPECT_EQ(escolhido, "Recibo Gráfico");
  for (int vez = 0; vez < 2; ++vez) {
    ASSERT_TRUE(d.nInputQueryListBox("Relatórios", relatorios, escolhido));
    EXPECT_EQ(escolhido, "Nota Fiscal de Serviço");
  }
  // Numbering starts at 1, so 0 is out of range, as 3 is in a list of two. The error must list the
  // numbered entries.
  for (const char* fora : {"3", "0", "Sim"}) {
    HeadlessDialogs um({fora});
    try {
      um.nInputQueryListBox("Relatórios", relatorios, escolhido);
      ADD_FAILURE() << fora;
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains("1 Nota Fiscal de Serviço; 2 Recibo Gráfico")) << e.mensagem().toStdString();
    }
  }
}

TEST(HeadlessDialogs, AnswerThatIsNoButtonIsRefused) {
  HeadlessDialogs d({"Talvez"});
  // An answer that fits no button raises; it does not fall back to a default button.
  EXPECT_THROW(d.nMessageDlg("Deseja continuar?", DlgKind::Confirmation), Error);
}

TEST(Messages, DelphiStyleFormatting) {
  const struct {
    const char* formato;
    // Dates print as day/month/year. A precision pads numbers with zeros without counting the
    // sign, so -12 under %.4d is -0012, but cuts text, so abcdef under %.3s is abc. An index such
    // as %1:s picks its argument by position, starting at 0.
    QVariantList args;
    const char* esperado;
  } cases[] = {
      {"de %s a %s.", {QDate(2024, 1, 1), QDate(2024, 1, 31)}, "de 01/01/2024 a 31/01/2024."},
      {"%d conta(s)", {3}, "3 conta(s)"},
      {"[%.4d]", {12}, "[0012]"},
      {"[%.4d]", {-12}, "[-0012]"},
      {"%1:s %0:s", {"x", "y"}, "y x"},
      {"100%%", {}, "100%"},
      {"[%5s|%-5s]", {"ab", "cd"}, "[   ab|cd   ]"},
      {"[%.3s]", {"abcdef"}, "[abc]"},
      {"%d", {"abc"}, "abc"},                // a text given to %d is written as it is
      {"%s e %s", {"só um"}, "só um e %s"},  // missing argument: directive kept
      {"%x", {255}, "FF"},
      {"fim %", {}, "fim %"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formato);
    EXPECT_EQ(FormatarMensagem(c.formato, c.args), QString(c.esperado));
  }
}

// A library's own texts join the catalogue when it is loaded.
static const Vdconsts::RegistroMensagens mensagensDoTeste{{"TesteSMensagemPropria", "Texto próprio de %s."},
                                                          {"TesteSContaSemNossoNumero",
                                                           "A conta %s não tem Nosso Número e não foi incluída na "
                                                           "remessa."}};

TEST(Messages, IdentifiersHaveTextsAndTakeTheirArguments) {
  EXPECT_EQ(Vdconsts::text("ZuliSPeriodoSelecionado", QDate(2024, 1, 1), QDate(2024, 1, 31)),
            QString("A data deve estar dentro do período selecionado: de 01/01/2024 a 31/01/2024."));
  EXPECT_EQ(Vdconsts::text("TesteSContaSemNossoNumero", "000123"),
            QString("A conta 000123 não tem Nosso Número e não foi incluída na remessa."));
  // The framework keeps only its own texts: the libraries' are theirs, and
  // are not there for a binary that links the framework alone.
  for (const char* id : {"HiroSInscrEstadualInvalidaSintegra", "ZuliSAlterarEstrCaixaPlanoResultado",
                         "ZuliSGerarRemessaNossoNumero", "ZuliSBoletoGraficoConvenio", "ZuliSExisteLctoCtb",
                         "ZuliSDctoNaoPodeSerNulo", "ZuliSConsequenciasCancelamentoExclusao"})
    EXPECT_FALSE(Vdconsts::existe(id)) << id;
#ifdef QT_NO_DEBUG
  // Compiled only when QT_NO_DEBUG is defined: there an unknown identifier comes back as its own
  // text.
  EXPECT_EQ(Vdconsts::text("ZuliSNaoExiste"), QString("ZuliSNaoExiste"));
#endif
}

TEST(Messages, ShowMessageFmtFormatsAnIdentifierOrAFormat) {
  auto script = std::make_unique<ScriptedDialogs>();
  // Taken before the move, since the unique_ptr is empty afterwards. It stays usable while the
  // guard holds the object.
  ScriptedDialogs* d = script.get();
  DialogsGuard guard(std::move(script));
  // The first argument is tried as an identifier in the catalogue; the next call passes a string
  // that is itself the format.
  Ndialogs::ShowMessageFmt("TesteSContaSemNossoNumero", {"77"});
  Ndialogs::ShowMessageFmt("Lote %d enviado.", {5});
  EXPECT_EQ(d->shownMessages(),
            (QStringList{"A conta 77 não tem Nosso Número e não foi incluída na remessa.", "Lote 5 enviado."}));
}

TEST(Messages, ALibraryAddsItsOwnTexts) {
  EXPECT_TRUE(Vdconsts::existe("TesteSMensagemPropria"));
  EXPECT_EQ(Vdconsts::text("TesteSMensagemPropria", "teste"), QString("Texto próprio de teste."));
}
