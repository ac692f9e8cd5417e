/*
 * Builds the client lookup at run time, because its columns and SQL depend on the session's
 * product and module. The constructor has MontarSQL rewrite the base statement, repartir cut it
 * into the definition's parts, and then keeps the columns that the rewritten statement selects.
 * For product 3 it also installs a hook that passes each value read through DecifrarCampo.
 * Statement and column list must change together.
 */
#include "ZuliDCCliente.h"
#include "ZuliPkPbMenus.h"

#include <platform/crypto.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

namespace {

// The product whose names and e-mails are stored enciphered; MontarSQL and the constructor both
// test against it.
constexpr int ProdutoCifrado = 3;

// InscrFederal without the alias: product 3 takes it out by its text.
const QString SQLCliente = QStringLiteral(
    "select t_t.CODIGOCLIENTE, t_t.RAZAOSOCIALCLIENTE, t_t.NOMEFANTASIACLIENTE, InscrFederal, t_t.EMAILCLIENTE,"
    "t_t.DATABAIXACLIENTE from CLIENTE t_t");

// Holds the columns of every variant together; the constructor skips those its own statement does
// not select.
const std::vector<ColumnDef>& colunas() {
  static const std::vector<ColumnDef> c{
      {.name = "CODIGOCLIENTE",
       .type = FieldType::Integer,
       .label = "Código",
       .dictionary = "CODIGOPESSOAFIN",
       .required = true,
       .rangeMin = 1,
       .rangeMax = 999999999,
       .rangeMessage = "Código do cliente inválido!",
       .maxLength = 9},
      {.name = "RAZAOSOCIALCLIENTE",
       .type = FieldType::String,
       .size = 100,
       .label = "Razão Social",
       .hint = "Razão social do cliente"},
      {.name = "NOMEFANTASIACLIENTE", .type = FieldType::String, .size = 100, .label = "Nome Fantasia"},
      {.name = "INSCRFEDERAL", .type = FieldType::String, .size = 18, .label = "Inscrição Federal"},
      {.name = "EMAILCLIENTE",
       .type = FieldType::String,
       .size = 1000,
       .label = "E-Mail",
       .control = ControlKind::Email},
      {.name = "DATABAIXACLIENTE", .type = FieldType::Date, .label = "Data Baixa Cliente"},
      {.name = "CODIGOREVENDA", .type = FieldType::Integer, .label = "Revenda", .maxLength = 9},
  };
  return c;
}

// Replaces the first match only and returns the text unchanged when there is none, so a rewrite
// whose pattern no longer fits SQLCliente fails silently.
QString trocarPrimeira(QString texto, const QString& de, const QString& para) {
  const int i = texto.indexOf(de, 0, Qt::CaseInsensitive);
  if (i >= 0) texto.replace(i, de.size(), para);
  return texto;
}

// "select A from B [where C]" into the declaration's three parts.
void repartir(const QString& sql, RegisterDef& def) {
  // The statement must begin with "select" and one space and contain " from ". In "select A from B
  // where C" the two marks are found at 8 and 15, giving "A", "B" and "C".
  const int de = sql.indexOf(QStringLiteral(" from "), 0, Qt::CaseInsensitive);
  const int onde = sql.indexOf(QStringLiteral(" where "), de, Qt::CaseInsensitive);
  def.selecao = sql.mid(7, de - 7).trimmed();
  // The length -1 makes mid take the rest of the text when there is no where clause.
  def.origem = sql.mid(de + 6, onde < 0 ? -1 : onde - de - 6).trimmed();
  def.condicao = onde < 0 ? QString() : sql.mid(onde + 7).trimmed();
}

}  // namespace

// Copied from SQLCliente, which must stay defined above it in this file so that it is initialised
// first.
const QString TZuliDCCliente::SQLBase = SQLCliente;

// Other products get the statement back untouched, even in the Gexo module.
QString TZuliDCCliente::MontarSQL(const QString& sql, int produto, int modulo) {
  if (produto != ProdutoCifrado) return sql;
  QString s = trocarPrimeira(sql, QStringLiteral("from CLIENTE"), QStringLiteral(", t_t.CODIGOREVENDA from CLIENTE"));
  // The patterns depend on exact spacing: this one has a space after the comma, the one for
  // DATABAIXACLIENTE has none, just as SQLCliente is written.
  s = trocarPrimeira(s, QStringLiteral(", InscrFederal"), {});
  if (modulo == Modulo::Gexo) {
    // The where clause goes in right after the alias, so the incoming statement must not bring one
    // of its own.
    s = trocarPrimeira(s, QStringLiteral("CLIENTE t_t"), QStringLiteral("CLIENTE t_t where t_t.CLIENTEATIVO = '1'"));
    s = trocarPrimeira(s, QStringLiteral(",t_t.DATABAIXACLIENTE"), {});
  }
  return s;
}

