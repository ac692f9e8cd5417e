/*
 * Matches the lines of a bank statement with the open cash entries of one account and records the
 * result. The rules, the parsed file, the statement lines and the cash entries are loaded into
 * lists held by one shared object; ConciliarArquivo then pairs them into groups, and
 * SalvarConciliacao writes the groups. The order counts: CarregarArquivo has to come before
 * CarregarExtrato, which uses up the parsed lines, and matching needs all the lists. Configuration
 * problems are collected in Mensagens and an unreadable file is thrown, while a failed save undoes
 * its writes and ends as a message.
 */
#include "KuxConciliacaoBancaria.h"

#include <platform/error.h>
#include <platform/files.h>
#include <platform/finance/functions.h>
#include <platform/finance/texts.h>
#include <platform/finance/transaction.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>

using platform::Decimal;
using platform::Error;

namespace kux {

namespace {

// The rule's complement with the line's document and description. A mark the
// line leaves empty goes with the words that lead to it since the previous
// mark: "[DESBAN] doc [NUMDOC]" without a document reads "TARIFA COBRANCA".
QString PreencherComplemento(const QString& modelo, const TnExtrato& e) {
  // Static, so the pattern is compiled once and not for each statement line.
  static const QRegularExpression marca(QStringLiteral("\\[(NUMDOC|DESBAN)\\]"),
                                        QRegularExpression::CaseInsensitiveOption);
  QString texto;
  qsizetype desde = 0;
  for (auto it = marca.globalMatch(modelo); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const bool documento = m.captured(1).compare(QLatin1String("NUMDOC"), Qt::CaseInsensitive) == 0;
    const QString valor = (documento ? e.NumeroDocumento : e.HistoricoExtrato).trimmed();
    // The text before a mark is added together with the mark's value or not at all. With document
    // 123, "[DESBAN] doc [NUMDOC]" gives "TARIFA COBRANCA doc 123".
    if (!valor.isEmpty()) texto += modelo.mid(desde, m.capturedStart() - desde) + valor;
    // Moves on past a skipped mark as well; otherwise the dropped words would come back in front
    // of the next one.
    desde = m.capturedEnd();
  }
  // Words after the last mark stay even when that mark was empty. simplified() then closes the
  // gaps left by what was dropped.
  return (texto + modelo.mid(desde)).simplified();
}

}  // namespace

// Compares without regard to case or repeated spaces. "TARIFA" fits "TARIFA COBRANCA" as a
// beginning and as any part, but not as the whole text.
bool DescricaoConfere(int avaliar, const QString& descricao, const QString& texto) {
  const QString d = descricao.simplified(), t = texto.simplified();
  // An empty description must be refused here: every text starts with and contains the empty
  // string, so such a rule would catch every line.
  if (d.isEmpty()) return false;
  switch (avaliar) {
    case static_cast<int>(TAvaliarDescr::adTextoInteiro):
      return t.compare(d, Qt::CaseInsensitive) == 0;
    case static_cast<int>(TAvaliarDescr::adInicio):
      return t.startsWith(d, Qt::CaseInsensitive);
    case static_cast<int>(TAvaliarDescr::adQualquerParte):
      return t.contains(d, Qt::CaseInsensitive);
    // The mode comes from the database as a plain number; an unknown one matches nothing.
    default:
      return false;
  }
}

TnConciliacaoBancaria& TnConciliacaoBancaria::GetInstance() {
  static TnConciliacaoBancaria instancia;
  return instancia;
}

// Returns a reference so that a caller can set the hook. While empty it is skipped; otherwise
// salvarGrupos calls it with each group's index inside the open transaction, so an exception
// thrown from it tests the rollback.
std::function<void(int)>& TnConciliacaoBancaria::GanchoTeste() {
  static std::function<void(int)> gancho;
  return gancho;
}

// Empties the loaded data and the results. The settings, such as account, offices, dates and file
// path, are left as they are.
void TnConciliacaoBancaria::Clear() {
  Caixas.clear();
  Extratos.clear();
  CaixasExtratos.clear();
  Mensagens.clear();
  TransacoesGeradas.clear();
  FRegras.clear();
  FLidas.clear();
}

// Reads the office list typed as text, separated by semicolons, commas or spaces. Anything not a
// positive number is dropped, and so are repeats: "2; 1,2 x 0" gives 2 and 1. An empty result
// means no restriction by office.
QList<int> TnConciliacaoBancaria::escritorios() const {
  QList<int> saida;
  for (const QString& p : Escritorios.split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int e = p.toInt(&ok);
    if (ok && e > 0 && !saida.contains(e)) saida << e;
  }
  return saida;
}

// Reloads the rules and collects the problems found. A bad bank account ends the work at once,
// while problems in single rules are all gathered so that they can be shown together. A rule with
// a problem is still added to the list, so the caller has to look at Mensagens.
void TnConciliacaoBancaria::CarregarConfiguracao() {
  Mensagens.clear();
  FRegras.clear();
  auto erro = [this](const QString& t) { Mensagens.push_back({t, TnTipoMensagem::ntMsgErro}); };
  if (CodigoConta <= 0) {
    erro(TKuxMensagens::ContaPlanoNaoPossuiContaBancaria());
    return;
  }
  const auto conta =
      FConexao.PrimeiraLinha(QStringLiteral("select TIPOCONTA from KUXCONTA where CODIGOCONTA = ?"), {CodigoConta});
  // Covers an account that does not exist and one whose type is not 2; a null type reads as 0 and
  // is refused too.
  if (!conta || conta->value(0).toInt() != 2) {
    erro(QStringLiteral("Conta %1 da conta bancária: %2").arg(CodigoConta).arg(TKuxMensagens::ContaAnalitica()));
    return;
  }
  // Left joins, so that a rule whose history or contra account is missing still comes back and can
  // be reported. An inner join would make it vanish silently.
  QSqlQuery q = FConexao.ExecuteQuery(
      QStringLiteral("select C.CODIGOCOMPLEMENTO, C.TIPOCONCILIACAO, C.CODIGOHISTCTB, H.DESCRHISTCTB, C.COMPLHISTCTB,"
                     " C.CODIGOCONTACPART, K.TIPOCONTA, K.DESCRCONTA from KUXCBCOMPLEMENTO C"
                     " left join KUXHISTORICO H on H.CODIGOHISTCTB = C.CODIGOHISTCTB"
                     " left join KUXCONTA K on K.CODIGOCONTA = C.CODIGOCONTACPART order by C.CODIGOCOMPLEMENTO"));
  // Maps a rule's code to its position in FRegras. Positions stay right while the vector grows,
  // which pointers to its elements would not.
  std::map<int, size_t> indice;
  while (q.next()) {
    Regra r;
    r.codigo = q.value(0).toInt();
    r.tipo = q.value(1).toInt();
    // Only rules of kind 2 create entries, so only they need a history and a contra account. The
    // others just steer the search among existing entries.
    if (r.tipo == 2) {
      r.codigoHist = q.value(2).toInt();
      r.historico = q.value(3).toString().trimmed();
      r.complemento = q.value(4).toString();
      r.contraPartida = q.value(5).toInt();
      r.descrContraPartida = q.value(7).toString().trimmed();
      // Null in the first column means the rule names no history; null in the second, with a code
      // present, means that the code has no row.
      if (q.value(2).isNull() || q.value(3).isNull())
        erro(QStringLiteral("Regra de conciliação %1: %2").arg(r.codigo).arg(TKuxMensagens::HistoricoNaoLocalizado()));
      // A contra account that was not found gives a null type, which reads as 0, so it is reported
      // here as well.
      if (q.value(6).toInt() != 2)
        erro(QStringLiteral("Regra de conciliação %1, conta de contrapartida %2: %3")
                 .arg(r.codigo)
                 .arg(r.contraPartida)
                 .arg(TKuxMensagens::ContaAnalitica()));
    }
    // Must come before the push: the current size is the position the rule is about to take.
    indice[r.codigo] = FRegras.size();
    FRegras.push_back(std::move(r));
  }
  // The cash histories and the statement descriptions are attached to their rules in two further
  // queries, which avoids multiplying rows in one join. Rows whose rule is not in the index are
  // passed over.
  QSqlQuery cx = FConexao.ExecuteQuery(
      QStringLiteral("select CODIGOCOMPLEMENTO, CODIGOHISTCTB from KUXCBCOMPLEMENTOCX order by 1, 2"));
  while (cx.next())
    if (auto it = indice.find(cx.value(0).toInt()); it != indice.end())
      FRegras[it->second].historicosCaixa.push_back(cx.value(1).toInt());
  QSqlQuery ex = FConexao.ExecuteQuery(QStringLiteral(
      "select X.CODIGOCOMPLEMENTO, X.AVALIARDESCR, E.DESCREXTRATO from KUXCBCOMPLEMENTOEX X"
      " join KUXCBEXTRATO E on E.CODIGOEXTRATO = X.CODIGOEXTRATO order by X.CODIGOCOMPLEMENTO, X.CODIGOEXTRATO"));
  while (ex.next())
    if (auto it = indice.find(ex.value(0).toInt()); it != indice.end())
      FRegras[it->second].descricoes.emplace_back(ex.value(1).toInt(), ex.value(2).toString());
}

// Checks the file and parses it into FLidas. The old lines are cleared first, so a refused file
// does not leave the previous statement behind.
void TnConciliacaoBancaria::CarregarArquivo() {
  FLidas.clear();
  const QFileInfo info(CaminhoArquivo);
  if (CaminhoArquivo.isEmpty() || !info.exists())
    throw Error(QStringLiteral("Não foi possível abrir o arquivo do extrato \"%1\".").arg(CaminhoArquivo));
  // A device or a pipe never ends (/dev/zero); a statement larger than the
  // bound is refused before it is read, so the reading's memory stays bounded.
  if (!info.isFile())
    throw Error(
        QStringLiteral("\"%1\" não é um arquivo de extrato: dispositivos e pipes não são lidos.").arg(CaminhoArquivo));
  // A file of exactly the maximum size is still accepted.
  if (info.size() > TamanhoMaximoExtrato)
    throw Error(QStringLiteral("O arquivo do extrato \"%1\" passa de %2 MiB, o maior que se lê.")
                    .arg(CaminhoArquivo)
                    .arg(TamanhoMaximoExtrato / (1024 * 1024)));
  // The limit is passed to the read as well, since the file can grow after its size was checked.
  FLidas = extrato::LerExtrato(TipoArquivo, platform::Nutilarquivo::LerBytes(CaminhoArquivo, TamanhoMaximoExtrato));
}

// Gives a statement line a key that comes out the same on every import, so saved lines can be
// recognised. With a FITID, the account and the FITID suffice. Without one, all the fields count,
// plus ordem, which tells identical lines apart. Changing the composition would make lines already
// recorded look new.
QString TnConciliacaoBancaria::Identidade(int codigoConta, const extrato::LinhaLida& l, int ordem) {
  const QString base = l.fitid.isEmpty() ? QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                               .arg(codigoConta)
                                               .arg(l.data.toString(Qt::ISODate))
                                               .arg(l.tipoMov)
                                               .arg(l.valor.toString(), l.descricao, l.documento)
                                               .arg(ordem)
                                         : QStringLiteral("%1|FITID|%2").arg(codigoConta).arg(l.fitid);
  // Account, then 16 bytes of the digest: 30 characters at most.
  const QByteArray digest = QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Sha1).left(16);
  // Without padding, 16 bytes take 22 base64 characters. With the colon that leaves 7 digits for
  // the account within the 30. The account stays readable in front because CarregarExtrato
  // searches by that prefix.
  return QStringLiteral("%1:%2")
      .arg(codigoConta)
      .arg(QString::fromLatin1(digest.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals)));
}

