/*
 * Maintains the services an office bills, kept in SERVICOESCRIT, with their price, tax flags,
 * grouping service and cash plan account. Defaults are set when a row is created and in the
 * whole-record pass of ConfigurarAutoValor, while ConfigurarCampo opens or closes fields as others
 * change. Saving goes through ValidarDado, which throws at the first broken rule, and
 * nClientDataSetBeforePost, which keeps the former price. As ConfigurarCampo takes a null field
 * for the whole record, whatever must happen only on a real change has to test for the field's
 * name.
 */
#include "ZuliDMServicoEscrit.h"
#include "ZuliPkPbMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/formvisual.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

namespace {

// Must stay equal to the "Troco/Crédito Mês Anterior" value in the TIPOSERVICO pick list, which is
// written out there as a plain number.
constexpr int TipoTrocoCredito = -2;

// The flags ConfigurarCampo rewrites when the service type changes. Each name must match a field
// in Definicao.
const char* const FlagsImposto[] = {"IRRF", "PIS", "COFINS", "CSLL", "ISS", "INSS", "HONORARIOSALARIO"};

// Without padrao the column gets no default although it is required, as for PIS, COFINS, CSLL and
// HONORARIOSALARIO. A value then has to come from the user or from a change of TIPOSERVICO.
ColumnDef flag(const char* nome, const char* dicionario, const char* rotulo, const char* padrao = nullptr) {
  return {.name = nome,
          .type = FieldType::FixedString,
          .size = 1,
          .label = rotulo,
          .dictionary = dicionario,
          .required = true,
          .defaultValue = padrao ? QVariant(QString::fromLatin1(padrao)) : QVariant(),
          .pickList = "Sim=1;Não=0"};
}

// First-level group digit to its type column of the chart configuration.
const char* const ColunasTipoGrupo[] = {"TIPOGRUPO1", "TIPOGRUPO2", "TIPOGRUPO3", "TIPOGRUPO4", "TIPOGRUPO5",
                                        "TIPOGRUPO6", "TIPOGRUPO7", "TIPOGRUPO8", "TIPOGRUPO9"};

}  // namespace

