#pragma once
// What the transaction page's three parts share: the texts' formats and the
// questions on a line dataset's state.
#include <platform/dataset.h>
#include <platform/finance_model.h>

#include <QString>

namespace kux::transacao {

inline const QString kData = QStringLiteral("dd/MM/yyyy");
inline const QString kMascara = QStringLiteral("#,##0.00");

inline bool editando(const platform::Dataset& ds) {
  return ds.state() == platform::DataSetState::Edit || ds.state() == platform::DataSetState::Insert;
}

inline QString descricaoMovimento(int tipo) {
  return tipo == kux::MovCredito ? QStringLiteral("Crédito") : QStringLiteral("Débito");
}

}  // namespace kux::transacao
