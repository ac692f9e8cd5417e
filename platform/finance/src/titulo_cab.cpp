/*
 * Runs the editing of a payable or receivable header and ties it to its instalments. Posting a
 * header first has an instalment plan confirmed, on screen or without one, and keeps it in
 * FPlanosPendentes; GravarPlanoPendente writes it later, on the connection of the apply. Deleting
 * a header is tried out first and carried out for real during the apply. The table and field names
 * come from FNomes, so the same code serves both kinds of header. The shared TnListaTitulos
 * instance carries the plan to the plan module and back, and is emptied after each use.
 */
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/texts.h>
#include <platform/finance/titulo_cab.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/ui_service.h>

#include <QMetaObject>

using namespace platform;

namespace kux {

namespace {

// The due date type for which the days between instalments, DIASVENCTOCAB, must be filled in.
constexpr int DiaVariavel = 1;

// Both modules are found in the registry by name and may be absent, so their presence is tested
// before they are created.
const QString ClassePlano = QStringLiteral("TnKuxDPDetalhamentoTitulo");
const QString ClasseLctoCtb = QStringLiteral("TnKuxDMKUXLCTOCTB");

int Inteiro(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

}  // namespace

// Compares old and new value according to the field type, because the two variants may hold
// different types for the same value: an int 5 and a 64-bit 5 are equal here. Null equals only
// null, so going from null to 0 counts as a change.
bool CampoMudou(const Field& f) {
  const QVariant a = f.oldValue(), b = f.value();
  if (a.isNull() || b.isNull()) return a.isNull() != b.isNull();
  if (f.type() == FieldType::Decimal) return Decimal::fromVariant(a) != Decimal::fromVariant(b);
  if (f.type() == FieldType::Date) return a.toDate() != b.toDate();
  if (EhInteiro(f.type())) return a.toLongLong() != b.toLongLong();
  return a.toString() != b.toString();
}

TnKuxDMTituloCab::TnKuxDMTituloCab(const TnNomesTitulos& nomes, QObject* parent)
    : TnDMClientDataSet(parent), FNomes(nomes) {}

int TnKuxDMTituloCab::Escritorio() const { return static_cast<int>(nClientDataSet["CODIGOESCRIT"].asInteger()); }
int TnKuxDMTituloCab::Chave() const { return static_cast<int>(nClientDataSet[FNomes.chave].asInteger()); }

// The header fields an instalment plan is built from; PlanoMudou reports a change in any of them.
QStringList TnKuxDMTituloCab::CamposPlano() const {
  return {FNomes.vencimento, QStringLiteral("TIPOVENCTOCAB"), QStringLiteral("DIASVENCTOCAB"),
          QStringLiteral("PARCELASCAB"), FNomes.valor};
}

bool TnKuxDMTituloCab::PlanoMudou() const {
  for (const QString& c : CamposPlano())
    if (CampoMudou(nClientDataSet[c])) return true;
  return false;
}

bool TnKuxDMTituloCab::TemParcelas() const {
  // A header still being inserted has no stored instalments, so the database is not asked.
  if (nClientDataSet.state() == DataSetState::Insert) return false;
  return nDMSQLDataSet().PegarTemRegistro(FNomes.tabelaTitulos, FNomes.chaveTitulo,
                                          QStringLiteral("CODIGOESCRIT = ? and %1 = ?").arg(FNomes.chave),
                                          {Escritorio(), Chave()});
}

void TnKuxDMTituloCab::ConfigurarTabela(Field* campo) {
  TnDMClientDataSet::ConfigurarTabela(campo);
  // A call for a single field stops here; the handler below is set when the whole table is
  // configured.
  if (campo) return;
  // A classification, a name or a tax id may be typed into the account.
  Field& conta = nClientDataSet["CODIGOCONTA"];
  conta.onSetText = [this](Field& f, const QString& texto) { DefinirTextoConta(f, texto); };
}

// Turns typed text into an account code by trying the readings in a fixed order: blank or 0 clears
// the field, then a tax id, then a plain number, then a search by the text. The tax id comes
// before the number because it can consist of digits alone and would otherwise be stored as an
// account code.
void TnKuxDMTituloCab::DefinirTextoConta(Field& campo, const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty() || t == QLatin1String("0")) {
    campo.clear();
    return;
  }
  int codigo = 0;
  // True means the text was dealt with as a tax id. If no positive code came with it, the field
  // keeps its value and no further reading is tried.
  if (VerificarContaCtbInscrFederal(t, Escritorio(), codigo, nDMConexao())) {
    if (codigo > 0) campo.setValue(codigo);
    return;
  }
  bool numero = false;
  const qint64 n = t.toLongLong(&numero);
  if (numero) {
    // Catches zeros written in other ways, such as 000, which the text comparison above lets
    // through.
    if (n == 0)
      campo.clear();
    else
      campo.setValue(n);
    return;
  }
  const QString achada = ProcurarConta(Escritorio(), t);
  if (achada.trimmed().isEmpty()) throw EnField(QStringLiteral("CODIGOCONTA"), TKuxMensagens::ContaNaoLocalizada());
  campo.setValue(achada.trimmed().toLongLong());
}

void TnKuxDMTituloCab::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  nClientDataSet[FNomes.origem].setValue(1);
}

