// Demo rows: a client's receivable of three instalments falling due this
// month, so the agenda shows days to receive (the supplier's open
// electricity instalment gives a day to pay).
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/schema.h>

#include <QSqlQuery>

using namespace platform;

namespace {

constexpr int Escrit = 1;
const QString kMarca = QStringLiteral("Mensalidades do trimestre (agenda)");

int GravarTitulosAgenda() {
  TnDMConexao& con = nDMConexao();
  for (const char* t : {"ESCRITORIO", "KUXCONTA", "KUXCONTARECEBERCAB", "KUXCONTARECEBER", "PESSOAFINANCEIRO"})
    if (!TabelaExiste(con, QLatin1String(t))) return 0;
  if (!con.ExecuteQuery(QStringLiteral("select 1 from ESCRITORIO where CODIGOESCRIT = ?"), {Escrit}).next() ||
      con.ExecuteQuery(QStringLiteral("select 1 from KUXCONTARECEBERCAB where HISTORICOCAIXACAB = ?"), {kMarca}).next())
    return 0;
  // A revenue account of the chart and a client that is not the office itself.
  QSqlQuery conta = con.ExecuteQuery(
      QStringLiteral("select first 1 CODIGOCONTA from KUXCONTA where TIPOCONTA = 2 and CLASSIFCONTA starting with '3'"
                     " order by CLASSIFCONTA"));
  QSqlQuery cliente = con.ExecuteQuery(
      QStringLiteral("select min(CODIGOPESSOAFIN) from PESSOAFINANCEIRO where CODIGOPESSOAFIN <> ?"), {Escrit});
  if (!conta.next() || !cliente.next() || cliente.value(0).isNull()) return 0;
  const int codigoConta = conta.value(0).toInt(), pessoa = cliente.value(0).toInt();
  QSqlQuery ultimo = con.ExecuteQuery(
      QStringLiteral("select coalesce(max(CODIGORECEBERCAB), 0) + 1 from KUXCONTARECEBERCAB where CODIGOESCRIT = ?"),
      {Escrit});
  ultimo.next();
  const int cab = ultimo.value(0).toInt();
  QSqlQuery titulo = con.ExecuteQuery(QStringLiteral("select coalesce(max(CODIGORECEBER), 0) from KUXCONTARECEBER"));
  titulo.next();
  int codigo = titulo.value(0).toInt();
  const QDate hoje = Nutil::Date();
  const QDate inicio(hoje.year(), hoje.month(), 1);
  int n = con.ExecuteDirect(
      QStringLiteral(
          "insert into KUXCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN,"
          " DATALANCAMENTORECCAB, CODIGOCONTA, HISTORICOCAIXACAB, PARCELASCAB, DATAVENCTORECCAB,"
          " VALORRECCAB, TIPODOCCAB, TIPOVENCTOCAB, ORIGEMREC) values (?, ?, ?, ?, ?, ?, 3, ?, 900, 1, 0, 1)"),
      {Escrit, cab, pessoa, inicio, codigoConta, kMarca, inicio.addDays(9)});
  // Two on the 10th and one on the 20th, the 20th's half received.
  const struct {
    int dia;
    const char* saldo;
    int situacao;
  } parcelas[] = {{10, "300", 1}, {10, "300", 1}, {20, "150", 2}};
  int parcela = 0;
  for (const auto& p : parcelas) {
    const QDate venc(hoje.year(), hoje.month(), std::min(p.dia, inicio.daysInMonth()));
    n += con.ExecuteDirect(
        QStringLiteral("insert into KUXCONTARECEBER (CODIGOESCRIT, CODIGORECEBERCAB, CODIGORECEBER, DOCUMENTOREC,"
                       " CODIGOPESSOAFIN, PARCELAREC, DATALANCAMENTOREC, DATAVENCIMENTOREC, VALORREC, SALDOREC,"
                       " CODIGOCONTA, SITUACAOREC, HISTORICOREC) values (?, ?, ?, ?, ?, ?, ?, ?, 300, ?, ?, ?, ?)"),
        {Escrit, cab, ++codigo, QStringLiteral("MENS-%1").arg(parcela + 1), pessoa, parcela + 1, inicio, venc,
         QString::fromLatin1(p.saldo), codigoConta, p.situacao, kMarca});
    ++parcela;
  }
  return n;
}

// After the office's chart (20), its persons and its payables (47).
const DemoStep passo{92, QStringLiteral("Títulos a receber vencendo no mês (agenda financeira)"), GravarTitulosAgenda};

}  // namespace
