// The bank return on Firebird, through the real receipts register: the one
// settlement rule, the Itaú 400 files written and read back, bad files
// refused whole, and the return process's layouts and checks.
#include <platform/arquivo_seguro.h>
#include <platform/clock.h>
#include <platform/demo.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/process.h>

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <optional>

#include "disco_cheio.h"
#include "ZuliDPGerarRetorno.h"
#include <platform/finance/nosso_numero.h>
#include "ZuliRetorno.h"
#include "cnab400/ZuliCnab400.h"
#include "mutacao.h"

#include <QRegularExpression>
#include <QSet>
#include "retorno_fixture.h"
#include "testclock.h"

using namespace remessa_teste;
using zuli::retorno::TituloRetorno;

namespace {

// Reads the amount from text, so the tests compare exact decimals and no binary fraction of a
// literal such as 100.50 gets into an expected value.
Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// --- The settlement rule ---------------------------------------------------

struct Reparte {
  const char* nome;
  // The title's value. The row below it is what the file says of the payment, and the last row,
  // the names ending in R, is how that payment must come out split.
  const char* valor;
  const char *pago, *juros, *multa, *desconto, *tarifa;
  // Whether the fee is imported: it alone decides if the file's fee reaches the split (3.50 stays
  // 3.50) or comes out as zero.
  bool importar;
  const char *recebido, *juroR, *multaR, *descontoR, *tarifaR;
};

class Repartir : public ::testing::TestWithParam<Reparte> {};

// The expected values follow one arithmetic: the principal is the smaller of what was paid and the
// title less its discount, and only what exceeds it becomes penalty and interest. The file's
// penalty is taken out first and the remainder is interest, whatever interest the file states.
TEST_P(Repartir, SplitsWhatWasPaid) {
  const Reparte& c = GetParam();
  TituloRetorno t;
  t.valorPago = D(c.pago);
  t.juros = D(c.juros);
  t.multa = D(c.multa);
  t.desconto = D(c.desconto);
  t.tarifa = D(c.tarifa);
  const auto p = zuli::retorno::Repartir(D(c.valor), t, c.importar);
  EXPECT_EQ(p.recebido, D(c.recebido));
  EXPECT_EQ(p.juros, D(c.juroR));
  EXPECT_EQ(p.multa, D(c.multaR));
  EXPECT_EQ(p.desconto, D(c.descontoR));
  EXPECT_EQ(p.tarifa, D(c.tarifaR));
}

INSTANTIATE_TEST_SUITE_P(
    Regra, Repartir,
    ::testing::Values(
        Reparte{"Exato", "100.50", "100.50", "0", "0", "0", "0", false, "100.50", "0", "0", "0", "0"},
        Reparte{"Acima", "100.50", "103.00", "0", "0", "0", "0", false, "100.50", "2.50", "0", "0", "0"},
        // The file's interest is part of what was paid, not money beside it.
        Reparte{"AcimaComJuro", "100.50", "103.00", "9.00", "0", "0", "0", false, "100.50", "2.50", "0", "0", "0"},
        Reparte{"AcimaComMulta", "100.50", "105.00", "1.00", "2.00", "0", "0", false, "100.50", "2.50", "2.00", "0",
                "0"},
        Reparte{"AbaixoComDesconto", "100.50", "60.00", "0", "0", "10.00", "0", false, "60.00", "0", "0", "10.00", "0"},
        // Never an invented discount: the rest stays open.
        Reparte{"AbaixoSemDesconto", "100.50", "60.00", "3.00", "0", "0", "0", false, "60.00", "0", "0", "0", "0"},
        Reparte{"DescontoQueCobre", "100.50", "95.50", "0", "0", "5.00", "0", false, "95.50", "0", "0", "5.00", "0"},
        Reparte{"DescontoEExcesso", "100.50", "97.00", "0", "0", "5.00", "0", false, "95.50", "1.50", "0", "5.00", "0"},
        Reparte{"TarifaImportada", "100.50", "100.50", "0", "0", "0", "3.50", true, "100.50", "0", "0", "0", "3.50"},
        Reparte{"TarifaIgnorada", "100.50", "100.50", "0", "0", "0", "3.50", false, "100.50", "0", "0", "0", "0"}),
    [](const auto& i) { return std::string(i.param.nome); });

// --- Fields of the files ---------------------------------------------------

TEST(Campos, PaddedCutAndRefusedByName) {
  // The writer's padding rules, one field of each kind: text is cut on the right, while a number
  // is cut on the left, so 12345 in four positions keeps 2345 and 7 becomes 0007. TextoLimpo also
  // strips accents and raises to capitals. 1234.565 is rounded to 1234.57 before it becomes cents,
  // and an invalid date is written as zeros.
  zuli::cnab400::Registro r;
  r.Texto(1, 5, "AÇÃO-LONGA").TextoLimpo(6, 10, "ação").Numero(11, 14, "12345").Numero(15, 18, "7");
  r.Valor(19, 31, D("1234.565")).Data(32, 37, QDate()).Data(38, 43, QDate(2024, 2, 9));
  // The record is 400 characters long whatever was written to it; the check on the first 43
  // positions follows the order of the calls above.
  const QString& t = r.Conteudo();
  ASSERT_EQ(t.size(), 400);
  EXPECT_EQ(t.left(43), QString::fromUtf8("AÇÃO-ACAO 2345000700000001234570000000902"
                                          "24"));
  // Index 9 is position 10 of the file, so the letter falls inside the field 10 to 12 read next.
  // The 7 passed to Numero is only the line number that the refusal has to name.
  const QString linha = QString(400, u' ').replace(9, 3, "1X3");
  try {
    zuli::retorno::Numero(linha, 10, 12, 7, "Valor Pago");
    // Reached only if the letter was accepted as a number; without it a reader that refuses
    // nothing would pass the test.
    FAIL();
  } catch (const zuli::retorno::EArquivoRetorno& e) {
    EXPECT_EQ(e.Linha(), 7);
    EXPECT_TRUE(e.mensagem().contains("linha 7") && e.mensagem().contains("Valor Pago")) << e.mensagem().toStdString();
  }
  // No date in the file is no date; a date that is no day refuses the file at its line and positions.
  EXPECT_FALSE(zuli::retorno::Data("000000", 1, 6, 3).isValid());
  // Blanks count as an absent date just as zeros do. Both give an invalid QDate without an
  // exception, unlike the malformed dates in the loop below.
  EXPECT_FALSE(zuli::retorno::Data("      ", 1, 6, 3).isValid());
  // Day, month, two-digit year: 24 is read as 2024, a leap year, so 29 February is a real day here
  // while 31 February 2026 is refused below.
  EXPECT_EQ(zuli::retorno::Data("290224", 1, 6, 3), QDate(2024, 2, 29));
  for (const char* ruim : {"310226", "3102A6", "1 0224"}) {
    try {
      zuli::retorno::Data(ruim, 1, 6, 3);
      ADD_FAILURE() << ruim;
    } catch (const zuli::retorno::EArquivoRetorno& e) {
      EXPECT_EQ(e.Linha(), 3);
      EXPECT_TRUE(e.mensagem().contains("posições 1 a 6") && e.mensagem().contains(ruim)) << e.mensagem().toStdString();
    }
  }
}

// --- Itaú return files ------------------------------------------------------

struct LinhaItau {
  // The defaults of the other fields make a plain settlement: occurrence 06, on 5 February 2024,
  // paying exactly the 100.50 of the title. A test names only what differs, and designated
  // initializers must keep the order in which the fields are declared.
  const char* nn;
  const char* ocorrencia = "06";
  const char* data = "050224";
  const char* pago = "100.50";
  const char* tarifa = "0";
  const char* desconto = "0";
  const char* juros = "0";
  const char* pagador = "CLIENTE";
};

// Overwrites the text from position `de`, counted from 1 as bank layouts do. The line is taken by
// value, so the caller has to use the result. The length stays the same as long as `v` fits before
// the end of the line; a longer text would make the record grow past 400.
QString Pos(QString linha, int de, const QString& v) { return linha.replace(de - 1, v.size(), v); }
// Thirteen digits of cents, made by the program's own record writer: "100.50" becomes
// 0000000010050. Narrower fields take the right end of this text.
QString Cent(const char* v) { return zuli::cnab400::Registro().Valor(1, 13, D(v)).Conteudo().left(13); }

// Agency 2020 and account 98765 are the numbers of cash account 1, by which the reader finds whose
// titles the file may settle. Changing either makes the file one of an unknown account.
QString HeaderItau(const char* banco = "341") {
  QString h(400, u' ');
  h = Pos(h, 1, "02RETORNO01COBRANCA");
  h = Pos(h, 27, "2020");
  h = Pos(h, 31, "00");
  h = Pos(h, 33, "98765");
  h = Pos(h, 77, banco);
  return Pos(h, 395, "000001");
}
// Position 153 holds the title's value and never varies, while 254 holds the money paid. The
// number is padded to the eight digits of 63 to 70, so 501 is written as 00000501.
QString DetalheItau(const LinhaItau& l, int seq) {
  QString d(400, u' ');
  d = Pos(d, 1, "1");
  d = Pos(d, 63, QString::fromLatin1(l.nn).rightJustified(8, u'0'));
  d = Pos(d, 109, l.ocorrencia);
  d = Pos(d, 111, l.data);
  d = Pos(d, 153, Cent("100.50"));
  d = Pos(d, 176, Cent(l.tarifa));
  d = Pos(d, 241, Cent(l.desconto));
  d = Pos(d, 254, Cent(l.pago));
  d = Pos(d, 267, Cent(l.juros));
  d = Pos(d, 325, QString::fromUtf8(l.pagador).leftJustified(30, u' '));
  return Pos(d, 395, QString::number(seq).rightJustified(6, u'0'));
}
QByteArray ArquivoItau(const QList<LinhaItau>& linhas, const char* fim = "\r\n", bool trailer = true) {
  QStringList l{HeaderItau()};
  for (const LinhaItau& d : linhas) l << DetalheItau(d, l.size() + 1);
  if (trailer) l << Pos(Pos(QString(400, u' '), 1, "9"), 395, QString::number(l.size() + 1).rightJustified(6, u'0'));
  QByteArray b;
  for (const QString& s : l) b += s.toLatin1() + fim;
  return b;
}

class Retorno : public RetornoTeste {
 protected:
  // This runs again for each suite derived from the fixture, while the optionals are static and
  // outlive the suite. The base set-up goes first, because the real layouts must be registered
  // after the recorders whose names they take.
  static void SetUpTestSuite() {
    RetornoTeste::SetUpTestSuite();
    // The real layouts, over the fixture's recorders of the same names.
    static std::optional<zuli::remessa::RegistroDestino> itau;
    static std::optional<zuli::remessa::RegistroDestino> bradesco, sicredi, mercantil, nordeste, unibanco, banrisul,
        besc;
    // The test for an empty optional, here and on each registration below, keeps one registration
    // per layout when the next suite comes through; emplacing again would drop and remake it.
    if (!itau) itau.emplace(QStringLiteral("TZuliRemDestITAU400"), zuli::cnab400::CriarItau400);
    if (!bradesco) bradesco.emplace(QStringLiteral("TZuliRemDestBRADESCO"), zuli::cnab400::CriarBradesco400);
    if (!sicredi) sicredi.emplace(QStringLiteral("TZuliRemDestSICREDI400"), zuli::cnab400::CriarSicredi400);
    if (!mercantil) mercantil.emplace(QStringLiteral("TZuliRemDestMERCANTIL400"), zuli::cnab400::CriarMercantil400);
    if (!nordeste) nordeste.emplace(QStringLiteral("TZuliRemDestNORDESTE400"), zuli::cnab400::CriarNordeste400);
    if (!unibanco) unibanco.emplace(QStringLiteral("TZuliRemDestUNIBANCO400"), zuli::cnab400::CriarUnibanco400);
    if (!banrisul) banrisul.emplace(QStringLiteral("TZuliRemDestBANRISUL400"), zuli::cnab400::CriarBanrisul400);
    if (!besc) besc.emplace(QStringLiteral("TZuliRemDestBESC400"), zuli::cnab400::CriarBesc400);
    static std::optional<zuli::remessa::RegistroDestino> sicoobBradesco, unicredBra, unicred, bancoob, cef, sigcb;
    if (!cef) cef.emplace(QStringLiteral("TZuliRemDestCEF400"), zuli::cnab400::CriarCef400);
    if (!sigcb) sigcb.emplace(QStringLiteral("TZuliRemDestCEFSIGCB400"), zuli::cnab400::CriarCefSigcb400);
    if (!bancoob) bancoob.emplace(QStringLiteral("TZuliRemDestBANCOOB400"), zuli::cnab400::CriarBancoob400);
    if (!unicredBra) unicredBra.emplace(QStringLiteral("TZuliRemDestUnicredBra400"), zuli::cnab400::CriarUnicredBra400);
    if (!unicred) unicred.emplace(QStringLiteral("TZuliRemDestUnicred400"), zuli::cnab400::CriarUnicred400);
    if (!sicoobBradesco)
      sicoobBradesco.emplace(QStringLiteral("TZuliRemDestSICOOBBradesco400"), zuli::cnab400::CriarSicoobBradesco400);
  }
  // Only Safra is registered anew for each test. EachLayoutGetsItsSettings puts a recorder under
  // the same class name, and a test run after it needs the real reader back.
  void SetUp() override {
    RetornoTeste::SetUp();
    // Safra's name is also taken by a stand-in of one test: each test takes the real one again.
    static std::optional<zuli::remessa::RegistroDestino> safra;
    safra.reset();
    safra.emplace(QStringLiteral("TZuliRemDestSAFRA400"), zuli::cnab400::CriarSafra400);
  }

