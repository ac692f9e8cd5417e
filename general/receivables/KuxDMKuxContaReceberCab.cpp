/*
 * Keeps the header of a receivable: which of its fields may change, the checks before it is saved,
 * and the rows that follow it in other tables. A post runs the field rules, and applying it then
 * calls the provider events, which write the instalment plan, the boletos, the promissory notes
 * and the accounting entries through the provider's connection. Those events work from the delta,
 * while the screen methods work from the current row of nClientDataSet. FImprimirBoleto carries
 * one fact across an apply: it is cleared before, raised while records are written, and read once
 * afterwards to offer printing. Boletos pass through the shared TnListaTitulos instance, which has
 * to be filled, finished and emptied within each batch.
 */
#include "KuxDMKuxContaReceberCab.h"

#include "KuxPkMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/keys.h>
#include <platform/finance/texts.h>
#include <platform/formvisual.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/reports.h>
#include <platform/schema.h>
#include <platform/ui_service.h>

#include <QMetaObject>
#include <QSqlQuery>

using namespace platform;
using kux::TKuxMensagens;

namespace {

// These numbers are the stored values of the pick lists in Tabela(): 1 is "Dia Variável" in
// TIPOVENCTOCAB, 3 is "Promissória" and 99 is "Outros" in TIPODOCCAB. Changing a pick list value
// means changing its constant here as well.
constexpr int DiaVariavel = 1;
constexpr int Promissoria = 3;
constexpr int TipoDescrito = 99;
// Compared with SITUACAOREC of an instalment, not with a header column; GetListaBoleto uses it to
// leave out instalments in another situation.
constexpr int Aberto = 1;

// Null becomes 0, so a test such as "agora <= 0" treats an empty boleto configuration and a stored
// 0 alike.
int Inteiro(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

}  // namespace

// Gives the base class the table and column names it works with for receivables. The constructor
// calls it before the base exists, which works because it is static and touches no member; the
// local static keeps the returned reference valid for the whole run.
const kux::TnNomesTitulos& TnKuxDMKuxContaReceberCab::NomesTitulos() {
  static const kux::TnNomesTitulos nomes{
      .tabela = QStringLiteral("KUXCONTARECEBERCAB"),
      .tabelaTitulos = QStringLiteral("KUXCONTARECEBER"),
      .tabelaBaixas = QStringLiteral("KUXCONTARECEBERBAIXA"),
      .chave = QStringLiteral("CODIGORECEBERCAB"),
      .chaveTitulo = QStringLiteral("CODIGORECEBER"),
      .emissao = QStringLiteral("DATALANCAMENTORECCAB"),
      .entrada = QStringLiteral("DATAENTRADARECCAB"),
      .vencimento = QStringLiteral("DATAVENCTORECCAB"),
      .valor = QStringLiteral("VALORRECCAB"),
      .origem = QStringLiteral("ORIGEMREC"),
      .emissaoTitulo = QStringLiteral("DATALANCAMENTOREC"),
      .vencimentoTitulo = QStringLiteral("DATAVENCIMENTOREC"),
      .valorTitulo = QStringLiteral("VALORREC"),
      .saldoTitulo = QStringLiteral("SALDOREC"),
      .nominalTitulo = QStringLiteral("NOMINALREC"),
      .parcelaTitulo = QStringLiteral("PARCELAREC"),
      .situacaoTitulo = QStringLiteral("SITUACAOREC"),
      .tipoLista = 1,
      .nomeConta = QStringLiteral("conta a receber"),
      .sufixoLctoCtb = QStringLiteral("KuxContaReceberCab"),
  };
  return nomes;
}

TnKuxDMKuxContaReceberCab::TnKuxDMKuxContaReceberCab(QObject* parent) : TnKuxDMTituloCab(NomesTitulos(), parent) {
  // Each detail is tied to the header by both key columns, since the primary key is the office
  // together with CODIGORECEBERCAB. The class names must match the registered detail classes;
  // AtualizarDetalhes uses two of them again to refresh the pages.
  AddInfoDetalhe(QStringLiteral("TnKuxDMKUXContaReceber"), QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB"),
                 QStringLiteral("Parcelamento"));
  AddInfoDetalhe(QStringLiteral("TnKuxDMKUXContaReceberBaixa"), QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB"),
                 QStringLiteral("Recebimentos"));
  AddInfoDetalhe(QStringLiteral("TnKuxDMKUXCONTARECEBERFIADOR"), QStringLiteral("CODIGOESCRIT;CODIGORECEBERCAB"),
                 QStringLiteral("Fiador"));
}

TnKuxDMKuxContaReceberCab::~TnKuxDMKuxContaReceberCab() {
  // The member is emptied before the module is destroyed, so anything that reaches this object
  // during the destruction finds a null pointer instead of a module being torn down.
  if (FLctoCtb) DestruirDMDefinitivo(std::exchange(FLctoCtb, nullptr));
}

// The definition is built once, on the first call, and shared by all instances. The required
// flags, ranges and pick lists here are the static part of the rules; whatever depends on the
// state of the record is decided in HabilitarCampos and ValidarDado.
const RegisterDef& TnKuxDMKuxContaReceberCab::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCONTARECEBERCAB",
      .chave = "CODIGOESCRIT;CODIGORECEBERCAB",
      .campos = {
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true,
           .link = LinkDef{.lookupClass = "TDabuDCEscritorio", .keyFields = "CODIGOESCRIT", .showDescription = true}, .groupCaption = "Cabeçalho"},
          {.name = "CODIGORECEBERCAB", .type = FieldType::Integer, .label = "Chave Conta a Receber", .required = true, .rangeMin = 1, .rangeMax = 999999999, .groupCaption = "Cabeçalho", .autoIncrement = true},
          {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Cliente", .required = true,
           .link = LinkDef{.lookupClass = "TDabuDMPESSOA", .keyFields = "CODIGOPESSOAFIN", .showDescription = true}, .groupCaption = "Cabeçalho"},
          {.name = "DATALANCAMENTORECCAB", .type = FieldType::Date, .label = "Data Emissão", .dictionary = "DICDATA",
           .required = true, .groupCaption = "Cabeçalho"},
          {.name = "DATAENTRADARECCAB", .type = FieldType::Date, .label = "Data Entrada", .dictionary = "DICDATA", .groupCaption = "Cabeçalho"},
          {.name = "NUMERONF", .type = FieldType::Integer, .label = "Nr NF", .rangeMin = 0, .rangeMax = 999999999, .groupCaption = "Cabeçalho"},
          {.name = "SERIENF", .size = 3, .label = "Série", .groupCaption = "Cabeçalho"},
          {.name = "ESPECIENF", .size = 4, .label = "Espécie", .groupCaption = "Cabeçalho"},
          {.name = "CHAVENFECAB", .size = 50, .label = "Chave NF-e", .groupCaption = "Cabeçalho"},
          {.name = "TIPODOCCAB", .type = FieldType::SmallInt, .label = "Tipo Documento",
           .pickList = "Nota Fiscal=1;Boleto=2;Promissória=3;Fatura=4;Outros=99", .control = ControlKind::Combo, .groupCaption = "Cabeçalho"},
          {.name = "DESCRTIPODOCCAB", .size = 100, .label = "Documento", .groupCaption = "Cabeçalho"},
          {.name = "CODIGOEMPRESACFGBOLETO", .type = FieldType::Integer, .label = "Configuração Boleto", .rangeMin = 0, .rangeMax = 999999999, .groupCaption = "Cabeçalho"},
          {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Plano Receita", .dictionary = "CODIGOCONTA",
           .required = true,
           .link = LinkDef{.lookupClass = "TnKuxDCKUXCONTA", .keyFields = "CODIGOCONTA", .showDescription = true}, .groupCaption = "Cabeçalho"},
          {.name = "HISTORICOCAIXACAB", .size = 300, .label = "Observação", .groupCaption = "Cabeçalho"},
          {.name = "ORIGEMREC", .type = FieldType::SmallInt, .label = "Origem", .enabled = false, .visible = false},
          {.name = "TIPOVENCTOCAB", .type = FieldType::Integer, .label = "Tipo Vencimento", .required = true,
           .pickList = "Data Fixa=0;Dia Variável=1", .control = ControlKind::Combo, .groupCaption = "Parcelamento"},
          {.name = "DIASVENCTOCAB", .type = FieldType::SmallInt, .label = "Prazo entre parcelas (Em dias)", .rangeMin = 0, .rangeMax = 9999, .groupCaption = "Parcelamento"},
          {.name = "PARCELASCAB", .type = FieldType::SmallInt, .label = "Parcelas", .required = true, .rangeMin = 0, .rangeMax = 999, .groupCaption = "Parcelamento"},
          {.name = "DATAVENCTORECCAB", .type = FieldType::Date, .label = "Primeiro Vencimento",
           .dictionary = "DICDATA", .required = true, .groupCaption = "Parcelamento"},
          {.name = "VALORRECCAB", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Total",
           .required = true, .displayFormat = "#,##0.00", .groupCaption = "Parcelamento"},
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGORECEBERCAB",
      .verificaSelecao = "CODIGOESCRIT",
      .cadCons = "TnKuxDCKuxContaReceberCab",
  };
  // clang-format on
  return def;
}

