#pragma once
// The items of a cash entry (CAIXAITEM): the office services the money was
// for. An item of a client's or the office's advance becomes the client's
// variable service for the next billing; an item paying an advance marks the
// advance it pays. Beside the items, the accounts pane settles the client's
// open receivables (or the office's payables) from the same cash entry. The
// cash-entry register shows this one as its detail and drives it through
// AtualizarValores, DefinirTitulo, BuscarContasClientes and DirecionarFoco.
#include <platform/decimal.h>
#include <platform/lookup.h>
#include <platform/register.h>
#include <platform/signal.h>

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

// 1: the cash entry receives (settles the client's receivables); 2: it pays
// (the office's payables); anything else neither.
using TnTipoConta = int;

enum class TnOperacao : int { Adicionar = 0, Remover = 1, Recarregar = 2 };

class TZuliDMCaixaItem : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMCaixaItem(QObject* parent = nullptr);
  ~TZuliDMCaixaItem() override;

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override { return Tabela(); }
  void DepoisConfigurar(QObject* form) override;
  void ConfigurarCampo(platform::Field* campo) override;
  void ValidarDado() override;
  void DataModuleCreate() override;

  // "0001" + "000042" + "0005": the key an advance carries once an item pays it.
  static QString ChavePgtoAntecip(int codigoEscrit, int seqLcto, int servico);
  // "CX" + "0001" + "000042": the key of the receipts and payments a cash entry made.
  static QString ChaveRelacCaixa(int codigoEscrit, int seqLcto);

  // The cash entry's values. Adding (partial and running sum) or removing
  // them; a reload takes the total and the settled sum and counts the items
  // stored. Answers whether the total still covers the partial; the rows shown
  // change only then.
  bool AtualizarValores(const platform::Decimal& valorParc, const platform::Decimal& valorTot,
                        const platform::Decimal& valorCaixaParc, TnOperacao operacao, int codigoEscrit, int seqLcto,
                        const QDate& dataLcto);
  // The cash-entry register reaches it by name, with decimals as variants.
  Q_INVOKABLE bool AtualizarValores(const QVariant& valorParc, const QVariant& valorTot, const QVariant& valorCaixaParc,
                                    int operacao, int codigoEscrit, int seqLcto, const QDate& dataLcto);
  Q_INVOKABLE void DefinirTitulo(const QString& titulo, int tipoConta, bool chaveRelacIsNull);
  Q_INVOKABLE void BuscarContasClientes(int codigoEscrit, int codigoCliente, int tipoConta, bool buscarContas,
                                        bool estaInserindo);
  Q_INVOKABLE void DirecionarFoco();
  // For the paths without the cash-entry screen (an import, a headless run):
  // the cash entry read from CAIXA, its values reloaded and its kind set.
  // Raises when the cash entry is not there.
  Q_INVOKABLE void CarregarCaixa(int codigoEscrit, int seqLcto);
  // The partial again from the items stored and the settlements made.
  void RecontarValores();

  struct Valores {
    platform::Decimal total, parcial, restante, caixaParcial;
  };
  const Valores& ValoresCaixa() const { return FValores; }
  // The three rows as shown ("#,##0.00"); the remainder in red unless zero.
  QString TextoValor() const;
  QString TextoParcial() const;
  QString TextoRestante() const;
  bool RestanteEmVermelho() const { return !FValoresMostrados.restante.isZero(); }
  platform::Signal<> ValoresAlterados;

  int CodigoEscritorio() const { return FCodigoEscritorio; }
  void SetCodigoEscritorio(int v) { FCodigoEscritorio = v; }
  int SeqLcto() const { return FSeqLcto; }
  TnTipoConta TipoConta() const { return FTipoConta; }
  bool ChamarAcaoALT_I() const { return FChamarAcaoALT_I; }
  void SetChamarAcaoALT_I(bool v) { FChamarAcaoALT_I = v; }
  bool AcaoPgtoAntecipHabilitada() const { return FAcaoPgtoAntecip; }
  // Set by the advance-payment process around the kind-4 item it writes.
  void SetPagamentoPeloProcesso(bool v) { FPagamentoPeloProcesso = v; }

  // Posts the row being edited and applies it, all or nothing: a refusal
  // leaves the values and tables as they were and raises its text.
  void Gravar();
  // Deletes the current item and applies it, all or nothing.
  void Excluir();

  // ALT+I: the advance-payment process for this cash entry, run at once.
  // Answers the process (held by the registry), or null when the action is off.
  platform::DataModule* AbrirPagamentoAntecipacao();
  // Shows the process's form without waiting; set by the desktop.
  std::function<void(platform::DataModule&)> MostrarPagamentoAntecipacao;

  // ---- the accounts pane ----
  struct Conta {
    TnTipoConta tipo = 0;
    QString numeroDcto, serieNS;
    QVariant numeroNS;
    int codigoPessoa = 0;
    platform::Decimal saldo;
    QDate vencimento;
    bool temBaixa = false;
  };
  struct LinhaConta {
    QString texto;
    std::optional<Conta> conta;  // none on the lines of what was settled
    bool marcada = false;
  };
  // What the pane shows.
  struct PainelContas {
    QList<LinhaConta> linhas;
    bool listaHabilitada = true;
    QString titulo, cabecalho, status;
    QString aviso;  // told instead of the lines (payables not installed)
    int linhaAtual = -1;
  };
  const PainelContas& Contas() const { return FPainel; }
  void SetLinhaAtual(int linha);
  platform::Signal<> ContasAlteradas;
  platform::Signal<> FocoPedido;

  // What the "Informações complementares" dialog answers.
  struct Complemento {
    platform::Decimal valor, multa, juro, desconto;
  };
  struct DadosDialogo {
    bool pagamento = false;
    platform::Decimal saldo;
    QVariant caixaConta, caixaPlano;
    QString documento;
  };
  // The dialog; none when the user closed it without OK. The desktop sets
  // the real one; without it the balance is taken as it is.
  std::function<std::optional<Complemento>(const DadosDialogo&)> InformarDadosComplementares;
  static QString NotaDialogo(bool pagamento);

  // Ticking the line: asks the dialog and settles the account from the cash
  // entry. Answers whether it was settled; a refusal is shown and raised.
  bool MarcarConta(int linha);
  // Opens the selected line's receivable (or payable) on its register.
  void actAbrirContaPagarReceber(QObject* sender = nullptr);
  void AtualizarStatusConta();

 protected:
  void ConfigurarAutoValor(platform::Field* campo) override;
  void nClientDataSetAfterOpen() override;
  void nClientDataSetBeforePost() override;
  void nClientDataSetBeforeDelete() override;
  void nClientDataSetAfterDelete() override;
  void nClientDataSetAfterApplyUpdates() override;
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
  void nDataSetProviderReconcileError(const platform::Delta& delta, const QString& erro, platform::UpdateKind kind,
                                      platform::ReconcileAction& acao) override;

 private:
  void Validar();
  void MostrarValores();
  QVariant ClienteDoCaixa(int codigoEscrit, int seqLcto) const;
  void InserirServicoVariavel(const platform::Delta& delta, const QVariant& cliente, const platform::Decimal& unit,
                              const platform::Decimal& total, const QString& chave, int sitAntecipacao);
  void ExcluirServicoGerado(int escrit, int servico, int seq);
  void AjustarAntecipacaoPaga(const platform::Delta& delta, const QVariant& cliente);
  void DesfazerPagamento(int escrit, int servico, int seq, const platform::Decimal& valorItem);
  void ListarContas(int codigoEscrit, int codigoCliente, bool estaInserindo);
  void LiquidarConta(const Conta& conta, const Complemento& c, const QVariant& caixaConta, const QVariant& caixaPlano);

  int FCodigoEscritorio = -1;
  int FSeqLcto = -1;
  QDate FDataLctoCaixa;
  TnTipoConta FTipoConta = 0;
  Valores FValores, FValoresMostrados;
  platform::Decimal FValorCaixaItem;
  bool FChamarAcaoALT_I = false;
  bool FAcaoPgtoAntecip = true;
  bool FPagamentoPeloProcesso = false;
  bool FRecontar = false;

  PainelContas FPainel;
};

class TZuliDCCaixaItem : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCCaixaItem(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
