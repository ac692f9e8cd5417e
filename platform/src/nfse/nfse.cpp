/*
 * Carries NFS-e exchanges from an office's configuration row to the logged SOAP answer. A
 * configuration is read from CFGNFSE, its certificate is chosen and opened, the XML is signed with
 * it, and the envelope is posted through HttpClient with a log written before and after. The
 * sending entry points meet in postarPedido, and the signing ones in assinar. Configurations,
 * opened certificates and the choice per office are cached for the process, each under its own
 * mutex, until EsquecerCertificado empties them. Secrets are registered with ExchangeLog as they
 * are read, because Redigir can hide by value only what it already knows.
 */
#include <platform/nfse.h>

#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTimeZone>

#include <functional>

namespace platform {

// ---- logs ------------------------------------------------------------------

namespace ExchangeLog {

// Guards the list of known secret values, which threads share and which lasts as long as the
// process.
static QMutex gMutexSegredos;
static QStringList& segredos() {
  static QStringList lista;
  return lista;
}

void RegistrarSegredo(const QString& valor) {
  const QString v = valor.trimmed();
  if (v.size() < 3) return;  // too short to hide without mangling the text around it
  QMutexLocker trava(&gMutexSegredos);
  if (!segredos().contains(v)) {
    segredos() << v;
    // Longest first, so that a secret containing another is replaced whole. With "abc" ahead of
    // "abc123", the text "abc123" would become "***123" and show its tail.
    std::sort(segredos().begin(), segredos().end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
  }
}

// Hides, in each match of `padrao`, the group "valor" where the group "nome"
// names a secret by the settings' rule.
static void mascarar(QString& texto, const QRegularExpression& padrao, const QString& mascara) {
  QString r;
  qsizetype desde = 0;
  // Copies the stretch before each hidden value, then the mask, and moves `desde` past the value.
  // Names that aren't secret are skipped without moving `desde`, so their text goes out with the
  // next stretch.
  for (auto it = padrao.globalMatch(texto); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!Settings::ehSecreta(m.captured(u"nome"))) continue;
    r += QStringView(texto).mid(desde, m.capturedStart(u"valor") - desde);
    r += mascara;
    desde = m.capturedEnd(u"valor");
  }
  // Zero means nothing was hidden: in the patterns used here a name comes before the value, so a
  // hidden value can't end at position 0.
  if (desde == 0) return;
  r += QStringView(texto).mid(desde);
  texto = r;
}

// Works in two passes: first the registered values wherever they appear, then values whose name
// marks them as secret, which catches those nobody registered.
QString Redigir(const QString& texto) {
  QString r = texto;
  {
    QMutexLocker trava(&gMutexSegredos);
    for (const QString& s : segredos()) {
      r.replace(s, QLatin1String("***"));
      // Inside XML a secret such as "a&b" is written "a&amp;b", which the plain replacement would
      // miss.
      const QString escapado = s.toHtmlEscaped();
      if (escapado != s) r.replace(escapado, QLatin1String("***"));
    }
  }
  static const QRegularExpression elemento(
      QStringLiteral("<(?:[\\w.-]+:)?(?<nome>[\\w.-]+)(?:\\s[^>]*)?>(?<valor>[^<]*)</(?:[\\w.-]+:)?\\k<nome>\\s*>"));
  // The value group takes in the quotes and steps over escaped ones, so a password containing \"
  // is hidden to its real end. The mask for this pattern brings its own quotes, which keeps the
  // JSON well formed.
  static const QRegularExpression json(
      QStringLiteral("\"(?<nome>[\\w.-]+)\"\\s*:\\s*(?<valor>\"(?:[^\"\\\\]|\\\\.)*\")"));
  static const QRegularExpression linha(QStringLiteral("^\\s*(?<nome>[\\w./-]+)\\s*=(?<valor>.*)$"),
                                        QRegularExpression::MultilineOption);
  static const QRegularExpression atributo(QStringLiteral("\\s(?<nome>[\\w.-]+)\\s*=\\s*(?<valor>\"[^\"]*\"|'[^']*')"));
  mascarar(r, elemento, QStringLiteral("***"));
  mascarar(r, json, QStringLiteral("\"***\""));
  mascarar(r, linha, QStringLiteral("***"));
  mascarar(r, atributo, QStringLiteral("\"***\""));
  return r;
}

// The exchange logs are written through here, which is what gets them masked. The folder is
// created first when it doesn't exist.
void Gravar(const QString& arquivo, const QString& texto) {
  const QString pasta = QFileInfo(arquivo).absolutePath();
  QDir().mkpath(pasta);
  Nutilarquivo::SalvarArquivoComoUTF8(Redigir(texto), arquivo);
}

namespace {
QMutex& TravaCopias() {
  static QMutex m;
  return m;
}
QStringList& Copias() {
  static QStringList c;
  return c;
}
}  // namespace

// Keeps the message of an answer log that couldn't be written, since emTorno doesn't let that
// failure interrupt the exchange.
void RegistrarCopiaNaoGravada(const QString& erro) {
  QMutexLocker trava(&TravaCopias());
  Copias() << erro;
}

QStringList CopiasNaoGravadas() {
  QMutexLocker trava(&TravaCopias());
  // Hands out a copy made under the lock, so the caller can walk it while other threads add to the
  // list.
  return Copias();
}

}  // namespace ExchangeLog

// ---- configuration ---------------------------------------------------------

static QString decifrar(const QString& texto) {
  if (texto.isEmpty()) return {};
  const QString claro = FieldCipher::current().decipher(texto);
  // The clear value is registered in the same step that reveals it, so logs written from then on
  // mask it.
  ExchangeLog::RegistrarSegredo(claro);
  return claro;
}

// The structure, and so the cache of configurations, holds the passwords enciphered; they are
// deciphered at each call.
QString TCfgNfse::senha() const { return decifrar(FSenhaCifrada); }
QString TCfgNfse::senhaCertificado() const { return decifrar(FCertSenhaCifrada); }

// PKCS#12 bytes read straight from the column win over the enciphered text. An empty result means
// that the configuration has no certificate.
QByteArray TCfgNfse::certificado() const {
  if (!FCertConteudoBinario.isEmpty()) return FCertConteudoBinario;
  if (FCertConteudoCifrado.isEmpty()) return {};
  const QString base64 = FieldCipher::current().decipher(FCertConteudoCifrado);
  // The stored base64 may be broken into lines: simplified() turns each run of white space into
  // one space, and remove() takes those out.
  return Nutil::DecodificarBase64(base64.simplified().remove(u' '));
}

// Looks up `chave` in the "key=value" lines of `configuracoes`, ignoring case; the first line with
// the key decides. When it is missing or empty, an obligatory key throws and an optional one gives
// an empty text.
QString TCfgNfse::ExtrairURLDaCfgNfse(const QString& chave, bool obrigatoria) const {
  const QString procurada = chave.trimmed();
  const QStringList linhas = configuracoes.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  for (const QString& l : linhas) {
    // Cuts at the first '=', so a value may contain others: "Chave = a=b" gives "a=b". Lines with
    // no '=' or with nothing before it are skipped.
    const qsizetype igual = l.indexOf(u'=');
    if (igual <= 0) continue;
    if (l.left(igual).trimmed().compare(procurada, Qt::CaseInsensitive) != 0) continue;
    QString valor = l.mid(igual + 1).trimmed();
    // The register keeps the values of secret keys enciphered.
    if (FieldCipher::isEnciphered(valor)) valor = FieldCipher::current().decipher(valor);
    // Registered after deciphering, so that the clear value is the one the logs hide.
    if (Settings::ehSecreta(procurada)) ExchangeLog::RegistrarSegredo(valor);
    // Leaves the loop to reach the error below.
    if (valor.isEmpty() && obrigatoria) break;
    return valor;
  }
  if (obrigatoria)
    throw Error(QStringLiteral("A chave \"%1\" não está preenchida nas configurações da configuração de NFS-e %2 (%3).")
                    .arg(procurada)
                    .arg(codigo)
                    .arg(descricao));
  return {};
}

// CERTCONTEUDO holds the enciphered base64 text; a blob may also hold the
// PKCS#12 bytes themselves (a DER sequence).
static void lerCertificado(const QSqlRecord& r, TCfgNfse& cfg) {
  // A missing column or a null leaves both certificate fields empty, which disponiveis takes as
  // having no certificate to offer.
  const int i = r.indexOf("CERTCONTEUDO");
  if (i < 0 || r.isNull(i)) return;
  const QVariant v = r.value(i);
  if (v.typeId() == QMetaType::QByteArray && v.toByteArray().startsWith('\x30'))
    cfg.FCertConteudoBinario = v.toByteArray();
  else
    cfg.FCertConteudoCifrado = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

// Asks Firebird's own catalogue, where names are padded with blanks, hence the TRIM. Pass the
// names as the catalogue stores them, in upper case for ordinary ones.
static bool tabelaTemColuna(const QString& tabela, const QString& coluna) {
  return nDMSQLDataSet().PegarTemRegistro("RDB$RELATION_FIELDS", "RDB$FIELD_NAME",
                                          "TRIM(RDB$RELATION_NAME) = ? AND TRIM(RDB$FIELD_NAME) = ?", {tabela, coluna});
}

// A missing column and a null both give an empty text, so cfgDaLinha can read a row that lacks
// some columns. Byte arrays are taken as UTF-8.
static QString textoDe(const QSqlRecord& r, const QString& coluna) {
  const int i = r.indexOf(coluna);
  if (i < 0 || r.isNull(i)) return {};
  const QVariant v = r.value(i);
  return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

TnSistemaNFSe TnUtilNFSE::PegarSistemaNFSeEscritorio(int codigoEscrit) {
  // The platform:: prefix reaches the free function of the same name; without it the method would
  // call itself.
  return TnSistemaNFSe(platform::PegarSistemaNFSeEscritorio(codigoEscrit));
}

// The configuration rows read whole, each under the version the server gave
// it (the transaction that wrote it): a run that asks for its office's row
// again and again reads it once, and a row changed since (by the user between
// two runs, by the run itself) is read again. The version is the database's
// own, so each row is kept under the attachment it was read through too.
namespace {
// An entry counts only when both `ligacao` and `versao` match, as the same number read through
// another attachment may belong to different contents.
struct CfgLida {
  quint64 ligacao = 0;
  qint64 versao = 0;
  TCfgNfse cfg;
};
// Held around accesses to the map but not during the query, so a slow read doesn't stop other
// threads.
QMutex gMutexCfg;
QHash<int, CfgLida>& cfgsLidas() {
  static QHash<int, CfgLida> h;
  return h;
}
}  // namespace

// Builds the configuration from whatever columns the row has; passwords and certificate text stay
// enciphered. A missing code becomes 0.
static TCfgNfse cfgDaLinha(const QSqlRecord& valores) {
  TCfgNfse cfg;
  cfg.codigo = textoDe(valores, "CODIGOCFGNFSE").toInt();
  cfg.descricao = textoDe(valores, "DESCRICAO");
  cfg.tipoAmbiente = textoDe(valores, "TIPOAMBIENTE").trimmed();
  cfg.configuracoes = textoDe(valores, "CONFIGURACOES");
  cfg.FSenhaCifrada = textoDe(valores, "SENHA");
  lerCertificado(valores, cfg);
  cfg.FCertSenhaCifrada = textoDe(valores, "CERTSENHA");
  return cfg;
}

// A version written by the reading transaction itself may be written again
// under the same number: such a row is read whole every time.
static bool versaoFirme(const QVariant& versao, const QVariant& transacao) {
  // In transaction 500, a row at version 480 is firm and may be cached; one at version 500 was
  // written by this same transaction and is not. A null version, from a join that found no
  // configuration, isn't firm either.
  return !versao.isNull() && versao.toLongLong() != transacao.toLongLong();
}

// The row of the configuration `codigo`, read whole only when its version is
// not the one read last; `versao` and `transacao` as a one-row read found them.
static std::optional<TCfgNfse> cfgPorCodigo(int codigo, const QVariant& versao, const QVariant& transacao) {
  const bool firme = versaoFirme(versao, transacao);
  const quint64 ligacao = nDMConexao().ligacao();
  if (firme) {
    QMutexLocker trava(&gMutexCfg);
    const auto it = cfgsLidas().constFind(codigo);
    if (it != cfgsLidas().constEnd() && it->ligacao == ligacao && it->versao == versao.toLongLong()) return it->cfg;
  }
  // The version is selected again together with the data. The row may have changed since the
  // caller's short read, and the entry must carry the version of the contents it holds.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("SELECT C.*, C.RDB$RECORD_VERSION AS ZULI_VERSAO, CURRENT_TRANSACTION AS ZULI_TRANSACAO"
                     " FROM CFGNFSE C WHERE C.CODIGOCFGNFSE = ?"),
      {codigo});
  if (!q.next()) return std::nullopt;
  const QSqlRecord valores = q.record();  // positioned on the row: values included
  const TCfgNfse cfg = cfgDaLinha(valores);
  const QVariant lida = valores.value(QStringLiteral("ZULI_VERSAO"));
  QMutexLocker trava(&gMutexCfg);
  // A row that isn't firm also drops the older entry of that code, so the cache doesn't keep
  // contents already known to be replaced.
  if (versaoFirme(lida, valores.value(QStringLiteral("ZULI_TRANSACAO"))))
    cfgsLidas().insert(codigo, CfgLida{ligacao, lida.toLongLong(), cfg});
  else
    cfgsLidas().remove(codigo);
  return cfg;
}

// Finds the configuration of an office: first the one its ESCRITORIO row names, then one that
// names the office itself. The first query also brings the version cfgPorCodigo needs, so a cached
// configuration costs this one short read.
std::optional<TCfgNfse> TnUtilNFSE::PegarCfgNfsePorEscrit(int codigoEscrit) {
  const std::optional<QVariantList> escritorio = nDMConexao().PrimeiraLinha(
      QStringLiteral("SELECT E.CODIGOCFGNFSE, C.RDB$RECORD_VERSION, CURRENT_TRANSACTION FROM ESCRITORIO E"
                     " LEFT JOIN CFGNFSE C ON C.CODIGOCFGNFSE = E.CODIGOCFGNFSE WHERE E.CODIGOESCRIT = ?"),
      {codigoEscrit});
  // Once the office names a configuration, that answer is final: if the row doesn't exist, the
  // result is empty and the second way isn't tried.
  if (escritorio && !escritorio->value(0).isNull())
    return cfgPorCodigo(escritorio->value(0).toInt(), escritorio->value(1), escritorio->value(2));
  // A configuration may also name its office itself.
  if (!tabelaTemColuna("CFGNFSE", "CODIGOESCRIT")) return std::nullopt;
  // When several configurations name the office, the lowest code wins. Rows found this way don't
  // go through the cache.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("SELECT * FROM CFGNFSE WHERE CODIGOESCRIT = ? ORDER BY CODIGOCFGNFSE"), {codigoEscrit});
  if (!q.next()) return std::nullopt;
  return cfgDaLinha(q.record());
}

QString TnUtilNFSE::ExtrairURLDaCfgNfse(const TCfgNfse& cfg, const QString& chave, bool obrigatoria) {
  return cfg.ExtrairURLDaCfgNfse(chave, obrigatoria);
}

// An office without configuration is treated like a missing key: an error when the key is
// obligatory, otherwise an empty text. The two errors differ, so the user knows which one to fill
// in.
QString TnUtilNFSE::VarNfse(const QString& chave, int codigoEscrit, bool obrigatoria) {
  const std::optional<TCfgNfse> cfg = PegarCfgNfsePorEscrit(codigoEscrit);
  if (!cfg) {
    if (obrigatoria)
      throw Error(QStringLiteral("O escritório %1 não tem configuração de NFS-e: a chave \"%2\" não pôde ser lida.")
                      .arg(codigoEscrit)
                      .arg(chave));
    return {};
  }
  return cfg->ExtrairURLDaCfgNfse(chave, obrigatoria);
}

// Both outputs are cleared first, so an office without configuration leaves them empty instead of
// keeping the caller's earlier values.
void TnUtilNFSE::PegarLoginSenhaSistemaNfseEscrit(int codigoEscrit, QString& login, QString& senha) {
  login.clear();
  senha.clear();
  const std::optional<TCfgNfse> cfg = PegarCfgNfsePorEscrit(codigoEscrit);
  if (!cfg) return;
  // The login may stand under one of three keys; the first that isn't empty is used. The password
  // comes from the SENHA column, not from these lines.
  for (const char* chave : {"Login", "Usuario", "UsuarioPrefeitura"}) {
    login = cfg->ExtrairURLDaCfgNfse(QString::fromLatin1(chave));
    if (!login.isEmpty()) break;
  }
  senha = cfg->senha();
}

// ---- certificates ----------------------------------------------------------

static const QString kPrefixoCfg = QStringLiteral("CFGNFSE:");

// The certificate's name comes first because PegarCertificado also accepts the beginning of this
// text as the setting's value. Without a name, the origin stands alone.
static QString descricaoDe(const LoadedCertificate& c, const QString& origem) {
  QString r = c.nome.isEmpty() ? origem : c.nome + QStringLiteral(" (") + origem + u')';
  if (c.validoAte.isValid())
    r += QStringLiteral(" - válido até ") + c.validoAte.toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
  return r;
}

// The key uses the file name without its folder: "loja.pfx" reads "NfseSenhaCertificado_loja.pfx",
// so files of the same name in different folders share one password.
static QString senhaDoArquivo(const QString& arquivo) {
  return Settings::current().value("NfseSenhaCertificado_" + QFileInfo(arquivo).fileName()).toString();
}

// Lists the configuration's certificate first and then the .pfx and .p12 files of the configured
// folder. Each one is opened to be described. With the database closed, just the folder is
// consulted.
QList<CertificateStore::Info> CertificateStore::disponiveis(int codigoEscrit) const {
  QList<Info> r;
  const std::optional<TCfgNfse> cfg =
      nDMConexao().isOpen() ? TnUtilNFSE::PegarCfgNfsePorEscrit(codigoEscrit) : std::nullopt;
  if (cfg) {
    if (!cfg->FCertConteudoCifrado.isEmpty() || !cfg->FCertConteudoBinario.isEmpty()) {
      const QString id = kPrefixoCfg + QString::number(cfg->codigo);
      // An error here reaches the caller, whereas a file that doesn't open is left off the list.
      r << Info{id, descricaoDe(carregar(id), QStringLiteral("configuração NFS-e %1").arg(cfg->codigo))};
    }
  }
  const QString pasta = Settings::current().value(QStringLiteral("NfseCertificadosPasta")).toString();
  if (!pasta.isEmpty()) {
    QStringList arquivos = Nutilarquivo::FindFileInDir(pasta, QStringLiteral("*.pfx"));
    arquivos += Nutilarquivo::FindFileInDir(pasta, QStringLiteral("*.p12"));
    for (const QString& a : arquivos) {
      try {
        r << Info{a, descricaoDe(carregar(a), QFileInfo(a).fileName())};
      } catch (const Error&) {
        // A file whose password is not set cannot be offered.
      }
    }
  }
  return r;
}

// A certificate opened once for the same bytes and password: opening a
// PKCS#12 costs its key derivation, and a run asks for its certificate to
// list it, to choose it, to sign and to connect.
namespace {
// Keeps the bytes and password that produced `certificado`, so that abrir can tell whether a later
// request is for the same thing.
struct CertificadoAberto {
  QByteArray pkcs12;
  QString senha;
  LoadedCertificate certificado;
};
QHash<QString, CertificadoAberto>& abertos() {
  static QHash<QString, CertificadoAberto> h;
  return h;
}
}  // namespace

static QMutex gMutexAbertos;

static LoadedCertificate abrir(const QByteArray& pfx, const QString& senha, const QString& id) {
  {
    // The lock is released before opening, which is the slow part. Two threads may then open the
    // same certificate at once; the later insert replaces an equal entry.
    QMutexLocker trava(&gMutexAbertos);
    const auto it = abertos().constFind(id);
    if (it != abertos().constEnd() && it->pkcs12 == pfx && it->senha == senha) return it->certificado;
  }
  LoadedCertificate c = LoadedCertificate::dePkcs12(pfx, senha, id);
  QMutexLocker trava(&gMutexAbertos);
  // Stored under the identifier, so changed bytes or a changed password replace the old entry. If
  // opening throws, nothing is stored.
  abertos().insert(id, CertificadoAberto{pfx, senha, c});
  return c;
}

// Identifiers come in two forms: "CFGNFSE:12" is the certificate of configuration 12, and whatever
// lacks that prefix is a file path.
LoadedCertificate CertificateStore::carregar(const QString& id) const {
  if (id.startsWith(kPrefixoCfg)) {
    const int codigo = id.mid(kPrefixoCfg.size()).toInt();
    // Reads the row's version and the current transaction, which let cfgPorCodigo answer from the
    // cache if the row is unchanged.
    const std::optional<QVariantList> versao = nDMConexao().PrimeiraLinha(
        QStringLiteral("SELECT RDB$RECORD_VERSION, CURRENT_TRANSACTION FROM CFGNFSE WHERE CODIGOCFGNFSE = ?"),
        {codigo});
    const std::optional<TCfgNfse> cfg =
        versao ? cfgPorCodigo(codigo, versao->value(0), versao->value(1)) : std::nullopt;
    if (!cfg) throw Error(QStringLiteral("A configuração de NFS-e %1 do certificado não existe mais.").arg(codigo));
    const QByteArray pfx = cfg->certificado();
    if (pfx.isEmpty())
      throw Error(QStringLiteral("A configuração de NFS-e %1 não tem certificado digital.").arg(codigo));
    const QString senha = cfg->senhaCertificado();
    return abrir(pfx, senha, id);
  }
  QFile f(id);
  if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("O certificado digital %1 não foi encontrado.").arg(id));
  const QString senha = senhaDoArquivo(id);
  ExchangeLog::RegistrarSegredo(senha);
  return abrir(f.readAll(), senha, id);
}

