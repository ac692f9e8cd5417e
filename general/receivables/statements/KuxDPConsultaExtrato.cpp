/*
 * Runs the statement query and lays its result out as grid rows. ValidarDado turns the parameters
 * into dates, office and person; Executar hands them to a loader and writes one row per item,
 * keeping the running balance in FSaldoAnterior. The loader must deliver items grouped by person
 * with the opening balance first, because the first item of each person is written as the opening
 * row. From a row, the codes stored in hidden fields lead to the transaction or to the header
 * record. Printing reuses the rows already in the grid, so it needs a finished run.
 */
#include "KuxDPConsultaExtrato.h"
#include "../KuxPkMenus.h"

#include <platform/finance/area_trabalho.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>
#include <platform/ui_service.h>
#include <platform/parametros_periodo.h>

using namespace platform;

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
const QString kFormatoValor = QStringLiteral("##,###,##0.00");

// The static lives inside the function, so it is built on first use and does not depend on the
// order in which source files are initialised. It is one slot shared by the client and the
// supplier query.
TnKuxDPConsultaExtrato::FabricaExtrato& Fabrica() {
  static TnKuxDPConsultaExtrato::FabricaExtrato f;
  return f;
}

}  // namespace

// Replaces the loader for both queries from the next Executar on. An empty function brings the
// built-in loaders back.
void TnKuxDPConsultaExtrato::SetFabricaExtrato(FabricaExtrato f) { Fabrica() = std::move(f); }

// The side is kept by reference, so it must live as long as the query; the two constants in the
// header do.
TnKuxDPConsultaExtrato::TnKuxDPConsultaExtrato(const kux::LadoExtrato& lado, QObject* parent)
    : TnDMPowerParamGrid(parent), FLado(lado) {
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  // Each row's balance depends on the rows above it, so sorting by a column would leave balances
  // that no longer follow from one another.
  SetDBGridOrdenar(false);
  // The person and header fields take their names from the side, so code that reads them must go
  // through FLado too. Debit, credit and balance are text, because they hold formatted amounts,
  // and on opening rows the credit column holds a label.
  nClientDataSet.setFieldDefs({
      {.name = "CodigoEscrit", .type = FieldType::Integer, .visible = false},
      {.name = "NOMEEMPRESA", .type = FieldType::String, .size = 100, .visible = false},
      {.name = "INSCRFEDERALEMPRESA", .type = FieldType::String, .size = 100, .visible = false},
      {.name = QLatin1String(lado.campoPessoa), .type = FieldType::Integer, .visible = false},
      {.name = QLatin1String(lado.campoNome), .type = FieldType::String, .size = 100, .visible = false},
      {.name = "DATA", .type = FieldType::Date, .label = "Data"},
      {.name = "HISTORICO", .type = FieldType::String, .size = 500, .label = "Histórico"},
      {.name = "DOCUMENTO", .type = FieldType::String, .size = 100, .label = "Documento"},
      {.name = "VALOR", .type = FieldType::String, .size = 50, .visible = false},
      {.name = "DEBITO", .type = FieldType::String, .size = 50, .label = "Débito"},
      {.name = "CREDITO", .type = FieldType::String, .size = 50, .label = "Crédito"},
      {.name = "SALDO", .type = FieldType::String, .size = 50, .label = "Saldo"},
      {.name = "CODIGOACERTO", .type = FieldType::Integer, .visible = false},
      {.name = QLatin1String(lado.campoCabecalho), .type = FieldType::Integer, .visible = false},
  });
  // Opens the dataset with no rows, so the grid has its columns before the first run and Executar
  // has something to empty.
  nClientDataSet.createDataSet();
}

