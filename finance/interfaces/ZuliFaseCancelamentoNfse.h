#pragma once
// What an invoice cancellation and the NFS-e cancellation beside the NFS-e
// core share: the invoices it hands over, the run they work over, and the
// NFS-e phase it finds by registered name. Header-only and apart from both,
// so that billing includes no NFS-e part and neither links the other.
#include <platform/error.h>
#include <platform/msgtree.h>
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace zuli::cancelamento {

// One processed invoice, as the NFS-e phase needs it.
struct TnNFSe {
  int codigoEscrit = 0;
  QString serie;   // left-padded with blanks to five characters
  QString numero;  // "000000"
  int numeroLote = 0;
  QString protocolo, numeroNfse, codigoMunicipio, codigoVerificacao;
  QString codigoFederal, cnpjPrestador, inscricaoMunicipal;
};
using TnNFSeArray = QList<TnNFSe>;

// "202600000000055 (A 000005)"; "Sem Número (A 000005)" for one without an NFS-e.
inline QString PegaDescNota(const TnNFSe& e) {
  const QString resto = QStringLiteral(" (%1 %2)").arg(e.serie.trimmed(), e.numero);
  return e.numeroNfse.trimmed().isEmpty() ? QStringLiteral("Sem Número") + resto : e.numeroNfse.trimmed() + resto;
}

// The NFS-e to cancel has no number: nothing is sent.
class ENumeroNFSe : public platform::Error {
 public:
  ENumeroNFSe() : Error(QString()) {}
  using platform::Error::Error;
};

// A provider refused the cancellation in a way the caller reports per invoice.
class ECancelarNfse : public platform::Error {
 public:
  using platform::Error::Error;
};

// The run of one cancellation, as the NFS-e routines see it.
class ContextoCancelamentoNfse {
 public:
  virtual ~ContextoCancelamentoNfse() = default;

  virtual platform::MessageNode* MsgTree(int kind, const QString& text, platform::MessageNode* parent = nullptr) = 0;
  platform::MessageNode* MsgTree(platform::TnTipoMensagem kind, const QString& text,
                                 platform::MessageNode* parent = nullptr) {
    return MsgTree(static_cast<int>(kind), text, parent);
  }
  virtual int CodigoEscrit() const = 0;
  virtual platform::TnSistemaNFSe SistemaNFSe() const = 0;
  // The office's NFS-e configuration; none when the office has no such row.
  virtual const std::optional<platform::TCfgNfse>& CfgNfse() const = 0;
  // Where the requests and answers are kept.
  virtual const QString& PastaNfse() const = 0;
  // The document the answers are read into.
  virtual platform::TnXMLDocument& XmlAux() = 0;

  // One request per invoice through `enviar`, which may fill the record and
  // name the file of the exchange. A missing NFS-e number (ENumeroNFSe) or a
  // refusal (ECancelarNfse) is reported and the loop goes on; any other error
  // lists the invoices left and is raised again, after the ones already
  // cancelled were written back and reported, as they are at the end.
  using EnvioCancelamento =
      std::function<platform::TRetornoWS(const TnNFSe& nota, platform::TNFSeGerada& registro, QString& arquivo)>;
  virtual void CancelarNotasUmaAUma(TnNFSeArray& notas, const EnvioCancelamento& enviar) = 0;
  // Marks the invoices' complements with the NFS-e the municipality cancelled, in a transaction of its own.
  virtual void AtualizarComplementosRPSCancelados(const platform::TNFSeGeradaArray& nfses) = 0;
};

// The NFS-e phase of one run, over its context.
class FaseCancelamentoNfse {
 public:
  virtual ~FaseCancelamentoNfse() = default;
  // Whether the office's system is cancelled by the program; an platform::Error says why not.
  virtual bool Habilitado() = 0;
  // The office's municipal registration as the system's request carries it.
  virtual QString ArrumarInscrMunicipal(const QString& inscricao, int codigoRais) const = 0;
  // Asks the municipality to cancel the NFS-e of the processed invoices.
  virtual void Cancelar(TnNFSeArray& notas) = 0;
};
using FabricaFaseCancelamentoNfse = std::function<std::unique_ptr<FaseCancelamentoNfse>(ContextoCancelamentoNfse&)>;

// The name the NFS-e phase registers under.
inline constexpr const char* NomeFaseCancelamentoNfse = "TZuliFaseCancelamentoNfse";

namespace detalhe {
// One table for the whole program: an inline function's statics are shared by every library that includes it.
inline std::mutex& TravaFases() {
  static std::mutex m;
  return m;
}
inline QHash<QString, FabricaFaseCancelamentoNfse>& Fases() {
  static QHash<QString, FabricaFaseCancelamentoNfse> f;
  return f;
}
}  // namespace detalhe

// The phases by name (any letter case); null when none is registered under it.
inline void RegistrarFaseCancelamentoNfse(const QString& nome, FabricaFaseCancelamentoNfse fabrica) {
  std::lock_guard l(detalhe::TravaFases());
  detalhe::Fases().insert(nome.toUpper(), std::move(fabrica));
}
inline void RemoverFaseCancelamentoNfse(const QString& nome) {
  std::lock_guard l(detalhe::TravaFases());
  detalhe::Fases().remove(nome.toUpper());
}
inline const FabricaFaseCancelamentoNfse* BuscarFaseCancelamentoNfse(const QString& nome) {
  std::lock_guard l(detalhe::TravaFases());
  const auto it = detalhe::Fases().constFind(nome.toUpper());
  return it == detalhe::Fases().constEnd() ? nullptr : &it.value();
}

// Registers at construction and removes at destruction (library unload).
class FaseCancelamentoNfseRegistrar {
 public:
  FaseCancelamentoNfseRegistrar(QString nome, FabricaFaseCancelamentoNfse fabrica) : FNome(std::move(nome)) {
    RegistrarFaseCancelamentoNfse(FNome, std::move(fabrica));
  }
  ~FaseCancelamentoNfseRegistrar() { RemoverFaseCancelamentoNfse(FNome); }
  FaseCancelamentoNfseRegistrar(const FaseCancelamentoNfseRegistrar&) = delete;
  FaseCancelamentoNfseRegistrar& operator=(const FaseCancelamentoNfseRegistrar&) = delete;

 private:
  QString FNome;
};

}  // namespace zuli::cancelamento
