/*
 * Exercises registers, their lookups, file import and export, the dictionary and the provider's
 * statements, mostly over the scratch tables TSTCAD and TSTMOV. A register loads rows into
 * nClientDataSet, posting a row runs the checks, and ApplyUpdates then writes the pending rows
 * while the hooks log what happens; ImportarRegistro goes from text to table in one call. The
 * fixture empties both tables and clears the office and selection, which are shared between tests.
 * Classes are registered by name, and a test that creates one that way destroys it at its end.
 */
#include "gravar_registro.h"
#include "test_database.h"
#include "testclock.h"

#include <platform/crypto.h>
#include <platform/csvio.h>
#include <platform/dictionary.h>
#include <platform/lookup.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

namespace {

// A register over a scratch table, with hooks the tests steer.
class TTstDMCadastro : public TnDMClientDataSet {
 public:
  // Built once and shared by the instances. NOME may hold 60 characters in the table but 30 when
  // typed, so the length check can be told apart from the column's size. DATAVCTO has no label
  // here, and messages call it "Data", from its dictionary entry.
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTCAD",
        .chave = "CODIGOESCRIT;CODIGO",
        .campos = {
            {.name = "CODIGOESCRIT", .type = FieldType::Integer, .required = true},
            {.name = "CODIGO", .type = FieldType::Integer, .label = "Código", .required = true, .autoIncrement = true},
            {.name = "NOME", .type = FieldType::String, .size = 60, .label = "Nome", .required = true, .maxLength = 30},
            {.name = "VALOR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor",
             .dictionary = "DICVALOR", .rangeMin = 0, .rangeMessage = "Valor não pode ser negativo!"},
            {.name = "TIPO", .type = FieldType::SmallInt, .label = "Tipo", .pickList = "Somar=1;Ignorar=0"},
            {.name = "OBS", .type = FieldType::String, .size = 200, .label = "Observação"},
            {.name = "DATAVCTO", .type = FieldType::Date, .dictionary = "DICDATA"},
            {.name = "SENHA", .type = FieldType::String, .size = 200, .encrypted = true},
            {.name = "CODIGOUSUARIO", .type = FieldType::SmallInt, .notImported = true},
            {.name = "DATAHORALCTO", .type = FieldType::DateTime, .notImported = true},
            {.name = "ORIGEMDADO", .type = FieldType::SmallInt},
        },
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
  // Names of the selection parameters that filter Abrir, separated by semicolons; left empty,
  // Abrir brings the rows unfiltered.
  QString PegarVerificaSelecao() const override { return FSelecao; }
  void ValidarDado() override {
    TnDMClientDataSet::ValidarDado();
    // Reached after the base checks have passed, so this message implies a row that was otherwise
    // acceptable.
    if (nClientDataSet.field("OBS").asString() == "recusar") throw EnField("OBS", "Observação recusada.");
  }

  QString FSelecao;
  QStringList FLog;
  // May write the row itself and set the flag to true, in which case the provider sends no
  // statement of its own.
  std::function<void(const Delta&, bool&)> FAntes;

 protected:
  void nDataSetProviderBeforeUpdateRecord(const Delta& d, bool& applied) override {
    // Logged before FAntes is called, so the entry is there even when that function throws.
    FLog << "antes:" + d.PegarValorDelta("CODIGO").toString();
    if (FAntes) FAntes(d, applied);
  }
  void nDataSetProviderAfterUpdateRecord(const Delta& d) override {
    // Asks the table itself, from inside the hook, whether the row is already there. This tells
    // "after the statement" from "after the whole apply".
    const bool gravada =
        nDMSQLDataSet().PegarTemRegistro("TSTCAD", "CODIGO", "CODIGO = ?", {d.PegarValorDelta("CODIGO")});
    FLog << QString("depois:%1:%2").arg(d.PegarValorDelta("CODIGO").toString(), gravada ? "gravada" : "ausente");
  }
  void nDataSetProviderReconcileError(const Delta& d, const QString& erro, UpdateKind, ReconcileAction&) override {
    // The action is left as received, so the provider's default reaction to a refused row is what
    // the tests see.
    FLog << "erro:" + d.PegarValorDelta("CODIGO").toString();
  }
};

// The name is what CriarDMAs, ImportarCsv and ExportarCsv use to find the class, so it must match
// theirs.
static ClassRegistrar registro({.name = "TTstDMCadastro", .kind = "DM", .create = fabrica<TTstDMCadastro>});

// Each row it writes logs itself in TSTMOV first; a row named DEPOIS is
// refused once its insert stands.
class TTstDMCadastroComLog : public TTstDMCadastro {
 protected:
  void nDataSetProviderBeforeUpdateRecord(const Delta& d, bool& applied) override {
    TTstDMCadastro::nDataSetProviderBeforeUpdateRecord(d, applied);
    // Written before the row itself, so when the table refuses the row there is already a log row
    // to undo.
    nDMConexao().ExecuteDirect("insert into TSTMOV (CODIGOESCRIT, NUMERO) values (1, ?)",
                               {d.PegarValorDelta("CODIGO")});
  }
  void nDataSetProviderAfterUpdateRecord(const Delta& d) override {
    TTstDMCadastro::nDataSetProviderAfterUpdateRecord(d);
    // Thrown when the insert has already succeeded: undoing it takes a rollback, not just a
    // skipped statement.
    if (d.PegarValorDelta("NOME").toString() == "DEPOIS") throw Error("Recusada depois de gravada.");
  }
};

static ClassRegistrar registroComLog({.name = "TTstDMCadastroComLog",
                                      .kind = "DM",
                                      .create = fabrica<TTstDMCadastroComLog>});

class Cadastro : public test::BancoTeste {
 protected:
  void SetUp() override {
    test::BancoTeste::SetUp();
    // The table is created once and kept for later tests. Its check on 'FALHA' is the way the
    // tests get a refusal from the database for a row that passes the register's own checks.
    if (!TabelaExiste(*FConexao, "TSTCAD"))
      FConexao->ExecuteDirect(
          "create table TSTCAD (CODIGOESCRIT integer not null, CODIGO integer not null, NOME varchar(60) not null"
          " check (NOME <> 'FALHA'), VALOR numeric(18,2), TIPO smallint, OBS varchar(200), DATAVCTO date,"
          " SENHA varchar(200), CODIGOUSUARIO smallint, DATAHORALCTO timestamp, ORIGEMDADO smallint,"
          " primary key (CODIGOESCRIT, CODIGO))");
    FConexao->ExecuteDirect("delete from TSTCAD");
    if (!TabelaExiste(*FConexao, "TSTMOV"))
      FConexao->ExecuteDirect(
          "create table TSTMOV (CODIGOESCRIT integer not null, NUMERO integer not null, CODIGOCAD integer,"
          " CODIGOOUTRO integer, primary key (CODIGOESCRIT, NUMERO))");
    FConexao->ExecuteDirect("delete from TSTMOV");
    // The office and the selection parameters are global; a value left by another test would fill
    // or filter rows here.
    nDMDBXDataModel().remove("gCodigoEscrit");
    TnSelecao::GetParams().clear();
  }
  // Goes straight to the table, past the register's checks and stamps. An empty obs is stored as
  // NULL, not as empty text.
  void inserir(int escrit, int codigo, const QString& nome, const QString& obs = {}) {
    FConexao->ExecuteDirect("insert into TSTCAD (CODIGOESCRIT, CODIGO, NOME, OBS) values (?, ?, ?, ?)",
                            {escrit, codigo, nome, obs.isEmpty() ? QVariant() : QVariant(obs)});
  }
  // The row is posted to the dataset only; it reaches the table at the next ApplyUpdates.
  void novo(TTstDMCadastro& c, int escrit, int codigo, const QString& nome) {
    c.nClientDataSet.append();
    c.nClientDataSet["CODIGOESCRIT"].setValue(escrit);
    c.nClientDataSet["CODIGO"].setValue(codigo);
    c.nClientDataSet["NOME"].setValue(nome);
    c.nClientDataSet.post();
  }
  qint64 linhas() { return nDMSQLDataSet().PegarQtdRegistro("TSTCAD", "*", ""); }
  // Looks by CODIGO alone, without the office, so the code asked for should be unique in the
  // table.
  QVariant valor(const QString& coluna, int codigo) {
    return nDMSQLDataSet().PegarValorCampo("TSTCAD", coluna, "CODIGO = ?", {codigo});
  }

