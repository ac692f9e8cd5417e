// CNAB 240 returns on Firebird, through the return process and the real
// receipts register: T/U pairs at the positions each bank's reader reads,
// settled by the one rule, and bad files refused whole by line.
#include <QSet>
#include <platform/clock.h>
#include <platform/messages.h>
#include <platform/process.h>

#include <optional>

#include <platform/finance/nosso_numero.h>

#include "ZuliCnab240.h"
#include "ZuliDPGerarRetorno.h"
#include "ZuliRetorno.h"
#include "retorno_fixture.h"

using namespace remessa_teste;

namespace {

// Amounts are built from text, so 100.50 enters the comparisons as an exact decimal and not
// through a binary fraction.
Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
// Columns are counted from 1, as in the bank manuals: de = 14 overwrites index 13. It replaces as
// many characters as v has, so a 240-column record keeps its length as long as v ends inside it.
// The line is taken by value, which is why each caller must use the returned copy.
QString Pos(QString linha, int de, const QString& v) { return linha.replace(de - 1, v.size(), v); }
// Amounts travel as cents without a separator, zero-padded to the 15 columns of the layout:
// "100.50" becomes "000000000010050".
QString Cent(const char* v) { return QString::number((D(v) * Decimal(100)).toInt64()).rightJustified(15, u'0'); }

// The order matters: NomeDoBanco and NomeRecusa use these values as indexes into their name
// arrays, so a new bank goes into both at the same place. It also needs its own cases in
// Registros, Layout and Conta, whose fallbacks give Caixa's values.
enum Banco { BB, BB6, Sigcb, Sicob, Santander, Sicoob, HSBC, Ailos, Unicred, Bancoob, Real };

// The defaults describe a title of 100.50 paid exactly, so a test spells out just what differs.
// The fields are bare pointers: whoever fills nn from a computed string must keep that string
// alive until Registros has run. Designated initializers must follow the order of declaration.
struct Titulo {
  const char* nn;  // the receivable's number
  const char* movimento = "06";
  const char* pago = "100.50";
  const char* juros = "0";
  const char* outros = "0";  // U 108-122
  const char* desconto = "0";
  const char* tarifa = "0";
};

// A return file as the bank sends it: header, batch header, T/U pairs, trailers.
QStringList Registros(Banco b, const QList<Titulo>& titulos) {
  // Sigcb and Sicob both fall to "104", and Sicoob and Bancoob share "756". The bank code alone
  // therefore does not identify the format; the layout number given to the reader tells the two
  // 756 formats apart.
  const QString banco = b == BB || b == BB6 ? "001"
                        : b == Santander    ? "033"
                        : b == Sicoob       ? "756"
                        : b == HSBC         ? "399"
                        : b == Ailos        ? "085"
                        : b == Unicred      ? "136"
                        : b == Bancoob      ? "756"
                        : b == Real         ? "275"
                                            : "104";
  // After the bank's three digits come four of the batch and, at column 8, the record type: 0 for
  // the file header, 1 for the batch header, 3 for a detail, 5 and 9 for the trailers.
  QString h = Pos(QString(240, u' '), 1, banco + "00000");
  // The two Caixa headers differ just at 65-72: zeros for Sigcb, and for Sicob the same eight
  // digits its T records carry at 28-35.
  if (b == Sigcb) h = Pos(h, 65, "00000000");
  if (b == Sicob) h = Pos(h, 65, "45678901");
  if (b == Sicoob) h = Pos(Pos(Pos(h, 53, "04092"), 59, "000000001111"), 71, "7");
  // The file's account, where the header names it: the fixture's account of the bank.
  const auto conta = [&h](int de, const char* agencia, const char* numero) {
    // The step of 6 leaves one blank column after the five digits of the agency: an agency at
    // 53-57 puts the account at 59-70.
    h = Pos(Pos(h, de, agencia), de + 6, numero);
  };
  if (b == BB || b == BB6) conta(53, "03582", "000000123456");
  if (b == HSBC) conta(53, "01234", "000000055555");
  if (b == Ailos) conta(53, "00101", "000000000222");
  if (b == Unicred) conta(53, "00077", "000000009988");
  if (b == Bancoob) conta(53, "04092", "000000001111");
  // Here the account follows the agency with no column between them, 33-37 and then 38-49, so
  // conta and its step of 6 do not fit.
  if (b == Real) h = Pos(Pos(h, 33, "01234"), 38, "000000005555");
  QStringList r{h, Pos(QString(240, u' '), 1, banco + "00011")};
  // The sequence at 9-13 runs over T and U alike: the first title takes 1 and 2, the second 3 and
  // 4.
  int seq = 1;
  for (const Titulo& t : titulos) {
    QString nn = QString::fromLatin1(t.nn);
    QString s = Pos(QString(240, u' '), 1, banco + "00013");
    // The movement code at 16-17 is written the same on T and U; a Titulo cannot describe a pair
    // that disagrees.
    s = Pos(Pos(Pos(s, 9, QString::number(seq++).rightJustified(5, u'0')), 14, "T"), 16, t.movimento);
    // Each case places the number where that bank's T record has it, with whatever surrounds it
    // there: agreement, account, modality or check digit. There is no default, so a bank added to
    // the enum without a case would get a T record that carries no number.
    switch (b) {
      case BB:
        // Seven digits of agreement at 38-44, then ten of the number at 45-54: title 11 gives
        // "12345670000000011".
        s = Pos(s, 38, "1234567" + nn.rightJustified(10, u'0'));
        break;
      case BB6:
        // The "X" at 57 is fixed, not computed from the number. The round trip overwrites 38-57
        // with what the remittance wrote, and so covers real check digits.
        s = Pos(s, 38, "123456" + nn.rightJustified(13, u'0') + "X");
        break;
      case Sigcb:
        s = Pos(Pos(Pos(s, 18, "01234"), 24, "123456"), 40, "14" + nn.rightJustified(15, u'0'));
        break;
      case Sicob:
        // "82" sits at 47-48, the number at 49-56 and a fixed digit at 57, the columns the
        // CefSicob row of the round trip reads back.
        s = Pos(Pos(Pos(s, 18, "01234"), 24, "000045678901"), 47, "82" + nn.rightJustified(8, u'0') + "7");
        break;
      case Santander:
        // The account at 23-31 is what names the cash account for this bank, since its file header
        // carries none; the unconfigured-account test overwrites exactly these columns.
        s = Pos(Pos(Pos(s, 18, "0003"), 23, "000013000"), 41, nn.rightJustified(12, u'0') + "4");
        break;
      case Sicoob:
        s = Pos(s, 38, nn.rightJustified(9, u'0'));
        break;
      case Real:  // the number and the check digit the remittance sent
        s = Pos(s, 45, nn.rightJustified(12, u'0') + "7");
        break;
      case Bancoob:  // the number and its check digit
        s = Pos(s, 38, nn.rightJustified(9, u'0') + "0" + "01014");
        break;
      case Unicred:
        s = Pos(s, 39, nn.rightJustified(19, u'0'));
        break;
      case Ailos:
        s = Pos(s, 38, "12345678" + nn.rightJustified(12, u'0'));
        break;
      case HSBC: {  // the agreement, the title's five digits and their check digit
        const QString corpo = "55555" + nn.rightJustified(5, u'0');
        // The check digit covers the agreement and the number together. Remainders 0 and 1 would
        // give 11 and 10, two characters that would spill into the next column, so both become 0;
        // a remainder of 4 gives 7.
        const int resto = zuli::banco::SomaPesos(corpo, 2, 7) % 11;
        s = Pos(Pos(Pos(s, 18, "01234"), 24, "000000055555"), 38, corpo + QString::number(resto <= 1 ? 0 : 11 - resto));
        break;
      }
    }
    // The fee fills 15 columns from 199, or from 194 for Santander. A fee written at the wrong
    // offset would be read as another amount.
    s = Pos(s, b == Santander ? 194 : 199, Cent(t.tarifa));
    QString u = Pos(QString(240, u' '), 1, banco + "00013");
    u = Pos(Pos(Pos(u, 9, QString::number(seq++).rightJustified(5, u'0')), 14, "U"), 16, t.movimento);
    // Interest is at 18-32, the discount at 33-47 and the amount paid at 78-92. The three are
    // independent, so a case can declare interest that does not match what was paid.
    u = Pos(Pos(Pos(u, 18, Cent(t.juros)), 33, Cent(t.desconto)), 78, Cent(t.pago));
    // The two dates differ on purpose of telling them apart: a receipt dated the 5th came from
    // 138-145, one dated the 6th from 146-153. The Sicoob and Real cases expect the second.
    u = Pos(Pos(Pos(u, 108, Cent(t.outros)), 138, "05022024"), 146, "06022024");
    r << s << u;
  }
  // Both trailers are blank after their record type: no counts or totals are filled in, so no test
  // here depends on them.
  r << Pos(QString(240, u' '), 1, banco + "00015") << Pos(QString(240, u' '), 1, banco + "99999");
  return r;
}
// Records are joined with fim, and ultimo decides whether the last one gets it too. Latin-1 keeps
// one byte per column, so a 240-character record is 240 bytes long.
QByteArray Bytes(const QStringList& r, const char* fim = "\r\n", bool ultimo = true) {
  QByteArray b;
  for (int i = 0; i < r.size(); ++i) b += r.at(i).toLatin1() + (i + 1 < r.size() || ultimo ? fim : "");
  return b;
}

// The return layout and the cash account of each bank's fixture.
int Layout(Banco b) {
  // BB and BB6 share a layout and are told apart by pConvenioSeisDigitos in the cases that set it.
  // The default answers for Sigcb and Sicob.
  switch (b) {
    case BB:
    case BB6:
      return 1;
    case Santander:
      return 17;
    case Sicoob:
      return 33;
    case HSBC:
      return 21;
    case Ailos:
      return 31;
    case Unicred:
      return 50;
    case Bancoob:
      return 26;
    case Real:
      return 5;
    default:
      return 3;
  }
}
int Conta(Banco b) {
  // These codes are rows of the fixture's database. Sicoob and Bancoob share account 7, and BB and
  // BB6 share 9; the two Caixa variants do not share: 5 for Sigcb, and 13 for Sicob through the
  // default.
  switch (b) {
    case BB:
    case BB6:
      return 9;
    case Santander:
      return 10;
    case Sicoob:
      return 7;
    case Sigcb:
      return 5;
    case HSBC:
      return 21;
    case Ailos:
      return 8;
    case Unicred:
      return 6;
    case Bancoob:
      return 7;
    case Real:
      return 22;
    default:
      return 13;
  }
}

// The title's value, dates and client, the same on every remittance line these tests write.
void Sacado(zuli::remessa::TnDestinoRem& d) {
  // The round trip checks this value and the due date below column by column in segment P, so
  // changing either means changing the text expected there. The Titulo default of 100.50 must
  // match it too.
  d.Set("ValorCR", D("100.50").toVariant());
  d.Set("DataVctoCR", QDate(2024, 2, 10));
  d.Set("DataEmissaoCR", QDate(2024, 1, 10));
  d.Set("TipoInscrCli", 2);
  d.Set("InscrFederalCli", "11222333000181");
  d.Set("RazaoSocialCliente", "CLIENTE");
}

// Common base of the suites here: it puts the real layouts in place once and offers Ler as the
// single way through the return process.
class Retorno240 : public RetornoTeste {
 protected:
  static void SetUpTestSuite() {
    // The base set-up runs first, so the real layouts are registered after the recorders they are
    // laid over.
    RetornoTeste::SetUpTestSuite();
    // The real layouts, over the fixture's recorders of the same names.
    static std::vector<std::unique_ptr<zuli::remessa::RegistroDestino>> reais;
    // GoogleTest calls this once for each suite derived from the class, while the static vector
    // lives until the program ends. Without this check every further suite would register the same
    // names again.
    if (!reais.empty()) return;
    reais.push_back(std::make_unique<zuli::remessa::RegistroDestino>("TZuliRemDestBB240", zuli::cnab240::CriarBB240));
    reais.push_back(std::make_unique<zuli::remessa::RegistroDestino>("TZuliRemDestCEF240", zuli::cnab240::CriarCEF240));
    reais.push_back(
        std::make_unique<zuli::remessa::RegistroDestino>("TZuliRemDestSANTANDER240", zuli::cnab240::CriarSantander240));
    reais.push_back(
        std::make_unique<zuli::remessa::RegistroDestino>("TZuliRemDestSICOOB240", zuli::cnab240::CriarSicoob240));
    reais.push_back(
        std::make_unique<zuli::remessa::RegistroDestino>("TZuliRemDestHSBC240", zuli::cnab240::CriarHSBC240));
    reais.push_back(
        std::make_unique<zuli::remessa::RegistroDestino>("TZuliRemDestCECRED240", zuli::cnab240::CriarCECRED240));
    reais.push_back(
        std::make_unique<zuli::remessa::RegistroDestino>("TZuliRemDestUnicred240", zuli::cnab240::CriarUnicred240));
    reais.push_back(
        std::make_unique<zuli::remessa::RegistroDestino>("TZuliRemDestBANCOOB240", zuli::cnab240::CriarBANCOOB240));
    reais.push_back(
        std::make_unique<zuli::remessa::RegistroDestino>("TZuliRemDestREAL240", zuli::cnab240::CriarREAL240));
  }
  RunResult Ler(const QString& arquivo, int layout, const QList<QPair<QString, QString>>& extras = {},
                bool pergunta = true) {
    // With pergunta the fixture is handed the answer "Não"; without it, no answer at all. The
    // tests that expect a file to be refused whole pass false.
    return LerRetorno(arquivo, layout, extras, pergunta ? "Não" : nullptr);
  }
};

// One file with one title, and the receipt it must leave on "A". A null valor means that no
// receipt may exist, whether the row failed or was just set aside; the test tells these two apart
// by the case's name.
struct Caso {
  const char* nome;
  Banco banco;
  Titulo titulo;
  QList<QPair<QString, QString>> extras;
  // The receipt of "A" (100.50): value, interest, discount, fee, date; no value: none.
  const char *valor, *juro = "0", *desconto = "0", *tarifa = "0";
  // The default is the date at U 138-145. Cases whose bank is read by U 146-153, or that pass
  // pDataBaixa, give their own.
  QDate data = QDate(2024, 2, 5);
  // Together with ultimaQuebra this covers files with bare line feeds and files whose last record
  // has no line end.
  const char* fim = "\r\n";
  bool ultimaQuebra = true;
};
// GoogleTest finds this by its name and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Liquidacao240 : public Retorno240, public ::testing::WithParamInterface<Caso> {};

TEST_P(Liquidacao240, SettlesEachTitleExactly) {
  const Caso& c = GetParam();
  // "B" is a second open title of the same account that no case mentions. Since the test ends with
  // exactly one receipt, settling it as well would show up.
  Receber("A", 1, 11, Conta(c.banco));
  Receber("B", 1, 29, Conta(c.banco));
  // The same number on the office's Itaú account: never this file's title.
  Receber("XA", 1, 11, 1);
  const RunResult r =
      Ler(Gravar(Bytes(Registros(c.banco, {c.titulo}), c.fim, c.ultimaQuebra)), Layout(c.banco), c.extras);
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTARECEBIDA", "*", "NUMERODCTOCR = 'XA'"), 0);
  // Settlements that find no title or carry no money fail the run; other movements are only listed.
  static const QSet<QString> naoBaixados{"BBNaoLocalizado", "SigcbPagoZero", "HSBCNaoLocalizado",
                                         "BancoobNumeroInteiro", "RealNaoLocalizado"};
  // A case ends in one of three ways: settled (valor given), failed (null valor and listed by name
  // above) or set aside (null valor and not listed). A new case that should fail must be added to
  // the set, or it is expected to finish without errors.
  const bool falha = naoBaixados.contains(QString::fromLatin1(c.nome));
  // Setting a row aside is not an error: BBMovimentoNaoLiquidacao has no receipt and still
  // finishes with semErros true.
  ASSERT_EQ(r.semErros, !falha) << r.mensagem.toStdString() << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(FProcesso->TextoMensagens().contains("Concluído!"), !falha);
  EXPECT_TRUE(FProcesso->TextoMensagens().contains(
      QStringLiteral("%1 título(s) baixado(s), %2 não baixado(s).").arg(c.valor ? 1 : 0).arg(falha ? 1 : 0)))
      << FProcesso->TextoMensagens().toStdString();
  // A row neither settled nor failed is counted as left aside.
  EXPECT_EQ(FProcesso->TextoMensagens().contains("1 linha(s) sem pagamento deixada(s) de lado"), !c.valor && !falha)
      << FProcesso->TextoMensagens().toStdString();
  if (!c.valor) {
    EXPECT_EQ(Recebidas(), 0) << FProcesso->TextoMensagens().toStdString();
    return;
  }
  // A fatal failure inside the helper would end just the helper; the macro makes it end this test
  // as well.
  ASSERT_NO_FATAL_FAILURE(ConfereRecebida("A", c.valor, c.juro, c.desconto, c.tarifa, c.data));
  EXPECT_EQ(Recebidas(), 1);
  // The same file again settles nothing, and names its title as received before.
  EXPECT_FALSE(Ler(FProcesso->Param("pCaminhoArquivo").GetAsString(), Layout(c.banco), c.extras).semErros);
  // Repetition is refused even when the title is still partly open: SicoobAbaixo receives 95.50 of
  // 100.50, and reading the file again must not add a second 95.50.
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("documento A: Já recebido anteriormente"))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(Recebidas(), 1);
}

