// The invoices written into the fiscal books on Firebird: the office's
// outbound entries with their ISS fields, nature line, withheld taxes, items
// and products, and the inbound entries of its client companies.
#include <platform/dialogs.h>
#include <platform/messages.h>
#include <platform/ui_service.h>

#include "ZuliLancamentosFiscais.h"
#include "fixture_fiscal.h"
#include <QSqlField>
#include <QSqlRecord>

// Readable failures: a value prints as its text.
inline void PrintTo(const QVariant& v, std::ostream* os) {
  *os << (v.isNull() ? std::string("null") : '"' + v.toString().toStdString() + '"');
}

using namespace fiscal_teste;

namespace {

// A screen: the fiscal module's questions reach the scripted dialogs.
class TelaFiscal : public UiService {
 public:
  using UiService::ShowFormModal;
  // No form opens in these tests: a modal form answers false at once, and the detail module and
  // class hooks below do nothing. The questions of the run go through the installed Dialogs
  // instead.
  bool ShowFormModal(QObject*, const QString&) override { return false; }
  DataModule* CriarDetalhe(const QString&, const QString&, QObject*, const QString&, QObject*, bool) override {
    return nullptr;
  }
  void AbrirClasse(Action&, const QString&) override {}
};

// The desktop of one test: a screen and the questions it expects.
struct Desktop {
  // Members are initialised in the order they are declared, so roteiro must stay declared before
  // guarda: the raw pointer is created first, then handed to a unique_ptr that the guard takes
  // over. The test keeps the raw pointer to script and inspect the dialogs, and must not use it
  // once this object is gone.
  Desktop() : roteiro(new ScriptedDialogs), guarda(std::unique_ptr<Dialogs>(roteiro)) {
    UiService::install(std::make_unique<TelaFiscal>());
  }
  // The body of a destructor runs before the members are destroyed, so the screen is uninstalled
  // while the scripted dialogs still exist. Tests wrap a Desktop in a block of its own because a
  // later run in the same test must find no screen installed.
  ~Desktop() { UiService::install(nullptr); }
  ScriptedDialogs* roteiro;
  DialogsGuard guarda;
};

// Every entry table's rows but the moment they were written, a detail under
// its head's origin in place of the key: a later run draws keys of its own.
QStringList Foto(TnDMConexao& con) {
  // Yields one string per entry table, in the order of TabelasLancamento, so two snapshots can be
  // compared as lists and a difference points at its table.
  QStringList f;
  for (const char* t : zuli::fiscal::TabelasLancamento) {
    const QString tabela = QLatin1String(t);
    QString sql = QStringLiteral("select * from ") + tabela;
    // The order of the three prefixes matters because the first match ends the loop.
    // LCTOFISENTRETIDO also starts with LCTOFISENT; were the shorter name tried first, the
    // withheld tables would be joined to the wrong head by the wrong key column.
    for (const char* cabeca : {"LCTOFISSAI", "LCTOFISENTRETIDO", "LCTOFISENT"}) {
      if (!tabela.startsWith(QLatin1String(cabeca))) continue;
      const QString chave = QStringLiteral("CHAVE") + QLatin1String(cabeca);
      // The subquery looks up the head by company and key, since inbound keys are numbered per
      // company and repeat between them. For LCTOFISSAICFOP the key column is CHAVELCTOFISSAI and
      // the head LCTOFISSAI; a head table simply finds its own row.
      sql = QStringLiteral(
                "select t.*, (select h.CHAVEORIGEM from %1 h where h.CODIGOEMPRESA = t.CODIGOEMPRESA and h.%2"
                " = t.%2) as ORIGEMDACABECA from %3 t")
                .arg(QLatin1String(cabeca), chave, tabela);
      break;
    }
    QSqlQuery q = con.ExecuteQuery(sql);
    QStringList linhas;
    while (q.next()) {
      QStringList l;
      for (int i = 0; i < q.record().count(); ++i) {
        const QString nome = q.record().fieldName(i);
        // Drops the time of writing and the generated keys, which differ between two otherwise
        // equal runs. CHAVEORIGEM does not match the prefix and stays, so a row is still tied to
        // its invoice.
        if (nome != QLatin1String("DATAHORALCTOFIS") && !nome.startsWith(QLatin1String("CHAVELCTOFIS")))
          l << q.value(i).toString();
      }
      linhas << l.join(u'|');
    }
    // The queries have no order by, so the database may return rows in any order. Sorting the text
    // makes the snapshot depend on content alone.
    linhas.sort();
    f << tabela + QStringLiteral(": ") + linhas.join(QStringLiteral(" / "));
  }
  return f;
}

// Defines one extra ISS field of a municipality. In the tests below an outbound run asks the
// fields of tipo 1 and 2 and skips tipo 0, while an inbound run asks tipo 0 and skips tipo 1.
// tamanho is the longest answer accepted, in characters.
void CampoISS(TnDMConexao& con, const char* uf, int munic, int tipo, int campo, const char* descr, int tamanho) {
  con.ExecuteDirect(
      "insert into CAMPOADICIONALISS (SIGLAESTADO, CODIGOMUNIC, TIPOCADASTRO, CODIGOCAMPO, DESCRCAMPO, TAMANHOCAMPO)"
      " values (?, ?, ?, ?, ?, ?)",
      {uf, munic, tipo, campo, QString::fromUtf8(descr), tamanho});
}

// Base of the outbound and inbound tests. The database outlives a single test, so SetUp brings
// back the rows that tests change, and the helpers run the integration and read its result as
// text. A test that alters another setting or table must either restore it itself or have it added
// to SetUp.
class LancamentosFiscais : public BancoFiscal {
 protected:
  // The base fixture goes first; the deletes and updates then work on its rows. Entry details are
  // not listed for deletion apart from the payments of withheld entries: the tests count on the
  // others being gone once their head is deleted.
  void SetUp() override {
    BancoFiscal::SetUp();
    for (const char* t :
         {"LCTOFISSAIRETIDOPAGAMENTO", "LCTOFISSAI", "LCTOFISENT", "LCTOFISENTRETIDO", "PRODUTO", "GRUPOPRODUTO",
          "OPCAOIPI", "OPCAOLUCRO", "CFGESTABFIS", "SERVICONOTAIMPOSTO", "PESSOA", "ZULI_CHAVE"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // Without these links a client's person is found by registration or created, and a client
    // belongs to no company. Tests that need a link set it after this point.
    FConexao->ExecuteDirect("update CLIENTE set CODIGOPESSOA = null, CODIGOEMPRESA = null, CODIGOESTAB = null");
    // What single tests move their way goes back to the suite's rows.
    FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = 'SP', CODIGOMUNIC = 100 where CODIGOCLIENTE in (1, 2)");
    FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = 'SP', CODIGOMUNIC = null where CODIGOCLIENTE = 3");
    // Defaults that the expected values rest on: an ISS rate of 5 percent, and reimbursements left
    // out of the entries. With the second setting at '0' the items of service 2 get rows of their
    // own.
    FConexao->ExecuteDirect("update CFGESCRITORIO set ALIQISS = 5, DEDUZIRRESSARCIMENTOS = '1'");
    // Of services 1 to 3, service 1 is left with ISS and the other two without. INTEGRACAOFISCAL
    // is cleared because some tests set it to 'I', which changes how the nature line is closed.
    FConexao->ExecuteDirect(
        "update SERVICOESCRIT set INTEGRACAOFISCAL = null, ISS = iif(CODIGOSERVICOESCRIT = 1, '1', '0')"
        " where CODIGOSERVICOESCRIT in (1, 2, 3)");
    // The upserts of services 4 and 5 further down don't name INTEGRACAOFISCAL, so this update is
    // what clears a value left there by an earlier test. On a database that lacks the two services
    // it touches no row.
    FConexao->ExecuteDirect("update SERVICOESCRIT set INTEGRACAOFISCAL = null where CODIGOSERVICOESCRIT in (4, 5)");
    // The third value names the group and the fourth its type: 1 is synthetic, 2 analytic. New
    // products go under the analytic group, so they are expected in group 2 although group 1 has
    // the lower code.
    FConexao->ExecuteDirect("insert into GRUPOPRODUTO values (1, 1, 'SINTÉTICO', 1)");
    FConexao->ExecuteDirect("insert into GRUPOPRODUTO values (1, 2, 'SERVIÇOS', 2)");
    // Service 4 has type -1, the discount. Tests give it negative amounts, which are taken off the
    // other items of the invoice and get no row of their own.
    FConexao->ExecuteDirect(
        "update or insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT,"
        " TIPOSERVICO, IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, UNIDSERVICOESCRIT)"
        " values (4, 'BONIFICAÇÃO', 0, -1, '0', '0', '0', '0', '0', '0', '0', 1, 'UN') matching (CODIGOSERVICOESCRIT)");
    // Service 5 has an empty unit, for which the created product and the item rows show 'UN'. Its
    // name matches no product beforehand, so a test that uses it makes the run create one.
    FConexao->ExecuteDirect(
        "update or insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT,"
        " TIPOSERVICO, IRRF, PIS, COFINS, CSLL, ISS, INSS, HONORARIOSALARIO, FORMAQTDADE, UNIDSERVICOESCRIT)"
        " values (5, 'Consultoria Fiscal', 0, 1, '0', '0', '0', '0', '1', '0', '0', 1, '')"
        " matching (CODIGOSERVICOESCRIT)");
  }

  // Builds the process without running it, for tests that must change it first. The extras are
  // appended after the defaults, and a repeated name takes the later value: a test that passes
  // pNaturezaAVista gets its own nature instead of 9002001.
  DMPtr<TZuliDPExportFinFiscal> Integracao(const char* movimento, const Valores_& extras = {}) {
    Valores_ v{{"pTipo", "2"},
               {"pMovimento", movimento},
               {"pNaturezaAVista", "9002001"},
               {"pNaturezaAPrazo", "9002002"},
               {"pSomenteRetencao", "0"}};
    v << extras;
    return Processo(v);
  }
  // movimento is "1" for inbound, "2" for outbound or "1;2" for both. The messages must be copied
  // here because the process dies on return. They replace what the string held, so a test can
  // reuse one variable and still see just the last run.
  RunResult Integrar(const char* movimento, const Valores_& extras = {}, QString* mensagens = nullptr) {
    auto p = Integracao(movimento, extras);
    const RunResult r = Rodar(*p);
    if (mensagens) *mensagens = p->TextoMensagens();
    return r;
  }

  // Rows come back as trimmed text, with null kept as an invalid QVariant so that it stays
  // distinct from an empty string. Expected rows must therefore carry the scale of the column,
  // such as "130.00" or "1.5000".
  QList<QVariantList> Linhas(const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q = FConexao->ExecuteQuery(sql, binds);
    QList<QVariantList> l;
    while (q.next()) {
      QVariantList r;
      for (int i = 0; i < q.record().count(); ++i) {
        const QVariant v = q.value(i);
        // Exact text of numbers and dates, so that rows compare as written.
        r << (v.isNull() ? QVariant() : QVariant(v.toString().trimmed()));
      }
      l << r;
    }
    return l;
  }
  // With no row found this is an empty list, so comparing it with an expected row fails the test
  // without reading past the end. Code that indexes the result has to check its size first.
  QVariantList Linha(const QString& sql, const QVariantList& binds = {}) { return Linhas(sql, binds).value(0); }
  int Contar(const char* tabela) {
    return Linha(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).value(0).toInt();
  }
  // A value compared as money: "10" equals "10.00".
  static bool Igual(const QVariant& v, const char* esperado) {
    // Linhas returns the text with the scale of the column, so a plain comparison would tell
    // "5.0000" from "5". Going through Decimal compares the amounts and avoids binary rounding.
    return Decimal::fromString(v.toString()) == Decimal::fromString(QLatin1String(esperado));
  }
  // Amounts are zero because the tests that call this look at the tax codes alone. seq decides
  // which row counts as the later one when two rows concern the same tax.
  void Imposto(int numero, int seq, int tipo, int codigo, int variacao) {
    FConexao->ExecuteDirect(
        "insert into SERVICONOTAIMPOSTO (CODIGOESCRIT, SERIENS, NUMERONS, SEQNOTAIMPOSTO, TIPOIMPOSTO, CODIGOIMPOSTO,"
        " VARIACAOIMPOSTO, VALORBRUTO, VALORSERVICO, VALORBONIF, BASEIMPOSTO, VALORIMPOSTO, ALIQIMPOSTO) values"
        " (1, '1', ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)",
        {numero, seq, tipo, codigo, variacao});
  }
  // An upsert, so a test can give an invoice its NFS-e number after a first run and see how the
  // next run rewrites the entry.
  void NFSe(int numero, const char* nfse) {
    FConexao->ExecuteDirect(
        "update or insert into SERVICONOTACOMPLEM (CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO) values (1, '1', ?, ?)"
        " matching (CODIGOESCRIT, SERIENS, NUMERONS)",
        {numero, nfse});
  }
};

// --- Outbound heads ------------------------------------------------------

TEST_F(LancamentosFiscais, OutboundHeadsNatureAndWithheldRowsAgainstHandWrittenRows) {
  // 1: cancelled; 2: three items, withheld IRRF, NFS-e of 11 digits, two receivables;
  // 3: no items, withheld ISS, no receivable; 4: nothing withheld, term sale.
  Nota(1, 1, 1, 1, "1", {.bruto = "100"}, {{1, "1", "100"}});
  // The arguments are office, number, client, payment condition (1 cash, 2 term), cancelled flag,
  // amounts and items, each item as service, quantity and value. Here the IRRF of 1.95 is 1.5
  // percent of 130.
  Nota(1, 2, 2, 1, "0", {.bruto = "130", .baseIss = "130", .iss = "6.5", .baseIrrf = "130", .irrf = "1.95"},
       {{1, "1", "50"}, {1, "1", "50"}, {1, "1", "30"}});
  NFSe(2, "12345678901");
  // The later due date is inserted first, so taking the first receivable instead of the earliest
  // one would give 2027-01-20 and fail.
  Receber(2, "NF2-A", {2027, 1, 20});
  Receber(2, "NF2-B", {2027, 1, 10});
  Nota(1, 3, 1, 1, "0", {.bruto = "70", .baseRetido = "70", .retido = "1.4", .aliqRetido = "2"}, {});
  Nota(1, 4, 1, 2, "0", {.bruto = "80"}, {{1, "1", "80"}});
  QString m;
  // Items are switched off, so the nature lines keep what the invoice head gives them and no
  // product is needed.
  ASSERT_EQ(Integrar("2", {{"GerarItensNota", "0"}}, &m).status, RunResult::Status::Concluido) << m.toStdString();
  EXPECT_TRUE(m.contains("Registros gerados nas saídas: 4")) << m.toStdString();

  const auto cab = Linhas(
      "select NUMERONF, NUMERONFFINAL, COMPLHIST, SERIENF, CHAVEORIGEM, CODIGOTIPODCTOSINTEGRA, CDMODELO, CANCELADA,"
      " CDSITUACAO, CONTRIBUINTE, VALORCONTABIL, ESPECIENF, SUBSERIENF, EMITENTENF, SIGLAESTADOORIGEM,"
      " CODIGOMUNICORIGEM, CODIGOESTAB from LCTOFISSAI order by CHAVEORIGEM");
  ASSERT_EQ(cab.size(), 4);
  const QVariant nulo;
  // A cancelled invoice is still written to the outbound books, with CANCELADA 1 and CDSITUACAO 2,
  // and it counts among the 4 generated records.
  EXPECT_EQ(cab[0], (QVariantList{"1", "1", nulo, "1", "FN|1|1|1|", "99", "99", "1", "2", "1", "100.00", "NFS", "RPS",
                                  "P", "SP", "100", "1"}));
  // The NFS-e number replaces the number of the entry, fills COMPLHIST and turns the model from 99
  // into 55. The origin key keeps the office's own number 2, so a later run still finds the entry
  // when the NFS-e number arrives after the first one.
  EXPECT_EQ(cab[1], (QVariantList{"12345678901", "12345678901", "12345678901", "1", "FN|1|1|2|", "55", "55", "0", "0",
                                  "0", "130.00", "NFS", "RPS", "P", "SP", "100", "1"}));
  EXPECT_EQ(cab[2].mid(0, 9), (QVariantList{"3", "3", nulo, "1", "FN|1|1|3|", "99", "99", "0", "0"}));

  // One nature line per invoice, by its cash or term nature and the office's table.
  const auto cfop = Linhas(
      "select s.CHAVEORIGEM, c.CODIGOCFOP, c.CODIGOTABCTBFIS, c.VALORCONTABILIMPOSTO, c.TIPOIMPOSTO from"
      " LCTOFISSAICFOP c join LCTOFISSAI s on s.CODIGOEMPRESA = c.CODIGOEMPRESA and s.CHAVELCTOFISSAI ="
      " c.CHAVELCTOFISSAI order by 1");
  ASSERT_EQ(cfop.size(), 4);
  // The cash invoice takes nature 9002001 with accounting table 11, the term invoice 9002002 with
  // table 12. The table comes from the CFOP row of the office for that nature.
  EXPECT_EQ(cfop[1], (QVariantList{"FN|1|1|2|", "9002001", "11", "130.00", "2"}));
  EXPECT_EQ(cfop[3], (QVariantList{"FN|1|1|4|", "9002002", "12", "80.00", "2"}));

  // Withheld rows only where something is withheld; the earliest due date, else the issue date.
  const auto ret = Linhas(
      "select s.CHAVEORIGEM, r.TIPORETENCAO, r.BASECALCULOIRRF, r.ALIQIRRF, r.VALORIRRF, r.BASECALCULOISSQN,"
      " r.VALORISSQN, r.DATAPREVIRRFIRPJ, r.DATAPREVPISCOFINSCSLL, r.SITUACAOISSQN from LCTOFISSAIRETIDO r join"
      " LCTOFISSAI s on s.CODIGOEMPRESA = r.CODIGOEMPRESA and s.CHAVELCTOFISSAI = r.CHAVELCTOFISSAI order by 1");
  ASSERT_EQ(ret.size(), 2);
  // Both due dates are 2027-01-10, the earlier of the two receivables.
  EXPECT_EQ(ret[0], (QVariantList{"FN|1|1|2|", "3", "130.00", "1.5000", "1.95", "0.00", "0.00", "2027-01-10",
                                  "2027-01-10", "1"}));
  // The IRRF rate of 1.5000 stands although its base is zero, so it is not worked out from base
  // and value. The ISS is 2 percent of 70, that is 1.40. Having no receivable, the row takes the
  // issue date 2026-12-05.
  EXPECT_EQ(ret[1], (QVariantList{"FN|1|1|3|", "3", "0.00", "1.5000", "0.00", "70.00", "1.40", "2026-12-05",
                                  "2026-12-05", "1"}));
}

// The new series goes into SERIENF and also into the origin key: invoice 345 becomes FN|1|A|345|.
// An entry written under one series is thus not the same entry under another. A nature that begins
// with 5 gives document type and model 1 in place of 99.
TEST_F(LancamentosFiscais, NewSeriesAndANatureOfFiveChangeKeyAndModel) {
  FConexao->ExecuteDirect(
      "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (1, 1, 5933001, "
      "0)");
  Nota(1, 345, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});
  ASSERT_EQ(Integrar("2", {{"pTrocarSerie", "1"}, {"pNovaSerie", "A"}, {"pNaturezaAVista", "5933001"}}).status,
            RunResult::Status::Concluido);
  EXPECT_EQ(Linha("select SERIENF, CHAVEORIGEM, CODIGOTIPODCTOSINTEGRA, CDMODELO from LCTOFISSAI"),
            (QVariantList{"A", "FN|1|A|345|", "1", "1"}));
  // A nature without accounting table leaves the column empty.
  EXPECT_EQ(Linha("select CODIGOCFOP, CODIGOTABCTBFIS from LCTOFISSAICFOP"), (QVariantList{"5933001", QVariant()}));
}

// Rows are applied in the order of their sequence. Type 3 sets IRRF to 1708; type 7 then sets PIS,
// COFINS and CSLL together to 5952, variation 2; type 4 comes last and replaces PIS alone with
// 5979, variation 3. Were type 4 first, type 7 would overwrite it.
TEST_F(LancamentosFiscais, TaxCodesTakeTheLaterRowOfEachTax) {
  Nota(1, 2, 1, 1, "0", {.bruto = "100", .baseIrrf = "100", .irrf = "1.5"}, {{1, "1", "100"}});
  Imposto(2, 1, 3, 1708, 1);
  Imposto(2, 2, 7, 5952, 2);
  Imposto(2, 3, 4, 5979, 3);
  ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
  EXPECT_EQ(Linha("select CODIGOIMPOSTOIRRF, VARIACAOIMPOSTOIRRF, CODIGOIMPOSTOPIS, VARIACAOIMPOSTOPIS,"
                  " CODIGOIMPOSTOCOFINS, VARIACAOIMPOSTOCOFINS, CODIGOIMPOSTOCSLL, VARIACAOIMPOSTOCSLL from"
                  " LCTOFISSAIRETIDO"),
            (QVariantList{"1708", "1", "5979", "3", "5952", "2", "5952", "2"}));
}

TEST_F(LancamentosFiscais, PersonOfTheEntryByCodePairRegistrationOrNew) {
  // Person 40 carries the registration of client 1 and is found by it. Person 41 has none and
  // serves to show two things: a new person takes the next code, 42, and a code set on the client
  // outranks the registration.
  FConexao->ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRFEDERAL) values (40, 'PADARIA', ?)",
                          {"11.111.111/0001-11"});
  FConexao->ExecuteDirect("insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (41, 'OUTRA')");
  Nota(1, 1, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});  // by registration
  Nota(1, 2, 2, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});  // new
  Nota(1, 3, 2, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});  // the pair just made
  ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
  const auto p = Linhas("select NUMERONF, CODIGOPESSOA from LCTOFISSAI order by NUMERONF");
  ASSERT_EQ(p.size(), 3);
  EXPECT_EQ(p[0][1], "40");
  EXPECT_EQ(p[1][1], "42");
  EXPECT_EQ(p[2][1], "42");
  EXPECT_EQ(Linha("select NOMEPESSOA, INSCRFEDERAL from PESSOA where CODIGOPESSOA = 42"),
            (QVariantList{"José da Silva", "123.456.789-09"}));
  // The client's own person comes first.
  FConexao->ExecuteDirect("update CLIENTE set CODIGOPESSOA = 41 where CODIGOCLIENTE = 1");
  // The entries of the first run are replaced, so invoice 1 moves from person 40 to 41. The count
  // of 3 persons shows that the rerun creates nobody.
  ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
  EXPECT_EQ(Linha("select CODIGOPESSOA from LCTOFISSAI where NUMERONF = 1"), (QVariantList{"41"}));
  EXPECT_EQ(Contar("PESSOA"), 3);
}

