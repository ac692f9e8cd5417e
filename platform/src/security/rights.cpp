#include <platform/actions.h>
#include <platform/menu.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/rights.h>

#include <platform/db.h>
#include <platform/error.h>
#include <platform/session.h>
#include <platform/users.h>

namespace platform {

const RegisterDef& TnDMDireitoUsuario::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "USUARIODIREITO",
      .chave = "CODIGOUSUARIO;DIREITO",
      .campos = {
          {.name = "CODIGOUSUARIO", .type = FieldType::Integer, .label = "Usuário", .required = true},
          {.name = "DIREITO", .type = FieldType::String, .size = 60, .label = "Direito", .required = true},
          {.name = "NIVEL", .type = FieldType::FixedString, .size = 1, .label = "Nível", .required = true,
           .defaultValue = "8", .pickList = "Concedido=8"},
      },
      .ordem = "T_T.CODIGOUSUARIO, T_T.DIREITO",
      .carimbaUsuario = false,  // CODIGOUSUARIO is the user granted the right
  };
  // clang-format on
  return def;
}

QChar TnDMDireitoUsuario::PegarDireito(const QString& direito) const {
  return Session::current().PegarDireito(direito);
}

QList<DireitoControlado> TnDMDireitoUsuario::DireitosControlados(const ModuleSet& modulos) {
  MenuModel menu;
  menu.build(modulos);
  QList<DireitoControlado> out;
  for (const Action* a : menu.rightActions()) out << DireitoControlado{a->Name, a->Caption, a->Category};
  for (const Action* a : menu.actions().all())
    if (a->Tag != TagDireito && a->ControlaDireito) out << DireitoControlado{a->Name, a->Caption, a->Category};
  return out;
}

bool TnDMDireitoUsuario::Concedido(int codigoUsuario, const QString& direito) {
  const QVariant nivel = nDMSQLDataSet().PegarValorCampo("USUARIODIREITO", "NIVEL", "CODIGOUSUARIO = ? and DIREITO = ?",
                                                         {codigoUsuario, direito.toUpper()});
  return nivel.toString().trimmed() == QLatin1String("8");
}

void TnDMDireitoUsuario::Conceder(int codigoUsuario, const QString& direito, bool conceder) {
  if (!Session::current().ehAdministrador())
    throw Error(QStringLiteral("Somente um administrador pode conceder ou retirar direitos."));
  if (conceder)
    Session::definirDireito(codigoUsuario, direito, QLatin1Char('8'));
  else
    nDMConexao().ExecuteDirect("delete from USUARIODIREITO where CODIGOUSUARIO = ? and DIREITO = ?",
                               {codigoUsuario, direito.toUpper()});
}

// Rights are kept by their upper-case name, as the session reads them.
void TnDMDireitoUsuario::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (campo && campo->name() == QLatin1String("DIREITO") && campo->asString() != campo->asString().toUpper())
    campo->setValue(campo->asString().toUpper());
}

void TnDMDireitoUsuario::nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) {
  TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(delta, applied);
  TnDMUsuario::VerificarAdministrador();
}

static const ClassRegistrar registro({
    .name = "TnDMDireitoUsuario",
    .kind = "DM",
    .create = fabrica<TnDMDireitoUsuario>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Direitos dos usuários",
               .index = 91,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
});

}  // namespace platform
