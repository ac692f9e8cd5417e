#include "ZuliDPGerarJurosNotasAberto.h"

#include <platform/linhas_em_edicao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/parametros_periodo.h>

#include <QScopeGuard>

#include "ZuliCalculoInadimplencia.h"
#include "ZuliPkMenus.h"

using namespace platform;

TZuliDPGerarJurosNotasAberto::TZuliDPGerarJurosNotasAberto(QObject* parent) : TnDMPowerParamTab(parent) {
  // Computing only reads; the save opens its own transaction.
  FNaoCriarTrans = true;
}

void TZuliDPGerarJurosNotasAberto::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamTab::ConfigurarParametros(params);
  const QString hoje = Clock::current().today().toString(QStringLiteral("dd/MM/yyyy"));
  AddParamEscritorio(params, 10);
  params.AddParam({.alias = "pCodigoServicoEscrit",
                   .caption = "Serviço",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 20,
                   .dictionary = "CODIGOSERVICOESCRIT",
                   .required = true});
  params.AddParam({.alias = "pDataGeracao",
                   .caption = "Data Geração",
                   .kind = TnTipoParam::ntpData,
                   .position = 30,
                   .dictionary = "DICDATA",
                   .required = true,
                   .defaultValue = hoje});
  params.AddParam({.alias = "pTipoCalculo",
                   .caption = "Tipo Cálculo",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 40,
                   .list = "Cfg. Conta Caixa=1;Moeda=2;Valor Fixo=3",
                   .required = true,
                   .defaultValue = "1"});
  params.AddParam({.alias = "pValorJuros",
                   .caption = "Valor Juros (%)",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 45,
                   .dictionary = "DICPERCENTUAL",
                   .hint = "Informe o percentual de juros",
                   .enabled = false});
  params.AddParam({.alias = "pDataBaseJuros",
                   .caption = "Data Base Inicial Juros",
                   .kind = TnTipoParam::ntpData,
                   .position = 46,
                   .dictionary = "DicData",
                   .hint = "Informe a data base para calculo de juros"});
  params.AddParam({.alias = "pDataBaseCalculo",
                   .caption = "Data Base Cálculo",
                   .kind = TnTipoParam::ntpData,
                   .position = 50,
                   .dictionary = "DICDATA",
                   .required = true,
                   .defaultValue = hoje});
  params.AddParam({.alias = "pCodigoMoeda",
                   .caption = "Moeda",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 60,
                   .dictionary = "CODIGOMOEDA",
                   .enabled = false});
  params.AddParam({.alias = "pCodigoCliente",
                   .caption = "Cliente",
                   .kind = TnTipoParam::ntpMultiSelecao,
                   .position = 70,
                   .dictionary = "CODIGOCLIENTE",
                   .lookupClass = "TZuliDCCliente"});
}

