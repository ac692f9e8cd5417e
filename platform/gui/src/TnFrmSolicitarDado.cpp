#include <platform/gui/TnFrmSolicitarDado.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDesktopUi.h>

#include <platform/clock.h>
#include <platform/decimal.h>
#include <platform/dictionary.h>
#include <platform/error.h>
#include <platform/params.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {

TnFrmSolicitarDado::TnFrmSolicitarDado(const QString& dictionaryField, const QString& caption, const QString& def,
                                       QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmSolicitarDado"));
  const DictEntry* entrada = DataDictionary::current().find(dictionaryField);
  QString titulo = caption;
  if (titulo.isEmpty()) titulo = entrada && !entrada->label.isEmpty() ? entrada->label : dictionaryField;
  setWindowTitle(titulo);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  CriarEditor(entrada, def);
  auto* rotulo = new QLabel(entrada && !entrada->label.isEmpty() ? entrada->label + QStringLiteral(":") : titulo, this);
  rotulo->setBuddy(FFoco);
  form->addRow(rotulo, FEditor);
  FErro = new QLabel(this);
  FErro->setObjectName(QStringLiteral("lblErro"));
  FErro->setStyleSheet(QStringLiteral("color: #b00000"));
  FErro->hide();
  layout->addWidget(FErro);
  auto* botoes = new QDialogButtonBox(this);
  botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  layout->addWidget(botoes);
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  FFoco->setFocus();
}

void TnFrmSolicitarDado::CriarEditor(const DictEntry* entrada, const QString& def) {
  const FieldType tipo = entrada ? entrada->type : FieldType::String;
  const ControlKind controle = entrada ? entrada->control : ControlKind::Auto;
  if (entrada && (controle == ControlKind::Date || tipo == FieldType::Date)) {
    FTipo = Tipo::Data;
    // "MM/yyyy" for a month entry.
    if (!entrada->displayFormat.isEmpty()) FFormatoData = entrada->displayFormat;
    auto* data = new QDateEdit(this);
    data->setDisplayFormat(FFormatoData);
    data->setCalendarPopup(true);
    const QDate inicial = QDate::fromString(def.trimmed(), FFormatoData);
    data->setDate(inicial.isValid() ? inicial : Clock::current().today());
    FEditor = FFoco = data;
  } else if (entrada && controle == ControlKind::Check) {
    FTipo = Tipo::Check;
    auto* check = new QCheckBox(entrada->label, this);
    check->setChecked(def.trimmed() == QLatin1String("1"));
    FEditor = FFoco = check;
  } else if (entrada && !entrada->pickList.isEmpty() && !entrada->link) {
    FTipo = Tipo::Lista;
    auto* lista = new QComboBox(this);
    for (const PickItem& i : ParsePickList(entrada->pickList)) lista->addItem(i.caption, i.value);
    lista->setCurrentIndex(std::max(0, lista->findData(def.trimmed())));
    FEditor = FFoco = lista;
  } else {
    auto* ed = new QLineEdit(def);
    QString re;
    if (entrada && tipo == FieldType::Decimal) {
      FTipo = Tipo::Decimal;
      re = QStringLiteral("-?[0-9.]*,?[0-9]*");
      ed->setAlignment(Qt::AlignRight);
    } else if (entrada && EhInteiro(tipo)) {
      // An entry of codes takes a list of them and their ranges.
      FTipo = Tipo::Codigos;
      FMultipla = true;
      re = QStringLiteral("[0-9;,\\- ]*");
    } else if (entrada && entrada->size > 0) {
      ed->setMaxLength(entrada->size);
    }
    if (!re.isEmpty()) ed->setValidator(new QRegularExpressionValidator(QRegularExpression(re), ed));
    FFoco = ed;
    if (!entrada || !entrada->link || entrada->link->lookupClass.isEmpty()) {
      ed->setParent(this);
      FEditor = ed;
    } else {
      auto* caixa = new QWidget(this);
      auto* h = new QHBoxLayout(caixa);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(ed, 1);
      auto* botao = new QToolButton;
      botao->setObjectName(QStringLiteral("btnConsultar"));
      botao->setText(QStringLiteral("..."));
      botao->setToolTip(QStringLiteral("Consultar"));
      h->addWidget(botao);
      const QString classe = entrada->link->lookupClass;
      connect(botao, &QToolButton::clicked, this, [this, ed, classe] {
        try {
          if (auto escolha = TnDesktopUi::SelecionarNaConsulta(classe, ed->text(), FMultipla)) ed->setText(*escolha);
        } catch (const std::exception& e) {
          MostrarErro(e);
        }
      });
      FEditor = caixa;
    }
  }
  FEditor->setObjectName(QStringLiteral("edValor"));
}

QString TnFrmSolicitarDado::Valor() const {
  switch (FTipo) {
    case Tipo::Data:
      return static_cast<QDateEdit*>(FFoco)->date().toString(FFormatoData);
    case Tipo::Check:
      return static_cast<QCheckBox*>(FFoco)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case Tipo::Lista:
      return static_cast<QComboBox*>(FFoco)->currentData().toString();
    default:
      return static_cast<QLineEdit*>(FFoco)->text().trimmed();
  }
}

QString TnFrmSolicitarDado::Recusa() const {
  const QString texto = Valor();
  if (texto.isEmpty()) return {};
  if (FTipo == Tipo::Decimal) {
    QString ambiguo;
    if (!Decimal::tryParseBr(texto, &ambiguo))
      return ambiguo.isEmpty() ? QStringLiteral("Valor inválido: %1.").arg(texto) : ambiguo;
  }
  if (FTipo == Tipo::Codigos) {
    try {
      LerSelecaoMultipla(texto);
    } catch (const Error& e) {
      return e.mensagem();
    }
  }
  return {};
}

void TnFrmSolicitarDado::accept() {
  const QString recusa = Recusa();
  FErro->setText(recusa);
  FErro->setVisible(!recusa.isEmpty());
  if (recusa.isEmpty()) QDialog::accept();
}

}  // namespace platform
