#pragma once
// "Gerar Recebimentos pelo Arquivo de Retorno Bancário": the chosen layout
// reads the bank's file whole and its titles are settled as receipts of
// their receivables; the run lists its messages and offers the return report.
#include "ZuliRemessaDados.h"

#include <platform/process.h>

#include <memory>

namespace zuli::retorno {

// The return layouts, by this process's own numbers.
struct LinhaLeiauteRetorno {
  int layout;
  const char* caption;
  const char* classe;
  bool tarifa;           // ImportarTarifa is handed to the layout
  int contCharConvenio;  // -1: not set; 0: 6 or 7 by pConvenioSeisDigitos
};
const LinhaLeiauteRetorno* LinhaRetorno(int layout);
QString ListaLeiautesRetorno();

}  // namespace zuli::retorno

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
