/*
 * Queries the transactions that match the parameters and lays each one out as a block of grid
 * rows: heading, account lines, total. Executar validates, copies the parameters into members,
 * fills FTransacoes and calls montarGrade, which turns it into rows. A heading row stores the
 * index of its transaction in FTransacoes, so the grid and that vector have to be replaced
 * together. AbrirTransacao follows that index back, while the styling and the report recognise the
 * kind of row from the CONTA and EHTOTAL columns.
 */
#include "KuxDPConferenciaTransacoes.h"
#include "../../accounts/KuxPkPbMenus.h"
#include <platform/finance/area_trabalho.h>
#include <platform/finance/texts.h>

#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <platform/parametros_periodo.h>

#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>

using namespace platform;

namespace {

const QString kData = QStringLiteral("dd/MM/yyyy");

// An empty field becomes zero, which ValidarDado treats as no limit given.
Decimal valorDe(TnpqParamItem& p) {
  if (p.isEmpty()) return {};
  return p.GetAsDecimal();
}

// Falls back to the number when no description is known, so the heading still shows which
// operation was stored.
QString nomeOperacao(kux::TFinalidadeAcerto f) {
  const QString nome = kux::TKuxListDescricao::DescricaoFinalidadeAcertoExtenso(static_cast<int>(f));
  return nome.isEmpty() ? QString::number(static_cast<int>(f)) : nome;
}

}  // namespace

TnKuxDPConferenciaTransacoes::TnKuxDPConferenciaTransacoes(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  // The rows mean something only in sequence. Sorting by a column would separate account lines
  // from their heading and total.
  SetDBGridOrdenar(false);
  // The last three columns are hidden bookkeeping. TRANSACAO is an index into FTransacoes, not a
  // transaction code, and is filled only on headings; EHTOTAL is 1 on total rows; ORDEM numbers
  // the rows from 1. The amounts are text, already formatted, so the sums are made in montarGrade
  // and not from these fields.
  nClientDataSet.setFieldDefs({
      {.name = "CONTA", .type = FieldType::String, .size = 150, .label = "Conta"},
      {.name = "HISTORICO", .type = FieldType::String, .size = 200, .label = "Histórico"},
      {.name = "DEBITO", .type = FieldType::String, .size = 30, .label = "Débito"},
      {.name = "CREDITO", .type = FieldType::String, .size = 30, .label = "Crédito"},
      {.name = "TRANSACAO", .type = FieldType::Integer, .visible = false},
      {.name = "EHTOTAL", .type = FieldType::Integer, .visible = false},
      {.name = "ORDEM", .type = FieldType::Integer, .visible = false},
  });
  nClientDataSet.setLogChanges(false);
  nClientDataSet.createDataSet();
}

void TnKuxDPConferenciaTransacoes::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  AddParamsPeriodo(params, 10, 20);
  // The field is shown only when PegarProduto gives 0. For other products Executar fills an empty
  // office from the current selection.
  params.AddParam({.alias = "pCodigoEscrit",
                   .caption = "Escritório",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 30,
                   .dictionary = "CODIGOESCRIT",
                   .visible = Session::current().PegarProduto() == 0});
  // The numbers after the equals signs are the values ticked; Executar joins them with semicolons,
  // so ticking the first and third gives "1;3".
  params.AddParam({.alias = "pTipoOperacao",
                   .caption = "Tipo Operação",
                   .kind = TnTipoParam::ntpCheckLista,
                   .position = 40,
                   .list = "Recebimento=1;Pagamento=2;Movimentação=3"});
  params.AddParam({.alias = "pCodigoAcerto",
                   .caption = "Transação",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 50,
                   .dictionary = "CODIGOACERTO"});
  params.AddParam({.alias = "pValorMinimo",
                   .caption = "Valor Mínimo",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 60,
                   .dictionary = "DICVALOR"});
  params.AddParam({.alias = "pValorMaximo",
                   .caption = "Valor Máximo",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 70,
                   .dictionary = "DICVALOR"});
  params.AddParam({.alias = "pDocumento", .caption = "Documento", .position = 80});
  params.AddParam({.alias = "pCodigoPessoaFin",
                   .caption = "Cliente/Fornecedor",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 90});
  params.AddParam({.alias = "pCodigoConta",
                   .caption = "Conta",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 100,
                   .dictionary = "CODIGOCONTA"});
  params.AddParam(
      {.alias = "pCodigoHistCtbKux", .caption = "Histórico", .kind = TnTipoParam::ntpMultiSelecao, .position = 110});
  params.AddParam({.alias = "pComplHistorico", .caption = "Complemento Histórico", .position = 120});
  // Required with a default of 1, the same starting value as FParOrdenar.
  params.AddParam({.alias = "pOrdenar",
                   .caption = "Ordenar",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 130,
                   .list = "Transação=1;Data=2",
                   .required = true,
                   .defaultValue = "1"});
}

