// Every form of the finance (7) and general financial (51) programs, and the
// dialogs a clerk meets on the way (report viewer, message box, selection),
// on a 1366x768 screen as the program opens them: each fits the screen, its
// buttons lie inside it, no caption or message is cut, a register's grid
// shows ten rows and a code with a name shows the name. Each form is kept
// as a picture in the build folder (telas/tamanho), to be looked at.
#include "telas_fixture.h"

#include <platform/gui/TnDatasetModel.h>
#include <platform/gui/TnFrmPowerParam.h>
#include <platform/picklist.h>

#include <QAbstractProxyModel>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>

namespace {

// The offscreen screen of this binary is the clerk's: set before the
// application starts, unless another platform was asked for.
const bool kTela = [] {
  const QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
  if (plataforma.isEmpty() || plataforma == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SRCDIR "/tela_1366x768.json");
  return true;
}();

constexpr int kTituloJanela = 32;  // what a window manager's title bar takes

bool DentroDeRolagem(const QWidget* w, const QWidget* janela) {
  for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
    if (qobject_cast<const QAbstractScrollArea*>(p)) return true;
  return false;
}

// The faults a window shows: larger than the screen, a button outside it, a
// caption or message cut.
QStringList Defeitos(QWidget& janela) {
  QStringList defeitos;
  const QRect livre = janela.screen()->availableGeometry().adjusted(0, kTituloJanela, 0, 0);
  if (janela.width() > livre.width() || janela.height() > livre.height())
    defeitos << QStringLiteral("%1x%2 on a %3x%4 screen")
                    .arg(janela.width())
                    .arg(janela.height())
                    .arg(livre.width())
                    .arg(livre.height() + kTituloJanela);
  const QRect dentro = janela.rect();
  for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) {
    if (!b->isVisibleTo(&janela) || DentroDeRolagem(b, &janela) || b->window() != &janela) continue;
    const QRect r(b->mapTo(&janela, QPoint(0, 0)), b->size());
    if (!dentro.contains(r))
      defeitos
          << QStringLiteral("button \"%1\" outside the window").arg(b->text().isEmpty() ? b->objectName() : b->text());
    if (b->objectName() == QLatin1String("qt_toolbar_ext_button"))
      defeitos << QStringLiteral("a tool bar keeps buttons out of sight");
    if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && !b->text().isEmpty() &&
        b->width() < b->sizeHint().width())
      defeitos << QStringLiteral("\"%1\" cut").arg(b->text());
  }
  // A field past the right edge of its scroll area is cut for whoever does not scroll sideways.
  for (QScrollArea* a : janela.findChildren<QScrollArea*>())
    if (a->isVisibleTo(&janela) && a->widget() && a->window() == &janela &&
        a->widget()->width() > a->viewport()->width())
      defeitos << QStringLiteral("\"%1\" wider than its window").arg(a->widget()->objectName());
  for (QLabel* l : janela.findChildren<QLabel*>()) {
    if (!l->isVisibleTo(&janela) || l->text().isEmpty() || l->window() != &janela || !l->pixmap().isNull()) continue;
    const bool cortado = l->wordWrap()
                             ? l->height() < l->heightForWidth(l->width())
                             : l->width() < l->minimumSizeHint().width() || l->height() < l->minimumSizeHint().height();
    if (cortado) defeitos << QStringLiteral("\"%1\" cut").arg(l->text().left(60));
    // One spelling of a word: the one without the trema abolished in 2009.
    if (l->text().contains(QChar(0xFC))) defeitos << QStringLiteral("\"%1\" spelt the old way").arg(l->text());
  }
  return defeitos;
}

// A caption that is a class's or a parameter's name ("ZuliRRContaReceber", "TDabuDMPESSOA",
// "pQuebra"); an abbreviation in capitals ("IRRF") is a word.
bool NomeInterno(const QString& texto) {
  static const QRegularExpression interno(
      QStringLiteral("\\b[A-Z][A-Za-z]*[a-z][A-Za-z]*(DM|DC|DP|FP|FC|Frm|RR)[A-Z]\\w*|\\bp[A-Z][A-Za-z]+"));
  return texto.contains(interno);
}

