#pragma once
// The NFS-e complement of an invoice: place of service, RPS data, substituted
// RPS, intermediary, civil construction and what the municipality answered.
#include <platform/lookup.h>
#include <platform/register.h>

class TZuliDMSERVICONOTACOMPLEM : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMSERVICONOTACOMPLEM(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;

  // The layout the NFS-e fields follow: 0, or for system 21 1 before and 2
  // from 23/02/2015 on, by the invoice's issue date.
  int PegarVersaoLayoutNFSe() const;

 private:
  void CopiarDaConfiguracao();
  void ConfigurarRPSSubstituido();
  void HabilitarPor(const char* chave, std::initializer_list<const char*> campos);
};

class TZuliDCSERVICONOTACOMPLEM : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCSERVICONOTACOMPLEM(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;
};