  TTstDMCadastro FCad;
};

TEST_F(Cadastro, BuiltInChecksRefuseWithTheFieldAndMessage) {
  inserir(1, 1, "Existente");
  struct Caso {
    const char* nome;
    std::function<void(Dataset&)> preparar;
    const char* campo;
    QString mensagem;
  };
  // Each case spoils one field of the single existing row and names the field and message
  // expected. The CODIGOESCRIT case has no range in the definition, so its refusal comes from the
  // dictionary.
  const Caso casos[] = {
      {"obrigatório", [](Dataset& ds) { ds["NOME"].clear(); }, "NOME", "O campo \"Nome\" é obrigatório."},
      {"texto vazio é nulo", [](Dataset& ds) { ds["NOME"].setValue(""); }, "NOME", "O campo \"Nome\" é obrigatório."},
      {"mensagem própria", [](Dataset& ds) { ds["VALOR"].setValue(Decimal(-1).toVariant()); }, "VALOR",
       "Valor não pode ser negativo!"},
      {"faixa do dicionário", [](Dataset& ds) { ds["CODIGOESCRIT"].setValue(0); }, "CODIGOESCRIT",
       "Código do escritório inválido!"},
      {"lista", [](Dataset& ds) { ds["TIPO"].setValue(5); }, "TIPO", "Valor inválido para o campo \"Tipo\"."},
      {"tamanho", [](Dataset& ds) { ds["NOME"].setValue(QString(31, 'x')); }, "NOME",
       "O campo \"Nome\" aceita no máximo 30 caracteres."},
      {"chave", [](Dataset& ds) { ds["CODIGO"].setValue(9); }, "CODIGO", "A chave do registro não pode ser alterada."},
      {"ValidarDado", [](Dataset& ds) { ds["OBS"].setValue("recusar"); }, "OBS", "Observação recusada."},
  };
  FCad.Abrir();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    FCad.nClientDataSet.edit();
    c.preparar(FCad.nClientDataSet);
    // Kept before saving, to check that a refusal leaves what was typed in the field.
    const QVariant digitado = FCad.nClientDataSet[c.campo].value();
    // Manter leaves the refused row in edit, so its state and value can be checked; the cancel at
    // the end of the loop restores the row for the next case.
    const test::Gravacao g = test::Gravar(FCad, test::AposRecusa::Manter);
    EXPECT_EQ(g.campo, c.campo);
    EXPECT_EQ(g.mensagem, c.mensagem);
    EXPECT_EQ(FCad.nClientDataSet.state(), DataSetState::Edit);
    EXPECT_EQ(FCad.nClientDataSet[c.campo].value(), digitado);
    FCad.nClientDataSet.cancel();
  }
  EXPECT_EQ(FCad.nClientDataSet.changeCount(), 0);
  FCad.nClientDataSet.edit();
  // Zero is a listed value, "Ignorar=0", and must not be taken for an empty one.
  FCad.nClientDataSet["TIPO"].setValue(0);  // in the list
  FCad.nClientDataSet.post();
}

TEST_F(Cadastro, ReadHookRewritesValuesAfterTheCipherAndSkipsNulls) {
  inserir(1, 1, "curto", "x");
  inserir(1, 2, "outro");
  QStringList vistos;
  FCad.SetOnLerValor([&](const FieldDef& campo, QVariant& valor) {
    vistos << campo.name;
    // "curto" becomes 45 characters, past the 30 that posting allows; values read from the table
    // are not held to that limit.
    if (campo.name == "NOME") valor = valor.toString() + QString(40, '!');  // past the size: kept whole
  });
  FCad.Abrir();
  EXPECT_EQ(FCad.nClientDataSet["NOME"].asString(), "curto" + QString(40, '!'));
  EXPECT_EQ(vistos.count("OBS"), 1);  // row 2's null OBS never reaches the hook
}

TEST_F(Cadastro, ApplyWithUnlimitedErrorsWritesTheOthersAndReconcilesOnce) {
  FCad.Abrir();
  novo(FCad, 1, 1, "Um");
  novo(FCad, 1, 2, "FALHA");
  novo(FCad, 1, 3, "Três");
  // -1 sets no limit on refused rows. Row 2 fails on the table's check, rows 1 and 3 are written,
  // and the result is 1.
  EXPECT_EQ(FCad.ApplyUpdates(-1), 1);
  EXPECT_EQ(FCad.FLog.filter("erro:"), QStringList{"erro:2"});
  EXPECT_EQ(linhas(), 2);
  EXPECT_EQ(FCad.nClientDataSet.changeCount(), 1);  // the failing row stays pending
  EXPECT_FALSE(FCad.nClientDataSet.delta().front().error().isEmpty());
  EXPECT_FALSE(FConexao->InTransaction());
}

TEST_F(Cadastro, ApplyWithNoErrorsAllowedWritesNothing) {
  FCad.Abrir();
  novo(FCad, 1, 1, "Um");
  novo(FCad, 1, 2, "FALHA");
  // With 0 the first refusal undoes the apply: row 1 goes back too, and both rows stay pending.
  EXPECT_EQ(FCad.ApplyUpdates(0), 1);
  EXPECT_EQ(linhas(), 0);
  EXPECT_EQ(FCad.nClientDataSet.changeCount(), 2);

  // inside an open transaction only the apply's savepoint goes back
  FConexao->StartTransaction();
  // Written in the outer transaction, before the apply. It is the one row counted below, so the
  // failed apply took back its own work and nothing earlier.
  inserir(9, 9, "Antes");
  EXPECT_EQ(FCad.ApplyUpdates(0), 1);
  EXPECT_EQ(linhas(), 1);
  FConexao->Commit();
}

TEST_F(Cadastro, ApplyCallsTheHooksPerRowInLogOrder) {
  FCad.Abrir();
  // The codes are entered as 3, 1, 2, so the log shows that rows are written in the order they
  // were entered, not by key.
  novo(FCad, 1, 3, "Três");
  novo(FCad, 1, 1, "Um");
  novo(FCad, 1, 2, "Dois");
  // For code 1 the hook does the insert under another name and sets applied. A second insert by
  // the provider would collide with the key; the after hook is still called for the row.
  FCad.FAntes = [](const Delta& d, bool& applied) {
    if (d.PegarValorDelta("CODIGO").toInt() != 1) return;
    nDMSQLDataSet().executar("insert into TSTCAD (CODIGOESCRIT, CODIGO, NOME) values (1, 1, ?)", {"Pelo gancho"});
    applied = true;
  };
  EXPECT_EQ(FCad.ApplyUpdates(0), 0);
  EXPECT_EQ(FCad.FLog,
            (QStringList{"antes:3", "depois:3:gravada", "antes:1", "depois:1:gravada", "antes:2", "depois:2:gravada"}));
  EXPECT_EQ(valor("NOME", 1).toString(), "Pelo gancho");
  EXPECT_EQ(FCad.nClientDataSet.changeCount(), 0);
}

TEST_F(Cadastro, UpdateSetsOnlyTheChangedColumnsAndDeleteGoesByTheOldKey) {
  inserir(1, 1, "Antigo", "original");
  inserir(1, 2, "Outro");
  FCad.Abrir();
  // Changed behind the open register, whose copy still says "original". The text survives because
  // the update sends NOME and no other column.
  FConexao->ExecuteDirect("update TSTCAD set OBS = 'de outro usuário' where CODIGO = 1");
  ASSERT_TRUE(FCad.LocalizarChave({1, 1}));
  FCad.nClientDataSet.edit();
  FCad.nClientDataSet["NOME"].setValue("Novo");
  FCad.nClientDataSet.post();
  ASSERT_TRUE(FCad.LocalizarChave({1, 2}));
  // The delete finds its row through the key values held in the delta, since the row has left the
  // dataset.
  FCad.nClientDataSet.remove();
  EXPECT_EQ(FCad.ApplyUpdates(0), 0);
  EXPECT_EQ(valor("NOME", 1).toString(), "Novo");
  EXPECT_EQ(valor("OBS", 1).toString(), "de outro usuário");
  EXPECT_EQ(linhas(), 1);

  // a row gone from the table is an error, not a silent success
  FConexao->ExecuteDirect("delete from TSTCAD");
  FCad.nClientDataSet.edit();
  FCad.nClientDataSet["NOME"].setValue("Sumiu");
  // The edit was not posted by hand; the count of 1 shows that ApplyUpdates took it in and that an
  // update matching no row counts as refused.
  EXPECT_EQ(FCad.ApplyUpdates(0), 1);
}