// What a clerk reads on the window: labels, buttons, tabs, boxes, grid headings.
QStringList Rotulos(QWidget& janela) {
  QStringList out;
  for (QLabel* l : janela.findChildren<QLabel*>())
    if (l->isVisibleTo(&janela)) out << l->text();
  for (QAbstractButton* b : janela.findChildren<QAbstractButton*>())
    if (b->isVisibleTo(&janela)) out << b->text();
  for (QTabWidget* t : janela.findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
  for (QGroupBox* g : janela.findChildren<QGroupBox*>()) out << g->title();
  for (QTableView* g : janela.findChildren<QTableView*>())
    if (g->model())
      for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c)) out << g->model()->headerData(c, Qt::Horizontal).toString();
  return out;
}

// A grid's column that has names for its codes shows the names: a cell that
// is a bare code ("1" for "Aberto", "0" beside "Normal"), by column.
QStringList CodigosSemNome(QWidget& janela) {
  static const QRegularExpression numero(QStringLiteral("^-?\\d+$"));
  QStringList out;
  for (QTableView* g : janela.findChildren<QTableView*>()) {
    if (!g->isVisibleTo(&janela)) continue;
    QAbstractItemModel* m = g->model();
    while (auto* proxy = qobject_cast<QAbstractProxyModel*>(m)) m = proxy->sourceModel();
    auto* modelo = qobject_cast<TnDatasetModel*>(m);
    if (!modelo) continue;
    for (int c = 0; c < modelo->columnCount(); ++c) {
      const ColumnDef& coluna = modelo->coluna(c);
      if (coluna.pickList.isEmpty()) continue;
      QStringList nomes, codigos;
      for (const PickItem& i : ParsePickList(coluna.pickList)) {
        nomes << i.caption;
        codigos << i.value;
      }
      for (int r = 0; r < std::min(modelo->rowCount(), 50); ++r) {
        const QString t = modelo->data(modelo->index(r, c)).toString().trimmed();
        if (t.isEmpty() || nomes.contains(t) || (!codigos.contains(t) && !numero.match(t).hasMatch())) continue;
        out << QStringLiteral("%1 \"%2\"").arg(coluna.label, t);
        break;
      }
    }
  }
  return out;
}

// The master grid of a register window, its own (not a detail page's): how
// many rows it shows; ten at least, pages or not.
constexpr int kLinhasMinimas = 10;

int LinhasDaGradeMestre(QWidget& janela) {
  auto* cadastro = qobject_cast<TnFrmCadastro*>(&janela);
  if (!cadastro) return -1;
  for (QTableView* g : janela.findChildren<QTableView*>(QStringLiteral("grdDados"))) {
    QWidget* dono = g->parentWidget();
    while (dono && !qobject_cast<TnFrmCadastro*>(dono)) dono = dono->parentWidget();
    if (dono != cadastro || !g->isVisibleTo(&janela)) continue;
    return g->viewport()->height() / std::max(1, g->verticalHeader()->defaultSectionSize());
  }
  return -1;
}

void Verificar(QWidget& janela, const QString& nome) {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  const QString pasta = QDir(PastaTelas()).filePath(QStringLiteral("tamanho"));
  QDir().mkpath(pasta);
  janela.grab().save(QDir(pasta).filePath(QString(nome).replace(QLatin1Char('/'), QLatin1Char('-')) + ".png"));
  for (const QString& d : Defeitos(janela)) ADD_FAILURE() << nome.toStdString() << ": " << d.toStdString();
  for (const QString& r : Rotulos(janela))
    if (NomeInterno(r)) ADD_FAILURE() << nome.toStdString() << ": caption \"" << r.toStdString() << "\"";
  for (const QString& c : CodigosSemNome(janela))
    ADD_FAILURE() << nome.toStdString() << ": a code without its name in " << c.toStdString();
  if (const int linhas = LinhasDaGradeMestre(janela); linhas >= 0 && linhas < kLinhasMinimas)
    ADD_FAILURE() << nome.toStdString() << ": the master grid shows " << linhas << " rows";
}

