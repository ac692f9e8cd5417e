/*
 * Keeps the rules for a receivable's instalments, write-offs and guarantors, and defines a few
 * small lookup and read-only tables around them. Each class describes its table once in a static
 * RegisterDef and hangs its rules on the dataset's edit, post and delete hooks. An instalment
 * change is first judged on the dataset; once the provider has written the row, the header's
 * totals, the boleto and the promissory note are brought into line on the provider's connection.
 * Several rules lean on the header class, whose negotiation and document type decide what may
 * change. The registrars at the end make the classes available by name and run during static
 * initialisation.
 */
#include "KuxDMKUXContaReceber.h"

#include "KuxDMKuxContaReceberCab.h"
#include "KuxPkMenus.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/observers.h>
#include <platform/finance/texts.h>
#include <platform/finance/titles.h>
#include <platform/finance/titulo_parcela.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <QSqlQuery>

using namespace platform;
using kux::TKuxMensagens;

namespace {

// Matches Aberto=1 in the pick list of SITUACAOREC; the two must change together.
constexpr int Aberto = 1;
// Value of the header's TIPODOCCAB that allows guarantors.
constexpr int Promissoria = 3;

// Null reads as 0, so a missing key or code fails the "greater than zero" tests below instead of
// needing a null check of its own.
int Inteiro(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

}  // namespace

// Rereads a detail by opening it again with the key of the header's current row. Without a usable
// header row (no master, closed, empty or still being inserted), or while the detail itself is
// being edited, it falls back to the plain refresh.
void RelerPeloCabecalho(TnDMClientDataSet& detalhe) {
  TnDMClientDataSet* mestre = detalhe.DmMaster();
  // A reference must bind to something, so without a master it takes the detail's own dataset; the
  // !mestre test below comes first and keeps that stand-by from being used as a header.
  const Dataset& cab = mestre ? mestre->nClientDataSet : detalhe.nClientDataSet;
  if (!mestre || !cab.active() || cab.isEmpty() || cab.state() == DataSetState::Insert ||
      detalhe.nClientDataSet.state() != DataSetState::Browse) {
    // The qualified call bypasses virtual dispatch, so a class whose own Refresh leads here does
    // not call itself endlessly.
    detalhe.TnDMClientDataSet::Refresh();
    return;
  }
  // Office and header key together select the instalments; the header key alone is not the whole
  // key of the header's rows.
  detalhe.AbrirPorValores({{QStringLiteral("CODIGOESCRIT"), cab["CODIGOESCRIT"].value()},
                           {QStringLiteral("CODIGORECEBERCAB"), cab["CODIGORECEBERCAB"].value()}});
}

// ---- instalments -----------------------------------------------------------

TnKuxDMKUXContaReceber::TnKuxDMKUXContaReceber(QObject* parent)
    : TnKuxDMTituloParcela(TnKuxDMKuxContaReceberCab::NomesTitulos(), parent) {
  // Instalments come from the header's plan or a negotiation: none is added here.
  nClientDataSet.events.BeforeInsert.connect([](Dataset&) { throw EAbort(); });
}

// The key has three parts: office, header and instalment. Value, due date and note text stay open
// to typing, while instalment number, issue date and balance are read only and the situation and
// the links to boleto and note are disabled. The situation numbers in the pick list are tested as
// bare numbers by the hooks below (2 to 4 means partly paid, paid or negotiated), so renumbering
// them changes which rows are locked.
const RegisterDef& TnKuxDMKUXContaReceber::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCONTARECEBER",
      .chave = "CODIGOESCRIT;CODIGORECEBERCAB;CODIGORECEBER",
      .campos = {
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
          {.name = "CODIGORECEBERCAB", .type = FieldType::Integer, .label = "Chave Conta a Receber", .required = true,
           .visible = false},
          {.name = "CODIGORECEBER", .type = FieldType::Integer, .label = "Parcela Nº", .required = true,
           .visible = false, .autoIncrement = true},
          {.name = "DOCUMENTOREC", .size = 20, .label = "Documento", .visible = false},
          {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Cliente", .required = true,
           .visible = false},
          {.name = "PARCELAREC", .type = FieldType::SmallInt, .label = "Parcela", .readOnly = true},
          {.name = "DATALANCAMENTOREC", .type = FieldType::Date, .label = "Emissão", .dictionary = "DICDATA",
           .required = true, .readOnly = true},
          {.name = "DATAVENCIMENTOREC", .type = FieldType::Date, .label = "Vencimento", .dictionary = "DICDATA",
           .required = true},
          kux::ColunaDinheiro("VALORREC", "Valor", true),
          {.name = "SALDOREC", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Saldo",
           .required = true, .readOnly = true, .displayFormat = "#,##0.00"},
          {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Plano Receita", .dictionary = "CODIGOCONTA",
           .required = true, .visible = false},
          {.name = "SITUACAOREC", .type = FieldType::SmallInt, .label = "Situação", .required = true,
           .defaultValue = 1, .enabled = false,
           .pickList = "Aberto=1;Parcial=2;Quitado=3;Negociado=4;Cancelado=5", .control = ControlKind::Combo},
          {.name = "HISTORICOREC", .size = 100, .label = "Observação"},
          kux::ColunaDinheiro("NOMINALREC", "Nominal", false, false),
          kux::ColunaDinheiro("JUROREC", "Juros", false, false),
          kux::ColunaDinheiro("MULTAREC", "Multa", false, false),
          kux::ColunaDinheiro("DESCONTOREC", "Desconto", false, false),
          kux::ColunaDinheiro("TARIFAREC", "Tarifa", false, false),
          {.name = "ORIGEMREC", .type = FieldType::SmallInt, .label = "Origem", .enabled = false, .visible = false},
          {.name = "CODIGOBOLETO", .type = FieldType::Integer, .label = "Boleto", .enabled = false, .visible = false},
          {.name = "CODIGONOTAPROMISSORIA", .type = FieldType::Integer, .label = "Codigo Nota Promissoria",
           .enabled = false, .visible = false},
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGORECEBERCAB, T_T.CODIGORECEBER",
  };
  // clang-format on
  return def;
}

