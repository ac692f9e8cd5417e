/*
 * Derives the lookup over the transaction documents from the register's own table definition,
 * minus the file content, and registers the class under the consultations menu. The definition is
 * built once, on first use, and shared by every instance.
 */
#include "KuxDCKUXACERTODOC.h"
#include "../../accounts/KuxPkPbMenus.h"
#include "KuxDMKUXACERTODOC.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TnKuxDCKUXACERTODOC::Definicao() const {
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TnKuxDMKUXACERTODOC::Tabela(), "TnKuxDMKUXACERTODOC", {"FOTOGRANDE"});
    // The register's select list names FOTOGRANDE through a SUBSTRING, so it cannot serve here.
    d.selecao.clear();  // the columns it keeps, never the content
    return d;
  }();
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TnKuxDCKUXACERTODOC", "DC", fabrica<TnKuxDCKUXACERTODOC>,
                                                  {.category = KuxPkPbMenu::Cadastros01_Consultas00,
                                                   .caption = "Documentos Diversos",
                                                   .index = 0,
                                                   .controlaDireito = false,
                                                   .modules = {Modulo::Zuli, Modulo::nKux}}));
