// The NFS-e configuration register on Firebird: the template by system, the
// fields each system asks for, secrets kept enciphered, the gateway's
// certificate identifier reset.
#include <gtest/gtest.h>
#include <platform/crypto.h>
#include <platform/csvio.h>
#include <platform/schema.h>
#include <platform/db.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/session.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTextStream>
#include <QTemporaryDir>

#include "ZuliCfgSegredos.h"
#include "ZuliDMCFGNFSE.h"
#include "gravar_registro.h"
#include "test_database.h"

using namespace platform;
using zuli::DecifrarSegredosConfiguracao;

namespace {

const char* const SenhaClara = "S3nhaW3bS3rv1c3";
const char* const SenhaCertClara = "C3rtS3nh4!";
const QByteArray CertBytes = QByteArray("PFX-TESTE-CONTEUDO-DO-CERTIFICADO-") + QByteArray(300, '\x7f');

class CfgNfse : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    con.ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (1058, 'BRASIL')");
    con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values ('SP', 'SAO PAULO', 1058)");
    const char* mun =
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, SISTEMANFSE)"
        " values ('SP', ?, ?, ?, ?)";
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
    const struct { int escrit, sistema; } casos[] = {{2, 2}, {7, 7}, {11, 11}, {156, 156}, {30, 30}};
    for (const auto& c : casos) {
      con.ExecuteDirect(mun, {c.escrit, c.escrit, QString("MUN %1").arg(c.escrit), c.sistema});
      con.ExecuteDirect(
          "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC)"
          " values (1, ?, 'E', 'SP', ?)",
          {c.escrit, c.escrit});
      con.ExecuteDirect(
          "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB)"
          " values (?, 'ESCRIT', 1, ?)",
          {c.escrit, c.escrit});
    }
    g.commit();
  }
  void SetUp() override {
    test::BancoTeste::SetUp();
    SelectionParams& s = TnSelecao::GetParams();
    if (!s.has("CodigoEscrit")) s.add("CodigoEscrit", QMetaType::fromType<int>());
    FConexao->ExecuteDirect("delete from CFGNFSE");
  }
  void escritorio(int codigo) { TnSelecao::GetParams().setValue("CodigoEscrit", codigo); }
  QString incluir(TZuliDMCFGNFSE& dm, int codigo, const QString& descricao) {
    dm.Abrir();
    dm.nClientDataSet.append();
    dm.nClientDataSet["CODIGOCFGNFSE"].setValue(codigo);
    dm.nClientDataSet["DESCRICAO"].setValue(descricao);
    return dm.nClientDataSet["CONFIGURACOES"].asString();
  }
  QString gravar(TZuliDMCFGNFSE& dm) { return test::Gravar(dm).mensagem; }
  QString certArquivo() {
    const QString caminho = FPasta.filePath("cert.pfx");
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(CertBytes);
    return caminho;
  }
  QVariant bruto(const char* coluna, int codigo = 1) {
    return FConexao->ExecuteQueryView(QString("select %1 from CFGNFSE where CODIGOCFGNFSE = ?").arg(coluna), {codigo})
        ->field(0)
        .value();
  }
  QTemporaryDir FPasta{QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("cfg-XXXXXX")};
};

TEST_F(CfgNfse, NewRecordTakesTheTemplateOfTheOfficesSystem) {
  const struct {
    int escrit;
    QString texto;
  } casos[] = {
      {2,
       "EnvioLote=<urlEnvioLote>\r\nConsultaSituacao=<urlConsultaSituacao>\r\nConsultaLoteRPS=<urlConsultaLoteRPS>"
       "\r\nCancelarNfseEnvio=<urlCancelarNfseEnvio>"},
      {7, "URLAmbiente=<urlAmbiente>"},
      {11, ""},
      {0, ""},
  };
  for (const auto& c : casos) {
    escritorio(c.escrit);
    TZuliDMCFGNFSE dm;
    EXPECT_EQ(incluir(dm, 1, "x"), c.texto) << c.escrit;
    dm.nClientDataSet.cancel();
  }
  // A text the user typed is kept.
  escritorio(2);
  TZuliDMCFGNFSE dm;
  incluir(dm, 1, "Própria");
  dm.nClientDataSet["CONFIGURACOES"].setValue("EnvioLote=https://nfse.exemplo/ws");
  ASSERT_EQ(gravar(dm), "");
  EXPECT_EQ(bruto("CONFIGURACOES").toString(), "EnvioLote=https://nfse.exemplo/ws");
}