// Checks the header before it is stored: at least one instalment, at least one day between them
// when the due date type asks for it, a value above zero, and an account that is not of type 1. A
// null account type converts to 0 and passes the last check.
void TnKuxDMTituloCab::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Dataset& ds = nClientDataSet;
  if (ds["PARCELASCAB"].asInteger() < 1)
    throw EnField(QStringLiteral("PARCELASCAB"), TKuxMensagens::NumeroDeParcelasMaiorQueZero());
  if (ds["TIPOVENCTOCAB"].asInteger() == DiaVariavel && ds["DIASVENCTOCAB"].asInteger() < 1)
    throw EnField(QStringLiteral("DIASVENCTOCAB"), TKuxMensagens::PrazoEntreParcelasMaiorQueZero());
  if (ds[FNomes.valor].asDecimal().sign() <= 0) throw EnField(FNomes.valor, TKuxMensagens::ZeroNegativoTitulo());
  const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                                        QStringLiteral("CODIGOCONTA = ?"), {ds["CODIGOCONTA"].value()});
  if (tipo.toInt() == 1) throw EnField(QStringLiteral("CODIGOCONTA"), TKuxMensagens::TipoContaSintetica());
}

// Copies the header into the list that the plan module works on. The list is cleared first,
// because the shared instance may still hold an earlier title.
void TnKuxDMTituloCab::CarregarTitulo(TnListaTitulos& lista) const {
  const Dataset& ds = nClientDataSet;
  lista.Clear();
  lista.CodigoEscrit = Escritorio();
  lista.CodigoCab = Chave();
  lista.CodigoPessoaFin = static_cast<int>(ds["CODIGOPESSOAFIN"].asInteger());
  lista.DataEmissao = ds[FNomes.emissao].asDate();
  lista.DataEntrada = ds[FNomes.entrada].asDate();
  lista.NumeroNF = static_cast<int>(ds["NUMERONF"].asInteger());
  lista.Serie = ds["SERIENF"].asString();
  lista.Especie = ds["ESPECIENF"].asString();
  lista.ChaveNFe = ds["CHAVENFECAB"].asString();
  lista.TipoDoc = static_cast<int>(ds["TIPODOCCAB"].asInteger());
  lista.DescrTipoDoc = ds["DESCRTIPODOCCAB"].asString();
  lista.Parcelas = static_cast<int>(ds["PARCELASCAB"].asInteger());
  lista.ValorTotal = ds[FNomes.valor].asDecimal();
  lista.PrimeiroVencimento = ds[FNomes.vencimento].asDate();
  lista.TipoVencimento = static_cast<int>(ds["TIPOVENCTOCAB"].asInteger());
  lista.DiasVencimento = static_cast<int>(ds["DIASVENCTOCAB"].asInteger());
  lista.CodigoConta = static_cast<int>(ds["CODIGOCONTA"].asInteger());
  lista.Observacao = ds["HISTORICOCAIXACAB"].asString();
  // A missing origin counts as 1, the value that new records receive.
  lista.Origem = ds[FNomes.origem].isNull() ? 1 : static_cast<int>(ds[FNomes.origem].asInteger());
  lista.TipoLista = FNomes.tipoLista;
  // Runs after the common fields are set, so it can build on them. Mensagem is emptied last, so
  // that a text found there later comes from the plan.
  CompletarTitulo(lista);
  lista.Mensagem.clear();
}