// Tells whether the current row's header came out of a negotiation, by looking for a
// KUXACERTONEGOCIACAO row with the same office and header key. It queries the database on each
// call, so callers put their cheaper tests first.
bool TnKuxDMKUXContaReceber::CabecalhoNegociado() const {
  const Dataset& ds = nClientDataSet;
  // The order matters: fields are read only once the dataset is known to be open and to have a
  // row. A header key of 0 cannot have been negotiated and saves the query.
  if (!ds.active() || ds.isEmpty() || ds["CODIGORECEBERCAB"].asInteger() == 0) return false;
  // A database without the negotiation table has no negotiations; querying it there would fail
  // instead of answering no.
  if (!TabelaExiste(nDMConexao(), QStringLiteral("KUXACERTONEGOCIACAO"))) return false;
  return nDMSQLDataSet().PegarTemRegistro(QStringLiteral("KUXACERTONEGOCIACAO"), QStringLiteral("CODIGOESCRIT"),
                                          QStringLiteral("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
                                          {ds["CODIGOESCRIT"].value(), ds["CODIGORECEBERCAB"].value()});
}

// No instalment is typed here (they come from the plan): an empty list has nothing to edit.
bool TnKuxDMKUXContaReceber::ParcelaEditavel() const {
  const Dataset& ds = nClientDataSet;
  // The tests run from cheap to costly: the negotiation query is reached only for a row that
  // exists and is open.
  return !ds.isEmpty() && ds["SITUACAOREC"].asInteger() == Aberto && !CabecalhoNegociado();
}

// Whether the row being posted differs from what was read (an import brings
// every row back, also the ones it leaves as they stand).
static bool LinhaAlterada(const Dataset& ds) {
  // A new row has no earlier state to compare with, so it counts as changed.
  if (ds.state() == DataSetState::Insert) return true;
  // One differing field is enough. A row read with value 100.00 and situation 3 and posted with
  // the same values gives false, which lets an import bring back a paid instalment untouched.
  for (int i = 0; i < ds.fieldCount(); ++i)
    if (ds.field(i).value() != ds.field(i).oldValue()) return true;
  return false;
}

// Stops an edit before the user types anything. Situations 2, 3 and 4 are refused; 1 and 5 lie
// outside the range and pass this test. An import goes through here whatever the situation, since
// it opens rows for editing before it is known whether they will differ.
void TnKuxDMKUXContaReceber::nClientDataSetBeforeEdit() {
  TnKuxDMTituloParcela::nClientDataSetBeforeEdit();
  const int situacao = static_cast<int>(nClientDataSet["SITUACAOREC"].asInteger());
  // An import is judged on posting, by what it changes.
  if (situacao >= 2 && situacao <= 4 && !Importacao())
    throw Error(
        QStringLiteral("Não é permitido alterar um título que esteja negociado, quitado ou parcialmente quitado!"));
  // Remembers the office of the row being edited; not reached when the edit was refused above.
  FCodigoEscrit = static_cast<int>(nClientDataSet["CODIGOESCRIT"].asInteger());
}

void TnKuxDMKUXContaReceber::nClientDataSetBeforePost() {
  // The checks are handed over as a callable together with the import flag, so the header class
  // runs instalment rules under the same wrapper as it offers for its own.
  TnKuxDMKuxContaReceberCab::RegrasNomeandoCampo(nClientDataSet, Importacao(), [this] { ConferirAntesDeGravar(); });
}

// Judges a changed instalment in a fixed order: locked situation, negotiated header, existing
// write-offs. Only then does the new value take effect on the row. Inserts skip these checks and
// go straight to the base class rules.
void TnKuxDMKUXContaReceber::ConferirAntesDeGravar() {
  Dataset& ds = nClientDataSet;
  if (ds.state() == DataSetState::Edit) {
    const int situacao = static_cast<int>(ds["SITUACAOREC"].asInteger());
    // LinhaAlterada is what separates this from the test on edit: an unchanged row in situation 2
    // to 4 passes, a changed one is refused.
    if (situacao >= 2 && situacao <= 4 && LinhaAlterada(ds))
      throw Error(
          QStringLiteral("Não é permitido alterar um título que esteja negociado, quitado ou parcialmente quitado!"));
    const Decimal valor = ds["VALORREC"].asDecimal();
    // Both sides are compared as Decimal, so an old value held as another variant type is not
    // taken for a change when the amount is equal.
    const bool valorMudou = Decimal::fromVariant(ds["VALORREC"].oldValue()) != valor;
    const bool vencimentoMudou = ds["DATAVENCIMENTOREC"].oldValue().toDate() != ds["DATAVENCIMENTOREC"].asDate();
    // The negotiation is looked up only if value or due date changed. When both did, the error
    // names VALORREC; the due date is named only if it changed alone.
    if ((valorMudou || vencimentoMudou) && CabecalhoNegociado())
      throw EnField(valorMudou ? "VALORREC" : "DATAVENCIMENTOREC",
                    QStringLiteral("A conta a receber veio de uma negociação: o valor e o vencimento das parcelas "
                                   "não podem ser alterados."));
    // Write-offs block a new value but not a new due date, as the amounts already received were
    // set against the old value.
    if (valorMudou && TemBaixa()) throw EnField("VALORREC", TKuxMensagens::NaoPodeTrocarValor());
    // Comes after the refusals, so a rejected value leaves the rest of the row as it was.
    if (valorMudou) AcompanharValor(valor);
  }
  // Runs for inserts and edits alike, and last, so the base class sees the row after
  // AcompanharValor.
  TnKuxDMTituloParcela::nClientDataSetBeforePost();
}

// Outside its header's own deletion, only an open instalment goes.
void TnKuxDMKUXContaReceber::nClientDataSetBeforeDelete() {
  TnKuxDMTituloParcela::nClientDataSetBeforeDelete();
  const Dataset& ds = nClientDataSet;
  // The write-offs are checked as well as the situation, so an instalment marked open that still
  // has one is kept. EAbort drops the deletion without a message text of its own.
  if (ds["SITUACAOREC"].asInteger() != Aberto || TemBaixa()) throw EAbort();
}

// The boleto of one instalment again, with its new value or due date.
void TnKuxDMKUXContaReceber::RecriarBoleto(const Delta& delta) {
  // Uses the provider's connection, so the header is read in the transaction that is writing the
  // instalment.
  TnDMConexao& con = nDataSetProvider.conexao();
  const int escritorio = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")));
  const int chave = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGORECEBERCAB")));
  // The result is read by position below: 0 number, 1 species, 2 series, 3 boleto configuration, 4
  // history, 5 issue date. Reordering the select means renumbering those reads.
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select NUMERONF, ESPECIENF, SERIENF, CODIGOEMPRESACFGBOLETO, HISTORICOCAIXACAB,"
                     " DATALANCAMENTORECCAB from KUXCONTARECEBERCAB where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
      {escritorio, chave});
  // Without a header row or a boleto configuration there is nothing to recreate, and the
  // instalment is still saved.
  if (!q.next() || Inteiro(q.value(3)) <= 0) return;
  // The list is a single shared instance, so it is cleared first; otherwise titles or header data
  // from an earlier use would go into this batch.
  kux::TnListaTitulos& lista = kux::TnListaTitulos::GetInstance();
  lista.Clear();
  lista.TipoLista = 1;
  lista.CodigoEscrit = escritorio;
  lista.CodigoCab = chave;
  lista.CodigoPessoaFin = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGOPESSOAFIN")));
  lista.CodigoCfgBoleto = q.value(3).toInt();
  lista.Observacao = q.value(4).toString();
  lista.Especie = q.value(1).toString();
  lista.Serie = q.value(2).toString();
  lista.NumeroNF = Inteiro(q.value(0));
  lista.DataEmissao = q.value(5).toDate();
  kux::TnTitulosFinanceiro t;
  t.CodigoEscrit = escritorio;
  t.CodigoTitulo = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGORECEBER")));
  t.CodigoPessoaFin = lista.CodigoPessoaFin;
  t.CodigoConta = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGOCONTA")));
  // The document text is built from the header's species, series and number, not taken from the
  // instalment's DOCUMENTOREC.
  t.Documento = TnKuxDMKuxContaReceberCab::TextoDocumento(lista.Especie, lista.Serie, lista.NumeroNF);
  // Cut to 100 characters, the size of HISTORICOREC.
  t.Historico = kux::MontarHistoricoCaixa(QString(), lista.Observacao).left(100);
  t.DataEmissao = delta.PegarValorDelta(QStringLiteral("DATALANCAMENTOREC")).toDate();
  t.DataVencimento = delta.PegarValorDelta(QStringLiteral("DATAVENCIMENTOREC")).toDate();
  t.Valor = Decimal::fromVariant(delta.PegarValorDelta(QStringLiteral("VALORREC")));
  // The existing boleto's code goes along; 0 means the instalment had none.
  t.CodigoBoleto = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGOBOLETO")));
  t.Parcela = Inteiro(delta.PegarValorDelta(QStringLiteral("PARCELAREC")));
  // The list holds just this one title, so the header's other instalments keep their boletos.
  lista.Titulos.push_back(t);
  TnKuxDMKuxContaReceberCab::EmLoteDeBoletos(lista, [&lista] { lista.RecriarBoleto(); });
}

