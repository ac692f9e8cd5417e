// Outbound entries of the office's company and inbound entries of its client
// companies. Each invoice is built whole (head, ISS fields, nature line,
// withheld taxes, items) from its own rows: its totals and discount start at
// its head, and an invoice whose product the database refuses leaves no row.
// Money is exact and rounded to the cent where it is written.
#include "ZuliLancamentosFiscais.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliDPExportFinFiscal.h"
#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <map>

using namespace platform;

namespace zuli::fiscal {

// Turns the process's invoices into entry rows of the working set: outbound entries for the
// office's own company, inbound ones for its client companies. GerarLancamentos picks the pass,
// and PorNota walks the invoices slice by slice, one invoice at a time. Within an invoice the head
// comes first, then the ISS fields, the withheld taxes and the items, while the nature line is
// held back until the items have settled its exempt and other amounts. Both passes inherit the
// product, person and rate lookups of Gerador, whose caches last for one pass.
std::optional<IsentasOutras> AjustarIsentasOutras(const Decimal& valorContabil, const Decimal& base, Decimal e,
                                                  Decimal o) {
  // The amount the exempt and other columns have to add up to. Both terms are rounded before the
  // subtraction, so the result agrees to the cent with the two columns as written: 100.00 with a
  // base of 60.00 leaves 40.00.
  const Decimal d = Nutil::RoundValor(valorContabil, 2) - Nutil::RoundValor(base, 2);
  const Decimal s = Nutil::RoundValor(e + o, 2);
  // When the sum already matches, the two amounts stay as they came. A zero sum is left alone too,
  // as nothing then tells which of the two columns the difference belongs to, and the division
  // below would have no divisor.
  if (d != s && !s.isZero()) {
    // With one side empty the other takes the whole difference. A split by proportion is needed
    // just when both hold something.
    if (e.isZero())
      o = d;
    else if (o.isZero())
      e = d;
    else {
      // Keeps the proportion of the two: for a difference of 40.00 with 20 exempt and 60 other,
      // other becomes 40 * 60 / 80 = 30.00 and exempt the remaining 10.00.
      o = Nutil::RoundValor(Dividir(d * o, e + o), 2);
      // Taken by subtraction and not by a second rounded division, so that both add up to the
      // difference exactly: 10.00 split 1 to 2 gives 6.67 and 3.33.
      e = d - o;
    }
  }
  // A base larger than the accounting value makes the difference negative, and with it the
  // adjusted amounts. They are cut to zero: value 100, base 120 and 50 of other gives -20, written
  // as nothing.
  if (e.sign() < 0) e = Decimal();
  if (o.sign() < 0) o = Decimal();
  // No result tells Ajustar to leave the nature line's amounts as LinhaNatureza set them. It does
  // not mean that they should be zeroed.
  if (d.isZero() || (e.sign() <= 0 && o.sign() <= 0)) return std::nullopt;
  return IsentasOutras{e, o};
}

// Takes what remains of the invoice's discount off one item and returns the item's net value, or
// nothing when the discount consumes it. `restante` carries over between calls, so the items must
// be passed in order with the same variable. A discount of 120 over items of 100 and 50 drops the
// first, leaves 20, and gives 30 for the second.
std::optional<Decimal> AbaterDesconto(const Decimal& item, Decimal& restante) {
  const Decimal valor = item - restante;
  // An item equal to the remaining discount is dropped as well, so a returned value is above zero.
  if (valor.sign() <= 0) {
    // The discount shrinks by the part this item absorbed. A negative item raises it instead: -50
    // against a remainder of 0 leaves 50 to be taken off the items that follow.
    restante -= item;
    return std::nullopt;
  }
  restante = Decimal();
  return valor;
}

}  // namespace zuli::fiscal

namespace {

using zuli::fiscal::AliquotasPisCofins;
using zuli::fiscal::LinhaFiscal;

// A column of a row by name. The invoices' rows share one layout: the place
// found for a name is tried first, where a search by name would compare it
// with every column before it for every value read.
QVariant Valor(const QSqlRecord& r, const char* c) {
  // Keyed by the pointer of the name, not by its characters. Callers pass string literals, whose
  // addresses hold for the whole run; a name built in a temporary buffer must not be passed here.
  static QHash<const char*, int> lugares;
  const auto it = lugares.constFind(c);
  // The remembered place is a hint, checked against the field's name before use, because records
  // of other queries pass through here with other layouts. A place of -1, kept for a column not
  // found, gets an empty field name from Qt, fails the check and is searched again.
  if (it != lugares.cend() && *it < r.count() && r.fieldName(*it).compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
    return r.value(*it);
  const int i = r.indexOf(QLatin1String(c));
  lugares.insert(c, i);
  return i < 0 ? QVariant() : r.value(i);
}
QString S(const QSqlRecord& r, const char* c) { return Valor(r, c).toString().trimmed(); }
Decimal V(const QSqlRecord& r, const char* c) { return Decimal::fromVariant(Valor(r, c)); }
int I(const QSqlRecord& r, const char* c) { return Valor(r, c).toInt(); }
// Two decimals for money columns. The rounding happens here, as the value enters a row, so sums
// made before it keep their full digits.
QVariant M(const Decimal& d) { return Nutil::RoundValor(d, 2).toVariant(); }
// Four decimals, for the rate columns.
QVariant A(const Decimal& d) { return Nutil::RoundValor(d, 4).toVariant(); }
// Not rounded: callers pass the result through M when they write it. A base of 1000 at 1.65 gives
// 16.5.
Decimal Pct(const Decimal& base, const Decimal& aliq) { return Dividir(base * aliq, Decimal(100)); }
// An empty text counts as zero, so a rate that is not filled in does not reach the conversion.
Decimal Dec(const QString& t) { return t.isEmpty() ? Decimal() : Decimal::fromString(t); }

// Office, series and number identify an invoice. The rows of one invoice differ by their service
// item, and the grouping in PorNotaDoLote compares them with this.
bool MesmaNota(const QSqlRecord& a, const QSqlRecord& b) {
  return I(a, "CODIGOESCRIT") == I(b, "CODIGOESCRIT") && S(a, "SERIENS") == S(b, "SERIENS") &&
         I(a, "NUMERONS") == I(b, "NUMERONS");
}

// Recognises a duplicate key by the wording of the database's own message. PegarProduto depends on
// it to tell a clash with another program, which it tries again, from a real refusal.
bool ViolaChaveUnica(const QString& texto) {
  return texto.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive);
}

// A product the database refused: its invoice is left out.
struct ProdutoRecusado {
  // Thrown by PegarProduto and caught in PorNotaDoLote, which puts both texts in its message. It
  // is a plain struct and no Error, so handlers of the platform's errors do not take it.
  QString referencia, motivo;
};

// A product of the fiscal module and the attributes its rows carry.
struct Produto {
  int codigo = 0;
  // The values set here are those of a product about to be created. For a product already in the
  // table Buscar overwrites them all, with an empty text where the column is null.
  QString cstPisEnt = QStringLiteral("50"), cstPisSai = QStringLiteral("01");
  QString tipoDebito = QStringLiteral("4.3.05.00"), tipoCredito = QStringLiteral("4.3.07.00");
  QString cstCofEnt = QStringLiteral("50"), cstCofSai = QStringLiteral("01");
  QString tipoCredCof = QStringLiteral("4.3.07.00"), tipoDebCof = QStringLiteral("4.3.05.00");
  // PisCofins reads these. They stay empty for a product created in this pass and for one whose
  // columns are null.
  QString aliqPisSai, aliqCofSai;  // empty: the regime's rate
};

// What both passes share: the process, the time and user of the rows, the
// product finder and creator, the provisional keys.
class Gerador {
 public:
  // The parameters, the user and the time are read once, so all rows of a pass carry the same
  // DATAHORALCTOFIS and one setting of the item option.
  explicit Gerador(TZuliDPExportFinFiscal& p)
      : P(p),
        C(p.Conjunto()),
        FAgora(QDateTime::currentDateTime()),
        FUsuario(nDMConexao().codigoUsuario()),
        FCst(p.Texto("pCSTISS")),
        FGerarItens(p.GerarItensNota()) {}

 protected:
  TZuliDPExportFinFiscal& P;
  // The process's own set, held by reference: rows added here are the ones it writes when a slice
  // closes.
  zuli::fiscal::ConjuntoFiscal& C;
  QDateTime FAgora;
  int FUsuario;
  QString FCst;
  bool FGerarItens;
  // With these two codes an item has no ISS base. IssCst89 puts its whole value in exempt for 8 or
  // in other for 9, and Ajustar is skipped.
  bool Cst89() const { return FCst == QLatin1String("8") || FCst == QLatin1String("9"); }

  // Provisional keys, unique in the set; the frame draws the real ones.
  qint64 NovaChave(const char* tabela) { return ++FChaves[QLatin1String(tabela)]; }

  // How many rows each table held when an invoice began: undone on a refusal.
  std::map<QString, size_t> Marca() const {
    // Counts are enough as a mark because rows are added at the end of each table while an invoice
    // is built.
    std::map<QString, size_t> m;
    for (const auto& [t, v] : C.linhas) m[t] = v.size();
    return m;
  }
  // Cuts each table back to its count in the mark. A table that first appeared during the invoice
  // is not in the mark and is emptied. Provisional keys already handed out are not taken back;
  // they need to be unique, not consecutive. Persons and products made meanwhile are in the
  // database and stay there.
  void Desfazer(const std::map<QString, size_t>& marca) {
    for (auto& [t, v] : C.linhas) {
      const auto it = marca.find(t);
      // Shrinking with resize still requires LinhaFiscal to have a default constructor.
      v.resize(it == marca.end() ? 0 : it->second);
    }
  }