// The office travels as a hidden parameter. ValidarDado reads it and falls back on the active
// office when it is empty.
void TnKuxDPConsultaExtrato::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  AddParamsPeriodo(params, 0, 1, {.grupo = "Período"});
  params.AddParam({.alias = QLatin1String(FLado.aliasPessoa),
                   .caption = QString::fromUtf8(FLado.rotuloPessoa),
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = FLado.posicaoPessoa,
                   .group = "Filtros",
                   .dictionary = "CODIGOPESSOAFIN"});
  // Hidden from the user but still a parameter, so it can be set from outside the page.
  params.AddParam({.alias = "pCodigoEscrit",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = FLado.posicaoEscrit,
                   .dictionary = "CODIGOESCRIT",
                   .visible = false});
}

// Copies the parameters into fields once, so that the run and a later print use the same values
// even if the controls have been changed in between.
void TnKuxDPConsultaExtrato::ValidarDado() {
  TnDMPowerParamGrid::ValidarDado();
  // A date that cannot be read becomes an invalid QDate instead of an error. The loader takes an
  // invalid date as an open end of the period.
  const auto data = [this](const char* alias) {
    try {
      return Param(QLatin1String(alias)).GetAsDate();
    } catch (const Error&) {
      return QDate();
    }
  };
  FDataInicial = data("pDataInicial");
  FDataFinal = data("pDataFinal");
  // Text that is not a number converts to 0 and so also ends in the fallback below.
  FCodigoEscrit = Param(QStringLiteral("pCODIGOESCRIT")).GetAsString().trimmed().toInt();
  // Left empty, the office is the one the module's selection holds.
  if (FCodigoEscrit <= 0) FCodigoEscrit = gCodigoEscritAtiva();
  FCodigoPessoa = Param(QLatin1String(FLado.aliasPessoa)).GetAsString().trimmed();
  // Compared only when both ends are given; equal dates pass and make a period of one day. The
  // error names the parameter it belongs to.
  if (FDataFinal.isValid() && FDataInicial.isValid() && FDataInicial > FDataFinal)
    throw EnParam(QStringLiteral("pDataInicial"),
                  QStringLiteral("Data inicial das vendas não pode ser maior que a data final. Verifique!"));
  FValidado = true;
}

// Empties the grid and fills it again from a new loader, so running twice does not add up rows. It
// uses the fields set by ValidarDado, which has to run first.
void TnKuxDPConsultaExtrato::Executar() {
  TnDMPowerParamGrid::Executar();
  LimparMsgLista();
  nClientDataSet.disableControls();
  nClientDataSet.emptyDataSet();
  // Its destructor goes to the first row and switches the controls back on at every way out, also
  // when the loader throws. Otherwise the grid would stay frozen after a failed query.
  struct Fim {
    Dataset& ds;
    ~Fim() {
      ds.first();
      ds.enableControls();
    }
  } fim{nClientDataSet};

  // An installed factory wins over the side's own loader.
  if (Fabrica())
    FExtrato = Fabrica()();
  else if (FLado.fornecedor)
    FExtrato = std::make_unique<kux::TnExtratoFornecedor>();
  else
    FExtrato = std::make_unique<kux::TnExtratoCliente>();
  // The loader must know period, person and office before CarregarItens, which builds its queries
  // from them.
  FExtrato->DataInicial = FDataInicial;
  FExtrato->DataFinal = FDataFinal;
  FExtrato->CodigoPessoa = FCodigoPessoa;
  FExtrato->CodigoEscrit = QString::number(FCodigoEscrit);
  FExtrato->CarregarItens();

  // The flag marks the first item apart from the code, so a person whose code is 0 also gets an
  // opening row.
  bool primeiro = true;
  int atual = 0;
  for (const kux::TnItemExtrato& item : FExtrato->CdsExtrato) {
    if (primeiro || item.CodigoPessoa != atual) {
      primeiro = false;
      atual = item.CodigoPessoa;
      // Each person starts from zero; without this the balance of the previous person would run on
      // into the next.
      FSaldoAnterior = Decimal();
      InserirAbertura(item);
    } else {
      InserirExtrato(item);
    }
  }
}

