// The transaction page typed as a clerk types it: accounts, values, the save
// on the balancing value, reload, change, deletion; its refusals; the desk
// that hosts it; the lookup that hides what the user may not read.
#include "fixture_pagina.h"
#include "KuxDCKuxAcerto.h"
#include "KuxDPAreaTrabalho.h"
#include "KuxDPTransacao.h"

#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>
#include <platform/lookup.h>
#include <platform/ui_service.h>

using namespace platform;
using platform::test::EntrarComoAdministrador;
using Lista = TnKuxDPTransacao::Lista;
using kux::TKuxMensagens;

namespace {

const QDate dia(2026, 12, 10);

class Pagina : public PaginaTeste {
 protected:
  void SetUp() override {
    PaginaTeste::SetUp();
    conta(6, 2, "1.01.004", "Conta em Dólar", 5);
    conta(20, 2, "3.01.009", "Receita do Escritório 2", 0, 2);
    FConexao->ExecuteDirect("update KUXCONTA set CODIGOMOEDA = 1 where CODIGOCONTA = 6");
    FConexao->ExecuteDirect("insert into KUXMOEDA (CODIGOMOEDA, NOMEMOEDA) values (1, 'Dólar')");
    FConexao->ExecuteDirect("insert into KUXCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (1, ?, 5)", {dia});
    criarPagina();
  }

