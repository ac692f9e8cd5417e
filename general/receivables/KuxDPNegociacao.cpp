/*
 * Lets an operator replace open titles by a new plan of instalments, or look at and delete a plan
 * already stored. A run reads the parameters, loads the origin titles of three sources into one
 * grid and, for a stored negotiation, its instalments into a second dataset. Selecting titles and
 * planning happen in two dialogs that exchange data with the page through the shared FNegociacao
 * object, which also does the saving and deleting. After each such step RecalcularTotais derives
 * from that object which actions are open, so it has to run last. ConcluirSemTela drives the same
 * methods from parameters and a text file when there is no screen.
 */
#include "KuxDPNegociacao.h"

#include "KuxDPNegociacaoDetalhamento.h"
#include "KuxDPNegociacaoTitulo.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/files.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>

using namespace platform;

namespace {

// The office of the module's current selection (the desk's), else the session's.
int escritorioDaSelecao() {
  const int s = TnSelecao::GetInstance().PegarValor(QStringLiteral("CODIGOESCRIT")).toInt();
  // A missing office converts to 0, so zero and negative values both fall back to the session's
  // office.
  return s > 0 ? s : gCodigoEscrit();
}

constexpr const char* kCategoria = "02 Movimentos\\Área de Trabalho";
const QString kPergunta = QStringLiteral(
    "Existe uma negociação já calculada. Alterando a seleção de origem os registros de destinos serão removidos."
    " Desejas confirmar a operação ?");

FieldDef dinheiro(const char* nome, const char* rotulo, bool visivel = true) {
  return {.name = nome, .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = rotulo, .visible = visivel};
}

// These three helpers turn a database null into an empty text or a zero. The union in
// GetSQLTitulos fills columns that a source lacks with nulls, so its rows are read through them.
QString texto(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

Decimal dec(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromVariant(v); }

int inteiro(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// The key a file line names a title by: its display text with single spaces.
QString chaveTitulo(int origem, const QString& tituloRecibo) {
  // The grid writes "30  2/6" with two spaces, and a file may have one; simplified() makes both
  // "30 2/6", so the key is "2;30 2/6" either way. The source number in front keeps equal codes of
  // different sources apart.
  return QString::number(origem) + QLatin1Char(';') + tituloRecibo.simplified();
}

}  // namespace

// Ties the page to the one negotiation object that the dialogs also work on, and builds both
// in-memory datasets before any run, since Executar empties them first.
TnKuxDPNegociacao::TnKuxDPNegociacao(QObject* parent)
    : TnDMPowerParamTab(parent), FNegociacao(kux::TnNegociacao::GetInstance()) {
  // Nothing is written by the page's own run: the entity writes in its own transaction.
  FNaoCriarTrans = true;
  SetDBGridReadOnly(true);
  SetDBGridOrdenar(false);
  SetDBGridConfirmaExclusao(false);
  SetPesquisa(false);
  // HASHCODE numbers the lines of one load and links a line to its entry in FNegociacao.
  // MULTAMODULO keeps the fine as it was loaded, so that unmarking a title can restore it, and
  // SELECIONAR is 1 on a marked line and 0 otherwise.
  nClientDataSet.setFieldDefs({
      {.name = "HASHCODE", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGOCABECALHO", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGORECIBO", .type = FieldType::Integer, .label = "Recibo", .visible = false},
      {.name = "CODIGOTITULO", .type = FieldType::Integer, .visible = false},
      {.name = "TITULORECIBO", .type = FieldType::String, .size = 20, .label = "Recibo/Título"},
      {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .visible = false},
      {.name = "DOCUMENTO", .type = FieldType::String, .size = 20, .label = "Documento"},
      {.name = "DTLCTO", .type = FieldType::Date, .label = "Lançamento"},
      {.name = "DTVENCTO", .type = FieldType::Date, .label = "Vencimento"},
      dinheiro("VALORNOMINAL", "Vlr Nominal"),
      dinheiro("TAXAJUROS", "Tx. Juros"),
      dinheiro("JURO", "Vlr Juros"),
      dinheiro("MULTA", "Vlr Multa"),
      dinheiro("DESCONTO", "Vlr Desconto"),
      dinheiro("VALORTOTAL", "Vlr Total"),
      {.name = "ORIGEMLCTOCAIXA", .type = FieldType::Integer, .label = "Origem"},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Conta"},
      {.name = "HISTORICO", .type = FieldType::String, .size = 100, .label = "Histórico"},
      {.name = "SITUACAODOC", .type = FieldType::Integer, .label = "Situação"},
      {.name = "SELECIONAR", .type = FieldType::Integer, .visible = false},
      dinheiro("MULTAMODULO", "", false),
      {.name = "CodigoEscrit", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGOIMOVEL", .type = FieldType::String, .size = 100, .label = "Imóvel", .visible = false},
  });
  nClientDataSet.createDataSet();
  // This dataset mirrors FNegociacao.ListaTitulosSaida for display. CarregarParcelas refills it
  // from the list, and the page reads back only whether it is empty, so a change to a plan belongs
  // in the list.
  CdsDestino.setFieldDefs({
      {.name = "HASHCODE", .type = FieldType::Integer, .visible = false},
      {.name = "PARCELA", .type = FieldType::Integer, .label = "Parcela"},
      {.name = "DTLCTO", .type = FieldType::Date, .label = "Lançamento"},
      {.name = "DTVENCTO", .type = FieldType::Date, .label = "Vencimento"},
      dinheiro("VALORNOMINAL", "Vlr Nominal"),
      dinheiro("JURO", "Vlr Juros"),
      dinheiro("MULTA", "Vlr Multa"),
      dinheiro("DESCONTO", "Vlr Desconto"),
      dinheiro("TARIFA", "Vlr Tarifa"),
      dinheiro("VALORTOTAL", "Vlr Total"),
      {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Conta"},
      {.name = "CodigoEscrit", .type = FieldType::Integer, .visible = false},
  });
  CdsDestino.createDataSet();
  // The grid shows the situation and the source by name, money as money.
  for (const FieldDef& f : nClientDataSet.fieldDefs()) {
    ColumnDef c{.name = f.name,
                .type = f.type,
                .size = f.size,
                .precision = f.precision,
                .scale = f.scale,
                .label = f.label,
                .visible = f.visible};
    if (f.type == FieldType::Decimal) c.displayFormat = QStringLiteral("#,##0.00");
    // Two codes share the name "Aberto" because the sources differ: a rental receipt without a
    // title is loaded with 0, while an open receivable carries 1.
    if (f.name == QLatin1String("SITUACAODOC"))
      c.pickList = QStringLiteral("Aberto=0;Aberto=1;Parcial=2;Quitado=3;Negociado=4;Cancelado=5");
    if (f.name == QLatin1String("ORIGEMLCTOCAIXA")) c.pickList = QStringLiteral("Locação=1;Financeiro=2;Comissão=3");
    ColunasGrade << c;
  }
}

void TnKuxDPNegociacao::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetActionGravar(true);
  SetActionCancelar(true);
  SetMsgExibir(true);
  FPaginaLancamentos = CriarTab(QStringLiteral("Lançamentos"));
  SetPaginaGrade(FPaginaLancamentos);
  // Reads the mark of the asked line by its index, without moving the dataset's current record,
  // because painting may ask for lines other than the current one.
  LinhaDestacada = [this](int linha) {
    const Field* f = nClientDataSet.findField(QStringLiteral("SELECIONAR"));
    return f && nClientDataSet.valueAt(linha, f->index()).toInt() == 1;
  };
  // The page's four buttons, over the origin grid.
  AddAcaoGrade({QStringLiteral("Excluir Negociação"), QStringLiteral("Excluir Negociação"),
                QStringLiteral("Ctrl+Shift+E"), [this] { ExcluirNegociacao(); }});
  AddAcaoGrade({QStringLiteral("Detalhamento"), QStringLiteral("Detalhamento"), QStringLiteral("F6"),
                [this] { Detalhamento(); }});
  AddAcaoGrade(
      {QStringLiteral("Negociar"), QStringLiteral("Negociar"), QStringLiteral("Ctrl+Shift+N"), [this] { Negociar(); }});
  AddAcaoGrade({QStringLiteral("Imprimir Boletos"), QStringLiteral("Imprimir Boletos"), QStringLiteral("Ctrl+Shift+B"),
                [this] { Boletos(); }});
  SetTemAlteracao(false);
}

void TnKuxDPNegociacao::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  params.AddParam({.alias = "pCodigoEscrit",
                   .kind = TnTipoParam::ntpOculto,
                   .position = 0,
                   .dictionary = "CodigoEscrit",
                   .visible = false});
  params.AddParam({.alias = "pCodigoAcerto",
                   .caption = "Negociação",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 1,
                   .group = "Negociação",
                   .dictionary = "CODIGOACERTO",
                   .lookupClass = "TnKuxDCKuxAcerto",
                   .hint = "Informe o código para editar uma transação já realizada"});
  params.AddParam({.alias = "pDataOper",
                   .caption = "Data da Operação",
                   .kind = TnTipoParam::ntpData,
                   .position = 2,
                   .group = "Negociação",
                   .dictionary = "DICDATA",
                   .hint = "Informe a data da operação"});
  params.AddParam({.alias = "pCodigoPessoaFin",
                   .caption = "Cliente",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 3,
                   .group = "Filtros",
                   .dictionary = "CODIGOPESSOAFIN",
                   .hint = "Informe o código da pessoa que desejas filtrar os titulos"});
  // What a headless run does in place of the two dialogs and the buttons.
  int pos = 10;
  // The counter is captured by reference, so the parameters take the positions 10, 11, 12 and so
  // on in the order of the calls below.
  const auto oculto = [&](const char* alias, const char* caption, TnTipoParam tipo) {
    params.AddParam({.alias = alias, .caption = caption, .kind = tipo, .position = pos++, .visible = false});
  };
  oculto("pArquivo", "Títulos a negociar (arquivo)", TnTipoParam::ntpTexto);
  // From here to pComplemento the aliases must equal those of the planning dialog, because
  // ConcluirSemTela copies the filled ones across by name and Planejar fails on one that the
  // dialog refuses.
  oculto("pCodigoConta", "Conta", TnTipoParam::ntpInteiro);
  oculto("pDataVencto", "Primeiro Vencimento", TnTipoParam::ntpData);
  oculto("pParcela", "Parcelas", TnTipoParam::ntpInteiro);
  oculto("pTaxaJuro", "Taxa Juros (a.m)", TnTipoParam::ntpDecimal);
  oculto("pTarifa", "Tarifa", TnTipoParam::ntpDecimal);
  oculto("pTipoVencimento", "Tipo Vencimento", TnTipoParam::ntpInteiro);
  oculto("pPrazo", "Prazo entre parcelas", TnTipoParam::ntpInteiro);
  oculto("pConfiguracaoBoleto", "Configuração Boleto", TnTipoParam::ntpInteiro);
  oculto("pComplemento", "Observação", TnTipoParam::ntpTexto);
  oculto("pExcluir", "Excluir a negociação", TnTipoParam::ntpCheck);
}

// A blank code or "0" means a new negotiation, whose client and date are open to typing. With a
// code they are locked, and the lookup then fills them from the stored data. The lookup comes
// second so that its locking is not undone here.
void TnKuxDPNegociacao::npqPowerParamParamChange(TnpqParamItem& item) {
  if (item.alias().compare(QLatin1String("pCodigoAcerto"), Qt::CaseInsensitive) != 0) return;
  const bool nova = item.GetAsString().trimmed().isEmpty() || item.GetAsString().trimmed() == QLatin1String("0");
  Param("pCodigoPessoaFin").SetEnabled(nova);
  Param("pDataOper").SetEnabled(nova);
  ProcurarDadosNegociacao();
}

void TnKuxDPNegociacao::npqPowerParamParamExit(TnpqParamItem& item) {
  if (item.alias().compare(QLatin1String("pCodigoAcerto"), Qt::CaseInsensitive) == 0) ProcurarDadosNegociacao();
}

// Fills client and date from the stored negotiation while the code is being typed. It stays silent
// on anything unusable: text that is no number, a code of zero or less, or a code without a stored
// client leaves the parameters as they are. Refusing a wrong code is left to ValidarDado.
void TnKuxDPNegociacao::ProcurarDadosNegociacao() {
  qint64 codigo = 0;
  try {
    codigo = Param("pCodigoAcerto").GetAsInteger();
  } catch (const Error&) {
    return;
  }
  if (codigo <= 0) return;
  // The hidden office parameter is filled by ValidarDado and may still be empty while the user
  // types, hence the fallback to the selection.
  const qint64 escrit =
      Param("pCodigoEscrit").isEmpty() ? escritorioDaSelecao() : Param("pCodigoEscrit").GetAsInteger();
  const QVariantList chave{escrit, codigo};
  const QVariant cliente =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXACERTONEGOCIACAO"), QStringLiteral("CODIGOPESSOAFIN"),
                                      QStringLiteral("CODIGOESCRIT = ? and CODIGOACERTO = ?"), chave);
  if (inteiro(cliente) <= 0) return;
  const QVariant data = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXACERTO"), QStringLiteral("DATAACERTO"),
                                                        QStringLiteral("CODIGOESCRIT = ? and CODIGOACERTO = ?"), chave);
  // Holds back the parameter events until the method returns, so the values written here do not
  // come back as user changes.
  ParametrosSemEventos semEventos(npqPowerParam);
  Param("pCodigoPessoaFin").SetAsInteger(inteiro(cliente));
  if (!data.isNull()) Param("pDataOper").SetAsDate(data.toDate());
  Param("pCodigoPessoaFin").SetEnabled(false);
  Param("pDataOper").SetEnabled(false);
}

