/*
 * Loads the datasets an invoice report prints from, in one of three modes chosen by the
 * parameters. Ler takes the parameters into one Leitura, and Executar passes it to the mode:
 * invoice data, a client's earlier balance, or the amount already received for one invoice.
 * Invoice data comes from queries kept open between runs and refreshed while their text stays the
 * same; the other two modes fill in-memory datasets. For large selections LotesDeNotas splits the
 * invoices into ranges, which come back through the pLote parameters to load one batch per run.
 */
#include "ZuliDPDadosImpNotaFiscal.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/handles.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QSqlQuery>
#include <algorithm>

using namespace platform;

namespace {

// A number that does not parse counts as the default.
qint64 Inteiro(const TnpqParamItem& item, qint64 padrao) {
  // Surrounding blanks are dropped, so " 7 " gives 7, while "7a" and an empty text give the
  // default.
  bool ok = false;
  const qint64 v = item.GetAsString().trimmed().toLongLong(&ok);
  return ok ? v : padrao;
}

// Expects day, month and four-digit year. An empty text, a wrong format or an impossible day such
// as 31/02/2024 gives an invalid date, which SelecaoNotas takes as no date chosen.
QDate Data(const TnpqParamItem& item) {
  const QString t = item.GetAsString().trimmed();
  if (t.isEmpty()) return {};
  const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
  return d.isValid() ? d : QDate();
}

FieldDef Decimal2(const char* nome) {
  return FieldDef{.name = QLatin1String(nome), .type = FieldType::Decimal, .precision = 18, .scale = 2};
}

// An establishment without street type or municipality still names the issuer.
const char* const SqlEscritorio =
    "select E.CODIGOEMPRESA, E.CODIGOESTAB, ES.NOMEESTAB, TL.DESCRTIPOLOGRAD, ES.ENDERECOESTAB, ES.NUMENDERESTAB,"
    " ES.COMPLENDERESTAB, ES.BAIRROENDERESTAB, ES.CEPENDERESTAB, ES.SIGLAESTADO, MU.NOMEMUNIC, ES.INSCRMUNIC"
    " from ESCRITORIO E"
    " left join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB"
    " left join TIPOLOGRADOURO TL on TL.CODIGOTIPOLOGRAD = ES.CODIGOTIPOLOGRAD"
    " left join MUNICIPIO MU on MU.CODIGOMUNIC = ES.CODIGOMUNIC and MU.SIGLAESTADO = ES.SIGLAESTADO"
    " where E.CODIGOESCRIT = ? order by 1";

// The inner joins decide what is listed: an invoice whose client has no contract with the office,
// or whose office has no configuration row, does not appear at all. The left joins only leave
// their columns null. Three cash accounts come out under separate names: the receivable's, the
// invoice's (CODIGOCAIXACONTASN) and the contract's (CAIXACONTAJUROMULTA). The text ends in the
// office condition, so the office is the first bound value and further conditions are appended
// with "and".
const char* const SqlServico =
    "select sn.CODIGOESCRIT, sn.SERIENS, sn.NUMERONS, sn.DATAEMISSAONS, sn.DATABASENS, sn.VISTAPRAZO, sn.BASEIRRF,"
    " sn.BASECSLL, sn.BASEPIS, sn.BASECOFINS, sn.BASEISS, sn.BASEINSS, sn.VALORIRRF, sn.VALORCSLL, sn.VALORPIS,"
    " sn.VALORCOFINS, sn.VALORISS, sn.VALORINSS, sn.VALORLIQUIDO, sn.VALORBRUTO, sn.PERIODONOTA, sn.VALORSERVICO,"
    " sn.VALORBONIF, sn.OBSERVNOTA, sn.ALIQISS, sn.CODIGOCLIENTE, sn.BASEISSRETIDO, sn.VALORISSRETIDO,"
    " sn.ALIQISSRETIDO, sn.ALIQIRRF, sn.ALIQCSLL, sn.ALIQPIS, sn.ALIQCOFINS, sn.ALIQINSS,"
    " sn.CODIGOCAIXACONTA CODIGOCAIXACONTASN,"
    " cl.RAZAOSOCIALCLIENTE, cl.EMAILCLIENTE, cl.LOGRADCLIENTE, cl.ENDERECOCLIENTE, cl.COMPLENDERCLIENTE,"
    " cl.NUMENDERCLIENTE, cl.BAIRROENDERCLIENTE, cl.SIGLAESTADO, cl.CODIGOMUNIC, cl.DDDFONECLIENTE,"
    " cl.NUMEROFONECLIENTE, cl.CEPENDERCLIENTE, cl.INSCRESTAD, cl.TIPOINSCR, cl.INSCRFEDERAL, cl.CODIGOEMPRESA,"
    " cl.CODIGOESTAB, cl.NOMEFANTASIACLIENTE, cl.SITUACAOCLIENTE,"
    " cr.CODIGOCAIXACONTA, cr.NUMERODCTOCR, cr.DATAVCTOCR, mu.NOMEMUNIC, cc.DESCRCAIXACONTA, cc.TAXAMULTACONTA,"
    " cc.TAXAJUROCONTA, sc.CODIGOCAIXACONTA CAIXACONTAJUROMULTA, sc.OBSERVBAIXACLIENTE,"
    " municPrest.NOMEMUNIC LOCALMUNICPRESTACAO, cfg.NUMEROCADMOBCONTRIB, cfg.SITUACAOTRIBUTARIAIPM,"
    " cfg.REGIMEESPECIALTRIBUTACAO, cfg.NATUREZAOPERACAO, snc.NFSENUMERO, snc.NFSECODIGOVERIF,"
    " snc.NATUREZAOPERACAO NATUREZAOPERACAOCOMPLEM, snc.REGIMEESPECIALTRIBUTACAO REGIMEESPECIALTRIBUTACAOCOMPLEM,"
    " snc.SITUACAOTRIBUTARIAIPM SITUACAOTRIBUTARIAIPMCOMPLEM, snc.CODIGOTRIBMUNICSERVICO CODIGOTRIBMUNICSERVICOCOMPLEM,"
    " PES.INSCRMUNIC"
    " from SERVICONOTA sn"
    " left join SERVICONOTACOMPLEM snc on snc.CODIGOESCRIT = sn.CODIGOESCRIT and snc.SERIENS = sn.SERIENS"
    "  and snc.NUMERONS = sn.NUMERONS"
    " left join MUNICIPIO municPrest on municPrest.SIGLAESTADO = snc.SIGLAESTADOLOCALPREST"
    "  and municPrest.CODIGOMUNIC = snc.CODIGOMUNICLOCALPREST"
    " join SERVICOCONTRATO sc on sc.CODIGOESCRIT = sn.CODIGOESCRIT and sc.CODIGOCLIENTE = sn.CODIGOCLIENTE"
    " join CAIXACONTA cc on cc.CODIGOCAIXACONTA = sc.CODIGOCAIXACONTA"
    // "+ 0" keeps the optimizer on the invoice's index: through the due-date
    // index both read every receivable for every invoice.
    " left join CONTARECEBER cr on cr.CODIGOESCRIT = sn.CODIGOESCRIT and cr.SERIENS = sn.SERIENS"
    "  and cr.NUMERONS = sn.NUMERONS and cr.DATAVCTOCR + 0 = (select min(cr2.DATAVCTOCR + 0) from CONTARECEBER cr2"
    "  where cr2.CODIGOESCRIT = sn.CODIGOESCRIT and cr2.SERIENS = sn.SERIENS and cr2.NUMERONS = sn.NUMERONS)"
    " join CLIENTE cl on cl.CODIGOCLIENTE = sn.CODIGOCLIENTE"
    " left join PESSOA PES on PES.CODIGOPESSOA = cl.CODIGOPESSOA"
    " join CFGESCRITORIO cfg on cfg.CODIGOESCRIT = sn.CODIGOESCRIT"
    " left join MUNICIPIO mu on mu.SIGLAESTADO = cl.SIGLAESTADO and mu.CODIGOMUNIC = cl.CODIGOMUNIC"
    " where sn.CODIGOESCRIT = ?";

// The assessment's value counts once: joining its payments would repeat it per payment.
const char* const SqlImposto =
    "select IC.CHAVECONTROLEIMPOSTO, IC.CODIGOIMPOSTO, IC.CODIGOEMPRESA, IC.CODIGOESTAB, I.DESCRIMPOSTO,"
    " IC.DATAINICIALAPURACAO, IC.DATAFINALAPURACAO, IC.DATAVCTOIMPOSTO, cast(0 as smallint) IMPRIMIU,"
    " sum(IC.VALORIMPOSTO) VALORIMPOSTO"
    " from IMPOSTOCONTROLE IC"
    " join IMPOSTO I on I.CODIGOIMPOSTO = IC.CODIGOIMPOSTO and I.VARIACAOIMPOSTO = IC.VARIACAOIMPOSTO"
    " where IC.STATUSIMPOSTO in (1, 2)";

// Column order matters: the item query sorts by position, 8 for the description and 12 for the
// service type. The type is renumbered to sort as 1, 2, then -1 as 3 and -2 as 4; any other type
// becomes null.
const char* const SqlItems =
    "select sni.CODIGOESCRIT, sni.SERIENS, sni.NUMERONS, sni.CODIGOSERVICOESCRIT, sni.QTDADESERVNOTAITEM,"
    " sni.VALORUNITSERVNOTAITEM, sni.VALORTOTALSERVNOTAITEM, cast(se.DESCRSERVICOESCRIT as varchar(100))"
    " DESCRSERVICOESCRIT, se.UNIDSERVICOESCRIT, sni.CODIGOMUNICIPAL, sni.OBSSERVNOTAITEM,"
    " cast(case se.TIPOSERVICO when 1 then 1 when 2 then 2 when -1 then 3 when -2 then 4 end as smallint) TIPOSERVICO,"
    " sni.SEQSERVNOTAITEM, se.CODIGOMUNICIPAL CODIGOMUNICIPSERVICO"
    " from SERVICONOTAITEM sni join SERVICOESCRIT se on se.CODIGOSERVICOESCRIT = sni.CODIGOSERVICOESCRIT";

// Receivables of a client before a day that are not received in full.
const char* const CondicaoSaldo =
    " where cr.CODIGOESCRIT = ? and cr.CODIGOCLIENTE = ? and cr.DATAVCTOCR < ? and cr.STATUSCR <> 3";

// Runs a selection into the dataset: again with new values when the text is
// the one it was opened with, from scratch otherwise.
void Abrir(std::unique_ptr<Dataset>& ds, QString& sqlAtual, const QString& sql, const QVariantList& binds) {
  // A refresh keeps the same Dataset object, while a new text replaces it and destroys the old
  // one, so a pointer to it must not be held across runs.
  if (ds && sqlAtual == sql) {
    Nutildb::RefreshSQL(*ds, binds);
    return;
  }
  ds = Nutildb::ExecutarSQL(sql, binds);
  // Stored only after the query has opened: if that throws, the old dataset and its own text still
  // belong together.
  sqlAtual = sql;
}

}  // namespace

