/*
 * Keeps payable headers and carries each one from the screen to its payment. While the user edits,
 * ConfigurarCampo fills defaults and opens or closes fields; ValidarDado then repeats the
 * important rules on the data itself. When a header row is written, its pending plan is saved and,
 * on insert, its accounting is generated, while "A Vista" headers are put in FAVistaPendentes.
 * PagarAVistaPendentes empties that queue once the plans are stored, so a payment that fails does
 * not undo the header. GerarParcelamentoGravado is a second way into the same queue, for stored
 * headers that have no instalments. Column and table names reach the base class through
 * NomesTitulos.
 */
#include "KuxDMKUXContaPagarCab.h"
#include "../../accounts/KuxPkPbMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/pagamento_avista.h>
#include <platform/finance/texts.h>
#include <platform/formvisual.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/ui_service.h>

#include <QMetaObject>

using namespace platform;
using kux::TKuxMensagens;

namespace {

// These must equal the values in the TIPOVENCTOCAB pick list, where Data Fixa is 0, Dia Variável 1
// and A Vista 2. Renumbering one side alone would apply the wrong rules to stored headers.
constexpr int AVista = 2;
constexpr int DiaVariavel = 1;

}  // namespace

// Static because the constructor hands the result to the base class before this object's own
// members exist. The table is built on the first call and lives until the program ends, so the
// returned reference stays valid.
const kux::TnNomesTitulos& TnKuxDMKUXContaPagarCab::NomesTitulos() {
  static const kux::TnNomesTitulos nomes{
      .tabela = QStringLiteral("KUXCONTAPAGARCAB"),
      .tabelaTitulos = QStringLiteral("KUXCONTAPAGAR"),
      .tabelaBaixas = QStringLiteral("KUXCONTAPAGARBAIXA"),
      .chave = QStringLiteral("CODIGOPAGARCAB"),
      .chaveTitulo = QStringLiteral("CODIGOPAGAR"),
      .emissao = QStringLiteral("DATALANCAMENTOPAGCAB"),
      .entrada = QStringLiteral("DATAENTRADAPAGCAB"),
      .vencimento = QStringLiteral("DATAVENCTOPAGCAB"),
      .valor = QStringLiteral("VALORPAGCAB"),
      .origem = QStringLiteral("ORIGEMPAG"),
      .emissaoTitulo = QStringLiteral("DATALANCAMENTOPAG"),
      .vencimentoTitulo = QStringLiteral("DATAVENCIMENTOPAG"),
      .valorTitulo = QStringLiteral("VALORPAG"),
      .saldoTitulo = QStringLiteral("SALDOPAG"),
      .nominalTitulo = QStringLiteral("NOMINALPAG"),
      .parcelaTitulo = QStringLiteral("PARCELAPAG"),
      .situacaoTitulo = QStringLiteral("SITUACAOPAG"),
      .tipoLista = 2,
      .nomeConta = QStringLiteral("conta a pagar"),
      .sufixoLctoCtb = QStringLiteral("KuxContaPagarCab"),
  };
  return nomes;
}

TnKuxDMKUXContaPagarCab::TnKuxDMKUXContaPagarCab(QObject* parent) : TnKuxDMTituloCab(NomesTitulos(), parent) {
  // Both details are joined by office and header key together, the same pair that forms the
  // table's key. With CODIGOPAGARCAB alone, payable 10 of office 1 would also show the rows of
  // payable 10 of office 2.
  AddInfoDetalhe(QStringLiteral("TnKuxDMKUXContaPagar"), QStringLiteral("CODIGOESCRIT;CODIGOPAGARCAB"),
                 QStringLiteral("Parcelamento"));
  AddInfoDetalhe(QStringLiteral("TnKuxDMKUXContaPagarBaixa"), QStringLiteral("CODIGOESCRIT;CODIGOPAGARCAB"),
                 QStringLiteral("Pagamentos"));
}

