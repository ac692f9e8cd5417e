#pragma once
// Users' rights: the register over USUARIODIREITO ('8' grants, no row
// withholds) and what the rights grid shows and changes.
#include <platform/modules.h>
#include <platform/register.h>

namespace platform {

struct DireitoControlado {
  QString nome;  // the action's name: "dirLctoFatur", "actTZuliDMContaReceber"
  QString caption;
  QString categoria;
};

class TnDMDireitoUsuario : public TnDMClientDataSet {
  Q_OBJECT
 public:
  const RegisterDef& Definicao() const override;

  // The logged user's level on a right ('8' grants).
  QChar PegarDireito(const QString& direito) const;

  // The right actions (Tag 3) and the menu actions under right control.
  static QList<DireitoControlado> DireitosControlados(const ModuleSet& modulos);
  static bool Concedido(int codigoUsuario, const QString& direito);
  // Grants ('8') or withdraws; only an administrator.
  static void Conceder(int codigoUsuario, const QString& direito, bool conceder);

 protected:
  void ConfigurarCampo(Field* campo) override;
  void nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) override;
};

}  // namespace platform
