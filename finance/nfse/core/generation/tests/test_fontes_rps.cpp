// The sources of a range on a Firebird fixture: one row per note in series
// and number order, every cache on its column, the notes the joins leave out
// named, the complement's nature of operation and the items' observations.
#include <platform/messages.h>

#include "rps_fixture.h"

using namespace platform;
using zuli::test::BaseRps;

namespace {

class FontesRps : public BaseRps {};

// Walks the dataset from its first record and leaves the cursor at the end, so a caller that reads
// fields afterwards must call first() again. A row of series A and number 1 gives "A1"; the series
// is trimmed so that column padding does not reach the comparison.
QStringList Numeros(zuli::rps::ContextoRps& ctx) {
  QStringList out;
  Dataset& d = *ctx.curCFGESCRITORIO;
  for (d.first(); !d.eof(); d.next())
    out << d.field(ctx.ixSERIENS).asString().trimmed() + d.field(ctx.ixNUMERONS).asString();
  return out;
}

TEST_F(FontesRps, ARangeGivesOneRowPerNoteInSeriesAndNumberOrderWithEveryCacheOnItsColumn) {
  // Client 8 has contracts with two offices: its note still comes once.
  if (!nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 8")) {
    // Inserted only when client 8 is not there yet, so the rows do not collide with ones already
    // in the fixture's database.
    cliente(8, "SC", 8105);
    contrato(1, 8);
    contrato(2, 8);
  }
  // The notes go in as 3, 1, 2, so the sorted result can only come from the load itself. B2 has a
  // number inside the range 1 to 3 but another series, and must stay out.
  nota("A", 3, 7, {{1, "300.00"}});
  nota("A", 1, 8, {{1, "100.00"}});
  nota("A", 2, 7, {{1, "200.00"}});
  nota("B", 2, 7, {{1, "200.00"}});
  auto g = gerador("A", 1, 3);
  g->CarregarDadosRps();
  zuli::rps::ContextoRps& ctx = g->FCtx;
  // Checked before Numeros runs, because Numeros moves the cursor to the end.
  EXPECT_EQ(ctx.curCFGESCRITORIO->recNo(), 1) << "no primeiro registro";
  EXPECT_EQ(Numeros(ctx), (QStringList{"A1", "A2", "A3"}));

  const QList<zuli::rps::CacheColuna>& caches = zuli::rps::CachesRps();
  // Pins the size of the table, so adding or removing a cache fails here until this number is
  // changed too.
  EXPECT_EQ(caches.size(), 116);
  for (const auto& c : caches) {
    // indice is a pointer to a member of the context, which lets one loop read each cached column
    // index. The fatal check on the next line stops the test before a negative index is used to
    // fetch a field.
    const int ix = ctx.*(c.indice);
    ASSERT_GE(ix, 0) << c.cache;
    EXPECT_EQ(ctx.curCFGESCRITORIO->field(ix).name().toUpper(), QString::fromLatin1(c.coluna)) << c.cache;
  }
  // Numeros left the cursor past the last record; the values below belong to note A1.
  ctx.curCFGESCRITORIO->first();
  EXPECT_EQ(ctx.curCFGESCRITORIO->field(ctx.ixServicoNotaCFPS).asString(), "CFPS1");
  EXPECT_EQ(ctx.curCFGESCRITORIO->field(ctx.ixCODIGOPAIS).asInteger(), 1058);
  EXPECT_EQ(ctx.curCFGESCRITORIO->field(ctx.ixEMAILCLIENTE).asString(), "contas@cliente.com.br");
  EXPECT_TRUE(g->GetMsgTreeLista()->empty()) << g->GetMsgTreeLista()->toText().toStdString();

  // The caches of the complement, the items and the due dates are checked only after their own
  // loads have run, as CarregarDadosRps is not what this part tests.
  g->CarregarDadosComplemento();
  g->CarregarItensNota(1, "A", 1);
  g->CarregarVencimentos(1, "A", 1, 3);
  for (const auto* grupo :
       {&zuli::rps::CachesComplemento(), &zuli::rps::CachesItens(), &zuli::rps::CachesVencimentos()})
    for (const auto& c : *grupo) EXPECT_GE(ctx.*(c.indice), 0) << c.cache;
  EXPECT_EQ(ctx.CurCONDICAOPAGAMENTO->indexFieldNames(), "NUMERONS;DATAVENCIMENTO");
}

TEST_F(FontesRps, ANoteTheJoinsDropIsNamedInsteadOfVanishing) {
  if (!nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 9")) cliente(9, "SC", 8105);
  nota("A", 1, 7, {{1, "100.00"}});
  // Client 9 gets no contract row, which is what makes the joins drop note 2 while note 1 of
  // client 7 stays.
  nota("A", 2, 9, {{1, "100.00"}});  // no contract
  auto g = gerador("A", 1, 2);
  g->CarregarDadosRps();
  EXPECT_EQ(Numeros(g->FCtx), QStringList{"A1"});
  const auto& raizes = g->GetMsgTreeLista()->roots();
  // Fatal, because the lines below read the first root and there must be one.
  ASSERT_EQ(raizes.size(), 1u);
  EXPECT_EQ(raizes[0]->kind, static_cast<int>(TnTipoMensagem::ntMsgAviso));
  EXPECT_TRUE(raizes[0]->text.startsWith("Nota 2 da série A não entra no lote RPS")) << raizes[0]->text.toStdString();

  // An establishment without street type drops every note of the office.
  g->GetMsgTreeLista()->clear();
  // The establishment row is shared, so its street type is put back right after the load and
  // before the checks. The message list was cleared above, so the two warnings counted are those
  // of notes 1 and 2.
  FConexao->ExecuteDirect("UPDATE ESTAB SET CODIGOTIPOLOGRAD = NULL");
  g->CarregarDadosRps();
  FConexao->ExecuteDirect("UPDATE ESTAB SET CODIGOTIPOLOGRAD = 1");
  EXPECT_TRUE(g->FCtx.curCFGESCRITORIO->isEmpty());
  EXPECT_EQ(g->GetMsgTreeLista()->count(TnTipoMensagem::ntMsgAviso), 2);
}

// Pasted into the SQL text, the quote in A'B would end the literal early. As a bound value it
// matches just that series, and 'OR' is merely a series without notes, which gives an empty
// dataset instead of an error.
TEST_F(FontesRps, ASeriesHoldingAQuoteIsABoundValue) {
  nota("A'B", 1, 7, {{1, "100.00"}});
  nota("A", 1, 7, {{1, "100.00"}});
  auto g = gerador("A'B", 1, 1);
  g->CarregarDadosRps();
  EXPECT_EQ(Numeros(g->FCtx), QStringList{"A'B1"});
  g->Param("pSerieNF").SetAsString("'OR'");
  g->CarregarDadosRps();
  EXPECT_TRUE(g->FCtx.curCFGESCRITORIO->isEmpty());
}

TEST_F(FontesRps, TheTransparencyTextGoesBeforeTheObservationOrOutOfIt) {
  nota("A", 1, 7, {{1, "100.00", "O T", "T"}, {1, "50.00", "sem texto", nullptr}});
  // With "1" the text and a space go before the observation, which is kept whole: "T" and "O T"
  // give "T O T", and an item without text still gets the space, " sem texto". With "0" the text
  // is taken out: "O T" becomes "O " with its trailing space, and an item without text stays as it
  // is.
  const struct {
    const char* leiItem;
    QStringList esperado;
  } casos[] = {{"1", {"T O T", " sem texto"}}, {"0", {"O ", "sem texto"}}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.leiItem);
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET LEITRANSPITEMNS = ? WHERE CODIGOESCRIT = 1",
                            {QString::fromLatin1(c.leiItem)});
    // A new context for each case, so that neither the dataset nor the indices of the previous
    // setting are reused.
    zuli::rps::ContextoRps ctx;
    zuli::rps::CarregarItensNota(ctx, 1, "A", 1);
    QStringList obs;
    for (ctx.curSERVICONOTAITEM->first(); !ctx.curSERVICONOTAITEM->eof(); ctx.curSERVICONOTAITEM->next())
      obs << ctx.curSERVICONOTAITEM->field(ctx.ixOBSSERVNOTAITEM).asString();
    EXPECT_EQ(obs, c.esperado);
  }
}

