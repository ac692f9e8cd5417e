// The provider and client fields of a note: cleaned, checked and reported
// with their exact texts, the batch marked; the ISS rate's precedence and the
// small code converters.
#include <platform/db.h>

#include <functional>

#include "rps_fixture.h"
#include "rps_linha.h"

using namespace platform;
using zuli::rps::ContextoRps;
using zuli::test::Colunas;
using zuli::test::D;

namespace {

// Exercises the getters that read a note's provider, client and service fields, first on rows
// built from column maps and later on tables filled by SQL. In the map-based tests a small struct
// joins a valid client and complement with a case's overrides and fills the context's caches, so a
// getter sees one changed column at a time. A getter returns its value and, separately, may add a
// warning to the message tree and raise the context's error flag. The database tests put the
// exception rows in place before the context reads them, and load a note's items before asking for
// what depends on them.
const Colunas ClienteValido{
    {"SERIENS", QStringLiteral("A")},
    {"NUMERONS", 15},
    {"CODIGOCLIENTE", 7},
    {"TOMADOR_DOC", QStringLiteral("11.444.777/0001-61")},
    {"CEPENDERCLIENTE", QStringLiteral("88015-100")},
    {"LOGRADCLIENTE", QStringLiteral("RUA")},
    {"ENDERECOCLIENTE", QStringLiteral("BOCAIUVA")},
    {"BAIRROENDERCLIENTE", QStringLiteral("CENTRO")},
    {"EMAILCLIENTE", QStringLiteral("a@cliente.com.br;b@cliente.com.br")},
    {"CODIGOMUNICRAIS", 8105},
    {"CODIGOFEDERALCLIENTE", 4205407},
    {"CODIGORAISESCRIT", 8105},
    {"CODIGOFEDERALESCRIT", 4205407},
    {"NOMEMUNIC", QStringLiteral("FLORIANOPOLIS")},
    {"SIGLAESTADO", QStringLiteral("SC")},
    {"INSCRFEDERAL", QStringLiteral("11.222.333/0001-81")},
    {"CEPENDERESTAB", QStringLiteral("88.010-000")},
    {"EMAILESTAB", QString(100, u'x')},
};

// The service rendered in São José (IBGE 4216602, the register's own code 8233).
const Colunas ComplementoValido{{"CODIGOTRIBMUNICSERVICO", QStringLiteral("0101")},
                                {"CODIGOMUNICRAISLOCALTRIB", QStringLiteral("8105")},
                                {"CODIGOFEDERAL", 4216602},
                                {"CODIGORAIS", 8233}};

// The context holds a pointer to this object's own message tree, so the two must live together: a
// copied Nota would still report into the tree of the one it was copied from.
struct Nota {
  ContextoRps ctx;
  MessageTree arvore;
  explicit Nota(const Colunas& rps, const Colunas& complemento = {}) {
    ctx.FMsgTree = &arvore;
    Colunas c = ComplementoValido;
    for (const auto& [k, v] : complemento) c[k] = v;
    // A column the valid client already has keeps its valid value here even when the case
    // overrides it; the override travels only in the row. A case that sets LOGRADCLIENTE to null
    // thus still describes the column by the text "RUA". Only columns unknown to the valid client,
    // such as ALIQISSNOTA, are taken from the case.
    Colunas tipos = ClienteValido;
    for (const auto& [k, v] : rps)
      if (!tipos.count(k)) tipos[k] = v;
    ctx.curCFGESCRITORIO = zuli::test::Linhas(tipos, {rps});
    // Overrides are already merged into c, so the same map serves as both description and row,
    // unlike the client's above.
    ctx.curSERVICONOTACOMPLEM = zuli::test::Linhas(c, {c});
    // Each cache is filled from its dataset by dereferencing it, so both datasets must be assigned
    // before these calls.
    zuli::rps::PreencherCaches(ctx, zuli::rps::CachesRps(), *ctx.curCFGESCRITORIO);
    zuli::rps::PreencherCaches(ctx, zuli::rps::CachesComplemento(), *ctx.curSERVICONOTACOMPLEM);
  }
};

// Result and report are checked apart, because a getter that complains still answers. The CEP
// 1234567 comes back as it is and is also reported, and the invalid CNPJ returns its bare digits
// while the message quotes it with the mask as typed.
TEST(CamposRps, EachClientCheckAnswersWhatItFoundAndReportsWithItsExactText) {
  using Getter = std::function<QString(ContextoRps&)>;
  const Getter cep = [](ContextoRps& c) { return zuli::rps::PegarCEPTomador(c); };
  const Getter doc = [](ContextoRps& c) { return zuli::rps::PegarInscrFederalTomador(c); };
  // The number is the length limit, and 0 means no cut: "RUA BOCAIUVA" comes back whole, while the
  // limit of 3 in the next getter turns "CENTRO" into "CEN".
  const Getter ender = [](ContextoRps& c) { return zuli::rps::PegarEnderTomador(c, 0); };
  const Getter bairro = [](ContextoRps& c) { return zuli::rps::PegarBairroTomador(c, 3); };
  const Getter email = [](ContextoRps& c) { return zuli::rps::PegarEmailTomador(c, 0); };
  // The RAIS code is numeric and becomes text here so that one table can hold every getter; a
  // missing code therefore shows as "0", not as an empty string.
  const Getter rais = [](ContextoRps& c) { return QString::number(zuli::rps::PegarCodigoRaisMunicipioTomador(c)); };
  const Getter trib = [](ContextoRps& c) { return zuli::rps::PegarCodigoTributacaoMunicipio(c, true); };
  const Getter local = [](ContextoRps& c) { return zuli::rps::PegarCodigoMunicRaisLocalTrib(c, true); };
  const Getter ibgeTomador = [](ContextoRps& c) { return zuli::rps::PegarCodigoIbgeTomador(c); };
  const Getter ibgeServico = [](ContextoRps& c) { return zuli::rps::PegarCodigoIbgePrestacaoServico(c); };
  // With false the complement is ignored: the fixture's complement still says 4216602, yet the
  // expected answer is the office's own 4205407.
  const Getter ibgeSemComplemento = [](ContextoRps& c) { return zuli::rps::PegarCodigoIbgePrestacaoServico(c, false); };
  // Builds the expected warning around the code that was found. 42054071 has eight digits and is
  // quoted as it stands, and an office without a federal code is quoted with its register code,
  // 8105.
  const auto semIbge = [](const char* visto) {
    return QStringLiteral(
               "RPS \"A 15\": O elemento CodigoMunicipio pede o código IBGE do município, de 7 dígitos, e "
               "o cadastro de municípios tem \"%1\": informe o Código IBGE do município.")
        .arg(QString::fromLatin1(visto));
  };
  // Columns left out of a case keep their valid values, so an empty map means the valid note. A
  // null and an empty text are separate inputs: the street type is tested with null, the district
  // with "".
  const struct {
    const char* caso;
    Getter getter;
    Colunas rps, complemento;
    QString resultado;
    QString mensagem;  // empty: no report
  } casos[] = {
      {"CEP com máscara", cep, {{"CEPENDERCLIENTE", "12.345-678"}}, {}, "12345678", ""},
      {"CEP de 7 dígitos",
       cep,
       {{"CEPENDERCLIENTE", "1234567"}},
       {},
       "1234567",
       "Cliente 7 com CEP incorreto :1234567"},
      {"CNPJ válido", doc, {}, {}, "11444777000161", ""},
      {"CPF válido", doc, {{"TOMADOR_DOC", "111.444.777-35"}}, {}, "11144477735", ""},
      {"documento inválido",
       doc,
       {{"TOMADOR_DOC", "11.444.777/0001-62"}},
       {},
       "11444777000162",
       "Cliente 7 com CPF/CNPJ inválido:11.444.777/0001-62"},
      {"endereço", ender, {}, {}, "RUA BOCAIUVA", ""},
      {"sem logradouro", ender, {{"LOGRADCLIENTE", QVariant()}}, {}, " BOCAIUVA", "Cliente 7 não possui LOGRADOURO"},
      {"bairro cortado", bairro, {}, {}, "CEN", ""},
      {"sem bairro", bairro, {{"BAIRROENDERCLIENTE", ""}}, {}, "", "Cliente 7 com BAIRRO incorreto :"},
      {"e-mails", email, {}, {}, "a@cliente.com.br;b@cliente.com.br", ""},
      {"sem e-mail", email, {{"EMAILCLIENTE", "  "}}, {}, "", "Cliente 7 não possui E-MAIL"},
      {"sem RAIS",
       rais,
       {{"CODIGOMUNICRAIS", QVariant()}},
       {},
       "0",
       "Município do cliente 7 (FLORIANOPOLIS - SC) não possui código RAIS"},
      {"sem tributação no município",
       trib,
       {},
       {{"CODIGOTRIBMUNICSERVICO", ""}},
       "",
       "RPS \"A 15\": Código Tributação Município/Código Municipal do Serviço não informado. Por favor informe o "
       "mesmo no complemento da nota ou acesse o menu Utilitários/Gerar Código Tributação Município/Código "
       "Municipal do Serviço-RPS"},
      {"sem local de tributação",
       local,
       {},
       {{"CODIGOMUNICRAISLOCALTRIB", QVariant()}},
       "",
       "RPS \"A 15\": Local de tributação não informado. Por favor verifique o complemento do RPS"},
      // A municipality as the ABRASF schemas name it: 7 IBGE digits.
      {"IBGE do tomador", ibgeTomador, {}, {}, "4205407", ""},
      {"IBGE do tomador no RAIS",
       ibgeTomador,
       {{"CODIGOFEDERALCLIENTE", QVariant()}, {"CODIGOMUNICRAIS", 4209102}},
       {},
       "4209102",
       ""},
      {"tomador sem código de 7 dígitos",
       ibgeTomador,
       {{"CODIGOFEDERALCLIENTE", 42054071}},
       {},
       "42054071",
       semIbge("42054071")},
      {"serviço no município do complemento", ibgeServico, {}, {}, "4216602", ""},
      {"serviço sem município no complemento",
       ibgeServico,
       {},
       {{"CODIGOFEDERAL", QVariant()}, {"CODIGORAIS", QVariant()}},
       "4205407",
       ""},
      {"nota sem complemento", ibgeSemComplemento, {}, {}, "4205407", ""},
      {"escritório só com o código do cadastro",
       ibgeSemComplemento,
       {{"CODIGOFEDERALESCRIT", QVariant()}},
       {},
       "8105",
       semIbge("8105")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // A new note for each case starts with an empty tree and a lowered error flag, so one case's
    // report cannot count in the next.
    Nota n(c.rps, c.complemento);
    EXPECT_EQ(c.getter(n.ctx), c.resultado);
    // The flag must rise exactly when a message is expected, even though the message itself is
    // only of the warning kind.
    EXPECT_EQ(n.ctx.FOcorreramErros, !c.mensagem.isEmpty());
    if (c.mensagem.isEmpty()) {
      EXPECT_TRUE(n.arvore.empty()) << n.arvore.toText().toStdString();
    } else {
      // Stops the test here if the count differs, since the next lines index the first root.
      ASSERT_EQ(n.arvore.roots().size(), 1u);
      EXPECT_EQ(n.arvore.roots()[0]->text, c.mensagem);
      EXPECT_EQ(n.arvore.roots()[0]->kind, static_cast<int>(TnTipoMensagem::ntMsgAviso));
    }
  }
}

// The provider's e-mail of 100 characters is cut to 80, and the client's list "a@…;b@…" yields
// just its first address. Masks are dropped from the CNPJ and the CEP.
TEST(CamposRps, TheProviderFieldsAreCleanedWithoutAReport) {
  Nota n({});
  EXPECT_EQ(zuli::rps::PegarInscrFederalEscrit(n.ctx), "11222333000181");
  EXPECT_EQ(zuli::rps::PegarCEPPrestador(n.ctx), "88010000");
  EXPECT_EQ(zuli::rps::PegarEmailPrestadorUnico(n.ctx), QString(80, u'x'));
  EXPECT_EQ(zuli::rps::PegarEmailTomadorUnico(n.ctx), "a@cliente.com.br");
  EXPECT_TRUE(n.arvore.empty());
}

// The municipal code is split before its last two digits, "1401" giving "14.01" and "101" giving
// "1.01". Two digits split one and one, the second padded, so "14" is "1.04". A text already
// dotted, one of five digits and an empty one pass unchanged.
TEST(CamposRps, CodeConvertersKeepTheirShapes) {
  const std::pair<const char*, const char*> municipais[] = {{"14", "1.04"},     {"101", "1.01"},    {"1401", "14.01"},
                                                            {"14.01", "14.01"}, {"12345", "12345"}, {"", ""}};
  for (const auto& [codigo, esperado] : municipais)
    EXPECT_EQ(zuli::rps::FormatarCodigoMunicipal(codigo), esperado) << codigo;
  // The TOM code always has four characters here: blanks are trimmed, a short code is padded with
  // a zero on the left and a longer one keeps its first four.
  EXPECT_EQ(zuli::rps::ExtraiCodigoTOM(" 123 "), "0123");
  EXPECT_EQ(zuli::rps::ExtraiCodigoTOM("12345"), "1234");
  // An empty text does not count as zeros, and neither does "0,0", because of its comma.
  const std::pair<const char*, bool> zeros[] = {{"000", true}, {"0", true}, {"0,0", false}, {"", false}, {"01", false}};
  for (const auto& [texto, esperado] : zeros) EXPECT_EQ(zuli::rps::EhZeros(texto), esperado) << texto;
}

// Matching whole words keeps "Rua das Avencas" from becoming an avenue and "VIADUTO" from being
// read as "VIA". Abbreviations such as "Av." and "Trav." are expanded, and an empty street or a
// type not recognised, like "Largo", gives "RUA".
TEST(CamposRps, TheStreetTypeIsAWholeWordOfTheStreet) {
  const std::pair<const char*, const char*> casos[] = {
      {"Av. Beira Mar", "AVENIDA"},   {"AVENIDA BRASIL", "AVENIDA"},
      {"Rua das Avencas", "RUA"},     {"TRAVESSA DAS FLORES", "TRAVESSA"},
      {"Trav. Ratcliff", "TRAVESSA"}, {"VIADUTO DO CHA", "VIADUTO"},
      {"Via Expressa", "VIA"},        {"Rodovia SC-401", "RODOVIA"},
      {"Sítio Alegre", "SÍTIO"},      {"SUP QUADRA 102", "SUP QUADRA"},
      {"Vila Nova", "VILA"},          {"", "RUA"},
      {"Largo da Ordem", "RUA"},
  };
  for (const auto& [rua, tipo] : casos)
    EXPECT_EQ(zuli::rps::PegarTipoLogradouro(QString::fromUtf8(rua)), QString::fromUtf8(tipo)) << rua;
}

class AliquotaRps : public zuli::test::BaseRps {
 protected:
  // Client 7's ISS exception in office 1, with municipal code 1401 and rate 4.
  void excecao(int cfgMinimo) {
    // Both tables are emptied on each call, the links before the exceptions they refer to, so
    // calls in a loop never pile up rows; a negative argument stops right after this and leaves no
    // exception.
    FConexao->ExecuteDirect("DELETE FROM SERVICOCONTRATOEXCECAOISS");
    FConexao->ExecuteDirect("DELETE FROM EXCECAOISS");
    if (cfgMinimo < 0) return;
    FConexao->ExecuteDirect(
        "INSERT INTO EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO,"
        " VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO, CODIGOMUNICIPAL)"
        " VALUES (1, 'ISS', 'SC', 8105, 1, 0, 4, 'NOR', ?, 0, '1401')",
        {cfgMinimo});
    FConexao->ExecuteDirect(
        "INSERT INTO SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) VALUES (1, 7, 1)");
  }
};

// A rate of zero counts as not given and passes the choice on: 5, then 3, then the exception's 4,
// then the office's 2. With the minimum setting at 1 the exception's 4 is passed over and the
// office's 2 applies.
TEST_F(AliquotaRps, TheNotesRateComesFirstThenTheWithheldOneThenTheExceptionThenTheOffices) {
  const struct {
    const char* caso;
    const char *nota, *retido;
    int cfgMinimo;  // -1: no exception
    const char* esperado;
  } casos[] = {
      {"da nota", "5", "3", 0, "5"},        {"retida", "0", "3", 0, "3"},
      {"da exceção", "0", "0", 0, "4"},     {"exceção pelo mínimo retido", "0", "0", 1, "2"},
      {"do escritório", "0", "0", -1, "2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    excecao(c.cfgMinimo);
    // The client code 7 comes from the valid client and, with office 1 set below, is what links
    // this note to the exception row.
    Nota n({{"ALIQISSNOTA", D(c.nota)}, {"ALIQISSRETIDONOTA", D(c.retido)}});
    n.ctx.FParCodigoEscrit = 1;
    n.ctx.FCfgEscritorio.AliquotaIssPadrao = Decimal(2);
    EXPECT_EQ(zuli::rps::PegarAliquota(n.ctx), Decimal::fromString(c.esperado));
  }
  // Takes only the office code, so the rate set on the contexts above plays no part in this
  // answer.
  EXPECT_EQ(zuli::rps::PegarAliquotaIssPadraoEscrit(1), Decimal(2));
}

// In note 1 the first item carries no code, so the second item's 0702 answers, as "07.02". Note 2
// has no item with a code and gets the exception's 1401.
TEST_F(AliquotaRps, TheMunicipalCodeIsTheFirstItemsOrElseTheExceptions) {
  excecao(0);
  nota("A", 1, 7, {{1, "10.00"}, {1, "20.00", nullptr, nullptr, "1", "0702"}});
  nota("A", 2, 7, {{1, "10.00"}});
  ContextoRps ctx;
  ctx.FParCodigoEscrit = 1;
  zuli::rps::CarregarDadosRps(ctx, 1, "A", 1, 2);
  zuli::rps::CarregarItensNota(ctx, 1, "A", 1);
  EXPECT_EQ(zuli::rps::PegarCodigoMunicipal(ctx, true), "07.02");
  // The current row and the loaded items must belong to the same note, so moving to note 2 goes
  // together with loading its items.
  ctx.curCFGESCRITORIO->next();
  zuli::rps::CarregarItensNota(ctx, 1, "A", 2);
  EXPECT_EQ(zuli::rps::PegarCodigoMunicipal(ctx, true), "14.01");
  EXPECT_EQ(zuli::rps::PegarCodigoMunicipalNumeric(ctx), "1401");
}

// The range's items and exceptions are read once for all its notes: each
// note still gets its own items in their order, each client its own first
// exception, and a note or client outside the range is read on its own.
TEST_F(AliquotaRps, EachNoteOfTheRangeGetsItsOwnItemsAndEachClientItsOwnException) {
  excecao(-1);
  // The client may already be in the database, so it is added only when missing.
  if (!nDMSQLDataSet().PegarTemRegistro("CLIENTE", "CODIGOCLIENTE", "CODIGOCLIENTE = 8")) {
    cliente(8, "SC", 8105);
    contrato(1, 8);
  }
  // Client 7: two exceptions, the lower code first whatever the insertion order.
  for (const auto& [codigo, aliquota, municipal] :
       {std::tuple{3, "5", "0901"}, std::tuple{2, "4", "1401"}, std::tuple{4, "6", "1701"}})
    FConexao->ExecuteDirect(
        "INSERT INTO EXCECAOISS (CODIGOEXCECAOISS, DESCREXCECAOISS, SIGLAESTADO, CODIGOMUNIC, CODIGOIMPOSTO,"
        " VARIACAOIMPOSTO, ALIQISS, NORMALRETIDO, CFGVALORMINIMOISSRETIDO, VALORMINIMOISSRETIDO, CODIGOMUNICIPAL)"
        " VALUES (?, 'ISS', 'SC', 8105, 1, 0, ?, 'NOR', 0, 0, ?)",
        {codigo, D(aliquota), municipal});
  // The link to exception 3 is inserted before the link to 2, so insertion order would give 0901
  // and 5, while the lower code gives the expected 1401 and 4.
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) VALUES (1, 7, 3)");
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) VALUES (1, 7, 2)");
  // Office 2's exception of client 8 is not office 1's.
  FConexao->ExecuteDirect(
      "INSERT INTO SERVICOCONTRATOEXCECAOISS (CODIGOESCRIT, CODIGOCLIENTE, CODIGOEXCECAOISS) VALUES (2, 8, 4)");
  nota("A", 1, 8, {{1, "100.00"}});
  nota("A", 2, 7, {{1, "10.00"}, {1, "20.00"}, {1, "30.00"}});
  nota("A", 3, 8, {});
  // Note 9 lies outside the range 1 to 3 loaded below.
  nota("A", 9, 7, {{1, "90.00"}});

  ContextoRps ctx;
  ctx.FParCodigoEscrit = 1;
  ctx.FCfgEscritorio.AliquotaIssPadrao = Decimal(2);
  zuli::rps::CarregarDadosRps(ctx, 1, "A", 1, 3);
  // Loads one note's items into the context and walks them from the first, returning their totals
  // in dataset order.
  const auto itens = [&](qint64 numero) {
    zuli::rps::CarregarItensNota(ctx, 1, "A", numero);
    QStringList r;
    Dataset& d = *ctx.curSERVICONOTAITEM;
    for (d.first(); !d.eof(); d.next()) r << d.field(ctx.ixVALORTOTALSERVNOTAITEM).asDecimal().toString();
    return r;
  };
  // Expected values go through Decimal and back to text, so both sides are written in the same
  // form.
  const auto valores = [](std::initializer_list<const char*> v) {
    QStringList r;
    for (const char* x : v) r << Decimal::fromString(QString::fromLatin1(x)).toString();
    return r;
  };
  // The notes are asked for out of order, and the empty note 3 follows notes with items, so items
  // left from an earlier call would show.
  EXPECT_EQ(itens(2), valores({"10.00", "20.00", "30.00"}));
  EXPECT_EQ(itens(1), valores({"100.00"}));
  EXPECT_EQ(itens(3), QStringList{});
  EXPECT_EQ(itens(9), valores({"90.00"})) << "fora da faixa";

  // Client 8 has no exception in office 1 and gets an empty code and a rate of 0, not the office's
  // default of 2: this lookup does not fall back. Asking twice, then returning to client 7, checks
  // that no answer leaks into the next.
  const struct {
    int cliente;
    const char *municipal, *aliquota;
  } casos[] = {{7, "1401", "4"}, {8, "", "0"}, {8, "", "0"}, {7, "1401", "4"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.cliente);
    QString municipal;
    Decimal aliquota;
    zuli::rps::PegarCamposExcecaoIss(ctx, 1, c.cliente, municipal, aliquota);
    EXPECT_EQ(municipal, c.municipal);
    EXPECT_EQ(aliquota, Decimal::fromString(c.aliquota));
  }
  // Office 2 is not the range's: its exception is read on its own.
  QString municipal;
  Decimal aliquota;
  zuli::rps::PegarCamposExcecaoIss(ctx, 2, 8, municipal, aliquota);
  EXPECT_EQ(municipal, "1701");
  EXPECT_EQ(aliquota, Decimal(6));
}

}  // namespace
