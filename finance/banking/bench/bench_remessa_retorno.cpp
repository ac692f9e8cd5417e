// What the bank files cost beside what the database and the disk cost:
// 10,000 open receivables sent to Itaú (the bank numbers them) against the
// same numbers written by one prepared update and the same lines by a plain
// loop; and the bank's return of 10,000 titles read and settled against the
// same file cut by position and the same receipts inserted directly.
#include "cnab400/ZuliCnab400.h"
#include "ZuliDPGerarRemessa.h"
#include "ZuliDPGerarRetorno.h"
#include "ZuliRetorno.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include "bench_support.h"

using namespace platform;

namespace {

constexpr int Titulos = 10000;
double gRemessaRun = 0, gRemessaDireto = 0, gRetornoRun = 0, gRetornoDireto = 0;
int gTitulosRemessa = 0, gRecebidos = 0;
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
QString Centavos(const char* v) {
  return zuli::cnab400::Registro().Valor(1, 13, Decimal::fromString(v)).Conteudo().left(13);
}

// The bank's return: header, one paid title per receivable, trailer.
QString ArquivoRetorno() {
  const QString caminho = gPasta + QStringLiteral("/retorno.ret");
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly)) return {};
  QString h(400, u' ');
  h = Pos(Pos(Pos(Pos(Pos(h, 1, "02RETORNO01COBRANCA"), 27, "2020"), 31, "00"), 33, "98765"), 77, "341");
  f.write(Pos(h, 395, "000001").toLatin1() + "\r\n");
  const QString valor = Centavos("100.50"), zero = Centavos("0");
  for (int i = 1; i <= Titulos; ++i) {
    QString d(400, u' ');
    d = Pos(d, 1, "1");
    d = Pos(d, 63, QString::number(i).rightJustified(8, u'0'));
    d = Pos(d, 109, "06");
    d = Pos(d, 111, "051226");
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
  return caminho;
}

void BM_Remessa(benchmark::State& state) {
  for (auto _ : state) {
    const auto t = bench::Recomecar(state, [] { abrirReceber(false); });
    auto p = CriarDMNovoAs<TZuliDPGerarRemessa>(QStringLiteral("TZuliDPGerarRemessa"));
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
    const RunResult r = ProcessRunner().run(*p);
    gRemessaRun = bench::SegundosDesde(t);
    if (!r.semErros) state.SkipWithError(qPrintable(r.mensagem + p->TextoMensagens()));
    gTitulosRemessa = static_cast<int>(nDMSQLDataSet().PegarQtdRegistro(
        QStringLiteral("CONTARECEBER"), QStringLiteral("*"), QStringLiteral("NOSSONUMERO is not null")));
  }
}

void BM_RemessaDireta(benchmark::State& state) {
  TnDMConexao& con = nDMConexao();
  for (auto _ : state) {
    const auto t = bench::Recomecar(state, [] { abrirReceber(false); });
    TransactionGuard g(con);
    QFile f(gPasta + QStringLiteral("/direta.rem"));
    if (!f.open(QIODevice::WriteOnly)) state.SkipWithError("arquivo");
    const QString linha(400, u' ');
    for (int i = 1; i <= Titulos; ++i) {
      con.ExecuteDirect("update CONTARECEBER set NOSSONUMERO = ? where CODIGOESCRIT = 1 and NUMERODCTOCR = ?",
                        {qint64(9 + i), QString::number(i)});
      f.write(linha.toLatin1() + "\r\n");
    }
    f.close();
    g.commit();
    gRemessaDireto = bench::SegundosDesde(t);
  }
}

void BM_Retorno(benchmark::State& state) {
  for (auto _ : state) {
    QString arquivo;
    const auto t = bench::Recomecar(state, [&arquivo] {
      abrirReceber(true);
      arquivo = ArquivoRetorno();
    });
    auto p = CriarDMNovoAs<TZuliDPGerarRetorno>(QStringLiteral("TZuliDPGerarRetorno"));
    p->Param(QStringLiteral("pCodigoEscrit")).SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pCaminhoArquivo")).SetAsString(arquivo);
    p->Param(QStringLiteral("pLayout")).SetAsString(QStringLiteral("19"));
    auto d = std::make_unique<ScriptedDialogs>();
    d->expect(QStringLiteral("relatório do arquivo de retorno"), QStringLiteral("Não"));
    DialogsGuard guarda(std::move(d));
    const RunResult r = ProcessRunner().run(*p);
    gRetornoRun = bench::SegundosDesde(t);
    if (!r.semErros) state.SkipWithError(qPrintable(r.mensagem + p->TextoMensagens()));
    gRecebidos = static_cast<int>(nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("CONTARECEBIDA"), QStringLiteral("*"),
                                                                   QStringLiteral("1 = 1")));
  }
}

