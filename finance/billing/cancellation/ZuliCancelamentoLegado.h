#pragma once
// The routines of the older NFS-e systems (Betha, DSF, NotaControl, SimplISS,
// Softplan, IPM): their shared lines and summaries, and the call objects they
// find by name in the registry of NFS-e objects.
#include <platform/msgtree.h>
#include <platform/nfse.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "ZuliCancelamentoNfse.h"
#include "ZuliDPCancelarExcluirNotaFiscal.h"

namespace zuli::cancelamento {

// ---- call objects found by name ---------------------------------------------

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

// ---- requests built here ------------------------------------------------------

// Betha 1's request with its signature template, before signing.
QString PedidoBetha1(const QString& xmlNs, const TnNFSe& nota);
// Betha 2's request, signed.
QString PedidoBetha2(const platform::TNFSeGerada& nota, const QString& certificado);
// NotaControl's request, before signing.
QString PedidoNotaControl(const TnNFSe& nota, const QString& xmlNs, const QString& nsTipos);
// Softplan's request, before signing.
QString PedidoSoftplan(const QString& aedf, const TnNFSe& nota);
// IPM's request file text.
QString PedidoIPM(const TnNFSe& nota);

// ---- shared lines ------------------------------------------------------------

// One information line per invoice from `inicio` on, under `pai`.
void ListarNotasRestantes(TZuliDPCancelarExcluirNotaFiscal& p, const TnNFSeArray& notas, qsizetype inicio,
                          platform::MessageNode* pai = nullptr);
// The success summary of the invoices cancelled and the warning of those
// without an NFS-e number, each when not empty.
void ResumirCanceladasESemNumero(TZuliDPCancelarExcluirNotaFiscal& p, const TnNFSeArray& canceladas,
                                 const TnNFSeArray& semNumero);
// Marks the office's own complement of the invoice cancelled.
void MarcarComplementoCancelado(TZuliDPCancelarExcluirNotaFiscal& p, const TnNFSe& nota, const QDateTime& data,
                                const QString* verificacaoCancelamento = nullptr);
// The not-available line for each invoice, naming the missing object.
void ObjetoIndisponivel(TZuliDPCancelarExcluirNotaFiscal& p, const TnNFSeArray& notas, const char* nome);
// "NFSe Nº n (A 000005)".
QString RotuloNfse(const TnNFSe& nota);

}  // namespace zuli::cancelamento