// Debits add and credits subtract, for clients and suppliers alike. From 100, a credit of 30
// leaves 70. Any other mark leaves the balance as it is.
void TnKuxDPConsultaExtrato::Somar(const kux::TnItemExtrato& item) {
  if (item.CredDeb == QLatin1String("D"))
    FSaldoAnterior = FSaldoAnterior + item.Valor;
  else if (item.CredDeb == QLatin1String("C"))
    FSaldoAnterior = FSaldoAnterior - item.Valor;
}

// The sign is never printed: the amount is shown absolute and parentheses tell the side. At -150 a
// client shows 150 in parentheses and a supplier a plain 150; at +150 it is the other way round.
// Zero has no parentheses on either side.
QString TnKuxDPConsultaExtrato::TextoSaldo() const {
  const QString texto = FormatarDecimal(FSaldoAnterior.abs(), kFormatoValor);
  const bool entre = FLado.sinalParenteses < 0 ? FSaldoAnterior < Decimal() : FSaldoAnterior > Decimal();
  return entre ? QStringLiteral("(%1)").arg(texto) : texto;
}

// A new line with the office and the person of the item.
Dataset& TnKuxDPConsultaExtrato::AcrescentarLinha(const kux::TnItemExtrato& item) {
  // The row is left in insert state. The caller fills in the rest and must call post.
  Dataset& ds = nClientDataSet;
  ds.append();
  ds["CodigoEscrit"].setValue(item.CodigoEscrit);
  ds["NOMEEMPRESA"].setValue(item.NomeEmpresa);
  ds["INSCRFEDERALEMPRESA"].setValue(item.InscrFederalEmpresa);
  ds[QLatin1String(FLado.campoPessoa)].setValue(item.CodigoPessoa);
  ds[QLatin1String(FLado.campoNome)].setValue(item.NomePessoa);
  return ds;
}

// DATA is left null on purpose: EhAbertura recognises an opening row by that.
void TnKuxDPConsultaExtrato::InserirAbertura(const kux::TnItemExtrato& item) {
  Dataset& ds = AcrescentarLinha(item);
  ds["HISTORICO"].setValue(QStringLiteral("%1%2 - %3")
                               .arg(QString::fromUtf8(FLado.textoAbertura))
                               .arg(item.CodigoPessoa)
                               .arg(item.NomePessoa));
  // The credit column carries the label of the balance beside it, not an amount.
  ds["CREDITO"].setValue(item.Historico + QLatin1Char(':'));
  // Zero in both codes means the row leads nowhere, so Ctrl+Enter does nothing on it.
  ds["CODIGOACERTO"].setValue(0);
  ds[QLatin1String(FLado.campoCabecalho)].setValue(0);
  // The opening amount goes through the same sum as a movement, and before TextoSaldo, so that the
  // balance shown already includes it.
  Somar(item);
  ds["SALDO"].setValue(TextoSaldo());
  ds.post();
}

void TnKuxDPConsultaExtrato::InserirExtrato(const kux::TnItemExtrato& item) {
  Dataset& ds = AcrescentarLinha(item);
  ds["DATA"].setValue(item.Data);
  // Cut to the sizes declared for the fields in the constructor, 500 and 100; change them
  // together.
  ds["HISTORICO"].setValue(item.Historico.left(500));
  ds["DOCUMENTO"].setValue(item.Documento.left(100));
  if (item.CredDeb == QLatin1String("D"))
    ds["DEBITO"].setValue(FormatarDecimal(item.Valor, kFormatoValor));
  else if (item.CredDeb == QLatin1String("C"))
    ds["CREDITO"].setValue(FormatarDecimal(item.Valor, kFormatoValor));
  // Summed before the text is made, so the balance shown is the one after this movement.
  Somar(item);
  ds["SALDO"].setValue(TextoSaldo());
  ds["CODIGOACERTO"].setValue(item.CodigoAcerto);
  ds[QLatin1String(FLado.campoCabecalho)].setValue(item.CodigoCabecalho);
  ds.post();
}