  void Avancar() {
    // Reached between invoices, so a cancel does not cut one in half. The Error passes through
    // PorNotaDoLote, which catches ProdutoRecusado alone, and ends the pass.
    if (P.Cancelado()) throw Error(Vdconsts::text("ZuliSFiscalInterrompido"));
    P.GetProgresso().IncProgressoTotal();
  }

  // The invoices come a slice at a time; each slice's rows are set aside
  // before the next is read.
  template <class F>
  void PorNota(F&& nota) {
    // The order matters: the notes are opened once, ProximoLote makes a slice current, and
    // FecharLote comes after its last invoice. The builders hold references into P.Notas(), so the
    // slice must stay untouched until they have returned.
    P.AbrirNotas();
    while (P.ProximoLote()) {
      PorNotaDoLote(nota);
      P.FecharLote();
    }
  }
  // Each invoice's rows [inicio, fim) at once; a refused product drops only
  // that invoice's entries and the run goes on.
  template <class F>
  void PorNotaDoLote(F& nota) {
    const auto& notas = P.Notas();
    for (size_t i = 0; i < notas.size();) {
      // Groups neighbouring rows of the same invoice, so the rows must arrive ordered by invoice
      // and an invoice must lie whole in one slice. Rows that came apart would each start a head
      // of their own with the same origin key.
      size_t fim = i + 1;
      while (fim < notas.size() && MesmaNota(notas[fim], notas[i])) ++fim;
      // Taken before the first row of the invoice is added, since head, ISS fields and withheld
      // taxes are already in the set when the items ask for a product.
      const auto marca = Marca();
      try {
        nota(notas, i, fim);
      } catch (const ProdutoRecusado& e) {
        Desfazer(marca);
        P.Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalProdutoRecusado", I(notas[i], "NUMERONS"),
                                                        S(notas[i], "SERIENS"), e.referencia, e.motivo));
      }
      // Progress counts rows, as its total was set from LinhasNotas, so an invoice of three items
      // advances it by three. A refused or skipped invoice advances it as well.
      for (size_t k = i; k < fim; ++k) Avancar();
      i = fim;
    }
  }

  QString SerieEscrita(const QSqlRecord& r) const { return P.PegarSerieNota(r).trimmed(); }
  // Company and origin key identify an entry when a later run replaces it; the
  // invoice's own number keeps it stable when its NFS-e number arrives later.
  QString ChaveOrigem(const QSqlRecord& r) const {
    // For office 1, series A and number 25 this gives FN|1|A|25|. The removal of earlier entries
    // compares the whole text with CHAVEORIGEM, so a change in its form would leave the entries
    // already written unmatched, and the next run would add them a second time.
    return QStringLiteral("FN|%1|%2|%3|").arg(I(r, "CODIGOESCRIT")).arg(SerieEscrita(r)).arg(I(r, "NUMERONS"));
  }
  static qint64 NumeroNF(const QSqlRecord& r) {
    const QString nfse = S(r, "NFSeNumero");
    // The NFS-e number takes the place of the invoice's own number as soon as there is one, so the
    // number of an entry can change between runs while its origin key stays.
    return nfse.isEmpty() ? I(r, "NUMERONS") : zuli::fiscal::FormatarNumeroNFSE(nfse);
  }
  static std::pair<int, QString> Modelo(const QSqlRecord& r, qint64 cfop) {
    // An invoice with an NFS-e number is model 55, whatever its nature. Without one the first
    // digit of the nature decides: 9201001 begins with 9 and gives 99, while a nature beginning
    // with 5 gives 1.
    if (!S(r, "NFSeNumero").isEmpty()) return {55, QStringLiteral("55")};
    const QChar c = QString::number(cfop).at(0);
    if (c == u'8' || c == u'9') return {99, QStringLiteral("99")};
    return {1, QStringLiteral("1")};
  }

  Decimal ValorContabil(const QSqlRecord& r) const {
    // Starts at the gross value; each of the two totals counts only when the invoice's matching
    // flag is 1. Both the head and the nature line take this result as their accounting value.
    Decimal v = V(r, "ValorBruto");
    const QString serie = Valor(r, "SERIENS").toString();
    const int numero = I(r, "NUMERONS");
    if (const auto t = P.Total(serie, numero, 2); t && I(r, "DEDUZIRRESSARCIMENTOS") == 1) v -= *t;
    if (const auto t = P.Total(serie, numero, -2); t && I(r, "SOMARDESCONTOS") == 1) v += *t;
    return v;
  }

  // The earliest due date of the invoice's receivables, else its issue date.
  // Read for the whole office once: a query per invoice would cost more than its rows.
  QVariant Vencimento(const QSqlRecord& r) {
    // The optional tells "not read yet" from "read and empty": an office with no receivables is
    // queried once too.
    if (!FVencimentos) {
      FVencimentos.emplace();
      QSqlQuery q = nDMConexao().ExecuteQuery(
          QStringLiteral("select SerieNS, NumeroNS, min(DataVctoCR) from ContaReceber where CodigoEscrit = ? and"
                         " NumeroNS is not null group by 1, 2"),
          {P.CodigoEscrit()});
      while (q.next()) (*FVencimentos)[{q.value(0).toString().trimmed(), q.value(1).toInt()}] = q.value(2);
    }
    // The keys are trimmed on both sides, so padding of the series in either table does not hide a
    // match. An invoice with no receivable, or with a null due date, falls back to its issue date.
    const auto it = FVencimentos->find({S(r, "SERIENS"), I(r, "NUMERONS")});
    return it != FVencimentos->end() && !it->second.isNull() ? it->second : Valor(r, "DATAEMISSAONS");
  }

  // The invoice's tax codes: type 3 IRRF, 4 PIS, 5 COFINS, 6 CSLL, 7 the last three;
  // a later row of a tax replaces an earlier one.
  void CodigosImposto(const QSqlRecord& r, LinhaFiscal& linha) {
    // Read once for the whole office, as in Vencimento. The order by SEQNOTAIMPOSTO is what makes
    // the later row of a tax the one that stays.
    if (!FImpostos) {
      FImpostos.emplace();
      QSqlQuery q = nDMConexao().ExecuteQuery(
          QStringLiteral("select SERIENS, NUMERONS, TIPOIMPOSTO, CODIGOIMPOSTO, VARIACAOIMPOSTO from"
                         " SERVICONOTAIMPOSTO where CODIGOESCRIT = ? order by SERIENS, NUMERONS, SEQNOTAIMPOSTO"),
          {P.CodigoEscrit()});
      while (q.next())
        (*FImpostos)[{q.value(0).toString().trimmed(), q.value(1).toInt()}].push_back(
            {q.value(2).toInt(), q.value(3), q.value(4)});
    }
    const auto it = FImpostos->find({S(r, "SERIENS"), I(r, "NUMERONS")});
    // An invoice with no tax codes leaves the row without these columns, so its insert does not
    // name them.
    if (it == FImpostos->end()) return;
    for (const CodigoImposto& c : it->second) {
      const auto por = [&](const char* codigo, const char* variacao) {
        // Setting a column the row already has replaces its value, so a type 7 after a type 4
        // overwrites the PIS code. The name's pointer is kept in the row, which is why the callers
        // pass literals.
        linha[codigo] = c.codigo;
        linha[variacao] = c.variacao;
      };
      if (c.tipo == 3) por("CODIGOIMPOSTOIRRF", "VARIACAOIMPOSTOIRRF");
      if (c.tipo == 4 || c.tipo == 7) por("CODIGOIMPOSTOPIS", "VARIACAOIMPOSTOPIS");
      if (c.tipo == 5 || c.tipo == 7) por("CODIGOIMPOSTOCOFINS", "VARIACAOIMPOSTOCOFINS");
      if (c.tipo == 6 || c.tipo == 7) por("CODIGOIMPOSTOCSLL", "VARIACAOIMPOSTOCSLL");
    }
  }

  // The company's regime rates on a date, asked once per company and day.
  AliquotasPisCofins Aliquotas(int empresa, const QDate& data) {
    const auto k = std::make_pair(empresa, data);
    if (const auto it = FAliquotas.find(k); it != FAliquotas.end()) return it->second;
    // The company's option is chosen by date, so one company can have different rates within a
    // run, and the day is part of the key. A company with no option on the date gets zero rates,
    // which are remembered too.
    return FAliquotas[k] = zuli::fiscal::AliquotasDaEmpresa(empresa, data);
  }

  // The four ISS fields of Joinville: 147 is the invoice's ISS status.
  // The title of the additional ISS question: the client's municipality and state.
  static QString TituloISS(const QSqlRecord& r) {
    return QStringLiteral(" - %1 - %2").arg(S(r, "NOMEMUNIC"), S(r, "SIGLAESTADOCLIENTE"));
  }

  // The same four fields serve both passes, which differ in how they choose the status. The
  // activity code is reduced to its number before it becomes text again.
  static std::vector<std::pair<int, QString>> CamposJoinville(const QString& situacao, const QString& atividade) {
    return {{145, QStringLiteral("N")},
            {146, QStringLiteral("0")},
            {147, situacao},
            {148, QString::number(Nutil::LimparStrToInteger(atividade, 0))}};
  }
  // Municipality codes are compared together with the state, as 137 alone does not identify the
  // town here.
  static bool EhJoinville(const QString& uf, int municipio) { return uf == QLatin1String("SC") && municipio == 137; }

  // Found by reference (this run's first, then the company's, blind to case
  // and blanks), else created at once under the company's analytic group.
  Produto PegarProduto(int empresa, const QString& referencia, const QString& unidade,
                       const AliquotasPisCofins& regime) {
    // Still holds the defaults of a new product when the insert below reads it, because a Buscar
    // that finds nothing leaves it unchanged.
    Produto p;
    // Trimmed and in capitals, as the query in Buscar compares. Two spellings that differ by case
    // or outer blanks share one product; the unit is not part of the key, so the first one met is
    // stored.
    const QString chave = referencia.trimmed().toUpper();
    if (const auto it = FProdutos.find({empresa, chave}); it != FProdutos.end()) return it->second;
    if (Buscar(empresa, referencia, p)) return FProdutos[{empresa, chave}] = p;
    const QVariant grupo = GrupoAnalitico(empresa);
    // Without an analytic group no product of this company can be created. This raises EnParam and
    // not ProdutoRecusado, so the pass stops instead of dropping invoices one by one.
    if (!grupo.isValid())
      throw EnParam(QStringLiteral("pCodigoEscrit"), Vdconsts::text("ZuliSFiscalSemGrupoAnalitico"));
    const bool ipi = nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("OPCAOIPI"), QStringLiteral("CODIGOEMPRESA"),
                                                      QStringLiteral("CODIGOEMPRESA = ?"), {empresa}) > 0;
    // The code is drawn again on each turn, since another program may have used it between the
    // draw and the insert.
    for (int tentativa = 0;; ++tentativa) {
      const qint64 codigo =
          nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("PRODUTO"), QStringLiteral("CODIGOPRODUTO"),
                                             QStringLiteral("CODIGOEMPRESA = ?"), 0, 1, {empresa});
      try {
        // Written on the program's connection and not in the transaction of the entries, so the
        // product remains even when its invoice or the whole run is undone. The regime's rates are
        // stored with it; a later run reads them back through Buscar, and they then go before the
        // regime's.
        nDMConexao().ExecuteDirect(
            QStringLiteral(
                "insert into PRODUTO (CODIGOEMPRESA, CODIGOPRODUTO, REFERENPRODUTO, CODIGOGRUPOPRODUTO, DESCRPRODUTO,"
                " UNIDADEMEDIDA, DATAATUALIZACAO, CODIGOUSUARIO, DNF, DACON, TIPOCREDITO, TIPODEBITO, CSTENTRADA,"
                " CSTSAIDA, CSTCOFINSENTRADA, CSTCOFINSSAIDA, TIPOCREDITOCOFINS, TIPODEBITOCOFINS, INDICADORTIPO,"
                " DACONALIQPISSAI, DACONALIQPISENT, DACONALIQCOFINSSAI, DACONALIQCOFINSENT) values (?, ?, ?, ?, ?, ?,"
                " ?, ?, '0', '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {empresa,
             codigo,
             referencia.trimmed(),
             grupo,
             referencia,
             unidade,
             FAgora,
             FUsuario,
             p.tipoCredito,
             p.tipoDebito,
             p.cstPisEnt,
             p.cstPisSai,
             p.cstCofEnt,
             p.cstCofSai,
             p.tipoCredCof,
             p.tipoDebCof,
             ipi ? QStringLiteral("1") : QStringLiteral("0"),
             A(Dec(regime.pis)),
             A(Dec(regime.pis)),
             A(Dec(regime.cofins)),
             A(Dec(regime.cofins))});
        p.codigo = static_cast<int>(codigo);
        return FProdutos[{empresa, chave}] = p;
      } catch (const EFalhaBanco&) {
        // Passed on before the next handler can turn it into a refused product, so a failure of
        // this kind ends the run rather than one invoice.
        throw;
      } catch (const EBancoDados& e) {
        // Another program took the code or made the product meanwhile; anything else refuses it.
        if (!ViolaChaveUnica(e.ErroBanco()) || tentativa >= 10) throw ProdutoRecusado{referencia, e.mensagem()};
        // When the clash came from the product itself, it is found now and used. Otherwise the
        // code was taken, and the loop draws another. The insert is tried at most eleven times,
        // with `tentativa` from 0 to 10, before the product is refused.
        if (Buscar(empresa, referencia, p)) return FProdutos[{empresa, chave}] = p;
      }
    }
  }

  // The ISS columns of an item row.
  struct IssItem {
    Decimal base, aliq, valor, isentas, outras;
  };
  IssItem IssCst89(const Decimal& v) const {
    IssItem i;
    // The base, rate and value stay zero; the code alone decides which column holds the item's
    // value.
    if (FCst == QLatin1String("8")) i.isentas = v;
    if (FCst == QLatin1String("9")) i.outras = v;
    return i;
  }
  // One row for the whole invoice (its standard description).
  IssItem IssDaNota(const QSqlRecord& r, const Decimal& valor, const Decimal& aliq, bool retido) const {
    if (Cst89()) return IssCst89(valor);
    // The withheld value is computed here from its base and rate; without withholding the
    // invoice's own VALORISS is used as it stands.
    if (retido) return {V(r, "BASEISSRETIDO"), aliq, Pct(V(r, "BASEISSRETIDO"), V(r, "ALIQISSRETIDO")), {}, {}};
    return {V(r, "BASEISS"), aliq, V(r, "VALORISS"), {}, {}};
  }
  // One row per service item; what its base leaves out counts as "outras".
  IssItem IssDoItem(const QSqlRecord& it, const Decimal& total, const Decimal& valor, const Decimal& aliq) const {
    if (Cst89()) return IssCst89(valor);
    if (V(it, "BASEISSRETIDO").sign() > 0) return {total, aliq, Pct(total, V(it, "ALIQISSRETIDO")), {}, {}};
    // The base cannot exceed what the discount left of the item. With a net value of 80 and a base
    // of 60 at 5 the row gets base 60, value 3.00 and 20 in other; with a base of 100 it gets base
    // 80 and nothing in other.
    const Decimal b = std::min(V(it, "BASEISS"), valor);
    return {b, aliq, Pct(b, aliq), {}, valor - b};
  }

  LinhaFiscal LinhaProduto(const QSqlRecord& r, const char* chave, qint64 valorChave, int empresa, int estab,
                           qint64 cfop, int seq, int produto, const QString& unidade, const Decimal& quantidade,
                           const Decimal& total, const IssItem& iss) {
    // A zero quantity cannot divide the total. The row is then written with quantity 1 and the
    // total as unit price, and a warning names the invoice and the item. Otherwise a total of 100
    // over 3 units gives 33.33.
    Decimal unitario = total;
    if (!quantidade.isZero())
      unitario = Dividir(total, quantidade);
    else
      P.Msg(TnTipoMensagem::ntMsgAviso,
            Vdconsts::text("ZuliSFiscalQuantidadeZero", I(r, "NUMERONS"), S(r, "SERIENS"), seq));
    // `chave` names the head's key column, which differs between the outbound and inbound tables.
    // The row keeps that pointer, so it has to be a literal.
    LinhaFiscal l{{"CODIGOEMPRESA", empresa},
                  {chave, valorChave},
                  {"CODIGOCFOP", cfop},
                  {"SEQ", seq},
                  {"CODIGOESTAB", estab},
                  {"DATALCTOFIS", Valor(r, "DATAEMISSAONS")},
                  {"CODIGOPRODUTO", produto},
                  {"CODIGOSITUACAOTRIBUT", 0},
                  {"UNIDADEMEDIDA", unidade},
                  {"QUANTIDADE", quantidade.isZero() ? Decimal(1).toVariant() : quantidade.toVariant()},
                  {"VALORUNITARIO", M(unitario)},
                  {"VALORTOTAL", M(total)},
                  {"BASECALCULOISS", M(iss.base)},
                  {"ALIQISS", A(iss.aliq)},
                  {"VALORISS", M(iss.valor)},
                  {"ISENTASISS", M(iss.isentas)},
                  {"OUTRASISS", M(iss.outras)},
                  {"CSTISS", FCst}};
    // Written as zero and not left out, so that these columns are in every product row. Rows with
    // the same columns in the same order share one prepared insert.
    for (const char* z : {"BASECALCULOICMS", "ALIQICMS", "VALORICMS", "ISENTASICMS", "OUTRASICMS", "BASECALCULOIPI",
                          "ALIQIPI", "VALORIPI", "ISENTASIPI", "OUTRASIPI", "BASECALCULOSUBTRIBUT", "ALIQSUBTRIBUT",
                          "VALORSUBTRIBUT", "VALORDESCONTO", "VALORDESPESA"})
      l[z] = 0;
    return l;
  }

  static QString Unidade(const QSqlRecord& r) {
    const QString u = S(r, "UNIDSERVICOESCRIT");
    return u.isEmpty() ? QStringLiteral("UN") : u;
  }

  // The nature line's exempt and other amounts, closed by the items' totals.
  static void Ajustar(LinhaFiscal& cfop, const Decimal& e, const Decimal& o) {
    // Reads the accounting value and base back from the row, already rounded, so the adjustment
    // closes against the figures that will be stored.
    const auto a = zuli::fiscal::AjustarIsentasOutras(Decimal::fromVariant(cfop.value("VALORCONTABILIMPOSTO")),
                                                      Decimal::fromVariant(cfop.value("BASECALCULOIMPOSTO")), e, o);
    // Nothing to place: the amounts LinhaNatureza chose remain.
    if (!a) return;
    cfop["ISENTASIMPOSTO"] = M(a->isentas);
    cfop["OUTRASIMPOSTO"] = M(a->outras);
  }

  // The fiscal person of a finance record: its own, this run's pair, one of the
  // same federal registration, else a new one.
  int Pessoa(int proprio, int codigoFin, const QString& inscricao, bool cliente) {
    // Zero stands for a finance record with no fiscal person linked. The lookups go from the
    // cheapest to the one that creates a record, so a new person is made when all the others fail.
    if (proprio != 0) return proprio;
    for (const auto& [pessoa, fin] : C.pessoasFinanceiro)
      if (fin == codigoFin) return pessoa;
    // An empty registration is not searched, as it would join all persons without one to the same
    // record.
    if (!inscricao.isEmpty()) {
      QSqlQuery q = nDMConexao().ExecuteQuery(
          QStringLiteral("select first 1 CODIGOPESSOA from PESSOA where INSCRFEDERAL = ? order by CODIGOPESSOA"),
          {inscricao});
      if (q.next()) {
        // Links the person found to the finance record before it is returned.
        P.LigarPessoa(q.value(0).toInt(), codigoFin);
        return q.value(0).toInt();
      }
    }
    return P.InserirPessoa(codigoFin, cliente);
  }

 private:
  bool Buscar(int empresa, const QString& referencia, Produto& p) {
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select CODIGOPRODUTO, CSTENTRADA, CSTSAIDA, TIPODEBITO, TIPOCREDITO, CSTCOFINSENTRADA,"
                       " CSTCOFINSSAIDA, TIPOCREDITOCOFINS, TIPODEBITOCOFINS, DACONALIQPISSAI, DACONALIQCOFINSSAI"
                       " from PRODUTO where CODIGOEMPRESA = ? and UPPER(TRIM(REFERENPRODUTO)) = UPPER(TRIM(?))"),
        {empresa, referencia});
    // Leaves `p` as it was, which PegarProduto needs for the defaults of a new product.
    if (!q.next()) return false;
    p.codigo = q.value(0).toInt();
    // In the order of the query's columns after CODIGOPRODUTO. A column added to the select or
    // moved in it must be moved here too, and the count of ten below has to follow.
    QString* destino[] = {&p.cstPisEnt, &p.cstPisSai,   &p.tipoDebito, &p.tipoCredito, &p.cstCofEnt,
                          &p.cstCofSai, &p.tipoCredCof, &p.tipoDebCof, &p.aliqPisSai,  &p.aliqCofSai};
    for (int i = 0; i < 10; ++i)
      *destino[i] = q.value(i + 1).isNull() ? QString() : q.value(i + 1).toString().trimmed();
    return true;
  }
  QVariant GrupoAnalitico(int empresa) {
    if (const auto it = FGrupos.find(empresa); it != FGrupos.end()) return it->second;
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select first 1 CODIGOGRUPOPRODUTO from GRUPOPRODUTO where CODIGOEMPRESA = ? and"
                       " TIPOGRUPOPRODUTO = 2 order by CODIGOGRUPOPRODUTO"),
        {empresa});
    // An invalid value marks a company without an analytic group. It is cached like the others,
    // and PegarProduto tests it with isValid.
    const QVariant g = q.next() ? q.value(0) : QVariant();
    return FGrupos[empresa] = g;
  }

  struct CodigoImposto {
    int tipo;
    QVariant codigo, variacao;
  };
  using ChaveNota = std::pair<QString, int>;
  // Both optionals are filled on first use for the whole office; the maps below grow by one entry
  // for each new key.
  std::optional<std::map<ChaveNota, QVariant>> FVencimentos;
  std::optional<std::map<ChaveNota, std::vector<CodigoImposto>>> FImpostos;
  std::map<std::pair<int, QDate>, AliquotasPisCofins> FAliquotas;
  // One counter per table, starting at 1 and running on across slices.
  std::map<QString, qint64> FChaves;
  std::map<std::pair<int, QString>, Produto> FProdutos;
  std::map<int, QVariant> FGrupos;
};

