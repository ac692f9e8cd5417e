#include <platform/inscricao.h>
#include <platform/error.h>
#include <platform/text.h>

#include <gtest/gtest.h>
#include <qtprint.h>

using namespace platform;

static QString U(const char* s) { return QString::fromUtf8(s); }

TEST(Text, VisibleTextAndEmailAddresses) {
  EXPECT_EQ(Nutil::TextoVisivel(U("linha\r\nvalor\tfim\x1b\x7f ação")), U("linha\\r\\nvalor\\tfim\\x1B\\x7F ação"));
  const std::pair<const char*, bool> emails[] = {
      {"financeiro@cliente.com.br", true},
      {"a.b-c@x.io", true},
      {"padaria.com.br", false},
      {"a@b", false},
      {"a@b.", false},
      {"a b@c.com", false},
      {"a@b.com;c@d.com", false},
      {"@x.com", false},
      {"a@@x.com", false},
  };
  for (const auto& [texto, valido] : emails) EXPECT_EQ(Nutil::EhEnderecoEmail(texto), valido) << texto;
}

TEST(Text, Padding) {
  struct Row {
    bool left;
    const char* text;
    int width;
    char fill;
    const char* expected;
  } rows[] = {
      {true, "2024", 2, '0', "24"},  // two-digit years keep the rightmost characters
      {true, "7", 3, '0', "007"},    {true, "abc", 3, ' ', "abc"},
      {true, "abc", 0, ' ', ""},     {false, "Razão Social Longa", 5, ' ', "Razão"},
      {false, "ab", 4, '.', "ab.."},
  };
  for (const auto& r : rows) {
    const QString got = r.left ? Nutil::PreencherEsquerda(U(r.text), r.width, QChar(r.fill))
                               : Nutil::PreencherDireita(U(r.text), r.width, QChar(r.fill));
    EXPECT_EQ(got, U(r.expected)) << r.text << " " << r.width;
  }
}

// The digits 0 to 9 alone; a numeric field of a bank file takes "0" for none,
// zero-filled on the left and cut to its rightmost places.
TEST(Text, DigitsAndNumberFields) {
  struct Row {
    const char* in;
    const char* digits;
    const char* orZero;
  } rows[] = {
      {"12.345.678/0001-95", "12345678000195", "12345678000195"},
      {" 0042 ", "0042", "0042"},
      {"", "", "0"},
      {"SN", "", "0"},
      {"1A2b3", "123", "123"},
      {"１２", "", "0"},  // full-width digits are no digits of a file's field
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Nutil::SoDigitos(U(r.in)), U(r.digits)) << r.in;
    EXPECT_EQ(Nutil::SoDigitosOuZero(U(r.in)), U(r.orZero)) << r.in;
  }
  EXPECT_EQ(Nutil::ZerosEsquerda(U("42"), 5), U("00042"));
  EXPECT_EQ(Nutil::ZerosEsquerda(U("123456789"), 4), U("6789"));
  EXPECT_EQ(Nutil::ZerosEsquerda(U("0815"), 4), U("0815"));
}

TEST(Text, StripAccents) {
  struct Row {
    const char* in;
    const char* out;
  } rows[] = {
      {"Ação São João", "Acao Sao Joao"},
      {"ÇÃÉÍÕÚÂÊÔÀü", "CAEIOUAEOAu"},
      {"Nº 5, 1ª via", "No 5, 1a via"},
      {"ß ø € ½", "ß ø € ½"},  // not decomposable: kept
  };
  for (const auto& r : rows) EXPECT_EQ(Nutil::LimparAcentuacao(U(r.in)), U(r.out)) << r.in;
}

TEST(Text, Cleaning) {
  EXPECT_EQ(Nutil::LimparStrToInteger("12.345-67"), 1234567);
  EXPECT_EQ(Nutil::LimparStrToInteger("", 9), 9);
  EXPECT_EQ(Nutil::LimparStrToInteger("abc", -1), -1);
  EXPECT_EQ(Nutil::LimparStrToInteger("99999999999999999999", 3), 3);  // does not fit

  EXPECT_EQ(Nutil::LimparStrToAlphaNumeric(U("Nota nº 12-A/3")), "Notano12A3");
  EXPECT_EQ(Nutil::LimparStrToAlphaNumeric(U("12-A/3"), "-", false, "_"), "12-A_3");
  EXPECT_EQ(Nutil::LimparStrToAlphaNumeric(U("123AB"), QString(), true), "AB");
  EXPECT_EQ(Nutil::LimparStrToAlphaNumeric(U("123"), QString(), true), "");

  QString s = U("  1.01\t  Caixa \r\n geral ");
  EXPECT_EQ(Nutil::LimparString(s), "1.01 Caixa geral");
  EXPECT_EQ(s, "1.01 Caixa geral");
  QString t = U("ação; <x>");
  EXPECT_EQ(Nutil::LimparString(t, true, true, true), "ACAO X");
}

