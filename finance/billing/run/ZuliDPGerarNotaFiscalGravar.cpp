// Writing the run: invoices with their tax rows, receivables or the hand-over
// to the receipts integration, complements, items, the billed variable and
// fixed services and the accumulated bases, all in one transaction.
#include "ZuliConjuntosFaturamento.h"
#include "ZuliContextoFaturamento.h"
#include "ZuliGerarNotaFiscalUtil.h"

#include <platform/db.h>
#include <platform/db_massa.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/nfse_sistema.h>
#include <platform/progress.h>

#include <QScopeGuard>
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QMetaObject>
#include <limits>

using namespace platform;
using platform::Nutil::RoundValor;
namespace fat = zuli::faturamento;

namespace ZuliGerarNotaFiscal {

namespace {

// The integration is found, created and called by this name at run time, so this code needs none
// of its headers. The name also goes into the messages to the user.
const QString kClasseRecebimento = QStringLiteral("TZuliIntegracaoKuxRecebNF");

// An existing receivable for the invoice: the run is undone without raising.
class EContaReceberExiste : public Error {
 public:
  using Error::Error;
};

// One write prepared once for the run, its parameters set by position, run
// for each row through the client API in the run's transaction. Money goes in
// as an exact Decimal rounded to the column's places.
class Comando {
 public:
  // Takes the connection the transaction runs on, so whatever is executed here is undone with the
  // run.
  Comando(const QString& sql) : FComando(nDMConexao(), sql) {}
  void set(int posicao, const QVariant& valor) { FComando.set(posicao, valor); }
  void dinheiro(int posicao, const Decimal& valor, int casas) {
    FComando.set(posicao, RoundValor(valor, casas).toVariant());
  }
  // A write that does not raise wrote its row.
  void executar() { FComando.executar(); }