// --- Outbound -----------------------------------------------------------

class Saidas : public Gerador {
 public:
  using Gerador::Gerador;

  void Gerar() {
    P.GetProgresso().ConfigurarProgressoTotal(P.LinhasNotas(), QStringLiteral("Gerando Saídas..."));
    // Dereferenced without a test, because GerarSaidas does not start the pass when there is no
    // establishment. All outbound entries belong to this one company and establishment.
    const QSqlRecord& es = *P.EstabEscrit();
    FEmpresa = I(es, "CODIGOEMPRESA");
    FEstab = I(es, "CODIGOESTAB");
    FJoinville = EhJoinville(S(es, "SIGLAESTADO"), I(es, "CODIGOMUNIC"));
    FAtividade = S(es, "CODIGOATIVMUNIC");
    FDetalhar = P.Texto("pDetalharPisCofins") == QLatin1String("1");
    PorNota([this](const std::vector<QSqlRecord>& notas, size_t i, size_t fim) { Nota(notas, i, fim); });
  }

 private:
  int FEmpresa = 0, FEstab = 0;
  bool FJoinville = false, FDetalhar = false;
  QString FAtividade;
  // Empty until the first invoice that needs an answer, so the user is not asked when Joinville's
  // fields or the ISS file apply.
  std::optional<std::vector<std::pair<int, QString>>> FCamposSaida;

