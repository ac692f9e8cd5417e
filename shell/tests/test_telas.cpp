// Every menu entry of the finance (7) and general financial (51) programs,
// opened offscreen as the program opens it, over the demo office and the
// libraries the program loads: each "..." button opens its lookup, and no
// message shown on the way names a class. The entries come from the menu tree,
// so registers added later are opened too. The main screens are kept as
// pictures in the build folder, to be looked at.
#include "telas_fixture.h"

#include <platform/gui/TnGradeDados.h>
#include <platform/modules.h>

#include <QKeySequence>
#include <QMenuBar>
#include <QMap>
#include <QTest>

namespace {

TEST_F(Telas, EveryEntryOfTheFinanceProgramOpensWithoutNamingAClass) { AbrirTodas(7); }

TEST_F(Telas, EveryEntryOfTheGeneralFinancialProgramOpensWithoutNamingAClass) { AbrirTodas(51); }

// No shortcut of a program's menu names two entries (Qt would open neither);
// the finance program's receipts register is under Movimentos, Financeiro.
void AtalhosUnicos(int modulo) {
  MenuModel menu;
  menu.build({modulo});
  QMap<QString, QStringList> atalhos;
  for (Action* a : menu.actions().all())
    if (!a->ShortCut.isEmpty()) atalhos[QKeySequence(a->ShortCut).toString()] << a->Name;
  for (auto i = atalhos.cbegin(); i != atalhos.cend(); ++i)
    EXPECT_EQ(i.value().size(), 1) << i.key().toStdString() << ": " << i.value().join(", ").toStdString();
  if (modulo != 7) return;
  QStringList caminho;
  const std::function<bool(const MenuModel::Node&)> achar = [&](const MenuModel::Node& n) {
    for (const Action* a : n.items)
      if (a->Name == QLatin1String("actTZuliDMContaRecebida")) return true;
    for (const MenuModel::Node& f : n.children)
      if (achar(f)) {
        caminho.prepend(f.caption);
        return true;
      }
    return false;
  };
  ASSERT_TRUE(achar(menu.root()));
  EXPECT_EQ(caminho, (QStringList{QStringLiteral("Movimentos"), QStringLiteral("Financeiro")}));
  EXPECT_EQ(QKeySequence(menu.find(QStringLiteral("actTZuliDMContaRecebida"))->ShortCut),
            QKeySequence(QStringLiteral("Ctrl+Shift+R")));
}

TEST_F(Telas, TheFinanceMenuHasTheReceiptsRegisterAndEachShortcutOnce) {
  Abrir(7);
  AtalhosUnicos(7);
}

TEST_F(Telas, TheGeneralFinancialMenuHasEachShortcutOnce) {
  Abrir(51);
  AtalhosUnicos(51);
}

// What a clerk meets first, as the program opens it (kept as pictures): the
// main window's menus, a register with the demo's rows, the chart of accounts
// on its first page, and the selection naming the office typed into it.
TEST_F(Telas, MainScreensShowWhatAClerkMeetsFirst) {
  Abrir(7);
  FFechador.stop();
  TZuliSMenu menu;
  menu.setWindowTitle(QStringLiteral("Financeiro - Tarvelo"));
  menu.FormCreate();
  menu.resize(1100, 700);
  QStringList menus;
  for (QAction* a : menu.menuBar()->actions()) menus << a->text().remove(QLatin1Char('&'));
  for (const char* m : {"Cadastros", "Movimentos", "Arquivos", "Relatórios"})
    EXPECT_TRUE(menus.contains(QString::fromUtf8(m))) << m << " in " << menus.join(u',').toStdString();
  Fotografar(menu, QStringLiteral("principal.png"));

  for (const char* classe : {"TZuliDMServicoEscrit", "TnKuxDMKuxConta"}) {
    ASSERT_NE(FindClassInfo(classe), nullptr) << classe;
    Settings::current().remove(QStringLiteral("Formularios/%1/Divisor").arg(classe));  // as on a first opening
    std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(CriarDMNovo(classe), &menu));
    form->resize(1000, 700);
    auto* cadastro = qobject_cast<TnFrmCadastro*>(form.get());
    ASSERT_NE(cadastro, nullptr) << classe;
    EXPECT_GT(cadastro->grdDados()->model()->rowCount(), 0) << classe;  // the demo's rows
    if (QTabWidget* paginas = cadastro->pgcDetalhes(); paginas && paginas->count() > 1) {
      paginas->setCurrentIndex(1);
      auto* pagina = qobject_cast<TnFrmCadastro*>(paginas->currentWidget());
      ASSERT_NE(pagina, nullptr) << classe;
      EXPECT_TRUE(pagina->grdDados()->isVisibleTo(form.get())) << classe;
    }
    Fotografar(*form, QString::fromLatin1(classe) + QStringLiteral(".png"));
  }

