/*
 * Lists the payables or receivables a transaction can settle and turns the marked ones into its
 * origin lines. Executar loads the titles once into an in-memory dataset, then filters them and
 * recounts the marks. Alternar adds or removes lines in the shared TTransacao, which holds the
 * real selection; SELECIONADO, FQuantidade and FTotal mirror it, and remarcar rebuilds them from
 * the lines. FOperacao, set on loading, picks the query, while billing receipts have their own
 * query and build their lines through TnGerenciadorTitulosRecebFat.
 */
#include "KuxDPTransacaoTitulo.h"
#include "KuxCompanheirosLinha.h"

#include "KuxGerenciadorTitulosRecebFat.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/fields.h>
#include <platform/modules.h>
#include <platform/params.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/settings.h>
#include <platform/ui_service.h>

#include <QScopedValueRollback>
#include <QSqlQuery>

using namespace platform;
using kux::TConta;
using kux::TTitulo;
using kux::TTransacao;

namespace {

// The load writes 0 to NAODB in its rows, so they appear by due date.
const QString kOrdem = QStringLiteral("NAODB;VENCTO");
const QString kSemSelecao = QStringLiteral("Deseja Realmente Cancelar a Seleção deste Título?");
const QString kMultiplas =
    QStringLiteral("Para Recebimento com Múltiplas Transações deve Informar Apenas uma Conta no Destino.");

FieldDef dinheiro(const char* nome, const char* rotulo, bool visivel = true) {
  return {.name = nome, .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = rotulo, .visible = visivel};
}

// CODIGOTITULO is text because a billing receivable is keyed by its document number, while the
// general model uses a numeric code.
QList<FieldDef> campos(bool nossoNumero) {
  QList<FieldDef> f{
      {.name = "NAODB", .type = FieldType::SmallInt, .visible = false},
      {.name = "SELECIONADO", .type = FieldType::SmallInt, .label = "Sel.", .visible = false},
      {.name = "CODIGOESCRIT", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGOCABECALHO", .type = FieldType::Integer, .label = "Lançamento"},
      {.name = "CODIGOTITULO", .type = FieldType::String, .size = 15, .label = "Título"},
      {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Código"},
      {.name = "NOMEPESSOA", .type = FieldType::String, .size = 100, .label = "Cliente/Fornecedor"},
      {.name = "DOCUMENTO", .type = FieldType::String, .size = 20, .label = "Documento"},
      {.name = "DATALANCAMENTO", .type = FieldType::Date, .label = "Lançamento", .visible = false},
      {.name = "VENCTO", .type = FieldType::Date, .label = "Vencimento"},
      dinheiro("VALORTITULO", "Valor"),
      dinheiro("SALDO", "Saldo"),
      {.name = "SITUACAO", .type = FieldType::SmallInt, .label = "Situação"},
      {.name = "OBSERVACAO", .type = FieldType::String, .size = 645, .label = "Observação"},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Conta", .visible = false},
      {.name = "DESCRCONTA", .type = FieldType::String, .size = 100, .label = "Descrição da Conta"},
      {.name = "CODIGOMOEDA", .type = FieldType::Integer, .visible = false},
      {.name = "DESTAQUE", .type = FieldType::SmallInt, .visible = false},
      {.name = "HASHCODE", .type = FieldType::Integer, .visible = false},
      {.name = "DETALHE", .type = FieldType::SmallInt, .visible = false},
      dinheiro("JURO", "Juros", false),
      dinheiro("MULTA", "Multa", false),
      dinheiro("DESCONTO", "Desconto", false),
      dinheiro("TARIFA", "Tarifa", false),
      // Earlier write-offs of other transactions.
      dinheiro("BAIXAJURO", "Juros Baixados", false),
      dinheiro("BAIXAMULTA", "Multa Baixada", false),
      dinheiro("BAIXADESCONTO", "Desconto Baixado", false),
  };
  // This column exists for billing receivables alone, so code reading it must first check
  // FComNossoNumero, as filtrar does.
  if (nossoNumero) f << FieldDef{.name = "NOSSONUMERO", .type = FieldType::String, .size = 20, .label = "Nosso Número"};
  return f;
}

// The grid reads a title's situation by its name, as the filter lists it.
void NomearSituacao(Dataset& ds) {
  ColumnDef c;
  c.name = QStringLiteral("SITUACAO");
  c.type = FieldType::SmallInt;
  c.label = QStringLiteral("Situação");
  c.pickList = QStringLiteral("Aberto=1;Parcial=2");
  // The naming is attached to the dataset's field, so carregarTitulos calls this again after it
  // redefines the fields.
  ds[c.name].setExtension(std::make_shared<FieldScreen>(c));
}

// The general model's instalments: payables and receivables share one shape.
QString consultaGeral(bool pagar) {
  // The seven placeholders take the transaction five times, then the office, then the transaction
  // again. Callers read the columns by position, so a change to the select list must be matched in
  // carregarTitulos. "is distinct from" also counts write-offs with a null CODIGOACERTO as
  // belonging to others, which "<>" would drop. The final "exists" brings back titles this
  // transaction settled, whatever their stored situation. A stored balance of 40, with 50 written
  // off and 10 discounted by this transaction, reads as 100.
  QString sql = QStringLiteral(
      "select P.CODIGOESCRIT, P.{CAB}, P.{TIT}, P.CODIGOPESSOAFIN, PF.NOME, P.DOCUMENTO{S}, P.DATALANCAMENTO{S},"
      " P.DATAVENCIMENTO{S}, P.VALOR{S}, P.SALDO{S} + (select coalesce(sum(B.VALORBAIXA + coalesce(B.VALORDESCBAIXA,"
      " 0)), 0) from {B} B where B.CODIGOESCRIT = P.CODIGOESCRIT and B.{CAB} = P.{CAB} and B.{TIT} = P.{TIT} and"
      " B.CODIGOACERTO = ?), P.SITUACAO{S}, P.HISTORICO{S}, P.CODIGOCONTA, C.DESCRCONTA, coalesce(C.CODIGOMOEDA, 0),"
      " coalesce(P.JURO{S}, 0), coalesce(P.MULTA{S}, 0), coalesce(P.DESCONTO{S}, 0), coalesce(P.TARIFA{S}, 0),"
      " (select count(*) from {B} B where B.CODIGOESCRIT = P.CODIGOESCRIT and B.{CAB} = P.{CAB} and B.{TIT} = P.{TIT}"
      " and B.CODIGOACERTO is distinct from ?),"
      " (select coalesce(sum(B.VALORJUROBAIXA), 0) from {B} B where B.CODIGOESCRIT = P.CODIGOESCRIT and B.{CAB} ="
      " P.{CAB} and B.{TIT} = P.{TIT} and B.CODIGOACERTO is distinct from ?),"
      " (select coalesce(sum(B.VALORMULTABAIXA), 0) from {B} B where B.CODIGOESCRIT = P.CODIGOESCRIT and B.{CAB} ="
      " P.{CAB} and B.{TIT} = P.{TIT} and B.CODIGOACERTO is distinct from ?),"
      " (select coalesce(sum(B.VALORDESCBAIXA), 0) from {B} B where B.CODIGOESCRIT = P.CODIGOESCRIT and B.{CAB} ="
      " P.{CAB} and B.{TIT} = P.{TIT} and B.CODIGOACERTO is distinct from ?)"
      " from {T} P left join KUXCONTA C on C.CODIGOCONTA = P.CODIGOCONTA"
      " left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = P.CODIGOPESSOAFIN"
      " where P.CODIGOESCRIT = ? and (P.SITUACAO{S} in (1, 2) or exists (select 1 from {B} B where B.CODIGOESCRIT ="
      " P.CODIGOESCRIT and B.{CAB} = P.{CAB} and B.{TIT} = P.{TIT} and B.CODIGOACERTO = ?))"
      " order by P.DATAVENCIMENTO{S}, P.{CAB}, P.{TIT}");
  const bool r = !pagar;
  // Table and column names come from these fixed literals, so the replacements put no user text
  // into the SQL. DOCUMENTO{S} becomes DOCUMENTOREC for receivables and DOCUMENTOPAG for payables.
  sql.replace(QLatin1String("{T}"), r ? QLatin1String("KUXCONTARECEBER") : QLatin1String("KUXCONTAPAGAR"));
  sql.replace(QLatin1String("{B}"), r ? QLatin1String("KUXCONTARECEBERBAIXA") : QLatin1String("KUXCONTAPAGARBAIXA"));
  sql.replace(QLatin1String("{CAB}"), r ? QLatin1String("CODIGORECEBERCAB") : QLatin1String("CODIGOPAGARCAB"));
  sql.replace(QLatin1String("{TIT}"), r ? QLatin1String("CODIGORECEBER") : QLatin1String("CODIGOPAGAR"));
  sql.replace(QLatin1String("{S}"), r ? QLatin1String("REC") : QLatin1String("PAG"));
  return sql;
}

}  // namespace

// FTransacao refers to the shared transaction, so lines built here are seen at once by whoever
// else uses it. The columns created here are provisional; carregarTitulos defines them again once
// it knows the operation.
TnKuxDPTransacaoTitulo::TnKuxDPTransacaoTitulo(QObject* parent)
    : TnDMPowerParamGrid(parent), FTransacao(TTransacao::GetInstance()) {
  FNaoCriarTrans = true;
  // Marks change through Alternar and not by typing into cells, which keeps the rows in step with
  // the transaction's lines.
  SetDBGridReadOnly(true);
  SetDBGridOrdenar(false);
  SetExecutarAoAbrir(true);
  nClientDataSet.setFieldDefs(campos(false));
  nClientDataSet.createDataSet();
  NomearSituacao(nClientDataSet);
}

void TnKuxDPTransacaoTitulo::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .kind = TnTipoParam::ntpOculto,
                   .position = 0,
                   .dictionary = "CodigoEscrit",
                   .visible = false});
  params.AddParam({.alias = "pDataOperacao",
                   .caption = "Data Operação",
                   .kind = TnTipoParam::ntpData,
                   .position = 5,
                   .group = "Transação",
                   .dictionary = "DicData",
                   .required = true});
  // Executar decides whether this choice is enabled and required; npqPowerParamParamChange refuses
  // "Sim" when there are several destinations.
  params.AddParam({.alias = "pGerarUmaTransacaoPorTitulo",
                   .caption = "Gerar Transação por título",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 10,
                   .group = "Transação",
                   .dictionary = "DicSimNao",
                   .list = "Sim=1;Não=0",
                   .defaultValue = "0"});
  params.AddParam({.alias = "pDataInicial",
                   .caption = "Data Inicial",
                   .kind = TnTipoParam::ntpData,
                   .position = 15,
                   .group = "Vencimento",
                   .dictionary = "DICDATA"});
  params.AddParam({.alias = "pDataFinal",
                   .caption = "Data Final",
                   .kind = TnTipoParam::ntpData,
                   .position = 20,
                   .group = "Vencimento",
                   .dictionary = "DICDATA"});
  // Text and not a number, because it takes lists and ranges, which filtrar parses.
  params.AddParam({.alias = "pCodigoPessoaFin",
                   .caption = "Cliente/Fornecedor",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 25,
                   .group = "Filtros",
                   .hint = "Códigos e faixas: 1;3-5"});
  params.AddParam({.alias = "pTitulo", .caption = "Título", .position = 30, .group = "Filtros"});
  params.AddParam({.alias = "pSituacao",
                   .caption = "Situação",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 35,
                   .group = "Filtros",
                   .list = "Aberto=1;Parcial=2"});
  params.AddParam({.alias = "pDocumento", .caption = "Documento", .position = 40, .group = "Filtros"});
  params.AddParam({.alias = "pSaldo",
                   .caption = "Saldo R$",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 45,
                   .group = "Filtros",
                   .dictionary = "DicValor"});
  // Executar hides this one when the operation has no such column.
  params.AddParam({.alias = "pNossoNumero", .caption = "Nosso Número", .position = 50, .group = "Filtros"});
}

