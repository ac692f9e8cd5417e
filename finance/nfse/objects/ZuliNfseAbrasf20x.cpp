/*
 * Builds, signs and reads the messages shared by the ABRASF 2.0x providers. The two generators
 * hand the request to the same document builder, and PedidoCancelamento assembles its request as
 * text, which AssinarPedido then signs. On the way back, LerResposta turns the parsed answer into
 * messages and NFS-e summaries, with virtual hooks through which a provider changes the wording,
 * the field map or single summaries.
 */
#include "ZuliNfseAbrasf20x.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <stdexcept>

#include "ZuliNfsePadraoAbrasf.h"

using namespace platform;

namespace zuli::nfse::kit {

std::unique_ptr<TnXMLDocument> TnGeradorLoteAbrasf201::Documento(const TnGeradorLoteRequest& req) const {
  return GeradorXmlDocPadraoAbrasf201().GerarLote(req);
}

std::unique_ptr<TnXMLDocument> TnGeradorNfseAbrasf201::Documento(const TnGeradorLoteRequest& req) const {
  return GeradorXmlDocPadraoAbrasf201().GerarNfse(req);
}

// Declarations are signed before the batch because LoteRps contains them: a signature added inside
// it afterwards would change content already signed.
QString AssinarDeclaracoesELote(const QString& lote, int qtde, const QString& certificado, const QString& transforms) {
  return AssinarRpsELote(lote, qtde, certificado, QStringLiteral("XPath://*[local-name()=\"EnviarLoteRpsEnvio\"]"),
                         QStringLiteral("InfDeclaracaoPrestacaoServico"), transforms);
}

void TnTransmitidorNfseAbrasf20x::LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest& req,
                                              TnTransmitidorLoteResponse& resp) const {
  resp.Erros = ReescreverMensagens(Mensagens(r.raiz()), Reescritas());
  resp.NfseGeradas = LerResumos(r.raiz(), Mapa());
  const auto nfses = TnXmlUtils::SelectNodes(r.raiz(), QStringLiteral("descendant-or-self::*[local-name()='Nfse']"));
  // Summaries and nodes are paired by position, so LerResumos has to yield one summary per Nfse
  // node, in document order.
  for (qsizetype i = 0; i < resp.NfseGeradas.size(); ++i) AjustarResumo(resp.NfseGeradas[i], nfses[i], req);
}

QString PedidoCancelamento(const TnCanceladorNfseRequest& req, const QString& municipio,
                           const FormaPedidoCancelamento& f) {
  const QString p = f.prefixo;
  // The content goes in as it is, so that calls can nest; leaf values must be escaped before they
  // get here.
  const auto e = [&p](const QString& nome, const QString& conteudo) {
    return "<" + p + nome + ">" + conteudo + "</" + p + nome + ">";
  };
  const QString identificacao = e("Numero", Esc(req.NfseResumo.NfseNumero)) +
                                e("CpfCnpj", e("Cnpj", Esc(req.CnpjEscrit))) +
                                (f.inscricao ? e("InscricaoMunicipal", Esc(req.InscrMunicipalEscrit)) : QString()) +
                                e("CodigoMunicipio", Esc(municipio));
  const QString inf = "<" + p + "InfPedidoCancelamento " + f.atributoId + "=\"" + Esc(f.id) + "\">" +
                      e("IdentificacaoNfse", identificacao) + e("CodigoCancelamento", f.codigo) + "</" + p +
                      "InfPedidoCancelamento>";
  // This sets only the default namespace. A prefix such as "nfse:" in f.prefixo has to be declared
  // by whatever encloses the request.
  const QString ns = f.xmlns.isEmpty() ? QString() : " xmlns=\"" + f.xmlns + "\"";
  return "<" + p + "CancelarNfseEnvio" + ns + ">" + e("Pedido", inf) + "</" + p + "CancelarNfseEnvio>";
}

QString AssinarPedido(const QString& pedido, const QString& certificado, const QString& transforms) {
  return TnUtilNFSE::AssinarXml2(pedido, QStringLiteral("XPath://*[local-name()=\"InfPedidoCancelamento\"]"),
                                 certificado, QStringLiteral("XPath://*[local-name()=\"Pedido\"]"), transforms);
}

}  // namespace zuli::nfse::kit