// ORIGEMPAG and SITUACAOPAG are hidden and disabled, so their values have to come from code;
// nClientDataSetNewRecord sets the second. The pick list numbers of TIPOVENCTOCAB and TIPODOCCAB
// are compared literally in the methods below, so they must change together with them.
const RegisterDef& TnKuxDMKUXContaPagarCab::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCONTAPAGARCAB",
      .chave = "CODIGOESCRIT;CODIGOPAGARCAB",
      .campos = {
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true,
           .link = LinkDef{.lookupClass = "TDabuDCEscritorio", .keyFields = "CODIGOESCRIT", .showDescription = true}, .groupCaption = "Cabeçalho"},
          {.name = "CODIGOPAGARCAB", .type = FieldType::Integer, .label = "Chave Conta a Pagar", .required = true, .rangeMin = 1, .rangeMax = 999999999, .groupCaption = "Cabeçalho", .autoIncrement = true},
          {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Fornecedor", .required = true,
           .link = LinkDef{.lookupClass = "TDabuDMPESSOA", .keyFields = "CODIGOPESSOAFIN", .showDescription = true}, .groupCaption = "Cabeçalho"},
          {.name = "DATALANCAMENTOPAGCAB", .type = FieldType::Date, .label = "Data Emissão", .dictionary = "DICDATA",
           .required = true, .groupCaption = "Cabeçalho"},
          {.name = "DATAENTRADAPAGCAB", .type = FieldType::Date, .label = "Data Entrada", .dictionary = "DICDATA", .groupCaption = "Cabeçalho"},
          {.name = "NUMERONF", .type = FieldType::Integer, .label = "Nr NF",
           .rangeMin = 0, .rangeMax = 999999999, .groupCaption = "Cabeçalho"},
          {.name = "SERIENF", .size = 3, .label = "Série", .groupCaption = "Cabeçalho"},
          {.name = "ESPECIENF", .size = 4, .label = "Espécie", .groupCaption = "Cabeçalho"},
          {.name = "CHAVENFECAB", .size = 50, .label = "Chave NF-e", .groupCaption = "Cabeçalho"},
          {.name = "TIPODOCCAB", .type = FieldType::SmallInt, .label = "Tipo Documento",
           .pickList = "Nota Fiscal=1;Boleto=2;Recibo=3;Fatura=4;Outros=99", .control = ControlKind::Combo, .groupCaption = "Cabeçalho"},
          {.name = "DESCRTIPODOCCAB", .size = 100, .label = "Documento", .groupCaption = "Cabeçalho"},
          {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Plano Despesa", .dictionary = "CODIGOCONTA",
           .required = true,
           .link = LinkDef{.lookupClass = "TnKuxDCKUXCONTA", .keyFields = "CODIGOCONTA", .showDescription = true}, .groupCaption = "Cabeçalho"},
          {.name = "HISTORICOCAIXACAB", .size = 300, .label = "Observação", .groupCaption = "Cabeçalho"},
          {.name = "ORIGEMPAG", .type = FieldType::SmallInt, .label = "Origem", .enabled = false, .visible = false},
          {.name = "TIPOVENCTOCAB", .type = FieldType::Integer, .label = "Tipo Vencimento", .required = true,
           .pickList = "Data Fixa=0;Dia Variável=1;A Vista=2", .control = ControlKind::Combo, .groupCaption = "Parcelamento"},
          {.name = "DIASVENCTOCAB", .type = FieldType::SmallInt, .label = "Prazo entre parcelas (Em dias)", .rangeMin = 0, .rangeMax = 9999, .groupCaption = "Parcelamento"},
          {.name = "PARCELASCAB", .type = FieldType::SmallInt, .label = "Parcelas", .required = true, .rangeMin = 0, .rangeMax = 999, .groupCaption = "Parcelamento"},
          {.name = "DATAVENCTOPAGCAB", .type = FieldType::Date, .label = "Primeiro Vencimento",
           .dictionary = "DICDATA", .required = true, .groupCaption = "Parcelamento"},
          {.name = "VALORPAGCAB", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Total",
           .required = true, .displayFormat = "#,##0.00", .groupCaption = "Parcelamento"},
          {.name = "SITUACAOPAG", .type = FieldType::SmallInt, .label = "Situação", .enabled = false,
           .visible = false, .pickList = "Aberto=1;Parcial=2;Pago=3", .control = ControlKind::Combo},
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOPAGARCAB",
      .verificaSelecao = "CodigoEscrit;DataLancamentoPagCab_MAIORIGUAL;DataLancamentoPagCab_MENORIGUAL",
      .cadCons = "TnKuxDCKUXContaPagarCab",
  };
  // clang-format on
  return def;
}

