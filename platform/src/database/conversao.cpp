/*
 * Checks and changes a Firebird schema through the connection FConexao, looking in the RDB$ system
 * tables for what is already there. Creating or dropping an index or constraint answers false when
 * there is nothing to do, so those steps can be run again. CriarBackupTabela ties the parts
 * together: DefinicaoColunas rebuilds the column list with tipoColuna, a new table is created from
 * it, and the rows are copied and counted in one transaction. Server errors come out as
 * exceptions, not as false.
 */
#include <platform/conversao.h>
#include <platform/error.h>
#include <platform/schema.h>

namespace platform {

namespace {

// The server stores unquoted identifiers in upper case, so the same folded name serves both the
// lookups in the RDB$ tables and the DDL text.
QString nome(const QString& s) { return s.trimmed().toUpper(); }

// The DDL type of a column from RDB$FIELDS.
QString tipoColuna(int tipo, int subTipo, int escala, int precisao, int tamanho, int segmento) {
  // Exact decimals are stored as scaled integers, so this test must come before the switch, which
  // would answer plain INTEGER. Type 8, subtype 1, scale -2 and precision 0 give p = 9 and
  // NUMERIC(9,2).
  if (escala < 0 || ((tipo == 7 || tipo == 8 || tipo == 16) && subTipo > 0)) {
    const int p = precisao > 0 ? precisao : (tipo == 7 ? 4 : tipo == 8 ? 9 : 18);
    return QStringLiteral("%1(%2,%3)").arg(subTipo == 2 ? "DECIMAL" : "NUMERIC").arg(p).arg(-escala);
  }
  switch (tipo) {
    case 7:
      return QStringLiteral("SMALLINT");
    case 8:
      return QStringLiteral("INTEGER");
    case 16:
      return QStringLiteral("BIGINT");
    case 10:
      return QStringLiteral("FLOAT");
    case 27:
      return QStringLiteral("DOUBLE PRECISION");
    case 12:
      return QStringLiteral("DATE");
    case 13:
      return QStringLiteral("TIME");
    case 35:
      return QStringLiteral("TIMESTAMP");
    case 23:
      return QStringLiteral("BOOLEAN");
    case 14:
      return QStringLiteral("CHAR(%1)").arg(tamanho);
    case 37:
      return QStringLiteral("VARCHAR(%1)").arg(tamanho);
    case 261:
      return subTipo == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB SUB_TYPE %1").arg(subTipo);
    default:
      break;
  }
  Q_UNUSED(segmento);
  // Raised while the column list is being built, before CriarBackupTabela has created anything.
  throw Error(QStringLiteral("Tipo de coluna %1 não suportado na cópia de segurança.").arg(tipo));
}

}  // namespace

bool TnDMConvBase::TabelaCampoExiste(const QString& tabela, const QString& campo) const {
  return campo.trimmed().isEmpty() ? TabelaExiste(FConexao, nome(tabela))
                                   : CampoExiste(FConexao, nome(tabela), nome(campo));
}

bool TnDMConvBase::IndiceExiste(const QString& indice) const {
  return FConexao.PrimeiraLinha(QStringLiteral("select 1 from RDB$INDICES where RDB$INDEX_NAME = ?"), {nome(indice)})
      .has_value();
}

bool TnDMConvBase::ConstraintExiste(const QString& tabela, const QString& constraint) const {
  return FConexao
      .PrimeiraLinha(QStringLiteral("select 1 from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = ?"
                                    " and RDB$CONSTRAINT_NAME = ?"),
                     {nome(tabela), nome(constraint)})
      .has_value();
}

bool TnDMConvBase::CriarIndice(const QString& tabela, const QString& indice, const QString& colunas) {
  if (IndiceExiste(indice)) return false;
  FConexao.ExecuteDefinition(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(nome(indice), nome(tabela), colunas));
  return true;
}

bool TnDMConvBase::DeletarIndice(const QString& indice) {
  if (!IndiceExiste(indice)) return false;
  FConexao.ExecuteDefinition(QStringLiteral("DROP INDEX %1").arg(nome(indice)));
  return true;
}

bool TnDMConvBase::DeletarCONSTRAINTS(const QString& tabela, const QString& constraint) {
  if (!TabelaExiste(FConexao, nome(tabela)) || !ConstraintExiste(tabela, constraint)) return false;
  FConexao.ExecuteDefinition(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(nome(tabela), nome(constraint)));
  return true;
}

bool TnDMConvBase::DeletarPRIMARYKEY(const QString& tabela) {
  // The key may carry a name the server made up, so it is looked up by its type; the name comes
  // padded with blanks, hence the trim.
  const auto pk = FConexao.PrimeiraLinha(
      QStringLiteral("select RDB$CONSTRAINT_NAME from RDB$RELATION_CONSTRAINTS where RDB$RELATION_NAME = ?"
                     " and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
      {nome(tabela)});
  if (!pk) return false;
  FConexao.ExecuteDefinition(
      QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(nome(tabela), pk->value(0).toString().trimmed()));
  return true;
}

bool TnDMConvBase::CriarCONSTRAINTS(const QString& tabela, const QString& nomeFk, const QString& colunas,
                                    const QString& tabelaRef, const QString& colunasRef) {
  if (ConstraintExiste(tabela, nomeFk)) return false;
  FConexao.ExecuteDefinition(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 FOREIGN KEY (%3) REFERENCES %4 (%5)")
                                 .arg(nome(tabela), nome(nomeFk), colunas, nome(tabelaRef), colunasRef));
  return true;
}

QStringList TnDMConvBase::DefinicaoColunas(const QString& tabela) const {
  QStringList colunas;
  // Computed columns are left out, since nothing can be inserted into them. The character length
  // is preferred to the byte length: a UTF8 VARCHAR(10) takes 40 bytes but must be declared as 10.
  // Only name and type are rebuilt, so NOT NULL, defaults and keys do not reach the copy.
  FConexao.LerSelecao(
      QStringLiteral("select RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, coalesce(F.RDB$FIELD_SUB_TYPE, 0),"
                     " coalesce(F.RDB$FIELD_SCALE, 0), coalesce(F.RDB$FIELD_PRECISION, 0),"
                     " coalesce(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), coalesce(F.RDB$SEGMENT_LENGTH, 0)"
                     " from RDB$RELATION_FIELDS RF join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                     " where RF.RDB$RELATION_NAME = ? and F.RDB$COMPUTED_BLR is null order by RF.RDB$FIELD_POSITION"),
      {nome(tabela)}, [&colunas](QSqlQuery& q) {
        while (q.next())
          colunas << q.value(0).toString().trimmed() + QLatin1Char(' ') +
                         tipoColuna(q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                                    q.value(5).toInt(), q.value(6).toInt());
      });
  return colunas;
}

bool TnDMConvBase::CriarBackupTabela(const QString& tabela) {
  const QString origem = nome(tabela);
  const QString destino = NomeBackup(tabela);
  if (!TabelaExiste(FConexao, origem)) return false;
  if (TabelaExiste(FConexao, destino))
    throw Error(QStringLiteral("A tabela de cópia %1 já existe; a tabela %2 não foi copiada.").arg(destino, origem));
  const QStringList colunas = DefinicaoColunas(origem);
  QStringList nomes;
  // The part before the first blank is the name: "VALOR NUMERIC(9,2)" gives VALOR.
  for (const QString& c : colunas) nomes << c.section(QLatin1Char(' '), 0, 0);
  FConexao.ExecuteDefinition(QStringLiteral("CREATE TABLE %1 (%2)").arg(destino, colunas.join(QStringLiteral(", "))));
  // Reconectar throws inside a transaction, so this method must be called with none open;
  // ExecuteDefinition has then already committed the CREATE above.
  FConexao.Reconectar();
  TransactionGuard transacao(FConexao);
  FConexao.ExecuteDirect(
      QStringLiteral("insert into %1 (%2) select %2 from %3").arg(destino, nomes.join(QStringLiteral(", ")), origem));
  const auto contar = [this](const QString& t) {
    return FConexao.PrimeiraLinha(QStringLiteral("select count(*) from %1").arg(t))->value(0).toLongLong();
  };
  // Both counts run in the copy's own transaction, so they see its rows before the commit.
  const bool completa = contar(origem) == contar(destino);
  if (!completa) {
    // Rolled back first: at depth 0 ExecuteDefinition opens and commits a transaction of its own,
    // so the DROP stands by itself. Here false means an incomplete copy; earlier it meant a
    // missing source.
    transacao.rollback();
    FConexao.ExecuteDefinition(QStringLiteral("DROP TABLE %1").arg(destino));
    return false;
  }
  transacao.commit();
  return true;
}

void TnDMConvBase::DeletarTabela(const QString& tabela) {
  if (TabelaExiste(FConexao, nome(tabela)))
    FConexao.ExecuteDefinition(QStringLiteral("DROP TABLE %1").arg(nome(tabela)));
}

}  // namespace platform
