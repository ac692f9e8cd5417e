// The accounts pane of the cash items: the client's open receivables (or the
// office's open payables) settled from the cash entry.
#include "ZuliDMCaixaItem.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/ui_service.h>

#include <QScopeGuard>

using namespace platform;

namespace {

// A null column becomes a default Decimal, so balances can be computed without a null test at each
// call.
Decimal dec(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromVariant(v); }
QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString valor(const Decimal& v) { return FormatarDecimal(v); }

// The payments class is looked up by this name in the class registry before use, because an
// installation may not have it.
const QString ClasseContaPaga = QStringLiteral("TZuliDMContaPaga");

// Builds the text of an open line; MarcarConta calls it again after a partial settlement. The
// trailing " *" marks an account that already has a settlement, and AtualizarStatusConta
// recognises it by the last character, so the mark has to stay at the very end of the text.
QString TextoLinha(const TZuliDMCaixaItem::Conta& c) {
  const QString marca = c.temBaixa ? QStringLiteral(" *") : QString();
  // Receivables show series and note number where payables show the person's code. A null note
  // number prints as an empty string, which leaves its place between the dashes blank.
  if (c.tipo == 1)
    return QStringLiteral("%1 - %2 %3 - %4 - %5")
               .arg(data(c.vencimento), c.numeroDcto.trimmed(), c.serieNS.trimmed(),
                    c.numeroNS.isNull() ? QString() : c.numeroNS.toString(), valor(c.saldo)) +
           marca;
  return QStringLiteral("%1 - %2 - %3 - %4")
             .arg(data(c.vencimento), QString::number(c.codigoPessoa), c.numeroDcto.trimmed(), valor(c.saldo)) +
         marca;
}

// Settling payables needs both payable tables and the office's integration flag column.
// ListarContas asks this before it queries them, since a database without one of them would fail
// on the SQL.
bool PagamentosPeloCaixa() {
  TnDMConexao& con = nDMConexao();
  return TabelaExiste(con, QStringLiteral("CONTAPAGAR")) && TabelaExiste(con, QStringLiteral("CONTAPAGA")) &&
         CampoExiste(con, QStringLiteral("CFGESCRITORIO"), QStringLiteral("INTEGRARPGTOCAIXA"));
}

// Writes a column only when the dataset has it and otherwise skips it silently. The payment branch
// of LiquidarConta uses it throughout, so a misspelt name here raises no error and just leaves the
// value unwritten.
void Definir(Dataset& ds, const char* campo, const QVariant& v) {
  if (Field* f = ds.findField(QLatin1String(campo))) f->setValue(v);
}

// Codes of zero or below are stored as null: 7 stays 7, 0 becomes null. A missing cash account
// read through toInt() therefore does not end up as account 0.
QVariant OuNulo(int v) { return v > 0 ? QVariant(v) : QVariant(); }

}  // namespace

QString TZuliDMCaixaItem::NotaDialogo(bool pagamento) {
  const QString texto = pagamento
                            ? QStringLiteral(
                                  "O Pagamento gerado por este procedimento apenas poderá ser excluído através do "
                                  "cadastro de Pagamentos, em Movimentos\\Financeiro\\Pagamento Shift+Ctrl+S.")
                            : QStringLiteral(
                                  "O Recebimento gerado por este procedimento apenas poderá ser excluído através do "
                                  "cadastro de Recebimentos, em Movimentos\\Financeiro\\Recebimento Shift+Ctrl+R.");
  return QStringLiteral("\n\nAtenção!\n") + texto;
}

// Sets the pane up for one kind of account: 1 lists receivables, 2 payables, and other values
// leave the header blank. The title also feeds the status line, which reads "* Já possui "
// followed by it.
void TZuliDMCaixaItem::DefinirTitulo(const QString& titulo, int tipoConta, bool chaveRelacIsNull) {
  FPainel.titulo = titulo;
  FPainel.cabecalho = tipoConta == 1   ? QStringLiteral("Vencimento/Documento/Série e Número da Nota/Valor")
                      : tipoConta == 2 ? QStringLiteral("Vencimento/Cliente/Documento/Valor")
                                       : QString();
  FPainel.status.clear();
  // A cash entry another process wrote keeps its own payments.
  FAcaoPgtoAntecip = chaveRelacIsNull;
  ContasAlteradas();
}

