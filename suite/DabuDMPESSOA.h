#pragma once
// The persons register over PESSOAFINANCEIRO: every client, supplier and
// office the finance module bills or pays is a finance person. The finance
// toolbar opens it by name.
#include <platform/register.h>

class TDabuDMPESSOA : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TDabuDMPESSOA(QObject* parent = nullptr);
  const platform::RegisterDef& Definicao() const override;

 protected:
  void nClientDataSetNewRecord() override;
  void nClientDataSetBeforePost() override;
};