// Checks the two kinds of run by different rules. A stored negotiation needs a code that exists
// and is of the negotiation type, and then takes client and date from the database. A new one
// needs a date and a client, and the date may not lie before the office's configured start.
void TnKuxDPNegociacao::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  // The office of the module's selection, unless a caller named one.
  if (Param("pCodigoEscrit").isEmpty() && escritorioDaSelecao() > 0)
    Param("pCodigoEscrit").SetAsInteger(escritorioDaSelecao());
  TnDMSQLDataSet& sql = nDMSQLDataSet();
  const qint64 escrit = Param("pCodigoEscrit").GetAsInteger();
  const qint64 codigo = Param("pCodigoAcerto").isEmpty() ? 0 : Param("pCodigoAcerto").GetAsInteger();
  if (codigo > 0) {
    const QVariant tipo =
        sql.PegarValorCampo(QStringLiteral("KUXACERTO"), QStringLiteral("TIPOACERTO"),
                            QStringLiteral("CODIGOESCRIT = ? and CODIGOACERTO = ?"), {escrit, codigo});
    if (tipo.isNull()) throw EnParam(QStringLiteral("pCodigoAcerto"), kux::TKuxMensagens::NegociacaoNaoLocalizada());
    if (tipo.toInt() != static_cast<int>(kux::TTipoAcerto::taNegociacao))
      throw EnParam(QStringLiteral("pCodigoAcerto"), kux::TKuxMensagens::NaoEhNegociacao());
    ProcurarDadosNegociacao();
    return;
  }
  if (Param("pDataOper").isEmpty())
    throw EnParam(QStringLiteral("pDataOper"), QStringLiteral("Informe a Data da Operação."));
  const QDate data = Param("pDataOper").GetAsDate();
  const QVariant inicio = sql.PegarValorCampo(QStringLiteral("KUXCFGFINANCEIRO"), QStringLiteral("DATAINICIOUTILKUX"),
                                              QStringLiteral("CODIGOESCRIT = ?"), {escrit});
  // An office without a configured start date has no lower limit, and the start date itself is
  // accepted.
  if (!inicio.isNull() && data < inicio.toDate())
    throw EnParam(QStringLiteral("pDataOper"), kux::TKuxMensagens::DataMenorQueInicialControleCaixa());
  TnpqParamItem& cliente = Param("pCodigoPessoaFin");
  if (cliente.isEmpty()) throw EnParam(QStringLiteral("pCodigoPessoaFin"), QStringLiteral("Informe o Cliente."));
  std::vector<std::pair<qint64, qint64>> faixas;
  try {
    // A malformed client list is raised again as an error of this parameter, so that the message
    // is tied to the field that caused it.
    faixas = cliente.intervalos();
  } catch (const Error& e) {
    throw EnParam(QStringLiteral("pCodigoPessoaFin"), e.mensagem());
  }
  // One client must exist; a list or a range is a filter.
  if (faixas.size() == 1 && faixas.front().first == faixas.front().second &&
      !sql.PegarTemRegistro(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("CODIGOPESSOAFIN"),
                            QStringLiteral("CODIGOPESSOAFIN = ?"), {faixas.front().first}))
    throw EnParam(QStringLiteral("pCodigoPessoaFin"), QStringLiteral("Cliente não localizado!"));
}

