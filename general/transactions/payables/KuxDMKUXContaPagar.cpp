#include "KuxDMKUXContaPagar.h"
#include "../../accounts/KuxPkPbMenus.h"

#include "KuxDMKUXContaPagarCab.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/observers.h>
#include <platform/finance/texts.h>
#include <platform/finance/titulo_parcela.h>
#include <platform/formvisual.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/session.h>

using namespace platform;
using kux::TKuxMensagens;

namespace {

constexpr int Aberto = 1;

}  // namespace

// ---- instalments -----------------------------------------------------------

TnKuxDMKUXCONTAPAGAR::TnKuxDMKUXCONTAPAGAR(QObject* parent)
    : TnKuxDMTituloParcela(TnKuxDMKUXContaPagarCab::NomesTitulos(), parent) {}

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
          kux::ColunaDinheiro("VALORPAG", "Valor", true),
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
          kux::ColunaDinheiro("NOMINALPAG", "Nominal", false, false),
          kux::ColunaDinheiro("JUROPAG", "Juros", false, false),
          kux::ColunaDinheiro("MULTAPAG", "Multa", false, false),
          kux::ColunaDinheiro("DESCONTOPAG", "Desconto", false, false),
          kux::ColunaDinheiro("TARIFAPAG", "Tarifa", false, false),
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

bool TnKuxDMKUXCONTAPAGAR::ParcelaEditavel() const {
  const Dataset& ds = nClientDataSet;
  return ds.isEmpty() || ds["SITUACAOPAG"].asInteger() == Aberto;
}

void TnKuxDMKUXCONTAPAGAR::nClientDataSetBeforePost() {
  Dataset& ds = nClientDataSet;
  const Decimal valor = ds["VALORPAG"].asDecimal();
  if (ds.state() == DataSetState::Insert) {
    AcompanharValor(valor);
  } else if (ds.state() == DataSetState::Edit) {
    const bool valorMudou = Decimal::fromVariant(ds["VALORPAG"].oldValue()) != valor;
    if (valorMudou && TemBaixa()) throw EnField("VALORPAG", TKuxMensagens::NaoPodeTrocarValor());
    if (ds["SITUACAOPAG"].asInteger() != Aberto &&
        ds["DATAVENCIMENTOPAG"].oldValue().toDate() != ds["DATAVENCIMENTOPAG"].asDate())
      throw EnField("DATAVENCIMENTOPAG",
                    QStringLiteral("A parcela %1 não está em aberto: o vencimento não pode ser alterado.")
                        .arg(ds["PARCELAPAG"].asInteger()));
    if (valorMudou) AcompanharValor(valor);
  }
  TnKuxDMTituloParcela::nClientDataSetBeforePost();
}

// A paid or partly paid instalment stays: said, not silently kept.
void TnKuxDMKUXCONTAPAGAR::nClientDataSetBeforeDelete() {
  TnKuxDMTituloParcela::nClientDataSetBeforeDelete();
  const Dataset& ds = nClientDataSet;
  if (ds["SITUACAOPAG"].asInteger() != Aberto || TemBaixa())
    throw Error(
        QStringLiteral("A parcela %1 tem pagamento e não pode ser excluída.").arg(ds["PARCELAPAG"].asInteger()));
}

// In the instalment's own transaction: the header's totals never disagree
// with its instalments.
void TnKuxDMKUXCONTAPAGAR::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnKuxDMTituloParcela::nDataSetProviderAfterUpdateRecord(delta);
  const QVariantList cab{delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")),
                         delta.PegarValorDelta(QStringLiteral("CODIGOPAGARCAB"))};
  if (delta.kind() == UpdateKind::Modify && delta.changed(QStringLiteral("VALORPAG"))) {
    AtualizarTotalCabecalho(cab);
    FCabecalhoMudou = true;
  } else if (delta.kind() == UpdateKind::Delete) {
    AtualizarParcelasCabecalho(cab);
    AtualizarTotalCabecalho(cab);
    nDataSetProvider.conexao().ExecuteDirect(
        QStringLiteral("update KUXCONTAPAGARCAB C set C.SITUACAOPAG = (select case when coalesce(sum(B.VALORBAIXA), 0)"
                       " = 0 then 1 when coalesce(sum(B.VALORBAIXA), 0) >= C.VALORPAGCAB then 3 else 2 end from"
                       " KUXCONTAPAGARBAIXA B where B.CODIGOESCRIT = C.CODIGOESCRIT and B.CODIGOPAGARCAB ="
                       " C.CODIGOPAGARCAB) where C.CODIGOESCRIT = ? and C.CODIGOPAGARCAB = ?"),
        cab);
    FCabecalhoMudou = true;
  }
}

// ---- payments --------------------------------------------------------------

TnKuxDMKUXCONTAPAGARBAIXA::TnKuxDMKUXCONTAPAGARBAIXA(QObject* parent) : TnKuxDMTituloBaixa(parent) {}

const RegisterDef& TnKuxDMKUXCONTAPAGARBAIXA::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCONTAPAGARBAIXA",
      .chave = "CODIGOESCRIT;CODIGOPAGARCAB;CODIGOPAGAR;CODIGOPAGBAIXA",
      .campos = kux::ColunasBaixa({
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
          {.name = "CODIGOPAGARCAB", .type = FieldType::Integer, .label = "Chave Conta a Pagar", .required = true,
           .visible = false},
          {.name = "CODIGOPAGAR", .type = FieldType::Integer, .label = "Parcela Nº", .required = true,
           .visible = false},
          {.name = "CODIGOPAGBAIXA", .type = FieldType::Integer, .label = "Pagamento Nº", .required = true,
           .visible = false},
      }),
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOPAGARCAB, T_T.CODIGOPAGAR, T_T.CODIGOPAGBAIXA",
  };
  // clang-format on
  return def;
}

QString TnKuxDMKUXCONTAPAGARBAIXA::PegarVerificaSelecao() const {
  return Session::current().PegarModuloAtual() == Modulo::Huva ? QString() : QStringLiteral("CODIGOESCRIT");
}

void TnKuxDMKUXCONTAPAGARBAIXA::DepoisConfigurar(QObject* form) {
  TnKuxDMTituloBaixa::DepoisConfigurar(form);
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