// The parameters of one run, already converted. Each mode reads its own part, and the defaults are
// those of a run without that option: listarImpostos 3 lists no taxes, and relatorio stays null
// when no report is attached. The report is only pointed to, not owned.
struct TZuliDPDadosImpNotaFiscal::Leitura {
  qint64 escritorio = 0;
  QString serie;
  qint64 notaInicial = 0, notaFinal = 0;
  QString clientes;
  QDate emissao;
  bool somenteNaoImpressas = false;
  QDate iniImpressa, finImpressa;
  QString exibirCancelada;
  qint64 listarImpostos = 3;
  QDate dataInicial, dataFinal;
  qint64 separarTipoServ = 1, ordenacaoServ = 0;
  TnrwReport* relatorio = nullptr;
  bool saldoAnterior = false;
  QDate dataSaldoAnt;
  qint64 clienteSaldoAnt = 0;
  bool parcial = false;
  QString serieParcial;
  qint64 numeroParcial = 0;
  // One batch of the selection: its series and numbers (none: the whole selection).
  std::optional<TZuliDPDadosImpNotaFiscal::LoteNotas> lote;
};

namespace zuli::impressao {

QList<FieldDef> CamposSaldoAnterior() { return {Decimal2("SaldoAnterior")}; }

QList<FieldDef> CamposSaldoAnteriorPorNota() {
  // The series keeps its full width: a narrower field would cut "A1" and the like.
  return {FieldDef{.name = "SerieNS", .type = FieldType::String, .size = 4},
          FieldDef{.name = "NumeroNS", .type = FieldType::Integer},
          FieldDef{.name = "DataEmissao", .type = FieldType::Date}, Decimal2("Valor"),
          FieldDef{.name = "CodigoCaixaConta", .type = FieldType::Integer}};
}

QList<FieldDef> CamposRecParcial() { return {Decimal2("valor")}; }

// Ties the struct to the columns of CamposSaldoAnteriorPorNota by name, so a column renamed there
// must be renamed here. The column DataEmissao carries the due date of the receivable, not an
// issue date.
const FieldMapper<SaldoPorNota>& SaldoPorNota::MapearFields() {
  static const FieldMapper<SaldoPorNota> m{{"SerieNS", &SaldoPorNota::serie},
                                           {"NumeroNS", &SaldoPorNota::numero},
                                           {"DataEmissao", &SaldoPorNota::vencimento},
                                           {"Valor", &SaldoPorNota::valor},
                                           {"CodigoCaixaConta", &SaldoPorNota::caixaConta}};
  return m;
}

}  // namespace zuli::impressao