// The nature line's ISS by the invoice: A without items or not cancelled, B cancelled with items.
TEST_F(LancamentosFiscais, NatureLineIssCases) {
  // 'I' sends what the items of this service leave outside the ISS base to the exempt column,
  // which matters in the cases that generate items.
  FConexao->ExecuteDirect("update SERVICOESCRIT set INTEGRACAOFISCAL = 'I' where CODIGOSERVICOESCRIT = 1");
  // Each case is one invoice of 200. A2 takes the withheld ISS, 2 percent of 200 = 4, and still
  // shows 200 as exempt. A3 has no ISS, so the 200 is exempt. In B1 the code 8 moves the 200 to
  // exempt and 9 moves it to other. B2 adds own and withheld ISS: base 100 + 100 = 200, value 5 +
  // 2 = 7, with the rate of the withheld part.
  const struct {
    const char* caso;
    const char* cancelada;
    const char* itens;
    const char* cst;
    Valores v;
    QVariantList esperado;  // ALIQ, BASE, VALOR, ISENTAS, OUTRAS
  } casos[] = {
      {"A1", "0", "0", "1", {.bruto = "200", .baseIss = "200", .iss = "10"}, {"5", "200", "10", "0", "0"}},
      {"A2",
       "0",
       "0",
       "1",
       {.bruto = "200", .baseRetido = "200", .retido = "4", .aliqRetido = "2"},
       {"2", "200", "4", "200", "0"}},
      {"A3", "0", "0", "1", {.bruto = "200"}, {"0", "0", "0", "200", "0"}},
      {"A1 cancelada sem itens",
       "1",
       "0",
       "1",
       {.bruto = "200", .baseIss = "200", .iss = "10"},
       {"5", "200", "10", "0", "0"}},
      {"B1 8", "1", "1", "8", {.bruto = "200", .baseIss = "200", .iss = "10"}, {"0", "0", "0", "200", "0"}},
      {"B1 9", "1", "1", "9", {.bruto = "200", .baseIss = "200", .iss = "10"}, {"0", "0", "0", "0", "200"}},
      {"B2",
       "1",
       "1",
       "1",
       {.bruto = "200", .baseIss = "100", .iss = "5", .baseRetido = "100", .retido = "2", .aliqRetido = "2"},
       {"2", "200", "7", "0", "0"}},
  };
  for (const auto& c : casos) {
    // The cases reuse invoice number 7, so the previous invoice and its entry must go first, the
    // items before the invoice they belong to.
    FConexao->ExecuteDirect("delete from LCTOFISSAI");
    FConexao->ExecuteDirect("delete from SERVICONOTAITEM");
    FConexao->ExecuteDirect("delete from SERVICONOTA");
    Nota(1, 7, 1, 1, c.cancelada, c.v, {{1, "1", "200"}});
    // The cases give base and value of the ISS but not its rate, so the rate of 5 is set on the
    // invoice after it is inserted.
    FConexao->ExecuteDirect("update SERVICONOTA set ALIQISS = 5");
    ASSERT_EQ(Integrar("2", {{"GerarItensNota", c.itens}, {"pCSTISS", c.cst}}).status, RunResult::Status::Concluido)
        << c.caso;
    const QVariantList r = Linha(
        "select ALIQIMPOSTO, BASECALCULOIMPOSTO, VALORIMPOSTO, ISENTASIMPOSTO, OUTRASIMPOSTO from LCTOFISSAICFOP");
    // The loop below indexes five columns; with no row written r would be empty, so the test must
    // stop here.
    ASSERT_EQ(r.size(), 5) << c.caso;
    for (int i = 0; i < 5; ++i)
      EXPECT_TRUE(Igual(r[i], c.esperado[i].toString().toLatin1().constData()))
          << c.caso << " coluna " << i << ": " << r[i].toString().toStdString();
  }
}

