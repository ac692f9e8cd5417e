/*
 * Keeps one cash transaction in memory as origin, calculated-origin and destination lines, and
 * checks, stores, reloads and deletes it with its titles, cheques, cost-centre shares and
 * receipts. Salvar validates, fills in default histories and calls gravar, which undoes the stored
 * effects of an edited transaction before writing the lines again. The lines share an Estado that
 * steers this: 0 is new, 1 is stored, 2 is stored but marked for removal. Salvar puts new keys and
 * states on the lines after the database work has succeeded, so a repeated attempt starts from the
 * same data.
 */
#include <platform/error.h>
#include <platform/finance/functions.h>
#include <platform/finance/keys.h>
#include <platform/finance/observers.h>
#include <platform/finance/texts.h>
#include <platform/finance/transaction.h>
#include <platform/register.h>
#include <platform/registry.h>

#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

namespace kux {

using namespace platform;
using platform::Nutil::RoundValor;

// NULL becomes zero, so charge columns left empty in the database can be added and compared
// without a separate test.
static Decimal dec(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromVariant(v); }
// Zero is stored as NULL and dec turns it back into zero on loading, so a charge of 0.00 survives
// the round trip.
static QVariant valorOuNulo(const Decimal& d) { return d.isZero() ? QVariant() : d.toVariant(); }
// Separates lines settled through the receipts register from those written off in the title
// tables. A true result also means c.Titulo is set, which recebimentos and gravar rely on when
// they read its document.
static bool linhaFaturamento(const TConta& c) { return c.Titulo && c.Titulo->Tipo == TipoTituloFaturamento; }

// Payables (2) and general receivables (1) differ only in their names.
static QString nomesTitulo(int tipo, QString sql) {
  // The braces are part of each token and the replacements contain none, so {T} cannot match
  // inside {TIT} and no replaced text is caught by a later token.
  static const char* const pagar[][2] = {
      {"{T}", "KUXCONTAPAGAR"},  {"{B}", "KUXCONTAPAGARBAIXA"},  {"{CAB}", "CODIGOPAGARCAB"},
      {"{TIT}", "CODIGOPAGAR"},  {"{VAL}", "VALORPAG"},          {"{SAL}", "SALDOPAG"},
      {"{SIT}", "SITUACAOPAG"},  {"{CB}", "CODIGOPAGBAIXA"},     {"{L}", "KUXACERTOCP"},
      {"{DOC}", "DOCUMENTOPAG"}, {"{VENC}", "DATAVENCIMENTOPAG"}};
  static const char* const receber[][2] = {
      {"{T}", "KUXCONTARECEBER"}, {"{B}", "KUXCONTARECEBERBAIXA"}, {"{CAB}", "CODIGORECEBERCAB"},
      {"{TIT}", "CODIGORECEBER"}, {"{VAL}", "VALORREC"},           {"{SAL}", "SALDOREC"},
      {"{SIT}", "SITUACAOREC"},   {"{CB}", "CODIGORECBAIXA"},      {"{L}", "KUXACERTOCR"},
      {"{DOC}", "DOCUMENTOREC"},  {"{VENC}", "DATAVENCIMENTOREC"}};
  // Type 1 picks the receivables and any other value the payables, so callers keep billing titles
  // away from here. Bare fragments work as well as whole statements: gravar passes "{CB}" with
  // type 2 and gets CODIGOPAGBAIXA for the key drawer.
  for (const auto& [de, para] : (tipo == 1 ? receber : pagar)) sql.replace(QLatin1String(de), QLatin1String(para));
  return sql;
}

// One office's row of KUXCFGFINANCEIRO. The Cred fields serve receipts and the Deb fields
// payments, while histMov and histContMov serve the remaining purposes. Fields with Cont in the
// name go to the destination side, the others to the origin side. An account of 0 means none is
// configured, and RecalcularTotais then makes no calculated line for that charge.
struct TTransacao::Configuracao {
  QDate dataInicio;
  bool usaCentroCusto = false;
  QDate inicioCentroCusto;
  int jurosCred = 0, multaCred = 0, tarifaCred = 0, descontoCred = 0;
  int jurosDeb = 0, multaDeb = 0, tarifaDeb = 0, descontoDeb = 0;
  int histCred = 0, histContCred = 0, histDeb = 0, histContDeb = 0, histMov = 0, histContMov = 0;
  QString complCred, complContCred, complDeb, complContDeb;
};

// GetInstance and Destruir both reach the pointer through this function, so the shared object has
// one home and is not built before it is first asked for.
static std::unique_ptr<TTransacao>& instancia() {
  static std::unique_ptr<TTransacao> t;
  return t;
}

TTransacao& TTransacao::GetInstance() {
  if (!instancia()) instancia() = std::make_unique<TTransacao>();
  return *instancia();
}

// References handed out by GetInstance end here and must not be kept across this call. The next
// GetInstance builds a new, empty object.
void TTransacao::Destruir() { instancia().reset(); }

TTransacao::TTransacao(TnDMConexao& conexao) : FConexao(conexao) {}

// Leaves the office, date, type and purpose as they are. CodigoTransacao becomes 0, which turns
// the next save into an insert, so a caller that still needs the number has to copy it first, as
// CarregarTransacao does.
void TTransacao::Clear() {
  FOrigens.clear();
  FOrigensCalc.clear();
  FDestinos.clear();
  FCaixasRemovidos.clear();
  FMensagens.clear();
  FTotalOrigem = FTotalDestino = Decimal();
  FDataHoraAlteracao = {};
  FSalvo = false;
  CodigoTransacao = 0;
  ListaTitulosBaixar.clear();
}

// Lines marked 2 stay in their list until a save succeeds, so that RestaurarConta can bring them
// back; this filter hides them meanwhile. The pointers still belong to the list.
QList<TConta*> TTransacao::vivas(const std::vector<std::unique_ptr<TConta>>& lista) {
  QList<TConta*> saida;
  for (const auto& c : lista)
    if (c->Estado != 2) saida << c.get();
  return saida;
}

// The order is origins, calculated origins, destinations, and gravar writes the lines in that
// order. The result is a snapshot of pointers: callers may change the lines through it but must
// not use it after one of them is erased.
std::vector<TConta*> TTransacao::todasAsLinhas() const {
  std::vector<TConta*> saida;
  for (const auto* lista : {&FOrigens, &FOrigensCalc, &FDestinos})
    for (const auto& c : *lista)
      if (c->Estado != 2) saida.push_back(c.get());
  return saida;
}

// The reference stays valid while the list grows, because the vector holds pointers to lines on
// the heap. Indice counts lines marked for removal too: with two live lines and one marked line,
// the next one gets 4.
static TConta& novaLinha(std::vector<std::unique_ptr<TConta>>& lista, TTipoChamada tipo, int escrit, int mov,
                         const QDate& data) {
  auto c = std::make_unique<TConta>();
  c->Tipo = tipo;
  c->CodigoEscrit = escrit;
  c->TipoMovimento = mov;
  c->Indice = static_cast<int>(lista.size()) + 1;
  c->DataCaixa = data;
  lista.push_back(std::move(c));
  return *lista.back();
}

TConta& TTransacao::NovaContaOrigem() {
  return novaLinha(FOrigens, TTipoChamada::Origem, CodigoEscrit, TipoMovOrigem(), DataTransacao);
}
TConta& TTransacao::NovaContaDestino() {
  return novaLinha(FDestinos, TTipoChamada::Destino, CodigoEscrit, TipoMovDestino(), DataTransacao);
}

// A stored line is only marked, and its cash entry is queued for apagarLinhas, while a new line
// has nothing in the database and is dropped at once. A line that is already marked meets neither
// branch, so its cash entry is not queued twice.
void TTransacao::RemoverConta(int hash) {
  for (auto* lista : {&FOrigens, &FOrigensCalc, &FDestinos})
    for (auto it = lista->begin(); it != lista->end(); ++it)
      if ((*it)->HashCode() == hash) {
        if ((*it)->Estado == 1) {
          FCaixasRemovidos.push_back((*it)->CodigoCaixa);
          (*it)->Estado = 2;
        } else if ((*it)->Estado == 0) {
          lista->erase(it);
        }
        // The search has to stop here: after erase the iterator is invalid and the loop must not
        // advance it.
        return;
      }
}

// Reverses RemoverConta for stored lines; a new line was erased and gives false.
bool TTransacao::RestaurarConta(int hash) {
  for (auto* lista : {&FOrigens, &FOrigensCalc, &FDestinos})
    for (auto& c : *lista)
      if (c->HashCode() == hash && c->Estado == 2) {
        c->Estado = 1;
        // Has to go with the change of state. If the number stayed in the list, the next save
        // would delete the cash entry in apagarLinhas and then fail in gravar, whose update would
        // find no row.
        std::erase(FCaixasRemovidos, c->CodigoCaixa);
        return true;
      }
  return false;
}

// A line marked for removal counts as not found, so callers get nullptr for it as they do for an
// unknown hash.
static TConta* acharHash(const std::vector<std::unique_ptr<TConta>>& lista, int hash) {
  for (const auto& c : lista)
    if (c->HashCode() == hash && c->Estado != 2) return c.get();
  return nullptr;
}

TConta* TTransacao::GetContaOrigem(int hash) const { return acharHash(FOrigens, hash); }
TConta* TTransacao::GetContaDestino(int hash) const { return acharHash(FDestinos, hash); }
TConta* TTransacao::GetContaOrigemCalc(int hash) const { return acharHash(FOrigensCalc, hash); }

// ValidarTransacao refuses to save these types. Deletion does not ask here: motivoNaoDeletar
// judges the type number read from the database.
bool TTransacao::Bloqueado() const {
  return TipoAcerto == TTipoAcerto::taIntegracaoLocacao || TipoAcerto == TTipoAcerto::taIntegracaoVenda ||
         TipoAcerto == TTipoAcerto::taIntegracaoIncorporacao;
}

namespace {
// The settings as one save's checks read them: they ask three times (the
// totals, the checks, the histories) and the answer does not change between.
struct ConfiguracaoDaValidacao {
  // Compared with this and not dereferenced. Another TTransacao that reads its settings on the
  // same thread during the checks does not match and goes to the database itself.
  const void* transacao = nullptr;
  int escrit = 0;
  // The outer optional tells whether the row was already asked for, the inner one whether the
  // office has a row. A missing row is therefore remembered too and not searched for again.
  std::optional<std::optional<QVariantList>> linha;
};
// Set by Salvar while it validates and put back by a scope guard; while it is null,
// lerConfiguracao remembers nothing here. Being per thread, it does not reach saves that run on
// other threads.
thread_local ConfiguracaoDaValidacao* gValidacao = nullptr;
}  // namespace

// Returns false and leaves cfg at its defaults when the office has no settings row, so callers
// must test the result before they trust a zero in it.
bool TTransacao::lerConfiguracao(Configuracao& cfg) const {
  ConfiguracaoDaValidacao* v = gValidacao && gValidacao->transacao == this ? gValidacao : nullptr;
  // The remembered row belongs to one office; after a change of CodigoEscrit it would supply
  // another office's accounts.
  if (v && v->escrit != CodigoEscrit) v->linha.reset();
  // Read several times in a save (in a transaction it is prepared once), and
  // once for a batch's saves.
  const auto q =
      v && v->linha
          ? *v->linha
          : LeiturasDoLote::PrimeiraLinha(
                FConexao,
                QStringLiteral(
                    "select DATAINICIOUTILKUX, UTILCENTROCUSTO, INICIOUTILCENTROCUSTO, CONTAJUROSCRED, CONTAMULTACRED,"
                    " CONTATARIFACRED, CONTADESCONTOCRED, CONTAJUROSDEB, CONTAMULTADEB, CONTATARIFADEB, "
                    "CONTADESCONTODEB,"
                    " CODIGOHISTCRED, CODIGOHISTCONTCRED, CODIGOHISTDEB, CODIGOHISTCONTDEB, CODIGOHISTMOVIMENTACAO,"
                    " CODIGOHISTMVTOCONTRP, COMPLHISTCRED, COMPLHISTCONTCRED, COMPLHISTDEB, COMPLHISTCONTDEB"
                    " from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"),
                {CodigoEscrit});
  if (v) {
    v->escrit = CodigoEscrit;
    v->linha = q;
  }
  if (!q) return false;
  const QVariantList& linha = *q;
  cfg.dataInicio = linha.at(0).toDate();
  cfg.usaCentroCusto = linha.at(1).toString().trimmed() == QLatin1String("1");
  cfg.inicioCentroCusto = linha.at(2).toDate();
  int* contas[] = {&cfg.jurosCred, &cfg.multaCred,   &cfg.tarifaCred,  &cfg.descontoCred, &cfg.jurosDeb,
                   &cfg.multaDeb,  &cfg.tarifaDeb,   &cfg.descontoDeb, &cfg.histCred,     &cfg.histContCred,
                   &cfg.histDeb,   &cfg.histContDeb, &cfg.histMov,     &cfg.histContMov};
  // The pointers follow the select list: index 0 takes column 3, CONTAJUROSCRED, and index 13
  // takes column 16, CODIGOHISTMVTOCONTRP. A column added to the select has to be matched in this
  // array and in the fixed indexes around it.
  for (int i = 0; i < 14; ++i) *contas[i] = linha.at(3 + i).toInt();
  cfg.complCred = linha.at(17).toString();
  cfg.complContCred = linha.at(18).toString();
  cfg.complDeb = linha.at(19).toString();
  cfg.complContDeb = linha.at(20).toString();
  return true;
}

// Looks for the rate of exactly this date, with no fallback to an earlier day. A currency of 0 or
// less needs no rate and counts as 1. A missing rate also returns 1 but clears *achou, so the
// totals can still be computed while validarLinha reports the gap. The flag is written without a
// test, so achou must point to a bool.
Decimal TTransacao::cotacao(int moeda, const QDate& data, bool* achou) const {
  *achou = true;
  if (moeda <= 0) return 1;
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select VALORCOTACAO from KUXCOTACAO where CODIGOMOEDA = ? and DATACOTACAO = ?"), {moeda, data});
  if (q.next()) return dec(q.value(0));
  *achou = false;
  return 1;
}

// Rebuilds the calculated origin lines from the charges of the title lines, then refreshes rates
// and both totals. Stored calculated lines are matched by account and changed in place, which lets
// them keep their cash entry. It has to run again after a change of lines, amounts or date before
// the balance is tested; ValidarTransacao starts with it for that reason.
void TTransacao::RecalcularTotais() {
  // The charges come from title lines of a receipt or a payment: a movement,
  // or lines without titles, read no settings for them.
  const bool comTitulos =
      std::any_of(FOrigens.begin(), FOrigens.end(), [](const auto& c) { return c->Estado != 2 && c->Titulo; });
  Configuracao cfg;
  const bool temCfg = Finalidade != TFinalidadeAcerto::tsMovimentacao && comTitulos && lerConfiguracao(cfg);
  // Calculated origins: one line per charge account, from the title lines.
  struct Encargo {
    // A pointer to member lets one loop add up four different amounts of the line.
    Decimal TConta::*campo;
    int conta;
    int tipo;
  };
  std::vector<Encargo> encargos;
  const bool receber = Finalidade == TFinalidadeAcerto::tsRecebimento;
  if (temCfg) {
    const int mov = TipoMovOrigem();
    // The discount runs against the other three charges, so it takes the opposite movement. With
    // mov 1, interest of 10.00 and a discount of 4.00 on the same account give +6.00; with equal
    // amounts they give zero and no line is made.
    encargos = {{&TConta::ValorJuro, receber ? cfg.jurosCred : cfg.jurosDeb, mov},
                {&TConta::ValorMulta, receber ? cfg.multaCred : cfg.multaDeb, mov},
                {&TConta::ValorTarifa, receber ? cfg.tarifaCred : cfg.tarifaDeb, mov},
                {&TConta::ValorDesconto, receber ? cfg.descontoCred : cfg.descontoDeb, -mov}};
  }
  QHash<int, Decimal> assinado;  // account -> movement x local amount; a charge and a discount on one account net out
  for (const Encargo& e : encargos) {
    // A charge whose account is not configured gets no calculated line and so does not enter the
    // totals.
    if (e.conta <= 0) continue;
    // Each line's charge is rounded before it is added: two charges of 1.004 at rate 1 make 1.00 +
    // 1.00 = 2.00, whereas rounding their sum of 2.008 would make 2.01.
    for (const auto& c : FOrigens)
      if (c->Estado != 2 && c->Titulo)
        assinado[e.conta] += RoundValor(((*c).*(e.campo)) * c->Cotacao, 2) * Decimal(e.tipo);
  }
  QHash<int, std::pair<int, Decimal>> desejadas;  // account -> (movement, amount)
  // The sign moves into the movement and the amount becomes positive: -4.00 is kept as movement -1
  // with 4.00. Accounts that net to zero are left out.
  for (auto it = assinado.begin(); it != assinado.end(); ++it)
    if (!it.value().isZero()) desejadas.insert(it.key(), {it.value().sign(), it.value().abs()});
  // A line whose account is still wanted is updated and its account taken out of desejadas, so
  // what remains there afterwards needs a new line. A line no longer wanted is marked 2 with its
  // cash entry queued if it is stored, or dropped if it is new.
  for (auto& c : FOrigensCalc) {
    // A marked line is not revived here. If its account is wanted again, the account stays in
    // desejadas and a fresh line is made for it.
    if (c->Estado == 2) continue;
    auto it = desejadas.find(c->CodigoConta);
    if (it == desejadas.end() || it.value().second.isZero()) {
      if (c->Estado == 1) FCaixasRemovidos.push_back(c->CodigoCaixa);
      // The value -1 lasts only until the erase_if after the loop; erasing at this point would
      // invalidate the iteration.
      c->Estado = c->Estado == 1 ? 2 : -1;
      continue;
    }
    c->TipoMovimento = it.value().first;
    c->ValorConta = it.value().second;
    desejadas.erase(it);
  }
  std::erase_if(FOrigensCalc, [](const auto& c) { return c->Estado == -1; });
  QList<int> novas = desejadas.keys();
  // QHash returns its keys in no fixed order. Sorting them gives the new lines, and their Indice,
  // the same order on each run.
  std::sort(novas.begin(), novas.end());
  for (int conta : novas) {
    TConta& c = novaLinha(FOrigensCalc, TTipoChamada::OrigemCalc, CodigoEscrit, desejadas[conta].first, DataTransacao);
    c.SetCodigoConta(conta, FConexao);
    c.ValorConta = desejadas[conta].second;
    c.CodigoHistCtb = receber ? cfg.histCred : cfg.histDeb;
  }
  FTotalOrigem = FTotalDestino = Decimal();
  for (TConta* c : todasAsLinhas()) {
    bool achou = true;
    // The lines follow the transaction's current office and date, so changing DataTransacao also
    // changes the rate they are valued at.
    c->CodigoEscrit = CodigoEscrit;
    c->DataCaixa = DataTransacao;
    c->Cotacao = cotacao(c->CodigoMoeda, DataTransacao, &achou);
    // The totals are signed by movement, which is why gravar and gravarPorTitulo take the absolute
    // value of FTotalOrigem.
    const Decimal v = c->valorLocalMovimento() * Decimal(c->TipoMovimento);
    (c->Tipo == TTipoChamada::Destino ? FTotalDestino : FTotalOrigem) += v;
  }
}

// Checks one line against the database. Problems are reported through erro and the checks go on,
// so one run can show several; only a missing account ends it early, because the remaining checks
// would have no account to work with.
void TTransacao::validarLinha(const TConta& c) {
  const auto q = LeiturasDoLote::PrimeiraLinha(
      FConexao,
      QStringLiteral(
          "select TIPOCONTA, coalesce(EHPLANOESPEC, '0'), CODIGOESCRITORIO from KUXCONTA where CODIGOCONTA = ?"),
      {c.CodigoConta});
  // An account flagged '1' belongs to a single office. Used from another office it is reported as
  // not found, just like a number that does not exist.
  if (!q || (q->at(1).toString().trimmed() == QLatin1String("1") && q->at(2).toInt() != CodigoEscrit)) {
    erro(TKuxMensagens::ContaNaoLocalizada());
    return;
  }
  if (q->at(0).toInt() != 2) erro(TKuxMensagens::ContaAnalitica());
  if (c.ValorConta.sign() <= 0) erro(TKuxMensagens::ZeroNegativo());
  bool achou = true;
  // The rate held in the line cannot tell a genuine 1 from the fallback for a missing one, so the
  // lookup is repeated for its flag.
  cotacao(c.CodigoMoeda, DataTransacao, &achou);
  if (!achou) {
    QSqlQuery m =
        FConexao.ExecuteQuery(QStringLiteral("select NOMEMOEDA from KUXMOEDA where CODIGOMOEDA = ?"), {c.CodigoMoeda});
    erro(TKuxMensagens::MoedaSemCotacao(m.next() ? m.value(0).toString() : QString::number(c.CodigoMoeda),
                                        DataTransacao));
  }
  if (c.Titulo && !linhaFaturamento(c)) {
    const TTitulo& t = *c.Titulo;
    // Computes what is open on the title with this transaction's own write-offs left out, so that
    // saving an edit does not count them twice. For a title of 100.00 with 60.00 written off by
    // others, 40.00 is open: 35.00 plus a discount of 5.00 passes, 35.00 plus 6.00 does not. "is
    // distinct from" also keeps write-offs that carry no transaction number in the sum.
    QSqlQuery tq = FConexao.ExecuteQuery(
        nomesTitulo(t.Tipo,
                    QStringLiteral("select P.{VAL} - coalesce((select sum(B.VALORBAIXA + coalesce(B.VALORDESCBAIXA,"
                                   " 0)) from {B} B where B.CODIGOESCRIT = P.CODIGOESCRIT and B.{CAB} = P.{CAB} and"
                                   " B.{TIT} = P.{TIT} and B.CODIGOACERTO is distinct from ?), 0) from {T} P"
                                   " where P.CODIGOESCRIT = ? and P.{CAB} = ? and P.{TIT} = ?")),
        {CodigoTransacao, t.CodigoEscrit, t.CodigoCab, t.CodigoTitulo});
    // A title of type 1 fits only a receipt and one of type 2 only a payment.
    const TFinalidadeAcerto operacao = t.Tipo == 1 ? TFinalidadeAcerto::tsRecebimento : TFinalidadeAcerto::tsPagamento;
    // tq.next() is the last operand, so the else branch is reached with the query standing on its
    // row and value(0) can be read there.
    if ((t.Tipo != 1 && t.Tipo != 2) || t.CodigoEscrit != CodigoEscrit || Finalidade != operacao || !tq.next())
      erro(TKuxMensagens::TituloNaoLocalizado());
    else if (c.ValorConta + c.ValorDesconto > dec(tq.value(0)))
      erro(TKuxMensagens::ContaMaiorQueTitulo());
  }
  QSet<qint64> centros;
  Decimal soma;
  for (const auto& r : c.Rateios()) {
    if (r->Estado == 2) continue;
    if (r->Valor.sign() <= 0) erro(TKuxMensagens::ZeroNegativo());
    QSqlQuery cc =
        FConexao.ExecuteQuery(QStringLiteral("select TIPOCENTROCUSTO from KUXCENTROCUSTO where CODIGOCENTROCUSTO = ?"),
                              {r->CodigoCentroCusto});
    if (!cc.next())
      erro(TKuxMensagens::CodigoCentroCustoNaoLocalizado());
    else if (cc.value(0).toInt() != 2)
      erro(TKuxMensagens::CentroCustoAnalitica());
    else if (!CentroCustoPermitido(c.CodigoConta, r->CodigoCentroCusto, FConexao))
      erro(TKuxMensagens::RelContaCenCustoValConta());
    // A cost centre may appear once among the live shares of a line; shares marked for removal
    // were skipped above and do not count.
    if (centros.contains(r->CodigoCentroCusto)) erro(TKuxMensagens::CentroCustoJaCadastrado());
    centros.insert(r->CodigoCentroCusto);
    // Rounded as gravar stores it, so the limit is tested against the amounts that reach
    // KUXCAIXACUSTO. A sum below the cash entry is accepted.
    soma += RoundValor(r->Valor, 2);
  }
  if (soma > c.ValorMovimento()) erro(TKuxMensagens::RateioMaiorLimite());  // the shares split the cash entry
  Decimal cheques;
  bool temCheque = false;
  for (const auto& ch : c.Cheques())
    if (ch->Estado != 2) {
      temCheque = true;
      cheques += ch->Valor;
    }
  // The cheques must add up exactly to the line's amount. A line without live cheques is exempt,
  // and temCheque tells that case from cheques that add up to zero.
  if (temCheque && cheques != c.ValorConta) erro(TKuxMensagens::ChequesDiferemConta());
}

// Collects the problems in FMensagens; an empty list afterwards is what lets Salvar continue. The
// totals are recomputed first because that also builds the charge lines, which are then checked
// and balanced like the others.
void TTransacao::ValidarTransacao() {
  FMensagens.clear();
  RecalcularTotais();
  Configuracao cfg;
  // Without settings the charge lines could not be built, so a balance check would mislead. The
  // run stops with this one message.
  if (!lerConfiguracao(cfg)) {
    erro(TKuxMensagens::ConfiguracaoNaoLocalizada());
    return;
  }
  if (cfg.dataInicio.isValid() && DataTransacao < cfg.dataInicio)
    erro(TKuxMensagens::DataMenorQueInicialControleCaixa());
  if (TipoAcerto == TTipoAcerto::taNegociacao)
    erro(TKuxMensagens::NaoEhTransacao());
  else if (Bloqueado())
    erro(TKuxMensagens::TransacaoBloqueada());
  if (ContasOrigem().isEmpty() || ContasDestino().isEmpty()) erro(TKuxMensagens::TransacaoSemOrigemDestino());
  QSet<QPair<int, int>> titulos;
  bool faturamento = false;
  for (TConta* c : todasAsLinhas()) {
    validarLinha(*c);
    if (c->Titulo && c->Titulo->Tipo == TipoTituloFaturamento) {
      faturamento = true;  // its lines share the title by design
    } else if (c->Titulo) {
      const QPair<int, int> chave{c->Titulo->Tipo * c->Titulo->CodigoCab, c->Titulo->CodigoTitulo};
      if (titulos.contains(chave)) erro(TKuxMensagens::TituloRepetido());
      titulos.insert(chave);
    }
  }
  // There is no tolerance: a difference of 0.01 is enough to refuse the transaction.
  if (!Saldo().isZero()) erro(TKuxMensagens::TransacaoDesbalanceada(FormatarDecimal(Saldo().abs())));
  // Billing receivables are checked after the loop, once per document, because several lines can
  // share one receivable and no single line shows its total.
  if (faturamento) validarRecebimentos();
}

// ---- receipts of the finance module's receivables ----

struct TTransacao::Recebimento {
  QString documento;
  // valor is kept net of troco: recebimentos subtracts the change while it adds up the lines.
  Decimal valor, multa, juro, desconto, tarifa, troco;
};

static QString semCadastroRecebimentos() {
  return QStringLiteral(
             "O recebimento de contas a receber do faturamento é gravado pelo cadastro de recebimentos"
             " (%1), ausente nesta instalação: nada foi gravado.")
      .arg(TTransacao::ClasseRecebimentos);
}

// The receipts this transaction wrote: linked to it and of origin 4. A
// settlement the receipts register wrote for its own receipt is linked too,
// but its receipt belongs to the register.
static const char* const kRecebimentosDaTransacao =
    "T_T.ORIGEMDADO = 4 and exists (select 1 from KUXACERTOCXFINCR L where L.CODIGOESCRIT = T_T.CODIGOESCRIT and"
    " L.NUMERODCTOCR = T_T.NUMERODCTOCR and L.SEQCR = T_T.SEQCR and L.CODIGOESCRIT = ? and L.CODIGOACERTO = ?)";

// One receipt per receivable: what its unified lines hold, as the user sees it.
std::vector<TTransacao::Recebimento> TTransacao::recebimentos() const {
  // Several unified lines of the same document are added into one entry. A unified line of 105.00
  // with 5.00 of change becomes a receipt of 100.00, with the 5.00 kept apart in troco.
  std::vector<Recebimento> saida;
  QList<const TConta*> vistas;
  for (const TConta* c : ContasOrigem()) {
    if (!linhaFaturamento(*c)) continue;
    // A billing line without a unified line stands for itself, so its own amounts are used.
    const TConta* u = c->ContaUnificada ? c->ContaUnificada.get() : c;
    // Lines built from one unified line hold the same pointer. Without this test two lines of a
    // 100.00 receipt would be counted as 200.00.
    if (vistas.contains(u)) continue;
    vistas << u;
    const QString doc = c->Titulo->Documento.trimmed();
    auto it = std::find_if(saida.begin(), saida.end(), [&doc](const Recebimento& r) { return r.documento == doc; });
    if (it == saida.end()) it = saida.insert(saida.end(), Recebimento{doc, {}, {}, {}, {}, {}, {}});
    // The change was handed back: the receivable received the rest.
    it->valor += u->ValorConta - u->ValorTroco;
    it->multa += u->ValorMulta;
    it->juro += u->ValorJuro;
    it->desconto += u->ValorDesconto;
    it->tarifa += u->ValorTarifa;
    it->troco += u->ValorTroco;
  }
  return saida;
}

void TTransacao::validarRecebimentos() {
  // Tested during validation so that an absent register becomes an ordinary message here, before
  // cadastroRecebimentos would throw in the middle of the writing.
  if (!FindClassInfo(ClasseRecebimentos)) {
    erro(semCadastroRecebimentos());
    return;
  }
  for (const Recebimento& r : recebimentos()) {
    // What is still open, this transaction's own receipts counted back.
    const auto aberto = FConexao.PrimeiraLinha(
        QStringLiteral("select CR.VALORCR - coalesce((select sum(R.VALORRCTOCR + coalesce(R.DESCONTORCTOCR, 0)) from"
                       " CONTARECEBIDA R where R.CODIGOESCRIT = CR.CODIGOESCRIT and R.NUMERODCTOCR = CR.NUMERODCTOCR"
                       " and not (R.ORIGEMDADO = 4 and exists (select 1 from KUXACERTOCXFINCR L where L.CODIGOESCRIT ="
                       " R.CODIGOESCRIT and L.NUMERODCTOCR = R.NUMERODCTOCR and L.SEQCR = R.SEQCR and L.CODIGOACERTO ="
                       " ?))), 0) from CONTARECEBER CR where CR.CODIGOESCRIT = ? and CR.NUMERODCTOCR = ?"),
        {CodigoTransacao, CodigoEscrit, r.documento});
    if (!aberto) {
      erro(TKuxMensagens::TituloNaoLocalizado());
      continue;
    }
    // Take a receivable of 500.00 with 300.00 received elsewhere and 200.00 by this transaction's
    // stored receipt. The query leaves the latter out, so 200.00 is open and saving the same
    // 200.00 again passes.
    if (r.valor + r.desconto > dec(aberto->value(0))) erro(TKuxMensagens::ContaMaiorQueTitulo());
  }
}

namespace {

// Creates the receipts register ready for use by this transaction. It throws instead of returning
// null, since its callers use the result at once. The class is tested here as well because Deletar
// arrives without having passed through validarRecebimentos.
DMPtr<TnDMClientDataSet> cadastroRecebimentos() {
  if (!FindClassInfo(TTransacao::ClasseRecebimentos)) throw Error(semCadastroRecebimentos());
  DMPtr<TnDMClientDataSet> dm = CriarDMNovoAs<TnDMClientDataSet>(TTransacao::ClasseRecebimentos);
  if (!dm) throw Error(semCadastroRecebimentos());
  // The transaction books the cash itself: the register writes the receipt
  // (origin 4), keeps the receivable's status and credit, and lets this
  // transaction change receipts it settled.
  dm->setProperty("IntegrarTransacao", false);
  dm->setProperty("EdicaoPelaTransacao", true);
  dm->SetImportacao(true);
  dm->SetPodeConfigurarVisual(false);
  return dm;
}

// All the rows or none, inside the caller's transaction; the register's own
// texts of a refused row come back as the error.
void aplicarRecebimentos(TnDMClientDataSet& dm) {
  QStringList erros;
  auto anterior = dm.nDataSetProvider.OnReconcileError;
  // The handler already installed runs first, then its decision is replaced by Abort so that a
  // refused row is not skipped. Equal texts are kept once.
  dm.nDataSetProvider.OnReconcileError = [&](const Delta& d, const QString& e, UpdateKind k, ReconcileAction& a) {
    if (anterior) anterior(d, e, k, a);
    if (!erros.contains(e)) erros << e;
    a = ReconcileAction::Abort;
  };
  // The handler refers to local variables of this function, so the previous one has to be back in
  // place before they go out of scope, also when an exception leaves.
  const auto restaurar = qScopeGuard([&] { dm.nDataSetProvider.OnReconcileError = anterior; });
  // Refused rows are turned into an exception, which takes the surrounding save or deletion down
  // with them instead of leaving it without its receipts.
  if (dm.ApplyUpdates(0) > 0)
    throw Error(QStringLiteral("Recebimento não gravado: %1").arg(erros.join(QLatin1Char(' '))));
}

}  // namespace

// Deletes the receipts this transaction wrote. It has to run before apagarLinhas, because the
// receipts are found through the rows of KUXACERTOCXFINCR that apagarLinhas deletes.
void TTransacao::removerRecebimentos(int codigoAcerto) {
  if (codigoAcerto <= 0) return;
  // Without a link there is nothing of the finance module's to read.
  if (!FConexao.PrimeiraLinha(QStringLiteral("select first 1 1 from KUXACERTOCXFINCR where CODIGOESCRIT = ? and"
                                             " CODIGOACERTO = ?"),
                              {CodigoEscrit, codigoAcerto}))
    return;
  const QString condicao = QLatin1String(kRecebimentosDaTransacao);
  QString contagem = condicao;
  // The shared condition is written for the alias T_T, while this count names the table R, so the
  // prefix is exchanged.
  contagem.replace(QLatin1String("T_T."), QLatin1String("R."));
  const auto n = FConexao.PrimeiraLinha(QStringLiteral("select count(*) from CONTARECEBIDA R where ") + contagem,
                                        {CodigoEscrit, codigoAcerto});
  // A link may point to a receipt of another origin, which is not this transaction's to delete.
  // With nothing of its own left to remove, the register is not even created.
  if (!n || n->value(0).toInt() == 0) return;
  DMPtr<TnDMClientDataSet> dm = cadastroRecebimentos();
  dm->AbrirCondicao(condicao, {CodigoEscrit, codigoAcerto});
  Dataset& ds = dm->nClientDataSet;
  // Removing a row shrinks the dataset, so the loop takes the first row until none is left. The
  // deletions are sent together by aplicarRecebimentos.
  while (!ds.isEmpty()) {
    ds.first();
    ds.remove();
  }
  aplicarRecebimentos(*dm);
}

// Writes one receipt per receivable and then links it to the transaction. On an edit, gravar has
// already called removerRecebimentos, so the earlier receipts of this transaction are gone and the
// numbering continues from those that remain.
void TTransacao::gravarRecebimentos(int codigoAcerto) {
  const std::vector<Recebimento> recs = recebimentos();
  if (recs.empty()) return;
  DMPtr<TnDMClientDataSet> dm = cadastroRecebimentos();
  // A condition that no row meets opens the dataset with its fields but without existing receipts.
  dm->AbrirCondicao(QStringLiteral("1 = 0"));
  const auto cfg = FConexao.PrimeiraLinha(
      QStringLiteral("select INTEGRARRCTOCAIXA, CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTOJURO,"
                     " CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA from"
                     " CFGESCRITORIO where CODIGOESCRIT = ?"),
      {CodigoEscrit});
  const bool integra = cfg && cfg->value(0).toString().trimmed() == QLatin1String("1");
  // The bank account the money went into, when it is one.
  QVariant caixaConta;
  const QList<TConta*> destinos = ContasDestino();
  // With several destinations there is no single account to name, so the column is left unset.
  if (destinos.size() == 1) {
    const auto cc = FConexao.PrimeiraLinha(
        QStringLiteral("select first 1 CODIGOCAIXACONTA from CAIXACONTA where CODIGOCAIXAPLANO = ? order by 1"),
        {destinos.front()->CodigoConta});
    if (cc) caixaConta = cc->value(0);
  }
  Dataset& ds = dm->nClientDataSet;
  QList<QPair<QString, int>> chaves;
  for (const Recebimento& r : recs) {
    const auto ultimo = FConexao.PrimeiraLinha(
        QStringLiteral("select coalesce(max(SEQCR), 0) from CONTARECEBIDA where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
        {CodigoEscrit, r.documento});
    // Continues the numbering of the receivable: after a highest number of 2 comes 3, and the
    // first receipt gets 1. recebimentos gives one entry per document, so rows still waiting in ds
    // cannot claim the same number.
    const int seq = (ultimo ? ultimo->value(0).toInt() : 0) + 1;
    const auto receber = FConexao.PrimeiraLinha(
        QStringLiteral("select CODIGOCAIXAPLANO, SERIENS, NUMERONS from CONTARECEBER where CODIGOESCRIT = ? and"
                       " NUMERODCTOCR = ?"),
        {CodigoEscrit, r.documento});
    ds.append();
    ds["CODIGOESCRIT"].setValue(CodigoEscrit);
    ds["NUMERODCTOCR"].setValue(r.documento);
    ds["SEQCR"].setValue(seq);
    ds["DATARCTOCR"].setValue(DataTransacao);
    ds["VALORRCTOCR"].setValue(r.valor.toVariant());
    ds["MULTARCTOCR"].setValue(r.multa.toVariant());
    ds["JURORCTOCR"].setValue(r.juro.toVariant());
    ds["DESCONTORCTOCR"].setValue(r.desconto.toVariant());
    ds["VALORTARIFA"].setValue(r.tarifa.toVariant());
    ds["VALORDEVOLVER"].setValue(Decimal().toVariant());
    if (!caixaConta.isNull()) ds["CODIGOCAIXACONTA"].setValue(caixaConta);
    if (integra) {
      // The plan columns the register asks for when the office integrates receipts.
      if (receber && receber->value(0).toInt() > 0 && receber->value(1).isNull() && receber->value(2).isNull())
        ds["CODIGOCAIXAPLANOCR"].setValue(receber->value(0).toInt());
      // The names follow columns 1 to 4 of the settings query: fine, interest, discount, fee. The
      // two lists have to be changed together. integra is true only if the row exists, so cfg can
      // be dereferenced here.
      const char* const planos[] = {"CODIGOCAIXAPLANOCRMULTA", "CODIGOCAIXAPLANOCRJURO", "CODIGOCAIXAPLANOCRDCTO",
                                    "CODIGOCAIXAPLANOTARIFA"};
      for (int i = 0; i < 4; ++i)
        if (cfg->value(1 + i).toInt() > 0) ds[QLatin1String(planos[i])].setValue(cfg->value(1 + i).toInt());
    }
    ds["CODIGOUSUARIO"].setValue(FConexao.codigoUsuario());
    ds["DATAHORALCTO"].setValue(QDateTime::currentDateTime());
    ds["ORIGEMDADO"].setValue(4);
    try {
      ds.post();
    } catch (...) {
      // Discards the half-filled row before the error travels on, so the dataset is not left in
      // the middle of an insertion.
      ds.cancel();
      throw;
    }
    chaves << QPair<QString, int>{r.documento, seq};
  }
  aplicarRecebimentos(*dm);
  // The links are inserted once the register has accepted the receipts. removerRecebimentos and
  // carregarRecebimentos find the receipts through them later, so a receipt without its link would
  // no longer be recognised as this transaction's.
  for (const auto& [doc, seq] : chaves)
    FConexao.ExecuteDirect(QStringLiteral("insert into KUXACERTOCXFINCR (CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR,"
                                          " SEQCR) values (?, ?, ?, ?)"),
                           {CodigoEscrit, codigoAcerto, doc, seq});
}

// The unified lines of a stored billing receipt: one per receivable, from the
// receipts this transaction wrote, shared by the lines built from it.
void TTransacao::carregarRecebimentos() {
  // Keyed by document, so later lines of the same receivable receive the same shared object;
  // recebimentos depends on that identity to count it once.
  QHash<QString, std::shared_ptr<TConta>> unificadas;
  for (const auto& c : FOrigens) {
    if (!linhaFaturamento(*c)) continue;
    const QString doc = c->Titulo->Documento;
    auto it = unificadas.find(doc);
    if (it == unificadas.end()) {
      QString condicao = QLatin1String(kRecebimentosDaTransacao);
      condicao.replace(QLatin1String("T_T."), QLatin1String("R."));
      const auto r = FConexao.PrimeiraLinha(
          QStringLiteral("select count(*), sum(R.VALORRCTOCR), sum(R.MULTARCTOCR), sum(R.JURORCTOCR),"
                         " sum(R.DESCONTORCTOCR), sum(R.VALORTARIFA) from CONTARECEBIDA R"
                         " where R.NUMERODCTOCR = ? and ") +
              condicao,
          {doc, CodigoEscrit, CodigoTransacao});
      auto u = std::make_shared<TConta>();
      u->CodigoEscrit = CodigoEscrit;
      u->DataCaixa = DataTransacao;
      u->Titulo = std::make_unique<TTitulo>(*c->Titulo);
      // The title's own account is preferred; the line's account serves when the receivable
      // supplied none.
      u->SetCodigoConta(c->Titulo->CodigoConta > 0 ? c->Titulo->CodigoConta : c->CodigoConta, FConexao);
      u->LimparRateio();
      u->TipoMovimento = TipoMovOrigem();
      u->CodigoHistCtb = c->CodigoHistCtb;
      u->Estado = 1;
      // An aggregate query returns a row even when nothing matches, so the count is what tells an
      // absent receipt from one with zero amounts.
      if (r && r->value(0).toInt() > 0) {
        u->ValorConta = dec(r->value(1));
        u->ValorMulta = dec(r->value(2));
        u->ValorJuro = dec(r->value(3));
        u->ValorDesconto = dec(r->value(4));
        u->ValorTarifa = dec(r->value(5));
      }
      it = unificadas.insert(doc, u);
    }
    // The change rides on the first line of its receipt.
    it.value()->ValorTroco += c->ValorTroco;
    // Reverses the subtraction in recebimentos: a receipt stored as 100.00 with 5.00 of change is
    // shown as 105.00, and saving it again yields 100.00.
    it.value()->ValorConta += c->ValorTroco;
    c->ContaUnificada = it.value();
  }
}

// A payable instalment after its write-offs changed: the row is locked
// first, then its balance recomputed, so two users settling it at once
// cannot both pass.
void TTransacao::recalcularTitulo(int tipo, int escrit, int cab, int titulo, bool conferir) {
  const QVariantList chave{escrit, cab, titulo};
  // Setting the balance to itself changes no data but takes the row's lock, which is held until
  // the transaction ends. No row touched means that the title does not exist.
  if (FConexao.ExecuteDirect(nomesTitulo(tipo, QStringLiteral("update {T} set {SAL} = {SAL} where CODIGOESCRIT = ? and"
                                                              " {CAB} = ? and {TIT} = ?")),
                             chave) == 0)
    throw Error(TKuxMensagens::TituloNaoLocalizado());
  QSqlQuery q = FConexao.ExecuteQuery(
      nomesTitulo(tipo,
                  QStringLiteral("select P.{VAL}, (select coalesce(sum(B.VALORBAIXA + coalesce(B.VALORDESCBAIXA, 0)),"
                                 " 0) from {B} B where B.CODIGOESCRIT = P.CODIGOESCRIT and B.{CAB} = P.{CAB} and"
                                 " B.{TIT} = P.{TIT}), (select count(*) from {B} B where B.CODIGOESCRIT ="
                                 " P.CODIGOESCRIT and B.{CAB} = P.{CAB} and B.{TIT} = P.{TIT}) from {T} P where"
                                 " P.CODIGOESCRIT = ? and P.{CAB} = ? and P.{TIT} = ?")),
      chave);
  q.next();
  const Decimal saldo = dec(q.value(0)) - dec(q.value(1));
  // Checked while writing, when a settlement beyond the title's value must fail. While undoing,
  // conferir is false, so that removing a write-off is not blocked by a balance that is still
  // negative.
  if (conferir && saldo.sign() < 0) throw Error(TKuxMensagens::ContaMaiorQueTitulo());
  // Without write-offs the title is open (1), with nothing left to pay it is settled (3),
  // otherwise it is partly settled (2). For a title of 100.00, write-offs of 40.00 plus 10.00
  // leave 50.00 and give 2; a further 50.00 gives 3.
  const int situacao = q.value(2).toInt() == 0 ? 1 : (saldo.sign() <= 0 ? 3 : 2);
  // A negotiated or cancelled receivable keeps its situation.
  FConexao.ExecuteDirect(nomesTitulo(tipo, QStringLiteral("update {T} set {SAL} = ?, {SIT} = case when {SIT} in (4, 5)"
                                                          " and ? = 1 then {SIT} else ? end where CODIGOESCRIT = ? and"
                                                          " {CAB} = ? and {TIT} = ?")),
                         {saldo.toVariant(), tipo, situacao, escrit, cab, titulo});
  if (tipo == 1) return;  // the receivables header keeps no situation
  // The header: paid when every instalment is, partly paid when any was touched.
  FConexao.ExecuteDirect(
      QStringLiteral("update KUXCONTAPAGARCAB H set SITUACAOPAG = case"
                     " when not exists (select 1 from KUXCONTAPAGAR P where P.CODIGOESCRIT = H.CODIGOESCRIT and"
                     " P.CODIGOPAGARCAB = H.CODIGOPAGARCAB and P.SITUACAOPAG <> 3) then 3"
                     " when exists (select 1 from KUXCONTAPAGAR P where P.CODIGOESCRIT = H.CODIGOESCRIT and"
                     " P.CODIGOPAGARCAB = H.CODIGOPAGARCAB and P.SITUACAOPAG in (2, 3)) then 2 else 1 end"
                     " where H.CODIGOESCRIT = ? and H.CODIGOPAGARCAB = ?"),
      {escrit, cab});
}

// Removes the transaction's write-offs and recomputes the titles they touched. Both types are
// searched, whatever the current purpose, since it may have been changed after the transaction was
// stored. The titles must be listed before the delete, which erases the only record of them used
// here.
void TTransacao::desfazerTitulos(int codigoAcerto) {
  for (int tipo : {2, 1}) {
    QSqlQuery q = FConexao.ExecuteQuery(
        nomesTitulo(
            tipo, QStringLiteral("select distinct {CAB}, {TIT} from {B} where CODIGOESCRIT = ? and CODIGOACERTO = ?")),
        {CodigoEscrit, codigoAcerto});
    QList<QPair<int, int>> titulos;
    while (q.next()) titulos << QPair<int, int>{q.value(0).toInt(), q.value(1).toInt()};
    FConexao.ExecuteDirect(
        nomesTitulo(tipo, QStringLiteral("delete from {B} where CODIGOESCRIT = ? and CODIGOACERTO = ?")),
        {CodigoEscrit, codigoAcerto});
    for (const auto& t : titulos) recalcularTitulo(tipo, CodigoEscrit, t.first, t.second, false);
  }
}

// Links and lines of a stored transaction; `tudo` also takes its cash entries.
void TTransacao::apagarLinhas(int codigoAcerto, bool tudo) {
  const QVariantList chave{CodigoEscrit, codigoAcerto};
  // The shares go first because they are found through KUXACERTOCX, which is emptied below.
  FConexao.ExecuteDirect(
      QStringLiteral("delete from KUXCAIXACUSTO where CODIGOESCRIT = ? and CODIGOCAIXA in (select"
                     " X.CODIGOCAIXA from KUXACERTOCX X where X.CODIGOESCRIT = ? and X.CODIGOACERTO = ?)"),
      {CodigoEscrit, CodigoEscrit, codigoAcerto});
  QList<int> caixas;
  // For a full deletion the cash numbers have to be collected while KUXACERTOCX still holds them.
  if (tudo) {
    QSqlQuery q = FConexao.ExecuteQuery(
        QStringLiteral("select CODIGOCAIXA from KUXACERTOCX where CODIGOESCRIT = ? and CODIGOACERTO = ?"), chave);
    while (q.next()) caixas << q.value(0).toInt();
  }
  for (const char* t :
       {"KUXACERTOCP", "KUXACERTOCR", "KUXACERTOCH", "KUXACERTOCXFINCR", "KUXACERTOCXFINSERVICONOTA", "KUXACERTOCX"})
    FConexao.ExecuteDirect(
        QStringLiteral("delete from %1 where CODIGOESCRIT = ? and CODIGOACERTO = ?").arg(QLatin1String(t)), chave);
  // On an edit only the entries of removed lines are deleted; the remaining ones keep their number
  // and are updated in place by gravar.
  if (!tudo) caixas = QList<int>(FCaixasRemovidos.begin(), FCaixasRemovidos.end());
  for (int caixa : caixas)
    FConexao.ExecuteDirect(QStringLiteral("delete from KUXCAIXA where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
                           {CodigoEscrit, caixa});
}

// The history rows this transaction wrote go, each cheque back to the status
// of its last remaining row; a cheque left without rows was created here.
void TTransacao::desfazerCheques(int codigoAcerto) {
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select D.CODIGOCHEQUE, D.SEQCHEQUEDET, C.NUMEROCHEQUE from CHEQUEDETALHE D join KUXCHEQUE C on"
                     " C.CODIGOESCRIT = D.CODIGOESCRIT and C.CODIGOCHEQUE = D.CODIGOCHEQUE where D.CODIGOESCRIT = ? and"
                     " D.CODIGOACERTO = ?"),
      {CodigoEscrit, codigoAcerto});
  QList<int> cheques;
  while (q.next()) {
    const int cheque = q.value(0).toInt();
    QSqlQuery depois = FConexao.ExecuteQuery(
        QStringLiteral("select first 1 coalesce(CODIGOACERTO, 0) from CHEQUEDETALHE where CODIGOESCRIT = ? and"
                       " CODIGOCHEQUE = ? and SEQCHEQUEDET > ? order by SEQCHEQUEDET"),
        {CodigoEscrit, cheque, q.value(1).toInt()});
    // A later history row means the cheque has moved on since, and its current status is no longer
    // this transaction's to take back. The exception comes before the first delete of this method.
    if (depois.next()) throw Error(TKuxMensagens::ChequeMovimentadoDepois(q.value(2).toInt(), depois.value(0).toInt()));
    cheques << cheque;
  }
  FConexao.ExecuteDirect(QStringLiteral("delete from CHEQUEDETALHE where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                         {CodigoEscrit, codigoAcerto});
  FConexao.ExecuteDirect(QStringLiteral("delete from KUXACERTOCH where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                         {CodigoEscrit, codigoAcerto});
  // With this transaction's rows gone, the highest remaining sequence gives the status. If row 1
  // was written earlier and row 2 here, row 2 is deleted and the status of row 1 returns to
  // KUXCHEQUE.
  for (int cheque : cheques) {
    QSqlQuery ultimo =
        FConexao.ExecuteQuery(QStringLiteral("select first 1 STATUSCHEQUE from CHEQUEDETALHE where"
                                             " CODIGOESCRIT = ? and CODIGOCHEQUE = ? order by SEQCHEQUEDET desc"),
                              {CodigoEscrit, cheque});
    if (ultimo.next())
      FConexao.ExecuteDirect(
          QStringLiteral("update KUXCHEQUE set STATUSCHEQUE = ? where CODIGOESCRIT = ? and CODIGOCHEQUE = ?"),
          {ultimo.value(0).toInt(), CodigoEscrit, cheque});
    else
      FConexao.ExecuteDirect(QStringLiteral("delete from KUXCHEQUE where CODIGOESCRIT = ? and CODIGOCHEQUE = ?"),
                             {CodigoEscrit, cheque});
  }
}

// Writes for each live cheque its master row or new status, one history row and the link to the
// cash entry. The sequence matters on an edit: desfazerCheques must have run, so that each cheque
// is back where it stood before this transaction.
void TTransacao::gravarCheques(const TConta& c, int caixa, int codigo, KeyDrawer& chaves,
                               QHash<int, int>& novosCheques) {
  for (const auto& chp : c.Cheques()) {
    const TnCheque& ch = *chp;
    if (ch.Estado == 2) continue;
    int numero = ch.CodigoCheque;
    // A cheque that did not exist before this transaction is inserted. On an edit desfazerCheques
    // has deleted its row, so it is inserted again under the number it already had; the drawer is
    // asked only when it has none.
    if (!ch.Inserido) {
      if (numero <= 0)
        numero = static_cast<int>(chaves.Proximo(QStringLiteral("KUXCHEQUE"), QStringLiteral("CODIGOCHEQUE"),
                                                 QStringLiteral("CODIGOESCRIT = ?"), {CodigoEscrit}));
      FConexao.ExecuteDirect(
          QStringLiteral(
              "insert into KUXCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC,"
              " CODIGOCONTABANC, NUMEROCHEQUE, DATAEMISSAO, NOMINAL, VALOR, SITUACAO, TIPOCHEQUE, NRCONTABANC,"
              " DGCONTABANC, DATAPREVISAO, STATUSCHEQUE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
          {CodigoEscrit, numero, ch.CodigoBanco ? QVariant(ch.CodigoBanco) : QVariant(),
           ch.CodigoAgenciaBanc ? QVariant(ch.CodigoAgenciaBanc) : QVariant(),
           ch.CodigoContaBanco ? QVariant(ch.CodigoContaBanco) : QVariant(), ch.NumeroCheque, ch.DataEmissao,
           ch.Nominal.left(100), ch.Valor.toVariant(), ch.TipoCheque, ch.NrContaBanc.left(15), ch.DgContaBanco.left(10),
           ch.DataPrevisao.isValid() ? QVariant(ch.DataPrevisao) : QVariant(), ch.StatusCheque});
    } else if (FConexao.ExecuteDirect(QStringLiteral("update KUXCHEQUE set STATUSCHEQUE = ? where CODIGOESCRIT = ? and"
                                                     " CODIGOCHEQUE = ? and STATUSCHEQUE = ?"),
                                      {ch.StatusCheque, CodigoEscrit, numero, ch.StatusAtual}) == 0) {
      // Someone moved it since the list was shown.
      throw Error(TKuxMensagens::ChequeAlteradoOutroUsuario(ch.NumeroCheque));
    }
    // The sequence runs within one cheque, and desfazerCheques and CarregarTransacao rely on its
    // order to find the previous status.
    const qint64 seq = chaves.Proximo(QStringLiteral("CHEQUEDETALHE"), QStringLiteral("SEQCHEQUEDET"),
                                      QStringLiteral("CODIGOESCRIT = ? and CODIGOCHEQUE = ?"), {CodigoEscrit, numero});
    FConexao.ExecuteDirect(
        QStringLiteral(
            "insert into CHEQUEDETALHE (CODIGOESCRIT, CODIGOCHEQUE, SEQCHEQUEDET, CODIGOACERTO, CODIGOCAIXA,"
            " CODIGOPESSOAFIN, DATADETALHE, STATUSCHEQUE, HISTORICODETALHE) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {CodigoEscrit, numero, seq, codigo, caixa, ch.CodigoPessoaFin ? QVariant(ch.CodigoPessoaFin) : QVariant(),
         DataTransacao, ch.StatusCheque, ch.Historico.isEmpty() ? QVariant() : QVariant(ch.Historico.left(100))});
    FConexao.ExecuteDirect(
        QStringLiteral("insert into KUXACERTOCH (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCHEQUE)"
                       " values (?, ?, ?, ?)"),
        {CodigoEscrit, codigo, caixa, numero});
    // The number is reported by HashCode instead of being set on the cheque. Salvar copies it once
    // the save has succeeded, so a failed attempt leaves no number behind.
    novosCheques.insert(ch.HashCode, numero);
  }
}

// Writes the transaction in full: a codigo above 0 updates, 0 inserts and takes a new number. New
// numbers and the time stamp leave through the reference parameters and the lines stay unchanged,
// which is what allows a repeat. It opens no transaction of its own, so the caller must provide
// one that keeps these many statements together.
void TTransacao::gravar(KeyDrawer& chaves, QHash<int, int>& novosCaixas, QHash<int, int>& novosCheques, int& codigo,
                        QDateTime& carimbo) {
  const QDateTime agora = QDateTime::currentDateTime();
  // Salvar keeps this value as FDataHoraAlteracao, and the next update of the same transaction
  // compares it with the stored column.
  carimbo = agora;
  const int usuario = FConexao.codigoUsuario();
  // The update and the insert both begin with these six columns in this order, so the list can be
  // shared; each statement appends its own remaining values.
  const QVariantList cabecalho{DataTransacao,
                               static_cast<int>(TipoAcerto),
                               static_cast<int>(Finalidade),
                               FTotalOrigem.abs().toVariant(),
                               usuario,
                               agora};
  if (codigo > 0) {
    // The edit token: another save since this copy was loaded refuses this one.
    if (FConexao.ExecuteDirect(
            QStringLiteral("update KUXACERTO set DATAACERTO = ?, TIPOACERTO = ?, FINALIDADEACERTO = ?,"
                           " VALORACERTO = ?, CODIGOUSUARIO = ?, DATAHORAALTERACAO = ? where"
                           " CODIGOESCRIT = ? and CODIGOACERTO = ? and DATAHORAALTERACAO = ?"),
            cabecalho + QVariantList{CodigoEscrit, codigo, FDataHoraAlteracao}) == 0)
      throw Error(TKuxMensagens::TransacaoAlteradaOutroUsuario());
    // The old effects are undone before the lines are written again. Receipts come first because
    // their links disappear in apagarLinhas, and titles must recover their balance before the new
    // write-offs are tested against it.
    removerRecebimentos(codigo);
    desfazerTitulos(codigo);
    desfazerCheques(codigo);
    apagarLinhas(codigo, false);
  } else {
    codigo = static_cast<int>(chaves.Proximo(QStringLiteral("KUXACERTO"), QStringLiteral("CODIGOACERTO"),
                                             QStringLiteral("CODIGOESCRIT = ?"), {CodigoEscrit}));
    FConexao.ExecuteDirect(
        QStringLiteral("insert into KUXACERTO (DATAACERTO, TIPOACERTO, FINALIDADEACERTO, VALORACERTO,"
                       " CODIGOUSUARIO, DATAHORAALTERACAO, CODIGOESCRIT, CODIGOACERTO, ORIGEMDADO,"
                       " TEMEXTORNO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        cabecalho + QVariantList{CodigoEscrit, codigo, OrigemDado});
  }
  QSet<const TConta*> unificadasVistas;
  for (TConta* c : todasAsLinhas()) {
    int caixa = c->CodigoCaixa;
    // A receipt's change is kept once, on its first line.
    Decimal troco = c->ValorTroco;
    if (c->ContaUnificada) {
      // Lines of one receipt share the change, so it is stored on the first and NULL on the rest.
      // carregarRecebimentos adds them up on loading: 5.00 and nothing give 5.00 again, not 10.00.
      const bool primeira = !unificadasVistas.contains(c->ContaUnificada.get());
      unificadasVistas.insert(c->ContaUnificada.get());
      troco = primeira ? c->ContaUnificada->ValorTroco : Decimal();
    }
    const QVariant historico = c->HistoricoCaixa.isEmpty() ? QVariant() : QVariant(c->HistoricoCaixa.left(300));
    if (c->Estado == 1 && caixa > 0) {
      // A stored line keeps its cash entry (and its reconciliation mark).
      if (FConexao.ExecuteDirect(
              QStringLiteral("update KUXCAIXA set DATACAIXA = ?, TIPOMOVCAIXA = ?, CODIGOCONTA = ?,"
                             " CODIGOHISTCTB = ?, HISTORICOCAIXA = ?, VALORCAIXA = ?, CODIGOUSUARIO = ?"
                             " where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
              {DataTransacao, c->TipoMovimento, c->CodigoConta, c->CodigoHistCtb, historico,
               c->ValorMovimento().toVariant(), usuario, CodigoEscrit, caixa}) == 0)
        throw Error(QStringLiteral("Lançamento de caixa %1 não localizado.").arg(caixa));
    } else {
      // Reached for new lines and also for a stored line that has no cash number; both take a
      // number from the drawer.
      caixa = static_cast<int>(chaves.Proximo(QStringLiteral("KUXCAIXA"), QStringLiteral("CODIGOCAIXA"),
                                              QStringLiteral("CODIGOESCRIT = ?"), {CodigoEscrit}));
      FConexao.ExecuteDirect(
          QStringLiteral("insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA,"
                         " ORIGEMLCTOCAIXA, CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, CODIGOUSUARIO, DATAHORALCTO)"
                         " values (?, ?, ?, ?, ?, 2, ?, ?, ?, ?, ?)"),
          {CodigoEscrit, caixa, DataTransacao, c->TipoMovimento, c->CodigoConta, c->CodigoHistCtb, historico,
           c->ValorMovimento().toVariant(), usuario, agora});
      // Remembered by the line's hash so that Salvar can put the number on the line after success.
      novosCaixas.insert(c->HashCode(), caixa);
    }
    const TTitulo* t = c->Titulo.get();
    // This row keeps ValorConta, whereas the cash entry carries ValorMovimento, and
    // CarregarTransacao takes the line's amount back from here. Which of the title columns is
    // filled also records the kind of title: payable pair, receivable pair or billing document.
    FConexao.ExecuteDirect(
        QStringLiteral("insert into KUXACERTOCX (CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGOCONTA, TIPOMOVCAIXA,"
                       " VALORCAIXA, VALORJURO, VALORMULTA, VALORDESCONTO, VALORTARIFA, ORIGEMCAIXA, CODIGOPAGARCAB,"
                       " CODIGOPAGAR, CODIGORECEBERCAB, CODIGORECEBER, INDICE, NUMERODCTOCR, VALORTROCO) values (?, ?,"
                       " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {CodigoEscrit, codigo, caixa, c->CodigoConta, c->TipoMovimento, c->ValorConta.toVariant(),
         valorOuNulo(c->ValorJuro), valorOuNulo(c->ValorMulta), valorOuNulo(c->ValorDesconto),
         valorOuNulo(c->ValorTarifa), static_cast<int>(c->Tipo),
         t && t->Tipo == 2 ? QVariant(t->CodigoCab) : QVariant(),
         t && t->Tipo == 2 ? QVariant(t->CodigoTitulo) : QVariant(),
         t && t->Tipo == 1 ? QVariant(t->CodigoCab) : QVariant(),
         t && t->Tipo == 1 ? QVariant(t->CodigoTitulo) : QVariant(), c->Indice,
         linhaFaturamento(*c) ? QVariant(t->Documento.trimmed()) : QVariant(), valorOuNulo(troco)});
    // On an edit apagarLinhas has already deleted the stored shares, so the live ones are inserted
    // afresh whatever their state.
    for (const auto& r : c->Rateios())
      if (r->Estado != 2)
        FConexao.ExecuteDirect(QStringLiteral("insert into KUXCAIXACUSTO (CODIGOESCRIT, CODIGOCAIXA, CODIGOCENTROCUSTO,"
                                              " VALORCUSTO, NATURLCTOCUSTO) values (?, ?, ?, ?, ?)"),
                               QVariantList{CodigoEscrit, caixa, r->CodigoCentroCusto,
                                            RoundValor(r->Valor, 2).toVariant(), c->TipoMovimento});
    gravarCheques(*c, caixa, codigo, chaves, novosCheques);
    // A finance receivable is received through the receipts register below.
    if (t && !linhaFaturamento(*c)) {
      FConexao.ExecuteDirect(nomesTitulo(t->Tipo, QStringLiteral("insert into {L} (CODIGOESCRIT, CODIGOACERTO, {CAB},"
                                                                 " {TIT}, OPERACAOACERTO) values (?, ?, ?, ?, 1)")),
                             {CodigoEscrit, codigo, t->CodigoCab, t->CodigoTitulo});
      // Write-offs are numbered within their title, hence the three-part condition given to the
      // drawer.
      const qint64 baixa =
          chaves.Proximo(nomesTitulo(t->Tipo, QStringLiteral("{B}")), nomesTitulo(t->Tipo, QStringLiteral("{CB}")),
                         nomesTitulo(t->Tipo, QStringLiteral("CODIGOESCRIT = ? and {CAB} = ? and {TIT} = ?")),
                         {CodigoEscrit, t->CodigoCab, t->CodigoTitulo});
      FConexao.ExecuteDirect(
          nomesTitulo(t->Tipo,
                      QStringLiteral("insert into {B} (CODIGOESCRIT, {CAB}, {TIT}, {CB}, DATALANCAMENTOBAIXA,"
                                     " VALORBAIXA, VALORJUROBAIXA, VALORMULTABAIXA, VALORDESCBAIXA, CODIGOACERTO,"
                                     " HISTORICOBAIXA) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          {CodigoEscrit, t->CodigoCab, t->CodigoTitulo, baixa, DataTransacao, c->ValorConta.toVariant(),
           valorOuNulo(c->ValorJuro), valorOuNulo(c->ValorMulta), valorOuNulo(c->ValorDesconto), codigo,
           c->HistoricoCaixa.isEmpty() ? QVariant() : QVariant(c->HistoricoCaixa.left(100))});
      // validarLinha tested the open amount without holding the title's row. Here the row is
      // locked and the balance includes the write-off just inserted, so a settlement made by
      // another user in between is caught and the save fails.
      recalcularTitulo(t->Tipo, CodigoEscrit, t->CodigoCab, t->CodigoTitulo, true);
    }
  }
  // Comes after the loop because a receipt sums several lines and is written once per receivable,
  // not once per line.
  gravarRecebimentos(codigo);
}

// New lines without a history take the settings' one for the operation and
// side, and their complement with the title's tokens replaced.
void TTransacao::AplicarHistoricosPadrao() {
  // The money's side of a payment or a receipt says what it paid or
  // received: a destination left without a text takes its origins' one (the
  // ledger and the reconciliation read it).
  const auto historicoDoDestino = qScopeGuard([this] {
    // Runs as the method ends, when the loop below has already completed the origins' texts. It
    // also runs on the early return without settings, so the copy to the destination does not
    // depend on them.
    if (Finalidade != TFinalidadeAcerto::tsPagamento && Finalidade != TFinalidadeAcerto::tsRecebimento) return;
    // One history of every origin; origins that tell different things leave it to the clerk.
    QString daOrigem;
    for (const TConta* c : todasAsLinhas()) {
      if (c->Tipo != TTipoChamada::Origem || c->HistoricoCaixa.trimmed().isEmpty()) continue;
      // Two origins that both say "Rent" pass that text on; "Rent" and "Power" differ, and the
      // destination stays empty.
      if (!daOrigem.isEmpty() && daOrigem != c->HistoricoCaixa) return;
      daOrigem = c->HistoricoCaixa;
    }
    if (daOrigem.isEmpty()) return;
    for (TConta* c : todasAsLinhas())
      if (c->Estado == 0 && c->Tipo == TTipoChamada::Destino && c->HistoricoCaixa.trimmed().isEmpty())
        c->HistoricoCaixa = daOrigem;
  });
  Configuracao cfg;
  if (!lerConfiguracao(cfg)) return;
  for (TConta* c : todasAsLinhas()) {
    // Stored lines keep the history they were saved with; defaults apply to new lines only.
    if (c->Estado != 0) continue;
    const bool destino = c->Tipo == TTipoChamada::Destino;
    int hist = 0;
    QString complemento;
    switch (Finalidade) {
      case TFinalidadeAcerto::tsRecebimento:
        hist = destino ? cfg.histContCred : cfg.histCred;
        complemento = destino ? cfg.complContCred : cfg.complCred;
        break;
      case TFinalidadeAcerto::tsPagamento:
        hist = destino ? cfg.histContDeb : cfg.histDeb;
        complemento = destino ? cfg.complContDeb : cfg.complDeb;
        break;
      // Other purposes have a history code for each side but no complement in the settings, so
      // complemento stays empty.
      default:
        hist = destino ? cfg.histContMov : cfg.histMov;
        break;
    }
    if (c->CodigoHistCtb == 0) c->CodigoHistCtb = hist;
    // Calculated lines keep the charge's history, set where they are built.
    if (c->Tipo == TTipoChamada::OrigemCalc || !c->HistoricoCaixa.trimmed().isEmpty()) continue;
    // A complement already given for the line takes precedence over the one from the settings,
    // just as a history code other than 0 does above.
    if (c->ComplementoHistorico.isEmpty()) c->ComplementoHistorico = complemento;
    c->ConverterObservacao(c->Tipo);
  }
}

// Returns the text of the problem, or an empty string when there is none. With Sim it asks whether
// a stored cheque has history rows after this transaction's last one; otherwise it asks whether an
// existing cheque newly added here still has the status it was chosen with. If this transaction
// has no row for the cheque, the subquery yields NULL and nothing is reported.
QString TTransacao::ValidarCheque(const TnCheque& ch, TDicSimNao movimentadoDepois) const {
  if (movimentadoDepois == TDicSimNao::Sim) {
    if (CodigoTransacao <= 0 || ch.CodigoCheque <= 0) return {};
    QSqlQuery q = FConexao.ExecuteQuery(
        QStringLiteral("select first 1 coalesce(D.CODIGOACERTO, 0) from CHEQUEDETALHE D where D.CODIGOESCRIT = ? and"
                       " D.CODIGOCHEQUE = ? and D.SEQCHEQUEDET > (select max(P.SEQCHEQUEDET) from CHEQUEDETALHE P where"
                       " P.CODIGOESCRIT = D.CODIGOESCRIT and P.CODIGOCHEQUE = D.CODIGOCHEQUE and P.CODIGOACERTO = ?)"
                       " order by D.SEQCHEQUEDET"),
        {CodigoEscrit, ch.CodigoCheque, CodigoTransacao});
    return q.next() ? TKuxMensagens::ChequeMovimentadoDepois(ch.NumeroCheque, q.value(0).toInt()) : QString();
  }
  // Cheques created here have no earlier status to compare, and on stored ones this transaction
  // has already changed it.
  if (!ch.Inserido || ch.Estado != 0) return {};
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select STATUSCHEQUE from KUXCHEQUE where CODIGOESCRIT = ? and CODIGOCHEQUE = ?"),
      {CodigoEscrit, ch.CodigoCheque});
  if (!q.next() || q.value(0).toInt() != ch.StatusAtual)
    return TKuxMensagens::ChequeAlteradoOutroUsuario(ch.NumeroCheque);
  return {};
}

// A transaction that has not been stored, or an office without a settings row, gives false.
bool TTransacao::GetPodeContabilizar() const {
  if (CodigoTransacao <= 0) return false;
  QSqlQuery q = FConexao.ExecuteQuery(QStringLiteral("select CONTABILIZA from KUXCFGFINANCEIRO where CODIGOESCRIT = ?"),
                                      {CodigoEscrit});
  return q.next() && q.value(0).toString().trimmed() == QLatin1String("1");
}

// The type decides first and the purpose only when the type has no kind of its own: a receipt of
// type taIntegracaoVenda gives gcVenda, not gcRecebimento.
TnGerarContabilizacao TTransacao::GerarContabilizacao() const {
  switch (TipoAcerto) {
    case TTipoAcerto::taIntegracaoFaturamento:
      return TnGerarContabilizacao::gcFaturamento;
    case TTipoAcerto::taIntegracaoVenda:
      return TnGerarContabilizacao::gcVenda;
    case TTipoAcerto::taIntegracaoIncorporacao:
      return TnGerarContabilizacao::gcIncorporacao;
    default:
      break;
  }
  switch (Finalidade) {
    case TFinalidadeAcerto::tsRecebimento:
      return TnGerarContabilizacao::gcRecebimento;
    case TFinalidadeAcerto::tsPagamento:
      return TnGerarContabilizacao::gcPagamento;
    default:
      return TnGerarContabilizacao::gcTransferencia;
  }
}

int TTransacao::QuantidadeTituloSelecionado() const {
  // A finance receivable is known by its document.
  QSet<QString> titulos;
  // The four-part key counts a title once however many lines carry it. Payable 7, instalment 2
  // becomes "2|7|2|"; for billing titles the document is added, since on loading they receive no
  // header or instalment number.
  for (const TConta* c : ContasOrigem())
    if (c->Titulo)
      titulos.insert(QStringLiteral("%1|%2|%3|%4")
                         .arg(c->Titulo->Tipo)
                         .arg(c->Titulo->CodigoCab)
                         .arg(c->Titulo->CodigoTitulo)
                         .arg(linhaFaturamento(*c) ? c->Titulo->Documento.trimmed() : QString()));
  return static_cast<int>(titulos.size());
}

QList<TConta*> TTransacao::PegarContasOrigemTitulo(int codigoTitulo, std::optional<int> codigoCab) const {
  QList<TConta*> saida;
  for (const auto& c : FOrigens)
    if (c->Estado != 0 && c->Titulo && c->Titulo->CodigoTitulo == codigoTitulo &&
        (!codigoCab || c->Titulo->CodigoCab == *codigoCab))
      saida << c.get();
  return saida;
}

// Accounts appear once, in the order of the origin lines; unified lines without an account are
// passed over.
QList<int> TTransacao::PegarContasUnificadas() const {
  QList<int> contas;
  for (const TConta* c : ContasOrigem())
    if (c->ContaUnificada && c->ContaUnificada->CodigoConta > 0 && !contas.contains(c->ContaUnificada->CodigoConta))
      contas << c->ContaUnificada->CodigoConta;
  return contas;
}

// Only a transaction that has not been stored can be split, and it needs at least two origins, all
// with titles outside billing, and exactly one destination. Otherwise Salvar writes it as a single
// transaction.
bool TTransacao::DividePorTitulo() const {
  if (!GerarUmaTransacaoPorTitulo || CodigoTransacao != 0) return false;
  const QList<TConta*> origens = ContasOrigem(), destinos = ContasDestino();
  if (origens.size() < 2 || destinos.size() != 1) return false;
  // A billing receipt's lines of one receivable belong together.
  for (const TConta* c : origens)
    if (!c->Titulo || linhaFaturamento(*c)) return false;
  // A destination whose cheques or edited shares belong to the whole amount stays whole.
  const TConta* d = destinos.first();
  for (const auto& ch : d->Cheques())
    if (ch->Estado != 2) return false;
  return !d->TemRateioVivo() || d->RateioAutomatico();
}

// Each title line with its calculated lines and a destination at its net
// amount; the last destination takes what the others left, so no cent is lost.
void TTransacao::gravarPorTitulo(KeyDrawer& chaves, QList<int>& codigos) {
  // A repeated attempt starts here again, so numbers collected by the failed one must go.
  codigos.clear();
  // The full lists are set aside because gravar and RecalcularTotais work on the members, which
  // hold one part at a time. The clear calls that follow put the moved-from vectors into a known
  // empty state.
  auto origens = std::move(FOrigens), calculadas = std::move(FOrigensCalc), destinos = std::move(FDestinos);
  FOrigens.clear();
  FOrigensCalc.clear();
  FDestinos.clear();
  const Decimal totalOrigem = FTotalOrigem, totalDestino = FTotalDestino;
  std::vector<size_t> titulos;
  for (size_t i = 0; i < origens.size(); ++i)
    if (origens[i] && origens[i]->Estado != 2) titulos.push_back(i);
  const auto restaurar = qScopeGuard([&] {
    // Give back the title line lent to the part being written.
    for (auto& p : FOrigens)
      for (auto& v : origens)
        if (!v && p) v = std::move(p);
    // This assignment destroys whatever FOrigens still holds. If a part failed while being
    // written, that includes a title line on loan, which is why the loop above returns it to its
    // empty slot first.
    FOrigens = std::move(origens);
    FOrigensCalc = std::move(calculadas);
    FDestinos = std::move(destinos);
    FTotalOrigem = totalOrigem;
    FTotalDestino = totalDestino;
  });
  const TConta* destino = nullptr;
  for (const auto& d : destinos)
    if (d->Estado != 2) destino = d.get();
  Decimal restante = destino->ValorConta;
  for (size_t n = 0; n < titulos.size(); ++n) {
    FOrigens.clear();
    FOrigensCalc.clear();
    FDestinos.clear();
    FOrigens.push_back(std::move(origens[titulos[n]]));
    TConta& d = novaLinha(FDestinos, TTipoChamada::Destino, CodigoEscrit, destino->TipoMovimento, DataTransacao);
    d.SetCodigoConta(destino->CodigoConta, FConexao);
    d.CodigoHistCtb = destino->CodigoHistCtb;
    d.HistoricoCaixa = destino->HistoricoCaixa;
    // The first pass gives the new destination its rate and builds the charge lines of this title
    // alone; the amount below needs both.
    RecalcularTotais();
    // FTotalOrigem is in local currency, so it is divided by the destination's rate. With a rate
    // of 2, a destination of 80.00 and titles netting 100.00 and 60.00, the first part takes 50.00
    // and leaves 30.00 for the last.
    const Decimal valor =
        n + 1 == titulos.size() ? restante : FTotalOrigem.abs().divide(d.Cotacao, 2, Rounding::HalfAwayFromZero);
    d.SetValorConta(valor);
    // The destination had no amount during the first pass, so the totals are computed again before
    // the balance is tested.
    RecalcularTotais();
    if (!Saldo().isZero()) throw Error(TKuxMensagens::TransacaoDesbalanceada(FormatarDecimal(Saldo().abs())));
    restante -= valor;
    QHash<int, int> novos, novosCheques;
    // Zero makes gravar insert, so each part becomes a transaction with its own number.
    int codigo = 0;
    QDateTime carimbo;
    gravar(chaves, novos, novosCheques, codigo, carimbo);
    codigos << codigo;
    // The line returns to its slot before the next round clears FOrigens, which would otherwise
    // destroy it.
    origens[titulos[n]] = std::move(FOrigens.front());
  }
}

namespace {
// The checks refused the save: its transaction goes back untouched.
struct SalvarRecusado {};
// What the checks threw leaves the save as it came, not as a refused write.
struct FalhaNaValidacao {
  // Holds the original exception with its type, so Salvar can rethrow it unchanged.
  std::exception_ptr erro;
};
}  // namespace

// Returns true once the transaction is stored. A refused check or a failed write returns false
// with the reasons in FMensagens, while an exception thrown by the checks themselves goes on to
// the caller. The lines receive keys and states only after the writing has succeeded.
bool TTransacao::Salvar() {
  FSalvo = false;
  KeyDrawer chaves(FConexao);
  QHash<int, int> novos, novosCheques;
  int codigo = CodigoTransacao;
  QDateTime carimbo;
  QList<int> codigos;
  bool validada = false, divide = false;
  try {
    const std::function<void()> corpo = [&] {
      // The checks read in the saving transaction: one of their own would
      // cost another flush of the database header. A repeat after a
      // conflict writes what the first attempt checked.
      if (!validada) {
        try {
          // Lives as long as this block, and the guard puts the previous pointer back even when a
          // check throws, so gValidacao does not point to a dead object.
          ConfiguracaoDaValidacao leitura{.transacao = this};
          ConfiguracaoDaValidacao* anterior = std::exchange(gValidacao, &leitura);
          const auto restaurar = qScopeGuard([anterior] { gValidacao = anterior; });
          ValidarTransacao();
          if (FMensagens.isEmpty()) AplicarHistoricosPadrao();
        } catch (...) {
          // The wrapper does not derive from std::exception, so the handler that turns write
          // errors into messages lets it pass and the one that rethrows the original takes it.
          throw FalhaNaValidacao{std::current_exception()};
        }
        // Leaving by exception ends the database transaction without writing; FMensagens already
        // holds what the user needs to see.
        if (!FMensagens.isEmpty()) throw SalvarRecusado{};
        validada = true;
        divide = DividePorTitulo();
      }
      if (divide) {
        gravarPorTitulo(chaves, codigos);
        return;
      }
      // Numbers from an earlier attempt belong to rows that were rolled back, so the maps and the
      // code start over.
      novos.clear();
      novosCheques.clear();
      codigo = CodigoTransacao;
      gravar(chaves, novos, novosCheques, codigo, carimbo);
    };
    // With NivelDoChamador and a transaction already open, the work joins it and is tried once;
    // completing or rolling back that transaction remains with the caller. Otherwise RetryPolicy
    // runs it.
    if (NivelDoChamador && FConexao.InTransaction())
      corpo();
    else
      RetryPolicy(FConexao).Executar(corpo, [&] { chaves.Esquecer(); });
  } catch (const SalvarRecusado&) {
    return false;
  } catch (const FalhaNaValidacao& f) {
    std::rethrow_exception(f.erro);
  } catch (const std::exception& e) {
    // Error carries its own message; for other exceptions the text of what() is used.
    const auto* p = dynamic_cast<const Error*>(&e);
    erro(p ? p->mensagem() : QString::fromUtf8(e.what()));
    return false;
  }
  if (divide) {
    // The lines now belong to several stored transactions: the object starts afresh.
    Clear();
    // The messages are added after Clear, which empties FMensagens as well.
    for (int c : codigos)
      FMensagens.push_back({QStringLiteral("Transação Nº %1 gravada.").arg(c), TnTipoMensagem::ntMsgConfirmacao});
    FSalvo = true;
    return true;
  }
  CodigoTransacao = codigo;
  // Without the new stamp, the next save of this same object would be refused as changed by
  // another user.
  FDataHoraAlteracao = carimbo;
  for (auto* lista : {&FOrigens, &FOrigensCalc, &FDestinos}) {
    // The cash entries of these lines were deleted by apagarLinhas, so there is nothing left to
    // restore.
    std::erase_if(*lista, [](const auto& c) { return c->Estado == 2; });
    for (auto& c : *lista) {
      if (novos.contains(c->HashCode())) c->CodigoCaixa = novos.value(c->HashCode());
      // From here on the line counts as stored: the next save updates its cash entry, and
      // RemoverConta marks it instead of erasing it.
      c->Estado = 1;
      for (const auto& ch : c->Cheques()) {
        if (novosCheques.contains(ch->HashCode)) ch->CodigoCheque = novosCheques.value(ch->HashCode);
        ch->CodigoTransacao = codigo;
        ch->Estado = 1;
      }
    }
  }
  FCaixasRemovidos.clear();
  FSalvo = true;
  FMensagens.push_back({QStringLiteral("Transação Nº %1 gravada.").arg(codigo), TnTipoMensagem::ntMsgConfirmacao});
  return true;
}

// An empty text means that the transaction may be deleted. It takes the raw number from the
// database because ValidarDeletar and Deletar judge the stored type, not the one in memory.
static QString motivoNaoDeletar(int tipo) {
  if (tipo == static_cast<int>(TTipoAcerto::taNegociacao)) return TKuxMensagens::NaoEhTransacao();
  if (tipo == 5 || tipo == 6 || tipo == 8) return TKuxMensagens::TransacaoBloqueada();
  return {};
}

// Gives the reasons against deletion without changing data. Deletar repeats the test itself, since
// the stored transaction may have changed or disappeared in between.
void TTransacao::ValidarDeletar() {
  FMensagens.clear();
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select TIPOACERTO from KUXACERTO where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
      {CodigoEscrit, CodigoTransacao});
  if (!q.next()) {
    erro(TKuxMensagens::TransacaoNaoLocalizada());
    return;
  }
  const QString motivo = motivoNaoDeletar(q.value(0).toInt());
  if (!motivo.isEmpty()) erro(motivo);
}

// Undoes what the transaction did and deletes it within one database transaction, so a failure in
// one step leaves all of it stored. On success the object still holds its lines and number; only
// the stored rows are gone.
bool TTransacao::Deletar() {
  FMensagens.clear();
  try {
    RetryPolicy politica(FConexao);
    politica.Executar([&] {
      // The stored version is read inside the deleting transaction.
      QSqlQuery q = FConexao.ExecuteQuery(
          QStringLiteral("select TIPOACERTO from KUXACERTO where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
          {CodigoEscrit, CodigoTransacao});
      if (!q.next()) throw Error(TKuxMensagens::TransacaoNaoLocalizada());
      const QString motivo = motivoNaoDeletar(q.value(0).toInt());
      if (!motivo.isEmpty()) throw Error(motivo);
      // Same order as an edit in gravar: receipts while their links exist, then titles and
      // cheques, then the lines with all their cash entries, and the header last.
      removerRecebimentos(CodigoTransacao);
      desfazerTitulos(CodigoTransacao);
      desfazerCheques(CodigoTransacao);
      apagarLinhas(CodigoTransacao, true);
      FConexao.ExecuteDirect(QStringLiteral("delete from KUXACERTO where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                             {CodigoEscrit, CodigoTransacao});
    });
  } catch (const std::exception& e) {
    const auto* p = dynamic_cast<const Error*>(&e);
    erro(p ? p->mensagem() : QString::fromUtf8(e.what()));
    return false;
  }
  FMensagens.push_back(
      {QStringLiteral("Transação Nº %1 excluída.").arg(CodigoTransacao), TnTipoMensagem::ntMsgConfirmacao});
  return true;
}

// Replaces the content of the object with the stored transaction named by CodigoEscrit and
// CodigoTransacao. If it is not found, the object stays empty apart from the message and those two
// values.
bool TTransacao::CarregarTransacao() {
  // Clear sets CodigoTransacao to 0, so the key is copied before and put back after.
  const int escrit = CodigoEscrit, codigo = CodigoTransacao;
  Clear();
  CodigoEscrit = escrit;
  CodigoTransacao = codigo;
  QSqlQuery h = FConexao.ExecuteQuery(
      QStringLiteral("select DATAACERTO, TIPOACERTO, FINALIDADEACERTO, DATAHORAALTERACAO, ORIGEMDADO from KUXACERTO"
                     " where CODIGOESCRIT = ? and CODIGOACERTO = ?"),
      {escrit, codigo});
  if (!h.next()) {
    erro(TKuxMensagens::TransacaoNaoLocalizada());
    return false;
  }
  DataTransacao = h.value(0).toDate();
  TipoAcerto = static_cast<TTipoAcerto>(h.value(1).toInt());
  Finalidade = static_cast<TFinalidadeAcerto>(h.value(2).toInt());
  // The stamp read here is the one that gravar demands to find unchanged when this copy is saved.
  FDataHoraAlteracao = h.value(3).toDateTime();
  OrigemDado = h.value(4).toInt();
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select X.CODIGOCAIXA, X.CODIGOCONTA, X.TIPOMOVCAIXA, X.VALORCAIXA, X.VALORJURO, X.VALORMULTA,"
                     " X.VALORDESCONTO, X.VALORTARIFA, X.ORIGEMCAIXA, X.CODIGOPAGARCAB, X.CODIGOPAGAR, X.INDICE,"
                     " C.CODIGOHISTCTB, C.HISTORICOCAIXA, X.CODIGORECEBERCAB, X.CODIGORECEBER, X.NUMERODCTOCR,"
                     " X.VALORTROCO from KUXACERTOCX X join KUXCAIXA C on C.CODIGOESCRIT ="
                     " X.CODIGOESCRIT and C.CODIGOCAIXA = X.CODIGOCAIXA where X.CODIGOESCRIT = ? and X.CODIGOACERTO = ?"
                     " order by X.ORIGEMCAIXA, X.INDICE, X.CODIGOCAIXA"),
      {escrit, codigo});
  while (q.next()) {
    auto c = std::make_unique<TConta>();
    c->CodigoEscrit = escrit;
    c->CodigoCaixa = q.value(0).toInt();
    c->DataCaixa = DataTransacao;
    c->SetCodigoConta(q.value(1).toInt(), FConexao);
    c->LimparRateio();  // the stored split, not a proposal
    c->TipoMovimento = q.value(2).toInt();
    c->ValorConta = dec(q.value(3));
    c->ValorJuro = dec(q.value(4));
    c->ValorMulta = dec(q.value(5));
    c->ValorDesconto = dec(q.value(6));
    c->ValorTarifa = dec(q.value(7));
    c->Tipo = static_cast<TTipoChamada>(q.value(8).toInt());
    c->Indice = q.value(11).toInt();
    c->CodigoHistCtb = q.value(12).toInt();
    c->HistoricoCaixa = q.value(13).toString();
    c->DataCaixa = DataTransacao;
    c->Estado = 1;
    // A filled payable column (9) makes a title of type 2, a filled receivable column (14) one of
    // type 1; the instalment follows in the next column, 10 or 15. With -1 the document column
    // decides whether it is a billing title.
    const int colunaTitulo = !q.value(9).isNull() ? 9 : (!q.value(14).isNull() ? 14 : -1);
    if (colunaTitulo >= 0) {
      auto t = std::make_unique<TTitulo>();
      t->CodigoEscrit = escrit;
      t->Tipo = colunaTitulo == 9 ? 2 : 1;
      t->CodigoCab = q.value(colunaTitulo).toInt();
      t->CodigoTitulo = q.value(colunaTitulo + 1).toInt();
      QSqlQuery tq = FConexao.ExecuteQuery(
          nomesTitulo(t->Tipo, QStringLiteral("select CODIGOCONTA, CODIGOPESSOAFIN, {DOC}, {VENC}, {VAL} from {T} where"
                                              " CODIGOESCRIT = ? and {CAB} = ? and {TIT} = ?")),
          {escrit, t->CodigoCab, t->CodigoTitulo});
      // If the title row no longer exists, the line still keeps the title's keys and only the
      // descriptive fields stay empty.
      if (tq.next()) {
        t->CodigoConta = tq.value(0).toInt();
        t->CodigoPessoaFin = tq.value(1).toInt();
        t->Documento = tq.value(2).toString();
        t->DataVencimento = tq.value(3).toDate();
        t->ValorNominal = dec(tq.value(4));
      }
      c->Titulo = std::move(t);
    } else if (!q.value(16).isNull()) {
      // A finance receivable, known by its document.
      auto t = std::make_unique<TTitulo>();
      t->CodigoEscrit = escrit;
      t->Tipo = TipoTituloFaturamento;
      t->Documento = q.value(16).toString().trimmed();
      const auto cr = FConexao.PrimeiraLinha(
          QStringLiteral("select CR.CODIGOCAIXAPLANO, CR.CODIGOCLIENTE, CR.DATAVCTOCR, CR.VALORCR, PF.NOME, CR.OBSERVCR"
                         " from CONTARECEBER CR left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN ="
                         " CR.CODIGOCLIENTE where CR.CODIGOESCRIT = ? and CR.NUMERODCTOCR = ?"),
          {escrit, t->Documento});
      if (cr) {
        t->CodigoConta = cr->value(0).toInt();
        t->CodigoPessoaFin = cr->value(1).toInt();
        t->DataVencimento = cr->value(2).toDate();
        t->ValorNominal = dec(cr->value(3));
        t->NomePessoa = cr->value(4).toString();
        t->Observacao = cr->value(5).toString();
      }
      c->Titulo = std::move(t);
      // Only the first line of a receipt carries the change; the NULL on the others becomes zero,
      // and carregarRecebimentos adds them up.
      c->ValorTroco = dec(q.value(17));
    }
    QSqlQuery r =
        FConexao.ExecuteQuery(QStringLiteral("select CODIGOCENTROCUSTO, VALORCUSTO from KUXCAIXACUSTO where"
                                             " CODIGOESCRIT = ? and CODIGOCAIXA = ? order by CODIGOCENTROCUSTO"),
                              {escrit, c->CodigoCaixa});
    while (r.next()) {
      auto rateio = std::make_unique<TRateioCentroCusto>();
      rateio->CodigoCentroCusto = r.value(0).toLongLong();
      rateio->Valor = dec(r.value(1));
      rateio->Estado = 1;
      c->AddRateioCC(std::move(rateio));
    }
    QSqlQuery chq = FConexao.ExecuteQuery(
        QStringLiteral(
            "select C.CODIGOCHEQUE, C.CODIGOBANCO, C.CODIGOAGENCIABANC, C.CODIGOCONTABANC, C.NUMEROCHEQUE,"
            " C.DATAEMISSAO, C.NOMINAL, C.VALOR, C.TIPOCHEQUE, C.NRCONTABANC, C.DGCONTABANC, C.DATAPREVISAO,"
            " D.STATUSCHEQUE, D.CODIGOPESSOAFIN, D.HISTORICODETALHE, (select first 1 A.STATUSCHEQUE from"
            " CHEQUEDETALHE A where A.CODIGOESCRIT = D.CODIGOESCRIT and A.CODIGOCHEQUE = D.CODIGOCHEQUE and"
            " A.SEQCHEQUEDET < D.SEQCHEQUEDET order by A.SEQCHEQUEDET desc) from KUXACERTOCH H join KUXCHEQUE C"
            " on C.CODIGOESCRIT = H.CODIGOESCRIT and C.CODIGOCHEQUE = H.CODIGOCHEQUE join CHEQUEDETALHE D on"
            " D.CODIGOESCRIT = H.CODIGOESCRIT and D.CODIGOCHEQUE = H.CODIGOCHEQUE and D.CODIGOACERTO ="
            " H.CODIGOACERTO where H.CODIGOESCRIT = ? and H.CODIGOACERTO = ? and H.CODIGOCAIXA = ?"
            " order by C.CODIGOCHEQUE"),
        {escrit, codigo, c->CodigoCaixa});
    while (chq.next()) {
      auto ch = std::make_unique<TnCheque>();
      ch->CodigoEscrit = escrit;
      ch->CodigoTransacao = codigo;
      ch->CodigoCheque = chq.value(0).toInt();
      ch->CodigoBanco = chq.value(1).toInt();
      ch->CodigoAgenciaBanc = chq.value(2).toInt();
      ch->CodigoContaBanco = chq.value(3).toInt();
      ch->NumeroCheque = chq.value(4).toInt();
      ch->DataEmissao = chq.value(5).toDate();
      ch->Nominal = chq.value(6).toString();
      ch->Valor = dec(chq.value(7));
      ch->TipoCheque = chq.value(8).toInt();
      ch->NrContaBanc = chq.value(9).toString();
      ch->DgContaBanco = chq.value(10).toString();
      ch->DataPrevisao = chq.value(11).toDate();
      ch->StatusCheque = chq.value(12).toInt();
      ch->CodigoPessoaFin = chq.value(13).toInt();
      ch->Historico = chq.value(14).toString();
      // A cheque that was there before this transaction goes back to its earlier status.
      ch->Inserido = !chq.value(15).isNull();
      // gravarCheques demands this status when the cheque is saved again, because desfazerCheques
      // will by then have taken it back to the row before this transaction's.
      ch->StatusAtual = chq.value(15).toInt();
      ch->Estado = 1;
      c->AddCheque(std::move(ch));
    }
    // ORIGEMCAIXA decides the list; whatever is neither destination nor calculated counts as an
    // origin.
    auto& lista = c->Tipo == TTipoChamada::Destino      ? FDestinos
                  : c->Tipo == TTipoChamada::OrigemCalc ? FOrigensCalc
                                                        : FOrigens;
    lista.push_back(std::move(c));
  }
  // Comes after the loop because a unified line needs the change of every line of its receipt.
  carregarRecebimentos();
  // Stored calculated lines are matched by account and keep their cash numbers; rates and totals
  // are filled in, since neither is read from the database above.
  RecalcularTotais();
  return true;
}

}  // namespace kux
