// The instalment plan: the split and its due dates as a table of cases, the
// spreading of a corrected value, and the confirmation's refusals.
#include "../../../../platform/finance/tests/fixture_modelo.h"
#include "KuxDPDetalhamentoTitulo.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/titles.h>
#include <platform/registry.h>

using namespace platform;
using kux::TnListaTitulos;

namespace {

// Amounts are parsed from text, so 33.33 is compared as an exact decimal and never passes through
// a binary double.
Decimal D(const char* v) { return Decimal::fromString(QLatin1String(v)); }

class Plano : public ModeloTeste {
 protected:
  void SetUp() override {
    ModeloTeste::SetUp();
    FPlano = CriarDMNovoAs<TnKuxDPDetalhamentoTitulo>(QStringLiteral("TnKuxDPDetalhamentoTitulo"));
  }
  void TearDown() override {
    // The list is a singleton that outlives the test: without Clear a plan, and its confirmation,
    // would be carried into the next one.
    FPlano.reset();
    TnListaTitulos::GetInstance().Clear();
    ModeloTeste::TearDown();
  }
  // Executar takes no arguments and reads the header from the shared list, so the fields must be
  // set before it runs. In the cases below tipo 0 steps by month, 1 steps by dias days and 2 is a
  // single payment.
  void gerar(const char* total, int parcelas, const QDate& primeiro, int tipo = 0, int dias = 0) {
    TnListaTitulos& l = TnListaTitulos::GetInstance();
    l.Clear();
    l.CodigoEscrit = 1;
    l.CodigoCab = 7;
    l.CodigoPessoaFin = 1;
    l.CodigoConta = 13;
    l.DataEmissao = QDate(2027, 1, 5);
    l.Especie = "NF";
    l.Serie = "1";
    l.NumeroNF = 321;
    l.Observacao = "Aluguel";
    l.ValorTotal = D(total);
    l.Parcelas = parcelas;
    l.PrimeiroVencimento = primeiro;
    l.TipoVencimento = tipo;
    l.DiasVencimento = dias;
    FPlano->Executar();
  }
  // The walk leaves the cursor past the last row, which is why corrigir and vencimento position it
  // themselves by row number, counted from 1.
  QStringList linhas() {
    QStringList s;
    Dataset& ds = FPlano->nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next())
      s << QStringLiteral("%1 %2 %3")
               .arg(ds["PARCELA"].asInteger())
               .arg(ds["DTVENCTO"].asDate().toString("dd/MM/yyyy"), ds["VALORTOTAL"].asDecimal().toString());
    return s;
  }
  // The post is what spreads the difference over the later rows; the value alone would change
  // nothing else.
  void corrigir(int linha, const char* valor) {
    Dataset& ds = FPlano->nClientDataSet;
    ds.setRecNo(linha);
    ds.edit();
    ds["VALORTOTAL"].setValue(D(valor).toVariant());
    ds.post();
  }
  void vencimento(int linha, const QDate& d) {
    Dataset& ds = FPlano->nClientDataSet;
    ds.setRecNo(linha);
    ds.edit();
    ds["DTVENCTO"].setValue(d);
    ds.post();
  }
  DMPtr<TnKuxDPDetalhamentoTitulo> FPlano;
};

struct Caso {
  const char* nome;
  const char* total;
  int parcelas;
  QDate primeiro;
  int tipo, dias;
  QStringList esperado;
};

