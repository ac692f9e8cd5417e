#include "ZuliNfseKitApi.h"

#include <platform/error.h>
#include <platform/http.h>
#include <platform/messages.h>

using namespace platform;

namespace zuli::nfse::kit {

TnToken TnToken::Obter(const QString& url, const QString& pastaLog) {
  const ResultadoJson r = TrocarJson({.url = url, .pastaLog = pastaLog, .nomeLog = QStringLiteral("Token_nfse")});
  TnToken t;
  t.resposta = r.resposta;
  if (TnJSONUtil::EhJSON(r.resposta)) t.token = TnUtilJson::GetValorJson(TnUtilJson::Parse(r.resposta), "data");
  t.token.remove(u'"');
  if (t.token.trimmed().isEmpty()) throw Error(Vdconsts::text("ZuliSNfseKitToken", r.logResposta));
  ExchangeLog::RegistrarSegredo(t.token);
  return t;
}

bool RespostaApi::Sucesso() const { return ehJson && TnUtilJson::GetValorJson(json, "success") == "true"; }

QString RespostaApi::Ilegivel() const {
  return Vdconsts::text("ZuliSNfseKitRespostaIlegivel", r.logResposta, QString());
}

Json RespostaApi::Em(std::initializer_list<const char*> caminho) const {
  const Json* j = ehJson ? &json : nullptr;
  for (const char* m : caminho) {
    if (!j || !j->is_object() || !j->contains(m)) return Json();
    j = &(*j)[m];
  }
  return j ? *j : Json();
}

RespostaApi TnApi::Chamar(const QString& caminho, const Json& doc, const QString& pastaLog,
                          const QString& nomeLog) const {
  const TnToken token = TnToken::Obter(FBase + FCaminhoToken, pastaLog);
  RespostaApi c;
  c.r = TrocarJson({.url = FBase + caminho,
                    .corpo = TnUtilJson::Escrever(doc),
                    .cabecalhos = {{"Authorization", token.Autorizacao()}},
                    .pastaLog = pastaLog,
                    .nomeLog = nomeLog});
  c.ehJson = TnJSONUtil::EhJSON(c.r.resposta);
  if (c.ehJson) c.json = TnUtilJson::Parse(c.r.resposta);
  return c;
}

QString TextoJson(const Json& j, const char* membro) {
  if (!j.is_object() || !j.contains(membro)) return {};
  Json v = j[membro];
  while (v.is_array() && !v.empty()) v = v[0];
  if (v.is_string()) return QString::fromStdString(v.get<std::string>()).remove(u'"');
  return QString::fromStdString(v.dump()).remove(u'"');
}

QVariant InteiroDaResposta(const QString& t) {
  if (Nulo(t)) return QVariant();
  bool ok = false;
  const qint64 n = t.trimmed().toLongLong(&ok);
  if (!ok) throw Error(Vdconsts::text("ZuliSNfseKitNumeroInvalido", t));
  return n;
}

}  // namespace zuli::nfse::kit
