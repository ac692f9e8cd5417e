// The providers' generators and transmitters as the batch adapter runs them:
// an office of the test database whose NFS-e configuration points at the
// loopback fake, three invoices, and what each kind of answer leaves behind.
#include <platform/clock.h>
#include <platform/settings.h>

#include "ZuliDPGerarArqRpsObj.h"
#include "ZuliNFSeFactory.h"
#include "consulta_espia.h"
#include "nfse_fake.h"
#include "rps_servico_fixture.h"

using namespace platform;
namespace nfse = zuli::nfse;

namespace {

using zuli::test::ConsultaEspia;
using zuli::test::Consultas;

using zuli::test::Relogio;

std::string Esc(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped().toStdString(); }
std::string Envelope(const std::string& corpo) {
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>" + corpo +
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}
std::string EmReturn(const std::string& d) { return Envelope("<r><return>" + Esc(d) + "</return></r>"); }
std::string EmOutputxml(const std::string& d) { return Envelope("<r><Outputxml>" + Esc(d) + "</Outputxml></r>"); }
std::string NoCorpo(const std::string& d) { return Envelope(d); }

class EnvioProvedores : public zuli::test::BaseRpsServico {
 protected:
  void SetUp() override {
    BaseRps::SetUp();
    Consultas::lotes.clear();
    FFake->Limpar();
    TnUtilNFSE::EsquecerCertificado();
    FConexao->ExecuteDirect(
        "UPDATE CFGESCRITORIO SET USALEITRANSPARENCIA = '0', USAALIQUOTAPADRAOTRANSP = '0' WHERE CODIGOESCRIT = 1");
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    const QString chaves =
        QStringList{"UrlEnvio=" + FFake->url("/envio"), "Url=" + FFake->url("/servico")}.join("\r\n");
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Teste', '1', ?)",
        {chaves});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
    for (int n : {1, 2, 3}) {
      nota("A", n, 7, {{1, "1000.00", nullptr, nullptr, "1", "17.19"}});
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, OPTANTESIMPLESNACIONAL,"
          " INCENTIVADORCULTURAL) VALUES (1, 'A', ?, 51, '0', '0')",
          {n});
    }
  }
  // The adapter as the factory makes it for the system, over invoices 1 to 3 in batch 7.
  QString Rodar(int sistema) {
    SistemaNfse(sistema);
    const auto p = Gerador(sistema, 1, 3);
    auto* g = dynamic_cast<TZuliDPGerarArqRpsObj*>(p.get());
    EXPECT_NE(g, nullptr);
    if (!g) return {};
    g->Contexto().FSistemaNFSe = static_cast<TnSistemaNFSe>(sistema);
    return ExecutarEmLinhas(*g);
  }

  const ClassRegistrar consulta{
      {.name = "TZuliDPConsultarLoteRPSBase", .kind = "DP", .create = fabrica<ConsultaEspia>}};
  Relogio relogio;
  ClockGuard guarda{relogio};
};

TEST_F(EnvioProvedores, AceitoRecusadoEIlegivelPeloAdaptador) {
  const std::string aceito =
      "<EnviarLoteRpsResposta><NumeroLote>7</NumeroLote><Protocolo>P-77</Protocolo></EnviarLoteRpsResposta>";
  const std::string recusado =
      "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado"
      "</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E20</Codigo><Mensagem>CNPJ invalido</Mensagem>"
      "</MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
  struct Caso {
    int sistema;
    const char* caminho;
    std::string acao;
    std::string (*embrulhar)(const std::string&);
  };
  const Caso casos[] = {
      {137, "/envio", "http://nfse.manaus.am.gov.br/action/ARECEPCIONARLOTERPS.Execute", EmOutputxml},
      {153, "/envio", "http://www.tinus.com.br/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps", NoCorpo},
      {136, "/envio", "", EmReturn},
      {35, "/servico", "", EmReturn},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sistema);
    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    Consultas::lotes.clear();
    relogio.pausas.clear();
    FFake->Limpar();
    FFake->Responder(c.caminho, c.acao, c.embrulhar(aceito));
    QString texto = Rodar(c.sistema);
    EXPECT_EQ(FFake->Pedidos().size(), 1u) << texto.toStdString();
    EXPECT_EQ(Protocolos(), 1) << texto.toStdString();
    EXPECT_EQ(Consultas::lotes, QList<qint64>{7});
    EXPECT_TRUE(relogio.pausas.contains(1000));
    EXPECT_TRUE(QFile::exists(FPasta.filePath("Enviar_lote_7_request.xml")));

    FConexao->ExecuteDirect("DELETE FROM LOTERPSPROTOCOLO");
    Consultas::lotes.clear();
    FFake->Limpar();
    FFake->Responder(c.caminho, c.acao, c.embrulhar(recusado));
    texto = Rodar(c.sistema);
    EXPECT_TRUE(texto.contains("E10 - RPS ja informado") && texto.contains("E20 - CNPJ invalido"))
        << texto.toStdString();
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_TRUE(Consultas::lotes.isEmpty());

    FFake->Limpar();
    FFake->Responder(c.caminho, c.acao, "\x01 nada disso <<");
    texto = Rodar(c.sistema);
    EXPECT_TRUE(texto.contains(FPasta.filePath("Enviar_lote_7_response.xml"))) << texto.toStdString();
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_TRUE(Consultas::lotes.isEmpty());
  }
}