TEST(Text, ListsAndTokens) {
  EXPECT_EQ(Nutil::StrToStrArray("1.02.003", "."), QStringList({"1", "02", "003"}));
  EXPECT_TRUE(Nutil::StrToStrArray("").isEmpty());
  EXPECT_EQ(Nutil::StrArrayToStr({"a", "b"}, "|"), "a|b");

  QString lista;
  Nutil::Add(lista, "a", ", ");
  Nutil::Add(lista, "", ", ");
  Nutil::Add(lista, "", ", ", true);
  Nutil::Add(lista, "b", ", ");
  EXPECT_EQ(lista, "a, , b");

  EXPECT_EQ(Nutil::TemDados("(", "x", ")"), "(x)");
  EXPECT_EQ(Nutil::TemDados("(", "", ")"), "");
  EXPECT_TRUE(Nutil::InStrArray("abc", {"X", "ABC"}));
  EXPECT_FALSE(Nutil::InStrArray("abc", {"X", "ABC"}, false));

  QString texto = "a;b;;c";
  QStringList tokens;
  while (!texto.isEmpty()) tokens << Nutil::PegarProximoToken(texto, ";");
  EXPECT_EQ(tokens, QStringList({"a", "b", "", "c"}));

  EXPECT_EQ(Nutil::ContarQtdeChar('a', "banana"), 3);
  EXPECT_EQ(Nutil::ContarQtdeChar('a', "BANANA", true), 3);

  EXPECT_EQ(Nutil::PegarTextoEntre("<a>x</a><a>y</a>", "<a>", "</a>"), "x");
  EXPECT_EQ(Nutil::PegarTextoEntre("<a>x", "<a>", "</a>"), "");
  QString doc = "antes[meio]depois";
  EXPECT_EQ(Nutil::RecortarEntre(doc, "[", "]"), "meio");
  EXPECT_EQ(doc, "antesdepois");

  EXPECT_EQ(Nutil::WordWrapString("um dois tres quatro", 8), QStringList({"um dois", "tres", "quatro"}));
  EXPECT_EQ(Nutil::WordWrapString("abcdefghij", 4), QStringList({"abcd", "efgh", "ij"}));

  EXPECT_EQ(Nutil::VarToIntDef(QVariant(), 5), 5);
  EXPECT_EQ(Nutil::VarToIntDef(QString(" 12 "), 5), 12);
  EXPECT_EQ(Nutil::VarToIntDef(QString("1x"), 5), 5);
  EXPECT_EQ(Vdsfuncoes_u::TirarMascaraCEP("89.010-100"), "89010100");
}

TEST(Text, DatesByPattern) {
  EXPECT_EQ(Nutil::nStrToDateFmt("dd/mm/yyyy", "05/03/2024").date(), QDate(2024, 3, 5));
  EXPECT_EQ(Nutil::nStrToDateFmt("yyyymmdd", "20241231").date(), QDate(2024, 12, 31));
  EXPECT_EQ(Nutil::nStrToDateFmt("dd/mm/yyyy hh:nn:ss", "01/02/2024 13:45:10"),
            QDateTime(QDate(2024, 2, 1), QTime(13, 45, 10)));
  EXPECT_EQ(Nutil::nStrToDateFmt("dd/mm/yyyy hh:mm", "01/02/2024 13:45").time(), QTime(13, 45));
  EXPECT_EQ(Nutil::nStrToDateFmt("AAAAMMDDHHmmSS", "20150223143005"), QDateTime(QDate(2015, 2, 23), QTime(14, 30, 5)));
  EXPECT_THROW(Nutil::nStrToDateFmt("dd/mm/yyyy", "31/02/2024"), Error);
  EXPECT_THROW(Nutil::nStrToDateFmt("dd/mm/yyyy", "05/03/24x"), Error);
}

TEST(Text, TaxIds) {
  struct Row {
    int kind;
    const char* id;
    bool valid;
  } rows[] = {
      {0, "11.222.333/0001-81", true}, {0, "11222333000181", true},  {0, "11222333000182", false},
      {0, "00000000000000", false},    {0, "1122233300018", false},  {0, "12.ABC.345/01DE-35", true},
      {1, "529.982.247-25", true},     {1, "52998224725", true},     {1, "52998224726", false},
      {1, "111.111.111-11", false},    {1, "11222333000181", false},  // a CNPJ is no CPF
      {0, "529.982.247-25", false},    {2, "52998224725", false},
  };
  for (const auto& r : rows) EXPECT_EQ(Nutil::ValidarInscrFederal(r.kind, r.id), r.valid) << r.kind << " " << r.id;
  EXPECT_EQ(Nutil::DigitosCPF("529982247"), "25");
  EXPECT_EQ(Nutil::DigitosCNPJ("112223330001"), "81");
  EXPECT_EQ(Nutil::DigitosCPF("12"), "");
}

