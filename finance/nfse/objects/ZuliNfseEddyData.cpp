// EddyData (system 154): one flat JSON per RPS posted to "Url", the office's
// token inside it (empty in every file, filled on the wire); the answer
// settles the RPS at once. The verification code keeps the service code
// behind a "|", which the cancellation needs.
#include "ZuliJsonEddyData.h"

#include "ZuliNfseKitTabelas.h"

#include <platform/clock.h>
#include <platform/files.h>
#include <platform/text.h>

using namespace platform;

namespace zuli::nfse::kit {

namespace {

QString Url(const TCfgNfse* cfg) { return Chave(cfg, "Url"); }

}  // namespace

// Produces the JSON of a single RPS, or an error and no batch when the nature of the operation has
// no letter in this service.
class TnGeradorLoteEddyData : public TnGeradorLote {
 public:
  int PegarQtdeMaximaRps() override { return 1; }
  TnGeradorLoteResponse Exec(const TnGeradorLoteRequest& req) override {
    TnGeradorLoteResponse resp;
    req.CdsRps->first();
    // With no RPS the response goes back before Init and before the mapper is read.
    if (req.CdsRps->eof()) return resp;
    resp.Init();
    resp.ExtensaoArquivo = "txt";
    const TnMapperRps& m = MapperRps(req);
    static const char* const kNaturezas[] = {"N", "I", "S"};
    const qint64 natureza = m.NaturezaOperacao->asString().trimmed().toLongLong();
    // Text that is empty or not a number converts to 0 and is refused here too. The check also
    // guards the index below: 1 gives "N", 2 "I" and 3 "S".
    if (natureza < 1 || natureza > 3) {
      resp.AddErro(Vdconsts::text("ZuliSNfseEddyDataNatureza"));
      return resp;
    }
    resp.LoteGerado = TnJsonEddyData::Rps(req, kNaturezas[natureza - 1]).GetJsonStr();
    return resp;
  }
};

// Sends the stored JSON with the token filled in and reads the outcome from the same answer, so
// there is no protocol to query later.
class TnTransmitidorLoteEddyData : public TnTransmitidorLote {
 public:
  TnTransmitidorLoteResponse Exec(const TnTransmitidorLoteRequest& req) override {
    TnTransmitidorLoteResponse resp;
    resp.ExtensaoArquivo = "txt";
    const QString url = Url(req.CfgNfse);
    const Json lote = TnUtilJson::Parse(req.Lote);
    // The configured token first, the batch's pairs after it as written.
    Json pedido = Json::object();
    pedido["token"] = Chave(req.CfgNfse, "token").toStdString();
    // The batch carries its own empty "token"; copying it would overwrite the configured one.
    for (auto it = lote.begin(); it != lote.end(); ++it)
      if (it.key() != "token") pedido[it.key()] = it.value();
    const ResultadoJson t = TnWebServiceEddyData().Trocar(url, TnUtilJson::Escrever(pedido), req.PastaLog,
                                                          "Enviar_lote_" + QString::number(req.NumeroLote));
    const QString& resposta = t.resposta;
    const Json r = LerJson(t);
    if (TnUtilJson::GetValorJson(r, "success") == "true") {
      TnNfseResumo resumo = EmitidaAgora(req, QString::number(req.NumeroNsInicial));
      // The code is cut out of the raw answer text. The marker is 17 characters long, so in
      // "Cod.Verificacao: AB12: -" i is 0, f is 21 and mid(17, 4) gives "AB12"; with service code
      // 620 the result is "AB12|620". If either mark is missing the result is "|620", which the
      // cancellation still accepts because it looks only for the "|".
      const qsizetype i = resposta.indexOf("Cod.Verificacao: ");
      const qsizetype f = i < 0 ? -1 : resposta.indexOf(": -", i + 17);
      resumo.CodigoVerif = (f < 0 ? QString() : resposta.mid(i + 17, f - i - 17)) + "|" +
                           TnUtilJson::GetValorJson(lote, "codigo_atividade");
      resp.NfseGeradas << resumo;
    } else {
      const QString mensagem = TnUtilJson::GetValorJson(r, "message");
      // "ERRO ." says nothing by itself and is dropped; the details come from "dados", one message
      // per pair. A value that is not a string is shown as its JSON text, so {"cnae": 12} gives
      // "cnae: 12".
      if (!mensagem.isEmpty() && mensagem != "ERRO .") resp.Erros << mensagem;
      if (r.contains("dados") && r["dados"].is_object())
        for (auto it = r["dados"].begin(); it != r["dados"].end(); ++it)
          resp.Erros << QString::fromStdString(it.key()) + ": " +
                            (it.value().is_string() ? QString::fromStdString(it.value().get<std::string>())
                                                    : QString::fromStdString(it.value().dump()));
    }
    resp.Conteudo = "Url: " + url + "\r\n\r\n" + resposta;
    return resp;
  }
};

class TnCanceladorNfseEddyData : public TnCanceladorNfse {
 public:
  TnCanceladorNfseResponse Exec(const TnCanceladorNfseRequest& req) override {
    TnCanceladorNfseResponse resp;
    resp.Init();
    // Stays false through each early return; only a "success" of "true" in the answer changes it.
    resp.Sucesso = false;
    const QString verificacao = req.NfseResumo.CodigoVerif;
    // Without the "|" the service code is unknown, so the call ends before a request is built or a
    // file written.
    if (!verificacao.contains('|')) {
      resp.Erros = {Vdconsts::text("ZuliSNfseEddyDataSemServico")};
      return resp;
    }
    resp.ExtensaoArquivo = "txt";
    const QString url = Url(req.CfgNfse);
    const QString numero = req.NfseResumo.NfseNumero;
    TnJsonEddyData j;
    j.SetString("token", QString())
        .SetString("rps_numero", numero)
        .SetString("codigo_atividade", verificacao.section('|', 1, 1))
        .SetString("estado_documento", "C");
    // This file has to be written while the token is still empty; setting the token first would
    // put it in the log folder.
    Nutilarquivo::GravarArquivo(
        "Url: " + url + "\r\n\r\nResposta: " + j.GetJsonStr(),
        Nutilarquivo::JuntarCaminho(req.PastaLogs, "Cancelamento_Nfse_" + numero + "_envio.txt"));
    j.SetString("token", Chave(req.CfgNfse, "token"));
    const ResultadoJson t =
        TnWebServiceEddyData().Trocar(url, j.GetJsonStr(), req.PastaLogs, "Cancelar_nfse_" + numero);
    resp.Conteudo = t.resposta;
    // An answer without a brace holds no JSON object, so it is reported as invalid before any
    // parsing.
    if (!resp.Conteudo.contains('{')) {
      resp.Erros = {Vdconsts::text("ZuliSNfseEddyDataCancelamentoInvalido")};
      return resp;
    }
    const Json r = LerJson(t);
    resp.Sucesso = TnUtilJson::GetValorJson(r, "success") == "true";
    if (resp.Sucesso) {
      resp.DataCancelamento = Nutil::Now();
      return resp;
    }
    const QString mensagem = TnUtilJson::GetValorJson(r, "message");
    // Here "ERRO ." is replaced by a text naming the note, whereas the sending drops it.
    resp.Erros = {mensagem == "ERRO ." ? Vdconsts::text("ZuliSNfseEddyDataNaoExiste", numero) : mensagem};
    return resp;
  }
};

namespace {
const auto r1 = Registrar<FabricaGeradorLote, TnGeradorLoteEddyData>("TnGeradorLoteEddyData");
const auto r2 = Registrar<FabricaTransmitidorLote, TnTransmitidorLoteEddyData>("TnTransmitidorLoteEddyData");
const auto r3 = Registrar<FabricaCanceladorNfse, TnCanceladorNfseEddyData>("TnCanceladorNfseEddyData");
}  // namespace

}  // namespace zuli::nfse::kit
