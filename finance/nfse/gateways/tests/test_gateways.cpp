// The VHSys and TecnoSpeed gateway clients against a loopback HTTPS fake on
// the test database: the shared transport, the documents, the company and
// certificate kept in step, issue, query and cancellation, and what each
// answer leaves in the tables.
#include <platform/arquivo_seguro.h>
#include <platform/crypto.h>
#include <platform/dataset.h>
#include <platform/db.h>
#include <platform/settings.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "disco_cheio.h"
#include "../ZuliGatewayBase.h"
#include "../ZuliGatewayProvedor.h"
#include "../tecnospeed/ZuliNfseTecnoSpeed.h"
#include "../vhsys/ZuliNfseVHSys.h"
#include "ZuliNFSeFactory.h"
#include "fake_gateway.h"
#include "mutacao.h"
#include "test_database.h"
#include "testclock.h"

#include <sys/stat.h>

using namespace platform;
using namespace zuli::nfse;
using zuli::test::FakeGateway;

namespace {

using Linha = QMap<QString, QVariant>;

const std::string kLoginOk = R"({"success":true,"data":{"access_token":"tok-vh-9f8e7d6c","token_type":"bearer"}})";
const std::string kCidadeOk = R"({"success":true,"data":[{"id":77}]})";
// The company id 501 is what the client must store and later use in the update route.
const std::string kEmpresaOk = R"({"success":true,"data":{"id":501,"consumer_id":"cons-1"}})";
const std::string kConfigOk = R"({"success":true})";
const std::string kCertOk = R"({"success":true,"data":{"id":9,"certificado_expiracao":"2024-05-31T23:59:59Z"}})";
// Carries three ids that end up in different places: 9001 for the note, 321 for the client and 55
// for the totals.
const std::string kSalvoOk = R"({"success":true,"data":{"id":9001,"cliente":{"id":321},"nfs_total":{"id":55}}})";
const std::string kOk = R"({"success":true})";

// These values are distinctive on purpose: NenhumLogGuardaSegredos searches the log for their
// exact text.
const QString kSenhaVh = QStringLiteral("senha-vhsys-conta");
const QString kChaveVh = QStringLiteral("chave-secreta-vh");
const QString kTokenApi = QStringLiteral("tok-api-tecnospeed-77");
const QString kSenhaPref = QStringLiteral("senha-prefeitura-1");

// Gives each test a database office, two fake servers and a stopped clock. The servers, settings
// and base rows live for the whole suite; scripts, recorded requests and gateway tables are
// cleared before each test.
class Gateways : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    // FFake plays both gateways. FOutro plays a foreign host, needed to see what a redirect
    // carries away.
    FFake = new FakeGateway;
    FOutro = new FakeGateway;
    Settings& s = Settings::current();
    // The fakes use a certificate of the test's own authority, which the client must be told to
    // accept.
    s.setValue("HttpCAArquivo", nfse_teste::pki().caPem());
    // Both gateways share one server and are told apart by the prefixes /vh/ and /ts/ in the
    // routes.
    s.setValue(vhsys::kChaveUrl, FFake->url("/vh/"));
    s.setValue(tecnospeed::kChaveUrl, FFake->url("/ts/"));
    s.setValue(vhsys::kChaveLogin, "escritorio@zuli");
    s.setValue(vhsys::kChaveSenha, kSenhaVh);
    s.setValue(vhsys::kChaveSecretKey, kChaveVh);
    s.setValue("ehUsoInterno", true);
    s.sync();
    // The suites derived from this one set up the same rows: the first one writes them.
    if (nDMSQLDataSet().PegarTemRegistro("ESCRITORIO", "CODIGOESCRIT", "CODIGOESCRIT = 1")) return;
    // The state SP points to country 99, "Outro", yet is flagged as Brazilian. A document that
    // took the country from the join instead of the flag would therefore be caught. The CNPJ is
    // stored with punctuation, so that its clean form in the routes is tested too.
    for (const char* sql : {
             "INSERT INTO PAIS (CODIGOPAIS, NOMEPAIS) VALUES (1058, 'Brasil')",
             "INSERT INTO PAIS (CODIGOPAIS, NOMEPAIS) VALUES (99, 'Outro')",
             "INSERT INTO ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS, ESTADOBRASIL) VALUES ('SP', 'SAO PAULO', 99, 1)",
             "INSERT INTO MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, CODIGOFEDERAL, CODIGORAIS)"
             " VALUES ('SP', 7107, 3550308, 'SAO PAULO', 3550308, 3550308)",
             "INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (1, 'ESCRITORIO')",
             "INSERT INTO ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, NOMEFANTASIA, TIPOINSCR, INSCRFEDERAL, "
             "INSCRMUNIC,"
             " CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, BAIRROENDERESTAB, CEPENDERESTAB, SIGLAESTADO,"
             " CODIGOMUNIC, DDDFONE, NUMEROFONE, EMAIL) VALUES (1, 1, 'CONTABIL PAULISTA LTDA', 'PAULISTA', 2,"
             " '11.222.333/0001-81', '12345', 4, 'PAULISTA', 1000, 'BELA VISTA', '01310-100', 'SP', 7107, '11',"
             " '30000000', 'fiscal@paulista.com.br')",
             "INSERT INTO ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB, CODIGOCFGNFSE)"
             " VALUES (1, 'ESCRITORIO PAULISTA', 1, 1, 1)",
             "INSERT INTO CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED,"
             " CODIGOHISTCONTCRED, OPTANTESIMPLESNACIONAL, REGIMEESPECIALTRIBUTACAO) VALUES (1, '0', '0', 1, 1, '1', "
             "0)",
         })
      con.ExecuteDirect(QString::fromUtf8(sql));
    // The password, the certificate and its password are stored enciphered, as is the TokenApi
    // value inside the configuration text, where only the value after the equals sign is cipher
    // text.
    const FieldCipher& c = FieldCipher::current();
    con.ExecuteDirect(
        "INSERT INTO CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, SENHA, CONFIGURACOES, CERTCONTEUDO, CERTSENHA)"
        " VALUES (1, 'Gateway', '1', ?, ?, ?, ?)",
        {c.encipher(kSenhaPref), QStringLiteral("UsuarioPrefeitura=usuario.pref\r\nTokenApi=") + c.encipher(kTokenApi),
         c.encipher(QString::fromLatin1(nfse_teste::pki().pfx().toBase64())), c.encipher(nfse_teste::kSenhaPfx)});
  }
  static void TearDownTestSuite() {
    delete FFake;
    delete FOutro;
  }
  // The base class goes first because the deletes below need its connection. The cleared tables
  // are those the gateways write, plus the service contract that one document test inserts.
  void SetUp() override {
    BancoTeste::SetUp();
    FFake->Limpar();
    FOutro->Limpar();
    for (const char* t : {"LOTERPSAPITERCEIROS", "CLIENTEAPITERCEIROS", "ESCRITORIOAPITERCEIROS", "LOTERPSPROTOCOLO",
                          "SERVICOCONTRATO"})
      FConexao->ExecuteDirect(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    // The temporary folder receives the files the clients write; without it the later checks for
    // file names would mean nothing.
    ASSERT_TRUE(FPasta.isValid());
  }

  // One RPS of office 1: a taker in São Paulo, 1500.50 of service.
  static Linha Rps(int numero = 42, int lote = 12) {
    // Some values are awkward on purpose: the house number "10-A", the mixed line ends in the
    // description and the trailing zero of 1500.50 each have an expected form in the document
    // tests.
    return Linha{{"NumeroLote", lote},
                 {"IdentificacaoRpsNumero", numero},
                 {"IdentificacaoRpsSerie", "A1"},
                 {"DataEmissao", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
                 {"DataVencimento", QDate(2024, 3, 15)},
                 {"NaturezaOperacao", "1"},
                 {"SituacaoTributaria", "0"},
                 {"OptanteSimplesNacional", 0},
                 {"CodigoCliente", 7},
                 {"ServicoValorServicos", "1500.50"},
                 {"ServicoValorBruto", "1500.50"},
                 {"ServicoBaseCalculo", "1500.50"},
                 {"ServicoBaseCalculoImpostos", "1500.50"},
                 {"ServicoValorIss", "30.01"},
                 {"ServicoAliquota", "2"},
                 {"ServicoValorLiquidoNfse", "100"},
                 {"ServicoValorPis", "10"},
                 {"ServicoAliqPis", "0.65"},
                 {"ServicoItemListaServico", "17.01"},
                 {"ServicoCodigoMunicipio", "3550308"},
                 {"ServicoDiscriminacao", "Honorarios\r\rMarco\r\nAbril\rFim"},
                 {"PrestadorCnpj", "11222333000181"},
                 {"TomadorInscrFederalTipo", 2},
                 {"TomadorInscrFederal", "11444777000161"},
                 {"TomadorRazaoSocial", "CLIENTE LTDA"},
                 {"TomadorEndereco", "RUA UM"},
                 {"TomadorEnderecoNumero", "10-A"},
                 {"TomadorEnderecoBairro", "CENTRO"},
                 {"TomadorEnderecoCodigoMunicipio", "3550308"},
                 {"TomadorEnderecoUf", "SP"},
                 {"TomadorEnderecoCep", "01001000"},
                 {"TomadorContatoDDD", "11"},
                 {"TomadorContatoTelefone", "99998888"}};
  }

  // Owns what `req` only points to: both datasets and the configuration. It must therefore outlive
  // the Exec call, and it is held through a pointer so that the address of `cfg` does not change.
  struct Lote {
    std::unique_ptr<Dataset> rps, itens;
    TCfgNfse cfg;
    TnGeradorLoteRequest req;
  };
  // Turns a map of column names into a one-row dataset and a complete request. Columns the map
  // does not name stay null, which is how a test leaves a field unfilled.
  std::unique_ptr<Lote> Pedido(const Linha& linha) {
    auto l = std::make_unique<Lote>();
    const QList<FieldDef> defs = TnMapperRps::Colunas();
    // Values go by position, so each name is looked up in the mapper's column list to find its
    // index.
    QVariantList v(defs.size());
    for (auto it = linha.begin(); it != linha.end(); ++it) {
      const auto i = std::find_if(defs.begin(), defs.end(), [&](const FieldDef& d) { return d.name == it.key(); });
      // A misspelt column name fails the test here; otherwise it would be dropped quietly and the
      // test would prove nothing.
      EXPECT_NE(i, defs.end()) << it.key().toStdString();
      if (i != defs.end()) v[i - defs.begin()] = it.value();
    }
    l->rps = std::make_unique<Dataset>();
    l->rps->load(defs, {v});
    l->itens = std::make_unique<Dataset>();
    // An items dataset with its columns but no rows.
    l->itens->load(TnMapperItensNota::Colunas(), {});
    // Office 1 must already have its configuration row, written by SetUpTestSuite, because the
    // result is dereferenced without a test.
    l->cfg = *TnUtilNFSE::PegarCfgNfsePorEscrit(1);
    l->req.CodigoEscrit = 1;
    l->req.CdsRps = l->rps.get();
    l->req.CdsItensNota = l->itens.get();
    l->req.MapperRps = &l->rps->Map<TnMapperRps>();
    l->req.MapperItensNota = &l->itens->Map<TnMapperItensNota>();
    l->req.CfgNfse = &l->cfg;
    // The trailing separator matters, as the clients append their file names directly.
    l->req.PathArquivo = FPasta.path() + "/";
    return l;
  }

  // Scripts the answers a VHSys company synchronisation needs: login, city, company, settings and
  // certificate. With `atualizar` the company is expected by PUT under id 501, otherwise by POST
  // as new.
  void VhsysSincroniza(bool atualizar = false) {
    FFake->Responder("POST /vh/v1/auth/login", kLoginOk);
    FFake->Responder("GET /vh/v1/cidade?codigo_ibge=3550308", kCidadeOk);
    FFake->Responder(atualizar ? "PUT /vh/v1/empresa/atualizar/501" : "POST /vh/v1/empresa/salvar", kEmpresaOk);
    FFake->Responder("POST /vh/v1/empresa/config", kConfigOk);
    FFake->Responder("POST /vh/v1/certificado/salvar", kCertOk);
  }
  // The condition that is always true makes this a count of the whole table.
  qint64 Linhas(const char* tabela) {
    return nDMSQLDataSet().PegarQtdRegistro(QString::fromLatin1(tabela), "1", "1 = 1");
  }
  // With the default condition the result is clear only for a table of one row, so the tests check
  // or arrange that count.
  QVariant Valor(const char* tabela, const char* coluna, const char* onde = "1 = 1") {
    return nDMSQLDataSet().PegarValorCampo(QString::fromLatin1(tabela), QString::fromLatin1(coluna),
                                           QString::fromLatin1(onde));
  }
  static Json J(const std::string& t) { return Json::parse(t); }
  // Counts exact matches of "METHOD /target", query string included.
  static long Contar(const std::string& rota) {
    const auto rotas = FFake->Rotas();
    return std::count(rotas.begin(), rotas.end(), rota);
  }
  // The generator as the factory's registry gives it.
  static std::unique_ptr<TnGeradorLote> TnNfseFactoryTeste() {
    const FabricaGeradorLote* f = RegistroNfse::Buscar<FabricaGeradorLote>("TnGeradorLoteVHSys");
    EXPECT_NE(f, nullptr);
    return (*f)();
  }

  static inline FakeGateway* FFake = nullptr;
  static inline FakeGateway* FOutro = nullptr;
  QTemporaryDir FPasta;
  // The stopped date, 2024-03-10, makes an expiry of 2024-01-31 past and one of 2025-01-31 still
  // good. Pauses are recorded instead of waited for.
  TestClock relogio{QDateTime(QDate(2024, 3, 10), QTime(10, 0))};
  // Declared after the clock because it is built from it; members are initialised in order of
  // declaration and destroyed in reverse.
  ClockGuard guarda{relogio};
};

// ---- transport, one table over both gateways -----------------------------------------

struct Transporte {
  const char* nome;
  // A function rather than the description itself, so the gateway's static is first built when the
  // test asks for it.
  const gateway::TnDescricaoGateway& (*descricao)();
  const char* prefixo;
  const char* cabecalho;  // the credential header
};
// One row per gateway. The credential header differs, and the redirect check needs its name.
const Transporte kTransportes[] = {{"VHSys", vhsys::Gateway, "/vh/", "Authorization"},
                                   {"TecnoSpeed", tecnospeed::Gateway, "/ts/", "x-api-key"}};

// A status the server did answer comes back as a value, even 502 or 422. Only GET is shown to be
// repeated; a refused POST must reach the server once, since a repeat could issue a document
// twice.
TEST_F(Gateways, TransporteRepeteGet502EDevolveErrosSemLevantar) {
  for (const Transporte& t : kTransportes) {
    SCOPED_TRACE(t.nome);
    const std::string p = t.prefixo;
    FFake->Limpar();
    gateway::TnHttpPoint http(t.descricao());
    const gateway::TnHeaders h = gateway::MontarHeaders({t.cabecalho, "segredo-do-cabecalho"});
    // Three 502 answers followed by a 200 make four requests, with a pause of 5000 ms after each
    // failed one.
    for (int i = 0; i < 3; ++i) FFake->Responder("GET " + p + "a", "{\"tentativa\":" + std::to_string(i) + "}", 502);
    FFake->Responder("GET " + p + "a", "{\"ok\":1}", 200);
    // The clock keeps the pauses of the whole test, so the count so far marks where this gateway's
    // pauses begin.
    const int antes = int(relogio.pausas().size());
    gateway::TnResponseJson r = http.Get("a", h);
    EXPECT_EQ(r.CodeResponse, 200);
    EXPECT_EQ(r.JsonResponse, "{\"ok\":1}");
    EXPECT_EQ(relogio.pausas().mid(antes), QList<int>({5000, 5000, 5000}));

    // Eleven failures cover the first attempt and ten repeats, and the last answer must be the one
    // returned. A twelfth request would get the same body, so only the count below would reveal
    // it.
    for (int i = 0; i < 11; ++i) FFake->Responder("GET " + p + "b", "{\"ultima\":" + std::to_string(i) + "}", 502);
    r = http.Get("b", h);
    EXPECT_EQ(r.CodeResponse, 502);
    EXPECT_EQ(r.JsonResponse, "{\"ultima\":10}");
    EXPECT_EQ(Contar("GET " + p + "b"), 11);

    // The body must survive a refusal, because the callers read the gateway's message from it.
    for (int status : {422, 409}) {
      FFake->Responder("POST " + p + "c" + std::to_string(status), "{\"erro\":true}", status);
      r = http.Post("c" + QString::number(status), "{}", h);
      EXPECT_EQ(r.CodeResponse, status);
      EXPECT_EQ(r.JsonResponse, "{\"erro\":true}");
      EXPECT_EQ(Contar("POST " + p + "c" + std::to_string(status)), 1);
    }

    // Credentials stay with the gateway's own host.
    FOutro->Responder("GET /fora", "{\"fora\":1}");
    // The redirect leads to another port, which counts as another host. The request must follow it
    // without the credential header.
    FFake->Responder("GET " + p + "d", "", 302, FOutro->url("/fora").toStdString());
    r = http.Get("d", h);
    EXPECT_EQ(r.JsonResponse, "{\"fora\":1}");
    ASSERT_EQ(FOutro->Pedidos().size(), 1u);
    EXPECT_FALSE(FOutro->Pedidos()[0].tem(t.cabecalho));
    // Confirms that the header was sent to the gateway itself, so its absence on the other side is
    // due to the redirect.
    EXPECT_EQ(FFake->Pedidos().back().cabecalho(t.cabecalho), "segredo-do-cabecalho");
    // Emptied for the next gateway in the loop, which again expects exactly one foreign request.
    FOutro->Limpar();
  }
}

// Without a connection there is no status to return, so here the client raises an Error that names
// the service.
TEST_F(Gateways, TransporteRecusadoEhUmaLinhaClara) {
  // Nothing listens on port 1.
  Settings::current().setValue(tecnospeed::kChaveUrl, "https://127.0.0.1:1/");
  try {
    gateway::TnHttpPoint(tecnospeed::Gateway()).Get("x", {});
    ADD_FAILURE() << "sem erro";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().startsWith("Falha na comunicação com o serviço TecnoSpeed")) << e.mensagem().toStdString();
  }
  // The address is set once per suite, so leaving port 1 in place would break the tests that
  // follow.
  Settings::current().setValue(tecnospeed::kChaveUrl, FFake->url("/ts/"));
}

