#pragma once
// Ciphers and digests: the field cipher of secret columns and settings,
// password hashes for the login, and the digests peers ask for.
#include <QByteArray>
#include <QString>

namespace platform {

// AES-256-GCM over UTF-8 text. Output: "ZC1:" + base64(iv | ciphertext | tag).
// The 32-byte key lives in a key file outside the database (owner-only), made
// on first use.
class FieldCipher {
 public:
  static constexpr const char* Marca = "ZC1:";

  explicit FieldCipher(const QString& arquivoChave);

  // The cipher of the installation, keyed by Settings::current().keyFile().
  static FieldCipher& current();
  // Forgets current(), so that the next call reads the key file setting again.
  static void reset();
  static bool isEnciphered(const QString& texto);

  const QString& arquivoChave() const { return FArquivoChave; }
  // An empty text, or one this key already enciphered, is returned as it is.
  QString encipher(const QString& texto) const;
  // A text without the mark is returned as it is; a damaged or tampered one
  // raises platform::Error.
  QString decipher(const QString& texto) const;

 private:
  const QByteArray& chave() const;

  QString FArquivoChave;
  mutable QByteArray FChave;
};

// Values enciphered by the Gexo module carry our cipher's mark; others pass unchanged.
QString GexoDeCripto(const QString& texto);

// PBKDF2-SHA256 rounds of a new password hash: 600,000. In a test process
// (one that called AceitarIteracoesDeTeste) ZULI_PASSWORD_ITERATIONS sets
// another count; the program itself ignores the variable.
inline constexpr int IteracoesSenhaPadrao = 600000;
int IteracoesSenha();
// Called by the test programs' main only.
void AceitarIteracoesDeTeste();
// "pbkdf2-sha256$<iterations>$<salt b64>$<hash b64>", random 16-byte salt.
QString HashSenha(const QString& senha);
// True for a stored hash of fewer rounds than IteracoesSenha(): the login
// replaces it once the password checked.
bool SenhaPrecisaRehash(const QString& armazenado);
// Constant-time check of a password against HashSenha's text; false for a
// text of another form.
bool VerificarSenha(const QString& senha, const QString& armazenado);

namespace Nutil {
// Upper-case hex MD5 of the text's Windows-1252 bytes.
QString GetMD5(const QString& texto);
// 40 lower-case hex digits: SHA-1 of the text's Windows-1252 bytes.
QString CalcularHashSHA1(const QString& texto);
QString CodificarBase64(const QByteArray& dados);
// Raises platform::Error on a text that is not base64.
QByteArray DecodificarBase64(const QString& texto);
// Random bytes from OpenSSL's generator.
QByteArray BytesAleatorios(int quantidade);
}  // namespace Nutil

}  // namespace platform