// Turns the parsed lines into statement lines and leaves out those saved before. It empties
// FLidas, so calling it again without CarregarArquivo gives an empty statement.
void TnConciliacaoBancaria::CarregarExtrato() {
  Extratos.clear();
  // Counts how often the same content has been seen so far in this file.
  QHash<QString, int> vistos;
  int numero = 0;
  for (const extrato::LinhaLida& l : FLidas) {
    auto e = std::make_shared<TnExtrato>();
    // Numbered before the saved lines are removed, so the number keeps the line's position in the
    // file and the list can have gaps.
    e->CodigoExtrato = ++numero;
    e->DataExtrato = l.data;
    e->TipoMovCaixa = l.tipoMov;
    e->ValorExtrato = l.valor;
    // Shortened for the statement line only; the identity is computed from the full description.
    e->HistoricoExtrato = l.descricao.left(100);
    e->NumeroDocumento = l.documento;
    e->NumeroCheque = l.documento.left(30);
    const QString chave = QStringLiteral("%1|%2|%3|%4|%5|%6")
                              .arg(l.fitid, l.data.toString(Qt::ISODate))
                              .arg(l.tipoMov)
                              .arg(l.valor.toString(), l.descricao, l.documento);
    // The post-increment gives 0 to the first of several equal lines, 1 to the second, and so on.
    // Two equal fees on one day thus get two identities, and the same two again when the file is
    // reloaded, as only equal lines are counted.
    e->Identidade = Identidade(CodigoConta, l, vistos[chave]++);
    Extratos.push_back(std::move(e));
  }
  // The file's lines live on in the statement: not twice over in memory.
  std::vector<extrato::LinhaLida>().swap(FLidas);
  if (CodigoConta <= 0 || Extratos.empty()) return;
  // Lines a save already recorded are not offered again: the account's
  // identities share its prefix, read at once.
  QSet<QString> salvos;
  // The colon belongs to the prefix: without it, a search for account 1 would also bring the lines
  // of account 10.
  QSqlQuery q = FConexao.ExecuteQuery(QStringLiteral("select HASHCODE from KUXEXTRATO where HASHCODE starting with ?"),
                                      {QStringLiteral("%1:").arg(CodigoConta)});
  while (q.next()) salvos.insert(q.value(0).toString());
  std::erase_if(Extratos, [&](const ExtratoPtr& e) { return salvos.contains(e->Identidade); });
}

