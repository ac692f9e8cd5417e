#include <platform/gui/TnFrmSelecao.h>

#include <platform/gui/QtDialogs.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TextoData.h>

#include <platform/dictionary.h>
#include <platform/error.h>
#include <platform/session.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QToolButton>

namespace platform {

// "DataVctoCR_MAIORIGUAL" reads as its entry "DATAVCTOCR" with "(de)".
static QString tituloDe(const QString& nome) {
  QString base = nome;
  QString lado;
  if (nome.endsWith(QLatin1String("_MAIORIGUAL"), Qt::CaseInsensitive)) {
    base.chop(11);
    lado = QStringLiteral(" (de)");
  } else if (nome.endsWith(QLatin1String("_MENORIGUAL"), Qt::CaseInsensitive)) {
    base.chop(11);
    lado = QStringLiteral(" (até)");
  }
  const DictEntry* e = DataDictionary::current().find(base);
  return (e && !e->label.isEmpty() ? e->label : base) + lado;
}

TnFrmSelecao::TnFrmSelecao(TnDMSelecao& selecao, const QStringList& nomes, QWidget* parent)
    : QDialog(parent), FSelecao(selecao), FNomes(nomes) {
  setObjectName(QStringLiteral("frmSelecao"));
  setWindowTitle(QStringLiteral("Seleção"));
  auto* form = new QFormLayout(this);
  for (const QString& n : nomes) {
    auto* ed = new QLineEdit(selecao.nSelecao.text(n), this);
    ed->setObjectName(QStringLiteral("ed") + n);
    const int i = selecao.nSelecao.indexOf(n);
    const bool data = i >= 0 && selecao.nSelecao.at(i).type.id() == QMetaType::QDate;
    if (data) {
      ed->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
      ed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}/?[0-9]{0,2}/?[0-9]{0,4}")), ed));
      connect(ed, &QLineEdit::editingFinished, ed, [ed] { ed->setText(CompletarData(ed->text())); });
    }
    FEditores << ed;
    const DictEntry* e = DataDictionary::current().find(n);
    QString classe = i >= 0 ? selecao.nSelecao.at(i).consulta : QString();
    if (classe.isEmpty() && e && e->link) classe = e->link->lookupClass;
    if (!classe.isEmpty()) {
      auto* caixa = new QWidget(this);
      auto* h = new QHBoxLayout(caixa);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(ed);
      auto* botao = new QToolButton(caixa);
      botao->setObjectName(QStringLiteral("btn") + n);
      botao->setText(QStringLiteral("..."));
      h->addWidget(botao);
      connect(botao, &QToolButton::clicked, this, [ed, classe] {
        if (auto escolha = TnDesktopUi::SelecionarNaConsulta(classe, ed->text(), false)) ed->setText(*escolha);
      });
      auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), ed, nullptr, nullptr, Qt::WidgetShortcut);
      connect(f2, &QShortcut::activated, botao, &QToolButton::click);
      form->addRow(tituloDe(n) + QStringLiteral(":"), caixa);
    } else {
      form->addRow(tituloDe(n) + QStringLiteral(":"), ed);
    }
  }
  FMensagem = new QLabel(this);
  FMensagem->setObjectName(QStringLiteral("lblMensagem"));
  FMensagem->setStyleSheet(QStringLiteral("color: #b00000"));
  FMensagem->setWordWrap(true);
  form->addRow(FMensagem);
  auto* botoes = new QDialogButtonBox(this);
  botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
  botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  connect(botoes, &QDialogButtonBox::accepted, this, &TnFrmSelecao::Confirmar);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(botoes);
}

QLineEdit* TnFrmSelecao::editor(const QString& nome) const {
  const int i = FNomes.indexOf(nome);
  return i < 0 ? nullptr : FEditores.at(i);
}

void TnFrmSelecao::Confirmar() {
  for (int i = 0; i < FNomes.size(); ++i) FSelecao.setValorDialogo(FNomes[i], FEditores[i]->text().trimmed());
  try {
    bool podeFechar = true;
    FSelecao.FormCloseQuery(this, podeFechar);
    if (!podeFechar) return;
    FSelecao.Atualizar(this, FNomes.join(QLatin1Char(';')));
    FSelecao.DepoisConfirmacao(this);
  } catch (const Error& e) {
    FMensagem->setText(e.mensagem());
    return;
  }
  accept();
}

bool TnFrmSelecao::Mostrar(TnDMSelecao& selecao, const QStringList& nomes) {
  TnFrmSelecao form(selecao, nomes, QtDialogs::janelaAtiva());
  return form.exec() == QDialog::Accepted;
}

}  // namespace platform
