// Items of the billing run: months, currency, adjustment, detail modes,
// grouping markers, the balance-sheet fee and the duplicate check.
#include "faturamento_fixture.h"

#include <platform/messages.h>

using namespace platform;
using namespace ZuliGerarNotaFiscal;

namespace {

// 250,000000 -> 250; 100,50 -> 100,5
QString Num(const Field& f) {
  QString t = f.asDecimal().toString();
  // Without this check a whole number would lose its own zeros: "250" would come out as "25".
  if (t.contains('.')) {
    while (t.endsWith('0')) t.chop(1);
    // Once the zeros are gone the bare point goes too: "250.000000" becomes "250." and then "250".
    if (t.endsWith('.')) t.chop(1);
  }
  return t.replace('.', ',');
}

// Registers services 90 to 96, switches the office's detail mode and turns the items of a run into
// lines of text. A test sets up its services, calls gerar and compares the lists in Saida.
class ItensFaturamento : public zuli::test::Faturamento {
 protected:
  void SetUp() override {
    Faturamento::SetUp();
    // 90 groups; 94 and 95 count for the fee (95 is a discount); 96 is the fee.
    for (const auto& [codigo, tipo, salario] : std::initializer_list<std::tuple<int, int, const char*>>{
             {90, 1, "0"}, {91, 1, "0"}, {92, 1, "0"}, {94, 1, "1"}, {95, -1, "1"}, {96, 1, "0"}})
      FConexao->ExecuteDirect(
          "update or insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT,"
          " TIPOSERVICO, PIS, COFINS, CSLL, HONORARIOSALARIO, FORMAQTDADE, CODIGOSERVICOESCRITAGRUP)"
          " values (?, ?, 100, ?, '0', '0', '0', ?, 1, null) matching (CODIGOSERVICOESCRIT)",
          {codigo, QStringLiteral("SERVICO %1").arg(codigo), tipo, salario});
    // Tests start in mode 1; those about other modes switch it before calling gerar.
    modo(1);
  }
  void TearDown() override {
    // The mode is kept in the row of office 1, not in the fixture, so it is put back here.
    modo(0);
    Faturamento::TearDown();
  }
  void modo(int m) {
    FConexao->ExecuteDirect("update CFGESCRITORIO set DETALHASERVICOSNF = ? where CODIGOESCRIT = 1", {m});
  }
  void set(const char* sql, const QVariantList& v = {}) { FConexao->ExecuteDirect(sql, v); }