  // An invoice's rows [inicio, fim) and what its entry rows share.
  struct NotaSaida {
    const std::vector<QSqlRecord>& notas;
    size_t inicio, fim;
    // The invoice's first row, which supplies the values that hold for the invoice as a whole. It
    // is a reference into the slice and does not outlive it.
    const QSqlRecord& r;
    qint64 chave;
    Decimal valor;
    qint64 cfop;
    bool cancelada;
  };

  void Nota(const std::vector<QSqlRecord>& notas, size_t inicio, size_t fim) {
    const QSqlRecord& r = notas[inicio];
    // A VISTAPRAZO other than 1 counts as credit. The nature follows from it and, for an office of
    // Florianópolis or São Bento do Sul, from the client's town: an office of Florianópolis, a
    // client in SC with municipality 88 and VISTAPRAZO 1 give 9201001.
    const bool vista = I(r, "VISTAPRAZO") == 1;
    const qint64 chave = NovaChave("LCTOFISSAI");
    const NotaSaida n{notas,
                      inicio,
                      fim,
                      r,
                      chave,
                      ValorContabil(r),
                      P.Naturezas().Natureza(vista ? 1 : 2, 2, r),
                      !P.NotaNaoCancelada(r)};
    Cabeca(n);
    CamposIss(n);
    // Kept as a local row and not yet added, since Add stores its own copy and changes made by
    // Itens after that would be lost.
    LinhaFiscal linhaCfop = LinhaNatureza(n);
    Retido(n);
    // The items come after the other rows because a refused product throws from here. What the
    // invoice has already added is then cut off by the mark.
    Itens(n, linhaCfop);
    C.Add("LCTOFISSAICFOP", linhaCfop);
  }

  void Cabeca(const NotaSaida& n) {
    const QSqlRecord& r = n.r;
    const qint64 chave = n.chave;
    const Decimal& valor = n.valor;
    const qint64 cfop = n.cfop;
    const bool cancelada = n.cancelada;
    const int pessoa = Pessoa(I(r, "CODIGOPESSOA"), I(r, "CODIGOCLIENTE"), S(r, "INSCRFEDERAL"), true);
    const QString nfse = S(r, "NFSeNumero");
    // With an NFS-e number the entry is model 55; otherwise its nature decides.
    const auto [tipoDoc, modelo] = Modelo(r, cfop);
    // In capitals, so that "Isento" in any case is treated like a missing state registration and
    // the client is written as no contributor.
    const QString ie = S(r, "INSCRESTAD").toUpper();

    LinhaFiscal cab{{"CODIGOEMPRESA", FEmpresa},
                    {"CHAVELCTOFISSAI", chave},
                    {"CODIGOESTAB", FEstab},
                    {"CODIGOPESSOA", pessoa},
                    {"NUMERONF", NumeroNF(r)},
                    {"NUMERONFFINAL", NumeroNF(r)},
                    {"ESPECIENF", "NFS"},
                    {"SUBSERIENF", "RPS"},
                    {"SERIENF", SerieEscrita(r)},
                    {"DATALCTOFIS", Valor(r, "DATAEMISSAONS")},
                    {"VALORCONTABIL", M(valor)},
                    {"BASECALCULOIPI", 0},
                    {"VALORIPI", 0},
                    {"ISENTASIPI", 0},
                    {"OUTRASIPI", 0},
                    {"CONTRIBUINTE", ie.isEmpty() || ie == QLatin1String("ISENTO") ? "0" : "1"},
                    {"ACRESCIMOFINANCEIRO", 0},
                    {"MODALIDADEFRETE", 9},
                    {"CODIGOTIPODCTOSINTEGRA", tipoDoc},
                    {"CDMODELO", modelo},
                    {"EMITENTENF", "P"},
                    {"SIGLAESTADOORIGEM", S(r, "SIGLAESTADOCLIENTE")},
                    {"CODIGOMUNICORIGEM", Valor(r, "CODIGOMUNICCLIENTE")},
                    {"CANCELADA", cancelada ? "1" : "0"},
                    {"FINALIDADEOPERACAO", "0"},
                    {"MEIOPAGAMENTO", 99},
                    {"CDSITUACAO", cancelada ? 2 : 0},
                    {"CONCILIADA", "1"},
                    {"CODIGOUSUARIO", FUsuario},
                    {"DATAHORALCTOFIS", FAgora},
                    {"ORIGEMDADO", 1},
                    {"CHAVEORIGEM", ChaveOrigem(r)}};
    // More than nine characters: the number is also kept as it came, as text, next to the one in
    // NUMERONF.
    if (nfse.size() > 9) cab["COMPLHIST"] = nfse;
    // A cancelled outbound invoice still gets its head, marked with CANCELADA 1 and CDSITUACAO 2.
    // The inbound pass makes no entry for one.
    C.Add("LCTOFISSAI", cab);
  }