  TnDMSelecao& selecao = TnSelecao::GetInstance(7);
  QStringList nomes;
  const int mostrar = std::min(selecao.QuantidadeDeParametrosMostrar(), selecao.nSelecao.count());
  for (int i = 0; i < mostrar; ++i) nomes << selecao.nSelecao.at(i).name;
  TnFrmSelecao form(selecao, nomes, &menu);
  form.editor("CodigoEscrit")->setText("1");
  emit form.editor("CodigoEscrit")->editingFinished();
  ASSERT_NE(form.lblDescricao("CodigoEscrit"), nullptr);
  EXPECT_TRUE(form.lblDescricao("CodigoEscrit")->text().contains(QStringLiteral("ESCRITORIO MODELO")))
      << form.lblDescricao("CodigoEscrit")->text().toStdString();
  Fotografar(form, QStringLiteral("selecao.png"));
}

// The billing run as the desktop runs it from its menu entry over the demo
// office: its parameters, its progress, the report list, the invoice report
// and the messages at the end, each kept as a picture.
TEST_F(Telas, BillingRunFromItsMenuEntryIsPictured) {
  Abrir(7);
  FFechador.stop();
  const QDate hoje = QDate::currentDate();
  const QDate inicio(hoje.year(), hoje.month(), 1);
  TnDMSelecao& selecao = TnSelecao::GetInstance(7);
  selecao.nSelecao.setValue("CodigoEscrit", 1);
  selecao.nSelecao.setValue("DataMovFin_MAIORIGUAL", inicio);
  selecao.nSelecao.setValue("DataMovFin_MENORIGUAL", inicio.addMonths(1).addDays(-1));
  selecao.DepoisConfirmacao(nullptr);
  nDMDBXDataModel().set("gCodigoEscrit", "1");
  const QString pasta = QDir(PastaTelas()).filePath(QStringLiteral("faturamento"));
  QDir(pasta).removeRecursively();
  QDir().mkpath(pasta);
  auto pdf = std::make_unique<PdfReports>();
  pdf->SetPastaRelatorios(pasta);
  ReportService::install(std::move(pdf));
  TnVisualizadorPdf::Instalar();
  TnVisualizadorPdf::SetAbridor([](const QString&) { return false; });
  Dialogs::install(std::make_unique<QtDialogs>());

  // Each window the run opens is pictured, then answered: the list with its
  // first entry, the others closed.
  QStringList janelas;
  QTimer modal;
  QObject::connect(&modal, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w || janelas.contains(w->objectName() + w->windowTitle())) return;
    janelas << w->objectName() + w->windowTitle();
    QApplication::processEvents();
    w->grab().save(QDir(pasta).filePath(QStringLiteral("%1-%2.png").arg(janelas.size()).arg(w->windowTitle())));
    if (auto* lista = w->findChild<QListWidget*>()) {
      lista->setCurrentRow(0);
      qobject_cast<QDialog*>(w)->accept();
    } else {
      w->close();
    }
  });
  modal.start(20);

  MenuModel menu;
  menu.build({7});
  Action* acao = menu.find(QStringLiteral("actTZuliDPGerarNotaFiscal"));
  ASSERT_NE(acao, nullptr);
  DMPtr<> dm = CriarDMNovo(acao->className(), acao);
  auto* dp = dynamic_cast<TnDMPowerParam*>(dm.get());
  ASSERT_NE(dp, nullptr);
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(std::move(dm), nullptr));
  form->resize(640, 900);
  const QString dia = hoje.toString(QStringLiteral("dd/MM/yyyy"));
  const auto digitar = [dp](const char* alias, const QString& texto) {
    dp->Param(alias).DoEnter();
    dp->Param(alias).SetTextoControle(texto);
    dp->Param(alias).DoExit();
  };
  digitar("pDataInicial", inicio.toString(QStringLiteral("dd/MM/yyyy")));
  digitar("pDataBase", dia);
  digitar("pSerie", QStringLiteral("A"));
  digitar("pFormaPgto", QStringLiteral("2"));
  digitar("pDesconsidDataVcto", QStringLiteral("0"));
  for (auto* c : form->findChildren<TnParamControle*>()) c->Espelhar();
  Fotografar(*form, QStringLiteral("faturamento/0-parametros.png"));

  bool progresso = false;
  dp->GetProgresso().addListener([&](const TnFraProgresso& p, TnFraProgresso::Evento ev) {
    if (progresso || ev != TnFraProgresso::Evento::Avancou || p.linhaTotal().isEmpty() ||
        !p.linhaTotal().contains("5/"))
      return;
    progresso = true;
    form->grab().save(QDir(pasta).filePath(QStringLiteral("0-progresso.png")));
  });
  form->findChild<QPushButton*>(QStringLiteral("btnExecutar"))->click();
  QApplication::processEvents();
  modal.stop();

  TnFrmMsgTree* mensagens = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<TnFrmMsgTree*>(w); m && m->isVisible()) mensagens = m;
  ASSERT_NE(mensagens, nullptr);
  mensagens->resize(700, 300);
  QApplication::processEvents();
  mensagens->grab().save(QDir(pasta).filePath(QStringLiteral("9-mensagens.png")));
  QStringList linhas;
  for (QTreeWidgetItemIterator it(mensagens->arvore()); *it; ++it) linhas << (*it)->text(0);
  EXPECT_TRUE(linhas.join("|").contains(QRegularExpression("Foram geradas [1-9]\\d* nota\\(s\\)")))
      << linhas.join("|").toStdString();
  EXPECT_TRUE(progresso);
  EXPECT_TRUE(janelas.join("|").contains(QStringLiteral("Relatórios"))) << janelas.join("|").toStdString();
  EXPECT_EQ(QDir(pasta).entryList({"*.pdf"}).size(), 1) << janelas.join("|").toStdString();
  // The report shown, its form does not open after the viewer closes.
  EXPECT_FALSE(janelas.join("|").contains(QStringLiteral("FrmPowerParam"))) << janelas.join("|").toStdString();
  mensagens->close();
  nDMDBXDataModel().set("gCodigoEscrit", "");
  TnSelecao::reset();
}

