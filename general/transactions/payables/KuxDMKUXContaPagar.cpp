#include "KuxDMKUXContaPagar.h"
#include "../../accounts/KuxPkPbMenus.h"

#include "KuxDMKUXContaPagarCab.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/observers.h>
#include <platform/finance/texts.h>
#include <platform/formvisual.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>

using namespace platform;
using kux::TKuxMensagens;

namespace {

constexpr int Aberto = 1;

ColumnDef Dinheiro(const char* nome, const char* rotulo, bool obrigatorio = false, bool visivel = true) {
  return {.name = nome,
          .type = FieldType::Decimal,
          .precision = 18,
          .scale = 2,
          .label = rotulo,
          .required = obrigatorio,
          .visible = visivel,
          .displayFormat = "#,##0.00"};
}

}  // namespace

// ---- instalments -----------------------------------------------------------

TnKuxDMKUXCONTAPAGAR::TnKuxDMKUXCONTAPAGAR(QObject* parent) : TnDMClientDataSet(parent) {}

const RegisterDef& TnKuxDMKUXCONTAPAGAR::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCONTAPAGAR",
      .chave = "CODIGOESCRIT;CODIGOPAGARCAB;CODIGOPAGAR",
      .campos = {
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
          {.name = "CODIGOPAGARCAB", .type = FieldType::Integer, .label = "Chave Conta a Pagar", .required = true,
           .visible = false},
          {.name = "CODIGOPAGAR", .type = FieldType::Integer, .label = "Parcela Nº", .required = true,
           .visible = false, .autoIncrement = true},
          {.name = "PARCELAPAG", .type = FieldType::SmallInt, .label = "Parcela", .readOnly = true},
          {.name = "DATALANCAMENTOPAG", .type = FieldType::Date, .label = "Emissão", .dictionary = "DICDATA",
           .required = true, .readOnly = true},
          {.name = "DATAVENCIMENTOPAG", .type = FieldType::Date, .label = "Vencimento", .dictionary = "DICDATA",
           .required = true},
          Dinheiro("VALORPAG", "Valor", true),
          {.name = "SALDOPAG", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Saldo",
           .required = true, .readOnly = true, .displayFormat = "#,##0.00"},
          {.name = "SITUACAOPAG", .type = FieldType::SmallInt, .label = "Situação", .required = true,
           .defaultValue = 1, .enabled = false, .pickList = "Aberto=1;Parcial=2;Pago=3;Negociado=4",
           .control = ControlKind::Combo},
          {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Plano Despesa", .dictionary = "CODIGOCONTA",
           .required = true, .visible = false},
          {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Fornecedor", .required = true,
           .visible = false},
          {.name = "DOCUMENTOPAG", .size = 20, .label = "Documento", .visible = false},
          {.name = "HISTORICOPAG", .size = 100, .label = "Observação"},
          Dinheiro("NOMINALPAG", "Nominal", false, false),
          Dinheiro("JUROPAG", "Juros", false, false),
          Dinheiro("MULTAPAG", "Multa", false, false),
          Dinheiro("DESCONTOPAG", "Desconto", false, false),
          Dinheiro("TARIFAPAG", "Tarifa", false, false),
          {.name = "ORIGEMPAG", .type = FieldType::SmallInt, .label = "Origem", .visible = false},
          {.name = "CODIGOBARRAS", .size = 60, .label = "Código de Barras", .visible = false},
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOPAGARCAB, T_T.CODIGOPAGAR",
  };
  // clang-format on
  return def;
}

QString TnKuxDMKUXCONTAPAGAR::PegarVerificaSelecao() const {
  return Session::current().PegarProduto() == 0 ? QString() : QStringLiteral("CODIGOESCRIT");
}

// Instalments come from the header's plan: none is added here.
void TnKuxDMKUXCONTAPAGAR::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  AcoesForm().setEnabled(TnActBtnForm::Inserir, false);
  AcoesForm().setEnabled(TnActBtnForm::Gravar, false);
  AcoesForm().setEnabled(TnActBtnForm::Excluir, true);
  SetAutoInsert(false);
}

