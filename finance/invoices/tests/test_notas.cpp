// The invoice register, its complement and items, and the withheld taxes per
// instalment, on Firebird.
#include <gtest/gtest.h>
#include <platform/actions.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/ui_service.h>

#include <QDate>

#include "ZuliDMSERVICONOTACOMPLEM.h"
#include "ZuliDMServicoNota.h"
#include "ZuliDMServicoNotaItem.h"
#include "ZuliDPExibirParcelaNotaFiscal.h"
#include "test_database.h"

using namespace platform;

namespace {

// Records the module a register shows modally, instead of a screen.
class TelaDeTeste : public UiService {
 public:
  using UiService::ShowFormModal;
  // The overload that opens a screen by name reports false and records nothing, so mostrado stays
  // null on that path.
  bool ShowFormModal(QObject*, const QString&) override { return false; }
  // The parameters and rows are copied here, during the call, because the module shown may not
  // outlive it. The tests compare mostrado with null and do not follow it.
  bool ShowFormModal(DataModule& dm, QObject*, int largura, int altura) override {
    mostrado = &dm;
    tamanho = {largura, altura};
    if (auto* p = dynamic_cast<TZuliDPExibirParcelaNotaFiscal*>(&dm)) {
      for (const char* a : {"pCodigoEscrit", "pSerieNS", "pNumeroNS"}) parametros << p->Param(a).GetAsString();
      linhas = p->nClientDataSet.recordCount();
      // The walk keeps the dataset's own order, which is what lets a test check the sort by due
      // date.
      for (p->nClientDataSet.first(); !p->nClientDataSet.eof(); p->nClientDataSet.next())
        documentos << p->nClientDataSet["NumeroDctoCr"].asString();
    }
    return true;
  }
  DataModule* CriarDetalhe(const QString&, const QString&, QObject*, const QString&, QObject*, bool) override {
    return nullptr;
  }
  void AbrirClasse(Action&, const QString&) override {}

  DataModule* mostrado = nullptr;
  std::pair<int, int> tamanho;
  QStringList parametros, documentos;
  // The -1 tells "no viewer was shown" from a viewer shown with 0 rows.
  int linhas = -1;
};

class Notas : public test::BancoTeste {
 protected:
  // Runs once for the suite and writes the master rows the tests share. Parents go in first:
  // country and state before municipality, company before establishment, and the office last,
  // since it names both company and establishment.
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste(true);
    TransactionGuard g(con);
    con.ExecuteDirect("insert into PAIS (CODIGOPAIS, NOMEPAIS) values (1058, 'BRASIL')");
    con.ExecuteDirect("insert into ESTADO (SIGLAESTADO, NOMEESTADO, CODIGOPAIS) values ('SC', 'SC', 1058)");
    con.ExecuteDirect("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'EMPRESA')");
    // One number serves as municipality, NFS-e system, establishment and office code. Office 82
    // therefore belongs to a municipality on system 82, which the layout test relies on to tell it
    // from office 21.
    for (int s : {21, 82}) {
      con.ExecuteDirect(
          "insert into MUNICIPIO (SIGLAESTADO, CODIGOMUNIC, CODIGOMUNICIPIO, NOMEMUNIC, SISTEMANFSE)"
          " values ('SC', ?, ?, 'M', ?)",
          {s, s, s});
      con.ExecuteDirect(
          "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, SIGLAESTADO, CODIGOMUNIC)"
          " values (1, ?, 'E', 'SC', ?)",
          {s, s});
      con.ExecuteDirect(
          "insert into ESCRITORIO (CODIGOESCRIT, NOMEESCRIT, CODIGOEMPRESA, CODIGOESTAB)"
          " values (?, 'E', 1, ?)",
          {s, s});
    }
    con.ExecuteDirect(
        "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, PIS, COFINS,"
        " CSLL, HONORARIOSALARIO, FORMAQTDADE) values (1, 'Honorários', 100, '0', '0', '0', '0', 1)");
    g.commit();
  }
  // The base class prepares FConexao's test first, then the tables the tests fill are emptied. The
  // master rows of SetUpTestSuite are left in place, so a test may reuse invoice numbers but not
  // count on rows of an earlier test.
  void SetUp() override {
    test::BancoTeste::SetUp();
    for (const char* t : {"SERVICONOTA", "SERVICONOTAITEM", "SERVICONOTACOMPLEM", "CONTARECEBER", "CFGESCRITORIO"})
      FConexao->ExecuteDirect(QString("delete from %1").arg(t));
  }
  // Writes an invoice of series A for client 1 with a gross and net value of 1000. The issue date
  // also fills DATABASENS. In vistaPrazo 1 is cash and 2 is on credit; iss and issRetido go to
  // separate columns, so a test chooses whether the ISS counts as withheld.
  void nota(int escrit, int numero, QDate emissao, int vistaPrazo, const char* iss, const char* issRetido) {
    FConexao->ExecuteDirect(
        "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
        "VISTAPRAZO,"
        " VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, BASEIRRF, BASECSLL, BASEPIS, BASECOFINS, BASEISS,"
        " BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, VALORINSS, VALORISSRETIDO,"
        " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, ALIQCOFINS, ALIQISS, ALIQINSS,"
        " ALIQISSRETIDO) values (?, 'A', ?, 1, ?, ?, ?, 1000, 1000, 0, 1000, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0, ?, 0,"
        " ?, 1, current_timestamp, 1, 0, 0, 0, 0, 5, 0, 0)",
        {escrit, numero, emissao, emissao, vistaPrazo, iss, issRetido});
  }
  // Adds one instalment to an invoice of series A. PIS is fixed at 1 and COFINS at 3, so their
  // sums follow the number of rows: two instalments give 2 and 6. The receivable's issue date is
  // also fixed, whatever the invoice has.
  void receber(int escrit, int numero, const char* documento, QDate vcto, const char* valor, const char* csll = "0") {
    FConexao->ExecuteDirect(
        "insert into CONTARECEBER (CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR,"
        " DATAVCTOCR, VALORCR, STATUSCR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, VALORCSLL, VALORPIS, VALORCOFINS)"
        " values (?, ?, 1, 'A', ?, '2024-01-10', ?, ?, 1, 1, current_timestamp, 1, ?, 1, 3)",
        {escrit, documento, numero, vcto, valor, csll});
  }
};

