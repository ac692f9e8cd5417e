// The barcode, the digitable line and every bank's rule. Expected values were
// worked out by hand from the FEBRABAN layout and the banks' collection
// layouts; the check digits are verified here by routines of the test's own.
#include <platform/finance/boleto_bancos.h>

#include <platform/error.h>
#include <platform/messages.h>

#include <gtest/gtest.h>

#include <functional>

using namespace zuli::boleto;
using platform::Decimal;
using platform::TnTipoMensagem;

namespace {

// Independent check digits: modulo 11 (weights 2..9 from the right; 0, 10, 11
// give 1) and modulo 10 (weights 2, 1; products summed by their digits).
int Geral(const QString& d43) {
  // For the BB_convenio7 barcode the weighted sum s is 623; 623 % 11 is 7 and 11 - 7 gives the 4
  // found at its fifth position.
  int s = 0, p = 2;
  for (int i = d43.size() - 1; i >= 0; --i) {
    s += d43[i].digitValue() * p;
    // The weight goes back to 2 after 9, so over 43 digits the run of eight weights repeats five
    // times and a bit.
    p = p == 9 ? 2 : p + 1;
  }
  // The remainder is taken from 11, so remainder 1 gives 10 and remainder 0 gives 11. Neither fits
  // in one position, and the next line turns both into 1.
  const int dv = 11 - s % 11;
  return dv == 0 || dv > 9 ? 1 : dv;
}
int Dez(const QString& d) {
  int s = 0, p = 2;
  for (int i = d.size() - 1; i >= 0; --i) {
    // The product is at most 18, so x / 10 + x % 10 is the sum of its digits: 9 * 2 = 18 counts as
    // 9.
    const int x = d[i].digitValue() * p;
    s += x / 10 + x % 10;
    p = p == 2 ? 1 : 2;
  }
  // The outer % 10 turns a 10 into 0 when the sum is a multiple of ten. For "001900000" the sum is
  // 9 + 2 = 11, which gives 9, the last digit of "00190.00009".
  return (10 - s % 10) % 10;
}

// The title that the tests start from. It sets no bank, so each test has to set d.banco before
// composing. The expected strings below are built from these values, and changing one here means
// working them out again.
DadosBoleto Base() {
  DadosBoleto d;
  d.agencia = "1234";
  d.digitoAgencia = "5";
  d.conta = "56789";
  d.digitoConta = "0";
  d.convenio = "1234567";
  // The banks take this field differently: the BB cases with four and six digits of agreement use
  // the 00123456 before the hyphen, while Sicoob's "98765-4" goes in with its last digit, as
  // 0987654.
  d.cedente = "00123456-7";
  d.carteira = 17;
  d.sequencia = 89;
  d.emissao = QDate(2025, 1, 10);
  // The last day of the factor's old cycle, so cases that keep this due date carry 9999 in the
  // barcode.
  d.vencimento = QDate(2025, 2, 21);
  d.valor = Decimal::fromString("150.00");
  // Kept in another year than the issue and due dates, so a result shows which date a rule reads:
  // the "24" in Sicredi's number can come from this one alone.
  d.hoje = QDate(2024, 6, 1);
  // The refusal test looks for this number at the start of the error text.
  d.documento = "77";
  return d;
}

// One bank's title and what it must give. An empty string means that the value is not checked, so
// a case can pin just the part that was worked out. The cases fill the fields by position, so a
// new field belongs at the end, or each of them has to be changed.
struct Caso {
  // Also the name of the generated test, so it has to be unique and made of letters, digits and
  // underscores.
  const char* nome;
  std::function<void(DadosBoleto&)> ajuste;
  QString campoLivre;  // whole free field; or its start / end alone
  QString inicio, fim;
  QString nossoNumero;
  QString carteira;
  QString codigoBarra, linha;  // where worked out in full
};

// GoogleTest finds this through the argument's namespace and prints the case's name on a failure,
// in place of the raw bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class RegrasBancosTest : public ::testing::TestWithParam<Caso> {};

TEST_P(RegrasBancosTest, CompoeNumeroCampoLivreEBarras) {
  const Caso& c = GetParam();
  DadosBoleto d = Base();
  // Has to run before composing, because the bank is set here.
  c.ajuste(d);
  // The empty second argument is the callback for notices; AvisosDeConfiguracaoNaoImpedemOBoleto
  // passes a real one.
  const Boleto b = ComporBoleto(d, {});
  // The free field is the last 25 digits, after bank (3), currency (1), general digit (1), due
  // factor (4) and value (10), which add up to 19.
  const QString campo = b.codigoBarra.mid(19);

  // Every bank: 44 digits, the general digit of the other 43 at position 5,
  // the line's three field digits, and the line giving back the barcode.
  ASSERT_EQ(b.codigoBarra.size(), 44) << b.codigoBarra.toStdString();
  // This stops the test before Geral runs, since digitValue() gives -1 for anything but a digit
  // and would spoil the sum.
  for (const QChar ch : b.codigoBarra) ASSERT_TRUE(ch.isDigit());
  EXPECT_EQ(b.codigoBarra.left(3), QString::number(d.banco).rightJustified(3, u'0'));
  EXPECT_EQ(b.codigoBarra.mid(3, 1), "9");
  // The general digit sits at index 4 and is left out of its own sum: left(4) and mid(5) join the
  // other 43 digits.
  EXPECT_EQ(b.codigoBarra.mid(4, 1).toInt(), Geral(b.codigoBarra.left(4) + b.codigoBarra.mid(5)));
  EXPECT_EQ(b.codigoBarra.mid(5, 4), FatorVencimento(d.vencimento));
  // Without separators the line is 47 digits: fields of 9, 10 and 10, each followed by its check
  // digit, then the general digit and the 14 digits of factor and value. The check digits
  // therefore sit at 9, 20 and 31.
  const QString l = QString(b.linhaDigitavel).remove(' ').remove('.');
  ASSERT_EQ(l.size(), 47) << b.linhaDigitavel.toStdString();
  EXPECT_EQ(l.mid(9, 1).toInt(), Dez(l.left(9)));
  EXPECT_EQ(l.mid(20, 1).toInt(), Dez(l.mid(10, 10)));
  EXPECT_EQ(l.mid(31, 1).toInt(), Dez(l.mid(21, 10)));
  // The formatted line goes in, so this also covers the removal of the dots and spaces.
  EXPECT_EQ(CodigoBarraDaLinha(b.linhaDigitavel), b.codigoBarra);

  // From here on the case's own expectations, each skipped when it was left empty.
  if (!c.campoLivre.isEmpty()) EXPECT_EQ(campo, c.campoLivre);
  if (!c.inicio.isEmpty()) EXPECT_TRUE(campo.startsWith(c.inicio)) << campo.toStdString();
  if (!c.fim.isEmpty()) EXPECT_TRUE(campo.endsWith(c.fim)) << campo.toStdString();
  if (!c.nossoNumero.isEmpty()) EXPECT_EQ(b.nossoNumero, c.nossoNumero);
  if (!c.carteira.isEmpty()) EXPECT_EQ(b.carteira, c.carteira);
  if (!c.codigoBarra.isEmpty()) EXPECT_EQ(b.codigoBarra, c.codigoBarra);
  if (!c.linha.isEmpty()) EXPECT_EQ(b.linhaDigitavel, c.linha);
}

// Builds the adjustment for cases that change nothing but the bank. The number is captured by
// value because the returned lambda outlives the call.
const auto banco = [](int n) { return [n](DadosBoleto& d) { d.banco = n; }; };

INSTANTIATE_TEST_SUITE_P(
    Bancos, RegrasBancosTest,
    ::testing::Values(Caso{"BB_convenio7",
                           banco(1),
                           "0000001234567000000008917",
                           {},
                           {},
                           "12345670000000089",
                           "17",
                           "00194999900000150000000001234567000000008917",
                           "00190.00009 01234.567004 00000.089177 4 99990000015000"},
                      Caso{"BB_convenio6",
                           [](DadosBoleto& d) {
                             d.banco = 1;
                             // The agreement's length chooses the layout. Six digits give 123456,
                             // the sequence in five (00089), agency 1234, cedente 00123456 and
                             // wallet 17.
                             d.convenio = "123456";
                           },
                           "1234560008912340012345617",
                           {},
                           {},
                           "123456000890",
                           {},
                           "00199999900000150001234560008912340012345617",
                           "00191.23454 60008.912341 00123.456170 9 99990000015000"},
                      Caso{"BB_convenio4",
                           [](DadosBoleto& d) {
                             d.banco = 1;
                             // With four digits the sequence widens to seven places: 1234,
                             // 0000089, 1234, 00123456, 17. The total stays at 25.
                             d.convenio = "1234";
                           },
                           "1234000008912340012345617",
                           {},
                           {},
                           "123400000895",
                           {},
                           "00193999900000150001234000008912340012345617"},
                      Caso{"Nordeste", banco(4), "1234005678900000089217000", {}, {}, {}, {}, {}, {}},
                      Caso{"Santander033_carteira101",
                           [](DadosBoleto& d) {
                             d.banco = 33;
                             d.cedente = "1234567";
                             // This wallet has a name of its own, which is printed instead of the
                             // number; the barcode still ends in 101.
                             d.carteira = 101;
                           },
                           "9123456700000000008920101",
                           {},
                           {},
                           "0000000000892",
                           QStringLiteral("Cobrança Simples ECR"),
                           "03391999900000150009123456700000000008920101"},
                      Caso{"Santander008_corta",
                           [](DadosBoleto& d) {
                             d.banco = 8;
                             d.cedente = "1234567";
                             // Nine digits of sequence, of which bank 8 keeps the last four:
                             // 000000006789. The next case gives bank 33 the same number and gets
                             // it whole, 000123456789.
                             d.sequencia = 123456789;
                           },
                           {},
                           "91234567000000006789",
                           {},
                           {},
                           {},
                           {}},
                      Caso{"Santander033_nao_corta",
                           [](DadosBoleto& d) {
                             d.banco = 33;
                             d.cedente = "1234567";
                             d.sequencia = 123456789;
                           },
                           {},
                           "91234567000123456789",
                           {},
                           {},
                           {},
                           {}},
                      Caso{"BESC_registrada", banco(27), {}, "00000892023405678902027", {}, {}, {}, {}},
                      Caso{"BESC_direta",
                           [](DadosBoleto& d) {
                             d.banco = 27;
                             d.tipoCobranca = 336;
                             d.convenio = "123";
                             // The start holds 23 of the 25 digits, with the sequence as
                             // 0000000045 before the closing 027; the last two are covered by the
                             // general checks alone.
                             d.sequencia = 45;
                           },
                           {},
                           "00123000170000000045027",
                           {},
                           {},
                           {},
                           {}},
                      Caso{"Banrisul", banco(41), {}, "2112340012345", {}, {}, {}, {}},
                      Caso{"Uniprime", banco(84), {}, "123417000000000890056789", "0", {}, {}, {}},
                      Caso{"Cecred", banco(85), "2345670056789000000008917", {}, {}, {}, {}, {}},
                      Caso{"Unicred091",
                           banco(91),
                           {},
                           "12340000567890"
                           "25",
                           {},
                           {},
                           {},
                           {}},
                      Caso{"Unicred136", banco(136), {}, "123400005678900000000089", {}, {}, {}, {}},
                      Caso{"CEF_sigcb_carteira14",
                           [](DadosBoleto& d) {
                             d.banco = 104;
                             d.cedente = "123456-0";
                             // Our number 24000000000000089 is split up in the free field: after
                             // 1234560 come 000, then the 2, 000, the 4, 000000089 and a check
                             // digit. Wallet 14 gives the leading 2 and "SR".
                             d.carteira = 14;
                           },
                           "1234560000200040000000890",
                           {},
                           {},
                           "24000000000000089-6",
                           "SR",
                           "10497999900000150001234560000200040000000890"},
                      Caso{"CEF_sigcb_carteira12",
                           [](DadosBoleto& d) {
                             d.banco = 104;
                             d.cedente = "123456-0";
                             // Same title in wallet 12: the leading 2 becomes 1, the printed
                             // wallet "RG", and both check digits change with it.
                             d.carteira = 12;
                           },
                           "1234560000100040000000897",
                           {},
                           {},
                           "14000000000000089-8",
                           "RG",
                           {}},
                      Caso{"CEF_14_carteira11",
                           [](DadosBoleto& d) {
                             d.banco = 104;
                             d.cedente = "12300012345678";
                             d.carteira = 11;
                           },
                           // "82", the sequence in eight and its digit, then agency, operation and account.
                           "8200000089123412300123456",
                           {},
                           {},
                           "82000000897",
                           "CS",
                           {}},
                      Caso{"CEF_14_carteira12",
                           [](DadosBoleto& d) {
                             d.banco = 104;
                             d.cedente = "12300012345678";
                             // The same bank and wallet as CEF_sigcb_carteira12, yet "CR" is
                             // printed and not "RG": the form of the cedente decides which rule
                             // applies.
                             d.carteira = 12;
                           },
                           {},
                           {},
                           {},
                           {},
                           "CR",
                           {}},
                      Caso{"Bradesco",
                           [](DadosBoleto& d) {
                             d.banco = 237;
                             // Agency 1234, wallet in two digits (09), sequence in eleven, account
                             // in seven (0056789) and a closing 0. The 5 that ends our number is
                             // not part of the barcode.
                             d.carteira = 9;
                           },
                           "1234090000000008900567890",
                           {},
                           {},
                           "000000000895",
                           {},
                           "23798999900000150001234090000000008900567890"},
                      Caso{"Bradesco_correspondente",
                           [](DadosBoleto& d) {
                             d.banco = 237;
                             d.carteira = 9;
                             d.correspondente = 237;
                             d.prefixo = "5";
                             // The number is built from the issue year, the prefix and the
                             // sequence: 23, 005 and 000089 fill the eleven places that the plain
                             // Bradesco case gives to the sequence. A year other than the base
                             // title's 25 shows where the 23 comes from.
                             d.emissao = QDate(2023, 5, 2);
                           },
                           "1234092300500008900567890",
                           {},
                           {},
                           "230050000891",
                           {},
                           "23796999900000150001234092300500008900567890"},
                      Caso{"Real275", banco(275), {}, "12340056789", {}, {}, {}, {}},
                      Caso{"Real356", banco(356), {}, "12340056789", {}, {}, {}, {}},
                      Caso{"Itau_conta1234",
                           [](DadosBoleto& d) {
                             d.banco = 341;
                             // The account is padded to five places, 01234. Modulo 10 over 1234,
                             // 01234, 109 and 00000089 sums to 58, which gives the 2 after the
                             // sequence; over agency and account alone it sums to 30, which gives
                             // the 0.
                             d.conta = "1234";
                             d.carteira = 109;
                           },
                           "1090000008921234012340000",
                           {},
                           {},
                           "00000089-2",
                           "109",
                           "34196999900000150001090000008921234012340000",
                           "34191.09008 00008.921231 40123.400000 6 99990000015000"},
                      Caso{"Mercantil", banco(389), {}, "1234", "0012345672", {}, {}, {}},
                      Caso{"HSBC_registrada",
                           [](DadosBoleto& d) {
                             d.banco = 399;
                             // Start (10 digits) and end (14) leave a single position between
                             // them, the check digit after the sequence.
                             d.convenio = "12345";
                           },
                           {},
                           "1234500089",
                           "123400567890"
                           "01",
                           {},
                           {},
                           {}},
                      Caso{"HSBC_sem_registro",
                           [](DadosBoleto& d) {
                             d.banco = 399;
                             d.tipoCobranca = 2;
                             d.cedente = "1234567";
                             // The last day of a leap year tests the date part: day 366 and the
                             // year's last digit 4 make 3664, followed by a fixed 2. The due
                             // factor is 9947, 52 days before 9999.
                             d.vencimento = QDate(2024, 12, 31);
                           },
                           "1234567000000000008936642",
                           {},
                           "36642",
                           {},
                           {},
                           "39994994700000150001234567000000000008936642"},
                      Caso{"Unibanco_registrada",
                           [](DadosBoleto& d) {
                             d.banco = 409;
                             // The due date goes into the free field as 240305, after the 04. It
                             // is also 353 days before the base title's, hence factor 9646.
                             d.vencimento = QDate(2024, 3, 5);
                           },
                           "0424030512345000000008929",
                           "04240305",
                           {},
                           "1/0000000089-2/9",
                           {},
                           "40996964600000150000424030512345000000008929"},
                      Caso{"Unibanco_especial",
                           [](DadosBoleto& d) {
                             d.banco = 409;
                             d.tipoCobranca = 2;
                             // The 5, the cedente and the padded sequence make 24 digits; the last
                             // one, a check digit, is not pinned here.
                             d.cedente = "1234567";
                           },
                           {},
                           "512345670000000000000089",
                           {},
                           {},
                           {},
                           {}},
                      Caso{"Safra", banco(422), {}, "723405000567890", "2", {}, {}, {}},
                      Caso{"Sicredi_registrada",
                           [](DadosBoleto& d) {
                             d.banco = 748;
                             d.posto = "05";
                             // After 3 and 1 comes our number without its separators, 242000890,
                             // then agency 1234, posto 05, cedente 12345, a fixed 10 and the check
                             // digit.
                             d.cedente = "12345";
                           },
                           "3124200089012340512345101",
                           "31242",
                           {},
                           "24/200089-0",
                           {},
                           "74891999900000150003124200089012340512345101"},
                      Caso{"Sicredi_outra",
                           [](DadosBoleto& d) {
                             d.banco = 748;
                             d.posto = "05";
                             d.cedente = "12345";
                             // This charge type changes the first digit from 3 to 1 and so the
                             // last one from 1 to 8; our number stays the same.
                             d.tipoCobranca = 336;
                           },
                           "1124200089012340512345108",
                           "11242",
                           {},
                           "24/200089-0",
                           {},
                           {}},
                      Caso{"Sicoob_carteira1",
                           [](DadosBoleto& d) {
                             d.banco = 756;
                             d.carteira = 1;
                             // The hyphen is dropped and the number padded to seven, 0987654. Our
                             // number follows with its digit in eight places, 00000896, and then
                             // 001.
                             d.cedente = "98765-4";
                           },
                           "1123407098765400000896001",
                           "1123407",
                           {},
                           "0000089-6",
                           "001-007",
                           "75694999900000150001123407098765400000896001"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// Every bank of the table: a wallet of three digits is printed with its three
// digits (or the bank's own name for it), never cut to its last two.
TEST(BoletoComum, CarteiraDeTresDigitosNaoECortada) {
  // Counts the banks that did compose, because the refusals skipped below could otherwise let the
  // test pass without checking anything.
  int compostos = 0;
  for (const RegraBanco& r : RegrasBancos())
    for (const int banco : r.bancos) {
      SCOPED_TRACE(banco);
      DadosBoleto d = Base();
      d.banco = banco;
      d.carteira = 109;
      Boleto b;
      try {
        b = ComporBoleto(d, {});
      } catch (const platform::Error&) {
        continue;  // a bank whose wallets are all of two digits refuses it
      }
      ++compostos;
      // A wallet printed as a number is the wallet's number.
      bool numero = false;
      // Names such as "Cobrança Simples ECR" or "001-007" do not convert and leave numero false,
      // so they are not compared. A wallet cut to "09" would convert to 9 and fail.
      const int impressa = b.carteira.toInt(&numero);
      if (numero) EXPECT_EQ(impressa, 109) << b.carteira.toStdString();
    }
  EXPECT_GT(compostos, 5);
}

TEST(BoletoComum, FatorDeVencimento) {
  // The factor counts days from 1000 up to 9999 and starts again at 1000 on the next day. 1
  // January 2026 is 313 days after 22 February 2025, hence 1313.
  const std::pair<QDate, const char*> casos[] = {{QDate(2000, 7, 3), "1000"},
                                                 {QDate(2025, 2, 21), "9999"},
                                                 {QDate(2025, 2, 22), "1000"},
                                                 {QDate(2026, 1, 1), "1313"}};
  for (const auto& [data, fator] : casos) EXPECT_EQ(FatorVencimento(data), fator) << data.toString().toStdString();
}

TEST(BoletoComum, BancoDoBrasilNoNovoCicloDoFator) {
  DadosBoleto d = Base();
  d.banco = 1;
  d.vencimento = QDate(2025, 2, 22);
  const Boleto b = ComporBoleto(d, {});
  // Against BB_convenio7 just the factor and the general digit differ. With 1000 in place of 9999
  // the weighted sum falls from 623 to 397; 397 % 11 is 1, so the digit would be 10 and becomes 1.
  EXPECT_EQ(b.codigoBarra, "00191100000000150000000001234567000000008917");
  // The first three fields match those of BB_convenio7, since they hold the bank, the currency and
  // the free field but not the factor.
  EXPECT_EQ(b.linhaDigitavel, "00190.00009 01234.567004 00000.089177 1 10000000015000");
}

// What cannot make a valid barcode is refused naming the title, never printed.
TEST(BoletoComum, RecusaOQueNaoFazCodigoValido) {
  const std::pair<const char*, std::function<void(DadosBoleto&)>> casos[] = {
      {"banco sem regra", [](DadosBoleto& d) { d.banco = 999; }},
      {"BESC tipo 2",
       [](DadosBoleto& d) {
         d.banco = 27;
         // This and the next two cases give a bank that has a rule a charge type which the rule
         // does not accept.
         d.tipoCobranca = 2;
       }},
      {"HSBC tipo 336",
       [](DadosBoleto& d) {
         d.banco = 399;
         d.tipoCobranca = 336;
       }},
      {"Unibanco tipo 3",
       [](DadosBoleto& d) {
         d.banco = 409;
         d.tipoCobranca = 3;
       }},
      {"valor de cem milhões",
       [](DadosBoleto& d) {
         d.banco = 1;
         // In cents this is 10000000000, eleven digits for a value field of ten.
         d.valor = Decimal::fromString("100000000.00");
       }},
      {"valor negativo",
       [](DadosBoleto& d) {
         d.banco = 1;
         d.valor = Decimal::fromString("-1.00");
       }},
      {"campo livre curto",
       [](DadosBoleto& d) {
         d.banco = 1;
         d.convenio = "123456";
         // In the layout for six digits of agreement, a cedente of two digits leaves 6 + 5 + 4 + 2
         // + 2 = 19 digits in place of 25.
         d.cedente = "12";
       }},
  };
  for (const auto& [nome, ajuste] : casos) {
    DadosBoleto d = Base();
    ajuste(d);
    try {
      ComporBoleto(d, {});
      // Reached when nothing was thrown. An exception of another type is not caught here and fails
      // the test as well.
      ADD_FAILURE() << nome << ": composto";
    } catch (const platform::Error& e) {
      EXPECT_TRUE(e.mensagem().startsWith("Documento 77:")) << nome;
    }
  }
  DadosBoleto d = Base();
  d.banco = 1;
  // The largest value that fits, one cent below the refused one: it fills the ten positions from
  // index 9 with nines.
  d.valor = Decimal::fromString("99999999.99");
  EXPECT_EQ(ComporBoleto(d, {}).codigoBarra.mid(9, 10), "9999999999");
}

TEST(BoletoComum, AvisosDeConfiguracaoNaoImpedemOBoleto) {
  // Hides the outer Caso inside this test.
  struct Caso {
    std::function<void(DadosBoleto&)> ajuste;
    TnTipoMensagem tipo;
  };
  const Caso casos[] = {{[](DadosBoleto& d) {
                           d.banco = 1;
                           // Five digits match none of the agreement lengths tested above (4, 6
                           // and 7). The boleto still comes out, with an inconsistency notice.
                           d.convenio = "99999";
                           d.cedente = "12345678";
                         },
                         TnTipoMensagem::ntMsgIncosistencia},
                        {[](DadosBoleto& d) {
                           d.banco = 104;
                           d.cedente = "123456-0";
                           // With this form of cedente the cases above use wallets 12 and 14.
                           // Wallet 17 gives the milder warning.
                           d.carteira = 17;
                         },
                         TnTipoMensagem::ntMsgAviso}};
  for (const Caso& c : casos) {
    DadosBoleto d = Base();
    c.ajuste(d);
    QList<TnTipoMensagem> avisos;
    // Keeps the notice's type and ignores its text, so the wording can change without breaking the
    // test.
    const Boleto b = ComporBoleto(d, [&](TnTipoMensagem t, const QString&) { avisos << t; });
    EXPECT_EQ(b.codigoBarra.size(), 44);
    // Comparing whole lists demands exactly one notice: a missing, repeated or different one
    // fails.
    EXPECT_EQ(avisos, QList<TnTipoMensagem>{c.tipo});
  }
}

// The texts the boletos raise join the catalogue with their library.
TEST(BoletoComum, IdentificadoresTemTexto) {
  // A new message identifier of the boletos has to be added to this list by hand to be covered.
  for (const char* id : {"ZuliSBoletoSemRegra", "ZuliSBoletoTipoCobranca", "ZuliSBoletoValor", "ZuliSBoletoCampoLivre",
                         "ZuliSBoletoSemNossoNumero", "ZuliSBoletoRecusados", "ZuliSBoletoExcluirAntigos",
                         "ZuliSBoletoLeiaute", "ZuliSBoletoImpresso", "ZuliSBoletoNaoImpresso", "ZuliSBoletoNenhum",
                         "ZuliSBoletoGraficoCaixaConta", "ZuliSBoletoGraficoConvenioBB"})
    EXPECT_TRUE(platform::Vdconsts::existe(id)) << id;
}

TEST(BoletoComum, LinhaMalFormadaNaoViraCodigo) {
  // Malformed input gives an empty string and no exception, so callers have to test for it. This
  // line has 15 digits of the 47 needed, and the barcode below 3 of 44.
  EXPECT_TRUE(CodigoBarraDaLinha("00190.00009 01234").isEmpty());
  EXPECT_TRUE(LinhaDigitavel("123").isEmpty());
}

}  // namespace
