// The bulk municipal tax code: which invoices a run selects, its summary,
// its refusals and that a failing update leaves every invoice as it was.
#include "ZuliDPGerarCodigoTributMunicRps.h"

#include <platform/db.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

class CodigoTributMunic : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    con.ExecuteDirect("delete from ESCRITORIO");
    for (const QVariantList& e : {QVariantList{1, " 0107 "}, QVariantList{2, "9999"}})
      con.ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOTRIBMUNICSERVICO) values (?, 'E', ?)",
                        e);
    // Series A 1-5 in January (5 without a complement), A 6 in February, B 3 in January, office 2's A 3.
    const struct {
      int escrit;
      const char* serie;
      int numero;
      QDate emissao;
      bool complemento;
    } notas[] = {
        {1, "A", 1, {2025, 1, 2}, true},  {1, "A", 2, {2025, 1, 5}, true},   {1, "A", 3, {2025, 1, 10}, true},
        {1, "A", 4, {2025, 1, 31}, true}, {1, "A", 5, {2025, 1, 31}, false}, {1, "A", 6, {2025, 2, 1}, true},
        {1, "B", 3, {2025, 1, 10}, true}, {2, "A", 3, {2025, 1, 10}, true},
    };
    for (const auto& n : notas) {
      con.ExecuteDirect(
          "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS,"
          " VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS,"
          " BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS,"
          " VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS,"
          " ALIQISS, ALIQINSS, ALIQISSRETIDO) values (?, ?, ?, 1, ?, ?, 100, 100, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0,"
          " 0, 0, 0, 0, 0, 0, 1, current_timestamp, 1, 0, 0, 0, 0, 0, 0, 0)",
          {n.escrit, n.serie, n.numero, n.emissao, n.emissao});
      if (n.complemento)
        con.ExecuteDirect(
            "insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOTRIBMUNICSERVICO) values (?, ?, "
            "?, 'ANTIGO')",
            {n.escrit, n.serie, n.numero});
    }
  }

  void SetUp() override {
    BancoTeste::SetUp();
    FConexao->ExecuteDirect("update SERVICONOTACOMPLEM set CODIGOTRIBMUNICSERVICO = 'ANTIGO'");
    nDMDBXDataModel().set("gCodigoEscrit", "1");
  }

  static DMPtr<TZuliDPGerarCodigoTributMunicRps> criar() {
    return CriarDMNovoAs<TZuliDPGerarCodigoTributMunicRps>("TZuliDPGerarCodigoTributMunicRps");
  }

  // A run over office 1, series A in January.
  static RunResult rodar(const QString& ini, const QString& fim, const QString& operacao, const QString& codigo,
                         QString* mensagens = nullptr, const QString& dataFim = "31/01/2025") {
    auto dp = criar();
    dp->Param("pCodigoEscrit").SetAsString("1");
    dp->Param("pDataIni").SetAsString("01/01/2025");
    dp->Param("pDataFim").SetAsString(dataFim);
    dp->Param("pSerieNS").SetAsString("A");
    dp->Param("pNumeroNSIni").SetAsString(ini);
    dp->Param("pNumeroNSFim").SetAsString(fim);
    dp->Param("pOperacao").SetAsString(operacao);
    dp->Param("pCodigoTribMunic").SetAsString(codigo);
    const RunResult r = ProcessRunner().run(*dp);
    if (mensagens) *mensagens = dp->GetMsgLista().toText();
    return r;
  }

  // "escrit/serie/numero=code" of every complement, in key order.
  QStringList codigos() const {
    QStringList l;
    QSqlQuery q = FConexao->ExecuteQuery(
        "select CODIGOESCRIT, SERIENS, NUMERONS, coalesce(CODIGOTRIBMUNICSERVICO, '') from SERVICONOTACOMPLEM order by "
        "1, 2, 3");
    while (q.next())
      l << QStringLiteral("%1/%2/%3=%4")
               .arg(q.value(0).toInt())
               .arg(q.value(1).toString().trimmed())
               .arg(q.value(2).toInt())
               .arg(q.value(3).toString());
    return l;
  }
};

TEST_F(CodigoTributMunic, InsertThenClearTouchOnlyTheSelectedInvoices) {
  QString msgs;
  RunResult r = rodar("2", "4", "1", "1234", &msgs);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_TRUE(msgs.contains("3 notas atualizadas!")) << msgs.toStdString();
  EXPECT_EQ(codigos(), QStringList({"1/A/1=ANTIGO", "1/A/2=1234", "1/A/3=1234", "1/A/4=1234", "1/A/6=ANTIGO",
                                    "1/B/3=ANTIGO", "2/A/3=ANTIGO"}));

  r = rodar("2", "4", "0", "ignorado", &msgs);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  EXPECT_TRUE(msgs.contains("3 notas atualizadas!")) << msgs.toStdString();
  EXPECT_EQ(codigos(), QStringList({"1/A/1=ANTIGO", "1/A/2=", "1/A/3=", "1/A/4=", "1/A/6=ANTIGO", "1/B/3=ANTIGO",
                                    "2/A/3=ANTIGO"}));
}

