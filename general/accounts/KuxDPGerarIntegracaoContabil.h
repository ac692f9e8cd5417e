#pragma once
// "Gerar Dados Contábeis no Financeiro": regenerates an office's generated
// accounting entries of a period for the chosen sources, after deleting the
// earlier ones when asked. Billing, and in the finance product receivables
// and receipts, go to the finance library's accounting process; the other
// sources to the accounting engine. Everything in one transaction.
#include "KuxContabilizacaoKux.h"

#include <platform/process.h>

#include <QDate>
#include <QList>

class TnKuxDPGerarIntegracaoContabil : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnKuxDPGerarIntegracaoContabil(QObject* parent = nullptr);
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  // Of the last run, for its callers.
  const QList<int>& Gerar() const { return FGerar; }
  const QList<int>& GerarKux() const { return FGerarKux; }
  const QString& GerarFin() const { return FGerarFin; }
  int BlocosExcluidos() const { return FBlocos; }
  // The sources whose earlier data the last run deleted.
  const QList<int>& Substituidos() const { return FSubstituidos; }

 private:
  void LerFontesPermitidas();
  void Separar();
  bool Regenerado(int codigo, const kux::TnContabilizacaoKux* motor) const;
  void Excluir(const QList<int>& codigos);
  void GerarFinanceiro();
  void GerarMotor(kux::TnContabilizacaoKux& motor);
  QString TabelaVinculo(int codigo) const;
  // A receivable header of the general module posting itself (pOrigemCabecalho).
  bool ReceberKux() const;

  int FCodigoEscrit = 0;
  QDate FDataInicial;
  QDate FDataFinal;
  bool FDeletarExistente = false;
  QString FGerarFin;
  QList<int> FGerar;
  QList<int> FGerarKux;
  QList<int> FSubstituidos;
  int FContabilizarFinKux = -1;
  int FContabilizarInc = -1;
  int FBlocos = 0;
};
