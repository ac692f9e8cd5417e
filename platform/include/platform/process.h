#pragma once
#include <utility>
// Processes: a data module with parameters, a validation, a run in its own
// transaction, messages and progress. Runs headless; forms mirror it.
#include <platform/datamodule.h>
#include <platform/msgtree.h>
#include <platform/params.h>
#include <platform/progress.h>

#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

// The hooks a process fills, in one base: its parameters and their events,
// the check before a run, the run itself and what its form shows. Overrides
// call the inherited first.
class GanchosProcesso {
 public:
  virtual ~GanchosProcesso() = default;

  /// Where a process declares its parameters; called once by DataModuleCreate.
  virtual void ConfigurarParametros(TnpqPowerParam& params) {}
  virtual QString PegarVerificaSelecao() const { return QString(); }
  /// Checks the parameters before a run; a refusal raises EnParam(item, message).
  virtual void ValidarDado() {}
  /// The work. Called directly by code it gets no transaction from the base.
  virtual void Executar() {}
  /// The form class that shows the parameters; empty: the framework's own.
  virtual QString GetFormClass() const { return QString(); }
  // Width and height of the parameter form; {0, 0} lets the form size itself.
  virtual std::pair<int, int> PegarTamanhoForm() const { return {0, 0}; }
  // The parameter form's title; empty: the menu entry's caption.
  virtual QString PegarTituloForm() const { return QString(); }
  // The parameter form shows each named group as a tab of one page control,
  // the parameters of no group above it. The page is the process's: the form
  // tells it the tab chosen and shows the one a run leaves.
  virtual bool GruposEmAbas() const { return false; }
  virtual int PaginaAtiva() const { return 0; }
  virtual void SetPaginaAtiva(int) {}
  virtual QStringList PegarRelatorios() const { return {}; }
  /// A desk that only makes sense on the screen says here what to run
  /// instead; --run then refuses it as a usage error.
  virtual QString MotivoSemTela() const { return QString(); }
  // The parameter object's events, bound at creation.
  virtual void npqPowerParamParamChange(TnpqParamItem&) {}
  virtual void npqPowerParamParamEnter(TnpqParamItem&) {}
  virtual void npqPowerParamParamExit(TnpqParamItem&) {}

 protected:
  GanchosProcesso() = default;
};

class TnDMPowerParam : public DataModule, public GanchosProcesso {
  Q_OBJECT
 public:
  explicit TnDMPowerParam(QObject* parent = nullptr);
  ~TnDMPowerParam() override;

  // Declares the parameters (ConfigurarParametros) and binds their events.
  // Overrides call the inherited one first.
  void DataModuleCreate() override;

  /// Opens transaction 1 for the run unless FNaoCriarTrans.
  virtual void AntesExecutareAbrirTransacao();
  /// Commits what AntesExecutareAbrirTransacao opened.
  virtual void DepoisExecutareFecharTransacao();

  TnpqParamItem& Param(const QString& alias) { return npqPowerParam.Param(alias); }

  // Messages: Msg adds a line to the list, MsgTree a node to the tree.
  void Msg(int kind, const QString& text);
  void Msg(TnTipoMensagem kind, const QString& text) { Msg(static_cast<int>(kind), text); }
  MessageNode* MsgTree(int kind, const QString& text, MessageNode* parent = nullptr);
  MessageNode* MsgTree(TnTipoMensagem kind, const QString& text, MessageNode* parent = nullptr) {
    return MsgTree(static_cast<int>(kind), text, parent);
  }
  void LimparMsgLista() { FMsgLista->clear(); }
  void LimparMsgTreeLista() { FMsgTree->clear(); }
  MessageList& GetMsgLista() { return *FMsgLista; }
  MessageTree* GetMsgTreeLista() { return FMsgTree; }
  // Makes this process write into another's tree; null returns to its own.
  void SetMsgTreeLista(MessageTree* tree) { FMsgTree = tree ? tree : &FMsgTreePropria; }
  // Lends this process's list to `borrower`, which writes into it until
  // RetornarMsgLista takes it back.
  void GuardarMsgLista(TnDMPowerParam& borrower) { borrower.FMsgLista = FMsgLista; }
  void RetornarMsgLista(TnDMPowerParam& borrower) { borrower.FMsgLista = &borrower.FMsgListaPropria; }
  // Whether the list or the tree holds an error, at any level.
  bool TemMsgErro() const { return FMsgLista->temErro() || FMsgTree->temErro(); }
  // List then tree, for plain output.
  QString TextoMensagens() const;

  void SetMsgExibir(bool v) { FMsgExibir = v; }
  bool GetMsgExibir() const { return FMsgExibir; }
  void SetMsgTreeExibir(bool v) { FMsgTreeExibir = v; }
  bool GetMsgTreeExibir() const { return FMsgTreeExibir; }

  TnFraProgresso& GetProgresso() { return FProgresso; }
  void SetProgressoVisivel(int npv);
  // The user's "Cancelar".
  bool Cancelado() const { return FProgresso.Cancelado(); }

  // Runs the whole chain through ProcessRunner; true when it ended without an error message.
  bool ExecutarProcesso();

  TnpqPowerParam npqPowerParam;
  // Set at creation: the base opens no transaction around Executar.
  bool FNaoCriarTrans = false;

 protected:
  // Whether this run's transaction is open (set by AntesExecutareAbrirTransacao).
  bool FTransacaoAberta = false;

 private:
  friend class ProcessRunner;

  MessageList FMsgListaPropria;
  MessageTree FMsgTreePropria;
  MessageList* FMsgLista = &FMsgListaPropria;
  MessageTree* FMsgTree = &FMsgTreePropria;
  bool FMsgExibir = false;
  bool FMsgTreeExibir = false;
  bool FParametrosConfigurados = false;
  TnFraProgresso FProgresso;
};

// A lent message list that comes back also when the borrower's run fails.
class EmprestimoMsgLista {
 public:
  EmprestimoMsgLista(TnDMPowerParam& dono, TnDMPowerParam& borrower) : FDono(dono), FBorrower(borrower) {
    FDono.GuardarMsgLista(FBorrower);
  }
  ~EmprestimoMsgLista() { FDono.RetornarMsgLista(FBorrower); }
  EmprestimoMsgLista(const EmprestimoMsgLista&) = delete;
  EmprestimoMsgLista& operator=(const EmprestimoMsgLista&) = delete;

 private:
  TnDMPowerParam& FDono;
  TnDMPowerParam& FBorrower;
};

struct RunResult {
  enum class Status {
    Concluido,  // Executar returned
    Recusado,   // a parameter was refused: nothing ran
    Abortado,   // EAbort: silent, rolled back
    Falhou,     // an exception escaped Executar: rolled back, recorded as an error
  };
  Status status = Status::Concluido;
  QString mensagem;      // the refusal's or the failure's text
  QString item;          // the refused parameter's alias
  bool semErros = true;  // no error message at the end (exit status 0)
};

// The run chain: required parameters and ValidarDado → AntesExecutareAbrirTransacao
// → Executar → DepoisExecutareFecharTransacao; an escaping exception rolls the
// run back, and the messages are shown at the end when a screen is there.
class ProcessRunner {
 public:
  using Exibir = std::function<void(const QString&)>;

  // `exibir` shows a text to the user (the dialog service's nShowMessage);
  // empty for headless runs, which keep everything in the process.
  explicit ProcessRunner(Exibir exibir = {}) : FExibir(std::move(exibir)) {}

  RunResult run(TnDMPowerParam& process) const;

 private:
  Exibir FExibir;
};

}  // namespace platform