// The in-memory datasets get their columns here, so they are open and empty before the first run
// and the modes only have to empty and fill them.
TZuliDPDadosImpNotaFiscal::TZuliDPDadosImpNotaFiscal(QObject* parent) : TnDMPowerParam(parent) {
  FNaoCriarTrans = true;
  FSaldoAnterior.setFieldDefs(zuli::impressao::CamposSaldoAnterior());
  FSaldoAnterior.createDataSet();
  FSaldoAnteriorPorNota.setFieldDefs(zuli::impressao::CamposSaldoAnteriorPorNota());
  FSaldoAnteriorPorNota.createDataSet();
  FRecParcial.setFieldDefs(zuli::impressao::CamposRecParcial());
  FRecParcial.createDataSet();
}

// The aliases are the contract with Ler, which looks each parameter up by the same text. Hidden
// parameters have no caption and reach the run only when the caller fills them in.
void TZuliDPDadosImpNotaFiscal::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  auto oculto = [&](const char* alias) { params.AddParam({.alias = alias, .kind = TnTipoParam::ntpOculto}); };
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 0,
                   .dictionary = "CODIGOESCRIT",
                   .required = true});
  params.AddParam(
      {.alias = "pSerie", .caption = "Serie", .kind = TnTipoParam::ntpTexto, .position = 1, .required = true});
  params.AddParam({.alias = "pNotaInicial",
                   .caption = "Nota Inicial",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 2,
                   .required = true});
  params.AddParam(
      {.alias = "pNotaFinal", .caption = "Nota Final", .kind = TnTipoParam::ntpTexto, .position = 3, .required = true});
  params.AddParam({.alias = "pCodigoCliente",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente",
                   .visible = false});
  for (const char* alias : {"pDataEmissao", "pSomenteNaoImpressas", "pDataIniImpressa", "pDataFinImpressa"})
    oculto(alias);
  // "0" leaves cancelled invoices out, "1" adds the cancelled ones without a complement row, and
  // any other value lists them all.
  params.AddParam({.alias = "pExibirCancelada",
                   .caption = "Exibir Cancelada",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 4,
                   .defaultValue = "0",
                   .hint = "Informa se deseja emitir o relatório com as notas canceladas"});
  // The form proposes 1, but Ler falls back to 3, no taxes, when the value can't be read as a
  // number.
  params.AddParam({.alias = "pListarImpostos",
                   .caption = "Listar Impostos",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 5,
                   .list = "Somente Impostos Abertos=1;Todos Impostos=2;Não=3",
                   .defaultValue = "1"});
  // The two dates limit the due date of the taxes and are read only when pListarImpostos is 1.
  params.AddParam({.alias = "pDataInicial", .caption = "Data Inicial", .kind = TnTipoParam::ntpData, .position = 6});
  params.AddParam({.alias = "pDataFinal", .caption = "Data Final", .kind = TnTipoParam::ntpData, .position = 7});
  params.AddParam({.alias = "pSepararTipoServ",
                   .caption = "Separar Tipo do Serviço",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 8,
                   .defaultValue = "1",
                   .hint = "Imprimir separadamente os tipos de serviços"});
  params.AddParam({.alias = "pOrdenacaoServ",
                   .caption = "Ordenar Serviços",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 9,
                   .list = "Serviços=0;Descrições=1",
                   .defaultValue = "0"});
  for (const char* alias : {"pReferReport", "pDemonsSaldoAnt", "pDemonsSaldoAntInterno", "pDataSaldoAnt",
                            "pCodigoClienteSaldoAnt", "pImprimiParcial", "pSerieNSParcial", "pNumeroNSParcial",
                            "pImprimirLogo", "pLoteSerie", "pLoteInicial", "pLoteFinal"})
    oculto(alias);
  // Carried for the report; the run does not read them.
  params.AddParam({.alias = "pCodigoEmpresa", .caption = "Empresa", .position = 10, .visible = false});
  params.AddParam({.alias = "pCodigoEstab", .caption = "Estab", .position = 11, .visible = false});
  params.AddParam({.alias = "pJuroMulta", .caption = "Calcular Juro Multa", .position = 12, .visible = false});
  params.AddParam({.alias = "pDetalharVariaveis",
                   .caption = "Detalhar Váriaveis",
                   .position = 13,
                   .hint = "Detalhar Itens Nota Fiscal",
                   .visible = false});
}