// The office: refused at its field when unknown (the one chosen before
// stays), named beside its code, and remembered for the user's next start.
TEST_F(Telas, OfficeSelectionRefusesAnUnknownOfficeAndIsRememberedForTheNextStart) {
  Abrir(7);
  FFechador.stop();
  TnDMSelecao::setDialogo(&TnFrmSelecao::Mostrar);
  TnDMSelecao& selecao = TnSelecao::GetInstance(7);
  const QStringList nomes{"CodigoEscrit", "DataMovFin_MAIORIGUAL", "DataMovFin_MENORIGUAL"};
  QString recusa, nome, nomeDepois;
  bool ficouAberto = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TnFrmSelecao*>(QApplication::activeModalWidget());
    if (!form) return;
    QLineEdit* escritorio = form->editor("CodigoEscrit");
    escritorio->setText("99");
    emit escritorio->editingFinished();
    recusa = form->lblMensagem()->text();
    nome = form->lblDescricao("CodigoEscrit")->text();
    form->Confirmar();
    ficouAberto = form->isVisible();
    escritorio->setText("1");
    emit escritorio->editingFinished();
    nomeDepois = form->lblDescricao("CodigoEscrit")->text();
    form->editor("DataMovFin_MAIORIGUAL")->setText("01/03/2024");
    form->editor("DataMovFin_MENORIGUAL")->setText("31/03/2024");
    form->Confirmar();
  });
  ASSERT_TRUE(selecao.ShowSelecionar(nomes));
  EXPECT_EQ(recusa, "Registro não encontrado (Escritório).");
  EXPECT_EQ(nome, "");
  EXPECT_TRUE(ficouAberto);
  EXPECT_EQ(nomeDepois, "ESCRITORIO MODELO");
  EXPECT_EQ(selecao.PegarValor("CodigoEscrit").toInt(), 1);

  // The next start of this user opens on the same office and period.
  TnSelecao::reset();
  EXPECT_TRUE(TnSelecao::GetInstance(7).PegarValor("CodigoEscrit").isNull());
  TnFrmSelecao::RestaurarSelecao();
  EXPECT_EQ(TnSelecao::GetInstance(7).PegarValor("CodigoEscrit").toInt(), 1);
  EXPECT_EQ(TnSelecao::GetInstance(7).PegarValor("DataMovFin_MENORIGUAL").toDate(), QDate(2024, 3, 31));
  EXPECT_EQ(gCodigoEscrit(), 1);
  // The suite's selection is one: the general financial module opens on them too.
  const auto doGeral = LerSelecaoUsuario(Modulo::nKux);
  EXPECT_TRUE(doGeral.contains(qMakePair(QStringLiteral("CodigoEscrit"), QStringLiteral("1"))));
  EXPECT_TRUE(doGeral.contains(qMakePair(QStringLiteral("DataMovFin_MENORIGUAL"), QStringLiteral("31/03/2024"))))
      << doGeral.size();
  TnDMSelecao::setDialogo(nullptr);
  TnSelecao::reset();
}

}  // namespace

