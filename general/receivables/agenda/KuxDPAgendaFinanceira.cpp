/*
 * Builds a month calendar of open titles by due date, lists one day's titles in an in-memory
 * dataset and passes the marked ones to the transaction page. SetMes chooses the month and
 * CarregaCalendario then fills the cells from one summed query per kind. ExibirDadosGrid loads the
 * grid and records the day and kind; marking, totals and the write-off all work on that grid, so
 * it has to run before them. BaixarTitulos turns the marks into a text list, asks for a date and
 * lets ChamaTransacao fill the page's parameters. Executar drives the calendar and the grid and
 * prints them as messages.
 */
#include "KuxDPAgendaFinanceira.h"
#include "../KuxPkMenus.h"

#include <platform/finance/area_trabalho.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QLocale>
#include <QSqlQuery>

using namespace platform;
using kux::TKuxListDescricao;

namespace kux {

// December 2026 starts on a Tuesday, so the first cell is 29 November. The 31st is 32 days later,
// n is 34, and rounding up to weeks of 7 gives 5 rows, 35 cells and a dataFin of 3 January.
PeriodoAgenda DefinePeriodo(const QDate& mes, int colunas) {
  PeriodoAgenda p;
  const QDate primeiro(mes.year(), mes.month(), 1);
  // Qt counts Monday 1 .. Sunday 7: back to the Sunday on or before the 1st.
  p.dataIni = primeiro.addDays(-(primeiro.dayOfWeek() % 7));
  const QDate ultimo(mes.year(), mes.month(), primeiro.daysInMonth());
  // One of the two added days counts the last day itself, the other guarantees a day of the next
  // month. A February of 28 days starting on a Sunday gives 27 + 2 = 29 and so takes 5 rows
  // instead of 4.
  const int n = static_cast<int>(p.dataIni.daysTo(ultimo)) + 2;
  p.linhas = (n + colunas - 1) / colunas;
  p.celulas = p.linhas * colunas;
  p.dataFin = p.dataIni.addDays(p.celulas);
  return p;
}

QString CaptionCelula(const QDate& dia, bool primeiraCelula) {
  // The first cell usually falls in the previous month, so it needs the month and year as much as
  // each 1st does.
  if (primeiraCelula || dia.day() == 1) {
    // The month's short name without the abbreviation's dot: "dez 01 , 2026".
    QString mes = QLocale(QLocale::Portuguese, QLocale::Brazil).monthName(dia.month(), QLocale::ShortFormat);
    if (mes.endsWith(QLatin1Char('.'))) mes.chop(1);
    return QStringLiteral("%1 %2 , %3")
        .arg(mes, dia.toString(QStringLiteral("dd")), dia.toString(QStringLiteral("yyyy")));
  }
  return dia.toString(QStringLiteral("dd"));
}

QString CaptionHoje(const QTime& agora) { return QStringLiteral("Hoje ") + agora.toString(QStringLiteral("hh:mm")); }

}  // namespace kux

namespace {

constexpr int kCorMes = 0xFFFFD5;
constexpr int kCorHoje = 0xEDA85C;
constexpr int kCorForaMes = 0xFFE8B0;

// Open titles of the office (balance above zero, open or partly settled).
struct Lado {
  // Receivables and payables have parallel columns that differ by suffix, so one query text serves
  // both: SALDO%1 becomes SALDOREC or SALDOPAG. These strings go into the SQL as identifiers,
  // which cannot be bound as parameters.
  const char* tabela;
  const char* sufixo;
  const char* cab;
  const char* titulo;
};
constexpr Lado kReceber{"KUXCONTARECEBER", "REC", "CODIGORECEBERCAB", "CODIGORECEBER"};
constexpr Lado kPagar{"KUXCONTAPAGAR", "PAG", "CODIGOPAGARCAB", "CODIGOPAGAR"};

// Any kind other than 1 selects payables, in line with TipoDoItem and ExibirDadosGrid.
const Lado& LadoDe(int tipo) { return tipo == 1 ? kReceber : kPagar; }

}  // namespace