TZuliDPDadosImpNotaFiscal::Leitura TZuliDPDadosImpNotaFiscal::Ler() {
  Leitura p;
  p.escritorio = Inteiro(Param("pCodigoEscrit"), 0);
  p.serie = Param("pSerie").GetAsString();
  p.notaInicial = Inteiro(Param("pNotaInicial"), 0);
  p.notaFinal = Inteiro(Param("pNotaFinal"), 0);
  p.clientes = Param("pCodigoCliente").GetAsString().trimmed();
  p.emissao = Data(Param("pDataEmissao"));
  p.somenteNaoImpressas = Param("pSomenteNaoImpressas").GetAsString().trimmed() == QLatin1String("1");
  p.iniImpressa = Data(Param("pDataIniImpressa"));
  p.finImpressa = Data(Param("pDataFinImpressa"));
  p.exibirCancelada = Param("pExibirCancelada").GetAsString().trimmed();
  if (p.exibirCancelada.isEmpty()) p.exibirCancelada = QStringLiteral("0");
  p.listarImpostos = Inteiro(Param("pListarImpostos"), 3);
  // Only this choice binds the dates, so for the others they stay invalid and unread.
  if (p.listarImpostos == 1) {
    p.dataInicial = Param("pDataInicial").GetAsDate();
    p.dataFinal = Param("pDataFinal").GetAsDate();
  }
  p.separarTipoServ = Inteiro(Param("pSepararTipoServ"), 1);
  p.ordenacaoServ = Inteiro(Param("pOrdenacaoServ"), 0);
  const QString referencia = Param("pReferReport").GetAsString().trimmed();
  // The report arrives as a handle in text form; empty or "0" means there is none, and the run
  // then shows no progress.
  if (!referencia.isEmpty() && referencia != QLatin1String("0")) p.relatorio = FromHandle<TnrwReport>(referencia);
  // Both switches must be on: either one alone still loads the invoice data.
  p.saldoAnterior = Inteiro(Param("pDemonsSaldoAnt"), 0) == 1 && Inteiro(Param("pDemonsSaldoAntInterno"), 0) == 1;
  p.dataSaldoAnt = Data(Param("pDataSaldoAnt"));
  p.clienteSaldoAnt = Inteiro(Param("pCodigoClienteSaldoAnt"), 0);
  p.parcial = Param("pImprimiParcial").GetAsString().trimmed() == QLatin1String("1");
  p.serieParcial = Param("pSerieNSParcial").GetAsString().trimmed();
  p.numeroParcial = Inteiro(Param("pNumeroNSParcial"), 0);
  // A batch exists only with a first number above 0. Without a readable last number it covers that
  // one invoice: 120 alone becomes 120 to 120.
  if (const qint64 inicial = Inteiro(Param("pLoteInicial"), 0); inicial > 0)
    p.lote = LoteNotas{Param("pLoteSerie").GetAsString().trimmed(), inicial, Inteiro(Param("pLoteFinal"), inicial)};
  return p;
}