// Fills the request with the PKCS#12 and password that HttpClient::send gives to libcurl. An empty
// identifier leaves the request as it came.
void TTratador::OnNeedClientCertificate(HttpRequest& pedido) const {
  if (FCertificado.isEmpty()) return;
  const LoadedCertificate c = TnUtilNFSE::CarregarCertificado(FCertificado);
  pedido.certificadoPkcs12 = c.pkcs12;
  pedido.senhaCertificado = c.senha;
}

// Guards the certificate chosen for each office, kept so that the user is asked once and not at
// every signature or connection.
static QMutex gMutexCertificado;
static QHash<int, QString>& escolhidos() {
  static QHash<int, QString> h;
  return h;
}

QString TnUtilNFSE::PegarCertificado() { return PegarCertificado(gCodigoEscritAtiva()); }

// Gives the identifier of the office's certificate, from the remembered choice, the
// NfseCertificado setting, the sole candidate or the user, depending on the case. It returns no
// certificate: CarregarCertificado opens it from the identifier.
QString TnUtilNFSE::PegarCertificado(int codigoEscrit) {
  {
    QMutexLocker trava(&gMutexCertificado);
    if (escolhidos().contains(codigoEscrit)) return escolhidos().value(codigoEscrit);
  }
  // Runs without the lock, since opening files and waiting for the user can take long.
  const QList<CertificateStore::Info> lista = CertificateStore().disponiveis(codigoEscrit);
  if (lista.isEmpty())
    throw Error(QStringLiteral("Nenhum certificado digital disponível para o escritório %1. Informe o certificado na "
                               "configuração de NFS-e do escritório.")
                    .arg(codigoEscrit));
  QString id;
  const QString nomeado = Settings::current().value(QStringLiteral("NfseCertificado")).toString().trimmed();
  // The setting may hold the whole identifier, the file name or the start of the description. The
  // file name must match in case, the other two needn't. If several candidates match, the last
  // listed is taken.
  if (!nomeado.isEmpty()) {
    for (const CertificateStore::Info& i : lista)
      if (i.id.compare(nomeado, Qt::CaseInsensitive) == 0 || QFileInfo(i.id).fileName() == nomeado ||
          i.descricao.startsWith(nomeado, Qt::CaseInsensitive))
        id = i.id;
    if (id.isEmpty())
      throw Error(QStringLiteral("O certificado digital \"%1\" indicado na configuração NfseCertificado não está "
                                 "disponível para o escritório %2.")
                      .arg(nomeado)
                      .arg(codigoEscrit));
  } else if (dynamic_cast<HeadlessDialogs*>(&Dialogs::current())) {
    // Nobody can be asked in a run without dialogs, so more than one candidate is an error instead
    // of a silent pick.
    if (lista.size() > 1)
      throw Error(QStringLiteral("Há %1 certificados digitais para o escritório %2: indique um na configuração "
                                 "NfseCertificado.")
                      .arg(lista.size())
                      .arg(codigoEscrit));
    id = lista.first().id;
  } else {
    QStringList nomes;
    for (const CertificateStore::Info& i : lista) nomes << i.descricao;
    const std::optional<QString> escolha = Ndialogs::escolherCertificado(nomes);
    // Cancelling leaves nothing remembered, so the next call asks again.
    if (!escolha) throw EAbort();
    const qsizetype pos = nomes.indexOf(*escolha);
    if (pos < 0) throw Error(QStringLiteral("Certificado digital não encontrado: %1").arg(*escolha));
    id = lista.at(pos).id;
  }
  QMutexLocker trava(&gMutexCertificado);
  escolhidos().insert(codigoEscrit, id);
  return id;
}

