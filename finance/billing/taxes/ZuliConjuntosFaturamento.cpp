/*
 * Describes the billing run's in-memory tables twice over: as schemas that Abrir turns into open,
 * empty datasets, and as mappers that bind each column to a struct member. The two halves meet
 * only in the column names, written as text on both sides, so adding or renaming a column means
 * changing the schema and the mapper together. Each mapper is a function-local static, built on
 * the first call and shared by reference after that. Schemas are built anew on each call and hold
 * no state. Abrir has to run before rows are moved through a mapper.
 */
#include "ZuliConjuntosFaturamento.h"

namespace zuli::faturamento {

using platform::Dataset;
using platform::FieldDef;
using platform::FieldMapper;
using platform::FieldType;

namespace {

// These helpers keep the schema lists short: each sets just the members of FieldDef its type needs
// and leaves the rest at their defaults.
FieldDef inteiro(const char* n) { return {.name = n, .type = FieldType::Integer}; }
FieldDef pequeno(const char* n) { return {.name = n, .type = FieldType::SmallInt}; }
// The size is the column's width in characters and has to be given for each text column, as there
// is no default.
FieldDef texto(const char* n, int tamanho) { return {.name = n, .type = FieldType::String, .size = tamanho}; }
FieldDef data(const char* n) { return {.name = n, .type = FieldType::Date}; }
// Amounts stay exact in memory; the writing rounds them to their columns.
FieldDef valor(const char* n) { return {.name = n, .type = FieldType::Decimal, .precision = 18, .scale = 6}; }

}  // namespace

// A dataset that is already active only loses its rows: its columns are not defined again. So one
// dataset has to be opened with the same schema for its whole life; a second schema would not
// bring its columns in.
void Abrir(Dataset& d, const Esquema& e) {
  if (d.active()) {
    d.emptyDataSet();
  } else {
    // The definitions go in first, because createDataSet takes no argument and has nothing else to
    // build the columns from.
    d.setFieldDefs(e.campos);
    d.createDataSet();
  }
  // Runs on both paths, so a reopened dataset gets its schema's order back even if the run had set
  // another in between. With an empty index nothing is set here.
  if (!e.indice.isEmpty()) d.setIndexFieldNames(e.indice);
}

// The amounts and tax columns are appended by loops over their names, since they all share the
// decimal type of valor. The names have to match those in ColunasValores letter for letter.
Esquema EsquemaServicoNota() {
  QList<FieldDef> d{
      pequeno("CODIGOESCRIT"),         texto("SERIENS", 4),           inteiro("NUMERONS"),   inteiro("CODIGOCLIENTE"),
      texto("RAZAOSOCIALCLIENTE", 50), data("DATAINICIOATIVCLIENTE"), data("DATAEMISSAONS"), data("DATABASENS"),
      pequeno("VISTAPRAZO"),           pequeno("CODIGOCAIXACONTA")};
  for (const char* n : {"VALORBRUTO", "VALORSERVICO", "VALORBONIF", "VALORLIQUIDO", "VALORANTECIPADO"}) d << valor(n);
  d << texto("CANCELADANS", 1) << texto("IMPRESSANS", 1) << texto("OBSERVNOTA", 455) << texto("PERIODONOTA", 20);
  // Seven taxes, counting withheld ISS apart from ISS, with a base, a value and a rate each: 21
  // columns. The rates get the same six decimals as the amounts.
  for (const char* n :
       {"BASEIRRF",      "BASECSLL", "BASEPIS",     "BASECOFINS", "BASEISS",   "BASEINSS",      "VALORIRRF",
        "VALORCSLL",     "VALORPIS", "VALORCOFINS", "VALORISS",   "VALORINSS", "BASEISSRETIDO", "VALORISSRETIDO",
        "ALIQISSRETIDO", "ALIQISS",  "ALIQIRRF",    "ALIQINSS",   "ALIQCSLL",  "ALIQPIS",       "ALIQCOFINS"})
    d << valor(n);
  d << inteiro("CODIGOUSUARIO") << FieldDef{.name = "DATAHORALCTO", .type = FieldType::DateTime}
    << inteiro("ORIGEMDADO") << data("DATAVCTO") << inteiro("CALCULOUIMP");
  // The second member is the index. It is empty, so Abrir leaves the order of the headers to the
  // run.
  return {d, {}};
}

// A row is tied to its header by office, series and number, and told apart within it by
// SEQSERVNOTAITEM. DATASERVVAR and SEQSERVVAR lead on to the variable service it bills, under the
// same names as in EsquemaServicoVariavel.
Esquema EsquemaServicoNotaItem() {
  return {{pequeno("CODIGOESCRIT"),          texto("SERIENS", 4),           inteiro("NUMERONS"),
           pequeno("SEQSERVNOTAITEM"),       inteiro("CODIGOCLIENTE"),      inteiro("CODIGOSERVICOESCRIT"),
           inteiro("CODIGOSERVICOORIGINAL"), texto("NOMECLIENTE", 50),      texto("DESCRSERVICOESCRIT", 50),
           texto("FIXOVARIAVEL", 1),         valor("QTDADESERVNOTAITEM"),   valor("VALORUNITSERVNOTAITEM"),
           valor("VALORTOTALSERVNOTAITEM"),  data("DATASERVVAR"),           pequeno("SEQSERVVAR"),
           inteiro("SITANTECIPACAO"),        pequeno("CENTRALIZADO"),       texto("CODIGOMUNICIPAL", 15),
           texto("CODIGOATIVFEDERAL", 9),    texto("OBSSERVNOTAITEM", 255), texto("OBSERVLEITRANSP", 255)},
          {}};
}

// Holds two keys side by side: that of the variable service (office, client, service, date and
// sequence) and that of the invoice item billing it (series, number and item sequence). This lets
// the run go from either one to the other.
Esquema EsquemaServicoVariavel() {
  return {{pequeno("CODIGOESCRIT"), inteiro("CODIGOCLIENTE"), pequeno("CODIGOSERVICOESCRIT"),
           pequeno("CODIGOSERVICOORIGINAL"), data("DATASERVVAR"), pequeno("SEQSERVVAR"), texto("SERIENS", 4),
           inteiro("NUMERONS"), pequeno("SEQSERVNOTAITEM"), valor("VALORUNITSERVNOTAITEM")},
          {}};
}

// One function serves both shapes, so that the eleven shared columns cannot drift apart. The flag
// has to agree with the mapper used: ExcecaoNota for false, ExcecaoNotaIss for true.
Esquema EsquemaExcecao(bool iss) {
  QList<FieldDef> d{inteiro("CODIGOESCRIT"), texto("SERIENS", 4), inteiro("NUMERONS"), inteiro("CODIGOEXCECAO")};
  // Three characters have room for both kinds with a separator, such as "1,2", which the ISS
  // calculation splits into its numbers.
  if (iss) d << texto("NORMALRETIDO", 3);
  d << inteiro("CODIGOIMPOSTO") << inteiro("VARIACAOIMPOSTO") << valor("VALORSERVICO") << valor("VALORBONIF")
    << valor("BASEIMPOSTO") << valor("VALORIMPOSTO") << valor("ALIQIMPOSTO");
  if (iss) d << pequeno("CFGVALMINISSRETIDO") << valor("VALMINISSRETIDO");
  // The invoice key comes first in the index, so the exceptions of one invoice lie together,
  // ordered by exception code.
  return {d, QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS;CODIGOEXCECAO")};
}

// The index is the invoice key with no sequence after it, because a complement describes the
// invoice as a whole and not one of its items.
Esquema EsquemaServicoNotaComplem() {
  return {{inteiro("CODIGOESCRIT"), texto("SERIENS", 4), inteiro("NUMERONS"), inteiro("NATUREZAOPERACAO"),
           inteiro("REGIMEESPECIALTRIBUTACAO"), texto("OPTANTESIMPLESNACIONAL", 2), texto("INCENTIVADORCULTURAL", 2),
           texto("SIGLAESTADOLOCALPREST", 2), inteiro("CODIGOMUNICLOCALPREST"), inteiro("CODIGOCNAESERVICO"),
           texto("TIPOINSCRINTERMEDIARIO", 18), texto("RPSSUBSTITUIDO", 20), texto("CONSTRUCAOCIVIL", 20),
           texto("INTERMSERVICO", 20), texto("SITUACAOTRIBUTARIAIPM", 3), texto("CODIGOTRIBMUNICSERVICO", 20),
           texto("SIGLAESTADOLOCALTRIB", 2), inteiro("CODIGOMUNICLOCALTRIB")},
          QStringLiteral("CODIGOESCRIT;SERIENS;NUMERONS")};
}

// Each row is a pair, so a client with three sister clients takes three rows. The index on
// ClienteOrigem keeps those together.
Esquema EsquemaMatrizFilial() {
  return {{inteiro("ClienteOrigem"), inteiro("ClienteOldFil")}, QStringLiteral("ClienteOrigem")};
}

// No column names an invoice, so the rows alone do not say whose calculation the sums belong to.
// No mapper below covers this schema; its columns are reached by name.
Esquema EsquemaBasePCC() {
  return {{valor("BaseCSLL"), valor("BasePIS"), valor("BaseCOFINS"), valor("ValorCSLL"), valor("ValorPIS"),
           valor("ValorCOFINS")},
          {}};
}

// Kept in order of rate because the IRRF calculation matches earlier sums to an exception by
// AliqImposto. UtilizadoIRRF is the one-character form of the flag that calculation sets once a
// sum has been counted.
Esquema EsquemaBaseIRRF() {
  return {{valor("AliqImposto"), inteiro("CodigoImposto"), pequeno("VariacaoImposto"), texto("UtilizadoIRRF", 1),
           valor("ValorIRRF"), valor("BaseIRRF")},
          QStringLiteral("AliqImposto")};
}

// Indexed by the invoice being explained, not by the earlier one in SerieNSDet and NumeroNSDet, so
// that all the documents behind one accumulation can be walked in a row.
Esquema EsquemaBaseDetalhe() {
  return {{inteiro("id"), inteiro("CodigoEscrit"), texto("SerieNS", 4), inteiro("NumeroNS"), texto("SerieNSDet", 4),
           inteiro("NumeroNSDet"), pequeno("TipoImposto")},
          QStringLiteral("CodigoEscrit;SerieNS;NumeroNS")};
}

// In the index the service comes before the client, unlike in the column list. A search that
// passes key values by position has to follow the index: office, service, client, month.
Esquema EsquemaServicoFixoFaturado() {
  return {{pequeno("CodigoEscrit"), inteiro("CodigoPessoaFin"), inteiro("CodigoServicoEscrit"), data("Competencia")},
          QStringLiteral("CodigoEscrit;CodigoServicoEscrit;CodigoPessoaFin;Competencia")};
}

namespace {

// The amount columns every header row has.
template <class M>
std::vector<typename FieldMapper<M>::Binding> ColunasValores() {
  using V = ValoresNota;
  // The member pointers are taken from ValoresNota, yet the list also serves NotaServico: C++
  // converts a pointer to a base member into one to the derived class. That is why the binding
  // type depends on M while the pointers do not.
  return {{"VALORBRUTO", &V::valorBruto},
          {"VALORSERVICO", &V::valorServico},
          {"VALORBONIF", &V::valorBonif},
          {"VALORLIQUIDO", &V::valorLiquido},
          {"VALORANTECIPADO", &V::valorAntecipado},
          {"BASEIRRF", &V::baseIrrf},
          {"BASECSLL", &V::baseCsll},
          {"BASEPIS", &V::basePis},
          {"BASECOFINS", &V::baseCofins},
          {"BASEISS", &V::baseIss},
          {"BASEINSS", &V::baseInss},
          {"BASEISSRETIDO", &V::baseIssRetido},
          {"VALORIRRF", &V::valorIrrf},
          {"VALORCSLL", &V::valorCsll},
          {"VALORPIS", &V::valorPis},
          {"VALORCOFINS", &V::valorCofins},
          {"VALORISS", &V::valorIss},
          {"VALORINSS", &V::valorInss},
          {"VALORISSRETIDO", &V::valorIssRetido},
          {"ALIQISSRETIDO", &V::aliqIssRetido},
          {"ALIQISS", &V::aliqIss},
          {"ALIQIRRF", &V::aliqIrrf},
          {"ALIQINSS", &V::aliqInss},
          {"ALIQCSLL", &V::aliqCsll},
          {"ALIQPIS", &V::aliqPis},
          {"ALIQCOFINS", &V::aliqCofins},
          {"DATAVCTO", &V::dataVcto},
          {"CALCULOUIMP", &V::calculouImp}};
}

}  // namespace

// Covers the amounts alone, with no invoice key among them, so code that uses it has to be on the
// right header row already.
const FieldMapper<ValoresNota>& ValoresNota::MapearFields() {
  static const FieldMapper<ValoresNota> m(ColunasValores<ValoresNota>());
  return m;
}

// Hides the function of the same name in ValoresNota. Being static, it is chosen by the type named
// in the call and not by the object, so a call through ValoresNota yields the amounts only.
const FieldMapper<NotaServico>& NotaServico::MapearFields() {
  using N = NotaServico;
  // The list is put together in two steps, and the lambda lets that happen inside the initialiser
  // of a const static, which C++ runs once even when several threads arrive together.
  static const FieldMapper<N> m([] {
    auto c = ColunasValores<N>();
    // The 28 shared columns and these 17 make 45, the full set of EsquemaServicoNota.
    c.insert(c.end(), {{"CODIGOESCRIT", &N::codigoEscrit},
                       {"SERIENS", &N::serie},
                       {"NUMERONS", &N::numero},
                       {"CODIGOCLIENTE", &N::cliente},
                       {"RAZAOSOCIALCLIENTE", &N::razaoSocial},
                       {"DATAINICIOATIVCLIENTE", &N::dataInicioAtiv},
                       {"DATAEMISSAONS", &N::dataEmissao},
                       {"DATABASENS", &N::dataBase},
                       {"VISTAPRAZO", &N::vistaPrazo},
                       {"CODIGOCAIXACONTA", &N::codigoCaixaConta},
                       {"CANCELADANS", &N::cancelada},
                       {"IMPRESSANS", &N::impressa},
                       {"OBSERVNOTA", &N::observacao},
                       {"PERIODONOTA", &N::periodo},
                       {"CODIGOUSUARIO", &N::codigoUsuario},
                       {"DATAHORALCTO", &N::dataHoraLcto},
                       {"ORIGEMDADO", &N::origemDado}});
    return c;
  }());
  return m;
}

// Binds the 18 columns of EsquemaServicoNotaComplem. Members differ in how they carry null: a
// QVariant passes on what the configuration held, while an optional is null until it is given a
// value.
const FieldMapper<ComplementoNota>& ComplementoNota::MapearFields() {
  using C = ComplementoNota;
  static const FieldMapper<C> m{{"CODIGOESCRIT", &C::codigoEscrit},
                                {"SERIENS", &C::serie},
                                {"NUMERONS", &C::numero},
                                {"NATUREZAOPERACAO", &C::naturezaOperacao},
                                {"REGIMEESPECIALTRIBUTACAO", &C::regimeEspecialTributacao},
                                {"OPTANTESIMPLESNACIONAL", &C::optanteSimplesNacional},
                                {"INCENTIVADORCULTURAL", &C::incentivadorCultural},
                                {"SIGLAESTADOLOCALPREST", &C::siglaEstadoLocalPrest},
                                {"CODIGOMUNICLOCALPREST", &C::codigoMunicLocalPrest},
                                {"CODIGOCNAESERVICO", &C::codigoCnaeServico},
                                {"TIPOINSCRINTERMEDIARIO", &C::tipoInscrIntermediario},
                                {"RPSSUBSTITUIDO", &C::rpsSubstituido},
                                {"CONSTRUCAOCIVIL", &C::construcaoCivil},
                                {"INTERMSERVICO", &C::intermServico},
                                {"SITUACAOTRIBUTARIAIPM", &C::situacaoTributariaIpm},
                                {"CODIGOTRIBMUNICSERVICO", &C::codigoTribMunicServico},
                                {"SIGLAESTADOLOCALTRIB", &C::siglaEstadoLocalTrib},
                                {"CODIGOMUNICLOCALTRIB", &C::codigoMunicLocalTrib}};
  return m;
}

// The item's own sequence is `seq` and that of the variable service `seqServVar`; mixing them up
// would still compile, as both are int. An item left at its defaults has no service date and a
// service sequence of 0.
const FieldMapper<ItemNota>& ItemNota::MapearFields() {
  static const FieldMapper<ItemNota> m{{"CODIGOESCRIT", &ItemNota::codigoEscrit},
                                       {"SERIENS", &ItemNota::serie},
                                       {"NUMERONS", &ItemNota::numero},
                                       {"SEQSERVNOTAITEM", &ItemNota::seq},
                                       {"CODIGOCLIENTE", &ItemNota::cliente},
                                       {"CODIGOSERVICOESCRIT", &ItemNota::servico},
                                       {"CODIGOSERVICOORIGINAL", &ItemNota::servicoOriginal},
                                       {"NOMECLIENTE", &ItemNota::nomeCliente},
                                       {"DESCRSERVICOESCRIT", &ItemNota::descricao},
                                       {"FIXOVARIAVEL", &ItemNota::fixoVariavel},
                                       {"QTDADESERVNOTAITEM", &ItemNota::qtdade},
                                       {"VALORUNITSERVNOTAITEM", &ItemNota::unitario},
                                       {"VALORTOTALSERVNOTAITEM", &ItemNota::total},
                                       {"DATASERVVAR", &ItemNota::dataServVar},
                                       {"SEQSERVVAR", &ItemNota::seqServVar},
                                       {"SITANTECIPACAO", &ItemNota::sitAntecipacao},
                                       {"CENTRALIZADO", &ItemNota::centralizado},
                                       {"CODIGOMUNICIPAL", &ItemNota::codigoMunicipal},
                                       {"CODIGOATIVFEDERAL", &ItemNota::codigoAtivFederal},
                                       {"OBSSERVNOTAITEM", &ItemNota::observacao},
                                       {"OBSERVLEITRANSP", &ItemNota::observacaoLeiTransp}};
  return m;
}

// SEQSERVNOTAITEM is bound to `seqItem` here and to `seq` in ItemNota, though both hold the same
// item number. The service date is a plain QDate here, not an optional as in ItemNota.
const FieldMapper<VinculoServicoVariavel>& VinculoServicoVariavel::MapearFields() {
  using V = VinculoServicoVariavel;
  static const FieldMapper<V> m{{"CODIGOESCRIT", &V::codigoEscrit},
                                {"CODIGOCLIENTE", &V::cliente},
                                {"CODIGOSERVICOESCRIT", &V::servico},
                                {"CODIGOSERVICOORIGINAL", &V::servicoOriginal},
                                {"DATASERVVAR", &V::dataServVar},
                                {"SEQSERVVAR", &V::seqServVar},
                                {"SERIENS", &V::serie},
                                {"NUMERONS", &V::numero},
                                {"SEQSERVNOTAITEM", &V::seqItem},
                                {"VALORUNITSERVNOTAITEM", &V::unitario}};
  return m;
}

namespace {

using impostos::LinhaExcecao;

// The columns every exception row has.
template <class M>
std::vector<typename FieldMapper<M>::Binding> ColunasExcecao() {
  // The pointers come from two levels: the invoice key from ExcecaoNota, the amounts from
  // LinhaExcecao. Both are bases of ExcecaoNotaIss, so the list fits either mapper.
  return {{"CODIGOESCRIT", &ExcecaoNota::codigoEscrit},
          {"SERIENS", &ExcecaoNota::serie},
          {"NUMERONS", &ExcecaoNota::numero},
          {"CODIGOEXCECAO", &LinhaExcecao::codigoExcecao},
          {"CODIGOIMPOSTO", &LinhaExcecao::codigoImposto},
          {"VARIACAOIMPOSTO", &LinhaExcecao::variacaoImposto},
          {"VALORSERVICO", &LinhaExcecao::valorServico},
          {"VALORBONIF", &LinhaExcecao::valorBonif},
          {"BASEIMPOSTO", &LinhaExcecao::baseImposto},
          {"VALORIMPOSTO", &LinhaExcecao::valorImposto},
          {"ALIQIMPOSTO", &LinhaExcecao::aliqImposto}};
}

}  // namespace

// LinhaExcecao also has the normal/withheld kind and the withheld minimum, but they are not bound
// here, because the schema for IRRF and INSS has no such columns.
const FieldMapper<ExcecaoNota>& ExcecaoNota::MapearFields() {
  static const FieldMapper<ExcecaoNota> m(ColunasExcecao<ExcecaoNota>());
  return m;
}

// For rows of EsquemaExcecao(true) only: the three columns added below do not exist in the other
// form of the schema.
const FieldMapper<ExcecaoNotaIss>& ExcecaoNotaIss::MapearFields() {
  static const FieldMapper<ExcecaoNotaIss> m([] {
    auto c = ColunasExcecao<ExcecaoNotaIss>();
    c.insert(c.end(), {{"NORMALRETIDO", &LinhaExcecao::normalRetido},
                       {"CFGVALMINISSRETIDO", &LinhaExcecao::cfgValMinIssRetido},
                       {"VALMINISSRETIDO", &LinhaExcecao::valMinIssRetido}});
    return c;
  }());
  return m;
}

// BaseIrrf adds no data of its own, only this mapping, so the rows read from the dataset are the
// very structs the IRRF calculation takes and marks as used.
const FieldMapper<BaseIrrf>& BaseIrrf::MapearFields() {
  using B = impostos::BaseIrrfAnterior;
  static const FieldMapper<BaseIrrf> m{
      {"AliqImposto", &B::aliqImposto}, {"CodigoImposto", &B::codigoImposto}, {"VariacaoImposto", &B::variacaoImposto},
      {"UtilizadoIRRF", &B::utilizado}, {"BaseIRRF", &B::baseIrrf},           {"ValorIRRF", &B::valorIrrf}};
  return m;
}

// One CodigoEscrit serves both invoices of the row, so the earlier document is taken to be of the
// same office as the one it counts towards.
const FieldMapper<DetalheBase>& DetalheBase::MapearFields() {
  static const FieldMapper<DetalheBase> m{{"id", &DetalheBase::id},
                                          {"CodigoEscrit", &DetalheBase::codigoEscrit},
                                          {"SerieNS", &DetalheBase::serie},
                                          {"NumeroNS", &DetalheBase::numero},
                                          {"SerieNSDet", &DetalheBase::serieDet},
                                          {"NumeroNSDet", &DetalheBase::numeroDet},
                                          {"TipoImposto", &DetalheBase::tipoImposto}};
  return m;
}

// The column ClienteOldFil goes to `clienteOutro`: the names differ, so a search for one will not
// find the other.
const FieldMapper<MatrizFilial>& MatrizFilial::MapearFields() {
  static const FieldMapper<MatrizFilial> m{{"ClienteOrigem", &MatrizFilial::clienteOrigem},
                                           {"ClienteOldFil", &MatrizFilial::clienteOutro}};
  return m;
}

// CodigoPessoaFin is the client here. Competencia is a full date holding the first day of the
// month, so a lookup has to pass that day: for March 2025, 2025-03-01 and not the invoice's date.
const FieldMapper<ServicoFixoFaturado>& ServicoFixoFaturado::MapearFields() {
  using S = ServicoFixoFaturado;
  static const FieldMapper<S> m{{"CodigoEscrit", &S::codigoEscrit},
                                {"CodigoPessoaFin", &S::cliente},
                                {"CodigoServicoEscrit", &S::servico},
                                {"Competencia", &S::competencia}};
  return m;
}

}  // namespace zuli::faturamento