QString TnKuxDPTransacaoTitulo::PegarTituloForm() const {
  return FTransacao.Finalidade == kux::TFinalidadeAcerto::tsRecebimento ? QStringLiteral("Contas a Receber")
                                                                        : QStringLiteral("Contas a Pagar");
}

// The totals show the counters kept by Alternar and remarcar. Both actions go through
// abrirCompanheiro, which checks again that the current title can be opened.
void TnKuxDPTransacaoTitulo::ConfigurarDBGrid() {
  AddTotalizador({QStringLiteral("Valor Total Títulos R$ "), [this] { return TextoTotal(); }});
  AddTotalizador({QStringLiteral("Quantidade Títulos "), [this] { return QString::number(FQuantidade); }});
  AddAcaoGrade({.caption = QStringLiteral("Detalhamento"),
                .hint = QStringLiteral("Detalhamento"),
                .atalho = QStringLiteral("F6"),
                .executar = [this] { abrirCompanheiro(QStringLiteral("TnKuxDPTransacaoDetalhamento")); }});
  AddAcaoGrade({.caption = QStringLiteral("Rateio Centros de Custo"),
                .hint = QStringLiteral("Rateio Centros de Custo"),
                .atalho = QStringLiteral("Ctrl+Shift+R"),
                .executar = [this] { abrirCompanheiro(QStringLiteral("TnKuxDPTransacaoRateioCentroCusto")); }});
}