TEST_F(Cadastro, AutoIncrementNumbersUnderTheOtherKeyColumns) {
  inserir(1, 1, "a");
  inserir(1, 2, "b");
  inserir(2, 5, "c");
  FCad.Abrir();
  // Leaves CODIGO empty, so that posting has to number the row, and returns the number given.
  auto numerar = [&](int escrit) {
    FCad.nClientDataSet.append();
    FCad.nClientDataSet["CODIGOESCRIT"].setValue(escrit);
    FCad.nClientDataSet["NOME"].setValue("n");
    FCad.nClientDataSet.post();
    return FCad.nClientDataSet["CODIGO"].asInteger();
  };
  // The next number is one past the highest of the same office: office 1 holds 1 and 2, so 3;
  // office 2 holds 5, so 6; office 3 holds nothing, so 1.
  EXPECT_EQ(numerar(1), 3);
  EXPECT_EQ(numerar(1), 4);  // past the pending row
  EXPECT_EQ(numerar(2), 6);
  EXPECT_EQ(numerar(3), 1);
  EXPECT_EQ(FCad.ApplyUpdates(0), 0);
  // Three rows from the start and four numbered here.
  EXPECT_EQ(linhas(), 7);
}

// The next number is counted in 64 bits: past what the column holds it is
// refused on the field, never wrapped into a negative one.
TEST_F(Cadastro, AutoIncrementPastTheColumnIsRefused) {
  // The existing code is 2147483646, so the first new row takes 2147483647, the last value of a
  // 32-bit column, and the second has none left.
  inserir(1, std::numeric_limits<qint32>::max() - 1, "penúltimo");
  FCad.Abrir();
  FCad.nClientDataSet.append();
  FCad.nClientDataSet["CODIGOESCRIT"].setValue(1);
  FCad.nClientDataSet["NOME"].setValue("último");
  FCad.nClientDataSet.post();
  EXPECT_EQ(FCad.nClientDataSet["CODIGO"].asInteger(), std::numeric_limits<qint32>::max());
  FCad.nClientDataSet.append();
  FCad.nClientDataSet["CODIGOESCRIT"].setValue(1);
  FCad.nClientDataSet["NOME"].setValue("além");
  try {
    FCad.nClientDataSet.post();
    // Reached when the post did not throw; without it a missing refusal would go unnoticed.
    ADD_FAILURE() << "numerado " << FCad.nClientDataSet["CODIGO"].asInteger();
  } catch (const EnField& e) {
    EXPECT_EQ(e.campo(), "CODIGO");
    EXPECT_EQ(e.mensagem(), "O campo \"Código\" chegou ao maior número que aceita (2147483647).");
  }
  // Drops the refused row, so that the apply writes just the valid one.
  FCad.nClientDataSet.cancel();
  EXPECT_EQ(FCad.ApplyUpdates(0), 0);
  EXPECT_EQ(valor("NOME", std::numeric_limits<qint32>::max()).toString(), "último");
}

TEST_F(Cadastro, NewRowsTakeTheOfficeStampsAndOrigin) {
  // The clock is fixed so that the stamp and its formatted text can be compared exactly.
  TestClock relogio(QDateTime(QDate(2024, 3, 5), QTime(14, 20)));
  ClockGuard guarda(relogio);
  FConexao->setCodigoUsuario(5);
  nDMDBXDataModel().set("gCodigoEscrit", "7");
  FCad.Abrir();
  FCad.nClientDataSet.append();
  // The office is already there after append, before posting; the user and the time are checked
  // after the post.
  EXPECT_EQ(FCad.nClientDataSet["CODIGOESCRIT"].asInteger(), 7);
  FCad.nClientDataSet["NOME"].setValue("Digitado");
  FCad.nClientDataSet.post();
  EXPECT_EQ(FCad.nClientDataSet["CODIGOUSUARIO"].asInteger(), 5);
  EXPECT_EQ(FCad.nClientDataSet["DATAHORALCTO"].asDateTime(), relogio.now());
  // Typed rows carry origin 2; rows added in import mode carry 3, as checked further down.
  EXPECT_EQ(FCad.nClientDataSet["ORIGEMDADO"].asInteger(), 2);
  EXPECT_EQ(FCad.FormatarNomeDataCadastro(FCad.nClientDataSet["CODIGOUSUARIO"], FCad.nClientDataSet["DATAHORALCTO"]),
            "Lançado por 5 em 05/03/2024 14:20");
  FCad.ApplyUpdates(0);

  // an edit with no change keeps the stamp; one with a change renews it
  FConexao->setCodigoUsuario(6);
  // The current user is now 6, yet an empty edit keeps user 5: the stamp follows a real change,
  // not the act of posting.
  FCad.nClientDataSet.edit();
  FCad.nClientDataSet.post();
  EXPECT_EQ(FCad.nClientDataSet["CODIGOUSUARIO"].asInteger(), 5);
  FCad.nClientDataSet.edit();
  FCad.nClientDataSet["OBS"].setValue("mudou");
  FCad.nClientDataSet.post();
  EXPECT_EQ(FCad.nClientDataSet["CODIGOUSUARIO"].asInteger(), 6);
  // Discards the change made as user 6, so the import part starts with nothing pending.
  FCad.nClientDataSet.cancelUpdates();

  FCad.SetImportacao(true);
  FCad.nClientDataSet.append();
  // The office variable is still "7", but in import mode it is not filled in: a file must bring
  // its own office.
  EXPECT_TRUE(FCad.nClientDataSet["CODIGOESCRIT"].isNull());
  EXPECT_EQ(FCad.nClientDataSet["ORIGEMDADO"].asInteger(), 3);
  FCad.nClientDataSet.cancel();
  // The user belongs to the connection and not to the register, so it is put back for the tests
  // that follow.
  FConexao->setCodigoUsuario(0);
}

// A file's date is a day of the calendar or a refusal: leap days, month
// lengths and the ISO form as well as dd/mm/yyyy.
TEST_F(Cadastro, ImportTakesADateOnlyWhenItIsADayOfTheCalendar) {
  using Linha = QList<QPair<QString, QString>>;
  // An invalid date in the second member means that the text must be refused. The century years
  // test the full leap rule: 1900 divides by 100 but not by 400 and has no 29 February, while 2000
  // divides by 400 and has one.
  const struct {
    const char* texto;
    QDate data;  // invalid: refused
  } casos[] = {
      {"29/02/2024", QDate(2024, 2, 29)},
      {"29/02/2023", {}},
      {"31/04/2024", {}},
      {"30/04/2024", QDate(2024, 4, 30)},
      {"00/01/2024", {}},
      {"01/13/2024", {}},
      {"01/00/2024", {}},
      {"29/02/1900", {}},
      {"29/02/2000", QDate(2000, 2, 29)},
      {" 05/03/2024 ", QDate(2024, 3, 5)},
      {"2024-03-05", QDate(2024, 3, 5)},
      {"05-03-2024", {}},
      {"05/03/20a4", {}},
  };
  int codigo = 10;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    // Each case gets a new code, so an accepted date is read back from its own row and no case
    // edits an earlier one.
    ++codigo;
    const QString texto = QString::fromLatin1(c.texto);
    const QString r = FCad.ImportarRegistro(
        Linha{{"CODIGOESCRIT", "1"}, {"CODIGO", QString::number(codigo)}, {"NOME", "d"}, {"DATAVCTO", texto}});
    if (c.data.isValid()) {
      EXPECT_EQ(r, "");
      EXPECT_EQ(valor("DATAVCTO", codigo).toDate(), c.data);
    } else {
      // The message quotes the text without its surrounding spaces.
      EXPECT_EQ(r, QStringLiteral("Valor inválido para o campo \"Data\": %1.").arg(texto.trimmed()));
    }
  }
}