// Loads the account's entries that still have something to reconcile, limited by the offices and
// dates that were set. Entries flagged as closed are left out by the query, those whose recorded
// parts already cover the value by the loop below.
void TnConciliacaoBancaria::CarregarCaixa() {
  Caixas.clear();
  QString sql = QStringLiteral(
      "select CX.CODIGOESCRIT, CX.CODIGOCAIXA, CX.DATACAIXA, CX.TIPOMOVCAIXA, CX.CODIGOCONTA, K.DESCRCONTA,"
      " CX.CODIGOHISTCTB, H.DESCRHISTCTB, CX.HISTORICOCAIXA, CX.VALORCAIXA,"
      " (select sum(P.VALORCONCILIADO) from KUXCAIXACONCILIADO P"
      "   where P.CODIGOESCRIT = CX.CODIGOESCRIT and P.CODIGOCAIXA = CX.CODIGOCAIXA)"
      " from KUXCAIXA CX left join KUXCONTA K on K.CODIGOCONTA = CX.CODIGOCONTA"
      " left join KUXHISTORICO H on H.CODIGOHISTCTB = CX.CODIGOHISTCTB"
      " where CX.CODIGOCONTA = ? and coalesce(CX.LCTOCONCICAIXA, 0) = 0");
  // The values must be appended in the order of the question marks: account, offices, first date,
  // last date.
  QVariantList binds{CodigoConta};
  const QList<int> escrit = escritorios();
  if (!escrit.isEmpty()) {
    QStringList marcas;
    for (int e : escrit) {
      marcas << QStringLiteral("?");
      binds << e;
    }
    sql += QStringLiteral(" and CX.CODIGOESCRIT in (%1)").arg(marcas.join(u','));
  }
  // Both limits are inclusive and each is optional; an invalid date leaves that side open.
  if (DataInicial.isValid()) {
    sql += QStringLiteral(" and CX.DATACAIXA >= ?");
    binds << DataInicial;
  }
  if (DataFinal.isValid()) {
    sql += QStringLiteral(" and CX.DATACAIXA <= ?");
    binds << DataFinal;
  }
  // This order also settles ties in ConciliarArquivo, which takes the first of equally good
  // candidates.
  sql += QStringLiteral(" order by CX.DATACAIXA, CX.TIPOMOVCAIXA, CX.CODIGOESCRIT, CX.CODIGOCAIXA");
  QSqlQuery q = FConexao.ExecuteQuery(sql, binds);
  // An account's and a history's names repeat over thousands of entries: kept once.
  QHash<QString, QString> nomes;
  // Returns the copy stored first. QString shares its buffer between copies, so equal names over
  // many entries take up memory once.
  const auto unico = [&nomes](const QString& texto) {
    const auto it = nomes.constFind(texto);
    return it != nomes.constEnd() ? *it : *nomes.insert(texto, texto);
  };
  while (q.next()) {
    auto c = std::make_shared<TnCaixa>();
    c->CodigoEscrit = q.value(0).toInt();
    c->CodigoCaixa = q.value(1).toInt();
    c->DataCaixa = q.value(2).toDate();
    c->TipoMovCaixa = q.value(3).toInt();
    c->CodigoConta = q.value(4).toInt();
    c->DescrConta = unico(q.value(5).toString().trimmed());
    c->CodigoHistCtb = q.value(6).toInt();
    c->Historico = unico(q.value(7).toString().trimmed());
    c->Complemento = q.value(8).toString();
    c->ValorCaixa = Decimal::fromVariant(q.value(9));
    c->ValorConciliado = Decimal::fromVariant(q.value(10));
    // Keeps the amount as stored in the database, while ValorConciliado goes up when
    // ConciliarArquivo matches the entry.
    c->ValorConciliadoGravado = c->ValorConciliado;
    // An entry of 100 with 30 reconciled stays in the list with 70 open; with 100 reconciled it is
    // skipped even if its flag was not set.
    if (c->ValorConciliado >= c->ValorCaixa) continue;
    Caixas.push_back(std::move(c));
  }
}

