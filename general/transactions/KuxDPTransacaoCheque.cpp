/*
 * Edits the cheques of one transaction line, either typed one by one or picked from the portfolio
 * of cheques already held. Preparar must run first: it keeps the line's address, chooses the mode
 * and loads the grid. From then on the line's own cheque list is the truth and the grid a copy of
 * it, tied row by row through the cheque's hash. Entries, deletions and picks change the line at
 * once, while the queries here only read the database. FecharForm finally compares the cheques'
 * sum with the line's value or writes it there.
 */
#include "KuxDPTransacaoCheque.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/text.h>

#include <QSqlQuery>

using namespace platform;
using kux::TConta;
using kux::TKuxMensagens;
using kux::TnCheque;
using Nutil::RoundValor;

namespace {

const QString kMascara = QStringLiteral("#,##0.00");
// The required inputs of a cheque received from a client: the bank is not asked, because Executar
// derives it from the agency.
const QStringList kRecebido{"pCodigoCliente", "pCodigoAgenciaBanc", "pNumeroConta", "pNumeroChequeKux",
                            "pValor",         "pDataEmissao",       "pDataPrevisao"};
// The required inputs of an own cheque: agency, bank and account number are not asked, because
// Executar reads them from the holder's bank account.
const QStringList kProprio{"pCodigoConta", "pNumeroChequeKux", "pValor", "pDataEmissao", "pDataPrevisao"};

bool editando(const Dataset& ds) { return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert; }

}  // namespace

// The inputs that change with the mode. EscolherModo hides whichever of these a mode does not name
// and limparEntrada clears from this list, so an input added to ConfigurarParametros but not here
// would stay visible in each mode and keep its old value between cheques.
QStringList TnKuxDPTransacaoCheque::ParametrosEntrada() {
  return {"pCodigoCliente", "pCodigoBanco", "pCodigoAgenciaBanc", "pNumeroConta", "pCodigoPessoaFin",
          "pDigConta",      "pCodigoConta", "pNumeroChequeKux",   "pValor",       "pDataEmissao",
          "pDataPrevisao",  "pNominal",     "pDataInicial",       "pDataFinal"};
}

// Chooses what the screen asks and the status its cheques take. The leading numbers of each Modo
// are the mode, where 2 means picking from the list instead of typing, and the status written to
// the cheque. Operation 1 with modalidade 2 gives mode 1 and status 1; operation 2 with the same
// modalidade gives mode 2 and status 5.
TnKuxDPTransacaoCheque::Modo TnKuxDPTransacaoCheque::EscolherModo(int operacao, int lista, int tipoMovimento,
                                                                  int modalidade) {
  // Operation 3 counts as receiving only on list 2 with movement type 1; on another list or type
  // its cheque lines fall to the picking mode.
  const bool recebendo = operacao == 1 || (operacao == 3 && lista == 2 && tipoMovimento == 1);
  const bool cheque = modalidade == 2 || modalidade == 3;
  const bool banco = modalidade == 4;
  Modo m;
  // Captures m by reference and reads its lists when called, so it must run after the branch below
  // has filled them. For a received cheque, 7 required and 2 optional inputs leave 5 of the 14
  // hidden.
  const auto resto = [&m] {
    for (const QString& p : ParametrosEntrada())
      if (!m.obrigatorios.contains(p) && !m.opcionais.contains(p)) m.ocultos << p;
  };
  if (recebendo && cheque) {
    m = {1, 1, kRecebido, {"pDigConta", "pNominal"}, {}};
  } else if (banco) {
    // Tested after the received cheque and before the plain receiving case, so modalidade 4 takes
    // status 6 whether or not the operation receives; only the mode number differs.
    m = {recebendo ? 1 : 0, 6, kProprio, {"pNominal", "pCodigoPessoaFin"}, {}};
  } else if (recebendo) {
    // Neither cheque nor bank: with both lists empty, resto hides all the inputs.
    m = {1, 0, {}, {}, {}};
  } else if (cheque) {
    m = {2, 5, {}, {"pDataInicial", "pDataFinal"}, {}};
  } else {
    m = {2, 0, {}, {}, {}};
  }
  resto();
  return m;
}