// A log that cannot be appended stops the exchange before it is sent, naming
// the file, and the log keeps what it had; once the disk has room it grows again.
TEST_F(Gateways, LogQueNaoSeGravaParaOPedidoENomeiaOArquivo) {
  // The same file is read before, during and after the full disk, to compare its bytes.
  const QString log = Settings::current().dataFolder() + "/logs/nfse.log";
  gateway::LogNfse::Gravar("linha anterior");
  const auto ler = [&log] {
    QFile f(log);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray antes = ler();
  // Makes sure that the log works and ends in a known line before the disk is made to fail.
  ASSERT_TRUE(antes.endsWith("linha anterior\r\n"));
  FFake->Limpar();
  FFake->Responder("GET /ts/log", "{}");
  // The helper gets the file, the exchange to attempt and the checks to run afterwards. Its fatal
  // failures would only leave the helper, so the macro turns them into a stop here.
  ASSERT_NO_FATAL_FAILURE(platform::test::ConfereDiscoCheio(
      log, [&] { gateway::TnHttpPoint(tecnospeed::Gateway()).Get("log", {}); },
      [&] {
        EXPECT_EQ(ler(), antes);
        // Zero requests prove that the log is written before the exchange and not after it.
        EXPECT_EQ(Contar("GET /ts/log"), 0);
      }));
  EXPECT_EQ(gateway::TnHttpPoint(tecnospeed::Gateway()).Get("log", {}).CodeResponse, 200);
  const QByteArray depois = ler();
  // The old bytes must still be the start of the file, so the new lines were appended and nothing
  // was rewritten.
  EXPECT_TRUE(depois.startsWith(antes));
  EXPECT_TRUE(depois.contains("/ts/log"));
}

// ---- documents -----------------------------------------------------------------------------

// A long log grows by the exchange's lines alone: the same file (inode),
// its old bytes where they were, in a time that does not depend on its size.
// A log that cannot be opened for appending stops the exchange, naming it.
TEST_F(Gateways, LogLongoSoRecebeAsLinhasNovas) {
  const QString log = Settings::current().dataFolder() + "/logs/nfse.log";
  // Removed so that the file created below has exactly the size and content the checks count on.
  QFile::remove(log);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(log).absolutePath()));
  const QByteArray cabeca = "inicio do log antigo\r\n";
  // 256 shifted left by 20 is 268,435,456 bytes, or 256 MiB.
  constexpr qint64 kTamanho = qint64(256) << 20;
  {
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(cabeca), cabeca.size());
    // Sparse: a large log that costs the disk nothing.
    ASSERT_TRUE(f.resize(kTamanho));
  }
  // The inode noted here identifies the file itself. A log copied and renamed over the old one
  // would have the same name but another inode.
  struct stat antes {};
  ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &antes), 0);
  FFake->Limpar();
  FFake->Responder("GET /ts/longo", "{}");
  QElapsedTimer t;
  t.start();
  EXPECT_EQ(gateway::TnHttpPoint(tecnospeed::Gateway()).Get("longo", {}).CodeResponse, 200);
  // The limit is generous for one small exchange, yet meant to be too short for a client that
  // rewrites the whole file.
  EXPECT_LT(t.elapsed(), 2000);
  struct stat depois {};
  ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &depois), 0);
  EXPECT_EQ(depois.st_ino, antes.st_ino) << "the log was replaced by a rewritten copy";
  EXPECT_GT(depois.st_size, kTamanho);
  // Blocks on the disk: the hole of the old log was never written.
  EXPECT_LT(qint64(depois.st_blocks) * 512, qint64(16) << 20);
  QFile f(log);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(cabeca.size()), cabeca);
  // The new lines must begin exactly where the old file ended, so reading from kTamanho yields
  // them alone.
  ASSERT_TRUE(f.seek(kTamanho));
  const QByteArray novo = f.readAll();
  EXPECT_TRUE(novo.contains("/ts/longo")) << novo.toStdString();
  EXPECT_TRUE(novo.endsWith("\r\n"));
  f.close();
  // The name has to be free, because a folder takes it next.
  QFile::remove(log);

  // A folder where the log should be: the exchange stops before it is sent.
  ASSERT_TRUE(QDir().mkpath(log));
  try {
    gateway::TnHttpPoint(tecnospeed::Gateway()).Get("longo", {});
    ADD_FAILURE() << "sem erro";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains(QDir::toNativeSeparators(log))) << e.mensagem().toStdString();
  }
  // The one request counted is the successful exchange above; the second attempt never reached the
  // server.
  EXPECT_EQ(Contar("GET /ts/longo"), 1);
  // The folder must go, or the later exchanges of the suite could not open their log.
  ASSERT_TRUE(QDir(log).removeRecursively());
}

