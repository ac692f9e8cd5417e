/*
 * Defines the posting rules of an accounting table, fills their automatic values and checks them
 * before they are stored. One column builder serves the register and the lookup, each in a variant
 * for product 0 and one for the others. Saving relies on an order: automatic values first strip
 * the formula and stamp the row, then validation judges the formula and the account. The origin of
 * the account decides which fields must be filled in.
 */
#include "KuxDMTabelaCtbRegra.h"

#include "KuxMarcasComplemento.h"

#include <platform/clock.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/formvisual.h>
#include <platform/modules.h>
#include <platform/regra_calculo.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

namespace {

const char* const OrigensTodas =
    "Informar=0;Cliente=1;Fornecedor=2;Angariador=3;Inquilino=4;Proprietário=5;Própria Conta=6";
// The stored value is the number after the equals sign, so the list may be put in another order
// without touching saved rules.
const char* const OrigensFinanceiro = "Informar=0;Própria Conta=6;Cliente=1;Fornecedor=2";
const char* const OrigensConsultaFinanceiro = "Informar=0;Cliente=1;Fornecedor=2";
constexpr int OrigemInformar = 0;

// The register gets eleven columns and the lookup seven: history, complement, user and time of
// change are left out of the lookup. The vector's order is the column order, which is why the
// formula is added between the two conditional blocks.
std::vector<ColumnDef> Colunas(const char* origens, bool empresaVisivel, bool consulta) {
  // clang-format off
  std::vector<ColumnDef> c{
      {.name = "CODIGOTABELACTB", .type = FieldType::Integer, .label = "Tabela Contábil", .required = true,
       .visible = false},
      {.name = "CODIGOREGRA", .type = FieldType::SmallInt, .label = "Regra", .required = true,
       .autoIncrement = true},
      {.name = "ORIGEMCONTACTB", .type = FieldType::SmallInt, .label = "Origem Conta Contábil",
       .hint = "Informe a origem da conta contábil", .required = true, .pickList = origens,
       .control = ControlKind::Combo},
      {.name = "NATUREZAREGRA", .type = FieldType::SmallInt, .dictionary = "NATURCUSTO", .required = true},
      {.name = "CODIGOEMPRESA", .type = FieldType::SmallInt, .label = "Empresa", .visible = empresaVisivel},
      {.name = "CONTACTB", .type = FieldType::LargeInt, .label = "Conta Contábil"},
  };
  if (!consulta) {
    c.push_back({.name = "CODIGOHISTORICO", .type = FieldType::SmallInt, .label = "Histórico", .required = true});
    c.push_back({.name = "COMPLEMENTOHIST", .type = FieldType::String, .size = 100, .label = "Complemento",
                 .hint = "Informe o complemento para o histórico", .required = true,
                 .control = ControlKind::History});
  }
  // Checked by the rule's own message, never the generic one.
  c.push_back({.name = "REGRAVALOR", .type = FieldType::String, .size = 100, .label = "Fórmula do Valor",
               .hint = "Fórmula do valor do lançamento, como VALOR*0,5"});
  if (!consulta) {
    c.push_back({.name = "CODIGOUSUARIO", .type = FieldType::SmallInt, .label = "Usuário", .enabled = false});
    c.push_back({.name = "DATAHORAALTERACAO", .type = FieldType::DateTime, .label = "Data Hora Alteração",
                 .enabled = false, .displayFormat = "dd/MM/yyyy hh:mm"});
  }
  // clang-format on
  return c;
}

// The register names its lookup here, while a lookup leaves the link empty for its caller to fill
// in.
RegisterDef Definicao(const char* origens, bool empresaVisivel, bool consulta) {
  return {.tabela = "TABELACTBREGRA",
          .chave = "CODIGOTABELACTB;CODIGOREGRA",
          .campos = Colunas(origens, empresaVisivel, consulta),
          .ordem = "T_T.CODIGOTABELACTB, T_T.CODIGOREGRA",
          .cadCons = consulta ? QString() : QStringLiteral("TnKuxDCTabelaCtbRegra")};
}

bool Produto0() { return Session::current().PegarProduto() == 0; }

}  // namespace

TnKuxDMTabelaCtbRegra::TnKuxDMTabelaCtbRegra(QObject* parent) : TnDMClientDataSet(parent) {
  // Fixed at construction, so one object keeps the same definition for its whole life.
  FUsaContabilidade = Produto0();
}

