#pragma once
// A register of files kept with a record: the file's name in NOMEARQUIVOBLOB
// and its content in FOTOGRANDE, with the buttons that load a file into the
// current row and save it back to disk. Lists may read one byte of each
// file: the whole content is read from the table only when saved back.
#include <platform/register.h>

#include <QByteArray>

namespace platform {

class TnDMDocumentosArquivo : public TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnDMDocumentosArquivo(QObject* parent = nullptr) : TnDMClientDataSet(parent) {}

  void DepoisConfigurar(QObject* form) override;

  // Puts the file into the current row (editing it), with its name.
  void CarregarArquivo(const QString& caminho);
  // The current row's whole content: as typed when it changed, else as stored.
  QByteArray PegarConteudo() const;
  void SalvarArquivo(const QString& caminho) const;

  // The buttons: a file chosen through the dialog service.
  void actCarregarArquivo();
  void actSalvarArquivo();
};

}  // namespace platform