// The same day as the "20/02/2024" given in pDataBaixa: when that parameter is passed, the receipt
// takes it and not the date in the file.
const QDate Baixa(2024, 2, 20);
// Expected interest is the amount paid less the title's value, not what U declares:
// BBAcimaComJuroEmU declares 3.00 but pays 105.50 on 100.50, so 5.00; RealAcima declares 9.00 and
// gets 1.50. A declared discount is recorded when it explains the shortfall: 90.50 + 10.00 =
// 100.50. BB and Unicred have a pair of cases each showing that pImportarTarifa decides whether
// the fee is recorded.
INSTANTIATE_TEST_SUITE_P(
    Bancos, Liquidacao240,
    ::testing::Values(
        Caso{"BBExato", BB, {.nn = "11"}, {{"pConvenioSeisDigitos", "0"}}, "100.50"},
        Caso{"BBSeisDigitos", BB6, {.nn = "11"}, {{"pConvenioSeisDigitos", "1"}}, "100.50"},
        Caso{"BBAcimaComJuroEmU", BB, {.nn = "11", .pago = "105.50", .juros = "3.00"}, {}, "100.50", "5.00"},
        Caso{"BBAbaixoComDesconto", BB, {.nn = "11", .pago = "90.50", .desconto = "10.00"}, {}, "90.50", "0", "10.00"},
        Caso{"BBTarifaImportada",
             BB,
             {.nn = "11", .tarifa = "2.50"},
             {{"pImportarTarifa", "1"}},
             "100.50",
             "0",
             "0",
             "2.50"},
        Caso{"BBTarifaIgnorada", BB, {.nn = "11", .tarifa = "2.50"}, {{"pImportarTarifa", "0"}}, "100.50"},
        Caso{"BBDataBaixa", BB, {.nn = "11"}, {{"pDataBaixa", "20/02/2024"}}, "100.50", "0", "0", "0", Baixa},
        Caso{"BBSoLF", BB, {.nn = "11"}, {}, "100.50", "0", "0", "0", QDate(2024, 2, 5), "\n"},
        Caso{"BBSemQuebraFinal", BB, {.nn = "11"}, {}, "100.50", "0", "0", "0", QDate(2024, 2, 5), "\r\n", false},
        Caso{"BBMovimentoNaoLiquidacao", BB, {.nn = "11", .movimento = "02"}, {}, nullptr},
        Caso{"BBNaoLocalizado", BB, {.nn = "77"}, {}, nullptr}, Caso{"SigcbExato", Sigcb, {.nn = "11"}, {}, "100.50"},
        Caso{"SigcbAcima", Sigcb, {.nn = "11", .pago = "110.50"}, {}, "100.50", "10.00"},
        Caso{"SigcbPagoZero", Sigcb, {.nn = "11", .pago = "0"}, {}, nullptr},
        Caso{"SigcbTarifa",
             Sigcb,
             {.nn = "11", .tarifa = "1.75"},
             {{"pImportarTarifa", "1"}},
             "100.50",
             "0",
             "0",
             "1.75"},
        Caso{"SicobExato", Sicob, {.nn = "11"}, {}, "100.50", "0", "0", "0", QDate(2024, 2, 5), "\n"},
        Caso{"SantanderAcima", Santander, {.nn = "11", .pago = "102.00"}, {}, "100.50", "1.50"},
        Caso{"SantanderTarifa", Santander, {.nn = "11", .tarifa = "1.20"}, {}, "100.50", "0", "0", "1.20"},
        Caso{"SicoobJurosDeU",
             Sicoob,
             {.nn = "11", .pago = "105.50", .juros = "2.00", .outros = "3.00"},
             {},
             "100.50",
             "5.00",
             "0",
             "0",
             QDate(2024, 2, 6)},
        // No discount invented: the rest stays open.
        Caso{"SicoobAbaixo", Sicoob, {.nn = "11", .pago = "95.50"}, {}, "95.50", "0", "0", "0", QDate(2024, 2, 6)},
        Caso{"SicoobMovimento09", Sicoob, {.nn = "11", .movimento = "09"}, {}, nullptr},
        Caso{"HSBCExato", HSBC, {.nn = "11"}, {}, "100.50"},
        Caso{"HSBCAcima", HSBC, {.nn = "11", .pago = "103.00"}, {}, "100.50", "2.50"},
        Caso{"HSBCTarifa", HSBC, {.nn = "11", .tarifa = "0.95"}, {}, "100.50", "0", "0", "0.95"},
        Caso{"HSBCNaoLocalizado", HSBC, {.nn = "77"}, {}, nullptr},
        Caso{"AilosExato", Ailos, {.nn = "11"}, {}, "100.50"},
        Caso{"AilosAcima", Ailos, {.nn = "11", .pago = "105.00", .juros = "1.00"}, {}, "100.50", "4.50"},
        // Below the title's value the one rule records no interest, whatever U 18-32 says.
        Caso{"AilosAbaixo", Ailos, {.nn = "11", .pago = "90.00", .juros = "1.00"}, {}, "90.00"},
        Caso{"AilosMovimento28", Ailos, {.nn = "11", .movimento = "28"}, {}, "100.50"},
        Caso{"AilosMovimento77", Ailos, {.nn = "11", .movimento = "77"}, {}, "100.50"},
        Caso{"AilosMovimento02", Ailos, {.nn = "11", .movimento = "02"}, {}, nullptr},
        Caso{"AilosTarifa", Ailos, {.nn = "11", .tarifa = "1.10"}, {}, "100.50", "0", "0", "1.10"},
        Caso{"UnicredExato", Unicred, {.nn = "11"}, {}, "100.50"},
        Caso{"UnicredMovimento09", Unicred, {.nn = "11", .movimento = "09", .pago = "101.50"}, {}, "100.50", "1.00"},
        Caso{"UnicredMovimento02", Unicred, {.nn = "11", .movimento = "02"}, {}, nullptr},
        Caso{"UnicredMovimento17", Unicred, {.nn = "11", .movimento = "17"}, {}, nullptr},
        Caso{"UnicredTarifaImportada",
             Unicred,
             {.nn = "11", .tarifa = "0.80"},
             {{"pImportarTarifa", "1"}},
             "100.50",
             "0",
             "0",
             "0.80"},
        Caso{"UnicredTarifaIgnorada", Unicred, {.nn = "11", .tarifa = "0.80"}, {{"pImportarTarifa", "0"}}, "100.50"},
        Caso{"BancoobExato", Bancoob, {.nn = "11"}, {}, "100.50"},
        // The amount paid of U 78-92: 105.50 with 5.00 of interest on a 100.50 title.
        Caso{"BancoobJurosDeU", Bancoob, {.nn = "11", .pago = "105.50", .juros = "5.00"}, {}, "100.50", "5.00"},
        Caso{"BancoobTarifa", Bancoob, {.nn = "11", .tarifa = "1.30"}, {}, "100.50", "0", "0", "1.30"},
        // A confirmation settles nothing; a number that only ends as the title's neither.
        Caso{"BancoobMovimento02", Bancoob, {.nn = "11", .movimento = "02"}, {}, nullptr},
        Caso{"BancoobNumeroInteiro", Bancoob, {.nn = "1000011"}, {}, nullptr},
        // Real: a "275" header, no fee, the credit date of U 146-153.
        Caso{"RealExato", Real, {.nn = "11", .tarifa = "2.00"}, {}, "100.50", "0", "0", "0", QDate(2024, 2, 6)},
        Caso{"RealAcima",
             Real,
             {.nn = "11", .pago = "102.00", .juros = "9.00"},
             {},
             "100.50",
             "1.50",
             "0",
             "0",
             QDate(2024, 2, 6)},
        Caso{"RealDataBaixa", Real, {.nn = "11"}, {{"pDataBaixa", "20/02/2024"}}, "100.50", "0", "0", "0", Baixa},
        Caso{"RealNaoLocalizado", Real, {.nn = "77"}, {}, nullptr}),
    [](const auto& i) { return std::string(i.param.nome); });

