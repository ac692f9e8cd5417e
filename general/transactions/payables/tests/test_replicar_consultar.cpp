// The payables query over a plan of three instalments, and the replication
// of a monthly bill: dates on the source's day, full open instalments, the
// bounds of the range and a failure that writes nothing.
#include "../../../../platform/finance/tests/fixture_modelo.h"
#include "KuxDPConsultaContaPagar.h"
#include "KuxDPReplicarContaPagar.h"

#include <platform/process.h>
#include <platform/registry.h>

using namespace platform;

namespace {

// conta writes bills straight into the tables, while consulta and replicar run the real modules
// through ProcessRunner with text and date parameters, as a user's run would. The assertions then
// read either the module's dataset or the tables.
class ReplicarConsultar : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    // Person 900 is the supplier whose name the query must show. The statement matches on the
    // code, so a row already there is updated and causes no duplicate key.
    for (const auto& [codigo, nome] : {std::pair{1, "Escritório Um"}, std::pair{900, "Imobiliária Teste"}})
      FConexao->ExecuteDirect(
          "update or insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL) values"
          " (?, ?, 2, '11.222.333/0001-81') matching (CODIGOPESSOAFIN)",
          {codigo, QString::fromUtf8(nome)});
  }
  // A header with its instalments as the plan writes them.
  void conta(int cab, const QDate& emissao, const QList<std::pair<QDate, const char*>>& parcelas) {
    // The header goes in with value 0, which the update at the end replaces by the sum of its
    // instalments. The list must hold at least one instalment, since the first one gives the
    // header its due date.
    FConexao->ExecuteDirect(
        "insert into KUXCONTAPAGARCAB (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, DATALANCAMENTOPAGCAB,"
        " CODIGOCONTA, VALORPAGCAB, PARCELASCAB, DATAVENCTOPAGCAB, TIPOVENCTOCAB, SITUACAOPAG, DESCRTIPODOCCAB,"
        " ORIGEMPAG) values (1, ?, 900, ?, 13, 0, ?, ?, 0, 1, 'Aluguel', 1)",
        {cab, emissao, parcelas.size(), parcelas.first().first});
    int i = 0;
    for (const auto& [vencimento, valor] : parcelas) {
      ++i;
      // CODIGOPAGAR is numbered over the whole table and not per header, so instalments of
      // different bills get different codes. Value, balance and nominal value start equal: an open
      // bill with nothing paid and no interest.
      FConexao->ExecuteDirect(
          "insert into KUXCONTAPAGAR (CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, PARCELAPAG, DATALANCAMENTOPAG,"
          " DATAVENCIMENTOPAG, VALORPAG, SALDOPAG, NOMINALPAG, SITUACAOPAG, CODIGOCONTA, CODIGOPESSOAFIN, JUROPAG)"
          " values (1, ?, (select coalesce(max(CODIGOPAGAR), 0) + 1 from KUXCONTAPAGAR), ?, ?, ?, ?, ?, ?, 1, 13,"
          " 900, 0)",
          {cab, i, emissao, vencimento, Decimal::fromString(valor).toVariant(), Decimal::fromString(valor).toVariant(),
           Decimal::fromString(valor).toVariant()});
    }
    FConexao->ExecuteDirect(
        "update KUXCONTAPAGARCAB set VALORPAGCAB = (select sum(VALORPAG) from KUXCONTAPAGAR where CODIGOPAGARCAB = ?)"
        " where CODIGOPAGARCAB = ?",
        {cab, cab});
  }
  // demonstrar "2" lists each instalment that falls due in the range and "1" lists the first
  // instalment only. Each result row reads header, instalment over total, due date and supplier,
  // such as "1 2/3 28/02 Imobiliária Teste".
  QStringList consulta(const QDate& ini, const QDate& fim, const char* demonstrar) {
    auto dp = CriarDMNovoAs<TnKuxDPConsultaContaPagar>(QStringLiteral("TnKuxDPConsultaContaPagar"));
    dp->Param("pDataInicial").SetAsDate(ini);
    dp->Param("pDataFinal").SetAsDate(fim);
    dp->Param("pCodigoEscrit").SetAsString("1");
    dp->Param("pDemonstrar").SetAsString(demonstrar);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one.
    EXPECT_EQ(ProcessRunner().run(*dp).status, RunResult::Status::Concluido);
    QStringList s;
    Dataset& ds = dp->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      s << QStringLiteral("%1 %2 %3 %4")
               .arg(ds["CodigoPagarCab"].asString(), ds["DescrParc"].asString(),
                    ds["DataVctoParc"].asDate().toString("dd/MM"), ds["NomeFornec"].asString());
    return s;
  }
  // The source's dates and instalment code are read back from the tables, so the parameters agree
  // with what conta stored and a test passes only the header and the two periods.
  RunResult replicar(int cab, const char* inicial, const char* final_) {
    auto dp = CriarDMNovoAs<TnKuxDPReplicarContaPagar>(QStringLiteral("TnKuxDPReplicarContaPagar"));
    const QStringList fonte = linhas(
        "select C.DATALANCAMENTOPAGCAB, C.DATAVENCTOPAGCAB, P.CODIGOPAGAR from KUXCONTAPAGARCAB C join KUXCONTAPAGAR"
        " P on P.CODIGOPAGARCAB = C.CODIGOPAGARCAB where C.CODIGOPAGARCAB = ?",
        {cab});
    // value() yields an empty string where no row or column exists, so an unknown header gives
    // empty parameters and not an index out of range.
    const QStringList f = fonte.value(0).split('|');
    dp->Param("pCodigoEscrit").SetAsString("1");
    dp->Param("pCodigoPagarCab").SetAsInteger(cab);
    dp->Param("pCODIGOPAGAR").SetAsString(f.value(2));
    dp->Param("pDataEmissaoContaPagar").SetAsDate(QDate::fromString(f.value(0), Qt::ISODate));
    dp->Param("pDataVencimentoContaPagar").SetAsDate(QDate::fromString(f.value(1), Qt::ISODate));
    dp->Param("pPeriodoInicial").SetAsString(inicial);
    dp->Param("pPeriodoFinal").SetAsString(final_);
    RunResult r = ProcessRunner().run(*dp);
    // The module dies when this function returns, so its messages are copied to the fixture for
    // the assertions that follow.
    FMensagens = dp->TextoMensagens();
    return r;
  }
  QString FMensagens;
};

