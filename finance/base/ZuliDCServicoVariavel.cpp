/*
 * Defines and registers three lookups: variable services, modules and products. The service lookup
 * returns a fixed definition and then, each time its data opens, shows or hides the money columns
 * by the user's right. The module lookup picks one of three definitions by the session's current
 * module, all built by Modulos. The product lookup is a plain fixed definition.
 */
#include "ZuliDCServicoVariavel.h"
#include "ZuliPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

namespace {

// Builds one variant of the module definition; table, key and order are the same in all, and the
// flags only decide on the two optional columns.
RegisterDef Modulos(bool comProduto, bool comServico) {
  RegisterDef d{
      .tabela = "PERMODULO",
      .chave = "CODIGOMODULO",
      .ordem = "T_T.NOMEMODULO",
      .cadCons = "TQopaDMModulo",
  };
  // The columns are pushed one by one because their order counts and two of them are conditional.
  // With both flags set the order is code, product, name, nickname, service.
  d.campos.push_back({.name = "CODIGOMODULO",
                      .type = FieldType::SmallInt,
                      .label = "Código",
                      .required = true,
                      .rangeMin = 1,
                      .rangeMax = 9999,
                      .rangeMessage = "Código inválido!",
                      .autoIncrement = true});
  if (comProduto)
    d.campos.push_back({.name = "CODIGOPRODUTO", .type = FieldType::SmallInt, .label = "Produto", .required = true});
  d.campos.push_back({.name = "NOMEMODULO", .type = FieldType::String, .size = 40, .label = "Nome", .required = true});
  d.campos.push_back(
      {.name = "APELIDOMODULO", .type = FieldType::String, .size = 20, .label = "Apelido Módulo", .required = true});
  // The link names TZuliDCServicoEscrit by its registered name, and the key field must exist in
  // that lookup's definition.
  if (comServico)
    d.campos.push_back({.name = "CODIGOSERVICOESCRIT",
                        .type = FieldType::SmallInt,
                        .label = "Serviço",
                        .link = LinkDef{.lookupClass = "TZuliDCServicoEscrit",
                                        .keyFields = "CODIGOSERVICOESCRIT",
                                        .resultField = "CODIGOSERVICOESCRIT"}});
  return d;
}

}  // namespace

// Five columns form the key, so SEQSERVVAR tells apart several entries of one service for the same
// office, client and date. The client link passes office and client together but takes back only
// the client code. The names in verificaSelecao are repeated in the menu entry below and should be
// changed in both places.
const RegisterDef& TZuliDCServicoVariavel::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOVARIAVEL",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;DATASERVVAR;SEQSERVVAR",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::Integer, .label = "Escritório"},
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente",
               .link = LinkDef{.lookupClass = "TZuliDCServicoContrato", .keyFields = "CODIGOESCRIT;CODIGOCLIENTE",
                               .resultField = "CODIGOCLIENTE", .showDescription = true}},
              {.name = "CODIGOSERVICOESCRIT", .type = FieldType::SmallInt, .label = "Serviço"},
              {.name = "DATASERVVAR", .type = FieldType::Date, .label = "Data"},
              {.name = "SEQSERVVAR", .type = FieldType::SmallInt, .label = "Sequência"},
              {.name = "SERIENS", .type = FieldType::String, .size = 4, .label = "Série Nota"},
              {.name = "NUMERONS", .type = FieldType::Integer, .label = "Número Nota"},
              {.name = "QTDADESERVVAR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Quantidade"},
              {.name = "VALORUNITSERVVAR", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Valor Unitário", .displayFormat = "#,##0.00"},
              {.name = "VALORTOTALSERVVAR", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Valor Total", .displayFormat = "#,##0.00"},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.DATASERVVAR, T_T.SEQSERVVAR",
      .verificaSelecao = "DATASERVVAR_MAIORIGUAL;DATASERVVAR_MENORIGUAL",
      .cadCons = "TZuliDMServicoVariavel",
  };
  // clang-format on
  return def;
}