// Built on the first call and shared by all instances. HONORARIOSALARIO appears to the user as
// "Honorário Balanço", so look for it under that label. VALORANTSERVICOESCRIT is disabled because
// the code fills it on saving.
const RegisterDef& TZuliDMServicoEscrit::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOESCRIT",
      .chave = "CODIGOSERVICOESCRIT",
      .campos = {
          {.name = "CODIGOSERVICOESCRIT", .type = FieldType::SmallInt, .label = "Código",
           .dictionary = "CODIGOSERVICOESCRIT", .required = true, .rangeMin = 1, .rangeMax = 9999,
           .rangeMessage = "Código do serviço inválido!", .autoIncrement = true},
          {.name = "DESCRSERVICOESCRIT", .type = FieldType::String, .size = 50, .label = "Descrição", .required = true},
          {.name = "COMPLDESCRSERVICOESCRIT", .type = FieldType::String, .size = 50,
           .label = "Complemento descrição serviço"},
          {.name = "UNIDSERVICOESCRIT", .type = FieldType::String, .size = 4, .label = "Unidade"},
          {.name = "VALORSERVICOESCRIT", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor",
           .required = true, .displayFormat = "#,##0.00"},
          {.name = "TIPOSERVICO", .type = FieldType::SmallInt, .label = "Tipo Serviço", .required = true,
           .defaultValue = 1,
           .pickList = "Faturamento (Normal)=1;Ressarcimento=2;Bonificação/Desconto=-1;Troco/Crédito Mês Anterior=-2"},
          flag("IRRF", "IRRF", "IRRF", "1"),
          flag("PIS", "CLIENTE_PIS", "PIS"),
          flag("COFINS", "COFINS", "COFINS"),
          flag("CSLL", "CSLL", "CSLL"),
          flag("ISS", "ISS", "ISS", "1"),
          flag("INSS", "INSS", "INSS", "1"),
          flag("HONORARIOSALARIO", "HONORARIOBALANCO", "Honorário Balanço"),
          {.name = "CODIGOCAIXAPLANO", .type = FieldType::Integer, .label = "Conta Plano",
           .dictionary = "CODIGOCAIXAPLANO"},
          {.name = "CODIGOMUNICIPAL", .type = FieldType::String, .size = 15, .label = "Código Municipal",
           .link = LinkDef{.lookupClass = "HiroDCServicoMunicipal", .keyFields = "CODIGOMUNICIPAL",
                           .resultField = "codigo"}},
          {.name = "CODIGOATIVFEDERAL", .type = FieldType::String, .size = 9, .label = "Código CNAE"},
          {.name = "CODIGOSERVICOESCRITAGRUP", .type = FieldType::SmallInt, .label = "Serviço agrupamento"},
          {.name = "FORMAQTDADE", .type = FieldType::SmallInt, .label = "Quantidade", .required = true,
           .pickList = "Somar=1;Ignorar=0"},
          {.name = "INTEGRACAOFISCAL", .type = FieldType::FixedString, .size = 1, .label = "Forma Integração Fiscal",
           .pickList = "Isentas=I;Outras=O"},
          {.name = "VALORANTSERVICOESCRIT", .type = FieldType::Decimal, .precision = 18, .scale = 2,
           .label = "Valor anterior", .enabled = false, .displayFormat = "#,##0.00"},
          {.name = "USALEITRANSPARENCIA", .type = FieldType::FixedString, .size = 1,
           .label = "Incidência Lei Transparência", .dictionary = "DICSIMNAO",
           .groupCaption = "Configuração Lei da Transparência"},
          {.name = "CODIGOLEITRANSP", .type = FieldType::Integer, .label = "Lei Transparência",
           .dictionary = "CODIGOLEITRANSP",
           .link = LinkDef{.lookupClass = "ZuliDCLeiTransparenciaUsuario", .keyFields = "CODIGOLEITRANSP",
                           .resultField = "CODIGOLEITRANSP"},
           .groupCaption = "Configuração Lei da Transparência"},
          {.name = "ALIQUOTALEITRANSP", .type = FieldType::Decimal, .precision = 18, .scale = 2,
           .label = "Alíquota (%)", .dictionary = "DICALIQUOTA", .groupCaption = "Configuração Lei da Transparência"},
          {.name = "CODIGOSERVICOIBPT", .type = FieldType::Integer, .label = "Serviço IBPT",
           .dictionary = "CODIGOSERVICOIBPT",
           .link = LinkDef{.lookupClass = "ZuliDCLEITRANSPSERVICO", .keyFields = "CODIGOSERVICOIBPT",
                           .resultField = "CODIGOSERVICOIBPT"},
           .groupCaption = "Índice IBPT"},
      },
      .ordem = "T_T.CODIGOSERVICOESCRIT",
      .cadCons = "TZuliDCServicoEscrit",
      .relatorios = {"ZuliRRServicoEscrit"},
  };
  // clang-format on
  return def;
}

void TZuliDMServicoEscrit::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  // 1 is "Somar". The field is required, yet ConfigurarCampo disables it while no grouping service
  // is chosen, so the user could not fill it in on a plain service.
  nClientDataSet["FORMAQTDADE"].setValue(1);
}

void TZuliDMServicoEscrit::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  // The default below is set only in the whole-record call, so it does not come back at the very
  // moment the user clears the field.
  if (campo) return;
  Field& integracao = nClientDataSet["INTEGRACAOFISCAL"];
  // "O" is Outras in the pick list. Text of only spaces counts as blank.
  if (integracao.asString().trimmed().isEmpty()) integracao.setValue(QStringLiteral("O"));
}

void TZuliDMServicoEscrit::HabilitarCamposLeiTransparencia() {
  const QString usa = nClientDataSet["USALEITRANSPARENCIA"].asString().trimmed();
  // A blank answer counts as yes, so the three fields stay open until the user says no. Closing
  // them does not clear what they hold.
  const bool habilitar = usa.isEmpty() || usa == QLatin1String("1");
  for (const char* nome : {"CODIGOLEITRANSP", "ALIQUOTALEITRANSP", "CODIGOSERVICOIBPT"})
    EdEnabledField(nClientDataSet[nome], habilitar);
}

