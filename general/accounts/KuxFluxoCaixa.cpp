#include "KuxFluxoCaixa.h"

#include <platform/schema.h>

#include <algorithm>

namespace kux {

using namespace platform;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace {

QString filtroContas(const TnParametrosFluxo& p, QVariantList& binds) {
  return p.Contas.trimmed().isEmpty()
             ? QStringLiteral(" and C.MODALIDADECONTA in (1, 4)")
             : FilterInterval(QStringLiteral("C.CODIGOCONTA"), p.Contas.trimmed(), tiNumeric, true, &binds);
}

// The balance of the listed accounts before `ate`: debits less credits.
Decimal saldoAte(TnDMConexao& con, const TnParametrosFluxo& p, const QString& contas, const QVariantList& bindsContas,
                 const QDate& ate, int conta = 0) {
  QString sql = QStringLiteral(
      "select coalesce(sum(iif(X.TIPOMOVCAIXA = 1, X.VALORCAIXA, -X.VALORCAIXA)), 0) from KUXCAIXA X join KUXCONTA C"
      " on C.CODIGOCONTA = X.CODIGOCONTA where X.CODIGOESCRIT = ? and X.DATACAIXA < ? and C.TIPOCONTA = 2");
  QVariantList binds{p.CodigoEscrit, ate};
  if (conta) {
    sql += QStringLiteral(" and C.CODIGOCONTA = ?");
    binds << conta;
  } else {
    sql += contas;
    binds << bindsContas;
  }
  if (!p.Origens.trimmed().isEmpty())
    sql += FilterInterval(QStringLiteral("X.ORIGEMLCTOCAIXA"), p.Origens.trimmed(), tiNumeric, true, &binds);
  QSqlQuery q = con.ExecuteQuery(sql, binds);
  return q.next() ? Decimal::fromVariant(q.value(0)) : Decimal();
}

QString descricao(const QString& nome, int parcela, int parcelas, const QString& documento) {
  QString d = nome.trimmed();
  if (!documento.trimmed().isEmpty()) d += QStringLiteral(" - ") + documento.trimmed();
  if (parcela > 0) d += QStringLiteral(" - Parcela %1/%2").arg(parcela).arg(std::max(parcela, parcelas));
  return d;
}

}  // namespace

void TnDadosContasCorrentes::CarregarItensCC() {
  Contas.clear();
  QVariantList binds;
  const QString filtro = filtroContas(FParam, binds);
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select C.CODIGOCONTA, C.DESCRCONTA, coalesce(PC.LIMITE, 0) from KUXCONTA C left join"
                     " PESSOACONTABANC PC on PC.CODIGOPESSOAFIN = C.CODIGOPESSOACONTA and PC.CODIGOCONTABANC ="
                     " C.CODIGOCONTABANC where C.TIPOCONTA = 2") +
          filtro + QStringLiteral(" order by C.CODIGOCONTA"),
      binds);
  while (q.next()) {
    TnContaCorrente c;
    c.CodigoConta = q.value(0).toInt();
    c.Descricao = q.value(1).toString();
    c.Limite = Decimal::fromVariant(q.value(2));
    Contas.push_back(c);
  }
  for (TnContaCorrente& c : Contas) c.Saldo = saldoAte(FConexao, FParam, {}, {}, FParam.DataInicial, c.CodigoConta);
}

void TnItensFluxoCaixa::CarregarSaldoAnterior() {
  QVariantList binds;
  const QString filtro = filtroContas(FParam, binds);
  SaldoAnterior = saldoAte(FConexao, FParam, filtro, binds, FParam.DataInicial);
}

