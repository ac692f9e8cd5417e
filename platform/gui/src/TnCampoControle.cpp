#include <platform/gui/TnCampoControle.h>

#include <platform/gui/MostrarErro.h>
#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnDesktopUi.h>
#include <platform/gui/TextoData.h>

#include <platform/dataset.h>
#include <platform/decimal.h>
#include <platform/error.h>
#include <platform/fields.h>
#include <platform/lookup.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace platform {

// An edit mask of the tables, "00000-000;0;_": its first section is the
// pattern (0 digit, 9 optional digit, L letter, l optional letter, A letter
// or digit, a optional one, C any character, c optional one, > upper case,
// < lower case, <> neither, \ a literal), the second says whether the
// literals belong to the value ("0": they do not). Qt's input masks read
// these characters differently, so the pattern is translated.
static QString mascaraQt(const QString& mascara, bool& temPosicoes) {
  const QString m = mascara.section(QLatin1Char(';'), 0, 0);
  static const QString especiaisQt = QStringLiteral("AaNnXx90Dd#HhBb><!\\{}[]");
  QString out;
  temPosicoes = false;
  for (int i = 0; i < m.size(); ++i) {
    const QChar c = m.at(i);
    QString qt;
    switch (c.toLatin1()) {
      case '0':
        qt = QStringLiteral("9");
        break;
      case '9':
        qt = QStringLiteral("0");
        break;
      case '#':
        qt = QStringLiteral("#");
        break;
      case 'L':
        qt = QStringLiteral("A");
        break;
      case 'l':
        qt = QStringLiteral("a");
        break;
      case 'A':
        qt = QStringLiteral("N");
        break;
      case 'a':
        qt = QStringLiteral("n");
        break;
      case 'C':
        qt = QStringLiteral("X");
        break;
      case 'c':
        qt = QStringLiteral("x");
        break;
      case '>':
        out += QLatin1Char('>');
        continue;
      case '<':
        if (i + 1 < m.size() && m.at(i + 1) == QLatin1Char('>')) {
          out += QLatin1Char('!');
          ++i;
        } else {
          out += QLatin1Char('<');
        }
        continue;
      case '!':
        continue;  // leading blanks: no meaning here
      case '\\':
        if (i + 1 < m.size()) out += QLatin1Char('\\') + m.at(++i);
        continue;
      default:
        out += especiaisQt.contains(c) ? QString(QLatin1Char('\\')) + c : QString(c);
        continue;
    }
    out += qt;
    temPosicoes = true;
  }
  return out;
}

// The literals of a pattern ("-" of "00000-000").
static QString literaisDe(const QString& mascara) {
  static const QString posicoes = QStringLiteral("09#LlAaCc<>!");
  const QString m = mascara.section(QLatin1Char(';'), 0, 0);
  QString out;
  for (int i = 0; i < m.size(); ++i) {
    if (m.at(i) == QLatin1Char('\\') && i + 1 < m.size())
      out += m.at(++i);
    else if (!posicoes.contains(m.at(i)))
      out += m.at(i);
  }
  return out;
}

