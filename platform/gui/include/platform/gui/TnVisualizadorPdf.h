#pragma once
// The report preview on the desktop: the program's own page preview of the
// report just written, from which it is printed, opened in the system's
// viewer or saved where the user chooses.
#include <QPrintPreviewDialog>
#include <QString>
#include <functional>

class QAction;

namespace platform {

struct ReportRequest;

class TnVisualizadorPdf : public QPrintPreviewDialog {
  Q_OBJECT
 public:
  // Opens a file in the system's viewer; false when none opened it.
  using Abridor = std::function<bool(const QString& caminho)>;

  TnVisualizadorPdf(const QString& caminho, const ReportRequest& pedido, QWidget* parent = nullptr);

  // Points the PDF report service's preview and office names at the desktop.
  static void Instalar();
  static void Visualizar(const QString& caminho, const ReportRequest& pedido);
  // Null puts back the system's own.
  static void SetAbridor(Abridor abridor);

  const QString& caminho() const { return FCaminho; }
  QAction* actAbrirNoSistema() const { return FAbrirNoSistema; }
  // When no viewer opens, the message says where the file is.
  bool AbrirNoSistema();
  void SalvarComo();

 private:
  QString FCaminho;
  QAction* FAbrirNoSistema = nullptr;
};

}  // namespace platform
