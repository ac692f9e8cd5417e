#include "ZuliConsultaSalva.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/schema.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace platform;

namespace zuli::consultas {

namespace {

const QString Tabela = QStringLiteral("CONSULTAPERSONALIZADA");

QJsonArray Lista(const QStringList& l) {
  QJsonArray a;
  for (const QString& s : l) a.append(s);
  return a;
}

QStringList Textos(const QJsonValue& v, const QString& onde) {
  if (!v.isArray()) throw Error(QStringLiteral("%1 não é uma lista.").arg(onde));
  QStringList out;
  for (const QJsonValue& e : v.toArray()) {
    if (!e.isString()) throw Error(QStringLiteral("%1 tem um item que não é texto.").arg(onde));
    out << e.toString();
  }
  return out;
}

QString Texto(const QJsonObject& o, const QString& chave, const QString& onde) {
  const QJsonValue v = o.value(chave);
  if (!v.isString()) throw Error(QStringLiteral("%1 não tem \"%2\".").arg(onde, chave));
  return v.toString();
}

}  // namespace

QString DefinicaoDaConsulta(const TnConsultaPersonalizada& consulta) {
  QJsonArray cadastros;
  for (const TnDMConsulta& d : consulta.DMs())
    cadastros.append(
        QJsonObject{{"classe", d.classe}, {"tipo", d.tipo}, {"tabela", d.tabela}, {"campos", Lista(d.campos)}});
  QJsonArray filtros;
  for (const FiltroConsulta& f : consulta.Filtros()) {
    int indice = 0;
    for (const TnDMConsulta& d : consulta.DMs()) {
      if (&d == f.dm) break;
      ++indice;
    }
    filtros.append(
        QJsonObject{{"cadastro", indice}, {"campo", f.campo}, {"operador", f.operador}, {"valor", f.valor.toString()}});
  }
  return QString::fromUtf8(
      QJsonDocument(QJsonObject{{"cadastros", cadastros}, {"filtros", filtros}}).toJson(QJsonDocument::Compact));
}

void LerDefinicao(const QString& definicao, TnConsultaPersonalizada& consulta) {
  consulta = TnConsultaPersonalizada{};
  QJsonParseError erro;
  const QJsonDocument doc = QJsonDocument::fromJson(definicao.toUtf8(), &erro);
  if (doc.isNull() || !doc.isObject())
    throw Error(QStringLiteral("a definição não é um JSON válido (%1).").arg(erro.errorString()));
  const QJsonObject raiz = doc.object();
  const QJsonValue cadastros = raiz.value("cadastros");
  if (!cadastros.isArray() || cadastros.toArray().isEmpty())
    throw Error(QStringLiteral("a definição não tem cadastros."));
  int n = 0;
  for (const QJsonValue& v : cadastros.toArray()) {
    const QString onde = QStringLiteral("O cadastro %1 da definição").arg(++n);
    if (!v.isObject()) throw Error(QStringLiteral("%1 não é um objeto.").arg(onde));
    const QJsonObject o = v.toObject();
    // The register's own table when none was kept: an unknown class raises here.
    consulta.AddDM(Texto(o, "classe", onde), Texto(o, "tipo", onde), Textos(o.value("campos"), onde + " (campos)"),
                   o.value("tabela").toString());
  }
  n = 0;
  for (const QJsonValue& v : raiz.value("filtros").toArray()) {
    const QString onde = QStringLiteral("O filtro %1 da definição").arg(++n);
    const QJsonObject o = v.toObject();
    const int indice = o.value("cadastro").toInt(-1);
    if (indice < 0 || indice >= static_cast<int>(consulta.DMs().size()))
      throw Error(QStringLiteral("%1 não indica um cadastro da consulta.").arg(onde));
    consulta.AddFiltro(consulta.DMs()[static_cast<size_t>(indice)], Texto(o, "campo", onde), Texto(o, "operador", onde),
                       Texto(o, "valor", onde));
  }
}

void SalvarConsulta(int codigo, const QString& descricao, const TnConsultaPersonalizada& consulta) {
  if (codigo <= 0) throw Error(QStringLiteral("Informe o código da consulta personalizada."));
  if (descricao.trimmed().isEmpty()) throw Error(QStringLiteral("Informe a descrição da consulta personalizada."));
  if (consulta.DMs().empty()) throw Error(QStringLiteral("A consulta não tem cadastros."));
  nDMConexao().ExecuteDirect(
      QStringLiteral("update or insert into CONSULTAPERSONALIZADA (CODIGOCONSULTA, DESCRICAO, TIPOACAO, DEFINICAO)"
                     " values (?, ?, ?, ?) matching (CODIGOCONSULTA)"),
      {codigo, descricao.trimmed(), TipoActionConsultaFinanceiro, DefinicaoDaConsulta(consulta)});
}

void CarregarConsulta(int codigo, TnConsultaPersonalizada& consulta) {
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral("select DESCRICAO, DEFINICAO from CONSULTAPERSONALIZADA where CODIGOCONSULTA = ?"), {codigo});
  if (!linha) throw Error(QStringLiteral("Consulta personalizada %1 não cadastrada.").arg(codigo));
  try {
    LerDefinicao(linha->at(1).toString(), consulta);
  } catch (const Error& e) {
    throw Error(
        QStringLiteral("Consulta personalizada %1 (%2): %3").arg(codigo).arg(linha->at(0).toString(), e.mensagem()));
  }
}

QString DescricaoConsulta(int codigo) {
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral("select DESCRICAO from CONSULTAPERSONALIZADA where CODIGOCONSULTA = ?"), {codigo});
  return linha ? linha->at(0).toString() : QString();
}

std::vector<ConsultaSalva> ListarConsultas() {
  std::vector<ConsultaSalva> out;
  if (!TabelaExiste(nDMConexao(), Tabela)) return out;
  std::unique_ptr<Dataset> ds = Nutildb::ExecutarSQL(
      QStringLiteral("select CODIGOCONSULTA, DESCRICAO from CONSULTAPERSONALIZADA where TIPOACAO = ? order by 1"),
      {TipoActionConsultaFinanceiro});
  for (ds->first(); !ds->eof(); ds->next())
    out.push_back({static_cast<int>(ds->field(0).asInteger()), ds->field(1).asString()});
  Nutildb::DestruirSQL(ds);
  return out;
}

}  // namespace zuli::consultas