// In the instalment's own transaction: the header's totals, boleto and note
// never disagree with its instalments.
void TnKuxDMKUXContaReceber::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnKuxDMTituloParcela::nDataSetProviderAfterUpdateRecord(delta);
  TnDMConexao& con = nDataSetProvider.conexao();
  const int escritorio = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")));
  // Office and header key, in the order the two header updates below receive them.
  const QVariantList cab{escritorio, Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGORECEBERCAB")))};
  const QVariant nota = delta.PegarValorDelta(QStringLiteral("CODIGONOTAPROMISSORIA"));
  if (delta.kind() == UpdateKind::Modify) {
    // Value and due date have different reach. A new due date alone leaves the header's total as
    // it is but redoes the boleto and updates the note; a new value does all three. A change of
    // the note text alone does none of them.
    const bool valor = delta.changed(QStringLiteral("VALORREC"));
    const bool vencimento = delta.changed(QStringLiteral("DATAVENCIMENTOREC"));
    if (valor) {
      AtualizarTotalCabecalho(cab);
      // Records that the header's row was changed in the database behind the header dataset's
      // back, here and after a deletion.
      FCabecalhoMudou = true;
    }
    if (valor || vencimento) RecriarBoleto(delta);
    // Both columns are written even if only one changed, so the note ends up equal to the
    // instalment in either case.
    if (!nota.isNull() && (valor || vencimento))
      con.ExecuteDirect(QStringLiteral("update NOTAPROMISSORIA set DATAVENCIMENTO = ?, VALORPROMISSORIA = ? where"
                                       " CODIGOESCRIT = ? and CODIGONOTAPROMISSORIA = ?"),
                        {delta.PegarValorDelta(QStringLiteral("DATAVENCIMENTOREC")),
                         delta.PegarValorDelta(QStringLiteral("VALORREC")), escritorio, nota});
  } else if (delta.kind() == UpdateKind::Delete) {
    // Its boleto and note go with it: none is left to be printed or paid.
    if (!nota.isNull())
      con.ExecuteDirect(
          QStringLiteral("delete from NOTAPROMISSORIA where CODIGOESCRIT = ? and CODIGONOTAPROMISSORIA = ?"),
          {escritorio, nota});
    // The boleto table is tested for only when the instalment had a boleto, and its absence does
    // not stop the deletion.
    const QVariant boleto = delta.PegarValorDelta(QStringLiteral("CODIGOBOLETO"));
    if (!boleto.isNull() && TabelaExiste(con, QStringLiteral("BOLETO")))
      con.ExecuteDirect(QStringLiteral("delete from BOLETO where CODIGOESCRIT = ? and CODIGOBOLETO = ?"),
                        {escritorio, boleto});
    // The instalment's row is already deleted at this point, so count and total are worked out
    // from those that remain.
    AtualizarParcelasCabecalho(cab);
    AtualizarTotalCabecalho(cab);
    FCabecalhoMudou = true;
  }
}