void TZuliDMServicoEscrit::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  const QString nome = campo ? campo->name().toUpper() : QString();
  // The name is empty in a whole-record call, so this runs only when the type itself changes.
  // Otherwise opening a record would overwrite its saved flags.
  if (nome == QLatin1String("TIPOSERVICO")) {
    const bool troco = !campo->isNull() && campo->asInteger() == TipoTrocoCredito;
    // All seven flags are replaced: type -2 gives "0", while 1, 2, -1 or a cleared type gives "1".
    // Flags set by hand before the change are lost, so the type has to be chosen first.
    for (const char* f : FlagsImposto) nClientDataSet[f].setValue(troco ? QStringLiteral("0") : QStringLiteral("1"));
  }
  // How quantities are treated matters only inside a grouping, so the field opens once a grouping
  // service is filled in.
  if (!campo || nome == QLatin1String("CODIGOSERVICOESCRITAGRUP"))
    EdEnabledField(nClientDataSet["FORMAQTDADE"],
                   !nClientDataSet["CODIGOSERVICOESCRITAGRUP"].text().trimmed().isEmpty());
  // Repeated on each call, whichever field changed, so the former price stays closed to typing.
  EdEnabledField(nClientDataSet["VALORANTSERVICOESCRIT"], false);
  if (!campo || nome == QLatin1String("USALEITRANSPARENCIA")) HabilitarCamposLeiTransparencia();
  // Another field's change leaves the activity code as the record's set-up left it.
  if (!campo || nome == QLatin1String("CODIGOATIVFEDERAL")) {
    // Stays closed unless three things hold: the current module is Zuli, the selection names an
    // office, and that office's NFS-e system uses the code. The null test comes first, so no
    // office number is made up from an empty parameter.
    bool habilitar = false;
    if (Session::current().PegarModuloAtual() == Modulo::Zuli) {
      const QVariant escrit = TnSelecao::GetParams().value(QStringLiteral("CodigoEscrit"));
      habilitar =
          !escrit.isNull() && CapacidadesNFSe(PegarSistemaNFSeEscritorio(escrit.toInt())).usaCodigoAtivFederal();
    }
    EdEnabledField(nClientDataSet["CODIGOATIVFEDERAL"], habilitar);
  }
}

void TZuliDMServicoEscrit::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  CriarToolButton(form, QStringLiteral("actDicionarios"), QStringLiteral("Dicionários"), -1,
                  [this] { nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick(); });
}

// The list's columns; the tax flags and links would crowd the page.
QStringList TZuliDMServicoEscrit::PegarCamposRelatorio(const QString&) const {
  // The argument is not used, so each call answers with the same five columns.
  return {QStringLiteral("CODIGOSERVICOESCRIT"), QStringLiteral("DESCRSERVICOESCRIT"),
          QStringLiteral("COMPLDESCRSERVICOESCRIT"), QStringLiteral("UNIDSERVICOESCRIT"),
          QStringLiteral("VALORSERVICOESCRIT")};
}

// Adds a dictionary tag to the end of the service's complement. Without a current row, or when the
// list is cancelled, nothing changes.
void TZuliDMServicoEscrit::nClientDataSetCOMPLDESCRSERVICOESCRITDefIntButtonClick() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  QString escolha;
  const QStringList itens{QStringLiteral("Data emissão [DICDATAEMISSAO]"), QStringLiteral("Data base [DICDATABASE]")};
  if (!Ndialogs::nInputQueryListBox(QStringLiteral("Dicionários"), itens, escolha)) return;
  // Only the part from the bracket on is stored: "Data base [DICDATABASE]" yields "[DICDATABASE]".
  // A new list item therefore needs its tag last, in brackets.
  const int inicio = escolha.indexOf(QLatin1Char('['));
  if (inicio < 0) return;
  const auto estado = nClientDataSet.state();
  // The button also works on a record that is only being viewed, so the row is put into edit
  // before its field is written. A row already in edit or insert is left as it is.
  if (estado != DataSetState::Edit && estado != DataSetState::Insert) nClientDataSet.edit();
  Field& compl_ = nClientDataSet["COMPLDESCRSERVICOESCRIT"];
  compl_.setValue(compl_.text() + escolha.mid(inicio));
}

