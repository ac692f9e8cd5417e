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
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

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
// compressions of a login, three times slower for the same bytes. After the
// first round every message is the 32-byte digest behind a digested pad, one
// block whose padding never changes: each round is two bare compressions.
namespace {

// The 96-byte message's padding, as words: the 0x80 byte, then its length in bits.
constexpr uint32_t PadraoFim = 0x80000000u, PadraoBits = 96 * 8;

// The rounds after the first over state words: u is the first round's
// digest, t the running exclusive or.
void rodadasPortateis(const SHA256_CTX& interno, const SHA256_CTX& externo, const uint32_t u[8], uint32_t t[8],
                      int rodadas) {
  unsigned char bloco[SHA256_CBLOCK] = {};
  const auto escrever = [&bloco](const uint32_t* w) {
    for (int i = 0; i < 8; ++i)
      for (int b = 0; b < 4; ++b) bloco[4 * i + b] = static_cast<unsigned char>(w[i] >> (24 - 8 * b));
  };
  const uint32_t fim[8] = {PadraoFim, 0, 0, 0, 0, 0, 0, PadraoBits};
  for (int i = 0; i < 8; ++i)
    for (int b = 0; b < 4; ++b) bloco[32 + 4 * i + b] = static_cast<unsigned char>(fim[i] >> (24 - 8 * b));
  SHA256_CTX c;
  escrever(u);
  for (int k = 0; k < rodadas; ++k) {
    c = interno;
    SHA256_Transform(&c, bloco);
    escrever(c.h);
    c = externo;
    SHA256_Transform(&c, bloco);
    escrever(c.h);
    for (int i = 0; i < 8; ++i) t[i] ^= c.h[i];
  }
  OPENSSL_cleanse(&c, sizeof c);
  OPENSSL_cleanse(bloco, sizeof bloco);
}

#if defined(__x86_64__)
// The same rounds on the processor's SHA instructions, the message and the
// state kept in registers (a third faster than the library's call per block).
alignas(16) constexpr uint32_t K256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The instructions keep the state as (A,B,E,F) and (C,D,G,H).
__attribute__((target("sha,sse4.1"))) inline void paraAbef(const uint32_t* h, __m128i& abef, __m128i& cdgh) {
  const __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4)), 0x1B);
  abef = _mm_alignr_epi8(cdab, efgh, 8);
  cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
}

__attribute__((target("sha,sse4.1"))) inline void dePalavras(__m128i abef, __m128i cdgh, __m128i& abcd, __m128i& efgh) {
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  abcd = _mm_blend_epi16(feba, dchg, 0xF0);
  efgh = _mm_alignr_epi8(dchg, feba, 8);
}

__attribute__((target("sha,sse4.1"))) inline void comprimir(__m128i& abef, __m128i& cdgh, const __m128i (&msg)[4]) {
  const __m128i abef0 = abef, cdgh0 = cdgh;
  __m128i w[4] = {msg[0], msg[1], msg[2], msg[3]};
  _Pragma("GCC unroll 16") for (int i = 0; i < 16; ++i) {
    if (i >= 4) {
      __m128i s = _mm_sha256msg1_epu32(w[i & 3], w[(i + 1) & 3]);
      s = _mm_add_epi32(s, _mm_alignr_epi8(w[(i + 3) & 3], w[(i + 2) & 3], 4));
      w[i & 3] = _mm_sha256msg2_epu32(s, w[(i + 3) & 3]);
    }
    __m128i m = _mm_add_epi32(w[i & 3], _mm_load_si128(reinterpret_cast<const __m128i*>(K256 + 4 * i)));
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, m);
    m = _mm_shuffle_epi32(m, 0x0E);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, m);
  }
  abef = _mm_add_epi32(abef, abef0);
  cdgh = _mm_add_epi32(cdgh, cdgh0);
}

__attribute__((target("sha,sse4.1"))) void rodadasSha(const SHA256_CTX& interno, const SHA256_CTX& externo,
                                                      const uint32_t u[8], uint32_t t[8], int rodadas) {
  __m128i ia, ic, ea, ec;
  paraAbef(interno.h, ia, ic);
  paraAbef(externo.h, ea, ec);
  __m128i msg[4] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(u)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + 4)),
                    _mm_set_epi32(0, 0, 0, static_cast<int>(PadraoFim)), _mm_set_epi32(PadraoBits, 0, 0, 0)};
  __m128i t0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
  __m128i t1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + 4));
  for (int k = 0; k < rodadas; ++k) {
    __m128i a = ia, c = ic;
    comprimir(a, c, msg);
    dePalavras(a, c, msg[0], msg[1]);
    a = ea;
    c = ec;
    comprimir(a, c, msg);
    dePalavras(a, c, msg[0], msg[1]);
    t0 = _mm_xor_si128(t0, msg[0]);
    t1 = _mm_xor_si128(t1, msg[1]);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(t), t0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(t + 4), t1);
}

bool temInstrucoesSha() {
  static const bool tem = [] {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1)) return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
  }();
  return tem;
}
#endif

std::atomic<bool> iteracoesDeTeste{false};

void rodadas(const SHA256_CTX& interno, const SHA256_CTX& externo, const uint32_t u[8], uint32_t t[8], int n) {
#if defined(__x86_64__)
  // A test process checks the portable rounds on this processor too.
  if (temInstrucoesSha() && !(iteracoesDeTeste && qEnvironmentVariableIntValue("ZULI_PBKDF2_PORTATIL") == 1))
    return rodadasSha(interno, externo, u, t, n);
#endif
  rodadasPortateis(interno, externo, u, t, n);
}

}  // namespace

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
  unsigned char digesto[SHA256_DIGEST_LENGTH];
  uint32_t u[8], t[8];
  for (int bloco = 1, feito = 0; feito < tamanho; ++bloco) {
    const unsigned char indice[4] = {static_cast<unsigned char>(bloco >> 24), static_cast<unsigned char>(bloco >> 16),
                                     static_cast<unsigned char>(bloco >> 8), static_cast<unsigned char>(bloco)};
    c = interno;
    SHA256_Update(&c, sal.constData(), size_t(sal.size()));
    SHA256_Update(&c, indice, sizeof indice);
    SHA256_Final(digesto, &c);
    c = externo;
    SHA256_Update(&c, digesto, sizeof digesto);
    SHA256_Final(digesto, &c);
    for (int i = 0; i < 8; ++i)
      u[i] = uint32_t(digesto[4 * i]) << 24 | uint32_t(digesto[4 * i + 1]) << 16 | uint32_t(digesto[4 * i + 2]) << 8 |
             uint32_t(digesto[4 * i + 3]);
    std::memcpy(t, u, sizeof t);
    rodadas(interno, externo, u, t, iteracoes - 1);
    for (int i = 0; i < 8; ++i)
      for (int b = 0; b < 4; ++b) digesto[4 * i + b] = static_cast<unsigned char>(t[i] >> (24 - 8 * b));
    const int n = std::min<int>(tamanho - feito, SHA256_DIGEST_LENGTH);
    std::memcpy(out.data() + feito, digesto, size_t(n));
    feito += n;
  }
  OPENSSL_cleanse(&interno, sizeof interno);
  OPENSSL_cleanse(&externo, sizeof externo);
  OPENSSL_cleanse(&c, sizeof c);
  OPENSSL_cleanse(digesto, sizeof digesto);
  OPENSSL_cleanse(u, sizeof u);
  OPENSSL_cleanse(t, sizeof t);
  return out;
}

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
