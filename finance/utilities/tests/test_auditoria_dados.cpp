// The finance data audit over tables of only the columns its checks read:
// each check on a fixture with its fault and on the twin without it, the
// groups' order and headings, the refusals, a missing table, and what
// opening a finding asks for.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/error.h>

#include "ZuliDPAuditoriaDados.h"
#include "auditoria_tabelas.h"
#include "test_database.h"

using namespace platform;
using namespace zuli::auditoria;

namespace {

using zuli::test::Base;
using zuli::test::Tabelas;

struct Caso {
  int aud;
  std::vector<const char*> falha;
  std::vector<const char*> correcao;
  const char* mensagem;
  int grupo;
  const char* chave;
  const char* doc;
};

const char* const Nota12 = "insert into SERVICONOTA values (1, 'A', 12, 7, '2024-01-10', 2)";

const std::vector<Caso>& Casos() {
  static const std::vector<Caso> c{
      {0,
       {Nota12},
       {"insert into PESSOAENDERECO values (7, 1)"},
       "Cliente 7 (ACME), associado à nota fiscal \"A-12\", não possui endereço padrão",
       1,
       "7",
       "A-12"},
      {1,
       {"insert into CONTARECEBER values (1, '55', 8, null, null, '2024-01-05')"},
       {"update PESSOAFINANCEIRO set CODIGOPESSOA = 1"},
       "Pessoa 8 (PESSOA 8), associada à conta a receber \"55\", não está associado a um cliente/fornecedor",
       1,
       "8",
       "55"},
      {2,
       {"insert into KUXCONTAPAGARCAB values (1, 77, 8, 30, '2024-01-05')"},
       {"update PESSOAFINANCEIRO set CODIGOPESSOA = 1"},
       "Pessoa 8 (PESSOA 8), associada à conta a pagar \"77\", não está associado a um cliente/fornecedor",
       1,
       "8",
       "77"},
      {3,
       {"insert into SERVICONOTA values (1, 'B', 3, 8, '2024-01-10', 2)"},
       {"update PESSOAFINANCEIRO set CODIGOPESSOA = 1"},
       "Pessoa 8 (PESSOA 8), associada à nota fiscal \"B-3\", não está associado a um cliente/fornecedor",
       1,
       "8",
       "B-3"},
      {4,
       {"insert into SERVICOESCRIT values (5, 'CONSULTORIA', 30, '0101')", Nota12,
        "insert into SERVICONOTAITEM values (1, 'A', 12, 5, null)"},
       {"update SERVICONOTAITEM set CODIGOMUNICIPAL = '0101'"},
       "Serviço 5 (CONSULTORIA) não possuia código municipal na geração da nota fiscal \"A-12\". Por favor, verifique "
       "o campo \"Código Municipal\" deste serviço e gere a nota fiscal novamente",
       2,
       "5",
       "A-12"},
      {5,
       {"insert into SERVICOESCRIT values (5, 'CONSULTORIA', null, '0101')", Nota12,
        "insert into SERVICONOTAITEM values (1, 'A', 12, 5, '0101')"},
       {"update SERVICOESCRIT set CODIGOCAIXAPLANO = 30"},
       "Serviço 5 (CONSULTORIA), incluido na nota fiscal \"A-12\", não está vinculado a um plano de contas",
       2,
       "5",
       "A-12"},
      {6,
       {"insert into KUXCAIXA values (1, 100, '2024-01-10', 30, 100)",
        "insert into KUXACERTOCX values (1, 200, 100, 30, 1)",
        "insert into SERVICOESCRIT values (5, 'CONSULTORIA', 30, '0101')", "insert into SERVICOCONTRATO values (1, 8)",
        "insert into SERVICOCONTRATOCUSTO values (1, 8, 5, 30)",
        "insert into SERVICOCONTRATOCUSTO values (1, 8, 5, 30)"},
       {"update SERVICOCONTRATOCUSTO set PERCENTUALCC = 50"},
       "Contrato do cliente 8 (PESSOA 8) para o serviço 5 (CONSULTORIA) possui somatório do percentual de rateio "
       "diferente de 100%",
       3,
       "8",
       "5 (CONSULTORIA)"},
      {7,
       {"insert into KUXCAIXA values (1, 100, '2024-01-10', 30, 100)", "insert into KUXCONTACUSTO values (30, 60)"},
       {"update KUXCONTACUSTO set PERCENTUALCC = 100"},
       "Conta 30 (3.01.001) não possui rateio configurado ou o somatório do percentual difere de 100%",
       4,
       "30",
       ""},
      // an account without any split counts as 0
      {7,
       {"insert into KUXCAIXA values (1, 100, '2024-01-10', 30, 100)"},
       {"insert into KUXCONTACUSTO values (30, 100)"},
       "Conta 30 (3.01.001) não possui rateio configurado ou o somatório do percentual difere de 100%",
       4,
       "30",
       ""},
      {8,
       {"insert into KUXCONTARECEBER values (1, 40, 30, '2024-01-10')"},
       {"insert into TABELACTBFINCAIXAPLANO values (1, 30)"},
       "Plano de contas 30 (RECEITA) associado a conta a receber \"40\", porém sem ligação com tabela contábil",
       6,
       "30",
       "40"},
      // the entry with both accounts counts in both sums: only the credit of 100 balances
      {9,
       {"insert into CONTARECEBER values (1, '55', 8, null, null, '2024-01-05')",
        "insert into CONTARECEBERCTB values (1, '55', 900)", "insert into KUXLCTOCTB values (1, 900, 10, 0, 100)",
        "insert into CONTARECEBERCTB values (1, '55', 902)", "insert into KUXLCTOCTB values (1, 902, 10, 30, 50)"},
       {"insert into CONTARECEBERCTB values (1, '55', 901)", "insert into KUXLCTOCTB values (1, 901, 0, 30, 100)"},
       "Conta a receber \"55\" com diferença de débitos e créditos nos lançamentos contábeis",
       6,
       "55",
       ""},
      {10,
       {"insert into SERVICONOTA values (1, 'A|B', 12, 7, '2024-01-10', 2)",
        "insert into SERVICONOTACTB values (1, 'A|B', 12, 900)", "insert into KUXLCTOCTB values (1, 900, 10, 0, 100)"},
       {"insert into SERVICONOTACTB values (1, 'A|B', 12, 901)", "insert into KUXLCTOCTB values (1, 901, 0, 30, 100)"},
       "Nota fiscal A|B-12 com diferença de débitos e créditos nos lançamentos contábeis",
       6,
       "12|A|B",
       ""},
      {11,
       {"insert into KUXCONTAPAGARCAB values (1, 77, 8, 30, '2024-01-05')"},
       {"insert into KUXCONTATABELACTB values (30, 0)"},
       "Plano de contas 30 (RECEITA) associado a conta a pagar \"77\", porém sem ligação com tabela contábil (Tipo "
       "\"Provisão\")",
       7,
       "30",
       "77"},
      {12,
       {"insert into KUXCONTAPAGARCAB values (1, 77, 8, 30, '2024-01-05')",
        "insert into KUXCONTAPAGARCABCTB values (1, 77, 900)", "insert into KUXLCTOCTB values (1, 900, 0, 30, 80)"},
       {"insert into KUXCONTAPAGARCABCTB values (1, 77, 901)", "insert into KUXLCTOCTB values (1, 901, 10, 0, 80)"},
       "Conta a pagar \"77\" com diferença de débitos e créditos nos lançamentos contábeis",
       7,
       "77",
       ""},
      // one finding per cash account, naming the smallest transaction as text
      {13,
       {"insert into KUXACERTO values (1, 9, '2024-01-11', 1)", "insert into KUXACERTO values (1, 10, '2024-01-10', 1)",
        "insert into KUXCONTARECEBERBAIXA values (1, 9, 40, 1)",
        "insert into KUXCONTARECEBERBAIXA values (1, 10, 40, 2)", "insert into CONTARECEBIDA values (1, '40', 1, 3)",
        "insert into CONTARECEBIDA values (1, '40', 2, 3)", "insert into CAIXACONTA values (3, 'BANCO CAIXA')"},
       {"insert into TABELACTBFINCAIXACONTA values (1, 3)"},
       "Conta caixa 3 (BANCO CAIXA) associado a recebimento efetuado na transação \"10\", porém sem ligação com tabela "
       "contábil",
       8,
       "3",
       "10"},
      {14,
       {"insert into KUXACERTO values (1, 20, '2024-01-10', 2)", "insert into KUXACERTOCX values (1, 20, 100, 30, -1)"},
       {"insert into KUXCONTATABELACTB values (30, 1)"},
       "Plano de contas 30 (RECEITA) associado a pagamento efetuado na transação \"20\", porém sem ligação com tabela "
       "contábil (Tipo \"Recebimento/Pagamento\")",
       8,
       "30",
       "20"},
      {15,
       {"insert into KUXACERTO values (1, 20, '2024-01-10', 3)", "insert into KUXACERTOCTB values (1, 20, 900)",
        "insert into KUXLCTOCTB values (1, 900, 10, 0, 100)"},
       {"insert into KUXACERTOCTB values (1, 20, 901)", "insert into KUXLCTOCTB values (1, 901, 0, 30, 100)"},
       "Transação \"20\" com diferença de débitos e créditos nos lançamentos contábeis",
       8,
       "20",
       ""},
      {16,
       {"insert into KUXACERTO values (1, 20, '2024-01-10', 3)", "insert into KUXACERTOCX values (1, 20, 100, 30, -1)"},
       {"insert into KUXCONTATABELACTB values (30, 3)"},
       "Plano de contas 30 (RECEITA) associado a movimentação de crédito (transação \"20\"), porém sem ligação com "
       "tabela contábil (Tipo \"Movimento Crédito\")",
       8,
       "30",
       "20"},
      {17,
       {"insert into KUXACERTO values (1, 20, '2024-01-10', 3)", "insert into KUXACERTOCX values (1, 20, 100, 30, 1)"},
       {"insert into KUXCONTATABELACTB values (30, 2)"},
       "Plano de contas 30 (RECEITA) associado a movimentação de débito (transação \"20\"), porém sem ligação com "
       "tabela contábil (Tipo \"Movimento Débito\")",
       8,
       "30",
       "20"},
      {18,
       {"insert into KUXCAIXA values (1, 100, '2024-01-10', 30, 200)",
        "insert into KUXACERTOCX values (1, 20, 100, 30, 1)", "insert into KUXCONTACUSTO values (30, 50)",
        "insert into KUXCAIXACUSTO values (1, 100, 60)"},
       {"update KUXCAIXACUSTO set VALORCUSTO = 100"},
       "O percentual rateado para os centros de custos na conta 30 (RECEITA) da transação \"20\" difere do "
       "configurado no cadastro Plano de Contas",
       9,
       "20",
       "30 (RECEITA)"},
  };
  return c;
}

class AuditoriaDados : public test::BancoTeste {
 protected:
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste();
    if (con.PrimeiraLinha("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'KUXCAIXA'")) return;
    for (const char* t : Tabelas) con.ExecuteDefinition(QStringLiteral("CREATE TABLE ") + QString::fromUtf8(t));
  }
  void SetUp() override {
    BancoTeste::SetUp();
    FConexao->StartTransaction();
    Rodar(Base);
    P.DataModuleCreate();
    P.Param("pAuditoria").SetAsString("1;2;3;4;6;7;8;9");
    P.Param("pDataIni").SetAsString("01/01/2024");
    P.Param("pDataFim").SetAsString("31/01/2024");
    P.Param("pCodigoEscrit").SetAsString("1");
  }
  template <class L>
  void Rodar(const L& comandos) {
    for (const char* c : comandos) FConexao->ExecuteDirect(QString::fromUtf8(c));
  }
  std::vector<TZuliDPAuditoriaDados::TnAuditoriaFin> Do(int aud) const {
    std::vector<TZuliDPAuditoriaDados::TnAuditoriaFin> v;
    for (const auto& a : P.Achados())
      if (a.tipo == aud) v.push_back(a);
    return v;
  }
  // The headings of the grid, in order.
  QStringList Cabecalhos() {
    QStringList c;
    for (P.nClientDataSet.first(); !P.nClientDataSet.eof(); P.nClientDataSet.next())
      if (P.nClientDataSet.field("Cabecalho").asInteger() == 1) c << P.nClientDataSet.field("Cadastro").asString();
    return c;
  }