void TZuliDPGerarJurosNotasAberto::DataModuleCreate() {
  TnDMPowerParamTab::DataModuleCreate();
  SetActionGravar(true);
  SetMsgExibir(true);
  SetDBGridReadOnly(false);
  SetPesquisa(false);
  SetDBGridConfirmaExclusao(false);
  nClientDataSet.setFieldDefs({
      {.name = "CodigoCliente", .type = FieldType::Integer, .label = "Código Cliente", .readOnly = true},
      {.name = "NomeCliente", .type = FieldType::String, .size = 200, .label = "Cliente", .readOnly = true},
      {.name = "Juros", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Juros"},
      {.name = "Gerar", .type = FieldType::Integer, .label = "Gerar"},
  });
  nClientDataSet.createDataSet();
  nClientDataSet.setIndexFieldNames(QStringLiteral("CodigoCliente"));
  nClientDataSet.events.BeforeDelete.connect([](Dataset& ds) {
    if (!ds.controlsDisabled()) throw EAbort();
  });
  ColunasGrade = {
      {.name = "CodigoCliente", .type = FieldType::Integer, .label = "Código Cliente", .readOnly = true},
      {.name = "NomeCliente", .type = FieldType::String, .size = 200, .label = "Cliente", .readOnly = true},
      {.name = "Juros",
       .type = FieldType::Decimal,
       .precision = 18,
       .scale = 2,
       .label = "Juros",
       .displayFormat = "#,##0.00"},
      {.name = "Gerar", .type = FieldType::Integer, .label = "Gerar", .pickList = "Sim=1;Não=0"},
  };
  SetPaginaGrade(CriarTab(QStringLiteral("Juros Calculados")));
  AddAcaoGrade({QStringLiteral("Gerar Serviços Variáveis"), QStringLiteral("Gerar Serviços Variáveis"),
                QStringLiteral("F4"), [this] { Gravar(); }});
  AddAcaoGrade({QStringLiteral("Inverter Seleção"), QStringLiteral("Definir Juros a Serem Gerados Como Serviços"),
                QStringLiteral("Ctrl+Ins"), [this] { Marcar(-1); }});
  AddAcaoGrade({QStringLiteral("Marcar todas para Sim"), QStringLiteral("Definir Juros a Serem Gerados Como Serviços"),
                QString(), [this] { Marcar(1); }});
  AddAcaoGrade({QStringLiteral("Marcar todas para Não"), QStringLiteral("Definir Juros a Serem Gerados Como Serviços"),
                QString(), [this] { Marcar(0); }});
  LinhaDestacada = [this](int linha) {
    const Dataset& ds = nClientDataSet;
    return ds.active() && linha >= 0 && linha < ds.recordCount() && ds.valueAt(linha, ds["Gerar"].index()).toInt() == 1;
  };
}

void TZuliDPGerarJurosNotasAberto::npqPowerParamParamChange(TnpqParamItem& item) {
  TnDMPowerParamTab::npqPowerParamParamChange(item);
  if (item.alias().compare(QLatin1String("pTipoCalculo"), Qt::CaseInsensitive) != 0) return;
  const QString tipo = item.GetAsString().trimmed();
  Param("pCodigoMoeda").SetEnabled(tipo == QLatin1String("2"));
  Param("pCodigoMoeda").SetRequired(tipo == QLatin1String("2"));
  Param("pValorJuros").SetEnabled(tipo == QLatin1String("3"));
  Param("pValorJuros").SetRequired(tipo == QLatin1String("3"));
  Param("pDataBaseJuros").SetEnabled(tipo != QLatin1String("3"));
}

void TZuliDPGerarJurosNotasAberto::ValidarDado() {
  TnDMPowerParamTab::ValidarDado();
  const QString tipo = Param("pTipoCalculo").GetAsString().trimmed();
  if (tipo == QLatin1String("2") && Param("pCodigoMoeda").isEmpty())
    throw EnParam(QStringLiteral("pCodigoMoeda"), QStringLiteral("Informe a Moeda."));
  if (tipo == QLatin1String("3") && Param("pValorJuros").isEmpty())
    throw EnParam(QStringLiteral("pValorJuros"), QStringLiteral("Informe o Valor Juros (%)."));
}

std::unique_ptr<TnCalculoInadimplencia> TZuliDPGerarJurosNotasAberto::CriarCalculadora(const QDate& dataBase, int moeda,
                                                                                       int tipo) {
  return std::make_unique<TnCalculoInadimplencia>(true, dataBase, moeda, tipo);
}

void TZuliDPGerarJurosNotasAberto::Executar() {
  TnDMPowerParamTab::Executar();
  Calcular();
  if (FGravarAoExecutar && !OnEstadoAlterado) actGravarExecute();
}

void TZuliDPGerarJurosNotasAberto::Calcular() {
  const int escrit = static_cast<int>(Param("pCodigoEscrit").GetAsInteger());
  const int tipo = static_cast<int>(Param("pTipoCalculo").GetAsInteger());
  const QDate base = Param("pDataBaseCalculo").GetAsDate();
  const QDate inicioJuros = Param("pDataBaseJuros").GetAsDate();
  const int moeda = static_cast<int>(Param("pCodigoMoeda").GetAsInteger());
  const Decimal percentual = Param("pValorJuros").GetAsDecimal();
  if (!base.isValid())
    throw EnParam(QStringLiteral("pDataBaseCalculo"), QStringLiteral("Informe a Data Base Cálculo."));

  // Each open receivable of an active contract, less what its receipts and discounts settled.
  QVariantList binds{escrit};
  QString sql = QStringLiteral(
      "select cr.CODIGOCLIENTE, c.RAZAOSOCIALCLIENTE, cr.DATAVCTOCR,"
      " coalesce(cr.CODIGOCAIXACONTA, c.CODIGOCAIXACONTA), cr.VALORCR - coalesce((select sum(coalesce(cb.VALORRCTOCR,"
      " 0) + coalesce(cb.DESCONTORCTOCR, 0)) from CONTARECEBIDA cb where cb.CODIGOESCRIT = cr.CODIGOESCRIT and"
      " cb.NUMERODCTOCR = cr.NUMERODCTOCR), 0) from CONTARECEBER cr"
      " join SERVICOCONTRATO sc on sc.CODIGOESCRIT = cr.CODIGOESCRIT and sc.CODIGOCLIENTE = cr.CODIGOCLIENTE"
      " join CLIENTE c on c.CODIGOCLIENTE = sc.CODIGOCLIENTE"
      " where sc.CODIGOESCRIT = ? and sc.DATABAIXACLIENTE is null and coalesce(cr.STATUSCR, 0) <> 3");
  sql += Nutilinclusao::FilterInterval(QStringLiteral("cr.CODIGOCLIENTE"), Param("pCodigoCliente").GetAsString(),
                                       Nutilinclusao::tiNumeric, true, &binds);
  sql += QStringLiteral(" order by cr.CODIGOCLIENTE, cr.NUMERODCTOCR");
  std::unique_ptr<Dataset> q = nDMConexao().ExecuteQueryView(sql, binds);

  Dataset& ds = nClientDataSet;
  ds.disableControls();
  const auto fim = qScopeGuard([this, &ds] {
    GetProgresso().ConfigurarProgressoTotal(0);
    ds.first();
    ds.enableControls();
  });
  ds.emptyDataSet();
  GetProgresso().ConfigurarProgressoTotal(*q, QStringLiteral("Gerando Juros..."));
  std::unique_ptr<TnCalculoInadimplencia> calculo;
  if (tipo == 1 || tipo == 2) calculo = CriarCalculadora(base, moeda, tipo - 1);
  for (q->first(); !q->eof(); q->next()) {
    Decimal valor = Decimal::fromVariant(q->field(4).value());
    if (valor < Decimal()) valor = Decimal();
    const QDate vencimento = q->field(2).value().toDate();
    Decimal juros;
    if (tipo == 3) {
      if (base > vencimento)
        juros = Nutil::RoundValor(valor * percentual.divide(Decimal(100), 10, Rounding::HalfAwayFromZero), 2);
    } else if (calculo) {
      const QDate inicio = inicioJuros.isValid() && inicioJuros > vencimento ? inicioJuros : vencimento;
      juros = calculo->CalcularJuro(inicio, valor, static_cast<int>(q->field(3).value().toInt()));
    }
    const int cliente = q->field(0).value().toInt();
    if (!ds.FindKey({cliente})) {
      ds.append();
      ds["CodigoCliente"].setValue(cliente);
      ds["NomeCliente"].setValue(q->field(1).value());
      ds["Juros"].setValue(Decimal().toVariant());
      ds["Gerar"].setValue(1);
    } else {
      ds.edit();
    }
    ds["Juros"].setValue((Decimal::fromVariant(ds["Juros"].value()) + juros).toVariant());
    ds.post();
    GetProgresso().IncProgressoTotal();
  }
  ds.mergeChangeLog();
  SetTemAlteracao(!ds.isEmpty());
}

void TZuliDPGerarJurosNotasAberto::MarcarLinha(int gerar) {
  Dataset& ds = nClientDataSet;
  ds.edit();
  ds["Gerar"].setValue(gerar < 0 ? (ds["Gerar"].asInteger() == 1 ? 0 : 1) : gerar);
  ds.post();
}

void TZuliDPGerarJurosNotasAberto::Marcar(int gerar) {
  Dataset& ds = nClientDataSet;
  if (!ds.active()) return;
  const TnLinhasEmEdicao edicao(ds);
  for (ds.first(); !ds.eof(); ds.next()) MarcarLinha(gerar);
  SetTemAlteracao(true);
}

void TZuliDPGerarJurosNotasAberto::nDBGridKeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  TnDMPowerParamTab::nDBGridKeyDown(key, modifiers);
  Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty()) return;
  if (key == Qt::Key_S) MarcarLinha(1);
  if (key == Qt::Key_N) MarcarLinha(0);
  if (key == Qt::Key_Return || key == Qt::Key_Enter) MarcarLinha(-1);
}

