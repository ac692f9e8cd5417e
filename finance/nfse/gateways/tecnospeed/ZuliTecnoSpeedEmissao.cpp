// The TecnoSpeed batch generator: one RPS per batch, the company kept in
// step first, the note issued and its gateway id and protocol kept.
#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/messages.h>
#include <platform/nfse.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "../ZuliGatewayProvedor.h"
#include "ZuliNfseTecnoSpeed.h"

using namespace platform;
using namespace zuli::nfse::gateway;

namespace zuli::nfse::tecnospeed {

namespace {

// Takes one RPS from the request to an issued note: it checks it, brings the company in step,
// builds the document, posts it and stores the gateway's id and protocol. The sync has to come
// before the post because its answer holds the key. That answer is kept in the object, so later
// RPS on the same generator skip the sync. The stored rows are what a later cancellation starts
// from.
TnResponseComum Emitir(const TnGeradorLoteRequest& req, const QString& json, const QString& chave) {
  const TnResponseJson r = TnHttpPoint(Gateway()).Post(QStringLiteral("nfse"), json, Chave(chave));
  const Json j = Ler(r.JsonResponse);
  TnResponseComum out;
  if (r.CodeResponse != 200) {
    out.Codigo = QString::number(r.CodeResponse);
    QString m = Valor(j, QStringLiteral("error/message"));
    // A conflict answer describes the note the gateway already holds, so its current state is
    // added to the message. The labels alone make m non-empty, so the general texts below do not
    // apply to a 409.
    if (r.CodeResponse == 409)
      m += QStringLiteral(" - Situação:") + Valor(j, QStringLiteral("error/data/current/situacao")) +
           QStringLiteral(" - Codigo Verificação:") + Valor(j, QStringLiteral("error/data/current/codigoVerificacao")) +
           QStringLiteral(" - Emissao:") + Valor(j, QStringLiteral("error/data/current/emissao"));
    // An empty j means that no content could be read from the answer; otherwise the gateway
    // refused without giving a message.
    if (m.isEmpty())
      m = j.empty()
              ? QStringLiteral("A resposta do serviço TecnoSpeed não pôde ser lida (HTTP %1).").arg(r.CodeResponse)
              : QStringLiteral("O serviço TecnoSpeed recusou a nota (HTTP %1).").arg(r.CodeResponse);
    out.AddMensagem(m);
    out.AddMensagem(ListaFields(r.JsonResponse));
    return out;
  }
  // At this point the gateway has accepted the note, so a missing list is raised as an exception
  // and not returned as a refusal, which could invite a second sending. It passes through Exec
  // too, before the document is recorded there.
  const auto documentos = j.find("documents");
  if (documentos == j.end() || !documentos->is_array())
    throw Error(
        QStringLiteral("O serviço TecnoSpeed aceitou a nota sem dar os documentos dela (\"documents\"); "
                       "consulte o lote antes de enviá-lo de novo."));
  out.Sucesso = true;
  out.Codigo = QStringLiteral("200");
  const QString protocolo = Valor(j, QStringLiteral("protocol"));
  const TnMapperRps& m = *req.MapperRps;
  const int escrit = req.CodigoEscrit;
  const qint64 lote = Inteiro(m.NumeroLote);
  const QString serie = Texto(m.IdentificacaoRpsSerie).trimmed();
  const qint64 numero = Inteiro(m.IdentificacaoRpsNumero);
  for (const Json& d : *documentos) {
    const QString id = Valor(d, QStringLiteral("id"));
    // The rows of both tables change in one transaction, so the id and the protocol are replaced
    // together. Deleting first lets an RPS that is issued again take the place of its old rows.
    TransactionGuard guarda;
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("DELETE FROM LOTERPSAPITERCEIROS WHERE CODIGOESCRIT = ? AND NUMERONS = ? AND SERIENS = ?"),
        {escrit, numero, serie});
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO LOTERPSAPITERCEIROS (CODIGOESCRIT, NUMEROLOTERPS, SERIENS,"
                                              " NUMERONS, ID, IDTOTAL, IDNOTATERCEIROS) VALUES (?, ?, ?, ?, 0, 0, ?)"),
                               {escrit, lote, serie, numero, id});
    Nutildb::ExecutarSQLDireto(QStringLiteral("DELETE FROM LOTERPSPROTOCOLO WHERE CODIGOESCRIT = ? AND"
                                              " NUMERONSINICIO = ? AND SERIERPSORIGINAL = ?"),
                               {escrit, numero, serie});
    // The first and last number are the same because the batch holds one RPS.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO,"
                       " SERIERPSORIGINAL, STATUS, NUMERONSINICIO, NUMERONSFIM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {escrit, lote, protocolo, Clock::current().now(), serie, QStringLiteral("2"), numero, numero});
    guarda.commit();
  }
  return out;
}

}  // namespace

