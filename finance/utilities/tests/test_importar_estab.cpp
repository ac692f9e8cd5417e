// Head offices of the suite's companies become finance persons and clients,
// each establishment whole or skipped with its message.
#include "ZuliDPImportarEstab.h"

#include <platform/db.h>
#include <platform/messages.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

class ImportarEstab : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO) values ('SP', 'SAO PAULO')");
    con.ExecuteDirect(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC)"
        " values ('SP', 1, 3550308, 'SAO PAULO')");
    con.ExecuteDirect("insert into TIPOLOGRADOURO (CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD) values (1, 'RUA')");
    // company, name, CNPJ, phone, e-mails, start of activity
    const QVariantList empresas[] = {
        {10, "ALFA LTDA", "11.111.111/0001-11", "33334444", "a@x;;b@y;", QDate(2020, 5, 4)},
        {11, "BETA LTDA", "22.222.222/0001-22", "", "", QVariant(QMetaType::fromType<QDate>())},
        {12, "GAMA LTDA", "33.333.333/0001-33", "", "", QVariant(QMetaType::fromType<QDate>())},
        {13, "", "44.444.444/0001-44", "", "", QVariant(QMetaType::fromType<QDate>())},
    };
    for (const QVariantList& e : empresas) {
      con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (?, ?)", {e[0], e[1]});
      con.ExecuteDirect(
          "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, CODIGOTIPOLOGRAD,"
          " ENDERECOESTAB, NUMENDERESTAB, BAIRROENDERESTAB, SIGLAESTADO, CODIGOMUNIC, DDDFONE, NUMEROFONE, EMAIL,"
          " PAGINAINTERNET, DATAINICIOATIV, INSCRESTAD) values (?, 1, 'MATRIZ', 2, ?, 1, 'DAS FLORES', 12, 'Centro',"
          " 'SP', 1, '11', ?, ?, 'www.x.com.br', ?, '123')",
          {e[0], e[2], e[3], e[4], e[5]});
    }
    // A branch is no head office.
    con.ExecuteDirect(
        "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, CODIGOTIPOLOGRAD) values (10, 2, 'F', 1)");
    // Two suite persons hold GAMA's number.
    for (int p : {1, 2})
      con.ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRFEDERAL) values (?, 'GAMA', ?)",
                        {p, "33.333.333/0001-33"});
  }

  static QString rodar(const QString& caixa) {
    DMPtr<TZuliDPImportarEstab> dp = CriarDMNovoAs<TZuliDPImportarEstab>("TZuliDPImportarEstab");
    try {
      dp->Param("pCodigoCaixaConta").SetAsString(caixa);
    } catch (const Error& e) {
      return e.mensagem();
    }
    dp->Param("pDiaVcto").SetAsString("10");
    const RunResult r = ProcessRunner().run(*dp);
    return r.mensagem + dp->TextoMensagens();
  }
  static qint64 contar(const QString& tabela, const QString& cond, const QVariantList& b = {}) {
    return nDMSQLDataSet().PegarQtdRegistro(tabela, "*", cond, b);
  }
  static QVariant pf(int empresa) {
    return nDMSQLDataSet().PegarValorCampo("PESSOAFINANCEIRO", "CODIGOPESSOAFIN", "CODIGOEMPRESA = ?", {empresa});
  }
};

TEST_F(ImportarEstab, HeadOfficesBecomeClientsAndABadOneIsSkippedWhole) {
  EXPECT_TRUE(rodar("1").contains("Não existe escritórios cadastrados!"));
  EXPECT_EQ(contar("PESSOAFINANCEIRO", ""), 0);
  nDMConexao().ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (1, 'ESCRITORIO')");
  EXPECT_TRUE(rodar("1;2").contains("\"1;2\" não é um número inteiro válido."));
  EXPECT_EQ(contar("PESSOAFINANCEIRO", ""), 0);

  const QString msgs = rodar("1");
  EXPECT_TRUE(msgs.contains(Vdconsts::text("ZuliSImpClientePessoa"))) << msgs.toStdString();
  EXPECT_TRUE(msgs.contains("Empresa 0012 - GAMA LTDA, estabelecimento 1, CNPJ/CPF (INSCRFEDERAL)"))
      << msgs.toStdString();
  EXPECT_TRUE(msgs.contains("Empresa 0013 - , estabelecimento 1: Nome da empresa (NOMEEMPRESA)")) << msgs.toStdString();
  EXPECT_TRUE(msgs.contains("Concluído!"));
  // Codes drawn one by one; nothing of the skipped ones.
  EXPECT_EQ(pf(10).toInt(), 1);
  EXPECT_EQ(pf(11).toInt(), 2);
  EXPECT_EQ(contar("PESSOAFINANCEIRO", ""), 2);
  EXPECT_EQ(contar("CLIENTE", ""), 2);
  EXPECT_EQ(contar("PESSOAENDERECO", "CODIGOPESSOAFIN in (1, 2) and TIPOENDERECO = 1"), 2);
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "select TIPOCONTATO, VALOR from PESSOACONTATO where CODIGOPESSOAFIN = 1 order by CODIGOPESSOACONTATO");
  QStringList contatos;
  while (q.next()) contatos << q.value(0).toString() + " " + q.value(1).toString();
  EXPECT_EQ(contatos, (QStringList{"3 (11) 3333-4444", "8 a@x", "8 b@y"}));
  const QVariantList cli =
      nDMSQLDataSet()
          .PegarValorCampo("CLIENTE",
                           "IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO, LOCALPRESTACAOSERVICO,"
                           " SITUACAOCLIENTE, CODIGOCAIXACONTA, DIAVCTO, PRODUTRURAL,"
                           " PAGINAINTERNETCLIENTE, DATAINICIOATIVCLIENTE, INSCRESTAD",
                           "CODIGOCLIENTE = 1")
          .toList();
  ASSERT_EQ(cli.size(), 14);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cli[i].toString().trimmed(), "1") << i;
  EXPECT_EQ(cli[6].toString().trimmed(), "E");
  EXPECT_EQ(cli[7].toString().trimmed(), "0");
  EXPECT_EQ(cli[8].toInt(), 1);
  EXPECT_EQ(cli[9].toInt(), 10);
  EXPECT_EQ(cli[10].toInt(), 0);
  EXPECT_EQ(cli[11].toString(), "www.x.com.br");
  EXPECT_EQ(cli[12].toDate(), QDate(2020, 5, 4));
  EXPECT_EQ(cli[13].toString(), "123");
  // A missing start of activity stays empty.
  EXPECT_TRUE(nDMSQLDataSet().PegarValorCampo("CLIENTE", "DATAINICIOATIVCLIENTE", "CODIGOCLIENTE = 2").isNull());

  // Mended, a second run imports only what is missing.
  nDMConexao().ExecuteDirect("delete from PESSOA where CODIGOPESSOA = 2");
  const QString segunda = rodar("1");
  EXPECT_TRUE(segunda.contains("1 estabelecimento(s) importado(s).")) << segunda.toStdString();
  EXPECT_EQ(pf(12).toInt(), 3);
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("PESSOAFINANCEIRO", "CODIGOPESSOA", "CODIGOPESSOAFIN = 3").toInt(), 1);
  EXPECT_EQ(contar("CLIENTE", ""), 3);
}

}  // namespace