void TZuliDPGerarJurosNotasAberto::actGravarExecute(QObject* sender) {
  TnDMPowerParamTab::actGravarExecute(sender);
  try {
    const int n = GerarServicosVariaveis();
    Msg(TnTipoMensagem::ntMsgConfirmacao, n == 0 ? QStringLiteral("Nenhum serviço variável gerado.")
                                                 : QStringLiteral("%1 serviços variáveis gerados com sucesso.").arg(n));
  } catch (const Error& e) {
    Msg(TnTipoMensagem::ntMsgErro, e.mensagem());
  }
}

int TZuliDPGerarJurosNotasAberto::GerarServicosVariaveis() {
  Dataset& ds = nClientDataSet;
  if (!ds.active()) return 0;
  if (ds.state() != DataSetState::Browse) ds.post();
  const int escrit = static_cast<int>(Param("pCodigoEscrit").GetAsInteger());
  const int servico = static_cast<int>(Param("pCodigoServicoEscrit").GetAsInteger());
  const QDate data = Param("pDataGeracao").GetAsDate();
  TnDMConexao& con = nDMConexao();
  QList<int> gerados;
  {
    TransactionGuard transacao(con);
    for (ds.first(); !ds.eof(); ds.next()) {
      const Decimal juros = Decimal::fromVariant(ds["Juros"].value());
      if (ds["Gerar"].asInteger() != 1 || juros <= Decimal()) continue;
      const int cliente = static_cast<int>(ds["CodigoCliente"].asInteger());
      const qint64 seq = nDMSQLDataSet().PegarProximoCodigo(
          QStringLiteral("SERVICOVARIAVEL"), QStringLiteral("SEQSERVVAR"),
          QStringLiteral("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ?"), 0,
          1, {escrit, cliente, servico, data});
      con.ExecuteDirect(
          QStringLiteral("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT,"
                         " DATASERVVAR, SEQSERVVAR, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR,"
                         " CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, 2)"),
          {escrit, cliente, servico, data, seq, juros.toVariant(), juros.toVariant(), con.codigoUsuario(),
           Clock::current().now()});
      gerados << cliente;
    }
    transacao.commit();
  }
  // What was charged is not charged again by a second save.
  for (int cliente : gerados)
    if (ds.FindKey({cliente})) MarcarLinha(0);
  ds.first();
  return static_cast<int>(gerados.size());
}

static const ClassRegistrar registro{{
    .name = "TZuliDPGerarJurosNotasAberto",
    .kind = "DP",
    .create = fabrica<TZuliDPGerarJurosNotasAberto>,
    .menus = {{.category = ZuliPkMenu::Movimentos00_Faturamento00,
               .caption = "Gerar Juros de Notas em Aberto",
               .index = 12,
               .imageIndex = 0,
               .modules = {Modulo::Zuli}}},
}};
