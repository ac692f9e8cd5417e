/*
 * Declares the table that holds an id for each pair of client and office, and registers the class
 * that edits it. Tabela owns the description and Definicao passes it on, so the static and the
 * virtual route return the same object.
 */
#include "ZuliDMCLIENTEAPITERCEIROS.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDMCLIENTEAPITERCEIROS::TZuliDMCLIENTEAPITERCEIROS(QObject* parent) : TnDMClientDataSet(parent) {}

// The key pairs client and office, so one client can have a different ID in each office but not
// two in the same one. Both key columns are required and ID is not, so the description admits a
// row whose ID is still empty. The static lives until the program ends, which keeps the returned
// reference valid.
const RegisterDef& TZuliDMCLIENTEAPITERCEIROS::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CLIENTEAPITERCEIROS",
      .chave = "CODIGOCLIENTE;CODIGOESCRIT",
      .campos =
          {
              {.name = "CODIGOCLIENTE",
               .type = FieldType::Integer,
               .label = "Cliente",
               .hint = "Código do cliente",
               .required = true,
               .link = LinkDef{.lookupClass = "ZuliDCCliente",
                               .keyFields = "CODIGOCLIENTE",
                               .resultField = "CODIGOCLIENTE",
                               .opensRegister = true}},
              {.name = "ID", .type = FieldType::Integer, .label = "Id"},
              {.name = "CODIGOESCRIT",
               .type = FieldType::Integer,
               .hint = "Informe o código do Escritório",
               .dictionary = "CODIGOESCRIT",
               .required = true,
               .link = LinkDef{.lookupClass = "DabuDCEscritorio",
                               .keyFields = "CODIGOESCRIT",
                               .resultField = "CODIGOESCRIT",
                               .opensRegister = true}},
          },
      .ordem = "T_T.CODIGOCLIENTE, T_T.CODIGOESCRIT",
      .cadCons = "TZuliDCCLIENTEAPITERCEIROS",
  };
  // clang-format on
  return def;
}

// Lets the platform reach the description through an instance; other code can call Tabela without
// one.
const RegisterDef& TZuliDMCLIENTEAPITERCEIROS::Definicao() const { return Tabela(); }

static const ClassRegistrar registro(ClasseOculta("TZuliDMCLIENTEAPITERCEIROS", "DM",
                                                  fabrica<TZuliDMCLIENTEAPITERCEIROS>,
                                                  {.category = ZuliPkMenu::Cadastros01,
                                                   .caption = "Ids de Clientes - API de Terceiros",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}},
                                                  "TZuliDMCFGNFSE"));
