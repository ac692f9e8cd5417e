/*
 * Keeps the register of variable services: it defines the table, proposes the unit price, works
 * out the total and decides which rows may be saved, changed or deleted. While a row is edited,
 * ConfigurarCampo reacts to the fields; on saving, nClientDataSetBeforePost fills what is missing
 * and ValidarDado holds the business checks. nDataSetProviderBeforeUpdateRecord then judges
 * changes by the values stored before them. Checks that ask the user something are skipped for
 * imports. After an interactive save the entry is remembered in FUltimo, so that the next
 * insertion can be compared with it.
 */
#include "ZuliDMServicoVariavel.h"
#include "ZuliColunas.h"
#include "ZuliPkMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>

using namespace platform;

namespace {

// The columns that make two entries count as equal. The total and the sequence are left out: the
// total follows from quantity and unit value, and the sequence differs between rows of the same
// day.
const char* const ColunasLancamento[] = {"CODIGOESCRIT",  "CODIGOCLIENTE",    "CODIGOSERVICOESCRIT", "DATASERVVAR",
                                         "QTDADESERVVAR", "VALORUNITSERVVAR", "OBSERVSERVVAR"};

// Name of the separate instance used by the cash items. It must stay equal to the class name
// without its T plus the suffix _CaixaItem that nClientDataSetAfterPost passes to DestruirDM.
const QString InstanciaCaixaItem = QStringLiteral("ZuliDMServicoVariavel_CaixaItem");

// Gives the invoice number its lookup when the invoice query class is registered, else leaves the
// field without a link. It is asked once, while the static definition is being built, so a class
// registered after that does not add the link.
std::optional<LinkDef> ligacaoNota() {
  if (!FindClassInfo(QStringLiteral("TZuliDCServicoNota"))) return std::nullopt;
  return LinkDef{.lookupClass = "TZuliDCServicoNota", .keyFields = "CODIGOESCRIT;SERIENS;NUMERONS"};
}

// Two nulls are equal, and a null differs from any value, so an empty observation matches another
// empty one.
bool iguais(const QVariant& a, const QVariant& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  // One Decimal is enough to compare both sides as Decimal, since the same amount may arrive in
  // variants of different types.
  if (a.metaType() == QMetaType::fromType<Decimal>() || b.metaType() == QMetaType::fromType<Decimal>())
    return Decimal::fromVariant(a) == Decimal::fromVariant(b);
  return a == b;
}

}  // namespace