TnKuxDPTransacaoCheque::TnKuxDPTransacaoCheque(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetPesquisa(false);
  SetDBGridReadOnly(true);
  Dataset& ds = nClientDataSet;
  // The order of these 20 fields is a contract: both appendLoaded calls in carregarLista pass
  // their values by position, so a field added or moved here must be added or moved there too.
  ds.setFieldDefs({
      {.name = "CODIGOESCRIT", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGOCHEQUE", .type = FieldType::Integer, .label = "Código"},
      {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Cliente/Fornecedor"},
      {.name = "CODIGOBANCO", .type = FieldType::Integer, .label = "Banco"},
      {.name = "CODIGOAGENCIABANC", .type = FieldType::Integer, .label = "Agência"},
      {.name = "CODIGOCONTABANC", .type = FieldType::Integer, .label = "Conta Banc."},
      {.name = "NUMEROCHEQUE", .type = FieldType::Integer, .label = "Número"},
      {.name = "DATAEMISSAO", .type = FieldType::Date, .label = "Emissão"},
      {.name = "NOMINAL", .type = FieldType::String, .size = 100, .label = "Nominal"},
      {.name = "VALOR", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor"},
      {.name = "TIPOCHEQUE", .type = FieldType::Integer, .label = "Tipo"},
      {.name = "STATUSCHEQUE", .type = FieldType::Integer, .label = "Status"},
      {.name = "NRCONTABANC", .type = FieldType::String, .size = 15, .label = "Nº Conta"},
      {.name = "DGCONTABANC", .type = FieldType::String, .size = 10, .label = "Dig."},
      {.name = "DATAPREVISAO", .type = FieldType::Date, .label = "Previsão"},
      {.name = "SELECIONADO", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .visible = false},
      {.name = "SALVO", .type = FieldType::Integer, .visible = false},
      {.name = "HASHCHEQUE", .type = FieldType::Integer, .visible = false},
      {.name = "HASHCONTA", .type = FieldType::Integer, .visible = false},
  });
  ds.setLogChanges(false);
  ds.createDataSet();
  // The totals are lambdas that read the members when called, so recontar and the state changes
  // only have to update FTotal, FQuantidade and FEstado.
  AddTotalizador({.caption = QStringLiteral("Valor Total Cheques R$ "),
                  .texto = [this] { return FormatarDecimal(FTotal, kMascara); }});
  AddTotalizador(
      {.caption = QStringLiteral("Quantidade Cheques "), .texto = [this] { return QString::number(FQuantidade); }});
  AddTotalizador({.caption = QStringLiteral("Situação "), .texto = [this] { return TextoEstado(); }});
}

void TnKuxDPTransacaoCheque::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  using T = TnTipoParam;
  const auto oculto = [&params](const char* alias, int pos) {
    params.AddParam({.alias = alias, .kind = T::ntpOculto, .position = pos, .visible = false});
  };
  const auto p = [&params](const char* alias, const char* caption, T kind, int pos, const char* grupo = "Cheque") {
    params.AddParam({.alias = alias, .caption = caption, .kind = kind, .position = pos, .group = grupo});
  };
  // The hidden parameters carry the context that Preparar fills in: office, list and movement
  // type.
  oculto("pCodigoEscrit", 100);
  oculto("pTipoChamada", 105);
  oculto("pTipoMovimento", 110);
  p("pCodigoCliente", "Cliente/Fornecedor", T::ntpInteiro, 115);
  p("pCodigoBanco", "Banco", T::ntpInteiro, 120);
  p("pCodigoAgenciaBanc", "Agência", T::ntpInteiro, 125);
  p("pNumeroConta", "Nº Conta", T::ntpTexto, 130);
  p("pCodigoPessoaFin", "Titular", T::ntpInteiro, 135);
  p("pDigConta", "Dig. Conta", T::ntpTexto, 140);
  p("pCodigoConta", "Conta Banc.", T::ntpInteiro, 145);
  p("pNumeroChequeKux", "Número Cheque", T::ntpInteiro, 150);
  p("pValor", "Valor", T::ntpDecimal, 155);
  p("pDataEmissao", "Emissão", T::ntpData, 160);
  p("pDataPrevisao", "Previsão", T::ntpData, 165);
  p("pNominal", "Nominal", T::ntpTexto, 170);
  p("pDataInicial", "Data Inicial Emissão", T::ntpData, 175, "Filtros");
  p("pDataFinal", "Data Final Emissão", T::ntpData, 180, "Filtros");
  // Preparar overwrites this default with the value it receives. FecharForm decides by
  // FOperacaoFechar, not by reading this parameter.
  params.AddParam({.alias = "pOperacaoFechar",
                   .kind = T::ntpCombo,
                   .position = 185,
                   .list = "Atualizar Valor Conta=0;Validar Total Conta=1",
                   .defaultValue = "0",
                   .visible = false});
  // These limits equal the sizes of NRCONTABANC, DGCONTABANC and NOMINAL in the grid's dataset;
  // change them together.
  Param(QStringLiteral("pNumeroConta")).SetMaxLength(15);
  Param(QStringLiteral("pDigConta")).SetMaxLength(10);
  Param(QStringLiteral("pNominal")).SetMaxLength(100);
}

// True for the modalidades that EscolherModo treats as cheques, and false while no line has been
// given. Executar takes the cheque's type from it.
bool TnKuxDPTransacaoCheque::contaCheque() const {
  return FLinha && (FLinha->Modalidade == 2 || FLinha->Modalidade == 3);
}

// Binds the screen to a line and can be called again for another one. The order matters: the mode
// decides which inputs are visible and whether the portfolio is read, clearing skips hidden or
// locked inputs, and the holder and suggested values go in last because clearing would erase them.
void TnKuxDPTransacaoCheque::Preparar(TConta& linha, int lista, const QDate& inicio, const QDate& fim,
                                      int operacaoFechar) {
  // Only the address is kept, so the line must outlive the use of this screen.
  FLinha = &linha;
  FLista = lista;
  FTipoMov = linha.TipoMovimento;
  FOperacaoFechar = operacaoFechar;
  {
    // The guard is confined to this block, which fills in the context before any mode has been
    // chosen.
    ParametrosSemEventos semEventos(npqPowerParam);
    Param(QStringLiteral("pCodigoEscrit")).SetAsInteger(transacao().CodigoEscrit);
    Param(QStringLiteral("pTipoChamada")).SetAsInteger(lista);
    Param(QStringLiteral("pTipoMovimento")).SetAsInteger(FTipoMov);
    Param(QStringLiteral("pOperacaoFechar")).SetAsInteger(operacaoFechar);
    if (inicio.isValid()) Param(QStringLiteral("pDataInicial")).SetAsDate(inicio);
    if (fim.isValid()) Param(QStringLiteral("pDataFinal")).SetAsDate(fim);
  }
  FModo = EscolherModo(static_cast<int>(transacao().Finalidade), lista, FTipoMov, linha.Modalidade);
  aplicarModo();
  // Emptied first, so that a second call does not add the same actions twice.
  LimparAcoesGrade();
  if (FModo.modo != 2) {
    AddAcaoGrade({.caption = QStringLiteral("Excluir"),
                  .hint = QStringLiteral("Excluir"),
                  .atalho = QStringLiteral("Ctrl+Del"),
                  .executar = [this] { Excluir(); }});
    AddAcaoGrade({.caption = QStringLiteral("Editar"),
                  .hint = QStringLiteral("Editar"),
                  .atalho = QStringLiteral("F2"),
                  .executar = [this] { Editar(); }});
    AddAcaoGrade({.caption = QStringLiteral("Cancelar"),
                  .hint = QStringLiteral("Cancelar"),
                  .atalho = QStringLiteral("Shift+Esc"),
                  .executar = [this] { Cancelar(); }});
  }
  carregarLista();
  FEstado = Inserindo;
  limparEntrada();
  preencherTitular();
  aplicarPadroes();
  // Runs after the list is loaded, because carregarLista removes the date filter that this call
  // sets.
  if (FModo.modo == 2) Executar();  // the portfolio of the dates given
  // Must stay after Executar, which sets it to true.
  FContinuar = false;
}

// Makes the parameters follow FModo. Visible ones are enabled again because preencherTitular may
// have locked them for an earlier line, and hidden ones stop being required so that an input
// nobody can see is not demanded.
void TnKuxDPTransacaoCheque::aplicarModo() {
  for (const QString& a : FModo.obrigatorios) {
    Param(a).SetVisible(true);
    Param(a).SetEnabled(true);
    Param(a).SetRequired(true);
  }
  for (const QString& a : FModo.opcionais) {
    Param(a).SetVisible(true);
    Param(a).SetEnabled(true);
    Param(a).SetRequired(false);
  }
  for (const QString& a : FModo.ocultos) {
    Param(a).SetVisible(false);
    Param(a).SetRequired(false);
  }
}

// The line's cheques; to pass cheques on in a new transaction, the
// portfolio's too, with the statuses the operation may take.
void TnKuxDPTransacaoCheque::carregarLista() {
  Dataset& ds = nClientDataSet;
  // The filter and its callback are dropped before the rows are rebuilt, so the date range of an
  // earlier Executar does not carry over to the new list.
  ds.setFiltered(false);
  ds.setOnFilterRecord(nullptr);
  ds.emptyDataSet();
  const int escrit = transacao().CodigoEscrit;
  // Codes of stored cheques already on the line. If the line holds cheque 41 and the portfolio
  // query returns 41 too, the second is skipped and the cheque appears once, as selected.
  QSet<int> daLinha;
  for (const auto& ch : FLinha->Cheques()) {
    // Estado 2 marks a cheque deleted from the line: it is neither listed here nor summed in
    // recontar, aplicarPadroes and FecharForm. Its code is not put in daLinha either.
    if (ch->Estado == 2) continue;
    if (ch->CodigoCheque > 0) daLinha.insert(ch->CodigoCheque);
    ds.appendLoaded({escrit,
                     ch->CodigoCheque,
                     ch->CodigoPessoaFin,
                     ch->CodigoBanco,
                     ch->CodigoAgenciaBanc,
                     ch->CodigoContaBanco,
                     ch->NumeroCheque,
                     ch->DataEmissao,
                     ch->Nominal,
                     QVariant::fromValue(ch->Valor),
                     ch->TipoCheque,
                     ch->StatusCheque,
                     ch->NrContaBanc,
                     ch->DgContaBanco,
                     ch->DataPrevisao.isValid() ? QVariant(ch->DataPrevisao) : QVariant(),
                     1,
                     FLinha->CodigoConta,
                     ch->Estado == 1 || ch->Inserido ? 1 : 0,
                     ch->HashCode,
                     FLinha->HashCode()});
  }
  const int operacao = static_cast<int>(transacao().Finalidade);
  // The portfolio is offered only while the transaction has no code yet. Once it is stored, the
  // list shows just the cheques the line already holds.
  if (FModo.modo == 2 && transacao().CodigoTransacao == 0 && contaCheque() && (operacao == 2 || operacao == 3)) {
    // Operation 2 takes cheques in status 1 only; operation 3 also takes status 3, which Historico
    // words as returned.
    const QString status =
        operacao == 2 ? QStringLiteral("STATUSCHEQUE = 1") : QStringLiteral("STATUSCHEQUE in (1, 3)");
    // The person comes from the cheque's detail row with the lowest SEQCHEQUEDET. It is column 13,
    // the last one selected, although it goes into the third field of the row.
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC, CODIGOCONTABANC, NUMEROCHEQUE,"
                       " DATAEMISSAO, NOMINAL, VALOR, TIPOCHEQUE, STATUSCHEQUE, NRCONTABANC, DGCONTABANC, DATAPREVISAO,"
                       " (select first 1 D.CODIGOPESSOAFIN from CHEQUEDETALHE D where D.CODIGOESCRIT = C.CODIGOESCRIT"
                       " and D.CODIGOCHEQUE = C.CODIGOCHEQUE order by D.SEQCHEQUEDET)"
                       " from KUXCHEQUE C where CODIGOESCRIT = ? and %1 order by DATAEMISSAO, NUMEROCHEQUE")
            .arg(status),
        {escrit});
    while (q.next()) {
      // Column 0 is the cheque's code; rows taken from here start unselected and with hash 0,
      // since no cheque object of the line stands behind them yet.
      if (daLinha.contains(q.value(0).toInt())) continue;
      ds.appendLoaded({escrit,
                       q.value(0),
                       q.value(13),
                       q.value(1),
                       q.value(2),
                       q.value(3),
                       q.value(4),
                       q.value(5),
                       q.value(6),
                       QVariant::fromValue(Decimal::fromVariant(q.value(7))),
                       q.value(8),
                       q.value(9),
                       q.value(10),
                       q.value(11),
                       q.value(12),
                       0,
                       FLinha->CodigoConta,
                       1,
                       0,
                       0});
    }
  }
  ds.first();
  recontar();
}

