// Tax values and due dates of the billing run.
#include "ZuliGerarNotaFiscalUtil.h"
#include "ZuliConjuntosFaturamento.h"
#include "faturamento_fixture.h"

#include <platform/messages.h>

#include <QScopeGuard>

using namespace platform;
using namespace ZuliGerarNotaFiscal;

namespace {

class ImpostosFaturamento : public zuli::test::Faturamento {
 protected:
  void SetUp() override {
    Faturamento::SetUp();
    FConexao->ExecuteDirect(
        "update or insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT,"
        " VALORSERVICOESCRIT, TIPOSERVICO, IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO,"
        " FORMAQTDADE, CODIGOSERVICOESCRITAGRUP) values (91, 'SERVICO 91', 100, 1, '1', '0', '0',"
        " '0', '1', '1', '0', 1, null) matching (CODIGOSERVICOESCRIT)");
    FConexao->ExecuteDirect(
        "update CFGESCRITORIO set ALIQIRRF = 1.5, ALIQISS = 5, ALIQINSS = 0, VALORMINIMOINSS = 29,"
        " VALORMINIMOIMPFEDERAL = 10, ALIQPIS = 0, ALIQCOFINS = 0, ALIQCSLL = 0"
        " where CODIGOESCRIT = 1");
    for (int c : {901, 902}) contrato(c);
    FConexao->ExecuteDirect("update SERVICOCONTRATO set IRRF = '1', INSS = '1', DIAVCTO = 10, VENCIMENTOFIXOVAR = 0");
    fixo(901, 91, QDate(2024, 1, 1));
  }
  void TearDown() override {
    FConexao->ExecuteDirect("update CFGESCRITORIO set ALIQIRRF = 0, ALIQISS = 0, ALIQINSS = 0 where CODIGOESCRIT = 1");
    Faturamento::TearDown();
  }
  // "líquido/irrf/iss/inss/vencimento" of each invoice of client 901 (joined by "; "): one item, and a
  // second one under another municipal code when `segundo` is given.
  using Parametros = std::initializer_list<std::pair<const char*, const char*>>;
  QString calcular(const char* total, int sistema = 0, bool* abortou = nullptr, const char* segundo = nullptr,
                   Parametros parametros = {}, const QDate& emissao = QDate(2024, 3, 15)) {
    QList<Item> itens{{901, total, "0101"}};
    if (segundo) itens << Item{901, segundo, "0202"};
    return calcular(itens, sistema, abortou, parametros, emissao);
  }
  // The same of each invoice of the items given, in their order.
  struct Item {
    int cliente;
    const char* total;
    const char* codigoMunicipal;
  };
  QString calcular(const QList<Item>& itens, int sistema, bool* abortou = nullptr, Parametros parametros = {},
                   const QDate& emissao = QDate(2024, 3, 15)) {
    zuli::test::Execucao::Alteracoes alteracoes{{"pDesconsidDataVcto", "0"},
                                                {"pDataEmissao", emissao.toString("dd/MM/yyyy")}};
    for (const auto& [alias, valor] : parametros) alteracoes.emplace_back(alias, valor);
    const auto execucao = zuli::test::Execucao::Com(alteracoes);
    zuli::test::Execucao& s = *execucao;
    try {
      MontarFiltros(s.ctx());
    } catch (const EAbort&) {
      if (abortou) *abortou = true;
      return s.mensagens().toText();
    }
    CarregarClientes(s.ctx());
    EXPECT_TRUE(CarregarConfiguracao(s.ctx()));
    s->sistemaNFSe = sistema;
    CriarDataSetsTemporarios(s.ctx());
    for (const Item& i : itens) {
      zuli::faturamento::ItemNota item;
      item.codigoEscrit = 1;
      item.serie = "A";
      item.cliente = i.cliente;
      item.servico = 91;
      item.total = item.unitario = Decimal::fromString(i.total);
      item.codigoMunicipal = i.codigoMunicipal;
      s.ds().servicoNotaItem.Acrescentar(item);
    }
    try {
      CalcularBasesImpostos(s.ctx());
      CalcularValoresImpostos(s.ctx());
    } catch (const EAbort&) {
      if (abortou) *abortou = true;
      return s.mensagens().toText();
    }
    FComplementos = s.ds().servicoNotaComplem.recordCount();
    FDetalhesIrrf = s.ds().baseIrrfInf.recordCount();
    FDetalhesIrrfNotas = zuli::test::Pares(&s.ds().baseIrrfInf, "NumeroNS", "NumeroNSDet");
    Dataset& n = s.ds().servicoNota;
    QStringList notas;
    for (n.first(); !n.eof(); n.next()) {
      const auto f = [&n](const char* c) { return FormatarDecimal(n[c].asDecimal(), "0.00"); };
      notas << QString("%1/%2/%3/%4/%5")
                   .arg(f("VALORLIQUIDO"), f("VALORIRRF"), f("VALORISS"), f("VALORINSS"),
                        n["DATAVCTO"].asDate().toString("dd/MM/yyyy"));
    }
    return notas.join("; ");
  }
  // A stored invoice of client 901 emitted on the run's date whose IRRF base of 500,00 withheld nothing.
  void notaGravada(int numero, const char* cancelada) {
    FConexao->ExecuteDirect("delete from SERVICONOTAIMPOSTO where CODIGOESCRIT = 1 and SERIENS = 'Z'");
    FConexao->ExecuteDirect("delete from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'Z'");
    FConexao->ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
        "VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, CANCELADANS, BASEIRRF, BASECSLL, BASEPIS, "
        "BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, "
        "VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, "
        "ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) values (1, 'Z', ?, 901, ?, ?, 1, 500, 500, 0, 500, ?, 500, "
        "0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 25, 0, 0, 1, current_timestamp, 1, 0, 0, 0, 0, 5, 0, 0)",
        {numero, QDate(2024, 3, 15), QDate(2024, 3, 15), cancelada});
    FConexao->ExecuteDirect(
        "insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, "
        "CODIGOIMPOSTO, VARIACAOIMPOSTO, VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIMPOSTO, VALORIMPOSTO, "
        "ALIQIMPOSTO) values (1, 'Z', ?, 1, 3, 1708, 1, 500, 500, 0, 500, 0, 1.5)",
        {numero});
  }
  int FComplementos = -1, FDetalhesIrrf = -1;
  QStringList FDetalhesIrrfNotas;  // "invoice/earlier invoice" of each IRRF detail row
};