// Read again every time: a file or a configuration changed since is opened
// anew, the same bytes are not.
LoadedCertificate TnUtilNFSE::CarregarCertificado(const QString& id) {
  // The password is registered here too, which covers the certificate whichever way carregar found
  // it.
  const LoadedCertificate c = CertificateStore().carregar(id);
  ExchangeLog::RegistrarSegredo(c.senha);
  return c;
}

// Empties the three caches, so that the next use reads the rows, opens the files and chooses
// again. The locks are taken one after another, not nested, so no lock order has to be kept.
// Registered secrets stay, as logs must go on hiding them.
void TnUtilNFSE::EsquecerCertificado() {
  {
    QMutexLocker trava(&gMutexCertificado);
    escolhidos().clear();
  }
  {
    QMutexLocker trava(&gMutexAbertos);
    abertos().clear();
  }
  QMutexLocker trava(&gMutexCfg);
  cfgsLidas().clear();
}

// ---- signing ---------------------------------------------------------------

namespace {

// Where the signature goes and how the element is signed: `local` is
// "XPath:" + the signature's parent (empty: the default place), `transforms`
// ";"-joined names as SignOptions::deTransforms reads them.
struct OpcoesAssinatura {
  QString local{};
  QString transforms{};
};

}  // namespace

// The one signer under every signing entry point.
static QString assinar(const QString& xml, const QString& elemento, const QString& certificado,
                       const OpcoesAssinatura& opcoes) {
  // The certificate is loaded at each signature, so a changed file or row takes effect without a
  // new choice; abrir spares the cost when nothing changed.
  return XmlSigner::assinar(xml, elemento, TnUtilNFSE::CarregarCertificado(certificado), opcoes.local,
                            SignOptions::deTransforms(opcoes.transforms));
}