// Tells when a title's number alone does not identify it, so that construirLinha looks up stored
// lines by header code as well.
bool TnKuxDPTransacaoTitulo::porCabecalho() const {
  return FOperacao == 2 || (FOperacao == 1 && Session::current().PegarProduto() == 2);
}

// Fills the grid with the titles open to this transaction, showing them as they stood before it:
// its own write-offs are added back to the balance and ignored in the situation.
void TnKuxDPTransacaoTitulo::carregarTitulos() {
  FOperacao = static_cast<int>(FTransacao.Finalidade);
  FComNossoNumero = faturamento();
  Dataset& ds = nClientDataSet;
  // The old order and filter are removed before the columns change, as both refer to fields by
  // name and NOSSONUMERO may not be there afterwards.
  ds.setIndexFieldNames(QString());
  ds.setFiltered(false);
  ds.setOnFilterRecord(nullptr);
  ds.close();
  ds.setFieldDefs(campos(FComNossoNumero));
  ds.createDataSet();
  NomearSituacao(ds);
  const int escrit = FTransacao.CodigoEscrit;
  const int acerto = FTransacao.CodigoTransacao;
  TnDMConexao& con = nDMConexao();
  // This operation lists no titles, but it still counts as loaded so that Executar does not repeat
  // the setup.
  if (FOperacao == 3) {
    FCarregado = true;
    return;
  }
  QSqlQuery q;
  if (faturamento()) {
    // The receipts this transaction wrote count back: the receivable shows as it was before it.
    QString sql = QStringLiteral(
        "select CR.CODIGOESCRIT, 0, CR.NUMERODCTOCR, CR.CODIGOCLIENTE, PF.NOME, CR.NUMERODCTOCR, CR.DATAEMISSAOCR,"
        " CR.DATAVCTOCR, CR.VALORCR, CR.VALORCR - (select coalesce(sum(R.VALORRCTOCR + coalesce(R.DESCONTORCTOCR,"
        " 0)), 0) from CONTARECEBIDA R where R.CODIGOESCRIT = CR.CODIGOESCRIT and R.NUMERODCTOCR ="
        " CR.NUMERODCTOCR and not {DESTA}), (select count(*) from CONTARECEBIDA R where R.CODIGOESCRIT ="
        " CR.CODIGOESCRIT and R.NUMERODCTOCR = CR.NUMERODCTOCR and not {DESTA}), CR.OBSERVCR, CR.CODIGOCAIXAPLANO,"
        " C.DESCRCONTA, coalesce(C.CODIGOMOEDA, 0), CR.NOSSONUMERO from CONTARECEBER CR"
        " left join KUXCONTA C on C.CODIGOCONTA = CR.CODIGOCAIXAPLANO"
        " left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CR.CODIGOCLIENTE"
        " where CR.CODIGOESCRIT = ? and (CR.STATUSCR <> 3 or exists (select 1 from CONTARECEBIDA R where"
        " R.CODIGOESCRIT = CR.CODIGOESCRIT and R.NUMERODCTOCR = CR.NUMERODCTOCR and {DESTA}))"
        " order by CR.DATAVCTOCR, CR.NUMERODCTOCR");
    // The fragment tells whether a receipt was written by this transaction. It is used three times
    // and brings one placeholder with it each time, the last one after the office's.
    sql.replace(QLatin1String("{DESTA}"),
                QLatin1String("(R.ORIGEMDADO = 4 and exists (select 1 from KUXACERTOCXFINCR L where L.CODIGOESCRIT ="
                              " R.CODIGOESCRIT and L.NUMERODCTOCR = R.NUMERODCTOCR and L.SEQCR = R.SEQCR and"
                              " L.CODIGOACERTO = ?))"));
    // The bind order follows the placeholders: two subqueries in the select list, the office, then
    // the final "exists".
    q = con.ExecuteQuery(sql, {acerto, acerto, escrit, acerto});
    while (q.next()) {
      const Decimal saldo = Decimal::fromVariant(q.value(9));
      // A receivable of 100 with 70 received by others is listed with 30; once others have
      // received 100 or more it is left out.
      if (saldo.sign() <= 0) continue;
      ds.append();
      ds["NAODB"].setValue(0);
      ds["SELECIONADO"].setValue(0);
      ds["CODIGOESCRIT"].setValue(q.value(0));
      // A billing receivable has no header code, so 0 stands here and the document number in
      // CODIGOTITULO identifies it.
      ds["CODIGOCABECALHO"].setValue(0);
      ds["CODIGOTITULO"].setValue(q.value(2).toString().trimmed());
      ds["CODIGOPESSOAFIN"].setValue(q.value(3));
      ds["NOMEPESSOA"].setValue(q.value(4));
      ds["DOCUMENTO"].setValue(q.value(5).toString().trimmed());
      ds["DATALANCAMENTO"].setValue(q.value(6));
      ds["VENCTO"].setValue(q.value(7));
      ds["VALORTITULO"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(8))));
      ds["SALDO"].setValue(QVariant::fromValue(saldo));
      // Derived from the receipts of others and not from the stored status: one or more gives 2
      // (Parcial), none gives 1 (Aberto).
      ds["SITUACAO"].setValue(q.value(10).toInt() > 0 ? 2 : 1);
      ds["OBSERVACAO"].setValue(q.value(11));
      ds["CODIGOCONTA"].setValue(q.value(12).toInt());
      ds["DESCRCONTA"].setValue(q.value(13));
      ds["CODIGOMOEDA"].setValue(q.value(14));
      ds["NOSSONUMERO"].setValue(q.value(15).isNull() ? QVariant() : QVariant(q.value(15).toString()));
      // PegarEstiloCelula shades rows whose DESTAQUE is not 1, so loaded titles start with the
      // plain background.
      ds["DESTAQUE"].setValue(1);
      ds["HASHCODE"].setValue(0);
      ds["DETALHE"].setValue(0);
      ds.post();
    }
  } else {
    // The true case picks the payables tables; the binds follow the order set in consultaGeral.
    q = con.ExecuteQuery(consultaGeral(FOperacao == 2), {acerto, acerto, acerto, acerto, acerto, escrit, acerto});
    while (q.next()) {
      // Counts the write-offs of other transactions and decides between Parcial and Aberto below.
      const int outras = q.value(19).toInt();
      ds.append();
      ds["NAODB"].setValue(0);
      ds["SELECIONADO"].setValue(0);
      ds["CODIGOESCRIT"].setValue(q.value(0));
      ds["CODIGOCABECALHO"].setValue(q.value(1));
      ds["CODIGOTITULO"].setValue(q.value(2).toString());
      ds["CODIGOPESSOAFIN"].setValue(q.value(3));
      ds["NOMEPESSOA"].setValue(q.value(4));
      ds["DOCUMENTO"].setValue(q.value(5));
      ds["DATALANCAMENTO"].setValue(q.value(6));
      ds["VENCTO"].setValue(q.value(7));
      ds["VALORTITULO"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(8))));
      ds["SALDO"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(9))));
      // What this transaction wrote off counts back: the title shows as it was before it.
      ds["SITUACAO"].setValue(outras > 0 ? 2 : 1);
      ds["OBSERVACAO"].setValue(q.value(11));
      ds["CODIGOCONTA"].setValue(q.value(12));
      ds["DESCRCONTA"].setValue(q.value(13));
      ds["CODIGOMOEDA"].setValue(q.value(14));
      ds["JURO"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(15))));
      ds["MULTA"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(16))));
      ds["DESCONTO"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(17))));
      ds["TARIFA"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(18))));
      // What others already wrote off is kept beside the title's full charges; construirLinha
      // subtracts one from the other.
      ds["BAIXAJURO"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(20))));
      ds["BAIXAMULTA"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(21))));
      ds["BAIXADESCONTO"].setValue(QVariant::fromValue(Decimal::fromVariant(q.value(22))));
      ds["DESTAQUE"].setValue(1);
      ds["HASHCODE"].setValue(0);
      ds["DETALHE"].setValue(0);
      ds.post();
    }
  }
  ds.setIndexFieldNames(kOrdem);
  // Set last, so a load that throws is tried again by the next Executar.
  FCarregado = true;
}

