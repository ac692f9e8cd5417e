#pragma once
// Converts, once, a database of the old finance model into the general
// financial model. Thirteen items; steps 1 to 11 each run in one transaction
// that also records the step in VERSAO ('V'), so that a run that stopped
// resumes at the first step not recorded; item 13 retires the old tables
// into their backups, and only after every step is recorded. A step that
// needs an answer the database cannot give stops naming it and records
// nothing; the choices of bank-account owners are kept in the database, so
// that a resumed run reads them again.
#include <platform/process.h>

#include <QStringList>
#include <functional>

namespace platform {
class TnDMConvBase;
}

class TZuliDPConverterFinanceiro : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TZuliDPConverterFinanceiro(QObject* parent = nullptr);
  ~TZuliDPConverterFinanceiro() override;

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;
  QString GetFormClass() const override { return QStringLiteral("TnFrmConverterFinanceiro"); }

  // The check list: "caption=number" per item.
  static QStringList ItensConversao();
  // The items marked done, ";"-joined ("1;2;3").
  const QString& ItensMarcados() const { return FItensMarcados; }
  bool FConvertido = false;
  // The log of the conversion (the finance integration log).
  static QString ArquivoLog();

  // For tests: called at the start of each step, inside its transaction.
  std::function<void(int passo)> AoIniciarPasso;

 private:
  void CarregarUltimoItemConversao();
  void GravarItemConversaoExecutado(int passo);
  void Marcar(int ultimoItem);
  void ExecutarPasso(int passo);

  void TransferirCodigoClienteEscritorio();
  void ConverterEscritorios();
  void SelecionarEscritorioContasBancarias();
  void GerarContasBancarias();
  void AjustarPlanosContas();
  void AssociarPlanoContasContasCaixa();
  void PopularCfgFinanceiro();
  void MigrarCheques();
  void MigrarContasPagar();
  void GerarTransacoesCaixa();
  void MigrarCaixaPlanEscrit();
  void RenomearTabelasInutilizadas();

  void RenumerarEscritorio(int antigo, int novo);
  int PegarEscritorioContaBancaria(const QVariant& banco, const QVariant& agencia, const QString& conta,
                                   const QString& digito) const;
  QVariant PegarContaBancariaContaCaixa(int escritorio, int caixaConta);
  // Lines for the log, written once their step has committed.
  void AnexarLog(const QString& linha);
  void GravarLog();
  QStringList FLogPendente;

  platform::TnDMConvBase* FDMConvBase = nullptr;
  int FIdUltimoItemConversaoExecutado = 0;
  int FIdItemConversaoAtual = 1;
  QString FItensMarcados;
};
