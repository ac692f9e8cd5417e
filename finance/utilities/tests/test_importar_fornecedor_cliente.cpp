// Persons of the suite brought into the finance persons: each whole or listed
// with its error, a code taken in between drawn again, the address cleaned.
#include "ZuliDPImportarFornecedorCliente.h"
#include "ZuliEnderecoPessoa.h"

#include <platform/db.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

TEST(EnderecoImportado, StreetTypeStreetAndDistrictAreCleaned) {
  const struct {
    const char* tipo;
    const char* esperado;
  } tipos[] = {{"r.", "RUA"},
               {"R", "RUA"},
               {"", "RUA"},
               {"  ", "RUA"},
               {"Av.", "Av"},
               {"Rua:", "Rua"},
               {" Travessa, ", "Travessa"},
               {"R..", "R."}};
  for (const auto& t : tipos) EXPECT_EQ(zuli::TipoLogradouroImportado(t.tipo), t.esperado) << t.tipo;
  EXPECT_EQ(zuli::LimparTextoEndereco(" Av Paulista, "), "Av Paulista");
  EXPECT_EQ(zuli::LimparTextoEndereco("Rua A"), "Rua A");
  EXPECT_EQ(MascaraTelefone("011", "33334444"), "(11) 3333-4444");
  EXPECT_EQ(MascaraTelefone("11", "3333444"), "(11) 333-3444");  // kept as read, no digit added
  EXPECT_EQ(MascaraTelefone("", "3333-4444"), "3333-4444");
}

class ImportarFornecedorCliente : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO) values ('SP', 'SAO PAULO')");
    con.ExecuteDirect(
        "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC)"
        " values ('SP', 1, 3550308, 'SAO PAULO')");
    for (int e : {1, 2}) con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (?, 'E')", {e});
    // Two establishments of one number (the smallest codes win) and a placeholder one.
    const QVariantList estabs[] = {
        {2, 3, "11.222.333/0001-81"}, {1, 5, "11.222.333/0001-81"}, {1, 1, "00.000.000/0000-00"}};
    for (const QVariantList& e : estabs)
      con.ExecuteDirect("insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL) values (?, ?, 'X', ?)",
                        e);
    // code, name, number, street type, street, district, municipality, phone, e-mails
    const QVariantList pessoas[] = {
        {1, "PLACEHOLDER", "00.000.000/0000-00", "r.", "Av Paulista,", "", 1, "33334444", "a@x;b@y;c@z"},
        {2, "NAO ESCOLHIDA", "22.333.444/0001-00", "", "", "", QVariant(), "", ""},
        {3, "PRIMEIRA", "11.222.333/0001-81", "Av.", "Brasil", "Jardins", 1, "", ""},
        {4, "SEGUNDA", "11.222.333/0001-81", "", "", "", QVariant(), "", "d@w"},
        {5, "MUNICIPIO ERRADO", "33.444.555/0001-00", "R", "Rua X", "", 999, "33335555", "e@v"},
    };
    for (const QVariantList& p : pessoas)
      con.ExecuteDirect(
          "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, LOGRADPESSOA, ENDERECOPESSOA,"
          " BAIRROENDERPESSOA, SIGLAESTADO, CODIGOMUNIC, DDDFONE, NUMEROFONE, EMAIL, NUMENDERPESSOA)"
          " values (?, ?, 2, ?, ?, ?, ?, 'SP', ?, '11', ?, ?, '100')",
          p);
    // Another program takes the code drawn for person 4, once, while it is being imported.
    con.ExecuteDefinition("CREATE GENERATOR GEN_CODIGOTOMADO");
    con.ExecuteDefinition(
        "CREATE TRIGGER TRCODIGOTOMADO FOR PESSOAFINANCEIRO BEFORE INSERT AS BEGIN"
        " IF (NEW.CODIGOPESSOA = 4 AND GEN_ID(GEN_CODIGOTOMADO, 1) = 1) THEN"
        "  IN AUTONOMOUS TRANSACTION DO"
        "   INSERT INTO PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) VALUES (NEW.CODIGOPESSOAFIN, 'OUTRO', "
        "'1');"
        " END");
  }

  static QString rodar(const QString& selecao) {
    DMPtr<TZuliDPImportarFornecedorCliente> dp =
        CriarDMNovoAs<TZuliDPImportarFornecedorCliente>("TZuliDPImportarFornecedorCliente");
    try {
      dp->Param("pCodigoPessoa").SetAsString(selecao);
    } catch (const Error& e) {
      return e.mensagem();
    }
    const RunResult r = ProcessRunner().run(*dp);
    return r.mensagem + dp->TextoMensagens();
  }
  static QVariantList pf(int codigoPessoa, const char* campos) {
    return nDMSQLDataSet().PegarValorCampo("PESSOAFINANCEIRO", campos, "CODIGOPESSOA = ?", {codigoPessoa}).toList();
  }
};