TEST_F(FontesRps, TheNatureOfOperationIsChosenOnTheFirstComplement) {
  nota("A", 1, 7, {{1, "100.00"}});
  nota("A", 2, 7, {{1, "100.00"}});
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO) VALUES (1, 'A', 1, 3)");
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO) VALUES (1, 'A', 2, 4)");
  // The test compares the name of the column behind the cache, not its value. While the office has
  // no municipal nature (null), the cache lands on NATUREZAOPERACAO; once it has one, here 7, it
  // lands on NATUREZAOPERACAOMUNICIPIO.
  const struct {
    QVariant municipio;
    const char* coluna;
  } casos[] = {{QVariant(), "NATUREZAOPERACAO"}, {7, "NATUREZAOPERACAOMUNICIPIO"}};
  for (const auto& c : casos) {
    FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NATUREZAOPERACAOMUNICIPIO = ? WHERE CODIGOESCRIT = 1",
                            {c.municipio});
    zuli::rps::ContextoRps ctx;
    zuli::rps::CarregarDadosComplemento(ctx, 1, "A", 1, 2);
    EXPECT_EQ(ctx.curSERVICONOTACOMPLEM->field(ctx.ixComplemNATUREZAOPERACAO).name(), c.coluna);
  }
  // The last case left 7 in the office row; null takes it back to the state of the first case.
  FConexao->ExecuteDirect("UPDATE CFGESCRITORIO SET NATUREZAOPERACAOMUNICIPIO = NULL");
}

}  // namespace
