#pragma once
// A provider of the NFS-e object model (generator and, usually, transmitter)
// run as an RPS batch generator: the batch-limited ABRASF run stays, each
// accepted note becomes one row of the RPS dataset with its item rows, the
// provider's generator writes the batch and its transmitter sends it.
#include <platform/dataset.h>

#include <array>
#include <memory>

#include "ZuliDPGerarArqRPSAbrasfWS.h"
#include "ZuliNFSeFactory.h"

class TZuliDPGerarArqRpsObj : public TZuliDPGerarArqRPSAbrasfWSGenerico,
                              public zuli::nfse::IAdaptadorGeradorTransmissor {
  Q_OBJECT
 public:
  TZuliDPGerarArqRpsObj();
  ~TZuliDPGerarArqRpsObj() override;

  void DefinirGeradorTransmissor(std::unique_ptr<zuli::nfse::TnGeradorLote> gerador,
                                 std::unique_ptr<zuli::nfse::TnTransmitidorLote> transmissor) override;
  zuli::nfse::TnGeradorLote* GeradorLote() const override { return FGeradorLote.get(); }
  zuli::nfse::TnTransmitidorLote* TransmitidorLote() const override { return FTransmitidorLote.get(); }

  void Executar() override;
  void GerarRPS() override;
  void GravarLoteEmArquivo() override;
  QString PegarExtensaoArquivoLote() override { return FExtensao; }
  void GerarLote() override;
  void GerarNFSe() override;
  // The provider's batch stays in its file as the generator wrote it.
  void GerarSemEnvio() override {}
  bool GuardaCopiaSemEnvio() const override { return false; }
  int PegarNroRPSLoteLimite() override;

  platform::Dataset& CdsRps() { return *FCdsRps; }
  platform::Dataset& CdsItensNota() { return *FCdsItensNota; }

 private:
  platform::TCfgNfse PegarCfgNfse();
  void ExecutarGerador();
  void GerarItensNota();
  // The approximate taxes of the current note: state, federal, municipal.
  std::array<platform::Decimal, 3> ValoresTransparencia(const platform::Decimal& total);

  std::unique_ptr<zuli::nfse::TnGeradorLote> FGeradorLote;
  std::unique_ptr<zuli::nfse::TnTransmitidorLote> FTransmitidorLote;
  std::unique_ptr<platform::Dataset> FCdsRps;
  std::unique_ptr<platform::Dataset> FCdsItensNota;
  std::unique_ptr<platform::TCfgNfse> FCfgNfse;
  QString FLote;
  QString FCertificadoUtilizado;
  QString FExtensao = QStringLiteral("xml");
};