void TnItensFluxoCaixa::CarregarItens() {
  Itens.clear();
  const QVariantList periodo{FParam.CodigoEscrit, FParam.DataInicial, FParam.DataFinal};
  // Payables and receivables differ only in their names.
  struct Fonte {
    const char* abertos;
    const char* baixas;
    bool pagar;
  };
  const Fonte fontes[] = {
      {"select P.DATAVENCIMENTOPAG, F.NOME, C.DESCRTIPODOCCAB, P.PARCELAPAG, C.PARCELASCAB, P.SALDOPAG from"
       " KUXCONTAPAGAR P join KUXCONTAPAGARCAB C on C.CODIGOESCRIT = P.CODIGOESCRIT and C.CODIGOPAGARCAB ="
       " P.CODIGOPAGARCAB left join PESSOAFINANCEIRO F on F.CODIGOPESSOAFIN = P.CODIGOPESSOAFIN where"
       " P.CODIGOESCRIT = ? and P.DATAVENCIMENTOPAG between ? and ? and P.SITUACAOPAG in (1, 2) and P.SALDOPAG > 0",
       "select B.DATALANCAMENTOBAIXA, F.NOME, C.DESCRTIPODOCCAB, P.PARCELAPAG, C.PARCELASCAB, B.VALORBAIXA from"
       " KUXCONTAPAGARBAIXA B join KUXCONTAPAGAR P on P.CODIGOESCRIT = B.CODIGOESCRIT and P.CODIGOPAGARCAB ="
       " B.CODIGOPAGARCAB and P.CODIGOPAGAR = B.CODIGOPAGAR join KUXCONTAPAGARCAB C on C.CODIGOESCRIT ="
       " P.CODIGOESCRIT and C.CODIGOPAGARCAB = P.CODIGOPAGARCAB left join PESSOAFINANCEIRO F on F.CODIGOPESSOAFIN ="
       " P.CODIGOPESSOAFIN where B.CODIGOESCRIT = ? and B.DATALANCAMENTOBAIXA between ? and ?",
       true},
      {"select P.DATAVENCIMENTOREC, F.NOME, C.DESCRTIPODOCCAB, P.PARCELAREC, C.PARCELASCAB, P.SALDOREC from"
       " KUXCONTARECEBER P left join KUXCONTARECEBERCAB C on C.CODIGOESCRIT = P.CODIGOESCRIT and C.CODIGORECEBERCAB ="
       " P.CODIGORECEBERCAB left join PESSOAFINANCEIRO F on F.CODIGOPESSOAFIN = P.CODIGOPESSOAFIN where"
       " P.CODIGOESCRIT = ? and P.DATAVENCIMENTOREC between ? and ? and P.SITUACAOREC in (1, 2) and P.SALDOREC > 0",
       "select B.DATALANCAMENTOBAIXA, F.NOME, C.DESCRTIPODOCCAB, P.PARCELAREC, C.PARCELASCAB, B.VALORBAIXA from"
       " KUXCONTARECEBERBAIXA B join KUXCONTARECEBER P on P.CODIGOESCRIT = B.CODIGOESCRIT and P.CODIGORECEBERCAB ="
       " B.CODIGORECEBERCAB and P.CODIGORECEBER = B.CODIGORECEBER left join KUXCONTARECEBERCAB C on C.CODIGOESCRIT ="
       " P.CODIGOESCRIT and C.CODIGORECEBERCAB = P.CODIGORECEBERCAB left join PESSOAFINANCEIRO F on"
       " F.CODIGOPESSOAFIN = P.CODIGOPESSOAFIN where B.CODIGOESCRIT = ? and B.DATALANCAMENTOBAIXA between ? and ?",
       false},
  };
  for (const Fonte& f : fontes)
    for (int baixa : {0, 1}) {
      QSqlQuery q = FConexao.ExecuteQuery(QString::fromLatin1(baixa ? f.baixas : f.abertos), periodo);
      while (q.next()) {
        TnItemFluxo i;
        i.Vencimento = q.value(0).toDate();
        i.Descricao = descricao(q.value(1).toString(), q.value(3).toInt(), q.value(4).toInt(), q.value(2).toString());
        const Decimal v = Decimal::fromVariant(q.value(5));
        (f.pagar ? (baixa ? i.Pago : i.Pagar) : (baixa ? i.Recebido : i.Receber)) = v;
        Itens.push_back(i);
      }
    }
  // The finance module's fee receivables, where it is installed.
  if (TabelaExiste(FConexao, QStringLiteral("CONTARECEBER")) &&
      TabelaExiste(FConexao, QStringLiteral("CONTARECEBIDA"))) {
    const char* const receber[] = {
        "select CR.DATAVCTOCR, PF.NOME, CR.NUMERODCTOCR, CR.VALORCR - (select coalesce(sum(R.VALORRCTOCR +"
        " R.DESCONTORCTOCR), 0) from CONTARECEBIDA R where R.CODIGOESCRIT = CR.CODIGOESCRIT and R.NUMERODCTOCR ="
        " CR.NUMERODCTOCR) from CONTARECEBER CR left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = CR.CODIGOCLIENTE"
        " where CR.CODIGOESCRIT = ? and CR.DATAVCTOCR between ? and ? and CR.STATUSCR <> 3",
        "select R.DATARCTOCR, PF.NOME, R.NUMERODCTOCR, R.VALORRCTOCR from CONTARECEBIDA R join CONTARECEBER CR on"
        " CR.CODIGOESCRIT = R.CODIGOESCRIT and CR.NUMERODCTOCR = R.NUMERODCTOCR left join PESSOAFINANCEIRO PF on"
        " PF.CODIGOPESSOAFIN = CR.CODIGOCLIENTE where R.CODIGOESCRIT = ? and R.DATARCTOCR between ? and ?"};
    for (int baixa : {0, 1}) {
      QSqlQuery q = FConexao.ExecuteQuery(QString::fromLatin1(receber[baixa]), periodo);
      while (q.next()) {
        const Decimal v = Decimal::fromVariant(q.value(3));
        if (v.sign() <= 0) continue;
        TnItemFluxo i;
        i.Vencimento = q.value(0).toDate();
        i.Descricao = descricao(q.value(1).toString(), 0, 0, q.value(2).toString());
        (baixa ? i.Recebido : i.Receber) = v;
        Itens.push_back(i);
      }
    }
  }
  // The running balances need the items in due-date order.
  std::stable_sort(Itens.begin(), Itens.end(),
                   [](const TnItemFluxo& a, const TnItemFluxo& b) { return a.Vencimento < b.Vencimento; });
}

}  // namespace kux
