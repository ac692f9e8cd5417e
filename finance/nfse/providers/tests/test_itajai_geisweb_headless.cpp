// Itajaí-SC and GeisWeb through the program's --run on the demo office: for
// system 12 the batch file named by date, office and lot, its exchange logs
// and the query marking the invoices against the loopback fake; for system 28
// the text file alone, nothing sent. Bad input refused with nothing written.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

// Turns the markup into entities, so that a whole document travels as plain text inside the return
// element. The program therefore receives a string that it has to parse a second time.
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
std::string Soap(const std::string& operacao, const std::string& doc) {
  return "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" + operacao +
         "Response><return>" + Esc(doc) + "</return></" + operacao + "Response></s:Body></s:Envelope>";
}
// RPS 1 and 2 of series 1 become notes 7001 and 7002 with the codes VER1 and VER2, which are the
// values looked for in the export at the end of the test.
std::string Nfses() {
  std::string comps;
  for (const char* n : {"1", "2"})
    comps += std::string("<CompNfse><Nfse><InfNfse><Numero>700") + n +
             "</Numero><Competencia>2026-12</Competencia><CodigoVerificacao>VER" + n +
             "</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00</DataEmissao><IdentificacaoRps><Numero>" + n +
             "</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
  return "<ConsultarLoteRpsResposta><ListaNfse>" + comps + "</ListaNfse></ConsultarLoteRpsResposta>";
}

class ItajaiGeisWebHeadless : public zuli::provedores_teste::ProgramaProvedores<> {
 protected:
  static void SetUpTestSuite() { Abrir({{PROVEDORES_TESTE_LIB, "libZzProvedoresProcessoTeste.so"}}); }
};

TEST_F(ItajaiGeisWebHeadless, ItajaiEnviaEConsulta) {
  FFake->Limpar();
  // Both queries go to the same path, so its two answers are queued in the order the program asks
  // for them: the situation first, then the batch.
  FFake->Responder("/envio", "",
                   Soap("RecepcionarLoteRps",
                        "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><Protocolo>P-77"
                        "</Protocolo></EnviarLoteRpsResposta>"));
  FFake->Responder("/consulta", "",
                   Soap("ConsultarSituacaoLoteRps",
                        "<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>"));
  FFake->Responder("/consulta", "", Soap("ConsultarLoteRps", Nfses()));
  const auto demo = Rodar(12, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.tudo().toStdString();
  const QString pasta = FPrograma->caminho("lote12");
  QDir().mkpath(pasta);
  // This folder was never created, so the run has to stop before it posts anything. The queued
  // answers are then still there for the good run below.
  const auto ausente = Rodar(12, Gerar(FPrograma->caminho("nao-existe")));
  EXPECT_NE(ausente.rc, 0);
  EXPECT_TRUE(FFake->Pedidos().empty()) << ausente.tudo().toStdString();

  // An empty range is refused in the exit code, and nothing is written.
  const auto vazia = Rodar(12, Gerar(pasta, 900, 901));
  EXPECT_NE(vazia.rc, 0) << vazia.tudo().toStdString();
  EXPECT_TRUE(QDir(pasta).isEmpty());

  const auto r = Rodar(12, Gerar(pasta));
  EXPECT_EQ(r.rc, 0) << r.tudo().toStdString();
  const QStringList xmls = QDir(pasta).entryList({"*rps.xml"}, QDir::Files);
  ASSERT_EQ(xmls.size(), 1) << r.tudo().toStdString();
  // Eight digits, then fourteen, then the lot filled with zeros to ten places, so that lot 7 ends
  // in 0000000007.
  EXPECT_TRUE(QRegularExpression("^\\d{8}\\d{14}0000000007rps\\.xml$").match(xmls[0]).hasMatch())
      << xmls[0].toStdString();
  EXPECT_TRUE(r.tudo().contains("Arquivo gerado com sucesso em " + QDir(pasta).filePath(xmls[0])));
  EXPECT_TRUE(r.tudo().contains(QDir(pasta).filePath("Envio_Lote_7_response.xml"))) << r.tudo().toStdString();
  // One send and two queries, counted since Limpar; the refused runs before must not have added to
  // them.
  EXPECT_EQ(FFake->Pedidos().size(), 3u) << r.tudo().toStdString();

  // The query gets a folder of its own, so the file found in it comes from this run and not from
  // the send above.
  const QString consulta = FPrograma->caminho("consulta12");
  QDir().mkpath(consulta);
  FFake->Limpar();
  FFake->Responder("/consulta", "",
                   Soap("ConsultarSituacaoLoteRps",
                        "<ConsultarSituacaoLoteRpsResposta><Situacao>4</Situacao></ConsultarSituacaoLoteRpsResposta>"));
  FFake->Responder("/consulta", "", Soap("ConsultarLoteRps", Nfses()));
  const auto q = Rodar(12, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7",
                            "pPastaDestino=" + consulta, "--office", "1"});
  EXPECT_EQ(q.rc, 0) << q.tudo().toStdString();
  EXPECT_TRUE(QFile::exists(QDir(consulta).filePath("NFSe_geradas_Lote_7.xml"))) << q.tudo().toStdString();
  // The rows are read back through the program's own export, so the check needs no access to the
  // database from here.
  const QString marcadas = Rodar(12, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).tudo();
  for (const char* esperado : {"7001", "7002", "VER2"}) EXPECT_TRUE(marcadas.contains(esperado)) << esperado;
}

TEST_F(ItajaiGeisWebHeadless, GeisWebEscreveOArquivo) {
  FFake->Limpar();
  const auto demo = Rodar(28, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.tudo().toStdString();
  const QString pasta = FPrograma->caminho("lote28");
  QDir().mkpath(pasta);
  // The first number is above the last one, so the range is refused before a file is made.
  const auto invertida = Rodar(28, Gerar(pasta, 3, 2));
  EXPECT_NE(invertida.rc, 0);
  EXPECT_TRUE(QDir(pasta).isEmpty());
  const auto r = Rodar(28, Gerar(pasta));
  EXPECT_EQ(r.rc, 0) << r.tudo().toStdString();
  QFile f(QDir(pasta).filePath("Lote_RPS_7.txt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << r.tudo().toStdString();
  // Two lines that each end in a newline split into three pieces, the last being what follows the
  // final newline. That is why the loop below stops at two.
  const QList<QByteArray> linhas = f.readAll().split('\n');
  ASSERT_EQ(linhas.size(), 3);
  // The size counts bytes, not characters. The file is opened without text mode, so a carriage
  // return would count among the 749.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(linhas[i].size(), 749) << linhas[i].constData();
  EXPECT_TRUE(r.tudo().contains("Arquivo gerado com sucesso em " + f.fileName())) << r.tudo().toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());
}

}  // namespace
