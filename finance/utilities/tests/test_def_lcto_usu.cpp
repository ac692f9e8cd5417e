// Users' posting limits written to the chosen offices.
#include "ZuliDPDefLctoUsu.h"

#include <platform/db.h>
#include <platform/process.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include "test_database.h"

using namespace platform;

namespace {

class DefLctoUsu : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    test::AbrirBancoTeste(true);
    TnDMConexao& con = nDMConexao();
    // A database error on office 15.
    con.ExecuteDirect("create exception EX_ESCRITORIO_BLOQUEADO 'Escritório bloqueado para alteração'");
    con.ExecuteDirect(
        "create trigger TR_ESCRITORIO_BLOQUEADO for ESCRITORIO before update as "
        "begin if (new.CODIGOESCRIT = 15) then exception EX_ESCRITORIO_BLOQUEADO; end");
  }

  void SetUp() override {
    BancoTeste::SetUp();
    FConexao->ExecuteDirect("delete from ESCRITORIO");
    for (int c = 11; c <= 15; ++c)
      FConexao->ExecuteDirect("insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT) values (?, 'E')", {c});
  }

  struct Resultado {
    RunResult run;
    QStringList linhas;  // "kind:text"
  };
  static Resultado rodar(const QString& escritorios, const QString& de, const QString& ate) {
    DMPtr<TZuliDPDefLctoUsu> dp = CriarDMNovoAs<TZuliDPDefLctoUsu>("TZuliDPDefLctoUsu");
    dp->Param("pCodigoEscrit").SetAsString(escritorios);
    dp->Param("pDataInicial").SetAsString(de);
    dp->Param("pDataFinal").SetAsString(ate);
    Resultado r{ProcessRunner().run(*dp), {}};
    for (const MessageNode* n : dp->GetMsgLista().nodes()) r.linhas << QString("%1:%2").arg(n->kind).arg(n->text);
    EXPECT_TRUE(dp->GetMsgExibir());
    return r;
  }

  // Offices that hold a limit, "11=01/01/2024-31/01/2024".
  QStringList comLimite() const {
    QStringList out;
    QSqlQuery q = FConexao->ExecuteQuery(
        "select CODIGOESCRIT, DATAINICIALFATUSU, DATAFINALFATUSU from ESCRITORIO "
        "where DATAINICIALFATUSU is not null or DATAFINALFATUSU is not null order by 1");
    while (q.next())
      out << QString("%1=%2-%3")
                 .arg(q.value(0).toInt())
                 .arg(q.value(1).toDate().toString("dd/MM/yyyy"), q.value(2).toDate().toString("dd/MM/yyyy"));
    return out;
  }
};

TEST_F(DefLctoUsu, SelectionsUpdateExactlyTheirOfficesAndReportTheCount) {
  const struct {
    const char* selecao;
    const char* de;
    const char* ate;
    QStringList linhas;
    QStringList escritorios;
  } casos[] = {
      {"11;13",
       "01/01/2024",
       "31/01/2024",
       {"5:Concluído com sucesso!", "4:Escritórios atualizados: 2."},
       {"11=01/01/2024-31/01/2024", "13=01/01/2024-31/01/2024"}},
      {"11-13",
       "01/02/2024",
       "29/02/2024",
       {"5:Concluído com sucesso!", "4:Escritórios atualizados: 3."},
       {"11=01/02/2024-29/02/2024", "12=01/02/2024-29/02/2024", "13=01/02/2024-29/02/2024"}},
      {"14", "10/03/2024", "10/03/2024", {"0:Datas inválidas"}, {}},  // the end on the start
      {"98-99", "01/01/2024", "31/01/2024", {"1:Nenhum escritório da seleção foi encontrado: nada foi alterado."}, {}},
      {"11;13", "31/01/2024", "01/01/2024", {"0:Datas inválidas"}, {}},
      {"14;15", "01/01/2024", "31/01/2024", {}, {}},  // the error line is checked below
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.selecao) + " " + c.de + " a " + c.ate);
    SetUp();
    const Resultado r = rodar(c.selecao, c.de, c.ate);
    EXPECT_EQ(r.run.status, RunResult::Status::Concluido) << r.run.mensagem.toStdString();
    if (QString(c.selecao) == "14;15") {
      ASSERT_EQ(r.linhas.size(), 1) << r.linhas.join(" | ").toStdString();
      EXPECT_TRUE(r.linhas.first().startsWith("0:")) << r.linhas.first().toStdString();
      EXPECT_TRUE(r.linhas.first().contains("Escritório bloqueado para alteração")) << r.linhas.first().toStdString();
    } else {
      EXPECT_EQ(r.linhas, c.linhas);
    }
    EXPECT_EQ(comLimite(), c.escritorios);
  }
}

}  // namespace
