#pragma once
// The registers of the reconciliation rules: bank descriptions, the links
// (one rule each) and the two sides of a link, shown as detail pages of it.
#include <platform/lookup.h>
#include <platform/register.h>

class TnKuxDMKUXCBEXTRATO : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  using TnDMClientDataSet::TnDMClientDataSet;
  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;
  // F6: the process that takes new descriptions from a statement file.
  void BuscarDadosCadastraisExtrato(QObject* form);
};

class TnKuxDMKUXCBCOMPLEMENTO : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMKUXCBCOMPLEMENTO(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;
  // The history's description as the complement's editor shows it.
  QString TextoHistorico() const;
};

class TnKuxDMKUXCBCOMPLEMENTOCX : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  using TnDMClientDataSet::TnDMClientDataSet;
  const platform::RegisterDef& Definicao() const override;
  void ValidarDado() override;
};

class TnKuxDMKUXCBCOMPLEMENTOEX : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  using TnDMClientDataSet::TnDMClientDataSet;
  const platform::RegisterDef& Definicao() const override;
  void DepoisConfigurar(QObject* form) override;
};

// The lookups, each the register's declaration paired back to it.
class TnKuxDCKUXCBEXTRATO : public platform::TnDMLookup {
  Q_OBJECT
 public:
  using TnDMLookup::TnDMLookup;
  const platform::RegisterDef& Definicao() const override;
};
class TnKuxDCKUXCBCOMPLEMENTO : public platform::TnDMLookup {
  Q_OBJECT
 public:
  using TnDMLookup::TnDMLookup;
  const platform::RegisterDef& Definicao() const override;
};
class TnKuxDCKUXCBCOMPLEMENTOCX : public platform::TnDMLookup {
  Q_OBJECT
 public:
  using TnDMLookup::TnDMLookup;
  const platform::RegisterDef& Definicao() const override;
};
class TnKuxDCKUXCBCOMPLEMENTOEX : public platform::TnDMLookup {
  Q_OBJECT
 public:
  using TnDMLookup::TnDMLookup;
  const platform::RegisterDef& Definicao() const override;
};
