#pragma once
// "Configurar Tabelas Contábeis": the whole chart with each account's
// accounting table of one kind of use. A table set on a synthetic account
// goes to the analytic accounts below it, down to the next synthetic one;
// saving rewrites every link of that kind at once.
#include <platform/process_tab.h>

class TnKuxDPConfigurarTabelasContabeis : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxDPConfigurarTabelasContabeis(QObject* parent = nullptr);
  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;

  // The grid's keys, by name: Delete, Ctrl+C, Ctrl+V.
  void LimparTabela();
  void Copiar();
  void Colar();
  const QString& CodigoCopiado() const { return FCodigoTabelaContabilCopiado; }

 private:
  void Carregar();
  void AntesGravarLinha();
  void DescerTabela();

  int FParTipo = 0;
  QString FCodigoTabelaContabilCopiado;
};
