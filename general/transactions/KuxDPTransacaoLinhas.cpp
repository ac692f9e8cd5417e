// The transaction page's lines: each row mirrors a line of the entity by its HASHCODE.
#include "KuxDPTransacaoLinhas.h"
#include "KuxDPTransacaoComum.h"
#include "KuxValorNaTela.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/registry.h>

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSqlQuery>

using namespace platform;
using kux::TConta;
using kux::TKuxMensagens;
using kux::TTransacao;
using Nutil::RoundValor;
using namespace kux::transacao;

namespace {

// Builds the columns that the origin and destination lists share, with the optional ones placed by
// flag. The title columns exist just in the origins and ContaSugerida just in the destinations, so
// code that writes these fields has to test the list first, as CopiarParaRegistro and DigitarConta
// do.
QList<FieldDef> camposLinha(bool titulos, bool sugerida) {
  QList<FieldDef> f{
      {.name = "INDICE", .type = FieldType::SmallInt, .label = "Índice", .visible = false},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Conta"},
      {.name = "DESCRCONTA", .type = FieldType::String, .size = 100, .label = "Descrição Conta", .readOnly = true},
  };
  if (titulos)
    f << FieldDef{.name = "CODIGOTITULO", .type = FieldType::String, .size = 10, .label = "Título", .readOnly = true}
      << FieldDef{.name = "DESCRTITULO",
                  .type = FieldType::String,
                  .size = 100,
                  .label = "Descrição Título",
                  .readOnly = true};
  f << FieldDef{.name = "TIPOMOVCAIXA", .type = FieldType::SmallInt, .label = "Tipo"}
    << FieldDef{.name = "VALOR", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor Operação"}
    << FieldDef{.name = "HASHCODE", .type = FieldType::Integer, .label = "HashCode", .visible = false}
    << FieldDef{.name = "MODALIDADECONTA", .type = FieldType::Integer, .label = "Modalidade", .visible = false}
    << FieldDef{.name = "VALORMOEDA",
                .type = FieldType::Decimal,
                .precision = 15,
                .scale = 2,
                .label = "Valor Convertido",
                .visible = false}
    << FieldDef{.name = "COTACAO",
                .type = FieldType::Decimal,
                .precision = 15,
                .scale = 8,
                .label = "Cotação",
                .visible = false};
  if (sugerida) f << FieldDef{.name = "ContaSugerida", .type = FieldType::SmallInt, .visible = false};
  return f;
}

}  // namespace

// Sets up each dataset in a fixed order: fields, creation, indexes, then events. The handlers are
// connected last and to the origins and destinations alone; calculated origins and split rows are
// filled from the entity and never write back to it.
TnKuxTransacaoLinhas::TnKuxTransacaoLinhas(Pagina& pagina) : FPagina(pagina) {
  CdsOrigem.setFieldDefs(camposLinha(true, false));
  CdsDestino.setFieldDefs(camposLinha(false, true));
  CdsOrigemCalc.setFieldDefs({
      {.name = "INDICE", .type = FieldType::SmallInt, .visible = false},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Conta", .readOnly = true},
      {.name = "DESCRCONTA", .type = FieldType::String, .size = 100, .label = "Descrição", .readOnly = true},
      {.name = "TIPOMOVCAIXA", .type = FieldType::SmallInt, .visible = false},
      {.name = "VALOR", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor", .readOnly = true},
      {.name = "HASHCODE", .type = FieldType::Integer, .visible = false},
      {.name = "MODALIDADECONTA", .type = FieldType::Integer, .visible = false},
  });
  // TIPOMOVCAIXA is text here, while the other line lists keep it as a number.
  cdsOrigemUnif.setFieldDefs({
      {.name = "INDICE", .type = FieldType::SmallInt, .visible = false},
      {.name = "CODIGOCONTA", .type = FieldType::Integer, .label = "Conta"},
      {.name = "DESCRCONTA", .type = FieldType::String, .size = 100, .label = "Descrição Conta"},
      {.name = "DESCRTITULO", .type = FieldType::String, .size = 100, .label = "Descrição Títulos"},
      {.name = "MODALIDADECONTA", .type = FieldType::Integer, .visible = false},
      {.name = "TIPOMOVCAIXA", .type = FieldType::String, .size = 20, .label = "Operação"},
      {.name = "VALOR", .type = FieldType::Decimal, .precision = 15, .scale = 2, .label = "Valor Operação"},
      {.name = "HASHCODE", .type = FieldType::Integer, .visible = false},
  });
  // encherRateios appends its values by position, so a column added or moved here must be added or
  // moved there too.
  CdsRateioCentroCusto.setFieldDefs({
      {.name = "INDICE", .type = FieldType::Integer},
      {.name = "TIPOCHAMADA", .type = FieldType::Integer},
      {.name = "CODIGOCONTA", .type = FieldType::Integer},
      {.name = "CODIGOCENTROCUSTO", .type = FieldType::LargeInt},
      {.name = "DESCRCENTROCUSTO", .type = FieldType::String, .size = 100},
      {.name = "PERCENTUALRATEIO", .type = FieldType::Decimal, .precision = 15, .scale = 2},
      {.name = "VALORRATEIO", .type = FieldType::Decimal, .precision = 15, .scale = 2},
      {.name = "HASHCODE", .type = FieldType::Integer},
  });
  // The column order is that of the select in carregarPlano, which loads the rows by position.
  CdsConta.setFieldDefs({{.name = "CODIGOCONTA", .type = FieldType::Integer},
                         {.name = "DESCRCONTA", .type = FieldType::String, .size = 100},
                         {.name = "TIPOCONTA", .type = FieldType::SmallInt},
                         {.name = "CODIGOESCRITORIO", .type = FieldType::Integer},
                         {.name = "CODIGOMOEDA", .type = FieldType::Integer},
                         {.name = "NOMEMOEDA", .type = FieldType::String, .size = 60},
                         {.name = "MODALIDADECONTA", .type = FieldType::Integer}});
  CdsCotacao.setFieldDefs({{.name = "CODIGOMOEDA", .type = FieldType::Integer},
                           {.name = "DATACOTACAO", .type = FieldType::Date},
                           {.name = "VALORCOTACAO", .type = FieldType::Decimal, .precision = 18, .scale = 8}});
  for (Dataset* ds :
       {&CdsOrigem, &CdsDestino, &CdsOrigemCalc, &cdsOrigemUnif, &CdsRateioCentroCusto, &CdsConta, &CdsCotacao}) {
    ds->setLogChanges(false);
    ds->createDataSet();
  }
  // These indexes serve the FindKey calls: the chart takes one value, the quotations take the
  // currency and then the date, in that order.
  CdsConta.setIndexFieldNames(QStringLiteral("CODIGOCONTA"));
  CdsCotacao.setIndexFieldNames(QStringLiteral("CODIGOMOEDA;DATACOTACAO"));
  // Rows and lines go together: a posted row writes its line, a deleted row
  // removes it, both found by HASHCODE.
  for (Lista l : {Lista::Origens, Lista::Destinos}) {
    Dataset& ds = dataset(l);
    // FSincronizando tells rows filled from the entity apart from rows the user posted. Without
    // the test, filling a list would write each row back into the line it came from. The list is
    // captured by value because the loop variable is gone when the event fires.
    ds.events.AfterPost.connect([this, l](Dataset&) {
      if (!FSincronizando) sincronizarRegistro(l);
    });
    // The event before the deletion is used because the row's HASHCODE, the one link to its line,
    // must still be readable.
    ds.events.BeforeDelete.connect([this, l](Dataset&) {
      if (!FSincronizando) removerLinhaDoRegistro(l);
    });
    // Remembers the account of the row the cursor rests on. A row being edited is skipped, so the
    // value stays the one from before the typing and SairConta can tell whether the account
    // changed.
    ds.events.AfterScroll.connect([this, l](Dataset& d) {
      if (!FSincronizando && !editando(d))
        FContaVista[static_cast<int>(l)] = static_cast<int>(d[QStringLiteral("CODIGOCONTA")].asInteger());
    });
  }
}

Dataset& TnKuxTransacaoLinhas::dataset(Lista l) {
  switch (l) {
    case Lista::Destinos:
      return CdsDestino;
    case Lista::OrigensCalc:
      return CdsOrigemCalc;
    default:
      return CdsOrigem;
  }
}

// Replaces the whole cached chart. The left join keeps accounts that have no currency, whose
// currency fields then come back null. The shared cache, if one exists, is told of the reload once
// the rows are in.
void TnKuxTransacaoLinhas::carregarPlano() {
  CdsConta.emptyDataSet();
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select C.CODIGOCONTA, C.DESCRCONTA, C.TIPOCONTA, C.CODIGOESCRITORIO, C.CODIGOMOEDA, M.NOMEMOEDA,"
                     " C.MODALIDADECONTA from KUXCONTA C left join KUXMOEDA M on M.CODIGOMOEDA = C.CODIGOMOEDA"));
  while (q.next())
    CdsConta.appendLoaded({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)});
  ++FLeiturasPlano;
  if (TListaCds* cache = TListaCds::Instancia()) cache->Recarregado(QStringLiteral("KUXCONTA"));
}

