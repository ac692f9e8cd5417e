// A clerk's month on the desktop, offscreen, over a fresh demo database and
// the program's own libraries: each step through the real forms by keyboard,
// each step's rows read back from the database.
#include "telas_fixture.h"

#include <platform/gui/TnCampoControle.h>
#include <platform/gui/TnFrmPowerParamGrid.h>
#include <platform/db.h>
#include <platform/text.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cstring>

namespace {

// The reconciliation's save question answered yes; every other as the fixture does.
class GravarSim : public DialogosGravados {
 public:
  // The value returned is the position of the chosen button in `buttons`, as the override in step
  // 4b shows with its `indexOf`, so 0 presses the first one. The text is recorded before
  // answering, because step 12 looks for the question in `textos`.
  int nMessageDlg(const QString& text, DlgKind kind, const QStringList& buttons, int padrao) override {
    // The match is on the opening words because the rest of the question carries the number of
    // links, as in "Gravar as 3 ligações de Caixa/Extrato?".
    if (!text.startsWith(QStringLiteral("Gravar as ")))
      return DialogosGravados::nMessageDlg(text, kind, buttons, padrao);
    textos << text;
    return 0;
  }
};

// Holds what the steps of the month share: the keyboard helpers, the readers of the database, the
// first day of the month and the folder of the printed files. The recorded dialog texts are static
// and pile up across steps, so a step that counts questions has to clear them first.
class Mes : public Telas {
 protected:
  // Puts the demo day in place before a form is opened: the selection of module 7, the office as a
  // global value, the settings and the report service. What it leaves in process-wide objects is
  // taken back by TearDown, so an addition here needs its counterpart there.
  void SetUp() override {
    Abrir(7);
    FFechador.stop();
    const QDate hoje = QDate::currentDate();
    FInicio = QDate(hoje.year(), hoje.month(), 1);
    TnDMSelecao& selecao = TnSelecao::GetInstance(7);
    selecao.nSelecao.setValue("CodigoEscrit", 1);
    selecao.nSelecao.setValue("DataMovFin_MAIORIGUAL", FInicio);
    // One month forward and one day back gives the last day of the month whatever its length: from
    // the 1st of April to the 1st of May, then to the 30th of April.
    selecao.nSelecao.setValue("DataMovFin_MENORIGUAL", FInicio.addMonths(1).addDays(-1));
    selecao.DepoisConfirmacao(nullptr);
    nDMDBXDataModel().set("gCodigoEscrit", "1");
    // The run offers its reports as on the clerk's desktop.
    Settings::current().setValue(QStringLiteral("modoTeste"), false);
    FPasta = QDir(PastaTelas()).filePath(QStringLiteral("mes"));
    // The folder is emptied because later steps count files in it. A "Nota Fiscal" or "Recibo
    // Gráfico" PDF left by an earlier run would make those counts two and fail the test although
    // the run was right.
    QDir(FPasta).removeRecursively();
    QDir().mkpath(FPasta);
    auto pdf = std::make_unique<PdfReports>();
    // The folder is given to the service while `pdf` still owns it; after the `std::move` below
    // the pointer is null.
    pdf->SetPastaRelatorios(FPasta);
    ReportService::install(std::move(pdf));
    TnVisualizadorPdf::Instalar();
    // The opener answers false for whatever path it gets, and step 4 goes on to expect the
    // invoices' preview among the titles of the windows it closed.
    TnVisualizadorPdf::SetAbridor([](const QString&) { return false; });
  }
  // The order matters: the leftover message windows are closed and destroyed first, then the
  // settings and the selection they may still look at are cleared, and the fixture's own TearDown
  // comes last.
  void TearDown() override {
    // The runs' message windows stay beside their forms, as on the desk: closed here, with the day.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TnFrmMsgTree*>(w)) w->close();
    // Qt holds deferred deletions until control returns to the event loop that was running when
    // they were asked for, and a test body has none to return to. Sending them by hand destroys
    // the closed windows here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The key is removed, not written back as true, so the value set for this test does not
    // outlive it.
    Settings::current().remove(QStringLiteral("modoTeste"));
    nDMDBXDataModel().set("gCodigoEscrit", "");
    TnSelecao::reset();
    Telas::TearDown();
  }

  // Gives one string per row with its columns joined by a bar, so a whole row is compared in one
  // expectation: "0|10|2". Values are trimmed, and decimals keep the column's scale, which is why
  // one amount is expected as 700.000000 and another as 700.00. No row gives an empty list, on
  // which the callers' `value(0)` yields an empty string. Callers also split rows at the bar, so a
  // column whose text may hold one does not fit here.
  static QStringList Linhas(const QString& sql, const QVariantList& binds = {}) {
    QStringList out;
    QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
    while (q.next()) {
      QStringList l;
      // A null is written out as a word to tell it from an empty text; step 12's neighbours in
      // step 9 compare against that word.
      for (int i = 0; i < q.record().count(); ++i) l << (q.isNull(i) ? "null" : q.value(i).toString().trimmed());
      out << l.join('|');
    }
    return out;
  }

  // The form of a menu entry, as the menu opens it.
  std::unique_ptr<QDialog> Entrada(const QString& classe, int modulo = 7) {
    MenuModel menu;
    menu.build({modulo});
    Action* acao = menu.find(QStringLiteral("act") + classe);
    // EXPECT and not ASSERT, since gtest's fatal macros return without a value and this function
    // has to return the form.
    EXPECT_NE(acao, nullptr) << classe.toStdString();
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(CriarDMNovo(classe, acao), nullptr));
    form->resize(1366, 768);
    form->show();
    Ativar(*form);
    return form;
  }
  // Activation is answered by the window system some time after it is asked for. Without the wait
  // the keys that follow could be sent before the window has its focus widget.
  static void Ativar(QWidget& w) {
    w.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  // A key as the clerk presses it in the active window.
  static void Tecla(QWidget& janela, int tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    // Keys go to the widget that has the focus, and to the window itself when nothing has it, so a
    // shortcut still finds its way.
    QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : &janela;
    QTest::keyClick(alvo, static_cast<Qt::Key>(tecla), mod);
    QApplication::processEvents();
  }
  // Into a field: its control takes the focus, the text is typed (a list's
  // entry chosen by the arrows) and Tab leaves it.
  static void Digitar(TnFrmCadastro& f, const char* campo, const QString& texto) {
    // The fatal checks in this helper leave the helper and not the test: a missing field is
    // reported and the calling step goes on to its next field. The database checks after the step
    // then fail as well, so the first message is the one to read.
    TnCampoControle* c = f.controle(QString::fromLatin1(campo));
    ASSERT_NE(c, nullptr) << campo;
    QWidget* foco = c->foco();
    foco->setFocus();
    if (auto* combo = qobject_cast<QComboBox*>(foco)) {
      // The entry is reached by its distance from the top: Home goes to entry 0 and then one Down
      // per position, so an entry found at index 2 takes Home, Down, Down. Moving by keys lets the
      // control react as it does to a person. The text has to equal the entry exactly, case
      // included.
      const int i = combo->findText(texto);
      ASSERT_GE(i, 0) << campo << " " << texto.toStdString();
      QTest::keyClick(combo, Qt::Key_Home);
      for (int k = 0; k < i; ++k) QTest::keyClick(combo, Qt::Key_Down);
    } else if (auto* linha = qobject_cast<QLineEdit*>(foco)) {
      // The whole content is selected first, so the typed text replaces a proposed value instead
      // of being added to it.
      linha->selectAll();
      QTest::keyClicks(linha, texto);
    } else {
      QTest::keyClicks(foco, texto);
    }
    QTest::keyClick(foco, Qt::Key_Tab);
    QApplication::processEvents();
  }
  // Looks the page up by its exact caption and brings it to the front before returning it, because
  // its controls can take the focus only while the page shows. Gives null when the form has no
  // detail tabs, when no caption matches or when the page is not a register form; the callers
  // check for it.
  static TnFrmCadastro* Detalhe(TnFrmCadastro& f, const QString& aba) {
    QTabWidget* abas = f.pgcDetalhes();
    for (int i = 0; abas && i < abas->count(); ++i)
      if (abas->tabText(i) == aba) {
        abas->setCurrentIndex(i);
        return qobject_cast<TnFrmCadastro*>(abas->widget(i));
      }
    return nullptr;
  }
  // Insert, then Ctrl+S, in the form that has the focus.
  static void Incluir(TnFrmCadastro& f) {
    // Goes through the action of the very form it is given, so it serves a detail page as well:
    // step 1 inserts a billing address into the client's detail without touching the client.
    f.acao("actIncluir")->trigger();
    QApplication::processEvents();
  }
  static void Gravar(QWidget& janela) { Tecla(janela, Qt::Key_S, Qt::ControlModifier); }

  // A process's form from its menu entry, at the screen's size when one is given.
  std::unique_ptr<QDialog> Processo(const QString& classe, TnDMPowerParam*& dp, int modulo = 7,
                                    const QSize& tamanho = {}) {
    MenuModel menu;
    menu.build({modulo});
    Action* acao = menu.find(QStringLiteral("act") + classe);
    EXPECT_NE(acao, nullptr) << classe.toStdString();
    DMPtr<> dm = CriarDMNovo(classe, acao);
    // `dp` is a bare pointer into the data module, taken before the module is moved into the form.
    // The form owns it from then on, so `dp` is valid only as long as the returned form is alive.
    // It is null when the class is not a process, which the callers check.
    dp = dynamic_cast<TnDMPowerParam*>(dm.get());
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(std::move(dm), nullptr));
    // The default QSize is -1 by -1 and counts as invalid, so a process called without a size
    // keeps the one its form chose.
    if (tamanho.isValid()) form->resize(tamanho);
    form->show();
    Ativar(*form);
    return form;
  }
  // A parameter as the clerk gives it: typed into a line, chosen by the
  // arrows in a list; a hidden one (no control) as its form sets it.
  static void Parametro(QDialog& form, TnDMPowerParam& dp, const char* alias, const QString& texto) {
    auto* frm = qobject_cast<TnFrmPowerParam*>(&form);
    TnParamControle* c = frm ? frm->EdFindFieldControl(QString::fromLatin1(alias)) : nullptr;
    QWidget* foco = c ? c->foco() : nullptr;
    // Three ways in. An enabled line is typed into. A list that holds the text as an entry is
    // walked by the arrows. Everything else, such as a disabled line, a list that does not show
    // this text or a parameter without a control, is set on the parameter itself. A step that must
    // prove the keyboard path cannot rely on this helper, since the third way hides a control that
    // could not be used.
    if (auto* linha = qobject_cast<QLineEdit*>(foco); linha && linha->isEnabled()) {
      linha->setFocus();
      linha->selectAll();
      QTest::keyClicks(linha, texto);
      QTest::keyClick(linha, Qt::Key_Tab);
    } else if (auto* combo = qobject_cast<QComboBox*>(foco); combo && combo->findText(texto) >= 0) {
      combo->setFocus();
      QTest::keyClick(combo, Qt::Key_Home);
      for (int k = 0; k < combo->findText(texto); ++k) QTest::keyClick(combo, Qt::Key_Down);
      QTest::keyClick(combo, Qt::Key_Tab);
    } else {
      // The text is set between DoEnter and DoExit, so the parameter goes through the same
      // entering and leaving as a control would give it. The control, if there is one, is told
      // last, when the parameter already holds its value.
      dp.Param(QString::fromLatin1(alias)).DoEnter();
      dp.Param(QString::fromLatin1(alias)).SetTextoControle(texto);
      dp.Param(QString::fromLatin1(alias)).DoExit();
      if (c) c->Espelhar();
    }
    QApplication::processEvents();
  }
  // Executar, each window the run opens answered: a list with its first
  // entry, the others closed. Gives the windows' titles.
  static QStringList Executar(QDialog& form) {
    QStringList janelas;
    QTimer modal;
    QObject::connect(&modal, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      // No modal window, or the process's own form being the modal one: nothing to answer on this
      // tick. Without the second test the helper would close the form it is running.
      if (!w || w == &form) return;
      // Titles are kept in the order in which the windows were met. A window that refused to close
      // would be met again 20 ms later and be listed twice, so a count of one also says that it
      // closed at once.
      janelas << w->windowTitle();
      if (auto* lista = w->findChild<QListWidget*>(); lista && qobject_cast<QDialog*>(w)) {
        lista->setCurrentRow(0);
        qobject_cast<QDialog*>(w)->accept();
      } else {
        w->close();
      }
    });
    modal.start(20);
    qobject_cast<TnFrmPowerParam*>(&form)->btnExecutar()->click();
    QApplication::processEvents();
    modal.stop();
    return janelas;
  }
  // Writes `v` over the line from the 1-based position `de`, as bank layouts number their columns:
  // position 14 is index 13. As many characters are replaced as are written, so a line of 240
  // stays at 240 provided `v` fits before its end. The line is taken by value and the caller's
  // copy is untouched.
  static QString Pos(QString linha, int de, const QString& v) { return linha.replace(de - 1, v.size(), v); }

  // First day of the current month, set once in SetUp; the last day is derived from it wherever it
  // is needed.
  QDate FInicio;
  // Folder of the test's output, emptied in SetUp: the reports, the remittance, the bank's return
  // and the statement.
  QString FPasta;
};