const RegisterDef& TnKuxDMTabelaCtbRegra::Definicao() const {
  // The leading :: reaches the builder above; without it the member of the same name would hide
  // it. Both variants are built on the first call and shared by all objects, and the flag only
  // picks one.
  static const RegisterDef financeiro = ::Definicao(OrigensFinanceiro, true, false);
  static const RegisterDef outros = ::Definicao(OrigensTodas, false, false);
  return FUsaContabilidade ? financeiro : outros;
}

QStringList TnKuxDMTabelaCtbRegra::TokensComplemento() const {
  QStringList t{"Data Nota Fiscal[DataNF]",       "Data Pagamento [DataPgto]",   "Espécie Nota Fiscal [EspNF]",
                "Histórico Financeiro [HistFin]", "Nome Pessoa [NomePessoa]",    "Número Cheque Emitido [NumCheque]",
                "Número Nota Fiscal [NumNF]",     "Número Parcela [NumParcela]", "Observação Pagar/Receber [Obs]",
                "Série Nota Fiscal [SerNF]"};
  // Product 2 adds six tokens about the sale and the property, after the ten common ones.
  if (Session::current().PegarProduto() == 2)
    t << "Código Venda [CodigoVenda]"
      << "Data Venda [DataVenda]"
      << "Estrutura Imóvel [EstrutImovel]"
      << "Complemento Imóvel [ComplImovel]"
      << "Tipo Imóvel [TipoImovel]"
      << "Empreendimento [NomeEmpre]";
  return t;
}

// The bracketed token goes to the end of the complement, when it fits.
void TnKuxDMTabelaCtbRegra::InserirToken(const QString& token) {
  kux::InserirMarcaComplemento(*this, QStringLiteral("COMPLEMENTOHIST"), token);
}

QString TnKuxDMTabelaCtbRegra::DescricaoHistorico() {
  const Field& h = nClientDataSet["CODIGOHISTORICO"];
  // Without a code there is nothing to look up, so the answer is empty and no query runs.
  if (h.isNull()) return {};
  return nDMSQLDataSet()
      .PegarValorCampo(QStringLiteral("KUXHISTORICO"), QStringLiteral("DESCRHISTCTB"),
                       QStringLiteral("CODIGOHISTCTB = ?"), {h.asInteger()})
      .toString()
      .trimmed();
}

void TnKuxDMTabelaCtbRegra::AntesConfigurar(QObject* form) { TnDMClientDataSet::AntesConfigurar(form); }

void TnKuxDMTabelaCtbRegra::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  // The token list is handed over as a function bound to this object, so it must not be called
  // after the object is gone.
  kux::CriarBotaoMarcasComplemento(*this, form, QStringLiteral("COMPLEMENTOHIST"),
                                   [this] { return TokensComplemento(); });
}

// Makes the account, and in product 0 its company, required when the origin is Informar. It acts
// for the origin, the account or no field at all; a change to another column leaves the
// requirements alone.
void TnKuxDMTabelaCtbRegra::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (campo && campo->name().compare(QLatin1String("ORIGEMCONTACTB"), Qt::CaseInsensitive) != 0 &&
      campo->name().compare(QLatin1String("CONTACTB"), Qt::CaseInsensitive) != 0)
    return;
  if (!nClientDataSet.active()) return;
  const Field& origem = nClientDataSet["ORIGEMCONTACTB"];
  // A blank origin is tested apart, so it is not taken for Informar, whose code is 0.
  const bool informar = !origem.isNull() && origem.asInteger() == OrigemInformar;
  EdRequiredField(nClientDataSet["CONTACTB"], informar);
  EdRequiredField(nClientDataSet["CODIGOEMPRESA"], informar && FUsaContabilidade && Produto0());
}

// Completes the row on the call made for no particular field, after the base has done its own
// part.
void TnKuxDMTabelaCtbRegra::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo) return;
  // Blanks go before any check, and stay gone when a check refuses the row.
  Field& regra = nClientDataSet["REGRAVALOR"];
  // "VALOR * 0,5" is stored as "VALOR*0,5". Only the plain space is removed, not tabs or other
  // white space.
  if (!regra.isNull()) regra.setValue(regra.asString().remove(QLatin1Char(' ')));
  Field& hist = nClientDataSet["CODIGOHISTORICO"];
  // The history is a required column, so a blank one gets code 0.
  if (hist.isNull()) hist.setValue(0);
  Field& usuario = nClientDataSet["CODIGOUSUARIO"];
  Field& momento = nClientDataSet["DATAHORAALTERACAO"];
  // An import carries the stamps of its file.
  const bool edicao = nClientDataSet.state() == DataSetState::Edit && !Importacao();
  // A new row keeps a user or time it already has, and an edit by hand replaces both. An imported
  // row is filled only where its file left a blank.
  if (usuario.isNull() || edicao) usuario.setValue(nDataSetProvider.conexao().codigoUsuario());
  if (momento.isNull() || edicao) momento.setValue(Clock::current().now());
}

