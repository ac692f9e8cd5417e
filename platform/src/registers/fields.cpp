#include <platform/fields.h>

#include <platform/decimal.h>
#include <platform/error.h>

namespace platform {

QList<PickItem> ParsePickList(const QString& texto, ListaFilhos filhos) {
  QList<PickItem> itens;
  for (QString parte : texto.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    PickItem it;
    if (filhos == ListaFilhos::Marcados && parte.startsWith(QLatin1Char('*'))) {
      it.child = true;
      parte.remove(0, 1);
    }
    const int igual = parte.indexOf(QLatin1Char('='));
    it.caption = igual < 0 ? parte : parte.left(igual);
    it.value = igual < 0 ? parte : parte.mid(igual + 1);
    itens.push_back(it);
  }
  return itens;
}

FieldDef ColumnDef::fieldDef() const {
  FieldDef d;
  d.name = name;
  d.type = type;
  d.size = size;
  d.precision = precision;
  d.scale = scale;
  d.label = label;
  d.required = required;
  d.readOnly = readOnly;
  d.visible = visible;
  d.defaultValue = defaultValue;
  d.inTable = inTable;
  d.inInsert = inInsert;
  d.autoIncrement = autoIncrement;
  d.encrypted = encrypted;
  return d;
}

FieldScreen::FieldScreen(ColumnDef coluna)
    : FColuna(std::move(coluna)),
      FItens(ParsePickList(FColuna.pickList)),
      FEnabled(FColuna.enabled),
      FRequired(FColuna.required),
      FVisible(FColuna.visible),
      FReadOnly(FColuna.readOnly),
      FValidChars(FColuna.validChars),
      FMaxLength(FColuna.maxLength),
      FDisplayFormat(FColuna.displayFormat),
      FEditMask(FColuna.editMask) {}

#define ZULI_SETTER(nome, membro, tipo) \
  void FieldScreen::nome(tipo v) {      \
    if (membro == v) return;            \
    membro = v;                         \
    changed();                          \
  }
ZULI_SETTER(setEnabled, FEnabled, bool)
ZULI_SETTER(setRequired, FRequired, bool)
ZULI_SETTER(setVisible, FVisible, bool)
ZULI_SETTER(setReadOnly, FReadOnly, bool)
ZULI_SETTER(setValidChars, FValidChars, const QString&)
ZULI_SETTER(setMaxLength, FMaxLength, int)
ZULI_SETTER(setDisplayFormat, FDisplayFormat, const QString&)
ZULI_SETTER(setEditMask, FEditMask, const QString&)
#undef ZULI_SETTER

// A list's values are texts; a numeric field's 1 matches "1" and "01" alike.
// A value met with the list's items: its text, and its number when it is one,
// made once for all the items (every row's check meets every list).
namespace {
struct ValorDaLista {
  explicit ValorDaLista(const QVariant& valor)
      : texto(valor.metaType() == QMetaType::fromType<Decimal>() ? valor.value<Decimal>().toString()
                                                                 : valor.toString()),
        numero(texto.toLongLong(&ehNumero)) {}
  bool mesmo(const QString& item) const {
    if (texto == item) return true;
    if (!ehNumero) return false;
    bool b = false;
    const qlonglong y = item.trimmed().toLongLong(&b);
    return b && numero == y;
  }
  QString texto;
  bool ehNumero = false;
  qlonglong numero;
};
}  // namespace

QString FieldScreen::legenda(const QVariant& valor) const {
  const ValorDaLista v(valor);
  for (const PickItem& i : FItens)
    if (v.mesmo(i.value)) return i.caption;
  return valor.toString();
}

bool FieldScreen::valorNaLista(const QVariant& valor) const {
  if (FItens.isEmpty() || valor.isNull()) return true;
  const ValorDaLista v(valor);
  for (const PickItem& i : FItens)
    if (v.mesmo(i.value)) return true;
  return false;
}

QString TextoNaCaixaDaMascara(const QString& mascara, const QString& texto) {
  const QString m = mascara.section(QLatin1Char(';'), 0, 0);
  const bool maior = m.contains(QLatin1Char('>')), menor = m.contains(QLatin1Char('<'));
  if (maior && !menor) return texto.toUpper();
  if (menor && !maior) return texto.toLower();
  return texto;
}

void DefinirTextoCampo(Field& campo, const QString& texto) {
  const FieldScreen* t = campo.extension<FieldScreen>();
  const FieldType tipo = campo.type();
  const bool ehTexto = tipo == FieldType::String || tipo == FieldType::FixedString || tipo == FieldType::Memo ||
                       tipo == FieldType::RichText;
  campo.setText(t && ehTexto ? TextoNaCaixaDaMascara(t->editMask(), texto) : texto);
}

FieldScreen& Tela(const Field& f) {
  if (auto* t = f.extension<FieldScreen>()) return *t;
  throw Error(QStringLiteral("O campo %1 não pertence a um cadastro.").arg(f.name()));
}

}  // namespace platform