// Holds the quotations of the page's date and no other. After the date changes, acharCotacao finds
// nothing until this runs again.
void TnKuxTransacaoLinhas::carregarCotacoes() {
  CdsCotacao.emptyDataSet();
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select CODIGOMOEDA, DATACOTACAO, VALORCOTACAO from KUXCOTACAO where DATACOTACAO = ?"),
      {FPagina.DataDaPagina()});
  while (q.next()) CdsCotacao.appendLoaded({q.value(0), q.value(1), q.value(2)});
}

// The chart is read again when forced, empty or marked stale; the quotations are read on every
// call, since they depend on the page's date.
void TnKuxTransacaoLinhas::CarregarCache(bool forcar) {
  TListaCds& cache = TListaCds::Criar();
  if (forcar || CdsConta.isEmpty() || cache.Desatualizado(QStringLiteral("KUXCONTA"))) carregarPlano();
  carregarCotacoes();
}

// Does nothing unless the shared cache exists and marks the chart as stale, so SairConta can call
// it on each exit at little cost. Quotations are not read here: CarregarCache loads them, and
// SairConta reads them once more when one is missing.
void TnKuxTransacaoLinhas::RecarregarCache() {
  TListaCds* cache = TListaCds::Instancia();
  if (cache && cache->Desatualizado(QStringLiteral("KUXCONTA"))) {
    carregarPlano();
    // Rows show the accounts as the chart now names them.
    const QScopedValueRollback<bool> guarda(FSincronizando, true);
    for (Lista l : {Lista::Origens, Lista::Destinos, Lista::OrigensCalc}) {
      Dataset& ds = dataset(l);
      // Walking a list moves its cursor, which would disturb a row still being typed, so that list
      // keeps its old descriptions for now.
      if (editando(ds)) continue;
      // The walk ends past the last row; the position is kept to put the user back on the same
      // row. An empty list has none to restore.
      const int rec = ds.recNo();
      for (ds.first(); !ds.eof(); ds.next()) {
        // FindKey also moves the chart to the account found, which is where the description is
        // then read. An account no longer in the chart keeps the description it had.
        if (!CdsConta.FindKey({ds[QStringLiteral("CODIGOCONTA")].value()})) continue;
        const QString descr = CdsConta[QStringLiteral("DESCRCONTA")].asString();
        // The line is updated directly because the guard above stops the post below from reaching
        // sincronizarRegistro.
        if (TConta* c = LinhaDoRegistro(l)) c->DescrConta = descr;
        ds.edit();
        ds[QStringLiteral("DESCRCONTA")].setValue(descr);
        ds.post();
      }
      if (rec > 0) ds.setRecNo(rec);
    }
    FPagina.AvisarTela();
  }
}