TEST_F(ImpostosFaturamento, ValuesUnderTheirMinimumsAndTheNet) {
  EXPECT_EQ(calcular("1000"), "985,00/15,00/50,00/0,00/25/03/2024");
  EXPECT_EQ(calcular("500"), "500,00/0,00/25,00/0,00/25/03/2024");  // IRRF 7,50 below 10,00
  FConexao->ExecuteDirect("update CFGESCRITORIO set ALIQINSS = 1.2 where CODIGOESCRIT = 1");
  EXPECT_EQ(calcular("1000"), "985,00/15,00/50,00/0,00/25/03/2024");  // INSS 12,00 below 29,00
  FConexao->ExecuteDirect("update CFGESCRITORIO set ALIQINSS = 110 where CODIGOESCRIT = 1");
  EXPECT_EQ(calcular("1000"), "0,00/0,00/0,00/1000,00/25/03/2024");  // the net is exhausted by the INSS
  FConexao->ExecuteDirect("update CFGESCRITORIO set ALIQINSS = 0, ALIQIRRF = 0 where CODIGOESCRIT = 1");
  EXPECT_EQ(calcular("333.33", 41), "333,33/0,00/16,67/0,00/25/03/2024");
}

TEST_F(ImpostosFaturamento, ADueDateBeforeTheEmissionStopsTheRun) {
  FConexao->ExecuteDirect("update SERVICOCONTRATO set DIAVCTO = 0, VENCIMENTOFIXOVAR = 0");
  bool abortou = false;
  // Base date 15/03 + 0 days is the emission date: accepted.
  EXPECT_EQ(calcular("100", 0, &abortou).right(10), "15/03/2024");
  EXPECT_FALSE(abortou);
  FConexao->ExecuteDirect("update SERVICOCONTRATO set DIAVCTO = 10, VENCIMENTOFIXOVAR = 1");
  const QString antes = calcular("100", 0, &abortou);
  EXPECT_TRUE(abortou) << antes.toStdString();
  EXPECT_TRUE(antes.contains("Atenção! A Data de Vencimento gerada é menor que a Data de Emissão."))
      << antes.toStdString();
  FConexao->ExecuteDirect("update SERVICOCONTRATO set DIAVCTO = 0, VENCIMENTOFIXOVAR = 2");
  abortou = false;
  EXPECT_TRUE(calcular("100", 0, &abortou).contains(Vdconsts::text("ZuliSServicoContratoDiaVctoNF")));
  EXPECT_TRUE(abortou);
}