// The titles are read from the database on the first run; later runs reapply the filters to the
// same rows and recount the marks.
void TnKuxDPTransacaoTitulo::Executar() {
  TnDMPowerParamGrid::Executar();
  if (!FCarregado) {
    Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(FTransacao.CodigoEscrit);
    carregarTitulos();
    if (!FComNossoNumero) Param(QStringLiteral("pNossoNumero")).SetVisible(false);
    // One transaction per title can be chosen only while the transaction is new, with no code yet,
    // and the operation allows it.
    const bool novo = FTransacao.CodigoTransacao == 0 && kux::HabilitarParamTransaoPorTitulo(FOperacao);
    TnpqParamItem& porTitulo = Param(QStringLiteral("pGerarUmaTransacaoPorTitulo"));
    porTitulo.SetEnabled(novo);
    porTitulo.SetRequired(novo);
  }
  // The filter goes before remarcar, which walks the visible rows and then adds the settled titles
  // the filter hides.
  filtrar();
  if (FOperacao == 1 || FOperacao == 2) remarcar();
  nClientDataSet.first();
}

void TnKuxDPTransacaoTitulo::filtrar() {
  Dataset& ds = nClientDataSet;
  const QString pessoa = Param(QStringLiteral("pCodigoPessoaFin")).GetAsString().trimmed();
  const QString inicio = Param(QStringLiteral("pDataInicial")).GetAsString().trimmed();
  const QString fim = Param(QStringLiteral("pDataFinal")).GetAsString().trimmed();
  const QString nosso = Param(QStringLiteral("pNossoNumero")).GetAsString().trimmed();
  const QString saldoTexto = Param(QStringLiteral("pSaldo")).GetAsString().trimmed();
  const QString titulo = Param(QStringLiteral("pTitulo")).GetAsString().trimmed();
  const QString documento = Param(QStringLiteral("pDocumento")).GetAsString().trimmed();
  const QString situacao = Param(QStringLiteral("pSituacao")).GetAsString().trimmed();

  // Read up front, so that a bad text is refused before the rows change.
  std::vector<std::pair<qint64, qint64>> pessoas;
  if (!pessoa.isEmpty()) pessoas = LerSelecaoMultipla(pessoa);
  // The due-date filter needs both ends; a single date is ignored.
  const bool datas = !inicio.isEmpty() && !fim.isEmpty();
  const QDate de = Param(QStringLiteral("pDataInicial")).GetAsDate();
  const QDate ate = Param(QStringLiteral("pDataFinal")).GetAsDate();
  const bool comNosso = FComNossoNumero && !nosso.isEmpty();
  // An empty text and a typed zero both mean no balance filter.
  const Decimal saldo = saldoTexto.isEmpty() ? Decimal() : Decimal::parseBr(saldoTexto);
  QSet<int> situacoes;
  for (const QString& s : situacao.split(u';', Qt::SkipEmptyParts)) situacoes << s.trimmed().toInt();

  const bool algum = !pessoas.empty() || datas || comNosso || !saldo.isZero() || !titulo.isEmpty() ||
                     !documento.isEmpty() || !situacoes.isEmpty();
  ds.setFiltered(false);
  // With no criterion the old filter function is dropped, so the grid returns to the full list.
  if (!algum) {
    ds.setOnFilterRecord(nullptr);
    return;
  }
  // The criteria are captured by copy because the dataset calls this long after filtrar has
  // returned. A row must pass each criterion that was filled in.
  ds.setOnFilterRecord([=](const Dataset& r) {
    if (!pessoas.empty()) {
      const qint64 p = r.field(QStringLiteral("CODIGOPESSOAFIN")).asInteger();
      bool achou = false;
      // Both ends of a range count. With 1-1 and 3-5, person 4 passes and person 2 does not.
      for (const auto& [a, b] : pessoas) achou = achou || (p >= a && p <= b);
      if (!achou) return false;
    }
    if (datas) {
      const QDate v = r.field(QStringLiteral("VENCTO")).asDate();
      if (v < de || v > ate) return false;
    }
    // The flag is tested first because the column is missing outside billing.
    if (comNosso && r.field(QStringLiteral("NOSSONUMERO")).asString().trimmed() != nosso) return false;
    if (!saldo.isZero() && r.field(QStringLiteral("SALDO")).asDecimal() != saldo) return false;
    // Title and document must match in full, apart from surrounding spaces; part of a number finds
    // nothing.
    if (!titulo.isEmpty() && r.field(QStringLiteral("CODIGOTITULO")).asString().trimmed() != titulo) return false;
    if (!documento.isEmpty() && r.field(QStringLiteral("DOCUMENTO")).asString().trimmed() != documento) return false;
    if (!situacoes.isEmpty() && !situacoes.contains(static_cast<int>(r.field(QStringLiteral("SITUACAO")).asInteger())))
      return false;
    return true;
  });
  ds.setFiltered(true);
}

