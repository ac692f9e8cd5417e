#include <platform/arquivo_seguro.h>
#include <platform/error.h>
#include <platform/handles.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <testclock.h>

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace platform;

namespace {

QString Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Text of the PDF keeping each row on one line; pages split at form feeds.
QString PdfText(const QString& path) { return Run("pdftotext", {"-layout", path, "-"}); }

// Each word of the PDF with its box, as pdftotext's -bbox gives them.
QString PdfWords(const QString& path) { return Run("pdftotext", {"-bbox", path, "-"}); }

QStringList PdfPages(const QString& path) {
  QStringList pages = PdfText(path).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

bool PdfIsLandscape(const QString& path) {
  const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(Run("pdfinfo", {path}));
  EXPECT_TRUE(m.hasMatch());
  return m.captured(1).toDouble() > m.captured(2).toDouble();
}

// One row's cells on one line, in order.
QRegularExpression RowPattern(const QStringList& cells) {
  QStringList parts;
  for (const auto& c : cells)
    if (!c.isEmpty()) parts << QRegularExpression::escape(c);
  return QRegularExpression(parts.join(R"(\s+)"));
}

ReportTable ContasReceber() {
  ReportTable t;
  t.title = "Contas a Receber";
  t.header = {"Período: 01/01/2024 a 31/01/2024", "Escritório: 12"};
  t.columns = {{"Código", Qt::AlignRight, 6},
               {"Cliente", Qt::AlignLeft, 30},
               {"Vencimento", Qt::AlignLeft, 10},
               {"Valor", Qt::AlignRight, 12}};
  t.rows = {{"1", "Padaria São João", "10/01/2024", "100,00"},
            {"2", "José Araújo & Filhos", "15/01/2024", "1.034,56"},
            {"3", "Açougue Bom Preço", "31/01/2024", "100,00"}};
  t.totals = {"", "Total", "", "1.234,56"};
  return t;
}

class Reports : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FPasta = QDir(qEnvironmentVariable("ZULI_TEST_DIR")).filePath(QString("reports/%1").arg(info->name()));
    QDir(FPasta).removeRecursively();
    auto pdf = std::make_unique<PdfReports>();
    pdf->SetPastaRelatorios(FPasta);
    pdf->SetMensagem([this](int kind, const QString& text) { FMensagens << text; });
    pdf->SetPreview([this](const QString& path, const ReportRequest&) { FPreviews << path; });
    FPdf = pdf.get();
    ReportService::install(std::move(pdf));
  }
  void TearDown() override { ReportService::install(nullptr); }

  QString FPasta;
  PdfReports* FPdf = nullptr;
  QStringList FMensagens;
  QStringList FPreviews;
};