  RunResult abrir(int operacao, int codigo = 0, const QDate& data = dia) { return abrirPagina(operacao, codigo, data); }
  QStringList gravado() {
    QStringList d = linhas("select CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO from KUXACERTO order by 1");
    d << linhas(
        "select CODIGOACERTO, CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, ORIGEMCAIXA from KUXACERTOCX order by 1, 2");
    d << linhas("select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, DATACAIXA from KUXCAIXA order by 1, 2");
    return d;
  }
};

TEST_F(Pagina, PaymentTransferAndCurrencyAreTypedSavedOnTheBalancingValueReloadedChangedAndDeleted) {
  struct Caso {
    int operacao;
    QString origem;  // typed as the clerk types it: code, classification or name
    int contaOrigem;
    const char* valor;
    int destino;
    const char* proposto;  // what the destination proposes
    QStringList caixas;
  };
  const Caso casos[] = {
      {2, "Aluguel", 13, "1000.00", 4, "1000.00", {"4|-1|1000.00|2026-12-10", "13|1|1000.00|2026-12-10"}},
      {3, "1.01.002", 4, "250.00", 3, "250.00", {"3|1|250.00|2026-12-10", "4|-1|250.00|2026-12-10"}},
      // 1.000,00 from the bank buys 200,00 dollars quoted 5,0: entries in each account's currency.
      {3, "4", 4, "1000.00", 6, "200.00", {"4|-1|1000.00|2026-12-10", "6|1|200.00|2026-12-10"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.origem.toStdString());
    FConexao->ExecuteDirect("delete from KUXACERTOCX");
    FConexao->ExecuteDirect("delete from KUXACERTO");
    FConexao->ExecuteDirect("delete from KUXCAIXA");
    ASSERT_EQ(abrir(c.operacao).status, RunResult::Status::Concluido);
    digitar(Lista::Origens, c.origem, c.valor);
    int tecla = Qt::Key_Down;
    FPagina->Linhas().TeclaGrade(Lista::Origens, tecla, Qt::ControlModifier);
    EXPECT_EQ(FPagina->Linhas().ListaAtiva(), Lista::Destinos);
    FPagina->Linhas().CdsDestino.append();
    FPagina->Linhas().DigitarConta(Lista::Destinos, QString::number(c.destino));
    FPagina->Linhas().SairConta(Lista::Destinos);
    EXPECT_EQ(FPagina->Linhas().CdsDestino["VALOR"].asDecimal(), Decimal::fromString(c.proposto));
    EXPECT_EQ(FPagina->Tela().CorSaldo(), 32768);
    // Enter on the proposed value saves: no further key.
    tecla = Qt::Key_Return;
    FPagina->Linhas().TeclaGrade(Lista::Destinos, tecla, Qt::NoModifier);
    FPagina->Linhas().SairValor(Lista::Destinos);
    EXPECT_FALSE(FPagina->GetMsgTreeLista()->temErro()) << FPagina->GetMsgTreeLista()->toText().toStdString();
    QStringList acertos = linhas("select CODIGOACERTO, FINALIDADEACERTO from KUXACERTO");
    ASSERT_EQ(acertos.size(), 1);
    EXPECT_EQ(linhas("select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, DATACAIXA from KUXCAIXA order by 1"), c.caixas);
    EXPECT_TRUE(divergencias().isEmpty());
    // Back at a new transaction of the same operation and office.
    EXPECT_EQ(FPagina->CodigoAcerto(), 0);
    EXPECT_FALSE(FPagina->GetTemAlteracao());
    EXPECT_EQ(FPagina->Linhas().CdsOrigem.state(), DataSetState::Insert);

    // Reloaded by its code.
    const int codigo = acertos.first().section('|', 0, 0).toInt();
    ASSERT_EQ(abrir(c.operacao, codigo).status, RunResult::Status::Concluido);
    EXPECT_EQ(FPagina->Tela().status, QStringLiteral("Operação: %1 | Data: 10/12/2026 | Origem Dado: Digitado")
                                          .arg(kux::TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(c.operacao)));
    EXPECT_EQ(FPagina->Linhas().CdsOrigem.recordCount(), 1);
    EXPECT_EQ(FPagina->Linhas().CdsDestino.recordCount(), 1);
    EXPECT_FALSE(FPagina->Linhas().CdsOrigem["DESCRCONTA"].asString().isEmpty());
    EXPECT_EQ(FPagina->Linhas().CdsDestino["CODIGOCONTA"].asInteger(), c.destino);
    EXPECT_TRUE(FPagina->Tela().acoes.excluir);
    EXPECT_FALSE(FPagina->GetTemAlteracao());

    // One value changed on both sides and saved.
    FPagina->Linhas().CdsOrigem.first();
    FPagina->Linhas().CdsOrigem.edit();
    FPagina->Linhas().CdsOrigem["VALOR"].setValue(QVariant::fromValue(Decimal::fromString(c.valor) + Decimal(10)));
    FPagina->Linhas().CdsOrigem.post();
    FPagina->Linhas().CdsDestino.first();
    FPagina->Linhas().CdsDestino.edit();
    FPagina->Linhas().CdsDestino["VALOR"].setValue(
        QVariant::fromValue(Decimal::fromString(c.proposto) + (c.destino == 6 ? Decimal(2) : Decimal(10))));
    EXPECT_TRUE(FPagina->GetTemAlteracao());
    FPagina->actGravarExecute();
    EXPECT_FALSE(FPagina->GetMsgTreeLista()->temErro()) << FPagina->GetMsgTreeLista()->toText().toStdString();
    EXPECT_EQ(linhas("select VALORCAIXA from KUXCAIXA where CODIGOCONTA = ?", {c.contaOrigem}),
              QStringList{(Decimal::fromString(c.valor) + Decimal(10)).toString()});
    EXPECT_TRUE(divergencias().isEmpty());

    // Deleted after the question.
    ASSERT_EQ(abrir(c.operacao, codigo).status, RunResult::Status::Concluido);
    {
      auto* dlg = new ScriptedDialogs;
      dlg->expect("Deseja remover a transação ?", "Sim");
      DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
      FPagina->ExcluirTransacao();
    }
    EXPECT_TRUE(linhas("select * from KUXACERTO").isEmpty());
    EXPECT_TRUE(linhas("select * from KUXCAIXA").isEmpty());
    EXPECT_TRUE(saldos().isEmpty());
    EXPECT_EQ(FPagina->CodigoAcerto(), 0);
  }
}

TEST_F(Pagina, AStaleScreenIsRefusedKeepsTheLinesAndDoesNotLetThePageClose) {
  ASSERT_EQ(abrir(2).status, RunResult::Status::Concluido);
  digitar(Lista::Origens, "13", "100.00");
  FPagina->Linhas().CdsDestino.append();
  digitar(Lista::Destinos, "4");
  const int codigo = linhas("select CODIGOACERTO from KUXACERTO").value(0).toInt();
  ASSERT_GT(codigo, 0);
  ASSERT_EQ(abrir(2, codigo).status, RunResult::Status::Concluido);
  FPagina->Linhas().CdsOrigem.edit();
  FPagina->Linhas().CdsOrigem["VALOR"].setValue(QVariant::fromValue(Decimal(120)));
  FPagina->Linhas().CdsOrigem.post();
  FPagina->Linhas().CdsDestino.edit();
  FPagina->Linhas().CdsDestino["VALOR"].setValue(QVariant::fromValue(Decimal(120)));
  FPagina->Linhas().CdsDestino.post();
  // Another program saves the same transaction meanwhile.
  FConexao->ExecuteDirect("update KUXACERTO set DATAHORAALTERACAO = dateadd(5 second to DATAHORAALTERACAO)");
  const QStringList antes = gravado();
  auto* dlg = new ScriptedDialogs;
  dlg->expect("Existem alterações pendentes", "Sim");
  DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
  EXPECT_FALSE(FPagina->FecharJanela());
  EXPECT_TRUE(FPagina->GetMsgTreeLista()->toText().contains(TKuxMensagens::TransacaoAlteradaOutroUsuario()));
  EXPECT_EQ(gravado(), antes);
  EXPECT_TRUE(FPagina->GetTemAlteracao());
  EXPECT_EQ(FPagina->Linhas().CdsOrigem["VALOR"].asDecimal(), Decimal(120));
  EXPECT_EQ(FPagina->CodigoAcerto(), codigo);
}

TEST_F(Pagina, ASaveTheChecksRefuseShowsWhyKeepsTheLinesAndSavesOnceCorrected) {
  ASSERT_EQ(abrir(2).status, RunResult::Status::Concluido);
  digitar(Lista::Origens, "13", "100.00");
  FPagina->Linhas().CdsDestino.append();
  digitar(Lista::Destinos, "4", "80.00");  // short of the origin: a new row opens for the rest
  const QStringList antes = gravado();
  FPagina->actGravarExecute();
  EXPECT_TRUE(FPagina->GetMsgTreeLista()->temErro());
  EXPECT_TRUE(FPagina->GetMsgTreeLista()->toText().contains(
      "Transação desbalanceada: diferença de 20,00 entre origens e destinos."))
      << FPagina->GetMsgTreeLista()->toText().toStdString();
  EXPECT_EQ(gravado(), antes);
  EXPECT_TRUE(FPagina->GetTemAlteracao());
  EXPECT_EQ(FPagina->CodigoAcerto(), 0);
  EXPECT_EQ(FPagina->Linhas().CdsOrigem.recordCount(), 1);
  ASSERT_EQ(FPagina->Linhas().CdsDestino.recordCount(), 1);  // the empty row dropped, the typed one kept
  EXPECT_EQ(FPagina->Linhas().CdsDestino["VALOR"].asDecimal(), Decimal::fromString("80.00"));

  FPagina->Linhas().CdsDestino.edit();
  FPagina->Linhas().CdsDestino["VALOR"].setValue(QVariant::fromValue(Decimal::fromString("100.00")));
  FPagina->Linhas().CdsDestino.post();
  FPagina->actGravarExecute();
  EXPECT_FALSE(FPagina->GetMsgTreeLista()->temErro()) << FPagina->GetMsgTreeLista()->toText().toStdString();
  EXPECT_EQ(linhas("select count(*) from KUXACERTO"), QStringList{"1"});
  EXPECT_EQ(linhas("select CODIGOCONTA, TIPOMOVCAIXA, VALORCAIXA, DATACAIXA from KUXCAIXA order by 1"),
            (QStringList{"4|-1|100.00|2026-12-10", "13|1|100.00|2026-12-10"}));
  EXPECT_FALSE(FPagina->GetTemAlteracao());
  EXPECT_EQ(FPagina->CodigoAcerto(), 0);
}

TEST_F(Pagina, RefusalsWriteNothing) {
  FConexao->ExecuteDirect(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
      " DATAHORAALTERACAO) values (1, 50, ?, 2, 1, current_timestamp)",
      {dia});
  const int ana = Session::criarUsuario("ana", "senha-ana", false);
  Session::definirDireito(ana, "dirPagamentoLeitura", u'8');
  const QStringList antes = gravado();
  struct Caso {
    const char* nome;
    int operacao, codigo;
    QDate data;
    bool comoAna;
    const char* item;
    QString texto;
  };
  const Caso casos[] = {
      {"desconhecida", 2, 77, dia, false, "pCodigoAcerto", TKuxMensagens::TransacaoNaoLocalizada()},
      {"negociação", 1, 50, dia, false, "pCodigoAcerto", TKuxMensagens::NaoEhTransacao()},
      {"antes do início", 2, 0, QDate(2025, 12, 31), false, "pDataOper",
       TKuxMensagens::DataMenorQueInicialControleCaixa()},
      {"sem inclusão", 2, 0, dia, true, "pTipoOper", TKuxMensagens::UsuarioSemDireito(1, 2)},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Session::current().logout();
    if (c.comoAna)
      Session::current().login("ana", "senha-ana");
    else
      EntrarComoAdministrador();
    const RunResult r = abrir(c.operacao, c.codigo, c.data);
    EXPECT_EQ(r.status, RunResult::Status::Recusado);
    EXPECT_EQ(r.item, c.item);
    EXPECT_EQ(r.mensagem, c.texto);
  }
  Session::current().logout();
  EntrarComoAdministrador();

  // Accounts refused on the lines, the row kept.
  ASSERT_EQ(abrir(2).status, RunResult::Status::Concluido);
  const struct {
    QString texto;
    QString recusa;
  } contas[] = {
      {"20", TKuxMensagens::ContaNaoLocalizada()},  // another office's
      {"2", TKuxMensagens::ContaAnalitica()},
      {"999", TKuxMensagens::ContaNaoLocalizada()},
      {"Conta que não existe", TKuxMensagens::ContaNaoLocalizada()},
  };
  for (const auto& c : contas) {
    try {
      FPagina->Linhas().DigitarConta(Lista::Origens, c.texto);
      FPagina->Linhas().SairConta(Lista::Origens);
      ADD_FAILURE() << c.texto.toStdString();
    } catch (const Error& e) {
      EXPECT_EQ(e.mensagem(), c.recusa) << c.texto.toStdString();
    }
    EXPECT_EQ(FPagina->Linhas().CdsOrigem.state(), DataSetState::Insert);
  }
  FPagina->Linhas().DigitarConta(Lista::Origens, "0");
  EXPECT_THROW(FPagina->Linhas().SairConta(Lista::Origens), EnField);  // "Informe a Conta!"
  // A currency without quotation on the day, even after one more read; one
  // typed meanwhile is found by that read.
  FConexao->ExecuteDirect("delete from KUXCOTACAO");
  ASSERT_EQ(abrir(3).status, RunResult::Status::Concluido);
  FPagina->Linhas().CdsOrigem.cancel();
  FPagina->Linhas().CdsDestino.append();
  try {
    FPagina->Linhas().DigitarConta(Lista::Destinos, "6");
    FPagina->Linhas().SairConta(Lista::Destinos);
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), TKuxMensagens::MoedaSemCotacao("Dólar", dia));
  }
  FConexao->ExecuteDirect("insert into KUXCOTACAO (CODIGOMOEDA, DATACOTACAO, VALORCOTACAO) values (1, ?, 5)", {dia});
  FPagina->Linhas().SairConta(Lista::Destinos);
  EXPECT_EQ(FPagina->Linhas().CdsDestino["COTACAO"].asDecimal(), Decimal(5));
  FPagina->Linhas().CdsDestino.cancel();
  EXPECT_EQ(gravado(), antes);
}

