#pragma once
// The selection dialog: the named parameters of the module's selection as
// controls (dates, the office with its lookup); OK asks the selection's
// FormCloseQuery and stays open on a refusal.
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;

namespace platform {

class TnDMSelecao;

class TnFrmSelecao : public QDialog {
  Q_OBJECT
 public:
  TnFrmSelecao(TnDMSelecao& selecao, const QStringList& nomes, QWidget* parent = nullptr);
  ~TnFrmSelecao() override;

  QLineEdit* editor(const QString& nome) const;
  // The name of the row a code names (the office's name beside its code).
  QLabel* lblDescricao(const QString& nome) const;
  QLabel* lblMensagem() const { return FMensagem; }
  void Confirmar();

  // The dialog behind TnDMSelecao::ShowSelecionar on the desktop.
  static bool Mostrar(TnDMSelecao& selecao, const QStringList& nomes);
  // At the start: the user's last selection of the running module, where its
  // codes still name rows.
  static void RestaurarSelecao();
  // What the running module's selection lookup for `nome` says of a code
  // (the office's name); empty when it has none or does not hold the code.
  static QString Descricao(const QString& nome, const QString& codigo);

 private:
  // Describes the code of editor i; false when the lookup does not hold it.
  bool Descrever(int i);
  // Editor i, when it holds a date, holds one that exists; else the message says so.
  bool ConferirData(int i);

  TnDMSelecao& FSelecao;
  QStringList FClasses;        // the lookup of each editor, or empty
  QList<QLabel*> FDescricoes;  // beside the editors that have a lookup
  QStringList FNomes;
  QList<QLineEdit*> FEditores;
  QLabel* FMensagem;
};

}  // namespace platform
