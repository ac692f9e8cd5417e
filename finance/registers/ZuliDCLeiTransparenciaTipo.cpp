/*
 * Derives a lookup from the transparency-law register and adds a computed kind, so a caller can
 * tell templates from plain text without parsing them.
 */
#include "ZuliDCLeiTransparenciaTipo.h"
#include "ZuliDMLeiTransparencia.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

TZuliDCLeiTransparenciaTipo::TZuliDCLeiTransparenciaTipo(QObject* parent) : TnDMLookup(parent) {}

// The texts with the kind of each: 0 a template with tags, 1 plain text.
const RegisterDef& TZuliDCLeiTransparenciaTipo::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMLeiTransparencia::Tabela(), "TZuliDMLeiTransparencia");
    // Hidden and marked as outside the table, since the value exists only in the query.
    d.campos.push_back(
        {.name = "TIPO", .type = FieldType::Integer, .label = "Tipo", .required = true, .visible = false, .inTable = false});
    // One bracket of either sort is enough: "Total [VALOR]" gives 0, "Total" gives 1, and a null
    // text also falls to 1. The columns are listed by hand, so one added to the register must be
    // added here to be read.
    d.selecao =
        "T_T.CODIGOLEITRANSP, T_T.DESCRLEITRANSP, case when T_T.DESCRLEITRANSP like '%[%' or "
        "T_T.DESCRLEITRANSP like '%]%' then 0 else 1 end TIPO";
    return d;
  }();
  // clang-format on
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDCLeiTransparenciaTipo", "DC",
                                                  fabrica<TZuliDCLeiTransparenciaTipo>,
                                                  {.category = ZuliPkMenu::Cadastros02_Servicos55_Consultas00,
                                                   .caption = "Lei Transparência",
                                                   .index = 0,
                                                   .modules = {Modulo::Zuli}}));
