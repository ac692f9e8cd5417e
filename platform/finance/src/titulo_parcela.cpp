/*
 * Holds the rules for the instalments of a title and for the list of their settlements, plus the
 * column definitions they use. Editing an instalment checks it, can bring balance and nominal
 * value in line with a new amount, and tells observers after a post or a delete. The header's
 * total and instalment count are recomputed from the stored rows, and the master dataset is
 * refreshed after an apply if FCabecalhoMudou was set. Settlements are shown read-only.
 */
#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/observers.h>
#include <platform/finance/texts.h>
#include <platform/finance/titulo_parcela.h>

using namespace platform;

namespace kux {

namespace {

constexpr int Aberto = 1;

}  // namespace

// Gives money columns one common shape: 18 digits, two of them decimals, shown with thousands
// separators.
ColumnDef ColunaDinheiro(const char* nome, const char* rotulo, bool obrigatorio, bool visivel) {
  return {.name = nome,
          .type = FieldType::Decimal,
          .precision = 18,
          .scale = 2,
          .label = rotulo,
          .required = obrigatorio,
          .visible = visivel,
          .displayFormat = "#,##0.00"};
}

// Takes the key columns by value and appends the seven common settlement columns, so the keys stay
// in front: two keys give nine columns. Only the date and VALORBAIXA are marked as required.
std::vector<ColumnDef> ColunasBaixa(std::vector<ColumnDef> chaves) {
  // clang-format off
  for (ColumnDef c : {
           ColumnDef{.name = "DATALANCAMENTOBAIXA", .type = FieldType::Date, .label = "Emissão", .dictionary = "DICDATA", .required = true},
           ColunaDinheiro("VALORBAIXA", "Valor Baixa", true),
           ColunaDinheiro("VALORJUROBAIXA", "Valor Juros"),
           ColunaDinheiro("VALORMULTABAIXA", "Valor Multa"),
           ColunaDinheiro("VALORDESCBAIXA", "Valor Desconto"),
           ColumnDef{.name = "CODIGOACERTO", .type = FieldType::Integer, .label = "Transação", .visible = false},
           ColumnDef{.name = "HISTORICOBAIXA", .size = 100, .label = "Observação"},
       })
    chaves.push_back(c);
  // clang-format on
  return chaves;
}

// ---- instalments -------------------------------------------------------------

TnKuxDMTituloParcela::TnKuxDMTituloParcela(const TnNomesTitulos& nomes, QObject* parent)
    : TnDMClientDataSet(parent), FNomes(nomes) {}

void TnKuxDMTituloParcela::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  // Instalments come from the confirmed plan of the header, so this grid offers deletion but no
  // insertion, by button or automatically.
  AcoesForm().setEnabled(TnActBtnForm::Inserir, false);
  AcoesForm().setEnabled(TnActBtnForm::Excluir, true);
  AcoesForm().setEnabled(TnActBtnForm::Gravar, false);
  SetAutoInsert(false);
}

void TnKuxDMTituloParcela::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  const Dataset& ds = nClientDataSet;
  // The locks below concern the whole row, so a call for a single field or for a closed dataset
  // skips them.
  if (campo || !ds.active()) return;
  for (const QString& c : {FNomes.saldoTitulo, FNomes.parcelaTitulo, FNomes.emissaoTitulo})
    EdEnabledField(ds[c], false);
  // Balance, number and issue date stay locked in any case; due date and value follow the state of
  // the current instalment.
  const bool editavel = ParcelaEditavel();
  EdEnabledField(ds[FNomes.vencimentoTitulo], editavel);
  EdEnabledField(ds[FNomes.valorTitulo], editavel);
}

// Counts the settlements of the current instalment by its full three-part key. The instalment code
// alone is not relied on.
bool TnKuxDMTituloParcela::TemBaixa() const {
  const Dataset& ds = nClientDataSet;
  return nDMSQLDataSet().PegarQtdRegistro(
             FNomes.tabelaBaixas, FNomes.chaveTitulo,
             QStringLiteral("CODIGOESCRIT = ? and %1 = ? and %2 = ?").arg(FNomes.chave, FNomes.chaveTitulo),
             {ds["CODIGOESCRIT"].value(), ds[FNomes.chave].value(), ds[FNomes.chaveTitulo].value()}) > 0;
}

void TnKuxDMTituloParcela::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Dataset& ds = nClientDataSet;
  if (ds[FNomes.valorTitulo].asDecimal().sign() <= 0)
    throw EnField(FNomes.valorTitulo, TKuxMensagens::ZeroNegativoTitulo());
  // Falling due on the day of issue is allowed: issued on the 10th, due on the 10th passes, and
  // due on the 9th is refused.
  if (ds[FNomes.emissaoTitulo].asDate() > ds[FNomes.vencimentoTitulo].asDate())
    throw EnField(FNomes.vencimentoTitulo, TKuxMensagens::DataLctoMenorVcto());
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                                        QStringLiteral("CODIGOCONTA = ?"), {ds["CODIGOCONTA"].value()});
  if (tipo.toInt() == 1) throw EnField(QStringLiteral("CODIGOCONTA"), TKuxMensagens::TipoContaSintetica());
}

