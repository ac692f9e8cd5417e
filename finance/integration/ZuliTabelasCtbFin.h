#pragma once
// The office's finance accounting tables (account, history and its
// complement for each amount a document posts) and their links: services,
// expense and revenue plans, cash accounts. Each with its lookup.
#include <platform/lookup.h>
#include <platform/register.h>

class TZuliDMTabelaCtbFin : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMTabelaCtbFin(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void ValidarDado() override;
  void DepoisConfigurar(QObject* form) override;

  // The macros of the history complement, as the popup offers them.
  static const QStringList& Macros();
  // Appends the macro's token to the complement (F6 "Macros").
  void InserirMacro(const QString& macro);
  void EscolherMacro();
  // The chosen history's description, shown beside the complement.
  QString DescricaoHistorico();

 protected:
  void nClientDataSetAfterInsert() override;
};

class TZuliDCTabelaCtbFin : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCTabelaCtbFin(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

class TZuliDMServicoEscritCtb : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoEscritCtb(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void ValidarDado() override;

 protected:
  void nClientDataSetAfterInsert() override;
};

class TZuliDCServicoEscritCtb : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoEscritCtb(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

class TZuliDMTabelaCtbFinCaixaPlano : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMTabelaCtbFinCaixaPlano(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void ValidarDado() override;

 protected:
  void nClientDataSetAfterInsert() override;
};

class TZuliDCTabelaCtbFinCaixaPlano : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCTabelaCtbFinCaixaPlano(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};

class TZuliDMTabelaCtbFinCaixaConta : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMTabelaCtbFinCaixaConta(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }

 protected:
  void nClientDataSetAfterInsert() override;
};

class TZuliDCTabelaCtbFinCaixaConta : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCTabelaCtbFinCaixaConta(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
