/*
 * Builds a cash flow forecast from current accounts, a previous balance and dated items, and shows
 * it as a master grid with a detail. Executar asks the loader for all the data at once and writes
 * both datasets in step, numbering each master line and giving its detail lines the same number.
 * Scrolling the master then calls MostrarDetalhe, which filters the detail by that number and
 * notes the line's type, from which ColunasDetalhe picks the columns. The parameters are kept in
 * FParam, read before each check and each run and used again for printing.
 */
#include "KuxDPConsultaFluxoCaixa.h"
#include "KuxPkPbMenus.h"

#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

#include <QScopeGuard>

using namespace platform;

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");
// Executar walks this list and its own array of item amounts by the same index, so both must keep
// the order receivable, received, payable, paid.
const char* const Valores[] = {"ValorReceber", "ValorRecebido", "ValorPagar", "ValorPago"};
// Values of TipoLinha: they decide the detail's columns and which master lines stand out.
constexpr int LinhaData = 0, LinhaConta = 1, LinhaSaldoAnterior = 2;

FieldDef Dinheiro(const char* nome, const char* rotulo, bool visivel = true) {
  return {.name = nome, .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = rotulo, .visible = visivel};
}

// Master and detail share their field names, so Executar fills both in the same way. The
// description sizes, 200 and 100, are also the lengths novaLinha and the detail helper cut the
// text to; change them together.
QList<FieldDef> CamposFluxo(bool detalhe) {
  QList<FieldDef> c{{.name = "Vencimento", .type = FieldType::Date, .label = "Vencimento", .visible = !detalhe},
                    {.name = "Descricao",
                     .type = FieldType::String,
                     .size = detalhe ? 100 : 200,
                     .label = detalhe ? "Descrição" : " "},
                    Dinheiro("ValorReceber", "Valor Receber R$"),
                    Dinheiro("ValorRecebido", "Valor Recebido R$"),
                    Dinheiro("ValorPagar", "Valor Pagar R$"),
                    Dinheiro("ValorPago", "Valor Pago R$")};
  // The detail shows the columns its line is about; the form hides the rest.
  if (detalhe) c << Dinheiro("Limite", "Limite R$");
  c << Dinheiro("SaldoSemLimite", "Saldo Sem Limite R$") << Dinheiro("SaldoComLimite", "Saldo Com Limite R$");
  // The detail follows its master line by this hidden number, never by its text.
  c << FieldDef{.name = "Linha", .type = FieldType::Integer, .visible = false};
  c << FieldDef{.name = "TipoLinha", .type = FieldType::SmallInt, .visible = false};
  return c;
}

}  // namespace

TnKuxDPConsultaFluxoCaixa::TnKuxDPConsultaFluxoCaixa(QObject* parent)
    : TnDMPowerParamTab(parent), FCarregador(&TnKuxDPConsultaFluxoCaixa::CarregarDoBanco) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  SetDBGridOrdenar(false);
  nClientDataSet.setFieldDefs(CamposFluxo(false));
  nClientDataSet.createDataSet();
  // The lines are computed for display and not written back, so no log of changes is needed.
  nClientDataSet.setLogChanges(false);
  nClientDataSetDet.setFieldDefs(CamposFluxo(true));
  nClientDataSetDet.createDataSet();
  nClientDataSetDet.setLogChanges(false);
  // Also fires for the lines Executar appends; MostrarDetalhe ignores those while the controls are
  // disabled.
  nClientDataSet.events.AfterScroll.connect([this](Dataset&) { MostrarDetalhe(); });
}

void TnKuxDPConsultaFluxoCaixa::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetPaginaGrade(CriarTab(QStringLiteral("Fluxo")));
}

void TnKuxDPConsultaFluxoCaixa::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  AddParamsPeriodo(params, 0, 1);
  params.AddParam({.alias = "pOrigemLctoCaixaCh",
                   .caption = "Origem Lançamento",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 2,
                   .dictionary = "ORIGEMLCTOCAIXACH",
                   .required = true});
  // One office at most, as a whole number; the accounts below and the origins above accept
  // several.
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 3,
                   .dictionary = "CODIGOESCRIT",
                   .visible = Session::current().PegarProduto() == 0});
  params.AddParam({.alias = "pCodigoConta",
                   .caption = "Conta Corrente",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 4,
                   .dictionary = "CODIGOCONTA"});
}

QString TnKuxDPConsultaFluxoCaixa::PegarVerificaSelecao() const {
  return Session::current().PegarProduto() == 2 ? QStringLiteral("CodigoEscrit") : QString();
}

