#pragma once
// The service lines of an invoice, written by the billing run; only the
// observation is changed here.
#include <platform/lookup.h>
#include <platform/register.h>

class TZuliDMServicoNotaItem : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoNotaItem(QObject* parent = nullptr);

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarActionForm(const QList<platform::TnActBtnForm>& acoes, bool habilitado) override;
};

class TZuliDCServicoNotaItem : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoNotaItem(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
