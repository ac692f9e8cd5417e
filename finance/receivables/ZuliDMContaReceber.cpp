/*
 * Keeps the register of receivables: its columns, numbering, checks on saving and deleting, and
 * the search screen built from the same column definitions. A new row gets its number from the
 * office's highest plain number, is validated before it is saved, and once written is passed to
 * the accounting module, which makes, remakes or removes its entries. That module is optional and
 * is reached by class name, created on first need and then shared by the update handler, the
 * toolbar button and Refresh. Values travel to it as named parameters, which must be loaded before
 * one of its methods is invoked.
 */
#include "ZuliDMContaReceber.h"

#include "ZuliRelatoriosCadastro.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/formvisual.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/ui_service.h>
#include <platform/text.h>

#include <QMetaObject>

using namespace platform;

namespace {

constexpr qint64 MaiorNumero = 99999;
const QString Digitos = QStringLiteral("0123456789");

// Describes a hidden decimal column for the tax bases, rates and amounts. The prefix of the name
// decides the dictionary: ALIQPIS gets DICALIQUOTA, while BASEPIS and VALORPIS get none. A new
// rate column must therefore start with ALIQ to be treated as one.
ColumnDef Oculto(const char* nome, const char* rotulo) {
  const bool aliquota = QLatin1String(nome).startsWith(QLatin1String("ALIQ"));
  return {.name = QLatin1String(nome),
          .type = FieldType::Decimal,
          .precision = 18,
          .scale = 2,
          .label = QString::fromUtf8(rotulo),
          .dictionary = aliquota ? QStringLiteral("DICALIQUOTA") : QString(),
          .visible = false,
          .displayFormat = "#,##0.00"};
}

}  // namespace

TZuliDMContaReceber::TZuliDMContaReceber(QObject* parent) : TnDMClientDataSet(parent) {}

// Built once, on the first call, and shared from then on; the search definition further down
// starts from it. Office and document number form the key, which is why the lookups here use both.
// The status values in the pick list matter outside the screen too: 3 is the one that locks fields
// here and keeps a document out of the cash pane.
const RegisterDef& TZuliDMContaReceber::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CONTARECEBER",
      .chave = "CODIGOESCRIT;NUMERODCTOCR",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::Integer, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true,
               .link = LinkDef{.lookupClass = "TDabuDCEmpresa", .keyFields = "CODIGOESCRIT", .resultField = "CODIGOESCRIT",
                               .showDescription = true}},
              {.name = "NUMERODCTOCR", .type = FieldType::String, .size = 15, .label = "Documento",
               .hint = "Número do documento da conta a receber", .required = true, .autoIncrement = true},
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCCliente", .keyFields = "CODIGOCLIENTE",
                               .resultField = "CODIGOCLIENTE", .showDescription = true}},
              {.name = "SERIENS", .type = FieldType::FixedString, .size = 4, .label = "Série",
               .hint = "Série da nota de serviço", .enabled = false},
              {.name = "NUMERONS", .type = FieldType::Integer, .label = "Nota Serviço",
               .hint = "Número da nota de serviço", .enabled = false},
              {.name = "DATAEMISSAOCR", .type = FieldType::Date, .label = "Data Emissão",
               .hint = "Data de emissão da conta a receber", .required = true},
              {.name = "DATAVCTOCR", .type = FieldType::Date, .label = "Data Vencimento",
               .hint = "Data de vencimento da conta a receber", .required = true},
              {.name = "VALORCR", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor",
               .hint = "Valor da conta a receber", .required = true, .defaultValue = 0, .displayFormat = "#,##0.00"},
              {.name = "CODIGOCAIXAPLANO", .type = FieldType::Integer, .label = "Plano Caixa",
               .link = LinkDef{.lookupClass = "TnKuxDCKUXCONTA", .keyFields = "CODIGOCAIXAPLANO",
                               .resultField = "CODIGOCONTA", .showDescription = true}},
              {.name = "STATUSCR", .type = FieldType::SmallInt, .label = "Situação", .hint = "Situação da conta a receber",
               .required = true, .defaultValue = 1, .enabled = false, .pickList = "Aberto=1;Parcial=2;Total=3"},
              {.name = "OBSERVCR", .type = FieldType::String, .size = 645, .label = "Observação",
               .hint = "Inserir informações sobre a conta a receber", .control = ControlKind::Memo},
              {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt, .visible = false},
              {.name = "NOSSONUMERO", .type = FieldType::LargeInt, .label = "Nosso Número", .enabled = false},
              {.name = "CODIGOBARRA", .type = FieldType::String, .size = 44, .label = "Código Barras",
               .hint = "Código de barras do boleto bancário", .enabled = false},
              {.name = "CODIGOUSUARIO", .type = FieldType::SmallInt, .required = true, .enabled = false,
               .visible = false, .notImported = true},
              {.name = "DATAHORALCTO", .type = FieldType::DateTime, .label = "Lançamento", .required = true,
               .enabled = false, .visible = false, .notImported = true},
              {.name = "ORIGEMDADO", .type = FieldType::SmallInt, .required = true, .visible = false,
               .notImported = true},  // the register says where the row came from
              Oculto("BASECSLL", "Base CSLL"),
              Oculto("BASEPIS", "Base PIS"),
              Oculto("BASECOFINS", "Base COFINS"),
              Oculto("ALIQCSLL", "Alíquota CSLL"),
              Oculto("ALIQPIS", "Alíquota PIS"),
              Oculto("ALIQCOFINS", "Alíquota COFINS"),
              Oculto("VALORCSLL", "Valor CSLL"),
              Oculto("VALORPIS", "Valor PIS"),
              Oculto("VALORCOFINS", "Valor COFINS"),
              {.name = "CODIGOPROTOCOLO", .type = FieldType::LargeInt, .visible = false},
              {.name = "SEQITEMPRO", .type = FieldType::SmallInt, .visible = false},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.NUMERODCTOCR",
      .verificaSelecao = "DataVctoCR_MAIORIGUAL;DataVctoCR_MENORIGUAL",
      .cadCons = "TZuliDCContaReceber",
      .relatorios = {"ZuliRRContaReceber", "ZuliRRConferNossoNumero"},
  };
  // clang-format on
  return def;
}