// The single due date (pDesconsidDataVcto on or empty) against an emission on
// Sunday 17/03/2024; the contract alone would fall due on 25/03 (base + 10).
TEST_F(ImpostosFaturamento, TheSingleDueDateIsAskedForAndNeverPulledBeforeTheEmission) {
  struct Caso {
    const char* forma;
    const char* unica;
    const char* data;
    int sabDomFer;
    const char* esperado;  // the due date, or a piece of the refusal
  } casos[] = {
      {"2", "", "", 2, "Informe a Data Vencimento (pDataVcto)"},
      {"2", "1", "", 0, "use pDesconsidDataVcto=0"},
      {"2", "1", "17/03/2024", 2,
       "A Data Vencimento (pDataVcto) 17/03/2024 cai em sábado, domingo ou feriado e o contrato do cliente 901 a "
       "antecipa para 15/03/2024, antes da Data de Emissão 17/03/2024."},
      {"2", "1", "10/03/2024", 0, "A Data Vencimento (pDataVcto) 10/03/2024 é anterior à Data de Emissão 17/03/2024."},
      {"2", "1", "17/03/2024", 1, "18/03/2024"},
      {"2", "", "20/03/2024", 2, "20/03/2024"},
      {"2", "0", "", 2, "25/03/2024"},
      // A cash sale has no date to give: due when issued, whatever the weekend rule.
      {"1", "", "", 2, "17/03/2024"},
      {"1", "1", "", 1, "17/03/2024"},
  };
  for (const Caso& c : casos) {
    FConexao->ExecuteDirect("update SERVICOCONTRATO set VCTOSABDOMFER = ?", {c.sabDomFer});
    bool abortou = false;
    const QString r =
        calcular("100", 0, &abortou, nullptr,
                 {{"pFormaPgto", c.forma}, {"pDesconsidDataVcto", c.unica}, {"pDataVcto", c.data}}, QDate(2024, 3, 17));
    const QString quando = QString("%1/%2/%3/%4").arg(c.forma, c.unica, c.data).arg(c.sabDomFer);
    if (QString(c.esperado).size() == 10) {
      EXPECT_FALSE(abortou) << quando.toStdString() << ": " << r.toStdString();
      EXPECT_EQ(r.right(10), c.esperado) << quando.toStdString();
    } else {
      EXPECT_TRUE(abortou) << quando.toStdString();
      EXPECT_TRUE(r.contains(QString::fromUtf8(c.esperado))) << quando.toStdString() << ": " << r.toStdString();
    }
  }
  FConexao->ExecuteDirect("update SERVICOCONTRATO set VCTOSABDOMFER = 0");
}

