#pragma once
// The control of one field on a record editor: the editor of its kind (line
// edit with mask and length, decimal, date, combo, check, memo, or a link
// with its button and description), its caption and the line where a refusal
// of it is shown. It mirrors the field's screen state and writes what the
// user types into the field, putting the row in edit first.
#include <platform/gui/TnControleBase.h>
#include <platform/registry.h>

#include <QVariantList>

class QLabel;
class QWidget;

namespace platform {

class Field;
class TnDMLookup;

class TnCampoControle : public TnControleBase {
  Q_OBJECT
 public:
  TnCampoControle(Field& campo, QWidget* parent);
  ~TnCampoControle() override;

  Field& campo() const { return FCampo; }
  QLabel* lblDescricao() const { return FDescricao; }

  // From the field: text, enabled, visible, required, read-only.
  void Espelhar();
  // What the control shows, to the field; a refusal is shown at the control.
  bool Enviar();
  // A link: the lookup form, and the chosen row's keys copied into the record.
  void AbrirConsulta();
  // The control shows something the field does not hold yet.
  bool Alterado() const;

 signals:
  // The user changed the control (typed, chose, ticked).
  void editado();
  // Enter in a one-line control.
  void enter();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Tipo { Texto, Decimal, Inteiro, Data, DataHora, Memo, Check, Combo, Link, Meses };
  void CriarEditor(QWidget* parent);
  QString TextoDoControle() const;
  QString TextoDoCampo() const;
  TnDMLookup* Consulta();
  QList<QPair<QString, QString>> ParesDoLink() const;
  QVariantList ChaveDoLink() const;
  void AtualizarDescricao();
  void ComecarEdicao();
  void DimensionarEditor();
  void AplicarMascara();
  void MostrarMeses(const QString& meses);
  bool ExisteNaConsulta(const QString& texto);

  Field& FCampo;
  Tipo FTipo = Tipo::Texto;
  QLabel* FDescricao = nullptr;
  int FConexaoTela = 0;
  int FConexaoValor = 0;
  bool FComecando = false;   // the row goes into edit under the user's typing
  bool FMaiusculas = false;  // a mask of case alone
  bool FMesAno = false;      // a date kept as its month, "MM/yyyy"
  QString FLiteraisFora;     // the mask's literals, kept out of the value
  QString FMascara;          // the edit mask the control types through
  DMPtr<TnDMLookup> FConsulta;
  QString FChaveDescrita;
  bool FSemConsulta = false;  // its class is not there: no button, no check
};

}  // namespace platform
