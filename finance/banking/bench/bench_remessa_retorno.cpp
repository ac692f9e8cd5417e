// What the bank files cost beside what the database and the disk cost.
// The remittance: 10,000 open receivables sent to Itaú (the bank numbers
// them) by the registered remittance process of the program's own libraries,
// against the rows it wrote inserted again through Firebird's client
// API in one prepared transaction and the very file it wrote written again.
// The return as a user runs it: the program's `--run TZuliDPGerarRetorno` on
// the demo database with 10,000 open titles of its Itaú account, each
// receipt written through the receipts register with its cash transaction,
// against a bare parse of the same file and the rows the run wrote inserted
// again through the client API in one prepared transaction.
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/library.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench_cliente_api.h"
#include "bench_support.h"

using namespace platform;

namespace {

constexpr int Titulos = 10000;
bench::AmbienteBench* gAmbiente = nullptr;
bench::Tamanho gRemessa;
QString gRemessaTabelas;
int gTitulosRemessa = 0;
qint64 gRemessaDesde = 0;
QString gPasta;

void popular() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (1058, 'BRASIL')");
  con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values ('SC', 'SANTA CATARINA', 1058)");
  con.ExecuteDirect(
      "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC) values ('SC', 1, 4205407,"
      " 'FLORIANOPOLIS')");
  con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
  con.ExecuteDirect("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'RUA')");
  con.ExecuteDirect(
      "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, CODIGOTIPOLOGRAD,"
      " ENDERECOESTAB, NUMENDERESTAB, CEPENDERESTAB, SIGLAESTADO, CODIGOMUNIC) values (1, 1, 'MATRIZ', 1,"
      " '11222333000181', 1, 'DAS FLORES', 10, '88000000', 'SC', 1)");
  con.ExecuteDirect(
      "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (1, 'ESCRIT', 1, 1)");
  con.ExecuteDirect(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'ESCRITORIO MODELO', '1')");
  for (int c = 1; c <= 100; ++c)
    con.ExecuteDirect(
        "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL, LOGRADCLIENTE,"
        " ENDERECOCLIENTE, NUMENDERCLIENTE, CEPENDERCLIENTE, SIGLAESTADO, CODIGOMUNIC) values (?, ?, 2,"
        " '12345678909', 'RUA', 'A', 1, '88010000', 'SC', 1)",
        {c, QStringLiteral("CLIENTE %1").arg(c)});
  con.ExecuteDirect("insert into BANCO (CODIGOBANCO, NOMEBANCO, POSTOBENEFICIARIO) values (341, 'ITAU', '0')");
  con.ExecuteDirect(
      "insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA, DIGITOAGENCIA) values (1, 341, 2020, '02')");
  con.ExecuteDirect(
      "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA,"
      " DIGITOCONTA, NUMEROCONVENIO, NUMEROCONVENIOREMESSA, CODIGOCEDENTE, NUMEROARQREM) values (1, 'CONTA', 341,"
      " 2020, 98765, '7', '98765', '98765', '98765', 3)");
  g.commit();
}

// Open receivables, numbered (for the return) or not (for the remittance).
void abrirReceber(bool numerados) {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect("delete from CONTARECEBIDA");
  con.ExecuteDirect("delete from CONTARECEBER");
  for (int i = 1; i <= Titulos; ++i)
    con.ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR, VALORCR,"
        " STATUSCR, NOSSONUMERO, CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (1, ?, ?, '2026-11-01', ?, 100.50, 1, ?, 1, 1, current_timestamp, 1)",
        {QString::number(i), 1 + i % 100, QDate(2026, 12, 1).addDays(i % 28),
         numerados ? QVariant(qint64(i)) : QVariant()});
  con.ExecuteDirect("update CAIXACONTA set NUMEROARQREM = 3 where CODIGOCAIXACONTA = 1");
  g.commit();
}

QString Pos(QString linha, int de, const QString& v) { return linha.replace(de - 1, v.size(), v); }
// A value of the layout: its cents in 13 digits, zeros on the left.
QString Centavos(qint64 centavos) { return QString::number(centavos).rightJustified(13, u'0'); }