void TnUtilNFSE::AssinarTagXML(QString& xml, const QString& tag, const QString& certificado,
                               const QString& transforms) {
  // `xml` is replaced only after signing succeeds; if it throws, the caller still has the original
  // text.
  xml = assinar(xml, tag, certificado, {.transforms = transforms});
}

QString TnUtilNFSE::AssinarXml2(const QString& xml, const QString& elemento, const QString& certificado,
                                const QString& local, const QString& transforms) {
  return assinar(xml, elemento, certificado, {.local = local, .transforms = transforms});
}

// ---- SOAP ------------------------------------------------------------------

static QString nomeLog(const QString& pasta, const QString& nome) {
  // Without a folder the log gets a bare name, which Gravar resolves against the current
  // directory.
  return pasta.isEmpty() ? nome : Nutilarquivo::JuntarCaminho(pasta, nome);
}

namespace {

// The two logs of one exchange, named after its description.
struct LogsTroca {
  // With the description "Consulta" the pair is "Consulta_request.xml" and
  // "Consulta_response.xml", in the same folder.
  QString pedido;
  QString resposta;
  LogsTroca(const QString& pasta, const QString& descricao)
      : pedido(nomeLog(pasta, descricao + QStringLiteral("_request.xml"))),
        resposta(nomeLog(pasta, descricao + QStringLiteral("_response.xml"))) {}

