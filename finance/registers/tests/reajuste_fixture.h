#pragma once
// The demo database with the billing tables emptied, fixed services, prices
// and variable services written straight in their tables, and a process run
// as the desktop runs it, the confirmation answered.
#include <platform/decimal.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <utility>

#include "contratos_fixture.h"

namespace zuli::test {

inline platform::Decimal D(const char* texto) { return platform::Decimal::fromString(QString::fromLatin1(texto)); }

class Reajustes : public Contratos {
 protected:
  void SetUp() override {
    Contratos::SetUp();
    FConexao->ExecuteDirect("delete from SERVICOFIXOREAJUSTE");
  }

  void fixo(int escrit, int cliente, int servico, const QDate& inicio, const char* valor, int tempo = 12,
            const QVariant& ultimo = {}, const QVariant& moeda = {}, const QVariant& fim = {}) {
    FConexao->ExecuteDirect(
        "insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID,"
        " COMPETFINALVALID, COMPETULTIMOREAJUSTE, CODIGOMOEDA, VALORSERVICOFIXO, TEMPOREAJUSTE, CODIGOUSUARIO,"
        " DATAHORALCTO, ORIGEMDADO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, current_timestamp, 1)",
        {escrit, cliente, servico, inicio, fim, ultimo, moeda, D(valor).toVariant(), tempo});
  }

  // One row's columns as text ("" for null), decimals as stored.
  QStringList linha(const QString& sql, const QVariantList& binds = {}) {
    auto ds = FConexao->ExecuteQueryView(sql, binds);
    QStringList l;
    if (ds->isEmpty()) return l;
    for (int i = 0; i < ds->fieldCount(); ++i) {
      const QVariant v = ds->field(i).value();
      l << (v.isNull() ? QString() : v.typeId() == QMetaType::QDate ? v.toDate().toString("dd/MM/yyyy") : v.toString());
    }
    return l;
  }

  // Runs as the framework does: checks, then the work; the question answered with `resposta`.
  platform::RunResult rodar(platform::TnDMPowerParam& dp, const QList<std::pair<QString, QString>>& params,
                            const QString& resposta = QString()) {
    for (const auto& [alias, valor] : params) dp.Param(alias).SetAsString(valor);
    auto dialogos = std::make_unique<platform::ScriptedDialogs>();
    if (!resposta.isEmpty()) dialogos->expect("Deseja realmente", resposta);
    platform::DialogsGuard guarda(std::move(dialogos));
    return platform::ProcessRunner().run(dp);
  }

  // The tree's and list's lines without their kinds.
  static QStringList mensagens(platform::TnDMPowerParam& dp) {
    QStringList l;
    for (const QString& t : dp.TextoMensagens().split('\n', Qt::SkipEmptyParts)) {
      QString s = t.trimmed();
      if (s.startsWith('[')) s = s.mid(s.indexOf(']') + 2);
      l << s;
    }
    return l;
  }

  // A failure the database raises while the run writes: `condicao` on the new row of `tabela`.
  void falharEm(const char* tabela, const char* evento, const char* condicao) {
    FConexao->ExecuteDefinition("CREATE EXCEPTION EXREAJUSTE 'falha injetada'");
    FConexao->ExecuteDefinition(
        QStringLiteral("CREATE TRIGGER TRREAJUSTE FOR %1 BEFORE %2 AS BEGIN IF (%3) THEN "
                       "EXCEPTION EXREAJUSTE; END")
            .arg(QString::fromLatin1(tabela), QString::fromLatin1(evento), QString::fromLatin1(condicao)));
  }
  void TearDown() override {
    while (FConexao->InTransaction()) FConexao->RollBack();
    if (FConexao->ExecuteQueryView("select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TRREAJUSTE'")->recordCount()) {
      FConexao->ExecuteDefinition("DROP TRIGGER TRREAJUSTE");
      FConexao->ExecuteDefinition("DROP EXCEPTION EXREAJUSTE");
    }
    Contratos::TearDown();
  }
};

}  // namespace zuli::test
