/*
 * Fills the grid with an account ledger and prints it. Executar runs the balance builder, reads
 * the quotations, the period's entries and their transactions into hashes with one select each,
 * then walks the builder's rows and appends a heading, the previous balance and the entries of
 * each analytic account. The running balance is worked out here, so the order in which lines are
 * appended is part of the result. Period and filters stay in members after a run, because printing
 * sends them along with the dataset that run filled. The cell styles and the opening of a
 * transaction rely on the hidden fields written with each line.
 */
#include "KuxDPConsultaConta.h"
#include "KuxPkPbMenus.h"
#include "KuxPlanoContas.h"

#include "KuxDPGerarSaldoContaIndividual.h"
#include "KuxRRRazao.h"

#include <platform/finance/area_trabalho.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance_model.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <platform/ui_service.h>
#include <platform/parametros_periodo.h>

#include <QHash>

#include <algorithm>
#include <tuple>

using namespace platform;
using platform::Nutil::RoundValor;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace {

// Dates go to the builder's parameters and to the report as text in this one form.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kBuilder = QStringLiteral("TnKuxDPGerarSaldoContaIndividual");

// The part before the semicolon formats positive balances, the part after it negative ones, so the
// sign turns into a letter. With nature 1 a balance of -150 shows as 150 followed by C; with
// nature -1 the same figure is followed by D. Nature 0 has no letter and keeps the plain number.
QString FormatoSaldo(int natureza) {
  if (natureza == 1) return QStringLiteral("#,##0.00D;#,##0.00C");
  if (natureza == -1) return QStringLiteral("#,##0.00C;#,##0.00D");
  return QStringLiteral("#,##0.00");
}

// A text kept for every line of the year holds only its characters: built by
// appending, it would carry about as much room again.
QString Justo(QString texto) {
  texto.squeeze();
  return texto;
}

// The quotation the builder converted each currency account by.
QHash<int, Decimal> LerCotacoes(TnDMConexao& con, const QDate& fim) {
  // An account whose currency has no quotation up to the end date gets no entry, because the join
  // drops it; Executar then lists its values unconverted.
  QHash<int, Decimal> cotacoes;
  // The inner select picks the newest quotation not later than the end of the period. With
  // quotations on the 10th and the 25th and a period ending on the 20th, the one of the 10th is
  // used for every entry of the account, whatever the entry's own date.
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select CO.CODIGOCONTA, CT.VALORCOTACAO from KUXCONTA CO join KUXCOTACAO CT on"
                     " CT.CODIGOMOEDA = CO.CODIGOMOEDA and CT.DATACOTACAO = (select max(CT2.DATACOTACAO) from"
                     " KUXCOTACAO CT2 where CT2.CODIGOMOEDA = CO.CODIGOMOEDA and CT2.DATACOTACAO <= ?)"
                     " where CO.MODALIDADECONTA = 5 and CO.TIPOCONTA = 2"),
      {fim});
  while (q.next()) cotacoes.insert(q.value(0).toInt(), Decimal::fromVariant(q.value(1)));
  return cotacoes;
}

// One cash entry, ready for listing except for its value. escrit and caixa together identify it,
// which is why they serve both to order the list and to find its transaction.
struct Lancamento {
  QDate data;
  int tipo;
  // As stored, before any quotation; Executar converts it while listing.
  Decimal valor;
  QString historico;
  QString origem;
  int escrit;
  int caixa;
};
using Lancamentos = QHash<QPair<int, int>, QList<Lancamento>>;  // (office, or 0 consolidated; account)

// Raw parameter texts: an empty escrit, origem or conta means no restriction on that column.
struct Filtros {
  QDate inicio, fim;
  QString escrit, origem, conta;
};