// On a miss the output argument is left untouched, and the caller decides whether to reload or
// refuse.
bool TnKuxTransacaoLinhas::acharCotacao(int moeda, Decimal& cotacao) {
  if (!CdsCotacao.FindKey({moeda, FPagina.DataDaPagina()})) return false;
  cotacao = CdsCotacao[QStringLiteral("VALORCOTACAO")].asDecimal();
  return true;
}

// Writes into the current row, which must already be in edit or insert state; posting is left to
// the caller. A zero account, a blank description, a value that is not positive or a zero movement
// is not copied, so the row keeps what it showed in that field.
void TnKuxTransacaoLinhas::CopiarParaRegistro(Lista lista, const TConta& c) {
  Dataset& ds = dataset(lista);
  ds[QStringLiteral("HASHCODE")].setValue(c.HashCode());
  if (c.CodigoConta) ds[QStringLiteral("CODIGOCONTA")].setValue(c.CodigoConta);
  if (!c.DescrConta.trimmed().isEmpty()) ds[QStringLiteral("DESCRCONTA")].setValue(c.DescrConta);
  if (lista == Lista::Origens) {
    // A line without a title writes null, which clears what a former title left in the row.
    ds[QStringLiteral("CODIGOTITULO")].setValue(c.Titulo ? QString::number(c.Titulo->CodigoTitulo) : QVariant());
    ds[QStringLiteral("DESCRTITULO")].setValue(c.Titulo ? c.Titulo->Documento : QVariant());
  }
  // A title line shows the part of the title it settles.
  if (const Decimal tela = KuxPkPbFuncoes::ValorNaTela(c); tela.sign() > 0)
    ds[QStringLiteral("VALOR")].setValue(QVariant::fromValue(tela));
  // The calculated origins have no VALORMOEDA or COTACAO columns.
  if (lista != Lista::OrigensCalc) {
    ds[QStringLiteral("VALORMOEDA")].setValue(QVariant::fromValue(c.valorLocal()));
    ds[QStringLiteral("COTACAO")].setValue(QVariant::fromValue(c.Cotacao));
  }
  if (c.TipoMovimento) ds[QStringLiteral("TIPOMOVCAIXA")].setValue(c.TipoMovimento);
  ds[QStringLiteral("MODALIDADECONTA")].setValue(c.Modalidade);
}