  // Layout 19, the Itaú one, is the default, so tests of other banks must give theirs. Note that
  // the layout comes last here and second in LerRetorno.
  RunResult Ler(const QString& arquivo, QList<QPair<QString, QString>> extras = {}, const char* resposta = "Não",
                int layout = 19) {
    return LerRetorno(arquivo, layout, extras, resposta);
  }
  // The rows of the last file read. A run that stops before reading leaves no data, and the
  // exception then fails the test with a reason in place of a null dereference.
  Dataset& Resultado() {
    if (!FProcesso->DadosUltimoRetorno()) throw Error("o processo não leu o arquivo");
    return zuli::retorno::ResultadoRetorno::De(*FProcesso->DadosUltimoRetorno())->Linhas;
  }
};

struct Liquida {
  // Names the case in the test's name and in failure output, so it must be unique in the table and
  // made of letters and digits only.
  const char* nome;
  LinhaItau linha;
  QList<QPair<QString, QString>> extras;
  // Expected receipt: value, interest, discount, fee, date; empty value: none.
  const char *valor, *juro, *desconto, *tarifa;
  // The date the receipt must carry: the file's own, or the one of pDataBaixa when the case gives
  // it.
  QDate data;
  // The receivable's status after the run: 1 is still open, 2 partly received, 3 settled.
  int statusConta;
};
// GoogleTest finds this by the argument's namespace and prints the case's name; without it a
// failing parameter is shown as raw bytes.
void PrintTo(const Liquida& l, std::ostream* os) { *os << l.nome; }

class LiquidacaoItau : public Retorno, public ::testing::WithParamInterface<Liquida> {};

// Posts one receivable of 100.50, reads a file with one line for it and checks the run's outcome,
// the console text, the receipt and the receivable. Settled cases then read the same file again,
// to show that the money is not posted twice.
TEST_P(LiquidacaoItau, SettlesEachTitleExactly) {
  const Liquida& c = GetParam();
  Receber("A", 1, 501, 1);
  const RunResult r = Ler(Gravar(ArquivoItau({c.linha})), c.extras);
  // A settlement that could not be posted fails the run; a line that is none (an entry confirmed) does not.
  const bool liquidacao = QByteArray(c.linha.ocorrencia) == "06";
  // Three outcomes are told apart: a receipt posted and a line that is no settlement both end
  // well, while an occurrence 06 that found no title makes the run fail. NaoLocalizado, with
  // number 777, is the last kind.
  ASSERT_EQ(r.semErros, c.valor || !liquidacao)
      << r.mensagem.toStdString() << FProcesso->TextoMensagens().toStdString();
  // A null value means that no receipt is expected. The checks differ inside: a failed settlement
  // counts as one not settled, while an occurrence such as 02 counts in neither total and is named
  // in a line of its own.
  if (!c.valor) {
    EXPECT_EQ(Recebidas(), 0);
    EXPECT_EQ(StatusConta("A"), 1);
    EXPECT_TRUE(FProcesso->TextoMensagens().contains(liquidacao ? "0 título(s) baixado(s), 1 não baixado(s)."
                                                                : "0 título(s) baixado(s), 0 não baixado(s)."));
    EXPECT_EQ(FProcesso->TextoMensagens().contains(
                  QStringLiteral("1 linha(s) sem pagamento deixada(s) de lado, nada a baixar (ocorrência(s) %1).")
                      .arg(c.linha.ocorrencia)),
              !liquidacao)
        << FProcesso->TextoMensagens().toStdString();
    EXPECT_EQ(FProcesso->TextoMensagens().contains("Concluído!"), !liquidacao);
    return;
  }
  // A fatal assertion inside the helper returns from the helper alone; the macro stops this test
  // too, so the checks below do not run on a missing receipt.
  ASSERT_NO_FATAL_FAILURE(ConfereRecebida("A", c.valor, c.juro, c.desconto, c.tarifa, c.data));
  EXPECT_EQ(StatusConta("A"), c.statusConta);
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("Concluído!"));

  EXPECT_TRUE(FProcesso->TextoMensagens().contains("1 título(s) baixado(s), 0 não baixado(s)."));

  // The same file again settles nothing, and says so for its title.
  const RunResult r2 = Ler(FProcesso->Param("pCaminhoArquivo").GetAsString(), c.extras);
  EXPECT_FALSE(r2.semErros);
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("Linha 2, Nosso Número 501, documento A: Já recebido anteriormente"))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_FALSE(FProcesso->TextoMensagens().contains("Concluído!"));
  EXPECT_EQ(Recebidas(), 1);
  // The row's own status is checked as well as the text, since the report is made from the rows.
  EXPECT_EQ(Resultado()["Status"].asInteger(), TZuliDMRemessa::JaRecebido);
}

// The day that LinhaItau writes by default as 050224.
const QDate Dia5(2024, 2, 5);
// For this bank the fee counts as money paid when it is imported: 97.00 plus 3.50 is 100.50 and
// settles the title, status 3. Left out, only 97.00 is received and 3.50 stays open, status 2.
// With 60.00 paid and 10.00 of discount, 30.50 is still open, so that title ends at 2 too.
INSTANTIATE_TEST_SUITE_P(
    Casos, LiquidacaoItau,
    ::testing::Values(
        Liquida{"Exato", {.nn = "501"}, {}, "100.50", "0", "0", "0", Dia5, 3},
        Liquida{"Acima", {.nn = "501", .pago = "103.00", .juros = "2.50"}, {}, "100.50", "2.50", "0", "0", Dia5, 3},
        Liquida{"AbaixoComDesconto",
                {.nn = "501", .pago = "60.00", .desconto = "10.00"},
                {},
                "60.00",
                "0",
                "10.00",
                "0",
                Dia5,
                2},
        // Itaú credits the paid value less its fee.
        Liquida{"TarifaImportada",
                {.nn = "501", .pago = "97.00", .tarifa = "3.50"},
                {{"pImportarTarifa", "1"}},
                "100.50",
                "0",
                "0",
                "3.50",
                Dia5,
                3},
        Liquida{
            "TarifaIgnorada", {.nn = "501", .pago = "97.00", .tarifa = "3.50"}, {}, "97.00", "0", "0", "0", Dia5, 2},
        Liquida{
            "DataBaixa", {.nn = "501"}, {{"pDataBaixa", "20/02/2024"}}, "100.50", "0", "0", "0", QDate(2024, 2, 20), 3},
        Liquida{"Ocorrencia02", {.nn = "501", .ocorrencia = "02"}, {}, nullptr, "", "", "", {}, 1},
        Liquida{"Ocorrencia09", {.nn = "501", .ocorrencia = "09"}, {}, nullptr, "", "", "", {}, 1},
        Liquida{"NaoLocalizado", {.nn = "777"}, {}, nullptr, "", "", "", {}, 1}),
    [](const auto& i) { return std::string(i.param.nome); });

// A title partly received waits for its rest: a later return settles it, split
// against the rest (interest beyond it), on the file's account; read again, or
// once settled, nothing more is posted.
TEST_F(Retorno, LaterReturnSettlesTheRestOfAPartlyReceivedTitle) {
  // What the second file pays and states as interest, then the principal and interest its receipt
  // must carry.
  struct Resto {
    const char *pago, *juros, *valor, *juro;
  };
  // Two ways to close the 40.50 left after the first payment: exactly, or with 45.00, of which
  // 4.50 exceeds what is left and is interest. A split made against the full 100.50 would take the
  // whole 45.00 as principal.
  for (const Resto& c : {Resto{"40.50", "0", "40.50", "0"}, Resto{"45.00", "4.50", "40.50", "4.50"}}) {
    SCOPED_TRACE(c.pago);
    // Each round starts with no receipts and no titles; those of the round before would make its
    // first file count as already received.
    FConexao->ExecuteDirect("delete from CONTARECEBIDA");
    FConexao->ExecuteDirect("delete from CONTARECEBER");
    Receber("A", 1, 501, 1);
    Receber("B", 1, 501, 4);  // the same number on another bank's account
    // This file has its own name because it is read a second time further down, after the file
    // with the rest has been written under the default name.
    const QString curto = Gravar(ArquivoItau({{.nn = "501", .pago = "60.00"}}), "curto.ret");
    ASSERT_TRUE(Ler(curto).semErros) << FProcesso->TextoMensagens().toStdString();
    ASSERT_EQ(StatusConta("A"), 2);
    EXPECT_EQ(EmAberto("A"), D("40.50"));

    const QString resto = Gravar(ArquivoItau({{.nn = "501", .data = "120224", .pago = c.pago, .juros = c.juros}}));
    const RunResult r = Ler(resto);
    ASSERT_TRUE(r.semErros) << r.mensagem.toStdString() << FProcesso->TextoMensagens().toStdString();
    // Receipt number 2 of the title. The size is checked before the columns, because value() on a
    // short list gives an empty QVariant and the failure would look like a wrong amount. Column 0
    // is the value, 1 the interest and 4 the date.
    const QVariantList rec = Recebida("A", 2);
    ASSERT_EQ(rec.size(), 5);
    EXPECT_EQ(D(rec.value(0).toString().toLatin1()), D(c.valor));
    EXPECT_EQ(D(rec.value(1).toString().toLatin1()), D(c.juro));
    EXPECT_EQ(rec.value(4).toDate(), QDate(2024, 2, 12));
    // The receipt must be on cash account 1, the one the file's header names, and not on account
    // 4, where title B has the same number.
    EXPECT_EQ(nDMSQLDataSet().PegarValorCampo("CONTARECEBIDA", "CODIGOCAIXACONTA",
                                              "CODIGOESCRIT = 1 and NUMERODCTOCR = 'A' and SEQCR = 2"),
              QVariant(1));
    EXPECT_EQ(StatusConta("A"), 3);
    EXPECT_EQ(EmAberto("A"), D("0"));
    EXPECT_EQ(StatusConta("B"), 1);

    // Either file again finds its receipt; a new payment meets a title settled.
    EXPECT_FALSE(Ler(curto).semErros);
    EXPECT_TRUE(FProcesso->TextoMensagens().contains("documento A: Já recebido anteriormente"))
        << FProcesso->TextoMensagens().toStdString();
    EXPECT_FALSE(Ler(resto).semErros);
    // A payment with a new date and amount matches neither earlier receipt, so it is not taken for
    // a repeated line; it is turned down because the title is no longer open.
    EXPECT_FALSE(Ler(Gravar(ArquivoItau({{.nn = "501", .data = "150224", .pago = "10.00"}}), "outro.ret")).semErros);
    EXPECT_TRUE(FProcesso->TextoMensagens().contains("documento A: Conta a receber não está em aberto"))
        << FProcesso->TextoMensagens().toStdString();
    // Three more readings, and still only the two receipts posted by the first two files.
    EXPECT_EQ(Recebidas(), 2);
  }
}

