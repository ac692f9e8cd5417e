// The CNAB 240 remittances against their golden files and their position
// tables, over one fixture of titles: an accented payer, one without a house
// number between them, and one numbered "0".
#include <gtest/gtest.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>

#include <QDir>
#include <optional>
#include <QFile>
#include <QTemporaryDir>

#include "ZuliCnab240.h"
#include "ZuliRemessaDados.h"
#include "corrida_teste.h"
#include "golden.h"
#include "test_database.h"
#include "testclock.h"

namespace {

using namespace platform;
using zuli::remessa::TnDestinoRem;
using zuli::remessa::ValoresGravar;

// Cash accounts: code, bank, agency, account, agreement, remittance agreement, assignor code.
struct Conta {
  // codigo is the key the cases use: Caso::conta and the conta columns of the tables below name an
  // account by it, and ContaDe looks it up.
  int codigo, banco, agencia;
  qint64 numero;
  // A null pointer is stored as a NULL column and "" as an empty text, and the tests need both.
  // Only the two agreements are tested for null before binding; cedente is passed as it stands, so
  // give it a text in every row.
  const char *convenio, *convenioRemessa, *cedente;
};
// SetUp inserts these rows before each test, so codigo must stay unique: it is the table's primary
// key, and ContaDe returns the first match. The same values are copied into the titles, which
// keeps the account row and the title rows in agreement.
const Conta Contas[] = {
    {1, 1, 3582, 123456, "1234567", "1234567", "1234567"},         // Banco do Brasil
    {2, 104, 1234, 5678, "123456", "123456", "123456"},            // Caixa SIGCB, six digits
    {3, 104, 1234, 5679, "1234567", "1234567", "1234567"},         // Caixa SIGCB, seven digits
    {4, 104, 1234, 5680, "870.00000448.6", "", "870.00000448.6"},  // Caixa SICOB
    {5, 33, 4321, 13000, "", "", "0"},                             // Santander, no transmission code
    {6, 33, 4321, 13001, "", "", "4567890123"},                    // Santander with one
    {7, 1, 4092, 1111, "", "165735", "165735"},                    // SICOOB through Banco do Brasil
    {8, 1, 3582, 999, nullptr, "1", "1"},                          // without agreement
    {9, 1, 4092, 2222, "", nullptr, "1"},                          // without remittance agreement
    {10, 399, 1234, 55555, "55555", " 7654321 ", "1"},             // HSBC, the agreement as typed
    {11, 399, 1234, 55556, "55556", nullptr, "1"},                 // HSBC without remittance agreement
    {12, 85, 101, 222, "222", "12345678", "1"},                    // AILOS
    {13, 85, 101, 223, nullptr, "12345678", "1"},                  // AILOS without agreement
    {14, 136, 77, 9988, "9988", "9988", "12.345-6"},               // Unicred
    {15, 756, 4092, 1111, "165735", "", "1"},                      // BANCOOB
    {16, 756, 4092, 1112, nullptr, "", "1"},                       // BANCOOB without agreement
    {17, 275, 1234, 5555, "", "ABC123", "1"},                      // Real under its other code
    {18, 1, 3582, 123457, "1234567", " 1234567 ", "12345-6"},      // Banco do Brasil 250, seven digits
    {19, 1, 3582, 123458, "123456", "123456", "98765-4"},          // Banco do Brasil 250, six digits
};

// Tables are created once per run and CAIXACONTA is refilled before each test. A test then fills a
// destination with Titulos, runs Gravar with Valores, and reads back the file, the messages or the
// counter.
class Cnab240 : public test::BancoTeste {
 protected:
  // googletest calls this once for each suite, and both Cnab240 and the derived Leiaute inherit
  // it. The static flag lets the second call return before the "create table" statements, which
  // would fail on tables that exist already.
  static void SetUpTestSuite() {
    TnDMConexao& con = test::AbrirBancoTeste();
    static bool feito = false;
    if (feito) return;
    feito = true;
    // NUMEROCONTA is bigint to match the qint64 of Conta. NUMEROARQREM is nullable, since one test
    // sets it to null to see how a first file is numbered.
    con.ExecuteDirect(
        "create table CAIXACONTA (CODIGOCAIXACONTA smallint not null primary key, CODIGOBANCO smallint, "
        "NUMEROAGENCIA integer, NUMEROCONTA bigint, NUMEROCONVENIO varchar(20), NUMEROCONVENIOREMESSA varchar(20), "
        "CODIGOCEDENTE varchar(20), NUMEROARQREM integer)");
    // What the payer-detail records read of the titles' invoices and the office.
    for (const char* ddl :
         {"create table SERVICOESCRIT (CODIGOSERVICOESCRIT smallint not null primary key, "
          "DESCRSERVICOESCRIT varchar(50))",
          "create table SERVICONOTAITEM (CODIGOESCRIT smallint, SERIENS varchar(4), NUMERONS integer, "
          "SEQSERVNOTAITEM smallint, CODIGOSERVICOESCRIT smallint, OBSSERVNOTAITEM varchar(600), "
          "VALORTOTALSERVNOTAITEM numeric(18,2))",
          "create table SERVICONOTA (CODIGOESCRIT smallint, SERIENS varchar(4), NUMERONS integer, "
          "VALORIRRF numeric(18,2), VALORCSLL numeric(18,2), VALORPIS numeric(18,2), VALORCOFINS numeric(18,2), "
          "VALORINSS numeric(18,2), VALORISSRETIDO numeric(18,2))",
          "create table ESCRITORIO (CODIGOESCRIT integer, CODIGOEMPRESA integer, CODIGOESTAB integer)",
          "create table ESTAB (CODIGOEMPRESA integer, CODIGOESTAB integer, NOMEFANTASIA varchar(100))"})
      con.ExecuteDirect(QLatin1String(ddl));
    // Office 1 is the CodigoEscrit of the titles, and its company and establishment lead to the
    // ESTAB row below.
    con.ExecuteDirect("insert into ESCRITORIO values (1, 1, 1)");
    // This trade name differs from the NomeEscrit of the titles, so a record shows which was used:
    // the 250-position header expects "MODELO CON" at 75, while the name near its start is
    // "ESCRITORIO MODELO...".
    con.ExecuteDirect("insert into ESTAB values (1, 1, 'Modelo Contábil')");
    // Codes 1 to 9 cover the largest invoice asked of Nota, which has nine items. An invoice with
    // more would point at services that have no description here.
    for (int i = 1; i <= 9; ++i)
      con.ExecuteDirect("insert into SERVICOESCRIT values (?, ?)", {i, QStringLiteral("Serviço %1").arg(i)});
  }

  // The invoice NF/1 of office 1: `servicos` items of 10.00 times their code, and its withheld taxes.
  void Nota(int servicos, const char* irrf, const char* pis = "0") {
    // The old invoice goes first because the payer-detail test calls this once per table row, with
    // the same series and number each time; without it the items would pile up.
    FConexao->ExecuteDirect("delete from SERVICONOTAITEM");
    FConexao->ExecuteDirect("delete from SERVICONOTA");
    // Item i has sequence i, service code i and total 10 * i, so Nota(3, ...) gives 10.00, 20.00
    // and 30.00. With zero services the loop does nothing and the invoice has taxes only.
    for (int i = 1; i <= servicos; ++i)
      FConexao->ExecuteDirect("insert into SERVICONOTAITEM values (1, 'NF', 1, ?, ?, null, ?)",
                              {i, i, Decimal(10 * i).toVariant()});
    // A null column does not hide the others.
    FConexao->ExecuteDirect(
        "insert into SERVICONOTA values (1, 'NF', 1, ?, 0, ?, 0, null, 0)",
        {Decimal::fromString(QLatin1String(irrf)).toVariant(), Decimal::fromString(QLatin1String(pis)).toVariant()});
  }

