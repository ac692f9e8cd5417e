// --import and --export: a register's rows from and to CSV files.
//
// CSV as the office's spreadsheets read and write it: a header row of column
// names, ';' between fields (a ',' header is recognised on import), UTF-8
// with or without a byte-order mark, Windows-1252 or UTF-16 with its mark,
// dates dd/mm/yyyy, decimals with a comma (a point is read too). The whole
// file is read and its structure checked before a row is written; the rows
// go in one transaction, each in a savepoint of its own.
#include <platform/csvio.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/linha_progresso.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/runner.h>
#include <platform/text.h>

#include <functional>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTextStream>

namespace platform {

namespace {

TnDMClientDataSet& abrirCadastro(const QString& nome, const QStringList& tipos, const QString& comando,
                                 DMPtr<TnDMClientDataSet>& dono) {
  const ClassInfo& info = ClasseDoComando(nome, tipos, comando);
  DMPtr<> dm = CriarDMNovo(info.name);
  auto* cadastro = dynamic_cast<TnDMClientDataSet*>(dm.get());
  if (!cadastro)
    throw EUsoInvalido(QStringLiteral("%1 é um módulo de dados sem tabela de cadastro; %2 precisa de um cadastro (DM).")
                           .arg(info.name, comando));
  dm.release();
  dono.reset(cadastro);
  return *dono;
}

// UTF-16 without a mark shows as a NUL beside nearly every ASCII character.
std::optional<QStringConverter::Encoding> utf16SemMarca(const QByteArray& b) {
  if (b.size() < 4 || b.size() % 2) return std::nullopt;
  qsizetype paresNulos = 0, imparesNulos = 0;
  const qsizetype n = std::min<qsizetype>(b.size(), 4096);
  for (qsizetype i = 0; i < n; ++i)
    if (b[i] == 0) (i % 2 ? imparesNulos : paresNulos)++;
  if (imparesNulos * 4 > n) return QStringConverter::Utf16LE;
  if (paresNulos * 4 > n) return QStringConverter::Utf16BE;
  return std::nullopt;
}

// As the platform reads text files (UTF-8, with or without its mark, else
// Windows-1252), and UTF-16 by its mark or its look, never as mojibake.
// Read with the platform's bound, a device or a pipe too: /dev/zero is
// refused, not read until the memory runs out.
QString lerTexto(const QString& arquivo) {
  QByteArray bytes;
  try {
    bytes = Nutilarquivo::LerBytes(arquivo);
  } catch (const Error& e) {
    throw EUsoInvalido(QStringLiteral("Arquivo %1 não importado: %2").arg(arquivo, e.mensagem()));
  }
  std::optional<QStringConverter::Encoding> utf16;
  qsizetype marca = 0;
  if (bytes.startsWith("\xFF\xFE")) {
    utf16 = QStringConverter::Utf16LE;
    marca = 2;
  } else if (bytes.startsWith("\xFE\xFF")) {
    utf16 = QStringConverter::Utf16BE;
    marca = 2;
  } else {
    utf16 = utf16SemMarca(bytes);
  }
  if (!utf16) {
    try {
      return Nutilarquivo::TextoDosBytes(bytes);
    } catch (const Error& e) {
      throw EUsoInvalido(QStringLiteral("Arquivo %1 não importado: %2").arg(arquivo, e.mensagem()));
    }
  }
  QStringDecoder decodificador(*utf16, QStringConverter::Flag::Stateless);
  QString texto = decodificador.decode(QByteArrayView(bytes).sliced(marca));
  if (decodificador.hasError() || bytes.size() % 2)
    throw EUsoInvalido(
        QStringLiteral("O arquivo %1 parece estar em UTF-16, mas não é um texto UTF-16 válido.").arg(arquivo));
  if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
  return texto;
}

// The header decides the separator: ';' unless only ',' appears in it.
QChar separadorDoCabecalho(const QString& texto) {
  static const QRegularExpression fimDeLinha(QStringLiteral("[\r\n]"));
  const QString cabecalho = texto.left(texto.indexOf(fimDeLinha));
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
    case FieldType::String:
    case FieldType::FixedString:
    case FieldType::Memo:
    case FieldType::RichText:
      return CelulaDeTextoCsv(f.asString());
    default:
      return f.asString();
  }
}

bool iniciaFormula(QStringView t) { return !t.isEmpty() && QStringView(u"=+-@\t\r'").contains(t.front()); }

QString campoCsv(const QString& texto) {
  if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) && !texto.contains(QLatin1Char('\n')) &&
      !texto.contains(QLatin1Char('\r')))
    return texto;
  QString t = texto;
  t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

}  // namespace

