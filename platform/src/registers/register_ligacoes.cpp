// Links: a field whose column names a lookup class holds a key of that
// lookup's rows.
#include "register_internal.h"

#include <platform/db.h>
#include <platform/registry.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

#include "datasets/dataset_store.h"

namespace platform {

using namespace registro;

TnDMClientDataSet& TnDMClientDataSet::consultaDaLigacao(const Field& campo, const LinkDef& link) {
  const QString nome = link.lookupClass.toUpper();
  auto it = FLigacoes->consultas.find(nome);
  if (it != FLigacoes->consultas.end()) return *it->second;
  const QString rotulo = campo.def().displayLabel();
  if (!FindClassInfo(link.lookupClass))
    throw Error(QStringLiteral("A consulta %1 do campo \"%2\" não está registrada.").arg(link.lookupClass, rotulo));
  DMPtr<> dm = CriarDMNovo(link.lookupClass);
  auto* consulta = dynamic_cast<TnDMClientDataSet*>(dm.get());
  if (!consulta)
    throw Error(QStringLiteral("A classe %1 do campo \"%2\" não é uma consulta.").arg(link.lookupClass, rotulo));
  dm.release();
  return *FLigacoes->consultas.emplace(nome, DMPtr<TnDMClientDataSet>(consulta)).first->second;
}

static QStringList camposDaLigacao(const Field& campo, const LinkDef& link) {
  QStringList campos;
  for (const QString& c : link.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) campos << c.trimmed();
  if (campos.isEmpty()) campos << campo.name();
  return campos;
}

bool TnDMClientDataSet::ligacaoMudou(const Field& campo, const LinkDef& link) const {
  if (nClientDataSet.state() == DataSetState::Insert) return true;
  for (const QString& c : camposDaLigacao(campo, link)) {
    const Field* f = nClientDataSet.findField(c);
    if (f && !detail::valoresIguais(f->value(), f->oldValue(), f->type())) return true;
  }
  return false;
}

// The conditions that find the linked row. The link's key fields meet the
// lookup's key from the end, the last one on the result column; a leading key
// column of the lookup left over is matched by the field of the same name,
// when there is one (the office). Empty when the field is empty.
struct TnDMClientDataSet::CondicaoLigacao {
  TnDMClientDataSet* consulta = nullptr;
  QStringList colunas;   // of the lookup's select list
  QVariantList valores;  // the record's, one per column
  QStringList internas;  // the link's filter, inside the lookup's statement
  QVariantList bindsInternos;
  bool filtrada = false;
};

QList<QPair<QString, QString>> ParesDeLigacao(const Dataset& registro, const QString& campo, const LinkDef& link,
                                              const QStringList& chaveDaConsulta) {
  QStringList campos;
  for (const QString& c : link.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) campos << c.trimmed();
  if (campos.isEmpty()) campos << campo;
  QStringList colunas = chaveDaConsulta;
  if (!link.resultField.isEmpty()) {
    if (colunas.isEmpty()) colunas << QString();
    colunas.back() = link.resultField.toUpper();
  }
  if (campos.size() > colunas.size())
    throw Error(QStringLiteral("A ligação do campo \"%1\" tem mais campos que a chave de %2.")
                    .arg(registro.field(campo).def().displayLabel(), link.lookupClass));
  const int sobra = colunas.size() - campos.size();
  QList<QPair<QString, QString>> out;
  for (int i = 0; i < colunas.size(); ++i) {
    const Field* f = i < sobra ? registro.findField(colunas[i]) : &registro.field(campos[i - sobra]);
    if (f) out << qMakePair(f->name(), coluna(colunas[i]).toUpper());
  }
  return out;
}

std::vector<std::pair<QString, const Field*>> TnDMClientDataSet::colunasDaLigacao(const Field& campo,
                                                                                  const LinkDef& link,
                                                                                  TnDMClientDataSet& consulta) {
  consulta.garantirCampos();
  // While a file imports, the fields and the lookup's key stay as they are:
  // the pairs are worked out once for the run, not for every row.
  Ligacoes::Cache* cache = FLote ? &FLigacoes->cache[campo.name().toUpper()] : nullptr;
  if (cache && cache->consultaDasColunas == &consulta && cache->camposDoRegistro == nClientDataSet.geracaoCampos() &&
      cache->camposDaConsulta == consulta.nClientDataSet.geracaoCampos())
    return cache->colunas;
  std::vector<std::pair<QString, const Field*>> out;
  for (const auto& [f, col] : ParesDeLigacao(nClientDataSet, campo.name(), link, consulta.CamposChave()))
    out.emplace_back(col, &nClientDataSet.field(f));
  if (cache) {
    cache->consultaDasColunas = &consulta;
    cache->camposDoRegistro = nClientDataSet.geracaoCampos();
    cache->camposDaConsulta = consulta.nClientDataSet.geracaoCampos();
    cache->colunas = out;
  }
  return out;
}

bool TnDMClientDataSet::condicaoLigacao(Field& campo, CondicaoLigacao& c) {
  garantirCampos();
  const std::optional<LinkDef>& link = Tela(campo).coluna().link;
  if (!link || link->lookupClass.isEmpty())
    throw Error(QStringLiteral("O campo \"%1\" não tem ligação.").arg(campo.def().displayLabel()));
  if (campo.isNull() || (ehTexto(campo.type()) && campo.asString().isEmpty())) return false;
  // A link to a class whose library is not loaded is not checked here.
  if (!FindClassInfo(link->lookupClass)) return false;
  c.consulta = &consultaDaLigacao(campo, *link);
  for (const auto& [col, f] : colunasDaLigacao(campo, *link, *c.consulta)) {
    c.colunas << col;
    c.valores << f->value();
  }
  if (link->filter) {
    const QString extra = link->filter(nClientDataSet, c.bindsInternos);
    c.filtrada = true;
    if (!extra.trimmed().isEmpty()) c.internas << QStringLiteral("(%1)").arg(extra);
  }
  return true;
}

// Opens the lookup on the linked row, over its statement as a derived table so
// that a key column the select list names by an alias is found too. False when
// the field is empty.
bool TnDMClientDataSet::abrirLigacao(Field& campo, TnDMClientDataSet*& consulta) {
  CondicaoLigacao c;
  if (!condicaoLigacao(campo, c)) return false;
  consulta = c.consulta;
  QStringList externas;
  QVariantList binds;
  for (int i = 0; i < c.colunas.size(); ++i) {
    if (c.valores[i].isNull()) {
      externas << QStringLiteral("T_T.%1 is null").arg(c.colunas[i]);
    } else {
      externas << QStringLiteral("T_T.%1 = ?").arg(c.colunas[i]);
      binds << c.valores[i];
    }
  }
  try {
    try {
      consulta->abrirDerivado(c.internas, c.bindsInternos, externas, binds);
    } catch (const EFalhaBanco&) {
      throw;  // the database itself failed (a full disk): not the link's fault
    } catch (const EBancoDados& e) {
      // A select list that no derived table takes (a repeated name): the statement itself.
      qCDebug(lcRegister) << "Ligação de" << campo.name() << "sem tabela derivada:" << e.ErroBanco();
      consulta->AbrirCondicao((externas + c.internas).join(QStringLiteral(" and ")), binds + c.bindsInternos);
    }
  } catch (const EFalhaBanco&) {
    throw;
  } catch (const EBancoDados& e) {
    erroDaLigacao(campo, e);
  }
  return !consulta->nClientDataSet.isEmpty();
}

// The columns the lookup's statement selects, as the database reads it.
static QSet<QString> colunasSelecionadas(TnDataSetProvider& provider, const QString& sql) {
  QSqlQuery q;
  try {
    q = provider.conexao().ExecuteQuery(QStringLiteral("select * from (%1) T_T where 1 = 0").arg(sql));
  } catch (const EBancoDados&) {
    // A repeated name in the select list: the statement by itself.
    q = provider.conexao().ExecuteQuery(QStringLiteral("select first 0 %1").arg(sql.mid(int(qstrlen("select ")))));
  }
  QSet<QString> out;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) out.insert(r.fieldName(i).toUpper());
  return out;
}