// Has the plan for the current header made and confirmed, and returns whether it was. The checks
// come first and throw EnField with the name of the field to fill in. The outcome, confirmed or
// not, stays in FPlano for the caller.
bool TnKuxDMTituloCab::Parcelamento() {
  ConferirParcelamento();
  const Dataset& ds = nClientDataSet;
  if (ds["PARCELASCAB"].asInteger() == 0)
    throw EnField(QStringLiteral("PARCELASCAB"),
                  QStringLiteral("Antes de gerar o parcelamento, informe o número de parcelas!"));
  if (ds["TIPOVENCTOCAB"].isNull())
    throw EnField(QStringLiteral("TIPOVENCTOCAB"),
                  QStringLiteral("Antes de gerar o parcelamento, informe o tipo de vencimento!"));
  if (ds["TIPOVENCTOCAB"].asInteger() == DiaVariavel && ds["DIASVENCTOCAB"].asInteger() == 0)
    throw EnField(QStringLiteral("DIASVENCTOCAB"),
                  QStringLiteral("Antes de gerar o parcelamento, informe o prazo entre as parcelas!"));
  if (ds[FNomes.valor].asDecimal().isZero())
    throw EnField(FNomes.valor, QStringLiteral("Antes de gerar o parcelamento, informe o valor do título!"));
  if (ds[FNomes.vencimento].isNull())
    throw EnField(FNomes.vencimento,
                  QStringLiteral("Antes de gerar o parcelamento, informe a data do primeiro vencimento!"));
  if (!FindClassInfo(ClassePlano))
    throw Error(QStringLiteral("O parcelamento de títulos não está disponível nesta instalação."));
  TnListaTitulos& lista = TnListaTitulos::GetInstance();
  CarregarTitulo(lista);
  auto& plano = CriarDMAs<TnDMPowerParam>(ClassePlano);
  // The form opens only when visual use is allowed, no import is running, this title wants its
  // plan on screen and the user interface is not the headless one. Otherwise the plan confirms
  // itself.
  const bool tela = PodeConfigurarVisual() && !Importacao() && PlanoNaTela(lista) &&
                    !dynamic_cast<HeadlessUi*>(&UiService::current());
  if (tela) {
    plano.Executar();
    ShowFormModal(plano, FForm, 500, 500);
  } else {
    bool ok = false;
    QMetaObject::invokeMethod(&plano, "ConfirmarSemTela", Qt::DirectConnection, Q_RETURN_ARG(bool, ok));
  }
  // Both ways report through the list, so the flag and the copy must be taken before Clear resets
  // them.
  const bool confirmado = lista.Confirmado;
  FPlano = lista;
  lista.Clear();
  return confirmado;
}

void TnKuxDMTituloCab::nClientDataSetBeforePost() {
  TnDMClientDataSet::nClientDataSetBeforePost();
  const bool inserindo = nClientDataSet.state() == DataSetState::Insert;
  // An edited header gets a new plan only if it announces instalments and none are stored yet.
  // Changing one with 3 stored instalments asks for nothing, while an insert goes through the plan
  // in each case.
  if (!inserindo && (nClientDataSet["PARCELASCAB"].asInteger() <= 0 || TemParcelas())) return;
  // The plan is confirmed before anything is written: a header is never
  // stored without the instalments it announces.
  if (!Parcelamento()) {
    // With a user present the post is simply abandoned. An import or a run without visuals needs a
    // reason, so it gets the plan's own message or, failing that, a general one.
    if (PodeConfigurarVisual() && !Importacao()) throw EAbort();
    throw Error(FPlano.Mensagem.isEmpty()
                    ? QStringLiteral("O parcelamento da %1 não foi confirmado.").arg(FNomes.nomeConta)
                    : FPlano.Mensagem);
  }
  // Kept by header key, so several headers can wait for the same apply. Posting the same header
  // again replaces its plan.
  FPlanosPendentes.insert({Escritorio(), Chave()}, FPlano);
}