QString CelulaDeTextoCsv(const QString& valor) { return iniciaFormula(valor) ? QLatin1Char('\'') + valor : valor; }

QString TextoDaCelulaCsv(const QString& celula) {
  return celula.startsWith(QLatin1Char('\'')) && iniciaFormula(QStringView(celula).mid(1)) ? celula.mid(1) : celula;
}

namespace {

struct LinhaLida {
  int linha;
  QStringList campos;
};

void conferirCabecalho(QStringList& cabecalho, const std::function<bool(const QString&)>& coluna,
                       const QString& arquivo, const QString& classe) {
  QSet<QString> vistas;
  for (int i = 0; i < cabecalho.size(); ++i) {
    QString& c = cabecalho[i];
    c = c.trimmed();
    if (c.isEmpty())
      throw EUsoInvalido(
          QStringLiteral("Arquivo %1 não importado: a coluna %2 do cabeçalho não tem nome.").arg(arquivo).arg(i + 1));
    if (vistas.contains(c.toUpper()))
      throw EUsoInvalido(
          QStringLiteral("Arquivo %1 não importado: a coluna %2 aparece duas vezes no cabeçalho.").arg(arquivo, c));
    vistas.insert(c.toUpper());
    if (!coluna(c)) throw EUsoInvalido(QStringLiteral("A coluna %1 não existe em %2.").arg(c, classe));
  }
}

// The file row after row, its header checked first: a large file is never
// held as rows at once. A fault in a row's structure is still the file's.
class LinhasDoArquivo {
 public:
  LinhasDoArquivo(const QString& arquivo, const std::function<bool(const QString&)>& coluna, const QString& classe)
      : FArquivo(arquivo),
        FTexto(lerTexto(arquivo)),
        FSeparador(separadorDoCabecalho(FTexto)),
        FLeitor(FTexto, FSeparador) {
    ler([&] {
      if (!FLeitor.next(FCabecalho)) throw EUsoInvalido(QStringLiteral("O arquivo %1 está vazio.").arg(arquivo));
    });
    conferirCabecalho(FCabecalho, coluna, arquivo, classe);
    // Counted ahead for the progress line; a fault is raised where the rows reach it.
    Nutilcsv::ReaderCsvRow contagem(FTexto, FSeparador);
    QStringList campos;
    try {
      contagem.next(campos);
      while (contagem.next(campos)) ++FTotal;
    } catch (const Error&) {
    }
  }
  const QStringList& cabecalho() const { return FCabecalho; }
  int total() const { return FTotal; }
  bool proxima(LinhaLida& l) {
    bool tem = false;
    ler([&] { tem = FLeitor.next(l.campos); });
    l.linha = FLeitor.linha();
    return tem;
  }

 private:
  template <typename F>
  void ler(F&& f) {
    try {
      f();
    } catch (const EUsoInvalido&) {
      throw;
    } catch (const Error& e) {
      throw EUsoInvalido(QStringLiteral("Arquivo %1 não importado: %2").arg(FArquivo, e.mensagem()));
    }
  }

  QString FArquivo;
  QString FTexto;
  QChar FSeparador;
  Nutilcsv::ReaderCsvRow FLeitor;
  QStringList FCabecalho;
  int FTotal = 0;
};

// The whole file, its structure checked: a fault here is the file's, not a row's.
QList<LinhaLida> lerLinhas(const QString& arquivo, const std::function<bool(const QString&)>& coluna,
                           const QString& classe, QStringList& cabecalho) {
  const QString texto = lerTexto(arquivo);
  Nutilcsv::ReaderCsvRow leitor(texto, separadorDoCabecalho(texto));
  QList<LinhaLida> linhas;
  try {
    if (!leitor.next(cabecalho)) throw EUsoInvalido(QStringLiteral("O arquivo %1 está vazio.").arg(arquivo));
    QStringList campos;
    while (leitor.next(campos)) linhas.push_back({leitor.linha(), campos});
  } catch (const EUsoInvalido&) {
    throw;
  } catch (const Error& e) {
    throw EUsoInvalido(QStringLiteral("Arquivo %1 não importado: %2").arg(arquivo, e.mensagem()));
  }
  conferirCabecalho(cabecalho, coluna, arquivo, classe);
  return linhas;
}

}  // namespace

