// The fiscal integration frame on Firebird, fed prepared rows: one set per
// origin, keys drawn in the transaction, a refused row undoing the run, and
// the routines the entry builders share.
#include <platform/messages.h>

#include "fixture_fiscal.h"
#include <QSqlField>

using namespace fiscal_teste;

namespace {

// Every test starts from emptied fiscal tables and one stored invoice, number 2 of office 1 with a
// gross of 130. The rows to be written come from a lambda in Construtor, so these tests check how
// a set is stored and not how an entry is worked out from the invoice.
class IntegracaoFiscal : public BancoFiscal {
 protected:
  void SetUp() override {
    BancoFiscal::SetUp();
    // LCTOFISSAIRETIDOPAGAMENTO names its entry by CHAVELCTOFISSAI, so it is emptied before
    // LCTOFISSAI. OPCAOLUCRO is in the list because a test below inserts options for fixed dates
    // and expects no others for the company.
    for (const char* t : {"LCTOFISSAIRETIDOPAGAMENTO", "LCTOFISSAI", "LCTOFISENT", "LCTOFISENTRETIDO", "OPCAOLUCRO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    Nota(1, 2, 2, 2, "0", {.bruto = "130"}, {{1, "1", "130"}});
  }
  // The run calls Construtor with each movement in the list: 2 is outbound and 1 inbound, as
  // Linhas reads them. The two natures given here are the ones Naturezas() falls back on where the
  // client's place does not decide.
  DMPtr<TZuliDPExportFinFiscal> Integracao(const char* movimento = "1;2") {
    return Processo(
        {{"pTipo", "2"}, {"pMovimento", movimento}, {"pNaturezaAVista", "9002001"}, {"pNaturezaAPrazo", "9002002"}});
  }
  // An outbound head with its nature line, and an inbound head, for invoice 1/2.
  static void Linhas(TZuliDPExportFinFiscal& p, int movimento) {
    // The key 1 in these rows ties a nature line to its head inside the set. It is not the stored
    // key: two sets built here, both with 1, end up under different keys once the run has drawn
    // them.
    auto& c = p.Conjunto();
    if (movimento == 2) {
      c.Add("LCTOFISSAI", {{"CODIGOEMPRESA", 1},
                           {"CHAVELCTOFISSAI", 1},
                           {"CODIGOESTAB", 1},
                           {"CHAVEORIGEM", "1-1-2"},
                           {"NUMERONF", 2},
                           {"VALORCONTABIL", D("130")}});
      c.Add("LCTOFISSAICFOP",
            {{"CODIGOEMPRESA", 1}, {"CHAVELCTOFISSAI", 1}, {"CODIGOCFOP", 9002002}, {"VALORCONTABIL", D("130")}});
    } else {
      // The inbound entry belongs to company 2, the receiving side, while CHAVEORIGEM is the same
      // as on the outbound head. Running movement 1 with these rows therefore needs an EMPRESA row
      // 2, which the test has to insert.
      c.Add("LCTOFISENT", {{"CODIGOEMPRESA", 2},
                           {"CHAVELCTOFISENT", 1},
                           {"CODIGOESTAB", 1},
                           {"CHAVEORIGEM", "1-1-2"},
                           {"NUMERONF", 2},
                           {"VALORCONTABIL", D("130")}});
      c.Add("LCTOFISENTCFOP", {{"CODIGOEMPRESA", 2}, {"CHAVELCTOFISENT", 1}, {"CODIGOCFOP", 1933}});
    }
  }
  int Contar(const char* tabela) {
    QSqlQuery q = FConexao->ExecuteQuery(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela)));
    return q.next() ? q.value(0).toInt() : -1;
  }
};

TEST_F(IntegracaoFiscal, TwoRunsForOneOriginLeaveOneSetAndCountEachMovement) {
  FConexao->ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'CLIENTE') ");
  // A failed ASSERT returns from the test at once, so the company is removed by a guard and not by
  // a last statement. The processes are declared after it and are gone before the delete runs.
  const auto apagar = qScopeGuard([this] { FConexao->ExecuteDirect("delete from EMPRESA where CODIGOEMPRESA = 2"); });
  {
    auto p = Integracao();
    p->Construtor = [](TZuliDPExportFinFiscal& x, int m) { Linhas(x, m); };
    ASSERT_EQ(Rodar(*p).status, RunResult::Status::Concluido) << p->TextoMensagens().toStdString();
  }
  // A withheld-tax receipt the fiscal module added to the first entry.
  FConexao->ExecuteDirect(
      "insert into LCTOFISSAIRETIDOPAGAMENTO (CODIGOEMPRESA, CHAVELCTOFISSAI, SEQUENCIA, VALOR)"
      " select CODIGOEMPRESA, CHAVELCTOFISSAI, 1, 10 from LCTOFISSAI");
  auto p = Integracao();
  p->Construtor = [](TZuliDPExportFinFiscal& x, int m) { Linhas(x, m); };
  const RunResult res = Rodar(*p);
  ASSERT_EQ(res.status, RunResult::Status::Concluido) << res.mensagem.toStdString();
  // Both runs carry origin 1-1-2, so the second replaces the first: one head and one line per
  // side, not two. The receipt tied to the replaced entry has to go with it, hence the 0.
  EXPECT_EQ(Contar("LCTOFISSAI"), 1);
  EXPECT_EQ(Contar("LCTOFISSAICFOP"), 1);
  EXPECT_EQ(Contar("LCTOFISSAIRETIDOPAGAMENTO"), 0);
  EXPECT_EQ(Contar("LCTOFISENT"), 1);
  EXPECT_EQ(Contar("LCTOFISENTCFOP"), 1);
  const QString m = p->TextoMensagens();
  EXPECT_TRUE(m.contains("Registros gerados nas saídas: 1")) << m.toStdString();
  EXPECT_TRUE(m.contains("Registros gerados nas entradas: 1")) << m.toStdString();

