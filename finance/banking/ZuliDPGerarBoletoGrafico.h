#pragma once
// "Gerar Boleto Bancário Gráfico": for one office and cash account, gives each
// selected receivable its title number and barcode by the account's bank,
// writes them back and leaves one row per boleto in cdsInformBoleto for the
// boleto report. Numbers and barcodes of one run are written together or not
// at all (the run's transaction).
#include <platform/finance/boleto_bancos.h>

#include <platform/dataset.h>
#include <platform/process.h>

#include <QSet>
#include <memory>

namespace platform {
class TnrwReport;
}

// The office printed as the beneficiary.
struct TnDadosEscrit {
  int Codigo = 0;
  QString Nome;
  bool TemEndereco = false;
  QString InscricaoFederal, EnderecoTipoLogradouro, EnderecoLogradouro, EnderecoNumero, EnderecoComplemento,
      EnderecoBairro, Municipio, Estado, Cep;
  // "Rua A 10, Centro - M/SC - CEP 88010-000": empty parts skipped; empty without an address.
  QString MontarEndereco() const;
};

class TZuliDPGerarBoletoGrafico : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarBoletoGrafico();
  ~TZuliDPGerarBoletoGrafico() override;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  // The run's parameters; the boleto report shows the same.
  static void DeclararParametros(platform::TnpqPowerParam& params);
  QString PegarVerificaSelecao() const override;
  void Executar() override;
  void DepoisExecutareFecharTransacao() override;

  // The next free sequence number, advanced.
  double PegarProximoNumero() { return FNossoNumeroCtrl++; }
  static TnDadosEscrit PegarDadosEscrit(int escritorio);

  // One row per boleto of the last run, ordered by pOrdem.
  platform::Dataset cdsInformBoleto;
  // The chosen cash account with its bank data, as the last run read it.
  std::unique_ptr<platform::Dataset> cdsCaixaConta;
  // The PDF a run without a calling report printed; empty otherwise.
  const QString& ArquivoImpresso() const { return FArquivo; }

 private:
  void Mensagem(platform::TnTipoMensagem tipo, const QString& texto);
  void AtualizarParametrosRelatorio();
  bool CarregarCaixaConta(zuli::boleto::DadosBoleto& base);
  QString MontarSelecao(QVariantList& binds) const;
  bool PassaFiltrosForaDoSql(const platform::Dataset& q) const;

  double FNossoNumeroCtrl = 1;
  platform::TnrwReport* FReport = nullptr;
  QString FCodigoEscrit, FCodigoCaixaConta;
  QSet<QString> FAvisosDados;
  QString FArquivo;
  QString FNomeBanco;
};
