#include "KuxDMKuxCfgFinanceiro.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

using namespace platform;

namespace {

constexpr int OrigemImplantacao = 9;
constexpr int ModalidadeMoeda = 5;

const char* const CamposRecebimento[] = {"CONTAMULTACRED",     "CODIGOHISTMULTACRED",  "CONTAJUROSCRED",
                                         "CODIGOHISTJUROCRED", "CONTADESCONTOCRED",    "CODIGOHISTDESCONTOCRED",
                                         "CONTATARIFACRED",    "CODIGOHISTTARIFACRED", "CODIGOHISTCRED",
                                         "CODIGOHISTCONTCRED", "COMPLHISTCONTCRED",    "COMPLHISTCRED"};

const char* const TokensCred = "Nº Documento [NRDOCUMENTO]; Nome Cliente [NOMECLIFOR]";
const char* const TokensDeb =
    "Nº Documento [NRDOCUMENTO]; Nome Fornecedor [NOMECLIFOR]; Pagar [CODPAGAR]; Documento [DESCRDOC];"
    " Observação [OBSERV]; Parcelas [QTDPARC]";

bool Eh(const Field* campo, std::initializer_list<const char*> nomes) {
  if (!campo) return true;
  for (const char* n : nomes)
    if (campo->name().compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

ColumnDef conta(const char* nome, const char* rotulo, const char* grupo) {
  return {.name = nome,
          .type = FieldType::Integer,
          .label = QString::fromUtf8(rotulo),
          .dictionary = "CODIGOCONTA",
          .required = true,
          .link = LinkDef{.lookupClass = "TnKuxDCKUXCONTA", .keyFields = nome, .resultField = "CODIGOCONTA"},
          .groupCaption = QString::fromUtf8(grupo)};
}

ColumnDef historico(const char* nome, const char* rotulo, const char* grupo) {
  return {.name = nome,
          .type = FieldType::SmallInt,
          .label = QString::fromUtf8(rotulo),
          .required = true,
          .groupCaption = QString::fromUtf8(grupo)};
}

ColumnDef complemento(const char* nome, const char* grupo, const char* tokens) {
  return {.name = nome,
          .size = 100,
          .label = "Complemento Histórico",
          .hint = QStringLiteral("Marcas: ") + QString::fromUtf8(tokens),
          .control = ControlKind::History,
          .groupCaption = QString::fromUtf8(grupo)};
}

std::vector<ColumnDef> colunas() {
  return {
      {.name = "CODIGOESCRIT",
       .type = FieldType::Integer,
       .dictionary = "CODIGOESCRIT",
       .required = true,
       .link = LinkDef{.lookupClass = "TDabuDCEmpresa",
                       .keyFields = "CODIGOESCRIT",
                       .resultField = "CODIGOESCRIT",
                       .showDescription = true}},
      {.name = "DATAINICIOUTILKUX",
       .type = FieldType::Date,
       .label = "Data Inicial Controle Caixa",
       .hint = "Informe a data inicial do controle de caixa",
       .required = true,
       .groupCaption = "Controle Caixa"},
      {.name = "CONTABILIZA",
       .type = FieldType::FixedString,
       .size = 1,
       .label = "Contabilizar",
       .hint = "Informe o regime pelo qual será realizada a contabilização.",
       .required = true,
       .pickList = "Sim, regime de competência=1;Sim, regime de caixa=2;Não=0",
       .control = ControlKind::Combo,
       .groupCaption = "Contabilização"},
      {.name = "UTILCENTROCUSTO",
       .type = FieldType::FixedString,
       .size = 1,
       .label = "Utiliza Centro de Custo",
       .hint = "Faça a configuração se teremos centro de custo ou não.",
       .dictionary = "DICSIMNAO",
       .required = true,
       .defaultValue = "1",
       .groupCaption = "Centro de Custo Financeiro"},
      {.name = "INICIOUTILCENTROCUSTO",
       .type = FieldType::Date,
       .label = "Data Inicial Centro Custo",
       .hint = "Data inicial da utilização de centro de custo",
       .groupCaption = "Centro de Custo Financeiro"},
      {.name = "UTILCENTROCUSTOCTB",
       .type = FieldType::FixedString,
       .size = 1,
       .label = "Utiliza Centro de Custo",
       .hint = "Faça a configuração se teremos centro de custo contábil ou não.",
       .dictionary = "DICSIMNAO",
       .required = true,
       .defaultValue = "1",
       .groupCaption = "Centro de Custo Contábil"},
      {.name = "INICIOUTILCENTROCUSTOCTB",
       .type = FieldType::Date,
       .label = "Data Inicial Centro Custo",
       .hint = "Data inicial da utilização de centro de custo contábil",
       .groupCaption = "Centro de Custo Contábil"},
      conta("CONTAMULTACRED", "Plano Receita Multa", "Recebimentos"),
      historico("CODIGOHISTMULTACRED", "Histórico Multa", "Recebimentos"),
      conta("CONTAJUROSCRED", "Plano Receita Juro", "Recebimentos"),
      historico("CODIGOHISTJUROCRED", "Histórico Juro", "Recebimentos"),
      conta("CONTADESCONTOCRED", "Plano Receita Desconto", "Recebimentos"),
      historico("CODIGOHISTDESCONTOCRED", "Histórico Desconto", "Recebimentos"),
      conta("CONTATARIFACRED", "Plano Receita Tarifa", "Recebimentos"),
      historico("CODIGOHISTTARIFACRED", "Histórico Tarifa", "Recebimentos"),
      historico("CODIGOHISTCRED", "Histórico Recebimento", "Recebimentos"),
      complemento("COMPLHISTCRED", "Recebimentos", TokensCred),
      historico("CODIGOHISTCONTCRED", "Histórico Contrapartida", "Recebimentos"),
      complemento("COMPLHISTCONTCRED", "Recebimentos", TokensCred),
      conta("CONTAMULTADEB", "Plano Despesa Multa", "Pagamentos"),
      historico("CODIGOHISTMULTADEB", "Histórico Multa", "Pagamentos"),
      conta("CONTAJUROSDEB", "Plano Despesa Juro", "Pagamentos"),
      historico("CODIGOHISTJURODEB", "Histórico Juro", "Pagamentos"),
      conta("CONTADESCONTODEB", "Plano Despesa Desconto", "Pagamentos"),
      historico("CODIGOHISTDESCONTODEB", "Histórico Desconto", "Pagamentos"),
      conta("CONTATARIFADEB", "Plano Despesa Tarifa", "Pagamentos"),
      historico("CODIGOHISTTARIFADEB", "Histórico Tarifa", "Pagamentos"),
      historico("CODIGOHISTDEB", "Histórico Pagamento", "Pagamentos"),
      complemento("COMPLHISTDEB", "Pagamentos", TokensDeb),
      historico("CODIGOHISTCONTDEB", "Histórico Contrapartida", "Pagamentos"),
      complemento("COMPLHISTCONTDEB", "Pagamentos", TokensDeb),
      historico("CODIGOHISTMOVIMENTACAO", "Histórico Movimentação", "Movimentações"),
      historico("CODIGOHISTMVTOCONTRP", "Histórico Movimentação Contrapartida", "Movimentações"),
  };
}

}  // namespace

TnKuxDMKuxCfgFinanceiro::TnKuxDMKuxCfgFinanceiro(QObject* parent)
    : TnDMClientDataSet(parent), FProduto(Session::current().PegarProduto()) {}

TnKuxDMKuxCfgFinanceiro::~TnKuxDMKuxCfgFinanceiro() = default;

const RegisterDef& TnKuxDMKuxCfgFinanceiro::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCFGFINANCEIRO",
      .chave = "CODIGOESCRIT",
      .campos = colunas(),
      .ordem = "T_T.CODIGOESCRIT",
  };
  // clang-format on
  return def;
}

