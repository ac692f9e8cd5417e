#pragma once
// "Transação - Cheques": the cheques of one line of the transaction being
// edited: received cheques into a cheque account, own cheques issued from a
// bank account, portfolio cheques passed on. The list shows the line's
// cheques (and, to pass on, the portfolio); each one taken is a TnCheque of
// the line. Nothing is written here: the transaction's save does it.
#include <platform/finance_model.h>
#include <platform/process_grid.h>

#include <QDate>
#include <QStringList>

class TnKuxDPTransacaoCheque : public platform::TnDMPowerParamGrid {
  Q_OBJECT
 public:
  enum OperacaoFechar { AtualizarValorConta = 0, ValidarTotalConta = 1 };
  enum Estado { Inserindo = 0, Excluindo = 1, Editando = 2 };

  // What the screen does for an operation (1 receipt, 2 payment, 3 movement),
  // a line kind (1 origin, 2 destination), its movement type and its
  // account's modality: mode 0 own cheques issued, 1 cheques entered on the
  // receiving side, 2 portfolio cheques chosen; the status new cheques get;
  // the entry parameters shown and required, shown only, and hidden.
  struct Modo {
    int modo = 2;
    int status = 0;
    QStringList obrigatorios, opcionais, ocultos;
  };
  static Modo EscolherModo(int operacao, int lista, int tipoMovimento, int modalidade);
  static QStringList ParametrosEntrada();

  explicit TnKuxDPTransacaoCheque(QObject* parent = nullptr);

  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEscrit"); }
  QString PegarTituloForm() const override { return QStringLiteral("Transação - Cheques"); }
  // Headless there is no line to hand over: the page's load prints it.
  QString MotivoSemTela() const override;
  std::pair<int, int> PegarTamanhoForm() const override { return {1000, 700}; }
  void ValidarDado() override;
  // Modes 0 and 1: the cheque typed enters (or replaces the one edited);
  // mode 2: the issue-date filter.
  void Executar() override;
  void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void nDBGridDblClick() override { Alternar(); }
  EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const override;
  // The window is closing (close box or confirmation); a refusal raises, and
  // the opener shows the window again with what was typed.
  void FecharForm(bool confirmado = false);
  // A cheque was just entered: the window goes on for the next one.
  bool ContinuarAberta() {
    const bool c = FContinuar;
    FContinuar = false;
    return c;
  }

  void Preparar(kux::TConta& linha, int lista, const QDate& inicio, const QDate& fim, int operacaoFechar);
  // Nothing remains to cover, the line holds cheques and a sibling module
  // runs: the screen has nothing to do.
  bool FecharAoAbrir() const { return FFecharAoAbrir; }

  // The current row in or out of the line (Enter, double click).
  void Alternar();
  // "Editar" (F2): the current row's cheque into the entry parameters.
  void Editar();
  // "Excluir" (Ctrl+Del), after "Deseja excluir o registro atual?".
  void Excluir();
  // "Cancelar" (Shift+Esc).
  void Cancelar();

  platform::Dataset& Cheques() { return nClientDataSet; }
  int ModoAtual() const { return FModo.modo; }
  int StatusNovo() const { return FModo.status; }
  Estado EstadoEdicao() const { return FEstado; }
  // "Inserindo ", "Editando " or "Excluindo ".
  QString TextoEstado() const;
  int Quantidade() const { return FQuantidade; }
  platform::Decimal Total() const { return FTotal; }
  // "Cheque recebido na data 10/12/2026".
  static QString Historico(int status, const QDate& emissao);

 private:
  kux::TTransacao& transacao() const { return kux::TTransacao::GetInstance(); }
  bool contaCheque() const;
  void aplicarModo();
  void carregarLista();
  void preencherTitular();
  void aplicarPadroes();
  void limparEntrada();
  void conferirMovimentoPosterior();
  void anexar(kux::TnCheque& ch);
  void recontar();
  bool selecionada() const;

  kux::TConta* FLinha = nullptr;
  int FLista = 1;
  int FTipoMov = 1;
  int FOperacaoFechar = AtualizarValorConta;
  Modo FModo;
  Estado FEstado = Inserindo;
  int FHashEditado = 0;
  int FQuantidade = 0;
  platform::Decimal FTotal;
  bool FFecharAoAbrir = false;
  bool FContinuar = false;
};