// Each non-blank part brings its own slash and the number comes last: "NF", "1" and 123 give
// "NF/1/123", and a blank series gives "NF/123". A number of 0 counts as absent, so "NF" and "1"
// alone give "NF/1/".
QString TnKuxDMKuxContaReceberCab::TextoDocumento(const QString& especie, const QString& serie, int numero) {
  QString texto;
  if (!especie.trimmed().isEmpty()) texto += especie.trimmed() + QLatin1Char('/');
  if (!serie.trimmed().isEmpty()) texto += serie.trimmed() + QLatin1Char('/');
  if (numero != 0) texto += QString::number(numero);
  return texto;
}

// An empty type reads as 0, which is no value of the pick list, so such a header is treated
// neither as a promissory note nor as a described document.
int TnKuxDMKuxContaReceberCab::TipoDoc() const {
  const Field& f = nClientDataSet["TIPODOCCAB"];
  return f.isNull() ? 0 : static_cast<int>(f.asInteger());
}
// 0 stands for no configuration; the callers test for at least 1 before they treat the header as
// having boletos.
int TnKuxDMKuxContaReceberCab::CfgBoleto() const {
  const Field& f = nClientDataSet["CODIGOEMPRESACFGBOLETO"];
  return f.isNull() ? 0 : static_cast<int>(f.asInteger());
}

// The result is the reverse of what the name suggests: true means nothing was found in
// KUXCONTARECEBERBAIXA or KUXACERTOCR for this header, so the account and the boleto configuration
// may still change. A header being inserted, or an empty dataset, answers true without a query,
// since there is no stored key to look for.
bool TnKuxDMKuxContaReceberCab::TemRegistroBaixa() const {
  if (nClientDataSet.state() == DataSetState::Insert || nClientDataSet.isEmpty()) return true;
  const QString condicao = QStringLiteral("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?");
  const QVariantList chave{Escritorio(), Chave()};
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCONTARECEBERBAIXA"), QStringLiteral("CODIGOESCRIT"), condicao,
                                       chave))
    return false;
  return !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXACERTOCR"), QStringLiteral("CODIGOESCRIT"), condicao,
                                           chave);
}

