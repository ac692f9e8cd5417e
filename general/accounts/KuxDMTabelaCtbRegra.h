#pragma once
// The posting rules of an accounting table (TABELACTBREGRA): where the
// account comes from, the side, the history and the formula of the value.
// The finance product works against the accounting module's chart: there
// the rule's own account names its company too.
#include <platform/lookup.h>
#include <platform/register.h>

class TnKuxDMTabelaCtbRegra : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnKuxDMTabelaCtbRegra(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;
  void AntesConfigurar(QObject* form) override;
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

  bool UsaContabilidade() const { return FUsaContabilidade; }
  // The complement's tokens, "Nome [Marca]", in the order the control lists them.
  QStringList TokensComplemento() const;
  // The description of the rule's history code, the base of its complement.
  QString DescricaoHistorico();
  void InserirToken(const QString& token);

 protected:
  void ConfigurarAutoValor(platform::Field* campo) override;

 private:
  bool FUsaContabilidade = false;
};

class TnKuxDCTabelaCtbRegra : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TnKuxDCTabelaCtbRegra(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;

 private:
  bool FProduto0 = false;
};
