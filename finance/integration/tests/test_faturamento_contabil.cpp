// The billing run of the demo office with accounting on: each invoice's
// entries, shares and link in the run's own transaction.
#include <gtest/gtest.h>
#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/session.h>

#include <QTemporaryDir>

#include <algorithm>
#include <ostream>
#include <vector>

#include "ZuliDPGerarNotaFiscal.h"
#include "test_database.h"

using namespace platform;

namespace {

int Contar(const QString& sql, const QVariantList& binds = {}) {
  QSqlQuery q = nDMConexao().ExecuteQuery(sql, binds);
  return q.next() ? q.value(0).toInt() : -1;
}

RunResult Faturar(const QString& serie) {
  auto dp = CriarDMNovoAs<TZuliDPGerarNotaFiscal>("TZuliDPGerarNotaFiscal");
  const QDate hoje = QDate::currentDate(), inicio(hoje.year(), hoje.month(), 1);
  const QList<QPair<const char*, QString>> params{
      {"pCodigoEscrit", "1"},
      {"pDataInicial", inicio.toString("dd/MM/yyyy")},
      {"pDataFinal", inicio.addMonths(1).addDays(-1).toString("dd/MM/yyyy")},
      {"pDataBase", hoje.toString("dd/MM/yyyy")},
      {"pDataEmissao", hoje.toString("dd/MM/yyyy")},
      {"pSerie", serie},
      {"pNumeroInicialNota", "1"},
      {"pFormaPgto", "2"},
      {"pDesconsidDataVcto", "0"}};
  for (const auto& [alias, valor] : params) dp->Param(alias).SetAsString(valor);
  RunResult r = ProcessRunner().run(*dp);
  r.mensagem += QLatin1Char('\n') + dp->TextoMensagens();
  return r;
}

// The demo month unbilled and no service split, whatever run of this process
// came before.
void MesPorFaturar(TnDMConexao& con) {
  con.ExecuteDirect("delete from SERVICOFIXOFATURADO");
  con.ExecuteDirect("update SERVICOVARIAVEL set SERIENS = null, NUMERONS = null, SEQSERVNOTAITEM = null");
  con.ExecuteDirect("delete from SERVICOCONTRATOCUSTO");
}

TEST(FaturamentoContabil, TheRunPostsEachInvoiceInItsOwnTransaction) {
  QTemporaryDir relatorios;
  qputenv("ZULI_REPORT_DIR", relatorios.path().toUtf8());
  TnDMConexao& con = test::AbrirBancoDemo();
  const QDate hoje = QDate::currentDate();
  TnSelecao::GetParams().setValue("CodigoEscrit", 1);
  DialogsGuard respostas(std::make_unique<HeadlessDialogs>(QStringList{"1"}, true));
  MesPorFaturar(con);
  const int lancamentos = Contar("select count(*) from KUXLCTOCTB");

  // A fault at the fourth invoice's entries: the run writes nothing at all.
  con.ExecuteDefinition("CREATE EXCEPTION EFALHACTB 'falha na quarta nota'");
  con.ExecuteDefinition(
      "CREATE TRIGGER TFALHACTB FOR KUXLCTOCTB BEFORE INSERT AS BEGIN"
      " IF (NEW.DOCUMENTOLCTOCTB = 'NS Y/4') THEN EXCEPTION EFALHACTB; END");
  const RunResult falha = Faturar("Y");
  EXPECT_EQ(falha.status, RunResult::Status::Falhou) << falha.mensagem.toStdString();
  EXPECT_EQ(Contar("select count(*) from SERVICONOTA where SERIENS = 'Y'"), 0);
  EXPECT_EQ(Contar("select count(*) from KUXLCTOCTB"), lancamentos);
  con.ExecuteDefinition("DROP TRIGGER TFALHACTB");
  con.ExecuteDefinition("DROP EXCEPTION EFALHACTB");

  // With apportionment on and no split for the services, the run says so.
  con.ExecuteDirect(
      "update KUXCFGFINANCEIRO set UTILCENTROCUSTO = '1', INICIOUTILCENTROCUSTO = ? where CODIGOESCRIT = 1",
      {QDate(hoje.year(), 1, 1)});
  const RunResult r = Faturar("Z");
  ASSERT_TRUE(r.semErros) << r.mensagem.toStdString();
  EXPECT_TRUE(r.mensagem.contains("Inconsistência Integração Contábil...")) << r.mensagem.toStdString();
  const int notas = Contar("select count(*) from SERVICONOTA where SERIENS = 'Z'");
  ASSERT_GT(notas, 3);
  // Every invoice linked, its entries balanced to its gross amount.
  EXPECT_EQ(Contar("select count(distinct NUMERONS) from SERVICONOTACTB where SERIENS = 'Z'"), notas);
  QSqlQuery q = con.ExecuteQuery(
      "select N.NUMERONS, N.VALORLIQUIDO, sum(L.VALORLCTOCTB) from SERVICONOTA N join SERVICONOTACTB V on"
      " V.CODIGOESCRIT = N.CODIGOESCRIT and V.SERIENS = N.SERIENS and V.NUMERONS = N.NUMERONS join KUXLCTOCTB L on"
      " L.KUXCHAVELCTOCTB = V.KUXCHAVELCTOCTB where N.SERIENS = 'Z' group by N.NUMERONS, N.VALORLIQUIDO");
  int conferidas = 0;
  while (q.next()) {
    EXPECT_GE(Decimal::fromVariant(q.value(2)), Decimal::fromVariant(q.value(1))) << q.value(0).toInt();
    ++conferidas;
  }
  EXPECT_EQ(conferidas, notas);
}

// The entries a run writes, worked out from the invoices it wrote and the
// demo office's accounting tables: per invoice, its services credited
// (their table's account), then its withheld taxes and the client's own
// account debited, paired in that order, one row per pair, keys drawn in
// invoice order. The run's rows must be these, row for row.
struct LinhaCtb {
  qint64 chave;  // from the run's first key
  QString documento, origem;
  QDate data;
  qint64 debito, credito;
  Decimal valor;
  int hist;
  QString historico, insc;
  bool operator==(const LinhaCtb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const LinhaCtb& l) {
  return os << l.chave << ' ' << l.documento.toStdString() << ' ' << l.origem.toStdString() << ' '
            << l.data.toString("dd/MM/yyyy").toStdString() << " D " << l.debito << " C " << l.credito << ' '
            << l.valor.toString().toStdString() << ' ' << l.hist << " '" << l.historico.toStdString() << "' "
            << l.insc.toStdString();
}

struct RateioCtb {
  qint64 chave;
  int seq;
  QString lado;
  qint64 centro;
  Decimal pct, valor;
  bool operator==(const RateioCtb&) const = default;
};

std::ostream& operator<<(std::ostream& os, const RateioCtb& r) {
  return os << r.chave << '/' << r.seq << ' ' << r.lado.toStdString() << ' ' << r.centro << ' '
            << r.pct.toString().toStdString() << ' ' << r.valor.toString().toStdString();
}

struct Esperado {
  std::vector<LinhaCtb> linhas;
  std::vector<RateioCtb> rateios;
  std::vector<std::pair<int, qint64>> vinculos;  // invoice number, key
};

Esperado Calcular(const QString& serie, qint64 clienteRateado, const std::vector<std::pair<qint64, Decimal>>& centros) {
  TnDMConexao& con = nDMConexao();
  // The demo's tables: services 1 to 3 and the withheld taxes, in the
  // order the taxes are posted (IRRF, CSLL, PIS, COFINS, INSS, ISS).
  const QHash<int, qint64> contaServico{{1, 31001}, {2, 31002}, {3, 31003}};
  const char* const siglas[] = {"IRRF", "CSLL", "PIS", "COFINS", "INSS", "ISS"};
  Esperado e;
  qint64 chave = 0;
  auto notas = con.ExecuteQueryView(
      QStringLiteral("select N.NUMERONS, N.DATAEMISSAONS, N.VALORLIQUIDO, N.VALORIRRF, N.VALORCSLL, N.VALORPIS,"
                     " N.VALORCOFINS, N.VALORINSS, N.VALORISSRETIDO, N.CODIGOCLIENTE, C.RAZAOSOCIALCLIENTE,"
                     " P.INSCFEDERAL, (select E.CONTACTB from PLANOESPEC E where E.CODIGOEMPRESA = 1"
                     " and E.CODIGOPESSOA = P.CODIGOPESSOA and E.TIPOPESSOA = 'C'), N.VISTAPRAZO"
                     " from SERVICONOTA N join CLIENTE C on C.CODIGOCLIENTE = N.CODIGOCLIENTE"
                     " join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = N.CODIGOCLIENTE"
                     " where N.CODIGOESCRIT = 1 and N.SERIENS = ? order by N.NUMERONS"),
      {serie});
  for (notas->first(); !notas->eof(); notas->next()) {
    const int numero = static_cast<int>(notas->field(0).asInteger());
    const QDate emissao = notas->field(1).asDate();
    const qint64 cliente = notas->field(9).asInteger();
    const QString nome = notas->field(10).asString(), insc = notas->field(11).asString();
    const qint64 contaCliente = notas->field(12).asInteger();
    EXPECT_EQ(notas->field(13).asInteger(), 2) << "a term invoice";
    EXPECT_GT(contaCliente, 0) << numero;
    struct Lado {
      qint64 conta;
      Decimal valor;
      QString historico;
      bool rateado;
    };
    std::vector<Lado> debitos, creditos;
    QSqlQuery itens = con.ExecuteQuery(
        QStringLiteral("select I.CODIGOSERVICOESCRIT, S.DESCRSERVICOESCRIT, S.TIPOSERVICO,"
                       " I.VALORTOTALSERVNOTAITEM from SERVICONOTAITEM I join SERVICOESCRIT S on"
                       " S.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT where I.CODIGOESCRIT = 1 and I.SERIENS = ?"
                       " and I.NUMERONS = ? order by I.CODIGOSERVICOESCRIT"),
        {serie, numero});
    Decimal troco;
    while (itens.next()) {
      const int servico = itens.value(0).toInt(), tipo = itens.value(2).toInt();
      const Decimal valor = Decimal::fromVariant(itens.value(3));
      if (tipo == -2) {  // change handed back: part of what the client owes
        troco += valor;
        continue;
      }
      if (valor.isZero()) continue;
      // "NF [NUMNOT] - [NOMCLI]" for fees, "NF [NUMNOT] - [NOMSER]" for the others.
      Lado lado{contaServico.value(servico), valor.abs(),
                QStringLiteral("NF %1 - %2").arg(numero).arg(servico == 1 ? nome : itens.value(1).toString()),
                cliente == clienteRateado && servico == 1};
      // A discount (bonus) debits its account.
      (tipo < 1 ? debitos : creditos).push_back(lado);
    }
    for (int i = 0; i < 6; ++i) {
      const Decimal v = notas->field(3 + i).isNull() ? Decimal() : notas->field(3 + i).asDecimal();
      if (!v.isZero()) debitos.push_back({21001 + i, v, QStringLiteral("%1 NF %2").arg(siglas[i]).arg(numero), false});
    }
    debitos.push_back(
        {contaCliente, notas->field(2).asDecimal() + troco, QStringLiteral("NF %1 - %2").arg(numero).arg(nome), false});
    // Debits against credits in posting order, each pair the smaller remainder.
    size_t i = 0, j = 0;
    Decimal restoD = debitos[0].valor, restoC = creditos.empty() ? Decimal() : creditos[0].valor;
    while (i < debitos.size() && j < creditos.size()) {
      const Decimal v = restoD < restoC ? restoD : restoC;
      const Lado& h = creditos[j].valor < debitos[i].valor ? creditos[j] : debitos[i];
      e.linhas.push_back({chave, QStringLiteral("NS %1/%2").arg(serie).arg(numero),
                          emissao.toString("dd/MM/yyyy") + "FA", emissao, debitos[i].conta, creditos[j].conta, v, 1,
                          h.historico, insc});
      e.vinculos.emplace_back(numero, chave);
      if (creditos[j].rateado) {
        Decimal resto = v;
        int seq = 0;
        for (size_t k = 0; k < centros.size(); ++k) {
          const Decimal parte = k + 1 == centros.size()
                                    ? resto
                                    : (v * centros[k].second).divide(Decimal(100), 2, Rounding::HalfAwayFromZero);
          resto -= parte;
          e.rateios.push_back({chave, ++seq, "C", centros[k].first, centros[k].second, parte});
        }
      }
      ++chave;
      restoD -= v;
      restoC -= v;
      if (restoD.isZero() && ++i < debitos.size()) restoD = debitos[i].valor;
      if (restoC.isZero() && ++j < creditos.size()) restoC = creditos[j].valor;
    }
  }
  return e;
}

Esperado Lidos(const QString& serie) {
  TnDMConexao& con = nDMConexao();
  Esperado e;
  QSqlQuery base =
      con.ExecuteQuery("select min(L.KUXCHAVELCTOCTB) from KUXLCTOCTB L where L.DOCUMENTOLCTOCTB starting with ?",
                       {QStringLiteral("NS %1/").arg(serie)});
  base.next();
  const qint64 primeira = base.value(0).toLongLong();
  QSqlQuery q = con.ExecuteQuery(
      "select KUXCHAVELCTOCTB, DOCUMENTOLCTOCTB, CHAVEORIGEM, DATALCTOCTB, CONTADEBITO, CONTACREDITO, VALORLCTOCTB,"
      " CODIGOHISTCTB, HISTORICOLCTOCTB, INSCFEDERAL, CODIGOESCRIT, CODIGOEMPRESA, CODIGOORIGLCTOCTB, TIPOGERACAO"
      " from KUXLCTOCTB where DOCUMENTOLCTOCTB starting with ? order by KUXCHAVELCTOCTB",
      {QStringLiteral("NS %1/").arg(serie)});
  while (q.next()) {
    e.linhas.push_back({q.value(0).toLongLong() - primeira, q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toDate(), q.value(4).toLongLong(), q.value(5).toLongLong(),
                        Decimal::fromVariant(q.value(6)), q.value(7).toInt(), q.value(8).toString(),
                        q.value(9).toString()});
    EXPECT_EQ(q.value(10).toInt(), 1);
    EXPECT_EQ(q.value(11).toInt(), 1);
    EXPECT_EQ(q.value(12).toString().trimmed(), "FN");
    EXPECT_EQ(q.value(13).toInt(), 5);  // invoices
  }
  q = con.ExecuteQuery(
      "select G.KUXCHAVELCTOCTB, G.SEQLCTOGER, G.LADOLCTOGER, G.CODIGOCENTROCUSTO, G.PERCENTUALCC, G.VALORLCTOGER"
      " from KUXLCTOGER G join KUXLCTOCTB L on L.KUXCHAVELCTOCTB = G.KUXCHAVELCTOCTB"
      " where L.DOCUMENTOLCTOCTB starting with ? order by 1, 2",
      {QStringLiteral("NS %1/").arg(serie)});
  while (q.next())
    e.rateios.push_back({q.value(0).toLongLong() - primeira, q.value(1).toInt(), q.value(2).toString().trimmed(),
                         q.value(3).toLongLong(), Decimal::fromVariant(q.value(4)), Decimal::fromVariant(q.value(5))});
  q = con.ExecuteQuery(
      "select NUMERONS, KUXCHAVELCTOCTB from SERVICONOTACTB where CODIGOESCRIT = 1 and SERIENS = ? order by 2",
      {serie});
  while (q.next()) e.vinculos.emplace_back(q.value(0).toInt(), q.value(1).toLongLong() - primeira);
  return e;
}

TEST(FaturamentoContabil, TheRunWritesEachInvoiceEntriesSharesAndLinksRowForRow) {
  QTemporaryDir relatorios;
  qputenv("ZULI_REPORT_DIR", relatorios.path().toUtf8());
  TnDMConexao& con = test::AbrirBancoDemo();
  TnSelecao::GetParams().setValue("CodigoEscrit", 1);
  DialogsGuard respostas(std::make_unique<HeadlessDialogs>(QStringList{"1"}, true));
  MesPorFaturar(con);
  // The first demo client withholds; its fees are split 60/40 between two centres.
  QSqlQuery primeiro = con.ExecuteQuery("select min(CODIGOCLIENTE) from SERVICOCONTRATO where CODIGOESCRIT = 1");
  ASSERT_TRUE(primeiro.next());
  const qint64 rateado = primeiro.value(0).toLongLong();
  const std::vector<std::pair<qint64, Decimal>> centros{{901, Decimal::fromString("60.00")},
                                                        {902, Decimal::fromString("40.00")}};
  for (const auto& [centro, pct] : centros) {
    con.ExecuteDirect(
        "update or insert into KUXCENTROCUSTO (CODIGOCENTROCUSTO, TIPOCENTROCUSTO, CLASSIFCENTROCUSTO,"
        " DESCRCENTROCUSTO) values (?, 2, ?, 'CENTRO') matching (CODIGOCENTROCUSTO)",
        {centro, QString::number(centro)});
    con.ExecuteDirect(
        "insert into SERVICOCONTRATOCUSTO (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOCENTROCUSTO,"
        " PERCENTUALCC) values (1, ?, 1, ?, ?)",
        {rateado, centro, pct.toVariant()});
  }
  con.ExecuteDirect(
      "update KUXCFGFINANCEIRO set UTILCENTROCUSTO = '1', INICIOUTILCENTROCUSTO = ? where CODIGOESCRIT = 1",
      {QDate(QDate::currentDate().year(), 1, 1)});

  const RunResult r = Faturar("W");
  ASSERT_TRUE(r.semErros) << r.mensagem.toStdString();
  const Esperado esperado = Calcular("W", rateado, centros);
  const Esperado lido = Lidos("W");
  ASSERT_GT(esperado.linhas.size(), 10u);
  EXPECT_FALSE(esperado.rateios.empty());
  // Withheld taxes are among the pairs.
  EXPECT_TRUE(std::any_of(lido.linhas.begin(), lido.linhas.end(), [](const LinhaCtb& l) { return l.debito == 21001; }));
  EXPECT_EQ(lido.linhas, esperado.linhas);
  EXPECT_EQ(lido.rateios, esperado.rateios);
  EXPECT_EQ(lido.vinculos, esperado.vinculos);
}

}  // namespace
