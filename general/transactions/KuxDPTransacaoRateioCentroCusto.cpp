/*
 * Edits how one transaction line's value is split between cost centres. Preparar ties the grid to
 * a line and copies its shares in as rows. From then on the dataset's new-record, before-post and
 * before-delete events carry the user's changes back to that line, and HASHCODE joins a row to its
 * share. FPendente holds the share of a row still being typed until aceitarLinha hands it to the
 * line. FCarregando silences the three handlers during loading, and they also do nothing until
 * Preparar has supplied a line.
 */
#include "KuxDPTransacaoRateioCentroCusto.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/lookup.h>
#include <platform/register.h>
#include <platform/registry.h>
#include <platform/text.h>
#include <platform/ui_service.h>

#include <QSqlQuery>

using namespace platform;
using kux::TConta;
using kux::TKuxMensagens;
using Nutil::RoundValor;

namespace {
// Used both as dataset columns and as the field an EnField error points to; kCentro is also the
// column read back from the lookup.
const QString kCentro = QStringLiteral("CODIGOCENTROCUSTO");
const QString kValor = QStringLiteral("VALORRATEIO");
bool editando(const Dataset& ds) { return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert; }
}  // namespace

TnKuxDPTransacaoRateioCentroCusto::TnKuxDPTransacaoRateioCentroCusto(QObject* parent) : TnDMPowerParamGrid(parent) {
  FNaoCriarTrans = true;
  SetPesquisa(false);
  SetDBGridOrdenar(false);
  SetDBGridConfirmaExclusao(false);  // Delete asks its own question
  Dataset& ds = nClientDataSet;
  ds.setFieldDefs({
      {.name = "INDICE", .type = FieldType::Integer, .visible = false},
      {.name = "TIPOCHAMADA", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .visible = false},
      {.name = "CODIGOCENTROCUSTO", .type = FieldType::LargeInt, .label = "Centro de Custo"},
      {.name = "DESCRCENTROCUSTO", .type = FieldType::String, .size = 100, .label = "Descrição", .readOnly = true},
      {.name = "PERCENTUALRATEIO", .type = FieldType::Decimal, .precision = 15, .scale = 2, .visible = false},
      {.name = "VALORRATEIO", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor"},
      {.name = "HASHCODE", .type = FieldType::Integer, .visible = false},
  });
  // The handlers below copy changes straight to the line, so the dataset keeps no change log of
  // its own.
  ds.setLogChanges(false);
  ds.createDataSet();
  // The connection ids are kept because the destructor needs them to disconnect.
  FEvNovo = ds.events.OnNewRecord.connect([this](Dataset&) { novaLinha(); });
  FEvPost = ds.events.BeforePost.connect([this](Dataset&) { aceitarLinha(); });
  FEvDelete = ds.events.BeforeDelete.connect([this](Dataset&) { removerLinha(); });
  AddTotalizador({.caption = QStringLiteral("Total   "), .texto = [this] { return TextoTotal(); }});
  AddAcaoGrade({.caption = QStringLiteral("Centro de Custo"),
                .hint = QStringLiteral("Consultar os centros de custo permitidos para a conta"),
                .atalho = QStringLiteral("F3"),
                .executar = [this] { AbrirConsultaCentroCusto(); }});
}

// The handlers capture this, and nClientDataSet belongs to the base class, so it outlives this
// part of the object. They are disconnected here so that no late event reaches members already
// destroyed.
TnKuxDPTransacaoRateioCentroCusto::~TnKuxDPTransacaoRateioCentroCusto() {
  nClientDataSet.events.OnNewRecord.disconnect(FEvNovo);
  nClientDataSet.events.BeforePost.disconnect(FEvPost);
  nClientDataSet.events.BeforeDelete.disconnect(FEvDelete);
}

void TnKuxDPTransacaoRateioCentroCusto::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParamGrid::ConfigurarParametros(params);
  // The account and value below are shown disabled: Preparar fills them from the line and the user
  // does not edit them.
  params.AddParam({.alias = "pCodigoEscrit", .kind = TnTipoParam::ntpOculto, .position = 0, .visible = false});
  params.AddParam({.alias = "pCodigoConta",
                   .caption = "Conta",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 1,
                   .group = "Conta",
                   .enabled = false});
  params.AddParam({.alias = "pValorConta",
                   .caption = "Valor Operação",
                   .kind = TnTipoParam::ntpDecimal,
                   .position = 2,
                   .group = "Conta",
                   .enabled = false});
}

