#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/users.h>

#include <platform/crypto.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/session.h>

namespace platform {

// SENHA only takes a new password; NOVASENHAHASH carries its hash to the save.
const RegisterDef& TnDMUsuario::Definicao() const {
  // clang-format off
  static const RegisterDef def{
      .tabela = "USUARIO",
      .chave = "CODIGOUSUARIO",
      .campos = {
          {.name = "CODIGOUSUARIO", .type = FieldType::Integer, .label = "Código", .autoIncrement = true},
          {.name = "NOMEUSUARIO", .type = FieldType::String, .size = 40, .label = "Nome", .required = true},
          {.name = "ADMINISTRADOR", .type = FieldType::FixedString, .size = 1, .label = "Administrador",
           .defaultValue = "0", .control = ControlKind::Check},
          {.name = "ATIVO", .type = FieldType::FixedString, .size = 1, .label = "Ativo", .defaultValue = "1",
           .control = ControlKind::Check},
          {.name = "SENHA", .type = FieldType::String, .size = 100, .label = "Senha", .visible = false, .inTable = false},
          {.name = "NOVASENHAHASH", .type = FieldType::String, .size = 200, .visible = false, .inTable = false,
           .notImported = true},
      },
      .ordem = "T_T.NOMEUSUARIO",
      .carimbaUsuario = false,  // CODIGOUSUARIO is the user's own code
  };
  // clang-format on
  return def;
}

void TnDMUsuario::VerificarAdministrador() {
  const Session& s = Session::current();
  if (s.logado() && !s.ehAdministrador())
    throw Error(QStringLiteral("Somente um administrador pode alterar usuários e direitos."));
}

void TnDMUsuario::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!campo || campo->name() != QLatin1String("SENHA") || campo->isNull()) return;
  const QString senha = campo->asString();
  campo->clear();
  nClientDataSet.field(QStringLiteral("NOVASENHAHASH")).setValue(HashSenha(senha));
}

void TnDMUsuario::DefinirSenha(const QString& senha) {
  VerificarAdministrador();
  if (senha.isEmpty()) throw Error(QStringLiteral("Informe a senha do usuário."));
  Dataset& ds = nClientDataSet;
  UpdateKind tipo;
  if (ds.state() == DataSetState::Browse && !ds.isEmpty() && !ds.updateStatus(tipo)) {
    Session::alterarSenha(static_cast<int>(ds.field(QStringLiteral("CODIGOUSUARIO")).asInteger()), senha);
    return;
  }
  if (ds.state() == DataSetState::Browse) {
    if (ds.isEmpty()) throw Error(QStringLiteral("Nenhum usuário selecionado."));
    ds.edit();
  }
  ds.field(QStringLiteral("SENHA")).setValue(senha);
}

void TnDMUsuario::nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) {
  TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(delta, applied);
  VerificarAdministrador();
  const QVariant hash = delta.PegarValorDelta(QStringLiteral("NOVASENHAHASH"));
  if (delta.kind() == UpdateKind::Insert) {
    // Without a password yet the hash is empty: nobody logs in until one is set.
    nDMConexao().ExecuteDirect(
        "insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, ADMINISTRADOR, ATIVO) values (?, ?, ?, ?, ?)",
        {delta.PegarValorDelta(QStringLiteral("CODIGOUSUARIO")), delta.PegarValorDelta(QStringLiteral("NOMEUSUARIO")),
         hash.isNull() ? QString() : hash.toString(), delta.PegarValorDelta(QStringLiteral("ADMINISTRADOR")),
         delta.PegarValorDelta(QStringLiteral("ATIVO"))});
    applied = true;
    return;
  }
  if (delta.kind() == UpdateKind::Modify && delta.changed(QStringLiteral("NOVASENHAHASH")) && !hash.isNull()) {
    nDMConexao().ExecuteDirect("update USUARIO set SENHAHASH = ? where CODIGOUSUARIO = ?",
                               {hash, delta.oldValue(QStringLiteral("CODIGOUSUARIO"))});
  }
}

void TnDMUsuario::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Field& nome = nClientDataSet.field(QStringLiteral("NOMEUSUARIO"));
  const Field& codigo = nClientDataSet.field(QStringLiteral("CODIGOUSUARIO"));
  const QString chave = nome.asString().trimmed().toUpper();
  QString condicao = QStringLiteral("upper(NOMEUSUARIO) = ?");
  QVariantList binds{chave};
  if (!codigo.isNull()) {
    condicao += QStringLiteral(" and CODIGOUSUARIO <> ?");
    binds << codigo.value();
  }
  const QVariant outro =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("USUARIO"), QStringLiteral("NOMEUSUARIO"), condicao, binds);
  if (!outro.isNull())
    throw EnField(nome.name(),
                  QStringLiteral("Já existe o usuário \"%1\" (maiúsculas e minúsculas não distinguem usuários).")
                      .arg(outro.toString().trimmed()));
}

static const ClassRegistrar registro({
    .name = "TnDMUsuario",
    .kind = "DM",
    .create = fabrica<TnDMUsuario>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Usuários",
               .index = 90,
               .modules = {Modulo::Zuli, Modulo::nKux}}},
});

}  // namespace platform