  // Only outbound: its count alone; the key is drawn past the existing ones.
  FConexao->ExecuteDirect("update LCTOFISSAI set CHAVEORIGEM = 'OUTRA'");
  // With its origin renamed, the stored entry no longer belongs to invoice 1-1-2, so this run must
  // leave it alone and add a second head beside it.
  auto s = Integracao("2");
  s->Construtor = [](TZuliDPExportFinFiscal& x, int m) { Linhas(x, m); };
  Rodar(*s);
  EXPECT_FALSE(s->TextoMensagens().contains("entradas")) << s->TextoMensagens().toStdString();
  QSqlQuery q = FConexao->ExecuteQuery("select CHAVELCTOFISSAI from LCTOFISSAI order by 1");
  QList<int> chaves;
  while (q.next()) chaves << q.value(0).toInt();
  EXPECT_EQ(chaves.size(), 2);
  EXPECT_NE(chaves.value(0), chaves.value(1));
  // Joining on the key shows that head and nature line received the same newly drawn one. A line
  // still carrying the 1 from Linhas would hang on another head or on none.
  QSqlQuery d = FConexao->ExecuteQuery(
      "select count(*) from LCTOFISSAICFOP c join LCTOFISSAI s on s.CODIGOEMPRESA = c.CODIGOEMPRESA and"
      " s.CHAVELCTOFISSAI = c.CHAVELCTOFISSAI where s.CHAVEORIGEM = '1-1-2'");
  ASSERT_TRUE(d.next());
  EXPECT_EQ(d.value(0).toInt(), 1);
}

// A row that breaks a database constraint is reported through ListaErro and the messages. The
// first run leaves an entry, so that the second has something to remove before it is refused, and
// the undo can be seen to bring it back.
TEST_F(IntegracaoFiscal, ARefusedRowUndoesTheWholeRunAndIsListedUnderTheOffice) {
  {
    auto p = Integracao("2");
    p->Construtor = [](TZuliDPExportFinFiscal& x, int m) { Linhas(x, m); };
    Rodar(*p);
  }
  auto p = Integracao("2");
  // The same nature line twice: the second breaks its key.
  p->Construtor = [](TZuliDPExportFinFiscal& x, int m) {
    Linhas(x, m);
    // Linhas must come first, since front() needs a line to repeat.
    x.Conjunto().Add("LCTOFISSAICFOP", x.Conjunto().linhas["LCTOFISSAICFOP"].front());
  };
  Rodar(*p);
  ASSERT_EQ(p->ListaErro().size(), 1) << p->TextoMensagens().toStdString();
  EXPECT_TRUE(p->ListaErro()[0].startsWith("CodigoEmpresa:1  ")) << p->ListaErro()[0].toStdString();
  EXPECT_TRUE(p->ListaErro()[0].contains("PKLCTOFISSAICFOP")) << p->ListaErro()[0].toStdString();
  const QString m = p->TextoMensagens();
  EXPECT_TRUE(m.contains("Escritório 1")) << m.toStdString();
  EXPECT_TRUE(m.contains("Alguns registros não foram gravados devido a erros, verificar!"));
  // The count of generated records must not appear once the run has been undone, as it would speak
  // of rows that are not there.
  EXPECT_FALSE(m.contains("Registros gerados"));
  // The first run's entry stands: neither its removal nor the new head was kept.
  EXPECT_EQ(Contar("LCTOFISSAI"), 1);
  EXPECT_EQ(Contar("LCTOFISSAICFOP"), 1);
}