void TZuliDMCaixaItem::DirecionarFoco() { FocoPedido(); }

// Empties the pane and refills it only when buscarContas is set. A call with false therefore
// serves to clear the list, and the pane is still told about the change.
void TZuliDMCaixaItem::BuscarContasClientes(int codigoEscrit, int codigoCliente, int tipoConta, bool buscarContas,
                                            bool estaInserindo) {
  // Stored before the listing starts, because ListarContas takes the kind of account from this
  // member and not from a parameter.
  FTipoConta = tipoConta;
  FPainel.linhas.clear();
  FPainel.linhaAtual = -1;
  FPainel.aviso.clear();
  FPainel.listaHabilitada = true;
  // The notification runs on leaving the method, after the lines are filled. It also covers the
  // early return and an exception from a query, so the screen does not keep showing lines that
  // were already cleared.
  const auto avisar = qScopeGuard([this] { ContasAlteradas(); });
  if (!buscarContas) return;
  ListarContas(codigoEscrit, codigoCliente, estaInserindo);
}

// Fills the pane in one of two ways. An entry with value left, or one being inserted, lists open
// accounts with their balance. An entry fully distributed lists what was settled through it, as
// plain text lines without a Conta, which MarcarConta and actAbrirContaPagarReceber both refuse.
void TZuliDMCaixaItem::ListarContas(int codigoEscrit, int codigoCliente, bool estaInserindo) {
  TnDMConexao& con = nDMConexao();
  // The same function builds the key LiquidarConta writes to CHAVERELACCAIXA; both sides must keep
  // using it, or the settled rows of this entry would no longer be found.
  const QString chave = ChaveRelacCaixa(FCodigoEscritorio, FSeqLcto);
  // A zero remainder alone is not enough: during an insert the open accounts are still listed even
  // if the remainder is zero.
  const bool distribuido = FValores.restante.isZero() && !estaInserindo;
  if (FTipoConta == 1) {
    if (distribuido) {
      FPainel.listaHabilitada = false;
      QSqlQuery q = con.ExecuteQuery(
          QStringLiteral("select NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR from CONTARECEBIDA where CODIGOESCRIT ="
                         " ? and CHAVERELACCAIXA = ? order by 1, 2, 3"),
          {codigoEscrit, chave});
      while (q.next())
        FPainel.linhas.push_back({QStringLiteral("%1 - %2 - %3 - %4")
                                      .arg(data(q.value(2).toDate()), q.value(0).toString().trimmed(),
                                           q.value(1).toString(), valor(dec(q.value(3)))),
                                  std::nullopt});
      return;
    }
    // What a document received counts its discounts too, as the receipts register does.
    QHash<QString, Decimal> recebido;
    // Received totals are read once for the whole office and kept by document number, which saves
    // a query for each receivable in the loop below.
    QSqlQuery r = con.ExecuteQuery(
        QStringLiteral("select NUMERODCTOCR, sum(VALORRCTOCR + DESCONTORCTOCR) from CONTARECEBIDA where CODIGOESCRIT"
                       " = ? group by NUMERODCTOCR"),
        {codigoEscrit});
    while (r.next()) recebido.insert(r.value(0).toString(), dec(r.value(1)));
    // Status 3 is the fully settled one, and an office without INTEGRARRCTOCAIXA = '1' gets no
    // lines at all. The ordering goes by column position, 5 being the due date, so adding or
    // moving a selected column changes the order of the list.
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select cr.NUMERODCTOCR, cr.SERIENS, cr.NUMERONS, cr.VALORCR, cr.DATAVCTOCR from CONTARECEBER"
                       " cr, CFGESCRITORIO cfg where cr.CODIGOESCRIT = ? and cr.CODIGOCLIENTE = ? and cr.CODIGOESCRIT"
                       " = cfg.CODIGOESCRIT and cr.STATUSCR <> 3 and cfg.INTEGRARRCTOCAIXA = '1' order by 5, 1, 2, 3"),
        {codigoEscrit, codigoCliente});
    while (q.next()) {
      Conta c;
      c.tipo = 1;
      c.numeroDcto = q.value(0).toString();
      c.serieNS = q.value(1).toString();
      c.numeroNS = q.value(2);
      c.vencimento = q.value(4).toDate();
      // The mark depends on a receipt being there, not on its amount.
      c.temBaixa = recebido.contains(c.numeroDcto);
      // The balance is worked out from the receipts and not taken from the status. A document of
      // 100.00 with 60.00 received and 10.00 discounted shows 30.00; with 90.00 received and 10.00
      // discounted it reaches zero and is left out below.
      c.saldo = dec(q.value(3)) - recebido.value(c.numeroDcto);
      if (c.saldo.sign() <= 0) continue;
      FPainel.linhas.push_back({TextoLinha(c), c});
    }
    return;
  }
  if (FTipoConta != 2) return;
  // Without the payments class the list is disabled and the reason shown in the pane. A database
  // lacking the tables or the flag column is treated more quietly a few lines down: the list just
  // stays empty.
  if (!FindClassInfo(ClasseContaPaga)) {
    FPainel.listaHabilitada = false;
    FPainel.aviso = QStringLiteral("Pagamentos pelo caixa não disponíveis nesta instalação (TZuliDMContaPaga).");
    return;
  }
  if (!PagamentosPeloCaixa()) return;
  if (distribuido) {
    FPainel.listaHabilitada = false;
    QSqlQuery q = con.ExecuteQuery(
        QStringLiteral("select CODIGOPESSOA, NUMERODCTOCP, SEQCP, VALORPGTOCP, DATAPGTOCP from CONTAPAGA where"
                       " CODIGOESCRIT = ? and CHAVERELACCAIXA = ? order by 5, 1, 2, 3"),
        {codigoEscrit, chave});
    while (q.next())
      FPainel.linhas.push_back(
          {QStringLiteral("%1 - %2 - %3 - %4 - %5")
               .arg(data(q.value(4).toDate()), q.value(0).toString(), q.value(1).toString().trimmed(),
                    q.value(2).toString(), valor(dec(q.value(3)))),
           std::nullopt});
    return;
  }
  // Payments are totalled by person and document together, since two people may use the same
  // document number: "12|100" and "15|100" are separate accounts.
  QHash<QString, Decimal> pago;
  QSqlQuery r = con.ExecuteQuery(
      QStringLiteral("select CODIGOPESSOA, NUMERODCTOCP, sum(VALORPGTOCP + DESCONTOPGTOCP) from CONTAPAGA where"
                     " CODIGOESCRIT = ? group by CODIGOPESSOA, NUMERODCTOCP"),
      {codigoEscrit});
  while (r.next()) pago.insert(r.value(0).toString() + QLatin1Char('|') + r.value(1).toString(), dec(r.value(2)));
  QSqlQuery q = con.ExecuteQuery(
      QStringLiteral("select cp.CODIGOPESSOA, cp.NUMERODCTOCP, cp.VALORCP, cp.DATAVCTOCP from CONTAPAGAR cp,"
                     " CFGESCRITORIO cfg where cp.CODIGOESCRIT = ? and cp.CODIGOESCRIT = cfg.CODIGOESCRIT and"
                     " cp.STATUSCP <> 3 and cfg.INTEGRARPGTOCAIXA = '1' order by 4, 1, 2"),
      {codigoEscrit});
  while (q.next()) {
    Conta c;
    c.tipo = 2;
    c.codigoPessoa = q.value(0).toInt();
    c.numeroDcto = q.value(1).toString();
    c.vencimento = q.value(3).toDate();
    // Must be composed exactly like the key of the totals above, with the document number
    // untrimmed. A difference in form would make the lookup miss, and the account would appear
    // with its full value.
    const QString k = q.value(0).toString() + QLatin1Char('|') + c.numeroDcto;
    c.temBaixa = pago.contains(k);
    c.saldo = dec(q.value(2)) - pago.value(k);
    if (c.saldo.sign() <= 0) continue;
    FPainel.linhas.push_back({TextoLinha(c), c});
  }
}

