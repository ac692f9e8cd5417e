#include "test_database.h"

#include <platform/db.h>

#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>

using platform::test::AbrirBancoTeste;

namespace {

QStringList LerColunasEsperadas() {
  QFile arquivo(QStringLiteral(SRCDIR "/data/colunas.txt"));
  if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList colunas;
  QTextStream in(&arquivo);
  while (!in.atEnd()) {
    const QString linha = in.readLine().trimmed();
    if (!linha.isEmpty() && !linha.startsWith('#')) colunas << linha.toUpper();
  }
  return colunas;
}

QSet<QString> ColunasDoBanco(platform::TnDMConexao& con) {
  QSet<QString> colunas;
  QSqlQuery q =
      con.ExecuteQuery(QStringLiteral("select trim(RDB$RELATION_NAME), trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS"
                                      " where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
  while (q.next()) colunas.insert(q.value(0).toString() + '.' + q.value(1).toString());
  return colunas;
}

}  // namespace

TEST(SuiteSchema, HoldsEveryColumnTheProcessesRead) {
  auto& con = AbrirBancoTeste(true);
  const QStringList esperadas = LerColunasEsperadas();
  ASSERT_GT(esperadas.size(), 150) << "colunas.txt not found or cut short";

  const QSet<QString> existentes = ColunasDoBanco(con);
  QStringList faltando;
  for (const QString& coluna : esperadas)
    if (!existentes.contains(coluna)) faltando << coluna;
  EXPECT_TRUE(faltando.isEmpty()) << faltando.join(' ').toStdString();
}

// The office renumbering copies a person and its bank accounts with
// INSERT ... SELECT and no column list: the table's column order is the contract.
TEST(SuiteSchema, OfficeRenumberingCopiesPersonByPosition) {
  auto& con = AbrirBancoTeste(true);
  con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (?, ?)", {7, "EMPRESA SETE"});
  con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB) values (?, ?, ?, ?)",
                    {12, "ESCRITORIO MODELO", 7, 1});
  con.ExecuteDirect(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL, SEQUENCIA)"
      " values (?, ?, ?, ?, ?)",
      {12, "CLIENTE ANTIGO", 2, "11.222.333/0001-81", 0});
  con.ExecuteDirect("insert into BANCO (CODIGOBANCO, NOMEBANCO) values (?, ?)", {1, "BANCO DO BRASIL"});
  con.ExecuteDirect("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (?, ?, ?)",
                    {5, 1, 1234});
  con.ExecuteDirect(
      "insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOPESSOATITULAR, TIPOCONTA,"
      " CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC, DSCONTABANC, LIMITE, PADRAO)"
      " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {12, 1, 12, 1, 5, "98765", "4", "CONTA MOVIMENTO", "1500.00", 1});

  con.ExecuteDirect("alter index IXPESSOAFININSCFEDERALSEQ inactive");
  con.ExecuteDirect(
      "INSERT INTO PESSOAFINANCEIRO SELECT :PCODIGONOVO ,ES.CODIGOEMPRESA ,ES.CODIGOESTAB ,NULL ,ES.NOMEESCRIT"
      " ,ES.NOMEESCRIT ,COALESCE(PF.TIPOINSCFEDERAL,1) ,COALESCE(PF.INSCFEDERAL,'') ,CURRENT_DATE ,0 ,NULL ,NULL ,NULL"
      " FROM ESCRITORIO ES LEFT JOIN PESSOAFINANCEIRO PF ON (PF.CODIGOPESSOAFIN = ES.CODIGOESCRIT)"
      " WHERE ES.CODIGOESCRIT = :PCODIGOANT",
      {10000, 12});
  con.ExecuteDirect(
      "INSERT INTO PESSOACONTABANC SELECT :PCODIGONOVO ,PC.CODIGOCONTABANC ,PC.CODIGOPESSOATITULAR ,PC.TIPOCONTA"
      " ,PC.CODIGOAGENCIABANC ,PC.NRCONTABANC ,PC.DGCONTABANC ,PC.DSCONTABANC ,PC.DTABERTURA ,PC.LIMITE ,PC.PADRAO"
      " FROM PESSOACONTABANC PC WHERE PC.CODIGOPESSOAFIN = :PCODIGOANT",
      {10000, 12});
  con.ExecuteDirect("alter index IXPESSOAFININSCFEDERALSEQ active");

  auto& sql = platform::nDMSQLDataSet();
  const QVariantList pessoa =
      sql.PegarValorCampo("PESSOAFINANCEIRO", "CODIGOEMPRESA, CODIGOESTAB, NOME, INSCFEDERAL, SEQUENCIA",
                          "CODIGOPESSOAFIN = ?", {10000})
          .toList();
  ASSERT_EQ(pessoa.size(), 5);
  EXPECT_EQ(pessoa[0].toInt(), 7);
  EXPECT_EQ(pessoa[1].toInt(), 1);
  EXPECT_EQ(pessoa[2].toString(), "ESCRITORIO MODELO");
  EXPECT_EQ(pessoa[3].toString(), "11.222.333/0001-81");
  EXPECT_EQ(pessoa[4].toInt(), 0);

  const QVariantList conta = sql.PegarValorCampo("PESSOACONTABANC", "CODIGOAGENCIABANC, NRCONTABANC, LIMITE, PADRAO",
                                                 "CODIGOPESSOAFIN = ?", {10000})
                                 .toList();
  ASSERT_EQ(conta.size(), 4);
  EXPECT_EQ(conta[0].toInt(), 5);
  EXPECT_EQ(conta[1].toString(), "98765");
  EXPECT_EQ(conta[2].toString(), "1500.00");
  EXPECT_EQ(conta[3].toInt(), 1);
}

TEST(SuiteSchema, SystemOptionsHoldOneRow) {
  AbrirBancoTeste(true);
  auto& sql = platform::nDMSQLDataSet();
  EXPECT_EQ(sql.PegarQtdRegistro("OPCAOSISTEMA", "*", ""), 1);
  EXPECT_THROW(platform::nDMConexao().ExecuteDirect("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA) values (?)", {2}),
               std::exception);
}
