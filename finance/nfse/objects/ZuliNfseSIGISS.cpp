// SIGISS (systems 40 and 160): the generator sends every RPS itself to the
// integration API (a bearer token asked before every call), records each
// accepted one's protocol and number in one transaction, and goes on after
// a refusal; a query and a canceller over the same API. The base address is
// the "NfseSigissUrlBase" setting.
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/files.h>
#include <platform/nfse_sistema.h>
#include <platform/settings.h>

#include "ZuliNfseKitApi.h"
#include "ZuliNfseKitTabelas.h"
#include "ZuliNfseSIGISS.h"

using namespace platform;

namespace zuli::nfse::kit {

namespace {

// Issues, queries and cancels invoices through a JSON API, in two variants chosen by whether the
// office's system is 160. The generator takes each row through Validar, Processar and, when a
// protocol comes back, GravarProtocolo, so sending is already over when Exec returns. The answers
// are judged in steps: is it JSON, was the call successful, and does it hold the member that
// proves acceptance. Rps and Mensagem hide the differing shapes of the answers from the three
// classes. Errors thrown on the way end up as messages in the response.
bool Codigo160(int codigoEscrit) { return PegarSistemaNFSeEscritorio(codigoEscrit) == 160; }

// The API at the "NfseSigissUrlBase" setting, its token asked before every call.
TnApi Api() {
  return TnApi(Settings::current().value("NfseSigissUrlBase").toString().trimmed(), "/api/v1/conta/acesso");
}

// The "rps" of "data": an array of one object.
Json Rps(const RespostaApi& c) {
  // Always gives something members can be read from: [{"protocolo":"9"}] yields the inner object,
  // while an empty array or a missing "rps" yields an empty object. A plain object is returned
  // unchanged.
  const Json r = c.Em({"data", "rps"});
  return r.is_array() ? (r.empty() ? Json::object() : r[0]) : r.is_null() ? Json::object() : r;
}
// The first message's member under 160; the messages' JSON text under 40.
QString Mensagem(const RespostaApi& c, bool c160, const char* membro = "correcao") {
  // Under 40 the whole value is returned as JSON text. Under 160 a single member is read, from the
  // first entry of a non-empty array or else from the value itself; the canceller asks for
  // "mensagem" instead of the default.
  const Json m = c.Em({"data", "mensagens"});
  if (!c160) return m.is_null() ? QString() : QString::fromStdString(m.dump());
  return TextoJson(m.is_array() && !m.empty() ? m[0] : m, membro);
}
QString Decodificar(const QString& base64) { return QString::fromUtf8(QByteArray::fromBase64(base64.toLatin1())); }
// Opens no transaction itself; both callers wrap it in a TransactionGuard and commit. The row is
// found by office, series and RPS number.
void GravarNumero(const QVariant& numero, int escrit, const QString& serie, int rps) {
  nDMConexao().ExecuteDirect(
      "UPDATE SERVICONOTACOMPLEM SET NFSENUMERO = ? WHERE CODIGOESCRIT = ? AND SERIENS = ? AND NUMERONS = ?",
      {numero, escrit, serie, rps});
}

}  // namespace

// Exec keeps its response and the variant in fields that the private steps read and fill, so one
// instance can serve only one run at a time.
class TnGeradorLoteSIGISS : public TnGeradorLote {
 public:
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override {
    // The field outlives the call, and without this reset a second run would repeat the messages
    // of the first.
    FResp = TnGeradorLoteResponse();
    FC160 = Codigo160(req.CodigoEscrit);
    const TnMapperRps& m = MapperRps(req);
    // What was sent and recorded before a failure is reported with it.
    try {
      int posicao = 0;
      for (req.CdsRps->first(); !req.CdsRps->eof(); req.CdsRps->next()) {
        // Counted before validation, so a refused row still uses up its batch number: with
        // NumeroLote 50 and the second of three rows refused, the others go out as 50 and 52.
        ++posicao;
        if (!Validar(req, m)) continue;
        if (req.Progresso) req.Progresso->Passo();
        Processar(req, m, int(m.NumeroLote->asInteger()) + posicao - 1);
      }
    } catch (const Error& e) {
      // Unlike a refusal, which lets the loop go on, a thrown Error ends it, and the rows after it
      // are not sent.
      FResp.AddErro(e.mensagem());
    }
    return FResp;
  }

