// The office's NFS-e configuration read from CFGNFSE (keys in any letter
// case, secrets deciphered) and the certificate chosen once per run.
#include "nfse_pki.h"
#include "qtprint.h"
#include "test_database.h"

#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/nfse.h>
#include <platform/settings.h>

#include <QScopeGuard>
#include <QTemporaryDir>

using namespace platform;
using nfse_teste::pki;

namespace {

const QString kSenhaWs = QStringLiteral("Senha-WS-2024");

class ConfiguracaoNFSe : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    pki();  // settings of this process first: the cipher's key lives beside them
    auto& con = test::AbrirBancoTeste(true);
    // Until the register's own schema step is here, the table as it will be.
    if (!nDMSQLDataSet().PegarTemRegistro("RDB$RELATIONS", "RDB$RELATION_NAME", "TRIM(RDB$RELATION_NAME) = ?",
                                          {"CFGNFSE"}))
      con.ExecuteDefinition(
          "CREATE TABLE CFGNFSE (CODIGOCFGNFSE SMALLINT NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(100) "
          "NOT NULL, TIPOAMBIENTE VARCHAR(1) DEFAULT '1' NOT NULL, SENHA VARCHAR(200), CONFIGURACOES "
          "BLOB SUB_TYPE TEXT, CERTCONTEUDO BLOB SUB_TYPE TEXT, CERTSENHA VARCHAR(200), FOTOGRANDE BLOB)");
    TransactionGuard guarda(con);
    const FieldCipher& cifra = FieldCipher::current();
    const char* cfg =
        "insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, SENHA, CONFIGURACOES, CERTCONTEUDO,"
        " CERTSENHA) values (?, ?, ?, ?, ?, ?, ?)";
    con.ExecuteDirect(cfg,
                      {1, "GINFES HOMOLOGAÇÃO", "2", cifra.encipher(kSenhaWs),
                       "URLEnvio=https://homologacao.exemplo/ServiceGinfes\r\nSoapActionEnvio=urn:RecepcionarLoteRps"
                       "\r\nurlcancelamento = https://homologacao.exemplo/cancelar \r\nLogin=escritorio.modelo\r\n"
                       "Token=tok-123456\r\nVazia=",
                       cifra.encipher(Nutil::CodificarBase64(pki().pfx())), cifra.encipher(nfse_teste::kSenhaPfx)});
    con.ExecuteDirect(
        cfg, {2, "SEM CERTIFICADO", "1", QVariant(), "Url=https://producao.exemplo/ws", QVariant(), QVariant()});
    const char* escrit = "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOCFGNFSE) values (?, ?, ?)";
    con.ExecuteDirect(escrit, {21, "ESCRITORIO COM CERTIFICADO", 1});
    con.ExecuteDirect(escrit, {22, "ESCRITORIO SEM CERTIFICADO", 2});
    con.ExecuteDirect(escrit, {23, "ESCRITORIO SEM CONFIGURACAO", QVariant()});
    guarda.commit();
  }
  void SetUp() override {
    BancoTeste::SetUp();
    TnUtilNFSE::EsquecerCertificado();
    Settings::current().remove("NfseCertificadosPasta");
    Settings::current().remove("NfseCertificado");
  }
};

}  // namespace

