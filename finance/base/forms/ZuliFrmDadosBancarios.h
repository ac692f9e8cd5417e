#pragma once
// The forms of the two bank-data dialogs: one grid whose cells change in
// place (no rows added or removed), done rows in green, lookup buttons for
// the linked columns, and the save run when the form closes unsaved.
#include <platform/gui/TnFrmPowerParamTab.h>

#include <QStringList>

class TnDPDadosBancariosPessoaContaBanc;
class TnDPDadosBancariosCaixaConta;

class TnFrmDadosBancarios : public platform::TnFrmPowerParamTab {
  Q_OBJECT
 public:
  TnFrmDadosBancarios(platform::TnDMPowerParamTab& process, const QString& caption, const QString& hint,
                      QWidget* parent = nullptr);

  // Opens the lookup of a grid column and copies its choice into the current row.
  void AbrirConsulta(const QString& coluna);

 protected:
  // Every way out (Fechar, Esc, the window's close) ends here.
  void done(int resultado) override;
  // The save on close; false keeps the form open.
  virtual bool GravarAoFechar() = 0;
  void showEvent(QShowEvent* event) override;
  virtual void DoPaint() {}
  bool FFechando = false;
};

class TnFrmDPDadosBancariosPessoaContaBanc : public TnFrmDadosBancarios {
  Q_OBJECT
 public:
  explicit TnFrmDPDadosBancariosPessoaContaBanc(TnDPDadosBancariosPessoaContaBanc& process, QWidget* parent = nullptr);

 protected:
  bool GravarAoFechar() override;
  void DoPaint() override;

 private:
  TnDPDadosBancariosPessoaContaBanc& FDados;
  bool FPintado = false;
};

class TnFrmDPDadosBancariosCaixaConta : public TnFrmDadosBancarios {
  Q_OBJECT
 public:
  explicit TnFrmDPDadosBancariosCaixaConta(TnDPDadosBancariosCaixaConta& process, QWidget* parent = nullptr);

 protected:
  bool GravarAoFechar() override;

 private:
  TnDPDadosBancariosCaixaConta& FDados;
};
