// Import: rows read from a file, posted one by one in import mode.
#include "register_internal.h"

#include <QScopeGuard>

#include <platform/csvio.h>
#include <platform/db.h>
#include <platform/text.h>

namespace platform {

using namespace registro;

// A file's value refused names the field and the value as the file has it.
static QString mensagemValorDoArquivo(const Field& f, const QString& texto) {
  return QStringLiteral("Valor inválido para o campo \"%1\": %2.").arg(f.def().displayLabel(), texto.trimmed());
}

Decimal DecimalDoArquivo(const FieldDef& campo, const QString& texto) {
  const QString t = texto.trimmed();
  QString ambiguo;
  const auto d = Decimal::tryParseBr(t, &ambiguo);
  if (!d && !ambiguo.isEmpty())
    throw EnField(campo.name,
                  QStringLiteral("Valor inválido para o campo \"%1\": %2").arg(campo.displayLabel(), ambiguo));
  if (!d)
    throw EnField(campo.name, QStringLiteral("Valor inválido para o campo \"%1\": %2.").arg(campo.displayLabel(), t));
  // The table would round what it cannot hold; a file's value is taken whole or refused.
  if (campo.scale >= 0 && campo.precision > 0 && d->normalized().scale() > campo.scale)
    throw EnField(campo.name, QStringLiteral("O campo \"%1\" aceita no máximo %2 casa(s) decimal(is): %3.")
                                  .arg(campo.displayLabel())
                                  .arg(campo.scale)
                                  .arg(t));
  if (campo.precision > 0 && campo.scale >= 0)
    if (const QString fora = ForaDaColuna(*d, campo.precision, campo.scale); !fora.isEmpty())
      throw EnField(campo.name, QStringLiteral("Campo \"%1\": %2").arg(campo.displayLabel(), fora));
  return *d;
}

// dd/MM/yyyy as QDate::fromString reads it, its plain digits read here: a
// file's date column costs its parse on every row. Anything else (year 0
// among it) is left to Qt.
static QDate dataDdMmAaaa(const QString& t) {
  const auto qt = [&t] { return QDate::fromString(t, QStringLiteral("dd/MM/yyyy")); };
  if (t.size() != 10 || t.at(2) != QLatin1Char('/') || t.at(5) != QLatin1Char('/')) return qt();
  int n[8];
  static constexpr int posicoes[8] = {0, 1, 3, 4, 6, 7, 8, 9};
  for (int i = 0; i < 8; ++i) {
    const char16_t c = t.at(posicoes[i]).unicode();
    if (c < u'0' || c > u'9') return qt();
    n[i] = c - u'0';
  }
  const int ano = n[4] * 1000 + n[5] * 100 + n[6] * 10 + n[7];
  if (ano == 0) return qt();
  return QDate(ano, n[2] * 10 + n[3], n[0] * 10 + n[1]);
}

static QVariant textoParaValor(const Field& f, const QString& texto) {
  if (texto.isEmpty()) return QVariant();
  auto mensagemInvalido = [&](const Field&) { return mensagemValorDoArquivo(f, texto); };
  // Blanks around a date or a number are the spreadsheet's, not the value's.
  const QString t = texto.trimmed();
  if (t.isEmpty() && !ehTexto(f.type())) return QVariant();
  switch (f.type()) {
    case FieldType::Date: {
      QDate d = dataDdMmAaaa(t);
      if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
      if (!d.isValid()) throw EnField(f.name(), mensagemInvalido(f));
      return d;
    }
    case FieldType::DateTime: {
      for (const char* formato : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy"}) {
        const QDateTime m = QDateTime::fromString(t, QString::fromLatin1(formato));
        if (m.isValid()) return m;
      }
      const QDateTime m = QDateTime::fromString(t, Qt::ISODate);
      if (!m.isValid()) throw EnField(f.name(), mensagemInvalido(f));
      return m;
    }
    case FieldType::Decimal:
      return DecimalDoArquivo(f.def(), texto).toVariant();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
      bool ok = false;
      const qlonglong n = texto.trimmed().toLongLong(&ok);
      if (!ok) throw EnField(f.name(), mensagemInvalido(f));
      return n;
    }
    default: {
      const ControlKind controle = Tela(f).coluna().control;
      const bool multilinha = f.type() == FieldType::Memo || f.type() == FieldType::RichText ||
                              controle == ControlKind::Memo || controle == ControlKind::History ||
                              controle == ControlKind::FileContent;
      if (const QString recusa = Nutil::RecusaDoTextoDeFora(texto, f.def().displayLabel(), multilinha);
          !recusa.isEmpty())
        throw EnField(f.name(), recusa);
      // As the screen takes it: the mask's case (DefinirTextoCampo).
      return TextoNaCaixaDaMascara(Tela(f).editMask(), texto);
    }
  }
}