// Banco do Brasil 250 has no return of its own: the bank answers its titles in
// the 240 file, whose reader (layout 1) settles them by the numbers sent.
TEST_F(Retorno240, Bb250TitlesAreSettledByTheBb240Return) {
  // Both titles sit on the cash account of the BB fixture, because the answer comes back through
  // that bank's 240 file.
  Receber("A", 1, 11, Conta(BB));
  Receber("B", 1, 29, Conta(BB));
  auto d = zuli::cnab240::CriarBB250();
  for (const char* doc : {"A", "B"}) {
    d->Set("CodigoBanco", 1);
    d->Set("NumeroAgencia", 3582);
    d->Set("CodigoCaixaConta", Conta(BB));
    d->Set("CodigoEscrit", 1);
    d->Set("CodigoCedente", "1234567-0");
    d->Set("NomeEscrit", "ESCRITORIO");
    // Seventeen digits, the agreement's seven and ten of the number. They must agree with the
    // numbers given to Receber, 11 and 29, or the return finds no title.
    d->Set("NossoNumero", QByteArray(doc) == "A" ? "12345670000000011" : "12345670000000029");
    d->Set("NumeroDctoCR", doc);
    Sacado(*d);
    d->Adicionar(false);
  }
  ValoresGravar v;
  v._AData = "15/01/2024";
  v._ACaminhoArquivo = Arquivo("bb250.rem");
  v._ACarteira = "17019";
  v._AEspecieTitulo = "DM";
  v._APostagemTitulo = "01";
  d->Gravar(v);
  // The file is opened after both Gravar and ConfirmarArquivo have run; the round trip below keeps
  // the same order.
  d->ConfirmarArquivo();
  QFile f(v._ACaminhoArquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<QByteArray> numeros;
  const QByteArray conteudo = f.readAll();
  // Lines that start with "11" are the title records. The 17 digits at 182-198 end with the ten of
  // the number, and the conversion drops the zeros: "12345670000000011" gives "11".
  for (const QByteArray& l : conteudo.split('\n'))
    if (l.startsWith("11")) numeros << QByteArray::number(l.mid(181, 17).right(10).toLongLong());
  // Stops here if a title record is absent, since the next statement indexes both entries. The
  // list must also outlive that statement, because each nn points into its bytes.
  ASSERT_EQ(numeros.size(), 2);
  const RunResult r =
      Ler(Gravar(Bytes(Registros(BB, {{.nn = numeros[0].constData()}, {.nn = numeros[1].constData()}}))), 1,
          {{"pConvenioSeisDigitos", "0"}});
  ASSERT_TRUE(r.semErros) << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(Recebida("A").value(0).toString(), "100.50");
  EXPECT_EQ(Recebida("B").value(0).toString(), "100.50");
}

TEST_F(Retorno240, UnconfiguredSantanderAccountNamedOnceAndNotSettled) {
  // Both titles exist and are open on account 10 with the numbers the file carries, so the altered
  // account is the one thing that keeps them from being settled.
  Receber("A", 1, 11, 10);
  Receber("B", 1, 29, 10);
  QStringList r = Registros(Santander, {{.nn = "11"}, {.nn = "29"}});
  // Records 2 and 4 are the two T records. Both get the same unknown account, which is what makes
  // the single warning below worth checking.
  r[2] = Pos(r[2], 23, "000099999");
  r[4] = Pos(r[4], 23, "000099999");
  const RunResult rr = Ler(Gravar(Bytes(r)), 17);
  EXPECT_FALSE(rr.semErros);
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("0 título(s) baixado(s), 2 não baixado(s)."))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(Recebidas(), 0);
  const QString aviso = "Verifique se o Banco: 33 / Agência: 3 / Conta: 99999 do arquivo";
  // Two titles fail for the same reason, yet the account is named once: the warning belongs to the
  // account, not to the title.
  EXPECT_EQ(FProcesso->TextoMensagens().count(aviso), 1) << FProcesso->TextoMensagens().toStdString();
}