void TnKuxDMTituloCab::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  // Refused before the row leaves the grid: the same check the apply repeats.
  TnListaTitulos lista;
  lista.CodigoEscrit = Escritorio();
  lista.CodigoCab = Chave();
  lista.TipoLista = FNomes.tipoLista;
  TnDMConexao& con = nDataSetProvider.conexao();
  // The removal is tried out inside an outer transaction that is rolled back even when it
  // succeeds. This relies on the commit inside RemoverTitulos not ending the outer transaction;
  // otherwise the trial would delete the rows.
  TransactionGuard prova(con);
  const bool pode = lista.RemoverTitulos(con);
  prova.rollback();
  if (!pode) throw Error(lista.Mensagem.trimmed());
}

void TnKuxDMTituloCab::nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) {
  TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(delta, applied);
  if (delta.kind() != UpdateKind::Delete) return;
  TnListaTitulos lista;
  // The keys come from the delta, because the deleted row is no longer the current one in the
  // dataset.
  lista.CodigoEscrit = Inteiro(delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")));
  lista.CodigoCab = Inteiro(delta.PegarValorDelta(FNomes.chave));
  lista.TipoLista = FNomes.tipoLista;
  if (!lista.RemoverTitulos(nDataSetProvider.conexao())) throw Error(lista.Mensagem.trimmed());
}

// Carries a changed header account over to all its instalments, replacing accounts that were set
// on single instalments. Any other change leaves them alone.
void TnKuxDMTituloCab::AtualizarContaDosTitulos(const Delta& delta, int escritorio, int chave) {
  if (!delta.changed(QStringLiteral("CODIGOCONTA"))) return;
  nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral("update %1 set CODIGOCONTA = ? where CODIGOESCRIT = ? and %2 = ?")
          .arg(FNomes.tabelaTitulos, FNomes.chave),
      {delta.PegarValorDelta(QStringLiteral("CODIGOCONTA")), escritorio, chave});
}

// Writes the plan waiting for this header and returns it with the new instalment codes filled in,
// or null if none waits. A failed write throws. The pointer leads into FPlanosPendentes, so it
// must not be used after nClientDataSetAfterApplyUpdates clears that map.
const TnListaTitulos* TnKuxDMTituloCab::GravarPlanoPendente(int escritorio, int chave) {
  const auto plano = FPlanosPendentes.find({escritorio, chave});
  if (plano == FPlanosPendentes.end()) return nullptr;
  TnListaTitulos& lista = plano.value();
  lista.CodigoCab = chave;
  if (!lista.Salvar(nDataSetProvider.conexao())) throw Error(lista.Mensagem);
  return &lista;
}

void TnKuxDMTituloCab::nClientDataSetAfterApplyUpdates() {
  TnDMClientDataSet::nClientDataSetAfterApplyUpdates();
  FPlanosPendentes.clear();
  FPlano.Clear();
  DepoisGravarPlanos();
  // The instalments now stand: the plan fields lock.
  if (nClientDataSet.active()) ConfigurarCampo(nullptr);
}

// Creates the module on first use and keeps it. The result is null when the class is not
// registered or is not a TnDMPowerParam, and callers must expect that.
TnDMPowerParam* TnKuxDMTituloCab::DMLctoCtb() {
  if (!FindClassInfo(ClasseLctoCtb)) return nullptr;
  if (!FLctoCtb) {
    FLctoCtb = &CriarDM(ClasseLctoCtb, nullptr, FNomes.sufixoLctoCtb);
    FLctoCtb->setProperty("TipoOrigem", FNomes.tipoLista - 1);  // 0 a receivable header, 1 a payable one
  }
  return dynamic_cast<TnDMPowerParam*>(FLctoCtb);
}

void TnKuxDMTituloCab::ExibirIntegracaoContabil() {
  if (!nClientDataSet.active() || nClientDataSet.isEmpty() || Escritorio() == 0) return;
  TnDMPowerParam* lcto = DMLctoCtb();
  if (!lcto) {
    Dialogs::current().nMessageDlg(QStringLiteral("A integração contábil não está disponível nesta instalação."),
                                   DlgKind::Information, {QStringLiteral("OK")});
    return;
  }
  // The parameters must be in place before the entries are loaded, and the entries before the form
  // is shown.
  ParametrosIntegracaoExibida(*lcto);
  QMetaObject::invokeMethod(lcto, "CarregarContabilizacao");
  ShowFormModal(*lcto, FForm);
}

}  // namespace kux