// ---- write-offs --------------------------------------------------------------

TnKuxDMKUXContaReceberBaixa::TnKuxDMKUXContaReceberBaixa(QObject* parent) : TnKuxDMTituloBaixa(parent) {}

// ColunasBaixa receives the four key columns and supplies the rest of the write-off columns. The
// key extends the instalment's key by CODIGORECBAIXA, so one instalment can be received in several
// parts.
const RegisterDef& TnKuxDMKUXContaReceberBaixa::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCONTARECEBERBAIXA",
      .chave = "CODIGOESCRIT;CODIGORECEBERCAB;CODIGORECEBER;CODIGORECBAIXA",
      .campos = kux::ColunasBaixa({
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true, .visible = false},
          {.name = "CODIGORECEBERCAB", .type = FieldType::Integer, .label = "Chave Conta a Receber", .required = true, .visible = false},
          {.name = "CODIGORECEBER", .type = FieldType::Integer, .label = "Parcela Nº", .required = true, .visible = false},
          {.name = "CODIGORECBAIXA", .type = FieldType::Integer, .label = "Recebimento Nº", .required = true, .visible = false},
      }),
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGORECEBERCAB, T_T.CODIGORECEBER, T_T.CODIGORECBAIXA",
  };
  // clang-format on
  return def;
}