// Two accounts of the file's bank holding the same numbers: each file settles
// the titles of the account its header names, and a file naming an account
// the office lacks is refused whole, naming it.
class ContaDoArquivo240 : public Retorno240, public ::testing::WithParamInterface<Banco> {};

TEST_P(ContaDoArquivo240, EachFileSettlesItsOwnAccountAndAnUnknownOneIsRefused) {
  const Banco b = GetParam();
  const bool real = b == Real;
  // The second account is created with the bank and agency of the first, so the account number is
  // all that distinguishes them.
  const QVariantList conta =
      nDMSQLDataSet()
          .PegarValorCampo("CAIXACONTA", "CODIGOBANCO, NUMEROAGENCIA", "CODIGOCAIXACONTA = ?", {Conta(b)})
          .toList();
  // The matching clause updates account 60 if it already exists, so the statement can run again
  // for each bank of the suite.
  FConexao->ExecuteDirect(
      "update or insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
      "DIGITOCONTA, NUMEROCONVENIO, NUMEROCONVENIOREMESSA, CODIGOCEDENTE) values (60, 'OUTRA', ?, ?, 987654, '7', "
      "'1', '1', '1') matching (CODIGOCAIXACONTA)",
      {conta.value(0), conta.value(1)});
  // The same number on both accounts: a search by bank and number alone would find two titles.
  Receber("A", 1, 11, Conta(b));
  Receber("O", 1, 11, 60);
  const auto comConta = [&](const char* numero) {
    QStringList r = Registros(b, {{.nn = "11"}});
    // The account is rewritten in the header at the columns Registros used, 38-49 for Real and
    // 59-70 for the others, padded to 12 digits so that nothing of the old account remains.
    r[0] = Pos(r[0], real ? 38 : 59, QString::fromLatin1(numero).rightJustified(12, u'0'));
    return Bytes(r);
  };
  ASSERT_TRUE(Ler(Gravar(Bytes(Registros(b, {{.nn = "11"}}))), Layout(b)).semErros)
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(StatusConta("A"), 3);
  // Status 1 is an open title and 3 one fully received. "O" staying at 1 proves that the first
  // file did not touch the other account's title with the same number.
  EXPECT_EQ(StatusConta("O"), 1);
  ASSERT_TRUE(Ler(Gravar(comConta("987654"), "outra.ret"), Layout(b)).semErros)
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(StatusConta("O"), 3);
  EXPECT_EQ(Recebidas(), 2);
  // No cash account has number 555555. The number 11 is known on two accounts, but the file must
  // still be refused and the receipts stay at two.
  const RunResult r = Ler(Gravar(comConta("555555"), "nenhuma.ret"), Layout(b), {}, false);
  EXPECT_FALSE(r.semErros);
  const QString texto = r.mensagem + FProcesso->TextoMensagens();
  EXPECT_TRUE(texto.contains("Nenhuma conta caixa localizada para o banco")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("conta 555555")) << texto.toStdString();
  EXPECT_EQ(Recebidas(), 2);
  // The receivables go before the account they point to, so the account is never deleted while
  // they still refer to it.
  FConexao->ExecuteDirect("delete from CONTARECEBER where CODIGOCAIXACONTA = 60");
  FConexao->ExecuteDirect("delete from CAIXACONTA where CODIGOCAIXACONTA = 60");
}

