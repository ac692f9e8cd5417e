// The NFS-e families of the provider libraries on a disk that fails at the
// run's first write, at its last and at the close: every file the run writes
// keeps what it held, nothing is said written, the office's lot does not move,
// and the run ends in error naming the file.
#include <platform/arquivo_seguro.h>
#include <platform/clock.h>
#include <platform/process.h>
#include <platform/settings.h>

#include <QDirIterator>
#include <QFile>

#include <functional>

#include "ZuliGerarArqRPS.h"
#include "ZuliNFSeFactory.h"
#include "nfse_pki.h"
#include "rps_lote_fixture.h"
#include "testclock.h"

using namespace platform;

namespace {

// Runs each provider family's batch generation four times over the same prepared office and
// compares what is left on disk. The first run goes through a write diversion that only counts,
// and yields the list of files and the number of writes. Those files are then filled with a known
// word, and the run is repeated with a failure forced at the first write, at the last one and at
// the close. A table of families supplies the rows and configuration, the fixture applies them
// afresh before every run, and both output folders last for the whole test so that the earlier
// content is there to lose.
class DiscoCheio;

// Filled by position in the table, so the order of the fields matters: a family that sets semEnvio
// has to spell out classe, inicio and fim before it, as Ipm does with nullptr, 1, 3, true.
struct Familia {
  const char* nome;
  int sistema;
  // Runs in the middle of Rodar, after SetUp, and again for each of the four runs. It works
  // through the fixture's public members.
  std::function<void(DiscoCheio&)> preparar;  // the office, its notes and its configuration for the family
  // GovDigital is the one that uses this; its sistema of 0 is still written to the municipality
  // but chooses no generator.
  const char* classe = nullptr;               // created by name; else by the factory from `sistema`
  // The range asked for may be wider than the notes that preparar adds: Texto keeps 1 to 3 and
  // adds only note 1.
  int inicio = 1, fim = 3;
  // Only for generators that derive from TZuliGerarArqRPS, because Rodar reaches the flag through
  // a reference cast that throws on another type.
  bool semEnvio = false;  // a run that must not reach the municipality
};
// Found by GoogleTest by its name and signature; a failure then shows the family's name instead of
// the struct's raw bytes.
void PrintTo(const Familia& f, std::ostream* os) { *os << f.nome; }

class DiscoCheio : public zuli::test::BaseRpsLote, public ::testing::WithParamInterface<Familia> {
 public:
  // Public, like the members down to FDados, because the table's lambdas stand outside the class.
  void Sql(const QString& sql, const QVariantList& valores = {}) { FConexao->ExecuteDirect(sql, valores); }
  void Nota(int numero, int cliente, const QList<Item>& itens) { nota("A", numero, cliente, itens); }
  // Leaves one configuration, code 1, however often it is called. The office lets go of the old
  // row before the delete and takes the new one after the insert, so it does not point at a
  // missing row in between. The keys come as one text, one key=value per CR LF line.
  void Configuracao(const QString& chaves) {
    Sql("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    Sql("DELETE FROM CFGNFSE");
    Sql("INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Teste', '2', ?)",
        {chaves});
    Sql("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
  // Belongs to the test object, so it survives the repeated SetUp calls of Rodar and is deleted
  // only with the fixture.
  QTemporaryDir FDados;  // the installation's NFS-e data folder

 protected:
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    nfse_teste::UsarCertificadoDoEscritorio();
    // Client 8 stands for the whole set below: when it is already in the database, the
    // municipality, both clients and their contracts are not inserted a second time.
    if (nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 8")) return;
    nDMConexao().ExecuteDirect(
        "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS)"
        " VALUES ('SC', 8300, 4216602, ?, 4216602, 8300)",
        {QStringLiteral("São José")});
    cliente(8, "SC", 8105);
    cliente(10, "SC", 8300);
    contrato(1, 8);
    contrato(1, 10);
  }
  // Called by GoogleTest once and then by Rodar before every run, so whatever is put here has to
  // bear being repeated without a TearDown in between.
  void SetUp() override {
    BaseRps::SetUp();
    TnUtilNFSE::EsquecerCertificado();
    Settings::current().setValue("NfsePastaDados", FDados.path());
    // The runs ask for lot 7, the one after this; a failed run has to leave the 6 in place.
    Sql("UPDATE CFGESCRITORIO SET NUMEROLOTE = 6 WHERE CODIGOESCRIT = 1");
  }
  // An exception out of Rodar skips the test body's own RestaurarDesvio, so the diversion is
  // lifted here too, before the next test can write through it.
  void TearDown() override {
    ArquivoSeguro::RestaurarDesvio();
    Settings::current().remove("NfsePastaDados");
    BaseRps::TearDown();
  }

  // The family's run as the program makes it: its transaction, its status.
  std::pair<RunResult, QString> Rodar() {
    const Familia& f = GetParam();
    // Puts the rows and the lot counter back before preparar inserts the same note numbers again.
    // The files in the two folders have to survive this call, since the test plants them
    // beforehand.
    SetUp();
    f.preparar(*this);
    // After preparar, so that no family's own update of the municipality can undo the system.
    Sql("UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE CODIGOMUNIC = 8105", {f.sistema});
    DMPtr<TnDMPowerParam> p =
        f.classe ? CriarDMNovoAs<TnDMPowerParam>(QLatin1String(f.classe))
                 : zuli::nfse::TnNfseFactory::CriarDPGerarLote(static_cast<TnSistemaNFSe>(f.sistema), false);
    // The status Recusado makes the test's first ASSERT fail with this message, instead of a null
    // generator being used below.
    if (!p) return {RunResult{.status = RunResult::Status::Recusado, .mensagem = "sem gerador"}, QString()};
    // The same aliases and text values serve every generator; only the two note numbers come from
    // the family.
    for (const auto& [alias, valor] :
         {std::pair{"pCodigoEscrit", QStringLiteral("1")}, std::pair{"pSerieNF", QStringLiteral("A")},
          std::pair{"pNumNotaInicio", QString::number(f.inicio)}, std::pair{"pNumNotaFinal", QString::number(f.fim)},
          std::pair{"pLote", QStringLiteral("7")}, std::pair{"pPath", FPasta.path() + "/"}})
      p->Param(alias).SetAsString(valor);
    if (f.semEnvio) dynamic_cast<TZuliGerarArqRPS&>(*p).Contexto().FIgnorarEnvio = true;
    // The result carries the final status and message, the generator's tree the lines logged on
    // the way. The tree is read while the generator is still alive.
    const RunResult r = ProcessRunner().run(*p);
    return {r, p->GetMsgTreeLista()->toText()};
  }
  // Every file in the run's folder and in the installation's NFS-e data folder.
  QMap<QString, QByteArray> Arquivos() const {
    // Keyed by full path and therefore sorted, so two snapshots compare equal whatever order the
    // directories are walked in.
    QMap<QString, QByteArray> r;
    for (const QString& pasta : {FPasta.path(), FDados.path()}) {
      // Hidden files and subfolders count too: a temporary file left behind would show up as an
      // extra key.
      QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened is entered with empty content, which both the check of the
        // good run and the comparison with "anterior" reject.
        r.insert(f.fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
      }
    }
    return r;
  }

  // Fixed, because a file name carrying the time would differ from one run to the next and the
  // planted files would no longer be the ones the run writes. Declared before the guard that
  // refers to it, and so destroyed after it.
  TestClock relogio{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45))};
  ClockGuard guarda{relogio};
};

TEST_P(DiscoCheio, KeepsEveryEarlierFileSaysNoSuccessAndCountsNothing) {
  // With 0 no write fails; the diversion just counts them.
  ArquivoSeguro::DesviarParaTeste(0);
  const auto [inteiro, mensagens] = Rodar();
  // Read before the diversion is lifted. The count is the position of the last write, used below
  // as the second failure point.
  const int escritas = ArquivoSeguro::EscritasDesdeODesvio();
  ArquivoSeguro::RestaurarDesvio();
  // Everything after this rests on a good run: its files are the ones planted, its writes the ones
  // made to fail.
  ASSERT_TRUE(inteiro.status == RunResult::Status::Concluido && inteiro.semErros)
      << inteiro.mensagem.toStdString() << mensagens.toStdString();
  const QMap<QString, QByteArray> inteiros = Arquivos();
  ASSERT_FALSE(inteiros.isEmpty()) << mensagens.toStdString();
  // An empty file would need no write, and a failing write could then miss it.
  for (auto it = inteiros.cbegin(); it != inteiros.cend(); ++it) ASSERT_FALSE(it->isEmpty()) << it.key().toStdString();
  // Each file has content and so took at least one write; a smaller count would mean that some
  // file went round ArquivoSeguro.
  ASSERT_GE(escritas, inteiros.size());
  // Proves that the text searched for is the one the generator uses; without it the check for its
  // absence after a failure would pass on any wording.
  ASSERT_TRUE(mensagens.contains("gerado com sucesso")) << mensagens.toStdString();

  // With three files of one write each, escritas is 3: failure 1 stops before anything is written,
  // failure 3 comes when two files are already through. The cast gives the braced list a single
  // type.
  for (const int falha : {1, escritas, int(ArquivoSeguro::FalharNoFechamento)}) {
    SCOPED_TRACE(falha);
    // Planted with a plain QFile before the diversion starts, so these writes are not counted.
    // WriteOnly truncates, and each file is closed at the end of its turn, before the run.
    for (auto it = inteiros.cbegin(); it != inteiros.cend(); ++it) {
      QFile f(it.key());
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("anterior");
    }
    const qint64 loteAntes = 6;
    ArquivoSeguro::DesviarParaTeste(falha);
    const auto [r, texto] = Rodar();
    ArquivoSeguro::RestaurarDesvio();
    // The reason may come in the run's message or in the logged lines, so both are searched.
    const QString tudo = r.mensagem + texto;
    // Exit status 1, the reason and the file named.
    EXPECT_FALSE(r.semErros) << tudo.toStdString();
    EXPECT_TRUE(tudo.contains("Não há espaço livre no dispositivo")) << tudo.toStdString();
    // One file named is enough, as the failure point decides which one it is. The path is compared
    // with the platform's own separators.
    bool nomeado = false;
    for (auto it = inteiros.cbegin(); it != inteiros.cend(); ++it)
      nomeado |= tudo.contains(QDir::toNativeSeparators(it.key()));
    EXPECT_TRUE(nomeado) << tudo.toStdString();
    // Nothing replaced, nothing left aside, nothing said written, no lot counted.
    const QMap<QString, QByteArray> agora = Arquivos();
    // Equal key lists rule out both a file that disappeared and one left over beside the others.
    EXPECT_EQ(agora.keys(), inteiros.keys());
    for (auto it = agora.cbegin(); it != agora.cend(); ++it)
      EXPECT_EQ(*it, QByteArray("anterior")) << it.key().toStdString();
    EXPECT_FALSE(texto.contains("gerado com sucesso")) << texto.toStdString();
    // The counter is read from the database after the failed run, and SetUp had put it at 6 just
    // before.
    EXPECT_EQ(NumeroLote(), loteAntes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Familias, DiscoCheio,
    ::testing::Values(
        // A fixed-width text layout (SP0529).
        Familia{"Texto", 20,
                [](DiscoCheio& t) {
                  t.Sql("UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35' WHERE CODIGOCLIENTE = 10");
                  t.Nota(1, 10, {{1, "12.34", nullptr, nullptr, "2", "7.02"}});
                  // No WHERE, so it has to follow Nota to reach the row just inserted; the other
                  // families' updates of SERVICONOTA keep the same order.
                  t.Sql("UPDATE SERVICONOTA SET ALIQISS = 5");
                  t.Sql(
                      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
                      " OPTANTESIMPLESNACIONAL) VALUES (1, 'A', 1, 1, 2)");
                }},
        // IPM: a file per note, all of them or none.
        Familia{"Ipm", 4,
                [](DiscoCheio& t) {
                  t.Sql("UPDATE MUNICIPIO SET CODIGORAIS = 8105 WHERE CODIGOMUNIC = 8105");
                  t.Sql(
                      "UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 2, SITUACAOTRIBUTARIAIPM = 0"
                      " WHERE CODIGOESCRIT = 1");
                  t.Sql("UPDATE CLIENTE SET CODIGOPESSOA = NULL");
                  // Both folders lie under FDados, so what the run puts there enters the snapshot
                  // along with the user's folder.
                  t.Configuracao("PastaEntradaIPM=" + t.FDados.filePath("entrada") +
                                 "\r\nPastaRetornoIPM=" + t.FDados.filePath("retorno"));
                  // Three notes make the failure at the last write meaningful: the files of the
                  // earlier notes must be withdrawn as well.
                  for (int n : {1, 2, 3}) {
                    t.Nota(n, 8, {{1, "20.00", nullptr, nullptr, "1", "17.01"}});
                    t.Sql(
                        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
                        " SITUACAOTRIBUTARIAIPM, SIGLAESTADOLOCALPREST, CODIGOMUNICLOCALPREST)"
                        " VALUES (1, 'A', ?, 1, 3, 'SC', 8105)",
                        {n});
                  }
                  t.Sql("UPDATE SERVICONOTA SET VALORBRUTO = 20, ALIQISS = 2.5");
                },
                nullptr, 1, 3, true},
        // DSF: the batch in the installation's folder and in the user's, together.
        Familia{"Dsf", 7,
                [](DiscoCheio& t) {
                  t.Sql("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 2 WHERE CODIGOESCRIT = 1");
                  t.Sql("UPDATE ESTAB SET INSCRMUNIC = '123.456'");
                  t.Sql(
                      "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', NUMENDERCLIENTE = 100,"
                      " CEPENDERCLIENTE = '88015-100', BAIRROENDERCLIENTE = 'CENTRO', CODIGOPESSOA = NULL"
                      " WHERE CODIGOCLIENTE = 8");
                  // A loopback address: even an attempt to send would stay on this machine. The
                  // same holds for the families below that are not sent.
                  t.Configuracao("URLAmbiente=https://127.0.0.1:9/dsf");
                  t.Nota(1, 8, {{1, "1000.00", "Honorários", nullptr, "2"}});
                  t.Sql(
                      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
                      " SITUACAOTRIBUTARIAIPM, CODIGOCNAESERVICO, SIGLAESTADOLOCALPREST, CODIGOMUNICLOCALPREST)"
                      " VALUES (1, 'A', 1, 1, 3, 6920601, 'SC', 8105)");
                  t.Sql("UPDATE SERVICONOTA SET ALIQISS = 2.5");
                },
                nullptr, 1, 1, true},
        // NotaControl: the batch and its signed copy, together.
        Familia{"NotaControl", 3,
                [](DiscoCheio& t) {
                  t.Sql("UPDATE MUNICIPIO SET CODIGOFEDERAL = 4205407 WHERE CODIGOMUNIC = 8105");
                  t.Sql("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0 WHERE CODIGOESCRIT = 1");
                  t.Sql("UPDATE ESTAB SET INSCRMUNIC = '12.345'");
                  t.Sql(
                      "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', NUMEROFONECLIENTE = '1234',"
                      " NUMENDERCLIENTE = 100, CEPENDERCLIENTE = '88015-100', BAIRROENDERCLIENTE = 'CENTRO',"
                      " CODIGOPESSOA = NULL WHERE CODIGOCLIENTE = 8");
                  t.Configuracao(
                      QStringLiteral("URLAmbiente=https://127.0.0.1:9/nc\r\n"
                                     "XmlNsEnviarLoteRpsEnvio=http://www.abrasf.org.br/nfse.xsd\r\n"
                                     "NsTiposComplexos=http://www.abrasf.org.br/nfse.xsd"));
                  t.Nota(1, 8, {{1, "1000.00", "Honorários", nullptr, "1", "17.01"}});
                  t.Sql(
                      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
                      " OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL, REGIMEESPECIALTRIBUTACAO,"
                      " CODIGOTRIBMUNICSERVICO, CODIGOCNAESERVICO)"
                      " VALUES (1, 'A', 1, 1, '1', '0', '5', '0107', '6920601')");
                  // The amounts agree with each other: 2.5 percent of 1000.00 is 25.
                  t.Sql("UPDATE SERVICONOTA SET ALIQISS = 2.5, VALORISS = 25");
                },
                nullptr, 1, 1, true},
        // A process provider (RS0399) not sent: the batch and its signed copy, together.
        Familia{"Processo", 51,
                [](DiscoCheio& t) {
                  t.Sql("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0 WHERE CODIGOESCRIT = 1");
                  t.Sql("UPDATE ESTAB SET INSCRMUNIC = '12345'");
                  t.Sql(
                      "UPDATE CLIENTE SET TIPOINSCR = 1, INSCRFEDERAL = '111.444.777-35', NUMENDERCLIENTE = 100,"
                      " DDDFONECLIENTE = '48', NUMEROFONECLIENTE = '32220000', CODIGOPESSOA = NULL"
                      " WHERE CODIGOCLIENTE = 8");
                  t.Configuracao(
                      QStringLiteral("URLEnvio=https://127.0.0.1:9/envio\r\n"
                                     "URLConsulta=https://127.0.0.1:9/consulta\r\n"
                                     "NamespaceServico=urn:nfse-remessa-teste"));
                  for (int n : {1, 2}) {
                    t.Nota(n, 8, {{1, "1000.00", "Honorários contábeis", nullptr, "1", "17.19"}});
                    t.Sql(
                        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
                        " OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 51, '0', '0')",
                        {n});
                  }
                  t.Sql("UPDATE SERVICONOTA SET ALIQISS = 2.5, VALORISS = 25, BASEISS = 1000");
                },
                nullptr, 1, 2, true},
        // Conam on the generic web-service base, not sent: the batch and its signed copy, together.
        Familia{
            "Conam", 47,
            [](DiscoCheio& t) {
              t.Sql("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0, SITUACAOTRIBUTARIAIPM = 1 WHERE CODIGOESCRIT = 1");
              t.Sql("UPDATE ESTAB SET INSCRMUNIC = '12.345'");
              t.Sql(
                  "UPDATE CLIENTE SET LOGRADCLIENTE = 'AV.', NUMENDERCLIENTE = 100, CODIGOPESSOA = NULL"
                  " WHERE CODIGOCLIENTE = 8");
              t.Configuracao(
                  QStringLiteral("URLEnvio=https://127.0.0.1:9/conam\r\nCodigoUsuario=USU-1\r\n"
                                 "CodigoContribuinte=CONTR-2\r\nSituacoesTributariasConam=1;2;4;6"));
              for (int n : {1, 2}) {
                t.Nota(n, 8, {{1, "1000.00", "Honorários", nullptr, "1", "17.19"}});
                t.Sql(
                    "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
                    " OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL, CODIGOCNAESERVICO)"
                    " VALUES (1, 'A', ?, 1, '0', '0', 6920601)",
                    {n});
              }
            },
            nullptr, 1, 2, true},
        // DBSeller, another member of that base, not sent.
        Familia{"DBSeller", 59,
                [](DiscoCheio& t) {
                  t.Sql("UPDATE CFGESCRITORIO SET ALIQUOTAISSPADRAO = 0 WHERE CODIGOESCRIT = 1");
                  t.Sql("UPDATE MUNICIPIO SET CODIGORAIS = 8105 WHERE CODIGOMUNIC = 8105");
                  t.Sql(
                      "UPDATE CLIENTE SET DDDFONECLIENTE = '48', NUMEROFONECLIENTE = '32220000', CODIGOPESSOA = NULL"
                      " WHERE CODIGOCLIENTE = 8");
                  t.Configuracao(
                      QStringLiteral("URLEnvio=https://127.0.0.1:9/envio\r\nSoapActionEnvio=urn:envio\r\n"
                                     "ElementoRespostaEnvio=RecepcionarLoteRpsResponse\r\n"
                                     "URLConsulta=https://127.0.0.1:9/consulta\r\n"
                                     "NamespaceServico=urn:dbseller-teste"));
                  for (int n : {1, 2}) {
                    t.Nota(n, 8, {{1, "1000.00", "Honorários contábeis", nullptr, "1", "17.19"}});
                    t.Sql(
                        "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
                        " OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 51, '0', '0')",
                        {n});
                  }
                  // The same base at 2 percent gives 20, on both notes at once.
                  t.Sql("UPDATE SERVICONOTA SET ALIQISS = 2, VALORISS = 20, BASEISS = 1000");
                },
                nullptr, 1, 2, true},
        // GovDigital's upload file, run by its name.
        Familia{"GovDigital", 0,
                [](DiscoCheio& t) {
                  t.Sql("UPDATE ESTAB SET INSCRMUNIC = '12.345'");
                  t.Sql("UPDATE MUNICIPIO SET CODIGORAIS = 8105 WHERE CODIGOMUNIC = 8105");
                  t.Sql(
                      "UPDATE CLIENTE SET NUMENDERCLIENTE = 100, EMAILCLIENTE = NULL, NUMEROFONECLIENTE = NULL,"
                      " DDDFONECLIENTE = NULL");
                  t.Configuracao(QStringLiteral("NamespaceServico=urn:esnfs-teste\r\nNamespaceSchema=urn:enfs-teste"));
                  // A single note whose number is both ends of the family's range, 5 to 5.
                  t.Nota(5, 8, {{1, "1000.00", "Honorários", nullptr, "1", "01.05"}});
                  t.Sql(
                      "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO,"
                      " OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL, CODIGOCNAESERVICO)"
                      " VALUES (1, 'A', 5, 1, '0', '0', 6920601)");
                },
                "TZuliDPGerarArqRPSGovDigital", 5, 5}),
    [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
