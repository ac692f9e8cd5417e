/*
 * Registers the accounting tables: their dictionary entries, their register and lookup definitions
 * and their menu entries. Dictionary and class registrations run while the program starts, before
 * any data module exists. The lookup derives its definition from the register's, so a column
 * changed there reaches both. A new table is stamped with the running module's code, and its rules
 * hang on it as a detail through CODIGOTABELACTB.
 */
#include "KuxDMTabelaCtb.h"
#include "KuxPkPbMenus.h"

#include <platform/dictionary.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

namespace {

// The constant exists for its initialiser, which adds the entries once at start-up.
const bool dicionario = [] {
  DataDictionary& d = DataDictionary::current();
  // Codes begin at 1, which leaves 0 free to mean no table where the accounts are configured.
  d.add({.name = "CODIGOTABELACTB",
         .label = "Tabela Contábil",
         .type = FieldType::Integer,
         .rangeMin = 1,
         .rangeMax = 999999999,
         .rangeMessage = "Código da tabela contábil inválido!"});
  // The numbers are what the type column holds, and the type parameter of the configuration
  // process repeats this list, so the two must stay equal.
  d.add({.name = "TIPOCONTACTB",
         .label = "Tipo",
         .type = FieldType::SmallInt,
         .pickList = "Conta a Receber=0;Conta a Pagar=1;Recebimento=2;Pagamento=3;Movimentação=4",
         .control = ControlKind::Combo});
  // The rules' NATUREZAREGRA column takes its label and list from this entry by name.
  d.add({.name = "NATURCUSTO",
         .label = "Natureza",
         .type = FieldType::SmallInt,
         .pickList = "Débito=1;Crédito=-1",
         .control = ControlKind::Combo});
  return true;
}();

}  // namespace

int kux::CodigoModuloAtual() {
  // The finance program and the general financial module's program keep the
  // same tables: both are the general financial module here.
  const int modulo = Session::current().PegarModuloAtual();
  // Zuli is turned into nKux before the one is added, so a table made in either program carries
  // the same code.
  return (modulo == Modulo::Zuli ? Modulo::nKux : modulo) + 1;
}

TnKuxDMTabelaCtb::TnKuxDMTabelaCtb(QObject* parent) : TnDMClientDataSet(parent) {
  // The detail class is named by text, which must match the name the rules are registered under.
  AddInfoDetalhe(QStringLiteral("TnKuxDMTabelaCtbRegra"), QStringLiteral("CODIGOTABELACTB"),
                 QStringLiteral("Regras Contábeis"));
}

const RegisterDef& TnKuxDMTabelaCtb::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "TABELACTB",
      .chave = "CODIGOTABELACTB",
      .campos = {
          {.name = "CODIGOTABELACTB", .type = FieldType::Integer, .label = "Código", .required = true,
           .autoIncrement = true},
          {.name = "DESCRTABELACTB", .type = FieldType::String, .size = 50, .label = "Descrição",
           .hint = "Informe a descrição da tabela contábil", .required = true},
          {.name = "CODIGOMODULO", .type = FieldType::SmallInt, .label = "Módulo", .visible = false},
      },
      .ordem = "T_T.CODIGOTABELACTB",
      .cadCons = "TnKuxDCTabelaCtb",
  };
  // clang-format on
  return def;
}

void TnKuxDMTabelaCtb::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  // The module is filled only on the call made for no particular field.
  if (campo) return;
  Field& modulo = nClientDataSet["CODIGOMODULO"];
  // Only a blank module is filled, so editing a table from another module leaves its owner as it
  // was.
  if (modulo.isNull()) modulo.setValue(kux::CodigoModuloAtual());
}

void TnKuxDMTabelaCtb::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  // Set after the base has configured the form, so nothing the base does there can override it.
  SetAutoInsert(false);
}

const RegisterDef& TnKuxDCTabelaCtb::Definicao() const {
  static const RegisterDef def = ConsultaDoCadastro(TnKuxDMTabelaCtb::Tabela(), QStringLiteral("TnKuxDMTabelaCtb"));
  return def;
}

// Zuli shows the register under a category of its own, so each module meets just one of the two
// entries.
static const ClassRegistrar registroTabela({
    .name = "TnKuxDMTabelaCtb",
    .kind = "DM",
    .create = fabrica<TnKuxDMTabelaCtb>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_TabelasContabeis50,
               .caption = "Tabela Contábil",
               .index = 5,
               .imageIndex = 0,
               .separador = true,
               .modules = {Modulo::nKux, Modulo::Lavo, Modulo::Wemo}},
              {.category = KuxPkPbMenu::Cadastros01_Contabilizacao70_Pagar10,
               .caption = "Tabelas Contábeis",
               .index = 5,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
});

static const ClassRegistrar registroConsulta(ClasseOculta("TnKuxDCTabelaCtb", "DC", fabrica<TnKuxDCTabelaCtb>,
                                                          {.category = KuxPkPbMenu::Consultas,
                                                           .caption = "Tabela Contábil",
                                                           .modules = {Modulo::nKux, Modulo::Zuli, Modulo::Lavo,
                                                                       Modulo::Wemo}},
                                                          "TnKuxDMTabelaCtb"));