// Copies the current row into a title object, which the other methods use to find, build or remove
// lines. The result depends on where the dataset cursor stands.
TTitulo TnKuxDPTransacaoTitulo::tituloDaLinha() const {
  const Dataset& ds = nClientDataSet;
  TTitulo t;
  t.CodigoEscrit = static_cast<int>(ds.field(QStringLiteral("CODIGOESCRIT")).asInteger());
  t.Tipo = faturamento() ? kux::TipoTituloFaturamento : FOperacao == 2 ? 2 : 1;
  t.CodigoCab = static_cast<int>(ds.field(QStringLiteral("CODIGOCABECALHO")).asInteger());
  const QString codigo = ds.field(QStringLiteral("CODIGOTITULO")).asString().trimmed();
  // In billing the row's code is a document number, so it goes to Documento and the numeric code
  // stays 0.
  t.CodigoTitulo = faturamento() ? 0 : codigo.toInt();
  t.CodigoConta = static_cast<int>(ds.field(QStringLiteral("CODIGOCONTA")).asInteger());
  t.CodigoPessoaFin = static_cast<int>(ds.field(QStringLiteral("CODIGOPESSOAFIN")).asInteger());
  t.Documento = faturamento() ? codigo : ds.field(QStringLiteral("DOCUMENTO")).asString();
  t.DataVencimento = ds.field(QStringLiteral("VENCTO")).asDate();
  t.ValorNominal = ds.field(QStringLiteral("VALORTITULO")).asDecimal();
  t.Saldo = ds.field(QStringLiteral("SALDO")).asDecimal();
  t.NomePessoa = ds.field(QStringLiteral("NOMEPESSOA")).asString();
  t.Observacao = ds.field(QStringLiteral("OBSERVACAO")).asString();
  return t;
}

