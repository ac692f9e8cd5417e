// The demo office's first NFS-e road: its municipality on Ginfes (system 6)
// before it bills, the Ginfes keys in its test-environment CFGNFSE, a
// self-signed test certificate made here and kept enciphered, and the
// municipal service code its services need. Only what is missing is filled.
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/nfse.h>
#include <platform/schema.h>
#include <platform/settings.h>

#include <QDir>
#include <memory>

using namespace platform;

namespace {

// Serves twice: as the CN of the certificate's subject and as the friendly name of the PKCS#12
// entry.
const char* const NomeCertificado = "ESCRITORIO MODELO TESTE";

// An RSA key and its self-signed certificate, valid for ten years, as PKCS#12.
QByteArray CriarCertificadoTeste(const QString& senha) {
  // Each failure that is checked here throws the same message. The OpenSSL objects sit in
  // unique_ptrs with their own free functions, so a throw halfway releases what was already made.
  const auto falha = [] { return Error(QStringLiteral("Não foi possível criar o certificado digital de teste.")); };
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> chave(EVP_RSA_gen(2048), EVP_PKEY_free);
  std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
  if (!chave || !cert) throw falha();
  unsigned char serie[8];
  if (RAND_bytes(serie, sizeof serie) != 1) throw falha();
  // Clearing the top bit keeps the random serial below 2^63, so its DER INTEGER is positive and
  // fits in eight bytes. A first byte of 0xFF becomes 0x7F.
  serie[0] &= 0x7F;
  std::unique_ptr<BIGNUM, decltype(&BN_free)> numero(BN_bin2bn(serie, sizeof serie, nullptr), BN_free);
  // X.509 counts versions from zero, so 2 means a v3 certificate.
  X509_set_version(cert.get(), 2);
  BN_to_ASN1_INTEGER(numero.get(), X509_get_serialNumber(cert.get()));
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
  // 3650 days are 315,360,000 seconds, which still fits a 32-bit long.
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3650L * 24 * 3600);
  X509_set_pubkey(cert.get(), chave.get());
  X509_NAME* nome = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(nome, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Zuli"), -1, -1, 0);
  X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(NomeCertificado), -1, -1,
                             0);
  // Issuer equal to subject, signed with the certificate's own key, is what makes it self-signed.
  // The signature covers the fields set above, so signing has to come after all of them.
  X509_set_issuer_name(cert.get(), nome);
  if (X509_sign(cert.get(), chave.get(), EVP_sha256()) <= 0) throw falha();
  const QByteArray s = senha.toUtf8();
  std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
      PKCS12_create(s.constData(), NomeCertificado, chave.get(), cert.get(), nullptr, 0, 0, 0, 0, 0), PKCS12_free);
  if (!p12) throw falha();
  // With a null pointer, i2d_PKCS12 allocates the buffer itself. QByteArray copies the bytes, so
  // the buffer is freed right after.
  unsigned char* der = nullptr;
  const int tamanho = i2d_PKCS12(p12.get(), &der);
  if (tamanho <= 0) throw falha();
  QByteArray bytes(reinterpret_cast<const char*>(der), tamanho);
  OPENSSL_free(der);
  return bytes;
}

// A certificate the installation provides itself is the one that signs: a
// second one beside it would leave a headless run without a choice.
bool InstalacaoTemCertificados() {
  // An unset or blank folder counts as no certificates. Without the isEmpty test, QDir would take
  // an empty path as the current directory and list whatever lies there.
  const QString pasta = Settings::current().value(QStringLiteral("NfseCertificadosPasta")).toString().trimmed();
  return !pasta.isEmpty() && !QDir(pasta).entryList({QStringLiteral("*.p12"), QStringLiteral("*.pfx")}).isEmpty();
}

