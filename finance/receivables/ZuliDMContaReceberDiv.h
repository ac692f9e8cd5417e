#pragma once
// One open receivable of an invoice split into instalments: the source
// becomes "-1", the others "-2", "-3"...; with withheld PIS/COFINS/CSLL per
// due date each instalment carries its own bases and withheld values.
#include <platform/csvio.h>
#include <platform/dataset.h>
#include <platform/datamodule.h>
#include <platform/decimal.h>

#include <QDate>
#include <QMap>

class TZuliDMContaReceberDiv : public platform::DataModule, public platform::TnImportadorArquivo {
  Q_OBJECT
 public:
  explicit TZuliDMContaReceberDiv(QObject* parent = nullptr);

  // The instalments, in the order they are typed.
  platform::Dataset nClientDataSet;

  // Starts a split of the receivable; answers the refusal ("" when started).
  QString ProcessarContasReceber(int codigoEscrit, const QString& numeroDctoCR);
  // "Dividir Contas a Receber" on the register's form: its current row, the
  // refusal as a warning box, else the split screen.
  Q_INVOKABLE void DividirDoCadastro(QObject* cadastro, QObject* form);
  bool CalculoRetidosPorVcto() const { return FCalculoRetidosPorVcto; }

  // Types one instalment (the row rules raise their messages).
  void AdicionarParcela(const QDate& vencimento, const platform::Decimal& valor);
  void ExcluirParcela(int recNo);
  // Plain mode: what stays on the "-1" instalment.
  platform::Decimal ValorOrigem() const { return FValorOrigem; }
  platform::Decimal SaldoParcelar() const { return FSaldoParcelar; }
  platform::Decimal TotalRetido() const { return FTotalRetido; }
  platform::Decimal TotalImposto() const { return FContaReceberOrigem.TotalImposto; }
  platform::Decimal ValorBrutoNS() const { return FContaReceberOrigem.ValorBrutoNS; }
  QDate VencimentoOrigem() const { return FContaReceberOrigem.DataVctoCR; }
  QString NumeroDctoCROrigem() const { return FContaReceberOrigem.NumeroDctoCR; }

  // Writes the split in one transaction; raises the checks' messages.
  void GravarParcelas();
  void FecharFormParcela();

  // --import: the rows of one source receivable are one split, written or
  // refused as a whole.
  QStringList ColunasImportacao() const override;
  platform::ResultadoImportacao ImportarArquivo(const QStringList& cabecalho,
                                                const QList<QPair<int, QStringList>>& linhas,
                                                QTextStream& err) override;

  // 1 when the system option is missing.
  static bool PegarCalculoRetidosPorVencimento();

 private:
  struct Origem {
    int CodigoEscrit = 0;
    int CodigoCliente = 0;
    QString SerieNS;
    int NumeroNS = 0;
    QString NumeroDctoCR;
    QDate DataVctoCR;
    platform::Decimal ValorCR;
    bool Pis = false, Cofins = false, Csll = false;
    platform::Decimal LimitePisCofinsCsll;
    int CodigoImpostoPisCofinsCsll = 0, CodigoImpostoPis = 0, CodigoImpostoCofins = 0, CodigoImpostoCsll = 0;
    int VariacaoImpostoPisCofinsCsll = 0, VariacaoImpostoPis = -1, VariacaoImpostoCofins = -1, VariacaoImpostoCsll = -1;
    platform::Decimal AliqCssl, AliqPis, AliqCofins;
    platform::Decimal ValorBrutoNS, TotalImposto, SomaAliquotaComImposto;
    platform::Decimal PercentCsll, PercentPis, PercentCofins;
  };
  struct Bases {
    platform::Decimal Csll, Pis, Cofins;
  };

  void CriarClientDataSetParcela();
  void CarregarDadosNotaFiscal();
  Bases SaldosVencimento(const QDate& vencimento, bool periodo[3]);
  void CalcularRetidos(const QDate& vencimento, const platform::Decimal& valor);
  void ValidarParcelas() const;
  void Reiniciar();

  Origem FContaReceberOrigem;
  bool FIniciado = false;
  bool FCalculoRetidosPorVcto = false;
  platform::Decimal FValorOrigem;
  platform::Decimal FSaldoParcelar;
  platform::Decimal FTotalRetido;
  QDate FVctoParcelaAnterior;
  QMap<QDate, Bases> FBaseImpVencimento;  // the bases of the last instalment of each due date
};
