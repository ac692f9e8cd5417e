#pragma once
// What the adjustment of service prices and its cancellation share: their
// parameters and how they enable each other, the selection of the prices
// (the register's or the clients' differentiated ones) and of the unbilled
// variable services, the report lines and the run: confirmation, one
// transaction, the report only after the commit.
#include <platform/decimal.h>
#include <platform/process.h>

#include <QDate>
#include <QStringList>
#include <functional>

class TZuliReajusteServicosBase : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TZuliReajusteServicosBase(bool cancelamento);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;

 protected:
  // The price source chosen: the register (1) or the differentiated prices (2).
  bool Diferenciados() const;
  bool ComVariaveis() const;
  bool ComBaixados() const;
  QDate DataInicial() const;

  // The differentiated prices whose client has a contract in some office (each once):
  // client, service, previous price, price, description.
  QString SqlPrecosDiferenciados(QVariantList& binds) const;
  // The register's prices: service, price, previous price, description.
  QString SqlPrecosCadastro() const;
  // Conditions on the unbilled variable services `v` from the date, of the
  // pairs with (differentiated) or without (register) a differentiated price.
  QString CondicaoVariaveis(QVariantList& binds) const;
  // "Cliente: 12, Serv.: 0001 - Honorários": the parts a single selection leaves out.
  QStringList Identificacao(const QVariant& cliente, const QVariant& servico, const QVariant& descricao) const;

  // The work inside the transaction: it adds the report lines.
  virtual void Trabalhar(QStringList& linhas) = 0;
  virtual QString Pergunta() const = 0;
  virtual QString MensagemErro() const = 0;
  // Whether the run has anything to do (an adjustment of 0 % has not).
  virtual bool TemTrabalho() const { return true; }

 private:
  void AjustarHabilitados();
  bool FCancelamento;
};