// Sums the line's cheques rather than the grid's rows, so a date filter does not change the
// totals. With cheques of 100.00 and 250.00 and the second being edited, it shows 1 cheque and
// 100.00.
void TnKuxDPTransacaoCheque::recontar() {
  FQuantidade = 0;
  FTotal = Decimal();
  for (const auto& ch : FLinha->Cheques())
    if (ch->Estado != 2) {
      ++FQuantidade;
      FTotal = FTotal + ch->Valor;
    }
  // The cheque being edited counts again when its change is entered.
  if (FEstado == Editando)
    if (const TnCheque* ch = FLinha->GetCheque(FHashEditado)) {
      --FQuantidade;
      FTotal = FTotal - ch->Valor;
    }
}

// An own cheque: the account's holder and bank account, locked.
void TnKuxDPTransacaoCheque::preencherTitular() {
  // Only the own-cheque mode shows pCodigoConta. A null holder or bank account leaves the
  // parameter as it was, yet both are locked in any case, which also makes limparEntrada pass over
  // them from then on.
  ParametrosSemEventos semEventos(npqPowerParam);
  if (Param(QStringLiteral("pCodigoConta")).visible()) {
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select CODIGOPESSOACONTA, CODIGOCONTABANC from KUXCONTA where CODIGOCONTA = ?"),
        {FLinha->CodigoConta});
    if (q.next()) {
      if (!q.value(0).isNull()) Param(QStringLiteral("pCodigoPessoaFin")).SetAsInteger(q.value(0).toInt());
      if (!q.value(1).isNull()) Param(QStringLiteral("pCodigoConta")).SetAsInteger(q.value(1).toInt());
    }
    Param(QStringLiteral("pCodigoPessoaFin")).SetEnabled(false);
    Param(QStringLiteral("pCodigoConta")).SetEnabled(false);
  }
  // On a line that already has cheques, the client of the first one is suggested for the next, as
  // long as that input is shown and not locked.
  if (!FLinha->Cheques().empty() && FLinha->Cheques().front()->CodigoPessoaFin > 0 &&
      Param(QStringLiteral("pCodigoCliente")).visible() && Param(QStringLiteral("pCodigoCliente")).enabled())
    Param(QStringLiteral("pCodigoCliente")).SetAsInteger(FLinha->Cheques().front()->CodigoPessoaFin);
}