TEST_F(Cadastro, ImportEditsAnExistingKeyInsertsANewOneAndReportsRefusals) {
  inserir(1, 1, "Antigo", "manter");
  using Linha = QList<QPair<QString, QString>>;
  // Key 1;1 exists, so the row is updated. OBS is not among the file's columns and keeps "manter".
  EXPECT_EQ(FCad.ImportarRegistro(Linha{{"CODIGOESCRIT", "1"},
                                        {"CODIGO", "1"},
                                        {"NOME", "Editado"},
                                        {"VALOR", "1.234,56"},
                                        {"DATAVCTO", "31/01/2024"}}),
            "");
  // A row read from a file goes through ValidarDado like a typed one.
  EXPECT_EQ(
      FCad.ImportarRegistro(Linha{{"CODIGOESCRIT", "1"}, {"NOME", "Numerado"}, {"VALOR", "10.5"}, {"OBS", "recusar"}}),
      "Observação recusada.");
  // With no CODIGO the row is numbered. It gets 2 because the refused attempt just before it left
  // no row behind. "10.5" has one digit after the point and is read as a decimal.
  EXPECT_EQ(FCad.ImportarRegistro(Linha{{"CODIGOESCRIT", "1"}, {"NOME", "Numerado"}, {"VALOR", "10.5"}}), "");
  // Passes the register's checks and is refused by the table, so the text depends on the database;
  // just its presence is checked.
  EXPECT_EQ(FCad.ImportarRegistro(Linha{{"CODIGOESCRIT", "1"}, {"CODIGO", "3"}, {"NOME", "FALHA"}}).isEmpty(), false);
  EXPECT_EQ(FCad.ImportarRegistro(Linha{{"CODIGOESCRIT", "1"}, {"CODIGO", "4"}}), "O campo \"Nome\" é obrigatório.");
  EXPECT_EQ(FCad.ImportarRegistro(Linha{{"CODIGOESCRIT", "1"}, {"CODIGO", "4"}, {"NOME", "x"}, {"DATAVCTO", "32/01"}}),
            "Valor inválido para o campo \"Data\": 32/01.");
  EXPECT_EQ(FCad.ImportarRegistro(Linha{{"NAOEXISTE", "1"}}), "Coluna desconhecida: NAOEXISTE.");
  // Row 1, which was edited, and the numbered row 2; the refused ones left nothing.
  EXPECT_EQ(linhas(), 2);
  EXPECT_EQ(valor("NOME", 1).toString(), "Editado");
  EXPECT_EQ(valor("OBS", 1).toString(), "manter");
  EXPECT_EQ(Decimal::fromVariant(valor("VALOR", 1)), Decimal::fromScaled(123456, 2));
  EXPECT_EQ(valor("ORIGEMDADO", 1).toInt(), 3);
  EXPECT_EQ(valor("NOME", 2).toString(), "Numerado");
  // The rows were stamped with origin 3, so import mode was on during the calls; it is off again
  // after them.
  EXPECT_FALSE(FCad.Importacao());
}

// A file's row refused while it is written (by the table after its log row
// went in, or after its own insert stood) is undone whole, alone: the rows
// around it and their logs stay.
TEST_F(Cadastro, FileImportUndoesARowRefusedMidWriteAndKeepsTheOthers) {
  SchemaRegistry::instance().upgrade(*FConexao);  // the import's lock
  const QString arquivo = QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("com_log.csv");
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(
      "CODIGOESCRIT;CODIGO;NOME\r\n"
      "1;1;UM\r\n"
      "1;2;FALHA\r\n"
      "1;3;TRES\r\n"
      "1;4;DEPOIS\r\n"
      "1;5;CINCO\r\n");
  f.close();
  QString saida;
  QTextStream err(&saida);
  const ResultadoImportacao r = ImportarCsv("TTstDMCadastroComLog", arquivo, {}, err);
  err.flush();
  // Codes 1, 3 and 5 are written. Code 2 falls on the table's check and code 4 on the exception
  // after its insert.
  EXPECT_EQ(r.gravados, 3) << saida.toStdString();
  EXPECT_EQ(r.recusados, 2) << saida.toStdString();
  const QStringList relato = saida.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(relato.size(), 3) << saida.toStdString();
  // INTEG_4 and CHECK_1 are names Firebird numbers by itself for constraints created without one.
  // Adding or reordering unnamed constraints in tables created before TSTCAD changes them, and
  // this text with them.
  EXPECT_EQ(relato[0],
            "Linha 3: Erro no banco de dados: Operation violates CHECK constraint INTEG_4 on view or table TSTCAD - "
            "At trigger 'CHECK_1'");
  EXPECT_EQ(relato[1], "Linha 5: Recusada depois de gravada.");
  EXPECT_EQ(relato[2], "3 registro(s) gravado(s), 2 recusado(s).");
  const auto codigos = [&](const char* sql) {
    QList<int> c;
    FConexao->LerSelecao(sql, {}, [&](QSqlQuery& q) {
      while (q.next()) c << q.value(0).toInt();
    });
    return c;
  };
  EXPECT_EQ(codigos("select CODIGO from TSTCAD order by CODIGO"), (QList<int>{1, 3, 5}));
  // The log rows of 2 and 4 were written before the refusal and must be gone with their rows.
  EXPECT_EQ(codigos("select NUMERO from TSTMOV order by NUMERO"), (QList<int>{1, 3, 5}));
  EXPECT_FALSE(FConexao->InTransaction());
}

// What a file brings from outside: controls, direction overrides, a line feed
// in a one-line field, a lone surrogate and an amount past the column are
// refused naming the field; a text that a spreadsheet would run goes out
// behind an apostrophe and comes back the same, a number as it is.
TEST_F(Cadastro, OutsideValuesAreRefusedByNameAndFormulaTextRoundTrips) {
  SchemaRegistry::instance().upgrade(*FConexao);  // the import's lock
  using Linha = QList<QPair<QString, QString>>;
  const QString surrogate = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
  const struct {
    const char* nome;
    Linha linha;
    QString recusa;
  } recusas[] = {
      {"U+0085",
       {{"NOME", QStringLiteral("PIX\u0085X")}},
       "O campo \"Nome\" contém o caractere de controle U+0085, que não é aceito."},
      {"U+202E",
       {{"NOME", QStringLiteral("abc\u202Edef")}},
       "O campo \"Nome\" contém o caractere de direção do texto U+202E, que não é aceito."},
      {"U+2067",
       {{"OBS", QStringLiteral("x\u2067")}},
       "O campo \"Observação\" contém o caractere de direção do texto U+2067"},
      {"LF numa linha",
       {{"NOME", "a"}, {"OBS", "um\ndois"}},
       "O campo \"Observação\" contém uma quebra de linha, mas tem uma linha só."},
      {"TAB numa linha", {{"NOME", "a\tb"}}, "O campo \"Nome\" contém o caractere de controle U+0009"},
      {"surrogate sozinho",
       {{"NOME", surrogate}},
       "O campo \"Nome\" contém um caractere incompleto (U+D800 sem o seu par UTF-16)."},
      {"valor além da coluna",
       {{"NOME", "a"}, {"VALOR", "99999999999999999,00"}},
       "Campo \"Valor\": o valor 99999999999999999,00 não cabe na coluna, que guarda até 16 dígito(s) antes da vírgula "
       "e "
       "2 depois."},
  };
  // The last case rests on the definition of VALOR: precision 18 less scale 2 leaves 16 digits
  // before the comma.
  for (const auto& c : recusas) {
    SCOPED_TRACE(c.nome);
    const QString obtida = FCad.ImportarRegistro(Linha{{"CODIGOESCRIT", "1"}, {"CODIGO", "1"}} + c.linha);
    // Some of the expected texts stop short of the full message, so the beginning is compared and
    // not the whole.
    EXPECT_TRUE(obtida.startsWith(c.recusa)) << obtida.toStdString();
  }
  EXPECT_EQ(linhas(), 0);

  const QString pasta = qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath());
  // Writes the bytes to one file, truncated at each call, and imports it. The report goes through
  // a QTextStream, which buffers, hence the flush before saida is read. An Error thrown by the
  // import passes through to the caller.
  auto importar = [&](const QByteArray& bytes, QString& saida) {
    QFile f(pasta + "/de_fora.csv");
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    QTextStream err(&saida);
    const ResultadoImportacao r = ImportarCsv("TTstDMCadastro", f.fileName(), {}, err);
    err.flush();
    return r;
  };
  // Part UTF-8, part Windows-1252: the file is refused naming the line, nothing read as mojibake.
  QString saida;
  try {
    // "\xC3\xA1" is á in UTF-8 and "\xE1" is á in Windows-1252. In the third line \xE1 is followed
    // by a plain letter, which is not valid UTF-8 after a line that was.
    importar("CODIGOESCRIT;CODIGO;NOME\r\n1;1;Honor\xC3\xA1rios\r\n1;2;Honor\xE1rios\r\n", saida);
    ADD_FAILURE() << "o arquivo misturado foi aceito";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("a linha 3 não está na codificação das linhas anteriores"))
        << e.mensagem().toStdString();
  }
  // The second line was well formed and still is not in the table: the mixed encoding refuses the
  // file whole.
  EXPECT_EQ(linhas(), 0);

  // Four texts begin with a character that starts a formula in a spreadsheet, one begins with an
  // apostrophe of its own, and the last needs no treatment.
  const QStringList formulas{"=HYPERLINK(\"x\")", "+55 48 3333", "-fim", "@SOMA(A1)", "'citação", "normal"};
  for (int i = 0; i < formulas.size(); ++i)
    ASSERT_EQ(
        FCad.ImportarRegistro(Linha{
            {"CODIGOESCRIT", "1"}, {"CODIGO", QString::number(i + 1)}, {"NOME", formulas[i]}, {"VALOR", "12,50"}}),
        "");
  QString csv;
  {
    // The inner block destroys the stream, which flushes it into csv before the text is split.
    QTextStream out(&csv);
    ExportarCsv("TTstDMCadastro", {}, out);
  }
  const QStringList exportadas = csv.split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(exportadas.size(), formulas.size() + 1) << csv.toStdString();
  // One apostrophe goes in front of each marked text, even of "'citação", which already has one;
  // taking a single one off on import then gives the original back. The first text has quotes
  // inside, so its cell is quoted and they are doubled. The amount stays a plain number.
  const QStringList esperadas{"1;1;\"'=HYPERLINK(\"\"x\"\")\";12,50;",
                              "1;2;'+55 48 3333;12,50;",
                              "1;3;'-fim;12,50;",
                              "1;4;'@SOMA(A1);12,50;",
                              "1;5;''citação;12,50;",
                              "1;6;normal;12,50;"};
  for (int i = 0; i < esperadas.size(); ++i)
    EXPECT_TRUE(exportadas[i + 1].startsWith(esperadas[i])) << exportadas[i + 1].toStdString();
  // With the table empty, the values read below can come only from the exported file.
  FConexao->ExecuteDirect("delete from TSTCAD");
  saida.clear();
  const ResultadoImportacao r = importar(csv.toUtf8(), saida);
  EXPECT_EQ(r.recusados, 0) << saida.toStdString();
  for (int i = 0; i < formulas.size(); ++i) {
    EXPECT_EQ(valor("NOME", i + 1).toString(), formulas[i]);
    EXPECT_EQ(Decimal::fromVariant(valor("VALOR", i + 1)), Decimal::fromScaled(1250, 2));
  }
}