// The register as messages name it: its class, or its table when made without the registry.
static QString nomeDoRegistro(const TnDMClientDataSet& dm) {
  return dm.className().isEmpty() ? dm.Definicao().tabela : dm.className();
}

QString TnDMClientDataSet::problemaDaLigacao(Field& campo, const LinkDef& link) {
  TnDMClientDataSet& consulta = consultaDaLigacao(campo, link);
  consulta.garantirCampos();
  const QSet<QString> selecionadas =
      colunasSelecionadas(nDataSetProvider, consulta.montarSql(consulta.condicoesBase(), false));
  QStringList faltam;
  for (const auto& par : colunasDaLigacao(campo, link, consulta))
    if (!selecionadas.contains(par.first)) faltam << par.first;
  if (faltam.isEmpty()) return {};
  return QStringLiteral("A ligação do campo \"%1\" (%2) de %3 pede %4 %5, que a consulta %6 não seleciona.")
      .arg(campo.def().displayLabel(), campo.name(), nomeDoRegistro(*this),
           faltam.size() == 1 ? QStringLiteral("a coluna") : QStringLiteral("as colunas"),
           faltam.join(QStringLiteral(", ")), link.lookupClass);
}

void TnDMClientDataSet::erroDaLigacao(Field& campo, const EBancoDados& e) {
  const LinkDef& link = *Tela(campo).coluna().link;
  QString problema;
  try {
    problema = problemaDaLigacao(campo, link);
  } catch (const EBancoDados&) {
    // The lookup's statement fails by itself: the first error says it.
  }
  if (problema.isEmpty())
    problema =
        QStringLiteral("Erro no banco de dados ao verificar a ligação do campo \"%1\" (%2) de %3 com %4: %5")
            .arg(campo.def().displayLabel(), campo.name(), nomeDoRegistro(*this), link.lookupClass, e.ErroBanco());
  throw Error(problema);
}

