#pragma once
// "Gerar Recebimentos pelo Arquivo de Retorno Bancário": the chosen layout
// reads the bank's file whole and its titles are settled as receipts of
// their receivables; the run lists its messages and offers the return report.
#include "ZuliRemessaDados.h"

#include <platform/process.h>

#include <memory>

class TZuliDPGerarRetorno : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarRetorno();
  ~TZuliDPGerarRetorno() override;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void DataModuleCreate() override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void Executar() override;
  void DepoisExecutareFecharTransacao() override;

  // One warning per chosen office that does not integrate receipts; false then.
  bool VerificarIntegracaoRecebimentos();
  // The layout object of the number, with its settings from the parameters.
  std::unique_ptr<zuli::remessa::TnDestinoRem> CriarLeiaute(int layout);
  // The last run's rows (the report prints them); null before a run.
  TZuliDMRemessa* DadosUltimoRetorno() const { return FDono ? &FDono->Dados() : nullptr; }

 private:
  QString Texto(const char* alias) const;
  void MostrarRelatorio();
  void ContarTitulos();

  QString FReferencia;
  int FNaoBaixados = 0;
  std::unique_ptr<zuli::remessa::TnRemessaDados> FDono;
};