// Copies the parameters both into the page's own fields and into FNegociacao. The client stays a
// text here because it may be a list or a range; such a text does not convert to one number, so
// the negotiation's client becomes 0, while "15" gives 15.
void TnKuxDPNegociacao::CarregarParametros() {
  FCODIGOESCRIT = static_cast<int>(Param("pCodigoEscrit").GetAsInteger());
  FCODIGOPESSOAFIN = Param("pCodigoPessoaFin").GetAsString().trimmed();
  FCodigoAcerto = Param("pCodigoAcerto").isEmpty() ? 0 : static_cast<int>(Param("pCodigoAcerto").GetAsInteger());
  FDataOper = Param("pDataOper").isEmpty() ? QDate() : Param("pDataOper").GetAsDate();
  FNegociacao.CodigoEscrit = FCODIGOESCRIT;
  FNegociacao.CODIGOACERTO = FCodigoAcerto;
  FNegociacao.DataAcerto = FDataOper;
  bool ok = false;
  const int cliente = FCODIGOPESSOAFIN.toInt(&ok);
  FNegociacao.CODIGOPESSOAFIN = ok ? cliente : 0;
}

// Starts from an empty state and reloads everything. FNegociacao is cleared before
// CarregarParametros because that method writes the new office, code, date and client into the
// same object. The names are looked up after CarregarCds, which may replace the negotiation's
// client and sets the origin's client.
void TnKuxDPNegociacao::Executar() {
  TnDMPowerParamTab::Executar();
  FCODIGOPESSOAFINOrigem = 0;
  FExcluir = FNegociar = FBoleto = false;
  nClientDataSet.emptyDataSet();
  CdsDestino.emptyDataSet();
  SetTemAlteracao(false);
  FNegociacao.Clear();
  CarregarParametros();
  CarregarCds();
  const auto nome = [](int codigo) {
    return texto(nDMSQLDataSet().PegarValorCampo(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("NOME"),
                                                 QStringLiteral("CODIGOPESSOAFIN = ?"), {codigo}));
  };
  if (FCodigoAcerto == 0) {
    FPessoaDestino.clear();
    FPessoaOrigem = FCODIGOPESSOAFIN + QStringLiteral("  ") + nome(FNegociacao.CODIGOPESSOAFIN);
  } else {
    // In a stored negotiation the client of the new instalments can differ from the client of the
    // old titles. The first comes from the negotiation's record, the second from the first origin
    // line.
    FPessoaDestino =
        QString::number(FNegociacao.CODIGOPESSOAFIN) + QStringLiteral("  ") + nome(FNegociacao.CODIGOPESSOAFIN);
    if (FCODIGOPESSOAFINOrigem > 0)
      FPessoaOrigem = QString::number(FCODIGOPESSOAFINOrigem) + QStringLiteral("  ") + nome(FCODIGOPESSOAFINOrigem);
  }
  FRodape = QStringLiteral("Escritório: %1 | Data: %2")
                .arg(FCODIGOESCRIT)
                .arg(FDataOper.toString(QStringLiteral("dd/MM/yyyy")));
  RecalcularTotais();
  // The callback is set when a screen is attached; without one there is no page to switch to.
  if (OnEstadoAlterado) SetActivePageIndexExecute(FPaginaLancamentos);
}

