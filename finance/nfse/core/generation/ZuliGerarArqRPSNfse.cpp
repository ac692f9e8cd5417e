// The issued NFS-e written back into the invoice complements.
#include <platform/text.h>
#include <platform/db.h>
#include <platform/messages.h>
#include <platform/nfse_sistema.h>

#include "ZuliGerarArqRPSContexto.h"
#include "ZuliNfseClasses.h"

using namespace platform;

namespace zuli::rps {

namespace {

QVariant DataHora(const QString& texto) {
  const auto d = zuli::nfse::TnNfseUtils::LerDataHora(texto);
  return d ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDateTime));
}

}  // namespace

void AtualizarDadosServicoNotaComplem(ContextoRps& ctx, const TNFSeGeradaArray& nfses) {
  if (nfses.isEmpty()) return;
  QStringList avisos;
  TransactionGuard transacao;
  for (const TNFSeGerada& n : nfses) {
    const int escritorio = n.codigoEscrit.trimmed().toInt();
    const bool protegeEstado2 = PegarSistemaNFSeEscritorio(escritorio) == SistemaNFSe::Sistema160;
    const QString verif = n.codigoVerificacao == QLatin1String("null") ? QString() : n.codigoVerificacao;
    // The answer's texts pass the rule of every value from outside before they are kept.
    QString recusa;
    for (const auto& [valor, campo] :
         {std::pair{n.numeroNfse, "Número da NFS-e"}, std::pair{verif, "Código de verificação"},
          std::pair{n.codigoVerificacaoCancelamento, "Código de verificação do cancelamento"}})
      if (recusa.isEmpty()) recusa = Nutil::RecusaDoTextoDeFora(valor, QString::fromUtf8(campo));
    if (!recusa.isEmpty()) {
      avisos
          << QStringLiteral("A resposta do RPS %1 série %2 não foi gravada: %3").arg(n.numeroRps, n.serieRps, recusa);
      continue;
    }
    // An NFS-e the municipality issued without a date we can read is kept
    // without one, never with the zero date.
    const QVariant emissao = DataHora(n.dataEmissao);
    if (emissao.isNull())
      avisos << Vdconsts::text("ZuliSConsultaDataIlegivel", n.dataEmissao.trimmed(), n.numeroNfse, n.numeroRps,
                               n.serieRps);
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("UPDATE SERVICONOTACOMPLEM SET NFSESTATUS = ?, NFSECODIGOVERIF = ?, NFSEDATAEMISSAO = ?,"
                       " NFSENUMERO = ?, NFSECANCELAMENTODATA = ?, NFSECODIGOVERIFCANCEL = ?"
                       " WHERE CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?") +
            (protegeEstado2 ? QStringLiteral(" AND COALESCE(NFSESTATUS, '0') <> '2'") : QString()),
        {n.status, verif, emissao, n.numeroNfse, DataHora(n.dataCancelamento), n.codigoVerificacaoCancelamento,
         escritorio, n.serieRps, n.numeroRps.trimmed().toLongLong()});
  }
  transacao.commit();
  for (const QString& aviso : avisos) MostrarMensagemNaTree(ctx, aviso, TnTipoMensagem::ntMsgAviso);
}

}  // namespace zuli::rps
