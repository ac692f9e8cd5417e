/*
 * Builds two trees from dotted classifications: the chart, where each posted value is added to the
 * account and its synthetic ancestors at once, and the cost centres, whose account balances stay
 * in a separate hash by centre. Both find a parent by cutting the classification at its dots, and
 * a level that does not exist is skipped. The unique_ptr vectors own the nodes, while roots and
 * children are plain pointers into them, so they hold only while the owning object keeps its
 * nodes.
 */
#include "KuxPlanoContas.h"

#include <platform/db.h>

#include <algorithm>

using platform::Decimal;

namespace kux {

QVariantList NaturezasDosGrupos(platform::TnDMConexao& con) {
  QVariantList naturezas;
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select NATURGRUPO1, NATURGRUPO2, NATURGRUPO3, NATURGRUPO4, NATURGRUPO5, NATURGRUPO6, NATURGRUPO7,"
                     " NATURGRUPO8, NATURGRUPO9 from KUXCFGCONTA"));
  // Without a settings row the list stays empty; with one it has nine values, group n at index n -
  // 1.
  if (q.next())
    for (int i = 0; i < 9; ++i) naturezas << q.value(i);
  return naturezas;
}

namespace {

// "1.01.001" -> "1", "1.01": the classifications of the ancestors.
QStringList Prefixos(const QString& classif) {
  QStringList partes = classif.split(QLatin1Char('.'));
  QStringList prefixos;
  QString atual;
  // Stops one part short of the end, so the classification itself is never among its prefixes and
  // one without dots gives an empty list.
  for (int i = 0; i + 1 < partes.size(); ++i) {
    atual += (i ? QStringLiteral(".") : QString()) + partes.at(i).trimmed();
    prefixos << atual;
  }
  return prefixos;
}

}  // namespace

std::unique_ptr<TnPlanoContas> TnPlanoContas::NovoPlanoConta(int codigoEscrit, const platform::Dataset& plano) {
  auto p = std::make_unique<TnPlanoContas>();
  p->FCodigoEscrit = codigoEscrit;
  const int cCodigo = plano.field(QStringLiteral("CODIGOCONTA")).index();
  const int cTipo = plano.field(QStringLiteral("TIPOCONTA")).index();
  const int cClassif = plano.field(QStringLiteral("CLASSIFCONTA")).index();
  const int cDescr = plano.field(QStringLiteral("DESCRCONTA")).index();
  const int cEscrit = plano.field(QStringLiteral("CODIGOESCRITORIO")).index();
  for (int i = 0; i < plano.recordCount(); ++i) {
    const int dono = plano.valueAt(i, cEscrit).toInt();
    // Owner 0 marks a shared account. Office 3 keeps the rows of owners 0 and 3 and skips those of
    // owner 5; office 0 keeps them all.
    if (codigoEscrit != 0 && dono != 0 && dono != codigoEscrit) continue;
    const ContaPlano c{plano.valueAt(i, cCodigo).toInt(), plano.valueAt(i, cTipo).toInt(),
                       plano.valueAt(i, cClassif).toString().trimmed(), plano.valueAt(i, cDescr).toString()};
    p->FContas.insert(c.codigo, c);
    // The office's own synthetic account wins over a shared one of the same classification.
    if (c.tipo == 1 && (!p->FSinteticas.contains(c.classif) || dono != 0)) p->FSinteticas.insert(c.classif, c.codigo);
  }
  return p;
}

TnItemPlanoConta* TnPlanoContas::Item(const ContaPlano& c, int natureza) {
  // An account gets one item, made on first use. The nature given then stays: a synthetic item
  // keeps that of the first account posted below it.
  if (TnItemPlanoConta* i = FPorConta.value(c.codigo)) return i;
  auto novo = std::make_unique<TnItemPlanoConta>();
  novo->CodigoConta = c.codigo;
  novo->TipoConta = c.tipo == 1 ? QStringLiteral("S") : QString();
  novo->ClassifConta = c.classif;
  novo->DescrConta = c.classif + QStringLiteral(" - ") + c.descr;
  novo->NaturSaldo = natureza;
  TnItemPlanoConta* item = novo.get();
  FItens.push_back(std::move(novo));
  FPorConta.insert(c.codigo, item);
  return item;
}

void TnPlanoContas::AdicionarValor(int codigoConta, const QString& classif, const Decimal& movimento,
                                   const Decimal& saldoAnterior, const Decimal& debito, const Decimal& credito,
                                   int natureza) {
  // An account outside the chart is taken as analytic with the caller's classification, so it
  // still finds its ancestors; its description then ends after the " - ".
  ContaPlano propria = FContas.value(codigoConta, ContaPlano{codigoConta, 2, classif.trimmed(), QString()});
  std::vector<TnItemPlanoConta*> cadeia;
  for (const QString& prefixo : Prefixos(propria.classif)) {
    // Prefixes run from the root down, so the chain does too. If "1" exists but "1.01" does not,
    // 1.01.001 hangs directly under "1".
    const auto it = FSinteticas.constFind(prefixo);
    if (it != FSinteticas.constEnd()) cadeia.push_back(Item(FContas.value(it.value()), natureza));
  }
  // Must be asked before Item() below, which enters the account in FPorConta and would make the
  // answer always false.
  const bool nova = !FPorConta.contains(codigoConta);
  cadeia.push_back(Item(propria, natureza));
  if (nova) {
    // Hang the new item (and any ancestor new with it) under its nearest ancestor.
    TnItemPlanoConta* pai = nullptr;
    for (TnItemPlanoConta* i : cadeia) {
      std::vector<TnItemPlanoConta*>& irmaos = pai ? pai->Filhos : FRaizes;
      // Ancestors already in the tree are only walked through; adding them again would show them
      // twice.
      if (std::find(irmaos.begin(), irmaos.end(), i) == irmaos.end()) {
        irmaos.push_back(i);
        Ordenar(irmaos);
      }
      pai = i;
    }
  }
  for (TnItemPlanoConta* i : cadeia) {
    i->SaldoAnterior = i->SaldoAnterior + saldoAnterior;
    i->ValorDebito = i->ValorDebito + debito;
    i->ValorCredito = i->ValorCredito + credito;
    i->Movimento = i->Movimento + movimento;
    // Worked out again from the two sums, not added to: previous balance 100 with movements 30 and
    // -10 gives 120.
    i->Saldo = i->SaldoAnterior + i->Movimento;
  }
}

