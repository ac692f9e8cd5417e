// How a grid cell reads a stored value: a months list by the months' names.
#include <platform/gui/TnDatasetModel.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(TextoDaGrade, AMonthsListReadsAsTheMonthsNames) {
  const ColumnDef meses{.name = "PERIODO", .size = 27, .displayFormat = TnDatasetModel::kFormatoMeses};
  const struct {
    const char* guardado;
    const char* mostrado;
  } casos[] = {
      {"1;2;3;4;5;6;7;8;9;10;11;12", "Todos os meses"},
      {"1;4;7;10", "Jan, Abr, Jul, Out"},
      {" 12 ; 3", "Dez, Mar"},
      {"3;3", "Mar"},
      {"1;13", "1;13"},  // not a months list: as typed
      {"", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TnDatasetModel::TextoExibicao(QString::fromUtf8(c.guardado), meses), QString::fromUtf8(c.mostrado))
        << c.guardado;
}
