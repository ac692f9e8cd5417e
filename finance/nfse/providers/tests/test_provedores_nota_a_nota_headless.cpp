// The systems that take one invoice per call through the program's --run on
// the demo office against the loopback fake: Florianópolis writes its
// request files, Softplan and MGM issue invoices 1 and 2 as lots 10 and 11
// (MGM's query then marking them, and again when run on its own), a refusal
// exits 1; no file holds the office's password.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

// The text goes into the envelope unescaped, so a caller must pass text that is already valid
// inside an XML element; the page address used below holds no ampersand for that reason.
std::string Okk(const std::string& texto) {
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body><r><return>"
         "<item><okk>" +
         texto + "</okk></item></return></r></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
// Everything that tells one answer from another comes from n: 2 gives the serial 882 and the code
// CV2. The test later looks for 882 in the marked invoices, which shows that the second answer was
// recorded.
std::string Nfpse(int n) {
  const std::string t = std::to_string(n);
  return "<retorno><xmlNfpse><cdAutenticacao>A</cdAutenticacao><numeroSerie>88" + t +
         "</numeroSerie><codigoVerificacao>CV" + t +
         "</codigoVerificacao><dataEmissao>2024-03-05T10:00:00</dataEmissao><dataProcessamento>2024-03-05T10:01:00"
         "</dataProcessamento></xmlNfpse></retorno>";
}
const std::string kAcaoEnvio = "http://acao.mgm.teste/issqn/wservice/wsnfeenvia.php/EnvNfe";
const std::string kAcaoConsulta = "http://acao.mgm.teste/issqn/wservice/wsnfeconsulta.php/ConsultaNfe";

class NotaANotaHeadless : public zuli::provedores_teste::ProgramaProvedores<::testing::TestWithParam<int>> {
 protected:
  // Runs once for the whole suite, so the three systems share one program, one set of settings and
  // one fake. What a case leaves behind in them is there for the next one.
  static void SetUpTestSuite() {
    Abrir({{NOTA_A_NOTA_TESTE_LIB, "libZzNotaANotaTeste.so"}}, "n");
    FPrograma->configurar("SoftplanTokenClienteId", "cliente-zuli");
    FPrograma->configurar("SoftplanTokenClienteSecret", "segredo-do-cliente");
  }
  // One run covers invoices 1 to 2 and names only the first lot. With one invoice per call the
  // second takes the next number, so pLote=10 has to end in lots 10 and 11.
  static platform::test::Saida Gerar(int sistema, const QString& pasta) {
    return Rodar(sistema, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1",
                           "pNumNotaFinal=2", "pLote=10", "pPath=" + pasta, "--office", "1"});
  }
  static QString Exportar(int sistema, const char* registro) {
    return Rodar(sistema, {"--export", registro, "--where", "CODIGOESCRIT=1"}).out;
  }
  static std::string Porta() { return FFake->url("").section(':', 2, 2).section('/', 0, 0).toStdString(); }
};

