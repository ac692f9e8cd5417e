/*
 * Turns one-sided accounting postings into debit and credit pairs and writes these to a chosen
 * destination. TGrupoLancamento gathers the postings by document, refuses a document whose sides
 * differ, and splits the others into pairs that refer to their postings by index. The destinations
 * read the same paired documents, whether they write a text file, an accounting table, the
 * generated entries with their cost centre shares, or a preview. Grouping runs at the end, while
 * adding, or in batches through a callback; that last mode needs Concluir to deliver the
 * remainder. Accounts for persons are found or opened separately, with codes drawn in blocks.
 */
#include <platform/db.h>
#include <platform/db_massa.h>
#include <platform/error.h>
#include <platform/arquivo_seguro.h>
#include <platform/files.h>
#include <platform/finance/contabil.h>
#include <platform/finance/keys.h>
#include <platform/finance/texts.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <functional>
#include <memory>

using namespace platform;

namespace kux {

namespace {
QString Br(const Decimal& v) { return FormatarDecimal(v); }
}  // namespace

// The key is matched as text when the integration deletes or counts, so writer and scope must both
// build it here. 5 March 2024 gives "05/03/2024" followed by the kind's abbreviation.
QString ChaveOrigemContab(const QDate& data, TnGerarContabilizacao tipo) {
  // Fixed digits: the system's short date format depends on the locale.
  return QStringLiteral("%1/%2/%3")
             .arg(data.day(), 2, 10, QLatin1Char('0'))
             .arg(data.month(), 2, 10, QLatin1Char('0'))
             .arg(data.year(), 4, 10, QLatin1Char('0')) +
         TKuxListDescricao::SiglaGerarContabilizacao(static_cast<int>(tipo));
}

// Wording for messages to the user; the text stored in the database comes from TextoDocumento.
QString TLancamentoContab::Documento() const {
  switch (tipo) {
    case TnGerarContabilizacao::gcFaturamento:
      return QStringLiteral("nota fiscal %1%2").arg(serieNS).arg(numeroNS);
    case TnGerarContabilizacao::gcContaReceber:
      return QStringLiteral("conta a receber %1").arg(numeroDcto);
    case TnGerarContabilizacao::gcRecebimento:
      return QStringLiteral("recebimento %1").arg(codigoAcerto);
    default:
      return QStringLiteral("documento %1").arg(numeroDcto);
  }
}

namespace {

// The text the minimal writer of older versions gave its rows, kept so
// that a document's rows read alike whichever wrote them.
QString TextoDocumento(const TLancamentoContab& l) {
  switch (l.tipo) {
    case TnGerarContabilizacao::gcFaturamento:
      return QStringLiteral("NS %1/%2").arg(l.serieNS).arg(l.numeroNS);
    case TnGerarContabilizacao::gcContaReceber:
      return QStringLiteral("CR ") + l.numeroDcto;
    case TnGerarContabilizacao::gcRecebimento:
      return QStringLiteral("RE %1").arg(l.codigoAcerto);
    default:
      return l.numeroDcto;
  }
}

// Office and kind are part of the key, so equal numbers in two offices, or in two kinds, stay
// separate documents.
QString ChaveDocumento(const TLancamentoContab& l) {
  return QStringLiteral("%1|%2|").arg(l.escritorio).arg(static_cast<int>(l.tipo)) + TextoDocumento(l);
}

// Account 0 stands for "none" in memory and is stored as null.
QVariant ContaOuNulo(qint64 conta) { return conta ? QVariant(conta) : QVariant(); }

// The first of as many keys as the pairs need, drawn from the generator at once.
qint64 ReservarChaves(TnDMConexao& con, const QString& gerador, const std::vector<TDocumentoContab>& documentos) {
  qint64 n = 0;
  for (const TDocumentoContab& d : documentos) n += static_cast<qint64>(d.partidas.size());
  // Zero tells the caller there is nothing to write; the generator is then left untouched.
  if (n == 0) return 0;
  QSqlQuery q = con.ExecuteQuery(QStringLiteral("select gen_id(%1, %2) from RDB$DATABASE").arg(gerador).arg(n));
  if (!q.next()) throw Error(QStringLiteral("Gerador %1 indisponível.").arg(gerador));
  // gen_id returns the value after the increase, which is the last key of the block. With 5 pairs
  // and a result of 105 the first key is 101, and the caller must use exactly one key per pair, in
  // 101 to 105. Generators stand outside transactions, so a rollback leaves a gap and not a reuse.
  return q.value(0).toLongLong() - n + 1;
}

}  // namespace

// The smaller posting of the pair gives the history, being the more specific one: a debit of 100
// against credits of 60 and 40 yields two pairs, each with its credit's history. Equal amounts
// take the debit's.
const TLancamentoContab& TDocumentoContab::LancamentoHistorico(const TPartidaContab& p) const {
  const TLancamentoContab& d = lancamentos[p.debito];
  const TLancamentoContab& c = lancamentos[p.credito];
  return c.valor < d.valor ? c : d;
}

// Accepts one posting and files it by the current mode: straight into its document when grouping,
// into a flat list by default, or into the single open document when streaming. Zero amounts are
// ignored before the accounts are checked.
void TGrupoLancamento::Adicionar(const TLancamentoContab& lancamento) {
  if (lancamento.valor.isZero()) return;
  // The two tests are equal when both accounts are missing or both are given; a posting must have
  // exactly one, since Parear finds the other side.
  if ((lancamento.contaDebito == 0) == (lancamento.contaCredito == 0))
    throw Error(QStringLiteral("Lançamento de %1 sem conta em um único lado.").arg(lancamento.Documento()));
  TLancamentoContab l = lancamento;
  // A negative amount belongs on the other side.
  if (l.valor < Decimal()) {
    // A debit of -50 to account 7 becomes a credit of 50 to account 7. Parear relies on positive
    // amounts: its remainders only shrink towards zero.
    std::swap(l.contaDebito, l.contaCredito);
    l.valor = -l.valor;
    l.ladoPessoa = -l.ladoPessoa;
  }
  if (!FEscoar && FAgrupar) {
    QString chave = ChaveDocumento(l);
    auto it = FIndiceDocumentos.constFind(chave);
    if (it == FIndiceDocumentos.constEnd()) {
      // The index stores positions and not pointers, because FDocumentos may move its elements as
      // it grows.
      it = FIndiceDocumentos.insert(std::move(chave), static_cast<int>(FDocumentos.size()));
      FDocumentos.emplace_back();
    }
    FDocumentos[static_cast<size_t>(*it)].lancamentos.push_back(std::move(l));
    return;
  }
  if (!FEscoar) {
    FLancamentos.push_back(std::move(l));
    return;
  }
  QString chave = ChaveDocumento(l);
  // A change of key is the only sign that a document has ended, so in this mode the postings of
  // one document must arrive together.
  if (chave != FChaveAberta) {
    FecharDocumento();
    // Pairing it apart from its first postings would change its pairs.
    if (FFechados.contains(chave))
      throw Error(QStringLiteral("Lançamentos de %1 fora de sequência na contabilização.").arg(l.Documento()));
    FChaveAberta = std::move(chave);
  }
  FAberto.lancamentos.push_back(std::move(l));
}

// Also drops the streaming callback and the grouping flag, returning the object to its default
// mode. Escoar and AgruparAoAdicionar call it first, so the two modes are never on together.
void TGrupoLancamento::Limpar() {
  FLancamentos.clear();
  FDocumentos.clear();
  FDesbalanceados = 0;
  FEscoar = nullptr;
  FLote = 0;
  FChaveAberta.clear();
  FAberto = {};
  FFechados.clear();
  FRecusas.clear();
  FAgrupar = false;
  FIndiceDocumentos.clear();
}

void TGrupoLancamento::AgruparAoAdicionar() {
  Limpar();
  FAgrupar = true;
}

// Splits the postings into debits and credits and walks both lists at once, each pair taking the
// smaller remainder. Debits 70 and 30 against credits 50 and 50 give pairs of 50, 20 and 30. The
// pairs hold indexes into lancamentos, so that vector must not be reordered afterwards.
bool TGrupoLancamento::Parear(TDocumentoContab& doc, QString& recusa) {
  Decimal debitos, creditos;
  std::vector<int> d, c;
  for (int i = 0; i < static_cast<int>(doc.lancamentos.size()); ++i) {
    const TLancamentoContab& l = doc.lancamentos[i];
    if (l.EhDebito()) {
      debitos += l.valor;
      d.push_back(i);
    } else {
      creditos += l.valor;
      c.push_back(i);
    }
  }
  // Exact decimal comparison with no tolerance: a difference of one cent refuses the whole
  // document, and no pair is added to it.
  if (debitos != creditos) {
    recusa = QStringLiteral(
                 "Lançamentos de %1 não conferem: débitos %2, créditos %3, diferença %4. "
                 "Documento não contabilizado.")
                 .arg(doc.Primeiro().Documento(), Br(debitos), Br(creditos), Br((debitos - creditos).abs()));
    return false;
  }
  size_t i = 0, j = 0;
  Decimal restoD = d.empty() ? Decimal() : doc.lancamentos[d[0]].valor;
  Decimal restoC = c.empty() ? Decimal() : doc.lancamentos[c[0]].valor;
  while (i < d.size() && j < c.size()) {
    const Decimal v = restoD < restoC ? restoD : restoC;
    doc.partidas.push_back({d[i], c[j], v});
    restoD -= v;
    restoC -= v;
    // At least one remainder reaches zero in each round, so the loop advances; as the totals are
    // equal, both lists run out together.
    if (restoD.isZero() && ++i < d.size()) restoD = doc.lancamentos[d[i]].valor;
    if (restoC.isZero() && ++j < c.size()) restoC = doc.lancamentos[c[j]].valor;
  }
  return true;
}

// Groups the flat list into documents, in the order of their first postings, and pairs them. With
// manterLancamentos the postings are copied and the list survives for another call; without it
// they are moved out and the list is emptied. In grouping mode no flat list exists and the flag
// has no effect.
void TGrupoLancamento::GerarPartidasDobradas(MessageList* mensagens, bool manterLancamentos) {
  FDesbalanceados = 0;
  if (FAgrupar) {
    // Grouped as they came: only the pairing is left.
    FIndiceDocumentos.clear();
    FIndiceDocumentos.squeeze();
    ParearDocumentos(mensagens);
    return;
  }
  FDocumentos.clear();
  QHash<QString, int> indice;
  std::vector<int> doDocumento;  // each posting's document
  doDocumento.reserve(FLancamentos.size());
  std::vector<size_t> tamanhos;
  // First pass: only assigns each posting a document number and counts the sizes, so that the
  // second pass can fill vectors already reserved.
  for (const TLancamentoContab& l : FLancamentos) {
    const QString chave = ChaveDocumento(l);
    auto it = indice.constFind(chave);
    if (it == indice.constEnd()) {
      it = indice.insert(chave, static_cast<int>(tamanhos.size()));
      tamanhos.push_back(0);
    }
    doDocumento.push_back(*it);
    ++tamanhos[static_cast<size_t>(*it)];
  }
  // Each document's postings in a vector of their own size: grown a posting
  // at a time they took up to twice the room, with the whole run's held at once.
  FDocumentos.resize(tamanhos.size());
  for (size_t d = 0; d < tamanhos.size(); ++d) FDocumentos[d].lancamentos.reserve(tamanhos[d]);
  for (size_t i = 0; i < FLancamentos.size(); ++i) {
    auto& destino = FDocumentos[static_cast<size_t>(doDocumento[i])].lancamentos;
    if (manterLancamentos)
      destino.push_back(FLancamentos[i]);
    else
      destino.push_back(std::move(FLancamentos[i]));
  }
  if (!manterLancamentos) {
    FLancamentos.clear();
    FLancamentos.shrink_to_fit();
  }
  ParearDocumentos(mensagens);
}

// Refused documents are counted, reported if a message list was given, and left out; the balanced
// ones keep their order. One bad document therefore does not stop the rest.
void TGrupoLancamento::ParearDocumentos(MessageList* mensagens) {
  std::vector<TDocumentoContab> balanceados;
  balanceados.reserve(FDocumentos.size());
  for (TDocumentoContab& doc : FDocumentos) {
    QString recusa;
    if (!Parear(doc, recusa)) {
      ++FDesbalanceados;
      if (mensagens) mensagens->add(TnTipoMensagem::ntMsgErro, recusa);
      continue;
    }
    balanceados.push_back(std::move(doc));
  }
  FDocumentos = std::move(balanceados);
}

// Starts streaming: documents are paired as they close and handed to the callback in batches of at
// least one, so the whole run is never held in memory.
void TGrupoLancamento::Escoar(Escoadouro escoar, int lote) {
  Limpar();
  FEscoar = std::move(escoar);
  FLote = std::max(lote, 1);
}

void TGrupoLancamento::FecharDocumento() {
  if (FAberto.lancamentos.empty()) return;
  // Recorded even if the document is refused below, so late postings of it raise the sequence
  // error in Adicionar instead of forming a second document.
  FFechados.insert(FChaveAberta);
  QString recusa;
  if (Parear(FAberto, recusa)) {
    FDocumentos.push_back(std::move(FAberto));
  } else {
    ++FDesbalanceados;
    FRecusas << recusa;
  }
  // A moved-from document has no guaranteed content, and a refused one still has its postings;
  // both must be emptied before the next document opens.
  FAberto = {};
  // Counts only balanced documents still waiting for delivery: with a batch of 3, two balanced and
  // one refused do not trigger the callback yet.
  if (static_cast<int>(FDocumentos.size()) >= FLote) {
    FEscoar(FDocumentos);
    FDocumentos.clear();
  }
}

// Closes the document still open, which no change of key will close any more, and delivers the
// last, partly filled batch. Refusals gathered on the way are reported only here; without a
// message list they are discarded and only their count remains. Outside streaming it does nothing.
void TGrupoLancamento::Concluir(MessageList* mensagens) {
  if (!FEscoar) return;
  FecharDocumento();
  if (!FDocumentos.empty()) FEscoar(FDocumentos);
  FDocumentos.clear();
  if (mensagens)
    for (const QString& r : FRecusas) mensagens->add(TnTipoMensagem::ntMsgErro, r);
  FRecusas.clear();
}

void TnGerente::Gerar(TnOrigemContab& origem, TnDestinoContab& destino) {
  origem.Gerar();
  destino.Gravar(origem.Grupo().Documentos());
}

// ---- export file

void TnDestinoContabImport::Gravar(const std::vector<TDocumentoContab>& documentos) {
  if (FCaminho.trimmed().isEmpty()) throw Error(QStringLiteral("Informe o arquivo da exportação contábil."));
  const QFileInfo info(FCaminho);
  if (!info.absoluteDir().exists())
    throw Error(QStringLiteral("A pasta do arquivo %1 não existe.").arg(QDir::toNativeSeparators(FCaminho)));
  QString texto;
  FLinhas = 0;
  // The semicolon separates the columns and a line break ends the record, so both are removed from
  // free text: "a;b" becomes "a,b", and simplified() turns line breaks into spaces.
  const auto limpo = [](QString s) { return s.replace(QLatin1Char(';'), QLatin1Char(',')).simplified(); };
  for (const TDocumentoContab& doc : documentos)
    for (const TPartidaContab& p : doc.partidas) {
      const TLancamentoContab& d = doc.lancamentos[p.debito];
      const TLancamentoContab& h = doc.LancamentoHistorico(p);
      QStringList campos{d.data.toString(QStringLiteral("dd/MM/yyyy")),
                         QString::number(d.contaDebito),
                         QString::number(doc.lancamentos[p.credito].contaCredito),
                         p.valor.toString().replace(QLatin1Char('.'), QLatin1Char(',')),
                         QString::number(h.codigoHist),
                         limpo(h.historico)};
      // An optional seventh column; the debit posting's registration is preferred and the credit's
      // fills in when it is empty.
      if (FInscFederal)
        campos << limpo(d.inscFederal.isEmpty() ? doc.lancamentos[p.credito].inscFederal : d.inscFederal);
      texto += campos.join(QLatin1Char(';')) + QStringLiteral("\r\n");
      ++FLinhas;
    }
  // The text is complete before anything is written, so an error while building it leaves the
  // target file untouched.
  ArquivoSeguro::Gravar(FCaminho, texto.toUtf8());
}

// ---- integration into LCTOCTB

namespace {

// Each (day, kind) key of the scope: the same function the writer uses.
QStringList ChavesDoEscopo(const TEscopoIntegracao& e) {
  QStringList chaves;
  // An invalid date gives no keys, and so no statement runs: an incomplete scope deletes and
  // counts nothing. Both end days are included.
  if (!e.inicio.isValid() || !e.fim.isValid()) return chaves;
  for (QDate d = e.inicio; d <= e.fim; d = d.addDays(1))
    for (TnGerarContabilizacao t : e.tipos) chaves << ChaveOrigemContab(d, t);
  return chaves;
}

// The scope's keys a part at a time: a year holds a thousand of them, and a
// statement per key cost the run more than its entries did. Each key its own
// branch of the index's whole prefix (an "in" list would use the company's
// part alone and read all its entries); every part of the same size (the
// last repeats its last key), so one text serves them all.
void PorPartesDoEscopo(const TEscopoIntegracao& e, const QString& inicio,
                       const std::function<void(const QString&, const QVariantList&)>& executar) {
  constexpr qsizetype PorComando = 50;
  const QStringList chaves = ChavesDoEscopo(e);
  if (chaves.isEmpty()) return;
  const qsizetype tamanho = std::min(PorComando, chaves.size());
  QStringList ramos;
  for (qsizetype i = 0; i < tamanho; ++i)
    ramos << QStringLiteral("(CODIGOEMPRESA = ? and CHAVEORIGEM = ? and CODIGOESTAB = ?)");
  const QString sql =
      inicio +
      QStringLiteral(" from LCTOCTB where CODIGOORIGLCTOCTB = 'FN' and (%1)").arg(ramos.join(QStringLiteral(" or ")));
  // With 120 keys there are three statements of 50 branches; the third covers keys 100 to 119 and
  // fills its other 30 branches with key 119. The branches are joined by "or", so a row matching a
  // repeated key is still counted or deleted once.
  for (qsizetype parte = 0; parte < chaves.size(); parte += tamanho) {
    QVariantList binds;
    for (qsizetype i = parte; i < parte + tamanho; ++i)
      binds << e.empresa << chaves.at(std::min(i, chaves.size() - 1)) << e.estab;
    executar(sql, binds);
  }
}

}  // namespace

int TnDestinoContabIntegra::Contar(const TEscopoIntegracao& e) {
  TnDMConexao& con = nDMConexao();
  int total = 0;
  PorPartesDoEscopo(e, QStringLiteral("select count(*)"), [&](const QString& sql, const QVariantList& binds) {
    con.LerSelecao(sql, binds, [&](QSqlQuery& q) {
      if (q.next()) total += q.value(0).toInt();
    });
  });
  return total;
}

bool TnDestinoContabIntegra::Existe(const TEscopoIntegracao& e) {
  TnDMConexao& con = nDMConexao();
  bool achou = false;
  PorPartesDoEscopo(e, QStringLiteral("select first 1 1"), [&](const QString& sql, const QVariantList& binds) {
    // The walk over the parts cannot be broken off, so once a row is found the remaining parts
    // skip their query.
    if (!achou) con.LerSelecao(sql, binds, [&](QSqlQuery& q) { achou = q.next(); });
  });
  return achou;
}

// Replaces the scope's entries under one transaction guard: the old ones are deleted first, if
// asked, then the pairs are inserted, and the commit comes last. Deleting afterwards would remove
// the new rows too where they carry the same origin keys.
void TnDestinoContabIntegra::Gravar(const std::vector<TDocumentoContab>& documentos) {
  TnDMConexao& con = nDMConexao();
  TransactionGuard guarda(con);
  FExcluidos = 0;
  FGravados = 0;
  if (FExcluir)
    PorPartesDoEscopo(FEscopo, QStringLiteral("delete"), [&](const QString& sql, const QVariantList& binds) {
      FExcluidos += con.ExecuteDirect(sql, binds);
    });
  qint64 chave = ReservarChaves(con, QStringLiteral("GEN_LCTOCTB"), documentos);
  for (const TDocumentoContab& doc : documentos)
    for (const TPartidaContab& p : doc.partidas) {
      // The debit posting supplies office, date, document and origin key for the pair; from the
      // credit come its account and, if the debit has none, the registration.
      const TLancamentoContab& d = doc.lancamentos[p.debito];
      const TLancamentoContab& c = doc.lancamentos[p.credito];
      const TLancamentoContab& h = doc.LancamentoHistorico(p);
      con.ExecuteDirect(
          QStringLiteral(
              "insert into LCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, ORIGEMLCTOCTB, DOCUMENTOLCTOCTB,"
              " CODIGOCLIENTE, DATALCTOCTB, VALORLCTOCTB, CODIGOCONTADEB, CODIGOCONTACRED,"
              " CODIGOORIGLCTOCTB, CHAVEORIGEM, CODIGOEMPRESA, CODIGOESTAB, CODIGOHISTCTB,"
              " HISTORICOLCTOCTB, INSCFEDERAL) values (?, ?, 'FN', ?, ?, ?, ?, ?, ?, 'FN', ?, ?, ?, ?, ?, ?)"),
          {chave++, d.escritorio, TextoDocumento(d), d.codigoCliente ? QVariant(d.codigoCliente) : QVariant(), d.data,
           p.valor.toVariant(), ContaOuNulo(d.contaDebito), ContaOuNulo(c.contaCredito), d.chaveOrigem, d.empresa,
           d.estab, h.codigoHist, h.historico.left(300),
           d.inscFederal.isEmpty() ? QVariant(c.inscFederal) : QVariant(d.inscFederal)});
      ++FGravados;
    }
  guarda.commit();
}

// ---- generated entries

namespace {

// A pair's shares on one side: the posting's percentages of the pair's
// value, the last share taking what rounding left.
const QString kInsertRateio = QStringLiteral(
    "insert into KUXLCTOGER (KUXCHAVELCTOCTB, SEQLCTOGER, LADOLCTOGER,"
    " CODIGOCENTROCUSTO, PERCENTUALCC, VALORLCTOGER) values (?, ?, ?, ?, ?, ?)");

// Works on the pair's value and not the posting's, since a posting may be split over several
// pairs. seq is shared by reference, so the credit side continues the numbering of the debit side
// under the same key.
void GravarRateios(TnDMConexao& con, qint64 chave, int& seq, const QChar lado, const TLancamentoContab& l,
                   const Decimal& valor, TnComandoEmMassa* inserir = nullptr) {
  if (l.rateios.empty()) return;
  Decimal resto = valor;
  Decimal somaPct;
  for (const TRateioLancamento& r : l.rateios) somaPct += r.percentual;
  for (size_t i = 0; i < l.rateios.size(); ++i) {
    const TRateioLancamento& r = l.rateios[i];
    // Only percentages totalling exactly 100 let the last share take the remainder. A value of
    // 0.05 at 50 and 50 gives 0.03, rounded away from zero, and then 0.02, so the shares add up to
    // the pair. With another total each share is simply rounded.
    const bool ultimo = i + 1 == l.rateios.size() && somaPct == Decimal(100);
    const Decimal parte = ultimo ? resto : (valor * r.percentual).divide(Decimal(100), 2, Rounding::HalfAwayFromZero);
    resto -= parte;
    const QVariantList v{chave, ++seq, QString(lado), r.centroCusto, r.percentual.toVariant(), parte.toVariant()};
    if (!inserir) {
      con.ExecuteDirect(kInsertRateio, v);
      continue;
    }
    for (int k = 0; k < v.size(); ++k) inserir->set(k, v[k]);
    inserir->executar();
  }
}

}  // namespace

void TnDestinoContabGerado::Gravar(const std::vector<TDocumentoContab>& documentos) {
  TnDMConexao& con = nDMConexao();
  TransactionGuard guarda(con);
  qint64 proxima = ReservarChaves(con, QStringLiteral("GEN_KUXLCTOCTB"), documentos);
  // Without pairs no statement is prepared; the guard is still committed before leaving.
  if (proxima == 0) {
    guarda.commit();
    return;
  }
  // Each statement prepared once for all the documents' pairs.
  TnComandoEmMassa lcto(
      con, QStringLiteral("insert into KUXLCTOCTB (KUXCHAVELCTOCTB, CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB,"
                          " CODIGOORIGLCTOCTB, CHAVEORIGEM, TIPOGERACAO, DOCUMENTOLCTOCTB, DATALCTOCTB,"
                          " CONTADEBITO, CONTACREDITO, VALORLCTOCTB, CODIGOHISTCTB, HISTORICOLCTOCTB,"
                          " INSCFEDERAL) values (?, ?, ?, ?, 'FN', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  TnComandoEmMassa rateio(con, kInsertRateio);
  std::unique_ptr<TnComandoEmMassa> nota, receber, acerto;
  // Prepares a link statement at its first use, so a run with a single kind of document prepares
  // only that kind's.
  const auto executar = [](std::unique_ptr<TnComandoEmMassa>& cmd, const char* sql, const QVariantList& v) {
    if (!cmd) cmd = std::make_unique<TnComandoEmMassa>(nDMConexao(), QString::fromLatin1(sql));
    for (int k = 0; k < v.size(); ++k) cmd->set(k, v[k]);
    cmd->executar();
  };
  for (const TDocumentoContab& doc : documentos)
    for (const TPartidaContab& p : doc.partidas) {
      const TLancamentoContab& d = doc.lancamentos[p.debito];
      const TLancamentoContab& c = doc.lancamentos[p.credito];
      const TLancamentoContab& h = doc.LancamentoHistorico(p);
      const qint64 chave = proxima++;
      const QVariantList v{chave,
                           d.escritorio,
                           d.empresa,
                           d.estab,
                           d.chaveOrigem,
                           static_cast<int>(d.tipo),
                           TextoDocumento(d),
                           d.data,
                           d.contaDebito,
                           c.contaCredito,
                           p.valor.toVariant(),
                           h.codigoHist,
                           h.historico.left(300),
                           d.inscFederal.isEmpty() ? QVariant(c.inscFederal) : QVariant(d.inscFederal)};
      for (int k = 0; k < v.size(); ++k) lcto.set(k, v[k]);
      lcto.executar();
      // Share numbers restart with each pair, as they are counted within its key.
      int seq = 0;
      GravarRateios(con, chave, seq, QLatin1Char('D'), d, p.valor, &rateio);
      GravarRateios(con, chave, seq, QLatin1Char('C'), c, p.valor, &rateio);
      // The link row ties the entry to its source document; deleting by invoice or by receivable
      // later finds the entries through these rows alone.
      switch (d.tipo) {
        case TnGerarContabilizacao::gcFaturamento:
          executar(nota,
                   "insert into SERVICONOTACTB (CODIGOESCRIT, SERIENS, NUMERONS, KUXCHAVELCTOCTB) values (?, ?, ?, ?)",
                   {d.escritorio, d.serieNS, d.numeroNS, chave});
          break;
        case TnGerarContabilizacao::gcContaReceber:
          executar(receber,
                   "insert into CONTARECEBERCTB (CODIGOESCRIT, NUMERODCTOCR, KUXCHAVELCTOCTB) values (?, ?, ?)",
                   {d.escritorio, d.numeroDcto, chave});
          break;
        case TnGerarContabilizacao::gcRecebimento:
          executar(acerto, "insert into KUXACERTOCTB (CODIGOESCRIT, CODIGOACERTO, KUXCHAVELCTOCTB) values (?, ?, ?)",
                   {d.escritorio, d.codigoAcerto, chave});
          break;
        default:
          break;
      }
      // Not reset in this method, so the count adds up over successive calls, as happens when
      // batches are streamed.
      ++FGravados;
    }
  guarda.commit();
}

namespace {

// Table name and condition become part of the statement text, so callers pass fixed literals and
// hand the values over as binds. The result counts the entries only, not shares or links.
int ExcluirPorVinculo(const QString& vinculo, const QString& condicao, const QVariantList& binds) {
  TnDMConexao& con = nDMConexao();
  TransactionGuard guarda(con);
  const QString sub = QStringLiteral("select KUXCHAVELCTOCTB from %1 where %2").arg(vinculo, condicao);
  // Shares and entries are both found through the link table, so the link rows must go last:
  // deleted earlier, the subselect would be empty and the entries would stay behind.
  con.ExecuteDirect(QStringLiteral("delete from KUXLCTOGER where KUXCHAVELCTOCTB in (%1)").arg(sub), binds);
  QVariantList ligados = binds;
  const int n =
      con.ExecuteDirect(QStringLiteral("delete from KUXLCTOCTB where KUXCHAVELCTOCTB in (%1)").arg(sub), ligados);
  con.ExecuteDirect(QStringLiteral("delete from %1 where %2").arg(vinculo, condicao), binds);
  guarda.commit();
  return n;
}

}  // namespace

int TnDestinoContabGerado::ExcluirNotaFiscal(int escritorio, const QString& serie, int numero) {
  return ExcluirPorVinculo(QStringLiteral("SERVICONOTACTB"),
                           QStringLiteral("CODIGOESCRIT = ? and SERIENS = ? and NUMERONS = ?"),
                           {escritorio, serie, numero});
}

int TnDestinoContabGerado::ExcluirContaReceber(int escritorio, const QString& documento) {
  return ExcluirPorVinculo(QStringLiteral("CONTARECEBERCTB"), QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                           {escritorio, documento});
}

// ---- preview

void TnDestinoContabPrevia::Gravar(const std::vector<TDocumentoContab>& documentos) {
  if (!FMensagens) return;
  for (const TDocumentoContab& doc : documentos) {
    // One node per document, with its pairs added below it; nothing is written to the database.
    MessageNode* no = FMensagens->add(TnTipoMensagem::ntMsgInformacao, doc.Primeiro().Documento());
    for (const TPartidaContab& p : doc.partidas) {
      const TLancamentoContab& h = doc.LancamentoHistorico(p);
      FMensagens->add(TnTipoMensagem::ntMsgInformacao,
                      QStringLiteral("%1 D %2 C %3 %4 %5")
                          .arg(doc.lancamentos[p.debito].data.toString(QStringLiteral("dd/MM/yyyy")))
                          .arg(doc.lancamentos[p.debito].contaDebito)
                          .arg(doc.lancamentos[p.credito].contaCredito)
                          .arg(Br(p.valor), h.historico),
                      no);
    }
  }
}

void GravarRateiosContab(qint64 chave, int& seq, QChar lado, const TLancamentoContab& lancamento,
                         const Decimal& valor) {
  // Without a prepared command each share runs as a statement of its own; the caller supplies the
  // entry's key and keeps the running number.
  GravarRateios(nDMConexao(), chave, seq, lado, lancamento, valor);
}

// ---- persons' accounts

qint64 GerarNovaContaCtbParaPessoa(int empresa, int pessoa, QChar tipo) {
  // The temporary object lives for this one call and then gives up its block of codes. For many
  // persons, keep one TnContasPessoa, which reuses both the block and the group lookup.
  return TnContasPessoa().Conta(empresa, pessoa, tipo);
}

namespace {

// Where every program draws the codes of a company's persons' accounts.
QString ChaveContasPessoa(int empresa) {
  return NomeDaChave(QStringLiteral("PLANOESPEC"), QStringLiteral("CONTACTB"), QStringLiteral("CODIGOEMPRESA = ?"),
                     {empresa});
}

}  // namespace

TnContasPessoa::~TnContasPessoa() { Devolver(); }

// The cached group classifications go too, so a changed configuration is read again at the next
// account.
void TnContasPessoa::Esquecer() {
  Devolver();
  FChaves.Esquecer();
  FGrupos.clear();
}

void TnContasPessoa::Devolver() {
  TnDMConexao& con = nDMConexao();
  // With the connection closed there is nowhere to return codes to, so the blocks are merely
  // dropped; this also lets the destructor run after disconnection.
  if (con.isOpen())
    for (auto it = FBlocos.begin(); it != FBlocos.end(); ++it) it->Devolver(con, ChaveContasPessoa(it.key()));
  FBlocos.clear();
}

// Returns the person's existing account in the company, or opens one. Company, person and kind
// together identify it, so one person can hold an account for each kind.
qint64 TnContasPessoa::Conta(int empresa, int pessoa, QChar tipo) {
  TnDMConexao& con = nDMConexao();
  // In the caller's transaction the lookups stay prepared: a billing run makes
  // thousands of accounts, one statement text each.
  TransactionGuard guarda(con);
  const auto existente = con.PrimeiraLinha(
      QStringLiteral("select CONTACTB from PLANOESPEC where CODIGOEMPRESA = ? and CODIGOPESSOA = ? and TIPOPESSOA = ?"),
      {empresa, pessoa, QString(tipo)});
  if (existente && !existente->isEmpty()) {
    guarda.commit();
    return existente->at(0).toLongLong();
  }
  auto grupo = FGrupos.constFind(empresa);
  if (grupo == FGrupos.constEnd()) {
    const auto cfg = con.PrimeiraLinha(
        QStringLiteral("select p.CLASSIFCONTA from CFGPLANOESPEC c join PLANOESPEC p on p.CODIGOEMPRESA ="
                       " c.CODIGOEMPRESA and p.CONTACTB = c.CODIGOGRUPESSOA where c.CODIGOEMPRESA = ?"),
        {empresa});
    // A company without a configured group is cached as an empty string, so its absence is not
    // queried again for each person.
    grupo = FGrupos.insert(empresa, cfg && !cfg->isEmpty() ? cfg->at(0).toString().trimmed() : QString());
  }
  const QString& classifGrupo = *grupo;
  // A new account's code is drawn where no other program draws it: a billing
  // and another run may open accounts of one company at once. A walk of
  // thousands draws blocks, not one code each.
  auto bloco = FBlocos.find(empresa);
  if (bloco == FBlocos.end()) bloco = FBlocos.insert(empresa, CodigosReservados(64));
  // Gives the highest code already in the company's chart, or 0 for an empty one, for the block to
  // consult when drawing.
  const auto emUso = [&con, empresa]() -> qint64 {
    const auto maior = con.PrimeiraLinha(
        QStringLiteral("select coalesce(max(CONTACTB), 0) from PLANOESPEC where CODIGOEMPRESA = ?"), {empresa});
    return maior && !maior->isEmpty() ? maior->at(0).toLongLong() : 0;
  };
  const qint64 conta = bloco->Proximo(con, ChaveContasPessoa(empresa), emUso);
  QString nome;
  const auto p = con.PrimeiraLinha(QStringLiteral("select NOMEPESSOA from PESSOA where CODIGOPESSOA = ?"), {pessoa});
  if (p && !p->isEmpty()) nome = p->at(0).toString().trimmed();
  // A missing person or a blank name still gets a description: person 57 becomes "PESSOA 57".
  if (nome.isEmpty()) nome = QStringLiteral("PESSOA %1").arg(pessoa);
  con.ExecuteDirect(
      QStringLiteral("insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA,"
                     " TIPOCONTA, CODIGOPESSOA, TIPOPESSOA) values (?, ?, ?, ?, 2, ?, ?)"),
      {empresa, conta,
       classifGrupo.isEmpty() ? QString::number(conta) : classifGrupo + QLatin1Char('.') + QString::number(pessoa),
       nome.left(100), pessoa, QString(tipo)});
  guarda.commit();
  return conta;
}

}  // namespace kux
