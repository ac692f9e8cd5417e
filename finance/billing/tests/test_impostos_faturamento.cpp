// Tax values and due dates of the billing run.
#include "ZuliGerarNotaFiscalUtil.h"
#include "faturamento_fixture.h"

#include <platform/messages.h>

using namespace platform;
using namespace ZuliGerarNotaFiscal;

namespace {

class ImpostosFaturamento : public zuli::test::Faturamento {
protected:
  void SetUp() override {
    Faturamento::SetUp();
    FConexao->ExecuteDirect("update or insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT,"
                            " VALORSERVICOESCRIT, TIPOSERVICO, IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO,"
                            " FORMAQTDADE, CODIGOSERVICOESCRITAGRUP) values (91, 'SERVICO 91', 100, 1, '1', '0', '0',"
                            " '0', '1', '1', '0', 1, null) matching (CODIGOSERVICOESCRIT)");
    FConexao->ExecuteDirect("update CFGESCRITORIO set ALIQIRRF = 1.5, ALIQISS = 5, ALIQINSS = 0, VALORMINIMOINSS = 29,"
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
  // "líquido/irrf/iss/inss/vencimento" of the invoice of client 901 with one item.
  QString calcular(const char* total, int sistema = 0, bool* abortou = nullptr) {
    auto s = sonda();
    s->Param("pDesconsidDataVcto").SetAsString("0");
    s->prepararRun(true, QDate(2024, 3, 15));
    s->MontarFiltros();
    s->CarregarClientes();
    EXPECT_TRUE(s->CarregarConfiguracao());
    s->sistema(sistema);
    s->CriarDataSetsTemporarios();
    Dataset& d = s->cdsServicoNotaItem;
    d.append();
    d["CODIGOESCRIT"].setValue(1);
    d["SERIENS"].setValue("A");
    d["CODIGOCLIENTE"].setValue(901);
    d["CODIGOSERVICOESCRIT"].setValue(91);
    d["VALORTOTALSERVNOTAITEM"].setValue(QString(total));
    d["VALORUNITSERVNOTAITEM"].setValue(QString(total));
    d["CENTRALIZADO"].setValue(0);
    d["CODIGOMUNICIPAL"].setValue("0101");
    d.post();
    s->CalcularBasesImpostos();
    try {
      s->CalcularValoresImpostos();
    } catch (const EAbort&) {
      if (abortou) *abortou = true;
      return s->GetMsgTreeLista()->toText();
    }
    Dataset& n = s->cdsServicoNota;
    n.first();
    const auto f = [&n](const char* c) { return FormatarDecimal(n[c].asDecimal(), "0.00"); };
    return QString("%1/%2/%3/%4/%5").arg(f("VALORLIQUIDO"), f("VALORIRRF"), f("VALORISS"), f("VALORINSS"),
                                         n["DATAVCTO"].asDate().toString("dd/MM/yyyy"));
  }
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
  EXPECT_TRUE(antes.contains("Atenção! A Data de Vencimento gerada é menor que a Data de Emissão.")) << antes.toStdString();
  FConexao->ExecuteDirect("update SERVICOCONTRATO set DIAVCTO = 0, VENCIMENTOFIXOVAR = 2");
  abortou = false;
  EXPECT_TRUE(calcular("100", 0, &abortou).contains(Vdconsts::text("ZuliSServicoContratoDiaVctoNF")));
  EXPECT_TRUE(abortou);
}

}  // namespace