// The period's entries in one select, walked per account and office as the
// balances list them.
Lancamentos LerLancamentos(TnDMConexao& con, Dataset& contas, const Filtros& f) {
  Lancamentos porConta;
  // Conditions and binds grow side by side, so each marker added to cond needs its value appended
  // to binds in the same order. The two dates must stay first: the fallback further down keeps
  // just them.
  QStringList cond{QStringLiteral("C.DATACAIXA between ? and ?")};
  QVariantList binds{f.inicio, f.fim};
  // FilterInterval puts its values into the SQL text itself, so this condition and the next add
  // nothing to binds.
  if (!f.escrit.isEmpty()) cond << FilterInterval("C.CODIGOESCRIT", f.escrit, tiNumeric, false);
  if (!f.origem.isEmpty())
    cond << QStringLiteral("not (%1)").arg(FilterInterval("C.ORIGEMLCTOCAIXA", f.origem, tiNumeric, false));
  // An account filter is applied through the rows the builder returned, not by reading the typed
  // text again, so both lists cover the same accounts.
  if (!f.conta.isEmpty()) {
    // The analytic accounts the balances list, when a few were asked for.
    QStringList marcas;
    // The loop stops at the 501st marker, which is enough to know the list is too long. It moves
    // the cursor of contas, so callers have to go back to the first row before walking it.
    for (contas.first(); !contas.eof() && marcas.size() <= 500; contas.next())
      if (contas.field(QStringLiteral("TipoConta")).asString().trimmed().isEmpty()) {
        marcas << QStringLiteral("?");
        binds << contas.field(QStringLiteral("CodigoConta")).value();
      }
    if (marcas.size() <= 500) {
      cond << QStringLiteral("C.CODIGOCONTA in (%1)").arg(marcas.join(u','));
    } else {
      // With more than 500 accounts the condition is dropped and the account values go with it,
      // leaving the dates. The select then reads the entries of all accounts; those Executar has
      // no row for are simply not looked up.
      binds = binds.mid(0, 2);
    }
  }
  // Without an office filter the entries of all offices gather under office 0. Executar looks them
  // up by the CodigoEscrit of the builder's row, so this rule and the pQuebra value set there must
  // change together.
  const bool consolidado = f.escrit.isEmpty();
  QSqlQuery q = con.ExecuteQuery(
      // The value comes as its exact text, so the year is read in one pass.
      QStringLiteral("select C.CODIGOESCRIT, C.CODIGOCAIXA, C.CODIGOCONTA, C.DATACAIXA, C.TIPOMOVCAIXA,"
                     " cast(C.VALORCAIXA as varchar(40)),"
                     " C.HISTORICOCAIXA, C.ORIGEMLCTOCAIXA, H.DESCRHISTCTB from KUXCAIXA C"
                     // An entry whose history row is missing still counts in the balances, so it is listed too.
                     " left join KUXHISTORICO H on H.CODIGOHISTCTB = C.CODIGOHISTCTB where %1")
          .arg(cond.join(QStringLiteral(" and "))),
      binds);
  // Keeps the list of the last key, so neighbouring rows of one account need no new lookup. An
  // insertion into the hash can move its values, but atual is taken afresh right after each one
  // and no stale pointer is used.
  QList<Lancamento>* atual = nullptr;
  QPair<int, int> chaveAtual{-1, -1};
  while (q.next()) {
    const int escrit = q.value(0).toInt();
    const QPair<int, int> chave{consolidado ? 0 : escrit, q.value(2).toInt()};
    if (chave != chaveAtual) {
      atual = &porConta[chave];
      chaveAtual = chave;
    }
    atual->append({q.value(3).toDate(), q.value(4).toInt(), Decimal::fromVariant(q.value(5)),
                   Justo(kux::MontarHistoricoCaixa(q.value(8).toString(), q.value(6).toString())),
                   kux::PegarSiglaOrigemLctoCaixa(q.value(7).toInt()), escrit, q.value(1).toInt()});
  }
  // Each account's entries put in order here, not by the database: its
  // sort would hold every selected column of the year's rows at their
  // declared widths.
  for (QList<Lancamento>& l : porConta)
    std::sort(l.begin(), l.end(), [](const Lancamento& a, const Lancamento& b) {
      // Day first, then entry number; the office settles ties when offices are consolidated and
      // two of them used the same number on one day. Without it the running balance between those
      // two lines could differ from run to run.
      return std::tie(a.data, a.caixa, a.escrit) < std::tie(b.data, b.caixa, b.escrit);
    });
  return porConta;
}

