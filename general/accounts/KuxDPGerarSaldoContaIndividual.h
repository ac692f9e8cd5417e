#pragma once
// The one balance computation of the module: per period and analytic account
// the previous balance, debits, credits, balance and movement, converted for
// currency accounts and rolled up through the synthetic accounts, consolidated
// (pQuebra 1) or one chart per office (pQuebra 2). Callers set its parameters
// by alias before every run and read nClientDataSet.
#include "KuxPlanoContas.h"

#include <platform/process_grid.h>

#include <QDate>
#include <QStringList>

class TnKuxDPGerarSaldoContaIndividual : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPGerarSaldoContaIndividual(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void ValidarDado() override;
  void Executar() override;
  QString ImprimirResultado() override;

  // The currency warnings of the last run; unlike pMsgErro they outlive the
  // parameter reset, so the callers can show them.
  const QStringList& Avisos() const { return FAvisos; }

 private:
  void LerParametros();
  std::unique_ptr<platform::Dataset> LerContas(platform::TnDMConexao& con) const;
  std::unique_ptr<platform::Dataset> LerTotais(platform::TnDMConexao& con, const QString& condicaoData,
                                               const QVariantList& bData) const;
  void MontarPlanos(platform::TnDMConexao& con, platform::Dataset& cdsContas, const platform::Dataset& cdsValores,
                    const platform::Dataset* cdsAnteriores);
  void GravarPlanos();
  void Encerrar();
  void ProcessarConta(const platform::Dataset& contas, const platform::Dataset& totais,
                      const platform::Dataset* anteriores, const QVariantList& naturezas);

  QDate FDataInicial, FDataFinal;
  bool FGerarSaldoAnterior = false, FImprimirSaldoZero = false, FEhRelMovCaixa = false;
  int FQuebra = 0;
  QString FEscritorios, FCodigoConta, FOmitirCodigoConta, FOrigemLctoCaixa, FClassifConta;
  int FCodigoEscrit = 0;
  kux::TnPlanoContas* FPlano = nullptr;
  std::vector<std::unique_ptr<kux::TnPlanoContas>> FPlanos;
  QStringList FAvisos;
  // What the report of the last run names.
  QStringList FCabecalho;
};
