#include "ZuliEnvioEmCurso.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/xml.h>

#include "ZuliNfseClasses.h"

using namespace platform;

namespace zuli::rps {

std::optional<EnvioEmCurso> EnvioPendente(int escritorio, const QString& serie, qint64 inicio, qint64 fim,
                                          qint64 lote) {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      "SELECT FIRST 1 NUMEROLOTERPS, SERIERPS, NUMERONSINICIO, NUMERONSFIM, DATAENVIO FROM LOTERPSENVIO"
      " WHERE CODIGOESCRIT = ? AND (NUMEROLOTERPS = ? OR (SERIERPS = ? AND NUMERONSINICIO <= ? AND NUMERONSFIM >= ?))"
      " ORDER BY DATAENVIO",
      {escritorio, lote, serie.trimmed(), fim, inicio});
  if (!q.next()) return std::nullopt;
  return EnvioEmCurso{escritorio,
                      q.value(0).toLongLong(),
                      q.value(1).toString().trimmed(),
                      q.value(2).toLongLong(),
                      q.value(3).toLongLong(),
                      q.value(4).toDateTime()};
}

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
  if (PegarNodePorNome(raiz, QStringLiteral("ListaMensagemRetorno")).isNull())
    return {RespostaRps::Desconhecida, {}, Vdconsts::text("ZuliSNfseRespostaIlegivel")};
  return {RespostaRps::Ausente, {}, {}};
}

void RegistrarEnvio(const EnvioEmCurso& envio) {
  // Called with no transaction open (the batch front end opens none), so the
  // record is committed before the batch leaves.
  TransactionGuard transacao;
  Nutildb::ExecutarSQLDireto("DELETE FROM LOTERPSENVIO WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?",
                             {envio.escritorio, envio.lote});
  Nutildb::ExecutarSQLDireto(
      "INSERT INTO LOTERPSENVIO (CODIGOESCRIT, NUMEROLOTERPS, SERIERPS, NUMERONSINICIO, NUMERONSFIM, DATAENVIO)"
      " VALUES (?, ?, ?, ?, ?, CURRENT_TIMESTAMP)",
      {envio.escritorio, envio.lote, envio.serie.trimmed(), envio.inicio, envio.fim});
  transacao.commit();
}

void ConcluirEnvio(int escritorio, qint64 lote) {
  TransactionGuard transacao;
  Nutildb::ExecutarSQLDireto("DELETE FROM LOTERPSENVIO WHERE CODIGOESCRIT = ? AND NUMEROLOTERPS = ?",
                             {escritorio, lote});
  transacao.commit();
}

}  // namespace zuli::rps