TnKuxDPAgendaFinanceira::TnKuxDPAgendaFinanceira(QObject* parent) : TnDMPowerParam(parent) {
  FNaoCriarTrans = true;
  // The order of these fields is a contract: CarregaTitulosDoDia fills them by position, 0 to 8,
  // from the columns of its select. Inserting or moving one here requires the same change there.
  nClientDataSet.setFieldDefs({
      {.name = "Baixar", .type = FieldType::SmallInt, .label = "Baixar"},
      {.name = "CodigoCabecalho", .type = FieldType::Integer, .label = "Código"},
      {.name = "CodigoTitulo", .type = FieldType::Integer, .label = "Título", .visible = false},
      {.name = "CodigoParcela", .type = FieldType::Integer, .label = "Parcela"},
      {.name = "CodigoPessoaFin", .type = FieldType::Integer, .label = "Cliente / Fornecedor"},
      {.name = "NomePessoa", .type = FieldType::String, .size = 100, .label = "Nome / Razão Social"},
      {.name = "Conta", .type = FieldType::Integer, .label = "Conta"},
      {.name = "Descricao", .type = FieldType::String, .size = 100, .label = "Descrição"},
      {.name = "Valor", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor"},
  });
  nClientDataSet.createDataSet();
  FDataSelecionada = Nutil::Date();
  // Sets the period at once, so Periodo and IndiceDe already answer for the current month; the
  // cells stay empty until CarregaCalendario runs.
  SetMes(FDataSelecionada);
}

void TnKuxDPAgendaFinanceira::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 0,
                   .dictionary = "CODIGOESCRIT",
                   .visible = false});
  // Headless only: the day whose titles are listed.
  params.AddParam({.alias = "pData",
                   .caption = "Data",
                   .kind = TnTipoParam::ntpData,
                   .position = 1,
                   .dictionary = "DICDATA",
                   .visible = false});
}

// Text that is not a number converts to 0 and therefore also falls back to the active office. The
// cast is there because Param is called on a non-const object from a const method.
int TnKuxDPAgendaFinanceira::Escritorio() const {
  const int escrit = const_cast<TnKuxDPAgendaFinanceira*>(this)
                         ->Param(QStringLiteral("pCodigoEscrit"))
                         .GetAsString()
                         .trimmed()
                         .toInt();
  // Left empty, the office is the one the module's selection holds.
  return escrit > 0 ? escrit : gCodigoEscritAtiva();
}

void TnKuxDPAgendaFinanceira::SetMes(const QDate& dia) {
  // Keeping the 1st matters: CarregaCalendario adds a month and takes off a day to find the
  // month's last day, and compares cells with this date to tell the previous month apart.
  FDataMesAtual = QDate(dia.year(), dia.month(), 1);
  FPeriodo = kux::DefinePeriodo(FDataMesAtual);
}

// Sums the open balances per due date into one map for each kind; days without titles get no
// entry. The joins and conditions match those of CarregaTitulosDoDia, which is what makes a cell's
// amount agree with the titles listed for that day, so change both together.
void TnKuxDPAgendaFinanceira::CarregaResumo(QMap<QDate, Decimal>& rec, QMap<QDate, Decimal>& pag) const {
  TnDMConexao& con = nDMConexao();
  for (int tipo : {1, 2}) {
    const Lado& l = LadoDe(tipo);
    const QString sfx = QLatin1String(l.sufixo);
    // The sum travels as text and is turned into a Decimal, avoiding a floating-point value on the
    // way. Since between includes both ends, dataFin, the day after the last cell, is read too; no
    // cell looks it up.
    QSqlQuery q =
        con.ExecuteQuery(QStringLiteral("select TIT.DATAVENCIMENTO%1, cast(sum(TIT.SALDO%1) as varchar(40)) from %2 TIT"
                                        " inner join PESSOAFINANCEIRO PES on TIT.CODIGOPESSOAFIN = PES.CODIGOPESSOAFIN"
                                        " inner join KUXCONTA CTA on TIT.CODIGOCONTA = CTA.CODIGOCONTA"
                                        " where TIT.CODIGOESCRIT = ? and TIT.SALDO%1 > 0 and TIT.SITUACAO%1 in (1, 2)"
                                        " and TIT.DATAVENCIMENTO%1 between ? and ? group by 1 order by 1")
                             .arg(sfx, QLatin1String(l.tabela)),
                         {Escritorio(), FPeriodo.dataIni, FPeriodo.dataFin});
    auto& destino = tipo == 1 ? rec : pag;
    while (q.next()) destino.insert(q.value(0).toDate(), Decimal::fromVariant(q.value(1)));
  }
}

