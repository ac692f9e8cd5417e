#include <platform/gui/TnVisualizadorPdf.h>

#include <platform/arquivo_seguro.h>
#include <platform/error.h>

#include <platform/gui/QtDialogs.h>
#include <platform/gui/TnFrmSelecao.h>

#include <platform/dialogs.h>
#include <platform/reports.h>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolBar>
#include <QUrl>

namespace platform {

static TnVisualizadorPdf::Abridor& abridor() {
  static TnVisualizadorPdf::Abridor a;
  return a;
}

void TnVisualizadorPdf::SetAbridor(Abridor a) { abridor() = std::move(a); }

TnVisualizadorPdf::TnVisualizadorPdf(const QString& caminho, const ReportRequest& pedido, QWidget* parent)
    : QPrintPreviewDialog(parent), FCaminho(caminho) {
  setObjectName(QStringLiteral("frmVisualizadorPdf"));
  // The file's name sorts by its dates (yyyy-mm-dd); the title reads them as the clerk writes them.
  // A month's report carries the month alone (yyyy-mm).
  static const QRegularExpression data(QStringLiteral("\\b(\\d{4})-(\\d{2})-(\\d{2})\\b"));
  static const QRegularExpression mes(QStringLiteral("\\b(\\d{4})-(\\d{2})\\b"));
  setWindowTitle(QFileInfo(caminho)
                     .completeBaseName()
                     .replace(data, QStringLiteral("\\3/\\2/\\1"))
                     .replace(mes, QStringLiteral("\\2/\\1")));
  resize(900, 800);
  // The pages are painted again for the screen, exactly as into the file.
  connect(this, &QPrintPreviewDialog::paintRequested, this, [&pedido](QPrinter* impressora) {
    if (const ReportRenderer renderer = ReportService::templateFor(pedido.name))
      renderer(pedido, *impressora);
    else
      RenderTabularReport(pedido, *impressora);
  });
  // Ahead of the preview's own buttons, where a narrow window keeps them in sight.
  if (auto* barra = findChild<QToolBar*>()) {
    QAction* primeira = barra->actions().value(0);
    FAbrirNoSistema = new QAction(QStringLiteral("Abrir no visualizador do sistema"), barra);
    FAbrirNoSistema->setObjectName(QStringLiteral("actAbrirNoSistema"));
    connect(FAbrirNoSistema, &QAction::triggered, this, [this] { AbrirNoSistema(); });
    auto* salvar = new QAction(QStringLiteral("Salvar como..."), barra);
    salvar->setObjectName(QStringLiteral("actSalvarComo"));
    connect(salvar, &QAction::triggered, this, &TnVisualizadorPdf::SalvarComo);
    barra->insertAction(primeira, FAbrirNoSistema);
    barra->insertAction(primeira, salvar);
    barra->insertSeparator(primeira);
    // Wide enough for every button of the bar; the screen's edge still bounds it when shown.
    resize(std::max(width(), barra->sizeHint().width() + 24), height());
  }
}

void TnVisualizadorPdf::Instalar() {
  auto* pdf = dynamic_cast<PdfReports*>(&ReportService::current());
  if (!pdf) return;
  pdf->SetPreview([](const QString& caminho, const ReportRequest& pedido) { Visualizar(caminho, pedido); });
  pdf->SetNomeEscritorio(
      [](int codigo) { return TnFrmSelecao::Descricao(QStringLiteral("CodigoEscrit"), QString::number(codigo)); });
}

void TnVisualizadorPdf::Visualizar(const QString& caminho, const ReportRequest& pedido) {
  // Modal: the request and what it points to live only while it is printed.
  TnVisualizadorPdf visualizador(caminho, pedido, QtDialogs::janelaAtiva());
  visualizador.exec();
}

bool TnVisualizadorPdf::AbrirNoSistema() {
  const bool aberto = abridor() ? abridor()(FCaminho) : QDesktopServices::openUrl(QUrl::fromLocalFile(FCaminho));
  if (!aberto)
    Ndialogs::nShowMessage(QStringLiteral("Não foi possível abrir o visualizador de PDF. O relatório está em %1.")
                               .arg(QDir::toNativeSeparators(FCaminho)));
  return aberto;
}

void TnVisualizadorPdf::SalvarComo() {
  const auto destino = Ndialogs::escolherArquivo({.caption = QStringLiteral("Salvar relatório"),
                                                  .filter = QStringLiteral("Arquivos PDF (*.pdf)"),
                                                  .inicial = QFileInfo(FCaminho).fileName(),
                                                  .salvar = true});
  if (!destino) return;
  // Copied aside and put in place whole: a failed copy keeps what was there.
  try {
    ArquivoSeguro::Copiar(FCaminho, *destino);
  } catch (const Error& e) {
    Ndialogs::nShowMessage(QStringLiteral("Não foi possível salvar o relatório em %1: %2").arg(*destino, e.mensagem()));
  }
}

}  // namespace platform