TEST(Text, FederalIdCanonicalFormAndMask) {
  struct Row {
    const char *typed, *canonical, *formatted;
    bool letters;
  } rows[] = {
      {"12.ABC.345/01DE-35", "12ABC34501DE35", "12.ABC.345/01DE-35", true},
      {"12.abc.345/01de-35", "12ABC34501DE35", "12.ABC.345/01DE-35", true},
      {" 12abc34501DE35 ", "12ABC34501DE35", "12.ABC.345/01DE-35", true},
      {"11.222.333/0001-81", "11222333000181", "11.222.333/0001-81", false},
      {"529.982.247-25", "52998224725", "529.982.247-25", false},
      {"52998224725", "52998224725", "529.982.247-25", false},
      {"", "", "", false},
      {"12.345", "12345", "12.345", false},  // neither length: kept as typed
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Nutil::InscrFederalCanonica(r.typed), r.canonical) << r.typed;
    EXPECT_EQ(Nutil::FormatarInscrFederal(r.typed), r.formatted) << r.typed;
    EXPECT_EQ(Nutil::InscrFederalComLetras(r.typed), r.letters) << r.typed;
  }
  // The canonical form keeps its check: the letters count in the check digits.
  EXPECT_TRUE(Nutil::ValidarCNPJ(Nutil::InscrFederalCanonica("12.abc.345/01de-35")));
  EXPECT_EQ(Nutil::DigitosCNPJ("12ABC34501DE"), "35");
}

TEST(Text, StateRegistrations) {
  struct Row {
    const char *uf, *ie, *mascara;
    bool valid;
  } rows[] = {
      {"SC", "251.040.852", "", true},
      {"SC", "251040852", "", true},
      {"SC", "251040853", "", false},
      {"SC", "25104085", "", false},
      {"PR", "123.45678-50", "", true},
      {"PR", "1234567851", "", false},
      {"RS", "224/3658792", "", true},
      {"RS", "2243658793", "", false},
      {"SP", "110.042.490.114", "", true},
      {"SP", "110042490115", "", false},
      {"SP", "110042491114", "", false},
      {"SP", "P-01100424.3/002", "", true},
      {"SC", "", "", true},
      {"SP", "isento", "", true},
      {"SC", "25104A852", "", false},
      {"SC", "P251040852", "", false},
      {"MG", "062.307.904/0081", "999.999.999/9999", true},
      {"MG", "062307904", "999.999.999/9999", false},
      {"AM", "12345", "", true},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Nutil::ValidarInscrEstSINTEGRA(r.ie, r.mascara, r.uf), r.valid) << r.uf << " " << r.ie;
  EXPECT_EQ(Nutil::FormatarConteudoMascara("999.999.999;1;_", "251040852"), "251.040.852");
  EXPECT_EQ(Nutil::FormatarConteudoMascara("999.999.999", "251.040.852"), "251.040.852");
  EXPECT_EQ(Nutil::FormatarConteudoMascara("999.999.999", "2510408"), "2510408");  // short: as typed
  EXPECT_EQ(Nutil::FormatarConteudoMascara("", "251040852"), "251040852");
}

TEST(Text, Masks) {
  EXPECT_EQ(Nutil::FormatarCNPJ("11222333000181"), "11.222.333/0001-81");
  EXPECT_EQ(Nutil::FormatarCPF("52998224725"), "529.982.247-25");
  EXPECT_EQ(Nutil::FormatarCEP("89010100"), "89010-100");
  EXPECT_EQ(Nutil::FormatarCEP("8901"), "8901");
}

TEST(Text, Cp1252AndLatin1) {
  EXPECT_EQ(toCp1252(U("Ação")), QByteArray("A\xE7\xE3o"));
  EXPECT_EQ(toCp1252(U("€")), QByteArray("\x80"));
  EXPECT_EQ(toCp1252(U("“x” – ok")), QByteArray("\x93x\x94 \x96 ok"));
  EXPECT_EQ(toCp1252(U("Łódź ✓")), QByteArray("?\xF3"
                                              "dz ?"));  // ó fits, ź loses its accent, Ł and ✓ do not
  EXPECT_EQ(toCp1252(U("😀")), QByteArray("?"));
  EXPECT_EQ(fromCp1252(QByteArray("A\xE7\xE3o \x80\x81")), U("Ação €\u0081"));
  // Every byte is one character, and each comes back as itself.
  QByteArray todos(256, '\0');
  for (int b = 0; b < 256; ++b) todos[b] = char(b);
  const QString lido = fromCp1252(todos);
  EXPECT_EQ(lido.size(), 256);
  EXPECT_EQ(lido.at(0x9C), QChar(0x0153));
  EXPECT_EQ(toCp1252(lido), todos);

  EXPECT_EQ(toLatin1Strict(U("São João")), QByteArray("S\xE3o Jo\xE3o"));
  EXPECT_THROW(toLatin1Strict(U("5 €")), Error);
  EXPECT_EQ(fromIso88591(QByteArray("S\xE3o \xBA")), U("São º"));
}