// Covers the small builders both gateways rely on: nested paths, header pairs, money text and
// numbers read from text.
TEST_F(Gateways, DocumentosPorCaminho) {
  gateway::TnJsonCaminho j;
  // Blank text adds no member, so "a/d" is missing from the result. Spaces around real text are
  // kept, and the third argument cuts "abcdef" to "abc".
  j.SetString("a/b", "x").SetString("a/c", " y ").SetString("a/d", "   ").SetString("e", "abcdef", 3);
  EXPECT_EQ(j.GetJsonStr(), R"({"a":{"b":"x","c":" y "},"e":"abc"})");
  // "a/b" already holds text and cannot also hold a child. The error stops a document from
  // silently losing the earlier value.
  EXPECT_THROW(j.SetValor("a/b/z", 1), Error);
  EXPECT_THROW(gateway::TnJsonCaminho().SetString("a", "1").SetString("a/b", "2"), Error);
  // Names and values alternate, so four strings make two headers.
  EXPECT_EQ(gateway::MontarHeaders({"Authorization", "t", "consumer-id", "c"}).size(), 2);
  // A name without a value still gives a header, with a null value.
  EXPECT_EQ(gateway::MontarHeaders({"x-api-key"}).value(0).Valor, QString());
  // At most two decimals are kept, with no padding: 10.505 becomes 10.51 and 10 stays 10.
  for (const auto& [valor, texto] :
       {std::pair{"10", "10"}, {"10.5", "10.5"}, {"1234.56", "1234.56"}, {"10.505", "10.51"}, {"0", "0"}})
    EXPECT_EQ(gateway::FormatarMoeda(Decimal::fromString(valor)), texto) << valor;
  // The number written in the document drops trailing zeros, so 1500.50 is dumped as 1500.5 and
  // 100.00 as 100.
  EXPECT_EQ(gateway::Numero(Decimal::fromString("1500.50")).dump(), "1500.5");
  EXPECT_EQ(gateway::Numero(Decimal::fromString("100.00")).dump(), "100");
  // Blank text, a decimal comma and stray letters are refused, not read as 0 or cut short.
  for (const char* ruim : {"", " ", "1,5", "12a"}) EXPECT_THROW(gateway::NumeroDoTexto("rps/numero", ruim), Error);
  try {
    gateway::NumeroDoTexto("rps/numero", "");
  } catch (const Error& e) {
    // The path in the message tells the user which field of the document to correct.
    EXPECT_TRUE(e.mensagem().contains("rps/numero"));
  }
}

// Builds the note without sending it. The only request expected is the city lookup.
TEST_F(Gateways, DocumentoVHSys) {
  // Links client 7 of the office to id 321 at the gateway, which the document must then carry.
  FConexao->ExecuteDirect("INSERT INTO CLIENTEAPITERCEIROS (CODIGOCLIENTE, ID, CODIGOESCRIT) VALUES (7, 321, 1)");
  FFake->Responder("GET /vh/v1/cidade?codigo_ibge=3550308", kCidadeOk);
  Linha l = Rps();
  l["ServicoIssRetido"] = 1;
  l["ServicoValorIssRetido"] = "30.01";
  l["ServicoValorServicos"] = "1234.56";
  auto lote = Pedido(l);
  vhsys::TnGeradorLoteVHSys g;
  // The authorization is passed in by hand, so no login is needed here.
  const Json d = J(g.MontarJsonNota(lote->req, "Bearer x").toStdString());
  EXPECT_EQ(d["cliente"]["id"], "321");
  // The IBGE code 3550308 was exchanged for 77, the id in the city answer.
  EXPECT_EQ(d["cliente"]["endereco_principal"]["id_cidade"], "77");
  // Only the digits of "10-A" are sent as the house number.
  EXPECT_EQ(d["cliente"]["endereco_principal"]["numero"], "10");
  EXPECT_EQ(d["nfs_total"]["valor_servico"], "1234.56");
  EXPECT_EQ(d["valor_total_liquido"], "100");
  // Without a code of its own, the office falls back to the service item: 17.01 goes out without
  // its dot.
  EXPECT_EQ(d["codigo_tributacao_municipio"], "1701");
  // Six taxes are listed even when they have no value. PIS is second and ISS last, and the first
  // one, with nothing withheld, still appears with reter "0".
  ASSERT_EQ(d["nfs_impostos"].size(), 6u);
  EXPECT_EQ(d["nfs_impostos"][1], J(R"({"tipo":"PIS","reter":"1","aliquota":"0.65","valor":"10"})"));
  EXPECT_EQ(d["nfs_impostos"][5], J(R"({"tipo":"ISS","reter":"1","aliquota":"2","valor":"30.01"})"));
  EXPECT_EQ(d["nfs_impostos"][0]["reter"], "0");
  EXPECT_FALSE(d.contains("numero_processo_judicial"));
  EXPECT_EQ(d["ambiente"], "1");
  // The office's own code wins; the city is asked once per code.
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOTRIBMUNICSERVICO = '01.07' WHERE CODIGOESCRIT = 1");
  // The office's code is sent as stored, dot included, unlike the service item above.
  EXPECT_EQ(J(g.MontarJsonNota(lote->req, "Bearer x").toStdString())["codigo_tributacao_municipio"], "01.07");
  // The office row outlives this test, so the code is cleared again.
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOTRIBMUNICSERVICO = NULL WHERE CODIGOESCRIT = 1");
  // Two documents were built but only one city request was made: the generator remembers the
  // answer.
  EXPECT_EQ(FFake->Pedidos().size(), 1u);
}

