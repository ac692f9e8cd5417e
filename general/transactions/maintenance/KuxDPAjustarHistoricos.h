#pragma once
// A maintenance utility, present only where the marker file
// "habilitar_ajuste_historicos.txt" stands beside the program and module 51
// runs: lists the transactions that have accounting entries and, for each
// one adjusted, redoes its accounting and then gives its entries the
// complement of the entry that begins "Recebimento ref. parc", on a private
// transaction page. Successes and failures are reported per step; adjusted
// rows leave the list.
#include <platform/process_grid.h>

#include <QList>
#include <QStringList>

class TnKuxDPAjustarHistoricos : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPAjustarHistoricos(QObject* parent = nullptr);
  ~TnKuxDPAjustarHistoricos() override;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString MotivoSemTela() const override;
  void Executar() override;
  void ConfigurarDBGrid() override;
  // Headless: every listed transaction is adjusted.
  void ConcluirSemTela() override { AjustarTodas(); }
  QString ImprimirResultado() override { return {}; }

  static bool Habilitado();
  static QString ArquivoMarcador();

  // "Ajustar todas as transações da lista".
  void AjustarTodas();
  // "Ajustar somente transações selecionadas": the rows given (from 1), in that order.
  void AjustarSelecionadas(const QList<int>& linhas);
  // "Descartar Transações": the current row leaves the list, after a question.
  void DescartarTransacao();

  static inline const QString Prefixo = QStringLiteral("Recebimento ref. parc");

 private:
  void limparListas();
  void ajustar(const QList<int>& transacoes);
  void ajustarTransacao(int codigo);
  bool refazerContabilizacao(int codigo);
  bool ajustarHistorico(int codigo);
  void aplicarAjuste(int codigo, bool refazer, bool ajustar, const QString& prefixo);
  void relatar();

  int FEscrit = 0;
  QList<int> FListaTransacoesAjustadas;
  QStringList FListaSucessoRefazerContab, FListaErrosRefazerContab, FListaSucessoAjustarHist, FListaErrosAjustarHist;
};
