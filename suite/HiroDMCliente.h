#pragma once
// Clients of the fiscal records (CLIENTE), one per federal number.
#include <platform/register.h>

class THiroDMCliente : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit THiroDMCliente(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetBeforePost() override;
};