TEST_F(CodigoTributMunic, NumberBoundsNarrowTheSelectionAndTheSummaryCountsIt) {
  const struct {
    const char* ini;
    const char* fim;
    const char* resumo;
  } casos[] = {
      {"", "", "4 notas atualizadas!"},  // the one without a complement and February's left out
      {"3", "", "2 notas atualizadas!"}, {"", "2", "2 notas atualizadas!"},
      {"3", "3", "1 nota atualizada!"},  {"7", "9", "Nenhuma nota atualizada"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.ini) + ".." + c.fim);
    QString msgs;
    const RunResult r = rodar(c.ini, c.fim, "1", "X", &msgs);
    ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    EXPECT_TRUE(msgs.contains(c.resumo)) << msgs.toStdString();
  }
}

TEST_F(CodigoTributMunic, RefusalsWriteNothing) {
  const struct {
    const char* ini;
    const char* fim;
    const char* operacao;
    const char* codigo;
    const char* dataFim;
    const char* item;
    const char* mensagem;
  } casos[] = {
      {"", "", "1", "X", "31/12/2024", "pDataFim", "A data final não pode anteceder a data inicial, verifique!"},
      {"4", "2", "1", "X", "31/01/2025", "pNumeroNSFim",
       "Número final da nota não pode ser menor que o incial, verifique!"},
      {"", "", "1", "", "31/01/2025", "pCodigoTribMunic",
       "Informe o Código Tributação Município/Código Municipal do Serviço."},
  };
  const QStringList antes = codigos();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.item);
    const RunResult r = rodar(c.ini, c.fim, c.operacao, c.codigo, nullptr, c.dataFim);
    EXPECT_EQ(r.status, RunResult::Status::Recusado);
    EXPECT_EQ(r.item, c.item);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
  }
  EXPECT_EQ(codigos(), antes);
}

TEST_F(CodigoTributMunic, AFailingUpdateChangesNoInvoice) {
  FConexao->ExecuteDefinition("create exception EFALHATESTE 'falha injetada'");
  FConexao->ExecuteDefinition(
      "create trigger TFALHATESTE for SERVICONOTACOMPLEM before update as begin if (new.NUMERONS = 3 and "
      "new.CODIGOESCRIT = 1 and new.SERIENS = 'A') then exception EFALHATESTE; end");
  const QStringList antes = codigos();
  QString msgs;
  const RunResult r = rodar("2", "4", "1", "1234", &msgs);
  FConexao->ExecuteDefinition("drop trigger TFALHATESTE");
  FConexao->ExecuteDefinition("drop exception EFALHATESTE");
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_FALSE(msgs.contains("atualizada")) << msgs.toStdString();
  EXPECT_EQ(codigos(), antes);
}

TEST_F(CodigoTributMunic, OperationProposesTheOfficeCodeOrClearsIt) {
  auto dp = criar();
  EXPECT_EQ(dp->Param("pCodigoEscrit").GetAsString(), "1");
  EXPECT_EQ(dp->Param("pCodigoTribMunic").maxLength(), 20);
  EXPECT_FALSE(dp->Param("pCodigoTribMunic").enabled());

  dp->Param("pOperacao").SetTextoControle("1");
  EXPECT_EQ(dp->Param("pCodigoTribMunic").GetAsString(), "0107");
  EXPECT_TRUE(dp->Param("pCodigoTribMunic").enabled());
  EXPECT_TRUE(dp->Param("pCodigoTribMunic").required());

  // A new office alone keeps the proposal; the operation refreshes it.
  dp->Param("pCodigoEscrit").SetTextoControle("2");
  EXPECT_EQ(dp->Param("pCodigoTribMunic").GetAsString(), "0107");
  dp->Param("pOperacao").SetTextoControle("0");
  EXPECT_EQ(dp->Param("pCodigoTribMunic").GetAsString(), "");
  EXPECT_FALSE(dp->Param("pCodigoTribMunic").required());
  dp->Param("pOperacao").SetTextoControle("1");
  EXPECT_EQ(dp->Param("pCodigoTribMunic").GetAsString(), "9999");

  nDMDBXDataModel().set("gCodigoEscrit", "0");
  EXPECT_TRUE(criar()->Param("pCodigoEscrit").isEmpty());
}

}  // namespace