using Acertos = QHash<QPair<int, int>, QPair<QVariant, QVariant>>;  // (office, entry) -> (transaction, its date)

// The transactions the period's entries belong to.
Acertos LerAcertos(TnDMConexao& con, const QDate& inicio, const QDate& fim) {
  // Only the period restricts this select, so it may hold entries that the office, origin or
  // account filter leaves out. A link whose transaction row is missing keeps its code and has a
  // null date.
  Acertos acertos;
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select A.CODIGOESCRIT, A.CODIGOCAIXA, A.CODIGOACERTO, F.DATAACERTO from KUXACERTOCX A"
                     " join KUXCAIXA C on C.CODIGOESCRIT = A.CODIGOESCRIT and C.CODIGOCAIXA = A.CODIGOCAIXA"
                     " left join KUXACERTO F on F.CODIGOESCRIT = A.CODIGOESCRIT and F.CODIGOACERTO = A.CODIGOACERTO"
                     " where C.DATACAIXA between ? and ?"),
      {inicio, fim});
  while (q.next()) acertos.insert({q.value(0).toInt(), q.value(1).toInt()}, {q.value(2), q.value(3)});
  return acertos;
}

}  // namespace

// Sets up an empty read-only grid. Sorting by column is off because a line means something only in
// its place: a heading rules the lines below it and each balance continues the one above.
TnKuxDPConsultaConta::TnKuxDPConsultaConta(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  SetDBGridOrdenar(false);
  // Executar appends its values by position, so the order of these fields must match the list
  // built in its linha helper. VALOR and SALDO are text because they carry the D or C letter.
  nClientDataSet.setFieldDefs({
      {.name = "DATA", .type = FieldType::Date, .label = "Data"},
      {.name = "CODIGOACERTO", .type = FieldType::Integer, .label = "Transação"},
      // Whole: an entry's history holds up to 300 characters, a heading the account's name.
      {.name = "HISTORICO", .type = FieldType::String, .size = 400, .label = "Histórico"},
      {.name = "VALOR", .type = FieldType::String, .size = 20, .label = "Valor"},
      {.name = "SALDO", .type = FieldType::String, .size = 20, .label = "Saldo"},
      {.name = "ORIGEM", .type = FieldType::String, .size = 2, .label = "Origem"},
      {.name = "CONTA", .type = FieldType::Integer, .visible = false},
      {.name = "EHSALDOANTERIOR", .type = FieldType::SmallInt, .visible = false},
      {.name = "DATAACERTO", .type = FieldType::Date, .visible = false},
      {.name = "CODIGOESCRIT", .type = FieldType::Integer, .visible = false},
  });
  nClientDataSet.createDataSet();
}

void TnKuxDPConsultaConta::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  // Creates the period parameters at positions 0 and 1, read later as pDataInicial and pDataFinal.
  AddParamsPeriodo(params, 0, 1);
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 2,
                   .dictionary = "CODIGOESCRIT",
                   .visible = Session::current().PegarProduto() == 0});
  // Works in reverse: the origins picked here are left out, and picking none lists them all.
  params.AddParam({.alias = "pOrigemDados",
                   .caption = "Ocultar Origem Lançamento",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 3,
                   .dictionary = "ORIGEMLCTOCAIXACH"});
  params.AddParam({.alias = "pContaContabil",
                   .caption = "Conta Contábil",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 4,
                   .dictionary = "CODIGOCONTA"});
}

// Product 2 gets the name of the office field here; the office parameter itself is shown just for
// product 0.
QString TnKuxDPConsultaConta::PegarVerificaSelecao() const {
  return Session::current().PegarProduto() == 2 ? QStringLiteral("CodigoEscrit") : QString();
}

// The order of the dates is checked only when both are valid. Equal dates pass and give a period
// of one day.
void TnKuxDPConsultaConta::ValidarDado() {
  TnDMPowerParamGrid::ValidarDado();
  const QDate inicio = Param(QStringLiteral("pDataInicial")).GetAsDate();
  const QDate fim = Param(QStringLiteral("pDataFinal")).GetAsDate();
  if (inicio.isValid() && fim.isValid() && inicio > fim)
    throw EnParam(QStringLiteral("pDataInicial"),
                  QStringLiteral("Data inicial informada é maior que data final, verifique!"));
}