// Keeps a plain pointer to the line without owning it, so the line must stay alive while this grid
// is in use.
void TnKuxDPTransacaoRateioCentroCusto::Preparar(TConta& c, int lista) {
  FLinha = &c;
  FLista = lista;
  Param(QStringLiteral("pCodigoConta")).SetAsInteger(c.CodigoConta);
  Param(QStringLiteral("pValorConta")).SetAsDecimal(c.ValorMovimento());
  Dataset& ds = nClientDataSet;
  // Without the flag, filling the grid could run novaLinha and aceitarLinha, which would create or
  // check shares the line already has.
  FCarregando = true;
  ds.emptyDataSet();
  for (const auto& r : c.Rateios()) {
    // Shares in Estado 2 stay in the line's list but are no longer part of the split; the totals
    // and the duplicate check skip them as well.
    if (r->Estado == 2) continue;
    // The values are matched by position, so their order must follow the field definitions in the
    // constructor.
    ds.appendLoaded({c.Indice, lista, c.CodigoConta, r->CodigoCentroCusto, r->Descricao,
                     QVariant::fromValue(r->Percentual), QVariant::fromValue(r->Valor), r->HashCode});
  }
  FCarregando = false;
  ds.first();
}

// Sums the live shares of the line, or of the lines sharing its Indice on a billing receipt. Two
// title lines under index 3 with shares of 60 and 40 give 100 whichever of them is open.
Decimal TnKuxDPTransacaoRateioCentroCusto::TotalRateio() const {
  if (!FLinha) return {};
  const kux::TTransacao& t = kux::TTransacao::GetInstance();
  QList<TConta*> linhas{FLinha};
  // A billing receipt shows several title lines under one index.
  if (t.EhRecebimentoFaturamento() && FLinha->Indice > 0) {
    linhas.clear();
    const QList<TConta*> todas = FLista == 1   ? t.ContasOrigem()
                                 : FLista == 2 ? t.ContasDestino()
                                               : t.ContasOrigemCalc();
    for (TConta* c : todas)
      if (c->Indice == FLinha->Indice) linhas << c;
    // Keeps the open line in the sum even when the chosen list does not hold it.
    if (!linhas.contains(FLinha)) linhas << FLinha;
  }
  Decimal total;
  for (const TConta* c : linhas)
    for (const auto& r : c->Rateios())
      if (r->Estado != 2) total = total + r->Valor;
  return total;
}

// Reads the line's shares and not the rows, so a value still being typed counts only once its row
// is accepted.
QString TnKuxDPTransacaoRateioCentroCusto::TextoTotal() const {
  return FormatarDecimal(TotalRateio(), QStringLiteral("#,##0.00"));
}

void TnKuxDPTransacaoRateioCentroCusto::novaLinha() {
  if (FCarregando || !FLinha) return;
  // The share is created before the row is accepted because the row needs its HashCode now; a
  // pending share from an earlier row is dropped.
  FPendente = std::make_unique<kux::TRateioCentroCusto>();
  Dataset& ds = nClientDataSet;
  ds[QStringLiteral("INDICE")].setValue(FLinha->Indice);
  ds[QStringLiteral("TIPOCHAMADA")].setValue(FLista);
  ds[QStringLiteral("CODIGOCONTA")].setValue(FLinha->CodigoConta);
  ds[QStringLiteral("HASHCODE")].setValue(FPendente->HashCode);
  // Proposes what is left to split. A line of 100 with 70 already shared offers 30; with 100 or
  // more shared it offers zero, which aceitarLinha refuses until another value is typed.
  const Decimal resto = FLinha->ValorMovimento() - TotalRateio();
  ds[kValor].setValue(QVariant::fromValue(resto.sign() > 0 ? resto : Decimal()));
}

// Throws when the code does not exist, so the two outputs are filled only on a normal return.
// TIPOCENTROCUSTO 2 marks an analytic centre.
void TnKuxDPTransacaoRateioCentroCusto::conferirCentro(qint64 codigo, bool* analitico, QString* descricao) const {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select TIPOCENTROCUSTO, DESCRCENTROCUSTO from KUXCENTROCUSTO where CODIGOCENTROCUSTO = ?"),
      {codigo});
  if (!q.next()) throw EnField(kCentro, TKuxMensagens::CodigoCentroCustoNaoLocalizado());
  *analitico = q.value(0).toInt() == 2;
  *descricao = q.value(1).toString();
}

