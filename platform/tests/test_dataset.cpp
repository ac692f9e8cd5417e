/*
 * Exercises an in-memory table with a cursor: typed fields, edit states, a change log, indexes,
 * filters, ranges, clones, events and the copying of rows to and from structs. Most tests start
 * from four rows loaded by the fixture. A write goes through edit or append, then setValue, then
 * post; the posted change enters a log that delta reads, markApplied settles and cancelUpdates
 * undoes. Clones share the rows and the log but keep their own position, index and filter. Several
 * tests leave the cursor past the last row after a scan and must move it back before they read a
 * field.
 */
#include <platform/dataset.h>

#include <gtest/gtest.h>

#include "qtprint.h"

using namespace platform;

namespace {

Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

FieldDef campo(const char* nome, FieldType tipo, int tamanho = 0, int escala = 0) {
  FieldDef d;
  d.name = QString::fromLatin1(nome);
  d.type = tipo;
  d.size = tamanho;
  d.scale = escala;
  return d;
}

QList<FieldDef> camposTitulo() {
  QList<FieldDef> c{campo("CODIGOESCRIT", FieldType::Integer),  campo("NUMERO", FieldType::String, 10),
                    campo("GRUPO", FieldType::SmallInt),        campo("VALOR", FieldType::Decimal, 0, 2),
                    campo("STATUS", FieldType::FixedString, 1), campo("VENCIMENTO", FieldType::Date)};
  // Messages to the user name the field by its label, so the accented form is what the length
  // refusal must show.
  c[1].label = QString::fromUtf8("Número");
  c[0].inKey = c[1].inKey = true;
  return c;
}

// Loaded out of key order on purpose.
class DatasetTitulos : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rows are chosen for their edge cases: "a-1" and "A-1" differ in case alone, "a-1" has no
    // due date, and two rows share GRUPO 3. Tests that undo changes expect this load order back.
    FTitulos.load(camposTitulo(), {
                                      {2, "B-1", 3, "10.50", "A", QDate(2024, 1, 10)},
                                      {1, "A-2", 3, "20.00", "C", QDate(2024, 1, 20)},
                                      {1, "a-1", 1, "5.25", "A", QVariant()},
                                      {2, "A-1", 2, "100.00", "A", QDate(2024, 2, 1)},
                                  });
  }
  // Gives the visible rows in the cursor's present order, so it shows the effect of index, filter
  // and range at once. It leaves the cursor at the end, so a caller that needs a row has to move
  // again.
  QStringList numeros() {
    QStringList out;
    for (FTitulos.first(); !FTitulos.eof(); FTitulos.next()) out << FTitulos["NUMERO"].asString();
    return out;
  }

  Dataset FTitulos;
};

// A field is found by its exact spelling first, then ignoring case, however
// the name is passed; a name that is not plain ASCII as well.
TEST(DatasetCampos, FieldsAreFoundByEverySpellingOfTheirName) {
  Dataset ds;
  // Two names that differ in case alone show that an exact match wins over an earlier one that
  // matches without case.
  ds.load({campo("Nome", FieldType::String, 10), campo("NOME", FieldType::String, 10),
           campo("VALOR", FieldType::Decimal, 0, 2), campo("x", FieldType::Integer)},
          {{"a", "b", "1.00", 1}});
  FieldDef descricao = campo("x", FieldType::String, 10);
  descricao.name = QString::fromUtf8("DESCRIÇÃO");
  Dataset ds2;
  ds2.load({descricao, campo("VALOR", FieldType::Decimal, 0, 2)}, {{QString::fromUtf8("ação"), "2.00"}});

  EXPECT_EQ(ds["Nome"].asString(), "a");
  EXPECT_EQ(ds["NOME"].asString(), "b");
  EXPECT_EQ(ds["nome"].asString(), "a");  // the first that matches without case
  EXPECT_EQ(ds[QStringLiteral("NOME")].asString(), "b");
  EXPECT_EQ(ds[QLatin1String("NOME")].asString(), "b");
  EXPECT_EQ(ds[QLatin1String("valor")].asString(), "1,00");
  // The addresses are compared: both ways must lead to the same Field object, not to equal copies.
  EXPECT_EQ(ds.findField(QStringLiteral("vAlOr")), &ds["VALOR"]);
  // A missing name gives null from findField, while the index operator raises.
  EXPECT_EQ(ds.findField(QStringLiteral("FALTA")), nullptr);
  EXPECT_THROW(ds["FALTA"], Error);
  EXPECT_THROW(ds[QLatin1String("FALTA")], Error);
  EXPECT_EQ(ds2["DESCRIÇÃO"].asString(), QString::fromUtf8("ação"));
  EXPECT_EQ(ds2["descrição"].asString(), QString::fromUtf8("ação"));
  EXPECT_EQ(ds2[QLatin1String("DESCRI\xc7\xc3O")].asString(), QString::fromUtf8("ação"));
  EXPECT_THROW(ds2[QLatin1String("DESCRI\xc3\x87\xc3\x83O")], Error);  // UTF-8 bytes read as Latin-1
}

TEST_F(DatasetTitulos, LoadConvertsToFieldTypes) {
  EXPECT_EQ(FTitulos.recordCount(), 4);
  EXPECT_EQ(FTitulos.state(), DataSetState::Browse);
  // The value was loaded as text and is held as a Decimal; the next lines show it printed with a
  // comma, and the date with the day first.
  EXPECT_EQ(FTitulos["VALOR"].value().userType(), qMetaTypeId<Decimal>());
  EXPECT_EQ(FTitulos["VALOR"].asDecimal(), D("10.50"));
  EXPECT_EQ(FTitulos["VALOR"].asString(), "10,50");
  EXPECT_EQ(FTitulos["VENCIMENTO"].asString(), "10/01/2024");
  EXPECT_EQ(FTitulos.changeCount(), 0);
}

