#include <platform/gui/TnFrmConGridInativo.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnGradeDados.h>

#include <platform/lookup.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

TnFrmConGridInativo::TnFrmConGridInativo(TnDMLookup& dm, QWidget* parent) : QDialog(parent), FDM(dm) {
  setObjectName(QStringLiteral("frmConGridInativo"));
  setWindowTitle(dm.action() && !dm.action()->Caption.isEmpty() ? dm.action()->Caption : QStringLiteral("Consulta"));
  setModal(true);
  resize(640, 420);
  if (!dm.nClientDataSet.active()) dm.Abrir();

  auto* layout = new QVBoxLayout(this);
  FGrade = new TnGradeDados(dm.nClientDataSet, dm.Colunas(), this);
  FGrade->setObjectName(QStringLiteral("grdConsulta"));
  layout->addWidget(FGrade, 1);

  FInativos = new QCheckBox(QStringLiteral("Não mostrar inativos"), this);
  FInativos->setObjectName(QStringLiteral("chkInativos"));
  FInativos->setChecked(!dm.MostrarInativos());
  FInativos->setVisible(!dm.CampoData().isEmpty());
  connect(FInativos, &QCheckBox::toggled, this, [this](bool deixarFora) {
    FDM.SetMostrarInativos(!deixarFora);
    FGrade->modelo()->reset();
  });
  layout->addWidget(FInativos);

  auto* botoes = new QDialogButtonBox(this);
  FOK = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  FOK->setObjectName(QStringLiteral("btnOK"));
  botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  layout->addWidget(botoes);
  connect(botoes, &QDialogButtonBox::accepted, this, &TnFrmConGridInativo::Confirmar);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FGrade, &TnGradeDados::escolhido, this, &TnFrmConGridInativo::Confirmar);
  FGrade->setFocus();
}

void TnFrmConGridInativo::Posicionar(const QVariantList& chave) {
  if (chave.isEmpty() || chave.last().isNull()) return;
  try {
    FDM.LocalizarChave(chave);
  } catch (const Error&) {
    // A typed code of another kind simply finds nothing.
  }
  FGrade->SeguirCursor();
}

void TnFrmConGridInativo::Confirmar() {
  if (!FDM.nClientDataSet.active() || FDM.nClientDataSet.isEmpty()) return;
  FDM.Escolher();
  done(FDM.ModalResult());
}

}  // namespace platform
