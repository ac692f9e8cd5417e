#pragma once
// Bills chosen unbilled variable services of one client at once: the ticked
// services go to a billing run of its own, which builds the invoice from them
// alone. Its parameters are the office, the client, the check list and, as a
// second page, the billing run's own invoice parameters.
#include <platform/dataset.h>
#include <platform/datamodule.h>
#include <platform/decimal.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QDate>
#include <map>

class TZuliDPGerarFatPresumido : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarFatPresumido();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void Executar() override;
  std::pair<int, int> PegarTamanhoForm() const override { return {640, 720}; }

  // The tabs 0 "Seleção" and 1 "Geração Nota Fiscal": a confirmation on the first only moves on.
  bool GruposEmAbas() const override { return true; }
  int PaginaAtiva() const override { return FPaginaAtiva; }
  void SetPaginaAtiva(int pagina) override;
  // Refills the check list with the client's unbilled variable services.
  void SelecionarServicoVariavel();
  platform::TnDMPowerParam* Faturamento() const { return FFaturamento.get(); }

 private:
  struct Servico {
    QDate data;
    int servico = 0;
    int seq = 0;
    platform::Decimal qtdade, unitario, total;  // signed by the service's type
    QString observacao;
  };
  void AtualizarTotal();
  void MarcarDoArquivo(const QString& arquivo);

  platform::DMPtr<platform::TnDMPowerParam> FFaturamento;
  platform::Dataset cdsServicosSelecionados;
  std::map<QString, Servico> FServicos;  // by the check list's value
  int FPaginaAtiva = 0;
  // The invoice page's required parameters: required once the page is reached,
  // so that a confirmation on the first page can move on.
  QStringList FObrigatoriasNota;
};
