#include <platform/crypto.h>
#include <platform/error.h>
#include <platform/settings.h>
#include <platform/text.h>

#include <QDir>
#include <QFileInfo>

// SHA256_CTX is kept by value so a round copies a state, not a heap context.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

static constexpr int TamanhoChave = 32;
static constexpr int TamanhoIV = 12;
static constexpr int TamanhoTag = 16;
static constexpr int TamanhoSal = 16;
static constexpr int TamanhoHashSenha = 32;

[[noreturn]] static void falhaCripto() { throw Error(QStringLiteral("Falha na biblioteca de criptografia.")); }

[[noreturn]] static void valorAdulterado() {
  throw Error(QStringLiteral("O valor cifrado está danificado ou não pertence a esta instalação."));
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

static CipherCtx novoContexto() {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx) falhaCripto();
  return ctx;
}

namespace Nutil {

QByteArray BytesAleatorios(int quantidade) {
  QByteArray b(quantidade, Qt::Uninitialized);
  if (RAND_bytes(reinterpret_cast<unsigned char*>(b.data()), quantidade) != 1) falhaCripto();
  return b;
}

static QByteArray digest(const EVP_MD* md, const QByteArray& dados) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(dados.constData(), size_t(dados.size()), out, &len, md, nullptr) != 1) falhaCripto();
  return QByteArray(reinterpret_cast<const char*>(out), int(len));
}

QString GetMD5(const QString& texto) {
  return QString::fromLatin1(digest(EVP_md5(), toCp1252(texto)).toHex()).toUpper();
}

QString CalcularHashSHA1(const QString& texto) {
  return QString::fromLatin1(digest(EVP_sha1(), toCp1252(texto)).toHex());
}

QString CodificarBase64(const QByteArray& dados) { return QString::fromLatin1(dados.toBase64()); }

QByteArray DecodificarBase64(const QString& texto) {
  // Line breaks are common in certificate text; anything else must be base64.
  QByteArray limpo = texto.toLatin1();
  limpo.replace('\r', "").replace('\n', "").replace(' ', "");
  auto r = QByteArray::fromBase64Encoding(limpo, QByteArray::AbortOnBase64DecodingErrors);
  if (!r) throw Error(QStringLiteral("O texto informado não está em base64."));
  return *r;
}

}  // namespace Nutil

// ---- FieldCipher ---------------------------------------------------------------

static std::unique_ptr<FieldCipher> GFieldCipher;

FieldCipher::FieldCipher(const QString& arquivoChave) : FArquivoChave(arquivoChave) {}

FieldCipher& FieldCipher::current() {
  if (!GFieldCipher) GFieldCipher = std::make_unique<FieldCipher>(Settings::current().keyFile());
  return *GFieldCipher;
}

void FieldCipher::reset() { GFieldCipher.reset(); }

bool FieldCipher::isEnciphered(const QString& texto) { return texto.startsWith(QLatin1String(Marca)); }

// The key of the file; empty when the file does not exist.
static QByteArray lerChave(const QString& arquivo) {
  const QByteArray nome = QFile::encodeName(arquivo);
  const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return QByteArray();
    throw Error(
        QStringLiteral("Não foi possível ler o arquivo de chave \"%1\".").arg(QDir::toNativeSeparators(arquivo)));
  }
  // A key others can read hands them every enciphered column.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    ::close(fd);
    throw Error(QStringLiteral("O arquivo de chave \"%1\" pode ser lido por outros usuários. "
                               "Deixe-o só para o dono: chmod 600 \"%1\".")
                    .arg(QDir::toNativeSeparators(arquivo)));
  }
  QByteArray chave(TamanhoChave + 1, Qt::Uninitialized);
  const ssize_t n = ::read(fd, chave.data(), size_t(chave.size()));
  ::close(fd);
  if (n != TamanhoChave)
    throw Error(QStringLiteral("O arquivo de chave \"%1\" está danificado.").arg(QDir::toNativeSeparators(arquivo)));
  chave.resize(TamanhoChave);
  return chave;
}