// One file paying a title in two lines, another title between them: the
// second line finds the first one's receipt (its sequence, what is left) and
// closes the title.
TEST_F(Retorno, TwoLinesOfOneTitleInOneFileSettleInTurn) {
  FConexao->ExecuteDirect("delete from CONTARECEBIDA");
  FConexao->ExecuteDirect("delete from CONTARECEBER");
  Receber("A", 1, 501, 1);
  Receber("C", 1, 502, 1);
  // The line for 502 keeps the default date and value. It stands between the two payments of 501,
  // so the second one cannot rely on the title just handled; the first payment leaves 40.50, which
  // is exactly what the third line pays.
  const QString arquivo = Gravar(ArquivoItau({{.nn = "501", .data = "120224", .pago = "60.00"},
                                              {.nn = "502"},
                                              {.nn = "501", .data = "130224", .pago = "40.50"}}),
                                 "duas.ret");
  const RunResult r = Ler(arquivo);
  ASSERT_TRUE(r.semErros) << r.mensagem.toStdString() << FProcesso->TextoMensagens().toStdString();
  // Each line has a receipt of its own, numbered 1 and 2 in the order of the file, with its own
  // date.
  const QVariantList primeira = Recebida("A", 1), segunda = Recebida("A", 2);
  ASSERT_EQ(primeira.size(), 5);
  ASSERT_EQ(segunda.size(), 5);
  EXPECT_EQ(D(primeira.value(0).toString().toLatin1()), D("60.00"));
  EXPECT_EQ(primeira.value(4).toDate(), QDate(2024, 2, 12));
  EXPECT_EQ(D(segunda.value(0).toString().toLatin1()), D("40.50"));
  EXPECT_EQ(segunda.value(4).toDate(), QDate(2024, 2, 13));
  EXPECT_EQ(StatusConta("A"), 3);
  EXPECT_EQ(EmAberto("A"), D("0"));
  EXPECT_EQ(StatusConta("C"), 3);
  // Two receipts of A and one of C.
  EXPECT_EQ(Recebidas(), 3);
}

// --- Bradesco and Sicredi return files ------------------------------------

struct TituloTeste {
  // One title of a return for the banks other than Itaú, with the same plain settlement as
  // default. Each file builder writes only the fields its layout has: ArquivoBradesco leaves out
  // the fee, and Arquivo400 the type and the reason.
  const char* nn;
  const char* ocorrencia = "06";
  const char* pago = "100.50";
  const char* tarifa = "0";
  const char* desconto = "0";
  const char* juros = "0";
  const char* data = "050224";
  const char* tipo = "A";  // Sicredi's position 14
  const char* motivo = "  ";
};

// Closes a file for any of the builders below: adds the trailer, then numbers every line from 1 at
// 395 to 400. Builders therefore leave the sequence blank, and a line added or removed needs no
// renumbering.
QByteArray Juntar(QStringList l) {
  l << Pos(Pos(QString(400, u' '), 1, "9"), 395, QString::number(l.size() + 1).rightJustified(6, u'0'));
  QByteArray b;
  for (int i = 0; i < l.size(); ++i)
    b += Pos(l[i], 395, QString::number(i + 1).rightJustified(6, u'0')).toLatin1() + "\r\n";
  return b;
}

// Position 25 carries agency 1010 and account 445566 padded with zeros, which are the numbers of
// cash account 4. Unlike the Itaú lines, the number takes eleven digits from 71 and the payment
// date is at 296.
QByteArray ArquivoBradesco(const QList<TituloTeste>& titulos) {
  QStringList l{Pos(Pos(QString(400, u' '), 1, "02RETORNO01COBRANCA"), 77, "237")};
  for (const TituloTeste& t : titulos) {
    QString d = Pos(QString(400, u' '), 1, "1");
    d = Pos(d, 25, "010100445566");
    d = Pos(d, 71, QString::fromLatin1(t.nn).rightJustified(11, u'0'));
    d = Pos(d, 109, t.ocorrencia);
    d = Pos(d, 241, Cent(t.desconto));
    d = Pos(d, 254, Cent(t.pago));
    d = Pos(d, 267, Cent(t.juros));
    l << Pos(d, 296, t.data);
  }
  return Juntar(l);
}

// The header names the account by the beneficiary code at 27, so another `cedente` makes a file
// whose owner the office does not know.
QByteArray ArquivoSicredi(const QList<TituloTeste>& titulos, const char* cedente = "00623") {
  QStringList l{Pos(Pos(Pos(QString(400, u' '), 1, "02RETORNO01COBRANCA"), 27, cedente), 77, "748")};
  for (const TituloTeste& t : titulos) {
    QString d = Pos(QString(400, u' '), 1, "1");
    d = Pos(d, 14, t.tipo);
    // Nine characters: 24, the number in six digits and a last 0. For 501 that is 240005010.
    d = Pos(d, 48, "24" + QString::fromLatin1(t.nn).rightJustified(6, u'0') + "0");
    d = Pos(d, 109, t.ocorrencia);
    d = Pos(d, 111, t.data);
    // On a line of type C the fee stands at 153, where other lines have the title's value, and the
    // fee field at 176 is zero. It must be written in one of the two places only, or the fee would
    // be in the file twice.
    const bool tarifaNoValor = QByteArray(t.tipo) == "C";
    d = Pos(d, 153, tarifaNoValor ? Cent(t.tarifa) : Cent("100.50"));
    d = Pos(d, 176, tarifaNoValor ? Cent("0") : Cent(t.tarifa));
    d = Pos(d, 241, Cent(t.desconto));
    d = Pos(d, 254, Cent(t.pago));
    d = Pos(d, 267, Cent(t.juros));
    d = Pos(d, 280, Cent("0"));
    l << Pos(d, 319, t.motivo);
  }
  return Juntar(l);
}

// The banks whose return differs only in where its fields are.
struct Posicoes400 {
  // The value of pLayout. Layouts 11 and 13 have two rows each, since their return comes in two
  // forms.
  int layout;
  const char* banco;
  // Equal positions mark a layout whose return names no account: ComConta leaves such rows out of
  // the account tests.
  int agencia, conta;  // where the first detail carries them
  const char *agenciaTexto, *contaTexto;
  int nn, larguraNN, juros;
  int pago = 254;  // 153: the line gives the title's value, not the money
  // Passed as pTipoCobranca. It also numbers the form: the first row of a layout has 1 and the
  // second 2, and ArquivoRuimLeiaute turns it into the index of the row.
  const char* tipoCobranca = "1";
  int tarifa = 176, data = 111;
  bool contaNoHeader = false;  // agency and account in the header, not the details
  int larguraTarifa = 13;
  // Text that tells one form of a layout from the other; an empty one leaves those header
  // positions blank.
  const char* cabecalho32 = "";  // the header's positions 32-38
  int larguraValor = 13;         // of the paid value, the discount and the interest
  int digitoNN = 0;              // check digits ending the number, which the reader leaves out
};
// Rows are filled by position, so a new field belongs at the end of the struct, with a default.
// Among rows of one layout the order is the `variante` index used by Arquivo400, and it has to
// agree with tipoCobranca; swapping the two rows of layout 11 would pair each number width with
// the other form's parameter.
const Posicoes400 PosicoesRetorno[] = {
    {37, "389", 18, 22, "2020", "1234567", 67, 10, 202},
    {38, "004", 18, 24, "0010", "0000555", 63, 7, 267},
    {11, "409", 1, 1, "1", "1", 63, 11, 267, 153, "1", 176, 111, false, 13, "", 13, 1},
    {11, "409", 1, 1, "1", "1", 63, 15, 267, 153, "2", 176, 111, false, 13, "", 13, 1},
    {23, "041", 1, 1, "1", "1", 127, 8, 267},
    {9, "027", 1, 1, "1", "1", 63, 8, 267, 153, "1", 176, 111, false, 13, "", 13, 1},
    {39, "756", 101, 106, "1010", "0445566", 76, 6, 267, 254, "1", 189, 296, true},
    {16, "091", 25, 30, "00077", "0000000009988", 127, 20, 267, 254, "1", 176, 147, false, 13, "", 13, 1},
    {41, "136", 18, 23, "0077", "00009988", 46, 16, 267, 254, "1", 182, 111, false, 7, "", 13, 1},
    {13, "756", 18, 23, "4092", "00001111", 63, 11, 267, 254, "1", 182, 111, false, 7},
    // Caixa and SIGCB read the number at their two widths; the header names the account.
    {25, "104", 27, 31, "1234", "05678", 65, 8, 267, 254, "1", 176, 111, true},
    {24, "104", 27, 31, "1234", "05678", 65, 9, 267, 254, "1", 176, 111, true},
    // Safra: eleven digits for its values and the agency alone at 169-173.
    {42, "422", 169, 169, "00001", "00001", 127, 9, 267, 254, "1", 176, 296, false, 13, "", 11},
    // BANCOOB's other variant, named by its header.
    {13, "756", 21, 25, "4092", "000001111", 71, 7, 267, 254, "2", 182, 111, false, 7, "0000000"},
};

// The layout's positions; `variante` picks among those of one layout. `comDigito`: the numbers
// come with their check digit, as a remittance wrote them.
QByteArray Arquivo400(int layout, const QList<TituloTeste>& titulos, int variante = 0, bool comDigito = false) {
  // Finds the row. `variante` is lowered only on rows of the wanted layout and only until one is
  // taken, because the conditions are tested from left to right. With layout 13 and variante 1,
  // the first row lowers it to 0 and the second is chosen.
  const Posicoes400* p = nullptr;
  for (const Posicoes400& c : PosicoesRetorno)
    if (c.layout == layout && !p && variante-- == 0) p = &c;
  Q_ASSERT(p);
  QStringList l{Pos(Pos(QString(400, u' '), 1, "02RETORNO01COBRANCA"), 77, p->banco)};
  // For these layouts the account stands once in the header, and the details are left without it.
  if (p->contaNoHeader) l[0] = Pos(Pos(l[0], p->agencia, p->agenciaTexto), p->conta, p->contaTexto);
  if (*p->cabecalho32) l[0] = Pos(l[0], 32, p->cabecalho32);
  for (const TituloTeste& t : titulos) {
    QString d = Pos(QString(400, u' '), 1, "1");
    // Rows that name no account pass through here too and do no harm: they write "1" over the
    // record type, which is already 1, or, for Safra, the same agency twice in one place.
    if (!p->contaNoHeader) {
      d = Pos(d, p->agencia, p->agenciaTexto);
      d = Pos(d, p->conta, p->contaTexto);
    }
    // Without `comDigito` the test's number has no check digit, so a zero stands in for it: 501 in
    // layout 11 becomes ten digits, 0000000501, and a final 0. A number cut from a remittance
    // already fills the whole width; adding a zero would make it one too long and overwrite the
    // next position.
    const int digitos = comDigito ? 0 : p->digitoNN;
    d = Pos(d, p->nn, QString::fromLatin1(t.nn).rightJustified(p->larguraNN - digitos, u'0') + QString(digitos, u'0'));
    d = Pos(d, 109, t.ocorrencia);
    d = Pos(d, p->data, t.data);
    // The title's value goes in before the paid value. In layouts 9 and 11 both are at 153, and
    // the payment written further down must be the one that stays.
    d = Pos(d, 153, Cent("100.50"));
    // Cuts from the left, where the thirteen digits are zeros: a fee of 1.10 in seven positions is
    // 0000110. An amount too large for the field would lose its leading digits here.
    d = Pos(d, p->tarifa, Cent(t.tarifa).right(p->larguraTarifa));
    d = Pos(d, 241, Cent(t.desconto).right(p->larguraValor));
    d = Pos(d, p->pago, Cent(t.pago).right(p->larguraValor));
    l << Pos(d, p->juros, Cent(t.juros).right(p->larguraValor));
  }
  return Juntar(l);
}

// Layouts 15 and 7 have builders of their own and no second form, so `variante` has an effect only
// for the layouts in the table of positions.
QByteArray ArquivoDoLeiaute(int layout, const QList<TituloTeste>& titulos, int variante) {
  if (layout == 15) return ArquivoBradesco(titulos);
  if (layout == 7) return ArquivoSicredi(titulos);
  return Arquivo400(layout, titulos, variante);
}

struct LiquidaBanco {
  const char* nome;
  // `conta` is the cash account on which the title is posted, not the one the file names. The
  // cases ending in OutraConta use this to post the title elsewhere.
  int layout, conta;
  TituloTeste titulo;
  QList<QPair<QString, QString>> extras;
  // The pointer decides, not the amount: "0" is a receipt with no principal, as for a line that
  // carries only a fee.
  const char *valor, *juro, *desconto, *tarifa;  // null valor: nothing settled
  int statusConta;
  int variante = 0;  // of the layout's return positions
};
// Shows the case by its name in failure output, as for the Itaú cases.
void PrintTo(const LiquidaBanco& l, std::ostream* os) { *os << l.nome; }

// 90.00 paid with 5.00 of discount on the 100.50 title: both recorded, the rest left open.
LiquidaBanco AbaixoComDesconto(const char* nome, int layout, int conta) {
  // 90.00 and 5.00 make 95.00, so 5.50 of the title is still open and its status is 2. Were the
  // discount taken from the money again, the receipt would be 85.00.
  return {nome, layout, conta, {.nn = "501", .pago = "90.00", .desconto = "5.00"}, {}, "90.00", "0", "5.00", "0", 2};
}

