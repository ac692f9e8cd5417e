#pragma once
// The providers that send a range in batches of a limit: a failed call ends
// its batch only (reported with its log, the next batch still goes), and the
// send client is found by registered name, the batch kept signed where this
// installation lacks it.
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/nfse.h>

#include <memory>

#include "ZuliDPGerarArqRPSAbrasfWS.h"
#include "ZuliNFSeFactory.h"
#include "ZuliProvedoresConsultaRps.h"
#include "ZuliServicosConsulta.h"

namespace zuli::nfse::provedores {

template <class Base>
class TZuliEnvioRelatado : public Base {
 public:
  std::unique_ptr<platform::TWsdlServico> CriarWsdlServicoEnviar() override {
    std::unique_ptr<platform::TWsdlServico> servico = CriarCliente();
    FLogResposta = servico->PegarNomeArqLogResponse();
    return servico;
  }
  void GerarNFSe() override {
    FLogResposta.clear();
    platform::TRetornoWS retorno;
    try {
      retorno = this->EnviarLoteAssinado();
    } catch (const platform::Error& e) {
      // A fault, an error status or a lost connection: nothing was accepted.
      this->MsgTree(platform::TnTipoMensagem::ntMsgErro,
                    platform::Vdconsts::text("ZuliSProvEnvioFalhou", e.mensagem()));
      if (!FLogResposta.isEmpty())
        this->MsgTree(platform::TnTipoMensagem::ntMsgInformacao,
                      platform::Vdconsts::text("ZuliSRpsConsulteArquivo", FLogResposta));
      return;
    }
    if (this->TratarRetornoEnvio(retorno)) this->ChamarConsultaLote(this->FCertificado);
  }

 protected:
  virtual std::unique_ptr<platform::TWsdlServico> CriarCliente() { return Base::CriarWsdlServicoEnviar(); }
  QString FLogResposta;
};

template <class Base>
class TZuliEnvioPorNome : public TZuliEnvioRelatado<Base> {
 public:
  void GerarNFSe() override {
    if (!RegistroNfse::Procurar(ClienteEnvio())) {
      this->MsgTree(platform::TnTipoMensagem::ntMsgAviso,
                    platform::Vdconsts::text("ZuliSProvEnvioIndisponivel", static_cast<int>(this->FCtx.FSistemaNFSe),
                                             ClienteEnvio()));
      this->GerarSemEnvio();
      return;
    }
    // An address missing is refused before anything is signed or sent.
    platform::TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), this->FCtx.FParCodigoEscrit, true);
    TZuliEnvioRelatado<Base>::GerarNFSe();
  }
  // Through the system's own by-RPS client, where it states one.
  TZuliGerarArqRPS::ConsultaRps ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio) override {
    this->FCtx.FParCodigoEscrit = envio.escritorio;
    if (auto c =
            ConsultaRpsPeloCliente(envio, this->FCtx.FParPath, [&] { return ConsultaRpsDoSistema(envio.escritorio); }))
      return c;
    return Base::ConsultaPorRps(envio);
  }

 protected:
  virtual QString ClienteEnvio() const = 0;
  // How the system asks its service for one RPS; no client, no such query.
  virtual ConsultaRpsProvedor ConsultaRpsDoSistema(int /*escritorio*/) const { return {}; }
  std::unique_ptr<platform::TWsdlServico> CriarCliente() override {
    ConfigServicoWsdl cfg;
    cfg.url = platform::TnUtilNFSE::VarNfse(QStringLiteral("URLEnvio"), this->FCtx.FParCodigoEscrit, true);
    cfg.descricao = QStringLiteral("Envio_Lote_") + QString::number(this->FCtx.FParLote);
    cfg.pastaLog = this->FCtx.FParPath;
    cfg.certificado = this->FCertificado;
    std::unique_ptr<platform::TWsdlServico> servico = CriarServicoWsdl(ClienteEnvio(), cfg);
    if (!servico)
      throw platform::Error(platform::Vdconsts::text("ZuliSProvEnvioIndisponivel",
                                                     static_cast<int>(this->FCtx.FSistemaNFSe), ClienteEnvio()));
    return servico;
  }
};

}  // namespace zuli::nfse::provedores
