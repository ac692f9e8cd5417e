#pragma once
// The transaction page: one receipt, payment or movement of an office typed
// or edited as origin, calculated-origin and destination lines, each row
// mirroring a line of the shared transaction entity by its HASHCODE. The
// entity validates, saves and deletes; this page says when, with which
// rights and questions, and what the screen shows after. The lines' mirror
// and their editing are its collaborator TnKuxTransacaoLinhas, what the
// screen shows is TnKuxTransacaoTela; the run, its rights and questions here.
#include "KuxDPTransacaoLinhas.h"
#include "KuxDPTransacaoTela.h"

#include <platform/dataset.h>
#include <platform/finance_model.h>
#include <platform/process_tab.h>

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

// What the history adjustment asks of a stored transaction's accounting.
struct TnAjusteHistoricosReq {
  int CodigoAcerto = 0;
  bool RefazerContabilizacao = false;
  bool AjustarHistoricos = false;
  QString PrefixoComplemento;  // the entry whose complement every entry takes
};

class TnKuxDPTransacao : public platform::TnDMPowerParamTab, private TnKuxTransacaoLinhas::Pagina {
  Q_OBJECT
 public:
  using Lista = TnKuxTransacaoLinhas::Lista;
  using Acoes = TnKuxTransacaoTela::Acoes;

  explicit TnKuxDPTransacao(QObject* parent = nullptr);
  ~TnKuxDPTransacao() override;

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;
  void ValidarDado() override;
  void Executar() override;
  void actGravarExecute(QObject* sender = nullptr) override;
  void actCancelarExecute(QObject* sender = nullptr) override;
  QStringList PegarRelatorios() const override;
  // Headless: the receipt where one is offered, else nothing.
  QString ImprimirResultado() override;
  // Headless: status line, lines and totals.
  QStringList PegarSaidas() const override;

  // Offers to save pending changes; true only when nothing is left unsaved.
  Q_INVOKABLE bool FecharJanela();
  // "Excluir Transação".
  Q_INVOKABLE void ExcluirTransacao();
  // "Integração Contábil": the accounting entries' module of this
  // transaction, its parameters set; null while the action is off. The
  // screen shows its form.
  Q_INVOKABLE platform::TnDMPowerParam* AbrirIntegracaoContabil();
  // Loads the transaction set in the parameters, then redoes its accounting
  // through the accounting module, or gives every accounting entry of it the
  // complement of the first entry that begins with the request's prefix.
  // Raises with the reason when it cannot.
  void RecriarContabilizacoes(const TnAjusteHistoricosReq& req);
  // "Documentos Diversos": the documents register linked to this
  // transaction, or a message that this installation lacks it; null then.
  // Its changes wait for the transaction's save or cancel.
  platform::DataModule* AbrirDocumentos();
  // After the documents' form closed: pending documents change the page.
  void DepoisDocumentos();
  // "Imprimir Recibo": the report's path, empty when not offered.
  QString ImprimirRecibo();
  // "Títulos" (Ctrl+Shift+T): the title picker; its lines become origin rows,
  // its date and per-title flag come back. A new receipt of one client with
  // a contract cash account gets that account as a suggested destination.
  Q_INVOKABLE void AbrirTitulos();
  // Titles handed over by the desk are marked at once, without the picker's
  // window: when the screen shows the page, or after a headless run.
  void MarcarTitulosPendentes();
  void ConcluirSemTela() override;
  // "Títulos Integração" (Ctrl+Shift+L): the view of what an integrated
  // transaction received.
  Q_INVOKABLE void AbrirTitulosIntegracao();
  // "Detalhamento" (F6) of the active row.
  Q_INVOKABLE void AbrirDetalhamento();
  // "Rateio Centros de Custo Financeiro" and "Cheques" (Ctrl+Shift+Q) of the
  // active row's line.
  Q_INVOKABLE void AbrirRateioCentroCusto();
  Q_INVOKABLE void AbrirCheques();

  // The lines the grids show and edit, and what the screen shows.
  TnKuxTransacaoLinhas& Linhas() { return FLinhas; }
  const TnKuxTransacaoLinhas& Linhas() const { return FLinhas; }
  const TnKuxTransacaoTela& Tela() const { return FTela; }

  kux::TTransacao& Entidade() const { return kux::TTransacao::GetInstance(); }
  int CodigoEscrit() const { return FEscrit; }
  int CodigoAcerto() const { return FCodigo; }

  // The one-row header (office, code).
  platform::Dataset CdsAcerto;

  // Set by the form: moves the focus to a grid's column (account 1, value).
  std::function<void(Lista, const QString& campo)> OnFoco;
  // Set by the form: after every change of rows, totals or actions.
  std::function<void()> OnAtualizarTela;

 private:
  // What the lines take of the page.
  int EscritorioDaPagina() const override { return FEscrit; }
  QDate DataDaPagina() const override { return FData; }
  bool OrigensTravadas() const override { return FTela.origensBloqueadas; }
  bool UmaPorTitulo() const override { return FUmaPorTitulo; }
  void LinhasAlteradas() override { SetTemAlteracao(true); }
  void GravarPagina() override { actGravarExecute(); }
  void AtualizarAcoesDaPagina() override { atualizarAcoes(); }
  void AvisarTela() const override { avisar(); }
  void FocarTela(Lista l, const QString& campo) const override { focar(l, campo); }

  void lerCabecalho();
  void resetarEntidade();
  void esvaziarParaNova();
  void iniciarNovaTransacao();
  void escreverStatus();
  void aplicarBloqueio();
  void atualizarAcoes();
  void mostrarMensagens();
  void depoisDoCompanheiro();
  // The documents module when it holds this page's transaction.
  platform::DataModule* documentosDaPagina() const;
  void descartarDocumentos();
  void avisar() const {
    if (OnAtualizarTela) OnAtualizarTela();
  }
  void focar(Lista l, const QString& campo) const {
    if (OnFoco) OnFoco(l, campo);
  }

  int FEscrit = 0, FCodigo = 0, FOperacao = 1, FPessoa = 0;
  QDate FData;
  bool FUmaPorTitulo = false;
  QString FTitulosBaixar;         // taken once from pListaTitulosBaixar
  QStringList FTitulosInvalidos;  // its items that name no title
  bool FMarcaRecebimento = false;
  TnKuxTransacaoLinhas FLinhas{*this};
  TnKuxTransacaoTela FTela;
  QPointer<platform::DataModule> FDocumentos;
};
