#include <platform/gui/TnFrmConGridInativo.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnGradeDados.h>

#include <platform/inscricao.h>
#include <platform/lookup.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace platform {

TnFrmConGridInativo::TnFrmConGridInativo(TnDMLookup& dm, QWidget* parent) : QDialog(parent), FDM(dm) {
  setObjectName(QStringLiteral("frmConGridInativo"));
  setWindowTitle(dm.action() && !dm.action()->Caption.isEmpty() ? dm.action()->Caption : QStringLiteral("Consulta"));
  setModal(true);
  resize(640, 420);
  if (!dm.nClientDataSet.active()) dm.Abrir();

  auto* layout = new QVBoxLayout(this);
  // Typing narrows the rows to those with the text in any shown column.
  FPesquisa = new QLineEdit(this);
  FPesquisa->setObjectName(QStringLiteral("edPesquisa"));
  FPesquisa->setPlaceholderText(QStringLiteral("Pesquisar"));
  FPesquisa->setClearButtonEnabled(true);
  layout->addWidget(FPesquisa);
  FGrade = new TnGradeDados(dm.nClientDataSet, dm.Colunas(), this);
  FGrade->setObjectName(QStringLiteral("grdConsulta"));
  layout->addWidget(FGrade, 1);

  FInativos = new QCheckBox(QStringLiteral("Não mostrar inativos"), this);
  FInativos->setObjectName(QStringLiteral("chkInativos"));
  FInativos->setChecked(!dm.MostrarInativos());
  FInativos->setVisible(!dm.CampoData().isEmpty());
  connect(FInativos, &QCheckBox::toggled, this, [this](bool deixarFora) {
    FDM.SetMostrarInativos(!deixarFora);
    Filtrar();
  });
  connect(FPesquisa, &QLineEdit::textChanged, this, [this] { Filtrar(); });
  // Arrows and Enter in the search box act on the grid.
  FPesquisa->installEventFilter(this);
  layout->addWidget(FInativos);

  auto* botoes = new QDialogButtonBox(this);
  FOK = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  FOK->setObjectName(QStringLiteral("btnOK"));
  botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  layout->addWidget(botoes);
  connect(botoes, &QDialogButtonBox::accepted, this, &TnFrmConGridInativo::Confirmar);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(FGrade, &TnGradeDados::escolhido, this, &TnFrmConGridInativo::Confirmar);
  FPesquisa->setFocus();
}

namespace {
bool ehInscricaoFederal(const QString& coluna) {
  static const QRegularExpression nome(QStringLiteral("INSCR?FEDERAL|CNPJ|CPF"),
                                       QRegularExpression::CaseInsensitiveOption);
  return nome.match(coluna).hasMatch();
}
}  // namespace

void TnFrmConGridInativo::Filtrar() {
  Dataset& ds = FDM.nClientDataSet;
  const QString termo = FPesquisa->text().trimmed();
  const bool semInativos = !FDM.MostrarInativos() && !FDM.CampoData().isEmpty();
  if (termo.isEmpty() && !semInativos) {
    ds.setOnFilterRecord({});
    ds.setFiltered(false);
  } else {
    QList<ColumnDef> colunas;
    for (const ColumnDef& c : FDM.Colunas())
      if (c.visible && ds.findField(c.name)) colunas << c;
    const QString campoData = FDM.CampoData();
    const QString termoCanonico = Nutil::InscrFederalCanonica(termo);
    ds.setOnFilterRecord([colunas, termo, termoCanonico, semInativos, campoData](const Dataset& d) {
      if (semInativos && !d.field(campoData).isNull()) return false;
      if (termo.isEmpty()) return true;
      for (const ColumnDef& c : colunas) {
        const QString texto = TnDatasetModel::TextoExibicao(d.field(c.name).value(), c);
        if (texto.contains(termo, Qt::CaseInsensitive)) return true;
        // A CNPJ or CPF is found typed with or without its punctuation.
        if (ehInscricaoFederal(c.name) && !termoCanonico.isEmpty() &&
            Nutil::InscrFederalCanonica(texto).contains(termoCanonico))
          return true;
      }
      return false;
    });
    ds.setFiltered(true);
  }
  FGrade->modelo()->reset();
  if (!ds.isEmpty() && ds.recNo() < 1) ds.first();
  FGrade->SeguirCursor();
}

bool TnFrmConGridInativo::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPesquisa && event->type() == QEvent::KeyPress) {
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_PageUp || tecla == Qt::Key_PageDown) {
      QApplication::sendEvent(FGrade, event);
      return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      Confirmar();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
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
