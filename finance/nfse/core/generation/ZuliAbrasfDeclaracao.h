#pragma once
// The ABRASF 2.0x batch, each RPS a declaration of a rendered service
// (InfDeclaracaoPrestacaoServico): a set of builders laid over the hooks of an
// ABRASF generator. A municipality's generator takes the set on its own base
// (TZuliAbrasfDeclaracao<TZuliDPGerarArqRPSAbrasf>) and overrides only the
// builders or getters in which its layout differs.
#include <platform/xml.h>

#include <functional>

#include "ZuliDPGerarArqRPSAbrasf.h"
#include "ZuliDPGerarArqRPSAbrasfWS.h"

namespace zuli::rps {

// The taker block (Tomador) of a declaration as a row: what a municipality's
// layout adds to it, leaves out or checks its own way. The block is written in
// the schema's order; a missing name, number or country is told to `faltou`
// where the block meets it.
struct TomadorDeclaracao {
  enum class Falta { Razao, Numero, Pais };
  enum class Numero { DoGerador, Aparado, Guardado };  // PegarNumeroEnderecoTomador, the field trimmed, as kept
  enum class Pais { Nenhum, Sempre, Exigido };         // CodigoPais left out, written, written and required

  // What IdentificacaoTomador carries after CpfCnpj.
  std::function<void(platform::XmlNode& identificacao)> identificacao;
  // Null: a missing name is the ABRASF problem; a number or a country is required only with a teller.
  std::function<void(Falta)> faltou;
  Numero numero = Numero::DoGerador;
  bool numeroExigido = false;
  bool complemento = true;
  Pais pais = Pais::Nenhum;
  // Null: the generator's PegarEmailTomador.
  std::function<QString()> email;
  // Null: Telefone and Email.
  std::function<void(platform::XmlNode& contato)> contato;
};

// The Valores and Servico blocks of a declaration as a row: the names of
// their elements in the municipality's order, blank-separated, each followed
// by the condition under which it goes where it is not always
// (":retido", ":retido|optante", ":retido&optante"). The values are the
// family's (ValorServicoDeclaracao); a generator answers there only for the
// elements it fills its own way.
struct ServicoDeclaracao {
  const char* valores;
  const char* servico;
};

}  // namespace zuli::rps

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
  // The municipality's Servico block; the family's by default.
  virtual const zuli::rps::ServicoDeclaracao& LinhaServico() const;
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