// Rebuilds the lists from the entity, which is the source here: anything pending in a row is
// dropped. The guard covers the whole method, since emptying and posting would otherwise write
// back into the lines being read.
void TnKuxTransacaoLinhas::Preencher() {
  const QScopedValueRollback<bool> guarda(FSincronizando, true);
  TTransacao& t = entidade();
  t.RecalcularTotais();
  const auto encher = [this](Lista l, const QList<TConta*>& contas) {
    Dataset& ds = dataset(l);
    // An open edit is cancelled first, so that the dataset is not emptied in the middle of it.
    if (editando(ds)) ds.cancel();
    ds.emptyDataSet();
    int indice = 0;
    for (TConta* c : contas) {
      ds.append();
      ds[QStringLiteral("INDICE")].setValue(++indice);
      CopiarParaRegistro(l, *c);
      ds.post();
    }
    ds.first();
  };
  encher(Lista::Origens, t.ContasOrigem());
  encher(Lista::Destinos, t.ContasDestino());
  encher(Lista::OrigensCalc, t.ContasOrigemCalc());
  encherRateios();
  // The scroll handler was silenced by the guard, so the remembered accounts are set by hand from
  // the first row of each list.
  FContaVista.clear();
  FContaVista[static_cast<int>(Lista::Origens)] =
      static_cast<int>(CdsOrigem[QStringLiteral("CODIGOCONTA")].asInteger());
  FContaVista[static_cast<int>(Lista::Destinos)] =
      static_cast<int>(CdsDestino[QStringLiteral("CODIGOCONTA")].asInteger());
}

// Finds the line by the row's HASHCODE, in the entity list that matches the grid. The result is
// null on an empty list with no pending row, and on a row whose HASHCODE is still zero, such as a
// new one before SairConta accepts its account.
TConta* TnKuxTransacaoLinhas::LinhaDoRegistro(Lista lista) const {
  Dataset& ds = const_cast<TnKuxTransacaoLinhas*>(this)->dataset(lista);
  if (ds.isEmpty() && !editando(ds)) return nullptr;
  const int hash = static_cast<int>(ds[QStringLiteral("HASHCODE")].asInteger());
  if (!hash) return nullptr;
  switch (lista) {
    case Lista::Destinos:
      return entidade().GetContaDestino(hash);
    case Lista::OrigensCalc:
      return entidade().GetContaOrigemCalc(hash);
    default:
      return entidade().GetContaOrigem(hash);
  }
}

// Returns the row's line, or creates one with the page's office and date and the list's default
// movement, then ties it to the row through HASHCODE. In that second case the row is left in edit
// or insert state and still has to be posted. A list other than the destinations gets an origin
// line, so this is not meant for calculated origins.
TConta& TnKuxTransacaoLinhas::garantirLinha(Lista lista) {
  if (TConta* c = LinhaDoRegistro(lista)) return *c;
  TTransacao& t = entidade();
  TConta& c = lista == Lista::Destinos ? t.NovaContaDestino() : t.NovaContaOrigem();
  c.CodigoEscrit = FPagina.EscritorioDaPagina();
  c.DataCaixa = FPagina.DataDaPagina();
  c.TipoMovimento = lista == Lista::Destinos ? t.TipoMovDestino() : t.TipoMovOrigem();
  Dataset& ds = dataset(lista);
  ds.editarOuIncluir();
  ds[QStringLiteral("HASHCODE")].setValue(c.HashCode());
  return c;
}