void TnKuxDPAgendaFinanceira::CarregaCalendario() {
  FPeriodo = kux::DefinePeriodo(FDataMesAtual);
  // Stays -1 when the month shown has no cell for today.
  FIdxListViewHoje = -1;
  // Assigning fresh cells also drops the captions and items of the month shown before.
  FCelulas.assign(static_cast<size_t>(FPeriodo.celulas), {});
  const QDate hoje = Nutil::Date();
  const QDate ultimo = FDataMesAtual.addMonths(1).addDays(-1);
  for (int i = 0; i < FPeriodo.celulas; ++i) {
    kux::CelulaAgenda& c = FCelulas[static_cast<size_t>(i)];
    c.data = FPeriodo.dataIni.addDays(i);
    c.cor = kCorMes;
    // Today is tested first, so its colour and "Hoje" caption win even when it lies outside the
    // month or is the first cell.
    if (c.data == hoje) {
      c.cor = kCorHoje;
      c.hoje = true;
      FIdxListViewHoje = i;
      c.caption = kux::CaptionHoje(Nutil::Now().time());
    } else {
      if (c.data < FDataMesAtual || c.data > ultimo) c.cor = kCorForaMes;
      c.caption = kux::CaptionCelula(c.data, i == 0);
    }
  }
  QMap<QDate, Decimal> rec, pag;
  CarregaResumo(rec, pag);
  // TipoDoItem later recovers the kind from this caption, so the description must remain part of
  // the text.
  const auto item = [](int tipo, const Decimal& v) {
    return QStringLiteral("A %1 %2").arg(TKuxListDescricao::DescricaoFinalidadeAcerto(tipo), FormatarDecimal(v));
  };
  // Receivables are added before payables, which fixes the order of the lines in a cell.
  for (kux::CelulaAgenda& c : FCelulas) {
    if (auto r = rec.constFind(c.data); r != rec.constEnd()) c.itens << item(1, *r);
    if (auto p = pag.constFind(c.data); p != pag.constEnd()) c.itens << item(2, *p);
  }
}

// Looks for the description of kind 1 regardless of case; a caption without it counts as payables.
int TnKuxDPAgendaFinanceira::TipoDoItem(const QString& caption) {
  return caption.toUpper().contains(TKuxListDescricao::DescricaoFinalidadeAcerto(1).toUpper()) ? 1 : 2;
}

// Dropping the index first lets the next load append in query order; ExibirDadosGrid puts the
// index back when it ends.
void TnKuxDPAgendaFinanceira::LimpaGrid() {
  nClientDataSet.setIndexFieldNames(QString());
  nClientDataSet.emptyDataSet();
}

void TnKuxDPAgendaFinanceira::ExibirDadosGrid(const QDate& dia, int tipo) {
  FDataSelecionada = dia;
  LimpaGrid();
  FTipoOPeracao = tipo == 1 ? 1 : 2;
  FCaptionVencimento = QStringLiteral("  Títulos a %1 com Vencimento em %2")
                           .arg(TKuxListDescricao::DescricaoFinalidadeAcerto(FTipoOPeracao),
                                FDataSelecionada.toString(QStringLiteral("dd/MM/yyyy")));
  nClientDataSet.disableControls();
  // The destructor restores the index, the first row and the controls on every way out, including
  // an exception from the query, so the grid cannot be left with its controls disabled.
  struct Fim {
    Dataset& ds;
    ~Fim() {
      ds.setIndexFieldNames(QStringLiteral("CodigoCabecalho;CodigoParcela"));
      ds.first();
      ds.enableControls();
    }
  } fim{nClientDataSet};
  CarregaTitulosDoDia();
}

void TnKuxDPAgendaFinanceira::CarregaTitulosDoDia() {
  const Lado& l = LadoDe(FTipoOPeracao);
  const QString sfx = QLatin1String(l.sufixo);
  // The constant 1 in the first column is what makes each title arrive marked. Sorting by columns
  // 2 and 4, header and instalment, matches the index set after loading.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select 1 BAIXAR, TIT.%3 CODIGOCABECALHO, TIT.%4 CODIGOTITULO, TIT.PARCELA%1 CODIGOPARCELA,"
                     " TIT.CODIGOPESSOAFIN, PES.NOME NOMEPESSOA, TIT.CODIGOCONTA CONTA, CTA.DESCRCONTA DESCRICAO,"
                     " cast(TIT.SALDO%1 as varchar(40)) VALOR from %2 TIT"
                     " inner join PESSOAFINANCEIRO PES on TIT.CODIGOPESSOAFIN = PES.CODIGOPESSOAFIN"
                     " inner join KUXCONTA CTA on TIT.CODIGOCONTA = CTA.CODIGOCONTA"
                     " where TIT.CODIGOESCRIT = ? and TIT.SALDO%1 > 0 and TIT.SITUACAO%1 in (1, 2)"
                     " and TIT.DATAVENCIMENTO%1 = ? order by 2, 4")
          .arg(sfx, QLatin1String(l.tabela), QLatin1String(l.cab), QLatin1String(l.titulo)),
      {Escritorio(), FDataSelecionada});
  Dataset& ds = nClientDataSet;
  while (q.next()) {
    ds.append();
    for (int i = 0; i < 8; ++i) ds.field(i).setValue(q.value(i));
    // The balance arrives as text, so unlike the first eight columns it is converted through
    // Decimal before being stored.
    ds.field(8).setValue(Decimal::fromVariant(q.value(8)).toVariant());
    ds.post();
  }
}