QList<QPair<QString, QString>> TnDMClientDataSet::ParesDaLigacao(const QString& nome) {
  garantirCampos();
  Field& campo = nClientDataSet.field(nome);
  const std::optional<LinkDef>& link = Tela(campo).coluna().link;
  if (!link || link->lookupClass.isEmpty())
    throw Error(QStringLiteral("O campo \"%1\" não tem ligação.").arg(campo.def().displayLabel()));
  QList<QPair<QString, QString>> out;
  for (const auto& [col, f] : colunasDaLigacao(campo, *link, consultaDaLigacao(campo, *link)))
    out << qMakePair(f->name(), col);
  return out;
}

QStringList TnDMClientDataSet::VerificarLigacoes() {
  garantirCampos();
  QStringList out;
  for (const ColumnDef& c : Colunas()) {
    if (!c.link || c.link->lookupClass.isEmpty() || !FindClassInfo(c.link->lookupClass)) continue;
    Field* campo = nClientDataSet.findField(c.name);
    if (!campo) continue;
    try {
      if (const QString p = problemaDaLigacao(*campo, *c.link); !p.isEmpty()) out << p;
    } catch (const EBancoDados& e) {
      out << QStringLiteral("A consulta %1 da ligação do campo \"%2\" (%3) de %4 falha: %5")
                 .arg(c.link->lookupClass, campo->def().displayLabel(), campo->name(), nomeDoRegistro(*this),
                      e.ErroBanco());
    } catch (const Error& e) {
      out << QStringLiteral("%1.%2: %3").arg(nomeDoRegistro(*this), c.name, e.mensagem());
    }
  }
  return out;
}

QString registro::textoChaveLigacao(const Field* f, const QVariant& v) {
  if (v.isNull()) return QStringLiteral("\x01");
  if (f && EhNumerico(f->type())) return Decimal::fromVariant(v).normalized().toString();
  if (f && f->type() == FieldType::Date) return v.toDate().toString(Qt::ISODate);
  QString t = v.toString();
  while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  return t;
}