// Finds the next document number of an office. The number is stored as text, so it is cast for the
// comparison; as text, "9" would rank above "10". With 41, 42 and 12-1 stored, only the first two
// are considered. The length limit matches the column and keeps the digits within the 18 of the
// cast.
QString TZuliDMContaReceber::ProximoNumero(int codigoEscrit) {
  // Only plain numbers reach the cast: instalments ("12-1") would not convert.
  const qint64 n = nDMSQLDataSet().PegarProximoCodigo(
      QStringLiteral("CONTARECEBER"), QStringLiteral("cast(NUMERODCTOCR as numeric(18,0))"),
      QStringLiteral("CODIGOESCRIT = ? and char_length(NUMERODCTOCR) <= 15 and NUMERODCTOCR similar to '[0-9]+'"),
      MaiorNumero, 1, {codigoEscrit});
  return QString::number(n);
}

// Returning true tells the caller that the field was dealt with here, even when no number could be
// given. Fields other than the document number return false and are left to the caller.
bool TZuliDMContaReceber::DMAutoIncrementarCheck(Field& campo) {
  if (campo.name().compare(QLatin1String("NUMERODCTOCR"), Qt::CaseInsensitive) != 0) return false;
  const Field& escrit = nClientDataSet["CODIGOESCRIT"];
  // Numbers run per office, so none is proposed until the office is filled in. A number already
  // present is kept.
  if (campo.isNull() && !escrit.isNull()) campo.setValue(ProximoNumero(escrit.asInteger()));
  return true;
}

QStringList TZuliDMContaReceber::PegarCamposRelatorio(const QString& relatorio) const {
  return zuli::relatorios::Campos(relatorio);
}

// Limits typing to digits in a record the user starts by hand. Imports and rows written while
// FGravando is set may carry numbers such as 12-1, so they are exempt, as they are in ValidarDado.
void TZuliDMContaReceber::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  if (!Importacao() && !FGravando) Tela(nClientDataSet["NUMERODCTOCR"]).setValidChars(Digitos);
}

