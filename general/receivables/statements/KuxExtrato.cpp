/*
 * Reads the movements of clients or suppliers from the database and turns them into the items of a
 * statement. Each reader runs one source and passes its rows through Ler, which puts what lies
 * before the period into the person's opening balance and leaves the rest to be stored as
 * movements. Montar then sorts the movements and writes, per person, the opening item followed by
 * the movements. Clients and suppliers share the readers through a small table of names;
 * negotiations and the finance module's accounts are read for clients only.
 */
#include "KuxExtrato.h"

#include <platform/finance/types.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QMap>
#include <QSqlQuery>
#include <algorithm>

using namespace platform;
using platform::Nutilinclusao::FilterInterval;
using platform::Nutilinclusao::tiNumeric;

namespace kux {

namespace {

// One movement read from the tables, before it is put in person order.
struct Movimento {
  int pessoa;
  QDate data;
  int ordem;  // debits of a day before its credits
  QString historico, documento;
  Decimal valor;
  // Tells the side, since valor is stored as read and gets no sign from it.
  bool debito;
  // Where the row leads when opened from the grid; 0 means nowhere.
  int acerto, cabecalho;
};

struct Pessoa {
  QString nome;
  // Signed: below zero, the person opens with a credit.
  Decimal saldo;  // debits less credits before the period
  // Kept apart from the balance, because earlier movements may cancel out. A person with 100
  // against 100 before the period still gets an opening line, of zero.
  bool temAnterior = false;
};

// What differs between the two sides: the tables, and which side a title sits on.
struct Lado {
  // These names are pasted into the SQL text, so they must be plain identifiers from constants,
  // never input.
  const char* tabela;  // KUXCONTARECEBER
  const char* baixas;  // KUXCONTARECEBERBAIXA
  const char* cab;     // CODIGORECEBERCAB
  const char* titulo;  // CODIGORECEBER
  const char* sufixo;  // REC / PAG
  bool tituloDebito;   // a client's title is a debit, a supplier's a credit
};

constexpr Lado kCliente{"KUXCONTARECEBER", "KUXCONTARECEBERBAIXA", "CODIGORECEBERCAB", "CODIGORECEBER", "REC", true};
constexpr Lado kFornecedor{"KUXCONTAPAGAR", "KUXCONTAPAGARBAIXA", "CODIGOPAGARCAB", "CODIGOPAGAR", "PAG", false};

// With nothing chosen the filter is empty and the query covers every person. The text is put
// straight after the last condition of the queries, so it has to bring its own "and".
QString Filtro(const QString& coluna, const QString& selecao) {
  return selecao.trimmed().isEmpty() ? QString() : FilterInterval(coluna, selecao.trimmed(), tiNumeric, true);
}

// Reads a row's person, date and value; a row before the period goes into
// its person's opening balance, on the side the movement would stand.
struct Linha {
  // The readers unpack this by position as data, valor, anterior, so the order of the members
  // matters.
  QDate data;
  Decimal valor;
  bool anterior = false;
};

// One statement's reading: each source adds its movements, then the items are
// laid out per person.
class Carga {
 public:
  // Open ends become dates far outside real use, so the queries need a single form with both ends
  // set. With no start date, practically nothing is early enough for the opening balance.
  Carga(TnExtrato& e, const Lado& lado)
      : FE(e),
        FLado(lado),
        FCon(nDMConexao()),
        FEscrit(e.CodigoEscrit.trimmed().toInt()),
        FInicio(e.DataInicial.isValid() ? e.DataInicial : QDate(1900, 1, 1)),
        FFim(e.DataFinal.isValid() ? e.DataFinal : QDate(9999, 12, 31)),
        FSfx(QLatin1String(lado.sufixo)),
        FPessoas(Filtro(QStringLiteral("T.CODIGOPESSOAFIN"), e.CodigoPessoa)),
        // A cancelled title never owed anything.
        FVivo(QStringLiteral(" and T.SITUACAO%1 <> 5").arg(FSfx)) {}

  void LerEmpresa();
  void LerTitulos();
  void LerBaixas();
  void LerNegociacoes();
  void LerContasFinanceiro();
  void Montar();