TEST_F(LancamentosFiscais, IssFieldsOfJoinvilleOrTheAnswersOnEveryHead) {
  FConexao->ExecuteDirect(
      "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (1, 4, 9002001, "
      "41)");
  // The municipal activity code reaches field 148 without its punctuation: '62.01-5' becomes
  // 62015.
  FConexao->ExecuteDirect("update ESTAB set CODIGOATIVMUNIC = '62.01-5' where CODIGOEMPRESA = 1 and CODIGOESTAB = 4");
  FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = 'SC', CODIGOMUNIC = 137 where CODIGOCLIENTE = 2");
  // The four invoices cover the values of field 147. Client 1 is elsewhere and would give F, yet
  // this invoice gives C: a cancellation is decided first. For client 2, in Joinville, withheld
  // ISS gives S and its absence P.
  Nota(4, 1, 1, 1, "1", {.bruto = "10"}, {{1, "1", "10"}});                                       // cancelled: C
  Nota(4, 2, 2, 1, "0", {.bruto = "10", .baseRetido = "10", .retido = "0.2"}, {{1, "1", "10"}});  // S
  Nota(4, 3, 2, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});                                       // P
  Nota(4, 4, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});                                       // elsewhere: F
  ASSERT_EQ(Integrar("2", {{"pCodigoEscrit", "4"}}).status, RunResult::Status::Concluido);
  const auto campos = Linhas(
      "select s.NUMERONF, list(v.CODIGOCAMPO || '=' || v.VALOR, ';') from LCTOFISSAIVALORISS v join LCTOFISSAI s on"
      " s.CODIGOEMPRESA = v.CODIGOEMPRESA and s.CHAVELCTOFISSAI = v.CHAVELCTOFISSAI group by 1 order by 1");
  ASSERT_EQ(campos.size(), 4);
  for (const auto& [i, situacao] : {std::pair{0, "C"}, std::pair{1, "S"}, std::pair{2, "P"}, std::pair{3, "F"}}) {
    // The SQL function list joins values in no fixed order, so the fields are compared as a set.
    const QStringList l = campos[i][1].toString().split(';');
    EXPECT_EQ(QSet<QString>(l.begin(), l.end()),
              (QSet<QString>{"145=N", "146=0", QStringLiteral("147=") + situacao, "148=62015"}))
        << i;
  }

  // Elsewhere: the answers given once, written on every head.
  QFile f(FPasta.filePath("iss.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // One line per field, as code=answer. The file is closed before the run so that its content is
  // on disk when the run opens it.
  f.write("10=ABC\n11=2026\n");
  f.close();
  Nota(1, 8, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});
  Nota(1, 9, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});
  ASSERT_EQ(Integrar("2", {{"pArquivoISS", f.fileName()}}).status, RunResult::Status::Concluido);
  // Two invoices with two answered fields make 4 rows. The prefix FN|1| keeps out the entries of
  // office 4 written earlier in this test, which belong to the same company.
  EXPECT_EQ(Linha("select count(*) from LCTOFISSAIVALORISS v where v.CODIGOEMPRESA = 1 and exists (select 1 from"
                  " LCTOFISSAI s where s.CHAVELCTOFISSAI = v.CHAVELCTOFISSAI and s.CHAVEORIGEM starting 'FN|1|')"),
            (QVariantList{"4"}));
  // Without answers, no field row.
  FConexao->ExecuteDirect("delete from LCTOFISSAI");
  ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
  EXPECT_EQ(Contar("LCTOFISSAIVALORISS"), 0);
}

