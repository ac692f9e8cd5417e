/*
 * Runs a process module from validation to the final messages. ProcessRunner::run checks the
 * parameters first, with no transaction of its own, then calls AntesExecutareAbrirTransacao,
 * Executar and DepoisExecutareFecharTransacao in that order. Every std::exception caught on the
 * way becomes a status and message in RunResult, and a failure during execution also rolls the
 * connection back to the depth it had before. FTransacaoAberta ties the open and close steps
 * together, so a process that opens no transaction commits none.
 */
#include <platform/process.h>

#include <platform/db.h>
#include <platform/error.h>

namespace platform {

TnDMPowerParam::TnDMPowerParam(QObject* parent) : DataModule(parent) {}

TnDMPowerParam::~TnDMPowerParam() = default;

void TnDMPowerParam::DataModuleCreate() {
  DataModule::DataModuleCreate();
  if (!FParametrosConfigurados) {
    // Set before the call, so creating the module again, or from inside ConfigurarParametros, does
    // not add the parameters twice.
    FParametrosConfigurados = true;
    ConfigurarParametros(npqPowerParam);
  }
  npqPowerParam.OnParamChange = [this](TnpqParamItem& item) { npqPowerParamParamChange(item); };
  npqPowerParam.OnParamEnter = [this](TnpqParamItem& item) { npqPowerParamParamEnter(item); };
  npqPowerParam.OnParamExit = [this](TnpqParamItem& item) { npqPowerParamParamExit(item); };
}

void TnDMPowerParam::ConfigurarParametros(TnpqPowerParam&) {}

void TnDMPowerParam::AntesExecutareAbrirTransacao() {
  if (FNaoCriarTrans || FTransacaoAberta) return;
  nDMConexao().StartTransaction(1, true, false);
  // Marked only after StartTransaction returned; if it throws, the closing step finds nothing to
  // commit.
  FTransacaoAberta = true;
}

void TnDMPowerParam::DepoisExecutareFecharTransacao() {
  if (!FTransacaoAberta) return;
  // Cleared before Commit, so a commit that throws does not leave the module believing it still
  // holds a transaction.
  FTransacaoAberta = false;
  nDMConexao().Commit(1);
}

void TnDMPowerParam::Msg(int kind, const QString& text) { FMsgLista->add(kind, text); }

MessageNode* TnDMPowerParam::MsgTree(int kind, const QString& text, MessageNode* parent) {
  return FMsgTree->add(kind, text, parent);
}

QString TnDMPowerParam::TextoMensagens() const { return FMsgLista->toText() + FMsgTree->toText(); }

void TnDMPowerParam::SetProgressoVisivel(int npv) {
  switch (npv) {
    case npvSimples:
      FProgresso.MostrarSimples();
      break;
    case npvMultiplo:
      FProgresso.MostrarMultiplo();
      break;
    default:
      FProgresso.Ocultar();
      break;
  }
}

bool TnDMPowerParam::ExecutarProcesso() { return ProcessRunner().run(*this).semErros; }

// Everything the run opened goes back, the process's own levels included:
// a failed run must not leave transaction 1 open for whatever comes next.
static void DesfazerAte(int profundidade) {
  TnDMConexao& con = nDMConexao();
  while (con.depth() > profundidade) {
    const int antes = con.depth();
    con.RollBack(1);
    // A rollback that did not lower the depth would make this loop endless.
    if (con.depth() >= antes) break;
  }
}

RunResult ProcessRunner::run(TnDMPowerParam& process) const {
  RunResult r;
  process.FProgresso.LimparCancelamento();
  try {
    process.npqPowerParam.VerificarObrigatorios();
    process.ValidarDado();
  } catch (const EnParam& e) {
    r.status = RunResult::Status::Recusado;
    r.mensagem = e.mensagem();
    r.item = e.item();
    r.semErros = false;
    if (FExibir) FExibir(e.mensagem());
    return r;
  } catch (const EAbort&) {
    r.status = RunResult::Status::Abortado;
    r.semErros = !process.TemMsgErro();
    return r;
  } catch (const std::exception& e) {
    const auto* erro = dynamic_cast<const Error*>(&e);
    r.status = RunResult::Status::Falhou;
    r.mensagem = erro ? erro->mensagem() : QString::fromUtf8(e.what());
    r.semErros = false;
    process.MsgTree(TnTipoMensagem::ntMsgErro, r.mensagem);
    if (FExibir) FExibir(r.mensagem);
    return r;
  }

  // Taken before the process opens anything. If the caller is at depth 1 and the run fails at
  // depth 3, two levels are undone and the caller's own stays.
  const int profundidade = nDMConexao().depth();
  // Named for whoever waits on a row this run holds.
  if (nDMConexao().isOpen()) {
    const QString titulo = process.PegarTituloForm();
    AnunciarExecucao(nDMConexao(),
                     QStringLiteral("o processo %1").arg(titulo.isEmpty() ? process.className() : titulo));
  }
  try {
    process.AntesExecutareAbrirTransacao();
    process.Executar();
    process.DepoisExecutareFecharTransacao();
  } catch (const EAbort&) {
    process.FTransacaoAberta = false;
    DesfazerAte(profundidade);
    r.status = RunResult::Status::Abortado;
  } catch (const std::exception& e) {
    process.FTransacaoAberta = false;
    try {
      DesfazerAte(profundidade);
    } catch (const std::exception&) {
      // The run's own error is the one to report; a lost connection says the same.
    }
    const auto* erro = dynamic_cast<const Error*>(&e);
    r.status = RunResult::Status::Falhou;
    r.mensagem = erro ? erro->mensagem() : QString::fromUtf8(e.what());
    process.MsgTree(TnTipoMensagem::ntMsgErro, r.mensagem);
    // With both display flags off the block at the end shows nothing, so the error has to be shown
    // here.
    if (FExibir && !(process.GetMsgTreeExibir() || process.GetMsgExibir())) FExibir(r.mensagem);
  }

  // Judged by the messages, not by the exceptions: a run that finished and committed still comes
  // out with semErros false when TemMsgErro finds an error.
  r.semErros = !process.TemMsgErro();
  if (FExibir) {
    // The list and the tree at the end of a run with a screen.
    QString texto;
    if (process.GetMsgExibir()) texto += process.GetMsgLista().toText();
    if (process.GetMsgTreeExibir() && process.GetMsgTreeLista()) texto += process.GetMsgTreeLista()->toText();
    if (!texto.isEmpty()) FExibir(texto.trimmed());
  }
  return r;
}

}  // namespace platform
