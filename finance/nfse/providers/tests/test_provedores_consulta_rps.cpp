// A send of lot 10 left without an answer, then "Gerar RPS NFSe" again, on
// every process provider whose client asks its service for one RPS: each
// RPS is asked through the system's own call object, and the batch leaves
// again only when the service never had it. The loopback service answers
// in each system's form (servico_rps_falso.h), as the kill table's does;
// DSF's ReqConsultaNFSeRPS in its own RetornoConsultaNFSeRPS, here.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/xml.h>

#include <QRegularExpression>
#include <mutex>

#include "ZuliEnvioEmCurso.h"
#include "loopback_peer.h"
#include "nfse_pki.h"
#include "rps_fixture.h"
#include "rps_frente_fixture.h"
#include "servico_rps_falso.h"

using namespace platform;

namespace {

// DSF's answer about RPS `n`: its NFS-e 80n, or its error that there is none.
QString RespostaDsf(const QString& n, bool temNfse) {
  return "<ns1:RetornoConsultaNFSeRPS xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\" "
         "xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\"><Cabecalho><CodCidade>4205407</CodCidade>"
         "<CPFCNPJRemetente>11222333000181</CPFCNPJRemetente><transacao>true</transacao><Versao>1</Versao>"
         "</Cabecalho>" +
         QString(temNfse ? "<NotasConsultadas><Nota><NumeroNota>80" + n +
                               "</NumeroNota><DataProcessamento>2024-03-11T09:00:00</DataProcessamento>"
                               "<CodigoVerificacao>CR" +
                               n + "</CodigoVerificacao><NumeroRPS>" + n + "</NumeroRPS></Nota></NotasConsultadas>"
                         : "<Erros><Erro><Codigo>1</Codigo><Descricao>RPS nao encontrado</Descricao></Erro></Erros>") +
         "</ns1:RetornoConsultaNFSeRPS>";
}

struct Servico {
  platform::test::LoopbackPeer peer;
  std::mutex m;
  bool temNfse = false;
  platform::test::FormaRespostaRps forma;
  bool dsf = false;
  QStringList operacoes;  // "rps N" for a by-RPS query, the body's operation for anything else
  QStringList pedidos;    // the by-RPS documents
  Servico() {
    peer.srv->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard l(m);
      const QString corpo = QString::fromStdString(req.body);
      const QString op = platform::test::OperacaoSoap(corpo);
      const QString pedido = dsf ? platform::test::DocumentoNoPedido(corpo, QStringLiteral("ReqConsultaNFSeRPS"))
                                 : platform::test::PedidoRps(corpo);
      QString retorno;
      if (pedido.isEmpty()) {
        operacoes << (op.isEmpty() ? QStringLiteral("?") : op);
        retorno = "<Resposta/>";
      } else {
        pedidos << pedido;
        if (dsf) {
          static const QRegularExpression numero(QStringLiteral("<NumeroRPS>(\\d+)</NumeroRPS>"));
          const QString n = numero.match(pedido).captured(1);
          operacoes << "rps " + n;
          retorno = RespostaDsf(n, temNfse);
        } else {
          const platform::test::RpsPedido rps = platform::test::RpsDoPedido(pedido);
          operacoes << "rps " + rps.numero;
          retorno = platform::test::RespostaPorRps(rps, temNfse);
        }
      }
      res.set_content(platform::test::EnvelopeResposta(op, forma, retorno).toStdString(), "text/xml; charset=utf-8");
    });
    peer.iniciar();
  }
};

struct Caso {
  const char* nome;
  int sistema;
  const char* esquema;  // the published schema of its by-RPS request; null: none here
  bool dsf = false;     // asks and is answered in DSF's own form
  // How the request names the RPS's series.
  const char* serie = "<Serie>A</Serie>";
  // The office's municipal registration where the system's schema wants more digits.
  const char* inscricao = nullptr;
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

const Caso kCasos[] = {
    {"SC0126", 12, nullptr},
    {"RN0089", 15, "ABRASF/nfse.xsd"},
    {"PR0119", 16, "ABRASF/nfse.xsd"},
    {"PR0209", 19, "ABRASF/nfse_v2_01.xsd"},
    {"Digifred", 25, "ABRASF/nfse_v2_02.xsd"},
    {"Pronim29", 29, nullptr},
    {"Pronim34", 34, nullptr},
    {"PB0096", 41, "ABRASF/nfse_v2_02.xsd"},
    {"MG0420", 42, nullptr},
    {"MG0066", 62, nullptr},
    {"RS0326", 66, nullptr},
    {"PronimVersao2_95", 95, nullptr},
    {"PronimVersao2_96", 96, nullptr},
    {"AracajuSE", 106, nullptr},
    {"SimplISS", 80, nullptr},
    {"NotaControl", 3, nullptr},
    // DSF's query has no RPS series: the batch's SeriePrestacao.
    {"DSF", 7, "DSF/ReqConsultaNFSeRPS.xsd", true, "<SeriePrestacao>99</SeriePrestacao>", "123.456"},
};

class ConsultaPorRps : public zuli::test::BaseRps, public ::testing::WithParamInterface<Caso> {
 protected:
  static void SetUpTestSuite() {
    BaseRps::SetUpTestSuite();
    nfse_teste::UsarCertificadoDoEscritorio();
  }
  zuli::test::Relogio relogio;
  ClockGuard guarda{relogio};

