#pragma once
// "Gerar Boleto Bancário Pré-Impresso": numbers an office's open receivables
// for the bank's pre-printed forms from the first number the user types and
// leaves one row per boleto in cdsInformBoleto, with the cash account's row in
// cdsCaixaConta, for the report that prints them. The numbers of one run are
// written together or not at all (the run's transaction).
#include <platform/dataset.h>
#include <platform/process.h>

#include <memory>

namespace platform {
class TnrwReport;
}

class TZuliDPGerarBoleto : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarBoleto();
  ~TZuliDPGerarBoleto() override;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  static void DeclararParametros(platform::TnpqPowerParam& params);
  QString PegarVerificaSelecao() const override;
  void Executar() override;
  void DepoisExecutareFecharTransacao() override;

  // The next title number: pNossoNumero first, then one more each call.
  double PegarProximoNossoNumero();

  platform::Dataset cdsInformBoleto;
  std::unique_ptr<platform::Dataset> cdsCaixaConta;
  // The PDF a run without a calling report printed; empty otherwise.
  const QString& ArquivoImpresso() const { return FArquivo; }

 private:
  void Mensagem(platform::TnTipoMensagem tipo, const QString& texto);
  QString MontarSelecao(QVariantList& binds) const;
  QString Texto(const char* alias) const;
  void Numerar(const QString& documento, qint64 numero, const QVariant& barra);

  QString FMensagem, FCodigoEscrit, FCodigoCaixaConta;
  platform::TnrwReport* FReport = nullptr;
  double FNossoNumeroCtrl = 0;
  QString FArquivo;
};
