// The providers' cancellers as the invoice cancellation reaches them: the
// factory wraps each in the cancellation adapter for an office of the test
// database whose NFS-e configuration points at the loopback fake.
#include <platform/db.h>
#include <platform/settings.h>

#include <QFile>
#include <QTemporaryDir>

#include "ZuliCancelarNfseAbrasfGenerico.h"
#include "ZuliNFSeFactory.h"
#include "nfse_fake.h"
#include "test_database.h"

using namespace platform;
using namespace zuli::nfse;

namespace {

std::string Envelope(const std::string& corpo) {
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>" + corpo +
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
std::string EmReturn(const std::string& d) { return Envelope("<r><return>" + Esc(d) + "</return></r>"); }
std::string EmOutput(const std::string& d) { return Envelope("<r><Outputxml>" + Esc(d) + "</Outputxml></r>"); }
std::string EmOutputXML(const std::string& d) { return Envelope("<r><outputXML>" + Esc(d) + "</outputXML></r>"); }
std::string NoCorpo(const std::string& d) { return Envelope(d); }

const std::string kRecusado =
    "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Nota ja cancelada"
    "</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>";

// A system's cancellation: where it goes, under which action, how its answer
// comes wrapped and what it says when it cancels.
struct Caso {
  int sistema;
  const char* caminho;
  std::string acao;
  std::string (*embrulhar)(const std::string&);
  std::string confirmado;
};

class CancelamentoProvedores : public platform::test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = platform::test::AbrirBancoTeste(true);
    nfse_teste::UsarCertificados();
    FFake = new platform::test::FakeNfse;
    if (nDMSQLDataSet().PegarTemRegistro("ESCRITORIO", "CODIGOESCRIT", "CODIGOESCRIT = 1")) return;
    for (const char* sql : {
             "INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'ESCRITORIO')",
             "INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRMUNIC)"
             " VALUES (1, 1, 'CONTABIL LTDA', 2, '11.222.333/0001-81', '12345')",
             "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB)"
             " VALUES (1, 'ESCRITORIO', 1, 1)",
         })
      con.ExecuteDirect(QString::fromUtf8(sql));
  }
  static void TearDownTestSuite() {
    delete FFake;
    FFake = nullptr;
  }
  void SetUp() override {
    BancoTeste::SetUp();
    FFake->Limpar();
    TnUtilNFSE::EsquecerCertificado();
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    const QString chaves =
        QStringList{"UrlCancelarNfse=" + FFake->url("/cancelar"), "UrlCancelamento=" + FFake->url("/cancelamento"),
                    "Url=" + FFake->url("/servico")}
            .join("\r\n");
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Teste', '1', ?)",
        {chaves});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
  }
  static TNFSeGerada Nota() {
    TNFSeGerada n;
    n.codigoEscrit = "1";
    n.numeroRps = "5";
    n.serieRps = "A";
    n.numeroNfse = "123";
    n.cnpjPrestador = "11222333000181";
    n.inscricaoMunicipal = "12&3";
    n.codigoMunicipio = "1302603";
    return n;
  }
  // Each system cancels when its service confirms and reports the service's
  // refusal otherwise, one request each, its log written (and, where the
  // system keeps one, the answer's file).
  void CancelaCadaUm(const std::vector<Caso>& casos, bool guardaResposta) {
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.sistema);
      for (bool aceito : {true, false}) {
        FFake->Limpar();
        FFake->Responder(c.caminho, c.acao, c.embrulhar(aceito ? c.confirmado : kRecusado));
        TnCanceladorPtr cancelador = TnNfseFactory::PegarClasseCancelarNfse(c.sistema, 1, FLogs.path(), nullptr);
        ASSERT_TRUE(cancelador);
        const TRetornoWS r = cancelador->Cancelar(Nota());
        EXPECT_EQ(r.sucesso, aceito);
        EXPECT_EQ(r.dataCancelamento.isValid(), aceito);
        EXPECT_EQ(r.mensagem, aceito ? "" : "E79 - Nota ja cancelada");
        ASSERT_EQ(FFake->Pedidos().size(), 1u);
        EXPECT_TRUE(QFile::exists(FLogs.filePath("Cancelar_nfse_123_request.xml")));
        if (guardaResposta) EXPECT_TRUE(QFile::exists(r.arquivo)) << r.arquivo.toStdString();
      }
    }
  }
  static inline platform::test::FakeNfse* FFake = nullptr;
  QTemporaryDir FLogs;
};

TEST_F(CancelamentoProvedores, CadaSistemaCancelaPeloAdaptador) {
  const std::string confirmado =
      "<CancelarNfseResposta><Cancelamento><Confirmacao><DataHora>2024-03-07T10:00:00</DataHora></Confirmacao>"
      "</Cancelamento></CancelarNfseResposta>";
  CancelaCadaUm(
      {
          {136, "/cancelamento", "", EmReturn, "<CancelarNfseResposta><Sucesso>true</Sucesso></CancelarNfseResposta>"},
          {137, "/cancelar", "", EmOutput, confirmado},
          {35, "/servico", "", EmReturn, confirmado},
          {153, "/cancelar", "http://www.tinus.com.br/WSNFSE.CancelarNfse.CancelarNfse", NoCorpo, confirmado},
      },
      true);
}

TEST_F(CancelamentoProvedores, Familia20xCancelaPeloAdaptador) {
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = CONFIGURACOES || ?", {QString("\r\nCPF=98765432100")});
  const std::string numero = "<CancelarNfseResposta><Numero>123</Numero></CancelarNfseResposta>";
  const std::string confirmado =
      "<CancelarNfseResposta><Confirmacao><DataHora>2024-03-07T10:00:00</DataHora>"
      "</Confirmacao></CancelarNfseResposta>";
  CancelaCadaUm(
      {
          {76, "/servico", "http://www.abase.com.br/nfse/NFSeWS/CancelaNfse", NoCorpo, numero},
          {152, "/servico", "urn:index.CancelarNfseEnvio#CancelarNfseEnvio", EmReturn, confirmado},
          {36, "/servico", "http://www.abrasf.org.br/nfse/Infse/CancelarNfse", EmOutputXML, numero},
          {148, "/cancelamento", "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/CancelarNfse", NoCorpo,
           confirmado},
          {11, "/servico", "https://nfse.joinville.sc.gov.br/CancelarNfseEnvio", NoCorpo, confirmado},
      },
      false);
}

}  // namespace
