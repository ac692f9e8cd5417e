// A library for the program's end-to-end tests: a process and a register over
// a scratch table. Never built into the product's folder.
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/library.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

using namespace platform;

namespace {

// Builds two scratch tables through numbered schema steps and supplies the classes that work on
// them. The process declares its parameters, checks the quantity, then inserts rows into TESTEPROC
// and reports how many. The register describes TESTECAD as data and adds its own checks before a
// post, while a second, read-oriented definition selects from the same table. Static registrars
// tie each class name to a factory, so the classes are reached by name rather than called from
// here.
const SchemaStep passo1{"ProgramaTeste",
                        1,
                        "Tabela de teste dos processos",
                        {"create table TESTEPROC (CODIGO integer not null primary key, VALOR numeric(18,2),"
                         " DATA date, ESCRIT integer)"}};

// Writes QTDE rows; QTDE 7 fails after writing, so nothing may stay.
class TZuliDPTesteGravar : public TnDMPowerParam {
 public:
  // The aliases are the keys that ValidarDado and Executar pass to Param, so renaming one means
  // changing it there too. Only QTDE is required.
  void ConfigurarParametros(TnpqPowerParam& p) override {
    p.AddParam({.alias = "QTDE", .caption = "Quantidade", .kind = TnTipoParam::ntpInteiro, .required = true});
    p.AddParam({.alias = "VALOR", .caption = "Valor", .kind = TnTipoParam::ntpDecimal});
    p.AddParam({.alias = "DATA", .caption = "Data", .kind = TnTipoParam::ntpData});
  }
  void ValidarDado() override {
    // 10 passes and 11 is refused. There is no lower bound: with 0 the loop in Executar writes
    // nothing and the message reports 0 rows.
    if (Param("QTDE").GetAsInteger() > 10) throw EnParam("QTDE", "No máximo 10 linhas.");
  }
  void Executar() override {
    const qint64 n = Param("QTDE").GetAsInteger();
    // The insert names no columns, so its four values must keep the order of the create table in
    // passo1: CODIGO, VALOR, DATA, ESCRIT. The next code is requested again on each pass, after
    // the previous row has been inserted.
    for (qint64 i = 1; i <= n; ++i)
      nDMConexao().ExecuteDirect(
          "insert into TESTEPROC values (?, ?, ?, ?)",
          {nDMSQLDataSet().PegarProximoCodigo("TESTEPROC", "CODIGO", "1 = 1", 0, 1),
           Param("VALOR").GetAsDecimal().toVariant(), Param("DATA").GetAsVariant(), gCodigoEscrit()});
    // Thrown after the loop, so all seven inserts have already run, and before the success
    // message. Nothing here commits or rolls back; undoing the rows is left to the caller.
    if (n == 7) throw Error("Falha depois de gravar.");
    MsgTree(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Gravadas %1 linhas.").arg(n));
  }
};

const SchemaStep passo2{"ProgramaTeste",
                        2,
                        "Tabela de teste dos cadastros",
                        {"create table TESTECAD (CODIGO integer not null primary key, NOME varchar(40) not null,"
                         " VALOR numeric(18,2), DATA date, SENHA varchar(200), ORIGEMDADO smallint,"
                         " CODIGOUSUARIO integer, DATAHORALCTO timestamp)"}};
// Alters the table that step 2 creates, so it must keep a higher number. The width of 20 matches
// CLASSIF in the register's definition.
const SchemaStep passo3{
    "ProgramaTeste", 3, "Classificação do cadastro de teste", {"alter table TESTECAD add CLASSIF varchar(20)"}};

// A register whose ValidarDado refuses names with "RUIM" and asks before a
// value over 1.000,00.
class TZuliDMTesteCadastro : public TnDMClientDataSet {
 public:
  // The definition is built on the first call and shared by later ones, so the returned reference
  // stays valid. Names and sizes must agree with steps 2 and 3.
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TESTECAD",
        .chave = "CODIGO",
        .campos = {
            {.name = "CODIGO", .type = FieldType::Integer, .label = "Código", .required = true, .autoIncrement = true},
            {.name = "NOME", .type = FieldType::String, .size = 40, .label = "Nome", .required = true},
            {.name = "VALOR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
            {.name = "DATA", .type = FieldType::Date, .label = "Data"},
            {.name = "CLASSIF", .type = FieldType::String, .size = 20, .label = "Classificação",
             .validChars = ".0123456789"},
            {.name = "SENHA", .type = FieldType::String, .size = 200, .encrypted = true},
            {.name = "ORIGEMDADO", .type = FieldType::SmallInt, .notImported = true},
            {.name = "CODIGOUSUARIO", .type = FieldType::Integer, .notImported = true},
            {.name = "DATAHORALCTO", .type = FieldType::DateTime, .notImported = true},
        },
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }

 protected:
  void nClientDataSetBeforePost() override {
    TnDMClientDataSet::nClientDataSetBeforePost();
    // The match is case-sensitive and finds the text anywhere: "MUITO RUIM" is refused, "ruim" is
    // accepted. A refused name never reaches the question below.
    if (nClientDataSet.field("NOME").asString().contains("RUIM")) throw EnField("NOME", "Nome recusado.");
    // The comparison is strict: 1000.00 posts without a question, 1000.01 opens the dialog. Any
    // answer other than 0 aborts the post.
    if (nClientDataSet.field("VALOR").asDecimal() > Decimal(1000) &&
        Ndialogs::nMessageDlg("Valor acima de 1.000,00. Confirma?", DlgKind::Confirmation) != 0)
      throw EAbort();
  }
};

}  // namespace

ZULI_LIBRARY("ProgramaTeste", "Zuli")

static const ClassRegistrar registro{{
    .name = "TZuliDPTesteGravar",
    .kind = "DP",
    .create = fabrica<TZuliDPTesteGravar>,
    .menus = {{.category = "05 Utilitários", .caption = "Teste de gravação", .modules = {Modulo::Zuli}}},
}};

static const ClassRegistrar registroCadastro{{
    .name = "TZuliDMTesteCadastro",
    .kind = "DM",
    .create = fabrica<TZuliDMTesteCadastro>,
    .menus = {{.category = "01 Cadastros", .caption = "Cadastro de teste", .modules = {Modulo::Zuli}}},
}};

// The lookup over the same table, which --import refuses, with a computed
// column of its own.
class TZuliDCTesteCadastro : public TnDMClientDataSet {
 public:
  // NOMEMAIUSCULO is marked as not in the table because the select computes it: "Ana" comes back
  // as "ANA". The alias in the select must match the field name.
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "TESTECAD",
        .chave = "CODIGO",
        .campos = {{.name = "CODIGO", .type = FieldType::Integer}, {.name = "NOME", .type = FieldType::String, .size = 40},
                   {.name = "NOMEMAIUSCULO", .type = FieldType::String, .size = 40, .visible = false, .inTable = false}},
        .selecao = "T_T.CODIGO, T_T.NOME, upper(T_T.NOME) as NOMEMAIUSCULO",
        .ordem = "T_T.CODIGO",
    };
    // clang-format on
    return def;
  }
};

// The owner is given as a string, which must equal the name under which the register is registered
// above. This entry declares no menu.
static const ClassRegistrar registroConsulta{{
    .name = "TZuliDCTesteCadastro",
    .kind = "DC",
    .create = fabrica<TZuliDCTesteCadastro>,
    .dono = "TZuliDMTesteCadastro",
}};
