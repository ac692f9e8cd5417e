/*
 * Exercises a list of typed parameters from the text a user enters to the values code reads back.
 * Text set on an item is parsed by the item's kind and kept in one stored form, and the typed
 * reads, the saved layouts and the copies between lists all start from that form. Text that does
 * not fit raises EnParam and leaves the earlier value alone. Assignments from code stay silent,
 * while those made through a control fire the change handler. The parameter lists are local to
 * each test, but the session's office code and the layout file outlive a list, so the tests that
 * use them clear them.
 */
#include <platform/dictionary.h>
#include <platform/error.h>
#include <platform/parametros_periodo.h>
#include <platform/params.h>
#include <platform/session.h>

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// One text typed into an item of the given kind and the form it is stored in, which may differ
// from what was typed. The list matters only to the kinds that choose from one.
struct CasoTexto {
  TnTipoParam kind;
  const char* list;
  const char* typed;
  const char* stored;  // nullptr: refused with EnParam
};

// Names the case by what was typed, in quotes, so that spaces show in the output.
void PrintTo(const CasoTexto& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class ParamTexto : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(ParamTexto, ParsesTheBrazilianWayOrRefuses) {
  const CasoTexto& c = GetParam();
  TnpqPowerParam params;
  // The alias is what EnParam reports as its item, so the refused cases can check that the error
  // names the right parameter.
  TnpqParamItem& p = params.AddParam({.alias = "pX", .caption = "X", .kind = c.kind, .list = c.list});
  if (c.stored) {
    p.SetAsString(QString::fromUtf8(c.typed));
    EXPECT_EQ(p.GetAsString(), QString::fromUtf8(c.stored));
  } else {
    try {
      p.SetAsString(QString::fromUtf8(c.typed));
      // FAIL leaves the test at once, so the check for an empty value runs only after a real
      // refusal.
      FAIL() << "accepted " << c.typed;
    } catch (const EnParam& e) {
      EXPECT_EQ(e.item(), "pX");
      EXPECT_FALSE(e.mensagem().isEmpty());
    }
    EXPECT_TRUE(p.isEmpty());  // a refused text leaves the value as it was
  }
}

// Accepted text is brought to one form: "5/3/2024" gains its zeros, " 42 " loses its spaces,
// "1.234,56" loses the thousands point, "Sim" becomes "1". A combo takes a value or a caption in
// any case and stores the value, so "a prazo" gives "2". A check list drops repeats, so "1;2;1"
// gives "1;2", and one unknown value refuses the whole text. A multiple selection keeps the text
// as typed but refuses a reversed range, an empty entry or a word.
INSTANTIATE_TEST_SUITE_P(
    Casos, ParamTexto,
    ::testing::Values(CasoTexto{TnTipoParam::ntpData, "", "5/3/2024", "05/03/2024"},
                      CasoTexto{TnTipoParam::ntpData, "", "29/02/2024", "29/02/2024"},
                      CasoTexto{TnTipoParam::ntpData, "", "29/02/2023", nullptr},
                      CasoTexto{TnTipoParam::ntpData, "", "2024-03-05", nullptr},  // not the Brazilian form
                      CasoTexto{TnTipoParam::ntpInteiro, "", " 42 ", "42"},
                      CasoTexto{TnTipoParam::ntpInteiro, "", "4,2", nullptr},
                      CasoTexto{TnTipoParam::ntpDecimal, "", "1.234,56", "1234,56"},
                      CasoTexto{TnTipoParam::ntpDecimal, "", "-0,5", "-0,5"},
                      CasoTexto{TnTipoParam::ntpDecimal, "", "12a", nullptr},
                      CasoTexto{TnTipoParam::ntpCheck, "", "Sim", "1"}, CasoTexto{TnTipoParam::ntpCheck, "", "0", "0"},
                      CasoTexto{TnTipoParam::ntpCheck, "", "2", nullptr},
                      CasoTexto{TnTipoParam::ntpCombo, "A Vista=1;A Prazo=2", "2", "2"},
                      CasoTexto{TnTipoParam::ntpCombo, "A Vista=1;A Prazo=2", "a prazo", "2"},
                      CasoTexto{TnTipoParam::ntpCombo, "A Vista=1;A Prazo=2", "3", nullptr},
                      CasoTexto{TnTipoParam::ntpCheckLista, "Cadastros=0;*Pessoas=1;*Serviços=2", "1;2;1", "1;2"},
                      CasoTexto{TnTipoParam::ntpCheckLista, "Cadastros=0;*Pessoas=1", "1;9", nullptr},
                      CasoTexto{TnTipoParam::ntpMultiSelecao, "", "1;3;5-7", "1;3;5-7"},
                      CasoTexto{TnTipoParam::ntpMultiSelecao, "", "1,3", "1,3"},
                      CasoTexto{TnTipoParam::ntpMultiSelecao, "", "7-5", nullptr},
                      CasoTexto{TnTipoParam::ntpMultiSelecao, "", "1;x", nullptr},
                      CasoTexto{TnTipoParam::ntpMultiSelecao, "", "1;;2", nullptr},
                      CasoTexto{TnTipoParam::ntpTexto, "", "1;x", "1;x"}));

// Pick lists and parameter lists are read by the one parser; only a
// parameter list marks children.
TEST(ListaLegendas, SplitsAtTheFirstEqualsAndMarksChildrenOnlyWhereAsked) {
  struct Caso {
    const char* texto;
    ListaFilhos filhos;
    const char* esperado;  // caption=value, "^" after a child, "|" between items
  };
  // Without an "=" the caption serves as the value too. The child mark is removed first, so
  // "*Outros" gives "Outros" for both, not "*Outros" as the value.
  const Caso casos[] = {
      {"Somar=1;Ignorar=0", ListaFilhos::Nao, "Somar=1|Ignorar=0"},
      {"A Vista;A Prazo", ListaFilhos::Nao, "A Vista=A Vista|A Prazo=A Prazo"},
      {"Taxa=a=b;;Fim=", ListaFilhos::Nao, "Taxa=a=b|Fim="},  // the first "=" splits; empty entries go
      {"Cadastros=0;*Pessoas=1;*Outros", ListaFilhos::Marcados, "Cadastros=0|Pessoas=1^|Outros=Outros^"},
      {"*Pessoas=1", ListaFilhos::Nao, "*Pessoas=1"},  // a "*" is text where children are not marked
      {"", ListaFilhos::Marcados, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    // The parsed items are written back as one line in the notation of the expected text, so a
    // single comparison covers their order, number, captions, values and child marks.
    QStringList lidos;
    for (const PickItem& i : ParsePickList(c.texto, c.filhos))
      lidos << i.caption + QLatin1Char('=') + i.value + (i.child ? QStringLiteral("^") : QString());
    EXPECT_EQ(lidos.join(QLatin1Char('|')), c.esperado);
  }
}

TEST(Parametros, AliasIgnoresCaseAndUnknownOrDuplicateIsRefused) {
  TnpqPowerParam params;
  params.AddParam({.alias = "pDataInicial", .caption = "Data Inicial", .dictionary = "DICDATA"});
  // Compares addresses, which shows that both spellings reach the same item and not two equal
  // ones.
  EXPECT_EQ(&params.Param("PDATAINICIAL"), &params.Param("pdatainicial"));
  // No kind was declared; the dictionary entry supplies it.
  EXPECT_EQ(params.Param("pDataInicial").kind(), TnTipoParam::ntpData);  // from its dictionary entry
  // ParamUnCheck answers nullptr for an unknown alias where Param raises, so it suits a parameter
  // that may be absent.
  EXPECT_EQ(params.ParamUnCheck("pOutro"), nullptr);
  EXPECT_THROW(params.Param("pOutro"), Error);
  EXPECT_THROW(params.AddParam({.alias = "PDATAINICIAL"}), Error);
}

TEST(Parametros, TypedReads) {
  TnpqPowerParam params;
  // These references are used after more items are added, so the list must not move its items as
  // it grows.
  auto& data = params.AddParam({.alias = "pData", .kind = TnTipoParam::ntpData, .defaultValue = "31/12/2024"});
  auto& valor = params.AddParam({.alias = "pValor", .kind = TnTipoParam::ntpDecimal});
  auto& forma = params.AddParam(
      {.alias = "pFormaPgto", .kind = TnTipoParam::ntpCombo, .list = "A Vista=1;A Prazo=2", .defaultValue = "1"});
  auto& check = params.AddParam({.alias = "pCheck", .kind = TnTipoParam::ntpCheck});
  auto& texto = params.AddParam({.alias = "pTexto"});

  EXPECT_EQ(data.GetAsDate(), QDate(2024, 12, 31));
  EXPECT_EQ(data.GetAsVariant(), QVariant(QDate(2024, 12, 31)));
  EXPECT_EQ(forma.GetAsInteger(), 1);
  // The items keep the order of the list text, counted from 0.
  EXPECT_EQ(forma.itens().at(1).caption, "A Prazo");

  valor.SetAsString("1.000,10");
  EXPECT_EQ(valor.GetAsDecimal(), Decimal::fromString("1000.10"));
  // Decimals compare by value, so 1000.10 equals 1000.1, while the stored text keeps the zero that
  // was typed.
  EXPECT_EQ(valor.GetAsVariant().value<Decimal>(), Decimal::fromString("1000.1"));

  // Empty reads as 0, a null date, false, a null variant.
  EXPECT_EQ(valor.GetAsString(), "1000,10");
  valor.Clear();
  EXPECT_TRUE(valor.GetAsDecimal().isZero());
  EXPECT_EQ(texto.GetAsInteger(), 0);
  EXPECT_FALSE(check.GetAsBoolean());
  // pData still holds its default, so its variant is valid; the empty text item gives the
  // contrast.
  EXPECT_TRUE(params.Param("pData").GetAsVariant().isValid());
  EXPECT_FALSE(texto.GetAsVariant().isValid());

  // A text item read as a number raises on text that is not one.
  texto.SetAsString("abc");
  // Empty text reads as 0 but "abc" raises, so a wrong entry is never taken for zero.
  EXPECT_THROW(texto.GetAsInteger(), EnParam);
  EXPECT_THROW(texto.GetAsDate(), EnParam);

  // Variants are turned into the same stored text that typing would give: 2 January 2025 becomes
  // "02/01/2025", -3.25 becomes "-3,25" and true becomes "1".
  data.SetAsVariant(QDate(2025, 1, 2));
  valor.SetAsVariant(QVariant::fromValue(Decimal::fromString("-3.25")));
  check.SetAsVariant(true);
  EXPECT_EQ(data.GetAsString(), "02/01/2025");
  EXPECT_EQ(valor.GetAsString(), "-3,25");
  EXPECT_EQ(check.GetAsString(), "1");
}

TEST(Parametros, MultiSelectionGivesItsRanges) {
  TnpqPowerParam params;
  auto& sel =
      params.AddParam({.alias = "pCliente", .kind = TnTipoParam::ntpMultiSelecao, .lookupClass = "TZuliDCCliente"});
  // Spaces around an entry are ignored, and a single number becomes a range that starts and ends
  // on it: 3 gives the pair 3, 3.
  sel.SetAsString("1; 3 ;5-7");
  const std::vector<std::pair<qint64, qint64>> esperado{{1, 1}, {3, 3}, {5, 7}};
  EXPECT_EQ(sel.intervalos(), esperado);
  try {
    // A range without its end is refused rather than read as open, and the message quotes the
    // text.
    sel.SetAsString("5-");
    FAIL();
  } catch (const EnParam& e) {
    EXPECT_EQ(e.mensagem(), "Seleção inválida: 5-");
  }
}

// Uses a payment combo whose handler switches a second field on and off, as a form would, and
// records the events in order.
TEST(Parametros, ControlsFireChangeOnlyWhenTheTextChangesAndCodeFiresNothing) {
  TnpqPowerParam params;
  auto& forma = params.AddParam({.alias = "pFormaPgto", .kind = TnTipoParam::ntpCombo, .list = "A Vista=1;A Prazo=2"});
  auto& caixa = params.AddParam({.alias = "pCodigoCaixaConta", .kind = TnTipoParam::ntpInteiro});
  QStringList eventos;
  // Runs inside SetTextoControle, so by the time that call returns the other field is already
  // enabled or disabled, required or not, and cleared. Clearing it from here adds no event,
  // because it is done by code.
  params.OnParamChange = [&](TnpqParamItem& item) {
    eventos << "change " + item.alias();
    if (item.alias().compare("pformapgto", Qt::CaseInsensitive) == 0) {
      const bool aVista = item.GetAsString() == "1";
      params.EdEnabledField("pCodigoCaixaConta", aVista);
      params.EdRequiredField("pCodigoCaixaConta", aVista);
      if (!aVista) params.Param("pCodigoCaixaConta").Clear();
    }
  };
  params.OnParamExit = [&](TnpqParamItem& item) { eventos << "exit " + item.alias(); };

  caixa.SetAsString("10");  // code: no event
  // The caption is stored as its value, "2". Typing "2" next therefore changes nothing, although
  // the two texts differ, and only one change is recorded.
  forma.SetTextoControle("A Prazo");
  forma.SetTextoControle("2");  // same value: no second change
  // Leaving the field always reports an exit, whether or not the last entry changed the value.
  forma.DoExit();
  EXPECT_EQ(eventos, QStringList({"change pFormaPgto", "exit pFormaPgto"}));
  EXPECT_FALSE(caixa.enabled());
  EXPECT_TRUE(caixa.isEmpty());

  forma.SetTextoControle("1");
  // Back on "1", the handler makes the account field enabled and required again, and it is still
  // empty from before, which is what the check then reports.
  EXPECT_TRUE(caixa.required());
  try {
    params.VerificarObrigatorios();
    FAIL();
  } catch (const EnParam& e) {
    EXPECT_EQ(e.item(), "pCodigoCaixaConta");
  }
  params.EdEnabledField("pCodigoCaixaConta", false);  // a disabled item is not asked for
  EXPECT_NO_THROW(params.VerificarObrigatorios());
}

TEST(Parametros, FileKeepsEachLayoutAndSkipsHiddenAndStaleValues) {
  // Sends Qt's standard paths to a test location, so the file is not written among the user's own.
  // It must come before the path is first asked for.
  QStandardPaths::setTestModeEnabled(true);
  // The second argument follows "_L" in the name, so each value of it has a file of its own.
  const QString arquivo = TnpqPowerParam::NomeArquivo("TZuliDPTeste", "1");
  EXPECT_EQ(arquivo, "TZuliDPTeste_L1.npr");
  // A file from an earlier run could hold values that this run never saved.
  QFile::remove(TnpqPowerParam::CaminhoArquivo(arquivo));

  TnpqPowerParam gravar;
  gravar.AddParam({.alias = "pData", .kind = TnTipoParam::ntpData}).SetAsString("01/02/2024");
  gravar.AddParam({.alias = "pOrdem"}).SetAsString("2");
  gravar.AddParam({.alias = "pRelatorioProcesso", .kind = TnTipoParam::ntpOculto}).SetAsString("h:7");
  gravar.SaveParamToFile(arquivo, "Layout1");
  gravar.Param("pData").SetAsString("03/03/2024");
  // Goes into the same file as the first layout. Only pData has changed, so reading "01/02/2024"
  // back from Layout1 shows that this save left it alone.
  gravar.SaveParamToFile(arquivo, "Layout2");

  TnpqPowerParam ler;
  // Declared with another spelling than the one saved: values are matched by alias without regard
  // to case.
  ler.AddParam({.alias = "PDATA", .kind = TnTipoParam::ntpData});
  // The same alias now has a list without the saved "2". The value is skipped without an error and
  // the default "1" stays.
  ler.AddParam({.alias = "pOrdem", .kind = TnTipoParam::ntpCombo, .list = "A=1;B=3", .defaultValue = "1"});
  ler.AddParam({.alias = "pRelatorioProcesso", .kind = TnTipoParam::ntpOculto});
  ler.LoadParamFromFile(arquivo, "Layout1");
  EXPECT_EQ(ler.Param("pData").GetAsString(), "01/02/2024");
  EXPECT_EQ(ler.Param("pOrdem").GetAsString(), "1");  // "2" no longer fits the list
  // A hidden item's value does not come back from a file, even though the alias exists on both
  // sides.
  EXPECT_TRUE(ler.Param("pRelatorioProcesso").isEmpty());
  ler.LoadParamFromFile(arquivo, "Layout2");
  EXPECT_EQ(ler.Param("pData").GetAsString(), "03/03/2024");
}

// Items are added out of order on purpose. Groups follow the order in which they first appear, so
// "Período" comes before "Filtro" although the alphabet says otherwise, and the position counts
// only inside a group.
TEST(Parametros, FormOrderIsByGroupThenPositionAndCopyGoesByAlias) {
  TnpqPowerParam params;
  params.AddParam({.alias = "pB", .position = 2, .group = "Período"});
  params.AddParam({.alias = "pC", .position = 1, .group = "Filtro"});
  params.AddParam({.alias = "pA", .position = 1, .group = "Período"});
  QStringList ordem;
  for (auto* p : params.itemsNaOrdemDoForm()) ordem << p->alias();
  EXPECT_EQ(ordem, QStringList({"pA", "pB", "pC"}));

  TnpqPowerParam outro;
  outro.AddParam({.alias = "PA"}).SetAsString("x");
  outro.AddParam({.alias = "pZ"}).SetAsString("z");
  // Copies only into aliases that exist here: "PA" reaches pA, and pZ, which this list lacks, is
  // passed over without an error.
  params.CopiarDe(outro);
  EXPECT_EQ(params.Param("pA").GetAsString(), "x");
}

}  // namespace

// Bounds come from the declaration or, left empty, from the dictionary entry;
// a refusal names the caption and the bounds, and leaves the value as it was.
TEST(Parametros, TextsLongerThanTheirLimitAreRefusedByName) {
  TnpqPowerParam params;
  TnpqParamItem& p = params.AddParam({.alias = "pC", .caption = "Código", .maxLength = 4});
  // Six characters pass a limit of 4: the spaces around the text are kept in the value but not
  // counted.
  p.SetAsString(" abcd ");
  EXPECT_EQ(p.GetAsString(), " abcd ");
  try {
    p.SetAsString("abcde");
    FAIL() << "accepted";
  } catch (const EnParam& e) {
    EXPECT_EQ(e.item(), "pC");
    EXPECT_EQ(e.mensagem(), QString::fromUtf8("Código aceita no máximo 4 caracteres: \"abcde\" tem 5."));
  }
  // Checked against a value that was already there, which shows that a refusal keeps it rather
  // than emptying the item.
  EXPECT_EQ(p.GetAsString(), " abcd ");
}

TEST(Parametros, NumbersOutsideTheirBoundsAreRefusedByName) {
  TnpqPowerParam params;
  // The four items take their bounds in different ways: both declared, both from the dictionary,
  // only a lower one on a text item, and from an entry that brings its own message.
  params.AddParam({.alias = "pN", .caption = "Número", .kind = TnTipoParam::ntpInteiro, .rangeMin = 1, .rangeMax = 99});
  params.AddParam({.alias = "pP", .caption = "Taxa", .kind = TnTipoParam::ntpDecimal, .dictionary = "DICPERCENTUAL"});
  params.AddParam({.alias = "pT", .caption = "Nota", .rangeMin = 1});
  params.AddParam(
      {.alias = "pE", .caption = "Escritório", .kind = TnTipoParam::ntpInteiro, .dictionary = "CODIGOESCRIT"});
  // recusa is compared with the start of the message, so some rows give only its first words. Both
  // ends of a range are accepted, and the largest 64-bit number must be refused as out of range
  // like any other.
  const struct {
    const char* alias;
    const char* texto;
    const char* recusa;  // nullptr: accepted
  } casos[] = {
      {"pN", "1", nullptr},
      {"pN", "99", nullptr},
      {"pN", "0", "Número aceita valores de 1 a 99: \"0\" está fora da faixa."},
      {"pN", "9223372036854775807", "Número aceita valores de 1 a 99"},
      {"pP", "100", nullptr},
      {"pP", "100,0001", "Taxa aceita valores de 0 a 100: \"100,0001\" está fora da faixa."},
      {"pP", "-0,01", "Taxa aceita valores de 0 a 100"},
      {"pT", "-5", "Nota aceita valores a partir de 1: \"-5\" está fora da faixa."},
      {"pT", "abc", nullptr},  // not a number: left to whoever converts it
      {"pE", "0", "Escritório: Código do escritório inválido! (\"0\")."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(QString("%1=%2").arg(c.alias, c.texto).toStdString());
    TnpqParamItem& p = params.Param(c.alias);
    // Starts each row from an empty item, so finding it empty after a refusal means that nothing
    // was stored.
    p.Clear();
    try {
      p.SetAsString(QString::fromUtf8(c.texto));
      EXPECT_EQ(c.recusa, nullptr) << "accepted";
    } catch (const EnParam& e) {
      // Stops here when a row meant to be accepted was refused; otherwise the null text would
      // count as an empty prefix and match every message.
      ASSERT_NE(c.recusa, nullptr) << e.mensagem().toStdString();
      EXPECT_EQ(e.item(), c.alias);
      EXPECT_TRUE(e.mensagem().startsWith(QString::fromUtf8(c.recusa))) << e.mensagem().toStdString();
      EXPECT_TRUE(p.isEmpty());
    }
  }
}

namespace {

// The options given to AddParamsPeriodo and only what they may change: group, required or not, and
// the two hints. What must stay fixed is written in the test itself.
struct CasoPeriodo {
  const char* nome;
  OpcoesPeriodo opcoes;
  const char* grupo;
  bool obrigatorio;
  const char* dicaInicial;
  const char* dicaFinal;
};

void PrintTo(const CasoPeriodo& c, std::ostream* os) { *os << c.nome; }

class LinhasPeriodo : public ::testing::TestWithParam<CasoPeriodo> {};

}  // namespace

TEST_P(LinhasPeriodo, DatesKeepCaptionKindAndDictionaryWhateverTheOptions) {
  const CasoPeriodo& c = GetParam();
  TnpqPowerParam params;
  // An item that was there first shows that the two dates are added after it and leave it in
  // place. It is not required, so it cannot trigger the check at the end.
  params.AddParam({.alias = "pOutro", .position = 5});
  AddParamsPeriodo(params, 10, 20, c.opcoes);
  const std::vector<TnpqParamItem*> itens = params.items();
  ASSERT_EQ(itens.size(), 3u);
  const struct {
    const char* alias;
    const char* caption;
    int posicao;
    const char* dica;
  } esperado[] = {{"pDataInicial", "Data Inicial", 10, c.dicaInicial}, {"pDataFinal", "Data Final", 20, c.dicaFinal}};
  for (int i = 0; i < 2; ++i) {
    // Skips the item added first: the dates are at 1 and 2.
    const TnpqParamItem& p = *itens[i + 1];
    EXPECT_EQ(p.alias(), esperado[i].alias);
    EXPECT_EQ(p.caption(), QString::fromUtf8(esperado[i].caption));
    EXPECT_EQ(p.kind(), TnTipoParam::ntpData);
    EXPECT_EQ(p.position(), esperado[i].posicao);
    EXPECT_EQ(p.dictionary(), "DICDATA");
    EXPECT_EQ(p.group(), QString::fromUtf8(c.grupo));
    EXPECT_EQ(p.required(), c.obrigatorio);
    EXPECT_EQ(p.hint(), QString::fromUtf8(esperado[i].dica));
  }
  // Both dates are still empty, so whether the check raises depends only on the option.
  if (c.obrigatorio) {
    EXPECT_THROW(params.VerificarObrigatorios(), EnParam);
  } else {
    EXPECT_NO_THROW(params.VerificarObrigatorios());
  }
}

// The first row passes no options and so fixes the defaults: required, no group and no hints. Each
// of the others changes one thing.
INSTANTIATE_TEST_SUITE_P(Opcoes, LinhasPeriodo,
                         ::testing::Values(CasoPeriodo{"padrao", {}, "", true, "", ""},
                                           CasoPeriodo{"dicas",
                                                       {.dicaInicial = "Informe a data inicial",
                                                        .dicaFinal = "Informe a data final"},
                                                       "",
                                                       true,
                                                       "Informe a data inicial",
                                                       "Informe a data final"},
                                           CasoPeriodo{"grupo", {.grupo = "Período"}, "Período", true, "", ""},
                                           CasoPeriodo{"opcional", {.obrigatorio = false}, "", false, "", ""}));

TEST(Parametros, OfficeRowProposesTheClerksOfficeOnlyWhenAskedAndKnown) {
  // escritorioAtual is the office held by the session, and valor is what the new item should start
  // with. An office is proposed only when the option asks for it and the session has one.
  struct Caso {
    OpcoesEscritorio opcoes;
    const char* escritorioAtual;  // nullptr: none chosen
    const char* valor;
  } casos[] = {{{}, "7", ""},
               {{.proporAtual = true}, "7", "7"},
               {{.proporAtual = true}, nullptr, ""},
               {{.grupo = "Filtros"}, nullptr, ""}};
  for (const Caso& c : casos) {
    // The session is shared by the whole process, so each row sets or removes the office itself;
    // otherwise the "7" of one row would reach the next.
    if (c.escritorioAtual)
      nDMDBXDataModel().set("gCodigoEscrit", c.escritorioAtual);
    else
      nDMDBXDataModel().remove("gCodigoEscrit");
    TnpqPowerParam params;
    const TnpqParamItem& p = AddParamEscritorio(params, 3, c.opcoes);
    EXPECT_EQ(p.alias(), "pCodigoEscrit");
    EXPECT_EQ(p.caption(), QString::fromUtf8("Escritório"));
    EXPECT_EQ(p.kind(), TnTipoParam::ntpInteiro);
    EXPECT_EQ(p.position(), 3);
    EXPECT_EQ(p.dictionary(), "CODIGOESCRIT");
    // The office is required in every row, even where no value can be proposed.
    EXPECT_TRUE(p.required());
    EXPECT_EQ(p.group(), c.opcoes.grupo);
    EXPECT_EQ(p.GetAsString(), c.valor);
  }
  // Leaves the session without an office for the tests that run later.
  nDMDBXDataModel().remove("gCodigoEscrit");
}