// The accounting product opens the selected company's row; the finance
// product lists every office.
QString TnKuxDMKuxCfgFinanceiro::PegarVerificaSelecao() const {
  return FProduto == 2 ? QStringLiteral("CODIGOESCRIT") : QString();
}

void TnKuxDMKuxCfgFinanceiro::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  if (FProduto != 0) ConfigurarActionForm({TnActBtnForm::Inserir, TnActBtnForm::Excluir}, false);
  ConfigurarCampo(nullptr);
}

void TnKuxDMKuxCfgFinanceiro::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  Dataset& ds = nClientDataSet;
  if (!campo && FProduto == 0) {
    // The finance product keeps receipts in its own configuration; the
    // office's posting flag comes from there too. Hidden means not asked for.
    for (const char* c : CamposRecebimento) {
      EdVisibleField(ds[c], false);
      EdRequiredField(ds[c], false);
    }
    EdVisibleField(ds["CONTABILIZA"], false);
    EdVisibleField(ds["CODIGOESCRIT"], true);
  }
  if (Eh(campo, {"UTILCENTROCUSTO"})) {
    const bool usa = ds["UTILCENTROCUSTO"].asString().trimmed() == QLatin1String("1");
    EdEnabledField(ds["INICIOUTILCENTROCUSTO"], usa);
    EdRequiredField(ds["INICIOUTILCENTROCUSTO"], usa);
  }
  if (Eh(campo, {"UTILCENTROCUSTOCTB", "CONTABILIZA"})) {
    const QString c = ds["CONTABILIZA"].asString().trimmed();
    const bool contabiliza = !c.isEmpty() && c != QLatin1String("0");
    const bool usa = contabiliza && ds["UTILCENTROCUSTOCTB"].asString().trimmed() == QLatin1String("1");
    EdEnabledField(ds["UTILCENTROCUSTOCTB"], contabiliza);
    EdEnabledField(ds["INICIOUTILCENTROCUSTOCTB"], usa);
    EdRequiredField(ds["INICIOUTILCENTROCUSTOCTB"], usa);
  }
  if (campo && Eh(campo, {"CODIGOESCRIT"}) && ds.state() != DataSetState::Browse) ValoresPadrao();
}