  // Writes the request's log, calls, and writes the answer's (through
  // `gravar` when given); the body of an error answer is logged too, so that
  // the user can read what came back.
  template <typename Chamada>
  QString emTorno(const QString& texto, Chamada&& chamar,
                  const std::function<void(const QString&)>& gravar = nullptr) const {
    const auto gravarResposta = [&](const QString& r) {
      if (gravar)
        gravar(r);
      else
        ExchangeLog::Gravar(resposta, r);
    };
    // Written before the call, so the request can be read even when the call fails. Unlike the
    // answer's log, an error here goes to the caller and nothing is sent.
    ExchangeLog::Gravar(pedido, texto);
    QString r;
    try {
      r = chamar();
    } catch (const EHttp& e) {
      // Keeps what the server said and throws the same exception on; failures that brought no
      // body, such as a timeout before data, leave no answer log.
      if (!e.corpo().isEmpty()) gravarResposta(QString::fromUtf8(e.corpo()));
      throw;
    }
    // The answer came: a copy the disk refuses is said by the run, and the
    // caller still reads what the service answered.
    try {
      gravarResposta(r);
    } catch (const Error& e) {
      ExchangeLog::RegistrarCopiaNaoGravada(e.mensagem());
    }
    return r;
  }
};

// One SOAP post: the client certificate on TLS when one is named, a fault
// raised as ESoapFault, a status of 400 or above as EHttp.
QString postarPedido(HttpRequest pedido, const QString& certificado) {
  TTratador(certificado).OnNeedClientCertificate(pedido);
  // `true` accepts error statuses, because SOAP faults usually come with HTTP 500 and their text
  // has to be read before the status is judged.
  const HttpResponse resposta = HttpClient().send(pedido, true);
  const QString texto = TextoDaResposta(resposta.corpo, resposta.header("Content-Type"));
  // Comes before the status test, so a fault is reported by its own message and not as a plain
  // HTTP error.
  ChecarSoapFault(texto, resposta.status);
  if (resposta.status >= 400)
    throw EHttp(QStringLiteral("O servidor respondeu com o erro HTTP %1.").arg(resposta.status), resposta.status,
                resposta.corpo);
  return texto;
}

QString postarSoap(const QString& url, const QString& envelope, const QString& acao, SoapVersion versao,
                   const QString& certificado) {
  return postarPedido(PedidoSoap(url, envelope, acao, versao), certificado);
}

// The one exchange under every sending entry point: the envelope logged,
// posted, checked, and the answer logged.
struct TrocaSoap {
  // The empty defaults let callers name just the fields they use; EnviarMensagemSoap2 leaves out
  // `certificado`.
  QString envelope{};
  QString url{};
  QString acao{};
  QString pastaLog{};
  QString descricao{};
  QString certificado{};  // identifier; empty: none on TLS
};

QString trocar(const TrocaSoap& t) {
  return LogsTroca(t.pastaLog, t.descricao).emTorno(t.envelope, [&] {
    // The version is taken from the envelope itself, so the post agrees with its contents even
    // when the caller supplied the envelope ready.
    return postarSoap(t.url, t.envelope, t.acao, VersaoDoEnvelope(t.envelope), t.certificado);
  });
}

// The text as it goes on the wire: a bare body is wrapped in the standard envelope.
QString envelopar(const QString& xml, bool corpoSomente, SoapVersion versao = SoapVersion::Soap11) {
  // `corpoSomente` forces the wrapping even if the text seems to have an envelope. `versao`
  // matters only when an envelope is built here.
  return corpoSomente || !TemEnvelope(xml) ? EnvelopeComCorpo(xml, versao) : xml;
}

}  // namespace