 private:
  // Creates the person on first sight with a zero balance. The first name that is not empty stays.
  Pessoa& PessoaDe(int codigo, const QString& nome) {
    Pessoa& p = FPorPessoa[codigo];
    if (p.nome.isEmpty()) p.nome = nome;
    return p;
  }
  // Every query must start with the same four columns: person, name, date, value. What follows is
  // the reader's own. The person is created here, before a movement is stored, and Montar counts
  // on that.
  Linha Ler(const QSqlQuery& q, bool debito) {
    Pessoa& p = PessoaDe(q.value(0).toInt(), q.value(1).toString());
    Linha l{q.value(2).toDate(), Decimal::fromVariant(q.value(3))};
    // The first day belongs to the period. With a start on 1 March, a client's title of 100 and a
    // receipt of 30, both in February, leave an opening of 70; for a supplier the same figures
    // give -70.
    if (l.data < FInicio) {
      p.saldo = debito ? p.saldo + l.valor : p.saldo - l.valor;
      p.temAnterior = true;
      l.anterior = true;
    }
    return l;
  }

  TnExtrato& FE;
  const Lado& FLado;
  TnDMConexao& FCon;
  const int FEscrit;
  const QDate FInicio, FFim;
  // Members are initialised in the order they are declared, and FVivo is built from FSfx, so FSfx
  // must stay ahead of it.
  const QString FSfx, FPessoas, FVivo;
  QString FEmpresa, FInscricao;
  // Ordered by person code, the same order Montar sorts the movements in.
  QMap<int, Pessoa> FPorPessoa;
  std::vector<Movimento> FMovimentos;
};

// Finds the company name and registration printed on every item. An office without a company shows
// its own name, and an office that is not found leaves both blank.
void Carga::LerEmpresa() {
  QSqlQuery q = FCon.ExecuteQuery(
      QStringLiteral("select coalesce(EM.NOMEEMPRESA, ES.NOMEESCRIT), ET.INSCRFEDERAL from ESCRITORIO ES"
                     " left join EMPRESA EM on EM.CODIGOEMPRESA = ES.CODIGOEMPRESA"
                     " left join ESTAB ET on ET.CODIGOEMPRESA = ES.CODIGOEMPRESA and ET.CODIGOESTAB = ES.CODIGOESTAB"
                     " where ES.CODIGOESCRIT = ?"),
      {FEscrit});
  if (q.next()) {
    FEmpresa = q.value(0).toString();
    FInscricao = q.value(1).toString();
  }
}

// Titles: before the period into the opening balance, inside it as movements.
void Carga::LerTitulos() {
  // Only the end of the period limits the query, because earlier titles are needed for the opening
  // balance. The amount is cast to text so that it reaches Decimal without passing through
  // floating point. The names go in by one arg call, so a percent sign in an inserted text is not
  // expanded again.
  QSqlQuery q = FCon.ExecuteQuery(
      QStringLiteral("select T.CODIGOPESSOAFIN, P.NOME, T.DATALANCAMENTO%1, cast(T.VALOR%1 as varchar(40)),"
                     " T.%2, T.PARCELA%1, T.DOCUMENTO%1, T.HISTORICO%1 from %3 T"
                     " join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = T.CODIGOPESSOAFIN"
                     " where T.CODIGOESCRIT = ? and T.DATALANCAMENTO%1 <= ?%4%5")
          .arg(FSfx, QLatin1String(FLado.cab), QLatin1String(FLado.tabela), FVivo, FPessoas),
      {FEscrit, FFim});
  while (q.next()) {
    const auto [data, valor, anterior] = Ler(q, FLado.tituloDebito);
    if (anterior) continue;
    QString historico = q.value(7).toString().trimmed();
    // Without a text of its own, the title is named by its instalment, such as "Parcela 2".
    if (historico.isEmpty()) historico = QStringLiteral("Parcela %1").arg(q.value(5).toInt());
    // The 0 after the date places a title ahead of the settlements of the same day; the later 0
    // says it has no transaction, so the row opens its header.
    FMovimentos.push_back({q.value(0).toInt(), data, 0, historico, q.value(6).toString(), valor, FLado.tituloDebito, 0,
                           q.value(4).toInt()});
  }
}

// Write-offs with their discount: the title drops by both.
void Carga::LerBaixas() {
  // The person comes from the title, not from the write-off. Joining the title also lets the
  // status filter drop the write-offs of titles that are themselves left out. A receipt of 90 with
  // a discount of 10 counts as 100.
  QSqlQuery q = FCon.ExecuteQuery(
      QStringLiteral("select T.CODIGOPESSOAFIN, P.NOME, B.DATALANCAMENTOBAIXA,"
                     " cast(B.VALORBAIXA + coalesce(B.VALORDESCBAIXA, 0) as varchar(40)), T.%2, T.PARCELA%1,"
                     " T.DOCUMENTO%1, B.HISTORICOBAIXA, coalesce(B.CODIGOACERTO, 0) from %4 B"
                     " join %3 T on T.CODIGOESCRIT = B.CODIGOESCRIT and T.%2 = B.%2 and T.%5 = B.%5"
                     " join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = T.CODIGOPESSOAFIN"
                     " where B.CODIGOESCRIT = ? and B.DATALANCAMENTOBAIXA <= ?%6%7")
          .arg(FSfx, QLatin1String(FLado.cab), QLatin1String(FLado.tabela), QLatin1String(FLado.baixas),
               QLatin1String(FLado.titulo), FVivo, FPessoas),
      {FEscrit, FFim});
  while (q.next()) {
    // A write-off stands on the side opposite to the title: a credit for clients, a debit for
    // suppliers.
    const auto [data, valor, anterior] = Ler(q, !FLado.tituloDebito);
    if (anterior) continue;
    QString historico = q.value(7).toString().trimmed();
    if (historico.isEmpty())
      historico = QStringLiteral("%1 parcela %2")
                      .arg(FLado.tituloDebito ? QStringLiteral("Recebimento") : QStringLiteral("Pagamento"))
                      .arg(q.value(5).toInt());
    // Carries both codes. When the write-off has no transaction the first is 0, and the row opens
    // the title's header instead.
    FMovimentos.push_back({q.value(0).toInt(), data, 1, historico, q.value(6).toString(), valor, !FLado.tituloDebito,
                           q.value(8).toInt(), q.value(4).toInt()});
  }
}

// A title taken into a negotiation is settled by it on the negotiation's day:
// what it still owed leaves the client's debt, the new instalments take its place.
// Only the negotiation's own transaction: a receipt of part of the title
// names it in KUXACERTOCR too.
void Carga::LerNegociacoes() {
  // The amount is the balance still on the title. A title of 500 with 200 received and 300 left
  // shows a debit of 500 and credits of 200 and 300, and so ends at zero. The tables are the
  // receivable ones by name, so this reader fits only the client side.
  QSqlQuery q = FCon.ExecuteQuery(
      QStringLiteral("select T.CODIGOPESSOAFIN, P.NOME, A.DATAACERTO, cast(T.SALDOREC as varchar(40)),"
                     " T.CODIGORECEBERCAB, T.PARCELAREC, T.DOCUMENTOREC, A.CODIGOACERTO from KUXACERTOCR N"
                     " join KUXACERTO A on A.CODIGOESCRIT = N.CODIGOESCRIT and A.CODIGOACERTO = N.CODIGOACERTO"
                     " join KUXCONTARECEBER T on T.CODIGOESCRIT = N.CODIGOESCRIT and"
                     " T.CODIGORECEBERCAB = N.CODIGORECEBERCAB and T.CODIGORECEBER = N.CODIGORECEBER"
                     " join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = T.CODIGOPESSOAFIN"
                     " where N.CODIGOESCRIT = ? and N.OPERACAOACERTO = 1 and T.SITUACAOREC = 4"
                     " and A.TIPOACERTO = ? and A.DATAACERTO <= ?%1")
          .arg(FPessoas),
      {FEscrit, static_cast<int>(TTipoAcerto::taNegociacao), FFim});
  while (q.next()) {
    const auto [data, valor, anterior] = Ler(q, false);
    if (anterior) continue;
    // The negotiation's number goes into the text, while the transaction code stays 0, so the row
    // opens the header of the old title.
    FMovimentos.push_back({q.value(0).toInt(), data, 1,
                           QStringLiteral("Negociação %1 parcela %2").arg(q.value(7).toInt()).arg(q.value(5).toInt()),
                           q.value(6).toString(), valor, false, 0, q.value(4).toInt()});
  }
}

// The finance module's receivables of the client, and their receipts.
void Carga::LerContasFinanceiro() {
  // The finance module's tables may not exist in this database. Both are needed, so if one is
  // absent the reader adds nothing.
  if (!TabelaExiste(FCon, QStringLiteral("CONTARECEBER")) || !TabelaExiste(FCon, QStringLiteral("CONTARECEBIDA")))
    return;
  // These tables name the person in another column, so FPessoas cannot be reused. The codes are
  // the same kind, and the rows join the person's other movements.
  const QString clientes = Filtro(QStringLiteral("T.CODIGOCLIENTE"), FE.CodigoPessoa);
  QSqlQuery q = FCon.ExecuteQuery(
      QStringLiteral("select T.CODIGOCLIENTE, P.NOME, T.DATAEMISSAOCR, cast(T.VALORCR as varchar(40)),"
                     " T.NUMERODCTOCR from CONTARECEBER T"
                     " join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = T.CODIGOCLIENTE"
                     " where T.CODIGOESCRIT = ? and T.DATAEMISSAOCR <= ?%1")
          .arg(clientes),
      {FEscrit, FFim});
  while (q.next()) {
    const auto [data, valor, anterior] = Ler(q, true);
    if (anterior) continue;
    // Both codes are 0: these accounts have no header in this module, so the row opens nothing.
    FMovimentos.push_back({q.value(0).toInt(), data, 0, QStringLiteral("Conta a receber %1").arg(q.value(4).toString()),
                           q.value(4).toString(), valor, true, 0, 0});
  }
  // The receipts are tied to their account by office and document number, and the person is taken
  // from the account. Value and discount together are the credit.
  QSqlQuery r =
      FCon.ExecuteQuery(QStringLiteral("select T.CODIGOCLIENTE, P.NOME, R.DATARCTOCR,"
                                       " cast(R.VALORRCTOCR + R.DESCONTORCTOCR as varchar(40)), T.NUMERODCTOCR"
                                       " from CONTARECEBIDA R join CONTARECEBER T on T.CODIGOESCRIT = R.CODIGOESCRIT"
                                       " and T.NUMERODCTOCR = R.NUMERODCTOCR"
                                       " join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = T.CODIGOCLIENTE"
                                       " where R.CODIGOESCRIT = ? and R.DATARCTOCR <= ?%1")
                            .arg(clientes),
                        {FEscrit, FFim});
  while (r.next()) {
    const auto [data, valor, anterior] = Ler(r, false);
    if (anterior) continue;
    FMovimentos.push_back({r.value(0).toInt(), data, 1,
                           QStringLiteral("Recebimento conta %1").arg(r.value(4).toString()), r.value(4).toString(),
                           valor, false, 0, 0});
  }
}

// Runs last, after the readers, since it moves through both collections once and appends the
// result to the statement.
void Carga::Montar() {
  // By person, then date, then titles (0) before settlements (1), so a title received on its own
  // day does not push the balance below zero first. Being stable, the sort keeps rows that tie in
  // the order they were read.
  std::stable_sort(FMovimentos.begin(), FMovimentos.end(), [](const Movimento& a, const Movimento& b) {
    if (a.pessoa != b.pessoa) return a.pessoa < b.pessoa;
    if (a.data != b.data) return a.data < b.data;
    return a.ordem < b.ordem;
  });
  // Goes through the movements in step with the map. This works because both are in ascending
  // person code and every movement's person is in the map; with another order, movements would be
  // passed over.
  auto m = FMovimentos.begin();
  for (auto p = FPorPessoa.cbegin(); p != FPorPessoa.cend(); ++p) {
    const auto primeiro = m;
    while (m != FMovimentos.end() && m->pessoa == p.key()) ++m;
    // A person whose titles all lie after the period has nothing to show.
    if (primeiro == m && !p->temAnterior) continue;
    // The opening item is written even when the balance is zero, then as a debit of 0, because the
    // grid takes each person's first item as the opening row. A balance of -70 becomes 70 with the
    // mark "C". No date is set, and the two codes are left out.
    TnItemExtrato abertura{FEscrit,
                           FEmpresa,
                           FInscricao,
                           p.key(),
                           p->nome,
                           {},
                           QStringLiteral("Saldo Anterior"),
                           {},
                           p->saldo.abs(),
                           p->saldo < Decimal() ? QStringLiteral("C") : QStringLiteral("D")};
    FE.CdsExtrato.push_back(abertura);
    for (auto i = primeiro; i != m; ++i)
      FE.CdsExtrato.push_back({FEscrit, FEmpresa, FInscricao, p.key(), p->nome, i->data, i->historico, i->documento,
                               i->valor, i->debito ? QStringLiteral("D") : QStringLiteral("C"), i->acerto,
                               i->cabecalho});
  }
}

// Clears the earlier items first, so loading again replaces them. The office's name must be read
// before Montar, which copies it into every item.
void Carregar(TnExtrato& e, const Lado& lado, bool financeiro) {
  e.CdsExtrato.clear();
  Carga carga(e, lado);
  carga.LerEmpresa();
  carga.LerTitulos();
  carga.LerBaixas();
  // Negotiations are looked up only for the side whose titles are debits, the clients.
  if (lado.tituloDebito) carga.LerNegociacoes();
  if (financeiro) carga.LerContasFinanceiro();
  carga.Montar();
}

}  // namespace

// The finance module's accounts are added only when the session's product is 0.
void TnExtratoCliente::CarregarItens() { Carregar(*this, kCliente, Session::current().PegarProduto() == 0); }

// Suppliers take titles and write-offs alone; no finance accounts are read for them.
void TnExtratoFornecedor::CarregarItens() { Carregar(*this, kFornecedor, false); }

}  // namespace kux