void BM_Remessa(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    abrirReceber(false);
    {
      bench::CopiaClienteApi copia(gAmbiente->arquivo(QStringLiteral("bench.fdb")));
      gRemessaDesde = copia.transacaoAtual();
    }
    auto p = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TZuliDPGerarRemessa"));
    const QString arquivo = gPasta + QStringLiteral("/itau.rem");
    for (const auto& [alias, valor] : QList<QPair<QString, QString>>{{"pCodigoEscrit", "1"},
                                                                     {"pContaCaixa", "1"},
                                                                     {"pLayout", "19"},
                                                                     {"pCaminhoArquivo", arquivo},
                                                                     {"pCaminhoPastaDestino", gPasta},
                                                                     {"pTipoCobranca", "1"},
                                                                     {"pCarteira", "109"},
                                                                     {"pBxaDevolucaoDias", "10"},
                                                                     {"pEmissaoBoleto", "1"},
                                                                     {"pNossoNumero", "10"}})
      p->Param(alias).SetAsString(valor);
    auto d = std::make_unique<ScriptedDialogs>();
    d->expect(QStringLiteral("imprimir"), QStringLiteral("Não"));
    DialogsGuard guarda(std::move(d));
    bench::RecomecarPico();
    state.ResumeTiming();
    const bench::Cronometro c;
    const RunResult r = ProcessRunner().run(*p);
    gRemessa.run = c.segundos();
    gRemessa.cpuRun = c.cpu();
    state.PauseTiming();
    gRemessa.picoMiB = bench::PicoMemoriaMiB();
    if (!r.semErros) state.SkipWithError(qPrintable(r.mensagem + p->TextoMensagens()));
    gTitulosRemessa = static_cast<int>(nDMSQLDataSet().PegarQtdRegistro(
        QStringLiteral("CONTARECEBER"), QStringLiteral("*"), QStringLiteral("NOSSONUMERO is not null")));
    state.ResumeTiming();
  }
}

// The rows the remittance wrote, through the client API in one transaction,
// and the file it wrote, its very bytes, written again.
void BM_RemessaDireta(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    QByteArray conteudo;
    for (const QString& nome : QDir(gPasta).entryList({QStringLiteral("*.rem")}, QDir::Files)) {
      QFile f(QDir(gPasta).filePath(nome));
      if (f.open(QIODevice::ReadOnly)) conteudo += f.readAll();
    }
    bench::CopiaClienteApi copia(gAmbiente->arquivo(QStringLiteral("bench.fdb")));
    copia.ler(gRemessaDesde);
    copia.apagar();
    state.ResumeTiming();
    const bench::Cronometro c;
    QFile f(gPasta + QStringLiteral("/direta.rem"));
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size()) state.SkipWithError("arquivo");
    f.close();
    const double insercao = copia.inserir();
    gRemessa.ref = c.segundos();
    gRemessa.cpuRef = c.cpu();
    gRemessa.detalhe = QStringLiteral(", %1 rows (%2), file %3 KiB")
                           .arg(copia.linhas())
                           .arg(copia.tabelas().join(QStringLiteral(", ")))
                           .arg(conteudo.size() / 1024);
    (void)insercao;
  }
}

// The return as a user runs it, on the demo database: 10,000 open titles of
// the demo's Itaú account (agency 2020, account 98765) and the bank's return
// paying each, read and settled by the program; beside it the same file cut
// by position and the rows the run wrote inserted through the client API.
constexpr int ContaItauDemo = 4;
bench::Tamanho gRetorno;

QString ArquivoRetornoDemo(const QString& caminho, const QDate& pago) {
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly)) return {};
  QString h(400, u' ');
  h = Pos(Pos(Pos(Pos(Pos(h, 1, "02RETORNO01COBRANCA"), 27, "2020"), 31, "00"), 33, "98765"), 77, "341");
  f.write(Pos(h, 395, "000001").toLatin1() + "\r\n");
  const QString valor = Centavos(10050), zero = Centavos(0), data = pago.toString(QStringLiteral("ddMMyy"));
  for (int i = 1; i <= Titulos; ++i) {
    QString d(400, u' ');
    d = Pos(d, 1, "1");
    d = Pos(d, 63, QString::number(100000 + i).rightJustified(8, u'0'));
    d = Pos(d, 109, "06");
    d = Pos(d, 111, data);
    d = Pos(d, 153, valor);
    d = Pos(d, 176, zero);
    d = Pos(d, 241, zero);
    d = Pos(d, 254, valor);
    d = Pos(d, 267, zero);
    d = Pos(d, 325, QStringLiteral("CLIENTE").leftJustified(30, u' '));
    f.write(Pos(d, 395, QString::number(i + 1).rightJustified(6, u'0')).toLatin1() + "\r\n");
  }
  f.write(Pos(Pos(QString(400, u' '), 1, "9"), 395, QString::number(Titulos + 2).rightJustified(6, u'0')).toLatin1() +
          "\r\n");
  return f.error() == QFile::NoError ? caminho : QString();
}

// What the reference parses: each detail's number, date and value cut by position.
int CortarRetorno(const QByteArray& conteudo) {
  int n = 0;
  qint64 soma = 0;
  for (const QByteArray& l : conteudo.split('\n')) {
    if (!l.startsWith('1')) continue;
    const qint64 nn = l.mid(62, 8).toLongLong();
    const QDate data = QDate::fromString(QString::fromLatin1(l.mid(110, 6)), QStringLiteral("ddMMyy")).addYears(100);
    const Decimal pago = Decimal::fromScaled(l.mid(253, 13).toLongLong(), 2);
    soma += nn + data.day() + (pago.isZero() ? 0 : 1);
    ++n;
  }
  return soma > 0 ? n : 0;
}

