#pragma once
// A REST API behind a bearer token: the token is asked before every call
// (never kept), and every other call carries it; the calls go through the
// kit's JSON exchange (https only, both sides logged, secrets masked).
#include <platform/json.h>

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <initializer_list>

#include "ZuliNfseKit.h"

namespace zuli::nfse::kit {

// The token service's answer: the access token is its "data" member.
struct TnToken {
  QString token;
  QString resposta;  // the raw answer
  // Asks it (a GET with no body); an answer that is not JSON, or has no token, raises naming its log.
  static TnToken Obter(const QString& url, const QString& pastaLog);
  QByteArray Autorizacao() const { return "Bearer " + token.toUtf8(); }
};

// A call's answer, parsed when it is JSON.
struct RespostaApi {
  ResultadoJson r;
  platform::Json json;
  bool ehJson = false;
  // The "success" member is true.
  bool Sucesso() const;
  // The message of an answer that is not JSON, naming its log.
  QString Ilegivel() const;
  // The member at that path of objects; null when any step is missing.
  platform::Json Em(std::initializer_list<const char*> caminho) const;
};

class TnApi {
 public:
  // `base` the API's address, `caminhoToken` the token service's path below it.
  TnApi(QString base, QString caminhoToken) : FBase(std::move(base)), FCaminhoToken(std::move(caminhoToken)) {}
  // A token first, then the document posted to base + caminho with "Authorization: Bearer <token>".
  RespostaApi Chamar(const QString& caminho, const platform::Json& doc, const QString& pastaLog,
                     const QString& nomeLog) const;

 private:
  QString FBase, FCaminhoToken;
};

// A member's value as text: a string as it is, a one-element array by its element, anything else as its JSON;
// double quotes removed. Empty when the member is missing.
QString TextoJson(const platform::Json& j, const char* membro);
// The text "null" or nothing.
inline bool Nulo(const QString& t) { return t.isEmpty() || t == QStringLiteral("null"); }
// A number of the answer as an integer to bind (null when Nulo); a text that is not an integer raises.
QVariant InteiroDaResposta(const QString& t);

}  // namespace zuli::nfse::kit