// The first matching rule wins, in order of code, and any one of its descriptions is enough. The
// pointer leads into FRegras and is valid until the rules are reloaded or cleared.
const TnConciliacaoBancaria::Regra* TnConciliacaoBancaria::regraDe(const TnExtrato& e) const {
  for (const Regra& r : FRegras)
    for (const auto& [avaliar, texto] : r.descricoes)
      if (DescricaoConfere(avaliar, texto, e.HistoricoExtrato)) return &r;
  return nullptr;
}

// Pairs each open statement line with one cash entry, or with a new entry when a kind 2 rule
// applies, and makes a group of the two. A line that finds no partner stays open. Lines and
// entries already matched are passed over, so running it again does not pair them twice.
void TnConciliacaoBancaria::ConciliarArquivo() {
  // Open entries by kind and open rest, each taken once.
  QHash<QString, std::vector<CaixaPtr>> livres;
  // Rounded and normalised, so that 100 and 100.00 give the same key.
  auto chave = [](int tipo, const Decimal& valor) {
    return QStringLiteral("%1|%2").arg(tipo).arg(platform::Nutil::RoundValor(valor, 2).normalized().toString());
  };
  // An entry is filed under its open rest, not its full value: one of 100 with 30 reconciled is
  // found by a statement line of 70.
  for (const CaixaPtr& c : Caixas)
    if (c->Conciliado == 0 && c->ValorConciliar.isZero())
      livres[chave(c->TipoMovCaixa, c->ValorCaixa - c->ValorConciliado)].push_back(c);
  const QList<int> escrit = escritorios();
  for (const ExtratoPtr& e : Extratos) {
    if (e->Conciliado != 0) continue;
    const Regra* regra = regraDe(*e);
    CaixaPtr escolhido;
    if (regra && regra->tipo == 2) {
      escolhido = std::make_shared<TnCaixa>();
      // With one office chosen the new entry belongs to it. Otherwise the office is unknown and
      // stays 0, which SalvarConciliacao refuses until it is filled in.
      escolhido->CodigoEscrit = escrit.size() == 1 ? escrit.first() : 0;
      escolhido->DataCaixa = e->DataExtrato;
      escolhido->TipoMovCaixa = e->TipoMovCaixa;
      escolhido->CodigoConta = regra->contraPartida;
      escolhido->DescrConta = regra->descrContraPartida;
      escolhido->CodigoHistCtb = regra->codigoHist;
      escolhido->Historico = regra->historico;
      escolhido->Complemento = PreencherComplemento(regra->complemento, *e).left(300);
      escolhido->ValorCaixa = e->ValorExtrato;
      escolhido->Origem = 2;
    } else {
      // The sign is reversed because the statement and the account's own cash entries record a
      // movement with opposite signs. The amount must agree exactly, to the cent.
      auto it = livres.find(chave(-e->TipoMovCaixa, e->ValorExtrato));
      if (it == livres.end()) continue;
      std::vector<CaixaPtr>& candidatos = it.value();
      auto achado = candidatos.end();
      if (regra) {
        // The rule's histories, the nearest date first.
        qint64 melhor = -1;
        for (auto c = candidatos.begin(); c != candidatos.end(); ++c) {
          if (std::find(regra->historicosCaixa.begin(), regra->historicosCaixa.end(), (*c)->CodigoHistCtb) ==
              regra->historicosCaixa.end())
            continue;
          const qint64 distancia = std::abs((*c)->DataCaixa.daysTo(e->DataExtrato));
          if (melhor < 0 || distancia < melhor) {
            melhor = distancia;
            achado = c;
          }
        }
      }
      // Reached without a rule, or when none of the rule's histories is among the candidates. Any
      // history will then do, but the date must be the same.
      if (achado == candidatos.end())
        achado = std::find_if(candidatos.begin(), candidatos.end(),
                              [&](const CaixaPtr& c) { return c->DataCaixa == e->DataExtrato; });
      if (achado == candidatos.end()) continue;
      // Copied before the erase, which invalidates the iterator. Taking the entry out of the
      // candidates keeps a second line of the same amount from using it again.
      escolhido = *achado;
      candidatos.erase(achado);
    }
    auto grupo = std::make_shared<TnCaixaExtrato>();
    // A stored entry gives its open rest, a new one its whole value. Of 100 with 30 reconciled, 70
    // is set here and the reconciled amount then rises to 100. The rest must be worked out before
    // that increase, or it would come out as zero.
    escolhido->ValorConciliar =
        escolhido->CodigoCaixa > 0 ? escolhido->ValorCaixa - escolhido->ValorConciliado : escolhido->ValorCaixa;
    if (escolhido->CodigoCaixa > 0) escolhido->ValorConciliado += escolhido->ValorConciliar;
    escolhido->Conciliado = 1;
    e->Conciliado = 1;
    grupo->AddCaixa(escolhido);
    grupo->AddExtrato(e);
    CaixasExtratos.push_back(std::move(grupo));
  }
}

