/*
 * Maintains the cost centre tree on top of the shared classified-plan base, which gets its table
 * and field names from here. Registration depends on a row in KUXCFGCENTROCUSTO: DepoisConfigurar
 * blocks the form without one, and ValidarDado checks again that a first mask exists. A company's
 * centres can also be copied from CENTROCUSTO, but only while KUXCENTROCUSTO is empty. The copy is
 * made directly in the database, so the data set is reloaded and the observers are told
 * afterwards.
 */
#include "KuxDMKuxCentroCusto.h"
#include "KuxPkPbMenus.h"

#include <platform/dialogs.h>
#include <platform/formvisual.h>
#include <platform/finance/texts.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;
using kux::TKuxMensagens;

// clang-format off
static const RegisterDef definicao{
    .tabela = "KUXCENTROCUSTO",
    .chave = "CODIGOCENTROCUSTO",
    .campos = {
        {.name = "CODIGOCENTROCUSTO", .type = FieldType::LargeInt, .dictionary = "KUXCODIGOCENTROCUSTO",
         .required = true, .autoIncrement = true},
        {.name = "TIPOCENTROCUSTO", .type = FieldType::SmallInt, .dictionary = "TIPOKUXCONTA", .required = true},
        {.name = "CLASSIFCENTROCUSTO", .size = 50, .label = "Classificação",
         .hint = "Classificação do centro de custo", .required = true, .validChars = ".0123456789"},
        {.name = "DESCRCENTROCUSTO", .size = 100, .label = "Descrição",
         .hint = "Informe uma descrição para o centro de custo", .required = true},
    },
    .ordem = "T_T.CODIGOCENTROCUSTO",
    .cadCons = "TnKuxDCKUXCENTROCUSTO",
};
// clang-format on

TnKuxDMKUXCENTROCUSTO::TnKuxDMKUXCENTROCUSTO(QObject* parent) : TnKuxDMPlanoClassificado(parent) {
  FSujeito = std::make_unique<TnSujeitoCentroCusto>();
}

const RegisterDef& TnKuxDMKUXCENTROCUSTO::Definicao() const { return definicao; }

// These names refer to the same table and columns as the upper-case ones in the definition and the
// header, so a rename must reach all three places.
void TnKuxDMKUXCENTROCUSTO::ConfigurarClassification() {
  nClassification.CampoClassificacao = QStringLiteral("ClassifCentroCusto");
  nClassification.CampoTipo = QStringLiteral("TipoCentroCusto");
  nClassification.CampoChave = QStringLiteral("CodigoCentroCusto");
  nClassification.NomeTabela = QStringLiteral("KuxCentroCusto");
  nClassification.PrimeiroNivel1 = true;
  nClassification.PrimeiroNivelAnalitico = false;
}

bool TnKuxDMKUXCENTROCUSTO::ExisteConfiguracaoCentroCusto() const {
  // The condition is left empty, so one row of any content counts as a configuration.
  return nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCFGCENTROCUSTO"), QStringLiteral("CODIGOCFGCUSTO"), {});
}

void TnKuxDMKUXCENTROCUSTO::DepoisConfigurar(QObject* form) {
  TnKuxDMPlanoClassificado::DepoisConfigurar(form);
  CriarToolButton(
      form, QStringLiteral("btnImportarCentroCusto"), QStringLiteral("Importar Dados da Contabilidade"), 166,
      [this] { ImportarCentroCustoContabilidade(); }, QStringLiteral("F6"));
  // The actions are disabled before the throw because nothing after it would run; the form is thus
  // blocked however the caller handles the error.
  if (!ExisteConfiguracaoCentroCusto()) {
    for (TnActBtnForm acao : {TnActBtnForm::Inserir, TnActBtnForm::Excluir, TnActBtnForm::Gravar,
                              TnActBtnForm::Consultar, TnActBtnForm::Imprimir, TnActBtnForm::Cancelar})
      AcoesForm().setEnabled(acao, false);
    throw Error(
        QStringLiteral("Faça a configuração do centro de custos antes de realizar o cadastros dos centro de "
                       "custos."));
  }
}