void TnKuxDPConsultaFluxoCaixa::LerParametros() {
  bool ok = false;
  // An empty text, or one that is no whole number, leaves office 0.
  FParam.CodigoEscrit = Param(QStringLiteral("pCodigoEscrit")).GetAsString().trimmed().toInt(&ok);
  if (!ok) FParam.CodigoEscrit = 0;
  FParam.DataInicial = Param(QStringLiteral("pDataInicial")).GetAsDate();
  FParam.DataFinal = Param(QStringLiteral("pDataFinal")).GetAsDate();
  FParam.Contas = Param(QStringLiteral("pCodigoConta")).GetAsString().trimmed();
  FParam.Origens = Param(QStringLiteral("pOrigemLctoCaixaCh")).GetAsString().trimmed();
}

// The base class checks first, then FParam is read again so that the comparison sees the current
// dates. A period of a single day passes.
void TnKuxDPConsultaFluxoCaixa::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  LerParametros();
  if (FParam.DataFinal.isValid() && FParam.DataInicial.isValid() && FParam.DataInicial > FParam.DataFinal)
    throw EnParam(QStringLiteral("pDataInicial"),
                  QStringLiteral("Data inicial não pode ser maior que a data final. Verifique!"));
}

// Reads everything with the same parameters and touches no member of the form, handing the result
// back in one piece. The lists are moved out of the two loaders, which end with this call.
TnKuxDPConsultaFluxoCaixa::Carga TnKuxDPConsultaFluxoCaixa::CarregarDoBanco(const kux::TnParametrosFluxo& p) {
  Carga c;
  kux::TnDadosContasCorrentes contas(p);
  contas.CarregarItensCC();
  c.contas = std::move(contas.Contas);
  kux::TnItensFluxoCaixa itens(p);
  itens.CarregarItens();
  itens.CarregarSaldoAnterior();
  c.itens = std::move(itens.Itens);
  c.saldoAnterior = itens.SaldoAnterior;
  return c;
}

// Starts a master line and leaves it unposted: the caller still has to set type and balances and
// then post. Numbers begin at 1, which leaves 0 free to mean "no line yet" in Executar.
int TnKuxDPConsultaFluxoCaixa::novaLinha(const QDate& vencimento, const QString& descricao) {
  Dataset& m = nClientDataSet;
  m.append();
  if (vencimento.isValid()) m["Vencimento"].setValue(vencimento);
  m["Descricao"].setValue(descricao.left(200));
  // Amounts start at zero, not null, because Executar adds each item to what the field already
  // holds.
  for (const char* v : Valores) m[v].setValue(Decimal().toVariant());
  m["Linha"].setValue(++FProximaLinha);
  return FProximaLinha;
}

