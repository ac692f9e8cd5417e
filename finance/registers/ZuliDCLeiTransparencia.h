/*
 * Declares the lookup class; its definition is supplied by overriding Definicao().
 */
#pragma once
// Picks a transparency-law template.
#include <platform/lookup.h>

class TZuliDCLeiTransparencia : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCLeiTransparencia(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};
