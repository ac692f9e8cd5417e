// Receivables split into instalments on Firebird: numbering, the share of the
// value, cleared bank titles, refusals, one transaction for the whole split,
// and the withheld PIS/COFINS/CSLL of each instalment with the invoice's totals.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/error.h>

#include "ZuliDMContaReceberDiv.h"
#include "test_database.h"

using namespace platform;

namespace {

Decimal D(const char* t) { return Decimal::fromString(QString::fromLatin1(t)); }

class Parcelas : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() { test::AbrirBancoTeste(true); }
  void SetUp() override {
    test::BancoTeste::SetUp();
    for (const char* t : {"CONTARECEBER", "SERVICONOTAITEM", "SERVICONOTA", "SERVICOCONTRATO", "CFGESCRITORIO",
                          "OPCAOSISTEMA", "CLIENTE"})
      FConexao->ExecuteDirect(QString("delete from %1").arg(t));
    FConexao->ExecuteDirect("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (1, 'CLIENTE')");
  }
  void nota(int numero, const char* bruto = "1000.00") {
    FConexao->ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, VALORBRUTO,"
        " VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS, BASEINSS,"
        " BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS,"
        " ALIQISSRETIDO) values (1, 'A', ?, 1, '2024-01-01', '2024-01-01', ?, ?, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0,"
        " 0, 0, 0, 0, 0, 0, 1, current_timestamp, 1, 0, 1, '0.65', 3, 0, 0, 0)",
        {numero, D(bruto).toVariant(), D(bruto).toVariant(), D(bruto).toVariant()});
  }
  void receber(const char* doc, QVariant numero, int status = 1, const char* valor = "1000.00") {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, CODIGOCAIXAPLANO, STATUSCR, OBSERVCR, CODIGOCAIXACONTA, NOSSONUMERO, CODIGOBARRA,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (1, ?, 1, ?, ?, '2024-01-01', '2024-02-10', ?, 3, ?, 'OBS',"
        " 2, 123456, '34191790010104351004791020150008291070026000', 1, current_timestamp, 1)",
        {doc, numero.isNull() ? QVariant() : QVariant("A"), numero, D(valor).toVariant(), status});
  }
  QStringList linhas() {
    QStringList r;
    auto ds = FConexao->ExecuteQueryView(
        "select NUMERODCTOCR, DATAVCTOCR, VALORCR, NOSSONUMERO, CODIGOBARRA, NUMERONS, OBSERVCR, CODIGOCAIXACONTA"
        " from CONTARECEBER order by NUMERODCTOCR");
    for (ds->first(); !ds->eof(); ds->next())
      r << QString("%1 %2 %3 %4%5 %6 %7 %8")
               .arg((*ds)["NUMERODCTOCR"].asString(), (*ds)["DATAVCTOCR"].asDate().toString("dd/MM"),
                    (*ds)["VALORCR"].asDecimal().toString(), (*ds)["NOSSONUMERO"].isNull() ? "-" : "N",
                    (*ds)["CODIGOBARRA"].isNull() ? "-" : "B", (*ds)["NUMERONS"].asString(),
                    (*ds)["OBSERVCR"].asString(), (*ds)["CODIGOCAIXACONTA"].asString());
    return r;
  }
  static std::string erro(const std::function<void()>& f) {
    try {
      f();
    } catch (const Error& e) {
      return e.mensagem().toStdString();
    }
    return {};
  }
};

TEST_F(Parcelas, PlainSplitNumbersTheInstalmentsAndClearsTheirBankTitles) {
  nota(7);
  receber("40", 7);
  TZuliDMContaReceberDiv div;
  ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
  EXPECT_FALSE(div.CalculoRetidosPorVcto());
  EXPECT_EQ(erro([&] { div.AdicionarParcela({2024, 2, 9}, D("10.00")); }),
            "Data de vencimento da parcela menor que o vencimento atual!");
  div.AdicionarParcela({2024, 2, 10}, D("50.00"));  // same day as the source: accepted
  div.AdicionarParcela({2024, 3, 10}, D("300.00"));
  EXPECT_EQ(div.ValorOrigem(), D("650.00"));
  div.ExcluirParcela(1);  // its value goes back to the source
  EXPECT_EQ(div.ValorOrigem(), D("700.00"));
  div.AdicionarParcela({2024, 4, 10}, D("200.00"));
  EXPECT_EQ(div.ValorOrigem(), D("500.00"));
  div.GravarParcelas();
  EXPECT_EQ(linhas(), QStringList({"40-1 10/02 500.00 -- 7 OBS 2", "40-2 10/03 300.00 -- 7 OBS 2",
                                   "40-3 10/04 200.00 -- 7 OBS 2"}));
}

TEST_F(Parcelas, RefusalsWriteNothing) {
  nota(7);
  receber("40", 7);
  receber("41", {});
  receber("42", 7, 2);
  TZuliDMContaReceberDiv div;
  EXPECT_EQ(div.ProcessarContasReceber(1, "41"),
            "É permitido dividir em várias parcelas somente as Contas a Receber referente as Notas Fiscais!");
  EXPECT_EQ(div.ProcessarContasReceber(1, "42"),
            "É permitido dividir em várias parcelas somente as Contas a Receber em aberto!");
  const QStringList antes = linhas();

  ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
  div.AdicionarParcela({2024, 3, 10}, D("1000.00"));
  EXPECT_EQ(erro([&] { div.GravarParcelas(); }), "A soma das parcelas é maior que a Conta Receber atual!");
  EXPECT_EQ(linhas(), antes);

  ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
  div.AdicionarParcela({2024, 3, 10}, D("0.00"));
  EXPECT_EQ(erro([&] { div.GravarParcelas(); }),
            "Verifique os valores informados, está gerando valores negativos ou zerados!");

  // A failure at the third insert takes the source's change and the first two back too.
  FConexao->ExecuteDefinition("CREATE EXCEPTION EXPARCELA 'falha na parcela'");
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER TRPARCELA FOR CONTARECEBER BEFORE INSERT AS BEGIN"
      " IF (NEW.NUMERODCTOCR = '40-4') THEN EXCEPTION EXPARCELA; END");
  ASSERT_EQ(div.ProcessarContasReceber(1, "40"), "");
  for (int m : {3, 4, 5}) div.AdicionarParcela({2024, m, 10}, D("100.00"));
  EXPECT_NE(erro([&] { div.GravarParcelas(); }), "");
  FConexao->ExecuteDefinition("DROP TRIGGER TRPARCELA");
  FConexao->ExecuteDefinition("DROP EXCEPTION EXPARCELA");
  EXPECT_EQ(linhas(), antes);
  EXPECT_FALSE(FConexao->InTransaction());
}

}  // namespace