TEST_F(CfgNfse, SecretFieldsFollowTheSystem) {
  const struct {
    int escrit;
    bool senha, cert;
  } casos[] = {{0, false, false}, {2, false, false}, {30, true, false}, {156, true, true}};
  for (const auto& c : casos) {
    escritorio(c.escrit);
    TZuliDMCFGNFSE dm;
    incluir(dm, 1, "x");
    dm.DepoisConfigurar(nullptr);
    EXPECT_EQ(dm.EdEnabledField(dm.nClientDataSet["SENHA"]), c.senha) << c.escrit;
    EXPECT_EQ(dm.EdEnabledField(dm.nClientDataSet["CERTCONTEUDO"]), c.cert) << c.escrit;
    EXPECT_EQ(Tela(dm.nClientDataSet["CERTSENHA"]).required(), c.cert) << c.escrit;
    dm.nClientDataSet.cancel();
  }
}

TEST_F(CfgNfse, SecretsAreStoredEncipheredAndReadBackInClear) {
  escritorio(156);
  {
    TZuliDMCFGNFSE dm;
    incluir(dm, 1, "Gateway");
    dm.DepoisConfigurar(nullptr);
    dm.nClientDataSet["SENHA"].setValue(SenhaClara);
    dm.nClientDataSet["CERTSENHA"].setValue(SenhaCertClara);
    dm.nClientDataSet["CONFIGURACOES"].setValue("URLEnvio=https://api.exemplo/nfse\r\nToken=tok-123-segredo");
    dm.CarregarCertificado(certArquivo());
    ASSERT_EQ(gravar(dm), "");
  }
  for (const char* coluna : {"SENHA", "CERTSENHA", "CERTCONTEUDO"})
    EXPECT_TRUE(FieldCipher::isEnciphered(bruto(coluna).toString())) << coluna;
  const QString cfg = bruto("CONFIGURACOES").toString();
  EXPECT_TRUE(cfg.startsWith("URLEnvio=https://api.exemplo/nfse\r\nToken=ZC1:")) << cfg.toStdString();
  EXPECT_EQ(DecifrarSegredosConfiguracao(cfg), "URLEnvio=https://api.exemplo/nfse\r\nToken=tok-123-segredo");

  TZuliDMCFGNFSE dm;
  dm.Abrir();
  ASSERT_TRUE(dm.LocalizarChave({1}));
  EXPECT_EQ(dm.nClientDataSet["SENHA"].asString(), SenhaClara);
  EXPECT_EQ(dm.nClientDataSet["CERTSENHA"].asString(), SenhaCertClara);
  EXPECT_EQ(Nutil::DecodificarBase64(dm.nClientDataSet["CERTCONTEUDO"].asString()), CertBytes);
  // Saving again neither enciphers twice nor changes the stored secrets' meaning.
  dm.nClientDataSet.edit();
  dm.nClientDataSet["DESCRICAO"].setValue("Gateway 2");
  ASSERT_EQ(gravar(dm), "");
  EXPECT_EQ(DecifrarSegredosConfiguracao(bruto("CONFIGURACOES").toString()),
            "URLEnvio=https://api.exemplo/nfse\r\nToken=tok-123-segredo");

  // Nothing of them in clear in the database file.
  QFile arquivo(test::CaminhoBancoTeste());
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  const QByteArray banco = arquivo.readAll();
  EXPECT_FALSE(banco.contains(SenhaClara));
  EXPECT_FALSE(banco.contains(SenhaCertClara));
  EXPECT_FALSE(banco.contains("tok-123-segredo"));
  EXPECT_FALSE(banco.contains(CertBytes.left(30)));
  EXPECT_FALSE(banco.contains(CertBytes.toBase64().left(30)));
}

TEST_F(CfgNfse, OnlyACertificateChangeClearsTheSelectionOfficesGatewayId) {
  FConexao->ExecuteDirect("delete from ESCRITORIOAPITERCEIROS");
  for (int e : {156, 30})
    FConexao->ExecuteDirect(
        "insert into ESCRITORIOAPITERCEIROS (CODIGOESCRIT, ID, IDCERTIFICADO) values (?, 1, 'cert-1')", {e});
  auto id = [&](int e) {
    return FConexao->ExecuteQueryView("select IDCERTIFICADO from ESCRITORIOAPITERCEIROS where CODIGOESCRIT = ?", {e})
        ->field(0)
        .value();
  };
  escritorio(156);
  TZuliDMCFGNFSE dm;
  incluir(dm, 1, "Gateway");
  dm.DepoisConfigurar(nullptr);
  dm.nClientDataSet["CERTSENHA"].setValue(SenhaCertClara);
  dm.CarregarCertificado(certArquivo());
  ASSERT_EQ(gravar(dm), "");
  FConexao->ExecuteDirect("update ESCRITORIOAPITERCEIROS set IDCERTIFICADO = 'cert-1'");

  dm.nClientDataSet.edit();
  dm.nClientDataSet["DESCRICAO"].setValue("Só a descrição");
  ASSERT_EQ(gravar(dm), "");
  EXPECT_EQ(id(156).toString(), "cert-1");

  QFile f(certArquivo());
  f.open(QIODevice::Append);
  f.write("novo");
  f.close();
  dm.CarregarCertificado(f.fileName());
  ASSERT_EQ(gravar(dm), "");
  EXPECT_TRUE(id(156).isNull());
  EXPECT_EQ(id(30).toString(), "cert-1");
}