// The total is disabled because CalcularValorTotal writes it. The invoice, cash and advance
// columns are disabled too: they are links to other records, and the checks below use them to
// decide whether a row may still be changed. Unit value and total have two decimals, which is why
// prices are rounded to cents before they are set.
const RegisterDef& TZuliDMServicoVariavel::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "SERVICOVARIAVEL",
      .chave = "CODIGOESCRIT;CODIGOCLIENTE;CODIGOSERVICOESCRIT;DATASERVVAR;SEQSERVVAR",
      .campos =
          {
              zuli::coluna::Escritorio(FieldType::SmallInt, true),
              {.name = "CODIGOCLIENTE", .type = FieldType::Integer, .label = "Cliente", .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCServicoContrato", .keyFields = "CODIGOESCRIT;CODIGOCLIENTE",
                               .opensRegister = true, .showDescription = true},
               .maxLength = 9},
              zuli::coluna::ServicoEscrit(false),
              {.name = "DATASERVVAR", .type = FieldType::Date, .label = "Data",
               .hint = "Data da prestação do serviço variável", .dictionary = "DICDATA", .required = true},
              {.name = "SEQSERVVAR", .type = FieldType::SmallInt, .label = "Sequência",
               .hint = "Sequência do serviço variável", .dictionary = "SEQSMALLINT", .required = true,
               .enabled = false, .autoIncrement = true},
              {.name = "SERIENS", .type = FieldType::FixedString, .size = 4, .label = "Série Nota", .enabled = false},
              {.name = "NUMERONS", .type = FieldType::Integer, .label = "Número Nota", .enabled = false,
               .link = ligacaoNota()},
              {.name = "SEQSERVNOTAITEM", .type = FieldType::SmallInt, .label = "Sequência dos itens da NF",
               .enabled = false},
              {.name = "QTDADESERVVAR", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Quantidade", .hint = "Quantidade do serviço variável", .required = true,
               .displayFormat = "#,##0.00"},
              {.name = "VALORUNITSERVVAR", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Valor Unitário", .hint = "Valor unitário do serviço variável", .required = true,
               .displayFormat = "#,##0.00"},
              {.name = "VALORTOTALSERVVAR", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .label = "Valor Total", .hint = "Valor total do serviço variável", .required = true, .enabled = false,
               .displayFormat = "#,##0.00"},
              {.name = "OBSERVSERVVAR", .type = FieldType::String, .size = 50, .label = "Observação",
               .hint = "Inserir observações sobre o serviço variável"},
              {.name = "SITANTECIPACAO", .type = FieldType::SmallInt, .label = "Antecipação", .defaultValue = 1,
               .enabled = false,
               .pickList = "Normal=1;Sai nos Itens da Nota/Não Gera Conta Receber=2;"
                           "Sai nos Itens da Nota/Gera Conta Receber=3"},
              {.name = "SEQLCTO", .type = FieldType::Integer, .label = "Sequência Caixa", .enabled = false},
              {.name = "CODIGOUSUARIO", .type = FieldType::SmallInt, .dictionary = "CODIGOUSUARIO", .required = true,
               .enabled = false, .visible = false, .notImported = true},
              {.name = "DATAHORALCTO", .type = FieldType::DateTime, .label = "Lançamento", .required = true,
               .enabled = false, .visible = false, .notImported = true},
              {.name = "ORIGEMDADO", .type = FieldType::SmallInt, .dictionary = "ORIGEMDADO", .required = true,
               .enabled = false, .pickList = "Automático=1;Digitado=2;Importado=3;Duplicado=4;CRM=6",
               .notImported = true},  // the register says where the row came from
              {.name = "CHAVEPGTOANTECIP", .type = FieldType::String, .size = 16, .label = "Pagamento de Antecipação",
               .enabled = false},
              {.name = "CHAVEORIGEM", .type = FieldType::String, .size = 20, .visible = false},
              {.name = "VALORANTERIORUNITSERVVAR", .type = FieldType::Decimal, .precision = 18, .scale = 2,
               .visible = false},
              {.name = "SEQUENCIACAIXA", .type = FieldType::Integer, .visible = false},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCLIENTE, T_T.CODIGOSERVICOESCRIT, T_T.DATASERVVAR, T_T.SEQSERVVAR",
      .verificaSelecao = "DATASERVVAR_MAIORIGUAL;DATASERVVAR_MENORIGUAL",
      .cadCons = "TZuliDCServicoVariavel",
      .relatorios = {"ZuliRRServicoVariavel"},
  };
  // clang-format on
  return def;
}

const RegisterDef& TZuliDMServicoVariavel::Definicao() const { return Tabela(); }

// Searches from the particular to the general and stops at the first price found. A differentiated
// price of 12.345678 comes back as 12.35. A stored price of 0 is still a price: the test is for
// null, so the catalogue is not asked then.
Decimal TZuliDMServicoVariavel::PegarValorUnitario(const QVariant& cliente, const QVariant& servico) {
  const QVariant diferenciado = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("SERVICODIFERENCIADO"), QStringLiteral("VALORSERVICODIFEREN"),
      QStringLiteral("CODIGOCLIENTE = ? AND CODIGOSERVICOESCRIT = ?"), {cliente, servico});
  // The differentiated price keeps six decimals; the unit value is in cents.
  if (!diferenciado.isNull()) return Nutil::RoundValor(Decimal::fromVariant(diferenciado), 2);
  // Reached when the client has no price of their own for the service; the catalogue value is
  // returned without rounding.
  const QVariant catalogo =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICOESCRIT"), QStringLiteral("VALORSERVICOESCRIT"),
                                      QStringLiteral(" CODIGOSERVICOESCRIT = ?"), {servico});
  if (!catalogo.isNull()) return Decimal::fromVariant(catalogo);
  return Decimal();
}

// Runs the base configuration first, then adjusts what the form shows to the system options.
void TZuliDMServicoVariavel::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  // With a form present, this flag turns on the parts that need a user: the comparison with the
  // last entry, its recording in FUltimo and the checks on changed rows in
  // nDataSetProviderBeforeUpdateRecord.
  if (form) SetPodeConfigurarVisual(true);
  const QVariant controle =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("OPCAOSISTEMA"), QStringLiteral("TIPOCONTROLECAIXA"), {});
  // A missing option counts as no cash control, so the two cash columns stay hidden.
  const bool caixa = !controle.isNull() && controle.toInt() == 2;
  EdVisibleField(nClientDataSet["SEQLCTO"], caixa);
  EdVisibleField(nClientDataSet["SITANTECIPACAO"], caixa);
  if (PodeConfigurarVisual() && !Importacao() && nClientDataSet.active())
    FormatarNomeDataCadastro(nClientDataSet["CODIGOUSUARIO"], nClientDataSet["DATAHORALCTO"], form);
}