void BM_RetornoDireto(benchmark::State& state) {
  TnDMConexao& con = nDMConexao();
  for (auto _ : state) {
    QString arquivo;
    const auto t = bench::Recomecar(state, [&arquivo] {
      abrirReceber(true);
      arquivo = ArquivoRetorno();
    });
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("arquivo");
    TransactionGuard g(con);
    for (const QByteArray& l : f.readAll().split('\n')) {
      if (!l.startsWith('1')) continue;
      const qint64 nn = l.mid(62, 8).toLongLong();
      const QDate data = QDate::fromString(QString::fromLatin1(l.mid(110, 6)), QStringLiteral("ddMMyy")).addYears(100);
      const Decimal pago = Decimal::fromScaled(l.mid(253, 13).toLongLong(), 2);
      con.ExecuteDirect(
          "insert into CONTARECEBIDA (CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR,"
          " CODIGOCAIXACONTA, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, 1, ?, ?, 0, 1, 1,"
          " current_timestamp, 3)",
          {QString::number(nn), data, pago.toVariant()});
      con.ExecuteDirect("update CONTARECEBER set STATUSCR = 3 where CODIGOESCRIT = 1 and NUMERODCTOCR = ?",
                        {QString::number(nn)});
    }
    g.commit();
    gRetornoDireto = bench::SegundosDesde(t);
  }
}

long MemoriaKiB(const char* campo) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith(campo)) return l.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLong();
  return 0;
}

// The resident memory a return's reading takes: the largest one read (some
// 40,000 titles, read and checked whole) and one of 200 MB (refused by its
// size), each above what the process held before.
void MedirMemoria() {
  const QString maior = gPasta + QStringLiteral("/maior.ret"), enorme = gPasta + QStringLiteral("/enorme.ret");
  {
    QFile f(maior);
    if (!f.open(QIODevice::WriteOnly)) return;
    QString h(400, u' ');
    h = Pos(Pos(Pos(Pos(Pos(h, 1, "02RETORNO01COBRANCA"), 27, "2020"), 31, "00"), 33, "98765"), 77, "341");
    f.write(Pos(h, 395, "000001").toLatin1() + "\r\n");
    const QString valor = Centavos("100.50");
    const qint64 linhas = zuli::retorno::TamanhoMaximoRetorno / 402 - 2;
    for (qint64 i = 1; i <= linhas; ++i) {
      QString d(400, u' ');
      d = Pos(Pos(Pos(Pos(d, 1, "1"), 63, QString::number(i).rightJustified(8, u'0')), 109, "06"), 111, "051226");
      d = Pos(Pos(d, 153, valor), 254, valor);
      f.write(Pos(d, 395, QString::number(i % 999999 + 2).rightJustified(6, u'0')).toLatin1() + "\r\n");
    }
    f.write(Pos(Pos(QString(400, u' '), 1, "9"), 395, QStringLiteral("999999")).toLatin1() + "\r\n");
    QFile g(enorme);
    if (!g.open(QIODevice::WriteOnly) || !g.resize(qint64(200) * 1000 * 1000)) return;
  }
  auto destino = zuli::cnab400::CriarItau400();
  auto* leitor = dynamic_cast<zuli::retorno::TnLeitorRetorno*>(destino.get());
  if (!leitor) return;
  for (const QString& arquivo : {maior, enorme}) {
    const long antes = MemoriaKiB("VmRSS:");
    QString resultado;
    try {
      resultado = QStringLiteral("%1 titles read").arg(leitor->LerArquivo(arquivo, {}).titulos.size());
    } catch (const Error&) {
      resultado = QStringLiteral("refused");
    }
    std::printf("return of %.1f MiB (%s): peak %.0f MiB above the start\n", QFileInfo(arquivo).size() / 1048576.0,
                resultado.toUtf8().constData(), (MemoriaKiB("VmHWM:") - antes) / 1024.0);
  }
  QFile::remove(maior);
  QFile::remove(enorme);
}

}  // namespace

ZULI_BENCHMARK_PAR(BM_Remessa, BM_RemessaDireta);
ZULI_BENCHMARK_PAR(BM_Retorno, BM_RetornoDireto);

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  ambiente.abrirBancoComSchema();
  gPasta = ambiente.arquivo(QStringLiteral("arquivos"));
  QDir().mkpath(gPasta);
  popular();
  MedirMemoria();
  bench::Rodar(argc, argv);
  bench::ImprimirRazao(QStringLiteral("remittance: %1 titles").arg(gTitulosRemessa), gRemessaRun, gRemessaDireto);
  bench::ImprimirRazao(QStringLiteral("return: %1 records").arg(gRecebidos), gRetornoRun, gRetornoDireto, "bare parse");
  return 0;
}