TEST_F(IntegracaoFiscal, AnyOtherFailureCancelsWithItsPrefixAndWritesNothing) {
  auto p = Integracao("2");
  p->Construtor = [](TZuliDPExportFinFiscal& x, int m) {
    Linhas(x, m);
    // A column name with a semicolon fails for another reason than a broken key, so the run ends
    // in Falhou with the prefixed message instead of listing a refused row.
    x.Conjunto().Add("LCTOFISSAIRETIDO", {{"CODIGOEMPRESA", 1}, {"CHAVELCTOFISSAI", 1}, {"COLUNA;X", 1}});
  };
  const RunResult res = Rodar(*p);
  EXPECT_EQ(res.status, RunResult::Status::Falhou);
  EXPECT_TRUE(res.mensagem.startsWith("Processo cancelado! Não foi possível criar os registros no banco de dados."))
      << res.mensagem.toStdString();
  EXPECT_EQ(Contar("LCTOFISSAI"), 0);
  // The fixture's connection is used again by later statements, so the failed run must have closed
  // its transaction.
  EXPECT_FALSE(FConexao->InTransaction());
}

// --- Shared routines -----------------------------------------------------

TEST(AliquotasPisCofins, ByProfitRegime) {
  // Presumed profit wins over the other two inputs: real with regime 1 gives 1.65 and 7.6, but
  // 0.65 and 3.0 once presumido is set. Without it, real profit gives rates for regimes 1 and 3
  // and zero for 2 and 9, and a company with neither flag pays zero.
  const struct {
    bool real;
    int regime;
    bool presumido;
    const char *pis, *cofins;
  } casos[] = {{true, 1, false, "1.65", "7.6"}, {true, 2, false, "0", "0"},     {true, 3, false, "0.65", "3.0"},
               {true, 9, false, "0", "0"},      {false, 1, false, "0", "0"},    {true, 1, true, "0.65", "3.0"},
               {true, 2, true, "0.65", "3.0"},  {false, 0, true, "0.65", "3.0"}};
  for (const auto& c : casos) {
    const auto a = zuli::fiscal::CalcularAliquotasPisCofins(c.real, c.regime, c.presumido);
    // Compared as numbers, so that a rate written 3 or 3.0 counts as the same.
    EXPECT_EQ(Decimal::fromString(a.pis), Decimal::fromString(QLatin1String(c.pis))) << c.regime << c.presumido;
    EXPECT_EQ(Decimal::fromString(a.cofins), Decimal::fromString(QLatin1String(c.cofins))) << c.regime << c.presumido;
  }
}

TEST_F(IntegracaoFiscal, CompanyOptionInForceOnTheDateGivesTheRates) {
  // The latest option starting on or before the date applies. March 2026 falls under January's
  // row, real with regime 1, so PIS is 1.65; August falls under July's, where the presumed flag
  // wins, so COFINS is 3.0; August 2025 precedes both and gives 0.
  FConexao->ExecuteDirect("insert into OPCAOLUCRO values (1, '2026-01-01', '1', 1, '0')");
  FConexao->ExecuteDirect("insert into OPCAOLUCRO values (1, '2026-07-01', '1', 2, '1')");
  auto p = Integracao();
  EXPECT_EQ(zuli::fiscal::AliquotasDaEmpresa(1, {2026, 3, 1}).pis, "1.65");
  EXPECT_EQ(zuli::fiscal::AliquotasDaEmpresa(1, {2026, 8, 1}).cofins, "3.0");
  EXPECT_EQ(zuli::fiscal::AliquotasDaEmpresa(1, {2025, 8, 1}).pis, "0");
}

