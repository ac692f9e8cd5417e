// The debt negotiation against a real database: the recalculation and the
// plan to the cent, the dialogs' checks, and the page's whole round trip
// (offer, select, plan, save, reopen, delete) over the stand-in tables.
#include "../KuxDPNegociacao.h"
#include "../KuxDPNegociacaoDetalhamento.h"
#include "../KuxDPNegociacaoTitulo.h"
#include "../KuxNegociacao.h"
#include "../statements/KuxExtrato.h"
#include "../../../platform/finance/tests/sem_servico_boleto.h"
#include "fixture_negociacao.h"
#include "mutacao.h"
#include "test_database.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/registry.h>

#include <QSqlQuery>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// ---- the recalculation of one title, to the cent -----------------------------

struct CasoJuro {
  // Labels the case in a failure through SCOPED_TRACE; it takes no part in the sums.
  const char* nome;
  QDate vencto;
  // Amounts are kept as text and turned into decimals by D(), so no binary floating point gets
  // between the table and an exact comparison.
  const char *nominal, *multa, *taxa, *desconto;
  const char *juro, *total, *diferenca;
};

TEST(NegociacaoCalculo, JuroSimplesProRataDia) {
  const QDate negociacao = dia(10, 12, 2026);
  // The interest runs on the nominal value plus the fine, by days over 30. For 45 days: (1000.00 +
  // 20.00) x 2% x 45/30 = 30.60, so the total is 1020.00 + 30.60 - 10.00 = 1040.60 and the
  // difference is that total less the nominal, 40.60. A title due on or after the negotiation date
  // bears no interest. Half a cent goes up: 101.00 x 1% x 15/30 = 0.505 becomes 0.51. A fine of
  // -0.004 counts as zero and takes nothing off the total.
  const CasoJuro casos[] = {
      {"30 dias", dia(10, 11, 2026), "1000.00", "20.00", "2", "10.00", "20.40", "1030.40", "30.40"},
      {"45 dias", dia(26, 10, 2026), "1000.00", "20.00", "2", "10.00", "30.60", "1040.60", "40.60"},
      {"vence na data", negociacao, "1000.00", "20.00", "2", "10.00", "0.00", "1010.00", "10.00"},
      {"vence depois", dia(11, 12, 2026), "1000.00", "0.00", "2", "0.00", "0.00", "1000.00", "0.00"},
      {"meio centavo para cima", dia(25, 11, 2026), "101.00", "0.00", "1", "0.00", "0.51", "101.51", "0.51"},
      {"multa que arredonda a zero", dia(10, 11, 2026), "100.00", "-0.004", "0", "0.00", "0.00", "100.00", "0.00"},
  };
  for (const CasoJuro& c : casos) {
    SCOPED_TRACE(c.nome);
    const TnNegociacaoTituloCalculo r =
        TnKuxDPNegociacaoTitulo::Calcular(negociacao, c.vencto, D(c.nominal), D(c.multa), D(c.taxa), D(c.desconto));
    EXPECT_EQ(r.Juro, D(c.juro));
    EXPECT_EQ(r.Total, D(c.total));
    EXPECT_EQ(r.Diferenca, D(c.diferenca));
  }
}

// The dialog works on TituloAtual of the shared negotiation, so each refusal is checked in two
// places: in the run's result (status, message, parameter at fault) and in the title, which must
// keep the values it had before.
TEST_F(Negociacao, DialogoDoTituloRecusaNegativosEUmCancelamentoNaoMudaOTitulo) {
  kux::TnNegociacao& n = kux::TnNegociacao::GetInstance();
  n.DataAcerto = dia(10, 12, 2026);
  n.TituloAtual.ValorNominal = D("1000.00");
  n.TituloAtual.ValorTotal = D("1000.00");
  n.TituloAtual.DataVencto = dia(10, 11, 2026);
  // A copy by value, taken before any dialog runs, to compare with after each refusal.
  const kux::TnNegociacaoTitulos antes = n.TituloAtual;
  const struct {
    const char *alias, *valor, *mensagem;
  } recusas[] = {
      {"pMulta", "-0,01", "O valor da multa deve ser maior ou igual a zero!"},
      {"pTaxaJuro", "-1", "A taxa de juros deve ser maior ou igual a zero!"},
      {"pDesconto", "-0,50", "O valor do desconto deve ser maior ou igual a zero!"},
      {"pDesconto", "999999", "O desconto de 999.999,00 é maior que o valor do título com multa e juros (1.000,00)."},
  };
  for (const auto& c : recusas) {
    SCOPED_TRACE(c.alias);
    // Each case gets a dialog of its own, loaded again from the title, so that the value refused
    // in one case can't be what refuses the next. The discount case shows it: its message quotes
    // 1.000,00, the title with no fine and no interest.
    auto dlg = CriarDMNovoAs<TnKuxDPNegociacaoTitulo>(QStringLiteral("TnKuxDPNegociacaoTitulo"));
    dlg->CarregarTitulo();
    dlg->Param(QString::fromLatin1(c.alias)).SetAsString(QString::fromLatin1(c.valor));
    const RunResult r = ProcessRunner().run(*dlg);
    EXPECT_EQ(r.status, RunResult::Status::Recusado);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
    EXPECT_EQ(r.item, QString::fromLatin1(c.alias));
    EXPECT_FALSE(dlg->Confirmado());
    EXPECT_EQ(n.TituloAtual.ValorTotal, antes.ValorTotal);
    EXPECT_EQ(n.TituloAtual.Multa, antes.Multa);
  }
  // The accepted path uses the numbers of the 30 day case above, this time typed with a decimal
  // comma. Interest is (1000.00 + 20.00) x 2% = 20.40 and the total 1030.40, and both must now be
  // in the shared title.
  auto dlg = CriarDMNovoAs<TnKuxDPNegociacaoTitulo>(QStringLiteral("TnKuxDPNegociacaoTitulo"));
  dlg->CarregarTitulo();
  dlg->Param("pMulta").SetAsString("20,00");
  dlg->Param("pTaxaJuro").SetAsString("2");
  dlg->Param("pDesconto").SetAsString("10,00");
  ASSERT_EQ(ProcessRunner().run(*dlg).status, RunResult::Status::Concluido);
  EXPECT_TRUE(dlg->Confirmado());
  EXPECT_EQ(n.TituloAtual.ValorJuros, D("20.40"));
  EXPECT_EQ(n.TituloAtual.ValorTotal, D("1030.40"));
  EXPECT_EQ(dlg->Param("pDiferenca").GetAsDecimal(), D("30.40"));
}

