#pragma once
// Lookups (kind DC): a smaller module over a register's table whose grid the
// user picks a row from.
#include <platform/register.h>

namespace platform {

class TnDMLookup : public TnDMClientDataSet {
  Q_OBJECT
 public:
  explicit TnDMLookup(QObject* parent = nullptr);

  int PegarTipoObjeto() const override { return 2; }

  // The column whose non-null value marks a row inactive; those rows stay out
  // while MostrarInativos is off.
  void SetCampoData(const QString& coluna);
  const QString& CampoData() const { return FCampoData; }
  void SetMostrarInativos(bool v);
  bool MostrarInativos() const { return FMostrarInativos; }

  // Columns the caller reads from the chosen row; the key when not set.
  QStringList ColunasResultado;

  // Takes the current row as chosen (modal result 1).
  void Escolher();
  int ModalResult() const { return FModalResult; }
  QVariant ValorEscolhido(const QString& coluna) const;
  QVariantList ChaveEscolhida() const;
  // The first visible text column outside the key: the name a code stands for.
  const Field* CampoDescricao();

 private:
  void aplicarFiltroInativos();

  QString FCampoData;
  bool FMostrarInativos = false;
  int FModalResult = 0;
  QHash<QString, QVariant> FEscolhido;
};

}  // namespace platform