TEST_F(ConfiguracaoNFSe, ReadsKeysInAnyLetterCaseAndDeciphersTheSecrets) {
  const struct {
    const char* chave;
    const char* valor;
  } casos[] = {
      {"URLEnvio", "https://homologacao.exemplo/ServiceGinfes"},
      {"UrlEnvio", "https://homologacao.exemplo/ServiceGinfes"},  // the other spelling
      {"SoapActionEnvio", "urn:RecepcionarLoteRps"},
      {"URLCancelamento", "https://homologacao.exemplo/cancelar"},  // blanks around key and value
      {"UrlConsultaLote", ""},                                      // absent
      {"Vazia", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(TnUtilNFSE::VarNfse(c.chave, 21), QString::fromUtf8(c.valor)) << c.chave;

  const std::optional<TCfgNfse> cfg = TnUtilNFSE::PegarCfgNfsePorEscrit(21);
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->codigo, 1);
  EXPECT_EQ(cfg->tipoAmbiente, "2");
  EXPECT_EQ(TnUtilNFSE::ExtrairURLDaCfgNfse(*cfg, "urlenvio"), "https://homologacao.exemplo/ServiceGinfes");
  EXPECT_TRUE(cfg->FSenhaCifrada.startsWith(FieldCipher::Marca));  // kept enciphered in the row
  EXPECT_EQ(cfg->senha(), kSenhaWs);
  EXPECT_EQ(cfg->certificado(), pki().pfx());
  EXPECT_EQ(cfg->senhaCertificado(), nfse_teste::kSenhaPfx);

  QString login, senha;
  TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(21, login, senha);
  EXPECT_EQ(login, "escritorio.modelo");
  EXPECT_EQ(senha, kSenhaWs);

  EXPECT_FALSE(TnUtilNFSE::PegarCfgNfsePorEscrit(23));
  EXPECT_EQ(TnUtilNFSE::VarNfse("Url", 23), "");
  EXPECT_EQ(TnUtilNFSE::VarNfse("Url", 22), "https://producao.exemplo/ws");
  EXPECT_EQ(TnUtilNFSE::PegarCfgNfsePorEscrit(22)->senha(), "");
}

TEST_F(ConfiguracaoNFSe, AMissingRequiredKeyIsAnErrorNamingIt) {
  for (const char* chave : {"UrlConsultaLote", "Vazia"}) {
    try {
      TnUtilNFSE::VarNfse(chave, 21, true);
      ADD_FAILURE() << chave << " aceita";
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(QStringLiteral("\"%1\"").arg(chave))) << e.mensagem().toStdString();
    }
  }
  try {
    TnUtilNFSE::VarNfse("UrlEnvio", 23, true);
    ADD_FAILURE() << "escritório sem configuração aceito";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("UrlEnvio"));
    EXPECT_TRUE(e.mensagem().contains("23"));
  }
}

TEST_F(ConfiguracaoNFSe, TheCertificateIsChosenOnceThroughTheDialogs) {
  Settings::current().setValue("NfseCertificadosPasta", pki().pasta);  // a second one, in the folder
  Settings::current().setValue("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
  const QList<CertificateStore::Info> lista = CertificateStore().disponiveis(21);
  ASSERT_EQ(lista.size(), 2);
  EXPECT_EQ(lista[0].id, "CFGNFSE:1");
  EXPECT_TRUE(lista[0].descricao.startsWith("ESCRITORIO TESTE LTDA:12345678000195 (configuração NFS-e 1)"));

  auto dialogos = std::make_unique<ScriptedDialogs>();
  dialogos->expect("Certificado:", lista[1].descricao);
  DialogsGuard guarda(std::move(dialogos));
  EXPECT_EQ(TnUtilNFSE::PegarCertificado(21), lista[1].id);
  EXPECT_EQ(TnUtilNFSE::PegarCertificado(21), lista[1].id);  // no second question
  EXPECT_TRUE(static_cast<ScriptedDialogs&>(guarda.dialogs()).done());

  // The chosen certificate signs.
  QString xml = "<Lote xmlns=\"urn:teste\"><LoteRps Id=\"L1\"><Numero>1</Numero></LoteRps></Lote>";
  TnUtilNFSE::AssinarTagXML(xml, "LoteRps", TnUtilNFSE::PegarCertificado(21));
  EXPECT_EQ(XmlSigner::verificar(xml, pki().certClientePem()), 1);
}

TEST_F(ConfiguracaoNFSe, WithoutAScreenTheOnlyCertificateOrTheOneASettingNames) {
  DialogsGuard guarda(std::make_unique<HeadlessDialogs>());
  EXPECT_EQ(TnUtilNFSE::PegarCertificado(21), "CFGNFSE:1");  // the office's only one
  EXPECT_THROW(TnUtilNFSE::PegarCertificado(22), Error);     // none
  EXPECT_THROW(TnUtilNFSE::PegarCertificado(23), Error);
  EXPECT_EQ(GetCoDSAssinadorInstancia().EscolherCertificado(22), "");  // the signer component answers blank
  EXPECT_EQ(CriarDllDSAssinador().EscolherCertificado(21), "CFGNFSE:1");

  TnUtilNFSE::EsquecerCertificado();
  Settings::current().setValue("NfseCertificadosPasta", pki().pasta);
  Settings::current().setValue("NfseSenhaCertificado_cliente.p12", nfse_teste::kSenhaPfx);
  try {
    TnUtilNFSE::PegarCertificado(21);
    ADD_FAILURE() << "dois certificados sem indicação";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("NfseCertificado"));
  }
  Settings::current().setValue("NfseCertificado", "cliente.p12");
  EXPECT_EQ(TnUtilNFSE::PegarCertificado(21), pki().clientePfx());
  EXPECT_EQ(TnUtilNFSE::PegarCertificado(22), pki().clientePfx());  // the folder serves every office
}