// On a destination: the payee of a single payment's title and the value no
// cheque or line covers yet.
void TnKuxDPTransacaoCheque::aplicarPadroes() {
  FFecharAoAbrir = false;
  if (FLista != 2) return;
  kux::TTransacao& t = transacao();
  // The totals are refreshed first because TotalOrigem is read below to find what is still
  // uncovered.
  t.RecalcularTotais();
  ParametrosSemEventos semEventos(npqPowerParam);
  const QList<TConta*> origens = t.ContasOrigem();
  // With several origin lines there is no single payee, so the nominal is suggested only when the
  // one origin line carries a title.
  if (origens.size() == 1 && t.Finalidade == kux::TFinalidadeAcerto::tsPagamento && origens.front()->Titulo &&
      Param(QStringLiteral("pNominal")).visible())
    Param(QStringLiteral("pNominal")).SetAsString(origens.front()->Titulo->NomePessoa);
  const int modulo = Session::current().PegarModuloAtual();
  const bool financeiro = modulo == Modulo::Zuli || modulo == Modulo::nKux;
  Decimal coberto;
  // Each destination counts by its cheques when it has any. In the two modules tested above,
  // another line without cheques counts by its own value; this line does not, as its value is what
  // the cheques will make up.
  for (const TConta* d : t.ContasDestino()) {
    Decimal cheques;
    bool tem = false;
    for (const auto& ch : d->Cheques())
      if (ch->Estado != 2) {
        cheques = cheques + ch->Valor;
        tem = true;
      }
    if (tem)
      coberto = coberto + RoundValor(cheques, 2);
    else if (financeiro && d != FLinha)
      coberto = coberto + d->ValorConta;
  }
  // With origins of 1000.00, 200.00 in cheques here and another destination of 300.00 without
  // cheques, 500.00 is suggested in those two modules. Elsewhere the 300.00 is ignored and 800.00
  // is suggested. The absolute value lets a negative origin total work the same way.
  const Decimal resto = RoundValor(t.TotalOrigem().abs() - coberto, 2);
  // A remainder of zero or less suggests no value. Outside the two modules, if the line already
  // has cheques, it sets FFecharAoAbrir instead.
  if (resto.sign() > 0 && Param(QStringLiteral("pValor")).visible())
    Param(QStringLiteral("pValor")).SetAsDecimal(resto);
  else if (resto.sign() <= 0 && !FLinha->Cheques().empty() && !financeiro)
    FFecharAoAbrir = true;
}