// Clears the grid's actions first, so configuring again does not list them twice.
void TnKuxDPConsultaExtrato::ConfigurarDBGrid() {
  LimparAcoesGrade();
  AddAcaoGrade({QStringLiteral("Imprimir Dados da Consulta"), QStringLiteral("Imprimir Dados da Consulta"),
                QStringLiteral("F6"), [this] { ImprimirResultado(); }});
  AddAcaoGrade({QStringLiteral("Abrir Origem"), QStringLiteral("Abrir a transação ou o título da linha (Ctrl+Enter)"),
                QStringLiteral("Ctrl+Return"), [this] {
                  // The handler takes the key by reference and sets it to 0, so it gets a local
                  // one here. Both ways in thus share one rule for what is opened.
                  int key = Qt::Key_Return;
                  nDBGridKeyDown(key, Qt::ControlModifier);
                }});
}

// Tests the null date that InserirAbertura leaves. It reads by row number and does not move the
// current row, so it can be used while painting.
bool TnKuxDPConsultaExtrato::EhAbertura(int linha) const {
  const int col = nClientDataSet.field(QStringLiteral("DATA")).index();
  return nClientDataSet.valueAt(linha, col).isNull();
}

TnKuxDPConsultaExtrato::EstiloCelula TnKuxDPConsultaExtrato::PegarEstiloCelula(int linha, const QString&) const {
  EstiloCelula e;
  if (EhAbertura(linha)) {
    e.fundo = 0xC0DCC0;  // money green
    e.negrito = true;
  }
  return e;
}

// Handles only Ctrl with Return or Enter; other keys are left untouched for the caller.
void TnKuxDPConsultaExtrato::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if (!(key == Qt::Key_Return || key == Qt::Key_Enter) || !(modifiers & Qt::ControlModifier)) return;
  // Marks the key as handled, even when the grid is empty or the row leads nowhere.
  key = 0;
  if (nClientDataSet.isEmpty()) return;
  // The transaction comes first: a write-off carries both codes, and its transaction says more
  // than the title it reduced.
  if (nClientDataSet["CODIGOACERTO"].asInteger() != 0)
    AcessaTransacao();
  else if (nClientDataSet[QLatin1String(FLado.campoCabecalho)].asInteger() != 0)
    AcessaCabecalho();
}

// Brings up the transaction's page and fills in its code, office and date. If no page is given,
// nothing happens.
void TnKuxDPConsultaExtrato::AcessaTransacao() {
  const qint64 acerto = nClientDataSet["CODIGOACERTO"].asInteger();
  TnDMPowerParam* pagina = kux::PaginaTransacaoNaAreaTrabalho(acerto);
  if (!pagina) return;
  // Read as text in the format kFormatoData, since the page's controls are filled with strings.
  const QString data = nClientDataSet["DATA"].asDate().toString(kFormatoData);
  // Typed as on the page: each value runs the page's own reaction to it.
  const auto definir = [pagina](const char* alias, const QString& valor) {
    // A parameter the page does not have is skipped. The control's text is set before the value,
    // so both agree when the value takes effect.
    if (TnpqParamItem* p = pagina->npqPowerParam.ParamUnCheck(QLatin1String(alias))) {
      p->SetTextoControle(valor);
      p->SetAsString(valor);
    }
  };
  definir("pCodigoAcerto", QString::number(acerto));
  definir("pCODIGOESCRIT", nClientDataSet["CodigoEscrit"].asString());
  definir("pDataOper", data);
  kux::ExibirPaginaTransacao(*pagina);
}