void TnKuxDMKUXCENTROCUSTO::ValidarDado() {
  TnKuxDMPlanoClassificado::ValidarDado();
  // Masks are loaded anew at each validation, so a configuration changed in the meantime takes
  // effect. The list is tested for emptiness before first() is called, which needs at least one
  // element.
  CarregarMascaras();
  if (FMascaras.isEmpty() || FMascaras.first().isEmpty())
    throw EnField(QStringLiteral("CLASSIFCENTROCUSTO"), Vdconsts::text("SekoSFaltaConfigCentroCusto"));
  const Dataset& ds = nClientDataSet;
  // Only an edited record has a previous type to compare with.
  if (ds.state() != DataSetState::Edit) return;
  const Field& tipo = ds.field(QStringLiteral("TIPOCENTROCUSTO"));
  // Going from 2 (analytic) to 1 (synthetic) is refused if rows in KUXCAIXACUSTO use the centre,
  // as they would then point to a grouping level. The opposite change is not stopped here. The
  // query comes last, so it runs only for this change of type.
  if (tipo.oldValue().toInt() == 2 && tipo.asInteger() == 1 &&
      nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCAIXACUSTO"), QStringLiteral("CODIGOCENTROCUSTO"),
                                       QStringLiteral("CODIGOCENTROCUSTO = ?"),
                                       {ds.field(QStringLiteral("CODIGOCENTROCUSTO")).value()}))
    throw EnField(QStringLiteral("TIPOCENTROCUSTO"), TKuxMensagens::TrocarTipoCentroCustoComLcto());
}

void TnKuxDMKUXCENTROCUSTO::ImportarCentroCustoContabilidade() {
  // The copied rows keep their source codes and classifications, which could collide with rows
  // already here, hence the demand for an empty table.
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCENTROCUSTO"), QStringLiteral("CODIGOCENTROCUSTO"), {}))
    throw Error(QStringLiteral("A estrutura de centro de custo já possui registros e não poderá ser alterado!"));
  QString padrao;
  bool ok = false;
  // The current office's company is offered as the default answer. If the variable is missing or
  // not a positive number, the question simply opens without one.
  const int escrit = nDMDBXDataModel().ExternalVar(QStringLiteral("pCodigoEscrit")).toInt(&ok);
  if (ok && escrit > 0)
    padrao = nDMSQLDataSet()
                 .PegarValorCampo(QStringLiteral("Escritorio"), QStringLiteral("CodigoEmpresa"),
                                  QStringLiteral("CodigoEscrit = ?"), {escrit})
                 .toString();
  const std::optional<QString> resposta =
      Ndialogs::SolicitarDado(QStringLiteral("CodigoEmpresa"), QStringLiteral("Selecione a Empresa..."), padrao);
  // No answer ends the import without an error and with nothing written.
  if (!resposta) return;
  // ok is reused, so this conversion replaces the result of the one above: "abc", "0" and "-5" are
  // all refused.
  const qint64 empresa = resposta->trimmed().toLongLong(&ok);
  if (!ok || empresa <= 0) throw Error(QStringLiteral("Empresa Selecionada é Inválida. Verifique!"));
  // One statement copies all the company's rows inside the database; the client data set does not
  // see them until it is reloaded below.
  nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral("insert into KUXCENTROCUSTO (  CODIGOCENTROCUSTO , TIPOCENTROCUSTO , CLASSIFCENTROCUSTO , "
                     "DESCRCENTROCUSTO ) select CODIGOCENTROCUSTO , TIPOCENTROCUSTO , CLASSIFCENTROCUSTO , "
                     "DESCRCENTROCUSTO from CENTROCUSTO where CODIGOEMPRESA = ?"),
      {empresa});
  if (nClientDataSet.active())
    Refresh();
  else
    Abrir();
  // Comes after the reload, so observers that read this data set find the imported rows.
  NotificarObservadores();
}

static ClassRegistrar registro({
    .name = "TnKuxDMKUXCENTROCUSTO",
    .kind = "DM",
    .create = fabrica<TnKuxDMKUXCENTROCUSTO>,
    .menus = {{.category = KuxPkPbMenu::Cadastros01_Contas40_CentroDeCustos,
               .caption = "Centro de Custos",
               .index = 15,
               .separador = true,
               .modules = {Modulo::nKux}},
              {.category = KuxPkPbMenu::Cadastros01_Contas45_CentroDeCustos,
               .caption = "Centro de Custos",
               .index = 20,
               .modules = {Modulo::Zuli}}},
});