void TnKuxDPAgendaFinanceira::MarcarDesmarcarGrid(int valor) {
  Dataset& ds = nClientDataSet;
  if (ds.isEmpty()) return;
  // The position is saved because the loop walks the whole grid. Writing Baixar does not touch the
  // index fields, so rows keep their places and the saved number still points to the same title.
  const int rec = ds.recNo();
  ds.disableControls();
  for (ds.first(); !ds.eof(); ds.next()) {
    ds.edit();
    ds["Baixar"].setValue(valor);
    ds.post();
  }
  ds.setRecNo(rec);
  ds.enableControls();
}

void TnKuxDPAgendaFinanceira::AlternarMarca() {
  Dataset& ds = nClientDataSet;
  if (ds.isEmpty()) return;
  ds.edit();
  ds["Baixar"].setValue(ds["Baixar"].asInteger() > 0 ? 0 : 1);
  ds.post();
}

// Adds up all rows, marked or not, reading by row index so the current row does not move.
Decimal TnKuxDPAgendaFinanceira::TotalGrid() const {
  Decimal total;
  const int col = nClientDataSet.field(QStringLiteral("Valor")).index();
  for (int i = 0; i < nClientDataSet.recordCount(); ++i)
    total = total + Decimal::fromVariant(nClientDataSet.valueAt(i, col));
  return total;
}

// With office 1, header 25 and title 3 a row becomes "1|25|3|"; a second marked row follows after
// ";". The code written is CodigoTitulo, the hidden column, not the instalment number shown in the
// grid. With nothing marked the result is empty, which BaixarTitulos checks.
QString TnKuxDPAgendaFinanceira::MontarListaBaixa() const {
  QStringList entradas;
  const Dataset& ds = nClientDataSet;
  const int baixar = ds.field(QStringLiteral("Baixar")).index();
  const int cab = ds.field(QStringLiteral("CodigoCabecalho")).index();
  const int tit = ds.field(QStringLiteral("CodigoTitulo")).index();
  const QString escrit = QString::number(Escritorio());
  for (int i = 0; i < ds.recordCount(); ++i)
    if (ds.valueAt(i, baixar).toInt() > 0)
      entradas << QStringLiteral("%1|%2|%3|").arg(escrit, ds.valueAt(i, cab).toString(), ds.valueAt(i, tit).toString());
  return entradas.join(QLatin1Char(';'));
}