// The product is tested before the module: product 2 asks for the office alone even inside Huva.
// Elsewhere Huva asks for no filter, and the remaining cases use the definition's office plus
// issue date range.
QString TnKuxDMKUXContaPagarCab::PegarVerificaSelecao() const {
  const Session& s = Session::current();
  if (s.PegarProduto() == 2) return QStringLiteral("CODIGOESCRIT");
  if (s.PegarModuloAtual() == Modulo::Huva) return {};
  return Definicao().verificaSelecao;
}

bool TnKuxDMKUXContaPagarCab::TemPagamento() const {
  // A header still being inserted has no stored row that a payment could refer to, so the query is
  // skipped.
  if (nClientDataSet.state() == DataSetState::Insert) return false;
  return nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXCONTAPAGARBAIXA"), QStringLiteral("CODIGOPAGBAIXA"),
                                          QStringLiteral("CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"),
                                          {Escritorio(), Chave()});
}

void TnKuxDMKUXContaPagarCab::DepoisConfigurar(QObject* form) {
  TnKuxDMTituloCab::DepoisConfigurar(form);
  // Kept because ReplicarContaPagar later passes this form to the modal window.
  FForm = form;
  const int produto = Session::current().PegarProduto();
  garantirCampos();
  if (produto != 0) EdVisibleField(nClientDataSet["CODIGOESCRIT"], false);
  CriarToolButton(
      form, QStringLiteral("actIntegracaoContabil"), QStringLiteral("Integração Contábil"), 122,
      [this] { ExibirIntegracaoContabil(); }, QStringLiteral("Ctrl+I"));
  CriarToolButton(
      form, QStringLiteral("actGerarParcelamento"), QStringLiteral("Gerar Parcelamento"), 62,
      [this] {
        // One button covers two situations. With an edit in progress it posts and applies, and the
        // plan is written along with the header. In browse it acts on a stored header without
        // instalments; on an empty set, or where instalments exist, it does nothing.
        if (nClientDataSet.state() != DataSetState::Browse) {
          nClientDataSet.post();
          ApplyUpdates();
        } else if (!nClientDataSet.isEmpty() && !TemParcelas()) {
          GerarParcelamentoGravado();
        }
      },
      QStringLiteral("F6"));
  // ReplicarContaPagar repeats this product test, so a direct call is refused as well.
  if (produto == 0) {
    CriarToolButton(
        form, QStringLiteral("actReplicarContaPagar"), QStringLiteral("Replicar conta a pagar"), 35,
        [this] { ReplicarContaPagar(); }, QStringLiteral("Ctrl+R"));
  }
  if (FieldScreen* conta = EdFindFieldControl(QStringLiteral("CODIGOCONTA"))) conta->setMaxLength(100);
}

void TnKuxDMKUXContaPagarCab::nClientDataSetNewRecord() {
  TnKuxDMTituloCab::nClientDataSetNewRecord();
  // A new payable starts as Aberto (1). The field is invisible, so the user could not supply it.
  nClientDataSet["SITUACAOPAG"].setValue(1);
}

