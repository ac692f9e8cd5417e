/*
 * Defines two lookups over service invoices and registers both under their class names. The
 * invoice lookup derives its definition from the invoice register's own table, so types and labels
 * are kept in one place, while the series lookup spells its columns out. Both definitions are
 * local statics, built at the first call and then shared by later ones.
 */
#include "ZuliDCServicoNota.h"
#include "ZuliDMServicoNota.h"
#include "ZuliPkMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

const RegisterDef& TZuliDCServicoNota::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    const char* const colunas[] = {"CODIGOESCRIT", "SERIENS", "NUMERONS", "CODIGOCLIENTE", "DATAEMISSAONS",
                                   "VISTAPRAZO", "VALORBRUTO", "VALORSERVICO", "VALORBONIF", "VALORLIQUIDO",
                                   "PERIODONOTA"};
    RegisterDef d = TZuliDMServicoNota::Tabela();
    std::vector<ColumnDef> c;
    // The outer loop runs over the names, so the columns follow this list and not the register's
    // order. A name the register does not have is left out without an error.
    for (const char* nome : colunas)
      for (const ColumnDef& x : d.campos)
        if (x.name == QLatin1String(nome)) c.push_back(x);
    d.campos = c;
    d.selecao.clear();
    d.cadCons = QStringLiteral("TZuliDMServicoNota");
    return d;
  }();
  // clang-format on
  return def;
}

// The distinct selection folds invoices into one row per office and series: ten invoices of office
// 1 in one series give a single row.
const RegisterDef& TZuliDCServicoNotaSerie::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICONOTA",
      .chave = "CODIGOESCRIT;SERIENS",
      .campos = {{.name = "CODIGOESCRIT", .type = FieldType::SmallInt, .dictionary = "CODIGOESCRIT"},
                 {.name = "SERIENS", .type = FieldType::String, .size = 4, .label = "Série"}},
      .selecao = "distinct T_T.CODIGOESCRIT, T_T.SERIENS",
      .ordem = "T_T.CODIGOESCRIT, T_T.SERIENS",
      .cadCons = "TZuliDMServicoNota",
  };
  // clang-format on
  return def;
}

static const ClassRegistrar registroNota({
    .name = "TZuliDCServicoNota",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoNota>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02_Consultas00,
               .caption = "Nota Fiscal",
               .index = 14,
               .verificaSelecao = "DataEmissaoNS_MAIORIGUAL;DataEmissaoNS_MENORIGUAL",
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

static const ClassRegistrar registroSerie({
    .name = "TZuliDCServicoNotaSerie",
    .kind = "DC",
    .create = fabrica<TZuliDCServicoNotaSerie>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02_Consultas00,
               .caption = "Nota Serviço",
               .index = 15,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
