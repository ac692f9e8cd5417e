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
  QTabWidget* pgcDetalhes() const { return FDetalhes; }

  void Incluir();
  void Alterar();
  // Posts and applies; false when refused (the message is at its field or shown).
  bool Gravar();
  void Cancelar();
  void Excluir();
  void AtualizarDados();
  // The register's report (asked for when it has several), of the rows shown.
  void Imprimir();

  void CriarToolButton(const QString& nome, const QString& caption, int imageIndex, std::function<void()> handler,
                       const QString& shortCut) override;

  void rowChanged(int row) override;
  void rowsInserted(int, int) override {}
  void rowsRemoved(int, int) override {}
  void reset() override { Espelhar(); }
  void stateChanged() override { Espelhar(); }
  void currentChanged() override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  QAction* NovaAcao(const QString& nome, const QString& texto, const QKeySequence& atalho, void (TnFrmCadastro::*metodo)());
  void MontarEditor(QWidget* painel);
  void AbrirDetalhes();
  void SeguirMestre();
  void Espelhar();
  bool EnviarControles();
  void MostrarRecusa(const std::exception& e);
  bool PodeSair();

  TnDMClientDataSet& FDM;
  TnGradeDados* FGrade = nullptr;
  QToolBar* FBarra = nullptr;
  QStatusBar* FStatus = nullptr;
  QLabel* FPainel0 = nullptr;
  QLabel* FPainel1 = nullptr;
  QTabWidget* FDetalhes = nullptr;
  QList<TnCampoControle*> FControles;
  struct Detalhe {
    TnDMClientDataSet* dm;
    QStringList chaves;
  };
  QList<Detalhe> FListaDetalhes;
  bool FEspelhando = false;
  int FConexaoAcoes = 0;
};

}  // namespace platform
