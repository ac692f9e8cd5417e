#pragma once
// "Transação - Rateio de Centros de Custo": the cost-centre shares of one
// line of the transaction being edited. Each accepted row is at once one of
// the line's shares; the transaction's save writes them. The cost centres
// offered, and those typed, are the ones the account's restriction allows.
#include <platform/finance_model.h>
#include <platform/process_grid.h>

class TnKuxDPTransacaoRateioCentroCusto : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  explicit TnKuxDPTransacaoRateioCentroCusto(QObject* parent = nullptr);
  ~TnKuxDPTransacaoRateioCentroCusto() override;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  QString PegarTituloForm() const override { return QStringLiteral("Transação - Rateio de Centros de Custo"); }
  // Headless there is no line to hand over: the page's load prints it.
  QString MotivoSemTela() const override;
  std::pair<int, int> PegarTamanhoForm() const override { return {800, 400}; }
  void Executar() override {}
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  // The window is closing (close box or confirmation); a refusal raises, and
  // the opener shows the window again with what was typed.
  void FecharForm(bool confirmado = false);
  bool ContinuarAberta() const { return false; }

  // The line and its kind (1 origin, 2 destination, 3 calculated): its
  // shares become the rows.
  void Preparar(kux::TConta& linha, int lista);
  platform::Dataset& Rateios() { return nClientDataSet; }
  // A cost centre typed into the current row: known, analytic, allowed by
  // the account and not yet in the split.
  void DigitarCentroCusto(qint64 codigo);
  // The lookup of the cost centres the account allows.
  void AbrirConsultaCentroCusto();
  // The cost centres the account's restriction allows (its own entries or
  // its nearest ancestor's, synthetic ones with their subtree); empty: any.
  QList<qint64> CentrosPermitidos() const;
  platform::Decimal TotalRateio() const;
  QString TextoTotal() const;
  bool Alterou() const { return FAlterou; }

 private:
  kux::TConta& linha() const { return *FLinha; }
  void aceitarLinha();
  void removerLinha();
  void novaLinha();
  void conferirCentro(qint64 codigo, bool* analitico, QString* descricao) const;
  QString conferir(qint64 codigo, int hash) const;

  kux::TConta* FLinha = nullptr;
  int FLista = 1;
  bool FAlterou = false;
  bool FCarregando = false;
  std::unique_ptr<kux::TRateioCentroCusto> FPendente;
  int FEvPost = 0, FEvDelete = 0, FEvNovo = 0;
};