// Indexed by the enum's value, so the names must keep its order. GoogleTest accepts letters,
// digits and underscores in such names and requires them to be unique.
std::string NomeDoBanco(const ::testing::TestParamInfo<Banco>& i) {
  static const char* const nomes[] = {"BB",   "BB6",   "Sigcb",   "Sicob",   "Santander", "Sicoob",
                                      "HSBC", "Ailos", "Unicred", "Bancoob", "Real"};
  return nomes[i.param];
}
// These are banks whose header carries the account. Registros puts none there for Santander, and
// for Caixa no agency and account pair; the tests just before and after this suite cover those
// through the T record. BB6 has the same header as BB.
INSTANTIATE_TEST_SUITE_P(Bancos, ContaDoArquivo240, ::testing::Values(BB, Sicoob, HSBC, Ailos, Unicred, Bancoob, Real),
                         NomeDoBanco);

TEST_F(Retorno240, CaixaSettlesOnlyForAMatchingCashAccount) {
  Receber("A", 1, 11, 5);
  QStringList r = Registros(Sigcb, {{.nn = "11"}});
  // The number 11 is still that of an open title on account 5; what no longer matches is the
  // agency at 18-22 and the beneficiary code at 24-29.
  r[2] = Pos(Pos(r[2], 24, "999999"), 18, "09999");
  const RunResult rr = Ler(Gravar(Bytes(r)), 3);
  EXPECT_FALSE(rr.semErros);
  EXPECT_TRUE(FProcesso->TextoMensagens().contains(
      "Linha 4, Nosso Número 11, documento -: Nenhuma conta caixa localizada para o código cedente 999999"))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(Recebidas(), 0);
}

