/*
 * Edits the system options through one table, Opcoes, that drives both directions.
 * ConfigurarParametros reads the listed columns and offers each as an integer parameter, and
 * Executar writes the parameters back to the same columns. A new option needs a row in Opcoes and
 * a column in OPCAOSISTEMA.
 */
#include "HiroDMOpcaoSistema.h"

#include <platform/db.h>
#include <platform/registry.h>

using namespace platform;

namespace {

// Alias = column; the finance processes read these by column name.
const struct {
  // Goes into the SQL text as it stands, so it must be a literal column name and not user input.
  const char* coluna;
  const char* legenda;
} Opcoes[] = {
    {"TIPOCONTROLECAIXA", "Tipo de Controle de Caixa"},
    {"VENCIMENTOIRRF", "Vencimento do IRRF Retido"},
    {"VENCIMENTOPISCOFINSCSLL", "Vencimento de PIS/COFINS/CSLL Retidos"},
    {"RETENCOESFIN", "Retenções no Financeiro (2: matriz e filiais somadas)"},
};

}  // namespace

void THiroDMOpcaoSistema::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  QStringList colunas;
  for (const auto& o : Opcoes) colunas << o.coluna;
  const QVariantList atuais = nDMSQLDataSet().PegarValorCampo("OPCAOSISTEMA", colunas.join(", "), "").toList();
  int posicao = 0;
  for (const auto& o : Opcoes) {
    // Values match options by position: RETENCOESFIN, the fourth, reads index 3. A short or empty
    // list gives a null QVariant, and null is offered as "1".
    const QVariant atual = posicao < atuais.size() ? atuais[posicao] : QVariant();
    params.AddParam({.alias = o.coluna,
                     .caption = o.legenda,
                     .kind = TnTipoParam::ntpInteiro,
                     .position = posicao,
                     .required = true,
                     .defaultValue = atual.isNull() ? QStringLiteral("1") : atual.toString()});
    ++posicao;
  }
}

void THiroDMOpcaoSistema::Executar() {
  TnDMPowerParam::Executar();
  QStringList partes;
  QVariantList binds;
  for (const auto& o : Opcoes) {
    partes << QStringLiteral("%1 = ?").arg(o.coluna);
    // Binds are added in the same loop as the placeholders, which keeps the two in the same order.
    binds << npqPowerParam.Param(o.coluna).GetAsInteger();
  }
  // There is no where clause because the table holds a single row.
  nDMSQLDataSet().executar(QStringLiteral("update OPCAOSISTEMA set %1").arg(partes.join(", ")), binds);
}

static const ClassRegistrar registro{{
    .name = "THiroDMOpcaoSistema",
    .kind = "DP",
    .create = fabrica<THiroDMOpcaoSistema>,
    .dono = "THiroDMEmpresa",
}};
