// --import and --export: a register's rows from and to CSV files.
//
// CSV as the office's spreadsheets read and write it: a header row of column
// names, ';' between fields (a ',' header is recognised on import), UTF-8,
// dates dd/mm/yyyy, decimals with a comma (a point is read too).
#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/runner.h>

#include <QDate>
#include <QFile>
#include <QTextStream>

namespace platform {

namespace {

TnDMClientDataSet& abrirCadastro(const QString& nome, DMPtr<TnDMClientDataSet>& dono) {
  const ClassInfo* info = FindClassInfo(nome);
  if (!info) throw EUsoInvalido(QStringLiteral("Classe %1 não registrada.").arg(nome));
  dono = CriarDMNovoAs<TnDMClientDataSet>(info->name);
  if (!dono) throw EUsoInvalido(QStringLiteral("%1 não é um cadastro.").arg(nome));
  return *dono;
}

QString lerTexto(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) throw EUsoInvalido(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivo));
  QString texto = QString::fromUtf8(f.readAll());
  if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
  return texto;
}

// The header decides the separator: ';' unless only ',' appears in it.
QChar separadorDoCabecalho(const QString& texto) {
  const QString cabecalho = texto.left(texto.indexOf(QLatin1Char('\n')));
  return !cabecalho.contains(QLatin1Char(';')) && cabecalho.contains(QLatin1Char(',')) ? QLatin1Char(',')
                                                                                       : QLatin1Char(';');
}

const ColumnDef* colunaDeclarada(TnDMClientDataSet& cad, const QString& nome) {
  for (const ColumnDef& c : cad.Colunas())
    if (c.name.compare(nome, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

QVariant valorDoTexto(const ColumnDef& c, const QString& texto) {
  if (texto.isEmpty()) return {};
  switch (c.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
      bool ok = false;
      const qint64 v = texto.trimmed().toLongLong(&ok);
      if (!ok) throw EUsoInvalido(QStringLiteral("Valor inválido para %1: %2.").arg(c.name, texto));
      return v;
    }
    case FieldType::Decimal:
      return Decimal::parseBr(texto).toVariant();
    case FieldType::Date: {
      const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
      if (!d.isValid()) throw EUsoInvalido(QStringLiteral("Data inválida para %1: %2.").arg(c.name, texto));
      return d;
    }
    default:
      return texto;
  }
}

QString textoDoCampo(const Field& f) {
  if (f.isNull()) return {};
  switch (f.def().type) {
    case FieldType::Decimal:
      return f.asDecimal().toString().replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldType::Date:
      return f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::DateTime:
      return f.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case FieldType::Time:
      return f.asTime().toString(QStringLiteral("hh:mm:ss"));
    default:
      return f.asString();
  }
}

QString campoCsv(const QString& texto) {
  if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n')) &&
      !texto.contains(QLatin1Char('\r')))
    return texto;
  QString t = texto;
  t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

int importar(const ProgramOptions& o) {
  QTextStream err(stderr);
  DMPtr<TnDMClientDataSet> dono;
  TnDMClientDataSet& cad = abrirCadastro(o.className, dono);
  const QString texto = lerTexto(o.file);
  Nutilcsv::ReaderCsvRow leitor(texto, separadorDoCabecalho(texto));
  QStringList cabecalho;
  if (!leitor.next(cabecalho)) throw EUsoInvalido(QStringLiteral("O arquivo %1 está vazio.").arg(o.file));
  for (QString& c : cabecalho) {
    c = c.trimmed();
    if (!colunaDeclarada(cad, c))
      throw EUsoInvalido(QStringLiteral("A coluna %1 não existe em %2.").arg(c, o.className));
  }

  // A question on a row takes --answer; without it the row is refused with the question.
  DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(o.answer.isEmpty() ? QStringList{} : QStringList{o.answer}, true));
  int gravados = 0, recusados = 0;
  QStringList campos;
  while (leitor.next(campos)) {
    const int linha = leitor.linha();
    if (campos.size() != cabecalho.size()) {
      err << QStringLiteral("Linha %1: esperados %2 campos, lidos %3.").arg(linha).arg(cabecalho.size()).arg(campos.size())
          << '\n';
      ++recusados;
      continue;
    }
    QList<QPair<QString, QString>> valores;
    for (int i = 0; i < cabecalho.size(); ++i) valores << qMakePair(cabecalho.at(i), campos.at(i));
    const QString erro = cad.ImportarRegistro(valores);
    if (erro.isEmpty()) {
      ++gravados;
    } else {
      err << QStringLiteral("Linha %1: %2").arg(linha).arg(erro) << '\n';
      ++recusados;
    }
    err.flush();
  }
  err << QStringLiteral("%1 registro(s) gravado(s), %2 recusado(s).").arg(gravados).arg(recusados) << '\n';
  return recusados ? 1 : 0;
}

int exportar(const ProgramOptions& o) {
  QTextStream out(stdout);
  DMPtr<TnDMClientDataSet> dono;
  TnDMClientDataSet& cad = abrirCadastro(o.className, dono);
  QList<QPair<QString, QVariant>> filtro;
  for (const QString& w : o.where) {
    const int igual = w.indexOf(QLatin1Char('='));
    const ColumnDef* c = colunaDeclarada(cad, w.left(igual).trimmed());
    if (!c || !c->inTable) throw EUsoInvalido(QStringLiteral("A coluna %1 não existe em %2.").arg(w.left(igual), o.className));
    filtro << qMakePair(c->name, valorDoTexto(*c, w.mid(igual + 1)));
  }
  cad.AbrirPorValores(filtro);

  // Secrets never leave the database: enciphered and hidden columns are not exported.
  // Key columns go even when the screen hides them: the import finds the row by them.
  QList<const ColumnDef*> colunas;
  const QStringList chave = cad.CamposChave();
  const auto naChave = [&](const QString& nome) { return chave.contains(nome, Qt::CaseInsensitive); };
  for (const ColumnDef& c : cad.Colunas())
    if (c.inTable && (c.visible || naChave(c.name)) && !c.encrypted && c.type != FieldType::Blob) colunas << &c;
  QStringList linha;
  for (const ColumnDef* c : colunas) linha << c->name;
  out << linha.join(QLatin1Char(';')) << "\r\n";
  Dataset& ds = cad.nClientDataSet;
  for (ds.first(); !ds.eof(); ds.next()) {
    linha.clear();
    for (const ColumnDef* c : colunas) linha << campoCsv(textoDoCampo(ds.field(c->name)));
    out << linha.join(QLatin1Char(';')) << "\r\n";
  }
  out.flush();
  return 0;
}

const bool registrado = [] {
  ProjectRunner::registerCommand(ProgramOptions::Comando::Import, importar);
  ProjectRunner::registerCommand(ProgramOptions::Comando::Export, exportar);
  return true;
}();

}  // namespace

}  // namespace platform