QString TnUtilNFSE::EnveloparParaSoapPadrao(const QString& corpo) { return EnvelopeComCorpo(corpo); }

QString TnUtilNFSE::EnviarMensagemSoap(const QString& xml, const QString& url, const QString& acao,
                                       const QString& pastaLog, const QString& descricao, QString& certificado,
                                       const OpcoesEnvioSoap& opcoes) {
  // `certificado` works both ways: empty on entry, it returns with the choice made for the active
  // office. The caller gets it even when `certificadoNaConexao` is off and the connection goes
  // without it.
  if (certificado.isEmpty()) certificado = PegarCertificado();
  return trocar({.envelope = envelopar(xml, opcoes.corpoSomente),
                 .url = url,
                 .acao = acao,
                 .pastaLog = pastaLog,
                 .descricao = descricao,
                 .certificado = opcoes.certificadoNaConexao ? certificado : QString()});
}

// Sends with no client certificate and asks for no choice, so it suits services that don't
// identify the caller on TLS.
QString TnUtilNFSE::EnviarMensagemSoap2(const QString& envelope, const QString& url, const QString& acao,
                                        const QString& pastaLog, const QString& descricao,
                                        const OpcoesEnvioSoap& opcoes) {
  return trocar({.envelope = envelopar(envelope, opcoes.corpoSomente),
                 .url = url,
                 .acao = acao,
                 .pastaLog = pastaLog,
                 .descricao = descricao});
}

TnEnviarMensagemSoapResponse TnEnviarMensagemSoapClass::Exec(const TnEnviarMensagemSoapRequest& p) {
  TnEnviarMensagemSoapResponse r;
  // `Soap12` counts only when `Mensagem` is a bare body; a message that already has its envelope
  // keeps that envelope's version.
  r.Resposta = trocar({.envelope = envelopar(p.Mensagem, false, p.Soap12 ? SoapVersion::Soap12 : SoapVersion::Soap11),
                       .url = p.Url,
                       .acao = p.SoapAction,
                       .pastaLog = p.PastaLog,
                       .descricao = p.NomeArquivoLog,
                       .certificado = p.Certificado});
  r.CertificadoUtilizado = p.Certificado;
  return r;
}

// One shared instance, created at the first call and kept until the program ends.
TnEnviarMensagemSoapClass& EnviarMensagemSoapClass() {
  static TnEnviarMensagemSoapClass unica;
  return unica;
}

// ---- signer components -----------------------------------------------------

