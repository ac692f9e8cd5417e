#pragma once
// Files kept with a contract: name, content and a comment. Lists read only
// the first byte of each file; the whole content is read when it is saved
// back to disk.
#include <platform/register.h>

#include <QByteArray>

class TZuliDMServicoContratoDoc : public platform::TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TZuliDMServicoContratoDoc(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  static const platform::RegisterDef& Tabela();
  const platform::RegisterDef& Definicao() const override;
  void DataModuleCreate() override;
  void DepoisConfigurar(QObject* form) override;

  // Puts the file into the current row (editing it), with its name.
  void CarregarArquivo(const QString& caminho);
  // The current row's whole content: as typed when it changed, else as stored.
  QByteArray PegarConteudo() const;
  void SalvarArquivo(const QString& caminho) const;

  // The buttons: a file chosen through the dialog service.
  void actCarregarArquivo();
  void actSalvarArquivo();

 protected:
  void nClientDataSetNewRecord() override;
};