void TnKuxDPConsultaConta::Executar() {
  TnDMPowerParamGrid::Executar();
  FDataInicial = Param(QStringLiteral("pDataInicial")).GetAsDate();
  FDataFinal = Param(QStringLiteral("pDataFinal")).GetAsDate();
  FOrigemDados = Param(QStringLiteral("pOrigemDados")).GetAsString().trimmed();
  FCodigoEscrit = Param(QStringLiteral("pCodigoEscrit")).GetAsString().trimmed();
  FCodigoConta = Param(QStringLiteral("pContaContabil")).GetAsString().trimmed();
  // Lines must keep the order they are appended in, so no index may be active while they are
  // loaded.
  nClientDataSet.setIndexFieldNames(QString());
  nClientDataSet.emptyDataSet();

  // The balances, by the builder's name; every parameter set before its run.
  auto& saldos = CriarDMAs<TnDMPowerParamGrid>(kBuilder);
  const auto definir = [&saldos](const char* alias, const QString& valor) {
    saldos.Param(QLatin1String(alias)).SetAsString(valor);
  };
  definir("pDataInicial", FDataInicial.toString(kFormatoData));
  definir("pDataFinal", FDataFinal.toString(kFormatoData));
  // The running balance of each account starts from SaldoAnterior, so the builder has to be asked
  // for it.
  definir("pGerarSaldoAnterior", QStringLiteral("1"));
  definir("pOrigemLctoCaixa", FOrigemDados);
  definir("pCODIGOESCRIT", FCodigoEscrit);
  definir("pCodigoConta", FCodigoConta);
  definir("pQuebra", FCodigoEscrit.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
  saldos.Executar();
  // The builder is created by name and handled as a plain grid module; its warnings are shown only
  // if it really is this class.
  if (auto* builder = dynamic_cast<TnKuxDPGerarSaldoContaIndividual*>(&saldos))
    for (const QString& aviso : builder->Avisos()) Msg(TnTipoMensagem::ntMsgAviso, aviso);
  Dataset& contas = saldos.nClientDataSet;
  if (contas.isEmpty()) return;

  TnDMConexao& con = nDMConexao();
  const QVariantList naturezas = kux::NaturezasDosGrupos(con);
  const QHash<int, Decimal> cotacoes = LerCotacoes(con, FDataFinal);

  TnFraProgresso& progresso = GetProgresso();
  progresso.ConfigurarProgressoTotal(contas.recordCount(), QStringLiteral("Processando Lançamentos Contábeis... "));
  progresso.MostrarSimples();
  nClientDataSet.disableControls();
  // Undoes the disabled controls and the progress display on every way out, including a cancel and
  // a failing select.
  struct Fim {
    Dataset& ds;
    TnFraProgresso& p;
    ~Fim() {
      ds.enableControls();
      p.Ocultar();
    }
  } fim{nClientDataSet, progresso};

  Lancamentos porConta =
      LerLancamentos(con, contas, {FDataInicial, FDataFinal, FCodigoEscrit, FOrigemDados, FCodigoConta});
  const Acertos acertos = LerAcertos(con, FDataInicial, FDataFinal);

  // Each line goes in as loaded, without a row-by-row post, and no copy of
  // them all waits aside: a year of entries is held once.
  const auto linha = [this](const QVariant& data, const QVariant& acerto, const QString& historico,
                            const QVariant& valor, const QVariant& saldo, const QVariant& origem, const QVariant& conta,
                            int ehSaldoAnterior, const QVariant& dataAcerto, const QVariant& escrit) {
    nClientDataSet.appendLoaded(
        QVariantList{data, acerto, historico, valor, saldo, origem, conta, ehSaldoAnterior, dataAcerto, escrit});
  };
  // An account's entries are let go once its last row in the balances has listed them.
  QHash<QPair<int, int>, int> restantes;
  // Counts how many rows the balances have for each office and account. A key listed twice starts
  // at 2: the first row leaves 1 and reads the entries, the second leaves 0 and takes them out of
  // the hash.
  for (contas.first(); !contas.eof(); contas.next())
    ++restantes[{static_cast<int>(contas.field(QStringLiteral("CodigoEscrit")).asInteger()),
                 static_cast<int>(contas.field(QStringLiteral("CodigoConta")).asInteger())}];
  const QString debito = QStringLiteral("D"), credito = QStringLiteral("C");
  for (contas.first(); !contas.eof(); contas.next()) {
    progresso.IncProgressoTotal();
    if (Cancelado()) throw EAbort();
    if (contas.field(QStringLiteral("TipoConta")).asString().trimmed() == QLatin1String("S")) continue;
    const int conta = static_cast<int>(contas.field(QStringLiteral("CodigoConta")).asInteger());
    const int escritorio = static_cast<int>(contas.field(QStringLiteral("CodigoEscrit")).asInteger());
    const QString classif = contas.field(QStringLiteral("ClassifConta")).asString().trimmed();
    // The first character of the classification is the group: "1.01" gives 1 and so position 0 in
    // naturezas. A nature of 1 stays 1; anything else, also a group past the end of the list,
    // becomes -1. An empty classification or one not starting with a digit gives 0.
    const int grupo = classif.isEmpty() ? 0 : classif.at(0).digitValue();
    const int natureza = grupo >= 1 ? (naturezas.value(grupo - 1).toInt() == 1 ? 1 : -1) : 0;
    const QString formato = FormatoSaldo(natureza);

    // The heading leaves CONTA null, and that is the mark EhCabecalho goes by.
    linha({}, {},
          QStringLiteral("Conta: %1 - %2").arg(conta).arg(contas.field(QStringLiteral("DescrConta")).asString()), {},
          {}, {}, {}, 0, {}, {});
    Decimal saldo = contas.field(QStringLiteral("SaldoAnterior")).asDecimal();
    // Dated the day before the period starts. It carries the account, so it isn't taken for a
    // heading, and no transaction.
    linha(FDataInicial.addDays(-1), {}, QStringLiteral("Saldo Anterior..."), {}, FormatarDecimal(saldo, formato), {},
          conta, 1, {}, escritorio);
    const auto cotacao = cotacoes.constFind(conta);
    const QPair<int, int> chave{escritorio, conta};
    const QList<Lancamento> lancamentos = --restantes[chave] == 0 ? porConta.take(chave) : porConta.value(chave);
    for (const Lancamento& l : lancamentos) {
      // Each entry is rounded before it is added, so the balance equals the sum of the values
      // shown. 10.00 at 5.4321 gives 54.321 and counts as 54.32.
      const Decimal valor = cotacao != cotacoes.constEnd() ? RoundValor(l.valor * cotacao.value(), 2) : l.valor;
      // An entry of the account's own nature raises the balance, the opposite one lowers it. With
      // nature 1 and 100 before, an entry of type 1 for 30 gives 130, then one of type -1 for 50
      // gives 80.
      saldo = l.tipo == natureza ? saldo + valor : saldo - valor;
      // Looked up by the entry's own office, not by the key's, which is 0 when consolidated. The
      // line stores that same office for AbrirTransacao.
      const auto acerto = acertos.constFind({l.escrit, l.caixa});
      const bool temAcerto = acerto != acertos.constEnd();
      linha(l.data, temAcerto ? acerto->first : QVariant(), l.historico,
            Justo(FormatarDecimal(valor) + (l.tipo == -1 ? credito : debito)), Justo(FormatarDecimal(saldo, formato)),
            l.origem, conta, 0, temAcerto ? acerto->second : QVariant(), l.escrit);
    }
  }
  nClientDataSet.first();
}

// The old actions are cleared first, so calling this again doesn't list the two twice.
void TnKuxDPConsultaConta::ConfigurarDBGrid() {
  LimparAcoesGrade();
  AddAcaoGrade({QStringLiteral("Imprimir Dados da Consulta"), QStringLiteral("Imprimir Dados da Consulta"),
                QStringLiteral("F6"), [this] { ImprimirResultado(); }});
  AddAcaoGrade({QStringLiteral("Abrir Transação"), QStringLiteral("Abrir a transação do lançamento"),
                QStringLiteral("Ctrl+Return"), [this] { AbrirTransacao(); }});
}

// A heading is coloured and bold in all its cells; on the previous balance line just the SALDO
// cell is bold.
TnKuxDPConsultaConta::EstiloCelula TnKuxDPConsultaConta::PegarEstiloCelula(int linha, const QString& campo) const {
  EstiloCelula e;
  if (EhCabecalho(linha)) {
    e.fundo = 0xC0DCC0;  // money green
    e.negrito = true;
  } else if (campo == QLatin1String("SALDO") && EhSaldoAnterior(linha)) {
    e.negrito = true;
  }
  return e;
}

bool TnKuxDPConsultaConta::EhCabecalho(int linha) const {
  // Reads by line number, so painting the grid doesn't move the current record.
  const int col = nClientDataSet.field(QStringLiteral("CONTA")).index();
  return nClientDataSet.valueAt(linha, col).isNull();
}

bool TnKuxDPConsultaConta::EhSaldoAnterior(int linha) const {
  const int col = nClientDataSet.field(QStringLiteral("EHSALDOANTERIOR")).index();
  return nClientDataSet.valueAt(linha, col).toInt() == 1;
}

void TnKuxDPConsultaConta::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & Qt::ControlModifier)) {
    AbrirTransacao();
    // Zeroing the key marks it as handled; other keys are left as they came.
    key = 0;
  }
}