// Opens the receivable or payable header of the current row, whose class is known only by its name
// in FLado.
void TnKuxDPConsultaExtrato::AcessaCabecalho() {
  const QString classe = QString::fromLatin1(FLado.registroCabecalho);
  const QString campo = QString::fromLatin1(FLado.campoCabecalho);
  // The record's class may not be registered in this installation. It is checked before anything
  // is created, and the user gets a message instead of an error.
  if (!FindClassInfo(classe)) {
    Dialogs::current().nShowMessage(
        QStringLiteral("O cadastro %1 não está disponível nesta instalação.")
            .arg(FLado.fornecedor ? QStringLiteral("Contas a Pagar") : QStringLiteral("Contas a Receber")));
    return;
  }
  auto& registro = CriarDMAs<TnDMClientDataSet>(classe);
  // Office first, then header code. The same list serves as the search key and as the values of
  // the two question marks below, so the order counts in both places.
  const QVariantList chave{nClientDataSet["CodigoEscrit"].asInteger(), nClientDataSet[campo].asInteger()};
  // If the record's dataset is already open and holds the key, moving to it is enough. Otherwise
  // it is opened for just this key and then positioned.
  if (!registro.nClientDataSet.active() || !registro.LocalizarChave(chave)) {
    registro.AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ? and T_T.%1 = ?").arg(campo), chave);
    registro.LocalizarChave(chave);
  }
  // Without a real interface a modal form would have nobody to close it, so the record is only
  // positioned.
  if (!dynamic_cast<HeadlessUi*>(&UiService::current())) ShowFormModal(registro);
}

// Prints what the last run left in the grid, without querying again. The result is the print
// service's, or empty text when there was no run.
QString TnKuxDPConsultaExtrato::ImprimirResultado() {
  // Before a run there is no period nor office to print.
  if (!FValidado || !FExtrato) {
    Dialogs::current().nShowMessage(QStringLiteral("Execute a consulta antes de imprimir o extrato."));
    return {};
  }
  ReportRequest r;
  r.name = QString::fromLatin1(FLado.relatorio);
  r.params = {{QStringLiteral("ReportFor"), QStringLiteral("1")},
              {QStringLiteral("pDataInicial"), FDataInicial.toString(kFormatoData)},
              {QStringLiteral("pDataFinal"), FDataFinal.toString(kFormatoData)},
              {QStringLiteral("pCODIGOESCRIT"), QString::number(FCodigoEscrit)},
              {QLatin1String(FLado.aliasPessoa), FCodigoPessoa}};
  // Lists the visible columns in print order; the hidden codes stay out of the report.
  ReportTable t = TabelaDoDataset(nClientDataSet, QString::fromUtf8(FLado.menu), {}, {},
                                  {"DATA", "HISTORICO", "DOCUMENTO", "DEBITO", "CREDITO", "SALDO"});
  // An open end of the period is printed as a dash: "01/03/2024 a -".
  t.header << QStringLiteral("Período: %1 a %2")
                  .arg(FDataInicial.toString(kFormatoData),
                       FDataFinal.isValid() ? FDataFinal.toString(kFormatoData) : QStringLiteral("-"));
  r.tables << t;
  return ReportService::current().print(r);
}

// Registers the class by name when the program loads. The caption and index are written here and
// again in the side's constant, so a change to the menu goes in both.
static const ClassRegistrar registroCliente{{
    .name = "TnKuxDPConsultaExtratoCliente",
    .kind = "DP",
    .create = fabrica<TnKuxDPConsultaExtratoCliente>,
    .menus = {{.category = KuxPkMenu::Consultas04,
               .caption = "Extrato Cliente",
               .index = 25,
               .verificaSelecao = "CodigoEscrit",
               .modules = {Modulo::nKux}}},
}};
static const ClassRegistrar registroFornecedor{{
    .name = "TnKuxDPConsultaExtratoFornecedor",
    .kind = "DP",
    .create = fabrica<TnKuxDPConsultaExtratoFornecedor>,
    .menus = {{.category = KuxPkMenu::Consultas04,
               .caption = "Extrato Fornecedor",
               .index = 30,
               .verificaSelecao = "CodigoEscrit",
               .modules = {Modulo::nKux}}},
}};