void TZuliDMContaReceber::nClientDataSetAfterPost() {
  // The digit limit belongs to the new record only. Posting and cancelling both lift it; if one of
  // them did not, it would stay on the field while existing rows are shown, including instalments
  // with a hyphen.
  Tela(nClientDataSet["NUMERODCTOCR"]).setValidChars(QString());
  TnDMClientDataSet::nClientDataSetAfterPost();
}

void TZuliDMContaReceber::nClientDataSetAfterCancel() {
  Tela(nClientDataSet["NUMERODCTOCR"]).setValidChars(QString());
  TnDMClientDataSet::nClientDataSetAfterCancel();
}

// Adjusts which fields can be edited to the state of the current row. It is called with a field,
// or with null when no particular field is concerned. It reads values from the dataset, so it
// leaves early while that is closed.
void TZuliDMContaReceber::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  const Dataset& ds = nClientDataSet;
  const bool semNota = ds["SERIENS"].isNull() || ds["NUMERONS"].isNull();
  // 3 is "Total" in the status pick list. Once a document is fully received its client, due date
  // and value are locked, because the receipts were made against them.
  const bool total = ds["STATUSCR"].asInteger() == 3;
  Field& plano = nClientDataSet["CODIGOCAIXAPLANO"];
  // Only recalculated when no particular field is given, so the plan does not switch between
  // enabled and disabled while the user fills in other fields.
  if (!campo) EdEnabledField(plano, ds["SERIENS"].isNull() && ds["NUMERONS"].isNull());
  EdRequiredField(plano, semNota);
  EdEnabledField(nClientDataSet["CODIGOCLIENTE"], !total && ds["SERIENS"].isNull());
  EdEnabledField(nClientDataSet["DATAVCTOCR"], !total);
  EdEnabledField(nClientDataSet["VALORCR"], !total);
  // The line with user and time of entry needs a form to be shown on and a row to read from; an
  // import has no use for it.
  if (!Importacao() && FForm && !ds.isEmpty()) FormatarNomeDataCadastro(ds["CODIGOUSUARIO"], ds["DATAHORALCTO"], FForm);
}

// Keeps the form for later use, as the place for the caption with user and date and as the parent
// of the accounting window, then adds the two toolbar buttons with their shortcuts.
void TZuliDMContaReceber::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  FForm = form;
  CriarToolButton(
      form, QStringLiteral("actIntegracaoContabil"), QStringLiteral("Integração Contábil"), 122,
      [this] { AbrirIntegracaoContabil(); }, QStringLiteral("Ctrl+I"));
  // The split lives in its own module, reached by name.
  CriarToolButton(
      form, QStringLiteral("DividirContaReceber"), QStringLiteral("Dividir Contas a Receber"), 224,
      [this] {
        // The method is found by its name and argument types at run time, so the compiler does not
        // notice if either changes in the other module. DividirDoCadastro has to remain invokable
        // with two QObject pointers: this register and its form.
        QMetaObject::invokeMethod(&CriarDM(QStringLiteral("TZuliDMContaReceberDiv")), "DividirDoCadastro",
                                  Q_ARG(QObject*, this), Q_ARG(QObject*, FForm));
      },
      QStringLiteral("F6"));
}

