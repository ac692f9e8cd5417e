#pragma once
// The providers whose cancellation differs from the ABRASF base only in the
// request, the call object, the configuration or the whole call. Each is
// registered under its class name for the factory.
#include <platform/nfse.h>

#include "ZuliCancelarNfseAbrasfGenerico.h"

// The municipality's generated binding: CancelarNfseV3 (header, data).
class TWsdlServicoCancelarNfsePR0350 : public platform::TWsdlServico {
 public:
  using TWsdlServico::TWsdlServico;
  QString Chamar(const QString& xml) override;
  static QString MontarEnvelope(const QString& xml);
};

// Coplan's hand-made envelope; the answer comes inside "outputXML".
class TnWsdlCoplanCancelamento : public platform::TWsdlServico {
 public:
  using TWsdlServico::TWsdlServico;
  QString Chamar(const QString& xml) override;
  static QString MontarEnvelope(const QString& xml);
};

class TZuliCancelarNfsePR0350 : public TZuliCancelarNfseAbrasfGenerico {
 public:
  using TZuliCancelarNfseAbrasfGenerico::TZuliCancelarNfseAbrasfGenerico;
  void CarregarCfgNfse() override;
  QString MontarXMLCancelamento() override;
  platform::TWsdlServico* PegarWsdlServicoCancelarNfse() override;
};

class TZuliCancelarNfseCoplan : public TZuliCancelarNfseAbrasfGenerico {
 public:
  using TZuliCancelarNfseAbrasfGenerico::TZuliCancelarNfseAbrasfGenerico;
  void CarregarCfgNfse() override;
  QString MontarXMLCancelamento() override;
  platform::TWsdlServico* PegarWsdlServicoCancelarNfse() override;
};

class TZuliCancelarNfseGovDigitalWS : public TZuliCancelarNfseAbrasfGenerico {
 public:
  using TZuliCancelarNfseAbrasfGenerico::TZuliCancelarNfseAbrasfGenerico;
  void CarregarCfgNfse() override;
  QString MontarXMLCancelamento() override;
  platform::TWsdlServico* PegarWsdlServicoCancelarNfse() override;
  static const QString Template;
};

class TZuliCancelarNfseDBSeller : public TZuliCancelarNfseAbrasfGenerico {
 public:
  using TZuliCancelarNfseAbrasfGenerico::TZuliCancelarNfseAbrasfGenerico;
  QString MontarXMLCancelamento() override;
  platform::TRetornoWS Cancelar(const platform::TNFSeGerada& nfse) override;
  static const QString Template;
};

class TZuliCancelarNfseIssWeb : public TZuliCancelarNfseAbrasfGenerico {
 public:
  using TZuliCancelarNfseAbrasfGenerico::TZuliCancelarNfseAbrasfGenerico;
  QString MontarXMLCancelamento() override;
  platform::TRetornoWS Cancelar(const platform::TNFSeGerada& nfse) override;
  // The envelope with the office's login; both are XML-escaped.
  static QString MontarTemplate(const QString& usuario, const QString& senha);
};

class TZuliCancelarNfseConam : public TZuliCancelarNfseAbrasfGenerico {
 public:
  using TZuliCancelarNfseAbrasfGenerico::TZuliCancelarNfseAbrasfGenerico;
  void CarregarCfgNfse() override {}
  platform::TRetornoWS Cancelar(const platform::TNFSeGerada& nfse) override;
  static QString MontarEnvelope(const platform::TNFSeGerada& nfse, const QString& codigoUsuario,
                                const QString& codigoContribuinte);
  // Reads Conam's answer; never raises for a negative or unreadable one.
  static platform::TRetornoWS LerResposta(const QString& resposta);
};