// A key collision anywhere is said in Portuguese, naming the table, the key and its value.
TEST_F(Cadastro, AKeyCollisionIsToldInPortugueseWithItsKeyAndValue) {
  inserir(1, 7, "Sete");
  try {
    inserir(1, 7, "Outro");
    ADD_FAILURE() << "a chave repetida foi aceita";
  } catch (const EBancoDados& e) {
    // The primary key of TSTCAD was created without a name, so the text is compared up to where
    // Firebird's own name for it would begin.
    EXPECT_TRUE(e.mensagem().startsWith("Já existe em TSTCAD um registro com CODIGOESCRIT = 1, CODIGO = 7 (chave "))
        << e.mensagem().toStdString();
    EXPECT_FALSE(e.mensagem().contains("violation")) << e.mensagem().toStdString();
  }
  FConexao->ExecuteDirect(
      "create table TSTUNICO (CODIGO integer not null primary key, NUMERO varchar(10), constraint UQ_TSTUNICO_NUMERO "
      "unique (NUMERO))");
  FConexao->ExecuteDirect("insert into TSTUNICO values (1, 'NF 10')");
  try {
    // Code 2 is new, so the collision is on NUMERO alone. Being text, its value is shown in
    // quotes, unlike the numbers above, and the constraint has a name of its own, so the whole
    // message can be compared.
    FConexao->ExecuteDirect("insert into TSTUNICO values (2, 'NF 10')");
    ADD_FAILURE() << "o número repetido foi aceito";
  } catch (const EBancoDados& e) {
    EXPECT_EQ(e.mensagem(), "Já existe em TSTUNICO um registro com NUMERO = 'NF 10' (chave UQ_TSTUNICO_NUMERO).");
  }
  // The create above has no test for an existing table, so the table must be gone before this test
  // runs again on the same database.
  FConexao->ExecuteDirect("drop table TSTUNICO");
}

// "1.500" in a file may mean a thousand and a half or one and a half: refused
// with both readings; with a comma, or without the point, it is read.
TEST_F(Cadastro, ImportRefusesTheAmbiguousPointAndReadsTheUnambiguousForms) {
  using Linha = QList<QPair<QString, QString>>;
  EXPECT_EQ(FCad.ImportarRegistro(Linha{{"CODIGOESCRIT", "1"}, {"CODIGO", "1"}, {"NOME", "a"}, {"VALOR", "1.500"}})
                .toStdString(),
            "Valor inválido para o campo \"Valor\": \"1.500\" é ambíguo, pode ser 1.500,00 (ponto de milhar) ou 1,5 "
            "(ponto decimal); use a vírgula para os decimais.");
  EXPECT_EQ(linhas(), 0);
  EXPECT_EQ(FCad.ImportarRegistro(Linha{{"CODIGOESCRIT", "1"}, {"CODIGO", "1"}, {"NOME", "a"}, {"VALOR", "1.500,00"}}),
            "");
  // Without a point there is no second reading, so 1500 gives the same amount as 1.500,00.
  EXPECT_EQ(FCad.ImportarRegistro(Linha{{"CODIGOESCRIT", "1"}, {"CODIGO", "2"}, {"NOME", "b"}, {"VALOR", "1500"}}), "");
  EXPECT_EQ(Decimal::fromVariant(valor("VALOR", 1)), Decimal(1500));
  EXPECT_EQ(Decimal::fromVariant(valor("VALOR", 2)), Decimal(1500));
}

TEST_F(Cadastro, OpensByTheSelectionWithBoundValues) {
  FConexao->ExecuteDirect("insert into TSTCAD (CODIGOESCRIT, CODIGO, NOME, DATAVCTO) values (1, 1, 'a', '2024-01-10')");
  FConexao->ExecuteDirect("insert into TSTCAD (CODIGOESCRIT, CODIGO, NOME, DATAVCTO) values (1, 2, 'b', '2024-02-10')");
  FConexao->ExecuteDirect("insert into TSTCAD (CODIGOESCRIT, CODIGO, NOME, DATAVCTO) values (2, 3, 'c', '2024-02-10')");
  SelectionParams& sel = TnSelecao::GetParams();
  sel.add("CodigoEscrit", QMetaType::fromType<int>(), 1);
  // The suffix makes the comparison "greater than or equal". Codes 2 and 3 pass the date, codes 1
  // and 2 pass the office, so only code 2 passes both.
  sel.add("DataVcto_MAIORIGUAL", QMetaType::fromType<QDate>(), QDate(2024, 2, 1));
  FCad.FSelecao = "CodigoEscrit;DataVcto_MAIORIGUAL";
  FCad.Abrir();
  EXPECT_EQ(FCad.nClientDataSet.recordCount(), 1);
  EXPECT_EQ(FCad.nClientDataSet["CODIGO"].asInteger(), 2);
  // The date is absent from the statement's text because it travels as a bound value.
  EXPECT_FALSE(FCad.SQLAberto().contains("2024"));

  // Mode 1 opens the register on an office that no row here has, so it comes up empty and ready to
  // insert.
  FCad.SetPerfCadNaoTrazNadaManual(1);
  FCad.Abrir();
  EXPECT_TRUE(FCad.nClientDataSet.isEmpty());
  EXPECT_TRUE(FCad.SQLAberto().contains("T_T.CODIGOESCRIT = -195"));
  EXPECT_TRUE(FCad.AutoInsert());
  FCad.SetPerfCadNaoTrazNadaManual(2);
  EXPECT_FALSE(FCad.AutoInsert());
  // The selection still says office 1, yet office 2's row comes back: values given by hand replace
  // the selection.
  FCad.AbrirPorValores({{"CODIGOESCRIT", 2}});
  EXPECT_EQ(FCad.nClientDataSet.recordCount(), 1);
  // A column name cannot be bound as a value can; it becomes part of the statement, so a name that
  // is not a column of the register throws.
  EXPECT_THROW(FCad.AbrirPorValores({{"CODIGO; drop table TSTCAD", 1}}), Error);
}

TEST_F(Cadastro, ReconfigurarDMOpensAgainOnlyTheRegistersOfTheChangedSelection) {
  FConexao->ExecuteDirect("insert into TSTCAD (CODIGOESCRIT, CODIGO, NOME, DATAVCTO) values (1, 1, 'a', '2024-01-10')");
  FConexao->ExecuteDirect("insert into TSTCAD (CODIGOESCRIT, CODIGO, NOME, DATAVCTO) values (1, 2, 'b', '2024-02-10')");
  SelectionParams& sel = TnSelecao::GetParams();
  sel.add("DataVcto_MAIORIGUAL", QMetaType::fromType<QDate>(), QDate(2024, 2, 1));
  // Created by name so that ReconfigurarDM, which is given no instance, can find it.
  auto& held = CriarDMAs<TTstDMCadastro>("TTstDMCadastro");
  held.FSelecao = "DataVcto_MAIORIGUAL";
  held.Abrir();
  ASSERT_EQ(held.nClientDataSet.recordCount(), 1);

  sel.setValue("DataVcto_MAIORIGUAL", QDate(2024, 1, 1));
  // The date now admits both rows, but the parameter named is another one, so the register is not
  // opened again and still shows one.
  ReconfigurarDM("OutraData_MAIORIGUAL");  // not its parameter
  EXPECT_EQ(held.nClientDataSet.recordCount(), 1);
  // One match in the list is enough, and case does not matter.
  ReconfigurarDM("datavcto_maiorigual;OutraData_MAIORIGUAL");
  EXPECT_EQ(held.nClientDataSet.recordCount(), 2);

  held.AbrirPorValores({{"CODIGO", 1}});  // opened by hand: the selection no longer drives it
  // No row is on or after 1 March, so opening again by the selection would leave the register
  // empty; the count of 1 shows that it was left alone.
  sel.setValue("DataVcto_MAIORIGUAL", QDate(2024, 3, 1));
  ReconfigurarDM("DataVcto_MAIORIGUAL");
  EXPECT_EQ(held.nClientDataSet.recordCount(), 1);
  // The instance is held by name; destroying it keeps its rows and selection from reaching a later
  // test.
  DestruirDM("TTstDMCadastro");
}