TEST_F(Pagina, LifecycleMarksAndRules) {
  // A stored payment opened on another date opens changed.
  FConexao->ExecuteDirect(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
      " DATAHORAALTERACAO, ORIGEMDADO) values (1, 8, ?, 5, 2, current_timestamp, 1)",
      {dia.addDays(-1)});
  ASSERT_EQ(abrir(2, 8).status, RunResult::Status::Concluido);
  EXPECT_TRUE(FPagina->GetTemAlteracao());
  EXPECT_TRUE(FPagina->Tela().acoes.documentos);
  // Kind 5: origins locked, no delete, its titles shown.
  EXPECT_TRUE(FPagina->Tela().origensBloqueadas);
  EXPECT_FALSE(FPagina->Tela().acoes.excluir);
  EXPECT_TRUE(FPagina->Tela().acoes.titulosIntegracaoVisivel);
  EXPECT_TRUE(FPagina->Tela().status.endsWith("Origem Dado: Automático"));
  EXPECT_TRUE(FPagina->Tela().painelAlteracao.startsWith("Última Alteração de "));
  {
    auto* dlg = new ScriptedDialogs;
    dlg->expect("Existem alterações pendentes", "Não");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    // "Não" keeps the page as it is: nothing reloads.
    FPagina->npqPowerParam.Param("pTipoOper").SetAsInteger(1);
    FPagina->Executar();
    EXPECT_EQ(FPagina->CodigoAcerto(), 8);
  }
  FPagina->SetTemAlteracao(false);

  // Titles to settle are taken once.
  FPagina->npqPowerParam.Param("pListaTitulosBaixar").SetAsString("12|a|b|;13|c|d|");
  ASSERT_EQ(abrir(2).status, RunResult::Status::Concluido);
  ASSERT_EQ(FPagina->Entidade().ListaTitulosBaixar.size(), 2);
  EXPECT_EQ(FPagina->Entidade().ListaTitulosBaixar.at(1).CodigoEscrit, 13);
  EXPECT_EQ(FPagina->Entidade().ListaTitulosBaixar.at(1).CodigoTit, "d");
  ASSERT_EQ(abrir(2).status, RunResult::Status::Concluido);
  EXPECT_TRUE(FPagina->Entidade().ListaTitulosBaixar.isEmpty());

  // A stored code turns the per-title option off.
  FPagina->npqPowerParam.Param("pGerarUmaTransacaoPorTitulo").SetTextoControle("1");
  FPagina->npqPowerParam.Param("pCodigoEscrit").SetAsInteger(1);
  FPagina->npqPowerParam.Param("pCodigoAcerto").SetTextoControle("8");
  EXPECT_EQ(FPagina->npqPowerParam.Param("pGerarUmaTransacaoPorTitulo").GetAsString(), "0");
  EXPECT_FALSE(FPagina->npqPowerParam.Param("pGerarUmaTransacaoPorTitulo").enabled());
  EXPECT_EQ(FPagina->npqPowerParam.Param("pTipoOper").GetAsInteger(), 2);

  // Movements hide the title columns; product 0 makes receipts kind 7.
  ASSERT_EQ(abrir(3).status, RunResult::Status::Concluido);
  EXPECT_FALSE(FPagina->Tela().titulosVisiveis);
  EXPECT_EQ(FPagina->Tela().acoes.captionTitulos, "Desativado");
  EXPECT_FALSE(FPagina->Tela().acoes.titulos);
  EXPECT_EQ(FPagina->Entidade().TipoAcerto, kux::TTipoAcerto::taTransacao);
  Settings::current().setValue(QStringLiteral("produto"), 0);
  ASSERT_EQ(abrir(1).status, RunResult::Status::Concluido);
  EXPECT_EQ(FPagina->Entidade().TipoAcerto, kux::TTipoAcerto::taIntegracaoFaturamento);

  // A zero-valued pending row is dropped by the save; Delete asks first.
  ASSERT_EQ(abrir(2).status, RunResult::Status::Concluido);
  digitar(Lista::Origens, "13", "80.00");
  FPagina->Linhas().DigitarConta(Lista::Origens, "3");
  FPagina->Linhas().SairConta(Lista::Origens);  // left without a value
  EXPECT_EQ(FPagina->Entidade().ContasOrigem().size(), 2);
  {
    auto* dlg = new ScriptedDialogs;
    dlg->expect("Deseja remover a conta destino?", "Não");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    FPagina->Linhas().CdsDestino.append();
    FPagina->Linhas().DigitarConta(Lista::Destinos, "4");
    FPagina->Linhas().SairConta(Lista::Destinos);
    FPagina->Linhas().CdsDestino.post();
    int tecla = Qt::Key_Delete;
    FPagina->Linhas().TeclaGrade(Lista::Destinos, tecla, Qt::NoModifier);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(FPagina->Linhas().CdsDestino.recordCount(), 1);
  }
  Settings::current().setValue(QStringLiteral("modoTeste"), true);
  FPagina->actGravarExecute();
  EXPECT_FALSE(FPagina->GetMsgTreeLista()->temErro()) << FPagina->GetMsgTreeLista()->toText().toStdString();
  EXPECT_EQ(linhas("select CODIGOCONTA from KUXACERTOCX order by 1"), (QStringList{"4", "13"}));
  // Test mode keeps the saved transaction on the screen.
  EXPECT_GT(FPagina->CodigoAcerto(), 0);
}