// A posted row gives its line the account, movement and value it shows.
void TnKuxTransacaoLinhas::sincronizarRegistro(Lista lista) {
  Dataset& ds = dataset(lista);
  TConta* c = LinhaDoRegistro(lista);
  // A row posted without a line gets one now. Storing its HASHCODE takes a second post, and the
  // guard keeps that post from entering this method again through AfterPost.
  if (!c) {
    const QScopedValueRollback<bool> guarda(FSincronizando, true);
    ds.edit();
    c = &garantirLinha(lista);
    ds.post();
  }
  const int conta = static_cast<int>(ds[QStringLiteral("CODIGOCONTA")].asInteger());
  // The account is set just when it differs, so a change of value alone does not go through
  // SetCodigoConta again.
  if (conta && conta != c->CodigoConta) c->SetCodigoConta(conta);
  if (!ds[QStringLiteral("TIPOMOVCAIXA")].isNull())
    c->TipoMovimento = static_cast<int>(ds[QStringLiteral("TIPOMOVCAIXA")].asInteger());
  // A missing, zero or negative quotation leaves the line with the one it has; ProporDestino
  // divides by it.
  if (!ds[QStringLiteral("COTACAO")].isNull() && ds[QStringLiteral("COTACAO")].asDecimal().sign() > 0)
    c->Cotacao = ds[QStringLiteral("COTACAO")].asDecimal();
  // The counterpart of ValorNaTela in CopiarParaRegistro: the row holds the value as shown on
  // screen, which for a title line is the part settled, so it is not assigned to the line as it
  // stands.
  KuxPkPbFuncoes::GravarValorDaTela(*c, ds[QStringLiteral("VALOR")].asDecimal());
  entidade().RecalcularTotais();
  FPagina.LinhasAlteradas();
  FPagina.AvisarTela();
}

// Runs while the row is still in the dataset, so the screen is not refreshed here; TeclaGrade does
// that once the row is gone. A row with no HASHCODE has no line to remove.
void TnKuxTransacaoLinhas::removerLinhaDoRegistro(Lista lista) {
  const int hash = static_cast<int>(dataset(lista)[QStringLiteral("HASHCODE")].asInteger());
  if (!hash) return;
  entidade().RemoverConta(hash);
  entidade().RecalcularTotais();
  FPagina.LinhasAlteradas();
}

// Turns the typed text into an account code and stores it in the row; whether the account may be
// used is checked later by SairConta. The text is tried in turn as blank, as a federal
// registration, as a number and as a search text. The lock is tested before the row enters edit
// state.
void TnKuxTransacaoLinhas::DigitarConta(Lista lista, const QString& texto) {
  if (lista == Lista::Origens && FPagina.OrigensTravadas()) throw Error(TKuxMensagens::TransacaoBloqueada());
  Dataset& ds = dataset(lista);
  ds.editarOuIncluir();
  // An account the user picks is no longer the suggested one.
  if (lista == Lista::Destinos) ds[QStringLiteral("ContaSugerida")].setValue(0);
  Field& campo = ds[QStringLiteral("CODIGOCONTA")];
  const QString t = texto.trimmed();
  if (t.isEmpty() || t == QLatin1String("0")) {
    campo.clear();
    return;
  }
  int codigo = 0;
  // A true result with a zero code means the text was recognised but no account matches it. This
  // comes before the number test, so digits recognised here are not taken for an account code.
  if (kux::VerificarContaCtbInscrFederal(t, FPagina.EscritorioDaPagina(), codigo)) {
    if (!codigo) throw EnField(campo.name(), TKuxMensagens::ContaNaoLocalizada());
    campo.setValue(codigo);
    return;
  }
  bool inteiro = false;
  const qint64 n = t.toLongLong(&inteiro);
  if (inteiro) {
    // Catches zeros typed in another form: "000" passes the test for "0" above but still parses to
    // 0.
    if (n == 0)
      campo.clear();
    else
      campo.setValue(n);
    return;
  }
  const QString achada = kux::ProcurarConta(FPagina.EscritorioDaPagina(), t);
  if (achada.isEmpty()) throw EnField(campo.name(), TKuxMensagens::ContaNaoLocalizada());
  campo.setValue(achada.toLongLong());
}