// A plain search by HashCode that gives nullptr when nothing fits, like the two lookups that
// follow.
CaixaPtr TnConciliacaoBancaria::GetCaixa(int hash) const {
  for (const CaixaPtr& c : Caixas)
    if (c->HashCode == hash) return c;
  return nullptr;
}

ExtratoPtr TnConciliacaoBancaria::GetExtrato(int hash) const {
  for (const ExtratoPtr& e : Extratos)
    if (e->HashCode == hash) return e;
  return nullptr;
}

GrupoPtr TnConciliacaoBancaria::GetCaixaExtrato(int hash) const {
  for (const GrupoPtr& g : CaixasExtratos)
    if (g->HashCode == hash) return g;
  return nullptr;
}

// Takes the group off the list and does nothing else: the marks and amounts set on its entries and
// statement lines are not reset here. An unknown hash changes nothing.
void TnConciliacaoBancaria::DelCaixaExtrato(int hash) {
  std::erase_if(CaixasExtratos, [hash](const GrupoPtr& g) { return g->HashCode == hash; });
}

// Saves all groups or none, and reports failures in Mensagens instead of throwing.
void TnConciliacaoBancaria::SalvarConciliacao(platform::TnFraProgresso* progresso) {
  Mensagens.clear();
  TransacoesGeradas.clear();
  // Checked before anything is written. New entries have code 0 and need an office, because
  // salvarGrupos creates one transaction per office.
  for (const GrupoPtr& g : CaixasExtratos)
    for (const CaixaPtr& c : g->Caixas)
      if (c->CodigoCaixa == 0 && c->CodigoEscrit <= 0) {
        Mensagens.push_back({QStringLiteral("Há Lançamentos de Caixa sem Informação do Escritório. Configure Através "
                                            "do Botão Adicionar Caixa/Extrato (F6)"),
                             TnTipoMensagem::ntMsgErro});
        return;
      }
  try {
    salvarGrupos(progresso);
  } catch (const std::exception& e) {
    // The numbers gathered so far belong to transactions that were rolled back, so they must not
    // be shown as created.
    TransacoesGeradas.clear();
    const auto* p = dynamic_cast<const Error*>(&e);
    Mensagens.push_back(
        {QStringLiteral("A conciliação não foi gravada: %1").arg(p ? p->mensagem() : QString::fromUtf8(e.what())),
         TnTipoMensagem::ntMsgErro});
  }
}