TEST_F(Pagina, RowsAndLinesGoTogetherAndARenamedAccountShowsRenamed) {
  ASSERT_EQ(abrir(2).status, RunResult::Status::Concluido);
  digitar(Lista::Origens, "13", "10.00");
  digitar(Lista::Origens, "3", "5.00");
  const QList<kux::TConta*> linhas = FPagina->Entidade().ContasOrigem();
  ASSERT_EQ(linhas.size(), 2);
  FPagina->Linhas().CdsOrigem.cancel();
  FPagina->Linhas().CdsOrigem.first();
  EXPECT_EQ(FPagina->Linhas().CdsOrigem["HASHCODE"].asInteger(), linhas.at(0)->HashCode());
  EXPECT_EQ(FPagina->Tela().TextoTotalOrigem(), "15,00");
  FPagina->Linhas().CdsOrigem.remove();
  ASSERT_EQ(FPagina->Entidade().ContasOrigem().size(), 1);
  EXPECT_EQ(FPagina->Entidade().ContasOrigem().at(0)->CodigoConta, 3);
  EXPECT_EQ(FPagina->Tela().TextoTotalOrigem(), "5,00");

  // Without a notice the chart is not read again; after one, only it is.
  const int leituras = FPagina->Linhas().LeiturasDoPlano();
  FPagina->Linhas().RecarregarCache();
  EXPECT_EQ(FPagina->Linhas().LeiturasDoPlano(), leituras);
  FConexao->ExecuteDirect("update KUXCONTA set DESCRCONTA = 'Caixa Geral' where CODIGOCONTA = 3");
  TnSujeitoConta sujeito;
  NotificarObservadores(sujeito);
  FPagina->Linhas().RecarregarCache();
  EXPECT_EQ(FPagina->Linhas().LeiturasDoPlano(), leituras + 1);
  EXPECT_EQ(FPagina->Linhas().CdsOrigem["DESCRCONTA"].asString(), "Caixa Geral");
}

