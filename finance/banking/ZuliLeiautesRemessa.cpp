#include "ZuliLeiautesRemessa.h"

#include <algorithm>
#include <map>

namespace zuli::remessa {

namespace {

// A layout number once, under its caption (two classes may write one number for different banks).
QString Lista(const std::map<int, QString>& legendas) {
  std::vector<std::pair<QString, int>> itens;
  for (const auto& [numero, legenda] : legendas) itens.emplace_back(legenda, numero);
  std::stable_sort(itens.begin(), itens.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  QStringList l;
  for (const auto& [legenda, numero] : itens) l << QStringLiteral("%1=%2").arg(legenda).arg(numero);
  return l.join(QLatin1Char(';'));
}

}  // namespace

QString ListaLeiautes() {
  std::map<int, QString> legendas;
  for (const Descritor* d : Descritores())
    for (const LeiauteRemessa& r : d->remessas) legendas.emplace(r.numero, QString::fromUtf8(r.legenda));
  return Lista(legendas);
}

const FormularioRemessa& FormularioDoLeiaute(int leiaute) {
  for (const Descritor* d : Descritores())
    for (const LeiauteRemessa& r : d->remessas)
      if (r.numero == leiaute) return r.formulario;
  static const FormularioRemessa nenhum;
  return nenhum;
}

const Descritor* DescritorDoLeiaute(int banco, int leiaute) {
  for (const Descritor* d : Descritores())
    for (const LeiauteRemessa& r : d->remessas)
      if (r.numero == leiaute && std::find(r.bancos.begin(), r.bancos.end(), banco) != r.bancos.end()) return d;
  return nullptr;
}

LeituraRetorno LeiauteDeRetorno(int leiaute) {
  for (const Descritor* d : Descritores())
    for (const LeiauteRetorno& r : d->retornos)
      if (r.numero == leiaute) return {d, &r};
  return {};
}

QString ListaLeiautesRetorno() {
  std::map<int, QString> legendas;
  for (const Descritor* d : Descritores())
    for (const LeiauteRetorno& r : d->retornos) legendas.emplace(r.numero, QString::fromUtf8(r.legenda));
  return Lista(legendas);
}

}  // namespace zuli::remessa
