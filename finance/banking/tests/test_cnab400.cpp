// CNAB 400 remittance files, written by the real layouts from one fixture of
// three titles: each field at its positions, every record 400 characters and
// CR LF, numbered without gaps, and the file counter moved once per file.
#include <platform/clock.h>
#include <platform/messages.h>

#include <QStringDecoder>
#include <functional>
#include <optional>

#include <platform/finance/boleto_bancos.h>
#include <platform/finance/nosso_numero.h>
#include "ZuliRemessaDados.h"
#include "cnab400/ZuliCnab400.h"
#include "remessa_fixture.h"
#include "testclock.h"

using namespace remessa_teste;

namespace {

// Takes amounts as text, so 100.50 and the other money values start as decimals and never pass
// through a binary floating-point number.
Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }

// One accented payer, one without house number, one without title number.
void Titulos(TnDestinoRem& d, int banco, int agencia, qint64 conta) {
  // The numero field is a QVariant so that a title can carry a null house number; a plain int
  // could express that only through some reserved value.
  struct T {
    const char *doc, *nn, *nome, *endereco;
    QVariant numero;
    int tipo;
  };
  // The table gives each title one special trait. NF-1 has accents, which some layouts keep and
  // others strip. NF-2 has a null house number. NF-3 has the title number "0", which counts as
  // none, so the layouts leave it out. Every record count and trailer total in Bancos() therefore
  // rests on two titles written out of three.
  const T titulos[] = {{"NF-1", "501", "JOSÉ DA AÇÃO LTDA", "DAS FLORES", 10, 2},
                       {"NF-2", "502", "MARIA SOUZA", "SEM NUMERO", QVariant(), 1},
                       {"NF-3", "0", "SEM NOSSO NUMERO", "X", 1, 1}};
  // Each pass sets the complete title, the shared values included, before Adicionar closes it, so
  // no title depends on what the previous pass left behind. CodigoEscrit and NumeroConvenioRem are
  // not set here; rows whose layout needs them fill them in through ajustar.
  for (const T& t : titulos) {
    d.Set("CodigoBanco", banco);
    d.Set("InscrFederal", "11.222.333/0001-81");
    d.Set("NumeroAgencia", agencia);
    d.Set("NumeroConta", conta);
    d.Set("DigitoConta", "7");
    d.Set("NomeEscrit", "Escritório Modelo");
    d.Set("CodigoCaixaConta", 1);
    d.Set("NumeroConvenio", "4567890");
    d.Set("CodigoCedente", "00623");
    // Amount fields hold cents without a separator, so 100.50 is expected as 0000000010050 in 13
    // positions. The two titles written add up to 201.00, which is the 20100 at the end of the
    // totals in the Banrisul, Safra and Uniprime trailers.
    d.Set("ValorCR", D("100.50").toVariant());
    d.Set("NossoNumero", t.nn);
    d.Set("NumeroDctoCR", t.doc);
    d.Set("DataVctoCR", QDate(2024, 2, 10));
    d.Set("DataEmissaoCR", QDate(2024, 1, 10));
    // Most rows expect interest as money per day: 100.50 at 3% a month over 30 days is 0.1005,
    // written as ten cents, 0000000000010. Banrisul and Bancoob write the rate itself, as 300 and
    // 030000. Changing this rate or the amount above changes expectations in nearly every row.
    d.Set("TaxaJuroConta", D("3.00").toVariant());
    d.Set("TaxaMultaConta", D("2.00").toVariant());
    // Type 2 appears as "02" at 219-220 of most details and type 1 as "01". The payer's number
    // stays the same eleven digits for both types, so just the type code differs between the
    // records.
    d.Set("TipoInscrCli", t.tipo);
    d.Set("InscrFederalCli", "123.456.789-09");
    d.Set("RazaoSocialCliente", QString::fromUtf8(t.nome));
    d.Set("LogradCliente", "RUA");
    d.Set("EnderecoCliente", t.endereco);
    // Null for NF-2. Layouts differ in what they make of it: Itau writes nothing after the street,
    // "RUASEM NUMERO", while Bradesco puts "SN" there, "RUA SEM NUMERO SN". Both forms are pinned
    // by the second title's fields in Bancos().
    d.Set("NumEnderCliente", t.numero);
    d.Set("ComplEnderCliente", "");
    d.Set("BairroEnderCliente", "CENTRO");
    d.Set("CEPEnderCliente", "88010-000");
    d.Set("NomeMunic", "FLORIANOPOLIS");
    d.Set("SiglaEstado", "SC");
    d.Adicionar(false);
  }
}

// These are the choices a row starts from, and its ajustar may overwrite them. The fine defaults
// to "2", a percentage rate, and rows that test a remittance without fine pass "0". An interest
// choice of "3" means exempt; the "1" set here asks for interest.
ValoresGravar Valores(const QString& caminho, const char* multa = "2") {
  ValoresGravar v;
  v._ACaminhoArquivo = caminho;
  v._AJuro = "1";
  v._AMulta = multa;
  v._ACarteira = "109";
  v._AEspecieTitulo = "1";
  v._ABxaDevolucaoDias = "030";
  v._ACaixaConta = 1;
  v._ACodigoEscrit = "1";
  v._AProtesto = "1";
  v._AProtestoDias = "5";
  v._AEmissaoBoleto = "3";
  v._APostagemTitulo = "N";
  v._ATipoCobranca = "1";
  v._AMensagem = QString::fromUtf8("Mensagem Ação");
  return v;
}

// Record and first position both count from 1, as bank manuals do, and the test subtracts one
// before indexing. The expected text must be exactly tamanho characters long, padding included,
// because a shorter one can never equal the slice taken from a full record.
struct Campo {
  int linha, de, tamanho;
  QString esperado;
};

// One row is one run of a layout: how to create it, the account it writes for, and the fields to
// compare. Rows are filled by position, so one that needs either of the last two flags must also
// pass an ajustar, even an empty one, as SicrediRegistrada does.
struct Banco400 {
  const char* nome;
  std::function<std::unique_ptr<TnDestinoRem>()> criar;
  int banco, agencia;
  qint64 conta;
  const char* multa;
  // Counts what reaches the file, after NF-3 is left out. A plain layout gives 4: header, two
  // details, trailer. Itau gives 6, since each title also has a fine record. BanrisulSacado gives
  // 6 as well, with two service records after the first title.
  int registros;  // header, details (and fine records), trailer
  std::vector<Campo> campos;
  // Runs after the titles are in the dataset and before the file is written, so it can edit
  // titles, replace the run's parameters and change the chosen values. The default does nothing,
  // which lets plain rows stop at their fields.
  std::function<void(TnDestinoRem&, ValoresGravar&)> ajustar = [](TnDestinoRem&, ValoresGravar&) {};
  // Stays false where the header has the new value at those positions, as SicoobBradesco's
  // 0000004, and where the counter stands elsewhere, as Besc's 00003 at 390-394.
  bool contadorNoHeader = false;  // the value read, at 111-117
  bool quebraFinal = true;        // CR LF after the trailer
};
// GoogleTest finds this overload by argument-dependent lookup. Without it a failing case would
// print the parameter as a dump of its bytes instead of the bank's name.
void PrintTo(const Banco400& b, std::ostream* os) { *os << b.nome; }

