/*
 * Checks the client lookup at two levels. The first tests call its static functions with plain
 * values, to pin the rewritten statement and the deciphering rule without a database. The others
 * put a product and a module into the shared Settings and Session, construct the data module
 * afterwards and look at its columns, rows and caption. The last one also builds a second database
 * file, because the Gexo variant reads its clients from a path kept in the settings.
 */
#include <gtest/gtest.h>
#include <platform/crypto.h>
#include <platform/modules.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "ZuliDCCliente.h"
#include "ZuliDCClienteGexo.h"
#include "test_database.h"

using namespace platform;

namespace {

// Keeps the dataset's own field order, so a comparison against the result checks the position of
// the columns as well as their names.
QStringList nomesCampos(TnDMClientDataSet& dm) {
  QStringList n;
  for (int i = 0; i < dm.nClientDataSet.fieldCount(); ++i) n << dm.nClientDataSet.field(i).name();
  return n;
}

// Product and module live in process-wide objects, so a value left behind would change what later
// tests see. TearDown therefore undoes both before the base class cleans up.
class ProdutoModulo : public test::BancoTeste {
 protected:
  // Replaces the base SetUp. FConexao points at the connection that AbrirBancoTeste returns by
  // reference, so the fixture does not own it.
  void SetUp() override { FConexao = &test::AbrirBancoTeste(true); }
  void TearDown() override {
    Settings::current().remove("produto");
    Session::current().setModulos({Modulo::Zuli});
    test::BancoTeste::TearDown();
  }
  // The tests call this before they construct the data module, which then starts with the pair
  // already in place.
  void usar(int produto, int modulo) {
    Settings::current().setValue("produto", produto);
    Session::current().setModulos({modulo});
  }
};

TEST(ClienteSQL, ProductThreeAndGexoRewriteTheStatement) {
  const QString base = TZuliDCCliente::SQLBase;
  // The text is compared character by character, so the blanks around the commas count too. With
  // product 3 INSCRFEDERAL gives way to CODIGOREVENDA; with module 76 on top the leaving date goes
  // as well and a filter on CLIENTEATIVO takes its place.
  const struct {
    int produto, modulo;
    QString sql;
  } casos[] = {
      {0, 7, base},
      {0, 76, base},  // Gexo outside product 3: as it is
      {3, 7,
       "select t_t.CODIGOCLIENTE, t_t.RAZAOSOCIALCLIENTE, t_t.NOMEFANTASIACLIENTE, t_t.EMAILCLIENTE,"
       "t_t.DATABAIXACLIENTE , t_t.CODIGOREVENDA from CLIENTE t_t"},
      {3, 76,
       "select t_t.CODIGOCLIENTE, t_t.RAZAOSOCIALCLIENTE, t_t.NOMEFANTASIACLIENTE, t_t.EMAILCLIENTE , "
       "t_t.CODIGOREVENDA from CLIENTE t_t where t_t.CLIENTEATIVO = '1'"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TZuliDCCliente::MontarSQL(base, c.produto, c.modulo), c.sql) << c.produto << "/" << c.modulo;
}

TEST(ClienteDecifrar, NamesWholeAndEmailsAddressByAddress) {
  const auto falso = [](const QString& s) { return "<" + s + ">"; };
  const auto campo = [](const char* nome, FieldType t = FieldType::String) {
    return FieldDef{.name = nome, .type = t};
  };
  // The mixed-case name shows that fields are matched without regard to case.
  EXPECT_EQ(TZuliDCCliente::DecifrarCampo(campo("EmailCliente"), "a;b", falso), QVariant("<a>;<b>"));
  EXPECT_EQ(TZuliDCCliente::DecifrarCampo(campo("RAZAOSOCIALCLIENTE"), "a;b", falso), QVariant("<a;b>"));
  EXPECT_EQ(TZuliDCCliente::DecifrarCampo(campo("NOMEFANTASIACLIENTE"), "x", falso), QVariant("<x>"));
  EXPECT_EQ(TZuliDCCliente::DecifrarCampo(campo("INSCRFEDERAL"), "x", falso), QVariant("x"));
  // An empty address list must stay empty instead of becoming "<>", null must stay null, and a
  // field outside the enciphered ones keeps its value and type.
  EXPECT_EQ(TZuliDCCliente::DecifrarCampo(campo("EMAILCLIENTE"), "", falso), QVariant(""));
  EXPECT_TRUE(TZuliDCCliente::DecifrarCampo(campo("EMAILCLIENTE"), QVariant(), falso).isNull());
  EXPECT_EQ(TZuliDCCliente::DecifrarCampo(campo("CODIGOCLIENTE", FieldType::Integer), 5, falso), QVariant(5));
}

TEST_F(ProdutoModulo, OutsideProductThreeSixColumnsAndLeftClientsHidden) {
  FConexao->ExecuteDirect("delete from CLIENTE");
  const char* cliente =
      "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, INSCRFEDERAL, DATABAIXACLIENTE)"
      " values (?, ?, ?, ?)";
  FConexao->ExecuteDirect(cliente, {1, "ATIVA LTDA", "11.222.333/0001-81", QVariant()});
  // Client 2 has a leaving date, so the first count is 1; showing inactive clients brings it to 2
  // without another Abrir.
  FConexao->ExecuteDirect(cliente, {2, "SAIU LTDA", QVariant(), QDate(2024, 3, 1)});
  usar(0, 7);
  TZuliDCCliente dc;
  dc.Abrir();
  EXPECT_EQ(nomesCampos(dc), (QStringList{"CODIGOCLIENTE", "RAZAOSOCIALCLIENTE", "NOMEFANTASIACLIENTE", "INSCRFEDERAL",
                                          "EMAILCLIENTE", "DATABAIXACLIENTE"}));
  EXPECT_EQ(dc.nClientDataSet.recordCount(), 1);
  EXPECT_FALSE(Tela(dc.nClientDataSet["INSCRFEDERAL"]).coluna().link.has_value());
  dc.SetMostrarInativos(true);
  EXPECT_EQ(dc.nClientDataSet.recordCount(), 2);
  EXPECT_EQ(dc.Caption(), "Cliente");
}

// The module decides whether the grid can leave out clients that left; the
// product only decides what the statement reads.
TEST_F(ProdutoModulo, OnlyOutsideGexoTheLeavingDateHidesRows) {
  const struct {
    int produto, modulo;
    const char* campoData;
  } casos[] = {{0, 7, "DATABAIXACLIENTE"}, {3, 7, "DATABAIXACLIENTE"}, {0, 76, ""}, {3, 76, ""}};
  for (const auto& c : casos) {
    usar(c.produto, c.modulo);
    // A new module for each pair, so nothing carries over from the previous case.
    TZuliDCCliente dc;
    EXPECT_EQ(dc.CampoData().toStdString(), c.campoData) << c.produto << "/" << c.modulo;
  }

  FConexao->ExecuteDirect("delete from CLIENTE");
  FConexao->ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DATABAIXACLIENTE) values (?, ?, ?)",
                          {2, "SAIU LTDA", QDate(2024, 3, 1)});
  // The single client has left, yet it is counted: with module 76 CampoData is empty and there is
  // no date to filter by.
  usar(0, 76);
  TZuliDCCliente dc;
  dc.Abrir();
  EXPECT_EQ(dc.nClientDataSet.recordCount(), 1);
  EXPECT_EQ(dc.Caption(), "Cliente");  // " ativo" belongs to product 3's active-only statement
}

