// Custom queries over finance data: the links the finance builder adds, the
// registers the configurator offers, and a query of receivables with their
// persons run on the demo office.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/registry.h>

#include "ZuliConsultaPersonalizada.h"
#include "test_database.h"

using namespace platform;

namespace {

const QString Receber = QStringLiteral("Conta Receber");

TEST(ConsultaPersonalizada, LinksFollowTheRegistersTheQueryUses) {
  struct Caso {
    std::vector<std::pair<const char*, const char*>> dms;  // class, type
    std::vector<std::pair<const char*, bool>> ligacoes;    // first class, second entry present
  };
  const Caso casos[] = {
      // receivables alone: to the office and to the person, neither in the query
      {{{"TZuliDMContaReceber", "Conta Receber"}}, {{"TZuliDMContaReceber", false}, {"TZuliDMContaReceber", false}}},
      {{{"TZuliDMContaReceber", "Conta Receber"}, {"TDabuDMPessoa", "Cadastro"}},
       {{"TZuliDMContaReceber", false}, {"TZuliDMContaReceber", true}}},
      {{{"TZuliDMServicoNotaItem", "Conta Receber"}}, {{"TZuliDMServicoNotaItem", false}}},
      {{{"TZuliDMServicoNotaItem", "Conta Receber"}, {"TZuliDMServicoEscrit", "Conta Receber"}},
       {{"TZuliDMServicoNotaItem", true}}},
      {{{"TZuliDMServicoNota", "Conta Receber"}, {"TDabuDMEMPRESA", "Cadastro"}}, {}},
  };
  for (const Caso& c : casos) {
    TnConsultaPersonalizada q;
    for (const auto& [classe, tipo] : c.dms) q.AddDM(classe, tipo, {"X"}, "T");
    TZuliConstrutorConsultaPersonalizada construtor(q);
    const TJoinList joins = construtor.MontarJoins();
    ASSERT_EQ(joins.size(), c.ligacoes.size()) << c.dms.front().first;
    for (size_t i = 0; i < joins.size(); ++i) {
      EXPECT_EQ(joins[i].primeiro->classe, c.ligacoes[i].first);
      EXPECT_EQ(joins[i].segundo != nullptr, c.ligacoes[i].second);
      EXPECT_EQ(joins[i].tipo, 99);
    }
  }
  // Receivables to persons by client and person code.
  TnConsultaPersonalizada q;
  q.AddDM("TZuliDMContaReceber", Receber, {"NUMERODCTOCR"}, "CONTARECEBER");
  q.AddDM("TDabuDMPessoa", "Cadastro", {"NOME"}, "PESSOAFINANCEIRO");
  const TJoinList joins = TZuliConstrutorConsultaPersonalizada(q).MontarJoins();
  EXPECT_EQ(joins[1].camposPrimeiro, QStringList{"CODIGOCLIENTE"});
  EXPECT_EQ(joins[1].camposSegundo, QStringList{"CODIGOPESSOAFIN"});
}

TEST(ConsultaPersonalizada, TheConfiguratorOffersTenRegistersInOrderWithTheFinanceModule) {
  const ClassInfo* info = FindClassInfo("TZuliDPConfiguradorConsultaPersonalizada");
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->menus.size(), 1u);
  EXPECT_EQ(info->menus[0].caption, "Gerador de Consultas");
  EXPECT_TRUE(info->menus[0].modules.contains(Modulo::Zuli));
  EXPECT_EQ(info->menus[0].modules.size(), 1);

  TZuliDPConfiguradorConsultaPersonalizada c;
  c.DataModuleCreate();
  EXPECT_EQ(c.TipoAction(), 13);
  QStringList classes;
  for (const auto& t : c.Tabelas()) classes << t.classe;
  EXPECT_EQ(classes,
            QStringList({"TnKuxDMKUXContaPagarCab", "TZuliDMContaReceber", "TZuliDMServicoNota",
                         "TZuliDMServicoNotaItem", "TZuliDMServicoVariavel", "TZuliDMServicoFixo",
                         "TZuliDMServicoContrato", "TZuliDMServicoEscrit", "TDabuDMEMPRESA", "TDabuDMPessoa"}));
  EXPECT_EQ(c.Tabelas()[1].campos, QStringList({"CODIGOPROTOCOLO", "SEQITEMPRO"}));
  EXPECT_EQ(c.Tabelas()[9].caption, "Pessoa");
  EXPECT_EQ(c.Tabelas()[9].tabela, "PESSOAFINANCEIRO");
  TnConsultaPersonalizada q;
  EXPECT_NE(dynamic_cast<TZuliConstrutorConsultaPersonalizada*>(c.CriarConstrutor(q).get()), nullptr);
}

TEST(ConsultaPersonalizada, ReceivablesWithTheirPersonsRunOnTheDemo) {
  TnDMConexao& con = test::AbrirBancoDemo();
  std::unique_ptr<TnDPConsultaPersonalizada> p = CriarConsultaDaAction(13);
  ASSERT_NE(dynamic_cast<TZuliDPConsultaPersonalizada*>(p.get()), nullptr);
  p->DataModuleCreate();
  const TnDMConsulta& receber = p->FConsulta.AddDM("TZuliDMContaReceber", Receber, {"NUMERODCTOCR", "VALORCR"});
  p->FConsulta.AddDM("TDabuDMPessoa", "Cadastro", {"NOME"});
  p->FConsulta.AddFiltro(receber, "CODIGOESCRIT", "=", 1);
  ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido) << p->TextoMensagens().toStdString();
  const auto esperado = con.PrimeiraLinha(
      "select count(*) from CONTARECEBER r join PESSOAFINANCEIRO p on p.CODIGOPESSOAFIN = r.CODIGOCLIENTE"
      " where r.CODIGOESCRIT = 1");
  ASSERT_GT(esperado->at(0).toInt(), 0);
  EXPECT_EQ(p->nClientDataSet.recordCount(), esperado->at(0).toInt());
  EXPECT_FALSE(p->nClientDataSet.field("NOME").asString().isEmpty());
  // A register no link reaches is refused by name.
  TnConsultaPersonalizada q;
  q.AddDM("TZuliDMContaReceber", Receber, {"NUMERODCTOCR"});
  q.AddDM("TZuliDMServicoFixo", Receber, {"CODIGOCLIENTE"});
  QVariantList binds;
  EXPECT_THROW(TZuliConstrutorConsultaPersonalizada(q).MontarSQL(binds), Error);
}

}  // namespace