void TnKuxDMKuxCfgFinanceiro::ValoresPadrao() {
  Dataset& ds = nClientDataSet;
  const Field& escrit = ds["CODIGOESCRIT"];
  if (escrit.isNull()) return;
  if (FProduto == 0 && ds["CONTABILIZA"].asString().trimmed().isEmpty()) {
    QVariant c;
    if (TabelaExiste(nDataSetProvider.conexao(), QStringLiteral("CFGESCRITORIO")))
      c = nDMSQLDataSet().PegarValorCampo(QStringLiteral("CFGESCRITORIO"), QStringLiteral("CONTABILIZA"),
                                          QStringLiteral("CODIGOESCRIT = ?"), {escrit.asInteger()});
    const QString texto = c.toString().trimmed();
    ds["CONTABILIZA"].setValue(texto.isEmpty() ? QStringLiteral("0") : texto);
  }
  if (ds["UTILCENTROCUSTOCTB"].asString().trimmed().isEmpty()) ds["UTILCENTROCUSTOCTB"].setValue(QStringLiteral("0"));
}

void TnKuxDMKuxCfgFinanceiro::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo || !(GetFormInsercao() || nClientDataSet.state() == DataSetState::Edit)) return;
  ValoresPadrao();
  // The field rules hold on every path, an imported row's too.
  ConfigurarCampo(&nClientDataSet["UTILCENTROCUSTO"]);
  ConfigurarCampo(&nClientDataSet["CONTABILIZA"]);
}

void TnKuxDMKuxCfgFinanceiro::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  // A post starts afresh: what a failed apply moved was rolled back.
  FNovaDataImplantacao = QDate();
  FImplantacoesMovidas = 0;
  FCodigoEscrit = static_cast<int>(nClientDataSet["CODIGOESCRIT"].asInteger());
  ValidarContasAnaliticas();
  ValidarDataInicio();
  Field& inicio = nClientDataSet["INICIOUTILCENTROCUSTO"];
  if (nClientDataSet["UTILCENTROCUSTO"].asString().trimmed() != QLatin1String("1") && !inicio.isNull()) inicio.clear();
}

// Fee accounts may be synthetic: the transaction screens ask for the analytic one.
void TnKuxDMKuxCfgFinanceiro::ValidarContasAnaliticas() {
  QList<const char*> campos;
  if (FProduto != 0)
    campos << "CONTAMULTACRED"
           << "CONTAJUROSCRED"
           << "CONTADESCONTOCRED";
  campos << "CONTAMULTADEB"
         << "CONTAJUROSDEB"
         << "CONTADESCONTODEB";
  for (const char* c : campos) {
    const Field& f = nClientDataSet[c];
    if (f.isNull()) continue;
    const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                                          QStringLiteral("CODIGOCONTA = ?"), {f.asInteger()});
    if (tipo.isNull() || tipo.toInt() != 2) throw EnField(f.name(), kux::TKuxMensagens::ContaAnalitica());
  }
}

