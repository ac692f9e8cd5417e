#pragma once
// Small decisions of the billing run's tax steps, on values the run reads from
// its in-memory rows.
#include <platform/dataset.h>

#include <QString>
#include <QStringList>

namespace zuli::regras {

struct Localidade {
  QString siglaEstado;
  int codigoMunic = 0;
};

// Whether the row after the current one repeats its CODIGOCLIENTE and
// CODIGOSERVICOESCRIT. `textos` gets the value of `campo` of both rows, or is
// emptied. The current row is the same afterwards.
bool ProximaLinhaMesmoClienteServico(platform::Dataset& ds, const QString& campo, QStringList& textos);

// The item's municipal code holds activity code "|" CNAE identifier.
bool ItemTemCodigoAtividade(const QString& codigoMunicipal);

bool UsaCodigoAtivFederalEstab(int sistemaNfse, const Localidade& estab);

// CODIGOTRIBMUNICSERVICO of an invoice's complement. `cortarCodigoMunicipal`
// is the run's rule for systems whose municipal code carries "|".
QString PegarCodigoTribMunicServico(bool cortarCodigoMunicipal, const QString& codigoMunicipalServico, int sistemaNfse,
                                    const Localidade& estab, const QString& codigoAtivFederalEstab);

bool ClienteEEscritorioEmSC137(const Localidade& cliente, const Localidade& estab);

// A run driven by a report (empty name for an interactive run).
bool ChamadoPelaConferenciaMovimento(const QString& nomeRelatorio);

}  // namespace zuli::regras