// Sets balance and nominal value to the new amount, so 150.00 gives 150.00 in both. Nothing
// already settled is subtracted, so this fits only an instalment without settlements.
void TnKuxDMTituloParcela::AcompanharValor(const Decimal& valor) {
  nClientDataSet[FNomes.saldoTitulo].setValue(valor.toVariant());
  nClientDataSet[FNomes.nominalTitulo].setValue(valor.toVariant());
}

void TnKuxDMTituloParcela::nClientDataSetBeforePost() {
  FCodigoEscrit = static_cast<int>(nClientDataSet["CODIGOESCRIT"].asInteger());
  TnDMClientDataSet::nClientDataSetBeforePost();
}

void TnKuxDMTituloParcela::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  // Remembered now because the row is gone when nClientDataSetAfterDelete needs the code for its
  // notice.
  FCodigoEscrit = static_cast<int>(nClientDataSet["CODIGOESCRIT"].asInteger());
}

void TnKuxDMTituloParcela::nClientDataSetAfterPost() {
  TnDMClientDataSet::nClientDataSetAfterPost();
  // Observers are told after the post, with the kind of title and the code kept by
  // nClientDataSetBeforePost.
  TnSujeitoContaRecPag sujeito(FNomes.tipoLista, FCodigoEscrit);
  NotificarObservadores(sujeito);
}

void TnKuxDMTituloParcela::nClientDataSetAfterDelete() {
  TnDMClientDataSet::nClientDataSetAfterDelete();
  TnSujeitoContaRecPag sujeito(FNomes.tipoLista, FCodigoEscrit);
  NotificarObservadores(sujeito);
}

// Recomputes the header value as the sum of its stored instalments instead of adding a difference,
// so repeating it does no harm. With no instalments left, coalesce gives 0 instead of null. The
// list must hold CODIGOESCRIT first and the header key second.
void TnKuxDMTituloParcela::AtualizarTotalCabecalho(const QVariantList& cabecalho) {
  nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral("update %1 C set C.%2 = (select coalesce(sum(P.%3), 0) from %4 P where P.CODIGOESCRIT ="
                     " C.CODIGOESCRIT and P.%5 = C.%5) where C.CODIGOESCRIT = ? and C.%5 = ?")
          .arg(FNomes.tabela, FNomes.valor, FNomes.valorTitulo, FNomes.tabelaTitulos, FNomes.chave),
      cabecalho);
}

// Sets the announced number of instalments to the number of rows stored, with the same two
// parameters in the same order. After one of 3 is deleted, the header says 2.
void TnKuxDMTituloParcela::AtualizarParcelasCabecalho(const QVariantList& cabecalho) {
  nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral("update %1 C set C.PARCELASCAB = (select count(*) from %2 P where P.CODIGOESCRIT ="
                     " C.CODIGOESCRIT and P.%3 = C.%3) where C.CODIGOESCRIT = ? and C.%3 = ?")
          .arg(FNomes.tabela, FNomes.tabelaTitulos, FNomes.chave),
      cabecalho);
}

void TnKuxDMTituloParcela::nClientDataSetAfterApplyUpdates() {
  TnDMClientDataSet::nClientDataSetAfterApplyUpdates();
  // Reads and resets the flag in one step, before the refresh, so a later apply that leaves the
  // header alone does not reload the master.
  if (!std::exchange(FCabecalhoMudou, false)) return;
  if (TnDMClientDataSet* mestre = DmMaster()) {
    mestre->Refresh();
    mestre->ConfigurarCampo(nullptr);
  }
}

// ---- settlements -------------------------------------------------------------

void TnKuxDMTituloBaixa::ConfigurarActionForm(const QList<TnActBtnForm>& acoes, bool habilitado) {
  QList<TnActBtnForm> permitidas;
  // A request to enable loses the four writing actions, whoever makes it, while a request to
  // disable passes whole. Enabling Inserir therefore has no effect here, and disabling it still
  // works.
  for (TnActBtnForm a : acoes)
    if (!habilitado || (a != TnActBtnForm::Inserir && a != TnActBtnForm::Excluir && a != TnActBtnForm::Gravar &&
                        a != TnActBtnForm::Alterar))
      permitidas << a;
  TnDMClientDataSet::ConfigurarActionForm(permitidas, habilitado);
}

void TnKuxDMTituloBaixa::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  ConfigurarActionForm({TnActBtnForm::Inserir, TnActBtnForm::Excluir, TnActBtnForm::Gravar, TnActBtnForm::Alterar},
                       false);
  SetAutoInsert(false);
  // The fields must exist before the loop below can make each of them read-only.
  garantirCampos();
  for (int i = 0; i < nClientDataSet.fieldCount(); ++i) EdReadOnlyFieldControl(nClientDataSet.field(i), true);
}

}  // namespace kux
