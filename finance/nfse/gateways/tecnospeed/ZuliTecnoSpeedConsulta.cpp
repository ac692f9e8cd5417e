// The TecnoSpeed note queried by its gateway id, its cancellation asked for
// and followed by its protocol, and its XML fetched.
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

// ---- query -------------------------------------------------------------------------------

namespace {

// Follows a note already sent to the gateway: one path queries it and reports what the invoice
// needs, the other asks for its cancellation or checks on one asked for earlier. Both first pass
// through the company sync, because its answer supplies the key that the HTTP calls carry, and
// both end by fetching the note's XML. The sync result stays in the object, so later calls on it
// reuse the key, while a failed sync is tried again on the next call. The cancellation protocol
// kept in LOTERPSPROTOCOLO links one cancellation call to the next.
struct TnXmlNota {
  TnResponseComum Comum;
  QString XML;
};

// Success has two forms here: 200 brings the XML, while 202 sets Sucesso with only a message and
// leaves XML empty. Callers therefore have to look at Codigo before they use XML.
TnXmlNota BuscarXml(const QString& id, const QString& chave) {
  const TnResponseJson r = TnHttpPoint(Gateway()).Get(QStringLiteral("nfse/xml/") + id, Chave(chave));
  TnXmlNota out;
  if (r.CodeResponse == 200) {
    out.Comum.Sucesso = true;
    out.Comum.Codigo = QStringLiteral("200");
    out.XML = r.JsonResponse;
    return out;
  }
  // Parsed only after the 200 case has returned, because that body is the XML itself and is handed
  // on untouched.
  const Json j = Ler(r.JsonResponse);
  if (r.CodeResponse == 202) {
    out.Comum.Sucesso = true;
    out.Comum.Codigo = QStringLiteral("202");
    out.Comum.AddMensagem(Valor(j, QStringLiteral("message")));
    return out;
  }
  Recusa(out.Comum, r, j, QStringLiteral("error/message"));
  return out;
}

}  // namespace

// For a rejected or processing note the situation and the return message are joined by a space, so
// two empty texts give " " and not an empty string; Exec trims before it tests for that. For other
// states the situation wins and the bare status is the fallback.
QString TnConsultadorNfseTecnoSpeed::MontarStatus(const Json& j) {
  const QString status = Valor(j, QStringLiteral("status"));
  const QString situacao = Valor(j, QStringLiteral("retorno/situacao"));
  if (status == u"REJEITADO" || status == u"PROCESSANDO")
    return situacao + u' ' + Valor(j, QStringLiteral("retorno/mensagemRetorno"));
  return situacao.isEmpty() ? status : situacao;
}