// Asked for again, a configuration reads as it was while its row stands, and
// anew once it changed: committed by another connection, written twice by the
// program's own open transaction (under one version), undone, or another row
// named by the office.
TEST_F(ConfiguracaoNFSe, AConfigurationIsReadAgainOnceItsRowChanged) {
  const QString original = TnUtilNFSE::PegarCfgNfsePorEscrit(22)->configuracoes;
  auto outra = nSQLConnectionNew(ConnectionSettings::fromText(test::CaminhoBancoTeste()));
  const auto restaurar = qScopeGuard([&] {
    outra->ExecuteDirect("update CFGNFSE set CONFIGURACOES = ? where CODIGOCFGNFSE = 2", {original});
    outra->ExecuteDirect("update ESCRITORIO set CODIGOCFGNFSE = 2 where CODIGOESCRIT = 22");
  });
  const auto url = [] { return TnUtilNFSE::VarNfse("Url", 22); };
  const auto gravar = [](TnDMConexao& con, const QString& valor) {
    con.ExecuteDirect("update CFGNFSE set CONFIGURACOES = ? where CODIGOCFGNFSE = 2", {"Url=" + valor});
  };
  EXPECT_EQ(url(), "https://producao.exemplo/ws");
  EXPECT_EQ(url(), "https://producao.exemplo/ws");
  gravar(*outra, "https://outra.exemplo/ws");
  EXPECT_EQ(url(), "https://outra.exemplo/ws");
  FConexao->StartTransaction();
  for (const char* valor : {"https://a.exemplo/ws", "https://b.exemplo/ws"}) {
    gravar(*FConexao, valor);
    EXPECT_EQ(url(), valor);
  }
  FConexao->RollBack();
  EXPECT_EQ(url(), "https://outra.exemplo/ws");
  outra->ExecuteDirect("update ESCRITORIO set CODIGOCFGNFSE = 1 where CODIGOESCRIT = 22");
  EXPECT_EQ(TnUtilNFSE::PegarCfgNfsePorEscrit(22)->codigo, 1);
  EXPECT_EQ(url(), "");
}

// A certificate loaded again after its row or its file changed is the new
// one; while they stand it is the same.
TEST_F(ConfiguracaoNFSe, ACertificateIsLoadedAgainOnceItsRowOrFileChanged) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  // A second certificate: the loopback server's key and certificate.
  for (const char* f : {"servidor.key", "servidor.pem"}) QFile::copy(pki().arquivo(f), pasta.filePath(f));
  nfse_teste::openssl(pasta.path(), {"pkcs12", "-export", "-inkey", "servidor.key", "-in", "servidor.pem", "-out",
                                     "outro.p12", "-passout", "pass:" + nfse_teste::kSenhaPfx});
  QFile lido(pasta.filePath("outro.p12"));
  ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
  const QByteArray outro = lido.readAll();
  const QString escritorio = QStringLiteral("ESCRITORIO TESTE LTDA:12345678000195");

  const FieldCipher& cifra = FieldCipher::current();
  const auto conteudo = [&](const QByteArray& pfx) {
    FConexao->ExecuteDirect("update CFGNFSE set CERTCONTEUDO = ? where CODIGOCFGNFSE = 1",
                            {cifra.encipher(Nutil::CodificarBase64(pfx))});
  };
  const auto restaurar = qScopeGuard([&] { conteudo(pki().pfx()); });
  EXPECT_EQ(TnUtilNFSE::CarregarCertificado("CFGNFSE:1").nome, escritorio);
  EXPECT_EQ(TnUtilNFSE::CarregarCertificado("CFGNFSE:1").nome, escritorio);
  conteudo(outro);
  EXPECT_EQ(TnUtilNFSE::CarregarCertificado("CFGNFSE:1").nome, "127.0.0.1");

  const QString arquivo = pasta.filePath("escritorio.p12");
  Settings::current().setValue("NfseSenhaCertificado_escritorio.p12", nfse_teste::kSenhaPfx);
  const auto escrever = [&](const QByteArray& pfx) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(pfx);
  };
  escrever(pki().pfx());
  EXPECT_EQ(TnUtilNFSE::CarregarCertificado(arquivo).nome, escritorio);
  escrever(outro);
  EXPECT_EQ(TnUtilNFSE::CarregarCertificado(arquivo).nome, "127.0.0.1");
  QFile::remove(arquivo);
  EXPECT_THROW(TnUtilNFSE::CarregarCertificado(arquivo), Error);
}