// Turns the client selection into a condition and appends its values to binds in the order of the
// placeholders. A selection of 3 and 10 to 20 gives " and (C = ? or C between ? and ?)" with 3,
// 10, 20. The call must therefore come at the point where the text is added to the query. The
// column name goes into the text itself, so callers pass fixed names.
QString TnKuxDPNegociacao::FiltroCliente(const QString& coluna, QVariantList& binds) const {
  if (FCODIGOPESSOAFIN.isEmpty()) return {};
  QStringList partes;
  for (const auto& [de, ate] : LerSelecaoMultipla(FCODIGOPESSOAFIN)) {
    if (de == ate) {
      partes << coluna + QStringLiteral(" = ?");
      binds << de;
    } else {
      partes << coluna + QStringLiteral(" between ? and ?");
      binds << de << ate;
    }
  }
  return partes.isEmpty() ? QString()
                          : QStringLiteral(" and (") + partes.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// Builds the query for the origin titles (operacao 1) or for the instalments made from them (2).
// Without a negotiation code it offers open titles of the selected clients; with one it returns
// the titles linked to that negotiation. Both loaders read the result by position, 0 to 20, so
// each branch of the union has to keep the same 21 columns in the same order, and each bind has to
// follow its placeholder.
QString TnKuxDPNegociacao::GetSQLTitulos(int operacao, QVariantList& binds) const {
  const int codigo = FNegociacao.CODIGOACERTO;
  // Receivables of the general financial module.
  QString sql = QStringLiteral(
      "select 0 CODIGORECIBO, REC.CODIGOESCRIT, REC.CODIGORECEBER CODIGOTITULO, REC.CODIGORECEBERCAB CODIGOCABECALHO,"
      " REC.CODIGOCONTA, REC.CODIGOPESSOAFIN, cast(null as varchar(100)) CODIGOIMOVEL, REC.PARCELAREC PARCELA,"
      " CAB.PARCELASCAB TOTALPARCELA, REC.SITUACAOREC SITUACAODOC, cast(REC.DOCUMENTOREC as varchar(20)) DOCUMENTO,"
      " cast(REC.HISTORICOREC as varchar(100)) HISTORICO, REC.DATALANCAMENTOREC DTLCTO, REC.DATAVENCIMENTOREC DTVENCTO,"
      " coalesce(REC.JUROREC, 0) JURO, coalesce(REC.MULTAREC, 0) MULTA, coalesce(REC.TARIFAREC, 0) TARIFA,"
      " coalesce(REC.DESCONTOREC, 0) DESCONTO, REC.CODIGOBOLETO CODIGOBOLETO, ");
  // An origin counts with the balance still owed, so a title of 1.000,00 with 400,00 already
  // settled enters with 600,00. An instalment shows its nominal value, or VALORREC when no nominal
  // was stored.
  sql += operacao == 1 ? QStringLiteral("REC.SALDOREC VALOR, ")
                       : QStringLiteral("coalesce(REC.NOMINALREC, REC.VALORREC) VALOR, ");
  sql += QStringLiteral(
      "2 as ORIGEMLCTOCAIXA from KUXCONTARECEBER REC join KUXCONTARECEBERCAB CAB on CAB.CODIGOESCRIT = REC.CODIGOESCRIT"
      " and CAB.CODIGORECEBERCAB = REC.CODIGORECEBERCAB where REC.CODIGOESCRIT = ?");
  binds << FCODIGOESCRIT;
  if (codigo != 0) {
    // The same link table holds both sides of a negotiation, and OPERACAOACERTO tells the replaced
    // titles from the new instalments.
    sql += QStringLiteral(
        " and exists (select 1 from KUXACERTOCR ACR where ACR.CODIGOESCRIT = REC.CODIGOESCRIT and ACR.CODIGOACERTO = ?"
        " and ACR.OPERACAOACERTO = ? and ACR.CODIGORECEBERCAB = REC.CODIGORECEBERCAB and ACR.CODIGORECEBER ="
        " REC.CODIGORECEBER)");
    binds << codigo << operacao;
  } else {
    sql += QStringLiteral(" and REC.SALDOREC > 0 and REC.SITUACAOREC in (1, 2)");
    sql += FiltroCliente(QStringLiteral("REC.CODIGOPESSOAFIN"), binds);
  }
  // Instalments exist only as receivables, so the other sources are left out for them. The order
  // counts columns from 1: instalment number, due date, title code. CarregarCdsDestinos numbers
  // the rows in this order.
  if (operacao != 1) return sql + QStringLiteral(" order by 8, 14, 3");

  // Rental titles, and the rental receipts that have no title yet.
  sql += QStringLiteral(
      " union all select 0 CODIGORECIBO, TIT.CODIGOESCRIT, TIT.CODIGOTITULO, cast(null as integer) CODIGOCABECALHO,"
      " cast(null as integer) CODIGOCONTA, TIT.CODIGOPESSOAFIN, cast(null as varchar(100)) CODIGOIMOVEL, 0 PARCELA,"
      " 0 TOTALPARCELA, TIT.SITUACAO SITUACAODOC, cast(TIT.CODIGOTITULO as varchar(20)) DOCUMENTO,"
      " cast(null as varchar(100)) HISTORICO, TIT.DATAREFERENCIA DTLCTO, TIT.DTVENCTO, 0 JURO, 0 MULTA, 0 TARIFA,"
      " 0 DESCONTO, 0 CODIGOBOLETO, TIT.VLR VALOR, 1 as ORIGEMLCTOCAIXA from TITULOS TIT where TIT.CODIGOESCRIT = ?"
      " and TIT.OPERACAO = 1");
  binds << FCODIGOESCRIT;
  if (codigo != 0) {
    // Rental titles of a stored negotiation are found by their title code in a link table of their
    // own.
    sql += QStringLiteral(
        " and TIT.CODIGOTITULO in (select ACR.CODIGOTITULO from KUXACERTOTT ACR where ACR.CODIGOESCRIT ="
        " TIT.CODIGOESCRIT and ACR.CODIGOACERTO = ?)");
    binds << codigo;
  } else {
    sql += QStringLiteral(" and TIT.SITUACAO in (0, 2)");
    sql += FiltroCliente(QStringLiteral("TIT.CODIGOPESSOAFIN"), binds);
    // This branch runs for a new negotiation only. The left joins with the final null test keep
    // the receipts that have no title, and distinct folds the repeated rows that several events of
    // one receipt produce. The fine is a difference: VLRMULTA 1.100,00 less VLRALUGUEL 1.000,00
    // gives 100,00.
    sql += QStringLiteral(
        " union all select distinct RE.CODIGORECIBO CODIGORECIBO, RE.CODIGOESCRIT, TI.CODIGOTITULO,"
        " cast(null as integer) CODIGOCABECALHO, cast(null as integer) CODIGOCONTA, REV.CODIGOPESSOAFIN,"
        " cast(RE.CODIGOIMOVEL as varchar(100)) CODIGOIMOVEL, 0 PARCELA, 0 TOTALPARCELA, 0 SITUACAODOC,"
        " cast(RE.CODIGORECIBO as varchar(20)) DOCUMENTO, cast(null as varchar(100)) HISTORICO, RE.DTLANCAMENTO DTLCTO,"
        " RE.DTVENCIMENTO DTVENCTO, 0 JURO, RE.VLRMULTA - RE.VLRALUGUEL MULTA, 0 TARIFA, 0 DESCONTO, 0 CODIGOBOLETO,"
        " RE.VLRALUGUEL VALOR, 1 as ORIGEMLCTOCAIXA from RECIBO RE join RECIBOEVENTO REV on REV.CODIGOESCRIT ="
        " RE.CODIGOESCRIT and REV.CODIGORECIBO = RE.CODIGORECIBO left join RECIBOTITULOS RT on RT.CODIGOESCRIT ="
        " RE.CODIGOESCRIT and RT.CODIGORECIBO = RE.CODIGORECIBO and RT.CODIGOIMOVEL = RE.CODIGOIMOVEL and"
        " RT.CODIGOPESSOAFIN = REV.CODIGOPESSOAFIN left join TITULOS TI on TI.CODIGOESCRIT = RE.CODIGOESCRIT and"
        " TI.CODIGOTITULO = RT.CODIGOTITULO and TI.CODIGOPESSOAFIN = RT.CODIGOPESSOAFIN where RE.CODIGOESCRIT = ?"
        " and REV.TIPOPESSOA = 2 and TI.CODIGOTITULO is null");
    binds << FCODIGOESCRIT;
    sql += FiltroCliente(QStringLiteral("REV.CODIGOPESSOAFIN"), binds);
  }

  // Commissions receivable on sales.
  sql += QStringLiteral(
      " union all select 0 CODIGORECIBO, RE.CODIGOESCRIT, RE.CODIGOCOMISSAOREC CODIGOTITULO, RE.CODIGOVENDA"
      " CODIGOCABECALHO, 0 CODIGOCONTA, RC.CODIGOPESSOAFIN, (select IM.IMOVEIS from IMOVEISVENDA(RE.CODIGOESCRIT,"
      " RE.CODIGOVENDA) IM) CODIGOIMOVEL, RE.CODIGOCOMISSAOREC PARCELA, RC.QTDPARCELA TOTALPARCELA, RE.SITUACAODOC,"
      " cast(RC.DOCUMENTO as varchar(20)) DOCUMENTO, cast('' as varchar(100)) HISTORICO, RE.DATAEMISSAO DTLCTO,"
      " RE.DATAVENCIMENTO DTVENCTO, 0 JURO, 0 MULTA, 0 TARIFA, 0 DESCONTO, RE.CODIGOBOLETO, RE.VALOR, 3"
      " ORIGEMLCTOCAIXA from VENDACOMISSAORECEBER RE join VENDACOMISSAORECEBERCAB RC on RC.CODIGOESCRIT ="
      " RE.CODIGOESCRIT and RC.CODIGOVENDA = RE.CODIGOVENDA where RE.CODIGOESCRIT = ?");
  binds << FCODIGOESCRIT;
  if (codigo != 0) {
    // The link is matched by sale as well as by commission number, since the commission number
    // also serves as the instalment within a sale.
    sql += QStringLiteral(
        " and RE.CODIGOCOMISSAOREC in (select CO.CODIGOCOMISSAOREC from KUXACERTOCOR CO where CO.CODIGOESCRIT ="
        " RE.CODIGOESCRIT and CO.CODIGOVENDA = RE.CODIGOVENDA and CO.CODIGOACERTO = ?)");
    binds << codigo;
  } else {
    sql += QStringLiteral(" and RE.SITUACAODOC = 1");
    sql += FiltroCliente(QStringLiteral("RC.CODIGOPESSOAFIN"), binds);
  }
  // By the number of instalments, then steadily by due date and code.
  return sql + QStringLiteral(" order by 9, 14, 3");
}

// Loads the origin lines and, for a stored negotiation, the rest of its data. FNegociacao must
// already hold the code, because both the query and the marking of lines depend on it. The grid's
// controls are off during the load and come back at the end.
void TnKuxDPNegociacao::CarregarCds() {
  TnFraProgresso& progresso = GetProgresso();
  nClientDataSet.disableControls();
  nClientDataSet.emptyDataSet();
  QVariantList binds;
  const QString sql = GetSQLTitulos(1, binds);
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  // The rows are copied to memory first, because the number of lines is needed for the progress
  // display before the first one is processed.
  std::vector<QVariantList> linhas;
  QSqlRecord rec;
  while (q.next()) {
    rec = q.record();
    QVariantList l;
    for (int i = 0; i < rec.count(); ++i) l << q.value(i);
    linhas.push_back(std::move(l));
  }
  // Column positions of the union, named once.
  FCODIGOPESSOAFINOrigem = linhas.empty() ? 0 : inteiro(linhas.front().at(5));
  progresso.ConfigurarProgressoTotal(
      static_cast<int>(linhas.size()),
      QStringLiteral("Processando origens: ") +
          FormatarDecimal(Decimal(static_cast<int>(linhas.size())), QStringLiteral("#,##0")));
  int registro = 0;
  for (const QVariantList& l : linhas) {
    ++registro;
    const auto v = [&](int i) { return l.at(i); };
    nClientDataSet.append();
    nClientDataSet["HASHCODE"].setValue(registro);
    // The displayed text is overwritten from the weakest to the strongest source: title 45 gives
    // "45", receipt 812 gives "812(R)", and a header 30 with instalment 2 of 6 gives "30  2/6".
    // LerArquivo finds titles by this text, so a change of format also changes what its files must
    // contain.
    QString tituloRecibo;
    if (inteiro(v(2)) < 1) {
      nClientDataSet["CODIGOTITULO"].clear();
    } else {
      nClientDataSet["CODIGOTITULO"].setValue(inteiro(v(2)));
      tituloRecibo = QString::number(inteiro(v(2)));
    }
    if (inteiro(v(0)) < 1) {
      nClientDataSet["CODIGORECIBO"].clear();
    } else {
      nClientDataSet["CODIGORECIBO"].setValue(inteiro(v(0)));
      tituloRecibo = QString::number(inteiro(v(0))) + QStringLiteral("(R)");
    }
    if (inteiro(v(3)) < 1) {
      nClientDataSet["CODIGOCABECALHO"].clear();
    } else {
      nClientDataSet["CODIGOCABECALHO"].setValue(inteiro(v(3)));
      tituloRecibo = QStringLiteral("%1  %2/%3").arg(inteiro(v(3))).arg(inteiro(v(7))).arg(inteiro(v(8)));
    }
    nClientDataSet["TITULORECIBO"].setValue(tituloRecibo);
    nClientDataSet["CodigoEscrit"].setValue(v(1));
    nClientDataSet["CODIGOIMOVEL"].setValue(texto(v(6)));
    nClientDataSet["CODIGOPESSOAFIN"].setValue(v(5));
    nClientDataSet["SITUACAODOC"].setValue(inteiro(v(9)));
    nClientDataSet["DTVENCTO"].setValue(v(13));
    nClientDataSet["DOCUMENTO"].setValue(texto(v(10)));
    nClientDataSet["HISTORICO"].setValue(texto(v(11)));
    nClientDataSet["DTLCTO"].setValue(v(12));
    nClientDataSet["ORIGEMLCTOCAIXA"].setValue(inteiro(v(20)));
    // A line starts with its recorded fine but with zero interest and zero discount, whatever the
    // query returned for those two. A value of 500,00 with a fine of 10,00 therefore starts at a
    // total of 510,00.
    const Decimal valor = dec(v(19));
    const Decimal multa = dec(v(15));
    nClientDataSet["VALORNOMINAL"].setValue(valor.toVariant());
    nClientDataSet["DESCONTO"].setValue(Decimal().toVariant());
    nClientDataSet["JURO"].setValue(Decimal().toVariant());
    nClientDataSet["MULTA"].setValue(multa.toVariant());
    nClientDataSet["MULTAMODULO"].setValue(multa.toVariant());
    nClientDataSet["VALORTOTAL"].setValue((valor + multa).toVariant());
    if (inteiro(v(4)) > 0) nClientDataSet["CODIGOCONTA"].setValue(inteiro(v(4)));
    nClientDataSet["SELECIONAR"].setValue(FNegociacao.CODIGOACERTO > 0 ? 1 : 0);
    nClientDataSet.post();
    // The entry is built from the current line, so this has to follow the post and come before the
    // next append.
    if (FNegociacao.CODIGOACERTO > 0) AdicionarOrigem();
    progresso.IncProgressoTotal();
  }
  // The negotiation's own data comes first, because filling the instalment lines uses its client
  // and account.
  if (FNegociacao.CODIGOACERTO > 0) {
    CarregarNegociacao();
    CarregarCdsDestinos();
  }
  nClientDataSet.first();
  nClientDataSet.enableControls();
  FDetalhar = !nClientDataSet.isEmpty();
}

// Completes FNegociacao from the stored record. When no record is found the object keeps what
// CarregarParametros put there.
void TnKuxDPNegociacao::CarregarNegociacao() {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB, CODIGOPESSOAFIN, CODIGOCONTA, CODIGOHISTCTB,"
                     " COMPLEMENTO, PARCELAS, VALORNEGOCIACAO, DATAVENCTO, TIPOVENCTO, DIASVENCTO, TAXAJURO, TARIFA,"
                     " CODIGOEMPRESACFGBOLETO from KUXACERTONEGOCIACAO where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
      {FCODIGOESCRIT, FCodigoAcerto});
  if (q.next()) {
    FNegociacao.CodigoEscrit = q.value(0).toInt();
    FNegociacao.CODIGOACERTO = q.value(1).toInt();
    FNegociacao.CodigoCabecalho = inteiro(q.value(2));
    FNegociacao.CODIGOPESSOAFIN = inteiro(q.value(3));
    FNegociacao.CodigoConta = inteiro(q.value(4));
    FNegociacao.CodigoHistorico = inteiro(q.value(5));
    FNegociacao.COMPLEMENTO = texto(q.value(6));
    FNegociacao.Parcelas = inteiro(q.value(7));
    FNegociacao.PrimeiroVencimento = q.value(9).toDate();
    FNegociacao.TipoVencimento = inteiro(q.value(10));
    FNegociacao.Prazo = inteiro(q.value(11));
    FNegociacao.TaxaJuros = dec(q.value(12));
    FNegociacao.Tarifa = dec(q.value(13));
    FNegociacao.ConfigBoleto = inteiro(q.value(14));
  }
}

