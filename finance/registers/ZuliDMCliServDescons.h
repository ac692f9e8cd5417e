#pragma once
// The quantity of an office service that a client's usage counts lose before
// they are billed. No office column: it holds for every office.
#include <platform/register.h>

class TZuliDMCliServDescons : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMCliServDescons(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
};