TEST_F(ImpostosFaturamento, EarlierInvoicesOfTheClientAndDateAddTheirIrrfBase) {
  // Stored earlier 500,00 of the same date: 1 000,00 x 1,5 % = 15,00, nothing withheld before.
  notaGravada(1, "0");
  EXPECT_EQ(calcular("500"), "485,00/15,00/25,00/0,00/25/03/2024");
  EXPECT_EQ(FDetalhesIrrf, 1);
  // A cancelled one does not count.
  notaGravada(1, "1");
  EXPECT_EQ(calcular("500"), "500,00/0,00/25,00/0,00/25/03/2024");
  EXPECT_EQ(FDetalhesIrrf, 0);
  // Two invoices of the same run (the system cuts by municipal code): the second takes the first's base.
  EXPECT_EQ(calcular("500", 3, nullptr, "500"),
            "500,00/0,00/25,00/0,00/25/03/2024; 485,00/15,00/25,00/0,00/25/03/2024");
  // System 7 does not gather the run's own invoices (nor cut them).
  EXPECT_EQ(calcular("500", 7, nullptr, "500"), "985,00/15,00/50,00/0,00/25/03/2024");
}

// Two clients of one company, two invoices each (cut by municipal code): an
// invoice sums the company's invoices computed before it in the run, with
// what they withheld, never those still to come.
TEST_F(ImpostosFaturamento, InvoicesOfOneCompanySumThoseComputedBeforeThem) {
  const QVariant retencoes = nDMSQLDataSet().PegarValorCampo("OPCAOSISTEMA", "RETENCOESFIN", {});
  FConexao->ExecuteDirect("update OPCAOSISTEMA set RETENCOESFIN = 2");
  FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '99.901.000/0002-00' where CODIGOCLIENTE = 902");
  const auto restaurar = qScopeGuard([&] {
    FConexao->ExecuteDirect("update OPCAOSISTEMA set RETENCOESFIN = ?", {retencoes});
    FConexao->ExecuteDirect("update CLIENTE set INSCRFEDERAL = '99.902.000/0001-00' where CODIGOCLIENTE = 902");
  });
  // 100 (901): 500 x 1,5 % = 7,50, below 10,00; 902's are not computed yet.
  // 101 (901): (500 + 500) x 1,5 % = 15,00.
  // 102 (902): (300 + 1 000) x 1,5 % - 15,00 = 4,50, withheld before: no minimum.
  // 103 (902): (200 + 1 300) x 1,5 % - 19,50 = 3,00.
  EXPECT_EQ(calcular({{901, "500", "0101"}, {901, "500", "0202"}, {902, "300", "0101"}, {902, "200", "0202"}}, 3)
                .toStdString(),
            "500,00/0,00/25,00/0,00/25/03/2024; 485,00/15,00/25,00/0,00/25/03/2024; "
            "295,50/4,50/15,00/0,00/25/03/2024; 197,00/3,00/10,00/0,00/25/03/2024");
  // The company's other client first, then the client's own, in the order they were made; the invoice itself last.
  EXPECT_EQ(FDetalhesIrrfNotas.join(' ').toStdString(),
            "100/100 101/100 101/101 102/100 102/101 102/102 103/100 103/101 103/102 103/103");
}

TEST_F(ImpostosFaturamento, EachAcceptedInvoiceGetsItsComplementUnderAnNfseSystem) {
  calcular("500", 3, nullptr, "500");
  EXPECT_EQ(FComplementos, 2);
  calcular("500", 0, nullptr, "500");
  EXPECT_EQ(FComplementos, 0);
  // System 21 from 23/02/2015 takes a letter as tax situation; a number stops the run.
  FConexao->ExecuteDirect("update CFGESCRITORIO set SITUACAOTRIBUTARIAIPM = 'T' where CODIGOESCRIT = 1");
  calcular("500", 21);
  EXPECT_EQ(FComplementos, 1);
  FConexao->ExecuteDirect("update CFGESCRITORIO set SITUACAOTRIBUTARIAIPM = '1' where CODIGOESCRIT = 1");
  bool abortou = false;
  const QString msgs = calcular("500", 21, &abortou);
  FConexao->ExecuteDirect("update CFGESCRITORIO set SITUACAOTRIBUTARIAIPM = null where CODIGOESCRIT = 1");
  EXPECT_TRUE(abortou);
  EXPECT_TRUE(
      msgs.contains(Vdconsts::text("ZuliSSituacaoRPSInvalidaSaoPauloSP", {"posterior ou igual", "23/02/2015", "2"})))
      << msgs.toStdString();
}

}  // namespace