// The partial receipt wins over the earlier balance when both are asked for. Each mode fills only
// its own datasets, so those of the other modes keep what an earlier run left in them.
void TZuliDPDadosImpNotaFiscal::Executar() {
  TnDMPowerParam::Executar();
  const Leitura p = Ler();
  if (p.parcial)
    ExecutarRecParcial(p);
  else if (p.saldoAnterior)
    ExecutarSaldoAnterior(p);
  else
    ExecutarDadosNota(p);
}

// The total of 4 matches the four calls in ExecutarDadosNota, which sets the counter back to 0
// first. A step added there needs the total raised here.
void TZuliDPDadosImpNotaFiscal::AvancarProgresso(const Leitura& p) {
  if (p.relatorio) p.relatorio->CSLShowProgress(++FPassoProgresso, 4);
}

// The first complete choice wins: series with both numbers, then issue date, then the not yet
// printed invoices of a period. With none of them both outputs stay as they came in, empty at the
// callers, and the whole office is selected. The conditions name the alias sn, which the query
// using them has to provide, and the values follow the order of the question marks.
void TZuliDPDadosImpNotaFiscal::SelecaoNotas(const Leitura& p, QString& condicao, QVariantList& binds) {
  if (!p.serie.isEmpty() && p.notaInicial != 0 && p.notaFinal != 0) {
    condicao = QStringLiteral(" and sn.SERIENS = ? and sn.NUMERONS between ? and ?");
    binds = {p.serie, p.notaInicial, p.notaFinal};
  } else if (p.emissao.isValid()) {
    condicao = QStringLiteral(" and sn.DATAEMISSAONS = ?");
    binds = {p.emissao};
  } else if (p.somenteNaoImpressas) {
    condicao = QStringLiteral(" and sn.IMPRESSANS = '0' and sn.DATAEMISSAONS between ? and ?");
    binds = {p.iniImpressa, p.finImpressa};
  }
}