namespace {

// The rights grid: each heading names its register (and the right, when the
// register has several), a register's columns stand together, and no heading
// is cut.
TEST_F(Telas, RightsGridHeadingsNameTheirRegisterWholeAndGrouped) {
  Abrir(7);
  FFechador.stop();
  Session::criarUsuario("maria", "segredo", false);
  TnDMDireitoUsuario dm;
  TnFrmDireitos form(dm);
  form.resize(1100, 500);
  Fotografar(form, QStringLiteral("direitos.png"));
  QTableWidget* grade = form.grdDireitos();
  ASSERT_GT(grade->columnCount(), 10);
  QStringList registros;
  for (int c = 0; c < grade->columnCount(); ++c) {
    const QString texto = form.TextoCabecalho(c);
    const QString registro = texto.section(QLatin1Char('\n'), 0, 0);
    // Grouped: once a register's columns end, it does not come back.
    if (registros.isEmpty() || registros.last() != registro) {
      EXPECT_FALSE(registros.contains(registro)) << registro.toStdString();
      registros << registro;
    }
    for (const QString& linha : texto.split(QLatin1Char('\n')))
      EXPECT_GE(grade->horizontalHeader()->sectionSize(c),
                grade->horizontalHeader()->fontMetrics().horizontalAdvance(linha))
          << linha.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("…")));
  }
  const int leitura = form.Direitos().indexOf(QStringLiteral("dirRecebimentoLeitura"));
  ASSERT_GE(leitura, 0);
  EXPECT_EQ(form.TextoCabecalho(leitura), "Recebimento\nLeitura");
  EXPECT_EQ(form.TextoCabecalho(leitura + 1), "Recebimento\nInclusão");
  EXPECT_EQ(grade->verticalHeaderItem(0)->text(), "admin");
  EXPECT_GE(grade->verticalHeader()->width(), grade->verticalHeader()->fontMetrics().horizontalAdvance("maria"));
}

}  // namespace

namespace {

// A register's report opens in the program's own preview, named as a person
// would name it, with the office and the period in its header; when no viewer
// of the system opens it, the message says where the file is.
TEST_F(Telas, ReportOpensInTheOwnPreviewNamedByRegisterOfficeAndPeriod) {
  Abrir(7);
  FFechador.stop();
  TnDMSelecao& selecao = TnSelecao::GetInstance(7);
  selecao.nSelecao.setValue("CodigoEscrit", 1);
  selecao.nSelecao.setValue("DataMovFin_MAIORIGUAL", QDate(2024, 1, 1));
  selecao.nSelecao.setValue("DataMovFin_MENORIGUAL", QDate(2024, 1, 31));
  selecao.DepoisConfirmacao(nullptr);
  const QString pasta = QDir(PastaTelas()).filePath(QStringLiteral("relatorios"));
  QDir(pasta).removeRecursively();
  auto pdf = std::make_unique<PdfReports>();
  pdf->SetPastaRelatorios(pasta);
  ReportService::install(std::move(pdf));
  TnVisualizadorPdf::Instalar();
  TnVisualizadorPdf::SetAbridor([](const QString&) { return false; });

  QString titulo, caminho;
  QTimer::singleShot(0, [&] {
    auto* visualizador = qobject_cast<TnVisualizadorPdf*>(QApplication::activeModalWidget());
    if (!visualizador) return;
    titulo = visualizador->windowTitle();
    caminho = visualizador->caminho();
    QApplication::processEvents();
    test::Fotografar(*visualizador, QStringLiteral("visualizador"));
    visualizador->actAbrirNoSistema()->trigger();
    visualizador->close();
  });
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(CriarDMNovo("TZuliDMServicoEscrit"), nullptr));
  auto* cadastro = qobject_cast<TnFrmCadastro*>(form.get());
  ASSERT_NE(cadastro, nullptr);
  form->show();
  cadastro->acao("nActFImprimir")->trigger();
  TnVisualizadorPdf::SetAbridor(nullptr);
  ReportService::install(nullptr);

