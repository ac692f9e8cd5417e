#include <platform/dataset.h>
#include <platform/db.h>
#include <platform/params.h>
#include <platform/error.h>

#include <QRegularExpression>
#include <QSqlRecord>

#include <set>

namespace platform {

static QString montarSelect(const QString& campos, const QString& tabela, const QString& condicao,
                            const QString& prefixo = QString()) {
  QString sql = QStringLiteral("select ") + prefixo + campos + QStringLiteral(" from ") + tabela;
  if (!condicao.trimmed().isEmpty()) sql += QStringLiteral(" where ") + condicao;
  return sql;
}

// ---- shared statement module ----------------------------------------------

QVariant TnDMSQLDataSet::PegarValorCampo(const QString& tabela, const QString& campos, const QString& condicao,
                                         const QVariantList& binds) {
  const auto linha = FConexao.PrimeiraLinha(montarSelect(campos, tabela, condicao, QStringLiteral("first 1 ")), binds);
  if (!linha) return {};
  if (linha->size() == 1) return linha->front();
  return *linha;
}

bool TnDMSQLDataSet::PegarTemRegistro(const QString& tabela, const QString&, const QString& condicao,
                                      const QVariantList& binds) {
  return FConexao.PrimeiraLinha(montarSelect(QStringLiteral("1"), tabela, condicao, QStringLiteral("first 1 ")), binds)
      .has_value();
}

qint64 TnDMSQLDataSet::PegarQtdRegistro(const QString& tabela, const QString&, const QString& condicao,
                                        const QVariantList& binds) {
  const auto linha = FConexao.PrimeiraLinha(montarSelect(QStringLiteral("count(*)"), tabela, condicao), binds);
  return linha && !linha->isEmpty() ? linha->front().toLongLong() : 0;
}

qint64 TnDMSQLDataSet::PegarProximoCodigo(const QString& tabela, const QString& expressao, const QString& condicao,
                                          qint64 maximo, qint64 primeiro, const QVariantList& binds) {
  // The start is our own number, written as a literal; the caller's values stay bound.
  const QString campos = QStringLiteral("cast(coalesce(max(%1), %2) + 1 as bigint)").arg(expressao).arg(primeiro - 1);
  const auto linha = FConexao.PrimeiraLinha(montarSelect(campos, tabela, condicao), binds);
  const qint64 proximo = linha && !linha->isEmpty() ? linha->front().toLongLong() : primeiro;
  if (maximo > 0 && proximo > maximo) throw Error(QStringLiteral("Limite de numeração atingido (%1).").arg(maximo));
  return proximo;
}

qint64 TnDMSQLDataSet::PegarProximoCodigoSomente(const QString& tabela, const QString& expressao,
                                                 const QString& condicao, const QVariantList& binds) {
  return PegarProximoCodigo(tabela, expressao, condicao, 0, 1, binds);
}

qint64 TnDMSQLDataSet::ReservarProximoCodigo(const QString& tabela, const QString& coluna, const QString& condicao,
                                             const QVariantList& binds, qint64 quantidade) {
  const qint64 emUso = PegarProximoCodigo(tabela, coluna, condicao, 0, 1, binds) - 1;
  return ReservarCodigos(FConexao, NomeDaChave(tabela, coluna, condicao, binds), emUso, quantidade);
}

qint64 TnDMSQLDataSet::PegarCodigoVago(const QString& tabela, const QString& campo, const QString& condicao,
                                       const QVariantList& binds) {
  QString cond = QStringLiteral("%1 > 0").arg(campo);
  if (!condicao.trimmed().isEmpty()) cond = QStringLiteral("(%1) and %2").arg(condicao, cond);
  QSqlQuery q =
      FConexao.ExecuteQuery(montarSelect(QStringLiteral("distinct cast(%1 as bigint)").arg(campo), tabela, cond) +
                                QStringLiteral(" order by 1"),
                            binds);
  qint64 esperado = 1;
  while (q.next()) {
    const qint64 usado = q.value(0).toLongLong();
    if (usado > esperado) break;
    esperado = usado + 1;
  }
  return esperado;
}

int TnDMSQLDataSet::UpDateValorCampo(const QString& tabela, const QString& campo, const QVariant& valor,
                                     const QString& condicao, const QVariantList& binds) {
  QString sql = QStringLiteral("update %1 set %2 = ?").arg(tabela, campo);
  if (!condicao.trimmed().isEmpty()) sql += QStringLiteral(" where ") + condicao;
  QVariantList valores;
  valores << valor << binds;
  return FConexao.ExecuteDirect(sql, valores);
}

int TnDMSQLDataSet::executar(const QString& comando, const QVariantList& binds) {
  return FConexao.ExecuteDirect(comando, binds);
}

TnDMSQLDataSet& nDMSQLDataSet() {
  static TnDMSQLDataSet modulo(nDMConexao());
  return modulo;
}

// ---- literals -----------------------------------------------------------------

static QString citar(const QString& texto) {
  QString t = texto;
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

static QString literalData(const QDate& d) {
  return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

static QString literalDataHora(const QDateTime& dt) {
  return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char('\'');
}

[[noreturn]] static void valorInvalido(const QVariant& valor) {
  throw Error(QStringLiteral("Valor inválido para o comando SQL: %1").arg(valor.toString()));
}

static bool ehTexto(const QVariant& v) {
  const int id = v.metaType().id();
  return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

static QString literalInteiro(const QVariant& valor) {
  bool ok = false;
  const qint64 n = valor.toString().trimmed().toLongLong(&ok);
  if (!ok) valorInvalido(valor);
  return QString::number(n);
}

static QString literalDecimal(const QVariant& valor) {
  if (valor.metaType() == QMetaType::fromType<Decimal>()) return valor.value<Decimal>().toString();
  if (EhInteiro(valor.metaType())) return valor.toString();
  switch (valor.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: {
      static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
      const QString t = valor.toString().trimmed();
      if (!numero.match(t).hasMatch()) valorInvalido(valor);
      return t;
    }
  }
}

QString EscaparLike(const QString& valor) {
  QString t;
  t.reserve(valor.size());
  for (const QChar c : valor) {
    if (c == u'\\' || c == u'%' || c == u'_') t += u'\\';
    t += c;
  }
  return t;
}

namespace Nutil {

QString ValorParaSQL(const QVariant& valor, TipoValorSQL tipo) {
  if (!valor.isValid() || valor.isNull()) return QStringLiteral("NULL");
  const bool texto = ehTexto(valor);
  if (texto && tipo != TipoValorSQL::Auto && tipo != TipoValorSQL::Texto && valor.toString().trimmed().isEmpty())
    return QStringLiteral("NULL");
  switch (tipo) {
    case TipoValorSQL::Texto:
      return citar(valor.toString());
    case TipoValorSQL::Inteiro:
      return literalInteiro(valor);
    case TipoValorSQL::Decimal:
      return literalDecimal(valor);
    case TipoValorSQL::Data: {
      const QDate d = valor.metaType().id() == QMetaType::QString
                          ? QDate::fromString(valor.toString().trimmed(), Qt::ISODate)
                          : valor.toDate();
      if (!d.isValid()) valorInvalido(valor);
      return literalData(d);
    }
    case TipoValorSQL::DataHora: {
      const QDateTime dt = valor.metaType().id() == QMetaType::QString
                               ? QDateTime::fromString(valor.toString().trimmed(), Qt::ISODateWithMs)
                               : valor.toDateTime();
      if (!dt.isValid()) valorInvalido(valor);
      return literalDataHora(dt);
    }
    case TipoValorSQL::Auto:
      break;
  }
  if (valor.metaType() == QMetaType::fromType<Decimal>()) return valor.value<Decimal>().toString();
  if (EhInteiro(valor.metaType())) return literalDecimal(valor);
  switch (valor.metaType().id()) {
    case QMetaType::QDate:
      return literalData(valor.toDate());
    case QMetaType::QDateTime:
      return literalDataHora(valor.toDateTime());
    case QMetaType::QTime:
      return QLatin1Char('\'') + valor.toTime().toString(QStringLiteral("HH:mm:ss.zzz")) + QLatin1Char('\'');
    case QMetaType::Bool:
      return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
      return literalDecimal(valor);
    default:
      return citar(valor.toString());
  }
}

QString ValorParaSQL(const QString& coluna, const QVariant& valor, const QString& operador, bool tratarNulo) {
  static const QStringList operadores{QStringLiteral("="),   QStringLiteral("<>"), QStringLiteral("<"),
                                      QStringLiteral(">"),   QStringLiteral("<="), QStringLiteral(">="),
                                      QStringLiteral("like")};
  const QString op = operador.trimmed().toLower();
  if (!operadores.contains(op)) throw Error(QStringLiteral("Operador inválido para o comando SQL: %1").arg(operador));
  if (tratarNulo && (!valor.isValid() || valor.isNull())) {
    if (op == QStringLiteral("<>")) return coluna + QStringLiteral(" IS NOT NULL");
    return coluna + QStringLiteral(" IS NULL");
  }
  return coluna + QLatin1Char(' ') + op + QLatin1Char(' ') + ValorParaSQL(valor);
}

QString ValorParaFiltro(const QVariant& valor) { return ValorParaSQL(valor); }

QString nDateTimeToSQLTimeStamp(const QDateTime& momento) { return literalDataHora(momento); }

}  // namespace Nutil

// ---- selections -------------------------------------------------------------------

namespace Nutilinclusao {

[[noreturn]] static void selecaoInvalida(const QString& selecao) {
  throw Error(QStringLiteral("Seleção inválida: %1").arg(selecao));
}

static QString condicaoColuna(const QString& coluna, const QStringList& valores,
                              const std::vector<std::pair<QString, QString>>& faixas) {
  QStringList partes;
  if (valores.size() == 1)
    partes << QStringLiteral("%1 = %2").arg(coluna, valores.first());
  else if (!valores.isEmpty())
    partes << QStringLiteral("%1 in (%2)").arg(coluna, valores.join(QStringLiteral(", ")));
  for (const auto& [de, ate] : faixas) partes << QStringLiteral("%1 between %2 and %3").arg(coluna, de, ate);
  return partes.join(QStringLiteral(" or "));
}

QString FilterInterval(const QStringList& colunas, const QString& selecao, TipoInclusao tipo, bool andPrefix,
                       QVariantList* binds) {
  if (colunas.isEmpty()) throw Error(QStringLiteral("Nenhuma coluna informada para a seleção."));
  if (selecao.trimmed().isEmpty()) return {};
  if (tipo == tiString && !binds) throw Error(QStringLiteral("Seleção de texto exige valores vinculados."));

  QStringList numeros;
  std::vector<std::pair<QString, QString>> faixas;
  QVariantList textos;
  if (tipo == tiString) {
    static const QRegularExpression separadores(QStringLiteral("[;,]"));
    for (const QString& item : selecao.split(separadores))
      if (!item.trimmed().isEmpty()) textos << item.trimmed();
    if (textos.isEmpty()) selecaoInvalida(selecao);
  } else {
    // One grammar for the parameter's text and the condition built from it.
    for (const auto& [de, ate] : LerSelecaoMultipla(selecao)) {
      if (de == ate)
        numeros << QString::number(de);
      else
        faixas.emplace_back(QString::number(de), QString::number(ate));
    }
  }

  QStringList porColuna;
  for (const QString& coluna : colunas) {
    if (tipo == tiString) {
      for (const QVariant& t : textos) binds->append(t);
      porColuna << condicaoColuna(coluna, QStringList(textos.size(), QStringLiteral("?")), {});
    } else {
      porColuna << condicaoColuna(coluna, numeros, faixas);
    }
  }
  const QString condicao = QLatin1Char('(') + porColuna.join(QStringLiteral(" or ")) + QLatin1Char(')');
  return andPrefix ? QStringLiteral(" and ") + condicao : condicao;
}

QString FilterInterval(const QString& coluna, const QString& selecao, TipoInclusao tipo, bool andPrefix,
                       QVariantList* binds) {
  return FilterInterval(QStringList{coluna}, selecao, tipo, andPrefix, binds);
}

std::vector<TrechoFiltro> QuebrarFiltro(const QString& coluna, const QVariantList& chaves, int porTrecho) {
  if (porTrecho <= 0) porTrecho = 500;
  std::vector<TrechoFiltro> trechos;
  for (qsizetype i = 0; i < chaves.size(); i += porTrecho) {
    TrechoFiltro t;
    t.binds = chaves.mid(i, porTrecho);
    t.condicao = QStringLiteral("%1 in (%2)").arg(coluna, QStringList(t.binds.size(), QStringLiteral("?")).join(u','));
    trechos.push_back(std::move(t));
  }
  return trechos;
}

}  // namespace Nutilinclusao

}  // namespace platform