bool TnKuxDPAgendaFinanceira::BaixarTitulos() {
  // Cleared first, so an attempt that stops at an empty grid does not leave the previous list
  // behind.
  FTitulosBaixa.clear();
  Dialogs& dlg = Dialogs::current();
  if (nClientDataSet.isEmpty()) {
    dlg.nMessageDlg(QStringLiteral("Não existem títulos a seram baixados."), DlgKind::Information, {"Ok"});
    return false;
  }
  FTitulosBaixa = MontarListaBaixa();
  if (FTitulosBaixa.trimmed().isEmpty()) {
    dlg.nMessageDlg(QStringLiteral("Não existem títulos selecionados a seram baixados."), DlgKind::Information, {"Ok"});
    return false;
  }
  const QString inicial = FDataSelecionada.toString(QStringLiteral("dd/MM/yyyy"));
  // Repeats until the date is valid or the prompt is cancelled, offering the selected day each
  // time. Cancelling returns before FDataBaixa changes and before any page is opened.
  for (;;) {
    const std::optional<QString> texto =
        dlg.InputQuery(QStringLiteral("Informe uma data"),
                       QStringLiteral("Informe a data para a baixa dos títulos selecionados"), inicial);
    if (!texto) return false;
    const QDate data = QDate::fromString(texto->trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (data.isValid()) {
      FDataBaixa = data;
      break;
    }
    dlg.nMessageDlg(QStringLiteral("A data informada é inválida."), DlgKind::Information, {"Ok"});
  }
  ChamaTransacao();
  return true;
}

void TnKuxDPAgendaFinanceira::ChamaTransacao() {
  const QString area = QStringLiteral("TnKuxDPAreaTrabalho"), transacao = QStringLiteral("TnKuxDPTransacao");
  // Both classes are looked up before anything is opened, so an installation lacking either gets a
  // readable error and no half-filled page.
  if (!FindClassInfo(area) || !FindClassInfo(transacao))
    throw Error(QStringLiteral("A área de trabalho financeira não está disponível nesta instalação."));
  TnDMPowerParam& pagina = *kux::PaginaTransacaoNaAreaTrabalho(0);
  const QString data = FDataBaixa.toString(QStringLiteral("dd/MM/yyyy"));
  // Writes the value both as the control's text and as the parameter's value; an alias the page
  // does not have is skipped silently.
  const auto definir = [&pagina](const char* alias, const QString& valor) {
    if (TnpqParamItem* p = pagina.npqPowerParam.ParamUnCheck(QLatin1String(alias))) {
      p->SetTextoControle(valor);
      p->SetAsString(valor);
    }
  };
  definir("pCodigoEscrit", QString::number(Escritorio()));
  // The transaction code and, below, the person are set empty explicitly instead of being left
  // out, so the page does not keep values it may already hold for them.
  definir("pCodigoAcerto", QString());
  definir("pTipoOper", QString::number(FTipoOPeracao));
  definir("pDataOper", data);
  definir("pCodigoPessoaFin", QString());
  definir("pListaTitulosBaixar", FTitulosBaixa);
  // Shown last, once all the parameters are in place.
  kux::ExibirPaginaTransacao(pagina);
}

void TnKuxDPAgendaFinanceira::Executar() {
  TnDMPowerParam::Executar();
  // An empty pData gives an invalid date: the calendar then shows the current month and the run
  // ends after the cells, without listing titles.
  const QDate dia = Param(QStringLiteral("pData")).GetAsString().trimmed().isEmpty()
                        ? QDate()
                        : Param(QStringLiteral("pData")).GetAsDate();
  SetMes(dia.isValid() ? dia : Nutil::Date());
  CarregaCalendario();
  // One day is taken off because dataFin lies past the last cell.
  Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Agenda Financeira de %1 a %2")
                                           .arg(FPeriodo.dataIni.toString(QStringLiteral("dd/MM/yyyy")),
                                                FPeriodo.dataFin.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))));
  for (const kux::CelulaAgenda& c : FCelulas)
    Msg(TnTipoMensagem::ntMsgInformacao,
        QStringLiteral("%1 %2%3").arg(
            c.data.toString(QStringLiteral("dd/MM/yyyy")), c.caption,
            c.itens.isEmpty() ? QString() : QStringLiteral(": ") + c.itens.join(QStringLiteral("; "))));
  if (!dia.isValid()) return;
  // Both kinds share the one grid, and each load replaces its rows, so a kind is printed
  // completely before the next one is loaded.
  for (int tipo : {1, 2}) {
    ExibirDadosGrid(dia, tipo);
    if (nClientDataSet.isEmpty()) continue;
    Msg(TnTipoMensagem::ntMsgInformacao, FCaptionVencimento.trimmed());
    for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next())
      Msg(TnTipoMensagem::ntMsgInformacao,
          QStringLiteral("%1/%2 %3 - %4 %5")
              .arg(nClientDataSet["CodigoCabecalho"].asString(), nClientDataSet["CodigoParcela"].asString(),
                   nClientDataSet["CodigoPessoaFin"].asString(), nClientDataSet["NomePessoa"].asString(),
                   FormatarDecimal(nClientDataSet["Valor"].asDecimal())));
    // No mark has been changed since the load, so this list covers all the titles just printed.
    Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("pListaTitulosBaixar=") + MontarListaBaixa());
  }
}

static const ClassRegistrar registro{{
    .name = "TnKuxDPAgendaFinanceira",
    .kind = "DP",
    .create = fabrica<TnKuxDPAgendaFinanceira>,
    .menus = {{.category = KuxPkMenu::Movimentos20,
               .caption = "Agenda Financeira",
               .index = 55,
               .shortCut = "Shift+Ctrl+F",
               .imageIndex = 91,
               .modules = {Modulo::nKux}}},
}};