// Finds the transaction's origin lines for the current row. The pointers still belong to the
// transaction, so they must not be used after removerLinhas.
QList<TConta*> TnKuxDPTransacaoTitulo::linhasDoTitulo() const {
  const TTitulo t = tituloDaLinha();
  QList<TConta*> s;
  for (TConta* c : FTransacao.ContasOrigem())
    if (c->Titulo && TnGerenciadorTitulosRecebFat::MesmoTitulo(*c->Titulo, t)) s << c;
  return s;
}

Decimal TnKuxDPTransacaoTitulo::valorDoTitulo(const QList<TConta*>& linhas) const {
  // A billing title's lines share one unified account that carries the receipt's value, so it is
  // read once from the first line. Adding it per line would turn a receipt of 100 over three lines
  // into 300.
  if (faturamento())
    return linhas.isEmpty() || !linhas.front()->ContaUnificada ? Decimal() : linhas.front()->ContaUnificada->ValorConta;
  Decimal v;
  for (const TConta* c : linhas) v += c->ValorConta;
  return v;
}

// Rebuilds the marks, the count and the total from the transaction's lines, so that changes made
// outside this grid show up here.
void TnKuxDPTransacaoTitulo::remarcar() {
  Dataset& ds = nClientDataSet;
  FQuantidade = 0;
  FTotal = Decimal();
  const auto marca = ds.bookmark();
  ds.disableControls();
  // The destructor turns the controls back on even when the loop throws.
  struct Fim {
    Dataset& ds;
    ~Fim() { ds.enableControls(); }
  } fim{ds};
  QSet<QString> contados;
  for (ds.first(); !ds.eof(); ds.next()) {
    const QList<TConta*> linhas = linhasDoTitulo();
    const bool marcado = !linhas.isEmpty();
    // Rows whose mark is already right are not edited.
    if (static_cast<int>(ds.field(QStringLiteral("SELECIONADO")).asInteger()) != (marcado ? 1 : 0)) {
      ds.edit();
      ds["SELECIONADO"].setValue(marcado ? 1 : 0);
      if (marcado) ds["DETALHE"].setValue(0);
      ds.post();
    }
    if (!marcado) continue;
    // Header and title code together form the key, as in "12|3", so a title seen in two rows is
    // counted once.
    const QString chave = ds.field(QStringLiteral("CODIGOCABECALHO")).asString() + u'|' +
                          ds.field(QStringLiteral("CODIGOTITULO")).asString();
    if (contados.contains(chave)) continue;
    contados << chave;
    ++FQuantidade;
    FTotal += valorDoTitulo(linhas);
  }
  // A title settled by the transaction yet outside the filter still counts.
  if (ds.filtered()) {
    // Remembers the hidden titles already added, so that a title with several lines is counted
    // once.
    QSet<QString> todos;
    for (const TConta* c : FTransacao.ContasOrigem())
      if (c->Titulo) {
        // Built in the same form as the row key above, or the two sets would not match: billing
        // uses the document, the general model the numeric code.
        const QString chave =
            QString::number(c->Titulo->CodigoCab) + u'|' +
            (faturamento() ? c->Titulo->Documento.trimmed() : QString::number(c->Titulo->CodigoTitulo));
        if (contados.contains(chave) || todos.contains(chave)) continue;
        todos << chave;
        ++FQuantidade;
        FTotal += faturamento() ? (c->ContaUnificada ? c->ContaUnificada->ValorConta : Decimal()) : c->ValorConta;
      }
  }
  // Puts the cursor back on the title the user was on.
  if (marca) ds.gotoBookmark(marca);
}

// Gives the transaction an origin line for the current title, bringing back stored lines where
// there are some and creating one otherwise.
void TnKuxDPTransacaoTitulo::construirLinha() {
  const Dataset& ds = nClientDataSet;
  // Lines this transaction stored for the title come back as they were.
  const TTitulo t = tituloDaLinha();
  bool restaurada = false;
  for (TConta* c : porCabecalho() ? FTransacao.PegarContasOrigemTitulo(t.CodigoTitulo, t.CodigoCab)
                                  : FTransacao.PegarContasOrigemTitulo(t.CodigoTitulo))
    if (c->Titulo && c->Titulo->Tipo == t.Tipo) restaurada = FTransacao.RestaurarConta(c->HashCode()) || restaurada;
  // Returning here keeps a restored title from also getting a new line, which would settle it
  // twice.
  if (restaurada) {
    FTransacao.RecalcularTotais();
    return;
  }
  TConta& c = FTransacao.NovaContaOrigem();
  c.CodigoEscrit = FTransacao.CodigoEscrit;
  c.SetCodigoConta(t.CodigoConta);
  // The description from the grid replaces the line's own only when the row has one.
  if (!ds.field(QStringLiteral("DESCRCONTA")).asString().isEmpty())
    c.DescrConta = ds.field(QStringLiteral("DESCRCONTA")).asString();
  c.CodigoMoeda = 0;
  c.Cotacao = 1;
  // The line owns its own copy of the title, so it does not depend on the row any more.
  c.Titulo = std::make_unique<TTitulo>(t);
  // The line pays what is left of the title. For a partly paid one the
  // charges already written off are not asked for again.
  const Decimal saldo = ds.field(QStringLiteral("SALDO")).asDecimal();
  c.SetValorConta(saldo);
  if (static_cast<int>(ds.field(QStringLiteral("SITUACAO")).asInteger()) == 2) {
    // Charge less what was written off, never below zero: interest of 10 with 4 written off leaves
    // 6, and with 12 written off leaves 0.
    const auto resto = [&ds](const char* valor, const char* baixado) {
      const Decimal r = ds.field(QLatin1String(valor)).asDecimal() - ds.field(QLatin1String(baixado)).asDecimal();
      return r.sign() > 0 ? r : Decimal();
    };
    c.ValorJuro = resto("JURO", "BAIXAJURO");
    c.ValorMulta = resto("MULTA", "BAIXAMULTA");
    c.ValorDesconto = resto("DESCONTO", "BAIXADESCONTO");
    // Taken whole, as no written-off amount is loaded for this charge.
    c.ValorTarifa = ds.field(QStringLiteral("TARIFA")).asDecimal();
  }
  c.ConverterObservacao(kux::TTipoChamada::Origem);
  // Last, so that the totals include the value and charges just set.
  FTransacao.RecalcularTotais();
}