class LiquidacaoBanco : public Retorno, public ::testing::WithParamInterface<LiquidaBanco> {};

// The same check for every other layout: one title, one line, and the receipt that must follow.
// The line's occurrence, type and fee decide beforehand whether a line without a receipt is an
// error or just information.
TEST_P(LiquidacaoBanco, SettlesEachTitleExactly) {
  const LiquidaBanco& c = GetParam();
  Receber("A", 1, 501, c.conta);
  const QByteArray bytes = ArquivoDoLeiaute(c.layout, {c.titulo}, c.variante);
  // Listed but no failure: a line that is no settlement, or one carrying only a fee that is not imported.
  const bool informativo = QByteArray(c.titulo.ocorrencia) != "06" ||
                           (QByteArray(c.titulo.tipo) == "C" && QByteArray(c.titulo.tarifa) != "0");
  const RunResult r = Ler(Gravar(bytes), c.extras, "Não", c.layout);
  // A posted receipt or an informative line ends the run well. What is left is a settlement that
  // could not be posted, such as a paid value of zero, a missing date or a title on another
  // account.
  ASSERT_EQ(r.semErros, c.valor || informativo)
      << r.mensagem.toStdString() << FProcesso->TextoMensagens().toStdString();
  // The row is accounted for on the console: settled, not settled, or left aside with its occurrence.
  const QString mensagens = FProcesso->TextoMensagens();
  // Left aside means informative and without a receipt. An imported fee line is informative too,
  // yet it posts a receipt and is counted as settled, although its title stays open.
  const bool deLado = !c.valor && informativo;
  EXPECT_TRUE(mensagens.contains(QStringLiteral("%1 título(s) baixado(s), %2 não baixado(s).")
                                     .arg(c.valor ? 1 : 0)
                                     .arg(c.valor || deLado ? 0 : 1)))
      << mensagens.toStdString();
  EXPECT_EQ(mensagens.contains(QStringLiteral("1 linha(s) sem pagamento deixada(s) de lado")), deLado)
      << mensagens.toStdString();
  // The occurrence is looked for only when it is not 06, since a line with 06 can be left aside
  // for its type C and not for its occurrence.
  if (deLado && QByteArray(c.titulo.ocorrencia) != "06")
    EXPECT_TRUE(mensagens.contains(QStringLiteral("(ocorrência(s) %1)").arg(c.titulo.ocorrencia)))
        << mensagens.toStdString();
  EXPECT_EQ(StatusConta("A"), c.statusConta);
  if (!c.valor) {
    EXPECT_EQ(Recebidas(), 0);
    return;
  }
  // All settled cases are expected on 5 February 2024. MercantilDataDaBaixa has 1 January in the
  // file and gets that day from pDataBaixa.
  ASSERT_NO_FATAL_FAILURE(ConfereRecebida("A", c.valor, c.juro, c.desconto, c.tarifa, QDate(2024, 2, 5)));
}

// The banks differ in what the paid field means. Unibanco gives the title's value, so 100.50 with
// 4.00 of discount is 96.50 received and the title is settled. Sicredi keeps an imported fee
// apart, so 97.00 stays 97.00 and 3.50 stays open. Bancoob's interest is what exceeds the title,
// 2.50 for 103.00, although the file says 2.00.
INSTANTIATE_TEST_SUITE_P(
    Casos, LiquidacaoBanco,
    ::testing::Values(
        LiquidaBanco{"BradescoExato", 15, 4, {.nn = "501"}, {}, "100.50", "0", "0", "0", 3},
        LiquidaBanco{"BradescoAcima", 15, 4, {.nn = "501", .pago = "104.00"}, {}, "100.50", "3.50", "0", "0", 3},
        // Short of the title with no discount: the rest stays open, no discount made up.
        LiquidaBanco{"BradescoAbaixo", 15, 4, {.nn = "501", .pago = "50.00"}, {}, "50.00", "0", "0", "0", 2},
        AbaixoComDesconto("BradescoAbaixoComDesconto", 15, 4),
        LiquidaBanco{
            "BradescoPagoZero", 15, 4, {.nn = "501", .ocorrencia = "02", .pago = "0"}, {}, nullptr, "", "", "", 1},
        LiquidaBanco{"BradescoSemData", 15, 4, {.nn = "501", .data = "000000"}, {}, nullptr, "", "", "", 1},
        LiquidaBanco{"SicrediExato", 7, 2, {.nn = "501"}, {}, "100.50", "0", "0", "0", 3},
        LiquidaBanco{"SicrediAcima", 7, 2, {.nn = "501", .pago = "101.00"}, {}, "100.50", "0.50", "0", "0", 3},
        // The discount is not taken a second time from what was paid.
        AbaixoComDesconto("SicrediAbaixoComDesconto", 7, 2),
        LiquidaBanco{"SicrediTarifaImportada",
                     7,
                     2,
                     {.nn = "501", .pago = "97.00", .tarifa = "3.50"},
                     {{"pImportarTarifa", "1"}},
                     "97.00",
                     "0",
                     "0",
                     "3.50",
                     2},
        LiquidaBanco{"SicrediEntrada", 7, 2, {.nn = "501", .ocorrencia = "02"}, {}, nullptr, "", "", "", 1},
        LiquidaBanco{"SicrediLinhaDeTarifa",
                     7,
                     2,
                     {.nn = "501", .ocorrencia = "28", .pago = "2.00", .tarifa = "2.00", .tipo = "C", .motivo = "B1"},
                     {{"pImportarTarifa", "1"}},
                     "0",
                     "0",
                     "0",
                     "2.00",
                     1},
        LiquidaBanco{"SicrediLinhaDeTarifaSemImportar",
                     7,
                     2,
                     {.nn = "501", .ocorrencia = "28", .pago = "2.00", .tarifa = "2.00", .tipo = "C", .motivo = "B1"},
                     {},
                     nullptr,
                     "",
                     "",
                     "",
                     1},
        LiquidaBanco{"MercantilExato", 37, 15, {.nn = "501"}, {}, "100.50", "0", "0", "0", 3},
        LiquidaBanco{"MercantilAcima",
                     37,
                     15,
                     {.nn = "501", .pago = "103.00", .juros = "2.50"},
                     {},
                     "100.50",
                     "2.50",
                     "0",
                     "0",
                     3},
        // The bank's discount is apart; what was paid is not cut by it again.
        LiquidaBanco{"MercantilAbaixoComDesconto",
                     37,
                     15,
                     {.nn = "501", .pago = "95.50", .desconto = "5.00"},
                     {},
                     "95.50",
                     "0",
                     "5.00",
                     "0",
                     3},
        LiquidaBanco{
            "MercantilAbaixoSemDesconto", 37, 15, {.nn = "501", .pago = "60.00"}, {}, "60.00", "0", "0", "0", 2},
        LiquidaBanco{"MercantilDataDaBaixa",
                     37,
                     15,
                     {.nn = "501", .data = "010124"},
                     {{"pDataBaixa", "05/02/2024"}},
                     "100.50",
                     "0",
                     "0",
                     "0",
                     3},
        LiquidaBanco{"NordesteExato", 38, 3, {.nn = "501"}, {}, "100.50", "0", "0", "0", 3},
        LiquidaBanco{"NordesteAcima",
                     38,
                     3,
                     {.nn = "501", .pago = "101.50", .juros = "1.00"},
                     {},
                     "100.50",
                     "1.00",
                     "0",
                     "0",
                     3},
        LiquidaBanco{"NordesteAbaixoSemDesconto", 38, 3, {.nn = "501", .pago = "70.00"}, {}, "70.00", "0", "0", "0", 2},
        // The line's value is the title's: the interest and discount come apart.
        LiquidaBanco{"UnibancoExato",
                     11,
                     16,
                     {.nn = "501", .pago = "100.50"},
                     {{"pTipoCobranca", "1"}},
                     "100.50",
                     "0",
                     "0",
                     "0",
                     3},
        LiquidaBanco{"UnibancoComJuros",
                     11,
                     16,
                     {.nn = "501", .pago = "100.50", .juros = "1.20"},
                     {{"pTipoCobranca", "1"}},
                     "100.50",
                     "1.20",
                     "0",
                     "0",
                     3},
        LiquidaBanco{"UnibancoComDesconto",
                     11,
                     16,
                     {.nn = "501", .pago = "100.50", .desconto = "4.00"},
                     {{"pTipoCobranca", "1"}},
                     "96.50",
                     "0",
                     "4.00",
                     "0",
                     3},
        LiquidaBanco{
            "UnibancoNumeroLongo", 11, 16, {.nn = "501"}, {{"pTipoCobranca", "2"}}, "100.50", "0", "0", "0", 3, 1},
        LiquidaBanco{"UnibancoEntradaConfirmada",
                     11,
                     16,
                     {.nn = "501", .ocorrencia = "02"},
                     {{"pTipoCobranca", "1"}},
                     nullptr,
                     "",
                     "",
                     "",
                     1},
        LiquidaBanco{"BanrisulExato", 23, 17, {.nn = "501"}, {}, "100.50", "0", "0", "0", 3},
        // Over the title: interest; the bank's tariff always comes with it.
        LiquidaBanco{"BanrisulAcimaComTarifa",
                     23,
                     17,
                     {.nn = "501", .pago = "102.00", .tarifa = "1.10"},
                     {},
                     "100.50",
                     "1.50",
                     "0",
                     "1.10",
                     3},
        LiquidaBanco{"BanrisulBaixa", 23, 17, {.nn = "501", .ocorrencia = "09"}, {}, nullptr, "", "", "", 1},
        // A receivable of another bank's account is not this file's.
        LiquidaBanco{"BanrisulOutraConta", 23, 1, {.nn = "501"}, {}, nullptr, "", "", "", 1},
        LiquidaBanco{
            "BescComJuros", 9, 18, {.nn = "501", .pago = "100.50", .juros = "0.80"}, {}, "100.50", "0.80", "0", "0", 3},
        LiquidaBanco{"BescEntradaConfirmada", 9, 18, {.nn = "501", .ocorrencia = "02"}, {}, nullptr, "", "", "", 1},
        // SICOOB through Bradesco: a receivable of the Bradesco account the header names.
        LiquidaBanco{"SicoobBradescoExato", 39, 4, {.nn = "501"}, {}, "100.50", "0", "0", "0", 3},
        LiquidaBanco{"SicoobBradescoAcimaComTarifa",
                     39,
                     4,
                     {.nn = "501", .pago = "102.00", .tarifa = "1.10", .juros = "1.50"},
                     {},
                     "100.50",
                     "1.50",
                     "0",
                     "1.10",
                     3},
        AbaixoComDesconto("SicoobBradescoAbaixoComDesconto", 39, 4),
        LiquidaBanco{"SicoobBradescoOutraConta", 39, 1, {.nn = "501"}, {}, nullptr, "", "", "", 1},
        // Unicred's accounts under bank 136 read files of either variant.
        LiquidaBanco{"UnicredBraExato", 16, 6, {.nn = "501"}, {}, "100.50", "0", "0", "0", 3},
        AbaixoComDesconto("UnicredBraAbaixoComDesconto", 16, 6),
        LiquidaBanco{"UnicredBraEntrada", 16, 6, {.nn = "501", .ocorrencia = "02"}, {}, nullptr, "", "", "", 1},
        LiquidaBanco{
            "UnicredAcima", 41, 6, {.nn = "501", .pago = "102.50", .juros = "2.00"}, {}, "100.50", "2.00", "0", "0", 3},
        LiquidaBanco{"UnicredTarifaImportada",
                     41,
                     6,
                     {.nn = "501", .tarifa = "1.10"},
                     {{"pImportarTarifa", "1"}},
                     "100.50",
                     "0",
                     "0",
                     "1.10",
                     3},
        LiquidaBanco{"UnicredTarifaIgnorada", 41, 6, {.nn = "501", .tarifa = "1.10"}, {}, "100.50", "0", "0", "0", 3},
        // Only "06" settles.
        LiquidaBanco{"UnicredOcorrencia02", 41, 6, {.nn = "501", .ocorrencia = "02"}, {}, nullptr, "", "", "", 1},
        LiquidaBanco{"BancoobExato", 13, 7, {.nn = "501"}, {}, "100.50", "0", "0", "0", 3},
        LiquidaBanco{
            "BancoobAcima", 13, 7, {.nn = "501", .pago = "103.00", .juros = "2.00"}, {}, "100.50", "2.50", "0", "0", 3},
        LiquidaBanco{"BancoobComTarifa", 13, 7, {.nn = "501", .tarifa = "1.10"}, {}, "100.50", "0", "0", "1.10", 3},
        LiquidaBanco{"BancoobBaixa", 13, 7, {.nn = "501", .ocorrencia = "09"}, {}, nullptr, "", "", "", 1},
        LiquidaBanco{"BancoobPagoZero", 13, 7, {.nn = "501", .pago = "0"}, {}, nullptr, "", "", "", 1},
        // The other variant: only the money paid, what exceeds the title is interest.
        LiquidaBanco{
            "BancoobAlternativaAcima", 13, 7, {.nn = "501", .pago = "101.50"}, {}, "100.50", "1.00", "0", "0", 3, 1},
        LiquidaBanco{"CefExato", 25, 5, {.nn = "501"}, {}, "100.50", "0", "0", "0", 3},
        LiquidaBanco{"CefAcima", 25, 5, {.nn = "501", .pago = "101.50"}, {}, "100.50", "1.00", "0", "0", 3},
        AbaixoComDesconto("CefAbaixoComDesconto", 25, 5),
        LiquidaBanco{"CefEntrada", 25, 5, {.nn = "501", .ocorrencia = "02"}, {}, nullptr, "", "", "", 1},
        LiquidaBanco{"CefSigcbExato", 24, 5, {.nn = "501"}, {}, "100.50", "0", "0", "0", 3},
        LiquidaBanco{"SafraExato", 42, 12, {.nn = "5019"}, {}, "100.50", "0", "0", "0", 3},
        LiquidaBanco{"SafraAcima", 42, 12, {.nn = "5019", .pago = "101.50"}, {}, "100.50", "1.00", "0", "0", 3},
        // Short of the title: the rest stays open, no discount made up.
        LiquidaBanco{"SafraAbaixoSemDesconto", 42, 12, {.nn = "5019", .pago = "60.00"}, {}, "60.00", "0", "0", "0", 2},
        LiquidaBanco{"SafraPagoZero", 42, 12, {.nn = "5019", .pago = "0"}, {}, nullptr, "", "", "", 1},
        LiquidaBanco{"SafraSemData", 42, 12, {.nn = "5019", .data = "000000"}, {}, nullptr, "", "", "", 1}),
    [](const auto& i) { return std::string(i.param.nome); });

