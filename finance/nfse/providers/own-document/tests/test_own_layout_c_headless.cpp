// The own-layout providers through the program's --run on the demo office
// against the loopback fake: SP0032 and Caxias do Sul send and mark the
// invoices, Conam sends, Equiplano and GovDigital write their files; the
// paths are printed and no file holds a secret.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "programa_provedores.h"

namespace {

std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
std::string Envelope(const std::string& corpo) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
         "</soap:Body></soap:Envelope>";
}

struct Resultado {
  int rc;
  QString texto;
};

class Headless : public zuli::provedores_teste::ProgramaProvedores<::testing::TestWithParam<int>> {
 protected:
  static void SetUpTestSuite() { Abrir({{TESTE_LIB, "libZzOwnLayoutCTeste.so"}}); }
  static Resultado Rodar(int sistema, const QStringList& args) {
    const platform::test::Saida s = ProgramaProvedores::Rodar(sistema, args);
    return {s.rc, s.tudo()};
  }
  static QStringList Lote(const QString& classe, const QString& pasta) {
    return {"--run",           classe,    "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1",
            "pNumNotaFinal=2", "pLote=7", "pPath=" + pasta,  "--office",   "1"};
  }
};

// 0 stands for GovDigital, run by its own name.
TEST_P(Headless, GeneratesThroughTheProgram) {
  const int sistema = GetParam();
  FFake->Limpar();
  const std::string notas =
      "<NFSE><NOTA><SITCOD>1</SITCOD><COD>VER1</COD><RPS>0000-0000-0001</RPS><DATA>02/12/2026"
      "</DATA></NOTA><NOTA><SITCOD>1</SITCOD><COD>VER2</COD><RPS>2</RPS><DATA>02/12/2026</DATA>"
      "</NOTA></NFSE>";
  const auto mensagem = [](const std::string& m) {
    return Envelope("<Nfse.ExecuteResponse><Mensagem>" + Esc(m) + "</Mensagem></Nfse.ExecuteResponse>");
  };
  const auto retorno = [](const std::string& m) { return Envelope("<r><return>" + Esc(m) + "</return></r>"); };
  const std::string chave = "421122233300018198100000000002123456789";
  if (sistema == 30) {
    FFake->Responder("/envio", "nfseaction/ANFSE.Execute", mensagem("12345"));
    FFake->Responder("/envio", "nfseaction/ANFSE.Execute", mensagem(notas));
  } else if (sistema == 69) {
    FFake->Responder("/envio", "", retorno("<r><sit>100</sit><cLote>987</cLote></r>"));
    FFake->Responder("/consulta", "",
                     retorno("<r><NFSe><sit>100</sit><chvAcessoNFSe>" + chave + "</chvAcessoNFSe></NFSe></r>"));
  } else if (sistema == 47) {
    FFake->Responder("/envio", "NFeaction/AWS_NFE.PROCESSARPS",
                     Envelope("<R xmlns=\"NFe\"><Retorno>true</Retorno><Protocolo>P-47</Protocolo></R>"));
    // The chained query of that system, at the same address.
    FFake->Responder("/envio", "",
                     Envelope("<ConsultarLoteRpsResponse><return>" +
                              Esc("<ConsultarLoteRpsResposta><ListaNfse><CompNfse><Nfse><InfNfse><Numero>4701</Numero>"
                                  "<CodigoVerificacao>V47</CodigoVerificacao><DataEmissao>2026-12-02T10:00:00"
                                  "</DataEmissao><IdentificacaoRps><Numero>1</Numero><Serie>1</Serie><Tipo>1</Tipo>"
                                  "</IdentificacaoRps></InfNfse></Nfse></CompNfse></ListaNfse>"
                                  "</ConsultarLoteRpsResposta>") +
                              "</return></ConsultarLoteRpsResponse>"));
  }
  const Resultado demo = Rodar(sistema, {"--demo"});
  ASSERT_EQ(demo.rc, 0) << demo.texto.toStdString();
  const QString pasta = FPrograma->caminho(QStringLiteral("lote%1").arg(sistema));
  QDir().mkpath(pasta);
  const QString classe = sistema == 0 ? "TZuliDPGerarArqRPSGovDigital" : "TZuliDPGerarArqRPSBase";
  // A missing folder is refused before anything is built or sent.
  const Resultado semPasta = Rodar(sistema, Lote(classe, pasta + "/nao-existe"));
  EXPECT_NE(semPasta.rc, 0) << semPasta.texto.toStdString();
  EXPECT_TRUE(FFake->Pedidos().empty());

  const Resultado r = Rodar(sistema, Lote(classe, pasta));
  std::string vistos;
  for (const auto& p : FFake->Pedidos()) vistos += p.caminho + " [" + p.acao + "]\n";
  // The fakes of 69 and 47 issue one of the two RPS: the other is named and the run fails.
  const bool parcial = sistema == 69 || sistema == 47;
  EXPECT_EQ(r.rc, parcial ? 1 : 0) << r.texto.toStdString() << vistos;
  EXPECT_EQ(r.texto.contains("[Erro] Lote 7: 1 RPS ficaram sem NFSe:"), parcial) << r.texto.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(pasta).filePath("Lote_RPS_7.xml"))) << r.texto.toStdString();
  EXPECT_TRUE(r.texto.contains(QDir(pasta).filePath("Lote_RPS_7.xml"))) << r.texto.toStdString();
  if (sistema == 0 || sistema == 79) {
    EXPECT_TRUE(FFake->Pedidos().empty());
  } else {
    EXPECT_FALSE(FFake->Pedidos().empty()) << r.texto.toStdString();
  }
  if (sistema == 30 || sistema == 69) {
    // The query again, by itself, marks the invoices.
    const QString consulta = FPrograma->caminho(QStringLiteral("consulta%1").arg(sistema));
    QDir().mkpath(consulta);
    if (sistema == 30)
      FFake->Responder("/envio", "nfseaction/ANFSE.Execute", mensagem(notas));
    else
      FFake->Responder("/consulta", "",
                       retorno("<r><NFSe><sit>100</sit><chvAcessoNFSe>" + chave + "</chvAcessoNFSe></NFSe></r>"));
    const Resultado q = Rodar(sistema, {"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1", "pNumeroLoteRPS=7",
                                        "pPastaDestino=" + consulta, "--office", "1"});
    EXPECT_EQ(q.rc, 0) << q.texto.toStdString();
    const QString marcadas =
        Rodar(sistema, {"--export", "TZuliDMSERVICONOTACOMPLEM", "--where", "CODIGOESCRIT=1"}).texto;
    EXPECT_TRUE(marcadas.contains(sistema == 30 ? "VER2" : QString::fromStdString(chave))) << marcadas.toStdString();
  }
  for (QDirIterator it(FPrograma->caminho(""), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString nome = it.next();
    if (!nome.endsWith(".xml")) continue;
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    for (const char* segredo : {"senha-de-teste", "USUARIO-SECRETO", "CONTRIBUINTE-SECRETO"})
      EXPECT_FALSE(b.contains(segredo)) << nome.toStdString() << " " << segredo;
  }
}

INSTANTIATE_TEST_SUITE_P(Sistemas, Headless, ::testing::Values(30, 69, 47, 79, 0),
                         [](const auto& info) { return "Sistema" + std::to_string(info.param); });

}  // namespace
