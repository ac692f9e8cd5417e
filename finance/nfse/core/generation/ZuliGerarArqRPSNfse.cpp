// The issued NFS-e written back into the invoice complements.
#include <platform/db.h>
#include <platform/nfse_sistema.h>

#include "ZuliGerarArqRPSContexto.h"

using namespace platform;

namespace zuli::rps {

namespace {

QVariant DataHora(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return {};
  QDateTime d = QDateTime::fromString(t, Qt::ISODate);
  if (!d.isValid()) {
    try {
      d = TnUtilNFSE::DateTimeXMLToDateTime(t);
    } catch (const Error&) {
    }
  }
  if (!d.isValid()) d = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  return d.isValid() ? QVariant(d) : QVariant();
}

}  // namespace

void AtualizarDadosServicoNotaComplem(const TNFSeGeradaArray& nfses) {
  if (nfses.isEmpty()) return;
  TransactionGuard transacao;
  for (const TNFSeGerada& n : nfses) {
    const int escritorio = n.codigoEscrit.trimmed().toInt();
    const bool protegeEstado2 = PegarSistemaNFSeEscritorio(escritorio) == SistemaNFSe::Sistema160;
    const QString verif = n.codigoVerificacao == QLatin1String("null") ? QString() : n.codigoVerificacao;
    const QVariant emissao = DataHora(n.dataEmissao);
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("UPDATE SERVICONOTACOMPLEM SET NFSESTATUS = ?, NFSECODIGOVERIF = ?, NFSEDATAEMISSAO = ?,"
                       " NFSENUMERO = ?, NFSECANCELAMENTODATA = ?, NFSECODIGOVERIFCANCEL = ?"
                       " WHERE CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?") +
            (protegeEstado2 ? QStringLiteral(" AND COALESCE(NFSESTATUS, '0') <> '2'") : QString()),
        {n.status, verif, emissao.isNull() ? QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) : emissao,
         n.numeroNfse, DataHora(n.dataCancelamento), n.codigoVerificacaoCancelamento, escritorio, n.serieRps,
         n.numeroRps.trimmed().toLongLong()});
  }
  transacao.commit();
}

}  // namespace zuli::rps
