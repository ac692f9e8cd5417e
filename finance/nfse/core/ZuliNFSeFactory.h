#pragma once
// Where an office's NFS-e system code meets the classes that serve it: the
// generator, the batch query and the canceller of each system, found by name.
// Processes are looked up in the class registry; the object-model providers,
// the cancellation call objects and the fiscal module's Simples Nacional
// reader in the registry of NFS-e objects below, which the libraries that
// hold them fill. Whatever the factory returns belongs to the caller.
#include <platform/error.h>
#include <platform/nfse.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/xml.h>

#include <QDate>
#include <QString>
#include <any>
#include <functional>
#include <memory>
#include <optional>

#include "ZuliNfseClasses.h"

// The SOAP cancellation family's base; the library that builds it gives the
// full class, the factory only hands it on.
class TZuliCancelarNfseAbrasfGenerico;

namespace zuli::nfse {

// A batch query that cannot be made for the office's system.
class EConsultarLote : public platform::Error {
 public:
  using platform::Error::Error;
};

// The canceller's deleter comes from the library that created it.
using TnCanceladorPtr =
    std::unique_ptr<TZuliCancelarNfseAbrasfGenerico, std::function<void(TZuliCancelarNfseAbrasfGenerico*)>>;

// What the fiscal module knows of an office in the Simples Nacional.
struct TnDadosSimplesNacional {
  bool optante = false;
  QDate inicioAtividade;  // null: not informed
  platform::Decimal receitaBruta;
  QString anexo;
};

// The factories one name may stand for in the registry of NFS-e objects.
using FabricaGeradorLote = std::function<std::unique_ptr<TnGeradorLote>()>;
using FabricaTransmitidorLote = std::function<std::unique_ptr<TnTransmitidorLote>()>;
using FabricaConsultadorNfse = std::function<std::unique_ptr<TnConsultadorNfse>()>;
using FabricaCanceladorNfse = std::function<std::unique_ptr<TnCanceladorNfse>()>;
// A cancellation call object, for (office, log folder, XML document).
using FabricaChamadaCancelamento =
    std::function<TnCanceladorPtr(int codigoEscrit, const QString& pastaLog, platform::TnXMLDocument* doc)>;
// The adapter that runs an object-model canceller as a cancellation call object.
using FabricaAdaptadorCancelamento = std::function<TnCanceladorPtr(
    int codigoEscrit, const QString& pastaLog, platform::TnXMLDocument* doc, std::unique_ptr<TnCanceladorNfse>)>;
// The fiscal module's reader; nothing for an office without Simples Nacional data.
using LeitorSimplesNacional = std::function<std::optional<TnDadosSimplesNacional>(int codigoEscrit)>;

// The registry of NFS-e objects by class name, without regard to case.
namespace RegistroNfse {
void Registrar(const QString& nome, std::any fabrica);
void Remover(const QString& nome);
// Null when nothing is registered under the name.
const std::any* Procurar(const QString& nome);
// The factory of that kind under the name; null when absent, an error when
// the name stands for another kind.
template <class Fabrica>
const Fabrica* Buscar(const QString& nome) {
  const std::any* a = Procurar(nome);
  if (!a) return nullptr;
  if (const auto* f = std::any_cast<Fabrica>(a)) return f;
  throw platform::Error(QStringLiteral("Classe %1 não é do tipo esperado.").arg(nome));
}
}  // namespace RegistroNfse

// Registers at construction and removes at destruction (library unload).
class ObjetoNfseRegistrar {
 public:
  template <class Fabrica>
  ObjetoNfseRegistrar(QString nome, Fabrica fabrica) : FNome(std::move(nome)) {
    RegistroNfse::Registrar(FNome, std::any(std::move(fabrica)));
  }
  ~ObjetoNfseRegistrar() { RegistroNfse::Remover(FNome); }
  ObjetoNfseRegistrar(const ObjetoNfseRegistrar&) = delete;
  ObjetoNfseRegistrar& operator=(const ObjetoNfseRegistrar&) = delete;

 private:
  QString FNome;
};

// What the adapters registered as "TZuliDPGerarArqRPSObj" and
// "TZuliDPConsultarLoteRpsObj" take from the factory.
class IAdaptadorGeradorTransmissor {
 public:
  virtual ~IAdaptadorGeradorTransmissor() = default;
  // The transmitter may be null: the adapter then sends nothing.
  virtual void DefinirGeradorTransmissor(std::unique_ptr<TnGeradorLote> gerador,
                                         std::unique_ptr<TnTransmitidorLote> transmissor) = 0;
  virtual TnGeradorLote* GeradorLote() const = 0;
  virtual TnTransmitidorLote* TransmitidorLote() const = 0;
};

class IAdaptadorConsultador {
 public:
  virtual ~IAdaptadorConsultador() = default;
  virtual void DefinirConsultador(std::unique_ptr<TnConsultadorNfse> consultador) = 0;
  virtual TnConsultadorNfse* Consultador() const = 0;
};

// How the table names a system's class.
enum class TipoEntradaNfse {
  Nenhuma,
  Processo,     // a registered process, created by name
  Objeto,       // an object-model class, wrapped in its adapter
  ChamadaSoap,  // a cancellation call object, constructed for the office
};

struct EntradaNfse {
  TipoEntradaNfse tipo = TipoEntradaNfse::Nenhuma;
  QString nome;
  QString transmissor;  // object-model generators only; empty: none
};

// One system's row of the table.
struct LinhaSistemaNfse {
  EntradaNfse gerador;
  EntradaNfse consulta;
  EntradaNfse cancelador;
};

class TnNfseFactory {
 public:
  TnNfseFactory() = delete;

  // The table's row of the code; a code without entry has Nenhuma in every column.
  static LinhaSistemaNfse Linha(platform::TnSistemaNFSe sistema, bool ignorarEnvio = false);

  // The system has a generator that sends its batch to a service; a layout
  // written for upload by hand does not.
  static bool EnviaLote(platform::TnSistemaNFSe sistema);

  // The generator of the system; null when the system has none. A class the
  // table names that this installation lacks raises an error naming it.
  static platform::DMPtr<platform::TnDMPowerParam> CriarDPGerarLote(platform::TnSistemaNFSe sistema, bool ignorarEnvio);
  // The batch query; never null: a system without one raises EConsultarLote.
  static platform::DMPtr<platform::TnDMPowerParam> CriarDPConsulta(platform::TnSistemaNFSe sistema);
  // The canceller for the office; null when the system has none here.
  static TnCanceladorPtr PegarClasseCancelarNfse(platform::TnSistemaNFSe sistema, int codigoEscrit,
                                                 const QString& pastaLog, platform::TnXMLDocument* xmlDocAux);

  // The fiscal module's Simples Nacional data of the office; nothing without
  // the module or without data.
  static std::optional<TnDadosSimplesNacional> DadosSimplesNacional(int codigoEscrit);
};

// Registered names the factory relies on.
namespace NomesNfse {
inline constexpr const char* AdaptadorGerador = "TZuliDPGerarArqRPSObj";
inline constexpr const char* AdaptadorConsulta = "TZuliDPConsultarLoteRpsObj";
inline constexpr const char* AdaptadorCancelamento = "TZuliDPCancelarNfseObj";
inline constexpr const char* EscritorioSimplesNacional = "TnEscritorioSimplesNacional";
}  // namespace NomesNfse

}  // namespace zuli::nfse
