// Every system code of the NFS-e factory: the demo office put on it, a send
// killed while the service holds its answer, then the same command line
// again. Every request of the program goes to a loopback proxy of its own
// that is every service's far end (over TLS with a certificate of each host
// the test CA signs): the killed run's first request is held while the
// program is killed; on the rerun the fake answers each query of one RPS in
// its system's form, either with the NFS-e it issued or as a service that
// never had the batch. The rerun asks where the system's client can ask and
// goes on from what it hears; the batch leaves again only when the service
// never had it, and a system that cannot ask names the lot and the answer
// that would send it, never taking the command line's other answers for it.
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <iostream>

#include "programa_sem_tela.h"
#include "proxy_tls.h"
#include "servico_rps_falso.h"

#include <QMap>
#include <atomic>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Resultado = platform::test::Saida;
using namespace platform;
using platform::test::PedidoProxy;
using platform::test::RespostaProxy;

// What a request calls: its SOAP operation with the short values it carries
// beside the document (SP0032's one operation takes its code so), or else
// its method and path.
QString Chamada(const PedidoProxy& p) {
  QString op;
  try {
    TnXMLDocument envelope;
    envelope.LoadFromXML(QString::fromUtf8(p.corpo));
    const XmlNode no = PegarNodePorNome(envelope.DocumentElement(), "Body").ChildElements().value(0);
    op = no.LocalName();
    for (const XmlNode& filho : no.ChildElements())
      if (filho.ChildElements().isEmpty() && filho.Text().trimmed().size() <= 3)
        op += u'|' + filho.LocalName() + u'=' + filho.Text().trimmed();
  } catch (const std::exception&) {
  }
  if (!op.isEmpty()) return op;
  QByteArray alvo = p.alvo;
  if (const qsizetype q = alvo.indexOf('?'); q >= 0) alvo.truncate(q);
  return QString::fromLatin1(p.metodo + ' ' + alvo);
}

// The services of one program: armed, the first request of the run is held
// while the program is killed; else each query of one RPS is answered.
class ServicoFalso {
 public:
  explicit ServicoFalso(const platform::test::ProgramaSemTela& programa)
      : FPrograma(programa), FProxy([this](const PedidoProxy& p) { return atender(p); }) {}
  int porta() const { return FProxy.porta(); }
  void armar(int sistema, bool temNfse) {
    std::lock_guard g(FTrava);
    FSistema = sistema;
    FTemNfse = temNfse;
    FMatou = false;
    FArmado = true;
    FEnvio.clear();
    FPedidos = FLotes = FPerguntasRps = 0;
  }
  // Whether the armed run was killed; disarms.
  bool matou() {
    std::lock_guard g(FTrava);
    FArmado = false;
    return FMatou;
  }
  struct Contagem {
    int pedidos = 0, lotes = 0, perguntasRps = 0;
  };
  Contagem contagem() {
    std::lock_guard g(FTrava);
    return {FPedidos, FLotes, FPerguntasRps};
  }

