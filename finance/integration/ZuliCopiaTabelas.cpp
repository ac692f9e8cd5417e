#include "ZuliCopiaTabelas.h"

#include <platform/error.h>

#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace platform;

namespace {

// Names come from the catalogues and the process's own steps; anything else is refused.
void ValidarNome(const QString& nome) {
  static const QRegularExpression valido(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
  if (!valido.match(nome).hasMatch()) throw Error(QStringLiteral("Nome inválido: %1").arg(nome));
}

}  // namespace

void TZuliCopiaTabelas::Configurar(const QString& selecao, const QVariantList& binds, const QString& tabela) {
  FSelecao = selecao;
  FBinds = binds;
  FTabela = tabela.trimmed().toUpper();
  ValidarNome(FTabela);
}

int TZuliCopiaTabelas::Transferir() {
  QStringList destino;
  {
    QSqlQuery q = FDestino.ExecuteQuery(
        QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ?"
                       " order by RDB$FIELD_POSITION"),
        {FTabela});
    while (q.next()) destino << q.value(0).toString();
  }
  if (destino.isEmpty()) throw Error(QStringLiteral("A tabela %1 não existe no banco de destino.").arg(FTabela));
  QStringList chave;
  {
    QSqlQuery q = FDestino.ExecuteQuery(
        QStringLiteral("select trim(S.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS C join RDB$INDEX_SEGMENTS S on"
                       " S.RDB$INDEX_NAME = C.RDB$INDEX_NAME where C.RDB$RELATION_NAME = ? and"
                       " C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' order by S.RDB$FIELD_POSITION"),
        {FTabela});
    while (q.next()) chave << q.value(0).toString();
  }
  QSet<QString> vazias;
  for (const QString& l : Valores) {
    const QString linha = l.trimmed();
    const int igual = static_cast<int>(linha.indexOf(u'='));
    if (igual < 0 || linha.mid(igual + 1).trimmed() != QLatin1String(".")) continue;
    const QString alvo = linha.left(igual).trimmed().toUpper();
    if (alvo.section(u'.', 0, 0) == FTabela) vazias.insert(alvo.section(u'.', 1));
  }

  QSqlQuery q = FOrigem.ExecuteQuery(FSelecao, FBinds);
  const QSqlRecord r = q.record();
  std::vector<int> indices;
  QStringList colunas, marcas;
  for (int i = 0; i < r.count(); ++i) {
    const QString nome = r.fieldName(i).toUpper();
    if (!destino.contains(nome)) {
      if (SomenteColunasComuns) continue;
      throw Error(QStringLiteral("A coluna %1.%2 não existe no banco de destino.").arg(FTabela, nome));
    }
    ValidarNome(nome);
    if (colunas.contains(nome)) continue;
    indices.push_back(i);
    colunas << nome;
    marcas << QStringLiteral("?");
  }
  const bool substituir =
      Substituir && !chave.isEmpty() &&
      std::all_of(chave.begin(), chave.end(), [&](const QString& c) { return colunas.contains(c); });
  const QString sql =
      (substituir ? QStringLiteral("update or insert into ") : QStringLiteral("insert into ")) + FTabela +
      QStringLiteral(" (") + colunas.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
      marcas.join(QStringLiteral(", ")) + u')' +
      (substituir ? QStringLiteral(" matching (") + chave.join(QStringLiteral(", ")) + u')' : QString());
  int n = 0;
  while (q.next()) {
    QVariantList valores;
    for (size_t k = 0; k < indices.size(); ++k)
      valores << (vazias.contains(colunas[static_cast<int>(k)]) ? QVariant() : q.value(indices[k]));
    FDestino.ExecuteDirect(sql, valores);
    ++n;
  }
  if (AoMensagem) AoMensagem(QStringLiteral("%1: %2 registro(s) copiados.").arg(FTabela).arg(n));
  return n;
}
