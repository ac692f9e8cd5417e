#include <gtest/gtest.h>
#include <platform/registrofixo.h>

using namespace platform;
using namespace platform::registro;

namespace {

struct CasoCampo {
  const char* nome;
  Ajuste ajuste;
  int largura;
  Valor valor;
  const char* esperado;
  bool cabe;
};

// clang-format off
const CasoCampo kCasos[] = {
    {"NumeroZeros",         Ajuste::Numero,       5, " 42 ",                      "00042",    true},
    {"NumeroLongoDireita",  Ajuste::Numero,       3, "12345",                     "345",      false},
    {"NumeroZerosAMais",    Ajuste::Numero,       4, "00623",                     "0623",     true},
    {"ZerosAMaisEDigito",   Ajuste::ZerosEsquerda, 2, "0301",                     "01",       false},
    {"NumeroNegativo",      Ajuste::Numero,       4, qint64(-5),                  "00-5",     true},
    {"TextoCortado",        Ajuste::Texto,        4, "ABCDEF",                    "ABCD",     true},
    {"TextoQuebraDeLinha",  Ajuste::Texto,        5, "A\r\nB",                    "A  B ",    true},
    {"TextoInteiroLongo",   Ajuste::TextoInteiro, 3, "ABCD",                      "ABC",      false},
    {"TextoDireita",        Ajuste::TextoDireita, 4, "XY",                        "  XY",     true},
    {"TextoDireitaLongo",   Ajuste::TextoDireita, 2, "ABCD",                      "CD",       true},
    {"DataCurta",           Ajuste::DataCurta,    6, QDate(2026, 3, 9),           "090326",   true},
    {"DataLonga",           Ajuste::DataLonga,    8, QDate(2026, 3, 9),           "09032026", true},
    {"DataNenhuma",         Ajuste::DataCurta,    6, QDate(),                     "000000",   true},
    {"DataLargura",         Ajuste::DataLonga,    6, QDate(2026, 3, 9),           "032026",   false},  // ddmmyyyy in 6
    {"CentavosMeioAcima",   Ajuste::Centavos,     6, Decimal::fromString("12.345"), "001235", true},
    {"CentavosNegativo",    Ajuste::Centavos,     4, Decimal::fromString("-1.00"),  "0000",   false},
    {"CentavosLongo",       Ajuste::Centavos,     3, Decimal::fromString("12.34"),  "234",    false},
    {"CentavosDeTexto",     Ajuste::Centavos,     5, "1.5",                       "00150",    true},
};
// clang-format on

class CampoDoRegistro : public testing::TestWithParam<CasoCampo> {};

TEST_P(CampoDoRegistro, PreencheAteALargura) {
  const CasoCampo& c = GetParam();
  Problemas p;
  const QString r = MontarRegistro({{1, c.largura, c.ajuste, c.valor, c.nome}}, c.largura, p);
  EXPECT_EQ(r.toStdString(), c.esperado);
  EXPECT_EQ(p.naoCabem.isEmpty(), c.cabe);
  EXPECT_TRUE(p.leiaute.isEmpty()) << p.leiaute.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Tipos, CampoDoRegistro, testing::ValuesIn(kCasos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST(RegistroFixo, NaoCabemNomeiaAsLinhas) {
  Problemas p;
  const QString r = MontarRegistro(
      {{1, 2, Ajuste::Numero, "123", "a"}, {3, 2, Ajuste::Texto, "OK", "b"}, {5, 1, Ajuste::TextoInteiro, "XY", "c"}},
      5, p);
  EXPECT_EQ(r, "23OKX");
  EXPECT_EQ(p.naoCabem, (QList<qsizetype>{0, 2}));
  EXPECT_TRUE(p.leiaute.isEmpty());
}

// The refusal names what the record is for, the field by its name (or its
// positions) and the value that did not fit.
TEST(RegistroFixo, NaoCabeNomeiaRegistroCampoEValor) {
  EXPECT_EQ(NaoCabe({18, 3, Ajuste::Numero, "1234", ""}, "Título 7"),
            "Título 7: o valor \"1234\" não cabe no campo das posições 18 a 20, de 3 posições; nada foi gravado.");
  EXPECT_EQ(NaoCabe({38, 10, Ajuste::Numero, "12345678901", "Nosso Número"}, "Título 7"),
            "Título 7: o valor \"12345678901\" não cabe no campo \"Nosso Número\" (posições 38 a 47), de 10 "
            "posições; nada foi gravado.");
  EXPECT_EQ(NaoCabe({1, 3, Ajuste::Exato, "12", "Banco"}, "Header do arquivo"),
            "Header do arquivo: o campo \"Banco\" (posições 1 a 3) precisa de exatamente 3 posições e o valor "
            "\"12\" tem 2; nada foi gravado.");
}

TEST(RegistroFixo, LinhaForaDoLugarOuTamanhoErrado) {
  Problemas sobreposta;
  MontarRegistro({{1, 3, Ajuste::Texto, "A", "primeiro"}, {3, 2, Ajuste::Texto, "B", "segundo"}}, 4, sobreposta);
  EXPECT_TRUE(sobreposta.leiaute.contains("segundo")) << sobreposta.leiaute.toStdString();
  EXPECT_TRUE(sobreposta.leiaute.contains("3")) << sobreposta.leiaute.toStdString();

  Problemas lacuna;
  MontarRegistro({{1, 1, Ajuste::Texto, "A", "primeiro"}, {3, 1, Ajuste::Texto, "B", "segundo"}}, 3, lacuna);
  EXPECT_TRUE(lacuna.leiaute.contains("segundo")) << lacuna.leiaute.toStdString();

  Problemas curto;
  MontarRegistro({{1, 3, Ajuste::Texto, "A", "primeiro"}}, 400, curto);
  EXPECT_TRUE(curto.leiaute.contains("400")) << curto.leiaute.toStdString();
}

// A base of four rows over 1-10 ("AA", "BBB", "C", "DDDD") and the record
// that comes out once a layout's rows are spliced in; an empty record: refused.
struct CasoTroca {
  const char* nome;
  QList<Campo> trocas;
  const char* esperado;
};

QString Texto(const QList<Campo>& c) {
  Problemas p;
  return MontarRegistro(c, 10, p);
}

TEST(RegistroFixo, SubstituirPorPosicaoOuPorTrecho) {
  const QList<Campo> base{{1, 2, Ajuste::Texto, "AA"},
                          {3, 3, Ajuste::Texto, "BBB"},
                          {6, 1, Ajuste::Texto, "C"},
                          {7, 4, Ajuste::Texto, "DDDD"}};
  const CasoTroca casos[] = {
      {"Nenhuma", {}, "AABBBCDDDD"},
      {"UmaPorPosicao", {{3, 3, Ajuste::Numero, 7}}, "AA007CDDDD"},
      {"DuasSeparadas", {{1, 2, Ajuste::Texto, "x"}, {7, 4, Ajuste::Texto, "y"}}, "x BBBCy   "},
      {"UmaSobreDuas", {{3, 4, Ajuste::Numero, 0}}, "AA0000DDDD"},
      {"TrechoDividido", {{7, 1, Ajuste::Texto, "1"}, {8, 3, Ajuste::Texto, "234"}}, "AABBBC1234"},
      {"TrechoQueAtravessa", {{1, 1, Ajuste::Texto, "z"}, {2, 5, Ajuste::Texto, ""}}, "z     DDDD"},
      {"ComecaDentro", {{4, 2, Ajuste::Texto, "q"}}, ""},
      {"TerminaDentro", {{3, 2, Ajuste::Texto, "q"}}, ""},
      {"LarguraDiferente", {{6, 2, Ajuste::Texto, "q"}}, ""},
      {"ForaDaOrdem", {{7, 4, Ajuste::Texto, "y"}, {1, 2, Ajuste::Texto, "x"}}, ""},
      {"AlemDoFim", {{7, 5, Ajuste::Texto, "y"}}, ""},
  };
  for (const CasoTroca& c : casos) {
    QString problema;
    const QList<Campo> r = Substituir(base, c.trocas, problema);
    if (*c.esperado) {
      EXPECT_TRUE(problema.isEmpty()) << c.nome << ": " << problema.toStdString();
      EXPECT_EQ(Texto(r), c.esperado) << c.nome;
    } else {
      EXPECT_FALSE(problema.isEmpty()) << c.nome;
      EXPECT_EQ(Texto(r), "AABBBCDDDD") << c.nome;
    }
  }
}

}  // namespace
