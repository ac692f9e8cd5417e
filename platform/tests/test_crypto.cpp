/*
 * Enciphers and deciphers field values, hashes and verifies passwords, and reads settings back
 * from disk, checking the refusals as well as the results. A FieldCipher on a path makes the key
 * file on first use, and another instance on the same path reads it, which is how the tests tell
 * one key from another. Key and settings files live in the fixture's temporary directory. Tests
 * that redirect the shared settings set the environment first, call Settings::reload, and reload
 * again after the guard has ended, so that later tests do not inherit the temporary path.
 */
#include <platform/crypto.h>
#include <platform/error.h>
#include <platform/settings.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <envguard.h>
#include <gtest/gtest.h>
#include <qtprint.h>

#include <openssl/evp.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform;

static QString U(const char* s) { return QString::fromUtf8(s); }

class CryptoTest : public ::testing::Test {
 protected:
  // ZULI_TEST_DIR picks the parent directory, the system's temporary one being the fallback. The
  // X's become a unique suffix and the directory goes with the fixture, so key files do not carry
  // over between tests.
  QTemporaryDir FPasta{QDir(qEnvironmentVariable("ZULI_TEST_DIR", QDir::tempPath())).filePath("crypto-XXXXXX")};
  QString caminho(const QString& nome) const { return FPasta.filePath(nome); }
};

TEST_F(CryptoTest, FieldCipherRoundTripsAndMarksItsOutput) {
  FieldCipher cifra(caminho("zuli.key"));
  for (const char* claro : {"s3nh@", "Ação São João ✓ 😀", "a;b'c\"d", "x"}) {
    const QString c = cifra.encipher(U(claro));
    EXPECT_TRUE(c.startsWith("ZC1:")) << claro;
    EXPECT_TRUE(FieldCipher::isEnciphered(c));
    // A very short text such as "x" can turn up in the coded output by chance, so the search is
    // made just for texts longer than four UTF-8 bytes.
    if (strlen(claro) > 4) {
      EXPECT_FALSE(c.contains(U(claro)));
    }
    EXPECT_EQ(cifra.decipher(c), U(claro));
  }
  EXPECT_NE(cifra.encipher("mesmo"), cifra.encipher("mesmo"));  // a fresh IV each time
  EXPECT_EQ(cifra.encipher(""), "");
  const QString c = cifra.encipher("valor");
  EXPECT_EQ(cifra.encipher(c), c);  // never enciphered twice
  // The mark alone must not count as proof of encipherment, or a password that happens to begin
  // with it would be stored in clear.
  const QString pareceCifrado = cifra.encipher("ZC1:senha-do-usuario");
  EXPECT_NE(pareceCifrado, "ZC1:senha-do-usuario");  // a clear text with the mark is still enciphered
  EXPECT_EQ(cifra.decipher(pareceCifrado), "ZC1:senha-do-usuario");
  // Unmarked text passes through unchanged, so a value stored in clear can still be read.
  EXPECT_EQ(cifra.decipher("texto comum"), "texto comum");
  // another instance reading the same key file deciphers
  EXPECT_EQ(FieldCipher(caminho("zuli.key")).decipher(c), "valor");
}

TEST_F(CryptoTest, KeyFileIsOwnerOnlyAndMadeOnce) {
  const QString arquivo = caminho("sub/pasta/zuli.key");
  // The directories sub/pasta do not exist yet; the first encipher makes them together with the
  // key.
  FieldCipher(arquivo).encipher("x");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray chave = f.readAll();
  f.close();
  EXPECT_EQ(chave.size(), 32);
  // A second instance must reuse the file. A new key here would leave what was enciphered before
  // unreadable.
  FieldCipher(arquivo).encipher("y");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), chave);
}

// Programs starting together on a fresh installation all make or read one
// key: none reads a half-written key, none replaces the key another used.
TEST_F(CryptoTest, KeyMadeByManyAtOnceIsOneWholeKey) {
  // The race exists just while there is no key file, so a round works in a directory of its own.
  for (int rodada = 0; rodada < 40; ++rodada) {
    const QString arquivo = caminho(QString("juntos/%1/zuli.key").arg(rodada));
    constexpr int N = 8;
    // Both vectors have their full size before the threads start, and a thread writes to its own
    // slot, so no lock is needed.
    std::vector<QString> cifrados(N), erros(N);
    std::atomic<int> prontos{0};
    std::vector<std::thread> linhas;
    for (int i = 0; i < N; ++i)
      linhas.emplace_back([&, i] {
        // The threads count themselves in and spin until the eighth arrives, so that they reach
        // the missing key file at nearly the same moment.
        ++prontos;
        while (prontos < N) {
        }
        try {
          cifrados[i] = FieldCipher(arquivo).encipher(QString("valor %1").arg(i));
        } catch (const Error& e) {
          // An exception leaving a thread's function would end the whole process, so the message
          // is kept and checked after the join.
          erros[i] = e.mensagem();
        }
      });
    for (auto& t : linhas) t.join();
    for (int i = 0; i < N; ++i) {
      ASSERT_EQ(erros[i], "") << "rodada " << rodada;
      // A fresh instance uses the key that ended up on disk. A value enciphered under a key that
      // was later replaced would fail here.
      EXPECT_EQ(FieldCipher(arquivo).decipher(cifrados[i]), QString("valor %1").arg(i)) << "rodada " << rodada;
    }
    // No working file may stay beside the key. QDir::Files alone does not list hidden files, so
    // this covers visible names.
    EXPECT_EQ(QDir(QFileInfo(arquivo).absolutePath()).entryList(QDir::Files), QStringList{"zuli.key"});
  }
}