  struct Saida {
    // An observation, when there is one, comes last: "901/91/V/2/12/24/dia 5".
    QStringList itens;  // "cliente/serviço/F|V/qtd/unit/total[/M]" in the items' order
    QStringList vinculos, faturados, mensagens;
    bool abortou = false;
  };
  using Alteracoes = zuli::test::Execucao::Alteracoes;
  // The items of a run on `base`; `passos` replaces the fixed-item step.
  Saida gerar(const char* base = "15/06/2024", const Alteracoes& alteracoes = {},
              std::function<void(zuli::test::Execucao&)> passos = {}) {
    // Only the base and emission dates follow `base`. The period stays June, even for
    // gerar("15/07/2024").
    Alteracoes parametros{
        {"pDataBase", base}, {"pDataEmissao", base}, {"pDataInicial", "01/06/2024"}, {"pDataFinal", "30/06/2024"}};
    parametros.insert(parametros.end(), alteracoes.begin(), alteracoes.end());
    const auto execucao = zuli::test::Execucao::Com(parametros);
    zuli::test::Execucao& s = *execucao;
    Saida r;
    // A load that fails gives an empty Saida: abortou stays false and no messages are copied.
    if (!s.carregar()) return r;
    CriarDataSetsTemporarios(s.ctx());
    s.ds().servicoNotaItem.setIndexFieldNames("CODIGOCLIENTE");
    // The stop is caught here so that the items and messages left by an aborted run can still be
    // read below.
    try {
      if (passos)
        passos(s);
      else
        GerarItensServicoFixo(s.ctx());
    } catch (const EAbort&) {
      r.abortou = true;
    }
    Dataset& i = s.ds().servicoNotaItem;
    // A fixed order makes the lists comparable. CENTRALIZADO puts the markers after a client's
    // ordinary items, and the unit value at the end separates items of one service, 12 before 40.
    i.setIndexFieldNames("CODIGOCLIENTE;CENTRALIZADO;CODIGOSERVICOESCRIT;FIXOVARIAVEL;VALORUNITSERVNOTAITEM");
    for (i.first(); !i.eof(); i.next())
      r.itens << QStringLiteral("%1/%2/%3/%4/%5/%6%7%8")
                     .arg(i["CODIGOCLIENTE"].asInteger())
                     .arg(i["CODIGOSERVICOESCRIT"].asInteger())
                     .arg(
                         i["FIXOVARIAVEL"].asString(), Num(i["QTDADESERVNOTAITEM"]), Num(i["VALORUNITSERVNOTAITEM"]),
                         Num(i["VALORTOTALSERVNOTAITEM"]),
                         i["CENTRALIZADO"].asInteger() ? QStringLiteral("/M") : QString(),
                         i["OBSSERVNOTAITEM"].asString().isEmpty() ? QString() : "/" + i["OBSSERVNOTAITEM"].asString());
    // One pair per row of servicoVariavel: three services merged into a single item still give
    // three entries.
    r.vinculos = zuli::test::Pares(&s.ds().servicoVariavel, "CODIGOCLIENTE", "CODIGOSERVICOORIGINAL");
    r.faturados = zuli::test::Pares(&s.ds().servicoFixoFaturado, "CodigoPessoaFin", "CodigoServicoEscrit");
    r.mensagens = s.textos();
    return r;
  }
  // Creates the service from January 2024, then sets its months and price. The update goes by
  // client and service, so it would rewrite every period that pair has.
  void fixoMeses(int cliente, int servico, const char* meses, const char* valor = "250") {
    fixo(cliente, servico, QDate(2024, 1, 1));
    set("update SERVICOFIXO set PERIODOSERVICOFIXO = ?, VALORSERVICOFIXO = ? where CODIGOCLIENTE = ? and"
        " CODIGOSERVICOESCRIT = ?",
        {meses, valor, cliente, servico});
  }
};

std::string T(const QStringList& l) { return l.join(" | ").toStdString(); }

TEST_F(ItensFaturamento, FixedServicesFallDueInTheirMonths) {
  // The month list is accepted with or without the outer semicolons.
  fixoMeses(901, 91, ";3;6;9;12;");
  fixoMeses(902, 91, "3;6;9;12");
  fixoMeses(903, 91, "1;2;3;4;5;6;7;8;9;10;11;12");
  // An empty list is due in neither run, so client 904 appears in no result.
  fixoMeses(904, 91, "");
  EXPECT_EQ(gerar("15/06/2024").itens, (QStringList{"901/91/F/1/250/250", "902/91/F/1/250/250", "903/91/F/1/250/250"}));
  // Month 7 is only in the list of client 903.
  EXPECT_EQ(gerar("15/07/2024").itens, QStringList{"903/91/F/1/250/250"});
}

TEST_F(ItensFaturamento, ValuesFollowCurrencyAndAdjustmentDate) {
  set("update or insert into MOEDA (CODIGOMOEDA, NOMEMOEDA, TIPOCOTACAO) values (7, 'DOLAR', 2) matching "
      "(CODIGOMOEDA)");
  set("update or insert into COTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (7, '2024-06-01', 5.25)"
      " matching (CODIGOMOEDA, DATACOTACAO)");
  // 500 at the quote of 5.25 gives 2625. The quote is dated 1 June and the run 15 June, so an
  // earlier quote serves.
  fixoMeses(901, 91, "6", "500");
  set("update SERVICOFIXO set CODIGOMOEDA = 7 where CODIGOCLIENTE = 901");
  fixoMeses(902, 91, "6", "300");
  // Adjusted after the emission date: the price before it.
  set("update SERVICOFIXO set COMPETULTIMOREAJUSTE = '2024-07-01', VALORANTERIORSERVICO = 280 where CODIGOCLIENTE = "
      "902");
  // The limit case: adjusted on the emission date itself, the service already takes the new price,
  // 300 and not 280.
  fixoMeses(903, 91, "6", "300");
  set("update SERVICOFIXO set COMPETULTIMOREAJUSTE = '2024-06-15', VALORANTERIORSERVICO = 280 where CODIGOCLIENTE = "
      "903");
  EXPECT_EQ(gerar().itens, (QStringList{"901/91/F/1/2625/2625", "902/91/F/1/280/280", "903/91/F/1/300/300"}));

  set("delete from COTACAO where CODIGOMOEDA = 7");
  // With no quote left the run stops instead of billing 500 unconverted, and the message names the
  // base date.
  const Saida sem = gerar();
  EXPECT_TRUE(sem.abortou);
  EXPECT_EQ(sem.mensagens, QStringList{"0:Não existe valor da cotação da moeda 7 no dia 15/06/2024"});
}

TEST_F(ItensFaturamento, GroupedServicesMergeIntoOneItemWithMarkers) {
  set("update SERVICOESCRIT set CODIGOSERVICOESCRITAGRUP = 90 where CODIGOSERVICOESCRIT in (91, 92)");
  fixoMeses(901, 91, "6", "100");
  fixoMeses(901, 92, "6", "101");
  // 100 and 101 merge under 90 as quantity 2 and total 201, so the unit value is 201 / 2 = 100,5.
  // Services 91 and 92 stay as markers with zero quantity and values.
  EXPECT_EQ(gerar().itens, (QStringList{"901/90/F/2/100,5/201", "901/91/F/0/0/0/M", "901/92/F/0/0/0/M"}))
      << T(gerar().itens);
  set("update SERVICOESCRIT set FORMAQTDADE = 0 where CODIGOSERVICOESCRIT in (91, 92)");
  // With FORMAQTDADE 0 on the grouped services the quantity is 1 and the unit value is the whole
  // total.
  EXPECT_EQ(gerar().itens.first(), "901/90/F/1/201/201");
  // Mode 3: one item per service row.
  modo(3);
  // Only the first two items are compared; the unit value in the index puts 100 before 101.
  EXPECT_EQ(gerar().itens.mid(0, 2), (QStringList{"901/90/F/1/100/100", "901/90/F/1/101/101"}));
}

TEST_F(ItensFaturamento, VariableServicesByDetailMode) {
  // The expected items show each row starting as 1 x 40. The update below turns the third into 2 x
  // 12 = 24 with an observation.
  variavel(901, 91, QDate(2024, 6, 3));
  variavel(901, 91, QDate(2024, 6, 4));
  variavel(901, 91, QDate(2024, 6, 5));
  set("update SERVICOVARIAVEL set VALORUNITSERVVAR = 12, VALORTOTALSERVVAR = 24, QTDADESERVVAR = 2,"
      " OBSERVSERVVAR = 'dia 5' where DATASERVVAR = '2024-06-05'");
  // Mode 1 adds everything up: quantity 1 + 1 + 2 = 4, total 40 + 40 + 24 = 104, unit value 104 /
  // 4 = 26. Mode 2 makes one item per unit value, so the two rows of 40 join as 2/40/80. Mode 3
  // keeps each row, and only there does the observation reach the item. Mode 0 gives neither items
  // nor links.
  struct Caso {
    int modo;
    QStringList itens;
    int vinculos;
  } casos[] = {
      {1, {"901/91/V/4/26/104"}, 3},
      {2, {"901/91/V/2/12/24", "901/91/V/2/40/80"}, 3},
      {3, {"901/91/V/2/12/24/dia 5", "901/91/V/1/40/40", "901/91/V/1/40/40"}, 3},
      {0, {}, 0},
  };
  for (const Caso& c : casos) {
    modo(c.modo);
    const Saida r = gerar();
    EXPECT_EQ(r.itens, c.itens) << c.modo << ": " << T(r.itens);
    EXPECT_EQ(r.vinculos.size(), c.vinculos) << c.modo;
  }
}

TEST_F(ItensFaturamento, BalanceSheetFeeIsAShareOfTheFlaggedServices) {
  contrato(901);
  contrato(902);
  contrato(903);
  set("update SERVICOCONTRATO set HONORARIOBALANCO = '1' where CODIGOCLIENTE in (901, 903)");
  // Month 1 keeps 94 and 95 themselves out of a June run, yet they still count for the fee.
  fixoMeses(901, 94, "1", "1000");
  fixoMeses(901, 95, "1", "200");
  fixoMeses(902, 94, "1", "1000");  // contract not flagged
  fixoMeses(903, 95, "1", "200");   // base below zero
  const Alteracoes comHonorario{{"pHonorarioBalanco", "1"}, {"pHBCodigoServicoEscrit", "96"}, {"pPorcentagem", "10"}};
  // 1000 less the discount of 200 is 800, and 10% of that is 80. Client 902 has no flag and 903
  // has a base of -200, so neither gets a fee.
  EXPECT_EQ(gerar("15/06/2024", comHonorario).itens, QStringList{"901/96/F/1/80/80"});

  // The fee service among the run's services stops the items.
  variavel(902, 96, QDate(2024, 6, 3));
  // The fee service belongs to 902, but 901 loses its item too: the stop holds for the whole run.
  const Saida r = gerar("15/06/2024", comHonorario);
  EXPECT_TRUE(r.itens.isEmpty());
  EXPECT_EQ(r.mensagens, QStringList{"0:" + Vdconsts::text("ZuliSGerNotaServHonBalanco")});
}

TEST_F(ItensFaturamento, AFixedServiceBilledInItsCompetenceIsCaught) {
  fixoMeses(901, 91, "6");
  fixoMeses(902, 91, "6");
  set("update SERVICOFIXO set PODEDUPLICARSN = '0' where CODIGOCLIENTE = 901");
  // Both clients already have service 91 recorded for June; only 901 forbids billing it again.
  for (int c : {901, 902})
    set("insert into SERVICOFIXOFATURADO (CODIGOESCRIT, CODIGOPESSOAFIN, CODIGOSERVICOESCRIT, COMPETENCIA)"
        " values (1, ?, 91, '2024-06-01')",
        {c});
  fixoMeses(903, 91, "6");
  const Saida r = gerar();
  // The refusal leaves out 901 alone, and the other clients are still billed.
  EXPECT_EQ(r.itens, (QStringList{"902/91/F/1/250/250", "903/91/F/1/250/250"}));
  EXPECT_EQ(r.mensagens, QStringList{"1:Serviço fixo 91 - SERVICO 91, cliente 901 - CLIENTE 901, configurado para não "
                                     "faturar duplicado no período!"});
  // Only the service not billed before is recorded.
  EXPECT_EQ(r.faturados, QStringList{"903/91"});
}

TEST_F(ItensFaturamento, BilledVariableServicesTakeTheirItemsInvoice) {
  contrato(901);
  variavel(901, 91, QDate(2024, 6, 3));  // 40,00
  variavel(901, 91, QDate(2024, 6, 4));
  set("update SERVICOVARIAVEL set VALORUNITSERVVAR = 12.5, VALORTOTALSERVVAR = 12.5 where DATASERVVAR = '2024-06-04'");
  variavel(902, 91, QDate(2024, 6, 5));  // no contract: refused
  // Same service and same unit value as the variable row of 3 June, so those two alone cannot tell
  // the items apart.
  fixoMeses(901, 91, "6", "40");
  for (int m : {1, 2, 3}) {
    modo(m);
    QStringList vinculos;
    // These steps replace the default one, so the fixed-item step has to be called here as well.
    // The last step needs the items and their invoice numbers, hence the order.
    gerar("15/06/2024", {}, [&vinculos](zuli::test::Execucao& s) {
      GerarItensServicoFixo(s.ctx());
      CalcularBasesImpostos(s.ctx());
      AtualizarItensServicoVariavel(s.ctx());
      Dataset& v = s.ds().servicoVariavel;
      // Date order makes the links line up with the rows of 3, 4 and 5 June.
      v.setIndexFieldNames("CODIGOCLIENTE;DATASERVVAR");
      for (v.first(); !v.eof(); v.next())
        vinculos << QString("%1:%2.%3")
                        .arg(v["CODIGOCLIENTE"].asInteger())
                        .arg(v["NUMERONS"].asInteger())
                        .arg(v["SEQSERVNOTAITEM"].asInteger());
      s.ds().servicoNotaItem.emptyDataSet();
    });
    // Each entry reads client:invoice.item, and 0.0 means the row took no invoice.
    const QStringList esperado[] = {
        {"901:100.1", "901:100.1", "902:0.0"},  // one item takes both, fixed one included
        {"901:100.2", "901:100.3", "902:0.0"},  // by unit value, the fixed item skipped
        {"901:100.2", "901:100.3", "902:0.0"},  // each its own row
    };
    EXPECT_EQ(vinculos, esperado[m - 1]) << m << ": " << T(vinculos);
  }
}

}  // namespace
