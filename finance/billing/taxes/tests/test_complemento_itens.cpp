// The NFS-e complement of an accepted invoice and the marking of billed
// variable services.
#include <gtest/gtest.h>
#include <platform/messages.h>

#include "ZuliComplementoNota.h"
#include "ZuliConjuntosFaturamento.h"
#include "ZuliItensServicoVariavel.h"

using namespace platform;
using namespace zuli::faturamento;

namespace {

FieldDef Inteiro(const char* n) { return {.name = n, .type = FieldType::Integer}; }
FieldDef Texto(const char* n, int s) { return {.name = n, .type = FieldType::String, .size = s}; }
FieldDef Valor(const char* n) { return {.name = n, .type = FieldType::Decimal, .precision = 18, .scale = 2}; }

void CriarComplem(Dataset& c) { Abrir(c, EsquemaServicoNotaComplem()); }

// Baseline input for the complement tests. The office sits in PA/19 and the client in SC/137, so
// the state and municipality written to the row show which of the two was taken as the place of
// service: "E" gives the office's, "C" the client's.
EntradaComplemento Entrada(int sistema, const char* local) {
  EntradaComplemento e;
  e.sistemaNfse = sistema;
  e.dataEmissao = QDate(2024, 3, 1);
  e.codigoEscrit = 1;
  e.serieNS = "A";
  e.numeroNS = 100;
  e.naturezaOperacao = 61;
  e.optanteSimplesNacional = "2";
  e.codigoTribMunicServico = "6201501";
  e.estabelecimento = {"PA", 19};
  e.cliente = {"SC", 137};
  // Kept with its punctuation on purpose of the cases: the row is expected to hold the digits
  // alone, 6201501.
  e.codigoAtivFederalEstab = "62.01-5-01";
  e.localPrestacaoServico = local;
  return e;
}

TEST(ComplementoNota, ColumnsBySystemAndPlaceOfService) {
  struct Caso {
    int sistema;
    const char* local;
    QString prestEstado;
    int prestMunic;
    // A null variant here means the column itself has to stay null, not that the check is skipped.
    QVariant natureza, cnae, tribEstado;
  } casos[] = {
      {3, "E", "PA", 19, 61, 6201501, QVariant()},     {3, "C", "SC", 137, 61, 6201501, QVariant()},
      {7, "E", "PA", 19, 61, 620150100LL, QVariant()},  // PA/19 gets two zeros
      {51, "E", "PA", 19, 51, 6201501, QVariant()},     // in the office's municipality
      {82, "E", "PA", 19, 61, QVariant(), QVariant()}, {69, "C", "SC", 137, 61, 6201501, "PA"},
      {98, "E", "PA", 19, 61, 6201501, "PA"},
  };
  // A new dataset per case, so the count of one row below speaks for that case alone.
  for (const auto& c : casos) {
    Dataset ds;
    CriarComplem(ds);
    // The return value is an optional error text; empty means the row was accepted.
    EXPECT_FALSE(GerarComplementoNota(ds, Entrada(c.sistema, c.local)));
    // ASSERT rather than EXPECT, since the field reads below need a row to stand on.
    ASSERT_EQ(ds.recordCount(), 1) << c.sistema;
    EXPECT_EQ(ds["SIGLAESTADOLOCALPREST"].asString(), c.prestEstado) << c.sistema;
    EXPECT_EQ(ds["CODIGOMUNICLOCALPREST"].asInteger(), c.prestMunic) << c.sistema;
    EXPECT_EQ(ds["NATUREZAOPERACAO"].value().toInt(), c.natureza.toInt()) << c.sistema;
    // Nullness is compared apart from the number, because a null variant converts to 0 and the two
    // could not be told apart by value.
    EXPECT_EQ(ds["CODIGOCNAESERVICO"].isNull(), c.cnae.isNull()) << c.sistema;
    if (!c.cnae.isNull()) EXPECT_EQ(ds["CODIGOCNAESERVICO"].asInteger(), c.cnae.toLongLong()) << c.sistema;
    // Compared as text, so a null column and an empty one both match a case with no expected
    // state.
    EXPECT_EQ(ds["SIGLAESTADOLOCALTRIB"].value().toString(), c.tribEstado.toString()) << c.sistema;
    EXPECT_EQ(ds["CODIGOTRIBMUNICSERVICO"].asString(), "6201501");
    for (const char* z : {"TIPOINSCRINTERMEDIARIO", "CONSTRUCAOCIVIL", "INTERMSERVICO", "RPSSUBSTITUIDO"})
      EXPECT_EQ(ds[z].asString(), "0");
    EXPECT_TRUE(ds["REGIMEESPECIALTRIBUTACAO"].isNull());  // empty stays empty
  }
  // System 51 with the client elsewhere: 51 becomes 61; system 0 writes nothing.
  Dataset ds;
  CriarComplem(ds);
  auto e = Entrada(51, "C");
  // Entrada gives 61, which would pass without any conversion; starting from 51 makes the change
  // visible.
  e.naturezaOperacao = 51;
  GerarComplementoNota(ds, e);
  EXPECT_EQ(ds["NATUREZAOPERACAO"].asInteger(), 61);
  Dataset vazio;
  CriarComplem(vazio);
  // Skipping the system is no error: the result is empty although no row was written.
  EXPECT_FALSE(GerarComplementoNota(vazio, Entrada(0, "E")));
  EXPECT_EQ(vazio.recordCount(), 0);
  // An activity code without digits gives 0.
  e = Entrada(3, "E");
  e.codigoAtivFederalEstab = "-";
  // The dataset is still empty after system 0, so the row read next is the one this call adds.
  GerarComplementoNota(vazio, e);
  EXPECT_EQ(vazio["CODIGOCNAESERVICO"].asInteger(), 0);
}

// The rule turns on 23/02/2015. Up to the day before, "T" is refused and "1" accepted; from that
// day on it is the other way round. The cases stand on both sides of the limit, so an error of one
// day in the comparison shows.
TEST(ComplementoNota, System21TaxSituationByEmissionDate) {
  struct Caso {
    QDate emissao;
    const char* situacao;
    QString erro;
  } casos[] = {
      {QDate(2015, 2, 22), "T", Vdconsts::text("ZuliSSituacaoRPSInvalidaSaoPauloSP", {"anterior", "23/02/2015", "1"})},
      {QDate(2015, 2, 23), "1",
       Vdconsts::text("ZuliSSituacaoRPSInvalidaSaoPauloSP", {"posterior ou igual", "23/02/2015", "2"})},
      {QDate(2015, 2, 22), "1", QString()},
      {QDate(2015, 2, 23), "T", QString()},
  };
  for (const auto& c : casos) {
    Dataset ds;
    CriarComplem(ds);
    auto e = Entrada(21, "E");
    e.dataEmissao = c.emissao;
    e.situacaoTributariaIpm = c.situacao;
    const auto erro = GerarComplementoNota(ds, e);
    // value_or folds "no error" into an empty text, letting one comparison serve the refused and
    // the accepted cases.
    EXPECT_EQ(erro.value_or(QString()), c.erro) << c.situacao;
    // A refused invoice must leave no half-filled row behind.
    EXPECT_EQ(ds.recordCount(), c.erro.isEmpty() ? 1 : 0);
  }
}

// One shape for both sides of the matching. A link row leaves the last three members at their
// defaults, which makes it variable and not yet assigned; an item row fills in its invoice number
// and item sequence.
struct Linha {
  int cliente, servico, original, seq;
  const char* unit;
  const char* fixoVar = "V";
  int numero = 0, seqItem = 0;
};

void Criar(Dataset& ds, const QList<Linha>& linhas) {
  ds.setFieldDefs({Inteiro("CODIGOCLIENTE"),
                   Inteiro("CODIGOSERVICOESCRIT"),
                   Inteiro("CODIGOSERVICOORIGINAL"),
                   {.name = "DATASERVVAR", .type = FieldType::Date},
                   Inteiro("SEQSERVVAR"),
                   Valor("VALORUNITSERVNOTAITEM"),
                   Texto("FIXOVARIAVEL", 1),
                   Inteiro("NUMERONS"),
                   Inteiro("SEQSERVNOTAITEM")});
  ds.createDataSet();
  for (const auto& l : linhas) {
    ds.append();
    ds["CODIGOCLIENTE"].setValue(l.cliente);
    ds["CODIGOSERVICOESCRIT"].setValue(l.servico);
    ds["CODIGOSERVICOORIGINAL"].setValue(l.original);
    // One date for all rows, so the date cannot decide a match in these cases.
    ds["DATASERVVAR"].setValue(QDate(2024, 3, 1));
    ds["SEQSERVVAR"].setValue(l.seq);
    ds["VALORUNITSERVNOTAITEM"].setValue(Decimal::fromString(l.unit).toVariant());
    ds["FIXOVARIAVEL"].setValue(l.fixoVar);
    ds["NUMERONS"].setValue(l.numero);
    ds["SEQSERVNOTAITEM"].setValue(l.seqItem);
    ds.post();
  }
}

// Reads the marks in the order of original service and sequence, whatever order the matching left.
// The index stays set on the dataset and the cursor ends past the last row.
QList<std::pair<int, int>> Marcas(Dataset& ds) {
  ds.setIndexFieldNames("CODIGOSERVICOORIGINAL;SEQSERVVAR");
  QList<std::pair<int, int>> m;
  for (ds.first(); !ds.eof(); ds.next())
    m << std::pair{int(ds["NUMERONS"].asInteger()), int(ds["SEQSERVNOTAITEM"].asInteger())};
  return m;
}

TEST(ItensServicoVariavel, MatchingByDetailMode) {
  using M = QList<std::pair<int, int>>;
  // Link rows: client 1, item service 5; originals 5, 6, 7 (6 and 7 grouped under 5);
  // client 2's invoice was refused: no item, its row stays 0.
  const QList<Linha> vinculos{{1, 5, 5, 1, "10"}, {1, 5, 6, 1, "10"}, {1, 5, 7, 1, "12.5"}, {2, 5, 8, 1, "10"}};
  struct Caso {
    // Mode 1 gives the whole client and service group to its first item, even a fixed one:
    // originals 5, 6 and 7 all get item 1. Mode 2 passes over the fixed item and matches by unit
    // price: 5 and 6 at 10 share item 2, while 7 at 12.5 gets item 3, whose lower-case "v" counts
    // as variable.
    int modo;
    QList<Linha> itens;
    // Pairs of invoice number and item sequence for originals 5, 6, 7 and 8. In mode 3 each
    // original finds its own item, here 2, 3 and 1 because the items are listed out of order.
    // Modes 0 and 4 mark nothing.
    M esperado;
  } casos[] = {
      {1, {{1, 5, 5, 0, "0", "F", 100, 1}, {1, 5, 5, 1, "10", "V", 100, 2}}, M{{100, 1}, {100, 1}, {100, 1}, {0, 0}}},
      {2,
       {{1, 5, 5, 0, "10", "F", 100, 1}, {1, 5, 5, 1, "10", "V", 100, 2}, {1, 5, 7, 1, "12.5", "v", 100, 3}},
       M{{100, 2}, {100, 2}, {100, 3}, {0, 0}}},
      {3,
       {{1, 5, 7, 1, "12.5", "V", 100, 1}, {1, 5, 5, 1, "10", "V", 100, 2}, {1, 5, 6, 1, "10", "V", 100, 3}},
       M{{100, 2}, {100, 3}, {100, 1}, {0, 0}}},
      {0, {{1, 5, 5, 1, "10", "V", 100, 1}}, M{{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      {4, {{1, 5, 5, 1, "10", "V", 100, 1}}, M{{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
  };
  for (const auto& c : casos) {
    Dataset vinc, itens;
    // The links are rebuilt for each mode because the matching writes its marks into them.
    Criar(vinc, vinculos);
    Criar(itens, c.itens);
    AtualizarItensServicoVariavel(vinc, itens, c.modo);
    EXPECT_EQ(Marcas(vinc), c.esperado) << "mode " << c.modo;
  }
  // A first row already assigned gives nothing to a second item of the key.
  Dataset vinc, itens;
  // The first row's mark decides for the group: it keeps 90/9, and the second row stays at 0
  // although it is free.
  Criar(vinc, {{1, 5, 5, 1, "10", "V", 90, 9}, {1, 5, 6, 1, "10"}});
  Criar(itens, {{1, 5, 5, 1, "10", "V", 100, 1}});
  AtualizarItensServicoVariavel(vinc, itens, 1);
  EXPECT_EQ(Marcas(vinc), (M{{90, 9}, {0, 0}}));
}

// The texts the billing taxes raise join the catalogue with its library.
TEST(MensagensImpostos, IdentifiersHaveTexts) {
  // The system 21 cases take their expected text from the catalogue too; here the identifier's
  // presence is asserted directly.
  for (const char* id : {"ZuliSSituacaoRPSInvalidaSaoPauloSP"}) {
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
  }
}

}  // namespace