// Made once, owner-only from the start. The key is written whole under a
// name of its own and only then linked to the key file's name, so a process
// starting at the same moment never reads a half-written key; when two make
// one at once, the first link wins and the other reads it.
static QByteArray criarChave(const QString& arquivo) {
  const QString pasta = QFileInfo(arquivo).absolutePath();
  if (!QDir().mkpath(pasta))
    throw Error(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(pasta)));
  const QByteArray nome = QFile::encodeName(arquivo);
  const auto falhaGravar = [&arquivo]() {
    return Error(
        QStringLiteral("Não foi possível gravar o arquivo de chave \"%1\".").arg(QDir::toNativeSeparators(arquivo)));
  };
  QByteArray provisorio = nome + ".XXXXXX";
  const int fd = ::mkstemp(provisorio.data());  // owner-only
  if (fd < 0)
    throw Error(
        QStringLiteral("Não foi possível criar o arquivo de chave \"%1\".").arg(QDir::toNativeSeparators(arquivo)));
  const QByteArray chave = Nutil::BytesAleatorios(TamanhoChave);
  const bool ok = ::write(fd, chave.constData(), size_t(chave.size())) == TamanhoChave && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    ::unlink(provisorio.constData());
    throw falhaGravar();
  }
  const int ligou = ::link(provisorio.constData(), nome.constData());
  const int erro = errno;
  ::unlink(provisorio.constData());
  if (ligou == 0) return chave;
  if (erro == EEXIST) return lerChave(arquivo);
  throw falhaGravar();
}

const QByteArray& FieldCipher::chave() const {
  if (FChave.isEmpty()) {
    FChave = lerChave(FArquivoChave);
    if (FChave.isEmpty()) FChave = criarChave(FArquivoChave);
  }
  return FChave;
}

// True when the text is a value this key enciphered (its tag checks).
static bool cifradoPorEstaChave(const FieldCipher& cifra, const QString& texto) {
  try {
    cifra.decipher(texto);
    return true;
  } catch (const Error&) {
    return false;
  }
}

QString FieldCipher::encipher(const QString& texto) const {
  // A clear text that merely starts with the mark is enciphered like any other.
  if (texto.isEmpty() || (isEnciphered(texto) && cifradoPorEstaChave(*this, texto))) return texto;
  const QByteArray& k = chave();
  const QByteArray iv = Nutil::BytesAleatorios(TamanhoIV);
  const QByteArray claro = texto.toUtf8();
  QByteArray cifrado(claro.size() + 16, Qt::Uninitialized);
  auto* out = reinterpret_cast<unsigned char*>(cifrado.data());
  int len = 0, total = 0;
  CipherCtx ctx = novoContexto();
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, TamanhoIV, nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(k.constData()),
                         reinterpret_cast<const unsigned char*>(iv.constData())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(Marca), int(strlen(Marca))) !=
          1 ||
      EVP_EncryptUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char*>(claro.constData()),
                        int(claro.size())) != 1)
    falhaCripto();
  total = len;
  if (EVP_EncryptFinal_ex(ctx.get(), out + total, &len) != 1) falhaCripto();
  total += len;
  cifrado.resize(total);
  QByteArray tag(TamanhoTag, Qt::Uninitialized);
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TamanhoTag, tag.data()) != 1) falhaCripto();
  return QLatin1String(Marca) + Nutil::CodificarBase64(iv + cifrado + tag);
}

QString FieldCipher::decipher(const QString& texto) const {
  if (!isEnciphered(texto)) return texto;
  auto bruto =
      QByteArray::fromBase64Encoding(texto.mid(int(strlen(Marca))).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!bruto || bruto.decoded.size() < TamanhoIV + TamanhoTag) valorAdulterado();
  const QByteArray& dados = *bruto;
  const QByteArray iv = dados.left(TamanhoIV);
  const QByteArray tag = dados.right(TamanhoTag);
  const QByteArray cifrado = dados.mid(TamanhoIV, dados.size() - TamanhoIV - TamanhoTag);
  const QByteArray& k = chave();
  QByteArray claro(cifrado.size() + 16, Qt::Uninitialized);
  auto* out = reinterpret_cast<unsigned char*>(claro.data());
  int len = 0, total = 0;
  CipherCtx ctx = novoContexto();
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, TamanhoIV, nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(k.constData()),
                         reinterpret_cast<const unsigned char*>(iv.constData())) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(Marca), int(strlen(Marca))) !=
          1 ||
      EVP_DecryptUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char*>(cifrado.constData()),
                        int(cifrado.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TamanhoTag, const_cast<char*>(tag.constData())) != 1)
    falhaCripto();
  total = len;
  if (EVP_DecryptFinal_ex(ctx.get(), out + total, &len) != 1) valorAdulterado();
  total += len;
  claro.resize(total);
  const QString resultado = QString::fromUtf8(claro);
  OPENSSL_cleanse(claro.data(), size_t(claro.size()));
  return resultado;
}

QString GexoDeCripto(const QString& texto) { return FieldCipher::current().decipher(texto); }

// ---- passwords -----------------------------------------------------------------