TnGeradorLoteResponse TnGeradorLoteTecnoSpeed::Exec(const TnGeradorLoteRequest& req) {
  // Each RPS answers with its own messages only.
  TnGeradorLoteResponse resp;
  if (!RpsAceito(req, resp)) return resp;
  const TnMapperRps& m = *req.MapperRps;
  const auto gravar = [&](const QString& documento) { GravarJsonEnviado(req, documento, resp); };
  resp.ExtensaoArquivo = QStringLiteral("txt");
  // Only EDadoDocumento becomes an error of this RPS; any other exception goes on to the caller.
  const auto montar = [&](QString& documento) {
    try {
      documento = MontarJsonNota(req);
      return true;
    } catch (const EDadoDocumento& e) {
      resp.AddErro(e.mensagem());
      return false;
    }
  };
  // A generate-only run writes the note as it would go and reaches no service.
  if (req.SomenteGeracao) {
    QString documento;
    if (!montar(documento)) return resp;
    gravar(documento);
    resp.LoteGerado = documento;
    return resp;
  }
  Passo(req.Progresso);
  if (!FSincronizou) {
    FReqComDadosBanco = {req.CodigoEscrit, Texto(m.IdentificacaoRpsNumero), Texto(m.IdentificacaoRpsSerie),
                         Texto(m.NumeroLote), req.PathArquivo};
    // The company's file joins the answer only in the call that runs the sync; later RPS reuse the
    // result without listing it again.
    FRespSinc = TnSincronizadorEmpresa().ExecComDadosBanco(FReqComDadosBanco);
    if (!FRespSinc.ArquivoEmpresa.isEmpty()) resp.Arquivos << FRespSinc.ArquivoEmpresa;
  }
  if (!FRespSinc.ResponseComum.Sucesso) {
    FSincronizou = false;
    for (const QString& e : FRespSinc.ResponseComum.Mensagem) resp.AddErro(e);
    return resp;
  }
  Passo(req.Progresso);
  // From here on the key is reused without comparing CodigoEscrit, so one generator object must
  // serve a single office.
  FSincronizou = true;
  QString documento;
  if (!montar(documento)) return resp;
  Passo(req.Progresso);
  const TnResponseComum r = Emitir(req, documento, FRespSinc.Authorization);
  // Recorded after the post and before its result is tested, so refused documents are kept as well
  // as accepted ones.
  gravar(documento);
  if (!r.Sucesso) {
    for (const QString& e : r.Mensagem) resp.AddErro(e);
    return resp;
  }
  Passo(req.Progresso);
  resp.LoteGerado = documento;
  return resp;
}

namespace {
// The generator is registered under this text while the constant is initialized at program start.
const auto gerador = RegistrarObjeto<FabricaGeradorLote, TnGeradorLoteTecnoSpeed>("TnGeradorLoteTecnoSpeed");
}  // namespace

}  // namespace zuli::nfse::tecnospeed
