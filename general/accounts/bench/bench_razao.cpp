// The ledger as a user runs it, `Zuli --module 51 --run TnKuxDPConsultaConta`
// on a database the program made: the query over a year of one office's
// entries (about forty accounts) and its print to PDF, at 10,000 and then
// 100,000 entries. Beside it, one direct select of the same entries with
// their histories, then their lines painted by the PDF writer alone (each
// text drawn at its place, a page every fixed number of lines).
#include <bench_cliente_api.h>
#include <bench_support.h>

#include <platform/db.h>
#include <platform/decimal.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace platform;

namespace {

constexpr int Base = 10000;
constexpr int Contas = 40;
QString gPasta;

void cadastros(TnDMConexao& con) {
  QString cols, vals;
  for (int n = 1; n <= 9; ++n) {
    cols += QStringLiteral(", MASCGRUPO%1, NATURGRUPO%1, TIPOGRUPO%1").arg(n);
    vals += QStringLiteral(", '9.99.999', %1, 3").arg(n % 2 ? 1 : -1);
  }
  TransactionGuard g(con);
  con.ExecuteDirect(QStringLiteral("insert into KUXCFGCONTA (CODIGOCFGCONTA%1) values ('1'%2)").arg(cols, vals));
  con.ExecuteDirect("update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Escritório')");
  con.ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento')");
  con.ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (2, 'Pagamento')");
  const auto conta = [&](int codigo, int tipo, const QString& classif) {
    con.ExecuteDirect(
        "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO) values (?, ?, ?, ?, 1)",
        {codigo, tipo, classif, QStringLiteral("Conta %1").arg(classif)});
  };
  conta(1, 1, "1");
  conta(2, 1, "1.01");
  conta(3, 1, "2");
  conta(4, 1, "2.01");
  for (int i = 0; i < Contas; ++i)
    conta(10 + i, 2, QStringLiteral("%1.01.%2").arg(i % 2 + 1).arg(i + 1, 3, 10, QLatin1Char('0')));
  g.commit();
}

// The year's entries grow to `lancamentos`: those of a smaller size stay.
void popular(TnDMConexao& con, int lancamentos) {
  static int feitos = 0;
  TransactionGuard g(con);
  QSqlQuery q(con.database());
  q.prepare(
      "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA,"
      " CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, CODIGOUSUARIO) values (1, ?, ?, ?, ?, 2, ?, ?, ?, 0)");
  const QDate inicio(2026, 1, 1);
  for (int i = feitos + 1; i <= lancamentos; ++i) {
    q.bindValue(0, i);
    q.bindValue(1, inicio.addDays(i % 365));
    q.bindValue(2, i % 3 ? 1 : -1);
    q.bindValue(3, 10 + i % Contas);
    q.bindValue(4, i % 2 + 1);
    // Now and then a history longer than the column.
    q.bindValue(5, i % 50 ? QStringLiteral("Documento %1").arg(i)
                          : QStringLiteral("Documento %1 de um fornecedor de nome comprido, pago em parcelas com "
                                           "juros e multa por atraso conforme contrato")
                                .arg(i));
    q.bindValue(6, QStringLiteral("%1.%2").arg(i % 997 + 1).arg(i % 100, 2, 10, QLatin1Char('0')));
    if (!q.exec()) std::fprintf(stderr, "insert: %s\n", q.lastError().text().toUtf8().constData());
  }
  g.commit();
  feitos = std::max(feitos, lancamentos);
}

// The reference's painting: each line's texts drawn where a table puts them.
double PintarLinhas(const QList<QStringList>& linhas, const QString& caminho) {
  const auto inicio = std::chrono::steady_clock::now();
  QPdfWriter pdf(caminho);
  pdf.setResolution(300);
  pdf.setPageLayout(
      QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  QPainter p(&pdf);
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  const double altura = p.fontMetrics().height() * 1.2, largura = pdf.width();
  const double colunas[] = {0, 0.12, 0.22, 0.68, 0.82, 0.96};
  double y = altura;
  for (const QStringList& l : linhas) {
    if (y + altura > pdf.height()) {
      pdf.newPage();
      y = altura;
    }
    for (int c = 0; c < l.size() && c < 6; ++c)
      if (!l[c].isEmpty()) p.drawText(QPointF(colunas[c] * largura, y), l[c]);
    y += altura;
  }
  p.end();
  return bench::SegundosDesde(inicio);
}

// The reference: one direct select of the entries with their histories on
// the same database, then their lines (date, history, value, the account's
// balance) painted alone.
void Referencia(const QString& banco, int lancamentos) {
  QList<QStringList> linhas;
  {
    TnDMConexao& con = nDMConexao();
    con.open(ConnectionSettings::fromText(banco));
    {
      QSqlQuery q(con.database());
      q.setForwardOnly(true);
      q.setNumericalPrecisionPolicy(QSql::HighPrecision);
      q.prepare(QStringLiteral(
          "select C.CODIGOCONTA, C.DATACAIXA, C.TIPOMOVCAIXA, C.VALORCAIXA, C.HISTORICOCAIXA, H.DESCRHISTCTB"
          " from KUXCAIXA C left join KUXHISTORICO H on H.CODIGOHISTCTB = C.CODIGOHISTCTB"
          " where C.CODIGOESCRIT = 1 and C.DATACAIXA between ? and ? order by C.CODIGOCONTA, C.DATACAIXA"));
      q.addBindValue(QDate(2026, 1, 1));
      q.addBindValue(QDate(2026, 12, 31));
      if (!q.exec()) std::fprintf(stderr, "ledger: the direct query failed\n");
      int conta = -1;
      Decimal saldo;
      while (q.next()) {
        if (q.value(0).toInt() != conta) {
          conta = q.value(0).toInt();
          saldo = Decimal();
          linhas << QStringList{QStringLiteral("Conta %1").arg(conta)};
        }
        const Decimal bruto = Decimal::fromVariant(q.value(3)), valor = q.value(2).toInt() < 0 ? -bruto : bruto;
        saldo += valor;
        linhas << QStringList{q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                              QString(),
                              q.value(5).toString() + u' ' + q.value(4).toString(),
                              valor.toString(),
                              saldo.toString(),
                              QStringLiteral("2")};
      }
    }
    con.close();
  }
  if (linhas.size() < lancamentos) std::fprintf(stderr, "ledger: the direct query read %lld lines\n", linhas.size());
  const QString referencia = gPasta + QStringLiteral("/referencia.pdf");
  PintarLinhas(linhas, referencia);
  QFile::remove(referencia);
}

bench::Tamanho Razao(bench::AmbienteBench& ambiente, const QString& banco, int lancamentos) {
  TnDMConexao& con = ambiente.abrirBancoDoPrograma(banco);
  popular(con, lancamentos);
  con.close();
  const QString pronto = banco + QStringLiteral(".%1").arg(lancamentos);
  QFile::remove(pronto);
  if (!QFile::copy(banco, pronto)) return {};
  qint64 bytes = 0;
  bench::Tamanho t = bench::MedirPrograma(
      QStringLiteral("ledger with its PDF"), pronto, lancamentos,
      {.args = {QStringLiteral("--module"), QStringLiteral("51"), QStringLiteral("--run"),
                QStringLiteral("TnKuxDPConsultaConta"), QStringLiteral("pDataInicial=01/01/2026"),
                QStringLiteral("pDataFinal=31/12/2026"), QStringLiteral("pCodigoEscrit=1")},
       .conferir =
           [&bytes](const bench::SaidaPrograma&) {
             const QStringList pdfs = QDir(gPasta).entryList({QStringLiteral("*.pdf")}, QDir::Files);
             if (pdfs.size() != 1) return QStringLiteral("%1 PDF files written").arg(pdfs.size());
             bytes = QFileInfo(QDir(gPasta).filePath(pdfs.first())).size();
             return QString();
           },
       .antesDoRun =
           [] {
             for (const QString& f : QDir(gPasta).entryList({QStringLiteral("*.pdf")}, QDir::Files))
               QFile::remove(QDir(gPasta).filePath(f));
           },
       .antesDaCopia = [pronto, lancamentos] { Referencia(pronto, lancamentos); }});
  QFile::remove(pronto);
  t.detalhe = QStringLiteral(", PDF %1 KiB").arg(bytes / 1024) + t.detalhe;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Fonts and the reference's PDF painter need the GUI application.
  bench::AmbienteBench ambiente(argc, argv, [](int& c, char** v) { return std::make_unique<QGuiApplication>(c, v); });
  gPasta = ambiente.arquivo(QStringLiteral("relatorios"));
  QDir().mkpath(gPasta);
  qputenv("ZULI_REPORT_DIR", QFile::encodeName(gPasta));
  const QString banco = ambiente.arquivo(QStringLiteral("razao.fdb"));
  if (!bench::BancoDoPrograma(banco, "ledger with its PDF")) return 0;
  {
    TnDMConexao& con = ambiente.abrirBancoDoPrograma(banco);
    cadastros(con);
    con.close();
  }
  std::vector<bench::Tamanho> tamanhos;
  for (int lancamentos : {Base, Base * 10}) tamanhos.push_back(Razao(ambiente, banco, lancamentos));
  bench::ImprimirTamanhos(QStringLiteral("ledger with its PDF"), QStringLiteral("entries"), tamanhos,
                          "direct query and the lines painted alone");
  return 0;
}