TEST_F(Reports, SmallTablePrintsTitleHeaderHeadingsRowsAndTotals) {
  TestClock relogio(QDateTime(QDate(2024, 2, 5), QTime(9, 7, 3, 45)));
  ClockGuard guarda(relogio);
  ReportRequest r;
  r.name = "ZuliRRContaReceber";
  r.tables = {ContasReceber()};
  const QString path = ReportService::current().print(r);
  const QString mesmoInstante = ReportService::current().print(r);

  // Named by its title; a second print does not overwrite the first.
  EXPECT_EQ(path, QDir(FPasta).filePath("Contas a Receber.pdf"));
  EXPECT_EQ(mesmoInstante, QDir(FPasta).filePath("Contas a Receber (2).pdf"));
  ASSERT_EQ(FMensagens.size(), 2);
  EXPECT_TRUE(FMensagens[0].contains(QDir::toNativeSeparators(path)));
  EXPECT_EQ(FPreviews, (QStringList{path, mesmoInstante}));

  const QStringList pages = PdfPages(path);
  ASSERT_EQ(pages.size(), 1);
  const QString& text = pages[0];
  for (const char* s : {"Contas a Receber", "Período: 01/01/2024 a 31/01/2024", "Escritório: 12", "Página 1 de 1",
                        "Emitido em 05/02/2024 09:07"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
  const ReportTable t = ContasReceber();
  QStringList headings;
  for (const auto& c : t.columns) headings << c.caption;
  EXPECT_TRUE(text.contains(RowPattern(headings))) << text.toStdString();
  for (const auto& row : t.rows) EXPECT_TRUE(text.contains(RowPattern(row))) << row.join('|').toStdString();
  EXPECT_TRUE(text.contains(RowPattern(t.totals)));
  EXPECT_FALSE(PdfIsLandscape(path));
}

// A group's heading in the narrow first column runs across the table on one
// line, and the other rows keep the columns they have without it.
TEST_F(Reports, ASpanRowRunsAcrossTheTableWideningNoColumn) {
  const auto xDe = [](const QString& palavras, const QString& palavra) {
    const auto m = QRegularExpression(QStringLiteral(R"re(xMin="([\d.]+)"[^>]*>%1<)re").arg(palavra)).match(palavras);
    EXPECT_TRUE(m.hasMatch()) << palavra.toStdString();
    return m.captured(1).toDouble();
  };
  ReportRequest sem;
  sem.name = "ZuliRRContaReceber";
  sem.tables = {ContasReceber()};
  const QString semCabecalho = ReportService::current().print(sem);
  ReportRequest com = sem;
  com.tables[0].title = "Com cabeçalho";
  com.tables[0].rows.prepend(
      {"Transação: 12345    Data: 05/11/2026   Valor: 1.234,56    Operação: Pagamento", "", "", ""});
  com.tables[0].spanRows = {0};
  const QString comCabecalho = ReportService::current().print(com);
  const QString texto = PdfText(comCabecalho);
  EXPECT_TRUE(texto.contains(
      QRegularExpression(R"(Transação: 12345\s+Data: 05/11/2026\s+Valor: 1\.234,56\s+Operação: Pagamento)")))
      << texto.toStdString();
  for (const auto& row : ContasReceber().rows) EXPECT_TRUE(texto.contains(RowPattern(row)));
  for (const char* palavra : {"Padaria", "10/01/2024", "1.034,56"})
    EXPECT_DOUBLE_EQ(xDe(PdfWords(comCabecalho), palavra), xDe(PdfWords(semCabecalho), palavra)) << palavra;
}

TEST_F(Reports, ManyRowsRepeatTheHeaderAndNumberEveryPage) {
  ReportTable t = ContasReceber();
  t.rows.clear();
  for (int i = 1; i <= 250; ++i)
    t.rows << QStringList{QString::number(i), QString("Cliente %1 Ltda").arg(i), "10/02/2024", "1,00"};
  t.totals = {"", "Total", "", "250,00"};
  ReportRequest r;
  r.name = "ZuliRRContaReceber";
  r.tables = {t};
  const QStringList pages = PdfPages(ReportService::current().print(r));

  ASSERT_GE(pages.size(), 3);
  const QRegularExpression headings(R"(Código\s+Cliente\s+Vencimento\s+Valor)");
  for (int p = 0; p < pages.size(); ++p) {
    EXPECT_TRUE(pages[p].contains("Contas a Receber")) << "page " << p + 1;
    EXPECT_TRUE(pages[p].contains(headings)) << "page " << p + 1;
    EXPECT_TRUE(pages[p].contains(QString("Página %1 de %2").arg(p + 1).arg(pages.size()))) << "page " << p + 1;
  }
  // No row lost or doubled at a page break, and in order.
  const QString all = pages.join('\n');
  qsizetype at = 0;
  for (int i = 1; i <= 250; ++i) {
    const QString cell = QString("Cliente %1 Ltda").arg(i);
    EXPECT_EQ(all.count(cell), 1) << cell.toStdString();
    const qsizetype next = all.indexOf(cell, at);
    EXPECT_GE(next, at) << cell.toStdString();
    at = std::max(at, next);
  }
  EXPECT_TRUE(pages.last().contains(RowPattern(t.totals)));
  EXPECT_FALSE(pages.first().contains("250,00"));
}

TEST_F(Reports, TablesFollowEachOtherEachWithItsOwnHeadings) {
  ReportTable caixa;
  caixa.title = "Caixa e Bancos";
  caixa.columns = {{"Conta", Qt::AlignLeft, 20}, {"Saldo", Qt::AlignRight, 12}};
  caixa.rows = {{"Banco do Brasil", "5.000,00"}};
  ReportRequest r;
  r.name = "ZuliRRCaixaConta";
  r.tables = {ContasReceber(), caixa};
  const QString text = PdfText(ReportService::current().print(r));

  const qsizetype totais = text.indexOf(RowPattern(ContasReceber().totals));
  const qsizetype titulo = text.indexOf("Caixa e Bancos");
  ASSERT_GE(totais, 0);
  EXPECT_GT(titulo, totais);
  EXPECT_GT(text.indexOf(QRegularExpression(R"(Conta\s+Saldo)")), titulo);
  EXPECT_GT(text.indexOf(RowPattern(caixa.rows[0])), titulo);
}

TEST_F(Reports, DatasetPrintsItsVisibleFieldsInTheirDisplayFormats) {
  Dataset cds;
  cds.load({FieldDef{.name = "CODIGO", .type = FieldType::Integer, .label = "Código"},
            FieldDef{.name = "NOME", .type = FieldType::String, .size = 60, .label = "Cliente"},
            FieldDef{.name = "VENCIMENTO", .type = FieldType::Date, .label = "Vencimento"},
            FieldDef{.name = "VALOR", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor"},
            FieldDef{.name = "TAXA", .type = FieldType::Decimal, .precision = 9, .scale = 4},
            FieldDef{.name = "SENHABANCO", .type = FieldType::String, .size = 20, .visible = false}},
           {QVariantList{1, "Padaria São João", QDate(2024, 1, 10), Decimal::fromString("1234.5").toVariant(),
                         Decimal::fromString("1.5").toVariant(), "segredo"},
            QVariantList{2, "José Araújo", QVariant(), Decimal::fromString("-0.5").toVariant(),
                         Decimal::fromString("0.25").toVariant(), "segredo"}});

  const ReportTable t = TabelaDoDataset(cds, "Contas", {"valor"}, {{"TAXA", "0.00%"}});
  QStringList headings;
  for (const auto& c : t.columns) headings << c.caption;
  EXPECT_EQ(headings, (QStringList{"Código", "Cliente", "Vencimento", "Valor", "TAXA"}));
  EXPECT_EQ(t.columns[3].alignment, Qt::AlignRight);
  EXPECT_EQ(t.rows, (QList<QStringList>{{"1", "Padaria São João", "10/01/2024", "1.234,50", "1,50%"},
                                        {"2", "José Araújo", "", "-0,50", "0,25%"}}));  // null date: blank
  EXPECT_EQ(t.totals, (QStringList{"Total", "", "", "1.234,00", ""}));

  ReportRequest r;
  r.name = "ZuliRRCliente";
  r.datasets = {{"cds", &cds}};
  const QString text = PdfText(ReportService::current().print(r));
  // Without a mask a decimal shows all its decimals.
  EXPECT_TRUE(text.contains(RowPattern({"1", "Padaria São João", "10/01/2024", "1.234,50", "1,5000"})))
      << text.toStdString();
  EXPECT_TRUE(text.contains(RowPattern({"2", "José Araújo", "-0,50", "0,2500"})));
  EXPECT_FALSE(text.contains("segredo"));
}

TEST_F(Reports, ColumnsWiderThanPortraitTurnThePage) {
  ReportTable t;
  t.title = "Razão";
  QStringList row;
  for (int i = 1; i <= 12; ++i) {
    t.columns << ReportColumn{QString("Coluna %1").arg(i), Qt::AlignRight, 14};
    row << QString("%1.000,00").arg(i);
  }
  t.rows = {row};
  ReportRequest r;
  r.name = "nKuxRRRazaoGrafico";
  r.tables = {t};
  const QString path = ReportService::current().print(r);

  EXPECT_TRUE(PdfIsLandscape(path));
  EXPECT_TRUE(PdfText(path).contains(RowPattern(row)));
}

// Wider than the landscape page: the narrow columns keep their headings and
// numbers whole, the wide text columns wrap instead.
TEST_F(Reports, ATableWiderThanThePageCutsNoHeadingOrNumber) {
  ReportTable t;
  t.title = "Retorno";
  t.columns = {{"Linha", Qt::AlignRight, 6}, {"Documento", Qt::AlignLeft, 15}};
  QStringList row{"12", "NF-1"};
  for (int i = 1; i <= 6; ++i) {
    t.columns << ReportColumn{QString("Valor %1").arg(i), Qt::AlignRight, 25};
    row << QString("%1.234,56").arg(i);
  }
  t.columns << ReportColumn{"Situação", Qt::AlignLeft, 40} << ReportColumn{"Observação", Qt::AlignLeft, 40};
  row << "Título não localizado"
      << "Conta a receber sem Plano Despesa/Receita";
  t.rows = {row};
  t.totals = QStringList{"Total", ""} + QStringList(6, "99.999,99") + QStringList{"", ""};
  ReportRequest r;
  r.name = "ZuliRRRetornoTeste";
  r.tables = {t};
  const QString path = ReportService::current().print(r);

  EXPECT_TRUE(PdfIsLandscape(path));
  // A cut word would start left of the page's margin or run into the next column's.
  struct Palavra {
    double x0, y0, x1;
    QString texto;
  };
  QList<Palavra> palavras;
  static const QRegularExpression re(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  for (auto m = re.globalMatch(PdfWords(path)); m.hasNext();) {
    const auto w = m.next();
    palavras << Palavra{w.captured(1).toDouble(), w.captured(2).toDouble(), w.captured(3).toDouble(), w.captured(4)};
  }
  ASSERT_FALSE(palavras.isEmpty());
  const double margem = 10 / 25.4 * 72;
  for (const Palavra& p : palavras) {
    EXPECT_GE(p.x0, margem - 0.5) << p.texto.toStdString();
    for (const Palavra& q : palavras)
      if (&p != &q && qAbs(p.y0 - q.y0) < 1 && p.x0 < q.x0)
        EXPECT_LE(p.x1, q.x0 + 0.5) << p.texto.toStdString() << " / " << q.texto.toStdString();
  }
}

TEST_F(Reports, RegisteredTemplatePrintsItsNameAndOthersFallBackToTheGenericLayout) {
  ReportService::registerTemplate("ZuliRRReciboTeste", [](const ReportRequest& r, QPagedPaintDevice& device) {
    QPainter p(&device);
    p.drawText(QPointF(100, 200), QString("Recebemos de %1").arg(r.param("PCLIENTE")));
  });
  const QString proprio =
      ReportService::current().ShowReport("zulirrreciboteste", true, false, false, {{"pCliente", "Maria Conceição"}});
  ReportService::unregisterTemplate("ZuliRRReciboTeste");
  const QString generico =
      ReportService::current().ShowReport("ZuliRRReciboTeste", false, false, false, {{"pCliente", "Maria Conceição"}});

  const QString a = PdfText(proprio);
  EXPECT_TRUE(a.contains("Recebemos de Maria Conceição")) << a.toStdString();
  EXPECT_FALSE(a.contains("Página"));
  const QString b = PdfText(generico);
  EXPECT_FALSE(b.contains("ZuliRRReciboTeste"));
  EXPECT_TRUE(b.contains("Relatório"));  // a class without a caption is never named
  EXPECT_TRUE(b.contains("pCliente: Maria Conceição"));
  EXPECT_TRUE(b.contains("Página 1 de 1"));
  EXPECT_EQ(FPreviews, QStringList{proprio});  // the second asked for no preview
}

// The selection's office and period head every table and name the file;
// a table that names its own period keeps it.
TEST_F(Reports, OfficeAndPeriodInTheHeaderAndTheFileName) {
  ExternalValues& valores = nDMDBXDataModel();
  valores.set("gCodigoEscrit", "1");
  CarregarDataPeridoAtivo(QDate(2024, 1, 1), QDate(2024, 1, 31));
  FPdf->SetNomeEscritorio([](int codigo) { return codigo == 1 ? QString("ESCRITORIO MODELO") : QString(); });
  ReportTable servicos;
  servicos.title = "Serviços";
  servicos.columns = {{"Código", Qt::AlignRight, 6}, {"Descrição", Qt::AlignLeft, 30}};
  servicos.rows = {{"1", "Honorários contábeis"}};
  ReportRequest r;
  r.name = "ZuliRRServicoEscrit";
  r.tables = {servicos};
  const QString mes = ReportService::current().print(r);
  CarregarDataPeridoAtivo(QDate(2024, 1, 10), QDate(2024, 3, 31));
  r.tables = {ContasReceber()};
  const QString outro = ReportService::current().print(r);
  valores.remove("gCodigoEscrit");
  CarregarDataPeridoAtivo(QDate(), QDate());

  EXPECT_EQ(QFileInfo(mes).fileName(), "Serviços - Escritório 1 - 2024-01.pdf");
  EXPECT_EQ(QFileInfo(outro).fileName(), "Contas a Receber - Escritório 1 - 2024-01-10 a 2024-03-31.pdf");
  const QString a = PdfText(mes);
  EXPECT_TRUE(a.contains("Escritório: 1 - ESCRITORIO MODELO")) << a.toStdString();
  EXPECT_TRUE(a.contains("Período: 01/01/2024 a 31/01/2024")) << a.toStdString();
  EXPECT_FALSE(a.contains("ZuliRR"));
  const QString b = PdfText(outro);
  EXPECT_TRUE(b.contains("Período: 01/01/2024 a 31/01/2024")) << b.toStdString();
  EXPECT_FALSE(b.contains("10/01/2024 a 31/03/2024"));
  EXPECT_FALSE(b.contains("Escritório: 1 "));  // the table names its office itself
}

TEST_F(Reports, FailingTemplateLeavesNoFile) {
  ReportService::registerTemplate(
      "ZuliRRFalha", [](const ReportRequest&, QPagedPaintDevice&) { throw Error("Boleto sem linha digitável."); });
  EXPECT_THROW(ReportService::current().ShowReport("ZuliRRFalha", true, false, false, {}), Error);
  ReportService::unregisterTemplate("ZuliRRFalha");
  EXPECT_TRUE(QDir(FPasta).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(FMensagens.isEmpty());
}

// A report that cannot be written (no folder, a full disk) raises its own
// error and leaves no file, whole or cut short, and no message that it was written.
TEST_F(Reports, AReportThatCannotBeWrittenRaisesAndLeavesNoFile) {
  ReportRequest r;
  r.name = "ZuliRRContaReceber";
  r.tables = {ContasReceber()};
  const QString arquivo = QDir(FPasta).filePath("um arquivo");
  ASSERT_TRUE(QDir().mkpath(FPasta));
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  FPdf->SetPastaRelatorios(QDir(arquivo).filePath("relatorios"));
  EXPECT_THROW(ReportService::current().print(r), ERelatorioNaoGravado);

  // Files may not grow past 2 KB while this one prints.
  FPdf->SetPastaRelatorios(FPasta);
  rlimit antes{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
  const auto sinal = ::signal(SIGXFSZ, SIG_IGN);
  rlimit cheio = antes;
  cheio.rlim_cur = 2048;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cheio), 0);
  EXPECT_THROW(ReportService::current().print(r), ERelatorioNaoGravado);
  ::setrlimit(RLIMIT_FSIZE, &antes);
  ::signal(SIGXFSZ, sinal);
  EXPECT_EQ(QDir(FPasta).entryList(QDir::Files), QStringList{"um arquivo"});
  EXPECT_TRUE(FMensagens.isEmpty());
}

// The PDF goes through the program's one file writer: a write that fails at
// the first byte, at the last or at the close leaves no file and no message.
TEST_F(Reports, AWriteThatFailsAtTheFirstOrLastLeavesNoFile) {
  ReportRequest r;
  r.name = "ZuliRRContaReceber";
  r.tables = {ContasReceber()};
  ArquivoSeguro::DesviarParaTeste(0);
  const QString inteiro = ReportService::current().print(r);
  const int escritas = ArquivoSeguro::EscritasDesdeODesvio();
  ArquivoSeguro::RestaurarDesvio();
  ASSERT_GT(escritas, 1);
  QFile::remove(inteiro);
  FMensagens.clear();
  for (const int falha : {1, escritas, int(ArquivoSeguro::FalharNoFechamento)}) {
    SCOPED_TRACE(falha);
    ArquivoSeguro::DesviarParaTeste(falha);
    EXPECT_THROW(ReportService::current().print(r), ERelatorioNaoGravado);
    ArquivoSeguro::RestaurarDesvio();
    EXPECT_TRUE(QDir(FPasta).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(FMensagens.isEmpty());
  }
}

TEST_F(Reports, EngineObjectTakesMessagesProgressAndCancel) {
  TnrwReport report("ZuliRRRetorno");
  QList<std::pair<int, int>> passos;
  report.SetProgresso([&](int count, int etapa) { passos << std::pair{count, etapa}; });
  report.MsgMensagem(0, "Boleto 12 não encontrado.");
  report.MsgLimparListaMensagem();
  report.MsgMensagem(TnTipoMensagem::ntMsgAviso, "Título já baixado.");

  EXPECT_FALSE(report.CSLShowProgress(1, 4));
  report.Cancelar();
  EXPECT_TRUE(report.CSLShowProgress(2, 4));
  EXPECT_EQ(passos, (QList<std::pair<int, int>>{{1, 4}, {2, 4}}));
  EXPECT_EQ(FromHandle<TnrwReport>(report.Referencia()), &report);

  report.tables() << ContasReceber();
  const QString path = report.Imprimir(false);
  ASSERT_TRUE(QFileInfo::exists(path));
  const auto nodes = report.Mensagens().nodes();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0]->kind, 1);
  EXPECT_EQ(nodes[0]->text, "Título já baixado.");
  EXPECT_TRUE(nodes[1]->text.contains(QDir::toNativeSeparators(path)));
  EXPECT_TRUE(PdfText(path).contains("Padaria São João"));
}

// A process that a report runs: it finds the report by its reference, reports
// into its list and leaves the rows for it to print.
class TZuliDPTesteRelatorio : public TnDMPowerParam {
 public:
  TZuliDPTesteRelatorio() { FNaoCriarTrans = true; }
  void ConfigurarParametros(TnpqPowerParam& params) override {
    params.AddParam(ParamDef{.alias = "pRelatorioProcesso", .kind = TnTipoParam::ntpOculto});
    params.AddParam(ParamDef{.alias = "pCliente", .caption = "Cliente"});
  }
  void Executar() override {
    auto* report = FromHandle<TnrwReport>(Param("pRelatorioProcesso").GetAsString());
    report->MsgLimparListaMensagem();
    ReportTable t;
    t.title = "Extrato de " + Param("pCliente").GetAsString();
    t.columns = {{"Documento", Qt::AlignLeft, 12}, {"Valor", Qt::AlignRight, 12}};
    for (int i = 1; i <= 3; ++i) {
      if (report->CSLShowProgress(i, 4)) {
        report->MsgMensagem(TnTipoMensagem::ntMsgAviso, "Abortado pelo usuário!");
        break;
      }
      t.rows << QStringList{QString("NF-%1").arg(i), QString("%1,00").arg(i * 10)};
    }
    report->tables() << t;
  }
};

TEST_F(Reports, ProcessRunsOnBehalfOfTheReportAndLeavesItsRows) {
  struct Caso {
    bool cancelado;
    int linhas;
    QString mensagem;
  };
  for (const Caso& c : {Caso{false, 3, ""}, Caso{true, 0, "Abortado pelo usuário!"}}) {
    TnrwReport report("nKuxRRExtratoCliente");
    report.params() = {{"PCLIENTE", "Maria"}, {"pNaoExiste", "x"}};
    report.MsgMensagem(0, "Mensagem de uma execução anterior.");
    if (c.cancelado) report.Cancelar();
    TZuliDPTesteRelatorio processo;
    processo.DataModuleCreate();

    const RunResult r = report.ExecutarProcesso(processo);
    ASSERT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    ASSERT_EQ(report.tables().size(), 1);
    EXPECT_EQ(report.tables()[0].rows.size(), c.linhas);
    const auto nodes = report.Mensagens().nodes();
    ASSERT_EQ(nodes.size(), c.mensagem.isEmpty() ? 0u : 1u);
    if (!c.mensagem.isEmpty()) {
      EXPECT_EQ(nodes[0]->text, c.mensagem);
    }
    if (c.cancelado) continue;

    const QString text = PdfText(report.Imprimir(false));
    EXPECT_TRUE(text.contains("Extrato de Maria"));
    for (const auto& row : report.tables()[0].rows) EXPECT_TRUE(text.contains(RowPattern(row)));
  }
}

class ExtratoCliente : public TnDMReport {
 public:
  ExtratoCliente() { SetRelatorios({"nKuxRRExtratoCliente"}); }
  void ConfigurarParametros(TnpqPowerParam& params) override {
    params.AddParam("ReportFor", "1");
    params.AddParam("pDataInicial", "01/01/2024");
    params.AddParam("pCODIGOESCRIT", "12");
  }
  QList<ReportTable> PegarTabelas(const QString&) const override { return {ContasReceber()}; }
};

TEST(RecordingReports, KeepsEachRequestWithItsParamsInOrder) {
  auto owned = std::make_unique<RecordingReports>();
  RecordingReports* rec = owned.get();
  ReportService::install(std::move(owned));

  EXPECT_TRUE(ReportService::current()
                  .ShowReport("nKuxRRPlanoEspecSSaldo", true, true, false, {{"ReportFor", "1"}, {"pCodigoConta", ""}})
                  .isEmpty());
  ExtratoCliente dm;
  dm.DataModuleCreate();
  dm.Imprimir();

  ASSERT_EQ(rec->requests().size(), 2);
  const ReportRequest& a = rec->requests()[0];
  EXPECT_EQ(a.name, "nKuxRRPlanoEspecSSaldo");
  EXPECT_EQ(a.params, (ReportParams{{"ReportFor", "1"}, {"pCodigoConta", ""}}));
  EXPECT_TRUE(a.preview && a.modal && !a.progress);
  EXPECT_TRUE(a.hasParam("pcodigoconta"));
  EXPECT_FALSE(a.hasParam("pCodigoEscrit"));

  const ReportRequest& b = rec->requests()[1];
  EXPECT_EQ(b.name, "nKuxRRExtratoCliente");
  EXPECT_EQ(b.params, (ReportParams{{"ReportFor", "1"}, {"pDataInicial", "01/01/2024"}, {"pCODIGOESCRIT", "12"}}));
  EXPECT_EQ(b.param("pCodigoEscrit"), "12");
  ASSERT_EQ(b.tables.size(), 1);
  EXPECT_EQ(b.tables[0].rows.size(), 3);
  ReportService::install(nullptr);
}

}  // namespace