// Elsewhere on the desktop: the office's municipality's fields asked once per
// run through the fiscal module; a file of answers is taken instead of asking,
// a cancel or a run without a screen writes none.
TEST_F(LancamentosFiscais, OtherMunicipalitiesAskTheirFieldsOnTheDesktop) {
  // The definitions below are inserted out of order and with three traps: field 12 is for inbound
  // entries, field 13 belongs to another municipality, and field 14 will be answered with blanks.
  // Fields 10, 11 and 14 are left to be asked, in the order of their codes.
  FConexao->ExecuteDirect("delete from CAMPOADICIONALISS");
  CampoISS(*FConexao, "SP", 100, 1, 11, "Ano de competência", 4);
  CampoISS(*FConexao, "SP", 100, 2, 10, "Código do serviço", 25);
  CampoISS(*FConexao, "SP", 100, 0, 12, "Só de entradas", 25);
  CampoISS(*FConexao, "SC", 88, 1, 13, "Outro município", 25);
  CampoISS(*FConexao, "SP", 100, 1, 14, "Deixado em branco", 25);
  Nota(1, 8, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});
  Nota(1, 9, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});
  const auto campos = [this] {
    QStringList l;
    for (const QVariantList& r : Linhas("select s.NUMERONF, v.CODIGOCAMPO, v.VALOR from LCTOFISSAIVALORISS v join"
                                        " LCTOFISSAI s on s.CODIGOEMPRESA = v.CODIGOEMPRESA and s.CHAVELCTOFISSAI ="
                                        " v.CHAVELCTOFISSAI order by 1, 2"))
      l << QStringLiteral("%1|%2|%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
    return l;
  };
  {
    Desktop d;
    // Field 11 allows 4 characters, so "20266" with 5 brings the message and the same question
    // again. The blank answer to field 14 is accepted but writes no row.
    d.roteiro->expect("Código do serviço", "1.05")
        .expect("Ano de competência", "20266")
        .expectMessage("no máximo 4 caracteres")
        .expect("Ano de competência", "2026")
        .expect("Deixado em branco", "  ");
    // Two invoices are integrated, but the script holds one set of questions: the answers are kept
    // for the run and written on both heads, giving the four rows checked below.
    ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
    EXPECT_TRUE(d.roteiro->done());
    EXPECT_TRUE(d.roteiro->transcript().value(0).contains(" - São Paulo - SP"))
        << d.roteiro->transcript().join('\n').toStdString();
  }
  EXPECT_EQ(campos(), (QStringList{"8|10|1.05", "8|11|2026", "9|10|1.05", "9|11|2026"}));

  FConexao->ExecuteDirect("delete from LCTOFISSAI");
  {
    Desktop d;
    // Cancelling the first question ends the questions about the remaining fields too. The run
    // itself goes on and completes, with entries that have no extra fields.
    d.roteiro->expectCancel("Código do serviço");
    ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
    EXPECT_TRUE(d.roteiro->done());
  }
  EXPECT_TRUE(campos().isEmpty());

  // A file of answers: nobody is asked.
  QFile f(FPasta.filePath("iss-desktop.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("10=ABC\n");
  f.close();
  FConexao->ExecuteDirect("delete from LCTOFISSAI");
  {
    Desktop d;
    // The script is empty although a screen is installed, so a question asked in spite of the file
    // would have no answer waiting.
    ASSERT_EQ(Integrar("2", {{"pArquivoISS", f.fileName()}}).status, RunResult::Status::Concluido);
  }
  EXPECT_EQ(campos(), (QStringList{"8|10|ABC", "9|10|ABC"}));

  // Without a screen and without the file: no question, no field row.
  FConexao->ExecuteDirect("delete from LCTOFISSAI");
  // The Desktop of the previous block is gone, so no screen is installed. The run must complete
  // rather than wait for an answer.
  ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
  EXPECT_TRUE(campos().isEmpty());
}

// --- Outbound items and products --------------------------------------

TEST(AjusteIsentasOutras, SplitsWhatLiesOutsideTheBase) {
  // What lies outside the base, valor - base, is shared in the proportion of the two amounts
  // given. First case: 1000 - 600 = 400, and 300 to 200 splits it into 240 and 160. In the last
  // one 100 × 0.01 / 0.03 rounds to 33.33 and the other part is the remainder, 66.67, so that both
  // still add up to 100.
  const struct {
    const char *valor, *base, *e, *o;
    std::optional<std::pair<const char*, const char*>> esperado;
  } casos[] = {
      {"1000", "600", "300", "200", {{"240", "160"}}},  // proportional
      {"1000", "600", "0", "500", {{"0", "400"}}},      // all to other
      {"1000", "600", "250", "0", {{"400", "0"}}},      // all to exempt
      {"1000", "0", "300", "100", {{"750", "250"}}},
      {"1000", "0", "0", "40", {{"0", "1000"}}},
      {"1000", "600", "150", "250", {{"150", "250"}}},  // the sum matches: kept and written
      {"1000", "600", "0", "0", std::nullopt},          // nothing to split
      {"600", "600", "10", "0", std::nullopt},          // nothing outside the base
      {"100", "0", "0.01", "0.02", {{"33.33", "66.67"}}},
  };
  for (const auto& c : casos) {
    const auto d = [](const char* t) { return Decimal::fromString(QLatin1String(t)); };
    const auto r = zuli::fiscal::AjustarIsentasOutras(d(c.valor), d(c.base), d(c.e), d(c.o));
    // An empty result means there is nothing to adjust, which differs from a split with zeros. The
    // check must stop the test, as r is dereferenced below.
    ASSERT_EQ(r.has_value(), c.esperado.has_value()) << c.valor << " " << c.base << " " << c.e << " " << c.o;
    if (!r) continue;
    EXPECT_EQ(r->isentas, d(c.esperado->first)) << c.e << " " << c.o;
    EXPECT_EQ(r->outras, d(c.esperado->second)) << c.e << " " << c.o;
  }
}

// A negative item counts as further discount for the items after it. With 100 to spread, 30 is
// absorbed and leaves 70, so 120 becomes 50. With nothing to spread, -30 opens a discount of 30,
// 20 is absorbed and leaves 10, and 50 becomes 40.
TEST(AbaterDesconto, ItemsInOrderAbsorbTheDiscount) {
  const struct {
    const char* desconto;
    std::vector<const char*> itens;
    std::vector<const char*> linhas;  // "-": absorbed
  } casos[] = {
      {"100", {"30", "120"}, {"-", "50"}},
      {"100", {"120", "30"}, {"20", "30"}},
      {"0", {"100", "-30", "50"}, {"100", "-", "20"}},
      {"0", {"-30", "20", "50"}, {"-", "-", "40"}},
  };
  for (const auto& c : casos) {
    // Passed on from item to item: the call reduces it by what an item absorbed and raises it for
    // a negative item. It must be set anew for each invoice, or the discount of one would reach
    // the next.
    Decimal restante = Decimal::fromString(QLatin1String(c.desconto));
    for (size_t i = 0; i < c.itens.size(); ++i) {
      const auto v = zuli::fiscal::AbaterDesconto(Decimal::fromString(QLatin1String(c.itens[i])), restante);
      if (QLatin1String(c.linhas[i]) == QLatin1String("-"))
        EXPECT_FALSE(v.has_value()) << c.itens[i];
      else
        EXPECT_EQ(v.value_or(Decimal(-1)), Decimal::fromString(QLatin1String(c.linhas[i]))) << c.itens[i];
    }
  }
}

TEST_F(LancamentosFiscais, ItemRowsSpreadTheDiscountAndFollowTheReimbursementSetting) {
  // The discount stands last on the invoice yet lowers the first items, so it has to be summed
  // before the rows are written: 30 is absorbed, 120 - 70 = 50. Invoice 2 holds the same items
  // reversed and gives 20 and 30.
  Nota(1, 1, 1, 1, "0", {.bruto = "150"}, {{1, "1", "30"}, {1, "1", "120"}, {4, "1", "-100"}});
  Nota(1, 2, 1, 1, "0", {.bruto = "150"}, {{1, "1", "120"}, {1, "1", "30"}, {4, "1", "-100"}});
  // Services 3 and 4 write no rows of their own, so this invoice ends up with none.
  Nota(1, 3, 1, 1, "0", {.bruto = "10"}, {{3, "1", "10"}, {4, "1", "-5"}});
  Nota(1, 4, 1, 1, "0", {.bruto = "100"}, {{2, "1", "40"}, {1, "1", "60"}});
  // What a discount leaves at an invoice's end stays with it.
  Nota(1, 5, 1, 1, "0", {.bruto = "30"}, {{1, "1", "30"}, {4, "1", "-100"}});
  Nota(1, 6, 1, 1, "0", {.bruto = "50"}, {{1, "1", "50"}});
  // The item is worth 300 but the ISS base is 200. The row takes base 200 and value 10, and the
  // 100 left over goes to OUTRASISS.
  Nota(1, 7, 1, 1, "0", {.bruto = "300", .baseIss = "200", .iss = "10"}, {{1, "1", "300"}});
  // Maps invoice number to its item values in sequence. An invoice without rows has no entry, and
  // value() then gives an empty list, which is what the expectations for invoices 3 and 5 compare
  // with.
  const auto itens = [this] {
    QMap<int, QStringList> m;
    for (const auto& l : Linhas("select s.NUMERONF, p.SEQ, p.VALORTOTAL from LCTOFISSAIPRODUTO p join LCTOFISSAI s on"
                                " s.CODIGOEMPRESA = p.CODIGOEMPRESA and s.CHAVELCTOFISSAI = p.CHAVELCTOFISSAI"
                                " order by 1, 2"))
      m[l[0].toInt()] << l[2].toString();
    return m;
  };
  // Invoice 5 has 30 against a discount of 100, so 70 stays unused. Invoice 6 must still show its
  // full 50: the remainder may not pass to the next invoice.
  ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
  auto m = itens();
  EXPECT_EQ(m.value(1), (QStringList{"50.00"}));
  EXPECT_EQ(m.value(2), (QStringList{"20.00", "30.00"}));
  EXPECT_EQ(m.value(3), QStringList());
  EXPECT_EQ(m.value(4), (QStringList{"60.00"}));
  EXPECT_EQ(m.value(5), QStringList());
  EXPECT_EQ(m.value(6), (QStringList{"50.00"}));
  EXPECT_EQ(Linha("select p.BASECALCULOISS, p.ALIQISS, p.VALORISS, p.ISENTASISS, p.OUTRASISS, p.UNIDADEMEDIDA,"
                  " p.CSTISS from LCTOFISSAIPRODUTO p join LCTOFISSAI s on s.CHAVELCTOFISSAI = p.CHAVELCTOFISSAI"
                  " where s.NUMERONF = 7"),
            (QVariantList{"200.00", "5.0000", "10.00", "0.00", "100.00", "MES", "1"}));

  FConexao->ExecuteDirect("update CFGESCRITORIO set DEDUZIRRESSARCIMENTOS = '0'");
  // A guard rather than a last statement, because a failing ASSERT leaves the test early and the
  // setting lives in the shared database.
  const auto voltar =
      qScopeGuard([this] { FConexao->ExecuteDirect("update CFGESCRITORIO set DEDUZIRRESSARCIMENTOS = '1'"); });
  ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
  EXPECT_EQ(itens().value(4), (QStringList{"40.00", "60.00"}));
}

TEST_F(LancamentosFiscais, StandardDescriptionCstAndPisCofinsDetail) {
  // With 1 as the fourth value the PIS rate written below is 1.65; the test that creates products
  // uses 3 there and gets 0.65 for PIS and 3 for COFINS. A rate on the product itself comes before
  // these, as the COFINS rate of 5 shows.
  FConexao->ExecuteDirect("insert into OPCAOLUCRO values (1, '2026-01-01', '1', 1, '0')");
  // An existing product with its own CSTs and COFINS rate, found despite case and blanks.
  FConexao->ExecuteDirect(
      "insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, REFERENPRODUTO, DESCRPRODUTO, CODIGOGRUPOPRODUTO,"
      " CSTSAIDA, CSTCOFINSSAIDA, TIPODEBITO, DACONALIQCOFINSSAI) values (1, 7, ' honorários contábeis ', 'H', 2,"
      " '02', '03', '4.3.09.00', 5)");
  // The third item has quantity 0 but a value of 20. A unit price cannot be had by dividing by
  // zero, so the row is written as 1 unit of 20.00 and a message names invoice and item.
  Nota(1, 1, 1, 1, "0", {.bruto = "100"}, {{1, "1", "50"}, {1, "1", "30"}, {1, "0", "20"}});
  QString m;
  ASSERT_EQ(Integrar("2", {{"pDetalharPisCofins", "1"}}, &m).status, RunResult::Status::Concluido);
  // Amounts are rounded to cents with the half going up: 50 × 1.65 percent = 0.825 gives 0.83, and
  // 30 gives 0.495, so 0.50. CSTs, COFINS rate and TIPODEBITO come from product 7.
  EXPECT_EQ(Linhas("select SEQ, CODIGOPRODUTO, RECEITAPISCOFINS, CDSITUATRIBUTPIS, CDSITUATRIBUTCOFINS, ALIQPIS,"
                   " VALORPIS, ALIQCOFINS, VALORCOFINS, TIPODEBITO from LCTOFISSAIPISCOFINS order by SEQ"),
            (QList<QVariantList>{{"1", "7", "50.00", "02", "03", "1.6500", "0.83", "5.0000", "2.50", "4.3.09.00"},
                                 {"2", "7", "30.00", "02", "03", "1.6500", "0.50", "5.0000", "1.50", "4.3.09.00"},
                                 {"3", "7", "20.00", "02", "03", "1.6500", "0.33", "5.0000", "1.00", "4.3.09.00"}}));
  EXPECT_EQ(Contar("PRODUTO"), 1);
  // Quantity 0: one unit of the whole value, and the user is told.
  EXPECT_EQ(Linha("select QUANTIDADE, VALORUNITARIO, VALORTOTAL from LCTOFISSAIPRODUTO where SEQ = 3"),
            (QVariantList{"1.00000", "20.00", "20.00"}));
  EXPECT_TRUE(m.contains("NF: 1 Série: 1 - o item 3 tem quantidade 0")) << m.toStdString();

  // The standard description: one row of the accounting value, and its product serves the next invoice.
  FConexao->ExecuteDirect("update CFGESCRITORIO set DESCRPADRAOSERVICOS = 'Serviços contábeis do mês'");
  // With a standard description the three items of invoice 1 become one row of 100, and this
  // invoice one of 80. The loop runs twice to show that code 8 puts the value in ISENTASISS and 9
  // in OUTRASISS.
  Nota(1, 2, 2, 1, "0", {.bruto = "80"}, {{1, "1", "80"}});
  for (const char* cst : {"8", "9"}) {
    ASSERT_EQ(Integrar("2", {{"pCSTISS", cst}}).status, RunResult::Status::Concluido);
    EXPECT_EQ(Linhas("select SEQ, QUANTIDADE, VALORUNITARIO, VALORTOTAL, BASECALCULOISS, ISENTASISS, OUTRASISS from"
                     " LCTOFISSAIPRODUTO order by VALORTOTAL"),
              (QList<QVariantList>{{"1", "1.00000", "80.00", "80.00", "0.00", *cst == '8' ? "80.00" : "0.00",
                                    *cst == '9' ? "80.00" : "0.00"},
                                   {"1", "1.00000", "100.00", "100.00", "0.00", *cst == '8' ? "100.00" : "0.00",
                                    *cst == '9' ? "100.00" : "0.00"}}))
        << cst;
  }
  // Two runs with two invoices each have used the description, yet a single product was made for
  // it.
  EXPECT_EQ(Linha("select count(*), min(REFERENPRODUTO), min(UNIDADEMEDIDA) from PRODUTO where CODIGOPRODUTO <> 7"),
            (QVariantList{"1", "Serviços contábeis do mês", "UN"}));
}

TEST_F(LancamentosFiscais, AnInvoiceNumberedByItsNfseIsClosedByItsOwnItems) {
  // 'I' makes what this service leaves outside the base count as exempt. Reimbursements are kept
  // as items by the next line, so the 40 of invoice 1 takes part: 100 - 60 = 40 in ISENTASIMPOSTO.
  FConexao->ExecuteDirect("update SERVICOESCRIT set INTEGRACAOFISCAL = 'I' where CODIGOSERVICOESCRIT = 2");
  FConexao->ExecuteDirect("update CFGESCRITORIO set DEDUZIRRESSARCIMENTOS = '0'");
  Nota(1, 1, 1, 1, "0", {.bruto = "100", .baseIss = "60", .iss = "3"}, {{1, "1", "60"}, {2, "1", "40"}});
  // The entry gets a number taken from the NFS-e instead of 1. Items must therefore be matched to
  // their nature line by something other than that number, or the 40 would not reach the line.
  NFSe(1, "202600000000077");
  // A cancelled invoice between them keeps its own nature line and leaks nothing.
  Nota(1, 2, 1, 1, "1", {.bruto = "100"}, {{2, "1", "100"}});
  Nota(1, 3, 1, 1, "0", {.bruto = "100", .baseIss = "100", .iss = "5"}, {{1, "1", "100"}});
  ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
  EXPECT_EQ(Linhas("select s.CHAVEORIGEM, c.ISENTASIMPOSTO, c.OUTRASIMPOSTO from LCTOFISSAICFOP c join LCTOFISSAI s"
                   " on s.CHAVELCTOFISSAI = c.CHAVELCTOFISSAI order by 1"),
            (QList<QVariantList>{
                {"FN|1|1|1|", "40.00", "0.00"}, {"FN|1|1|2|", "0.00", "0.00"}, {"FN|1|1|3|", "0.00", "0.00"}}));
  // Two rows from invoice 1 and one from invoice 3; the cancelled invoice writes no item row.
  EXPECT_EQ(Contar("LCTOFISSAIPRODUTO"), 3);
}

TEST_F(LancamentosFiscais, ProductsAreCreatedOnceUnderTheAnalyticGroup) {
  FConexao->ExecuteDirect("insert into OPCAOLUCRO values (1, '2026-01-01', '1', 3, '0')");
  FConexao->ExecuteDirect("insert into OPCAOIPI (CODIGOEMPRESA, DATAOPCAO) values (1, '2026-01-01')");
  // Both invoices use the same service, which has no product yet. The first creates it and the
  // second must find it within the same run, before anything of that run is read back by a later
  // one.
  Nota(1, 1, 1, 1, "0", {.bruto = "10"}, {{5, "1", "10"}});
  Nota(1, 2, 1, 1, "0", {.bruto = "10"}, {{5, "1", "10"}});
  ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
  EXPECT_EQ(Linhas("select CODIGOPRODUTO, REFERENPRODUTO, CODIGOGRUPOPRODUTO, UNIDADEMEDIDA, INDICADORTIPO,"
                   " DACONALIQPISSAI, DACONALIQCOFINSSAI, CSTENTRADA, CSTSAIDA, CSTCOFINSSAIDA, TIPODEBITO, DNF from"
                   " PRODUTO"),
            (QList<QVariantList>{
                {"1", "Consultoria Fiscal", "2", "UN", "1", "0.6500", "3.0000", "50", "01", "01", "4.3.05.00", "0"}}));
  EXPECT_EQ(Linha("select count(*), min(CODIGOPRODUTO), max(CODIGOPRODUTO) from LCTOFISSAIPRODUTO"),
            (QVariantList{"2", "1", "1"}));
  // The next run finds it in the database.
  ASSERT_EQ(Integrar("2").status, RunResult::Status::Concluido);
  EXPECT_EQ(Contar("PRODUTO"), 1);
}

TEST_F(LancamentosFiscais, NoAnalyticGroupOrARefusedProduct) {
  Nota(1, 1, 1, 1, "0", {.bruto = "10"}, {{5, "1", "10"}});
  Nota(1, 2, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});
  // Leaves the company without an analytic group. Item rows need a product and a new product needs
  // such a group, so the run fails as a whole and not just for one invoice.
  FConexao->ExecuteDirect("update GRUPOPRODUTO set TIPOGRUPOPRODUTO = 1");
  const RunResult r = Integrar("2");
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_TRUE(r.mensagem.contains("Não existe nenhum grupo de produtos analítico na empresa destino!"))
      << r.mensagem.toStdString();
  EXPECT_EQ(Contar("LCTOFISSAI"), 0);
  // The person made on the way stays, and the next run finds it.
  EXPECT_EQ(Contar("PESSOA"), 1);

  // A product the database refuses leaves its invoice out whole.
  FConexao->ExecuteDirect("update GRUPOPRODUTO set TIPOGRUPOPRODUTO = 2 where CODIGOGRUPOPRODUTO = 2");
  // Makes the database itself refuse one product. Invoice 1 needs it and is left out with a
  // message, while invoice 2, whose service has another name, is integrated and the run completes.
  FConexao->ExecuteDirect(
      "alter table PRODUTO add constraint CKPRODUTOTESTE check (REFERENPRODUTO <> 'Consultoria Fiscal')");
  // The constraint belongs to the table and would outlast the test, making later tests that create
  // this product fail. The guard drops it on a failed ASSERT too.
  const auto tirar =
      qScopeGuard([this] { FConexao->ExecuteDirect("alter table PRODUTO drop constraint CKPRODUTOTESTE"); });
  QString m;
  ASSERT_EQ(Integrar("2", {}, &m).status, RunResult::Status::Concluido) << m.toStdString();
  EXPECT_TRUE(m.contains("NF: 1 Série: 1 não integrada: o produto \"Consultoria Fiscal\" foi recusado"))
      << m.toStdString();
  EXPECT_EQ(Linhas("select NUMERONF from LCTOFISSAI"), (QList<QVariantList>{{"2"}}));
  // No item row may point at a product that was not saved, so the refused product has to take all
  // rows of its invoice with it.
  EXPECT_EQ(Linha("select count(*) from LCTOFISSAIPRODUTO p where not exists (select 1 from PRODUTO o where"
                  " o.CODIGOEMPRESA = p.CODIGOEMPRESA and o.CODIGOPRODUTO = p.CODIGOPRODUTO)"),
            (QVariantList{"0"}));
  EXPECT_EQ(Contar("PESSOA"), 1);
}

// --- Inbound ------------------------------------------------------------

// Clients 1 and 2 are companies 2 and 5 of the fiscal module; company 3 is not configured.
class EntradasFiscais : public LancamentosFiscais {
 protected:
  // The base SetUp has to run first: it clears PESSOA, CFGESTABFIS and the links between clients
  // and companies, which are filled again here.
  void SetUp() override {
    LancamentosFiscais::SetUp();
    // Company 3 gets the same establishment, group and natures as the others, and lacks just the
    // CFGESTABFIS row added after the loop. The message about an unconfigured company thus has one
    // cause. Accounting tables 21 and 22 tell these companies' natures from the office's 11 and
    // 12.
    for (int e : {2, 3, 5}) {
      FConexao->ExecuteDirect(
          "update or insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (?, 'CLIENTE') matching (CODIGOEMPRESA)",
          {e});
      FConexao->ExecuteDirect(
          "update or insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, CODIGOTIPOLOGRAD, SIGLAESTADO,"
          " CODIGOMUNIC) values (?, 1, 'MATRIZ', 1, 'SP', 100) matching (CODIGOEMPRESA, CODIGOESTAB)",
          {e});
      FConexao->ExecuteDirect("insert into GRUPOPRODUTO values (?, 9, 'SERVIÇOS TOMADOS', 2)", {e});
      for (const auto& [cfop, tab] : {std::pair{9002001, 21}, std::pair{9002002, 22}})
        FConexao->ExecuteDirect(
            "update or insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values"
            " (?, 1, ?, ?) matching (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP)",
            {e, cfop, tab});
    }
    FConexao->ExecuteDirect("insert into CFGESTABFIS values (2, 1)");
    FConexao->ExecuteDirect("insert into CFGESTABFIS values (5, 1)");
    FConexao->ExecuteDirect("update CLIENTE set CODIGOEMPRESA = 2, CODIGOESTAB = 1 where CODIGOCLIENTE = 1");
    FConexao->ExecuteDirect("update CLIENTE set CODIGOEMPRESA = 5, CODIGOESTAB = 1 where CODIGOCLIENTE = 2");
    // The office, the supplier of every entry, is a person of the fiscal module by its registration.
    FConexao->ExecuteDirect("update ESTAB set INSCRFEDERAL = '99.999.999/0001-99' where CODIGOEMPRESA = 1");
    // The registration equals that of the office's establishment, so the supplier is found as
    // person 60 and the inbound runs need not create one.
    FConexao->ExecuteDirect(
        "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, INSCRFEDERAL) values (60, 'ESCRITÓRIO', '99.999.999/0001-99')");
  }
  // Heads ordered by company and then key, which shows the numbering within a company directly.
  QList<QVariantList> Cabecas() {
    return Linhas(
        "select CODIGOEMPRESA, CHAVELCTOFISENT, NUMERONF, CODIGOPESSOA, EMITENTENF, VALORCONTABIL from"
        " LCTOFISENT order by 1, 2");
  }
};

TEST_F(EntradasFiscais, KeysPerCompanyAndTheMessagesOfIncompleteOrUnconfiguredClients) {
  Nota(1, 1, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});
  Nota(1, 2, 2, 1, "0", {.bruto = "20"}, {{1, "1", "20"}});
  Nota(1, 3, 1, 1, "0", {.bruto = "30"}, {{1, "1", "30"}});
  Nota(1, 4, 1, 1, "1", {.bruto = "40"}, {{1, "1", "40"}});  // cancelled: nothing at all
  QString m;
  ASSERT_EQ(Integrar("1", {}, &m).status, RunResult::Status::Concluido) << m.toStdString();
  // Keys count from 1 in each company: invoices 1 and 3 of client 1 get 1 and 2 in company 2,
  // while invoice 2 starts at 1 in company 5. A query that joins details to heads must therefore
  // compare the company as well as the key.
  EXPECT_EQ(Cabecas(), (QList<QVariantList>{{"2", "1", "1", "60", "T", "10.00"},
                                            {"2", "2", "3", "60", "T", "30.00"},
                                            {"5", "1", "2", "60", "T", "20.00"}}));
  EXPECT_TRUE(m.contains("Registros gerados nas entradas: 3")) << m.toStdString();
  EXPECT_FALSE(m.contains("saídas")) << m.toStdString();

  // Company 0 is named per row, an unconfigured company once per run.
  FConexao->ExecuteDirect("update CLIENTE set CODIGOEMPRESA = 0 where CODIGOCLIENTE = 2");
  FConexao->ExecuteDirect("update CLIENTE set CODIGOEMPRESA = 3 where CODIGOCLIENTE = 1");
  // Two items, because the message about an incomplete client comes once per row read: invoice 12
  // is named twice and invoice 2, with one item, once.
  Nota(1, 12, 2, 1, "0", {.bruto = "20"}, {{1, "1", "15"}, {1, "1", "5"}});
  ASSERT_EQ(Integrar("1", {}, &m).status, RunResult::Status::Concluido);
  // Invoices 1 and 3 both belong to company 3, yet the message appears once.
  EXPECT_EQ(m.count("Empresa/Filial: 3/1 não configurada no Fiscal!"), 1) << m.toStdString();
  EXPECT_EQ(m.count("NF: 12 Série: 1 - O cadastro do cliente 2(José da Silva) está incompleto(Empresa/Filial)."
                    " Verifique!"),
            2)
      << m.toStdString();
  EXPECT_EQ(m.count("NF: 2 Série: 1 - O cadastro do cliente 2"), 1) << m.toStdString();
  // Invoice 4 belongs to the unconfigured company as well but is cancelled, so it is passed over
  // before its client is looked at.
  EXPECT_FALSE(m.contains("NF: 4 ")) << m.toStdString();
}

