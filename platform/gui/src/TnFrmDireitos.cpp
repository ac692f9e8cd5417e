#include <platform/gui/TnFrmDireitos.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>

#include <platform/db.h>
#include <platform/rights.h>
#include <platform/session.h>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace platform {

TnFrmDireitos::TnFrmDireitos(TnDMDireitoUsuario& dm, QWidget* parent) : QDialog(parent), FDM(dm) {
  setObjectName(QStringLiteral("frmDireitos"));
  setWindowTitle(QStringLiteral("Direitos dos usuários"));
  resize(900, 500);
  auto* layout = new QVBoxLayout(this);
  FGrade = new QTableWidget(this);
  FGrade->setObjectName(QStringLiteral("grdDireitos"));
  layout->addWidget(FGrade, 1);
  auto* botoes = new QDialogButtonBox(this);
  botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(botoes);
  connect(FGrade, &QTableWidget::cellChanged, this, &TnFrmDireitos::Mudou);
  Carregar();
}

void TnFrmDireitos::Carregar() {
  FCarregando = true;
  FUsuarios.clear();
  FDireitos.clear();
  const QList<DireitoControlado> direitos = TnDMDireitoUsuario::DireitosControlados(Session::current().modulos());
  QStringList cabecalhos;
  for (const DireitoControlado& d : direitos) {
    FDireitos << d.nome;
    cabecalhos << (d.caption.isEmpty() ? d.nome : d.caption);
  }
  QStringList nomes;
  QSqlQuery q = nDMConexao().ExecuteQuery("select CODIGOUSUARIO, NOMEUSUARIO from USUARIO order by NOMEUSUARIO", {});
  while (q.next()) {
    FUsuarios << q.value(0).toInt();
    nomes << q.value(1).toString().trimmed();
  }
  FGrade->clear();
  FGrade->setRowCount(FUsuarios.size());
  FGrade->setColumnCount(FDireitos.size());
  FGrade->setHorizontalHeaderLabels(cabecalhos);
  FGrade->setVerticalHeaderLabels(nomes);
  const bool podeMudar = Session::current().ehAdministrador();
  for (int l = 0; l < FUsuarios.size(); ++l)
    for (int c = 0; c < FDireitos.size(); ++c) {
      auto* item = new QTableWidgetItem;
      item->setFlags(podeMudar ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::ItemIsEnabled);
      item->setCheckState(TnDMDireitoUsuario::Concedido(FUsuarios[l], FDireitos[c]) ? Qt::Checked : Qt::Unchecked);
      item->setToolTip(direitos[c].categoria);
      FGrade->setItem(l, c, item);
    }
  FCarregando = false;
}

void TnFrmDireitos::Mudou(int linha, int coluna) {
  if (FCarregando) return;
  QTableWidgetItem* item = FGrade->item(linha, coluna);
  try {
    TnDMDireitoUsuario::Conceder(FUsuarios.at(linha), FDireitos.at(coluna), item->checkState() == Qt::Checked);
  } catch (const std::exception& e) {
    FCarregando = true;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    FCarregando = false;
    MostrarErro(e);
  }
}

static const bool registrado = [] {
  TnDesktopUi::registrarForm(QStringLiteral("TnDMDireitoUsuario"), [](DataModule& dm, QWidget* parent) -> QDialog* {
    return new TnFrmDireitos(dynamic_cast<TnDMDireitoUsuario&>(dm), parent);
  });
  return true;
}();

}  // namespace platform