ResultadoImportacao ImportarCsv(const QString& classe, const QString& arquivo, const QString& resposta,
                                QTextStream& err) {
  {
    DMPtr<> dm = CriarDMNovo(ClasseDoComando(classe, {QStringLiteral("DM")}, QStringLiteral("--import")).name);
    if (auto* importador = dynamic_cast<TnImportadorArquivo*>(dm.get())) {
      const QStringList colunas = importador->ColunasImportacao();
      QStringList cabecalho;
      const QList<LinhaLida> lidas = lerLinhas(
          arquivo, [&](const QString& c) { return colunas.contains(c, Qt::CaseInsensitive); }, classe, cabecalho);
      QList<QPair<int, QStringList>> linhas;
      int recusadas = 0;
      for (const LinhaLida& l : lidas) {
        QString recusa;
        for (int i = 0; i < l.campos.size() && recusa.isEmpty(); ++i)
          recusa = Nutil::RecusaDoTextoDeFora(l.campos.at(i), cabecalho.value(i));
        if (recusa.isEmpty()) {
          linhas << qMakePair(l.linha, l.campos);
          continue;
        }
        err << QStringLiteral("Linha %1: %2").arg(l.linha).arg(recusa) << '\n';
        ++recusadas;
      }
      DialogsGuard dialogos(
          std::make_unique<HeadlessDialogs>(resposta.isEmpty() ? QStringList{} : QStringList{resposta}, true));
      // One transaction for the file here too: the importer's own steps are savepoints in it.
      TransactionGuard transacao(nDMConexao());
      ResultadoImportacao r = importador->ImportarArquivo(cabecalho, linhas, err);
      r.recusados += recusadas;
      transacao.commit();
      err << QStringLiteral("%1 registro(s) gravado(s), %2 recusado(s).").arg(r.gravados).arg(r.recusados) << '\n';
      err.flush();
      return r;
    }
  }
  DMPtr<TnDMClientDataSet> dono;
  TnDMClientDataSet& cad = abrirCadastro(classe, {QStringLiteral("DM")}, QStringLiteral("--import"), dono);
  LinhasDoArquivo arquivoLido(
      arquivo, [&](const QString& c) { return colunaDeclarada(cad, c) != nullptr; }, classe);
  const QStringList& cabecalho = arquivoLido.cabecalho();

  QStringList semChave;
  for (const QString& c : cad.CamposChave())
    if (!cabecalho.contains(c, Qt::CaseInsensitive)) semChave << c;
  if (!semChave.isEmpty())
    err << QStringLiteral("Arquivo sem a coluna-chave %1: cada linha será incluída como novo registro.")
               .arg(semChave.join(QStringLiteral(", ")))
        << '\n';

  // A question on a row takes --answer; without it the row is refused with the question.
  DialogsGuard dialogos(
      std::make_unique<HeadlessDialogs>(resposta.isEmpty() ? QStringList{} : QStringList{resposta}, true));
  // One transaction for the file: an interrupted import writes nothing.
  TnDMConexao& conexao = nDMConexao();
  TransactionGuard transacao(conexao);
  // Two imports of one table at once: the second waits for the first.
  TravarAteOFimDaTransacao(conexao, QStringLiteral("importação ") + cad.Definicao().tabela);
  cad.SetImportacaoEmLote(true);
  // One row an apply, each in the file's transaction: the writes stay prepared for the next.
  cad.nDataSetProvider.ManterComandos(true);
  // Each row's savepoint below is its apply's level too: one savepoint a row.
  cad.nDataSetProvider.nivelDoChamador = conexao.depth() + 1;
  const auto soltarComandos = qScopeGuard([&cad] {
    cad.nDataSetProvider.ManterComandos(false);
    cad.nDataSetProvider.nivelDoChamador = 0;
  });
  const int total = arquivoLido.total();
  // Text columns take their cells' spreadsheet-safe form back.
  std::vector<bool> texto;
  for (const QString& c : cabecalho) {
    const FieldType t = colunaDeclarada(cad, c)->type;
    texto.push_back(t == FieldType::String || t == FieldType::FixedString || t == FieldType::Memo ||
                    t == FieldType::RichText);
  }
  TnLinhaProgresso linhaProgresso(err);
  int gravados = 0, recusados = 0;
  QList<QPair<QString, QString>> valores;
  LinhaLida l;
  for (int n = 0; arquivoLido.proxima(l); ++n) {
    if (l.campos.size() != cabecalho.size()) {
      linhaProgresso.Apagar();
      err << QStringLiteral("Linha %1: esperados %2 campos, lidos %3.")
                 .arg(l.linha)
                 .arg(cabecalho.size())
                 .arg(l.campos.size())
          << '\n';
      ++recusados;
      continue;
    }
    valores.clear();
    for (int i = 0; i < cabecalho.size(); ++i)
      valores << qMakePair(cabecalho.at(i), texto[i] ? TextoDaCelulaCsv(l.campos.at(i)) : l.campos.at(i));
    conexao.StartTransaction();  // the row's savepoint
    QString erro;
    try {
      erro = cad.ImportarRegistro(valores);
    } catch (const EAbort&) {
      erro = QStringLiteral("Registro recusado.");
    } catch (const EBancoDados&) {
      throw;  // the connection itself failed: nothing of the file stays
    } catch (const Error& e) {
      erro = e.mensagem();
    }
    if (erro.isEmpty()) {
      conexao.Commit();
      ++gravados;
    } else {
      conexao.RollBack();
      linhaProgresso.Apagar();
      err << QStringLiteral("Linha %1: %2").arg(l.linha).arg(Nutil::TextoVisivel(erro)) << '\n';
      ++recusados;
    }
    linhaProgresso.MostrarLinhas(n + 1, total);
  }
  linhaProgresso.Terminar();
  // A refusal that could not be reported is not written either.
  err.flush();
  if (err.status() != QTextStream::Ok)
    throw Error(QStringLiteral("Não foi possível gravar na saída de erros o relato da importação."));
  transacao.commit();
  err << QStringLiteral("%1 registro(s) gravado(s), %2 recusado(s).").arg(gravados).arg(recusados) << '\n';
  err.flush();
  return {gravados, recusados};
}