// Refuses a rule whose formula is empty or not valid, then one whose account is synthetic. The
// formula comes first, so a row with both problems reports the formula.
void TnKuxDMTabelaCtbRegra::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Field& regra = nClientDataSet["REGRAVALOR"];
  TnDMRegraBaseCalculo calculo;
  // Registers what the formula check works with, so it has to come before the formula is
  // validated.
  calculo.RegistrarKUX();
  if (regra.asString().isEmpty() || !calculo.ValidarFormulaKUX(regra.asString())) {
    const QString texto = QStringLiteral("Problema na fórmula para gerar o valor do lançamento!");
    // An import's report names the column and the value it refused.
    throw EnField(regra.name(), Importacao()
                                    ? QStringLiteral("%1 (%2) \"%3\": %4")
                                          .arg(regra.def().displayLabel(), regra.name(), regra.asString(), texto)
                                    : texto);
  }
  const Field& conta = nClientDataSet["CONTACTB"];
  // The chart is consulted only in product 0, and a rule without an account of its own has nothing
  // to check.
  if (!Produto0() || conta.isNull()) return;
  const Field& empresa = nClientDataSet["CODIGOEMPRESA"];
  QString condicao = QStringLiteral("CONTACTB = ?");
  QVariantList binds{conta.value()};
  // With a company the search is for that account in that company, otherwise by account alone.
  // Each condition added needs its value appended in the same order, since the placeholders are
  // filled by position.
  if (!empresa.isNull()) {
    condicao += QStringLiteral(" and CODIGOEMPRESA = ?");
    binds << empresa.value();
  }
  const QVariant tipo =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("PLANOESPEC"), QStringLiteral("TIPOCONTA"), condicao, binds);
  // Type 1 marks a synthetic account, which takes no postings. An account the chart does not have
  // gives a null type and passes this check.
  if (!tipo.isNull() && tipo.toInt() == 1)
    throw EnField(conta.name(), QStringLiteral("A conta contábil deve ser analítica, verifique!"));
}

TnKuxDCTabelaCtbRegra::TnKuxDCTabelaCtbRegra(QObject* parent) : TnDMLookup(parent), FProduto0(Produto0()) {}

const RegisterDef& TnKuxDCTabelaCtbRegra::Definicao() const {
  // Built once by a function called on the spot, because the link back to the register is set
  // after the shared builder returns.
  static const RegisterDef financeiro = [] {
    RegisterDef d = ::Definicao(OrigensConsultaFinanceiro, true, true);
    d.cadCons = QStringLiteral("TnKuxDMTabelaCtbRegra");
    return d;
  }();
  static const RegisterDef outros = [] {
    RegisterDef d = ::Definicao(OrigensTodas, false, true);
    d.cadCons = QStringLiteral("TnKuxDMTabelaCtbRegra");
    return d;
  }();
  return FProduto0 ? financeiro : outros;
}

namespace {
// Must stay above the two registrations: objects in one source file are initialised from top to
// bottom, and both read this set at start-up.
const ModuleSet Modulos{Modulo::nKux, Modulo::Zuli, Modulo::Lavo, Modulo::Wemo};
}

// Hidden from the menus and tied to the table's register, from which the rules are reached as a
// detail.
static const ClassRegistrar registroRegra(ClasseOculta("TnKuxDMTabelaCtbRegra", "DM", fabrica<TnKuxDMTabelaCtbRegra>,
                                                       {.caption = "Regras Contábeis", .modules = Modulos},
                                                       "TnKuxDMTabelaCtb"));
static const ClassRegistrar registroConsulta(ClasseOculta("TnKuxDCTabelaCtbRegra", "DC", fabrica<TnKuxDCTabelaCtbRegra>,
                                                          {.caption = "Regras Contábeis", .modules = Modulos},
                                                          "TnKuxDMTabelaCtb"));
