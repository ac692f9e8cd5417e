// Contracts, fixed and variable services on the demo office.
#include <platform/messages.h>

#include "ZuliDMServicoContrato.h"
#include "ZuliDMServicoFixo.h"
#include "ZuliDMServicoVariavel.h"
#include "contratos_fixture.h"

#include <QScopeGuard>

using namespace platform;

namespace {

using zuli::test::Contratos;

QVariant D(const char* v) { return Decimal::fromString(QString::fromLatin1(v)).toVariant(); }

class Contrato : public Contratos {
 protected:
  void novo(int escrit, int cliente) {
    Dataset& ds = FDM.nClientDataSet;
    ds.append();
    ds["CODIGOESCRIT"].setValue(escrit);
    ds["CODIGOCLIENTE"].setValue(cliente);
    for (const char* f : {"IRRF", "PIS", "COFINS", "CSLL", "INSS", "HONORARIOBALANCO"}) ds[f].setValue("0");
    ds["CODIGOCAIXACONTA"].setValue(1);
    ds["VCTOSABDOMFER"].setValue(0);
    ds["VENCIMENTOFIXOVAR"].setValue(0);
  }
  QVariant fimServico(int servico) {
    return nDMSQLDataSet().PegarValorCampo("SERVICOFIXO", "COMPETFINALVALID",
                                           "CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ?", {FCliente, servico});
  }
  void servicoFixo(int servico, QDate inicio, QVariant fim = {}) {
    FConexao->ExecuteDirect(
        "insert into SERVICOFIXO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, COMPETINICIALVALID,"
        " COMPETFINALVALID, VALORSERVICOFIXO, TEMPOREAJUSTE, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO)"
        " values (1, ?, ?, ?, ?, 100, 12, 1, current_timestamp, 2)",
        {FCliente, servico, inicio, fim});
  }