void TnPlanoContas::Ordenar(std::vector<TnItemPlanoConta*>& itens) {
  std::stable_sort(itens.begin(), itens.end(), [](const TnItemPlanoConta* a, const TnItemPlanoConta* b) {
    // Classifications compare as text, so "1.10" comes before "1.2"; the account code settles
    // equal ones.
    return a->ClassifConta != b->ClassifConta ? a->ClassifConta < b->ClassifConta : a->CodigoConta < b->CodigoConta;
  });
}

// ---------------------------------------------------------------- TnBalancete

TnBalancete::TnBalancete(int codigoEscrit, const QDate& data) : FCodigoEscrit(codigoEscrit), FData(data) {}

void TnBalancete::ProcessarDados() {
  // A second run replaces the tree and the balances instead of adding to them; node pointers taken
  // from Raizes() before it are no longer valid.
  FNos.clear();
  FRaizes.clear();
  FItens.clear();
  platform::TnDMConexao& con = platform::nDMConexao();
  auto centros = con.ExecuteQueryView(QStringLiteral(
      "select CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO from KUXCENTROCUSTO order by CLASSIFCENTROCUSTO"));
  QHash<QString, NoCentroCusto*> porClassif;
  for (centros->first(); !centros->eof(); centros->next()) {
    auto no = std::make_unique<NoCentroCusto>();
    no->Codigo = centros->field(QStringLiteral("CODIGOCENTROCUSTO")).asInteger();
    no->Tipo = static_cast<int>(centros->field(QStringLiteral("TIPOCENTROCUSTO")).asInteger());
    no->Classificacao = centros->field(QStringLiteral("CLASSIFCENTROCUSTO")).asString().trimmed();
    NoCentroCusto* pai = nullptr;
    const QStringList prefixos = Prefixos(no->Classificacao);
    // Tries the longest prefix first and stops at the first centre found. Only rows already read
    // are known here, which is why the query orders by classification: a parent has to come before
    // its children.
    for (auto p = prefixos.crbegin(); p != prefixos.crend() && !pai; ++p) pai = porClassif.value(*p);
    (pai ? pai->Filhos : FRaizes).push_back(no.get());
    porClassif.insert(no->Classificacao, no.get());
    FNos.push_back(std::move(no));
  }
  const QVariantList naturezas = NaturezasDosGrupos(con);
  auto itens = con.ExecuteQueryView(
      QStringLiteral("select R.CODIGOCENTROCUSTO, C.CODIGOCONTA, T.CLASSIFCONTA,"
                     " sum(case when R.NATURLCTOCUSTO = 1 then R.VALORCUSTO else 0 end) DEBITO,"
                     " sum(case when R.NATURLCTOCUSTO = -1 then R.VALORCUSTO else 0 end) CREDITO"
                     " from KUXCAIXACUSTO R"
                     " join KUXCAIXA C on C.CODIGOESCRIT = R.CODIGOESCRIT and C.CODIGOCAIXA = R.CODIGOCAIXA"
                     " join KUXCONTA T on T.CODIGOCONTA = C.CODIGOCONTA"
                     " where R.CODIGOESCRIT = ? and C.DATACAIXA <= ?"
                     " group by R.CODIGOCENTROCUSTO, C.CODIGOCONTA, T.CLASSIFCONTA"
                     " order by R.CODIGOCENTROCUSTO, T.CLASSIFCONTA, C.CODIGOCONTA"),
      {FCodigoEscrit, FData});
  for (itens->first(); !itens->eof(); itens->next()) {
    ItemAnalitico i;
    i.CodigoCentroCusto = itens->field(QStringLiteral("CODIGOCENTROCUSTO")).asInteger();
    i.CodigoConta = static_cast<int>(itens->field(QStringLiteral("CODIGOCONTA")).asInteger());
    const QString classif = itens->field(QStringLiteral("CLASSIFCONTA")).asString().trimmed();
    const int grupo = classif.isEmpty() ? 0 : classif.at(0).digitValue();
    // An empty classification, or one that does not start with 1 to 9, counts as debit. Debits of
    // 100 and credits of 30 give 70 for nature 1 and -70 otherwise.
    const bool devedora = grupo < 1 || naturezas.value(grupo - 1).toInt() == 1;
    const Decimal deb = itens->field(QStringLiteral("DEBITO")).asDecimal();
    const Decimal cred = itens->field(QStringLiteral("CREDITO")).asDecimal();
    i.Valor = devedora ? deb - cred : cred - deb;
    FItens[i.CodigoCentroCusto].push_back(i);
  }
}

std::vector<TnBalancete::ItemAnalitico> TnBalancete::RetornaListaAnalitica(qint64 codigoCentroCusto) const {
  // Hands out a copy in the query's order, by classification and then account, so a later run does
  // not change it.
  return FItens.value(codigoCentroCusto);
}

}  // namespace kux
