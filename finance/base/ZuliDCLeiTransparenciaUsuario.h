#pragma once
// Transparency-law texts kept by the user: those without a bracketed tag.
#include <platform/lookup.h>

class TZuliDCLeiTransparenciaUsuario : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCLeiTransparenciaUsuario(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};