// A remittance written by the layout, answered by the bank: the title numbers
// and values it wrote are the ones its return is read by.
struct IdaVolta {
  const char* nome;
  // Makes the layout directly, so this test writes a remittance without the remittance process and
  // its parameters.
  std::function<std::unique_ptr<TnDestinoRem>()> criar;
  // `agencia` and `conta` are the bank's numbers as written in the files, `caixa` is the code of
  // the office's own cash account, and `layout` is the return's number.
  int banco, agencia, conta, caixa, layout;
  QStringList nossos;  // as the remittance source leaves them on the row
  int deNN, ateNN;     // where the remittance writes the number
  // How the slip is issued, handed to the layout as it is; Banrisul's row alone sets it.
  const char* emissao = "";
};
void PrintTo(const IdaVolta& i, std::ostream* os) { *os << i.nome; }

class IdaEVolta : public Retorno, public ::testing::WithParamInterface<IdaVolta> {};

// Numbers the title through the same function the program uses, so the check digit in the table is
// not worked out by hand. It runs while the table is initialized, before any test and before the
// fixture has a database.
QString NossoNumeroDaOrigem(const char* banco, const char* numero) {
  return zuli::banco::GerarNossoNumero(QString::fromLatin1(banco), {}, QString::fromLatin1(numero), false, 0, {}, 0);
}

// Writes three titles with the layout itself, cuts their numbers out of the file and builds the
// bank's answer from them. A remittance that writes the number in a form its own return does not
// recognize therefore fails here, even if each side is right by itself.
TEST_P(IdaEVolta, TheReturnOfARemittanceSettlesItsTitles) {
  const IdaVolta& c = GetParam();
  Receber("A", 1, 501, c.caixa);
  Receber("B", 1, 502, c.caixa);
  Receber("C", 1, 503, c.caixa);
  // The office's other bank numbered its own titles the same: they are not this file's.
  const int outraConta = c.banco == 341 ? 4 : 1;
  Receber("XA", 1, 501, outraConta);
  Receber("XB", 1, 502, outraConta);
  auto d = c.criar();
  d->Layout = c.layout;
  // Sets every field again for each of the three rows before Adicionar stores it. Number and
  // document change together: index 0 is document A with the first number of the table.
  for (int i = 0; i < 3; ++i) {
    d->Set("CodigoBanco", c.banco);
    d->Set("NumeroAgencia", c.agencia);
    d->Set("NumeroConta", c.conta);
    d->Set("DigitoConta", "7");
    d->Set("CodigoCaixaConta", c.caixa);
    d->Set("CodigoCedente", "00623");
    d->Set("NossoNumero", c.nossos.at(i));
    d->Set("NumeroDctoCR", QString(QChar(u'A' + i)));
    d->Set("ValorCR", D("100.50").toVariant());
    d->Set("DataVctoCR", QDate(2024, 2, 10));
    d->Set("RazaoSocialCliente", "CLIENTE");
    d->Set("DataEmissaoCR", QDate(2024, 1, 10));
    d->Set("NumeroConvenioRem", "123456");
    d->Adicionar(false);
  }
  // One set of values for all the layouts; wallet 09 and prefix 804 are given even to the layouts
  // that take nothing from them.
  ValoresGravar v;
  v._ACaminhoArquivo = Arquivo("ida.rem");
  v._ACaixaConta = c.caixa;
  v._ATipoCobranca = "1";
  v._ACarteira = "09";
  v._APrefixoNossoNumero = "804";
  v._AData = "15/01/2024";
  v._AEmissaoBoleto = c.emissao;
  d->Gravar(v);
  // Gravar comes first, then the confirmation, and the file is opened only after both.
  d->ConfirmarArquivo();
  QFile f(v._ACaminhoArquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<TituloTeste> titulos;
  QList<QByteArray> numeros;
  // Detail lines start with 1, header and trailer do not. The title's value must be at 127 to 139
  // in every layout: 100.50 as 0000000010050.
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith('1')) {
      numeros << l.mid(c.deNN - 1, c.ateNN - c.deNN + 1);
      EXPECT_EQ(l.mid(126, 13), "0000000010050");
    }
  // The code below uses indexes 0 to 2, so it must stop here if a layout wrote another count of
  // details.
  ASSERT_EQ(numeros.size(), 3);
  // The return's own positions take the number as the bank keeps it.
  // The first paid in full, the second with 2,50 of interest, the third short by 40,50.
  for (QByteArray& n : numeros) {
    // Sicredi's field holds more than the title's number: from 245005011 this takes 00501, which
    // ArquivoSicredi then wraps in its own nine characters.
    if (c.banco == 748) n = n.mid(3, 5);
    // The pointer goes into `numeros`, so it is taken after the number was cut, and the list must
    // stay unchanged until the file has been built.
    titulos << TituloTeste{.nn = n.constData()};
  }
  // Besc and Unibanco give the title's value paid and the interest beside it; the others the money with it.
  titulos[1].pago = c.banco == 27 || c.banco == 409 ? "100.50" : "103.00";
  titulos[1].juros = "2.50";
  // Besc and Unibanco carry the short title's value at 153-165 as the bank took it.
  titulos[2].pago = "60.00";
  // Bradesco is chosen by layout and not by bank, since layout 39 also works with bank 237 but has
  // the fields of the common table. The numbers come from a remittance, so the last argument says
  // that they already have their check digit.
  const QByteArray ret = c.banco == 341
                             ? ArquivoItau({{.nn = numeros[0].constData()},
                                            {.nn = numeros[1].constData(), .pago = "103.00", .juros = "2.50"},
                                            {.nn = numeros[2].constData(), .pago = "60.00"}})
                         : c.layout == 15 ? ArquivoBradesco(titulos)
                         : c.banco == 748 ? ArquivoSicredi(titulos)
                                          : Arquivo400(c.layout, titulos, 0, true);
  QList<QPair<QString, QString>> extras;
  // Layout 11 has two number widths; type 1 goes with the eleven digits that the first row of the
  // table writes.
  if (c.layout == 11) extras << qMakePair(QStringLiteral("pTipoCobranca"), QStringLiteral("1"));
  ASSERT_TRUE(Ler(Gravar(ret), extras, "Não", c.layout).semErros) << FProcesso->TextoMensagens().toStdString();
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("3 título(s) baixado(s), 0 não baixado(s)."))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(D(Recebida("A").value(0).toString().toLatin1()), D("100.50"));
  EXPECT_EQ(D(Recebida("A").value(1).toString().toLatin1()), D("0"));
  EXPECT_EQ(D(Recebida("B").value(0).toString().toLatin1()), D("100.50"));
  EXPECT_EQ(D(Recebida("B").value(1).toString().toLatin1()), D("2.50"));
  EXPECT_EQ(StatusConta("A"), 3);
  EXPECT_EQ(StatusConta("B"), 3);
  // Short: the receipt is what was paid, no discount made up, and 40,50 stays open.
  EXPECT_EQ(D(Recebida("C").value(0).toString().toLatin1()), D("60.00"));
  EXPECT_EQ(D(Recebida("C").value(1).toString().toLatin1()), D("0"));
  EXPECT_EQ(D(Recebida("C").value(2).toString().toLatin1()), D("0"));
  EXPECT_EQ(StatusConta("C"), 2);
  EXPECT_EQ(EmAberto("C"), D("40.50"));
  // The titles of the other bank with equal numbers stay open, and the three receipts counted next
  // belong to A, B and C.
  EXPECT_EQ(StatusConta("XA"), 1);
  EXPECT_EQ(StatusConta("XB"), 1);
  EXPECT_EQ(Recebidas(), 3);
  // Read again, the file settles nothing more and names every title as received before.
  EXPECT_FALSE(Ler(FProcesso->Param("pCaminhoArquivo").GetAsString(), extras, "Não", c.layout).semErros);
  EXPECT_TRUE(FProcesso->TextoMensagens().contains("0 título(s) baixado(s), 3 não baixado(s)."))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(Recebidas(), 3);
  EXPECT_EQ(EmAberto("C"), D("40.50"));
  EXPECT_EQ(StatusConta("XA"), 1);
}