TEST_F(Cadastro, RefreshByNameKeepsThePositionAndSkipsAnEditedInstance) {
  inserir(1, 1, "a");
  inserir(1, 2, "b");
  auto& held = CriarDMAs<TTstDMCadastro>("TTstDMCadastro");
  held.Abrir();
  ASSERT_TRUE(held.LocalizarChave({1, 2}));
  // Code 0 sorts before the others and pushes code 2 from the second place to the third. Keeping
  // the position by row number would land on "a"; "b2" shows that it is kept by key.
  inserir(1, 0, "novo antes");
  FConexao->ExecuteDirect("update TSTCAD set NOME = 'b2' where CODIGO = 2");
  AtualizarDM("TTstDMCadastro");
  EXPECT_EQ(held.nClientDataSet.recordCount(), 3);
  EXPECT_EQ(held.nClientDataSet["NOME"].asString(), "b2");

  held.nClientDataSet.edit();
  held.nClientDataSet["NOME"].setValue("em edição");
  inserir(1, 3, "c");
  // Row 3 is in the table, but reading again would throw away the open edit, so the instance is
  // skipped.
  AtualizarDM("TTstDMCadastro");
  EXPECT_EQ(held.nClientDataSet.state(), DataSetState::Edit);
  EXPECT_EQ(held.nClientDataSet["NOME"].asString(), "em edição");
  held.nClientDataSet.cancel();
  DestruirDM("TTstDMCadastro");
}

TEST_F(Cadastro, ValuesWithQuotesAndKeywordsGoBackAsTyped) {
  // Joined into a statement as plain text, the quotes in these values would end the literal early;
  // they have to be written, searched and read back as data.
  const QString nome = "O'Brien; drop";
  const QString obs = "x' or '1'='1; delete from TSTCAD; --";
  FCad.Abrir();
  novo(FCad, 1, 1, nome);
  // The row from novo is still pending, so this edit becomes part of the same insert.
  FCad.nClientDataSet.edit();
  FCad.nClientDataSet["OBS"].setValue(obs);
  FCad.nClientDataSet["SENHA"].setValue("segredo");
  FCad.nClientDataSet.post();
  ASSERT_EQ(FCad.ApplyUpdates(0), 0);
  // valor() reads the column without the register, so it sees the stored form; read through the
  // register, further down, the field gives "segredo" again.
  EXPECT_TRUE(valor("SENHA", 1).toString().startsWith(FieldCipher::Marca));  // never in clear in the table
  FCad.AbrirPorValores({{"NOME", nome}, {"OBS", obs}});
  ASSERT_EQ(FCad.nClientDataSet.recordCount(), 1);
  EXPECT_EQ(FCad.nClientDataSet["NOME"].asString(), nome);
  EXPECT_EQ(FCad.nClientDataSet["SENHA"].asString(), "segredo");
}

TEST(Dicionario, ColumnOwnDefinitionWinsOverTheEntry) {
  DataDictionary& d = DataDictionary::current();
  d.add({.name = "TSTCOR", .label = "Cor", .hint = "Cor do item", .pickList = "Azul=1;Verde=2", .displayFormat = "0"});
  // The entry is found in any case. The column's own label wins, while the hint and pick list it
  // does not define are taken from the entry.
  const ColumnDef c = d.resolver({.name = "COR", .label = "Cor própria", .dictionary = "tstcor"});
  EXPECT_EQ(c.label, "Cor própria");
  EXPECT_EQ(c.hint, "Cor do item");
  EXPECT_EQ(c.pickList, "Azul=1;Verde=2");
  FieldScreen tela(c);
  EXPECT_EQ(tela.legenda(2), "Verde");
  EXPECT_FALSE(tela.valorNaLista(3));
  // A known name is replaced by its label between the given marks; an unknown one stays as
  // written, with its # signs.
  EXPECT_EQ(d.SubstituirDic("#TSTCOR# de #DESCONHECIDO#", "[", "]"), "[Cor] de #DESCONHECIDO#");
  EXPECT_EQ(d.resolver({.name = "DATAX", .dictionary = "DICDATA"}).displayFormat, "dd/MM/yyyy");
}

class TTstDCCadastro : public TnDMLookup {
 public:
  // The same table and key as the register, with fewer columns. DATAVCTO is selected because the
  // lookup test uses it as the date that makes a row inactive.
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTCAD",
        .chave = "CODIGOESCRIT;CODIGO",
        .campos = {{.name = "CODIGOESCRIT", .type = FieldType::Integer},
                   {.name = "CODIGO", .type = FieldType::Integer},
                   {.name = "NOME", .type = FieldType::String, .size = 60},
                   {.name = "DATAVCTO", .type = FieldType::Date}},
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
};

TEST_F(Cadastro, LookupHidesInactiveRowsAndGivesTheChosenRow) {
  inserir(1, 1, "ativo");
  FConexao->ExecuteDirect(
      "insert into TSTCAD (CODIGOESCRIT, CODIGO, NOME, DATAVCTO) values (1, 2, 'inativo', '2024-01-01')");
  TTstDCCadastro dc;
  EXPECT_EQ(dc.PegarTipoObjeto(), 2);
  dc.ColunasResultado = {"NOME"};
  // Names the date column that decides activity: row 1 has none and is shown, row 2 has a past
  // date and is hidden.
  dc.SetCampoData("DATAVCTO");
  dc.Abrir();
  EXPECT_EQ(dc.nClientDataSet.recordCount(), 1);
  // The second row appears without another Abrir: changing the setting reads the rows again.
  dc.SetMostrarInativos(true);
  EXPECT_EQ(dc.nClientDataSet.recordCount(), 2);
  dc.nClientDataSet.last();
  // Takes the current row, moved to the last one above. The value is then read by column name in
  // any case, and the key comes in the order of the definition: office 1, code 2.
  dc.Escolher();
  EXPECT_EQ(dc.ModalResult(), 1);
  EXPECT_EQ(dc.ValorEscolhido("nome").toString(), "inativo");
  EXPECT_EQ(dc.ChaveEscolhida(), (QVariantList{1, 2}));
}

}  // namespace

