#pragma once
// Office 1 in Florianópolis (system set per test), its invoices 1 to 3 of
// series "A" with their complements, and a loopback SOAP peer that answers
// by action and keeps what it was sent.
#include <gtest/gtest.h>
#include <httplib.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/soap.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <mutex>

#include "escritorio_sc.h"
#include "ZuliDPConsultarLoteRPS.h"
#include "ZuliServicosConsulta.h"
#include "loopback_peer.h"
#include "qtprint.h"
#include "test_database.h"

namespace zuli::test {

// A SOAP peer: the answer body of each action, and the requests as they came.
struct PeerSoap {
  struct Pedido {
    std::string acao, corpo;
  };
  platform::test::LoopbackPeer peer;
  std::mutex trava;
  std::vector<Pedido> pedidos;
  std::map<std::string, std::string> respostas;  // action → body inside the envelope

  PeerSoap() {
    peer.srv->Post("/ws", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> g(trava);
      std::string acao = req.get_header_value("SOAPAction");
      acao.erase(std::remove(acao.begin(), acao.end(), '"'), acao.end());
      pedidos.push_back({acao, req.body});
      const auto it = respostas.find(acao);
      const std::string corpo = it == respostas.end() ? "" : it->second;
      res.set_content("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + corpo +
                          "</soap:Body></soap:Envelope>",
                      "text/xml; charset=utf-8");
    });
    peer.iniciar();
  }
  QString url() const { return peer.url("/ws", false); }
  int chamadas(const std::string& acao) {
    std::lock_guard<std::mutex> g(trava);
    return static_cast<int>(
        std::count_if(pedidos.begin(), pedidos.end(), [&](const Pedido& p) { return p.acao == acao; }));
  }
  // The request document inside the envelope's body.
  QString corpoDe(const std::string& acao) {
    std::lock_guard<std::mutex> g(trava);
    for (const Pedido& p : pedidos)
      if (p.acao == acao) return platform::TnSoapUtils::Desenvelopar(QString::fromStdString(p.corpo), "Body");
    return QString();
  }
};

// A call object that posts the request in a SOAP 1.1 envelope and answers
// the body's content (or the configured answer element's); the action is
// the configured one, else the log name without its batch number.
class ServicoLoopback : public platform::TWsdlServico {
 public:
  explicit ServicoLoopback(const zuli::nfse::ConfigServicoWsdl& c)
      : TWsdlServico(c.url, c.descricao, c.pastaLog), FCfg(c) {}
  QString Chamar(const QString& xml) override {
    QString corpo = xml;
    corpo.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>")));
    if (!FCfg.modeloCorpo.trimmed().isEmpty()) corpo = QString(FCfg.modeloCorpo).replace("{{template}}", corpo);
    QString acao = FCfg.soapAction;
    if (acao.isEmpty()) acao = QString(FCfg.descricao).remove(QRegularExpression(QStringLiteral("_\\d+$")));
    const QString resposta = Postar(platform::EnvelopeComCorpo(corpo), acao, platform::SoapVersion::Soap11);
    return platform::TnSoapUtils::Desenvelopar(
        resposta, FCfg.elementoRetorno.isEmpty() ? QStringLiteral("Body") : FCfg.elementoRetorno);
  }
  zuli::nfse::ConfigServicoWsdl FCfg;
};

inline zuli::nfse::FabricaServicoWsdl FabricaLoopback() {
  return [](const zuli::nfse::ConfigServicoWsdl& c) { return std::make_unique<ServicoLoopback>(c); };
}

class FixedClock : public platform::Clock {
 public:
  explicit FixedClock(QDateTime m) : FMomento(std::move(m)) {}
  QDateTime now() const override { return FMomento; }
  void sleepFor(int) override {}

 private:
  QDateTime FMomento;
};

class BaseConsulta : public platform::test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    platform::test::EscritorioUmaVez({
        "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS,"
        " CODIGOESTAD) VALUES ('SC', 8105, 4205407, 'FLORIANOPOLIS', 4205407, 8105, 42)",
        "INSERT INTO TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) VALUES (1, 'RUA')",
        "INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'ESCRITORIO')",
        "INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRMUNIC,"
        " CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB, SIGLAESTADO,"
        " CODIGOMUNIC) VALUES (1, 1, 'CONTABIL ILHA LTDA', 2, '11.222.333/0001-81', '123&45', 1,"
        " 'DAS FLORES', 10, 'CENTRO', '88010-000', 'SC', 8105)",
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE) VALUES (1, 'PREFEITURA', '2')",
        "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB, CODIGOCFGNFSE)"
        " VALUES (1, 'ESCRITORIO ILHA', 1, 1, 1)",
        "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) VALUES (3, 'SEM ESTABELECIMENTO')",
    });
  }

  void SetUp() override {
    BancoTeste::SetUp();
    for (const char* t : {"SERVICONOTACOMPLEM", "LOTERPSPROTOCOLO"})
      FConexao->ExecuteDirect(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    for (int n = 1; n <= 3; ++n)
      FConexao->ExecuteDirect("INSERT INTO SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS) VALUES (1, 'A', ?)",
                              {n});
    sistema(41);
    ASSERT_TRUE(FPasta.isValid());
  }

  void sistema(int codigo) { FConexao->ExecuteDirect("UPDATE MUNICIPIO SET SISTEMANFSE = ?", {codigo}); }
  void configuracoes(const QString& texto) { FConexao->ExecuteDirect("UPDATE CFGNFSE SET CONFIGURACOES = ?", {texto}); }
  void protocolo(int lote, const QString& numero = QStringLiteral("PROT-7")) {
    FConexao->ExecuteDirect(
        "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, STATUS,"
        " SERIERPSORIGINAL, NUMERONSINICIO, NUMERONSFIM) VALUES (1, ?, ?, '2024-03-01 00:00:00', '1', 'A', 1, 3)",
        {lote, numero});
  }
  QVariant coluna(int numero, const char* nome) {
    return platform::nDMSQLDataSet().PegarValorCampo("SERVICONOTACOMPLEM", QString::fromLatin1(nome),
                                                     "CODIGOESCRIT = 1 AND SERIENS = 'A' AND NUMERONS = ?", {numero});
  }
  // Parameters of a query of batch `lote` into the test folder.
  template <class T>
  void parametros(T& q, int lote = 7) {
    q.Param("pCodigoEscrit").SetAsInteger(1);
    q.Param("pNumeroLoteRPS").SetAsInteger(lote);
    q.Param("pPastaDestino").SetAsString(pasta());
  }
  QString pasta() const { return FPasta.path(); }
  static QStringList textos(const platform::MessageNode& no) {
    QStringList r;
    for (const auto& f : no.children) r << f->text;
    return r;
  }
  // "kind:text" of each top node.
  static QStringList topo(const platform::MessageTree& arvore) {
    QStringList r;
    for (const auto& n : arvore.roots()) r << QStringLiteral("%1:%2").arg(n->kind).arg(n->text);
    return r;
  }
  QTemporaryDir FPasta;
};

}  // namespace zuli::test