// The program closes one database and opens another holding a row of the
// same code under the same version: each database is served its own row.
TEST_F(ConfiguracaoNFSe, EachDatabaseIsServedItsOwnConfigurationRow) {
  QTemporaryDir pasta;
  ASSERT_TRUE(pasta.isValid());
  TnDMConexao& con = nDMConexao();
  const ConnectionSettings doTeste = con.settings();
  const auto voltar = qScopeGuard([&] { con.open(doTeste); });
  const auto abrir = [&](const char* arquivo) {
    ConnectionSettings s = doTeste;
    s.path = pasta.filePath(arquivo);
    con.open(s);
  };
  const auto criar = [&](const char* arquivo, const char* url) {
    abrir(arquivo);
    con.ExecuteDefinition(
        "CREATE TABLE ESCRITORIO (CODIGOESCRIT INTEGER NOT NULL PRIMARY KEY, CODIGOCFGNFSE SMALLINT)");
    con.ExecuteDefinition(
        "CREATE TABLE CFGNFSE (CODIGOCFGNFSE SMALLINT NOT NULL PRIMARY KEY, CONFIGURACOES BLOB SUB_TYPE TEXT)");
    con.ExecuteDirect("insert into ESCRITORIO values (22, 2)");
    con.ExecuteDirect("insert into CFGNFSE values (2, ?)", {QStringLiteral("Url=") + url});
  };
  const auto versao = [&](const char* arquivo) {
    abrir(arquivo);
    return con.PrimeiraLinha("SELECT RDB$RECORD_VERSION FROM CFGNFSE WHERE CODIGOCFGNFSE = 2")->value(0).toLongLong();
  };
  criar("a.fdb", "https://a.exemplo/ws");
  criar("b.fdb", "https://b.exemplo/ws");
  // The same row version in both: the writer's transaction number, which
  // the engine's own transactions of a new file may move apart. The older
  // row is written again, by a later transaction, until they meet.
  qint64 versaoA = versao("a.fdb"), versaoB = versao("b.fdb");
  for (int i = 0; i < 50 && versaoA != versaoB; ++i) {
    const bool aAtras = versaoA < versaoB;
    const char* atrasado = aAtras ? "a.fdb" : "b.fdb";
    abrir(atrasado);
    con.ExecuteDirect("update CFGNFSE set CONFIGURACOES = CONFIGURACOES where CODIGOCFGNFSE = 2");
    (aAtras ? versaoA : versaoB) = versao(atrasado);
  }
  ASSERT_EQ(versaoA, versaoB) << "the two rows' versions differ: the case is not set up";
  abrir("a.fdb");
  EXPECT_EQ(TnUtilNFSE::VarNfse("Url", 22), "https://a.exemplo/ws");
  abrir("b.fdb");
  EXPECT_EQ(TnUtilNFSE::VarNfse("Url", 22), "https://b.exemplo/ws");
  abrir("a.fdb");
  EXPECT_EQ(TnUtilNFSE::VarNfse("Url", 22), "https://a.exemplo/ws");
}
