#pragma once
// The EddyData service's flat JSON (every value a string, pairs in the order
// added) with its formats, the document of one RPS, and the client that posts it.
#include <platform/decimal.h>
#include <platform/json.h>

#include <QDateTime>
#include <QString>

#include "ZuliNfseKit.h"

namespace zuli::nfse::kit {

struct TnJsonEddyDataUtils {
  // Rounded to cents half away from zero, shortest text, a point: 12.5, 3, 0.33.
  static QString FormatarMoeda(const platform::Decimal& valor);
  // The same two as forms of a field, for the document's table.
  static QString Moeda(const platform::Field* f);
  static QString Data(const platform::Field* f);
};

class TnJsonEddyData {
 public:
  // The current RPS's 54 pairs in the service's order, the token empty; `natureza` "N", "I" or "S".
  static TnJsonEddyData Rps(const TnGeradorLoteRequest& req, const QString& natureza);
  // Cut to `maximo` characters when it is above 0.
  TnJsonEddyData& SetString(const char* nome, const QString& valor, int maximo = 0);
  TnJsonEddyData& SetMoeda(const char* nome, const platform::Decimal& valor);
  // "yyyy-mm-dd 00:00:00": the time of day is not sent.
  TnJsonEddyData& SetData(const char* nome, const QDateTime& valor);
  TnJsonEddyData& SetInscrFederal(const char* nome, const QString& valor);
  // The digits only.
  TnJsonEddyData& SetCEP(const char* nome, const QString& valor);
  QString GetJsonStr() const;

 private:
  platform::Json FJson = platform::Json::object();
};

class TnWebServiceEddyData {
 public:
  // Posts the JSON; the answer from its first "{" on (whole when it has none).
  QString Enviar(const QString& url, const QString& json, const QString& pastaLog, const QString& nomeLog) const;
  // The same, with the answer's log, for LerJson.
  ResultadoJson Trocar(const QString& url, const QString& json, const QString& pastaLog, const QString& nomeLog) const;
};

}  // namespace zuli::nfse::kit