// Errors about dates or the XML do not stop the query: they are added to the answer beside
// whatever else was read. Only a missing id, a failed sync or an HTTP status other than 200
// returns early.
TnConsultadorNfseResponse TnConsultadorNfseTecnoSpeed::Exec(const TnConsultadorNfseRequest& req) {
  TnConsultadorNfseResponse resp;
  const QString id = req.IDNotaTerceiros.trimmed();
  // An id of "0" counts as no id, so neither value reaches the URL.
  if (id.isEmpty() || id == u"0") {
    resp.AddErro(SemIdentificacao(QStringLiteral("TecnoSpeed"), req.NumeroNSInicio, req.SerieRPSOriginal));
    return resp;
  }
  // The last member, PathDir, is left empty: a query gives the sync no folder for the company's
  // document.
  if (!FSincronizou)
    FRespSinc = TnSincronizadorEmpresa().ExecConsultarCadastros({req.CodigoEscrit,
                                                                 QString::number(req.NumeroNSInicio),
                                                                 req.SerieRPSOriginal.trimmed(),
                                                                 QString::number(req.NumeroLoteRPS),
                                                                 {}});
  if (!FRespSinc.ResponseComum.Sucesso) {
    FSincronizou = false;
    for (const QString& e : FRespSinc.ResponseComum.Mensagem) resp.AddErro(e);
    return resp;
  }
  FSincronizou = true;
  const QString chave = FRespSinc.Authorization;
  TnHttpPoint http(Gateway());
  const TnResponseJson r = http.Get(QStringLiteral("nfse/") + id, Chave(chave));
  const Json j = Ler(r.JsonResponse);
  const QString numeroRpsTexto = Valor(j, QStringLiteral("rps/numero"));
  // The issue document writes the RPS number in idIntegracao too, so it can stand in when
  // rps/numero is empty. Text that is not a number gives 0.
  const int numeroRps = (numeroRpsTexto.isEmpty() ? Valor(j, QStringLiteral("idIntegracao")) : numeroRpsTexto).toInt();
  // Written before the HTTP status is checked, so refused answers are logged as well. PastaLogs is
  // joined as it stands and must end in a separator; batch 12, RPS 345, series 1 gives
  // JsonResponse_Lote_12_rps_345_serie_1.json inside it.
  if (!req.PastaLogs.isEmpty())
    Nutilarquivo::GravarArquivo(r.JsonResponse,
                                req.PastaLogs + QStringLiteral("JsonResponse_Lote_%1_rps_%2_serie_%3.json")
                                                    .arg(req.NumeroLoteRPS)
                                                    .arg(numeroRps)
                                                    .arg(req.SerieRPSOriginal.trimmed()));
  if (r.CodeResponse != 200) {
    // Recusa fills the common answer type, so a temporary one collects the messages before they
    // move to resp.
    TnResponseComum c;
    Recusa(c, r, j, QStringLiteral("error/message"));
    for (const QString& e : c.Mensagem) resp.AddErro(e);
    return resp;
  }
  const QString status = Valor(j, QStringLiteral("status"));
  // The gateway is asked to resolve the note unless it already reports success. The reply to this
  // POST is not read and j is not fetched again, so the rest of this call still describes the
  // state from before it.
  if ((status == u"PROCESSANDO" || status == u"CONCLUIDO") &&
      Valor(j, QStringLiteral("resolve/success")).toLower() != u"true") {
    TnJsonCaminho pedido;
    pedido.SetString("identificacaoNota", id);
    http.Post(QStringLiteral("nfse/resolve/") + id, pedido.GetJsonStr(), Chave(chave));
  }
  // Provisional: a 202 from the XML fetch below replaces this text with its own message.
  resp.ComplementoStatus = Valor(j, QStringLiteral("retorno/mensagemRetorno"));
  resp.Status = MontarStatus(j);

  const QString numeroNfse = Valor(j, QStringLiteral("numeroNfse"));
  const bool cancelada = status == u"CANCELADO";
  // Only an issued (or cancelled) note goes to the invoice.
  if ((status == u"CONCLUIDO" || cancelada) && !numeroNfse.trimmed().isEmpty()) {
    TnNfseResumo n;
    n.NfseNumero = numeroNfse;
    n.SerieNS = Valor(j, QStringLiteral("rps/serie"));
    n.NumeroNS = numeroRps;
    n.CodigoVerif = Valor(j, QStringLiteral("retorno/codigoVerificacao"));
    // Only one verification code is read from the answer, so both fields hold it, even for a note
    // that is not cancelled.
    n.CodigoVerifCancel = n.CodigoVerif;
    const QString emissao = Valor(j, QStringLiteral("rps/dataEmissao"));
    n.DataEmissao = DataDoTexto(emissao);
    // Stays true only while each date the note needs can be read: the issue date, plus the
    // cancellation date when it is cancelled. Once false, the note is kept out of NfseGeradas and
    // the error quotes the text received.
    bool datas = n.DataEmissao.isValid();
    if (!datas)
      resp.AddErro(
          QStringLiteral("A data de emissão \"%1\" da nota %2, dada pelo serviço TecnoSpeed, não pôde ser lida.")
              .arg(emissao, numeroNfse));
    if (cancelada) {
      // Set for a cancelled note only; an issued one keeps the default of TnNfseResumo.
      n.Status = QStringLiteral("2");
      const QString data = Valor(j, QStringLiteral("cancelamento/date"));
      n.DataCancelamento = DataDoTexto(data);
      if (!n.DataCancelamento.isValid()) {
        datas = false;
        resp.AddErro(QStringLiteral("A data de cancelamento \"%1\" da nota %2, dada pelo serviço TecnoSpeed, não pôde "
                                    "ser lida.")
                         .arg(data, numeroNfse));
      }
    }
    if (datas) resp.NfseGeradas << n;
  } else {
    // Also reached by a finished note whose number is still blank. It is a warning and not an
    // error, and it shows the raw status when MontarStatus gave only blanks.
    resp.AddAviso(QStringLiteral("A nota do RPS %1 não foi emitida pelo serviço TecnoSpeed: %2")
                      .arg(numeroRps)
                      .arg(resp.Status.trimmed().isEmpty() ? status : resp.Status.trimmed()));
  }

  // Asked for whatever the note's status is, so a rejected or pending note can add the gateway's
  // XML message to the answer.
  const TnXmlNota xml = BuscarXml(id, chave);
  if (!xml.Comum.Sucesso) {
    if (!xml.Comum.Mensagem.isEmpty()) resp.AddErro(xml.Comum.Mensagem.first());
  } else if (xml.Comum.Codigo == u"202") {
    if (!xml.Comum.Mensagem.isEmpty()) resp.ComplementoStatus = xml.Comum.Mensagem.first();
  } else {
    resp.XML = xml.XML;
  }
  return resp;
}