// Cuts the selection into runs of at most tamanho invoices of one series. With size 2, invoices 5,
// 6 and 9 of series A1 and 1 of series B give A1 5 to 6, A1 9 to 9 and B 1 to 1. The client and
// cancellation filters are not applied here, so a batch may load fewer headers than it counts.
// Batch parameters already set are ignored.
std::vector<TZuliDPDadosImpNotaFiscal::LoteNotas> TZuliDPDadosImpNotaFiscal::LotesDeNotas(int tamanho) {
  const Leitura p = Ler();
  QString condicao;
  QVariantList binds;
  SelecaoNotas(p, condicao, binds);
  binds.prepend(p.escritorio);
  // Only the keys of the selection: the batches are ranges of them, which
  // the heavier statements then read down the invoice's key.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select sn.SERIENS, sn.NUMERONS from SERVICONOTA sn where sn.CODIGOESCRIT = ?") + condicao +
          QStringLiteral(" order by sn.SERIENS, sn.NUMERONS"),
      binds);
  std::vector<LoteNotas> lotes;
  int noLote = 0;
  while (q.next()) {
    const QString serie = q.value(0).toString().trimmed();
    const qint64 numero = q.value(1).toLongLong();
    // Depends on the query's order: unsorted rows would give overlapping ranges. A size of 0 or
    // less is taken as 1.
    if (lotes.empty() || lotes.back().serie != serie || noLote >= std::max(1, tamanho)) {
      lotes.push_back({serie, numero, numero});
      noLote = 0;
    }
    // The range grows to the latest number and may span numbers outside the selection;
    // ExecutarDadosNota keeps the selection's own condition beside the range, so those are not
    // loaded.
    lotes.back().final = numero;
    ++noLote;
  }
  return lotes;
}

// Loads the issuer, the invoice headers, the taxes and the items, in that order. The taxes need
// the headers first, because the companies to list are read from them. Header and item queries get
// the same selection, but the client and cancellation filters apply to the headers only, so the
// items can include invoices without a header here.
void TZuliDPDadosImpNotaFiscal::ExecutarDadosNota(const Leitura& p) {
  FPassoProgresso = 0;
  AvancarProgresso(p);
  Abrir(FDadosEscrit, FSqlEscrit, QString::fromLatin1(SqlEscritorio), {p.escritorio});
  AvancarProgresso(p);

  // The selection the header and the item queries share.
  QString condServico, joinItems, condItems;
  QVariantList bindsSelecao;
  SelecaoNotas(p, condServico, bindsSelecao);
  // Series and numbers are columns of the item table too, so this case needs no join. It takes the
  // same three values in the same order as the condition from SelecaoNotas, which lets
  // bindsSelecao serve both queries.
  if (!p.serie.isEmpty() && p.notaInicial != 0 && p.notaFinal != 0) {
    condItems = QStringLiteral(" where sni.CODIGOESCRIT = ? and sni.SERIENS = ? and sni.NUMERONS between ? and ?");
  }
  if (condItems.isEmpty()) {
    // Items always keep to the office, whatever the selection.
    if (!condServico.isEmpty())
      joinItems = QStringLiteral(
          " join SERVICONOTA sn on sn.CODIGOESCRIT = sni.CODIGOESCRIT"
          " and sn.SERIENS = sni.SERIENS and sn.NUMERONS = sni.NUMERONS");
    condItems = QStringLiteral(" where sni.CODIGOESCRIT = ?") + condServico;
  }
  // A batch: one series and a range of its numbers, down the invoice's key.
  QVariantList bindsLote;
  // Added after the selection in both texts, and its values go last in both lists; the two orders
  // have to stay in step.
  if (p.lote) {
    condServico += QStringLiteral(" and sn.SERIENS = ? and sn.NUMERONS between ? and ?");
    condItems += QStringLiteral(" and sni.SERIENS = ? and sni.NUMERONS between ? and ?");
    bindsLote = {p.lote->serie, p.lote->inicial, p.lote->final};
  }
  // Values are matched by position: office, selection, batch. The client and cancellation
  // conditions stand between office and selection in the header text but add no values, as theirs
  // are written into the text. A bound value in either would have to be inserted at that place.
  QVariantList binds{p.escritorio};
  binds << bindsSelecao << bindsLote;

  // Headers; the statement is built again only when its text changes.
  const QString condCliente =
      Nutilinclusao::FilterInterval(QStringLiteral("cl.CODIGOCLIENTE"), p.clientes, Nutilinclusao::tiNumeric, true);
  // The null test on snc works through the left join: it holds for a cancelled invoice that has no
  // SERVICONOTACOMPLEM row.
  QString condCancelada;
  if (p.exibirCancelada == QLatin1String("0"))
    condCancelada = QStringLiteral(" and sn.CANCELADANS = '0'");
  else if (p.exibirCancelada == QLatin1String("1"))
    condCancelada =
        QStringLiteral(" and (sn.CANCELADANS = '0' or (sn.CANCELADANS = '1' and snc.CODIGOESCRIT is null))");
  Abrir(FServico, FSqlServico,
        QString::fromLatin1(SqlServico) + condCliente + condCancelada + condServico +
            QStringLiteral(" order by sn.CODIGOESCRIT, sn.SERIENS, sn.NUMERONS"),
        binds);
  AvancarProgresso(p);

  // Controlled taxes of the listed clients' companies.
  if (p.listarImpostos == 1 || p.listarImpostos == 2) {
    QStringList empresas;
    for (FServico->first(); !FServico->eof(); FServico->next()) {
      const QString e = FServico->field(QStringLiteral("CODIGOEMPRESA")).asString().trimmed();
      // A company shared by several clients is taken once, and a client without a company adds
      // nothing.
      if (!e.isEmpty() && !empresas.contains(e)) empresas << e;
    }
    // Collecting the companies ran the headers to their end; the reader of the dataset expects to
    // start at the first invoice.
    FServico->first();
    // No company among the clients: no tax of anybody else's is listed.
    QString sql = QString::fromLatin1(SqlImposto);
    sql += empresas.isEmpty()
               ? QStringLiteral(" and 1 = 0")
               : Nutilinclusao::FilterInterval(QStringLiteral("IC.CODIGOEMPRESA"), empresas.join(QLatin1Char(';')),
                                               Nutilinclusao::tiNumeric, true);
    QVariantList bindsImposto;
    // Choice 2 takes the same assessments whatever their due date.
    if (p.listarImpostos == 1) {
      sql += QStringLiteral(" and IC.DATAVCTOIMPOSTO between ? and ?");
      bindsImposto = {p.dataInicial, p.dataFinal};
    }
    // The positions 1 to 9 are the columns of SqlImposto that come before the sum; a column added
    // or removed there changes this list.
    sql += QStringLiteral(
        " group by 1, 2, 3, 4, 5, 6, 7, 8, 9 order by IC.CODIGOEMPRESA, IC.CODIGOESTAB, IC.CODIGOIMPOSTO");
    Abrir(FImposto, FSqlImposto, sql, bindsImposto);
  } else {
    // Without taxes there is no dataset at all, not an empty one, so whoever reads FImposto must
    // allow for null.
    FImposto.reset();
    FSqlImposto.clear();
  }

  // Items.
  QString ordem = QStringLiteral(" order by sni.CODIGOESCRIT, sni.SERIENS, sni.NUMERONS");
  // Sorting by type first keeps the items of one type together within the invoice, so they can be
  // printed as separate groups.
  if (p.separarTipoServ == 1) ordem += QStringLiteral(", 12");
  ordem += p.ordenacaoServ == 0 ? QStringLiteral(", sni.CODIGOSERVICOESCRIT") : QStringLiteral(", 8");
  QVariantList bindsItems{p.escritorio};
  bindsItems << bindsSelecao << bindsLote;
  Abrir(FItemsNota, FSqlItems, QString::fromLatin1(SqlItems) + joinItems + condItems + ordem, bindsItems);
  AvancarProgresso(p);
}

