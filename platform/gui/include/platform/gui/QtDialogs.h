#pragma once
// The dialog service on the desktop: message boxes with the given captions,
// list choice, value prompts and file and folder choice.
#include <platform/dialogs.h>

class QWidget;

namespace platform {

class QtDialogs : public Dialogs {
 public:
  // The program's title on message boxes (the forms keep their own captions).
  static void SetTituloPrograma(const QString& titulo);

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

  // The window dialogs are shown over: the active one, else none.
  static QWidget* janelaAtiva();
};

}  // namespace platform