// The plan can be set while the header is new, or when it is stored with 0 instalments and has no
// instalment rows. A header with PARCELASCAB at 3 is closed, and so is one at 0 that already has
// rows; the count is tested first, so the rows are looked up only when it is 0.
bool TnKuxDMKuxContaReceberCab::PlanoAberto() const {
  const Dataset& ds = nClientDataSet;
  if (ds.state() == DataSetState::Insert || ds.isEmpty()) return true;
  return ds["PARCELASCAB"].asInteger() == 0 && !TemParcelas();
}

void TnKuxDMKuxContaReceberCab::DepoisConfigurar(QObject* form) {
  TnKuxDMTituloCab::DepoisConfigurar(form);
  // Kept before HabilitarCampos runs at the end of this method, because that is where the form is
  // needed to find the tool buttons.
  FForm = form;
  // Shown on a form: the plan is confirmed on its own form.
  SetPodeConfigurarVisual(form != nullptr);
  garantirCampos();
  CriarToolButton(
      form, QStringLiteral("actGerarParcelamento"), QStringLiteral("Gerar Parcelamento"), 62,
      [this] {
        // The plan is the confirmation's own step: a stored header without
        // instalments is edited and confirmed with it.
        if (!PlanoAberto()) return;
        // Only a browsed record has to be put in edit. One already being inserted or edited keeps
        // the values typed so far and goes straight to the post.
        if (nClientDataSet.state() == DataSetState::Browse) {
          if (nClientDataSet.isEmpty()) return;
          nClientDataSet.edit();
        }
        // The post runs the field rules and the apply sends the record to the provider events,
        // where GravarPlanoPendente writes the instalments. If a rule throws in the post, the
        // apply is not reached and nothing is written.
        nClientDataSet.post();
        ApplyUpdates();
      },
      QStringLiteral("F6"));
  CriarToolButton(
      form, QStringLiteral("actImprimirBoletos"), QStringLiteral("Imprimir Boletos/Promissórias"), 43,
      [this] { Boletos(); }, QStringLiteral("Ctrl+Shift+B"));
  CriarToolButton(
      form, QStringLiteral("actIntegracaoContabil"), QStringLiteral("Integração Contábil"), 122,
      [this] { ExibirIntegracaoContabil(); }, QStringLiteral("Ctrl+I"));
  if (FieldScreen* conta = EdFindFieldControl(QStringLiteral("CODIGOCONTA"))) conta->setMaxLength(100);
  if (nClientDataSet.active()) HabilitarCampos();
}

// Reacts to a changed field, or to a null field, which stands for a refresh of the whole screen.
// Changing the type to promissory empties the boleto configuration, but not while browsing, where
// merely showing a record must not alter it.
void TnKuxDMKuxContaReceberCab::ConfigurarCampo(Field* campo) {
  TnKuxDMTituloCab::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  const QString nome = campo ? campo->name() : QString();
  // A promissory receivable has no boleto configuration.
  if (nome == QLatin1String("TIPODOCCAB") && TipoDoc() == Promissoria &&
      !nClientDataSet["CODIGOEMPRESACFGBOLETO"].isNull() && nClientDataSet.state() != DataSetState::Browse)
    nClientDataSet["CODIGOEMPRESACFGBOLETO"].clear();
  // Only these three fields, or a refresh without a field, affect what HabilitarCampos decides, so
  // other changes skip it and the queries it makes.
  if (!campo || nome == QLatin1String("TIPOVENCTOCAB") || nome == QLatin1String("TIPODOCCAB") ||
      nome == QLatin1String("CODIGOEMPRESACFGBOLETO"))
    HabilitarCampos();
}

// Sets every state-dependent field and button again from the current row, so it can be called at
// any moment and in any order with other changes. These states only guide the screen; ValidarDado
// repeats the plan and write-off rules for data that does not come through it.
void TnKuxDMKuxContaReceberCab::HabilitarCampos() {
  Dataset& ds = nClientDataSet;
  const bool inserindo = ds.state() == DataSetState::Insert;
  // Client and issue date can be typed only while the header is new. An empty dataset leaves them
  // enabled as well.
  EdEnabledField(ds["CODIGOPESSOAFIN"], inserindo || ds.isEmpty());
  EdEnabledField(ds["DATALANCAMENTORECCAB"], inserindo || ds.isEmpty());
  const bool plano = PlanoAberto();
  for (const QString& c : CamposPlano()) EdEnabledField(ds[c], plano);
  const bool livre = TemRegistroBaixa();
  EdEnabledField(ds["CODIGOCONTA"], livre);
  // Two conditions meet here: no write-off exists yet, and the header is not a promissory note,
  // whose configuration ConfigurarCampo has emptied.
  EdEnabledField(ds["CODIGOEMPRESACFGBOLETO"], livre && TipoDoc() != Promissoria);
  EdEnabledField(ds["DESCRTIPODOCCAB"], TipoDoc() == TipoDescrito);
  const bool diaVariavel = !ds["TIPOVENCTOCAB"].isNull() && ds["TIPOVENCTOCAB"].asInteger() == DiaVariavel;
  // Comes after the loop over CamposPlano, so the narrower condition is the one that stands for
  // this field: the interval between instalments can be typed only when the plan is open and the
  // due dates are variable.
  EdEnabledField(ds["DIASVENCTOCAB"], plano && diaVariavel);
  EdRequiredField(ds["DIASVENCTOCAB"], diaVariavel);
  HabilitarToolButton(FForm, QStringLiteral("actGerarParcelamento"), plano && ds.active());
  HabilitarToolButton(FForm, QStringLiteral("actImprimirBoletos"), BotaoImprimirHabilitado());
}

// Shared by the button state and by Boletos, so that the button is enabled under the same
// condition the printing itself checks.
bool TnKuxDMKuxContaReceberCab::BotaoImprimirHabilitado() const { return CfgBoleto() >= 1 || TipoDoc() == Promissoria; }

