/*
 * Describes the cost centre lookup as data and registers its class by name. The query joins
 * classification, type mark and description into DESCRCENTROCUSTO, up to 50 + 5 + 100 = 155
 * characters, the size declared for that field. CLASSIFCENTROCUSTO is also selected alone, as a
 * hidden column. Once the dataset is open, the type column gets its display text.
 */
#include "KuxDCKuxCentroCusto.h"
#include "KuxPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// clang-format off
static const RegisterDef definicao{
    .tabela = "KUXCENTROCUSTO",
    .chave = "CODIGOCENTROCUSTO",
    .campos = {{.name = "CODIGOCENTROCUSTO", .type = FieldType::LargeInt, .dictionary = "KUXCODIGOCENTROCUSTO",
                .required = true},
               {.name = "TIPOCENTROCUSTO", .type = FieldType::SmallInt, .label = "S/A", .required = true},
               {.name = "DESCRCENTROCUSTO", .size = 155, .label = "Classificação / Descrição"},
               {.name = "CLASSIFCENTROCUSTO", .size = 50, .label = "Classificação", .visible = false}},
    .selecao = "T_T.CODIGOCENTROCUSTO, T_T.TIPOCENTROCUSTO, CAST((T_T.CLASSIFCENTROCUSTO || '  ' || case "
               "T_T.TIPOCENTROCUSTO WHEN 1 then ' ' WHEN 2 then '.' end || '  ' || T_T.DESCRCENTROCUSTO) AS "
               "VARCHAR(200)) DESCRCENTROCUSTO, T_T.CLASSIFCENTROCUSTO",
    .ordem = "T_T.CODIGOCENTROCUSTO",
    .cadCons = "TnKuxDMKUXCENTROCUSTO",
};
// clang-format on

const RegisterDef& TnKuxDCKUXCENTROCUSTO::Definicao() const { return definicao; }

// Type 1 shows as S and any other value as blank; the stored number does not change.
void TnKuxDCKUXCENTROCUSTO::nClientDataSetAfterOpen() {
  Field& tipo = nClientDataSet.field(QStringLiteral("TIPOCENTROCUSTO"));
  // A handler already on the field is kept, so reopening the dataset does not replace it.
  if (!tipo.onGetText)
    tipo.onGetText = [](const Field& f) { return f.asInteger() == 1 ? QStringLiteral("S") : QString(); };
  TnDMLookup::nClientDataSetAfterOpen();
}

// Runs during static initialisation, so the class is registered without an explicit call.
static const ClassRegistrar registro(ClasseOculta("TnKuxDCKUXCENTROCUSTO", "DC", fabrica<TnKuxDCKUXCENTROCUSTO>,
                                                  {.category = KuxPkPbMenu::Cadastros01_Contas40_CentroDeCusto,
                                                   .caption = "Centro de Custos",
                                                   .index = 15,
                                                   .separador = true,
                                                   .modules = {Modulo::Zuli, Modulo::nKux, Modulo::Buro, Modulo::Wemo,
                                                               Modulo::Lavo}}));