  // The ISS fields of the office's municipality, on every head.
  void CamposIss(const NotaSaida& n) {
    const QSqlRecord& r = n.r;
    const qint64 chave = n.chave;
    const bool cancelada = n.cancelada;
    std::vector<std::pair<int, QString>> campos;
    if (FJoinville) {
      // F is the status for a client outside Joinville. A cancelled invoice is C wherever the
      // client is; a client in the town gives S with a withheld ISS base and P without one.
      QString situacao = QStringLiteral("F");
      if (cancelada)
        situacao = QStringLiteral("C");
      else if (EhJoinville(S(r, "SIGLAESTADOCLIENTE"), I(r, "CODIGOMUNICCLIENTE")))
        situacao = V(r, "BASEISSRETIDO").sign() > 0 ? QStringLiteral("S") : QStringLiteral("P");
      // The first source that applies wins: the fixed fields of Joinville, then the answers that
      // came with an ISS file, then the question to the user.
      campos = CamposJoinville(situacao, FAtividade);
    } else if (!P.Texto("pArquivoISS").isEmpty()) {
      campos = P.RespostasISS();
    } else {
      // Asked once per run; the same answers serve every invoice.
      if (!FCamposSaida) FCamposSaida = P.PedirValoresISS(1, FEmpresa, FEstab, TituloISS(r));
      campos = *FCamposSaida;
    }
    for (const auto& [campo, texto] : campos)
      C.Add("LCTOFISSAIVALORISS",
            {{"CODIGOEMPRESA", FEmpresa}, {"CHAVELCTOFISSAI", chave}, {"CODIGOCAMPO", campo}, {"VALOR", texto}});
  }

  LinhaFiscal LinhaNatureza(const NotaSaida& n) {
    const QSqlRecord& r = n.r;
    const qint64 chave = n.chave;
    const Decimal& valor = n.valor;
    const qint64 cfop = n.cfop;
    const bool cancelada = n.cancelada;
    // The nature line's ISS, by the invoice's first row.
    Decimal aliq, base, iss, isentas, outras;
    const QString integracao = S(r, "INTEGRACAOFISCAL");
    // The second and third branches serve a cancelled invoice in a run that generates items: it
    // gets no items to close its nature line, so the amounts are settled here. In the other cases
    // they come from the invoice's own bases.
    if (!FGerarItens || !cancelada) {
      // The ordinary base goes before the withheld one when an invoice has both.
      if (V(r, "BASEISS").sign() > 0) {
        aliq = V(r, "ALIQISSNOTA"), base = V(r, "BASEISS"), iss = V(r, "VALORISS");
      } else if (V(r, "BASEISSRETIDO").sign() > 0) {
        aliq = V(r, "ALIQISSRETIDO"), base = V(r, "BASEISSRETIDO"), iss = V(r, "VALORISSRETIDO");
        if (integracao == QLatin1String("I")) isentas = valor;
      } else {
        if (integracao == QLatin1String("I")) isentas = valor;
        if (integracao == QLatin1String("O")) outras = valor;
      }
    } else if (Cst89()) {
      // The same choice as IssCst89 makes for an item, here for the whole value.
      if (FCst == QLatin1String("8")) isentas = valor;
      if (FCst == QLatin1String("9")) outras = valor;
    } else {
      // The cancelled invoice's whole value becomes the base, and both ISS values are added
      // together.
      aliq = V(r, "BASEISSRETIDO").sign() > 0 ? V(r, "ALIQISSRETIDO") : V(r, "ALIQISS");
      base = valor;
      iss = V(r, "VALORISSRETIDO") + V(r, "VALORISS");
    }
    LinhaFiscal linhaCfop{{"CODIGOEMPRESA", FEmpresa},  {"CHAVELCTOFISSAI", chave},
                          {"CODIGOCFOP", cfop},         {"TIPOIMPOSTO", 2},
                          {"ALIQIMPOSTO", A(aliq)},     {"BASECALCULOIMPOSTO", M(base)},
                          {"VALORIMPOSTO", M(iss)},     {"ISENTASIMPOSTO", M(isentas)},
                          {"OUTRASIMPOSTO", M(outras)}, {"DATALCTOFIS", Valor(r, "DATAEMISSAONS")},
                          {"CODIGOESTAB", FEstab},      {"VALORCONTABILIMPOSTO", M(valor)},
                          {"VALOREXVALORADICIONAL", 0}};
    // Raises when the nature has no table for this company and establishment, which stops the run.
    // A table of 0 is a valid answer and leaves the column out of the row.
    if (const qint64 tab = P.Naturezas().TabCtbFis(FEmpresa, FEstab, cfop); tab != 0)
      linhaCfop["CODIGOTABCTBFIS"] = tab;
    return linhaCfop;
  }

  // The withheld taxes, when the invoice has any.
  void Retido(const NotaSaida& n) {
    const QSqlRecord& r = n.r;
    const qint64 chave = n.chave;
    const QVariant vencimento = Vencimento(r);
    // Bases are summed with the values, so an invoice that has a withholding base but no amount
    // still gets a row. The sum serves this test alone and is not written.
    Decimal retencoes;
    for (const char* c : {"BASEINSS", "VALORINSS", "BASEISSRETIDO", "VALORISSRETIDO", "BASEIRRF", "VALORIRRF",
                          "BASEPIS", "VALORPIS", "BASECOFINS", "VALORCOFINS", "BASECSLL", "VALORCSLL"})
      retencoes += V(r, c);
    if (!retencoes.isZero()) {
      LinhaFiscal ret{{"CODIGOEMPRESA", FEmpresa},
                      {"CHAVELCTOFISSAI", chave},
                      {"CODIGOESTAB", FEstab},
                      {"DATALCTOFIS", Valor(r, "DATAEMISSAONS")},
                      {"TIPORETENCAO", 3},
                      {"BASECALCULOINSS", M(V(r, "BASEINSS"))},
                      {"ALIQINSS", A(V(r, "ALIQINSS"))},
                      {"VALORINSS", M(V(r, "VALORINSS"))},
                      {"BASECALCULOIRPJ", 0},
                      {"ALIQIRPJ", 0},
                      {"VALORIRPJ", 0},
                      {"BASECALCULOISSQN", M(V(r, "BASEISSRETIDO"))},
                      {"ALIQISSQN", A(V(r, "ALIQISSRETIDO"))},
                      {"VALORISSQN", M(V(r, "VALORISSRETIDO"))},
                      {"BASECALCULOIRRF", M(V(r, "BASEIRRF"))},
                      {"ALIQIRRF", A(V(r, "ALIQIRRF"))},
                      {"VALORIRRF", M(V(r, "VALORIRRF"))},
                      {"TOTALPISCOFINSCSLL", M(V(r, "VALORPIS") + V(r, "VALORCOFINS") + V(r, "VALORCSLL"))},
                      {"BASECALCULOPIS", M(V(r, "BASEPIS"))},
                      {"ALIQPIS", A(V(r, "ALIQPIS"))},
                      {"VALORPIS", M(V(r, "VALORPIS"))},
                      {"BASECALCULOCOFINS", M(V(r, "BASECOFINS"))},
                      {"ALIQCOFINS", A(V(r, "ALIQCOFINS"))},
                      {"VALORCOFINS", M(V(r, "VALORCOFINS"))},
                      {"BASECALCULOCSLL", M(V(r, "BASECSLL"))},
                      {"ALIQCSLL", A(V(r, "ALIQCSLL"))},
                      {"VALORCSLL", M(V(r, "VALORCSLL"))},
                      {"CONCILIADA", "1"},
                      {"DATAPREVIRRFIRPJ", vencimento},
                      {"DATAPREVPISCOFINSCSLL", vencimento},
                      {"CODIGOUSUARIO", FUsuario},
                      {"DATAHORALCTOFIS", FAgora}};
      for (const char* s :
           {"SITUACAOPIS", "SITUACAOCOFINS", "SITUACAOCSLL", "SITUACAOIRPJ", "SITUACAOIRRF", "SITUACAOISSQN"})
        ret[s] = QStringLiteral("1");
      // Done after the fixed columns, so the tax codes stand last in the row and just where the
      // invoice has them.
      CodigosImposto(r, ret);
      C.Add("LCTOFISSAIRETIDO", ret);
    }
  }