TEST_F(Pagina, TheLookupShowsOnlyTheOperationsTheUserMayRead) {
  for (const auto& [codigo, finalidade] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 3}})
    FConexao->ExecuteDirect(
        "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
        " DATAHORAALTERACAO) values (1, ?, ?, 1, ?, current_timestamp)",
        {codigo, dia, finalidade});
  const int leitor = Session::criarUsuario("leitor", "senha-leitor", false);
  Session::definirDireito(leitor, "dirRecebimentoLeitura", u'8');
  const int nenhum = Session::criarUsuario("nenhum", "senha-nenhum", false);
  (void)nenhum;
  struct Caso {
    const char* usuario;
    QString lista;
    QStringList codigos;
  };
  const Caso casos[] = {{"leitor", "2,3", {"1"}}, {"nenhum", "1,2,3", {}}};
  for (const Caso& c : casos) {
    Session::current().logout();
    Session::current().login(c.usuario, QStringLiteral("senha-%1").arg(c.usuario));
    EXPECT_EQ(TnKuxDCKuxAcerto::OperacoesSemLeitura(), c.lista);
    TnKuxDCKuxAcerto consulta;
    // Opened with and without a condition of its own.
    for (bool comCondicao : {false, true}) {
      if (comCondicao)
        consulta.AbrirCondicao("T_T.CODIGOESCRIT = ?", {1});
      else
        consulta.AbrirCondicao(QString());
      EXPECT_TRUE(consulta.SQLAberto().contains(QStringLiteral("not in(%1)").arg(c.lista)));
      QStringList vistos;
      for (consulta.nClientDataSet.first(); !consulta.nClientDataSet.eof(); consulta.nClientDataSet.next())
        vistos << consulta.nClientDataSet["CODIGOACERTO"].asString();
      EXPECT_EQ(vistos, c.codigos) << c.usuario;
    }
  }
}