TEST_F(Notas, WithheldSumAndDueDate) {
  nota(21, 1, {2024, 1, 10}, 2, "50", "0");  // ISS not withheld
  nota(21, 2, {2024, 1, 10}, 2, "0", "50");  // ISS withheld by the client
  nota(21, 3, {2024, 1, 10}, 1, "0", "0");   // cash
  // The later due date is inserted first, so taking the first row found would give 10 March
  // instead of the expected 10 February.
  receber(21, 1, "10", {2024, 3, 10}, "500");
  receber(21, 1, "11", {2024, 2, 10}, "500");
  receber(21, 3, "12", {2024, 4, 10}, "1000");
  TZuliDMServicoNota dm;
  dm.Abrir();
  const struct {
    int numero;
    const char* soma;
    // An empty initialiser makes a null QDate. Two null dates compare equal, so the case of
    // invoice 2 checks that no due date was found.
    QDate vcto;
  } casos[] = {
      {1, "0.00", {2024, 2, 10}},  // the earliest instalment
      {2, "50.00", {}},            // on credit without receivables: empty
      {3, "0.00", {2024, 1, 10}},  // cash: the issue date, whatever the receivables
  };
  // Sum and due date are each read twice, from the method and from the dataset field of the
  // current row, so the two ways must agree. LocalizarChave has to succeed first, because both
  // depend on the current row.
  for (const auto& c : casos) {
    ASSERT_TRUE(dm.LocalizarChave({21, "A", c.numero}));
    EXPECT_EQ(dm.CalcularSomaImpostos().toString(), c.soma) << c.numero;
    EXPECT_EQ(Decimal::fromVariant(dm.nClientDataSet["VALORIMPOSTOS"].value()).toString(), c.soma) << c.numero;
    EXPECT_EQ(dm.BuscarDataVencimento(), c.vcto) << c.numero;
    EXPECT_EQ(dm.nClientDataSet["DATAVENCIMENTO"].asDate(), c.vcto) << c.numero;
  }
}