  EXPECT_EQ(titulo, "Serviços - Escritório 1 - 01/2024");
  EXPECT_EQ(QFileInfo(caminho).fileName(), "Serviços - Escritório 1 - 2024-01.pdf");
  EXPECT_TRUE(DialogosGravados::textos.contains(
      QStringLiteral("Não foi possível abrir o visualizador de PDF. O relatório está em %1.")
          .arg(QDir::toNativeSeparators(caminho))))
      << DialogosGravados::textos.join(" | ").toStdString();
  QProcess texto;
  texto.start("pdftotext", {"-layout", caminho, "-"});
  ASSERT_TRUE(texto.waitForFinished(30000));
  const QString lido = QString::fromUtf8(texto.readAllStandardOutput());
  EXPECT_TRUE(lido.contains("Escritório: 1 - ESCRITORIO MODELO")) << lido.toStdString();
  EXPECT_TRUE(lido.contains("Período: 01/01/2024 a 31/01/2024")) << lido.toStdString();
  QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", caminho, QDir(PastaTelas()).filePath("relatorio")});
  TnSelecao::reset();
}

}  // namespace

namespace {

// The movement period form and the selection dialog's period take dates and
// refuse a period alike: the typed digits become a date, the refusal is shown
// in the dialog, which stays open with the focus on the start date. The
// selection does not close without an office.
TEST_F(Telas, BothPeriodDialogsTakeAndRefuseAPeriodAlike) {
  Abrir(7);
  FFechador.stop();
  MenuModel menu;
  menu.build({7});
  const Action* entrada = menu.find("actTZuliDPPeriodoMovimento");
  ASSERT_NE(entrada, nullptr);
  EXPECT_EQ(entrada->Caption, "Selecionar Período Movimentos");

  std::unique_ptr<QDialog> periodo(TnDesktopUi::CriarFormDono(CriarDMNovo("TZuliDPPeriodoMovimento"), nullptr));
  auto* movimento = qobject_cast<TnFrmPowerParam*>(periodo.get());
  ASSERT_NE(movimento, nullptr);
  EXPECT_EQ(movimento->windowTitle(), "Selecionar Período de Movimentos");
  movimento->show();
  QApplication::setActiveWindow(movimento);
  TnParamControle* inicial = movimento->EdFindFieldControl("pDATAMOVFIN_MAIORIGUAL");
  auto* deMovimento = qobject_cast<QLineEdit*>(inicial->foco());
  auto* ateMovimento = qobject_cast<QLineEdit*>(movimento->EdFindFieldControl("pDATAMOVFIN_MENORIGUAL")->foco());
  ASSERT_TRUE(deMovimento && ateMovimento);
  deMovimento->setText("01022024");
  ateMovimento->setText("31012024");
  ateMovimento->setFocus();
  EXPECT_FALSE(movimento->Executar());
  const QString recusaMovimento = inicial->lblErro()->text();
  EXPECT_FALSE(recusaMovimento.isEmpty());
  EXPECT_EQ(movimento->focusWidget(), deMovimento);
  movimento->close();

  TnDMSelecao& selecao = TnSelecao::GetInstance(7);
  const QStringList nomes{"CodigoEscrit", "DataMovFin_MAIORIGUAL", "DataMovFin_MENORIGUAL"};
  TnDMSelecao::setDialogo([&](TnDMSelecao& s, const QStringList& pedidos) {
    TnFrmSelecao form(s, pedidos, nullptr);
    form.show();
    QApplication::setActiveWindow(&form);
    QLineEdit* escritorio = form.editor("CodigoEscrit");
    QLineEdit* de = form.editor("DataMovFin_MAIORIGUAL");
    QLineEdit* ate = form.editor("DataMovFin_MENORIGUAL");
    escritorio->setText("1");
    // An impossible date is refused as it is left, with the focus kept on it.
    de->setFocus();
    de->setText("31022026");
    QTest::keyClick(de, Qt::Key_Tab);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(form.lblMensagem()->text(), "Data inválida: 31/02/2026.");
    EXPECT_EQ(QApplication::focusWidget(), de);
    form.Confirmar();
    EXPECT_TRUE(form.isVisible());
    for (auto [editor, texto] : {std::pair{de, "01022024"}, std::pair{ate, "31012024"}}) {
      editor->setText(texto);
      emit editor->editingFinished();
    }
    EXPECT_EQ(de->text(), "01/02/2024");  // as the movement form reads it
    ate->setFocus();
    form.Confirmar();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.lblMensagem()->text().isEmpty());
    EXPECT_EQ(form.focusWidget(), de);

    ate->setText("29/02/2024");
    escritorio->clear();
    ate->setFocus();
    form.Confirmar();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.lblMensagem()->text(), "Informe o Escritório.");
    EXPECT_EQ(form.focusWidget(), escritorio);

    escritorio->setText("1");
    form.Confirmar();
    return form.result() == QDialog::Accepted;
  });
  EXPECT_TRUE(selecao.ShowSelecionar(nomes));
  TnDMSelecao::setDialogo(nullptr);
  EXPECT_EQ(selecao.PegarValor("DataMovFin_MENORIGUAL").toDate(), QDate(2024, 2, 29));
  EXPECT_EQ(selecao.PegarValor("CodigoEscrit").toInt(), 1);
  TnSelecao::reset();
}

}  // namespace

