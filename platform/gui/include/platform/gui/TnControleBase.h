#pragma once
// What the control of a field and the control of a parameter share: the
// caption, the line where a refusal shows, the editor and the widget that
// takes the focus and the keys, and the line edit both build alike.
#include <QObject>
#include <QString>

class QEvent;
class QFocusEvent;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace platform {

class TnControleBase : public QObject {
  Q_OBJECT
 public:
  QLabel* rotulo() const { return FRotulo; }
  // The editor: a line edit, check box, combo box, list or an edit with a button.
  QWidget* editor() const { return FEditor; }
  // The widget that takes the focus and the keys.
  QWidget* foco() const { return FFoco; }
  QLabel* lblErro() const { return FErro; }

  void MostrarErro(const QString& mensagem);
  void LimparErro();

 protected:
  // What a line edit takes as typed.
  enum class Aceita { Texto, Data, Inteiro, Decimal };

  // nome: the field name or alias the widgets' object names carry.
  TnControleBase(const QString& nome, QWidget* parent);

  // Once the subclass has built FEditor and FFoco: their names ("ed<nome>",
  // "ed<nome>Texto" for the focus widget of a box), the caption's buddy and
  // the key filter.
  void Ligar();
  // Length (0: no limit), validator and alignment of the kind; texts take
  // only the valid characters, when there are any.
  static void PrepararEdit(QLineEdit* ed, Aceita aceita, int tamanho, const QString& caracteresValidos);
  static void Validar(QLineEdit* ed, const QString& expressao);
  // What a keystroke the editor refused says at the field: a letter in a
  // number is not dropped without a word.
  void DizerRecusaDeTecla(QLineEdit* ed, Aceita aceita);
  // A value refused as the focus leaves keeps the focus at its field, unless
  // the window itself went (another window, a menu) or the form closes.
  void ManterFocoNaRecusa(const QFocusEvent& saida);
  // Alt with a letter is a button's shortcut: one that answers nothing types nothing.
  static bool EhAtalhoSemDono(const QEvent& evento);
  // The edit and its "..." button in a box that becomes the editor. F2 opens
  // the button, so it takes no focus and Tab goes from field to field.
  QToolButton* CaixaComBotao(QLineEdit* ed, int esticarEdit, const QString& dica, QWidget* parent);
  void MostrarRotulo(const QString& texto, bool obrigatorio);
  void MostrarVisivel(bool visivel, bool comRotulo);

  const QString FNome;
  QLabel* FRotulo;
  QLabel* FErro;
  QWidget* FEditor = nullptr;
  QWidget* FFoco = nullptr;
  bool FEspelhando = false;
};

}  // namespace platform
