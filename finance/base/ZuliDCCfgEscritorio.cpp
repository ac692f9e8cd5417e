/*
 * Builds the office configuration lookup from a chosen subset of the register's own columns
 * instead of declaring them again. ColunasCfg filters the shared column table by the names in
 * ColunasConsulta, adjusts the copies, and Definicao stores the result once in its static
 * definition. A change to a column in the shared table therefore reaches this lookup at the next
 * build.
 */
#include "ZuliDCCfgEscritorio.h"
#include "ZuliPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

namespace {

// This list decides both which columns appear and their order. Names must match the shared table
// exactly, case included; a name with no match is skipped without any error, so check the spelling
// when adding one.
const char* const ColunasConsulta[] = {"CODIGOESCRIT",
                                       "NATUREZAOPERACAO",
                                       "REGIMEESPECIALTRIBUTACAO",
                                       "OPTANTESIMPLESNACIONAL",
                                       "INCENTIVADORCULTURAL",
                                       "NUMEROCADMOBCONTRIB",
                                       "NUMEROLOTE",
                                       "CONTABILIZA",
                                       "CODIGOHISTCTBCLIENTE",
                                       "COMPLHISTCTBCLIENTE",
                                       "CODIGOHISTCTBCLIENTERECEB",
                                       "COMPLHISTCTBCLIENTERECEB",
                                       "CODIGOHISTCTBFORN",
                                       "COMPLHISTCTBFORN",
                                       "CODIGOHISTCTBFORNRECEB",
                                       "COMPLHISTCTBFORNRECEB",
                                       "CODIGOCAIXAPLANORCTOMULTA",
                                       "CODIGOCAIXAPLANORCTOJURO",
                                       "CODIGOCAIXAPLANORCTODCTO",
                                       "CODIGOCAIXAPLANORCTOTARIFA",
                                       "ALIQISS",
                                       "CODIGOIMPOSTOISS",
                                       "VARIACAOIMPOSTOISS",
                                       "ALIQIRRF",
                                       "CODIGOIMPOSTOIRRF",
                                       "VARIACAOIMPOSTOIRRF",
                                       "CODIGOTABCTBFINIRRF",
                                       "ALIQINSS",
                                       "CODIGOIMPOSTOINSS",
                                       "VARIACAOIMPOSTOINSS",
                                       "CODIGOTABCTBFININSS",
                                       "VALORMINIMOINSS",
                                       "ALIQCSLL",
                                       "CODIGOIMPOSTOCSLL",
                                       "VARIACAOIMPOSTOCSLL",
                                       "CODIGOTABCTBFINCSLL",
                                       "ALIQPIS",
                                       "CODIGOIMPOSTOPIS",
                                       "VARIACAOIMPOSTOPIS",
                                       "CODIGOTABCTBFINPIS",
                                       "ALIQCOFINS",
                                       "CODIGOIMPOSTOCOFINS",
                                       "VARIACAOIMPOSTOCOFINS",
                                       "CODIGOTABCTBFINCOFINS",
                                       "CODIGOIMPOSTOPISCOFINSCSLL",
                                       "VARIACAOIMPOSTOPISCOFINSCSLL",
                                       "CODIGOTABCTBFINISSRETIDO",
                                       "LIMITEPISCONFINSCSLL",
                                       "VALORMINIMOIMPFEDERAL",
                                       "DETALHASERVICOSNF"};

// The register's column table is kept once, beside the register.
std::vector<ColumnDef> ColunasCfg() {
  // The included text is pasted between the braces, so it must remain a plain list of ColumnDef
  // initialisers separated by commas.
  const std::vector<ColumnDef> todas = {
#include "../config/ZuliCfgEscritorioColunas.inc"
  };
  // The outer loop runs over the wanted names, which is why the result follows ColunasConsulta and
  // not the order of the shared table. ALIQISS, for example, comes after
  // CODIGOCAIXAPLANORCTOTARIFA wherever the register places it.
  std::vector<ColumnDef> c;
  for (const char* nome : ColunasConsulta)
    for (const ColumnDef& d : todas)
      if (d.name == QLatin1String(nome)) {
        // The copy lets the lookup change a column while the source table stays const.
        ColumnDef x = d;
        // Group captions belong to the register's layout, and the columns are regrouped here, so
        // they are dropped.
        x.groupCaption.clear();
        // The office code alone gets its link replaced, so that it opens TDabuDCEmpresa and shows
        // the description; the other columns keep whatever link the shared table gave them.
        if (x.name == QLatin1String("CODIGOESCRIT"))
          x.link = LinkDef{.lookupClass = "TDabuDCEmpresa",
                           .keyFields = "CODIGOESCRIT",
                           .resultField = "CODIGOESCRIT",
                           .showDescription = true};
        c.push_back(x);
      }
  return c;
}

}  // namespace

// ColunasCfg runs only while the static is being initialised, on the first call; later calls
// return the stored definition without another pass over the names.
const RegisterDef& TZuliDCCfgEscritorio::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CFGESCRITORIO",
      .chave = "CODIGOESCRIT",
      .campos = ColunasCfg(),
      .ordem = "T_T.CODIGOESCRIT",
      .cadCons = "TZuliDMCfgEscritorio",
  };
  // clang-format on
  return def;
}

// The lookup is offered to the Zuli module alone, with controlaDireito off.
static const ClassRegistrar registro({
    .name = "TZuliDCCfgEscritorio",
    .kind = "DC",
    .create = fabrica<TZuliDCCfgEscritorio>,
    .menus = {{.category = ZuliPkPbMenu::Cadastros01_Consultas00,
               .caption = "Configuração Escritório",
               .index = 20,
               .controlaDireito = false,
               .modules = {Modulo::Zuli}}},
});
