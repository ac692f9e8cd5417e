/*
 * Gives the program one place to ask questions and show messages, with the answering object
 * swappable at run time. The free functions in Ndialogs forward to Dialogs::current(), which is
 * the installed object or, with none installed, a headless fallback. The scripted kind consumes a
 * queue of expectations in the order they were added and fails on a question that does not match
 * the front one. The headless kind takes its answers from the list given at construction and
 * throws Error when it has none to give. The installed object is shared by the whole process, so a
 * temporary replacement is best held by a DialogsGuard, which puts the former one back.
 */
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>

#include <QRegularExpression>
#include <cstdio>

namespace platform {

// Holds the installed object, null when there is none. Being a local static it is built on first
// use, so code run during static initialization can already call it.
static std::unique_ptr<Dialogs>& slot() {
  static std::unique_ptr<Dialogs> s;
  return s;
}

Dialogs& Dialogs::current() {
  // The fallback gets no answers here: messages still go to stderr, while a question throws.
  static HeadlessDialogs padrao;
  return slot() ? *slot() : padrao;
}

// Takes ownership and destroys the object installed before, so references from current() to that
// one end here. A null pointer brings the fallback back.
void Dialogs::install(std::unique_ptr<Dialogs> dialogs) { slot() = std::move(dialogs); }

// The move leaves the slot null, so current() returns the fallback until the next install.
std::unique_ptr<Dialogs> Dialogs::release() { return std::move(slot()); }

// The raw pointer is read before the body moves the object away. Releasing the previous object
// first empties the slot, so the install below has nothing to destroy.
DialogsGuard::DialogsGuard(std::unique_ptr<Dialogs> dialogs) : FAtual(dialogs.get()), FAnterior(Dialogs::release()) {
  Dialogs::install(std::move(dialogs));
}

// Destroys the guard's own object while restoring the previous one. Nested guards must therefore
// end in the reverse order of their creation.
DialogsGuard::~DialogsGuard() { Dialogs::install(std::move(FAnterior)); }

// Scripted

static std::function<void(const QString&)>& failureHandler() {
  // Empty until a handler is set; failures are then reported by the exception alone.
  static std::function<void(const QString&)> h;
  return h;
}

void ScriptedDialogs::setFailureHandler(std::function<void(const QString&)> handler) {
  failureHandler() = std::move(handler);
}

// A destructor must not throw, so expectations left over go to the handler instead of through
// falhar.
ScriptedDialogs::~ScriptedDialogs() {
  if (FFila.empty() || !failureHandler()) return;
  QStringList faltam;
  for (const Esperada& e : FFila) faltam << e.contem;
  failureHandler()(QStringLiteral("Perguntas esperadas e não feitas: ") + faltam.join(QStringLiteral(" | ")));
}

ScriptedDialogs& ScriptedDialogs::expect(const QString& contains, const QString& answer) {
  FFila.push_back({contains, Tipo::Resposta, answer});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expectCancel(const QString& contains) {
  FFila.push_back({contains, Tipo::Cancelar, {}});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::expectMessage(const QString& contains) {
  FFila.push_back({contains, Tipo::Mensagem, {}});
  return *this;
}

ScriptedDialogs& ScriptedDialogs::setStrictMessages(bool strict) {
  FStrictMessages = strict;
  return *this;
}

// Does not return normally, and callers rely on it: nMessageDlg ends with this call and has no
// return after it.
void ScriptedDialogs::falhar(const QString& motivo) {
  if (failureHandler()) failureHandler()(motivo);
  throw Error(motivo);
}

std::optional<QString> ScriptedDialogs::responder(const QString& prompt) {
  // Recorded before the checks, so the transcript also shows the question that failed.
  FTranscript << prompt;
  if (FFila.empty()) falhar(QStringLiteral("Pergunta inesperada: %1").arg(prompt));
  // A copy, because pop_front destroys the queued element while its answer is still needed.
  const Esperada e = FFila.front();
  // A pending message blocks questions too. After expectMessage("Salvo") and expect("Continuar"),
  // asking "Continuar?" before the message is shown fails.
  if (e.tipo == Tipo::Mensagem || !prompt.contains(e.contem, Qt::CaseInsensitive))
    falhar(QStringLiteral("Pergunta inesperada: %1 (esperada: %2)").arg(prompt, e.contem));
  // Removed only after a match, so a failed expectation stays queued and the destructor lists it
  // as well.
  FFila.pop_front();
  if (e.tipo == Tipo::Cancelar) return std::nullopt;
  FTranscript << QStringLiteral("-> ") + e.resposta;
  return e.resposta;
}

int ScriptedDialogs::nMessageDlg(const QString& text, DlgKind, const QStringList& buttons, int) {
  const std::optional<QString> r = responder(text);
  // Cancel counts as the last button: index 2 for Sim, Não, Cancelar, and 0 when there are no
  // buttons.
  if (!r) return buttons.isEmpty() ? 0 : buttons.size() - 1;
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i].compare(*r, Qt::CaseInsensitive) == 0) return i;
  falhar(QStringLiteral("Botão \"%1\" não existe na pergunta: %2").arg(*r, text));
}

void ScriptedDialogs::nShowMessage(const QString& text) {
  FMensagens << text;
  FTranscript << text;
  // A message uses up the front expectation only when it matches. Otherwise the queue stays as it
  // is, and outside strict mode the message simply passes.
  if (!FFila.empty() && FFila.front().tipo == Tipo::Mensagem &&
      text.contains(FFila.front().contem, Qt::CaseInsensitive)) {
    FFila.pop_front();
    return;
  }
  if (FStrictMessages) falhar(QStringLiteral("Mensagem inesperada: %1").arg(text));
}

bool ScriptedDialogs::nInputQueryListBox(const QString& caption, const QStringList& items, QString& chosen) {
  const std::optional<QString> r = responder(caption);
  if (!r) return false;
  // The item must match exactly, case included, unlike a button's caption.
  if (!items.contains(*r)) falhar(QStringLiteral("Item \"%1\" não existe na lista: %2").arg(*r, caption));
  chosen = *r;
  return true;
}

std::optional<QString> ScriptedDialogs::SolicitarDado(const QString& dictionaryField, const QString& caption,
                                                      const QString&) {
  // The default value is not consulted, so the script has to supply the answer even when it equals
  // the default.
  return responder(caption.isEmpty() ? dictionaryField : caption);
}

std::optional<QString> ScriptedDialogs::InputQuery(const QString& caption, const QString& prompt, const QString&) {
  // An expectation may match text from the caption, the prompt or both, since they are joined by
  // one space.
  return responder(caption + QLatin1Char(' ') + prompt);
}

std::optional<QString> ScriptedDialogs::escolherArquivo(const FileChoice& choice) { return responder(choice.caption); }

std::optional<QString> ScriptedDialogs::escolherPasta(const QString& caption, const QString&) {
  return responder(caption);
}

std::optional<QString> ScriptedDialogs::escolherCertificado(const QStringList& certificados) {
  return responder(QStringLiteral("Certificado: ") + certificados.join(QStringLiteral("; ")));
}

// Headless

HeadlessDialogs::HeadlessDialogs(QStringList answers, bool repetir) : FRepetir(repetir) {
  // "reenviar=Sim": a word, then "="; a path or a caption never starts so.
  static const QRegularExpression nomeada(QStringLiteral("^([A-Za-z][A-Za-z0-9_]*)=(.*)$"));
  // Named answers are kept apart so that they do not shift the positional ones: "reenviar=Sim",
  // "2" leaves "2" as the first positional answer.
  for (const QString& a : answers) {
    const auto m = nomeada.match(a);
    if (m.hasMatch())
      FNomeadas.append({m.captured(1), m.captured(2)});
    else
      FRespostas << a;
  }
}

QString HeadlessDialogs::proximaResposta(const QString& pergunta) {
  if (FRespostas.isEmpty()) throw Error(QStringLiteral("Pergunta sem resposta na execução sem tela: %1").arg(pergunta));
  // With FRepetir the last answer is kept for all later questions: "Sim", "Não" gives Sim, Não,
  // Não and so on. Without it the third question throws.
  return FRepetir && FRespostas.size() == 1 ? FRespostas.first() : FRespostas.takeFirst();
}

int HeadlessDialogs::botao(const QString& r, const QString& text, const QStringList& buttons) const {
  // The whole caption is tried on all the buttons first, so "Sim" prefers a plain "Sim" even when
  // "Sim (Ordem: 1)" comes before it.
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i].compare(r, Qt::CaseInsensitive) == 0) return i;
  // "Sim" answers the first of "Sim (Ordem: ...)" buttons: a caption's words before its note.
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i].startsWith(r.trimmed() + QStringLiteral(" ("), Qt::CaseInsensitive)) return i;
  throw Error(QStringLiteral("Resposta \"%1\" não é um dos botões (%2) da pergunta: %3")
                  .arg(r, buttons.join(QStringLiteral(", ")), text));
}