class Remessa400 : public Remessa, public ::testing::WithParamInterface<Banco400> {
 protected:
  // Carries one row from an empty layout to the bytes on disk. The order matters: the run's
  // parameters come first, then the titles, then the row's own changes, and only then Gravar. The
  // file is read back after ConfirmarArquivo, so the tests compare the finished file and not some
  // earlier state.
  QByteArray Escrever(const Banco400& b, const QString& nome = QStringLiteral("rem.txt")) {
    auto d = b.criar();
    d->LerCorrida(CorridaDe(0, {{"pDiaCobrancaMulta", "5"}}));
    Titulos(*d, b.banco, b.agencia, b.conta);
    ValoresGravar v = Valores(Arquivo(nome), b.multa);
    // Because this follows both LerCorrida and Titulos, a row may call LerCorrida again to run
    // with other parameters, or walk the dataset to change titles already added. Moved before
    // Titulos, the rows that edit the first title would find none.
    b.ajustar(*d, v);
    d->Gravar(v);
    d->ConfirmarArquivo();
    // Kept in the fixture because the layout object is destroyed when this method returns, and
    // FieldsAtTheirPositions still has to look for the message about NF-3.
    FMensagens = d->GetMensagens();
    QFile f(Arquivo(nome));
    // An ASSERT cannot be used here, since its early return has no value and this method returns
    // the bytes. If the open fails, the read gives an empty array and the caller's own checks fail
    // too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  QStringList FMensagens;
};

TEST_P(Remessa400, FieldsAtTheirPositions) {
  const Banco400& b = GetParam();
  // The clock is held at 15 January 2024, 9:00, because most headers carry the day of writing:
  // 150124 in most layouts and 20240115 in Sicredi's. With the real clock those fields would
  // differ from day to day.
  TestClock relogio(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
  ClockGuard g(relogio);
  // The rows expect the stored file counter to be 3 when the test begins: headers that print the
  // value read show 3 (Bradesco15, Besc) and those that print the next one show 4 (Mercantil,
  // Safra). A counter increase that outlived its test would break these fields for the rows that
  // follow.
  TransactionGuard t;
  const QByteArray bytes = Escrever(b);
  // Every record 400 bytes and CR LF, numbered 1.. at 395-400.
  QByteArray corpo = bytes;
  // The last line end is taken off before splitting. Left in place, it would give one empty
  // element more than registros allows. For a layout without it, as Caixa's, the file must not end
  // in a line feed at all.
  if (b.quebraFinal) {
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    corpo.chop(2);
  } else {
    ASSERT_FALSE(bytes.endsWith("\n"));
  }
  const QList<QByteArray> linhas = corpo.split('\n');
  // This count must hold before the fields are compared, since each Campo names its record by
  // number; one record too many or too few would make the rest of the failures point at the wrong
  // lines.
  ASSERT_EQ(linhas.size(), b.registros);
  for (int i = 0; i < linhas.size(); ++i) {
    // Splitting at the line feed leaves the carriage return on every record but the last, whose
    // line end is already gone. It is cut without being looked at, yet a 400-byte record ended by
    // a line feed alone would come out as 399 and fail the length check below.
    const QByteArray l = i + 1 < linhas.size() ? linhas.at(i).chopped(1) : linhas.at(i);
    EXPECT_EQ(l.size(), 400) << "registro " << i + 1;
    // Index 394 is position 395. The first record must read 000001 and the numbers go on by one
    // through fine and service records too, so a record added inside a title shifts the number of
    // all that follow.
    EXPECT_EQ(l.mid(394, 6), QByteArray::number(i + 1).rightJustified(6, '0')) << "registro " << i + 1;
  }
  // The file is Windows-1252, where each accented letter is one byte, so after decoding the
  // character positions are still the byte positions. Decoding is what lets rows such as Itau's
  // expect "JOSÉ DA AÇÃO LTDA" in place and at its true width.
  QStringDecoder cp1252("Windows-1252");
  for (const Campo& c : b.campos) {
    const QString linha = cp1252.decode(linhas.value(c.linha - 1));
    // A record or position beyond the end gives an empty or shortened text instead of a crash, so
    // it shows up as an ordinary mismatch with the record and position named.
    EXPECT_EQ(linha.mid(c.de - 1, c.tamanho).toStdString(), c.esperado.toStdString())
        << "registro " << c.linha << " posição " << c.de;
  }
  // The title without number is left out, said by its document.
  EXPECT_TRUE(FMensagens.contains(Vdconsts::text("ZuliSGerarRemessaNossoNumero", "NF-3")));
}

TEST_P(Remessa400, CounterMovesOncePerFile) {
  const Banco400& b = GetParam();
  TransactionGuard t;
  // Starts from null, the state of an account that never sent a file, which must count as zero.
  // The first file then stores 1 and the second 2. A header that prints the value read is one
  // behind what is stored afterwards: 0000000 in the first file and 0000001 in the second.
  FConexao->ExecuteDirect("update CAIXACONTA set NUMEROARQREM = null where CODIGOCAIXACONTA = 1");
  const QByteArray a = Escrever(b, "a.txt");
  EXPECT_EQ(NumeroArqRem(1).toInt(), 1);
  const QByteArray c = Escrever(b, "b.txt");
  EXPECT_EQ(NumeroArqRem(1).toInt(), 2);
  if (b.contadorNoHeader) {
    // Index 110 is position 111, where the seven digits of the counter begin in the rows that set
    // contadorNoHeader.
    EXPECT_EQ(a.mid(110, 7), "0000000");
    EXPECT_EQ(c.mid(110, 7), "0000001");
  }
}

// A value one character longer than a field that must hold it whole, in
// each record kind (header, the first title's records, trailer): the file is
// refused naming the field by its positions, the value and what the record
// is for; nothing reaches the disk and the counter stays.
namespace registro = platform::registro;

// The value of `c` one character too long for its field; none for a kind that is cut or a date.
std::optional<registro::Valor> UmAMais(const registro::Campo& c) {
  // The replacement must be of the kind the field takes, or the refusal could come from its
  // content and not from its length. Numeric and padded code fields get nines; whole-text fields
  // get the letter X.
  switch (c.ajuste) {
    case registro::Ajuste::Numero:
    case registro::Ajuste::ZerosEsquerda:
    case registro::Ajuste::BrancosEsquerda:
      return registro::Valor(QString(c.largura + 1, u'9'));
    case registro::Ajuste::TextoInteiro:
    case registro::Ajuste::Exato:
      return registro::Valor(QString(c.largura + 1, u'X'));
    // The text is in whole units and the field in cents, which adds two digits. For a width of 13
    // it is a 1 with 11 zeros, or 14 digits once in cents, one more than fits. Below width 2 the
    // count of zeros would be negative, so such a field gives no value.
    case registro::Ajuste::Centavos:  // cents of largura + 1 digits
      return c.largura < 2 ? std::nullopt
                           : std::optional<registro::Valor>(D(("1" + QByteArray(c.largura - 2, '0')).constData()));
    // A field that cuts its text accepts any length, and a date has no longer form, so neither can
    // be made to refuse. The caller skips them.
    default:
      return std::nullopt;
  }
}

// Works in two passes. A normal run first records the fields of every record as the layout builds
// them; then the file is written again once per checked field, with just that field replaced by a
// value one character too long. This way each layout supplies its own list of fields and a new
// field is covered without touching the test.
TEST_P(Remessa400, AFieldOneCharacterTooLongRefusesTheFileByName) {
  const Banco400& b = GetParam();
  TestClock relogio(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
  ClockGuard g(relogio);
  TransactionGuard t;
  QList<QList<registro::Campo>> registros;
  // The observer receives each record's fields by modifiable reference before they become text.
  // Here they are merely copied; below the same hook changes them.
  registro::ObservarRegistros([&](QList<registro::Campo>& c) { registros << c; });
  Escrever(b);
  // The hook is shared by all writing, not tied to one layout object. It is cleared as soon as the
  // run is over, because its lambda refers to local variables and would otherwise stay installed
  // after they are gone.
  registro::ObservarRegistros({});
  // With at least three records the indexes 0, 1 and ultimo are different ones, so header, first
  // detail and trailer are each tried once.
  ASSERT_GE(registros.size(), 3);
  // Read after the recording run, which moved the counter itself. From here on every run must be
  // refused, so this is the value still expected at the end.
  const QVariant contador = NumeroArqRem(1);
  const int ultimo = static_cast<int>(registros.size()) - 1;
  int provados = 0;
  // Index 1 is the detail of the first title written, NF-1, which is why the message for it can be
  // checked by that document. The records between it and the trailer are not altered.
  for (const int j : {0, 1, ultimo}) {
    for (qsizetype k = 0; k < registros.at(j).size(); ++k) {
      const registro::Campo& campo = registros.at(j).at(k);
      const std::optional<registro::Valor> longo = UmAMais(campo);
      if (!longo) continue;
      SCOPED_TRACE(QStringLiteral("registro %1, posição %2").arg(j + 1).arg(campo.inicio).toStdString());
      ++provados;
      // Counts the records of this run as they pass, so the change lands in record j alone. Using
      // index k from the recording run relies on the layout building the same fields in the same
      // order again, which the fixed clock and the identical titles provide.
      int visto = 0;
      registro::ObservarRegistros([&](QList<registro::Campo>& c) {
        if (visto++ == j) c[k].valor = *longo;
      });
      {
        // Repeats the steps of Escrever up to Gravar, which is expected to throw. The enclosing
        // block ends the layout object's life before the disk is checked, so the check also covers
        // whatever its destruction leaves.
        auto d = b.criar();
        d->LerCorrida(CorridaDe(0, {{"pDiaCobrancaMulta", "5"}}));
        Titulos(*d, b.banco, b.agencia, b.conta);
        ValoresGravar v = Valores(Arquivo("longo.txt"), b.multa);
        b.ajustar(*d, v);
        try {
          d->Gravar(v);
          ADD_FAILURE() << "written";
        } catch (const Error& e) {
          const QString m = e.mensagem();
          // An amount is quoted in the message as a decimal number, not as the cents the record
          // would hold, so its expected text is taken from the quantity. The other kinds are
          // quoted as they were given.
          const QString valor =
              campo.ajuste == registro::Ajuste::Centavos ? longo->Quantia().toString() : longo->Texto();
          // Both ends are inclusive, hence the minus one: a field starting at 127 with width 13
          // must be named as "posições 127 a 139".
          EXPECT_TRUE(
              m.contains(QStringLiteral("posições %1 a %2").arg(campo.inicio).arg(campo.inicio + campo.largura - 1)))
              << m.toStdString();
          EXPECT_TRUE(m.contains(valor)) << m.toStdString();
          // The message must open with what the record stands for. A person who gets the refusal
          // can look for a title by its document, while a header or trailer problem belongs to the
          // file as a whole.
          EXPECT_TRUE(m.startsWith(j == 0        ? QStringLiteral("Header do arquivo")
                                   : j == ultimo ? QStringLiteral("Trailer do arquivo")
                                                 : QStringLiteral("Título NF-1")))
              << m.toStdString();
        }
      }
      // Cleared on every turn, whether Gravar threw or not, since longo, campo and visto end with
      // this turn and the lambda holds references to them.
      registro::ObservarRegistros({});
      EXPECT_FALSE(QFile::exists(Arquivo("longo.txt")));
    }
  }
  // Keeps the test from passing without having tried anything, for instance if a layout began to
  // declare its fields as kinds that UmAMais skips.
  EXPECT_GT(provados, 10);
  EXPECT_EQ(NumeroArqRem(1), contador);
}

// The invoice NF/1 of office 1: four services, the fourth with a long note, and 12,50 withheld.
void NotaComQuatroServicos(TnDestinoRem& d) {
  // Everything here is written so that it can run again on its own results.
  // CounterMovesOncePerFile calls it twice and the too-long test once per altered field, so the
  // old items and invoice are removed first; otherwise the inserts below would meet the same keys.
  TnDMConexao& con = nDMConexao();
  con.ExecuteDirect("delete from SERVICONOTAITEM where CODIGOESCRIT = 1 and SERIENS = 'NF' and NUMERONS = 1");
  con.ExecuteDirect("delete from SERVICONOTA where CODIGOESCRIT = 1 and SERIENS = 'NF' and NUMERONS = 1");
  // Creates services 91 to 94. The "update or insert ... matching" form overwrites a service that
  // an earlier call left, so these need no delete. The accents in the names must come out stripped
  // and in capitals: "SERVICO ACAO 1".
  for (int i = 1; i <= 4; ++i)
    con.ExecuteDirect(
        "update or insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT, "
        "TIPOSERVICO, "
        "IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, CODIGOSERVICOESCRITAGRUP) values (?, ?, "
        "100, 1, '1', '0', '0', '0', '1', '1', '0', 1, null) matching (CODIGOSERVICOESCRIT)",
        {90 + i, QString::fromUtf8("Serviço Ação %1").arg(i)});
  // The 12,50 withheld is the 10 of VALORIRRF plus the 2.5 of VALORCSLL. VALORISS is 5 but
  // VALORISSRETIDO is 0, so the ISS stays out of the sum. The service record is expected to say
  // "IMPOSTOS RETIDOS(-) R$ 12,50".
  con.ExecuteDirect(
      "insert into SERVICONOTA (CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, "
      "VISTAPRAZO, VALORBRUTO, VALORSERVICO, VALORBONIF, VALORLIQUIDO, CANCELADANS, BASEIRRF, BASECSLL, BASEPIS, "
      "BASECOFINS, BASEISS, BASEINSS, BASEISSRETIDO, VALORIRRF, VALORCSLL, VALORPIS, VALORCOFINS, VALORISS, "
      "VALORINSS, VALORISSRETIDO, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO, ALIQIRRF, ALIQCSLL, ALIQPIS, "
      "ALIQCOFINS, ALIQISS, ALIQINSS, ALIQISSRETIDO) values (1, 'NF', 1, 1, '2024-01-10', '2024-01-10', 1, 100, "
      "100, 0, 100, '0', 100, 0, 0, 0, 100, 0, 0, 10, 2.5, 0, 0, 5, 0, 0, 1, current_timestamp, 1, 0, 0, 0, 0, 5, "
      "0, 0)");
  // Longer than a 90-character line can hold. After "SERVICO ACAO 4 " (15) and before " R$ 40,00"
  // (9) there is room for 66, so 34 of the 100 are cut from the note and the amount survives.
  const QString longa(100, u'x');
  // Item i costs 10 times i, so the four lines show 10, 20, 30 and 40 and add up to the invoice's
  // 100. Items 2 and 3 have a null note, which leaves two blanks between name and amount: "SERVICO
  // ACAO 2  R$ 20,00".
  for (int i = 1; i <= 4; ++i)
    con.ExecuteDirect(
        "insert into SERVICONOTAITEM (CODIGOESCRIT, SERIENS, NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, "
        "OBSSERVNOTAITEM, QTDADESERVNOTAITEM, VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM) values (1, 'NF', 1, ?, ?, "
        "?, 1, ?, ?)",
        {i, 90 + i,
         i == 1   ? QVariant(QString::fromUtf8("mês 01/2024"))
         : i == 4 ? QVariant(longa)
                  : QVariant(),
         Decimal(10 * i).toVariant(), Decimal(10 * i).toVariant()});
  // Titulos does not set the office, and the invoice above is stored under office 1, so the titles
  // are given that code. NF-2 gets it too but has no invoice here, and its detail is followed
  // directly by the trailer.
  Dataset& ds = d.Dados().nClientDataSet;
  for (ds.first(); !ds.eof(); ds.next()) {
    ds.edit();
    ds.field(QStringLiteral("CodigoEscrit")).setValue(1);
    ds.post();
  }
}

// clang-format off
std::vector<Banco400> Bancos() {
  // The first row of a bank compares nearly the whole record; later rows of the same bank compare
  // just the fields their choice changes. Record 2 is NF-1 and record 3 is NF-2, except in Itau
  // and BanrisulSacado, where extra records follow the first title. In Itau's fine record, due
  // date 10 February plus the 5 of pDiaCobrancaMulta gives 15022024, and the rate 2.00 ends in
  // 200.
  return {
    Banco400{"Itau", zuli::cnab400::CriarItau400, 341, 2020, 98765, "2", 6, {
        {1, 1, 26, "01REMESSA01COBRANCA       "}, {1, 27, 12, "202000987657"}, {1, 39, 8, "        "},
        {1, 47, 30, "ESCRITÓRIO MODELO             "}, {1, 77, 18, "341BANCO ITAU SA  "}, {1, 95, 6, "150124"},
        {1, 101, 294, QString(294, u' ')},
        {2, 1, 17, "10211222333000181"}, {2, 18, 12, "202000987657"}, {2, 30, 8, "    0000"},
        {2, 63, 8, "00000501"}, {2, 71, 13, "0000000000000"}, {2, 84, 3, "109"}, {2, 108, 3, "I01"},
        {2, 111, 10, "NF-1      "}, {2, 121, 6, "100224"}, {2, 127, 13, "0000000010050"}, {2, 140, 8, "34100000"},
        {2, 148, 3, "01N"}, {2, 151, 6, "100124"}, {2, 157, 4, "9394"}, {2, 161, 13, "0000000000010"},
        {2, 174, 45, "000000000000000000000000000000000000000000000"}, {2, 219, 16, "0200012345678909"},
        {2, 235, 30, "JOSÉ DA AÇÃO LTDA             "}, {2, 275, 40, "RUADAS FLORES10                         "},
        {2, 315, 12, "CENTRO      "}, {2, 327, 8, "88010000"}, {2, 335, 17, "FLORIANOPOLIS  SC"},
        {2, 386, 9, "10022430 "},
        {3, 1, 23, "22150220240000000000200"}, {3, 24, 371, QString(371, u' ')},
        {4, 219, 2, "01"}, {4, 275, 40, "RUASEM NUMERO                           "},
        {6, 1, 2, "9 "}}},
    Banco400{"Bradesco15", zuli::cnab400::CriarBradesco400, 237, 2020, 98765, "2", 4, {
        {1, 1, 26, "01REMESSA01COBRANCA       "}, {1, 27, 20, "00000000000004567890"},
        {1, 47, 30, "ESCRITORIO MODELO             "}, {1, 77, 24, "237BRADESCO       150124"},
        {1, 101, 17, "        MX0000003"}, {1, 118, 277, QString(277, u' ')},
        {2, 1, 37, "1                   0109020200098765" "7"}, {2, 38, 25, QString(25, u'0')},
        {2, 63, 19, "0002020000000000501"}, {2, 83, 12, "00000000002 "}, {2, 109, 12, "01      NF-1"},
        {2, 121, 19, "1002240000000010050"}, {2, 148, 26, "01N10012406050000000000010"},
        {2, 219, 16, "0200012345678909"}, {2, 235, 40, "JOSE DA ACAO LTDA                       "},
        {2, 275, 40, "RUA DAS FLORES 10  CENTRO               "}, {2, 315, 20, "MENSAGEM ACA88010000"},
        {2, 335, 60, QString(60, u' ')}, {3, 275, 40, "RUA SEM NUMERO SN                       "},
        {4, 1, 2, "9 "}},
        [](TnDestinoRem& d, ValoresGravar&) {
          // One factory serves layouts 15, 16 and 35 of this bank, told apart by this number.
          // Setting it is separate from reading the run, so both are given the same value here;
          // the new run also drops the fine day that Escrever passed.
          d.Layout = 15;
          d.LerCorrida(CorridaDe(15, {}));
        }, true},
    Banco400{"Bradesco16", zuli::cnab400::CriarBradesco400, 237, 2020, 98765, "0", 4, {
        {1, 47, 30, "ESCRITORIO MODELO             "}, {2, 38, 25, QString(25, u'0')}, {2, 63, 8, "00000000"},
        {2, 109, 2, "02"}, {2, 335, 60, "000012345678909  JOSE DA ACAO LTDA                          "}},
        [](TnDestinoRem& d, ValoresGravar&) {
          // The occurrence "02" of the run must appear at 109-110, where layout 15 above shows
          // "01". With the fine at "0", positions 63-70 are all zeros, against 00020200 in layout
          // 15, where the 2 marks the fine and 0200 is its rate.
          d.Layout = 16;
          d.LerCorrida(CorridaDe(16, {{"pIdentificacaoOcorrencia", "02"}}));
        }},
    Banco400{"Bradesco35", zuli::cnab400::CriarBradesco400, 237, 2020, 98765, "2", 4, {
        {1, 47, 30, "CONTA                         "}, {2, 38, 25, "              00000000501"},
        {2, 335, 60, "000000000000001  ESCRITORIO MODELO                          "}},
        [](TnDestinoRem& d, ValoresGravar& v) { d.Layout = 35; v._AJuro = "3"; }},
    Banco400{"SicrediRegistrada", zuli::cnab400::CriarSicredi400, 748, 165, 12345, "2", 4, {
        {1, 1, 45, "01REMESSA01COBRANCA       0062311222333000181"}, {1, 46, 31, QString(31, u' ')},
        {1, 77, 26, "748SICREDI        20240115"}, {1, 103, 15, "        0000003"}, {1, 391, 4, "2.00"},
        {2, 1, 19, "1AAA            AAA"}, {2, 48, 27, "000000501      20240115 N B"}, {2, 75, 22, "0000    00000000000200"},
        {2, 109, 12, "01NF-1      "}, {2, 149, 12, "1N1001240605"}, {2, 174, 23, "09022400000000000000000"},
        {2, 219, 16, "2000012345678909"}, {2, 275, 40, "RUA DAS FLORES 10                       "},
        {2, 335, 60, "00000" + QString(55, u' ')}, {4, 1, 10, "9174800623"}},
        [](TnDestinoRem&, ValoresGravar&) {}, true},
    Banco400{"SicrediNegativacao", zuli::cnab400::CriarSicredi400, 748, 165, 12345, "2", 4, {
        {2, 1, 4, "1C A"}, {2, 57, 18, " B             N  "}, {2, 109, 2, "45"}, {2, 150, 1, " "},
        {2, 157, 4, "    "}, {2, 193, 4, "0610"}, {2, 220, 1, " "},
        {2, 335, 32, "FLORIANOPOLIS            SC00000"}},
        [](TnDestinoRem& d, ValoresGravar& v) {
          // Negative listing instead of protest: the protest code and days at 157-160 turn blank,
          // and the ten days asked for here close the 0610 at 193-196. This call replaces the run
          // read in Escrever, so values given there no longer apply.
          d.LerCorrida(CorridaDe(7, {{"pFormaNegativacao", "2"}, {"pNegativacaoDias", "10"}}));
          v._ATipoCobranca = "2";
        }},
    Banco400{"Mercantil", zuli::cnab400::CriarMercantil400, 389, 2020, 1234567, "2", 4, {
        {1, 1, 26, "01REMESSA01COBRANCA       "}, {1, 27, 19, "2020011222333000181"},
        {1, 46, 31, " ESCRITORIO MODELO             "}, {1, 77, 24, "389BANCANTIL      150124"},
        {1, 101, 281, QString(281, u' ')}, {1, 382, 13, "01600   00004"},
        {2, 1, 23, "10920000000000200100224"}, {2, 24, 14, "     000000623"}, {2, 38, 25, QString(25, u' ')},
        {2, 63, 15, "202000000000501"}, {2, 78, 5, "     "}, {2, 83, 28, "0112223330001810000000000101"},
        {2, 111, 10, "0000000050"}, {2, 121, 19, "1002240000000010050"}, {2, 140, 11, "3890000001S"},
        {2, 151, 10, "1001240000"}, {2, 161, 19, "0000000000010100224"}, {2, 180, 39, QString(39, u'0')},
        {2, 219, 16, "0200012345678909"}, {2, 235, 40, "JOSE DA ACAO LTDA                       "},
        {2, 275, 40, "RUA DAS FLORES 10                       "}, {2, 315, 12, "CENTRO      "},
        {2, 327, 25, "88010000FLORIANOPOLIS  SC"}, {2, 352, 30, "JOSE DA ACAO LTDA             "},
        {2, 382, 13, "            1"}, {3, 275, 40, "RUA SEM NUMERO SN                       "},
        {4, 1, 2, "9 "}}},
    // Without fine the head of the detail is zeros; interest "3" (exempt) writes none.
    Banco400{"MercantilSemMultaIsento", zuli::cnab400::CriarMercantil400, 389, 2020, 1234567, "0", 4, {
        {2, 1, 17, "1000" + QString(13, u'0')}, {2, 161, 13, QString(13, u'0')}},
        [](TnDestinoRem&, ValoresGravar& v) { v._AJuro = "3"; }},
    Banco400{"Nordeste", zuli::cnab400::CriarNordeste400, 4, 10, 555, "2", 4, {
        {1, 1, 46, "01REMESSA01       COBRANCA00100000005557      "},
        {1, 47, 30, "ESCRITORIO MODELO             "}, {1, 77, 27, "004B. DO NORDESTE 150124000"},
        {1, 104, 291, QString(291, u' ')},
        {2, 1, 37, "1" + QString(16, u' ') + "0010000000555702    "}, {2, 38, 25, "0000050" + QString(18, u' ')},
        {2, 63, 8, "00000501"}, {2, 71, 29, QString(29, u'0')}, {2, 100, 11, "        101"},
        {2, 111, 29, "00000000501002240000000010050"}, {2, 140, 21, "0000000 01S1001240005"},
        {2, 161, 13, "0000000000010"}, {2, 174, 45, QString(45, u'0')},
        {2, 275, 40, "RUA DAS FLORES 10                       "}, {2, 315, 12, QString(12, u' ')},
        {2, 327, 25, "88010000FLORIANOPOLIS  SC"}, {2, 352, 40, "JOSE DA ACAO LTDA" + QString(23, u' ')},
        {2, 392, 3, "050"}, {3, 275, 40, "RUA SEM NUMERO SN                       "}, {4, 1, 2, "9 "}}},
    // No protest days: "99"; no fine: "00".
    Banco400{"NordesteSemProtesto", zuli::cnab400::CriarNordeste400, 4, 10, 555, "0", 4, {
        {2, 32, 2, "00"}, {2, 392, 2, "99"}},
        [](TnDestinoRem&, ValoresGravar& v) { v._AProtestoDias = "0"; }},
    Banco400{"Unibanco", zuli::cnab400::CriarUnibanco400, 409, 2020, 123456, "2", 4, {
        {1, 1, 46, "01REMESSA01COBRANCA       20201234567000000000"}, {1, 47, 30, "ESCRITORIO MODELO             "},
        {1, 77, 32, "409UNIBANCO       15012401600BPI"}, {1, 109, 286, QString(286, u'0')},
        {2, 1, 37, "1021122233300018120201234567000000000"}, {2, 38, 25, QString(25, u' ')},
        {2, 63, 11, "00000005010"}, {2, 74, 30, QString(30, u' ')}, {2, 104, 7, "R$14401"},
        {2, 111, 10, "      NF-1"}, {2, 121, 19, "1002240000000010050"}, {2, 140, 10, "4090202001"},
        {2, 150, 11, "N1001240601"}, {2, 161, 13, "0000000000010"}, {2, 174, 45, QString(45, u'0')},
        {2, 219, 16, "0200012345678909"}, {2, 235, 40, "JOSE DA ACAO LTDA" + QString(23, u' ')},
        {2, 275, 30, "RUADAS FLORES10               "}, {2, 305, 10, QString(10, u' ')},
        {2, 315, 12, "CENTRO      "}, {2, 327, 25, "88010000FLORIANOPOLIS  SC"}, {2, 352, 30, QString(30, u' ')},
        {2, 382, 13, "0000000000050"}, {3, 219, 2, "01"}, {4, 1, 394, "9" + QString(393, u'0')}}},
    // No protest: "07" and blanks; 45 days are written as "03".
    Banco400{"UnibancoSemProtesto", zuli::cnab400::CriarUnibanco400, 409, 2020, 123456, "2", 4, {
        {2, 157, 2, "07"}, {2, 392, 2, "  "}},
        [](TnDestinoRem&, ValoresGravar& v) { v._AProtesto = "2"; }},
    Banco400{"UnibancoProtestoLongo", zuli::cnab400::CriarUnibanco400, 409, 2020, 123456, "2", 4, {
        {2, 157, 2, "06"}, {2, 392, 2, "03"}},
        [](TnDestinoRem&, ValoresGravar& v) { v._AProtestoDias = "45"; }},
    Banco400{"Banrisul", zuli::cnab400::CriarBanrisul400, 41, 1234, 99887, "2", 4, {
        {1, 1, 26, "01REMESSA" + QString(17, u' ')}, {1, 27, 20, "1234000000623       "},
        {1, 77, 24, "041BANRISUL       150124"}, {1, 101, 294, QString(294, u' ')},
        {2, 1, 37, "1" + QString(16, u' ') + "1234000000623       "}, {2, 38, 25, "NF-1" + QString(21, u' ')},
        {2, 63, 10, QString(10, u' ')}, {2, 73, 32, "Mensagem Acao" + QString(19, u' ')},
        {2, 105, 6, "   101"}, {2, 111, 10, "NF-1      "}, {2, 121, 19, "1002240000000010050"},
        {2, 140, 11, "041     3 A"}, {2, 151, 23, "10012409180000000000300"}, {2, 174, 45, QString(45, u' ')},
        {2, 219, 16, "0200012345678909"}, {2, 235, 40, "JOSE DA ACAO LTDA" + QString(23, u' ')},
        {2, 275, 40, "RUA DAS FLORES 10                       "}, {2, 315, 12, "       02001"},
        {2, 327, 25, "88010000FLORIANOPOLIS  SC"}, {2, 352, 43, QString(18, u' ') + "05" + QString(23, u' ')},
        // The title left out is not in the total.
        {4, 1, 40, "9" + QString(26, u' ') + "0000000020100"}, {4, 41, 354, QString(354, u' ')}},
        [](TnDestinoRem& d, ValoresGravar&) { d.LerCorrida(CorridaDe(23, {{"pAceite", "1"}})); }},
    // No protest, no fine, exempt interest, the bank's own issue and a wallet without message.
    Banco400{"BanrisulSemInstrucoes", zuli::cnab400::CriarBanrisul400, 41, 1234, 99887, "0", 4, {
        {2, 63, 42, "0000000501" + QString(32, u' ')}, {2, 108, 1, "R"}, {2, 148, 3, "08N"},
        {2, 157, 17, "23   " + QString(12, u' ')}, {2, 322, 5, "     "}, {2, 370, 2, "  "}},
        [](TnDestinoRem&, ValoresGravar& v) {
          // Each choice empties or changes one place of the Banrisul row above: no protest gives
          // 23 and blanks from 157, exempt interest leaves its field blank, and wallet "R" drops
          // the message. Issue "08" is what makes the title number appear at 63-72, which is blank
          // in the row above. Without pAceite the acceptance at 150 is "N".
          v._AProtesto = "3";
          v._AJuro = "3";
          v._ACarteira = "R";
          v._AEmissaoBoleto = "08";
        }},
    // The due date as it is (not the day before) and the key the boleto prints.
    Banco400{"Besc", zuli::cnab400::CriarBesc400, 27, 12, 345678, "2", 4, {
        {1, 1, 46, "01REMESSA01COBRANCA       0623" + QString(16, u' ')},
        {1, 47, 30, QString::fromUtf8("Escritorio Modelo") + QString(13, u' ')},
        {1, 77, 28, "027BANCO BESC S/A 150124  31"}, {1, 105, 285, QString(285, u' ')}, {1, 390, 5, "00003"},
        {2, 1, 37, "102112223330001810123456787" + QString(10, u' ')}, {2, 38, 25, "MENSAGEM ACAO" + QString(12, u' ')},
        {2, 63, 20, "00000501050000200   "},
        {2, 83, 25, zuli::boleto::GerarChaveASBACE("501", "3456787", "12")},
        {2, 108, 19, "101NF-1      100224"}, {2, 127, 13, "0000000010050"}, {2, 140, 11, "0270001201N"},
        {2, 151, 23, "10012404000000000000010"}, {2, 174, 45, QString(45, u'0')},
        {2, 219, 16, "0200012345678909"}, {2, 275, 40, "RUADAS FLORES10" + QString(25, u' ')},
        {2, 315, 12, "CENTRO      "}, {2, 327, 25, "88010000FLORIANOPOLIS  SC"}, {2, 352, 43, QString(42, u' ') + "0"},
        {4, 1, 394, "9" + QString(393, u' ')}}},
    // No fine chosen: none written; the bank's own issue leaves the number out.
    Banco400{"BescSemMulta", zuli::cnab400::CriarBesc400, 27, 12, 345678, "0", 4, {
        {2, 63, 17, QString(8, u' ') + "050000000"}, {2, 161, 13, "1" + QString(12, u'0')}},
        [](TnDestinoRem&, ValoresGravar& v) {
          // Issue "1" blanks the number at 63-70. The fine's 050 at 71-73 stays even without a
          // fine; just the rate after it becomes zeros. Exempt interest is written as a 1 followed
          // by twelve zeros.
          v._AEmissaoBoleto = "1";
          v._AJuro = "3";
        }},
    // SICOOB through Bradesco: the bank's number from the issue year, the prefix and six digits of ours.
    Banco400{"SicoobBradesco", zuli::cnab400::CriarSicoobBradesco400, 237, 2020, 98765, "2", 4, {
        {1, 1, 26, "01REMESSA01       COBRANCA"}, {1, 27, 20, "00000000020200000623"},
        {1, 47, 30, "ESCRITORIO MODELO             "}, {1, 77, 24, "756BANCOOB        150124"},
        {1, 101, 17, "        SX0000004"}, {1, 118, 277, QString(277, u' ')},
        {2, 1, 37, "1" + QString(19, u'0') + "0000002020" "0000623"}, {2, 38, 25, QString(25, u' ')},
        {2, 63, 30, "00000000" "24804123456" "7" "0000000000"}, {2, 93, 16, "3N" + QString(14, u' ')},
        {2, 109, 12, "0212345     "}, {2, 121, 19, "1002240000000010050"},
        {2, 140, 21, "0000000001A2503240101"}, {2, 161, 19, "0000000000010100224"},
        {2, 180, 39, QString(39, u'0')}, {2, 219, 16, "0200012345678909"},
        {2, 235, 40, "JOSE DA ACAO LTDA" + QString(23, u' ')}, {2, 275, 40, "RUA DAS FLORES 10" + QString(23, u' ')},
        {2, 315, 20, QString(12, u' ') + "88010000"},
        {2, 335, 60, " 0001234567890902JOSE DA ACAO LTDA" + QString(26, u' ')},
        {3, 71, 12, "248040000502"}, {3, 111, 10, "00005     "}, {3, 275, 40, "RUA SEM NUMERO SN" + QString(23, u' ')},
        {4, 1, 394, "9" + QString(393, u' ')}},
        [](TnDestinoRem& d, ValoresGravar& v) {
          // Issued on 25 March 2024, seven digits ending in its check digit 7.
          Dataset& ds = d.Dados().nClientDataSet;
          // Only the first title is changed. The second keeps number 502 and its January issue
          // date, and so covers the short number: filled to seven digits it is 0000502, giving 24,
          // 804, 000050 and the digit 2, or 248040000502.
          ds.first();
          ds.edit();
          // The last digit is the check digit and the six before it go into the bank's number: 24
          // from the issue year, 804 from the prefix, 123456, and then 7 at position 82. The
          // document field at 111 shows the first five digits, 12345.
          ds.field(QStringLiteral("NossoNumero")).setValue(QStringLiteral("1234567"));
          ds.field(QStringLiteral("DataEmissaoCR")).setValue(QDate(2024, 3, 25));
          ds.post();
          // The prefix must have three digits to fill its place between year and number;
          // StopsBeforeAnyFile shows that "80" is refused.
          v._APrefixoNossoNumero = "804";
        }},
    // Unicred through Bradesco's format: files of bank 091, the district right-aligned, the address with blanks.
    Banco400{"UnicredBra", zuli::cnab400::CriarUnicredBra400, 136, 77, 9988, "2", 4, {
        {1, 1, 26, "01REMESSA01COBRANCA       "}, {1, 27, 20, "00000000000000000623"},
        {1, 47, 30, "ESCRITORIO MODELO             "}, {1, 77, 24, "091UNICRED        150124"},
        {1, 101, 17, "       0010000004"}, {1, 118, 277, QString(277, u' ')},
        {2, 1, 37, "100077000000000998870109" + QString(13, u'0')}, {2, 38, 25, QString(25, u' ')},
        {2, 63, 5, "09100"}, {2, 68, 53, QString(25, u'0') + QString(13, u' ') + "0  001     NF-1"},
        {2, 121, 19, "1002240000000010050"}, {2, 140, 8, "   00000"},
        {2, 148, 26, "   1001240000" + QString(13, u'0')},
        {2, 174, 45, QString(19, u'0') + "00000000501" + QString(15, u'0')}, {2, 219, 16, "0200012345678909"},
        {2, 235, 40, "JOSE DA ACAO LTDA" + QString(23, u' ')}, {2, 275, 40, "RUA DAS FLORES 10 " + QString(22, u' ')},
        {2, 315, 12, "      CENTRO"}, {2, 327, 30, "88010000FLORIANOPOLIS       SC"},
        {2, 357, 38, "JOSE DA ACAO LTDA" + QString(21, u' ')}, {3, 275, 18, "RUA SEM NUMERO SN "},
        {4, 1, 394, "9" + QString(393, u' ')}}},
    // Unicred's own: bank 136, the fine, the interest per day and the occurrence in the detail.
    Banco400{"Unicred", zuli::cnab400::CriarUnicred400, 136, 77, 9988, "2", 4, {
        {1, 77, 24, "136UNICRED        150124"}, {1, 101, 17, "       0000000004"},
        {2, 38, 25, "NF-1" + QString(21, u' ')}, {2, 63, 5, "13600"},
        {2, 68, 53, QString(25, u' ') + "02000000020010  06NF-1      "}, {2, 140, 8, "00000000"},
        {2, 148, 26, "0001001240000" "0000000000010"}, {2, 275, 40, "RUA DAS FLORES, 10, " + QString(20, u' ')},
        {2, 315, 12, "CENTRO      "}, {2, 357, 38, QString(38, u' ')}, {3, 275, 20, "RUA SEM NUMERO, SN, "}},
        [](TnDestinoRem& d, ValoresGravar&) { d.LerCorrida(CorridaDe(32, {{"pIdentificacaoOcorrencia", "06"}})); }},
    // No fine: code "3" and zeros; exempt interest: code "5" and zeros.
    Banco400{"UnicredSemMultaIsento", zuli::cnab400::CriarUnicred400, 136, 77, 9988, "0", 4, {
        {2, 94, 12, "3" + QString(10, u'0') + "5"}, {2, 109, 2, "01"}, {2, 161, 13, QString(13, u'0')}},
        [](TnDestinoRem&, ValoresGravar& v) { v._AJuro = "3"; }},
    // BANCOOB: the assignor code and the title number split at their hyphens, rates as "00.0000" digits.
    Banco400{"Bancoob", zuli::cnab400::CriarBancoob400, 756, 4092, 1111, "2", 4, {
        {1, 1, 26, QString::fromUtf8("01REMESSA01COBRANÇA       ")}, {1, 27, 20, "40920000123456      "},
        {1, 47, 30, "ESCRITORIO MODELO             "}, {1, 77, 31, "756BANCOOBCED     1501240000001"},
        {1, 108, 287, QString(287, u' ')},
        {2, 1, 37, "1021122233300018140920000011117000000"}, {2, 38, 25, QString(25, u' ')},
        {2, 63, 16, "0000123456780100"}, {2, 79, 27, QString(7, u' ') + QString(16, u'0') + "    "},
        {2, 106, 15, "20101NF-1      "}, {2, 121, 19, "1002240000000010050"},
        {2, 140, 33, "75640920010100124" "0000" "030000" "020000"}, {2, 173, 46, "2" + QString(19, u'0') + "9" + QString(25, u'0')},
        {2, 219, 16, "0200012345678909"}, {2, 235, 40, "JOSE DA ACAO LTDA" + QString(23, u' ')},
        {2, 275, 37, "RUA DAS FLORES 10" + QString(20, u' ')}, {2, 312, 15, "CENTRO         "},
        {2, 327, 25, "88010000FLORIANOPOLIS  SC"}, {2, 352, 43, QString(40, u' ') + "05 "},
        {3, 63, 12, "000000000502"}, {3, 219, 2, "01"}, {3, 275, 15, "RUA SEM NUMERO "},
        {4, 1, 394, "9" + QString(393, u' ')}},
        [](TnDestinoRem& d, ValoresGravar& v) {
          // Both codes with a hyphen go on the first title alone. The header takes its assignor
          // code from that title too, 000123456 at 32-40, although the others keep 00623. The
          // second title's plain 502 shows the form without a hyphen, 000000000502.
          Dataset& ds = d.Dados().nClientDataSet;
          ds.first();
          ds.edit();
          ds.field(QStringLiteral("CodigoCedente")).setValue(QStringLiteral("12345-6"));
          ds.field(QStringLiteral("NossoNumero")).setValue(QStringLiteral("1234567-8"));
          ds.post();
          d.LerCorrida(CorridaDe(13, {{"pIdentificacaoOcorrencia", "01"}}));
          // With the choices "2" here and in the row's fine, the rates themselves are written with
          // four decimals: 3.00 becomes 030000 at 161-166 and 2.00 becomes 020000 at 167-172.
          v._AEmissaoBoleto = "2";
          v._AJuro = "2";
        }},
    // Exempt interest, no fine, no protest: zeros whatever the account's rates.
    Banco400{"BancoobIsento", zuli::cnab400::CriarBancoob400, 756, 4092, 1111, "0", 4, {
        {1, 32, 9, "000006230"}, {2, 161, 12, QString(12, u'0')}, {2, 392, 2, "00"}},
        [](TnDestinoRem&, ValoresGravar& v) {
          // The assignor code stays 00623 in this row, without a hyphen, so the header shows
          // 00000623 followed by a 0 in the place of the missing digit.
          v._AJuro = "3";
          v._AProtesto = "3";
        }},
    // Caixa: its own prefix and check digit around the number the source stored; no line end after the trailer.
    Banco400{"Cef", zuli::cnab400::CriarCef400, 104, 1234, 5678, "2", 4, {
        {1, 1, 46, "01REMESSA01COBRANCA       123456              "}, {1, 47, 30, "ESCRITORIO MODELO             "},
        {1, 77, 24, "104C ECON FEDERAL 150124"}, {1, 101, 289, QString(289, u' ')}, {1, 390, 5, "00003"},
        {2, 1, 37, "10011222333000181123456            00"}, {2, 38, 25, "NF-1" + QString(21, u' ')},
        {2, 63, 14, "9000000501" + QString(zuli::banco::M11NossoNumeroCEF("9000000501")) + "   "},
        {2, 77, 30, QString::fromUtf8("Mensagem Ação") + QString(17, u' ')}, {2, 107, 14, "0101NF-1      "},
        {2, 121, 19, "1002240000000010050"}, {2, 140, 21, "104000000" "1N1001240100"},
        {2, 161, 13, "0000000000010"}, {2, 174, 45, QString(45, u'0')}, {2, 219, 16, "0200012345678909"},
        {2, 235, 40, "JOSE DA ACAO LTDA" + QString(23, u' ')}, {2, 275, 40, "RUA DAS FLORES 10 " + QString(22, u' ')},
        {2, 315, 12, "CENTRO      "}, {2, 327, 25, "88010000FLORIANOPOLIS  SC"},
        {2, 352, 43, "0000000000000200" + QString(22, u' ') + "00509"},
        {3, 63, 11, "9000000502" + QString(zuli::banco::M11NossoNumeroCEF("9000000502"))},
        {3, 275, 18, "RUA SEM NUMERO SN "}, {4, 1, 394, "9" + QString(393, u' ')}},
        [](TnDestinoRem& d, ValoresGravar& v) {
          // Every title gets the remittance agreement, since Titulos fills in just NumeroConvenio
          // and this layout refuses a file without the other one. It is written in the header at
          // 27-32 and in each detail at 18-23.
          Dataset& ds = d.Dados().nClientDataSet;
          for (ds.first(); !ds.eof(); ds.next()) {
            ds.edit();
            ds.field(QStringLiteral("NumeroConvenioRem")).setValue(QStringLiteral("123456"));
            ds.post();
          }
          // This layout takes the date of the header from this text and refuses one that is not a
          // calendar day. The fixed clock alone is not enough for it.
          v._AData = "15/01/2024";
          // The wallet has two positions here, 107-108, and the 109 from Valores has three digits.
          v._ACarteira = "01";
        }, false, false},
    // No protest: the write-off days; no fine chosen: no rate.
    Banco400{"CefSemProtestoSemMulta", zuli::cnab400::CriarCef400, 104, 1234, 5678, "0", 4, {
        {2, 358, 10, QString(10, u'0')}, {2, 391, 2, "30"}},
        [](TnDestinoRem& d, ValoresGravar& v) {
          Dataset& ds = d.Dados().nClientDataSet;
          for (ds.first(); !ds.eof(); ds.next()) {
            ds.edit();
            ds.field(QStringLiteral("NumeroConvenioRem")).setValue(QStringLiteral("123456"));
            ds.post();
          }
          v._AData = "15/01/2024";
          v._ACarteira = "01";
          // Without protest, positions 391-392 carry the write-off days instead: 30, from the 030
          // in Valores, where the row above has the 05 of the protest.
          v._AProtesto = "3";
          v._ABxaDevolucao = "1";
        }, false, false},
    // Safra: the new file number in every record, the trailer's count and total of the titles written.
    Banco400{"Safra", zuli::cnab400::CriarSafra400, 422, 1, 1, "2", 4, {
        {1, 1, 46, "01REMESSA01COBRANCA       00001000000017      "}, {1, 47, 30, "ESCRITORIO MODELO             "},
        {1, 77, 24, "422BANCO SAFRA    150124"}, {1, 101, 291, QString(291, u' ')}, {1, 392, 3, "004"},
        {2, 1, 37, "1021122233300018100001000000017      "}, {2, 38, 25, QString(25, u' ')},
        {2, 63, 9, "000000501"}, {2, 72, 30, QString(30, u' ')}, {2, 102, 19, "000 05201NF-1      "},
        {2, 121, 19, "1002240000000010050"}, {2, 140, 21, "4220000101N1001240101"},
        {2, 161, 13, "0000000000010"}, {2, 174, 45, QString(45, u'0')}, {2, 219, 16, "0200012345678909"},
        {2, 235, 40, "JOSE DA ACAO LTDA" + QString(23, u' ')}, {2, 275, 30, "RUADAS FLORES10" + QString(15, u' ')},
        {2, 305, 22, QString(10, u' ') + "CENTRO      "}, {2, 327, 25, "88010000FLORIANOPOLIS  SC"},
        {2, 352, 43, QString(37, u' ') + "422004"}, {3, 219, 2, "01"},
        {4, 1, 368, "9" + QString(367, u' ')}, {4, 369, 26, "00000002" "000000000020100" "004"}}},
    // Uniprime: its header's own positions; the detail completed to 400 and a trailer like Safra's.
    Banco400{"Uniprime", zuli::cnab400::CriarUniprime400, 84, 1, 4321, "2", 4, {
        {1, 1, 39, "01REMESSA01COBRANCA" + QString(20, u' ')}, {1, 40, 30, "ESCRITORIO MODELO   84UNIPRIME"},
        {1, 70, 19, "150124        MX004"}, {1, 89, 306, QString(306, u' ')},
        {2, 1, 37, "1" + QString(19, u' ') + "109000010000432" "17"}, {2, 38, 25, QString(25, u' ')},
        {2, 63, 15, "842000000005010"}, {2, 78, 28, QString(10, u' ') + "2" + QString(15, u' ') + "01"},
        {2, 106, 29, "NF-1      1002240000000010050"}, {2, 135, 8, QString(8, u' ')}, {2, 143, 13, "01N1001240000"},
        {2, 156, 19, "0000000000010100224"},
        {2, 175, 39, QString(13, u'0') + QString(13, u' ') + QString(13, u'0')}, {2, 214, 2, "02"},
        {2, 216, 40, "JOSE DA ACAO LTDA" + QString(23, u' ')}, {2, 256, 30, "RUADAS FLORES10" + QString(15, u' ')},
        {2, 286, 22, QString(22, u' ')}, {2, 308, 18, "88010000CENTRO    "}, {2, 326, 20, "FLORIANOPOLIS  SC004"},
        {2, 346, 49, QString(49, u' ')}, {4, 369, 26, "00000002" "000000000020100" "004"}}},
    // No fine chosen: "0" at 65.
    Banco400{"UniprimeSemMulta", zuli::cnab400::CriarUniprime400, 84, 1, 4321, "0", 4, {{2, 65, 1, "0"}}},
    // Banrisul with payer detail: after the first title its invoice's services three a record, then the
    // fourth with the taxes withheld; the amount kept at the end of a long line; no acceptance.
    Banco400{"BanrisulSacado", zuli::cnab400::CriarBanrisulSacado, 41, 1234, 99887, "2", 6, {
        {2, 150, 1, "N"}, {2, 161, 13, "0000000000010"},
        {3, 1, 37, "10211222333000181" "0000000000623" + QString(7, u' ')}, {3, 38, 25, "NF-1" + QString(21, u' ')},
        {3, 63, 10, "0000000501"}, {3, 73, 35, QString(35, u' ')}, {3, 108, 4, "198 "},
        {3, 112, 91, QString("SERVICO ACAO 1 MES 01/2024 R$ 10,00").leftJustified(90, u' ') + " "},
        {3, 203, 91, QString("SERVICO ACAO 2  R$ 20,00").leftJustified(90, u' ') + " "},
        {3, 294, 101, QString("SERVICO ACAO 3  R$ 30,00").leftJustified(90, u' ') + QString(11, u' ')},
        {4, 112, 90, "SERVICO ACAO 4 " + QString(66, u'X') + " R$ 40,00"},
        {4, 203, 90, QString("IMPOSTOS RETIDOS(-) R$ 12,50").leftJustified(90, u' ')},
        {4, 294, 90, QString(90, u' ')}, {5, 1, 1, "1"}, {5, 109, 2, "01"},
        {6, 1, 40, "9" + QString(26, u' ') + "0000000020100"}},
        [](TnDestinoRem& d, ValoresGravar&) {
          // The run is replaced first, then the invoice is stored and the titles are tied to its
          // office. Acceptance is asked for just as in the Banrisul row, yet this layout is
          // expected to write "N" at 150.
          d.LerCorrida(CorridaDe(25, {{"pAceite", "1"}}));
          NotaComQuatroServicos(d);
        }},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Leiautes, Remessa400, ::testing::ValuesIn(Bancos()),
                         [](const auto& i) { return std::string(i.param.nome); });

}  // namespace

namespace {

// What a layout cannot write stops the file before it exists, the counter unmoved.
class Recusa400 : public Remessa {};

// Unlike the too-long test, these refusals come from the user's choices or from missing account
// data, so the message must name the choice as the user knows it, with the value given. Each case
// changes what it is about and leaves the other values of Valores as they are.
TEST_F(Recusa400, StopsBeforeAnyFile) {
  struct {
    const char* caso;
    std::function<std::unique_ptr<TnDestinoRem>()> criar;
    std::function<void(ValoresGravar&)> ajustar;
    QString contem;
  } casos[] = {
      {"SICOOB through Bradesco, a prefix of two", zuli::cnab400::CriarSicoobBradesco400,
       [](ValoresGravar& v) { v._APrefixoNossoNumero = "80"; }, "Prefixo do Nosso Número"},
      {"Uniprime, a wallet of four", zuli::cnab400::CriarUniprime400, [](ValoresGravar& v) { v._ACarteira = "1090"; },
       "Carteira (\"1090\")"},
      {"Safra, a species of three", zuli::cnab400::CriarSafra400, [](ValoresGravar& v) { v._AEspecieTitulo = "123"; },
       "Espécie do Título (\"123\")"},
      {"Caixa without a date", zuli::cnab400::CriarCef400, [](ValoresGravar& v) { v._AData = "31/02/2024"; },
       "Data (\"31/02/2024\")"},
      {"Caixa without remittance agreement", zuli::cnab400::CriarCef400,
       [](ValoresGravar& v) { v._AData = "15/01/2024"; }, Vdconsts::text("ZuliSRemessaConvenioRemessa")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TransactionGuard t;
    // Taken again for each case inside its own transaction guard, so a counter moved by one case
    // cannot hide or cause a failure in the next.
    const QVariant antes = NumeroArqRem(1);
    auto d = c.criar();
    // The same bank and account serve for all the layouts, since no written field is compared
    // here.
    Titulos(*d, 237, 2020, 98765);
    ValoresGravar v = Valores(Arquivo("recusa.rem"));
    // Just the values are changed; the titles stay as Titulos made them, without
    // NumeroConvenioRem. The invalid date case for Caixa therefore lacks the agreement as well,
    // and its message must still name the date.
    c.ajustar(v);
    try {
      d->Gravar(v);
      ADD_FAILURE() << "written";
    } catch (const Error& e) {
      // Compares a part of the message, so its wording may change around the field name and value.
      // The failure prints the complete text.
      EXPECT_TRUE(e.mensagem().contains(c.contem)) << e.mensagem().toStdString();
    }
    EXPECT_FALSE(QFile::exists(Arquivo("recusa.rem")));
    EXPECT_EQ(NumeroArqRem(1), antes);
  }
}

// Layout 35 names the office as the drawer from its financial person, which the
// remittance's check of the establishment does not read: letters there stop the
// file as they do in the establishment's CNPJ.
TEST_F(Recusa400, BradescoDrawerWithLetteredCnpjStopsTheFile) {
  TransactionGuard t;
  // There is no where clause on purpose of reach: whichever financial person the office points to
  // gets the lettered number. The titles keep the all-digit 11.222.333/0001-81, so the refusal can
  // come from the drawer alone.
  FConexao->ExecuteDirect("update PESSOAFINANCEIRO set INSCFEDERAL = '12.ABC.345/01DE-35'");
  const QVariant antes = NumeroArqRem(1);
  auto d = zuli::cnab400::CriarBradesco400();
  // Must be set before Gravar. In layout 35 the detail ends with the office as drawer, as the
  // Bradesco35 row shows at 335-394, while layouts 15 and 16 have no such name there and would not
  // exercise this number.
  d->Layout = 35;
  Titulos(*d, 237, 2020, 98765);
  ValoresGravar v = Valores(Arquivo("recusa.rem"));
  v._AJuro = "3";
  try {
    d->Gravar(v);
    ADD_FAILURE() << "written";
  } catch (const Error& e) {
    // The complete message is compared, because it must show the number exactly as stored, with
    // its punctuation and letters, so that the user can find it in the register.
    EXPECT_EQ(e.mensagem(),
              "Remessa não gerada: o CNPJ do escritório 12.ABC.345/01DE-35 tem letras e o leiaute não "
              "aceita CNPJ alfanumérico.");
  }
  EXPECT_FALSE(QFile::exists(Arquivo("recusa.rem")));
  EXPECT_EQ(NumeroArqRem(1), antes);
}

}  // namespace

namespace {

// Safra and Uniprime leave no file for a remittance without titles, and the counter stays.
TEST_F(Recusa400, EmptyRemittanceLeavesNoFileWhereTheBankWantsNone) {
  // The braces need both factories to have the same type, or the element type cannot be deduced; a
  // layout with a different signature would not fit this loop.
  for (auto criar : {zuli::cnab400::CriarSafra400, zuli::cnab400::CriarUniprime400}) {
    TransactionGuard t;
    const QVariant antes = NumeroArqRem(1);
    auto d = criar();
    // No titles are added and no exception is expected: an empty remittance is not a refusal.
    // Gravar returns normally, and the caller learns the outcome from TemArquivo and the message.
    d->Gravar(Valores(Arquivo("vazio.rem")));
    EXPECT_FALSE(d->TemArquivo());
    EXPECT_TRUE(d->GetMensagens().contains("Não possui registros!"));
    EXPECT_EQ(NumeroArqRem(1), antes);
  }
}

}  // namespace
