// The VHSys gateway's transport: one request to the gateway's base address,
// its answer read as JSON, and the line a refused answer is told by.
#include "ZuliNfseVHSys.h"

using namespace platform;
using namespace zuli::nfse::gateway;

namespace zuli::nfse::vhsys {

const TnDescricaoGateway& Gateway() {
  static const TnDescricaoGateway g{
      .Nome = QStringLiteral("VHSys"),
      .ChaveUrlBase = QString::fromLatin1(kChaveUrl),
      .UrlBasePadrao = QStringLiteral("https://api.vhsys.com.br/nfse/"),
      .MembrosSecretos = {QStringLiteral("password"), QStringLiteral("certificado_base64"),
                          QStringLiteral("certificado_senha"), QStringLiteral("senha_prefeitura")}};
  return g;
}

QString MensagemDaResposta(const TnRespostaVHSys& r, int status) {
  const QString m = Valor(r.Json, QStringLiteral("data/message"));
  if (!m.isEmpty()) return m;
  if (r.Json.empty())
    return QStringLiteral("A resposta do serviço VHSys não pôde ser lida (HTTP %1). Nada foi gravado.").arg(status);
  return QStringLiteral("O serviço VHSys recusou o pedido (HTTP %1).").arg(status);
}

TnRespostaVHSys Chamar(const QString& metodo, const QString& caminho, const QString& corpo, const TnHeaders& headers,
                       int* status) {
  TnHttpPoint http(Gateway());
  TnResponseJson r;
  if (metodo == u"GET")
    r = http.Get(caminho, headers);
  else if (metodo == u"PUT")
    r = http.Put(caminho, corpo, headers);
  else
    r = http.Post(caminho, corpo, headers);
  if (status) *status = r.CodeResponse;
  TnRespostaVHSys resp;
  resp.Texto = r.JsonResponse;
  resp.Json = Ler(r.JsonResponse);
  resp.Sucesso = Valor(resp.Json, QStringLiteral("success")) == u"true";
  return resp;
}

}  // namespace zuli::nfse::vhsys
