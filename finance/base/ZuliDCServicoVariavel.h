#pragma once
// Picks a variable service; its values show only to users with the right.
#include <platform/lookup.h>

class TZuliDCServicoVariavel : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TZuliDCServicoVariavel(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetAfterOpen() override;
};

// The personalisation module's modules and products.
class TQopaDCModulo : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TQopaDCModulo(QObject* parent = nullptr) : TnDMLookup(parent) {}
  // Gexo lists no service code; Zuli and Hiro no product code.
  const platform::RegisterDef& Definicao() const override;
};

class TQopaDCPerProduto : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TQopaDCPerProduto(QObject* parent = nullptr) : TnDMLookup(parent) {}
  const platform::RegisterDef& Definicao() const override;
};