// The 2.0x providers through the adapter: one request per RPS where the
// operation is GerarNfse, the whole range otherwise; the NFS-e issued at once
// mark the invoices; a refusal, a fault and garbage mark nothing.
TEST_F(EnvioProvedores, Familia20xPeloAdaptador) {
  FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NATUREZAOPERACAO = 1, REGIMEESPECIALTRIBUTACAO = 6");
  const QString chaves = QStringList{"UrlEnvio=" + FFake->url("/envio"), "Url=" + FFake->url("/servico"),
                                     "CPF=98765432100", "CodigoPrefeitura=77"}
                             .join("\r\n");
  FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?", {chaves});
  const auto compNfse = [](int numero) {
    const std::string rps = std::to_string(numero - 500);
    return "<CompNfse><Nfse><InfNfse><Numero>" + std::to_string(numero) +
           "</Numero><CodigoVerificacao>CV</CodigoVerificacao><DataEmissao>2024-03-06</DataEmissao><IdentificacaoRps>"
           "<Numero>" +
           rps + "</Numero><Serie>A</Serie></IdentificacaoRps></InfNfse></Nfse></CompNfse>";
  };
  const auto gerada = [](const std::string& raiz, const std::string& lista) {
    return "<" + raiz + "><ListaNfse>" + lista + "</ListaNfse></" + raiz + ">";
  };
  const auto outputXML = [](const std::string& d) { return Envelope("<r><outputXML>" + Esc(d) + "</outputXML></r>"); };
  struct Caso {
    int sistema;
    const char* caminho;
    std::string acao;
    std::string (*embrulhar)(const std::string&);
    int pedidos;
  };
  const Caso casos[] = {
      {152, "/servico", "urn:index.GerarNfseEnvio#GerarNfseEnvio", EmReturn, 3},
      {122, "/envio", "http://nfse.abrasf.org.br/GerarNfse", NoCorpo, 3},
      {148, "/envio", "http://www.sistema.com.br/Sistema.Ws.Nfse/INfseService/GerarNfse", NoCorpo, 3},
      {36, "/servico", "http://www.abrasf.org.br/nfse/Infse/RecepcionarLoteRpsSincrono", +outputXML, 1},
  };
  const auto nfses = [this] {
    return nDMSQLDataSet().PegarQtdRegistro("SERVICONOTACOMPLEM", "CODIGOESCRIT", "NFSENUMERO IS NOT NULL");
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.sistema);
    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL, NFSECODIGOVERIF = NULL");
    FFake->Limpar();
    if (c.pedidos == 1) {
      FFake->Responder(c.caminho, c.acao,
                       c.embrulhar(gerada("EnviarLoteRpsSincronoResposta", compNfse(501) + compNfse(502))));
    } else {
      for (int n : {501, 502})
        FFake->Responder(c.caminho, c.acao, c.embrulhar(gerada("GerarNfseResposta", compNfse(n))));
      FFake->Responder(c.caminho, c.acao, c.embrulhar("<GerarNfseResposta/>"));
    }
    const QString texto = Rodar(c.sistema);
    EXPECT_EQ(FFake->Pedidos().size(), static_cast<size_t>(c.pedidos)) << texto.toStdString();
    EXPECT_EQ(nfses(), 2) << texto.toStdString();
    if (c.pedidos == 1) {
      EXPECT_TRUE(texto.contains("O sistema da prefeitura gerou 2 Nfs-e a partir do lote RPS enviado"))
          << texto.toStdString();
    }
    EXPECT_EQ(Protocolos(), 0);
    EXPECT_TRUE(Consultas::lotes.isEmpty());

    FConexao->ExecuteDirect("UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = NULL, NFSECODIGOVERIF = NULL");
    const std::string falha = Envelope(
        "<SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Fora</faultstring></SOAP-ENV:Fault>");
    for (const std::string& corpo : {c.embrulhar("<GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno>"
                                                 "<Codigo>E10</Codigo><Mensagem>Recusado</Mensagem>"
                                                 "</MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>"),
                                     falha, std::string("\x01 lixo <<")}) {
      FFake->Limpar();
      FFake->Responder(c.caminho, c.acao, corpo, corpo == falha ? 500 : 200);
      const QString t = Rodar(c.sistema);
      EXPECT_EQ(nfses(), 0) << t.toStdString();
      if (corpo != falha) EXPECT_TRUE(t.contains("E10 - Recusado") || t.contains("Enviar_lote_7")) << t.toStdString();
    }
  }
}

}  // namespace