// Builds two documents: one with a service contract and outside Simples Nacional, the other
// without a contract and inside it. No request is scripted because nothing is sent.
TEST_F(Gateways, DocumentoTecnoSpeed) {
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICOCONTRATO (CODIGOESCRIT, CODIGOCLIENTE, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO,"
      " CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER, CFPS) VALUES (1, 7, '0', '0', '0', '0', '0',"
      " '0', 1, 10, 0, 0, ' ')");
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOTRIBMUNICSERVICO = '0107' WHERE CODIGOESCRIT = 1");
  auto lote = Pedido(Rps());
  tecnospeed::TnGeradorLoteTecnoSpeed g;
  const Json a = J(g.MontarJsonNota(lote->req).toStdString());
  ASSERT_TRUE(a.is_array());
  const Json& d = a[0];
  // The integration id is the RPS number as text, while rps/numero is a true number.
  EXPECT_EQ(d["idIntegracao"], "42");
  EXPECT_EQ(d["rps"]["numero"], 42);
  // An email the taker does not have is sent as an explicit null, so the member must exist.
  EXPECT_TRUE(d["tomador"].contains("email"));
  EXPECT_TRUE(d["tomador"]["email"].is_null());
  // A null state registration becomes "Isento"; the second document shows that an empty one leaves
  // the member out.
  EXPECT_EQ(d["tomador"]["inscricaoEstadual"], "Isento");
  EXPECT_EQ(d["tomador"]["endereco"]["descricaoPais"], "Brasil");
  // Compared as dumped text, because a comparison of numbers would not show a trailing zero or a
  // rounding artefact.
  EXPECT_EQ(d["servico"][0]["valor"]["servico"].dump(), "1500.5");
  EXPECT_EQ(d["servico"][0]["valor"]["liquido"].dump(), "100");
  // A carriage return becomes a bar, a pair of them becomes a single bar, and a line feed is kept
  // after its bar: "\r\n" gives "|\n".
  EXPECT_EQ(d["servico"][0]["discriminacao"], "Honorarios|Marco|\nAbril|Fim");
  EXPECT_EQ(d["servico"][0]["retencao"]["pis"]["cst"], "01");
  EXPECT_EQ(d["servico"][0]["codigoTributacao"], "0107");
  EXPECT_EQ(d["rps"]["dataEmissao"], "2024-03-05 14:07:09");
  EXPECT_EQ(d["parcelas"][0]["dataVencimento"], "2024-03-15");
  Linha l = Rps();
  l["OptanteSimplesNacional"] = 1;
  l["TomadorInscricaoEstadual"] = "";
  l["TomadorEnderecoNomePais"] = "Argentina";
  // From here on the client has no contract, so the second document cannot take anything from one.
  FConexao->ExecuteDirect("DELETE FROM SERVICOCONTRATO");
  auto outro = Pedido(l);
  const Json e = J(g.MontarJsonNota(outro->req).toStdString())[0];
  EXPECT_EQ(e["servico"][0]["retencao"]["cofins"]["cst"], "99");
  EXPECT_FALSE(e["tomador"].contains("inscricaoEstadual"));
  EXPECT_EQ(e["tomador"]["endereco"]["descricaoPais"], "Argentina");
  // With no contract and the office's code still set, the member is present but null.
  EXPECT_TRUE(e["servico"][0]["codigoTributacao"].is_null());
  FConexao->ExecuteDirect("UPDATE ESCRITORIO SET CODIGOTRIBMUNICSERVICO = NULL WHERE CODIGOESCRIT = 1");
}

// ---- VHSys ------------------------------------------------------------------------------------

TEST_F(Gateways, VHSysEmiteSincronizandoUmaVezEAtualizaDepois) {
  // The row already holds the other gateway's certificate id. VHSys must fill in ID without losing
  // it.
  FConexao->ExecuteDirect("INSERT INTO ESCRITORIOAPITERCEIROS (CODIGOESCRIT, IDCERTIFICADO) VALUES (1, 'cert-ts')");
  VhsysSincroniza();
  FFake->Responder("POST /vh/v1/nfse/salvar", kSalvoOk);
  FFake->Responder("POST /vh/v1/nfse/emitir", kOk);
  auto g = TnNfseFactoryTeste();
  auto lote = Pedido(Rps(42, 12));
  TnGeradorLoteResponse r = g->Exec(lote->req);
  EXPECT_TRUE(r.Erros.isEmpty()) << r.Erros.join("|").toStdString();
  // The exact order matters, since each step uses the one before it: the token, the company's
  // city, the company, its settings and certificate, and only then the note. The city is asked for
  // twice, once for the company and once for the taker.
  EXPECT_EQ(FFake->Rotas(),
            (std::vector<std::string>{"POST /vh/v1/auth/login", "GET /vh/v1/cidade?codigo_ibge=3550308",
                                      "POST /vh/v1/empresa/salvar", "POST /vh/v1/empresa/config",
                                      "POST /vh/v1/certificado/salvar", "GET /vh/v1/cidade?codigo_ibge=3550308",
                                      "POST /vh/v1/nfse/salvar", "POST /vh/v1/nfse/emitir"}));
  // The id returned by the save is the one sent to be issued.
  EXPECT_EQ(J(FFake->Pedidos().back().corpo), J(R"({"ids":["9001"]})"));
  EXPECT_EQ(FFake->Pedidos()[4].cabecalho("secret-key"), kChaveVh.toStdString());
  EXPECT_EQ(FFake->Pedidos()[5].cabecalho("Authorization"), "Bearer tok-vh-9f8e7d6c");
  // The password must arrive in clear text, although it is stored enciphered.
  EXPECT_EQ(J(FFake->Pedidos()[3].corpo)["senha_prefeitura"], kSenhaPref.toStdString());
  // From here the checks follow each id into its table: the company in one, the note and the
  // client in two others, and the note's id again as the batch protocol.
  EXPECT_EQ(Valor("ESCRITORIOAPITERCEIROS", "ID").toInt(), 501);
  EXPECT_EQ(Valor("ESCRITORIOAPITERCEIROS", "IDCERTIFICADO").toString(), "cert-ts");
  EXPECT_EQ(Valor("LOTERPSAPITERCEIROS", "ID").toInt(), 9001);
  EXPECT_EQ(Valor("CLIENTEAPITERCEIROS", "ID").toInt(), 321);
  EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB").toString(), "9001");
  EXPECT_EQ(r.ExtensaoArquivo, "txt");
  EXPECT_FALSE(r.LoteGerado.isEmpty());

  // A second RPS on the same object logs in no more and carries the client's id.
  FFake->Limpar();
  FFake->Responder("POST /vh/v1/nfse/salvar",
                   R"({"success":true,"data":{"id":9002,"cliente":{"id":321},"nfs_total":{"id":56}}})");
  FFake->Responder("POST /vh/v1/nfse/emitir", kOk);
  auto segundo = Pedido(Rps(43, 13));
  // The script no longer has a login or company route. If the object synchronised again it would
  // get a 404 and report an error.
  r = g->Exec(segundo->req);
  EXPECT_TRUE(r.Erros.isEmpty()) << r.Erros.join("|").toStdString();
  EXPECT_EQ(FFake->Rotas(), (std::vector<std::string>{"POST /vh/v1/nfse/salvar", "POST /vh/v1/nfse/emitir"}));
  EXPECT_EQ(J(FFake->Pedidos()[0].corpo)["cliente"]["id"], "321");

  // The next run updates the company in place.
  FFake->Limpar();
  // A new generator has no session and starts again from the login, but the stored id 501 now
  // leads it to the update route.
  VhsysSincroniza(true);
  FFake->Responder("POST /vh/v1/nfse/salvar",
                   R"({"success":true,"data":{"id":9003,"cliente":{"id":321},"nfs_total":{"id":57}}})");
  FFake->Responder("POST /vh/v1/nfse/emitir", kOk);
  auto terceiro = Pedido(Rps(44, 14));
  r = TnNfseFactoryTeste()->Exec(terceiro->req);
  EXPECT_TRUE(r.Erros.isEmpty()) << r.Erros.join("|").toStdString();
  EXPECT_EQ(FFake->Rotas()[2], "PUT /vh/v1/empresa/atualizar/501");
  // Still one row after two synchronisations, so the second updated it and did not insert another.
  EXPECT_EQ(Linhas("ESCRITORIOAPITERCEIROS"), 1);
  EXPECT_EQ(Valor("ESCRITORIOAPITERCEIROS", "IDCERTIFICADO").toString(), "cert-ts");
}

