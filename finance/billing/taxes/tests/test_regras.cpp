// Lookup rules of the billing run's tax steps.
#include <gtest/gtest.h>

#include "ZuliRegrasFaturamento.h"

using namespace zuli::regras;
using namespace platform;

namespace {

// The list receives the column's value from the current row and from the one after it, provided
// both have the same client and service. Otherwise it is emptied and the result is false. In both
// cases the cursor returns to the row it was on.
TEST(RegrasFaturamento, NextRowSameClientAndService) {
  Dataset ds;
  ds.setFieldDefs({{.name = "CODIGOCLIENTE", .type = FieldType::Integer},
                   {.name = "CODIGOSERVICOESCRIT", .type = FieldType::Integer},
                   {.name = "CODIGOEXCECAO", .type = FieldType::Integer}});
  ds.open();
  for (auto [c, s, e] : {std::tuple{1, 10, 7}, {1, 10, 8}, {1, 10, 9}, {2, 10, 3}}) {
    ds.append();
    ds["CODIGOCLIENTE"].setValue(c);
    ds["CODIGOSERVICOESCRIT"].setValue(s);
    ds["CODIGOEXCECAO"].setValue(e);
    ds.post();
  }
  // A leftover entry, to show that the list is replaced and not added to.
  QStringList textos{"velho"};
  ds.first();
  EXPECT_TRUE(ProximaLinhaMesmoClienteServico(ds, "CODIGOEXCECAO", textos));
  EXPECT_EQ(textos, (QStringList{"7", "8"}));  // only the next row counts
  EXPECT_EQ(ds.recNo(), 1);
  // Row 3 is the last of client 1; the next row has the same service but another client, so there
  // is no pair.
  ds.setRecNo(3);
  EXPECT_FALSE(ProximaLinhaMesmoClienteServico(ds, "CODIGOEXCECAO", textos));
  EXPECT_TRUE(textos.isEmpty());
  EXPECT_EQ(ds.recNo(), 3);
  ds.last();
  EXPECT_FALSE(ProximaLinhaMesmoClienteServico(ds, "CODIGOEXCECAO", textos));
  EXPECT_TRUE(textos.isEmpty());
  EXPECT_EQ(ds.recNo(), 4);
}

// With the cut on, the code is what follows the bar, or empty when there is no bar. With it off,
// the municipal text is ignored and the systems that need it take the digits of the activity code.
// These keep a leading zero, as "0111-3/01" gives "0111301", while a code with no digits gives
// "0".
TEST(RegrasFaturamento, MunicipalTaxationCode) {
  struct Caso {
    bool cortar;
    QString municipal;
    int sistema;
    Localidade estab;
    QString ativ, esperado;
  } casos[] = {
      {true, "1.05|6201501", 74, {"SC", 137}, "62.01-5-01", "6201501"},
      {true, "1.05", 74, {"SC", 137}, "62.01-5-01", ""},
      {false, "1.05|x", 6, {"AL", 47}, "62.01-5-01", "6201501"},
      {false, "1.05", 6, {"SC", 47}, "62.01-5-01", ""},  // system 6 outside AL/47
      {false, "1.05", 6, {"AL", 48}, "62.01-5-01", ""},
      {false, "1.05", 126, {"SC", 1}, "0111-3/01", "0111301"},
      {false, "1.05", 17, {"SC", 1}, "-/-", "0"},  // no digits
      {false, "1.05", 3, {"SC", 1}, "62.01-5-01", ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(PegarCodigoTribMunicServico(c.cortar, c.municipal, c.sistema, c.estab, c.ativ), c.esperado)
        << c.sistema << " " << c.municipal.toStdString();
  EXPECT_TRUE(ItemTemCodigoAtividade("1.05|6201501"));
  EXPECT_FALSE(ItemTemCodigoAtividade("1.05"));
}

// State and municipality must both match for client and office, with the state's letter case
// ignored. The caller's name needs exactly one segment before it, again in any case: the bare name
// and one with two segments are refused.
TEST(RegrasFaturamento, SC137AndMovementConference) {
  EXPECT_TRUE(ClienteEEscritorioEmSC137({"sc", 137}, {"SC", 137}));
  EXPECT_FALSE(ClienteEEscritorioEmSC137({"SC", 137}, {"SC", 138}));
  EXPECT_FALSE(ClienteEEscritorioEmSC137({"PR", 137}, {"SC", 137}));
  EXPECT_TRUE(ChamadoPelaConferenciaMovimento("Rel\\qopaorConferenciaMovimento"));
  EXPECT_FALSE(ChamadoPelaConferenciaMovimento("QOPAORCONFERENCIAMOVIMENTO"));
  EXPECT_FALSE(ChamadoPelaConferenciaMovimento(""));  // interactive run
  EXPECT_FALSE(ChamadoPelaConferenciaMovimento("A\\B\\QOPAORCONFERENCIAMOVIMENTO"));
}

}  // namespace
