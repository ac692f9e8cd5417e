#pragma once
// The accounting tables (TABELACTB): named sets of posting rules, each owned
// by the module that made it, with their rules as a detail.
#include <platform/lookup.h>
#include <platform/register.h>

class TnKuxDMTabelaCtb : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMTabelaCtb(QObject* parent = nullptr);
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void DepoisConfigurar(QObject* form) override;

 protected:
  void ConfigurarAutoValor(platform::Field* campo) override;
};

class TnKuxDCTabelaCtb : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TnKuxDCTabelaCtb(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

namespace kux {
// The module code a table of the running module carries: its ordinal plus one.
int CodigoModuloAtual();
}  // namespace kux