  TZuliDMServicoContrato FDM;
};

TEST_F(Contrato, DueDayAcceptsUpTo31And98And99AndZeroOnlyWithVariableDueDates) {
  FDM.Abrir();
  const struct {
    int dia, regra;
    bool aceita;
  } casos[] = {{31, 0, true},  {98, 1, true}, {99, 2, true}, {32, 0, false},
               {97, 0, false}, {0, 0, true},  {0, 1, false}, {0, 2, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QString("%1/%2").arg(c.dia).arg(c.regra).toStdString());
    novo(1, FCliente);
    FDM.nClientDataSet["DIAVCTO"].setValue(c.dia);
    FDM.nClientDataSet["VENCIMENTOFIXOVAR"].setValue(c.regra);
    EXPECT_EQ(postar(FDM), c.aceita ? QString() : Vdconsts::text("ZuliSServicoContratoDiaVcto"));
    if (!c.aceita) EXPECT_EQ(FCampo, "DIAVCTO");
    if (FDM.nClientDataSet.state() != DataSetState::Browse) FDM.nClientDataSet.cancel();
    FDM.nClientDataSet.cancelUpdates();
  }
}

TEST_F(Contrato, NewContractTakesTheClientsDefaultsAndAnEditedOneDoesNot) {
  FConexao->ExecuteDirect(
      "update CLIENTE set DIAVCTO = 15, IRRF = '1', CSLL = '1', CODIGOCAIXACONTA = 3, VENCIMENTOFIXOVAR = 1,"
      " VCTOSABDOMFER = 2, LOCALPRESTACAOSERVICO = 'C', OBSERVBAIXACLIENTE = 'mudou' where CODIGOCLIENTE = ?",
      {FCliente});
  FDM.Abrir();
  Dataset& ds = FDM.nClientDataSet;
  ds.append();
  ds["CODIGOESCRIT"].setValue(1);
  ds["CODIGOCLIENTE"].setValue(FCliente);
  EXPECT_EQ(ds["DIAVCTO"].asInteger(), 15);
  EXPECT_EQ(ds["IRRF"].asString(), "1");
  EXPECT_EQ(ds["CSLL"].asString(), "1");
  EXPECT_EQ(ds["PIS"].asString(), "0");
  EXPECT_EQ(ds["CODIGOCAIXACONTA"].asInteger(), 3);
  EXPECT_EQ(ds["LOCALPRESTACAOSERVICO"].asString(), "C");
  EXPECT_EQ(ds["OBSERVBAIXACLIENTE"].asString(), "mudou");
  EXPECT_EQ(gravar(FDM), "");

  contrato(1, FCliente + 1);
  FDM.Abrir();
  ASSERT_TRUE(FDM.LocalizarChave({1, FCliente + 1}));
  ds.edit();
  ds["CODIGOCLIENTE"].setValue(FCliente);
  EXPECT_EQ(ds["DIAVCTO"].asInteger(), 10);  // nothing copied outside an insertion
  ds.cancel();
}

TEST_F(Contrato, MunicipalCodeIsEnabledAndRequiredOnlyForAnOfficeInSC88) {
  escritorioSC88();
  FDM.SetPodeConfigurarVisual(true);
  FDM.Abrir();
  novo(1, FCliente);
  const Field& cfps = FDM.nClientDataSet["CFPS"];
  EXPECT_FALSE(Tela(cfps).enabled());
  EXPECT_FALSE(Tela(cfps).required());
  FDM.nClientDataSet["CODIGOESCRIT"].setValue(2);
  EXPECT_TRUE(Tela(cfps).enabled());
  EXPECT_TRUE(Tela(cfps).required());
  EXPECT_EQ(postar(FDM), "O campo \"CFPS\" é obrigatório.");
  FDM.nClientDataSet["CODIGOESCRIT"].setValue(1);
  EXPECT_FALSE(Tela(cfps).required());
}

TEST_F(Contrato, LeavingDateClosesTheOpenFixedServicesAndListsThoseStartingLater) {
  contrato(1, FCliente);
  servicoFixo(1, {2024, 1, 1});
  servicoFixo(2, {2024, 7, 1});
  servicoFixo(3, {2023, 1, 1}, QDate(2023, 12, 31));
  FDM.SetPodeConfigurarVisual(true);
  FDM.Abrir();
  ASSERT_TRUE(FDM.LocalizarChave({1, FCliente}));
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect("Não foi possível dar baixa no(s) seguinte(s) Serviço(s) Fixo(s)", "Ok");
  ScriptedDialogs& r = *roteiro;
  DialogsGuard guarda(std::move(roteiro));
  FDM.nClientDataSet.edit();
  FDM.nClientDataSet["DATABAIXACLIENTE"].setValue(QDate(2024, 6, 30));
  EXPECT_EQ(gravar(FDM), "");
  EXPECT_EQ(fimServico(1).toDate(), QDate(2024, 6, 30));
  EXPECT_TRUE(fimServico(2).isNull());
  EXPECT_EQ(fimServico(3).toDate(), QDate(2023, 12, 31));
  ASSERT_EQ(r.transcript().size(), 2);  // the message and the button pressed
  EXPECT_TRUE(r.transcript()[0].endsWith("2 - Ressarcimento de despesas (início em 01/07/2024)"))
      << r.transcript()[0].toStdString();
  EXPECT_EQ(FDM.ServicosNaoBaixados(), "2 - Ressarcimento de despesas (início em 01/07/2024)");
}

TEST_F(Contrato, PlaceOfServiceGoesToTheClientOnlyWhenItChangesAndDeletingClosesNothing) {
  if (!TabelaExiste(*FConexao, "PESSOAFINCLIENTE"))
    FConexao->ExecuteDirect(
        "create table PESSOAFINCLIENTE (CODIGOPESSOAFIN integer not null primary key, LOCALPRESTACAOSERVICO char(1))");
  FConexao->ExecuteDirect("delete from PESSOAFINCLIENTE");
  FConexao->ExecuteDirect("insert into PESSOAFINCLIENTE (CODIGOPESSOAFIN, LOCALPRESTACAOSERVICO) values (?, 'X')",
                          {FCliente});
  contrato(1, FCliente, QDate(2024, 6, 30));
  servicoFixo(1, {2024, 7, 1});
  auto local = [&] {
    return nDMSQLDataSet().PegarValorCampo("PESSOAFINCLIENTE", "LOCALPRESTACAOSERVICO", "CODIGOPESSOAFIN = ?",
                                           {FCliente});
  };
  FDM.Abrir();
  ASSERT_TRUE(FDM.LocalizarChave({1, FCliente}));
  FDM.nClientDataSet.edit();
  FDM.nClientDataSet["OBSERVCONTRATO"].setValue("só a observação");
  EXPECT_EQ(gravar(FDM), "");
  EXPECT_EQ(local().toString().trimmed(), "X");
  FDM.nClientDataSet.edit();
  FDM.nClientDataSet["LOCALPRESTACAOSERVICO"].setValue("C");
  EXPECT_EQ(gravar(FDM), "");
  EXPECT_EQ(local().toString().trimmed(), "C");
  EXPECT_EQ(FDM.ServicosNaoBaixados(), "1 - Honorários contábeis (início em 01/07/2024)");  // headless: no dialog

  FDM.nClientDataSet.remove();
  EXPECT_EQ(FDM.ApplyUpdates(0), 0);
  EXPECT_TRUE(fimServico(1).isNull());
}

class ServicoFixo : public Contratos {
 protected:
  void novo(int servico, QDate inicio, QVariant fim = {}) {
    Dataset& ds = FDM.nClientDataSet;
    ds.append();
    ds["CODIGOESCRIT"].setValue(1);
    ds["CODIGOCLIENTE"].setValue(FCliente);
    ds["CODIGOSERVICOESCRIT"].setValue(servico);
    ds["COMPETINICIALVALID"].setValue(inicio);
    ds["COMPETFINALVALID"].setValue(fim);
    ds["VALORSERVICOFIXO"].setValue(D("850.00"));
    ds["TEMPOREAJUSTE"].setValue(12);
  }
  TZuliDMServicoFixo FDM;
};

TEST_F(ServicoFixo, PeriodsMustEndAfterTheyStartAndStartAfterTheLastClosedOne) {
  contrato(1, FCliente);
  FDM.Abrir();
  novo(1, {2023, 1, 1}, QDate(2023, 12, 31));
  ASSERT_EQ(gravar(FDM), "");
  novo(2, {2020, 1, 1});  // open-ended
  ASSERT_EQ(gravar(FDM), "");
  const QString Sobreposto = "Data Inicial Inválida! Já possui registro com essa data no período.";
  const struct {
    int servico;
    QDate inicio;
    QVariant fim;
    QString erro, campo;
  } casos[] = {
      {1, {2024, 3, 1}, QDate(2024, 2, 28), Vdconsts::text("ZuliSServicoFixo"), "COMPETFINALVALID"},
      {1, {2023, 12, 31}, {}, Sobreposto, "COMPETINICIALVALID"},
      {1, {2024, 1, 1}, QDate(2024, 1, 1), "", ""},  // start equal to end
      {2, {2021, 1, 1}, {}, "", ""},                 // an open period does not block
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.inicio.toString().toStdString());
    novo(c.servico, c.inicio, c.fim);
    EXPECT_EQ(gravar(FDM), c.erro);
    EXPECT_EQ(FCampo, c.campo);
    if (FDM.nClientDataSet.state() != DataSetState::Browse) FDM.nClientDataSet.cancel();
  }
  // Editing a period never runs the overlap check.
  ASSERT_TRUE(FDM.LocalizarChave({1, FCliente, 1, QDate(2024, 1, 1)}));
  FDM.nClientDataSet.edit();
  FDM.nClientDataSet["VALORSERVICOFIXO"].setValue(D("900.00"));
  EXPECT_EQ(gravar(FDM), "");
}