void TnKuxDMKuxContaReceberCab::ValidarDado() {
  TnKuxDMTituloCab::ValidarDado();
  const Dataset& ds = nClientDataSet;
  // The checks compare new values with stored ones, so they apply only to an edited record; on
  // insert there is nothing stored to protect.
  if (ds.state() == DataSetState::Edit) {
    // What the screen shows disabled holds on import too.
    if (PlanoMudou() && TemParcelas())
      throw EnField("VALORRECCAB", QStringLiteral("O parcelamento não pode ser alterado enquanto a conta a receber "
                                                  "tiver parcelas: altere as parcelas na página Parcelamento."));
    // The query for write-offs runs only when one of the two fields has changed. When both have,
    // the error is placed on CODIGOCONTA.
    const bool conta = kux::CampoMudou(ds["CODIGOCONTA"]);
    if ((conta || kux::CampoMudou(ds["CODIGOEMPRESACFGBOLETO"])) && !TemRegistroBaixa())
      throw EnField(conta ? "CODIGOCONTA" : "CODIGOEMPRESACFGBOLETO",
                    QStringLiteral("A conta a receber já tem recebimento: o plano de receita e a configuração de "
                                   "boleto não podem ser alterados."));
  }
}

// Adds to the list what only a receivable header knows. It reads the current row, unlike
// GerarTitulos, which takes the same configuration from the delta.
void TnKuxDMKuxContaReceberCab::CompletarTitulo(kux::TnListaTitulos& lista) const {
  lista.CodigoCfgBoleto = CfgBoleto();
  lista.Promissoria = TipoDoc() == Promissoria;
}

// The first due date may equal the issue date but not precede it: issued on 10/03, a due date of
// 10/03 passes and 09/03 is refused. An empty due date is left to the required-field rule.
void TnKuxDMKuxContaReceberCab::ConferirParcelamento() {
  const Dataset& ds = nClientDataSet;
  if (!ds["DATAVENCTORECCAB"].isNull() && ds["DATALANCAMENTORECCAB"].asDate() > ds["DATAVENCTORECCAB"].asDate())
    throw EnField("DATALANCAMENTORECCAB",
                  QStringLiteral("A data do primeiro vencimento não pode ser menor que a data de emissão!"));
}

// Runs the given rules and, on import, adds the field's label to the error, because there is no
// screen to show which field it belongs to. A message "Valor inválido" on VALORRECCAB becomes
// "Valor inválido (campo "Valor Total")".
void TnKuxDMKuxContaReceberCab::RegrasNomeandoCampo(const Dataset& ds, bool importacao,
                                                    const std::function<void()>& regras) {
  try {
    regras();
  } catch (const EnField& e) {
    const Field* f = importacao ? ds.findField(e.campo()) : nullptr;
    const QString rotulo = f ? f->def().displayLabel() : QString();
    // The original exception goes on unchanged outside an import, when the dataset lacks the
    // field, or when the message already quotes the label, which would otherwise appear twice.
    if (!f || e.mensagem().contains(QLatin1Char('"') + rotulo + QLatin1Char('"'))) throw;
    throw EnField(e.campo(), QStringLiteral("%1 (campo \"%2\")").arg(e.mensagem(), rotulo));
  }
}

void TnKuxDMKuxContaReceberCab::nClientDataSetBeforePost() {
  RegrasNomeandoCampo(nClientDataSet, Importacao(), [this] { TnKuxDMTituloCab::nClientDataSetBeforePost(); });
}

// The deleted header's rows would otherwise stay on the detail pages until their next refresh.
void TnKuxDMKuxContaReceberCab::nClientDataSetAfterDelete() {
  TnKuxDMTituloCab::nClientDataSetAfterDelete();
  AtualizarDetalhes();
}

void TnKuxDMKuxContaReceberCab::nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) {
  TnKuxDMTituloCab::nDataSetProviderBeforeUpdateRecord(delta, applied);
  // Only a deletion needs work before the record itself is written; inserts and changes are
  // handled after it, in nDataSetProviderAfterUpdateRecord.
  if (delta.kind() != UpdateKind::Delete) return;
  const int escritorio = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")));
  const int chave = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGORECEBERCAB")));
  // Its guarantors go with its instalments, and its accounting entries.
  nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral("delete from KUXCONTARECEBERFIADOR where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
      {escritorio, chave});
  // There may be no accounting module, and then the deletion goes on without it. When there is
  // one, its parameters are set before the call, because ExcluirContabilizacao receives no
  // arguments and has to learn the header from them.
  if (TnDMPowerParam* lcto = DMLctoCtb()) {
    SetarParametrosIntegracaoCtb(*lcto, escritorio, chave, delta.PegarValorDelta(QStringLiteral("CODIGOPESSOAFIN")),
                                 delta.PegarValorDelta(QStringLiteral("DATALANCAMENTORECCAB")).toDate(),
                                 Decimal::fromVariant(delta.PegarValorDelta(QStringLiteral("VALORRECCAB"))));
    QMetaObject::invokeMethod(lcto, "ExcluirContabilizacao");
  }
}

void TnKuxDMKuxContaReceberCab::nClientDataSetBeforeApplyUpdates() {
  TnKuxDMTituloCab::nClientDataSetBeforeApplyUpdates();
  // Each apply starts with the flag down, so a request left by an apply that failed halfway does
  // not cause a printing question after the next one.
  FImprimirBoleto = false;
}