// ---- the plan --------------------------------------------------------------

TEST(NegociacaoPlano, DivideDataEJuraCadaParcela) {
  // A local negotiation, not the shared instance: the plan depends only on the fields set here and
  // on the entry added below.
  kux::TnNegociacao n;
  n.DataAcerto = dia(10, 12, 2026);
  kux::TnNegociacaoTitulos t;
  t.ValorTotal = D("1030.40");
  n.AddEntrada(t);
  n.PrimeiroVencimento = dia(10, 1, 2027);
  n.Parcelas = 3;
  n.GerarParcelamento();
  ASSERT_EQ(n.ListaTitulosSaida.size(), 3u);
  // 1030.40 / 3 is 343.4666..., rounded to 343.47 for the first instalments. The last one takes
  // what is left, 1030.40 - 2 x 343.47 = 343.46, which is why the sum closes with the entry to the
  // cent.
  const char* semJuro[] = {"343.47", "343.47", "343.46"};
  const QDate venctos[] = {dia(10, 1, 2027), dia(10, 2, 2027), dia(10, 3, 2027)};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(n.ListaTitulosSaida[i].ValorTotal, D(semJuro[i]));
    EXPECT_EQ(n.ListaTitulosSaida[i].DataVencto, venctos[i]);
    EXPECT_EQ(n.ListaTitulosSaida[i].Parcela, i + 1);
  }
  EXPECT_EQ(n.GetTotalSaida() - n.GetTotalEntrada(), D("0.00"));

  // Generating again replaces the earlier plan instead of adding to it: the total below exceeds
  // the entry by the interest alone, 3.55 + 7.10 + 10.30 = 20.95.
  n.TaxaJuros = D("1");
  n.GerarParcelamento();
  // Each instalment bears interest on its own value from the negotiation date to its own due date:
  // 343.47 x 1% x 31/30 = 3.55, 343.47 x 1% x 62/30 = 7.10, and 343.46 x 1% x 90/30 = 10.30.
  const char* juros[] = {"3.55", "7.10", "10.30"};  // 31, 62 and 90 days
  for (int i = 0; i < 3; ++i) EXPECT_EQ(n.ListaTitulosSaida[i].ValorJuros, D(juros[i]));
  EXPECT_EQ(n.GetTotalSaida() - n.GetTotalEntrada(), D("20.95"));

  // The rate goes back to zero so that the tariff is the only addition. It is charged whole on
  // each instalment, not shared among them: 343.47 becomes 345.97.
  n.TaxaJuros = Decimal();
  n.Tarifa = D("2.50");
  n.GerarParcelamento();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(n.ListaTitulosSaida[i].ValorTotal, D(semJuro[i]) + D("2.50"));

  // Every n days from the first due date.
  n.TipoVencimento = 1;
  // The term counts from the first due date, so the third instalment falls 2 x 15 = 30 days after
  // 10/01/2027, on 09/02/2027.
  n.Prazo = 15;
  n.GerarParcelamento();
  EXPECT_EQ(n.ListaTitulosSaida[2].DataVencto, dia(9, 2, 2027));
}