// Validates the account and ties the row to a line. The row must hold an account; after that come
// existence, type, office and quotation, each refusal raising on the account field.
void TnKuxTransacaoLinhas::SairConta(Lista lista) {
  RecarregarCache();
  Dataset& ds = dataset(lista);
  const QString nome = QStringLiteral("CODIGOCONTA");
  if (ds[nome].isNull()) throw EnField(nome, Vdconsts::text("KuxSInformeConta"));
  const int codigo = static_cast<int>(ds[nome].asInteger());
  const int chave = static_cast<int>(lista);
  // Leaving the field with the same account changes nothing, so the value, title and quotation
  // already in the line survive a simple pass through the row.
  if (codigo == FContaVista.value(chave) && LinhaDoRegistro(lista)) return;
  const auto lembrar = qScopeGuard([&] { FContaVista[chave] = static_cast<int>(ds[nome].asInteger()); });
  // A stored row that changes account is written again as a new one.
  if (ds.state() != DataSetState::Insert) {
    // The cancel drops the typed account, which is why it was read into codigo earlier. Removing
    // the row also removes its line through BeforeDelete, and the appended row has no HASHCODE, so
    // garantirLinha creates a fresh line below. A row still being inserted skips all this and
    // keeps its line, if it has one.
    if (editando(ds)) ds.cancel();
    ds.remove();
    ds.append();
    ds[nome].setValue(codigo);
  }
  if (!CdsConta.FindKey({codigo})) throw EnField(nome, TKuxMensagens::ContaNaoLocalizada());
  if (CdsConta[QStringLiteral("TIPOCONTA")].asInteger() != static_cast<int>(kux::TTipoConta::Analitica))
    throw EnField(nome, TKuxMensagens::ContaAnalitica());
  // An account with a null or zero office is open to all offices. One that belongs to another
  // office is reported as not found.
  const Field& dono = CdsConta[QStringLiteral("CODIGOESCRITORIO")];
  if (!dono.isNull() && dono.asInteger() != 0 && dono.asInteger() != FPagina.EscritorioDaPagina())
    throw EnField(nome, TKuxMensagens::ContaNaoLocalizada());
  const int moeda = static_cast<int>(CdsConta[QStringLiteral("CODIGOMOEDA")].asInteger());
  const QString nomeMoeda = CdsConta[QStringLiteral("NOMEMOEDA")].asString();
  Decimal cotacao = TTransacao::GetReal();
  // A zero currency code needs no quotation and keeps the value from GetReal.
  if (moeda != 0 && !acharCotacao(moeda, cotacao)) {
    carregarCotacoes();  // one more read: it may have been typed meanwhile
    if (!acharCotacao(moeda, cotacao))
      throw EnField(nome, TKuxMensagens::MoedaSemCotacao(nomeMoeda.isEmpty() ? QString::number(moeda) : nomeMoeda,
                                                         FPagina.DataDaPagina()));
  }
  // Reached after all checks, so a refused account creates no line in the entity.
  TConta& c = garantirLinha(lista);
  c.SetCodigoConta(codigo);
  c.Cotacao = cotacao;
  // An account chosen by hand no longer settles the title the line may have carried.
  if (lista == Lista::Origens) c.Titulo.reset();
  CopiarParaRegistro(lista, c);
  if (lista == Lista::Origens) {
    FPagina.FocarTela(lista, QStringLiteral("VALOR"));
  } else {
    FPagina.FocarTela(lista, QStringLiteral("VALOR"));
    ProporDestino();
  }
  FPagina.AtualizarAcoesDaPagina();
  FPagina.AvisarTela();
}

// The destination proposes what still lacks, in its own currency.
void TnKuxTransacaoLinhas::ProporDestino() {
  // Gives the current destination what the origins exceed the destinations by, divided by its
  // quotation. With origins of 1000.00, destinations of 400.00 and a quotation of 5, the gap of
  // 600.00 becomes 120.00. The value goes into the line and the row, but the row is not posted: it
  // must already be in edit state, as SairConta leaves it.
  TTransacao& t = entidade();
  TConta* c = LinhaDoRegistro(Lista::Destinos);
  if (!c) return;
  const int mod = c->Modalidade;
  if (mod == static_cast<int>(kux::TModalidadeConta::mcChequePre) ||
      mod == static_cast<int>(kux::TModalidadeConta::mcCheque))
    return;  // the cheques give the value
  t.RecalcularTotais();
  // The totals are compared by magnitude, so the sign a movement gives them does not matter. When
  // nothing is lacking, the row keeps its value.
  const Decimal origens = t.TotalOrigem().abs(), destinos = t.TotalDestino().abs();
  if (origens <= destinos) return;
  // Falling back to 1 avoids a division by zero when the line has no quotation.
  const Decimal cot = c->Cotacao.sign() > 0 ? c->Cotacao : Decimal(1);
  const Decimal valor = RoundValor(Dividir(origens - destinos, cot), 2);
  c->SetValorConta(valor);
  Dataset& ds = CdsDestino;
  ds[QStringLiteral("VALOR")].setValue(QVariant::fromValue(valor));
  ds[QStringLiteral("VALORMOEDA")].setValue(QVariant::fromValue(c->valorLocal()));
  ds[QStringLiteral("TIPOMOVCAIXA")].setValue(c->TipoMovimento);
  // The totals computed above did not include the proposed value.
  t.RecalcularTotais();
}