// The span from deNN to ateNN must not be wider than the number's field in the return. The
// builders pad a short number with zeros but do not cut a long one, which would push into the next
// field. Unicred's eleven digits in a field of sixteen are fine, and Bancoob's 63 to 73 fill its
// eleven exactly.
const IdaVolta IdasEVoltas[] = {
    IdaVolta{"Itau", zuli::cnab400::CriarItau400, 341, 2020, 98765, 1, 19, {"501", "502", "503"}, 63, 70},
    IdaVolta{"Bradesco",
             zuli::cnab400::CriarBradesco400,
             237,
             1010,
             445566,
             4,
             15,
             {"00000000501P", "000000005028", "000000005036"},
             71,
             81},
    IdaVolta{"Sicredi",
             zuli::cnab400::CriarSicredi400,
             748,
             165,
             12345,
             2,
             7,
             {"245005011", "245005027", "245005035"},
             48,
             56},
    // The number and its check digit as the source keeps them; the return reads it without the digit.
    IdaVolta{
        "Mercantil", zuli::cnab400::CriarMercantil400, 389, 2020, 1234567, 15, 37, {"5011", "5022", "5033"}, 67, 76},
    IdaVolta{"Nordeste", zuli::cnab400::CriarNordeste400, 4, 10, 555, 3, 38, {"5011", "5022", "5033"}, 63, 69},
    // The number and its check digit as the source makes them; the return leaves the digit out.
    IdaVolta{"Besc",
             zuli::cnab400::CriarBesc400,
             27,
             12,
             345678,
             18,
             9,
             {NossoNumeroDaOrigem("027", "501"), NossoNumeroDaOrigem("027", "502"), NossoNumeroDaOrigem("027", "503")},
             63,
             70},
    // Ten digits and the check digit at 73, which the bank's file carries after the number.
    IdaVolta{"Unibanco",
             zuli::cnab400::CriarUnibanco400,
             409,
             2020,
             123456,
             16,
             11,
             {NossoNumeroDaOrigem("409", "501"), NossoNumeroDaOrigem("409", "502"), NossoNumeroDaOrigem("409", "503")},
             63,
             73},
    // Numbered by the office (issue "08"): the bank answers with its eight digits, without the pair after them.
    IdaVolta{"Banrisul",
             zuli::cnab400::CriarBanrisul400,
             41,
             1234,
             99887,
             17,
             23,
             {NossoNumeroDaOrigem("041", "501"), NossoNumeroDaOrigem("041", "502"), NossoNumeroDaOrigem("041", "503")},
             63,
             70,
             "08"},
    IdaVolta{"SicoobBradesco",
             zuli::cnab400::CriarSicoobBradesco400,
             237,
             1010,
             445566,
             4,
             39,
             {"5011", "5022", "5033"},
             76,
             81},
    // Bradesco's whole number (wallet 04, year 24, prefix 804) and its digit, "P" for a remainder of 1.
    IdaVolta{"SicoobBradescoDigitoP",
             zuli::cnab400::CriarSicoobBradesco400,
             237,
             1010,
             445566,
             4,
             39,
             {"24804000501P", "248040005028", "248040005036"},
             76,
             81},
    IdaVolta{"UnicredBra",
             zuli::cnab400::CriarUnicredBra400,
             136,
             77,
             9988,
             6,
             16,
             {NossoNumeroDaOrigem("091", "501"), NossoNumeroDaOrigem("091", "502"), NossoNumeroDaOrigem("091", "503")},
             193,
             203},
    IdaVolta{"Unicred",
             zuli::cnab400::CriarUnicred400,
             136,
             77,
             9988,
             6,
             41,
             {NossoNumeroDaOrigem("091", "501"), NossoNumeroDaOrigem("091", "502"), NossoNumeroDaOrigem("091", "503")},
             193,
             203},
    IdaVolta{"Bancoob", zuli::cnab400::CriarBancoob400, 756, 4092, 1111, 7, 13, {"501-1", "502-2", "503-3"}, 63, 73},
    IdaVolta{"Cef", zuli::cnab400::CriarCef400, 104, 1234, 5678, 5, 25, {"501", "502", "503"}, 65, 72},
    // Safra's number carries its check digit, which the return leaves out.
    IdaVolta{"Safra", zuli::cnab400::CriarSafra400, 422, 1, 1, 12, 42, {"5019", "5028", "5037"}, 63, 71},
};
// The table is a named array and not a list inside the macro, because the next test reads it to
// find layouts without a row.
INSTANTIATE_TEST_SUITE_P(Bancos, IdaEVolta, ::testing::ValuesIn(IdasEVoltas),
                         [](const auto& i) { return std::string(i.param.nome); });

// Every CNAB 400 layout registered with both a remittance and a return has its row above.
TEST(IdaEVoltaDaFamilia, EveryRegisteredLayoutWithARemittanceAndAReturnHasARow) {
  // Goes through the registered layouts instead of a list kept by hand, so registering a new CNAB
  // 400 layout with a remittance and a return fails here until its round trip is in the table.
  QSet<int> naTabela;
  for (const IdaVolta& i : IdasEVoltas) naTabela << i.layout;
  int vistos = 0;
  for (const zuli::remessa::Descritor* d : zuli::remessa::Descritores()) {
    if (d->remessas.empty() || d->retornos.empty() || !d->fabrica) continue;
    // The registered factory may give a recorder wrapped around a layout; Real gives what is
    // inside, and the cast then keeps the CNAB 400 ones only.
    const auto leiaute = LeiauteGravador::Real(d->fabrica());
    if (!dynamic_cast<zuli::cnab400::TZuliRemDestCNAB400*>(leiaute.get())) continue;
    ++vistos;
    for (const zuli::remessa::LeiauteRetorno& r : d->retornos)
      EXPECT_TRUE(naTabela.contains(r.numero)) << d->classe.toStdString() << " " << r.numero;
  }
  // Without this, a loop that skipped every layout would pass with nothing checked.
  EXPECT_GT(vistos, 0);
}

// A remittance and its return through the two processes, as a headless run
// drives them, one bank of each way of writing.
struct PelosProcessos {
  const char* nome;
  // The remittance and its return have separate layout numbers: Safra sends with 46 and is read
  // with 42.
  int conta, remessa, retorno;
  QList<QPair<QString, QString>> parametros;
  // First and last position of the number in the remittance's detail line, counted from 1.
  int deNN, ateNN;
};
void PrintTo(const PelosProcessos& p, std::ostream* os) { *os << p.nome; }

class RemessaERetorno : public Retorno, public ::testing::WithParamInterface<PelosProcessos> {};

// Unlike IdaEVolta, the remittance here is made by its process from the receivables on the
// database, so the choice of titles, the numbering and the parameters are tested along with the
// file.
TEST_P(RemessaERetorno, TheProcessesSendAndSettleTheTitles) {
  const PelosProcessos& c = GetParam();
  Receber("A", 1, 501, c.conta);
  Receber("B", 1, 502, c.conta);
  QList<QPair<QString, QString>> v{{"pCodigoEscrit", "1"},
                                   {"pContaCaixa", QString::number(c.conta)},
                                   {"pLayout", QString::number(c.remessa)},
                                   {"pCaminhoArquivo", Arquivo("processo.rem")},
                                   {"pCaminhoPastaDestino", FPasta.path()},
                                   {"pTipoCobranca", "1"},
                                   {"pEmissaoBoleto", "2"}};
  // Adds what the layout asks for beyond the parameters that all remittances take.
  v << c.parametros;
  auto remessa = Processo(v);
  {
    // The run asks about printing and waits for an answer, which is scripted here. The guard lives
    // only in this block, so the script is gone when the return process runs with its own answer.
    auto d = std::make_unique<ScriptedDialogs>();
    d->expect("imprimir", "Não");
    DialogsGuard g(std::move(d));
    const RunResult r = ProcessRunner().run(*remessa);
    ASSERT_TRUE(r.semErros) << r.mensagem.toStdString() << remessa->TextoMensagens().toStdString();
  }
  // The path is read back from the process after the run, and not assumed to be the one passed in,
  // as a destination folder was given too.
  QFile f(remessa->Param("pCaminhoArquivo").GetAsString());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  QList<QByteArray> numeros;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith('1')) numeros << l.mid(c.deNN - 1, c.ateNN - c.deNN + 1);
  ASSERT_EQ(numeros.size(), 2);
  // The numbers go in without the check digit flag, which is right for the three layouts here
  // because their rows have no digit to add. A row for layout 9 or 11 would have to pass it as
  // true, as IdaEVolta does.
  const QByteArray ret = Arquivo400(c.retorno, {{.nn = numeros[0].constData()}, {.nn = numeros[1].constData()}});
  const RunResult r = Ler(Gravar(ret), {}, "Não", c.retorno);
  ASSERT_TRUE(r.semErros) << r.mensagem.toStdString() << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(StatusConta("A"), 3);
  EXPECT_EQ(StatusConta("B"), 3);
  // The second title is the one checked, so a return that handled only its first line would not
  // pass.
  EXPECT_EQ(Recebida("B").value(0).toString(), "100.50");
}

INSTANTIATE_TEST_SUITE_P(
    Familias, RemessaERetorno,
    ::testing::Values(
        PelosProcessos{"SicoobBradesco", 4, 39, 39, {{"pPrefixoNossoNumero", "804"}, {"pCarteira", "09"}}, 76, 81},
        PelosProcessos{
            "Bancoob", 7, 13, 13, {{"pJuro", "2"}, {"pMulta", "2"}, {"pIdentificacaoOcorrencia", "01"}}, 63, 73},
        PelosProcessos{"Safra", 12, 46, 42, {{"pAceite", "0"}}, 63, 71}),
    [](const auto& i) { return std::string(i.param.nome); });

