// Custom queries over finance data: the links the finance builder adds, the
// registers the configurator offers, and a query of receivables with their
// persons run on the demo office.
#include <gtest/gtest.h>
#include <platform/arquivo_seguro.h>
#include <platform/db.h>
#include <platform/menu.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ZuliConsultaPersonalizada.h"
#include "ZuliConsultaSalva.h"
#include "envguard.h"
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
  // Persons and offices chosen before the receivables that link them.
  TnConsultaPersonalizada ordem;
  ordem.AddDM("TDabuDMPessoa", "Cadastro", {"NOME"});
  ordem.AddDM("TDabuDMEMPRESA", "Cadastro", {"NOMEESCRIT"}, "ESCRITORIO");
  ordem.AddDM("TZuliDMContaReceber", Receber, {"NUMERODCTOCR"});
  Dataset linhas;
  TZuliConstrutorConsultaPersonalizada(ordem).Executar(linhas);
  EXPECT_EQ(linhas.recordCount(), con.PrimeiraLinha("select count(*) from PESSOAFINANCEIRO p left join CONTARECEBER r"
                                                    " on r.CODIGOCLIENTE = p.CODIGOPESSOAFIN")
                                      ->at(0)
                                      .toInt());
  // A register no link reaches is refused by name.
  TnConsultaPersonalizada q;
  q.AddDM("TZuliDMContaReceber", Receber, {"NUMERODCTOCR"});
  q.AddDM("TZuliDMServicoFixo", Receber, {"CODIGOCLIENTE"});
  QVariantList binds;
  EXPECT_THROW(TZuliConstrutorConsultaPersonalizada(q).MontarSQL(binds), Error);
}

// The configurator keeps a query the runner runs again by its code; its rows
// go to the report folder as CSV.
TEST(ConsultaPersonalizada, ASavedQueryRunsByItsCodeIntoCsv) {
  TnDMConexao& con = test::AbrirBancoDemo();
  TZuliDPConfiguradorConsultaPersonalizada configurador;
  configurador.DataModuleCreate();
  TnConsultaPersonalizada q;
  const TnDMConsulta& receber = q.AddDM("TZuliDMContaReceber", Receber, {"NUMERODCTOCR", "VALORCR"});
  q.AddDM("TDabuDMPessoa", "Cadastro", {"NOME"}, "PESSOAFINANCEIRO");
  q.AddFiltro(receber, "VALORCR", ">", "0,01");
  configurador.SalvarConsulta(7, "Recebíveis; com \"nome\"", q);
  EXPECT_EQ(zuli::consultas::DescricaoConsulta(7), "Recebíveis; com \"nome\"");
  // Saving again under the code replaces it.
  configurador.SalvarConsulta(7, "Recebíveis com nome", q);
  EXPECT_EQ(con.PrimeiraLinha("select count(*) from CONSULTAPERSONALIZADA where CODIGOCONSULTA = 7")->at(0).toInt(), 1);

  // A register no link reaches is refused before anything is written.
  TnConsultaPersonalizada solta;
  solta.AddDM("TZuliDMContaReceber", Receber, {"NUMERODCTOCR"});
  solta.AddDM("TZuliDMServicoFixo", Receber, {"CODIGOCLIENTE"});
  EXPECT_THROW(configurador.SalvarConsulta(8, "Solta", solta), Error);
  EXPECT_TRUE(zuli::consultas::DescricaoConsulta(8).isEmpty());

  QTemporaryDir pasta;
  test::EnvGuard env("ZULI_REPORT_DIR", pasta.path().toUtf8());
  std::unique_ptr<TnDPConsultaPersonalizada> p = CriarConsultaDaAction(13);
  p->DataModuleCreate();
  p->Param("pCodigoConsulta").SetAsString("7");
  const RunResult r = ProcessRunner().run(*p);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  const int esperado = con.PrimeiraLinha("select count(*) from CONTARECEBER where VALORCR > 0.01")->at(0).toInt();
  ASSERT_GT(esperado, 0);
  EXPECT_EQ(p->nClientDataSet.recordCount(), esperado);
  const QString caminho = dynamic_cast<TnDMPowerParamGrid&>(*p).ImprimirResultado();
  EXPECT_EQ(QFileInfo(caminho).absolutePath(), QDir(pasta.path()).absolutePath());
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList linhas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(linhas.size(), esperado + 1);
  EXPECT_EQ(linhas[0], "NUMERODCTOCR;VALORCR;NOME");
  EXPECT_TRUE(linhas[1].contains(',')) << linhas[1].toStdString();  // decimals with a comma
  ASSERT_TRUE(QFile::remove(caminho));

  // A disk that fails at the first write, the last or the close: the error
  // names the file and nothing of it, whole or aside, is left in the folder.
  ArquivoSeguro::DesviarParaTeste(0);
  dynamic_cast<TnDMPowerParamGrid&>(*p).ImprimirResultado();
  const int escritas = ArquivoSeguro::EscritasDesdeODesvio();
  ArquivoSeguro::RestaurarDesvio();
  ASSERT_GE(escritas, 1);
  for (const QString& n : QDir(pasta.path()).entryList(QDir::Files)) QFile::remove(pasta.filePath(n));
  for (const int falha : {1, escritas, int(ArquivoSeguro::FalharNoFechamento)}) {
    SCOPED_TRACE(falha);
    ArquivoSeguro::DesviarParaTeste(falha);
    try {
      dynamic_cast<TnDMPowerParamGrid&>(*p).ImprimirResultado();
      ADD_FAILURE() << "sem erro";
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(QDir::toNativeSeparators(pasta.filePath("ConsultaPersonalizada7-"))))
          << e.mensagem().toStdString();
      EXPECT_TRUE(e.mensagem().contains("Não há espaço livre no dispositivo")) << e.mensagem().toStdString();
    }
    ArquivoSeguro::RestaurarDesvio();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  }

  bool listada = false;
  for (const ClassListing& c : ListarAdicionais())
    listada |= c.name == "TZuliDPConsultaPersonalizada pCodigoConsulta=7" && c.menuPath.endsWith("Recebíveis com nome");
  EXPECT_TRUE(listada);
}