// Each rule must stop the batch with one message before the network is touched, and both gateways
// must give the same message.
TEST_F(Gateways, VHSysValidacoesAntesDeQualquerPedido) {
  // Marks batch 12 of series A1 as used, which the third case runs into.
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS, NUMERONS, ID, IDTOTAL)"
      " VALUES (1, 12, 'A1', 1, 5, 5)");
  struct Caso {
    const char* campo;
    QVariant valor;
    const char* mensagem;
  };
  // Each case spoils a single field of a good RPS. The one without a field name spoils the
  // company's email instead, which is kept in the database.
  const Caso casos[] = {
      {"TomadorContatoDDD", QString(),
       "DDD e Telefone do cliente CLIENTE LTDA são obrigatórios. Por favor acesse o Módulo Hiro, no menu "
       "Cadastros/Empresa e informe esses dados."},
      {"TomadorEnderecoCodigoMunicipio", QString(),
       "É obrigatório informar o município do cliente CLIENTE LTDA. Por favor acesse o Módulo Hiro, no menu "
       "Cadastros/Empresa e informe esses dados."},
      {"NumeroLote", 12, "O LoteRps: 12 já foi utilizado. Por favor tente com um numeração superior a essa."},
      {nullptr, {}, "É obrigatório informar o e-mail da empresa 1."},
  };
  for (const Caso& c : casos) {
    // Batch 13 is above the used one, so only the case that sets 12 back fails on the batch
    // number.
    Linha l = Rps(42, 13);
    if (c.campo) l[c.campo] = c.valor;
    if (!c.campo) FConexao->ExecuteDirect("UPDATE ESTAB SET EMAIL = NULL");
    auto lote = Pedido(l);
    for (bool tecno : {false, true}) {
      std::unique_ptr<TnGeradorLote> g;
      if (tecno)
        g = std::make_unique<tecnospeed::TnGeradorLoteTecnoSpeed>();
      else
        g = std::make_unique<vhsys::TnGeradorLoteVHSys>();
      const TnGeradorLoteResponse r = g->Exec(lote->req);
      ASSERT_EQ(r.Erros.size(), 1);
      // Compared by its beginning only, so the message may go on after the expected text.
      EXPECT_TRUE(r.Erros[0].startsWith(QString::fromUtf8(c.mensagem))) << r.Erros[0].toStdString();
    }
    // Put back at once, because the establishment row is shared by the whole suite.
    if (!c.campo) FConexao->ExecuteDirect("UPDATE ESTAB SET EMAIL = 'fiscal@paulista.com.br'");
  }
  // Holds for the eight runs together: not even a login was attempted.
  EXPECT_TRUE(FFake->Pedidos().empty());
  // A higher batch passes the check.
  EXPECT_TRUE(gateway::ValidarRps(Pedido(Rps(42, 13))->req) == std::nullopt);
}

// Follows one generator through three attempts: a refused login, a refused issue and a success.
// What each leaves in the tables decides how the next one begins.
TEST_F(Gateways, VHSysLoginRecusadoNadaGravaEEmitirRecusadoGuardaANota) {
  FFake->Responder("POST /vh/v1/auth/login", R"({"success":false,"data":{"message":"Login inválido"},"code":"401"})",
                   401);
  auto lote = Pedido(Rps());
  vhsys::TnGeradorLoteVHSys g;
  TnGeradorLoteResponse r = g.Exec(lote->req);
  EXPECT_EQ(r.Erros, QStringList{"Erro: Login inválido"});
  // The three counts are added up, so a zero means that none of the tables received a row.
  EXPECT_EQ(Linhas("ESCRITORIOAPITERCEIROS") + Linhas("LOTERPSAPITERCEIROS") + Linhas("LOTERPSPROTOCOLO"), 0);
  // The same object tries again, and each call answers only its own messages.
  FFake->Limpar();
  VhsysSincroniza();
  FFake->Responder("POST /vh/v1/nfse/salvar", kSalvoOk);
  // Scripted with status 200 and success false: the refusal is recognised by the body, not by the
  // HTTP status.
  FFake->Responder("POST /vh/v1/nfse/emitir", R"({"success":false,"data":{"message":"Prefeitura fora do ar"}})");
  r = g.Exec(lote->req);
  // The login message of the first attempt must not come back here.
  EXPECT_EQ(r.Erros, QStringList{"Prefeitura fora do ar"});
  EXPECT_TRUE(r.LoteGerado.isEmpty());
  // The note exists at the gateway once saved, so its id is kept. The protocol row is written only
  // after the issue is accepted.
  EXPECT_EQ(Linhas("LOTERPSAPITERCEIROS"), 1);
  EXPECT_EQ(Linhas("LOTERPSPROTOCOLO"), 0);
  // The next batch sends the saved note as an update.
  FFake->Limpar();
  FFake->Responder("PUT /vh/v1/nfse/atualizar/9001", kSalvoOk);
  FFake->Responder("POST /vh/v1/nfse/emitir", kOk);
  // The same RPS 42 needs a higher batch, since the refused attempt already used 12.
  auto proximo = Pedido(Rps(42, 13));
  r = g.Exec(proximo->req);
  EXPECT_TRUE(r.Erros.isEmpty()) << r.Erros.join("|").toStdString();
  // The update is the very first request: the session of the earlier call is still in use, and the
  // stored id 9001 avoids a duplicate note.
  EXPECT_EQ(FFake->Rotas()[0], "PUT /vh/v1/nfse/atualizar/9001");
  EXPECT_EQ(Linhas("LOTERPSPROTOCOLO"), 1);
}

// Failures are remembered like successes, so a code the gateway does not know is not asked for
// again for each note.
TEST_F(Gateways, VHSysCacheDeMunicipioGuardaFalhas) {
  FFake->Responder("GET /vh/v1/cidade?codigo_ibge=1", R"({"success":false,"data":{"message":"nao achei"}})", 404);
  vhsys::TnWSConsultadorMunicipioCache cache;
  EXPECT_FALSE(cache.GetId("1", "Bearer t").Sucesso);
  EXPECT_EQ(cache.GetId("1", "Bearer t").Erro, "nao achei");
  // Two lookups but one request: the second message came from the cache.
  EXPECT_EQ(FFake->Pedidos().size(), 1u);
  // An answer that is not JSON is a failure that says so.
  FFake->Responder("GET /vh/v1/cidade?codigo_ibge=2", "<html>Bad gateway</html>", 503);
  // The web page cannot be parsed, so the message is built from the status instead of from the
  // answer.
  EXPECT_TRUE(cache.GetId("2", "Bearer t").Erro.contains("não pôde ser lida (HTTP 503)"));
}

