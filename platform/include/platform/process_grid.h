#pragma once
// A process whose result is a grid page: the rows the process fills, the
// grid's options and its hooks, headless. The form shows the rows, mirrors
// the options and forwards the grid's events.
#include <platform/dataset.h>
#include <platform/process.h>

#include <Qt>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

class TnDMPowerParamGrid : public TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TnDMPowerParamGrid(QObject* parent = nullptr) : TnDMPowerParam(parent) {}

  // The result: the process defines its fields and fills it; the grid shows
  // every visible field.
  Dataset nClientDataSet;

  void SetDBGridOrdenar(bool v) { FDBGridOrdenar = v; }
  bool GetDBGridOrdenar() const { return FDBGridOrdenar; }
  void SetDBGridReadOnly(bool v) { FDBGridReadOnly = v; }
  bool GetDBGridReadOnly() const { return FDBGridReadOnly; }
  void SetDBGridConfirmaExclusao(bool v) { FDBGridConfirmaExclusao = v; }
  bool GetDBGridConfirmaExclusao() const { return FDBGridConfirmaExclusao; }
  void SetPesquisa(bool v) { FPesquisa = v; }
  bool GetPesquisa() const { return FPesquisa; }

  /// Called once the grid exists, before it shows rows.
  virtual void ConfigurarDBGrid() {}
  /// A key on the grid; a handler that consumes it sets `key` to 0.
  virtual void nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {}
  virtual void nDBGridDblClick() {}
  /// A headless run's stand-in for the user at the grid, after the run and
  /// before its messages: a grid whose rows are marked and saved does it here.
  virtual void ConcluirSemTela() {}

  // Actions on the grid's rows, offered as buttons over the grid and in its
  // context menu; `atalho` is a key text ("Ctrl+Ins").
  struct AcaoGrade {
    QString caption;
    QString hint;
    QString atalho;
    std::function<void()> executar;
  };
  void AddAcaoGrade(AcaoGrade acao) { FAcoesGrade.push_back(std::move(acao)); }
  const std::vector<AcaoGrade>& AcoesGrade() const { return FAcoesGrade; }
  void LimparAcoesGrade() { FAcoesGrade.clear(); }

  // How the grid draws one cell: colours as 0xRRGGBB, -1 the grid's own.
  struct EstiloCelula {
    int fundo = -1;
    int texto = -1;
    bool negrito = false;
  };
  /// `linha` counts the rows shown from 0, `campo` is the field's name.
  virtual EstiloCelula PegarEstiloCelula(int linha, const QString& campo) const { return {}; }
  /// A row drawn across the grid and the printed table (a group's heading):
  /// its cells' texts as one, from the first column to the last.
  virtual bool LinhaAtravessada(int /*linha*/) const { return false; }

  // Totaliser fields under the grid ("Quantidade Títulos "): the form shows
  // each caption with its text and reads them again after every grid action.
  struct Totalizador {
    QString caption;
    std::function<QString()> texto;
  };
  void AddTotalizador(Totalizador t) { FTotalizadores.push_back(std::move(t)); }
  const std::vector<Totalizador>& Totalizadores() const { return FTotalizadores; }

  // The form runs the process as soon as it opens (a query without parameters to fill).
  void SetExecutarAoAbrir(bool v) { FExecutarAoAbrir = v; }
  bool GetExecutarAoAbrir() const { return FExecutarAoAbrir; }
  // Set by the form: closes it with OK (a pick confirmed).
  std::function<void()> OnConfirmarForm;

  /// What the query prints (its F6 button), also after a headless run: the
  /// file's path, empty when nothing was written. By default the result rows
  /// in the generic layout, under the first report the process names.
  virtual QString ImprimirResultado();
  /// Output parameters a headless run prints after the file ("pResult=3").
  virtual QStringList PegarSaidas() const { return {}; }

 private:
  bool FDBGridOrdenar = true;
  bool FDBGridReadOnly = false;
  bool FDBGridConfirmaExclusao = true;
  bool FPesquisa = true;
  bool FExecutarAoAbrir = false;
  std::vector<AcaoGrade> FAcoesGrade;
  std::vector<Totalizador> FTotalizadores;
};

}  // namespace platform