void TnKuxDPConsultaFluxoCaixa::Executar() {
  TnDMPowerParamTab::Executar();
  LimparMsgLista();
  LerParametros();
  Dataset& m = nClientDataSet;
  Dataset& d = nClientDataSetDet;
  m.disableControls();
  d.disableControls();
  // Runs on every way out, also when loading fails. The controls must be enabled before
  // MostrarDetalhe, which does nothing while they are disabled.
  const auto fim = qScopeGuard([&m, &d, this] {
    // Sorted by due date, then by number. Accounts and previous balance have no date, so among
    // themselves they keep the order they were created in.
    m.setIndexFieldNames(QStringLiteral("Vencimento;Linha"));
    d.setIndexFieldNames(QStringLiteral("Vencimento;Linha"));
    m.first();
    d.first();
    m.enableControls();
    d.enableControls();
    MostrarDetalhe();
  });
  // The filter left by the last selected line and both indexes are taken off before emptying and
  // loading, so that no record is hidden or moved while lines are written.
  d.setFiltered(false);
  m.setIndexFieldNames(QString());
  d.setIndexFieldNames(QString());
  m.emptyDataSet();
  d.emptyDataSet();
  FProximaLinha = 0;
  FSaldo = FSaldoLimite = FLimite = Decimal();
  const Carga carga = FCarregador(FParam);

  // Starts a detail line under the given master number; like novaLinha it leaves balances and post
  // to the caller.
  const auto detalhe = [&d](int linha, int tipo, const QDate& vencimento, const QString& descricao) {
    d.append();
    if (vencimento.isValid()) d["Vencimento"].setValue(vencimento);
    d["Descricao"].setValue(descricao.left(100));
    d["Linha"].setValue(linha);
    d["TipoLinha"].setValue(tipo);
  };
  for (const kux::TnContaCorrente& c : carga.contas) {
    // The code is padded to four digits: account 12 begins with "C/C0012".
    const QString texto =
        QStringLiteral("C/C%1 %2").arg(c.CodigoConta, 4, 10, QLatin1Char('0')).arg(c.Descricao.trimmed());
    const int linha = novaLinha({}, texto);
    m["SaldoSemLimite"].setValue(c.Saldo.toVariant());
    // Money at hand including the limit: a balance of 500 with a limit of 1000 gives 1500.
    m["SaldoComLimite"].setValue((c.Limite + c.Saldo).toVariant());
    m["TipoLinha"].setValue(LinhaConta);
    m.post();
    detalhe(linha, LinhaConta, {}, texto);
    d["Limite"].setValue(c.Limite.toVariant());
    d["SaldoSemLimite"].setValue(c.Saldo.toVariant());
    d["SaldoComLimite"].setValue((c.Limite + c.Saldo).toVariant());
    d.post();
    FLimite += c.Limite;
  }
  // The flow starts from the loaded previous balance, not from the sum of the account balances
  // above; the accounts contribute just their limits. With 800 before and limits of 1000 and 500,
  // the two running balances start at 800 and 2300.
  FSaldoInicial = carga.saldoAnterior;
  FSaldoInicialComLimite = FSaldoInicial + FLimite;
  FSaldo = FSaldoInicial;
  FSaldoLimite = FSaldoInicialComLimite;
  {
    const int linha = novaLinha({}, QStringLiteral("Saldo Anterior"));
    m["SaldoSemLimite"].setValue(FSaldo.toVariant());
    m["SaldoComLimite"].setValue(FSaldoLimite.toVariant());
    m["TipoLinha"].setValue(LinhaSaldoAnterior);
    m.post();
    detalhe(linha, LinhaSaldoAnterior, {}, QStringLiteral("Saldo Anterior"));
    d["SaldoSemLimite"].setValue(FSaldo.toVariant());
    d["SaldoComLimite"].setValue(FSaldoLimite.toVariant());
    d.post();
  }
  // One master line per due date: its amounts summed, its balances those after its last item.
  QHash<QDate, int> linhaDaData;
  for (const kux::TnItemFluxo& i : carga.itens) {
    // Expected and settled amounts count alike. From 1000, an item with 200 receivable moves both
    // balances by +200 and one with 50 paid by -50, giving 1150 without limit if that is where the
    // flow started.
    const Decimal movimento = i.Receber + i.Recebido - (i.Pagar + i.Pago);
    FSaldo += movimento;
    FSaldoLimite += movimento;
    const Decimal valores[] = {i.Receber, i.Recebido, i.Pagar, i.Pago};
    // Gives 0 for a date not met before. The balances follow the order of the loaded items while
    // the grid is sorted by date, so they read on from line to line only if the loader delivers
    // the items by due date.
    int linha = linhaDaData.value(i.Vencimento);
    if (linha == 0) {
      linha = novaLinha(i.Vencimento, QString());
      m["TipoLinha"].setValue(LinhaData);
      linhaDaData.insert(i.Vencimento, linha);
    } else {
      // The current record may be another date's line, so the right one is found by its number
      // before editing.
      if (!m.Locate(QStringLiteral("Linha"), {linha}, 0)) throw Error(QStringLiteral("Linha do fluxo perdida."));
      m.edit();
    }
    for (int k = 0; k < 4; ++k) m[Valores[k]].setValue((m[Valores[k]].asDecimal() + valores[k]).toVariant());
    m["SaldoSemLimite"].setValue(FSaldo.toVariant());
    m["SaldoComLimite"].setValue(FSaldoLimite.toVariant());
    m.post();
    // Each item keeps a detail line of its own, with the balances right after it, while the master
    // line goes on to the next item of that day.
    detalhe(linha, LinhaData, i.Vencimento, i.Descricao);
    for (int k = 0; k < 4; ++k) d[Valores[k]].setValue(valores[k].toVariant());
    d["SaldoSemLimite"].setValue(FSaldo.toVariant());
    d["SaldoComLimite"].setValue(FSaldoLimite.toVariant());
    d.post();
  }
}