  void Preparar(int sistema, Servico& servico) {
    TnUtilNFSE::EsquecerCertificado();
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = NULL");
    FConexao->ExecuteDirect("DELETE FROM CFGNFSE");
    FConexao->ExecuteDirect("DELETE FROM LOTERPSENVIO");
    FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ? WHERE CODIGOMUNIC = 8105", {sistema});
    // Natal's namespace is the address up to its "/axis2".
    const QString url = servico.peer.url("/nfse/axis2/servico", false);
    FConexao->ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) VALUES (1, 'Teste', '2', ?)",
        {QStringList{"URLEnvio=" + url, "URLConsulta=" + url, "URLAmbiente=" + url,
                     "NamespaceSchema=http://nfse.itajai.sc.gov.br/schema",
                     // NotaControl's documents in the ABRASF 1.00 namespaces.
                     "XmlNsEnviarLoteRpsEnvio=http://www.abrasf.org.br/servico_enviar_lote_rps_envio.xsd",
                     "XmlNsConsultarNfseRpsEnvio=http://www.abrasf.org.br/servico_consultar_nfse_rps_envio.xsd",
                     "NsTiposComplexos=http://www.abrasf.org.br/tipos_complexos.xsd"}
             .join("\r\n")});
    FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOCFGNFSE = 1 WHERE CODIGOESCRIT = 1");
    // Pronim's 2.03 batch takes the taker's telephone.
    FConexao->ExecuteDirect("UPDATE CLIENTE SET DDDFONECLIENTE = '48', NUMEROFONECLIENTE = '32220000'");
    for (int n = 1; n <= 2; ++n) {
      nota("A", n, 7, {{1, "100.00", nullptr, nullptr, "1", "0101"}});
      FConexao->ExecuteDirect(
          "INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NATUREZAOPERACAO, "
          "OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL, CODIGOTRIBMUNICSERVICO) VALUES (1, 'A', ?, 1, '0', '0', "
          "'0101')",
          {n});
    }
    zuli::rps::RegistrarEnvio({1, 10, QStringLiteral("A"), 1, 2, {}});
  }
  QString Rodar() { return zuli::test::GerarPelaFrente(FPasta.path(), 1, 2, 10, QStringLiteral("A")); }
  static QStringList Marcadas() {
    auto q = Nutildb::ExecutarSQL("SELECT NFSENUMERO FROM SERVICONOTACOMPLEM ORDER BY NUMERONS");
    QStringList r;
    for (q->first(); !q->eof(); q->next()) r << q->field(0).asString().trimmed();
    return r;
  }
};

TEST_P(ConsultaPorRps, OServicoEhPerguntadoRpsARpsEOLoteSoSaiDeNovoQuandoEleNuncaOTeve) {
  const Caso& c = GetParam();
  for (const bool temNfse : {true, false}) {
    SCOPED_TRACE(temNfse);
    SetUp();
    Servico servico;
    servico.temNfse = temNfse;
    servico.forma = platform::test::FormaRespostaDoSistema(c.sistema);
    servico.dsf = c.dsf;
    Preparar(c.sistema, servico);
    if (c.inscricao) FConexao->ExecuteDirect("UPDATE ESTAB SET INSCRMUNIC = ?", {QString::fromLatin1(c.inscricao)});
    const QString texto = Rodar();
    EXPECT_FALSE(texto.contains("não tem, nesta instalação")) << texto.toStdString();
    ASSERT_GE(servico.operacoes.size(), 2) << texto.toStdString();
    EXPECT_EQ(servico.operacoes.mid(0, 2), QStringList({"rps 1", "rps 2"})) << texto.toStdString();
    for (const QString& pedido : servico.pedidos) {
      EXPECT_TRUE(pedido.contains(c.serie)) << pedido.toStdString();
      EXPECT_TRUE(pedido.contains("11222333000181")) << pedido.toStdString();
      if (c.esquema)
        EXPECT_EQ(ValidarXmlSchema(pedido, QStringLiteral(ZULI_XSD_DIR "/") + c.esquema).join('\n').toStdString(), "")
            << pedido.toStdString();
    }
    if (temNfse) {
      // Issued: nothing leaves again, the invoices carry the NFS-e the service had.
      EXPECT_EQ(servico.operacoes.size(), 2) << servico.operacoes.join(' ').toStdString();
      EXPECT_EQ(Marcadas(), QStringList({"801", "802"})) << texto.toStdString();
      EXPECT_TRUE(texto.contains("A prefeitura já havia recebido o lote RPS nº 10 e gerado 2 NFSe"))
          << texto.toStdString();
      EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("LOTERPSENVIO", "NUMEROLOTERPS", "CODIGOESCRIT = 1"), 0);
    } else {
      // Never had: the same lot goes on to be sent again, without a question.
      EXPECT_TRUE(
          texto.contains("A prefeitura não recebeu o lote RPS nº 10; ele é enviado de novo com o mesmo número."))
          << texto.toStdString();
      EXPECT_EQ(Marcadas(), QStringList({"", ""})) << texto.toStdString();
      EXPECT_FALSE(texto.contains("Enviar o lote de novo mesmo assim?")) << texto.toStdString();
      ASSERT_GT(servico.operacoes.size(), 2) << texto.toStdString();
      EXPECT_FALSE(servico.operacoes[2].startsWith("rps")) << servico.operacoes.join(' ').toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Provedores, ConsultaPorRps, ::testing::ValuesIn(kCasos),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace
