#pragma once
// The instalment plan of a title (a payable header, a receivables header):
// the total split into instalments a month or n days apart, due dates and
// values corrected on the grid (a corrected value spread over the rows after
// it), and the confirmation that hands the rows to the shared title list.
#include <platform/decimal.h>
#include <platform/process_grid.h>

#include <QDate>
#include <vector>

class TnKuxDPDetalhamentoTitulo : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPDetalhamentoTitulo(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override;
  // Fills the parameters from the title list and generates the rows.
  void Executar() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

  // Due dates of a plan: type 0 a calendar month apart (from a month's last
  // day, every month's last day), otherwise `dias` apart.
  static std::vector<QDate> Vencimentos(const QDate& primeiro, int parcelas, int tipo, int dias);

  // Checks the rows and, when they hold, builds the list's titles and marks
  // it confirmed. A refusal asks "Corrigir" (keep editing, false) or
  // "Cancelar" (leave the list unconfirmed and close the form).
  bool Confirmar();
  // Generates and confirms at once, without a form: "A Vista" and callers
  // without a screen. False with the list unconfirmed when refused.
  Q_INVOKABLE bool ConfirmarSemTela();

 private:
  void AntesGravarParcela();
  void DepoisGravarParcela();
  void Redistribuir(int linha, const platform::Decimal& diferenca);
  void ConstruirTitulos();
  void Fechar();

  bool FGerando = false;
  bool FRecalcular = false;
  bool FRedistribuindo = false;
  platform::Decimal FDiferenca;
};