void TnKuxDMKUXContaPagarCab::ConfigurarAutoValor(Field* campo) {
  TnKuxDMTituloCab::ConfigurarAutoValor(campo);
  const Dataset& ds = nClientDataSet;
  // Values are filled in just while the record is being inserted or edited; browsing through
  // stored headers must not change them.
  if (!ds.active() || (ds.state() != DataSetState::Insert && ds.state() != DataSetState::Edit)) return;
  if (ds["TIPOVENCTOCAB"].isNull() || ds["TIPOVENCTOCAB"].asInteger() != AVista) return;
  // The count is written when it is empty or differs from 1, so repeated calls leave a correct
  // record untouched.
  if (ds["PARCELASCAB"].isNull() || ds["PARCELASCAB"].asInteger() != 1) ds["PARCELASCAB"].setValue(1);
  // A due date already present is kept. An empty one takes the issue date, or the entry date if
  // there is no issue date: issued on the 10th and entered on the 12th gives the 10th.
  if (ds["DATAVENCTOPAGCAB"].isNull()) {
    if (!ds["DATALANCAMENTOPAGCAB"].isNull())
      ds["DATAVENCTOPAGCAB"].setValue(ds["DATALANCAMENTOPAGCAB"].value());
    else if (!ds["DATAENTRADAPAGCAB"].isNull())
      ds["DATAVENCTOPAGCAB"].setValue(ds["DATAENTRADAPAGCAB"].value());
  }
}

void TnKuxDMKUXContaPagarCab::ConfigurarCampo(Field* campo) {
  TnKuxDMTituloCab::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  const QString nome = campo ? campo->name() : QString();
  if (nome == QLatin1String("TIPOVENCTOCAB")) ConfigurarAutoValor(campo);
  // A null field means that no single field changed, so the whole screen state is recalculated.
  // Otherwise the two type fields trigger it, since the state of other fields depends on them. The
  // defaults above come first, so the enabling works on the final values.
  if (!campo || nome == QLatin1String("TIPOVENCTOCAB") || nome == QLatin1String("TIPODOCCAB")) HabilitarCampos();
}

void TnKuxDMKUXContaPagarCab::HabilitarCampos() {
  const Dataset& ds = nClientDataSet;
  const bool inserindo = ds.state() == DataSetState::Insert;
  // With no current record there is no key to look up, so this flag also keeps the two lookups
  // below from running.
  const bool vazio = ds.isEmpty() && !inserindo;
  // The expense account stays open on a stored header until the first payment, even when
  // instalments already exist. ValidarDado enforces the same limit.
  EdEnabledField(ds["CODIGOCONTA"], vazio || !TemPagamento());
  EdEnabledField(ds["CODIGOPESSOAFIN"], inserindo);
  EdEnabledField(ds["DATALANCAMENTOPAGCAB"], inserindo);
  // The plan can be changed until instalments exist. After that they must be deleted first, as the
  // message in ValidarDado tells the user.
  const bool plano = inserindo || vazio || !TemParcelas();
  for (const QString& c : CamposPlano()) EdEnabledField(ds[c], plano);
  EdEnabledField(ds["DESCRTIPODOCCAB"], !ds["TIPODOCCAB"].isNull() && ds["TIPODOCCAB"].asInteger() == 99);
  // An empty type becomes -1 so that it is not confused with Data Fixa, which is 0.
  const int tipo = ds["TIPOVENCTOCAB"].isNull() ? -1 : static_cast<int>(ds["TIPOVENCTOCAB"].asInteger());
  // The interval needs both an open plan and the Dia Variável type. A new header of type 1 can
  // edit it, type 0 cannot, and a type 1 header that already has instalments shows it closed.
  EdEnabledField(ds["DIASVENCTOCAB"], plano && tipo == DiaVariavel);
  EdRequiredField(ds["DIASVENCTOCAB"], tipo == DiaVariavel);
  // Placed after the loop so that nothing there reopens the count, which ConfigurarAutoValor holds
  // at 1 for this type.
  if (tipo == AVista) EdEnabledField(ds["PARCELASCAB"], false);
}

bool TnKuxDMKUXContaPagarCab::PodeReplicar() const {
  const Dataset& ds = nClientDataSet;
  // Browse state is required because the replication reads the stored payable, and unsaved edits
  // would differ from it.
  if (!ds.active() || ds.isEmpty() || ds.state() != DataSetState::Browse || ds["CODIGOPAGARCAB"].isNull()) return false;
  // Zero instalments are refused as well as two or more. ReplicarContaPagar relies on this when it
  // fetches the instalment's key.
  return nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("KUXCONTAPAGAR"), QStringLiteral("*"),
                                          QStringLiteral("CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"),
                                          {Escritorio(), Chave()}) == 1;
}