TEST_F(ReplicarConsultar, ConsultaListaTodasOuAPrimeiraParcela) {
  conta(1, QDate(2027, 1, 5),
        {{QDate(2027, 1, 31), "33.33"}, {QDate(2027, 2, 28), "33.33"}, {QDate(2027, 3, 31), "33.34"}});
  const QDate ini(2027, 1, 1), fim(2027, 3, 31);
  EXPECT_EQ(consulta(ini, fim, "2"), (QStringList{"1 1/3 31/01 Imobiliária Teste", "1 2/3 28/02 Imobiliária Teste",
                                                  "1 3/3 31/03 Imobiliária Teste"}));
  EXPECT_EQ(consulta(ini, fim, "1"), QStringList{"1 1/3 31/01 Imobiliária Teste"});
  // The first instalment fell due on 31/01, before this range. The query does not put the second
  // one in its place: the result is empty.
  EXPECT_TRUE(consulta(QDate(2027, 2, 1), fim, "1").isEmpty());
  // A header whose account the chart lacks is not listed.
  conta(2, QDate(2027, 1, 5), {{QDate(2027, 1, 20), "10.00"}});
  FConexao->ExecuteDirect("update KUXCONTAPAGARCAB set CODIGOCONTA = 99 where CODIGOPAGARCAB = 2");
  // Bill 2 falls due on 20/01, inside the range, so its account alone keeps it out; with a known
  // account the count would be 2.
  EXPECT_EQ(consulta(ini, fim, "1").size(), 1);
}

