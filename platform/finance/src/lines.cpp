/*
 * Fills a transaction's account lines from KUXCONTA, shares their values among cost centres, keeps
 * their cheques and writes cash entries to KUXCAIXA. Choosing an account loads its percentages,
 * and each later change of value shares it out again while the split is automatic. Office and cash
 * date must be set before the account, since they decide whether cost centres apply. Saving runs
 * all entries as one unit under RetryPolicy and hands the new numbers to the objects only at the
 * end.
 */
#include <platform/error.h>
#include <platform/finance/keys.h>
#include <platform/finance/lines.h>
#include <platform/finance/observers.h>

#include <QDateTime>

#include <algorithm>
#include <optional>

namespace kux {

using namespace platform;
using platform::Nutil::RoundValor;

int nextHashCode() {
  static int ultimo = 0;
  return ++ultimo;
}

// Returns false when the account doesn't exist; CodigoConta still holds the new code then, with
// the description and types cleared.
bool TConta::SetCodigoConta(int codigo, TnDMConexao& conexao) {
  CodigoConta = codigo;
  // Called by the user's code between transactions: one-row reads start none.
  const auto conta = LeiturasDoLote::PrimeiraLinha(
      conexao,
      QStringLiteral(
          "select DESCRCONTA, TIPOCONTA, MODALIDADECONTA, coalesce(CODIGOMOEDA, 0), CLASSIFCONTA from KUXCONTA"
          " where CODIGOCONTA = ?"),
      {codigo});
  if (!conta) {
    DescrConta.clear();
    TipoConta = Modalidade = CodigoMoeda = 0;
    return false;
  }
  DescrConta = conta->at(0).toString();
  TipoConta = conta->at(1).toInt();
  Modalidade = conta->at(2).toInt();
  CodigoMoeda = conta->at(3).toInt();
  const QString classificacao = conta->at(4).toString();

  FTemRateio = false;
  // Centres count only for TipoConta 2, and only if the office has them switched on with a start
  // date that is absent or not after the cash date. Today stands in for a cash date that isn't
  // valid.
  const bool usaCentros =
      TipoConta == 2 && LeiturasDoLote::PrimeiraLinha(
                            conexao,
                            QStringLiteral("select 1 from KUXCFGFINANCEIRO where CODIGOESCRIT = ? and UTILCENTROCUSTO ="
                                           " '1' and (INICIOUTILCENTROCUSTO is null or INICIOUTILCENTROCUSTO <= ?)"),
                            {CodigoEscrit, DataCaixa.isValid() ? DataCaixa : QDate::currentDate()})
                            .has_value();
  // The split's reads see one state of the accounts and their centres.
  std::optional<LeituraUnica> leitura;
  // The optional lives until the method returns, so the same read transaction also covers the
  // percentages query below. Accounts without centres open none.
  if (usaCentros) {
    leitura.emplace(conexao);
    FTemRateio = VerificarContasCentros(classificacao, conexao);
  }
  if (!FRateioAutomatico && TemRateioVivo()) return true;  // the user's own split stays
  FRateios.clear();
  FPercentuais.clear();
  FRateioAutomatico = false;
  if (!FTemRateio) return true;
  QSqlQuery p = conexao.ExecuteQuery(QStringLiteral("select CODIGOCENTROCUSTO, PERCENTUALCC from KUXCONTACUSTO where"
                                                    " CODIGOCONTA = ? order by CODIGOCENTROCUSTO"),
                                     {codigo});
  while (p.next()) FPercentuais.emplace_back(p.value(0).toLongLong(), Decimal::fromVariant(p.value(1)));
  // With no percentages on file the flag stays off, so a split typed in later is not overwritten
  // by SetValorConta.
  FRateioAutomatico = !FPercentuais.empty();
  distribuirRateio();
  return true;
}

// Fills the markers in the history text. Only an origin call with a title has values for them;
// otherwise each marker is replaced by nothing.
void TConta::ConverterObservacao(TTipoChamada tipo) {
  QString texto = ComplementoHistorico;
  const TTitulo* t = tipo == TTipoChamada::Origem ? Titulo.get() : nullptr;
  const std::pair<const char*, QString> fichas[] = {
      {"[NRDOCUMENTO]", t ? t->Documento.trimmed() : QString()},
      {"[NOMECLIFOR]", t ? t->NomePessoa.trimmed() : QString()},
      {"[CODPAGAR]", t && t->CodigoCab > 0 ? QString::number(t->CodigoCab) : QString()},
      {"[DESCRDOC]", t ? t->DescricaoDocumento.trimmed() : QString()},
      {"[OBSERV]", t ? t->Observacao.trimmed() : QString()},
      {"[QTDPARC]", t && t->QuantidadeParcelas > 0 ? QString::number(t->QuantidadeParcelas) : QString()}};
  for (const auto& [ficha, valor] : fichas) texto.replace(QLatin1String(ficha), valor, Qt::CaseInsensitive);
  // Collapses the gaps that empty markers leave: "Pagto [NRDOCUMENTO] de [NOMECLIFOR]" without a
  // title becomes "Pagto de".
  HistoricoCaixa = texto.simplified().left(300);
}

void TConta::SetValorConta(const Decimal& valor) {
  ValorConta = valor;
  // A split made by the user keeps its amounts when the value changes.
  if (FRateioAutomatico) distribuirRateio();
}

// Each share rounded to the cent, the last one taking what the rounding left,
// so the shares add up to the value times the total percentage. Shares that
// round to nothing are left out.
void TConta::distribuirRateio() {
  FRateios.clear();
  Decimal totalPercentual;
  for (const auto& p : FPercentuais) totalPercentual += p.second;
  // For 10.00 and three centres of 33.33 the total is 99.99 percent, so the base is 9.999 rounded
  // to 10.00. The shares are 3.33, 3.33 and, as the remainder, 3.34.
  const Decimal base = RoundValor(ValorConta * totalPercentual.divide(Decimal(100), 12, Rounding::HalfAwayFromZero), 2);
  Decimal soma;
  for (size_t i = 0; i < FPercentuais.size(); ++i) {
    const bool ultimo = i + 1 == FPercentuais.size();
    const Decimal v =
        ultimo
            ? base - soma
            : RoundValor(ValorConta * FPercentuais[i].second.divide(Decimal(100), 12, Rounding::HalfAwayFromZero), 2);
    // Added before the skip below, so the last share is always the base less everything computed
    // before it. For 0.01 and the same three centres, the first two round to zero and the last
    // gets 0.01.
    soma += v;
    if (v.sign() <= 0) continue;
    auto r = std::make_unique<TRateioCentroCusto>();
    r->CodigoCentroCusto = FPercentuais[i].first;
    r->Percentual = FPercentuais[i].second;
    r->Valor = v;
    FRateios.push_back(std::move(r));
  }
}

Decimal TConta::valorLocal() const { return RoundValor(ValorConta * Cotacao, 2); }
Decimal TConta::valorLocalMovimento() const { return RoundValor(ValorMovimento() * Cotacao, 2); }

// Takes the share out of the list altogether, unlike one with Estado 2, which stays there.
void TConta::DelRateioCC(int hash) {
  std::erase_if(FRateios, [hash](const auto& r) { return r->HashCode == hash; });
}

// Shares with Estado 2 don't count, so a list holding only those doesn't stop SetCodigoConta from
// building a new split.
bool TConta::TemRateioVivo() const {
  return std::any_of(FRateios.begin(), FRateios.end(), [](const auto& r) { return r->Estado != 2; });
}

// Takes ownership of the cheque, which must not be null, and ties it to this account by hash code.
void TConta::AddCheque(std::unique_ptr<TnCheque> cheque) {
  cheque->HashConta = FHashCode;
  FCheques.push_back(std::move(cheque));
}

void TConta::DelCheque(int hash) {
  std::erase_if(FCheques, [hash](const auto& c) { return c->HashCode == hash; });
}

// The pointer still belongs to the account and is dead once DelCheque removes that cheque. An
// unknown hash gives null.
TnCheque* TConta::GetCheque(int hash) const {
  for (const auto& c : FCheques)
    if (c->HashCode == hash) return c.get();
  return nullptr;
}

void TnContas::SalvarNoDB(TnDMConexao& conexao) {
  // Outlives the single attempts, so the repeat callback calls Esquecer on it: numbers drawn in an
  // attempt that was rolled back may have been taken by others since.
  KeyDrawer chaves(conexao);
  std::vector<int> numeros(FContas.size(), 0);
  RetryPolicy politica(conexao);
  politica.Executar(
      [&] {
        const QDateTime agora = QDateTime::currentDateTime();
        for (size_t i = 0; i < FContas.size(); ++i) {
          const TConta& c = *FContas[i];
          const int usuario = c.CodigoUsuario > 0 ? c.CodigoUsuario : conexao.codigoUsuario();
          switch (c.TipoAlter) {
            case TTipoAlteracao::taInserir: {
              // Numbers run per office, as the condition on CODIGOESCRIT makes each office a key
              // of its own.
              const int numero =
                  static_cast<int>(chaves.Proximo(QStringLiteral("KUXCAIXA"), QStringLiteral("CODIGOCAIXA"),
                                                  QStringLiteral("CODIGOESCRIT = ?"), {c.CodigoEscrit}));
              // An empty history is stored as null, a long one is cut to 300 characters.
              conexao.ExecuteDirect(
                  QStringLiteral(
                      "insert into KUXCAIXA (CODIGOESCRIT, CODIGOCAIXA, DATACAIXA, TIPOMOVCAIXA, CODIGOCONTA,"
                      " ORIGEMLCTOCAIXA, CODIGOHISTCTB, HISTORICOCAIXA, VALORCAIXA, CODIGOUSUARIO,"
                      " DATAHORALCTO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {c.CodigoEscrit, numero, c.DataCaixa, c.TipoMovimento, c.CodigoConta, c.OrigemLctoCaixa,
                   c.CodigoHistCtb, c.HistoricoCaixa.isEmpty() ? QVariant() : QVariant(c.HistoricoCaixa.left(300)),
                   c.ValorConta.toVariant(), usuario, agora});
              numeros[i] = numero;
              break;
            }
            case TTipoAlteracao::taAlterar:
              // No row touched means the entry is gone, and the exception undoes the other entries
              // of this save as well. The delete below accepts a missing row.
              if (conexao.ExecuteDirect(
                      QStringLiteral("update KUXCAIXA set VALORCAIXA = ?, TIPOMOVCAIXA = ?, DATACAIXA = ?"
                                     " where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
                      {c.ValorConta.toVariant(), c.TipoMovimento, c.DataCaixa, c.CodigoEscrit, c.CodigoCaixa}) == 0)
                throw Error(QStringLiteral("Lançamento de caixa %1 não localizado.").arg(c.CodigoCaixa));
              break;
            case TTipoAlteracao::taExcluir:
              conexao.ExecuteDirect(QStringLiteral("delete from KUXCAIXA where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
                                    {c.CodigoEscrit, c.CodigoCaixa});
              break;
          }
        }
      },
      [&] { chaves.Esquecer(); });
  // Copied only once Executar has returned, so a save that fails leaves each CodigoCaixa as it
  // was.
  for (size_t i = 0; i < FContas.size(); ++i)
    if (FContas[i]->TipoAlter == TTipoAlteracao::taInserir) FContas[i]->CodigoCaixa = numeros[i];
}

}  // namespace kux