int HeadlessDialogs::nMessageDlg(const QString& text, DlgKind, const QStringList& buttons, int) {
  // The answer is taken from the list before it is checked against the buttons.
  return botao(proximaResposta(text), text, buttons);
}

int HeadlessDialogs::nMessageDlgNomeada(const QString& nome, const QString& text, DlgKind, const QStringList& buttons,
                                        int) {
  // Leaves the positional answers untouched and does not use up the named one, so the same name
  // can be asked again. With a duplicate name the first answer given wins.
  for (const auto& [n, r] : FNomeadas)
    if (n.compare(nome, Qt::CaseInsensitive) == 0) return botao(r, text, buttons);
  throw Error(QStringLiteral("A pergunta só é respondida sem tela por --answer %1=%2: %3")
                  .arg(nome, buttons.join(QLatin1Char('|')), text));
}

void HeadlessDialogs::nShowMessage(const QString& text) {
  // Written to stderr, which keeps messages out of whatever goes to stdout.
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::fflush(stderr);
}

bool HeadlessDialogs::nInputQueryListBox(const QString& caption, const QStringList& items, QString& chosen) {
  const QString r = proximaResposta(caption);
  // Captions are tried before positions, so an item called "2" beats the second item. The caller
  // gets the list's own spelling, not the answer's.
  for (const QString& item : items)
    if (item.compare(r.trimmed(), Qt::CaseInsensitive) == 0) {
      chosen = item;
      return true;
    }
  bool numero = false;
  const int n = r.trimmed().toInt(&numero);
  // Positions count from 1: "2" picks B from A, B, C, while "0" and "4" fall through to the error.
  if (numero && n >= 1 && n <= items.size()) {
    chosen = items.at(n - 1);
    return true;
  }
  QStringList opcoes;
  for (int i = 0; i < items.size(); ++i) opcoes << QStringLiteral("%1 %2").arg(i + 1).arg(items.at(i));
  throw Error(
      QStringLiteral("Resposta \"%1\" não está na lista %2 (%3).").arg(r, caption, opcoes.join(QStringLiteral("; "))));
}