// One test on purpose in one piece: each step feeds on rows written by the ones before it. The
// client's code from step 1 runs through steps 2 to 7, the document numbers of step 4 go to the
// boletos, the remittance and the return, and the payment of step 9 is what steps 10 to 12 look
// for. A step cannot be moved or dropped without following its values further down.
TEST_F(Mes, ANewClientIsBilledWithTheDemosClientsAndItsReceivableCarriesItsRevenuePlan) {
  const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

  // 1. The client, in the suite's clients register, with its billing address.
  {
    auto janela = Entrada(QStringLiteral("THiroDMCliente"));
    auto* f = qobject_cast<TnFrmCadastro*>(janela.get());
    ASSERT_NE(f, nullptr);
    Incluir(*f);
    Digitar(*f, "RAZAOSOCIALCLIENTE", QStringLiteral("NOVO CLIENTE DO MES LTDA"));
    // A number whose check digits hold. Step 7b searches the printed receipt for it with this
    // punctuation.
    Digitar(*f, "INSCRFEDERAL", QStringLiteral("11.222.333/0001-81"));
    Digitar(*f, "SIGLAESTADO", QStringLiteral("SC"));
    Gravar(*f);
    // Back in Browse means the insert was posted. The recorded dialog texts are added to the
    // message so that a refusal shown to the clerk can be read from the failure.
    ASSERT_EQ(f->dm().nClientDataSet.state(), DataSetState::Browse) << DialogosGravados::textos.join("|").toStdString();
    Fotografar(*f, QStringLiteral("mes_1_cliente.png"));
  }
  const QStringList cliente =
      Linhas("select CODIGOCLIENTE from CLIENTE where RAZAOSOCIALCLIENTE = 'NOVO CLIENTE DO MES LTDA'");
  ASSERT_EQ(cliente.size(), 1);
  // The same number serves for the client and for its finance person: the queries below use it as
  // CODIGOPESSOAFIN as well as CODIGOCLIENTE.
  const int codigo = cliente.front().toInt();
  // Its own finance person, with the person of the fiscal records behind it.
  EXPECT_EQ(Linhas("select f.NOME, f.INSCFEDERAL, p.NOMEPESSOA from PESSOAFINANCEIRO f join PESSOA p on"
                   " p.CODIGOPESSOA = f.CODIGOPESSOA where f.CODIGOPESSOAFIN = ?",
                   {codigo}),
            QStringList{"NOVO CLIENTE DO MES LTDA|11.222.333/0001-81|NOVO CLIENTE DO MES LTDA"});
  // The new number lies above the highest of the others: if that is 40, the new one is at least
  // 41. A number that filled a gap in the sequence would fail here.
  EXPECT_GT(codigo, Linhas("select max(CODIGOPESSOAFIN) from PESSOAFINANCEIRO where CODIGOPESSOAFIN <> ?", {codigo})
                        .value(0)
                        .toInt());
  {
    auto janela = Entrada(QStringLiteral("THiroDMCliente"));
    auto* f = qobject_cast<TnFrmCadastro*>(janela.get());
    ASSERT_NE(f, nullptr);
    // The form is opened anew on the whole register, so the client has to be made the current row
    // before its detail gets a line.
    ASSERT_TRUE(f->dm().nClientDataSet.Locate("CODIGOCLIENTE", {codigo}, 0));
    TnFrmCadastro* cobranca = Detalhe(*f, QStringLiteral("Endereço de Cobrança"));
    ASSERT_NE(cobranca, nullptr);
    Incluir(*cobranca);
    Digitar(*cobranca, "LOGRADCOBRANCA", QStringLiteral("Rua"));
    Digitar(*cobranca, "ENDERECOCOBRANCA", QStringLiteral("Rua das Flores"));
    Digitar(*cobranca, "NUMENDERCOBRANCA", QStringLiteral("120"));
    Digitar(*cobranca, "BAIRROENDERCOBRANCA", QStringLiteral("Centro"));
    Digitar(*cobranca, "CEPENDERCOBRANCA", QStringLiteral("88010-000"));
    Digitar(*cobranca, "CODIGOMUNIC",
            Linhas("select CODIGOMUNICIPIO from MUNICIPIO where SIGLAESTADO = 'SC' and NOMEMUNIC = 'FLORIANOPOLIS'")
                .value(0));
    // The detail's own Gravar: Ctrl+S in a detail page is the master's too.
    cobranca->acao("actGravar")->trigger();
    QApplication::processEvents();
    Fotografar(*f, QStringLiteral("mes_1_cobranca.png"));
    // Its grid names the municipality, not only its code.
    QStringList celulas;
    // The cells of every grid on the page are gathered into one list. The pattern below asks for a
    // number, a dash and the name filling a cell completely, and for exactly one such cell.
    for (QTableView* g : cobranca->findChildren<QTableView*>())
      for (int r = 0; r < g->model()->rowCount(); ++r)
        for (int c = 0; c < g->model()->columnCount(); ++c) celulas << g->model()->index(r, c).data().toString();
    EXPECT_EQ(celulas.filter(QRegularExpression(QStringLiteral("^[0-9]+ - FLORIANOPOLIS$"))).size(), 1)
        << celulas.join("|").toStdString();
  }
  EXPECT_EQ(Linhas("select ENDERECOCOBRANCA, NUMENDERCOBRANCA, BAIRROENDERCOBRANCA from CLIENTECOBRANCA"
                   " where CODIGOCLIENTE = ?",
                   {codigo}),
            QStringList{"Rua das Flores|120|Centro"})
      << DialogosGravados::textos.join("|").toStdString();

  // 2. Its contract with office 1.
  {
    auto janela = Entrada(QStringLiteral("TZuliDMServicoContrato"));
    auto* f = qobject_cast<TnFrmCadastro*>(janela.get());
    ASSERT_NE(f, nullptr);
    Incluir(*f);
    Digitar(*f, "CODIGOESCRIT", QStringLiteral("1"));
    Digitar(*f, "CODIGOCLIENTE", QString::number(codigo));
    for (const char* flag : {"IRRF", "PIS", "COFINS", "CSLL", "INSS", "HONORARIOBALANCO"})
      Digitar(*f, flag, QStringLiteral("Não"));
    // The account is taken from the table and not written as a number, so the step does not depend
    // on how the demo numbers its accounts.
    Digitar(*f, "CODIGOCAIXACONTA", Linhas("select min(CODIGOCAIXACONTA) from CAIXACONTA").value(0));
    Digitar(*f, "DIAVCTO", QStringLiteral("10"));
    Digitar(*f, "VENCIMENTOFIXOVAR", QStringLiteral("Dia fixo no mês seguinte"));
    Digitar(*f, "VCTOSABDOMFER", QStringLiteral("Prorroga"));
    Gravar(*f);
    Fotografar(*f, QStringLiteral("mes_2_contrato.png"));
  }
  // The forms show words and the table keeps codes: "Não" comes back as 0 and "Dia fixo no mês
  // seguinte" as 2, with the due day 10 between them.
  EXPECT_EQ(Linhas("select IRRF, DIAVCTO, VENCIMENTOFIXOVAR from SERVICOCONTRATO where CODIGOESCRIT = 1 and"
                   " CODIGOCLIENTE = ?",
                   {codigo}),
            QStringList{"0|10|2"})
      << DialogosGravados::textos.join("|").toStdString();

  // 3. Its fixed service: the accounting fee from the start of the month.
  {
    auto janela = Entrada(QStringLiteral("TZuliDMServicoFixo"));
    auto* f = qobject_cast<TnFrmCadastro*>(janela.get());
    ASSERT_NE(f, nullptr);
    Incluir(*f);
    Digitar(*f, "CODIGOESCRIT", QStringLiteral("1"));
    Digitar(*f, "CODIGOCLIENTE", QString::number(codigo));
    Digitar(*f, "CODIGOSERVICOESCRIT", QStringLiteral("1"));
    // Valid from the first day of the month, the same date step 4 gives as the start of the
    // billing, so that the service falls inside the billed month.
    Digitar(*f, "COMPETINICIALVALID", FInicio.toString(QStringLiteral("dd/MM/yyyy")));
    Digitar(*f, "VALORSERVICOFIXO", QStringLiteral("700,00"));
    Digitar(*f, "TEMPOREAJUSTE", QStringLiteral("12"));
    Gravar(*f);
    Fotografar(*f, QStringLiteral("mes_3_servico_fixo.png"));
  }
  EXPECT_EQ(Linhas("select CODIGOSERVICOESCRIT, COMPETINICIALVALID, VALORSERVICOFIXO from SERVICOFIXO"
                   " where CODIGOESCRIT = 1 and CODIGOCLIENTE = ?",
                   {codigo}),
            (QStringList{QStringLiteral("1|%1|700.000000").arg(FInicio.toString(Qt::ISODate))}))
      << DialogosGravados::textos.join("|").toStdString();

  // 4. The billing run from its form, on credit, with the demo's clients.
  const int clientesDemo = Linhas(
                               "select count(distinct CODIGOCLIENTE) from SERVICOFIXO where CODIGOESCRIT = 1"
                               " and CODIGOCLIENTE <> ?",
                               {codigo})
                               .value(0)
                               .toInt();
  {
    TnDMPowerParam* dp = nullptr;
    std::unique_ptr<QDialog> form = Processo(QStringLiteral("TZuliDPGerarNotaFiscal"), dp);
    ASSERT_NE(dp, nullptr);
    // Stricter than Parametro: a parameter without a control, or a list without the entry, fails
    // here instead of being set behind the form. This first billing is thus the one that proves
    // the fields can be filled from the keyboard.
    const auto digitar = [&form](const char* alias, const QString& texto) {
      auto* frm = qobject_cast<TnFrmPowerParam*>(form.get());
      TnParamControle* c = frm ? frm->EdFindFieldControl(QString::fromLatin1(alias)) : nullptr;
      ASSERT_NE(c, nullptr) << alias;
      c->foco()->setFocus();
      if (auto* combo = qobject_cast<QComboBox*>(c->foco())) {
        const int i = combo->findText(texto);
        ASSERT_GE(i, 0) << alias;
        QTest::keyClick(combo, Qt::Key_Home);
        for (int k = 0; k < i; ++k) QTest::keyClick(combo, Qt::Key_Down);
      } else if (auto* linha = qobject_cast<QLineEdit*>(c->foco())) {
        linha->selectAll();
        QTest::keyClicks(linha, texto);
      }
      QTest::keyClick(c->foco(), Qt::Key_Tab);
    };
    digitar("pDataInicial", FInicio.toString(QStringLiteral("dd/MM/yyyy")));
    digitar("pDataBase", dia);
    digitar("pDataEmissao", dia);
    digitar("pSerie", QStringLiteral("A"));
    digitar("pFormaPgto", QStringLiteral("A Prazo"));
    digitar("pDesconsidDataVcto", QStringLiteral("Não"));
    Fotografar(*form, QStringLiteral("mes_4_faturamento.png"));
    // The report list that ends the run, on the screen: its first entry, the invoices, to the viewer.
    Dialogs::install(std::make_unique<QtDialogs>());
    // With the Qt dialogs installed just above, the list of reports is a real window that the
    // timer in Executar can see and answer. Its first entry is accepted and the preview that
    // follows is closed.
    const QStringList janelas = Executar(*form);
    // The recording dialogs come back as soon as the run ends; from here on the steps again depend
    // on finding the questions in `textos`.
    Dialogs::install(std::make_unique<DialogosGravados>());
    Fotografar(*form, QStringLiteral("mes_4_faturamento_depois.png"));
    EXPECT_FALSE(dp->TemMsgErro()) << dp->TextoMensagens().toStdString();
    EXPECT_TRUE(janelas.contains(QStringLiteral("Relatórios"))) << janelas.join("|").toStdString();
    // The invoices' report written and shown in the program's own preview.
    const QStringList nfs = QDir(FPasta).entryList({QStringLiteral("Nota Fiscal*.pdf")});
    ASSERT_EQ(nfs.size(), 1) << QDir(FPasta).entryList().join("|").toStdString();
    EXPECT_GT(QFileInfo(QDir(FPasta).filePath(nfs.front())).size(), 0);
    // The preview window is recognised by the start of its title; what follows the office is left
    // open.
    EXPECT_EQ(janelas.filter(QRegularExpression(QStringLiteral("^Nota Fiscal de Serviço - Escritório 1 - "))).size(), 1)
        << janelas.join("|").toStdString();
  }
  // Every client with a fixed service of the month is billed, the new one too.
  const QStringList notas = Linhas(
      "select n.CODIGOCLIENTE, n.VALORBRUTO, r.VALORCR, r.STATUSCR, r.CODIGOCAIXAPLANO from SERVICONOTA n"
      " join CONTARECEBER r on r.CODIGOESCRIT = n.CODIGOESCRIT and r.SERIENS = n.SERIENS and r.NUMERONS = n.NUMERONS"
      " where n.CODIGOESCRIT = 1 and n.SERIENS = 'A' and n.DATAEMISSAONS = ? order by n.NUMERONS",
      {QDate::currentDate()});
  // The demo's clients were counted as distinct, because a client may have several fixed services
  // and still gets one invoice. With 3 such clients, 4 rows are expected. The join also drops an
  // invoice without its receivable, so a missing receivable shows up as a lower count.
  EXPECT_EQ(notas.size(), clientesDemo + 1) << notas.join("\n").toStdString();
  // Read from left to right: the client, 700.00 gross, a receivable of whatever amount, status 1
  // and plan 10. The amount of the receivable is checked in step 7b through the total of the
  // receipt.
  EXPECT_TRUE(
      notas.filter(QRegularExpression(QStringLiteral("^%1\\|700\\.00\\|[0-9.]+\\|1\\|10$").arg(codigo))).size() == 1)
      << notas.join("\n").toStdString();
  // The receivables carry the revenue plan their receipt is taken to cash by.
  for (const QString& n : notas) EXPECT_TRUE(n.endsWith("|10")) << n.toStdString();
  // The order by invoice number is relied upon twice: the first and last documents bound the range
  // of the remittance, and in step 7 the position in this list is matched with the position of the
  // title in the remittance file.
  const QStringList documentos = Linhas(
      "select NUMERODCTOCR from CONTARECEBER where CODIGOESCRIT = 1 and SERIENS = 'A' and DATAEMISSAOCR = ?"
      " order by NUMERONS",
      {QDate::currentDate()});
  // Two are needed because step 7 pays the first document and the new client's, and these have to
  // be different ones.
  ASSERT_GE(documentos.size(), 2);
  const QString documentoNovo =
      Linhas("select NUMERODCTOCR from CONTARECEBER where CODIGOESCRIT = 1 and SERIENS = 'A' and CODIGOCLIENTE = ?",
             {codigo})
          .value(0);

  // 4b. The month billed again after a correction: before it writes, the run
  // names the client it would bill a second time; answered "Não", nobody is.
  // Closing the filled form first (Alt+F4) asks, and "Não" keeps it.
  {
    class NaoFaturarNovamente : public DialogosGravados {
     public:
      // The answer is looked up by its caption, so it holds whatever the order of the buttons.
      // Other questions go to the recording base class.
      int nMessageDlg(const QString& text, DlgKind kind, const QStringList& buttons, int padrao) override {
        if (!text.startsWith(QStringLiteral("Os clientes abaixo já foram faturados")))
          return DialogosGravados::nMessageDlg(text, kind, buttons, padrao);
        textos << text;
        return static_cast<int>(buttons.indexOf(QStringLiteral("Não")));
      }
    };
    TnDMPowerParam* dp = nullptr;
    std::unique_ptr<QDialog> form = Processo(QStringLiteral("TZuliDPGerarNotaFiscal"), dp);
    ASSERT_NE(dp, nullptr);
    Parametro(*form, *dp, "pDataInicial", FInicio.toString(QStringLiteral("dd/MM/yyyy")));
    Parametro(*form, *dp, "pDataBase", dia);
    Parametro(*form, *dp, "pDataEmissao", dia);
    Parametro(*form, *dp, "pSerie", QStringLiteral("A"));
    Parametro(*form, *dp, "pFormaPgto", QStringLiteral("A Prazo"));
    Parametro(*form, *dp, "pDesconsidDataVcto", QStringLiteral("Não"));
    // Cleared so that the count below sees the closing question alone, without the texts of the
    // steps before.
    DialogosGravados::textos.clear();
    // `close` returns false when the form ignores the close event, which is what the answer "Não"
    // has to bring about. The form stays usable, and the run below is started from it with the
    // values already filled in.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(DialogosGravados::textos.filter(QStringLiteral("valores digitados")).size(), 1)
        << DialogosGravados::textos.join("|").toStdString();
    Fotografar(*form, QStringLiteral("mes_4_faturamento_fechar.png"));
    // Cleared again: the question about the clients is counted from here.
    DialogosGravados::textos.clear();
    Dialogs::install(std::make_unique<NaoFaturarNovamente>());
    Executar(*form);
    Dialogs::install(std::make_unique<DialogosGravados>());
    const QStringList perguntas = DialogosGravados::textos.filter(QStringLiteral("Os clientes abaixo"));
    ASSERT_EQ(perguntas.size(), 1) << DialogosGravados::textos.join("|").toStdString();
    // The question lists clients as a code, a dash and a name. The client's own name holds no dash
    // between spaces, so counting " - " counts the clients listed.
    EXPECT_TRUE(perguntas.front().contains(QStringLiteral("%1 - NOVO CLIENTE DO MES LTDA").arg(codigo)))
        << perguntas.front().toStdString();
    // The demo's clients are not billed twice by their own setting: only the new one is asked about.
    EXPECT_EQ(perguntas.front().count(QStringLiteral(" - ")), 1) << perguntas.front().toStdString();
    EXPECT_TRUE(dp->TextoMensagens().contains(QStringLiteral("não faturado novamente")))
        << dp->TextoMensagens().toStdString();
  }
  // The answer is also checked where it matters, in the table: still one invoice for this client,
  // and below it still as many invoices in the series as after the first run.
  EXPECT_EQ(Linhas("select count(*) from SERVICONOTA where CODIGOESCRIT = 1 and CODIGOCLIENTE = ?", {codigo}),
            QStringList{"1"});
  EXPECT_EQ(Linhas("select count(*) from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'A' and DATAEMISSAONS = ?",
                   {QDate::currentDate()}),
            QStringList{QString::number(notas.size())});

  // 5. The run's boletos on the bank account 35, printed to PDF.
  const int contaBanco = 35;
  {
    TnDMPowerParam* dp = nullptr;
    auto form = Processo(QStringLiteral("TZuliDPGerarBoletoGrafico"), dp);
    ASSERT_NE(dp, nullptr);
    Parametro(*form, *dp, "pCodigoEscrit", QStringLiteral("1"));
    Parametro(*form, *dp, "pCodigoCaixaConta", QString::number(contaBanco));
    Parametro(*form, *dp, "pFiltroCliente", QStringLiteral("0"));
    Parametro(*form, *dp, "pNossoNumero", QStringLiteral("1"));
    Parametro(*form, *dp, "pCarteira", QStringLiteral("1"));
    Parametro(*form, *dp, "pBoletoPreImpresso", QStringLiteral("1"));
    Executar(*form);
    Fotografar(*form, QStringLiteral("mes_5_boletos.png"));
    EXPECT_FALSE(dp->TemMsgErro()) << dp->TextoMensagens().toStdString();
    EXPECT_FALSE(QDir(FPasta).entryList({QStringLiteral("*oleto*.pdf")}).isEmpty())
        << QDir(FPasta).entryList().join("|").toStdString();
  }
  // The boletos move each title to the bank account and give it a number. The number itself is not
  // foreseen, so the query reduces it to 1 when it is above zero and the expected row is "35|1".
  for (const QString& d : documentos)
    EXPECT_EQ(Linhas("select CODIGOCAIXACONTA, iif(cast(NOSSONUMERO as integer) > 0, 1, 0) from CONTARECEBER"
                     " where CODIGOESCRIT = 1 and NUMERODCTOCR = ?",
                     {d}),
              QStringList{QStringLiteral("%1|1").arg(contaBanco)})
        << d.toStdString();

  // 6. The remittance of the run's titles, in the bank's CNAB 240.
  const QString pastaRemessa = QDir(FPasta).filePath(QStringLiteral("remessa"));
  // The remittance has a folder of its own, so the count of files below sees nothing but what this
  // run wrote.
  QDir().mkpath(pastaRemessa);
  {
    TnDMPowerParam* dp = nullptr;
    auto form = Processo(QStringLiteral("TZuliDPGerarRemessa"), dp);
    ASSERT_NE(dp, nullptr);
    Parametro(*form, *dp, "pCodigoEscrit", QStringLiteral("1"));
    Parametro(*form, *dp, "pContaCaixa", QString::number(contaBanco));
    // The return in step 7 is read with this same layout.
    Parametro(*form, *dp, "pLayout", QStringLiteral("26"));
    Parametro(*form, *dp, "pCaminhoArquivo", QDir(pastaRemessa).filePath(QStringLiteral("remessa.rem")));
    Parametro(*form, *dp, "pCaminhoPastaDestino", pastaRemessa);
    Parametro(*form, *dp, "pTipoCobranca", QStringLiteral("1"));
    Parametro(*form, *dp, "pEmissaoBoleto", QStringLiteral("2"));
    // The range goes from the first to the last document of the run. That no other title falls
    // into it is checked below, by counting the segments in the file.
    Parametro(*form, *dp, "pNumeroDctoInicial", documentos.front());
    Parametro(*form, *dp, "pNumeroDctoFinal", documentos.back());
    Parametro(*form, *dp, "pCarteira", QStringLiteral("1"));
    Executar(*form);
    Fotografar(*form, QStringLiteral("mes_6_remessa.png"));
    EXPECT_FALSE(dp->TemMsgErro()) << dp->TextoMensagens().toStdString();
  }
  const QStringList remessas = QDir(pastaRemessa).entryList(QDir::Files);
  ASSERT_EQ(remessas.size(), 1) << remessas.join("|").toStdString();
  // The file is opened under the name found in the folder and not under the one given as a
  // parameter.
  QFile arquivoRemessa(QDir(pastaRemessa).filePath(remessas.front()));
  ASSERT_TRUE(arquivoRemessa.open(QIODevice::ReadOnly));
  QList<QByteArray> segmentosP;
  QByteArray cabecalhoRemessa;
  for (const QByteArray& r : arquivoRemessa.readAll().split('\n')) {
    // Position 14, index 13, holds the segment letter of a detail record; there is one P per
    // title. The size is tested first because the last piece after the final line break may be
    // empty. A carriage return left at the end of a line does no harm, as positions are counted
    // from the left.
    if (r.size() >= 14 && r.at(13) == 'P') segmentosP << r;
    // Position 8, index 7, is the record type, and 0 marks the file header. The first match is
    // kept. At least 71 characters are asked for because positions 53 to 71 are copied from it
    // below.
    if (cabecalhoRemessa.isEmpty() && r.size() >= 71 && r.at(7) == '0') cabecalhoRemessa = r;
  }
  // Every title of the run, and no other.
  ASSERT_EQ(segmentosP.size(), documentos.size());

  // 7. The bank's return: the first title paid with 5,00 of interest, the
  // new client's exactly; the others not yet.
  const QString hoje = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
  // An amount as the bank writes it: hundredths, no separator, 15 digits with leading zeros.
  // "5.00" becomes 500 and then 000000000000500.
  const auto centavos = [](const QString& v) {
    return QString::number((Decimal::fromString(v) * Decimal(100)).toInt64()).rightJustified(15, u'0');
  };
  // The header echoes the remittance's agency and account (53-71): the file's account.
  QStringList l{Pos(Pos(QString(240, u' '), 1, "75600000"), 53, QString::fromLatin1(cabecalhoRemessa.mid(52, 19))),
                Pos(QString(240, u' '), 1, "75600011")};
  // Numbers the detail records through the lot, both segments of a title counting: the first title
  // takes 1 and 2, the second 3 and 4.
  int seq = 1;
  QStringList pagos;
  // `i` walks the segments and the documents together, which holds because their counts were just
  // found equal and both follow the invoice number.
  for (int i = 0; i < segmentosP.size(); ++i) {
    const QString doc = documentos.at(i);
    // Just the first title and the new client's are put into the return; the others must come out
    // of this step still open.
    if (i != 0 && doc != documentoNovo) continue;
    const QString valor =
        Linhas("select VALORCR from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {doc}).value(0);
    const QString juros = i == 0 ? QStringLiteral("5.00") : QStringLiteral("0.00");
    const QString pago = (Decimal::fromString(valor) + Decimal::fromString(juros)).toString();
    // The first eight positions open the record: bank, lot 0001 in positions 4 to 7 and type 3, a
    // detail record, in position 8. The segment letter that tells T from U comes at position 14.
    QString t = Pos(QString(240, u' '), 1, "75600013");
    t = Pos(Pos(Pos(t, 9, QString::number(seq++).rightJustified(5, u'0')), 14, "T"), 16, "06");
    // Positions 38 to 57 are copied from the title's own segment in the remittance, to the same
    // place in the T segment. They hold the bank's number of the title, by which the return finds
    // its receivable again.
    t = Pos(Pos(t, 38, QString::fromLatin1(segmentosP.at(i).mid(37, 20))), 199, QString(15, u'0'));
    QString u = Pos(QString(240, u' '), 1, "75600013");
    u = Pos(Pos(Pos(u, 9, QString::number(seq++).rightJustified(5, u'0')), 14, "U"), 16, "06");
    // The U segment carries the money: interest at 18, zeros at 33 and the total paid at 78. For a
    // title of 700.00 with 5.00 of interest these would be 500 and 70500, each filled to 15
    // digits.
    u = Pos(Pos(Pos(u, 18, centavos(juros)), 33, QString(15, u'0')), 78, centavos(pago));
    u = Pos(Pos(Pos(u, 108, QString(15, u'0')), 138, hoje), 146, hoje);
    l << t << u;
    // Kept as document, value and interest, joined by bars; the checks below and step 10 split it
    // again.
    pagos << doc + QStringLiteral("|") + valor + QStringLiteral("|") + juros;
  }
  // The two closing records: type 5 ends lot 0001, and type 9 with lot 9999 ends the file.
  l << Pos(QString(240, u' '), 1, "75600015") << Pos(QString(240, u' '), 1, "75699999");
  // Would be one if the new client's document were the first of the run, and the checks of an
  // exact payment and of one with interest would then fall together.
  ASSERT_EQ(pagos.size(), 2);
  const QString retorno = QDir(FPasta).filePath(QStringLiteral("retorno.ret"));
  {
    // The block closes the file, and so writes it out completely, before the process below reads
    // it.
    QFile f(retorno);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Latin-1 writes one byte per character, so the 240 positions of a record stay 240 bytes in
    // the file. Each record ends in a carriage return and a line feed, the last one included.
    f.write((l.join("\r\n") + "\r\n").toLatin1());
  }
  {
    TnDMPowerParam* dp = nullptr;
    auto form = Processo(QStringLiteral("TZuliDPGerarRetorno"), dp);
    ASSERT_NE(dp, nullptr);
    Parametro(*form, *dp, "pCodigoEscrit", QStringLiteral("1"));
    Parametro(*form, *dp, "pCaminhoArquivo", retorno);
    Parametro(*form, *dp, "pLayout", QStringLiteral("26"));
    Parametro(*form, *dp, "pTipoCobranca", QStringLiteral("1"));
    Executar(*form);
    Fotografar(*form, QStringLiteral("mes_7_retorno.png"));
    EXPECT_FALSE(dp->TemMsgErro()) << dp->TextoMensagens().toStdString();
  }
  // Both receipts posted, taken to cash, and their receivables closed.
  for (const QString& p : pagos) {
    const QStringList c = p.split('|');
    // Interest must not be mixed into the value: a title of 700.00 paid with 705.00 is expected as
    // 700.00 in VALORRCTOCR and 5.00 in JURORCTOCR. The 3 is the origin recorded for a receipt
    // that came by the return.
    EXPECT_EQ(Linhas("select VALORRCTOCR, JURORCTOCR, ORIGEMDADO from CONTARECEBIDA where CODIGOESCRIT = 1 and"
                     " NUMERODCTOCR = ?",
                     {c[0]}),
              QStringList{c[1] + "|" + c[2] + "|3"})
        << p.toStdString();
    EXPECT_EQ(Linhas("select STATUSCR from CONTARECEBER where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {c[0]}),
              QStringList{"3"});
    EXPECT_EQ(Linhas("select count(*) from KUXACERTOCXFINCR where CODIGOESCRIT = 1 and NUMERODCTOCR = ?", {c[0]}),
              QStringList{"1"})
        << p.toStdString();
  }
  // The titles left out of the return are untouched: with 4 documents, 2 still have status 1.
  EXPECT_EQ(Linhas("select count(*) from CONTARECEBER where CODIGOESCRIT = 1 and SERIENS = 'A' and STATUSCR = 1 and"
                   " DATAEMISSAOCR = ?",
                   {QDate::currentDate()}),
            QStringList{QString::number(documentos.size() - 2)});

  // 7b. The receipts printed from their form, which proposes the office and
  // the month: listed by Executar, printed by Ctrl+P on the grid, the graphic
  // one chosen from the list.
  {
    TnDMPowerParam* dp = nullptr;
    auto form = Processo(QStringLiteral("TZuliDPGerarReciboDuplicata"), dp, 7, QSize(1366, 768));
    ASSERT_NE(dp, nullptr);
    // Read before anything is typed, so these are the values the form proposes by itself from the
    // selection made in SetUp.
    EXPECT_EQ(dp->Param("pCodigoEscrit").GetAsString().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(dp->Param("pDataInicial").GetAsDate(), FInicio);
    EXPECT_EQ(dp->Param("pDataFinal").GetAsDate(), FInicio.addMonths(1).addDays(-1));
    Executar(*form);
    EXPECT_FALSE(dp->TemMsgErro()) << dp->TextoMensagens().toStdString();
    auto* grade = qobject_cast<TnFrmPowerParamGrid*>(form.get())->nDBGrid();
    ASSERT_NE(grade, nullptr);
    // At least the two receipts of the return; the demo may have others in the same month.
    ASSERT_GE(grade->model()->rowCount(), pagos.size());
    Fotografar(*form, QStringLiteral("mes_7_recibos.png"));
    // The list of prints answered with the graphic one; the preview that follows closed.
    QStringList listas, janelas;
    // The timer of Executar would take the first entry of the list; here one is chosen by its
    // name, so the step has a timer of its own. A window without a list, such as the preview, is
    // closed.
    QTimer lista;
    QObject::connect(&lista, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == form.get()) return;
      janelas << w->windowTitle();
      auto* entradas = w->findChild<QListWidget*>();
      if (!entradas || !qobject_cast<QDialog*>(w)) {
        w->close();
        return;
      }
      // The entries are recorded before one is chosen, so the expectation after the print can
      // compare the full list and its order even if the wanted entry is absent.
      for (int i = 0; i < entradas->count(); ++i) listas << entradas->item(i)->text();
      const auto achadas = entradas->findItems(QStringLiteral("Recibo Gráfico"), Qt::MatchExactly);
      if (!achadas.isEmpty()) entradas->setCurrentItem(achadas.front());
      qobject_cast<QDialog*>(w)->accept();
    });
    // Started before the key is pressed, since the key does not return until the windows it opens
    // are gone.
    lista.start(20);
    Dialogs::install(std::make_unique<QtDialogs>());
    // The run above had windows of its own, so the form is made active again; otherwise the grid
    // could not take the focus for Ctrl+P.
    Ativar(*form);
    grade->setFocus();
    QTest::keyClick(grade, Qt::Key_P, Qt::ControlModifier);
    QApplication::processEvents();
    Dialogs::install(std::make_unique<DialogosGravados>());
    lista.stop();
    EXPECT_EQ(listas, (QStringList{QStringLiteral("Recibo Contínuo"), QStringLiteral("Recibo Gráfico"),
                                   QStringLiteral("Recibo com Logotipo")}))
        << janelas.join("|").toStdString();
  }
  {
    const QStringList recibos = QDir(FPasta).entryList({QStringLiteral("Recibo Gráfico*.pdf")});
    ASSERT_EQ(recibos.size(), 1) << QDir(FPasta).entryList().join("|").toStdString();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QDir(FPasta).filePath(recibos.front()), QStringLiteral("-")});
    // Needs the pdftotext program on the machine: when it cannot be started, the wait gives false
    // and the test stops here. The "-" sends the text to the standard output, where it is read
    // from.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    // Runs of blanks and line breaks become single spaces, so a sentence that the page breaks over
    // two lines is still found as one.
    const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    // The new client's receipt: its 700,00 in figures and words, its CNPJ and the office's.
    ASSERT_EQ(Linhas("select VALORRCTOCR + MULTARCTOCR + JURORCTOCR - DESCONTORCTOCR from CONTARECEBIDA where"
                     " CODIGOESCRIT = 1 and NUMERODCTOCR = ?",
                     {documentoNovo}),
              QStringList{"700.00"});
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 700,00 (setecentos reais)"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("NOVO CLIENTE DO MES LTDA, CNPJ 11.222.333/0001-81")))
        << texto.toStdString();
    const QString cnpjEscritorio =
        Linhas(
            "select es.INSCRFEDERAL from ESCRITORIO e join ESTAB es on es.CODIGOEMPRESA = e.CODIGOEMPRESA and"
            " es.CODIGOESTAB = e.CODIGOESTAB where e.CODIGOESCRIT = 1")
            .value(0);
    // Checked before it is searched for: an office without a number would reduce the search to
    // little more than the word CNPJ and let the next line pass for nothing.
    ASSERT_EQ(Nutil::SoDigitos(cnpjEscritorio).size(), 14) << cnpjEscritorio.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("CNPJ ") + Nutil::FormatarCNPJ(cnpjEscritorio))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral(" de %1.").arg(QDate::currentDate().year()))) << texto.toStdString();
  }

  // 8. In the general financial module, a payable registered on its form:
  // its instalment shows on its Parcelamento tab.
  Session::current().setModulos({51});
  {
    // The module's own selection: the office and the month.
    TnDMSelecao& selecao = TnSelecao::GetInstance(51);
    if (!selecao.nSelecao.has(QStringLiteral("CODIGOESCRIT")))
      selecao.nSelecao.add(QStringLiteral("CODIGOESCRIT"), QMetaType(QMetaType::Int), 1);
    // The period filters are recognised by the ending of their names, so the month is set on each
    // of them without naming the fields they belong to.
    for (const QString& nome : selecao.nSelecao.names()) {
      if (nome.compare(QStringLiteral("CODIGOESCRIT"), Qt::CaseInsensitive) == 0) selecao.nSelecao.setValue(nome, 1);
      if (nome.endsWith(QStringLiteral("_MAIORIGUAL"), Qt::CaseInsensitive)) selecao.nSelecao.setValue(nome, FInicio);
      if (nome.endsWith(QStringLiteral("_MENORIGUAL"), Qt::CaseInsensitive))
        selecao.nSelecao.setValue(nome, FInicio.addMonths(1).addDays(-1));
    }
    selecao.DepoisConfirmacao(nullptr);
  }
  const QString fornecedor =
      Linhas("select CODIGOPESSOAFIN from PESSOAFINANCEIRO where NOME = 'Imobiliária Centro Ltda'").value(0);
  ASSERT_FALSE(fornecedor.isEmpty());
  const QString hojeBr = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  {
    std::unique_ptr<QDialog> janela = Entrada(QStringLiteral("TnKuxDMKUXContaPagarCab"), 51);
    auto* f = qobject_cast<TnFrmCadastro*>(janela.get());
    ASSERT_NE(f, nullptr);
    Incluir(*f);
    // The office may be hidden on this form, and a hidden field cannot be typed into. The row read
    // back below must have office 1 either way.
    if (f->controle("CODIGOESCRIT")->foco()->isVisible()) Digitar(*f, "CODIGOESCRIT", QStringLiteral("1"));
    Digitar(*f, "CODIGOPESSOAFIN", fornecedor);
    Digitar(*f, "DATALANCAMENTOPAGCAB", hojeBr);
    Digitar(*f, "CODIGOCONTA", QStringLiteral("13"));
    Digitar(*f, "HISTORICOCAIXACAB", QStringLiteral("Aluguel do mes corrente"));
    Digitar(*f, "TIPOVENCTOCAB", QStringLiteral("Data Fixa"));
    Digitar(*f, "PARCELASCAB", QStringLiteral("1"));
    Digitar(*f, "DATAVENCTOPAGCAB", hojeBr);
    Digitar(*f, "VALORPAGCAB", QStringLiteral("450,00"));
    // The instalment plan opens on the screen and is confirmed by its Executar.
    QTimer plano;
    // Ctrl+S opens the plan as a modal window and waits on it, so the plan is confirmed from a
    // timer. The timer stops before the click because the run has event loops of its own, in which
    // a further tick would press the button again.
    QObject::connect(&plano, &QTimer::timeout, [&] {
      if (auto* p = qobject_cast<TnFrmPowerParam*>(QApplication::activeModalWidget())) {
        plano.stop();
        p->btnExecutar()->click();
      }
    });
    plano.start(20);
    Gravar(*f);
    // For the case in which no plan opened: the timer would otherwise go on looking for a window
    // while the next checks run.
    plano.stop();
    ASSERT_EQ(f->dm().nClientDataSet.state(), DataSetState::Browse) << DialogosGravados::textos.join("|").toStdString();
    TnFrmCadastro* parcelas = Detalhe(*f, QStringLiteral("Parcelamento"));
    ASSERT_NE(parcelas, nullptr);
    EXPECT_EQ(parcelas->dm().nClientDataSet.recordCount(), 1);
    Fotografar(*f, QStringLiteral("mes_8_conta_pagar.png"));
  }
  const QStringList parcela = Linhas(
      "select CODIGOPAGARCAB, CODIGOPAGAR, VALORPAG, SALDOPAG, SITUACAOPAG from KUXCONTAPAGAR where CODIGOESCRIT = 1"
      " and CODIGOPESSOAFIN = ? and DATALANCAMENTOPAG = ? and VALORPAG = 450",
      {fornecedor, QDate::currentDate()});
  // One instalment was asked for, so one row is expected; its end "450.00|450.00|1" says that
  // nothing of the value has been paid yet.
  ASSERT_EQ(parcela.size(), 1);
  EXPECT_TRUE(parcela.front().endsWith("|450.00|450.00|1")) << parcela.front().toStdString();
  // The first column is the number of the payable as a whole. Step 9 finds its row in the picker
  // by it and reads the payment back with it.
  const QString cabecalho = parcela.front().section('|', 0, 0);

  // 9. Paid on the desk's payment page: the payable taken through the
  // "Contas a Pagar" picker (Ctrl+Shift+T, Enter on its row), the bank
  // account typed as the destination with the balancing value.
  {
    std::unique_ptr<QDialog> mesa = Entrada(QStringLiteral("TnKuxDPAreaTrabalho"), 51);
    auto* pagamentos = mesa->findChild<QAbstractButton*>(QStringLiteral("btnExPagamento"));
    ASSERT_NE(pagamentos, nullptr);
    // Alt+P is the way in that is being tested. The wait below allows 500 turns of 20 ms, about
    // ten seconds, for the page.
    QTest::keyClick(mesa.get(), Qt::Key_P, Qt::AltModifier);
    // The page may take seconds to open under the sanitizers: waited for, never opened twice.
    for (int i = 0; i < 500 && !mesa->findChild<QTableView*>(QStringLiteral("DbgOrigem")); ++i) QTest::qWait(20);
    EXPECT_TRUE(mesa->findChild<QTableView*>(QStringLiteral("DbgOrigem")))
        << DialogosGravados::textos.join("|").toStdString();
    // The button is a fallback for when the page did not open. The failure is already recorded by
    // then; the click merely lets the rest of the step run. It is given about one second.
    if (!mesa->findChild<QTableView*>(QStringLiteral("DbgOrigem"))) pagamentos->click();
    for (int i = 0; i < 50 && !mesa->findChild<QTableView*>(QStringLiteral("DbgOrigem")); ++i) QTest::qWait(20);
    QTableView* origem = mesa->findChild<QTableView*>(QStringLiteral("DbgOrigem"));
    QTableView* destino = mesa->findChild<QTableView*>(QStringLiteral("DbgDestino"));
    ASSERT_TRUE(origem && destino);
    bool escolhido = false;
    QTimer picker;
    // The handler runs inside the picker's event loop. It stops its timer first, so it is not
    // entered again while the row is being chosen, and reports through `escolhido`, since a fatal
    // check in here would leave the lambda and not the test.
    QObject::connect(&picker, &QTimer::timeout, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == mesa.get()) return;
      picker.stop();
      EXPECT_EQ(w->windowTitle(), QStringLiteral("Contas a Pagar"));
      auto* grade = w->findChild<QTableView*>();
      QAbstractItemModel* m = grade ? grade->model() : nullptr;
      int linha = -1;
      for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString().trimmed() == cabecalho) linha = r;
      EXPECT_GE(linha, 0);
      if (linha >= 0) {
        grade->setFocus();
        grade->setCurrentIndex(m->index(linha, 0));
        QTest::keyClick(grade, Qt::Key_Return);
        escolhido = true;
        Fotografar(*w, QStringLiteral("mes_9_titulos.png"));
      }
      // Closed whether the row was found or not; a picker left open would keep the Ctrl+Shift+T
      // below from returning.
      w->close();
    });
    picker.start(20);
    Ativar(*mesa);
    origem->setFocus();
    QTest::keyClick(origem, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    // Up to about two seconds for a picker that opens late. The handler stops the timer when it
    // has done its work, so an inactive timer means the picker was met.
    for (int i = 0; i < 100 && picker.isActive(); ++i) QTest::qWait(20);
    picker.stop();
    ASSERT_TRUE(escolhido);
    QTest::qWait(50);
    // The payable is the page's origin line, with its title and its balance.
    ASSERT_GE(origem->model()->rowCount(), 1);
    QStringList linha;
    for (int c = 0; c < origem->model()->columnCount(); ++c) linha << origem->model()->index(0, c).data().toString();
    // The line opens with account 13, the one typed on the payable in step 8.
    EXPECT_EQ(linha.value(0), QStringLiteral("13")) << linha.join(";").toStdString();
    EXPECT_TRUE(linha.contains(QStringLiteral("450,00"))) << linha.join(";").toStdString();
    // To the destinations (Ctrl+Down), a line of their own (Insert), the bank
    // account and the balancing value, as the grid's editor commits them.
    QTest::keyClick(origem, Qt::Key_Down, Qt::ControlModifier);
    destino->setFocus();
    QTest::keyClick(destino, Qt::Key_Insert);
    ASSERT_EQ(destino->model()->rowCount(), 1);
    // Writes into the last row under the heading given, through the model's EditRole, the same
    // path an editor's value takes when it is committed.
    const auto celula = [destino](const QString& coluna, const QString& texto) {
      QAbstractItemModel& m = *destino->model();
      int col = -1;
      for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString() == coluna) col = c;
      ASSERT_GE(col, 0) << coluna.toStdString();
      ASSERT_TRUE(m.setData(m.index(m.rowCount() - 1, col), texto, Qt::EditRole)) << coluna.toStdString();
    };
    // The new line takes the account as typed, without a click.
    QTest::keyClicks(destino, QStringLiteral("4"));
    // Typing on the grid is expected to open an editor in the cell. Its line is looked for among
    // the visible ones and confirmed with Enter; if none opened, nothing is pressed and the check
    // below reports the empty account.
    QWidget* editor = nullptr;
    for (QLineEdit* e : destino->findChildren<QLineEdit*>())
      if (e->isVisible()) editor = e;
    if (editor) QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    {
      QAbstractItemModel& m = *destino->model();
      int col = -1;
      for (int c = 0; c < m.columnCount(); ++c)
        if (m.headerData(c, Qt::Horizontal).toString() == QStringLiteral("Conta")) col = c;
      ASSERT_GE(col, 0);
      ASSERT_GE(m.rowCount(), 1);
      EXPECT_EQ(m.index(m.rowCount() - 1, col).data().toString().trimmed(), QStringLiteral("4"))
          << DialogosGravados::textos.join("|").toStdString();
      // The failure was recorded just above. The account is then set through the model, so that
      // the payment can go on and the later steps have something to read.
      if (m.index(m.rowCount() - 1, col).data().toString().trimmed() != QStringLiteral("4"))
        celula(QStringLiteral("Conta"), QStringLiteral("4"));
    }
    Fotografar(*mesa, QStringLiteral("mes_9_pagamento.png"));
    // The last act of the step: 450,00 on the destination balances the 450,00 of the origin. No
    // save key follows, and the payment is read from the database right after the window is gone.
    celula(QStringLiteral("Valor Operação"), QStringLiteral("450,00"));
    QApplication::processEvents();
  }
  // Saved once, without a refusal beside the success.
  EXPECT_TRUE(DialogosGravados::textos.filter(QStringLiteral("Informe a Conta")).isEmpty())
      << DialogosGravados::textos.join("|").toStdString();
  // The instalment is paid from the bank by one transaction.
  EXPECT_EQ(Linhas("select SALDOPAG, SITUACAOPAG from KUXCONTAPAGAR where CODIGOESCRIT = 1 and CODIGOPAGARCAB = ?",
                   {cabecalho}),
            QStringList{"0.00|3"})
      << DialogosGravados::textos.join("|").toStdString();
  // The second column, the number of the transaction, is what ties the payment to its cash entries
  // here and to its line in the ledger in step 10.
  const QStringList baixa =
      Linhas("select VALORBAIXA, CODIGOACERTO from KUXCONTAPAGARBAIXA where CODIGOESCRIT = 1 and CODIGOPAGARCAB = ?",
             {cabecalho});
  ASSERT_EQ(baixa.size(), 1);
  EXPECT_TRUE(baixa.front().startsWith("450.00|")) << baixa.front().toStdString();
  // The payment makes two entries of the same positive value, one on the bank account 4 and one on
  // account 13. Their direction is not in VALORCAIXA but in TIPOMOVCAIXA, which step 11 reads.
  EXPECT_EQ(Linhas("select k.CODIGOCONTA, k.VALORCAIXA from KUXCAIXA k join KUXACERTOCX a on a.CODIGOESCRIT ="
                   " k.CODIGOESCRIT and a.CODIGOCAIXA = k.CODIGOCAIXA where k.CODIGOESCRIT = 1 and a.CODIGOACERTO = ?"
                   " order by k.CODIGOCONTA",
                   {baixa.front().section('|', 1, 1)}),
            (QStringList{"4|450.00", "13|450.00"}));
  // The bank's side carries the payable's history, as its title's side does.
  {
    const QStringList historicos = Linhas(
        "select k.HISTORICOCAIXA from KUXCAIXA k join KUXACERTOCX a on a.CODIGOESCRIT = k.CODIGOESCRIT and"
        " a.CODIGOCAIXA = k.CODIGOCAIXA where k.CODIGOESCRIT = 1 and a.CODIGOACERTO = ? order by k.CODIGOCONTA",
        {baixa.front().section('|', 1, 1)});
    ASSERT_EQ(historicos.size(), 2);
    // Checked first because two nulls come back as the same word and would pass the comparison
    // below as equal.
    EXPECT_NE(historicos.at(0), QStringLiteral("null"));
    EXPECT_EQ(historicos.at(0), historicos.at(1));
  }

  // 10. The bank account's ledger of the month shows the payment.
  {
    TnDMPowerParam* dp = nullptr;
    std::unique_ptr<QDialog> form = Processo(QStringLiteral("TnKuxDPConsultaConta"), dp, 51, QSize(1366, 768));
    ASSERT_NE(dp, nullptr);
    Parametro(*form, *dp, "pDataInicial", FInicio.toString(QStringLiteral("dd/MM/yyyy")));
    Parametro(*form, *dp, "pDataFinal", FInicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    Parametro(*form, *dp, "pCodigoEscrit", QStringLiteral("1"));
    Parametro(*form, *dp, "pContaContabil", QStringLiteral("4"));
    Executar(*form);
    EXPECT_FALSE(dp->TemMsgErro()) << dp->TextoMensagens().toStdString();
    QStringList linhas;
    // The rows of the form's grids are turned into lines with semicolons between the cells, so one
    // pattern can test several columns at once.
    for (QTableView* g : form->findChildren<QTableView*>())
      for (int r = 0; r < g->model()->rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < g->model()->columnCount(); ++c) l << g->model()->index(r, c).data().toString();
        linhas << l.join(';');
      }
    // The payment leaves the bank; the two receipts of the return came in.
    const QString dia = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // The line sought starts with today's date and the transaction's number, goes on with a
    // history that begins with "Pagamento" and ends in 450,00C, a credit, since money left the
    // bank. The history is matched as text without a semicolon so the match cannot run into the
    // next column.
    EXPECT_EQ(linhas
                  .filter(QRegularExpression(
                      QStringLiteral("^%1;%2;Pagamento [^;]+;450,00C;").arg(dia, baixa.front().section('|', 1, 1))))
                  .size(),
              1)
        << linhas.join("\n").toStdString();
    for (const QString& p : pagos)
      EXPECT_EQ(linhas.filter(QStringLiteral("Recebimento do documento %1/1").arg(p.section('|', 0, 0))).size(), 1)
          << p.toStdString() << "\n"
          << linhas.join("\n").toStdString();
    Fotografar(*form, QStringLiteral("mes_10_razao.png"));
  }

  // 11. The day's balances of the bank and of the paid account, from the
  // module's own menu: each one's debits and credits are the day's entries.
  const QDate hojeData = QDate::currentDate();
  {
    TnDMPowerParam* dp = nullptr;
    std::unique_ptr<QDialog> form =
        Processo(QStringLiteral("TnKuxDPGerarSaldoContaIndividual"), dp, 51, QSize(1366, 768));
    ASSERT_NE(dp, nullptr);
    Parametro(*form, *dp, "pQuebra", QStringLiteral("2"));
    Parametro(*form, *dp, "pCODIGOESCRIT", QStringLiteral("1"));
    Parametro(*form, *dp, "pDataInicial", hojeBr);
    Parametro(*form, *dp, "pDataFinal", hojeBr);
    Parametro(*form, *dp, "pGerarSaldoAnterior", QStringLiteral("1"));
    // Several accounts go into one parameter, separated by semicolons.
    Parametro(*form, *dp, "pCodigoConta", QStringLiteral("4;13"));
    Executar(*form);
    EXPECT_FALSE(dp->TemMsgErro()) << dp->TextoMensagens().toStdString();
    Fotografar(*form, QStringLiteral("mes_11_saldos.png"));
    // The rows as the grid shows them, by their headings.
    QMap<QString, QMap<QString, QString>> contas;
    // Cells are stored under their column headings, and rows under their account, so the checks do
    // not depend on the order of the columns. Grids without a "Conta" column are left out, and a
    // second row for the same account would replace the first.
    for (QTableView* g : form->findChildren<QTableView*>()) {
      QAbstractItemModel& m = *g->model();
      for (int r = 0; r < m.rowCount(); ++r) {
        QMap<QString, QString> l;
        for (int c = 0; c < m.columnCount(); ++c)
          l.insert(m.headerData(c, Qt::Horizontal).toString(), m.index(r, c).data().toString().trimmed());
        if (l.contains(QStringLiteral("Conta"))) contas.insert(l.value(QStringLiteral("Conta")), l);
      }
    }
    // Turns the grid's notation into a decimal: "1.450,00" loses its point and becomes "1450,00",
    // then "1450.00". The order of the two changes matters; with the comma changed first, the new
    // point would be removed too.
    const auto valor = [](const QString& texto) {
      return Decimal::fromString(QString(texto).remove(u'.').replace(u',', u'.'));
    };
    for (const char* conta : {"4", "13"}) {
      SCOPED_TRACE(conta);
      ASSERT_TRUE(contas.contains(QString::fromLatin1(conta))) << QStringList(contas.keys()).join("|").toStdString();
      const QMap<QString, QString>& l = contas[QString::fromLatin1(conta)];
      // Adds up the day's entries of the account in one direction, 1 for debits and -1 for
      // credits. The coalesce gives 0 when there is none, where the bare sum would be null.
      const auto soma = [&](int tipo) {
        return Decimal::fromString(Linhas("select coalesce(sum(VALORCAIXA), 0) from KUXCAIXA where CODIGOESCRIT = 1"
                                          " and CODIGOCONTA = ? and DATACAIXA = ? and TIPOMOVCAIXA = ?",
                                          {QString::fromLatin1(conta).toInt(), hojeData, tipo})
                                       .value(0));
      };
      const Decimal debitos = valor(l.value(QStringLiteral("Débitos")));
      const Decimal creditos = valor(l.value(QStringLiteral("Créditos")));
      EXPECT_EQ(debitos, soma(1));
      EXPECT_EQ(creditos, soma(-1));
      // The payment is on each side it moved.
      EXPECT_GE(std::strcmp(conta, "4") == 0 ? creditos : debitos, Decimal(450));
      const Decimal movimento =
          valor(l.value(QStringLiteral("Saldo"))) - valor(l.value(QStringLiteral("Saldo Anterior")));
      // Whether a debit raises or lowers the balance depends on the kind of account, so either
      // sign is accepted. With debits of 0 and credits of 450, a change of 450 or of -450 passes
      // and another amount does not.
      EXPECT_TRUE(movimento == debitos - creditos || movimento == creditos - debitos)
          << l.value(QStringLiteral("Saldo Anterior")).toStdString() << " -> "
          << l.value(QStringLiteral("Saldo")).toStdString();
    }
  }

  // 12. The bank's statement (OFX) with the payment's debit, linked to the
  // payment on the reconciliation page of the desk and saved.
  const QString caixaPagamento =
      Linhas(
          "select k.CODIGOCAIXA from KUXCAIXA k join KUXACERTOCX a on a.CODIGOESCRIT = k.CODIGOESCRIT and"
          " a.CODIGOCAIXA = k.CODIGOCAIXA where k.CODIGOESCRIT = 1 and k.CODIGOCONTA = 4 and a.CODIGOACERTO = ?",
          {baixa.front().section('|', 1, 1)})
          .value(0);
  ASSERT_FALSE(caixaPagamento.isEmpty());
  // The person and the bank account number behind account 4, which the reconciliation page asks
  // for instead of the account's own code.
  const QStringList banco = Linhas("select CODIGOPESSOACONTA, CODIGOCONTABANC from KUXCONTA where CODIGOCONTA = 4");
  ASSERT_EQ(banco.size(), 1);
  // Posted by the bank a day apart: no rule or date links it by itself.
  const QDate diaExtrato = hojeData.day() > 1 ? hojeData.addDays(-1) : hojeData.addDays(1);
  const QString ofx = QDir(FPasta).filePath(QStringLiteral("extrato.ofx"));
  {
    QFile f(ofx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An OFX file in its older SGML form, where a value needs no closing tag. It holds one
    // movement, negative because it is a debit, and no bank account: that comes from the
    // parameters of the page. The memo is the text by which the row is found in the grid further
    // down.
    f.write(
        "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nSECURITY:NONE\nENCODING:USASCII\nCHARSET:1252\n\n<OFX>\n"
        "<BANKMSGSRSV1>\n<STMTTRNRS>\n<STMTRS>\n<CURDEF>BRL\n<BANKTRANLIST>\n<STMTTRN>\n<TRNTYPE>OTHER\n<DTPOSTED>" +
        diaExtrato.toString(QStringLiteral("yyyyMMdd")).toLatin1() +
        "\n<TRNAMT>-450.00\n<FITID>MES1\n<CHKNUM>\n<MEMO>PAGTO IMOBILIARIA CENTRO\n</STMTTRN>\n"
        "</BANKTRANLIST>\n</STMTRS>\n</STMTTRNRS>\n</BANKMSGSRSV1>\n</OFX>\n");
  }
  {
    std::unique_ptr<QDialog> mesa = Entrada(QStringLiteral("TnKuxDPAreaTrabalho"), 51);
    auto* botao = mesa->findChild<QAbstractButton*>(QStringLiteral("btnExConcBanc"));
    ASSERT_NE(botao, nullptr);
    botao->click();
    TnFrmPowerParam* pagina = nullptr;
    for (int i = 0; i < 500 && !pagina; ++i) {
      // The desk can hold more than one process page, so the right one is known by having a
      // GridCaixa among its children. The wait is again about ten seconds at most.
      for (TnFrmPowerParam* f : mesa->findChildren<TnFrmPowerParam*>())
        if (f->findChild<QTableView*>(QStringLiteral("GridCaixa"))) pagina = f;
      if (!pagina) QTest::qWait(20);
    }
    ASSERT_NE(pagina, nullptr) << DialogosGravados::textos.join("|").toStdString();
    TnDMPowerParam& dp = pagina->process();
    Parametro(*pagina, dp, "pDataInicial", FInicio.addMonths(-1).toString(QStringLiteral("dd/MM/yyyy")));
    Parametro(*pagina, dp, "pDataFinal", FInicio.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    Parametro(*pagina, dp, "pCodigoEscrit", QStringLiteral("1"));
    Parametro(*pagina, dp, "pCodigoPessoaFin", banco.front().section('|', 0, 0));
    Parametro(*pagina, dp, "pContaBco", banco.front().section('|', 1, 1));
    Parametro(*pagina, dp, "pTipoArquivo", QStringLiteral("OFX"));
    Parametro(*pagina, dp, "pCaminhoArq", ofx);
    Executar(*pagina);
    EXPECT_FALSE(dp.TemMsgErro()) << dp.TextoMensagens().toStdString();
    auto* caixa = pagina->findChild<QTableView*>(QStringLiteral("GridCaixa"));
    auto* extrato = pagina->findChild<QTableView*>(QStringLiteral("GridExtrato"));
    auto* ligacoes = pagina->findChild<QTableView*>(QStringLiteral("GridCaixaExtrato"));
    ASSERT_TRUE(caixa && extrato && ligacoes);
    // The run may have linked entries by itself, so what follows is measured against this count
    // and not against zero.
    const int ligacoesAntes = ligacoes->model()->rowCount();
    // The row whose cells hold `texto`, Enter on it: chosen, in green.
    const auto escolher = [](QTableView& g, const QString& texto) {
      // Chooses a row only when exactly one matches; with none or several it gives false and
      // presses nothing, as it could not tell which was meant. Each row counts once even if two of
      // its cells hold the text.
      QAbstractItemModel& m = *g.model();
      QList<int> achadas;
      for (int r = 0; r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
          if (m.index(r, c).data().toString().trimmed() == texto) {
            achadas << r;
            break;
          }
      if (achadas.size() != 1) return false;
      g.setFocus();
      g.setCurrentIndex(m.index(achadas.front(), 1));
      QTest::keyClick(&g, Qt::Key_Return);
      return true;
    };
    EXPECT_TRUE(escolher(*caixa, QStringLiteral("450,00")));
    EXPECT_TRUE(escolher(*extrato, QStringLiteral("PAGTO IMOBILIARIA CENTRO")));
    QToolButton* adicionar = nullptr;
    for (QToolButton* b : pagina->findChildren<QToolButton*>())
      if (b->text() == QStringLiteral("Adicionar Caixa/Extrato")) adicionar = b;
    // The button has to be enabled by now, with one row chosen on each side.
    ASSERT_TRUE(adicionar && adicionar->isEnabled());
    adicionar->click();
    QApplication::processEvents();
    EXPECT_EQ(ligacoes->model()->rowCount(), ligacoesAntes + 1);
    Fotografar(*mesa, QStringLiteral("mes_12_conciliacao.png"));
    // Saved after the question, answered yes; the page says what it saved.
    auto* gravar = pagina->findChild<QPushButton*>(QStringLiteral("btnGravar"));
    ASSERT_NE(gravar, nullptr);
    DialogosGravados::textos.clear();
    // The answer yes is in place just for this click; the recording dialogs return right after it.
    Dialogs::install(std::make_unique<GravarSim>());
    gravar->click();
    Dialogs::install(std::make_unique<DialogosGravados>());
    QApplication::processEvents();
    // The number in the question is the number of links on the page, the earlier ones included:
    // with 2 made by the run, it must say 3, and so must the message after the save.
    EXPECT_TRUE(DialogosGravados::textos.contains(
        QStringLiteral("Gravar as %1 ligações de Caixa/Extrato?").arg(ligacoesAntes + 1)))
        << DialogosGravados::textos.join("|").toStdString();
    EXPECT_TRUE(dp.TextoMensagens().contains(
        QStringLiteral("%1 ligação(ões) de Caixa/Extrato gravada(s).").arg(ligacoesAntes + 1)))
        << dp.TextoMensagens().toStdString();
    // Saved links leave the page, the ones made by the run as well as the one added by hand.
    EXPECT_EQ(ligacoes->model()->rowCount(), 0);
  }
  // The payment reconciled whole, and the statement's line kept as read.
  EXPECT_EQ(Linhas("select SEQCONCILIACAO, VALORCONCILIADO from KUXCAIXACONCILIADO where CODIGOESCRIT = 1 and"
                   " CODIGOCAIXA = ?",
                   {caixaPagamento}),
            QStringList{"1|450.00"});
  EXPECT_EQ(Linhas("select LCTOCONCICAIXA from KUXCAIXA where CODIGOESCRIT = 1 and CODIGOCAIXA = ?", {caixaPagamento}),
            QStringList{"1"});
  // One statement line is left in the table without a transaction of its own: the link to the
  // payment is kept in KUXCAIXACONCILIADO, checked above.
  EXPECT_EQ(Linhas("select count(*) from KUXEXTRATO where CODIGOESCRIT = 1 and CODIGOACERTO is null"),
            QStringList{"1"});
}

}  // namespace
