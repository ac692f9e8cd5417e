/*
 * Declares the table that holds one outside id per office, and registers the class that edits it.
 * Tabela owns the description and Definicao returns the same object, so a caller with or without
 * an instance sees the same columns.
 */
#include "ZuliDMESCRITORIOAPITERCEIROS.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDMESCRITORIOAPITERCEIROS::TZuliDMESCRITORIOAPITERCEIROS(QObject* parent) : TnDMClientDataSet(parent) {}

// The office alone is the key, so an office cannot have a second id. Its column is required
// although it is not visible, so the value has to be set by some way other than the user typing
// it. ID is not marked required, and a row may therefore exist before the id is known.
const RegisterDef& TZuliDMESCRITORIOAPITERCEIROS::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "ESCRITORIOAPITERCEIROS",
      .chave = "CODIGOESCRIT",
      .campos =
          {
              {.name = "CODIGOESCRIT",
               .type = FieldType::Integer,
               .hint = "Informe o código do Escritório",
               .dictionary = "CODIGOESCRIT",
               .required = true,
               .visible = false,
               .link = LinkDef{.lookupClass = "DabuDCEscritorio",
                               .keyFields = "CODIGOESCRIT",
                               .resultField = "CODIGOESCRIT",
                               .opensRegister = true}},
              {.name = "ID", .type = FieldType::Integer, .label = "Id"},
          },
      .ordem = "T_T.CODIGOESCRIT",
      .cadCons = "TZuliDCESCRITORIOAPITERCEIROS",
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMESCRITORIOAPITERCEIROS::Definicao() const { return Tabela(); }

static const ClassRegistrar registro(ClasseOculta("TZuliDMESCRITORIOAPITERCEIROS", "DM",
                                                  fabrica<TZuliDMESCRITORIOAPITERCEIROS>,
                                                  {.category = ZuliPkMenu::Cadastros01,
                                                   .caption = "Ids de Escritório - API de Terceiros",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}},
                                                  "TZuliDMCFGNFSE"));