std::optional<QString> HeadlessDialogs::SolicitarDado(const QString& dictionaryField, const QString& caption,
                                                      const QString&) {
  return proximaResposta(caption.isEmpty() ? dictionaryField : caption);
}

std::optional<QString> HeadlessDialogs::InputQuery(const QString& caption, const QString& prompt, const QString&) {
  return proximaResposta(caption + QLatin1Char(' ') + prompt);
}

std::optional<QString> HeadlessDialogs::escolherArquivo(const FileChoice& choice) {
  return proximaResposta(choice.caption);
}

std::optional<QString> HeadlessDialogs::escolherPasta(const QString& caption, const QString&) {
  return proximaResposta(caption);
}

std::optional<QString> HeadlessDialogs::escolherCertificado(const QStringList& certificados) {
  return proximaResposta(QStringLiteral("Certificado: ") + certificados.join(QStringLiteral("; ")));
}

namespace Ndialogs {

int nMessageDlg(const QString& text, DlgKind kind, const QStringList& buttons, int defaultButton) {
  return Dialogs::current().nMessageDlg(text, kind, buttons, defaultButton);
}

int nMessageDlgNomeada(const QString& nome, const QString& text, DlgKind kind, const QStringList& buttons,
                       int defaultButton) {
  return Dialogs::current().nMessageDlgNomeada(nome, text, kind, buttons, defaultButton);
}

void nShowMessage(const QString& text) { Dialogs::current().nShowMessage(text); }

void ShowMessageFmt(const QString& formato, const QVariantList& args) {
  // Kept in a named variable because constData() points into it and is used twice below.
  const QByteArray id = formato.toUtf8();
  // The argument may be the id of a stored text or the text itself; an id that is not found is
  // shown as the format.
  const QString texto = Vdconsts::existe(id.constData()) ? Vdconsts::text(id.constData()) : formato;
  Dialogs::current().nShowMessage(FormatarMensagem(texto, args));
}

bool nInputQueryListBox(const QString& caption, const QStringList& items, QString& chosen) {
  return Dialogs::current().nInputQueryListBox(caption, items, chosen);
}

std::optional<QString> SolicitarDado(const QString& dictionaryField, const QString& caption, const QString& def) {
  return Dialogs::current().SolicitarDado(dictionaryField, caption, def);
}

QString InputBox(const QString& caption, const QString& prompt, const QString& def) {
  // A cancelled question returns the default, so the caller cannot tell the two apart;
  // SolicitarDado keeps the difference. An empty answer is returned empty.
  return Dialogs::current().InputQuery(caption, prompt, def).value_or(def);
}

std::optional<QString> escolherArquivo(const FileChoice& choice) { return Dialogs::current().escolherArquivo(choice); }

std::optional<QString> escolherPasta(const QString& caption, const QString& inicial) {
  return Dialogs::current().escolherPasta(caption, inicial);
}

std::optional<QString> escolherCertificado(const QStringList& certificados) {
  return Dialogs::current().escolherCertificado(certificados);
}

}  // namespace Ndialogs

}  // namespace platform