// ---- guarantors --------------------------------------------------------------

TnKuxDMKUXCONTARECEBERFIADOR::TnKuxDMKUXCONTARECEBERFIADOR(QObject* parent) : TnDMClientDataSet(parent) {}

// The person is part of the key, so a guarantor appears once per receivable. The lookup class
// below copies this definition, so a column added here shows up there too.
const RegisterDef& TnKuxDMKUXCONTARECEBERFIADOR::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "KUXCONTARECEBERFIADOR",
      .chave = "CODIGOESCRIT;CODIGORECEBERCAB;CODIGOPESSOAFIN",
      .campos = {
          {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true, .visible = false},
          {.name = "CODIGORECEBERCAB", .type = FieldType::Integer, .label = "Chave Conta a Receber", .required = true, .visible = false},
          {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Fiador", .hint = "Selecione o código do fiador",
           .required = true,
           .link = LinkDef{.lookupClass = "TDabuDMPESSOA", .keyFields = "CODIGOPESSOAFIN", .showDescription = true}},
      },
      .ordem = "T_T.CODIGOESCRIT, T_T.CODIGORECEBERCAB, T_T.CODIGOPESSOAFIN",
      .cadCons = "TnKuxDCKUXCONTARECEBERFIADOR",
  };
  // clang-format on
  return def;
}

// With a master, the type is read from its current row, which also covers a header not yet saved.
// Without one, as when the register is used on its own, the type is fetched from the database by
// the row's key.
bool TnKuxDMKUXCONTARECEBERFIADOR::EhPromissoria() const {
  if (const TnDMClientDataSet* mestre = DmMaster()) {
    const Field& tipo = mestre->nClientDataSet["TIPODOCCAB"];
    return !tipo.isNull() && tipo.asInteger() == Promissoria;
  }
  const Dataset& ds = nClientDataSet;
  const int escritorio = ds["CODIGOESCRIT"].isNull() ? 0 : static_cast<int>(ds["CODIGOESCRIT"].asInteger());
  // Without an office the key is incomplete, so the answer is no and the query is skipped.
  if (escritorio <= 0) return false;
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("KUXCONTARECEBERCAB"), QStringLiteral("TIPODOCCAB"),
      QStringLiteral("CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"), {escritorio, ds["CODIGORECEBERCAB"].value()});
  // A header that is not found, or has no type, becomes 0 and so is not promissory.
  return Inteiro(tipo) == Promissoria;
}