TEST_F(ServicoFixo, ALeavingClientAsksAndNoLeavesTheRowUnsaved) {
  contrato(1, FCliente, QDate(2024, 12, 31));
  FDM.Abrir();
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect(Vdconsts::text("ZuliSClienteBaixado"), "Não").expect(Vdconsts::text("ZuliSClienteBaixado"), "Sim");
  DialogsGuard guarda(std::move(roteiro));
  novo(1, {2024, 1, 1});
  EXPECT_EQ(postar(FDM), "abortado");
  EXPECT_EQ(FDM.nClientDataSet.state(), DataSetState::Insert);
  EXPECT_EQ(gravar(FDM), "");
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("SERVICOFIXO", "*", {}), 1);
}

TEST_F(ServicoFixo, NewRowTakesAllMonthsTheComplementAndTheStartAsLastAdjustment) {
  contrato(1, FCliente);
  const QVariant complemento =
      nDMSQLDataSet().PegarValorCampo("SERVICOESCRIT", "COMPLDESCRSERVICOESCRIT", "CODIGOSERVICOESCRIT = 1");
  const auto devolve = qScopeGuard([&] {
    FConexao->ExecuteDirect("update SERVICOESCRIT set COMPLDESCRSERVICOESCRIT = ? where CODIGOSERVICOESCRIT = 1",
                            {complemento});
  });
  FConexao->ExecuteDirect(
      "update SERVICOESCRIT set COMPLDESCRSERVICOESCRIT = 'ref. [DICDATABASE]'"
      " where CODIGOSERVICOESCRIT = 1");
  FDM.Abrir();
  novo(1, {2024, 5, 1});
  Dataset& ds = FDM.nClientDataSet;
  EXPECT_EQ(ds["COMPLDESCR"].asString(), "ref. [DICDATABASE]");
  EXPECT_EQ(ds["COMPETULTIMOREAJUSTE"].asDate(), QDate(2024, 5, 1));
  const FieldScreen& valor = Tela(ds["VALORSERVICOFIXO"]);
  EXPECT_EQ(valor.displayFormat(), "##,###,##0.00");
  ds["CODIGOMOEDA"].setValue(2);
  EXPECT_EQ(valor.displayFormat(), "##,###,##0.000000");
  EXPECT_EQ(Tela(ds["VALORANTERIORSERVICO"]).displayFormat(), "##,###,##0.000000");
  ds["CODIGOMOEDA"].setValue(0);
  EXPECT_EQ(valor.displayFormat(), "##,###,##0.00");
  ds["CODIGOMOEDA"].clear();
  ds["PERIODOSERVICOFIXO"].setValue("1;13");
  EXPECT_EQ(gravar(FDM), "Periodicidade inválida: informe os meses de 1 a 12 separados por ponto e vírgula.");
  ds["PERIODOSERVICOFIXO"].clear();
  EXPECT_EQ(gravar(FDM), "");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICOFIXO", "PERIODOSERVICOFIXO", {}).toString(),
            "1;2;3;4;5;6;7;8;9;10;11;12");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICOFIXO", "ORIGEMDADO", {}).toInt(), 2);
  EXPECT_FALSE(Tela(ds["VALORANTERIORSERVICO"]).enabled());
}