  TZuliDPAuditoriaDados P;
};

TEST_F(AuditoriaDados, EachCheckFindsItsFaultOnceAndNothingOnTheTwinWithoutIt) {
  for (const Caso& c : Casos()) {
    SCOPED_TRACE(c.aud);
    FConexao->ExecuteDirect("SAVEPOINT CASO");
    Rodar(c.falha);
    P.Executar();
    const auto achados = Do(c.aud);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(MontarMensagemAuditoria(c.aud, achados[0].chave, achados[0].descricao, achados[0].doc),
              QString::fromUtf8(c.mensagem));
    EXPECT_EQ(achados[0].chave, QString::fromUtf8(c.chave));
    EXPECT_EQ(achados[0].doc, QString::fromUtf8(c.doc));
    bool noGrupo = false;
    for (const auto& g : P.Grupos())
      for (int i : g.auditorias) noGrupo = noGrupo || (g.grupo == c.grupo && P.Achados()[i].tipo == c.aud);
    EXPECT_TRUE(noGrupo);
    Rodar(c.correcao);
    P.Executar();
    EXPECT_TRUE(Do(c.aud).empty());
    FConexao->ExecuteDirect("ROLLBACK TO SAVEPOINT CASO");
  }
}

TEST_F(AuditoriaDados, GroupsComeInOrderUnderTheirHeadingsAndHeadingsAreGreenBold) {
  for (int aud : {18, 13, 11, 8, 7, 6, 4, 0})
    for (const Caso& c : Casos())
      if (c.aud == aud) {
        Rodar(c.falha);
        break;
      }
  P.Executar();
  EXPECT_EQ(Cabecalhos(), QStringList({"Cadastros - Pessoas", "Cadastros - Serviços", "Cadastros - Contratos",
                                       "Cadastros - Contas Resultado", "Movimentos - Contas a Receber",
                                       "Movimentos - Contas a Pagar", "Movimentos - Área de trabalho (Transações)",
                                       "Rateio Centros de Custo - Área de trabalho (Transações)"}));
  // A heading is followed by its findings, each with its register's caption.
  P.nClientDataSet.first();
  P.nClientDataSet.next();
  EXPECT_EQ(P.nClientDataSet.field("Cadastro").asString(), "Pessoa Financeiro");
  EXPECT_EQ(P.PegarEstiloCelula(0, "Cadastro").fundo, 0xC0DCC0);
  EXPECT_TRUE(P.PegarEstiloCelula(0, "Cadastro").negrito);
  EXPECT_FALSE(P.PegarEstiloCelula(1, "Cadastro").negrito);
  // The same findings as text for a run without a screen.
  EXPECT_TRUE(P.GetMsgTreeLista()->toText().contains("Cliente 7 (ACME), associado à nota fiscal \"A-12\""));
}

