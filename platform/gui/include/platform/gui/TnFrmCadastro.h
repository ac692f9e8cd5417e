#pragma once
// The register form: a register's rows in a grid and its current record in
// an editor built from the field metadata, with navigation and the insert,
// edit, save, cancel, delete and refresh actions. A save applies at once; a
// field's refusal is shown at its control with the row kept in edit.
#include <platform/dataset.h>
#include <platform/formvisual.h>

#include <QDialog>
#include <QList>

class QAction;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace platform {

class TnCampoControle;
class TnDMClientDataSet;
class TnGradeDados;

class TnFrmCadastro : public QDialog, public TnFrmVisual, public DatasetListener {
  Q_OBJECT
 public:
  explicit TnFrmCadastro(TnDMClientDataSet& dm, QWidget* parent = nullptr);
  ~TnFrmCadastro() override;

  TnDMClientDataSet& dm() const { return FDM; }
  TnGradeDados* grdDados() const { return FGrade; }
  TnCampoControle* controle(const QString& campo) const;
  // "actIncluir", "actAlterar", "actGravar", "actCancelar", "actExcluir",
  // "actAtualizar", "actPrimeiro", "actAnterior", "actProximo", "actUltimo", "nActFImprimir" (only for
  // registers with reports), or a register's own.
  QAction* acao(const QString& nome) const;
  QToolBar* tlbBotoes() const { return FBarra; }
  QStatusBar* stbStatus() const { return FStatus; }
  QLabel* painel(int i) const { return i == 0 ? FPainel0 : FPainel1; }
  // The detail pages; on a window, the register's own fields ("Dados") are their first tab.
  QTabWidget* pgcDetalhes() const { return FDetalhes; }
  // The mark of changes not yet saved.
  QLabel* pnlPendente() const { return FPendente; }

  void Incluir();
  void Alterar();
  // Something typed or posted is not yet in the database (here or in a detail).
  bool TemPendencias() const;
  // Saves what is pending, details first; false when refused (the form stays
  // on the row with the message).
  bool GravarPendente();
  // Before the form goes: asks about pending changes; false keeps it open.
  bool PodeFechar();
  // The register form this one is a detail page of, if any.
  TnFrmCadastro* FormMestre() const;
  // Posts and applies; false when refused (the message is at its field or shown).
  bool Gravar();
  void Cancelar();
  void Excluir();
  void AtualizarDados();
  // The register's report (asked for when it has several), of the rows shown.
  void Imprimir();

  void CriarToolButton(const QString& nome, const QString& caption, int imageIndex, std::function<void()> handler,
                       const QString& shortCut) override;
  void HabilitarToolButton(const QString& nome, bool habilitado) override;

  void rowChanged(int row) override;
  void rowsInserted(int, int) override {}
  void rowsRemoved(int, int) override {}
  void reset() override { Espelhar(); }
  void stateChanged() override { Espelhar(); }
  void currentChanged() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;
  // A detail page keeps Tab within itself.
  bool focusNextPrevChild(bool next) override;

 private:
  QAction* NovaAcao(const QString& nome, const QString& texto, const QKeySequence& atalho,
                    void (TnFrmCadastro::*metodo)());
  void MontarEditor(QWidget* painel);
  void AbrirDetalhes();
  void SeguirMestre();
  void Espelhar();
  void EspelharEstado();
  QString ChaveDivisor() const;
  void CrescerAte(int altura, int& total);
  void MostrarCampos();
  bool EnviarControles();
  void MostrarRecusa(const std::exception& e);
  bool Perguntar(bool& continuar);
  void Descartar();
  bool EmEdicao() const;
  QList<QWidget*> CadeiaDeFoco() const;
  void ProximoCampo(TnCampoControle* de);

  TnDMClientDataSet& FDM;
  TnGradeDados* FGrade = nullptr;
  QToolBar* FBarra = nullptr;
  QStatusBar* FStatus = nullptr;
  QLabel* FPainel0 = nullptr;
  QLabel* FPainel1 = nullptr;
  QLabel* FPendente = nullptr;
  QScrollArea* FRolagem = nullptr;
  QWidget* FPainelEditor = nullptr;
  int FAlturaEditor = 0;  // what the editor needs to show all its fields
  const bool FEhPagina;   // built as a detail page of another register
  QSplitter* FDivisor = nullptr;
  QTabWidget* FDetalhes = nullptr;
  QList<TnCampoControle*> FControles;
  QList<QLineEdit*> FTotais;  // the register's totals, in its order
  struct Detalhe {
    TnDMClientDataSet* dm;
    QStringList chaves;
    TnFrmCadastro* form;  // its page; null when the class has a form of its own
  };
  QList<Detalhe> FListaDetalhes;
  bool FEspelhando = false;
  bool FDigitado = false;      // the user changed a control since the row went into edit
  bool FDivisorPosto = false;  // the divider's first place, once the form has its size
  // The height a detail page needs to show its toolbar, a few rows and all its fields.
  int AlturaDePagina() const;
  int FConexaoAcoes = 0;
};

}  // namespace platform