// Names the office selection as needed only for product 2; for the others it returns an empty
// text.
QString TnKuxDPConferenciaTransacoes::PegarVerificaSelecao() const {
  return Session::current().PegarProduto() == 2 ? QStringLiteral("CodigoEscrit") : QString();
}

void TnKuxDPConferenciaTransacoes::ValidarDado() {
  TnDMPowerParamGrid::ValidarDado();
  const QDate inicio = Param(QStringLiteral("pDataInicial")).GetAsDate();
  const QDate fim = Param(QStringLiteral("pDataFinal")).GetAsDate();
  // Compared only when both dates are valid, and equal dates pass, so a single day can be checked.
  if (inicio.isValid() && fim.isValid() && inicio > fim)
    throw EnParam(QStringLiteral("pDataInicial"),
                  QStringLiteral("A data inicial informada deve ser menor ou igual a data final."));
  const Decimal minimo = valorDe(Param(QStringLiteral("pValorMinimo")));
  const Decimal maximo = valorDe(Param(QStringLiteral("pValorMaximo")));
  // Zero stands for no limit, so the two are compared only when both are above it: 100 and 50 is
  // refused, while 100 with an empty maximum passes.
  if (minimo > Decimal() && maximo > Decimal() && minimo > maximo)
    throw EnParam(QStringLiteral("pValorMinimo"),
                  QStringLiteral("O valor mínimo informado deve ser menor ou igual ao valor máximo."));
}

void TnKuxDPConferenciaTransacoes::Executar() {
  TnDMPowerParamGrid::Executar();
  ValidarDado();  // also when a caller runs it directly
  // The values are copied into members because ImprimirResultado prints them later. The report
  // then states the filters that produced the rows, even if the parameters on screen have changed
  // since.
  FParDataInicial = Param(QStringLiteral("pDataInicial")).GetAsDate();
  FParDataFinal = Param(QStringLiteral("pDataFinal")).GetAsDate();
  FParCodigoEscritIncl = Param(QStringLiteral("pCodigoEscrit")).GetAsString().trimmed();
  FParTipoOperacaoIncl = Param(QStringLiteral("pTipoOperacao")).valoresMarcados().join(u';');
  FParCodigoAcertoIncl = Param(QStringLiteral("pCodigoAcerto")).GetAsString().trimmed();
  FParValorMinimo = valorDe(Param(QStringLiteral("pValorMinimo")));
  FParValorMaximo = valorDe(Param(QStringLiteral("pValorMaximo")));
  FParOrdenar = static_cast<int>(Param(QStringLiteral("pOrdenar")).GetAsInteger());
  // Outside product 0 the office field is hidden, so an empty value is replaced by the office
  // selected in the session. Without a positive selection the filter stays empty.
  if (FParCodigoEscritIncl.isEmpty() && Session::current().PegarProduto() != 0) {
    const int escrit = TnSelecao::GetInstance().PegarValor(QStringLiteral("CODIGOESCRIT")).toInt();
    if (escrit > 0) FParCodigoEscritIncl = QString::number(escrit);
  }

  kux::TnConferenciaTransacoes consulta;
  consulta.DataInicial = FParDataInicial;
  consulta.DataFinal = FParDataFinal;
  consulta.CodigoEscritIncl = FParCodigoEscritIncl;
  consulta.TipoOperacaoIncl = FParTipoOperacaoIncl;
  consulta.CodigoAcertoIncl = FParCodigoAcertoIncl;
  consulta.ValorMinimo = FParValorMinimo;
  consulta.ValorMaximo = FParValorMaximo;
  // This and the next four filters go straight to the query and are not kept in members, so the
  // report's parameters do not include them.
  consulta.Documento = Param(QStringLiteral("pDocumento")).GetAsString().trimmed();
  consulta.CodigoPessoaFin = Param(QStringLiteral("pCodigoPessoaFin")).GetAsString().trimmed();
  consulta.CodigoConta = Param(QStringLiteral("pCodigoConta")).GetAsString().trimmed();
  consulta.CodigoHistCtb = Param(QStringLiteral("pCodigoHistCtbKux")).GetAsString().trimmed();
  consulta.ComplHistorico = Param(QStringLiteral("pComplHistorico")).GetAsString().trimmed();
  consulta.Ordenar = FParOrdenar;
  // Both are emptied before the query. If Consultar throws, no heading is left pointing at a
  // transaction that is no longer in the vector.
  FTransacoes.clear();
  nClientDataSet.emptyDataSet();
  FTransacoes = consulta.Consultar();
  montarGrade();
}