// Writes everything inside one database transaction, in three stages: it checks the groups and
// sorts their entries, records the parts of stored entries, then creates the new ones. An
// exception at any point leaves before the commit and undoes it all.
void TnConciliacaoBancaria::salvarGrupos(platform::TnFraProgresso* progresso) {
  platform::TransactionGuard guarda(FConexao);
  if (progresso) progresso->ConfigurarProgressoTotal(static_cast<int>(CaixasExtratos.size()));
  // Entries to create, by office: one transaction of kind 4 each.
  std::map<int, std::vector<std::pair<CaixaPtr, GrupoPtr>>> novos;
  // Reconciled parts of each stored entry, summed over the groups.
  std::map<std::pair<int, int>, std::pair<CaixaPtr, Decimal>> partes;
  int n = 0;
  for (const GrupoPtr& g : CaixasExtratos) {
    if (GanchoTeste()) GanchoTeste()(n);
    ++n;
    if (progresso) progresso->IncProgressoTotal();
    Decimal totalCaixa, totalExtrato;
    // A new entry without an amount to reconcile counts with its full value; a stored one counts
    // with the part chosen for this group.
    for (const CaixaPtr& c : g->Caixas)
      totalCaixa += c->ValorConciliar.isZero() && c->CodigoCaixa == 0 ? c->ValorCaixa : c->ValorConciliar;
    for (const ExtratoPtr& e : g->Extratos) totalExtrato += e->ValorExtrato;
    // Both sides must be present and agree to the cent: entries of 60 and 40 balance one line of
    // 100. Later steps take the first element of each side and rely on this check.
    if (g->Caixas.empty() || g->Extratos.empty() ||
        platform::Nutil::RoundValor(totalCaixa, 2) != platform::Nutil::RoundValor(totalExtrato, 2))
      throw Error(TKuxMensagens::ValorCaixaDiferenteValorExtrato());
    for (const CaixaPtr& c : g->Caixas) {
      if (c->CodigoCaixa == 0) {
        // The group goes along with the entry, since its statement line gives the date and its
        // HashCode later leads to the transaction created.
        novos[c->CodigoEscrit].emplace_back(c, g);
        continue;
      }
      // The same entry can be spread over several groups. Parts of 30 and 50 become a single
      // record of 80, checked once against the entry's value.
      auto& p = partes[{c->CodigoEscrit, c->CodigoCaixa}];
      p.first = c;
      p.second += platform::Nutil::RoundValor(c->ValorConciliar, 2);
    }
  }
  // The map goes through the entries by office and code, so concurrent saves lock rows in the same
  // order and are less likely to block each other.
  for (const auto& [chave, parte] : partes) {
    const auto& [escrit, codigo] = chave;
    // Locked, so that two users cannot reconcile the same entry past its value.
    const auto linha =
        FConexao.PrimeiraLinha(QStringLiteral("select VALORCAIXA, coalesce(LCTOCONCICAIXA, 0) from KUXCAIXA"
                                              " where CODIGOESCRIT = ? and CODIGOCAIXA = ? with lock"),
                               {escrit, codigo});
    if (!linha) throw Error(QStringLiteral("O lançamento de caixa %1 não existe mais.").arg(codigo));
    const Decimal valor = Decimal::fromVariant(linha->value(0));
    const auto ja = FConexao.PrimeiraLinha(
        QStringLiteral("select coalesce(sum(VALORCONCILIADO), 0), coalesce(max(SEQCONCILIACAO), 0)"
                       " from KUXCAIXACONCILIADO where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
        {escrit, codigo});
    // Read from the database after the lock, not from the amounts loaded earlier, which another
    // user may have overtaken in the meantime.
    const Decimal total = Decimal::fromVariant(ja->value(0)) + parte.second;
    // For an entry of 100 with 30 recorded, a new part of 70 is accepted and one of 80 is refused,
    // since the total would be 110.
    if (linha->value(1).toInt() != 0 || total > valor)
      throw Error(QStringLiteral("O lançamento de caixa %1 já foi conciliado por outra conciliação.").arg(codigo));
    // The next sequence number is the highest plus one, which two saves cannot both take while the
    // entry's row is locked.
    FConexao.ExecuteDirect(QStringLiteral("insert into KUXCAIXACONCILIADO (CODIGOESCRIT, CODIGOCAIXA, SEQCONCILIACAO,"
                                          " VALORCONCILIADO) values (?, ?, ?, ?)"),
                           {escrit, codigo, ja->value(1).toInt() + 1, parte.second.toVariant()});
    // Closed only when the full value is reached; until then CarregarCaixa goes on offering the
    // rest.
    if (total == valor)
      FConexao.ExecuteDirect(
          QStringLiteral("update KUXCAIXA set LCTOCONCICAIXA = 1 where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
          {escrit, codigo});
  }
  QHash<int, int> acertoDoGrupo;
  for (const auto& [escrit, itens] : novos) {
    TTransacao t(FConexao);
    t.CodigoEscrit = escrit;
    t.TipoAcerto = TTipoAcerto::taConcBanc;
    t.Finalidade = TFinalidadeAcerto::tsMovimentacao;
    t.DataTransacao = itens.front().second->Extratos.front()->DataExtrato;
    // Pointers to the bank accounts inside t, kept because their entry codes are needed after the
    // save. This relies on t not moving its accounts as more are added.
    std::vector<TConta*> bancos;
    for (const auto& [c, g] : itens) {
      const QDate data = g->Extratos.front()->DataExtrato;
      // The transaction takes the latest statement date among its groups, while each entry keeps
      // the date of its own.
      if (data > t.DataTransacao) t.DataTransacao = data;
      TConta& contra = t.NovaContaOrigem();
      if (!contra.SetCodigoConta(c->CodigoConta, FConexao))
        throw Error(QStringLiteral("Conta %1: %2").arg(c->CodigoConta).arg(TKuxMensagens::ContaNaoLocalizada()));
      contra.CodigoEscrit = escrit;
      contra.DataCaixa = data;
      // The contra account gets the entry's sign and the bank account the opposite one, with the
      // same value, so each pair balances. This also gives the bank side the sign that
      // ConciliarArquivo looks for among stored entries.
      contra.TipoMovimento = c->TipoMovCaixa;
      contra.CodigoHistCtb = c->CodigoHistCtb;
      contra.ComplementoHistorico = c->Complemento;
      contra.HistoricoCaixa = c->Complemento.left(300);
      contra.SetValorConta(c->ValorCaixa);
      TConta& banco = t.NovaContaDestino();
      if (!banco.SetCodigoConta(CodigoConta, FConexao))
        throw Error(QStringLiteral("Conta %1: %2").arg(CodigoConta).arg(TKuxMensagens::ContaNaoLocalizada()));
      banco.CodigoEscrit = escrit;
      banco.DataCaixa = data;
      banco.TipoMovimento = -c->TipoMovCaixa;
      banco.CodigoHistCtb = c->CodigoHistCtb;
      banco.ComplementoHistorico = c->Complemento;
      banco.HistoricoCaixa = c->Complemento.left(300);
      banco.SetValorConta(c->ValorCaixa);
      bancos.push_back(&banco);
    }
    // The totals are brought up to date once all pairs are in, before the save.
    t.RecalcularTotais();
    // Salvar reports failure by its result and its messages. They are turned into an exception so
    // that the whole save is rolled back and the texts reach the user.
    if (!t.Salvar()) {
      QStringList textos;
      for (const TMensagem& m : t.Mensagens()) textos << m.Mensagem;
      throw Error(textos.join(QStringLiteral("; ")));
    }
    // The bank entries just created come from the statement itself, so they are closed at once;
    // left open, CarregarCaixa would offer them for matching again.
    for (TConta* b : bancos)
      FConexao.ExecuteDirect(
          QStringLiteral("update KUXCAIXA set LCTOCONCICAIXA = 1 where CODIGOESCRIT = ? and CODIGOCAIXA = ?"),
          {escrit, b->CodigoCaixa});
    // If a group has new entries in several offices, the transaction of the last office processed
    // is the one kept for it.
    for (const auto& [c, g] : itens) acertoDoGrupo.insert(g->HashCode, t.CodigoTransacao);
    TransacoesGeradas.push_back(t.CodigoTransacao);
  }
  // Records every matched line's identity, which is what CarregarExtrato checks on the next
  // import. The office is that of the group's first entry. The transaction stays null for groups
  // made up of stored entries alone, since nothing was created for them.
  for (const GrupoPtr& g : CaixasExtratos) {
    const int escrit = g->Caixas.front()->CodigoEscrit;
    for (const ExtratoPtr& e : g->Extratos)
      FConexao.ExecuteDirect(
          QStringLiteral("insert into KUXEXTRATO (HASHCODE, CODIGOESCRIT, CODIGOACERTO) values (?, ?, ?)"),
          {e->Identidade, escrit > 0 ? QVariant(escrit) : QVariant(),
           acertoDoGrupo.contains(g->HashCode) ? QVariant(acertoDoGrupo.value(g->HashCode)) : QVariant()});
  }
  // The last step, so that nothing remains in the database if anything above has failed.
  guarda.commit();
}

}  // namespace kux