TEST_F(AuditoriaDados, TheWorkAreaAloneBringsCashInvoicesUnderReceivables) {
  Rodar(std::vector<const char*>{"insert into SERVICONOTA values (1, 'C', 4, 7, '2024-01-10', 1)",
                                 "insert into SERVICONOTACTB values (1, 'C', 4, 900)",
                                 "insert into KUXLCTOCTB values (1, 900, 10, 0, 100)"});
  P.Param("pAuditoria").SetAsString("8");
  P.Executar();
  EXPECT_EQ(Cabecalhos(), QStringList({"Movimentos - Contas a Receber"}));
  ASSERT_EQ(Do(10).size(), 1u);
  EXPECT_EQ(Do(10)[0].chave, "4|C");
  // The credit invoices' check does not see cash invoices.
  P.Param("pAuditoria").SetAsString("6");
  P.Executar();
  EXPECT_TRUE(Do(10).empty());
}

TEST_F(AuditoriaDados, RefusesNoGroupAndAStartAfterTheEnd) {
  for (const char* v : {"", "0", "0;5"}) {
    P.Param("pAuditoria").SetAsString(v);
    try {
      P.ValidarDado();
      ADD_FAILURE() << v;
    } catch (const EnParam& e) {
      EXPECT_EQ(e.item(), "pAuditoria");
    }
  }
  P.Param("pAuditoria").SetAsString("1");
  P.Param("pDataIni").SetAsString("01/02/2024");
  try {
    P.Executar();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "A data inicial não pode ser superior a data final");
  }
}