 private:
  // Reports only the first thing missing, in the order of the chain. The company's e-mail needs a
  // database query, which runs only once telephone and city are present.
  bool Validar(const TnGeradorLoteRequest& req, const TnMapperRps& m) {
    const QString razao = m.TomadorRazaoSocial->asString();
    QString erro;
    if (m.TomadorContatoDDD->asString().isEmpty() || m.TomadorContatoTelefone->asString().isEmpty())
      erro = Vdconsts::text("ZuliSNfseSigissTelefone", razao);
    else if (m.TomadorEnderecoCodigoMunicipio->asString().isEmpty())
      erro = Vdconsts::text("ZuliSNfseSigissMunicipio", razao);
    else if (nDMSQLDataSet()
                 .PegarValorCampo("ESCRITORIO E JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND "
                                  "ES.CODIGOESTAB = E.CODIGOESTAB",
                                  "ES.EMAIL", "E.CODIGOESCRIT = ?", {req.CodigoEscrit})
                 .toString()
                 .trimmed()
                 .isEmpty())
      erro = Vdconsts::text("ZuliSNfseSigissEmailEmpresa", req.CodigoEscrit);
    else if (m.TomadorEmail->asString().isEmpty())
      erro = Vdconsts::text("ZuliSNfseSigissEmailCliente", razao);
    else if (m.ServicoCodigoTributacaoMunicipio->asString().isEmpty())
      erro = Vdconsts::text("ZuliSNfseSigissCodigoTributacao");
    if (!erro.isEmpty()) FResp.AddErro(erro);
    return erro.isEmpty();
  }

  // Sends one row and sorts the outcome: unreadable answer, success with a protocol, success
  // without one, or refusal. Only the second counts as accepted; the other three leave the
  // database untouched.
  void Processar(const TnGeradorLoteRequest& req, const TnMapperRps& m, int lote) {
    FResp.ExtensaoArquivo = "txt";
    const QString n = m.IdentificacaoRpsNumero->asString();
    // The run's folder when it names one, so that its files are found beside the batch's.
    const QString temp = PastaOuTemp(req.PathArquivo);
    const QString xml = Nutilarquivo::JuntarCaminho(temp, "RPS_" + n + ".xml");
    // Cancelling from here exists under 160 only; under 40 the row is issued whatever Cancelamento
    // says.
    const bool cancelar = FC160 && req.Cancelamento == 1;
    const Json doc = sigiss::Emissao(req, FC160, lote);
    const RespostaApi c =
        Api().Chamar(cancelar ? "/api/v1/nfse/cancelar" : "/api/v1/nfse/emitir", doc, temp, "RPS_" + n);
    // Written before the answer is examined, so the request can be looked up for refused rows as
    // well.
    if (FC160)
      TnUtilNFSE::SalvarArquivoComoUTF8(
          sigiss::SemSegredos(doc),
          Nutilarquivo::JuntarCaminho(temp, "RPS_" + n + (cancelar ? "_JsonCancelamento.json" : "_JsonEnvio.json")));
    QString erro;
    bool aceito = false;
    const Json rps = Rps(c);
    // Nothing can be read from such an answer, so the row ends here with the message from
    // Ilegivel.
    if (!c.ehJson) {
      FResp.AddErro(c.Ilegivel());
      return;
    }
    if (c.Sucesso()) {
      // A successful call is not enough: without a protocol the row is treated as refused.
      const QString protocolo = TextoJson(rps, "protocolo");
      if (!Nulo(protocolo)) {
        aceito = true;
        if (cancelar)
          Cancelado(rps, protocolo);
        else
          GravarProtocolo(req, m, rps, protocolo, lote, xml);
      } else {
        erro = Mensagem(c, FC160);
        // The same path serves both outcomes: RPS_37.xml holds the request's XML after this
        // refusal, and the answer's XML once GravarProtocolo has run.
        if (FC160) TnUtilNFSE::SalvarArquivoComoUTF8(Decodificar(TextoJson(rps, "xmlRequisicao")), xml);
        if (cancelar) {
          FResp.RetornoCancelamento.sucesso = false;
          FResp.RetornoCancelamento.mensagem = erro;
          FResp.RetornoCancelamento.arquivo =
              Nutilarquivo::JuntarCaminho(req.PathArquivo, "Cancelar_Nfse_" + n + ".json");
          TnUtilNFSE::SalvarArquivoComoUTF8(c.r.resposta, FResp.RetornoCancelamento.arquivo);
        }
      }
    } else {
      // Under 160 the reason is in the "errors" member; under 40 the whole body of the answer is
      // taken.
      erro = FC160 ? TextoJson(c.json, "errors") : c.r.resposta;
      if (cancelar) {
        FResp.RetornoCancelamento.sucesso = false;
        FResp.RetornoCancelamento.mensagem = erro;
      }
    }
    if (aceito) {
      // A second step for the same row: Exec has already made one before sending, so an accepted
      // RPS advances the progress by two and a refused one by one.
      if (req.Progresso) req.Progresso->Passo();
      // Overwritten by each accepted row, so after the run it holds the document of the last one.
      FResp.LoteGerado = sigiss::SemSegredos(doc);
      if (!cancelar) {
        FResp.AddAviso(Vdconsts::text("ZuliSNfseSigissEnviado", n, lote));
        FResp.AddAviso(Vdconsts::text("ZuliSNfseSigissResposta", c.r.logResposta));
        if (FC160) FResp.AddAviso(Vdconsts::text("ZuliSNfseSigissXmlResposta", xml));
      }
    } else if (!cancelar) {
      if (FC160) {
        FResp.AddErro(erro);
        FResp.AddErro(Vdconsts::text("ZuliSNfseSigissXmlRequisicao", xml));
      } else {
        // Under 40 the reason goes to a file such as RPS_37.txt, and the error shown to the user
        // carries its path instead of the text.
        const QString txt = Nutilarquivo::JuntarCaminho(temp, "RPS_" + n + ".txt");
        TnUtilNFSE::SalvarArquivoComoUTF8(erro, txt);
        FResp.AddErro(Vdconsts::text("ZuliSNfseSigissJaInformado", txt));
      }
    }
  }