// A code not saved, or a definition that no longer reads, fails naming the query.
TEST(ConsultaPersonalizada, AnUnknownCodeOrABrokenDefinitionFailsNamingIt) {
  TnDMConexao& con = test::AbrirBancoDemo();
  struct Caso {
    int codigo;
    const char* definicao;  // null: not saved
    const char* motivo;
  };
  const Caso casos[] = {
      {90, nullptr, "não cadastrada"},
      {91, "{\"cadastros\": [", "JSON"},
      {92, "{\"cadastros\": []}", "não tem cadastros"},
      {93, "{\"cadastros\": [{\"classe\": \"TZuliDMNaoExiste\", \"tipo\": \"X\", \"campos\": [\"A\"]}]}",
       "TZuliDMNaoExiste"},
      {94,
       "{\"cadastros\": [{\"classe\": \"TZuliDMContaReceber\", \"tipo\": \"X\", \"tabela\": \"CONTARECEBER\","
       " \"campos\": [\"COLUNASUMIDA\"]}]}",
       "COLUNASUMIDA"},
      {95,
       "{\"cadastros\": [{\"classe\": \"TZuliDMContaReceber\", \"tipo\": \"X\", \"tabela\": \"CONTARECEBER\","
       " \"campos\": [\"VALORCR; drop\"]}]}",
       "VALORCR; drop"},
      {96,
       "{\"cadastros\": [{\"classe\": \"TZuliDMContaReceber\", \"tipo\": \"X\", \"tabela\": \"CONTARECEBER\","
       " \"campos\": [\"VALORCR\"]}], \"filtros\": [{\"cadastro\": 3, \"campo\": \"VALORCR\", \"operador\": \"=\","
       " \"valor\": \"1\"}]}",
       "filtro 1"},
  };
  for (const Caso& c : casos) {
    if (c.definicao)
      con.ExecuteDirect("insert into CONSULTAPERSONALIZADA values (?, 'Quebrada', 13, ?)",
                        {c.codigo, QString::fromUtf8(c.definicao)});
    std::unique_ptr<TnDPConsultaPersonalizada> p = CriarConsultaDaAction(13);
    p->DataModuleCreate();
    p->Param("pCodigoConsulta").SetAsString(QString::number(c.codigo));
    const RunResult r = ProcessRunner().run(*p);
    EXPECT_EQ(r.status, RunResult::Status::Falhou) << c.codigo;
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Consulta personalizada %1").arg(c.codigo)))
        << r.mensagem.toStdString();
    EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(c.motivo))) << r.mensagem.toStdString();
  }
}

}  // namespace
