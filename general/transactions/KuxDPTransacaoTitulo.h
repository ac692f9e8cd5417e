#pragma once
// "Transação - Títulos": the open instalments of the transaction's operation
// (payables on a payment, general receivables on a receipt, the finance
// module's receivables on a billing receipt), filtered and marked. Marking a
// title builds or restores its origin lines in the shared transaction;
// unmarking removes them. With titles to settle handed over, every one of
// them is marked without a window.
#include <platform/finance_model.h>
#include <platform/process_grid.h>

#include <QDate>
#include <QSet>

class TnKuxDPTransacaoTitulo : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPTransacaoTitulo(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  QString PegarTituloForm() const override;
  std::pair<int, int> PegarTamanhoForm() const override { return {1000, 700}; }
  void Executar() override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override { Alternar(); }
  void ConfigurarDBGrid() override;
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  QStringList PegarSaidas() const override;

  // The title rows; read again for each opening.
  platform::Dataset& CdsTitulos() { return nClientDataSet; }
  // Marks or unmarks the current title (Enter, double click).
  void Alternar();
  // Marks the transaction's titles to settle, without a window, and empties
  // the list; answers those not found among the open titles.
  QStringList MarcarTitulosBaixar();
  bool TemTitulosBaixar() const { return !FTransacao.ListaTitulosBaixar.isEmpty(); }

  int Quantidade() const { return FQuantidade; }
  platform::Decimal ValorTotal() const { return FTotal; }
  QString TextoTotal() const;

  // "Detalhamento" and "Rateio Centros de Custo" are enabled for a marked title.
  bool DetalhamentoHabilitado() const;
  bool RateioHabilitado() const;

 private:
  void carregarTitulos();
  void filtrar();
  void remarcar();
  bool faturamento() const { return FTransacao.EhRecebimentoFaturamento(); }
  bool porCabecalho() const;
  kux::TTitulo tituloDaLinha() const;
  QList<kux::TConta*> linhasDoTitulo() const;
  platform::Decimal valorDoTitulo(const QList<kux::TConta*>& linhas) const;
  void construirLinha();
  void construirLinhasFaturamento();
  void removerLinhas();
  void abrirCompanheiro(const QString& classe);

  kux::TTransacao& FTransacao;
  int FOperacao = 1;
  int FQuantidade = 0;
  platform::Decimal FTotal;
  bool FCarregado = false;
  bool FComNossoNumero = false;
};