QVariant TZuliDCCliente::DecifrarCampo(const FieldDef& campo, const QVariant& valor,
                                       const std::function<QString(const QString&)>& decifrar) {
  const bool texto = campo.type == FieldType::String || campo.type == FieldType::Memo;
  const QString nome = campo.name.toUpper();
  // Null and non-text values go back as they came, so the type of numbers and dates is kept.
  if (!texto || valor.isNull()) return valor;
  if (nome != "RAZAOSOCIALCLIENTE" && nome != "NOMEFANTASIACLIENTE" && nome != "EMAILCLIENTE") return valor;
  const QString lido = valor.toString();
  if (lido.isEmpty()) return valor;
  if (nome != "EMAILCLIENTE") return decifrar(lido);
  QStringList enderecos;
  // Each address was enciphered separately, so the text is split before deciphering: "x;y" gives
  // two calls, and their results are joined again with a semicolon.
  for (const QString& e : lido.split(QLatin1Char(';'))) enderecos << decifrar(e);
  return enderecos.join(QLatin1Char(';'));
}

TZuliDCCliente::TZuliDCCliente(QObject* parent) : TnDMLookup(parent) {
  // Product and module are read once, at construction; an existing instance does not follow a
  // later session change. This is also why FDef is a member and not a shared static.
  const int produto = Session::current().PegarProduto();
  const int modulo = Session::current().PegarModuloAtual();
  const bool cifrado = produto == ProdutoCifrado;
  const bool gexo = cifrado && modulo == Modulo::Gexo;
  FDef.tabela = "CLIENTE";
  FDef.chave = "CODIGOCLIENTE";
  // The rewrite comes before the split, so that the Gexo filter ends up in condicao.
  repartir(MontarSQL(SQLCliente, produto, modulo), FDef);
  // The loop takes copies, so setting size to 0 leaves the shared column table alone.
  for (ColumnDef c : colunas()) {
    // Deciphered text is longer than what is stored: the field takes it whole.
    if (cifrado && (c.name == "RAZAOSOCIALCLIENTE" || c.name == "NOMEFANTASIACLIENTE" || c.name == "EMAILCLIENTE"))
      c.size = 0;
    // Outside product 3 the federal registration is shown and opens nothing: no link.
    if (c.name == "INSCRFEDERAL" && cifrado) continue;
    // These two skips mirror MontarSQL, which drops the leaving date for Gexo and adds
    // CODIGOREVENDA for product 3 alone.
    if (c.name == "DATABAIXACLIENTE" && gexo) continue;
    if (c.name == "CODIGOREVENDA" && !cifrado) continue;
    FDef.campos.push_back(c);
  }
  FCaption = QStringLiteral("Cliente") + (gexo ? QStringLiteral(" ativo") : QString());
  if (cifrado) {
    SetPerfCadNaoTrazNadaManual(1);
    // A deciphered value is kept whole: the field holds what the cipher gives back.
    SetOnLerValor([](const FieldDef& campo, QVariant& valor) { valor = DecifrarCampo(campo, valor, GexoDeCripto); });
  }
  // Clients with a leaving date stay out until the grid shows inactive rows;
  // the Gexo module's plain grid lists every row it reads, in any product.
  if (modulo != Modulo::Gexo) SetCampoData(QStringLiteral("DATABAIXACLIENTE"));
  FDef.cadCons = QStringLiteral("TZuliDMPessoaFinCliente");
}

// Only the Yaki entry leaves criarMenu at its default.
static const ClassRegistrar registro({
    .name = "TZuliDCCliente",
    .kind = "DC",
    .create = fabrica<TZuliDCCliente>,
    .menus = {{.category = ZuliPkPbMenu::Cadastros01_Consultas00,
               .caption = "Clientes",
               .index = 13,
               .criarMenu = false,
               .modules = {Modulo::Zuli}},
              {.category = ZuliPkPbMenu::Cadastros01_Consultas00_Financeiro10,
               .caption = "Clientes",
               .index = 30,
               .criarMenu = false,
               .modules = {Modulo::Huva, Modulo::Ivok}},
              {.category = ZuliPkPbMenu::Cadastros01_Consultas00_Financeiro10,
               .caption = "Clientes",
               .index = 30,
               .criarMenu = false,
               .modules = {Modulo::Gexo}},
              {.category = ZuliPkPbMenu::Consultas04, .caption = "Clientes", .index = 5, .modules = {Modulo::Yaki}}},
});