// Rebuilds the list of instalments from the receivables that the negotiation created. The
// instalment number is counted from the query's order and not read from the row.
void TnKuxDPNegociacao::CarregarCdsDestinos() {
  FNegociacao.ListaTitulosSaida.clear();
  QVariantList binds;
  QSqlQuery q = nDMConexao().ExecuteQuery(GetSQLTitulos(2, binds), binds);
  int parcela = 0;
  while (q.next()) {
    kux::TnNegociacaoTitulos t;
    t.Parcela = ++parcela;
    t.CodigoEscrit = q.value(1).toInt();
    t.CodigoTitulo = q.value(2).toInt();
    t.CodigoCabecalho = inteiro(q.value(3));
    t.CODIGOPESSOAFIN = inteiro(q.value(5));
    t.Documento = texto(q.value(10));
    t.SituacaoDoc = static_cast<int>(kux::TSituacaoDoc::sdAberto);
    t.DataLcto = q.value(12).toDate();
    t.DataVencto = q.value(13).toDate();
    // A nominal value of 100,00 with 2,00 interest, 1,00 fine, 3,50 fee and 0,50 discount gives
    // the total 106,00 below.
    t.ValorNominal = dec(q.value(19));
    t.ValorJuros = dec(q.value(14));
    t.Multa = dec(q.value(15));
    t.Tarifa = dec(q.value(16));
    t.Desconto = dec(q.value(17));
    // The fee belongs to the instalment's total as it was planned.
    t.ValorTotal = t.ValorNominal + t.ValorJuros + t.Multa + t.Tarifa - t.Desconto;
    t.Historico = texto(q.value(11));
    t.CodigoConta = inteiro(q.value(4));
    t.Boleto = inteiro(q.value(18));
    t.OrigemLcto = inteiro(q.value(20));
    FNegociacao.AddSaida(t);
  }
  CarregarParcelas();
}

// Replaces the shown instalments by those in ListaTitulosSaida. It leaves the totals alone, so
// callers run RecalcularTotais afterwards; that method looks at whether these lines exist.
void TnKuxDPNegociacao::CarregarParcelas() {
  CdsDestino.disableControls();
  CdsDestino.emptyDataSet();
  for (const kux::TnNegociacaoTitulos& p : FNegociacao.ListaTitulosSaida) {
    CdsDestino.append();
    CdsDestino["HASHCODE"].setValue(p.Parcela);
    CdsDestino["PARCELA"].setValue(p.Parcela);
    CdsDestino["DTLCTO"].setValue(p.DataLcto);
    CdsDestino["DTVENCTO"].setValue(p.DataVencto);
    CdsDestino["VALORNOMINAL"].setValue(p.ValorNominal.toVariant());
    CdsDestino["JURO"].setValue(p.ValorJuros.toVariant());
    CdsDestino["MULTA"].setValue(p.Multa.toVariant());
    CdsDestino["DESCONTO"].setValue(p.Desconto.toVariant());
    CdsDestino["TARIFA"].setValue(p.Tarifa.toVariant());
    CdsDestino["VALORTOTAL"].setValue(p.ValorTotal.toVariant());
    CdsDestino["CODIGOPESSOAFIN"].setValue(FNegociacao.CODIGOPESSOAFIN);
    // Without an account the column stays null and does not show a 0.
    if (FNegociacao.CodigoConta > 0) CdsDestino["CODIGOCONTA"].setValue(FNegociacao.CodigoConta);
    CdsDestino["CodigoEscrit"].setValue(FCODIGOESCRIT);
    CdsDestino.post();
  }
  CdsDestino.first();
  CdsDestino.enableControls();
}

// The title on the grid's current line.
static kux::TnNegociacaoTitulos TituloDaLinha(const Dataset& d) {
  // HashCode travels with the copy, since it is what DelEntrada later uses to take the same title
  // out again. The values are a snapshot: a later change of the line reaches FNegociacao only
  // through another copy.
  kux::TnNegociacaoTitulos t;
  t.HashCode = static_cast<int>(d["HASHCODE"].asInteger());
  t.CodigoEscrit = static_cast<int>(d["CodigoEscrit"].asInteger());
  t.CodigoRecibo = static_cast<int>(d["CODIGORECIBO"].asInteger());
  t.CodigoCabecalho = static_cast<int>(d["CODIGOCABECALHO"].asInteger());
  t.CodigoImovel = d["CODIGOIMOVEL"].asString();
  t.CodigoTitulo = static_cast<int>(d["CODIGOTITULO"].asInteger());
  t.CODIGOPESSOAFIN = static_cast<int>(d["CODIGOPESSOAFIN"].asInteger());
  t.Documento = d["DOCUMENTO"].asString();
  t.SituacaoDoc = static_cast<int>(d["SITUACAODOC"].asInteger());
  t.DataLcto = d["DTLCTO"].asDate();
  t.DataVencto = d["DTVENCTO"].asDate();
  t.ValorNominal = d["VALORNOMINAL"].asDecimal();
  t.ValorTotal = d["VALORTOTAL"].asDecimal();
  t.ValorJuros = d["JURO"].asDecimal();
  t.TaxaJuros = d["TAXAJUROS"].asDecimal();
  t.Desconto = d["DESCONTO"].asDecimal();
  t.Multa = d["MULTA"].asDecimal();
  t.Historico = d["HISTORICO"].asString();
  t.CodigoConta = static_cast<int>(d["CODIGOCONTA"].asInteger());
  t.OrigemLcto = static_cast<int>(d["ORIGEMLCTOCAIXA"].asInteger());
  return t;
}

// Hands the current line to the title dialog, which takes its data from TituloAtual.
void TnKuxDPNegociacao::AtribuirTituloAtual() { FNegociacao.TituloAtual = TituloDaLinha(nClientDataSet); }

