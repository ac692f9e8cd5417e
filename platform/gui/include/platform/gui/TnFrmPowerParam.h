#pragma once
// The parameter form of a process: one control per visible parameter, by
// group and position, "Executar" through the run chain, the progress frame
// and the message window at the end.
#include <platform/gui/TnFrmMsgTree.h>

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <vector>

class QPushButton;
class QVBoxLayout;

class QTabWidget;

namespace platform {

class TnDMPowerParam;
class TnParamControle;
struct RunResult;

class TnFrmPowerParam : public QDialog {
  Q_OBJECT
 public:
  explicit TnFrmPowerParam(TnDMPowerParam& process, QWidget* parent = nullptr);
  ~TnFrmPowerParam() override;

  TnDMPowerParam& process() const { return FProcess; }
  // The control of a parameter, by alias without regard to case; null when hidden or absent.
  TnParamControle* EdFindFieldControl(const QString& alias) const;
  QPushButton* btnExecutar() const { return FExecutar; }
  // The last message window shown, while it is open.
  TnFrmMsgTree* frmMsgTree() const { return FMsgTree; }
  // The page control of a process whose groups are tabs; null otherwise.
  QTabWidget* pgcParametros() const { return FAbas; }

  /// Runs the process; true when it ended without an error message.
  virtual bool Executar();
  // The user changed a parameter since the form was shown.
  bool TemValoresDigitados() const;
  // Asks whether the typed values may go; true when they may (or there are none).
  bool PodeFechar();
  // The program's window asked already: the form closes without its own question.
  void DispensarPergunta() { FFechando = true; }

 protected:
  // Where subclasses add their pages or grid below the parameters.
  QVBoxLayout* layoutPrincipal() const { return FLayout; }
  virtual void DepoisExecutar(const RunResult& resultado);
  void showEvent(QShowEvent* event) override;
  // Closing the window (Alt+F4) with typed values asks first.
  void closeEvent(QCloseEvent* event) override;
  // The run's list or tree in a message window beside the form, when it holds anything.
  void MostrarMensagens();
  // The run a form makes as it opens (ExecutarAoAbrir): it fills what the
  // user chooses from and, shown modally, confirms nothing.
  void ExecutarAoAbrir();

 private:
  void MontarParametros();
  bool MostrarControle(TnParamControle& c);

  TnDMPowerParam& FProcess;
  std::vector<TnParamControle*> FControles;
  QVBoxLayout* FLayout;
  QPushButton* FExecutar;
  QTabWidget* FAbas = nullptr;
  QPointer<TnFrmMsgTree> FMsgTree;
  QHash<QString, QString> FValoresIniciais;  // each parameter as the form was first shown
  int FObserver = 0;
  bool FAbrindo = false;
  bool FFechando = false;
};

}  // namespace platform