TEST_F(CfgNfse, AnUnreadableOrEmptyCertificateIsRefused) {
  escritorio(156);
  TZuliDMCFGNFSE dm;
  incluir(dm, 1, "x");
  QFile vazio(FPasta.filePath("vazio.pfx"));
  vazio.open(QIODevice::WriteOnly);
  vazio.close();
  EXPECT_THROW(dm.CarregarCertificado(vazio.fileName()), EnField);
  EXPECT_THROW(dm.CarregarCertificado(FPasta.filePath("nao-existe.pfx")), EnField);
  EXPECT_TRUE(dm.nClientDataSet["CERTCONTEUDO"].isNull());
}

}  // namespace

// One rule for what is secret: a key whose value the exchange logs hide is
// the key whose value the settings and the keyed configuration keep
// enciphered, and no other.
TEST_F(CfgNfse, EveryKeyTheLogsMaskIsEncipheredAtRest) {
  const struct {
    const char* chave;
    bool secreta;
  } casos[] = {
      {"Senha", true},
      {"SenhaWS", true},
      {"Password", true},
      {"passwd", true},
      {"Token", true},
      {"AccessToken", true},
      {"ClientSecret", true},
      {"ApiKey", true},
      {"api_key", true},
      {"PrivateKey", true},
      {"ChaveAcesso", true},
      {"chave", true},
      {"hashValidador", true},
      {"Key", true},
      {"pwd", true},
      {"pass", true},
      {"Login", false},
      {"UrlEnvio", false},
      {"Usuario", false},
      {"keyFile", false},
      {"CodigoMunicipio", false},
      {"Passos", false},
      {"Monkey", false},
      // Every key a provider or gateway reads as a credential, a token, a
      // password, a passphrase, an authorization or a contributor code.
      {"CodigoUsuario", true},
      {"CodigoContribuinte", true},
      {"Passphrase", true},
      {"Authorization", true},
      {"TokenApi", true},
      {"SecretKey", true},
      {"secret-key", true},
      {"x-api-key", true},
      {"SenhaCertificado", true},
      {"ChaveCertificado", true},
      {"TokenCertificado", true},
      {"senha_prefeitura", true},
      {"certificado_senha", true},
      {"UsuarioPrefeitura", false},
      {"ConsumerId", false},
      {"CodigoMunicipioIbge", false},
  };
  const QString ini = FPasta.filePath("regra.ini");
  Settings s(ini);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    const QString chave = QString::fromLatin1(c.chave);
    const QString valor = "valor-" + chave + "-9x7";
    // Masked in every form a log carries it.
    const QString log =
        ExchangeLog::Redigir("<Lote><ns:" + chave + " a=\"1\">" + valor + "</ns:" + chave + "></Lote>\n" + chave + "=" +
                             valor + "\n{\"" + chave + "\": \"" + valor + "\"}\n<Cred " + chave + "='" + valor + "'/>");
    EXPECT_EQ(log.count(valor), c.secreta ? 0 : 4) << log.toStdString();
    // Enciphered in the keyed configuration, read back in clear.
    TCfgNfse cfg;
    cfg.configuracoes = zuli::CifrarSegredosConfiguracao("Ambiente=2\r\n" + chave + "=" + valor);
    EXPECT_EQ(cfg.configuracoes.contains(valor), !c.secreta) << cfg.configuracoes.toStdString();
    EXPECT_EQ(cfg.ExtrairURLDaCfgNfse(chave), valor);
    // Enciphered in the settings file, read back in clear.
    s.setValue("Nfse/" + chave, valor);
    s.sync();
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().contains(valor.toUtf8()), !c.secreta);
    EXPECT_EQ(s.value("Nfse/" + chave).toString(), valor);
  }
}