 private:
  TnComandoEmMassa FComando;
};

// "insert into T (A, B) values (?, ?)".
QString Insert(const char* tabela, const QStringList& colunas) {
  // One mark for each column, so the position of a name in the list is the position of its
  // parameter in set and dinheiro.
  QStringList marcas;
  for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
  return QStringLiteral("insert into %1 (%2) values (%3)")
      .arg(QString::fromLatin1(tabela), colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

// Nota reads each of these names from the invoice dataset, so a column added here must exist there
// too. Fields used elsewhere in the run, such as DATAVCTO and VALORANTECIPADO, stay out of the
// list and are not stored with the invoice.
const QStringList kColunasNota{"CODIGOESCRIT",  "SERIENS",       "NUMERONS",         "CODIGOCLIENTE", "DATAEMISSAONS",
                               "DATABASENS",    "VISTAPRAZO",    "CODIGOCAIXACONTA", "VALORBRUTO",    "VALORSERVICO",
                               "VALORBONIF",    "VALORLIQUIDO",  "CANCELADANS",      "IMPRESSANS",    "OBSERVNOTA",
                               "PERIODONOTA",   "BASEIRRF",      "BASECSLL",         "BASEPIS",       "BASECOFINS",
                               "BASEISS",       "BASEINSS",      "BASEISSRETIDO",    "VALORIRRF",     "VALORCSLL",
                               "VALORPIS",      "VALORCOFINS",   "VALORISS",         "VALORINSS",     "VALORISSRETIDO",
                               "ALIQISSRETIDO", "CODIGOUSUARIO", "DATAHORALCTO",     "ORIGEMDADO",    "ALIQISS",
                               "ALIQIRRF",      "ALIQINSS",      "ALIQCSLL",         "ALIQPIS",       "ALIQCOFINS"};

// Imposto fills these by position: the first seven from a list, then the six amounts from
// VALORBRUTO on as money. Moving a column means moving its value there.
const QStringList kColunasImposto{"CODIGOESCRIT",  "SERIENS",         "NUMERONS",   "SEQNOTAIMPOSTO", "TIPOIMPOSTO",
                                  "CODIGOIMPOSTO", "VARIACAOIMPOSTO", "VALORBRUTO", "VALORSERVICO",   "VALORBONIF",
                                  "BASEIMPOSTO",   "VALORIMPOSTO",    "ALIQIMPOSTO"};
// ContaReceber lists its values in this same order, and VALORCR must stay at position 7, which is
// set apart from the others.
const QStringList kColunasReceber{
    "CODIGOESCRIT",     "NUMERODCTOCR", "CODIGOCLIENTE", "SERIENS",      "NUMERONS",    "DATAEMISSAOCR",
    "DATAVCTOCR",       "VALORCR",      "STATUSCR",      "OBSERVCR",     "NOSSONUMERO", "CODIGOCAIXAPLANO",
    "CODIGOCAIXACONTA", "CODIGOBARRA",  "CODIGOUSUARIO", "DATAHORALCTO", "ORIGEMDADO"};
// Complementos builds its value list in exactly this order. A column inserted here without its
// value there would shift all that follow.
const QStringList kColunasComplem{"CODIGOESCRIT",
                                  "SERIENS",
                                  "NUMERONS",
                                  "NATUREZAOPERACAO",
                                  "REGIMEESPECIALTRIBUTACAO",
                                  "OPTANTESIMPLESNACIONAL",
                                  "INCENTIVADORCULTURAL",
                                  "SITUACAOTRIBUTARIAIPM",
                                  "SIGLAESTADOLOCALPREST",
                                  "CODIGOMUNICLOCALPREST",
                                  "SIGLAESTADOLOCALTRIB",
                                  "CODIGOMUNICLOCALTRIB",
                                  "CODIGOCNAESERVICO",
                                  "TIPOINSCRINTERMEDIARIO",
                                  "CONSTRUCAOCIVIL",
                                  "INTERMSERVICO",
                                  "RPSSUBSTITUIDO",
                                  "CODIGOTRIBMUNICSERVICO",
                                  "DATAPRESTACAOSERVICO"};
// Itens sets these by literal position, with quantity, unit value and total at 6, 7 and 8.
const QStringList kColunasItem{
    "CODIGOESCRIT",           "SERIENS",         "NUMERONS",           "SEQSERVNOTAITEM",
    "CODIGOSERVICOESCRIT",    "OBSSERVNOTAITEM", "QTDADESERVNOTAITEM", "VALORUNITSERVNOTAITEM",
    "VALORTOTALSERVNOTAITEM", "SITANTECIPACAO",  "CODIGOMUNICIPAL",    "CODIGOATIVFEDERAL",
    "OBSERVLEITRANSP"};

// The first three parameters are the invoice link and the other five the key of the service row.
// The null test on NumeroNS keeps a service that already has an invoice from being linked to
// another.
const QString kSqlUpdateServicoVariavel = QStringLiteral(
    " Update ServicoVariavel set SerieNS = ?, NumeroNS = ?, SeqServNotaItem = ? where CodigoEscrit = ? and"
    " CodigoCliente = ? and CodigoServicoEscrit = ? and DataServVar = ? and SeqServVar = ? and NumeroNS is null ");

// The null carries the string type, so the parameter is bound as an empty text column and not as a
// value of unknown type.
QVariant TextoOuNulo(const Field& f) {
  return f.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(f.asString());
}
QVariant InteiroNulo() { return QVariant(QMetaType::fromType<int>()); }
// Plans are positive codes here. The 0 that stands for "no plan" is stored as null, not as a
// reference to plan 0.
QVariant PlanoOuNulo(int plano) { return plano > 0 ? QVariant(plano) : InteiroNulo(); }
QVariant TextoOuNulo(const std::optional<QString>& t) {
  return t ? QVariant(*t) : QVariant(QMetaType::fromType<QString>());
}
QVariant TextoNulo() { return QVariant(QMetaType::fromType<QString>()); }

// A flag column that the table holds NOT NULL: an empty value takes the table's default.
QString Sinal(const std::optional<QString>& f, const char* padrao) {
  // Missing, empty and blank values are treated alike. With default "0", a text of two spaces
  // gives "0" and " 1 " gives "1"; a longer text is cut to its first character.
  const QString t = f.value_or(QString()).trimmed();
  return t.isEmpty() ? QString::fromLatin1(padrao) : t.left(1);
}

// The five tokens of the cash observation, ignoring case.
QString SubstituirTokens(QString texto, const QString& serie, int numero, int cliente, const QString& fantasia,
                         const QString& razao) {
  // With series A and number 15, "NF [seriens]-[NUMERONS]" becomes "NF A-15". A token missing from
  // the text costs nothing, and text in other brackets is left as it is.
  const std::pair<const char*, QString> tokens[] = {{"[SERIENS]", serie},
                                                    {"[NUMERONS]", QString::number(numero)},
                                                    {"[CODIGOCLIENTE]", QString::number(cliente)},
                                                    {"[NOMEFANTASIA]", fantasia},
                                                    {"[RAZAOSOCIALCLIENTE]", razao}};
  for (const auto& [token, valor] : tokens) texto.replace(QString::fromLatin1(token), valor, Qt::CaseInsensitive);
  return texto;
}

// Every row of the dataset under its key columns, as GravarCDS stores them
// (the row updated where the key exists, inserted otherwise), with one
// statement prepared for all rows instead of a lookup per row.
// With `novaChave`, the key column of that name takes new codes drawn for
// the rows as they are written, not the ones the dataset numbered them by.
void GravarLinhas(const char* tabela, Dataset& dataset, const QStringList& chaves, const QString& novaChave = {}) {
  // With no rows there is nothing to prepare, and no codes are reserved.
  if (dataset.isEmpty()) return;
  QStringList colunas, marcas;
  int posicaoNova = -1;
  for (int i = 0; i < dataset.fieldCount(); ++i) {
    colunas << dataset.field(i).name().toUpper();
    marcas << QStringLiteral("?");
    // Column names were put in upper case just above, so novaChave must be given in upper case to
    // be found. If it is not found, the rows keep the codes they hold.
    if (!novaChave.isEmpty() && colunas.back() == novaChave) posicaoNova = i;
  }
  // Drawn where no other program draws, so that two billings at once never take the same.
  qint64 codigo = posicaoNova < 0 ? 0
                                  : TnDMSQLDataSet(nDMConexao())
                                        .ReservarProximoCodigo(QString::fromLatin1(tabela), novaChave, {}, {},
                                                               dataset.recordCount());
  // Codes are drawn as one block, so testing the last covers them all. Three rows starting at
  // 2147483646 would end at 2147483648, above the limit of 2147483647, and the error comes before
  // the first row is written.
  if (posicaoNova >= 0 && codigo + dataset.recordCount() - 1 > std::numeric_limits<qint32>::max())
    throw Error(QStringLiteral("%1: o identificador %2 passa do maior que a coluna %3 aceita (%4).")
                    .arg(QString::fromLatin1(tabela))
                    .arg(codigo + dataset.recordCount() - 1)
                    .arg(novaChave)
                    .arg(std::numeric_limits<qint32>::max()));
  Comando gravar(QStringLiteral("update or insert into %1 (%2) values (%3) matching (%4)")
                     .arg(QString::fromLatin1(tabela), colunas.join(QStringLiteral(", ")),
                          marcas.join(QStringLiteral(", ")), chaves.join(QStringLiteral(", "))));
  for (dataset.first(); !dataset.eof(); dataset.next()) {
    // The codes follow the order of the rows: a block starting at 501 gives 501, 502 and 503 to
    // three rows. Other columns go in as the dataset holds them, nulls included.
    for (int i = 0; i < dataset.fieldCount(); ++i)
      gravar.set(i, i == posicaoNova ? QVariant(codigo++) : dataset.field(i).value());
    gravar.executar();
  }
}

QString RemoverQuebrasLinha(const QString& texto) {
  QString t = texto;
  // Replaces the carriage return and line feed pair; a line feed standing alone stays.
  return t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

int PegarCaixaPlanoConta(int codigoCaixaConta) {
  const QVariant v =
      nDMSQLDataSet().PegarValorCampo("CAIXACONTA", "CODIGOCAIXAPLANO", "CODIGOCAIXACONTA = ?", {codigoCaixaConta});
  // A missing account and an account without a plan both give 0, which the caller passes on as it
  // is.
  return v.isNull() ? 0 : v.toInt();
}

// The revenue plan each invoice's receivable carries, so that its receipt
// can be taken to cash: the plan of the invoice's largest billed service
// that names one (series|number as key).
QHash<QString, int> PlanosDasNotas(Dataset& itens) {
  // The plans are read once into memory, so the walk through the items needs no query for each of
  // them.
  QHash<int, int> planos;
  QSqlQuery q =
      nDMConexao().ExecuteQuery(QStringLiteral("select CODIGOSERVICOESCRIT, CODIGOCAIXAPLANO from SERVICOESCRIT"
                                               " where CODIGOCAIXAPLANO is not null and TIPOSERVICO > 0"));
  while (q.next()) planos.insert(q.value(0).toInt(), q.value(1).toInt());
  QHash<QString, std::pair<Decimal, int>> maior;
  for (itens.first(); !itens.eof(); itens.next()) {
    const fat::ItemNota& item = itens.Map<fat::ItemNota>();
    const int plano = planos.value(item.servico, 0);
    // Items whose service names no plan cannot decide, nor can the grouped rows that Itens leaves
    // unstored.
    if (plano <= 0 || item.centralizado != 0) continue;
    // ContaReceber builds the same key, with the series trimmed and the bar between. Both must
    // change together, or the plan is not found and the receivable is stored without one.
    const QString chave = item.serie.trimmed() + QLatin1Char('|') + QString::number(item.numero);
    auto it = maior.find(chave);
    // The comparison is strict, so the first of two equal totals wins: items of 100 on plan 5, 300
    // on plan 8 and 300 on plan 9 give plan 8.
    if (it == maior.end())
      maior.insert(chave, {item.total, plano});
    else if (item.total > it->first)
      *it = {item.total, plano};
  }
  QHash<QString, int> r;
  for (auto it = maior.cbegin(); it != maior.cend(); ++it) r.insert(it.key(), it->second);
  return r;
}

// The run's writes, one step each; the statements are prepared once for the
// run and go when it is done, before the receipts integration imports.
class Gravacao {
 public:
  // Prepares the five inserts up front. The configuration may be absent: FContabiliza is then
  // false, and the Cfg helpers return null, zero or an empty amount.
  explicit Gravacao(ContextoFaturamento& ctx)
      : FCtx(ctx),
        p(ctx.p),
        ds(ctx.ds),
        FCfg(ctx.Configuracao()),
        FContabiliza(FCfg && FCfg->field("CONTABILIZA").asString().trimmed() == QLatin1String("1")),
        insNota(Insert("SERVICONOTA", kColunasNota)),
        insItem(Insert("SERVICONOTAITEM", kColunasItem)),
        insReceber(Insert("CONTARECEBER", kColunasReceber)),
        insImposto(Insert("SERVICONOTAIMPOSTO", kColunasImposto)),
        insComplem(Insert("SERVICONOTACOMPLEM", kColunasComplem)) {}

  // Each invoice with its tax rows and its settlement.
  void Notas(DataModule* recebimento) {
    Dataset& notas = ds.servicoNota;
    FCtx.progresso.ConfigurarProgressoParcial(notas.recordCount(), QStringLiteral("Gerando nota fiscal"));
    // Plans are needed for receivables alone, so payment in cash skips the query. This walk moves
    // the cursor of the items, which is harmless because Itens starts again from the first.
    FPlanosNotas = p.formaPgto == 2 ? PlanosDasNotas(ds.servicoNotaItem) : QHash<QString, int>();
    for (notas.first(); !notas.eof(); notas.next()) {
      FCtx.progresso.IncProgressoParcial();
      // The key of the current invoice is kept in members because the tax rows, the exception
      // lookup, the cash hand-over and the receivable all read it. It must be set before any of
      // them runs.
      FEscrit = notas["CODIGOESCRIT"].value();
      FSerie = notas["SERIENS"].asString();
      FNumero = notas["NUMERONS"].value();
      // Has to come before the tax rows: it also sets the tax sequence back to 1 for the new
      // invoice.
      Nota(notas);
      ImpostosDaNota(notas);
      Liquidacao(notas, recebimento);
    }
  }

  // Complements, only for an office with an NFS-e system.
  void Complementos() {
    // Either condition ends the step without an error, so an office without an NFS-e system has
    // invoices but no complements.
    if (!CapacidadesNFSe(FCtx.sistemaNFSe).configurado() || !ds.servicoNotaComplem.active()) return;
    Dataset& c = ds.servicoNotaComplem;
    FCtx.progresso.ConfigurarProgressoParcial(c.recordCount(), QStringLiteral("Gerando complemento de nota fiscal"));
    for (c.first(); !c.eof(); c.next()) {
      FCtx.progresso.IncProgressoParcial();
      const fat::ComplementoNota& n = c.Map<fat::ComplementoNota>();
      const auto ou = [](const QVariant& v, const QString& padrao) { return v.isNull() ? padrao : v.toString(); };
      const auto inteiroOuNulo = [](const std::optional<int>& v) { return v ? QVariant(*v) : InteiroNulo(); };
      // A missing municipality and a code of 0 are both stored as null, so 0 does not pass for a
      // municipality.
      const int localTrib = n.codigoMunicLocalTrib.value_or(0);
      // The order is that of kColunasComplem. Each empty field has its own substitute: the
      // operation nature becomes 1, the special regime 0, the state of provision null, but the
      // state of taxation an empty text. The service date is the run's base date, not a value of
      // the row.
      const QVariantList v{
          n.codigoEscrit, n.serie, n.numero, n.naturezaOperacao.isNull() ? 1 : n.naturezaOperacao.toInt(),
          n.regimeEspecialTributacao.toInt(), ou(n.optanteSimplesNacional, QStringLiteral("1")),
          ou(n.incentivadorCultural, QStringLiteral("0")), ou(n.situacaoTributariaIpm, QStringLiteral("0")),
          TextoOuNulo(n.siglaEstadoLocalPrest), inteiroOuNulo(n.codigoMunicLocalPrest),
          n.siglaEstadoLocalTrib.value_or(QString()), localTrib == 0 ? InteiroNulo() : QVariant(localTrib),
          n.codigoCnaeServico.isNull() ? InteiroNulo() : QVariant(n.codigoCnaeServico.toInt()),
          InteiroDe(n.tipoInscrIntermediario.value_or(QString()).trimmed(), 0),
          // Flags the table holds NOT NULL take its default when empty.
          Sinal(n.construcaoCivil, "0"), Sinal(n.intermServico, "0"), Sinal(n.rpsSubstituido, "0"),
          TextoOuNulo(n.codigoTribMunicServico), p.dataBase};
      for (int i = 0; i < v.size(); ++i) insComplem.set(i, v[i]);
      insComplem.executar();
    }
  }

  // Items; a grouped service's zero row is not stored.
  void Itens() {
    Dataset& itens = ds.servicoNotaItem;
    FCtx.progresso.ConfigurarProgressoParcial(itens.recordCount(), QStringLiteral("Gerando itens da nota fiscal"));
    for (itens.first(); !itens.eof(); itens.next()) {
      FCtx.progresso.IncProgressoParcial();
      const fat::ItemNota& item = itens.Map<fat::ItemNota>();
      // Skipped rows leave their sequence numbers unused, since the stored number is the one the
      // item already had; the link of a variable service refers to that same numbering.
      if (item.centralizado != 0) continue;
      insItem.set(0, item.codigoEscrit);
      insItem.set(1, item.serie);
      insItem.set(2, item.numero);
      insItem.set(3, item.seq);
      insItem.set(4, item.servico);
      insItem.set(5, TextoOuNulo(item.observacao));
      // A zero quantity is stored as 1. The unit value and total go in as they came, with no
      // multiplication here to bring them into line.
      insItem.dinheiro(6, item.qtdade.isZero() ? Decimal(1) : item.qtdade, 2);
      insItem.dinheiro(7, item.unitario, 2);
      insItem.dinheiro(8, item.total, 2);
      insItem.set(9, item.sitAntecipacao ? QVariant(*item.sitAntecipacao) : InteiroNulo());
      insItem.set(10, TextoOuNulo(item.codigoMunicipal));
      insItem.set(11, TextoOuNulo(item.codigoAtivFederal));
      insItem.set(12, TextoOuNulo(item.observacaoLeiTransp));
      insItem.executar();
    }
  }

  // Variable services, only while no other run billed them meanwhile.
  void ServicosVariaveis() {
    Dataset& links = ds.servicoVariavel;
    FCtx.progresso.ConfigurarProgressoParcial(links.recordCount(),
                                              QStringLiteral("Atualizando itens do Serviço Variável"));
    // Prepared at the first row that needs it, so a run without linked variable services does not
    // prepare the update at all.
    std::unique_ptr<Comando> updVariavel;
    for (links.first(); !links.eof(); links.next()) {
      FCtx.progresso.IncProgressoParcial();
      const fat::VinculoServicoVariavel& link = links.Map<fat::VinculoServicoVariavel>();
      // Number 0 means that the service went into no invoice; its row must stay open for a later
      // run.
      if (link.numero == 0) continue;
      if (!updVariavel) updVariavel = std::make_unique<Comando>(kSqlUpdateServicoVariavel);
      // Follows the parameter order of kSqlUpdateServicoVariavel. The row is sought by the
      // original service code, and the date is given with time 00:00 to compare as a timestamp.
      const QVariantList v{link.serie,
                           link.numero,
                           link.seqItem,
                           link.codigoEscrit,
                           link.cliente,
                           link.servicoOriginal,
                           QDateTime(link.dataServVar, QTime(0, 0)),
                           link.seqServVar};
      for (int i = 0; i < v.size(); ++i) updVariavel->set(i, v[i]);
      updVariavel->executar();
    }
  }

  // Accumulated bases and billed fixed services.
  void AcumuladosEFixos() {
    FCtx.progresso.ConfigurarProgressoParcial(ds.basePccInf.recordCount() + ds.baseIrrfInf.recordCount(),
                                              QStringLiteral("Inserindo Impostos acumulados"));
    for (Dataset* d : {&ds.basePccInf, &ds.baseIrrfInf}) {
      if (!d->active()) continue;
      // The IDs numbered in memory give way to codes reserved in the database, taken separately
      // for each of the two sets.
      GravarLinhas("SNBASEIMPDET", *d, {QStringLiteral("ID")}, QStringLiteral("ID"));
      // Emptied once written, so the same rows cannot be stored a second time under new IDs.
      d->emptyDataSet();
    }
    FCtx.progresso.ConfigurarProgressoParcial(ds.servicoFixoFaturado.recordCount(),
                                              QStringLiteral("Gravando Serviços Fixos Faturados..."));
    if (ds.servicoFixoFaturado.active())
      GravarLinhas("SERVICOFIXOFATURADO", ds.servicoFixoFaturado,
                   {"CODIGOESCRIT", "CODIGOPESSOAFIN", "CODIGOSERVICOESCRIT", "COMPETENCIA"});
  }

 private:
  // Without a configuration each code counts as null, so ImpostosDaNota writes no office row, and
  // the zeros returned by the two helpers below do not reach the table as tax codes.
  bool CfgNulo(const char* c) const { return !FCfg || FCfg->field(c).isNull(); }
  int CfgInt(const char* c) const { return FCfg ? static_cast<int>(FCfg->field(c).asInteger()) : 0; }
  Decimal CfgDec(const char* c) const { return FCfg ? FCfg->field(c).asDecimal() : Decimal(); }

  void Nota(Dataset& notas) {
    for (int i = 0; i < kColunasNota.size(); ++i) {
      const QString& c = kColunasNota[i];
      const Field& f = notas[c];
      // The cash account is stored when three conditions hold: payment in cash, an office that has
      // CONTABILIZA at 1, and an account in the invoice. Otherwise the column is null, even if the
      // dataset holds a value.
      if (c == QLatin1String("CODIGOCAIXACONTA"))
        insNota.set(i, p.formaPgto == 1 && FContabiliza && !f.isNull() ? QVariant(static_cast<int>(f.asInteger()))
                                                                       : InteiroNulo());
      else if (f.type() == FieldType::Decimal)
        insNota.dinheiro(i, f.asDecimal(),
                         c == QLatin1String("ALIQISS") || c == QLatin1String("ALIQISSRETIDO") ? 4 : 2);
      else if (f.type() == FieldType::String)
        insNota.set(i, TextoOuNulo(f));
      else
        insNota.set(i, f.value());
    }
    insNota.executar();
    ++FCtx.notasGravadas;
    // Tax rows are numbered within their invoice, across all taxes.
    FSeqImposto = 1;
  }

  void Imposto(int tipo, int codigo, int variacao, const Decimal& servico, const Decimal& bonif, const Decimal& base,
               const Decimal& valor, const Decimal& aliquota) {
    // A row needs a positive value, or a positive base with a positive rate. Base 900 at 5 with
    // value 0 is written, base 900 at rate 0 with value 0 is not, and a value of 10 is enough
    // without a base.
    if (!((base > Decimal() && aliquota > Decimal()) || valor > Decimal())) return;
    const QVariantList v{FEscrit, FSerie, FNumero, FSeqImposto, tipo, codigo, variacao};
    for (int i = 0; i < v.size(); ++i) insImposto.set(i, v[i]);
    // The gross column is derived, not read from the invoice: service 1000.00 less bonus 100.00
    // stores 900.00.
    insImposto.dinheiro(7, servico - bonif, 2);
    insImposto.dinheiro(8, servico, 2);
    insImposto.dinheiro(9, bonif, 2);
    insImposto.dinheiro(10, base, 2);
    insImposto.dinheiro(11, valor, 2);
    insImposto.dinheiro(12, aliquota, 2);
    insImposto.executar();
    // Advances after a row is written, so taxes skipped above leave no gap in the numbering.
    ++FSeqImposto;
  }

  // The exception rows of the current invoice, or false when it has none.
  bool Excecoes(Dataset& t, const std::function<void()>& porLinha) {
    if (!t.active()) return false;
    const QVariantList chave{FEscrit, FSerie, FNumero};
    // The same key at both ends narrows the dataset to the current invoice. Its values must follow
    // the order of the dataset's key: office, series, number.
    t.SetRange(chave, chave);
    // Lifts the range on every way out, including an exception raised by porLinha. A range left
    // behind would hide the rows of the following invoices.
    const auto volta = qScopeGuard([&t] { t.CancelRange(); });
    t.first();
    if (t.eof()) return false;
    for (; !t.eof(); t.next()) porLinha();
    // True means that exception rows exist, not that a tax row was written. Rows that Imposto
    // skips for lack of amounts still keep the office's row from being used.
    return true;
  }
  void LinhaExcecao(Dataset& t, int tipo) {
    // Reads the row the cursor is on, so it must be called from within the loop of Excecoes.
    Imposto(tipo, static_cast<int>(t["CODIGOIMPOSTO"].asInteger()), static_cast<int>(t["VARIACAOIMPOSTO"].asInteger()),
            t["VALORSERVICO"].asDecimal(), t["VALORBONIF"].asDecimal(), t["BASEIMPOSTO"].asDecimal(),
            t["VALORIMPOSTO"].asDecimal(), t["ALIQIMPOSTO"].asDecimal());
  }

  // A tax's exception rows where the invoice has them, else the office's row.
  void ImpostosDaNota(Dataset& notas) {
    // Used for the office's rows; exception rows bring their own service and bonus amounts.
    const Decimal servico = notas["VALORSERVICO"].asDecimal(), bonif = notas["VALORBONIF"].asDecimal();
    // IRRF
    if (!Excecoes(ds.excecaoIrrf, [&] { LinhaExcecao(ds.excecaoIrrf, 3); }) && !CfgNulo("CODIGOIMPOSTOIRRF"))
      Imposto(3, CfgInt("CODIGOIMPOSTOIRRF"), CfgInt("VARIACAOIMPOSTOIRRF"), servico, bonif,
              notas["BASEIRRF"].asDecimal(), notas["VALORIRRF"].asDecimal(), CfgDec("ALIQIRRF"));
    // ISS, normal and withheld
    const bool issExcecao = Excecoes(ds.excecaoIss, [&] {
      // One exception row can serve normal and withheld ISS: "1;2" writes a row of type 1 and
      // another of type 2. With neither mark nothing is written, yet the office's rows are still
      // left out.
      const QStringList nr = ds.excecaoIss["NORMALRETIDO"].asString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
      const auto inclui = [&nr](const char* v) {
        for (const QString& x : nr)
          if (x.trimmed() == QLatin1String(v)) return true;
        return false;
      };
      if (inclui("1")) LinhaExcecao(ds.excecaoIss, 1);
      if (inclui("2")) LinhaExcecao(ds.excecaoIss, 2);
    });
    // The normal and the withheld row share the same tax code, variation and rate; type, base and
    // value tell them apart. Imposto drops the one without amounts, so an invoice usually needs no
    // test here for which applies.
    if (!issExcecao && !CfgNulo("CODIGOIMPOSTOISS")) {
      Imposto(1, CfgInt("CODIGOIMPOSTOISS"), CfgInt("VARIACAOIMPOSTOISS"), servico, bonif, notas["BASEISS"].asDecimal(),
              notas["VALORISS"].asDecimal(), CfgDec("ALIQISS"));
      Imposto(2, CfgInt("CODIGOIMPOSTOISS"), CfgInt("VARIACAOIMPOSTOISS"), servico, bonif,
              notas["BASEISSRETIDO"].asDecimal(), notas["VALORISSRETIDO"].asDecimal(), CfgDec("ALIQISS"));
    }
    // INSS
    if (!Excecoes(ds.excecaoInss, [&] { LinhaExcecao(ds.excecaoInss, 8); }) && !CfgNulo("CODIGOIMPOSTOINSS"))
      Imposto(8, CfgInt("CODIGOIMPOSTOINSS"), CfgInt("VARIACAOIMPOSTOINSS"), servico, bonif,
              notas["BASEINSS"].asDecimal(), notas["VALORINSS"].asDecimal(), CfgDec("ALIQINSS"));
    // PIS, COFINS, CSLL: one combined row or one each
    if (!CfgNulo("CODIGOIMPOSTOPISCOFINSCSLL")) {
      // The three taxes share one row, so the largest base stands for all while values and rates
      // are added. Bases of 1000, 1000 and 800 store 1000; values of 6.50, 30.00 and 8.00 store
      // 44.50.
      Decimal base = std::max(notas["BASEPIS"].asDecimal(), notas["BASECOFINS"].asDecimal());
      base = std::max(base, notas["BASECSLL"].asDecimal());
      Imposto(7, CfgInt("CODIGOIMPOSTOPISCOFINSCSLL"), CfgInt("VARIACAOIMPOSTOPISCOFINSCSLL"), servico, bonif, base,
              notas["VALORPIS"].asDecimal() + notas["VALORCOFINS"].asDecimal() + notas["VALORCSLL"].asDecimal(),
              CfgDec("ALIQPIS") + CfgDec("ALIQCOFINS") + CfgDec("ALIQCSLL"));
      // Without this return the three taxes would be written again below, one by one, for an
      // office that has separate codes as well.
      return;
    }
    // Types 4, 5 and 6 are the separate counterparts of the combined type 7. The names are looked
    // up in two places: code, variation and rate in the configuration, base and value in the
    // invoice.
    const struct {
      int tipo;
      const char *codigo, *variacao, *base, *valor, *aliquota;
    } separados[] = {
        {4, "CODIGOIMPOSTOPIS", "VARIACAOIMPOSTOPIS", "BASEPIS", "VALORPIS", "ALIQPIS"},
        {5, "CODIGOIMPOSTOCOFINS", "VARIACAOIMPOSTOCOFINS", "BASECOFINS", "VALORCOFINS", "ALIQCOFINS"},
        {6, "CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL", "BASECSLL", "VALORCSLL", "ALIQCSLL"},
    };
    for (const auto& s : separados)
      if (!CfgNulo(s.codigo))
        Imposto(s.tipo, CfgInt(s.codigo), CfgInt(s.variacao), servico, bonif, notas[s.base].asDecimal(),
                notas[s.valor].asDecimal(), CfgDec(s.aliquota));
  }

  // Paid in cash: handed over to the receipts integration; on term: a receivable.
  void Liquidacao(Dataset& notas, DataModule* recebimento) {
    const Decimal liquido = notas["VALORLIQUIDO"].asDecimal();
    // An invoice with nothing to receive is not handed over. It falls through to the receivable
    // test, which asks for payment form 2, so a cash invoice of 0.00 gets no settlement.
    if (liquido > Decimal() && p.formaPgto == 1) {
      Caixa(notas, recebimento);
      return;
    }
    // Advances are taken off first: 500.00 with 120.00 advanced leaves a receivable of 380.00. If
    // 500.00 was advanced, a receivable of 0.00 is still written; with 600.00 the result is
    // negative and none is.
    const Decimal valorCR = RoundValor(liquido - notas["VALORANTECIPADO"].asDecimal(), 2);
    if (valorCR >= Decimal() && p.formaPgto == 2) ContaReceber(notas, valorCR);
  }

  void Caixa(Dataset& notas, DataModule* recebimento) {
    const int cliente = static_cast<int>(notas["CODIGOCLIENTE"].asInteger());
    const int plano = PegarCaixaPlanoConta(p.codigoCaixaConta);
    QString fantasia;
    // The client is looked up when the text asks for the trade name, which spares a query for each
    // invoice otherwise. The test ignores case, as the replacement does.
    if (p.observacaoCaixa.contains(QLatin1String("[NOMEFANTASIA]"), Qt::CaseInsensitive))
      fantasia =
          nDMSQLDataSet().PegarValorCampo("CLIENTE", "NOMEFANTASIACLIENTE", "CODIGOCLIENTE = ?", {cliente}).toString();
    const QString observacao = SubstituirTokens(p.observacaoCaixa, FSerie.toString(), FNumero.toInt(), cliente,
                                                fantasia, notas["RAZAOSOCIALCLIENTE"].asString());
    if (recebimento) {
      // The call goes by name, so the compiler does not check it: name, order and types of the
      // arguments must match what the module declares, or invokeMethod returns false. Direct
      // connection runs it at once, within this transaction, and an error raised here undoes the
      // run.
      if (!QMetaObject::invokeMethod(recebimento, "AddNF", Qt::DirectConnection, Q_ARG(QString, FSerie.toString()),
                                     Q_ARG(int, FNumero.toInt()), Q_ARG(int, plano), Q_ARG(QString, observacao)))
        throw Error(QStringLiteral("%1 não aceita a nota fiscal (AddNF).").arg(kClasseRecebimento));
      return;
    }
    // Until the integration exists, the run says what it would have handed over.
    if (!FSemIntegracao)
      FSemIntegracao = FCtx.Mensagem(
          TnTipoMensagem::ntMsgAviso,
          QStringLiteral("Recebimentos não integrados (%1 não está disponível):").arg(kClasseRecebimento));
    FCtx.Mensagem(TnTipoMensagem::ntMsgAviso,
                  QStringLiteral("NF %1%2 - Caixa Plano %3 - %4")
                      .arg(FSerie.toString())
                      .arg(FNumero.toInt())
                      .arg(plano)
                      .arg(observacao),
                  FSemIntegracao);
  }

  void ContaReceber(Dataset& notas, const Decimal& valorCR) {
    // Series and number joined without a separator: series A and number 15 give document A15.
    const QString documento = FSerie.toString() + QString::number(FNumero.toInt());
    // Checked before the insert so that an existing document ends the run with a message naming
    // it, rather than with a database error. GravarNotasFiscais catches this exception apart from
    // the others.
    if (nDMConexao().PrimeiraLinha(
            QStringLiteral(" select NUMERODCTOCR from CONTARECEBER where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
            {p.codigoEscrit, documento}))
      throw EContaReceberExiste(documento);
    // In the order of kColunasReceber. The empty entry at position 7 holds the place of the
    // amount. The status is 1 while there is something to receive and 3 when the amount is zero,
    // and an invoice without a plan in FPlanosNotas gets 0, stored as null.
    const QVariantList v{FEscrit,
                         documento,
                         static_cast<int>(notas["CODIGOCLIENTE"].asInteger()),
                         FSerie,
                         FNumero,
                         notas["DATAEMISSAONS"].value(),
                         notas["DATAVCTO"].value(),
                         QVariant(),
                         valorCR > Decimal() ? 1 : 3,
                         p.observacao,
                         0,
                         PlanoOuNulo(FPlanosNotas.value(FSerie.toString().trimmed() + QLatin1Char('|') +
                                                        QString::number(FNumero.toLongLong()))),
                         InteiroNulo(),
                         TextoNulo(),
                         nDMConexao().codigoUsuario(),
                         QDateTime::currentDateTime(),
                         1};
    for (int i = 0; i < v.size(); ++i)
      if (i != 7) insReceber.set(i, v[i]);
    insReceber.dinheiro(7, valorCR, 2);
    insReceber.executar();
  }

  // Members are initialized in this order, not in that of the constructor's list. FCfg must stay
  // above FContabiliza, which reads it.
  ContextoFaturamento& FCtx;
  const Parametros& p;
  Conjuntos& ds;
  const Dataset* FCfg;
  const bool FContabiliza;
  Comando insNota, insItem, insReceber, insImposto, insComplem;
  QHash<QString, int> FPlanosNotas;
  MessageNode* FSemIntegracao = nullptr;
  // The invoice being written.
  QVariant FEscrit, FSerie, FNumero;
  int FSeqImposto = 1;
};

// Hands the run's cash invoices to the receipts integration; its refusal is told and undoes the run.
void ImportarRecebimentos(ContextoFaturamento& ctx, DataModule& recebimento) {
  try {
    // Runs after all invoices were passed on through AddNF. A false return means that the module
    // has no such method; a refusal by the import itself arrives as an exception.
    if (!QMetaObject::invokeMethod(&recebimento, "Importar", Qt::DirectConnection))
      throw Error(QStringLiteral("%1 não importa as notas fiscais (Importar).").arg(kClasseRecebimento));
  } catch (const std::exception& e) {
    // The platform's error has its own message text; other exceptions offer what(), read as UTF-8.
    const auto* erro = dynamic_cast<const Error*>(&e);
    ctx.Mensagem(TnTipoMensagem::ntMsgErro, RemoverQuebrasLinha(erro ? erro->mensagem() : QString::fromUtf8(e.what())));
    // Rethrown unchanged after the message is recorded, so that GravarNotasFiscais rolls back.
    // Swallowing it would let the run commit invoices whose receipts were refused.
    throw;
  }
}

}  // namespace

// Runs the steps of Gravacao, the receipts import and the accounting integration, then commits. An
// exception from any of them leaves no invoice stored.
void GravarNotasFiscais(ContextoFaturamento& ctx) {
  ctx.progresso.IncProgressoTotal();
  // Both results are reset before the empty test, so a run without invoices does not report the
  // outcome of an earlier one.
  ctx.notasGravadas = 0;
  ctx.gravacaoDesfeita = false;
  Dataset& notas = ctx.ds.servicoNota;
  if (notas.isEmpty()) return;

  // The receipts integration of the general financial model, reached by name.
  std::unique_ptr<DataModule, DestruirDataModule> recebimento;
  TransactionGuard transacao;
  try {
    {
      // The inner block ends the life of the prepared statements before the import starts.
      Gravacao gravacao(ctx);
      if (FindClassInfo(kClasseRecebimento) != nullptr) {
        // The office is taken from the first invoice and set before any AddNF call. Moving the
        // cursor does no harm, since Notas goes back to the first row.
        notas.first();
        recebimento.reset(CriarDMNovo(kClasseRecebimento).release());
        recebimento->setProperty("CodigoEscrit", static_cast<int>(notas["CODIGOESCRIT"].asInteger()));
        recebimento->setProperty("Opcao", true);
      }
      gravacao.Notas(recebimento.get());
      gravacao.Complementos();
      gravacao.Itens();
      gravacao.ServicosVariaveis();
      gravacao.AcumuladosEFixos();
    }
    if (recebimento) ImportarRecebimentos(ctx, *recebimento);
    // Comes before the commit, so a failure in the accounting integration also takes back the
    // invoices and receivables already written.
    GerarIntegracaoContabil(ctx);
    transacao.commit();
  } catch (const EContaReceberExiste& e) {
    // The count grew with each insert, so it has to return to 0 with the rollback. This case ends
    // normally: the caller learns of it from gravacaoDesfeita and the message, not from an
    // exception.
    ctx.notasGravadas = 0;
    ctx.gravacaoDesfeita = true;
    transacao.rollback();
    ctx.Adicionar(TnTipoMensagem::ntMsgErro,
                  QStringLiteral("Não foi possível gerar nota fiscal! Verifique a existência da Conta a Receber: ") +
                      e.mensagem());
  } catch (...) {
    // Other failures are undone in the same way but passed on to the caller, with gravacaoDesfeita
    // still false.
    ctx.notasGravadas = 0;
    transacao.rollback();
    throw;
  }
}

}  // namespace ZuliGerarNotaFiscal