// Known, analytic, allowed by the account and not yet in the split: for a
// typed code, a chosen one and a posted row alike.
QString TnKuxDPTransacaoRateioCentroCusto::conferir(qint64 codigo, int hash) const {
  // The row's own share is recognised by hash, so posting it again with the same centre is no
  // duplicate. With hash 7 on centre 10, a share with hash 9 on centre 10 is refused, but hash 7
  // itself is not.
  for (const auto& r : FLinha->Rateios())
    if (r->Estado != 2 && r->CodigoCentroCusto == codigo && r->HashCode != hash)
      throw EnField(kCentro, TKuxMensagens::CentroCustoJaCadastrado());
  bool analitico = false;
  QString descricao;
  conferirCentro(codigo, &analitico, &descricao);
  if (!analitico) throw EnField(kCentro, TKuxMensagens::CentroCustoAnalitica());
  // An empty list means the account has no restriction, so the refusal needs a list with entries.
  const QList<qint64> permitidos = CentrosPermitidos();
  if (!permitidos.isEmpty() && !permitidos.contains(codigo))
    throw EnField(kCentro, Vdconsts::text("KuxSCentroCustoNaoPermitido", QString::number(FLinha->CodigoConta)));
  return descricao;
}

void TnKuxDPTransacaoRateioCentroCusto::DigitarCentroCusto(qint64 codigo) {
  Dataset& ds = nClientDataSet;
  if (!FLinha || codigo <= 0) return;
  // The row must be open before HASHCODE is read, since a newly inserted row gets its hash from
  // novaLinha.
  ds.editarOuIncluir();
  // Throws before the two fields are written, so a refused code leaves the row's centre as it was.
  const QString descricao = conferir(codigo, static_cast<int>(ds[QStringLiteral("HASHCODE")].asInteger()));
  ds[kCentro].setValue(codigo);
  ds[QStringLiteral("DESCRCENTROCUSTO")].setValue(descricao);
}

QList<qint64> TnKuxDPTransacaoRateioCentroCusto::CentrosPermitidos() const {
  return FLinha ? CentrosCustoPermitidos(FLinha->CodigoConta) : QList<qint64>{};
}

void TnKuxDPTransacaoRateioCentroCusto::AbrirConsultaCentroCusto() {
  Dataset& ds = nClientDataSet;
  // An empty grid gets a new row to receive the choice; a row already accepted does not take its
  // centre from the lookup, as the next test stops it.
  if (ds.isEmpty() && !editando(ds)) ds.append();
  if (ds.state() != DataSetState::Insert) return;
  auto consulta = CriarDMNovoAs<TnDMLookup>(QStringLiteral("TnKuxDCKUXCENTROCUSTO"));
  QStringList marcas;
  QVariantList binds;
  // One placeholder goes with each bound code: centres 10, 20 and 30 give "in (?,?,?)". With no
  // restriction the condition stays empty.
  for (qint64 c : CentrosPermitidos()) {
    marcas << QStringLiteral("?");
    binds << c;
  }
  consulta->AbrirCondicao(
      marcas.isEmpty() ? QString() : QStringLiteral("T_T.CODIGOCENTROCUSTO in (%1)").arg(marcas.join(u',')), binds);
  if (!ShowFormModal(*consulta) || consulta->ModalResult() != 1) return;
  // The chosen code passes the same checks as a typed one.
  DigitarCentroCusto(consulta->ValorEscolhido(kCentro).toLongLong());
}

