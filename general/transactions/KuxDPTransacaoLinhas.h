#pragma once
// The transaction page's lines: the origin, calculated-origin and destination
// rows the grids show, each mirroring a line of the shared transaction entity
// by its HASHCODE, the cached chart and quotations they are checked against,
// and the grids' editing keys. What it takes of its page comes through Pagina.
#include <platform/dataset.h>
#include <platform/finance_model.h>

#include <QDate>
#include <QHash>
#include <QScopedValueRollback>
#include <QString>

class TnKuxTransacaoLinhas {
 public:
  enum class Lista { Origens = 1, Destinos = 2, OrigensCalc = 3 };

  // What the lines ask of the page that shows them.
  class Pagina {
   public:
    virtual int EscritorioDaPagina() const = 0;
    virtual QDate DataDaPagina() const = 0;
    // The origins of a transaction born elsewhere take no edits.
    virtual bool OrigensTravadas() const = 0;
    virtual bool UmaPorTitulo() const = 0;
    virtual void LinhasAlteradas() = 0;
    virtual void GravarPagina() = 0;
    virtual void AtualizarAcoesDaPagina() = 0;
    virtual void AvisarTela() const = 0;
    virtual void FocarTela(Lista l, const QString& campo) const = 0;
    virtual ~Pagina() = default;
  };

  explicit TnKuxTransacaoLinhas(Pagina& pagina);
  TnKuxTransacaoLinhas(const TnKuxTransacaoLinhas&) = delete;
  TnKuxTransacaoLinhas& operator=(const TnKuxTransacaoLinhas&) = delete;

  // The line datasets the grids show.
  platform::Dataset CdsOrigem, cdsOrigemUnif, CdsOrigemCalc, CdsDestino, CdsRateioCentroCusto;
  // The cached chart and quotations the lines are checked against.
  platform::Dataset CdsConta, CdsCotacao;
  platform::Dataset& dataset(Lista l);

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

  // Tells the lines a register they cache saved (the chart, quotations):
  // only that dataset is read again.
  void RecarregarCache();
  int LeiturasDoPlano() const { return FLeiturasPlano; }
  // The chart when it is stale (or always), and the day's quotations.
  void CarregarCache(bool forcar);

  // Every row again from the entity's lines, and the split rows.
  void Preencher();
  // The active line's entity line; null on a row without one.
  kux::TConta* LinhaDoRegistro(Lista lista) const;
  // Writes a line into the current row of its list.
  void CopiarParaRegistro(Lista lista, const kux::TConta& c);
  // The destination proposes what still lacks, in its own currency.
  void ProporDestino();
  // A pending row is kept when it carries a value, dropped otherwise.
  void FecharPendentes();
  // The account last seen on a list's current row.
  void LembrarConta(Lista lista, int conta) { FContaVista[static_cast<int>(lista)] = conta; }
  // Rows changed while it lives leave the entity's lines alone.
  [[nodiscard]] QScopedValueRollback<bool> SemEspelhar() { return QScopedValueRollback<bool>(FSincronizando, true); }

 private:
  kux::TTransacao& entidade() const { return kux::TTransacao::GetInstance(); }
  void carregarPlano();
  void carregarCotacoes();
  bool acharCotacao(int moeda, platform::Decimal& cotacao);
  kux::TConta& garantirLinha(Lista lista);
  void sincronizarRegistro(Lista lista);
  void removerLinhaDoRegistro(Lista lista);
  void encherRateios();

  Pagina& FPagina;
  Lista FListaAtiva = Lista::Origens;
  QChar FUltimaTecla;
  QHash<int, int> FContaVista;  // list -> account last seen on its current row
  bool FSincronizando = false;
  int FLeiturasPlano = 0;
};
