/*
 * Fills two in-memory lists with the cash entries and statement lines of one reconciliation group,
 * for display. The constructor gives both datasets their columns and blocks deletion;
 * DeterminarExtrato then replaces their rows with values copied from the group handed in. The rows
 * are a snapshot, so a later change to the group shows only after another call. Nothing here
 * writes back to the group.
 */
#include "KuxDialogosConciliacao.h"

#include "KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/texts.h>
#include <platform/modules.h>
#include <platform/registry.h>

using namespace platform;
using kux::TKuxMensagens;

// ---- Agrupamento Extrato/Caixa --------------------------------------------

TnKuxDPConciliacaoBancariaAgrupamento::TnKuxDPConciliacaoBancariaAgrupamento(QObject* parent) : TnDMPowerParam(parent) {
  FNaoCriarTrans = true;
  CdsCaixa.setFieldDefs({
      {.name = "CodigoCaixa", .type = FieldType::Integer, .label = "Caixa"},
      {.name = "DataCaixa", .type = FieldType::Date, .label = "Data"},
      {.name = "TipoMovCaixa", .type = FieldType::SmallInt, .label = "Tipo"},
      {.name = "ValorCaixa", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor"},
      {.name = "HistoricoCaixa", .type = FieldType::String, .size = 100, .label = "Histórico"},
  });
  CdsCaixa.createDataSet();
  CdsExtrato.setFieldDefs({
      {.name = "CodigExtrato", .type = FieldType::Integer, .visible = false},
      {.name = "DataExtrato", .type = FieldType::Date, .label = "Data"},
      {.name = "ValorExtrato", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor"},
      {.name = "TipoMovCaixa", .type = FieldType::SmallInt, .label = "Tipo"},
      {.name = "HistoricoExtrato", .type = FieldType::String, .size = 100, .label = "Histórico"},
  });
  CdsExtrato.createDataSet();
  // Statement rows are ordered by this hidden code and not by their place in the group: codes 7
  // and 3 are listed as 3, 7. Cash rows get no index here.
  CdsExtrato.setIndexFieldNames(QStringLiteral("CodigExtrato"));
  // Read only: a delete is dropped without a word.
  CdsCaixa.events.BeforeDelete.connect([](Dataset&) { throw EAbort(); });
  CdsExtrato.events.BeforeDelete.connect([](Dataset&) { throw EAbort(); });
}

void TnKuxDPConciliacaoBancariaAgrupamento::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit", .kind = TnTipoParam::ntpTexto, .visible = false});
}

// Both lists are emptied before the null test, so a null group leaves them empty instead of
// showing the rows of the group loaded before.
void TnKuxDPConciliacaoBancariaAgrupamento::DeterminarExtrato(const kux::GrupoPtr& grupo) {
  CdsCaixa.emptyDataSet();
  CdsExtrato.emptyDataSet();
  if (!grupo) return;
  for (const kux::CaixaPtr& c : grupo->Caixas) {
    CdsCaixa.append();
    CdsCaixa["CodigoCaixa"].setValue(c->CodigoCaixa);
    // An invalid date is not written, which leaves the column unset for that row.
    if (c->DataCaixa.isValid()) CdsCaixa["DataCaixa"].setValue(c->DataCaixa);
    CdsCaixa["TipoMovCaixa"].setValue(c->TipoMovCaixa);
    CdsCaixa["ValorCaixa"].setValue(c->ValorCaixa.toVariant());
    // The column holds 100 characters while the joined history and complement can be longer; a
    // text of 130 keeps its first 100.
    CdsCaixa["HistoricoCaixa"].setValue(kux::MontarHistoricoCaixa(c->Historico, c->Complemento).left(100));
    CdsCaixa.post();
  }
  for (const kux::ExtratoPtr& e : grupo->Extratos) {
    CdsExtrato.append();
    CdsExtrato["CodigExtrato"].setValue(e->CodigoExtrato);
    if (e->DataExtrato.isValid()) CdsExtrato["DataExtrato"].setValue(e->DataExtrato);
    CdsExtrato["ValorExtrato"].setValue(e->ValorExtrato.toVariant());
    CdsExtrato["TipoMovCaixa"].setValue(e->TipoMovCaixa);
    CdsExtrato["HistoricoExtrato"].setValue(e->HistoricoExtrato);
    CdsExtrato.post();
  }
  // Appending leaves each cursor on the last row added, so both go back to the top.
  CdsCaixa.first();
  CdsExtrato.first();
}

// The static object registers the class during program start-up, with the reconciliation page as
// its owner.
static const ClassRegistrar registro{{
    .name = "TnKuxDPConciliacaoBancariaAgrupamento",
    .kind = "DP",
    .create = fabrica<TnKuxDPConciliacaoBancariaAgrupamento>,
    .menus = {{.caption = "Agrupamento Extrato/Caixa",
               .index = 3,
               .separador = true,
               .verificaSelecao = "CodigoEscrit",
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
    .dono = "TnKuxDPConciliacaoBancaria",
}};
