#pragma once
// An account's accounting table per kind of use (KUXCONTATABELACTB), a
// detail of the chart: only an analytic account takes tables.
#include <platform/lookup.h>
#include <platform/register.h>

class TnKuxDMKuxContaTabelaCtb : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKuxContaTabelaCtb(QObject* parent = nullptr);
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

 protected:
  // An imported row of a synthetic account gives its table to the analytic
  // accounts below it, as the per-account grid does.
  void nDataSetProviderBeforeUpdateRecord(const platform::Delta& delta, bool& applied) override;

 private:
  bool Sintetica(const QVariant& conta) const;
};

class TnKuxDCKuxContaTabelaCtb : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TnKuxDCKuxContaTabelaCtb(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

namespace kux {
// Refuses a table that is not there or belongs to another module.
void ChecarTabelaDoModulo(const QVariant& tabela, const QString& campo);
}  // namespace kux