// Reads a rejected note, an issued one and one with a bad date through the same object, then
// cancels a note that was never sent and one that was.
TEST_F(Gateways, VHSysConsultaECancelamento) {
  VhsysSincroniza();
  FFake->Responder(
      "GET /vh/v1/nfse/id/9001",
      R"({"success":true,"data":{"nota_situacao":"REJEITADO","nota_numero":"","serie_rps":"A1",)"
      R"("numeracao_rps":"42","numeracao_lote":"12","nfs_status":[{"observacao_status":"CNAE invalido"}]}})");
  vhsys::TnConsultadorNfseVHSys c;
  TnConsultadorNfseRequest q;
  q.CodigoEscrit = 1;
  q.Protocolo = "9001";
  q.PastaLogs = FPasta.path() + "/";
  TnConsultadorNfseResponse r = c.Exec(q);
  // The situation and the remark are joined by a space, so the user sees the reason for the
  // rejection.
  EXPECT_EQ(r.Status, "REJEITADO CNAE invalido");
  EXPECT_TRUE(r.NfseGeradas.isEmpty());
  // The request named neither batch nor RPS; the 12, 42 and A1 in the file name come from the
  // answer.
  EXPECT_TRUE(QFile::exists(FPasta.filePath("consulta_lote_12_rps_42_serie_A1_request.txt")));

  // Replaced rather than queued: a queued answer would be served only after the rejected one had
  // been given once more.
  FFake->Trocar("GET /vh/v1/nfse/id/9001",
                R"({"success":true,"data":{"nota_situacao":"EMITIDA","nota_numero":"880","serie_rps":"A1",)"
                R"("numeracao_rps":"42","nota_data_emissao_rps":"2024-03-05","nota_chave":"AB12",)"
                R"("nota_xml":"http://x/n.xml","nota_key":"k1"}})");
  r = c.Exec(q);
  ASSERT_EQ(r.NfseGeradas.size(), 1);
  EXPECT_EQ(r.NfseGeradas[0].NfseNumero, "880");
  EXPECT_EQ(r.NfseGeradas[0].DataEmissao.date(), QDate(2024, 3, 5));
  EXPECT_EQ(r.XML, "Xml: http://x/n.xml\rDanfe: k1");
  // Two queries on one object share a single login.
  EXPECT_EQ(Contar("POST /vh/v1/auth/login"), 1);

  FFake->Trocar("GET /vh/v1/nfse/id/9001", R"({"success":true,"data":{"nota_situacao":"EMITIDA","nota_numero":"880",)"
                                           R"("nota_data_emissao_rps":"amanha"}})");
  // A date that cannot be read yields an error quoting it, not a note with an empty or invented
  // date.
  r = c.Exec(q);
  EXPECT_TRUE(r.NfseGeradas.isEmpty());
  ASSERT_EQ(r.Erros.size(), 1);
  EXPECT_TRUE(r.Erros[0].contains("amanha"));

  // Cancellation: an RPS never sent is refused here, nothing sent.
  vhsys::TnCanceladorNfseVHSys k;
  TnCanceladorNfseRequest cq;
  cq.CodigoEscrit = 1;
  cq.NfseResumo.NumeroNS = 42;
  // The trailing space imitates a padded column. The message below must show the series trimmed.
  cq.NfseResumo.SerieNS = "A1 ";
  FFake->Limpar();
  TnCanceladorNfseResponse cr = k.Exec(cq);
  EXPECT_FALSE(cr.Sucesso);
  ASSERT_EQ(cr.Erros.size(), 1);
  EXPECT_TRUE(cr.Erros[0].contains("RPS 42 série A1")) << cr.Erros[0].toStdString();
  // The local table has no id for this RPS, so there is nothing to cancel at the gateway and not
  // even a login is made.
  EXPECT_TRUE(FFake->Pedidos().empty());

  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS, NUMERONS, ID, IDTOTAL)"
      " VALUES (1, 12, 'A1', 42, 9001, 55)");
  // The canceller is a new object and synchronises by itself; the company is now expected to be
  // updated, not created.
  VhsysSincroniza(true);
  FFake->Responder("POST /vh/v1/nfse/cancelar", R"({"success":true,"data":{"message":"Cancelamento solicitado"}})");
  cr = k.Exec(cq);
  EXPECT_TRUE(cr.Sucesso);
  // The gateway only accepted the request to cancel, so the result must not be taken for a
  // finished cancellation.
  EXPECT_TRUE(cr.SomenteSolicitacao);
  EXPECT_EQ(cr.ExtensaoArquivo, "txt");
  EXPECT_TRUE(cr.Conteudo.contains("Cancelamento solicitado"));
  // The request carries the stored note id, 9001, not the RPS number the caller gave.
  EXPECT_EQ(J(FFake->Pedidos().back().corpo), J(R"({"ids":["9001"],"motivo_cancelamento":"Cancelamento"})"));
}

// ---- TecnoSpeed ------------------------------------------------------------------------------------

const std::string kCertTs = R"({"id":"cert-1","vencimento":"2025-01-31","nome":"CONTABIL 11222333000181"})";