// Runs before a row is posted. The checks throw before the line is touched, so a refused row
// leaves the existing shares unchanged.
void TnKuxDPTransacaoRateioCentroCusto::aceitarLinha() {
  if (FCarregando || !FLinha) return;
  Dataset& ds = nClientDataSet;
  // Rounded before the tests so that the value checked is the one stored: 0.004 becomes 0.00 and
  // is refused.
  const Decimal v = RoundValor(ds[kValor].asDecimal(), 2);
  if (v.sign() <= 0) throw EnField(kValor, TKuxMensagens::ZeroNegativo());
  if (ds[kCentro].isNull() || ds[kCentro].asInteger() <= 0)
    throw EnField(kCentro, Vdconsts::text("KuxSCodigoCentroCustoInvalido"));
  const qint64 centro = ds[kCentro].asInteger();
  const bool inserindo = ds.state() == DataSetState::Insert;
  const int hash = static_cast<int>(ds[QStringLiteral("HASHCODE")].asInteger());
  const QString descricao = conferir(centro, hash);
  // An edited share leaves its old value out of the sum.
  Decimal soma = v;
  for (const auto& r : FLinha->Rateios())
    if (r->Estado != 2 && (inserindo || r->HashCode != hash)) soma = soma + r->Valor;
  soma = RoundValor(soma, 2);
  const Decimal limite = RoundValor(FLinha->ValorMovimento(), 2);
  // On a line of 100 with shares of 60 and 30, changing the 30 to 40 gives 100 and passes, while
  // 41 gives 101 and is refused. A sum below the limit is accepted, so a split may stay partial.
  if (soma > limite) throw EnField(kValor, TKuxMensagens::RateioMaiorLimite());
  // A share of 25 on a line of 200 gives 12.5. The share keeps the result as divided; the row gets
  // it rounded to two places.
  const Decimal percentual = limite.sign() > 0 ? Dividir(v * Decimal(100), limite) : Decimal();
  kux::TRateioCentroCusto* r = nullptr;
  if (inserindo) {
    if (!FPendente) FPendente = std::make_unique<kux::TRateioCentroCusto>();
    // The pointer is taken before the move, because ownership then passes to the line and
    // FPendente no longer holds the share.
    r = FPendente.get();
    ds[QStringLiteral("HASHCODE")].setValue(r->HashCode);
    FLinha->AddRateioCC(std::move(FPendente));
  } else {
    for (const auto& x : FLinha->Rateios())
      if (x->HashCode == hash) r = x.get();
    if (!r) throw Error(TKuxMensagens::CodigoCentroCustoNaoLocalizado());
  }
  r->CodigoCentroCusto = centro;
  r->Descricao = descricao;
  r->Percentual = percentual;
  r->SetValor(v);
  ds[QStringLiteral("DESCRCENTROCUSTO")].setValue(descricao);
  ds[QStringLiteral("PERCENTUALRATEIO")].setValue(QVariant::fromValue(RoundValor(percentual, 2)));
  ds[kValor].setValue(QVariant::fromValue(v));
  FLinha->MarcarRateioEditado();
  FAlterou = true;
}

// Runs before the row goes, while its HASHCODE can still be read to find the share.
void TnKuxDPTransacaoRateioCentroCusto::removerLinha() {
  if (FCarregando || !FLinha) return;
  FLinha->MarcarRateioEditado();
  FLinha->DelRateioCC(static_cast<int>(nClientDataSet[QStringLiteral("HASHCODE")].asInteger()));
  FAlterou = true;
}

void TnKuxDPTransacaoRateioCentroCusto::nDBGridKeyDown(int& key, Qt::KeyboardModifiers) {
  Dataset& ds = nClientDataSet;
  if (key == Qt::Key_Delete) {
    key = 0;
    if (ds.isEmpty() && !editando(ds)) return;
    // The answer is the button's index, so anything but 0 (Sim) keeps the row.
    if (Dialogs::current().nMessageDlg(Vdconsts::text("KuxSRemoverRateio"), DlgKind::Confirmation,
                                       {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
      return;
    // A row never posted has no share in the line, so it is cancelled and its pending share
    // dropped without going through removerLinha.
    if (ds.state() == DataSetState::Insert) {
      ds.cancel();
      FPendente.reset();
    } else {
      // A half-typed edit is dropped first; remove then raises the before-delete event, which
      // takes the share out of the line.
      if (editando(ds)) ds.cancel();
      ds.remove();
    }
  }
}

// Closing drops a row still being typed; accepted rows are the line's already.
void TnKuxDPTransacaoRateioCentroCusto::FecharForm(bool) {
  Dataset& ds = nClientDataSet;
  if (editando(ds)) ds.cancel();
  FPendente.reset();
}

QString TnKuxDPTransacaoRateioCentroCusto::MotivoSemTela() const {
  return Vdconsts::text("KuxSCompanheiroSemTela", QStringLiteral("O rateio de centros de custo"));
}

// Opened only by the transaction page (and the title picker), which checks the
// operation's rights; like the picker, it takes the chart's right.
static const ClassRegistrar registro(ClasseOculta("TnKuxDPTransacaoRateioCentroCusto", "DP",
                                                  fabrica<TnKuxDPTransacaoRateioCentroCusto>,
                                                  {.caption = "Transação - Rateio de Centros de Custo",
                                                   .index = 4,
                                                   .imageIndex = 52,
                                                   .criarMenu = false,
                                                   .modules = {Modulo::Zuli, Modulo::nKux}},
                                                  QStringLiteral("TnKuxDMKUXCONTA")));