QString TnDMClientDataSet::ImportarRegistro(const QList<QPair<QString, QString>>& valores) {
  garantirCampos();
  const bool antes = FImportacao;
  FImportacao = true;
  const auto restaurar = qScopeGuard([this, antes] { FImportacao = antes; });
  try {
    QList<QPair<Field*, QVariant>> lidos;
    QHash<Field*, QString> textos;
    for (const auto& [nome, texto] : valores) {
      Field* f = nClientDataSet.findField(nome.trimmed());
      if (!f) return QStringLiteral("Coluna desconhecida: %1.").arg(nome);
      if (Tela(*f).coluna().notImported) continue;
      lidos.push_back({f, textoParaValor(*f, texto)});
      textos.insert(f, texto);
    }
    QList<QPair<QString, QVariant>> chave;
    bool chaveCompleta = true;
    for (const QString& c : CamposChave()) {
      auto it = std::find_if(lidos.begin(), lidos.end(),
                             [&](const auto& p) { return p.first->name().compare(c, Qt::CaseInsensitive) == 0; });
      if (it == lidos.end() || it->second.isNull()) {
        chaveCompleta = false;
        break;
      }
      chave << qMakePair(c, it->second);
    }
    QVariantList valoresChave;
    for (const auto& p : chave) valoresChave << p.second;
    if (FLote && !FChavesLoteLidas) {
      FChavesLoteLidas = true;
      QStringList cols;
      for (const QString& c : CamposChave()) cols << QStringLiteral("T_T.") + coluna(c);
      try {
        QSqlQuery q = nDataSetProvider.conexao().ExecuteQuery(
            QStringLiteral("select %1 from (%2) T_T")
                .arg(cols.join(QStringLiteral(", ")), montarSql(condicoesBase(), false)));
        QSet<QString> chaves;
        while (q.next()) {
          QVariantList l;
          for (int i = 0; i < cols.size(); ++i) l << q.value(i);
          chaves.insert(textoDaChave(l));
        }
        FChavesLote = std::move(chaves);
      } catch (const EBancoDados& e) {
        qCDebug(lcRegister) << "Chaves de" << className() << "lidas linha a linha:" << e.ErroBanco();
      }
    }
    if (chaveCompleta && !(FLote && FChavesLote && !FChavesLote->contains(textoDaChave(valoresChave))))
      AbrirPorValores(chave);
    else if (FLote)
      abrirSemLinhas();
    else
      AbrirCondicao(condicaoVazia());
    // A register that opens an empty table with its row being inserted (a
    // one-row configuration) takes the file's values into that row.
    if (nClientDataSet.state() == DataSetState::Insert)
      ;
    else if (nClientDataSet.isEmpty())
      nClientDataSet.append();
    else
      nClientDataSet.edit();
    // A field with a set-text rule of its register's own (installed when the
    // dataset opens) takes the file's text through it, as a paste does.
    for (const auto& [f, v] : lidos) {
      if (f->onSetText && !v.isNull())
        DefinirTextoCampo(*f, textos.value(f));
      else
        f->setValue(v);
    }
    nClientDataSet.post();
  } catch (const EAbort&) {
    nClientDataSet.cancel();
    nClientDataSet.cancelUpdates();
    return QStringLiteral("Registro recusado.");
  } catch (const EFalhaBanco&) {
    if (nClientDataSet.active()) nClientDataSet.cancelUpdates();
    throw;  // the database failed, not the row: the file stops
  } catch (const Error& e) {
    if (nClientDataSet.active()) nClientDataSet.cancelUpdates();
    return e.mensagem();
  }
  QVariantList gravada;
  if (FLote && FChavesLote && !nClientDataSet.isEmpty())
    for (const QString& c : CamposChave()) gravada << nClientDataSet.field(c).value();
  if (ApplyUpdates(0) > 0) {
    const std::vector<Delta> d = nClientDataSet.delta();
    const QString erro = d.empty() ? QStringLiteral("Registro recusado.") : d.front().error();
    nClientDataSet.cancelUpdates();
    return erro;
  }
  if (!gravada.isEmpty()) FChavesLote->insert(textoDaChave(gravada));
  return {};
}