void TnKuxDMKUXCONTAPAGAR::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  const Dataset& ds = nClientDataSet;
  if (campo || !ds.active()) return;
  for (const char* c : {"SALDOPAG", "PARCELAPAG", "DATALANCAMENTOPAG"}) EdEnabledField(ds[c], false);
  const bool aberto = ds.isEmpty() || ds["SITUACAOPAG"].asInteger() == Aberto;
  EdEnabledField(ds["DATAVENCIMENTOPAG"], aberto);
  EdEnabledField(ds["VALORPAG"], aberto);
}

bool TnKuxDMKUXCONTAPAGAR::TemPagamento() const {
  const Dataset& ds = nClientDataSet;
  return nDMSQLDataSet().PegarQtdRegistro(
             QStringLiteral("KUXCONTAPAGARBAIXA"), QStringLiteral("*"),
             QStringLiteral("CODIGOESCRIT = ? and CODIGOPAGARCAB = ? and CODIGOPAGAR = ?"),
             {ds["CODIGOESCRIT"].value(), ds["CODIGOPAGARCAB"].value(), ds["CODIGOPAGAR"].value()}) > 0;
}

void TnKuxDMKUXCONTAPAGAR::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Dataset& ds = nClientDataSet;
  if (ds["VALORPAG"].asDecimal().sign() <= 0) throw EnField("VALORPAG", TKuxMensagens::ZeroNegativoTitulo());
  if (ds["DATAVENCIMENTOPAG"].asDate() < ds["DATALANCAMENTOPAG"].asDate())
    throw EnField("DATAVENCIMENTOPAG", TKuxMensagens::DataLctoMenorVcto());
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                                        QStringLiteral("CODIGOCONTA = ?"), {ds["CODIGOCONTA"].value()});
  if (tipo.toInt() == 1) throw EnField("CODIGOCONTA", TKuxMensagens::TipoContaSintetica());
}

void TnKuxDMKUXCONTAPAGAR::nClientDataSetBeforePost() {
  Dataset& ds = nClientDataSet;
  const Decimal valor = ds["VALORPAG"].asDecimal();
  if (ds.state() == DataSetState::Insert) {
    ds["SALDOPAG"].setValue(valor.toVariant());
    ds["NOMINALPAG"].setValue(valor.toVariant());
  } else if (ds.state() == DataSetState::Edit) {
    const bool valorMudou = Decimal::fromVariant(ds["VALORPAG"].oldValue()) != valor;
    if (valorMudou && TemPagamento()) throw EnField("VALORPAG", TKuxMensagens::NaoPodeTrocarValor());
    if (ds["SITUACAOPAG"].asInteger() != Aberto &&
        ds["DATAVENCIMENTOPAG"].oldValue().toDate() != ds["DATAVENCIMENTOPAG"].asDate())
      throw EnField("DATAVENCIMENTOPAG",
                    QStringLiteral("A parcela %1 não está em aberto: o vencimento não pode ser alterado.")
                        .arg(ds["PARCELAPAG"].asInteger()));
    if (valorMudou) {
      ds["SALDOPAG"].setValue(valor.toVariant());
      ds["NOMINALPAG"].setValue(valor.toVariant());
    }
  }
  FCodigoEscrit = static_cast<int>(ds["CODIGOESCRIT"].asInteger());
  TnDMClientDataSet::nClientDataSetBeforePost();
}

void TnKuxDMKUXCONTAPAGAR::NotificarTitulos() {
  TnSujeitoContaRecPag sujeito(2, FCodigoEscrit);
  NotificarObservadores(sujeito);
}

void TnKuxDMKUXCONTAPAGAR::nClientDataSetAfterPost() {
  TnDMClientDataSet::nClientDataSetAfterPost();
  NotificarTitulos();
}

// A paid or partly paid instalment stays: said, not silently kept.
void TnKuxDMKUXCONTAPAGAR::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  const Dataset& ds = nClientDataSet;
  if (ds["SITUACAOPAG"].asInteger() != Aberto || TemPagamento())
    throw Error(
        QStringLiteral("A parcela %1 tem pagamento e não pode ser excluída.").arg(ds["PARCELAPAG"].asInteger()));
  FCodigoEscrit = static_cast<int>(ds["CODIGOESCRIT"].asInteger());
}

