#pragma once
#include <QHash>
// The receipts of the receivables (CONTARECEBIDA): what a client paid on one
// receivable, the receivable's status kept in step, the credit of an
// over-payment as a variable service for a later bill, and, for the processes
// that bring receipts from outside, the cash settlement.
#include <platform/finance/integracao.h>
#include <platform/lookup.h>
#include <platform/register.h>
#include <platform/signal.h>

#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

class TZuliDMContaRecebida : public platform::TnDMClientDataSet {
  Q_OBJECT
  Q_PROPERTY(bool IntegrarTransacao READ IntegrarTransacao WRITE SetIntegrarTransacao)
  Q_PROPERTY(bool ProcessoRetorno READ ProcessoRetorno WRITE SetProcessoRetorno)
  Q_PROPERTY(bool InserirLctoCaixa READ InserirLctoCaixa WRITE SetInserirLctoCaixa)
  Q_PROPERTY(bool EdicaoPelaTransacao READ EdicaoPelaTransacao WRITE SetEdicaoPelaTransacao)
  Q_PROPERTY(QStringList ErrosInserirRecebimento READ ErrosInserirRecebimento)
 public:
  explicit TZuliDMContaRecebida(QObject* parent = nullptr);
  ~TZuliDMContaRecebida() override;

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;

  // Set by a process: the receipts it applies are settled in the cash.
  bool IntegrarTransacao() const { return FIntegrarTransacao; }
  void SetIntegrarTransacao(bool v) { FIntegrarTransacao = v; }
  // A process saving many receipts with no screen: each office's settings and
  // each cash account's plan are read once, a row's receivable once for its save.
  void SetRecebimentosEmLote(bool v);
  // A process about to post a batch of new receipts at once, saved all or
  // nothing (after SetRecebimentosEmLote(true); its rows only appended): the
  // receivables they name are read in a few statements, each with its
  // receipts' last sequence and sum and whether the document's link finds it.
  // From then on the batch counts each of them itself as its receipts post
  // and save: the next sequence, the link (a receivable the batch received in
  // full is no longer offered) and the status, as one receipt saved after
  // another would find them.
  void LerContasDoLote(const QList<QPair<int, QString>>& documentos);
  // In a batch whose rows are saved one by one: the receivables of one office
  // its coming rows name, read a few dozen at a time instead of one by one as
  // each row comes. A receivable a saved receipt changed is read afresh for its next row.
  Q_INVOKABLE void LerContasReceber(int codigoEscrit, const QStringList& documentos);
  // The same, for receivables its caller already read in this transaction:
  // each row is the document as stored, then DATAEMISSAOCR, DATAVCTOCR,
  // VALORCR (as text), STATUSCR, CODIGOCLIENTE, CODIGOCAIXACONTA,
  // CODIGOCAIXAPLANO, SERIENS and NUMERONS.
  Q_INVOKABLE void ConhecerContasReceber(int codigoEscrit, const QStringList& documentos, const QVariantList& linhas);
  bool ProcessoRetorno() const { return FProcessoRetorno; }
  void SetProcessoRetorno(bool v) { FProcessoRetorno = v; }
  bool InserirLctoCaixa() const { return FInserirLctoCaixa; }
  void SetInserirLctoCaixa(bool v) { FInserirLctoCaixa = v; }
  // Set by the transaction screen that owns a receipt's settlement: it may
  // change or delete an integrated receipt, which no one else may.
  bool EdicaoPelaTransacao() const { return FEdicaoPelaTransacao; }
  void SetEdicaoPelaTransacao(bool v) { FEdicaoPelaTransacao = v; }
  // The distinct texts of the rows the last apply could not write.
  const QStringList& ErrosInserirRecebimento() const { return FErros; }

  // What the screen does when the user leaves the document, the value and
  // the date; the form's change of those fields runs them.
  void nClientDataSetNUMERODCTOCRDefIntExit();
  void nClientDataSetVALORRCTOCRDefIntExit();
  void nClientDataSetDATARCTOCRDefIntExit();

  // Refuses, with the message the desktop gives, the change or deletion of
  // a receipt that the cash settled.
  void ValidarEdicaoIntegrada(int codigoEscrit, const QString& numeroDcto, int seq) const;
  bool VerificarRecebimentoIntegrado(int codigoEscrit, const QString& numeroDcto, int seq) const;
  static bool ExisteBibliotecaPersonalizacao();
  // "CR" + office "0000" + document to 15 + sequence "0000": OBSERVSERVVAR of its credit.
  static QString ChaveRecebimento(int codigoEscrit, const QString& numeroDcto, int seq);

  // The information panel about the receivable, headless; the form mirrors it.
  struct Informacoes {
    QString titulo;
    QString valorTotal, valorRecebido, dataEmissao, dataVencimento, situacao;
  };
  const Informacoes& InformacoesDocumento() const { return FInformacoes; }
  platform::Signal<> InformacoesAlteradas;
  static QString AvisoSemIntegracao();
  // Whether the cash-entry key is shown (the suite's cash control of type 2).
  bool MostraChaveRelacCaixa() const;

  // The failing row's text, once, in ErrosInserirRecebimento; the row is skipped.
  void DoReconcileErrorContaRecebida(const platform::Delta& delta, const QString& erro, platform::UpdateKind kind,
                                     platform::ReconcileAction& acao);

