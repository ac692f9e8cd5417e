#include "ZuliDMServicoNota.h"

#include "../receivables/ZuliRelatoriosCadastro.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/dictionary.h>
#include <platform/error.h>
#include <platform/formvisual.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QMetaObject>

using namespace platform;

namespace {

const char* const Editaveis[] = {"CODIGOESCRIT", "SERIENS", "NUMERONS", "OBSERVNOTA"};
const char* const Retidos[] = {"VALORIRRF", "VALORINSS", "VALORCSLL", "VALORPIS", "VALORCOFINS", "VALORISSRETIDO"};

std::vector<ColumnDef> ColunasNota() {
  std::vector<ColumnDef> c = {
#include "ZuliNotaColunas.inc"
  };
  c.push_back({.name = "VALORIMPOSTOS",
               .type = FieldType::Decimal,
               .precision = 18,
               .scale = 2,
               .label = "Valor Impostos",
               .readOnly = true,
               .displayFormat = "##,###,##0.00",
               .inTable = false});
  c.push_back({.name = "DATAVENCIMENTO",
               .type = FieldType::Date,
               .label = "Data Vencimento",
               .readOnly = true,
               .inTable = false});
  return c;
}

// Both displays come with the row, so they are right on every scroll.
QString SelecaoNota(const std::vector<ColumnDef>& colunas) {
  QStringList s;
  for (const ColumnDef& c : colunas)
    if (c.inTable) s << QStringLiteral("T_T.") + c.name;
  s << QStringLiteral(
      "(T_T.VALORIRRF + T_T.VALORINSS + T_T.VALORCSLL + T_T.VALORPIS + T_T.VALORCOFINS + T_T.VALORISSRETIDO) "
      "VALORIMPOSTOS");
  s << QStringLiteral(
      "case when T_T.VISTAPRAZO = 1 then T_T.DATAEMISSAONS else (select first 1 CR.DATAVCTOCR from CONTARECEBER CR"
      " where CR.CODIGOESCRIT = T_T.CODIGOESCRIT and CR.SERIENS = T_T.SERIENS and CR.NUMERONS = T_T.NUMERONS"
      " order by CR.DATAVCTOCR, CR.NUMERODCTOCR) end DATAVENCIMENTO");
  return s.join(QStringLiteral(", "));
}

}  // namespace

TZuliDMServicoNota::TZuliDMServicoNota(QObject* parent) : TnDMClientDataSet(parent) {
  AddInfoDetalhe(QStringLiteral("TZuliDMServicoNotaItem"), QStringLiteral("CodigoEscrit;SerieNS;NumeroNS"),
                 QStringLiteral("Itens"));
  AddInfoDetalhe(QStringLiteral("TZuliDMSERVICONOTACOMPLEM"), QStringLiteral("CodigoEscrit;SerieNS;NumeroNS"),
                 QStringLiteral("Complemento NFS-e"));
}

const RegisterDef& TZuliDMServicoNota::Tabela() {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d{
        .tabela = "SERVICONOTA",
        .chave = "CODIGOESCRIT;SERIENS;NUMERONS",
        .campos = ColunasNota(),
        .ordem = "T_T.CODIGOESCRIT, T_T.SERIENS, T_T.NUMERONS",
        .verificaSelecao = "DataEmissaoNS_MAIORIGUAL;DataEmissaoNS_MENORIGUAL",
        .cadCons = "TZuliDCServicoNota",
        .relatorios = {"ZuliRRImpressaoNotaFiscal", "ZuliRRReciboNotaFiscalGraf", "ZuliRRReciboNotaFiscalCont",
                       "ZuliRRReciboNotaFiscalGrafLogotipo", "ZuliRRServicoNota"},
    };
    d.selecao = SelecaoNota(d.campos);
    return d;
  }();
  // clang-format on
  return def;
}

