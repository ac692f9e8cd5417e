/*
 * Derives a lookup of tax assessments from their register and adds the tax's description, which
 * the assessment table does not hold. The added column needs both an entry in the column list and
 * an expression in the select list.
 */
#include "ZuliDCImpostoControle.h"
#include "ZuliDMImpostoControle.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCImpostoControle::Definicao() const {
  // The tax's description names an assessment where a payment shows its key.
  static const RegisterDef def = [] {
    RegisterDef d =
        ConsultaDoCadastro(TZuliDMImpostoControle::Tabela(), "TZuliDMImpostoControle", {"OBSERVIMPOSTOCONTROLE"});
    QStringList s;
    // Columns outside the table are skipped, because a T_T. prefix on them would name a field that
    // does not exist.
    for (const ColumnDef& c : d.campos)
      if (c.inTable) s << QStringLiteral("T_T.") + c.name;
    // "first 1" keeps the subquery to a single row, as a scalar subquery must be; without a
    // matching tax the description is null.
    s << QStringLiteral(
        "(select first 1 I.DESCRIMPOSTO from IMPOSTO I where I.CODIGOIMPOSTO = T_T.CODIGOIMPOSTO and "
        "I.VARIACAOIMPOSTO = T_T.VARIACAOIMPOSTO) DESCRIMPOSTO");
    // Placed second, after the first column; this requires a list that is not empty.
    d.campos.insert(d.campos.begin() + 1, ColumnDef{.name = "DESCRIMPOSTO",
                                                    .type = FieldType::String,
                                                    .size = 100,
                                                    .label = "Descrição Imposto",
                                                    .inTable = false});
    d.selecao = s.join(QStringLiteral(", "));
    return d;
  }();
  return def;
}

static const ClassRegistrar registro(ClasseOculta("TZuliDCImpostoControle", "DC", fabrica<TZuliDCImpostoControle>,
                                                  {.category = ZuliPkMenu::Movimentos02_ControleImpostos01_Consultas00,
                                                   .caption = "Pagamentos Impostos",
                                                   .index = 10,
                                                   .modules = {Modulo::Zuli}}));
