#pragma once
// A finance person's phones and e-mails (PESSOACONTATO), a detail of the
// persons register; EDOC marks the e-mails that receive electronic documents.
#include <platform/register.h>

class TDabuDMPESSOAContato : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  const platform::RegisterDef& Definicao() const override;
  void ValidarDado() override;

 protected:
  void nClientDataSetNewRecord() override;
};