// An inserted row has no former price, so only edits go on. Only one earlier price is kept:
// changing 100.00 to 120.00 stores 100.00, and a later change to 130.00 replaces that with 120.00.
void TZuliDMServicoEscrit::nClientDataSetBeforePost() {
  TnDMClientDataSet::nClientDataSetBeforePost();
  if (nClientDataSet.state() != DataSetState::Edit) return;
  Field& valor = nClientDataSet["VALORSERVICOESCRIT"];
  const QVariant anterior = valor.oldValue();
  // Going from or to null counts as a change by itself. Amounts are compared only when both exist,
  // and as Decimal, so the variant's own type does not matter. Two nulls count as unchanged.
  const bool mudou = anterior.isNull() != valor.isNull() ||
                     (!anterior.isNull() && Decimal::fromVariant(anterior) != valor.asDecimal());
  if (mudou) nClientDataSet["VALORANTSERVICOESCRIT"].setValue(anterior);
}

// The grouping rules come first and the account last, so a record wrong in both reports the
// grouping. Without a grouping service only the account is checked.
void TZuliDMServicoEscrit::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Field& codigo = nClientDataSet["CODIGOSERVICOESCRIT"];
  const Field& agrup = nClientDataSet["CODIGOSERVICOESCRITAGRUP"];
  if (!agrup.isNull()) {
    if (!codigo.isNull() && codigo.asInteger() == agrup.asInteger())
      throw EnField(agrup.name(), QStringLiteral("O código para Serviço e Serviço Agrupamento devem ser diferentes!"));
    // The chosen service must not be grouped itself: if service 20 already points to 30, choosing
    // 20 for service 10 is refused. Null means that it has no grouping of its own, or that no such
    // service was found.
    const QVariant agrupDoAgrup =
        nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICOESCRIT"), QStringLiteral("CODIGOSERVICOESCRITAGRUP"),
                                        QStringLiteral("CODIGOSERVICOESCRIT = ?"), {agrup.asInteger()});
    if (!agrupDoAgrup.isNull())
      throw EnField(agrup.name(), FormatarMensagem(QStringLiteral("O Serviço %d não pode ser usado pois ele também "
                                                                  "está sendo agrupado em outro Serviço!"),
                                                   {agrup.asInteger()}));
  }
  ValidarPlanoConta();
}

// The account is optional. When given, it must exist, must not have TIPOCONTA 1, and must not
// belong to a group whose configured type is 1.
void TZuliDMServicoEscrit::ValidarPlanoConta() {
  const Field& plano = nClientDataSet["CODIGOCAIXAPLANO"];
  if (plano.isNull()) return;
  const QVariant conta =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA, CLASSIFCONTA"),
                                      QStringLiteral("CODIGOCONTA = ?"), {plano.asInteger()});
  if (conta.isNull()) throw EnField(plano.name(), QStringLiteral("Conta não cadastrada."));
  // Follows the order of the select: TIPOCONTA at 0, CLASSIFCONTA at 1.
  const QVariantList lida = conta.toList();
  if (lida.value(0).toInt() == 1) throw EnField(plano.name(), Vdconsts::text("ZuliSTipoCaixaPlanoCaixaConta"));
  // The first character names the group: classification "3.1.02" gives "3", which leads to index 2
  // and the column TIPOGRUPO3.
  const QString grupo = lida.value(1).toString().trimmed().left(1);
  // The column comes from the fixed list; a classification that does not start
  // with 1-9 names no configured group.
  const int digito = grupo.isEmpty() ? 0 : grupo.at(0).digitValue();
  // digitValue() is -1 for a character that is not a digit, so letters leave here along with 0 and
  // a blank classification. The test also keeps the index below within the nine entries.
  if (digito < 1 || digito > 9) return;
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCFGCONTA"),
                                                        QString::fromLatin1(ColunasTipoGrupo[digito - 1]), {});
  // A group without a configured type is accepted. The group digit is passed on to the message.
  if (!tipo.isNull() && tipo.toInt() == 1)
    throw EnField(plano.name(), Vdconsts::text("ZuliSTipoGrupoPlanoCaixaContaRes", grupo));
}

// The same class is offered in two menus, one for each module, with its own position in each.
// Opened from Ivok, the CNAE code stays closed, because ConfigurarCampo opens it only under Zuli.
static const ClassRegistrar registro({
    .name = "TZuliDMServicoEscrit",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoEscrit>,
    .menus = {{.category = ZuliPkPbMenu::Cadastros02_Servicos35Traco,
               .caption = "Serviços",
               .index = 5,
               .modules = {Modulo::Zuli}},
              {.category = ZuliPkPbMenu::Cadastros01,
               .caption = "Serviços",
               .index = 2,
               .separador = true,
               .modules = {Modulo::Ivok}}},
});