QStringList TZuliDMServicoNota::PegarCamposRelatorio(const QString& relatorio) const {
  // The printed invoice reads each invoice whole: the table names them.
  if (relatorio.compare(QLatin1String("ZuliRRServicoNota"), Qt::CaseInsensitive) == 0)
    return {QStringLiteral("CODIGOESCRIT"), QStringLiteral("SERIENS"), QStringLiteral("NUMERONS")};
  return zuli::relatorios::Campos(relatorio);
}

void TZuliDMServicoNota::AntesConfigurar(QObject* form) {
  TnDMClientDataSet::AntesConfigurar(form);
  for (const ColumnDef& c : Colunas()) EdRequiredField(nClientDataSet[c.name], false);
}

void TZuliDMServicoNota::ConfigurarActionForm(const QList<TnActBtnForm>& acoes, bool habilitado) {
  QList<TnActBtnForm> permitidas;
  // Invoices come from the billing run: no insert or delete here.
  for (TnActBtnForm a : acoes)
    if (!habilitado || (a != TnActBtnForm::Inserir && a != TnActBtnForm::Excluir)) permitidas << a;
  TnDMClientDataSet::ConfigurarActionForm(permitidas, habilitado);
}

void TZuliDMServicoNota::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  FForm = form;
  ConfigurarActionForm({TnActBtnForm::Inserir, TnActBtnForm::Excluir}, false);
  SetAutoInsert(false);
  for (const ColumnDef& c : Colunas()) {
    bool editavel = false;
    for (const char* e : Editaveis) editavel = editavel || c.name == QLatin1String(e);
    EdReadOnlyFieldControl(nClientDataSet[c.name], !editavel);
  }
  CriarToolButton(
      form, QStringLiteral("actRetidosParcelas"), QStringLiteral("Visualizar Retidos nas Parcelas"), 221,
      [this] { ExibirRetidosParcelas(); }, QStringLiteral("F6"));
  CriarToolButton(
      form, QStringLiteral("actIntegracaoContabil"), QStringLiteral("Integração Contábil"), 122,
      [this] { AbrirIntegracaoContabil(); }, QStringLiteral("Ctrl+I"));
}

void TZuliDMServicoNota::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  EdEnabledField(nClientDataSet["OBSERVNOTA"], true);
  if (!Importacao() && FForm && !nClientDataSet.isEmpty())
    FormatarNomeDataCadastro(nClientDataSet["CODIGOUSUARIO"], nClientDataSet["DATAHORALCTO"], FForm);
}

Decimal TZuliDMServicoNota::CalcularSomaImpostos() const {
  Decimal soma;
  if (!nClientDataSet.active() || nClientDataSet.isEmpty() || nClientDataSet["CODIGOESCRIT"].isNull()) return soma;
  for (const char* c : Retidos)
    if (!nClientDataSet[c].isNull()) soma = soma + nClientDataSet[c].asDecimal();
  return soma;
}

QDate TZuliDMServicoNota::BuscarDataVencimento() const {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return {};
  const Dataset& ds = nClientDataSet;
  if (ds["CODIGOESCRIT"].isNull() || ds["SERIENS"].isNull() || ds["NUMERONS"].isNull()) return {};
  if (ds["VISTAPRAZO"].asInteger() == 1) return ds["DATAEMISSAONS"].asDate();
  const QVariant v = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("CONTARECEBER"), QStringLiteral("DATAVCTOCR"),
      QStringLiteral("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ? order by DATAVCTOCR, NUMERODCTOCR"),
      {ds["CODIGOESCRIT"].asInteger(), ds["SERIENS"].asString(), ds["NUMERONS"].asInteger()});
  const QDate d = v.toDate();
  return d.isValid() && d.year() > 1900 ? d : QDate();
}