TEST_F(CryptoTest, TamperedOrForeignValuesAreRefused) {
  FieldCipher cifra(caminho("a.key"));
  const QString c = cifra.encipher("segredo do escritório");
  // The first four characters are the "ZC1:" mark and are not Base64, so they are skipped before
  // decoding and put back afterwards.
  QByteArray bruto = QByteArray::fromBase64(c.mid(4).toLatin1());
  // A single flipped bit has to be noticed and raise, not come back as slightly different text.
  bruto[14] = char(bruto[14] ^ 0x01);
  const QString adulterado = "ZC1:" + QString::fromLatin1(bruto.toBase64());
  EXPECT_THROW(cifra.decipher(adulterado), Error);
  // Four Base64 characters carry one to three bytes, so this is a value with its end cut off that
  // still decodes.
  EXPECT_THROW(cifra.decipher(c.left(c.size() - 4)), Error);
  EXPECT_THROW(cifra.decipher("ZC1:@@@"), Error);
  EXPECT_THROW(cifra.decipher("ZC1:"), Error);
  EXPECT_THROW(FieldCipher(caminho("b.key")).decipher(c), Error);  // another installation's key
  try {
    // The throw itself was asserted above; this second call looks at the message, which must not
    // carry the clear text into a log or a dialog.
    cifra.decipher(adulterado);
  } catch (const Error& e) {
    EXPECT_FALSE(e.mensagem().contains("segredo"));
  }
}

TEST_F(CryptoTest, DamagedKeyFileRaises) {
  QFile f(caminho("curta.key"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A key takes 32 bytes and this file holds five. It has to raise, not be replaced by a new key,
  // which would make earlier values unreadable.
  f.write("curta");
  f.close();
  EXPECT_THROW(FieldCipher(caminho("curta.key")).encipher("x"), Error);
}

TEST_F(CryptoTest, GexoDecryptUsesTheInstallationCipher) {
  {
    // The guard must stand before the reload, which reads the environment. The inner block ends it
    // before the last reload of the test.
    test::EnvGuard env("ZULI_SETTINGS", caminho("zuli.ini").toUtf8());
    Settings::reload();
    const QString c = FieldCipher::current().encipher("cliente@exemplo.com.br");
    EXPECT_EQ(GexoDeCripto(c), "cliente@exemplo.com.br");
    EXPECT_EQ(GexoDeCripto("sem marca"), "sem marca");
    // With no keyFile set, the key lies beside the settings file, under the same directory.
    EXPECT_EQ(FieldCipher::current().arquivoChave(), QDir::cleanPath(caminho("zuli.key")));

    // pointing the key file elsewhere takes effect at once
    Settings::current().setValue("keyFile", caminho("outra.key"));
    // The other path has a different key, so the value enciphered above no longer opens.
    EXPECT_THROW(GexoDeCripto(c), Error);
  }
  Settings::reload();
}

TEST(Senha, RoundsDefaultToSixHundredThousandAndFewerAskForARehash) {
  {
    // An empty variable counts as one that is not set.
    test::EnvGuard semAjuste("ZULI_PASSWORD_ITERATIONS", "");
    EXPECT_EQ(IteracoesSenha(), 600000);
  }
  test::EnvGuard ajuste("ZULI_PASSWORD_ITERATIONS", "2000");
  // The hash was made with 2000 rounds and 2000 are asked for; an equal number needs no rehash.
  EXPECT_FALSE(SenhaPrecisaRehash(HashSenha("x")));
  {
    test::EnvGuard menos("ZULI_PASSWORD_ITERATIONS", "1999");
    const QString antigo = HashSenha("x");
    // The second guard raises the demand from 1999 to 2000 after the hash was made. The guards end
    // in reverse order, so the outer value of the variable comes back last.
    test::EnvGuard mais("ZULI_PASSWORD_ITERATIONS", "2000");
    EXPECT_TRUE(SenhaPrecisaRehash(antigo));
    EXPECT_TRUE(VerificarSenha("x", antigo));  // an older hash still logs in
  }
  // A text of another scheme does not verify at all, so no rehash is asked for it.
  EXPECT_FALSE(SenhaPrecisaRehash("md5$1$a$b"));
}

TEST_F(CryptoTest, KeyFileOthersCanReadIsRefused) {
  const QString arquivo = caminho("aberta.key");
  const QString cifrado = FieldCipher(arquivo).encipher("segredo");
  // Mode 0644 lets the group and others read the key. The next lines use a new instance, so the
  // file is opened again with its new mode.
  ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0644), 0);
  try {
    FieldCipher(arquivo).decipher(cifrado);
    // Reached just when no exception came; without this line an accepted key would pass unnoticed.
    ADD_FAILURE() << "chave aberta aceita";
  } catch (const Error& e) {
    EXPECT_TRUE(e.mensagem().contains("chmod 600")) << e.mensagem().toStdString();
  }
  // With the mode put back the same file deciphers the same value, so the refusal left the key as
  // it was.
  ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0600), 0);
  EXPECT_EQ(FieldCipher(arquivo).decipher(cifrado), "segredo");
}