// The dialog has two steps: the run checks the parameters and builds the plan inside the dialog,
// and Confirmar() hands it to the shared negotiation. The test holds both apart, for refused runs
// and for one that completes.
TEST_F(Negociacao, DialogoDoPlanoConfereNaOrdemEOCancelamentoNaoMudaOPlano) {
  kux::TnNegociacao& n = kux::TnNegociacao::GetInstance();
  n.CodigoEscrit = 1;
  n.DataAcerto = dia(10, 12, 2026);
  kux::TnNegociacaoTitulos t;
  t.HashCode = 1;
  t.ValorTotal = D("500.00");
  n.AddEntrada(t);
  // An existing plan of one instalment serves as the marker: while ListaTitulosSaida has size 1,
  // nothing of the dialog has reached the shared negotiation.
  kux::TnNegociacaoTitulos antiga;
  antiga.Parcela = 1;
  antiga.ValorTotal = D("500.00");
  n.AddSaida(antiga);
  // A complete set of accepted values. Each case below applies it first and then spoils one
  // parameter, so the parameter named in the refusal must be the one under test.
  const QMap<QString, QString> valido{{"pCodigoPessoaFin", "5"}, {"pCodigoConta", "10"}, {"pDataVencto", "10/12/2026"},
                                      {"pParcela", "5"},         {"pTaxaJuro", "0"},     {"pTarifa", "0"},
                                      {"pTipoVencimento", "0"},  {"pPrazo", "0"}};
  // Where the message is nullptr, only the status and the parameter at fault are checked.
  const struct {
    const char *alias, *valor, *mensagem;
  } casos[] = {
      {"pCodigoPessoaFin", "99", "Cliente/fornecedor não localizado."},
      {"pCodigoConta", "77", nullptr},
      {"pCodigoConta", "1", "A conta deve ser analítica."},
      {"pConfiguracaoBoleto", "3", nullptr},
      {"pDataVencto", "09/12/2026", "A data do primeiro vencimento não pode ser menor que a data da negociação!"},
      {"pParcela", "0", "O número de parcelas deve ser maior que zero!"},
      {"pTaxaJuro", "-1", "O percentual da taxa de juros deve ser maior ou igual a zero!"},
      {"pTarifa", "-0,01", "O valor da tarifa deve ser maior ou igual a zero!"},
      {"pPrazo", "0", "O prazo entra as parcelas deve ser maior que zero!"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.alias);
    auto dlg = CriarDMNovoAs<TnKuxDPNegociacaoDetalhamento>(QStringLiteral("TnKuxDPNegociacaoDetalhamento"));
    dlg->CarregarNegociacao();
    for (auto it = valido.cbegin(); it != valido.cend(); ++it) dlg->Param(it.key()).SetAsString(it.value());
    // A term of zero is accepted with due type 0, as the valid set shows. The case has to switch
    // to type 1, which spaces the instalments by the term, for the zero to be refused.
    if (QLatin1String(c.alias) == QLatin1String("pPrazo")) dlg->Param("pTipoVencimento").SetAsString("1");
    dlg->Param(QString::fromLatin1(c.alias)).SetAsString(QString::fromLatin1(c.valor));
    const RunResult r = ProcessRunner().run(*dlg);
    EXPECT_EQ(r.status, RunResult::Status::Recusado);
    EXPECT_EQ(r.item, QString::fromLatin1(c.alias));
    if (c.mensagem) EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem));
    // Confirming after a refused run must return false and leave the old plan in place.
    EXPECT_FALSE(dlg->Confirmar());
    ASSERT_EQ(n.ListaTitulosSaida.size(), 1u);
  }
  // The first due date on the negotiation date itself passes; a generated
  // plan that is not confirmed changes nothing.
  auto dlg = CriarDMNovoAs<TnKuxDPNegociacaoDetalhamento>(QStringLiteral("TnKuxDPNegociacaoDetalhamento"));
  dlg->CarregarNegociacao();
  for (auto it = valido.cbegin(); it != valido.cend(); ++it) dlg->Param(it.key()).SetAsString(it.value());
  ASSERT_EQ(ProcessRunner().run(*dlg).status, RunResult::Status::Concluido);
  // The five rows are in the dialog's own data set at this point; 500.00 splits into five of
  // 100.00, so the difference is zero.
  EXPECT_EQ(dlg->nClientDataSet.recordCount(), 5);
  EXPECT_EQ(dlg->Param("pValorTotal").GetAsDecimal(), D("500.00"));
  EXPECT_EQ(dlg->Param("pDiferenca").GetAsDecimal(), D("0.00"));
  ASSERT_EQ(n.ListaTitulosSaida.size(), 1u);
  // Confirming puts the new plan in place of the old one: five instalments, not six.
  EXPECT_TRUE(dlg->Confirmar());
  EXPECT_EQ(n.ListaTitulosSaida.size(), 5u);
}

// ---- the page -------------------------------------------------------------

