#pragma once
// Integrates now, in the cash, the receipts of one office from a date on that
// have no cash link yet, all in one transaction. A receipt that cannot be
// integrated is skipped, counted and listed; a failing write undoes the run.
// The log of the run goes to the temporary folder.
#include <platform/process.h>

#include <QDate>
#include <QString>

namespace kux {
class TZuliIntegracaoKuxRecebCR;
}

class TZuliDPAjustarDadosContaReceber : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TZuliDPAjustarDadosContaReceber(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  static QString NomeLog() { return QStringLiteral("Log_Ajustar_Dados_Recebimentos.txt"); }
  // The log's path of the last run; empty when none was written.
  const QString& ArquivoLog() const { return FArquivoLog; }

 protected:
  // Writes the receipt's settlement and its link; answers the transaction's code.
  virtual int SalvarTransacao(kux::TZuliIntegracaoKuxRecebCR& integracao);

 private:
  QString IntegrarRecebimento(const platform::Dataset& r, kux::TZuliIntegracaoKuxRecebCR& integracao);
  int FParCodigoEscrit = 0;
  QDate FParDataInicial;
  int FParCodigoContaOrigemPadrao = 0;
  QString FErros;
  int FNroRecebsNaoIntegrados = 0;
  QString FArquivoLog;
};