// Walks the synchroniser through five states of the certificate. The recorded id, the gateway's
// certificate and the upload's answer decide whether anything is sent, which id is kept and
// whether the company is saved.
TEST_F(Gateways, TecnoSpeedSincronizacaoPorCenario) {
  struct Cenario {
    const char* nome;
    // A null pointer means that the office has no row, so the insert path of the table write is
    // tried as well.
    const char* idBanco;  // nullptr: no row
    std::string certificado;
    int statusCert;
    std::string upload;
    int statusUpload;
    bool empresaExiste;
    bool sucesso;
    // The id expected in the table afterwards, including the run that fails and must leave it
    // unchanged.
    const char* idFinal;
    bool envia;
  };
  // At the test's date of 2024-03-10 this certificate has been out of date since 1 February.
  const std::string expirado = R"({"id":"cert-1","vencimento":"2024-01-31","nome":"CONTABIL 11222333000181"})";
  // The same expired certificate gives two outcomes: recorded as cert-1 it stops the run, but with
  // cert-0 recorded a new one is uploaded. The last case is in date but its name lacks the CNPJ;
  // the upload is refused with 409 and the id cert-9 is taken from that refusal.
  const Cenario cenarios[] = {
      {"mesmo valido", "cert-1", kCertTs, 200, "", 0, true, true, "cert-1", false},
      {"vencido e registrado", "cert-1", expirado, 200, "", 0, true, false, "cert-1", false},
      {"outro id", "cert-0", expirado, 200, R"({"data":{"id":"cert-2"}})", 201, false, true, "cert-2", true},
      {"sem certificado", nullptr, R"({"error":{"message":"nao ha"}})", 404, R"({"data":{"id":"cert-3"}})", 201, false,
       true, "cert-3", true},
      {"ja existe", "cert-0", R"({"id":"x","vencimento":"2025-01-31","nome":"OUTRO"})", 200,
       R"({"error":{"message":"Já existe um Certificado","data":{"current":{"id":"cert-9"}}}})", 409, true, true,
       "cert-9", true},
  };
  for (const Cenario& c : cenarios) {
    SCOPED_TRACE(c.nome);
    FFake->Limpar();
    FConexao->ExecuteDirect("DELETE FROM ESCRITORIOAPITERCEIROS");
    if (c.idBanco)
      FConexao->ExecuteDirect("INSERT INTO ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID, IDCERTIFICADO) VALUES (1, 0, ?)",
                              {QString::fromLatin1(c.idBanco)});
    FFake->Responder("GET /ts/nfse/cidades/3550308", "{}");
    FFake->Responder("GET /ts/certificado/11222333000181", c.certificado, c.statusCert);
    // The upload is scripted only where it is expected; an unwanted one would get a 404 and be
    // counted as well.
    if (c.envia) FFake->Responder("POST /ts/certificado", c.upload, c.statusUpload);
    FFake->Responder("GET /ts/empresa/11222333000181", "{}", c.empresaExiste ? 200 : 404);
    FFake->Responder("PATCH /ts/empresa/11222333000181", "{}");
    FFake->Responder("POST /ts/empresa", "{}");
    // In order: office, RPS number, series, batch and folder. They reach the company's document as
    // its numbering.
    const tecnospeed::TnDadosEmpresaResponse r =
        tecnospeed::TnSincronizadorEmpresa().ExecComDadosBanco({1, "42", "A1", "12", FPasta.path() + "/"});
    EXPECT_EQ(r.ResponseComum.Sucesso, c.sucesso) << r.ResponseComum.Mensagem.join("|").toStdString();
    EXPECT_EQ(Valor("ESCRITORIOAPITERCEIROS", "IDCERTIFICADO").toString(), c.idFinal);
    const auto rotas = FFake->Rotas();
    const bool subiu = std::count(rotas.begin(), rotas.end(), "POST /ts/certificado") == 1;
    EXPECT_EQ(subiu, c.envia);
    if (subiu) {
      // The copy is kept in a variable because `p` refers to an element inside it.
      const auto pedidos = FFake->Pedidos();
      const auto& p = *std::find_if(pedidos.begin(), pedidos.end(),
                                    [](const FakeGateway::Pedido& x) { return x.alvo == "/ts/certificado"; });
      ASSERT_TRUE(p.partes.count("arquivo"));
      EXPECT_EQ(p.partes.at("arquivo").content_type, "application/x-pkcs12");
      // The bytes received equal the certificate in the configuration, so the temporary file was
      // complete when it was read.
      EXPECT_EQ(p.partes.at("arquivo").content, nfse_teste::pki().pfx().toStdString());
      EXPECT_EQ(p.partes.at("senha").content, nfse_teste::kSenhaPfx.toStdString());
      // No temporary certificate may remain once the upload has returned.
      EXPECT_TRUE(QDir::temp().entryList({"zuli-cert-*"}).isEmpty());
    }
    if (!c.sucesso) {
      EXPECT_EQ(r.ResponseComum.Mensagem,
                QStringList{"Certificado Vencido. Favor acessar a rotina Cadastros \\ NFSe \\ Configuração de Sistema "
                            "NFSe  e efetuar a troca do Certificado."});
      // The run stopped before the company, so there is no saved document to examine.
      continue;
    }
    const std::string salvo = c.empresaExiste ? "PATCH /ts/empresa/11222333000181" : "POST /ts/empresa";
    EXPECT_EQ(rotas.back(), salvo);
    const Json empresa = J(FFake->Pedidos().back().corpo);
    EXPECT_EQ(empresa["endereco"]["tipoLogradouro"], "Avenida");
    // The joined country is 99, so these two values can come only from the state's Brazilian flag.
    EXPECT_EQ(empresa["endereco"]["codigoPais"], "1058");
    EXPECT_EQ(empresa["endereco"]["descricaoPais"], "Brasil");
    EXPECT_EQ(empresa["nfse"]["config"]["rps"]["numeracao"][0]["numero"], 42);
    // The gateway gets the real password, while the copy on disk, read below, must not contain it.
    EXPECT_EQ(empresa["nfse"]["config"]["prefeitura"]["senha"], kSenhaPref.toStdString());
    EXPECT_EQ(FFake->Pedidos().back().cabecalho("x-api-key"), kTokenApi.toStdString());
    QFile arquivo(FPasta.filePath("JsonEnvidoEmpresa_11222333000181_RPS_42.json"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_FALSE(arquivo.readAll().contains(kSenhaPref.toUtf8()));
  }
  // Only a missing company is created when asked by a query.
  FFake->Limpar();
  FFake->Responder("GET /ts/nfse/cidades/3550308", "{}");
  FFake->Responder("GET /ts/certificado/11222333000181", kCertTs);
  FFake->Responder("GET /ts/empresa/11222333000181", "{}");
  // The company exists, so the query ends with the lookup and sends no PATCH. The folder is left
  // empty as well.
  EXPECT_TRUE(
      tecnospeed::TnSincronizadorEmpresa().ExecConsultarCadastros({1, "42", "A1", "12", {}}).ResponseComum.Sucesso);
  EXPECT_EQ(FFake->Rotas().back(), "GET /ts/empresa/11222333000181");
  EXPECT_EQ(tecnospeed::TipoLogradouro(99), "Rua");
}

// Adds a ready TecnoSpeed office to the common fixture. Its recorded certificate equals the one
// the gateway answers, so synchronising neither uploads nor rewrites the row.
class TecnoSpeed : public Gateways {
 protected:
  void SetUp() override {
    Gateways::SetUp();
    FConexao->ExecuteDirect(
        "INSERT INTO ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID, IDCERTIFICADO) VALUES (1, 0, 'cert-1')");
    // Scripted before each test; a test that clears the fake and then needs a synchronisation has
    // to call this again.
    Sincroniza();
  }
  void Sincroniza() {
    FFake->Responder("GET /ts/nfse/cidades/3550308", "{}");
    FFake->Responder("GET /ts/certificado/11222333000181", kCertTs);
    FFake->Responder("GET /ts/empresa/11222333000181", "{}");
    FFake->Responder("PATCH /ts/empresa/11222333000181", "{}");
  }
  // The query of RPS 42 (series A1) of batch 12, the document the gateway calls doc-42.
  static TnConsultadorNfseRequest ConsultaDoc42() {
    TnConsultadorNfseRequest q;
    q.CodigoEscrit = 1;
    q.NumeroLoteRPS = 12;
    q.SerieRPSOriginal = "A1";
    q.NumeroNSInicio = 42;
    // Notes are asked for by this document id, so it appears in the routes the tests script.
    q.IDNotaTerceiros = "doc-42";
    return q;
  }
};

// One generator sends an RPS, sends it again in another batch, is refused for a third and stops by
// itself on a fourth without a number.
TEST_F(TecnoSpeed, EmissaoGravaUmaLinhaPorTabelaESubstituiAoReenviar) {
  FFake->Responder("POST /ts/nfse", R"({"protocol":"prot-1","documents":[{"id":"doc-42"}]})");
  tecnospeed::TnGeradorLoteTecnoSpeed g;
  auto lote = Pedido(Rps(42, 12));
  TnGeradorLoteResponse r = g.Exec(lote->req);
  EXPECT_TRUE(r.Erros.isEmpty()) << r.Erros.join("|").toStdString();
  EXPECT_EQ(Linhas("LOTERPSAPITERCEIROS"), 1);
  EXPECT_EQ(Linhas("LOTERPSPROTOCOLO"), 1);
  EXPECT_EQ(Valor("LOTERPSAPITERCEIROS", "IDNOTATERCEIROS").toString(), "doc-42");
  EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB").toString(), "prot-1");
  EXPECT_TRUE(QFile::exists(FPasta.filePath("JsonEnvido_Lote_12_rps_42_serie_A1.json")));
  EXPECT_EQ(FFake->Pedidos().back().cabecalho("x-api-key"), kTokenApi.toStdString());

  FFake->Trocar("POST /ts/nfse", R"({"protocol":"prot-2","documents":[{"id":"doc-42b"}]})");
  // The same RPS 42 in batch 13 must replace the rows of batch 12, so the counts below stay at one
  // while the document id changes.
  auto denovo = Pedido(Rps(42, 13));
  r = g.Exec(denovo->req);
  EXPECT_TRUE(r.Erros.isEmpty());
  EXPECT_EQ(Linhas("LOTERPSAPITERCEIROS"), 1);
  EXPECT_EQ(Linhas("LOTERPSPROTOCOLO"), 1);
  EXPECT_EQ(Valor("LOTERPSAPITERCEIROS", "IDNOTATERCEIROS").toString(), "doc-42b");
  EXPECT_TRUE(QFile::exists(FPasta.filePath("JsonEnvido_Lote_13_rps_42_serie_A1.json")));

  FFake->Trocar("POST /ts/nfse",
                R"({"error":{"message":"Nota já emitida","data":{"current":{"situacao":"CONCLUIDO",)"
                R"("codigoVerificacao":"XYZ","emissao":"2024-03-05"}}}})",
                409);
  auto terceiro = Pedido(Rps(43, 14));
  r = g.Exec(terceiro->req);
  // The refusal's message is extended with the situation, verification code and date of the note
  // the gateway already has.
  EXPECT_EQ(r.Erros, QStringList{"Nota já emitida - Situação:CONCLUIDO - Codigo Verificação:XYZ - Emissao:2024-03-05"});
  EXPECT_TRUE(r.LoteGerado.isEmpty());
  // Three batches went through the same object, yet the certificate was asked for once: the office
  // is synchronised a single time per object.
  EXPECT_EQ(Contar("GET /ts/certificado/11222333000181"), 1);

  // An empty number is a data error, nothing sent.
  Linha vazio = Rps(0, 15);
  // Passing 0 would be a valid number, so the column is set to null to get an empty one.
  vazio["IdentificacaoRpsNumero"] = QVariant();
  auto quarto = Pedido(vazio);
  const auto antes = FFake->Pedidos().size();
  r = g.Exec(quarto->req);
  ASSERT_EQ(r.Erros.size(), 1);
  EXPECT_TRUE(r.Erros[0].contains("rps/numero"));
  // The count is unchanged, so the error came while the document was being built.
  EXPECT_EQ(FFake->Pedidos().size(), antes);
}

// Tries the four statuses a query can meet here and checks which of them give a note, and when the
// gateway is asked to resolve one again.
TEST_F(TecnoSpeed, ConsultaResolveCanceladoERejeitado) {
  // Each call scripts the note, its XML and the resolve route, then uses a new query object, so no
  // state passes from one status to the next.
  const auto consultar = [&](const std::string& nota, const std::string& xml, int statusXml) {
    FFake->Responder("GET /ts/nfse/doc-42", nota);
    FFake->Responder("GET /ts/nfse/xml/doc-42", xml, statusXml);
    FFake->Responder("POST /ts/nfse/resolve/doc-42", "{}");
    tecnospeed::TnConsultadorNfseTecnoSpeed c;
    TnConsultadorNfseRequest q = ConsultaDoc42();
    q.PastaLogs = FPasta.path() + "/";
    return c.Exec(q);
  };
  TnConsultadorNfseResponse r = consultar(
      R"({"status":"CONCLUIDO","numeroNfse":"880","rps":{"numero":42,"serie":"A1","dataEmissao":"2024-03-05T10:00"},)"
      R"("retorno":{"codigoVerificacao":"CV1","situacao":""},"resolve":{"success":false}})",
      "<nfse/>", 200);
  ASSERT_EQ(r.NfseGeradas.size(), 1);
  EXPECT_EQ(r.NfseGeradas[0].NfseNumero, "880");
  EXPECT_EQ(r.Status, "CONCLUIDO");
  EXPECT_EQ(r.XML, "<nfse/>");
  auto rotas = FFake->Rotas();
  // The note said resolve.success false, so the client asks for it to be resolved, exactly once.
  EXPECT_EQ(std::count(rotas.begin(), rotas.end(), "POST /ts/nfse/resolve/doc-42"), 1);
  EXPECT_TRUE(QFile::exists(FPasta.filePath("JsonResponse_Lote_12_rps_42_serie_A1.json")));

  // Clearing also removed the fixture's answers, which the next new object needs to synchronise.
  FFake->Limpar();
  Sincroniza();
  r = consultar(R"({"status":"CANCELADO","numeroNfse":"880","rps":{"numero":42,"dataEmissao":"2024-03-05"},)"
                R"("cancelamento":{"date":"2024-03-08"},"resolve":{"success":true}})",
                R"({"message":"XML em processamento"})", 202);
  ASSERT_EQ(r.NfseGeradas.size(), 1);
  // A cancelled note is still returned, marked "2" and with its cancellation date, so the caller
  // can update its records.
  EXPECT_EQ(r.NfseGeradas[0].Status, "2");
  EXPECT_EQ(r.NfseGeradas[0].DataCancelamento.date(), QDate(2024, 3, 8));
  // An XML answered with 202 is not ready. Its message is passed on as the complement of the
  // status.
  EXPECT_EQ(r.ComplementoStatus, "XML em processamento");
  rotas = FFake->Rotas();
  // This time resolve.success was true, so no further request is made.
  EXPECT_EQ(std::count(rotas.begin(), rotas.end(), "POST /ts/nfse/resolve/doc-42"), 0);

  for (const char* status : {"REJEITADO", "PROCESSANDO"}) {
    FFake->Limpar();
    Sincroniza();
    r = consultar(std::string(R"({"status":")") + status +
                      R"(","rps":{"numero":42},"retorno":{"situacao":"Erro","mensagemRetorno":"CNPJ invalido"},)"
                      R"("resolve":{"success":true}})",
                  "{}", 200);
    EXPECT_TRUE(r.NfseGeradas.isEmpty()) << status;
    // With no note to return, the status is made of the situation and the city hall's message, not
    // of REJEITADO or PROCESSANDO.
    EXPECT_EQ(r.Status, "Erro CNPJ invalido");
  }
}

// The first call asks for the cancellation and stores its protocol; later calls find that protocol
// and only ask how it is going.
TEST_F(TecnoSpeed, CancelamentoEmDoisPassos) {
  tecnospeed::TnCanceladorNfseTecnoSpeed k;
  TnCanceladorNfseRequest q;
  q.CodigoEscrit = 1;
  q.NfseResumo.NumeroNS = 42;
  q.NfseResumo.SerieNS = "A1";
  // There is no stored document id yet, so the refusal is local and nothing is sent.
  TnCanceladorNfseResponse r = k.Exec(q);
  EXPECT_FALSE(r.Sucesso);
  EXPECT_TRUE(FFake->Pedidos().empty());

  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS, NUMERONS, ID, IDTOTAL, IDNOTATERCEIROS)"
      " VALUES (1, 12, 'A1', 42, 0, 0, 'doc-42')");
  // The protocol row from the issue must exist, since the cancellation's protocol is written into
  // it.
  FConexao->ExecuteDirect(
      "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, SERIERPSORIGINAL, "
      "STATUS,"
      " NUMERONSINICIO, NUMERONSFIM) VALUES (1, 12, 'prot-emissao', CURRENT_TIMESTAMP, 'A1', '2', 42, 42)");
  FFake->Responder("POST /ts/nfse/cancelar/doc-42", R"({"data":{"protocol":"prot-canc"}})");
  FFake->Responder("GET /ts/nfse/xml/doc-42", R"({"error":{"message":"sem xml"}})", 404);
  r = k.Exec(q);
  // The cancellation counts as requested even though the XML could not be fetched; that failure is
  // reported only in Erros.
  EXPECT_TRUE(r.Sucesso);
  EXPECT_TRUE(r.SomenteSolicitacao);
  EXPECT_EQ(r.ComplementoStatus, "Solicitação Enviada");
  for (const auto& p : FFake->Pedidos())
    if (p.alvo == "/ts/nfse/cancelar/doc-42") {
      EXPECT_EQ(J(p.corpo), J(R"({"codigo":"1","motivo":"Normal"})"));
    }
  EXPECT_EQ(r.Erros, QStringList{"sem xml"});
  // The two protocols live in separate columns, and the one from the issue must survive.
  EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLOCANCEL").toString(), "prot-canc");
  EXPECT_EQ(Valor("LOTERPSPROTOCOLO", "PROTOCOLORECEB").toString(), "prot-emissao");

  FFake->Limpar();
  FFake->Responder("GET /ts/nfse/cancelar/status/prot-canc",
                   R"({"data":{"protocol":"prot-canc","date":"2024-03-09T11:00:00","response":"Cancelada"}})");
  FFake->Responder("GET /ts/nfse/xml/doc-42", "<cancelada/>");
  // The script has neither the cancel route nor the synchronisation routes, so the same object has
  // to manage with the status query and the XML.
  r = k.Exec(q);
  EXPECT_TRUE(r.Sucesso);
  EXPECT_FALSE(r.SomenteSolicitacao);
  EXPECT_EQ(r.ComplementoStatus, "Cancelada");
  EXPECT_EQ(r.Conteudo, "<cancelada/>");
  EXPECT_EQ(r.DataCancelamento.date(), QDate(2024, 3, 9));
  auto rotas = FFake->Rotas();
  // A second cancellation must not be posted while one is already registered.
  EXPECT_EQ(std::count(rotas.begin(), rotas.end(), "POST /ts/nfse/cancelar/doc-42"), 0);

  FFake->Limpar();
  FFake->Responder("GET /ts/nfse/cancelar/status/prot-canc", R"({"message":"Aguardando prefeitura"})", 201);
  FFake->Responder("GET /ts/nfse/xml/doc-42", "<x/>");
  r = k.Exec(q);
  EXPECT_TRUE(r.Sucesso);
  // A 201 on the status query means the city hall has not finished: the call succeeds but stays a
  // mere request, with the gateway's message as its complement.
  EXPECT_TRUE(r.SomenteSolicitacao);
  EXPECT_EQ(r.ComplementoStatus, "Aguardando prefeitura");
}

