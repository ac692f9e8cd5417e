#pragma once
// The transaction page: one receipt, payment or movement of an office typed
// or edited as origin, calculated-origin and destination lines, each row
// mirroring a line of the shared transaction entity by its HASHCODE. The
// entity validates, saves and deletes; this page says when, with which
// rights and questions, and what the screen shows after. Each concern has
// its file: the lines' mirror in KuxDPTransacaoLinhas.cpp, the screen's
// state in KuxDPTransacaoTela.cpp, the run, its rights and questions here.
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

class TnKuxDPTransacao : public platform::TnDMPowerParamTab {
  Q_OBJECT
 public:
  enum class Lista { Origens = 1, Destinos = 2, OrigensCalc = 3 };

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

  // Line editing, as the grids drive it.
  void SetListaAtiva(Lista l) { FListaAtiva = l; }
  Lista ListaAtiva() const { return FListaAtiva; }
  // Text typed into the account field of the current row.
  void DigitarConta(Lista lista, const QString& texto);
  // Leaving the account field of the current row.
  void SairConta(Lista lista);
  // Leaving the value field by an advance key (Tab, Enter, Down).
  void SairValor(Lista lista);
  // A key on a grid; a consumed key is set to 0.
  void TeclaGrade(Lista lista, int& key, Qt::KeyboardModifiers modificadores);
  // Shift+Enter marks a move backwards: the value exit then does nothing.
  void MarcarTecla(QChar tecla) { FUltimaTecla = tecla; }

  // What the screen shows.
  struct Acoes {
    bool excluir = false, detalhamento = false, titulos = false, cheques = false, integracao = false, rateio = false,
         documentos = false;
    bool titulosIntegracaoVisivel = false, imprimirReciboVisivel = false;
    QString captionTitulos = QStringLiteral("Títulos");
  };
  const Acoes& GetAcoes() const { return FAcoes; }
  const QString& StatusLinha() const { return FStatus; }
  const QString& PainelAlteracao() const { return FPainelAlteracao; }
  bool TitulosVisiveis() const { return FTitulosVisiveis; }
  bool OrigensBloqueadas() const { return FBloqueado; }
  // "#,##0.00" texts and the balance's colour (0 black, 255 red, 32768 green).
  QString TextoTotalOrigem() const;
  QString TextoTotalDestino() const;
  QString TextoSaldo() const;
  int CorSaldo() const;

  kux::TTransacao& Entidade() const { return kux::TTransacao::GetInstance(); }
  int CodigoEscrit() const { return FEscrit; }
  int CodigoAcerto() const { return FCodigo; }

  // The line datasets the grids show, and the one-row header (office, code).
  platform::Dataset CdsOrigem, cdsOrigemUnif, CdsOrigemCalc, CdsDestino, CdsRateioCentroCusto, CdsAcerto;
  // The cached chart and quotations the lines are checked against.
  platform::Dataset CdsConta, CdsCotacao;

  // Tells the page a register it caches saved (the chart, quotations):
  // only that dataset is read again.
  void RecarregarCache();
  int LeiturasDoPlano() const { return FLeiturasPlano; }

  // Set by the form: moves the focus to a grid's column (account 1, value).
  std::function<void(Lista, const QString& campo)> OnFoco;
  // Set by the form: after every change of rows, totals or actions.
  std::function<void()> OnAtualizarTela;

 private:
  platform::Dataset& dataset(Lista l);
  void lerCabecalho();
  void resetarEntidade();
  void esvaziarParaNova();
  void carregarCache(bool forcar);
  void carregarPlano();
  void carregarCotacoes();
  bool acharCotacao(int moeda, platform::Decimal& cotacao);
  void preencherLinhas();
  void copiarLinhaParaRegistro(Lista lista, const kux::TConta& c);
  kux::TConta* linhaDoRegistro(Lista lista) const;
  kux::TConta& garantirLinha(Lista lista);
  void sincronizarRegistro(Lista lista);
  void removerLinhaDoRegistro(Lista lista);
  void fecharPendentes();
  void iniciarNovaTransacao();
  void escreverStatus();
  void aplicarBloqueio();
  void atualizarAcoes();
  void mostrarMensagens();
  void proporDestino();
  void encherRateios();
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
  Lista FListaAtiva = Lista::Origens;
  QChar FUltimaTecla;
  QHash<int, int> FContaVista;  // list -> account last seen on its current row
  bool FBloqueado = false;
  bool FMarcaRecebimento = false;
  bool FTitulosVisiveis = true;
  bool FSincronizando = false;
  Acoes FAcoes;
  QString FStatus, FPainelAlteracao;
  int FLeiturasPlano = 0;
  QPointer<platform::DataModule> FDocumentos;
};