 private:
  std::optional<RespostaProxy> atender(const PedidoProxy& p) {
    std::lock_guard g(FTrava);
    const QString chamada = Chamada(p);
    if (FArmado) {
      // Said before the kill: the test's thread reads it once the program is gone.
      FArmado = false;
      FEnvio = chamada;
      // No run under way (0) would make kill() hit the test's own group.
      if (const qint64 pid = FPrograma.pid(); pid > 0) {
        FMatou = true;
        ::kill(static_cast<pid_t>(pid), SIGKILL);
      }
      return std::nullopt;
    }
    ++FPedidos;
    const QString corpo = QString::fromUtf8(p.corpo);
    const QString pedido = platform::test::PedidoRps(corpo);
    if (!pedido.isEmpty()) {
      ++FPerguntasRps;
      const QString documento = platform::test::RespostaPorRps(platform::test::RpsDoPedido(pedido), FTemNfse);
      return RespostaProxy{200, "text/xml; charset=utf-8",
                           platform::test::EnvelopeResposta(platform::test::OperacaoSoap(corpo),
                                                            platform::test::FormaRespostaDoSistema(FSistema), documento)
                               .toUtf8()};
    }
    // SP0032's lot query (its operation 3): the notes of the lot, whose RPS
    // identification is their NFS-e number too, or a lot it lists nothing of.
    if (FSistema == 30 && chamada.contains(QStringLiteral("|Operacao=3"))) {
      QString notas = QStringLiteral("<NFSE>");
      if (FTemNfse)
        for (const char* n : {"1", "2"})
          notas +=
              QStringLiteral(
                  "<NOTA><SITCOD>1</SITCOD><COD>CR%1</COD><RPS>0000-0000-000%1</RPS><DATA>11/03/2024</DATA></NOTA>")
                  .arg(QLatin1String(n));
      notas += QStringLiteral("</NFSE>");
      return RespostaProxy{200, "text/xml; charset=utf-8",
                           ("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                            "<Nfse.ExecuteResponse><Mensagem>" +
                            notas.toHtmlEscaped() + "</Mensagem></Nfse.ExecuteResponse></s:Body></s:Envelope>")
                               .toUtf8()};
    }
    // The batch again (the killed call): received, and held as the first was.
    if (!FEnvio.isEmpty() && chamada == FEnvio) ++FLotes;
    return std::nullopt;
  }

  const platform::test::ProgramaSemTela& FPrograma;
  std::mutex FTrava;
  int FSistema = 0;
  bool FTemNfse = false, FArmado = false, FMatou = false;
  QString FEnvio;
  int FPedidos = 0, FLotes = 0, FPerguntasRps = 0;
  platform::test::ProxyTls FProxy;  // last: its threads stop before the state goes
};

// One program, its services and its demo database, for one thread of the table.
struct Bancada {
  platform::test::ProgramaSemTela programa{ZULI_EXE, LIBS_DIR, {{SISTEMAS_TESTE_LIB, "libZzSistemasTeste.so"}}};
  ServicoFalso servico{programa};