bool TnKuxDMKUXContaPagarCab::ExisteDocumentoDuplicado() const {
  const Dataset& ds = nClientDataSet;
  const QString serie = ds["SERIENF"].asString().trimmed(), chaveNfe = ds["CHAVENFECAB"].asString().trimmed();
  // A note number of 0 counts as not informed, the same as an empty one.
  const bool temNumero = !ds["NUMERONF"].isNull() && ds["NUMERONF"].asInteger() != 0;
  // Without any identifying value the condition would be reduced to office and supplier, and every
  // other payable of that supplier would count as a duplicate.
  if (!temNumero && serie.isEmpty() && chaveNfe.isEmpty()) return false;
  // The header's own key is excluded so that saving an edited payable does not find itself. Each
  // condition added below must append its bind in the same order, because the placeholders are
  // positional.
  QString condicao = QStringLiteral("CODIGOPAGARCAB <> ? and CODIGOESCRIT = ? and CODIGOPESSOAFIN = ?");
  QVariantList binds{Chave(), Escritorio(), ds["CODIGOPESSOAFIN"].value()};
  if (temNumero) {
    condicao += QStringLiteral(" and NUMERONF = ?");
    binds << ds["NUMERONF"].value();
  }
  // Informed values are combined with "and": note 123 with series 1 does not clash with a stored
  // note 123 of series 2. If the series is left blank, that stored note does match.
  if (!serie.isEmpty()) {
    condicao += QStringLiteral(" and SERIENF = ?");
    binds << serie;
  }
  if (!chaveNfe.isEmpty()) {
    condicao += QStringLiteral(" and CHAVENFECAB = ?");
    binds << chaveNfe;
  }
  return nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("KUXCONTAPAGARCAB"), QStringLiteral("*"), condicao, binds) > 0;
}