void TnKuxDMKuxCfgFinanceiro::ValidarDataInicio() {
  if (nClientDataSet.state() != DataSetState::Edit) return;
  TnDMConexao& con = nDataSetProvider.conexao();
  const QVariant chave = nClientDataSet["CODIGOESCRIT"].loadedValue();
  const int escrit = chave.isNull() ? FCodigoEscrit : chave.toInt();
  const QVariant gravada =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCFGFINANCEIRO"), QStringLiteral("DATAINICIOUTILKUX"),
                                      QStringLiteral("CODIGOESCRIT = ?"), {escrit});
  const QDate antiga = gravada.toDate();
  const QDate nova = nClientDataSet["DATAINICIOUTILKUX"].asDate();
  if (!nova.isValid() || antiga == nova) return;

  if (antiga.isValid() && nova > antiga &&
      con.ExecuteQuery(QStringLiteral("select first 1 1 from KUXCAIXA where CODIGOESCRIT = ? and ORIGEMLCTOCAIXA <> ?"
                                      " and DATACAIXA >= ? and DATACAIXA < ?"),
                       {escrit, OrigemImplantacao, antiga, nova})
          .next())
    throw EnField(QStringLiteral("DATAINICIOUTILKUX"), Vdconsts::text("KuxSCfgFinLancamentosAnteriores"));

  // Asked only when an opening entry would move.
  const QDate data = nova.addDays(-1);
  if (!con.ExecuteQuery(QStringLiteral("select first 1 1 from KUXCAIXA where CODIGOESCRIT = ? and ORIGEMLCTOCAIXA = ?"
                                       " and DATACAIXA <> ?"),
                        {escrit, OrigemImplantacao, data})
           .next())
    return;
  if (Ndialogs::nMessageDlg(Vdconsts::text("KuxSCfgFinConfirmaImplantacao"), DlgKind::Confirmation,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return;

  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select distinct CO.CODIGOCONTA, CO.CODIGOMOEDA, MO.NOMEMOEDA, CT.VALORCOTACAO from KUXCAIXA CA"
                     " join KUXCONTA CO on CO.CODIGOCONTA = CA.CODIGOCONTA and CO.MODALIDADECONTA = ?"
                     " join KUXMOEDA MO on MO.CODIGOMOEDA = CO.CODIGOMOEDA and MO.CODIGOMOEDA <> 0"
                     " left join KUXCOTACAO CT on CT.CODIGOMOEDA = CO.CODIGOMOEDA and CT.DATACOTACAO = ?"
                     " where CA.CODIGOESCRIT = ? and CA.ORIGEMLCTOCAIXA = ? order by CO.CODIGOCONTA"),
      {ModalidadeMoeda, data, escrit, OrigemImplantacao});
  QStringList moedas;
  while (q.next()) {
    const QVariant cotacao = q.value(3);
    const QString moeda = QStringLiteral("%1 - %2").arg(q.value(1).toString(), q.value(2).toString().trimmed());
    if ((cotacao.isNull() || platform::Decimal::fromVariant(cotacao).isZero()) && !moedas.contains(moeda))
      moedas << moeda;
  }
  if (!moedas.isEmpty())
    throw EnField(QStringLiteral("DATAINICIOUTILKUX"),
                  Vdconsts::text("KuxSCfgFinSemCotacao", data.toString(QStringLiteral("dd/MM/yyyy")),
                                 moedas.join(QStringLiteral("\r\n"))));
  FNovaDataImplantacao = data;
}

// The opening entries move in the row's own transaction: a save that fails
// leaves them where they were.
void TnKuxDMKuxCfgFinanceiro::nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) {
  TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(delta, applied);
  if (delta.kind() != UpdateKind::Modify || !FNovaDataImplantacao.isValid()) return;
  const QVariant escrit = delta.oldValue(QStringLiteral("CODIGOESCRIT"));
  FImplantacoesMovidas += nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral("update KUXCAIXA set DATACAIXA = ? where CODIGOESCRIT = ? and ORIGEMLCTOCAIXA = ?"),
      {FNovaDataImplantacao, escrit.toInt(), OrigemImplantacao});
  FNovaDataImplantacao = QDate();
}

void TnKuxDMKuxCfgFinanceiro::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  FCodigoEscrit = static_cast<int>(nClientDataSet["CODIGOESCRIT"].asInteger());
}

void TnKuxDMKuxCfgFinanceiro::nClientDataSetAfterApplyUpdates() {
  TnDMClientDataSet::nClientDataSetAfterApplyUpdates();
  if (FImplantacoesMovidas > 0) {
    FImplantacoesMovidas = 0;
    Ndialogs::nShowMessage(Vdconsts::text("KuxSCfgFinImplantacaoAtualizada"));
  }
  // An open transaction screen reloads the office's settings.
  FSujeito = std::make_unique<TnSujeitoCfgFinanceiro>(FCodigoEscrit);
  NotificarObservadores(*FSujeito);
}

static const ClassRegistrar registro({
    .name = "TnKuxDMKuxCfgFinanceiro",
    .kind = "DM",
    .create = fabrica<TnKuxDMKuxCfgFinanceiro>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Gerais da Empresa",
               .index = 10,
               .imageIndex = 101,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
});
