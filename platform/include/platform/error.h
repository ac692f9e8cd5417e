#pragma once
// Errors of the framework layer. Every message is Portuguese and meant for the user.
#include <QString>
#include <QVariant>
#include <stdexcept>

namespace platform {

class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message) : std::runtime_error(message.toStdString()), FMensagem(message) {}
  const QString& mensagem() const { return FMensagem; }

 private:
  QString FMensagem;
};

// A refusal of one field of a register: the form shows it at that field.
class EnField : public Error {
 public:
  EnField(const QString& field, const QString& message) : Error(message), FCampo(field) {}
  const QString& campo() const { return FCampo; }

 private:
  QString FCampo;
};

// A refusal of one parameter of a process.
class EnParam : public Error {
 public:
  EnParam(const QString& item, const QString& message) : Error(message), FItem(item) {}
  const QString& item() const { return FItem; }

 private:
  QString FItem;
};

// Silent abort: stops what runs and is never shown.
class EAbort : public Error {
 public:
  EAbort() : Error(QString()) {}
};

class EClasseNaoRegistrada : public Error {
 public:
  explicit EClasseNaoRegistrada(const QString& name) : Error(QStringLiteral("Classe %1 não registrada.").arg(name)) {}
};

// A database failure, carrying the server's own text.
class EBancoDados : public Error {
 public:
  EBancoDados(const QString& message, const QString& serverText) : Error(message), FErroBanco(serverText) {}
  const QString& ErroBanco() const { return FErroBanco; }

 private:
  QString FErroBanco;
};

}  // namespace platform
