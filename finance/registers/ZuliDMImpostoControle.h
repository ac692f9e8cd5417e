#pragma once
// The taxes owed by the companies of the accounting module, one row per
// assessment; its status follows the payments (TZuliDMImpostoBaixa).
#include <platform/register.h>

namespace platform {
class TnDMConexao;
}

namespace zuli {
// Status 1 (nothing paid), 2 (part) or 3 (all or more) of an assessment from
// the payments stored now, written to it; nothing for a key not there.
void RecalcularStatusImposto(platform::TnDMConexao& con, const QVariant& chave);
}  // namespace zuli

class TZuliDMImpostoControle : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMImpostoControle(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void ValidarDado() override;

 protected:
  void nDataSetProviderAfterUpdateRecord(const platform::Delta& delta) override;
};
