/*
 * Turns a client's selected open titles into a new receivable with its own instalments, and can
 * undo that later. Titles gather in ListaTitulosEntrada, GerarParcelamento derives
 * ListaTitulosSaida from their total, and Salvar writes both sides through gravar, so the calls
 * must come in that order. Each origin title is marked with situation 4 while its former situation
 * is kept in a link table, and Excluir depends on those links to put it back. Results are reported
 * through ListaMensagens and CommitTransacao, and observers of the receivables are notified only
 * after success.
 */
#include "KuxNegociacao.h"

#include <platform/error.h>

#include <QDateTime>
#include <QSqlQuery>
#include <algorithm>

using namespace platform;

namespace kux {

namespace {

// What a negotiated instalment header says it is.
constexpr int kTipoDocNegociacao = 99;
// Goes both to ORIGEMREC in the header and to the title list's Origem, so the two agree.
constexpr int kOrigemNegociacao = 2;

// Returns -1 when the row does not exist. None of the callers accepts that value as open, so a
// title deleted meanwhile is refused like a settled one. The queries passed in end with a lock,
// which keeps the situation from changing between this check and the update.
int situacaoAtual(TnDMConexao& con, const QString& sql, const QVariantList& chave) {
  QSqlQuery q = con.ExecuteQuery(sql, chave);
  return q.next() ? q.value(0).toInt() : -1;
}

// Names a title in error messages: its document if it has one, otherwise its code.
QString descricaoTitulo(const TnNegociacaoTitulos& t) {
  return t.Documento.isEmpty() ? QString::number(t.CodigoTitulo) : t.Documento;
}

}  // namespace

// The transaction screens' cache of receivables reloads this office's.
void TnNegociacao::avisarTitulos() const {
  // Called after the database work has succeeded, so that observers reloading the list find the
  // new state.
  TnSujeitoContaRecPag sujeito(1, CodigoEscrit);
  NotificarObservadores(sujeito);
}

// One instance shared by its callers, created on first use. What one caller leaves in it the next
// one finds, until Clear.
TnNegociacao& TnNegociacao::GetInstance() {
  static TnNegociacao negociacao;
  return negociacao;
}

// Assigning a fresh object resets all the fields, including CODIGOACERTO, without which Salvar
// would refuse the next negotiation as already stored. Pointers obtained from PegarEntrada are
// invalid afterwards.
void TnNegociacao::Clear() { *this = TnNegociacao(); }

// The pointer leads into the vector itself, so it holds only until a title is added or removed. An
// unknown hash code gives null.
TnNegociacaoTitulos* TnNegociacao::PegarEntrada(int hashCode) {
  for (TnNegociacaoTitulos& t : ListaTitulosEntrada)
    if (t.HashCode == hashCode) return &t;
  return nullptr;
}

// Adding a title with a known HashCode replaces the earlier copy, so a repeated selection does not
// count twice in the total.
void TnNegociacao::AddEntrada(const TnNegociacaoTitulos& titulo) {
  if (TnNegociacaoTitulos* t = PegarEntrada(titulo.HashCode))
    *t = titulo;
  else
    ListaTitulosEntrada.push_back(titulo);
}

void TnNegociacao::DelEntrada(int hashCode) {
  std::erase_if(ListaTitulosEntrada, [hashCode](const TnNegociacaoTitulos& t) { return t.HashCode == hashCode; });
}

// This is the amount that GerarParcelamento splits and that gravar stores as VALORACERTO. An empty
// selection gives zero.
Decimal TnNegociacao::GetTotalEntrada() const {
  Decimal total;
  for (const TnNegociacaoTitulos& t : ListaTitulosEntrada) total += t.ValorTotal;
  return total;
}

// Includes the interest and fees of the new instalments, so it can exceed the total of the
// selected titles.
Decimal TnNegociacao::GetTotalSaida() const {
  Decimal total;
  for (const TnNegociacaoTitulos& t : ListaTitulosSaida) total += t.ValorTotal;
  return total;
}

// The divisor 3000 is 30 days times 100 percent: 1000.00 at 2 for 15 days gives 1000 * 2 * 15 /
// 3000 = 10.00. Multiplying before dividing matters: at 1 for 10 days the result is 3.33, while a
// daily value rounded to 0.33 would give 3.30. An invalid date yields zero, not an error.
Decimal TnNegociacao::CalcularJuro(const QDate& dataAcerto, const QDate& dataVencto, const Decimal& base,
                                   const Decimal& taxaMensal) {
  if (!dataAcerto.isValid() || !dataVencto.isValid()) return Decimal();
  const qint64 dias = dataVencto.daysTo(dataAcerto);
  if (dias <= 0) return Decimal();
  // One rounding, of the exact product.
  return (base * taxaMensal * Decimal(dias)).divide(Decimal(3000), 2, Rounding::HalfAwayFromZero);
}

// The old plan is dropped before the checks, so a failed call leaves no instalments and Salvar
// then refuses. Salvar writes the plan as it stands; after a change to the selection, rate, fee or
// dates this must be called again.
void TnNegociacao::GerarParcelamento() {
  ListaTitulosSaida.clear();
  if (Parcelas < 1) throw Error(QStringLiteral("O número de parcelas deve ser maior que zero!"));
  if (!PrimeiroVencimento.isValid()) throw Error(QStringLiteral("Informe a data do primeiro vencimento."));
  if (TipoVencimento == 1 && Prazo < 1)
    throw Error(QStringLiteral("O prazo entra as parcelas deve ser maior que zero!"));
  // Only the titles' total is split; interest and fee are added to each share afterwards. 1000.00
  // in 3 gives 333.33, 333.33 and 333.34.
  const std::vector<Decimal> valores = DividirEmParcelas(GetTotalEntrada(), Parcelas);
  for (int i = 0; i < Parcelas; ++i) {
    TnNegociacaoTitulos p;
    p.Parcela = i + 1;
    p.CodigoEscrit = CodigoEscrit;
    p.CODIGOPESSOAFIN = CODIGOPESSOAFIN;
    p.CodigoConta = CodigoConta;
    p.SituacaoDoc = static_cast<int>(TSituacaoDoc::sdAberto);
    p.DataLcto = DataAcerto;
    // Each date is counted from the first one, not from the one before. Monthly from 31 January
    // gives the last day of February and then 31 March; stepping from February would have stayed
    // on the 28th. With a Prazo of 15 the offsets are 0, 15 and 30 days.
    p.DataVencto = TipoVencimento == 1 ? PrimeiroVencimento.addDays(static_cast<qint64>(Prazo) * i)
                                       : PrimeiroVencimento.addMonths(i);
    p.ValorNominal = valores[static_cast<size_t>(i)];
    p.TaxaJuros = TaxaJuros;
    // The instalment's interest runs from the negotiation to its due date.
    p.ValorJuros = CalcularJuro(p.DataVencto, DataAcerto, p.ValorNominal, TaxaJuros);
    p.Tarifa = Tarifa;
    // CalcularJuro is given its two dates in swapped roles, so that the days run forward from the
    // negotiation to the due date. A share of 500.00 at 2 due in 30 days bears 10.00, and with a
    // fee of 5.00 totals 515.00. An instalment due on or before the negotiation date bears no
    // interest.
    p.ValorTotal = p.ValorNominal + p.ValorJuros + p.Tarifa;
    p.Historico = COMPLEMENTO.left(100);
    p.Documento = QStringLiteral("NEG %1/%2").arg(p.Parcela).arg(Parcelas);
    ListaTitulosSaida.push_back(p);
  }
}

// Refusals become messages and a false result. The checks run before the database is touched, and
// the members that identify the negotiation change only once it is written, so a failed save can
// be corrected and tried again.
bool TnNegociacao::Salvar(TnDMConexao& conexao) {
  ListaMensagens.clear();
  CommitTransacao = false;
  const auto recusar = [this](const QString& texto) {
    mensagem(texto, TnTipoMensagem::ntMsgErro);
    return false;
  };
  // A stored negotiation cannot be saved over; a new one starts from code 0.
  if (CODIGOACERTO > 0) return recusar(QStringLiteral("A negociação %1 já está gravada.").arg(CODIGOACERTO));
  if (ListaTitulosEntrada.empty()) return recusar(QStringLiteral("Selecione os títulos a negociar."));
  if (ListaTitulosSaida.empty()) return recusar(QStringLiteral("Gere as parcelas da negociação."));
  if (CODIGOPESSOAFIN <= 0) return recusar(QStringLiteral("Informe o cliente das novas parcelas."));
  if (CodigoConta <= 0) return recusar(QStringLiteral("Informe a conta das novas parcelas."));
  if (!DataAcerto.isValid()) return recusar(QStringLiteral("Informe a data da negociação."));
  // A rental receipt may be offered without a title, but gravar locks and updates the title by its
  // code, so one such receipt stops the whole negotiation.
  for (const TnNegociacaoTitulos& t : ListaTitulosEntrada)
    if (t.OrigemLcto == static_cast<int>(TOrigemNegociacao::Locacao) && t.CodigoTitulo <= 0)
      return recusar(QStringLiteral("O recibo %1 ainda não tem título de locação: gere o título no módulo de"
                                    " locação antes de negociá-lo.")
                         .arg(t.CodigoRecibo));
  // Checks the total with interest and fee, not the bare share.
  for (const TnNegociacaoTitulos& p : ListaTitulosSaida)
    if (p.ValorTotal.sign() <= 0)
      return recusar(QStringLiteral("O valor da parcela %1 deve ser maior que zero.").arg(p.Parcela));

  // Lives outside the attempts because the second function given to Executar must make it forget
  // the keys it handed out before gravar runs again.
  KeyDrawer chaves(conexao);
  int codigo = 0, cabecalho = 0;
  try {
    RetryPolicy politica(conexao);
    politica.Executar([&] { gravar(conexao, chaves, codigo, cabecalho); }, [&] { chaves.Esquecer(); });
  } catch (const std::exception& e) {
    // The platform's Error carries its text as a QString; other exceptions offer only what(), read
    // here as UTF-8.
    const auto* p = dynamic_cast<const Error*>(&e);
    return recusar(p ? p->mensagem() : QString::fromUtf8(e.what()));
  }
  // Until here the new codes lived in local variables, so a failed attempt leaves CODIGOACERTO at
  // 0.
  CODIGOACERTO = codigo;
  CodigoCabecalho = cabecalho;
  CommitTransacao = true;
  avisarTitulos();
  mensagem(QStringLiteral("Negociação %1 gravada: contas a receber %2 em %3 parcela(s), total %4.")
               .arg(codigo)
               .arg(cabecalho)
               .arg(ListaTitulosSaida.size())
               .arg(FormatarDecimal(GetTotalSaida())),
           TnTipoMensagem::ntMsgInformacao);
  return true;
}

// Can run more than once for one save, so it changes no member and hands its codes back through
// the reference parameters. It neither commits nor catches: a throw leaves the outcome to the
// caller's retry policy.
void TnNegociacao::gravar(TnDMConexao& con, KeyDrawer& chaves, int& codigo, int& cabecalho) {
  codigo = static_cast<int>(chaves.Proximo(QStringLiteral("KUXACERTO"), QStringLiteral("CODIGOACERTO"),
                                           QStringLiteral("CODIGOESCRIT = ?"), {CodigoEscrit}));
  const Decimal totalEntrada = GetTotalEntrada();
  con.ExecuteDirect(
      QStringLiteral("insert into KUXACERTO (CODIGOESCRIT, CODIGOACERTO, DATAACERTO, TIPOACERTO,"
                     " FINALIDADEACERTO, VALORACERTO, CODIGOUSUARIO, DATAHORAALTERACAO, TEMEXTORNO)"
                     " values (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
      {CodigoEscrit, codigo, DataAcerto, static_cast<int>(TTipoAcerto::taNegociacao), 1, totalEntrada.toVariant(),
       con.codigoUsuario() > 0 ? QVariant(con.codigoUsuario()) : QVariant(), QDateTime::currentDateTime()});

  // The origins: each keeps the situation it had, and is taken only if it is
  // still open as it was offered.
  for (const TnNegociacaoTitulos& t : ListaTitulosEntrada) {
    // A title without an office of its own belongs to the negotiation's office.
    const int escrit = t.CodigoEscrit ? t.CodigoEscrit : CodigoEscrit;
    switch (static_cast<TOrigemNegociacao>(t.OrigemLcto)) {
      case TOrigemNegociacao::Receber: {
        const QVariantList chave{escrit, t.CodigoCabecalho, t.CodigoTitulo};
        const int anterior =
            situacaoAtual(con,
                          QStringLiteral("select SITUACAOREC from KUXCONTARECEBER where CODIGOESCRIT = ?"
                                         " and CODIGORECEBERCAB = ? and CODIGORECEBER = ? with lock"),
                          chave);
        // Situations 1 and 2 can be negotiated. A title already taken has 4, so the same
        // instalment listed under two hash codes passes the first time and throws the second.
        if (anterior != 1 && anterior != 2)
          throw Error(QStringLiteral("A parcela %1 não está mais em aberto.").arg(descricaoTitulo(t)));
        // OPERACAOACERTO 1 marks an origin; the new instalments are linked further down with 2.
        // Excluir relies on the difference, and on SITUACAOANTERIOR to restore the title.
        con.ExecuteDirect(QStringLiteral("insert into KUXACERTOCR (CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB,"
                                         " CODIGORECEBER, OPERACAOACERTO, SITUACAOANTERIOR) values (?, ?, ?, ?, 1, ?)"),
                          {escrit, codigo, t.CodigoCabecalho, t.CodigoTitulo, anterior});
        con.ExecuteDirect(QStringLiteral("update KUXCONTARECEBER set SITUACAOREC = 4 where CODIGOESCRIT = ? and"
                                         " CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                          chave);
        break;
      }
      case TOrigemNegociacao::Locacao: {
        const QVariantList chave{escrit, t.CodigoTitulo};
        const int anterior = situacaoAtual(
            con, QStringLiteral("select SITUACAO from TITULOS where CODIGOESCRIT = ? and CODIGOTITULO = ? with lock"),
            chave);
        // Rental titles number their situations differently: here 0 and 2 are the ones accepted,
        // and 1 is refused.
        if (anterior != 0 && anterior != 2)
          throw Error(QStringLiteral("O título de locação %1 não está mais em aberto.").arg(t.CodigoTitulo));
        // This table links origins only, so it needs no operation column, unlike KUXACERTOCR.
        con.ExecuteDirect(QStringLiteral("insert into KUXACERTOTT (CODIGOESCRIT, CODIGOACERTO, CODIGOTITULO,"
                                         " SITUACAOANTERIOR) values (?, ?, ?, ?)"),
                          {escrit, codigo, t.CodigoTitulo, anterior});
        con.ExecuteDirect(QStringLiteral("update TITULOS set SITUACAO = 4 where CODIGOESCRIT = ? and CODIGOTITULO = ?"),
                          chave);
        break;
      }
      case TOrigemNegociacao::Comissao: {
        const QVariantList chave{escrit, t.CodigoCabecalho, t.CodigoTitulo};
        const int anterior = situacaoAtual(con,
                                           QStringLiteral("select SITUACAODOC from VENDACOMISSAORECEBER where"
                                                          " CODIGOESCRIT = ? and CODIGOVENDA = ? and"
                                                          " CODIGOCOMISSAOREC = ? with lock"),
                                           chave);
        // A commission is accepted in situation 1 alone. Its key is the sale plus the commission,
        // carried in CodigoCabecalho and CodigoTitulo.
        if (anterior != 1)
          throw Error(QStringLiteral("A comissão %1 da venda %2 não está mais em aberto.")
                          .arg(t.CodigoTitulo)
                          .arg(t.CodigoCabecalho));
        con.ExecuteDirect(QStringLiteral("insert into KUXACERTOCOR (CODIGOESCRIT, CODIGOACERTO, CODIGOVENDA,"
                                         " CODIGOCOMISSAOREC, SITUACAOANTERIOR) values (?, ?, ?, ?, ?)"),
                          {escrit, codigo, t.CodigoCabecalho, t.CodigoTitulo, anterior});
        con.ExecuteDirect(QStringLiteral("update VENDACOMISSAORECEBER set SITUACAODOC = 4 where CODIGOESCRIT = ? and"
                                         " CODIGOVENDA = ? and CODIGOCOMISSAOREC = ?"),
                          chave);
        break;
      }
      default:
        // Also catches a title whose OrigemLcto was left at its default of 0.
        throw Error(QStringLiteral("Origem desconhecida do título %1.").arg(descricaoTitulo(t)));
    }
  }

  // The new receivable: its header, then its instalments through the title list.
  cabecalho = static_cast<int>(chaves.Proximo(QStringLiteral("KUXCONTARECEBERCAB"), QStringLiteral("CODIGORECEBERCAB"),
                                              QStringLiteral("CODIGOESCRIT = ?"), {CodigoEscrit}));
  // The header's value includes interest and fees, so it matches the sum of the instalments'
  // values below, whereas VALORACERTO holds the amount negotiated.
  const Decimal totalSaida = GetTotalSaida();
  con.ExecuteDirect(
      QStringLiteral("insert into KUXCONTARECEBERCAB (CODIGOESCRIT, CODIGORECEBERCAB, CODIGOPESSOAFIN,"
                     " DATALANCAMENTORECCAB, DATAENTRADARECCAB, TIPODOCCAB, DESCRTIPODOCCAB, CODIGOEMPRESACFGBOLETO,"
                     " CODIGOCONTA, HISTORICOCAIXACAB, ORIGEMREC, TIPOVENCTOCAB, DIASVENCTOCAB, PARCELASCAB,"
                     " DATAVENCTORECCAB, VALORRECCAB) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {CodigoEscrit, cabecalho, CODIGOPESSOAFIN, DataAcerto, DataAcerto, kTipoDocNegociacao,
       QStringLiteral("Negociação %1").arg(codigo), ConfigBoleto > 0 ? QVariant(ConfigBoleto) : QVariant(), CodigoConta,
       COMPLEMENTO.isEmpty() ? QVariant() : QVariant(COMPLEMENTO.left(300)), kOrigemNegociacao,
       TipoVencimento == 1 ? 1 : 0, TipoVencimento == 1 ? QVariant(Prazo) : QVariant(),
       static_cast<int>(ListaTitulosSaida.size()), PrimeiroVencimento, totalSaida.toVariant()});

  // The list repeats the header's data and points to the header just inserted through CodigoCab.
  // It saves on the same connection, so its rows belong to the same unit of work.
  TnListaTitulos lista;
  lista.TipoLista = 1;
  lista.CodigoEscrit = CodigoEscrit;
  lista.CodigoCab = cabecalho;
  lista.CodigoPessoaFin = CODIGOPESSOAFIN;
  lista.CodigoConta = CodigoConta;
  lista.DataEmissao = DataAcerto;
  lista.DataEntrada = DataAcerto;
  lista.Parcelas = static_cast<int>(ListaTitulosSaida.size());
  lista.ValorTotal = totalSaida;
  lista.PrimeiroVencimento = PrimeiroVencimento;
  lista.TipoVencimento = TipoVencimento == 1 ? 1 : 0;
  lista.DiasVencimento = Prazo;
  lista.Observacao = COMPLEMENTO;
  lista.Origem = kOrigemNegociacao;
  lista.CodigoCfgBoleto = ConfigBoleto;
  lista.CodigoHistorico = CodigoHistorico;
  for (const TnNegociacaoTitulos& p : ListaTitulosSaida) {
    TnTitulosFinanceiro t;
    t.CodigoEscrit = CodigoEscrit;
    t.CodigoConta = CodigoConta;
    t.CodigoPessoaFin = CODIGOPESSOAFIN;
    t.Documento = p.Documento;
    t.Historico = p.Historico;
    // Plans made by GerarParcelamento carry the negotiation date; an instalment added through
    // AddSaida without a date falls back to it.
    t.DataEmissao = p.DataLcto.isValid() ? p.DataLcto : DataAcerto;
    t.DataVencimento = p.DataVencto;
    // What the client owes on the instalment: its share, its interest and the fee.
    t.Valor = p.ValorTotal;
    t.Juro = p.ValorJuros;
    t.Multa = p.Multa;
    t.Desconto = p.Desconto;
    t.Parcela = p.Parcela;
    lista.Titulos.push_back(t);
  }
  // The list reports failure by its result, so it is turned into an exception here; otherwise the
  // negotiation would go on without its instalments.
  if (!lista.Salvar(con)) throw Error(lista.Mensagem);
  // Pairs the two lists by position: the titles were pushed in the order of ListaTitulosSaida, and
  // their codes are available only after the list was saved.
  for (size_t i = 0; i < lista.Titulos.size(); ++i) {
    const TnNegociacaoTitulos& p = ListaTitulosSaida[i];
    const int titulo = lista.Titulos[i].CodigoTitulo;
    // The share itself and the fee, so that the plan reads back as it was made.
    con.ExecuteDirect(QStringLiteral("update KUXCONTARECEBER set NOMINALREC = ?, TARIFAREC = ? where CODIGOESCRIT = ?"
                                     " and CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                      {p.ValorNominal.toVariant(), p.Tarifa.toVariant(), CodigoEscrit, cabecalho, titulo});
    con.ExecuteDirect(QStringLiteral("insert into KUXACERTOCR (CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB,"
                                     " CODIGORECEBER, OPERACAOACERTO) values (?, ?, ?, ?, 2)"),
                      {CodigoEscrit, codigo, cabecalho, titulo});
  }
  // Keeps the terms of the negotiation and, in CODIGORECEBERCAB, the only link Excluir uses to
  // find the new receivable. Optional values are stored as null instead of zero or empty text, and
  // DIASVENCTO is filled only for plans by days.
  con.ExecuteDirect(
      QStringLiteral("insert into KUXACERTONEGOCIACAO (CODIGOESCRIT, CODIGOACERTO, CODIGORECEBERCAB,"
                     " CODIGOPESSOAFIN, CODIGOCONTA, CODIGOHISTCTB, COMPLEMENTO, PARCELAS,"
                     " VALORNEGOCIACAO, DATAVENCTO, TIPOVENCTO, DIASVENCTO, TAXAJURO, TARIFA,"
                     " CODIGOEMPRESACFGBOLETO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {CodigoEscrit, codigo, cabecalho, CODIGOPESSOAFIN, CodigoConta,
       CodigoHistorico > 0 ? QVariant(CodigoHistorico) : QVariant(),
       COMPLEMENTO.isEmpty() ? QVariant() : QVariant(COMPLEMENTO.left(300)), static_cast<int>(ListaTitulosSaida.size()),
       totalEntrada.toVariant(), PrimeiroVencimento, TipoVencimento, TipoVencimento == 1 ? QVariant(Prazo) : QVariant(),
       TaxaJuros.toVariant(), Tarifa.toVariant(), ConfigBoleto > 0 ? QVariant(ConfigBoleto) : QVariant()});
}

// The order matters: check that nothing was paid, remove the new instalments, restore the origins
// from the links, and only then delete the links. A failure at any step becomes a message and a
// false result.
bool TnNegociacao::Excluir(TnDMConexao& con) {
  ListaMensagens.clear();
  CommitTransacao = false;
  const QVariantList acerto{CodigoEscrit, CODIGOACERTO};
  try {
    // The commit comes after the last delete, so an exception on the way skips it.
    TransactionGuard guarda(con);
    // The transaction is locked first: a second deletion waits for this one.
    QSqlQuery a = con.ExecuteQuery(QStringLiteral("select TIPOACERTO from KUXACERTO where CODIGOESCRIT = ? and"
                                                  " CODIGOACERTO = ? with lock"),
                                   acerto);
    if (!a.next()) throw Error(TKuxMensagens::NegociacaoNaoLocalizada());
    // KUXACERTO holds transactions of other kinds as well, and those must not be taken apart here.
    if (a.value(0).toInt() != static_cast<int>(TTipoAcerto::taNegociacao))
      throw Error(TKuxMensagens::NaoEhNegociacao());
    QSqlQuery n = con.ExecuteQuery(QStringLiteral("select CODIGORECEBERCAB from KUXACERTONEGOCIACAO where"
                                                  " CODIGOESCRIT = ? and CODIGOACERTO = ?"),
                                   acerto);
    // 0 when the negotiation has no terms row; the steps on the new receivable are then skipped.
    const int cabecalho = n.next() ? n.value(0).toInt() : 0;
    // A paid or settled new instalment keeps the negotiation.
    QSqlQuery pago = con.ExecuteQuery(
        QStringLiteral("select first 1 R.PARCELAREC from KUXCONTARECEBER R where R.CODIGOESCRIT = ? and"
                       " R.CODIGORECEBERCAB = ? and (R.SITUACAOREC <> 1 or exists (select 1 from KUXCONTARECEBERBAIXA B"
                       " where B.CODIGOESCRIT = R.CODIGOESCRIT and B.CODIGORECEBERCAB = R.CODIGORECEBERCAB and"
                       " B.CODIGORECEBER = R.CODIGORECEBER) or exists (select 1 from KUXACERTOCR L where L.CODIGOESCRIT"
                       " = R.CODIGOESCRIT and L.CODIGORECEBERCAB = R.CODIGORECEBERCAB and L.CODIGORECEBER ="
                       " R.CODIGORECEBER and L.CODIGOACERTO <> ?)) order by R.PARCELAREC"),
        {CodigoEscrit, cabecalho, CODIGOACERTO});
    // An instalment counts as received if its situation is no longer 1, if it has a row in
    // KUXCONTARECEBERBAIXA, or if another transaction links to it. The last case covers an
    // instalment that was itself negotiated again. The lowest one found is named.
    if (pago.next())
      throw Error(QStringLiteral("A parcela %1 da negociação já foi recebida: a negociação não pode ser removida.")
                      .arg(pago.value(0).toInt()));
    // Only the links to the new instalments go now, ahead of the instalments they point to. Those
    // with operation 1 must stay, because the restore below reads the former situations from them.
    con.ExecuteDirect(
        QStringLiteral("delete from KUXACERTOCR where CODIGOESCRIT = ? and CODIGOACERTO = ? and OPERACAOACERTO = 2"),
        acerto);
    if (cabecalho > 0) {
      TnListaTitulos lista;
      lista.TipoLista = 1;
      lista.CodigoEscrit = CodigoEscrit;
      lista.CodigoCab = cabecalho;
      if (!lista.RemoverTitulos(con)) throw Error(lista.Mensagem);
    }
    // The origins take back the situation they had.
    con.ExecuteDirect(
        QStringLiteral("update KUXCONTARECEBER R set R.SITUACAOREC = (select L.SITUACAOANTERIOR from"
                       " KUXACERTOCR L where L.CODIGOESCRIT = R.CODIGOESCRIT and L.CODIGOACERTO = ? and"
                       " L.CODIGORECEBERCAB = R.CODIGORECEBERCAB and L.CODIGORECEBER = R.CODIGORECEBER)"
                       " where R.CODIGOESCRIT = ? and exists (select 1 from KUXACERTOCR L where"
                       " L.CODIGOESCRIT = R.CODIGOESCRIT and L.CODIGOACERTO = ? and L.CODIGORECEBERCAB ="
                       " R.CODIGORECEBERCAB and L.CODIGORECEBER = R.CODIGORECEBER and L.OPERACAOACERTO = 1)"),
        {CODIGOACERTO, CodigoEscrit, CODIGOACERTO});
    // The exists condition restricts the update to titles of this negotiation. Without it the
    // office's other titles would match too, and the subselect, finding no link, would set their
    // situation to null.
    con.ExecuteDirect(QStringLiteral("update TITULOS T set T.SITUACAO = (select L.SITUACAOANTERIOR from KUXACERTOTT L"
                                     " where L.CODIGOESCRIT = T.CODIGOESCRIT and L.CODIGOACERTO = ? and L.CODIGOTITULO"
                                     " = T.CODIGOTITULO) where T.CODIGOESCRIT = ? and exists (select 1 from KUXACERTOTT"
                                     " L where L.CODIGOESCRIT = T.CODIGOESCRIT and L.CODIGOACERTO = ? and"
                                     " L.CODIGOTITULO = T.CODIGOTITULO)"),
                      {CODIGOACERTO, CodigoEscrit, CODIGOACERTO});
    // The same restore for commissions, matched on sale and commission together, as gravar stored
    // them.
    con.ExecuteDirect(QStringLiteral("update VENDACOMISSAORECEBER C set C.SITUACAODOC = (select L.SITUACAOANTERIOR"
                                     " from KUXACERTOCOR L where L.CODIGOESCRIT = C.CODIGOESCRIT and L.CODIGOACERTO = ?"
                                     " and L.CODIGOVENDA = C.CODIGOVENDA and L.CODIGOCOMISSAOREC = C.CODIGOCOMISSAOREC)"
                                     " where C.CODIGOESCRIT = ? and exists (select 1 from KUXACERTOCOR L where"
                                     " L.CODIGOESCRIT = C.CODIGOESCRIT and L.CODIGOACERTO = ? and L.CODIGOVENDA ="
                                     " C.CODIGOVENDA and L.CODIGOCOMISSAOREC = C.CODIGOCOMISSAOREC)"),
                      {CODIGOACERTO, CodigoEscrit, CODIGOACERTO});
    // Must follow the three restores, which read their values from these tables.
    for (const char* tabela : {"KUXACERTOCR", "KUXACERTOTT", "KUXACERTOCOR", "KUXACERTONEGOCIACAO"})
      con.ExecuteDirect(QStringLiteral("delete from %1 where CODIGOESCRIT = ? and CODIGOACERTO = ?").arg(tabela),
                        acerto);
    // The header goes after its instalments and after the terms row that refers to it.
    if (cabecalho > 0)
      con.ExecuteDirect(
          QStringLiteral("delete from KUXCONTARECEBERCAB where CODIGOESCRIT = ? and CODIGORECEBERCAB = ?"),
          {CodigoEscrit, cabecalho});
    // The row locked at the start is deleted last, once nothing written by gravar refers to it.
    con.ExecuteDirect(QStringLiteral("delete from KUXACERTO where CODIGOESCRIT = ? and CODIGOACERTO = ?"), acerto);
    guarda.commit();
  } catch (const std::exception& e) {
    const auto* p = dynamic_cast<const Error*>(&e);
    mensagem(p ? p->mensagem() : QString::fromUtf8(e.what()), TnTipoMensagem::ntMsgErro);
    return false;
  }
  // CODIGOACERTO keeps its value, which the message below needs; the object must be cleared before
  // it can save a new negotiation.
  CommitTransacao = true;
  avisarTitulos();
  mensagem(QStringLiteral("Negociação %1 removida.").arg(CODIGOACERTO), TnTipoMensagem::ntMsgInformacao);
  return true;
}

}  // namespace kux