// Guarantors belong to promissory receivables only: on any other the
// operation is dropped (and an import is told why).
void TnKuxDMKUXCONTARECEBERFIADOR::ValidarPodeAlterarCadastro() const {
  if (EhPromissoria()) return;
  if (Importacao()) throw Error(QStringLiteral("Fiadores só podem ser informados em contas a receber promissórias."));
  throw EAbort();
}

void TnKuxDMKUXCONTARECEBERFIADOR::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  // Deleting is held to the same rule as entering, so the guarantors of a receivable that is not
  // promissory cannot be removed through this register.
  ValidarPodeAlterarCadastro();
}

void TnKuxDMKUXCONTARECEBERFIADOR::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  // Checked before the count, so a row on the wrong kind of receivable does not cost the second
  // query.
  ValidarPodeAlterarCadastro();
  const Dataset& ds = nClientDataSet;
  // Only the header's other guarantors count: editing one of two passes.
  const qint64 outros = nDMSQLDataSet().PegarQtdRegistro(
      QStringLiteral("KUXCONTARECEBERFIADOR"), QStringLiteral("CODIGOPESSOAFIN"),
      QStringLiteral("CODIGOESCRIT = ? and CODIGORECEBERCAB = ? and CODIGOPESSOAFIN <> ?"),
      {ds["CODIGOESCRIT"].value(), ds["CODIGORECEBERCAB"].value(),
       ds.state() == DataSetState::Insert ? ds["CODIGOPESSOAFIN"].value() : ds["CODIGOPESSOAFIN"].oldValue()});
  // With guarantors A and B stored, inserting C counts two others and is refused. Changing B to C
  // excludes the old value B, counts only A and passes; excluding the new value C instead would
  // count both and refuse it.
  if (outros >= 2) throw Error(QStringLiteral("Não é permitido informar mais do que dois fiadores."));
}

// ---- lookups and small registers ---------------------------------------------