// What a masked edit holds when nothing was typed: only its literals.
static bool soLiterais(const QString& texto) {
  return std::none_of(texto.begin(), texto.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

TnCampoControle::TnCampoControle(Field& campo, QWidget* parent) : TnControleBase(campo.name(), parent), FCampo(campo) {
  CriarEditor(parent);
  Ligar();
  DimensionarEditor();
  FConexaoTela = Tela(campo).changed.connect([this] { Espelhar(); });
  // A value the register's rules put into the field (a proposal while a row
  // is inserted) shows at once, not only after the row moves.
  FConexaoValor = campo.onChange.connect([this](Field&) { Espelhar(); });
  Espelhar();
}

TnCampoControle::~TnCampoControle() {
  Tela(FCampo).changed.disconnect(FConexaoTela);
  FCampo.onChange.disconnect(FConexaoValor);
}

void TnCampoControle::CriarEditor(QWidget* parent) {
  const ColumnDef& c = Tela(FCampo).coluna();
  const ControlKind k = c.control;
  if (k == ControlKind::Link || (k == ControlKind::Auto && c.link))
    FTipo = Tipo::Link;
  else if (k == ControlKind::Check)
    FTipo = Tipo::Check;
  else if (k == ControlKind::Combo || (k == ControlKind::Auto && !c.pickList.isEmpty()))
    FTipo = Tipo::Combo;
  else if (c.displayFormat == QLatin1String(TnDatasetModel::kFormatoMeses))
    FTipo = Tipo::Meses;
  else if (k == ControlKind::Memo || k == ControlKind::History || FCampo.type() == FieldType::Memo ||
           FCampo.type() == FieldType::RichText)
    FTipo = Tipo::Memo;
  else if (k == ControlKind::Date || FCampo.type() == FieldType::Date) {
    FTipo = Tipo::Data;
    FMesAno = c.displayFormat == QLatin1String("MM/yyyy");
  } else if (k == ControlKind::DateTime || FCampo.type() == FieldType::DateTime)
    FTipo = Tipo::DataHora;
  else if (FCampo.type() == FieldType::Decimal)
    FTipo = Tipo::Decimal;
  else if (EhInteiro(FCampo.type()))
    FTipo = Tipo::Inteiro;

  switch (FTipo) {
    case Tipo::Check: {
      auto* cb = new QCheckBox(c.label.isEmpty() ? c.name : c.label, parent);
      connect(cb, &QCheckBox::toggled, this, [this] {
        if (FEspelhando) return;
        ComecarEdicao();
        Enviar();
      });
      FEditor = FFoco = cb;
      break;
    }
    case Tipo::Combo: {
      auto* combo = new QComboBox(parent);
      combo->addItem(QString(), QString());
      for (const PickItem& i : Tela(FCampo).itens()) combo->addItem(i.caption, i.value);
      connect(combo, &QComboBox::activated, this, [this] {
        ComecarEdicao();
        Enviar();
      });
      FEditor = FFoco = combo;
      break;
    }
    case Tipo::Meses: {
      // The months a row holds, ticked by name in a list; the button reads them.
      auto* botao = new QToolButton(parent);
      botao->setPopupMode(QToolButton::InstantPopup);
      botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
      botao->setFocusPolicy(Qt::StrongFocus);
      auto* menu = new QMenu(botao);
      static const char* nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                    "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
      for (int m = 1; m <= 12; ++m) {
        QAction* a = menu->addAction(QString::fromUtf8(nomes[m - 1]));
        a->setCheckable(true);
        a->setData(m);
        connect(a, &QAction::toggled, this, [this] {
          if (FEspelhando) return;
          ComecarEdicao();
          Enviar();
          MostrarMeses(TextoDoControle());
        });
      }
      botao->setMenu(menu);
      FEditor = FFoco = botao;
      break;
    }
    case Tipo::Memo: {
      auto* memo = new QPlainTextEdit(parent);
      memo->setTabChangesFocus(true);
      memo->setMaximumHeight(90);
      connect(memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!FEspelhando) ComecarEdicao();
      });
      FEditor = FFoco = memo;
      break;
    }
    default: {
      auto* ed = new QLineEdit;
      const int max = Tela(FCampo).maxLength() > 0 ? Tela(FCampo).maxLength() : FCampo.def().size;
      const Aceita aceita = FTipo == Tipo::Data || FTipo == Tipo::DataHora ? Aceita::Data
                            : FTipo == Tipo::Decimal                       ? Aceita::Decimal
                            : FTipo == Tipo::Inteiro                       ? Aceita::Inteiro
                                                                           : Aceita::Texto;
      PrepararEdit(ed, FTipo == Tipo::DataHora ? Aceita::Texto : aceita, max,
                   FTipo == Tipo::DataHora ? QString() : Tela(FCampo).validChars());
      DizerRecusaDeTecla(ed, aceita);
      if (FTipo == Tipo::DataHora) {
        Validar(ed, QStringLiteral("[0-9/: ]*"));
        ed->setPlaceholderText(QStringLiteral("dd/mm/aaaa hh:mm"));
      }
      FFoco = ed;
      AplicarMascara();
      if (FTipo == Tipo::Data && FMesAno) {
        Validar(ed, QStringLiteral("[0-9]{0,2}/?[0-9]{0,4}"));
        ed->setPlaceholderText(QStringLiteral("mm/aaaa"));
      }
      if (c.encrypted) ed->setEchoMode(QLineEdit::Password);
      connect(ed, &QLineEdit::editingFinished, this, [this] { Enviar(); });
      connect(ed, &QLineEdit::textEdited, this, [this, ed](const QString& t) {
        if (FMaiusculas && t != t.toUpper()) {
          const int pos = ed->cursorPosition();
          ed->setText(t.toUpper());
          ed->setCursorPosition(pos);
        }
        ComecarEdicao();
      });
      FFoco = ed;
      if (FTipo != Tipo::Link) {
        ed->setParent(parent);
        FEditor = ed;
        break;
      }
      QToolButton* botao = CaixaComBotao(ed, 0, QStringLiteral("Consultar (F2)"), parent);
      FDescricao = new QLabel;
      FDescricao->setObjectName(QStringLiteral("lblDescricao") + FCampo.name());
      static_cast<QHBoxLayout*>(FEditor->layout())->addWidget(FDescricao, 1);
      connect(botao, &QToolButton::clicked, this, &TnCampoControle::AbrirConsulta);
    }
  }
}

