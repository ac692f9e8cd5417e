#pragma once
// The one dialog service: business code asks and shows through it, never
// through widgets. The desktop installs the Qt one; tests a scripted one; the
// headless runner one with answers given up front.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

enum class DlgKind { Warning, Error, Information, Confirmation, Custom };

struct FileChoice {
  QString caption;
  QString filter;  // "Arquivos XML (*.xml)"
  QString inicial;
  bool salvar = false;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Index of the pressed button, 0 the first; closing the window gives the last one.
  virtual int nMessageDlg(const QString& text, DlgKind kind, const QStringList& buttons = {"Sim", "Não"},
                          int defaultButton = 0) = 0;
  // A question whose yes cannot be undone (invoices issued twice): the screen
  // asks it as any other; without one only an answer that names it,
  // "nome=Botão", answers it.
  virtual int nMessageDlgNomeada(const QString& nome, const QString& text, DlgKind kind, const QStringList& buttons,
                                 int defaultButton) {
    (void)nome;
    return nMessageDlg(text, kind, buttons, defaultButton);
  }
  virtual void nShowMessage(const QString& text) = 0;
  // False when cancelled; `chosen` holds the choice (and comes in as the current one).
  virtual bool nInputQueryListBox(const QString& caption, const QStringList& items, QString& chosen) = 0;
  // A value for a dictionary entry (an interval expression for multiple choices); none when cancelled.
  virtual std::optional<QString> SolicitarDado(const QString& dictionaryField, const QString& caption,
                                               const QString& def) = 0;
  virtual std::optional<QString> InputQuery(const QString& caption, const QString& prompt, const QString& def) = 0;
  virtual std::optional<QString> escolherArquivo(const FileChoice& choice) = 0;
  virtual std::optional<QString> escolherPasta(const QString& caption, const QString& inicial) = 0;
  // One of the certificates offered (by the name shown); none when cancelled.
  virtual std::optional<QString> escolherCertificado(const QStringList& certificados) = 0;

  static Dialogs& current();
  // Null restores the default (headless, without answers).
  static void install(std::unique_ptr<Dialogs> dialogs);
  // Takes the installed one out, leaving the default in place.
  static std::unique_ptr<Dialogs> release();
};

// Installs a service for a scope and puts the previous one back.
class DialogsGuard {
 public:
  explicit DialogsGuard(std::unique_ptr<Dialogs> dialogs);
  ~DialogsGuard();
  DialogsGuard(const DialogsGuard&) = delete;
  DialogsGuard& operator=(const DialogsGuard&) = delete;
  Dialogs& dialogs() const { return *FAtual; }

 private:
  Dialogs* FAtual;
  std::unique_ptr<Dialogs> FAnterior;
};

// For tests: answers a queue of expected questions in order and records every
// prompt. A question that is not the next one expected (or comes when none is)
// fails: the failure handler is told and an Error is raised.
class ScriptedDialogs : public Dialogs {
 public:
  ScriptedDialogs() = default;
  // Reports the expectations left unanswered.
  ~ScriptedDialogs() override;

  // The next prompt contains `contains` (without regard to case). For a message
  // box the answer is the caption of the button to press; for the others the text.
  ScriptedDialogs& expect(const QString& contains, const QString& answer);
  // The next prompt is cancelled (a message box is closed: its last button).
  ScriptedDialogs& expectCancel(const QString& contains);
  // Shown messages are recorded; with strict messages each must be expected too.
  ScriptedDialogs& expectMessage(const QString& contains);
  ScriptedDialogs& setStrictMessages(bool strict);

  const QStringList& transcript() const { return FTranscript; }
  QStringList shownMessages() const { return FMensagens; }
  bool done() const { return FFila.empty(); }

  // Where failures go besides the Error; the test support points it at gtest.
  static void setFailureHandler(std::function<void(const QString&)> handler);