namespace {

// Lookup counterpart of the guarantor register, with the same columns. The two definitions name
// each other in cadCons by registered class name, so renaming one class means changing the other's
// text.
class TnKuxDCKUXCONTARECEBERFIADOR : public TnDMClientDataSet {
 public:
  explicit TnKuxDCKUXCONTARECEBERFIADOR(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  // Both lookup classes here return 2; the entry registers leave the base class's answer.
  int PegarTipoObjeto() const override { return 2; }
  const RegisterDef& Definicao() const override {
    static const RegisterDef def = [] {
      // Works on a copy, so changing cadCons does not touch the static definition that the entry
      // register uses.
      RegisterDef d = TnKuxDMKUXCONTARECEBERFIADOR::Tabela();
      d.cadCons = QStringLiteral("TnKuxDMKUXCONTARECEBERFIADOR");
      return d;
    }();
    return def;
  }
};

// Lookup of receivable headers. It takes its columns from the header's own table definition, so
// labels and types stay in one place, and keeps just those listed below.
class TnKuxDCKuxContaReceberCab : public TnDMClientDataSet {
 public:
  explicit TnKuxDCKuxContaReceberCab(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  int PegarTipoObjeto() const override { return 2; }
  const RegisterDef& Definicao() const override {
    static const RegisterDef def = [] {
      RegisterDef d = TnKuxDMKuxContaReceberCab::Tabela();
      // This list sets both which columns are shown and their order. A name that the header's
      // definition lacks adds no column and raises no error.
      static const char* const ordem[] = {
          "CODIGOESCRIT", "CODIGORECEBERCAB", "CODIGOPESSOAFIN", "DATALANCAMENTORECCAB", "DATAENTRADARECCAB",
          "NUMERONF",     "ESPECIENF",        "SERIENF",         "TIPODOCCAB",           "PARCELASCAB",
          "VALORRECCAB",  "DATAVENCTORECCAB", "TIPOVENCTOCAB",   "DIASVENCTOCAB",        "CODIGOCONTA"};
      std::vector<ColumnDef> colunas;
      for (const char* nome : ordem)
        for (ColumnDef c : d.campos)
          if (c.name == QLatin1String(nome)) {
            // The column was set up for data entry; in a lookup no number is to be generated and
            // each listed column must be seen, even one hidden in the header's form.
            c.autoIncrement = false;
            c.visible = true;
            colunas.push_back(c);
          }
      d.campos = colunas;
      // Descending on both parts puts the highest header key of the highest office first.
      d.ordem = QStringLiteral("T_T.CODIGOESCRIT desc, T_T.CODIGORECEBERCAB desc");
      d.cadCons = QStringLiteral("TnKuxDMKuxContaReceberCab");
      return d;
    }();
    return def;
  }
};

// Rows the entity model writes; shown and exported here.
class TnKuxDMChequeDetalhe : public TnDMClientDataSet {
 public:
  explicit TnKuxDMChequeDetalhe(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  // The sequence is part of the key, so one cheque can have many rows, each with its date and
  // status. Transaction and cash entry are optional, as a status need not come from either.
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "CHEQUEDETALHE",
        .chave = "CODIGOESCRIT;CODIGOCHEQUE;SEQCHEQUEDET",
        .campos = {
            {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
            {.name = "CODIGOCHEQUE", .type = FieldType::Integer, .label = "Cheque", .required = true},
            {.name = "SEQCHEQUEDET", .type = FieldType::Integer, .label = "Sequência", .required = true},
            {.name = "CODIGOACERTO", .type = FieldType::Integer, .label = "Transação"},
            {.name = "CODIGOCAIXA", .type = FieldType::Integer, .label = "Lançamento de Caixa"},
            {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Cliente/Fornecedor", .required = true},
            {.name = "DATADETALHE", .type = FieldType::Date, .label = "Data", .dictionary = "DICDATA", .required = true},
            {.name = "STATUSCHEQUE", .type = FieldType::SmallInt, .label = "Status", .required = true,
             .pickList = "Recebido=1;Compensado=2;Devolvido=3;Reapresentado=4;Repassado=5;Emitido=6",
             .control = ControlKind::Combo},
            {.name = "HISTORICODETALHE", .size = 100, .label = "Histórico", .required = true},
        },
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCHEQUE, T_T.SEQCHEQUEDET",
    };
    // clang-format on
    return def;
  }
};

// Balances the database keeps: read only.
class TnKuxDMKUXCONTASALDO : public TnDMClientDataSet {
 public:
  explicit TnKuxDMKUXCONTASALDO(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  // One row per office, account and day, with debit and credit kept apart.
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "KUXCONTASALDO",
        .chave = "CODIGOESCRIT;CODIGOCONTA;DATACAIXA",
        .campos = {
            {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT", .required = true},
            {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Conta", .dictionary = "CODIGOCONTA", .required = true},
            {.name = "DATACAIXA", .type = FieldType::Date, .label = "Data", .dictionary = "DICDATA", .required = true},
            kux::ColunaDinheiro("VALORDEB", "Débito", true),
            kux::ColunaDinheiro("VALORCRED", "Crédito", true),
        },
        .ordem = "T_T.CODIGOESCRIT, T_T.CODIGOCONTA, T_T.DATACAIXA",
    };
    // clang-format on
    return def;
  }
  // The base class sets up the form first and the four actions are switched off afterwards, so its
  // setup cannot turn them on again. ValidarDado and the delete hook guard the same rule for
  // changes that do not come through the form.
  void DepoisConfigurar(QObject* form) override {
    TnDMClientDataSet::DepoisConfigurar(form);
    for (TnActBtnForm a : {TnActBtnForm::Inserir, TnActBtnForm::Excluir, TnActBtnForm::Gravar, TnActBtnForm::Alterar})
      AcoesForm().setEnabled(a, false);
    // Keeps an empty dataset from opening a new row by itself, which could not be saved here.
    SetAutoInsert(false);
  }
  void ValidarDado() override {
    TnDMClientDataSet::ValidarDado();
    // A row brought back as it stands (an export imported again) changes nothing.
    if (LinhaAlterada(nClientDataSet))
      throw Error(QStringLiteral("Os saldos das contas são mantidos pelos lançamentos e não podem ser alterados."));
  }

 protected:
  // Unlike posting, deletion has no exception for an import: it is refused for each row.
  void nClientDataSetBeforeDelete() override {
    throw Error(QStringLiteral("Os saldos das contas são mantidos pelos lançamentos e não podem ser excluídos."));
  }
};

// The key is HASHCODE alone, and it is the only required column: office and transaction may be
// empty, so a row can stand without being tied to either.
class TnKuxDMKuxExtrato : public TnDMClientDataSet {
 public:
  explicit TnKuxDMKuxExtrato(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}
  const RegisterDef& Definicao() const override {
    // clang-format off
    static const RegisterDef def{
        .tabela = "KUXEXTRATO",
        .chave = "HASHCODE",
        .campos = {
            {.name = "CODIGOESCRIT", .type = FieldType::Integer, .dictionary = "CODIGOESCRIT"},
            {.name = "CODIGOACERTO", .type = FieldType::Integer, .label = "Transação"},
            {.name = "HASHCODE", .size = 30, .label = "Identificação", .required = true},
        },
        .ordem = "T_T.HASHCODE",
    };
    // clang-format on
    return def;
  }
};

// Builds the menu data for a class that is registered but gets no menu item, as criarMenu is
// false. Access control is off unless asked for; below, only the guarantor lookup asks for it.
MenuEntry Oculta(const char* categoria, const char* caption, int indice, int imagem, bool direito = false) {
  return {.category = categoria,
          .caption = caption,
          .index = indice,
          .imageIndex = imagem,
          .criarMenu = false,
          .controlaDireito = direito,
          .modules = {Modulo::nKux}};
}

// Passed to each registration below as the class they belong to. It must stay above the
// registrars: statics of one source file are initialised in order of definition, and they read it
// as they are constructed.
const QString Cab = QStringLiteral("TnKuxDMKuxContaReceberCab");

}  // namespace

// The text name is what other definitions refer to, for instance in cadCons, so it has to match
// them letter by letter; the compiler checks only the template argument.
static const ClassRegistrar registroParcelas{
    ClasseOculta(QStringLiteral("TnKuxDMKUXContaReceber"), QStringLiteral("DM"), fabrica<TnKuxDMKUXContaReceber>,
                 Oculta(KuxPkMenu::Movimentos02, "Parcelamento", 10, 186), Cab)};
static const ClassRegistrar registroBaixas{ClasseOculta(QStringLiteral("TnKuxDMKUXContaReceberBaixa"),
                                                        QStringLiteral("DM"), fabrica<TnKuxDMKUXContaReceberBaixa>,
                                                        Oculta(KuxPkMenu::Movimentos02, "Recebimentos", 10, 0), Cab)};
static const ClassRegistrar registroFiadores{ClasseOculta(QStringLiteral("TnKuxDMKUXCONTARECEBERFIADOR"),
                                                          QStringLiteral("DM"), fabrica<TnKuxDMKUXCONTARECEBERFIADOR>,
                                                          Oculta(KuxPkMenu::Faturamento02, "Fiador", 5, 0), Cab)};
static const ClassRegistrar registroConsultaFiadores{ClasseOculta(
    QStringLiteral("TnKuxDCKUXCONTARECEBERFIADOR"), QStringLiteral("DC"), fabrica<TnKuxDCKUXCONTARECEBERFIADOR>,
    Oculta(KuxPkMenu::Faturamento02_Consultas, "Fiador", 0, 0, true), Cab)};
// This class sits in the unnamed namespace, so other source files can reach it only through the
// registered name. The same goes for the other lookup and the three small registers below.
static const ClassRegistrar registroConsultaCab{
    ClasseOculta(QStringLiteral("TnKuxDCKuxContaReceberCab"), QStringLiteral("DC"), fabrica<TnKuxDCKuxContaReceberCab>,
                 Oculta(KuxPkMenu::Cadastros01, "Contas a Receber", 10, 186), Cab)};
static const ClassRegistrar registroChequeDetalhe{
    ClasseOculta(QStringLiteral("TnKuxDMChequeDetalhe"), QStringLiteral("DM"), fabrica<TnKuxDMChequeDetalhe>,
                 Oculta(KuxPkMenu::Cadastros01, "Cheque - detalhe", 0, 0), Cab)};
static const ClassRegistrar registroContaSaldo{
    ClasseOculta(QStringLiteral("TnKuxDMKUXCONTASALDO"), QStringLiteral("DM"), fabrica<TnKuxDMKUXCONTASALDO>,
                 Oculta(KuxPkMenu::Cadastros01, "Gerais da Empresa", 0, 0), Cab)};
static const ClassRegistrar registroExtrato{
    ClasseOculta(QStringLiteral("TnKuxDMKuxExtrato"), QStringLiteral("DM"), fabrica<TnKuxDMKuxExtrato>,
                 Oculta(KuxPkMenu::Cadastros01_Tabelas040, "Extrato", 100, 0), Cab)};
