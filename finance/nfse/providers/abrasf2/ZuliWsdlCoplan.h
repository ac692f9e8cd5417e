#pragma once
// Coplan's two calls: the ABRASF document in CDATA under a fixed SOAP 1.1
// envelope of the "Tributario" service, the answer document taken out of
// "outputXML", whether it came escaped or in CDATA.
#include <platform/nfse.h>

namespace zuli::nfse::provedores {

struct ChamadaCoplan {
  const char* operacao;  // "RECEPCIONARLOTERPSSINCRONO"
  const char* pedido;    // "Recepcionarloterpssincronorequest"
};
inline constexpr ChamadaCoplan kCoplanEnvio{"RECEPCIONARLOTERPSSINCRONO", "Recepcionarloterpssincronorequest"};
inline constexpr ChamadaCoplan kCoplanConsulta{"CONSULTARNFSEPORRPS", "Consultarnfseporrpsrequest"};

class TnWsdlCoplan : public platform::TWsdlServico {
 public:
  TnWsdlCoplan(ChamadaCoplan chamada, QString url, QString descricao, QString pastaLog, QString certificado);
  QString Chamar(const QString& xml) override;
  // Put together, never formatted: a "%" of the batch stays as it is.
  QString MontarEnvelope(const QString& xml) const;

 private:
  ChamadaCoplan FChamada;
};

}  // namespace zuli::nfse::provedores