void TnKuxDPConferenciaTransacoes::montarGrade() {
  nClientDataSet.disableControls();
  TnFraProgresso& progresso = GetProgresso();
  // Also runs when the user cancels or a query fails, so the progress display is hidden and the
  // grid enabled in every case.
  const auto fim = qScopeGuard([this, &progresso] {
    progresso.Ocultar();
    nClientDataSet.enableControls();
  });
  nClientDataSet.emptyDataSet();
  if (FTransacoes.empty()) return;
  progresso.ConfigurarProgressoTotal(static_cast<int>(FTransacoes.size()), QStringLiteral("Carregando dados..."));
  progresso.MostrarSimples();
  // The histories' descriptions, read once.
  QHash<int, QString> historicos;
  {
    QSqlQuery q = nDMConexao().ExecuteQuery(QStringLiteral("select CODIGOHISTCTB, DESCRHISTCTB from KUXHISTORICO"));
    while (q.next()) historicos.insert(q.value(0).toInt(), q.value(1).toString());
  }
  QList<QVariantList> linhas;
  // Builds one row in the field order of the constructor. The history is cut to the 200 characters
  // its field holds, and ORDEM is taken before the append, so the first row gets 1.
  const auto linha = [&linhas](const QVariant& conta, const QString& historico, const QVariant& debito,
                               const QVariant& credito, const QVariant& transacao, int total) {
    linhas.append({conta, historico.left(200), debito, credito, transacao, total, linhas.size() + 1});
  };
  for (size_t i = 0; i < FTransacoes.size(); ++i) {
    progresso.IncProgressoTotal();
    // The rows reach the dataset only after the loop, so cancelling leaves an empty grid, not a
    // partly filled one.
    if (Cancelado()) throw EAbort();
    const kux::TTransacao& t = *FTransacoes[i].transacao;
    // The heading leaves CONTA empty and stores the index i in TRANSACAO. LinhaAtravessada and
    // PegarEstiloCelula recognise it by the empty account, AbrirTransacao by the stored index.
    linha({},
          QStringLiteral("Transação: %1    Data: %2   Valor: %3    Operação: %4")
              .arg(t.CodigoTransacao)
              .arg(t.DataTransacao.toString(kData), FormatarDecimal(FTransacoes[i].valor), nomeOperacao(t.Finalidade)),
          {}, {}, static_cast<int>(i), 0);
    // Declared inside the loop, so the sums start from zero for each transaction. One debit of 100
    // with credits of 60 and 40 gives five rows: the heading, three accounts, and a total of 100
    // on both sides; the next heading then has ORDEM 6.
    Decimal debitos, creditos;
    // The calculated origin accounts are listed and summed like the other two groups, after them.
    for (const auto& contas : {t.ContasOrigem(), t.ContasDestino(), t.ContasOrigemCalc()}) {
      for (const kux::TConta* c : contas) {
        // Whatever is not MovDebito is counted and shown as a credit.
        const bool debito = c->TipoMovimento == kux::MovDebito;
        (debito ? debitos : creditos) += c->ValorConta;
        const QString valor = FormatarDecimal(c->ValorConta);
        // The text holds at least the account code, so CONTA is not empty here and an account line
        // cannot be mistaken for a heading.
        linha(QStringLiteral("%1 %2").arg(c->CodigoConta).arg(c->DescrConta).left(150),
              kux::MontarHistoricoCaixa(historicos.value(c->CodigoHistCtb), c->HistoricoCaixa),
              debito ? QVariant(valor) : QVariant(), debito ? QVariant() : QVariant(valor), {}, 0);
      }
    }
    // A total also has an empty CONTA; the 1 in EHTOTAL is what tells it apart from a heading.
    linha({}, QStringLiteral("Total"), FormatarDecimal(debitos), FormatarDecimal(creditos), {}, 1);
  }
  nClientDataSet.load(nClientDataSet.fieldDefs(), linhas);
  // Indexing by ORDEM keeps the rows in the order they were built.
  nClientDataSet.setIndexFieldNames(QStringLiteral("ORDEM"));
  nClientDataSet.first();
}

void TnKuxDPConferenciaTransacoes::ConfigurarDBGrid() {
  LimparAcoesGrade();
  AddAcaoGrade({QStringLiteral("RelatorioLctoCtb"), QStringLiteral("Imprimir Dados da Consulta"), QStringLiteral("F6"),
                [this] { ImprimirResultado(); }});
  AddAcaoGrade({QStringLiteral("Abrir Transação"), QStringLiteral("Abrir a transação da linha"),
                QStringLiteral("Ctrl+Return"), [this] { AbrirTransacao(); }});
}

// Ctrl with either Enter key opens the transaction, as the double click does. The key is passed by
// reference and set to 0 to mark it as handled.
void TnKuxDPConferenciaTransacoes::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & Qt::ControlModifier)) {
    AbrirTransacao();
    key = 0;
  }
}