// Prepares the inputs for the next cheque. The date filters stay as typed, and hidden or locked
// inputs keep their values.
void TnKuxDPTransacaoCheque::limparEntrada() {
  ParametrosSemEventos semEventos(npqPowerParam);
  for (const QString& a : ParametrosEntrada())
    if (a != QLatin1String("pDataInicial") && a != QLatin1String("pDataFinal") && Param(a).visible() &&
        Param(a).enabled())
      Param(a).Clear();
  // Forgetting the hash makes the next Executar create a cheque instead of changing the one edited
  // before.
  FHashEditado = 0;
}

void TnKuxDPTransacaoCheque::ValidarDado() {
  TnDMPowerParamGrid::ValidarDado();
  if (!FLinha) throw Error(QStringLiteral("A tela de cheques não recebeu a linha da transação."));
  // In the picking mode the only inputs are the optional filter dates, so nothing below applies.
  if (FModo.modo == 2) return;
  TnDMConexao& con = nDMConexao();
  // The checks go by visibility, so each mode tests just the inputs it shows. Here holder and
  // account are looked up as a pair: an existing account that belongs to someone else is refused.
  if (Param(QStringLiteral("pCodigoConta")).visible()) {
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select 1 from PESSOACONTABANC where CODIGOPESSOAFIN = ? and CODIGOCONTABANC = ?"),
        {Param(QStringLiteral("pCodigoPessoaFin")).GetAsInteger(),
         Param(QStringLiteral("pCodigoConta")).GetAsInteger()});
    if (!q.next()) throw EnParam(QStringLiteral("pCodigoConta"), Vdconsts::text("KuxSContaBancNaoLocalizada"));
  }
  if (Param(QStringLiteral("pCodigoCliente")).visible()) {
    QSqlQuery q = con.ExecuteQuery(QStringLiteral("select 1 from PESSOAFINANCEIRO where CODIGOPESSOAFIN = ?"),
                                   {Param(QStringLiteral("pCodigoCliente")).GetAsInteger()});
    if (!q.next()) throw EnParam(QStringLiteral("pCodigoCliente"), TKuxMensagens::ClienteFornecedorNaoLocalizada());
  }
  if (Param(QStringLiteral("pCodigoAgenciaBanc")).visible()) {
    QSqlQuery q = con.ExecuteQuery(QStringLiteral("select 1 from AGENCIA where CODIGOAGENCIABANC = ?"),
                                   {Param(QStringLiteral("pCodigoAgenciaBanc")).GetAsInteger()});
    if (!q.next()) throw EnParam(QStringLiteral("pCodigoAgenciaBanc"), Vdconsts::text("KuxSAgenciaNaoLocalizada"));
  }
  // Zero is refused as well as a negative value.
  if (Param(QStringLiteral("pValor")).visible() && Param(QStringLiteral("pValor")).GetAsDecimal().sign() <= 0)
    throw EnParam(QStringLiteral("pValor"), TKuxMensagens::ZeroNegativo());
}

// Words the cheque's history: status 5 gives "Cheque repassado na data" followed by the emission
// date. A status outside 1 to 6 gets an empty word instead of reading past the array.
QString TnKuxDPTransacaoCheque::Historico(int status, const QDate& emissao) {
  static const char* palavras[] = {"", "recebido", "compensado", "devolvido", "reapresentado", "repassado", "emitido"};
  const QString palavra = status >= 1 && status <= 6 ? QString::fromLatin1(palavras[status]) : QString();
  return QStringLiteral("Cheque %1 na data %2").arg(palavra, emissao.toString(QStringLiteral("dd/MM/yyyy")));
}

