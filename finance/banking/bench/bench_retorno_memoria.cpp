// The resident memory a return's reading takes, the reader called as the
// return process calls it: the largest file it reads and one of 200 MB it
// refuses by its size.
#include "cnab400/ZuliCnab400.h"
#include "ZuliRetorno.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/error.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bench_support.h"

using namespace platform;

namespace {

QString gPasta;

QString Pos(QString linha, int de, const QString& v) { return linha.replace(de - 1, v.size(), v); }
QString Centavos(const char* v) {
  return zuli::cnab400::Registro().Valor(1, 13, Decimal::fromString(v)).Conteudo().left(13);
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
    const long antes = bench::StatusKiB("VmRSS:");
    QString resultado;
    try {
      resultado = QStringLiteral("%1 titles read").arg(leitor->LerArquivo(arquivo, {}).titulos.size());
    } catch (const Error& e) {
      if (qEnvironmentVariableIsSet("ZULI_BENCH_PASSOS")) std::fprintf(stderr, "%s\n", qPrintable(e.mensagem()));
      resultado = QStringLiteral("refused");
    }
    std::printf("return of %.1f MiB (%s): peak %.0f MiB above the start\n", QFileInfo(arquivo).size() / 1048576.0,
                resultado.toUtf8().constData(), (bench::StatusKiB("VmHWM:") - antes) / 1024.0);
  }
  QFile::remove(maior);
  QFile::remove(enorme);
}

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  ambiente.abrirBancoComSchema();
  {
    // The file's account, as the return finds it: bank, agency and account.
    TnDMConexao& con = nDMConexao();
    TransactionGuard g(con);
    con.ExecuteDirect("insert into BANCO (CODIGOBANCO, NOMEBANCO, POSTOBENEFICIARIO) values (341, 'ITAU', '0')");
    con.ExecuteDirect(
        "insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA, DIGITOAGENCIA) values (1, 341, 2020, "
        "'02')");
    con.ExecuteDirect(
        "insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA,"
        " DIGITOCONTA) values (1, 'CONTA', 341, 2020, 98765, '7')");
    g.commit();
  }
  gPasta = ambiente.arquivo(QStringLiteral("arquivos"));
  QDir().mkpath(gPasta);
  MedirMemoria();
  return 0;
}
