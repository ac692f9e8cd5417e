// The older systems' cancellation through the program's --run on the demo
// office put on Betha 1 (2), NotaControl (3) and PR0094 (13), against the
// loopback fake: the same lines as on the screen, the complements marked,
// and no file holds a secret.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "nfse_fake.h"
#include "programa_sem_tela.h"

namespace {

// Puts corpo into a SOAP 1.1 body as it stands, without escaping, so each caller has to pass
// well-formed XML.
std::string Envelope(const std::string& corpo) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" + corpo +
         "</s:Body></s:Envelope>";
}

// One municipality per value: where it listens, its two answers and the line a refusal must leave
// in the program's output. The test queues the two answers in a fixed order, so they are not
// interchangeable.
struct Caso {
  int sistema;
  const char* caminho;
  std::string cancelada;  // the answer that cancels
  std::string recusa;     // the answer that refuses
  const char* linhaRecusa;
};

// GoogleTest finds this by the argument's namespace and prints the system number in a failure,
// instead of the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << "sistema " << c.sistema; }

// The program and the fake are static and shared by the three parameters. Each test therefore
// clears the fake and works in a database and an output folder named after its system.
class LegadoHeadless : public ::testing::TestWithParam<Caso> {
 protected:
  // The fake has to exist before its URL can go into the program's environment, and the assertion
  // stops the suite before an invalid program is used.
  static void SetUpTestSuite() {
    FFake = new platform::test::FakeNfse;
    FPrograma = new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR,
                                                    {{CANCELAMENTO_TESTE_LIB, "libZzCancelamentoTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    FPrograma->instalarCertificadoNfse();
    FPrograma->ambiente("ZULI_TESTE_URL", FFake->url(""));
  }
  // The program goes first, because its environment points at the fake.
  static void TearDownTestSuite() {
    delete FPrograma;
    delete FFake;
  }
  // Runs the program once. The system goes into the environment and also names the database, so
  // system 13 always works on s13.fdb: the demo, the cancellation and the exports of one test see
  // the same data, and systems do not mix. Pass rc only where the exit code matters.
  static QString Rodar(int sistema, const QStringList& args, int* rc = nullptr) {
    FPrograma->ambiente("ZULI_TESTE_SISTEMA", QString::number(sistema));
    const platform::test::Saida s = FPrograma->rodar(QStringLiteral("s%1.fdb").arg(sistema), args);
    if (rc) *rc = s.rc;
    return s.tudo();
  }
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline platform::test::FakeNfse* FFake = nullptr;
};

TEST_P(LegadoHeadless, CancelsAtTheMunicipalityWithTheScreensLines) {
  const Caso& c = GetParam();
  int rc = -1;
  // The demo run must come first, since the later runs read the database it fills.
  const QString demo = Rodar(c.sistema, {"--demo"}, &rc);
  ASSERT_EQ(rc, 0) << demo.toStdString();
  if (c.sistema == 2) {
    // The demo shows the keys of each system's configuration.
    const QString cfgs = Rodar(c.sistema, {"--export", "TZuliDMCFGNFSE"});
    for (const char* m : {"Modelo - Betha versão 1 (sistema 2)", "PastaEntradaIPM=", "NsTiposComplexos="})
      EXPECT_TRUE(cfgs.contains(QString::fromUtf8(m))) << m << cfgs.toStdString();
  }
  // Invoice 5 goes first: cancelled; invoice 4 refused.
  FFake->Limpar();
  // Answers queued on one path are used in order. If these two lines were swapped, invoice 5 would
  // be refused and the line expected for system 13, which names 000004, would not appear.
  FFake->Responder(c.caminho, "", c.cancelada);
  FFake->Responder(c.caminho, "", c.recusa);
  const QString saida = FPrograma->caminho(QStringLiteral("saida%1").arg(c.sistema));
  QDir().mkpath(saida);
  // The range 4-5 selects two invoices, which is where the two requests and the two cancelled
  // invoices below come from.
  const QString t =
      Rodar(c.sistema,
            {"--run", "TZuliDPCancelarExcluirNotaFiscal", "pCodigoEscrit=1", "pDataInicial=01/12/2026",
             "pDataFinal=31/12/2026", "pSerieNS=T", "pNumeroNS=4-5", "pOperacao=3", "pPathRetornoNFSe=" + saida,
             "--office", "1", "--period", "01/12/2026-31/12/2026", "--answer", "Sim"},
            &rc);
  // A refusal is an error line: the run ends with 1, as on the screen with its error.
  EXPECT_EQ(rc, 1) << t.toStdString();
  EXPECT_EQ(FFake->Pedidos().size(), 2u) << t.toStdString();
  // The two totals differ on purpose: both invoices are cancelled in the office, but only one is
  // confirmed by the municipality.
  EXPECT_TRUE(t.contains("2 Notas Fiscais canceladas!")) << t.toStdString();
  EXPECT_TRUE(t.contains("1 NFSe cancelada(s) com sucesso.")) << t.toStdString();
  EXPECT_TRUE(t.contains(QString::fromUtf8(c.linhaRecusa))) << t.toStdString();
  // The prefix keeps the rows of office 1, series T. Invoice 4 is listed before invoice 5, so the
  // first row still has status 1 after the refusal and the second has status 2.
  QStringList complementos;
  for (const QString& l : Rodar(c.sistema, {"--export", "TZuliDMSERVICONOTACOMPLEM"}).split(u'\n'))
    if (l.startsWith("1;T;")) complementos << l;
  ASSERT_EQ(complementos.size(), 2) << complementos.join('\n').toStdString();
  EXPECT_TRUE(complementos[0].contains(";1;V1;")) << complementos[0].toStdString();
  EXPECT_TRUE(complementos[1].contains(";2;V1;")) << complementos[1].toStdString();
  // The scan goes through subfolders too, and a file that cannot be opened fails the test instead
  // of being passed over.
  for (QDirIterator it(saida, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    QFile f(it.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains(nfse_teste::kSenhaPfx.toUtf8())) << f.fileName().toStdString();
  }
}

// The same refusal for the three systems, each inside its own answer elements. The expected lines
// show how differently it is reported: system 2 gives the text alone, system 3 joins code and
// text, and system 13 names the NFS-e and the invoice.
const std::string kMensagem =
    "<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Prazo expirado</Mensagem>"
    "</MensagemRetorno></ListaMensagemRetorno>";

// The confirmation also differs by system: DataHora directly, DataHora beside Sucesso inside Inf,
// or DataHoraCancelamento. The last argument names the tests by system, as in Sistema13, because a
// test name takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sistemas, LegadoHeadless,
    ::testing::Values(
        Caso{2, "/betha",
             Envelope("<CancelarNfseResposta><Cancelamento><Confirmacao><DataHora>2026-12-22T08:00:00</DataHora>"
                      "</Confirmacao></Cancelamento></CancelarNfseResposta>"),
             Envelope("<CancelarNfseResposta>" + kMensagem + "</CancelarNfseResposta>"), " Motivo: Prazo expirado"},
        Caso{3, "/nc",
             Envelope("<CancelarNfseResponse><CancelarNfseResult><CancelarNfseResposta><Cancelamento><Confirmacao>"
                      "<Pedido/><Inf><Sucesso>true</Sucesso><DataHora>2026-12-23T09:00:00</DataHora></Inf>"
                      "</Confirmacao></Cancelamento></CancelarNfseResposta></CancelarNfseResult>"
                      "</CancelarNfseResponse>"),
             Envelope("<CancelarNfseResponse><CancelarNfseResult><CancelarNfseResposta>" + kMensagem +
                      "</CancelarNfseResposta></CancelarNfseResult></CancelarNfseResponse>"),
             "E1 - Prazo expirado"},
        Caso{13, "/pr0094",
             Envelope("<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido/><DataHoraCancelamento>"
                      "2026-12-24T08:00:00</DataHoraCancelamento></Confirmacao></Cancelamento>"
                      "</CancelarNfseResposta>"),
             Envelope("<CancelarNfseResposta>" + kMensagem + "</CancelarNfseResposta>"),
             "Não foi possível excluir a NFSe 9004 (T 000004): Prazo expirado"}),
    [](const auto& info) { return "Sistema" + std::to_string(info.param.sistema); });

}  // namespace