// In the picking mode this only filters the list by date. Otherwise it writes the inputs into a
// new cheque or into the one being edited, then rebuilds the grid from the line and returns the
// inputs to insertion.
void TnKuxDPTransacaoCheque::Executar() {
  Dataset& ds = nClientDataSet;
  if (FModo.modo == 2) {
    const QDate ini = Param(QStringLiteral("pDataInicial")).GetAsDate();
    const QDate fim = Param(QStringLiteral("pDataFinal")).GetAsDate();
    FContinuar = true;
    // With neither date given there is no range, so the whole list is shown.
    if (!ini.isValid() && !fim.isValid()) {
      ds.setFiltered(false);
      return;
    }
    // Both limits are inclusive and either may be missing: with only a start date, everything
    // emitted on or after that day passes.
    ds.setOnFilterRecord([ini, fim](const Dataset& d) {
      const QDate e = d[QStringLiteral("DATAEMISSAO")].asDate();
      return (!ini.isValid() || e >= ini) && (!fim.isValid() || e <= fim);
    });
    ds.setFiltered(true);
    ds.first();
    FContinuar = true;
    return;
  }
  TnDMConexao& con = nDMConexao();
  const bool editar = FEstado == Editando && FHashEditado;
  std::unique_ptr<TnCheque> novo;
  // When editing, this points at the line's own cheque, so the assignments below change it in
  // place. If the hash is no longer found, the inputs become a new cheque.
  TnCheque* ch = editar ? FLinha->GetCheque(FHashEditado) : nullptr;
  if (!ch) {
    novo = std::make_unique<TnCheque>();
    ch = novo.get();
    // Only a new cheque takes the mode's status; an edited one keeps the status it had, and its
    // history is worded from that.
    ch->StatusCheque = ch->StatusAtual = FModo.status;
  }
  ch->CodigoEscrit = transacao().CodigoEscrit;
  ch->CodigoTransacao = transacao().CodigoTransacao;
  // Without a bank account the cheque is someone else's, and person, agency and account number
  // come from the inputs. With one it is an own cheque, and they come from the register.
  if (Param(QStringLiteral("pCodigoConta")).GetAsInteger() < 1) {
    ch->CodigoPessoaFin = static_cast<int>(Param(QStringLiteral("pCodigoCliente")).GetAsInteger());
    ch->CodigoAgenciaBanc = static_cast<int>(Param(QStringLiteral("pCodigoAgenciaBanc")).GetAsInteger());
    QSqlQuery q = con.ExecuteQuery(QStringLiteral("select CODIGOBANCO from AGENCIA where CODIGOAGENCIABANC = ?"),
                                   {ch->CodigoAgenciaBanc});
    // An agency that is not found gives bank 0.
    ch->CodigoBanco = q.next() ? q.value(0).toInt() : 0;
    ch->CodigoContaBanco = 0;
    ch->NrContaBanc = Param(QStringLiteral("pNumeroConta")).GetAsString().trimmed();
    ch->DgContaBanco = Param(QStringLiteral("pDigConta")).GetAsString().trimmed();
  } else {
    ch->CodigoPessoaFin = static_cast<int>(Param(QStringLiteral("pCodigoPessoaFin")).GetAsInteger());
    ch->CodigoContaBanco = static_cast<int>(Param(QStringLiteral("pCodigoConta")).GetAsInteger());
    // The left join keeps the account's row even when its agency is not registered; the bank then
    // reads as 0.
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select B.CODIGOAGENCIABANC, A.CODIGOBANCO, B.NRCONTABANC, B.DGCONTABANC from PESSOACONTABANC B"
                       " left join AGENCIA A on A.CODIGOAGENCIABANC = B.CODIGOAGENCIABANC where B.CODIGOPESSOAFIN = ?"
                       " and B.CODIGOCONTABANC = ?"),
        {ch->CodigoPessoaFin, ch->CodigoContaBanco});
    if (q.next()) {
      ch->CodigoAgenciaBanc = q.value(0).toInt();
      ch->CodigoBanco = q.value(1).toInt();
      ch->NrContaBanc = q.value(2).toString();
      ch->DgContaBanco = q.value(3).toString();
    }
  }
  ch->NumeroCheque = static_cast<int>(Param(QStringLiteral("pNumeroChequeKux")).GetAsInteger());
  ch->DataEmissao = Param(QStringLiteral("pDataEmissao")).GetAsDate();
  ch->Valor = RoundValor(Param(QStringLiteral("pValor")).GetAsDecimal(), 2);
  ch->DataPrevisao = Param(QStringLiteral("pDataPrevisao")).GetAsDate();
  ch->Nominal = Param(QStringLiteral("pNominal")).GetAsString().trimmed();
  ch->TipoCheque = contaCheque() ? 2 : 1;
  ch->Historico = Historico(ch->StatusCheque, ch->DataEmissao);
  // Ownership passes to the line. For an edited cheque novo is null, so it is not added a second
  // time.
  if (novo) FLinha->AddCheque(std::move(novo));
  // Must precede carregarLista, whose recount would otherwise still leave out the edited cheque.
  FEstado = Inserindo;
  FContinuar = true;
  carregarLista();
  limparEntrada();
  preencherTitular();
  aplicarPadroes();
}

// False for an empty list, for a portfolio row not yet taken and for a row that Alternar has
// released.
bool TnKuxDPTransacaoCheque::selecionada() const {
  const Dataset& ds = nClientDataSet;
  return !ds.isEmpty() && ds[QStringLiteral("SELECIONADO")].asInteger() == 1;
}

// Raises when a later transaction already used the current row's cheque, since changing it here
// would contradict that movement. Only stored cheques of type 2 are looked up.
void TnKuxDPTransacaoCheque::conferirMovimentoPosterior() {
  const Dataset& ds = nClientDataSet;
  const int codigo = static_cast<int>(ds[QStringLiteral("CODIGOCHEQUE")].asInteger());
  if (codigo <= 0 || ds[QStringLiteral("TIPOCHEQUE")].asInteger() != 2) return;
  const kux::TTransacao& t = transacao();
  // Later means dated the same day or after, and with a higher code. For transaction 50, a use in
  // 63 on the same day blocks the change, while one in 47 does not. The codes found are listed in
  // the message.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select distinct AH.CODIGOACERTO from KUXACERTOCH AH join KUXACERTO AC on AC.CODIGOESCRIT ="
                     " AH.CODIGOESCRIT and AC.CODIGOACERTO = AH.CODIGOACERTO where AH.CODIGOESCRIT = ? and"
                     " AH.CODIGOCHEQUE = ? and AC.DATAACERTO >= ? and AC.CODIGOACERTO > ?"),
      {t.CodigoEscrit, codigo, t.DataTransacao, t.CodigoTransacao});
  QStringList codigos;
  while (q.next()) codigos << q.value(0).toString();
  if (!codigos.isEmpty()) throw Error(Vdconsts::text("KuxSChequeMovimentadoPosterior") + codigos.join(u';'));
}