  bool preparar(std::string& erro) {
    if (!programa.valido()) {
      erro = programa.erro().toStdString();
      return false;
    }
    // The test CA, which signs the proxy's certificates, is the one trusted.
    programa.instalarCertificadoNfse();
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(servico.porta());
    for (const char* nome : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      programa.ambiente(QString::fromLatin1(nome), url);
    for (const char* nome : {"no_proxy", "NO_PROXY"}) programa.ambiente(QString::fromLatin1(nome), QString());
    const Resultado demo = rodar({"--demo"});
    erro = demo.texto();
    return demo.rc == 0;
  }
  Resultado rodar(const QStringList& args) const { return programa.rodar(QStringLiteral("envio.fdb"), args); }
  // The office's sends without an answer and its kept protocols.
  struct Contagem {
    int envios = -1, protocolos = -1;
  };
  Contagem contagem() const {
    const QString t = rodar({"--run", "TZuliDPSistemaNfseTeste", "pSistema=-2"}).out;
    const auto valor = [&t](const char* tabela) {
      const auto m = QRegularExpression(QStringLiteral("%1=(-?\\d+)").arg(QLatin1String(tabela))).match(t);
      return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    return {valor("LOTERPSENVIO"), valor("LOTERPSPROTOCOLO")};
  }
  // The NFS-e numbers RPS 1 and 2 carry.
  QStringList nfses() const {
    QStringList r;
    const QRegularExpression linha("NFSE=\\d+:(\\S*)");
    for (auto it = linha.globalMatch(rodar({"--run", "TZuliDPSistemaNfseTeste", "pSistema=-8"}).out); it.hasNext();)
      r << it.next().captured(1);
    return r;
  }
  Resultado enviar(int sistema, int lote, const QStringList& respostas) const {
    const QString pasta = programa.caminho(QStringLiteral("s%1").arg(sistema));
    QDir().mkpath(pasta);
    QStringList args{"--run",
                     "TZuliDPGerarArqRPSBase",
                     "pCodigoEscrit=1",
                     "pSerieNF=1",
                     "pNumNotaInicio=1",
                     "pNumNotaFinal=2",
                     QStringLiteral("pLote=%1").arg(lote),
                     "pPath=" + pasta,
                     "pEnviarLoteWebService=1",
                     "--office",
                     "1"};
    for (const QString& r : respostas) args << "--answer" << r;
    return rodar(args);
  }
};

struct Sistema {
  int codigo;
  int consulta;  // the kind of the factory's query column: 0 none, 1 a process, 2 an object
};

QList<Sistema> Sistemas(const Bancada& b) {
  QList<Sistema> r;
  const QRegularExpression linha("SISTEMA=(\\d+) CONSULTA=(\\d+)");
  for (auto it = linha.globalMatch(b.rodar({"--run", "TZuliDPSistemaNfseTeste", "pSistema=0"}).out); it.hasNext();) {
    const auto m = it.next();
    r << Sistema{m.captured(1).toInt(), m.captured(2).toInt()};
  }
  return r;
}

// The demo's configuration model of each system that has one ("Modelo - …
// (sistemas 29 e 34)"): it holds the service's addresses, so the system sends.
QMap<int, int> Modelos(const Bancada& b) {
  QMap<int, int> r;
  const QRegularExpression linha("MODELO=(\\d+):(\\d+)");
  for (auto it = linha.globalMatch(b.rodar({"--run", "TZuliDPSistemaNfseTeste", "pSistema=-1"}).out); it.hasNext();) {
    const auto m = it.next();
    r.insert(m.captured(2).toInt(), m.captured(1).toInt());
  }
  return r;
}

// Ginfes and GissOnline ask by RPS through their own service, and so do the
// process providers whose client has the by-RPS operation (SimplISS's 38
// as its 80, but the demo's configuration of 38 sends nothing).
bool ProcessoPerguntaPorRps(const Sistema& s) {
  static const QList<int> porRps{6, 58, 12, 15, 16, 19, 25, 29, 34, 41, 42, 62, 66, 80, 95, 96, 106};
  return porRps.contains(s.codigo);
}
// An object-model query asks too, where it knows how to name the RPS; the
// gateway's asks by the id its answer to the send gives, which a killed send
// never had.
bool PerguntaPorRps(const Sistema& s) { return (s.consulta == 2 && s.codigo != 159) || ProcessoPerguntaPorRps(s); }
// SP0032 asks its lot query by the lot's number, MGM its query of one
// invoice: forms of their own, which the fake does not answer.
bool PerguntaNaSuaForma(const Sistema& s) { return s.codigo == 30 || s.codigo == 97; }
// What the fake's answers let a system tell: the by-RPS queries it answers
// in their own form tell both ways; SP0032's lot query only the NFS-e it
// lists (a lot it lists nothing of may be one not read yet).
bool DizQueEmitiu(const Sistema& s) { return ProcessoPerguntaPorRps(s) || s.codigo == 30; }
bool DizQueNuncaTeve(const Sistema& s) { return ProcessoPerguntaPorRps(s); }
// The NFS-e numbers the fake issued RPS 1 and 2 as.
QStringList NfsesDoFalso(const Sistema& s) {
  if (s.codigo == 30) return {"0000-0000-0001", "0000-0000-0002"};
  return {"801", "802"};
}

// What a rerun made of what the fake said, as it tells the clerk.
enum class Desfecho { Emitido, NaoRecebido, Pergunta, Outro };
Desfecho DesfechoDe(const QString& texto, int lote) {
  if (texto.contains(QStringLiteral("A prefeitura já havia recebido o lote RPS nº %1 e gerado 2 NFSe").arg(lote)))
    return Desfecho::Emitido;
  if (texto.contains(QStringLiteral("A prefeitura não recebeu o lote RPS nº %1;").arg(lote)))
    return Desfecho::NaoRecebido;
  if (texto.contains(QStringLiteral("O lote RPS nº %1 não foi enviado de novo").arg(lote))) return Desfecho::Pergunta;
  return Desfecho::Outro;
}

TEST(EnvioInterrompido, OMesmoComandoDepoisDeUmEnvioMortoNuncaReenviaSemARespostaNomeada) {
  constexpr int kBancadas = 6;
  std::vector<std::unique_ptr<Bancada>> bancadas(kBancadas);
  {
    // The demos of the benches are made at once.
    std::vector<std::string> erros(kBancadas);
    std::vector<std::thread> feitas;
    for (int i = 0; i < kBancadas; ++i)
      feitas.emplace_back([&, i] {
        bancadas[i] = std::make_unique<Bancada>();
        std::string e;
        if (!bancadas[i]->preparar(e)) erros[i] = e.empty() ? "?" : e;
      });
    for (auto& f : feitas) f.join();
    for (const std::string& e : erros) ASSERT_EQ(e, "");
  }
  const QList<Sistema> sistemas = Sistemas(*bancadas.front());
  ASSERT_GT(sistemas.size(), 20);
  const QMap<int, int> modelos = Modelos(*bancadas.front());
  std::mutex trava;
  QList<int> mortos;
  QStringList desfechos;
  std::vector<std::thread> linhas;
  for (int i = 0; i < kBancadas; ++i)
    linhas.emplace_back([&, i] {
      Bancada& b = *bancadas[i];
      for (qsizetype k = i; k < sistemas.size(); k += kBancadas) {
        const Sistema s = sistemas[k];
        for (const bool temNfse : {true, false}) {
          SCOPED_TRACE(QStringLiteral("sistema %1, %2")
                           .arg(s.codigo)
                           .arg(temNfse ? "tem a NFS-e" : "nunca o teve")
                           .toStdString());
          // What the row before left recorded is no business of this one.
          b.rodar({"--run", "TZuliDPSistemaNfseTeste", "pSistema=-3"});
          // The office's own configuration, or the system's model where the demo has one.
          const Resultado sobre =
              b.rodar({"--run", "TZuliDPSistemaNfseTeste", QStringLiteral("pSistema=%1").arg(s.codigo),
                       QStringLiteral("pCfgNfse=%1").arg(modelos.value(s.codigo, 1))});
          if (sobre.rc != 0) {
            ADD_FAILURE() << sobre.texto();
            break;
          }
          const int lote = 1000 + 2 * s.codigo + (temNfse ? 0 : 1);
          const QStringList respostas{"Sim"};
          b.servico.armar(s.codigo, temNfse);
          const Resultado morto = b.enviar(s.codigo, lote, respostas);
          if (!b.servico.matou()) {
            // The demo's configuration of this system sends nothing: no send
            // was cut, and none is left recorded.
            EXPECT_EQ(b.contagem().envios, 0) << morto.texto();
            break;
          }
          if (temNfse) {
            std::lock_guard<std::mutex> g(trava);
            mortos << s.codigo;
          }
          EXPECT_EQ(morto.rc, -1) << morto.texto();
          const Bancada::Contagem depoisDaMorte = b.contagem();
          if (depoisDaMorte.envios != 1) {
            ADD_FAILURE() << "no record of the killed send\n" << morto.texto();
            break;
          }

          const Resultado de_novo = b.enviar(s.codigo, lote, respostas);
          const ServicoFalso::Contagem pedidos = b.servico.contagem();
          const QString texto = de_novo.tudo();
          const Desfecho desfecho = DesfechoDe(texto, lote);
          const Bancada::Contagem depois = b.contagem();
          const QStringList nfses = b.nfses();
          {
            std::lock_guard<std::mutex> g(trava);
            desfechos << QStringLiteral("%1%2:%3").arg(s.codigo).arg(temNfse ? "+" : "-").arg(int(desfecho));
          }
          EXPECT_EQ(depois.protocolos, depoisDaMorte.protocolos) << texto.toStdString();
          const bool semConsulta = texto.contains("não tem, nesta instalação, a consulta");
          if (s.consulta == 0) {
            // Nothing to ask: straight to the question, and nothing leaves.
            EXPECT_TRUE(semConsulta) << texto.toStdString();
            EXPECT_EQ(pedidos.pedidos, 0) << texto.toStdString();
          }
          if (PerguntaPorRps(s)) {
            EXPECT_FALSE(semConsulta) << texto.toStdString();
            EXPECT_GT(pedidos.perguntasRps, 0) << texto.toStdString();
          }
          if (PerguntaNaSuaForma(s)) {
            EXPECT_FALSE(semConsulta) << texto.toStdString();
            EXPECT_GT(pedidos.pedidos, 0) << texto.toStdString();
          }
          if (temNfse ? DizQueEmitiu(s) : DizQueNuncaTeve(s)) {
            // It goes on from what the service said, whichever it was.
            if (temNfse) {
              EXPECT_EQ(desfecho, Desfecho::Emitido) << texto.toStdString();
              EXPECT_EQ(nfses, NfsesDoFalso(s)) << texto.toStdString();
              EXPECT_EQ(depois.envios, 0) << texto.toStdString();
              EXPECT_EQ(pedidos.lotes, 0) << texto.toStdString();
            } else {
              EXPECT_EQ(desfecho, Desfecho::NaoRecebido) << texto.toStdString();
              EXPECT_EQ(nfses, QStringList({"", ""})) << texto.toStdString();
              EXPECT_EQ(pedidos.lotes, 1) << texto.toStdString();
            }
            continue;
          }
          // Could not tell: the question, which the answer meant for
          // another never answers; the lot is named, and nothing leaves.
          EXPECT_EQ(desfecho, Desfecho::Pergunta) << texto.toStdString();
          EXPECT_EQ(de_novo.rc, 1) << texto.toStdString();
          EXPECT_TRUE(texto.contains("--answer reenviar=Sim")) << texto.toStdString();
          EXPECT_EQ(depois.envios, 1) << texto.toStdString();
          EXPECT_EQ(pedidos.lotes, 0) << texto.toStdString();
          // The answer that names the question sends it again, once; what
          // the fake then says of it, the system cannot hear.
          const Resultado sim = b.enviar(s.codigo, lote, {"Sim", "reenviar=Sim"});
          EXPECT_TRUE(sim.tudo().contains(QStringLiteral("O lote RPS nº %1 é enviado de novo").arg(lote)))
              << sim.texto();
          EXPECT_EQ(b.servico.contagem().lotes, 1) << sim.texto();
          break;
        }
      }
    });
  for (auto& l : linhas) l.join();
  // The table means something: most systems send from the demo's configuration.
  QStringList lista;
  for (const int m : mortos) lista << QString::number(m);
  EXPECT_GT(mortos.size(), 10) << lista.join(' ').toStdString();
  // Those whose query the fake answers send from the demo: none of them is
  // passed over for a row before it left the invoices issued.
  for (const Sistema& s : sistemas)
    if (DizQueEmitiu(s)) EXPECT_TRUE(mortos.contains(s.codigo)) << s.codigo;
  ::testing::Test::RecordProperty("interrompidos", lista.join(' ').toStdString());
  desfechos.sort();
  ::testing::Test::RecordProperty("desfechos", desfechos.join(' ').toStdString());
  std::cout << "desfechos: " << desfechos.join(' ').toStdString() << std::endl;
}

}  // namespace