namespace {

static ClassRegistrar registroDC({.name = "TTstDCCadastro", .kind = "DC", .create = fabrica<TTstDCCadastro>});

TEST_F(Cadastro, ApplyRefreshesThePairedLookup) {
  auto& dc = CriarDMAs<TTstDCCadastro>("TTstDCCadastro");
  // Opened while the table is empty, so the row seen later can only have come from the refresh
  // after the apply.
  dc.Abrir();
  EXPECT_TRUE(dc.nClientDataSet.isEmpty());
  FCad.SetCadCons("TTstDCCadastro");
  FCad.Abrir();
  novo(FCad, 1, 1, "Novo");
  ASSERT_EQ(FCad.ApplyUpdates(0), 0);
  EXPECT_EQ(dc.nClientDataSet.recordCount(), 1);
  DestruirDM("TTstDCCadastro");
}

static FieldDef campo(const char* nome, FieldType tipo) {
  FieldDef f;
  f.name = nome;
  f.type = tipo;
  return f;
}

// The provider has no connection: montarComando builds the statement from the delta without
// running it.
TEST(Provider, StatementsLeaveOutJoinedColumnsAndUpdateOnlyOnes) {
  Dataset ds;
  FieldDef foto = campo("FOTO", FieldType::String);
  foto.inInsert = false;  // only sent in updates
  FieldDef descr = campo("DESCR", FieldType::String);
  descr.inTable = false;  // joined
  ds.load({campo("K", FieldType::Integer), campo("A", FieldType::String), foto, descr}, {{1, "a", "f", "d"}});
  TnDataSetProvider p;
  p.tabela = "T";
  p.chavePrimaria = "K";
  // Three fields change, but DESCR comes from a join and is left out of the set; the key goes into
  // the where clause.
  ds.edit();
  ds["A"].setValue("b");
  ds["FOTO"].setValue("g");
  ds["DESCR"].setValue("e");
  ds.post();
  ds.append();
  ds["K"].setValue(2);
  ds["A"].setValue("x");
  ds["FOTO"].setValue("y");
  ds.post();
  // The update comes first and the insert second, in the order they were posted.
  const auto d = ds.delta();
  ASSERT_EQ(d.size(), 2u);
  const ProviderStatement up = p.montarComando(d[0]);
  EXPECT_EQ(up.sql, "update T set A = ?, FOTO = ? where K = ?");
  EXPECT_EQ(up.binds, (QVariantList{"b", "g", 1}));
  const ProviderStatement ins = p.montarComando(d[1]);
  // FOTO was filled with "y" and is still absent, because its definition keeps it out of inserts.
  EXPECT_EQ(ins.sql, "insert into T (K, A) values (?, ?)");
  EXPECT_EQ(ins.binds, (QVariantList{2, "x"}));
}

// One provider, rows written one after another (an import): each insert names
// the columns its own row fills, on the provider's table of the moment, from
// its own dataset's fields, whatever the insert before it named.
TEST(Provider, EachInsertNamesTheColumnsOfItsOwnRow) {
  Dataset ds, outro;
  ds.load({campo("K", FieldType::Integer), campo("A", FieldType::String), campo("B", FieldType::String)}, {});
  outro.load({campo("K", FieldType::Integer), campo("C", FieldType::String), campo("B", FieldType::String)}, {});
  // The provider is shared by the cases on purpose of the loop, and their order counts: each
  // differs from the one before in a single respect, namely the values, a null A, a null B, the
  // table, and finally the dataset.
  TnDataSetProvider p;
  p.chavePrimaria = "K";
  const struct {
    Dataset* ds;
    const char* tabela;
    QVariantList valores;
    const char* sql;
    QVariantList binds;
  } casos[] = {
      {&ds, "T", {1, "a", "b"}, "insert into T (K, A, B) values (?, ?, ?)", {1, "a", "b"}},
      {&ds, "T", {2, "c", "d"}, "insert into T (K, A, B) values (?, ?, ?)", {2, "c", "d"}},
      {&ds, "T", {3, QVariant(), "e"}, "insert into T (K, B) values (?, ?)", {3, "e"}},
      {&ds, "T", {4, "f", QVariant()}, "insert into T (K, A) values (?, ?)", {4, "f"}},
      {&ds, "U", {5, "g", QVariant()}, "insert into U (K, A) values (?, ?)", {5, "g"}},
      {&outro, "U", {6, "h", QVariant()}, "insert into U (K, C) values (?, ?)", {6, "h"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.sql);
    p.tabela = c.tabela;
    c.ds->append();
    // A null value is not set at all, so the field stays untouched and the insert must not name
    // it.
    for (int i = 0; i < c.valores.size(); ++i)
      if (!c.valores[i].isNull()) c.ds->field(i).setValue(c.valores[i]);
    c.ds->post();
    const ProviderStatement ins = p.montarComando(c.ds->delta().back());
    EXPECT_EQ(ins.sql, c.sql);
    EXPECT_EQ(ins.binds, c.binds);
  }
}

}  // namespace

namespace {

// A register over a join whose CODIGOCAD links to the lookup of TSTCAD.
class TTstDMMovimento : public TnDMClientDataSet {
 public:
  // The link's keyFields are this table's columns, matched in order with the lookup's key:
  // CODIGOESCRIT with CODIGOESCRIT, CODIGOCAD with CODIGO. NOMECAD comes from the join and is
  // marked as outside the table, so it is read but not written.
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTMOV",
        .chave = "CODIGOESCRIT;NUMERO",
        .campos = {
            {.name = "CODIGOESCRIT", .type = FieldType::Integer, .required = true},
            {.name = "NUMERO", .type = FieldType::Integer, .required = true},
            {.name = "CODIGOCAD", .type = FieldType::Integer, .label = "Cadastro",
             .link = LinkDef{.lookupClass = "TTstDCCadastro", .keyFields = "CODIGOESCRIT;CODIGOCAD",
                             .resultField = "CODIGO"}},
            {.name = "CODIGOOUTRO", .type = FieldType::Integer, .label = "Outro",
             .link = LinkDef{.lookupClass = "TTstDCInexistente"}},
            {.name = "NOMECAD", .type = FieldType::String, .size = 60, .inTable = false},
        },
        .selecao = "T_T.CODIGOESCRIT, T_T.NUMERO, T_T.CODIGOCAD, T_T.CODIGOOUTRO, C.NOME as NOMECAD",
        .origem = "TSTMOV T_T left join TSTCAD C on C.CODIGOESCRIT = T_T.CODIGOESCRIT and C.CODIGO = T_T.CODIGOCAD",
        .ordem = "T_T.NUMERO",
        .verificaSelecao = "CodigoEscrit",
    };
    // clang-format on
    return def;
  }
};

TEST_F(Cadastro, LinkRefusesAKeyTheLookupDoesNotHoldAndReadsTheLinkedRow) {
  inserir(1, 10, "Dez");
  inserir(2, 11, "Onze");
  TTstDMMovimento mov;
  mov.Abrir();
  mov.nClientDataSet.append();
  mov.nClientDataSet["CODIGOESCRIT"].setValue(1);
  mov.nClientDataSet["NUMERO"].setValue(1);
  for (int codigo : {99, 11}) {  // 11 is held, but under another office
    SCOPED_TRACE(codigo);
    mov.nClientDataSet["CODIGOCAD"].setValue(codigo);
    const test::Gravacao g = test::Gravar(mov, test::AposRecusa::Manter);
    EXPECT_EQ(g.campo, "CODIGOCAD");
    EXPECT_EQ(g.mensagem, QString("Registro %1 não encontrado (Cadastro).").arg(codigo));
    EXPECT_EQ(mov.nClientDataSet.state(), DataSetState::Insert);
  }
  mov.nClientDataSet["CODIGOCAD"].clear();  // empty and not required
  mov.nClientDataSet.post();
  // An empty link has no row to read from, so the value is null rather than an error.
  EXPECT_TRUE(mov.EdFindValueDataSetLookup(mov.nClientDataSet["CODIGOCAD"], "NOME").isNull());

  mov.nClientDataSet.edit();
  mov.nClientDataSet["CODIGOCAD"].setValue(10);
  mov.nClientDataSet.post();
  // Read through the lookup as soon as the row is posted, before anything is written.
  EXPECT_EQ(mov.EdFindValueDataSetLookup(mov.nClientDataSet["CODIGOCAD"], "NOME").toString(), "Dez");
  ASSERT_EQ(mov.ApplyUpdates(0), 0);
  // NOMECAD is a joined column, so it gets its value when the register is read again after the
  // apply.
  mov.Abrir();
  EXPECT_EQ(mov.nClientDataSet["NOMECAD"].asString(), "Dez");

  // a link to a class whose library is not loaded goes unchecked, naming no class
  mov.nClientDataSet.edit();
  // The lookup class named by this link is registered nowhere in these tests, so any value posts
  // and reading through the link gives an invalid QVariant.
  mov.nClientDataSet["CODIGOOUTRO"].setValue(1);
  EXPECT_NO_THROW(mov.nClientDataSet.post());
  EXPECT_FALSE(mov.EdFindValueDataSetLookup(mov.nClientDataSet["CODIGOOUTRO"], "NOME").isValid());
  mov.nClientDataSet.cancel();
}

// The same table with two broken links: a result column the lookup does not
// select, and a filter the database refuses.
class TTstDMLigacaoErrada : public TnDMClientDataSet {
 public:
  // CODIG is not among the columns of TTstDCCadastro, which can be seen from the definitions
  // alone; T_T.NOMEX is a column the table lacks, which shows when the filter reaches the
  // database.
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TSTMOV",
        .chave = "CODIGOESCRIT;NUMERO",
        .campos = {
            {.name = "CODIGOESCRIT", .type = FieldType::Integer, .required = true},
            {.name = "NUMERO", .type = FieldType::Integer, .required = true},
            {.name = "CODIGOCAD", .type = FieldType::Integer, .label = "Cadastro",
             .link = LinkDef{.lookupClass = "TTstDCCadastro", .keyFields = "CODIGOESCRIT;CODIGOCAD",
                             .resultField = "CODIG"}},
            {.name = "CODIGOOUTRO", .type = FieldType::Integer, .label = "Outro",
             .link = LinkDef{.lookupClass = "TTstDCCadastro", .keyFields = "CODIGOESCRIT;CODIGOOUTRO",
                             .filter = [](const Dataset&, QVariantList&) { return QString("T_T.NOMEX = 1"); }}},
        },
        .ordem = "T_T.NUMERO",
    };
    // clang-format on
    return def;
  }
};