TEST_F(Retorno240, SicoobReadsTenThousandTitlesWithEveryNumber) {
  QList<Titulo> muitos;
  // Sized in full beforehand: Titulo keeps pointers into these strings, and a vector that grew
  // while being filled could move them and leave the pointers dangling.
  std::vector<std::string> numeros(10000);
  for (int i = 0; i < 10000; ++i) {
    numeros[i] = std::to_string(i + 1);
    // One title in a hundred, starting with the first, gets movement "09"; that is why entry 0 is
    // not a settlement below and entry 1 is.
    muitos.append(Titulo{.nn = numeros[i].c_str(), .movimento = i % 100 == 0 ? "09" : "06"});
  }
  auto d = zuli::cnab240::CriarSicoob240();
  // The reader is called directly, without the process or any receivable, so this checks reading
  // and not settling. leitor is another view of the object d owns and is valid only as long as d
  // is.
  auto* leitor = dynamic_cast<zuli::retorno::TnLeitorRetorno*>(d.get());
  ASSERT_TRUE(leitor);
  const auto l = leitor->LerArquivo(Gravar(Bytes(Registros(Sicoob, muitos), "\n")), QString());
  ASSERT_EQ(l.titulos.size(), 10000);
  EXPECT_EQ(l.titulos.at(9999).nossoNumero, "10000");
  EXPECT_EQ(l.titulos.at(9999).linha, 20002);
  EXPECT_FALSE(l.titulos.at(0).liquidacao);  // a "09" is listed, not settled
  EXPECT_TRUE(l.titulos.at(1).liquidacao);
  // Ten thousand titles of one account must name that account once, not once per title.
  EXPECT_EQ(l.caixasConta, QList<int>{7});
}

// A remittance written by the layout, answered by the bank: the numbers its
// segments P carry are the ones its return's segments T are read by.
struct IdaVolta {
  const char* nome;
  // A factory and not an object, so each test writes with a layout that carries no state from
  // another.
  std::function<std::unique_ptr<zuli::remessa::TnDestinoRem>()> criar;
  Banco banco;
  QStringList nossos;  // as the remittance source leaves them on the row
  // Both ends are included and counted from 1. The range leaves check digits out, since the digits
  // read there are compared with 11, 29 and 37.
  int deNN, ateNN;     // where segment P carries the title's number
  QList<QPair<QString, QString>> extras;
  const char* carteira = "17";
  // The two Caixa rows use the same class; this flag is what selects the format it writes.
  bool sigcb = false;
  const char* emissao = "1";    // _AEmissaoBoleto
  int layout = 0;               // the remittance layout number, where the class serves two
  const char* ocorrencia = "";  // IdentificacaoOcorrencia, where the layout wants one
  bool eco = false;             // T 38-57 carries P 38-57 as the remittance wrote it
};
void PrintTo(const IdaVolta& i, std::ostream* os) { *os << i.nome; }

class IdaEVolta240 : public Retorno240, public ::testing::WithParamInterface<IdaVolta> {};