// The demo's return file through the safe writer: a write or a close that
// fails fails the step naming the file, keeps the earlier file whole and
// rolls the step's title back; with room it writes the bank's three records.
TEST_F(Retorno, DemoReturnThatCannotBeWrittenFailsItsStepAndKeepsTheEarlierFile) {
  // The step is known by its title, which has to match the registered text exactly; the assertion
  // below stops the test if it was renamed.
  const QString passo = QStringLiteral("Título do Itaú e o retorno que o paga");
  // Leaves that single step in the registry, so that the run below does nothing else and a failure
  // can only be its own.
  for (const QString& n : DemoRegistry::nomes())
    if (n != passo) DemoRegistry::remove(n);
  ASSERT_EQ(DemoRegistry::nomes(), QStringList{passo});
  // Account 4 belongs to bank 237 in the fixture and is turned into an Itaú account for this test.
  FConexao->ExecuteDirect("update CAIXACONTA set CODIGOBANCO = 341 where CODIGOCAIXACONTA = 4");
  // Runs on every way out, a failed assertion included: removes the title that the successful run
  // stores and gives account 4 its bank back, as later tests read Bradesco files on it.
  const auto comoEra = qScopeGuard([this] {
    FConexao->ExecuteDirect("delete from CONTARECEBER where NUMERODCTOCR = '341-1'");
    FConexao->ExecuteDirect("update CAIXACONTA set CODIGOBANCO = 237 where CODIGOCAIXACONTA = 4");
  });
  const QString arquivo = QDir(Nutil::PegarDirTemp()).filePath("retorno-demo/itau.ret");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).path()));
  // Gives empty bytes when the file cannot be opened, so a file that has disappeared fails the
  // comparison with the earlier content.
  const auto ler = [&arquivo] {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  {
    // The earlier file, with content that the step would never write, so that any replacement
    // shows.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("anterior");
  }
  const auto titulos = [] { return nDMSQLDataSet().PegarQtdRegistro("CONTARECEBER", "*", "NUMERODCTOCR = '341-1'"); };
  // The first function is the work made to fail, the second what must hold after a failure: the
  // old bytes, no title on the database and one file in the folder. Hidden files are counted too,
  // so that a temporary one left behind is noticed.
  ASSERT_NO_FATAL_FAILURE(platform::test::ConfereDiscoCheio(
      arquivo, [&] { DemoRegistry::executar(); },
      [&] {
        EXPECT_EQ(ler(), "anterior");
        EXPECT_EQ(titulos(), 0);
        EXPECT_EQ(QDir(QFileInfo(arquivo).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
      }));
  // The same step with nothing in its way, which shows that the failures above came from the
  // writing and not from the step itself.
  DemoRegistry::executar();
  EXPECT_EQ(titulos(), 1);
  const QList<QByteArray> linhas = ler().split('\n');
  // Three lines, each with its line end, split into four pieces, the last one empty.
  ASSERT_EQ(linhas.size(), 4);
  EXPECT_TRUE(linhas[0].startsWith("02RETORNO01COBRANCA"));
  // Index 62 is position 63, the number in eight digits; index 253 is position 254, where 480.00
  // is written as 0000000048000.
  EXPECT_EQ(linhas[1].mid(62, 8), "00000900");
  EXPECT_EQ(linhas[1].mid(253, 13), "0000000048000");
  EXPECT_TRUE(linhas[2].startsWith('9'));
}

// The title exists and its number matches, so the code 12345 in the header is the only reason to
// turn the file down.
TEST_F(Retorno, SicrediWithoutTheBeneficiarysAccountSaysSo) {
  Receber("A", 1, 501, 2);
  const RunResult r = Ler(Gravar(ArquivoSicredi({{.nn = "501"}}, "12345")), {}, nullptr, 7);
  EXPECT_FALSE(r.semErros);
  EXPECT_TRUE((r.mensagem + FProcesso->TextoMensagens())
                  .contains("Nenhuma conta caixa localizada para o código cedente 12345, verifique!"));
  EXPECT_EQ(Recebidas(), 0);
}

TEST_F(Retorno, ReportRowsNameEveryTitleAndItsOutcome) {
  Receber("A", 1, 501, 1);
  Receber("B", 1, 502, 1);
  Receber("C", 1, 503, 1);
  Receber("D", 1, 503, 1, {}, {}, 2);  // the same number twice
  const RunResult r = Ler(Gravar(ArquivoItau(
      {{.nn = "501", .pagador = "JOÃO DA CONCEIÇÃO"}, {.nn = "502", .ocorrencia = "02"}, {.nn = "503"}, {.nn = "999"}},
      "\n")));
  // Two settlements could not be posted: the run fails naming each, the entry confirmed is only listed.
  EXPECT_FALSE(r.semErros) << r.mensagem.toStdString();
  const QString mensagens = FProcesso->TextoMensagens();
  EXPECT_TRUE(mensagens.contains("Linha 4, Nosso Número 503, documento -: " +
                                 Vdconsts::text("ZuliSRetornoDuplicado", "503", "1/C, 1/D")))
      << mensagens.toStdString();
  EXPECT_TRUE(mensagens.contains("Linha 5, Nosso Número 999, documento -: " +
                                 Vdconsts::text("ZuliSRetornoNaoLocalizado", "999")));
  // The line with occurrence 02 is no failure and gets no message of its own, but it does have its
  // row in the result below.
  EXPECT_FALSE(mensagens.contains("Linha 3,"));
  EXPECT_TRUE(mensagens.contains("1 título(s) baixado(s), 2 não baixado(s)."));
  EXPECT_FALSE(mensagens.contains("Concluído!"));
  EXPECT_EQ(Recebidas(), 1);
  Dataset& ds = Resultado();
  ASSERT_EQ(ds.recordCount(), 4);
  QStringList linhas;
  for (ds.first(); !ds.eof(); ds.next())
    linhas << QStringLiteral("%1|%2|%3")
                  .arg(ds["Linha"].asString(), ds["NossoNumero"].asString(), ds["Situacao"].asString());
  // The duplicate names every title that has the number, as office and document, and none of them
  // is settled: taking the first would be a guess.
  EXPECT_EQ(linhas, (QStringList{"2|501|Recebido", "3|502|" + Vdconsts::text("ZuliSRetornoOcorrencia", "02"),
                                 "4|503|" + Vdconsts::text("ZuliSRetornoDuplicado", "503", "1/C, 1/D"),
                                 "5|999|" + Vdconsts::text("ZuliSRetornoNaoLocalizado", "999")}));
  EXPECT_TRUE(FProcesso->TextoMensagens().contains(Vdconsts::text("ZuliSRetornoDuplicado", "503", "1/C, 1/D")));
  // Latin-1 bytes in the file are the payer's letters; the receivable's client
  // names the settled row.
  ds.first();
  EXPECT_EQ(ds["Pagador"].asString(), "CLIENTE 1");
  ds.last();
  EXPECT_EQ(ds["Pagador"].asString(), "CLIENTE");
}

TEST_F(Retorno, LatinOneNamesReadAsTheirLetters) {
  // The number matches no title, so the row keeps the payer's name from the file and the decoding
  // itself can be compared.
  const QString arq = Gravar(ArquivoItau({{.nn = "888", .pagador = "JOÃO DA CONCEIÇÃO"}}));
  EXPECT_FALSE(Ler(arq).semErros);  // no such title
  EXPECT_EQ(Resultado()["Pagador"].asString(), QString::fromUtf8("JOÃO DA CONCEIÇÃO"));
}

struct Ruim {
  const char* nome;
  // A function and not the bytes, so the file is built when its test runs and not while the table
  // is set up.
  std::function<QByteArray()> arquivo;
  const char* contem;
};
void PrintTo(const Ruim& r, std::ostream* os) { *os << r.nome; }

class ArquivoRuim : public Retorno, public ::testing::WithParamInterface<Ruim> {};

// Title 501 is open and, in most cases, its line is a good one. Having no receipt therefore shows
// that nothing is posted before the whole file has been checked.
TEST_P(ArquivoRuim, RefusedWholeNamingTheLine) {
  Receber("A", 1, 501, 1);
  const RunResult r = Ler(Gravar(GetParam().arquivo()), {}, nullptr);
  EXPECT_FALSE(r.semErros);
  const QString texto = r.mensagem + FProcesso->TextoMensagens();
  EXPECT_TRUE(texto.contains(QString::fromUtf8(GetParam().contem))) << texto.toStdString();
  EXPECT_EQ(Recebidas(), 0);
}

// Replaces bytes at a line and position both counted from 1. Splitting at the line feed keeps the
// carriage return at the end of each piece, so joining gives back the same file with no change in
// length.
QByteArray Trocar(QByteArray b, int linha, int de, const QByteArray& v) {
  QList<QByteArray> l = b.split('\n');
  l[linha - 1].replace(de - 1, v.size(), v);
  return l.join('\n');
}

INSTANTIATE_TEST_SUITE_P(
    Recusas, ArquivoRuim,
    ::testing::Values(Ruim{"OutroBanco", [] { return ArquivoItau({{.nn = "501"}}).replace("341", "237"); },
                           "linha 1: Arquivo Inválido!"},
                      Ruim{"Cnab240", [] { return QByteArray(240, '0') + "\r\n" + QByteArray(240, '3') + "\r\n"; },
                           "linha 1: a linha tem 240"},
                      Ruim{"UltimaTruncada", [] { return ArquivoItau({{.nn = "501"}}).chopped(50); },
                           "linha 3: a linha tem"},
                      Ruim{"Linha399",
                           [] {
                             return ArquivoItau({{.nn = "501"}, {.nn = "502"}}).remove(402 + 10, 1);
                           },
                           "linha 2: a linha tem 399"},
                      Ruim{"Linha401",
                           [] {
                             return ArquivoItau({{.nn = "501"}, {.nn = "502"}}).insert(402 + 10, ' ');
                           },
                           "linha 2: a linha tem 401"},
                      Ruim{"PagoNaoNumerico",
                           [] {
                             return Trocar(ArquivoItau({{.nn = "501"}, {.nn = "502"}}), 3, 260, "12A");
                           },
                           "linha 3: o campo Valor Pago (posições 254 a 266)"},
                      Ruim{"ContaDesconhecida", [] { return ArquivoItau({{.nn = "501"}}).replace("98765", "11111"); },
                           "agência 2020 e conta 11111"}),
    [](const auto& i) { return std::string(i.param.nome); });

// The same refusals for every bank that reads by field positions.
class ArquivoRuimLeiaute : public Retorno, public ::testing::WithParamInterface<Posicoes400> {};

TEST_P(ArquivoRuimLeiaute, RefusedWholeNamingTheLine) {
  const Posicoes400& p = GetParam();
  // The code of the form less the character 1 is the index of its row: "2" gives 1, the second row
  // of that layout.
  const QByteArray valido = Arquivo400(p.layout, {{.nn = "501"}, {.nn = "502"}}, p.tipoCobranca[0] - '1');
  QByteArray outroBanco = valido;
  // Index 76 is position 77 of the header, where the bank's code is.
  outroBanco.replace(76, 3, "999");
  const struct {
    const char* caso;
    QByteArray arquivo;
    QString contem;
  } casos[] = {
      {"outro banco", outroBanco, "linha 1: Arquivo Inválido!"},
      {"remessa", QByteArray(valido).replace(0, 2, "01"), "linha 1: Arquivo Inválido!"},
      {"última truncada", valido.chopped(50), "linha 4: a linha tem"},
      {"linha de 399", QByteArray(valido).remove(402 + 10, 1), "linha 2: a linha tem 399"},
      {"valor não numérico", Trocar(valido, 3, p.pago + 6, "12A"), "linha 3: o campo"},
      {"data impossível", Trocar(valido, 3, p.data, "310226"),
       QStringLiteral("linha 3: o campo Data de Pagamento (posições %1 a %2)").arg(p.data).arg(p.data + 5)},
      {"sem trailer", valido.left(valido.lastIndexOf("\r\n", valido.size() - 3) + 2),
       "o arquivo termina sem o trailer"},
  };
  // One title serves all the cases, because none of them may settle it.
  Receber("A", 1, 501, 1);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The type of charge goes with each file, so that the reader expects the same form the file
    // was built in and the refusal comes from the damage.
    const RunResult r = Ler(Gravar(c.arquivo), {{"pTipoCobranca", p.tipoCobranca}}, nullptr, p.layout);
    EXPECT_FALSE(r.semErros);
    const QString texto = r.mensagem + FProcesso->TextoMensagens();
    EXPECT_TRUE(texto.contains(c.contem)) << texto.toStdString();
    EXPECT_EQ(Recebidas(), 0);
  }
}

// The type is part of the name because layouts 11 and 13 appear twice, and GoogleTest wants unique
// names.
INSTANTIATE_TEST_SUITE_P(Recusas, ArquivoRuimLeiaute, ::testing::ValuesIn(PosicoesRetorno),
                         [](const auto& i) { return std::to_string(i.param.layout) + "_" + i.param.tipoCobranca; });

// Two accounts of the file's bank with the same numbers, for every layout
// whose return names its account: each file settles the titles of the
// account it names, and one naming an account the office lacks is refused,
// naming it.
struct LeiauteComConta {
  Posicoes400 p;
  int variante;  // of the layout's positions
};
void PrintTo(const LeiauteComConta& l, std::ostream* os) { *os << l.p.layout << "_" << l.variante; }

class ContaDoArquivo : public Retorno, public ::testing::WithParamInterface<LeiauteComConta> {};

// Three files that differ only in their account number are read in turn: the fixture's account, a
// second one made here for the same bank and agency, and one that does not exist. Both accounts
// have a title numbered 501, so only the account in the file can tell which to settle.
TEST_P(ContaDoArquivo, EachFileSettlesItsOwnAccountAndAnUnknownOneIsRefused) {
  const Posicoes400& p = GetParam().p;
  const int variante = GetParam().variante;
  const QVariantList conta =
      nDMSQLDataSet()
          .PegarValorCampo(
              "CAIXACONTA", "CODIGOCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA", "NUMEROAGENCIA = ? and NUMEROCONTA = ?",
              {QString::fromLatin1(p.agenciaTexto).toInt(), QString::fromLatin1(p.contaTexto).toLongLong()})
          .toList();
  // Code, bank and agency; any other size means that the numbers in the table of positions match
  // no single account of the fixture.
  ASSERT_EQ(conta.size(), 3);
  // Account 60 copies the bank and the agency and differs in its number, 4321. Update or insert
  // also copes with a row left from an earlier case.
  FConexao->ExecuteDirect(
      "update or insert into CAIXACONTA (CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, "
      "DIGITOCONTA, NUMEROCONVENIO, NUMEROCONVENIOREMESSA, CODIGOCEDENTE) values (60, 'OUTRA', ?, ?, 4321, '7', "
      "'1', '1', '1') matching (CODIGOCAIXACONTA)",
      {conta.value(1), conta.value(2)});
  Receber("A", 1, 501, conta.value(0).toInt());
  Receber("O", 1, 501, 60);
  // The file with the account named where the layout names it.
  const auto comConta = [&](const char* numero, const char* nome) {
    // Writes the account into a finished file: into the header for layouts that have it there,
    // otherwise into every detail. The number is padded to the length of the text it replaces, so
    // 4321 covers all the digits that were there.
    QList<QByteArray> linhas = Arquivo400(p.layout, {{.nn = "501"}}, variante).split('\n');
    const QByteArray texto = QByteArray(numero).rightJustified(qstrlen(p.contaTexto), '0');
    for (int i = 0; i < linhas.size(); ++i)
      if (linhas[i].size() >= 400 && (p.contaNoHeader ? i == 0 : linhas[i].startsWith('1')))
        linhas[i].replace(p.conta - 1, texto.size(), texto);
    return Gravar(linhas.join('\n'), QString::fromLatin1(nome));
  };
  const QList<QPair<QString, QString>> extras{{"pTipoCobranca", QString::fromLatin1(p.tipoCobranca)}};
  // The file as built, naming the fixture's account: A is settled and O, with the same number, is
  // not touched.
  ASSERT_TRUE(Ler(Gravar(Arquivo400(p.layout, {{.nn = "501"}}, variante)), extras, "Não", p.layout).semErros)
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(StatusConta("A"), 3);
  EXPECT_EQ(StatusConta("O"), 1);
  ASSERT_TRUE(Ler(comConta("4321", "outra.ret"), extras, "Não", p.layout).semErros)
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(StatusConta("O"), 3);
  EXPECT_EQ(Recebidas(), 2);
  // The agency is a known one and the account is not, so the refusal has to come from the account
  // number, which the message must show.
  const RunResult r = Ler(comConta("8765", "nenhuma.ret"), extras, nullptr, p.layout);
  EXPECT_FALSE(r.semErros);
  const QString texto = r.mensagem + FProcesso->TextoMensagens();
  EXPECT_TRUE(texto.contains("Nenhuma conta caixa localizada para o banco")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("conta 8765")) << texto.toStdString();
  EXPECT_EQ(Recebidas(), 2);
  // The title goes before the account it refers to. Without this, account 60 would still be among
  // the bank's accounts when other tests search them.
  FConexao->ExecuteDirect("delete from CONTARECEBER where CODIGOCAIXACONTA = 60");
  FConexao->ExecuteDirect("delete from CAIXACONTA where CODIGOCAIXACONTA = 60");
}

// The layouts whose return names no account (no account field in the fixture) look over the bank's accounts.
std::vector<LeiauteComConta> ComConta() {
  std::vector<LeiauteComConta> r;
  QHash<int, int> variantes;
  for (const Posicoes400& p : PosicoesRetorno) {
    // Counts every row, those left out below included, so that the index stays the one Arquivo400
    // uses to find the row again.
    const int v = variantes[p.layout]++;
    if (p.agencia != p.conta) r.push_back({p, v});
  }
  return r;
}
// The variant is in the name because both forms of layout 13 name an account and are here.
INSTANTIATE_TEST_SUITE_P(Leiautes, ContaDoArquivo, ::testing::ValuesIn(ComConta()), [](const auto& i) {
  return "L" + std::to_string(i.param.p.layout) + "_" + std::to_string(i.param.variante);
});

TEST_F(Retorno, LineEndsReadTheSame) {
  Receber("A", 1, 501, 1);
  // Line feed alone, carriage return alone, and a last line with no ending, which is the usual
  // file less its final two bytes.
  for (const QByteArray& bytes : {ArquivoItau({{.nn = "501"}}, "\n"), ArquivoItau({{.nn = "501"}}, "\r"),
                                  ArquivoItau({{.nn = "501"}}).chopped(2)}) {
    // Takes the receipt away and opens the title again; otherwise the second file would be turned
    // down as already received.
    FConexao->ExecuteDirect("delete from CONTARECEBIDA");
    FConexao->ExecuteDirect("update CONTARECEBER set STATUSCR = 1");
    ASSERT_TRUE(Ler(Gravar(bytes)).semErros) << FProcesso->TextoMensagens().toStdString();
    EXPECT_EQ(Recebida("A").value(0).toString(), "100.50");
  }
}

// The zero device, a pipe and a file past the bound are refused before anything is read.
TEST_F(Retorno, DevicesAndOversizedFilesAreRefused) {
  Receber("A", 1, 501, 1);
  // This device never ends, so a reader that tried to take it whole would not come back; the
  // refusal has to come from the kind of file.
  const RunResult zero = Ler("/dev/zero", {}, nullptr);
  EXPECT_FALSE(zero.semErros);
  EXPECT_TRUE((zero.mensagem + FProcesso->TextoMensagens()).contains("dispositivos e pipes não são lidos"))
      << FProcesso->TextoMensagens().toStdString();
  const QString grande = Arquivo("grande.ret");
  {
    QFile f(grande);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Starts with a valid return and is then stretched to one byte over the bound, so that its
    // size is the only thing wrong with it.
    f.write(ArquivoItau({{.nn = "501"}}));
    ASSERT_TRUE(f.resize(zuli::retorno::TamanhoMaximoRetorno + 1));
  }
  const RunResult r = Ler(grande, {}, nullptr);
  EXPECT_FALSE(r.semErros);
  EXPECT_TRUE((r.mensagem + FProcesso->TextoMensagens()).contains("passa de 16 MiB"))
      << FProcesso->TextoMensagens().toStdString();
  EXPECT_EQ(Recebidas(), 0);
}

// Reads one field of the process's status in Linux, where a line such as "VmRSS:  1234 kB" gives
// 1234. The name is passed with its colon. Gives 0 when the file or the field is not there.
long MemoriaKiB(const char* campo) {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith(campo)) return l.mid(qstrlen(campo)).trimmed().split(' ').value(0).toLong();
  return 0;
}

