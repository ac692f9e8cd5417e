#pragma once
// The ledger of the chart of accounts: per analytic account a heading, the
// balance before the period and every cash entry of the period with its
// history, value (D/C), running balance by the account's nature, origin and
// transaction. The balances come from the balance builder, by name.
#include <platform/process_grid.h>

#include <QDate>

class TnKuxDPConsultaConta : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPConsultaConta(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override;
  QStringList PegarRelatorios() const override { return {QStringLiteral("nKuxRRRazaoGrafico")}; }
  void ValidarDado() override;
  void Executar() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override;
  void ConfigurarDBGrid() override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  QString ImprimirResultado() override;

  // Opens the current line's transaction in the work area.
  void AbrirTransacao();
  // Heading lines (no account) and the previous balance's balance cell are
  // drawn apart on the screen.
  bool EhCabecalho(int linha) const;
  bool EhSaldoAnterior(int linha) const;

 private:
  QDate FDataInicial, FDataFinal;
  QString FOrigemDados, FCodigoEscrit, FCodigoConta;
};
