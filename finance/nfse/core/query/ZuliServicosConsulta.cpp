#include "ZuliServicosConsulta.h"

#include "ZuliNFSeFactory.h"

namespace zuli::nfse {

// The call objects share the registry of NFS-e objects with the providers.
RegistroServicoWsdl::RegistroServicoWsdl(QString nome, FabricaServicoWsdl fabrica) : FNome(std::move(nome)) {
  RegistroNfse::Registrar(FNome, std::any(std::move(fabrica)));
}

RegistroServicoWsdl::~RegistroServicoWsdl() { RegistroNfse::Remover(FNome); }

std::unique_ptr<platform::TWsdlServico> CriarServicoWsdl(const QString& nome, const ConfigServicoWsdl& cfg) {
  const FabricaServicoWsdl* f = RegistroNfse::Buscar<FabricaServicoWsdl>(nome);
  return f ? (*f)(cfg) : nullptr;
}

}  // namespace zuli::nfse