// A spreadsheet reads a CSV without the mark in the machine's code page and
// garbles every accent; the import takes it off again.
static const QChar kMarcaUtf8(0xFEFF);

void ExportarCsv(const QString& classe, const QStringList& condicoes, QTextStream& out) {
  const QStringList tipos{QStringLiteral("DM"), QStringLiteral("DC")};
  const bool consulta = ClasseDoComando(classe, tipos, QStringLiteral("--export")).kind == QLatin1String("DC");
  DMPtr<TnDMClientDataSet> dono;
  TnDMClientDataSet& cad = abrirCadastro(classe, tipos, QStringLiteral("--export"), dono);
  QList<QPair<QString, QVariant>> filtro;
  for (const QString& w : condicoes) {
    const int igual = w.indexOf(QLatin1Char('='));
    const ColumnDef* c = colunaDeclarada(cad, w.left(igual).trimmed());
    if (!c || !c->inTable)
      throw EUsoInvalido(QStringLiteral("A coluna %1 não existe em %2.").arg(w.left(igual), classe));
    filtro << qMakePair(c->name, valorDoTexto(*c, w.mid(igual + 1)));
  }
  cad.AbrirPorValores(filtro);

  // A register's every column of the table, hidden ones too, so that the
  // export imports again; a lookup's every column its statement selects, the
  // joined and computed ones too, so that they can be checked from outside.
  // Secrets (enciphered columns) and binary blobs never leave.
  QList<const ColumnDef*> colunas;
  for (const ColumnDef& c : cad.Colunas())
    if ((consulta || c.inTable) && !c.encrypted && c.type != FieldType::Blob) colunas << &c;
  QStringList linha;
  for (const ColumnDef* c : colunas) linha << c->name;
  out << kMarcaUtf8 << linha.join(QLatin1Char(';')) << "\r\n";
  Dataset& ds = cad.nClientDataSet;
  for (ds.first(); !ds.eof(); ds.next()) {
    linha.clear();
    for (const ColumnDef* c : colunas) linha << campoCsv(textoDoCampo(ds.field(c->name)));
    out << linha.join(QLatin1Char(';')) << "\r\n";
  }
  out.flush();
}

