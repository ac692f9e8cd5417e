#include <platform/gui/TnVisualizadorPdf.h>

#include <platform/dialogs.h>
#include <platform/reports.h>

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace platform {

void TnVisualizadorPdf::Instalar() {
  if (auto* pdf = dynamic_cast<PdfReports*>(&ReportService::current()))
    pdf->SetPreview([](const QString& caminho, bool) { Visualizar(caminho); });
}

void TnVisualizadorPdf::Visualizar(const QString& caminho) {
  const int r = Ndialogs::nMessageDlg(QStringLiteral("Relatório gerado em %1.").arg(caminho), DlgKind::Information,
                                      {QStringLiteral("Visualizar"), QStringLiteral("Salvar como"), QStringLiteral("Fechar")});
  if (r == 0) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(caminho)))
      Ndialogs::nShowMessage(QStringLiteral("Não foi possível abrir o visualizador de PDF."));
    return;
  }
  if (r != 1) return;
  const auto destino = Ndialogs::escolherArquivo(
      {.caption = QStringLiteral("Salvar relatório"), .filter = QStringLiteral("Arquivos PDF (*.pdf)"),
       .inicial = QFileInfo(caminho).fileName(), .salvar = true});
  if (!destino) return;
  QFile::remove(*destino);
  if (!QFile::copy(caminho, *destino))
    Ndialogs::nShowMessage(QStringLiteral("Não foi possível salvar o relatório em %1.").arg(*destino));
}

}  // namespace platform