// The largest return that is read (all but the bound's last line) is read
// and checked whole within 150 MiB more than the process held before.
TEST_F(Retorno, TheLargestReturnReadStaysWithinItsMemory) {
  const QString arquivo = Arquivo("maior.ret");
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(HeaderItau().toLatin1() + "\r\n");
    // As many whole lines of 402 bytes as the bound takes, less the header and the trailer. With
    // 16 MiB that is 41734 lines, of which 41732 are titles.
    const qint64 linhas = zuli::retorno::TamanhoMaximoRetorno / 402 - 2;
    for (qint64 i = 0; i < linhas; ++i)
      f.write(DetalheItau({.nn = "501"}, static_cast<int>(i % 999999) + 2).toLatin1() + "\r\n");
    f.write(Pos(Pos(QString(400, u' '), 1, "9"), 395, "999999").toLatin1() + "\r\n");
  }
  ASSERT_LE(QFileInfo(arquivo).size(), zuli::retorno::TamanhoMaximoRetorno);
  // Uses the reader by itself, without the process and the database, so that the memory measured
  // is that of reading the file.
  auto destino = zuli::cnab400::CriarItau400();
  auto* leitor = dynamic_cast<zuli::retorno::TnLeitorRetorno*>(destino.get());
  ASSERT_TRUE(leitor);
  // Taken after the file was written and the reader made, right before the reading, so neither
  // counts as part of it.
  const long antes = MemoriaKiB("VmRSS:");
  const auto leitura = leitor->LerArquivo(arquivo, {});
  // The high-water mark and not the present size, because buffers already given back when
  // LerArquivo returns must count. It covers the whole life of the process, so an earlier and
  // higher peak would count as well.
  const long pico = MemoriaKiB("VmHWM:");
  // Shows that the whole file was really read; one that stopped halfway would stay within the
  // bound easily.
  EXPECT_EQ(leitura.titulos.size(), zuli::retorno::TamanhoMaximoRetorno / 402 - 2);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's redzones and its quarantine of freed blocks hold memory
  // the shipped program gives back: the bound as shipped is the Release build's.
  constexpr long limiteKiB = 225 * 1024;
#else
  constexpr long limiteKiB = 150 * 1024;
#endif
  EXPECT_LT(pico - antes, limiteKiB) << "pico de " << (pico - antes) / 1024 << " MiB";
}

TEST_F(Retorno, MangledFilesAreReadOrRefusedNeverACrash) {
  Receber("A", 1, 501, 1);
  // A valid file with two titles, from which the damaged copies are made. They are read by the
  // layout directly, since the point is the reader and not the posting.
  const QByteArray valido = ArquivoItau({{.nn = "501"}, {.nn = "502", .pago = "10.00"}});
  const QString caminho = Arquivo("mutado.ret");
  auto leitor = zuli::cnab400::CriarItau400();
  auto* l = dynamic_cast<zuli::retorno::TnLeitorRetorno*>(leitor.get());
  ASSERT_TRUE(l);
  // Kept to show that the damage reaches more than one check of the reader.
  QSet<QString> recusas;  // the kinds of refusal met
  const int lidas = platform::test::LerMutacoes(valido, {.maximo = 400}, [&](const QByteArray& copia) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(copia);
    f.close();
    // A damaged copy may be read or refused, and both are right. Any exception other than Error is
    // not caught here and fails the test.
    try {
      const auto lido = l->LerArquivo(caminho, {});
      // Whatever is accepted must have a number, as without one the title could not be searched
      // for or named in a message.
      for (const TituloRetorno& t : lido.titulos) EXPECT_FALSE(t.nossoNumero.isEmpty());
    } catch (const Error& e) {
      // Said in the clerk's words: an identifier without its text would show the identifier itself.
      EXPECT_FALSE(e.mensagem().isEmpty());
      EXPECT_FALSE(e.mensagem().contains(QRegularExpression(QStringLiteral("\\bZuliS[A-Z]\\w+"))))
          << e.mensagem().toStdString();
      // The text before the first colon stands for the kind of refusal, leaving out the details
      // after it.
      recusas << e.mensagem().section(QLatin1Char(':'), 0, 0);
    }
  });
  // The two last checks keep the test from passing when hardly any copy was read, or when all of
  // them met the same refusal.
  EXPECT_GT(lidas, 10);
  EXPECT_GE(recusas.size(), 2) << QStringList(recusas.values()).join(u'|').toStdString();
}

// --- The return process -----------------------------------------------------

TEST_F(Retorno, OfficesThatDoNotIntegrateReceiptsAreEachNamedAndNothingIsRead) {
  // Two offices, both with INTEGRARRCTOCAIXA at 0, so that the run has to go on to the second
  // after turning the first one down.
  for (int e : {1, 2})
    FConexao->ExecuteDirect(
        "insert into CFGESCRITORIO (CODIGOESCRIT, USALEITRANSPARENCIA, USAALIQUOTAPADRAOTRANSP, CODIGOHISTCRED, "
        "CODIGOHISTCONTCRED, INTEGRARRCTOCAIXA) values (?, '0', '0', 1, 1, '0')",
        {e});
  Receber("A", 1, 501, 1);
  // The parameter takes several offices, here 1 and 2, and the file itself is a good one: only the
  // offices' settings stop the run.
  const RunResult r = Ler(Gravar(ArquivoItau({{.nn = "501"}})), {{"pCodigoEscrit", "1-2"}}, nullptr);
  const QString m = FProcesso->TextoMensagens();
  EXPECT_TRUE(m.contains(Vdconsts::text("ZuliSRetornoNaoIntegra", "1")));
  EXPECT_TRUE(m.contains(Vdconsts::text("ZuliSRetornoNaoIntegra", "2")));
  EXPECT_FALSE(m.contains("Concluído!"));
  // No data from a last return means that the file was not even read, which is more than its
  // titles not being posted.
  EXPECT_EQ(FProcesso->DadosUltimoRetorno(), nullptr);
  EXPECT_EQ(Recebidas(), 0);
  (void)r;
}

struct Leiaute {
  // The return layout asked for, the parameters set before it is made, and then what the reader
  // must have received: whether it imports the fee and how many characters the agreement number
  // has.
  int layout;
  QList<QPair<QString, QString>> valores;
  bool tarifa;
  int convenio;
};

TEST_F(Retorno, EachLayoutGetsItsSettings) {
  // A recorder that also reads returns, under each class this process names.
  class Gravador : public zuli::retorno::ComRetorno<zuli::remessa::TnDestinoRem> {
   public:
    // Both methods do nothing: the test looks only at the settings that the process puts on the
    // reader.
    void Gravar(const ValoresGravar&) override {}
    Leitura LerArquivo(const QString&, const QString&) override { return {}; }
  };
  // Each registration lasts as long as its object, so the vector has to live until the end of the
  // test, while CriarLeiaute looks the classes up by name.
  std::vector<std::unique_ptr<zuli::remessa::RegistroDestino>> registros;
  for (const char* c : {"TZuliRemDestBB240", "TZuliRemDestCECRED240", "TZuliRemDestSAFRA400", "TZuliRemDestREAL240"})
    registros.push_back(std::make_unique<zuli::remessa::RegistroDestino>(
        c, [] { return std::unique_ptr<TnDestinoRem>(std::make_unique<Gravador>()); }));
  // Layout 1 takes the agreement's length from its parameter, 6 or 7 characters, and 31 has a
  // fixed 8. Layouts 31 and 5 stay without the fee although it is asked for, so the flag reaches
  // only the layouts that use it.
  const Leiaute casos[] = {
      {1, {{"pConvenioSeisDigitos", "1"}, {"pImportarTarifa", "1"}}, true, 6},
      {1, {{"pConvenioSeisDigitos", "0"}}, false, 7},
      {31, {{"pImportarTarifa", "1"}}, false, 8},
      {42, {{"pImportarTarifa", "1"}}, true, 0},
      {5, {{"pImportarTarifa", "1"}}, false, 0},
  };
  for (const Leiaute& c : casos) {
    SCOPED_TRACE(c.layout);
    // A new process for each case, so that no parameter of the case before is still set.
    auto p = CriarDMNovoAs<TZuliDPGerarRetorno>("TZuliDPGerarRetorno");
    for (const auto& [a, v] : c.valores) p->Param(a).SetAsString(v);
    auto d = p->CriarLeiaute(c.layout);
    auto* l = dynamic_cast<zuli::retorno::TnLeitorRetorno*>(d.get());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->ImportarTarifa, c.tarifa);
    EXPECT_EQ(l->ContCharConvenio, c.convenio);
  }
  auto p = CriarDMNovoAs<TZuliDPGerarRetorno>("TZuliDPGerarRetorno");
  // A number that this process has no return layout for is an error of the parameter and must not
  // give a null layout.
  EXPECT_THROW(p->CriarLeiaute(2), EnParam);
  // The controls that the layout enables.
  p->Param("pLayout").SetAsString("19");
  // The handler is called directly, as the form does when the user changes the layout, because
  // what is tested is which controls it turns on and off.
  p->npqPowerParamParamChange(p->Param("pLayout"));
  EXPECT_TRUE(p->Param("pImportarTarifa").enabled());
  EXPECT_FALSE(p->Param("pConvenioSeisDigitos").enabled());
  p->Param("pLayout").SetAsString("42");
  p->npqPowerParamParamChange(p->Param("pLayout"));
  // With layout 42 the control goes off after layout 19 had turned it on, so the handler has to
  // set the state both ways and not only enable.
  EXPECT_FALSE(p->Param("pImportarTarifa").enabled());
}

}  // namespace
