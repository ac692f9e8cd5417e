/*
 * Collects, for the current invoice, the bases and taxes already accumulated for its client, for
 * IRRF and for PIS, COFINS and CSLL. Amounts come from two places: stored invoices, summed by SQL,
 * and invoices computed in this run, read from memory. Each source fills a set of sums, emptied
 * for each invoice, and a set of detail rows naming the invoices behind them, which keeps growing.
 * Other clients of the same company are added the same way, and some NFS-e systems also add the
 * client's own computed invoices.
 */
#include "ZuliAcumularBases.h"

#include "ZuliConjuntosFaturamento.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>
#include <optional>

#include <platform/error.h>
#include <platform/nfse_sistema.h>

namespace zuli::impostos {

using platform::Dataset;

namespace {

// Each stored invoice counts once, however many receivables fall due on the
// day; the two halves are added, never merged (UNION ALL).
// The run's own invoices written by its earlier batches are in the database
// already: they are summed as the run's, never as stored ones.
QString NotaValida(const ContextoAcumulacao& ctx) {
  // The run's own numbers are left out only when the range holds at least one; an end below the
  // start drops the clause and its three placeholders. With a range of 101 to 150, those invoices
  // of the run's series are not read here.
  return QStringLiteral("n.CODIGOESCRIT = ? and n.CODIGOCLIENTE = ? and n.CANCELADANS = '0'") +
         (ctx.numerosDoRunAte >= ctx.numerosDoRunDe
              ? QStringLiteral(" and not (n.SERIENS = ? and n.NUMERONS between ? and ?)")
              : QString());
}
// The outer query must name SERVICONOTA as n. The due date is the last placeholder of the window,
// where Binds puts it.
const QString ReceberNoDia = QStringLiteral(
    "exists (select 1 from CONTARECEBER c where c.CODIGOESCRIT = n.CODIGOESCRIT and c.SERIENS = n.SERIENS "
    "and c.NUMERONS = n.NUMERONS and c.DATAVCTOCR = ?)");
// Ends in "and", so a window condition must follow it directly.
const QString JuntaImposto = QStringLiteral(
    "from SERVICONOTAIMPOSTO i join SERVICONOTA n on n.CODIGOESCRIT = i.CODIGOESCRIT and n.SERIENS = i.SERIENS "
    "and n.NUMERONS = i.NUMERONS where i.TIPOIMPOSTO = 3 and ");

QString JanelaCredito(const ContextoAcumulacao& ctx) {
  return NotaValida(ctx) + QStringLiteral(" and n.VISTAPRAZO = 2 and ") + ReceberNoDia;
}
// The credit and cash windows test different values of VISTAPRAZO, so no invoice falls into both
// halves of a union.
QString JanelaVista(const ContextoAcumulacao& ctx) {
  return NotaValida(ctx) + QStringLiteral(" and n.VISTAPRAZO = 1 and n.DATAEMISSAONS = ?");
}
// Used by mode 1: the issue date alone decides, whatever the payment type.
QString JanelaEmissao(const ContextoAcumulacao& ctx) {
  return NotaValida(ctx) + QStringLiteral(" and n.DATAEMISSAONS = ?");
}

// Gives one row per rate, code and variation; in a union the same combination can come once from
// each half.
QString SomasIrrf(const QString& janela) {
  return QStringLiteral(
             "select i.ALIQIMPOSTO, i.CODIGOIMPOSTO, i.VARIACAOIMPOSTO, sum(i.BASEIMPOSTO), "
             "sum(i.VALORIMPOSTO) ") +
         JuntaImposto + janela + QStringLiteral(" group by i.ALIQIMPOSTO, i.CODIGOIMPOSTO, i.VARIACAOIMPOSTO");
}

// Without a grouping the query returns one row even when no invoice matches, with null sums. The
// column order is the one SomarPccGravadas reads by position.
QString SomasPcc(const QString& janela) {
  return QStringLiteral(
             "select sum(n.BASECSLL), sum(n.BASEPIS), sum(n.BASECOFINS), sum(n.VALORCSLL), "
             "sum(n.VALORPIS), sum(n.VALORCOFINS) from SERVICONOTA n where ") +
         janela;
}

// Values must follow the placeholder order of the windows: office, client, the run's series and
// number range if any, then the date. That makes 6 values with a range and 3 without, doubled when
// the SQL joins two windows.
QVariantList Binds(const ContextoAcumulacao& ctx, int cliente, const QDate& data, bool duasMetades) {
  QVariantList metade{ctx.codigoEscrit, cliente};
  // Must be the same test as in NotaValida, or the number of values no longer matches the
  // placeholders.
  if (ctx.numerosDoRunAte >= ctx.numerosDoRunDe) metade << ctx.serieDoRun << ctx.numerosDoRunDe << ctx.numerosDoRunAte;
  metade << data;
  QVariantList b = metade;
  if (duasMetades) b << metade;
  return b;
}

struct NotaAnterior {
  QString serie;
  int numero;
};

// Reads series and number by position, so each query passed in must select them in that order.
QList<NotaAnterior> LerNotas(QSqlQuery q) {
  QList<NotaAnterior> notas;
  while (q.next()) notas << NotaAnterior{q.value(0).toString().trimmed(), q.value(1).toInt()};
  return notas;
}

// These upper-case names are the keys GatherCalculadas looks up later; a column not listed here
// would come back as an empty value, without an error.
const char* const CamposCalculados[] = {"BASEIRRF",   "VALORIRRF", "BASECSLL", "BASEPIS",
                                        "BASECOFINS", "VALORCSLL", "VALORPIS", "VALORCOFINS"};

// The current row's keys and the columns a same-company sum reads.
NotaCalculada LerCalculada(const Dataset& d) {
  NotaCalculada n{static_cast<int>(d.field(QStringLiteral("CODIGOCLIENTE")).asInteger()),
                  d.field(QStringLiteral("SERIENS")).asString(),
                  static_cast<int>(d.field(QStringLiteral("NUMERONS")).asInteger()),
                  {}};
  for (const char* c : CamposCalculados) n.valores.insert(QString::fromLatin1(c), d.field(c).value());
  return n;
}

bool Calculada(const Dataset& d) { return d.field(QStringLiteral("CALCULOUIMP")).asInteger() == 1; }

// Records that the invoice serieDet/numeroDet contributed to the current row of servicoNota. The
// caller passes 3 for IRRF and 7 for PIS, COFINS and CSLL.
void AdicionarDetalhe(ContextoAcumulacao& ctx, Dataset& inf, int tipoImposto, const QString& serieDet, int numeroDet) {
  // The id column is a 32-bit integer: a counter past it is refused, never wrapped.
  if (ctx.contadorDetalhe > std::numeric_limits<qint32>::max())
    throw platform::Error(QStringLiteral("SNBASEIMPDET: o identificador %1 passa do maior que a coluna ID aceita (%2).")
                              .arg(ctx.contadorDetalhe)
                              .arg(std::numeric_limits<qint32>::max()));
  inf.Acrescentar(faturamento::DetalheBase{.id = ctx.contadorDetalhe,
                                           .codigoEscrit = ctx.codigoEscrit,
                                           .serie = ctx.servicoNota.field(QStringLiteral("SERIENS")).asString(),
                                           .numero = ctx.servicoNota.field(QStringLiteral("NUMERONS")).asInteger(),
                                           .serieDet = serieDet,
                                           .numeroDet = numeroDet,
                                           .tipoImposto = tipoImposto});
  // Advanced only after the row went in, so a failed insert uses up no identifier.
  ++ctx.contadorDetalhe;
}

bool PodeTerNotas(const ContextoAcumulacao& ctx, int cliente) {
  // No set means nothing is known about the clients, so the queries run; with a set, a client
  // outside it costs no SQL.
  return !ctx.clientesComNotas || ctx.clientesComNotas->contains(cliente);
}

// IRRF: stored sums of the window for one client.
void SomarIrrfGravadas(ContextoAcumulacao& ctx, int modo, int cliente, const QDate& data) {
  if (!PodeTerNotas(ctx, cliente)) return;
  const QString sql = modo == 1 ? SomasIrrf(JanelaEmissao(ctx)) + QStringLiteral(" order by 1")
                                : SomasIrrf(JanelaCredito(ctx)) + QStringLiteral(" union all ") +
                                      SomasIrrf(JanelaVista(ctx)) + QStringLiteral(" order by 1");
  // Every mode except 1 joins the credit and cash windows and so needs the values twice.
  QSqlQuery q = ctx.conexao.ExecuteQuery(sql, Binds(ctx, cliente, data, modo != 1));
  while (q.next()) {
    ctx.baseIrrf.append();
    ctx.baseIrrf.field(QStringLiteral("AliqImposto")).setValue(q.value(0));
    ctx.baseIrrf.field(QStringLiteral("CodigoImposto")).setValue(q.value(1));
    ctx.baseIrrf.field(QStringLiteral("VariacaoImposto")).setValue(q.value(2));
    // Every stored row starts as not yet used; the rows added for computed invoices leave this
    // field unset.
    ctx.baseIrrf.field(QStringLiteral("UtilizadoIRRF")).setValue(QStringLiteral("0"));
    ctx.baseIrrf.field(QStringLiteral("BaseIRRF")).setValue(q.value(3));
    ctx.baseIrrf.field(QStringLiteral("ValorIRRF")).setValue(q.value(4));
    ctx.baseIrrf.post();
  }
}

// IRRF: the stored invoices behind those sums; in mode 1 one per tax row.
QList<NotaAnterior> NotasIrrfGravadas(ContextoAcumulacao& ctx, int modo, int cliente, const QDate& data) {
  if (!PodeTerNotas(ctx, cliente)) return {};
  if (modo == 1)
    return LerNotas(ctx.conexao.ExecuteQuery(QStringLiteral("select n.SERIENS, n.NUMERONS ") + JuntaImposto +
                                                 JanelaEmissao(ctx) +
                                                 QStringLiteral(" order by i.ALIQIMPOSTO, n.SERIENS, n.NUMERONS"),
                                             Binds(ctx, cliente, data, false)));
  // Limits the list to invoices that have a tax row of type 3, the same rows the sums read, so the
  // details match the amounts.
  const QString temIrrf = QStringLiteral(
      " and exists (select 1 from SERVICONOTAIMPOSTO i where i.CODIGOESCRIT = n.CODIGOESCRIT and i.SERIENS = "
      "n.SERIENS and i.NUMERONS = n.NUMERONS and i.TIPOIMPOSTO = 3)");
  return LerNotas(ctx.conexao.ExecuteQuery(
      QStringLiteral("select n.SERIENS, n.NUMERONS from SERVICONOTA n where ") + JanelaCredito(ctx) + temIrrf +
          QStringLiteral(" union all select n.SERIENS, n.NUMERONS from SERVICONOTA n where ") + JanelaVista(ctx) +
          temIrrf + QStringLiteral(" order by 1, 2"),
      Binds(ctx, cliente, data, true)));
}

void SomarPccGravadas(ContextoAcumulacao& ctx, int modo, int cliente, const QDate& data) {
  if (!PodeTerNotas(ctx, cliente)) return;
  const QString sql = modo == 1
                          ? SomasPcc(JanelaEmissao(ctx))
                          : SomasPcc(JanelaCredito(ctx)) + QStringLiteral(" union all ") + SomasPcc(JanelaVista(ctx));
  QSqlQuery q = ctx.conexao.ExecuteQuery(sql, Binds(ctx, cliente, data, modo != 1));
  // Same order as the select list of SomasPcc; changing one without the other would put amounts in
  // the wrong columns.
  static const char* campos[] = {"BaseCSLL", "BasePIS", "BaseCOFINS", "ValorCSLL", "ValorPIS", "ValorCOFINS"};
  while (q.next()) {
    ctx.basePcc.append();
    for (int i = 0; i < 6; ++i) ctx.basePcc.field(QString::fromLatin1(campos[i])).setValue(q.value(i));
    ctx.basePcc.post();
  }
}

QList<NotaAnterior> NotasPccGravadas(ContextoAcumulacao& ctx, int modo, int cliente, const QDate& data) {
  if (!PodeTerNotas(ctx, cliente)) return {};
  const QString sel = QStringLiteral("select n.SERIENS, n.NUMERONS from SERVICONOTA n where ");
  // Lists every invoice of the window, without testing its bases, because SomasPcc also reads the
  // invoice header alone.
  const QString sql = modo == 1 ? sel + JanelaEmissao(ctx) + QStringLiteral(" order by 1, 2")
                                : sel + JanelaCredito(ctx) + QStringLiteral(" union all ") + sel + JanelaVista(ctx) +
                                      QStringLiteral(" order by 1, 2");
  return LerNotas(ctx.conexao.ExecuteQuery(sql, Binds(ctx, cliente, data, modo != 1)));
}

// The client's invoices already computed in this run: those its earlier
// batches carried over, then the batch's own in the dataset's order (read
// here when the run gave no index of them). `somar` reads a header column by
// name.
template <class Somar>
void GatherCalculadas(ContextoAcumulacao& ctx, Dataset& inf, int tipoImposto, int cliente, Somar somar) {
  // Sum and detail are written together, so each computed invoice that adds an amount is also
  // named.
  const auto gather = [&](const NotaCalculada& n) {
    somar([&n](const QString& campo) { return n.valores.value(campo); });
    AdicionarDetalhe(ctx, inf, tipoImposto, n.serie, n.numero);
  };
  if (ctx.calculadasAntes)
    for (const NotaCalculada& n : *ctx.calculadasAntes)
      if (n.cliente == cliente) gather(n);
  // Holds an index built on the spot, so the reference below stays valid until the end of the
  // call. Without a prepared index the whole invoice set is read again on each call.
  std::optional<NotasDoLote> lidas;
  const NotasDoLote& lote = ctx.notasDoLote ? *ctx.notasDoLote : lidas.emplace(ctx.servicoNota);
  // The index also holds invoices not computed yet; these are passed over, since their taxes are
  // not known.
  if (const std::vector<NotasDoLote::Nota>* notas = lote.DoCliente(cliente))
    for (const NotasDoLote::Nota& n : *notas)
      if (n.calculada) gather(n.valores);
}

QList<int> ClientesMesmaEmpresa(const ContextoAcumulacao& ctx, int cliente) {
  // The list never contains the client itself, so its own invoices are not added again through
  // this path. Without a prepared index, the full one is rebuilt for this single lookup.
  return ctx.mesmaEmpresa ? ctx.mesmaEmpresa->value(cliente) : IndexarMesmaEmpresa(ctx.matrizFilial).value(cliente);
}

bool SomaNotasDoProprioCliente(int sistemaNfse) {
  return platform::CapacidadesNFSe(sistemaNfse).somaNotasDoProprioCliente();
}

}  // namespace

QSet<int> ClientesComNotasGravadas(platform::TnDMConexao& conexao, int codigoEscrit, const QDate& de,
                                   const QDate& ate) {
  QSet<int> clientes;
  // Covers both dates the windows test: issue date and due date of a receivable. An invoice issued
  // before the period still brings in its client if a receivable falls due within it, both ends
  // included.
  QSqlQuery q = conexao.ExecuteQuery(
      QStringLiteral("select n.CODIGOCLIENTE from SERVICONOTA n where n.CODIGOESCRIT = ? and n.CANCELADANS = '0' "
                     "and n.DATAEMISSAONS between ? and ? "
                     "union select n.CODIGOCLIENTE from CONTARECEBER c join SERVICONOTA n on n.CODIGOESCRIT = "
                     "c.CODIGOESCRIT and n.SERIENS = c.SERIENS and n.NUMERONS = c.NUMERONS "
                     "where c.CODIGOESCRIT = ? and c.DATAVCTOCR between ? and ? and n.CANCELADANS = '0'"),
      {codigoEscrit, de, ate, codigoEscrit, de, ate});
  while (q.next()) clientes.insert(q.value(0).toInt());
  return clientes;
}

void AcumularBasesIrrf(ContextoAcumulacao& ctx, int modo, const QDate& data) {
  const int cliente = static_cast<int>(ctx.servicoNota.field(QStringLiteral("CODIGOCLIENTE")).asInteger());
  // Only the sums start afresh for each invoice; the detail set keeps the rows of the invoices
  // handled before.
  ctx.baseIrrf.emptyDataSet();
  SomarIrrfGravadas(ctx, modo, cliente, data);
  for (const auto& n : NotasIrrfGravadas(ctx, modo, cliente, data))
    AdicionarDetalhe(ctx, ctx.baseIrrfInf, 3, n.serie, n.numero);

  // Computed rows carry only base and value; rate, code and variation stay unset, unlike in the
  // stored rows.
  auto somarCalculada = [&](const auto& valor) {
    ctx.baseIrrf.append();
    ctx.baseIrrf.field(QStringLiteral("BaseIRRF")).setValue(valor(QStringLiteral("BASEIRRF")));
    ctx.baseIrrf.field(QStringLiteral("ValorIRRF")).setValue(valor(QStringLiteral("VALORIRRF")));
    ctx.baseIrrf.post();
  };
  for (int outro : ClientesMesmaEmpresa(ctx, cliente)) {
    // For another client of the company both sources count: what this run has computed and what is
    // stored for the same window.
    GatherCalculadas(ctx, ctx.baseIrrfInf, 3, outro, somarCalculada);
    SomarIrrfGravadas(ctx, modo, outro, data);
    for (const auto& n : NotasIrrfGravadas(ctx, modo, outro, data))
      AdicionarDetalhe(ctx, ctx.baseIrrfInf, 3, n.serie, n.numero);
  }
  if (SomaNotasDoProprioCliente(ctx.sistemaNfse)) {
    // Only for NFS-e systems that sum the client's own invoices; the current invoice is then
    // listed last, as a detail of itself.
    GatherCalculadas(ctx, ctx.baseIrrfInf, 3, cliente, somarCalculada);
    AdicionarDetalhe(ctx, ctx.baseIrrfInf, 3, ctx.servicoNota.field(QStringLiteral("SERIENS")).asString(),
                     static_cast<int>(ctx.servicoNota.field(QStringLiteral("NUMERONS")).asInteger()));
  }
}

void AcumularBasesPisCofinsCsll(ContextoAcumulacao& ctx, int modo, const QDate& dataInformada) {
  // Mode 1 ignores the date passed in and uses the run's issue date; AcumularBasesIrrf uses the
  // caller's date in every mode.
  const QDate data = modo == 1 ? ctx.dataEmissao : dataInformada;
  const int cliente = static_cast<int>(ctx.servicoNota.field(QStringLiteral("CODIGOCLIENTE")).asInteger());
  ctx.basePcc.emptyDataSet();
  SomarPccGravadas(ctx, modo, cliente, data);
  for (const auto& n : NotasPccGravadas(ctx, modo, cliente, data))
    AdicionarDetalhe(ctx, ctx.basePccInf, 7, n.serie, n.numero);

  auto somarCalculada = [&](const auto& valor) {
    ctx.basePcc.append();
    // The sums use mixed-case names and the stored values upper-case ones, so "BaseCSLL" is read
    // from "BASECSLL".
    for (const char* c : {"BaseCSLL", "BasePIS", "BaseCOFINS", "ValorCSLL", "ValorPIS", "ValorCOFINS"})
      ctx.basePcc.field(QString::fromLatin1(c)).setValue(valor(QString::fromLatin1(c).toUpper()));
    ctx.basePcc.post();
  };
  for (int outro : ClientesMesmaEmpresa(ctx, cliente)) {
    GatherCalculadas(ctx, ctx.basePccInf, 7, outro, somarCalculada);
    SomarPccGravadas(ctx, modo, outro, data);
    for (const auto& n : NotasPccGravadas(ctx, modo, outro, data))
      AdicionarDetalhe(ctx, ctx.basePccInf, 7, n.serie, n.numero);
  }
  if (SomaNotasDoProprioCliente(ctx.sistemaNfse)) {
    GatherCalculadas(ctx, ctx.basePccInf, 7, cliente, somarCalculada);
    AdicionarDetalhe(ctx, ctx.basePccInf, 7, ctx.servicoNota.field(QStringLiteral("SERIENS")).asString(),
                     static_cast<int>(ctx.servicoNota.field(QStringLiteral("NUMERONS")).asInteger()));
  }
}

void GuardarCalculadas(Dataset& servicoNota, const QSet<int>& clientes, std::vector<NotaCalculada>& guardadas) {
  // A separate cursor without the filter sees every invoice and leaves the caller's position
  // alone.
  auto cursor = servicoNota.cloneCursor();
  cursor->setFiltered(false);
  for (cursor->first(); !cursor->eof(); cursor->next()) {
    const int cliente = static_cast<int>(cursor->field(QStringLiteral("CODIGOCLIENTE")).asInteger());
    // Keeps only computed invoices, which is why GatherCalculadas tests just the client on the
    // ones carried over. New entries are added behind those already in guardadas.
    if (!clientes.contains(cliente) || !Calculada(*cursor)) continue;
    guardadas.push_back(LerCalculada(*cursor));
  }
}

NotasDoLote::NotasDoLote(Dataset& servicoNota) {
  auto cursor = servicoNota.cloneCursor();
  cursor->setFiltered(false);
  for (cursor->first(); !cursor->eof(); cursor->next()) {
    NotaCalculada n = LerCalculada(*cursor);
    std::vector<Nota>& doCliente = FPorCliente[n.cliente];
    // The size is taken before the insert below, so it is the position the invoice is about to
    // get: a client's third invoice is stored as position 2. A position stays valid when the
    // vector grows, where a pointer would not.
    FLugar.insert(cursor->bookmark(), {n.cliente, doCliente.size()});
    // The values are moved out here, so the client number has to be read from n before this line.
    doCliente.push_back({Calculada(*cursor), std::move(n)});
  }
}

// Refreshes the copy of the current row after its taxes change, so later invoices of the batch see
// the new amounts. The row is found by bookmark and stays filed under the client it had when the
// index was built.
void NotasDoLote::Atualizar(const Dataset& servicoNota) {
  const auto lugar = FLugar.constFind(servicoNota.bookmark());
  // A row added after the index was built has no place in it and is refused rather than appended.
  if (lugar == FLugar.constEnd())
    throw platform::Error(QStringLiteral("A nota %1 não estava entre as do lote.")
                              .arg(servicoNota.field(QStringLiteral("NUMERONS")).asInteger()));
  Nota& n = FPorCliente[lugar->first][lugar->second];
  n.calculada = Calculada(servicoNota);
  n.valores = LerCalculada(servicoNota);
}

const std::vector<NotasDoLote::Nota>* NotasDoLote::DoCliente(int cliente) const {
  const auto it = FPorCliente.constFind(cliente);
  // Null when the client has no invoice in the batch; otherwise the pointer leads into the index
  // and is usable only while that lives unchanged.
  return it == FPorCliente.constEnd() ? nullptr : &*it;
}

QHash<int, QList<int>> IndexarMesmaEmpresa(Dataset& matrizFilial) {
  QHash<int, QList<int>> outros;
  auto cursor = matrizFilial.cloneCursor();
  for (cursor->first(); !cursor->eof(); cursor->next()) {
    const faturamento::MatrizFilial& par = cursor->Map<faturamento::MatrizFilial>();
    // A client paired with itself is dropped, or its invoices would count twice. Only the row's
    // own direction is kept: a pair from 5 to 8 lists 8 under 5, and 5 under 8 needs its own row.
    // A repeated pair would list the client twice.
    if (par.clienteOutro != par.clienteOrigem) outros[par.clienteOrigem] << par.clienteOutro;
  }
  return outros;
}

qint64 PrimeiroIdDetalhe(platform::TnDMConexao& conexao) {
  return platform::TnDMSQLDataSet(conexao).PegarProximoCodigoSomente(QStringLiteral("SNBASEIMPDET"),
                                                                     QStringLiteral("ID"), QString());
}

QList<BaseIrrfAnterior> LerBaseIrrf(const Dataset& baseIrrf) {
  QList<BaseIrrfAnterior> linhas;
  // The cast is only for making the cursor; the clone does the moving, and the caller's set keeps
  // its row.
  auto cursor = const_cast<Dataset&>(baseIrrf).cloneCursor();
  for (cursor->first(); !cursor->eof(); cursor->next()) linhas << cursor->Map<faturamento::BaseIrrf>();
  return linhas;
}

BasesPccAnteriores SomarBasePcc(const Dataset& basePcc) {
  // Filled by position: the bases of PIS, COFINS and CSLL, then their values in the same order.
  // This differs from the CSLL-first order of the queries.
  return {basePcc.sum(QStringLiteral("BasePIS")),     basePcc.sum(QStringLiteral("BaseCOFINS")),
          basePcc.sum(QStringLiteral("BaseCSLL")),    basePcc.sum(QStringLiteral("ValorPIS")),
          basePcc.sum(QStringLiteral("ValorCOFINS")), basePcc.sum(QStringLiteral("ValorCSLL"))};
}

}  // namespace zuli::impostos