TEST_F(Gateways, NenhumLogGuardaSegredos) {
  // Every run above wrote the internal-use log; none of the secrets is in it.
  VhsysSincroniza();
  // An exchange made here carries the login, the password and the certificate, so the test has
  // something to find even when it runs alone.
  EXPECT_TRUE(vhsys::TnSincronizadorEmpresa().ExecComDadosBanco(1).Sucesso);
  QFile log(Settings::current().dataFolder() + "/logs/nfse.log");
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray texto = log.readAll();
  // Without this check an empty log would pass the search for secrets.
  EXPECT_TRUE(texto.contains("v1/auth/login"));
  // The certificate is looked for by the first 40 characters of its Base64 form, enough to
  // recognise it if it had been written.
  for (const QString& s :
       {kSenhaVh, kChaveVh, kTokenApi, kSenhaPref, nfse_teste::kSenhaPfx, QStringLiteral("tok-vh-9f8e7d6c"),
        QString::fromLatin1(nfse_teste::pki().pfx().toBase64().left(40))})
    EXPECT_FALSE(texto.contains(s.toUtf8())) << s.toStdString();
}

// Mangled answers of both queries: read or refused with a message, never a crash.
TEST_F(TecnoSpeed, RespostasMutiladasNuncaDerrubam) {
  tecnospeed::TnConsultadorNfseTecnoSpeed ts;
  const TnConsultadorNfseRequest q = ConsultaDoc42();
  FFake->Responder("GET /ts/nfse/xml/doc-42", "<x/>");
  FFake->Responder("POST /ts/nfse/resolve/doc-42", "{}");
  const QByteArray notaTs =
      R"({"status":"CONCLUIDO","numeroNfse":"880","rps":{"numero":42,"serie":"A1","dataEmissao":"2024-03-05"},)"
      R"("retorno":{"codigoVerificacao":"CV1","situacao":"","mensagemRetorno":"ok"},"resolve":{"success":true}})";
  // Each damaged copy replaces the scripted answer, so the next query reads exactly that copy. At
  // most 60 are tried.
  const int lidas = test::LerMutacoes(notaTs, {.maximo = 60}, [&](const QByteArray& copia) {
    FFake->Trocar("GET /ts/nfse/doc-42", copia.toStdString());
    // An Error is a proper refusal and is accepted. An exception of another kind is not caught
    // here and would fail the test.
    try {
      ts.Exec(q);
    } catch (const Error&) {
    }
  });
  // Guards against a helper that produced hardly any copies and so let the test pass without
  // trying much.
  EXPECT_GT(lidas, 10);

  // The VHSys side needs its own synchronisation answers, as the fixture prepares only
  // TecnoSpeed's.
  VhsysSincroniza();
  vhsys::TnConsultadorNfseVHSys vh;
  TnConsultadorNfseRequest qv;
  qv.CodigoEscrit = 1;
  qv.Protocolo = "9001";
  const QByteArray notaVh =
      R"({"success":true,"data":{"nota_situacao":"EMITIDA","nota_numero":"880","serie_rps":"A1",)"
      R"("numeracao_rps":"42","nota_data_emissao_rps":"2024-03-05","nfs_status":[{"observacao_status":"x"}]}})";
  test::LerMutacoes(notaVh, {.maximo = 60}, [&](const QByteArray& copia) {
    FFake->Trocar("GET /vh/v1/nfse/id/9001", copia.toStdString());
    try {
      vh.Exec(qv);
    } catch (const Error&) {
    }
  });
}

// An answer's number is read exactly or refused naming its member: an amount
// a double would round is never taken as another value.
TEST_F(TecnoSpeed, NumeroQueNaoSeLeExatamenteEhRecusado) {
  tecnospeed::TnConsultadorNfseTecnoSpeed ts;
  const TnConsultadorNfseRequest q = ConsultaDoc42();
  FFake->Responder("GET /ts/nfse/xml/doc-42", "<x/>");
  FFake->Responder("POST /ts/nfse/resolve/doc-42", "{}");
  // The amount has 25 digits, while a double keeps about 15 to 17, so reading it as one would
  // change its value unnoticed.
  FFake->Responder("GET /ts/nfse/doc-42",
                   R"({"status":"CONCLUIDO","numeroNfse":"880","valorServicos":99999999999999999999999.99,)"
                   R"("rps":{"numero":42,"serie":"A1","dataEmissao":"2024-03-05"}})");
  try {
    ts.Exec(q);
    ADD_FAILURE() << "the answer was taken";
  } catch (const Error& e) {
    // The message must quote the digits as they came, which shows that they were not rounded on
    // the way, and must name the member.
    EXPECT_TRUE(e.mensagem().contains("99999999999999999999999.99")) << e.what();
    EXPECT_TRUE(e.mensagem().contains("valorServicos")) << e.what();
  }
}

}  // namespace