// Runs the inherited checks first, then those of this register. The number is checked only on
// insert, while dates and plan are checked on edits too. A failure is thrown, and EnField also
// names the field at fault.
void TZuliDMContaReceber::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Dataset& ds = nClientDataSet;
  // The search for an existing number makes sense only for a new row; on an edit the stored row
  // would find itself and every save would be refused.
  if (ds.state() == DataSetState::Insert) {
    const QString doc = ds["NUMERODCTOCR"].asString().trimmed();
    // Mirrors the limit on typing, since a value can also reach the field by other ways than the
    // keyboard. Numbers like 12-1 pass only in an import or while FGravando is set.
    if (!Importacao() && !FGravando && !Nutil::SoTemDigitos(doc))
      throw EnField(QStringLiteral("NUMERODCTOCR"),
                    QStringLiteral("O número do documento deve conter apenas dígitos."));
    if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CONTARECEBER"), QStringLiteral("NUMERODCTOCR"),
                                         QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                         {ds["CODIGOESCRIT"].asInteger(), doc}))
      throw Error(QStringLiteral("Já existe um lançamento com o número do documento informado!"));
  }
  // Checked only when both dates are filled in. Falling due on the day of issue is allowed; a due
  // date one day earlier is refused.
  if (!ds["DATAEMISSAOCR"].isNull() && !ds["DATAVCTOCR"].isNull() &&
      ds["DATAEMISSAOCR"].asDate() > ds["DATAVCTOCR"].asDate())
    throw EnField(QStringLiteral("DATAVCTOCR"), Vdconsts::text("ZuliSDataVctoDataEmiss"));
  Field& plano = nClientDataSet["CODIGOCAIXAPLANO"];
  // An empty plan is not an error at this point. A plan whose TIPOCONTA is 1 is refused as a
  // summary account, while a code not found in KUXCONTA gives null and passes this check.
  if (!plano.isNull()) {
    const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                                          QStringLiteral("CODIGOCONTA = ?"), {plano.asInteger()});
    if (!tipo.isNull() && tipo.toInt() == 1) throw EnField(plano.name(), Vdconsts::text("ZuliSCaixaPlanoSintetico"));
  }
}

// Refuses deletion by throwing before the row is removed. Two things hold it back: a service note
// that is not cancelled and receipts already entered.
void TZuliDMContaReceber::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  const Dataset& ds = nClientDataSet;
  if (!ds["SERIENS"].isNull() && !ds["NUMERONS"].isNull()) {
    // Only a stored "1" lets the deletion go on. If the note is not found the result is null,
    // reads as an empty string and blocks the deletion just as an active note does.
    const QVariant cancelada = nDMSQLDataSet().PegarValorCampo(
        QStringLiteral("SERVICONOTA"), QStringLiteral("CANCELADANS"),
        QStringLiteral("CODIGOESCRIT = ? and NUMERONS = ? and SERIENS = ?"),
        {ds["CODIGOESCRIT"].asInteger(), ds["NUMERONS"].asInteger(), ds["SERIENS"].asString().trimmed()});
    if (cancelada.toString().trimmed() != QLatin1String("1"))
      throw Error(QStringLiteral(
          "O conta a receber não pode ser excluído pois está associado a uma nota fiscal não cancelada."));
  }
  // Receipts hang on the receivable: deleting it would orphan them.
  if (TabelaExiste(nDMConexao(), QStringLiteral("CONTARECEBIDA")) &&
      nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CONTARECEBIDA"), QStringLiteral("NUMERODCTOCR"),
                                       QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                       {ds["CODIGOESCRIT"].asInteger(), ds["NUMERODCTOCR"].asString()}))
    throw Error(QStringLiteral("O conta a receber não pode ser excluído pois possui recebimentos."));
}

// Returns the accounting module, or null where its class is not registered, so callers have to
// test the result. The instance is created on the first call and kept in FLctoCtb; its own name,
// TribContaReceber, sets it apart from other uses of the same class.
DataModule* TZuliDMContaReceber::ModuloContabil() {
  if (FLctoCtb) return FLctoCtb;
  if (!FindClassInfo(QStringLiteral("TnKuxDMKUXLCTOCTB"))) return nullptr;
  FLctoCtb = &CriarDM(QStringLiteral("TnKuxDMKUXLCTOCTB"), nullptr, QStringLiteral("TribContaReceber"));
  return FLctoCtb;
}