// Fills the manager with the title, its account and the amount, then lets it build the lines.
void TnKuxDPTransacaoTitulo::construirLinhasFaturamento() {
  const Dataset& ds = nClientDataSet;
  TnGerenciadorTitulosRecebFat g(FTransacao);
  g.Titulo = tituloDaLinha();
  g.ServicoNota = kux::TnServicoNotaDAO().PegarServicoNotaByContaReceber(FTransacao.CodigoEscrit, g.Titulo.Documento);
  // When a service note with items is found, its first item's account is used; otherwise the
  // account, description and currency come from the row.
  if (g.ServicoNota && !g.ServicoNota->Itens.isEmpty()) {
    g.CodigoConta = g.ServicoNota->Itens.front().CodigoConta;
  } else {
    g.CodigoConta = static_cast<int>(ds.field(QStringLiteral("CODIGOCONTA")).asInteger());
    g.DescrConta = ds.field(QStringLiteral("DESCRCONTA")).asString();
    g.CodigoMoeda = static_cast<int>(ds.field(QStringLiteral("CODIGOMOEDA")).asInteger());
  }
  // The whole remaining balance is proposed as received.
  g.ValorRecebido = ds.field(QStringLiteral("SALDO")).asDecimal();
  // Called last, because the manager works from the fields set above.
  g.SetarTitulo();
}

// Both billing and general titles are removed through the manager.
void TnKuxDPTransacaoTitulo::removerLinhas() {
  const TTitulo t = tituloDaLinha();
  TnGerenciadorTitulosRecebFat(FTransacao).RemoverTitulo(t);
}