TEST(Senha, HashAndVerify) {
  const QString h = HashSenha(U("Correta#1ç"));
  const QStringList partes = h.split('$');
  // The stored text is scheme, rounds, salt and result, joined by '$'. Base64 does not use that
  // character, so the split cannot cut a part in two.
  ASSERT_EQ(partes.size(), 4);
  EXPECT_EQ(partes[0], "pbkdf2-sha256");
  EXPECT_EQ(partes[1].toInt(), IteracoesSenha());
  EXPECT_EQ(QByteArray::fromBase64(partes[2].toLatin1()).size(), 16);
  EXPECT_TRUE(VerificarSenha(U("Correta#1ç"), h));
  // One letter without its cedilla must be enough to fail.
  EXPECT_FALSE(VerificarSenha(U("Correta#1c"), h));
  EXPECT_FALSE(VerificarSenha("", h));
  EXPECT_NE(HashSenha("x"), HashSenha("x"));  // salted
  // A malformed text has to answer false and not raise: empty, a bare password, another scheme,
  // rounds that are no number, and a salt that is not Base64.
  for (const char* ruim : {"", "Correta#1ç", "md5$1$a$b", "pbkdf2-sha256$x$AAAA$AAAA", "pbkdf2-sha256$10$@@$AAAA"})
    EXPECT_FALSE(VerificarSenha(U("Correta#1ç"), U(ruim))) << ruim;
}