void TnDMClientDataSet::SetImportacaoEmLote(bool v) {
  if (v) ++FLotes;
  FLote = v;
  FChavesLote.reset();
  FChavesLoteLidas = false;
  FValoresLote.clear();
  if (!v) FLigacoes->cache.clear();
}

// The table ignores trailing blanks when it compares texts; folding the case
// as well keeps a superset of what any collation of the column takes as equal.
static QString formaComparada(const QString& valor) {
  qsizetype n = valor.size();
  while (n > 0 && valor.at(n - 1).isSpace()) --n;
  return valor.left(n).toCaseFolded();
}

bool TnDMClientDataSet::PodeEstarNaTabela(const QString& coluna, const QString& valor) {
  if (!FLote) return true;
  const QString nome = coluna.toUpper();
  auto it = FValoresLote.find(nome);
  if (it == FValoresLote.end()) {
    std::optional<QSet<QString>> lidos;
    const auto c = std::find_if(Colunas().cbegin(), Colunas().cend(), [&](const ColumnDef& c) {
      return c.inTable && c.name.compare(nome, Qt::CaseInsensitive) == 0;
    });
    if (c != Colunas().cend()) {
      try {
        QSqlQuery q = nDataSetProvider.conexao().ExecuteQuery(
            QStringLiteral("select %1 from %2").arg(c->name, Definicao().tabela));
        QSet<QString> valores;
        while (q.next())
          if (!q.value(0).isNull()) valores.insert(formaComparada(q.value(0).toString()));
        lidos = std::move(valores);
      } catch (const EBancoDados& e) {
        qCDebug(lcRegister) << "Valores de" << nome << "de" << className()
                            << "perguntados linha a linha:" << e.ErroBanco();
      }
    }
    it = FValoresLote.emplace(nome, std::move(lidos)).first;
  }
  return !it->second || it->second->contains(formaComparada(valor));
}

// The rows an apply wrote join the values read (an undone one stays: a question more).
void TnDMClientDataSet::anotarValoresDoLote() {
  for (const LinhaSincro& linha : FAplicadas) {
    if (linha.kind == UpdateKind::Delete) continue;
    for (auto& [coluna, valores] : FValoresLote) {
      if (!valores) continue;
      const QVariant v = linha.valores.value(coluna);
      if (!v.isNull()) valores->insert(formaComparada(v.toString()));
    }
  }
}

QString TnDMClientDataSet::textoDaChave(const QVariantList& valores) const {
  const QStringList chave = CamposChave();
  QStringList partes;
  for (int i = 0; i < valores.size(); ++i)
    partes << textoChaveLigacao(i < chave.size() ? nClientDataSet.findField(chave[i]) : nullptr, valores[i]);
  return partes.join(QChar(0x1F));
}

}  // namespace platform