// An index outside the list becomes -1, meaning no line is selected. With three lines, 2 is
// accepted and 3 gives -1.
void TZuliDMCaixaItem::SetLinhaAtual(int linha) {
  FPainel.linhaAtual = linha >= 0 && linha < FPainel.linhas.size() ? linha : -1;
  AtualizarStatusConta();
}

// Derives the status from the text of the current line, so it has to run again after the selection
// moves or the line is rewritten. Listeners are notified only if the status really changed.
void TZuliDMCaixaItem::AtualizarStatusConta() {
  const QString antes = FPainel.status;
  if (FPainel.linhaAtual >= 0 && FPainel.linhaAtual < FPainel.linhas.size() &&
      FPainel.linhas[FPainel.linhaAtual].texto.endsWith(QLatin1Char('*')))
    FPainel.status = QStringLiteral("* Já possui ") + FPainel.titulo;
  else
    FPainel.status.clear();
  if (FPainel.status != antes) ContasAlteradas();
}

// Settles one account from the cash entry: asks for the details, takes the amount from the entry's
// values, writes the settlement, then updates the line. It returns false when the line cannot be
// settled, the dialog is dismissed or the amount exceeds the balance; other failures are thrown.
bool TZuliDMCaixaItem::MarcarConta(int linha) {
  if (linha < 0 || linha >= FPainel.linhas.size() || !FPainel.linhas[linha].conta || !FPainel.listaHabilitada)
    return false;
  // A copy, because the list entry is replaced or removed at the end and the settlement should not
  // depend on it.
  const Conta conta = *FPainel.linhas[linha].conta;
  FPainel.linhaAtual = linha;
  // The mark lasts only as long as the operation. The guard clears it on return and on exception
  // alike, and notifies the pane in both cases.
  const auto desmarcar = qScopeGuard([this] {
    for (LinhaConta& l : FPainel.linhas) l.marcada = false;
    ContasAlteradas();
  });
  FPainel.linhas[linha].marcada = true;
  const bool pagamento = conta.tipo == 2;
  if (pagamento && !FindClassInfo(ClasseContaPaga))
    throw Error(QStringLiteral("Pagamentos pelo caixa não disponíveis nesta instalação (TZuliDMContaPaga)."));
  // If the cash row is not found this list is empty; value(0) and value(1) then give invalid
  // variants, which LiquidarConta turns into null account and plan.
  const QVariantList caixa =
      nDMSQLDataSet()
          .PegarValorCampo(QStringLiteral("CAIXA"), QStringLiteral("CODIGOCAIXACONTA, CODIGOCAIXAPLANO"),
                           QStringLiteral("CODIGOESCRIT = ? and SEQLCTO = ?"), {FCodigoEscritorio, FSeqLcto})
          .toList();
  const DadosDialogo dados{pagamento, conta.saldo, caixa.value(0), caixa.value(1), conta.numeroDcto};
  // With no dialog attached the whole balance is settled and the other amounts keep their
  // defaults. An empty optional means the user gave up.
  std::optional<Complemento> c;
  if (InformarDadosComplementares)
    c = InformarDadosComplementares(dados);
  else
    c = Complemento{conta.saldo, {}, {}, {}};
  if (!c) return false;
  // An amount equal to the balance is accepted; only a larger one is refused, with a warning and
  // without touching the cash values.
  if (c->valor > conta.saldo) {
    Ndialogs::nMessageDlg(QStringLiteral("Valor maior que o devido!"), DlgKind::Warning, {QStringLiteral("Ok")});
    return false;
  }
  if (c->valor.sign() <= 0) throw Error(QStringLiteral("Informe o valor a baixar da conta %1.").arg(conta.numeroDcto));
  // The amount is added to the cash values before anything is written, so a settlement larger than
  // the entry allows is stopped before it reaches the database. On refusal the same arguments go
  // back with Remover; the two calls must stay mirrored.
  if (!AtualizarValores(c->valor, Decimal(), c->valor, TnOperacao::Adicionar, -1, -1, {})) {
    AtualizarValores(c->valor, Decimal(), c->valor, TnOperacao::Remover, -1, -1, {});
    MostrarValores();
    throw Error(pagamento ? QStringLiteral("Valor do Pagamento é superior ao valor do caixa.")
                          : QStringLiteral("Valor do Recebimento é superior ao valor do caixa."));
  }
  // From here on the amount is already counted in the cash values, so both handlers give it back
  // before rethrowing. EAbort has its own handler, placed first, so that it passes on without a
  // message.
  try {
    LiquidarConta(conta, *c, caixa.value(0), caixa.value(1));
  } catch (const EAbort&) {
    AtualizarValores(c->valor, Decimal(), c->valor, TnOperacao::Remover, -1, -1, {});
    MostrarValores();
    throw;
  } catch (const Error& e) {
    AtualizarValores(c->valor, Decimal(), c->valor, TnOperacao::Remover, -1, -1, {});
    MostrarValores();
    // Shown here once; the caller only learns that it did not go through.
    Ndialogs::nMessageDlg(e.mensagem(), DlgKind::Error, {QStringLiteral("Ok")});
    throw EAbort();
  }
  // A balance of 100.00 settled with 60.00 leaves the line in place with 40.00 and the " *" mark.
  // Settled with 100.00, the line is removed and the selection cleared, since its index would now
  // point at the following account.
  if (conta.saldo > c->valor) {
    Conta resto = conta;
    resto.saldo = conta.saldo - c->valor;
    resto.temBaixa = true;
    FPainel.linhas[linha] = {TextoLinha(resto), resto};
  } else {
    FPainel.linhas.removeAt(linha);
    FPainel.linhaAtual = -1;
  }
  AtualizarStatusConta();
  return true;
}