// ---- cancellation -----------------------------------------------------------------------

namespace {

// When SomenteSolicitacao is true the cancellation is asked for but not confirmed, and
// DataCancelamento is then the local clock's time, not a date given by the gateway. Json keeps the
// raw answer for use when there is no XML.
struct TnCancelamento {
  TnResponseComum Comum;
  QString Json;
  QDateTime DataCancelamento;
  bool SomenteSolicitacao = false;
};

// The cancellation protocol has its own column: the issue protocol stays.
void GravarProtocolo(int escrit, qint64 lote, int numero, const QString& serie, const QString& protocolo) {
  // An answer without a protocol leaves the stored one in place.
  if (protocolo.trimmed().isEmpty()) return;
  TransactionGuard guarda;
  // Only updates the row that the issue inserted; when none matches, nothing is stored.
  Nutildb::ExecutarSQLDireto(QStringLiteral("UPDATE LOTERPSPROTOCOLO SET PROTOCOLOCANCEL = ? WHERE CODIGOESCRIT = ?"
                                            " AND NUMEROLOTERPS = ? AND NUMERONSINICIO = ? AND SERIERPSORIGINAL = ?"),
                             {protocolo.trimmed(), escrit, lote, numero, serie});
  guarda.commit();
}

// A stored protocol is followed first: 200 means cancelled and 201 still pending. With no
// protocol, or with any other status, control falls through to a new cancellation request.
TnCancelamento Cancelar(int escrit, const TnRpsGateway& rps, int numero, const QString& serie, const QString& chave) {
  TnHttpPoint http(Gateway());
  TnCancelamento out;
  // The batch number is not needed to find the row, since issuing keeps one per office, RPS number
  // and series. Issuing again replaces that row, so an old cancellation protocol goes with it.
  const QVariant anterior = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("LOTERPSPROTOCOLO"), QStringLiteral("PROTOCOLOCANCEL"),
      QStringLiteral("CODIGOESCRIT = ? AND NUMERONSINICIO = ? AND SERIERPSORIGINAL = ?"), {escrit, numero, serie});
  const QString protocolo = anterior.toString().trimmed();
  if (!protocolo.isEmpty()) {
    const TnResponseJson r = http.Get(QStringLiteral("nfse/cancelar/status/") + protocolo, Chave(chave));
    const Json j = Ler(r.JsonResponse);
    if (r.CodeResponse == 200) {
      const QString data = Valor(j, QStringLiteral("data/date"));
      out.DataCancelamento = LerDataGateway(data);
      // A cancellation without a readable date is reported as failed although the gateway answered
      // 200. The protocol stays stored, so the next call asks for its status again.
      if (!out.DataCancelamento.isValid()) {
        out.Comum.Codigo = QStringLiteral("200");
        out.Comum.AddMensagem(
            QStringLiteral("A data \"%1\" do cancelamento, dada pelo serviço TecnoSpeed, não pôde ser "
                           "lida.")
                .arg(data));
        return out;
      }
      out.Comum.Sucesso = true;
      out.Comum.Codigo = QStringLiteral("200");
      out.Json = r.JsonResponse;
      out.Comum.AddMensagem(Valor(j, QStringLiteral("data/response")));
      GravarProtocolo(escrit, rps.NumeroLote, numero, serie, Valor(j, QStringLiteral("data/protocol")));
      return out;
    }
    if (r.CodeResponse == 201) {
      // Still pending at the municipality: asked for, not done.
      out.Comum.Sucesso = true;
      out.Comum.Codigo = QStringLiteral("201");
      out.SomenteSolicitacao = true;
      out.DataCancelamento = Clock::current().now();
      out.Json = r.JsonResponse;
      out.Comum.AddMensagem(Valor(j, QStringLiteral("message")));
      return out;
    }
  }
  TnJsonCaminho corpo;
  // The same code and reason go with each request; the caller's request is not consulted for them.
  corpo.SetString("codigo", "1").SetString("motivo", "Normal");
  const TnResponseJson r =
      http.Post(QStringLiteral("nfse/cancelar/") + rps.IdNotaTerceiros, corpo.GetJsonStr(), Chave(chave));
  const Json j = Ler(r.JsonResponse);
  if (r.CodeResponse != 200) {
    Recusa(out.Comum, r, j, QStringLiteral("error/message"));
    return out;
  }
  out.Comum.Sucesso = true;
  out.Comum.Codigo = QStringLiteral("200");
  // A 200 here means that the request was accepted, not that the note is cancelled; confirmation
  // comes from the status query of a later call.
  out.SomenteSolicitacao = true;
  out.DataCancelamento = Clock::current().now();
  out.Json = r.JsonResponse;
  // Storing the protocol is what makes the next call follow this request instead of sending
  // another.
  GravarProtocolo(escrit, rps.NumeroLote, numero, serie, Valor(j, QStringLiteral("data/protocol")));
  return out;
}

}  // namespace

