#pragma once
// The entry builders of the fiscal integration: the office's invoices as
// outbound entries of its own company, and as inbound entries of the client
// companies kept in the fiscal module. Each fills the run's working set,
// invoice by invoice; persons and products go to the database at once.
#include <platform/decimal.h>

#include <QString>
#include <optional>

class TZuliDPExportFinFiscal;

namespace zuli::fiscal {

qint64 FormatarNumeroNFSE(const QString& numero);

// The part of a nature line outside its ISS base split into exempt and other
// by the items' totals; nullopt when the line keeps what it has.
struct IsentasOutras {
  platform::Decimal isentas, outras;
};
std::optional<IsentasOutras> AjustarIsentasOutras(const platform::Decimal& valorContabil, const platform::Decimal& base,
                                                  platform::Decimal isentas, platform::Decimal outras);

// The discount of an invoice spread over its items in order: the value each
// item is written with, or nullopt for an item the discount absorbs.
// `restante` carries what is left to the next item.
std::optional<platform::Decimal> AbaterDesconto(const platform::Decimal& item, platform::Decimal& restante);

void GerarSaidas(TZuliDPExportFinFiscal& processo);
void GerarEntradas(TZuliDPExportFinFiscal& processo);

}  // namespace zuli::fiscal
