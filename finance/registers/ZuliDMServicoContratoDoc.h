#pragma once
// Files kept with a contract: name, content and a comment. Lists read only
// the first byte of each file; the whole content is read when it is saved
// back to disk.
#include <platform/documentos.h>

class TZuliDMServicoContratoDoc : public platform::TnDMDocumentosArquivo {
  Q_OBJECT
 public:
  explicit TZuliDMServicoContratoDoc(QObject* parent = nullptr) : TnDMDocumentosArquivo(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void DataModuleCreate() override;

 protected:
  void nClientDataSetNewRecord() override;
};