// Brings the dialog's result back to the grid line and marks it. The line is left in edit mode, so
// the caller has to post it before it is read again.
void TnKuxDPNegociacao::CopiarTituloAtualParaLinha() {
  const kux::TnNegociacaoTitulos& t = FNegociacao.TituloAtual;
  if (nClientDataSet.state() == DataSetState::Browse) nClientDataSet.edit();
  nClientDataSet["VALORTOTAL"].setValue(t.ValorTotal.toVariant());
  nClientDataSet["JURO"].setValue(t.ValorJuros.toVariant());
  nClientDataSet["TAXAJUROS"].setValue(t.TaxaJuros.toVariant());
  nClientDataSet["MULTA"].setValue(t.Multa.toVariant());
  nClientDataSet["DESCONTO"].setValue(t.Desconto.toVariant());
  nClientDataSet["SELECIONAR"].setValue(1);
}

void TnKuxDPNegociacao::AdicionarOrigem() { FNegociacao.AddEntrada(TituloDaLinha(nClientDataSet)); }

// A plan was calculated from the present selection, so changing the selection makes it void. With
// no plan there is nothing to ask. The dialog answers with the index of the button, 0 being "Sim";
// any other answer keeps the plan and returns false.
bool TnKuxDPNegociacao::ConfirmarTrocaSelecao() {
  if (FNegociacao.ListaTitulosSaida.empty()) return true;
  if (Dialogs::current().nMessageDlg(kPergunta, DlgKind::Confirmation,
                                     {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return false;
  CancelarNegociacao();
  return true;
}

// Drops the plan but keeps the marked titles, unlike actCancelarExecute, which empties the whole
// page.
void TnKuxDPNegociacao::CancelarNegociacao() {
  CdsDestino.emptyDataSet();
  FNegociacao.ListaTitulosSaida.clear();
  RecalcularTotais();
}

// Switches the mark of the current title. Unmarking is done here at once, while marking goes
// through Detalhamento and happens only if that dialog is confirmed. Titles of a stored
// negotiation cannot be switched.
void TnKuxDPNegociacao::MarcarOrigem() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  // A negotiated title stays as it is.
  if (nClientDataSet["SITUACAODOC"].asInteger() == static_cast<int>(kux::TSituacaoDoc::sdNegociado)) return;
  if (FNegociacao.CODIGOACERTO > 0) return;
  if (!ConfirmarTrocaSelecao()) return;
  // Unmarking returns the line to its loaded state. If a title of 500,00 with a loaded fine of
  // 10,00 was raised to a fine of 25,00 plus interest, it goes back to 10,00 and a total of
  // 510,00, and its entry leaves the negotiation.
  if (nClientDataSet["SELECIONAR"].asInteger() == 1) {
    nClientDataSet.edit();
    nClientDataSet["JURO"].setValue(Decimal().toVariant());
    nClientDataSet["TAXAJUROS"].setValue(Decimal().toVariant());
    nClientDataSet["DESCONTO"].setValue(Decimal().toVariant());
    const Decimal multa =
        nClientDataSet["MULTAMODULO"].isNull() ? Decimal() : nClientDataSet["MULTAMODULO"].asDecimal();
    nClientDataSet["MULTA"].setValue(multa.toVariant());
    nClientDataSet["VALORTOTAL"].setValue((nClientDataSet["VALORNOMINAL"].asDecimal() + multa).toVariant());
    nClientDataSet["SELECIONAR"].setValue(0);
    nClientDataSet.post();
    FNegociacao.DelEntrada(static_cast<int>(nClientDataSet["HASHCODE"].asInteger()));
    RecalcularTotais();
    return;
  }
  // Any plan is gone at this point, and without one RecalcularTotais leaves FDetalhar on, so the
  // dialog can open.
  Detalhamento();
}

// Opens the title dialog for the current line and, once confirmed, takes its result over. The
// order of the last steps matters: the result goes to the line, the line is posted, the entry is
// built from the line, and the totals are then taken from the entries.
void TnKuxDPNegociacao::Detalhamento() {
  if (!FDetalhar || nClientDataSet.isEmpty()) return;
  AtribuirTituloAtual();
  DMPtr<TnKuxDPNegociacaoTitulo> dlg =
      CriarDMNovoAs<TnKuxDPNegociacaoTitulo>(QStringLiteral("TnKuxDPNegociacaoTitulo"));
  dlg->CarregarTitulo();
  UiService::current().ShowFormModal(*dlg, nullptr, 900, 450);
  // Only a recalculation that went through selects the title.
  if (!dlg->Confirmado()) return;
  CopiarTituloAtualParaLinha();
  nClientDataSet.post();
  AdicionarOrigem();
  RecalcularTotais();
}

// Does without a screen what Detalhamento does with one: the same dialog class is run as a process
// with the three values set as its parameters. On failure it returns false and the grid line is
// not changed. An empty grid also returns false, but without a text in erro.
bool TnKuxDPNegociacao::RecalcularOrigem(const Decimal& multa, const Decimal& taxa, const Decimal& desconto,
                                         QString* erro) {
  if (nClientDataSet.isEmpty()) return false;
  if (nClientDataSet["SITUACAODOC"].asInteger() == static_cast<int>(kux::TSituacaoDoc::sdNegociado)) {
    if (erro) *erro = QStringLiteral("O título já foi negociado.");
    return false;
  }
  AtribuirTituloAtual();
  // The dialog may change TituloAtual before it fails, so the earlier state is kept to be put
  // back.
  const kux::TnNegociacaoTitulos antes = FNegociacao.TituloAtual;
  DMPtr<TnKuxDPNegociacaoTitulo> dlg =
      CriarDMNovoAs<TnKuxDPNegociacaoTitulo>(QStringLiteral("TnKuxDPNegociacaoTitulo"));
  dlg->CarregarTitulo();
  dlg->Param(QStringLiteral("pMulta")).SetAsDecimal(multa);
  dlg->Param(QStringLiteral("pTaxaJuro")).SetAsDecimal(taxa);
  dlg->Param(QStringLiteral("pDesconto")).SetAsDecimal(desconto);
  const RunResult r = ProcessRunner().run(*dlg);
  if (r.status != RunResult::Status::Concluido || !dlg->Confirmado()) {
    FNegociacao.TituloAtual = antes;
    if (erro) *erro = r.mensagem;
    return false;
  }
  CopiarTituloAtualParaLinha();
  nClientDataSet.post();
  AdicionarOrigem();
  RecalcularTotais();
  return true;
}

// Plans the instalments in the dialog, which works on the marked titles in FNegociacao. Confirmar
// is called only after the window was accepted, and the instalment lines are refreshed only if it
// agrees. The totals are recalculated in either case.
void TnKuxDPNegociacao::Negociar() {
  if (!FNegociar) return;
  DMPtr<TnKuxDPNegociacaoDetalhamento> dlg =
      CriarDMNovoAs<TnKuxDPNegociacaoDetalhamento>(QStringLiteral("TnKuxDPNegociacaoDetalhamento"));
  dlg->CarregarNegociacao();
  const bool confirmado = UiService::current().ShowFormModal(*dlg, nullptr, 1000, 800);
  if (confirmado && dlg->Confirmar()) CarregarParcelas();
  RecalcularTotais();
}

// Plans the instalments without a screen from pairs of alias and value. A value that its parameter
// refuses ends the call at once, with the alias in front of the message. The existing plan's lines
// are refreshed only after both the run and Confirmar succeed.
bool TnKuxDPNegociacao::Planejar(const QMap<QString, QString>& parametros, QString* erro) {
  DMPtr<TnKuxDPNegociacaoDetalhamento> dlg =
      CriarDMNovoAs<TnKuxDPNegociacaoDetalhamento>(QStringLiteral("TnKuxDPNegociacaoDetalhamento"));
  dlg->CarregarNegociacao();
  for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) {
    try {
      dlg->Param(it.key()).SetAsString(it.value());
    } catch (const EnParam& e) {
      if (erro) *erro = it.key() + QStringLiteral(": ") + e.mensagem();
      return false;
    }
  }
  const RunResult r = ProcessRunner().run(*dlg);
  if (r.status != RunResult::Status::Concluido || !dlg->Confirmar()) {
    if (erro) *erro = (r.item.isEmpty() ? QString() : r.item + QStringLiteral(": ")) + r.mensagem;
    return false;
  }
  CarregarParcelas();
  RecalcularTotais();
  return true;
}

// Decides what the page offers, from the totals and from whether the negotiation is new. With
// origins of 1.000,00 and no plan, planning and title details are open and saving is closed. Once
// a plan of 1.050,00 exists, saving opens and the details close. A stored negotiation can be
// deleted, and its boletos printed if it has a boleto configuration and a total other than zero.
void TnKuxDPNegociacao::RecalcularTotais() {
  const Decimal origem = FNegociacao.GetTotalEntrada();
  const Decimal destino = FNegociacao.GetTotalSaida();
  const bool nova = FNegociacao.CODIGOACERTO == 0;
  FDetalhar = !nClientDataSet.isEmpty() && CdsDestino.isEmpty() && nova;
  FTotalOrigem = FormatarDecimal(origem);
  FNegociar = !origem.isZero() && nova;
  FExcluir = FNegociacao.CODIGOACERTO > 0;
  FBoleto = !origem.isZero() && FNegociacao.CODIGOACERTO > 0 && FNegociacao.ConfigBoleto > 0;
  FTotalDestino = FormatarDecimal(destino);
  SetTemAlteracao(origem.sign() > 0 && destino.sign() > 0 && nova);
  Avisar();
}

// A run without a screen has no callback, so the check is needed before the call.
void TnKuxDPNegociacao::Avisar() {
  if (OnEstadoAlterado) OnEstadoAlterado();
}

// Leaving the page is allowed in any state, but planning and deleting are shut until
// RecalcularTotais opens them again.
void TnKuxDPNegociacao::nPageControlOnChanging(bool& allow) {
  allow = true;
  FNegociar = false;
  FExcluir = false;
}

void TnKuxDPNegociacao::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & Qt::ControlModifier)) {
    // Setting the key to 0 marks it as handled, so that the grid does not also treat it as a plain
    // Enter.
    key = 0;
    MarcarOrigem();
  }
}