// Goes the whole way round: registers three titles, writes their remittance, reads the numbers
// back from segments P, answers them in a return, and checks what each title received and what it
// still owes.
TEST_P(IdaEVolta240, TheReturnOfARemittanceSettlesItsTitles) {
  const IdaVolta& c = GetParam();
  const char* const documentos[] = {"A", "B", "C"};
  // These must be the numbers held inside each row's nossos, in the same order.
  const int numeros[] = {11, 29, 37};
  for (int i = 0; i < 3; ++i) {
    Receber(documentos[i], 1, numeros[i], Conta(c.banco));
    // The office's Itaú account numbered its own titles the same: they are not this file's.
    Receber(QStringLiteral("X") + documentos[i], 1, numeros[i], 1);
  }
  // The remittance is written with the fixture's own agency, account and agreement, so that it
  // agrees with the cash account the return is settled against. The values are used by position,
  // in the order of this list of columns.
  const QVariantList conta =
      nDMSQLDataSet()
          .PegarValorCampo("CAIXACONTA", "CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, NUMEROCONVENIO, CODIGOCEDENTE",
                           "CODIGOCAIXACONTA = ?", {Conta(c.banco)})
          .toList();
  auto d = c.criar();
  d->Layout = c.layout;
  d->LerCorrida(CorridaDe(
      c.layout,
      {{"pCarteira", "17"}, {"pVariacao", "19"}, {"pIdentificacaoOcorrencia", QString::fromLatin1(c.ocorrencia)}}));
  d->Sigcb = c.sigcb;
  // One row for each title. Apart from the number and the document the three are identical, so
  // differences in the receipts can come only from the return.
  for (int i = 0; i < 3; ++i) {
    d->Set("CodigoBanco", conta.value(0));
    d->Set("TipoInscr", 2);
    d->Set("InscrFederal", "11.222.333/0001-81");
    d->Set("NumeroAgencia", conta.value(1));
    d->Set("DigitoAgencia", "5");
    d->Set("NumeroConta", conta.value(2));
    d->Set("DigitoConta", "3");
    d->Set("NumeroConvenio", conta.value(3));
    d->Set("NumeroConvenioRem", conta.value(3));
    d->Set("CodigoCedente", conta.value(4));
    d->Set("CodigoCaixaConta", Conta(c.banco));
    d->Set("CodigoEscrit", 1);
    d->Set("NomeEscrit", "ESCRITORIO");
    d->Set("NomeBanco", "BANCO");
    d->Set("NossoNumero", c.nossos.at(i));
    d->Set("NumeroDctoCR", documentos[i]);
    Sacado(*d);
    d->Set("LogradCliente", "RUA");
    d->Set("EnderecoCliente", "DAS FLORES");
    d->Set("NumEnderCliente", 10);
    d->Set("BairroEnderCliente", "CENTRO");
    d->Set("CEPEnderCliente", "88010-000");
    d->Set("NomeMunic", "FLORIANOPOLIS");
    d->Set("SiglaEstado", "SC");
    d->Adicionar(false);
  }
  zuli::remessa::ValoresGravar v;
  v._AData = "15/01/2024";
  v._ACaminhoArquivo = Arquivo("ida.rem");
  v._AEmissaoBoleto = c.emissao;
  v._ACarteira = c.carteira;
  v._ATipoCobranca = "1";
  v._AEspecieTitulo = "2";
  v._APostagemTitulo = "S";
  v._AProducaoTeste = "1";
  v._AJuro = "1";
  v._AMulta = "2";
  v._AProtesto = "3";
  v._ABxaDevolucao = "2";
  v._ABxaDevolucaoDias = "30";
  d->Gravar(v);
  d->ConfirmarArquivo();
  QFile f(v._ACaminhoArquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<QByteArray> lidos, segmentosP;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.mid(13, 1) == "P") {
      // The whole line is kept beside the number, because the rows with eco copy the bank's
      // identification from it.
      segmentosP << l;
      // The conversion removes the padding, so "0000000011" at 45-54 gives "11". Text that is not
      // a number gives 0 and fails the comparison below, which is how a wrong column range shows.
      lidos << QByteArray::number(l.mid(c.deNN - 1, c.ateNN - c.deNN + 1).toLongLong());
      // Due 10/02/2024 at 78-85, the value in cents at 86-100.
      EXPECT_EQ(l.mid(77, 23), "10022024000000000010050") << l.constData();
    }
  // Also guards the indexes used next: there must be exactly three segments P, in the order the
  // titles were added.
  ASSERT_EQ(lidos, (QList<QByteArray>{"11", "29", "37"}));
  // The first paid in full, the second with 2,50 of interest, the third short by 40,50.
  QStringList registros = Registros(c.banco, {{.nn = lidos[0].constData()},
                                              {.nn = lidos[1].constData(), .pago = "103.00", .juros = "2.50"},
                                              {.nn = lidos[2].constData(), .pago = "60.00"}});
  // The bank returns the identification as it received it. For BB6 this matters: Registros writes
  // 13 digits and an "X" after the agreement, while the remittance writes five digits and a
  // computed check digit. t moves on only at T records, so the first T gets the first P, and so
  // on.
  if (c.eco)
    for (int i = 0, t = 0; i < registros.size(); ++i)
      if (registros[i].mid(13, 1) == u'T')
        registros[i] = Pos(registros[i], 38, QString::fromLatin1(segmentosP.at(t++).mid(37, 20)));
  const QByteArray ret = Bytes(registros);
  ASSERT_TRUE(Ler(Gravar(ret), Layout(c.banco), c.extras).semErros) << FProcesso->TextoMensagens().toStdString();
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("3 título(s) baixado(s), 0 não baixado(s)."))
      << FProcesso->TextoMensagens().toStdString();
  // B pays 103.00 on 100.50, so 2.50 is interest and nothing stays open. C pays 60.00, leaves
  // 100.50 - 60.00 = 40.50 open and takes status 2, partly received.
  const struct {
    const char *documento, *valor, *juro, *aberto;
    int status;
  } esperados[] = {{"A", "100.50", "0", "0", 3}, {"B", "100.50", "2.50", "0", 3}, {"C", "60.00", "0", "40.50", 2}};
  for (const auto& e : esperados) {
    const QVariantList rec = Recebida(e.documento);
    ASSERT_EQ(rec.size(), 5) << e.documento;
    // Compared as decimals and not as text, so "0" and "0.00" count as equal.
    EXPECT_EQ(D(rec.value(0).toString().toLatin1()), D(e.valor)) << e.documento;
    EXPECT_EQ(D(rec.value(1).toString().toLatin1()), D(e.juro)) << e.documento;
    EXPECT_EQ(D(rec.value(2).toString().toLatin1()), D("0")) << e.documento;
    EXPECT_EQ(StatusConta(e.documento), e.status) << e.documento;
    EXPECT_EQ(EmAberto(e.documento), D(e.aberto)) << e.documento;
  }
  // The three titles with the same numbers on the Itaú account must all still be open; a search
  // that ignored the account would have settled some of them.
  EXPECT_EQ(nDMSQLDataSet().PegarQtdRegistro("CONTARECEBER", "*", "NUMERODCTOCR starting with 'X' and STATUSCR = 1"),
            3);
  EXPECT_EQ(Recebidas(), 3);
  // Read again, the file settles nothing more.
  EXPECT_FALSE(Ler(FProcesso->Param("pCaminhoArquivo").GetAsString(), Layout(c.banco), c.extras).semErros);
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("0 título(s) baixado(s), 3 não baixado(s)."))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(Recebidas(), 3);
  // C is still open after the second reading. Its balance stays at 40.50, so the repeated 60.00
  // was refused and not taken as a further payment.
  EXPECT_EQ(EmAberto("C"), D("40.50"));
}

// The BB6 numbers can be checked by hand. For 100002 and 00011, weights 9 down to 2 from the right
// give 1x9 + 1x8 + 2x4 + 1x7 = 32, remainder 10, so "X"; for 00029 the sum is 112, remainder 2.
// Fields left out at the end of a row take the defaults of IdaVolta.
const IdaVolta IdasEVoltas[] = {
    // The agreement's seven digits and ten of the number at P 38-57.
    IdaVolta{"BB",
             zuli::cnab240::CriarBB240,
             BB,
             {"12345670000000011", "12345670000000029", "12345670000000037"},
             45,
             54,
             {{"pConvenioSeisDigitos", "0"}},
             "18",
             false,
             "1",
             0,
             "",
             true},
    // A six-digit agreement: its digits, five of the number and the check digit
    // (weights 9 to 2 from the right, a remainder of 10 is "X"); the number at P 44-48.
    IdaVolta{"BB6DigitoX",
             zuli::cnab240::CriarBB240,
             BB6,
             {"10000200011X", "100002000292", "100002000373"},
             44,
             48,
             {{"pConvenioSeisDigitos", "1"}},
             "18",
             false,
             "1",
             0,
             "",
             true},
    // "14" and fifteen digits at P 41-57.
    IdaVolta{"CefSigcb",
             zuli::cnab240::CriarCEF240,
             Sigcb,
             {"000000000000011", "000000000000029", "000000000000037"},
             43,
             57,
             {},
             "14",
             true},
    // "82" and eight digits at P 47-56, the check digit at 57: the eight are the
    // title's number the return looks for at T 49-56.
    IdaVolta{"CefSicob",
             zuli::cnab240::CriarCEF240,
             Sicob,
             {zuli::banco::NossoNumeroSicobCEF("11", false), zuli::banco::NossoNumeroSicobCEF("29", false),
              zuli::banco::NossoNumeroSicobCEF("37", false)},
             49,
             56,
             {},
             "14",
             false,
             "1",
             3},
    // Twelve digits of the number at P 45-56, one more at 57.
    IdaVolta{"Santander",
             zuli::cnab240::CriarSantander240,
             Santander,
             {"0000000000114", "0000000000294", "0000000000374"},
             45,
             56},
    // The source's number at P 45-56 and its check digit at 57, which the return leaves out.
    IdaVolta{"Real",
             zuli::cnab240::CriarREAL240,
             Real,
             {zuli::banco::GerarNossoNumero("356", {}, "11", false, 0, {}, 0),
              zuli::banco::GerarNossoNumero("356", {}, "29", false, 0, {}, 0),
              zuli::banco::GerarNossoNumero("356", {}, "37", false, 0, {}, 0)},
             45,
             56},
    // The source's number and its check digit; the bank's number at P 38-48 is the
    // agreement's five digits, the title's five and their check digit.
    IdaVolta{"HSBC", zuli::cnab240::CriarHSBC240, HSBC, {"116", "299", "370"}, 43, 47},
    // Account and digit in eight, the title's nine at P 46-54, no check digit.
    IdaVolta{"Ailos",
             zuli::cnab240::CriarCECRED240,
             Ailos,
             {"00002227000000011", "00002227000000029", "00002227000000037"},
             46,
             54,
             {},
             "1"},
    // Ten digits and the check digit at P 38-48.
    IdaVolta{"Unicred",
             zuli::cnab240::CriarUnicred240,
             Unicred,
             {"00000000116", "00000000299", "00000000370"},
             38,
             47,
             {},
             "17",
             false,
             "1",
             0,
             "01"},
    // The client emits: seven digits and the check digit in ten at P 38-47.
    IdaVolta{"Bancoob",
             zuli::cnab240::CriarBANCOOB240,
             Bancoob,
             {"00000118", "00000290", "00000379"},
             38,
             46,
             {},
             "1",
             false,
             "2",
             26},
    // The remittance agreement's ten digits, then the number's last seven at P 51-57.
    IdaVolta{"Sicoob",
             zuli::cnab240::CriarSicoob240,
             Sicoob,
             {"00000118", "00000290", "00000379"},
             51,
             56,
             {},
             "17",
             false,
             "2"},
};
// The row's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Bancos, IdaEVolta240, ::testing::ValuesIn(IdasEVoltas),
                         [](const auto& i) { return std::string(i.param.nome); });