TEST_F(AuditoriaDados, ACheckWhoseTableIsMissingIsListedAsNotRunAndTheOthersRun) {
  // The table goes outside the test's transaction; the shared rows of the
  // set-up are written again after it, never committed for the next test.
  FConexao->RollBack();
  FConexao->ExecuteDefinition("DROP TABLE KUXCONTATABELACTB");
  FConexao->StartTransaction();
  Rodar(Base);
  Rodar(Casos()[0].falha);
  P.Executar();
  EXPECT_EQ(Do(0).size(), 1u);
  ASSERT_EQ(P.NaoExecutadas().size(), 4);  // checks 11, 14, 16 and 17
  EXPECT_TRUE(P.NaoExecutadas()[0].contains("KUXCONTATABELACTB"));
  EXPECT_TRUE(P.GetMsgLista().toText().contains("não executada"));
  FConexao->RollBack();
  FConexao->ExecuteDefinition(QStringLiteral("CREATE TABLE ") + Tabelas[20]);
  FConexao->StartTransaction();
}

TEST_F(AuditoriaDados, OpeningAFindingAsksForItsRecordByTheFullKeyAndRunsAgain) {
  Rodar(std::vector<const char*>{Nota12});
  Rodar(Casos()[10].falha);  // check 9, receivable "55"
  P.Executar();
  std::vector<Abertura> aberturas;
  P.OnAbrirRegistro = [&](const Abertura& a) {
    aberturas.push_back(a);
    // what the user fixes while the register is open
    FConexao->ExecuteDirect("insert into PESSOAENDERECO values (7, 1)");
  };
  P.nClientDataSet.first();  // a heading does nothing
  P.AbrirAuditoria();
  EXPECT_TRUE(aberturas.empty());
  P.nClientDataSet.next();
  P.AbrirAuditoria();
  ASSERT_EQ(aberturas.size(), 1u);
  EXPECT_EQ(aberturas[0].classe, "TDabuDMPessoa");
  EXPECT_TRUE(Do(0).empty());  // the audit ran again

  struct {
    int aud;
    const char* chave;
    const char* classe;
    QList<QPair<QString, QVariant>> valores;
    bool contabil, transacao;
  } const casos[] = {
      {9, "55", "TZuliDMContaReceber", {{"CODIGOESCRIT", 1}, {"NUMERODCTOCR", "55"}}, true, false},
      {10, "12|A|B", "TZuliDMServicoNota", {{"CODIGOESCRIT", 1}, {"SERIENS", "A|B"}, {"NUMERONS", "12"}}, true, false},
      {12, "77", "TnKuxDMKuxContaPagarCab", {{"CODIGOESCRIT", 1}, {"CODIGOPAGARCAB", "77"}}, true, false},
      {6, "8", "TZuliDMServicoContrato", {{"CODIGOESCRIT", 1}, {"CODIGOCLIENTE", "8"}}, false, false},
      {8, "30", "TZuliDMTabelaCtbFinCaixaPlano", {{"CODIGOESCRIT", 1}}, false, false},
      {11, "30", "TnKuxDMKuxConta", {{"CODIGOCONTA", "30"}}, false, false},
      {15, "20", "TnKuxDPTransacao", {{"CODIGOACERTO", "20"}}, false, true},
      {18, "20", "TnKuxDPTransacao", {{"CODIGOACERTO", "20"}}, false, true},
  };
  for (const auto& c : casos) {
    const Abertura a = PegarAbertura(c.aud, c.chave, 1);
    EXPECT_EQ(a.classe, c.classe) << c.aud;
    EXPECT_EQ(a.chave, c.valores) << c.aud;
    EXPECT_EQ(a.integracaoContabil, c.contabil) << c.aud;
    EXPECT_EQ(a.transacao, c.transacao) << c.aud;
  }
}

}  // namespace
