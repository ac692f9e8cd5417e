#pragma once
// Commercial contacts of the Yaki module, read from its own database.
#include <platform/db.h>
#include <platform/lookup.h>

#include <memory>

class TYakiDCContatoComercial : public platform::TnDMLookup {
  Q_OBJECT
 public:
  explicit TYakiDCContatoComercial(QObject* parent = nullptr);

  const platform::RegisterDef& Definicao() const override;

  // The Yaki database is the one the setting names.
  static constexpr const char* SettingBanco = "BancoYaki";

 private:
  std::unique_ptr<platform::TnDMConexao> FConexao;
};