TEST_F(IntegracaoFiscal, NatureByTheClientsPlaceForTheTwoOfficesAndTheParametersElsewhere) {
  FConexao->ExecuteDirect("update ESTAB set CODIGOMUNIC = 237 where CODIGOEMPRESA = 1 and CODIGOESTAB = 4");
  const auto restaurar = qScopeGuard([this] {
    FConexao->ExecuteDirect("update ESTAB set CODIGOMUNIC = 137 where CODIGOEMPRESA = 1 and CODIGOESTAB = 4");
  });
  // For offices 3 and 4 the client's municipality decides first and its state next: the office's
  // own municipality gives 9201, another one in SC gives 9202, another state 9203. Municipality 88
  // is thus local for office 3 but not for office 4, which was moved to 237 above. The last digit
  // follows the first argument of Natureza.
  const struct {
    int escrit;
    const char* uf;
    int mun;
    qint64 vista, prazo;
  } casos[] = {{3, "SC", 88, 9201001, 9201002},  {3, "SC", 137, 9202001, 9202002}, {3, "SP", 100, 9203001, 9203002},
               {4, "SC", 237, 9201001, 9201002}, {4, "SC", 88, 9202001, 9202002},  {4, "PR", 1, 9203001, 9203002},
               {1, "SC", 88, 9002001, 9002002}};
  for (const auto& c : casos) {
    Nota(c.escrit, 9, 1, 1, "0", {}, {{1, "1", "100"}});
    auto p = Integracao("2");
    p->Param("pCodigoEscrit").SetAsInteger(c.escrit);
    Rodar(*p);
    // The place is handed over in a record built by hand with the two fields, so a case can name
    // any state and municipality without a client row for it.
    QSqlRecord r;
    r.append(QSqlField("SIGLAESTADOCLIENTE", QMetaType(QMetaType::QString)));
    r.append(QSqlField("CODIGOMUNICCLIENTE", QMetaType(QMetaType::Int)));
    r.setValue(0, QString::fromLatin1(c.uf));
    r.setValue(1, c.mun);
    EXPECT_EQ(p->Naturezas().Natureza(1, 2, r), c.vista) << c.escrit << c.uf << c.mun;
    EXPECT_EQ(p->Naturezas().Natureza(2, 2, r), c.prazo) << c.escrit << c.uf << c.mun;
    EXPECT_EQ(p->Naturezas().Natureza(1, 1, r), 9002001) << "inbound takes the parameters";
    // Each case stores its own invoice 9, so it is removed before the next one, items ahead of the
    // head.
    FConexao->ExecuteDirect("delete from SERVICONOTAITEM where NUMERONS = 9");
    FConexao->ExecuteDirect("delete from SERVICONOTA where NUMERONS = 9");
  }
}

TEST_F(IntegracaoFiscal, MissingNatureInTheDestinationNamesCompanyEstablishmentAndNature) {
  auto p = Integracao("2");
  Rodar(*p);
  EXPECT_EQ(p->Naturezas().TabCtbFis(1, 1, 9002001), 11);
  try {
    p->Naturezas().TabCtbFis(1, 1, 5933);
    // FAIL returns from the test without throwing, so it cannot end up in the catch below.
    FAIL() << "found";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(),
              QStringLiteral("Natureza não existente no destino! \r\nEmpresa: 1\r\nFilial: 1\r\nCFOP: 5933"));
  }
}

TEST_F(IntegracaoFiscal, PersonOfAClientIsCreatedAndLinkedAndOneWithoutAddressStopsTheRun) {
  FConexao->ExecuteDirect("delete from PESSOA");
  FConexao->ExecuteDirect(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (2, 'José da Silva', "
      "'123.456.789-09')");
  // Code 7 is the highest in the emptied register, so the new person must get 8.
  FConexao->ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (7, 'OUTRA')");
  auto p = Integracao("2");
  int codigo = 0;
  p->Construtor = [&codigo](TZuliDPExportFinFiscal& x, int m) {
    codigo = x.InserirPessoa(2, true);
    Linhas(x, m);
  };
  ASSERT_EQ(Rodar(*p).status, RunResult::Status::Concluido) << p->TextoMensagens().toStdString();
  EXPECT_EQ(codigo, 8);
  QSqlQuery q = FConexao->ExecuteQuery("select CODIGOPESSOA from PESSOAFINANCEIRO where CODIGOPESSOAFIN = 2");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 8);

  // Without a state the client counts as having no default address. InserirPessoa then stops the
  // run before Linhas adds a row, and the state is put back ahead of the checks.
  FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = null where CODIGOCLIENTE = 3");
  auto s = Integracao("2");
  s->Construtor = [](TZuliDPExportFinFiscal& x, int m) {
    x.InserirPessoa(3, true);
    Linhas(x, m);
  };
  const RunResult res = Rodar(*s);
  FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = 'SP' where CODIGOCLIENTE = 3");
  EXPECT_EQ(res.status, RunResult::Status::Falhou);
  EXPECT_TRUE(
      res.mensagem.contains("Pessoa 3 - Sem Endereço SA sem endereço padrão cadastrado, corrija para "
                            "prosseguir, acesse: Cadastros / Pessoas"))
      << res.mensagem.toStdString();
  EXPECT_EQ(Contar("LCTOFISSAI"), 1);  // the first run's only
  FConexao->ExecuteDirect("delete from PESSOAFINANCEIRO where CODIGOPESSOAFIN = 2");
}

}  // namespace
