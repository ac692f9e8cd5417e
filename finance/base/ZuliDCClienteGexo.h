#pragma once
// The clients of the Gexo module, read from its own database.
#include "ZuliDCCliente.h"

#include <platform/db.h>

#include <memory>

class TZuliDCClienteGexo : public TZuliDCCliente {
  Q_OBJECT
 public:
  // The Gexo database is the one the setting names.
  static constexpr const char* SettingBanco = "BancoGexo";

  explicit TZuliDCClienteGexo(QObject* parent = nullptr);

 private:
  std::unique_ptr<platform::TnDMConexao> FConexao;
};
