// SP0563's result file of 5000 details read into 5000 complements of a fresh
// database through the batch query, beside the same file parsed into records
// alone.
#include <bench_support.h>

#include <platform/db.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ZuliImporterNfseSP0563.h"

using namespace platform;

namespace {

// The same number rules the lines written, the complements main inserts and the count checked
// after the import, so the three move together.
constexpr int Linhas = 5000;
double gSegundosRun = 0, gSegundosLeitura = 0;
QString gArquivo;
// The bytes GerarArquivo writes to gArquivo, kept so that BM_LerRegistros parses the same content
// without reading the disk.
QByteArray gConteudo;

void GerarArquivo() {
  gConteudo = "1\r\n";
  for (int i = 1; i <= Linhas; ++i) {
    QByteArray l = "2" + QByteArray(8, '0') + QByteArray::number(900000 + i).rightJustified(8, '0') + "20150223143005" +
                   "VERIF001" + QByteArray(5, '0') + "1    " + QByteArray::number(i).rightJustified(12, '0') +
                   QByteArray(16, ' ') + (i % 7 ? "N" : "C");
    // The fields fill 78 bytes, so 869 blanks bring the line to 947 before its line end.
    gConteudo += l + QByteArray(947 - l.size(), ' ') + "\r\n";
  }
  gConteudo += "9\r\n";
  QFile f(gArquivo);
  f.open(QIODevice::WriteOnly);
  f.write(gConteudo);
}

void Limpar() {
  TnDMConexao& con = nDMConexao();
  TransactionGuard g(con);
  // Without this reset, marks left by an earlier iteration would satisfy the count in
  // BM_ImportarResultado.
  con.ExecuteDirect(QStringLiteral("UPDATE SERVICONOTACOMPLEM SET NFSESTATUS = NULL, NFSENUMERO = NULL"));
  g.commit();
}

void BM_ImportarResultado(benchmark::State& state) {
  for (auto _ : state) {
    const auto inicio = bench::Recomecar(state, Limpar);
    auto p = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("TZuliDPConsultarLoteRpsSP0563"));
    p->Param(QStringLiteral("pCodigoEscrit")).SetAsString(QStringLiteral("1"));
    p->Param(QStringLiteral("pNumeroLoteRPS")).SetAsString(QStringLiteral("40"));
    p->Param(QStringLiteral("pNomeArquivoOrigem")).SetAsString(gArquivo);
    p->Param(QStringLiteral("pPastaDestino")).SetAsString(QFileInfo(gArquivo).absolutePath());
    const RunResult r = ProcessRunner().run(*p);
    // Taken before the count below, so the printed ratio leaves that query out; with several
    // iterations the last one's time stays.
    gSegundosRun = bench::SegundosDesde(inicio);
    if (r.status != RunResult::Status::Concluido) state.SkipWithError(r.mensagem.toUtf8().constData());
    const int marcadas =
        nDMConexao()
            .PrimeiraLinha(QStringLiteral("SELECT COUNT(*) FROM SERVICONOTACOMPLEM WHERE NFSESTATUS IS NOT NULL"))
            ->at(0)
            .toInt();
    if (marcadas != Linhas) state.SkipWithError("not every complement was marked");
  }
}

void BM_LerRegistros(benchmark::State& state) {
  for (auto _ : state) {
    const auto inicio = bench::Recomecar(state, [] {});
    const auto lidas = zuli::nfse::texto::sp0563::TImporterFlifeNfseSP0563(1).Ler(gConteudo);
    gSegundosLeitura = bench::SegundosDesde(inicio);
    if (lidas.size() != Linhas) state.SkipWithError("the file was not read whole");
  }
}

ZULI_BENCHMARK_PAR(BM_ImportarResultado, BM_LerRegistros);

}  // namespace

int main(int argc, char** argv) {
  bench::AmbienteBench ambiente(argc, argv);
  TnDMConexao& con = ambiente.abrirBancoComSchema();
  {
    TransactionGuard g(con);
    for (int i = 1; i <= Linhas; ++i)
      con.ExecuteDirect(
          QStringLiteral("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, '1', ?)"), {i});
    g.commit();
  }
  // GerarArquivo opens gArquivo, so the path is set first; the ratio comes after Rodar, whose
  // benchmarks fill both times.
  gArquivo = ambiente.arquivo(QStringLiteral("resultado.txt"));
  GerarArquivo();
  bench::Rodar(argc, argv);
  bench::ImprimirRazao(QStringLiteral("nfse-result-import: %1 lines").arg(Linhas), gSegundosRun, gSegundosLeitura,
                       "bare parse");
}
