#pragma once
// The configuration of a tax exception's services: every office service in
// one grid with its base rule (or none), marked one by one or all at once,
// and the differences written back to the exception's service list in one
// transaction. ISS, IRRF and INSS differ only in their table of names.
#include <platform/process_tab.h>

#include <QHash>
#include <QVariant>

struct ConfigExcecao {
  QString sigla;  // "ISS"
  QString lista;  // base values offered, in their order: "Diminui=-1;Ignora=0;Soma=1"
  int indiceMenu = 0;
};

class TZuliDPConfigurarExcecao : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  static constexpr int LimparTodas = -2;

  explicit TZuliDPConfigurarExcecao(ConfigExcecao config, QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

  // The rule of every row: 1 Soma, -1 Diminui, 0 Ignora; LimparTodas clears them.
  void ConfigurarMarcarTodas(int valor);
  // The current row's rule.
  void MarcarLinha(int valor);
  void actLimparConfiguracoes();
  // Whether the current row's rule differs from the one loaded (drawn green).
  bool LinhaAlterada() const;

  const QString& Alias() const { return FAlias; }

 private:
  static bool Alterada(const QVariant& agora, const QVariant& antes);
  QVariant Carregado() const;
  void Carregar();

  ConfigExcecao FConfig;
  QString FAlias, FTabela, FTabelaLista, FColunaCodigo, FColunaBase;
  int FCodigoExcecao = -1;
  QHash<int, QVariant> FCarregado;  // service -> rule as loaded (null: none)
};
