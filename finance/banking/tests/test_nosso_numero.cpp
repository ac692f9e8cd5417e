// Title numbers and their check digits per bank, worked by each bank's
// published rule; the Sicredi month code; the CEF helpers.
#include <gtest/gtest.h>
#include <platform/error.h>

#include <platform/finance/nosso_numero.h>

using namespace zuli::banco;

namespace {

struct Caso {
  const char* banco;
  const char* base;
  const char* numero;
  int carteira;
  int correspondente;
  const char* esperado;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.banco << ' ' << c.numero; }

class NossoNumeroPorBanco : public ::testing::TestWithParam<Caso> {};

TEST_P(NossoNumeroPorBanco, CheckDigitFollowsTheBanksRule) {
  const Caso& c = GetParam();
  EXPECT_EQ(GerarNossoNumero(c.banco, c.base, c.numero, false, c.carteira, QDate(2024, 1, 10), c.correspondente),
            QString::fromLatin1(c.esperado));
}

// Itaú's manual: agency 0057, account 12345, carteira 110, number 12345678, DAC 8.
// Bradesco's manual: carteira 19, number 00000000002, digit 8; a remainder of 1 prints P.
INSTANTIATE_TEST_SUITE_P(
    Bancos, NossoNumeroPorBanco,
    ::testing::Values(Caso{"341", "005712345110", "12345678", 110, 0, "123456788"},
                      Caso{"341", "005712345126", "12345678", 126, 0, "123456785"},  // carteira-only DAC
                      Caso{"237", "19", "2", 0, 0, "000000000028"}, Caso{"237", "19", "1", 0, 0, "00000000001P"},
                      Caso{"237", "092413", "1", 0, 237, "02413000001P"},
                      Caso{"1", "1234567", "42", 0, 0, "12345670000000042"},  // seven-digit agreement: no digit
                      Caso{"001", "123456", "1", 0, 0, "123456000017"}, Caso{"1", "1234", "1", 0, 0, "123400000011"},
                      Caso{"104", "", "1", 1, 0, "140000000000000014"},
                      Caso{"104", "", "25", 2, 0, "240000000000000250"},
                      // Sicredi's manual: agency 0165, post 02, beneficiary 00623, 07/200003-1.
                      Caso{"748", "0165020062307200003", "3", 0, 0, "072000031"},
                      Caso{"756", "40920000165735", "1", 0, 0, "00000014"},
                      // Santander's manual: 566612457800, digit 2.
                      Caso{"33", "", "566612457800", 0, 0, "5666124578002"},
                      Caso{"4", "0000057", "57", 0, 0, "00000574"},
                      Caso{"85", "0002227", "5", 0, 0, "00002227000000005"}, Caso{"41", "", "274", 0, 0, "0000027413"},
                      Caso{"389", "00100000000005", "5", 0, 0, "00000000057"},
                      Caso{"409", "0", "502", 0, 0, "00000005029"}));  // ten digits whatever the sequence

TEST(NossoNumero, RefusesANumberThatIsNotDigits) {
  EXPECT_THROW(GerarNossoNumero("341", "005712345110", "12A", false, 110, {}, 0), platform::Error);
  EXPECT_EQ(GerarNossoNumero("341", "005712345110", "12345678", true, 110, {}, 0), QStringLiteral("12345678-8"));
}

TEST(NossoNumero, CefHelpersAndSicrediMonth) {
  // SICOB: "82" and eight digits; 8200000029 weighs 52, remainder 8, digit 3.
  EXPECT_EQ(NossoNumeroSicobCEF(QStringLiteral("29"), false), QStringLiteral("82000000293"));
  EXPECT_EQ(NossoNumeroSicobCEF(QStringLiteral("11"), true), QStringLiteral("8200000011-0"));  // 33: remainder 0
  EXPECT_THROW(NossoNumeroSicobCEF(QStringLiteral("1-1"), false), platform::Error);
  EXPECT_EQ(M11NossoNumeroCEF(QStringLiteral("14000000000000001")), QChar(u'4'));
  EXPECT_TRUE(EhCodigoBeneficiario7DigitosCEF(QStringLiteral("1234567")));
  EXPECT_FALSE(EhCodigoBeneficiario7DigitosCEF(QStringLiteral("123456")));
  EXPECT_FALSE(EhCodigoBeneficiario7DigitosCEF(QStringLiteral("12345a7")));
  const char esperado[] = "123456789OND";
  for (int m = 1; m <= 12; ++m) EXPECT_EQ(PegarCodigoMesSicredi(QDate(2024, m, 1)), QChar(esperado[m - 1])) << m;
}

}  // namespace