void MedirRetornoDoPrograma() {
  if (!QFileInfo(bench::Programa()).isExecutable()) {
    std::printf("return: left out, the program was not found beside %s\n",
                QFile::encodeName(QCoreApplication::applicationDirPath()).constData());
    return;
  }
  const QString banco = gAmbiente->arquivo(QStringLiteral("retorno.fdb"));
  const bench::SaidaPrograma demo = bench::RodarPrograma(banco, {QStringLiteral("--demo")});
  if (demo.rc != 0) {
    std::printf("return: left out, the demo database was not made (exit %d): %s\n", demo.rc,
                demo.saida.right(400).toUtf8().constData());
    return;
  }
  // Paid today: the demo's cash control starts on the first of the month it was made in.
  const QDate hoje = QDate::currentDate();
  qint64 desde = 0;
  {
    bench::CopiaClienteApi api(banco);
    api.executar(QStringLiteral(
                     "execute block as declare i integer = 1; declare c integer; begin"
                     " select min(CODIGOCLIENTE) from CLIENTE into :c;"
                     " while (i <= %1) do begin"
                     " insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, DATAEMISSAOCR, DATAVCTOCR,"
                     " VALORCR, STATUSCR, NOSSONUMERO, CODIGOCAIXACONTA, CODIGOCAIXAPLANO, CODIGOUSUARIO, DATAHORALCTO,"
                     " ORIGEMDADO) values (1, 'RET-' || :i, :c, date '%2', date '%2', 100.50, 1, 100000 + :i, %3, 10,"
                     " 1, current_timestamp, 1); i = i + 1; end end")
                     .arg(Titulos)
                     .arg(hoje.addDays(-20).toString(Qt::ISODate))
                     .arg(ContaItauDemo));
    desde = api.transacaoAtual();
  }
  const QString arquivo = ArquivoRetornoDemo(gPasta + QStringLiteral("/demo.ret"), hoje);
  if (arquivo.isEmpty()) return;
  // Three runs, each on the database as the demo left it: the line gives each
  // figure's median, the reference being short enough for a shared machine to sway.
  const QString intacto = gAmbiente->arquivo(QStringLiteral("retorno-antes.fdb"));
  if (!QFile::copy(banco, intacto)) return;
  std::vector<double> run, cpuRun, ref, cpuRef;
  QString detalhe;
  for (int vez = 0; vez < 3; ++vez) {
    QFile::remove(banco);
    if (!QFile::copy(intacto, banco)) return;
    const bench::SaidaPrograma r =
        bench::RodarPrograma(banco, {QStringLiteral("--run"), QStringLiteral("TZuliDPGerarRetorno"),
                                     QStringLiteral("pCodigoEscrit=1"), QStringLiteral("pCaminhoArquivo=") + arquivo,
                                     QStringLiteral("pLayout=19"), QStringLiteral("--answer"), QStringLiteral("Não")});
    const QString esperado = QStringLiteral("%1 título(s) baixado(s), 0 não baixado(s).").arg(Titulos);
    if (r.rc != 0 || !r.saida.contains(esperado)) {
      std::printf("return: the program's run failed (exit %d): %s\n", r.rc, r.saida.right(600).toUtf8().constData());
      return;
    }
    run.push_back(r.segundos);
    cpuRun.push_back(r.cpu);
    gRetorno.picoMiB = std::max(gRetorno.picoMiB, r.picoMiB);
    bench::CopiaClienteApi copia(banco);
    copia.ler(desde);
    copia.apagar();
    const bench::Cronometro c;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly) || CortarRetorno(f.readAll()) != Titulos) return;
    copia.inserir();
    ref.push_back(c.segundos());
    cpuRef.push_back(c.cpu());
    detalhe = QStringLiteral(" paid, %1 rows (%2)").arg(copia.linhas()).arg(copia.tabelas().join(", "));
  }
  const auto mediana = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  gRetorno.unidades = Titulos;
  gRetorno.run = mediana(run);
  gRetorno.cpuRun = mediana(cpuRun);
  gRetorno.ref = mediana(ref);
  gRetorno.cpuRef = mediana(cpuRef);
  gRetorno.detalhe = detalhe + QStringLiteral(", medians of three runs");
}

}  // namespace

ZULI_BENCHMARK_PAR(BM_Remessa, BM_RemessaDireta);

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  gAmbiente = &ambiente;
  LibraryLoader bibliotecas;
  if (!bench::CarregarPrograma(bibliotecas, "remittance", {QStringLiteral("TZuliDPGerarRemessa")})) return 0;
  ambiente.abrirBancoComSchema();
  gPasta = ambiente.arquivo(QStringLiteral("arquivos"));
  QDir().mkpath(gPasta);
  popular();
  bench::Rodar(argc, argv);
  gRemessa.unidades = gTitulosRemessa;
  bench::ImprimirTamanhos(QStringLiteral("remittance"), QStringLiteral("titles"), {gRemessa},
                          "client API insert and the same file written");
  MedirRetornoDoPrograma();
  bench::ImprimirTamanhos(QStringLiteral("return through the program"), QStringLiteral("titles"), {gRetorno},
                          "bare parse and client API insert");
  nDMConexao().close();
  bibliotecas.unloadAll();
  return 0;
}
