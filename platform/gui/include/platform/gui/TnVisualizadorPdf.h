#pragma once
// The report preview on the desktop: the written PDF is opened in the
// system's viewer or saved where the user chooses.
#include <QString>

namespace platform {

class TnVisualizadorPdf {
public:
  // Points the PDF report service's preview at the desktop.
  static void Instalar();
  static void Visualizar(const QString& caminho);
};

}  // namespace platform