TEST_F(DatasetTitulos, EditPostCancelStateMachine) {
  FTitulos.edit();
  EXPECT_EQ(FTitulos.state(), DataSetState::Edit);
  FTitulos["VALOR"].setValue(D("11.00").toVariant());
  // While a row is being edited the earlier value stays within reach, and cancel puts it back
  // without a trace in the log.
  EXPECT_EQ(FTitulos["VALOR"].oldValue().value<Decimal>(), D("10.50"));
  FTitulos.cancel();
  EXPECT_EQ(FTitulos.state(), DataSetState::Browse);
  EXPECT_EQ(FTitulos["VALOR"].asDecimal(), D("10.50"));
  EXPECT_EQ(FTitulos.changeCount(), 0);

  FTitulos.edit();
  FTitulos["VALOR"].setValue("12.00");
  FTitulos.post();
  // A second edit separates the two older values: oldValue is what the row held when this edit
  // began, 12.00, and loadedValue is what came from the load, 10.50.
  FTitulos.edit();
  FTitulos["VALOR"].setValue("13.00");
  EXPECT_EQ(FTitulos["VALOR"].oldValue().value<Decimal>(), D("12.00"));  // before this edit
  EXPECT_EQ(FTitulos["VALOR"].loadedValue().value<Decimal>(), D("10.50"));
  FTitulos.post();

  // writing outside edit is refused
  EXPECT_THROW(FTitulos["VALOR"].setValue(1), Error);
  // moving while editing posts
  FTitulos.edit();
  FTitulos["GRUPO"].setValue(9);
  FTitulos.next();
  EXPECT_EQ(FTitulos.state(), DataSetState::Browse);
  // Back on the first row, the 9 is there without an explicit post.
  FTitulos.first();
  EXPECT_EQ(FTitulos["GRUPO"].asInteger(), 9);
}

TEST_F(DatasetTitulos, CancelUpdatesRestoresLoadedValues) {
  FTitulos.edit();
  FTitulos["VALOR"].setValue("99.99");
  FTitulos.post();
  // Three kinds of change on three rows: the first was modified, the last is deleted and a new one
  // is added, which makes the count of 3.
  FTitulos.last();
  FTitulos.remove();
  FTitulos.append();
  FTitulos["CODIGOESCRIT"].setValue(7);
  FTitulos["NUMERO"].setValue("N");
  FTitulos.post();
  EXPECT_EQ(FTitulos.changeCount(), 3);

  FTitulos.cancelUpdates();
  EXPECT_EQ(FTitulos.changeCount(), 0);
  // The deleted row returns to its old place, the added one is gone, and the load order is whole
  // again.
  EXPECT_EQ(numeros(), (QStringList{"B-1", "A-2", "a-1", "A-1"}));
  FTitulos.first();
  EXPECT_EQ(FTitulos["VALOR"].asDecimal(), D("10.50"));
}

// A row keeps its loaded values apart only once it changes: edited and then
// deleted, it still gives them back.
TEST_F(DatasetTitulos, AnEditedRowDeletedKeepsItsLoadedValues) {
  FTitulos.edit();
  FTitulos["VALOR"].setValue("99.99");
  FTitulos.post();
  // The modify already logged for this row turns into a delete, so the log holds one entry, not
  // two.
  FTitulos.remove();
  const auto delta = FTitulos.delta();
  ASSERT_EQ(delta.size(), 1u);
  EXPECT_EQ(delta[0].kind(), UpdateKind::Delete);
  // The old value is the loaded 10.50 and not the 99.99 posted just before the delete; an update
  // keyed on old values would miss the stored row otherwise.
  EXPECT_EQ(delta[0].oldValue("VALOR").value<Decimal>(), D("10.50"));
  EXPECT_EQ(delta[0].PegarValorDelta("NUMERO").toString(), "B-1");

  FTitulos.cancelUpdates();
  FTitulos.first();
  EXPECT_EQ(FTitulos["NUMERO"].asString(), "B-1");
  EXPECT_EQ(FTitulos["VALOR"].asDecimal(), D("10.50"));
  EXPECT_EQ(FTitulos["VALOR"].loadedValue().value<Decimal>(), D("10.50"));
}

