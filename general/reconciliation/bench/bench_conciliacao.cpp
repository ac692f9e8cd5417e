// A month's statement of 5,000 and then 50,000 lines reconciled against as
// many open entries of the bank account as a user runs it headless, `Zuli
// --module 51 --run TnKuxDPConciliacaoBancaria ... --answer Sim` on a
// database the program made: rules read, lines checked against the saved
// ones, entries read with their reconciled parts, a message per link, and
// the links saved. Beside it a bare parse of the same file and the links the
// run saved inserted through the client API.
#include "../KuxConciliacaoBancaria.h"

#include <bench_cliente_api.h>
#include <bench_support.h>

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/process.h>
#include <platform/process_grid.h>
#include <platform/registry.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <malloc.h>

using namespace platform;

namespace {

// The smaller of the two sizes; main also runs ten times this number, so results can be compared
// across scale.
constexpr int Linhas = 5000;
std::vector<bench::Tamanho> gTamanhos;
// Path of the statement. main sets it before the first Conciliar; popular writes the file there,
// the measured run receives it as pCaminhoArq and the bare parse opens it again.
QString gArquivo;
// The whole statement in memory. popular assigns its header before appending lines, so the second
// size starts from an empty text.
QByteArray gConteudo;

// Inserts the fixed rows, parents before the rows that name them. The codes are tied to the rest
// of the bench: office 1, person 7 and bank account 1 are the arguments Conciliar passes, and
// chart account 4 is the one popular writes its entries to.
void configurar(TnDMConexao& con) {
  TransactionGuard g(con);
  con.ExecuteDirect("update or insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'Escritório')");
  con.ExecuteDirect("insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (1, 'Recebimento')");
  // The bank, its branch and the account there that the chart's bank account names.
  con.ExecuteDirect("update or insert into BANCO (CODIGOBANCO, NOMEBANCO) values (1, 'Banco Exemplo')");
  con.ExecuteDirect(
      "update or insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA, DIGITOAGENCIA, NOMEAGENCIA)"
      " values (1, 1, 1234, '5', 'Centro')");
  con.ExecuteDirect(
      "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL)"
      " values (7, 'Banco Exemplo S.A.', 2, '11.222.333/0001-81')");
  con.ExecuteDirect(
      "insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, TIPOCONTA, CODIGOAGENCIABANC, NRCONTABANC,"
      " DGCONTABANC, DSCONTABANC, PADRAO) values (7, 1, 1, 1, '12345', '6', 'CONTA MOVIMENTO', 1)");
  con.ExecuteDirect(
      "insert into KUXCONTA (CODIGOCONTA, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO, MODALIDADECONTA,"
      " CODIGOPESSOACONTA, CODIGOCONTABANC) values (4, 2, '1.01.002', 'Banco', 1, 4, 7, 1)");
  con.ExecuteDirect("insert into KUXCBEXTRATO (CODIGOEXTRATO, DESCREXTRATO) values (1, 'DEPOSITO')");
  // Rule 1 gets one row on each side: history 1, which the entries of popular carry, and
  // description 1, 'DEPOSITO'. The statement's PAGAMENTO lines have no registered description of
  // their own.
  con.ExecuteDirect("insert into KUXCBCOMPLEMENTO (CODIGOCOMPLEMENTO, TIPOCONCILIACAO, TIPOCHEQUE) values (1, 1, '0')");
  con.ExecuteDirect("insert into KUXCBCOMPLEMENTOCX (CODIGOCOMPLEMENTO, CODIGOHISTCTB) values (1, 1)");
  con.ExecuteDirect("insert into KUXCBCOMPLEMENTOEX (CODIGOCOMPLEMENTO, CODIGOEXTRATO, AVALIARDESCR) values (1, 1, 2)");
  g.commit();
}

// `linhas` open entries of the bank account and the statement that pays them.
void popular(TnDMConexao& con, int linhas) {
  TransactionGuard g(con);
  // The entry codes below run from 1 to `linhas`, so earlier entries of the account go first.
  con.ExecuteDirect("delete from KUXCAIXA where CODIGOCONTA = 4");
  QSqlQuery q(con.database());
  q.prepare(
      "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA, ORIGEMLCTOCAIXA,"
      " CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, CODIGOUSUARIO) values (1, ?, ?, ?, 4, 2, 1, ?, ?, 0)");
  gConteudo =
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nCHARSET:1252\n\n<OFX>\n<BANKMSGSRSV1>\n<STMTTRNRS>\n"
      "<STMTRS>\n<BANKTRANLIST>\n";
  const QDate inicio(2026, 12, 1);
  for (int i = 1; i <= linhas; ++i) {
    // The remainder runs from 0 to 30, which keeps each date inside December: i = 30 gives the
    // 31st and i = 31 is back on the 1st.
    const QDate dia = inicio.addDays(i % 31);
    // Whole part from 1 to 997, cents from 00 to 99, so no amount is zero: i = 1000 gives 3 + 1
    // and 00, "4.00". The same text goes to the entry and to the statement line, which keeps both
    // amounts equal.
    const QString valor = QStringLiteral("%1.%2").arg(i % 997 + 1).arg(i % 100, 2, 10, QLatin1Char('0'));
    // Multiples of three are outgoing: type -1 on the entry and a minus sign on the statement
    // line.
    const bool entrada = i % 3 != 0;
    q.bindValue(0, i);
    q.bindValue(1, dia);
    q.bindValue(2, entrada ? 1 : -1);
    q.bindValue(3, QStringLiteral("Documento %1").arg(i));
    q.bindValue(4, valor);
    // A failed insert is only printed; its statement line is still written, so the link count
    // checked in Conciliar would then fall short.
    if (!q.exec()) std::fprintf(stderr, "insert: %s\n", q.lastError().text().toUtf8().constData());
    // The first arg call fills %1 to %3, the next ones %4 (in both places) and %5. For i = 3 the
    // line has date 20261204, amount -4.03, id B3 and memo "DEPOSITO 3".
    gConteudo += QStringLiteral(
                     "<STMTTRN>\n<TRNTYPE>OTHER\n<DTPOSTED>%1\n<TRNAMT>%2%3\n<FITID>B%4\n<MEMO>%5 %4\n"
                     "</STMTTRN>\n")
                     .arg(dia.toString(QStringLiteral("yyyyMMdd")), entrada ? QString() : QStringLiteral("-"), valor)
                     .arg(i)
                     .arg(i % 2 ? QStringLiteral("DEPOSITO") : QStringLiteral("PAGAMENTO"))
                     .toLatin1();
  }
  gConteudo += "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
  g.commit();
  // Both sizes use one path; opening for writing truncates the earlier statement, and the
  // destructor closes the file before the measured run needs it.
  QFile f(gArquivo);
  if (f.open(QIODevice::WriteOnly)) f.write(gConteudo);
}

bench::Tamanho Conciliar(bench::AmbienteBench& ambiente, int linhas) {
  const QString banco = ambiente.arquivo(QStringLiteral("conciliacao%1.fdb").arg(linhas));
  // Without a database the result stays empty, and main still adds it to the list.
  if (!bench::BancoDoPrograma(banco, "reconciliation")) return {};
  {
    TnDMConexao& con = ambiente.abrirBancoDoPrograma(banco);
    configurar(con);
    popular(con, linhas);
    // The connection is closed before the database's path is handed to MedirPrograma.
    con.close();
  }
  // The run counts as good only if every line was linked: for 5000 lines the output must contain
  // "5000 ligação(ões)...". The check below returns an empty text on success and the expected text
  // otherwise.
  const QString gravou = QStringLiteral("%1 ligação(ões) de Caixa/Extrato gravada(s).").arg(linhas);
  return bench::MedirPrograma(
      QStringLiteral("reconciliation"), banco, linhas,
      {.args = {QStringLiteral("--module"), QStringLiteral("51"), QStringLiteral("--run"),
                QStringLiteral("TnKuxDPConciliacaoBancaria"), QStringLiteral("pCodigoEscrit=1"),
                QStringLiteral("pCodigoPessoaFin=7"), QStringLiteral("pContaBco=1"), QStringLiteral("pTipoArquivo=2"),
                QStringLiteral("pCaminhoArq=") + gArquivo, QStringLiteral("--answer"), QStringLiteral("Sim")},
       .conferir = [gravou](const bench::SaidaPrograma& r) { return r.saida.contains(gravou) ? QString() : gravou; },
       .antesDaCopia =
           [linhas] {
             QFile f(gArquivo);
             // Type 2 is the same file type the run gets as pTipoArquivo, so both read the
             // statement alike. A wrong count is reported without stopping the bench.
             if (!f.open(QIODevice::ReadOnly) ||
                 kux::extrato::LerExtrato(2, f.readAll()).size() != static_cast<size_t>(linhas))
               std::fprintf(stderr, "reconciliation: the bare parse did not read %d lines\n", linhas);
           }});
}

// The resident memory a statement's reading takes: the largest one read and
// one of 200 MB (refused by its size), each above what the process held before.
void MedirMemoria(TnDMConexao& con, const QString& pasta) {
  const QString maior = pasta + QStringLiteral("/maior.ofx"), enorme = pasta + QStringLiteral("/enorme.ofx");
  int lancamentos = 0;
  {
    QFile f(maior);
    if (!f.open(QIODevice::WriteOnly)) return;
    const QByteArray inicio =
        "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nCHARSET:1252\n\n<OFX>\n<BANKMSGSRSV1>\n"
        "<STMTTRNRS>\n<STMTRS>\n<BANKTRANLIST>\n";
    const QByteArray fim = "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n";
    f.write(inicio);
    // Header and footer are counted from the start, so the finished file, footer included, never
    // exceeds the limit; a file of exactly the limit is still allowed.
    qint64 tamanho = inicio.size() + fim.size();
    for (;; ++lancamentos) {
      const QByteArray t = QStringLiteral(
                               "<STMTTRN>\n<TRNTYPE>OTHER\n<DTPOSTED>20261205\n<TRNAMT>%1.50\n<FITID>M%1\n"
                               "<MEMO>DEPOSITO %1\n</STMTTRN>\n")
                               .arg(lancamentos)
                               .toLatin1();
      if (tamanho + t.size() > kux::TnConciliacaoBancaria::TamanhoMaximoExtrato) break;
      f.write(t);
      tamanho += t.size();
    }
    f.write(fim);
    QFile g(enorme);
    // Resizing gives the file its length without writing content, enough for a refusal that
    // depends on size. Leaving this block closes both files before they are read.
    if (!g.open(QIODevice::WriteOnly) || !g.resize(qint64(200) * 1000 * 1000)) return;
  }
  kux::TnConciliacaoBancaria m(con);
  m.TipoArquivo = 2;
  for (const QString& arquivo : {maior, enorme}) {
    // The current resident size is the base, and VmHWM below is the process's peak so far. That
    // mark does not fall between the two files, so their order matters when reading the second
    // figure.
    const long antes = bench::StatusKiB("VmRSS:");
    m.CaminhoArquivo = arquivo;
    QString resultado;
    try {
      m.CarregarArquivo();
      resultado = QStringLiteral("read");
    } catch (const Error&) {
      resultado = QStringLiteral("refused");
    }
    // Bytes are divided by 1048576, so the 200,000,000-byte file prints as 190.7 MiB; the KiB
    // readings are divided by 1024.
    std::printf("statement of %.1f MiB (%s): peak %.0f MiB above the start\n", QFileInfo(arquivo).size() / 1048576.0,
                resultado.toUtf8().constData(), (bench::StatusKiB("VmHWM:") - antes) / 1024.0);
  }
  std::printf("statement lines of the largest: %d\n", lancamentos);
  QFile::remove(maior);
  QFile::remove(enorme);
}

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  LibraryLoader bibliotecas;
  if (!bench::CarregarPrograma(bibliotecas, "reconciliation", {QStringLiteral("TnKuxDPConciliacaoBancaria")})) return 0;
  {
    TnDMConexao& con = ambiente.abrirBancoComSchema();
    MedirMemoria(con, ambiente.arquivo(QStringLiteral(".")));
    con.close();
  }
  gArquivo = ambiente.arquivo(QStringLiteral("extrato.ofx"));
  for (int linhas : {Linhas, Linhas * 10}) gTamanhos.push_back(Conciliar(ambiente, linhas));
  bench::ImprimirTamanhos(QStringLiteral("reconciliation"), QStringLiteral("lines"), gTamanhos,
                          "bare parse and client API insert");
  bibliotecas.unloadAll();
  return 0;
}