  // Items: none for a cancelled invoice or when they are not generated; what
  // they leave out of the ISS base closes the nature line.
  void Itens(const NotaSaida& n, LinhaFiscal& linhaCfop) {
    const QSqlRecord& r = n.r;
    const qint64 chave = n.chave;
    const Decimal& valor = n.valor;
    const qint64 cfop = n.cfop;
    const bool cancelada = n.cancelada;
    const std::vector<QSqlRecord>& notas = n.notas;
    // Taken as a positive amount whatever its sign, because AbaterDesconto subtracts it. An
    // invoice without this total starts at zero.
    Decimal desconto = P.Total(Valor(r, "SERIENS").toString(), I(r, "NUMERONS"), -1).value_or(Decimal()).abs();
    Decimal e, o;
    if (FGerarItens && !cancelada) {
      int seq = 1, seqPis = 1;
      const AliquotasPisCofins regime = Aliquotas(FEmpresa, Valor(r, "DATAEMISSAONS").toDate());
      const Decimal aliqIssEscr = V(r, "ALIQISS");
      const QString padrao = Valor(r, "DESCRPADRAOSERVICOS").toString();
      // A standard description replaces the items: one product row of quantity 1 carries the
      // invoice's accounting value, and the discount is not applied to it.
      if (!padrao.trimmed().isEmpty()) {
        const Produto prod = PegarProduto(FEmpresa, padrao, QStringLiteral("UN"), regime);
        const IssItem is = IssDaNota(r, valor, aliqIssEscr, V(r, "BASEISSRETIDO").sign() > 0);
        C.Add("LCTOFISSAIPRODUTO", LinhaProduto(r, "CHAVELCTOFISSAI", chave, FEmpresa, FEstab, cfop, seq++, prod.codigo,
                                                QStringLiteral("UN"), Decimal(1), valor, is));
        if (FDetalhar) PisCofins(r, chave, cfop, seqPis++, prod, regime, valor);
        // At a zero ISS rate the whole value is handed to Ajustar as exempt.
        if (aliqIssEscr.isZero()) e = valor;
      } else {
        for (size_t k = n.inicio; k < n.fim; ++k) {
          const QSqlRecord& it = notas[k];
          const Decimal total = V(it, "VALORTOTALSERVNOTAITEM");
          // A row without a service, or a type 2 row whose invoice deducts it, gets no product
          // row. It can still count in the exempt or other amount below.
          const bool item =
              I(it, "CODIGOSERVICOESCRIT") != 0 && !(I(it, "TIPOSERVICO") == 2 && I(it, "DEDUZIRRESSARCIMENTOS") == 1);
          // Replaced by the net value for a service item, so the exempt and other sums leave out
          // what the discount took.
          Decimal acumular = total;
          if (item) {
            const auto valorItem = zuli::fiscal::AbaterDesconto(total, desconto);
            // An item the discount consumed gives no row, takes no sequence number and adds
            // nothing to the sums. The next item meets the smaller remainder.
            if (!valorItem) continue;
            acumular = *valorItem;
            const Produto prod =
                PegarProduto(FEmpresa, Valor(it, "DESCRSERVICOESCRIT").toString(), Unidade(it), regime);
            const IssItem is = IssDoItem(it, total, *valorItem, aliqIssEscr);
            C.Add("LCTOFISSAIPRODUTO",
                  LinhaProduto(it, "CHAVELCTOFISSAI", chave, FEmpresa, FEstab, cfop, seq++, prod.codigo, Unidade(it),
                               V(it, "QTDADESERVNOTAITEM"), *valorItem, is));
            if (FDetalhar) PisCofins(it, chave, cfop, seqPis++, prod, regime, *valorItem);
          }
          if (S(it, "ISS") == QLatin1String("0") || aliqIssEscr.isZero())
            (S(it, "INTEGRACAOFISCAL") == QLatin1String("I") ? e : o) += acumular;
        }
      }
      // Codes 8 and 9 are left out, as the nature line then keeps the amounts LinhaNatureza gave
      // it.
      if (!Cst89()) Ajustar(linhaCfop, e, o);
    }
  }

  void PisCofins(const QSqlRecord& r, qint64 chave, qint64 cfop, int seq, const Produto& prod,
                 const AliquotasPisCofins& regime, const Decimal& v) {
    // The product's own rate goes before the regime's. A stored rate of zero is not empty and is
    // used as zero. At 1.65 and 7.6 a value of 1000 gives 16.50 of PIS and 76.00 of COFINS.
    const Decimal pis = Dec(prod.aliqPisSai.isEmpty() ? regime.pis : prod.aliqPisSai);
    const Decimal cofins = Dec(prod.aliqCofSai.isEmpty() ? regime.cofins : prod.aliqCofSai);
    C.Add("LCTOFISSAIPISCOFINS", {{"CODIGOEMPRESA", FEmpresa},
                                  {"CHAVELCTOFISSAI", chave},
                                  {"SEQ", seq},
                                  {"CODIGOESTAB", FEstab},
                                  {"DATALCTOFIS", Valor(r, "DATAEMISSAONS")},
                                  {"CODIGOPRODUTO", prod.codigo},
                                  {"CODIGOCFOP", cfop},
                                  {"RECEITAPISCOFINS", M(v)},
                                  {"BASECALCULOPISCOFINS", M(v)},
                                  {"QUANTIDADE", 0},
                                  {"CDSITUATRIBUTPIS", prod.cstPisSai},
                                  {"CDSITUATRIBUTCOFINS", prod.cstCofSai},
                                  {"ALIQPIS", A(pis)},
                                  {"VALORPIS", M(Pct(v, pis))},
                                  {"ALIQCOFINS", A(cofins)},
                                  {"VALORCOFINS", M(Pct(v, cofins))},
                                  {"TIPODEBITO", prod.tipoDebito},
                                  {"TIPODEBITOPIS", prod.tipoDebito}});
  }
};

// --- Inbound ------------------------------------------------------------

class Entradas : public Gerador {
 public:
  using Gerador::Gerador;

  void Gerar() {
    P.GetProgresso().ConfigurarProgressoTotal(P.LinhasNotas(), QStringLiteral("Gerando Entradas..."));
    const QSqlRecord& es = *P.EstabEscrit();
    // Kept for the ISS status: inbound entries look at the office's town and the client's town
    // together.
    FEscritJoinville = EhJoinville(S(es, "SIGLAESTADO"), I(es, "CODIGOMUNIC"));
    FAtividade = S(es, "CODIGOATIVMUNIC");
    FSomenteRetencao = P.Texto("pSomenteRetencao") == QLatin1String("1");
    const QVariant op = nDMSQLDataSet().PegarValorCampo(QStringLiteral("OPCAOSISTEMA"),
                                                        QStringLiteral("VENCIMENTOIRRF, VENCIMENTOPISCOFINSCSLL"), {});
    // Without the system's options both flags stay false, and the withheld taxes are dated by the
    // due date.
    if (op.isValid() && !op.isNull()) {
      const QVariantList l = op.toList();
      FIrrfNaEmissao = l.value(0).toInt() == 1;
      FPisNaEmissao = l.value(1).toInt() == 1;
    }
    PorNota([this](const std::vector<QSqlRecord>& notas, size_t i, size_t fim) { Nota(notas, i, fim); });
  }

 private:
  struct Empresa {
    // `configurada` is asked of the database once per company and establishment; `avisada` limits
    // the warning to one, however many invoices the client has.
    bool configurada = false, avisada = false;
  };
  // Keyed by company and establishment: two establishments of one company are checked separately.
  std::map<std::pair<int, int>, Empresa> FEmpresas;
  std::map<std::tuple<int, int, qint64>, qint64> FTabCtb;
  std::optional<int> FPessoaEscrit;
  bool FEscritJoinville = false, FSomenteRetencao = true, FIrrfNaEmissao = false, FPisNaEmissao = false;
  QString FAtividade;
  // Answers by state and municipality code, so clients of the same town share one question.
  std::map<std::pair<QString, int>, std::vector<std::pair<int, QString>>> FCamposMunic;

  int PessoaEscritorio() {
    // The office is the supplier in each inbound entry, so its person is looked up or created once
    // and then reused.
    if (!FPessoaEscrit) {
      const QSqlRecord& es = *P.EstabEscrit();
      FPessoaEscrit = Pessoa(I(es, "CodigoPessoa"), P.CodigoEscrit(), S(es, "InscrFederal"), false);
    }
    return *FPessoaEscrit;
  }

  qint64 TabCtb(int empresa, int estab, qint64 cfop) {
    const auto k = std::make_tuple(empresa, estab, cfop);
    // Asked of each client company's own CFOP table, where the outbound pass uses the list already
    // read for the office.
    if (const auto it = FTabCtb.find(k); it != FTabCtb.end()) return it->second;
    QSqlQuery q = nDMConexao().ExecuteQuery(
        QStringLiteral("select CODIGOTABCTBFISVLRCONTABIL from CFOP where CODIGOEMPRESA = ? and CODIGOESTAB = ? and"
                       " CODIGOCFOP = ?"),
        {empresa, estab, cfop});
    // A nature the client company does not have ends the run. A null table is no error: it reads
    // as 0, and the column is then left out.
    if (!q.next()) throw Error(Vdconsts::text("ZuliSFiscalNaturezaNaoExiste", empresa, estab, QString::number(cfop)));
    return FTabCtb[k] = q.value(0).toLongLong();
  }