namespace {

// F8 answers in a register's window as in the menu's, and the period it sets
// is there at the user's next start, as the office is.
TEST_F(Telas, PeriodKeyAnswersInARegisterWindowAndThePeriodIsRemembered) {
  Abrir(7);
  FFechador.stop();
  TnDMSelecao& selecao = TnSelecao::GetInstance(7);
  selecao.nSelecao.setValue("CodigoEscrit", 1);
  selecao.DepoisConfirmacao(nullptr);
  nDMDBXDataModel().set("gCodigoEscrit", "1");
  TZuliSMenu menu;
  menu.FormCreate();
  menu.show();
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(CriarDMNovo("TZuliDMServicoEscrit"), &menu));
  form->show();
  QApplication::setActiveWindow(form.get());
  QString titulo;
  QTimer::singleShot(0, [&] {
    auto* periodo = qobject_cast<TnFrmPowerParam*>(QApplication::activeModalWidget());
    if (!periodo) return;
    titulo = periodo->windowTitle();
    for (auto [alias, data] :
         {std::pair{"pDATAMOVFIN_MAIORIGUAL", "01/03/2025"}, std::pair{"pDATAMOVFIN_MENORIGUAL", "31/03/2025"}})
      qobject_cast<QLineEdit*>(periodo->EdFindFieldControl(alias)->foco())->setText(data);
    periodo->btnExecutar()->click();
  });
  QTest::keyClick(form->focusWidget() ? form->focusWidget() : form.get(), Qt::Key_F8);
  EXPECT_EQ(titulo, "Selecionar Período de Movimentos");
  EXPECT_EQ(selecao.PegarValor("DataMovFin_MENORIGUAL").toDate(), QDate(2025, 3, 31));

  TnSelecao::reset();
  TnFrmSelecao::RestaurarSelecao();
  EXPECT_EQ(TnSelecao::GetInstance(7).PegarValor("DataMovFin_MAIORIGUAL").toDate(), QDate(2025, 3, 1));
  EXPECT_EQ(TnSelecao::GetInstance(7).PegarValor("DataMovFin_MENORIGUAL").toDate(), QDate(2025, 3, 31));
  nDMDBXDataModel().set("gCodigoEscrit", "");
  TnSelecao::reset();
}

}  // namespace

namespace {

// No two columns of the rights grid read alike, and their tooltips name the
// menu's path as the menu shows it, not its ordering codes.
TEST_F(Telas, RightsGridTellsEveryColumnApartAndItsTooltipsReadAsTheMenu) {
  Abrir(7);
  FFechador.stop();
  TnDMDireitoUsuario dm;
  TnFrmDireitos form(dm);
  QTableWidget* grade = form.grdDireitos();
  ASSERT_GT(grade->columnCount(), 10);
  QSet<QString> cabecalhos;
  static const QRegularExpression codigo(QStringLiteral("(^|[\\\\▸]\\s*)[0-9]+\\s|\\\\"));
  for (int c = 0; c < grade->columnCount(); ++c) {
    const QString texto = form.TextoCabecalho(c);
    EXPECT_FALSE(cabecalhos.contains(texto)) << texto.toStdString();
    cabecalhos << texto;
    const QString dica = grade->horizontalHeaderItem(c)->toolTip();
    EXPECT_FALSE(dica.contains(codigo)) << dica.toStdString();
  }
}

}  // namespace