void TnKuxDMKUXCONTAPAGAR::nClientDataSetAfterDelete() {
  TnDMClientDataSet::nClientDataSetAfterDelete();
  NotificarTitulos();
}

// In the instalment's own transaction: the header's totals never disagree
// with its instalments.
void TnKuxDMKUXCONTAPAGAR::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  TnDMConexao& con = nDataSetProvider.conexao();
  const QVariantList cab{delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")),
                         delta.PegarValorDelta(QStringLiteral("CODIGOPAGARCAB"))};
  if (delta.kind() == UpdateKind::Modify && delta.changed(QStringLiteral("VALORPAG"))) {
    con.ExecuteDirect(
        QStringLiteral("update KUXCONTAPAGARCAB C set C.VALORPAGCAB = (select coalesce(sum(P.VALORPAG), 0)"
                       " from KUXCONTAPAGAR P where P.CODIGOESCRIT = C.CODIGOESCRIT and P.CODIGOPAGARCAB"
                       " = C.CODIGOPAGARCAB) where C.CODIGOESCRIT = ? and C.CODIGOPAGARCAB = ?"),
        cab);
    FCabecalhoMudou = true;
  } else if (delta.kind() == UpdateKind::Delete) {
    con.ExecuteDirect(
        QStringLiteral("update KUXCONTAPAGARCAB C set C.PARCELASCAB = (select count(*) from KUXCONTAPAGAR P"
                       " where P.CODIGOESCRIT = C.CODIGOESCRIT and P.CODIGOPAGARCAB = C.CODIGOPAGARCAB)"
                       " where C.CODIGOESCRIT = ? and C.CODIGOPAGARCAB = ?"),
        cab);
    con.ExecuteDirect(
        QStringLiteral("update KUXCONTAPAGARCAB C set C.VALORPAGCAB = (select coalesce(sum(P.VALORPAG), 0)"
                       " from KUXCONTAPAGAR P where P.CODIGOESCRIT = C.CODIGOESCRIT and P.CODIGOPAGARCAB"
                       " = C.CODIGOPAGARCAB) where C.CODIGOESCRIT = ? and C.CODIGOPAGARCAB = ?"),
        cab);
    con.ExecuteDirect(
        QStringLiteral("update KUXCONTAPAGARCAB C set C.SITUACAOPAG = (select case when coalesce(sum(B.VALORBAIXA), 0)"
                       " = 0 then 1 when coalesce(sum(B.VALORBAIXA), 0) >= C.VALORPAGCAB then 3 else 2 end from"
                       " KUXCONTAPAGARBAIXA B where B.CODIGOESCRIT = C.CODIGOESCRIT and B.CODIGOPAGARCAB ="
                       " C.CODIGOPAGARCAB) where C.CODIGOESCRIT = ? and C.CODIGOPAGARCAB = ?"),
        cab);
    FCabecalhoMudou = true;
  }
}

void TnKuxDMKUXCONTAPAGAR::nClientDataSetAfterApplyUpdates() {
  TnDMClientDataSet::nClientDataSetAfterApplyUpdates();
  if (!std::exchange(FCabecalhoMudou, false)) return;
  if (TnDMClientDataSet* mestre = DmMaster()) {
    mestre->Refresh();
    mestre->ConfigurarCampo(nullptr);
  }
}

// ---- payments --------------------------------------------------------------

TnKuxDMKUXCONTAPAGARBAIXA::TnKuxDMKUXCONTAPAGARBAIXA(QObject* parent) : TnDMClientDataSet(parent) {}