// --print: the register's rows (or those matching the conditions) through its print
// action, as the desktop prints them; the file's path.
static QString ImprimirCadastro(const QString& classe, const QString& relatorio, const QStringList& condicoes) {
  DMPtr<TnDMClientDataSet> dono;
  TnDMClientDataSet& cad = abrirCadastro(classe, {QStringLiteral("DM")}, QStringLiteral("--print"), dono);
  const QStringList relatorios = cad.PegarRelatorios();
  if (relatorios.isEmpty()) throw EUsoInvalido(QStringLiteral("O cadastro %1 não tem relatórios.").arg(classe));
  if (!relatorio.isEmpty() && !relatorios.contains(relatorio, Qt::CaseInsensitive))
    throw EUsoInvalido(QStringLiteral("O cadastro %1 não tem o relatório %2 (relatórios: %3).")
                           .arg(classe, relatorio, relatorios.join(QStringLiteral(", "))));
  QList<QPair<QString, QVariant>> filtro;
  for (const QString& w : condicoes) {
    const int igual = w.indexOf(QLatin1Char('='));
    const ColumnDef* c = colunaDeclarada(cad, w.left(igual).trimmed());
    if (!c || !c->inTable)
      throw EUsoInvalido(QStringLiteral("A coluna %1 não existe em %2.").arg(w.left(igual), classe));
    filtro << qMakePair(c->name, valorDoTexto(*c, w.mid(igual + 1)));
  }
  cad.AbrirPorValores(filtro);
  QString nome = relatorios.first();
  for (const QString& r : relatorios)
    if (!relatorio.isEmpty() && r.compare(relatorio, Qt::CaseInsensitive) == 0) nome = r;
  const QString caminho = cad.Imprimir(nome);
  if (caminho.isEmpty()) throw Error(QStringLiteral("O relatório %1 não foi gravado.").arg(nome));
  return caminho;
}

namespace {}  // namespace

void EscreverCsv(Dataset& ds, QTextStream& out) {
  QStringList linha;
  for (int i = 0; i < ds.fieldCount(); ++i) linha << campoCsv(ds.field(i).def().name);
  out << kMarcaUtf8 << linha.join(QLatin1Char(';')) << "\r\n";
  for (ds.first(); !ds.eof(); ds.next()) {
    linha.clear();
    for (int i = 0; i < ds.fieldCount(); ++i) linha << campoCsv(textoDoCampo(ds.field(i)));
    out << linha.join(QLatin1Char(';')) << "\r\n";
  }
  out.flush();
}

// runner_run.cpp: --office through the module's selection.
void AplicarSelecaoDaLinhaDeComando(const ProgramOptions& o);

namespace {

int importar(const ProgramOptions& o) {
  QTextStream err(stderr);
  // The rows are checked against the office of the module's selection.
  AplicarSelecaoDaLinhaDeComando(o);
  AnunciarExecucao(nDMConexao(),
                   QStringLiteral("a importação de %1 (%2)").arg(QFileInfo(o.file).fileName(), o.className));
  try {
    return ImportarCsv(o.className, o.file, o.answer, err).recusados ? 1 : 0;
  } catch (const EBancoDados& e) {
    // The file's one transaction is gone with whatever failed.
    throw Error(QStringLiteral("Arquivo %1 não importado; nada dele foi gravado. %2").arg(o.file, e.mensagem()));
  }
}

int exportar(const ProgramOptions& o) {
  QTextStream out(stdout);
  ExportarCsv(o.className, o.where, out);
  return 0;
}

int imprimir(const ProgramOptions& o) {
  QTextStream out(stdout);
  out << ImprimirCadastro(o.className, o.report, o.where) << '\n';
  return 0;
}

const bool registrado = [] {
  ProjectRunner::registerCommand(ProgramOptions::Comando::Import, importar);
  ProjectRunner::registerCommand(ProgramOptions::Comando::Export, exportar);
  ProjectRunner::registerCommand(ProgramOptions::Comando::Print, imprimir);
  return true;
}();

}  // namespace

}  // namespace platform
