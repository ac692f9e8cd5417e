#pragma once
// The ABRASF 2.0x family on the toolkit: the 2.01 batch (or one RPS as
// GerarNfseEnvio) of the shared builder, the signing of each declaration and
// of the batch, the synchronous issue that answers with the NFS-e at once, and
// the 2.01 cancellation request signed into its Pedido.
#include "ZuliNfseArvore.h"
#include "ZuliNfseKit.h"

namespace zuli::nfse::kit {

inline const QString kAbrasf201 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// "EnviarLoteRpsEnvio" of every row, each RPS an InfDeclaracaoPrestacaoServico.
class TnGeradorLoteAbrasf201 : public TnGeradorLoteAbrasf10 {
 protected:
  std::unique_ptr<platform::TnXMLDocument> Documento(const TnGeradorLoteRequest& req) const override;
  QString ElementoRps() const override { return QStringLiteral("InfDeclaracaoPrestacaoServico"); }
};

// "GerarNfseEnvio" of one RPS: the adapter makes one request per RPS.
class TnGeradorNfseAbrasf201 : public TnGeradorLoteAbrasf201 {
 public:
  int PegarQtdeMaximaRps() override { return 1; }

 protected:
  std::unique_ptr<platform::TnXMLDocument> Documento(const TnGeradorLoteRequest& req) const override;
};

// Signs the i-th declaration into the i-th Rps (i = 1..qtde), then LoteRps into the root.
QString AssinarDeclaracoesELote(const QString& lote, int qtde, const QString& certificado,
                                const QString& transforms = QString());

// A synchronous issue: the answer's NFS-e come back at once, no protocol.
class TnTransmitidorNfseAbrasf20x : public TnTransmitidorLoteAbrasf10 {
 protected:
  void LerResposta(const ResultadoTroca& r, const TnTransmitidorLoteRequest& req,
                   TnTransmitidorLoteResponse& resp) const override;
  virtual const MapaResumo& Mapa() const { return MapaAbrasf10(); }
  virtual QList<ReescritaMensagem> Reescritas() const { return {}; }
  virtual void AjustarResumo(TnNfseResumo&, const platform::XmlNode& /*nfse*/, const TnTransmitidorLoteRequest&) const {
  }
};

// How a provider spells the 2.01 cancellation request.
struct FormaPedidoCancelamento {
  QString xmlns{};  // empty: none
  QString atributoId = QStringLiteral("Id");
  QString id = QStringLiteral("canc1");
  QString codigo = QStringLiteral("1");
  bool inscricao = true;
  QString prefixo{};  // of every element ("nfse:"); empty: none
};
// "CancelarNfseEnvio" of the request's NFS-e in `municipio`, values escaped, no declaration.
QString PedidoCancelamento(const TnCanceladorNfseRequest& req, const QString& municipio,
                           const FormaPedidoCancelamento& forma = {});

// Signs InfPedidoCancelamento into Pedido.
QString AssinarPedido(const QString& pedido, const QString& certificado, const QString& transforms = QString());

}  // namespace zuli::nfse::kit
