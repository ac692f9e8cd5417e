// The companions that change one line of a transaction: the detailing
// (amounts, checks, history replication, close box), the cost-centre split
// (restrictions, limits, the rows kept) and the cheques (the mode table,
// received, own and portfolio cheques, their statuses through save, reload
// and deletion).
#include "../../../platform/finance/tests/fixture_modelo.h"
#include "fixture_companheiros.h"
#include "../../accounts/KuxPlanoContas.h"
#include "KuxDPTransacao.h"
#include "KuxDPTransacaoCheque.h"
#include "KuxDPTransacaoDetalhamento.h"
#include "KuxDPTransacaoRateioCentroCusto.h"
#include "KuxPkPbFuncoes.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>

#include <QRegularExpression>

using namespace platform;
using namespace kux;
using platform::test::EntrarComoAdministrador;

namespace {

using namespace companheiros;

// Each test builds lines on the shared transaction, opens a companion on one of them and reads the
// line, or the tables after a save. The rows written here are the ones that the companions look
// up: accounts, histories, a person with a bank account, and two titles.
class Companheiros : public CompanheirosTeste {
 protected:
  void SetUp() override {
    CompanheirosTeste::SetUp();
    // The tables are emptied from the one that holds the others' codes down to the ones referred
    // to: bank account, agency, bank, person.
    for (const char* t : {"PESSOACONTABANC", "AGENCIA", "BANCO", "PESSOAFINANCEIRO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    conta(7, 2, "1.01.005", "Cheques em Carteira", 3);
    // Account 12 is the parent of 14 by its classification, 4.02 over 4.02.001; the split tests
    // rely on it to pass a restriction down.
    conta(12, 1, "4.02", "Despesas Gerais");
    conta(14, 2, "4.02.001", "Material");
    conta(30, 2, "4.03.001", "Juros Pagos");
    conta(31, 2, "3.02.001", "Descontos Obtidos");
    conta(32, 2, "3.02.002", "Juros Recebidos");
    conta(33, 2, "4.03.002", "Descontos Concedidos");
    FConexao->ExecuteDirect(
        "insert into KUXCFGFINANCEIRO (CODIGOESCRIT, DATAINICIOUTILKUX, UTILCENTROCUSTO, INICIOUTILCENTROCUSTO,"
        " CONTAJUROSDEB, CONTADESCONTODEB, CONTAJUROSCRED, CONTADESCONTOCRED) values (1, '2026-01-01', '1',"
        " '2026-01-01', 30, 31, 32, 33)");
    // Only histories 1 and 2 are written, and the detailing test uses 99 as a code that does not
    // exist.
    for (int h : {1, 2})
      FConexao->ExecuteDirect(
          "update or insert into KUXHISTORICO (CODIGOHISTCTB, DESCRHISTCTB) values (?, ?) matching (CODIGOHISTCTB)",
          {h, QStringLiteral("Histórico %1").arg(h)});
    FConexao->ExecuteDirect("insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, NOME, INSCFEDERAL) values (1, 'Um', '1')");
    FConexao->ExecuteDirect("insert into BANCO (CODIGOBANCO, NOMEBANCO) values (1, 'Banco Um')");
    FConexao->ExecuteDirect("insert into AGENCIA (CODIGOAGENCIABANC, CODIGOBANCO, NUMEROAGENCIA) values (10, 1, 1234)");
    FConexao->ExecuteDirect(
        "insert into PESSOACONTABANC (CODIGOPESSOAFIN, CODIGOCONTABANC, CODIGOAGENCIABANC, NRCONTABANC, DGCONTABANC)"
        " values (1, 5, 10, '5555', '1')");
    // Account 4 is tied to person 1 and bank account 5. An own cheque drawn on it takes its
    // holder, agency and number from this link.
    FConexao->ExecuteDirect("update KUXCONTA set CODIGOPESSOACONTA = 1, CODIGOCONTABANC = 5 where CODIGOCONTA = 4");
    // A payable of supplier 1 and a general receivable, 100,00 each.
    titulo(2, 1, 1, 13, "100.00");
    titulo(1, 7, 1, 10, "100.00");
    // The next GetInstance builds a new transaction, so nothing set before this point reaches the
    // test.
    TTransacao::Destruir();
  }

  // Writes a header and one open instalment, a payable for tipo 2 and otherwise a receivable. Both
  // pairs of tables have the same shape, so the names are filled in: the suffix PAG or REC turns
  // VALOR%4 into VALORPAG or VALORREC. The person is 1 in each case.
  void titulo(int tipo, int cab, int codigo, int conta, const char* valor) {
    const bool pagar = tipo == 2;
    // Matching on the header's key lets a second instalment of the same title reuse its header.
    FConexao->ExecuteDirect(
        QStringLiteral("update or insert into %1 (CODIGOESCRIT, %2, CODIGOPESSOAFIN, CODIGOCONTA, %3, PARCELASCAB)"
                       " values (1, ?, 1, ?, ?, 1) matching (CODIGOESCRIT, %2)")
            .arg(pagar ? "KUXCONTAPAGARCAB" : "KUXCONTARECEBERCAB", pagar ? "CODIGOPAGARCAB" : "CODIGORECEBERCAB",
                 pagar ? "VALORPAGCAB" : "VALORRECCAB"),
        {cab, conta, D(valor).toVariant()});
    const QString s = pagar ? QStringLiteral("PAG") : QStringLiteral("REC");
    FConexao->ExecuteDirect(
        QStringLiteral("insert into %1 (CODIGOESCRIT, %2, %3, PARCELA%4, DATALANCAMENTO%4, DATAVENCIMENTO%4, VALOR%4,"
                       " SALDO%4, SITUACAO%4, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTO%4) values (1, ?, ?, 1, ?, ?, ?,"
                       " ?, 1, ?, 1, ?)")
            .arg(pagar ? "KUXCONTAPAGAR" : "KUXCONTARECEBER", pagar ? "CODIGOPAGARCAB" : "CODIGORECEBERCAB",
                 pagar ? "CODIGOPAGAR" : "CODIGORECEBER", s),
        {cab, codigo, QDate(2026, 11, 1), dia, D(valor).toVariant(), D(valor).toVariant(), conta,
         QStringLiteral("NF-%1/%2").arg(cab).arg(codigo)});
  }

  // A title line as the picker builds it: its open balance.
  static TConta& linhaTitulo(TTransacao& t, int tipo, int cab, int conta) {
    // The line belongs to the transaction, and the reference returned is good only as long as that
    // transaction lives. Value and balance are set to 100.00 here and not read from the stored
    // title.
    TConta& c = linha(t.NovaContaOrigem(), conta, "100.00");
    c.Titulo = std::make_unique<TTitulo>();
    *c.Titulo = TTitulo{.CodigoEscrit = 1,
                        .Tipo = tipo,
                        .CodigoCab = cab,
                        .CodigoTitulo = 1,
                        .CodigoConta = conta,
                        .CodigoPessoaFin = 1,
                        .Documento = "NF",
                        .DataVencimento = dia,
                        .ValorNominal = D("100.00"),
                        .Saldo = D("100.00"),
                        .NomePessoa = "Fornecedor Um"};
    return c;
  }
  // The companion works on the caller's line, which must outlive it. The parameters are a copy:
  // the line changes only when they are applied on closing. lista is 1 for an origin and 2 for a
  // destination.
  static DMPtr<TnKuxDPTransacaoDetalhamento> detalhar(TConta& c, int lista = 1) {
    auto dm = CriarDMNovoAs<TnKuxDPTransacaoDetalhamento>("TnKuxDPTransacaoDetalhamento");
    dm->Preparar(c, lista, dia);
    return dm;
  }
  // With no control on the screen to lose the focus, the exit handler is called by hand. It is
  // what checks the value and works out the total; tests that set a parameter directly skip this
  // step on purpose.
  static void digitar(TnDMPowerParam& dm, const QString& alias, const QString& texto) {
    TnpqParamItem& p = dm.Param(alias);
    p.SetAsString(texto);
    dm.npqPowerParamParamExit(p);
  }
  // Returns the text of the refusal, or an empty string when f goes through, so comparing with the
  // expected message also fails if nothing was refused. Exceptions of other types are not caught.
  template <class F>
  static QString recusa(F f) {
    try {
      f();
    } catch (const Error& e) {
      return e.mensagem();
    }
    return {};
  }
};

TEST(TextosCompanheiros, EveryTextIsInTheCatalogueAndNoneRunsHeadless) {
  for (const char* id : {"KuxSReplicarHistorico", "KuxSJurosMenorQueNegociacao", "KuxSMultaMenorQueNegociacao",
                         "KuxSDescontoMenorQueNegociacao", "KuxSRemoverRateio", "KuxSCodigoCentroCustoInvalido",
                         "KuxSCentroCustoNaoPermitido", "KuxSContaBancNaoLocalizada", "KuxSAgenciaNaoLocalizada",
                         "KuxSExcluirRegistroAtual", "KuxSTotalChequesDifere", "KuxSInformeDataDevTroco",
                         "KuxSCompanheiroSemTela", "KuxSChequeMovimentadoPosterior"})
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
  // Without a line to hand over, --run names the page's load instead.
  for (const char* classe :
       {"TnKuxDPTransacaoDetalhamento", "TnKuxDPTransacaoRateioCentroCusto", "TnKuxDPTransacaoCheque"}) {
    // The companions need a line from the page and cannot run alone, so the reason they give has
    // to name the command that does work.
    auto dm = CriarDMNovoAs<TnDMPowerParam>(classe);
    EXPECT_TRUE(dm->MotivoSemTela().contains("--run TnKuxDPTransacao ")) << classe;
  }
}

// ---- detailing ----

TEST_F(Companheiros, DetalhamentoTotalEChecagens) {
  TTransacao& t = nova(TFinalidadeAcerto::tsPagamento);
  TConta& c = linhaTitulo(t, 2, 1, 13);
  auto dm = detalhar(c);
  // The total takes interest and fine, less the discount; the fee is apart.
  for (const auto& [alias, v] : {std::pair{"pJuroConta", "2,00"}, std::pair{"pMultaConta", "1,00"},
                                 std::pair{"pDescontoConta", "3,00"}, std::pair{"pTarifaConta", "5,00"}})
    digitar(*dm, alias, v);
  // 100.00 + 2.00 + 1.00 - 3.00 = 100.00. The fee of 5.00 would make it 105.00 if it were counted.
  EXPECT_EQ(dm->TotalDigitado(), D("100.00"));
  EXPECT_EQ(dm->Param("pValorTotal").GetAsDecimal(), D("100.00"));
  // A payment may not settle more than the title holds.
  dm->Param("pValorConta").SetAsString("120,00");
  EXPECT_EQ(recusa([&] { dm->npqPowerParamParamExit(dm->Param("pValorConta")); }),
            TKuxMensagens::ContaMaiorQueTitulo());
  // The close box runs the same checks and keeps the line as it was.
  EXPECT_EQ(recusa([&] { dm->FecharForm(false); }), TKuxMensagens::ContaMaiorQueTitulo());
  // The interest of 2.00 typed above has not reached the line either: a refused close applies none
  // of the parameters.
  EXPECT_EQ(c.ValorConta, D("100.00"));
  EXPECT_TRUE(c.ValorJuro.isZero());
  // The amount is put right first, so that the unknown history is what stops the close this time.
  dm->Param("pValorConta").SetAsString("100,00");
  dm->Param("pHistorico").SetAsInteger(99);
  EXPECT_EQ(recusa([&] { dm->FecharForm(false); }), TKuxMensagens::HistoricoNaoLocalizado());
  dm->Param("pHistorico").SetAsInteger(1);
  dm->FecharForm(false);
  // What goes toward the title is its part less the discount.
  EXPECT_EQ(c.ValorConta, D("97.00"));
  // Value and discount are kept apart, 97.00 and 3.00; ValorNaTela adds them back and shows the
  // 100.00 that was typed.
  EXPECT_EQ(c.ValorDesconto, D("3.00"));
  EXPECT_EQ(c.ValorTarifa, D("5.00"));
  EXPECT_EQ(c.CodigoHistCtb, 1);
  EXPECT_EQ(KuxPkPbFuncoes::ValorNaTela(c), D("100.00"));
}

TEST_F(Companheiros, DetalhamentoNegociadoELinhaBloqueada) {
  TTransacao& t = nova(TFinalidadeAcerto::tsRecebimento);
  TConta& c = linhaTitulo(t, 1, 7, 10);
  // A negotiated title sets a floor for interest, fine and discount. They are checked in that
  // order, so each value filled in below uncovers the next refusal; the last one is a discount of
  // 3.00 against the 4.00 agreed.
  c.Titulo->Negociacao = 2;
  c.Titulo->JuroNegociado = D("2.00");
  c.Titulo->MultaNegociada = D("1.00");
  c.Titulo->DescontoNegociado = D("4.00");
  auto dm = detalhar(c);
  EXPECT_EQ(recusa([&] { dm->Aplicar(); }), Vdconsts::text("KuxSJurosMenorQueNegociacao"));
  dm->Param("pJuroConta").SetAsString("2,00");
  EXPECT_EQ(recusa([&] { dm->Aplicar(); }), Vdconsts::text("KuxSMultaMenorQueNegociacao"));
  dm->Param("pMultaConta").SetAsString("1,00");
  dm->Param("pDescontoConta").SetAsString("3,00");
  EXPECT_EQ(recusa([&] { dm->Aplicar(); }), Vdconsts::text("KuxSDescontoMenorQueNegociacao"));

  // A transaction of this type locks its lines. The companion reads that when it is prepared, so a
  // new one is opened.
  t.TipoAcerto = TTipoAcerto::taIntegracaoLocacao;
  auto bloqueado = detalhar(c);
  for (TnpqParamItem* p : bloqueado->npqPowerParam.items()) EXPECT_FALSE(p->enabled()) << p->alias().toStdString();
  // Setting a value in code is not stopped by the disabled parameter; the close has to leave a
  // locked line alone, and the interest stays at zero.
  bloqueado->Param("pJuroConta").SetAsString("9,00");
  bloqueado->FecharForm(false);
  EXPECT_TRUE(c.ValorJuro.isZero());
}

TEST_F(Companheiros, DetalhamentoReplicaHistoricoEmTodasAsOrigens) {
  // A second title gives the transaction another origin, without which there would be nothing to
  // copy the history to.
  titulo(2, 2, 1, 13, "50.00");
  TTransacao& t = nova(TFinalidadeAcerto::tsPagamento);
  TConta& a = linhaTitulo(t, 2, 1, 13);
  TConta& b = linhaTitulo(t, 2, 2, 13);
  // Only line a is opened. Line b can get its history and complement from nowhere but the answer
  // "Sim" on closing.
  auto dm = detalhar(a);
  dm->Param("pHistorico").SetAsInteger(2);
  dm->Param("pComplemento").SetAsString("Pagamento combinado");
  auto* dlg = new ScriptedDialogs;
  dlg->expect("Deseja replicar o histórico para os dos demais títulos?", "Sim");
  DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
  dm->FecharForm(false);
  EXPECT_TRUE(dlg->done());
  for (const TConta* c : {&a, &b}) {
    EXPECT_EQ(c->CodigoHistCtb, 2);
    EXPECT_EQ(c->ComplementoHistorico, "Pagamento combinado");
  }
}

TEST_F(Companheiros, DetalhamentoTrocoDoRecebimentoFaturado) {
  TTransacao& t = nova(TFinalidadeAcerto::tsRecebimento);
  t.TipoAcerto = TTipoAcerto::taIntegracaoFaturamento;
  // The change field shows for a title of the invoicing type in a receipt that comes from
  // invoicing.
  TConta& c = linhaTitulo(t, TipoTituloFaturamento, 7, 10);
  auto dm = detalhar(c);
  EXPECT_TRUE(dm->Param("pTrocoConta").visible());
  digitar(*dm, "pValorConta", "120,00");
  // 120.00 typed against a balance of 100.00 leaves 20.00 of change. A receipt takes this where
  // the payment above was refused.
  EXPECT_EQ(dm->Param("pTrocoConta").GetAsDecimal(), D("20.00"));
  EXPECT_TRUE(dm->Param("pDataDevTroco").required());
  EXPECT_EQ(dm->Param("pDataDevTroco").GetAsDate(), dia);
  // The date was filled in with the transaction's own; it is cleared to show that change cannot be
  // given without one.
  dm->Param("pDataDevTroco").Clear();
  EXPECT_EQ(recusa([&] { dm->FecharForm(false); }), Vdconsts::text("KuxSInformeDataDevTroco"));
  dm->Param("pDataDevTroco").SetAsDate(dia);
  // The change given back does not settle the title; shown again, the value is as typed.
  dm->FecharForm(false);
  EXPECT_EQ(c.ValorConta, D("100.00"));
  EXPECT_EQ(c.ValorTroco, D("20.00"));
  EXPECT_EQ(c.DataDevTroco, dia);
  // The line holds 100.00 and 20.00 apart; opened again, the field shows their sum, 120.00. Typing
  // 100.00 takes away the change, and with it the need for a date.
  dm = detalhar(c);
  EXPECT_EQ(dm->Param("pValorConta").GetAsDecimal(), D("120.00"));
  digitar(*dm, "pValorConta", "100,00");
  EXPECT_TRUE(dm->Param("pTrocoConta").GetAsDecimal().isZero());
  EXPECT_FALSE(dm->Param("pDataDevTroco").required());
}

// A receivable of 100,00 settled with 2,00 interest and 5,00 discount, saved,
// reloaded, changed and deleted: the balances follow the entries each time.
TEST_F(Companheiros, RecebimentoComJurosEDescontoDetalhado) {
  TTransacao& t = nova(TFinalidadeAcerto::tsRecebimento);
  TConta& c = linhaTitulo(t, 1, 7, 10);
  // The movement's sign comes from the operation and the side of the line; the entries saved below
  // carry it.
  c.TipoMovimento = t.TipoMovOrigem();
  {
    auto dm = detalhar(c);
    digitar(*dm, "pJuroConta", "2,00");
    digitar(*dm, "pDescontoConta", "5,00");
    // 100.00 + 2.00 - 5.00: the client hands over 97.00, and the cash line below must bring in the
    // same amount.
    EXPECT_EQ(dm->Param("pValorTotal").GetAsDecimal(), D("97.00"));
    dm->FecharForm(false);
  }
  t.RecalcularTotais();
  EXPECT_EQ(t.TotalOrigem().abs(), D("97.00"));
  TConta& caixa = linha(t.NovaContaDestino(), 3, "97.00");
  caixa.TipoMovimento = t.TipoMovDestino();
  t.RecalcularTotais();
  ASSERT_TRUE(t.Salvar()) << (t.Mensagens().empty() ? "" : t.Mensagens().front().Mensagem.toStdString());
  const int codigo = t.CodigoTransacao;
  // Debits and credits meet at 102.00: 97.00 in cash and 5.00 of discount granted, against 100.00
  // of the title and 2.00 of interest received. Accounts 32 and 33 come from the office's
  // configuration.
  EXPECT_EQ(linhas("select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA from KUXCAIXA order by CODIGOCONTA"),
            (QStringList{"3|1|97.00", "10|-1|100.00", "32|-1|2.00", "33|1|5.00"}));
  // The settlement keeps 95.00, the title's 100.00 less the discount, with interest in its own
  // column. 95.00 and 5.00 together bring the balance to zero.
  EXPECT_EQ(linhas("select VALORBAIXA, VALORJUROBAIXA, VALORDESCBAIXA from KUXCONTARECEBERBAIXA"),
            QStringList{"95.00|2.00|5.00"});
  EXPECT_EQ(linhas("select SALDOREC, SITUACAOREC from KUXCONTARECEBER"), QStringList{"0.00|3"});
  EXPECT_TRUE(divergencias().isEmpty());
  {
    // The page's headless load prints the charges under the title's line.
    auto pagina = CriarDMNovoAs<TnKuxDPTransacao>("TnKuxDPTransacao");
    // Office, code and date are enough to find the saved transaction; the page fills its grids
    // from it.
    TnpqPowerParam& p = pagina->npqPowerParam;
    p.Param("pCodigoEscrit").SetAsInteger(1);
    p.Param("pCodigoAcerto").SetAsInteger(codigo);
    p.Param("pDataOper").SetAsDate(dia);
    ASSERT_EQ(ProcessRunner().run(*pagina).status, RunResult::Status::Concluido);
    EXPECT_TRUE(pagina->PegarSaidas().contains("  Encargos: Juros 2,00, Desconto 5,00"))
        << pagina->PegarSaidas().join('\n').toStdString();
    // Its row shows the part of the title settled, as the detailing does.
    pagina->Linhas().CdsOrigem.first();
    EXPECT_EQ(pagina->Linhas().CdsOrigem["VALOR"].asDecimal(), D("100.00"));
  }

  TTransacao::Destruir();
  // With only the key set on a new instance, whatever the line shows next comes from the tables
  // and not from memory.
  TTransacao& r = TTransacao::GetInstance();
  r.CodigoEscrit = 1;
  r.CodigoTransacao = codigo;
  ASSERT_TRUE(r.CarregarTransacao());
  TConta& o = *r.ContasOrigem().front();
  {
    auto dm = detalhar(o);
    // The stored 95.00 and the discount of 5.00 make up 100.00 again, so opening and closing a
    // saved line does not shrink it.
    EXPECT_EQ(dm->Param("pValorConta").GetAsDecimal(), D("100.00"));
    EXPECT_EQ(dm->Param("pJuroConta").GetAsDecimal(), D("2.00"));
    EXPECT_EQ(dm->Param("pDescontoConta").GetAsDecimal(), D("5.00"));
    digitar(*dm, "pJuroConta", "3,00");
    dm->FecharForm(false);
  }
  // Interest goes from 2.00 to 3.00, so the total is now 100.00 + 3.00 - 5.00 = 98.00 and the cash
  // line has to follow it.
  r.ContasDestino().front()->SetValorConta(D("98.00"));
  r.RecalcularTotais();
  ASSERT_TRUE(r.Salvar()) << (r.Mensagens().empty() ? "" : r.Mensagens().front().Mensagem.toStdString());
  // One row only: saving again replaces the settlement and does not add a second one.
  EXPECT_EQ(linhas("select VALORBAIXA, VALORJUROBAIXA, VALORDESCBAIXA from KUXCONTARECEBERBAIXA"),
            QStringList{"95.00|3.00|5.00"});
  EXPECT_TRUE(divergencias().isEmpty());
  ASSERT_TRUE(r.Deletar());
  // Deleting gives the title its full balance back and returns it to situation 1, open.
  EXPECT_EQ(linhas("select SALDOREC, SITUACAOREC from KUXCONTARECEBER"), QStringList{"100.00|1"});
  EXPECT_TRUE(linhas("select * from KUXCAIXA").isEmpty());
  EXPECT_TRUE(divergencias().isEmpty());
}

// ---- cost-centre split ----

class Rateio : public Companheiros {
 protected:
  void SetUp() override {
    Companheiros::SetUp();
    // Centre 2 is a group, type 1, over 2.1, 2.2 and 2.3. Centre 8 is classified "20", which
    // begins with the same character but lies outside the group, and 3.1 belongs to another
    // branch.
    for (const auto& [codigo, tipo, classif] :
         {std::tuple{2, 1, "2"}, std::tuple{3, 2, "2.1"}, std::tuple{4, 2, "2.2"}, std::tuple{7, 2, "2.3"},
          std::tuple{8, 2, "20"}, std::tuple{5, 2, "3.1"}})
      FConexao->ExecuteDirect(
          "insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO, DESCRCENTROCUSTO)"
          " values (?, ?, ?, ?)",
          {codigo, tipo, classif, QStringLiteral("Centro %1").arg(classif)});
    FConexao->ExecuteDirect("insert into KUXCONTARATEIORESTR (CODIGOCONTA, CODIGOCENTROCUSTO) values (13, 2)");
    FConexao->ExecuteDirect("insert into KUXCONTARATEIORESTR (CODIGOCONTA, CODIGOCENTROCUSTO) values (12, 5)");
  }
  // Adds one share the way the grid does. If the post is refused, the row stays in the dataset
  // still being inserted, and the caller must cancel it or correct it.
  static void ratear(TnKuxDPTransacaoRateioCentroCusto& dm, qint64 centro, const char* valor) {
    Dataset& ds = dm.Rateios();
    ds.append();
    dm.DigitarCentroCusto(centro);
    ds["VALORRATEIO"].setValue(QVariant::fromValue(D(valor)));
    ds.post();
  }
};

TEST_F(Rateio, RestricaoDaContaValeParaConsultaEDigitacao) {
  TTransacao& t = nova(TFinalidadeAcerto::tsPagamento);
  TConta& c = linha(t.NovaContaOrigem(), 13, "100.00");
  auto dm = CriarDMNovoAs<TnKuxDPTransacaoRateioCentroCusto>("TnKuxDPTransacaoRateioCentroCusto");
  dm->Preparar(c, 1);
  // The synthetic "2" brings its subtree, and "20" is not in it.
  EXPECT_EQ(dm->CentrosPermitidos(), (QList<qint64>{2, 3, 4, 7}));
  // A code typed into the grid's cell meets the same rule when the row posts.
  Dataset& ds = dm->Rateios();
  ds.append();
  // Writing the field goes around DigitarCentroCusto, so the rule has to hold again at the post.
  // The 13 in the message is the account.
  ds["CODIGOCENTROCUSTO"].setValue(5);
  EXPECT_EQ(recusa([&] { ds.post(); }), Vdconsts::text("KuxSCentroCustoNaoPermitido", "13"));
  // Centre 2 is in the permitted list, yet it is a group: a value can be given only to the centres
  // beneath it.
  EXPECT_EQ(recusa([&] { dm->DigitarCentroCusto(2); }), TKuxMensagens::CentroCustoAnalitica());
  ds.cancel();
  // An account without entries of its own takes its nearest ancestor's.
  TConta& m = linha(t.NovaContaOrigem(), 14, "10.00");
  // The same window is prepared for another line. Account 14 has no restriction of its own and
  // takes the one of 12, centre 5.
  dm->Preparar(m, 1);
  EXPECT_EQ(dm->CentrosPermitidos(), QList<qint64>{5});
  // And so does the save.
  EXPECT_TRUE(CentroCustoPermitido(14, 5));
  // Centre 3 is open to account 13 but not to 14, whose inherited restriction names only centre 5.
  EXPECT_FALSE(CentroCustoPermitido(14, 3));
  EXPECT_TRUE(CentroCustoPermitido(13, 7));
}

TEST_F(Rateio, PartesAteOValorDaLinhaEGravadas) {
  TTransacao& t = nova(TFinalidadeAcerto::tsPagamento);
  TConta& c = linha(t.NovaContaOrigem(), 13, "100.00");
  c.TipoMovimento = t.TipoMovOrigem();
  auto dm = CriarDMNovoAs<TnKuxDPTransacaoRateioCentroCusto>("TnKuxDPTransacaoRateioCentroCusto");
  dm->Preparar(c, 1);
  Dataset& ds = dm->Rateios();
  ds.append();
  // A new row offers what is still to be shared out: the full 100.00 here, and 40.00 once 60.00
  // has been given to centre 3.
  EXPECT_EQ(ds["VALORRATEIO"].asDecimal(), D("100.00"));
  ds.cancel();
  ratear(*dm, 3, "60.00");
  ds.append();
  EXPECT_EQ(ds["VALORRATEIO"].asDecimal(), D("40.00"));  // the remainder
  ds.cancel();
  // 60.00 and 10.00 would fit in the line; it is the second row for centre 3 that is refused.
  EXPECT_EQ(recusa([&] { ratear(*dm, 3, "10.00"); }), TKuxMensagens::CentroCustoJaCadastrado());
  ds.cancel();
  ratear(*dm, 4, "40.00");
  // Centres 3 and 4 already share out the 100.00, so even one cent more is over the limit.
  EXPECT_EQ(recusa([&] { ratear(*dm, 7, "0.01"); }), TKuxMensagens::RateioMaiorLimite());
  // The refused row is still being inserted, so its value can be changed and posted again, this
  // time to meet the rule against zero.
  ds["VALORRATEIO"].setValue(QVariant::fromValue(D("0.00")));
  EXPECT_EQ(recusa([&] { ds.post(); }), TKuxMensagens::ZeroNegativo());
  ds.cancel();
  EXPECT_EQ(dm->TextoTotal(), "100,00");
  // Editing a share leaves its own old value out of the sum.
  ds.first();
  ds.edit();
  // Were the old 60.00 still counted, 55.00 would bring the sum to 155.00 and be refused. The new
  // total is 55.00 + 40.00.
  ds["VALORRATEIO"].setValue(QVariant::fromValue(D("55.00")));
  ds.post();
  EXPECT_EQ(dm->TotalRateio(), D("95.00"));
  // Delete asks; "Não" keeps the share.
  {
    // The block bounds the guard, so the scripted answers are in force for this one question only.
    auto* dlg = new ScriptedDialogs;
    dlg->expect("Deseja remover o rateio de centro de custo?", "Não");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    // The key is passed by reference, and 0 on return means it was consumed: the grid must not go
    // on to delete the row itself.
    int tecla = Qt::Key_Delete;
    dm->nDBGridKeyDown(tecla, {});
    EXPECT_EQ(tecla, 0);
  }
  EXPECT_EQ(c.Rateios().size(), 2u);
  // A row half typed when the window closes is dropped.
  ds.append();
  dm->DigitarCentroCusto(7);
  // Closing cancels the row begun for centre 7, so neither the line nor the dataset keeps a third
  // share.
  dm->FecharForm(false);
  EXPECT_EQ(c.Rateios().size(), 2u);
  EXPECT_EQ(ds.recordCount(), 2);

  // The shares add up to 95.00 on a line of 100.00, and the save accepts it: a split may leave
  // part of the value without a centre.
  linha(t.NovaContaDestino(), 4, "100.00").TipoMovimento = t.TipoMovDestino();
  t.RecalcularTotais();
  ASSERT_TRUE(t.Salvar()) << (t.Mensagens().empty() ? "" : t.Mensagens().front().Mensagem.toStdString());
  EXPECT_EQ(linhas("select CODIGOCENTROCUSTO, VALORCUSTO, NATURLCTOCUSTO from KUXCAIXACUSTO order by 1"),
            (QStringList{"3|55.00|1", "4|40.00|1"}));
  // The managerial trial balance shows each share under its cost centre.
  TnBalancete balancete(1, dia);
  balancete.ProcessarDados();
  // Asked for one centre, the balance sheet must return only account 13 with that centre's share,
  // not the line's 100.00.
  for (const auto& [centro, valor] : {std::pair{3, "55.00"}, std::pair{4, "40.00"}}) {
    const auto itens = balancete.RetornaListaAnalitica(centro);
    ASSERT_EQ(itens.size(), 1u) << centro;
    EXPECT_EQ(itens.front().CodigoConta, 13);
    EXPECT_EQ(itens.front().Valor.abs(), D(valor));  // the sign follows the chart's group natures
  }
  auto pagina = CriarDMNovoAs<TnKuxDPTransacao>("TnKuxDPTransacao");
  TnpqPowerParam& p = pagina->npqPowerParam;
  // The page is loaded from the saved transaction, so the shares printed below have been through
  // the tables.
  p.Param("pCodigoEscrit").SetAsInteger(1);
  p.Param("pCodigoAcerto").SetAsInteger(t.CodigoTransacao);
  p.Param("pDataOper").SetAsDate(dia);
  ASSERT_EQ(ProcessRunner().run(*pagina).status, RunResult::Status::Concluido);
  const QStringList saidas = pagina->PegarSaidas();
  EXPECT_TRUE(saidas.contains("  Rateio: 3 | 55,00")) << saidas.join('\n').toStdString();
  EXPECT_TRUE(saidas.contains("  Rateio: 4 | 40,00"));
  EXPECT_EQ(pagina->Linhas().CdsRateioCentroCusto.recordCount(), 2);
}

// ---- cheques ----

struct CasoModo {
  // The input of a case. operacao is cast to TFinalidadeAcerto, lista is 1 for an origin and 2 for
  // a destination, and movimento is 1 for a debit and -1 for a credit.
  int operacao, lista, movimento, modalidade;
  // What is expected. In the table modality 4 gives status 6, modalities 2 and 3 give status 1 in
  // mode 1 and status 5 in mode 2, and modalities 1 and 5 give status 0 with no parameter shown.
  int modo, status;
  QStringList obrigatorios, opcionais;
};

// One test body runs once for each row of the table below, with the fixture set up anew for each.
class ModoCheque : public Companheiros, public ::testing::WithParamInterface<CasoModo> {};

TEST_P(ModoCheque, ModoStatusEParametros) {
  const CasoModo& k = GetParam();
  TTransacao& t = nova(static_cast<TFinalidadeAcerto>(k.operacao));
  TConta& c = k.lista == 2 ? t.NovaContaDestino() : t.NovaContaOrigem();
  // Modality and movement are written straight to the line, with no account behind them, so a case
  // depends on these values alone. They must be there before Preparar, which chooses the mode.
  c.Modalidade = k.modalidade;
  c.TipoMovimento = k.movimento;
  auto dm = CriarDMNovoAs<TnKuxDPTransacaoCheque>("TnKuxDPTransacaoCheque");
  dm->Preparar(c, k.lista, dia, dia, TnKuxDPTransacaoCheque::AtualizarValorConta);
  EXPECT_EQ(dm->ModoAtual(), k.modo);
  EXPECT_EQ(dm->StatusNovo(), k.status);
  QStringList obrigatorios, opcionais, ocultos;
  // Hidden is tested first, so a parameter that is required but not shown counts as hidden. The
  // lists fill in the order of ParametrosEntrada, and the expected lists have to be written in
  // that order.
  for (const QString& a : TnKuxDPTransacaoCheque::ParametrosEntrada()) {
    const TnpqParamItem& p = dm->Param(a);
    (!p.visible() ? ocultos : p.required() ? obrigatorios : opcionais) << a;
  }
  EXPECT_EQ(obrigatorios, k.obrigatorios);
  EXPECT_EQ(opcionais, k.opcionais);
  // The case does not name the hidden parameters. With the other two lists checked, the total of
  // 14 fixes how many there are, and a parameter added to the window makes this fail.
  EXPECT_EQ(ocultos.size() + obrigatorios.size() + opcionais.size(), 14);
}

const QStringList recebido{"pCodigoCliente", "pCodigoAgenciaBanc", "pNumeroConta", "pNumeroChequeKux",
                           "pValor",         "pDataEmissao",       "pDataPrevisao"};
const QStringList proprio{"pCodigoConta", "pNumeroChequeKux", "pValor", "pDataEmissao", "pDataPrevisao"};
const QStringList proprioOpc{"pCodigoPessoaFin", "pNominal"};
const QStringList filtros{"pDataInicial", "pDataFinal"};

INSTANTIATE_TEST_SUITE_P(Tabela, ModoCheque,
                         ::testing::Values(
                             // operation, line kind, movement, modality -> mode, status, required, shown only
                             CasoModo{1, 1, -1, 2, 1, 1, recebido, {"pDigConta", "pNominal"}},
                             CasoModo{1, 2, 1, 3, 1, 1, recebido, {"pDigConta", "pNominal"}},
                             CasoModo{1, 2, 1, 4, 1, 6, proprio, proprioOpc}, CasoModo{1, 2, 1, 1, 1, 0, {}, {}},
                             CasoModo{2, 2, -1, 3, 2, 5, {}, filtros}, CasoModo{2, 2, -1, 2, 2, 5, {}, filtros},
                             CasoModo{2, 2, -1, 4, 0, 6, proprio, proprioOpc}, CasoModo{2, 1, 1, 5, 2, 0, {}, {}},
                             CasoModo{3, 2, 1, 3, 1, 1, recebido, {"pDigConta", "pNominal"}},
                             CasoModo{3, 1, -1, 3, 2, 5, {}, filtros}, CasoModo{3, 2, -1, 4, 0, 6, proprio, proprioOpc},
                             CasoModo{3, 1, -1, 4, 0, 6, proprio, proprioOpc}),
                         [](const ::testing::TestParamInfo<CasoModo>& i) {
                           // googletest accepts only letters, digits and underscores in a case
                           // name, and no repeats. The sign is therefore spelled out: the first
                           // row becomes Operacao1Linha1MovCreditoModalidade2.
                           const CasoModo& k = i.param;
                           return QStringLiteral("Operacao%1Linha%2Mov%3Modalidade%4")
                               .arg(k.operacao)
                               .arg(k.lista)
                               .arg(k.movimento < 0 ? QStringLiteral("Credito") : QStringLiteral("Debito"))
                               .arg(k.modalidade)
                               .toStdString();
                         });

class Cheques : public Companheiros {
 protected:
  // By default, closing the window writes the sum of the cheques to the line; a test passes the
  // other mode to have the sum compared with the line. The filter dates are left empty.
  static DMPtr<TnKuxDPTransacaoCheque> abrir(TConta& c, int lista,
                                             int fechar = TnKuxDPTransacaoCheque::AtualizarValorConta) {
    auto dm = CriarDMNovoAs<TnKuxDPTransacaoCheque>("TnKuxDPTransacaoCheque");
    dm->Preparar(c, lista, QDate(), QDate(), fechar);
    return dm;
  }
  // Fills the parameters named and runs the window's process, which adds the cheque to the line.
  // Parameters not named keep the value they had, and the refusal tests build on that.
  static RunResult entrar(TnKuxDPTransacaoCheque& dm, std::initializer_list<std::pair<const char*, const char*>> v) {
    for (const auto& [a, texto] : v) dm.Param(a).SetAsString(texto);
    return ProcessRunner().run(dm);
  }
  // A receipt of 100,00 into the cheque account by a client's cheque, saved.
  int receberCheque() {
    TTransacao& t = nova(TFinalidadeAcerto::tsRecebimento);
    linha(t.NovaContaOrigem(), 10, "100.00").TipoMovimento = t.TipoMovOrigem();
    TConta& d = linha(t.NovaContaDestino(), 7, "100.00");
    d.TipoMovimento = t.TipoMovDestino();
    auto dm = abrir(d, 2);
    const RunResult r = entrar(*dm, {{"pCodigoCliente", "1"},
                                     {"pCodigoAgenciaBanc", "10"},
                                     {"pNumeroConta", "77"},
                                     {"pNumeroChequeKux", "501"},
                                     {"pValor", "100,00"},
                                     {"pDataEmissao", "10/12/2026"},
                                     {"pDataPrevisao", "20/12/2026"}});
    EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    // Closing writes the cheque's 100.00 to the line, so the totals are worked out after it and
    // before the save.
    dm->FecharForm(false);
    t.RecalcularTotais();
    EXPECT_TRUE(t.Salvar()) << (t.Mensagens().empty() ? "" : t.Mensagens().front().Mensagem.toStdString());
    // Callers destroy the shared transaction later and need the code to load this receipt again.
    return t.CodigoTransacao;
  }
  QStringList cheques() { return linhas("select NUMEROCHEQUE, TIPOCHEQUE, STATUSCHEQUE from KUXCHEQUE order by 1"); }
  // The history of each cheque, one row per movement; after a deletion it must be empty as well.
  QStringList detalhes() {
    return linhas(
        "select CODIGOCHEQUE, CODIGOACERTO, STATUSCHEQUE, HISTORICODETALHE from CHEQUEDETALHE order by 1, "
        "SEQCHEQUEDET");
  }
};

TEST_F(Cheques, RecebidoRecusasEAtualizacaoDoValor) {
  TTransacao& t = nova(TFinalidadeAcerto::tsRecebimento);
  linha(t.NovaContaOrigem(), 10, "100.00").TipoMovimento = t.TipoMovOrigem();
  // The line is given 80.00 so that the 100.00 offered can only come from the origin's total, and
  // not from the line itself.
  TConta& d = linha(t.NovaContaDestino(), 7, "80.00");
  auto dm = abrir(d, 2);
  EXPECT_EQ(dm->Param("pValor").GetAsDecimal(), D("100.00"));  // what nothing covers yet
  EXPECT_EQ(dm->TextoEstado(), "Inserindo ");
  // The client is left out of the list, so the runs below can change it alone: first 9, which does
  // not exist, then 1.
  const auto base = std::initializer_list<std::pair<const char*, const char*>>{
      {"pCodigoAgenciaBanc", "10"}, {"pNumeroConta", "77"},         {"pNumeroChequeKux", "501"},
      {"pValor", "60,00"},          {"pDataEmissao", "10/12/2026"}, {"pDataPrevisao", "20/12/2026"}};
  dm->Param("pCodigoCliente").SetAsString("9");
  RunResult r = entrar(*dm, base);
  EXPECT_EQ(r.mensagem, TKuxMensagens::ClienteFornecedorNaoLocalizada());
  dm->Param("pCodigoCliente").SetAsString("1");
  // Agency 11 does not exist. The values of the earlier run are still in place, so this is the one
  // thing wrong; running base again puts 10 back.
  dm->Param("pCodigoAgenciaBanc").SetAsString("11");
  r = ProcessRunner().run(*dm);
  EXPECT_EQ(r.mensagem, Vdconsts::text("KuxSAgenciaNaoLocalizada"));
  // Neither refused run has left a cheque on the line.
  EXPECT_TRUE(d.Cheques().empty());
  r = entrar(*dm, base);
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  ASSERT_EQ(d.Cheques().size(), 1u);
  const TnCheque& ch = *d.Cheques().front();
  EXPECT_EQ(ch.StatusCheque, 1);
  EXPECT_EQ(ch.TipoCheque, 2);
  // The bank was never typed: it follows from agency 10.
  EXPECT_EQ(ch.CodigoBanco, 1);
  EXPECT_EQ(ch.Historico, "Cheque recebido na data 10/12/2026");
  EXPECT_EQ(dm->Quantidade(), 1);
  // Asked to validate, a sum unlike the line's value keeps the window.
  auto validar = abrir(d, 2, TnKuxDPTransacaoCheque::ValidarTotalConta);
  EXPECT_EQ(recusa([&] { validar->FecharForm(false); }), "O total dos cheques difere do total da conta, verifique!");
  dm->FecharForm(false);
  EXPECT_EQ(d.ValorConta, D("60.00"));
  // Editing shows its state and replaces the cheque.
  dm->Cheques().first();
  // Editar loads the cheque under the cursor into the parameters. The next run then replaces that
  // cheque, the count stays at 1, and the window goes back to inserting.
  dm->Editar();
  EXPECT_EQ(dm->TextoEstado(), "Editando ");
  EXPECT_EQ(dm->Param("pValor").GetAsDecimal(), D("60.00"));
  dm->Param("pValor").SetAsString("100,00");
  ASSERT_EQ(ProcessRunner().run(*dm).status, RunResult::Status::Concluido);
  ASSERT_EQ(d.Cheques().size(), 1u);
  EXPECT_EQ(d.Cheques().front()->Valor, D("100.00"));
  EXPECT_EQ(dm->TextoEstado(), "Inserindo ");
}

TEST_F(Cheques, FecharSemChequesMantemOValor) {
  TTransacao& t = nova(TFinalidadeAcerto::tsPagamento);
  TConta& d = linha(t.NovaContaDestino(), 4, "80.00");
  auto dm = abrir(d, 2);
  // The cheques add up to zero here, but with none entered the sum is not written and the line
  // keeps its 80.00.
  dm->FecharForm(false);
  EXPECT_EQ(d.ValorConta, D("80.00"));
}

// A payment of the payable by an own cheque: holder and bank account from
// the account's link; saved, reloaded and deleted.
TEST_F(Cheques, ProprioNoPagamentoDoBanco) {
  TTransacao& t = nova(TFinalidadeAcerto::tsPagamento);
  linhaTitulo(t, 2, 1, 13).TipoMovimento = t.TipoMovOrigem();
  t.RecalcularTotais();
  TConta& d = linha(t.NovaContaDestino(), 4, "100.00");
  d.TipoMovimento = t.TipoMovDestino();
  auto dm = abrir(d, 2);
  EXPECT_EQ(dm->ModoAtual(), 0);
  // Person 1 and bank account 5 come from the link on account 4. Both are disabled, since the
  // account leaves nothing to choose.
  EXPECT_EQ(dm->Param("pCodigoPessoaFin").GetAsInteger(), 1);
  EXPECT_EQ(dm->Param("pCodigoConta").GetAsInteger(), 5);
  EXPECT_FALSE(dm->Param("pCodigoPessoaFin").enabled());
  EXPECT_FALSE(dm->Param("pCodigoConta").enabled());
  // The payee is taken from the person on the title that the payment settles.
  EXPECT_EQ(dm->Param("pNominal").GetAsString(), "Fornecedor Um");
  EXPECT_EQ(dm->Param("pValor").GetAsDecimal(), D("100.00"));
  // The value is not passed, so the 100.00 offered by the window is what the cheque gets.
  const RunResult r =
      entrar(*dm, {{"pNumeroChequeKux", "900"}, {"pDataEmissao", "10/12/2026"}, {"pDataPrevisao", "10/12/2026"}});
  ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
  const TnCheque& ch = *d.Cheques().front();
  EXPECT_EQ(ch.StatusCheque, 6);
  EXPECT_EQ(ch.TipoCheque, 1);
  // Agency and number come from the person's bank account row; neither was typed.
  EXPECT_EQ(ch.CodigoAgenciaBanc, 10);
  EXPECT_EQ(ch.NrContaBanc, "5555");
  EXPECT_EQ(ch.Historico, "Cheque emitido na data 10/12/2026");
  dm->FecharForm(false);
  t.RecalcularTotais();
  ASSERT_TRUE(t.Salvar()) << (t.Mensagens().empty() ? "" : t.Mensagens().front().Mensagem.toStdString());
  EXPECT_EQ(cheques(), QStringList{"900|1|6"});
  const int codigo = t.CodigoTransacao;
  {
    // The page's headless load prints each line's cheques under it.
    auto pagina = CriarDMNovoAs<TnKuxDPTransacao>("TnKuxDPTransacao");
    TnpqPowerParam& p = pagina->npqPowerParam;
    p.Param("pCodigoEscrit").SetAsInteger(1);
    p.Param("pCodigoAcerto").SetAsInteger(codigo);
    p.Param("pTipoOper").SetAsInteger(2);
    p.Param("pDataOper").SetAsDate(dia);
    ASSERT_EQ(ProcessRunner().run(*pagina).status, RunResult::Status::Concluido);
    const QStringList saidas = pagina->PegarSaidas();
    const int destino = saidas.indexOf(QRegularExpression("^Destino \\| 4 .*"));
    // indexOf gives -1 when the line is missing, and the next check would then read the first line
    // of the output and mislead.
    ASSERT_GE(destino, 0) << saidas.join('\n').toStdString();
    EXPECT_EQ(saidas.value(destino + 1), "  Cheque: 900 | status 6 | 100,00");
  }
  TTransacao::Destruir();
  TTransacao& r2 = TTransacao::GetInstance();
  r2.CodigoEscrit = 1;
  r2.CodigoTransacao = codigo;
  // Loaded by key alone, the line must bring its cheque back with it, because the deletion below
  // has to remove that cheque.
  ASSERT_TRUE(r2.CarregarTransacao());
  ASSERT_EQ(r2.ContasDestino().front()->Cheques().size(), 1u);
  ASSERT_TRUE(r2.Deletar());
  // An own cheque exists only through this payment, so it goes with it, and so do its movements.
  EXPECT_TRUE(cheques().isEmpty());
  EXPECT_TRUE(detalhes().isEmpty());

  // A bank account the holder lacks is refused.
  FConexao->ExecuteDirect("update KUXCONTA set CODIGOCONTABANC = 9 where CODIGOCONTA = 4");
  TTransacao& t3 = nova(TFinalidadeAcerto::tsPagamento);
  TConta& d3 = linha(t3.NovaContaDestino(), 4, "10.00");
  auto dm3 = abrir(d3, 2);
  // Account 4 now points to bank account 9, while person 1 has only 5. The window still opens, and
  // the refusal comes when the cheque is entered.
  EXPECT_EQ(entrar(*dm3, {{"pNumeroChequeKux", "901"},
                          {"pValor", "10,00"},
                          {"pDataEmissao", "10/12/2026"},
                          {"pDataPrevisao", "10/12/2026"}})
                .mensagem,
            Vdconsts::text("KuxSContaBancNaoLocalizada"));
}

// A received cheque passed on by a later transfer: status 5, the receipt can
// no longer change it, and deleting the transfer puts status 1 back.
TEST_F(Cheques, RepasseDeChequeRecebido) {
  const int recebimento = receberCheque();
  EXPECT_EQ(cheques(), QStringList{"501|2|1"});
  FConexao->ExecuteDirect(
      "insert into KUXCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, NUMEROCHEQUE, DATAEMISSAO, VALOR,"
      " TIPOCHEQUE, STATUSCHEQUE) values (1, 50, 777, ?, 30, 2, 2)",
      {dia});  // cleared: not in the portfolio
  FConexao->ExecuteDirect(
      "insert into KUXCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, NUMEROCHEQUE, DATAEMISSAO, VALOR,"
      " TIPOCHEQUE, STATUSCHEQUE) values (1, 51, 778, ?, 40, 2, 3)",
      {dia});  // returned: a transfer may pass it on, a payment may not
  // Reads the numbers offered and then goes back to the first row, since the window acts on the
  // cheque under the cursor.
  const auto listados = [](TnKuxDPTransacaoCheque& tela) {
    QStringList n;
    Dataset& ds = tela.Cheques();
    for (ds.first(); !ds.eof(); ds.next()) n << ds["NUMEROCHEQUE"].asString();
    ds.first();
    return n;
  };
  {
    TTransacao& p = nova(TFinalidadeAcerto::tsPagamento);
    TConta& d = linha(p.NovaContaDestino(), 7, "1.00");
    // Of the three cheques on file a payment is offered only the one in status 1; the cleared 777
    // and the returned 778 stay out.
    EXPECT_EQ(listados(*abrir(d, 2)), QStringList{"501"});
  }
  TTransacao& t = nova(TFinalidadeAcerto::tsMovimentacao);
  // The line starts at 1.00, so the 100.00 found after closing can only have come from the cheque
  // picked.
  TConta& o = linha(t.NovaContaOrigem(), 7, "1.00");
  o.TipoMovimento = t.TipoMovOrigem();
  auto dm = abrir(o, 1);
  EXPECT_EQ(dm->ModoAtual(), 2);
  EXPECT_EQ(listados(*dm), (QStringList{"501", "778"}));
  // Picks the row under the cursor, cheque 501, and adds it to the line.
  dm->Alternar();
  ASSERT_EQ(o.Cheques().size(), 1u);
  EXPECT_EQ(o.Cheques().front()->StatusCheque, 5);
  // The line keeps both the status the cheque will take, 5, and the one it has now, 1, which it
  // gets back when the transfer is deleted.
  EXPECT_EQ(o.Cheques().front()->StatusAtual, 1);
  dm->FecharForm(false);
  EXPECT_EQ(o.ValorConta, D("100.00"));
  linha(t.NovaContaDestino(), 4, "100.00").TipoMovimento = t.TipoMovDestino();
  t.RecalcularTotais();
  ASSERT_TRUE(t.Salvar()) << (t.Mensagens().empty() ? "" : t.Mensagens().front().Mensagem.toStdString());
  const int repasse = t.CodigoTransacao;
  // The new status reaches the cheque's own row only with the save.
  EXPECT_EQ(linhas("select STATUSCHEQUE from KUXCHEQUE where NUMEROCHEQUE = 501"), QStringList{"5"});

  // The receipt, reloaded, may not touch it.
  TTransacao::Destruir();
  TTransacao& r = TTransacao::GetInstance();
  r.CodigoEscrit = 1;
  r.CodigoTransacao = recebimento;
  ASSERT_TRUE(r.CarregarTransacao());
  TConta& d = *r.ContasDestino().front();
  auto tela = abrir(d, 2);
  // The cursor is placed on cheque 501, the one that the transfer has taken over.
  tela->Cheques().first();
  EXPECT_EQ(recusa([&] { tela->Editar(); }),
            "Não é possível manipular o cheque pois está sendo movimentado em transação posterior: " +
                QString::number(repasse));
  // Deleting is held to the same rule as editing, and both messages name the transfer that stands
  // in the way.
  EXPECT_EQ(recusa([&] { tela->Excluir(); }),
            "Não é possível manipular o cheque pois está sendo movimentado em transação posterior: " +
                QString::number(repasse));

  TTransacao::Destruir();
  TTransacao& x = TTransacao::GetInstance();
  x.CodigoEscrit = 1;
  x.CodigoTransacao = repasse;
  ASSERT_TRUE(x.CarregarTransacao());
  // Once the transfer is gone, cheque 501 is back in the portfolio; unlike an own cheque it is not
  // removed, since the receipt still holds it.
  ASSERT_TRUE(x.Deletar());
  EXPECT_EQ(linhas("select STATUSCHEQUE from KUXCHEQUE where NUMEROCHEQUE = 501"), QStringList{"1"});
}

}  // namespace