void TZuliDCServicoVariavel::nClientDataSetAfterOpen() {
  // The base step runs first, so the visibility set below is applied after it.
  TnDMLookup::nClientDataSetAfterOpen();
  // Only the exact answer '8' shows the values; any other answer hides them.
  const bool ve = Session::current().PegarDireito(QStringLiteral("dirValorServVariavel")) == QLatin1Char('8');
  // Both calls run on each opening with true or false, so a changed right takes effect the next
  // time the data opens. The columns are hidden, not taken out of the definition.
  EdVisibleField(nClientDataSet["VALORUNITSERVVAR"], ve);
  EdVisibleField(nClientDataSet["VALORTOTALSERVVAR"], ve);
}

// All three variants are built on the first call, though only one is returned. Being static, they
// outlive the caller, and a reference obtained under one module stays valid after a switch to
// another.
const RegisterDef& TQopaDCModulo::Definicao() const {
  // clang-format off
  static const RegisterDef gexo = Modulos(true, false);
  // clang-format on
  // clang-format off
  static const RegisterDef zuliHiro = Modulos(false, true);
  // clang-format on
  // clang-format off
  static const RegisterDef outros = Modulos(true, true);
  // clang-format on
  const int modulo = Session::current().PegarModuloAtual();
  // The module is asked for on each call, so the answer can change during a session. Gexo gets the
  // product column and no service link.
  if (modulo == Modulo::Gexo) return gexo;
  // Zuli and Hiro get the service link and no product column; other modules fall through to the
  // variant with both.
  if (modulo == Modulo::Zuli || modulo == Modulo::Hiro) return zuliHiro;
  return outros;
}

// This definition does not vary by module, so one static is enough.
const RegisterDef& TQopaDCPerProduto::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "PERPRODUTO",
      .chave = "CODIGOPRODUTO",
      .campos = {{.name = "CODIGOPRODUTO", .type = FieldType::SmallInt, .label = "Código Produto", .required = true},
                 {.name = "NOMEPRODUTO", .type = FieldType::String, .size = 40, .label = "Descrição Produto",
                  .required = true}},
      .ordem = "T_T.CODIGOPRODUTO",
      .cadCons = "TQopaDMPerProduto",
  };
  // clang-format on
  return def;
}

// The three registrars share this file's scope and so need different variable names.
static const ClassRegistrar registroServico({
    .name = "TZuliDCServicoVariavel",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoVariavel>,
    .menus = {{.category = ZuliPkPbMenu::Movimentos02_Faturamento03_Consultas00,
               .caption = "Serviços Variáveis",
               .index = 12,
               .verificaSelecao = "DATASERVVAR_MAIORIGUAL;DATASERVVAR_MENORIGUAL",
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

// Hiro and Gexo get the lookup without a category and with controlaDireito off, while Zuli has a
// place in the personalisation category.
static const ClassRegistrar registroModulo({
    .name = "TQopaDCModulo",
    .kind = "DC",
    .create = fabrica<TQopaDCModulo>,
    .menus =
        {{.category = ZuliPkPbMenu::Cadastros01_Consultas00_Personalizacao6,
          .caption = "Módulos",
          .index = 30,
          .criarMenu = false,
          .modules = {Modulo::Zuli}},
         {.caption = "Módulos", .criarMenu = false, .controlaDireito = false, .modules = {Modulo::Hiro, Modulo::Gexo}}},
});

// The dono value is the same class name that the variable service lookup gives as its cadCons, so
// the two must be renamed together.
static const ClassRegistrar registroProduto({
    .name = "TQopaDCPerProduto",
    .kind = "DC",
    .create = fabrica<TQopaDCPerProduto>,
    .menus = {{.category = ZuliPkPbMenu::New50,
               .caption = "Produtos Tarvelo",
               .index = 48,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}},
              {.caption = "Produtos Tarvelo",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Hiro, Modulo::Gexo}}},
    .dono = "TZuliDMServicoVariavel",
});