  int nMessageDlg(const QString& text, DlgKind kind, const QStringList& buttons = {"Sim", "Não"},
                  int defaultButton = 0) override;
  void nShowMessage(const QString& text) override;
  bool nInputQueryListBox(const QString& caption, const QStringList& items, QString& chosen) override;
  std::optional<QString> SolicitarDado(const QString& dictionaryField, const QString& caption,
                                       const QString& def) override;
  std::optional<QString> InputQuery(const QString& caption, const QString& prompt, const QString& def) override;
  std::optional<QString> escolherArquivo(const FileChoice& choice) override;
  std::optional<QString> escolherPasta(const QString& caption, const QString& inicial) override;
  std::optional<QString> escolherCertificado(const QStringList& certificados) override;

 private:
  enum class Tipo { Resposta, Cancelar, Mensagem };
  struct Esperada {
    QString contem;
    Tipo tipo;
    QString resposta;
  };
  std::optional<QString> responder(const QString& prompt);
  [[noreturn]] void falhar(const QString& motivo);

  std::deque<Esperada> FFila;
  QStringList FTranscript;
  QStringList FMensagens;
  bool FStrictMessages = false;
};

// For the program runner without a screen: answers given on the command line
// are used in order; a question without an answer left raises an Error with its
// text. A list takes an entry's caption (case ignored) or its number from 1.
// An answer "nome=Botão" answers only the named question of that name and is
// never taken in order. Shown messages go to standard error.
class HeadlessDialogs : public Dialogs {
 public:
  // With `repetir`, the last answer answers every question after it (one
  // --answer for all the rows of an import).
  explicit HeadlessDialogs(QStringList answers = {}, bool repetir = false);

  int nMessageDlg(const QString& text, DlgKind kind, const QStringList& buttons = {"Sim", "Não"},
                  int defaultButton = 0) override;
  int nMessageDlgNomeada(const QString& nome, const QString& text, DlgKind kind, const QStringList& buttons,
                         int defaultButton) override;
  void nShowMessage(const QString& text) override;
  bool nInputQueryListBox(const QString& caption, const QStringList& items, QString& chosen) override;
  std::optional<QString> SolicitarDado(const QString& dictionaryField, const QString& caption,
                                       const QString& def) override;
  std::optional<QString> InputQuery(const QString& caption, const QString& prompt, const QString& def) override;
  std::optional<QString> escolherArquivo(const FileChoice& choice) override;
  std::optional<QString> escolherPasta(const QString& caption, const QString& inicial) override;
  std::optional<QString> escolherCertificado(const QStringList& certificados) override;

 private:
  QString proximaResposta(const QString& pergunta);
  int botao(const QString& resposta, const QString& text, const QStringList& buttons) const;

  QStringList FRespostas;
  QList<QPair<QString, QString>> FNomeadas;
  bool FRepetir = false;
};

namespace Ndialogs {
int nMessageDlg(const QString& text, DlgKind kind, const QStringList& buttons = {"Sim", "Não"}, int defaultButton = 0);
int nMessageDlgNomeada(const QString& nome, const QString& text, DlgKind kind, const QStringList& buttons,
                       int defaultButton);
void nShowMessage(const QString& text);
// The formatted text of a message identifier or a format ("%s", "%d").
void ShowMessageFmt(const QString& formato, const QVariantList& args);
bool nInputQueryListBox(const QString& caption, const QStringList& items, QString& chosen);
std::optional<QString> SolicitarDado(const QString& dictionaryField, const QString& caption, const QString& def = {});
// The typed text, or the default when cancelled.
QString InputBox(const QString& caption, const QString& prompt, const QString& def = {});
std::optional<QString> escolherArquivo(const FileChoice& choice);
std::optional<QString> escolherPasta(const QString& caption, const QString& inicial = {});
std::optional<QString> escolherCertificado(const QStringList& certificados);
}  // namespace Ndialogs

}  // namespace platform