// The print choices a register offers read as report titles.
void VerificarImpressoes(QDialog& form, const QString& nome) {
  auto* cadastro = qobject_cast<TnFrmCadastro*>(&form);
  if (!cadastro || cadastro->dm().PegarRelatorios().size() < 2) return;
  QAction* imprimir = cadastro->acao(QStringLiteral("nActFImprimir"));
  if (!imprimir || !imprimir->isEnabled()) return;
  DialogosGravados::escolhas.clear();
  imprimir->trigger();
  QApplication::processEvents();
  EXPECT_EQ(DialogosGravados::escolhas.size(), cadastro->dm().PegarRelatorios().size()) << nome.toStdString();
  for (const QString& e : DialogosGravados::escolhas)
    if (NomeInterno(e) || e.contains(QStringLiteral("Zuli")) || e.contains(QStringLiteral("Kux")))
      ADD_FAILURE() << nome.toStdString() << ": print choice \"" << e.toStdString() << "\"";
}

class Tamanho : public Telas {};

TEST_F(Tamanho, TheClerksScreenIsTheOneOfThisTest) {
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1366, 768));
}

TEST_F(Tamanho, EveryFormOfTheFinanceProgramFitsTheScreen) {
  ParaCadaForm(7, [](const QString& entrada, QDialog& form) {
    Verificar(form, entrada);
    VerificarImpressoes(form, entrada);
  });
}

TEST_F(Tamanho, EveryFormOfTheGeneralFinancialProgramFitsTheScreen) {
  ParaCadaForm(51, [](const QString& entrada, QDialog& form) {
    Verificar(form, entrada);
    VerificarImpressoes(form, entrada);
  });
}

// A refusal of two lines under a parameter of the billing run, and the same
// text in a message box: both whole.
TEST_F(Tamanho, ATwoLineErrorIsShownWhole) {
  Abrir(7);
  FFechador.stop();
  const QString erro = QStringLiteral(
      "A Data Inicial (01/12/2026) não pode ser posterior à Data Final (30/11/2026) do serviço variável.\n"
      "Corrija o período ou desmarque Gerar Valores Serviço Variável para continuar com o faturamento do mês.");
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(CriarDMNovo("TZuliDPGerarNotaFiscal"), nullptr));
  auto* parametros = qobject_cast<TnFrmPowerParam*>(form.get());
  ASSERT_NE(parametros, nullptr);
  form->show();
  TnParamControle* serie = parametros->EdFindFieldControl("pSerie");
  ASSERT_NE(serie, nullptr);
  serie->MostrarErro(erro);
  Verificar(*form, QStringLiteral("faturamento com erro"));

  Dialogs::install(std::make_unique<QtDialogs>());
  QStringList defeitos;
  QTimer::singleShot(0, [&] {
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!caixa) return;
    Verificar(*caixa, QStringLiteral("mensagem de duas linhas"));
    caixa->close();
  });
  Ndialogs::nShowMessage(erro);
}

// The report viewer, opened by a register's print as the clerk opens it.
TEST_F(Tamanho, TheReportViewerFitsTheScreen) {
  Abrir(7);
  FFechador.stop();
  const QString pasta = QDir(PastaTelas()).filePath(QStringLiteral("tamanho-relatorios"));
  auto pdf = std::make_unique<PdfReports>();
  pdf->SetPastaRelatorios(pasta);
  ReportService::install(std::move(pdf));
  TnVisualizadorPdf::Instalar();
  bool visto = false;
  QTimer::singleShot(0, [&] {
    auto* visualizador = qobject_cast<TnVisualizadorPdf*>(QApplication::activeModalWidget());
    if (!visualizador) return;
    visto = true;
    Verificar(*visualizador, QStringLiteral("visualizador"));
    visualizador->close();
  });
  std::unique_ptr<QDialog> form(TnDesktopUi::CriarFormDono(CriarDMNovo("TZuliDMServicoEscrit"), nullptr));
  auto* cadastro = qobject_cast<TnFrmCadastro*>(form.get());
  ASSERT_NE(cadastro, nullptr);
  form->show();
  cadastro->acao("nActFImprimir")->trigger();
  ReportService::install(nullptr);
  EXPECT_TRUE(visto);
}

}  // namespace