// A client's municipality outside Joinville: its inbound fields asked once per
// municipality and run, written on every entry of a client there.
TEST_F(EntradasFiscais, OtherMunicipalitiesAskTheirInboundFieldsOncePerMunicipality) {
  FConexao->ExecuteDirect("delete from CAMPOADICIONALISS");
  CampoISS(*FConexao, "SP", 100, 0, 20, "Inscrição do tomador", 25);
  CampoISS(*FConexao, "SP", 100, 1, 21, "Só de saídas", 25);
  // Both clients now share a municipality while their companies stay different. One question must
  // do for the two entries, and the answer is written under company 2 and company 5.
  FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = 'SP', CODIGOMUNIC = 100");
  Nota(1, 1, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});
  Nota(1, 2, 2, 1, "0", {.bruto = "20"}, {{1, "1", "20"}});
  {
    Desktop d;
    d.roteiro->expect("Inscrição do tomador", "123");
    ASSERT_EQ(Integrar("1").status, RunResult::Status::Concluido);
    EXPECT_TRUE(d.roteiro->done());
  }
  EXPECT_EQ(Linhas("select CODIGOEMPRESA, CODIGOCAMPO, VALOR from LCTOFISENTVALORISS order by 1"),
            (QList<QVariantList>{{"2", "20", "123"}, {"5", "20", "123"}}));
}