TEST_F(Notas, OnlyTheObservationIsEditableAndNothingIsInsertedOrDeleted) {
  nota(21, 1, {2024, 1, 10}, 1, "0", "0");
  TZuliDMServicoNota dm;
  dm.Abrir();
  // The two configuration hooks are called by hand, before and after, since no form is opened here
  // to do it. The read-only flags and the disabled actions are checked after both.
  dm.AntesConfigurar(nullptr);
  dm.DepoisConfigurar(nullptr);
  for (const ColumnDef& c : dm.Colunas()) {
    // The three key columns count as editable next to the observation, so the loop expects
    // read-only on the remaining columns and would catch a newly added column left open.
    const bool editavel =
        c.name == "OBSERVNOTA" || c.name == "CODIGOESCRIT" || c.name == "SERIENS" || c.name == "NUMERONS";
    EXPECT_EQ(Tela(dm.nClientDataSet[c.name]).readOnly(), !editavel) << c.name.toStdString();
  }
  EXPECT_FALSE(dm.AcoesForm().enabled(TnActBtnForm::Inserir));
  EXPECT_FALSE(dm.AcoesForm().enabled(TnActBtnForm::Excluir));
  dm.ConfigurarActionForm({TnActBtnForm::Inserir}, true);  // the form's own refresh keeps it off
  EXPECT_FALSE(dm.AcoesForm().enabled(TnActBtnForm::Inserir));
  // The observation is saved; the items and the complement are its details.
  ASSERT_TRUE(dm.LocalizarChave({21, "A", 1}));
  // The change passes through three stages: edit opens the row, post keeps it in the client
  // dataset, and ApplyUpdates sends it to the database. The assertion on 0 stops the test if the
  // last stage reports errors.
  dm.nClientDataSet.edit();
  dm.nClientDataSet["OBSERVNOTA"].setValue("Entregue ao cliente");
  dm.nClientDataSet.post();
  ASSERT_EQ(dm.ApplyUpdates(0), 0);
  // Reads the value with a separate query, so the check covers what the table holds and not what
  // the client dataset still has in memory.
  EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("SERVICONOTA", "OBSERVNOTA", "NUMERONS = 1").toString(),
            "Entregue ao cliente");
  ASSERT_EQ(dm.InfoDetalhes().size(), 2);
  EXPECT_EQ(dm.InfoDetalhes()[0].classe, "TZuliDMServicoNotaItem");
}

TEST_F(Notas, InstalmentViewerNeedsTwoReceivablesAndShowsThemByDueDate) {
  // Both invoices are on credit, so the number of receivables, one against three, is what
  // separates the refusal from the viewer.
  nota(21, 1, {2024, 1, 10}, 2, "0", "0");
  nota(21, 2, {2024, 1, 10}, 2, "0", "0");
  receber(21, 1, "20", {2024, 2, 10}, "1000");
  // Document numbers and due dates run in different orders: 31 is due in April, 32 in February and
  // 33 in March. The expected list 32, 33, 31 can therefore come neither from the number nor from
  // the insertion.
  receber(21, 2, "31", {2024, 4, 10}, "300.00", "3.00");
  receber(21, 2, "32", {2024, 2, 10}, "500.00", "5.00");
  receber(21, 2, "33", {2024, 3, 10}, "200.00", "2.00");
  // The raw pointer is kept to read the records later, while install receives the ownership. It
  // may be used until another service is installed at the end of the test.
  auto* tela = new TelaDeTeste;
  UiService::install(std::unique_ptr<UiService>(tela));
  TZuliDMServicoNota dm;
  dm.Abrir();
  ASSERT_TRUE(dm.LocalizarChave({21, "A", 1}));
  // Reaching the line after the call means that no refusal came, which is reported as a failure.
  // The message is then compared in full, and mostrado must still be null: the check comes before
  // the screen.
  try {
    dm.ExibirRetidosParcelas();
    ADD_FAILURE() << "sem recusa";
  } catch (const Error& e) {
    EXPECT_EQ(e.mensagem(), "Nota fiscal não possui parcelamento.");
  }
  EXPECT_EQ(tela->mostrado, nullptr);
  ASSERT_TRUE(dm.LocalizarChave({21, "A", 2}));
  dm.ExibirRetidosParcelas();
  EXPECT_NE(tela->mostrado, nullptr);
  EXPECT_EQ(tela->parametros, QStringList({"21", "A", "2"}));
  EXPECT_EQ(tela->documentos, QStringList({"32", "33", "31"}));
  EXPECT_EQ(tela->tamanho, std::make_pair(1000, 500));
  // Takes the fake service out, so later tests do not meet it; tela must not be used from here on.
  UiService::install(nullptr);
}