void TZuliDMServicoNota::ValidarParcelamento() const {
  const Dataset& ds = nClientDataSet;
  const qint64 n = nDMSQLDataSet().PegarQtdRegistro(
      QStringLiteral("CONTARECEBER"), QStringLiteral("*"),
      QStringLiteral("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
      {ds["CODIGOESCRIT"].asInteger(), ds["SERIENS"].asString(), ds["NUMERONS"].asInteger()});
  if (n < 2) throw Error(QStringLiteral("Nota fiscal não possui parcelamento."));
}

void TZuliDMServicoNota::ExibirRetidosParcelas() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty() || nClientDataSet["CODIGOESCRIT"].isNull()) return;
  ValidarParcelamento();
  DMPtr<> dm = CriarDMNovo(QStringLiteral("TZuliDPExibirParcelaNotaFiscal"));
  auto* processo = dynamic_cast<TnDMPowerParam*>(dm.get());
  if (!processo) throw Error(QStringLiteral("A visualização dos retidos nas parcelas não está disponível."));
  processo->Param(QStringLiteral("pCodigoEscrit")).SetAsString(nClientDataSet["CODIGOESCRIT"].asString());
  processo->Param(QStringLiteral("pSerieNS")).SetAsString(nClientDataSet["SERIENS"].asString());
  processo->Param(QStringLiteral("pNumeroNS")).SetAsString(nClientDataSet["NUMERONS"].asString());
  processo->Executar();
  ShowFormModal(*processo, FForm, 1000, 500);
}

void TZuliDMServicoNota::AbrirIntegracaoContabil() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty() || nClientDataSet["CODIGOESCRIT"].asInteger() == 0) return;
  if (!FindClassInfo(QStringLiteral("TnKuxDMKUXLCTOCTB"))) {
    Ndialogs::nMessageDlg(QStringLiteral("A integração contábil não está disponível nesta instalação."),
                          DlgKind::Information, {QStringLiteral("OK")});
    return;
  }
  if (!FLctoCtb) FLctoCtb = &CriarDM(QStringLiteral("TnKuxDMKUXLCTOCTB"), nullptr, QStringLiteral("ServicoNota"));
  auto* lcto = dynamic_cast<TnDMPowerParam*>(FLctoCtb);
  if (!lcto) return;
  const Dataset& ds = nClientDataSet;
  const QList<QPair<const char*, QString>> parametros = {
      {"pCodigoEscrit", ds["CODIGOESCRIT"].asString()}, {"pSerieNS", ds["SERIENS"].asString()},
      {"pNumeroNS", ds["NUMERONS"].asString()},         {"pCodigoCliente", ds["CODIGOCLIENTE"].asString()},
      {"pDataEmissao", ds["DATAEMISSAONS"].text()},     {"pValor", ds["VALORBRUTO"].text()},
  };
  for (const auto& [alias, valor] : parametros) {
    if (!lcto->npqPowerParam.ParamUnCheck(QLatin1String(alias)))
      lcto->npqPowerParam.AddParam(
          {.alias = QLatin1String(alias),
           .caption = QLatin1String(alias) == QLatin1String("pValor") ? QStringLiteral("Valor Bruto") : QString()});
    lcto->Param(QLatin1String(alias)).SetAsString(valor);
  }
  QMetaObject::invokeMethod(lcto, "CarregarContabilizacao");
  ShowFormModal(*lcto, FForm);
}

void TZuliDMServicoNota::Refresh() {
  TnDMClientDataSet::Refresh();
  if (FLctoCtb) FLctoCtb->Refresh();
}

// An invoice number wherever it is typed: the register's column and the
// billing run's first number.
static const bool dicionario = [] {
  DataDictionary::current().add(
      {.name = "NUMERONS", .label = "Número", .type = FieldType::Integer, .rangeMin = 1, .rangeMax = 999999999});
  return true;
}();

static const ClassRegistrar registro({
    .name = "TZuliDMServicoNota",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoNota>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento02,
               .caption = "Nota Fiscal",
               .index = 14,
               .imageIndex = 0,
               .verificaSelecao = "DataEmissaoNS_MAIORIGUAL;DataEmissaoNS_MENORIGUAL",
               .modules = {Modulo::Zuli}}},
});
