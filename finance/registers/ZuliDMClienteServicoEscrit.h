#pragma once
// Services blocked for a client: a variable service of the pair is refused.
#include <platform/register.h>

class TZuliDMClienteServicoEscrit : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMClienteServicoEscrit(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
};