// Posts the row and decides where the user goes next: a new row, the following row, or saving the
// page.
void TnKuxTransacaoLinhas::SairValor(Lista lista) {
  const QChar tecla = FUltimaTecla;
  // The mark serves one exit; left in place, a backward move would also block the next forward
  // one.
  FUltimaTecla = QChar();
  if (tecla == QLatin1Char('R') || lista == Lista::OrigensCalc) return;
  Dataset& ds = dataset(lista);
  const bool temConta = !ds[QStringLiteral("CODIGOCONTA")].isNull();
  // Read before the post, which ends the insert state and may change the row's position.
  const bool ultima = ds.recNo() == ds.recordCount() || ds.state() == DataSetState::Insert;
  const bool naoAcrescenta = lista == Lista::Destinos && FPagina.UmaPorTitulo() && !CdsDestino.isEmpty();
  const auto acrescentar = [&] {
    if (FPagina.OrigensTravadas() && lista == Lista::Origens) return;
    ds.append();
    FPagina.FocarTela(lista, QStringLiteral("CODIGOCONTA"));
  };
  if (editando(ds)) {
    if (!temConta) {
      FPagina.FocarTela(lista, QStringLiteral("CODIGOCONTA"));
      return;
    }
    const bool inserindo = ds.state() == DataSetState::Insert;
    // The post runs sincronizarRegistro, so the Saldo read below already includes this row.
    ds.post();
    if (lista == Lista::Destinos && inserindo) {
      // A new destination keeps the entry going until the transaction balances. With origins of
      // 500.00 and a first destination of 300.00, a row is appended; SairConta proposes 200.00
      // there, and leaving that value brings the balance to zero and saves the page. With one
      // destination per title no row is added.
      if (!entidade().Saldo().isZero()) {
        if (!FPagina.UmaPorTitulo()) acrescentar();
      } else {
        FPagina.GravarPagina();
      }
    } else if (ultima) {
      if (!naoAcrescenta) acrescentar();
    } else {
      ds.next();
      FPagina.FocarTela(lista, QStringLiteral("CODIGOCONTA"));
    }
  } else if (ds.recNo() < ds.recordCount()) {
    ds.next();
  } else if (!naoAcrescenta) {
    acrescentar();
  }
  FPagina.AtualizarAcoesDaPagina();
  FPagina.AvisarTela();
}