// Returns the sum of what its statements report as changed. With one of the four tables absent it
// returns 0 before writing anything.
int PrepararGinfes() {
  TnDMConexao& con = nDMConexao();
  for (const char* t : {"MUNICIPIO", "ESCRITORIO", "CFGNFSE", "SERVICOESCRIT"})
    if (!TabelaExiste(con, QString::fromLatin1(t))) return 0;
  // Touches just the municipality of office 1's establishment, matched by state and municipality
  // code, and just while its system is 0. A system already chosen stays.
  int n = con.ExecuteDirect(QStringLiteral(
      "UPDATE MUNICIPIO SET SISTEMANFSE = 6 WHERE SISTEMANFSE = 0 AND EXISTS (SELECT 1 FROM ESCRITORIO E JOIN ESTAB"
      " ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND ES.CODIGOESTAB = E.CODIGOESTAB WHERE E.CODIGOESCRIT = 1 AND"
      " ES.SIGLAESTADO = MUNICIPIO.SIGLAESTADO AND ES.CODIGOMUNIC = MUNICIPIO.CODIGOMUNIC)"));

  // The demo's municipalities by their RAIS codes, which the batch names them by.
  n += con.ExecuteDirect(QStringLiteral("UPDATE MUNICIPIO SET CODIGORAIS = CODIGOMUNIC WHERE CODIGORAIS IS NULL"));

  // Office 1's configuration is taken only in environment '2'. Without such a row the step ends
  // with the count so far, and neither keys nor certificate are written.
  auto cfg = con.ExecuteQueryView(
      QStringLiteral("SELECT C.CODIGOCFGNFSE, C.CONFIGURACOES, C.CERTCONTEUDO FROM CFGNFSE C JOIN ESCRITORIO E ON"
                     " E.CODIGOCFGNFSE = C.CODIGOCFGNFSE WHERE E.CODIGOESCRIT = 1 AND C.TIPOAMBIENTE = '2'"));
  cfg->first();
  if (cfg->eof()) return n;
  const qint64 codigo = cfg->field(0).asInteger();
  TCfgNfse atual;
  atual.configuracoes = cfg->field(1).asString();
  // Null and blank content both count as having no certificate.
  const bool temCertificado = !cfg->field(2).isNull() && !cfg->field(2).asString().trimmed().isEmpty();
  QString configuracoes = atual.configuracoes.trimmed();
  // Each key is looked up in the text as it was stored, not in the one being built. A text that
  // already gives URLRegistro keeps its value and gains the other six keys as new lines at the
  // end.
  for (const auto& [chave, valor] :
       {std::pair{"URLRegistro", "http://homologacao.ginfes.com.br"},
        std::pair{"NsEnviarLoteRpsEnvio", "http://www.ginfes.com.br/servico_enviar_lote_rps_envio_v03.xsd"},
        std::pair{"NsConsultarLoteRpsEnvio", "http://www.ginfes.com.br/servico_consultar_lote_rps_envio_v03.xsd"},
        std::pair{"NsConsultarNfseRpsEnvio", "http://www.ginfes.com.br/servico_consultar_nfse_rps_envio_v03.xsd"},
        std::pair{"NsConsultarSituacaoLoteRpsEnvio",
                  "http://www.ginfes.com.br/servico_consultar_situacao_lote_rps_envio_v03.xsd"},
        std::pair{"NsTipos", "http://www.ginfes.com.br/tipos_v03.xsd"},
        std::pair{"NsCabecalho", "http://www.ginfes.com.br/cabecalho_v03.xsd"}})
    if (atual.ExtrairURLDaCfgNfse(QString::fromLatin1(chave)).isEmpty())
      configuracoes += QStringLiteral("\r\n%1=%2").arg(QString::fromLatin1(chave), QString::fromLatin1(valor));
  // The new text starts from the trimmed one, so blanks around the stored text are enough to cause
  // a write even when no key was added.
  if (configuracoes != atual.configuracoes)
    n += con.ExecuteDirect(QStringLiteral("UPDATE CFGNFSE SET CONFIGURACOES = ? WHERE CODIGOCFGNFSE = ?"),
                           {configuracoes, codigo});
  // A certificate is made only when neither the row nor the installation's folder has one, so a
  // stored certificate is never replaced.
  if (!temCertificado && !InstalacaoTemCertificados()) {
    unsigned char aleatorio[18];
    if (RAND_bytes(aleatorio, sizeof aleatorio) != 1)
      throw Error(QStringLiteral("Não foi possível criar o certificado digital de teste."));
    // Eighteen random bytes give exactly 24 Base64 characters, without padding. The password is
    // thus plain text that can be both enciphered for the column and handed to PKCS#12 as UTF-8.
    const QString senha =
        Nutil::CodificarBase64(QByteArray(reinterpret_cast<const char*>(aleatorio), sizeof aleatorio));
    const FieldCipher& cifra = FieldCipher::current();
    // Certificate and password go in one statement because one is useless without the other: the
    // password opens this very PKCS#12. The binary is turned into Base64 before it is enciphered.
    n += con.ExecuteDirect(
        QStringLiteral("UPDATE CFGNFSE SET CERTCONTEUDO = ?, CERTSENHA = ? WHERE CODIGOCFGNFSE = ?"),
        {cifra.encipher(Nutil::CodificarBase64(CriarCertificadoTeste(senha))), cifra.encipher(senha), codigo});
  }
  // Accounting services in the municipality's list (17.19), where a service has none.
  n += con.ExecuteDirect(
      QStringLiteral("UPDATE SERVICOESCRIT SET CODIGOMUNICIPAL = '17.19' WHERE CODIGOMUNICIPAL IS NULL"));
  return n;
}

// Nothing here calls PrepararGinfes directly; it is handed over through this namespace-scope
// object, built during static initialisation.
const DemoStep passo{44, QStringLiteral("NFS-e Ginfes de teste do ESCRITORIO MODELO: sistema, chaves e certificado"),
                     PrepararGinfes};

}  // namespace