// Copies the receivable into the named parameters of the accounting module. The whole set is
// written on each call, with empty strings for what was not given, so nothing remains from the
// document handled before.
void TZuliDMContaReceber::CarregarParametros(DataModule& dm, const QVariant& escrit, const QVariant& documento,
                                             const QVariant& cliente, const QVariant& emissao, const QVariant& valor,
                                             const QVariant& plano) {
  // A module without parameters of this kind is left untouched and the call ends without an error.
  auto* p = dynamic_cast<TnDMPowerParam*>(&dm);
  if (!p) return;
  // Parameters are passed as text: the date as dd/MM/yyyy, the value as Decimal writes it. An
  // absent date or value becomes an empty string, not a zero.
  const QList<QPair<const char*, QString>> valores = {
      {"pCodigoEscrit", escrit.toString()},
      {"pNumeroDcto", documento.toString()},
      {"pCodigoCliente", cliente.toString()},
      {"pDataEmissao", emissao.toDate().toString(QStringLiteral("dd/MM/yyyy"))},
      {"pValor", valor.isNull() ? QString() : Decimal::fromVariant(valor).toString()},
      {"pCodigoCaixaPlano", plano.toString()},
  };
  for (const auto& [alias, v] : valores) {
    // A parameter the module does not have yet is added first, so that the assignment below finds
    // it. Only the document number gets a caption.
    if (!p->npqPowerParam.ParamUnCheck(QLatin1String(alias)))
      p->npqPowerParam.AddParam(
          {.alias = QLatin1String(alias),
           .caption = QLatin1String(alias) == QLatin1String("pNumeroDcto") ? QStringLiteral("Documento") : QString()});
    p->Param(QLatin1String(alias)).SetAsString(v);
  }
}

// Entries follow the hand-typed receivable: made on insert, made again on a
// change, removed with it.
void TZuliDMContaReceber::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  // Runs after the row was written, so the accounting side works from values the database has
  // accepted.
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  const bool excluido = delta.kind() == UpdateKind::Delete;
  // A deleted row has only its old values to offer; inserts and edits are read from the new ones.
  const auto valor = [&](const char* c) {
    return excluido ? delta.oldValue(QLatin1String(c)) : delta.newValue(QLatin1String(c));
  };
  // A receivable with a series or a note number came from a service note and is not posted to
  // accounting from here.
  if (!valor("SERIENS").isNull() || !valor("NUMERONS").isNull()) return;
  DataModule* dm = ModuloContabil();
  if (!dm) return;
  // Entries are found by document number. If 41 is renamed to 42, those of 41 must be removed
  // first under the old number, because the step below knows only 42 and would leave them behind.
  // Removal needs just office and document, so the other parameters are blank.
  if (delta.kind() == UpdateKind::Modify && delta.oldValue("NUMERODCTOCR") != delta.newValue("NUMERODCTOCR")) {
    CarregarParametros(*dm, delta.oldValue("CODIGOESCRIT"), delta.oldValue("NUMERODCTOCR"), {}, {}, {}, {});
    QMetaObject::invokeMethod(dm, "ExcluirContabilizacao");
  }
  // Must come before the call below, which takes no arguments and depends on the parameters alone.
  // After a rename it also replaces the old number left there by the removal.
  CarregarParametros(*dm, valor("CODIGOESCRIT"), valor("NUMERODCTOCR"), valor("CODIGOCLIENTE"), valor("DATAEMISSAOCR"),
                     valor("VALORCR"), valor("CODIGOCAIXAPLANO"));
  QMetaObject::invokeMethod(dm, excluido ? "ExcluirContabilizacao" : "GerarContabilizacao");
}

// Shows the accounting entries of the current row. Parameters are loaded first, then the module
// reads the entries, and only then does the window open on them. Unlike the update handler, which
// ends silently, it tells the user when the module is not installed.
void TZuliDMContaReceber::AbrirIntegracaoContabil() {
  const Dataset& ds = nClientDataSet;
  // Without a row or an office there is no document to look up, so the button does nothing.
  if (!ds.active() || ds.isEmpty() || ds["CODIGOESCRIT"].asInteger() == 0) return;
  DataModule* dm = ModuloContabil();
  if (!dm) {
    Ndialogs::nMessageDlg(QStringLiteral("A integração contábil não está disponível nesta instalação."),
                          DlgKind::Information, {QStringLiteral("OK")});
    return;
  }
  CarregarParametros(*dm, ds["CODIGOESCRIT"].value(), ds["NUMERODCTOCR"].value(), ds["CODIGOCLIENTE"].value(),
                     ds["DATAEMISSAOCR"].value(), ds["VALORCR"].value(), ds["CODIGOCAIXAPLANO"].value());
  QMetaObject::invokeMethod(dm, "CarregarContabilizacao");
  ShowFormModal(*dm, FForm);
}

