#pragma once
// Transparency-law texts with their kind: 0 a template with tags, 1 plain text.
#include <platform/lookup.h>

class TZuliDCLeiTransparenciaTipo : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCLeiTransparenciaTipo(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;
};
