#pragma once
// The NFS-e complement of an invoice accepted by the billing run.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "ZuliRegrasFaturamento.h"

namespace platform {
class Dataset;
}

namespace zuli::faturamento {

struct EntradaComplemento {
  int sistemaNfse = 0;
  QDate dataEmissao;
  int codigoEscrit = 0;
  QString serieNS;
  int numeroNS = 0;
  // CFGESCRITORIO, copied as they are (null stays null)
  QVariant naturezaOperacao, regimeEspecialTributacao, optanteSimplesNacional, incentivadorCultural,
      situacaoTributariaIpm;
  QString codigoTribMunicServico;  // PegarCodigoTribMunicServico of the invoice's last item
  regras::Localidade estabelecimento, cliente;
  QString codigoAtivFederalEstab;
  QString localPrestacaoServico;  // contract: "E" office, "C" client
};

// Appends and posts the complement row; nothing for system 0. A system-21 tax
// situation that does not fit the emission date's layout appends nothing and
// answers the refusal text.
std::optional<QString> GerarComplementoNota(platform::Dataset& complem, const EntradaComplemento& e);

}  // namespace zuli::faturamento