// Shows the detail of the current master line; called on each scroll and at the end of Executar.
void TnKuxDPConsultaFluxoCaixa::MostrarDetalhe() {
  Dataset& m = nClientDataSet;
  Dataset& d = nClientDataSetDet;
  if (m.controlsDisabled()) return;
  // Detail lines are numbered from 1, so -1 on an empty master matches none of them.
  const int linha = m.isEmpty() ? -1 : static_cast<int>(m["Linha"].asInteger());
  FTipoLinhaAtual = m.isEmpty() ? LinhaData : static_cast<int>(m["TipoLinha"].asInteger());
  d.setFiltered(false);
  // The number is captured by value, since the filter goes on being used after this method
  // returns.
  d.setOnFilterRecord([linha](const Dataset& r) { return r["Linha"].asInteger() == linha; });
  d.setFiltered(true);
  d.first();
}

// An account's detail line holds no amounts, so its limit is shown instead; the previous balance
// shows its two balances, and a date the four amounts of each item.
QStringList TnKuxDPConsultaFluxoCaixa::ColunasDetalhe() const {
  if (FTipoLinhaAtual == LinhaConta) return {QStringLiteral("Descricao"), QStringLiteral("Limite")};
  if (FTipoLinhaAtual == LinhaSaldoAnterior)
    return {QStringLiteral("Descricao"), QStringLiteral("SaldoSemLimite"), QStringLiteral("SaldoComLimite")};
  return {QStringLiteral("Descricao"), QStringLiteral("ValorReceber"), QStringLiteral("ValorRecebido"),
          QStringLiteral("ValorPagar"), QStringLiteral("ValorPago")};
}

bool TnKuxDPConsultaFluxoCaixa::EhLinhaDestaque(int linha) const {
  const int tipo = nClientDataSet.valueAt(linha, nClientDataSet["TipoLinha"].index()).toInt();
  return tipo == LinhaConta || tipo == LinhaSaldoAnterior;
}

// The dataset is tested before the line is read from it. Accounts and previous balance are
// highlighted across the whole row, whatever the column.
TnDMPowerParamGrid::EstiloCelula TnKuxDPConsultaFluxoCaixa::PegarEstiloCelula(int linha, const QString&) const {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty() || !EhLinhaDestaque(linha)) return {};
  return {.fundo = 0xC0DCC0, .negrito = true};
}

QString TnKuxDPConsultaFluxoCaixa::ImprimirResultado() {
  ReportRequest r;
  r.name = PegarRelatorios().value(0);
  // Taken from FParam, not from the parameters on screen. Without an office the report receives
  // "0".
  r.params = {{QStringLiteral("ReportFor"), QStringLiteral("1")},
              {QStringLiteral("pDataInicial"), FParam.DataInicial.toString(FormatoData)},
              {QStringLiteral("pDataFinal"), FParam.DataFinal.toString(FormatoData)},
              {QStringLiteral("pCODIGOESCRIT"), QString::number(FParam.CodigoEscrit)},
              {QStringLiteral("pOrigemLctoCaixaCh"), FParam.Origens},
              {QStringLiteral("pCodigodaConta"), FParam.Contas}};
  // The last list puts Descricao ahead of Vencimento, unlike the grid, and leaves out the hidden
  // Linha and TipoLinha.
  ReportTable t = TabelaDoDataset(nClientDataSet, QStringLiteral("Fluxo de Caixa Previsto"),
                                  {QStringLiteral("ValorReceber"), QStringLiteral("ValorRecebido"),
                                   QStringLiteral("ValorPagar"), QStringLiteral("ValorPago")},
                                  {},
                                  {"Descricao", "Vencimento", "ValorReceber", "ValorRecebido", "ValorPagar",
                                   "ValorPago", "SaldoSemLimite", "SaldoComLimite"});
  t.header << QStringLiteral("Período: %1 a %2")
                  .arg(FParam.DataInicial.toString(FormatoData), FParam.DataFinal.toString(FormatoData));
  r.tables << t;
  return ReportService::current().print(r);
}

// Two entries under one caption, because the position differs by module: 20 with a separator in
// nKux, 155 without one in Zuli.
static const ClassRegistrar registro{{
    .name = "TnKuxDPConsultaFluxoCaixa",
    .kind = "DP",
    .create = fabrica<TnKuxDPConsultaFluxoCaixa>,
    .menus = {{.category = KuxPkPbMenu::Consultas04,
               .caption = "Fluxo de Caixa Previsto",
               .index = 20,
               .separador = true,
               .modules = {Modulo::nKux}},
              {.category = KuxPkPbMenu::Consultas04,
               .caption = "Fluxo de Caixa Previsto",
               .index = 155,
               .modules = {Modulo::Zuli}}},
}};
