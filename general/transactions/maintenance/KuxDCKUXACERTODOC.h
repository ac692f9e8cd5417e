#pragma once
// The documents of the transactions by name, without their content.
#include <platform/lookup.h>

class TnKuxDCKUXACERTODOC : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TnKuxDCKUXACERTODOC(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
  QString ChavePrimaria() const override { return QStringLiteral("CODIGOESCRIT;CODIGOACERTO;CODIGOVENDADOC"); }
};
