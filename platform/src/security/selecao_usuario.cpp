#include <platform/selecao_usuario.h>

#include <platform/db.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QSqlQuery>

namespace platform {

static const SchemaStep passoSelecaoUsuario{
    "platform", 920, "Última seleção de cada usuário por módulo",
    QStringList{QStringLiteral("create table USUARIOSELECAO (CODIGOUSUARIO integer not null, MODULO integer not null,"
                               " NOME varchar(60) not null, VALOR varchar(100),"
                               " constraint PK_USUARIOSELECAO primary key (CODIGOUSUARIO, MODULO, NOME))")}};

// The suite's programs work on one selection: what a user chose in one
// module (office, period) is where the next opens, in any of them. Kept
// under module 0; a module's own rows, from before, are read when the
// suite's have none.
constexpr int kSelecaoDaSuite = 0;

void GravarSelecaoUsuario(int, const TnDMSelecao& selecao) {
  const int usuario = Session::current().codigoUsuario();
  if (usuario == 0) return;
  TnDMConexao& con = nDMConexao();
  TransactionGuard guarda(con);
  // Parameters of another module's selection stay as that module left them.
  for (int i = 0; i < selecao.nSelecao.count(); ++i) {
    const QString nome = selecao.nSelecao.at(i).name.left(60);
    const QString texto = selecao.nSelecao.text(selecao.nSelecao.at(i).name);
    con.ExecuteDirect(QStringLiteral("delete from USUARIOSELECAO where CODIGOUSUARIO = ? and MODULO = ? and NOME = ?"),
                      {usuario, kSelecaoDaSuite, nome});
    if (texto.isEmpty()) continue;
    con.ExecuteDirect(
        QStringLiteral("insert into USUARIOSELECAO (CODIGOUSUARIO, MODULO, NOME, VALOR) values (?, ?, ?, ?)"),
        {usuario, kSelecaoDaSuite, nome, texto.left(100)});
  }
  guarda.commit();
}

static QList<QPair<QString, QString>> lerDoModulo(int usuario, int modulo) {
  QList<QPair<QString, QString>> out;
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select NOME, VALOR from USUARIOSELECAO where CODIGOUSUARIO = ? and MODULO = ?"),
      {usuario, modulo});
  while (q.next()) out << qMakePair(q.value(0).toString().trimmed(), q.value(1).toString().trimmed());
  return out;
}

QList<QPair<QString, QString>> LerSelecaoUsuario(int modulo) {
  const int usuario = Session::current().codigoUsuario();
  if (usuario == 0) return {};
  QList<QPair<QString, QString>> out = lerDoModulo(usuario, kSelecaoDaSuite);
  return out.isEmpty() ? lerDoModulo(usuario, modulo) : out;
}

}  // namespace platform