TnCanceladorNfseResponse TnCanceladorNfseTecnoSpeed::Exec(const TnCanceladorNfseRequest& req) {
  TnCanceladorNfseResponse resp;
  const int numero = req.NfseResumo.NumeroNS;
  const QString serie = req.NfseResumo.SerieNS.trimmed();
  const auto rps = RpsNoGateway(req.CodigoEscrit, numero, serie);
  // The gateway id is needed both for the cancellation URL and for the XML, so nothing is sent
  // without it.
  if (!rps || rps->IdNotaTerceiros.isEmpty()) {
    resp.AddErro(SemIdentificacao(QStringLiteral("TecnoSpeed"), numero, serie));
    return resp;
  }
  if (!FSincronizou)
    FRespSinc = TnSincronizadorEmpresa().ExecConsultarCadastros(
        {req.CodigoEscrit, QString::number(numero), serie, QString::number(rps->NumeroLote), {}});
  if (!FRespSinc.ResponseComum.Sucesso) {
    FSincronizou = false;
    for (const QString& e : FRespSinc.ResponseComum.Mensagem) resp.AddErro(e);
    return resp;
  }
  FSincronizou = true;
  const TnCancelamento c = Cancelar(req.CodigoEscrit, *rps, numero, serie, FRespSinc.Authorization);
  if (!c.Comum.Sucesso) {
    for (const QString& e : c.Comum.Mensagem) resp.AddErro(e);
    resp.Sucesso = false;
    return resp;
  }
  resp.Sucesso = true;
  resp.SomenteSolicitacao = c.SomenteSolicitacao;
  resp.DataCancelamento = c.DataCancelamento;
  resp.ExtensaoArquivo = QStringLiteral("txt");
  resp.ComplementoStatus =
      c.Comum.Mensagem.isEmpty() ? QStringLiteral("Solicitação Enviada") : c.Comum.Mensagem.first();
  const TnXmlNota xml = BuscarXml(rps->IdNotaTerceiros, FRespSinc.Authorization);
  // The cancellation has already succeeded at this point, so a failed XML fetch leaves
  // resp.Sucesso true and only adds its messages. The gateway's cancellation answer then serves as
  // the content, as it does for a 202.
  if (!xml.Comum.Sucesso) {
    resp.Conteudo = c.Json;
    for (const QString& e : xml.Comum.Mensagem) resp.AddErro(e);
  } else if (xml.Comum.Codigo == u"202") {
    resp.Conteudo = c.Json;
    if (!xml.Comum.Mensagem.isEmpty()) resp.ComplementoStatus = xml.Comum.Mensagem.first();
  } else {
    resp.Conteudo = xml.XML;
  }
  return resp;
}

namespace {
// Registration happens while these constants are initialized at program start; the variables
// themselves are not read afterwards.
const auto consulta =
    RegistrarObjeto<FabricaConsultadorNfse, TnConsultadorNfseTecnoSpeed>("TnConsultadorNfseTecnoSpeed");
const auto cancelador =
    RegistrarObjeto<FabricaCanceladorNfse, TnCanceladorNfseTecnoSpeed>("TnCanceladorNfseTecnoSpeed");
}  // namespace

}  // namespace zuli::nfse::tecnospeed
