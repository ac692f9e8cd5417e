#pragma once
// The cash-flow forecast of an office: its current accounts with balance and
// credit limit, the balance before the period, then one line per due date
// with the amounts to receive, received, to pay and paid, and the running
// balance without and with the limits; each line's items in a detail panel.
#include "KuxFluxoCaixa.h"

#include <platform/process_tab.h>

#include <functional>

class TnKuxDPConsultaFluxoCaixa : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxDPConsultaFluxoCaixa(QObject* parent = nullptr);

  // What one run loads; the entity loaders by default, a fake in tests.
  struct Carga {
    std::vector<kux::TnContaCorrente> contas;
    platform::Decimal saldoAnterior;
    std::vector<kux::TnItemFluxo> itens;
  };
  using Carregador = std::function<Carga(const kux::TnParametrosFluxo&)>;
  void SetCarregador(Carregador c) { FCarregador = std::move(c); }

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override;
  QString GetFormClass() const override { return QStringLiteral("TnFrmConsultaFluxoCaixa"); }
  QStringList PegarRelatorios() const override { return {QStringLiteral("nKuxRRFluxoCaixaPrevisto")}; }
  void DataModuleCreate() override;
  void ValidarDado() override;
  void Executar() override;
  QString ImprimirResultado() override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;

  // The items behind the master's current line, and the detail columns it shows.
  platform::Dataset nClientDataSetDet;
  void MostrarDetalhe();
  QStringList ColunasDetalhe() const;
  // Account and previous-balance lines are written across the row.
  bool EhLinhaDestaque(int linha) const;

  platform::Decimal Limite() const { return FLimite; }
  platform::Decimal SaldoInicialComLimite() const { return FSaldoInicialComLimite; }

 private:
  static Carga CarregarDoBanco(const kux::TnParametrosFluxo& p);
  void LerParametros();
  int novaLinha(const QDate& vencimento, const QString& descricao);

  Carregador FCarregador;
  kux::TnParametrosFluxo FParam;
  platform::Decimal FLimite, FSaldo, FSaldoLimite, FSaldoInicial, FSaldoInicialComLimite;
  int FProximaLinha = 0;
  int FTipoLinhaAtual = 0;  // 0 a due date, 1 an account, 2 the previous balance
};