// Every CNAB 240 layout registered with both a remittance and a return has its row above.
TEST(IdaEVolta240DaFamilia, EveryRegisteredLayoutWithARemittanceAndAReturnHasARow) {
  QSet<int> naTabela;
  // Rows are compared by return layout number, so several may stand for the same one: BB and BB6
  // both give 1, the two Caixa rows 3.
  for (const IdaVolta& i : IdasEVoltas) naTabela << Layout(i.banco);
  int vistos = 0;
  for (const zuli::remessa::Descritor* d : zuli::remessa::Descritores()) {
    // A layout that only writes, only reads or has no factory cannot make the round trip and is
    // skipped.
    if (d->remessas.empty() || d->retornos.empty() || !d->fabrica) continue;
    const auto leiaute = LeiauteGravador::Real(d->fabrica());
    // The registry holds other families too; the cast keeps those built on the CNAB 240 base.
    if (!dynamic_cast<zuli::cnab240::TnDestinoCnab240*>(leiaute.get())) continue;
    ++vistos;
    for (const zuli::remessa::LeiauteRetorno& r : d->retornos)
      EXPECT_TRUE(naTabela.contains(r.numero)) << d->classe.toStdString() << " " << r.numero;
  }
  // Without this the test would also pass if the registry were empty or the cast matched nothing.
  EXPECT_GT(vistos, 0);
}

// A way to spoil a file, built for whichever bank is given, and the text the refusal must contain.
// The text names the line, so it depends on the order of records in Registros.
struct Ruim {
  const char* nome;
  std::function<QByteArray(Banco)> arquivo;
  const char* contem;
};
void PrintTo(const Ruim& r, std::ostream* os) { *os << r.nome; }

class ArquivoRuim240 : public Retorno240, public ::testing::WithParamInterface<std::tuple<Banco, Ruim>> {};

TEST_P(ArquivoRuim240, RefusedWholeNamingTheRecord) {
  const auto& [banco, ruim] = GetParam();
  // "A" is open and most of the bad files name it correctly, so it would be settled if the process
  // acted on the good records before meeting the bad one.
  Receber("A", 1, 11, Conta(banco));
  const RunResult r = Ler(Gravar(ruim.arquivo(banco)), Layout(banco), {}, false);
  EXPECT_FALSE(r.semErros);
  const QString texto = r.mensagem + FProcesso->TextoMensagens();
  EXPECT_TRUE(texto.contains(QString::fromUtf8(ruim.contem))) << texto.toStdString();
  EXPECT_EQ(Recebidas(), 0);
}

// Two titles make a file of eight lines: two headers, T and U twice, two trailers. The line
// numbers expected below rest on this count.
const QList<Titulo> Dois{{.nn = "11"}, {.nn = "29"}};
std::string NomeRecusa(const ::testing::TestParamInfo<std::tuple<Banco, Ruim>>& i) {
  // Kept in the order of the enum, as in NomeDoBanco. The bank goes before the name of the defect,
  // since the same defects run for each bank.
  static const char* const bancos[] = {"BB",   "BB6",   "Sigcb",   "Sicob",   "Santander", "Sicoob",
                                       "HSBC", "Ailos", "Unicred", "Bancoob", "Real"};
  return std::string(bancos[std::get<0>(i.param)]) + std::get<1>(i.param).nome;
}
// Combine crosses the nine banks with the six defects, so each kind of refusal is checked on each
// reader: 54 tests.
INSTANTIATE_TEST_SUITE_P(
    Recusas, ArquivoRuim240,
    ::testing::Combine(
        ::testing::Values(BB, Sigcb, Santander, Sicoob, HSBC, Ailos, Unicred, Bancoob, Real),
        ::testing::Values(Ruim{"OutroBanco",
                               [](Banco b) {
                                 QStringList r = Registros(b, Dois);
                                 // The code put here differs from the bank's own in every case.
                                 // The other records keep the right code, so the header is the
                                 // only thing wrong.
                                 r[0] = Pos(r[0], 1, b == HSBC ? "033" : "237");
                                 return Bytes(r);
                               },
                               "linha 1: Arquivo Inválido!"},
                          Ruim{"Cnab400",
                               [](Banco) {
                                 // Two records of 400 columns, the older format's length; none of
                                 // the bank's own columns are present.
                                 return Bytes({Pos(QString(400, u' '), 1, "02RETORNO01COBRANCA"), QString(400, u' ')});
                               },
                               "linha 1:"},
                          Ruim{"UltimoTruncado",
                               [](Banco b) {
                                 // Written without the final line end so that the 40 bytes cut are
                                 // all data: the last record keeps 200 of its 240 columns.
                                 QByteArray a = Bytes(Registros(b, Dois), "\r\n", false);
                                 a.chop(40);
                                 return a;
                               },
                               "linha 8:"},
                          Ruim{"RegistroCurto",
                               [](Banco b) {
                                 QStringList r = Registros(b, Dois);
                                 r[3].chop(1);
                                 return Bytes(r);
                               },
                               "linha 4:"},
                          Ruim{"USemT",
                               [](Banco b) {
                                 QStringList r = Registros(b, Dois);
                                 r.removeAt(2);
                                 return Bytes(r);
                               },
                               "linha 3:"},
                          Ruim{"ValorNaoNumerico",
                               [](Banco b) {
                                 QStringList r = Registros(b, Dois);
                                 r[5] = Pos(r[5], 80, "1A");
                                 return Bytes(r);
                               },
                               "linha 6:"})),
    NomeRecusa);

}  // namespace