TnKuxDPConferenciaTransacoes::EstiloCelula TnKuxDPConferenciaTransacoes::PegarEstiloCelula(int linha,
                                                                                           const QString&) const {
  EstiloCelula e;
  const int total = nClientDataSet.field(QStringLiteral("EHTOTAL")).index();
  const int conta = nClientDataSet.field(QStringLiteral("CONTA")).index();
  // The total is tested first because its CONTA is empty too; with the tests swapped, totals would
  // get the heading's background.
  if (nClientDataSet.valueAt(linha, total).toInt() == 1) {
    e.negrito = true;
  } else if (nClientDataSet.valueAt(linha, conta).toString().isEmpty()) {
    e.fundo = 0xC0DCC0;  // pale green heading
    e.negrito = true;
  }
  return e;
}

// A transaction's heading: no account and not its total.
bool TnKuxDPConferenciaTransacoes::LinhaAtravessada(int linha) const {
  // A row outside the grid is simply not a heading, so callers may pass an index without checking
  // it.
  if (linha < 0 || linha >= nClientDataSet.recordCount()) return false;
  const int total = nClientDataSet.field(QStringLiteral("EHTOTAL")).index();
  const int conta = nClientDataSet.field(QStringLiteral("CONTA")).index();
  return nClientDataSet.valueAt(linha, total).toInt() != 1 && nClientDataSet.valueAt(linha, conta).toString().isEmpty();
}

void TnKuxDPConferenciaTransacoes::AbrirTransacao() {
  if (nClientDataSet.isEmpty()) return;
  const Field& ref = nClientDataSet[QStringLiteral("TRANSACAO")];
  // Account and total rows hold null here. The test must be for null and not for zero, because 0
  // is the index of the first transaction.
  if (ref.isNull()) return;
  // A negative value would become a very large unsigned one, so the single comparison below
  // rejects it as well as an index past the end.
  const size_t i = static_cast<size_t>(ref.asInteger());
  if (i >= FTransacoes.size()) return;
  const kux::TTransacao& t = *FTransacoes[i].transacao;
  // The office comes from the transaction itself, since one query can cover several offices.
  kux::AbrirTransacaoNaAreaTrabalho(t.CodigoEscrit, t.CodigoTransacao, t.DataTransacao);
}

// Prints the rows now in the grid together with the filters kept by the last Executar. It does not
// query again.
QString TnKuxDPConferenciaTransacoes::ImprimirResultado() {
  if (nClientDataSet.isEmpty()) return {};
  ReportRequest r;
  r.name = QStringLiteral("nKuxRRConferenciaTransacoes");
  r.params = {{QStringLiteral("ReportFor"), QStringLiteral("1")},
              {QStringLiteral("pDataInicial"), FParDataInicial.toString(kData)},
              {QStringLiteral("pDataFinal"), FParDataFinal.toString(kData)},
              {QStringLiteral("pCodigoEscrit"), FParCodigoEscritIncl},
              {QStringLiteral("pTipoOperacao"), FParTipoOperacaoIncl},
              {QStringLiteral("pCodigoAcerto"), FParCodigoAcertoIncl},
              {QStringLiteral("pValorMinimo"), FParValorMinimo.toString()},
              {QStringLiteral("pValorMaximo"), FParValorMaximo.toString()},
              {QStringLiteral("pOrdenar"), QString::number(FParOrdenar)},
              {QStringLiteral("pObjetoTransacoes"), QString::number(FTransacoes.size())}};
  // Only the four visible columns are printed. The loop below uses one index for both the report
  // rows and the grid rows, so the table must keep the grid's rows in the same order.
  ReportTable t = TabelaDoDataset(nClientDataSet, QStringLiteral("Conferência Transações"), {}, {},
                                  {"CONTA", "HISTORICO", "DEBITO", "CREDITO"});
  t.header << QStringLiteral("Período: %1 a %2").arg(FParDataInicial.toString(kData), FParDataFinal.toString(kData));
  // Each transaction's heading runs across the row, as on the screen.
  for (int i = 0; i < t.rows.size(); ++i)
    if (LinhaAtravessada(i)) t.spanRows << i;
  r.tables << t;
  return ReportService::current().print(r);
}

// Constructed during static initialization, which registers the class and its menu entry without
// an explicit call.
static const ClassRegistrar registro{{
    .name = "TnKuxDPConferenciaTransacoes",
    .kind = "DP",
    .create = fabrica<TnKuxDPConferenciaTransacoes>,
    .menus = {{.category = KuxPkPbMenu::Consultas04,
               .caption = "Conferência Transações",
               .index = 200,
               .separador = true,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
}};