// Shows the text of marked lines in green; like LinhaDestacada it reads the line by index and
// leaves the current record alone.
TnDMPowerParamGrid::EstiloCelula TnKuxDPNegociacao::PegarEstiloCelula(int linha, const QString&) const {
  const Field* f = nClientDataSet.findField(QStringLiteral("SELECIONAR"));
  if (f && nClientDataSet.valueAt(linha, f->index()).toInt() == 1) return {.texto = 0x008000};
  return {};
}

void TnKuxDPNegociacao::MensagensDaNegociacao() {
  for (const kux::TMensagem& m : FNegociacao.ListaMensagens) Msg(m.Tipo, m.Mensagem);
  if (OnMensagens) OnMensagens();
}

// Saves the negotiation and then empties the page. It does nothing unless RecalcularTotais found a
// new negotiation with both totals positive, and it returns no result: a caller learns of success
// from FCabecalhoGravado.
void TnKuxDPNegociacao::actGravarExecute(QObject*) {
  if (!GetTemAlteracao()) return;
  LimparMsgLista();
  const bool gravou = FNegociacao.Salvar();
  const int configuracao = FNegociacao.ConfigBoleto;
  MensagensDaNegociacao();
  // A refused save keeps the selection and the plan as they were.
  if (!gravou || !FNegociacao.CommitTransacao) {
    Avisar();
    return;
  }
  // The header's code is kept here because actCancelarExecute clears FNegociacao at the end.
  FCabecalhoGravado = FNegociacao.CodigoCabecalho;
  // Printing has to come before actCancelarExecute, because Boletos finds the instalments by the
  // office and header held in FNegociacao.
  if (configuracao > 0 &&
      Dialogs::current().nMessageDlg(QStringLiteral("Desejas imprimir os boletos ?"), DlgKind::Confirmation,
                                     {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0)
    Boletos();
  AtualizarDM(QStringLiteral("TnKuxDMKuxContaReceberCab"));
  actCancelarExecute();
}

void TnKuxDPNegociacao::actCancelarExecute(QObject*) {
  nClientDataSet.emptyDataSet();
  CdsDestino.emptyDataSet();
  // Clearing the negotiation would also lose the messages of the save or deletion that led here,
  // so they are copied out and put back.
  const kux::TListaMensagens mensagens = FNegociacao.ListaMensagens;
  FNegociacao.Clear();
  FNegociacao.ListaMensagens = mensagens;
  FDetalhar = FNegociar = FExcluir = FBoleto = false;
  FTotalOrigem = FTotalDestino = QStringLiteral("0,00");
  SetTemAlteracao(false);
  if (OnEstadoAlterado) SetActivePageIndexExecute(0);
  Avisar();
}

// Deletes the stored negotiation after a question. It returns nothing, so FExcluida, set only
// after a committed deletion, tells the caller what happened. When the deletion is not committed
// the page keeps its contents.
void TnKuxDPNegociacao::ExcluirNegociacao() {
  if (!FExcluir) return;
  if (Dialogs::current().nMessageDlg(QStringLiteral("Deseja remover a negociação ?"), DlgKind::Confirmation,
                                     {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return;
  LimparMsgLista();
  FNegociacao.Excluir();
  MensagensDaNegociacao();
  if (!FNegociacao.CommitTransacao) return;
  FExcluida = true;
  AtualizarDM(QStringLiteral("TnKuxDMKuxContaReceberCab"));
  {
    // The braces limit how long events are held back. Clearing the code would otherwise reach
    // npqPowerParamParamChange, whose work is already done by the lines that unlock client and
    // date.
    ParametrosSemEventos semEventos(npqPowerParam);
    Param(QStringLiteral("pCodigoAcerto")).Clear();
    Param(QStringLiteral("pCodigoPessoaFin")).SetEnabled(true);
    Param(QStringLiteral("pDataOper")).SetEnabled(true);
  }
  actCancelarExecute();
}

// Prints the boletos of the negotiation's instalments by running the report with their codes
// joined as "101;102;103". Instalments without a boleto are left out. A failed report is added to
// the messages and not thrown, so a save that has already happened can still finish its steps.
void TnKuxDPNegociacao::Boletos() {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select REC.CODIGOBOLETO from KUXCONTARECEBER REC where REC.CODIGOESCRIT = ? and"
                     " REC.CODIGORECEBERCAB = ? and REC.CODIGOBOLETO is not null order by REC.PARCELAREC"),
      {FNegociacao.CodigoEscrit, FNegociacao.CodigoCabecalho});
  QStringList boletos;
  while (q.next()) boletos << q.value(0).toString();
  if (boletos.isEmpty()) {
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("A negociação não tem boletos."));
    return;
  }
  DMPtr<TnDMPowerParam> rr = CriarDMNovoAs<TnDMPowerParam>(QStringLiteral("BuroRRBoletoGrafico"));
  rr->Param(QStringLiteral("pCodigoBolRecibo")).SetAsString(boletos.join(QLatin1Char(';')));
  const RunResult r = ProcessRunner().run(*rr);
  if (r.status != RunResult::Status::Concluido) Msg(TnTipoMensagem::ntMsgErro, r.mensagem);
  for (const auto& m : rr->GetMsgLista().roots()) Msg(m->kind, m->text);
}

// Writes one line of nine fields per title. The first two are the source and the title's text with
// single spaces, which is the form in which LerArquivo looks titles up. The grid's current record
// is restored afterwards.
QStringList TnKuxDPNegociacao::LinhasOrigem() {
  QStringList linhas;
  const Bookmark b = nClientDataSet.bookmark();
  for (nClientDataSet.first(); !nClientDataSet.eof(); nClientDataSet.next())
    linhas << QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8;%9")
                  .arg(nClientDataSet["ORIGEMLCTOCAIXA"].asString(),
                       nClientDataSet["TITULORECIBO"].asString().simplified(),
                       nClientDataSet["CODIGOPESSOAFIN"].asString(), nClientDataSet["DOCUMENTO"].asString(),
                       nClientDataSet["DTVENCTO"].asDate().toString(QStringLiteral("dd/MM/yyyy")),
                       FormatarDecimal(nClientDataSet["VALORNOMINAL"].asDecimal()),
                       FormatarDecimal(nClientDataSet["VALORTOTAL"].asDecimal()),
                       nClientDataSet["SITUACAODOC"].asString(),
                       nClientDataSet["SELECIONAR"].asInteger() == 1 ? QStringLiteral("selecionado") : QString());
  if (b) nClientDataSet.gotoBookmark(b);
  return linhas;
}

// Marks the titles that a text file names, with the fine, rate and discount given there. The whole
// file is checked first and applied afterwards, so a mistake in the last line stops the run before
// any title is changed.
void TnKuxDPNegociacao::LerArquivo(const QString& caminho) {
  const QByteArray bruto = Nutilarquivo::LerBytes(caminho, TamanhoMaximoArquivo);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString conteudo = utf8.decode(bruto);
  if (utf8.hasError()) throw Error(QStringLiteral("Arquivo %1: o texto não está em UTF-8.").arg(caminho));
  // Maps the key of each offered title to its record number, which counts from 1.
  QHash<QString, int> porChave;
  for (int i = 1; i <= nClientDataSet.recordCount(); ++i) {
    nClientDataSet.setRecNo(i);
    porChave.insert(chaveTitulo(static_cast<int>(nClientDataSet["ORIGEMLCTOCAIXA"].asInteger()),
                                nClientDataSet["TITULORECIBO"].asString()),
                    i);
  }
  const QStringList linhas = conteudo.split(QLatin1Char('\n'));
  // Everything is read and checked before a title is touched.
  struct Pedido {
    int registro;
    Decimal multa, taxa, desconto;
    int linha;
  };
  std::vector<Pedido> pedidos;
  QSet<int> vistos;
  for (int n = 0; n < linhas.size(); ++n) {
    const QString linha = linhas.at(n).trimmed();
    // Blank lines and lines starting with "#" are skipped but still counted, so the number in an
    // error message is the one an editor shows.
    if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
    const QStringList c = linha.split(QLatin1Char(';'));
    const auto falha = [&](const QString& campo, const QString& motivo) {
      return Error(QStringLiteral("Linha %1, campo %2: %3").arg(n + 1).arg(campo, motivo));
    };
    // The fields are source, title, fine, rate and discount. "2;30 2/6;10,00;1,5;" is valid: the
    // last semicolon leaves an empty fifth field, which means no discount. Without that semicolon
    // the line has four fields and is refused.
    if (c.size() != 5) throw falha(QStringLiteral("linha"), QStringLiteral("esperados 5 campos separados por \";\"."));
    bool ok = false;
    const int origem = c.at(0).trimmed().toInt(&ok);
    if (!ok || origem < 1 || origem > 3) throw falha(QStringLiteral("origem"), QStringLiteral("use 1, 2 ou 3."));
    const auto reg = porChave.constFind(chaveTitulo(origem, c.at(1)));
    if (reg == porChave.constEnd()) throw falha(QStringLiteral("título"), QStringLiteral("título não oferecido."));
    // Two lines for the same title would make the second overwrite the values of the first, so a
    // repetition is an error.
    if (vistos.contains(*reg)) throw falha(QStringLiteral("título"), QStringLiteral("título repetido."));
    vistos.insert(*reg);
    Pedido p{*reg, {}, {}, {}, n + 1};
    const char* nomes[] = {"multa", "taxa", "desconto"};
    // The pointers lead into the local request p, so the loop must fill it before it is copied
    // into the list.
    Decimal* destinos[] = {&p.multa, &p.taxa, &p.desconto};
    for (int k = 0; k < 3; ++k) {
      const QString v = c.at(2 + k).trimmed();
      // An empty field stays at zero. This holds for the fine as well: leaving it blank sets the
      // title's fine to zero and does not keep the recorded one.
      if (v.isEmpty()) continue;
      QString motivo;
      const std::optional<Decimal> d = Decimal::tryParseBr(v, &motivo);
      if (!d) throw falha(QLatin1String(nomes[k]), motivo.isEmpty() ? QStringLiteral("valor inválido.") : motivo);
      // Fine and discount are money of the titles' columns; the rate keeps its own decimals.
      if (k != 1)
        if (const QString fora = ForaDaColuna(*d, 18, 2); !fora.isEmpty()) throw falha(QLatin1String(nomes[k]), fora);
      *destinos[k] = *d;
    }
    pedidos.push_back(p);
  }
  if (pedidos.empty()) throw Error(QStringLiteral("Arquivo %1: nenhum título a negociar.").arg(caminho));
  for (const Pedido& p : pedidos) {
    // RecalcularOrigem works on the current line, so the title has to be made current first.
    nClientDataSet.setRecNo(p.registro);
    QString erro;
    if (!RecalcularOrigem(p.multa, p.taxa, p.desconto, &erro))
      throw Error(QStringLiteral("Linha %1: %2").arg(p.linha).arg(erro));
  }
}

// Finishes a run without a screen in one of three ways. A stored negotiation with pExcluir is
// deleted. A new one with a file is marked, planned and saved. Everything else only lists the
// titles found, with the instalments if the negotiation is stored. Failures are thrown, because
// the methods called here report them by messages or flags.
void TnKuxDPNegociacao::ConcluirSemTela() {
  const bool excluir = Param(QStringLiteral("pExcluir")).GetAsBoolean();
  if (FNegociacao.CODIGOACERTO > 0) {
    if (excluir) {
      // Reset first, so that a deletion from an earlier run is not taken for this one.
      FExcluida = false;
      ExcluirNegociacao();
      if (!FExcluida) throw Error(QStringLiteral("A negociação não foi removida."));
      return;
    }
  } else if (!Param(QStringLiteral("pArquivo")).isEmpty()) {
    LerArquivo(Param(QStringLiteral("pArquivo")).GetAsString().trimmed());
    QMap<QString, QString> plano;
    // Only filled parameters are passed on; for the others the planning dialog keeps its own
    // values.
    for (const char* alias : {"pCodigoConta", "pDataVencto", "pParcela", "pTaxaJuro", "pTarifa", "pTipoVencimento",
                              "pPrazo", "pConfiguracaoBoleto", "pComplemento"}) {
      const QString a = QLatin1String(alias);
      if (!Param(a).isEmpty()) plano.insert(a, Param(a).GetAsString());
    }
    // With a list or range of clients this number is 0, and the plan is then handed over without a
    // client.
    if (FNegociacao.CODIGOPESSOAFIN > 0)
      plano.insert(QStringLiteral("pCodigoPessoaFin"), QString::number(FNegociacao.CODIGOPESSOAFIN));
    QString erro;
    if (!Planejar(plano, &erro)) throw Error(erro);
    // Reset before the save, because actGravarExecute returns nothing and a value left from an
    // earlier run would look like success.
    FCabecalhoGravado = 0;
    // Nothing to save is said with its rule, not only as a save that did not happen.
    if (!GetTemAlteracao()) {
      // These are the two conditions under which RecalcularTotais leaves saving closed for a new
      // negotiation. They are tested here to name the one that failed, the origins first.
      const Decimal origem = FNegociacao.GetTotalEntrada(), destino = FNegociacao.GetTotalSaida();
      if (origem.sign() <= 0)
        throw Error(QStringLiteral("A negociação não foi gravada: o total dos títulos negociados (%1) não é positivo.")
                        .arg(FormatarDecimal(origem)));
      if (destino.sign() <= 0)
        throw Error(QStringLiteral("A negociação não foi gravada: o total das novas parcelas (%1) não é positivo.")
                        .arg(FormatarDecimal(destino)));
    }
    actGravarExecute();
    if (FCabecalhoGravado == 0) throw Error(QStringLiteral("A negociação não foi gravada."));
    const int cab = FCabecalhoGravado;
    // The save has emptied the page and FNegociacao, so the instalments are read back from the
    // database, by the page's own copy of the office and the header's code.
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select PARCELAREC, DATAVENCIMENTOREC, VALORREC, CODIGORECEBER from KUXCONTARECEBER where"
                       " CODIGOESCRIT = ? and CODIGORECEBERCAB = ? order by PARCELAREC"),
        {FCODIGOESCRIT, cab});
    while (q.next())
      Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Parcela %1: vencimento %2, valor %3 (título %4)")
                                               .arg(q.value(0).toInt())
                                               .arg(q.value(1).toDate().toString(QStringLiteral("dd/MM/yyyy")))
                                               .arg(FormatarDecimal(dec(q.value(2))))
                                               .arg(q.value(3).toInt()));
    return;
  }
  Msg(TnTipoMensagem::ntMsgInformacao, FRodape);
  if (!FPessoaOrigem.trimmed().isEmpty())
    Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Origem: ") + FPessoaOrigem);
  if (!FPessoaDestino.trimmed().isEmpty())
    Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Destino: ") + FPessoaDestino);
  for (const QString& l : LinhasOrigem()) Msg(TnTipoMensagem::ntMsgInformacao, l);
  if (FNegociacao.CODIGOACERTO > 0)
    for (const kux::TnNegociacaoTitulos& p : FNegociacao.ListaTitulosSaida)
      Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("Parcela %1: vencimento %2, valor %3")
                                               .arg(p.Parcela)
                                               .arg(p.DataVencto.toString(QStringLiteral("dd/MM/yyyy")))
                                               .arg(FormatarDecimal(p.ValorTotal)));
}

// Opened only as a page of the work area (or by code), never from a menu item
// of its own; it writes, so it keeps a right of its own.
static const ClassRegistrar registro{{
    .name = "TnKuxDPNegociacao",
    .kind = "DP",
    .create = fabrica<TnKuxDPNegociacao>,
    .menus = {{.category = kCategoria,
               .caption = "Negociação",
               .index = 10,
               .verificaSelecao = "CodigoEscrit",
               .criarMenu = false,
               .modules = {Modulo::nKux}}},
}};