TEST_F(Notas, InstalmentViewerSumsAndAnInvoiceWithoutReceivables) {
  nota(21, 2, {2024, 1, 10}, 2, "0", "0");
  receber(21, 2, "31", {2024, 4, 10}, "300.00", "3.00");
  receber(21, 2, "32", {2024, 2, 10}, "500.00", "5.00");
  // The module is driven without a form: created, given its three parameters, then executed. The
  // sums are taken over the two rows: 300 + 500 = 800, 3 + 5 = 8, and COFINS 3 + 3 = 6.
  TZuliDPExibirParcelaNotaFiscal p;
  p.DataModuleCreate();
  p.Param("pCodigoEscrit").SetAsString("21");
  p.Param("pSerieNS").SetAsString("A");
  p.Param("pNumeroNS").SetAsString("2");
  p.Executar();
  EXPECT_EQ(p.Soma("ValorParcela").toString(), "800.00");
  EXPECT_EQ(p.Soma("ValorCsll").toString(), "8.00");
  EXPECT_EQ(p.Soma("ValorCofins").toString(), "6.00");
  // The same module runs again for an invoice that does not exist. The rows of the first run must
  // go, and a sum over no rows is zero, not an error.
  p.Param("pNumeroNS").SetAsString("9");
  p.Executar();
  EXPECT_EQ(p.nClientDataSet.recordCount(), 0);
  EXPECT_TRUE(p.Soma("ValorParcela").isZero());
}

TEST_F(Notas, ComplementLayoutByIssueDateAndDefaultsFromTheConfiguration) {
  // The dates lie on both sides of a boundary: an invoice of 22 February 2015 has layout 1 and one
  // of 23 February has layout 2. Office 82 shares the later date yet gives 0, so the office's
  // system counts as well as the date.
  nota(21, 1, {2015, 2, 22}, 1, "0", "0");
  nota(21, 2, {2015, 2, 23}, 1, "0", "0");
  nota(82, 3, {2015, 2, 23}, 1, "0", "0");
  // Configuration exists for office 21 alone. It has 3 for the operation nature and '1' for the
  // Simples option, while the special regime and the cultural incentive are null, which lets one
  // row test both copied and skipped defaults.
  FConexao->ExecuteDirect(
      "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CONTABILIZA,"
      " INTEGRARRCTOCAIXA, CODIGOHISTCRED, CODIGOHISTCONTCRED, ALIQISS, ALIQIRRF, ALIQINSS, VALORMINIMOINSS, ALIQCSLL,"
      " ALIQPIS, ALIQCOFINS, LIMITEPISCONFINSCSLL, VALORMINIMOIMPFEDERAL, DETALHASERVICOSNF, NATUREZAOPERACAO,"
      " REGIMEESPECIALTRIBUTACAO, OPTANTESIMPLESNACIONAL, INCENTIVADORCULTURAL)"
      " values (21, '0', '0', '0', '1', 1, 1, 0, 0, 0, 29, 0, 0, 0, 10, 10, 0, 3, null, '1', null)");
  TZuliDMSERVICONOTACOMPLEM dm;
  dm.Abrir();
  const struct { int escrit, numero, layout; } casos[] = {{21, 1, 1}, {21, 2, 2}, {82, 3, 0}};
  for (const auto& c : casos) {
    dm.nClientDataSet.append();
    // These two are filled before the office is known, so the test can see whether a null in the
    // configuration overwrites a value already present. It must not: 6 and "1" are expected
    // afterwards.
    dm.nClientDataSet["REGIMEESPECIALTRIBUTACAO"].setValue(6);
    dm.nClientDataSet["INCENTIVADORCULTURAL"].setValue("1");
    dm.nClientDataSet["SERIENS"].setValue("A");
    dm.nClientDataSet["NUMERONS"].setValue(c.numero);
    // The office code is set last, with series and number already there, so the invoice can be
    // identified when the defaults are taken and the layout is asked for.
    dm.nClientDataSet["CODIGOESCRIT"].setValue(c.escrit);
    EXPECT_EQ(dm.PegarVersaoLayoutNFSe(), c.layout) << c.numero;
    // Office 82 has no configuration row, so there are no defaults to compare for it.
    if (c.escrit == 21) {
      EXPECT_EQ(dm.nClientDataSet["NATUREZAOPERACAO"].asInteger(), 3);
      EXPECT_EQ(dm.nClientDataSet["OPTANTESIMPLESNACIONAL"].asString(), "1");
      EXPECT_EQ(dm.nClientDataSet["REGIMEESPECIALTRIBUTACAO"].asInteger(), 6);  // null there: kept
      EXPECT_EQ(dm.nClientDataSet["INCENTIVADORCULTURAL"].asString(), "1");
    }
    EXPECT_EQ(dm.EdEnabledField(dm.nClientDataSet["CODIGOCNAESERVICO"]), c.escrit != 82);
    // The flags are switched on the unsaved row and the dependent fields asked again at once: the
    // answer follows the current value of the flag and needs no post.
    dm.nClientDataSet["RPSSUBSTITUIDO"].setValue("1");
    EXPECT_TRUE(dm.EdEnabledField(dm.nClientDataSet["NUMERORPSSUBSTITUIDO"]));
    dm.nClientDataSet["RPSSUBSTITUIDO"].setValue("0");
    EXPECT_FALSE(dm.EdEnabledField(dm.nClientDataSet["SERIERPSSUBSTITUIDO"]));
    dm.nClientDataSet["INTERMSERVICO"].setValue("1");
    EXPECT_TRUE(dm.EdEnabledField(dm.nClientDataSet["RAZAOSOCIALINTERMSERVICO"]));
    // Drops the unsaved row, so the next case appends to a dataset in browse state and nothing
    // reaches the database.
    dm.nClientDataSet.cancel();
  }
}

