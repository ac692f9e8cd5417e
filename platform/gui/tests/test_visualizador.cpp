// The report viewer's title reads the dates of the file's name as a clerk
// writes them; the file keeps the sortable form.
#include <platform/gui/TnVisualizadorPdf.h>

#include <platform/reports.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(VisualizadorPdf, TitleShowsTheFilesDatesAsDayMonthYear) {
  const ReportRequest pedido{.name = "Teste"};
  const struct {
    const char* arquivo;
    const char* titulo;
  } casos[] = {
      {"/tmp/Serviços - Escritório 1 - 2024-01-05 a 2024-01-20.pdf",
       "Serviços - Escritório 1 - 05/01/2024 a 20/01/2024"},
      {"/tmp/Serviços - Escritório 1 - 2024-01.pdf", "Serviços - Escritório 1 - 01/2024"},  // a whole month
      {"/tmp/Serviços - Escritório 1 - 2024-01-05 a 2024-01-20 (2).pdf",
       "Serviços - Escritório 1 - 05/01/2024 a 20/01/2024 (2)"},
  };
  for (const auto& c : casos) {
    TnVisualizadorPdf visualizador(QString::fromUtf8(c.arquivo), pedido);
    EXPECT_EQ(visualizador.windowTitle(), QString::fromUtf8(c.titulo)) << c.arquivo;
  }
}