// Copies the cheque to the inputs without changing it; the line is altered only when Executar
// enters the edit, and Cancelar drops it.
void TnKuxDPTransacaoCheque::Editar() {
  if (FModo.modo == 2 || !selecionada()) return;
  conferirMovimentoPosterior();
  const Dataset& ds = nClientDataSet;
  // Found by hash and not by code, because cheques not yet stored have no code to tell them apart.
  TnCheque* ch = FLinha->GetCheque(static_cast<int>(ds[QStringLiteral("HASHCHEQUE")].asInteger()));
  if (!ch) return;
  ParametrosSemEventos semEventos(npqPowerParam);
  if (ch->CodigoContaBanco <= 0) {
    Param(QStringLiteral("pCodigoAgenciaBanc")).SetAsInteger(ch->CodigoAgenciaBanc);
    Param(QStringLiteral("pCodigoCliente")).SetAsInteger(ch->CodigoPessoaFin);
    Param(QStringLiteral("pNumeroConta")).SetAsString(ch->NrContaBanc);
    Param(QStringLiteral("pDigConta")).SetAsString(ch->DgContaBanco);
  } else {
    // Only the account is set: agency, bank and number are read again by Executar, and the holder
    // is the one preencherTitular locked.
    Param(QStringLiteral("pCodigoConta")).SetAsInteger(ch->CodigoContaBanco);
  }
  Param(QStringLiteral("pNumeroChequeKux")).SetAsInteger(ch->NumeroCheque);
  Param(QStringLiteral("pDataEmissao")).SetAsDate(ch->DataEmissao);
  Param(QStringLiteral("pValor")).SetAsDecimal(ch->Valor);
  if (ch->DataPrevisao.isValid()) Param(QStringLiteral("pDataPrevisao")).SetAsDate(ch->DataPrevisao);
  Param(QStringLiteral("pNominal")).SetAsString(ch->Nominal);
  FEstado = Editando;
  // State and hash are both needed before the recount, which leaves this cheque out of the totals
  // while it is being edited.
  FHashEditado = ch->HashCode;
  recontar();
}

void TnKuxDPTransacaoCheque::Excluir() {
  if (FModo.modo == 2 || !selecionada()) return;
  // Checked before the state changes, so a refusal leaves the screen as it was.
  conferirMovimentoPosterior();
  FEstado = Excluindo;
  // The answer is the button's position, so 0 is "Sim". Either answer goes on to the reload below,
  // which also ends an edit in progress.
  if (Dialogs::current().nMessageDlg(Vdconsts::text("KuxSExcluirRegistroAtual"), DlgKind::Warning,
                                     {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0) {
    FLinha->DelCheque(static_cast<int>(nClientDataSet[QStringLiteral("HASHCHEQUE")].asInteger()));
  }
  FEstado = Inserindo;
  carregarLista();
  limparEntrada();
  preencherTitular();
  aplicarPadroes();
}

// Leaves the edit and drops what was typed. The recount comes after the state is reset, so the
// cheque that was being edited is counted again.
void TnKuxDPTransacaoCheque::Cancelar() {
  FEstado = Inserindo;
  limparEntrada();
  preencherTitular();
  aplicarPadroes();
  recontar();
}

// Takes the current row into the line or releases it. The list is not reloaded, so the date filter
// stays and a released row remains there to be picked again.
void TnKuxDPTransacaoCheque::Alternar() {
  Dataset& ds = nClientDataSet;
  if (ds.isEmpty()) return;
  if (editando(ds)) ds.post();
  if (selecionada()) {
    // The row about to be released may be the one being edited, so the edit is dropped first.
    if (FEstado == Editando) Cancelar();
    const int hash = static_cast<int>(ds[QStringLiteral("HASHCHEQUE")].asInteger());
    // Raises before DelCheque, so a cheque used later stays on the line.
    if (ds[QStringLiteral("SALVO")].asInteger() == 1) conferirMovimentoPosterior();
    FLinha->DelCheque(hash);
    ds.edit();
    ds[QStringLiteral("SELECIONADO")].setValue(0);
    // The hash pointed to the cheque just removed from the line; it is zeroed so the row no longer
    // refers to it.
    ds[QStringLiteral("HASHCHEQUE")].setValue(0);
    ds.post();
  } else {
    // Held by the unique_ptr until accepted: if ValidarCheque returns a reason, the exception
    // frees the cheque and the row stays unselected.
    auto ch = std::make_unique<TnCheque>();
    anexar(*ch);
    // Someone may have moved it since the list was read.
    if (const QString recusa = transacao().ValidarCheque(*ch, kux::TDicSimNao::Nao); !recusa.isEmpty())
      throw Error(recusa);
    ds.edit();
    ds[QStringLiteral("SELECIONADO")].setValue(1);
    // The hash must be copied before the move below, after which ch is null.
    ds[QStringLiteral("HASHCHEQUE")].setValue(ch->HashCode);
    ds[QStringLiteral("HASHCONTA")].setValue(FLinha->HashCode());
    ds.post();
    FLinha->AddCheque(std::move(ch));
    // Moves on so that pressing Enter repeatedly takes one row after another; on the last row it
    // stays put.
    if (ds.recNo() < ds.recordCount()) ds.next();
  }
  recontar();
}

// A portfolio row becomes a cheque of the line, moving from the status the
// list showed to this screen's.
void TnKuxDPTransacaoCheque::anexar(TnCheque& ch) {
  const Dataset& ds = nClientDataSet;
  ch.CodigoEscrit = transacao().CodigoEscrit;
  ch.CodigoTransacao = transacao().CodigoTransacao;
  ch.CodigoCheque = static_cast<int>(ds[QStringLiteral("CODIGOCHEQUE")].asInteger());
  ch.CodigoPessoaFin = static_cast<int>(ds[QStringLiteral("CODIGOPESSOAFIN")].asInteger());
  ch.CodigoBanco = static_cast<int>(ds[QStringLiteral("CODIGOBANCO")].asInteger());
  ch.CodigoAgenciaBanc = static_cast<int>(ds[QStringLiteral("CODIGOAGENCIABANC")].asInteger());
  ch.NrContaBanc = ds[QStringLiteral("NRCONTABANC")].asString();
  ch.DgContaBanco = ds[QStringLiteral("DGCONTABANC")].asString();
  ch.CodigoContaBanco = static_cast<int>(ds[QStringLiteral("CODIGOCONTABANC")].asInteger());
  ch.NumeroCheque = static_cast<int>(ds[QStringLiteral("NUMEROCHEQUE")].asInteger());
  ch.DataEmissao = ds[QStringLiteral("DATAEMISSAO")].asDate();
  ch.DataPrevisao = ds[QStringLiteral("DATAPREVISAO")].asDate();
  ch.Nominal = ds[QStringLiteral("NOMINAL")].asString();
  ch.Valor = ds[QStringLiteral("VALOR")].asDecimal();
  // A portfolio row in status 1 gives StatusAtual 1 and, in the picking mode for cheque lines,
  // StatusCheque 5. ValidarCheque receives both.
  ch.StatusAtual = static_cast<int>(ds[QStringLiteral("STATUSCHEQUE")].asInteger());
  ch.StatusCheque = FModo.status;
  ch.TipoCheque = static_cast<int>(ds[QStringLiteral("TIPOCHEQUE")].asInteger());
  ch.Inserido = ds[QStringLiteral("SALVO")].asInteger() == 1;
  ch.Historico = Historico(ch.StatusCheque, ch.DataEmissao);
  // The first cheque with a forecast date fills the line's cash date if it has none; a date
  // already there is never replaced.
  if (ch.DataPrevisao.isValid()) FLinha->DataCaixa = FLinha->DataCaixa.isValid() ? FLinha->DataCaixa : ch.DataPrevisao;
}

// A handled key is set to 0 through the reference, and others pass on unchanged. In the picking
// mode F2 and Ctrl+Del do nothing, because Editar and Excluir return at once.
void TnKuxDPTransacaoCheque::nDBGridKeyDown(int& key, Qt::KeyboardModifiers mod) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    Alternar();
    key = 0;
  } else if (key == Qt::Key_F2) {
    Editar();
    key = 0;
  } else if (key == Qt::Key_Delete && (mod & Qt::ControlModifier)) {
    Excluir();
    key = 0;
  } else if (key == Qt::Key_Escape && (mod & Qt::ShiftModifier)) {
    Cancelar();
    key = 0;
  }
}