class ServicoVariavel : public Contratos {
 protected:
  void SetUp() override {
    Contratos::SetUp();
    contrato(1, FCliente);
  }
  void novo(int servico, QDate data = {2024, 5, 10}) {
    Dataset& ds = FDM.nClientDataSet;
    ds.append();
    ds["CODIGOESCRIT"].setValue(1);
    ds["CODIGOCLIENTE"].setValue(FCliente);
    ds["CODIGOSERVICOESCRIT"].setValue(servico);
    ds["DATASERVVAR"].setValue(data);
    ds["QTDADESERVVAR"].setValue(D("1.00"));
  }
  TZuliDMServicoVariavel FDM;
};

TEST_F(ServicoVariavel, UnitPriceComesFromTheClientsPriceElseTheCatalogueElseZero) {
  FConexao->ExecuteDirect(
      "insert into SERVICODIFERENCIADO (CODIGOCLIENTE, CODIGOSERVICOESCRIT, VALORSERVICODIFEREN)"
      " values (?, 1, 123.455)",
      {FCliente});
  FConexao->ExecuteDirect(
      "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, PIS, COFINS, CSLL,"
      " HONORARIOSALARIO, FORMAQTDADE) values (9, 'Sem preço', 0, '0', '0', '0', '0', 1)");
  // The demo's catalogue is the other tests' own: the service goes with its entries.
  const auto semServico = qScopeGuard([this] {
    FConexao->ExecuteDirect("delete from SERVICOVARIAVEL where CODIGOSERVICOESCRIT = 9");
    FConexao->ExecuteDirect("delete from SERVICOESCRIT where CODIGOSERVICOESCRIT = 9");
  });
  const struct {
    int servico;
    const char* preco;
  } casos[] = {{1, "123.46"},  // the client's price, to cents
               {2, "120.00"},  // the catalogue's
               {999, "0"}};    // neither
  for (const auto& c : casos)
    EXPECT_EQ(TZuliDMServicoVariavel::PegarValorUnitario(FCliente, c.servico), Decimal::fromString(c.preco))
        << c.servico;

  FDM.Abrir();
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect("Deseja salvar serviço com valores zerados?", "Não")
      .expect("Deseja salvar serviço com valores zerados?", "Sim");
  DialogsGuard guarda(std::move(roteiro));
  novo(1);
  EXPECT_EQ(FDM.nClientDataSet["VALORUNITSERVVAR"].asDecimal(), Decimal::fromString("123.46"));
  FDM.nClientDataSet["QTDADESERVVAR"].setValue(D("2.50"));
  FDM.nClientDataSet["VALORUNITSERVVAR"].setValue(D("10.00"));
  EXPECT_EQ(FDM.nClientDataSet["VALORTOTALSERVVAR"].asDecimal(), Decimal::fromString("25.00"));
  EXPECT_EQ(gravar(FDM), "");
  novo(9);
  EXPECT_EQ(postar(FDM), "abortado");
  EXPECT_EQ(gravar(FDM), "");
  EXPECT_EQ(
      nDMSQLDataSet().PegarValorCampo("SERVICOVARIAVEL", "VALORTOTALSERVVAR", "CODIGOSERVICOESCRIT = 1").toString(),
      "25.00");
}