TEST_F(EntradasFiscais, WithholdingValueDueDatesAndIssStatus) {
  FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = 'SC', CODIGOMUNIC = 137 where CODIGOCLIENTE = 1");
  // With 1 the IRRF date is the issue date, 2026-12-05; with 0 the date of PIS, COFINS and CSLL is
  // the earliest due date, 2027-01-10. Using different values shows that each date follows its own
  // setting.
  FConexao->ExecuteDirect("update OPCAOSISTEMA set VENCIMENTOIRRF = 1, VENCIMENTOPISCOFINSCSLL = 0");
  // 1: reimbursement deducted, discount added back; withheld IRRF, two receivables.
  Nota(1, 1, 1, 1, "0", {.bruto = "1000", .baseIrrf = "850", .irrf = "12.75"},
       {{1, "1", "950"}, {2, "1", "100"}, {3, "1", "-50"}});
  Receber(1, "NF1-A", {2027, 1, 20});
  Receber(1, "NF1-B", {2027, 1, 10});
  Nota(1, 2, 1, 1, "0", {.bruto = "1000"}, {{1, "1", "900"}, {2, "1", "100"}});  // nothing withheld
  QString m;
  // Restricted to withholding, so invoice 2 is skipped. The value of invoice 1 is 1000 less 100 of
  // reimbursement less 50 of service 3, that is 850.
  ASSERT_EQ(Integrar("1", {{"pSomenteRetencao", "1"}}, &m).status, RunResult::Status::Concluido) << m.toStdString();
  EXPECT_EQ(Linhas("select NUMERONF, VALORCONTABIL from LCTOFISENT"), (QList<QVariantList>{{"1", "850.00"}}));
  // The two tables are joined without a condition; this works because each holds exactly one row
  // here, and the first column then proves that the keys agree.
  EXPECT_EQ(Linha("select r.CHAVELCTOFISENT = e.CHAVELCTOFISENT, r.VALORIRRF, r.DATAIRRF, r.DATAPGTOPISCOFINSCSLL,"
                  " r.CODIGOCFOP, r.CODIGOTABCTBFIS, r.CHAVEORIGEM from LCTOFISENTRETIDO r, LCTOFISENT e"),
            (QVariantList{"true", "12.75", "2026-12-05", "2027-01-10", "9002001", "21", "FN|1|1|1|"}));
  // The nature line of a withheld entry carries no accounting table.
  EXPECT_EQ(Linha("select CODIGOTABCTBFIS from LCTOFISENTCFOP"), (QVariantList{QVariant()}));
  // The office outside Joinville: status F, on the entry and the withheld entry.
  EXPECT_EQ(Linha("select VALOR from LCTOFISENTVALORISS where CODIGOCAMPO = 147"), (QVariantList{"F"}));
  EXPECT_EQ(Linha("select VALOR from LCTOFISENTRETIDOVALORISS where CODIGOCAMPO = 147"), (QVariantList{"F"}));

  // Without the restriction invoice 2 joins in, at 1000 - 100 = 900. Invoice 1 is replaced and not
  // doubled, and the withheld table still has one row.
  ASSERT_EQ(Integrar("1").status, RunResult::Status::Concluido);
  EXPECT_EQ(Linhas("select NUMERONF, VALORCONTABIL, CODIGOTIPODCTOSINTEGRA from LCTOFISENT order by 1"),
            (QList<QVariantList>{{"1", "850.00", "99"}, {"2", "900.00", "99"}}));
  EXPECT_EQ(Contar("LCTOFISENTRETIDO"), 1);

  // An office in Joinville: S with withheld ISS, else P.
  FConexao->ExecuteDirect(
      "insert into CFOP (CODIGOEMPRESA, CODIGOESTAB, CODIGOCFOP, CODIGOTABCTBFISVLRCONTABIL) values (1, 4, 9002001, "
      "41)");
  Nota(4, 5, 1, 1, "0", {.bruto = "100", .baseRetido = "100", .retido = "2"}, {{1, "1", "100"}});
  Nota(4, 6, 1, 1, "0", {.bruto = "100"}, {{1, "1", "100"}});
  ASSERT_EQ(Integrar("1", {{"pCodigoEscrit", "4"}}).status, RunResult::Status::Concluido);
  // The entries of office 1 are still in the table with status F, so the prefix FN|4| limits the
  // check to the two new ones.
  EXPECT_EQ(Linhas("select e.NUMERONF, v.VALOR from LCTOFISENTVALORISS v join LCTOFISENT e on e.CODIGOEMPRESA ="
                   " v.CODIGOEMPRESA and e.CHAVELCTOFISENT = v.CHAVELCTOFISENT where v.CODIGOCAMPO = 147 and"
                   " e.CHAVEORIGEM starting 'FN|4|' order by 1"),
            (QList<QVariantList>{{"5", "S"}, {"6", "P"}}));
}