// Runs after each header record is written, so the rows that refer to it can be written too. Only
// a changed header needs its boletos, instalment accounts and notes brought into line; a new one
// has no earlier state to compare with.
void TnKuxDMKuxContaReceberCab::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnKuxDMTituloCab::nDataSetProviderAfterUpdateRecord(delta);
  if (delta.kind() == UpdateKind::Delete) return;
  const int escritorio = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")));
  const int chave = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGORECEBERCAB")));
  if (delta.kind() == UpdateKind::Modify) {
    bool criou = false;
    if (delta.changed(QStringLiteral("CODIGOEMPRESACFGBOLETO"))) criou = VerificarBoletos(delta);
    AtualizarContaDosTitulos(delta, escritorio, chave);
    if (delta.changed(QStringLiteral("TIPODOCCAB"))) criou = VerificarNotasPromissorias(delta);
    // One apply may carry several records, so a request raised by an earlier one is kept when a
    // later one creates nothing.
    FImprimirBoleto = FImprimirBoleto || criou;
  }
  // Called for new and for changed headers alike, since a stored header without instalments can
  // receive its plan later through the "Gerar Parcelamento" button. A written plan also raises the
  // printing question.
  if (GravarPlanoPendente(escritorio, chave)) FImprimirBoleto = true;
  if (delta.kind() == UpdateKind::Insert) GerarContabilizacaoKux(delta);
}

