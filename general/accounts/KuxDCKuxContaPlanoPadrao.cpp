/*
 * Lists the accounts whose CODIGOESCRITORIO is null, ordered by classification. The query folds
 * classification, marker and description into DESCRCONTA, so an analytic account 1.01 named Caixa
 * arrives as "1.01  .  Caixa" and a synthetic one has a blank where the point stands. A TIPOCONTA
 * other than 1 or 2 makes the case expression null, and the concatenated text with it. Once the
 * data set is open, the type column gets its own display text.
 */
#include "KuxDCKuxContaPlanoPadrao.h"
#include "KuxPkPbMenus.h"

#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;

// clang-format off
static const RegisterDef definicao{
    .tabela = "KUXCONTA",
    .chave = "CODIGOCONTA",
    .campos = {{.name = "CODIGOCONTA", .type = FieldType::Integer, .dictionary = "CODIGOCONTA", .required = true},
               {.name = "TIPOCONTA", .type = FieldType::SmallInt, .label = "S/A", .required = true},
               {.name = "DESCRCONTA", .size = 165, .label = "Classificação / Descrição"},
               {.name = "MODALIDADECONTA", .type = FieldType::SmallInt, .label = "Modalidade", .required = true},
               {.name = "CLASSIFCONTA", .size = 60, .label = "Classificação", .required = true, .visible = false},
               {.name = "CODIGOMOEDA", .type = FieldType::SmallInt, .label = "Moeda"},
               {.name = "CODIGOPESSOACONTA", .type = FieldType::Integer, .label = "Titular"},
               {.name = "CODIGOCONTABANC", .type = FieldType::Integer, .label = "Conta Bancária"}},
    .selecao = "T_T.CODIGOCONTA, T_T.TIPOCONTA, (T_T.CLASSIFCONTA || '  ' || case T_T.TIPOCONTA WHEN 1 then ' ' "
               "WHEN 2 then '.' end || '  ' || T_T.DESCRCONTA) DESCRCONTA, T_T.MODALIDADECONTA, T_T.CLASSIFCONTA, "
               "T_T.CODIGOMOEDA, T_T.CODIGOPESSOACONTA, T_T.CODIGOCONTABANC",
    .condicao = "T_T.CODIGOESCRITORIO IS NULL",
    .ordem = "T_T.CLASSIFCONTA, T_T.CODIGOCONTA",
};
// clang-format on

const RegisterDef& TnKuxDCKuxContaPlanoPadrao::Definicao() const { return definicao; }

void TnKuxDCKuxContaPlanoPadrao::nClientDataSetAfterOpen() {
  Field& tipo = nClientDataSet.field(QStringLiteral("TIPOCONTA"));
  // A handler that is already set stays, so reopening the data set does not replace it. The
  // handler changes the displayed text and not the value: type 1 shows "S", type 2 shows nothing.
  if (!tipo.onGetText)
    tipo.onGetText = [](const Field& f) { return f.asInteger() == 1 ? QStringLiteral("S") : QString(); };
  TnDMLookup::nClientDataSetAfterOpen();
}

static const ClassRegistrar registro(
    ClasseOculta("TnKuxDCKuxContaPlanoPadrao", "DC", fabrica<TnKuxDCKuxContaPlanoPadrao>,
                 {.category = KuxPkPbMenu::Consultas,
                  .caption = "Plano de Contas Padrão",
                  .index = 0,
                  .modules = {Modulo::Dabu, Modulo::nKux, Modulo::Buro, Modulo::Wemo, Modulo::Lavo}},
                 "TnKuxDMKUXCONTA"));