TEST_F(Plano, DivideOTotalEDataAsParcelas) {
  // 100.00 in three gives 33.33 twice and the last row takes the rest, 33.34. A first date at
  // month end keeps to month ends (31/01, 28/02, 31/03), while day 30 steps from the previous
  // date, so once February cuts it to 28 it stays 28.
  const Caso casos[] = {
      {"cem em três, fim de mês",
       "100.00",
       3,
       QDate(2027, 1, 31),
       0,
       0,
       {"1 31/01/2027 33.33", "2 28/02/2027 33.33", "3 31/03/2027 33.34"}},
      {"dia 30 segue do anterior",
       "90.00",
       3,
       QDate(2027, 1, 30),
       0,
       0,
       {"1 30/01/2027 30.00", "2 28/02/2027 30.00", "3 28/03/2027 30.00"}},
      {"dia 30 em ano bissexto",
       "90.00",
       3,
       QDate(2028, 1, 30),
       0,
       0,
       {"1 30/01/2028 30.00", "2 29/02/2028 30.00", "3 29/03/2028 30.00"}},
      {"dia variável de 15 dias",
       "10.00",
       3,
       QDate(2027, 1, 10),
       1,
       15,
       {"1 10/01/2027 3.33", "2 25/01/2027 3.33", "3 09/02/2027 3.34"}},
      {"à vista", "230.00", 1, QDate(2027, 1, 5), 2, 0, {"1 05/01/2027 230.00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    gerar(c.total, c.parcelas, c.primeiro, c.tipo, c.dias);
    EXPECT_EQ(linhas(), c.esperado);
  }
  // The user adds and removes no instalment.
  EXPECT_THROW(FPlano->nClientDataSet.append(), EAbort);
  // The row left over from the last case, the single payment, must survive both refusals.
  EXPECT_THROW(FPlano->nClientDataSet.remove(), EAbort);
  EXPECT_EQ(FPlano->nClientDataSet.recordCount(), 1);
}

TEST_F(Plano, ValorCorrigidoSeRepartePelasSeguintes) {
  gerar("100.00", 4, QDate(2027, 2, 10));
  // The 15.00 added to row 1 is taken from the three rows after it, 5.00 each: 25.00 becomes
  // 20.00.
  corrigir(1, "40.00");
  EXPECT_EQ(linhas(),
            (QStringList{"1 10/02/2027 40.00", "2 10/03/2027 20.00", "3 10/04/2027 20.00", "4 10/05/2027 20.00"}));
  // A share that does not divide: the last row takes the rounding.
  gerar("100.00", 4, QDate(2027, 2, 10));
  corrigir(2, "30.00");
  EXPECT_EQ(linhas(),
            (QStringList{"1 10/02/2027 25.00", "2 10/03/2027 30.00", "3 10/04/2027 22.50", "4 10/05/2027 22.50"}));
  // It is the difference that is spread, not the remainder split evenly: 5.00 over three rows adds
  // 1.67, 1.67 and 1.66 to 30.00, 22.50 and 22.50, and the sum is 100.00 again.
  corrigir(1, "20.00");
  EXPECT_EQ(linhas(),
            (QStringList{"1 10/02/2027 20.00", "2 10/03/2027 31.67", "3 10/04/2027 24.17", "4 10/05/2027 24.16"}));
}

TEST_F(Plano, ConfirmacaoMontaOsTitulosOuRecusa) {
  // The last row corrected moves nothing; the confirmation tells the sum.
  gerar("100.00", 4, QDate(2027, 2, 10));
  corrigir(4, "30.00");
  EXPECT_EQ(linhas().last(), "4 10/05/2027 30.00");
  EXPECT_EQ(linhas().first(), "1 10/02/2027 25.00");
  auto* roteiro = new ScriptedDialogs;
  DialogsGuard guarda{std::unique_ptr<Dialogs>(roteiro)};
  // Three rows of 25.00 and one of 30.00 make 105.00. "Corrigir" refuses the confirmation and
  // leaves the plan open for editing.
  roteiro->expect("Valor Calculado: 105,00\rValor Cabeçalho: 100,00", "Corrigir");
  EXPECT_FALSE(FPlano->Confirmar());
  corrigir(4, "25.00");
  // Zero values and falling dates, with "Cancelar" leaving the list unconfirmed.
  bool fechou = false;
  FPlano->OnConfirmarForm = [&fechou] { fechou = true; };
  // Rows 3 and 4 absorb the 25.00 and become 37.50 each, so the sum still matches and only the
  // zero value is refused.
  corrigir(2, "0.00");
  roteiro->expect("Não pode existir título com valor zerado!", "Cancelar");
  EXPECT_FALSE(FPlano->Confirmar());
  EXPECT_TRUE(fechou);
  EXPECT_FALSE(TnListaTitulos::GetInstance().Confirmado);
  gerar("100.00", 4, QDate(2027, 2, 10));
  // Row 2 falls due on 10/03, so 01/03 runs backwards. The post accepts it; the order of dates is
  // checked on confirming.
  vencimento(3, QDate(2027, 3, 1));
  roteiro->expect("A data de vencimento da parcela 3 não pode ser menor que a anterior informada!", "Corrigir");
  EXPECT_FALSE(FPlano->Confirmar());
  // Equal dates are accepted.
  vencimento(3, QDate(2027, 3, 10));
  // The earlier "Cancelar" already set the flag, so it is lowered to prove that this confirmation
  // closes the form by itself.
  fechou = false;
  ASSERT_TRUE(FPlano->Confirmar());
  EXPECT_TRUE(fechou);
  const TnListaTitulos& l = TnListaTitulos::GetInstance();
  EXPECT_TRUE(l.Confirmado);
  // The size is asserted first because the checks below index up to the fourth title.
  ASSERT_EQ(l.Titulos.size(), 4u);
  EXPECT_EQ(l.Titulos[2].DataVencimento, QDate(2027, 3, 10));
  EXPECT_EQ(l.Titulos[0].Documento, "NF/1/321");
  EXPECT_EQ(l.Titulos[0].Historico, "Aluguel");
  EXPECT_EQ(l.Titulos[3].Parcela, 4);
  EXPECT_TRUE(roteiro->done());
}

}  // namespace