 protected:
  void ConfigurarAutoValor(platform::Field* campo) override;
  void nClientDataSetAfterInsert() override;
  void nClientDataSetBeforeEdit() override;
  void nClientDataSetAfterPost() override;
  bool DMAutoIncrementarCheck(platform::Field& campo) override;
  std::optional<bool> LigacaoConhecida(const platform::Field& campo) override;
  void nClientDataSetBeforeDelete() override;
  void nClientDataSetBeforeApplyUpdates() override;
  void nClientDataSetAfterApplyUpdates() override;
  void nDataSetProviderBeforeUpdateRecord(const platform::Delta& delta, bool& applied) override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
  void nDataSetProviderReconcileError(const platform::Delta& delta, const QString& erro, platform::UpdateKind kind,
                                      platform::ReconcileAction& acao) override;

  // Set by the variant: the reconcile handler is its own.
  bool FReconcileProprio = false;
  bool FEmLote = false;               // a process's batch of receipts, between Iniciar and FinalizarRecebimentos
  int FEscritIntegracao = -1;         // the office FUsaIntegracao was read for, in a batch
  QHash<int, int> FPlanosCaixaConta;  // each cash account's plan account, read once in a batch
  // In a batch, each plan account and each group's type as first read.
  mutable QHash<int, QVariant> FContasPlano, FTiposGrupo;

 private:
  struct ContaReceber;
  ContaReceber PegarContaReceber(int codigoEscrit, const QString& numeroDcto) const;
  static ContaReceber LerConta(const QVariantList& linha, int primeira);
  platform::Decimal SomaValorRecebido(bool semEsteRecebimento) const;
  void CalcularValorDevolver();
  void InserirValores();
  void LerConfiguracaoEscritorio(int codigoEscrit);
  void ValidarPlano(const char* campo) const;
  void ValidarLimiteUsuario();
  void CriarTransacao(const platform::Delta& delta);
  void ExcluirServicoVariavelDevolucao(const platform::Delta& delta, int cliente, const QString& chave);
  void InserirServicoVariavelDevolucao(const platform::Delta& delta, int cliente, const QString& chave);
  void AtualizarStatus(const platform::Delta& delta, int codigoEscrit, const QString& numeroDcto);
  struct ContaDoLote;
  ContaDoLote* PegarContaDoLote(int codigoEscrit, const QString& numeroDcto) const;
  bool Editando() const;

  bool FIntegrarTransacao = false;
  bool FProcessoRetorno = false;
  bool FInserirLctoCaixa = false;
  bool FEdicaoPelaTransacao = false;
  QStringList FErros;

  bool FUsaIntegracao = false;
  int FCodigoCaixaPlanoRctoJuro = 0, FCodigoCaixaPlanoRctoMulta = 0, FCodigoCaixaPlanoRctoDcto = 0,
      FCodigoCaixaPlanoRctoTarifa = 0;
  platform::Decimal FValorConta, FSomaValor, FValorDev;
  bool FRecalcularSomaValorRcdo = false;
  bool FNaSaida = false;  // a proposal being written does not propose again
  // The users' billing window of the office read last.
  int FEscritLimites = -1;
  QDate FDataInicial, FDataFinal;
  QPointer<QObject> FForm;
  Informacoes FInformacoes;
  std::unique_ptr<kux::TZuliIntegracaoKuxRecebCR> FIntegracaoKuxRecebCR;
  // The receivable the row being typed or imported names, read once for it.
  mutable std::shared_ptr<const ContaReceber> FContaLida;
  mutable int FEscritLido = 0;
  mutable QString FDctoLido;
  // In a batch, each receivable its rows name, read once until a receipt of it is saved.
  mutable QHash<QString, std::shared_ptr<const ContaReceber>> FContasLote;
  // The receivables LerContasDoLote read, by office and document.
  struct ContasDoLote;
  std::unique_ptr<ContasDoLote> FContasDoLote;
};

// The receipts register for a process without a screen: it opens empty and
// writes only the receipts its caller appends, settled in the cash. The bank
// return creates it by name ("TZuliDMContaRecebidaTransacao") and follows:
//   IniciarRecebimentos();                       // integrating, import mode, own reconcile handler
//   InserirRecebimento({{"CodigoEscrit", 1}, {"NumeroDctoCR", "123"}, {"DataRctoCR", data},
//                       {"ValorRctoCR", v}, {"MultaRctoCR", m}, {"JuroRctoCR", j}, {"DescontoRctoCR", d},
//                       {"ValorTarifa", t}, {"CodigoCaixaConta", c}});   // per receipt: rows that failed
//   ErrosInserirRecebimento();                   // what failed, each text once
//   FinalizarRecebimentos();
// A receipt the validation refuses raises from InserirRecebimento; one that
// fails while written (the settlement, the database) is counted, its text
// kept, and writes nothing.
class TZuliDMContaRecebidaTransacao : public TZuliDMContaRecebida {
  Q_OBJECT
 public:
  explicit TZuliDMContaRecebidaTransacao(QObject* parent = nullptr);

  QString PegarVerificaSelecao() const override { return {}; }
  // A return also posts a bank fee on a receivable already received: the
  // document's link takes any receivable, open or not.
  const platform::RegisterDef& Definicao() const override;

  Q_INVOKABLE void IniciarRecebimentos();
  Q_INVOKABLE int InserirRecebimento(const QVariantMap& recebimento);
  Q_INVOKABLE void FinalizarRecebimentos();
};

class TZuliDCContaRecebida : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCContaRecebida(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