// The keyed configuration's secrets leave the register enciphered by --export,
// and a database that kept them in clear has them enciphered by its upgrade,
// each still read in clear by the code that sends it.
TEST_F(CfgNfse, SecretKeysAreEncipheredInTheExportAndByTheUpgrade) {
  const QStringList chaves{"CodigoUsuario", "CodigoContribuinte", "Passphrase", "Authorization", "Token"};
  QStringList linhas{"URLEnvio=https://nfse.exemplo/ws"};
  for (const QString& c : chaves) linhas << c + "=claro-" + c + "-42";
  const QString texto = linhas.join("\r\n");
  escritorio(2);
  {
    TZuliDMCFGNFSE dm;
    incluir(dm, 1, "Conam");
    dm.nClientDataSet["CONFIGURACOES"].setValue(texto);
    ASSERT_EQ(gravar(dm), "");
  }
  FConexao->ExecuteDirect(
      "insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) values (2, 'Antiga', '2', ?)",
      {texto});
  QString csv;
  {
    QTextStream out(&csv);
    ExportarCsv("TZuliDMCFGNFSE", {"CODIGOCFGNFSE=1"}, out);
  }
  EXPECT_TRUE(csv.contains("URLEnvio=https://nfse.exemplo/ws")) << csv.toStdString();
  for (const QString& c : chaves) {
    SCOPED_TRACE(c.toStdString());
    EXPECT_FALSE(csv.contains("claro-" + c)) << csv.toStdString();
    EXPECT_FALSE(bruto("CONFIGURACOES", 1).toString().contains("claro-" + c));
    EXPECT_TRUE(bruto("CONFIGURACOES", 2).toString().contains("claro-" + c));  // kept in clear before the upgrade
  }
  FConexao->ExecuteDirect("delete from ZULI_SCHEMA where BIBLIOTECA = 'ZuliPk' and VERSAO = 7500");
  EXPECT_EQ(SchemaRegistry::instance().upgrade(*FConexao), 1);
  for (int codigo : {1, 2}) {
    const QString cfg = bruto("CONFIGURACOES", codigo).toString();
    EXPECT_TRUE(cfg.startsWith("URLEnvio=https://nfse.exemplo/ws\r\nCodigoUsuario=ZC1:")) << cfg.toStdString();
    EXPECT_EQ(DecifrarSegredosConfiguracao(cfg), texto);
    for (const QString& c : chaves) EXPECT_FALSE(cfg.contains("claro-" + c)) << cfg.toStdString();
  }
}

// A key that became secret keeps its clear value readable until it is
// written again, and then it is enciphered.
TEST_F(CfgNfse, AClearValueOfAKeyThatBecameSecretIsReadAndEncipheredAtTheNextSave) {
  escritorio(2);
  FConexao->ExecuteDirect(
      "insert into CFGNFSE (CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, CONFIGURACOES) values (1, 'Antiga', '2', ?)",
      {"Url=https://nfse.exemplo/ws\r\nhashValidador=hv-0a1b2c"});
  FConexao->ExecuteDirect("update ESCRITORIO set CODIGOCFGNFSE = 1 where CODIGOESCRIT = 2");
  const auto restaurar = qScopeGuard(
      [&] { FConexao->ExecuteDirect("update ESCRITORIO set CODIGOCFGNFSE = null where CODIGOESCRIT = 2"); });
  EXPECT_EQ(TnUtilNFSE::VarNfse("hashValidador", 2), "hv-0a1b2c");
  {
    TZuliDMCFGNFSE dm;
    dm.Abrir();
    ASSERT_TRUE(dm.LocalizarChave({1}));
    EXPECT_EQ(dm.nClientDataSet["CONFIGURACOES"].asString(), "Url=https://nfse.exemplo/ws\r\nhashValidador=hv-0a1b2c");
    dm.nClientDataSet.edit();
    dm.nClientDataSet["DESCRICAO"].setValue("Antiga, gravada de novo");
    ASSERT_EQ(gravar(dm), "");
  }
  const QString cfg = bruto("CONFIGURACOES").toString();
  EXPECT_TRUE(cfg.startsWith("Url=https://nfse.exemplo/ws\r\nhashValidador=ZC1:")) << cfg.toStdString();
  EXPECT_EQ(TnUtilNFSE::VarNfse("hashValidador", 2), "hv-0a1b2c");

  // The settings alike: a clear value written before is read, and enciphered when written again.
  const QString ini = FPasta.filePath("antigo.ini");
  {
    QSettings antigo(ini, QSettings::IniFormat);
    antigo.setValue("Gateway/ApiKey", "ak-clara-77");
  }
  Settings s(ini);
  EXPECT_EQ(s.value("Gateway/ApiKey").toString(), "ak-clara-77");
  s.setValue("Gateway/ApiKey", s.value("Gateway/ApiKey"));
  s.sync();
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(f.readAll().contains("ak-clara-77"));
  EXPECT_EQ(Settings(ini).value("Gateway/ApiKey").toString(), "ak-clara-77");
}