void TZuliDPDadosImpNotaFiscal::ExecutarSaldoAnterior(const Leitura& p) {
  TnDMConexao& con = nDMConexao();
  // In the order of the question marks in CondicaoSaldo, which the three queries below share.
  const QVariantList binds{p.escritorio, p.clienteSaldoAnt, p.dataSaldoAnt};
  const QVariant receber =
      con.ExecuteQueryView(QStringLiteral("select sum(cr.VALORCR) from CONTARECEBER cr") + CondicaoSaldo, binds)
          ->field(0)
          .value();
  // Grouped by invoice because the rows are used twice: added up for the total, then taken off
  // invoice by invoice.
  auto recebidos = con.ExecuteQueryView(
      QStringLiteral(
          "select cr.SERIENS, cr.NUMERONS, sum(ra.VALORRCTOCR + ra.DESCONTORCTOCR) from CONTARECEBIDA ra"
          " join CONTARECEBER cr on cr.CODIGOESCRIT = ra.CODIGOESCRIT and cr.NUMERODCTOCR = ra.NUMERODCTOCR") +
          CondicaoSaldo + QStringLiteral(" group by cr.SERIENS, cr.NUMERONS"),
      binds);
  Decimal recebido;
  for (recebidos->first(); !recebidos->eof(); recebidos->next())
    if (!recebidos->field(2).isNull()) recebido = recebido + recebidos->field(2).asDecimal();

  FSaldoAnterior.emptyDataSet();
  FSaldoAnterior.append();
  // A sum over no receivables is null and counts as zero, so the dataset ends up with exactly one
  // row in either case.
  FSaldoAnterior.field(0).setValue(
      ((receber.isNull() ? Decimal() : Decimal::fromVariant(receber)) - recebido).toVariant());
  FSaldoAnterior.post();

  // Per invoice, emptied first: rows of an earlier run belong to another client or day.
  FSaldoAnteriorPorNota.emptyDataSet();
  auto parcelas = con.ExecuteQueryView(
      QStringLiteral("select cr.SERIENS, cr.NUMERONS, cr.DATAVCTOCR, cr.CODIGOCAIXACONTA, sum(cr.VALORCR)"
                     " from CONTARECEBER cr") +
          CondicaoSaldo +
          QStringLiteral(" group by cr.SERIENS, cr.NUMERONS, cr.DATAVCTOCR, cr.CODIGOCAIXACONTA"
                         " order by cr.SERIENS, cr.NUMERONS"),
      binds);
  using zuli::impressao::SaldoPorNota;
  for (parcelas->first(); !parcelas->eof(); parcelas->next()) {
    // Inside this loop p is the instalment row and hides the parameters of the same name.
    const Dataset& p = *parcelas;
    SaldoPorNota saldo;
    // A null series, number, date or account is left unset in the struct, so it stays distinct
    // from an empty text or a zero.
    if (!p.field(0).isNull()) saldo.serie = p.field(0).asString().trimmed();
    if (!p.field(1).isNull()) saldo.numero = p.field(1).asInteger();
    if (!p.field(2).isNull()) saldo.vencimento = p.field(2).asDate();
    saldo.valor = p.field(4).asDecimal();
    if (!p.field(3).isNull()) saldo.caixaConta = static_cast<int>(p.field(3).asInteger());
    FSaldoAnteriorPorNota.Acrescentar(saldo);
  }
  // Receipts come off the first instalment row of their invoice.
  for (recebidos->first(); !recebidos->eof(); recebidos->next()) {
    const QString serie = recebidos->field(0).asString().trimmed();
    const qint64 numero = recebidos->field(1).asInteger();
    for (FSaldoAnteriorPorNota.first(); !FSaldoAnteriorPorNota.eof(); FSaldoAnteriorPorNota.next()) {
      SaldoPorNota saldo = FSaldoAnteriorPorNota.Map<SaldoPorNota>();
      // Receivables without an invoice have no series or number; here they compare as empty and 0,
      // so that their receipts can find them.
      if (saldo.serie.value_or(QString()) != serie || saldo.numero.value_or(0) != numero) continue;
      // The row may go below zero: two instalments of 100.00 with 150.00 received show -50.00 and
      // 100.00. Only the sum over the invoice, 50.00, is its balance.
      saldo.valor -= recebidos->field(2).asDecimal();
      FSaldoAnteriorPorNota.edit();
      FSaldoAnteriorPorNota.Preencher(saldo);
      FSaldoAnteriorPorNota.post();
      // Without this stop the receipts would be taken off every instalment of the invoice.
      break;
    }
  }
  FSaldoAnteriorPorNota.first();
}