QString NfseComponent::EscolherCertificado(int codigoEscrit) {
  // Having no certificate gives an empty text here, while PegarCertificado would throw. Cancelling
  // the choice also gives empty; other errors still reach the caller.
  if (CertificateStore().disponiveis(codigoEscrit).isEmpty()) return {};
  try {
    return TnUtilNFSE::PegarCertificado(codigoEscrit);
  } catch (const EAbort&) {
    return {};
  }
}

QString NfseComponent::AssinarTag(const QString& xml, const QString& tag, const QString& certificado,
                                  const QString& transforms) {
  return assinar(xml, tag, certificado, {.transforms = transforms});
}

NfseComponent& GetCoDSAssinadorInstancia() {
  static NfseComponent unico;
  return unico;
}

// Creates nothing new: both functions return the same object.
NfseComponent& CriarDllDSAssinador() { return GetCoDSAssinadorInstancia(); }

QString TAssinadorXML::SelecionarCertificado(int codigoEscrit) {
  return GetCoDSAssinadorInstancia().EscolherCertificado(codigoEscrit);
}

// Returns the signed text and leaves the file on disk as it was.
QString TAssinadorXML::AssinarArquivo(const QString& arquivo, const QString& certificado, const QString& tag) {
  // A signature template ("{preencher}" in its values) right after the
  // element gives way to the signature, which the signer puts in that place.
  static const QRegularExpression modelo(
      QStringLiteral("<((?:\\w+:)?)Signature[\\s>](?:(?!</\\1Signature>).)*\\{preencher\\}.*?</\\1Signature>"),
      QRegularExpression::DotMatchesEverythingOption);
  QString xml = Nutilarquivo::LerArquivo(arquivo);
  // The pattern can't run past the first closing Signature tag while it looks for "{preencher}".
  // In a document with a finished signature followed by a template, just the template is removed.
  xml.remove(modelo);
  return assinar(xml, tag, certificado, {});
}

// ---- TWsdlServico ----------------------------------------------------------

TWsdlServico::TWsdlServico(QString url, QString descricao, QString pastaLog, bool mostrarExceptionPadrao)
    : FUrl(std::move(url)),
      FDescricao(std::move(descricao)),
      FPastaLog(std::move(pastaLog)),
      FMostrarExceptionPadrao(mostrarExceptionPadrao) {}

TWsdlServico::~TWsdlServico() = default;

// The names are derived from the folder and description by the same class that writes the logs, so
// they match the files of ChamarAndLog.
QString TWsdlServico::PegarNomeArqLogResponse() const { return LogsTroca(FPastaLog, FDescricao).resposta; }
QString TWsdlServico::PegarNomeArqLogRequest() const { return LogsTroca(FPastaLog, FDescricao).pedido; }

// ChamarAndLog writes the answer through here, including the body of an HTTP error.
void TWsdlServico::GravarArquivoResponse(const QString& resposta) {
  ExchangeLog::Gravar(PegarNomeArqLogResponse(), resposta);
}

// The call's own request and answer are logged (not the envelope Chamar
// builds around them), through the same logs as every exchange.
QString TWsdlServico::ChamarAndLog(const QString& xml) {
  return LogsTroca(FPastaLog, FDescricao)
      .emTorno(
          xml, [&] { return Chamar(xml); }, [this](const QString& r) { GravarArquivoResponse(r); });
}

// Posts with the service's own address and certificate and writes no log; logging belongs to
// ChamarAndLog.
QString TWsdlServico::Postar(const QString& envelope, const QString& acao, SoapVersion versao) {
  return postarSoap(FUrl, envelope, acao, versao, FCertificado);
}

// For a request the caller has built whole, address included. A certificate named in the service
// replaces one already set in the request.
QString TWsdlServico::Postar(HttpRequest pedido) { return postarPedido(std::move(pedido), FCertificado); }

// ---- helpers ---------------------------------------------------------------

XmlNode TnUtilNFSE::PegarNodePorNome(const XmlNode& no, const QString& nome) {
  return platform::PegarNodePorNome(no, nome);
}

// Reads the date forms found in XML and returns local time. An empty text gives an invalid
// date-time; a text that doesn't fit the format, or an impossible date or hour, throws.
QDateTime TnUtilNFSE::DateTimeXMLToDateTime(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return {};
  static const QRegularExpression formato(
      QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T "
                     "](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?)?\\s*(Z|[+-]\\d{2}:?\\d{2})?$"));
  const QRegularExpressionMatch m = formato.match(t);
  if (!m.hasMatch()) throw Error(QStringLiteral("Data e hora inválida no XML: %1").arg(texto));
  const QDate data(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  // The fraction is cut or filled to three digits: "5" becomes "500", or 500 ms, and "123456"
  // becomes 123 ms.
  const int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, u'0').toInt();
  // A missing time leaves these groups empty, which toInt reads as 0, so a date alone means
  // midnight.
  const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
  if (!data.isValid() || !hora.isValid()) throw Error(QStringLiteral("Data e hora inválida no XML: %1").arg(texto));
  const QString zona = m.captured(8);
  // Without a zone the time is taken as local already.
  if (zona.isEmpty()) return QDateTime(data, hora);
  int segundos = 0;
  if (zona != QLatin1String("Z")) {
    const QString z = QString(zona).remove(u':');
    // "-03:00" loses its colon and becomes "-0300": 3 * 3600 + 0 * 60 = 10800, and the sign makes
    // it -10800 seconds.
    segundos = (z.mid(1, 2).toInt() * 3600 + z.mid(3, 2).toInt() * 60) * (z[0] == u'-' ? -1 : 1);
  }
  return QDateTime(data, hora, QTimeZone(segundos)).toLocalTime();
}

// Writes neither zone nor milliseconds, so `momento` must already be in the time the receiver
// expects. An invalid one gives an empty text.
QString TnUtilNFSE::DateTimeToDateTimeXML(const QDateTime& momento) {
  return momento.isValid() ? momento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString();
}

