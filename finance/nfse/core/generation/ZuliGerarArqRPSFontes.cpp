// The sources of a range: the notes with their office, establishment, client
// and places, their complements, their due dates and, note by note, their items.
#include <platform/db.h>
#include <platform/messages.h>

#include <platform/text.h>

#include <QSet>

#include "ZuliGerarArqRPSContexto.h"

using namespace platform;

namespace zuli::rps {

// The result is a whole select that SqlRps places in parentheses inside a COALESCE, so each form
// has to give one column and one value per client. `colunaCliente` is pasted in as SQL text, not
// bound: it is a column of the outer query, such as CLIENTE.CODIGOCLIENTE.
QString MontarSQLEmailsCliente(int tipoConexao, const QString& colunaCliente) {
  switch (tipoConexao) {
    // Oracle: a function is selected from the one-row table dual.
    case 1:
      return QStringLiteral("SELECT EmailsPessoaFinanceiroRps(%1) from dual").arg(colunaCliente);
    // SQL Server: a scalar function is only found with its schema before the name.
    case 2:
      return QStringLiteral("SELECT dbo.EMAILSPESSOAFINANCEIRORPS(%1)").arg(colunaCliente);
    // For the remaining kinds the name is a selectable procedure, read like a table through its
    // Emails column.
    default:
      return QStringLiteral("SELECT EP.Emails FROM EmailsPessoaFinanceiroRps(%1) EP").arg(colunaCliente);
  }
}

namespace {

// The country of a state: Brazil's own row for a Brazilian state, else the state's.
QString CodigoPais(const char* estado, const char* paisDoEstado) {
  // Both arguments are table aliases of the outer query, not values. FIRST 1 keeps the sub-select
  // to a single row, as a CASE branch needs. In SqlRps the country alias is a LEFT JOIN, so a
  // foreign state with no country row yields a null code, and the note stays in the batch.
  return QStringLiteral(
             "CASE WHEN %1.ESTADOBRASIL = 1 THEN (SELECT FIRST 1 PB.CODIGOPAIS FROM PAIS PB"
             " WHERE UPPER(PB.NOMEPAIS) = 'BRASIL') ELSE %2.CODIGOPAIS END")
      .arg(QString::fromLatin1(estado), QString::fromLatin1(paisDoEstado));
}

// The column aliases are what PreencherCaches looks for; a renamed one leaves its cache at -1. The
// INNER JOINs decide which notes enter: one whose client has no contract with the office, or no
// matching state or municipality, is dropped here and named later by AvisarNotasForaDoLote. The
// office's municipality is a LEFT JOIN, but the INNER JOIN of ESTADOESCRIT on it drops the note
// all the same when it is missing.
QString SqlRps(int tipoConexao) {
  // PESSOA is joined twice on purpose: INSCRMUNIC is the person's registration only when person
  // and client share municipality and state, else '0', while INSCRMUNICPESSOACLIENTE follows the
  // person's code alone. The values bind as first number, last number, series, office, which is
  // not the order the item and due-date statements use. %1 is the e-mail select, %2 the client's
  // country and %3 the office's.
  return QStringLiteral(
             "SELECT '1.0' VERSAO,"
             " CFGESCRITORIO.CODIGOESCRIT, CFGESCRITORIO.SITUACAOTRIBUTARIAIPM, CFGESCRITORIO.DESCRPADRAOSERVICOS,"
             " CFGESCRITORIO.SERIERPS, CFGESCRITORIO.DEDUZIRRESSARCIMENTOS, CFGESCRITORIO.SOMARDESCONTOS,"
             " CFGESCRITORIO.ALIQUOTAISSPADRAO, CFGESCRITORIO.NUMEROCADMOBCONTRIB, CFGESCRITORIO.AEDFESCRIT,"
             " CFGESCRITORIO.CODIGOTRIBMUNICSIMPLESNACIONAL, CFGESCRITORIO.OPCAOENVIOBASECALCULO,"
             " CFGESCRITORIO.NATUREZATRIBUTACAO, CFGESCRITORIO.USALEITRANSPARENCIA, CFGESCRITORIO.CODIGOSERVICOIBPT,"
             " CFGESCRITORIO.CODIGOLEITRANSP, TR.DESCRLEITRANSP, CFGESCRITORIO.USAALIQUOTAPADRAOTRANSP,"
             " CFGESCRITORIO.ALIQUOTAPADRAOTRANSP, ESCRITORIO.NOMEESCRIT, '1' TIPO,"
             " ESTAB.CODIGOEMPRESA, ESTAB.CODIGOESTAB, ESTAB.INSCRFEDERAL, ESTAB.NOMEESTAB,"
             " ESTAB.INSCRMUNIC INSCRMUNICESTAB, ESTAB.DDDFONE DDDFONEESTAB, ESTAB.NUMEROFONE NUMEROFONEESTAB,"
             " ESTAB.TIPOINSCR TIPOINSCRESCRIT, ESTAB.INSCRESTAD INSCRESTADUALESTAB,"
             " ESTAB.NOMEFANTASIA NOMEFANTASIAESCRIT, TIPOLOGRADOURO.DESCRTIPOLOGRAD, ESTAB.ENDERECOESTAB,"
             " ESTAB.NUMENDERESTAB, ESTAB.COMPLENDERESTAB, ESTAB.BAIRROENDERESTAB, ESTAB.CEPENDERESTAB,"
             " ESTAB.EMAIL EMAILESTAB, ESTAB.CODIGOATIVFEDERAL CODIGOCNAEESTAB, ESTAB.CODIGOMUNIC CODIGOMUNICESTAB,"
             " ESTAB.SIGLAESTADO SIGLAESTADOESTAB, ESTABCLIENTE.INSCRMUNIC INSCRMUNICESTABCLIENTE,"
             " SERVICONOTA.SERIENS, SERVICONOTA.DATAEMISSAONS, SERVICONOTA.NUMERONS, SERVICONOTA.CANCELADANS OPERACAO,"
             " SERVICONOTA.VALORBRUTO, SERVICONOTA.DATABASENS, SERVICONOTA.OBSERVNOTA,"
             " SERVICONOTA.ALIQISS ALIQISSNOTA, SERVICONOTA.ALIQISSRETIDO ALIQISSRETIDONOTA, SERVICONOTA.ALIQIRRF,"
             " SERVICONOTA.ALIQCSLL, SERVICONOTA.ALIQPIS, SERVICONOTA.ALIQCOFINS, SERVICONOTA.ALIQINSS,"
             " SERVICONOTA.VALORBONIF, SERVICONOTA.VALORISS, SERVICONOTA.VALORISSRETIDO, SERVICONOTA.VALORIRRF,"
             " SERVICONOTA.VALORINSS, SERVICONOTA.VALORPIS, SERVICONOTA.VALORCOFINS, SERVICONOTA.VALORCSLL,"
             " SERVICONOTA.VISTAPRAZO, SERVICONOTA.VALORLIQUIDO, SERVICONOTA.VALORSERVICO, SERVICONOTA.BASEISS,"
             " SERVICONOTA.BASEIRRF, SERVICONOTA.BASEINSS, SERVICONOTA.BASEPIS, SERVICONOTA.BASECOFINS,"
             " SERVICONOTA.BASECSLL, SERVICONOTA.BASEISSRETIDO,"
             " CLIENTE.CODIGOEMPRESA CODIGOEMPRESACLIENTE, CLIENTE.INSCRFEDERAL TOMADOR_DOC, CLIENTE.TIPOINSCR,"
             " CLIENTE.RAZAOSOCIALCLIENTE TOMADOR_RAZAO, CLIENTE.NOMEFANTASIACLIENTE TOMADOR_FANTASIA,"
             " COALESCE((%1), '') EMAILCLIENTE, CLIENTE.INSCRESTAD INSCRESTADTOMADOR, CLIENTE.DDDFONECLIENTE,"
             " CLIENTE.NUMEROFONECLIENTE, COALESCE(CLIENTE.SITUACAOCLIENTE, '0') SITUACAOCLIENTE,"
             " CLIENTE.CODIGOCLIENTE, CLIENTE.CEPENDERCLIENTE, CLIENTE.ENDERECOCLIENTE, CLIENTE.LOGRADCLIENTE,"
             " CLIENTE.NUMENDERCLIENTE, CLIENTE.COMPLENDERCLIENTE, CLIENTE.BAIRROENDERCLIENTE,"
             " CLIENTE.CODIGOMUNIC CODIGOMUNICCLIENTE,"
             " MUNICIPIO.NOMEMUNIC, MUNICIPIO.CODIGORAIS CODIGOMUNICRAIS, MUNICIPIO.CODIGOESTAD CODIGOESTADCLIENTE,"
             " MUNICIPIO.CODIGOFEDERAL CODIGOFEDERALCLIENTE, CLIENTE.SIGLAESTADO,"
             " %2 CODIGOPAIS, PAISCLIENTE.NOMEPAIS NOMEPAISCLIENTE,"
             " COALESCE(PESSOA.INSCRMUNIC, '0') INSCRMUNIC, CLIENTE.DDDFAXCLIENTE, CLIENTE.NUMEROFAXCLIENTE,"
             " ESTADO.ESTADOBRASIL, ESTADOESCRIT.CODIGOIBGE CODIGOIBGEESTADO,"
             " PESSOA.DDDFONE DDDFONEPESSOA, PESSOA.NUMEROFONE NUMEROFONEPESSOA,"
             " PESSOA.SIGLAESTADO SIGLAESTADOPESSOA, PESSOA.CODIGOMUNIC CODIGOMUNICPESSOA,"
             " PESSOACLIENTE.INSCRMUNIC INSCRMUNICPESSOACLIENTE,"
             " MUNICIPIOESCRIT.SIGLAESTADO SIGLAESTADOESCRIT, MUNICIPIOESCRIT.CODIGOMUNIC CODIGOMUNICESCRIT,"
             " MUNICIPIOESCRIT.CODIGORAIS CODIGORAISESCRIT, MUNICIPIOESCRIT.CODIGOFEDERAL CODIGOFEDERALESCRIT,"
             " MUNICIPIOESCRIT.NOMEMUNIC NOMEMUNICESCRIT, MUNICIPIOESCRIT.CODIGOESTAD CODIGOESTADESCRIT,"
             " %3 CODIGOPAISESCRIT, SERVICOCONTRATO.CFPS"
             " FROM CFGESCRITORIO"
             " INNER JOIN ESCRITORIO ON ESCRITORIO.CODIGOESCRIT = CFGESCRITORIO.CODIGOESCRIT"
             " INNER JOIN SERVICONOTA ON SERVICONOTA.CODIGOESCRIT = CFGESCRITORIO.CODIGOESCRIT"
             " INNER JOIN ESTAB ON ESTAB.CODIGOEMPRESA = ESCRITORIO.CODIGOEMPRESA"
             " AND ESTAB.CODIGOESTAB = ESCRITORIO.CODIGOESTAB"
             " INNER JOIN TIPOLOGRADOURO ON TIPOLOGRADOURO.CODIGOTIPOLOGRAD = ESTAB.CODIGOTIPOLOGRAD"
             " INNER JOIN CLIENTE ON CLIENTE.CODIGOCLIENTE = SERVICONOTA.CODIGOCLIENTE"
             " LEFT JOIN ESTAB ESTABCLIENTE ON ESTABCLIENTE.CODIGOEMPRESA = CLIENTE.CODIGOEMPRESA"
             " AND ESTABCLIENTE.CODIGOESTAB = CLIENTE.CODIGOESTAB"
             " INNER JOIN ESTADO ON ESTADO.SIGLAESTADO = CLIENTE.SIGLAESTADO"
             " INNER JOIN MUNICIPIO ON MUNICIPIO.CODIGOMUNIC = CLIENTE.CODIGOMUNIC"
             " AND MUNICIPIO.SIGLAESTADO = CLIENTE.SIGLAESTADO"
             " LEFT JOIN PAIS PAISCLIENTE ON PAISCLIENTE.CODIGOPAIS = ESTADO.CODIGOPAIS"
             " LEFT OUTER JOIN PESSOA ON PESSOA.CODIGOPESSOA = CLIENTE.CODIGOPESSOA"
             " AND PESSOA.CODIGOMUNIC = CLIENTE.CODIGOMUNIC AND PESSOA.SIGLAESTADO = CLIENTE.SIGLAESTADO"
             " LEFT JOIN PESSOA PESSOACLIENTE ON PESSOACLIENTE.CODIGOPESSOA = CLIENTE.CODIGOPESSOA"
             " LEFT OUTER JOIN MUNICIPIO MUNICIPIOESCRIT ON MUNICIPIOESCRIT.SIGLAESTADO = ESTAB.SIGLAESTADO"
             " AND MUNICIPIOESCRIT.CODIGOMUNIC = ESTAB.CODIGOMUNIC"
             " INNER JOIN ESTADO ESTADOESCRIT ON ESTADOESCRIT.SIGLAESTADO = MUNICIPIOESCRIT.SIGLAESTADO"
             " LEFT JOIN PAIS PAISESCRIT ON PAISESCRIT.CODIGOPAIS = ESTADOESCRIT.CODIGOPAIS"
             // One contract per office and client (its key): one row per note.
             " INNER JOIN SERVICOCONTRATO ON SERVICOCONTRATO.CODIGOESCRIT = CFGESCRITORIO.CODIGOESCRIT"
             " AND SERVICOCONTRATO.CODIGOCLIENTE = CLIENTE.CODIGOCLIENTE"
             " LEFT JOIN LEITRANSPARENCIA TR ON TR.CODIGOLEITRANSP = CFGESCRITORIO.CODIGOLEITRANSP"
             " WHERE CFGESCRITORIO.CODIGOESCRIT > 0 AND SERVICONOTA.NUMERONS BETWEEN ? AND ?"
             " AND SERVICONOTA.SERIENS = ? AND CFGESCRITORIO.CODIGOESCRIT = ?"
             " ORDER BY SERVICONOTA.SERIENS, SERVICONOTA.NUMERONS")
      .arg(MontarSQLEmailsCliente(tipoConexao, QStringLiteral("CLIENTE.CODIGOCLIENTE")),
           CodigoPais("ESTADO", "PAISCLIENTE"), CodigoPais("ESTADOESCRIT", "PAISESCRIT"));
}

// The notes of the range that the joins dropped, each named.
void AvisarNotasForaDoLote(ContextoRps& ctx, int codigoEscrit, const QString& serie, qint64 inicio, qint64 fim) {
  // Needs ixNUMERONS filled, so PreencherCaches runs before this. The walk moves the cursor of the
  // notes, which is put back on the first row afterwards.
  QSet<qint64> carregadas;
  Dataset& rps = *ctx.curCFGESCRITORIO;
  for (rps.first(); !rps.eof(); rps.next()) carregadas << rps.field(ctx.ixNUMERONS).asInteger();
  rps.first();
  // The same range is read again from SERVICONOTA alone, with no join to lose a row. With notes
  // 10, 11, 12 and 13 stored and 12 without a contract, the set holds 10, 11 and 13 and the
  // warning names 12. A number that was never stored is not in this result either, so a gap in the
  // numbering gives no warning.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "SELECT NUMERONS FROM SERVICONOTA WHERE CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS BETWEEN ? AND ?"
      " ORDER BY NUMERONS",
      {codigoEscrit, serie, inicio, fim});
  while (q.next()) {
    const qint64 numero = q.value(0).toLongLong();
    // Only a warning: FOcorreramErros is left as it is, and the batch goes on with the notes that
    // did load. Without a message tree nothing is reported.
    if (!carregadas.contains(numero) && ctx.FMsgTree)
      ctx.FMsgTree->add(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRpsNotaForaDoLote", numero, serie));
  }
}

}  // namespace

// Only the bounds of the range are recorded here; its items are read when CarregarItensNota first
// asks for them. Replacing the whole structure is what empties that store, so an item changed in
// the database after it was read is seen only after this runs again.
void CarregarDadosRps(ContextoRps& ctx, int codigoEscrit, const QString& serie, qint64 inicio, qint64 fim) {
  // What an earlier run or batch read stays with it.
  ctx.FLidoDaFaixa = ContextoRps::LidoDaFaixa{.escritorio = codigoEscrit, .serie = serie, .inicio = inicio, .fim = fim};
  ctx.curCFGESCRITORIO = Nutildb::ExecutarSQL(SqlRps(nDMConexao().PegarTipoCon()), {inicio, fim, serie, codigoEscrit});
  // Must come before the warning step, which reads the note numbers through these caches.
  PreencherCaches(ctx, CachesRps(), *ctx.curCFGESCRITORIO);
  AvisarNotasForaDoLote(ctx, codigoEscrit, serie, inicio, fim);
  ctx.curCFGESCRITORIO->first();
}

// A note without a complement has no row here, so these rows do not run in step with the notes and
// have to be matched by number. The places are LEFT JOINs, so a complement that names none keeps
// its row with those columns null.
void CarregarDadosComplemento(ContextoRps& ctx, int codigoEscrit, const QString& serie, qint64 inicio, qint64 fim) {
  ctx.curSERVICONOTACOMPLEM = Nutildb::ExecutarSQL(
      "SELECT C.CODIGOESCRIT, C.SERIENS, C.NUMERONS, C.SIGLAESTADOLOCALPREST, C.CODIGOMUNICLOCALPREST,"
      " C.SIGLAESTADOLOCALTRIB, C.CODIGOMUNICLOCALTRIB, C.SITUACAOTRIBUTARIAIPM, C.NATUREZAOPERACAO,"
      " C.REGIMEESPECIALTRIBUTACAO, C.OPTANTESIMPLESNACIONAL, C.INCENTIVADORCULTURAL, C.NUMERORPSSUBSTITUIDO,"
      " C.SERIERPSSUBSTITUIDO, C.TIPORPSSUBSTITUIDO, C.CODIGOCNAESERVICO, C.CODIGOTRIBMUNICSERVICO,"
      " C.RAZAOSOCIALINTERMSERVICO, C.DOCUMENTOINTERMSERVICO, C.INSCRICAOMUNICINTERMSERVICO,"
      " C.CODIGOOBRACONTRUCAOCIVIL, C.ARTCONTRUCAOCIVIL, C.RPSSUBSTITUIDO, C.INTERMSERVICO, C.CONSTRUCAOCIVIL,"
      " C.NUMEROPROCESSO, C.DATAPRESTACAOSERVICO,"
      " MUNICIPIO.CODIGOFEDERAL, MUNICIPIO.NOMEMUNIC, MUNICIPIO.CODIGOESTAD, MUNICIPIO.CODIGORAIS,"
      " MUNICIPIOTRIB.CODIGORAIS CODIGOMUNICRAISLOCALTRIB, ESTADOTRIB.ESTADOBRASIL ESTADOTRIBBRASIL,"
      " ESTADOTRIB.CODIGOPAIS, ESTADOTRIB.SIGLAESTADO, ES.NATUREZAOPERACAOMUNICIPIO"
      " FROM SERVICONOTACOMPLEM C"
      " LEFT JOIN MUNICIPIO ON MUNICIPIO.SIGLAESTADO = C.SIGLAESTADOLOCALPREST"
      " AND MUNICIPIO.CODIGOMUNIC = C.CODIGOMUNICLOCALPREST"
      " LEFT JOIN MUNICIPIO MUNICIPIOTRIB ON MUNICIPIOTRIB.SIGLAESTADO = C.SIGLAESTADOLOCALTRIB"
      " AND MUNICIPIOTRIB.CODIGOMUNIC = C.CODIGOMUNICLOCALTRIB"
      " LEFT JOIN ESTADO ESTADOTRIB ON ESTADOTRIB.SIGLAESTADO = C.SIGLAESTADOLOCALTRIB"
      " INNER JOIN CFGESCRITORIO ES ON ES.CODIGOESCRIT = C.CODIGOESCRIT"
      " WHERE C.NUMERONS BETWEEN ? AND ? AND C.SERIENS = ? AND C.CODIGOESCRIT = ?"
      " ORDER BY C.SERIENS, C.NUMERONS",
      {inicio, fim, serie, codigoEscrit});
  Dataset& c = *ctx.curSERVICONOTACOMPLEM;
  PreencherCaches(ctx, CachesComplemento(), c);
  // The first row decides for the whole batch.
  c.first();
  // NATUREZAOPERACAOMUNICIPIO comes from the office's settings and the statement reads a single
  // office, so it is the same on every row and the first can speak for all. The empty test comes
  // first so that no value is read where there is no row.
  const bool semMunicipio = c.isEmpty() || c.field(QStringLiteral("NATUREZAOPERACAOMUNICIPIO")).isNull();
  // This cache is set by hand because its column varies: the office's municipal nature when there
  // is one, else the complement's own. The field is looked up even when no row came, which needs
  // only the columns to be there.
  ctx.ixComplemNATUREZAOPERACAO =
      c.field(semMunicipio ? QStringLiteral("NATUREZAOPERACAO") : QStringLiteral("NATUREZAOPERACAOMUNICIPIO")).index();
}

void CarregarVencimentos(ContextoRps& ctx, int codigoEscrit, const QString& serie, qint64 inicio, qint64 fim) {
  // The order follows the question marks of the statement below and serves both the first run and
  // the refresh.
  const QVariantList valores{codigoEscrit, serie, inicio, fim};
  // The first call creates the dataset and fills its caches; later ones rerun the same statement
  // with new values. The columns do not change, so the caches stay good. LiberarFontes leaves this
  // dataset alone, which is what lets it be reused by the next range.
  if (!ctx.CurCONDICAOPAGAMENTO) {
    ctx.CurCONDICAOPAGAMENTO = Nutildb::ExecutarSQL(
        "SELECT CR.NUMERONS, CR.NUMERODCTOCR, CR.DATAVCTOCR DATAVENCIMENTO, CR.VALORCR VALOR FROM CONTARECEBER CR"
        " WHERE CR.CODIGOESCRIT = ? AND CR.SERIENS = ? AND CR.NUMERONS BETWEEN ? AND ?",
        valores);
    PreencherCaches(ctx, CachesVencimentos(), *ctx.CurCONDICAOPAGAMENTO);
  } else {
    Nutildb::RefreshSQL(*ctx.CurCONDICAOPAGAMENTO, valores);
  }
  // The statement has no ORDER BY: this index is what puts the due dates of each note together,
  // earliest first.
  ctx.CurCONDICAOPAGAMENTO->setIndexFieldNames(QStringLiteral("NUMERONS;DATAVENCIMENTO"));
  ctx.CurCONDICAOPAGAMENTO->first();
}

namespace {

// The items' selection; `porNota` the condition and order on the note.
QString SqlItens(const char* condicao, const char* ordem) {
  // `ordem` is pasted right before I.SEQSERVNOTAITEM, so it is either empty or ends in a comma.
  // When it is given, N.NUMERONS is also added as the very last column, a position LerItensDaFaixa
  // counts on; a new column goes before the %1. The N. columns belong to the note and repeat on
  // each item: a note with three items shows its VALORISS three times, so they are read from one
  // row and not summed. Office and series bind first, then the number or numbers of `condicao`.
  return QStringLiteral(
             "SELECT SE.CODIGOSERVICOESCRIT, SE.DESCRSERVICOESCRIT, SE.TIPOSERVICO, I.CODIGOMUNICIPAL,"
             // The transparency text goes before the observation, or out of it.
             " CAST(CASE WHEN CFG.LEITRANSPITEMNS = '1'"
             " THEN COALESCE(I.OBSERVLEITRANSP, '') || ' ' || COALESCE(I.OBSSERVNOTAITEM, '')"
             " WHEN COALESCE(I.OBSERVLEITRANSP, '') = '' THEN COALESCE(I.OBSSERVNOTAITEM, '')"
             " ELSE REPLACE(COALESCE(I.OBSSERVNOTAITEM, ''), I.OBSERVLEITRANSP, '') END AS VARCHAR(1201))"
             " OBSSERVNOTAITEM,"
             " I.QTDADESERVNOTAITEM, I.VALORUNITSERVNOTAITEM, I.VALORTOTALSERVNOTAITEM,"
             " COALESCE(N.ALIQISS, 0) ALIQISS, COALESCE(N.ALIQISSRETIDO, 0) ALIQISSRETIDO, N.VALORBONIF, N.VALORISS,"
             " N.VALORISSRETIDO, N.VALORIRRF, N.VALORINSS, N.VALORPIS, N.VALORCOFINS, N.VALORCSLL, N.VISTAPRAZO,"
             " N.VALORLIQUIDO, N.BASEISS, N.BASEISSRETIDO, N.BASEIRRF, N.BASEINSS, N.BASEPIS, N.BASECOFINS,"
             " N.BASECSLL, N.ALIQCOFINS, N.ALIQCSLL, N.ALIQINSS, N.ALIQIRRF, N.ALIQPIS, I.CODIGOATIVFEDERAL,"
             " SE.UNIDSERVICOESCRIT, SE.ALIQUOTALEITRANSP, SE.USALEITRANSPARENCIA%1"
             " FROM SERVICONOTA N"
             " INNER JOIN CFGESCRITORIO CFG ON CFG.CODIGOESCRIT = N.CODIGOESCRIT"
             " INNER JOIN SERVICONOTAITEM I ON I.CODIGOESCRIT = N.CODIGOESCRIT AND I.SERIENS = N.SERIENS"
             " AND I.NUMERONS = N.NUMERONS"
             " INNER JOIN SERVICOESCRIT SE ON SE.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT"
             " WHERE N.CODIGOESCRIT = ? AND N.SERIENS = ? AND %2"
             " ORDER BY %3I.SEQSERVNOTAITEM")
      .arg(ordem[0] ? QStringLiteral(", N.NUMERONS") : QString(), QString::fromLatin1(condicao),
           QString::fromLatin1(ordem));
}

// Compares office and series only; the caller still has to check the number against the bounds.
bool NaFaixa(const ContextoRps& ctx, int codigoEscrit, const QString& serie) {
  return ctx.FLidoDaFaixa && ctx.FLidoDaFaixa->escritorio == codigoEscrit && ctx.FLidoDaFaixa->serie == serie;
}

// Every item of the range at once, kept by note, in the order of each note's
// sequence; the note's number (the last column) is not among the fields.
void LerItensDaFaixa(ContextoRps::LidoDaFaixa& faixa) {
  const auto todos = Nutildb::ExecutarSQL(SqlItens("N.NUMERONS BETWEEN ? AND ?", "N.NUMERONS, "),
                                          {faixa.escritorio, faixa.serie, faixa.inicio, faixa.fim});
  QList<FieldDef> campos = todos->fieldDefs();
  // Serves both as the index of the note's number and as the count of fields kept: with 40 columns
  // it is 39, and fields 0 to 38 are copied.
  const int numero = static_cast<int>(campos.size()) - 1;
  campos.removeLast();
  for (todos->first(); !todos->eof(); todos->next()) {
    QVariantList linha;
    linha.reserve(numero);
    for (int i = 0; i < numero; ++i) linha << todos->field(i).value();
    // The first item of a note creates its list, and the rows arrive in sequence order, so
    // appending keeps it. A note without items gets no entry.
    faixa.itens[todos->field(numero).asInteger()] << linha;
  }
  // Set last because a filled `campos` is the sign that the range has been read. A range without
  // items sets it too, and so is not read again for each note.
  faixa.campos = std::move(campos);
}

}  // namespace

// Each call replaces the item dataset, so a reference to a field of the previous note's items does
// not outlive it.
void CarregarItensNota(ContextoRps& ctx, int codigoEscrit, const QString& serie, qint64 numero) {
  if (NaFaixa(ctx, codigoEscrit, serie) && numero >= ctx.FLidoDaFaixa->inicio && numero <= ctx.FLidoDaFaixa->fim) {
    ContextoRps::LidoDaFaixa& faixa = *ctx.FLidoDaFaixa;
    if (!faixa.campos) LerItensDaFaixa(faixa);
    auto itens = std::make_unique<Dataset>();
    // A note without items gets an empty list from value(), hence a dataset with its columns and
    // no rows, and the caches below are filled as usual.
    itens->load(*faixa.campos, faixa.itens.value(numero));
    ctx.curSERVICONOTAITEM = std::move(itens);
  } else {
    // For a note outside the loaded range, or when no range was loaded: one statement for this
    // note alone, giving the same columns in the same order as the stored ones.
    ctx.curSERVICONOTAITEM = Nutildb::ExecutarSQL(SqlItens("N.NUMERONS = ?", ""), {codigoEscrit, serie, numero});
  }
  PreencherCaches(ctx, CachesItens(), *ctx.curSERVICONOTAITEM);
  ctx.curSERVICONOTAITEM->first();
}

// The stored items in FLidoDaFaixa and the due dates are kept, and the column caches keep their
// old indices, so a cache other than -1 does not prove that its dataset is still loaded. Calling
// this twice does no harm.
void LiberarFontes(ContextoRps& ctx) {
  ctx.FCdsExcecaoIss.reset();
  ctx.curSERVICONOTAITEM.reset();
  ctx.curSERVICONOTACOMPLEM.reset();
  ctx.curCFGESCRITORIO.reset();
}

// Reads the current row of the notes, so CarregarDadosRps comes first. Any row will do: these
// columns come from the office's settings, alike on every note.
void CarregarCfgEscritorio(ContextoRps& ctx) {
  const Dataset* rps = ctx.curCFGESCRITORIO.get();
  // Spaces around the value are ignored and only 1 means yes; an empty setting counts as no.
  const auto sim = [](const Field& f) { return Vdsfuncoes_u::VarToIntDef(f.asString().trimmed(), 0) == 1; };
  ctx.FCfgEscritorio.DeduzirRessarcimentos =
      sim(Campo(rps, ctx.ixServicoNotaDEDUZIRRESSARCIMENTOS, "ixServicoNotaDEDUZIRRESSARCIMENTOS"));
  ctx.FCfgEscritorio.SomarTroco = sim(Campo(rps, ctx.ixServicoNotaSOMARDESCONTOS, "ixServicoNotaSOMARDESCONTOS"));
  ctx.FCfgEscritorio.AliquotaIssPadrao =
      Campo(rps, ctx.ixServicoNotaALIQUOTAISSPADRAO, "ixServicoNotaALIQUOTAISSPADRAO").asDecimal();
  // Trimmed so that a description made of spaces counts as empty, which means the services are
  // listed.
  ctx.FCfgEscritorio.DescrPadraoServicos =
      Campo(rps, ctx.ixDescrPadraoServicos, "ixDescrPadraoServicos").asString().trimmed();
}

// Asks by office code and needs no loaded range, unlike FCfgEscritorio.AliquotaIssPadrao, which
// CarregarCfgEscritorio takes from the notes' row. The two are separate fields, and loading one
// does not update the other.
void CarregarAliquotaISSPadrao(ContextoRps& ctx, int codigoEscrit) {
  ctx.FAliquotaISSPadrao = PegarAliquotaIssPadraoEscrit(codigoEscrit);
}

void PegarDatasInicialFinalNF(ContextoRps& ctx, QDate& inicial, QDate& final_) {
  Dataset* rps = ctx.curCFGESCRITORIO.get();
  // With no notes the caller's dates are left untouched, so they need a meaningful value before
  // the call.
  if (!rps || rps->isEmpty()) return;
  rps->first();
  // Campo checks the cache once, on the first row; the loop can then read the field directly.
  inicial = final_ = Campo(rps, ctx.ixDATAEMISSAONS, "ixDATAEMISSAONS").asDate();
  // The notes are in number order, not date order, so all of them are walked: issue dates of the
  // 5th, 3rd and 9th give the 3rd and the 9th. The cursor ends past the last row, and a caller
  // that goes on to read the notes has to call first() again.
  for (; !rps->eof(); rps->next()) {
    const QDate d = rps->field(ctx.ixDATAEMISSAONS).asDate();
    if (d < inicial) inicial = d;
    if (d > final_) final_ = d;
  }
}

}  // namespace zuli::rps
