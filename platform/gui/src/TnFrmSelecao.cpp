#include <platform/gui/TnFrmSelecao.h>

#include <platform/gui/QtDialogs.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TextoData.h>

#include <platform/dictionary.h>
#include <platform/error.h>
#include <platform/lookup.h>
#include <platform/selecao_usuario.h>
#include <platform/session.h>

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTimer>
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
      ed->setValidator(new QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("[0-9]{0,2}/?[0-9]{0,2}/?[0-9]{0,4}")), ed));
      const int indice = FEditores.size();
      connect(ed, &QLineEdit::editingFinished, this, [this, ed, indice] {
        ed->setText(CompletarData(ed->text()));
        // An impossible date is refused as the focus leaves it, not at OK.
        if (ConferirData(indice)) {
          // Only a refusal of what is typed here goes with it; the dialog's own (the period) stays.
          if (FMensagem->property("doCampo").toBool()) FMensagem->clear();
        } else {
          QTimer::singleShot(0, ed, [ed] {
            if (!ed->isVisible()) return;
            ed->setFocus();
            ed->selectAll();
          });
        }
      });
      connect(ed, &QLineEdit::inputRejected, this, [this] {
        FMensagem->setText(QStringLiteral("Digite a data com números, como dd/mm/aaaa."));
        FMensagem->setProperty("doCampo", true);
      });
      ed->setMaximumWidth(ed->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    }
    FEditores << ed;
    const DictEntry* e = DataDictionary::current().find(n);
    QString classe = i >= 0 ? selecao.nSelecao.at(i).consulta : QString();
    if (classe.isEmpty() && e && e->link) classe = e->link->lookupClass;
    if (!classe.isEmpty() && !FindClassInfo(classe)) classe.clear();
    FClasses << classe;
    FDescricoes << nullptr;
    if (!classe.isEmpty()) {
      auto* caixa = new QWidget(this);
      auto* h = new QHBoxLayout(caixa);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(ed);
      auto* botao = new QToolButton(caixa);
      botao->setObjectName(QStringLiteral("btn") + n);
      botao->setText(QStringLiteral("..."));
      botao->setToolTip(QStringLiteral("Consultar (F2)"));
      botao->setFocusPolicy(Qt::NoFocus);
      h->addWidget(botao);
      auto* descricao = new QLabel(caixa);
      descricao->setObjectName(QStringLiteral("lblDescricao") + n);
      descricao->setMinimumWidth(220);
      h->addWidget(descricao, 1);
      FDescricoes.last() = descricao;
      const int indice = FEditores.size() - 1;
      ed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ed));
      connect(ed, &QLineEdit::inputRejected, this, [this] {
        FMensagem->setText(QStringLiteral("Este campo aceita apenas números."));
        FMensagem->setProperty("doCampo", true);
      });
      ed->setMaximumWidth(ed->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 8 + 16);
      connect(botao, &QToolButton::clicked, this, [this, ed, classe, indice] {
        if (auto escolha = TnDesktopUi::SelecionarNaConsulta(classe, ed->text(), false)) ed->setText(*escolha);
        // A valid pick takes the refusal of what was typed before with it.
        if (Descrever(indice)) FMensagem->clear();
      });
      // An unknown code is refused at its field, not after OK.
      connect(ed, &QLineEdit::editingFinished, this, [this, indice] {
        if (Descrever(indice)) FMensagem->clear();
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
  for (int i = 0; i < FEditores.size(); ++i) Descrever(i);
  FMensagem->clear();
}

// The focus leaving an editor as the dialog goes must not check it any more.
TnFrmSelecao::~TnFrmSelecao() {
  for (QLineEdit* ed : FEditores) ed->disconnect(this);
}

QLabel* TnFrmSelecao::lblDescricao(const QString& nome) const {
  const int i = FNomes.indexOf(nome);
  return i < 0 ? nullptr : FDescricoes.at(i);
}

// The lookup's first text column that is not part of its key.
static QString descricaoDe(TnDMLookup& consulta) {
  const QStringList chaves = consulta.CamposChave();
  for (const ColumnDef& c : consulta.Colunas()) {
    const Field* f = consulta.nClientDataSet.findField(c.name);
    if (f && c.visible && !chaves.contains(c.name.toUpper()) &&
        (f->type() == FieldType::String || f->type() == FieldType::FixedString))
      return f->asString().trimmed();
  }
  return {};
}

// Whether the lookup of the named selection parameter holds this code; its
// description goes to `descricao`. A parameter without a lookup holds any.
static bool existeNaConsulta(const QString& classe, const QString& codigo, QString* descricao) {
  if (classe.isEmpty() || codigo.trimmed().isEmpty()) return true;
  DMPtr<TnDMLookup> consulta = TnDesktopUi::ConsultaDaClasse(classe);
  if (!consulta) return true;
  const QStringList chaves = consulta->CamposChave();
  if (chaves.isEmpty()) return true;
  consulta->AbrirPorValores({qMakePair(chaves.last(), QVariant(codigo.trimmed()))});
  if (consulta->nClientDataSet.isEmpty()) return false;
  if (descricao) *descricao = descricaoDe(*consulta);
  return true;
}

bool TnFrmSelecao::Descrever(int i) {
  QLabel* descricao = FDescricoes.value(i);
  if (!descricao) return true;
  descricao->clear();
  QString texto;
  bool existe = true;
  try {
    existe = existeNaConsulta(FClasses.at(i), FEditores.at(i)->text(), &texto);
  } catch (const Error&) {
    return true;  // the description is a help: a lookup that cannot open leaves it empty
  }
  if (existe) {
    descricao->setText(texto);
    return true;
  }
  FMensagem->setText(QStringLiteral("Registro não encontrado (%1).").arg(tituloDe(FNomes.at(i))));
  FMensagem->setProperty("doCampo", false);
  FEditores.at(i)->setFocus();
  FEditores.at(i)->selectAll();
  return false;
}

bool TnFrmSelecao::ConferirData(int i) {
  QLineEdit* ed = FEditores.value(i);
  const int j = ed ? FSelecao.nSelecao.indexOf(FNomes.at(i)) : -1;
  if (j < 0 || FSelecao.nSelecao.at(j).type.id() != QMetaType::QDate) return true;
  const QString texto = CompletarData(ed->text()).trimmed();
  if (texto.isEmpty() || QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")).isValid()) return true;
  FMensagem->setText(QStringLiteral("Data inválida: %1.").arg(texto));
  FMensagem->setProperty("doCampo", true);
  return false;
}

QLineEdit* TnFrmSelecao::editor(const QString& nome) const {
  const int i = FNomes.indexOf(nome);
  return i < 0 ? nullptr : FEditores.at(i);
}

void TnFrmSelecao::Confirmar() {
  for (int i = 0; i < FEditores.size(); ++i)
    if (!ConferirData(i)) {
      FEditores.at(i)->setFocus();
      FEditores.at(i)->selectAll();
      return;
    }
  for (int i = 0; i < FEditores.size(); ++i)
    if (!Descrever(i)) return;
  for (int i = 0; i < FNomes.size(); ++i) FSelecao.setValorDialogo(FNomes[i], FEditores[i]->text().trimmed());
  try {
    bool podeFechar = true;
    FSelecao.FormCloseQuery(this, podeFechar);
    if (!podeFechar) return;
    FSelecao.Atualizar(this, FNomes.join(QLatin1Char(';')));
    FSelecao.DepoisConfirmacao(this);
  } catch (const EnParam& e) {
    // As the parameter forms do: the refused field takes the focus.
    FMensagem->setText(e.mensagem());
    FMensagem->setProperty("doCampo", false);
    for (int i = 0; i < FNomes.size(); ++i)
      if (FNomes[i].compare(e.item(), Qt::CaseInsensitive) == 0) {
        FEditores[i]->setFocus();
        FEditores[i]->selectAll();
      }
    return;
  } catch (const Error& e) {
    FMensagem->setText(e.mensagem());
    FMensagem->setProperty("doCampo", false);
    return;
  }
  try {
    GravarSelecaoUsuario(Session::current().PegarModuloAtual(), FSelecao);
  } catch (const Error& e) {
    // Not remembering it for the next start does not undo the choice.
    qWarning("%s", qPrintable(e.mensagem()));
  }
  accept();
}

void TnFrmSelecao::RestaurarSelecao() {
  const int modulo = Session::current().PegarModuloAtual();
  TnDMSelecao& selecao = TnSelecao::GetInstance(modulo);
  if (selecao.nSelecao.count() == 0) return;
  bool algum = false;
  for (const auto& [nome, texto] : LerSelecaoUsuario(modulo)) {
    const int i = selecao.nSelecao.indexOf(nome);
    if (i < 0) continue;
    // An office deleted since is not brought back.
    if (!existeNaConsulta(selecao.nSelecao.at(i).consulta, texto, nullptr)) continue;
    selecao.nSelecao.setText(nome, texto);
    algum = true;
  }
  if (algum) selecao.DepoisConfirmacao(nullptr);
}

QString TnFrmSelecao::Descricao(const QString& nome, const QString& codigo) {
  try {
    const SelectionParams& params = TnSelecao::GetParams(Session::current().PegarModuloAtual());
    const int i = params.indexOf(nome);
    QString texto;
    if (i >= 0 && existeNaConsulta(params.at(i).consulta, codigo, &texto)) return texto;
  } catch (const Error&) {
    // A name is a help: a lookup that cannot open leaves it out.
  }
  return {};
}

bool TnFrmSelecao::Mostrar(TnDMSelecao& selecao, const QStringList& nomes) {
  TnFrmSelecao form(selecao, nomes, QtDialogs::janelaAtiva());
  return form.exec() == QDialog::Accepted;
}

}  // namespace platform