TEST_P(NotaANotaHeadless, IssuesOrWritesEachInvoiceThroughTheProgram) {
  const int sistema = GetParam();
  // The fake is shared by the cases, so the replies and recorded requests of the system before are
  // dropped first; the empty request list expected of system 18 depends on it.
  FFake->Limpar();
  const auto demo = Rodar(sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.texto();
  // A folder for each system keeps the count of request files, and the search through them at the
  // end, to what this case wrote.
  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
  QDir().mkpath(pasta);
  if (sistema == 108) {
    FFake->Responder("/token", "", R"({"access_token":"tk"})");
    FFake->Responder("/envio", "", Nfpse(1));
    // Two answers for the same path, one for each of the two calls; 882 can come only from this
    // one.
    FFake->Responder("/envio", "", Nfpse(2));
  } else if (sistema == 97) {
    FFake->Responder("/envio", kAcaoEnvio, Okk("ok"));
    // The query answers with the address of a page, not with the invoice. The fake's own port has
    // to be in it, because the program then fetches that page for the number 456.
    FFake->Responder("/consulta", kAcaoConsulta, Okk("www.localhost:" + Porta() + "/nota?id=1"));
    FFake->Responder("/nota", "",
                     "<p>Número da NFS-e: <span>456</span></p>\n<p>Número do Controle: <span>ABC</span></p>\n"
                     "<p>Data de Emissão NFS-e: <span>05/03/2024</span></p>\n<p>Status da NFS-e: <span>Emitida"
                     "</span></p>\n");
  }
  const auto r = Gerar(sistema, pasta);
  EXPECT_EQ(r.rc, 0) << r.texto();
  if (sistema == 18) {
    // Sorted by name, so the file of lot 10 comes before that of lot 11 and the index 0 below is
    // the first invoice's.
    const QStringList arquivos = QDir(pasta).entryList({"Requisicao_*.xml"}, QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 2) << r.texto();
    EXPECT_TRUE(arquivos[0].startsWith("Requisicao_10_"));
    EXPECT_TRUE(r.tudo().contains(QDir(pasta).filePath(arquivos[1]))) << r.texto();
    EXPECT_TRUE(FFake->Pedidos().empty());
  } else {
    const QString protocolos = Exportar(sistema, "TZuliDCLoteRPSProtocolo");
    // The line break and the semicolons pin the match to the start of a row and to the whole
    // number: lot 100 would not pass for lot 10.
    EXPECT_TRUE(protocolos.contains("\n1;10;")) << protocolos.toStdString();
    EXPECT_TRUE(protocolos.contains("\n1;11;")) << protocolos.toStdString();
    const QString marcadas = Exportar(sistema, "TZuliDMSERVICONOTACOMPLEM");
    EXPECT_TRUE(marcadas.contains(sistema == 108 ? ";882;" : ";456;")) << marcadas.toStdString();
    // The next one refused: exit 1, its line shown, nothing more recorded.
    FFake->Limpar();
    if (sistema == 108)
      FFake->Responder("/envio", "", "<retorno><xmlNfpse><message>AEDF vencida</message></xmlNfpse></retorno>");
    else
      FFake->Responder("/envio", kAcaoEnvio, Okk("erro X"));
    // Limpar dropped the token too, so it is given again before the third invoice is sent.
    FFake->Responder("/token", "", R"({"access_token":"tk"})");
    const auto recusa =
        Rodar(sistema, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=3",
                        "pNumNotaFinal=3", "pLote=12", "pPath=" + pasta, "--office", "1"});
    EXPECT_EQ(recusa.rc, 1) << recusa.texto();
    EXPECT_TRUE(recusa.tudo().contains(sistema == 108 ? "AEDF vencida" : "erro X")) << recusa.texto();
    // The export is compared whole with the one taken before the refusal, so a row for lot 12 or a
    // change to lots 10 and 11 would both show.
    EXPECT_EQ(Exportar(sistema, "TZuliDCLoteRPSProtocolo"), protocolos);
    if (sistema == 97) {
      // The query on its own, for lot 10: its page now names another NFS-e.
      FFake->Limpar();
      FFake->Responder("/consulta", kAcaoConsulta, Okk("www.localhost:" + Porta() + "/nota?id=1"));
      FFake->Responder("/nota", "",
                       "<p>Número da NFS-e: <span>789</span></p>\n<p>Número do Controle: <span>DEF</span></p>\n"
                       "<p>Data de Emissão NFS-e: <span>06/03/2024</span></p>\n<p>Status da NFS-e: <span>Cancelada"
                       "</span></p>\n");
      const auto consulta = Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1",
                                            "pNumeroLoteRPS=10", "pPastaDestino=" + pasta, "--office", "1"});
      EXPECT_EQ(consulta.rc, 0) << consulta.texto();
      EXPECT_TRUE(Exportar(sistema, "TZuliDMSERVICONOTACOMPLEM").contains(";789;")) << consulta.texto();
    }
  }
  // Runs for each of the three systems. The iterator does not go into subfolders, so it reads the
  // files lying directly in the case's folder.
  for (QDirIterator it(pasta, QDir::Files); it.hasNext();) {
    QFile f(it.next());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("s3nha-teste")) << f.fileName().toStdString();
  }
}

// The generator makes names such as Sistema108; GoogleTest wants them unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Sistemas, NotaANotaHeadless, ::testing::Values(18, 108, 97),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param); });

}  // namespace