// An item's advance reads by its name, the 0 the run writes on fixed services' items too.
TEST_F(Notas, AnItemsAdvanceIsShownByItsName) {
  TZuliDMServicoNotaItem dm;
  dm.Abrir();
  const FieldScreen& tela = Tela(dm.nClientDataSet["SITANTECIPACAO"]);
  // The captions are asked by code, so no item row is needed. Codes 0 and 1 share the caption
  // "Normal".
  for (auto [codigo, nome] : {std::pair{0, "Normal"}, {1, "Normal"}, {2, "Cliente"}, {3, "Escritório"}})
    EXPECT_EQ(tela.legenda(codigo), QString(nome)) << codigo;
}

TEST_F(Notas, ItemsAreAddedOnlyWhileImporting) {
  TZuliDMServicoNotaItem dm;
  dm.Abrir();
  // The refusal is an EAbort thrown out of append. The two checks after it make sure that no
  // half-begun row is left: the dataset is back in browse state and still empty.
  EXPECT_THROW(dm.nClientDataSet.append(), EAbort);
  EXPECT_EQ(dm.nClientDataSet.state(), DataSetState::Browse);
  EXPECT_EQ(dm.nClientDataSet.recordCount(), 0);
  // From here the same call is accepted, on the same open dataset.
  dm.SetImportacao(true);
  dm.nClientDataSet.append();
  for (const auto& [campo, valor] :
       std::initializer_list<std::pair<const char*, QVariant>>{{"CODIGOESCRIT", 21},
                                                               {"SERIENS", "A"},
                                                               {"NUMERONS", 1},
                                                               {"SEQSERVNOTAITEM", 1},
                                                               {"CODIGOSERVICOESCRIT", 1},
                                                               {"QTDADESERVNOTAITEM", 1},
                                                               {"VALORUNITSERVNOTAITEM", 10},
                                                               {"VALORTOTALSERVNOTAITEM", 10}})
    dm.nClientDataSet[campo].setValue(valor);
  dm.nClientDataSet.post();
  EXPECT_EQ(dm.ApplyUpdates(0), 0);
  // The flag is lowered and the dataset reopened before the configuration hook, so the read-only
  // flags are checked in normal use: the remark can be edited, the total cannot.
  dm.SetImportacao(false);
  dm.Abrir();
  dm.DepoisConfigurar(nullptr);
  EXPECT_FALSE(Tela(dm.nClientDataSet["OBSSERVNOTAITEM"]).readOnly());
  EXPECT_TRUE(Tela(dm.nClientDataSet["VALORTOTALSERVNOTAITEM"]).readOnly());
}

}  // namespace