// Adds up the receipts and discounts of a single invoice, with no limit on the due date. The
// client is the one given for the earlier balance, pCodigoClienteSaldoAnt; series and number have
// parameters of their own.
void TZuliDPDadosImpNotaFiscal::ExecutarRecParcial(const Leitura& p) {
  const QVariant v =
      nDMConexao()
          .ExecuteQueryView(QStringLiteral("select sum(ra.VALORRCTOCR + ra.DESCONTORCTOCR) from CONTARECEBIDA ra"
                                           " join CONTARECEBER cr on cr.CODIGOESCRIT = ra.CODIGOESCRIT"
                                           " and cr.NUMERODCTOCR = ra.NUMERODCTOCR"
                                           " where cr.CODIGOESCRIT = ? and cr.CODIGOCLIENTE = ? and cr.SERIENS = ?"
                                           " and cr.NUMERONS = ? and cr.STATUSCR <> 3"),
                            {p.escritorio, p.clienteSaldoAnt, p.serieParcial, p.numeroParcial})
          ->field(0)
          .value();
  FRecParcial.emptyDataSet();
  FRecParcial.append();
  // An invoice with no receipts gives a null sum, written as 0, so the report finds one row with a
  // value.
  FRecParcial.field(0).setValue(v.isNull() ? Decimal().toVariant() : Decimal::fromVariant(v).toVariant());
  FRecParcial.post();
}

static const ClassRegistrar registro(ClasseOculta("TZuliDPDadosImpNotaFiscal", "DP", fabrica<TZuliDPDadosImpNotaFiscal>,
                                                  {.category = ZuliPkMenu::UsoInterno,
                                                   .caption = "Imprimir Dados Nota Fiscal",
                                                   .index = 41,
                                                   .modules = {Modulo::Zuli}},
                                                  "TZuliDMServicoNota"));