TEST_F(ImportarFornecedorCliente, EachChosenPersonIsImportedWholeOrListed) {
  const QString msgs = rodar("1;3-5");
  EXPECT_TRUE(msgs.contains("3 Registros Foram Importados.")) << msgs.toStdString();
  EXPECT_TRUE(msgs.contains("Houve 1 Registro(s) não Importado(s), Verifique!")) << msgs.toStdString();
  EXPECT_TRUE(msgs.contains("Erro na Importação da Pessoa 5 - MUNICIPIO ERRADO: Município")) << msgs.toStdString();
  EXPECT_FALSE(nDMSQLDataSet().PegarTemRegistro("PESSOAFINANCEIRO", "CODIGOPESSOA", "CODIGOPESSOA in (2, 5)"));

  // The placeholder number reaches no establishment; the shared one gets the smallest codes and a sequence each.
  const QVariantList p1 = pf(1, "CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, SEQUENCIA");
  ASSERT_EQ(p1.size(), 4);
  EXPECT_EQ(p1[0].toInt(), 1);
  EXPECT_TRUE(p1[1].isNull());
  EXPECT_TRUE(p1[2].isNull());
  EXPECT_EQ(p1[3].toInt(), 1);
  EXPECT_EQ(pf(3, "CODIGOEMPRESA, CODIGOESTAB, SEQUENCIA"), (QVariantList{1, 3, 1}));
  EXPECT_EQ(pf(4, "CODIGOEMPRESA, CODIGOESTAB, SEQUENCIA"), (QVariantList{1, 3, 2}));
  // Person 4's first code went to the other program: it took the next one.
  const qint64 codigo4 = pf(4, "CODIGOPESSOAFIN, NOME").value(0).toLongLong();
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("PESSOAFINANCEIRO", "NOME", "CODIGOPESSOAFIN = ?", {codigo4 - 1}),
            QVariant("OUTRO"));

  // Person 1: address cleaned, phone then three e-mails numbered in order.
  const QVariantList end =
      nDMSQLDataSet()
          .PegarValorCampo("PESSOAENDERECO PE join VENDERECO V on V.CODIGOENDERECO = PE.CODIGOENDERECO",
                           "V.DSTIPOLOGRADORO, V.NOMELOGRADORO, V.NOMEBAIRRO, PE.NRENDERECO,"
                           " PE.TIPOENDERECO, PE.PADRAO, V.CODIGOMUNICIPIO",
                           "PE.CODIGOPESSOAFIN = ?", {1})
          .toList();
  EXPECT_EQ(end, (QVariantList{"RUA", "Av Paulista", "Centro", 100, 1, 1, 3550308}));
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "select CODIGOPESSOACONTATO, TIPOCONTATO, VALOR from PESSOACONTATO where CODIGOPESSOAFIN = 1 order by 1");
  QStringList contatos;
  while (q.next())
    contatos << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString());
  EXPECT_EQ(contatos, (QStringList{"1 3 (11) 3333-4444", "2 8 a@x", "3 8 b@y", "4 8 c@z"}));
  // No street: no address, still imported; no phone number: no phone row.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("PESSOAENDERECO", "*", "CODIGOPESSOAFIN = ?", {codigo4}), 0);
  EXPECT_EQ(
      nDMSQLDataSet().PegarQtdRegistro("PESSOACONTATO", "*", "CODIGOPESSOAFIN = ? and TIPOCONTATO = 3", {codigo4}), 0);

  const QString segunda = rodar("1;3-4");
  EXPECT_TRUE(segunda.contains("Nenhum Registro foi Importado.")) << segunda.toStdString();
  EXPECT_FALSE(segunda.contains("Houve"));
}

TEST_F(ImportarFornecedorCliente, ASelectionThatIsNoListOfCodesIsRefused) {
  for (const char* s : {"1 or 1=1", "a-b", "1;x"}) {
    const QString msgs = rodar(s);
    EXPECT_TRUE(msgs.contains("Seleção inválida") || msgs.contains("Pessoas")) << s << msgs.toStdString();
  }
}

}  // namespace