  // Each test starts with the counter at 41 in every account, whatever an earlier one stored. The
  // "000041" of the headers and the refusal test's expected 41 rest on this.
  void SetUp() override {
    test::BancoTeste::SetUp();
    FConexao->ExecuteDirect("delete from CAIXACONTA");
    // The 41 is written into the statement and not kept in Conta, so a change to it must also
    // reach the position tables, the golden files and the counter tests.
    for (const Conta& c : Contas)
      FConexao->ExecuteDirect(
          "insert into CAIXACONTA (CODIGOCAIXACONTA, CODIGOBANCO, NUMEROAGENCIA, NUMEROCONTA, NUMEROCONVENIO, "
          "NUMEROCONVENIOREMESSA, CODIGOCEDENTE, NUMEROARQREM) values (?, ?, ?, ?, ?, ?, ?, 41)",
          {c.codigo, c.banco, c.agencia, c.numero, c.convenio ? QVariant(c.convenio) : QVariant(),
           c.convenioRemessa ? QVariant(c.convenioRemessa) : QVariant(), c.cedente});
  }

  // Returns a reference into Contas, which lives as long as the program, so callers may keep it.
  static const Conta& ContaDe(int codigo) {
    for (const Conta& c : Contas)
      if (c.codigo == codigo) return c;
    // An unknown code raises, so a mistyped account stops the test instead of running it with
    // another account's data.
    throw std::runtime_error("conta");
  }

  // The three titles of the fixture, as the remittance source leaves them.
  static void Titulos(TnDestinoRem& d, int conta, const QStringList& nossos) {
    // The rows go into the destination's own dataset, so this must run before Gravar. Account data
    // comes from Contas; the rest is fixed, except document, title number, payer, house number and
    // amount.
    const Conta& c = ContaDe(conta);
    Dataset& ds = d.Dados().nClientDataSet;
    // Adds one title row. The arguments are the values that differ from title to title; everything
    // else is captured or constant.
    const auto titulo = [&](const QString& dcto, const QString& nosso, const char* pagador, int numero,
                            const char* valor) {
      // append opens a new row and post, at the end, stores it; the fields must be set between the
      // two.
      ds.append();
      // Shortens the field assignments. The dataset is captured by reference, so a value lands in
      // whichever row is current.
      const auto set = [&ds](const char* campo, const QVariant& v) { ds.field(QLatin1String(campo)).setValue(v); };
      set("CodigoBanco", c.banco);
      set("TipoInscr", 2);
      set("InscrFederal", "11.222.333/0001-81");
      set("NumeroAgencia", c.agencia);
      set("DigitoAgencia", "5");
      set("NumeroConta", c.numero);
      set("DigitoConta", "3");
      set("NumeroConvenio", c.convenio ? QVariant(c.convenio) : QVariant());
      set("NumeroConvenioRem", c.convenioRemessa ? QVariant(c.convenioRemessa) : QVariant());
      set("CodigoCedente", c.cedente);
      set("CodigoCaixaConta", c.codigo);
      set("NomeEscrit", QStringLiteral("Escritório Modelo de Contabilidade Ltda"));
      set("NomeBanco", QStringLiteral("BANCO %1").arg(c.banco));
      set("NossoNumero", nosso);
      set("NumeroDctoCR", dcto);
      set("ValorCR", Decimal::fromString(QLatin1String(valor)).toVariant());
      set("DataVctoCR", QDate(2024, 2, 10));
      set("DataEmissaoCR", QDate(2024, 1, 10));
      set("TaxaJuroConta", Decimal::fromString("3").toVariant());
      set("TaxaMultaConta", Decimal::fromString("2").toVariant());
      set("TipoInscrCli", 1);
      set("InscrFederalCli", "123.456.789-09");
      set("RazaoSocialCliente", QString::fromUtf8(pagador));
      set("LogradCliente", "RUA");
      set("EnderecoCliente", QStringLiteral("das Flores "));
      set("NumEnderCliente", numero);
      set("ComplEnderCliente", "SALA 1");
      set("BairroEnderCliente", QStringLiteral("Centro Histórico"));
      set("CEPEnderCliente", "88010-000");
      set("NomeMunic", QStringLiteral("Florianópolis"));
      set("SiglaEstado", "SC");
      set("CodigoEscrit", 1);
      set("LogradEscrit", "AV");
      set("EnderecoEscrit", QStringLiteral("Beira-Mar Norte"));
      set("NumEnderEscrit", 0);
      set("ComplEnderEscrit", "");
      set("CepEnderEscrit", "88015-100");
      set("MunicEscrit", QStringLiteral("Florianópolis"));
      set("SiglaEstadoEscrit", "SC");
      ds.post();
    };
    // nossos holds two numbers for three titles: the first goes to NF-1, the second to NF-3, and
    // NF-2 has a fixed "0". A file that passes over NF-2 totals 300.00 + 100.50 = 400.50, seen as
    // "40050" in its trailer; one that writes the three totals 450.50, seen as "45050". A list
    // that is too short gives an empty number, not a crash.
    titulo("NF-1", nossos.value(0), "José Ação & Filhos", 10, "300.00");
    titulo("NF-2", QStringLiteral("0"), "Sem Nosso Número", 20, "50.00");
    // House number 0 is the case without a number: the address is expected as "RUA DAS FLORES SN
    // SALA 1", where NF-1 has "10" in place of "SN".
    titulo("NF-3", nossos.value(1), "Maria Sem Número", 0, "100.50");
  }

  // Builds the run's choices from defaults that suit most cases, then applies the pairs of
  // `extras` by field name. A later pair with the same name wins.
  static ValoresGravar Valores(const QString& arquivo, const QList<QPair<QString, QString>>& extras = {}) {
    ValoresGravar v;
    // One day before the tests' fixed clock of 16/01/2024, so a record tells which date it took:
    // "1501202416012024" carries this one and then the clock's, "1601202416012024" the clock's
    // twice.
    v._AData = QStringLiteral("15/01/2024");
    // The accents matter: some layouts expect this text as "NAO RECEBER APOS O VENCIMENTO", while
    // the 250-position one keeps the accented letters as single Latin-1 bytes.
    v._AMensagem = QStringLiteral("Não receber após o vencimento");
    v._ACaminhoArquivo = arquivo;
    v._AEmissaoBoleto = QStringLiteral("2");
    v._AJuro = QStringLiteral("1");
    v._AMulta = QStringLiteral("2");
    v._AProtesto = QStringLiteral("3");
    // Left empty by default; the cases that choose protest with "_AProtesto" set the days as well.
    v._AProtestoDias = QString();
    v._ACarteira = QStringLiteral("17");
    v._APostagemTitulo = QStringLiteral("S");
    v._ATipoCobranca = QStringLiteral("1");
    v._AEspecieTitulo = QStringLiteral("2");
    v._ABxaDevolucao = QStringLiteral("2");
    v._ABxaDevolucaoDias = QStringLiteral("30");
    v._AProducaoTeste = QStringLiteral("1");
    // Only the names compared below can be overridden. Any other is reported as a failure, so that
    // a misspelt name does not leave the default in place unnoticed. A case that needs another
    // field must first add its branch here.
    for (const auto& [nome, valor] : extras) {
      if (nome == "_AEmissaoBoleto")
        v._AEmissaoBoleto = valor;
      else if (nome == "_ACarteira")
        v._ACarteira = valor;
      else if (nome == "_AJuro")
        v._AJuro = valor;
      else if (nome == "_AProducaoTeste")
        v._AProducaoTeste = valor;
      else if (nome == "_AProtesto")
        v._AProtesto = valor;
      else if (nome == "_AProtestoDias")
        v._AProtestoDias = valor;
      else if (nome == "_ABxaDevolucao")
        v._ABxaDevolucao = valor;
      else if (nome == "_AMulta")
        v._AMulta = valor;
      else if (nome == "_ABxaDevolucaoDias")
        v._ABxaDevolucaoDias = valor;
      else if (nome == "_ATipoCobranca")
        v._ATipoCobranca = valor;
      else
        ADD_FAILURE() << nome.toStdString();
    }
    // The message has no branch above; the payer-detail test clears it on the returned value.
    return v;
  }

