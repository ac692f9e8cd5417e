// The IBPT import of a whole national table (27 state files of 13,000 rows,
// one in ten a service) into empty tables, beside the same service and rate
// rows inserted by prepared statements in one transaction.
#include "../ZuliDPAtualizarIndiceIBPTLeiTransp.h"

#include <bench_support.h>

#include <platform/db.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

using namespace platform;

namespace {

constexpr int LinhasPorArquivo = 13000;
const char* const Estados[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                               "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
double gSegundosRun = 0, gSegundosDireto = 0;
QString gPasta;
int gTaxas = 0;

void GerarArquivos() {
  for (const char* uf : Estados) {
    QFile f(QDir(gPasta).filePath(QStringLiteral("TabelaIBPTax%1.24.1.A.csv").arg(QLatin1String(uf))));
    f.open(QIODevice::WriteOnly);
    f.write(
        "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;"
        "chave;versao;fonte\r\n");
    QByteArray texto;
    for (int i = 1; i <= LinhasPorArquivo; ++i) {
      const bool servico = i % 10 == 0;
      texto += QStringLiteral(
                   "%1;;%2;\"Descrição do item %1 da tabela\";13.45;15.%3;0.00;2.00;01/01/2024;"
                   "30/06/2024;A1B2C3;24.1.A;IBPT\r\n")
                   .arg(i)
                   .arg(servico ? 1 : 0)
                   .arg(i % 100, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    }
    f.write(texto);
  }
}

void Esvaziar() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  con.ExecuteDirect(QStringLiteral("delete from LEITRANSPSERVICOALIQUOTA"));
  con.ExecuteDirect(QStringLiteral("delete from LEITRANSPSERVICO"));
  g.commit();
}

void BM_ImportarIbpt(benchmark::State& state) {
  for (auto _ : state) {
    const auto inicio = bench::Recomecar(state, Esvaziar);
    auto p = CriarDMNovoAs<TZuliDPAtualizarIndiceIBPTLeiTransp>(QStringLiteral("TZuliDPAtualizarIndiceIBPTLeiTransp"));
    p->Param(QStringLiteral("pProcessamento")).SetAsString(QStringLiteral("0"));
    p->Param(QStringLiteral("pTipoLocal")).SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pDiretorio")).SetAsString(gPasta);
    const RunResult r = ProcessRunner().run(*p);
    gSegundosRun = bench::SegundosDesde(inicio);
    if (r.status != RunResult::Status::Concluido) state.SkipWithError(r.mensagem.toUtf8().constData());
    gTaxas = static_cast<int>(
        nDMConexao().PrimeiraLinha(QStringLiteral("select count(*) from LEITRANSPSERVICOALIQUOTA"))->at(0).toInt());
  }
}

void BM_InserirDireto(benchmark::State& state) {
  for (auto _ : state) {
    const auto inicio = bench::Recomecar(state, Esvaziar);
    TnDMConexao& con = nDMConexao();
    TransactionGuard g(con);
    QSqlQuery servico(con.database()), taxa(con.database());
    servico.prepare(QStringLiteral(
        "insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) values (?, ?, 1)"));
    taxa.prepare(QStringLiteral(
        "insert into LEITRANSPSERVICOALIQUOTA (CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA, DATAINICIALALIQUOTA,"
        " DATAFINALALIQUOTA, PERCENTFEDERALALIQUOTA, PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA,"
        " PERCENTMUNICIPALALIQUOTA, CHAVEALIQUOTA, FONTEALIQUOTA) values (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 10; i <= LinhasPorArquivo; i += 10) {
      servico.addBindValue(i);
      servico.addBindValue(QStringLiteral("Descrição do item %1 da tabela").arg(i));
      if (!servico.exec()) state.SkipWithError(servico.lastError().text().toUtf8().constData());
    }
    for (const char* uf : Estados)
      for (int i = 10; i <= LinhasPorArquivo; i += 10) {
        const QVariantList v{i,
                             QString::fromLatin1(uf),
                             QDate(2024, 1, 1),
                             QDate(2024, 6, 30),
                             QStringLiteral("13.45"),
                             QStringLiteral("15.%1").arg(i % 100, 2, 10, QLatin1Char('0')),
                             QStringLiteral("0.00"),
                             QStringLiteral("2.00"),
                             QStringLiteral("A1B2C3"),
                             QStringLiteral("IBPT")};
        for (const QVariant& x : v) taxa.addBindValue(x);
        if (!taxa.exec()) state.SkipWithError(taxa.lastError().text().toUtf8().constData());
      }
    g.commit();
    gSegundosDireto = bench::SegundosDesde(inicio);
  }
}

ZULI_BENCHMARK_PAR(BM_ImportarIbpt, BM_InserirDireto);

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  TnDMConexao& con = ambiente.abrirBancoComSchema();
  gPasta = ambiente.arquivo(QStringLiteral("ibpt"));
  QDir().mkpath(gPasta);
  GerarArquivos();
  bench::Rodar(argc, argv);
  bench::ImprimirRazao(QStringLiteral("ibpt: %1 rows").arg(27 * LinhasPorArquivo), gSegundosRun, gSegundosDireto);
  if (gTaxas != 27 * LinhasPorArquivo / 10) std::printf("ibpt: %d rates written, expected %d\n", gTaxas, 27 * 1300);
  con.close();
  return 0;
}