// An editor as wide as what its field holds: a one-digit code or a Sim/Não
// list does not take the whole row.
void TnCampoControle::AplicarMascara() {
  auto* ed = qobject_cast<QLineEdit*>(FFoco);
  const QString& mascara = Tela(FCampo).editMask();
  if (!ed || FTipo != Tipo::Texto || mascara == FMascara) return;
  FMascara = mascara;
  bool temPosicoes = false;
  const QString qt = mascara.isEmpty() ? QString() : mascaraQt(mascara, temPosicoes);
  // A mask of case alone shapes the letters, not the length.
  ed->setInputMask(temPosicoes ? qt : QString());
  FMaiusculas = !temPosicoes && qt.contains(QLatin1Char('>'));
  FLiteraisFora =
      mascara.section(QLatin1Char(';'), 1, 1).trimmed() == QLatin1String("0") ? literaisDe(mascara) : QString();
}

void TnCampoControle::DimensionarEditor() {
  const QFontMetrics fm(FFoco->font());
  auto largura = [&](int caracteres) { return fm.horizontalAdvance(QLatin1Char('0')) * caracteres + 24; };
  int caracteres = 0;
  switch (FTipo) {
    case Tipo::Data:
      caracteres = FMesAno ? 8 : 11;
      break;
    case Tipo::DataHora:
      caracteres = 17;
      break;
    case Tipo::Decimal:
      caracteres = std::clamp(FCampo.def().precision > 0 ? FCampo.def().precision + 4 : 16, 8, 22);
      break;
    case Tipo::Inteiro:
      caracteres = FCampo.type() == FieldType::SmallInt ? 6 : (FCampo.type() == FieldType::LargeInt ? 14 : 10);
      break;
    case Tipo::Combo: {
      auto* combo = static_cast<QComboBox*>(FFoco);
      combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
      combo->setMaximumWidth(combo->sizeHint().width() + 8);
      return;
    }
    case Tipo::Texto:
    case Tipo::Link: {
      if (EhInteiro(FCampo.type())) {
        caracteres = 10;
        break;
      }
      const int max = static_cast<QLineEdit*>(FFoco)->maxLength();
      caracteres = max > 0 && max < 32767 ? std::max(3, max + 1) : 40;
      break;
    }
    default:
      return;
  }
  FFoco->setMaximumWidth(largura(std::min(caracteres, 60)));
}

QString TnCampoControle::TextoDoCampo() const {
  if (!FCampo.dataset().active() || (FCampo.dataset().isEmpty() && FCampo.dataset().state() == DataSetState::Browse) ||
      FCampo.isNull())
    return {};
  switch (FTipo) {
    case Tipo::Decimal: {
      if (const auto* tela = FCampo.extension<FieldScreen>(); tela && !tela->displayFormat().isEmpty())
        return FormatarDecimal(FCampo.asDecimal(), tela->displayFormat());
      const int casas = FCampo.def().scale > 0 ? FCampo.def().scale : 2;
      return FormatarDecimal(FCampo.asDecimal(), QStringLiteral("#,##0.") + QString(casas, QLatin1Char('0')));
    }
    case Tipo::Data:
      return FCampo.asDate().toString(FMesAno ? QStringLiteral("MM/yyyy") : QStringLiteral("dd/MM/yyyy"));
    case Tipo::DataHora:
      return FCampo.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case Tipo::Check:
      return FCampo.asBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    case Tipo::Meses: {
      // In the months' order, as the list gives them back.
      QStringList meses;
      const QStringList partes = FCampo.asString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
      for (int m = 1; m <= 12; ++m)
        if (std::any_of(partes.begin(), partes.end(), [m](const QString& p) { return p.trimmed().toInt() == m; }))
          meses << QString::number(m);
      return meses.join(QLatin1Char(';'));
    }
    default:
      return FCampo.asString().trimmed();
  }
}