TEST_F(ServicoVariavel, BlockedServicesAndDatesOutsideTheSelectionAreRefused) {
  SelectionParams& sel = TnSelecao::GetParams();
  sel.add("DataServVar_MAIORIGUAL", QMetaType::fromType<QDate>(), QDate(2024, 5, 1));
  sel.add("DataServVar_MENORIGUAL", QMetaType::fromType<QDate>(), QDate(2024, 5, 31));
  FConexao->ExecuteDirect("insert into CLIENTESERVICOESCRIT values (?, 3)", {FCliente});
  FDM.Abrir();
  novo(3);
  EXPECT_EQ(postar(FDM), Vdconsts::text("ZuliSClienteServicoEscrit"));
  FDM.nClientDataSet.cancel();
  novo(2, {2024, 6, 1});
  EXPECT_EQ(postar(FDM), Vdconsts::text("ZuliSPeriodoSelecionado", QString("01/05/2024"), QString("31/05/2024")));
  EXPECT_EQ(FCampo, "DATASERVVAR");
  FDM.nClientDataSet["DATASERVVAR"].setValue(QDate(2024, 5, 31));
  EXPECT_EQ(gravar(FDM), "");
}

TEST_F(ServicoVariavel, TheSameEntryTwiceInARowAsksUntilOneIsDeleted) {
  FDM.SetPodeConfigurarVisual(true);
  FDM.Abrir();
  auto roteiro = std::make_unique<ScriptedDialogs>();
  roteiro->expect("Lançamento igual ao último lançamento gravado!", "Não");
  DialogsGuard guarda(std::move(roteiro));
  novo(2);
  ASSERT_EQ(gravar(FDM), "");
  novo(2);
  EXPECT_EQ(postar(FDM), "Inclusão cancelada!");
  FDM.nClientDataSet.cancel();
  FDM.nClientDataSet.remove();
  ASSERT_EQ(FDM.ApplyUpdates(0), 0);
  novo(2);
  EXPECT_EQ(gravar(FDM), "");  // nothing asked after a delete
}