// The date is taken after conversion to local time: 01:00 in zone Z, read on a machine at -03:00,
// is 22:00 of the day before.
QDate TnUtilNFSE::TransformarDate(const QString& texto) { return DateTimeXMLToDateTime(texto).date(); }

QString TnUtilNFSE::MontarDescrNFSe(const TNFSeGerada& n) {
  QString r = QStringLiteral("NFS-e nº %1").arg(n.numeroNfse);
  // For series "A" and RPS 15 this adds " (RPS A/15)". Giving both values to one arg() keeps a '%'
  // inside the series from being taken as a place marker.
  if (!n.numeroRps.isEmpty())
    r += QStringLiteral(" (RPS %1%2)").arg(n.serieRps.isEmpty() ? QString() : n.serieRps + u'/', n.numeroRps);
  if (!n.codigoVerificacao.isEmpty()) r += QStringLiteral(", código de verificação ") + n.codigoVerificacao;
  return r;
}

QString TnUtilNFSE::MontarDescrNFSe(const TNFSeGeradaArray& nfses) {
  QStringList partes;
  for (const TNFSeGerada& n : nfses) partes << MontarDescrNFSe(n);
  return partes.join(QStringLiteral("; "));
}

QString TnUtilNFSE::MontarMensagemRetornoPadraoAbrasf(const XmlNode& mensagem) {
  // Joins just the parts that have text, so a message without a correction ends after "Mensagem".
  // If the three are empty, so is the result.
  QStringList partes;
  const QString codigo = ValueTagOrEmpty(mensagem, QStringLiteral("Codigo")).trimmed();
  const QString texto = ValueTagOrEmpty(mensagem, QStringLiteral("Mensagem")).trimmed();
  const QString correcao = ValueTagOrEmpty(mensagem, QStringLiteral("Correcao")).trimmed();
  if (!codigo.isEmpty()) partes << QStringLiteral("Código: ") + codigo;
  if (!texto.isEmpty()) partes << QStringLiteral("Mensagem: ") + texto;
  if (!correcao.isEmpty()) partes << QStringLiteral("Correção: ") + correcao;
  return partes.join(QStringLiteral(" - "));
}

void TnUtilNFSE::SalvarArquivoComoUTF8(const QString& texto, const QString& arquivo) {
  // Writes the text as given; the masking of secrets belongs to ExchangeLog::Gravar.
  Nutilarquivo::SalvarArquivoComoUTF8(texto, arquivo);
}

QString TnUtilNFSE::PegarConteudoArquivo(const QString& arquivo) { return Nutilarquivo::LerArquivo(arquivo); }

QString TnUtilNFSE::RemoverZerosEsquerda(const QString& texto) {
  QString r = texto.trimmed();
  // The last character is kept even if it is zero: "0012" gives "12" and "000" gives "0". An empty
  // text stays empty.
  qsizetype i = 0;
  while (i < r.size() - 1 && r[i] == u'0') ++i;
  return r.mid(i);
}

// Keeps letters and digits, so "12.345-6" becomes "123456". The second parameter has no effect on
// the result.
QString TnUtilNFSE::AjustarInscrMunicipal(const QString& inscricao, int) {
  QString r;
  for (const QChar c : inscricao)
    if (c.isLetterOrNumber()) r += c;
  return r;
}

QString TnUtilNFSE::ConverterTextoParaXML(const QString& texto) { return platform::ConverterTextoParaXML(texto); }

QString TnUtilNFSE::GetDescricaoSituacaoLote(int situacao) {
  // The order is that of the situation codes, which start at 1: code 4 reads the last key. Codes
  // outside 1 to 4 give an empty text.
  static const char* const chaves[] = {"ZuliSConsultaLoteNaoRecebido", "ZuliSConsultaLoteNaoProcessado",
                                       "ZuliSConsultaLoteProcessadoErros", "ZuliSConsultaLoteProcessadoSucesso"};
  return situacao >= 1 && situacao <= 4 ? Vdconsts::text(chaves[situacao - 1]) : QString();
}

namespace TnXmlConversores {

QDate DateComMascara(const QString& mascara, const QString& separador, const QString& texto) {
  // The mask's parts say what each number is, by their first letter. With "dd/mm/yy" and "/",
  // "05/03/24" gives day 5, month 3 and, from the two-letter year, 2000 + 24 = 2024.
  const QStringList partesMascara = mascara.toLower().split(separador);
  QString t = texto.trimmed();
  if (const qsizetype p = t.indexOf(u'T'); p > 0) t = t.left(p);  // a date-time: its date
  const QStringList partes = t.split(separador);
  // A different number of parts, or a part that isn't a number, gives a null date instead of an
  // error.
  if (partes.size() != partesMascara.size()) return {};
  int d = 0, m = 0, a = 0;
  for (int i = 0; i < partes.size(); ++i) {
    bool ok = false;
    const int v = partes[i].trimmed().toInt(&ok);
    if (!ok) return {};
    if (partesMascara[i].startsWith(u'd'))
      d = v;
    else if (partesMascara[i].startsWith(u'm'))
      m = v;
    else if (partesMascara[i].startsWith(u'y') || partesMascara[i].startsWith(u'a'))
      a = partesMascara[i].size() == 2 ? 2000 + v : v;
  }
  // Impossible combinations, such as day 31 of month 2, come out as an invalid date, which the
  // caller must test.
  return QDate(a, m, d);
}

// Unlike DateComMascara, throws when the text is malformed.
QDateTime DateAbrasf(const QString& texto) { return TnUtilNFSE::DateTimeXMLToDateTime(texto); }

QString IntegerComMaxDigitos(qint64 valor, int digitos) {
  const QString t = QString::number(valor);
  // Keeps the last digits, dropping the leading ones: 123456 with 4 gives "3456". Shorter numbers
  // aren't padded, and a minus sign counts as a character.
  return t.size() > digitos ? t.right(digitos) : t;
}

}  // namespace TnXmlConversores

}  // namespace platform