static ClassRegistrar registroErrada({.name = "TTstDMLigacaoErrada",
                                      .kind = "DM",
                                      .create = fabrica<TTstDMLigacaoErrada>});

TEST_F(Cadastro, BrokenLinkIsAnErrorNamingItOnTheScreenAndImportPathsNeverNotFound) {
  inserir(1, 10, "Dez");
  // The unregistered class in CODIGOOUTRO is not reported as a broken link.
  EXPECT_EQ(TTstDMMovimento().VerificarLigacoes(), QStringList());
  const QString coluna =
      "A ligação do campo \"Cadastro\" (CODIGOCAD) de TTstDMLigacaoErrada pede a coluna CODIG, que a consulta "
      "TTstDCCadastro não seleciona.";
  auto dm = CriarDMNovoAs<TTstDMLigacaoErrada>("TTstDMLigacaoErrada");
  TTstDMLigacaoErrada& reg = *dm;
  EXPECT_EQ(reg.VerificarLigacoes(), QStringList{coluna});  // a filter is not run without a row

  struct Caso {
    const char* campo;
    std::function<void(const QString&)> confere;
  };
  const Caso casos[] = {
      {"CODIGOCAD", [&](const QString& m) { EXPECT_EQ(m, coluna); }},
      {"CODIGOOUTRO",
       [](const QString& m) {
         EXPECT_TRUE(
             m.startsWith("Erro no banco de dados ao verificar a ligação do campo \"Outro\" (CODIGOOUTRO) "
                          "de TTstDMLigacaoErrada com TTstDCCadastro: "))
             << m.toStdString();
         EXPECT_TRUE(m.contains("NOMEX")) << m.toStdString();  // the database's own words
       }},
  };
  // Both broken links are tried on two paths, a row typed in the register and a row imported in
  // batch mode, and must give the same kind of message on each.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    reg.Abrir();
    // Cancelar drops the refused row, so the next case starts with no row in edit.
    const test::Gravacao g = test::Gravar(reg, test::AposRecusa::Cancelar, [&](Dataset& ds) {
      ds.append();
      ds["CODIGOESCRIT"].setValue(1);
      ds["NUMERO"].setValue(1);
      ds[c.campo].setValue(10);
    });
    EXPECT_FALSE(g.mensagem.contains("não encontrado"));
    c.confere(g.mensagem);

    // A separate instance, so that the import settings do not reach the register used for the
    // typed rows.
    auto lote = CriarDMNovoAs<TTstDMLigacaoErrada>("TTstDMLigacaoErrada");
    lote->SetImportacao(true);
    lote->SetImportacaoEmLote(true);
    const QString m = lote->ImportarRegistro({{"CODIGOESCRIT", "1"}, {"NUMERO", "2"}, {c.campo, "10"}});
    EXPECT_FALSE(m.contains("não encontrado"));
    c.confere(m);
  }
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("TSTMOV", "*", ""), 0);
}

TEST_F(Cadastro, JoinedRegisterFiltersBySelectionThroughItsAlias) {
  inserir(1, 10, "Dez");
  inserir(2, 10, "Dez do dois");
  FConexao->ExecuteDirect("insert into TSTMOV (CODIGOESCRIT, NUMERO, CODIGOCAD) values (1, 1, 10)");
  FConexao->ExecuteDirect("insert into TSTMOV (CODIGOESCRIT, NUMERO, CODIGOCAD) values (2, 2, 10)");
  // Both rows link to code 10, one in each office; office 2 must bring its own row and the name
  // from its own TSTCAD row.
  TnSelecao::GetParams().add("CodigoEscrit", QMetaType::fromType<int>(), 2);
  TTstDMMovimento mov;
  mov.Abrir();  // CODIGOESCRIT is in both tables
  ASSERT_EQ(mov.nClientDataSet.recordCount(), 1);
  EXPECT_EQ(mov.nClientDataSet["NUMERO"].asInteger(), 2);
  EXPECT_EQ(mov.nClientDataSet["NOMECAD"].asString(), "Dez do dois");
  EXPECT_TRUE(mov.SQLAberto().contains("T_T.CODIGOESCRIT = ?"));
}

// A paired lookup that follows each applied row itself.
class TTstDCSincro : public TTstDCCadastro {
 public:
  // While a row is being synchronised SincroLinha() gives its delta, and the origin's dataset
  // stands on that row, so NOME can be read from it. For a deletion the dataset no longer has the
  // row, and the delta is the source.
  void SincroCopiarDados(TnDMClientDataSet& origem) override {
    FLog << QString("copiar:%1:%2")
                .arg(origem.SincroLinha()->valor("CODIGO").toString(), origem.nClientDataSet["NOME"].asString());
  }
  void SincroDeletar(TnDMClientDataSet& origem) override {
    FLog << "deletar:" + origem.SincroLinha()->valor("codigo").toString();
  }
  void DepoisSincronizar() override { FLog << "depois"; }

  QStringList FLog;
};

static ClassRegistrar registroSincro({.name = "TTstDCSincro", .kind = "DC", .create = fabrica<TTstDCSincro>});

TEST_F(Cadastro, ApplySynchronisesTheOpenPairedLookupOncePerWrittenRow) {
  inserir(1, 1, "Um");
  inserir(1, 2, "Dois");
  auto& dc = CriarDMAs<TTstDCSincro>("TTstDCSincro");
  // The lookup must be open to be told of the rows, as the closed case further down shows.
  dc.Abrir();
  FCad.SetCadCons("TTstDCSincro");
  FCad.Abrir();
  ASSERT_TRUE(FCad.LocalizarChave({1, 1}));
  FCad.nClientDataSet.edit();
  FCad.nClientDataSet["NOME"].setValue("Um novo");
  FCad.nClientDataSet.post();
  ASSERT_TRUE(FCad.LocalizarChave({1, 2}));
  FCad.nClientDataSet.remove();
  novo(FCad, 1, 3, "Três");
  novo(FCad, 1, 4, "FALHA");
  EXPECT_EQ(FCad.ApplyUpdates(-1), 1);
  // Row 4 was refused by the table and has no entry. The closing step comes once, after the rows,
  // and not once for each.
  EXPECT_EQ(dc.FLog, (QStringList{"copiar:1:Um novo", "deletar:2", "copiar:3:Três", "depois"}));
  EXPECT_EQ(dc.nClientDataSet.recordCount(), 2);  // followed the rows, not re-read
  // The delta is offered just during the synchronisation; outside it the pointer is null and must
  // be tested before use.
  EXPECT_EQ(FCad.SincroLinha(), nullptr);

  // nothing written, or the lookup closed: nothing to follow
  dc.FLog.clear();
  // The refused row 4 is still pending and fails again; as no row was written, not even the
  // closing step runs.
  EXPECT_EQ(FCad.ApplyUpdates(0), 1);
  FCad.nClientDataSet.cancelUpdates();
  dc.Fechar();
  novo(FCad, 1, 5, "Cinco");
  EXPECT_EQ(FCad.ApplyUpdates(0), 0);
  EXPECT_TRUE(dc.FLog.isEmpty());
  DestruirDM("TTstDCSincro");
}

TEST_F(Cadastro, FormActionsSwitchedByTheRegisterAreKeptForTheForm) {
  int avisos = 0;
  // Counts one notice for each action that really changes: two switched off by the first call,
  // none by the second, one switched on by the last, 3 in all.
  FCad.AcoesForm().changed.connect([&] { ++avisos; });
  FCad.ConfigurarActionForm({TnActBtnForm::Inserir, TnActBtnForm::Gravar}, false);
  FCad.ConfigurarActionForm({TnActBtnForm::Gravar}, false);  // already off: no news
  EXPECT_FALSE(FCad.AcoesForm().enabled(TnActBtnForm::Inserir));
  EXPECT_FALSE(FCad.AcoesForm().enabled(TnActBtnForm::Gravar));
  // Actions not named in a call keep their state, which is enabled from the start.
  EXPECT_TRUE(FCad.AcoesForm().enabled(TnActBtnForm::Excluir));
  FCad.ConfigurarActionForm({TnActBtnForm::Inserir}, true);
  EXPECT_TRUE(FCad.AcoesForm().enabled(TnActBtnForm::Inserir));
  EXPECT_EQ(avisos, 3);
}

}  // namespace
