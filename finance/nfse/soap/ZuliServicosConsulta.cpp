#include "ZuliServicosConsulta.h"

#include <QHash>

namespace zuli::nfse {

namespace {
QHash<QString, FabricaServicoWsdl>& Fabricas() {
  static QHash<QString, FabricaServicoWsdl> fabricas;
  return fabricas;
}
}  // namespace

RegistroServicoWsdl::RegistroServicoWsdl(QString nome, FabricaServicoWsdl fabrica) : FNome(nome.toUpper()) {
  Fabricas().insert(FNome, std::move(fabrica));
}

RegistroServicoWsdl::~RegistroServicoWsdl() { Fabricas().remove(FNome); }

std::unique_ptr<platform::TWsdlServico> CriarServicoWsdl(const QString& nome, const ConfigServicoWsdl& cfg) {
  const auto it = Fabricas().constFind(nome.toUpper());
  if (it == Fabricas().constEnd()) return nullptr;
  return (*it)(cfg);
}

}  // namespace zuli::nfse