const RegisterDef& TnKuxDMKUXCONTAPAGARBAIXA::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCONTAPAGARBAIXA",
      .chave = "CODIGOESCRIT;CODIGOPAGARCAB;CODIGOPAGAR;CODIGOPAGBAIXA",
      .campos = {
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
          {.name = "CODIGOPAGARCAB", .type = FieldType::Integer, .label = "Chave Conta a Pagar", .required = true,
           .visible = false},
          {.name = "CODIGOPAGAR", .type = FieldType::Integer, .label = "Parcela Nº", .required = true,
           .visible = false},
          {.name = "CODIGOPAGBAIXA", .type = FieldType::Integer, .label = "Pagamento Nº", .required = true,
           .visible = false},
          {.name = "DATALANCAMENTOBAIXA", .type = FieldType::Date, .label = "Emissão", .dictionary = "DICDATA",
           .required = true},
          Dinheiro("VALORBAIXA", "Valor Baixa", true),
          Dinheiro("VALORJUROBAIXA", "Valor Juros"),
          Dinheiro("VALORMULTABAIXA", "Valor Multa"),
          Dinheiro("VALORDESCBAIXA", "Valor Desconto"),
          {.name = "CODIGOACERTO", .type = FieldType::Integer, .label = "Transação", .visible = false},
          {.name = "HISTORICOBAIXA", .size = 100, .label = "Observação"},
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOPAGARCAB, T_T.CODIGOPAGAR, T_T.CODIGOPAGBAIXA",
  };
  // clang-format on
  return def;
}

QString TnKuxDMKUXCONTAPAGARBAIXA::PegarVerificaSelecao() const {
  return Session::current().PegarModuloAtual() == Modulo::Huva ? QString() : QStringLiteral("CODIGOESCRIT");
}

// Payments are made and undone by transactions only.
void TnKuxDMKUXCONTAPAGARBAIXA::ConfigurarActionForm(const QList<TnActBtnForm>& acoes, bool habilitado) {
  QList<TnActBtnForm> permitidas;
  for (TnActBtnForm a : acoes)
    if (!habilitado || (a != TnActBtnForm::Inserir && a != TnActBtnForm::Excluir && a != TnActBtnForm::Gravar &&
                        a != TnActBtnForm::Alterar))
      permitidas << a;
  TnDMClientDataSet::ConfigurarActionForm(permitidas, habilitado);
}

void TnKuxDMKUXCONTAPAGARBAIXA::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  ConfigurarActionForm({TnActBtnForm::Inserir, TnActBtnForm::Excluir, TnActBtnForm::Gravar, TnActBtnForm::Alterar},
                       false);
  SetAutoInsert(false);
  garantirCampos();
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) EdReadOnlyFieldControl(nClientDataSet.field(i), true);
  if (Session::current().PegarProduto() == 0)
    CriarToolButton(
        form, QStringLiteral("actImprimirReciboPagamento"), QStringLiteral("Imprimir Recibo Pagamento"), 43,
        [this] { ImprimirRecibo(); }, QStringLiteral("Shift+Ctrl+I"));
}

QString TnKuxDMKUXCONTAPAGARBAIXA::ImprimirRecibo() {
  const Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty() || ds["CODIGOESCRIT"].isNull()) return {};
  ReportRequest r;
  r.name = QStringLiteral("ZuliRRReciboTransacaoPagamento");
  r.params = {{QStringLiteral("pCodigoEscrit"), ds["CODIGOESCRIT"].asString()},
              {QStringLiteral("pCodigoAcerto"), QString()},
              {QStringLiteral("pCodigoPagarCab"), ds["CODIGOPAGARCAB"].asString()},
              {QStringLiteral("pCodigoPagar"), ds["CODIGOPAGAR"].asString()},
              {QStringLiteral("pCodigoPagBaixa"), ds["CODIGOPAGBAIXA"].asString()}};
  // The generic layout: the payment with its payee and document.
  ReportTable t;
  t.title = QStringLiteral("Recibo de Pagamento");
  t.columns = {{QStringLiteral("Fornecedor")},
               {QStringLiteral("Documento")},
               {QStringLiteral("Parcela")},
               {QStringLiteral("Data")},
               {QStringLiteral("Valor R$"), Qt::AlignRight}};
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select F.NOME, C.DESCRTIPODOCCAB, P.PARCELAPAG, C.PARCELASCAB from KUXCONTAPAGAR P join"
                     " KUXCONTAPAGARCAB C on C.CODIGOESCRIT = P.CODIGOESCRIT and C.CODIGOPAGARCAB = P.CODIGOPAGARCAB"
                     " left join PESSOAFINANCEIRO F on F.CODIGOPESSOAFIN = C.CODIGOPESSOAFIN where P.CODIGOESCRIT = ?"
                     " and P.CODIGOPAGARCAB = ? and P.CODIGOPAGAR = ?"),
      {ds["CODIGOESCRIT"].value(), ds["CODIGOPAGARCAB"].value(), ds["CODIGOPAGAR"].value()});
  const bool achou = q.next();
  t.rows << QStringList{achou ? q.value(0).toString() : QString(), achou ? q.value(1).toString() : QString(),
                        achou ? QStringLiteral("%1/%2").arg(q.value(2).toInt()).arg(q.value(3).toInt()) : QString(),
                        ds["DATALANCAMENTOBAIXA"].asDate().toString(QStringLiteral("dd/MM/yyyy")),
                        FormatarDecimal(ds["VALORBAIXA"].asDecimal())};
  r.tables << t;
  return ReportService::current().print(r);
}