bool TnDMClientDataSet::ligacaoNoCache(const CondicaoLigacao& c, const QString& campo) {
  Ligacoes::Cache& cache = FLigacoes->cache[campo.toUpper()];
  QStringList partes;
  for (int i = 0; i < c.colunas.size(); ++i)
    partes << textoChaveLigacao(c.consulta->nClientDataSet.findField(c.colunas[i]), c.valores[i]);
  const QString chave = partes.join(QChar(0x1F));
  if (cache.chaves.contains(chave)) return true;
  if (!cache.carregado && !c.filtrada) {
    // Every key the lookup holds, once: the rows of a file mostly name keys that exist.
    cache.carregado = true;
    QStringList cols;
    for (const QString& col : c.colunas) cols << QStringLiteral("T_T.") + col;
    try {
      QSqlQuery q = nDataSetProvider.conexao().ExecuteQuery(
          QStringLiteral("select %1 from (%2) T_T")
              .arg(cols.join(QStringLiteral(", ")), c.consulta->montarSql(c.consulta->condicoesBase(), false)));
      while (q.next()) {
        QStringList l;
        for (int i = 0; i < c.colunas.size(); ++i)
          l << textoChaveLigacao(c.consulta->nClientDataSet.findField(c.colunas[i]), q.value(i));
        cache.chaves.insert(l.join(QChar(0x1F)));
      }
    } catch (const EFalhaBanco&) {
      throw;
    } catch (const EBancoDados& e) {
      qCDebug(lcRegister) << "Chaves de" << c.consulta->className() << "sem cache:" << e.ErroBanco();
    }
    if (cache.chaves.contains(chave)) return true;
  }
  return false;
}

void TnDMClientDataSet::recusarLigacao(const Field& campo) {
  QString valor = campo.asString();
  if (campo.type() == FieldType::Decimal) valor.replace(QLatin1Char('.'), QLatin1Char(','));
  if (campo.type() == FieldType::Date) valor = campo.asDate().toString(QStringLiteral("dd/MM/yyyy"));
  throw EnField(campo.name(),
                QStringLiteral("Registro %1 não encontrado (%2).").arg(valor.trimmed(), campo.def().displayLabel()));
}

QList<std::optional<bool>> TnDMClientDataSet::ExistemNaLigacao(const QString& nome,
                                                               const QList<QHash<QString, QVariant>>& registros) {
  garantirCampos();
  QList<std::optional<bool>> out(registros.size());
  Field& campo = nClientDataSet.field(nome);
  const std::optional<LinkDef>& link = Tela(campo).coluna().link;
  if (!link || link->lookupClass.isEmpty() || !FindClassInfo(link->lookupClass)) return out;
  TnDMClientDataSet& consulta = consultaDaLigacao(campo, *link);
  // A lookup filtered in memory is only asked by opening it, row by row.
  if (consulta.nClientDataSet.filtered() || consulta.FOnLerValor) return out;
  consulta.garantirCampos();
  QStringList colunas;
  QList<QVariantList> chaves(registros.size());
  for (const auto& [col, f] : colunasDaLigacao(campo, *link, consulta)) {
    colunas << col;
    for (int i = 0; i < registros.size(); ++i) chaves[i] << registros[i].value(f->name());
  }
  QStringList internas;
  QVariantList bindsInternos;
  if (link->filter) {
    const QString extra = link->filter(nClientDataSet, bindsInternos);
    if (!extra.trimmed().isEmpty()) internas << QStringLiteral("(%1)").arg(extra);
  }
  const auto texto = [&](const QString& col, const QVariant& v) {
    return textoChaveLigacao(consulta.nClientDataSet.findField(col), v);
  };
  QStringList selecao;
  for (const QString& col : colunas) selecao << QStringLiteral("T_T.") + col;
  const QString base =
      QStringLiteral("select %1 from (%2) T_T where ")
          .arg(selecao.join(QStringLiteral(", ")), consulta.montarSql(consulta.condicoesBase() + internas, false));
  // A statement of a fixed size, prepared once in the transaction: the last
  // key fills a short part.
  constexpr int PorComando = 20;
  QList<int> perguntadas;
  for (int i = 0; i < chaves.size(); ++i) {
    const QVariantList& k = chaves[i];
    const bool vazia = std::any_of(k.begin(), k.end(), [](const QVariant& v) {
      return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    });
    if (!vazia) perguntadas << i;
  }
  QSet<QString> achadas;
  // Every part's text is the same: made once.
  QStringList e;
  for (const QString& col : colunas) e << QStringLiteral("T_T.%1 = ?").arg(col);
  const QStringList ou(PorComando, QStringLiteral("(%1)").arg(e.join(QStringLiteral(" and "))));
  const QString sql = base + ou.join(QStringLiteral(" or "));
  try {
    for (int inicio = 0; inicio < perguntadas.size(); inicio += PorComando) {
      QVariantList binds = bindsInternos;
      binds.reserve(bindsInternos.size() + PorComando * colunas.size());
      for (int j = inicio; j < inicio + PorComando; ++j)
        for (int c = 0; c < colunas.size(); ++c)
          binds << chaves[perguntadas[std::min<int>(j, perguntadas.size() - 1)]][c];
      nDataSetProvider.conexao().LerSelecao(sql, binds, [&](QSqlQuery& q) {
        while (q.next()) {
          QStringList l;
          for (int c = 0; c < colunas.size(); ++c) l << texto(colunas[c], q.value(c));
          achadas.insert(l.join(QChar(0x1F)));
        }
      });
    }
  } catch (const EFalhaBanco&) {
    throw;
  } catch (const EBancoDados& e) {
    // A select list that no derived table takes: each row asks for itself.
    qCDebug(lcRegister) << "Ligação de" << nome << "sem consulta em lote:" << e.ErroBanco();
    return QList<std::optional<bool>>(registros.size());
  }
  for (int i : perguntadas) {
    QStringList l;
    for (int c = 0; c < colunas.size(); ++c) l << texto(colunas[c], chaves[i][c]);
    out[i] = achadas.contains(l.join(QChar(0x1F)));
  }
  return out;
}