// PBKDF2-HMAC-SHA256 with the two HMAC pads digested once: the generic call
// sets up and copies its contexts on the heap for each of the 1.2 million
// compressions of a login, three times slower for the same bytes.
static QByteArray pbkdf2(const QString& senha, const QByteArray& sal, int iteracoes, int tamanho) {
  QByteArray s = senha.toUtf8();
  unsigned char chave[SHA256_CBLOCK] = {};
  if (s.size() > SHA256_CBLOCK)
    SHA256(reinterpret_cast<const unsigned char*>(s.constData()), size_t(s.size()), chave);
  else
    std::memcpy(chave, s.constData(), size_t(s.size()));
  OPENSSL_cleanse(s.data(), size_t(s.size()));
  unsigned char pad[SHA256_CBLOCK];
  SHA256_CTX interno, externo, c;
  for (int i = 0; i < SHA256_CBLOCK; ++i) pad[i] = chave[i] ^ 0x36;
  SHA256_Init(&interno);
  SHA256_Update(&interno, pad, sizeof pad);
  for (int i = 0; i < SHA256_CBLOCK; ++i) pad[i] = chave[i] ^ 0x5c;
  SHA256_Init(&externo);
  SHA256_Update(&externo, pad, sizeof pad);
  OPENSSL_cleanse(chave, sizeof chave);
  OPENSSL_cleanse(pad, sizeof pad);

  QByteArray out(tamanho, Qt::Uninitialized);
  unsigned char u[SHA256_DIGEST_LENGTH], t[SHA256_DIGEST_LENGTH];
  for (int bloco = 1, feito = 0; feito < tamanho; ++bloco) {
    const unsigned char indice[4] = {static_cast<unsigned char>(bloco >> 24), static_cast<unsigned char>(bloco >> 16),
                                     static_cast<unsigned char>(bloco >> 8), static_cast<unsigned char>(bloco)};
    c = interno;
    SHA256_Update(&c, sal.constData(), size_t(sal.size()));
    SHA256_Update(&c, indice, sizeof indice);
    SHA256_Final(u, &c);
    c = externo;
    SHA256_Update(&c, u, sizeof u);
    SHA256_Final(u, &c);
    std::memcpy(t, u, sizeof t);
    for (int k = 1; k < iteracoes; ++k) {
      c = interno;
      SHA256_Update(&c, u, sizeof u);
      SHA256_Final(u, &c);
      c = externo;
      SHA256_Update(&c, u, sizeof u);
      SHA256_Final(u, &c);
      for (size_t j = 0; j < sizeof t; ++j) t[j] ^= u[j];
    }
    const int n = std::min<int>(tamanho - feito, SHA256_DIGEST_LENGTH);
    std::memcpy(out.data() + feito, t, size_t(n));
    feito += n;
  }
  OPENSSL_cleanse(&interno, sizeof interno);
  OPENSSL_cleanse(&externo, sizeof externo);
  OPENSSL_cleanse(&c, sizeof c);
  OPENSSL_cleanse(u, sizeof u);
  OPENSSL_cleanse(t, sizeof t);
  return out;
}

static std::atomic<bool> iteracoesDeTeste{false};

void AceitarIteracoesDeTeste() { iteracoesDeTeste = true; }

int IteracoesSenha() {
  // Tests lower the count through the environment; a stray variable never
  // weakens the program's hashes.
  if (!iteracoesDeTeste) return IteracoesSenhaPadrao;
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("ZULI_PASSWORD_ITERATIONS", &ok);
  return ok && n > 0 ? n : IteracoesSenhaPadrao;
}

QString HashSenha(const QString& senha) {
  const int iteracoes = IteracoesSenha();
  const QByteArray sal = Nutil::BytesAleatorios(TamanhoSal);
  const QByteArray hash = pbkdf2(senha, sal, iteracoes, TamanhoHashSenha);
  return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
      .arg(iteracoes)
      .arg(Nutil::CodificarBase64(sal), Nutil::CodificarBase64(hash));
}

bool SenhaPrecisaRehash(const QString& armazenado) {
  const QStringList partes = armazenado.split(u'$');
  return partes.size() == 4 && partes[0] == u"pbkdf2-sha256" && partes[1].toInt() < IteracoesSenha();
}

bool VerificarSenha(const QString& senha, const QString& armazenado) {
  const QStringList partes = armazenado.split(u'$');
  if (partes.size() != 4 || partes[0] != u"pbkdf2-sha256") return false;
  bool ok = false;
  const int iteracoes = partes[1].toInt(&ok);
  if (!ok || iteracoes < 1) return false;
  auto sal = QByteArray::fromBase64Encoding(partes[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  auto esperado = QByteArray::fromBase64Encoding(partes[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!sal || !esperado || esperado.decoded.isEmpty()) return false;
  const QByteArray calculado = pbkdf2(senha, *sal, iteracoes, int(esperado.decoded.size()));
  return CRYPTO_memcmp(calculado.constData(), esperado.decoded.constData(), size_t(calculado.size())) == 0;
}

}  // namespace platform