// Unit value and total are shown or hidden together, since with the quantity in view either one
// would give the other away. Hiding does not stop the calculation: the fields are still filled.
void TZuliDMServicoVariavel::nClientDataSetAfterOpen() {
  const bool valores = Session::current().PegarDireito(QStringLiteral("dirValorServVariavel")) == QLatin1Char('8');
  EdVisibleField(nClientDataSet["VALORUNITSERVVAR"], valores);
  EdVisibleField(nClientDataSet["VALORTOTALSERVVAR"], valores);
  TnDMClientDataSet::nClientDataSetAfterOpen();
}

// Callable from several points because it checks its own conditions: outside edit or insert it
// does nothing, as the field could not be written. With quantity or unit value empty the total
// stays as it was. Example: 1.25 at 10.33 gives 12.9125, stored as 12.91.
void TZuliDMServicoVariavel::CalcularValorTotal() {
  const auto estado = nClientDataSet.state();
  if (estado != DataSetState::Edit && estado != DataSetState::Insert) return;
  const Field& qtd = nClientDataSet["QTDADESERVVAR"];
  const Field& unit = nClientDataSet["VALORUNITSERVVAR"];
  if (qtd.isNull() || unit.isNull()) return;
  nClientDataSet["VALORTOTALSERVVAR"].setValue(Nutil::RoundValor(qtd.asDecimal() * unit.asDecimal(), 2).toVariant());
}

// Called with a null field as well: the name is then empty, no comparison matches, and campo is
// not dereferenced.
void TZuliDMServicoVariavel::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  const QString nome = campo ? campo->name().toUpper() : QString();
  const auto estado = nClientDataSet.state();
  const bool editando = estado == DataSetState::Edit || estado == DataSetState::Insert;
  // Choosing a service replaces the unit value, even one already typed. This differs from
  // nClientDataSetBeforePost, which fills the value when it is empty.
  if (editando && nome == QLatin1String("CODIGOSERVICOESCRIT") && !campo->isNull())
    nClientDataSet["VALORUNITSERVVAR"].setValue(
        PegarValorUnitario(nClientDataSet["CODIGOCLIENTE"].value(), campo->value()).toVariant());
  if (nome == QLatin1String("QTDADESERVVAR") || nome == QLatin1String("VALORUNITSERVVAR")) CalcularValorTotal();
  // Gives the user the warning as soon as the date is entered; ValidarDado tests the period again
  // on saving. Imports have no user to warn here.
  if (editando && nome == QLatin1String("DATASERVVAR") && !campo->isNull() && !Importacao())
    Zulisfuncoes_u::VerificarPeriodoSelecionado(campo->asDate());
  if (PodeConfigurarVisual() && !Importacao())
    FormatarNomeDataCadastro(nClientDataSet["CODIGOUSUARIO"], nClientDataSet["DATAHORALCTO"]);
}

// A call without a field is the one that prepares the whole row, so the origin is set then and
// calls for a single field leave it alone. The numbers are those of the ORIGEMDADO pick list: 3
// for imported, 2 for typed.
void TZuliDMServicoVariavel::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo) return;
  nClientDataSet["ORIGEMDADO"].setValue(Importacao() ? 3 : 2);
}

// The cash check comes first, so a refused row is left without a new price or total.
void TZuliDMServicoVariavel::nClientDataSetBeforePost() {
  Dataset& ds = nClientDataSet;
  // A row of a cash entry is the cash entry's, on every path an outside file takes too.
  if (!ds["SEQUENCIACAIXA"].isNull())
    throw Error(QStringLiteral("Esse serviço tem vínculo com o caixa, qualquer alteração deve ser feita no caixa."));
  // Before the required checks: a missing unit value is proposed, the total follows.
  if (!ds["CODIGOSERVICOESCRIT"].isNull() && ds["VALORUNITSERVVAR"].isNull())
    ds["VALORUNITSERVVAR"].setValue(
        PegarValorUnitario(ds["CODIGOCLIENTE"].value(), ds["CODIGOSERVICOESCRIT"].value()).toVariant());
  // Must follow the price proposal, because with an empty unit value it would return without a
  // total, and the total is a required column.
  CalcularValorTotal();
  TnDMClientDataSet::nClientDataSetBeforePost();
}

