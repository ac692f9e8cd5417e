#pragma once
// The call objects the batch queries post through, found by class name in
// the registry of NFS-e objects: the library that holds one registers its
// maker, and a query whose call object is missing tells the user which one.
#include <platform/nfse.h>

#include <functional>
#include <memory>

namespace zuli::nfse {

// What a query hands a call object; the configured client also reads the
// action, the answer element and the body template.
struct ConfigServicoWsdl {
  QString url;
  QString descricao;  // log name: "Consulta_Lote_7"
  QString pastaLog;
  QString certificado;
  QString soapAction;
  QString elementoRetorno;
  QString modeloCorpo;         // "{{template}}" stands for the request
  QString namespaceServico{};  // the service's namespace, where the installation sets it
};
using FabricaServicoWsdl = std::function<std::unique_ptr<platform::TWsdlServico>(const ConfigServicoWsdl&)>;

// Registers at construction and leaves at destruction (a static in the
// library that holds the call object, or a test's double).
class RegistroServicoWsdl {
 public:
  RegistroServicoWsdl(QString nome, FabricaServicoWsdl fabrica);
  ~RegistroServicoWsdl();
  RegistroServicoWsdl(const RegistroServicoWsdl&) = delete;
  RegistroServicoWsdl& operator=(const RegistroServicoWsdl&) = delete;

 private:
  QString FNome;
};

// The Curitiba consultant: the situation first when its action is set, then
// the batch when it is processed; the reply tells the NFS-e and messages.
class TnConsultorLoteCuritiba {
 public:
  virtual ~TnConsultorLoteCuritiba() = default;
  virtual void Consultar(platform::TRetornoWS& retorno) = 0;
  QString CnpjPrestador, InscrMunicPrestador, Protocolo, PathLog, Path, Url;
  QString SoapAction, SoapActionSituacao, SoapActionValidarXml, CertSelecionado;
  int Lote = 0;
  int CodigoEscrit = 0;
};
using FabricaConsultorCuritiba = std::function<std::unique_ptr<TnConsultorLoteCuritiba>()>;

// Null when no library registered the name.
std::unique_ptr<platform::TWsdlServico> CriarServicoWsdl(const QString& nome, const ConfigServicoWsdl& cfg);

}  // namespace zuli::nfse
