#pragma once
// A client's market segment from each start date on.
#include <platform/register.h>

class TZuliDMPessoaFinClienteSegmento : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMPessoaFinClienteSegmento(QObject* parent = nullptr);

  // The table as declared once; its lookup shows the same columns.
  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void ValidarDado() override;

 protected:
  void nClientDataSetNewRecord() override;
  void nClientDataSetBeforePost() override;
};
