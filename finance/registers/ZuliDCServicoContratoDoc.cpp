/*
 * Derives the documents' lookup from the description of their register, minus two columns, and
 * registers the class.
 */
#include "ZuliDCServicoContratoDoc.h"
#include "ZuliDMServicoContratoDoc.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCServicoContratoDoc::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    // d is this lookup's own copy, so clearing its select list leaves the register's table
    // untouched. A list carried over from the register could still name FOTOGRANDE and COMENTARIO,
    // which are left out here.
    RegisterDef d = ConsultaDoCadastro(TZuliDMServicoContratoDoc::Tabela(), "TZuliDMServicoContratoDoc", {"FOTOGRANDE", "COMENTARIO"});
    d.selecao.clear();  // the columns it keeps
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDCServicoContratoDoc", "DC", fabrica<TZuliDCServicoContratoDoc>,
                                                  {.category = ZuliPkMenu::Cadastros01_Clientes20_Consultas,
                                                   .caption = "Documentos Diversos",
                                                   .index = 5,
                                                   .imageIndex = 0,
                                                   .modules = {Modulo::Zuli}}));
