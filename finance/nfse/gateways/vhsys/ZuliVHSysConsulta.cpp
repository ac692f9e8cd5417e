// The VHSys note queried by its gateway id and its cancellation asked for.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>
#include <platform/settings.h>
#include <platform/text.h>

#include "../ZuliGatewayProvedor.h"
#include "ZuliNFSeFactory.h"
#include "ZuliNfseVHSys.h"

using namespace platform;
using namespace zuli::nfse::gateway;

namespace zuli::nfse::vhsys {

// The synchronisation comes first because the query's headers need its consumer-id and token.
// Trouble then comes back in three ways: an error for a failed call or unreadable date, a warning
// for a note not issued, and an exception for a protocol that is no number.
TnConsultadorNfseResponse TnConsultadorNfseVHSys::Exec(const TnConsultadorNfseRequest& req) {
  TnConsultadorNfseResponse resp;
  if (!SincronizarUmaVez(req.CodigoEscrit, FSincronizou, FRespSinc)) {
    resp.AddErro(FRespSinc.Erro);
    return resp;
  }
  bool ok = false;
  // The protocol is the gateway's note id that Emitir stored as text. The path is rebuilt from the
  // parsed number, so " 0123 " asks for v1/nfse/id/123.
  const qint64 id = req.Protocolo.trimmed().toLongLong(&ok);
  if (!ok)
    throw Error(QStringLiteral("O protocolo \"%1\" do lote não é uma nota do serviço VHSys.").arg(req.Protocolo));
  const QString caminho = QStringLiteral("v1/nfse/id/") + QString::number(id);
  int status = 0;
  const TnRespostaVHSys r = Chamar(QStringLiteral("GET"), caminho, {}, HeadersDaEmpresa(FRespSinc), &status);
  if (!r.Sucesso) {
    resp.AddErro(MensagemDaResposta(r, status));
    return resp;
  }
  const Json& j = r.Json;
  const QString serie = Valor(j, QStringLiteral("data/serie_rps"));
  const int numeroRps = Valor(j, QStringLiteral("data/numeracao_rps")).toInt();
  const int lote = Valor(j, QStringLiteral("data/numeracao_lote")).toInt();
  // The file name takes batch, RPS and series from the answer, so this runs after the call, and a
  // failed query leaves no such file. The URL is written without the headers, which carry the
  // token.
  if (!req.PastaLogs.isEmpty())
    Nutilarquivo::GravarArquivo(
        TnHttpPoint(Gateway()).UrlBase() + caminho,
        req.PastaLogs +
            QStringLiteral("consulta_lote_%1_rps_%2_serie_%3_request.txt").arg(lote).arg(numeroRps).arg(serie));
  QString situacao = Valor(j, QStringLiteral("data/nota_situacao"));
  const bool recusada = situacao == u"REJEITADO" || situacao == u"ERRO DE PROCESSAMENTO";
  if (recusada) situacao += u' ' + Valor(j, QStringLiteral("data/nfs_status/0/observacao_status"));
  resp.Status = situacao;
  const QString xml = Valor(j, QStringLiteral("data/nota_xml")), chave = Valor(j, QStringLiteral("data/nota_key"));
  // Both the XML and the key must be present for the short form; otherwise the whole answer is
  // kept.
  resp.XML = !xml.isEmpty() && !chave.isEmpty()
                 ? QStringLiteral("Xml: ") + xml + u'\r' + QStringLiteral("Danfe: ") + chave
                 : r.Texto;
  const QString numeroNfse = Valor(j, QStringLiteral("data/nota_numero"));
  // Only an issued note goes to the invoice; any other state is told, not written.
  if (recusada || numeroNfse.trimmed().isEmpty()) {
    // Status and XML are already filled here, so they go back together with the warning.
    resp.AddAviso(
        QStringLiteral("A nota do RPS %1 não foi emitida pelo serviço VHSys: %2").arg(numeroRps).arg(situacao));
    return resp;
  }
  const QString emissao = Valor(j, QStringLiteral("data/nota_data_emissao_rps"));
  TnNfseResumo n;
  n.NfseNumero = numeroNfse;
  n.SerieNS = serie;
  n.NumeroNS = numeroRps;
  n.DataEmissao = LerDataGateway(emissao);
  // The second attempt reads only the first ten characters: "05/03/2024 14:10" becomes 5 March
  // 2024 at midnight.
  if (!n.DataEmissao.isValid()) {
    const QDate br = QDate::fromString(emissao.left(10), QStringLiteral("dd/MM/yyyy"));
    if (br.isValid()) n.DataEmissao = QDateTime(br, QTime(0, 0));
  }
  if (!n.DataEmissao.isValid()) {
    resp.AddErro(QStringLiteral("A data de emissão \"%1\" da nota %2, dada pelo serviço VHSys, não pôde ser lida.")
                     .arg(emissao, numeroNfse));
    return resp;
  }
  // This is `nota_chave`, a different field from the `nota_key` written after "Danfe: " above.
  n.CodigoVerif = Valor(j, QStringLiteral("data/nota_chave"));
  resp.NfseGeradas << n;
  return resp;
}

// The note's gateway id is looked up before the synchronisation, so a note without one is refused
// without a call to the gateway.
TnCanceladorNfseResponse TnCanceladorNfseVHSys::Exec(const TnCanceladorNfseRequest& req) {
  TnCanceladorNfseResponse resp;
  const QString serie = req.NfseResumo.SerieNS.trimmed();
  const int numero = req.NfseResumo.NumeroNS;
  const auto rps = RpsNoGateway(req.CodigoEscrit, numero, serie);
  if (!rps || rps->Id.isEmpty()) {
    resp.AddErro(SemIdentificacao(QStringLiteral("VHSys"), numero, serie));
    return resp;
  }
  if (!SincronizarUmaVez(req.CodigoEscrit, FSincronizou, FRespSinc)) {
    resp.AddErro(FRespSinc.Erro);
    return resp;
  }
  Json corpo = {{"ids", Json::array({S(rps->Id)})}, {"motivo_cancelamento", "Cancelamento"}};
  int status = 0;
  const TnRespostaVHSys r = Chamar(QStringLiteral("POST"), QStringLiteral("v1/nfse/cancelar"),
                                   TnUtilJson::Escrever(corpo), HeadersDaEmpresa(FRespSinc), &status);
  if (!r.Sucesso) {
    resp.AddErro(MensagemDaResposta(r, status));
    resp.Sucesso = false;
    return resp;
  }
  resp.Sucesso = true;
  // Success means that the request was accepted, not that the note is already cancelled. The date
  // is therefore this system's clock, and the content is the raw answer.
  resp.SomenteSolicitacao = true;
  resp.DataCancelamento = Clock::current().now();
  resp.ExtensaoArquivo = QStringLiteral("txt");
  resp.Conteudo = r.Texto;
  return resp;
}

namespace {
// The constant exists for its initialiser, which registers the class under this name.
const auto consulta = RegistrarObjeto<FabricaConsultadorNfse, TnConsultadorNfseVHSys>("TnConsultadorNfseVHSys");
const auto cancelador = RegistrarObjeto<FabricaCanceladorNfse, TnCanceladorNfseVHSys>("TnCanceladorNfseVHSys");
}  // namespace

}  // namespace zuli::nfse::vhsys
