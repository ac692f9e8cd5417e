// Every system code of the NFS-e factory: the demo office put on it and its
// batch generated only, through the program's --run. One rule of exit status
// for all: 0 when a batch was written, 1 with the reason when nothing was.
// A generate-only run sends nothing: every request of the program goes
// through a loopback proxy that counts the connections it is asked for.
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <platform/xml.h>
#include <gtest/gtest.h>

#include "contador_conexoes.h"
#include "nfse_pki.h"
#include "programa_sem_tela.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {

using platform::test::ContadorDeConexoes;

using Resultado = platform::test::Saida;

class Sistemas : public ::testing::Test {
 protected:
  // Runs in parallel, each on a database of its own.
  static constexpr int kBancos = 4;

  static void SetUpTestSuite() {
    FPrograma =
        new platform::test::ProgramaSemTela(ZULI_EXE, LIBS_DIR, {{SISTEMAS_TESTE_LIB, "libZzSistemasTeste.so"}});
    ASSERT_TRUE(FPrograma->valido()) << FPrograma->erro().toStdString();
    FPrograma->instalarCertificadoNfse();
    // Where the systems that keep their exchanges in the data folder (DSF) write them.
    FPrograma->configurar(QStringLiteral("NfsePastaDados"), PastaDados());
    FContador = new ContadorDeConexoes;
    ASSERT_GT(FContador->porta(), 0);
    const QString proxy = QStringLiteral("http://127.0.0.1:%1").arg(FContador->porta());
    for (const char* nome : {"http_proxy", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
      FPrograma->ambiente(QString::fromLatin1(nome), proxy);
    for (const char* nome : {"no_proxy", "NO_PROXY"}) FPrograma->ambiente(QString::fromLatin1(nome), QString());
    const Resultado demo = rodar(0, {"--demo"});
    ASSERT_EQ(demo.rc, 0) << demo.texto();
    for (int b = 1; b < kBancos; ++b)
      ASSERT_TRUE(QFile::copy(FPrograma->caminho(Banco(0)), FPrograma->caminho(Banco(b))));
  }
  static void TearDownTestSuite() {
    delete FPrograma;
    delete FContador;
  }
  static QString PastaDados() { return FPrograma->caminho(QStringLiteral("dados")); }
  static QString Banco(int b) { return QStringLiteral("sistemas%1.fdb").arg(b); }
  static Resultado rodar(int banco, const QStringList& args) { return FPrograma->rodar(Banco(banco), args); }
  static QList<int> Codigos() {
    QList<int> r;
    const QRegularExpression linha("SISTEMA=(\\d+)");
    for (auto it = linha.globalMatch(rodar(0, {"--run", "TZuliDPSistemaNfseTeste", "pSistema=0"}).out); it.hasNext();)
      r << it.next().captured(1).toInt();
    return r;
  }
  // {configuration, system} of each of the demo's configuration models.
  static QList<QPair<int, int>> Modelos() {
    QList<QPair<int, int>> r;
    const QRegularExpression linha("MODELO=(\\d+):(\\d+)");
    for (auto it = linha.globalMatch(rodar(0, {"--run", "TZuliDPSistemaNfseTeste", "pSistema=-1"}).out);
         it.hasNext();) {
      const auto m = it.next();
      r << QPair{m.captured(1).toInt(), m.captured(2).toInt()};
    }
    return r;
  }
  struct Geracao {
    Resultado r;
    QString pasta;
    int arquivos = 0;
  };
  static Geracao Gerar(int banco, int sistema, int inicio, int fim, int lote, int cfg = 1, bool enviar = false,
                       const QString& serie = QStringLiteral("1")) {
    Geracao g;
    const Resultado s = rodar(banco, {"--run", "TZuliDPSistemaNfseTeste", QStringLiteral("pSistema=%1").arg(sistema),
                                      QStringLiteral("pCfgNfse=%1").arg(cfg)});
    EXPECT_EQ(s.rc, 0) << s.texto();
    g.pasta = FPrograma->caminho(QStringLiteral("s%1_%2").arg(sistema).arg(lote));
    QDir().mkpath(g.pasta);
    g.r = rodar(banco, {"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=" + serie,
                        QStringLiteral("pNumNotaInicio=%1").arg(inicio), QStringLiteral("pNumNotaFinal=%1").arg(fim),
                        QStringLiteral("pLote=%1").arg(lote), "pPath=" + g.pasta,
                        enviar ? "pEnviarLoteWebService=1" : "pEnviarLoteWebService=0", "--office", "1"});
    for (QDirIterator it(g.pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next()) ++g.arquivos;
    // The provider itself stays off the exchange: the platform's refusal of a
    // request in a generate-only run is never what ends it.
    if (!enviar)
      EXPECT_FALSE(g.r.tudo().contains(QStringLiteral("Geração sem envio: o pedido"))) << sistema << "\n"
                                                                                       << g.r.texto();
    return g;
  }
  static inline platform::test::ProgramaSemTela* FPrograma = nullptr;
  static inline ContadorDeConexoes* FContador = nullptr;
};

TEST_F(Sistemas, CadaSistemaSai1QuandoNadaEhGeradoE0ComOLote) {
  // Counted from here: the other test ends with a run that sends.
  const int antes = FContador->conexoes();
  const QList<int> codigos = Codigos();
  ASSERT_GT(codigos.size(), 20);
  std::vector<std::thread> linhas;
  for (int b = 0; b < kBancos; ++b)
    linhas.emplace_back([b, &codigos] {
      for (qsizetype i = b; i < codigos.size(); i += kBancos) {
        const int s = codigos[i];
        // A range without invoices: the same line and exit 1 for every system.
        const Geracao vazio = Gerar(b, s, 900, 901, 500 + s);
        EXPECT_EQ(vazio.r.rc, 1) << s << "\n" << vazio.r.texto();
        EXPECT_TRUE(vazio.r.out.contains("[Erro] Não existem notas fiscais com o número dentro da faixa informada."))
            << s << "\n"
            << vazio.r.texto();
        // The demo's invoices: a batch written and exit 0, or exit 1 with the error the user must act on.
        const Geracao demo = Gerar(b, s, 1, 2, 300 + s);
        const bool erro = demo.r.out.contains("[Erro]");
        EXPECT_EQ(demo.r.rc, erro ? 1 : 0) << s << "\n" << demo.r.texto();
        if (demo.r.rc == 0) EXPECT_GT(demo.arquivos, 0) << s << "\n" << demo.r.texto();
        // The closing line of a query names the folder as the texts have it.
        EXPECT_FALSE(demo.r.out.contains(QRegularExpression("consulte o arquivo: [^\\n]*/\\n"))) << s;
      }
    });
  for (auto& l : linhas) l.join();
  EXPECT_EQ(FContador->conexoes() - antes, 0) << "a generate-only run reached a service";
}

// Each system the demo has a configuration model for generates its batch
// on that model as the demo leaves it, with no hand edit, and sends nothing:
// a model holds its service's addresses, so its provider would reach them.
// Florianópolis's systems (18 on model 876, Softplan's 108 on 206 and 810)
// read each item's municipal code as "activity|CNAE" and the contract's
// numeric CFPS: the demo keeps those invoices as series 2, one item of
// 950.00 at 2 % to the third client, code 1719|6920601, CFPS 9201. The
// taker's municipality goes as its RAIS code, 8105 in the demo's register.
bool DeFlorianopolis(int sistema) { return sistema == 18 || sistema == 108; }

QString Ler(const QString& arquivo) {
  QFile f(arquivo);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void ConferirElementos(const QString& documento, const QList<QPair<QString, QString>>& elementos) {
  for (const auto& [nome, valor] : elementos)
    EXPECT_TRUE(documento.contains(QStringLiteral("<%1>%2</%1>").arg(nome, valor)))
        << nome.toStdString() << " = " << valor.toStdString() << "\n"
        << documento.toStdString();
}

// One request per invoice, named by its lot, nothing signed; the values as
// the request document takes them.
void ConferirRequisicoes(const QString& pasta, const QString& saida, int lote) {
  EXPECT_TRUE(saida.contains("2 requisições de emissão de NFS-e foram geradas com sucesso")) << saida.toStdString();
  const QStringList arquivos = QDir(pasta).entryList({QStringLiteral("Requisicao_*.xml")}, QDir::Files, QDir::Name);
  ASSERT_EQ(arquivos.size(), 2) << arquivos.join(' ').toStdString();
  EXPECT_TRUE(arquivos[0].startsWith(QStringLiteral("Requisicao_%1_").arg(lote)));
  EXPECT_TRUE(arquivos[1].startsWith(QStringLiteral("Requisicao_%1_").arg(lote + 1)));
  const QString req = Ler(QDir(pasta).filePath(arquivos[0]));
  EXPECT_TRUE(
      req.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><InfRequisicao "
                     "xmlns=\"https://homologacao.nfse.local/nfse/versao?tipo=xsd-2_0\""))
      << req.left(200).toStdString();
  ConferirElementos(req, {{"Versao", "2.0"},
                          {"TipoSistema", "0"},
                          {"Identificacao", "2_1"},
                          {"AEDF", "1234567"},
                          {"TipoAedf", "NORMAL"},
                          {"CFPS", "9201"},
                          {"IdCNAE", "6920601"},
                          {"CodigoAtividade", "1719"},
                          {"Aliquota", "0.02"},
                          {"ValorUnitario", "950.00"},
                          {"ValorTotal", "950.00"},
                          {"BaseCalculo", "950.00"},
                          {"ValorISSQN", "19.00"},
                          {"ValorTotalServicos", "950.00"},
                          {"CNPJ", "78045612000198"},
                          {"CodigoMunicipio", "8105"}});
  EXPECT_FALSE(req.contains("Signature"));
}

// Softplan: each invoice's signed request kept where a send logs it, under
// the lot of the run; the AEDF of the test environment without its last
// character.
void ConferirSoftplan(const QString& pasta, const QString& saida, int lote) {
  for (int numero : {1, 2}) {
    const QString nome = QStringLiteral("Envio_Lote%1_2%2_request.xml").arg(lote).arg(numero);
    EXPECT_TRUE(saida.contains(QStringLiteral("Lote %1 Nota 2%2").arg(lote).arg(numero))) << saida.toStdString();
    EXPECT_TRUE(
        saida.contains(QRegularExpression("Arquivo gerado com sucesso em [^\\n]*" + QRegularExpression::escape(nome))))
        << saida.toStdString();
    const QString arquivo = QDir(pasta).filePath(nome);
    const QString req = Ler(arquivo);
    ASSERT_FALSE(req.isEmpty()) << nome.toStdString();
    ConferirElementos(req, {{"cfps", "9201"},
                            {"idCNAE", "6920601"},
                            {"aliquota", "0.020"},
                            {"baseCalculo", "950.00"},
                            {"quantidade", "1.00"},
                            {"valorUnitario", "950.00"},
                            {"identificacaoTomador", "78045612000198"},
                            {"codigoMunicipioTomador", "8105"},
                            {"numeroAEDF", "123456"},
                            {"valorISSQN", "19.00"},
                            {"valorTotalServicos", "950.00"}});
    EXPECT_EQ(nfse_teste::VerificarAssinaturasDoArquivo(arquivo).size(), 1);
  }
}

TEST_F(Sistemas, CadaModeloDaDemonstracaoGeraSeuLote) {
  const int antes = FContador->conexoes();
  const QList<QPair<int, int>> modelos = Modelos();
  ASSERT_GE(modelos.size(), 10);
  for (const QPair<int, int>& florianopolis : {QPair{206, 108}, QPair{810, 108}, QPair{876, 18}})
    EXPECT_TRUE(modelos.contains(florianopolis)) << florianopolis.first;
  std::vector<std::thread> linhas;
  for (int b = 0; b < kBancos; ++b)
    linhas.emplace_back([b, &modelos] {
      for (qsizetype i = b; i < modelos.size(); i += kBancos) {
        const auto [cfg, s] = modelos[i];
        const int lote = 700 + static_cast<int>(i);
        const Geracao g = Gerar(b, s, 1, 2, lote, cfg, false, DeFlorianopolis(s) ? "2" : "1");
        EXPECT_EQ(g.r.rc, 0) << "sistema " << s << ", configuração " << cfg << "\n" << g.r.texto();
        EXPECT_GT(g.arquivos, 0) << s;
        if (s == 18) ConferirRequisicoes(g.pasta, g.r.out, lote);
        if (s == 108) ConferirSoftplan(g.pasta, g.r.out, lote);
      }
    });
  for (auto& l : linhas) l.join();
  EXPECT_EQ(FContador->conexoes() - antes, 0) << "a generate-only run reached a service";
  // The same model told to send does reach the proxy: the count above is no
  // proxy the program passes by.
  const auto sp0032 = std::find_if(modelos.begin(), modelos.end(), [](const auto& m) { return m.second == 30; });
  ASSERT_NE(sp0032, modelos.end());
  Gerar(0, 30, 1, 2, 690, sp0032->first, true);
  EXPECT_GT(FContador->conexoes() - antes, 0);
}

// The published schema of each system that has one beside the tests, by the
// root element of the documents a run writes (the batch and its signed copy,
// the requests of the queries and of the cancellation).
struct EsquemaDoSistema {
  QList<int> sistemas;
  // {root element's local name, schema under the schemas' folder}
  QList<QPair<QString, QString>> raizes;
  // The municipality's own nature of operation, for the ABRASF 1.00 list
  // (50 to 79): the office's "Natureza Operação Município" there.
  int naturezaMunicipio = 0;
};

// Each root of a family's documents under the one schema of its version.
QList<QPair<QString, QString>> Raizes(const QStringList& raizes, const QString& esquema) {
  QList<QPair<QString, QString>> r;
  for (const QString& raiz : raizes) r << QPair{raiz, esquema};
  return r;
}

const QStringList kConsultasAbrasf{"ConsultarNfseRpsEnvio", "ConsultarLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio",
                                   "CancelarNfseEnvio"};

const QList<EsquemaDoSistema>& Esquemas() {
  static const QList<EsquemaDoSistema> t = {
      {{6, 58},
       {{"EnviarLoteRpsEnvio", "GINFES/servico_enviar_lote_rps_envio_v03.xsd"},
        {"ConsultarNfseRpsEnvio", "GINFES/servico_consultar_nfse_rps_envio_v03.xsd"},
        {"ConsultarLoteRpsEnvio", "GINFES/servico_consultar_lote_rps_envio_v03.xsd"},
        {"ConsultarSituacaoLoteRpsEnvio", "GINFES/servico_consultar_situacao_lote_rps_envio_v03.xsd"}}},
      {{7},
       {{"ReqEnvioLoteRPS", "DSF/ReqEnvioLoteRPS.xsd"},
        {"ReqConsultaLote", "DSF/ReqConsultaLote.xsd"},
        {"ReqConsultaNFSeRPS", "DSF/ReqConsultaNFSeRPS.xsd"},
        {"ReqCancelamentoNFSe", "DSF/ReqCancelamentoNFSe.xsd"}}},
      {{8}, {{"EnviarLoteRpsEnvio", "DUETO/Schema.xsd"}}},
      // The national standard, version 1.00 (its signed copy of 31 goes
      // in its envelope, no document of the schema).
      {{15, 16, 31, 51, 59}, Raizes(QStringList{"EnviarLoteRpsEnvio"} + kConsultasAbrasf, "ABRASF/nfse.xsd"), 51},
      // Version 2.02, in the standard's namespace.
      {{17, 19, 36, 126},
       Raizes(QStringList{"EnviarLoteRpsSincronoEnvio"} + kConsultasAbrasf, "ABRASF/nfse_v2_02.xsd")},
      {{44, 122}, Raizes(QStringList{"GerarNfseEnvio"} + kConsultasAbrasf, "ABRASF/nfse_v2_02.xsd")},
      // Version 2.01: the synchronous batch of 49.
      {{49}, Raizes(QStringList{"EnviarLoteRpsSincronoEnvio", "CancelarNfseEnvio"}, "ABRASF/nfse_v2_01.xsd")},
  };
  return t;
}

// The documents of each system that a run writes as they go (the others go
// inside their envelopes): batch, by-RPS and batch queries, cancellation.
const QMap<int, QStringList>& DocumentosDoSistema() {
  static const QStringList lote{"EnviarLoteRpsEnvio"}, sincrono{"EnviarLoteRpsSincronoEnvio"};
  static const QMap<int, QStringList> t = {
      {6, lote + QStringList{"ConsultarLoteRpsEnvio"}},
      {58, lote + QStringList{"ConsultarLoteRpsEnvio"}},
      {7, {"ReqEnvioLoteRPS", "ReqConsultaLote", "ReqCancelamentoNFSe"}},
      {8, lote},
      {15, lote},
      {16, lote + QStringList{"ConsultarNfseRpsEnvio", "ConsultarSituacaoLoteRpsEnvio", "CancelarNfseEnvio"}},
      {17, sincrono + QStringList{"CancelarNfseEnvio"}},
      {19, sincrono + QStringList{"ConsultarNfseRpsEnvio", "CancelarNfseEnvio"}},
      {31, lote},
      {36, sincrono},
      {44, {"GerarNfseEnvio"}},
      {49, sincrono},
      {51, lote + QStringList{"ConsultarSituacaoLoteRpsEnvio", "CancelarNfseEnvio"}},
      {59, lote},
      {122, {"GerarNfseEnvio"}},
      {126, sincrono + QStringList{"CancelarNfseEnvio"}},
  };
  return t;
}

const EsquemaDoSistema* EsquemaDe(int sistema) {
  for (const EsquemaDoSistema& e : Esquemas())
    if (e.sistemas.contains(sistema)) return &e;
  return nullptr;
}

// The XML files a run left under the folder, each with the root's local name.
QList<QPair<QString, QString>> DocumentosXml(const QString& pasta) {
  QList<QPair<QString, QString>> r;
  for (QDirIterator it(pasta, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString arquivo = it.next();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) continue;
    QXmlStreamReader x(&f);
    while (!x.atEnd() && !x.isStartElement()) x.readNext();
    r << QPair{arquivo, x.name().toString()};
  }
  return r;
}

TEST_F(Sistemas, CadaDocumentoSegueOEsquemaPublicadoDoSeuSistema) {
  const QList<int> codigos = Codigos();
  const QList<QPair<int, int>> modelos = Modelos();
  // Every system of the table is one the factory serves.
  for (const EsquemaDoSistema& e : Esquemas())
    for (int s : e.sistemas) EXPECT_TRUE(codigos.contains(s)) << s;
  QList<int> comEsquema;
  for (int s : codigos)
    if (EsquemaDe(s)) comEsquema << s;
  std::vector<std::thread> linhas;
  for (int b = 0; b < kBancos; ++b)
    linhas.emplace_back([b, &comEsquema, &modelos] {
      for (qsizetype i = b; i < comEsquema.size(); i += kBancos) {
        const int s = comEsquema[i];
        const EsquemaDoSistema& e = *EsquemaDe(s);
        int cfg = 1;
        for (const auto& [c, sistema] : modelos)
          if (sistema == s) {
            cfg = c;
            break;
          }
        const Resultado natureza = rodar(b, {"--run", "TZuliDPSistemaNfseTeste", "pSistema=-4",
                                             QStringLiteral("pCfgNfse=%1").arg(e.naturezaMunicipio)});
        EXPECT_EQ(natureza.rc, 0) << natureza.texto();
        const Geracao g = Gerar(b, s, 1, 2, 900 + s, cfg);
        EXPECT_EQ(g.r.rc, 0) << "sistema " << s << ", configuração " << cfg << "\n" << g.r.texto();
        // The queries and the cancellation the office's system makes, each
        // request kept where its run logs it (the proxy answers none), on a
        // copy of the database: what they leave is no business of the others.
        const QString consultas = FPrograma->caminho(QStringLiteral("consultas%1").arg(s));
        QDir().mkpath(consultas);
        const QString copia = QStringLiteral("documentos%1.fdb").arg(b);
        QFile::remove(FPrograma->caminho(copia));
        if (!QFile::copy(FPrograma->caminho(Banco(b)), FPrograma->caminho(copia))) {
          ADD_FAILURE() << "sistema " << s << ": sem cópia do banco";
          continue;
        }
        const auto naCopia = [&copia](const QStringList& args) { return FPrograma->rodar(copia, args); };
        const int loteSemResposta = 1900 + s, loteRecebido = 2900 + s;
        naCopia({"--run", "TZuliDPSistemaNfseTeste", "pSistema=-5", QStringLiteral("pLote=%1").arg(loteSemResposta)});
        naCopia({"--run", "TZuliDPGerarArqRPSBase", "pCodigoEscrit=1", "pSerieNF=1", "pNumNotaInicio=1",
                 "pNumNotaFinal=2", QStringLiteral("pLote=%1").arg(loteSemResposta), "pPath=" + consultas,
                 "pEnviarLoteWebService=1", "--office", "1"});
        naCopia({"--run", "TZuliDPSistemaNfseTeste", "pSistema=-6", QStringLiteral("pLote=%1").arg(loteRecebido)});
        naCopia({"--run", "TZuliDPConsultarLoteRPSBase", "pCodigoEscrit=1",
                 QStringLiteral("pNumeroLoteRPS=%1").arg(loteRecebido), "pPastaDestino=" + consultas, "--office", "1"});
        // Two of its invoices issued, then cancelled.
        QStringList numeros, datas;
        QString serie;
        const QRegularExpression emitida("EMITIDA=([^:]*):(\\d+):([0-9/]+)");
        for (auto it = emitida.globalMatch(naCopia({"--run", "TZuliDPSistemaNfseTeste", "pSistema=-7"}).out);
             it.hasNext();) {
          const auto m = it.next();
          serie = m.captured(1);
          numeros << m.captured(2);
          datas << m.captured(3);
        }
        if (numeros.size() == 2) {
          std::sort(datas.begin(), datas.end(), [](const QString& x, const QString& y) {
            return QDate::fromString(x, "dd/MM/yyyy") < QDate::fromString(y, "dd/MM/yyyy");
          });
          naCopia({"--run", "TZuliDPCancelarExcluirNotaFiscal", "pCodigoEscrit=1", "pDataInicial=" + datas.first(),
                   "pDataFinal=" + datas.last(), "pSerieNS=" + serie, "pNumeroNS=" + numeros.join('-'), "pOperacao=3",
                   "pPathRetornoNFSe=" + consultas, "--office", "1", "--answer", "Sim"});
        } else
          ADD_FAILURE() << "sistema " << s << ": sem notas para cancelar";
        int validados = 0;
        QStringList raizesValidadas;
        for (const auto& [arquivo, raiz] :
             DocumentosXml(g.pasta) + DocumentosXml(consultas) + DocumentosXml(PastaDados() + "/NFSe/Geradas")) {
          const auto esquema =
              std::find_if(e.raizes.begin(), e.raizes.end(), [&](const auto& r) { return r.first == raiz; });
          if (esquema == e.raizes.end()) continue;
          ++validados;
          raizesValidadas << raiz;
          QFile f(arquivo);
          ASSERT_TRUE(f.open(QIODevice::ReadOnly));
          const QByteArray bytes = f.readAll();
          const QString texto =
              bytes.left(100).contains("ISO-8859-1") ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
          EXPECT_EQ(platform::ValidarXmlSchema(texto, QStringLiteral(ZULI_XSD_DIR "/") + esquema->second)
                        .join('\n')
                        .toStdString(),
                    "")
              << "sistema " << s << ": " << arquivo.toStdString();
        }
        EXPECT_GT(validados, 0) << "sistema " << s << "\n" << g.r.texto();
        for (const QString& documento : DocumentosDoSistema().value(s))
          EXPECT_TRUE(raizesValidadas.contains(documento))
              << "sistema " << s << ": " << documento.toStdString() << " não foi validado; validados "
              << raizesValidadas.join(' ').toStdString();
      }
    });
  for (auto& l : linhas) l.join();
}

}  // namespace