  // A file that cannot be opened reads as empty, so a missing file turns up as a failed comparison
  // and not as an error of its own.
  static QByteArray Ler(const QString& caminho) {
    // Opened without text mode, so the CR LF pairs arrive as written and the line-end checks see
    // the real bytes.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Reads the counter from the database, not from the destination, so it shows what was really
  // stored. A null comes back as -1 and is thus told apart from a stored 0.
  qint64 NumeroArqRem(int conta) {
    const QVariant v = nDMSQLDataSet().PegarValorCampo("CAIXACONTA", "NUMEROARQREM", "CODIGOCAIXACONTA = ?", {conta});
    return v.isNull() ? -1 : v.toLongLong();
  }

  // googletest builds a new fixture object for each test, so each has its own empty folder,
  // deleted along with its files when the object goes.
  QTemporaryDir FPasta;
};

// (record, first position, expected text): the record counted from 0.
struct Posicao {
  // The two count differently: registro is a list index from 0, while inicio is a 1-based position
  // as in a layout table, so one is subtracted before cutting the bytes.
  int registro, inicio;
  // Only as many bytes as the text has are compared, so trailing blanks count only if written.
  // Accented letters are given as Latin-1 escapes; a \x escape swallows every hex digit after it,
  // so a letter a to f right after one needs a new literal.
  const char* texto;
};

// The cases fill this by position, so inserting or moving a member shifts the values of every
// case. Add new members at the end, with a default, as the last ones have.
struct Caso {
  const char* golden;
  const char* classe;
  int conta;
  QStringList nossos;
  // Passed to Valores; the names must be among those it knows.
  QList<QPair<QString, QString>> extras;
  // Every case sends both as the run parameters pCarteira and pVariacao, mostly as 0. The wallet a
  // user types is a different value, "_ACarteira" in extras.
  int carteira, variacao;  // BB
  bool sigcb;
  // Counts headers and trailers too. Two titles of three segments make 2 + 2 * 3 + 2 = 10; without
  // the R segment it is 2 + 2 * 2 + 2 = 8; three titles of four segments give 2 + 3 * 4 + 2 = 16.
  int registros;     // records written
  bool quebraFinal;  // CR LF after the last record
  // Says in readable form what the golden file proves byte by byte; when both fail, these point to
  // the field.
  QList<Posicao> posicoes;
  const char* ocorrencia = "01";  // IdentificacaoOcorrencia
  // layout goes both to the destination and to the run it reads its parameters from; the two
  // negativacao values become pFormaNegativacao and pNegativacaoDias.
  int layout = 0, negativacao = 0, diasNegativacao = 0;
  int tamanho = 240;  // of every record
};
// googletest finds this by argument lookup, so it must stay in the namespace of Caso. A failing
// case is then shown by its golden file's name instead of a dump of its bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.golden; }

// Joins the database fixture with the case parameter; both TEST_P bodies below run once for each
// Caso.
class Leiaute : public Cnab240, public ::testing::WithParamInterface<Caso> {};

// Generates the case's file and checks it in three steps: the whole against the golden file, then
// the number and length of its records, then the positions of the table.
TEST_P(Leiaute, RecordsAsTheGoldenFileAndTheTable) {
  const Caso& c = GetParam();
  // The two taxes add up to 4.50 + 1.95 = 6.45, the amount the 250-position case expects in
  // "IMPOSTOS RETIDOS(-) R$ 6,45".
  Nota(3, "4.50", "1.95");
  // Fixes the generation date and time that the headers carry, e.g. "16012024" followed by
  // "093015". Without it the golden files would match on no other day. The clock is declared
  // before its guard so that it outlives it.
  TestClock relogio(QDateTime(QDate(2024, 1, 16), QTime(9, 30, 15)));
  ClockGuard g(relogio);
  auto d = zuli::remessa::CriarDestino(QString::fromLatin1(c.classe));
  // Stops here if the class name yields no destination; the lines below use the pointer.
  ASSERT_TRUE(d);
  d->Layout = c.layout;
  // These parameters come from the stored run and are given as text, unlike the choices in
  // Valores, which go to Gravar. Both must be in place before Gravar builds the records.
  d->LerCorrida(remessa_teste::CorridaDe(c.layout, {{"pCarteira", QString::number(c.carteira)},
                                                    {"pVariacao", QString::number(c.variacao)},
                                                    {"pDiaCobrancaMulta", "2"},
                                                    {"pIdentificacaoOcorrencia", QString::fromLatin1(c.ocorrencia)},
                                                    {"pFormaNegativacao", QString::number(c.negativacao)},
                                                    {"pNegativacaoDias", QString::number(c.diasNegativacao)}}));
  d->Sigcb = c.sigcb;
  Titulos(*d, c.conta, c.nossos);
  const QString caminho = FPasta.filePath(QStringLiteral("remessa.rem"));
  // Builds the records but leaves the path untouched; ConfirmarArquivo below puts the file there.
  // The check between the two guards that order.
  d->Gravar(Valores(caminho, c.extras));
  ASSERT_FALSE(QFile::exists(caminho)) << "the file reaches its path only as the run commits";
  d->ConfirmarArquivo();
  const QByteArray bytes = Ler(caminho);

  const QString golden = QString::fromLatin1(c.golden);
  // The golden file must carry the same name as the case's first value, inside the test folder.
  QFile esperado(test::PastaGolden() + QLatin1Char('/') + golden);
  ASSERT_TRUE(esperado.open(QIODevice::ReadOnly)) << c.golden;
  // An exact comparison, line ends and blanks included. It does not stop the test, so the checks
  // below can still tell which record or position differs.
  EXPECT_EQ(bytes, esperado.readAll());

  // Every record 240 bytes, CR LF between them and after the last as the bank wants.
  QList<QByteArray> registros = bytes.split('\n');
  // Splitting at LF leaves an empty piece after a final CR LF: "A\r\nB\r\n" gives "A\r", "B\r" and
  // "". That piece is no record and is removed before counting.
  if (c.quebraFinal) {
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    registros.removeLast();
  } else {
    ASSERT_FALSE(bytes.endsWith("\n"));
  }
  // Stops on a wrong count, because the position table would then be read against the wrong
  // records.
  ASSERT_EQ(registros.size(), c.registros);
  for (int i = 0; i < registros.size(); ++i) {
    QByteArray r = registros.at(i);
    // The last record has a CR only when the file ends with a line break: of ten records without
    // one, the first nine must end in CR and the tenth must not be cut.
    if (i + 1 < registros.size() || c.quebraFinal) {
      ASSERT_TRUE(r.endsWith('\r')) << i;
      r.chop(1);
    }
    // Stored back without its CR, so that the length below and the position table see the record
    // alone.
    registros[i] = r;
    EXPECT_EQ(r.size(), c.tamanho) << "record " << i;
  }
  for (const Posicao& p : c.posicoes) {
    const QByteArray esperadoCampo(p.texto);
    // For {2, 9, "00001P 01"} this takes nine bytes from offset 8 of the third record. value()
    // gives an empty record for an index out of range, so a wrong index fails the comparison and
    // does not crash.
    EXPECT_EQ(registros.value(p.registro).mid(p.inicio - 1, esperadoCampo.size()), esperadoCampo)
        << "record " << p.registro << " at " << p.inicio;
  }
  // The title numbered "0" is named and passed over without a gap, where the bank does so.
  if (c.registros == 10 && c.tamanho == 240) {
    // Ten records of 240 mean that two of the three titles were written with three segments. The
    // layouts that write the three have 8 or 16 records, so they are not held to this message. A
    // new case with ten records of 240 will be.
    EXPECT_TRUE(d->GetMensagens().contains(Vdconsts::text("ZuliSGerarRemessaNossoNumero", "NF-2")));
  }
}

// A value one character longer than a field that must hold it whole, in the
// first three records built and the last: the file is refused naming the
// record, the field by its positions and the value;
// nothing is written and the counter stays.
namespace registro = platform::registro;

// Makes a value one character too long for the field, of the type its fit expects. No value means
// the kind of fit is not tested here.
std::optional<registro::Valor> UmAMais(const registro::Campo& c) {
  switch (c.ajuste) {
    case registro::Ajuste::Numero:
    case registro::Ajuste::ZerosEsquerda:
    case registro::Ajuste::BrancosEsquerda:
      // For a width of 5 this is "999999". Nines leave no leading zero that could be dropped to
      // make the number fit.
      return registro::Valor(QString(c.largura + 1, u'9'));
    case registro::Ajuste::TextoInteiro:
    case registro::Ajuste::Exato:
      return registro::Valor(QString(c.largura + 1, u'X'));
    // The amount is written in cents, so two digits come from the decimals. A width of 15 gives a
    // 1 and 13 zeros, 14 digits, which are 16 in cents. Below a width of 2 the number of zeros
    // would be negative, so there is no value.
    case registro::Ajuste::Centavos:  // cents of largura + 1 digits
      return c.largura < 2 ? std::nullopt
                           : std::optional<registro::Valor>(
                                 Decimal::fromString(QStringLiteral("1") + QString(c.largura - 2, u'0')));
    // A new kind of fit ends up here and is skipped until it gets its own case above.
    default:
      return std::nullopt;
  }
}

// Runs the case once as it is to learn the fields of each record, then once more per field with
// only that field's value made too long. Since the inputs and the clock are fixed, record j and
// field k are the same ones in every run.
TEST_P(Leiaute, AFieldOneCharacterTooLongRefusesTheFileByName) {
  const Caso& c = GetParam();
  Nota(3, "4.50", "1.95");
  TestClock relogio(QDateTime(QDate(2024, 1, 16), QTime(9, 30, 15)));
  ClockGuard g(relogio);
  // Builds a fresh destination for each run, set up as in the test above, so that no record,
  // message or held file of one attempt reaches the next.
  const auto destino = [&c] {
    auto d = zuli::remessa::CriarDestino(QString::fromLatin1(c.classe));
    d->Layout = c.layout;
    d->LerCorrida(remessa_teste::CorridaDe(c.layout, {{"pCarteira", QString::number(c.carteira)},
                                                      {"pVariacao", QString::number(c.variacao)},
                                                      {"pDiaCobrancaMulta", "2"},
                                                      {"pIdentificacaoOcorrencia", QString::fromLatin1(c.ocorrencia)},
                                                      {"pFormaNegativacao", QString::number(c.negativacao)},
                                                      {"pNegativacaoDias", QString::number(c.diasNegativacao)}}));
    d->Sigcb = c.sigcb;
    Titulos(*d, c.conta, c.nossos);
    return d;
  };
  QList<QList<registro::Campo>> registros;
  // The observer is handed each record's fields by reference while the file is built. Here it only
  // copies them; further down it changes one.
  registro::ObservarRegistros([&](QList<registro::Campo>& r) { registros << r; });
  {
    auto d = destino();
    // Not confirmed, so certo.rem does not matter; this run is only there to fill `registros`.
    d->Gravar(Valores(FPasta.filePath(QStringLiteral("certo.rem")), c.extras));
  }
  // An empty function removes the observer. This must happen before the loop, or later runs would
  // go on adding to the list being walked.
  registro::ObservarRegistros({});
  // With four or more, the indexes 0, 1, 2 and last exist and are different.
  ASSERT_GE(registros.size(), 4);
  // Read after the good run, so the comparison at the end speaks only of the refused ones.
  const QVariant contador = NumeroArqRem(c.conta);
  const QString caminho = FPasta.filePath(QStringLiteral("longo.rem"));
  const int ultimo = static_cast<int>(registros.size()) - 1;
  int provados = 0;
  // The list is 0-based; the trace message adds one to name the record.
  for (const int j : {0, 1, 2, ultimo}) {
    for (qsizetype k = 0; k < registros.at(j).size(); ++k) {
      const registro::Campo& campo = registros.at(j).at(k);
      const std::optional<registro::Valor> longo = UmAMais(campo);
      // Fields of a kind that UmAMais has no value for are left out and not counted as proved.
      if (!longo) continue;
      SCOPED_TRACE(QStringLiteral("registro %1, posição %2").arg(j + 1).arg(campo.inicio).toStdString());
      ++provados;
      // Starts again at zero for each field, because every attempt builds the file from its first
      // record.
      int visto = 0;
      registro::ObservarRegistros([&](QList<registro::Campo>& r) {
        // visto counts the records built so far in this run. With j = 2 the first two pass
        // unchanged and the third gets the long value in field k; later ones are left alone.
        if (visto++ == j) r[k].valor = *longo;
      });
      auto d = destino();
      // Gravar must raise; coming back normally is the failure.
      try {
        d->Gravar(Valores(caminho, c.extras));
        ADD_FAILURE() << "written";
      } catch (const Error& e) {
        const QString m = e.mensagem();
        // An amount is held as a decimal and not as text, so the value to look for in the message
        // is taken from Quantia.
        const QString valor = campo.ajuste == registro::Ajuste::Centavos ? longo->Quantia().toString() : longo->Texto();
        // The last position is inclusive: a field at 9 with width 5 is named "posições 9 a 13".
        EXPECT_TRUE(
            m.contains(QStringLiteral("posições %1 a %2").arg(campo.inicio).arg(campo.inicio + campo.largura - 1)))
            << m.toStdString();
        EXPECT_TRUE(m.contains(valor)) << m.toStdString();
      }
      // Removed after the catch, so that it happens whether or not Gravar raised. The observer
      // refers to variables of this round of the loop and must not outlive it.
      registro::ObservarRegistros({});
      // Neither a held file nor one on disk may remain, so a later confirmation has nothing to put
      // at the path.
      EXPECT_FALSE(d->TemArquivo());
      EXPECT_FALSE(QFile::exists(caminho));
    }
  }
  // Keeps the test from passing with nothing tested, as it would if no field gave a long value.
  EXPECT_GT(provados, 5);
  // Checked once after the whole loop: none of the refused runs may have advanced the number.
  EXPECT_EQ(NumeroArqRem(c.conta), contador);
}

// Both are the full 17 digits and begin with the agreement 1234567 of account 1; the record
// carries them unchanged, followed by blanks.
const QStringList NossosBB{"12345670000000011", "12345670000000029"};
// The second in the whole form the title numbering gives.
const QStringList NossosCEF{"000000000000017", "140000000000000254"};
// The hyphen and the digit after it do not reach the record: "82000000011-4" is expected as
// "82000000011" at 47, with the next field starting at 58.
const QStringList NossosSICOB{"82000000011-4", "82000000029-9"};
// Thirteen digits without a check digit, which the layout adds: "0000000000012" is expected as
// "00000000000125".
const QStringList NossosSantander{"0000000000012", "0000000000029"};
// Different lengths end up as seven digits after the ten of the agreement: "000000011" is expected
// as "0000011" followed by a check digit 9, and "12345" as "0012345".
const QStringList NossosSICOOB{"000000011", "12345"};
// For the unregistered case, where the number is copied as text and padded with blanks on the
// right: "12345678" fills its eleven positions with three blanks.
const QStringList NossosHSBC{"12345678", "2345"};
// As the title numbering leaves them: 12345 and 2345, each with its check digit.
const QStringList NossosHSBCRegistrada{"123455", "23450"};
// Here the check digit stays and only the hyphen goes: "0000000011-3" becomes "00000000113". "29"
// is filled with zeros to the same eleven digits.
const QStringList NossosUnicred{"0000000011-3", "29"};
// The hyphen goes and zeros fill ten digits, so "1234-5" is expected as "0000012345"; the "0" of
// NF-2 gives ten zeros.
const QStringList NossosBANCOOB{"1234-5", "77"};
const QStringList NossosReal{"11", "29"};
// Both begin with the account, 0000000222. The second has a hyphen and one digit less: without the
// hyphen it is 19 digits, followed by a blank and not led by a zero.
const QStringList NossosAILOS{"00000002220000000011", "0000000222-000000029"};

// A new case needs its golden file and the right record count. The amounts can be checked by hand:
// interest of 3 percent a month on 300.00 is 9.00, a thirtieth of it is 0.30 a day, and
// "000000000000030" is that in cents. The fine of 2 percent appears as "000000000000200", the rate
// with two decimals.
INSTANTIATE_TEST_SUITE_P(
    Bancos, Leiaute,
    ::testing::Values(
        // Banco do Brasil: portfolio 17 variation 19, the bank emits on wallet 18.
        Caso{"cnab240/bb_17_19_emissao1.rem",
             "TZuliRemDestBB240",
             1,
             NossosBB,
             {{"_AEmissaoBoleto", "1"}, {"_ACarteira", "18"}},
             17,
             19,
             false,
             10,
             true,
             {{0, 1, "00100000"},
              {0, 33, "001234567001417019"},
              {0, 158, "000041"},
              {1, 34, "001234567001417019"},
              {1, 184, "00000041"},
              {1, 192, "1601202416012024"},
              {2, 9, "00001P 01"},
              {2, 38, "12345670000000011   "},
              {2, 58, "11111"},
              {2, 86, "000000000030000"},
              {2, 118, "100000000000000000000030"},
              {3, 9, "00002Q 01"},
              {3, 34, "JOSE ACAO & FILHOS"},
              {3, 74, "RUA DAS FLORES 10 SALA 1"},
              {4, 66, "210022024000000000000200"},
              {5, 9, "00004P"},
              {6, 74, "RUA DAS FLORES SN SALA 1"},
              {8, 18, "000008000000000000040050"},
              {9, 18, "000001000010000000"}}},
        // Banco do Brasil, the bank numbers the titles: 17 zeros, and "2" at 60 whatever the wallet.
        Caso{"cnab240/bb_emissao3.rem",
             "TZuliRemDestBB240",
             1,
             NossosBB,
             {{"_AEmissaoBoleto", "3"}, {"_ACarteira", "18"}, {"_AJuro", "3"}},
             123,
             5,
             false,
             10,
             true,
             {{0, 46, "12005"},
              {1, 200, "00000000"},
              {2, 38, "00000000000000000   1123"},
              {2, 118, "300000000000000000000000"}}},
        // Caixa SIGCB with a six-digit beneficiary code.
        Caso{"cnab240/cef_sigcb_6.rem",
             "TZuliRemDestCEF240",
             2,
             NossosCEF,
             {{"_ACarteira", "14"}},
             0,
             0,
             true,
             10,
             false,
             {{0, 33,
               "00000000000000000000"
               "01234"
               "5"
               "12345600000000"},
              {0, 164, "101"},
              {0, 192, "REMESSA-PRODUCAO    "},
              {1, 14, "060"},
              {1, 34, "12345600000000000000"},
              {1, 60, "12345600000000"},
              {1, 104, "NAO RECEBER APOS O VENCIMENTO"},
              {2, 24,
               "1234560000000000"
               "0"
               "14"
               "000000000000017"
               "1"
               "1"},
              {2, 119, "11022024000000000000300"},
              {5, 41, "14000000000000025"},
              {4, 18,
               "000000000000000000000000000000000000000000000000"
               "2"
               "10022024"
               "000000000000200"},
              {8, 18, "000008000000000000000000000000"},
              {9, 18, "000001000010"}}},
        // Caixa SIGCB with seven digits, a test file.
        Caso{"cnab240/cef_sigcb_7_teste.rem",
             "TZuliRemDestCEF240",
             3,
             NossosCEF,
             {{"_ACarteira", "14"}, {"_AProducaoTeste", "2"}},
             0,
             0,
             true,
             10,
             false,
             {{0, 164, "107"}, {0, 192, "REMESSA-TESTE       "}, {1, 14, "067"}, {1, 60, "00000000000000"}}},
        // Caixa SICOB: the cedent code's account and its check digits.
        Caso{"cnab240/cef_sicob.rem",
             "TZuliRemDestCEF240",
             4,
             NossosSICOB,
             {{"_ACarteira", "11"}},
             0,
             0,
             false,
             10,
             false,
             {{0, 33, "1234870000004486    "},
              {0, 164, "030"},
              {0, 192, "                    "},
              {1, 14, "020"},
              {2, 47, "82000000011"},
              {2, 58, "1"},
              {4, 18, "                                                "}}},
        // Santander: the transmission code from agency and account; interest per day.
        Caso{"cnab240/santander_conta.rem",
             "TZuliRemDestSANTANDER240",
             5,
             NossosSantander,
             {},
             0,
             0,
             false,
             10,
             false,
             {{0, 33, "432150000130003"},
              {0, 158, "000041"},
              {1, 54, "432150000130003"},
              {1, 184, "0000004216012024"},
              {2, 45, "00000000000125"},
              {2, 127, "000000000000030"},
              {2, 221, "000200"},
              {3, 34, "Jos\xe9 A\xe7\xe3o & Filhos"},
              {4, 66, "212022024000000000000200"},
              {8, 18, "000008"},
              {9, 18, "000001000010"}}},
        // Santander with a transmission code, the monthly rate and protest.
        Caso{"cnab240/santander_cedente.rem",
             "TZuliRemDestSANTANDER240",
             6,
             NossosSantander,
             {{"_AJuro", "2"}, {"_AProtesto", "1"}, {"_AProtestoDias", "5"}, {"_ABxaDevolucao", "1"}},
             0,
             0,
             false,
             10,
             false,
             {{0, 33, "432104567890123"}, {2, 127, "000000000300000"}, {2, 221, "105103000"}}},
        // SICOOB: header, P and Q for every title, the "0" included.
        Caso{"cnab240/sicoob_28.rem",
             "TZuliRemDestSICOOB240",
             7,
             NossosSICOOB,
             {},
             0,
             0,
             false,
             8,
             true,
             {{0, 1, "75600001R0000000"},
              {0, 19, "409200000010000001111"},
              {0, 181, "0000004116012024"},
              {1, 1, "0000000300001P 01"},
              {1, 41, "000016573500000119"},
              {1, 118, "2000000000000030"},
              {2, 18, "0100012345678909JOSE ACAO  FILHOS"},
              {2, 129, "88010000"},
              {5, 41, "00001657350012345"},
              {7, 18,
               "000008"
               "00000000000045050"
               "000000"}}},
        // HSBC, registered: the bank's number as the boleto prints it, the agreement 55555, the title's
        // five digits without their check digit, and the digit of the ten (modulo 11, weights 2 to 7).
        Caso{"cnab240/hsbc_registrada.rem",
             "TZuliRemDestHSBC240",
             10,
             NossosHSBCRegistrada,
             {},
             0,
             0,
             false,
             10,
             false,
             {{0, 1, "39900000"},
              {0, 33, "COBCNAB00000076543210123400000000555550"},
              {0, 158, "000041010"},
              {1, 1, "39900011R0100010 2"},
              {1, 41, "0000007654321012345000000055555"},
              {1, 74, "ESCRITORIO MODELO DE CONTABILI           NAO RECEBER APOS O VENCIMENTO"},
              {1, 192, "1501202416012024"},
              {2, 1, "39900013"},
              {2, 38, "55555123450         "},
              {2, 118, "100000000000000000000030010022024"},
              {2, 221, "300200009"},
              {3, 74, "RUA DAS FLORES 10 SALA 1"},
              {3, 129, "88010000FLORIANOPOLIS"},
              {4, 66, "211022024000000000000200"},
              {5, 38, "55555023455"},
              {6, 74, "RUA DAS FLORES SN SALA 1"},
              {8, 18, "000008"},
              {9, 18, "000001000010"}}},
        // HSBC, unregistered: the first eleven characters; the fine as a rate, no interest, protest days.
        Caso{"cnab240/hsbc_sem_registro.rem",
             "TZuliRemDestHSBC240",
             10,
             NossosHSBC,
             {{"_ATipoCobranca", "2"}, {"_AMulta", "1"}, {"_AJuro", "3"}, {"_AProtesto", "1"}, {"_AProtestoDias", "5"}},
             0,
             0,
             false,
             10,
             false,
             {{2, 38, "12345678   "},
              {2, 118, "3000000000000000000000000"},
              {2, 221, "105"},
              {4, 66, "111022024000000000000002"},
              {5, 38, "2345       "}}},
        // AILOS with a fine: P, Q and R; the monthly rate as it stands, due + 1.
        Caso{"cnab240/ailos_multa.rem",
             "TZuliRemDestCECRED240",
             12,
             NossosAILOS,
             {{"_ACarteira", "1"}, {"_AJuro", "2"}},
             0,
             0,
             false,
             10,
             true,
             {{0, 1, "08500000"},
              {0, 33, "12345678            001015000000000222"},
              {0, 158, "00004108700000"},
              {1, 1, "08500011R01  045 2"},
              {1, 34, "12345678            001015000000000222"},
              {1, 184, "000000411601202400000000"},
              {2, 38, "0000000222000000001111122"},
              {2, 118, "211022024000000000000300"},
              {2, 221, "3002   09"},
              {4, 66, "211022024000000000000200"},
              {4, 231, "2"},
              {5, 38, "0000000222000000029 "},
              {8, 18, "000008"},
              {9, 18, "000001000010000000"}}},
        // AILOS without a fine: no R; the bank numbers the titles; exempt interest writes zeros.
        Caso{"cnab240/ailos_sem_multa.rem",
             "TZuliRemDestCECRED240",
             12,
             NossosAILOS,
             {{"_ACarteira", "1"},
              {"_AMulta", "0"},
              {"_AEmissaoBoleto", "3"},
              {"_AJuro", "3"},
              {"_ABxaDevolucao", "1"},
              {"_ABxaDevolucaoDias", "30"}},
             0,
             0,
             false,
             8,
             true,
             {{2, 38, "00000000000000000   1113"},
              {2, 118, "311022024000000000000000"},
              {2, 224, "103009"},
              {3, 14, "Q"},
              {4, 14, "P"},
              {6, 18, "000006"},
              {7, 18, "000001000008"}}},
        // Unicred: bank 136, the occurrence at 16-17 of every segment, the CPF form, the next number in the batch.
        Caso{"cnab240/unicred_06.rem",
             "TZuliRemDestUnicred240",
             14,
             NossosUnicred,
             {{"_AProtesto", "2"}, {"_AProtestoDias", "7"}},
             0,
             0,
             false,
             10,
             true,
             {{0, 1, "13600000         211222333000181"},
              {0, 53, "00077500000000123456ESCRITORIO MODELO DE CONTABILIUNICRED DO BRASIL"},
              {0, 158, "000041085     000"},
              {1, 1, "13600011R01  044 2011222333000181"},
              {1, 54, "00077500000000123456"},
              {1, 184, "0000004215012024        00"},
              {2, 1, "1360001300001P 060007750000000099883000000000113        21    NF-1"},
              {2, 118, "1        000000000000030"},
              {2, 221, "207    09"},
              {3, 14, "Q 061123456789000009JOSE ACAO & FILHOS"},
              {3, 129, "88010000  FLORIANOPOLISSC"},
              {4, 14, "R 06"},
              {4, 66, "2        000000000000200"},
              {5, 38, "00000000029"},
              {8, 1,
               "13600015         000008000002"
               "00000000000040050"},
              {9, 18, "000001000010000001"}},
             "06"},
        // BANCOOB 26: P, Q, R and S for every title, the "0" included; protest "1" whatever was chosen.
        Caso{"cnab240/bancoob_26.rem",
             "TZuliRemDestBANCOOB240",
             15,
             NossosBANCOOB,
             {{"_ACarteira", "1"}},
             0,
             0,
             false,
             16,
             true,
             {{0, 1, "75600000         211222333000181"},
              {0, 53, "04092500000000111130ESCRITORIO"},
              {0, 103, "SICOOB                        "},
              {0, 144, "1601202409301500000108100000"},
              {1, 1, "75600011R01  040 2011222333000181"},
              {1, 184, "0000004116012024"},
              {2, 38, "000001234501014     10 22NF-1"},
              {2, 118, "112022024000000000000030"},
              {2, 221, "1000   09"},
              {3, 34, "JOSE ACAO  FILHOS"},
              {3, 129, "88010000FLORIANOPOLIS"},
              {4, 66, "212022024000000000000200"},
              {5, 14, "S 013"},
              {6, 38, "000000000001014"},
              {14, 18,
               "000014000003"
               "00000000000045050"},
              {15, 18, "000001000016000000"}},
             "01",
             26},
        // BANCOOB 29 with automatic listing after 30 days; the bank numbers the titles; exempt interest.
        Caso{"cnab240/bancoob_29_negativacao.rem",
             "TZuliRemDestBANCOOB240",
             15,
             NossosBANCOOB,
             {{"_ACarteira", "1"}, {"_AEmissaoBoleto", "3"}, {"_AJuro", "3"}, {"_AMulta", "0"}},
             0,
             0,
             false,
             16,
             true,
             {{2, 38, "                    10 11"},
              {2, 118, "000000000000000000000000"},
              {2, 221, "830"},
              {4, 66, "000000000000000000000000 "}},
             "01",
             29,
             2,
             30},
        // Real through bank 275: "356" in every record, the names right-aligned, the CPF's long form,
        // the agreement padded to its width.
        Caso{"cnab240/real_275.rem",
             "TZuliRemDestREAL240",
             17,
             NossosReal,
             {},
             0,
             0,
             false,
             10,
             false,
             {{0, 1, "35600000         211222333000181"},
              {0, 33, "01234000000005555   012345000000005555"},
              {0, 73, "ESCRITORIO MODELO DE CONTABILI                     BANCO 275"},
              {0, 158, "00004104000000"},
              {1, 1, "35600011R01  040 2011222333000181"},
              {1, 74, "ESCRITORIO MODELO DE CONTABILI           NAO RECEBER APOS O VENCIMENTO"},
              {2, 1, "3560001300001P 0101234 00000000555500"},
              {2, 51, "0000011000"},
              {2, 118, "110022024000000000000030"},
              {2, 196, "                     NF-13000   09ABC123     "},
              {3, 18, "1123456789000009"},
              {3, 129, "88010000  FLORIANOPOLISSC"},
              {4, 66, "200000000000000000000200"},
              {5, 1, "356"},
              {8, 1, "35600015         000008"},
              {9, 1, "35699999         000001000010"}}},
        // Banco do Brasil 250 with a seven-digit agreement and wallet 17: type "11", "CBR641", the protest
        // code; the invoice's three services, the message and the withheld taxes before the first title.
        Caso{"cnab240/bb250_convenio7_carteira17.rem",
             "TZuliRemDestBB250",
             18,
             {"12345670000000011", "12345670000000029"},
             {{"_ACarteira", "17019"}},
             0,
             0,
             false,
             9,
             false,
             {{0, 1,
               "0135825000012345601701900000"
               "0ESCRITORIO MODELO DE CONTABILIDADE LTDA"},
              {0, 75, "MODELO CON0SAV BEIRA-MAR NORTE SN "},
              {0, 147, "88015100FLORIANOPOLIS SC    0000041N    CBR641  "},
              {0, 195, "                                              1234567   "},
              {1, 1, "051111SERVICO 1 R$ 10,00"},
              {1, 67, "SERVICO 2 R$ 20,00"},
              {1, 127, "SERVICO 3 R$ 30,00"},
              {1, 187, "N\xe3O RECEBER AP\xf3S O VENCIMENTO"},
              {2, 1, "051111IMPOSTOS RETIDOS(-) R$ 6,45"},
              {2, 67, "                                                            "},
              {3, 1, "111000012345678909JOSE ACAO & FILHOS"},
              {3, 79, "RUA DAS FLORES 10 SALA 1"},
              {3, 139, "88010000FLORIANOPOLIS     SC100124100224N2 "},
              {3, 182,
               "12345670000000011NF-1      09000000000000000000000000030000"
               "03      00"},
              {4, 1, "051111N\xe3O RECEBER"},
              {5, 182, "00000000000000000NF-2"},
              {7, 79, "RUA DAS FLORES SN SALA 1"},
              {8, 1, "99000000000000008  "}},
             "01",
             0,
             0,
             0,
             250},
        // Six digits and wallet 18 alone: type "10" with the number and its check digit, "CBR454", no protest.
        Caso{"cnab240/bb250_convenio6.rem",
             "TZuliRemDestBB250",
             19,
             {"12345678901-2", "23456789012-3"},
             {{"_ACarteira", "18"}},
             0,
             0,
             false,
             9,
             false,
             {{0, 8, "0000987654018000123456"},
              {0, 175, "0000041N    CBR454  "},
              {0, 195, "                                                        "},
              {3, 1, "101"},
              {3, 182, "123456789012NF-1           09"},
              {3, 241, "00      00"},
              {7, 182, "234567890123NF-3"}},
             "01",
             0,
             0,
             0,
             250}));

// Banco do Brasil 250's payer detail of the first title: services, then the
// message, then the withheld taxes, four cells a record and two records at
// most; every cell left out is said for its title.
TEST_F(Cnab240, Bb250PayerDetailPacksItsCellsAndSaysWhatItLeavesOut) {
  // The message as typed, only its letters a to z upper-cased.
  const QString msg = QString::fromUtf8("NãO RECEBER APóS O VENCIMENTO");
  // Nota leaves the second tax at zero here, so the total is the first tax alone.
  const QString tax = QStringLiteral("IMPOSTOS RETIDOS(-) R$ 2,50");
  // The text of one item made by Nota: service 2 at 10 * 2 gives "SERVICO 2 R$ 20,00", upper-cased
  // and without the cedilla.
  const auto servico = [](int i) { return QStringLiteral("SERVICO %1 R$ %2,00").arg(i).arg(10 * i); };
  // Both ends are included, so servicos(1, 4) fills the four cells of one record.
  const auto servicos = [&](int de, int ate) {
    QStringList l;
    for (int i = de; i <= ate; ++i) l << servico(i);
    return l;
  };
  // Two records of four cells give room for eight. Seven services and the message fill them, so
  // the taxes are left out and reported; with eight services the message is left out too; a ninth
  // service is itself left out. Four services and taxes take a second record for the taxes alone.
  struct {
    const char* caso;
    int servicos;
    const char* imposto;
    bool mensagem;
    const char* documento;
    QList<QStringList> registros;  // cells, blank ones left out
    QStringList avisos;            // message ids, in order
  } casos[] = {
      {"three services, message and taxes", 3, "2.50", true, "NF-1", {servicos(1, 3) << msg, {tax}}, {}},
      {"eight services: no room for the message nor the taxes",
       8,
       "2.50",
       true,
       "NF-1",
       {servicos(1, 4), servicos(5, 8)},
       {"ZuliSBB250SemEspacoMensagem", "ZuliSBB250ImpostosNaoEnviados"}},
      {"nine services: the ninth said",
       9,
       "0",
       false,
       "NF-1",
       {servicos(1, 4), servicos(5, 8)},
       {"ZuliSBB250ServicoNaoEnviado"}},
      {"four services and taxes, no message", 4, "2.50", false, "NF-1", {servicos(1, 4), {tax}}, {}},
      {"seven services, message and taxes",
       7,
       "2.50",
       true,
       "NF-1",
       {servicos(1, 4), servicos(5, 7) << msg},
       {"ZuliSBB250ImpostosNaoEnviados"}},
      {"nothing to say", 0, "0", false, "NF-1", {}, {}},
      {"a document of digits only", 3, "2.50", true, "123", {}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The invoice is rewritten before Gravar, which reads the items and taxes from these tables.
    Nota(c.servicos, c.imposto);
    auto d = zuli::remessa::CriarDestino(QStringLiteral("TZuliRemDestBB250"));
    Titulos(*d, 19, {"12345678901-2", "23456789012-3"});
    Dataset& ds = d->Dados().nClientDataSet;
    // Titulos leaves the dataset at the last title, so it goes back to NF-1 before the document
    // number is changed. "NF-1" matches the series and number of the invoice made by Nota; "123"
    // names no series, and no payer detail is expected for it.
    ds.first();
    ds.edit();
    ds.field(QStringLiteral("NumeroDctoCR")).setValue(QLatin1String(c.documento));
    ds.post();
    ValoresGravar v = Valores(FPasta.filePath(QStringLiteral("bb250.rem")), {{"_ACarteira", "18"}});
    // The message is the only choice that varies here without a name in Valores, so it is cleared
    // directly.
    if (!c.mensagem) v._AMensagem.clear();
    d->Gravar(v);
    // The records are read from memory, so the file need not be confirmed. The cast is not checked
    // at run time: it holds as long as the class created above derives from TnDestinoRegistros.
    // The reference is valid only while d lives.
    const QStringList& r = static_cast<zuli::cnab240::TnDestinoRegistros&>(*d).Registros();
    QList<QStringList> detalhe;
    // Starts after the header and stops at the first record of another type, so only the first
    // title's detail is collected and the message records of the later titles are not.
    for (int i = 1; i < r.size() && r.at(i).startsWith(QLatin1String("051111")); ++i) {
      ASSERT_EQ(r.at(i).size(), 250);
      QStringList celulas;
      // The cells start at offsets 6, 66, 126 and 186, which are the positions 7, 67, 127 and 187
      // of the layout. Blank cells are dropped, so the expected lists hold only filled ones.
      for (int k = 0; k < 4; ++k)
        if (const QString cel = r.at(i).mid(6 + 60 * k, 60).trimmed(); !cel.isEmpty()) celulas << cel;
      detalhe << celulas;
    }
    EXPECT_EQ(detalhe, c.registros);
    // With no detail the title must be record 1, right after the header. Its type is "10" because
    // this account's agreement has six digits.
    EXPECT_TRUE(r.value(1 + detalhe.size()).startsWith(QLatin1String("10"))) << "the title record follows";
    // Turns the messages back into their identifiers, in the order given. A message is matched on
    // its catalogue text, with the document number filled in, up to the first quotation mark, so
    // what is quoted after it does not matter. Other messages, such as the one for NF-2, are
    // ignored.
    QStringList avisos;
    for (const QString& m : d->GetMensagens())
      for (const char* id :
           {"ZuliSBB250SemEspacoMensagem", "ZuliSBB250ImpostosNaoEnviados", "ZuliSBB250ServicoNaoEnviado"})
        if (m.startsWith(Vdconsts::text(id, c.documento, "").section(u'"', 0, 0))) avisos << QLatin1String(id);
    EXPECT_EQ(avisos, c.avisos);
    // The trailer counts the header, the payer-detail records and the three title records.
    EXPECT_EQ(r.last().mid(2, 15), QString::number(r.size() - 1).rightJustified(15, u'0'));
  }
}

// The file x.ret is never created, so the expected message also shows that the refusal is not an
// error of opening it.
TEST_F(Cnab240, Bb250IsReadByThe240Layout) {
  auto d = zuli::remessa::CriarDestino(QStringLiteral("TZuliRemDestBB250"));
  try {
    d->Ler(QStringLiteral("1"), FPasta.filePath(QStringLiteral("x.ret")), QStringLiteral("1"), QDate());
    ADD_FAILURE() << "read";
  } catch (const Error& e) {
    // Compared whole, including the two spaces after "mesmo"; a change to the catalogue text must
    // be made here too.
    EXPECT_EQ(e.mensagem(),
              QStringLiteral("O arquivo de 250 posições não possui o método ler pois este é o mesmo  do arquivo de "
                             "240 posições, utilize o 240 para leitura do retorno."));
  }
}

TEST_F(Cnab240, CounterReadAndAdvancedOncePerFileByTheCashAccount) {
  TestClock relogio;
  ClockGuard g(relogio);
  // A null counter: Caixa's headers carry zeros and 1 is stored; SICOOB's counts it as 1.
  FConexao->ExecuteDirect("update CAIXACONTA set NUMEROARQREM = null");
  // texto is the number expected in the file, at the 0-based record and 1-based position before
  // it; guardado is what the account must hold afterwards. From a null counter the first
  // destination writes 0 and stores 1, the second writes 1 and stores 2.
  struct {
    const char* classe;
    int conta;
    bool sigcb;
    int registro, inicio;
    const char* texto;
    qint64 guardado;
  } casos[] = {{"TZuliRemDestCEF240", 2, true, 0, 158, "000000", 1},
               {"TZuliRemDestSICOOB240", 7, false, 0, 181, "00000001", 2}};
  for (const auto& c : casos) {
    auto d = zuli::remessa::CriarDestino(QLatin1String(c.classe));
    d->Sigcb = c.sigcb;
    // The same title numbers serve both destinations, since only the counter is looked at here.
    Titulos(*d, c.conta, NossosCEF);
    const QString caminho = FPasta.filePath(QLatin1String(c.classe));
    d->Gravar(Valores(caminho, {{"_ACarteira", "14"}}));
    d->ConfirmarArquivo();
    // Both numbers are in the first record, so splitting at LF also works for the file that has no
    // line break at its end.
    EXPECT_EQ(Ler(caminho).split('\n').value(c.registro).mid(c.inicio - 1, qstrlen(c.texto)), c.texto) << c.classe;
    EXPECT_EQ(NumeroArqRem(c.conta), c.guardado) << c.classe;
  }
  // Two files in a row carry consecutive numbers.
  for (int esperado : {41, 42}) {
    // The condition "? = 41" makes the update work in the first round only, replacing the null set
    // above by 41. In the second round it changes nothing, so the 42 expected there must come from
    // the first file.
    FConexao->ExecuteDirect("update CAIXACONTA set NUMEROARQREM = 41 where CODIGOCAIXACONTA = 1 and ? = 41",
                            {esperado});
    auto d = zuli::remessa::CriarDestino(QStringLiteral("TZuliRemDestBB240"));
    Titulos(*d, 1, NossosBB);
    const QString caminho = FPasta.filePath(QStringLiteral("bb%1").arg(esperado));
    d->Gravar(Valores(caminho));
    d->ConfirmarArquivo();
    // Offset 157 is position 158; the number fills six digits, "000041" and then "000042".
    EXPECT_EQ(Ler(caminho).mid(157, 6), QByteArray::number(esperado).rightJustified(6, '0'));
    // The stored value is the number for the next file, one above the one just written.
    EXPECT_EQ(NumeroArqRem(1), esperado + 1);
  }
}

// Each row spoils one input and expects Gravar to raise. The text is looked for inside the
// message, so a row may give only the field's name.
TEST_F(Cnab240, BadParametersAndValuesStopBeforeAnyFileAndNumber) {
  struct {
    const char* caso;
    const char* classe;
    int conta;
    QList<QPair<QString, QString>> extras;
    // Empty means the usual number is used. The sixteen digits in the table are one more than the
    // fifteen of the first usual number.
    QString nossoLongo;  // a title number too long for its field
    QString mensagem;
  } casos[] = {
      {"wallet not a number", "TZuliRemDestCEF240", 2, {{"_ACarteira", "1A"}}, {}, "Carteira"},
      {"interest not a number", "TZuliRemDestSICOOB240", 7, {{"_AJuro", "x"}}, {}, "Juro"},
      {"no agreement", "TZuliRemDestBB240", 8, {}, {}, Vdconsts::text("ZuliSRemessaConvenio")},
      {"no remittance agreement", "TZuliRemDestSICOOB240", 9, {}, {}, Vdconsts::text("ZuliSRemessaConvenioRemessa")},
      {"BB 250 without remittance agreement",
       "TZuliRemDestBB250",
       9,
       {},
       {},
       Vdconsts::text("ZuliSRemessaConvenioRemessa")},
      {"HSBC without agreement", "TZuliRemDestHSBC240", 11, {}, {}, Vdconsts::text("ZuliSRemessaConvenio")},
      {"AILOS without agreement",
       "TZuliRemDestCECRED240",
       13,
       {{"_ACarteira", "1"}},
       {},
       Vdconsts::text("ZuliSRemessaConvenio")},
      {"AILOS wallet too long", "TZuliRemDestCECRED240", 12, {{"_ACarteira", "17"}}, {}, "Carteira"},
      {"BANCOOB without agreement",
       "TZuliRemDestBANCOOB240",
       16,
       {{"_ACarteira", "1"}},
       {},
       Vdconsts::text("ZuliSRemessaConvenio")},
      {"Unicred without occurrence", "TZuliRemDestUnicred240", 14, {}, {}, "Identificação da Ocorrência"},
      {"number too long",
       "TZuliRemDestCEF240",
       2,
       {{"_ACarteira", "14"}},
       "1234567890123456",
       "Título NF-3: o valor \"1234567890123456\" não cabe no campo \"Nosso Número\""},
      {"SICOB number too short",
       "TZuliRemDestCEF240",
       4,
       {{"_ACarteira", "11"}},
       "123",
       "Título NF-3: o campo Nosso Número"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    auto d = zuli::remessa::CriarDestino(QLatin1String(c.classe));
    // Accounts 2 and 4 share a class, and this flag tells their two forms apart; only account 2
    // uses the one the flag turns on.
    d->Sigcb = c.conta == 2;
    // The bad number takes the second place in the list, which Titulos gives to the third title.
    // That is why the expected messages name NF-3.
    Titulos(*d, c.conta, {NossosCEF.value(0), c.nossoLongo.isEmpty() ? NossosCEF.value(1) : c.nossoLongo});
    const QString caminho = FPasta.filePath(QStringLiteral("recusado.rem"));
    try {
      d->Gravar(Valores(caminho, c.extras));
      ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
      EXPECT_TRUE(e.mensagem().contains(c.mensagem)) << e.mensagem().toStdString();
    }
    // The refusal must leave no trace: no held file, nothing at the path, and the counter still at
    // the 41 that SetUp stored.
    EXPECT_FALSE(d->TemArquivo());
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_EQ(NumeroArqRem(c.conta), 41);
  }
}

// A layout's row that does not meet the standard's rows at both ends is the
// table's fault: it raises, naming the record, before anything is written.
TEST(RegistroCnab240, TrocaForaDosCamposDoPadraoRecusa) {
  using namespace zuli::cnab240;
  // The three rows cover the record without gaps: 1-3, 4-7 and 8-240, as 8 + 233 - 1 = 240.
  Registro r(QStringLiteral("Header do lote"), {{1, 3, X, "001"}, {4, 4, A, "0001"}, {8, 233, A, ""}});
  // The new rows 4-6 and 7 together cover exactly the old 4-7, so they are accepted: "001", "000",
  // "9" and the first blank of the last field. The change is made on a copy, so r still has its
  // first rows for the loop below.
  EXPECT_EQ(Registro(r).Trocar({{4, 3, A, "000"}, {7, 1, A, "9"}}).Texto().left(8), "0010009 ");
  // The first starts inside the field 4-7; the second covers 4-8 and so ends inside the field
  // 8-240; the third would end at 241, past the record.
  for (const Campos& errada : {Campos{{5, 3, A, "x"}}, Campos{{4, 5, A, "x"}}, Campos{{8, 234, A, ""}}}) {
    try {
      Registro(r).Trocar(errada);
      ADD_FAILURE() << "accepted at " << errada.first().inicio;
    } catch (const Error& e) {
      // The message must begin with the name given to the record, which tells which layout table
      // is wrong.
      EXPECT_TRUE(e.mensagem().startsWith("Header do lote")) << e.mensagem().toStdString();
    }
  }
}

// The texts the layouts raise join the catalogue with their library.
TEST(MensagensCnab240, IdentifiersHaveTexts) {
  // Identifiers are plain strings, so the compiler does not notice a misspelt or missing one. Add
  // a new identifier here together with the code that raises it.
  for (const char* id :
       {"ZuliSCnab240NaoCabe", "ZuliSCnab240Tamanho", "ZuliSCnab240ParametroInteiro", "ZuliSCnab240Data",
        "ZuliSCnab240ContaCaixa", "ZuliSCnab240Gravar", "ZuliSCnab240SemRegistros", "ZuliSCnab240USemT",
        "ZuliSCnab240ContaNaoConfigurada", "ZuliSCnab240ContaSemCaixa", "ZuliSBB250Ler", "ZuliSBB250SemEspacoMensagem",
        "ZuliSBB250ServicoNaoEnviado", "ZuliSBB250ImpostosNaoEnviados"})
    EXPECT_TRUE(Vdconsts::existe(id)) << id;
}

}  // namespace
