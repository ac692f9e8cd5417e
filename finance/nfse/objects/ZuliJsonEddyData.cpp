#include "ZuliJsonEddyData.h"

using namespace platform;

namespace zuli::nfse::kit {

QString TnJsonEddyDataUtils::FormatarMoeda(const Decimal& valor) {
  return Nutil::RoundValor(valor, 2).normalized().toString();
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
  QString digitos;
  for (const QChar c : valor)
    if (c.isDigit()) digitos += c;
  return SetString(nome, digitos);
}
QString TnJsonEddyData::GetJsonStr() const { return TnUtilJson::Escrever(FJson); }

QString TnWebServiceEddyData::Enviar(const QString& url, const QString& json, const QString& pastaLog,
                                     const QString& nomeLog) const {
  const QString r = TrocarJson({.url = url, .corpo = json, .pastaLog = pastaLog, .nomeLog = nomeLog}).resposta;
  const qsizetype i = r.indexOf(u'{');
  return i < 0 ? r : r.mid(i);
}

}  // namespace zuli::nfse::kit