void TnCampoControle::MostrarMeses(const QString& meses) {
  ColumnDef coluna = Tela(FCampo).coluna();
  const QString texto = meses.isEmpty() ? QStringLiteral("Nenhum mês") : TnDatasetModel::TextoExibicao(meses, coluna);
  static_cast<QToolButton*>(FFoco)->setText(texto);
}

QString TnCampoControle::TextoDoControle() const {
  switch (FTipo) {
    case Tipo::Meses: {
      QStringList marcados;
      for (const QAction* a : static_cast<QToolButton*>(FFoco)->menu()->actions())
        if (a->isChecked()) marcados << QString::number(a->data().toInt());
      return marcados.join(QLatin1Char(';'));
    }
    case Tipo::Check:
      return static_cast<QCheckBox*>(FFoco)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    case Tipo::Combo:
      return static_cast<QComboBox*>(FFoco)->currentData().toString();
    case Tipo::Memo:
      return static_cast<QPlainTextEdit*>(FFoco)->toPlainText();
    default: {
      QString t = static_cast<QLineEdit*>(FFoco)->text();
      if (soLiterais(t)) return {};
      for (const QChar l : FLiteraisFora) t.remove(l);
      return t.trimmed();
    }
  }
}

void TnCampoControle::Espelhar() {
  FEspelhando = true;
  const QString texto = TextoDoCampo();
  const FieldScreen& t = Tela(FCampo);
  const bool leitura = t.readOnly() || t.coluna().readOnly;
  switch (FTipo) {
    case Tipo::Check:
      if (!FComecando) static_cast<QCheckBox*>(FFoco)->setChecked(texto == QLatin1String("1"));
      break;
    case Tipo::Combo: {
      auto* combo = static_cast<QComboBox*>(FFoco);
      if (!FComecando) combo->setCurrentIndex(std::max(0, combo->findData(texto)));
      break;
    }
    case Tipo::Meses: {
      if (FComecando) break;
      QList<int> meses;
      for (const QString& m : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) meses << m.trimmed().toInt();
      for (QAction* a : static_cast<QToolButton*>(FFoco)->menu()->actions())
        a->setChecked(meses.contains(a->data().toInt()));
      MostrarMeses(texto);
      break;
    }
    case Tipo::Memo: {
      auto* memo = static_cast<QPlainTextEdit*>(FFoco);
      if (!FComecando && memo->toPlainText() != texto) memo->setPlainText(texto);
      memo->setReadOnly(leitura);
      break;
    }
    default: {
      auto* ed = static_cast<QLineEdit*>(FFoco);
      AplicarMascara();
      // The text being typed stays while the row goes into edit.
      if (!FComecando && (TextoDoControle() != texto || texto.isEmpty())) ed->setText(texto);
      ed->setReadOnly(leitura);
    }
  }
  const QString titulo = t.coluna().label.isEmpty() ? FCampo.name() : t.coluna().label;
  // Required, for the clerk, is what they must type: a field the program fills is not marked.
  MostrarRotulo(FTipo == Tipo::Check ? QString() : titulo + QStringLiteral(":"),
                t.required() && t.enabled() && !leitura);
  FEditor->setToolTip(t.coluna().hint);
  const bool ativo = FCampo.dataset().active();
  FEditor->setEnabled(ativo && t.enabled() &&
                      !(leitura && (FTipo == Tipo::Check || FTipo == Tipo::Combo || FTipo == Tipo::Meses)));
  if (auto* botao = FEditor->findChild<QToolButton*>()) {
    botao->setEnabled(ativo && t.enabled() && !leitura);
    // A link whose library is not there yet has no lookup to offer.
    botao->setVisible(t.coluna().link && FindClassInfo(t.coluna().link->lookupClass));
  }
  MostrarVisivel(t.visible(), FTipo != Tipo::Check);
  FEspelhando = false;
  if (FTipo == Tipo::Link) AtualizarDescricao();
}