// Writes one receipt or payment row for the account and applies it at once. On failure the row is
// discarded before the error leaves, because the settling instance is kept open and used again for
// the next account.
void TZuliDMCaixaItem::LiquidarConta(const Conta& conta, const Complemento& c, const QVariant& caixaConta,
                                     const QVariant& caixaPlano) {
  const bool pagamento = conta.tipo == 2;
  const QString classe = pagamento ? ClasseContaPaga : QStringLiteral("TZuliDMContaRecebida");
  // The suffix names an instance of its own, apart from the register's screen. It may already be
  // open from an earlier settlement, hence the test before Abrir().
  auto& dm = CriarDMAs<TnDMClientDataSet>(classe, QStringLiteral("_CaixaItem"));
  if (!dm.nClientDataSet.active()) {
    // The settling instance writes the rows it appends: it opens with none.
    dm.SetPerfCadNaoTrazNadaManual(1);
    dm.Abrir();
  }
  Dataset& ds = dm.nClientDataSet;
  const int escrit = FCodigoEscritorio;
  const QString chave = ChaveRelacCaixa(escrit, FSeqLcto);
  // A plan code of zero or an absent one is stored as null.
  const QVariant plano = caixaPlano.toInt() > 0 ? caixaPlano : QVariant();
  ds.append();
  try {
    if (!pagamento) {
      const QVariantList cfg =
          nDMSQLDataSet()
              .PegarValorCampo(QStringLiteral("CFGESCRITORIO"),
                               QStringLiteral("CODIGOCAIXAPLANORCTOJURO, CODIGOCAIXAPLANORCTOMULTA,"
                                              " CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA"),
                               QStringLiteral("CODIGOESCRIT = ?"), {escrit})
              .toList();
      // The four plans go in together or not at all: if one is missing or zero, all four columns
      // stay null. The size test also covers an office without a configuration row.
      bool planos = cfg.size() == 4;
      for (const QVariant& v : cfg) planos = planos && v.toInt() > 0;
      // The receivable's own cash account wins over the one of the cash entry. If the document has
      // 5 and the entry 2, the receipt gets 5; a null here reads as 0 and falls back to 2.
      const int contaPropria =
          nDMSQLDataSet()
              .PegarValorCampo(QStringLiteral("CONTARECEBER"), QStringLiteral("CODIGOCAIXACONTA"),
                               QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {escrit, conta.numeroDcto})
              .toInt();
      // The document first: leaving it proposes its defaults, which the cash entry's values replace.
      ds["CODIGOESCRIT"].setValue(escrit);
      ds["NUMERODCTOCR"].setValue(conta.numeroDcto);
      // Receipts are numbered within office and document, so both must be in the condition.
      ds["SEQCR"].setValue(nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("CONTARECEBIDA"), QStringLiteral("SEQCR"),
                                                              QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                                              9999, 1, {escrit, conta.numeroDcto}));
      ds["DATARCTOCR"].setValue(FDataLctoCaixa);
      ds["VALORRCTOCR"].setValue(c.valor.toVariant());
      ds["MULTARCTOCR"].setValue(c.multa.toVariant());
      ds["JURORCTOCR"].setValue(c.juro.toVariant());
      ds["DESCONTORCTOCR"].setValue(c.desconto.toVariant());
      ds["VALORTARIFA"].setValue(Decimal().toVariant());
      ds["OBSERVRCTO"].clear();
      ds["CODIGOCAIXACONTA"].setValue(contaPropria > 0 ? QVariant(contaPropria) : OuNulo(caixaConta.toInt()));
      ds["CODIGOCAIXAPLANOCR"].setValue(plano);
      ds["CODIGOCAIXAPLANOCRJURO"].setValue(planos ? cfg.value(0) : QVariant());
      ds["CODIGOCAIXAPLANOCRMULTA"].setValue(planos ? cfg.value(1) : QVariant());
      ds["CODIGOCAIXAPLANOCRDCTO"].setValue(planos ? cfg.value(2) : QVariant());
      ds["CODIGOCAIXAPLANOTARIFA"].setValue(planos ? cfg.value(3) : QVariant());
      ds["VALORDEVOLVER"].setValue(Decimal().toVariant());
      ds["CODIGOSERVICOESCRITDEV"].clear();
      ds["DATADEVVALOR"].clear();
      // Ties the receipt to the cash entry; ListarContas finds it by this key once the entry is
      // fully distributed.
      ds["CHAVERELACCAIXA"].setValue(chave);
    } else {
      QVariantList cfg;
      // One column stands for the whole group of payment plans. Where it does not exist the list
      // stays empty and the plan columns are written as null.
      if (CampoExiste(nDMConexao(), QStringLiteral("CFGESCRITORIO"), QStringLiteral("CODIGOCAIXAPLANOPGTODCTO")))
        cfg = nDMSQLDataSet()
                  .PegarValorCampo(QStringLiteral("CFGESCRITORIO"),
                                   QStringLiteral("CODIGOCAIXAPLANOPGTO, CODIGOCAIXAPLANOPGTOJURO,"
                                                  " CODIGOCAIXAPLANOPGTOMULTA, CODIGOCAIXAPLANOPGTODCTO"),
                                   QStringLiteral("CODIGOESCRIT = ?"), {escrit})
                  .toList();
      bool planos = cfg.size() == 4;
      for (const QVariant& v : cfg) planos = planos && v.toInt() > 0;
      Definir(ds, "CODIGOESCRIT", escrit);
      Definir(ds, "CODIGOPESSOA", conta.codigoPessoa);
      Definir(ds, "NUMERODCTOCP", conta.numeroDcto);
      Definir(ds, "DATAPGTOCP", FDataLctoCaixa);
      // A payable is the person's document: its payments are numbered under both.
      Definir(ds, "SEQCP",
              nDMSQLDataSet().PegarProximoCodigo(
                  QStringLiteral("CONTAPAGA"), QStringLiteral("SEQCP"),
                  QStringLiteral("CODIGOESCRIT = ? and CODIGOPESSOA = ? and NUMERODCTOCP = ?"), 9999, 1,
                  {escrit, conta.codigoPessoa, conta.numeroDcto}));
      Definir(ds, "VALORPGTOCP", c.valor.toVariant());
      Definir(ds, "MULTAPGTOCP", c.multa.toVariant());
      Definir(ds, "JUROPGTOCP", c.juro.toVariant());
      Definir(ds, "DESCONTOPGTOCP", c.desconto.toVariant());
      Definir(ds, "OBSERVPGTO", QVariant());
      Definir(ds, "CODIGOCAIXACONTA", OuNulo(caixaConta.toInt()));
      Definir(ds, "NUMEROCHEQUEEMITIDO", QVariant());
      Definir(ds, "CODIGODPTOESCRIT", QVariant());
      Definir(ds, "CODIGOCAIXAPLANOCP", plano);
      // Indexes start at 1 because the first value read is the general payment plan. It takes part
      // in the completeness test only; the row's main plan comes from the cash entry.
      Definir(ds, "CODIGOCAIXAPLANOCPJURO", planos ? cfg.value(1) : QVariant());
      Definir(ds, "CODIGOCAIXAPLANOCPMULTA", planos ? cfg.value(2) : QVariant());
      Definir(ds, "CODIGOCAIXAPLANOCPDCTO", planos ? cfg.value(3) : QVariant());
      Definir(ds, "CHAVERELACCAIXA", chave);
    }
    ds.post();
  } catch (...) {
    // A failed post can leave the row still being inserted; cancel drops it. In Browse there is
    // nothing to cancel.
    if (ds.state() != DataSetState::Browse) ds.cancel();
    throw;
  }
  if (dm.ApplyUpdates(-1) > 0) {
    // The error text is read from the pending rows before cancelUpdates discards them.
    const std::vector<Delta> pendentes = ds.delta();
    const QString erro = pendentes.empty() ? QStringLiteral("A baixa não foi gravada.") : pendentes.front().error();
    ds.cancelUpdates();
    throw Error(erro);
  }
  // The register's own screen shows the new row.
  if (DataModule* principal = FindGlobalDataModule(classe.mid(1)))
    if (auto* r = dynamic_cast<TnDMClientDataSet*>(principal); r && r->nClientDataSet.active()) {
      // The lookup drops the leading T of the class name, giving "ZuliDMContaRecebida" for
      // receipts. A register that is not open is left alone.
      if (r->nClientDataSet.state() != DataSetState::Browse) r->nClientDataSet.cancel();
      r->Refresh();
    }
}

