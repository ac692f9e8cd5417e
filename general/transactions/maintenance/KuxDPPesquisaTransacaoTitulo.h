#pragma once
// Finds the transactions that settled a title: the upper grid lists the
// titles found (receivables, invoices received in cash, payable instalments,
// cash movements), the lower grid the transactions of the title under the
// cursor; the chosen one opens for maintenance in the work area. A given
// transaction number opens at once.
#include <platform/dataset.h>
#include <platform/process_tab.h>

#include <QDate>

class TnKuxDPPesquisaTransacaoTitulo : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  explicit TnKuxDPPesquisaTransacaoTitulo(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  QStringList PegarRelatorios() const override { return {QStringLiteral("nKuxRRPesquisaTransacaoTitulo")}; }
  QString GetFormClass() const override { return QStringLiteral("TnKuxFPPesquisaTransacaoTitulo"); }
  void Executar() override;
  void ConfigurarDBGrid() override;
  void nDBGridDblClick() override { SelecionarTransacao(); }
  // Headless: the titles and their transactions.
  QString ImprimirResultado() override;

  // The upper grid is nClientDataSet; the lower one shows the transactions
  // of the upper row under the cursor.
  platform::Dataset nCdsDetail;
  QList<platform::ColumnDef> ColunasDetalhe() const;

  // "Selecionar": the lower grid's current transaction to the work area.
  void SelecionarTransacao();
  // Hands the transaction to the work area's maintenance action; false, after
  // saying so, when there is no such transaction.
  bool AbrirManutencaoTransacao(int acerto, int finalidade, const QDate& data);

 private:
  void lerFiltros();
  void pesquisarTitulos();
  void filtrarDetalhe();
  void acrescentar(int tipo, const QString& chave, const QString& documento, const QString& parcela,
                   const QVariant& valor, const QVariant& vencimento, const QString& situacao, const QVariant& pessoa,
                   const QVariant& nome, const QSqlQuery& q, int colunaAcerto);

  int FEscrit = 0, FCodigoTransacao = 0, FCodigoPagarCab = 0, FCodigoPagar = 0, FNumeroNS = 0;
  QString FTipos, FValor, FNumeroDctoCr, FSerieNS, FCodigoConta;
  QDate FDataAcerto, FDataVctoCP, FDataVctoCR;
  QString FChaveAtual, FUltimaChave;
  bool FPreenchendo = false;
};
