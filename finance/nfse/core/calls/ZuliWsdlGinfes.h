#pragma once
// The Ginfes and GissOnline service (systems 6 and 58): its version 3
// operations take a header and a request, its cancellation the request
// alone. Namespace and address are read from the office's configuration at
// every call, so a changed configuration holds from the next call on.
#include <platform/nfse.h>

#include <memory>

namespace zuli::nfse {

class TnWsdlGinfes {
 public:
  explicit TnWsdlGinfes(const platform::TCfgNfse& cfg) : FCfgNfse(cfg) {}
  virtual ~TnWsdlGinfes() = default;

  QString ConsultarSituacaoLoteRpsV3(const QString& cabecalho, const QString& envio);
  QString CancelarNfse(const QString& envio);
  QString ConsultarLoteRpsV3(const QString& cabecalho, const QString& envio);
  QString ConsultarNfsePorRpsV3(const QString& cabecalho, const QString& envio);
  QString ConsultarNfseV3(const QString& cabecalho, const QString& envio);
  QString RecepcionarLoteRpsV3(const QString& cabecalho, const QString& envio);

  const platform::TCfgNfse& FCfgNfse;

 protected:
  // The names of the parts of an operation of two parts (or of one).
  virtual QStringList NomesPartes(const QString& operacao, int partes) const = 0;
  // The address the call goes to; an empty one is a configuration error.
  virtual QString Endereco() const;
  virtual QString Certificado() const { return QString(); }
  QString Chamar(const QString& operacao, const QStringList& valores);
};

class TnWsdlGinfesPadrao : public TnWsdlGinfes {
 public:
  using TnWsdlGinfes::TnWsdlGinfes;
  QString FCertificado;

 protected:
  QStringList NomesPartes(const QString& operacao, int partes) const override;
  QString Certificado() const override { return FCertificado; }
};

// Fortaleza-CE: "URLAmbiente" names the service's WSDL; the service answers
// at that same address, so no WSDL is read at run time.
class TnWsdlGinfesFortalezaCE : public TnWsdlGinfes {
 public:
  using TnWsdlGinfes::TnWsdlGinfes;

 protected:
  QStringList NomesPartes(const QString& operacao, int partes) const override;
  QString Endereco() const override;
};

struct TnWsdlGinfesFactory {
  // 58 gives Fortaleza-CE, every other code the standard service.
  static std::unique_ptr<TnWsdlGinfes> Build(const platform::TCfgNfse& cfg, int sistemaNfse,
                                             const QString& certificado = QString());
};

}  // namespace zuli::nfse