void TnKuxDMKUXContaPagarCab::ValidarDado() {
  TnKuxDMTituloCab::ValidarDado();
  const Dataset& ds = nClientDataSet;
  const bool inserindo = ds.state() == DataSetState::Insert;
  // A first due date equal to the issue date is accepted, which "A Vista" needs because its
  // default is that very date.
  if (ds["DATAVENCTOPAGCAB"].asDate() < ds["DATALANCAMENTOPAGCAB"].asDate())
    throw EnField("DATAVENCTOPAGCAB",
                  QStringLiteral("O Data do Primeiro Vencimento das Parcelas não Pode ser Anterior a Data de Emissão"));
  // A header being inserted has no earlier plan or payments to protect. In both tests the cheap
  // comparison comes first, so the database is queried just when the field really changed.
  if (!inserindo) {
    // Rules the screen shows by disabling fields hold on import too.
    if (PlanoMudou() && TemParcelas())
      throw EnField("VALORPAGCAB", QStringLiteral("O parcelamento não pode ser alterado enquanto a conta a pagar "
                                                  "tiver parcelas: exclua as parcelas em aberto antes."));
    if (kux::CampoMudou(ds["CODIGOCONTA"]) && TemPagamento())
      throw EnField("CODIGOCONTA",
                    QStringLiteral("O plano de despesa não pode ser alterado: a conta a pagar já tem pagamento."));
  }
  // Asked last, so the user is not questioned about a record that the checks above would refuse
  // anyway. The dialog returns the button's index: 0 is "Sim", and any other answer aborts the
  // save.
  if (ExisteDocumentoDuplicado() &&
      Dialogs::current().nMessageDlg(QStringLiteral("Documento em duplicidade, deseja continuar?"),
                                     DlgKind::Confirmation, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    throw EAbort();
}

// "A Vista" is paid at once: its single instalment needs no form.
bool TnKuxDMKUXContaPagarCab::PlanoNaTela(const kux::TnListaTitulos& lista) const {
  return lista.TipoVencimento != AVista;
}

void TnKuxDMKUXContaPagarCab::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnKuxDMTituloCab::nDataSetProviderAfterUpdateRecord(delta);
  // A deleted header has no plan to write, no entries to generate here and nothing to pay.
  if (delta.kind() == UpdateKind::Delete) return;
  const int escritorio = delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")).toInt();
  const int chave = delta.PegarValorDelta(QStringLiteral("CODIGOPAGARCAB")).toInt();
  if (delta.kind() == UpdateKind::Modify) AtualizarContaDosTitulos(delta, escritorio, chave);
  // A null result means no plan was pending for this header, as when just its note was edited;
  // then there is neither accounting nor payment.
  if (const kux::TnListaTitulos* lista = GravarPlanoPendente(escritorio, chave)) {
    // Entries are generated for a new header alone. A plan written while modifying a stored header
    // does not create them again.
    if (delta.kind() == UpdateKind::Insert) GerarContabilizacao(delta);
    // The payment is queued, not made, because the header's transaction is still open at this
    // point.
    if (lista->TipoVencimento == AVista) FAVistaPendentes << PagamentoAVista{escritorio, chave};
  }
}

// An apply that fails after queueing leaves entries behind. Without the clearing, the next
// successful apply would try to pay headers that were not stored.
void TnKuxDMKUXContaPagarCab::nClientDataSetBeforeApplyUpdates() {
  TnKuxDMTituloCab::nClientDataSetBeforeApplyUpdates();
  FAVistaPendentes.clear();  // only what this apply writes is paid after it
}

// A stored header left without instalments gets a new plan of its own.
bool TnKuxDMKUXContaPagarCab::GerarParcelamentoGravado() {
  // If no plan comes out of this step, the method ends before the database is touched.
  if (!Parcelamento()) return false;
  // The plan must carry the stored header's key before it is saved, since that is what ties the
  // instalments to the header.
  FPlano.CodigoCab = Chave();
  TnDMConexao& con = nDataSetProvider.conexao();
  TransactionGuard guarda(con);
  // Throwing here leaves the commit unreached, so a plan that fails halfway is not kept.
  if (!FPlano.Salvar(con)) throw Error(FPlano.Mensagem);
  guarda.commit();
  // Queued after the commit and before FPlano.Clear, because the plan's type is still needed for
  // the test.
  if (FPlano.TipoVencimento == AVista) FAVistaPendentes << PagamentoAVista{Escritorio(), Chave()};
  FPlano.Clear();
  // Runs outside the transaction above: if the user cancels or the payment fails, the new
  // instalments remain and are simply unpaid.
  PagarAVistaPendentes();
  Refresh();
  return true;
}

void TnKuxDMKUXContaPagarCab::DepoisGravarPlanos() { PagarAVistaPendentes(); }

void TnKuxDMKUXContaPagarCab::PagarAVistaPendentes() {
  // The queue is emptied before the first dialog opens, so neither an exception nor a nested call
  // can pay the same header twice.
  const QList<PagamentoAVista> pendentes = std::exchange(FAVistaPendentes, {});
  for (const PagamentoAVista& p : pendentes) {
    // Reset for each header, so a payment that is skipped or fails leaves 0 and not the number of
    // an earlier transaction.
    FUltimaTransacaoAVista = 0;
    const int conta = [] {
      try {
        return kux::SolicitarConta(QStringLiteral("Selecione a conta para realizar a transação..."));
      } catch (const Error&) {
        return 0;  // no answer, headless
      }
    }();
    // A cancelled choice and a failed one both arrive here as 0. The header stays stored and
    // unpaid, and the loop goes on to the next.
    if (conta < 1) {
      Dialogs::current().nShowMessage(
          QStringLiteral("Parâmetro \"Conta\" requerido. Sem esta informação o respectivo pagamento não será "
                         "efetivado."));
      continue;
    }
    TnDMConexao& con = nDataSetProvider.conexao();
    // Takes the instalment with the lowest number. The left join keeps the row even when the
    // supplier has no PESSOAFINANCEIRO record; an inner join would then drop the payment. The
    // columns are read by position below, so the select list and the indexes must change together.
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral(
            "select first 1 P.CODIGOPAGAR, P.DATAVENCIMENTOPAG, P.VALORPAG, P.DOCUMENTOPAG, C.CODIGOPESSOAFIN,"
            " F.NOME, C.CODIGOCONTA, C.DESCRTIPODOCCAB, C.HISTORICOCAIXACAB, C.PARCELASCAB from"
            " KUXCONTAPAGARCAB C join KUXCONTAPAGAR P on P.CODIGOESCRIT = C.CODIGOESCRIT and"
            " P.CODIGOPAGARCAB = C.CODIGOPAGARCAB left join PESSOAFINANCEIRO F on F.CODIGOPESSOAFIN ="
            " C.CODIGOPESSOAFIN where C.CODIGOESCRIT = ? and C.CODIGOPAGARCAB = ? order by P.PARCELAPAG"),
        {p.escritorio, p.chave});
    if (!q.next()) continue;
    kux::TnTituloFin t;
    t.CodigoEscrit = p.escritorio;
    t.CodigoCab = p.chave;
    t.CodigoTitulo = q.value(0).toInt();
    t.DataVencimento = q.value(1).toDate();
    t.Valor = Decimal::fromVariant(q.value(2));
    t.Documento = q.value(3).toString();
    t.CodigoPessoaFin = q.value(4).toInt();
    t.NomePessoa = q.value(5).toString();
    t.CodigoContaDespesa = q.value(6).toInt();
    t.DescricaoDocumento = q.value(7).toString();
    t.Observacao = q.value(8).toString();
    t.QuantidadeParcelas = q.value(9).toInt();
    // Two different accounts travel in this record: CodigoContaDespesa is the header's expense
    // account, while this is the one the user has just chosen to pay from.
    t.CodigoContaPagamento = conta;
    kux::TnIntegracaoFinKuxPgtoAVista integracao(con);
    // A refusal is shown with its reason and the loop continues, so one failing payment does not
    // hold back the others.
    if (!integracao.GerarIntegracao(t)) {
      Dialogs::current().nShowMessage(QStringLiteral("O pagamento à vista da conta a pagar %1 não foi efetivado: %2")
                                          .arg(p.chave)
                                          .arg(integracao.Mensagem()));
      continue;
    }
    FUltimaTransacaoAVista = integracao.CodigoTransacao();
  }
  // Refreshes once after all payments, and not at all when nothing was queued, which is the usual
  // case for plans of the other types.
  if (!pendentes.isEmpty()) Refresh();
}