TEST_F(Negociacao, ConfereDataInicialClienteENegociacao) {
  // The first refused date, 31/12/2025, sits right against the accepted 01/01/2026 at the end of
  // this test, so the two together pin the limit to the day.
  const struct {
    const char* nome;
    QString cliente;
    QDate data;
    int codigo;
    QString mensagem;
  } casos[] = {
      {"um dia antes do início", "5", dia(31, 12, 2025), 0, kux::TKuxMensagens::DataMenorQueInicialControleCaixa()},
      {"cliente que não existe", "77", dia(10, 12, 2026), 0, QStringLiteral("Cliente não localizado!")},
      {"negociação que não existe", "", {}, 999, kux::TKuxMensagens::NegociacaoNaoLocalizada()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto p = abrir(c.cliente, c.data, c.codigo);
    const RunResult r = ProcessRunner().run(*p);
    EXPECT_EQ(r.status, RunResult::Status::Recusado);
    if (!c.mensagem.isEmpty()) EXPECT_EQ(r.mensagem, c.mensagem);
  }
  // A quote in the client filter never reaches the SQL: the text is refused.
  {
    // The refusal comes from the parameter itself when the text is assigned, before the page is
    // run.
    auto p = abrir("5");
    EXPECT_THROW(p->Param("pCodigoPessoaFin").SetAsString("1;5' or 1=1 --"), EnParam);
  }
  // A transaction that is not a negotiation.
  exec(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
      " DATAHORAALTERACAO) values (1, 50, '2026-12-01', 1, 1, current_timestamp)");
  // The row just inserted has TIPOACERTO 1, whereas a saved negotiation has 2; the code exists, so
  // the answer must differ from the one for a code that isn't found.
  auto p = abrir(QString(), {}, 50);
  EXPECT_EQ(ProcessRunner().run(*p).mensagem, kux::TKuxMensagens::NaoEhNegociacao());
  // The first day of the cash control passes; a range of clients is bound.
  auto q = abrir("1;3-5", dia(1, 1, 2026));
  EXPECT_EQ(ProcessRunner().run(*q).status, RunResult::Status::Concluido);
  // Client 5 falls inside the range 3-5, and the count equals the five titles the page lists when
  // opened for that client alone.
  EXPECT_EQ(q->CdsOrigem().recordCount(), 5);
}

TEST_F(Negociacao, IdaEVoltaDeixaCadaTabelaComoEstava) {
  // Every question in this test is answered "Sim" without a screen, except inside the block
  // further down that installs its own answer.
  DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Sim")}, true));
  // The state of the tables before the page does anything. The last line compares with it, which
  // proves that deleting the negotiation undoes all that the save wrote there.
  const QStringList antes = retrato();
  auto p = abrir("5");
  ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  // The labels are also the keys irPara() looks up, so the two spaces before the instalment number
  // matter.
  EXPECT_EQ(titulos(*p), (QStringList{"33", "7(R)", "40  1/2", "12  2/5", "12  3/5"}));
  EXPECT_EQ(p->PessoaOrigem(), QStringLiteral("5  Cliente 5"));
  // Nothing is selected yet, so there is nothing to negotiate.
  EXPECT_FALSE(p->BtnNegociarLigado());

  ASSERT_TRUE(irPara(*p, "12  2/5"));
  QString erro;
  // Recalculating also selects the title. The sums are those of the 30 day case: 1000.00 + 20.00 +
  // 20.40 - 10.00 = 1030.40.
  ASSERT_TRUE(p->RecalcularOrigem(D("20"), D("2"), D("10"), &erro)) << erro.toStdString();
  EXPECT_EQ(p->CdsOrigem()["VALORTOTAL"].asDecimal(), D("1030.40"));
  EXPECT_EQ(p->CdsOrigem()["SELECIONAR"].asInteger(), 1);
  ASSERT_TRUE(irPara(*p, "33"));
  // With fine, rate and discount at zero the title still becomes selected, at its own value:
  // 1.830,40 - 1.030,40 = 800,00.
  ASSERT_TRUE(p->RecalcularOrigem(D("0"), D("0"), D("0"), &erro)) << erro.toStdString();
  EXPECT_EQ(p->TotalOrigem(), QStringLiteral("1.830,40"));
  EXPECT_TRUE(p->BtnNegociarLigado());
  // Selecting titles doesn't count as an unsaved change; the page only reports one once there is a
  // plan, as checked below.
  EXPECT_FALSE(p->GetTemAlteracao());

  ASSERT_TRUE(p->Planejar({{"pCodigoConta", "10"}, {"pDataVencto", "10/01/2027"}, {"pParcela", "3"}}, &erro))
      << erro.toStdString();
  EXPECT_EQ(p->CdsDestino.recordCount(), 3);
  EXPECT_EQ(p->TotalDestino(), QStringLiteral("1.830,40"));
  EXPECT_TRUE(p->GetTemAlteracao());

  // A selection change after the plan is asked first; "Não" keeps the plan.
  {
    DialogsGuard nao(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Não")}));
    ASSERT_TRUE(irPara(*p, "33"));
    // Title 33 is already selected, so this would deselect it and leave the plan no longer
    // matching its titles. With "Não" both the selection and the three instalments stay.
    p->MarcarOrigem();
    EXPECT_EQ(p->CdsOrigem()["SELECIONAR"].asInteger(), 1);
    EXPECT_EQ(p->CdsDestino.recordCount(), 3);
  }

  // Taken before the save so that the same cache can be asked afterwards whether its entry was
  // marked as outdated.
  TListaCds& cache = TListaCds::Criar();
  p->actGravarExecute();
  ASSERT_FALSE(p->TemMsgErro()) << p->TextoMensagens().toStdString();
  // The transaction screens' receivables are read again.
  EXPECT_TRUE(cache.Desatualizado(QStringLiteral("CONTARECPAG/1/1")));
  TListaCds::Destruir();
  // linhas() joins the columns of a row with '|', so the first section is the generated code and
  // the rest can be compared as one text.
  const QStringList acertos = linhas("select CODIGOACERTO, TIPOACERTO, VALORACERTO from KUXACERTO");
  ASSERT_EQ(acertos.size(), 1);
  const int codigo = acertos.front().section('|', 0, 0).toInt();
  EXPECT_EQ(acertos.front().section('|', 1), QStringLiteral("2|1830.40"));
  // SITUACAOANTERIOR records the situation the instalment had before the negotiation, 1, while the
  // instalment itself is now at 4. The same holds for title 33 below, which goes from 0 to 4.
  EXPECT_EQ(linhas("select CODIGORECEBER, OPERACAOACERTO, SITUACAOANTERIOR from KUXACERTOCR where CODIGORECEBERCAB ="
                   " 12"),
            QStringList{"101|1|1"});
  EXPECT_EQ(linhas("select CODIGOTITULO, SITUACAOANTERIOR from KUXACERTOTT"), QStringList{"33|0"});
  EXPECT_EQ(linhas("select SITUACAOREC from KUXCONTARECEBER where CODIGORECEBER = 101"), QStringList{"4"});
  EXPECT_EQ(linhas("select SITUACAO from TITULOS where CODIGOTITULO = 33"), QStringList{"4"});
  // The new instalments are reached through the header code in KUXACERTONEGOCIACAO, as that code
  // is generated by the save. 1830.40 / 3 is 610.1333..., so two are 610.13 and the last takes the
  // rest, 610.14.
  const QStringList novas = linhas(
      "select R.PARCELAREC, R.VALORREC, R.NOMINALREC, R.DATAVENCIMENTOREC from KUXCONTARECEBER R join"
      " KUXACERTONEGOCIACAO N on N.CODIGOESCRIT = R.CODIGOESCRIT and N.CODIGORECEBERCAB = R.CODIGORECEBERCAB"
      " order by 1");
  EXPECT_EQ(novas,
            (QStringList{"1|610.13|610.13|2027-01-10", "2|610.13|610.13|2027-02-10", "3|610.14|610.14|2027-03-10"}));
  // Operation 2 marks the instalments the negotiation created, operation 1 the old ones it
  // settled.
  EXPECT_EQ(linhas("select count(*) from KUXACERTOCR where OPERACAOACERTO = 2"), QStringList{"3"});
  // The page is emptied after a committed save.
  EXPECT_EQ(p->CdsOrigem().recordCount(), 0);

  // Reopened by code: the same titles selected and the plan as saved.
  auto r = abrir(QString(), {}, codigo);
  // Only the code was given: client and date must be filled in from the saved negotiation, and the
  // list holds just the two negotiated titles, not the other three the client had open.
  ASSERT_EQ(ProcessRunner().run(*r).status, RunResult::Status::Concluido);
  EXPECT_EQ(titulos(*r), (QStringList{"33", "12  2/5"}));
  EXPECT_EQ(r->Param("pCodigoPessoaFin").GetAsString(), QStringLiteral("5"));
  EXPECT_EQ(r->Param("pDataOper").GetAsDate(), dia(10, 12, 2026));
  EXPECT_EQ(r->CdsDestino.recordCount(), 3);
  EXPECT_EQ(r->TotalDestino(), QStringLiteral("1.830,40"));
  EXPECT_FALSE(r->BtnNegociarLigado());
  EXPECT_TRUE(r->BtnExcluirLigado());
  // A negotiated title does not toggle.
  ASSERT_TRUE(irPara(*r, "33"));
  r->MarcarOrigem();
  EXPECT_EQ(r->CdsOrigem()["SELECIONAR"].asInteger(), 1);

  // Deleting also empties the code parameter, so the page no longer points to a negotiation that
  // is gone.
  r->ExcluirNegociacao();
  ASSERT_FALSE(r->TemMsgErro()) << r->TextoMensagens().toStdString();
  EXPECT_TRUE(r->Param("pCodigoAcerto").isEmpty());
  EXPECT_EQ(retrato(), antes);
}

TEST_F(Negociacao, UmaGravacaoQueFalhaNaoGravaNadaEMantemAPagina) {
  DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Sim")}, true));
  // The exception and its trigger stay in the database once created, and creating them twice would
  // be an error, so the catalogue is asked first. The trigger fires its exception only for the
  // complement 'FALHA', which leaves other negotiations alone.
  if (linhas("select 1 from RDB$EXCEPTIONS where RDB$EXCEPTION_NAME = 'KUX_TESTE_NEGOCIACAO'").isEmpty()) {
    FConexao->ExecuteDefinition("CREATE EXCEPTION KUX_TESTE_NEGOCIACAO 'falha provocada'");
    FConexao->ExecuteDefinition(
        "CREATE TRIGGER KUX_TESTE_NEGOCIACAO FOR KUXACERTONEGOCIACAO BEFORE INSERT AS BEGIN"
        " IF (NEW.COMPLEMENTO = 'FALHA') THEN EXCEPTION KUX_TESTE_NEGOCIACAO; END");
  }
  const QStringList antes = retrato();
  auto p = abrir("5");
  ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  ASSERT_TRUE(irPara(*p, "40  1/2"));
  ASSERT_TRUE(p->RecalcularOrigem(D("0"), D("0"), D("0")));
  QString erro;
  // The complement typed in the plan is what reaches the trigger. The failure therefore comes from
  // the database in the middle of the save, after all of the page's own checks have passed.
  ASSERT_TRUE(p->Planejar(
      {{"pCodigoConta", "10"}, {"pDataVencto", "10/01/2027"}, {"pParcela", "2"}, {"pComplemento", "FALHA"}}, &erro))
      << erro.toStdString();
  p->actGravarExecute();
  EXPECT_TRUE(p->TemMsgErro());
  // What the save had written before the failing insert must be rolled back too. The page, unlike
  // after a successful save, keeps its five titles, its two instalments and the mark of unsaved
  // changes.
  EXPECT_EQ(retrato(), antes);
  EXPECT_EQ(p->CdsOrigem().recordCount(), 5);
  EXPECT_EQ(p->CdsDestino.recordCount(), 2);
  EXPECT_TRUE(p->GetTemAlteracao());
}

TEST_F(Negociacao, UmReciboSemTituloNaoENegociado) {
  auto p = abrir("5");
  ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  ASSERT_TRUE(irPara(*p, "7(R)"));
  // Its fine is the receipt's, over the rent.
  EXPECT_EQ(p->CdsOrigem()["VALORTOTAL"].asDecimal(), D("714.00"));
  ASSERT_TRUE(p->RecalcularOrigem(D("14"), D("0"), D("0")));
  ASSERT_TRUE(p->Planejar({{"pCodigoConta", "10"}, {"pDataVencto", "10/01/2027"}, {"pParcela", "1"}}));
  // Taken after planning, since the plan is accepted for a receipt with no title; it's the save
  // that refuses it, naming the receipt.
  const QStringList antes = retrato();
  p->actGravarExecute();
  EXPECT_TRUE(p->TemMsgErro());
  EXPECT_TRUE(p->TextoMensagens().contains(QStringLiteral("recibo 7")));
  EXPECT_EQ(retrato(), antes);
}

// The balance of client 5's statement over a period, and its dated credits.
Decimal ExtratoDoCliente5(const QDate& inicio, const QDate& fim, QStringList* creditos) {
  kux::TnExtratoCliente e;
  e.DataInicial = inicio;
  e.DataFinal = fim;
  e.CodigoEscrit = QStringLiteral("1");
  e.CodigoPessoa = QStringLiteral("5");
  // The period and the client must be set before this call, which fills CdsExtrato from them.
  e.CarregarItens();
  Decimal saldo;
  for (const kux::TnItemExtrato& i : e.CdsExtrato) {
    // Debits add to what the client owes and the other items take from it, so a positive balance
    // is debt.
    saldo = i.CredDeb == u"D" ? saldo + i.Valor : saldo - i.Valor;
    // Undated items count in the balance but are left out of the list. That is how a credit held
    // in the opening balance stays invisible to the callers, which then expect an empty list.
    if (creditos && i.CredDeb == u"C" && i.Data.isValid())
      *creditos << QStringList{i.Data.toString("dd/MM/yyyy"), i.Historico, i.Documento, FormatarDecimal(i.Valor),
                               QString::number(i.CodigoCabecalho)}
                       .join(u'|');
  }
  return saldo;
}

// The client's statement after one negotiation: the old title settled by it
// on its day, the new instalments as the debt, and the balance what the open
// instalments add up to (as the agenda sees them), inside and after the period.
TEST_F(Negociacao, ExtratoMostraOTituloNegociadoQuitadoENaoContaADividaDuasVezes) {
  DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Sim")}, true));
  exec("delete from KUXCONTARECEBER where CODIGORECEBER = 103");  // negotiated with no negotiation behind it
  auto p = abrir("5");
  ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  ASSERT_TRUE(irPara(*p, "12  2/5"));
  QString erro;
  ASSERT_TRUE(p->RecalcularOrigem(D("0"), D("0"), D("0"), &erro)) << erro.toStdString();
  ASSERT_TRUE(p->Planejar({{"pCodigoConta", "10"}, {"pDataVencto", "10/01/2027"}, {"pParcela", "2"}}, &erro))
      << erro.toStdString();
  p->actGravarExecute();
  ASSERT_FALSE(p->TemMsgErro()) << p->TextoMensagens().toStdString();
  const QString codigo = linhas("select CODIGOACERTO from KUXACERTO").value(0);
  // The open debt read straight from the table: 1000.00 in the two new instalments and 500.00 the
  // client owed besides. The statement, which gets its balance another way, must reach the same
  // figure.
  const QStringList aberto =
      linhas("select sum(SALDOREC) from KUXCONTARECEBER where CODIGOPESSOAFIN = 5 and SITUACAOREC in (1, 2)");
  ASSERT_EQ(aberto, QStringList{"1500.00"});

  const auto extrato = ExtratoDoCliente5;
  QStringList creditos;
  // The old title's debt of 1.000,00 is cancelled by the negotiation's credit and replaced by the
  // new instalments. Counting both debts would give 2500.
  EXPECT_EQ(extrato(dia(1, 12, 2026), dia(31, 12, 2026), &creditos), D("1500"));
  EXPECT_EQ(creditos, QStringList{"10/12/2026|Negociação " + codigo + " parcela 2|NF12-2|1.000,00|12"});
  // The negotiation before the period: settled inside the opening balance.
  creditos.clear();
  EXPECT_EQ(extrato(dia(1, 1, 2027), dia(31, 1, 2027), &creditos), D("1500"));
  EXPECT_TRUE(creditos.isEmpty()) << creditos.join('\n').toStdString();
}

// A title received in part and then negotiated: the receipt credits what it
// received, the negotiation what was still owed, each once.
TEST_F(Negociacao, ExtratoDeTituloRecebidoEmParteENegociadoCreditaCadaValorUmaVez) {
  DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Sim")}, true));
  exec("delete from KUXCONTARECEBER where CODIGORECEBER = 103");
  // 400,00 of instalment 2 (1.000,00) received on 20/11/2026, as a receipt
  // transaction writes it: the transaction, its title line and the write-off.
  exec(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO, VALORACERTO,"
      " DATAHORAALTERACAO, TEMEXTORNO) values (1, 1, '2026-11-20', 1, 1, 400, '2026-11-20 10:00:00', 0)");
  // Ties the receipt to instalment 101 of header 12, with operation 1.
  exec(
      "insert into KUXACERTOCR (CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB, CODIGORECEBER, OPERACAOACERTO)"
      " values (1, 1, 12, 101, 1)");
  exec(
      "insert into KUXCONTARECEBERBAIXA (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGORECBAIXA,"
      " DATALANCAMENTOBAIXA, VALORBAIXA, CODIGOACERTO) values (1, 12, 101, 1, '2026-11-20', 400, 1)");
  // The write-off row doesn't change the instalment by itself, so its balance and situation are
  // set here: 1000 - 400 = 600, in situation 2, which still counts as open.
  exec("update KUXCONTARECEBER set SALDOREC = 600, SITUACAOREC = 2 where CODIGORECEBER = 101");
  // The starting point: 600 left on this instalment and 500 elsewhere. Negotiating at no cost must
  // not change this balance.
  ASSERT_EQ(ExtratoDoCliente5(dia(1, 12, 2026), dia(31, 12, 2026), nullptr), D("1100"));

  auto p = abrir("5");
  ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  ASSERT_TRUE(irPara(*p, "12  2/5"));
  QString erro;
  ASSERT_TRUE(p->RecalcularOrigem(D("0"), D("0"), D("0"), &erro)) << erro.toStdString();
  ASSERT_TRUE(p->Planejar({{"pCodigoConta", "10"}, {"pDataVencto", "10/01/2027"}, {"pParcela", "2"}}, &erro))
      << erro.toStdString();
  p->actGravarExecute();
  ASSERT_FALSE(p->TemMsgErro()) << p->TextoMensagens().toStdString();
  // The hand-written receipt is also in KUXACERTO, so the type is needed to pick the negotiation.
  const QString codigo = linhas("select CODIGOACERTO from KUXACERTO where TIPOACERTO = 2").value(0);
  ASSERT_EQ(linhas("select sum(SALDOREC) from KUXCONTARECEBER where CODIGOPESSOAFIN = 5 and SITUACAOREC in (1, 2)"),
            QStringList{"1100.00"});

  QStringList creditos;
  // The period starts in November to take in both events. The credits of 400,00 and 600,00 add up
  // to the instalment's full 1.000,00, so no part is credited twice or lost.
  EXPECT_EQ(ExtratoDoCliente5(dia(1, 11, 2026), dia(31, 12, 2026), &creditos), D("1100"));
  EXPECT_EQ(creditos, (QStringList{"20/11/2026|Recebimento parcela 2|NF12-2|400,00|12",
                                   "10/12/2026|Negociação " + codigo + " parcela 2|NF12-2|600,00|12"}));
  // Both before the period: the opening balance holds each once.
  EXPECT_EQ(ExtratoDoCliente5(dia(1, 1, 2027), dia(31, 1, 2027), nullptr), D("1100"));
}

TEST_F(Negociacao, UmaParcelaNovaRecebidaImpedeAExclusao) {
  DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Sim")}, true));
  auto p = abrir("5");
  ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
  ASSERT_TRUE(irPara(*p, "12  3/5"));
  ASSERT_TRUE(p->RecalcularOrigem(D("0"), D("0"), D("0")));
  ASSERT_TRUE(p->Planejar({{"pCodigoConta", "10"}, {"pDataVencto", "10/01/2027"}, {"pParcela", "2"}}));
  p->actGravarExecute();
  ASSERT_FALSE(p->TemMsgErro()) << p->TextoMensagens().toStdString();
  const int codigo = linhas("select CODIGOACERTO from KUXACERTO").front().toInt();
  // Writes off 10 on a first instalment as if it had been received. Excluding header 12 keeps the
  // original title's own instalments out of it.
  exec(
      "insert into KUXCONTARECEBERBAIXA (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, CODIGORECBAIXA,"
      " DATALANCAMENTOBAIXA, VALORBAIXA) select CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, 1, '2027-01-10', 10"
      " from KUXCONTARECEBER where PARCELAREC = 1 and CODIGORECEBERCAB <> 12");
  // Taken after the write-off, so the comparison below covers only what the refused deletion might
  // have touched.
  const QStringList antes = retrato();
  auto r = abrir(QString(), {}, codigo);
  ASSERT_EQ(ProcessRunner().run(*r).status, RunResult::Status::Concluido);
  r->ExcluirNegociacao();
  EXPECT_TRUE(r->TemMsgErro());
  EXPECT_TRUE(r->TextoMensagens().contains(QStringLiteral("já foi recebida")));
  EXPECT_EQ(retrato(), antes);
  exec("delete from KUXCONTARECEBERBAIXA");
}

// The titles file of a headless run, mangled: each copy is saved whole or
// refused naming its line, and a refused one writes nothing.
TEST_F(Negociacao, ArquivoDeTitulosEstragadoOuGravaTudoOuNada) {
  DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Sim")}, true));
  QTemporaryDir pasta;
  const QString caminho = pasta.filePath(QStringLiteral("titulos.txt"));
  const QStringList antes = retrato();
  int gravadas = 0;
  test::LimitesMutacao limites;
  limites.maximo = 60;
  // The seed has a comment line, an instalment (origin 2) and a title (origin 1), so the copies
  // can be damaged in both kinds of line. The callback runs once for each copy; a failed ASSERT
  // inside it leaves that copy only, not the test.
  const int lidas = test::LerMutacoes("# origem;titulo;multa;taxa;desconto\n2;12 2/5;20,00;2;10,00\n1;33;0;1;0\n",
                                      limites, [&](const QByteArray& copia) {
                                        QFile f(caminho);
                                        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                        f.write(copia);
                                        f.close();
                                        // The negotiation is shared by all pages, so titles and
                                        // plan left by the previous copy have to go before the
                                        // next one is read.
                                        kux::TnNegociacao::GetInstance().Clear();
                                        auto p = abrir("5");
                                        p->Param("pArquivo").SetAsString(caminho);
                                        p->Param("pCodigoConta").SetAsString("10");
                                        p->Param("pDataVencto").SetAsString("10/01/2027");
                                        p->Param("pParcela").SetAsString("2");
                                        // The run only loads the page, so it must complete however
                                        // damaged the file is; the file's fate is decided in
                                        // ConcluirSemTela().
                                        ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
                                        try {
                                          p->ConcluirSemTela();
                                        } catch (const Error& e) {
                                          EXPECT_FALSE(e.mensagem().isEmpty());
                                          EXPECT_EQ(retrato(), antes);
                                          return;
                                        }
                                        ++gravadas;
                                        // Each saved copy is deleted again below, so the row found
                                        // here is the one just written.
                                        const int codigo = linhas("select CODIGOACERTO from KUXACERTO").front().toInt();
                                        auto r = abrir(QString(), {}, codigo);
                                        // The deletion also goes through the run without a screen.
                                        // It brings the tables back to their first state, on which
                                        // the next copy's comparison relies.
                                        r->Param("pExcluir").SetAsString("1");
                                        ASSERT_EQ(ProcessRunner().run(*r).status, RunResult::Status::Concluido);
                                        r->ConcluirSemTela();
                                        EXPECT_EQ(retrato(), antes);
                                      });
  // Guards against a test that passes because no damaged copy was tried.
  EXPECT_GT(lidas, 1);
  EXPECT_GE(gravadas, 1);  // the unchanged copy at least
}

// A file's negotiation refused says which rule refused it: a discount past the
// title, a value past its column. Nothing is written.
TEST_F(Negociacao, CadaRecusaDoArquivoDizSuaRegra) {
  DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Sim")}, true));
  QTemporaryDir pasta;
  const QString caminho = pasta.filePath(QStringLiteral("titulos.txt"));
  const QStringList antes = retrato();
  const struct {
    const char *nome, *arquivo, *motivo;
  } casos[] = {
      {"desconto maior que o título", "2;12 2/5;0;0;999999\n",
       "Linha 1: O desconto de 999.999,00 é maior que o valor do título com multa e juros ("},
      {"desconto de outro título maior", "1;33;0;1;0\n2;12 2/5;0;0;999999\n",
       "Linha 2: O desconto de 999.999,00 é maior que o valor do título com multa e juros ("},
      {"desconto além da coluna", "2;12 2/5;0;0;99999999999999999\n",
       "Linha 1, campo desconto: o valor 99999999999999999 não cabe na coluna"},
      {"multa além da coluna", "2;12 2/5;99999999999999999,00;0;0\n", "Linha 1, campo multa: o valor"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The same path is reused by every case, so the previous content has to be cut off.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(c.arquivo);
    f.close();
    kux::TnNegociacao::GetInstance().Clear();
    auto p = abrir("5");
    p->Param("pArquivo").SetAsString(caminho);
    p->Param("pCodigoConta").SetAsString("10");
    p->Param("pDataVencto").SetAsString("10/01/2027");
    p->Param("pParcela").SetAsString("2");
    ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
    // Stays empty if nothing is thrown, and an empty text fails the comparison below, so a file
    // accepted by mistake is caught too.
    QString motivo;
    try {
      p->ConcluirSemTela();
    } catch (const Error& e) {
      motivo = e.mensagem();
    }
    EXPECT_TRUE(motivo.startsWith(QString::fromUtf8(c.motivo))) << motivo.toStdString();
    EXPECT_EQ(retrato(), antes);
  }
}

// Two pages over the same title: the second save finds it negotiated and
// writes nothing; without a boleto service a plan with boletos is refused
// before any question.
long MemoriaKiB(const char* campo) {
  // Linux publishes the memory of the process here as lines of text, a name with its colon
  // followed by a value in kB.
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  // The caller passes the name with its colon. "VmRSS:   1234 kB" loses the name, then the blanks,
  // and the first word left gives 1234.
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith(campo)) return l.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLong();
  return 0;
}

// A titles file of 200 MB and the zero device are refused past the bound,
// naming the file, without taking the memory they would fill.
TEST_F(Negociacao, ArquivoGrandeDemaisOuDispositivoERecusadoSemEncherAMemoria) {
  DialogsGuard dialogos(std::make_unique<HeadlessDialogs>(QStringList{QStringLiteral("Sim")}, true));
  QTemporaryDir pasta;
  const QString grande = pasta.filePath(QStringLiteral("grande.txt"));
  {
    QFile f(grande);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A valid first line, followed by zero bytes up to 200,000,000 once resized: the refusal has
    // to come from the size and not from the first thing read.
    f.write("2;12 2/5;0;0;0\n");
    ASSERT_TRUE(f.resize(qint64(200) * 1000 * 1000));  // sparse: no disk, no time
  }
  const QStringList antes = retrato();
  const long memoria = MemoriaKiB("VmRSS:");
  // The device reports no useful size and never ends, so the limit must hold on the bytes actually
  // read, not just on the size a file declares.
  for (const QString& caminho : {grande, QStringLiteral("/dev/zero")}) {
    SCOPED_TRACE(caminho.toStdString());
    kux::TnNegociacao::GetInstance().Clear();
    auto p = abrir("5");
    p->Param("pArquivo").SetAsString(caminho);
    p->Param("pCodigoConta").SetAsString("10");
    p->Param("pDataVencto").SetAsString("10/01/2027");
    p->Param("pParcela").SetAsString("2");
    ASSERT_EQ(ProcessRunner().run(*p).status, RunResult::Status::Concluido);
    QString motivo;
    try {
      p->ConcluirSemTela();
    } catch (const Error& e) {
      motivo = e.mensagem();
    }
    EXPECT_TRUE(motivo.contains(caminho) && motivo.contains("passa do limite de 8 MiB")) << motivo.toStdString();
    EXPECT_EQ(retrato(), antes);
  }
  // VmHWM is the peak of the process and doesn't fall when memory is released, so even a buffer
  // already freed shows up. The file alone would take about 195,300 KiB, well past the 153,600 KiB
  // allowed here.
  EXPECT_LT(MemoriaKiB("VmHWM:") - memoria, 150 * 1024);
}

TEST_F(Negociacao, TituloJaNegociadoPorOutraPaginaERecusado) {
  // Records the text of each question before letting the base class give the fixed answer, so the
  // test can prove that none was asked.
  struct Perguntas : HeadlessDialogs {
    Perguntas() : HeadlessDialogs({QStringLiteral("Sim")}, true) {}
    int nMessageDlg(const QString& t, DlgKind k, const QStringList& b, int d) override {
      feitas << t;
      return HeadlessDialogs::nMessageDlg(t, k, b, d);
    }
    QStringList feitas;
  };
  const SemServicoBoleto semServico;
  auto dialogos = std::make_unique<Perguntas>();
  // The guard takes ownership on the next line. This pointer is kept to read the record and is
  // valid only while the guard lives.
  Perguntas* perguntas = dialogos.get();
  DialogsGuard guarda(std::move(dialogos));
  auto preparar = [&](TnKuxDPNegociacao& p) {
    ASSERT_EQ(ProcessRunner().run(p).status, RunResult::Status::Concluido);
    ASSERT_TRUE(irPara(p, "12  3/5"));
    ASSERT_TRUE(p.RecalcularOrigem(D("0"), D("0"), D("0")));
    ASSERT_TRUE(p.Planejar({{"pCodigoConta", "10"}, {"pDataVencto", "10/01/2027"}, {"pParcela", "1"}}));
  };
  auto primeira = abrir("5");
  preparar(*primeira);
  // Both pages work on the one shared negotiation, so opening the second would cost the first its
  // plan. The copy is taken before the boleto configuration is set below, so it comes back without
  // it.
  kux::TnNegociacao salva = kux::TnNegociacao::GetInstance();
  kux::TnNegociacao::GetInstance().ConfigBoleto = 3;
  const QStringList antes = retrato();
  // Refused for lack of the service before anything is asked or written: the tables are unchanged
  // and the list of questions is empty.
  primeira->actGravarExecute();
  EXPECT_TRUE(primeira->TextoMensagens().contains(QStringLiteral("boletos")));
  EXPECT_EQ(retrato(), antes);
  EXPECT_TRUE(perguntas->feitas.isEmpty());
  kux::TnNegociacao::GetInstance().ConfigBoleto = 0;
  // The other page took the same title in the meantime.
  auto segunda = abrir("5");
  preparar(*segunda);
  segunda->actGravarExecute();
  ASSERT_FALSE(segunda->TemMsgErro()) << segunda->TextoMensagens().toStdString();
  EXPECT_TRUE(perguntas->feitas.isEmpty());  // no boleto configuration, no question
  const QStringList depois = retrato();
  // Gives the first page back its own titles and plan, as if the second had run in another
  // session.
  kux::TnNegociacao::GetInstance() = salva;
  // Removes the message about boletos from the first attempt, so the text checked next belongs to
  // this save.
  primeira->LimparMsgLista();
  primeira->actGravarExecute();
  EXPECT_TRUE(primeira->TextoMensagens().contains(QStringLiteral("não está mais em aberto")));
  // Compared with the state after the second page's save, not with the initial one: that
  // negotiation must remain, with nothing added by the first page.
  EXPECT_EQ(retrato(), depois);
}

}  // namespace