TEST_F(Pagina, TheAccountingPreviewOpensTheEntriesModuleOfAStoredTransaction) {
  ASSERT_EQ(abrir(2).status, RunResult::Status::Concluido);
  EXPECT_EQ(FPagina->AbrirIntegracaoContabil(), nullptr);  // nothing stored yet
  digitar(Lista::Origens, "13", "300.00");
  FPagina->Linhas().CdsDestino.append();
  digitar(Lista::Destinos, "4");
  const int codigo = linhas("select CODIGOACERTO from KUXACERTO").value(0).toInt();
  ASSERT_GT(codigo, 0);
  ASSERT_EQ(abrir(2, codigo).status, RunResult::Status::Concluido);
  EXPECT_EQ(FPagina->AbrirIntegracaoContabil(), nullptr);  // an office that keeps no accounts
  FConexao->ExecuteDirect("update KUXCFGFINANCEIRO set CONTABILIZA = '1'");
  ASSERT_EQ(abrir(2, codigo).status, RunResult::Status::Concluido);
  TnDMPowerParam* modulo = FPagina->AbrirIntegracaoContabil();
  ASSERT_NE(modulo, nullptr);
  EXPECT_EQ(modulo->Param("pCodigoCabecalho").GetAsInteger(), codigo);
  EXPECT_EQ(modulo->Param("pDataEmissao").GetAsDate(), dia);
  EXPECT_EQ(modulo->Param("pValor").GetAsString(), "300,00");
  EXPECT_EQ(FPagina->AbrirIntegracaoContabil(), modulo);  // the same module for the same transaction
  // The documents register is not in this installation: said, nothing opens.
  auto* dlg = new ScriptedDialogs;
  dlg->expectMessage("TnKuxDMKUXACERTODOC");
  DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
  EXPECT_EQ(FPagina->AbrirDocumentos(), nullptr);
}