// Handles the advance keys, deletion and the jump between the two grids. Advance keys are only
// noted here, for SairValor to read, and are not consumed.
void TnKuxTransacaoLinhas::TeclaGrade(Lista lista, int& key, Qt::KeyboardModifiers mod) {
  Dataset& ds = dataset(lista);
  if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down)
    FUltimaTecla = (mod & Qt::ShiftModifier) && key != Qt::Key_Down ? QLatin1Char('R') : QLatin1Char('A');
  if (key == Qt::Key_Delete) {
    // Indexed by the list's number minus one, so the order must follow the Lista enum, which
    // starts at 1.
    const QString perguntas[] = {Vdconsts::text("KuxSRemoverContaOrigem"), Vdconsts::text("KuxSRemoverContaDestino"),
                                 Vdconsts::text("KuxSRemoverContaOrigemCalc")};
    // The lock concerns the origins alone; in each list there must be a row to delete.
    const bool pode = lista == Lista::Origens ? !FPagina.OrigensTravadas() && !ds.isEmpty() : !ds.isEmpty();
    if (pode && Dialogs::current().nMessageDlg(perguntas[static_cast<int>(lista) - 1], DlgKind::Confirmation,
                                               {QStringLiteral("Sim"), QStringLiteral("Não")}) == 0) {
      // Cancelling an insert deletes no stored row, so BeforeDelete does not fire and the line has
      // to be removed by hand. Its HASHCODE is read first because the cancel discards it.
      if (ds.state() == DataSetState::Insert && lista != Lista::OrigensCalc) {
        const int hash = static_cast<int>(ds[QStringLiteral("HASHCODE")].asInteger());
        ds.cancel();
        if (hash) {
          entidade().RemoverConta(hash);
          entidade().RecalcularTotais();
        }
      } else {
        if (editando(ds)) ds.cancel();
        if (lista == Lista::OrigensCalc) {
          const QScopedValueRollback<bool> guarda(FSincronizando, true);
          ds.remove();
        } else {
          ds.remove();
        }
      }
      // Another row may be current now, and SairConta compares against the account of the row the
      // cursor is on.
      FContaVista[static_cast<int>(lista)] = static_cast<int>(ds[QStringLiteral("CODIGOCONTA")].asInteger());
    }
    // The key is consumed even when the answer is no or the deletion is not allowed, so the grid
    // does not act on it as well.
    key = 0;
    FPagina.AvisarTela();
    return;
  }
  if ((key == Qt::Key_Down || key == Qt::Key_Up) && (mod & Qt::ControlModifier)) {
    // Ctrl+Down leads from the origins to the destinations and Ctrl+Up leads back. Other
    // combinations return with the key intact.
    const bool paraDestinos = key == Qt::Key_Down && lista == Lista::Origens;
    const bool paraOrigens = key == Qt::Key_Up && lista == Lista::Destinos;
    if (!paraDestinos && !paraOrigens) return;
    if (ds.state() == DataSetState::Insert) {
      // A new row without an account is dropped, while one with an account is posted and so
      // reaches its line before the totals are computed.
      if (ds[QStringLiteral("CODIGOCONTA")].isNull())
        ds.cancel();
      else
        ds.post();
    }
    entidade().RecalcularTotais();
    FListaAtiva = paraDestinos ? Lista::Destinos : Lista::Origens;
    FPagina.FocarTela(FListaAtiva, QStringLiteral("CODIGOCONTA"));
    FPagina.AtualizarAcoesDaPagina();
    key = 0;
    FPagina.AvisarTela();
  }
}

// A pending row is kept when it carries a value, dropped otherwise.
void TnKuxTransacaoLinhas::FecharPendentes() {
  for (Lista l : {Lista::Origens, Lista::Destinos}) {
    Dataset& ds = dataset(l);
    if (!editando(ds)) continue;
    // Both a positive value and an account are needed to keep the row; the post then carries it to
    // its line.
    if (ds[QStringLiteral("VALOR")].asDecimal().sign() > 0 && !ds[QStringLiteral("CODIGOCONTA")].isNull()) {
      ds.post();
      continue;
    }
    // The state and HASHCODE are read before the cancel, which loses both. A stored row under edit
    // just returns to its former content and keeps its line; a discarded insert takes its line
    // with it.
    const bool inserindo = ds.state() == DataSetState::Insert;
    const int hash = static_cast<int>(ds[QStringLiteral("HASHCODE")].asInteger());
    ds.cancel();
    if (inserindo && hash) entidade().RemoverConta(hash);
  }
  entidade().RecalcularTotais();
}

// The split rows of every line, as the shares stand.
void TnKuxTransacaoLinhas::encherRateios() {
  // Rebuilt as a whole from the entity's shares. The type passed for each list, 1, 2 or 3, equals
  // its number in the Lista enum.
  Dataset& ds = CdsRateioCentroCusto;
  ds.emptyDataSet();
  const auto encher = [&ds](int tipo, const QList<TConta*>& contas) {
    int indice = 0;
    for (const TConta* c : contas) {
      // Counts lines without shares too, so that the number matches the INDICE that Preencher
      // gives the same line: if the first line has no shares, those of the second still carry 2.
      ++indice;
      // Shares in state 2 are left out of the rows but stay in the line.
      for (const auto& r : c->Rateios())
        if (r->Estado != 2)
          ds.appendLoaded({indice, tipo, c->CodigoConta, r->CodigoCentroCusto, r->Descricao,
                           QVariant::fromValue(r->Percentual), QVariant::fromValue(r->Valor), r->HashCode});
    }
  };
  const TTransacao& t = entidade();
  encher(1, t.ContasOrigem());
  encher(2, t.ContasDestino());
  encher(3, t.ContasOrigemCalc());
}