TEST_F(ServicoVariavel, BilledCashAndAdvanceRowsAreGuarded) {
  const char* linha =
      "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR,"
      " SERIENS, NUMERONS, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, CODIGOUSUARIO, DATAHORALCTO,"
      " ORIGEMDADO, CHAVEPGTOANTECIP, SEQUENCIACAIXA) values (1, ?, 2, '2024-05-10', ?, ?, ?, 1, 120, 120, 1,"
      " current_timestamp, 2, ?, ?)";
  FConexao->ExecuteDirect(linha, {FCliente, 1, "A1", 15, QVariant(), QVariant()});                        // billed
  FConexao->ExecuteDirect(linha, {FCliente, 2, QVariant(), QVariant(), QVariant(), 44});                  // cash
  FConexao->ExecuteDirect(linha, {FCliente, 3, QVariant(), QVariant(), "0001000044000002", QVariant()});  // advance
  FDM.SetPodeConfigurarVisual(true);
  FDM.Abrir();
  Dataset& ds = FDM.nClientDataSet;
  auto ir = [&](int seq) { return FDM.LocalizarChave({1, FCliente, 2, QDate(2024, 5, 10), seq}); };
  auto excluir = [&]() -> QString {
    try {
      ds.remove();
    } catch (const Error& e) {
      return e.mensagem();
    }
    return {};
  };
  ASSERT_TRUE(ir(1));
  EXPECT_EQ(excluir(), "Serviço já vinculado com Nota Fiscal. Não pode-se excluir o mesmo.");
  ds.edit();
  ds["OBSERVSERVVAR"].setValue("mudou");
  EXPECT_EQ(gravar(FDM), "Serviço já vinculado com Nota Fiscal. Não pode-se alterar o mesmo.");
  ASSERT_TRUE(ir(2));
  EXPECT_EQ(excluir(), "Esse serviço tem vínculo com o caixa, qualquer exclusão deve ser feita no caixa.");
  ds.edit();
  ds["OBSERVSERVVAR"].setValue("mudou");
  EXPECT_EQ(postar(FDM), "Esse serviço tem vínculo com o caixa, qualquer alteração deve ser feita no caixa.");
  ds.cancel();
  ASSERT_TRUE(ir(3));
  ds.edit();
  ds["OBSERVSERVVAR"].setValue("mudou");
  EXPECT_EQ(gravar(FDM),
            "Não é permitido Excluir/Alterar este registro!\r\nServiço gerado por antecipação de "
            "pagamento. (Conta Corrente)");
  // An import may change an advance row.
  EXPECT_EQ(FDM.ImportarRegistro({{"CODIGOESCRIT", "1"},
                                  {"CODIGOCLIENTE", QString::number(FCliente)},
                                  {"CODIGOSERVICOESCRIT", "2"},
                                  {"DATASERVVAR", "10/05/2024"},
                                  {"SEQSERVVAR", "3"},
                                  {"OBSERVSERVVAR", "importado"}}),
            "");
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICOVARIAVEL", "OBSERVSERVVAR", "SEQSERVVAR = 3").toString(),
            "importado");
  // A cash entry's row is the cash entry's, whatever path the change takes.
  EXPECT_EQ(FDM.ImportarRegistro({{"CODIGOESCRIT", "1"},
                                  {"CODIGOCLIENTE", QString::number(FCliente)},
                                  {"CODIGOSERVICOESCRIT", "2"},
                                  {"DATASERVVAR", "10/05/2024"},
                                  {"SEQSERVVAR", "2"},
                                  {"OBSERVSERVVAR", "importado"}}),
            "Esse serviço tem vínculo com o caixa, qualquer alteração deve ser feita no caixa.");
  EXPECT_TRUE(nDMSQLDataSet().PegarValorCampo("SERVICOVARIAVEL", "OBSERVSERVVAR", "SEQSERVVAR = 2").isNull());
}

}  // namespace
