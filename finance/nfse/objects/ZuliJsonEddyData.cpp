#include "ZuliJsonEddyData.h"

#include "ZuliNfseKitTabelas.h"

using namespace platform;

namespace zuli::nfse::kit {

QString TnJsonEddyDataUtils::FormatarMoeda(const Decimal& valor) {
  return Nutil::RoundValor(valor, 2).normalized().toString();
}

QString TnJsonEddyDataUtils::Moeda(const Field* f) { return FormatarMoeda(f->asDecimal()); }
QString TnJsonEddyDataUtils::Data(const Field* f) {
  return f->asDateTime().date().toString("yyyy-MM-dd") + " 00:00:00";
}

TnJsonEddyData& TnJsonEddyData::SetString(const char* nome, const QString& valor, int maximo) {
  FJson[nome] = (maximo > 0 ? valor.left(maximo) : valor).toStdString();
  return *this;
}
TnJsonEddyData& TnJsonEddyData::SetMoeda(const char* nome, const Decimal& valor) {
  return SetString(nome, TnJsonEddyDataUtils::FormatarMoeda(valor));
}
TnJsonEddyData& TnJsonEddyData::SetData(const char* nome, const QDateTime& valor) {
  return SetString(nome, valor.date().toString("yyyy-MM-dd") + " 00:00:00");
}
TnJsonEddyData& TnJsonEddyData::SetInscrFederal(const char* nome, const QString& valor) {
  return SetString(nome, valor);
}
TnJsonEddyData& TnJsonEddyData::SetCEP(const char* nome, const QString& valor) {
  return SetString(nome, Digitos(valor));
}
QString TnJsonEddyData::GetJsonStr() const { return TnUtilJson::Escrever(FJson); }

QString TnWebServiceEddyData::Enviar(const QString& url, const QString& json, const QString& pastaLog,
                                     const QString& nomeLog) const {
  return Trocar(url, json, pastaLog, nomeLog).resposta;
}

ResultadoJson TnWebServiceEddyData::Trocar(const QString& url, const QString& json, const QString& pastaLog,
                                           const QString& nomeLog) const {
  ResultadoJson r = TrocarJson({.url = url, .corpo = json, .pastaLog = pastaLog, .nomeLog = nomeLog});
  const qsizetype i = r.resposta.indexOf(u'{');
  if (i > 0) r.resposta = r.resposta.mid(i);
  return r;
}

}  // namespace zuli::nfse::kit