// ---- the headers' lookup ---------------------------------------------------

const RegisterDef& TnKuxDCKUXContaPagarCab::Definicao() const {
  static const RegisterDef def = [] {
    RegisterDef d = TnKuxDMKUXContaPagarCab::Tabela();
    static const char* const ordem[] = {
        "CODIGOESCRIT",    "CODIGOPAGARCAB",   "CODIGOPESSOAFIN", "DATALANCAMENTOPAGCAB", "DATAENTRADAPAGCAB",
        "NUMERONF",        "ESPECIENF",        "SERIENF",         "TIPODOCCAB",           "PARCELASCAB",
        "VALORPAGCAB",     "DATAVENCTOPAGCAB", "TIPOVENCTOCAB",   "DIASVENCTOCAB",        "CODIGOCONTA",
        "DESCRTIPODOCCAB", "SITUACAOPAG"};
    std::vector<ColumnDef> colunas;
    for (const char* nome : ordem)
      for (ColumnDef c : d.campos)
        if (c.name == QLatin1String(nome)) {
          c.autoIncrement = false;
          c.visible = true;
          colunas.push_back(c);
        }
    d.campos = colunas;
    d.ordem = QStringLiteral("T_T.CODIGOESCRIT desc, T_T.CODIGOPAGARCAB desc");
    d.cadCons = QStringLiteral("TnKuxDMKUXContaPagarCab");
    d.verificaSelecao.clear();
    return d;
  }();
  return def;
}

static const ClassRegistrar registroParcelas{ClasseOculta(QStringLiteral("TnKuxDMKUXCONTAPAGAR"), QStringLiteral("DM"),
                                                          fabrica<TnKuxDMKUXCONTAPAGAR>,
                                                          {.category = KuxPkPbMenu::Movimentos02,
                                                           .caption = "Parcelamento",
                                                           .index = 20,
                                                           .imageIndex = 185,
                                                           .modules = {Modulo::Huva, Modulo::Zuli, Modulo::nKux}},
                                                          QStringLiteral("TnKuxDMKUXContaPagarCab"))};
static const ClassRegistrar registroBaixas{ClasseOculta(QStringLiteral("TnKuxDMKUXCONTAPAGARBAIXA"),
                                                        QStringLiteral("DM"), fabrica<TnKuxDMKUXCONTAPAGARBAIXA>,
                                                        {.category = KuxPkPbMenu::Movimentos02,
                                                         .caption = "Pagamentos",
                                                         .index = 20,
                                                         .modules = {Modulo::Huva, Modulo::Zuli, Modulo::nKux}},
                                                        QStringLiteral("TnKuxDMKUXContaPagarCab"))};
static const ClassRegistrar registroConsulta{ClasseOculta(QStringLiteral("TnKuxDCKUXContaPagarCab"),
                                                          QStringLiteral("DC"), fabrica<TnKuxDCKUXContaPagarCab>,
                                                          {.category = "01 Cadastros",
                                                           .caption = "Contas a Pagar",
                                                           .index = 10,
                                                           .modules = {Modulo::Huva, Modulo::Zuli, Modulo::nKux}})};