bool TnCampoControle::Enviar() {
  if (FEspelhando) return true;
  Dataset& ds = FCampo.dataset();
  const QString texto = TextoDoControle();
  if (!ds.active() || texto == TextoDoCampo()) {
    LimparErro();
    return true;
  }
  try {
    if (FTipo == Tipo::Link && !texto.isEmpty() && !ExisteNaConsulta(texto)) {
      if (FDescricao) FDescricao->clear();
      MostrarErro(QStringLiteral("Registro não encontrado."));
      return false;
    }
    if (ds.state() == DataSetState::Browse) {
      if (ds.isEmpty())
        ds.append();
      else
        ds.edit();
    }
    if (texto.isEmpty()) {
      FCampo.clear();
    } else if (FTipo == Tipo::Decimal) {
      QString ambiguo;
      const auto d = Decimal::tryParseBr(texto, &ambiguo);
      if (!d)
        throw EnField(FCampo.name(),
                      ambiguo.isEmpty()
                          ? QStringLiteral("Valor inválido para o campo \"%1\".").arg(FCampo.def().displayLabel())
                          : ambiguo);
      // Money is not rounded behind the clerk's back: more decimals than the column keeps are refused.
      if (const int casas = FCampo.def().scale;
          casas > 0 && d->scale() > casas && d->round(casas, Rounding::TowardZero) != *d)
        throw EnField(FCampo.name(), QStringLiteral("O campo \"%1\" aceita no máximo %2 casas decimais.")
                                         .arg(FCampo.def().displayLabel())
                                         .arg(casas));
      FCampo.setValue(d->toVariant());
    } else if (FTipo == Tipo::Data) {
      const QDate d = FMesAno ? QDate::fromString(texto.size() == 6 && !texto.contains(QLatin1Char('/'))
                                                      ? texto.left(2) + QLatin1Char('/') + texto.mid(2)
                                                      : texto,
                                                  QStringLiteral("MM/yyyy"))
                              : QDate::fromString(CompletarData(texto), QStringLiteral("dd/MM/yyyy"));
      if (!d.isValid()) throw EnField(FCampo.name(), QStringLiteral("Data inválida: %1.").arg(texto));
      FCampo.setValue(d);
    } else if (FTipo == Tipo::DataHora) {
      QDateTime m = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy hh:mm"));
      if (!m.isValid()) m = QDateTime(QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
      if (!m.isValid()) throw EnField(FCampo.name(), QStringLiteral("Data inválida: %1.").arg(texto));
      FCampo.setValue(m);
    } else {
      DefinirTextoCampo(FCampo, texto);  // the field's set-text rule, as an import applies it
    }
    LimparErro();
    if (FTipo == Tipo::Link) AtualizarDescricao();
    return true;
  } catch (const EAbort&) {
    return false;
  } catch (const Error& e) {
    MostrarErro(e.mensagem());
    return false;
  } catch (const std::exception& e) {
    MostrarErro(QString::fromLocal8Bit(e.what()));
    return false;
  }
}

// A change puts the row in edit at the first key, so that it shows as pending.
bool TnCampoControle::Alterado() const { return FCampo.dataset().active() && TextoDoControle() != TextoDoCampo(); }

void TnCampoControle::ComecarEdicao() {
  Dataset& ds = FCampo.dataset();
  if (FEspelhando) return;
  emit editado();
  if (!ds.active() || ds.state() != DataSetState::Browse) return;
  FComecando = true;
  try {
    if (ds.isEmpty())
      ds.append();
    else
      ds.edit();
  } catch (const std::exception& e) {
    FComecando = false;
    platform::MostrarErro(e);
    return;
  }
  FComecando = false;
}

TnDMLookup* TnCampoControle::Consulta() {
  if (!FConsulta) {
    const ColumnDef& c = Tela(FCampo).coluna();
    if (!c.link || c.link->lookupClass.isEmpty() || FSemConsulta) return nullptr;
    FConsulta = TnDesktopUi::ConsultaDaClasse(c.link->lookupClass);
    FSemConsulta = !FConsulta;
  }
  return FConsulta.get();
}

// The link's pairs of (record field, lookup column), as the register checks it.
QList<QPair<QString, QString>> TnCampoControle::ParesDoLink() const {
  return ParesDeLigacao(FCampo.dataset(), FCampo.name(), *Tela(FCampo).coluna().link, FConsulta->CamposChave());
}

// The lookup's key as the record holds it, for the lookup's form to stand on;
// a key column the link does not meet is left null.
QVariantList TnCampoControle::ChaveDoLink() const {
  const QList<QPair<QString, QString>> pares = ParesDoLink();
  QVariantList out;
  for (const QString& k : FConsulta->CamposChave()) {
    QVariant v;
    for (const auto& [campo, coluna] : pares)
      if (coluna.compare(k, Qt::CaseInsensitive) == 0) v = FCampo.dataset().field(campo).value();
    out << v;
  }
  return out;
}

bool TnCampoControle::ExisteNaConsulta(const QString& texto) {
  TnDMLookup* consulta = Consulta();
  if (!consulta) return true;
  const QVariant valor = FCampo.converter(texto);
  QList<QPair<QString, QVariant>> valores;
  for (const auto& [campo, coluna] : ParesDoLink()) {
    if (campo.compare(FCampo.name(), Qt::CaseInsensitive) == 0)
      valores << qMakePair(coluna, valor);
    else if (const Field& f = FCampo.dataset().field(campo); !f.isNull())
      valores << qMakePair(coluna, f.value());
  }
  consulta->AbrirPorValores(valores);
  FChaveDescrita.clear();
  return !consulta->nClientDataSet.isEmpty();
}

void TnCampoControle::AtualizarDescricao() {
  if (!FDescricao) return;
  const QString chave = TextoDoCampo();
  if (chave.isEmpty()) {
    FDescricao->clear();
    FChaveDescrita.clear();
    return;
  }
  if (chave == FChaveDescrita) return;
  if (!Consulta()) return;
  FChaveDescrita = chave;
  FDescricao->clear();
  try {
    if (!ExisteNaConsulta(chave)) return;
    FChaveDescrita = chave;
    if (const Field* d = FConsulta->CampoDescricao()) FDescricao->setText(d->asString().trimmed());
  } catch (const Error&) {
    // The description is a help: a lookup that cannot open leaves it empty.
  }
}

void TnCampoControle::AbrirConsulta() {
  if (!Tela(FCampo).enabled() || Tela(FCampo).readOnly()) return;
  try {
    TnDMLookup* consulta = Consulta();
    if (!consulta) return;
    const LinkDef& ligacao = *Tela(FCampo).coluna().link;
    QVariantList binds;
    const QString filtro = ligacao.filter ? ligacao.filter(FCampo.dataset(), binds) : QString();
    if (filtro.trimmed().isEmpty())
      consulta->Abrir();
    else
      consulta->AbrirCondicao(filtro, binds);
    // The chosen row gives every column the link meets, the result column too.
    for (const auto& par : ParesDoLink())
      if (!consulta->ColunasResultado.contains(par.second, Qt::CaseInsensitive))
        consulta->ColunasResultado << par.second;
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormConsulta(*consulta, ChaveDoLink(), FEditor->window()));
    FChaveDescrita.clear();
    if (form->exec() != 1) return;
    Dataset& ds = FCampo.dataset();
    if (ds.state() == DataSetState::Browse) {
      if (ds.isEmpty())
        ds.append();
      else
        ds.edit();
    }
    // The field takes the column the link meets, the other key fields theirs when given.
    for (const auto& [campo, coluna] : ParesDoLink()) {
      const QVariant v = consulta->ValorEscolhido(coluna);
      const bool proprio = campo.compare(FCampo.name(), Qt::CaseInsensitive) == 0;
      if (proprio || !v.isNull()) ds.field(campo).setValue(v);
    }
    LimparErro();
    Espelhar();
  } catch (const std::exception& e) {
    platform::MostrarErro(e);
  }
}

bool TnCampoControle::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FFoco) {
    if (EhAtalhoSemDono(*event)) return true;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
        FTipo == Tipo::Link) {
      Enviar();
      AbrirConsulta();
      return true;
    }
    if (event->type() == QEvent::KeyPress && FTipo != Tipo::Memo) {
      const int tecla = static_cast<QKeyEvent*>(event)->key();
      if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) &&
          static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        if (Enviar()) emit enter();
        return true;
      }
    }
    if (event->type() == QEvent::FocusOut && !Enviar()) ManterFocoNaRecusa(*static_cast<QFocusEvent*>(event));
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace platform