TEST_F(DatasetTitulos, ChangeLogAndDeltaKinds) {
  struct Caso {
    const char* nome;
    std::function<void(Dataset&)> passos;
    // The kinds expected in the log, in the order in which the rows first entered it.
    std::vector<UpdateKind> kinds;
  };
  const std::vector<Caso> casos = {
      {"insert then delete leaves nothing",
       [](Dataset& ds) {
         ds.append();
         ds["CODIGOESCRIT"].setValue(9);
         ds.post();
         // The row was never loaded, so nothing remains to be applied for it.
         ds.remove();
       },
       {}},
      {"modify twice is one modify",
       [](Dataset& ds) {
         ds.edit();
         ds["VALOR"].setValue("1");
         ds.post();
         ds.edit();
         ds["VALOR"].setValue("2");
         ds.post();
       },
       {UpdateKind::Modify}},
      {"modify then delete is a delete",
       [](Dataset& ds) {
         ds.edit();
         ds["VALOR"].setValue("1");
         ds.post();
         ds.remove();
       },
       {UpdateKind::Delete}},
      {"insert then modify stays an insert",
       [](Dataset& ds) {
         // The row is still unknown to the source, so a later edit must not turn its insert into a
         // modify.
         ds.append();
         ds["CODIGOESCRIT"].setValue(9);
         ds.post();
         ds.edit();
         ds["VALOR"].setValue("3");
         ds.post();
       },
       {UpdateKind::Insert}},
      {"log order is kept",
       [](Dataset& ds) {
         // The last row is changed before the first one, so the expected order can come just from
         // the log and not from the position of the rows.
         ds.last();
         ds.remove();
         ds.first();
         ds.edit();
         ds["GRUPO"].setValue(5);
         ds.post();
         ds.append();
         ds["CODIGOESCRIT"].setValue(9);
         ds.post();
       },
       {UpdateKind::Delete, UpdateKind::Modify, UpdateKind::Insert}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Loads the four rows again, so the changes and the log of the previous case do not reach this
    // one.
    SetUp();
    c.passos(FTitulos);
    std::vector<UpdateKind> kinds;
    for (const Delta& d : FTitulos.delta()) kinds.push_back(d.kind());
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(FTitulos.changeCount(), static_cast<int>(c.kinds.size()));
  }
}

TEST_F(DatasetTitulos, DeltaValuesAndApplyMarks) {
  FTitulos.edit();
  FTitulos["VALOR"].setValue("1.00");
  FTitulos.post();
  FTitulos.edit();
  FTitulos["VALOR"].setValue("2.00");
  FTitulos.post();
  auto delta = FTitulos.delta();
  ASSERT_EQ(delta.size(), 1u);
  const Delta& d = delta[0];
  EXPECT_TRUE(d.changed("VALOR"));
  EXPECT_FALSE(d.changed("NUMERO"));
  EXPECT_EQ(d.oldValue("VALOR").value<Decimal>(), D("10.50"));  // first old value kept
  // PegarValorDelta gives the new value where there is one, here 2.00, the result of both edits.
  EXPECT_EQ(d.PegarValorDelta("VALOR").value<Decimal>(), D("2.00"));
  EXPECT_EQ(d.PegarValorDelta("NUMERO").toString(), "B-1");
  // An unchanged column has a new value too; changed is what tells the two apart.
  EXPECT_TRUE(d.newValue("NUMERO").isValid());

  d.markError("violação de chave");
  // The mark is made on the Delta yet belongs to the row, so a delta taken afterwards carries the
  // same error.
  EXPECT_EQ(FTitulos.delta().at(0).error(), "violação de chave");
  // Applying makes the current values the loaded ones and takes the row out of the log, hence the
  // 2.00 below.
  d.markApplied();
  EXPECT_EQ(FTitulos.changeCount(), 0);
  FTitulos.first();
  EXPECT_EQ(FTitulos["VALOR"].loadedValue().value<Decimal>(), D("2.00"));

  FTitulos.remove();
  auto del = FTitulos.delta();
  ASSERT_EQ(del.size(), 1u);
  // A deleted row has no new values, so PegarValorDelta falls back to the old ones, which are
  // needed to find the row at its source.
  EXPECT_EQ(del[0].PegarValorDelta("NUMERO").toString(), "B-1");
  EXPECT_FALSE(del[0].newValue("NUMERO").isValid());
  del[0].markApplied();
  EXPECT_EQ(FTitulos.changeCount(), 0);
  // Once applied, the deleted row is gone for good: three of the four remain.
  EXPECT_EQ(FTitulos.recordCount(), 3);
}

TEST_F(DatasetTitulos, MergeChangeLogAndLogOff) {
  FTitulos.edit();
  FTitulos["GRUPO"].setValue(8);
  FTitulos.post();
  // Takes the posted values as the loaded ones, as markApplied does for a single row.
  FTitulos.mergeChangeLog();
  EXPECT_EQ(FTitulos.changeCount(), 0);
  EXPECT_EQ(FTitulos["GRUPO"].loadedValue().toInt(), 8);

  // From here changes take effect but are not logged: one row added and one removed leave four
  // rows and a count of 0.
  FTitulos.setLogChanges(false);
  FTitulos.append();
  FTitulos["CODIGOESCRIT"].setValue(5);
  FTitulos.post();
  FTitulos.first();
  FTitulos.remove();
  EXPECT_EQ(FTitulos.changeCount(), 0);
  EXPECT_EQ(FTitulos.recordCount(), 4);
  FTitulos.emptyDataSet();
  EXPECT_TRUE(FTitulos.isEmpty());
  // With no rows the cursor is at both ends at once, so a loop that tests eof does not start.
  EXPECT_TRUE(FTitulos.eof() && FTitulos.bof());
}

TEST_F(DatasetTitulos, FindKeyOnTwoFieldIndex) {
  FTitulos.setIndexFieldNames("CODIGOESCRIT;NUMERO");
  // Code first, then number. Capitals sort before small letters, so "A-2" comes before "a-1"
  // although 2 is above 1.
  EXPECT_EQ(numeros(), (QStringList{"A-2", "a-1", "A-1", "B-1"}));
  ASSERT_TRUE(FTitulos.FindKey({2, "A-1"}));
  EXPECT_EQ(FTitulos["VALOR"].asDecimal(), D("100.00"));
  ASSERT_TRUE(FTitulos.FindKey({"1", "a-1"}));  // a code given as text
  EXPECT_EQ(FTitulos["VALOR"].asDecimal(), D("5.25"));
  EXPECT_FALSE(FTitulos.FindKey({2, "Z"}));
  EXPECT_EQ(FTitulos["NUMERO"].asString(), "a-1");  // not found: cursor stays
  ASSERT_TRUE(FTitulos.FindKey({2}));               // key prefix
  EXPECT_EQ(FTitulos["NUMERO"].asString(), "A-1");

  // No row has the key 1, "B". The cursor goes to the first one above it, which is "a-1", since
  // small letters come after capitals.
  FTitulos.FindNearest({1, "B"});
  EXPECT_EQ(FTitulos["NUMERO"].asString(), "a-1");

  // a posted key change moves the row to its place; a clone sees the same order
  FTitulos.edit();
  FTitulos["CODIGOESCRIT"].setValue(3);
  FTitulos.post();
  // The key is now 3, "a-1", the highest, so the row goes last and the cursor goes with it.
  EXPECT_EQ(FTitulos.recNo(), 4);
  FTitulos.append();
  FTitulos["CODIGOESCRIT"].setValue(1);
  FTitulos["NUMERO"].setValue("A-3");
  FTitulos.post();
  // Appended, yet placed by its key: 1, "A-3" falls between 1, "A-2" and 2, "A-1".
  EXPECT_EQ(FTitulos.recNo(), 2);
  EXPECT_EQ(numeros(), (QStringList{"A-2", "A-3", "A-1", "B-1", "a-1"}));
  auto clone = FTitulos.cloneCursor();
  // The index belongs to the cursor, so the clone has to set its own before the orders can be
  // compared.
  clone->setIndexFieldNames("CODIGOESCRIT;NUMERO");
  QStringList doClone;
  for (clone->first(); !clone->eof(); clone->next()) doClone << (*clone)["NUMERO"].asString();
  EXPECT_EQ(doClone, numeros());
  // The old key must no longer lead to the row that moved.
  ASSERT_TRUE(FTitulos.FindKey({1, "a-1"}) == false);
  ASSERT_TRUE(FTitulos.FindKey({3, "a-1"}));

  // an edit that leaves the key between its neighbours keeps the row where it is
  ASSERT_TRUE(FTitulos.FindKey({2, "A-1"}));
  // The neighbours are 1, "A-3" and 2, "B-1". The three numbers fall between them, so the row
  // stays third.
  for (const char* numero : {"A-1", "A-0", "B-0"}) {
    FTitulos.edit();
    FTitulos["NUMERO"].setValue(numero);
    FTitulos["VALOR"].setValue(D("1.00").toVariant());
    FTitulos.post();
    EXPECT_EQ(FTitulos.recNo(), 3) << numero;
    EXPECT_EQ(FTitulos["NUMERO"].asString(), numero);
  }
  FTitulos.edit();
  FTitulos["CODIGOESCRIT"].setValue(1);  // before its neighbour
  FTitulos["NUMERO"].setValue("A-25");
  FTitulos.post();
  // "A-25" sorts after "A-2" and before "A-3", so the row moves up from third to second place.
  EXPECT_EQ(FTitulos.recNo(), 2);
  EXPECT_EQ(numeros(), (QStringList{"A-2", "A-25", "A-3", "B-1", "a-1"}));

  // descending and case-blind
  FTitulos.setIndex({"NUMERO"}, {"NUMERO"}, true);
  EXPECT_EQ(numeros().first(), "B-1");
  EXPECT_TRUE(FTitulos.FindKey({"a-2"}));
  // The index has one field, so a key of three values raises instead of being cut.
  EXPECT_THROW(FTitulos.FindKey({1, 2, 3}), Error);
}

TEST_F(DatasetTitulos, LocateOptions) {
  struct Caso {
    QString campos;
    QVariantList valores;
    int opcoes;
    const char* esperado;  // NUMERO found, nullptr when none
  };
  const std::vector<Caso> casos = {
      {"NUMERO", {"A-1"}, 0, "A-1"},
      {"NUMERO", {"a-1"}, 0, "a-1"},
      {"NUMERO", {"A-1"}, LocateCaseInsensitive, "a-1"},  // first in order
      {"NUMERO", {"b"}, LocateCaseInsensitive | LocatePartialKey, "B-1"},
      {"NUMERO", {"b"}, LocatePartialKey, nullptr},
      {"CODIGOESCRIT;GRUPO", {2, 2}, 0, "A-1"},
      {"CODIGOESCRIT;GRUPO", {"2", "3"}, 0, "B-1"},
      {"VENCIMENTO", {QVariant()}, 0, "a-1"},
      {"VALOR", {"20"}, 0, "A-2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE((c.campos + " " + c.valores.value(0).toString()).toStdString());
    // Starting on the last row shows that the search runs from the first row and not from the
    // cursor. With case ignored, "A-1" finds "a-1", which was loaded earlier, and not the row the
    // cursor stands on.
    FTitulos.last();
    const bool achou = FTitulos.Locate(c.campos, c.valores, c.opcoes);
    EXPECT_EQ(achou, c.esperado != nullptr);
    if (c.esperado) {
      EXPECT_EQ(FTitulos["NUMERO"].asString(), QString::fromLatin1(c.esperado));
    }
  }
}

TEST_F(DatasetTitulos, FilterTexts) {
  struct Caso {
    const char* texto;
    QStringList esperado;
  };
  // The date is read day first: '01/02/2024' is the first of February, which keeps the two January
  // rows, drops "A-1" due on that very day and drops "a-1", whose date is null. A doubled quote
  // inside a text stands for one quote.
  const std::vector<Caso> casos = {
      {"GRUPO = 3", {"B-1", "A-2"}},
      {"STATUS <> 'C'", {"B-1", "a-1", "A-1"}},
      {"CODIGOESCRIT = 1 and NUMERO = 'A-2'", {"A-2"}},
      {"grupo = 1 OR grupo = 2", {"a-1", "A-1"}},
      {"VENCIMENTO is null", {"a-1"}},
      {"VENCIMENTO is not null and not (GRUPO = 3)", {"A-1"}},
      {"VALOR >= 20", {"A-2", "A-1"}},
      {"VENCIMENTO < '01/02/2024'", {"B-1", "A-2"}},
      {"NUMERO = 'O''Brien'", {}},
  };
  // Filtering is on before the texts are set, so a new text takes effect at once.
  FTitulos.setFiltered(true);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    FTitulos.setFilter(QString::fromUtf8(c.texto));
    EXPECT_EQ(numeros(), c.esperado);
  }
  // The text is kept while filtering is off, and the four rows are visible again.
  FTitulos.setFiltered(false);
  EXPECT_EQ(FTitulos.recordCount(), 4);

  // The text is checked when it is set, although filtering is off at this point. Unknown fields,
  // values of the wrong type, unclosed quotes or brackets and operators outside the small grammar
  // raise here, not later during a scan.
  for (const char* ruim : {"GRUPO = 3; drop table X", "GRUPO LIKE 'A%'", "NAOEXISTE = 1", "GRUPO = 'abc'",
                           "GRUPO =", "(GRUPO = 1", "NUMERO = 'sem fim", "GRUPO = 1 xor GRUPO = 2"}) {
    SCOPED_TRACE(ruim);
    EXPECT_THROW(FTitulos.setFilter(QString::fromUtf8(ruim)), Error);
  }
  EXPECT_EQ(FTitulos.filter(), "NUMERO = 'O''Brien'");  // a refused text leaves the filter as it was
}

TEST_F(DatasetTitulos, PredicateFilterReadsTheCandidateRow) {
  // Inside the predicate the dataset's fields read the row being judged, not the one the cursor is
  // on.
  FTitulos.setOnFilterRecord([](const Dataset& ds) { return ds["VALOR"].asDecimal() > D("10"); });
  FTitulos.setFilter("STATUS = 'A'");
  FTitulos.setFiltered(true);
  // A row must pass both the predicate and the text: "A-2" fails on its status and "a-1" on its
  // value of 5.25.
  EXPECT_EQ(numeros(), (QStringList{"B-1", "A-1"}));
  // The sum follows the filter: 10.50 and 100.00.
  EXPECT_EQ(FTitulos.sum("VALOR"), D("110.50"));
  // a post that takes the row out of the filter takes it out of the cursor
  FTitulos.first();
  FTitulos.edit();
  FTitulos["STATUS"].setValue("C");
  FTitulos.post();
  EXPECT_EQ(numeros(), (QStringList{"A-1"}));
}

TEST_F(DatasetTitulos, RangeOnIndex) {
  FTitulos.setIndexFieldNames("CODIGOESCRIT;NUMERO");
  // One value on an index of two fields is a prefix, so the range covers the rows of code 1
  // whatever their number.
  FTitulos.SetRange({1}, {1});
  EXPECT_EQ(numeros(), (QStringList{"A-2", "a-1"}));
  // Both ends are whole keys and the upper one is included. "A-2" sorts below "a" and stays out,
  // which leaves 5.25 + 100.00 = 105.25.
  FTitulos.SetRange({1, "a"}, {2, "A-1"});
  EXPECT_EQ(numeros(), (QStringList{"a-1", "A-1"}));
  EXPECT_EQ(FTitulos.sum("VALOR"), D("105.25"));
  FTitulos.CancelRange();
  EXPECT_EQ(FTitulos.recordCount(), 4);
}

TEST_F(DatasetTitulos, SavePointRestoredAfterAScanThatEdited) {
  FTitulos.setIndexFieldNames("NUMERO");
  FTitulos.FindKey({"B-1"});
  // Holds the rows, the state of the log and the current row, so the edits, the delete and the
  // insert below can be undone in one step.
  const Instantaneo sp = FTitulos.instantaneo();
  // VALOR is not in the index, so the posts do not move rows under the scan.
  for (FTitulos.first(); !FTitulos.eof(); FTitulos.next()) {
    FTitulos.edit();
    FTitulos["VALOR"].setValue("0");
    FTitulos.post();
  }
  FTitulos.first();
  FTitulos.remove();
  FTitulos.append();
  FTitulos["NUMERO"].setValue("Z");
  FTitulos.post();

  FTitulos.restaurar(sp);
  EXPECT_EQ(FTitulos["NUMERO"].asString(), "B-1");  // the row that was current
  EXPECT_EQ(FTitulos.changeCount(), 0);
  // The four loaded values again: 10.50 + 20.00 + 5.25 + 100.00.
  EXPECT_EQ(FTitulos.sum("VALOR"), D("135.75"));
  EXPECT_EQ(FTitulos.recordCount(), 4);

  // the row-keeping save point: a look at the next row and back
  FTitulos.first();
  // This pair brings back the position and is meant for looking ahead, here two rows on and back
  // to the first.
  FTitulos.SetSavePoint();
  FTitulos.next();
  FTitulos.next();
  FTitulos.RestoreSavePoint();
  EXPECT_EQ(FTitulos.recNo(), 1);

  Dataset outro;
  outro.load(camposTitulo(), {});
  // A snapshot belongs to the dataset that took it, and equal field definitions do not make it fit
  // another.
  EXPECT_THROW(outro.restaurar(sp), Error);
}

TEST_F(DatasetTitulos, CloneCursorHasItsOwnPositionIndexAndFilter) {
  auto clone = FTitulos.cloneCursor();
  clone->setIndexFieldNames("NUMERO");
  clone->setFilter("GRUPO = 3");
  clone->setFiltered(true);
  // Filtered to GRUPO 3 and sorted by number, the clone sees "A-2" and "B-1", so its last row is
  // "B-1".
  clone->last();
  EXPECT_EQ((*clone)["NUMERO"].asString(), "B-1");
  FTitulos.first();
  FTitulos.next();
  EXPECT_EQ(FTitulos["NUMERO"].asString(), "A-2");
  EXPECT_EQ(FTitulos.recordCount(), 4);
  // The filter narrows the clone to two rows while the original still has four.
  EXPECT_EQ(clone->recordCount(), 2);

  // an edit through the clone is seen by the original, and logged once
  clone->first();
  clone->edit();
  (*clone)["VALOR"].setValue("1");
  clone->post();
  EXPECT_EQ(FTitulos["NUMERO"].asString(), "A-2");
  EXPECT_EQ(FTitulos["VALOR"].asDecimal(), D("1"));
  EXPECT_EQ(FTitulos.changeCount(), 1);
  clone->remove();
  EXPECT_EQ(FTitulos.recordCount(), 3);
  EXPECT_EQ(FTitulos["NUMERO"].asString(), "a-1");  // its row went: next one
}

TEST_F(DatasetTitulos, BookmarksSurviveInsertsAndDeletes) {
  // Record numbers start at 1, so this is "a-1".
  FTitulos.setRecNo(3);
  const Bookmark b = FTitulos.bookmark();
  FTitulos.first();
  const Bookmark primeiro = FTitulos.bookmark();
  FTitulos.insert();
  FTitulos["NUMERO"].setValue("NOVO");
  FTitulos.post();
  FTitulos.gotoBookmark(primeiro);
  // One row was inserted ahead of the bookmarked "a-1" and one is now removed. The bookmark
  // follows the row itself, not its position.
  FTitulos.remove();
  EXPECT_FALSE(FTitulos.bookmarkValid(primeiro));
  // A bookmark whose row is gone gives false and does not raise.
  EXPECT_FALSE(FTitulos.gotoBookmark(primeiro));
  ASSERT_TRUE(FTitulos.gotoBookmark(b));
  EXPECT_EQ(FTitulos["NUMERO"].asString(), "a-1");
  EXPECT_EQ(numeros(), (QStringList{"NOVO", "A-2", "a-1", "A-1"}));  // insert goes before the current row
}

TEST_F(DatasetTitulos, DeleteInAScanVisitsEveryRow) {
  int vistos = 0;
  // The loop has no step of its own: remove leaves the cursor on the row that follows, so next is
  // called just when the row stays. A step after remove would skip a row.
  for (FTitulos.first(); !FTitulos.eof();) {
    ++vistos;
    if (FTitulos["STATUS"].asString() == "A")
      FTitulos.remove();
    else
      FTitulos.next();
  }
  EXPECT_EQ(vistos, 4);
  EXPECT_EQ(numeros(), (QStringList{"A-2"}));
  // The comma empties the dataset first; remove then has no current row and raises.
  EXPECT_THROW((FTitulos.emptyDataSet(), FTitulos.remove()), Error);
}

TEST(DatasetField, ValuesAreCheckedAndConverted) {
  Dataset ds;
  ds.setFieldDefs(camposTitulo());
  // Opens the dataset with its fields and no rows, which append needs.
  ds.createDataSet();
  ds.append();
  struct Caso {
    const char* campo;
    QVariant valor;
    QVariant esperado;  // invalid: refused
  };
  // Text, numbers and dates convert where nothing is lost: 7.00 fits an integer and 7.5 does not,
  // and 40000 is beyond the 32767 of a small integer. With a comma present the dot groups
  // thousands, as in 1.234,56; without one, 1234.5 takes it as the decimal point.
  const std::vector<Caso> casos = {
      {"NUMERO", "0123456789", "0123456789"},
      {"NUMERO", "01234567890", {}},
      {"STATUS", "AB", {}},
      {"GRUPO", "12", 12},
      {"GRUPO", 40000, {}},
      {"GRUPO", "1,5", {}},
      {"CODIGOESCRIT", D("7.00").toVariant(), 7},
      {"CODIGOESCRIT", D("7.5").toVariant(), {}},
      {"VALOR", "1.234,56", D("1234.56").toVariant()},
      {"VALOR", "1234.5", D("1234.5").toVariant()},
      {"VALOR", 3, D("3").toVariant()},
      {"VALOR", "dez", {}},
      {"VENCIMENTO", "31/01/2024", QDate(2024, 1, 31)},
      {"VENCIMENTO", "2024-01-31", QDate(2024, 1, 31)},
      {"VENCIMENTO", "31/02/2024", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE((QString::fromLatin1(c.campo) + " " + c.valor.toString()).toStdString());
    Field& f = ds[c.campo];
    // Cleared first, so that a null afterwards proves that the refused value left nothing behind.
    f.clear();
    if (!c.esperado.isValid()) {
      EXPECT_THROW(f.setValue(c.valor), EnField);
      EXPECT_TRUE(f.isNull());
    } else {
      f.setValue(c.valor);
      EXPECT_EQ(f.value(), c.esperado);
    }
  }
  try {
    ds["NUMERO"].setValue("01234567890");
    FAIL();
  } catch (const EnField& e) {
    EXPECT_EQ(e.campo(), "NUMERO");
    EXPECT_EQ(e.mensagem(), QString::fromUtf8("O campo \"Número\" aceita no máximo 10 caracteres."));
  }
  ds["STATUS"].setAsBoolean(true);
  // A true value in a one-character text field is stored as "1" and reads back as true.
  EXPECT_EQ(ds["STATUS"].asString(), "1");
  EXPECT_TRUE(ds["STATUS"].asBoolean());
  ds["GRUPO"].setValue(QVariant());
  EXPECT_TRUE(ds["GRUPO"].isNull());
  // Null reads as 0 here, so isNull is what tells a missing number from a zero.
  EXPECT_EQ(ds["GRUPO"].asInteger(), 0);
}

// A name in another case finds its field, and finds what the fields are now
// once they are made again: one dropped, one added, one renamed in case.
TEST(DatasetField, NameInAnotherCaseFollowsTheFieldsMadeAgain) {
  Dataset ds;
  ds.setFieldDefs({campo("Codigo", FieldType::Integer), campo("NOME", FieldType::String, 20)});
  for (int vez = 0; vez < 2; ++vez) {  // asked again, as a file's rows ask
    ASSERT_NE(ds.findField("codigo"), nullptr);
    EXPECT_EQ(ds.findField("codigo")->name(), "Codigo");
    EXPECT_EQ(ds.findField("nome")->name(), "NOME");
    EXPECT_EQ(ds.findField("ORIGEMDADO"), nullptr);
  }
  // The same names were looked up before this change, both found and missing. Neither answer may
  // outlive the old definitions: "nome" must now be missing and "ORIGEMDADO" found.
  ds.setFieldDefs({campo("CODIGO", FieldType::Integer), campo("OrigemDado", FieldType::SmallInt)});
  ASSERT_NE(ds.findField("codigo"), nullptr);
  EXPECT_EQ(ds.findField("codigo")->name(), "CODIGO");
  EXPECT_EQ(ds.findField("codigo")->index(), 0);
  EXPECT_EQ(ds.findField("nome"), nullptr);
  ASSERT_NE(ds.findField("ORIGEMDADO"), nullptr);
  EXPECT_EQ(ds.findField("ORIGEMDADO")->index(), 1);
  EXPECT_THROW(ds.field("Nome"), Error);
}

TEST(DatasetField, EventsValidateChangeAndText) {
  Dataset ds;
  ds.setFieldDefs(camposTitulo());
  ds.createDataSet();
  QStringList log;
  Field& grupo = ds["GRUPO"];
  grupo.onValidate.connect([&](Field& f) {
    // The handler already sees the new value through the field. Throwing here brings the former
    // one back and keeps onChange from running.
    if (f.asInteger() < 0) throw EnField(f.name(), "Grupo negativo.");
    log << "validate";
  });
  grupo.onChange.connect([&](Field& f) { log << QStringLiteral("change %1").arg(f.asInteger()); });
  grupo.onGetText = [](const Field& f) {
    return f.asInteger() == 1 ? QStringLiteral("Somar") : QStringLiteral("Ignorar");
  };
  // Turns the shown text into the value through setValue, so text that is typed in passes the same
  // validation and change events.
  grupo.onSetText = [](Field& f, const QString& t) { f.setValue(t == "Somar" ? 1 : 0); };
  ds.append();
  grupo.setValue(2);
  EXPECT_THROW(grupo.setValue(-1), EnField);
  EXPECT_EQ(grupo.asInteger(), 2);  // a refused value is not kept
  grupo.setText("Somar");
  EXPECT_EQ(grupo.text(), "Somar");
  // The refused -1 left no entry, because its handler threw before it reached the log.
  EXPECT_EQ(log, (QStringList{"validate", "change 2", "validate", "change 1"}));

  ds["VALOR"].setText("1.234,50");
  EXPECT_EQ(ds["VALOR"].asDecimal(), D("1234.50"));
  // Grouping dots are accepted on input but not shown again.
  EXPECT_EQ(ds["VALOR"].text(), "1234,50");
}

TEST(DatasetEvents, OrderAndRefusals) {
  Dataset ds;
  QStringList log;
  auto ligar = [&](DataSetEvents::Event& e, const char* nome) {
    // The name is copied into the handler, since the parameter is gone by the time the event
    // fires; log is held by reference and outlives the calls.
    e.connect([&log, nome](Dataset&) { log << QString::fromLatin1(nome); });
  };
  ligar(ds.events.BeforeOpen, "BeforeOpen");
  ligar(ds.events.AfterOpen, "AfterOpen");
  ligar(ds.events.BeforeInsert, "BeforeInsert");
  ligar(ds.events.OnNewRecord, "OnNewRecord");
  ligar(ds.events.AfterInsert, "AfterInsert");
  ligar(ds.events.BeforeEdit, "BeforeEdit");
  ligar(ds.events.AfterEdit, "AfterEdit");
  ligar(ds.events.BeforePost, "BeforePost");
  ligar(ds.events.AfterPost, "AfterPost");
  ligar(ds.events.BeforeCancel, "BeforeCancel");
  ligar(ds.events.AfterCancel, "AfterCancel");
  ligar(ds.events.BeforeDelete, "BeforeDelete");
  ligar(ds.events.AfterDelete, "AfterDelete");
  ligar(ds.events.AfterScroll, "AfterScroll");
  ds.events.OnNewRecord.connect([](Dataset& d) { d["GRUPO"].setValue(1); });  // second handler, runs after the first

  ds.setFieldDefs(camposTitulo());
  // The loader runs inside open, between BeforeOpen and AfterOpen.
  ds.setLoader([&](Dataset& d) {
    d.load(camposTitulo(), {{1, "X", 0, "1", "A", QVariant()}});
    log << "loader";
  });
  ds.open();
  EXPECT_EQ(log, (QStringList{"BeforeOpen", "loader", "AfterOpen", "AfterScroll"}));

  log.clear();
  ds.append();
  EXPECT_EQ(ds["GRUPO"].asInteger(), 1);
  ds.post();
  ds.edit();
  ds.cancel();
  ds.remove();
  // Insert and delete end with AfterScroll because the current row changes; edit, post and cancel
  // stay on their row and do not fire it.
  EXPECT_EQ(log, (QStringList{"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost",
                              "BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete",
                              "AfterScroll"}));

  // a refusing BeforePost keeps the row in edit with its values
  const int id = ds.events.BeforePost.connect([](Dataset& d) {
    if (d["NUMERO"].isNull()) throw EnField("NUMERO", "Informe o número.");
  });
  ds.first();
  ds.edit();
  ds["NUMERO"].clear();
  ds["VALOR"].setValue("7");
  EXPECT_THROW(ds.post(), EnField);
  EXPECT_EQ(ds.state(), DataSetState::Edit);
  EXPECT_EQ(ds["VALOR"].asDecimal(), D("7"));
  EXPECT_THROW(ds.next(), EnField);  // moving posts, and is refused too
  // Giving the field a value is enough: the row stayed in edit, so the same post can simply be
  // tried again.
  ds["NUMERO"].setValue("Y");
  ds.post();
  EXPECT_EQ(ds.state(), DataSetState::Browse);
  ds.events.BeforePost.disconnect(id);

  // a refusing BeforeDelete keeps the row; a silent abort is an abort all the same
  ds.events.BeforeDelete.connect([](Dataset&) { throw EAbort(); });
  EXPECT_THROW(ds.remove(), EAbort);
  EXPECT_EQ(ds.recordCount(), 1);
}

struct Parcela {
  int codigo = 0;
  QString numero;
  Decimal valor;
  QDate vencimento;
  // Ties column names to members. The static is built on the first call and shared by later ones.
  static const FieldMapper<Parcela>& MapearFields() {
    static const FieldMapper<Parcela> m{{"CODIGOESCRIT", &Parcela::codigo},
                                        {"NUMERO", &Parcela::numero},
                                        {"VALOR", &Parcela::valor},
                                        {"VENCIMENTO", &Parcela::vencimento}};
    return m;
  }
};

// Names a column the fixture lacks, so that Map has to raise rather than leave the member at its
// default.
struct SemCampo {
  int x = 0;
  static const FieldMapper<SemCampo>& MapearFields() {
    static const FieldMapper<SemCampo> m{{"NAOEXISTE", &SemCampo::x}};
    return m;
  }
};

TEST_F(DatasetTitulos, MapperCopiesTheCurrentRow) {
  // Map returns a reference to an object that the dataset keeps and fills again on the next call
  // for the same type. After the second Map below, p shows the second row too; a caller that needs
  // to keep a row must copy it.
  const Parcela& p = FTitulos.Map<Parcela>();
  EXPECT_EQ(p.codigo, 2);
  EXPECT_EQ(p.valor, D("10.50"));
  FTitulos.next();
  const Parcela& q = FTitulos.Map<Parcela>();
  EXPECT_EQ(&p, &q);  // one per dataset
  EXPECT_EQ(q.numero, "A-2");
  EXPECT_EQ(q.vencimento, QDate(2024, 1, 20));
  EXPECT_THROW(FTitulos.Map<SemCampo>(), Error);
}

// The same columns written back: an empty optional is a null column, a base's member binds too.
struct Chave {
  int codigo = 0;
  QString numero;
};
// The first two members live in the base, so the mapper must accept their pointers as well; the
// optional lets a missing date differ from a set one.
struct ParcelaNova : Chave {
  Decimal valor;
  std::optional<QDate> vencimento;
  static const FieldMapper<ParcelaNova>& MapearFields() {
    static const FieldMapper<ParcelaNova> m{{"CODIGOESCRIT", &Chave::codigo},
                                            {"NUMERO", &Chave::numero},
                                            {"VALOR", &ParcelaNova::valor},
                                            {"VENCIMENTO", &ParcelaNova::vencimento}};
    return m;
  }
};

TEST_F(DatasetTitulos, MapperWritesARowAndKeepsNulls) {
  ParcelaNova p;
  p.codigo = 3;
  p.numero = "C-9";
  p.valor = D("7.25");
  // Adds a row from the struct and leaves the cursor on it, as the next reads show.
  FTitulos.Acrescentar(p);
  EXPECT_EQ(FTitulos.recordCount(), 5);
  EXPECT_EQ(FTitulos["VALOR"].asDecimal(), D("7.25"));
  EXPECT_TRUE(FTitulos["VENCIMENTO"].isNull());
  EXPECT_TRUE(FTitulos["GRUPO"].isNull());  // not mapped: left alone
  EXPECT_FALSE(FTitulos.Map<ParcelaNova>().vencimento.has_value());

  // Read, changed and written back over the current row.
  FTitulos.first();
  // Taken by value on purpose: changing the dataset's own object would be undone by the next Map.
  ParcelaNova q = FTitulos.Map<ParcelaNova>();
  EXPECT_EQ(q.vencimento, QDate(2024, 1, 10));
  q.valor = q.valor + D("0.01");
  // An empty optional is written as null over the date that was there, not skipped.
  q.vencimento.reset();
  FTitulos.edit();
  // Writes into the current row, which must already be in edit; the post stays with the caller.
  FTitulos.Preencher(q);
  FTitulos.post();
  EXPECT_EQ(FTitulos["VALOR"].asDecimal(), D("10.51"));
  EXPECT_TRUE(FTitulos["VENCIMENTO"].isNull());
  EXPECT_EQ(FTitulos["NUMERO"].asString(), "B-1");
  // A row that is not being edited refuses the values.
  EXPECT_THROW(FTitulos.Preencher(q), Error);
}

// Writes down the calls it gets, so a test can compare their order and row numbers as text.
class Ouvinte : public DatasetListener {
 public:
  void rowChanged(int row) override { FLog << QStringLiteral("changed %1").arg(row); }
  void rowsInserted(int a, int b) override { FLog << QStringLiteral("inserted %1-%2").arg(a).arg(b); }
  void rowsRemoved(int a, int b) override { FLog << QStringLiteral("removed %1-%2").arg(a).arg(b); }
  void reset() override { FLog << "reset"; }
  QStringList FLog;
};

TEST_F(DatasetTitulos, ListenersAndDisabledControls) {
  Ouvinte o;
  FTitulos.addListener(&o);
  FTitulos.next();
  FTitulos.edit();
  FTitulos["GRUPO"].setValue(4);
  FTitulos.post();
  FTitulos.append();
  FTitulos.post();
  FTitulos.first();
  FTitulos.remove();
  // Listeners count rows from 0, unlike recNo: the second row is 1, and the row added after the
  // four is 4.
  EXPECT_EQ(o.FLog, (QStringList{"changed 1", "changed 1", "inserted 4-4", "removed 0-0"}));

  o.FLog.clear();
  FTitulos.disableControls();
  // The calls are counted, so two disables need two enables.
  FTitulos.disableControls();
  EXPECT_TRUE(FTitulos.controlsDisabled());
  for (FTitulos.first(); !FTitulos.eof(); FTitulos.next()) {
    FTitulos.edit();
    FTitulos["GRUPO"].setValue(0);
    FTitulos.post();
  }
  FTitulos.enableControls();
  // One disable is still pending, so nothing is reported yet. The last enable sends a single reset
  // in place of the three edits made meanwhile.
  EXPECT_TRUE(o.FLog.isEmpty());
  FTitulos.enableControls();
  EXPECT_FALSE(FTitulos.controlsDisabled());
  EXPECT_EQ(o.FLog, (QStringList{"reset"}));
  // The listener is a local object that ends before the fixture's dataset does; left registered,
  // it would be a dangling pointer there.
  FTitulos.removeListener(&o);
}

}  // namespace

// A row deleted through a clone while this cursor edits it: the post must not
// land on the neighbour that took its place.
TEST_F(DatasetTitulos, PostOfARowDeletedThroughACloneIsRefused) {
  FTitulos.first();
  FTitulos.edit();
  FTitulos["VALOR"].setValue("99.99");
  // The clone is made while the edit is open and works on the same rows, so its remove takes away
  // the row being edited.
  auto clone = FTitulos.cloneCursor();
  clone->first();
  clone->remove();
  EXPECT_THROW(FTitulos.post(), Error);
  // The edit is still open after the refused post. It has to be cancelled before the scan, because
  // moving the cursor would try to post again.
  FTitulos.cancel();
  QStringList valores;
  for (FTitulos.first(); !FTitulos.eof(); FTitulos.next()) valores << FTitulos["VALOR"].asDecimal().toString();
  // The next row still has its 20.00; a post by position would have put 99.99 there.
  EXPECT_EQ(valores, QStringList({"20.00", "5.25", "100.00"}));
}