void TnKuxDMKuxContaReceberCab::nClientDataSetAfterApplyUpdates() {
  TnKuxDMTituloCab::nClientDataSetAfterApplyUpdates();
  // Read and lowered in one step, before the early returns, so the question is asked at most once
  // per apply, whichever way the method ends.
  const bool imprimir = std::exchange(FImprimirBoleto, false);
  if (!imprimir || Importacao() || !nClientDataSet.active() || nClientDataSet.isEmpty()) return;
  if (CfgBoleto() < 1 && TipoDoc() != Promissoria) return;
  // The answer is the index of the pressed button, so 0 is "Sim". The question comes after the
  // apply, not during it, so the writing does not wait for the user.
  if (Dialogs::current().nMessageDlg(QStringLiteral("Deseja imprimir os boletos/promissórias?"), DlgKind::Confirmation,
                                     {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0)
    Boletos();
}

// The detail pages read their rows again: the apply wrote them.
void TnKuxDMKuxContaReceberCab::DepoisGravarPlanos() { AtualizarDetalhes(); }

void TnKuxDMKuxContaReceberCab::AtualizarDetalhes() {
  AtualizarDM(QStringLiteral("TnKuxDMKUXContaReceber"));
  AtualizarDM(QStringLiteral("TnKuxDMKUXContaReceberBaixa"));
}

// ---- boletos and promissory notes ------------------------------------------

void TnKuxDMKuxContaReceberCab::GerarTitulos(const Delta& delta, kux::TnListaTitulos& lista) {
  // Values come from the delta and not from the current row, because the provider may be writing a
  // record other than the one on screen.
  const auto valor = [&delta](const char* c) { return delta.PegarValorDelta(QLatin1String(c)); };
  // The list is a shared instance, so whatever an earlier use left in it is removed before it is
  // filled.
  lista.Clear();
  lista.TipoLista = 1;
  lista.CodigoEscrit = Inteiro(valor("CODIGOESCRIT"));
  lista.CodigoCab = Inteiro(valor("CODIGORECEBERCAB"));
  lista.CodigoPessoaFin = Inteiro(valor("CODIGOPESSOAFIN"));
  lista.DataEmissao = valor("DATALANCAMENTORECCAB").toDate();
  lista.CodigoCfgBoleto = Inteiro(valor("CODIGOEMPRESACFGBOLETO"));
  lista.Observacao = valor("HISTORICOCAIXACAB").toString();
  lista.Especie = valor("ESPECIENF").toString();
  lista.Serie = valor("SERIENF").toString();
  lista.NumeroNF = Inteiro(valor("NUMERONF"));
  lista.CodigoConta = Inteiro(valor("CODIGOCONTA"));
  const QString documento = TextoDocumento(lista.Especie, lista.Serie, lista.NumeroNF);
  // Document and history are built once from the header and repeated on each instalment; the
  // history is cut to its first 100 characters.
  const QString historico = kux::MontarHistoricoCaixa(QString(), lista.Observacao).left(100);
  // Read through the provider's connection, the one that does the writing, so the instalments are
  // seen as they stand within the current apply.
  QSqlQuery q = nDataSetProvider.conexao().ExecuteQuery(
      QStringLiteral("select CODIGORECEBER, DATAVENCIMENTOREC, VALORREC, CODIGOBOLETO, PARCELAREC, CODIGOCONTA from"
                     " KUXCONTARECEBER where CODIGOESCRIT = ? and CODIGORECEBERCAB = ? order by PARCELAREC,"
                     " CODIGORECEBER"),
      {lista.CodigoEscrit, lista.CodigoCab});
  while (q.next()) {
    kux::TnTitulosFinanceiro t;
    t.CodigoEscrit = lista.CodigoEscrit;
    t.CodigoTitulo = q.value(0).toInt();
    t.CodigoPessoaFin = lista.CodigoPessoaFin;
    // The account is the instalment's own, not the header's, which was put on the list itself
    // above.
    t.CodigoConta = q.value(5).toInt();
    t.Documento = documento;
    t.Historico = historico;
    t.DataEmissao = lista.DataEmissao;
    t.DataVencimento = q.value(1).toDate();
    t.Valor = Decimal::fromVariant(q.value(2));
    // An instalment without a boleto gets 0 here, since Inteiro turns null into 0.
    t.CodigoBoleto = Inteiro(q.value(3));
    t.Parcela = q.value(4).toInt();
    lista.Titulos.push_back(t);
  }
}

// Compares the configuration before and after: empty to 5 creates boletos, 5 to 7 recreates them,
// and 5 to empty deletes them. The result tells the caller whether to offer printing, so a
// deletion returns false.
bool TnKuxDMKuxContaReceberCab::VerificarBoletos(const Delta& delta) {
  const int agora = Inteiro(delta.newValue(QStringLiteral("CODIGOEMPRESACFGBOLETO")));
  const int antes = Inteiro(delta.oldValue(QStringLiteral("CODIGOEMPRESACFGBOLETO")));
  if (agora <= 0) {
    ExcluirBoletos(Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT"))),
                   Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGORECEBERCAB"))));
    return false;
  }
  if (antes <= 0)
    CriarBoletos(delta);
  else
    RecriarBoletos(delta);
  return true;
}

// Runs one step over the filled list and closes the batch whether the step succeeds or throws. The
// list is emptied at the end because it is shared and the next user must not find these
// instalments in it.
void TnKuxDMKuxContaReceberCab::EmLoteDeBoletos(kux::TnListaTitulos& lista, const std::function<void()>& passo) {
  try {
    passo();
  } catch (...) {
    // The batch ends also when it failed; the first failure is the one told.
    try {
      // A standard exception raised by this closing call is swallowed so that the final throw
      // passes on the step's own error, which explains the failure better.
      lista.FinalizarConfiguracoesBoleto();
    } catch (const std::exception&) {
    }
    lista.Clear();
    throw;
  }
  lista.FinalizarConfiguracoesBoleto();
  lista.Clear();
}

void TnKuxDMKuxContaReceberCab::CriarBoletos(const Delta& delta) {
  kux::TnListaTitulos& lista = kux::TnListaTitulos::GetInstance();
  GerarTitulos(delta, lista);
  // A header still without instalments gets its boletos with its plan.
  if (lista.Titulos.empty()) return lista.Clear();
  TnDMConexao& con = nDataSetProvider.conexao();
  // Each instalment gets its boleto and has the returned key written to its row at once, matched
  // by the full key. AtualizarNossoNumero runs only after the loop, when all the boletos of the
  // batch exist.
  EmLoteDeBoletos(lista, [&] {
    for (const kux::TnTitulosFinanceiro& t : lista.Titulos) {
      const int boleto = lista.GerarBoletos(t);
      con.ExecuteDirect(QStringLiteral("update KUXCONTARECEBER set CODIGOBOLETO = ? where CODIGOESCRIT = ? and"
                                       " CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                        {boleto, lista.CodigoEscrit, lista.CodigoCab, t.CodigoTitulo});
    }
    lista.AtualizarNossoNumero();
  });
}

void TnKuxDMKuxContaReceberCab::RecriarBoletos(const Delta& delta) {
  kux::TnListaTitulos& lista = kux::TnListaTitulos::GetInstance();
  GerarTitulos(delta, lista);
  // With no instalments there is nothing to recreate, and the batch is not opened at all.
  if (lista.Titulos.empty()) return lista.Clear();
  // No instalment row is updated here, unlike in CriarBoletos: the list already carries the
  // CODIGOBOLETO of each row, filled by GerarTitulos.
  EmLoteDeBoletos(lista, [&lista] { lista.RecriarBoleto(); });
}

// The order matters: the boleto keys are read first, then the instalments let go of them, then the
// boletos are deleted. Clearing the column first would lose the keys, and deleting first would
// leave instalments pointing to missing rows.
void TnKuxDMKuxContaReceberCab::ExcluirBoletos(int escritorio, int chave) {
  TnDMConexao& con = nDataSetProvider.conexao();
  const QVariantList cab{escritorio, chave};
  QSqlQuery q = con.ExecuteQuery(QStringLiteral("select CODIGOBOLETO from KUXCONTARECEBER where CODIGOESCRIT = ? and"
                                                " CODIGORECEBERCAB = ? and CODIGOBOLETO is not null"),
                                 cab);
  QVariantList codigos;
  while (q.next()) codigos << q.value(0);
  con.ExecuteDirect(
      QStringLiteral("update KUXCONTARECEBER set CODIGOBOLETO = null where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
      cab);
  // The references are cleared even in a database without the BOLETO table; only the deletion
  // depends on it.
  if (codigos.isEmpty() || !TabelaExiste(con, QStringLiteral("BOLETO"))) return;
  // The key list is split into pieces, each with its own condition and bind values, so a long list
  // becomes several deletes. The office is bound first because its placeholder precedes the
  // piece's condition in the statement.
  for (const Nutilinclusao::TrechoFiltro& t : Nutilinclusao::QuebrarFiltro(QStringLiteral("CODIGOBOLETO"), codigos)) {
    QVariantList binds{escritorio};
    binds += t.binds;
    con.ExecuteDirect(QStringLiteral("delete from BOLETO where CODIGOESCRIT = ? and ") + t.condicao, binds);
  }
}

// Notes follow the type: made when it becomes promissory, removed when it
// stops being one.
bool TnKuxDMKuxContaReceberCab::VerificarNotasPromissorias(const Delta& delta) {
  // Only a move into or out of type 3 has an effect: 1 to 3 creates notes, 3 to 1 removes them,
  // and 1 to 2 does nothing. An empty old type counts as 0, so choosing promissory for the first
  // time creates them too.
  const int antes = Inteiro(delta.oldValue(QStringLiteral("TIPODOCCAB")));
  const int agora = Inteiro(delta.newValue(QStringLiteral("TIPODOCCAB")));
  const int escritorio = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")));
  const int chave = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGORECEBERCAB")));
  if (antes == Promissoria && agora != Promissoria) {
    ExcluirPromissoria(escritorio, chave);
    return false;
  }
  if (agora == Promissoria && antes != Promissoria) {
    CriarNotaPromissoria(escritorio, chave);
    return true;
  }
  return false;
}

// Makes one note for each instalment that has none, taking value, dates and client from the
// instalment. The "is null" condition means that running it again does not give an instalment a
// second note.
void TnKuxDMKuxContaReceberCab::CriarNotaPromissoria(int escritorio, int chave) {
  TnDMConexao& con = nDataSetProvider.conexao();
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select CODIGORECEBER, VALORREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, PARCELAREC,"
                     " CODIGOPESSOAFIN from KUXCONTARECEBER where CODIGOESCRIT = ? and CODIGORECEBERCAB = ? and"
                     " CODIGONOTAPROMISSORIA is null order by PARCELAREC, CODIGORECEBER"),
      {escritorio, chave});
  kux::KeyDrawer chaves(con);
  while (q.next()) {
    // The key is drawn per office, as the primary filter shows, and is needed before the insert
    // because the same number is then written to the instalment.
    const qint64 nota = chaves.Proximo(QStringLiteral("NOTAPROMISSORIA"), QStringLiteral("CODIGONOTAPROMISSORIA"),
                                       QStringLiteral("CODIGOESCRIT = ?"), {escritorio});
    // The instalment number, q.value(4), becomes NUMERONOTAPROMISSORIA, so instalments 1, 2 and 3
    // give notes numbered 1, 2 and 3, apart from their keys.
    con.ExecuteDirect(QStringLiteral("insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA,"
                                     " VALORPROMISSORIA, DATAEMISSAO, DATAVENCIMENTO, NUMERONOTAPROMISSORIA,"
                                     " CODIGOPESSOAFIN) values (?, ?, ?, ?, ?, ?, ?)"),
                      {escritorio, nota, q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    con.ExecuteDirect(QStringLiteral("update KUXCONTARECEBER set CODIGONOTAPROMISSORIA = ? where CODIGOESCRIT = ?"
                                     " and CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                      {nota, escritorio, chave, q.value(0)});
  }
}

// Follows the order of ExcluirBoletos: collect the keys, clear them on the instalments, then
// delete the notes, so that no instalment refers to a note already gone.
void TnKuxDMKuxContaReceberCab::ExcluirPromissoria(int escritorio, int chave) {
  TnDMConexao& con = nDataSetProvider.conexao();
  const QVariantList cab{escritorio, chave};
  QSqlQuery q = con.ExecuteQuery(QStringLiteral("select CODIGONOTAPROMISSORIA from KUXCONTARECEBER where"
                                                " CODIGOESCRIT = ? and CODIGORECEBERCAB = ? and"
                                                " CODIGONOTAPROMISSORIA is not null"),
                                 cab);
  QVariantList codigos;
  while (q.next()) codigos << q.value(0);
  con.ExecuteDirect(QStringLiteral("update KUXCONTARECEBER set CODIGONOTAPROMISSORIA = null where CODIGOESCRIT = ?"
                                   " and CODIGORECEBERCAB = ?"),
                    cab);
  for (const Nutilinclusao::TrechoFiltro& t :
       Nutilinclusao::QuebrarFiltro(QStringLiteral("CODIGONOTAPROMISSORIA"), codigos)) {
    QVariantList binds{escritorio};
    binds += t.binds;
    con.ExecuteDirect(QStringLiteral("delete from NOTAPROMISSORIA where CODIGOESCRIT = ? and ") + t.condicao, binds);
  }
}

// Returns the boleto keys of the open instalments, in instalment order, as one text such as
// "41;42;43". It is empty when no open instalment has a boleto, and Boletos then prints nothing.
QString TnKuxDMKuxContaReceberCab::GetListaBoleto() const {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select REC.CODIGOBOLETO from KUXCONTARECEBER REC where REC.CODIGOESCRIT = ? and"
                     " REC.CODIGORECEBERCAB = ? and REC.SITUACAOREC = ? and REC.CODIGOBOLETO is not null"
                     " order by REC.PARCELAREC, REC.CODIGORECEBER"),
      {Escritorio(), Chave(), Aberto});
  QStringList codigos;
  while (q.next()) codigos << q.value(0).toString();
  return codigos.join(QLatin1Char(';'));
}

// Prints the promissory notes or the boletos of the stored header and returns the report service's
// result, or an empty text when there is nothing to print. A header still being inserted is
// refused, because its rows are not in the database yet.
QString TnKuxDMKuxContaReceberCab::Boletos() {
  const Dataset& ds = nClientDataSet;
  if (!ds.active() || ds.isEmpty() || ds.state() == DataSetState::Insert) return {};
  if (!BotaoImprimirHabilitado()) return {};
  const QString entrada = ds["DATAENTRADARECCAB"].asDate().toString(QStringLiteral("dd/MM/yyyy"));
  // The type is decided before any boleto is looked for, so a promissory header always takes the
  // notes report.
  if (TipoDoc() == Promissoria) {
    ReportRequest r;
    r.name = QStringLiteral("WemoRRNotaPromissoria");
    r.params = {{QStringLiteral("pCODIGOESCRIT"), QString::number(Escritorio())},
                {QStringLiteral("pCodigoReceberCab"), QString::number(Chave())},
                {QStringLiteral("pDataVencIni"), entrada},
                {QStringLiteral("pDataVencFim"), entrada},
                {QStringLiteral("pTipoPromissoria"), QStringLiteral("1")}};
    // The generic layout, until a template is registered: one line per note.
    ReportTable t;
    t.title = QStringLiteral("Notas Promissórias");
    t.columns = {{QStringLiteral("Nota")},       {QStringLiteral("Parcela")},
                 {QStringLiteral("Emitente")},   {QStringLiteral("Emissão")},
                 {QStringLiteral("Vencimento")}, {QStringLiteral("Valor R$"), Qt::AlignRight}};
    // The inner join leaves out instalments without a note, while the left join keeps a note whose
    // client is not found and shows it with an empty name.
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select N.CODIGONOTAPROMISSORIA, N.NUMERONOTAPROMISSORIA, F.NOME, N.DATAEMISSAO,"
                       " N.DATAVENCIMENTO, N.VALORPROMISSORIA from KUXCONTARECEBER R join NOTAPROMISSORIA N on"
                       " N.CODIGOESCRIT = R.CODIGOESCRIT and N.CODIGONOTAPROMISSORIA = R.CODIGONOTAPROMISSORIA"
                       " left join PESSOAFINANCEIRO F on F.CODIGOPESSOAFIN = N.CODIGOPESSOAFIN where"
                       " R.CODIGOESCRIT = ? and R.CODIGORECEBERCAB = ? order by R.PARCELAREC"),
        {Escritorio(), Chave()});
    while (q.next())
      t.rows << QStringList{q.value(0).toString(),
                            q.value(1).toString(),
                            q.value(2).toString(),
                            q.value(3).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                            q.value(4).toDate().toString(QStringLiteral("dd/MM/yyyy")),
                            FormatarDecimal(Decimal::fromVariant(q.value(5)))};
    r.tables << t;
    return ReportService::current().print(r);
  }
  const QString lista = GetListaBoleto();
  if (lista.trimmed().isEmpty()) return {};
  return ReportService::current().ShowReport(QStringLiteral("BuroRRBoletoGrafico"), true, false, false,
                                             {{QStringLiteral("pCODIGOESCRIT"), QString::number(Escritorio())},
                                              {QStringLiteral("pCompetInicial"), entrada},
                                              {QStringLiteral("pCompetFinal"), entrada},
                                              {QStringLiteral("pConfiguracaoBoleto"), QString::number(CfgBoleto())},
                                              {QStringLiteral("pBanco"), QStringLiteral("0")},
                                              {QStringLiteral("pCodigoBolRecibo"), lista},
                                              {QStringLiteral("pOrigemLctoCaixa"), QStringLiteral("2")},
                                              {QStringLiteral("pOrdem"), QStringLiteral("0")}});
}

// ---- accounting --------------------------------------------------------------

void TnKuxDMKuxContaReceberCab::SetarParametrosIntegracaoCtb(TnDMPowerParam& lcto, const QVariant& escritorio,
                                                             const QVariant& chave, const QVariant& cliente,
                                                             const QDate& emissao, const Decimal& valor) {
  // The one list of accounting parameters, used for creating, deleting and showing the entries, so
  // the three cannot disagree about names or formats. Everything is passed as text, dates as
  // dd/MM/yyyy.
  const struct {
    const char* alias;
    const char* caption;
    QString valor;
  } parametros[] = {
      {"pCodigoEscrit", "Escritório", escritorio.toString()},
      {"pCodigoCabecalho", "Chave Conta a Receber", chave.toString()},
      {"pCodigoPessoaFin", "Cliente", cliente.toString()},
      {"pDataEmissao", "Data Emissão", emissao.toString(QStringLiteral("dd/MM/yyyy"))},
      {"pValor", "Valor Total", FormatarDecimal(valor)},
      {"pOrigemCabecalho", "", QStringLiteral("KUXCONTARECEBERCAB")},
  };
  // A parameter is added only the first time; later calls with the same module just replace its
  // value. An empty caption makes it invisible, as with pOrigemCabecalho, which tells the module
  // which table the header belongs to.
  for (const auto& p : parametros) {
    if (!lcto.npqPowerParam.ParamUnCheck(QLatin1String(p.alias)))
      // Shown for the header, not typed: the header's values.
      lcto.npqPowerParam.AddParam({.alias = QLatin1String(p.alias),
                                   .caption = QString::fromUtf8(p.caption),
                                   .visible = *p.caption != '\0',
                                   .enabled = false});
    lcto.Param(QLatin1String(p.alias)).SetAsString(p.valor);
  }
}

// The header's entries go in the header's own transaction.
void TnKuxDMKuxContaReceberCab::GerarContabilizacaoKux(const Delta& delta) {
  TnDMPowerParam* lcto = DMLctoCtb();
  // Without an accounting module the header is saved with no entries and no error.
  if (!lcto) return;
  SetarParametrosIntegracaoCtb(*lcto, delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")),
                               delta.PegarValorDelta(QStringLiteral("CODIGORECEBERCAB")),
                               delta.PegarValorDelta(QStringLiteral("CODIGOPESSOAFIN")),
                               delta.PegarValorDelta(QStringLiteral("DATALANCAMENTORECCAB")).toDate(),
                               Decimal::fromVariant(delta.PegarValorDelta(QStringLiteral("VALORRECCAB"))));
  QMetaObject::invokeMethod(lcto, "GerarContabilizacao");
}

// Fills the same parameters for the "Integração Contábil" display, but from the current row, since
// no delta exists outside an apply.
void TnKuxDMKuxContaReceberCab::ParametrosIntegracaoExibida(TnDMPowerParam& lcto) {
  const Dataset& ds = nClientDataSet;
  SetarParametrosIntegracaoCtb(lcto, ds["CODIGOESCRIT"].value(), ds["CODIGORECEBERCAB"].value(),
                               ds["CODIGOPESSOAFIN"].value(), ds["DATALANCAMENTORECCAB"].asDate(),
                               ds["VALORRECCAB"].asDecimal());
}

// The constructor of this static object registers the class under its name when the program loads,
// together with its factory and its menu entry, so the module can be created from the name alone.
static const ClassRegistrar registro({
    .name = "TnKuxDMKuxContaReceberCab",
    .kind = "DM",
    .create = fabrica<TnKuxDMKuxContaReceberCab>,
    .menus = {{.category = KuxPkMenu::Movimentos02,
               .caption = "Contas a Receber",
               .index = 35,
               .imageIndex = 186,
               .modules = {Modulo::nKux}}},
});