// Marks or unmarks the current title and updates the transaction's lines, the row and the two
// counters together.
void TnKuxDPTransacaoTitulo::Alternar() {
  Dataset& ds = nClientDataSet;
  if (ds.isEmpty()) return;
  // The operation date is checked before the lines or the row change, so a refused date leaves the
  // selection as it was. The check is skipped for other products and in test mode.
  if (Session::current().PegarProduto() == 0 && !Settings::current().modoTeste())
    kux::ValidarLancamentoPeriodoDentroSelecionado(Param(QStringLiteral("pDataOperacao")).GetAsDate());
  const bool marcado = ds.field(QStringLiteral("SELECIONADO")).asInteger() == 1;
  // Lines appended while a title toggles are the picker's, not the user's;
  // the flag comes back as it was, a refused mark included.
  const QScopedValueRollback<int> movimento(FTransacao.Movimentacao, 1);
  if (marcado) {
    // Any answer but the first button keeps the title marked.
    if (Ndialogs::nMessageDlg(kSemSelecao, DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
      return;
    // Read before the lines go: afterwards linhasDoTitulo would find none and the value would come
    // out as zero.
    const Decimal valor = valorDoTitulo(linhasDoTitulo());
    removerLinhas();
    ds.edit();
    ds["SELECIONADO"].setValue(0);
    ds["DETALHE"].setValue(0);
    ds.post();
    --FQuantidade;
    FTotal -= valor;
    return;
  }
  // The lines are built first: a refusal leaves the row, the count and the
  // total as they were.
  if (faturamento())
    construirLinhasFaturamento();
  else
    construirLinha();
  // Looked up again because the lines now exist, whether they were restored or newly built.
  const QList<TConta*> linhas = linhasDoTitulo();
  ds.edit();
  ds["SELECIONADO"].setValue(1);
  // The row keeps the hash of its first line; a billing title, spread over several lines, keeps 0.
  ds["HASHCODE"].setValue(faturamento() || linhas.isEmpty() ? 0 : linhas.front()->HashCode());
  ds.post();
  ++FQuantidade;
  FTotal += ds.field(QStringLiteral("SALDO")).asDecimal();
}

// Marks the titles the transaction asks to settle, then shows the marked ones alone. Returns those
// not found, written as office, header and title, such as "1|20|3".
QStringList TnKuxDPTransacaoTitulo::MarcarTitulosBaixar() {
  if (!FCarregado) carregarTitulos();
  Dataset& ds = nClientDataSet;
  // Copied before clearing, so the request is used up once and a later call does not toggle the
  // same titles again.
  const QList<kux::TListaBaixar> lista = FTransacao.ListaTitulosBaixar;
  FTransacao.ListaTitulosBaixar.clear();
  // The filter is lifted so that a listed title cannot be missed because it is hidden.
  ds.setFiltered(false);
  // The marks must be current before the loop: Alternar on a title already settled would ask to
  // unmark it.
  remarcar();
  QStringList naoAchados;
  for (const kux::TListaBaixar& b : lista) {
    bool achou = false;
    // The loop's next runs once more after a match, before achou is tested, so Alternar has to be
    // called inside the body while the cursor is still on the title found.
    for (ds.first(); !ds.eof() && !achou; ds.next()) {
      achou = ds.field(QStringLiteral("CODIGOESCRIT")).asInteger() == b.CodigoEscrit &&
              ds.field(QStringLiteral("CODIGOCABECALHO")).asString() == b.CodigoCab.trimmed() &&
              ds.field(QStringLiteral("CODIGOTITULO")).asString().trimmed() == b.CodigoTit.trimmed();
      if (achou && ds.field(QStringLiteral("SELECIONADO")).asInteger() != 1) Alternar();
    }
    if (!achou) naoAchados << QStringLiteral("%1|%2|%3").arg(b.CodigoEscrit).arg(b.CodigoCab, b.CodigoTit);
  }
  // The grid then holds exactly the titles settled.
  ds.setOnFilterRecord([](const Dataset& r) { return r.field(QStringLiteral("SELECIONADO")).asInteger() == 1; });
  ds.setFiltered(true);
  ds.first();
  return naoAchados;
}

// Refuses one transaction per title when the transaction has more than one destination line. A
// disabled parameter is not checked, so a stored transaction can still be opened.
void TnKuxDPTransacaoTitulo::npqPowerParamParamChange(TnpqParamItem& item) {
  if (item.alias().toUpper() != QLatin1String("PGERARUMATRANSACAOPORTITULO")) return;
  if (item.enabled() && item.GetAsInteger() == 1 && FTransacao.ContasDestino().size() > 1) throw Error(kMultiplas);
}

void TnKuxDPTransacaoTitulo::nDBGridKeyDown(int& key, Qt::KeyboardModifiers) {
  // Space marks a title as Enter does, as in every list a clerk ticks.
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    // The key is consumed here, leaving nothing for further handling.
    key = 0;
    Alternar();
  }
}

// An unmarked title has no lines to detail, so the current row must be marked.
bool TnKuxDPTransacaoTitulo::DetalhamentoHabilitado() const {
  return !nClientDataSet.isEmpty() && nClientDataSet.field(QStringLiteral("SELECIONADO")).asInteger() == 1;
}

// The title's first line decides whether a cost-centre split applies.
bool TnKuxDPTransacaoTitulo::RateioHabilitado() const {
  if (!DetalhamentoHabilitado()) return false;
  const QList<TConta*> l = linhasDoTitulo();
  return !l.isEmpty() && l.front()->GetTemRateioCentroCusto();
}

// Opens the detail or the split window for the current title; a class name containing "Rateio"
// picks the split. When the matching condition does not hold, it returns without a message.
void TnKuxDPTransacaoTitulo::abrirCompanheiro(const QString& classe) {
  const bool rateio = classe.contains(QLatin1String("Rateio"));
  if (rateio ? !RateioHabilitado() : !DetalhamentoHabilitado()) return;
  const QList<TConta*> linhas = linhasDoTitulo();
  if (linhas.isEmpty()) return;
  // The title's first line stands for it (a billing title's lines share one receipt).
  if (rateio) {
    KuxPkPbFuncoes::AbrirRateioCentroCusto(*linhas.front(), 1, FTransacao.CodigoEscrit);
  } else {
    // The detail window works on this copy of the operation date; it goes back to the parameter
    // only when valid, so an empty date does not wipe the one typed.
    QDate data = Param(QStringLiteral("pDataOperacao")).GetAsDate();
    KuxPkPbFuncoes::AbrirDetalhamento(*linhas.front(), 1, data);
    if (data.isValid()) Param(QStringLiteral("pDataOperacao")).SetAsDate(data);
  }
  // The window may have changed the line's amounts, so the transaction's totals are worked out
  // again.
  FTransacao.RecalcularTotais();
}

QString TnKuxDPTransacaoTitulo::TextoTotal() const { return FormatarDecimal(FTotal, QStringLiteral("#,##0.00")); }

TnDMPowerParamGrid::EstiloCelula TnKuxDPTransacaoTitulo::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  const Dataset& ds = nClientDataSet;
  // An empty grid or a row outside it gets the default style.
  if (ds.isEmpty() || linha < 0 || linha >= ds.recordCount()) return e;
  // Read by row, so that painting never moves the current title.
  const auto valor = [&ds, linha](const char* campo) {
    const Field* f = ds.findField(QLatin1String(campo));
    // A column the dataset lacks reads as an empty value, which counts as 0 in the tests below.
    return f ? ds.valueAt(linha, f->index()) : QVariant();
  };
  // The background follows DESTAQUE first and then DETALHE, while the text colour is chosen
  // separately, so a marked row can carry both.
  if (valor("DESTAQUE").toInt() != 1)
    e.fundo = 0xE2E2E2;
  else if (valor("DETALHE").toInt() == 1)
    e.fundo = 0xFFF4B9;
  if (valor("SELECIONADO").toInt() == 1) {
    e.texto = 0x008000;
  } else if (faturamento()) {
    // A receivable this stored transaction had received, now unmarked.
    const QString documento = valor("CODIGOTITULO").toString().trimmed();
    for (const TConta* c : FTransacao.ContasOrigem())
      if (c->Estado == 1 && c->Titulo && c->Titulo->Documento.trimmed() == documento) e.texto = 0xFF0000;
  }
  return e;
}

// The same two figures as the grid's totals, given as text lines.
QStringList TnKuxDPTransacaoTitulo::PegarSaidas() const {
  return {QStringLiteral("Quantidade Títulos: %1").arg(FQuantidade),
          QStringLiteral("Valor Total Títulos R$: %1").arg(TextoTotal())};
}

// Opened only from the transaction page, which checks the operation's rights; the
// picker books on the chart's accounts and takes the chart's right.
static const ClassRegistrar registro(ClasseOculta("TnKuxDPTransacaoTitulo", "DP", fabrica<TnKuxDPTransacaoTitulo>,
                                                  {.caption = "Transação - Títulos",
                                                   .index = 3,
                                                   .imageIndex = 52,
                                                   .criarMenu = false,
                                                   .modules = {Modulo::Zuli, Modulo::nKux}},
                                                  QStringLiteral("TnKuxDMKUXCONTA")));