// Checks go from those valid for any row to those for a user at the screen. A refusal is an
// exception, which stops the save; EAbort is used where the user has just answered a question and
// needs no further message.
void TZuliDMServicoVariavel::ValidarDado() {
  Dataset& ds = nClientDataSet;
  // A service typed or imported is a quantity rendered: below zero it would
  // bill as a hidden bonus. Rows of advances and of the cash carry their own.
  const Field& sit = ds["SITANTECIPACAO"];
  // A row is common when it has no advance key, no cash entry and a situation that is empty or 1
  // (Normal). A quantity of -1 is refused there, but accepted for a row with SITANTECIPACAO 2.
  const bool comum = ds["CHAVEPGTOANTECIP"].asString().trimmed().isEmpty() && ds["SEQLCTO"].isNull() &&
                     ds["SEQUENCIACAIXA"].isNull() && (sit.isNull() || sit.asInteger() == 1);
  if (comum && ds["QTDADESERVVAR"].asDecimal().sign() < 0)
    throw EnField(QStringLiteral("QTDADESERVVAR"),
                  QStringLiteral("O campo \"Quantidade\" não aceita quantidade negativa: %1.")
                      .arg(FormatarDecimal(ds["QTDADESERVVAR"].asDecimal(), QStringLiteral("#,##0.00"))));
  // The answers are listed with Não first, so index 0 means do not save. The later questions list
  // Sim first and test for anything other than 0.
  if (!Importacao() && ds["VALORUNITSERVVAR"].asDecimal().isZero() &&
      Ndialogs::nMessageDlg(QStringLiteral("Deseja salvar serviço com valores zerados?"), DlgKind::Warning,
                            {QStringLiteral("Não"), QStringLiteral("Sim")}, 1) == 0)
    throw EAbort();
  // Worked out again just before the base validation, so the total agrees with the quantity and
  // unit value being saved.
  CalcularValorTotal();
  TnDMClientDataSet::ValidarDado();
  // Here a row found is the reason to refuse: a client and service pair present in
  // CLIENTESERVICOESCRIT cannot be saved, imported or not.
  if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CLIENTESERVICOESCRIT"), QStringLiteral("CODIGOCLIENTE"),
                                       QStringLiteral("CODIGOCLIENTE = ?  and CODIGOSERVICOESCRIT = ?"),
                                       {ds["CODIGOCLIENTE"].value(), ds["CODIGOSERVICOESCRIT"].value()}))
    throw Error(Vdconsts::text("ZuliSClienteServicoEscrit"));
  // Imports end here: the rest depends on the period selected on screen or puts questions to a
  // user.
  if (Importacao()) return;
  const SelectionParams& sel = TnSelecao::GetParams();
  const QDate inicio = sel.value(QStringLiteral("DataServVar_MAIORIGUAL")).toDate();
  const QDate fim = sel.value(QStringLiteral("DataServVar_MENORIGUAL")).toDate();
  const QDate data = ds["DATASERVVAR"].asDate();
  // Both ends are inclusive, and an end that is not set does not limit. With 01/03 to 31/03
  // selected, 31/03 passes and 01/04 is refused.
  if ((inicio.isValid() && data < inicio) || (fim.isValid() && data > fim))
    throw EnField(QStringLiteral("DATASERVVAR"),
                  Vdconsts::text("ZuliSPeriodoSelecionado", inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                 fim.toString(QStringLiteral("dd/MM/yyyy"))));
  // The presence of a date is enough to ask; it is not compared with the date of the service.
  const QVariant baixa =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICOCONTRATO"), QStringLiteral("DATABAIXACLIENTE"),
                                      QStringLiteral("CODIGOESCRIT = ? AND CODIGOCLIENTE = ?"),
                                      {ds["CODIGOESCRIT"].value(), ds["CODIGOCLIENTE"].value()});
  if (!baixa.isNull() && Ndialogs::nMessageDlg(Vdconsts::text("ZuliSClienteBaixado"), DlgKind::Warning,
                                               {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    throw EAbort();
  // Needs an earlier interactive save: until then FUltimo is empty and there is nothing to
  // compare. Edits of existing rows are not compared, as GetFormInsercao must hold.
  if (PodeConfigurarVisual() && GetFormInsercao() && FUltimo) {
    const Lancamento atual = LancamentoAtual();
    bool igual = true;
    // The two lists can be walked by one index because both come from LancamentoAtual, in the
    // order of ColunasLancamento. A different observation alone is enough to make the entries
    // differ.
    for (int i = 0; i < atual.valores.size(); ++i) igual = igual && iguais(atual.valores[i], FUltimo->valores[i]);
    if (igual && Ndialogs::nMessageDlg(QStringLiteral("Lançamento igual ao último lançamento gravado! Confirmar a "
                                                      "inclusão deste lançamento?"),
                                       DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
      throw Error(QStringLiteral("Inclusão cancelada!"));
  }
}

// Text is trimmed so that blanks at the ends do not hide a repeated entry. ValidarDado and
// nClientDataSetAfterPost both use this method, which keeps the two snapshots comparable.
TZuliDMServicoVariavel::Lancamento TZuliDMServicoVariavel::LancamentoAtual() const {
  Lancamento l;
  for (const char* c : ColunasLancamento) {
    QVariant v = nClientDataSet[c].value();
    if (v.typeId() == QMetaType::QString) v = v.toString().trimmed();
    l.valores << v;
  }
  return l;
}

// The instance name test limits the clean-up to the main instance, whose name is the class name
// without its T; the cash items' instance therefore does not destroy itself when it saves.
void TZuliDMServicoVariavel::nClientDataSetAfterPost() {
  TnDMClientDataSet::nClientDataSetAfterPost();
  // The cash items keep an instance of their own: drop it, so that it is
  // created again with the new row.
  if (instanceName() == className().mid(1) && FindGlobalDataModule(InstanciaCaixaItem))
    DestruirDM(className(), QStringLiteral("_CaixaItem"));
  // Any interactive save replaces the snapshot, an edit as well as an insertion. Imported rows
  // leave it untouched.
  if (!Importacao() && PodeConfigurarVisual()) FUltimo = LancamentoAtual();
}

// Applies to imports and to use without a form too. A deletion is refused while the row has an
// invoice number or a cash link.
void TZuliDMServicoVariavel::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  if (!nClientDataSet["NUMERONS"].isNull())
    throw Error(QStringLiteral("Serviço já vinculado com Nota Fiscal. Não pode-se excluir o mesmo."));
  if (!nClientDataSet["SEQUENCIACAIXA"].isNull())
    throw Error(QStringLiteral("Esse serviço tem vínculo com o caixa, qualquer exclusão deve ser feita no caixa."));
}

// Without this, typing the deleted entry again would be reported as a repetition of it.
void TZuliDMServicoVariavel::nClientDataSetAfterDelete() {
  TnDMClientDataSet::nClientDataSetAfterDelete();
  FUltimo.reset();
}

// Works on the old values, so emptying a link in the same edit does not release the row.
// Insertions are let through, having no earlier state to protect.
void TZuliDMServicoVariavel::nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) {
  TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(delta, applied);
  if (Importacao() || !PodeConfigurarVisual() || delta.kind() == UpdateKind::Insert) return;
  const bool livre = delta.oldValue(QStringLiteral("CHAVEPGTOANTECIP")).toString().trimmed().isEmpty() &&
                     delta.oldValue(QStringLiteral("SEQLCTO")).isNull();
  if (!livre)
    throw Error(
        QStringLiteral("Não é permitido Excluir/Alterar este registro!\r\nServiço gerado por antecipação de "
                       "pagamento. (Conta Corrente)"));
  // Tested for changes alone, because nClientDataSetBeforeDelete already refuses to delete a row
  // with an invoice.
  if (delta.kind() == UpdateKind::Modify && !delta.oldValue(QStringLiteral("NUMERONS")).isNull())
    throw Error(QStringLiteral("Serviço já vinculado com Nota Fiscal. Não pode-se alterar o mesmo."));
}

// The pointer is kept, so later calls return at once without opening again. When PrepararDM gives
// null, null is what is kept, and the next call tries once more.
DataModule* TZuliDMServicoVariavel::DMSaida() {
  if (FDMSaida) return FDMSaida;
  FDMSaida = PrepararDM(QStringLiteral("TZuliDCServicoNota"));
  if (auto* consulta = dynamic_cast<TnDMClientDataSet*>(FDMSaida); consulta && !consulta->nClientDataSet.active())
    consulta->Abrir();
  return FDMSaida;
}

// The menu entry asks for the same two date limits as the definition's verificaSelecao;
// ValidarDado later holds typed dates to that period.
static const ClassRegistrar registro({
    .name = "TZuliDMServicoVariavel",
    .kind = "DM",
    .create = fabrica<TZuliDMServicoVariavel>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Faturamento03,
               .caption = "Serviços Variáveis",
               .index = 1,
               .imageIndex = 0,
               .verificaSelecao = "DATASERVVAR_MAIORIGUAL;DATASERVVAR_MENORIGUAL",
               .modules = {Modulo::Zuli}}},
});