  // An invoice's rows [inicio, fim) and what its entry rows share.
  struct NotaEntrada {
    const std::vector<QSqlRecord>& notas;
    size_t inicio, fim;
    const QSqlRecord& r;
    int empresa, estab;
    bool retencao;
    qint64 chave;
    Decimal valor;
    qint64 cfop, tab;
    QVariant emissao;
  };

  void Nota(const std::vector<QSqlRecord>& notas, size_t inicio, size_t fim) {
    const QSqlRecord& r = notas[inicio];
    const int empresa = I(r, "CODIGOEMPRESA"), estab = I(r, "CODIGOESTAB");
    bool retencao = false;
    // A rejected invoice leaves before a key is drawn or a row added.
    if (!Aceitar(r, inicio, fim, empresa, estab, retencao)) return;
    const qint64 chave = NovaChave("LCTOFISENT");
    const Decimal valor = ValorContabil(r);
    PessoaEscritorio();  // made, when new, before anything can stop the invoice
    const bool vista = I(r, "VISTAPRAZO") == 1;
    const qint64 cfop = P.Naturezas().Natureza(vista ? 1 : 2, 1, r);
    // The braces evaluate their values from left to right, so TabCtb, which can raise, runs after
    // the key and the value are there. No row of the invoice has been added at that point.
    const NotaEntrada n{notas,
                        inicio,
                        fim,
                        r,
                        empresa,
                        estab,
                        retencao,
                        chave,
                        valor,
                        cfop,
                        TabCtb(empresa, estab, cfop),
                        Valor(r, "DATAEMISSAONS")};
    Cabeca(n);
    const auto campos = CamposIss(n);
    LinhaFiscal linhaCfop = LinhaNatureza(n);
    Retido(n, campos);
    // Last but for the nature line, for the same reasons as in the outbound pass: it changes that
    // line and can throw for a refused product.
    Itens(n, linhaCfop);
    C.Add("LCTOFISENTCFOP", linhaCfop);
  }

  // Whether the invoice makes an entry: not cancelled (an earlier entry of a
  // cancelled one is removed), its client's company set and configured, and
  // withholding when only those are asked. `retencao`: it withholds.
  bool Aceitar(const QSqlRecord& r, size_t inicio, size_t fim, int empresa, int estab, bool& retencao) {
    // Tested first, so that a cancelled invoice is put up for removal even if its client's company
    // is not configured by now. With no company there is no entry to look for.
    if (!P.NotaNaoCancelada(r)) {
      // Cancelled since an earlier run: its entry leaves the client's books.
      if (empresa != 0) C.entradasRemovidas.emplace_back(empresa, ChaveOrigem(r));
      return false;
    }
    // A client with no company or establishment has no books to write to. The error names the
    // client, and the invoice is passed over while the run goes on.
    if (empresa == 0 || estab == 0) {
      for (size_t k = inicio; k < fim; ++k)
        P.MsgTree(TnTipoMensagem::ntMsgErro,
                  Vdconsts::text("ZuliSFiscalClienteIncompleto", I(r, "NUMERONS"), Valor(r, "SERIENS").toString(),
                                 I(r, "CODIGOCLIENTE"), Valor(r, "RAZAOSOCIALCLIENTE").toString()));
      return false;
    }
    // try_emplace tells a new pair from a known one, so the configuration is queried on the first
    // invoice alone.
    auto [it, novo] = FEmpresas.try_emplace({empresa, estab});
    if (novo)
      it->second.configurada =
          nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CFGESTABFIS"), QStringLiteral("CODIGOEMPRESA"),
                                           QStringLiteral("CODIGOEMPRESA = ? and CODIGOESTAB = ?"), {empresa, estab});
    if (!it->second.configurada) {
      if (!it->second.avisada)
        P.MsgTree(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSFiscalEmpresaNaoConfigurada", empresa, estab));
      it->second.avisada = true;
      return false;
    }
    // Amounts only: a withholding base with no value does not make the invoice count as
    // withholding here.
    Decimal soma;
    for (const char* c : {"VALORINSS", "VALORISSRETIDO", "VALORIRRF", "VALORCSLL", "VALORPIS", "VALORCOFINS"})
      soma += V(r, c);
    retencao = !soma.isZero();
    // With the option off every invoice that got this far is taken, and `retencao` still decides
    // whether Retido writes its entry.
    return !FSomenteRetencao || retencao;
  }

  void Cabeca(const NotaEntrada& n) {
    const QSqlRecord& r = n.r;
    const int empresa = n.empresa, estab = n.estab;
    const qint64 chave = n.chave;
    const Decimal& valor = n.valor;
    const qint64 cfop = n.cfop;
    const QVariant& emissao = n.emissao;
    // The other party is the office, while the company and establishment are the client's.
    const int pessoa = PessoaEscritorio();
    const QString nfse = S(r, "NFSeNumero");
    const auto [tipoDoc, modelo] = Modelo(r, cfop);
    // CANCELADA and CDSITUACAO are fixed at zero because Aceitar has already turned the cancelled
    // invoices away.
    LinhaFiscal cab{{"CODIGOEMPRESA", empresa},
                    {"CHAVELCTOFISENT", chave},
                    {"CODIGOESTAB", estab},
                    {"CODIGOPESSOA", pessoa},
                    {"NUMERONF", NumeroNF(r)},
                    {"ESPECIENF", "NFS"},
                    {"SUBSERIENF", "RPS"},
                    {"SERIENF", SerieEscrita(r)},
                    {"DATALCTOFIS", emissao},
                    {"DATAEMISSAO", emissao},
                    {"VALORCONTABIL", M(valor)},
                    {"SIGLAESTADOORIGEM", S(r, "SIGLAESTADOCLIENTE")},
                    {"INDPAGTO", 2},
                    {"MODALIDADEFRETE", 9},
                    {"CODIGOTIPODCTOSINTEGRA", tipoDoc},
                    {"CDMODELO", modelo},
                    {"EMITENTENF", "T"},
                    {"CANCELADA", "0"},
                    {"CDSITUACAO", 0},
                    {"FINALIDADEOPERACAO", "0"},
                    {"MEIOPAGAMENTO", 99},
                    {"CONCILIADA", "1"},
                    {"CODIGOUSUARIO", FUsuario},
                    {"DATAHORALCTOFIS", FAgora},
                    {"ORIGEMDADO", 1},
                    {"CHAVEORIGEM", ChaveOrigem(r)}};
    for (const char* z : {"BASECALCULOIPI", "VALORIPI", "ISENTASIPI", "OUTRASIPI", "BASECALCULOFUNRURAL",
                          "ALIQFUNRURAL", "VALORFUNRURAL"})
      cab[z] = 0;
    if (nfse.size() > 9) cab["COMPLHIST"] = nfse;
    C.Add("LCTOFISENT", cab);
  }

  // The ISS fields of the client's municipality.
  std::vector<std::pair<int, QString>> CamposIss(const NotaEntrada& n) {
    const QSqlRecord& r = n.r;
    const int empresa = n.empresa, estab = n.estab;
    const qint64 chave = n.chave;
    std::vector<std::pair<int, QString>> campos;
    if (EhJoinville(S(r, "SIGLAESTADOCLIENTE"), I(r, "CODIGOMUNICCLIENTE"))) {
      // An office outside Joinville gives F for a client in the town. When both are there, a
      // withheld ISS base gives S and its absence P.
      const QString situacao = !FEscritJoinville                  ? QStringLiteral("F")
                               : V(r, "BASEISSRETIDO").sign() > 0 ? QStringLiteral("S")
                                                                  : QStringLiteral("P");
      campos = CamposJoinville(situacao, FAtividade);
    } else {
      // The client's municipality's fields, asked once per municipality and run.
      const std::pair<QString, int> munic{S(r, "SIGLAESTADOCLIENTE"), I(r, "CODIGOMUNICCLIENTE")};
      auto it = FCamposMunic.find(munic);
      // The question carries the company and title of the first invoice met for the town; its
      // answers then serve the others.
      if (it == FCamposMunic.end())
        it = FCamposMunic.emplace(munic, P.PedirValoresISS(0, empresa, estab, TituloISS(r))).first;
      campos = it->second;
    }
    for (const auto& [campo, texto] : campos)
      C.Add("LCTOFISENTVALORISS",
            {{"CODIGOEMPRESA", empresa}, {"CHAVELCTOFISENT", chave}, {"CODIGOCAMPO", campo}, {"VALOR", texto}});
    // Returned because Retido repeats the same fields under the withheld entry's own key.
    return campos;
  }