TEST_F(ReplicarConsultar, ReplicaMesAMesNoDiaDaOrigem) {
  conta(1, QDate(2027, 1, 31), {{QDate(2027, 2, 28), "500.00"}});
  // Partly paid, with interest: the copies are new open bills at full value.
  FConexao->ExecuteDirect(
      "update KUXCONTAPAGAR set SALDOPAG = 200, SITUACAOPAG = 2, JUROPAG = 3 where"
      " CODIGOPAGARCAB = 1");
  // Both ends of the range are included: 04/2027 to 06/2027 makes three copies.
  ASSERT_EQ(replicar(1, "04/2027", "06/2027").status, RunResult::Status::Concluido) << FMensagens.toStdString();
  EXPECT_TRUE(FMensagens.contains("3 conta(s) a pagar criada(s) com sucesso")) << FMensagens.toStdString();
  // The period sets the month of issue. Day 31 is cut to the month's length (30/04, 31/05, 30/06),
  // and the due date keeps the source's distance of one month and its day 28, even where the month
  // is longer.
  EXPECT_EQ(linhas("select CODIGOPAGARCAB, DATALANCAMENTOPAGCAB, DATAVENCTOPAGCAB, PARCELASCAB, VALORPAGCAB,"
                   " SITUACAOPAG from KUXCONTAPAGARCAB where CODIGOPAGARCAB > 1 order by 1"),
            (QStringList{"2|2027-04-30|2027-05-28|1|500.00|1", "3|2027-05-31|2027-06-28|1|500.00|1",
                         "4|2027-06-30|2027-07-28|1|500.00|1"}));
  EXPECT_EQ(linhas("select CODIGOPAGARCAB, PARCELAPAG, DATALANCAMENTOPAG, VALORPAG, SALDOPAG, NOMINALPAG, JUROPAG,"
                   " SITUACAOPAG from KUXCONTAPAGAR where CODIGOPAGARCAB > 1 order by 1"),
            (QStringList{"2|1|2027-04-30|500.00|500.00|500.00|0.00|1", "3|1|2027-05-31|500.00|500.00|500.00|0.00|1",
                         "4|1|2027-06-30|500.00|500.00|500.00|0.00|1"}));
}

TEST_F(ReplicarConsultar, ReplicacaoRecusaOuNaoGravaNada) {
  conta(1, QDate(2027, 1, 15), {{QDate(2027, 1, 28), "80.00"}});
  // The codes are noted before the refusals, so that both the refused runs and the failed one can
  // be compared with the same untouched state.
  const QStringList antes = linhas("select CODIGOPAGARCAB from KUXCONTAPAGARCAB");
  struct Caso {
    const char* inicial;
    const char* final_;
    QString mensagem;
  };
  // Each case breaks one rule: 02/2027 to 02/2028 is thirteen months; 01/2027 is the month in
  // which the bill was issued; the third range runs backwards; and there is no month 13.
  const Caso casos[] = {
      {"02/2027", "02/2028", "O número máximo de períodos para replicação é 12"},
      {"01/2027", "03/2027", "O período inicial deve ser posterior à data de emissão da conta replicada (15/01/2027)"},
      {"05/2027", "03/2027", "O período inicial não pode ser posterior ao período final."},
      {"13/2027", "03/2028", "Período \"Inicial\" inválido: informe mês e ano (MM/aaaa)."},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.inicial);
    const RunResult r = replicar(1, c.inicial, c.final_);
    EXPECT_EQ(r.status, RunResult::Status::Recusado);
    EXPECT_EQ(r.mensagem, c.mensagem);
  }
  EXPECT_EQ(linhas("select CODIGOPAGARCAB from KUXCONTAPAGARCAB"), antes);
  // A failure at the third copy: none is written, and the user is told.
  FConexao->ExecuteDefinition("CREATE EXCEPTION KUX_TESTE_COPIA 'copia recusada'");
  // The bill was issued on 15/01, so the copies are dated 15/02, 15/03 and 15/04. The trigger lets
  // two through and stops the third, which shows that work already done is undone too.
  FConexao->ExecuteDefinition(
      "CREATE TRIGGER KUX_TESTE_COPIA FOR KUXCONTAPAGARCAB BEFORE INSERT AS BEGIN"
      " IF (NEW.DATALANCAMENTOPAGCAB = '2027-04-15') THEN EXCEPTION KUX_TESTE_COPIA; END");
  replicar(1, "02/2027", "01/2028");
  EXPECT_TRUE(FMensagens.contains("Nenhuma conta a pagar foi criada")) << FMensagens.toStdString();
  EXPECT_EQ(linhas("select CODIGOPAGARCAB from KUXCONTAPAGARCAB"), antes);
  // The one instalment is the source's own; a copy's instalment left without its header would show
  // up here.
  EXPECT_EQ(linhas("select count(*) from KUXCONTAPAGAR").value(0), "1");
  // The trigger goes first because Firebird does not drop an exception that a trigger still uses.
  // It must also be gone before the next run, which writes a bill dated 15/04/2027.
  FConexao->ExecuteDefinition("DROP TRIGGER KUX_TESTE_COPIA");
  FConexao->ExecuteDefinition("DROP EXCEPTION KUX_TESTE_COPIA");
  // Twelve months are accepted.
  ASSERT_EQ(replicar(1, "02/2027", "01/2028").status, RunResult::Status::Concluido);
  // Twelve copies, from 02/2027 to 01/2028, and the source make 13 headers.
  EXPECT_EQ(linhas("select count(*) from KUXCONTAPAGARCAB").value(0), "13");
}

}  // namespace