  // Both dates come from a single Now() and are therefore equal. A batch number that is missing or
  // not numeric becomes 0.
  void Cancelado(const Json& rps, const QString& protocolo) {
    TRetornoWS& r = FResp.RetornoCancelamento;
    r.status = "2";
    r.complementoStatus.clear();
    r.numeroLote = TextoJson(rps, "numeroLote").toInt();
    r.situacaoLote = 0;
    r.protocolo = protocolo;
    r.dataCancelamento = r.dataRecebimento = Nutil::Now();
    r.sucesso = true;
  }

  // The protocol row and the invoice's number, both or neither.
  void GravarProtocolo(const TnGeradorLoteRequest& req, const TnMapperRps& m, const Json& rps, const QString& protocolo,
                       int lote, const QString& xml) {
    const QVariant numero = InteiroDaResposta(TextoJson(rps, "numeroNota"));
    const int n = int(m.IdentificacaoRpsNumero->asInteger());
    const QString serie = m.IdentificacaoRpsSerie->asString();
    TransactionGuard t;
    // Each RPS gets a protocol row of its own, with its own batch number and a range of one: for
    // RPS 37 both NUMERONSINICIO and NUMERONSFIM are 37.
    nDMConexao().ExecuteDirect(
        "INSERT INTO LOTERPSPROTOCOLO (CODIGOESCRIT, NUMEROLOTERPS, PROTOCOLORECEB, DATAEMISSAO, SERIERPSORIGINAL, "
        "STATUS, NUMERONSINICIO, NUMERONSFIM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {req.CodigoEscrit, lote, protocolo, Nutil::Now(), serie, QStringLiteral("2"), n, n});
    GravarNumero(numero, req.CodigoEscrit, serie, n);
    t.commit();
    // Done after the commit, because the API has already accepted the RPS: a file that cannot be
    // written must not take the protocol with it.
    if (FC160) TnUtilNFSE::SalvarArquivoComoUTF8(Decodificar(TextoJson(rps, "xmlResposta")), xml);
  }

  TnGeradorLoteResponse FResp;
  bool FC160 = false;
};

// Asks about one RPS and answers with at most one summary. Under 160 it also brings the stored
// invoice number up to date, which under 40 is left alone.
class TnConsultadorNfseSIGISS : public TnConsultadorNfse {
 public:
  TnConsultadorNfseResponse Exec(const TnConsultadorNfseRequest& req) override {
    TnConsultadorNfseResponse resp;
    const bool c160 = Codigo160(req.CodigoEscrit);
    try {
      const Json doc = sigiss::Consulta(req, c160);
      const QString temp = PastaOuTemp(req.PastaLogs);
      if (c160)
        TnUtilNFSE::SalvarArquivoComoUTF8(
            sigiss::SemSegredos(doc),
            Nutilarquivo::JuntarCaminho(temp, "RPS_" + QString::number(req.NumeroNSInicio) + "_JsonConsulta.json"));
      const RespostaApi c =
          Api().Chamar("/api/v1/nfse/consultar", doc, temp, "Consultar_lote_" + QString::number(req.NumeroLoteRPS));
      const Json rps = Rps(c);
      if (!c.ehJson) {
        resp.AddErro(c.Ilegivel());
        return resp;
      }
      if (!c.Sucesso()) {
        resp.AddErro(c.r.resposta);
        return resp;
      }
      // The member that proves the invoice exists differs: numeroLote under 160, codigoVerificador
      // under 40. Without it the API's message becomes the error.
      if (Nulo(TextoJson(rps, c160 ? "numeroLote" : "codigoVerificador"))) {
        resp.AddErro(Mensagem(c, c160));
        return resp;
      }
      TnNfseResumo r;
      r.NfseNumero = TextoJson(rps, "numeroNota");
      // Series, RPS number and issue date are copied from the request, so the summary matches the
      // RPS that was asked about.
      r.SerieNS = req.SerieRPSOriginal;
      r.NumeroNS = req.NumeroNSInicio;
      r.DataEmissao = req.DataEmissao;
      r.CodigoVerif = TextoJson(rps, "codigoVerificador");
      // Only the text "true" gives "2"; a missing member counts as not cancelled.
      r.Status = TextoJson(rps, "cancelado") == "true" ? "2" : "1";
      if (c160) {
        resp.XML = Decodificar(TextoJson(rps, "xmlResposta"));
        const qsizetype i = resp.XML.indexOf("<nNFSe>"), f = resp.XML.indexOf("</nNFSe>");
        // The number inside the XML takes precedence over numeroNota. The 7 is the length of the
        // opening tag: in <nNFSe>152</nNFSe>, i is 0 and f is 10, so three characters from
        // position 7 give 152. If either tag is absent, numeroNota stays and nothing is stored.
        if (i >= 0 && f > i) {
          r.NfseNumero = resp.XML.mid(i + 7, f - i - 7).trimmed();
          const QVariant numero = InteiroDaResposta(r.NfseNumero);
          TransactionGuard t;
          GravarNumero(numero, req.CodigoEscrit, r.SerieNS, r.NumeroNS);
          t.commit();
        }
      } else {
        // Under 40 the XML member is used as it came, without decoding, and shares the text with
        // the link.
        resp.XML = "Xml: " + TextoJson(rps, "xmlResposta") + "\r\rDanfe: " + TextoJson(rps, "linkNfse");
      }
      resp.NfseGeradas << r;
      resp.AddAviso(TextoJson(rps, "linkNfse"));
    } catch (const Error& e) {
      resp.AddErro(e.mensagem());
    }
    return resp;
  }
};

class TnCanceladorNfseSIGISS : public TnCanceladorNfse {
 public:
  TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest& req) override {
    TnCanceladorNfseResponse resp;
    resp.Init();
    // Starts as a failure and is turned around in the last branch alone, so an Error or an early
    // refusal needs no reset.
    resp.Sucesso = false;
    resp.ExtensaoArquivo = "txt";
    try {
      const QString pasta = PastaOuTemp(req.PastaLogs);
      const RespostaApi c = Api().Chamar("/api/v1/nfse/cancelar", sigiss::Cancelamento(req), pasta,
                                         "Cancelar_nfse_" + req.NfseResumo.NfseNumero);
      // Kept before any check, so the raw answer is there for a failed cancellation too.
      resp.Conteudo = c.r.resposta;
      // The tests run from the outside in, and the first that fails gives the message. Acceptance
      // is shown here by numeroNota, not by a protocol as in the generator.
      if (!c.ehJson)
        resp.AddErro(c.Ilegivel());
      else if (!c.Sucesso())
        resp.AddErro(c.r.resposta);
      else if (Nulo(TextoJson(Rps(c), "numeroNota")))
        resp.AddErro(Mensagem(c, true, "mensagem"));
      else {
        resp.Sucesso = true;
        resp.SomenteSolicitacao = true;  // the city still has to confirm
        resp.DataCancelamento = Nutil::Now();
      }
    } catch (const Error& e) {
      resp.AddErro(e.mensagem());
    }
    return resp;
  }
};

namespace {
// Registers the three classes under the quoted names, which a lookup by name depends on.
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteSIGISS>("TnGeradorLoteSIGISS");
const auto r2 = Registrar<FabricaConsultadorNfse, TnConsultadorNfseSIGISS>("TnConsultadorNfseSIGISS");
const auto r3 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseSIGISS>("TnCanceladorNfseSIGISS");
}  // namespace

}  // namespace zuli::nfse::kit
