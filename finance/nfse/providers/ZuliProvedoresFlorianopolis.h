#pragma once
// What Florianópolis's two systems (its request files and Softplan's
// service) read alike: the contract's CFPS and the additional data.
#include <QString>

#include "ZuliGerarArqRPS.h"

namespace zuli::nfse::provedores {

// The CFPS of the client's contract; a missing or non-numeric one is reported
// as failing and answers nothing.
std::optional<qint64> PegarCFPS(TZuliGerarArqRPS& gerador);

// The base's due date and observations, "Desconto: …" in front when the note
// has deductions, then a line break and one line per withheld tax of the
// note's last item.
QString DadosAdicionaisComRetencoes(zuli::rps::ContextoRps& ctx);

}  // namespace zuli::nfse::provedores
