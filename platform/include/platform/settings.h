#pragma once
// The installation's settings: one ini file at $ZULI_SETTINGS, else
// <user config folder>/zuli/zuli.ini. Values of secret keys are kept
// enciphered by FieldCipher and are never listed in clear.
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace platform {

class Settings {
 public:
  explicit Settings(const QString& arquivo);
  ~Settings();

  // The installation's settings, opened on first use.
  static Settings& current();
  // Opens current() again from $ZULI_SETTINGS (or the default place).
  static void reload();
  static QString defaultFile();
  // The one rule for what is secret, for the settings, the keyed texts of
  // the registers (enciphered at rest), their exports and the exchange logs
  // (masked): a name holding senha, password, passwd, passphrase, token,
  // secret, apikey, privatekey, chave, authorization, codigousuario or
  // codigocontribuinte, or that is key, pwd, pass or hashValidador (any case,
  // '-', '_' and '.' ignored; of "group/name" the name).
  static bool ehSecreta(const QString& chave);

  QString arquivo() const;
  // The folder of the settings file.
  QString configFolder() const;

  int produto() const;
  bool ehUsoInterno() const;
  bool modoTeste() const;
  QString dataFolder() const;
  QString keyFile() const;

  // A secret comes back deciphered (one kept in clear before its name became
  // secret, as it is, until the next setValue); an absent key gives `padrao`.
  QVariant value(const QString& chave, const QVariant& padrao = QVariant()) const;
  // A secret is stored enciphered.
  void setValue(const QString& chave, const QVariant& valor);
  void remove(const QString& chave);
  void sync();
  // "key=value" lines for logs and diagnostics, secrets shown as "***".
  QStringList listarParaLog() const;

 private:
  std::unique_ptr<QSettings> FIni;
};

}  // namespace platform
