// Demo rows: three cheques the office received this month, still in the
// status "Recebido", for the cheque compensation page.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/demo.h>
#include <platform/schema.h>

#include <QSqlQuery>

using namespace platform;

namespace {

constexpr int Escrit = 1;
// The three numbers run 850101, 850102 and 850103. Only the first is looked up to tell whether the
// demo cheques already exist, so it also serves as their marker.
constexpr int PrimeiroNumero = 850101;

// Returns the sum of what the inserts report, or 0 without writing when a table is missing, office
// 1 does not exist or the marker cheque is already there. That makes a second run harmless.
int GravarChequesCompensar() {
  TnDMConexao& con = nDMConexao();
  for (const char* t : {"ESCRITORIO", "KUXCHEQUE", "CHEQUEDETALHE", "PESSOAFINANCEIRO"})
    if (!TabelaExiste(con, QLatin1String(t))) return 0;
  if (!con.ExecuteQuery(QStringLiteral("select 1 from ESCRITORIO where CODIGOESCRIT = ?"), {Escrit}).next() ||
      con.ExecuteQuery(QStringLiteral("select 1 from KUXCHEQUE where CODIGOESCRIT = ? and NUMEROCHEQUE = ?"),
                       {Escrit, PrimeiroNumero})
          .next())
    return 0;
  // min over no rows still yields one row holding null, so with no other person the history is
  // written with a null person.
  QSqlQuery cliente = con.ExecuteQuery(
      QStringLiteral("select min(CODIGOPESSOAFIN) from PESSOAFINANCEIRO where CODIGOPESSOAFIN <> ?"), {Escrit});
  const QVariant pessoa = cliente.next() ? cliente.value(0) : QVariant();
  // Codes continue after the office's highest one; coalesce turns an empty table into 0, so the
  // first cheque then gets code 1.
  QSqlQuery ultimo = con.ExecuteQuery(
      QStringLiteral("select coalesce(max(CODIGOCHEQUE), 0) from KUXCHEQUE where CODIGOESCRIT = ?"), {Escrit});
  ultimo.next();
  int codigo = ultimo.value(0).toInt();
  const QDate hoje = Nutil::Date();
  const QDate inicio(hoje.year(), hoje.month(), 1);
  const struct {
    int dias;  // expected date after the 1st
    const char* valor;
    const char* nominal;
  } cheques[] = {{4, "450.00", "Escritório Modelo"}, {14, "1200.00", "Escritório Modelo"}, {24, "89.90", "Portador"}};
  int n = 0, numero = PrimeiroNumero;
  for (const auto& c : cheques) {
    ++codigo;
    // The days are added to the 1st, so 4 gives the 5th and 24 the 25th. The min keeps a larger
    // offset inside the month: in a 28-day February it stops at 27, the 28th.
    n += con.ExecuteDirect(
        QStringLiteral("insert into KUXCHEQUE (CODIGOESCRIT, CODIGOCHEQUE, CODIGOBANCO, CODIGOAGENCIABANC,"
                       " NUMEROCHEQUE, DATAEMISSAO, NOMINAL, VALOR, TIPOCHEQUE, NRCONTABANC, DGCONTABANC,"
                       " DATAPREVISAO, STATUSCHEQUE) values (?, ?, 341, null, ?, ?, ?, ?, 2, '45012', '3', ?, 1)"),
        {Escrit, codigo, numero++, inicio, QString::fromUtf8(c.nominal), QString::fromLatin1(c.valor),
         inicio.addDays(std::min(c.dias, inicio.daysInMonth() - 1))});
    // The history starts at sequence 1 with the same status 1 as the cheque itself, so the two
    // agree.
    n += con.ExecuteDirect(
        QStringLiteral("insert into CHEQUEDETALHE (CODIGOESCRIT, CODIGOCHEQUE, SEQCHEQUEDET, CODIGOPESSOAFIN,"
                       " DATADETALHE, STATUSCHEQUE, HISTORICODETALHE) values (?, ?, 1, ?, ?, 1, ?)"),
        {Escrit, codigo, pessoa, inicio,
         QStringLiteral("Cheque recebido na data %1").arg(inicio.toString(QStringLiteral("dd/MM/yyyy")))});
  }
  return n;
}

// After the office's persons and its transactions' cheques.
const DemoStep passo{93, QStringLiteral("Cheques recebidos a compensar"), GravarChequesCompensar};

}  // namespace