// Opens the register of the selected account on that single document. Lines of an already
// distributed entry carry no account, so nothing opens for them.
void TZuliDMCaixaItem::actAbrirContaPagarReceber(QObject* sender) {
  if (FPainel.linhas.isEmpty()) return;
  // With nothing selected the first line is taken; the list is known not to be empty here, so the
  // index below is valid.
  if (FPainel.linhaAtual < 0) SetLinhaAtual(0);
  const LinhaConta& linha = FPainel.linhas[FPainel.linhaAtual];
  if (!linha.conta) return;
  const bool pagamento = linha.conta->tipo == 2;
  const QString classe = pagamento ? QStringLiteral("TZuliDMContaPagar") : QStringLiteral("TZuliDMContaReceber");
  if (!FindClassInfo(classe)) throw Error(QStringLiteral("Cadastro não disponível nesta instalação (%1).").arg(classe));
  auto& dm = CriarDMAs<TnDMClientDataSet>(classe, QStringLiteral("_CaixaItem"));
  dm.SetAutoInsert(false);
  // A payable needs the person as well as the document to be identified, while office and document
  // are enough for a receivable.
  if (pagamento)
    dm.AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ? and T_T.CODIGOPESSOA = ? and T_T.NUMERODCTOCP = ?"),
                     {FCodigoEscritorio, linha.conta->codigoPessoa, linha.conta->numeroDcto});
  else
    dm.AbrirCondicao(QStringLiteral("T_T.CODIGOESCRIT = ? and T_T.NUMERODCTOCR = ?"),
                     {FCodigoEscritorio, linha.conta->numeroDcto});
  dm.ConfigurarActionForm({TnActBtnForm::Inserir, TnActBtnForm::Consultar, TnActBtnForm::Imprimir}, false);
  ShowFormModal(dm, sender);
}