TEST_F(EntradasFiscais, ItemRowsProductsAndTheClosingOfTheNatureLine) {
  // The rate of 2 comes from this setting and appears on the item rows even where the invoice has
  // no ISS base and the value is zero.
  FConexao->ExecuteDirect("update CFGESCRITORIO set ALIQISS = 2");
  FConexao->ExecuteDirect("update SERVICOESCRIT set ISS = '0', INTEGRACAOFISCAL = 'I' where CODIGOSERVICOESCRIT = 5");
  // A negative amount on an ordinary service works as a discount for the items after it: 100
  // stays, 50 - 30 = 20. SEQ runs 1, 2 over the rows written, without a gap for the absorbed item.
  // In the next invoice -30 absorbs 20 and leaves 10, so 50 becomes 40.
  Nota(1, 1, 1, 1, "0", {.bruto = "120"}, {{1, "1", "100"}, {1, "1", "-30"}, {1, "1", "50"}});
  Nota(1, 2, 1, 1, "0", {.bruto = "40"}, {{1, "1", "-30"}, {1, "1", "20"}, {1, "1", "50"}});
  // The base of 100 is divided over the items as 40 and 60, with ISS of 0.80 and 1.20 that add up
  // to the 2 of the invoice. Two units for 60 give a unit value of 30.
  Nota(1, 3, 1, 1, "0", {.bruto = "100", .baseIss = "100", .iss = "2"}, {{1, "1", "40"}, {5, "2", "60"}});
  ASSERT_EQ(Integrar("1").status, RunResult::Status::Concluido);
  EXPECT_EQ(Linhas("select e.NUMERONF, p.SEQ, p.VALORTOTAL, p.BASECALCULOISS, p.ALIQISS, p.VALORISS, p.OUTRASISS,"
                   " p.QUANTIDADE, p.VALORUNITARIO, p.UNIDADEMEDIDA from LCTOFISENTPRODUTO p join LCTOFISENT e on"
                   " e.CODIGOEMPRESA = p.CODIGOEMPRESA and e.CHAVELCTOFISENT = p.CHAVELCTOFISENT order by 1, 2"),
            (QList<QVariantList>{{"1", "1", "100.00", "0.00", "2.0000", "0.00", "100.00", "1.00000", "100.00", "MES"},
                                 {"1", "2", "20.00", "0.00", "2.0000", "0.00", "20.00", "1.00000", "20.00", "MES"},
                                 {"2", "1", "40.00", "0.00", "2.0000", "0.00", "40.00", "1.00000", "40.00", "MES"},
                                 {"3", "1", "40.00", "40.00", "2.0000", "0.80", "0.00", "1.00000", "40.00", "MES"},
                                 {"3", "2", "60.00", "60.00", "2.0000", "1.20", "0.00", "2.00000", "30.00", "UN"}}));
  // Products of the client company, made once.
  EXPECT_EQ(Linhas("select CODIGOEMPRESA, CODIGOPRODUTO, REFERENPRODUTO, CODIGOGRUPOPRODUTO from PRODUTO order by 2"),
            (QList<QVariantList>{{"2", "1", "HONORÁRIOS CONTÁBEIS", "9"}, {"2", "2", "Consultoria Fiscal", "9"}}));
  // Invoice 3: 60 of a service without ISS lies outside the base and is exempt.
  EXPECT_EQ(Linha("select c.ISENTASIMPOSTO, c.OUTRASIMPOSTO from LCTOFISENTCFOP c join LCTOFISENT e on"
                  " e.CHAVELCTOFISENT = c.CHAVELCTOFISENT and e.CODIGOEMPRESA = c.CODIGOEMPRESA where e.NUMERONF = 3"),
            (QVariantList{"0.00", "0.00"}));
}

TEST_F(EntradasFiscais, ARerunReplacesTheEntryAsTheInvoiceChanged) {
  Nota(1, 1, 1, 1, "0", {.bruto = "10", .baseIrrf = "10", .irrf = "0.15"}, {{1, "1", "10"}});
  ASSERT_EQ(Integrar("1;2").status, RunResult::Status::Concluido);
  EXPECT_EQ(Contar("LCTOFISENTRETIDO"), 1);
  // The NFS-e number arrived and the withholding was undone.
  NFSe(1, "202600000000555");
  // There is no where clause because the test has a single invoice. Bases and values at zero mean
  // that nothing is withheld any more.
  FConexao->ExecuteDirect("update SERVICONOTA set BASEIRRF = 0, VALORIRRF = 0");
  ASSERT_EQ(Integrar("1;2").status, RunResult::Status::Concluido);
  // The number changes from 1 to 555 but CHAVEORIGEM does not, and by it the rerun replaces the
  // entry instead of adding a second one.
  EXPECT_EQ(Linhas("select NUMERONF, COMPLHIST, CDMODELO, CHAVEORIGEM from LCTOFISENT"),
            (QList<QVariantList>{{"555", "202600000000555", "55", "FN|1|1|1|"}}));
  EXPECT_EQ(Linhas("select NUMERONF, CHAVEORIGEM from LCTOFISSAI"), (QList<QVariantList>{{"555", "FN|1|1|1|"}}));
  // The new run writes no withheld row, so this checks that it also removes the one written
  // before.
  EXPECT_EQ(Contar("LCTOFISENTRETIDO"), 0);
  // Cancelled: out of the client's books, marked in the office's.
  FConexao->ExecuteDirect("update SERVICONOTA set CANCELADANS = '1'");
  // The books differ on a cancelled invoice: the inbound entry is deleted and none is written, the
  // outbound one remains with the cancelled mark.
  ASSERT_EQ(Integrar("1;2").status, RunResult::Status::Concluido);
  EXPECT_EQ(Contar("LCTOFISENT"), 0);
  EXPECT_EQ(Linhas("select CANCELADA, CDSITUACAO from LCTOFISSAI"), (QList<QVariantList>{{"1", "2"}}));
}

