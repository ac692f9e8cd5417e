// The DARF emission on Firebird: debts of the invoices' withheld taxes per
// office, the grid's headers and marks, the driver fed only the marked debts,
// a refused debt reported while the others go on, and the printers offered.
#include <platform/process.h>
#include <platform/reports.h>

#include "ZuliDPEmitirDarfCodigoBarras.h"
#include "darf_fixture.h"

using namespace boleto_teste;

namespace {

TEST_F(Darf, UmCabecalhoPorEscritorioIrrfPrimeiro) {
  auto p = Listar();
  const QStringList l = Linhas(*p);
  ASSERT_EQ(l.size(), 4) << l.join('\n').toStdString();
  EXPECT_EQ(l[0], "    0001 - ESCRITORIO MODELO||||||0");
  EXPECT_EQ(l[1], "1 - CLIENTE UM|31/03/2025|1708/1|IRRF SERVICOS|22,50|22,50|0");
  EXPECT_EQ(l[2], "2 - CLIENTE DOIS|31/03/2025|1708/1|IRRF SERVICOS|1,50|1,50|0");
  EXPECT_EQ(l[3], "1 - CLIENTE UM|31/03/2025|5952/1|PIS/COFINS/CSLL|46,50|46,50|0");
  EXPECT_EQ(p->Debito(1)->Vencimento, QDate(2025, 4, 18));  // the 20th is a Sunday
  EXPECT_EQ(p->Debito(1)->TipoPeriodo, 2);
  EXPECT_EQ(p->Debito(0), nullptr);
  EXPECT_TRUE(p->PegarEstiloCelula(0, "NomeEmpresa").negrito);
  EXPECT_FALSE(p->PegarEstiloCelula(1, "NomeEmpresa").negrito);
  EXPECT_EQ(Linhas(*Listar("1")).size(), 2);
}

TEST_F(Darf, MarcasDoCabecalhoEDosDebitos) {
  auto p = Listar();
  Dataset& ds = p->nClientDataSet;
  ds.setRecNo(2);
  p->MarcarSelecionado();
  EXPECT_EQ(ds["Preencher"].asString(), "1");
  ds.first();
  EXPECT_EQ(ds["Preencher"].asString(), "0");  // a debt alone leaves its header
  int key = Qt::Key_Space;
  p->nDBGridKeyDown(key, Qt::NoModifier);  // the header takes its debts along
  EXPECT_EQ(ds.recNo(), 1);
  for (int r = 0; r < ds.recordCount(); ++r) EXPECT_EQ(ds.valueAt(r, ds["Preencher"].index()).toString(), "1") << r;
  p->MarcarTodos(-1);
  for (int r = 0; r < ds.recordCount(); ++r) EXPECT_EQ(ds.valueAt(r, ds["Preencher"].index()).toString(), "0") << r;
  p->MarcarTodos(-1);
  EXPECT_EQ(ds.valueAt(0, ds["Preencher"].index()).toString(), "1");
}

TEST_F(Darf, EmiteSoOsMarcadosERelataORecusado) {
  auto p = Listar();
  p->EmitirCodigoBarras(false);
  EXPECT_EQ(Gravador::execucoes, 0);
  EXPECT_TRUE(p->GetMsgTreeLista()->toText().contains("Nenhum débito foi marcado"));
  EXPECT_FALSE(p->GetMsgTreeLista()->toText().contains("Processo Concluído"));

  p->nClientDataSet.setRecNo(2);
  p->MarcarSelecionado();
  p->nClientDataSet.setRecNo(4);
  p->MarcarSelecionado();
  p->EmitirCodigoBarras(false);
  EXPECT_EQ(Gravador::adicionados, QStringList{"1 - CLIENTE UM:1708"});
  EXPECT_EQ(Gravador::execucoes, 1);
  const QString m = p->GetMsgTreeLista()->toText();
  EXPECT_TRUE(m.contains("DARF de 1 - CLIENTE UM não emitido: receita não aceita")) << m.toStdString();
  EXPECT_TRUE(m.contains("Processo Concluído")) << m.toStdString();
}

// The late-payment fine worked by hand: 0,33 % a day counted from the day
// after the due date, 20 % from the 61st day on, in cents half away from zero.
TEST(DarfMulta, TresCentesimosPorDiaAteVintePorCento) {
  const QDate vencimento(2025, 4, 18);
  const struct {
    const char* principal;
    QDate pagamento;
    const char* multa;
  } casos[] = {
      {"1000.00", vencimento.addDays(-3), "0.00"},  // early
      {"1000.00", vencimento, "0.00"},              // on the day
      {"1000.00", QDate(2025, 4, 19), "3.30"},      // 1 day
      {"1000.00", QDate(2025, 5, 18), "99.00"},     // 30 days: 9,90 %
      {"1000.00", QDate(2025, 6, 17), "198.00"},    // 60 days: 19,80 %
      {"1000.00", QDate(2025, 6, 18), "200.00"},    // 61 days: 20,13 % held at 20 %
      {"1000.00", QDate(2026, 4, 18), "200.00"},    // a year
      {"22.50", QDate(2025, 5, 8), "1.49"},         // 20 days: 6,60 % of 22,50 = 1,485
      {"15.15", QDate(2025, 4, 21), "0.15"},        // 3 days: 0,99 % of 15,15 = 0,149985
      {"0.00", QDate(2025, 6, 18), "0.00"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.principal) + " " + c.pagamento.toString("dd/MM/yyyy").toStdString());
    EXPECT_EQ(MultaMoraDarf(Decimal::fromString(c.principal), vencimento, c.pagamento), Decimal::fromString(c.multa));
  }
}

// The debts listed after their due date carry the fine of a payment on the
// clock's day, in the grid and in what the driver is given; interest stays 0.
TEST_F(Darf, DebitoVencidoLevaAMultaDoDia) {
  FRelogio.advance(qint64(28) * 24 * 3600 * 1000);  // 08/05/2025: 20 days after 18/04
  auto p = Listar("0");
  Dataset& ds = p->nClientDataSet;
  ds.setRecNo(2);
  EXPECT_EQ(ds["NomeEmpresa"].asString(), "1 - CLIENTE UM");
  EXPECT_EQ(ds["Multa"].asString(), "1,49");
  EXPECT_EQ(ds["Juro"].asDecimal(), Decimal());
  EXPECT_EQ(ds["Total"].asString(), "23,99");
  EXPECT_EQ(p->Debito(1)->Multa, Decimal::fromString("1.49"));
  EXPECT_EQ(p->Debito(1)->Juro, Decimal());
  EXPECT_EQ(p->Debito(1)->Total(), Decimal::fromString("23.99"));
}

TEST(DarfImpressoras, PdfNaoOferecidas) {
  EXPECT_EQ(ListaImpressorasDarf({"HP LaserJet", " pdfcreator ", "Bio PDF Writer", "Epson"}), "HP LaserJet=0;Epson=3");
}

}  // namespace