void TnDMClientDataSet::ValidarLigacao(Field& campo) {
  if (!FLote) FLigacoes->cache.clear();
  if (const std::optional<bool> conhecida = LigacaoConhecida(campo)) {
    if (*conhecida) return;
    recusarLigacao(campo);
  }
  CondicaoLigacao c;
  if (!condicaoLigacao(campo, c)) return;
  // While a file imports, the keys seen stand for the run: a row written by
  // the same run is looked up in the table and then kept.
  if (FLote && !c.filtrada && ligacaoNoCache(c, campo.name())) return;
  // Asked for one row only, the lookup's statement builds no dataset; where it
  // cannot be asked so (a lookup filtered in memory, a select list no derived
  // table takes), the lookup is opened on the row.
  const auto existe = [&]() -> bool {
    TnDMClientDataSet& consulta = *c.consulta;
    const auto abrir = [&] {
      TnDMClientDataSet* aberta = nullptr;
      return abrirLigacao(campo, aberta);
    };
    if (consulta.nClientDataSet.filtered() || consulta.FOnLerValor) return abrir();
    consulta.garantirCampos();
    QStringList externas;
    QVariantList binds = c.bindsInternos;
    for (int i = 0; i < c.colunas.size(); ++i) {
      if (c.valores[i].isNull()) {
        externas << QStringLiteral("T_T.%1 is null").arg(c.colunas[i]);
      } else {
        externas << QStringLiteral("T_T.%1 = ?").arg(c.colunas[i]);
        binds << c.valores[i];
      }
    }
    QString sql = QStringLiteral("select first 1 1 from (%1) T_T")
                      .arg(consulta.montarSql(consulta.condicoesBase() + c.internas, false));
    if (!externas.isEmpty()) sql += QStringLiteral(" where ") + externas.join(QStringLiteral(" and "));
    try {
      return consulta.nDataSetProvider.conexao().PrimeiraLinha(sql, binds).has_value();
    } catch (const EFalhaBanco&) {
      throw;
    } catch (const EBancoDados&) {
      return abrir();
    }
  };
  if (existe()) {
    if (FLote && !c.filtrada) {
      QStringList partes;
      for (int i = 0; i < c.colunas.size(); ++i)
        partes << textoChaveLigacao(c.consulta->nClientDataSet.findField(c.colunas[i]), c.valores[i]);
      FLigacoes->cache[campo.name().toUpper()].chaves.insert(partes.join(QChar(0x1F)));
    }
    return;
  }
  recusarLigacao(campo);
}

QVariant TnDMClientDataSet::EdFindValueDataSetLookup(Field& campo, const QString& col) {
  TnDMClientDataSet* consulta = nullptr;
  if (!abrirLigacao(campo, consulta)) return {};
  const Field* f = consulta->nClientDataSet.findField(col);
  if (!f) throw Error(QStringLiteral("Coluna desconhecida: %1.").arg(col));
  return f->value();
}

}  // namespace platform