// Hashes stored before must keep logging in: texts made from the published
// PBKDF2-HMAC-SHA256 vectors and by OpenSSL's generic call (a password longer
// than a hash block, a result longer than one digest, one round), by the
// processor's SHA instructions where it has them and by the portable rounds.
TEST(Senha, StoredHashesOfTheStandardAlgorithmVerify) {
  struct Caso {
    QByteArray senha, sal;
    int rodadas;
    QByteArray hex;  // empty: taken from OpenSSL's generic call
  };
  const Caso casos[] = {
      {"passwd", "salt", 1,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
      {QByteArray(100, 'k'), "0123456789abcdef", 3, {}},
      {"x", "", 2, {}},
  };
  // Both values of the switch must accept the same stored texts, or a hash made on one machine
  // would fail on another.
  for (const char* portatil : {"0", "1"})
    for (const Caso& c : casos) {
      test::EnvGuard rodadas("ZULI_PBKDF2_PORTATIL", portatil);
      QByteArray esperado = QByteArray::fromHex(c.hex);
      if (esperado.isEmpty()) {
        // 48 bytes are more than the 32 of one SHA-256 digest, so a second output block is needed;
        // the 100-byte password is longer than the 64-byte hash block and is hashed down first.
        esperado.resize(48);
        ASSERT_EQ(
            PKCS5_PBKDF2_HMAC(c.senha.constData(), int(c.senha.size()),
                              reinterpret_cast<const unsigned char*>(c.sal.constData()), int(c.sal.size()), c.rodadas,
                              EVP_sha256(), int(esperado.size()), reinterpret_cast<unsigned char*>(esperado.data())),
            1);
      }
      // Built by hand in the layout of HashSenha. The results are 64, 40 and 48 bytes long, so the
      // check must derive as many bytes as the stored text holds.
      const QString armazenado =
          QStringLiteral("pbkdf2-sha256$%1$%2$%3")
              .arg(c.rodadas)
              .arg(QString::fromLatin1(c.sal.toBase64()), QString::fromLatin1(esperado.toBase64()));
      EXPECT_TRUE(VerificarSenha(QString::fromUtf8(c.senha), armazenado)) << c.senha.constData() << " " << portatil;
      EXPECT_FALSE(VerificarSenha(QString::fromUtf8(c.senha + "!"), armazenado))
          << c.senha.constData() << " " << portatil;
    }
}

TEST(Digest, Md5Sha1Base64) {
  // MD5 comes back in capitals and SHA-1 in small letters; a comparison with stored digests
  // depends on that.
  EXPECT_EQ(Nutil::GetMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Nutil::GetMD5(U("Ação")), "DAF4AAFC372034AC811A65EF08FB86E0");  // over the CP1252 bytes
  // The euro sign exists in CP1252 but not in Latin-1, so this digest tells the two encodings
  // apart.
  EXPECT_EQ(Nutil::GetMD5(U("senha€")), "4E71457EA7ACDC3F0B4CA41E5ECCCB76");
  EXPECT_EQ(Nutil::CalcularHashSHA1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Nutil::CalcularHashSHA1(U("Razão Social")), "654b51c832a25e80f71aecd5d3118f4aa87bac73");
  EXPECT_EQ(Nutil::CodificarBase64("usuario:segredo"), "dXN1YXJpbzpzZWdyZWRv");
  // A line break inside the text is skipped, while the other foreign characters of the next line
  // raise.
  EXPECT_EQ(Nutil::DecodificarBase64("dXN1YXJp\r\nbzpzZWdyZWRv"), QByteArray("usuario:segredo"));
  EXPECT_THROW(Nutil::DecodificarBase64("não é base64!"), Error);
}

TEST_F(CryptoTest, SettingsDefaultsAndSecrets) {
  const QString ini = caminho("cfg/zuli.ini");
  {
    // The ini file does not exist yet, so these first reads show the defaults. The block closes
    // this object before the file is read as raw text.
    Settings s(ini);
    EXPECT_EQ(s.produto(), 0);
    EXPECT_FALSE(s.ehUsoInterno());
    EXPECT_FALSE(s.modoTeste());
    EXPECT_EQ(s.keyFile(), QDir::cleanPath(caminho("cfg/zuli.key")));
    EXPECT_TRUE(s.dataFolder().endsWith("/zuli"));
    EXPECT_EQ(s.value("nada", 7).toInt(), 7);

    s.setValue("produto", 2);
    s.setValue("modoTeste", true);
    s.setValue("Gateway/SenhaAcesso", U("pé-de-moleque"));
    s.setValue("Softplan/ClientSecret", "abc123");
    s.setValue("Gateway/Login", "usuario");
    s.sync();
  }
  QFile f(ini);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString bruto = QString::fromUtf8(f.readAll());
  // The plain ASCII end of the password is searched for, so an escaped accent in the file could
  // not hide a leak.
  EXPECT_FALSE(bruto.contains(U("moleque")));
  EXPECT_FALSE(bruto.contains("abc123"));
  // The login is no secret and stays readable, which also proves that the file was written.
  EXPECT_TRUE(bruto.contains("usuario"));

  // A new object has just the file to go by, so the secrets must decipher from there.
  Settings s(ini);
  EXPECT_EQ(s.produto(), 2);
  EXPECT_TRUE(s.modoTeste());
  EXPECT_EQ(s.value("Gateway/SenhaAcesso").toString(), U("pé-de-moleque"));
  EXPECT_EQ(s.value("Softplan/ClientSecret").toString(), "abc123");
  const QString log = s.listarParaLog().join('\n');
  EXPECT_TRUE(log.contains("Gateway/SenhaAcesso=***"));
  EXPECT_TRUE(log.contains("Gateway/Login=usuario"));
  EXPECT_FALSE(log.contains("abc123"));
  // The listing shows neither the clear secret nor its enciphered form.
  EXPECT_FALSE(log.contains("ZC1:"));

  // Case does not matter, and the telling word may be just part of the name, as in
  // "client_secret".
  for (const char* nome : {"senha", "CERTSENHA", "ApiToken", "client_secret", "ChavePix", "Password"})
    EXPECT_TRUE(Settings::ehSecreta(nome)) << nome;
  // This setting holds a path, not a key, so it stays readable.
  EXPECT_FALSE(Settings::ehSecreta("keyFile"));
}

TEST_F(CryptoTest, CurrentSettingsFollowTheEnvironment) {
  {
    test::EnvGuard env("ZULI_SETTINGS", caminho("env.ini").toUtf8());
    Settings::reload();
    EXPECT_EQ(Settings::current().arquivo(), caminho("env.ini"));
  }
  {
    // An empty ZULI_SETTINGS counts as not set, and the path is then built under XDG_CONFIG_HOME
    // as zuli/zuli.ini.
    test::EnvGuard env("ZULI_SETTINGS", "");
    test::EnvGuard xdg("XDG_CONFIG_HOME", caminho("xdg").toUtf8());
    EXPECT_EQ(Settings::defaultFile(), caminho("xdg/zuli/zuli.ini"));
  }
  Settings::reload();
}