TnDMPowerParamGrid::EstiloCelula TnKuxDPTransacaoCheque::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  const Dataset& ds = nClientDataSet;
  // An empty list or a row outside the list gets the default style.
  if (ds.isEmpty() || linha < 0 || linha >= ds.recordCount()) return e;
  // Read by row, so that painting never moves the current cheque.
  const Field* f = ds.findField(QStringLiteral("SELECIONADO"));
  if (f && ds.valueAt(linha, f->index()).toInt() == 1) e.fundo = 0xC8F0C8;  // the line's cheques in green
  return e;
}

QString TnKuxDPTransacaoCheque::TextoEstado() const {
  switch (FEstado) {
    case Excluindo:
      return QStringLiteral("Excluindo ");
    case Editando:
      return QStringLiteral("Editando ");
    default:
      return QStringLiteral("Inserindo ");
  }
}

// "Validar Total Conta" refuses a differing sum; "Atualizar Valor Conta"
// gives the line the sum, but only when it holds cheques: closing an empty
// list keeps the value typed.
void TnKuxDPTransacaoCheque::FecharForm(bool) {
  // Cleared before anything can raise, so it is false even when closing is refused.
  FContinuar = false;
  if (!FLinha) return;
  Decimal soma;
  bool tem = false;
  for (const auto& ch : FLinha->Cheques())
    if (ch->Estado != 2) {
      soma = soma + ch->Valor;
      tem = true;
    }
  soma = RoundValor(soma, 2);
  if (FOperacaoFechar == ValidarTotalConta) {
    // Cheques of 100.00 and 50.50 on a line of 150.00 are refused here; in the other option the
    // line becomes 150.50. A zero sum passes, so a line without cheques can close.
    if (soma.sign() > 0 && soma != FLinha->ValorConta) throw Error(Vdconsts::text("KuxSTotalChequesDifere"));
    return;
  }
  if (tem) FLinha->SetValorConta(soma);
}

QString TnKuxDPTransacaoCheque::MotivoSemTela() const {
  return Vdconsts::text("KuxSCompanheiroSemTela", QStringLiteral("A tela de cheques"));
}

// Opened only by the transaction page, which checks the operation's rights;
// like the picker, it takes the chart's right.
static const ClassRegistrar registro(ClasseOculta("TnKuxDPTransacaoCheque", "DP", fabrica<TnKuxDPTransacaoCheque>,
                                                  {.caption = "Transação - Cheques",
                                                   .index = 3,
                                                   .imageIndex = 52,
                                                   .criarMenu = false,
                                                   .modules = {Modulo::Zuli, Modulo::nKux}},
                                                  QStringLiteral("TnKuxDMKUXCONTA")));
