// What the bank files cost beside what the database and the disk cost, each
// command as a user runs it, on a database the program made.
// The remittance: 1,000 and then 10,000 open receivables sent to Itaú (the
// bank numbers them), `Zuli --run TZuliDPGerarRemessa`, against exactly the
// columns it updated (and the rows it wrote) written through Firebird's
// client API in one transaction and the very file it wrote written again,
// flushed.
// The return: `Zuli --run TZuliDPGerarRetorno` on the demo database with
// 1,000 and then 10,000 open titles of its Itaú account, each receipt
// written through the receipts register with its cash transaction, against
// a bare parse of the same file and what the run wrote (its receipts, the
// titles it settled) written through the client API in one transaction.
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
void abrirReceber(bool numerados, int titulos) {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect("delete from CONTARECEBIDA");
  con.ExecuteDirect("delete from CONTARECEBER");
  for (int i = 1; i <= titulos; ++i)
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

bench::Tamanho Remessa(int titulos) {
  const QString banco = gAmbiente->arquivo(QStringLiteral("remessa%1.fdb").arg(titulos));
  if (!bench::BancoDoPrograma(banco, "remittance")) return {};
  gAmbiente->abrirBancoDoPrograma(banco);
  popular();
  abrirReceber(false, titulos);
  nDMConexao().close();
  const QString arquivo = gPasta + QStringLiteral("/itau.rem");
  const auto arquivos = [] { return QDir(gPasta).entryList({QStringLiteral("*.rem")}, QDir::Files); };
  QStringList args{QStringLiteral("--run"), QStringLiteral("TZuliDPGerarRemessa")};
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
    args << alias + u'=' + valor;
  args << QStringLiteral("--answer") << QStringLiteral("Não");
  QByteArray conteudo;
  bench::Tamanho t = bench::MedirPrograma(
      QStringLiteral("remittance"), banco, titulos,
      {.args = args,
       .conferir =
           [&](const bench::SaidaPrograma&) {
             conteudo.clear();
             for (const QString& nome : arquivos()) {
               QFile f(QDir(gPasta).filePath(nome));
               if (f.open(QIODevice::ReadOnly)) conteudo += f.readAll();
             }
             const int detalhes = static_cast<int>(conteudo.count("\r\n1"));
             return detalhes == titulos ? QString() : QStringLiteral("%1 titles in the file").arg(detalhes);
           },
       .antesDoRun =
           [&] {
             for (const QString& nome : arquivos()) QFile::remove(QDir(gPasta).filePath(nome));
           },
       // The file it wrote, its very bytes, written again and flushed.
       .antesDaCopia =
           [&] {
             QFile f(gPasta + QStringLiteral("/direta.txt"));
             if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.flush() ||
                 fsync(f.handle()) != 0)
               std::fprintf(stderr, "remittance: the reference's file was not written\n");
           }});
  t.detalhe += QStringLiteral(", file %1 KiB").arg(conteudo.size() / 1024);
  return t;
}

// The return as a user runs it, on the demo database: 10,000 open titles of
// the demo's Itaú account (agency 2020, account 98765) and the bank's return
// paying each, read and settled by the program; beside it the same file cut
// by position and the rows the run wrote inserted through the client API.
constexpr int ContaItauDemo = 4;

QString ArquivoRetornoDemo(const QString& caminho, const QDate& pago, int titulos) {
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly)) return {};
  QString h(400, u' ');
  h = Pos(Pos(Pos(Pos(Pos(h, 1, "02RETORNO01COBRANCA"), 27, "2020"), 31, "00"), 33, "98765"), 77, "341");
  f.write(Pos(h, 395, "000001").toLatin1() + "\r\n");
  const QString valor = Centavos(10050), zero = Centavos(0), data = pago.toString(QStringLiteral("ddMMyy"));
  for (int i = 1; i <= titulos; ++i) {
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
  f.write(Pos(Pos(QString(400, u' '), 1, "9"), 395, QString::number(titulos + 2).rightJustified(6, u'0')).toLatin1() +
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

bench::Tamanho Retorno(int titulos) {
  const QString banco = gAmbiente->arquivo(QStringLiteral("retorno%1.fdb").arg(titulos));
  if (!bench::BancoDoPrograma(banco, "return")) return {};
  const bench::SaidaPrograma demo = bench::RodarPrograma(banco, {QStringLiteral("--demo")});
  if (demo.rc != 0) {
    std::printf("return: left out, the demo database was not made (exit %d): %s\n", demo.rc,
                demo.saida.right(400).toUtf8().constData());
    return {};
  }
  // Paid today: the demo's cash control starts on the first of the month it was made in.
  const QDate hoje = QDate::currentDate();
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
                     .arg(titulos)
                     .arg(hoje.addDays(-20).toString(Qt::ISODate))
                     .arg(ContaItauDemo));
  }
  const QString arquivo = ArquivoRetornoDemo(gPasta + QStringLiteral("/demo%1.ret").arg(titulos), hoje, titulos);
  if (arquivo.isEmpty()) return {};
  const QString esperado = QStringLiteral("%1 título(s) baixado(s), 0 não baixado(s).").arg(titulos);
  return bench::MedirPrograma(
      QStringLiteral("return"), banco, titulos,
      {.args = {QStringLiteral("--run"), QStringLiteral("TZuliDPGerarRetorno"), QStringLiteral("pCodigoEscrit=1"),
                QStringLiteral("pCaminhoArquivo=") + arquivo, QStringLiteral("pLayout=19"), QStringLiteral("--answer"),
                QStringLiteral("Não")},
       .conferir =
           [esperado](const bench::SaidaPrograma& r) { return r.saida.contains(esperado) ? QString() : esperado; },
       .antesDaCopia =
           [arquivo, titulos] {
             QFile f(arquivo);
             if (!f.open(QIODevice::ReadOnly) || CortarRetorno(f.readAll()) != titulos)
               std::fprintf(stderr, "return: the bare parse did not read %d titles\n", titulos);
           }});
}

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  gAmbiente = &ambiente;
  gPasta = ambiente.arquivo(QStringLiteral("arquivos"));
  QDir().mkpath(gPasta);
  std::vector<bench::Tamanho> remessa, retorno;
  for (int titulos : {Titulos / 10, Titulos}) remessa.push_back(Remessa(titulos));
  bench::ImprimirTamanhos(QStringLiteral("remittance"), QStringLiteral("titles"), remessa,
                          "client API updates and the same file written");
  for (int titulos : {Titulos / 10, Titulos}) retorno.push_back(Retorno(titulos));
  bench::ImprimirTamanhos(QStringLiteral("return"), QStringLiteral("titles"), retorno,
                          "bare parse and client API writes");
  return 0;
}
