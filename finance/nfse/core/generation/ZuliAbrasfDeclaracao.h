#pragma once
// The ABRASF 2.0x batch, each RPS a declaration of a rendered service
// (InfDeclaracaoPrestacaoServico): a set of builders laid over the hooks of an
// ABRASF generator. A municipality's generator takes the set on its own base
// (TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasf>) and overrides only the
// builders or getters in which its layout differs.
#include "ZuliDPGerarArqRPSAbrasf.h"
#include "ZuliDPGerarArqRPSAbrasfWS.h"

template <class Gerador>
class TZuliAbrasfDeclaracao : public Gerador {
 public:
  void CriarTagRaiz() override;
  void CriarTagsInicio() override;
  void CriarTagsLoteRps() override;
  void CriarTagsServico() override;
  void CriarTagsPrestador() override;
  void CriarTagsTomador() override;
  virtual void CriarTagsFimRps();
  // The builders of one declaration, then the next declaration's identifier.
  void GerarRPS() override;
  // The file lacks the version attribute its sender adds, so the sent text is
  // the one to check.
  QString PegarArquivoSchema() override { return {}; }

  qint64 IdDeclaracao() const { return FIdDeclaracao; }

 protected:
  // "Cnpj" or "Cpf" by an inscription kind (2 is a CNPJ).
  static QString NomeDocumento(const platform::Field& tipo);

  // The identifier the next declaration receives.
  qint64 FIdDeclaracao = 1;
};

// The set comes built for the ABRASF generator; another base adds its line.
extern template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasf>;
extern template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSLimiteRps>;
extern template class TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasfWSGenerico>;
// The web-service generator has its line in the source (ZuliDPGerarArqRPSAbrasfWS.h).
