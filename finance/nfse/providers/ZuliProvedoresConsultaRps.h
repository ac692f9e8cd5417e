#pragma once
// How a provider asks its service for one RPS of a batch sent without an
// answer: its registered call object and the form of its document, the one
// thing a provider states; the asking and reading are the same for all.
#include <platform/nfse.h>

#include <QString>
#include <functional>
#include <memory>

#include "ZuliEnvioEmCurso.h"
#include "ZuliGerarArqRPS.h"
#include "ZuliServicosConsulta.h"

namespace zuli::nfse::provedores {

struct ConsultaRpsProvedor {
  QString cliente;  // the registered call object; empty: the system has no such query
  zuli::rps::FormaPedidoRps forma{};
  // The request as the service takes it (signed); none: as built.
  std::function<QString(const QString& xml, const QString& certificado)> assinar{};
  // The call object where it is not a plain ConfigServicoWsdl maker.
  std::function<std::unique_ptr<platform::TWsdlServico>(const ConfigServicoWsdl&)> criar{};
};

// Each RPS asked through that client, at the office's "URLConsulta", its
// copies in `pastaLog`. Null when the provider states none or this
// installation lacks the client: the caller's own query then. A query that
// cannot be made here (an address or namespace missing) answers that the
// service could not tell, with the reason.
TZuliGerarArqRPS::ConsultaRps ConsultaRpsPeloCliente(const zuli::rps::EnvioEmCurso& envio, const QString& pastaLog,
                                                     const std::function<ConsultaRpsProvedor()>& descrever);

}  // namespace zuli::nfse::provedores
