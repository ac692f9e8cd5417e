#pragma once
// "Gerar RPS NFSe": checks the request, asks the provider factory for the
// generator of the office's NFS-e system, hands it the parameters, the
// message tree and the run settings, runs it once and frees it.
#include <platform/process.h>

#include <optional>

#include "ZuliNFSeFactory.h"

class TZuliGerarArqRPS;

// A generator that puts the office's Simples Nacional data into its batch.
class IGerarLoteRpsComDadosSimplesNacional {
 public:
  virtual ~IGerarLoteRpsComDadosSimplesNacional() = default;
  virtual void SetDadosSimplesNacional(const zuli::nfse::TnDadosSimplesNacional& dados) = 0;
};

class TZuliDPGerarArqRPSBase : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  TZuliDPGerarArqRPSBase();

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Refresh() override;
  void Executar() override;
  void npqPowerParamParamExit(platform::TnpqParamItem& item) override;
  void npqPowerParamParamChange(platform::TnpqParamItem& item) override;

  void SetarSeqLote();
  static bool VerificarDisponibilidadeNumeroLoteRPS(int codigoEscrit, qint64 numeroLoteRPS);
  // The send option of the office typed in pCodigoEscrit: every system whose
  // generator sends.
  bool PermiteEnvioAutomatico();
  // Generate without sending: the option hidden (its system sends nothing),
  // set to 0, or left empty on 153; an empty option sends only on a command
  // line, the form always fills it.
  bool PegarIgnorarEnvio();
  void ConfigurarIdUnicoNfse();

 private:
  int EscritorioDoPainel();
  // An invoice of the range that already has its NFS-e is refused, each named.
  bool RecusarNotasEmitidas(int escritorio, const QString& serie, qint64 inicio, qint64 fim);
  // A batch of this lot or these RPS sent before without an answer: the
  // service is asked first. False: nothing is to be sent now.
  bool ResolverEnvioPendente(TZuliGerarArqRPS* gerador, int escritorio, const QString& serie, qint64 inicio, qint64 fim,
                             qint64 lote);
  void CarregarDadosSimplesNacional();
  // Shown for the office's system; with `proporPadrao` its default put in.
  void AplicarVisibilidadeEnvio(bool proporPadrao = true);

  // The system whose default the send option holds on the screen.
  int FSistemaDoEnvio = -1;
  bool FIncluirDadosSimplesNacional = false;
  zuli::nfse::TnDadosSimplesNacional FDadosSimplesNacional;
};