// Picks the first row of the lookup it is shown, keeping its statement.
class EscolhePrimeira : public HeadlessUi {
 public:
  explicit EscolhePrimeira(QStringList* vistos) : FVistos(vistos) {}
  using HeadlessUi::ShowFormModal;
  bool ShowFormModal(DataModule& dm, QObject*, int, int) override {
    auto& consulta = dynamic_cast<TnDMLookup&>(dm);
    Dataset& ds = consulta.nClientDataSet;
    for (ds.first(); !ds.eof(); ds.next()) *FVistos << ds["CODIGOACERTO"].asString();
    ds.first();
    consulta.Escolher();
    return true;
  }

 private:
  QStringList* FVistos;
};

TEST_F(Pagina, TheCodesLookupListsTheOfficesTransactionsButNoNegotiation) {
  for (const auto& [escrit, codigo, tipo, finalidade] :
       {std::tuple{1, 50, 2, 1}, std::tuple{1, 51, 1, 2}, std::tuple{2, 52, 1, 1}})
    FConexao->ExecuteDirect(
        "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
        " DATAHORAALTERACAO) values (?, ?, ?, ?, ?, current_timestamp)",
        {escrit, codigo, dia, tipo, finalidade});
  QStringList vistos;
  UiService::install(std::make_unique<EscolhePrimeira>(&vistos));
  FPagina->npqPowerParam.Param("pCodigoEscrit").SetAsInteger(1);
  FPagina->npqPowerParam.Param("pCodigoAcerto").ClicarBotao();
  UiService::install(nullptr);
  EXPECT_EQ(vistos, QStringList{"51"});
  EXPECT_EQ(FPagina->npqPowerParam.Param("pCodigoAcerto").GetAsInteger(), 51);
  EXPECT_EQ(FPagina->npqPowerParam.Param("pTipoOper").GetAsInteger(), 2);  // the stored operation
  EXPECT_FALSE(FPagina->npqPowerParam.Param("pTipoOper").enabled());
}

TEST(TextosTransacoes, EveryTextThePagesRaiseIsInTheCatalogue) {
  for (const char* id :
       {"KuxSInformeConta", "KuxSRemoverContaOrigem", "KuxSRemoverContaDestino", "KuxSRemoverContaOrigemCalc",
        "KuxSRemoverTransacao", "KuxSAlteracoesPendentes", "KuxSClasseIndisponivel", "KuxSAreaTrabalhoSemTela"})
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
}

class Mesa : public Pagina {};