TEST_F(ProdutoModulo, ProductThreeOutsideGexoKeepsTheLeavingDateAndOpensEmpty) {
  usar(3, 7);
  TZuliDCCliente dc;
  dc.Abrir();
  EXPECT_TRUE(dc.nClientDataSet.isEmpty());  // nothing until the user asks
  EXPECT_EQ(nomesCampos(dc), (QStringList{"CODIGOCLIENTE", "RAZAOSOCIALCLIENTE", "NOMEFANTASIACLIENTE", "EMAILCLIENTE",
                                          "DATABAIXACLIENTE", "CODIGOREVENDA"}));
  EXPECT_EQ(dc.CampoData(), "DATABAIXACLIENTE");
}

TEST_F(ProdutoModulo, GexoReadsActiveClientsOfItsOwnDatabaseDeciphered) {
  // The process id in the name keeps test processes running side by side from sharing the file.
  const QString caminho = QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath()))
                              .filePath(QString("gexo_%1.fdb").arg(QCoreApplication::applicationPid()));
  QFile::remove(caminho);
  {
    // The block releases this connection before the data module opens the same file.
    auto gexo = nSQLConnectionNew(ConnectionSettings::fromText(caminho));
    gexo->ExecuteDirect(
        "create table CLIENTE (CODIGOCLIENTE integer not null primary key, RAZAOSOCIALCLIENTE"
        " varchar(400), NOMEFANTASIACLIENTE varchar(400), INSCRFEDERAL varchar(18), EMAILCLIENTE"
        " varchar(2000), DATABAIXACLIENTE date, CLIENTEATIVO char(1), CODIGOREVENDA integer)");
    const FieldCipher& c = FieldCipher::current();
    // 36 characters three times, less the trailing blank, make 107.
    const QString nome = QString("CONTABILIDADE COM UM NOME BEM LONGO ").repeated(3).trimmed();  // past 100 characters
    // The addresses are enciphered one by one and joined by a plain semicolon, the form
    // DecifrarCampo takes apart.
    gexo->ExecuteDirect(
        "insert into CLIENTE values (1, ?, ?, null, ?, null, '1', 7)",
        {c.encipher(nome), c.encipher("Fantasia"), c.encipher("a@x.com.br") + ";" + c.encipher("b@x.com.br")});
    gexo->ExecuteDirect("insert into CLIENTE values (2, ?, null, null, null, '2024-01-31', '0', 7)",
                        {c.encipher("INATIVO")});
  }
  usar(3, 76);
  Settings::current().setValue(TZuliDCClienteGexo::SettingBanco, caminho);
  {
    // The block destroys the module before its setting and its file are removed.
    TZuliDCClienteGexo dc;
    dc.AbrirCondicao({});
    EXPECT_EQ(nomesCampos(dc), (QStringList{"CODIGOCLIENTE", "RAZAOSOCIALCLIENTE", "NOMEFANTASIACLIENTE",
                                            "EMAILCLIENTE", "CODIGOREVENDA"}));
    // Stops here if the count is wrong, since the checks below read the current row. Client 2,
    // with CLIENTEATIVO '0', must not be in it.
    ASSERT_EQ(dc.nClientDataSet.recordCount(), 1);
    Dataset& ds = dc.nClientDataSet;
    EXPECT_EQ(ds["RAZAOSOCIALCLIENTE"].asString(),
              QString("CONTABILIDADE COM UM NOME BEM LONGO ").repeated(3).trimmed());
    EXPECT_EQ(ds["NOMEFANTASIACLIENTE"].asString(), "Fantasia");
    EXPECT_EQ(ds["EMAILCLIENTE"].asString(), "a@x.com.br;b@x.com.br");
    EXPECT_EQ(ds["CODIGOREVENDA"].asInteger(), 7);
    EXPECT_EQ(dc.Caption(), "Cliente ativo");
  }
  Settings::current().remove(TZuliDCClienteGexo::SettingBanco);
  // The constructor itself must throw once the setting is gone; reaching ADD_FAILURE means it did
  // not.
  try {
    TZuliDCClienteGexo semBanco;
    ADD_FAILURE() << "opened without a database";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "Banco de dados não configurado (BancoGexo).");
  }
  QFile::remove(caminho);
}

}  // namespace
