#pragma once
// The call objects an NFS-e cancellation finds by name in the registry of
// NFS-e objects, as the providers and the municipal SOAP clients register
// them: the ABRASF-style client of a system, the DSF transport, SimplISS's
// and Softplan's clients, a client that takes the office's login, and the
// probe of IPM's desktop client.
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "ZuliNFSeFactory.h"

namespace zuli::cancelamento {

// The call object of a system, for (address, log folder, answer document, system code).
using FabricaClienteCancelamento = std::function<std::unique_ptr<platform::TWsdlServico>(
    const QString& url, const QString& pastaLog, platform::TnXMLDocument* doc, platform::TnSistemaNFSe sistema)>;

// The DSF transport of the native component: each member sets one value of
// the cancellation, `Executar` signs and sends it.
class TnTransporteNfseDSF {
 public:
  virtual ~TnTransporteNfseDSF() = default;
  virtual void Ambiente(const QString& v) = 0;
  virtual void Operacao(const QString& v) = 0;
  virtual void Sistema(const QString& v) = 0;
  virtual void CnpjRemetente(const QString& v) = 0;
  virtual void UrlServico(const QString& v) = 0;
  virtual void Municipio(const QString& v) = 0;
  virtual void Certificado(const QString& v) = 0;
  virtual void NumeroRps(const QString& v) = 0;
  virtual void ProtocoloLote(const QString& v) = 0;
  virtual void CodigoVerificacao(const QString& v) = 0;
  virtual void InscricaoMunicipal(const QString& v) = 0;
  virtual void Executar() = 0;
  virtual QString RetornoCancelamento() = 0;
  // The batch send (operation "Envio"): the second address, the batch whose
  // file it sends and its reply; a transport that only cancels keeps these.
  // The NFS-e a cancellation names (DSF's request carries it beside the RPS).
  virtual void NumeroNfse(const QString&) {}
  virtual void UrlServicoEnvio(const QString&) {}
  virtual void NumeroLote(const QString&) {}
  virtual QString RetornoEnvio() { return {}; }
};
using FabricaTransporteDSF = std::function<std::unique_ptr<TnTransporteNfseDSF>()>;
inline const char* const NomeTransporteDSF = "TnTransporteNfseDSF";

// SimplISS's typed cancellation.
struct TnRespostaCancelarSimplIss {
  struct Mensagem {
    QString codigo, mensagem, correcao;
  };
  QDateTime dataHoraCancelamento;
  QList<Mensagem> mensagens;
};
class TnClienteSimplIssCancelar {
 public:
  virtual ~TnClienteSimplIssCancelar() = default;
  // The name of the next calls' request and answer files in the log folder
  // ("<descricao>_request.xml", "<descricao>_response.xml"); none without it.
  virtual void DefinirDescricao(const QString&) {}
  virtual TnRespostaCancelarSimplIss ChamarCancelarNfse(const QString& numeroNfse, const QString& inscricao,
                                                        int codigoRais) = 0;
};
// (address, log folder, login, pass code)
using FabricaSimplIss = std::function<std::unique_ptr<TnClienteSimplIssCancelar>(
    const QString& url, const QString& pastaLog, const QString& login, const QString& senha)>;
inline const char* const NomeClienteSimplIss = "TWsdlServicoSimplISSCancelar";

// Softplan's REST client: a call posts the signed document with a fresh
// bearer token; the AEDF rule of the office's configuration is the client's.
class TnClienteSoftplan : public platform::TWsdlServico {
 public:
  using platform::TWsdlServico::TWsdlServico;
  virtual QString PegarAedfCfgNfse(const QString& valor, const platform::TCfgNfse& cfg) = 0;
};
// (address, operation, log folder, login, pass code, token address)
using FabricaSoftplan = std::function<std::unique_ptr<TnClienteSoftplan>(
    const QString& url, const QString& descricao, const QString& pastaLog, const QString& login, const QString& senha,
    const QString& urlToken)>;
inline const char* const NomeClienteSoftplan = "TRestServicoSoftplan";

// A call object that takes the office's login after it is made (SP0032).
class TnClienteComLogin {
 public:
  virtual ~TnClienteComLogin() = default;
  virtual void DefinirLogin(const QString& login, const QString& senha) = 0;
};

// Whether a program of that file name runs on this machine; IPM's desktop
// client is asked through it, and a test puts its own in place.
using SondaProcesso = std::function<bool(const QString& nomeArquivo)>;
SondaProcesso& SondaProcessoAtual();

}  // namespace zuli::cancelamento