// The accounting module is refreshed along with the register only if it was already created; a
// refresh alone does not bring it into being.
void TZuliDMContaReceber::Refresh() {
  TnDMClientDataSet::Refresh();
  if (FLctoCtb) FLctoCtb->Refresh();
}

// Derives the search screen from the register's definition, so labels, types and formats are kept
// in one place. The lambda runs once, and the result is shared by later calls.
const RegisterDef& TZuliDCContaReceber::Definicao() const {
  // clang-format off
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMContaReceber::Tabela(), QStringLiteral("TZuliDMContaReceber"));
    std::vector<ColumnDef> c;
    // The order of this list is the order of the columns on screen. A name that does not exist in
    // the register is dropped without notice, so a column renamed there has to be renamed here as
    // well.
    for (const char* nome : {"CODIGOESCRIT", "NUMERODCTOCR", "CODIGOCLIENTE", "SERIENS", "NUMERONS", "DATAEMISSAOCR",
                             "DATAVCTOCR", "VALORCR", "STATUSCR", "NOSSONUMERO"})
      for (const ColumnDef& x : d.campos)
        if (x.name == QLatin1String(nome)) c.push_back(x);
    // Position 3 places the client's name right after CODIGOCLIENTE, which sits at 2. Changing the
    // start of the list above means changing this index too. inTable = false marks it as coming
    // from the joined table.
    c.insert(c.begin() + 3, ColumnDef{.name = "RAZAOSOCIALCLIENTE", .type = FieldType::String, .size = 100,
                                      .label = "Razão Social", .inTable = false});
    d.campos = c;
    // As an inner join, it leaves out a receivable whose client is not in CLIENTE.
    d.origem = QStringLiteral("CONTARECEBER T_T inner join CLIENTE C on C.CODIGOCLIENTE = T_T.CODIGOCLIENTE");
    QStringList s;
    // inTable picks the alias: CODIGOCLIENTE becomes T_T.CODIGOCLIENTE and RAZAOSOCIALCLIENTE
    // becomes C.RAZAOSOCIALCLIENTE. It runs after the columns are replaced, so that the select
    // list and the columns keep the same order.
    for (const ColumnDef& x : d.campos)
      s << (x.inTable ? QStringLiteral("T_T.") + x.name : QStringLiteral("C.") + x.name);
    d.selecao = s.join(QStringLiteral(", "));
    return d;
  }();
  // clang-format on
  return def;
}

// Registers the class while the program loads, which is what allows it to be created by name. The
// cash pane asks for "TZuliDMContaReceber" as a string, so a change of name here must be repeated
// there.
static const ClassRegistrar registro({
    .name = "TZuliDMContaReceber",
    .kind = "DM",
    .create = fabrica<TZuliDMContaReceber>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03,
               .caption = "Contas a Receber",
               .index = 20,
               .shortCut = "Shift+Ctrl+E",
               .imageIndex = 186,
               .separador = true,
               .verificaSelecao = "DataVctoCR_MAIORIGUAL;DataVctoCR_MENORIGUAL",
               .modules = {Modulo::Zuli}}},
});

// The name has to match cadCons in the register's definition, which refers to this search by text.
// criarMenu = false keeps the class registered under its category without asking for a menu item
// of its own.
static const ClassRegistrar registroConsulta({
    .name = "TZuliDCContaReceber",
    .kind = "DC",
    .create = fabrica<TZuliDCContaReceber>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03_Consultas00,
               .caption = "Contas a Receber",
               .index = 17,
               .verificaSelecao = "DataVctoCR_MAIORIGUAL;DataVctoCR_MENORIGUAL",
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});