TEST_F(Mesa, ButtonsByProductOfficeCheckAndTheSharedTransactionPage) {
  TnSelecao::GetInstance().nSelecao.add("CODIGOESCRIT", QMetaType(QMetaType::Int), 2);  // office 2: no settings
  {
    auto mesa = CriarDMNovoAs<TnKuxDPAreaTrabalho>("TnKuxDPAreaTrabalho");
    EXPECT_TRUE(mesa->BotaoPorNome("btnExTransacao")->visivel);
    EXPECT_FALSE(mesa->BotaoPorNome("btnExRecebimento")->visivel);
    EXPECT_THROW(mesa->ClicarBotao("btnExTransacao"), Error);
    EXPECT_TRUE(mesa->Paginas().empty());
    auto* dlg = new ScriptedDialogs;
    dlg->expectMessage("TnKuxDPCompensacaoCheque");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    mesa->ClicarBotao("BtnExCheque");  // no office check: says its class is missing
    EXPECT_EQ(dlg->shownMessages().size(), 1);
  }
  Settings::current().setValue(QStringLiteral("produto"), 0);
  TnSelecao::GetInstance().nSelecao.setValue("CODIGOESCRIT", 1);
  auto mesa = CriarDMNovoAs<TnKuxDPAreaTrabalho>("TnKuxDPAreaTrabalho");
  for (const char* b : {"btnExRecebimento", "btnExPagamento", "btnExMovimentacao", "btnExManutencao"})
    EXPECT_TRUE(mesa->BotaoPorNome(b)->visivel) << b;
  EXPECT_FALSE(mesa->BotaoPorNome("btnExTransacao")->visivel);
  EXPECT_FALSE(mesa->BotaoPorNome("btnExNegociacao")->visivel);
  mesa->ClicarBotao("btnExTransacao");  // no handler in product 0
  EXPECT_TRUE(mesa->Paginas().empty());
  mesa->ClicarBotao("btnExRecebimento");
  ASSERT_EQ(mesa->Paginas().size(), 1);
  const TnKuxDPAreaTrabalho::Pagina& p = mesa->Paginas().front();
  EXPECT_EQ(p.nome, "tabnKuxDPTransacao");
  EXPECT_EQ(p.caption, kux::TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(1));
  auto& compartilhada = CriarDMAs<TnKuxDPTransacao>("TnKuxDPTransacao", "DPAreaTrabalho");
  EXPECT_EQ(p.processo, &compartilhada);
  EXPECT_EQ(compartilhada.npqPowerParam.Param("pTipoOper").GetAsInteger(), 1);
  // Unsaved lines and "Não": the page is left as it is.
  compartilhada.Linhas().DigitarConta(Lista::Origens, "10");
  compartilhada.Linhas().SairConta(Lista::Origens);
  compartilhada.Linhas().CdsOrigem["VALOR"].setValue(QVariant::fromValue(Decimal(50)));
  compartilhada.Linhas().CdsOrigem.post();
  {
    auto* dlg = new ScriptedDialogs;
    dlg->expect("Existem alterações pendentes. Deseja gravar as mesmas?", "Não");
    DialogsGuard guarda{std::unique_ptr<Dialogs>(dlg)};
    mesa->ClicarBotao("btnExPagamento");
  }
  EXPECT_EQ(compartilhada.npqPowerParam.Param("pTipoOper").GetAsInteger(), 1);
  EXPECT_EQ(compartilhada.Linhas().CdsOrigem.recordCount(), 1);
  EXPECT_TRUE(compartilhada.GetTemAlteracao());
  compartilhada.SetTemAlteracao(false);

  // The outside recipe, in product 2: the desk by name, its transaction
  // button, then the shared page loads a stored transaction into that tab.
  Settings::current().setValue(QStringLiteral("produto"), 2);
  FConexao->ExecuteDirect(
      "insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO, FINALIDADEACERTO,"
      " DATAHORAALTERACAO) values (1, 7, ?, 1, 2, current_timestamp)",
      {dia});
  auto fora = CriarDMNovoAs<TnKuxDPAreaTrabalho>("TnKuxDPAreaTrabalho");
  QMetaObject::invokeMethod(fora.get(), "ClicarBotao", Q_ARG(QString, QStringLiteral("btnExTransacao")));
  ASSERT_EQ(fora->Paginas().size(), 1);
  EXPECT_EQ(fora->Paginas().front().processo, &compartilhada);
  compartilhada.npqPowerParam.Param("pCodigoEscrit").SetAsInteger(1);
  compartilhada.npqPowerParam.Param("pCodigoAcerto").SetAsInteger(7);
  compartilhada.npqPowerParam.Param("pDataOper").SetAsDate(dia);
  compartilhada.Executar();
  EXPECT_EQ(compartilhada.CodigoAcerto(), 7);
  EXPECT_TRUE(compartilhada.Tela().status.contains("Operação: Pagamento |"));
  mesa->Executar();  // closes every page
  EXPECT_TRUE(mesa->Paginas().empty());
  DestruirDM("TnKuxDPTransacao", "DPAreaTrabalho");
}

}  // namespace
