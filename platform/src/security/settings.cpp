#include <platform/crypto.h>
#include <platform/settings.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

static std::unique_ptr<Settings> GSettings;

static QString pastaZuli(QStandardPaths::StandardLocation onde) {
  return QDir(QStandardPaths::writableLocation(onde)).filePath(QStringLiteral("zuli"));
}

Settings::Settings(const QString& arquivo) : FIni(std::make_unique<QSettings>(arquivo, QSettings::IniFormat)) {}

Settings::~Settings() = default;

QString Settings::defaultFile() {
  const QString env = qEnvironmentVariable("ZULI_SETTINGS");
  if (!env.isEmpty()) return env;
  return QDir(pastaZuli(QStandardPaths::GenericConfigLocation)).filePath(QStringLiteral("zuli.ini"));
}

Settings& Settings::current() {
  if (!GSettings) GSettings = std::make_unique<Settings>(defaultFile());
  return *GSettings;
}

void Settings::reload() {
  GSettings.reset();
  FieldCipher::reset();
}

bool Settings::ehSecreta(const QString& chave) {
  // A grouped name ("Gateway/SenhaAcesso") is judged by its last part.
  // Separators do not matter: "x-api-key", "api_key" and "ApiKey" are one name.
  QString nome = chave.section(u'/', -1).trimmed();
  nome.remove(u'-').remove(u'_').remove(u'.');
  static const char* const partes[] = {"senha", "password",      "passwd",        "passphrase",
                                       "token", "secret",        "apikey",        "privatekey",
                                       "chave", "authorization", "codigousuario", "codigocontribuinte"};
  for (const char* p : partes)
    if (nome.contains(QLatin1String(p), Qt::CaseInsensitive)) return true;
  // Names too short to look for inside others.
  static const char* const inteiros[] = {"key", "pwd", "pass", "hashvalidador"};
  for (const char* p : inteiros)
    if (nome.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString Settings::arquivo() const { return FIni->fileName(); }

QString Settings::configFolder() const { return QFileInfo(arquivo()).absolutePath(); }

int Settings::produto() const { return value(QStringLiteral("produto"), 0).toInt(); }

bool Settings::ehUsoInterno() const { return value(QStringLiteral("ehUsoInterno"), false).toBool(); }

bool Settings::modoTeste() const { return value(QStringLiteral("modoTeste"), false).toBool(); }

QString Settings::dataFolder() const {
  return QDir::cleanPath(
      value(QStringLiteral("dataFolder"), pastaZuli(QStandardPaths::GenericDataLocation)).toString());
}

QString Settings::keyFile() const {
  return QDir::cleanPath(
      value(QStringLiteral("keyFile"), QDir(configFolder()).filePath(QStringLiteral("zuli.key"))).toString());
}

QVariant Settings::value(const QString& chave, const QVariant& padrao) const {
  if (!FIni->contains(chave)) return padrao;
  const QVariant v = FIni->value(chave);
  if (!ehSecreta(chave)) return v;
  return FieldCipher(keyFile()).decipher(v.toString());
}

void Settings::setValue(const QString& chave, const QVariant& valor) {
  if (ehSecreta(chave))
    FIni->setValue(chave, FieldCipher(keyFile()).encipher(valor.toString()));
  else
    FIni->setValue(chave, valor);
  // The installation's cipher follows a new key file at once.
  if (this == GSettings.get() && chave == u"keyFile") FieldCipher::reset();
}

void Settings::remove(const QString& chave) { FIni->remove(chave); }

void Settings::sync() { FIni->sync(); }

QStringList Settings::listarParaLog() const {
  QStringList linhas;
  for (const QString& chave : FIni->allKeys()) {
    const QString bruto = FIni->value(chave).toString();
    linhas << chave + u'=' + (ehSecreta(chave) && !bruto.isEmpty() ? QStringLiteral("***") : bruto);
  }
  return linhas;
}

}  // namespace platform
