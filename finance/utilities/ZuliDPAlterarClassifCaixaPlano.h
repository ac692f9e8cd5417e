#pragma once
// Changes the classification masks of top-level groups of the general chart
// and rewrites every account of those groups under the new mask, keeping the
// number of each level; accounts and masks change together or not at all.
#include <platform/process.h>

#include <optional>

class TZuliDPAlterarClassifCaixaPlano : public platform::TnDMPowerParam {
  Q_OBJECT
 public:
  explicit TZuliDPAlterarClassifCaixaPlano(QObject* parent = nullptr);

  void DataModuleCreate() override;
  void ConfigurarParametros(platform::TnpqPowerParam& params) override;
  void Executar() override;

  // The classification under the new mask with each level's number kept
  // ("2.1.05" under "9.99.999" is "2.01.005"); nothing when a level's number
  // does not fit its new width or the mask has fewer levels.
  static std::optional<QString> Reclassificar(const QString& mascara, const QString& classificacao);

 private:
  void AlterarEstrutura();
};