// The header's entries go in the header's own transaction.
void TnKuxDMKUXContaPagarCab::GerarContabilizacao(const Delta& delta) {
  TnDMPowerParam* lcto = DMLctoCtb();
  // Without an accounting module the header is saved with no entries.
  if (!lcto) return;
  // The values come from the row being written and not from the current record on screen, which
  // may be another one when several headers are applied together.
  const QList<QPair<const char*, QString>> parametros = {
      {"pCodigoEscrit", delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")).toString()},
      {"pCodigoCabecalho", delta.PegarValorDelta(QStringLiteral("CODIGOPAGARCAB")).toString()},
      {"pCodigoPessoaFin", delta.PegarValorDelta(QStringLiteral("CODIGOPESSOAFIN")).toString()},
      {"pDataEmissao", delta.PegarValorDelta(QStringLiteral("DATALANCAMENTOPAGCAB")).toDate().toString("dd/MM/yyyy")},
      {"pValor", Decimal::fromVariant(delta.PegarValorDelta(QStringLiteral("VALORPAGCAB"))).toString()},
      {"pOrigemCabecalho", QStringLiteral("KUXCONTAPAGARCAB")},
  };
  for (const auto& [alias, valor] : parametros) {
    // A parameter the module does not declare is added first, so that the assignment below has an
    // item to write to.
    if (!lcto->npqPowerParam.ParamUnCheck(QLatin1String(alias)))
      lcto->npqPowerParam.AddParam({.alias = QLatin1String(alias)});
    lcto->Param(QLatin1String(alias)).SetAsString(valor);
  }
  // Called by name through Qt, as the base type does not offer the method. It must therefore
  // remain a slot or invokable method with exactly this spelling.
  QMetaObject::invokeMethod(lcto, "GerarContabilizacao");
}

// Unlike GerarContabilizacao, this fills just the parameters the module already has and adds none.
// The office and key select the header on screen, and the origin is the same text used when its
// entries were generated.
void TnKuxDMKUXContaPagarCab::ParametrosIntegracaoExibida(TnDMPowerParam& lcto) {
  for (const auto& [alias, valor] : {std::pair{"pCodigoEscrit", QString::number(Escritorio())},
                                     std::pair{"pCodigoCabecalho", nClientDataSet["CODIGOPAGARCAB"].asString()},
                                     std::pair{"pOrigemCabecalho", QStringLiteral("KUXCONTAPAGARCAB")}})
    if (TnpqParamItem* i = lcto.npqPowerParam.ParamUnCheck(QLatin1String(alias))) i->SetAsString(valor);
}

void TnKuxDMKUXContaPagarCab::ReplicarContaPagar() {
  if (Session::current().PegarProduto() != 0) return;
  if (!PodeReplicar()) {
    Dialogs::current().nShowMessage(
        QStringLiteral("Só uma conta a pagar gravada e de uma única parcela pode ser replicada."));
    return;
  }
  // The holder owns the process for the rest of this method, so the cast pointer below must not
  // outlive it.
  DMPtr<> dm = CriarDMNovo(QStringLiteral("TnKuxDPReplicarContaPagar"));
  auto* processo = dynamic_cast<TnDMPowerParam*>(dm.get());
  if (!processo) return;
  const Dataset& ds = nClientDataSet;
  // PodeReplicar has just confirmed a single instalment, so this lookup cannot pick the wrong one.
  const QVariant parcela = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("KUXCONTAPAGAR"), QStringLiteral("CODIGOPAGAR"),
      QStringLiteral("CODIGOESCRIT = ? and CODIGOPAGARCAB = ?"), {Escritorio(), Chave()});
  const auto definir = [processo](const char* alias, const QString& valor) {
    processo->Param(QLatin1String(alias)).SetAsString(valor);
  };
  definir("pCodigoEscrit", QString::number(Escritorio()));
  definir("pCodigoPagarCab", QString::number(Chave()));
  definir("pDataEmissaoContaPagar", ds["DATALANCAMENTOPAGCAB"].asDate().toString("dd/MM/yyyy"));
  definir("pDataVencimentoContaPagar", ds["DATAVENCTOPAGCAB"].asDate().toString("dd/MM/yyyy"));
  definir("pCODIGOPAGAR", parcela.toString());
  // The period is month and year, so an issue on day 15 of month 3 starts with "03/" and the year.
  // The final period is left blank.
  definir("pPeriodoInicial", ds["DATALANCAMENTOPAGCAB"].asDate().toString("MM/yyyy"));
  definir("pPeriodoFinal", QString());
  try {
    ShowFormModal(*processo, FForm, 400, 200);
  } catch (...) {
    Refresh();
    throw;
  }
  Refresh();
}

// Constructing this static object registers the class under its name when the program loads. The
// three entries serve different modules: nKux and Zuli give a menu category, while the Huva one
// has criarMenu off.
static const ClassRegistrar registro({
    .name = "TnKuxDMKUXContaPagarCab",
    .kind = "DM",
    .create = fabrica<TnKuxDMKUXContaPagarCab>,
    .menus = {{.category = KuxPkPbMenu::Movimentos02,
               .caption = "Contas a Pagar",
               .index = 40,
               .imageIndex = 185,
               .modules = {Modulo::nKux}},
              {.caption = "Contas a Pagar",
               .index = 40,
               .imageIndex = 185,
               .criarMenu = false,
               .controlaDireito = false,
               .modules = {Modulo::Huva}},
              {.category = KuxPkPbMenu::Movimentos02_Financeiro03,
               .caption = "Contas a Pagar",
               .index = 35,
               .imageIndex = 185,
               .separador = true,
               .modules = {Modulo::Zuli}}},
});
