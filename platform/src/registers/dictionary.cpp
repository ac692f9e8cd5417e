#include <platform/dictionary.h>

#include <QRegularExpression>

namespace platform {

// The platform's common entries; libraries add their own business ones.
static void semear(DataDictionary& d) {
  const QString data = QStringLiteral("dd/MM/yyyy");
  const QString valor = QStringLiteral("#,##0.00");
  const QString simNao = QStringLiteral("Sim=1;Não=0");
  d.add({.name = "DICDATA",
         .label = "Data",
         .type = FieldType::Date,
         .displayFormat = data,
         .editMask = "99/99/9999",
         .control = ControlKind::Date});
  d.add({.name = "DICDATAHORA",
         .label = "Data e Hora",
         .type = FieldType::DateTime,
         .displayFormat = "dd/MM/yyyy hh:mm",
         .control = ControlKind::DateTime});
  d.add({.name = "DICDATAMESANO",
         .label = "Mês/Ano",
         .type = FieldType::Date,
         .displayFormat = "MM/yyyy",
         .editMask = "99/9999",
         .control = ControlKind::Masked});
  d.add({.name = "DICVALOR",
         .label = "Valor",
         .type = FieldType::Decimal,
         .precision = 18,
         .scale = 2,
         .displayFormat = valor});
  d.add({.name = "DICNUMERICO",
         .label = "Número",
         .type = FieldType::Decimal,
         .precision = 18,
         .scale = 2,
         .displayFormat = valor});
  // Every rate and percentage of a register or parameter: 0 to 100.
  d.add({.name = "DICPERCENTUAL",
         .label = "Percentual",
         .type = FieldType::Decimal,
         .precision = 18,
         .scale = 4,
         .displayFormat = "##0.0000",
         .rangeMin = 0,
         .rangeMax = 100});
  // The domain of a register's tax rate: what a column shows stays its own.
  d.add({.name = "DICALIQUOTA", .label = "Alíquota (%)", .type = FieldType::Decimal, .rangeMin = 0, .rangeMax = 100});
  d.add({.name = "DICSIMNAO",
         .label = "Sim/Não",
         .type = FieldType::FixedString,
         .size = 1,
         .pickList = simNao,
         .control = ControlKind::Check});
  d.add({.name = "DICSIMNAOINT",
         .label = "Sim/Não",
         .type = FieldType::SmallInt,
         .pickList = simNao,
         .control = ControlKind::Check});
  d.add({.name = "DICINTERGER", .label = "Número", .type = FieldType::Integer});
  d.add({.name = "DICINTEIRO2", .label = "Número", .type = FieldType::SmallInt, .rangeMin = 0, .rangeMax = 99});
  d.add({.name = "DICSMALLINT", .label = "Número", .type = FieldType::SmallInt});
  d.add({.name = "SEQSMALLINT", .label = "Sequência", .type = FieldType::SmallInt, .rangeMin = 1, .rangeMax = 9999});
  d.add({.name = "DICTEXTO", .label = "Texto", .type = FieldType::String, .size = 100});
  d.add(
      {.name = "DICEMAIL", .label = "E-mail", .type = FieldType::String, .size = 1000, .control = ControlKind::Email});
  d.add({.name = "DICDIRETORIO", .label = "Diretório", .type = FieldType::String, .size = 255});
  d.add({.name = "DICARQUIVOABRIR", .label = "Arquivo", .type = FieldType::String, .size = 255});
  d.add({.name = "DICARQUIVOSALVAR", .label = "Arquivo", .type = FieldType::String, .size = 255});
  d.add({.name = "NOMEARQUIVOBLOB",
         .label = "Arquivo",
         .type = FieldType::String,
         .size = 200,
         .control = ControlKind::FileContent});
  d.add({.name = "CODIGOESCRIT",
         .label = "Escritório",
         .type = FieldType::Integer,
         .rangeMin = 1,
         .rangeMax = 9999,
         .rangeMessage = "Código do escritório inválido!"});
  d.add({.name = "CODIGOUSUARIO", .label = "Usuário", .type = FieldType::SmallInt});
  d.add({.name = "ORIGEMDADO", .label = "Origem", .type = FieldType::SmallInt});
  d.add({.name = "SIGLAESTADO", .label = "UF", .type = FieldType::FixedString, .size = 2, .editMask = ">LL"});
}

DataDictionary& DataDictionary::current() {
  static DataDictionary d = [] {
    DataDictionary x;
    semear(x);
    return x;
  }();
  return d;
}

void DataDictionary::add(DictEntry entry) {
  entry.name = entry.name.toUpper();
  const QString chave = entry.name;
  FEntradas.insert(chave, std::move(entry));
}

void DataDictionary::remove(const QString& name) { FEntradas.remove(name.toUpper()); }

const DictEntry* DataDictionary::find(const QString& name) const {
  auto it = FEntradas.constFind(name.toUpper());
  return it == FEntradas.constEnd() ? nullptr : &it.value();
}

// A check box that names no values of its own holds Sim (1) or Não (0), and
// the post's pick-list check holds it to them on every path.
static ColumnDef comValoresDaMarca(ColumnDef c) {
  if (c.control == ControlKind::Check && c.pickList.isEmpty()) c.pickList = QStringLiteral("Sim=1;Não=0");
  return c;
}

ColumnDef DataDictionary::resolver(const ColumnDef& coluna) const {
  const DictEntry* e = find(coluna.dictionary.isEmpty() ? coluna.name : coluna.dictionary);
  if (!e) return comValoresDaMarca(coluna);
  ColumnDef c = coluna;
  auto texto = [](QString& meu, const QString& dele) {
    if (meu.isEmpty()) meu = dele;
  };
  texto(c.label, e->label);
  texto(c.hint, e->hint);
  texto(c.pickList, e->pickList);
  texto(c.displayFormat, e->displayFormat);
  texto(c.editMask, e->editMask);
  texto(c.rangeMessage, e->rangeMessage);
  if (c.control == ControlKind::Auto) c.control = e->control;
  if (!c.link) c.link = e->link;
  if (!c.rangeMin.isValid()) c.rangeMin = e->rangeMin;
  if (!c.rangeMax.isValid()) c.rangeMax = e->rangeMax;
  return comValoresDaMarca(c);
}

QString DataDictionary::SubstituirDic(const QString& texto, const QString& prefixo, const QString& sufixo) const {
  static const QRegularExpression token(QStringLiteral("#([A-Za-z_][A-Za-z0-9_]*)#"));
  QString out;
  qsizetype desde = 0;
  auto it = token.globalMatch(texto);
  while (it.hasNext()) {
    const auto m = it.next();
    const DictEntry* e = find(m.captured(1));
    if (!e) continue;
    out += texto.mid(desde, m.capturedStart() - desde) + prefixo + e->label + sufixo;
    desde = m.capturedEnd();
  }
  return out + texto.mid(desde);
}

}  // namespace platform