// --- The whole run -------------------------------------------------------

TEST_F(EntradasFiscais, BothMovementsTwiceLeaveOneSetAndAFaultLateInTheWriteLeavesTheFirstRunWhole) {
  // Puts client 1 in Joinville, whose ISS fields are filled without asking. Together with the file
  // of answers for the outbound side this gives rows to the ISS field tables of both movements.
  FConexao->ExecuteDirect("update CLIENTE set SIGLAESTADO = 'SC', CODIGOMUNIC = 137 where CODIGOCLIENTE = 1");
  QFile f(FPasta.filePath("iss.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("10=ABC\n");
  f.close();
  Nota(1, 1, 1, 1, "0", {.bruto = "100", .baseIss = "100", .iss = "5", .baseIrrf = "100", .irrf = "1.5"},
       {{1, "1", "60"}, {5, "1", "40"}});
  Nota(1, 2, 2, 2, "0", {.bruto = "700", .baseIrrf = "700", .irrf = "10.5"}, {{5, "1", "700"}});
  Nota(1, 3, 1, 1, "1", {.bruto = "50"}, {{1, "1", "50"}});
  const Valores_ itens{{"pDetalharPisCofins", "1"}, {"pArquivoISS", f.fileName()}};
  // Every table's rows but the moment they were written.
  const auto foto = [this] { return Foto(*FConexao); };
  QString m;
  ASSERT_EQ(Integrar("1;2", itens, &m).status, RunResult::Status::Concluido) << m.toStdString();
  EXPECT_TRUE(m.contains("Registros gerados nas saídas: 3")) << m.toStdString();
  EXPECT_TRUE(m.contains("Registros gerados nas entradas: 2")) << m.toStdString();
  const QStringList primeira = foto();
  // An empty table would compare equal to itself and prove nothing, so the invoices above have to
  // reach every table. A table added to TabelasLancamento needs an invoice here that fills it.
  for (const char* t : zuli::fiscal::TabelasLancamento) EXPECT_GT(Contar(t), 0) << t;
  const int pessoas = Contar("PESSOA"), produtos = Contar("PRODUTO");

  ASSERT_EQ(Integrar("1;2", itens).status, RunResult::Status::Concluido);
  // The second run draws new keys but must leave the same rows, without duplicates or leftovers.
  EXPECT_EQ(foto(), primeira);

  // The tenth table refuses a row: the whole second run is undone.
  FConexao->ExecuteDirect("alter table LCTOFISENTRETIDO add constraint CKRETIDOTESTE check (VALORCONTABIL < 500)");
  {
    // The guard sits in a block of its own so that the constraint is gone before the next run,
    // which has to write the 700 of invoice 2 again.
    const auto tirar =
        qScopeGuard([this] { FConexao->ExecuteDirect("alter table LCTOFISENTRETIDO drop constraint CKRETIDOTESTE"); });
    // Persons and products are removed so that the failing run has to make them anew; the counts
    // below show that they survive although its entries are undone. Person 60 was inserted by
    // SetUp and is kept.
    FConexao->ExecuteDirect("delete from PRODUTO");
    FConexao->ExecuteDirect("delete from PESSOA where CODIGOPESSOA <> 60");
    // A refused write still ends with the status Concluido, so the message is the sign that
    // nothing was saved. A caller that looks at the status alone would miss it.
    ASSERT_EQ(Integrar("1;2", itens, &m).status, RunResult::Status::Concluido);
    EXPECT_TRUE(m.contains("Nenhum lançamento foi gravado")) << m.toStdString();
  }
  // The first run's entries stand; what the failed run made anew is found by the next one.
  const int refeitas = Contar("PESSOA"), refeitos = Contar("PRODUTO");
  EXPECT_EQ(refeitas, pessoas);
  EXPECT_EQ(refeitos, produtos);
  // The constraint is gone, so this run writes its entries and must find the remade persons and
  // products instead of creating more.
  ASSERT_EQ(Integrar("1;2", itens).status, RunResult::Status::Concluido);
  EXPECT_EQ(Contar("PESSOA"), refeitas);
  EXPECT_EQ(Contar("PRODUTO"), refeitos);
  EXPECT_EQ(Contar("LCTOFISSAI"), 3);
  EXPECT_EQ(Contar("LCTOFISENT"), 2);
}

// Read and set aside a slice at a time, a run writes what one slice of the
// whole period writes: the same rows under the same keys, over an earlier run
// whose entries it replaces and one invoice cancelled since.
TEST_F(EntradasFiscais, SlicesOfTheInvoicesWriteTheRowsOfOneSlice) {
  Nota(1, 1, 1, 1, "0", {.bruto = "100", .baseIss = "100", .iss = "5", .baseIrrf = "100", .irrf = "1.5"},
       {{1, "1", "60"}, {5, "1", "40"}});
  Nota(1, 2, 2, 2, "0", {.bruto = "700", .baseIrrf = "700", .irrf = "10.5"}, {{5, "1", "700"}});
  Nota(1, 3, 1, 1, "1", {.bruto = "50"}, {{1, "1", "50"}});
  Nota(1, 4, 2, 1, "0", {.bruto = "80", .baseIrrf = "80", .irrf = "1.2"}, {{1, "1", "30"}, {5, "2", "25"}});
  Nota(1, 5, 1, 2, "0", {.bruto = "90", .baseIss = "90", .iss = "4.5"}, {{5, "3", "30"}});
  const auto foto = [this] { return Foto(*FConexao); };
  // Runs both movements with the given number of invoices per slice and returns the messages. It
  // uses EXPECT because ASSERT returns without a value and can't be used in a function that
  // returns one.
  const auto integrar = [this](int porLote) {
    auto p = Integracao("1;2", {{"pDetalharPisCofins", "1"}});
    p->SetNotasPorLote(porLote);
    const RunResult r = Rodar(*p);
    EXPECT_EQ(r.status, RunResult::Status::Concluido) << r.mensagem.toStdString();
    return p->TextoMensagens();
  };
  QStringList umLote;
  // 1000 comes first since it holds the five invoices in one slice and gives the reference. 1 puts
  // a slice border after every invoice; 2 leaves an odd invoice in the last slice.
  for (const int porLote : {1000, 1, 2}) {
    SCOPED_TRACE(porLote);
    // Each size starts without entries. Persons and products stay, so that their codes are the
    // same in the three snapshots.
    for (const char* t : {"LCTOFISSAI", "LCTOFISENT", "LCTOFISENTRETIDO"})
      FConexao->ExecuteDirect(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    // Undoes the cancellation of the previous round, so that the first run writes an inbound entry
    // for invoice 4 and the second has one to remove.
    FConexao->ExecuteDirect("update SERVICONOTA set CANCELADANS = '0' where NUMERONS = 4");
    integrar(porLote);
    FConexao->ExecuteDirect("update SERVICONOTA set CANCELADANS = '1' where NUMERONS = 4");
    // Outbound counts the five invoices, cancelled ones included. Inbound leaves out invoices 3
    // and 4, cancelled by now, which gives 3.
    const QString m = integrar(porLote);
    EXPECT_TRUE(m.contains("Registros gerados nas saídas: 5")) << m.toStdString();
    EXPECT_TRUE(m.contains("Registros gerados nas entradas: 3")) << m.toStdString();
    const QStringList f = foto();
    if (porLote == 1000)
      umLote = f;
    else
      EXPECT_EQ(f.join('\n').toStdString(), umLote.join('\n').toStdString());
  }
  // The replacing entries take keys of their own, never one a run drew before.
  EXPECT_EQ(Linhas("select count(distinct CHAVELCTOFISSAI), min(CHAVELCTOFISSAI) > 10 from LCTOFISSAI"),
            (QList<QVariantList>{{"5", "true"}}));
}

TEST_F(LancamentosFiscais, TheUsersCancelStopsTheRunWithNothingWritten) {
  Nota(1, 1, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});
  Nota(1, 2, 1, 1, "0", {.bruto = "10"}, {{1, "1", "10"}});
  auto p = Integracao("1;2");
  // The hook takes the place of the generating step and is called once per movement. It asks for
  // the cancel just before movement 2 and then calls the real generator, so the stop comes from
  // the generator noticing the request in the middle of a run.
  p->Construtor = [](TZuliDPExportFinFiscal& x, int movimento) {
    if (movimento == 2) x.GetProgresso().Cancelar();
    zuli::fiscal::GerarLancamentos(x, movimento);
  };
  const RunResult r = Rodar(*p);
  // Unlike a write refused by the database, a cancel ends with the status Falhou. With no outbound
  // head written, the two invoices can be integrated again by a new run.
  EXPECT_EQ(r.status, RunResult::Status::Falhou);
  EXPECT_TRUE(r.mensagem.contains("Integração interrompida pelo usuário")) << r.mensagem.toStdString();
  EXPECT_EQ(Contar("LCTOFISSAI"), 0);
}

}  // namespace