void TnKuxDPConsultaConta::nDBGridDblClick() { AbrirTransacao(); }

void TnKuxDPConsultaConta::AbrirTransacao() {
  if (nClientDataSet.isEmpty()) return;
  const qint64 acerto = nClientDataSet.field(QStringLiteral("CODIGOACERTO")).asInteger();
  // Headings, previous balances and entries without a transaction all end here.
  if (acerto == 0) return;
  kux::AbrirTransacaoNaAreaTrabalho(static_cast<int>(nClientDataSet.field(QStringLiteral("CODIGOESCRIT")).asInteger()),
                                    static_cast<int>(acerto),
                                    nClientDataSet.field(QStringLiteral("DATAACERTO")).asDate());
}

QString TnKuxDPConsultaConta::ImprimirResultado() {
  // Uses the period and filters of the last run, not what the parameters say now, so the header
  // agrees with the lines being printed. The name must stay equal to the one PegarRelatorios
  // returns.
  ReportRequest r;
  r.name = QStringLiteral("nKuxRRRazaoGrafico");
  r.params = {{QStringLiteral("ReportFor"), QStringLiteral("1")},
              {QStringLiteral("pDataInicial"), FDataInicial.toString(kFormatoData)},
              {QStringLiteral("pDataFinal"), FDataFinal.toString(kFormatoData)},
              {QStringLiteral("pCODIGOESCRIT"), FCodigoEscrit},
              {QStringLiteral("pOrigemDados"), FOrigemDados},
              {QStringLiteral("pConta"), FCodigoConta}};
  // The lines go as they stand: the print reads the dataset, it copies nothing.
  ReportTable t;
  t.title = QStringLiteral("Razão de Contas Contábeis");
  t.header
      << QStringLiteral("Período: %1 a %2").arg(FDataInicial.toString(kFormatoData), FDataFinal.toString(kFormatoData));
  r.tables << t;
  // The table holds just title and header; the report takes the lines from this pointer, so the
  // dataset must stay filled until print returns.
  r.datasets.insert(kux::DadosRelatorioRazao, &nClientDataSet);
  return ReportService::current().print(r);
}

// Registered during static initialisation, with one menu entry that serves both modules.
static const ClassRegistrar registro{{
    .name = "TnKuxDPConsultaConta",
    .kind = "DP",
    .create = fabrica<TnKuxDPConsultaConta>,
    .menus = {{.category = KuxPkPbMenu::Consultas04,
               .caption = "Razão de Contas Contábeis",
               .index = 15,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
