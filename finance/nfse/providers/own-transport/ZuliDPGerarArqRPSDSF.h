#pragma once
// DSF (system 7): ReqEnvioLoteRPS of the WsNFe2 layout, each RPS with its
// SHA-1 Assinatura, written to NFSe/Geradas of the data folder and to the
// batch folder, then sent through the DSF transport found by name; an
// accepted batch keeps its protocol and batch number together and is queried once.
#include "ZuliGerarArqRPSProprio.h"
#include "ZuliLeiauteDSF.h"

class TZuliDPGerarArqRPSDSF : public TZuliGerarArqRPSProprio {
  Q_OBJECT
 public:
  void Executar() override;
  void GerarNFSE();
  // A send left without an answer asked about RPS by RPS (ReqConsultaNFSeRPS).
  ConsultaRps ConsultaPorRps(const zuli::rps::EnvioEmCurso& envio) override;

  // The batch text of the last run (what the file holds, as text).
  const QString& TextoLote() const { return FTextoLote; }

 private:
  // The batch built and written; false when it must not be sent.
  bool GerarLote(platform::TnFraProgresso& progresso);
  void GravarLote();
  void AdicionarRps(platform::XmlNode lote, bool temComplemento);
  // The taker's block; its CPF or CNPJ as written.
  QString AdicionarTomador(platform::XmlNode rps);
  // The activity, rate and place of the service, each digest part they give kept in `p`.
  void AdicionarPrestacao(platform::XmlNode rps, bool temComplemento, zuli::rps::dsf::PartesAssinatura& p);
  // False when no line is left once the deductions are taken.
  bool AdicionarItens(platform::XmlNode rps, const platform::Decimal& valor, const SomasItens& somas);

  QString FTextoLote;
  QString FCpfCnpjRemetente;
  zuli::rps::dsf::Totais FTotais;
};