  LinhaFiscal LinhaNatureza(const NotaEntrada& n) {
    const QSqlRecord& r = n.r;
    const QString integracao = S(r, "INTEGRACAOFISCAL");
    // The ordinary base goes first and the withheld one second for rate, base and value alike, so
    // the three come from the same set of columns.
    const bool temIss = V(r, "BASEISS").sign() > 0, temRetido = V(r, "BASEISSRETIDO").sign() > 0;
    LinhaFiscal linhaCfop{
        {"CODIGOEMPRESA", n.empresa},
        {"CHAVELCTOFISENT", n.chave},
        {"CODIGOCFOP", n.cfop},
        {"TIPOIMPOSTO", 2},
        {"ALIQIMPOSTO", A(temIss      ? V(r, "ALIQISSNOTA")
                          : temRetido ? V(r, "ALIQISSRETIDO")
                                      : Decimal())},
        {"BASECALCULOIMPOSTO", M(temIss      ? V(r, "BASEISS")
                                 : temRetido ? V(r, "BASEISSRETIDO")
                                             : Decimal())},
        {"VALORIMPOSTO", M(temIss      ? V(r, "VALORISS")
                           : temRetido ? V(r, "VALORISSRETIDO")
                                       : Decimal())},
        {"ISENTASIMPOSTO", M(!temIss && integracao == QLatin1String("I") ? n.valor : Decimal())},
        {"OUTRASIMPOSTO", M(!temIss && !temRetido && integracao == QLatin1String("O") ? n.valor : Decimal())},
        {"DATALCTOFIS", n.emissao},
        {"CODIGOESTAB", n.estab},
        {"VALORCONTABILIMPOSTO", M(n.valor)},
        {"VALOREXVALORADICIONAL", 0}};
    // An invoice that withholds carries its accounting table on the withheld entry instead, so the
    // table stands on one of the two and not on both.
    if (n.tab != 0 && !n.retencao) linhaCfop["CODIGOTABCTBFIS"] = n.tab;
    return linhaCfop;
  }

  // The withheld taxes' entry, with the same ISS fields.
  void Retido(const NotaEntrada& n, const std::vector<std::pair<int, QString>>& campos) {
    const QSqlRecord& r = n.r;
    const QVariant vencimento = Vencimento(r);
    const int pessoa = PessoaEscritorio();
    if (n.retencao) {
      // The withheld entry is a head with a key of its own and also a detail of the inbound entry.
      // It carries both provisional numbers, and each is replaced by the real key when the rows
      // are written.
      const qint64 chaveRet = NovaChave("LCTOFISENTRETIDO");
      LinhaFiscal ret{{"CODIGOEMPRESA", n.empresa},
                      {"CHAVELCTOFISENTRETIDO", chaveRet},
                      {"CHAVELCTOFISENT", n.chave},
                      {"CODIGOPESSOA", pessoa},
                      {"NUMERONF", NumeroNF(r)},
                      {"ESPECIENF", "NFS"},
                      {"SERIENF", SerieEscrita(r)},
                      {"DATALCTOFIS", n.emissao},
                      {"DATAEMISSAO", n.emissao},
                      {"VALORCONTABIL", M(n.valor)},
                      {"CODIGOESTAB", n.estab},
                      {"CODIGOCFOP", n.cfop},
                      {"BASECALCULOINSS", M(V(r, "BASEINSS"))},
                      {"ALIQINSS", A(V(r, "ALIQINSS"))},
                      {"VALORINSS", M(V(r, "VALORINSS"))},
                      {"BASECALCULOISSQN", M(V(r, "BASEISSRETIDO"))},
                      {"ALIQISSQN", A(V(r, "ALIQISSRETIDO"))},
                      {"VALORISSQN", M(V(r, "VALORISSRETIDO"))},
                      {"BASECALCULOIRRF", M(V(r, "BASEIRRF"))},
                      {"ALIQIRRF", A(V(r, "ALIQIRRF"))},
                      {"VALORIRRF", M(V(r, "VALORIRRF"))},
                      {"APURADOIRRF", "0"},
                      {"TOTALPISCOFINSCSLL", M(V(r, "VALORPIS") + V(r, "VALORCOFINS") + V(r, "VALORCSLL"))},
                      {"TIPORETPISCOFINSCSLL", 1},
                      {"BASECALCULOPIS", M(V(r, "BASEPIS"))},
                      {"ALIQPIS", A(V(r, "ALIQPIS"))},
                      {"VALORPIS", M(V(r, "VALORPIS"))},
                      {"BASECALCULOCOFINS", M(V(r, "BASECOFINS"))},
                      {"ALIQCOFINS", A(V(r, "ALIQCOFINS"))},
                      {"VALORCOFINS", M(V(r, "VALORCOFINS"))},
                      {"BASECALCULOCSLL", M(V(r, "BASECSLL"))},
                      {"ALIQCSLL", A(V(r, "ALIQCSLL"))},
                      {"VALORCSLL", M(V(r, "VALORCSLL"))},
                      {"APURADOPISCOFINSCSLL", "0"},
                      {"DATAPGTOPISCOFINSCSLL", FPisNaEmissao ? n.emissao : vencimento},
                      {"DATAIRRF", FIrrfNaEmissao ? n.emissao : vencimento},
                      {"CONCILIADA", "1"},
                      {"CODIGOUSUARIO", FUsuario},
                      {"DATAHORALCTOFIS", FAgora},
                      {"ORIGEMDADO", 1},
                      {"CHAVEORIGEM", ChaveOrigem(r)},
                      {"BASECALCULOIRPJ", 0},
                      {"ALIQIRPJ", 0},
                      {"VALORIRPJ", 0},
                      {"APURADOIRPJ", "0"}};
      // The counterpart of the test in LinhaNatureza, which leaves the table out when the invoice
      // withholds.
      if (n.tab != 0) ret["CODIGOTABCTBFIS"] = n.tab;
      CodigosImposto(r, ret);
      C.Add("LCTOFISENTRETIDO", ret);
      for (const auto& [campo, texto] : campos)
        C.Add("LCTOFISENTRETIDOVALORISS", {{"CODIGOEMPRESA", n.empresa},
                                           {"CHAVELCTOFISENTRETIDO", chaveRet},
                                           {"CODIGOCAMPO", campo},
                                           {"VALOR", texto}});
    }
  }

  // The items, and what they leave out of the ISS base closing the nature line.
  void Itens(const NotaEntrada& n, LinhaFiscal& linhaCfop) {
    const QSqlRecord& r = n.r;
    const int empresa = n.empresa, estab = n.estab;
    const qint64 chave = n.chave;
    const Decimal& valor = n.valor;
    const qint64 cfop = n.cfop;
    const QVariant& emissao = n.emissao;
    const std::vector<QSqlRecord>& notas = n.notas;
    const bool temRetido = V(r, "BASEISSRETIDO").sign() > 0;
    Decimal e, o;
    if (FGerarItens) {
      int seq = 1;
      // The regime is the client company's on the issue date, not the office's.
      const AliquotasPisCofins regime = Aliquotas(empresa, emissao.toDate());
      const Decimal aliqIssEscr = V(r, "ALIQISS");
      const QString padrao = Valor(r, "DESCRPADRAOSERVICOS").toString();
      if (!padrao.trimmed().isEmpty()) {
        const Produto prod = PegarProduto(empresa, padrao, QStringLiteral("UN"), regime);
        const IssItem is = IssDaNota(r, valor, aliqIssEscr, temRetido);
        C.Add("LCTOFISENTPRODUTO", LinhaProduto(r, "CHAVELCTOFISENT", chave, empresa, estab, cfop, seq++, prod.codigo,
                                                QStringLiteral("UN"), Decimal(1), valor, is));
        if (aliqIssEscr.isZero()) e = valor;
      } else {
        // Starts at zero for each invoice, so an item keeps its full value unless a negative item
        // before it left an amount to take off. An item of zero gets no row.
        Decimal desconto;
        for (size_t k = n.inicio; k < n.fim; ++k) {
          const QSqlRecord& it = notas[k];
          const Decimal total = V(it, "VALORTOTALSERVNOTAITEM");
          // The same test as for the outbound items: a service is needed, and a type 2 row that
          // the invoice deducts gets no product row.
          if (I(it, "CODIGOSERVICOESCRIT") != 0 &&
              !(I(it, "TIPOSERVICO") == 2 && I(it, "DEDUZIRRESSARCIMENTOS") == 1)) {
            const auto valorItem = zuli::fiscal::AbaterDesconto(total, desconto);
            if (!valorItem) continue;
            const Produto prod = PegarProduto(empresa, Valor(it, "DESCRSERVICOESCRIT").toString(), Unidade(it), regime);
            const IssItem is = IssDoItem(it, total, *valorItem, aliqIssEscr);
            C.Add("LCTOFISENTPRODUTO",
                  LinhaProduto(it, "CHAVELCTOFISENT", chave, empresa, estab, cfop, seq++, prod.codigo, Unidade(it),
                               V(it, "QTDADESERVNOTAITEM"), *valorItem, is));
          }
          if (S(it, "ISS") == QLatin1String("0") || aliqIssEscr.isZero())
            (S(it, "INTEGRACAOFISCAL") == QLatin1String("I") ? e : o) += total;
        }
      }
      // Runs after both ways of building items, and not at all when items are not generated, so
      // the nature line then keeps its first amounts.
      if (!Cst89()) Ajustar(linhaCfop, e, o);
    }
  }
};

}  // namespace

namespace zuli::fiscal {

void GerarSaidas(TZuliDPExportFinFiscal& processo) {
  // Without an establishment for the office there is no company to write to, and the pass does
  // nothing and raises no error.
  if (processo.EstabEscrit()) Saidas(processo).Gerar();
}

void GerarEntradas(TZuliDPExportFinFiscal& processo) {
  if (processo.EstabEscrit()) Entradas(processo).Gerar();
}

void GerarLancamentos(TZuliDPExportFinFiscal& processo, int movimento) {
  // 1 is the inbound movement, the same number the inbound pass gives to Natureza. Any other value
  // runs the outbound pass.
  if (movimento == 1)
    GerarEntradas(processo);
  else
    GerarSaidas(processo);
}

}  // namespace zuli::fiscal
