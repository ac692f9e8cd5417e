/*
 * Keeps track of RPS batches on their way to the municipality and handles the query that settles
 * what became of one RPS. The table LOTERPSENVIO is the shared state: RegistrarEnvio writes a row,
 * EnvioPendente finds it and ConcluirEnvio removes it. For the query, PrestadorDoEscritorio
 * supplies the provider that MontarPedidoPorRps writes into the request, and LerRespostaPorRps
 * sorts the answer into one of three outcomes. Sending the request is left to the caller.
 */
#include "ZuliEnvioEmCurso.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/inscricao.h>
#include <platform/text.h>
#include <platform/messages.h>
#include <platform/xml.h>

#include "ZuliNfseClasses.h"

using namespace platform;

namespace zuli::rps {

// Two ranges meet when each starts no later than the other ends, hence `fim` bound before
// `inicio`. For RPS 10 to 20, a record of 15 to 30 matches and one of 21 to 30 does not. A record
// with the same lot matches whatever its series. Of several matches only the oldest is returned.
std::optional<EnvioEmCurso> EnvioPendente(int escritorio, const QString& serie, qint64 inicio, qint64 fim,
                                          qint64 lote) {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "SELECT FIRST 1 NUMEROLOTERPS, SERIERPS, NUMERONSINICIO, NUMERONSFIM, DATAENVIO FROM LOTERPSENVIO"
      " WHERE CODIGOESCRIT = ? AND (NUMEROLOTERPS = ? OR (SERIERPS = ? AND NUMERONSINICIO <= ? AND NUMERONSFIM >= ?))"
      " ORDER BY DATAENVIO",
      {escritorio, lote, serie.trimmed(), fim, inicio});
  if (!q.next()) return std::nullopt;
  // The values are positional: they must follow the member order of EnvioEmCurso as well as the
  // column order of the SELECT.
  return EnvioEmCurso{escritorio,
                      q.value(0).toLongLong(),
                      q.value(1).toString().trimmed(),
                      q.value(2).toLongLong(),
                      q.value(3).toLongLong(),
                      q.value(4).toDateTime()};
}

// Text that cannot be parsed becomes Desconhecida with the parser's message as the reason, instead
// of an exception.
RespostaRps LerRespostaPorRps(const QString& resposta, int escritorio) {
  TnXMLDocument doc;
  try {
    doc.LoadFromXML(resposta);
  } catch (const Error& e) {
    return {RespostaRps::Desconhecida, {}, e.mensagem()};
  } catch (const std::exception& e) {
    return {RespostaRps::Desconhecida, {}, QString::fromUtf8(e.what())};
  }
  const XmlNode raiz = doc.DocumentElement();
  if (raiz.isNull()) return {RespostaRps::Desconhecida, {}, Vdconsts::text("ZuliSNfseRespostaIlegivel")};
  const TNFSeGeradaArray nfses = zuli::nfse::LeitorNfseAbrasf().Exec(raiz, escritorio);
  if (!nfses.isEmpty()) return {RespostaRps::Emitida, nfses, {}};
  // Ausente needs a readable document with a message list and no NFS-e. Anything else stays
  // unknown, because taking it for an absent RPS could get the batch sent again.
  if (PegarNodePorNome(raiz, QStringLiteral("ListaMensagemRetorno")).isNull())
    return {RespostaRps::Desconhecida, {}, Vdconsts::text("ZuliSNfseRespostaIlegivel")};
  return {RespostaRps::Ausente, {}, {}};
}

// An office without an establishment row yields empty fields, not an error.
PrestadorRps PrestadorDoEscritorio(int escritorio) {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "SELECT ES.INSCRFEDERAL, ES.INSCRMUNIC FROM ESTAB ES JOIN ESCRITORIO E ON E.CODIGOEMPRESA = ES.CODIGOEMPRESA"
      " AND E.CODIGOESTAB = ES.CODIGOESTAB WHERE E.CODIGOESCRIT = ?",
      {escritorio});
  if (!q.next()) return {};
  return {Nutil::InscrFederalCanonica(q.value(0).toString()),
          Nutil::LimparStrToAlphaNumeric(q.value(1).toString().trimmed())};
}

QString MontarPedidoPorRps(const FormaPedidoRps& forma, qint64 numero, const QString& serie,
                           const PrestadorRps& prestador) {
  TnXMLDocument doc;
  XmlNode raiz = doc.CriarDocumento(QStringLiteral("ConsultarNfseRpsEnvio"), forma.namespaceUri);
  XmlNode id = raiz.AddChild(QStringLiteral("IdentificacaoRps"));
  id.AddChild(QStringLiteral("Numero"), QString::number(numero));
  id.AddChild(QStringLiteral("Serie"), serie.trimmed());
  id.AddChild(QStringLiteral("Tipo"), QStringLiteral("1"));
  XmlNode p = raiz.AddChild(QStringLiteral("Prestador"));
  (forma.cpfCnpj ? p.AddChild(QStringLiteral("CpfCnpj")) : p).AddChild(QStringLiteral("Cnpj"), prestador.cnpj);
  if (!prestador.inscricao.isEmpty()) p.AddChild(QStringLiteral("InscricaoMunicipal"), prestador.inscricao);
  return doc.XML(false);
}

void RegistrarEnvio(const EnvioEmCurso& envio) {
  // Called with no transaction open (the batch front end opens none), so the
  // record is committed before the batch leaves.
  TransactionGuard transacao;
  // Deleting first lets the same lot be recorded again with a new range and time. DATAENVIO comes
  // from the database clock; `envio.momento` is not used.
  Nutildb::ExecutarSQLDireto("DELETE FROM LOTERPSENVIO WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?",
                             {envio.escritorio, envio.lote});
  Nutildb::ExecutarSQLDireto(
      "INSERT INTO LOTERPSENVIO (CODIGOESCRIT, NUMEROLOTERPS, SERIERPS, NUMERONSINICIO, NUMERONSFIM, DATAENVIO)"
      " VALUES (?, ?, ?, ?, ?, CURRENT_TIMESTAMP)",
      {envio.escritorio, envio.lote, envio.serie.trimmed(), envio.inicio, envio.fim});
  transacao.commit();
}

// Office and lot alone identify the record here; series and range play no part.
void ConcluirEnvio(int escritorio, qint64 lote) {
  TransactionGuard transacao;
  Nutildb::ExecutarSQLDireto("DELETE FROM LOTERPSENVIO WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?",
                             {escritorio, lote});
  transacao.commit();
}

}  // namespace zuli::rps
